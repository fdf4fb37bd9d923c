#include "people/pages/form_base_pessoa_papel.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/http/http.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "people/person/pessoa_papel_acesso_remoto.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

QString NomeExigido(const QString &ANome, const char *AParametro)
{
    const QString nome = Trim(ANome);
    if (nome.isEmpty())
        throw EArgumentException(QLatin1String(AParametro));
    return nome;
}

// The check runs while the focus leaves the document; the focus it sends back is posted, so it lands after
// that change instead of inside it.
void FocarDepois(QWidget *ACampo)
{
    QMetaObject::invokeMethod(
        ACampo, [ACampo] { ACampo->setFocus(); }, Qt::QueuedConnection);
}

} // namespace

TfrmBasePessoaPapel::TfrmBasePessoaPapel(QWidget *AOwner, THTTP *AHTTP,
                                         std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                         const QString &ANomePapel, const QString &ANomePapelPlural)
    : TfrmBasePessoa(AOwner)
    , FHTTP(AHTTP)
    , FContexto(std::move(AContexto))
    , FVerificacao(NomeExigido(ANomePapel, "ANomePapel"))
    , FNomePapelPlural(NomeExigido(ANomePapelPlural, "ANomePapelPlural"))
{
    const QString nome = Trim(ANomePapel);
    FNomePapelMinusculo = nome.toLower();
    DefinirNomePapel(nome);
    CriarServicos(FHTTP, FContexto);
    // A page's title is its tab's, the registry's plural, as every register page of the program has it.
    setWindowTitle(FNomePapelPlural);
    TTextosCadastro textos;
    textos.TituloSingular = nome;
    textos.NovoRegistro = QStringLiteral("Novo cadastro de ") + FNomePapelMinusculo;
    textos.SelecioneRegistro =
        QStringLiteral("Selecione um ") + FNomePapelMinusculo + QStringLiteral(" para abrir.");
    textos.Excluido = nome + QStringLiteral(" excluído com sucesso.");
    textos.ConfirmarExclusao =
        QStringLiteral("Deseja realmente excluir o ") + FNomePapelMinusculo + QStringLiteral(" \"%s\"?");
    DefinirTextos(textos);
}

TfrmBasePessoaPapel::~TfrmBasePessoaPapel() = default;

void TfrmBasePessoaPapel::DefinirAPI(std::unique_ptr<TPessoaPapelAcessoRemoto> AAPI)
{
    if (!AAPI)
        throw EArgumentNilException(QStringLiteral("AAPI"));
    if (FAPI)
        throw EInvalidOpException(QStringLiteral("A API do papel da Pessoa já foi configurada."));
    FAPI = std::move(AAPI);
}

TPessoaPapelAcessoRemoto &TfrmBasePessoaPapel::API() const
{
    if (!FAPI)
        throw EInvalidOpException(QStringLiteral("A API do papel da Pessoa não foi configurada."));
    return *FAPI;
}

QString TfrmBasePessoaPapel::IdentificacaoDoRegistro() const
{
    return Formatar(QStringLiteral("%s nº %d"), TituloSingular(), FIdAtual);
}

// The page as the document check sees it

QString TfrmBasePessoaPapel::TextoDocumento() const
{
    return txtDocumento->text();
}

void TfrmBasePessoaPapel::LimparTextoDocumento()
{
    txtDocumento->clear();
}

void TfrmBasePessoaPapel::ExibirSugestoesDocumento(const QList<TPessoaSugestao> &ASugestoes)
{
    ExibirSugestoesPessoa(ASugestoes, txtDocumento);
}

void TfrmBasePessoaPapel::ComProcessamento(const std::function<void()> &AAcao)
{
    const TProcessamento processamento(*this);
    AAcao();
}

QWidget *TfrmBasePessoaPapel::JanelaMensagens() const
{
    return const_cast<TfrmBasePessoaPapel *>(this);
}

void TfrmBasePessoaPapel::ExibirPessoaExistente(const TPessoa &APessoa, const QString &AMensagem)
{
    CarregarPessoa(APessoa);
    FIdAtual = APessoa.Id;
    FVersaoPessoaAtual = APessoa.Versao;
    MudarEstado(ecVisualizando);
    DefinirSomenteLeitura(true);
    AplicarSomenteLeituraPapel(true);
    AtualizarIdentificacao();
    MostrarInformacao(this, AMensagem);
}

