#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/conexoes_preferencias.h"
#include "framework/session/configuracao_desktop.h"
#include "framework/session/destino_local.h"
#include "framework/session/segredo_windows.h"
#include "platform/execucao_unica.h"
#include "platform/protecao_dados.h"
#include "platform/registro.h"
#include "shell/plataforma_cadastro_acesso_remoto.h"
#include "shell/plataforma_cadastro_protecao_windows.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/pasta_fuzz.h"
#include "update-client/retomada_no_login.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

// The local files as their readers find them on disk: the saved connections ("conexoes.json"), the central
// address ("plataforma.json"), the per-user preferences, the machine's desktop configuration, the remembered
// destination and the registration request (their content as it is once the protection is taken off), the
// user's master key, the file standing for the machine registry and the autostart entry of a pending update.
// Any content is read or refused with the system's own exceptions; what is accepted and saved again reads
// back the same; a refused file is left byte for byte as it was, even by a later save.

namespace {

const QString COrigem = QStringLiteral("https://central.exemplo.com.br");

struct TLeitura
{
    QString Pasta;
    QByteArray Carga;
};

// What is written over a file that was refused must not land.
void ExigirIntacto(const QString &AArquivo, const QByteArray &AAntes)
{
    EXIGIR_PROPRIEDADE(QFileInfo::exists(AArquivo) && BytesDoArquivoFuzz(AArquivo) == AAntes);
}

void LerConexoes(const TLeitura &ALeitura)
{
    GravarEntradaFuzz(ALeitura.Pasta + QStringLiteral("/conexoes.json"), ALeitura.Carga);
    for (const TConexaoLocal &conexao : TConexoes(ALeitura.Pasta).Listar(COrigem))
        ValidarConexaoLocal(conexao);
}

void LerPlataforma(const TLeitura &ALeitura)
{
    GravarEntradaFuzz(ALeitura.Pasta + QStringLiteral("/plataforma.json"), ALeitura.Carga);
    ObterURLCentral(ALeitura.Pasta);
}

void LerPreferencias(const TLeitura &ALeitura)
{
    const QString ambiente = QStringLiteral("00000000-0000-4000-8000-000000000001");
    TConexoesPreferencias preferencias(COrigem, ALeitura.Pasta, QString());
    GravarEntradaFuzz(preferencias.Arquivo(), ALeitura.Carga);
    const QString lido = preferencias.Login(ambiente);
    preferencias.Pedido();
    preferencias.SalvarLogin(ambiente, lido, true);
    EXIGIR_PROPRIEDADE(preferencias.Login(ambiente) == lido);
}

// The machine's configuration: loading never rewrites a file that exists, and saving the login preference
// changes only that preference.
void LerConfiguracaoDesktop(const TLeitura &ALeitura)
{
    const QString arquivo = QDir(qEnvironmentVariable("ProgramData"))
                                .filePath(QStringLiteral("Quelvora/Desktop/Quelvora.Desktop.ini"));
    GravarEntradaFuzz(arquivo, ALeitura.Carga,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
    TConfiguracaoDesktop lida;
    try {
        lida = TConfiguracaoDesktop::Carregar({});
    } catch (const EConfiguracaoDesktopErro &) {
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    ExigirIntacto(arquivo, ALeitura.Carga);
    EXIGIR_PROPRIEDADE(lida.NomeArquivo == arquivo && !lida.URLAPI.isEmpty() &&
                       !lida.URLAPI.endsWith(QLatin1Char('/')) && lida.TempoLimiteConexaoMs > 0 &&
                       lida.TempoLimiteRespostaMs > 0 && Trim(lida.UltimoLogin) == lida.UltimoLogin);
    const bool lembrar = !lida.LembrarUltimoLogin;
    lida.SalvarPreferenciaLogin(lembrar, QStringLiteral(" operador@exemplo.com.br "));
    const TConfiguracaoDesktop relida = TConfiguracaoDesktop::Carregar({});
    EXIGIR_PROPRIEDADE(
        relida.URLAPI == lida.URLAPI && relida.TempoLimiteConexaoMs == lida.TempoLimiteConexaoMs &&
        relida.TempoLimiteRespostaMs == lida.TempoLimiteRespostaMs && relida.LembrarUltimoLogin == lembrar &&
        relida.UltimoLogin == (lembrar ? QStringLiteral("operador@exemplo.com.br") : QString()));
}

// The payload is the content under the protection; a payload the protection cannot carry (empty, too large)
// lies in the file as it is, which the reader must refuse as well.
QByteArray Protegido(const QByteArray &ACarga, const std::function<QByteArray()> &AProteger)
{
    try {
        return AProteger();
    } catch (const Exception &) {
        return ACarga;
    }
}

void LerDestino(const TLeitura &ALeitura)
{
    TDestinoLocal destino(COrigem, ALeitura.Pasta + QStringLiteral("/destinos"));
    const QByteArray bytes = Protegido(ALeitura.Carga, [&] {
        return ProtegerConteudoLocal(ALeitura.Carga,
                                     QStringLiteral("KelbrumTosh.Vargeni.q9:") + destino.Origem());
    });
    GravarEntradaFuzz(destino.Arquivo(), bytes);
    TPlataformaVinculoDescobertaDestino lido;
    try {
        EXIGIR_PROPRIEDADE(destino.TentarCarregar(lido));
    } catch (const EDestinoLocal &) {
        TPlataformaVinculoDescobertaDestino outro;
        outro.UUIDAmbiente = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
        outro.URLLogin = QStringLiteral("https://erp.exemplo.com.br");
        bool gravou = true;
        try {
            destino.Salvar(outro);
        } catch (const EDestinoLocal &) {
            gravou = false;
        }
        EXIGIR_PROPRIEDADE(!gravou);
        ExigirIntacto(destino.Arquivo(), bytes);
        return;
    }
    EXIGIR_PROPRIEDADE(EhTextoUUIDCanonico(lido.UUIDAmbiente) && lido.UUIDAmbiente != TextoUUIDNulo() &&
                       lido.URLLogin.startsWith(QStringLiteral("https://")) && lido.NomeCliente.isEmpty());
    destino.Salvar(lido);
    TPlataformaVinculoDescobertaDestino relido;
    EXIGIR_PROPRIEDADE(destino.TentarCarregar(relido) && relido.UUIDAmbiente == lido.UUIDAmbiente &&
                       relido.URLLogin == lido.URLLogin);
}

// The older single request file of the origin: a request it holds is given back, never rewritten, to the same
// names; a refused one is not replaced by a new request.
void LerCadastro(const TLeitura &ALeitura)
{
    TPlataformaCadastroSolicitacaoLocal cadastro(COrigem, ALeitura.Pasta + QStringLiteral("/cadastro"),
                                                 QString());
    const QByteArray bytes = Protegido(ALeitura.Carga, [&] {
        return ProtegerCadastro(ALeitura.Carga,
                                TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(COrigem));
    });
    GravarEntradaFuzz(cadastro.Arquivo(), bytes);
    TPlataformaCadastroSolicitacao lido;
    try {
        EXIGIR_PROPRIEDADE(cadastro.TentarCarregar(lido));
    } catch (const EPlataformaCadastroSolicitacaoLocal &) {
        bool criou = true;
        try {
            cadastro.ObterOuCriar(QStringLiteral("Empresa"), QStringLiteral("Responsável"),
                                  QStringLiteral("responsavel@exemplo.com.br"));
        } catch (const EPlataformaCadastroSolicitacaoLocal &) {
            criou = false;
        }
        EXIGIR_PROPRIEDADE(!criou);
        ExigirIntacto(cadastro.Arquivo(), bytes);
        return;
    }
    EXIGIR_PROPRIEDADE(EhTextoUUIDCanonico(lido.UUIDSolicitacao) &&
                       EhCredencialPlataforma(lido.CredencialContinuacao));
    const TPlataformaCadastroSolicitacao obtido =
        cadastro.ObterOuCriar(lido.NomeEmpresa, lido.NomeResponsavel, lido.EmailResponsavel);
    EXIGIR_PROPRIEDADE(obtido.UUIDSolicitacao == lido.UUIDSolicitacao &&
                       obtido.CredencialContinuacao == lido.CredencialContinuacao);
    ExigirIntacto(cadastro.Arquivo(), bytes);
}

// The user's master key: one of the right form protects and recovers; any other is refused and kept, never
// replaced by a new key (which would lose everything protected under the old one).
void LerChaveMestra(const TLeitura &ALeitura)
{
    const QString arquivo = PastaDoFuzz() + QStringLiteral("/Quelvora/Protecao/chave-mestra");
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    const auto removerChave = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
    const QByteArray conteudo("conteúdo protegido");
    const QByteArray entropia("entropia");
    QByteArray protegido;
    try {
        protegido = ProtegerDados(conteudo, entropia);
    } catch (const EProtecaoDados &) {
        ExigirIntacto(arquivo, ALeitura.Carga);
        QByteArray recuperado;
        bool recuperou = false;
        try {
            recuperou = TentarRecuperarDados(QByteArray(64, 'x'), entropia, recuperado);
        } catch (const EProtecaoDados &) {
        }
        EXIGIR_PROPRIEDADE(!recuperou && recuperado.isEmpty());
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    EXIGIR_PROPRIEDADE(ALeitura.Carga.size() == 32);
    QByteArray recuperado;
    EXIGIR_PROPRIEDADE(TentarRecuperarDados(protegido, entropia, recuperado) && recuperado == conteudo);
    ExigirIntacto(arquivo, ALeitura.Carga);
}

// The machine registry: a value is absent, blank or set, and the connections folder it names is taken only
// as an absolute, clean path.
void LerRegistro(const TLeitura &ALeitura)
{
    const QString arquivo = ArquivoRegistroMaquina();
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    const auto removerRegistro = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
    const TValorRegistro valor = LerValorRegistroMaquina(QStringLiteral("Software\\Quelvora\\Desktop"),
                                                         QStringLiteral("DiretorioConexoes"));
    switch (valor.Estado) {
    case TEstadoValorRegistro::Ausente:
        EXIGIR_PROPRIEDADE(valor.Valor.isEmpty());
        break;
    case TEstadoValorRegistro::Vazio:
        EXIGIR_PROPRIEDADE(TextoVazioOuBranco(valor.Valor));
        break;
    case TEstadoValorRegistro::Definido:
        EXIGIR_PROPRIEDADE(!TextoVazioOuBranco(valor.Valor));
        break;
    }
    const QString pasta = ObterDiretorioConexoes(QString());
    EXIGIR_PROPRIEDADE(QDir::isAbsolutePath(pasta) && QDir::cleanPath(pasta) == pasta);
    if (valor.Estado == TEstadoValorRegistro::Definido)
        EXIGIR_PROPRIEDADE(pasta == QDir::cleanPath(valor.Valor));
    ExigirIntacto(arquivo, ALeitura.Carga);
}

// The autostart entry of a pending update: the command read is written back and read the same, and the
// clean-up of an operation removes the entry only when the command is that operation's.
void LerInicioAutomatico(const TLeitura &ALeitura)
{
    const QString produto = QStringLiteral("quelvora-erp-desktop");
    const QString nome = QStringLiteral("!Quelvora.Atualizacao.") + produto;
    const QString id = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    const QString arquivo = ArquivoValorExecucaoUnica(nome);
    EXIGIR_PROPRIEDADE(QFileInfo(arquivo).absolutePath() ==
                       QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("autostart")));
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    QString comando;
    bool existe = false;
    try {
        existe = LerValorExecucaoUnica(nome, comando);
    } catch (const EOSError &) {
        RemoverRetomadaNoLogin(produto, id);
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    if (!existe) {
        EXIGIR_PROPRIEDADE(comando.isEmpty());
        return;
    }
    bool gravou = true;
    try {
        GravarValorExecucaoUnica(nome, comando);
    } catch (const EArgumentException &) {
        gravou = false;
    }
    if (gravou) {
        QString relido;
        EXIGIR_PROPRIEDADE(LerValorExecucaoUnica(nome, relido) && relido == comando);
    }
    const QString fim = QStringLiteral(" /RETOMARATUALIZACAO=") + id;
    const bool daOperacao = comando.size() >= fim.size() && MesmoTextoASCII(comando.right(fim.size()), fim);
    RemoverRetomadaNoLogin(produto, id);
    EXIGIR_PROPRIEDADE(QFileInfo::exists(arquivo) == !daOperacao);
}

using TLeitor = void (*)(const TLeitura &);
// The first byte of an input picks its reader by position here: seeds name them in this order.
const TLeitor CLeitores[] = {LerConexoes, LerPlataforma,  LerPreferencias, LerConfiguracaoDesktop, LerDestino,
                             LerCadastro, LerChaveMestra, LerRegistro,     LerInicioAutomatico};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    const QString pasta = PastaVaziaDoFuzz(QStringLiteral("locais"));
    try {
        CLeitores[entrada.Escolha % std::size(CLeitores)]({pasta, entrada.Carga});
    } catch (const Exception &) {
    }
    return 0;
}
