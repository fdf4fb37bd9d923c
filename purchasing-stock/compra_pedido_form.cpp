/*
 * Edits and lists purchase orders: it builds the sections on the purchase document base, copies
 * the order read from the server into editors and two grids, and gathers them again into the
 * record sent back. The grids' own lists hold the items and instalments, so totals, validation and
 * saving read the same data. Nearly every change ends in AtualizarTotais, which reconciles the two
 * discount editors and rewrites the total. FFormaDesconto remembers which discount editor leads,
 * and FAtualizandoDesconto stops text written by the code from counting as typing. Life cycle
 * buttons take their state from the situation, progress and rights of the order shown, and act
 * through FAPI.
 */
#include "purchasing-stock/compra_pedido_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/validacao.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "purchasing-stock/compra_exibicao.h"
#include "purchasing-stock/compra_pedido_item_form.h"
#include "purchasing-stock/compra_pedido_parcela_form.h"
#include "purchasing-stock/compra_pedido_regras.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Typing limits in characters for the agreed condition and the note.
constexpr int LimiteCondicao = 50;
constexpr int LimiteObservacao = 250;
constexpr int AlturaSecaoItens = 260;
constexpr int AlturaSecaoPagamento = 260;

// The same codes are declared in Descritor and asked for in EstadoBotao. A right asked for but not
// declared there would not be among the page's additional rights.
const QString CDireitoLiberar = u"LIBERAR"_s;
const QString CDireitoFinalizar = u"FINALIZAR"_s;
const QString CDireitoEstornar = u"ESTORNAR"_s;

// The numbers under which CriarAcoes declares the buttons and by which EstadoBotao and the click
// handlers tell them apart.
enum TBotaoCiclo
{
    bcAcao,
    bcEstornar,
    bcDuplicar
};

// The list's badge and the record's, by situation. Only a draft is changed or deleted; whatever else the
// server may answer reads as reversed.
TSituacoesDocumento SituacoesPedido()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {{CSituacaoCompraPedidoRascunho, u"Rascunho"_s, stAlerta,
                             u"Ainda pode ser alterado ou excluído."_s, true, true, 15, 16},
                            {CSituacaoCompraPedidoAberto, u"Aberto"_s, stInformacao,
                             u"Pedido liberado ao fornecedor e imutável."_s, false, false, 11, 12},
                            {CSituacaoCompraPedidoFinalizado, u"Finalizado"_s, stInformacao,
                             u"Pedido finalizado."_s, false, false, 13, 14},
                            {CSituacaoCompraPedidoEstornado, u"Estornado"_s, stPerigo, u"Pedido estornado."_s,
                             false, false, 17, 18}};
    // Taken by position: index 3 is the reversed situation, so a new entry must go after it or
    // this index must change. The code is cleared because this entry stands for no particular one.
    situacoes.Outra = situacoes.Conhecidas.at(3);
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

// The list column's badges: one per text a situation takes with its progress, in the situation's tones.
QList<TSeloCodigo> SelosSituacaoPedido(const TSituacoesDocumento &ASituacoes)
{
    // Four situations by three progress values give at most 12 texts. Those that come out equal
    // are kept once, with the tones of the first situation that produced them.
    QList<TSeloCodigo> selos;
    for (const TSituacaoDocumento &situacao : ASituacoes.Conhecidas)
        for (const QString &andamento : {CAndamentoCompraPedidoAguardando, CAndamentoCompraPedidoParcial,
                                         CAndamentoCompraPedidoCompleto}) {
            // Built by the same function that fills the column, so that a badge's text equals the
            // cell's text.
            const QString texto = TextoSituacaoPedido(situacao.Codigo, andamento);
            if (std::none_of(selos.cbegin(), selos.cend(),
                             [&texto](const TSeloCodigo &ASelo) { return ASelo.Texto == texto; }))
                selos.append({situacao.Codigo, texto, situacao.PaletaTexto, situacao.PaletaSelo});
        }
    return selos;
}

// Turns the tone chosen by the order rules into the framework's badge tone. A value without a case
// falls to the neutral tone after the switch; leaving out a default lets the compiler warn when
// the enum grows.
TSeloTom TomDoSelo(TTomSeloPedido ATom)
{
    switch (ATom) {
    case tspAlerta:
        return stAlerta;
    case tspInformacao:
        return stInformacao;
    case tspPerigo:
        return stPerigo;
    }
    return stNeutro;
}

QString TextoData(const QDate &AData)
{
    return FormatarDataDia(AData);
}

// Shows as many decimals as the item itself carries, so two lines of one order may show different
// numbers of places.
QString TextoQuantidadePedido(const TNumeroDecimal &AQuantidade, const TCompraPedidoItem &AItem)
{
    return TextoExibicao(AQuantidade, AItem.CasasDecimaisQuantidade, FormatSettings());
}

} // namespace

