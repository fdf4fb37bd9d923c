// quelvora-instalador: the Linux release installer of Quelvora ERP. It carries the client it installs after
// its own bytes (the payload, then its size in 8 bytes little-endian and the mark "QVPACOTE"), and carries
// the release's version block like the client, so the updater validates it as the release.
//
// Switches, as the updater passes them: "/INSTALARATUALIZACAO=<id>" or "/RESTAURARVERSAO=<id>" (both install
// the client this installer carries), "/LOG=<file>" (the log, appended), and the silent switches, which are
// accepted as they are (it never asks anything). Without either of the updater's switches it is a fresh
// installation: it installs the client and then keeps itself in the updater's recovery store. The
// installation folder is the machine registry's value "PastaInstalacao" under "Software\Quelvora\Desktop",
// else /opt/quelvora-erp; the client there is replaced by one atomic rename, so a failure leaves it as it
// was. Exit codes: 0 installed; 1 the command line is not understood; 2 nothing was changed (no payload, no
// folder, a write that failed before the rename); 4 a fresh installation installed the client but could not
// keep itself for recovery. It never needs a restart, so it never exits 194.
//
// "--montar-pacote <client> <package>" writes a package: this program with <client> as its payload.

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "platform/registro.h"
#include "updater/coordenacao.h"
#include "updater/instalacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>

namespace {

const QByteArray CMarca = "QVPACOTE";

QByteArray LerArquivo(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler ") + ACaminho + QLatin1Char('.'));
    return arquivo.readAll();
}

// The client carried after the program's bytes; empty when there is none.
QByteArray Carga(const QByteArray &AProprio)
{
    if (AProprio.size() < 16 || !AProprio.endsWith(CMarca))
        return {};
    const quint64 tamanho = qFromLittleEndian<quint64>(AProprio.constData() + AProprio.size() - 16);
    if (tamanho == 0 || tamanho > static_cast<quint64>(AProprio.size() - 16))
        return {};
    return AProprio.mid(AProprio.size() - 16 - static_cast<qsizetype>(tamanho),
                        static_cast<qsizetype>(tamanho));
}

// This program's own bytes without a payload it may carry.
QByteArray ProgramaSemCarga(const QByteArray &AProprio)
{
    const QByteArray carga = Carga(AProprio);
    return carga.isEmpty() ? AProprio : AProprio.left(AProprio.size() - 16 - carga.size());
}

class TLog final
{
public:
    explicit TLog(const QString &ACaminho)
        : FArquivo(ACaminho)
    {
        if (!ACaminho.isEmpty())
            FArquivo.open(QIODevice::Append);
    }
    void Escrever(const QString &ATexto)
    {
        if (FArquivo.isOpen()) {
            FArquivo.write(
                (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + u' ' + ATexto + u'\n').toUtf8());
            FArquivo.flush();
        }
    }

private:
    QFile FArquivo;
};

// A fresh installation leaves this installer (the release package it runs from, with its version block) in
// the recovery store, as a confirmed update leaves its own, so the first update can roll back to this
// release. Never under the updater's switches: during an update the store keeps the release that ran before
// until the new one confirms its start.
int GuardarInstaladorParaRecuperacao(TLog &ARegistro)
{
    try {
        const TAtualizacaoCoordenacaoConfiguracao atualizador = ConfiguracaoDoAtualizador();
        GuardarInstaladorDaInstalacao(
            TAtualizacaoInstaladorRecuperacaoConfiguracao::Create(atualizador.Produto, atualizador.Identidade,
                                                                  atualizador.Arquitetura),
            QCoreApplication::applicationFilePath());
        ARegistro.Escrever(QStringLiteral("Instalador guardado para recuperação."));
        return 0;
    } catch (const Exception &e) {
        const QString mensagem =
            QStringLiteral("O aplicativo foi instalado, mas a versão anterior não poderá ser restaurada se a "
                           "próxima atualização falhar: ") +
            e.Message() + QStringLiteral(" Execute o instalador novamente como administrador (root).");
        ARegistro.Escrever(mensagem);
        std::fprintf(stderr, "%s\n", mensagem.toUtf8().constData());
        return 4;
    }
}

int Instalar(const QStringList &AArgumentos)
{
    QString modo;
    QString log;
    for (const QString &argumento : AArgumentos) {
        if (argumento.startsWith(QStringLiteral("/LOG="), Qt::CaseInsensitive))
            log = argumento.mid(5);
        else if (argumento.startsWith(QStringLiteral("/INSTALARATUALIZACAO="), Qt::CaseInsensitive))
            modo = QStringLiteral("instalação");
        else if (argumento.startsWith(QStringLiteral("/RESTAURARVERSAO="), Qt::CaseInsensitive))
            modo = QStringLiteral("restauração");
        else if (!argumento.startsWith(u'/'))
            return 1;
    }
    TLog registro(log);
    const bool inicial = modo.isEmpty();
    if (inicial)
        modo = QStringLiteral("instalação inicial");
    registro.Escrever(QStringLiteral("Início da ") + modo + QLatin1Char('.'));
    try {
        const QByteArray carga = Carga(LerArquivo(QCoreApplication::applicationFilePath()));
        if (carga.isEmpty())
            throw Exception(QStringLiteral("O instalador não traz o aplicativo."));
        const TValorRegistro valor = LerValorRegistroMaquina(QStringLiteral("Software\\Quelvora\\Desktop"),
                                                             QStringLiteral("PastaInstalacao"));
        const QString pasta = valor.Estado == TEstadoValorRegistro::Definido
                                  ? valor.Valor
                                  : QStringLiteral("/opt/quelvora-erp");
        if (!QDir(pasta).exists())
            throw Exception(QStringLiteral("A pasta de instalação ") + pasta +
                            QStringLiteral(" não existe."));
        EscreverArquivoAtomico(QDir(pasta).filePath(QStringLiteral("Quelvora.ERP")), carga, {}, 0755);
        registro.Escrever(QStringLiteral("Aplicativo instalado em ") + pasta + QLatin1Char('.'));
        return inicial ? GuardarInstaladorParaRecuperacao(registro) : 0;
    } catch (const Exception &e) {
        registro.Escrever(QStringLiteral("Nada foi alterado: ") + e.Message());
        return 2;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    if (argumentos.size() == 3 && argumentos.at(0) == QStringLiteral("--montar-pacote")) {
        try {
            const QByteArray cliente = LerArquivo(argumentos.at(1));
            QByteArray tamanho(8, '\0');
            qToLittleEndian<quint64>(static_cast<quint64>(cliente.size()), tamanho.data());
            EscreverArquivoAtomico(argumentos.at(2),
                                   ProgramaSemCarga(LerArquivo(QCoreApplication::applicationFilePath())) +
                                       cliente + tamanho + CMarca,
                                   {}, 0755);
            return 0;
        } catch (const Exception &e) {
            std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
            return 1;
        }
    }
    return Instalar(argumentos);
}
