/*
 * Lists purchase entries, edits one with its supplier, documents, lines, instalments and charges,
 * and runs the actions that finish, count, reverse or import it. An entry keeps its documents in
 * FDocumentos and shows one at a time; FLinhas and FParcelas are working copies of that document's
 * lists. MostrarDocumento copies a document to the controls and GuardarDocumento copies it back,
 * so the screen must be stored before another document is shown or the entry is saved.
 * FCarregandoDocumento and FMostrandoEntrada keep signals raised by filling the controls from
 * being taken for a person's edits. The base form drives listing, loading and saving through the
 * methods redefined here.
 */
#include "purchasing-stock/compra_entrada_form.h"

#include "catalog/configuracao_compra_acesso_remoto.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/validacao.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "purchasing-stock/compra_entrada_divergencia_form.h"
#include "purchasing-stock/compra_entrada_item_form.h"
#include "purchasing-stock/compra_entrada_parcela_form.h"
#include "purchasing-stock/compra_pedido_regras.h"

#include <QHash>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int LimiteObservacaoEntrada = 250;
constexpr int AlturaSecaoDocumentos = 340;
constexpr int AlturaGradeDocumentos = 140;
constexpr int AlturaSecaoItensEntrada = 300;
constexpr int AlturaSecaoPagamentoEntrada = 300;

// These codes are both declared in Descritor and checked by the actions, so a change here changes
// the right the page asks for in both places.
const QString CDireitoFinalizarEntrada = u"FINALIZAR"_s;
const QString CDireitoEstornarEntrada = u"ESTORNAR"_s;
const QString CDireitoConferir = u"CONFERIR"_s;
const QString CDireitoImportarXML = u"IMPORTAR_XML"_s;

// The list fills the type combo and MostrarDocumento finds the combo index by position in it, so
// both must keep using this same list. The first entry is also the fallback for a type that is not
// found.
const QStringList CTiposDocumento{CTipoDocumentoCompraNFe, CTipoDocumentoCompraNFCe,
                                  CTipoDocumentoCompraInterno};

enum TBotaoPaginaEntrada
{
    bcEntradaFinalizar,
    bcEntradaConferir,
    bcEntradaEstornar
};

// A pending entry may still change; a finished one already posted stock and cost; whatever else the server
// may answer reads as reversed.
TSituacoesDocumento SituacoesEntrada()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {{CSituacaoCompraEntradaPendente, u"Pendente"_s, stAlerta,
                             u"Nota lançada e ainda pendente: pode ser alterada ou excluída."_s, true, true,
                             15, 16},
                            {CSituacaoCompraEntradaFinalizada, u"Finalizada"_s, stInformacao,
                             u"Estoque e custo já foram lançados."_s, false, false, 13, 14},
                            {CSituacaoCompraEntradaEstornada, u"Estornada"_s, stPerigo,
                             u"Entrada estornada por movimento compensatório."_s, false, false, 17, 18}};
    // The catch-all copies the reversed entry by position, index 2 of the list above. Reordering
    // that list would silently change how an unlisted code looks.
    situacoes.Outra = situacoes.Conhecidas.at(2);
    // The copied code is dropped so that the catch-all does not pose as the reversed code itself.
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

// Two decimals with thousands grouping, in the separators FormatSettings gives: with dot and
// comma, 1234.5 reads 1.234,50.
QString TextoMoeda(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, 2, FormatSettings(), meComMilhares);
}

// The instant is turned to local time before it is formatted; one that was never set gives empty
// text.
QString TextoInstante(const QDateTime &AInstante)
{
    return AInstante.isValid() ? HoraLocalDeInstante(AInstante).toString(u"dd/MM/yyyy HH:mm"_s) : QString();
}

} // namespace

TCompraEntradaForm::TCompraEntradaForm(QWidget *AOwner, THTTP *AHTTP,
                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoCompra(AOwner, AHTTP, AContexto, u"/compras/entradas/opcoes-fornecedores"_s)
    , FAPI(AHTTP, AContexto)
    , FAPINFe(AHTTP, AContexto)
    , FConfiguracaoAPI(AHTTP, AContexto)
{
    // Read once: a unit that changes its mode is seen by the pages opened after. Settings that cannot be
    // read leave the page as a unit that does not count until an entry is opened and they read.
    LerModoEntrada(false);
    setWindowTitle(u"Entradas de Compra"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Entrada de compra"_s;
    textos.NovoRegistro = u"Nova entrada de compra"_s;
    textos.SelecioneRegistro = u"Selecione uma entrada de compra."_s;
    textos.NaoEmEdicao = u"A entrada não está em edição."_s;
    // The list read again after a deletion shows the entry gone.
    textos.Excluido.clear();
    textos.NomeRegistros = u"entradas"_s;
    DefinirTextos(textos);
    DefinirTextosDocumento(
        {u"Entrada de compra nº %d"_s, u"Somente uma entrada pendente pode ser alterada."_s,
         u"Somente uma entrada pendente pode ser excluída."_s, u"Excluir a entrada de compra nº %d?"_s});
    // The colours, hints and names of the situations come from one table, which the Situação
    // column declared below also relies on.
    DefinirSituacoes(SituacoesEntrada());
    using C = TColunaCadastro<TCompraEntradaItemListagem>;
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TCompraEntradaItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         C{ColunaGradeValor(u"Recebido em"_s, 130),
           [](const TCompraEntradaItemListagem &ALinha) {
               // The day is taken after the conversion to local time. An entry received late in
               // the evening may already fall on the next day in UTC, and formatting the stored
               // instant directly would show that one.
               return ALinha.RecebidoEmUtc.isValid()
                          ? HoraLocalDeInstante(ALinha.RecebidoEmUtc).toString(u"dd/MM/yyyy"_s)
                          : QString();
           },
           {}},
         C::TextoDe(u"Fornecedor"_s, 300, &TCompraEntradaItemListagem::NomeFornecedor),
         C::TextoDe(u"Documento"_s, 180, &TCompraEntradaItemListagem::NumeroDocumento).ComoValor(),
         ColunaSituacao(u"Situação"_s, 200),
         C::ADireita(u"Total"_s, 140,
                     [](const TCompraEntradaItemListagem &ALinha) { return TextoMoeda(ALinha.ValorTotal); })},
        2);
}

TCompraEntradaForm::~TCompraEntradaForm() = default;

// The additional rights listed here are the ones EstadoBotao and the XML import later ask about
// with DireitoConcedidoPagina.
TDescritorPagina TCompraEntradaForm::Descritor()
{
    TDescritorPagina descritor{u"compras-entradas"_s, u"Entradas de Compra"_s, u"COMPRA_ENTRADA"_s};
    descritor.DireitosAdicionais = {CDireitoFinalizarEntrada, CDireitoEstornarEntrada, CDireitoConferir,
                                    CDireitoImportarXML};
    return descritor;
}

// Builds the page section by section. The base controls come first, and the initial field is set
// last because the supplier frame exists only after CriarSecaoDados.
void TCompraEntradaForm::CriarControles()
{
    TfrmDocumentoCompra::CriarControles();
    // The position of each situation text is what ListarRegistros receives as an index, so these
    // four must stay in the same order as its list of codes: Finalizadas is 2 here and the
    // finished code is at 2 there.
    CriarFiltrosCadastro(u"Número, fornecedor ou documento"_s,
                         u"A entrada pendente pode ser alterada; a finalizada já lançou estoque e custo."_s,
                         0, true, {u"Todas"_s, u"Pendentes"_s, u"Finalizadas"_s, u"Estornadas"_s});
    CriarSecaoDados();
    CriarSecaoDocumentos();
    CriarSecaoItens();
    CriarSecaoPagamento();
    CriarSecaoTotais();
    CriarSecaoAuditoria();
    CriarSecaoObservacao(LimiteObservacaoEntrada, u"Sem observação"_s, u"Com observação"_s);
    CriarAcoes();
    DefinirCampoInicial(fraFornecedor->CampoCodigo());
}

