/*
 * Shows sales lines in a grid and edits them through the line dialog, under a context read from
 * the server. The route chosen decides which remote access object is built; LerContexto asks it
 * for the context, hands channel and price table to the product source, and refills the combos.
 * EditarLinha passes that source and context to the dialog. FLinhas holds the lines and the grid
 * is only a picture of it, rebuilt by MostrarLinhas after each change, so a grid row number is
 * also the index in FLinhas.
 */
#include "tools/sales-bench/bancada_linhas_venda.h"

#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "sales/regras_venda.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_linha_produto_form.h"
#include "sales/venda_produto_fonte_pesquisa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Id only links a combo entry to its route inside this form; Rota is what the remote access object
// receives.
struct TRotaBancada
{
    int Id;
    QString Descricao;
    QString Rota;
};

const QList<TRotaBancada> &Rotas()
{
    static const QList<TRotaBancada> rotas = {{1, u"Venda"_s, u"/vendas"_s},
                                              {2, u"Orçamento"_s, u"/vendas-orcamentos"_s},
                                              {3, u"Pedido"_s, u"/vendas-pedidos"_s}};
    return rotas;
}

QList<TComboSelecaoPorIdItem> Itens(const QList<TVendaOpcaoCabecalho> &AOpcoes)
{
    QList<TComboSelecaoPorIdItem> itens;
    for (const TVendaOpcaoCabecalho &opcao : AOpcoes)
        itens.append({opcao.Id, opcao.Descricao});
    return itens;
}

// Copies just the fields that the subtotal and discount rules work on, so the totals come from
// those rules and not from sums made here.
TValoresLinhaVenda Valores(const TVendaLinhaProduto &ALinha)
{
    TValoresLinhaVenda valores;
    valores.DescricaoProduto = ALinha.DescricaoProduto;
    valores.DescricaoApresentacao = ALinha.DescricaoApresentacao;
    valores.QuantidadeApresentacao = ALinha.QuantidadeApresentacao;
    valores.PrecoTabela = ALinha.PrecoTabela;
    valores.PrecoVendido = ALinha.PrecoVendido;
    valores.TotalItem = ALinha.TotalItem;
    valores.DescontoMaximo = ALinha.DescontoMaximo;
    return valores;
}

// The flags leave out Qt::ItemIsEditable, so a cell can be selected but not typed into. The caller
// must give the item to the table, which then owns it.
QTableWidgetItem *Celula(const QString &ATexto, bool ANumero)
{
    auto *celula = new QTableWidgetItem(ATexto);
    celula->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (ANumero)
        celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return celula;
}

} // namespace