void TfrmBasePessoaPapel::CarregarPessoa(const TPessoa &APessoa)
{
    DefinirEstrangeiroEscolhido(false);
    DefinirTipoPessoa(APessoa.TipoPessoa);
    txtDocumento->setText(APessoa.TipoPessoa == 3 ? APessoa.DocumentoEstrangeiro : APessoa.CPFouCNPJ);
    AtualizarEdicaoTipoPessoa();
    txtNomeLegal->setText(APessoa.NomeLegal);
    txtNomeExibicao->setText(APessoa.NomeExibicao);
    txtTelefone->setText(APessoa.TelefonePrincipal);
    txtEmail->setText(APessoa.EmailPrincipal);
    chkAtivo->setChecked(APessoa.Ativo);
    memObservacao->setPlainText(APessoa.Observacao);
    FVerificacao.MarcarPessoaExibida(APessoa);
    FVersaoPessoaAtual = APessoa.Versao;
    lblDataCadastro->setText(APessoa.CriadoEmUtc.isValid() ? QStringLiteral("Cadastrado em: ") +
                                                                 APessoa.CriadoEmUtc.toLocalTime().toString(
                                                                     QStringLiteral("dd/MM/yyyy HH:mm"))
                                                           : QString());
    DefinirEnderecos(APessoa.Enderecos);
    DefinirContatos(APessoa.Contatos);
    // Loading the legal name is no typing: no suggestion comes from it.
    OcultarSugestoesPessoa();
    CarregarDadosPapel(APessoa);
}

TPessoaGravacao TfrmBasePessoaPapel::MontarGravacao() const
{
    TPessoaGravacao gravacao;
    gravacao.TipoPessoa = TipoPessoaSelecionado();
    if (gravacao.TipoPessoa == 3)
        gravacao.DocumentoEstrangeiro = NormalizarDocumentoEstrangeiro(txtDocumento->text());
    else
        gravacao.CPFouCNPJ = txtDocumento->text();
    gravacao.NomeLegal = txtNomeLegal->text();
    gravacao.NomeExibicao = txtNomeExibicao->text();
    gravacao.TelefonePrincipal = txtTelefone->text();
    gravacao.EmailPrincipal = txtEmail->text();
    gravacao.Observacao = memObservacao->toPlainText();
    gravacao.Ativo = chkAtivo->isChecked();
    gravacao.Versao = FVersaoPessoaAtual;
    gravacao.Enderecos = ObterEnderecos();
    gravacao.Contatos = ObterContatos();
    return gravacao;
}

// The document

void TfrmBasePessoaPapel::VerificarDocumento()
{
    if (FValidandoDocumento || !EmEdicao())
        return;
    FValidandoDocumento = true;
    const auto fim = qScopeGuard([this] { FValidandoDocumento = false; });
    try {
        TResultadoVerificacaoDocumento resultado = rvdContinuar;
        {
            const TProcessamento processamento(*this);
            resultado = FVerificacao.Verificar(*this, API());
        }
        if (resultado == rvdInvalido)
            FocarDepois(txtDocumento);
        else if (resultado == rvdEscolhaPendente)
            FocarDepois(grdSugestaoPessoa);
    } catch (const EHTTPErro &E) {
        MostrarErro(this, E.Message());
        FocarDepois(txtDocumento);
    } catch (const EInvalidOpException &E) {
        MostrarAviso(this, E.Message());
        FocarDepois(txtDocumento);
    }
}

void TfrmBasePessoaPapel::UsarPessoaSugerida(const TPessoaSugestao &ASugestao)
{
    FVerificacao.UsarPessoaSugerida(*this, API(), ASugestao);
}

void TfrmBasePessoaPapel::SugerirPessoasPorNome(const QString &ATexto)
{
    if (FEstadoCrud != ecIncluindo)
        return;
    QList<TPessoaSugestao> sugestoes;
    try {
        const TProcessamento processamento(*this);
        sugestoes = API().SugerirPessoas(ATexto);
    } catch (const EHTTPErro &) {
        // A suggestion that cannot come is no error of the typing.
        OcultarSugestoesPessoa();
        return;
    }
    ExibirSugestoesPessoa(sugestoes, txtNomeLegal);
}

// The CRUD steps