void TCompraEntradaForm::CriarSecaoDados()
{
    FSecaoDados = CriarSecaoEdicao(u"SecaoDados"_s, u"Dados da entrada"_s, 76);
    TPainelSuperficie *c = FSecaoDados.Conteudo;
    // On the ruler: the supplier over nine columns, the receipt date over three.
    CriarFornecedor(c, 24);
    lblRecebidoEm = RotuloEm(c, "lblRecebidoEm", u"Recebido em"_s, 642, 8, 182);
    dtpRecebidoEm = NomeadoEm(new TCampoData(c), "dtpRecebidoEm", 642, 32, 182);
    // The frame signals when the program fills it as well as when a person picks a supplier;
    // fraFornecedorChange tells the two apart by FMostrandoEntrada and Editando.
    connect(fraFornecedor, &TPesquisaFrame::OnChange, this, [this] { fraFornecedorChange(); });
}

// Builds the grid of documents and, below it, the header fields of the selected one. The fields
// are not bound to the grid: their content reaches FDocumentos through GuardarDocumento.
void TCompraEntradaForm::CriarSecaoDocumentos()
{
    using D = TColunaCadastro<TCompraEntradaDocumento>;
    const QList<D> colunas{
        D::TextoDe(u"Tipo"_s, 120, &TCompraEntradaDocumento::TipoDocumento).ComoValor(),
        D::TextoDe(u"Série"_s, 100, &TCompraEntradaDocumento::SerieDocumento).ComoValor(),
        D::TextoDe(u"Número"_s, 200, &TCompraEntradaDocumento::NumeroDocumento).ComoValor(),
        D::ADireita(u"Itens"_s, 100,
                    [](const TCompraEntradaDocumento &ADocumento) {
                        // The grid reads the stored document, so this count follows the lines on
                        // screen only once GuardarDocumento has run; AtualizarTotais does that
                        // before it refreshes the grid.
                        return QString::number(ADocumento.Linhas.size());
                    }),
        D::ADireita(u"Valor"_s, 180, [](const TCompraEntradaDocumento &ADocumento) {
            return TextoExibicao(ADocumento.ValorTotal(), 2, FormatSettings());
        })};

    FSecaoDocumento = CriarSecaoEdicao(u"SecaoDocumento"_s, u"Documentos que acompanharam a mercadoria"_s,
                                       AlturaSecaoDocumentos);
    TPainelSuperficie *c = FSecaoDocumento.Conteudo;
    grdSecaoDocumento =
        NomeadoEm(new QTableWidget(c), "grdSecaoDocumento", 24, 8, 800, AlturaGradeDocumentos);
    btnAdicionarDocumento = NomeadoEm(new TBotao(c), "btnAdicionarDocumento", 24, 156, 113);
    ConfigurarBotaoCrud(btnAdicionarDocumento, 12, bsSecundario, false);
    btnAdicionarDocumento->setToolTip(
        u"Acrescenta outro documento à mesma entrada. Serve para a entrega que veio com duas notas e para "
        u"cobrir com documento interno o que a nota fiscal não cobriu."_s);
    btnRemoverDocumento = NomeadoEm(new TBotao(c), "btnRemoverDocumento", 161, 156, 113);
    ConfigurarBotaoCrud(btnRemoverDocumento, 4, bsPerigo, false);
    // On the ruler: the type over three columns (two leave "INTERNO" cut once chosen), the series over two,
    // the number over three and the issue date over four; the key below over all twelve.
    lblTipoDocumento = RotuloEm(c, "lblTipoDocumento", u"Tipo"_s, 24, 204, 182);
    cmbTipoDocumento = NomeadoEm(new TCampoLista(c), "cmbTipoDocumento", 24, 228, 182);
    // The combo is filled before its signal is connected further down, so the automatic selection
    // of the first type does not call the handler while the section is still being built.
    cmbTipoDocumento->addItems(CTiposDocumento);
    lblSerieDocumento = RotuloEm(c, "lblSerieDocumento", u"Série"_s, 230, 204, 113);
    edtSerieDocumento = NomeadoEm(new TCampoTexto(c), "edtSerieDocumento", 230, 228, 113);
    edtSerieDocumento->DefinirLimiteDigitacao(20);
    lblNumeroDocumento = RotuloEm(c, "lblNumeroDocumento", u"Número"_s, 367, 204, 182);
    edtNumeroDocumento = NomeadoEm(new TCampoTexto(c), "edtNumeroDocumento", 367, 228, 182);
    edtNumeroDocumento->DefinirLimiteDigitacao(60);
    lblEmitidoEm = RotuloEm(c, "lblEmitidoEm", u"Emitido em"_s, 573, 204, 251);
    dtpEmitidoEm = NomeadoEm(new TCampoData(c), "dtpEmitidoEm", 573, 228, 251);
    lblChaveAcesso = RotuloEm(c, "lblChaveAcesso", u"Chave de acesso"_s, 24, 272, 800);
    edtChaveAcesso = NomeadoEm(new TCampoTexto(c), "edtChaveAcesso", 24, 296, 800);
    // Typed with the blanks a printed key carries, which the rule and the body leave out.
    edtChaveAcesso->DefinirLimiteDigitacao(60);
    edtChaveAcesso->setPlaceholderText(u"44 dígitos da nota eletrônica"_s);

    TDefinicaoGradeFilhos<TCompraEntradaDocumento> definicao;
    definicao.Colunas = colunas;
    // Counted from zero, this is the Número column.
    definicao.ColunaPrincipal = 2;
    // A selection is followed only when it is a real row, differs from the document on screen and
    // was not caused by the grid being refreshed. Without the last test, a refresh during loading
    // would store half-filled controls into a document.
    definicao.AoSelecionar = [this](int AIndice) {
        if (AIndice >= 0 && AIndice != FIndiceDocumento && !FCarregandoDocumento)
            SelecionarDocumento(AIndice);
    };
    FGradeDocumentos =
        std::make_unique<TGradeFilhos<TCompraEntradaDocumento>>(grdSecaoDocumento, std::move(definicao));
    // The grid is given the address of the member, not a copy, so replacing or changing
    // FDocumentos needs just an Atualizar to show. The same holds for the sources of the lines and
    // the instalments.
    FGradeDocumentos->Lista().DefinirFonte([this] { return &FDocumentos; });

    connect(btnAdicionarDocumento, &TBotao::clicked, this, [this] { btnAdicionarDocumentoClick(); });
    connect(btnRemoverDocumento, &TBotao::clicked, this, [this] { btnRemoverDocumentoClick(); });
    connect(cmbTipoDocumento, &QComboBox::currentIndexChanged, this, [this] { cmbTipoDocumentoChange(); });
}

