/*
 * Builds the client, supplier and employee pages on top of a common person page. Each constructor
 * hands the base the access object for its role; the client and employee pages also keep a plain
 * pointer to it, to read the role data of the current record and to hand back the edited data
 * before a save. Their option lists are fetched on first need, kept for the life of the page and
 * merged with what the record holds. Each change in the controls refreshes a summary in the
 * section header. The supplier page has no section of its own.
 */
#include "people/pages/pessoa_papel_forms.h"

#include "catalog/funcao_operacional_acesso_remoto.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "framework/base/formatar.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "people/person/cliente_acesso_remoto.h"
#include "people/person/colaborador_acesso_remoto.h"
#include "people/person/fornecedor_acesso_remoto.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// A check list of the role's options: one box per item, 25 pixels high, in two columns.
TCampoListaMarcacao *CriarListaMarcacao(QWidget *APai, const char *ANome, int AX, int AY, int ALargura,
                                        int AAltura)
{
    auto *lista = Nomeado(new TCampoListaMarcacao(APai), ANome);
    lista->setGeometry(AX, AY, ALargura, AAltura);
    lista->DefinirColunas(2, 25);
    // Starts locked, like a page that is only viewing; AplicarSomenteLeituraPapel unlocks it.
    lista->setEnabled(false);
    return lista;
}

QLabel *ResumoNoCabecalho(const TSecaoEdicao &ASecao, const char *ANome)
{
    auto *resumo = Nomeado(new QLabel(ASecao.Cabecalho), ANome);
    resumo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The cast is unchecked, so it relies on the section header being laid out by a QHBoxLayout.
    // The label goes after the widgets already there.
    static_cast<QHBoxLayout *>(ASecao.Cabecalho->layout())->addWidget(resumo);
    return resumo;
}

} // namespace

// Clients

TClienteForm::TClienteForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBasePessoaPapel(AOwner, AHTTP, AContexto, QStringLiteral("Cliente"), QStringLiteral("Clientes"))
    , FAPITabelaPreco(std::make_unique<TTabelaPrecoAcessoRemoto>(AHTTP, AContexto))
    , FAPICondicao(std::make_unique<TCondicaoPagamentoAcessoRemoto>(AHTTP, AContexto))
{
    auto api = std::make_unique<TClienteAcessoRemoto>(AHTTP, AContexto);
    // The pointer is taken before the move, which leaves api empty. It doesn't own the object and
    // is valid only while the base keeps it.
    FAPICliente = api.get();
    DefinirAPI(std::move(api));
}

// Defined here because the header only forward-declares TTabelaPrecoAcessoRemoto, and unique_ptr
// needs the complete type to delete it.
TClienteForm::~TClienteForm() = default;

TDescritorPagina TClienteForm::Descritor()
{
    return {QStringLiteral("clientes"), QStringLiteral("Clientes"), QStringLiteral("CLIENTE")};
}

void TClienteForm::CriarSecoesPapel()
{
    pnlComercial = CriarSecaoEdicao(QStringLiteral("Comercial"), QStringLiteral("Condições comerciais"), 232);
    lblComercialResumo = ResumoNoCabecalho(pnlComercial, "lblComercialResumo");
    QWidget *conteudo = pnlComercial.Conteudo;
    lblTabelaPreco = Nomeado(new QLabel(QStringLiteral("Tabela de preço"), conteudo), "lblTabelaPreco");
    lblTabelaPreco->setGeometry(24, 8, 320, 20);
    cmbTabelaPreco = Nomeado(new TCampoLista(conteudo), "cmbTabelaPreco");
    cmbTabelaPreco->setGeometry(24, 32, 320, 36);
    cmbTabelaPreco->setEnabled(false);
    QLabel *ajuda = CriarTextoAjuda(conteudo, "lblCondicoesAjuda",
                                    QStringLiteral("Marque as condições que este cliente pode usar. Nenhuma "
                                                   "marcada significa que ele usa todas."));
    ajuda->setGeometry(24, 80, 800, 20);
    clbCondicoesPagamento = CriarListaMarcacao(conteudo, "clbCondicoesPagamento", 24, 104, 800, 116);
    // Connected only now that both controls exist, because AtualizarResumo reads the two of them
    // whichever one changed.
    connect(cmbTabelaPreco, &QComboBox::currentIndexChanged, this, &TClienteForm::AtualizarResumo);
    connect(clbCondicoesPagamento, &TCampoListaMarcacao::CliqueMarcacao, this,
            &TClienteForm::AtualizarResumo);
    // Gives the label its first text, before any signal or record has done so.
    AtualizarResumo();
}

