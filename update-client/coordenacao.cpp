/*
 * Validates the client's configuration, hands a package to the updater and reports how the updater
 * answered. IniciarAtualizacao drives the path: it writes the operation, registers its run-once
 * value, creates two named events, starts the updater and waits for the first event before reading
 * resultado.ini. The operation id ties these steps together, since it goes into the run-once
 * value, both event names and the command line. The other routines build the configuration, locate
 * the installation and look up the package recorded in falha.ini.
 */
#include "update-client/coordenacao.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/texto.h"
#include "platform/evento_nomeado.h"
#include "platform/registro.h"
#include "update-client/armazenamento_compartilhado.h"
#include "update-client/manifesto_consulta.h"
#include "update-client/retomada_no_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// "resultado.ini" holds two short sentences, "falha.ini" two short keys.
constexpr qint64 CLimiteResultado = 64 * 1024;
constexpr qint64 CLimiteFalha = 64 * 1024;

[[noreturn]] void RecusarCoordenacao(const QString &AMensagem)
{
    throw EAtualizacaoCoordenacaoErro(AMensagem);
}

bool EhNomeSimples(const QString &ANome)
{
    // For "bin/app" fileName() gives "app", which differs and is refused. A backslash is no
    // separator to Qt on Linux, and "." and ".." come back unchanged, so these need their own
    // tests. An empty name would pass; ValidarConfiguracaoCoordenacao rejects blanks before
    // calling this.
    return QFileInfo(ANome).fileName() == ANome && !ANome.contains(u'\\') && ANome != u"."_s &&
           ANome != u".."_s;
}

} // namespace

TAtualizacaoCoordenacaoConfiguracao TAtualizacaoCoordenacaoConfiguracao::Create(
    const QString &AProduto, const QString &ANomeExecutavel, const QString &ANomeAtualizador,
    const TAtualizacaoPacoteIdentidade &AIdentidade, TAtualizacaoArquitetura AArquitetura,
    quint32 AConfirmacaoTimeoutMs)
{
    TAtualizacaoCoordenacaoConfiguracao configuracao;
    // The operation reader's configuration takes the root and "now" the same way; both share them.
    configuracao.Operacao = TAtualizacaoRegistroOperacaoConfiguracao::Create(AProduto, ANomeExecutavel,
                                                                             AIdentidade, AArquitetura);
    // These are copies: changing RaizArmazenamento or AgoraUtc afterwards does not change
    // Operacao, which is what IniciarAtualizacao passes on when it creates and loads the
    // operation.
    configuracao.RaizArmazenamento = configuracao.Operacao.RaizArmazenamento;
    configuracao.AgoraUtc = configuracao.Operacao.AgoraUtc;
    configuracao.Produto = AProduto;
    configuracao.NomeExecutavel = ANomeExecutavel;
    configuracao.NomeAtualizador = ANomeAtualizador;
    configuracao.Identidade = AIdentidade;
    configuracao.Arquitetura = AArquitetura;
    configuracao.ConfirmacaoTimeoutMs = AConfirmacaoTimeoutMs;
    // Needs a live QCoreApplication, without which Qt returns an empty path and the check below
    // fails.
    configuracao.PastaAplicativo = QCoreApplication::applicationDirPath();
    configuracao.OrigemAtualizacoes = EnderecoPadraoAtualizacoes();
    ValidarConfiguracaoCoordenacao(configuracao);
    return configuracao;
}

// Runs in Create and again in IniciarAtualizacao, because the fields are public and may be changed
// in between.
void ValidarConfiguracaoCoordenacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao)
{
    if (TextoVazioOuBranco(AConfiguracao.Produto) || TextoVazioOuBranco(AConfiguracao.NomeExecutavel) ||
        TextoVazioOuBranco(AConfiguracao.NomeAtualizador))
        RecusarCoordenacao(u"A identificação do atualizador não foi informada."_s);
    if (!EhNomeSimples(AConfiguracao.NomeExecutavel) || !EhNomeSimples(AConfiguracao.NomeAtualizador))
        RecusarCoordenacao(u"O nome de um executável do atualizador é inválido."_s);
    if (AConfiguracao.ConfirmacaoTimeoutMs == 0)
        RecusarCoordenacao(u"O prazo de confirmação da atualização é inválido."_s);
    // This timeout is a signed int, so negative values are refused along with zero; the
    // confirmation timeout above is unsigned and needs just the zero test.
    if (AConfiguracao.PreparoTimeoutMs <= 0)
        RecusarCoordenacao(u"O prazo de preparo do atualizador é inválido."_s);
    if (TextoVazioOuBranco(AConfiguracao.PastaAplicativo))
        RecusarCoordenacao(u"A pasta do aplicativo não foi encontrada."_s);
}