void TfrmBasePessoaPapel::SalvarRegistro()
{
    if (FEstadoCrud == ecVisualizando)
        return;
    {
        FValidandoDocumento = true;
        const auto fim = qScopeGuard([this] { FValidandoDocumento = false; });
        FVerificacao.ExigirParaGravar(*this, API());
    }
    PrepararGravacaoPapel();
    const TPessoaGravacao gravacao = MontarGravacao();
    TPessoa pessoa;
    if (FEstadoCrud == ecIncluindo)
        pessoa = API().Criar(gravacao);
    else if (FEstadoCrud == ecEditando)
        pessoa = API().Atualizar(FIdAtual, gravacao);
    else
        throw EInvalidOpException(QStringLiteral("O cadastro não está em edição."));
    CarregarPessoa(pessoa);
    FIdAtual = pessoa.Id;
    FVersaoPessoaAtual = pessoa.Versao;
    AplicarSomenteLeituraPapel(true);
    AtualizarIdentificacao();
}

void TfrmBasePessoaPapel::PesquisarPagina()
{
    const TPessoaPagina pagina =
        API().Listar(PaginaAtual(), TamanhoPagina(), Filtros().edtPesquisa->text(), false);
    MostrarPessoasConsulta(pagina.Pessoas);
    Filtros().lblStatusConsulta->setText(
        pagina.Pessoas.isEmpty()
            ? QStringLiteral("Nenhum ") + FNomePapelMinusculo + QStringLiteral(" encontrado.")
            : Formatar(QStringLiteral("%d ") + FNomePapelMinusculo +
                           QStringLiteral("(s) carregado(s) na página %d."),
                       static_cast<int>(pagina.Pessoas.size()), pagina.Pagina));
    DefinirTemProximaPagina(pagina.TemProximaPagina);
}

void TfrmBasePessoaPapel::CarregarRegistro()
{
    const int linha = grdResultados->currentRow();
    if (!LinhaValida(linha))
        throw EInvalidOpException(QStringLiteral("Selecione um ") + FNomePapelMinusculo +
                                  QStringLiteral(" para abrir."));
    TPessoa pessoa;
    {
        const TProcessamento processamento(*this);
        pessoa = API().Obter(IdDaLinha(linha));
    }
    CarregarPessoa(pessoa);
    FIdAtual = pessoa.Id;
    AtualizarIdentificacao();
    TfrmBasePessoa::CarregarRegistro();
    AplicarSomenteLeituraPapel(true);
}

void TfrmBasePessoaPapel::ExcluirRegistro()
{
    int id = 0;
    QString nome;
    if (FEstadoCrud == ecVisualizando && FIdAtual > 0) {
        id = FIdAtual;
        nome = txtNomeLegal->text();
    } else {
        const int linha = grdResultados->currentRow();
        if (!LinhaValida(linha))
            throw EInvalidOpException(QStringLiteral("Selecione um ") + FNomePapelMinusculo +
                                      QStringLiteral(" para excluir."));
        id = IdDaLinha(linha);
        nome = PessoasConsulta().at(linha).NomeLegal;
    }
    ExcluirComConfirmacao(id, nome, QString(), [this, id] {
        API().Excluir(id);
        FVersaoPessoaAtual = 0;
    });
}

void TfrmBasePessoaPapel::PrepararNovo()
{
    TfrmBasePessoa::PrepararNovo();
    FIdAtual = 0;
    FVersaoPessoaAtual = 0;
    FVerificacao.LimparDocumentoVerificado();
    LimparPessoa();
    DefinirSomenteLeitura(false);
    LimparDadosPapel();
    AplicarSomenteLeituraPapel(false);
    // Last: the role's lists may have been read from the server just now.
    FocarCampoInicial();
}

void TfrmBasePessoaPapel::PrepararEdicao()
{
    TfrmBasePessoa::PrepararEdicao();
    DefinirSomenteLeitura(false);
    FocarNomeLegal();
    AplicarSomenteLeituraPapel(false);
}

void TfrmBasePessoaPapel::CancelarEdicao()
{
    if (FEstadoCrud == ecEditando && FIdAtual > 0) {
        TPessoa pessoa;
        {
            const TProcessamento processamento(*this);
            pessoa = API().Obter(FIdAtual);
        }
        CarregarPessoa(pessoa);
    }
    TfrmBasePessoa::CancelarEdicao();
    AplicarSomenteLeituraPapel(true);
}
