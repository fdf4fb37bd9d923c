/*
 * Appends programs to an installer's bytes, reads them back and swaps them into the installation
 * folder. MontarPacote writes the layout that Carga locates from the end of the file and
 * ProgramasDoPacote walks from front to back, so writer and readers must change together.
 * InstalarProgramas first writes every program under a temporary name, then exchanges names one by
 * one, recording each step in a TTroca; when a write or a rename fails, that record drives the
 * undoing.
 */
#include "tools/release-installer/programas_pacote.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Must stay eight bytes long: CTamanhoFinal counts on that when Carga steps back over the mark to
// reach the size.
const QByteArray CMarca = "QVPACOTE";
constexpr qsizetype CTamanhoFinal = 8 + 8; // the payload's size and the mark

[[noreturn]] void PacoteDanificado()
{
    throw Exception(u"O pacote está danificado: os programas que ele traz não podem ser lidos."_s);
}

// The name is joined to the folder's path when installing, so a slash or ".." could lead outside
// the folder, and an embedded NUL would cut the name short in the system calls.
bool NomeSimples(const QString &ANome)
{
    return !ANome.isEmpty() && ANome != u"."_s && ANome != u".."_s && !ANome.contains(u'/') &&
           !ANome.contains(QChar(u'\0'));
}

// The payload at the end of APacote; empty when there is none.
QByteArray Carga(const QByteArray &APacote)
{
    if (APacote.size() < CTamanhoFinal || !APacote.endsWith(CMarca))
        return {};
    // With 1000 installer bytes and a 124-byte payload the package has 1140 bytes: the size is
    // read at 1124 and the payload starts at 1140 - 16 - 124 = 1000.
    const quint64 tamanho = qFromLittleEndian<quint64>(APacote.constData() + APacote.size() - CTamanhoFinal);
    // Compared unsigned before the cast, so a huge size cannot turn negative. A size that does not
    // fit means "no payload" here, not damage.
    if (tamanho == 0 || tamanho > static_cast<quint64>(APacote.size() - CTamanhoFinal))
        return {};
    return APacote.mid(APacote.size() - CTamanhoFinal - static_cast<qsizetype>(tamanho),
                       static_cast<qsizetype>(tamanho));
}

template<typename T>
T LerInteiro(const QByteArray &ACarga, qsizetype &APosicao)
{
    if (ACarga.size() - APosicao < qsizetype(sizeof(T)))
        PacoteDanificado();
    const T valor = qFromLittleEndian<T>(ACarga.constData() + APosicao);
    APosicao += sizeof(T);
    return valor;
}

QByteArray LerBytes(const QByteArray &ACarga, qsizetype &APosicao, quint64 ATamanho)
{
    if (ATamanho > static_cast<quint64>(ACarga.size() - APosicao))
        PacoteDanificado();
    const QByteArray bytes = ACarga.mid(APosicao, static_cast<qsizetype>(ATamanho));
    APosicao += static_cast<qsizetype>(ATamanho);
    return bytes;
}

template<typename T>
void AcrescentarInteiro(QByteArray &ADestino, T AValor)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(AValor, bytes);
    ADestino.append(bytes, sizeof(T));
}

// One program's way into the folder.
struct TTroca
{
    QString Nome;
    QString Novo;             // the new program written beside its place; after the exchange, the old one
    bool Trocado = false;     // the names were exchanged
    bool SemAnterior = false; // there was no program to exchange with: a plain rename was made
};

int RenomearEm(int APasta, const QString &AOrigem, const QString &ADestino, unsigned int AModo)
{
    return ::renameat2(APasta, QFile::encodeName(AOrigem).constData(), APasta,
                       QFile::encodeName(ADestino).constData(), AModo);
}

// Puts back what the exchanges made so far changed, newest first.
void Desfazer(int APasta, const QList<TTroca> &ATrocas)
{
    for (auto troca = ATrocas.crbegin(); troca != ATrocas.crend(); ++troca) {
        // Without an earlier program the new one just returns to its temporary name; otherwise a
        // second exchange restores the old one. Either way Novo names the new program again, ready
        // for removal.
        if (troca->Trocado && troca->SemAnterior)
            RenomearEm(APasta, troca->Nome, troca->Novo, RENAME_NOREPLACE);
        else if (troca->Trocado)
            RenomearEm(APasta, troca->Nome, troca->Novo, RENAME_EXCHANGE);
    }
}

// Deletes whatever Novo names at that moment: the new programs after Desfazer, the old ones after
// a complete installation. Where there was no earlier program nothing is left to delete, and the
// failing unlinkat is ignored.
void RemoverTemporarios(int APasta, const QList<TTroca> &ATrocas)
{
    for (const TTroca &troca : ATrocas)
        ::unlinkat(APasta, QFile::encodeName(troca.Novo).constData(), 0);
}

} // namespace