// The context is a shared pointer handed both to the base and to FAPI, so each keeps its own
// reference. It is therefore passed by copy and not moved on the first use.
TCompraPedidoForm::TCompraPedidoForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoCompra(AOwner, AHTTP, AContexto, u"/compras/pedidos/opcoes-fornecedores"_s)
    , FAPI(AHTTP, AContexto)
{
    setWindowTitle(u"Pedidos de Compra"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Pedido de compra"_s;
    textos.NovoRegistro = u"Novo pedido de compra"_s;
    textos.SelecioneRegistro = u"Selecione um pedido de compra."_s;
    textos.NaoEmEdicao = u"O pedido não está em edição."_s;
    // The list read again after a deletion shows the order gone.
    textos.Excluido.clear();
    textos.NomeRegistros = u"pedidos"_s;
    DefinirTextos(textos);
    DefinirTextosDocumento(
        {u"Pedido de compra nº %d"_s,
         u"Somente um pedido em rascunho pode ser alterado. Um pedido liberado exige um pedido complementar."_s,
         u"Somente um pedido em rascunho pode ser excluído."_s, u"Excluir o pedido de compra nº %d?"_s});
    // Must come before the columns: the badges of the situation column are built from Situacoes()
    // a few lines below.
    DefinirSituacoes(SituacoesPedido());
    using C = TColunaCadastro<TCompraPedidoItemListagem>;
    C situacao{{u"Situação"_s, 280, TTipoColunaCadastro::SeloCodigo},
               [](const TCompraPedidoItemListagem &ALinha) {
                   return TextoSituacaoPedido(ALinha.Situacao, ALinha.Andamento);
               },
               {}};
    situacao.Grade.Selos = SelosSituacaoPedido(Situacoes());
    DefinirColunas({C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
                      [](const TCompraPedidoItemListagem &ALinha) { return QString::number(ALinha.Numero); },
                      {}},
                    C{ColunaGradeValor(u"Data"_s, 130),
                      [](const TCompraPedidoItemListagem &ALinha) {
                          // Converted to local time before the day is taken. An order of 01:30 UTC
                          // on the 10th, seen at UTC-3, belongs to 22:30 on the 9th and is listed
                          // on the 9th.
                          return TextoData(HoraLocalDeInstante(ALinha.PedidoEmUtc).date());
                      },
                      {}},
                    C::TextoDe(u"Fornecedor"_s, 330, &TCompraPedidoItemListagem::NomeFornecedor), situacao,
                    C::ADireita(u"Itens"_s, 70,
                                [](const TCompraPedidoItemListagem &ALinha) {
                                    return QString::number(ALinha.QuantidadeItens);
                                }),
                    C::ADireita(u"Total"_s, 140,
                                [](const TCompraPedidoItemListagem &ALinha) {
                                    return TextoValorCompra(ALinha.ValorTotal);
                                })},
                   2);
}

TCompraPedidoForm::~TCompraPedidoForm() = default;

TDescritorPagina TCompraPedidoForm::Descritor()
{
    TDescritorPagina descritor{u"compras-pedidos"_s, u"Pedidos de Compra"_s, u"COMPRA_PEDIDO"_s};
    descritor.DireitosAdicionais = {CDireitoLiberar, CDireitoFinalizar, CDireitoEstornar};
    return descritor;
}

// A reference into the grid's own list, not a copy. It needs the grid to exist, which is why
// AtualizarTotais checks both grids before calling it.
const QList<TCompraPedidoItem> &TCompraPedidoForm::Itens() const
{
    return FGradeItens->Lista().Itens();
}

// Also a reference into the grid's list; the instalment column compares addresses against its
// elements to find a row's position.
const QList<TCompraPedidoParcela> &TCompraPedidoForm::Parcelas() const
{
    return FGradeParcelas->Lista().Itens();
}

// The base's controls come first, then the sections in the order listed. The initial field is set
// last because fraFornecedor exists only after CriarSecaoDados has run.
void TCompraPedidoForm::CriarControles()
{
    TfrmDocumentoCompra::CriarControles();
    // The order of the situation options is a contract with ListarRegistros, which turns the
    // chosen index into a code through a list in the same order. An option added or moved here
    // must be added or moved there.
    CriarFiltrosCadastro(
        u"Número, fornecedor ou observação"_s,
        u"Pressione F5 para pesquisar. Rascunhos podem ser alterados; liberados são imutáveis."_s, 0, true,
        {u"Todas"_s, u"Rascunhos"_s, u"Abertos"_s, u"Finalizados"_s, u"Estornados"_s});
    CriarSecaoDados();
    CriarSecaoItens();
    CriarSecaoPagamento();
    CriarSecaoTotais();
    CriarSecaoAuditoria();
    CriarSecaoObservacao(LimiteObservacao, u"Não informada"_s, u"Informada"_s);
    CriarAcoes();
    DefinirCampoInicial(fraFornecedor->CampoCodigo());
}