QString PastaInstalacaoDaMaquina()
{
    const TValorRegistro valor =
        LerValorRegistroMaquina(u"Software\\Quelvora\\Desktop"_s, u"PastaInstalacao"_s);
    // The default folder serves for any registry state other than Definido, not just for a missing
    // value. Cleaning gives one spelling of the path: "/opt/quelvora-erp/" becomes
    // "/opt/quelvora-erp".
    return QDir::cleanPath(
        QFileInfo(valor.Estado == TEstadoValorRegistro::Definido ? valor.Valor : u"/opt/quelvora-erp"_s)
            .absoluteFilePath());
}

QString CaminhoResultadoOperacao(const TAtualizacaoOperacao &AOperacao)
{
    return AOperacao.Diretorio + u"/resultado.ini"_s;
}

bool LerResultadoOperacao(const TAtualizacaoOperacao &AOperacao, QString &AEstado, QString &AMensagem)
{
    // Cleared before the read, so a false return or an exception cannot leave the caller with
    // texts from an earlier call.
    AEstado.clear();
    AMensagem.clear();
    const QString caminho = CaminhoResultadoOperacao(AOperacao);
    QByteArray bytes;
    try {
        bytes = LerArquivoDaOperacao(AOperacao, caminho, CLimiteResultado);
    } catch (const EOSError &e) {
        // Just a missing file means "no answer yet"; other system errors, such as a denied read,
        // are passed on unchanged rather than being mistaken for silence.
        if (e.ErrorCode() == ENOENT)
            return false;
        throw;
    }
    const TArquivoIni resultado = TArquivoIni::DeBytes(bytes);
    AEstado = resultado.LerTexto(u"RESULTADO"_s, u"ESTADO"_s);
    AMensagem = resultado.LerTexto(u"RESULTADO"_s, u"MENSAGEM"_s);
    return true;
}

void RemoverRetomadaDaOperacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AId)
{
    RemoverRetomadaNoLogin(AConfiguracao.Produto, AId);
}

QString CaminhoFalhaPacote(const QString &APastaCanal)
{
    return APastaCanal + u"/falha.ini"_s;
}

bool PacoteBloqueado(const QString &APastaCanal, const QString &ASha256)
{
    // Only the updater (root) writes the list: one another user put there blocks nothing.
    const std::optional<QByteArray> bytes =
        LerArquivoConfiavelSeExistir(CaminhoFalhaPacote(APastaCanal), CLimiteFalha);
    if (!bytes)
        return false;
    const TArquivoIni ini = TArquivoIni::DeBytes(*bytes);
    const QString gravado = Trim(ini.LerTexto(u"PACOTE"_s, u"SHA256"_s));
    // An empty entry must block nothing: without the first test, a file lacking the SHA256 key
    // would match an empty ASha256.
    return !gravado.isEmpty() && MesmoTextoASCII(gravado, ASha256);
}

QString MensagemPacoteBloqueado()
{
    return u"Este pacote falhou anteriormente e não será repetido automaticamente."_s;
}

// A separate step that IniciarAtualizacao does not call, so a caller that wants the refusal has to
// ask for it beforehand.
void RecusarPacoteBloqueado(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                            TAtualizacaoCanal ACanal, const QString &ASha256)
{
    if (PacoteBloqueado(PastaCanalOperacoes(AConfiguracao.Operacao, ACanal), ASha256))
        RecusarCoordenacao(MensagemPacoteBloqueado());
}

