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
    lista->setFlow(QListView::LeftToRight);
    lista->setWrapping(true);
    lista->setResizeMode(QListView::Adjust);
    lista->setGridSize(QSize(ALargura / 2 - 8, 25));
    lista->setEnabled(false);
    return lista;
}

void PreencherListaMarcacao(TCampoListaMarcacao *ALista, const QStringList &ATextos)
{
    ALista->clear();
    for (const QString &texto : ATextos) {
        auto *item = new QListWidgetItem(texto, ALista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The ids of the checked items, in list order.
template<class T>
QList<int> IdsMarcados(const TCampoListaMarcacao *ALista, const QList<T> &AItens)
{
    QList<int> ids;
    for (int i = 0; i < ALista->count() && i < AItens.size(); ++i)
        if (ALista->item(i)->checkState() == Qt::Checked)
            ids.append(AItens.at(i).Id);
    return ids;
}

// Checks the items whose ids are in AIds; ids not listed (no longer active) are dropped.
template<class T>
void MarcarIds(TCampoListaMarcacao *ALista, const QList<T> &AItens, const QList<int> &AIds)
{
    for (int i = 0; i < ALista->count() && i < AItens.size(); ++i)
        ALista->item(i)->setCheckState(AIds.contains(AItens.at(i).Id) ? Qt::Checked : Qt::Unchecked);
}

QLabel *ResumoNoCabecalho(const TSecaoCadastro &ASecao, const char *ANome)
{
    auto *resumo = Nomeado(new QLabel(ASecao.Cabecalho), ANome);
    resumo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    FAPICliente = api.get();
    DefinirAPI(std::move(api));
}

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
    connect(cmbTabelaPreco, &QComboBox::currentIndexChanged, this, &TClienteForm::AtualizarResumo);
    connect(clbCondicoesPagamento, &TCampoListaMarcacao::CliqueMarcacao, this,
            &TClienteForm::AtualizarResumo);
    AtualizarResumo();
}

void TClienteForm::CarregarListas()
{
    if (FListasCarregadas)
        return;
    const QList<TTabelaPreco> tabelas = FAPITabelaPreco->Listar(QString(), true);
    const QList<TCondicaoPagamento> condicoes = FAPICondicao->Listar(QString(), true);
    FTabelasDisponiveis = tabelas;
    FCondicoesDisponiveis = condicoes;
    QList<TComboSelecaoPorIdItem> itens{{0, QStringLiteral("(tabela padrão da empresa)")}};
    for (const TTabelaPreco &tabela : tabelas)
        itens.append({tabela.Id, tabela.Descricao});
    PreencherComboPorId(cmbTabelaPreco, itens);
    QStringList textos;
    for (const TCondicaoPagamento &condicao : condicoes)
        textos.append(condicao.Descricao);
    PreencherListaMarcacao(clbCondicoesPagamento, textos);
    FListasCarregadas = true;
}

QString TClienteForm::TextoResumoComercial() const
{
    const int id = LerIdSelecionadoCombo(cmbTabelaPreco);
    QString texto =
        id <= 0 ? QStringLiteral("Tabela padrão da empresa") : LerTextoSelecionadoCombo(cmbTabelaPreco);
    int marcadas = 0;
    for (int i = 0; i < clbCondicoesPagamento->count(); ++i)
        if (clbCondicoesPagamento->item(i)->checkState() == Qt::Checked)
            ++marcadas;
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
    CarregarListas();
    const int idTabela = FAPICliente->IdTabelaPrecoAtual();
    // SelecionarComboPorId takes 0 or less as the first entry, the company's default table; an id no
    // longer listed selects nothing.
    SelecionarComboPorId(cmbTabelaPreco, idTabela);
    QList<int> ids;
    for (const TClienteCondicaoLiberada &condicao : FAPICliente->CondicoesAtuais())
        ids.append(condicao.Id);
    MarcarIds(clbCondicoesPagamento, FCondicoesDisponiveis, ids);
    AtualizarResumo();
}

void TClienteForm::LimparDadosPapel()
{
    CarregarListas();
    SelecionarComboPorId(cmbTabelaPreco, 0);
    MarcarIds(clbCondicoesPagamento, FCondicoesDisponiveis, {});
    AtualizarResumo();
}

void TClienteForm::PrepararGravacaoPapel()
{
    CarregarListas();
    FAPICliente->DefinirComercial(LerIdSelecionadoCombo(cmbTabelaPreco),
                                  IdsMarcados(clbCondicoesPagamento, FCondicoesDisponiveis));
}

void TClienteForm::AplicarSomenteLeituraPapel(bool ASomenteLeitura)
{
    cmbTabelaPreco->setEnabled(!ASomenteLeitura);
    clbCondicoesPagamento->setEnabled(!ASomenteLeitura);
}

// Suppliers

TFornecedorForm::TFornecedorForm(QWidget *AOwner, THTTP *AHTTP,
                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBasePessoaPapel(AOwner, AHTTP, AContexto, QStringLiteral("Fornecedor"),
                          QStringLiteral("Fornecedores"))
{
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
    FAPIColaborador = api.get();
    DefinirAPI(std::move(api));
}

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
    connect(clbFuncoesOperacionais, &TCampoListaMarcacao::CliqueMarcacao, this,
            &TfrmColaborador::AtualizarResumo);
    AtualizarResumo();
}

void TfrmColaborador::CarregarFuncoes()
{
    if (FFuncoesDisponiveisCarregadas)
        return;
    FFuncoesDisponiveis = FAPIFuncaoOperacional->Listar(QString(), true);
    QStringList textos;
    for (const TCadastroSimplesItem &funcao : std::as_const(FFuncoesDisponiveis))
        textos.append(funcao.Descricao);
    PreencherListaMarcacao(clbFuncoesOperacionais, textos);
    FFuncoesDisponiveisCarregadas = true;
}

void TfrmColaborador::AtualizarResumo()
{
    int marcadas = 0;
    for (int i = 0; i < clbFuncoesOperacionais->count(); ++i)
        if (clbFuncoesOperacionais->item(i)->checkState() == Qt::Checked)
            ++marcadas;
    lblFuncaoOperacionalResumo->setText(marcadas == 0 ? QStringLiteral("Nenhuma função selecionada")
                                        : marcadas == 1
                                            ? QStringLiteral("1 função selecionada")
                                            : Formatar(QStringLiteral("%d funções selecionadas"), marcadas));
}

void TfrmColaborador::CarregarDadosPapel(const TPessoa &APessoa)
{
    Q_UNUSED(APessoa);
    CarregarFuncoes();
    QList<int> ids;
    for (const TColaboradorFuncaoOperacional &funcao : FAPIColaborador->FuncoesAtuais())
        ids.append(funcao.Id);
    MarcarIds(clbFuncoesOperacionais, FFuncoesDisponiveis, ids);
    AtualizarResumo();
}

void TfrmColaborador::LimparDadosPapel()
{
    CarregarFuncoes();
    MarcarIds(clbFuncoesOperacionais, FFuncoesDisponiveis, {});
    AtualizarResumo();
}

void TfrmColaborador::PrepararGravacaoPapel()
{
    CarregarFuncoes();
    FAPIColaborador->DefinirFuncoes(IdsMarcados(clbFuncoesOperacionais, FFuncoesDisponiveis));
}

void TfrmColaborador::AplicarSomenteLeituraPapel(bool ASomenteLeitura)
{
    clbFuncoesOperacionais->setEnabled(!ASomenteLeitura);
}