void TCompraPedidoForm::CriarSecaoDados()
{
    FSecaoDados = CriarSecaoEdicao(u"SecaoDados"_s, u"Dados do pedido"_s, 144);
    TPainelSuperficie *c = FSecaoDados.Conteudo;
    // On the ruler: the date over three columns and the supplier over nine; then the delivery forecast, its
    // check over two columns and its date over three.
    lblData = RotuloEm(c, "lblData", u"Data"_s, 24, 8, 182);
    dtpData = NomeadoEm(new TCampoData(c), "dtpData", 24, 32, 182);
    CriarFornecedor(c, 230);
    lblPrevistoPara = RotuloEm(c, "lblPrevistoPara", u"Previsão de entrega"_s, 24, 76, 319);
    chkPrevistoPara = NomeadoEm(new TCampoMarcacao(u"Informar"_s, c), "chkPrevistoPara", 24, 100, 113);
    dtpPrevistoPara = NomeadoEm(new TCampoData(c), "dtpPrevistoPara", 161, 100, 182);
    // The toggled signal comes on a change made by code as well as by the user, but not when the
    // state stays the same. That is why the methods that load or clear the editors also call
    // AtualizarCamposPrevisao themselves.
    connect(chkPrevistoPara, &QCheckBox::toggled, this, [this] { chkPrevistoParaClick(); });
}

void TCompraPedidoForm::CriarSecaoItens()
{
    using I = TColunaCadastro<TCompraPedidoItem>;
    // One list of columns serves both the section's grid and the definition of its rows, so
    // headings and cell texts cannot drift apart.
    const QList<I> colunas{
        I::TextoDe(u"Produto"_s, 330, &TCompraPedidoItem::DescricaoProduto),
        I{{u"Apresentação"_s, 190, TTipoColunaCadastro::Texto},
          [](const TCompraPedidoItem &AItem) {
              return Formatar(u"%s (%s)"_s, AItem.DescricaoApresentacao, AItem.SiglaUnidadeMedida);
          },
          {}},
        I::ADireita(u"Quantidade"_s, 120,
                    [](const TCompraPedidoItem &AItem) {
                        return TextoQuantidadePedido(AItem.QuantidadeApresentacao, AItem);
                    }),
        I::ADireita(u"Preço"_s, 120,
                    [](const TCompraPedidoItem &AItem) {
                        return TextoExibicao(AItem.PrecoUnitario, 4, FormatSettings());
                    }),
        I::ADireita(u"Total"_s, 130,
                    [](const TCompraPedidoItem &AItem) { return TextoValorCompra(AItem.ValorTotal); }),
        I::ADireita(u"Recebido"_s, 110,
                    [](const TCompraPedidoItem &AItem) { return TextoRecebidoPedido(AItem); }),
        I{ColunaGradeValor(u"Previsão"_s, 120),
          [](const TCompraPedidoItem &AItem) { return TextoData(AItem.PrevistoPara); },
          {}}};

    CriarSecaoItensCompra(u"Itens negociados"_s, AlturaSecaoItens, colunas, u"item"_s, u"selecionado"_s,
                          QString());
    TDefinicaoGradeFilhos<TCompraPedidoItem> definicao = DefinicaoLinhasCompra(
        colunas, 0, u"item(ns)"_s, u"Selecione um item do pedido."_s, u"Remover o item selecionado?"_s);
    // The dialog edits the item through the reference and borrows FAPI by address; FAPI is a
    // member of the form, so it must not be kept beyond the form's life.
    definicao.Editar = [this](TCompraPedidoItem &AItem, bool ANovo) {
        return TCompraPedidoItemForm::Execute(this, &FAPI, AItem, ANovo);
    };
    // Selecting a row changes no amount, so only the section's summary is refreshed; a changed row
    // goes through the totals, which refresh that summary too.
    definicao.AoSelecionar = [this](int) { AtualizarResumoItens(); };
    definicao.AoAlterar = [this] { AtualizarTotais(); };
    LigarItens(std::move(definicao));
}

void TCompraPedidoForm::CriarSecaoPagamento()
{
    using P = TColunaCadastro<TCompraPedidoParcela>;
    const QList<P> colunas{
        P{ColunaGradeValor(u"Parcela"_s, 90),
          [this](const TCompraPedidoParcela &AParcela) {
              // The position in the grid: the server numbers the instalments again when they are saved.
              // Found by address: AParcela may be a copy, and pointers into different arrays can only be
              // compared for equality.
              const QList<TCompraPedidoParcela> &parcelas = Parcelas();
              for (qsizetype i = 0; i < parcelas.size(); ++i)
                  if (&parcelas.at(i) == &AParcela)
                      return QString::number(i + 1);
              // Reached when the row given is not an element of the grid's list; the cell then
              // stays blank instead of showing a wrong number.
              return QString();
          },
          {}},
        P{ColunaGradeValor(u"Vencimento"_s, 200),
          [](const TCompraPedidoParcela &AParcela) { return TextoData(AParcela.VencimentoPrevisto); },
          {}},
        P::ADireita(u"Valor"_s, 200, [](const TCompraPedidoParcela &AParcela) {
            return TextoValorCompra(AParcela.ValorPrevisto);
        })};

    TPainelSuperficie *c = CriarSecaoPagamentoCompra(AlturaSecaoPagamento, colunas);
    // On the ruler: the agreed condition over five columns, the terms over four and the button over two.
    lblCondicaoPagamento = RotuloEm(c, "lblCondicaoPagamento", u"Condição combinada"_s, 24, 8, 319);
    edtCondicaoPagamento = NomeadoEm(new TCampoTexto(c), "edtCondicaoPagamento", 24, 32, 319);
    edtCondicaoPagamento->DefinirLimiteDigitacao(LimiteCondicao);
    CriarPrazos(c, 367, 251, 642, 113);
    // The grid starts at 76, below the condition and terms editors, and is 260 - 84 = 176 high. It
    // ends at 252, which leaves 8 of the section's height free below it.
    FSecaoPagamento->Grade()->setGeometry(24, 76, 800, AlturaSecaoPagamento - 84);

    TDefinicaoGradeFilhos<TCompraPedidoParcela> definicao =
        DefinicaoLinhasCompra(colunas, 1, u"parcela(s)"_s, u"Selecione uma parcela prevista."_s,
                              u"Remover a parcela selecionada?"_s);
    // Unlike an item, an instalment needs nothing from the server while it is edited, so its
    // dialog gets no API.
    definicao.Editar = [this](TCompraPedidoParcela &AParcela, bool ANovo) {
        return TCompraPedidoParcelaForm::Execute(this, AParcela, ANovo);
    };
    // A removed instalment moves the ones after it up: their positions are written again.
    definicao.AoAlterar = [this] {
        FGradeParcelas->AtualizarMantendoSelecao();
        AtualizarTotais();
    };
    LigarParcelas(std::move(definicao));
}

