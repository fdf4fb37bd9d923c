/*
 * Connects the person editor to one role's remote client: the kit's list, open, save and delete
 * steps all reach the server through API(), while CarregarPessoa fills the editors and
 * MontarGravacao reads them back. FVerificacao checks the document against this page, when the
 * field is left and again before a save, and FValidandoDocumento keeps one check from starting
 * inside another. DefinirAPI must run before the first step that needs the server, because API()
 * raises until then. The steps that enter or leave editing also pass the read-only state on to the
 * role's own editors.
 */
#include "people/pages/form_base_pessoa_papel.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/domain/instante_utc.h"
#include "framework/http/http.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "people/person/pessoa_papel_acesso_remoto.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

// Called from the constructor's initialiser list, so an empty name stops the construction before
// the body runs. "  Cliente " gives "Cliente"; a text of blanks raises with the parameter's name
// as its message.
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
    // ACampo is also the context object of the call: if the field is destroyed before the event is
    // delivered, Qt drops the call and the captured pointer is not used.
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
    // The members are passed because AContexto was moved into FContexto and is empty by now.
    CriarServicos(FHTTP, FContexto);
    // A page's title is its tab's, the registry's plural, as every register page of the program has it.
    setWindowTitle(FNomePapelPlural);
    TTextosCadastro textos;
    textos.TituloSingular = nome;
    textos.NovoRegistro = QStringLiteral("Novo cadastro de ") + FNomePapelMinusculo;
    textos.SelecioneParaAbrir =
        QStringLiteral("Selecione um ") + FNomePapelMinusculo + QStringLiteral(" para abrir.");
    textos.SelecioneRegistro =
        QStringLiteral("Selecione um ") + FNomePapelMinusculo + QStringLiteral(" para excluir.");
    textos.Excluido = nome + QStringLiteral(" excluído com sucesso.");
    // The two %d stand for the number of rows and then the page number; a new wording must keep
    // that order.
    textos.CarregadosNaPagina =
        QStringLiteral("%d ") + FNomePapelMinusculo + QStringLiteral("(s) carregado(s) na página %d.");
    textos.NenhumEncontrado =
        QStringLiteral("Nenhum ") + FNomePapelMinusculo + QStringLiteral(" encontrado.");
    textos.ConfirmarExclusao =
        QStringLiteral("Deseja realmente excluir o ") + FNomePapelMinusculo + QStringLiteral(" \"%s\"?");
    DefinirTextos(textos);
}

TfrmBasePessoaPapel::~TfrmBasePessoaPapel() = default;

void TfrmBasePessoaPapel::DefinirAPI(std::unique_ptr<TPessoaPapelAcessoRemoto> AAPI)
{
    // Both refusals leave FAPI as it was, so a reference already handed out by API() stays valid.
    if (!AAPI)
        throw EArgumentNilException(QStringLiteral("AAPI"));
    if (FAPI)
        throw EInvalidOpException(QStringLiteral("A API do papel da Pessoa já foi configurada."));
    FAPI = std::move(AAPI);
}

TPessoaPapelAcessoRemoto &TfrmBasePessoaPapel::API() const
{
    // The constness of the page does not reach the object behind the unique_ptr, which is why a
    // const method can return a client that may be changed.
    if (!FAPI)
        throw EInvalidOpException(QStringLiteral("A API do papel da Pessoa não foi configurada."));
    return *FAPI;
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
    // Without the second argument the list would open under the legal name.
    ExibirSugestoesPessoa(ASugestoes, txtDocumento);
}

void TfrmBasePessoaPapel::ComProcessamento(const std::function<void()> &AAcao)
{
    // The object needs a name: an unnamed temporary would end before AAcao ran. Being local, it
    // also ends when AAcao throws.
    const TProcessamento processamento(*this);
    AAcao();
}

QWidget *TfrmBasePessoaPapel::JanelaMensagens() const
{
    return const_cast<TfrmBasePessoaPapel *>(this);
}

void TfrmBasePessoaPapel::ExibirPessoaExistente(const TPessoa &APessoa, const QString &AMensagem)
{
    // Replaces what was being typed by the stored person. The message comes last, when the page
    // already shows that person read-only.
    MostrarRegistroAtual(APessoa);
    MudarEstado(ecVisualizando);
    DefinirSomenteLeitura(true);
    AplicarSomenteLeituraPapel(true);
    AtualizarIdentificacao();
    // The read-only view takes the focus from the editor that had it (the name, the list, the document): the
    // page keeps it, or the message box would hand it back to another part of the window on closing and
    // the page's keys (Esc, F4) would stop answering.
    QWidget *foco = QApplication::focusWidget();
    // A focus widget inside the page does not count when it is hidden or disabled, since it would
    // receive no keys.
    if (!foco || !isAncestorOf(foco) || !foco->isVisible() || !foco->isEnabled())
        setFocus(Qt::OtherFocusReason);
    MostrarInformacao(this, AMensagem);
}