// Builds the grid of lines, the button that brings in ordered items and the callbacks that create
// and edit a line. The section frame and the common wiring come from the base form.
void TCompraEntradaForm::CriarSecaoItens()
{
    using L = TColunaCadastro<TCompraEntradaLinha>;
    const TFormatSettings &formato = FormatSettings();
    const QList<L> colunas{
        L{{u"Produto"_s, 300, TTipoColunaCadastro::Texto},
          [](const TCompraEntradaLinha &ALinha) {
              // A line whose product is still to be chosen shows the supplier's own description
              // behind a mark, so the person can tell which goods it stands for.
              return ALinha.SemProduto() ? u"(sem produto) "_s + ALinha.DescricaoFornecedor
                                         : ALinha.DescricaoProduto;
          },
          {}},
        L::TextoDe(u"Apresentação"_s, 180, &TCompraEntradaLinha::DescricaoApresentacao),
        L::ADireita(u"Recebido"_s, 120,
                    [&formato](const TCompraEntradaLinha &ALinha) {
                        // Each line carries its own number of decimals and unit, so a line in
                        // whole boxes and another in fractions of a kilo can sit in the same
                        // column.
                        return TextoExibicao(ALinha.QuantidadeRecebida, ALinha.CasasDecimaisQuantidade,
                                             formato) +
                               u" "_s + ALinha.SiglaUnidadeMedida;
                    }),
        L::ADireita(u"Preço"_s, 110,
                    [&formato](const TCompraEntradaLinha &ALinha) {
                        // The unit price shows four decimals while values show two: a price of
                        // 0.1234 would otherwise read 0.12 and not explain the line's value.
                        return TextoExibicao(ALinha.PrecoUnitario, 4, formato);
                    }),
        L::ADireita(u"Valor"_s, 120,
                    [](const TCompraEntradaLinha &ALinha) { return TextoMoeda(ALinha.ValorProduto()); }),
        L::TextoDe(u"Local"_s, 150, &TCompraEntradaLinha::CodigoLocalEstoque).ComoValor(),
        L{ColunaGradeValor(u"Pedido"_s, 100),
          [](const TCompraEntradaLinha &ALinha) {
              // Zero means the line came from no order and shows as blank.
              return ALinha.NumeroPedido > 0 ? QString::number(ALinha.NumeroPedido) : QString();
          },
          {}},
        L::TextoDe(u"CFOP"_s, 90, &TCompraEntradaLinha::CFOP).ComoValor()};

    TPainelSuperficie *c = CriarSecaoItensCompra(
        u"Itens recebidos e faturados"_s, AlturaSecaoItensEntrada, colunas, u"linha"_s, u"selecionada"_s,
        u"Cada linha vale ao mesmo tempo como o que chegou e como o que a nota cobrou."_s);
    btnTrazerItensPedidos = NomeadoEm(new TBotao(c), "btnTrazerItensPedidos", 24, 8, 113);
    btnTrazerItensPedidos->setText(u"Pedidos"_s);
    btnTrazerItensPedidos->setToolTip(
        u"Traz os itens ainda pendentes dos pedidos abertos deste fornecedor"_s);
    connect(btnTrazerItensPedidos, &TBotao::clicked, this, [this] { btnTrazerItensPedidosClick(); });
    // The grid starts below the button and takes the section height less 92: 300 - 92 = 208, so it
    // ends at 260 and leaves 40 under it. Changing the constant resizes the grid with it.
    FSecaoItens->Grade()->setGeometry(24, 52, 800, AlturaSecaoItensEntrada - 92);

    TDefinicaoGradeFilhos<TCompraEntradaLinha> definicao = DefinicaoLinhasCompra(
        colunas, 0, u"linha(s)"_s, u"Selecione uma linha da entrada."_s, u"Excluir a linha selecionada?"_s);
    // The stock locations are read before the item form opens, as the form receives them as a
    // ready list.
    definicao.NovoItem = [this] {
        CarregarLocais();
        return TCompraEntradaLinha();
    };
    // The form works with FItensPendentes as it stands at this moment, so that list must already
    // match the supplier on screen; PrepararEdicao and fraFornecedorChange refresh it.
    definicao.Editar = [this](TCompraEntradaLinha &ALinha, bool ANovo) {
        return TfrmCompraEntradaItem::Execute(this, &FAPI, FLocais, FItensPendentes, ALinha, ANovo);
    };
    // Any accepted change goes through AtualizarTotais, which also stores the lines back into the
    // document.
    definicao.AoAlterar = [this] { AtualizarTotais(); };
    LigarItens(std::move(definicao));
    FGradeItens->Lista().DefinirFonte([this] { return &FLinhas; });
}

// Builds the payment terms, the box for a document without payment and the grid of instalments.
// The box governs the grid: while it is checked no instalment can be added, changed or removed.
void TCompraEntradaForm::CriarSecaoPagamento()
{
    using P = TColunaCadastro<TCompraDocumentoGravacaoParcela>;
    const QList<P> colunas{
        P::TextoDe(u"Parcela"_s, 140, &TCompraDocumentoGravacaoParcela::NumeroParcela).ComoValor(),
        P{ColunaGradeValor(u"Vencimento"_s, 200),
          [](const TCompraDocumentoGravacaoParcela &AParcela) {
              return AParcela.Vencimento.isValid() ? AParcela.Vencimento.toString(u"dd/MM/yyyy"_s)
                                                   : QString();
          },
          {}},
        P::ADireita(u"Valor"_s, 200, [](const TCompraDocumentoGravacaoParcela &AParcela) {
            return TextoMoeda(AParcela.ValorParcela);
        })};

    TPainelSuperficie *c = CriarSecaoPagamentoCompra(AlturaSecaoPagamentoEntrada, colunas);
    // On the ruler: the terms over four columns and the button over three; the box below over all twelve.
    CriarPrazos(c, 24, 251, 298, 182);
    chkSemPagamento = NomeadoEm(new TCampoMarcacao(u"Sem pagamento (bonificação, amostra ou remessa)"_s, c),
                                "chkSemPagamento", 24, 76, 800);
    connect(chkSemPagamento, &QCheckBox::toggled, this, [this] { chkSemPagamentoClick(); });
    FSecaoPagamento->Grade()->setGeometry(24, 120, 800, AlturaSecaoPagamentoEntrada - 128);

    // An instalment is removed without a question: it is typed again in a moment.
    TDefinicaoGradeFilhos<TCompraDocumentoGravacaoParcela> definicao = DefinicaoLinhasCompra(
        colunas, 1, u"parcela(s)"_s, u"Selecione uma parcela do documento."_s, QString());
    // These conditions are evaluated when the buttons are refreshed, so whatever changes the box
    // must call AtualizarBotoes on the grid, as chkSemPagamentoClick does.
    definicao.PodeAdicionar = [this] { return !chkSemPagamento->isChecked(); };
    definicao.PodeAlterarItem = [this](const TCompraDocumentoGravacaoParcela &) {
        return !chkSemPagamento->isChecked();
    };
    // Removal follows the same rule as alteration. The callback is copied, so this assignment has
    // to come after the one above.
    definicao.PodeRemoverItem = definicao.PodeAlterarItem;
    definicao.NovoItem = [this] {
        // Holds the rule at the point of creation too, should a new instalment be requested while
        // the add button's state is out of date.
        if (chkSemPagamento->isChecked())
            throw EInvalidOperation(u"O documento está marcado como sem pagamento."_s);
        TCompraDocumentoGravacaoParcela parcela;
        // The suggested number is the count plus one: with two instalments in the list the new one
        // starts as 3.
        parcela.NumeroParcela = QString::number(FParcelas.size() + 1);
        return parcela;
    };
    definicao.Editar = [this](TCompraDocumentoGravacaoParcela &AParcela, bool ANovo) {
        return TfrmCompraEntradaParcela::Execute(this, AParcela, ANovo);
    };
    definicao.AoAlterar = [this] { AtualizarTotais(); };
    LigarParcelas(std::move(definicao));
    FGradeParcelas->Lista().DefinirFonte([this] { return &FParcelas; });
}