void TClienteForm::CarregarListas()
{
    // A flag is tested rather than the lists, so that an empty answer from the server also counts
    // as loaded and isn't requested again.
    if (FListasCarregadas)
        return;
    FTabelasDisponiveis = FAPITabelaPreco->Listar(QString(), true);
    FCondicoesDisponiveis = FAPICondicao->Listar(QString(), true);
    // Set only after both requests: if either throws, the flag stays false and the next call
    // fetches both lists again.
    FListasCarregadas = true;
}

void TClienteForm::PreencherComercial(int AIdTabela, const QString &ADescricaoTabela,
                                      const QList<TClienteCondicaoLiberada> &ACondicoes)
{
    // The options must be present before the controls are filled, since the record's choices are
    // merged into them.
    CarregarListas();
    // A table that became inactive stays the client's until someone chooses another.
    PreencherComboComGuardado(
        cmbTabelaPreco, ItensPorId(FTabelasDisponiveis, {{0, QStringLiteral("(tabela padrão da empresa)")}}),
        AIdTabela, ADescricaoTabela, QStringLiteral("Tabela de preço %d"));
    PreencherListaMarcacaoPorId(clbCondicoesPagamento, ItensPorId(FCondicoesDisponiveis),
                                ItensPorId(ACondicoes), QStringLiteral("Condição de pagamento %d"));
    // Refreshed once both controls hold the new record; a signal sent while the combo is being
    // filled would still count the previous record's conditions.
    AtualizarResumo();
}

QString TClienteForm::TextoResumoComercial() const
{
    // For the default table the summary uses its own wording, not the combo's entry, which is
    // written in parentheses.
    const int id = LerIdSelecionadoCombo(cmbTabelaPreco);
    QString texto =
        id <= 0 ? QStringLiteral("Tabela padrão da empresa") : LerTextoSelecionadoCombo(cmbTabelaPreco);
    int marcadas = 0;
    for (int i = 0; i < clbCondicoesPagamento->count(); ++i)
        if (clbCondicoesPagamento->item(i)->checkState() == Qt::Checked)
            ++marcadas;
    // No mark means no restriction, so zero reads as all conditions and not as none. With the
    // default table and three marks the text is "Tabela padrão da empresa · 3 condições
    // liberadas".
    if (marcadas == 0)
        texto += QStringLiteral(" · todas as condições");
    else if (marcadas == 1)
        texto += QStringLiteral(" · 1 condição liberada");
    else
        texto += Formatar(QStringLiteral(" · %d condições liberadas"), marcadas);
    return texto;
}

void TClienteForm::AtualizarResumo()
{
    lblComercialResumo->setText(TextoResumoComercial());
}

void TClienteForm::CarregarDadosPapel(const TPessoa &APessoa)
{
    Q_UNUSED(APessoa);
    // The commercial data comes from the access object, not from APessoa, so that object must
    // already hold the same client when this runs.
    PreencherComercial(FAPICliente->IdTabelaPrecoAtual(), FAPICliente->DescricaoTabelaPrecoAtual(),
                       FAPICliente->CondicoesAtuais());
}

void TClienteForm::LimparDadosPapel()
{
    // A blank record takes the same path as a loaded one, with id 0 and no conditions; this also
    // fetches the options, so a new client can choose among them.
    PreencherComercial(0, QString(), {});
}

void TClienteForm::PrepararGravacaoPapel()
{
    CarregarListas();
    // Hands the choices to the access object, so it must run before the base saves. The default
    // table goes as id 0 and unrestricted conditions as an empty list.
    FAPICliente->DefinirComercial(LerIdSelecionadoCombo(cmbTabelaPreco),
                                  IdsMarcadosLista(clbCondicoesPagamento));
}

void TClienteForm::AplicarSomenteLeituraPapel(bool ASomenteLeitura)
{
    // Only the editors are switched; the summary label stays readable in both modes.
    cmbTabelaPreco->setEnabled(!ASomenteLeitura);
    clbCondicoesPagamento->setEnabled(!ASomenteLeitura);
}

// Suppliers

