#include "platform/execucao_unica.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "platform/objetos_nomeados.h"
#include "platform/pastas_sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Extensao = QStringLiteral(".desktop");
const QString GrupoEntrada = QStringLiteral("[Desktop Entry]");

// An entry holds one command line; anything near this size is not one of ours.
constexpr qint64 LimiteArquivoEntrada = 1024 * 1024;

QString PastaInicioAutomatico()
{
    const QString configuracao = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base-directory rules say a relative value is invalid and must be ignored.
    if (!configuracao.isEmpty() && QDir::isAbsolutePath(configuracao))
        return QDir::cleanPath(configuracao) + QStringLiteral("/autostart");
    return PastaPessoal() + QStringLiteral("/.config/autostart");
}

// The XDG base-directory rules ask for 0700 on folders a program creates; QDir::mkpath would follow
// the umask.
void CriarPasta(const QString &APasta, const QString &AContexto)
{
    const QByteArray pasta = QFile::encodeName(APasta);
    if (::mkdir(pasta.constData(), 0700) == 0 || errno == EEXIST)
        return;
    if (errno != ENOENT)
        LevantarErroSistema(AContexto, errno);
    const QString pai = QFileInfo(APasta).path();
    if (pai == APasta)
        LevantarErroSistema(AContexto, ENOENT);
    CriarPasta(pai, AContexto);
    if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST)
        LevantarErroSistema(AContexto, errno);
}

// Control characters other than tab and line breaks have no escape in an entry file; a name has no use for
// those either.
bool TemControle(const QString &ATexto, bool AAceitarEscapaveis)
{
    for (const QChar caractere : ATexto) {
        const char16_t c = caractere.unicode();
        const bool escapavel = c == u'\t' || c == u'\n' || c == u'\r';
        if ((c < 0x20 || c == 0x7F) && !(AAceitarEscapaveis && escapavel))
            return true;
    }
    return false;
}

// The entry file's escapes for a string value. A blank at either end is escaped as well: readers drop the
// blanks after "=" and some drop those at the end of the line.
QString EscaparValor(const QString &AValor)
{
    QString resultado;
    resultado.reserve(AValor.size() + 8);
    for (qsizetype i = 0; i < AValor.size(); ++i) {
        const QChar c = AValor.at(i);
        if (c == QLatin1Char('\\'))
            resultado += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            resultado += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            resultado += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            resultado += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && (i == 0 || i == AValor.size() - 1))
            resultado += QStringLiteral("\\s");
        else
            resultado += c;
    }
    return resultado;
}

// Undoes EscaparValor. A backslash before any other character was not written by us and stays as it is.
QString DesfazerEscapesValor(const QString &AValor)
{
    QString resultado;
    resultado.reserve(AValor.size());
    for (qsizetype i = 0; i < AValor.size(); ++i) {
        const QChar c = AValor.at(i);
        if (c != QLatin1Char('\\') || i + 1 == AValor.size()) {
            resultado += c;
            continue;
        }
        const QChar seguinte = AValor.at(i + 1);
        if (seguinte == QLatin1Char('s'))
            resultado += QLatin1Char(' ');
        else if (seguinte == QLatin1Char('n'))
            resultado += QLatin1Char('\n');
        else if (seguinte == QLatin1Char('t'))
            resultado += QLatin1Char('\t');
        else if (seguinte == QLatin1Char('r'))
            resultado += QLatin1Char('\r');
        else if (seguinte == QLatin1Char('\\'))
            resultado += QLatin1Char('\\');
        else {
            resultado += c;
            continue;
        }
        ++i;
    }
    return resultado;
}

// In an Exec value "%" starts a field code, so a literal one is written twice. The string escapes apply on
// top of that (the Desktop Entry rules have readers undo them first).
QString EscaparExec(const QString &AComando)
{
    QString exec = AComando;
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscaparValor(exec);
}

QString DesfazerEscapesExec(const QString &AValor)
{
    const QString exec = DesfazerEscapesValor(AValor);
    QString comando;
    comando.reserve(exec.size());
    for (qsizetype i = 0; i < exec.size(); ++i) {
        comando += exec.at(i);
        // Any other field code (from an entry someone else wrote) is kept as it stands.
        if (exec.at(i) == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%'))
            ++i;
    }
    return comando;
}

// The raw value of "Exec" in the [Desktop Entry] group, or false when there is none.
bool TentarValorExec(const QString &ATexto, QString &AValor)
{
    bool naEntrada = false;
    for (QStringView linha : QStringView(ATexto).split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('['))) {
            naEntrada = linha.trimmed() == GrupoEntrada;
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Keys are case-sensitive, and "Exec[pt_BR]" is another key.
        if (!naEntrada || igual < 0 || linha.left(igual).trimmed() != QLatin1String("Exec"))
            continue;
        QStringView valor = linha.mid(igual + 1);
        while (valor.startsWith(QLatin1Char(' ')) || valor.startsWith(QLatin1Char('\t')))
            valor = valor.mid(1);
        AValor = valor.toString();
        return true;
    }
    return false;
}

} // namespace

QString ArquivoValorExecucaoUnica(const QString &ANome)
{
    const QString nome = NomeArquivoObjeto(ANome, int(Extensao.size()));
    return PastaInicioAutomatico() + QLatin1Char('/') + nome + Extensao;
}

bool LerValorExecucaoUnica(const QString &ANome, QString &AComando)
{
    AComando.clear();
    const QString arquivo = ArquivoValorExecucaoUnica(ANome);
    // No entry, or no folder on the way: the value was never written.
    const std::optional<QByteArray> lidos = LerArquivoLimitadoSeExistir(arquivo, LimiteArquivoEntrada);
    if (!lidos)
        return false;
    const QByteArray &bytes = *lidos;
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = decodificador.decode(bytes);
    if (decodificador.hasError())
        throw EOSError(
            Formatar(QStringLiteral("O arquivo de início automático \"%s\" não está em UTF-8 válido."),
                     arquivo),
            EILSEQ);
    QString valor;
    if (!TentarValorExec(texto, valor))
        return false;
    AComando = DesfazerEscapesExec(valor);
    return true;
}

void GravarValorExecucaoUnica(const QString &ANome, const QString &AComando)
{
    if (ANome.isEmpty() || TemControle(ANome, false))
        throw EArgumentException(QStringLiteral("ANome"));
    if (AComando.isEmpty() || TemControle(AComando, true))
        throw EArgumentException(QStringLiteral("AComando"));
    const QString arquivo = ArquivoValorExecucaoUnica(ANome);
    const QString conteudo = GrupoEntrada + QStringLiteral("\nType=Application\nName=") +
                             EscaparValor(ANome) + QStringLiteral("\nExec=") + EscaparExec(AComando) +
                             QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    CriarPasta(QFileInfo(arquivo).path(),
               Formatar(QStringLiteral("Não foi possível gravar o arquivo \"%s\":"), arquivo));
    EscreverArquivoAtomico(arquivo, conteudo.toUtf8());
}

void RemoverValorExecucaoUnica(const QString &ANome)
{
    const QString arquivo = ArquivoValorExecucaoUnica(ANome);
    if (::unlink(QFile::encodeName(arquivo).constData()) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível remover o arquivo \"%s\":"), arquivo),
                            errno);
    }
    // Without this the entry could come back after a power cut and run the command a second time.
    SincronizarPasta(QFileInfo(arquivo).path());
}