void TCompraPedidoForm::CriarSecaoTotais()
{
    TPainelSuperficie *c = CriarSecaoTotaisCompra(144);
    // On the ruler: discount, value, freight and insurance over three columns each; then the other charges,
    // the products over four columns and the total over the last four.
    edtPercentualDesconto = CriarCampoValor(c, lblPercentualDesconto, "lblPercentualDesconto",
                                            "edtPercentualDesconto", u"Desconto (%)"_s, {24, 8});
    edtPercentualDesconto->setPlaceholderText(u"%"_s);
    edtValorDesconto = CriarCampoValor(c, lblValorDesconto, "lblValorDesconto", "edtValorDesconto",
                                       u"Desconto (R$)"_s, {230, 8});
    CriarEncargos(c, {436, 8}, {642, 8}, {24, 76});
    CriarTotalProdutos(c, 230, 100);
    lblTotalPedido = Nomeado(new QLabel(u"TOTAL: 0,00"_s, c), "lblTotalPedido");
    lblTotalPedido->setGeometry(573, 100, 251, 36);
    lblTotalPedido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalPedido->setFont(FonteSemibold(16));
    lblTotalPedido->setStyleSheet(u"color: %1;"_s.arg(CorPaleta(13).name()));

    // textChanged comes for text set by code too, unlike textEdited. Both handlers therefore check
    // FAtualizandoDesconto; without it, writing one editor would fire the other's handler and
    // switch the leading form of discount.
    connect(edtPercentualDesconto, &QLineEdit::textChanged, this, [this] { edtPercentualDescontoChange(); });
    connect(edtValorDesconto, &QLineEdit::textChanged, this, [this] { edtValorDescontoChange(); });
}

void TCompraPedidoForm::CriarAcoes()
{
    btnAcaoDocumento =
        DeclararAcaoCompra("btnAcaoDocumento", u"Liberar"_s, bcAcao, [this] { btnAcaoDocumentoClick(); });
    btnEstornar = DeclararAcaoCompra(
        "btnEstornar", u"Estornar"_s, bcEstornar, [this] { btnEstornarClick(); }, true);
    btnDuplicar =
        DeclararAcaoCompra("btnDuplicar", u"Duplicar"_s, bcDuplicar, [this] { btnDuplicarClick(); });
}

// Gathers the rights and leaves the decision to BotoesCicloPedido, which weighs them against the
// order's situation and progress. With no order shown it answers a default state.
TEstadoAcaoDocumento TCompraPedidoForm::EstadoBotao(int ABotao) const
{
    const TCompraPedido *mostrado = RegistroMostrado();
    if (!mostrado)
        return {};
    TDireitosCicloPedido direitos;
    direitos.Liberar = DireitoConcedidoPagina(CDireitoLiberar);
    direitos.Finalizar = DireitoConcedidoPagina(CDireitoFinalizar);
    direitos.Estornar = DireitoConcedidoPagina(CDireitoEstornar);
    // Duplicating creates an order, so it depends on the right to include and has no right of its
    // own.
    direitos.Criar = PodeIncluir();
    const TBotoesCicloPedido botoes =
        BotoesCicloPedido(mostrado->Id, mostrado->Situacao, mostrado->Andamento, true, direitos);
    // Whatever is neither bcAcao nor bcEstornar gets the state of the duplicate button; a fourth
    // button would need its own branch here.
    return EstadoCiclo(ABotao == bcAcao       ? botoes.Acao
                       : ABotao == bcEstornar ? botoes.Estornar
                                              : botoes.Duplicar);
}

void TCompraPedidoForm::AoCriar()
{
    TfrmDocumentoCompra::AoCriar();
    MontarSecoesCompra();
}

// Writes the totals once after the row sections are mounted, so the labels and summaries agree
// with the grids before any record is shown.
void TCompraPedidoForm::AoFicarPronto()
{
    TfrmDocumentoCompra::AoFicarPronto();
    MontarSecoesLinhas();
    AtualizarTotais();
}