void TfrmBasePessoaPapel::CarregarPessoa(const TPessoa &APessoa)
{
    DefinirEstrangeiroEscolhido(false);
    DefinirTipoPessoa(APessoa.TipoPessoa);
    // One editor serves two stored fields: type 3 shows the foreign document, any other type the
    // CPF or CNPJ.
    txtDocumento->setText(APessoa.TipoPessoa == 3 ? APessoa.DocumentoEstrangeiro : APessoa.CPFouCNPJ);
    // Must follow the document's text, because whether the type list is open depends on that field
    // being empty.
    AtualizarEdicaoTipoPessoa();
    txtNomeLegal->setText(APessoa.NomeLegal);
    txtNomeExibicao->setText(APessoa.NomeExibicao);
    txtTelefone->setText(APessoa.TelefonePrincipal);
    txtEmail->setText(APessoa.EmailPrincipal);
    chkAtivo->setChecked(APessoa.Ativo);
    memObservacao->DefinirTexto(APessoa.Observacao);
    FVerificacao.MarcarPessoaExibida(APessoa);
    lblDataCadastro->setText(APessoa.CriadoEmUtc.isValid() ? QStringLiteral("Cadastrado em: ") +
                                                                 FormatarDataHoraLocal(APessoa.CriadoEmUtc)
                                                           : QString());
    DefinirEnderecos(APessoa.Enderecos);
    DefinirContatos(APessoa.Contatos);
    // Loading the legal name is no typing: no suggestion comes from it.
    OcultarSugestoesPessoa();
    // Last, so the role's hook finds the person's own editors already filled.
    CarregarDadosPapel(APessoa);
}

TPessoaGravacao TfrmBasePessoaPapel::MontarGravacao() const
{
    // Just one of the two document fields is filled; the other keeps its default. The foreign
    // document is normalised here, while the other texts go as they stand in the editors.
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
    gravacao.Observacao = memObservacao->Texto();
    gravacao.Ativo = chkAtivo->isChecked();
    gravacao.Versao = VersaoLida();
    gravacao.Enderecos = ObterEnderecos();
    gravacao.Contatos = ObterContatos();
    return gravacao;
}

// The document

void TfrmBasePessoaPapel::VerificarDocumento()
{
    // Focus changes during a running check, or during the one before a save, can lead back here;
    // the flag makes such a nested call return at once.
    if (FValidandoDocumento || !EmEdicao())
        return;
    FValidandoDocumento = true;
    const auto fim = qScopeGuard([this] { FValidandoDocumento = false; });
    try {
        TResultadoVerificacaoDocumento resultado = rvdContinuar;
        {
            // The busy state ends with this block, before the focus is posted. When the check
            // throws, unwinding ends it before the handler shows its message.
            const TProcessamento processamento(*this);
            resultado = FVerificacao.Verificar(*this, API());
        }
        // Any other result leaves the focus where the user took it.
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
        // Scoped to the try, so the busy state is over before the list is shown or hidden.
        const TProcessamento processamento(*this);
        sugestoes = API().SugerirPessoas(ATexto);
    } catch (const EHTTPErro &) {
        // A suggestion that cannot come is no error of the typing.
        OcultarSugestoesPessoa();
        return;
    }
    ExibirSugestoesPessoa(sugestoes, txtNomeLegal);
}

// The kit's steps

QList<TPessoaItemListagem> TfrmBasePessoaPapel::ListarRegistros(bool &ATemProximaPagina)
{
    const TPessoaPagina pagina = API().Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa(), false);
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Pessoas;
}

TPessoa TfrmBasePessoaPapel::ObterRegistro(qint64 AId)
{
    return API().Obter(AId);
}

TPessoa TfrmBasePessoaPapel::GravarRegistro(bool AInclusao)
{
    {
        // Keeps a focus change during this check from starting VerificarDocumento as well.
        // ExigirParaGravar's refusal can stop the save only by throwing, and then neither the
        // role's hook nor the request runs.
        FValidandoDocumento = true;
        const auto fim = qScopeGuard([this] { FValidandoDocumento = false; });
        FVerificacao.ExigirParaGravar(*this, API());
    }
    PrepararGravacaoPapel();
    // Read only now, so that it includes whatever the check and the role's hook changed in the
    // editors.
    const TPessoaGravacao gravacao = MontarGravacao();
    return AInclusao ? API().Criar(gravacao) : API().Atualizar(FIdAtual, gravacao);
}

void TfrmBasePessoaPapel::ExcluirRegistroRemoto(qint64 AId)
{
    API().Excluir(AId);
}

void TfrmBasePessoaPapel::AposCarregarRegistro(const TPessoa &APessoa)
{
    Q_UNUSED(APessoa);
    AplicarSomenteLeituraPapel(true);
}

void TfrmBasePessoaPapel::SalvarRegistro()
{
    if (FEstadoCrud == ecVisualizando)
        return;
    try {
        // Any other exception skips the lines below, so the role's editors stay open for the user
        // to correct and save again.
        TfrmBasePessoa::SalvarRegistro();
    } catch (const ERegistroGravadoTelaDesatualizada &) {
        // Stored all the same: the page leaves editing, and so do the role's editors.
        AplicarSomenteLeituraPapel(true);
        throw;
    }
    AplicarSomenteLeituraPapel(true);
}

void TfrmBasePessoaPapel::PrepararNovo()
{
    // Drops the document verified for the previous person before the base prepares the new one.
    FVerificacao.LimparDocumentoVerificado();
    TfrmBasePessoa::PrepararNovo();
    LimparDadosPapel();
    AplicarSomenteLeituraPapel(false);
    // Again last: the role's lists may have been read from the server just now.
    FocarCampoInicial();
}

void TfrmBasePessoaPapel::PrepararEdicao()
{
    // The legal name takes the focus, not the document: leaving the document would check it again.
    TfrmBaseCadastro::PrepararEdicao();
    // The step above goes straight to TfrmBaseCadastro, past the classes in between, so opening
    // the editors and placing the focus have to be done here.
    DefinirSomenteLeitura(false);
    FocarNomeLegal();
    AplicarSomenteLeituraPapel(false);
}

void TfrmBasePessoaPapel::CancelarEdicao()
{
    TfrmBasePessoa::CancelarEdicao();
    AplicarSomenteLeituraPapel(true);
}
