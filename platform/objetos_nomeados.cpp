#include "platform/objetos_nomeados.h"

#include "framework/base/excecoes.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include <sys/file.h>
#include <sys/stat.h>

namespace {

bool ByteMantido(char AByte, bool APrimeiro)
{
    return (AByte >= 'A' && AByte <= 'Z') || (AByte >= 'a' && AByte <= 'z') ||
           (AByte >= '0' && AByte <= '9') || AByte == '-' || AByte == '_' || AByte == '!' ||
           (AByte == '.' && !APrimeiro);
}

// Long enough for every prober and remover to finish many times over, short enough that a stuck holder
// becomes an error the user sees rather than a program that never starts.
constexpr int EsperaMaximaTravaMs = 5000;

} // namespace

QString NomeArquivoObjeto(const QString &ANome, int ATamanhoSufixo)
{
    if (ANome.isEmpty())
        throw EArgumentException(QStringLiteral("ANome"));
    const QByteArray bytes = ANome.toUtf8();
    QString nome;
    nome.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes.at(i);
        if (ByteMantido(byte, i == 0)) {
            nome.append(QLatin1Char(byte));
        } else {
            nome.append(QLatin1Char('%'));
            nome.append(QString::fromLatin1(QByteArray(1, byte).toHex().toUpper()));
        }
    }
    // Every character is ASCII, so the length in characters is the length in bytes the system counts.
    const qsizetype limite = NAME_MAX - ATamanhoSufixo;
    if (nome.size() <= limite)
        return nome;
    const QString resumo =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    qsizetype corte = std::max<qsizetype>(0, limite - 1 - resumo.size());
    // An escape cut in the middle would leave a stray "%" that reads as the start of another escape.
    if (corte >= 1 && nome.at(corte - 1) == QLatin1Char('%'))
        corte -= 1;
    else if (corte >= 2 && nome.at(corte - 2) == QLatin1Char('%'))
        corte -= 2;
    return nome.left(corte) + QLatin1Char('~') + resumo;
}

int TentarFlock(int ADescritor, int AOperacao)
{
    for (;;) {
        if (::flock(ADescritor, AOperacao) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

void TravarCompartilhado(int ADescritor, const QString &AContexto)
{
    const QDeadlineTimer prazo(EsperaMaximaTravaMs);
    std::chrono::milliseconds pausa(1);
    for (;;) {
        const int erro = TentarFlock(ADescritor, LOCK_SH | LOCK_NB);
        if (erro == 0)
            return;
        if (erro != EWOULDBLOCK || prazo.hasExpired())
            LevantarErroSistema(AContexto, erro);
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds(20));
    }
}

bool MesmoArquivo(int ADescritor, const QByteArray &AArquivo)
{
    struct stat aberto
    {
    };
    struct stat nomeado
    {
    };
    return ::fstat(ADescritor, &aberto) == 0 && ::lstat(AArquivo.constData(), &nomeado) == 0 &&
           aberto.st_dev == nomeado.st_dev && aberto.st_ino == nomeado.st_ino;
}