void TCompraPedidoForm::ConfigurarValidacao()
{
    TfrmDocumentoCompra::ConfigurarValidacao();
    // Maps each field of the order rules to the control that its message is tied to. Items and
    // instalments have no single editor, so their section title stands in.
    const auto controle = [this](TCampoPedido ACampo) -> QWidget * {
        switch (ACampo) {
        case cpFornecedor:
            return fraFornecedor;
        case cpItens:
            return FSecaoItens->Secao().Titulo;
        case cpPercentualDesconto:
            return edtPercentualDesconto;
        case cpValorDesconto:
            return edtValorDesconto;
        case cpFrete:
            return edtFrete;
        case cpSeguro:
            return edtSeguro;
        case cpOutrasDespesas:
            return edtOutrasDespesas;
        case cpParcelas:
            return FSecaoPagamento->Secao().Titulo;
        }
        return nullptr;
    };
    // One rule for each check, in the order ChecagensPedido gives them. The check is captured by
    // value because the loop's reference does not outlive its turn, while the rule runs later.
    for (const TFalhaPedido &checagem : ChecagensPedido())
        Validacao()->Regra(controle(checagem.Campo), checagem.Mensagem, [this, checagem] {
            // Read again on every run, so the rule judges what the editors and grids hold at that
            // moment. The discount in money is not set apart: it travels inside Encargos().
            TDadosVerificacaoPedido dados;
            dados.TemFornecedor = fraFornecedor->ItemSelecionado().Id > 0;
            dados.Itens = Itens();
            dados.PercentualDesconto = edtPercentualDesconto->text();
            dados.Encargos = Encargos();
            dados.Parcelas = Parcelas();
            // VerificarPedido answers all the failures at once; this rule passes when its own is
            // not among them. An order with no supplier and no items thus fails two rules, each on
            // its own control.
            return !VerificarPedido(dados, FormatSettings()).contains(checagem);
        });
}

// The editors with text become read-only, so their content can still be selected and copied, while
// the pickers, the check, the terms and the button are disabled.
void TCompraPedidoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    fraFornecedor->setEnabled(!ASomenteLeitura);
    dtpData->setEnabled(!ASomenteLeitura);
    chkPrevistoPara->setEnabled(!ASomenteLeitura);
    edtPrazos->setEnabled(!ASomenteLeitura);
    btnGerarParcelas->setEnabled(!ASomenteLeitura);
    edtCondicaoPagamento->setReadOnly(ASomenteLeitura);
    memObservacao->setReadOnly(ASomenteLeitura);
    for (TCampoTexto *campo :
         {edtPercentualDesconto, edtValorDesconto, edtFrete, edtSeguro, edtOutrasDespesas})
        campo->setReadOnly(ASomenteLeitura);
    // The forecast date depends on its check as well as on the read-only state, so it is not
    // simply enabled with the others.
    AtualizarCamposPrevisao();
    FGradeItens->AtualizarBotoes();
    FGradeParcelas->AtualizarBotoes();
    TfrmDocumentoCompra::AplicarSomenteLeitura(ASomenteLeitura);
}

// dtpData holds only a day, so the time of day is kept apart in FHoraPedido and joined to it again
// in DadosGravacao. Both come from one reading of the clock, or a midnight in between could
// mismatch them.
void TCompraPedidoForm::PrepararNovo()
{
    TfrmDocumentoCompra::PrepararNovo();
    const QDateTime agora = AgoraDocumento().toLocalTime();
    dtpData->setDate(agora.date());
    FHoraPedido = agora.time();
    dtpPrevistoPara->setDate(agora.date());
    FocarCampoInicial();
}

void TCompraPedidoForm::PrepararEdicao()
{
    // Asked before the base prepares anything, so the situation is judged while the form is still
    // only showing the order.
    ExigirSituacaoEditavel(CSituacaoCompraPedidoRascunho);
    TfrmDocumentoCompra::PrepararEdicao();
}

// Replaces the badge that depends on the situation alone with one that also weighs the progress. A
// new order has no id yet and keeps what the base has set.
void TCompraPedidoForm::AposMostrarRegistro(const TCompraPedido &APedido)
{
    TfrmDocumentoCompra::AposMostrarRegistro(APedido);
    if (APedido.Id <= 0)
        return;
    const TSeloPedido selo = SeloPedido(APedido.Situacao, APedido.Andamento);
    DefinirSituacao(selo.Texto, TomDoSelo(selo.Tom), selo.Dica);
}

QList<TCompraPedidoItemListagem> TCompraPedidoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // In the order of the filter's options: index 0 is the empty text, which sends no situation
    // and lists all, index 1 the drafts, and so on. An index outside the list, such as -1, also
    // gives the empty text through value().
    static const QStringList situacoes{QString(), CSituacaoCompraPedidoRascunho, CSituacaoCompraPedidoAberto,
                                       CSituacaoCompraPedidoFinalizado, CSituacaoCompraPedidoEstornado};
    const TCompraPedidoPagina pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa(),
                                                   situacoes.value(IndiceSituacaoConsulta()));
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Pedidos;
}