TBancadaLinhasVendaForm::TBancadaLinhasVendaForm(QWidget *AOwner)
    : QWidget(AOwner)
{
    setWindowTitle(u"Bancada de linhas de venda"_s);
    resize(1000, 600);
    auto *leiaute = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    const auto combo = [&](const char *ANome, const QString &ARotulo) {
        auto *rotulo = new QLabel(ARotulo, this);
        auto *campo = Nomeado(new TCampoLista(this), ANome);
        campo->setMinimumWidth(200);
        rotulo->setBuddy(campo);
        topo->addWidget(rotulo);
        topo->addWidget(campo);
        return campo;
    };
    cmbRota = combo("cmbRota", u"Documento"_s);
    cmbCanal = combo("cmbCanal", u"Canal de venda"_s);
    cmbTabela = combo("cmbTabela", u"Tabela de preço"_s);
    topo->addStretch();
    leiaute->addLayout(topo);
    lblRegras = Nomeado(new QLabel(this), "lblRegras");
    leiaute->addWidget(lblRegras);

    grdLinhas = Nomeado(new QTableWidget(0, 6, this), "grdLinhas");
    grdLinhas->setHorizontalHeaderLabels({u"Produto"_s, u"Apresentação"_s, u"Quantidade"_s,
                                          u"Preço de tabela"_s, u"Preço praticado"_s, u"Total"_s});
    grdLinhas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLinhas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLinhas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of walking from cell to cell, so the buttons stay
    // reachable by keyboard.
    grdLinhas->setTabKeyNavigation(false);
    grdLinhas->verticalHeader()->hide();
    grdLinhas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    leiaute->addWidget(grdLinhas, 1);

    auto *rodape = new QHBoxLayout;
    lblTotais = Nomeado(new QLabel(this), "lblTotais");
    rodape->addWidget(lblTotais, 1);
    const auto botao = [&](const char *ANome, const QString &ATexto) {
        auto *b = Nomeado(new TBotao(this), ANome);
        b->setText(ATexto);
        b->setFixedSize(160, 40);
        rodape->addWidget(b);
        return b;
    };
    btnAdicionar = botao("btnAdicionar", u"Adicionar (Ins)"_s);
    btnAlterar = botao("btnAlterar", u"Alterar (F2)"_s);
    btnExcluir = botao("btnExcluir", u"Excluir (Del)"_s);
    leiaute->addLayout(rodape);

    QList<TComboSelecaoPorIdItem> rotas;
    // The entry for the first route reads "Venda (/vendas)".
    for (const TRotaBancada &rota : Rotas())
        rotas.append({rota.Id, rota.Descricao + u" ("_s + rota.Rota + u')'});
    PreencherComboPorId(cmbRota, rotas);
    // Called directly because the signals are connected only further down: filling the combo above
    // starts no request, and the first context is read exactly once, here. A failure raises out of
    // the constructor.
    TrocarRota();

    connect(cmbRota, &QComboBox::currentIndexChanged, this, [this] {
        if (!FAtualizando)
            TrocarRota();
    });
    connect(cmbCanal, &QComboBox::currentIndexChanged, this, [this] {
        if (!FAtualizando)
            TrocarCanal();
    });
    connect(cmbTabela, &QComboBox::currentIndexChanged, this, [this] {
        if (!FAtualizando)
            TrocarTabela();
    });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { AdicionarLinha(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { AlterarLinha(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExcluirLinha(); });
    connect(grdLinhas, &QTableWidget::cellDoubleClicked, this, [this] { AlterarLinha(); });
}

// Defined here, where the remote access type is complete; the header only declares it, and
// std::unique_ptr needs the full type to delete it.
TBancadaLinhasVendaForm::~TBancadaLinhasVendaForm() = default;

void TBancadaLinhasVendaForm::TrocarRota()
{
    const qint64 id = LerIdSelecionadoCombo(cmbRota);
    for (const TRotaBancada &rota : Rotas())
        if (rota.Id == id) {
            // The product source was built on a raw pointer to the object in FAPI, so this form
            // lets go of it before the assignment below destroys that object. The member order in
            // the header gives the same sequence at destruction.
            FProdutoFonte.reset();
            FAPI = std::make_unique<TVendaDadosAuxiliaresAcessoRemoto>(
                SessaoGerenciador()->ClienteHTTP(), SessaoContextoAutenticado(), rota.Rota);
            FProdutoFonte = std::make_shared<TVendaProdutoFontePesquisa>(FAPI.get());
        }
    // The channel in use is asked for again under the new route, so changing the document type
    // does not by itself reset the channel.
    LerContexto(FContexto.IdCanalVenda);
}

void TBancadaLinhasVendaForm::TrocarCanal()
{
    LerContexto(int(LerIdSelecionadoCombo(cmbCanal)));
}

// Changes the table without a new request: the rest of the context stays as read, and only the
// product source is told. Lines already entered keep their prices.
void TBancadaLinhasVendaForm::TrocarTabela()
{
    FContexto.IdTabelaPreco = int(LerIdSelecionadoCombo(cmbTabela));
    FProdutoFonte->DefinirContexto(FContexto.IdCanalVenda, 0, FContexto.IdTabelaPreco);
}

void TBancadaLinhasVendaForm::LerContexto(int AIdCanal)
{
    // A failed request raises before the assignment, leaving the previous context whole. From here
    // on the channel and table come from the answer, not from AIdCanal.
    FContexto = FAPI->ObterContexto(AIdCanal, 0);
    FProdutoFonte->DefinirContexto(FContexto.IdCanalVenda, 0, FContexto.IdTabelaPreco);
    // Refilling and selecting change the combos' current index; without this flag their handlers
    // would call TrocarCanal and TrocarTabela, and the first would come back into this method.
    FAtualizando = true;
    PreencherComboPorId(cmbCanal, Itens(FContexto.Canais));
    SelecionarComboPorId(cmbCanal, FContexto.IdCanalVenda);
    cmbCanal->setEnabled(FContexto.PodeTrocarCanal);
    PreencherComboPorId(cmbTabela, Itens(FContexto.TabelasPreco));
    SelecionarComboPorId(cmbTabela, FContexto.IdTabelaPreco);
    cmbTabela->setEnabled(FContexto.PermiteTrocarTabelaPreco);
    FAtualizando = false;
    // Any discount form other than CFormaDescontoPorItem is shown as a discount on the total. With
    // a per-item discount, no right to exceed the limit and the other two flags off, the text is
    // "Desconto por item; não pode passar do limite de desconto".
    lblRegras->setText(
        (FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem ? u"Desconto por item"_s
                                                                   : u"Desconto no total do documento"_s) +
        (FContexto.PodeDarDescontoAcimaDoLimite ? u"; pode passar do limite de desconto"_s
                                                : u"; não pode passar do limite de desconto"_s) +
        (FContexto.ExigeIdExterno ? u"; o canal exige o número externo"_s : QString()) +
        (FContexto.UsaComplementoItem ? u"; itens com complemento"_s : QString()));
}

bool TBancadaLinhasVendaForm::EditarLinha(TVendaLinhaProduto &ALinha, bool ANova)
{
    return TVendaLinhaProdutoForm::Executar(
        std::unique_ptr<TVendaLinhaProdutoForm>(CriarFormulario<TVendaLinhaProdutoForm>(this)), FProdutoFonte,
        FContexto, ANova ? u"Novo item"_s : u"Item"_s, ALinha);
}

bool TBancadaLinhasVendaForm::AdicionarLinha()
{
    TVendaLinhaProduto linha;
    if (!EditarLinha(linha, true))
        return false;
    FLinhas.append(linha);
    MostrarLinhas();
    // The new line is the last one: after the third is added, row 2 is selected.
    grdLinhas->selectRow(int(FLinhas.size()) - 1);
    return true;
}

bool TBancadaLinhasVendaForm::AlterarLinha()
{
    const int linha = grdLinhas->currentRow();
    // currentRow is -1 when the grid has no current cell, as in an empty list; then nothing opens
    // and the result is false.
    if (linha < 0 || linha >= FLinhas.size())
        return false;
    // The dialog works on a copy, so a cancelled edit leaves the stored line as it was.
    TVendaLinhaProduto editada = FLinhas.at(linha);
    if (!EditarLinha(editada, false))
        return false;
    FLinhas[linha] = editada;
    MostrarLinhas();
    grdLinhas->selectRow(linha);
    return true;
}

void TBancadaLinhasVendaForm::ExcluirLinha()
{
    const int linha = grdLinhas->currentRow();
    if (linha < 0 || linha >= FLinhas.size())
        return;
    // Removes at once, without asking; MostrarLinhas then brings rows and totals back in step with
    // the list.
    FLinhas.removeAt(linha);
    MostrarLinhas();
}

void TBancadaLinhasVendaForm::MostrarLinhas()
{
    const TFormatSettings &formato = FormatSettings();
    // Drops surplus rows after a removal. In the rows that remain, setItem deletes the cell it
    // replaces, so redrawing leaks nothing.
    grdLinhas->setRowCount(int(FLinhas.size()));
    QList<TValoresLinhaVenda> valores;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TVendaLinhaProduto &linha = FLinhas.at(i);
        valores.append(Valores(linha));
        grdLinhas->setItem(i, 0, Celula(linha.CodigoInterno + u" - "_s + linha.DescricaoProduto, false));
        grdLinhas->setItem(
            i, 1, Celula(linha.DescricaoApresentacao + u" ("_s + linha.SiglaUnidadeMedida + u')', false));
        // The number of decimals for a quantity belongs to the line, while prices and totals use
        // the fixed sales constants.
        grdLinhas->setItem(
            i, 2,
            Celula(TextoExibicao(linha.QuantidadeApresentacao, linha.CasasDecimaisQuantidade, formato),
                   true));
        grdLinhas->setItem(i, 3, Celula(TextoExibicao(linha.PrecoTabela, CasasPrecoVenda, formato), true));
        grdLinhas->setItem(i, 4, Celula(TextoExibicao(linha.PrecoVendido, CasasPrecoVenda, formato), true));
        grdLinhas->setItem(i, 5, Celula(TextoExibicao(linha.TotalItem, CasasValorVenda, formato), true));
    }
    lblTotais->setText(
        u"Subtotal: "_s + TextoExibicao(SubtotalLinhasVenda(valores), CasasValorVenda, formato) +
        u"   Desconto nas linhas: "_s + TextoExibicao(DescontoDasLinhas(valores), CasasValorVenda, formato));
}

// Gets the keys that the focused control did not consume. The handled ones return without calling
// the base class, so they go no further up; the rest must reach it to keep their usual effect.
void TBancadaLinhasVendaForm::keyPressEvent(QKeyEvent *AEvento)
{
    switch (AEvento->key()) {
    case Qt::Key_Insert:
        AdicionarLinha();
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        AlterarLinha();
        return;
    case Qt::Key_Delete:
        ExcluirLinha();
        return;
    default:
        QWidget::keyPressEvent(AEvento);
    }
}