// Builds the charges and the labels AtualizarTotais writes to. The charges are kept as typed text
// and turned into numbers only when a total is worked out or the document is stored.
void TCompraEntradaForm::CriarSecaoTotais()
{
    TPainelSuperficie *c = CriarSecaoTotaisCompra(152);
    // On the ruler: the four charges over three columns each; then products over four and the document's
    // total over eight; the entry's total of its documents on a row of its own, over all twelve: "Total da
    // entrada (2 documentos): ..." needs more than four columns.
    edtDesconto = CriarCampoValor(c, lblDesconto, "lblDesconto", "edtDesconto", u"Desconto"_s, {24, 8});
    connect(edtDesconto, &QLineEdit::textChanged, this, [this] { edtValorChange(); });
    CriarEncargos(c, {230, 8}, {436, 8}, {642, 8});
    CriarTotalProdutos(c, 24, 76);
    lblTotalDocumento = Nomeado(new QLabel(u"Total do documento: 0,00"_s, c), "lblTotalDocumento");
    lblTotalDocumento->setGeometry(298, 76, 526, 36);
    lblTotalDocumento->setFont(FonteSemibold(12));
    // Created without text: AtualizarTotais fills it once the entry has two documents or more and
    // clears it again below that.
    lblTotalEntrada = Nomeado(new QLabel(c), "lblTotalEntrada");
    lblTotalEntrada->setGeometry(24, 112, 800, 32);
    lblTotalEntrada->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalEntrada->setFont(FonteSemibold(12));
    lblTotalEntrada->setStyleSheet(u"color: %1;"_s.arg(CorPaleta(13).name()));
}

// Declares the import item of the new-entry menu and the three cycle buttons. The codes given here
// come back to EstadoBotao, which decides the state of each button.
void TCompraEntradaForm::CriarAcoes()
{
    FMenuNovo = DeclararMenuNovo(
        {{"FItemImportarXML", u"Importar XML"_s, u"Cria a entrada a partir do XML da nota do fornecedor"_s,
          [this] { FItemImportarXMLClick(); }, CDireitoImportarXML}});
    btnFinalizar = DeclararAcaoCompra("btnFinalizar", u"Finalizar"_s, bcEntradaFinalizar,
                                      [this] { btnFinalizarClick(); });
    btnConferir =
        DeclararAcaoCompra("btnConferir", u"Conferir"_s, bcEntradaConferir, [this] { btnConferirClick(); });
    btnEstornar = DeclararAcaoCompra(
        "btnEstornar", u"Estornar"_s, bcEntradaEstornar, [this] { btnEstornarClick(); }, true);
}

// Works out the state of one cycle button from the entry on screen, the unit's counting mode and
// the rights granted. With no entry shown, the default state is returned.
TEstadoAcaoDocumento TCompraEntradaForm::EstadoBotao(int ABotao) const
{
    const TCompraEntrada *mostrado = RegistroMostrado();
    if (!mostrado)
        return {};
    TDireitosCicloEntrada direitos;
    direitos.Finalizar = DireitoConcedidoPagina(CDireitoFinalizarEntrada);
    direitos.Estornar = DireitoConcedidoPagina(CDireitoEstornarEntrada);
    direitos.Conferir = DireitoConcedidoPagina(CDireitoConferir);
    // The rules answer for the three buttons at once. They depend on FModoEntrada, so the actions
    // must be refreshed after the mode is read; AposCarregarRegistro does so.
    const TBotoesCicloEntrada botoes = BotoesCicloEntrada(
        mostrado->Situacao, true, FModoEntrada.ExigeConferencia(), mostrado->IdUsuarioConferencia, direitos);
    // Any code other than the finish and count ones takes the state of the reversal, so a new
    // button needs its own branch here.
    return EstadoCiclo(ABotao == bcEntradaFinalizar  ? botoes.Finalizar
                       : ABotao == bcEntradaConferir ? botoes.Conferir
                                                     : botoes.Estornar);
}

void TCompraEntradaForm::AoCriar()
{
    TfrmDocumentoCompra::AoCriar();
    MontarSecoesCompra();
    // The grid is left out of the ruler, which then arranges the fields and buttons around it.
    CriarReguaIgnorando(FSecaoDocumento.Conteudo, {grdSecaoDocumento});
}

// The editors are cleared last, because LimparEditores shows a blank document through the three
// grids and these must be in place first.
void TCompraEntradaForm::AoFicarPronto()
{
    TfrmDocumentoCompra::AoFicarPronto();
    FGradeDocumentos->AplicarVisual();
    MontarSecoesLinhas();
    LimparEditores();
}

// Registers the supplier rule and one rule for each check the entry rules know. These cover the
// document on screen; the other documents of the entry are checked in DadosGravacao.
void TCompraEntradaForm::ConfigurarValidacao()
{
    TfrmDocumentoCompra::ConfigurarValidacao();
    Validacao()->Regra(fraFornecedor, CMensagemFornecedorEntrada,
                       [this] { return fraFornecedor->ItemSelecionado().Id > 0; });
    // Links a failure to the control that should show it. Lines and instalments have no single
    // field, so their failures go to the section title.
    const auto controle = [this](TCampoEntrada ACampo) -> QWidget * {
        switch (ACampo) {
        case ceFornecedor:
            return fraFornecedor;
        case ceTipoDocumento:
            return cmbTipoDocumento;
        case ceNumeroDocumento:
            return edtNumeroDocumento;
        case ceChaveAcesso:
            return edtChaveAcesso;
        case ceItens:
            return FSecaoItens->Secao().Titulo;
        case ceFrete:
            return edtFrete;
        case ceSeguro:
            return edtSeguro;
        case ceDesconto:
            return edtDesconto;
        case ceOutrasDespesas:
            return edtOutrasDespesas;
        case ceParcelas:
            return FSecaoPagamento->Secao().Titulo;
        }
        // Reached only by a field the switch does not list; a new kind of check needs a case above
        // to be tied to a control.
        return nullptr;
    };
    // Each rule captures its check by value, as it runs long after this loop has ended. It
    // verifies the whole document again and fails only when its own check is among the failures,
    // so two different problems mark two different controls.
    for (const TFalhaEntrada &checagem : ChecagensDocumentoEntrada())
        Validacao()->Regra(controle(checagem.Campo), checagem.Mensagem, [this, checagem] {
            return !VerificarDocumentoEntrada(DadosDocumentoNaTela(), FormatSettings()).contains(checagem);
        });
}

// Choices, dates and buttons are disabled, while text fields become read-only so their content can
// still be selected and copied.
void TCompraEntradaForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    for (QWidget *controle : std::initializer_list<QWidget *>{
             fraFornecedor, dtpRecebidoEm, cmbTipoDocumento, dtpEmitidoEm, btnAdicionarDocumento, edtPrazos,
             btnGerarParcelas, chkSemPagamento, btnTrazerItensPedidos})
        controle->setEnabled(!ASomenteLeitura);
    for (TCampoTexto *campo : {edtSerieDocumento, edtNumeroDocumento, edtChaveAcesso, edtDesconto, edtFrete,
                               edtSeguro, edtOutrasDespesas})
        campo->setReadOnly(ASomenteLeitura);
    memObservacao->setReadOnly(ASomenteLeitura);
    TfrmDocumentoCompra::AplicarSomenteLeitura(ASomenteLeitura);
    // Comes after the loop because it settles the add button again: outside the editing state that
    // button stays disabled even when the page is not read-only.
    AtualizarBotoesDocumento();
}

// The locations are read before the base starts the new record, so a failed reading leaves the
// page as it was instead of halfway into an inclusion.
void TCompraEntradaForm::PrepararNovo()
{
    CarregarLocais();
    TfrmDocumentoCompra::PrepararNovo();
    FocarCampoInicial();
}

// The situation is checked before anything is requested from the server, and the lists the item
// form needs are read before the base enters edition.
void TCompraEntradaForm::PrepararEdicao()
{
    ExigirSituacaoEditavel(CSituacaoCompraEntradaPendente);
    CarregarLocais();
    // MostrarRegistro empties this list and the supplier handler does nothing while an entry is
    // being shown, so an edition has to load it here.
    CarregarItensPendentes();
    TfrmDocumentoCompra::PrepararEdicao();
}