QByteArray MontarPacote(const QByteArray &AInstalador, const QList<TProgramaPacote> &AProgramas)
{
    QByteArray carga;
    for (const TProgramaPacote &programa : AProgramas) {
        if (!NomeSimples(programa.Nome))
            throw EArgumentException(u"O nome de um programa do pacote é inválido: "_s + programa.Nome);
        const QByteArray nome = programa.Nome.toUtf8();
        // Counts UTF-8 bytes, not characters. "Quelvora.ERP" with 100 bytes of content takes 4 +
        // 12 + 8 + 100 = 124 bytes.
        AcrescentarInteiro<quint32>(carga, static_cast<quint32>(nome.size()));
        carga.append(nome);
        AcrescentarInteiro<quint64>(carga, static_cast<quint64>(programa.Conteudo.size()));
        carga.append(programa.Conteudo);
    }
    QByteArray pacote = AInstalador + carga;
    AcrescentarInteiro<quint64>(pacote, static_cast<quint64>(carga.size()));
    return pacote + CMarca;
}

QList<TProgramaPacote> ProgramasDoPacote(const QByteArray &APacote)
{
    const QByteArray carga = Carga(APacote);
    QList<TProgramaPacote> programas;
    qsizetype posicao = 0;
    while (posicao < carga.size()) {
        TProgramaPacote programa;
        const quint32 tamanhoNome = LerInteiro<quint32>(carga, posicao);
        programa.Nome = QString::fromUtf8(LerBytes(carga, posicao, tamanhoNome));
        // The inner read ends before LerBytes starts, and LerBytes takes the position by
        // reference, so it begins just after the size.
        programa.Conteudo = LerBytes(carga, posicao, LerInteiro<quint64>(carga, posicao));
        if (!NomeSimples(programa.Nome))
            PacoteDanificado();
        for (const TProgramaPacote &anterior : std::as_const(programas)) {
            if (anterior.Nome == programa.Nome)
                PacoteDanificado();
        }
        programas.append(programa);
    }
    return programas;
}

QByteArray InstaladorSemCarga(const QByteArray &APacote)
{
    const QByteArray carga = Carga(APacote);
    return carga.isEmpty() ? APacote : APacote.left(APacote.size() - CTamanhoFinal - carga.size());
}

void InstalarProgramas(const QString &APasta, const QList<TProgramaPacote> &AProgramas)
{
    TDescritor pasta(::open(QFile::encodeName(APasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!pasta.Valido())
        LevantarErroSistema(Formatar(u"A pasta de instalação %s não pôde ser aberta:"_s, APasta), errno);

    // The client takes its place last: until then the folder's client is the old one, and the updater beside
    // it is the one that came with it.
    QList<TProgramaPacote> ordem;
    // A package listing client, updater becomes updater, client; the programs other than the
    // client end up in reverse order.
    for (const TProgramaPacote &programa : AProgramas) {
        if (programa.Nome == CNomeCliente)
            ordem.append(programa);
        else
            ordem.prepend(programa);
    }
    QList<TTroca> trocas;
    // AErro is a copy, so the cause of the failed step survives the system calls of the clean-up.
    // Desfazer must run before the removal: while names are exchanged, the temporary name holds
    // the old program.
    const auto falhar = [&](const QString &AContexto, int AErro) {
        Desfazer(pasta.Valor(), trocas);
        RemoverTemporarios(pasta.Valor(), trocas);
        LevantarErroSistema(AContexto, AErro);
    };
    for (const TProgramaPacote &programa : ordem) {
        TTroca troca;
        troca.Nome = programa.Nome;
        troca.Novo = u'.' + programa.Nome + u'.' +
                     QString::number(QRandomGenerator::system()->generate64(), 16) + u".novo"_s;
        try {
            EscreverArquivoAtomico(APasta + u'/' + troca.Novo, programa.Conteudo, {}, 0755);
        } catch (const EOSError &e) {
            falhar(Formatar(u"Não foi possível gravar %s:"_s, programa.Nome), e.ErrorCode());
        }
        trocas.append(troca);
    }
    // By reference, because falhar reads the flags set here from the same list to know what to
    // undo.
    for (TTroca &troca : trocas) {
        const QString contexto = Formatar(u"Não foi possível pôr %s em seu lugar:"_s, troca.Nome);
        if (RenomearEm(pasta.Valor(), troca.Novo, troca.Nome, RENAME_EXCHANGE) == 0) {
            troca.Trocado = true;
            continue;
        }
        // An exchange needs both names to exist, so ENOENT is taken as a first installation of
        // this program; other errors undo everything.
        if (errno != ENOENT)
            falhar(contexto, errno);
        if (RenomearEm(pasta.Valor(), troca.Novo, troca.Nome, RENAME_NOREPLACE) != 0)
            falhar(contexto, errno);
        troca.Trocado = true;
        troca.SemAnterior = true;
    }
    // The new names must be durable before the old programs are deleted, or a crash could lose
    // both.
    SincronizarPasta(APasta);
    RemoverTemporarios(pasta.Valor(), trocas);
}