TFornecedorForm::TFornecedorForm(QWidget *AOwner, THTTP *AHTTP,
                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBasePessoaPapel(AOwner, AHTTP, AContexto, QStringLiteral("Fornecedor"),
                          QStringLiteral("Fornecedores"))
{
    // No pointer is kept, as this page exchanges no role data with the access object.
    DefinirAPI(std::make_unique<TFornecedorAcessoRemoto>(AHTTP, AContexto));
}

TDescritorPagina TFornecedorForm::Descritor()
{
    return {QStringLiteral("fornecedores"), QStringLiteral("Fornecedores"), QStringLiteral("FORNECEDOR")};
}

// Employees

TfrmColaborador::TfrmColaborador(QWidget *AOwner, THTTP *AHTTP,
                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBasePessoaPapel(AOwner, AHTTP, AContexto, QStringLiteral("Colaborador"),
                          QStringLiteral("Colaboradores"))
    , FAPIFuncaoOperacional(std::make_unique<TFuncaoOperacionalAcessoRemoto>(AHTTP, AContexto))
{
    auto api = std::make_unique<TColaboradorAcessoRemoto>(AHTTP, AContexto);
    // Same order as in the client page: take the pointer first, then give the object away.
    FAPIColaborador = api.get();
    DefinirAPI(std::move(api));
}

// Placed here for the same reason as the client's destructor: TFuncaoOperacionalAcessoRemoto is
// incomplete in the header.
TfrmColaborador::~TfrmColaborador() = default;

TDescritorPagina TfrmColaborador::Descritor()
{
    return {QStringLiteral("colaboradores"), QStringLiteral("Colaboradores"), QStringLiteral("COLABORADOR")};
}

void TfrmColaborador::CriarSecoesPapel()
{
    pnlFuncaoOperacional =
        CriarSecaoEdicao(QStringLiteral("FuncaoOperacional"), QStringLiteral("Funções operacionais"), 160);
    lblFuncaoOperacionalResumo = ResumoNoCabecalho(pnlFuncaoOperacional, "lblFuncaoOperacionalResumo");
    QWidget *conteudo = pnlFuncaoOperacional.Conteudo;
    QLabel *ajuda =
        CriarTextoAjuda(conteudo, "lblFuncoesAjuda",
                        QStringLiteral("Marque onde o colaborador deve aparecer, como Vendedor ou Caixa."));
    ajuda->setGeometry(24, 8, 800, 20);
    clbFuncoesOperacionais = CriarListaMarcacao(conteudo, "clbFuncoesOperacionais", 24, 32, 800, 116);
    // The check list must exist by now, since the summary counts its boxes.
    connect(clbFuncoesOperacionais, &TCampoListaMarcacao::CliqueMarcacao, this,
            &TfrmColaborador::AtualizarResumo);
    AtualizarResumo();
}

void TfrmColaborador::CarregarFuncoes()
{
    // Follows the client page's rule: an empty list counts as loaded, and a request that throws is
    // repeated on the next call.
    if (FFuncoesDisponiveisCarregadas)
        return;
    FFuncoesDisponiveis = FAPIFuncaoOperacional->Listar(QString(), true);
    FFuncoesDisponiveisCarregadas = true;
}

void TfrmColaborador::PreencherFuncoes(const QList<TColaboradorFuncaoOperacional> &AFuncoes)
{
    CarregarFuncoes();
    // Merges the offered functions with those the employee holds, so that one no longer offered
    // keeps its box and isn't lost on saving.
    PreencherListaMarcacaoPorId(clbFuncoesOperacionais, ItensPorId(FFuncoesDisponiveis), ItensPorId(AFuncoes),
                                QStringLiteral("Função operacional %d"));
    AtualizarResumo();
}

void TfrmColaborador::AtualizarResumo()
{
    int marcadas = 0;
    for (int i = 0; i < clbFuncoesOperacionais->count(); ++i)
        if (clbFuncoesOperacionais->item(i)->checkState() == Qt::Checked)
            ++marcadas;
    // Here zero really means none, unlike the client's conditions. Zero and one have their own
    // wording; three marks give "3 funções selecionadas".
    lblFuncaoOperacionalResumo->setText(marcadas == 0 ? QStringLiteral("Nenhuma função selecionada")
                                        : marcadas == 1
                                            ? QStringLiteral("1 função selecionada")
                                            : Formatar(QStringLiteral("%d funções selecionadas"), marcadas));
}

void TfrmColaborador::CarregarDadosPapel(const TPessoa &APessoa)
{
    Q_UNUSED(APessoa);
    // As for clients, the functions come from the access object, which must already hold this
    // employee.
    PreencherFuncoes(FAPIColaborador->FuncoesAtuais());
}

void TfrmColaborador::LimparDadosPapel()
{
    // Fills the list with every offered function unchecked, fetching the options if this is the
    // first use.
    PreencherFuncoes({});
}

void TfrmColaborador::PrepararGravacaoPapel()
{
    CarregarFuncoes();
    // Replaces the functions in the access object with the checked ones, before the base saves;
    // nothing checked gives an empty list.
    FAPIColaborador->DefinirFuncoes(IdsMarcadosLista(clbFuncoesOperacionais));
}

void TfrmColaborador::AplicarSomenteLeituraPapel(bool ASomenteLeitura)
{
    // Unlocks the list that was created disabled, and locks it again when editing ends.
    clbFuncoesOperacionais->setEnabled(!ASomenteLeitura);
}