TAtualizacaoCoordenacaoInicioResultado
IniciarAtualizacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, TAtualizacaoCanal ACanal,
                   const QString &AVersaoAtual, int ABuildAtual, const QString &APacote,
                   const TAtualizacaoManifesto &AManifesto, const QByteArray &AManifestoBytes)
{
    TAtualizacaoCoordenacaoInicioResultado resultado;
    ValidarConfiguracaoCoordenacao(AConfiguracao);

    const QString pastaAplicativo = QFileInfo(AConfiguracao.PastaAplicativo).absoluteFilePath();
    const QString atualizador = QDir(pastaAplicativo).filePath(AConfiguracao.NomeAtualizador);
    if (!QFileInfo(atualizador).isFile())
        RecusarCoordenacao(u"O atualizador instalado não foi encontrado."_s);
    // The command line is judged before anything is written, so a path the updater could not be started
    // with leaves no operation behind.
    const QString argumentos = u"/OPERACAOATUALIZACAO="_s;
    // Called for its check alone, with the result dropped. The id does not exist yet, so the
    // switch is tried without it; the full line is tried again once the id is known.
    MontarLinhaComando(atualizador, argumentos);

    // Stored in the result straight away, so that the later returns, failures included, still tell
    // the caller which operation they concern.
    resultado.OperacaoId =
        CriarOperacao(AConfiguracao.Operacao, ACanal, quint32(QCoreApplication::applicationPid()), APacote,
                      AManifesto, AManifestoBytes, AVersaoAtual, ABuildAtual, pastaAplicativo);
    const QString &id = resultado.OperacaoId;
    // The loaded copy supplies the operation's folder, from which LerResultadoOperacao later
    // builds the path of resultado.ini.
    const TAtualizacaoOperacao operacao = CarregarOperacao(AConfiguracao.Operacao, id);
    RegistrarRetomadaNoLogin(AConfiguracao.Produto, atualizador, id);

    // Both events live until this routine returns, whichever way: the updater's elevated copy opens and holds
    // "Confirmado" while this program ends.
    const auto preparado = TEventoNomeado::Criar(MontarNomeEventoPreparado(AConfiguracao.Produto, id));
    // Both events must exist before the process starts, or a quick updater could look for a name
    // that is not there yet.
    const auto confirmado = TEventoNomeado::Criar(MontarNomeEventoConfirmado(AConfiguracao.Produto, id));

    MontarLinhaComando(atualizador, argumentos + id);
    // Detached: the client never waits for the updater, and an updater that ends while the client still runs
    // (a failure, a refused elevation) leaves no zombie behind.
    TAtualizacaoWindowsProcessoInicioResultado inicio;
    IniciarProcessoDesanexado(atualizador, argumentos + id, pastaAplicativo, inicio);
    if (!inicio.Iniciado) {
        // No process exists to carry the operation on, so its run-once value is withdrawn;
        // otherwise the next log-on would resume an update already reported as not started.
        RemoverRetomadaDaOperacao(AConfiguracao, id);
        resultado.Mensagem = u"O atualizador não iniciou. "_s + inicio.Erro;
        return resultado;
    }

    // Blocks the calling thread for up to PreparoTimeoutMs, 60000 ms (one minute) by default. A
    // wait that ends in another way than Definido is handled like a timeout.
    if (preparado->Aguardar(AConfiguracao.PreparoTimeoutMs) != TEventoNomeado::TResultadoEspera::Definido) {
        // The run-once value stays: the updater may still be waiting for the user's elevation.
        resultado.Mensagem = u"O atualizador não ficou pronto dentro do prazo permitido."_s;
        return resultado;
    }
    QString estado;
    QString mensagem;
    // The event says only that the updater has answered; whether it is ready, cancelled or failed
    // is in the file. A set event with no file is therefore reported as not started.
    if (!LerResultadoOperacao(operacao, estado, mensagem)) {
        resultado.Mensagem = u"O atualizador não registrou o resultado inicial."_s;
        return resultado;
    }
    // The state is matched exactly, case included. "preparado" sets Iniciada, "cancelado" sets
    // Cancelada, and "falhou" or an unknown text leaves both false, with the updater's message as
    // the explanation.
    resultado.Cancelada = estado == u"cancelado"_s;
    resultado.Iniciada = estado == u"preparado"_s;
    resultado.Mensagem = mensagem;
    // These two states end the operation, so nothing is left to resume. With "preparado" the
    // run-once value stays, since the update is still to be carried out.
    if (estado == u"cancelado"_s || estado == u"falhou"_s)
        RemoverRetomadaDaOperacao(AConfiguracao, id);
    return resultado;
}