TCompraPedido TCompraPedidoForm::GravarRegistro(bool AInclusao)
{
    const TCompraPedidoGravacao dados = DadosGravacao(AInclusao);
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// Collects the body for both creating and updating. Texts that hold amounts are read with the
// regional format, the same one used to write them.
TCompraPedidoGravacao TCompraPedidoForm::DadosGravacao(bool AInclusao) const
{
    const TFormatSettings &formato = FormatSettings();
    TCompraPedidoGravacao dados;
    dados.IdFornecedor = static_cast<int>(fraFornecedor->ItemSelecionado().Id);
    // The chosen day joins the time kept in FHoraPedido, then goes to UTC. Saving with the day
    // untouched keeps the time the order was read with, instead of moving it to midnight.
    dados.PedidoEmUtc = InstanteUtcDeHoraLocal(dtpData->date(), FHoraPedido);
    // The date editor always holds some day, even when unused, so only the check tells whether
    // there is a forecast to send.
    if (chkPrevistoPara->isChecked())
        dados.PrevistoPara = dtpPrevistoPara->date();
    dados.CondicaoPagamento = Trim(edtCondicaoPagamento->text());
    dados.Observacao = memObservacao->TextoAparado();
    // Percentage and value are both sent; this form says which of the two the user set and which
    // was derived from it.
    dados.FormaDesconto = FFormaDesconto;
    dados.PercentualDesconto = ValorEditorPedido(edtPercentualDesconto->text(), formato);
    dados.ValorDesconto = ValorEditorPedido(edtValorDesconto->text(), formato);
    dados.ValorFrete = ValorEditorPedido(edtFrete->text(), formato);
    dados.ValorSeguro = ValorEditorPedido(edtSeguro->text(), formato);
    dados.ValorOutrasDespesas = ValorEditorPedido(edtOutrasDespesas->text(), formato);
    // An update carries the version that was read, so the server can tell whether the order has
    // changed since. A new order has none and sends 0.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    // Only what the user negotiates is sent for each line. Descriptions, totals and received
    // quantities are for display, and instalments go without a number, in the order of the grid.
    for (const TCompraPedidoItem &item : Itens())
        dados.Itens.append({item.IdProdutoApresentacao, item.QuantidadeApresentacao, item.PrecoUnitario,
                            item.PrevistoPara, item.Observacao});
    for (const TCompraPedidoParcela &parcela : Parcelas())
        dados.Parcelas.append({parcela.VencimentoPrevisto, parcela.ValorPrevisto});
    return dados;
}

// Fills everything from the order, lists first, because the totals at the end are computed from
// them. The terms editor is cleared since an order carries no such text; it only serves to
// generate instalments.
void TCompraPedidoForm::MostrarRegistro(const TCompraPedido &APedido)
{
    FGradeItens->Lista().Carregar(APedido.Itens);
    FGradeParcelas->Lista().Carregar(APedido.Parcelas);
    fraFornecedor->DefinirGuardado(APedido.IdFornecedor, APedido.NomeFornecedor, APedido.CPFouCNPJFornecedor);
    // An order without a valid instant takes the current one, so the date editor and FHoraPedido
    // have a value to send.
    const QDateTime data = APedido.PedidoEmUtc.isValid() ? HoraLocalDeInstante(APedido.PedidoEmUtc)
                                                         : AgoraDocumento().toLocalTime();
    dtpData->setDate(data.date());
    FHoraPedido = data.time();
    chkPrevistoPara->setChecked(APedido.PrevistoPara.isValid());
    // With no forecast the disabled editor is given the order's own day, a sensible start if the
    // user ticks the check.
    dtpPrevistoPara->setDate(APedido.PrevistoPara.isValid() ? APedido.PrevistoPara : data.date());
    edtCondicaoPagamento->setText(APedido.CondicaoPagamento);
    edtPrazos->clear();
    memObservacao->DefinirTexto(APedido.Observacao);
    {
        // Each setText below fires its change handler. Without the guard the value editor, written
        // after the percentage, would set the form to value and lose the one just read. The block
        // ends before AtualizarTotais, which must find the guard released to reconcile the
        // discount.
        const QScopedValueRollback<bool> escrevendo(FAtualizandoDesconto, true);
        const TFormatSettings &formato = FormatSettings();
        FFormaDesconto = APedido.Id > 0 ? APedido.FormaDesconto : CFormaDescontoCompraValor;
        // The percentage keeps four decimals and the amounts two, so 3.3333 % is not cut to 3.33
        // on loading and then saved that way.
        edtPercentualDesconto->setText(APedido.PercentualDesconto.ParaTextoFormatado(4, formato));
        edtValorDesconto->setText(APedido.ValorDesconto.ParaTextoFormatado(2, formato));
        edtFrete->setText(APedido.ValorFrete.ParaTextoFormatado(2, formato));
        edtSeguro->setText(APedido.ValorSeguro.ParaTextoFormatado(2, formato));
        edtOutrasDespesas->setText(APedido.ValorOutrasDespesas.ParaTextoFormatado(2, formato));
    }
    FGradeItens->Atualizar(0);
    FGradeParcelas->Atualizar(0);
    AtualizarTotais();
    AtualizarResumoObservacao();
    AtualizarAuditoria(APedido);
    AtualizarCamposPrevisao();
}

// Leaves the form as for an empty order: no rows, today's date, no forecast, zero amounts and the
// discount led by its value.
void TCompraPedidoForm::LimparEditores()
{
    FGradeItens->Lista().Limpar();
    FGradeParcelas->Lista().Limpar();
    fraFornecedor->Limpar();
    const QDateTime agora = AgoraDocumento().toLocalTime();
    dtpData->setDate(agora.date());
    FHoraPedido = agora.time();
    chkPrevistoPara->setChecked(false);
    dtpPrevistoPara->setDate(agora.date());
    edtCondicaoPagamento->clear();
    edtPrazos->clear();
    memObservacao->clear();
    FFormaDesconto = CFormaDescontoCompraValor;
    {
        // The guard covers all five editors, so the totals are computed once at the end and not
        // after each zero.
        const QScopedValueRollback<bool> escrevendo(FAtualizandoDesconto, true);
        for (TCampoTexto *campo :
             {edtPercentualDesconto, edtValorDesconto, edtFrete, edtSeguro, edtOutrasDespesas})
            campo->setText(u"0"_s);
    }
    FGradeItens->Atualizar();
    FGradeParcelas->Atualizar();
    AtualizarTotais();
    AtualizarResumoObservacao();
    // An empty order passes through the same path as a real one, so no audit lines of the previous
    // order remain.
    AtualizarAuditoria(TCompraPedido());
    AtualizarCamposPrevisao();
}

TDescontoPedido TCompraPedidoForm::EditoresDesconto() const
{
    return {edtPercentualDesconto->text(), edtValorDesconto->text()};
}

TEncargosPedido TCompraPedidoForm::Encargos() const
{
    return {edtValorDesconto->text(), edtFrete->text(), edtSeguro->text(), edtOutrasDespesas->text()};
}

// Writes the pair under the guard. Each text is compared first because setText moves the cursor to
// the end and clears the undo history, which would disturb a user typing in that editor.
void TCompraPedidoForm::EscreverDesconto(const QString &APercentual, const QString &AValor)
{
    const QScopedValueRollback<bool> escrevendo(FAtualizandoDesconto, true);
    if (edtPercentualDesconto->text() != APercentual)
        edtPercentualDesconto->setText(APercentual);
    if (edtValorDesconto->text() != AValor)
        edtValorDesconto->setText(AValor);
}

void TCompraPedidoForm::AtualizarTotais()
{
    // The editors and their signals can exist before both row grids do; until then there is
    // nothing to sum.
    if (!FGradeItens || !FGradeParcelas)
        return;
    const TFormatSettings &formato = FormatSettings();
    const TNumeroDecimal produtos = ValorProdutosPedido(Itens());
    // Skipped while the code itself is writing the editors, whose pair may be only half updated.
    // Otherwise the leading editor stays and the other follows the products' value, so a new item
    // also moves the discount.
    if (!FAtualizandoDesconto) {
        const TDescontoPedido desconto =
            SincronizarDescontoPedido(EditoresDesconto(), FFormaDesconto, produtos, formato);
        EscreverDesconto(desconto.Percentual, desconto.Valor);
    }
    lblTotaisProdutos->setText(u"Produtos: "_s + TextoValorCompra(produtos));
    // Encargos() reads the discount from its editor, so this must come after EscreverDesconto;
    // before it, the total would use the previous discount.
    lblTotalPedido->setText(u"TOTAL: "_s +
                            TextoValorCompra(CalcularTotalPedido(produtos, Encargos(), formato)));
    AtualizarResumosLinhas();
    AtualizarResumoItens();
}

void TCompraPedidoForm::AtualizarResumoItens()
{
    // The help line counts the rows in the list, while the section's summary text comes from the
    // grid itself.
    const int quantidade = FGradeItens->Lista().QuantidadeLinhas();
    lblSecaoItensAjuda->setText(
        quantidade == 0
            ? u"Nenhum item. Todo pedido precisa de ao menos um."_s
            : Formatar(u"%d item(ns). A coluna Recebido é preenchida pelas entradas."_s, quantidade));
    FSecaoItens->AtualizarResumo(FGradeItens->Resumo());
}

void TCompraPedidoForm::AtualizarAuditoria(const TCompraPedido &APedido)
{
    memAuditoria->DefinirTexto(LinhasAuditoriaPedido(APedido).join(u"\n"_s));
}

void TCompraPedidoForm::AtualizarCamposPrevisao()
{
    dtpPrevistoPara->setEnabled(!SomenteLeitura() && chkPrevistoPara->isChecked());
}

void TCompraPedidoForm::chkPrevistoParaClick()
{
    AtualizarCamposPrevisao();
}

void TCompraPedidoForm::edtPercentualDescontoChange()
{
    if (FAtualizandoDesconto)
        return;
    // The editor typed in last leads: from here on a change in the items keeps the percentage and
    // recomputes the value, until the user types a value.
    FFormaDesconto = CFormaDescontoCompraPercentual;
    AtualizarTotais();
}

void TCompraPedidoForm::edtValorDescontoChange()
{
    if (FAtualizandoDesconto)
        return;
    FFormaDesconto = CFormaDescontoCompraValor;
    AtualizarTotais();
}

void TCompraPedidoForm::edtValorChange()
{
    // Freight, insurance and other charges change the total but not which discount editor leads,
    // so FFormaDesconto is left alone.
    if (!FAtualizandoDesconto)
        AtualizarTotais();
}

void TCompraPedidoForm::btnGerarParcelasClick()
{
    // The click alone is no proof that the order may change, so the state is asked again before
    // the list is replaced.
    if (!Editando() || SomenteLeitura())
        return;
    const TNumeroDecimal total =
        CalcularTotalPedido(ValorProdutosPedido(Itens()), Encargos(), FormatSettings());
    // Replaces all the instalments, including those typed by hand, from the terms text, the
    // present total and the order's date. Carregar changes only the list; the grid is redrawn by
    // the next call.
    FGradeParcelas->Lista().Carregar(GerarParcelasPedido(edtPrazos->text(), total, dtpData->date()));
    FGradeParcelas->Atualizar(0);
    AtualizarTotais();
}

void TCompraPedidoForm::btnAdicionarItensClick()
{
    FGradeItens->Adicionar();
}

void TCompraPedidoForm::btnAlterarItensClick()
{
    FGradeItens->Alterar();
}

void TCompraPedidoForm::btnRemoverItensClick()
{
    FGradeItens->Remover();
}

void TCompraPedidoForm::btnAdicionarPagamentoClick()
{
    FGradeParcelas->Adicionar();
}

void TCompraPedidoForm::btnAlterarPagamentoClick()
{
    FGradeParcelas->Alterar();
}

void TCompraPedidoForm::btnRemoverPagamentoClick()
{
    FGradeParcelas->Remover();
}

// One button serves two steps: a draft is released, anything else goes on to be finished. No order
// from DocumentoParaAcao means there is nothing to do.
void TCompraPedidoForm::btnAcaoDocumentoClick()
{
    const TCompraPedido *mostrado = DocumentoParaAcao(bcAcao);
    if (!mostrado)
        return;
    if (mostrado->Situacao == CSituacaoCompraPedidoRascunho) {
        ExecutarAcaoDocumento(
            btnAcaoDocumento,
            Formatar(u"Liberar o pedido de compra nº %d?"_s, mostrado->Numero) +
                u"\r\n\r\nDepois de liberado ele não poderá ser alterado. Uma mudança de escopo exigirá um "
                u"pedido complementar."_s,
            [this](const TCompraPedido &APedido) { return FAPI.Liberar(APedido.Id, APedido.Versao); },
            QString());
        return;
    }
    Finalizar(*mostrado);
}

// The progress decides the way: refused when the rules do not allow finishing, a reason asked for
// when quantity is still to be received, a plain confirmation otherwise.
void TCompraPedidoForm::Finalizar(const TCompraPedido &APedido)
{
    QString pergunta;
    QString motivo;
    switch (FinalizacaoPedido(APedido.Andamento)) {
    case fpRecusada:
        throw EInvalidOperation(CMensagemFinalizacaoSemEntrada);
    case fpComMotivo:
        // Giving up on the dialog ends here, before any request. A text that is accepted still has
        // to pass ExigirMotivo, whose result is the reason that is sent.
        if (!PedirTexto(this, u"Finalizar pedido"_s, u"Ainda há quantidade não recebida. Informe o motivo:"_s,
                        motivo))
            return;
        motivo = ExigirMotivo(motivo, CMensagemMotivoFinalizacao);
        break;
    case fpConfirmacao:
        pergunta = Formatar(u"Finalizar o pedido de compra nº %d?"_s, APedido.Numero);
        break;
    }
    // Only one of the two texts is filled. With a reason, its dialog has already asked the user
    // and the question stays empty; with a confirmation, the reason stays empty and is left out of
    // the body. It is captured by value so that the action does not depend on this method's
    // variables.
    ExecutarAcaoDocumento(
        btnAcaoDocumento, pergunta,
        [this, motivo](const TCompraPedido &APedido) {
            return FAPI.Finalizar(APedido.Id, APedido.Versao, motivo);
        },
        QString());
}

void TCompraPedidoForm::btnEstornarClick()
{
    // The base asks for the reason and runs the action; only the request at the order's version is
    // given here.
    EstornarComMotivo(bcEstornar, u"Estornar pedido"_s, CMensagemMotivoEstorno,
                      [this](const TCompraPedido &APedido, const QString &AMotivo) {
                          return FAPI.Estornar(APedido.Id, APedido.Versao, AMotivo);
                      });
}

void TCompraPedidoForm::btnDuplicarClick()
{
    const TCompraPedido *mostrado = DocumentoParaAcao(bcDuplicar);
    if (!mostrado)
        return;
    // The id is copied before the question and the request, since the pointer refers to the record
    // on show, which opening the new draft replaces.
    const qint64 id = mostrado->Id;
    if (!Confirmar(this, Formatar(u"Criar um novo rascunho com os mesmos itens do pedido nº %d?"_s,
                                  mostrado->Numero)))
        return;
    // Duplicating needs no version, as it leaves the source order as it is. The draft the server
    // answers is opened for editing at once.
    AbrirDocumentoRespondidoEmEdicao([this, id] { return FAPI.Duplicar(id); });
}
