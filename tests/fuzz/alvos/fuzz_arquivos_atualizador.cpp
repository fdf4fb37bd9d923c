#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "platform/executavel_versao.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/pasta_fuzz.h"
#include "tools/support/escritor_pe.h"
#include "update-client/configuracao_canal.h"
#include "update-client/coordenacao.h"
#include "update-client/manifesto_registro_aceitacao.h"
#include "update-client/registro_operacao.h"
#include "updater/coordenacao.h"
#include "updater/instalacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

// The files of an update, read by the client and by the elevated updater: the accepted-manifest record
// ("estado.ini" or its ".bak"), the machine's channel policy, an operation's record, its result, the
// recovery store's record and the failed-package list. Any content is read or refused with the system's own
// exceptions; a refused file is left as it was; what is accepted and written again reads back the same; an
// operation accepted names only its own folder and a package inside the validated folder; a recovery record
// accepted describes the installer beside it.

namespace {

const QString CProduto = QStringLiteral("quelvora-erp-desktop");
const QString CId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString CSha256 = QString(64, QLatin1Char('a'));
constexpr TAtualizacaoCanal CCanal = TAtualizacaoCanal::caEstavel;

TAtualizacaoPacoteIdentidade Identidade()
{
    return TAtualizacaoPacoteIdentidade::Create(QStringLiteral("Quelvora ERP"), QString(),
                                                TAtualizacaoModalidade::amSemAssinatura);
}

TAtualizacaoRegistroOperacaoConfiguracao ConfiguracaoOperacao(const QString &ARaiz)
{
    TAtualizacaoRegistroOperacaoConfiguracao configuracao;
    configuracao.RaizArmazenamento = ARaiz;
    configuracao.AgoraUtc = QDateTime(QDate(2026, 1, 20), QTime(12, 0), Qt::UTC);
    configuracao.Produto = CProduto;
    configuracao.NomeExecutavel = QStringLiteral("Quelvora.ERP");
    configuracao.Identidade = Identidade();
    configuracao.Arquitetura = TAtualizacaoArquitetura::aaWin32;
    return configuracao;
}

TAtualizacaoInstalacaoConfiguracao ConfiguracaoInstalacao(const QString &ARaiz)
{
    TAtualizacaoInstalacaoConfiguracao configuracao;
    configuracao.RaizArmazenamento = ARaiz;
    configuracao.Produto = CProduto;
    configuracao.Canal = CCanal;
    configuracao.ExecutavelInstalado = ARaiz + QStringLiteral("/instalacao/Quelvora.ERP");
    configuracao.Identidade = Identidade();
    configuracao.Recuperacao.RaizArmazenamento = ARaiz;
    configuracao.Recuperacao.Produto = CProduto;
    configuracao.Recuperacao.Identidade = Identidade();
    return configuracao;
}

struct TLeitura
{
    QString Raiz;
    QByteArray Carga;
    bool Alternativa = false; // the reader's second name for its file, where it has one
};

void ExigirIntacto(const QString &AArquivo, const QByteArray &AAntes)
{
    EXIGIR_PROPRIEDADE(QFileInfo::exists(AArquivo) && BytesDoArquivoFuzz(AArquivo) == AAntes);
}

void LerEstado(const TLeitura &ALeitura)
{
    const QString pasta = PastaEstadoAtualizacao(ALeitura.Raiz, CProduto, CCanal);
    const QString arquivo =
        pasta + (ALeitura.Alternativa ? QStringLiteral("/estado.ini.bak") : QStringLiteral("/estado.ini"));
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    TAtualizacaoManifestoAceito aceito;
    try {
        aceito = LerManifestoAceito(ALeitura.Raiz, CProduto, CCanal);
    } catch (const EAtualizacaoManifestoRegistroAceitacaoInvalido &) {
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    ExigirIntacto(arquivo, ALeitura.Carga);
    EXIGIR_PROPRIEDADE(aceito.Sequencia >= 0);
    GravarManifestoAceito(ALeitura.Raiz, CProduto, CCanal, aceito);
    const TAtualizacaoManifestoAceito relido = LerManifestoAceito(ALeitura.Raiz, CProduto, CCanal);
    EXIGIR_PROPRIEDADE(relido.Sequencia == aceito.Sequencia && relido.Sha256 == aceito.Sha256);
}

void LerPolitica(const TLeitura &ALeitura)
{
    const QString arquivo =
        ALeitura.Raiz + QStringLiteral("/Quelvora/Atualizacao/") + CProduto + QStringLiteral("/politica.ini");
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    const TAtualizacaoCanal canal = LerCanalPolitica(ALeitura.Raiz, CProduto);
    EXIGIR_PROPRIEDADE(EhCanalValido(canal));
    const TArquivoIni ini = TArquivoIni::DeBytes(ALeitura.Carga);
    EXIGIR_PROPRIEDADE(MinusculasASCII(Trim(ini.LerTexto(QStringLiteral("ATUALIZACAO"),
                                                         QStringLiteral("CANAL")))) == TextoCanal(canal));
}

// An operation whose manifest, package and installation folder are in place, so that only its record decides.
void LerOperacao(const TLeitura &ALeitura)
{
    const TAtualizacaoRegistroOperacaoConfiguracao configuracao = ConfiguracaoOperacao(ALeitura.Raiz);
    const QString canal = PastaCanalOperacoes(configuracao, CCanal);
    const QString pacotes = PastaPacotesOperacoes(configuracao, CCanal);
    const QString pasta = canal + QStringLiteral("/operacoes/") + CId;
    QDir().mkpath(ALeitura.Raiz + QStringLiteral("/instalacao"));
    GravarEntradaFuzz(pacotes + QStringLiteral("/pacote.exe"), QByteArray(1024, 'p'));
    GravarEntradaFuzz(
        pasta + QStringLiteral("/manifesto.json"),
        "{\"formato\":1,\"produto\":\"quelvora-erp-desktop\",\"canal\":\"estavel\",\"sistema\":\"windows\","
        "\"arquitetura\":\"win32\",\"versao\":\"0.3.0\",\"build\":4,\"sequencia\":10,"
        "\"publicado_em\":\"2026-01-10T12:00:00Z\",\"vence_em\":\"2026-02-10T12:00:00Z\",\"pacote\":{\"url\":"
        "\"https://downloads.quelvora.com.br/erp/setup-0.3.0.4.exe\",\"tamanho_bytes\":1024,\"sha256\":\"" +
            CSha256.toLatin1() +
            "\"},\"contratos_api\":[\"v1\"],\"atualizador_minimo\":{\"versao\":\"0.2.0\",\"build\":1},"
            "\"obrigatoria\":false,\"motivo\":\"\",\"notas\":\"Correções.\",\"situacao\":\"ativo\"}");
    const QString arquivo = pasta + QStringLiteral("/operacao.ini");
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    bool vigente = false;
    TAtualizacaoOperacao operacao;
    try {
        operacao = ALeitura.Alternativa ? CarregarOperacao(configuracao, CId)
                                        : CarregarOperacaoParaRetorno(configuracao, CId, vigente);
    } catch (const Exception &) {
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    ExigirIntacto(arquivo, ALeitura.Carga);
    EXIGIR_PROPRIEDADE(operacao.Id == CId && operacao.Canal == CCanal && operacao.Diretorio == pasta);
    EXIGIR_PROPRIEDADE(QDir::cleanPath(operacao.ArquivoPacote) == operacao.ArquivoPacote &&
                       QFileInfo(operacao.ArquivoPacote).absolutePath() == pacotes &&
                       QFileInfo(operacao.ArquivoPacote).isFile());
    EXIGIR_PROPRIEDADE(QDir::isAbsolutePath(operacao.DiretorioInstalacao) &&
                       QFileInfo(operacao.DiretorioInstalacao).isDir() && operacao.AplicativoPid > 0 &&
                       operacao.BuildAtual > 0);
    EXIGIR_PROPRIEDADE(operacao.Manifesto.Produto == CProduto && operacao.Manifesto.Canal == CCanal);
}

void LerResultado(const TLeitura &ALeitura)
{
    TAtualizacaoOperacao operacao;
    operacao.Id = CId;
    operacao.Diretorio = ALeitura.Raiz + QStringLiteral("/operacao");
    const QString arquivo = CaminhoResultadoOperacao(operacao);
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    QString estado;
    QString mensagem;
    try {
        EXIGIR_PROPRIEDADE(LerResultadoOperacao(operacao, estado, mensagem));
    } catch (const Exception &) {
        EXIGIR_PROPRIEDADE(estado.isEmpty() && mensagem.isEmpty());
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    GravarResultadoOperacao(operacao, estado, mensagem);
    QString estadoRelido;
    QString mensagemRelida;
    EXIGIR_PROPRIEDADE(LerResultadoOperacao(operacao, estadoRelido, mensagemRelida) &&
                       estadoRelido == estado && mensagemRelida == mensagem);
}

// The release 0.2.0 build 3 for this installation, as the recovery store keeps it.
QByteArray InstaladorRecuperavel()
{
    TDadosBlocoVersao dados;
    dados.Textos.append({QStringLiteral("ProductName"), QStringLiteral("Quelvora ERP")});
    dados.Textos.append({QStringLiteral("ProductVersion"), QStringLiteral("0.2.0.3")});
    dados.Textos.append({QStringLiteral("FileVersion"), QStringLiteral("0.2.0.3")});
    TOpcoesPE opcoes;
    opcoes.BlocoVersao = MontarBlocoVersao(dados);
    return EscreverPE(opcoes);
}

// The store holds an installer the record may describe; the record is the input, as the current pair or as
// the backup pair.
void LerRecuperacao(const TLeitura &ALeitura)
{
    const TAtualizacaoInstalacaoConfiguracao configuracao = ConfiguracaoInstalacao(ALeitura.Raiz);
    const QString pasta = PastaRecuperacao(configuracao.Recuperacao);
    const QString sufixo = ALeitura.Alternativa ? QStringLiteral(".bak") : QString();
    static const QByteArray instalador = InstaladorRecuperavel();
    GravarEntradaFuzz(pasta + QStringLiteral("/atual") + sufixo, instalador);
    const QString arquivo = pasta + QStringLiteral("/recuperacao.ini") + sufixo;
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    if (!QFile::setPermissions(pasta,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        std::abort();
    TAtualizacaoInstaladorRecuperacaoPacote pacote;
    try {
        pacote = CarregarInstaladorRecuperavel(configuracao.Recuperacao);
    } catch (const Exception &) {
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    EXIGIR_PROPRIEDADE(pacote.Caminho == pasta + QStringLiteral("/atual") + sufixo);
    EXIGIR_PROPRIEDADE(
        pacote.TamanhoBytes == instalador.size() &&
        pacote.Sha256 ==
            QString::fromLatin1(QCryptographicHash::hash(instalador, QCryptographicHash::Sha256).toHex()));
}

// The failed-package list: the client and the updater judge the same file alike, a package is blocked only
// when the list names it, and a package put on the list reads back as blocked.
void LerFalha(const TLeitura &ALeitura)
{
    const TAtualizacaoInstalacaoConfiguracao configuracao = ConfiguracaoInstalacao(ALeitura.Raiz);
    const QString canal = PastaCanalOperacoes(ConfiguracaoOperacao(ALeitura.Raiz), CCanal);
    EXIGIR_PROPRIEDADE(PastaExecucao(configuracao) == canal);
    const QString arquivo = CaminhoFalhaPacote(canal);
    GravarEntradaFuzz(arquivo, ALeitura.Carga);
    bool bloqueado = false;
    try {
        bloqueado = PacoteBloqueado(canal, CSha256);
    } catch (const Exception &) {
        ExigirIntacto(arquivo, ALeitura.Carga);
        throw;
    }
    ExigirIntacto(arquivo, ALeitura.Carga);
    const QString gravado = Trim(
        TArquivoIni::DeBytes(ALeitura.Carga).LerTexto(QStringLiteral("PACOTE"), QStringLiteral("SHA256")));
    EXIGIR_PROPRIEDADE(bloqueado == (!gravado.isEmpty() && MesmoTextoASCII(gravado, CSha256)));
    EXIGIR_PROPRIEDADE(PacoteBloqueado(canal, CSha256.toUpper()) == bloqueado);
    bool recusado = false;
    try {
        VerificarPacoteBloqueado(configuracao, CSha256);
    } catch (const EAtualizacaoInstalacaoErro &) {
        recusado = true;
    }
    EXIGIR_PROPRIEDADE(recusado == bloqueado);
    const QString outro = QString(64, QLatin1Char('b'));
    BloquearPacote(configuracao, outro, 1603);
    EXIGIR_PROPRIEDADE(PacoteBloqueado(canal, outro) && !PacoteBloqueado(canal, CSha256));
}

using TLeitor = void (*)(const TLeitura &);
// The first byte of an input picks its reader by position here (seeds name them in this order), and, past
// the readers, the reader's second name for its file.
const TLeitor CLeitores[] = {LerEstado, LerPolitica, LerOperacao, LerResultado, LerRecuperacao, LerFalha};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    const QString raiz = PastaVaziaDoFuzz(QStringLiteral("atualizador"));
    const std::size_t quantos = std::size(CLeitores);
    try {
        CLeitores[entrada.Escolha % quantos]({raiz, entrada.Carga, (entrada.Escolha / quantos) % 2 == 1});
    } catch (const Exception &) {
    }
    return 0;
}