QList<TCompraEntradaItemListagem> TCompraEntradaForm::ListarRegistros(bool &ATemProximaPagina)
{
    // Indexed by the situation filter. The first code is empty and stands for no filter, and
    // value() also gives an empty code for an index outside the list.
    static const QStringList situacoes{QString(), CSituacaoCompraEntradaPendente,
                                       CSituacaoCompraEntradaFinalizada, CSituacaoCompraEntradaEstornada};
    const TCompraEntradaPagina pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa(),
                                                    situacoes.value(IndiceSituacaoConsulta()), 0);
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Entradas;
}

TCompraEntrada TCompraEntradaForm::ObterRegistro(qint64 AId)
{
    return FAPI.Obter(AId);
}

TCompraEntrada TCompraEntradaForm::GravarRegistro(bool AInclusao)
{
    const TCompraEntradaGravacao dados = DadosGravacao(AInclusao);
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// Gathers what will be saved. The document on screen is stored first, or its latest edits would be
// missing from FDocumentos, which is what is checked and sent.
TCompraEntradaGravacao TCompraEntradaForm::DadosGravacao(bool AInclusao)
{
    GuardarDocumento();
    // The index on screen is passed so that this check covers the others, as the validation rules
    // already cover the visible one. A negative index in the result means nothing was refused.
    const TFalhaDocumentoEntrada falha =
        VerificarOutrosDocumentosEntrada(FDocumentos, FIndiceDocumento, FormatSettings());
    if (falha.IndiceDocumento >= 0) {
        // The refused document comes on screen, so the person sees what the message is about.
        SelecionarDocumento(falha.IndiceDocumento);
        throw EInvalidOperation(falha.Mensagem);
    }
    // The field holds only a date, so the time read with the entry is joined to it: an entry
    // received at 14:35 and moved one day ahead is saved as 14:35 of the new day, converted to
    // UTC. A new entry is sent with version 0, an existing one with the version that was read.
    return GravacaoEntrada(static_cast<int>(fraFornecedor->ItemSelecionado().Id),
                           InstanteUtcDeHoraLocal(dtpRecebidoEm->date(), FHoraRecebimento),
                           memObservacao->TextoAparado(), AInclusao ? 0 : VersaoLida(), FDocumentos);
}

// Reads how the unit works with entries, at most once with success. AAvisar says whether a failure
// may be told to the person; the constructor passes false and the opening of an entry passes true.
void TCompraEntradaForm::LerModoEntrada(bool AAvisar)
{
    if (FModoEntradaLido)
        return;
    try {
        FModoEntrada = FConfiguracaoAPI.Obter();
        // Set only after the reading succeeds, so a failure leaves it false and the next entry
        // opened tries again.
        FModoEntradaLido = true;
    } catch (const Exception &E) {
        // The default configuration takes over after a failure, so the buttons are worked out from
        // a known state.
        FModoEntrada = TConfiguracaoCompra();
        // A unit that requires counting would otherwise lose "Conferir" without a word.
        if (AAvisar && !FFalhaModoAvisada) {
            // Marked before the message is shown, so the warning appears once per page however
            // many later readings fail.
            FFalhaModoAvisada = true;
            MostrarAviso(this, u"Não foi possível ler as configurações de compra da unidade, e a conferência "
                               u"das entradas não aparece enquanto elas não puderem ser lidas.\r\n\r\n"_s +
                                   E.Message());
        }
    }
}

void TCompraEntradaForm::AposCarregarRegistro(const TCompraEntrada &AEntrada)
{
    TfrmDocumentoCompra::AposCarregarRegistro(AEntrada);
    if (!FModoEntradaLido) {
        LerModoEntrada(true);
        // The buttons were last worked out with the default mode; they are computed again now that
        // the mode may have arrived.
        AtualizarAcoes();
    }
}

// Puts a loaded entry on screen: supplier, receipt, note and audit, then its first document
// through MostrarDocumento.
void TCompraEntradaForm::MostrarRegistro(const TCompraEntrada &AEntrada)
{
    // While this is true, fraFornecedorChange neither detaches lines from their orders nor asks
    // the server for pending items. It returns to its former value on every way out, exceptions
    // included.
    const QScopedValueRollback<bool> mostrando(FMostrandoEntrada, true);
    fraFornecedor->DefinirGuardado(AEntrada.IdFornecedor, AEntrada.NomeFornecedor,
                                   AEntrada.CPFouCNPJFornecedor);
    // Remembered here as well, so the next pick is compared with the supplier of this entry and
    // not with that of the one shown before.
    FIdFornecedor = AEntrada.IdFornecedor;
    FItensPendentes.clear();
    // A missing receipt instant falls back to the current moment, so the date field and the kept
    // time have usable values.
    const QDateTime recebido = AEntrada.RecebidoEmUtc.isValid() ? HoraLocalDeInstante(AEntrada.RecebidoEmUtc)
                                                                : AgoraDocumento().toLocalTime();
    dtpRecebidoEm->setDate(recebido.date());
    // The time has no control of its own; it is kept aside so that saving does not turn the
    // receipt into midnight.
    FHoraRecebimento = recebido.time();
    memObservacao->DefinirTexto(AEntrada.Observacao);
    // The terms only serve to generate instalments and are not part of the entry, so text from the
    // previous one must not remain.
    edtPrazos->clear();
    FDocumentos = DocumentosDaEntrada(AEntrada);
    // The rest of the form counts on at least one document: MostrarDocumento does nothing with an
    // empty list and would leave the previous document's data on screen.
    if (FDocumentos.isEmpty())
        FDocumentos.append(NovoDocumentoNFeEntrada(AgoraDocumento().toUTC()));
    MostrarDocumento(0);
    AtualizarResumoObservacao();
    AtualizarAuditoria(AEntrada);
}

// Brings the form to a blank entry with one new document.
void TCompraEntradaForm::LimparEditores()
{
    // Without the grids there is nothing to show a document in; the call from AoFicarPronto comes
    // once they are ready.
    if (!FGradeItens)
        return;
    const QScopedValueRollback<bool> mostrando(FMostrandoEntrada, true);
    fraFornecedor->Limpar();
    FIdFornecedor = 0;
    FItensPendentes.clear();
    // Read once so that the receipt date, the kept time and the issue instant of the new document
    // come from the same moment, even around midnight.
    const QDateTime agora = AgoraDocumento();
    dtpRecebidoEm->setDate(agora.toLocalTime().date());
    FHoraRecebimento = agora.toLocalTime().time();
    memObservacao->clear();
    edtPrazos->clear();
    FDocumentos = {NovoDocumentoNFeEntrada(agora.toUTC())};
    MostrarDocumento(0);
    AtualizarResumoObservacao();
    AtualizarAuditoria(TCompraEntrada());
}

// Reads the active stock locations on first need and keeps them for the life of the page. The flag
// is set after the call, so a reading that throws is attempted again next time.
void TCompraEntradaForm::CarregarLocais()
{
    if (FLocaisCarregados)
        return;
    FLocais = FAPI.ListarLocaisAtivos();
    FLocaisCarregados = true;
}

// Replaces the pending items with those of the supplier now selected. With no supplier the list
// becomes empty without a request, so items of an earlier supplier do not linger.
void TCompraEntradaForm::CarregarItensPendentes()
{
    const qint64 fornecedor = fraFornecedor->ItemSelecionado().Id;
    FItensPendentes = fornecedor > 0 ? FAPI.ListarItensPendentes(static_cast<int>(fornecedor))
                                     : QList<TCompraEntradaItemPendentePedido>();
}

// Loads one document into the controls and makes it the current one. It does not store the
// document that was on screen: callers that want to keep it call GuardarDocumento first.
void TCompraEntradaForm::MostrarDocumento(int AIndice)
{
    if (FDocumentos.isEmpty())
        return;
    // An index out of range is brought to the nearest document: with three documents, 5 becomes 2
    // and -1 becomes 0.
    FIndiceDocumento = qBound(0, AIndice, static_cast<int>(FDocumentos.size()) - 1);
    const TCompraEntradaDocumento &documento = FDocumentos.at(FIndiceDocumento);
    {
        // Filling the fields below raises their change signals one by one. Without this flag the
        // first of them would reach GuardarDocumento and overwrite the document being read with a
        // mix of its data and the previous one's.
        const QScopedValueRollback<bool> carregando(FCarregandoDocumento, true);
        // A type that is not in the list selects the first one, so the combo is not left without a
        // choice.
        const int tipo = CTiposDocumento.indexOf(documento.TipoDocumento);
        cmbTipoDocumento->setCurrentIndex(tipo < 0 ? 0 : tipo);
        edtSerieDocumento->setText(documento.SerieDocumento);
        edtNumeroDocumento->setText(documento.NumeroDocumento);
        edtChaveAcesso->setText(documento.ChaveAcesso);
        const QDateTime emitido = documento.EmitidoEmUtc.isValid()
                                      ? HoraLocalDeInstante(documento.EmitidoEmUtc)
                                      : AgoraDocumento().toLocalTime();
        dtpEmitidoEm->setDate(emitido.date());
        // Kept for the same reason as the receipt time: the issue field shows just the date, and
        // GuardarDocumento joins the two again.
        FHoraEmissao = emitido.time();
        const TEncargosEntrada encargos = EncargosDoDocumento(documento, FormatSettings());
        edtDesconto->setText(encargos.Desconto);
        edtFrete->setText(encargos.Frete);
        edtSeguro->setText(encargos.Seguro);
        edtOutrasDespesas->setText(encargos.OutrasDespesas);
        // At this point FParcelas still holds the instalments of the previous document. The
        // loading flag is what stops the box's handler from clearing them and counting that as an
        // edit.
        chkSemPagamento->setChecked(documento.SemPagamento);
        // From here on, edits go to these copies and return to the document in GuardarDocumento.
        FLinhas = documento.Linhas;
        FParcelas = documento.Parcelas;
        // Called directly because setting the combo to the index it already has raises no signal.
        // It comes after the key is filled, so an internal document ends up with an empty,
        // disabled key.
        cmbTipoDocumentoChange();
        FGradeItens->Atualizar(0);
        FGradeParcelas->Atualizar(0);
        FGradeDocumentos->Atualizar(FIndiceDocumento);
    }
    // Outside the block on purpose: with the loading flag released, AtualizarTotais stores the
    // complete screen and redraws the grid of documents. Any total worked out during the loading
    // is replaced here.
    AtualizarTotais();
    AtualizarBotoesDocumento();
}

// Copies the screen into the current document of FDocumentos. It is called freely, before changing
// documents, before saving and on each recalculation, and repeating it with an unchanged screen is
// harmless.
void TCompraEntradaForm::GuardarDocumento()
{
    // An index outside the list means no document owns the screen. btnRemoverDocumentoClick relies
    // on this when it sets the index to -1.
    if (FIndiceDocumento < 0 || FIndiceDocumento >= FDocumentos.size())
        return;
    const TFormatSettings &formato = FormatSettings();
    TCompraEntradaDocumento &documento = FDocumentos[FIndiceDocumento];
    const QString tipo = TipoDocumentoSelecionado();
    // A combo with no choice is stored under the first type, in line with what MostrarDocumento
    // selects for an unknown one.
    documento.TipoDocumento = tipo.isEmpty() ? CTipoDocumentoCompraNFe : tipo;
    documento.SerieDocumento = Trim(edtSerieDocumento->text());
    documento.NumeroDocumento = Trim(edtNumeroDocumento->text());
    documento.ChaveAcesso = Trim(edtChaveAcesso->text());
    documento.EmitidoEmUtc = InstanteUtcDeHoraLocal(dtpEmitidoEm->date(), FHoraEmissao);
    documento.ValorDesconto = ValorEncargoEntrada(edtDesconto->text(), formato);
    documento.ValorFrete = ValorEncargoEntrada(edtFrete->text(), formato);
    documento.ValorSeguro = ValorEncargoEntrada(edtSeguro->text(), formato);
    documento.ValorOutrasDespesas = ValorEncargoEntrada(edtOutrasDespesas->text(), formato);
    documento.SemPagamento = chkSemPagamento->isChecked();
    documento.Linhas = FLinhas;
    documento.Parcelas = FParcelas;
}

// The order matters: showing first would replace the controls and the current index, and the edits
// of the document being left would be lost.
void TCompraEntradaForm::SelecionarDocumento(int AIndice)
{
    GuardarDocumento();
    MostrarDocumento(AIndice);
}

// Returns the charges as they were typed, without converting them; the calculation and validation
// functions receive the text together with the format.
TEncargosEntrada TCompraEntradaForm::Encargos() const
{
    return {edtDesconto->text(), edtFrete->text(), edtSeguro->text(), edtOutrasDespesas->text()};
}

QString TCompraEntradaForm::TipoDocumentoSelecionado() const
{
    return cmbTipoDocumento->currentIndex() < 0 ? QString() : cmbTipoDocumento->currentText();
}

// Takes the data from the controls and working lists instead of FDocumentos, so the rules judge
// what is on screen without having to store it first.
TDadosVerificacaoDocumentoEntrada TCompraEntradaForm::DadosDocumentoNaTela() const
{
    TDadosVerificacaoDocumentoEntrada dados;
    dados.TipoDocumento = TipoDocumentoSelecionado();
    dados.NumeroDocumento = edtNumeroDocumento->text();
    dados.ChaveAcesso = edtChaveAcesso->text();
    dados.Linhas = FLinhas;
    dados.Encargos = Encargos();
    dados.SemPagamento = chkSemPagamento->isChecked();
    dados.Parcelas = FParcelas;
    return dados;
}

// Central point of recalculation: it rewrites the totals, stores the screen into the current
// document and refreshes the grid of documents. Handlers that change lines, charges or instalments
// end here.
void TCompraEntradaForm::AtualizarTotais()
{
    // Signals from the charges and the payment box can arrive while the sections are still being
    // wired, before the three grids exist.
    if (!FGradeItens || !FGradeParcelas || !FGradeDocumentos)
        return;
    const TFormatSettings &formato = FormatSettings();
    lblTotaisProdutos->setText(u"Produtos: "_s + TextoMoeda(ValorProdutosLinhas(FLinhas)));
    lblTotalDocumento->setText(u"Total do documento: "_s +
                               TextoMoeda(TotalDocumentoEntrada(FLinhas, Encargos(), formato)));
    // While a document is being loaded the controls are incomplete, so nothing is stored from
    // them.
    if (!FCarregandoDocumento) {
        GuardarDocumento();
        // Refreshing the grid may signal a selection; the flag keeps that from being handled as a
        // change of document.
        const QScopedValueRollback<bool> carregando(FCarregandoDocumento, true);
        FGradeDocumentos->Atualizar(FIndiceDocumento);
    }
    // The sum appears only when it says more than the document's own total. Documents of 1000 and
    // 250 give a total for 2 documents of 1250, with the one on screen included because it was
    // stored just above.
    if (FDocumentos.size() >= 2) {
        TNumeroDecimal total;
        for (const TCompraEntradaDocumento &documento : std::as_const(FDocumentos))
            total = total + documento.ValorTotal();
        lblTotalEntrada->setText(
            Formatar(u"Total da entrada (%d documentos): %s"_s, FDocumentos.size(), TextoMoeda(total)));
    } else {
        lblTotalEntrada->clear();
    }
    AtualizarResumosLinhas();
}

// Sets the buttons for adding and removing documents and lets the two other grids refresh theirs.
// It must run whenever the editing state or the number of documents changes.
void TCompraEntradaForm::AtualizarBotoesDocumento()
{
    if (!btnRemoverDocumento)
        return;
    const bool editavel = Editando() && !SomenteLeitura();
    btnAdicionarDocumento->setEnabled(editavel);
    // The last document cannot be removed, which keeps the list from becoming empty;
    // btnRemoverDocumentoClick tests the same limit again.
    btnRemoverDocumento->setEnabled(editavel && FDocumentos.size() >= 2);
    btnRemoverDocumento->setToolTip(FDocumentos.size() >= 2
                                        ? u"Remove o documento selecionado e as linhas dele."_s
                                        : u"A entrada precisa de pelo menos um documento."_s);
    if (FGradeItens)
        FGradeItens->AtualizarBotoes();
    if (FGradeParcelas)
        FGradeParcelas->AtualizarBotoes();
}

// Writes one line for each step the entry has gone through. An entry without an id has no history
// yet and leaves the box empty.
void TCompraEntradaForm::AtualizarAuditoria(const TCompraEntrada &AEntrada)
{
    QStringList linhas;
    if (AEntrada.Id > 0) {
        linhas.append(Formatar(u"Lançada por %s em %s"_s, AEntrada.NomeUsuarioCriacao,
                               TextoInstante(AEntrada.CriadoEmUtc)));
        if (AEntrada.IdUsuarioConferencia > 0)
            linhas.append(Formatar(u"Conferida por %s em %s"_s, AEntrada.NomeUsuarioConferencia,
                                   TextoInstante(AEntrada.ConferidoEmUtc)));
        // Either the instant or the user is enough for the step to be shown, so a partly filled
        // record still appears; a missing instant simply reads as blank. The reversal below
        // follows the same rule.
        if (AEntrada.FinalizadoEmUtc.isValid() || AEntrada.IdUsuarioFinalizacao > 0)
            linhas.append(Formatar(u"Finalizada por %s em %s"_s, AEntrada.NomeUsuarioFinalizacao,
                                   TextoInstante(AEntrada.FinalizadoEmUtc)));
        if (AEntrada.EstornadoEmUtc.isValid() || AEntrada.IdUsuarioEstorno > 0) {
            linhas.append(Formatar(u"Estornada por %s em %s"_s, AEntrada.NomeUsuarioEstorno,
                                   TextoInstante(AEntrada.EstornadoEmUtc)));
            linhas.append(u"Motivo: "_s + AEntrada.MotivoEstorno);
        }
    }
    memAuditoria->DefinirTexto(linhas.join(u"\n"_s));
}

// Reacts to a new supplier. Orders belong to a supplier, so on a real change the lines lose their
// links to orders, in the visible document and in the others alike.
void TCompraEntradaForm::fraFornecedorChange()
{
    const int fornecedor = static_cast<int>(fraFornecedor->ItemSelecionado().Id);
    // The remembered supplier is updated before the early return, so it stays right even when the
    // change came from the program.
    const int anterior = std::exchange(FIdFornecedor, fornecedor);
    if (FMostrandoEntrada || !Editando())
        return;
    // Picking the same supplier again keeps the links and only reads the pending items anew.
    if (fornecedor != anterior) {
        // The links are removed in FDocumentos and FLinhas is then replaced from it, so lines
        // edited on screen have to be stored there first.
        GuardarDocumento();
        for (TCompraEntradaDocumento &documento : FDocumentos)
            DescartarPedidosEntrada(documento.Linhas);
        // The cleaned lines must return to the screen before AtualizarTotais runs, because it
        // stores FLinhas into the document and would otherwise put the old order links back.
        FLinhas = FDocumentos.value(FIndiceDocumento).Linhas;
        FGradeItens->Atualizar(FGradeItens->IndiceSelecionado());
        AtualizarTotais();
    }
    CarregarItensPendentes();
}

// The new document is an internal one and goes to the end of the list. The current one is stored
// before, since MostrarDocumento replaces the whole screen.
void TCompraEntradaForm::btnAdicionarDocumentoClick()
{
    if (!Editando() || SomenteLeitura())
        return;
    GuardarDocumento();
    FDocumentos.append(NovoDocumentoInternoEntrada(AgoraDocumento().toUTC()));
    MostrarDocumento(static_cast<int>(FDocumentos.size()) - 1);
}

void TCompraEntradaForm::btnRemoverDocumentoClick()
{
    if (!Editando() || SomenteLeitura() || FDocumentos.size() < 2)
        return;
    if (!Confirmar(this, u"Excluir o documento selecionado remove tambem as linhas dele. Confirma?"_s))
        return;
    // Copied because the member is reset before the next document is chosen.
    const int indice = FIndiceDocumento;
    FDocumentos.removeAt(indice);
    // Nothing of the removed document may be stored back into the one that takes its place.
    FIndiceDocumento = -1;
    // The document that followed takes the removed one's place, or the new last one when there was
    // none after it: removing index 2 of three shows index 1, removing index 0 shows index 0
    // again.
    MostrarDocumento(qMin(indice, static_cast<int>(FDocumentos.size()) - 1));
}

// Only the electronic types carry an access key. Choosing the internal type erases the key as well
// as disabling the field, so a key typed before does not go along with a document that has none.
void TCompraEntradaForm::cmbTipoDocumentoChange()
{
    const QString tipo = TipoDocumentoSelecionado();
    const bool eletronica = tipo == CTipoDocumentoCompraNFe || tipo == CTipoDocumentoCompraNFCe;
    if (tipo == CTipoDocumentoCompraInterno)
        edtChaveAcesso->clear();
    edtChaveAcesso->setEnabled(eletronica);
}

// Adds one line for each item still pending in the supplier's open orders, after the lines already
// in the document.
void TCompraEntradaForm::btnTrazerItensPedidosClick()
{
    if (!Editando() || SomenteLeitura())
        return;
    if (fraFornecedor->ItemSelecionado().Id <= 0)
        throw EInvalidOperation(u"Selecione o fornecedor antes de buscar os pedidos."_s);
    // LinhaDoItemPendente receives the locations, so they must be loaded before the first line is
    // built.
    CarregarLocais();
    CarregarItensPendentes();
    if (FItensPendentes.isEmpty()) {
        MostrarInformacao(this, u"Não há itens pendentes em pedidos abertos deste fornecedor."_s);
        return;
    }
    // Taken before anything is appended: with three lines in the document, the first new one is at
    // index 3 and is the one selected at the end.
    const int primeiro = static_cast<int>(FLinhas.size());
    // A balance that is no quantity of its item's presentation (11 units of a box of 12) comes in another
    // of the product's: those are asked for once per product, only then.
    QHash<int, QList<TCompraEntradaOpcaoApresentacao>> apresentacoes;
    for (const TCompraEntradaItemPendentePedido &item : std::as_const(FItensPendentes)) {
        TCompraEntradaOpcaoApresentacao propria;
        TNumeroDecimal saldo;
        // Called with no alternatives, this only tests whether the balance fits the item's own
        // presentation; the two output values are not used. The second condition spares a request
        // when two pending items share a product.
        if (!ApresentacaoDoSaldoPendente(item, {}, propria, saldo) &&
            !apresentacoes.contains(item.IdProduto)) {
            TCompraEntradaOpcaoProduto produto;
            FAPI.ObterProdutoCompravel(item.IdProduto, produto);
            apresentacoes.insert(item.IdProduto, produto.Apresentacoes);
        }
        // For a product that was not asked for, value() gives an empty list and the line is built
        // from the item's own presentation.
        FLinhas.append(LinhaDoItemPendente(item, apresentacoes.value(item.IdProduto), FLocais));
    }
    FGradeItens->Atualizar(primeiro);
    AtualizarTotais();
}

// Replaces the whole list of instalments with the one generated from the terms, including any
// typed by hand. The total carries the charges now on screen, and the dates count from the issue
// date of the document, not from the receipt.
void TCompraEntradaForm::btnGerarParcelasClick()
{
    if (!Editando() || SomenteLeitura())
        return;
    const TNumeroDecimal total = TotalDocumentoEntrada(FLinhas, Encargos(), FormatSettings());
    FParcelas = GerarParcelasEntrada(edtPrazos->text(), total, dtpEmitidoEm->date());
    FGradeParcelas->Atualizar(0);
    AtualizarTotais();
}

// Marking a document as without payment discards its instalments, and unmarking does not bring
// them back. During loading nothing is discarded, as the box is then just showing a stored value.
void TCompraEntradaForm::chkSemPagamentoClick()
{
    if (!FCarregandoDocumento && chkSemPagamento->isChecked() && !FParcelas.isEmpty()) {
        FParcelas.clear();
        FGradeParcelas->Atualizar();
    }
    // The grid's permissions read the box directly, so its buttons need a refresh whichever way it
    // was toggled.
    FGradeParcelas->AtualizarBotoes();
    AtualizarTotais();
}

// Runs at every keystroke in a charge. Loading sets the charges one after another, and
// MostrarDocumento recalculates once at the end instead.
void TCompraEntradaForm::edtValorChange()
{
    if (!FCarregandoDocumento)
        AtualizarTotais();
}

// Finishes the entry on screen after asking the server for its divergences. With none, a plain
// question is asked; with some, the divergence form takes its place and refusing it stops here.
void TCompraEntradaForm::btnFinalizarClick()
{
    const TCompraEntrada *mostrado = DocumentoParaAcao(bcEntradaFinalizar);
    if (!mostrado)
        return;
    QList<TCompraDivergenciaApurada> apuradas;
    {
        // The block limits the hourglass to the request, so the normal cursor is back before a
        // question or form opens.
        const TCursorAmpulheta ampulheta;
        apuradas = FAPI.ApurarDivergencias(mostrado->Id);
    }
    QString pergunta;
    if (apuradas.isEmpty())
        pergunta = u"Finalizar a entrada lança o estoque e o custo, e ela não poderá mais ser alterada. "
                   u"Confirma?"_s;
    else if (!TfrmCompraEntradaDivergencia::Execute(this, mostrado->Numero, apuradas))
        return;
    // After the divergence form has been accepted the question is still empty, so the person is
    // not given a second text to confirm. The id and version sent are those of the entry handed to
    // the callback.
    ExecutarAcaoDocumento(
        btnFinalizar, pergunta,
        [this](const TCompraEntrada &AEntrada) { return FAPI.Finalizar(AEntrada.Id, AEntrada.Versao); },
        QString());
}

// EstornarComMotivo obtains the reason and hands it to the callback, which sends it with the id
// and version of the entry.
void TCompraEntradaForm::btnEstornarClick()
{
    EstornarComMotivo(bcEntradaEstornar, u"Estornar a entrada"_s, u"O estorno da entrada exige um motivo."_s,
                      [this](const TCompraEntrada &AEntrada, const QString &AMotivo) {
                          return FAPI.Estornar(AEntrada.Id, AEntrada.Versao, AMotivo);
                      });
}

// Opens the counting form for the entry's items and sends the result. The mode of the unit tells
// the form whether to hide the expected quantities, and leaving the form without confirming sends
// nothing.
void TCompraEntradaForm::btnConferirClick()
{
    const TCompraEntrada *mostrado = DocumentoParaAcao(bcEntradaConferir);
    if (!mostrado)
        return;
    QList<TCompraEntradaItemConferencia> contagem;
    if (!TfrmCompraConferencia::Execute(this, mostrado->Numero, ItensParaConferir(*mostrado),
                                        FModoEntrada.EsconderQuantidadeEsperada(), contagem))
        return;
    // The count is captured by value, so the callback holds its own copy of what was confirmed.
    ExecutarAcaoDocumento(
        btnConferir, QString(),
        [this, contagem](const TCompraEntrada &AEntrada) {
            return FAPI.Conferir(AEntrada.Id, AEntrada.Versao, contagem);
        },
        u"Conferência registrada. A entrada passou a valer o que foi contado."_s);
}

// Creates an entry from the XML of a supplier's invoice and opens it. It does not start while
// another operation or an edition is under way, nor without the right to import.
void TCompraEntradaForm::FItemImportarXMLClick()
{
    if (Processando() || Editando() || !DireitoConcedidoPagina(CDireitoImportarXML))
        return;
    CarregarLocais();
    // The import has to be given a stock location, so this is settled before the person is asked
    // to choose a file.
    if (FLocais.isEmpty()) {
        MostrarAviso(
            this,
            u"Nenhum local de estoque ativo nesta unidade. Cadastre o local antes de importar a nota."_s);
        return;
    }
    const auto principal =
        std::find_if(FLocais.cbegin(), FLocais.cend(),
                     [](const TCompraEntradaOpcaoLocal &ALocal) { return ALocal.Principal; });
    // The location marked as main is preferred; without one, the first of the list is used. The
    // list is known not to be empty here, which constFirst requires.
    const int idLocal = principal != FLocais.cend() ? principal->Id : FLocais.constFirst().Id;
    QString caminho;
    if (!EscolherArquivo(this, u"Escolha o XML da nota"_s, u"XML da NF-e (*.xml)"_s, caminho))
        return;
    TCompraNFeResultadoImportacao resultado;
    try {
        // Two callbacks share resultado by reference: the first imports and fills it, the second
        // reads it to write the message. They point at local variables, so they must both run
        // before this method returns.
        AbrirDocumentoCriado(
            [this, &caminho, idLocal, &resultado] {
                resultado = FAPINFe.Importar(caminho, idLocal);
                TCompraEntrada criada;
                // Only the id is filled in; the remaining fields of this entry keep their defaults
                // and should not be relied on.
                criada.Id = resultado.IdEntrada;
                return criada;
            },
            [&resultado] {
                // With 10 items in the invoice and 7 recognised, the message asks for the products
                // of the remaining lines; when the two counts match, it moves on to checking the
                // goods.
                if (resultado.ItensReconhecidos < resultado.ItensDaNota)
                    return Formatar(u"A nota tem %d itens e o Quelvora reconheceu %d. Escolha o produto das "
                                    u"linhas restantes antes de finalizar a entrada."_s,
                                    resultado.ItensDaNota, resultado.ItensReconhecidos);
                return u"Todos os itens da nota foram reconhecidos. Confira o que chegou e finalize a "
                       u"entrada."_s;
            });
    } catch (const ECompraNFeFornecedorNaoCadastrado &E) {
        // Only the case of an unregistered supplier is handled here; other failures go on to the
        // caller. The exception carries the issuer's data, shown so that the person can register
        // the supplier and import again.
        const TCompraNFeEmitente &emitente = E.Emitente();
        MostrarAviso(this, Formatar(u"%s%s%sCNPJ: %s%sRazão social: %s%sCidade: %s/%s"_s, E.Message(),
                                    u"\r\n"_s, u"\r\n"_s, emitente.CPFouCNPJ, u"\r\n"_s, emitente.RazaoSocial,
                                    u"\r\n"_s, emitente.NomeCidade, emitente.SiglaEstado));
    }
}
