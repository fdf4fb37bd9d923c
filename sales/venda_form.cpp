/*
 * Lets a user list, write, finish and delete sales, on top of the shared sale-document page, which
 * supplies the client, prices, totals and item editing. CriarControles builds the sections first
 * and then hands their editors to the header and the action buttons. A loaded sale lives in
 * FDocumentoAtual, which the display methods, the right and status checks and the actions read.
 * Saving goes through GravarRegistro, which checks the consumer's document before DadosGravacao
 * gathers the fields for the API. Finishing and the quote links work on the sale shown, while the
 * two entries of the new menu create a sale from a quote or an order.
 */
#include "sales/venda_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_form.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/validacao.h"
#include "sales/venda_exibicao.h"
#include "sales/venda_finalizacao_form.h"
#include "sales/venda_item_form.h"
#include "sales/venda_orcamento_fonte_pesquisa.h"
#include "sales/venda_pedido_fonte_pesquisa.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int LimiteObservacao = 250;
constexpr int LimiteIdExterno = 60;
constexpr int AlturaSecaoItens = 300;
constexpr int AlturaSecaoParcelas = 200;
// Zero-based position of the withdrawn column in the list built by CriarSecaoItens, where the
// sequence is 0, the total 7 and the stock place 8. A column added or moved before it needs this
// number changed too, or AtualizarColunaRetirado hides the wrong one.
constexpr int ColunaRetirado = 9;
constexpr int LarguraRetirado = 120;

const QString CSelecioneItem = u"Selecione um item da venda."_s;
const QString CDireitoFinalizar = u"FINALIZAR"_s;
const QString CDireitoAlterar = u"ALTERAR"_s;
// The server's answer code that FinalizarVenda pairs with its extra question, so it has to match
// the API's text exactly.
const QString CCodigoMercadoriaReservada = u"VENDA_MERCADORIA_RESERVADA_AVISO"_s;

// The dialog in place of the finishing dialog; none: the finishing dialog itself.
TVendaForm::TDialogoFinalizacao &DialogoFinalizacao()
{
    // A function-local static, so one replacement holds for every sale page in the process and is
    // built on first use. While it holds no function, FinalizarVenda opens the built-in dialog.
    static TVendaForm::TDialogoFinalizacao dialogo;
    return dialogo;
}

// The three statuses the page knows, with their text, tone and hint. The reversed one keeps a raw
// %d in its hint, which AposMostrarRegistro fills with the reversal's number once a sale is shown.
// Its place at index 2 matters, because the fallback status is copied from there.
TSituacoesDocumento SituacoesVenda()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {{CSituacaoVendaPendente, u"Pendente"_s, stAlerta,
                             u"Ainda não movimentou estoque nem gerou parcela."_s, true, true, 15, 16},
                            {CSituacaoVendaFinalizada, u"Finalizada"_s, stSucesso,
                             u"Finalizada e imutável."_s, false, false, 13, 14},
                            {CSituacaoVendaEstornada, u"Estornada"_s, stPerigo,
                             u"Estornada pelo estorno nº %d."_s, false, false, 17, 18}};
    // Whatever else the server may answer can only be looked at: it reads as reversed.
    situacoes.Outra = situacoes.Conhecidas.at(2);
    // The copy must not carry the reversed code as well: it keeps the same look, but a comparison
    // by Codigo cannot mistake an unknown status for a real reversal.
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

QString TextoQuantidade(const TNumeroDecimal &AQuantidade, const TVendaItem &AItem)
{
    return TextoExibicao(AQuantidade, AItem.CasasDecimaisQuantidade, FormatSettings()) + u" "_s +
           AItem.SiglaUnidadeMedida;
}

// The withdrawn quantity is held in the base unit, so it is converted to the line's presentation
// before display. The sold quantity in TextoQuantidade is taken in the presentation already and is
// only formatted.
QString TextoRetirado(const TVendaItem &AItem)
{
    return TextoBaseNaApresentacaoVenda(AItem.QuantidadeRetiradaBase, AItem);
}

} // namespace

// The quote and order sources receive the addresses of FAPI and FPedidoAPI, so those two members
// must be built before the sources and must stay alive for as long as a search can use them.
// FOrigemFonte needs no API: EscolherOrcamentoAnexado fills it with the quotes of the sale on
// screen.
TVendaForm::TVendaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoVenda(AOwner, AHTTP, AContexto, u"/vendas"_s)
    , FAPI(AHTTP, AContexto)
    , FPedidoAPI(AHTTP, AContexto)
    , FOrcamentoFonte(std::make_shared<TVendaOrcamentoFontePesquisa>(&FAPI))
    , FOrigemFonte(std::make_shared<TVendaOrigemFontePesquisa>())
    , FPedidoFonte(std::make_shared<TVendaPedidoFontePesquisa>(&FPedidoAPI))
{
    setWindowTitle(u"Vendas"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Venda"_s;
    textos.NovoRegistro = u"Nova venda"_s;
    textos.SelecioneRegistro = u"Selecione uma venda na lista."_s;
    textos.NaoEmEdicao = u"A venda não está em edição."_s;
    textos.Excluido = u"Venda excluída com sucesso."_s;
    textos.NenhumSelecionado = u"Nenhuma venda selecionada"_s;
    textos.Selecionado = u"Selecionada: "_s;
    DefinirTextos(textos);
    DefinirTextosDocumento(
        {u"Venda nº %d"_s,
         u"Somente uma venda pendente pode ser alterada. Uma venda finalizada se desfaz na tela Estornos de "
         u"Venda."_s,
         u"Uma venda finalizada não pode ser excluída. Finalizada se desfaz na tela Estornos de Venda."_s,
         u"Deseja realmente excluir a venda nº %d?"_s});
    DefinirSituacoes(SituacoesVenda());
    using C = TColunaCadastro<TVendaItemListagem>;
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         ColunaSituacao(u"Situação"_s, 120), C::TextoDe(u"Cliente"_s, 300, &TVendaItemListagem::NomeCliente),
         C::TextoDe(u"Vendedor"_s, 220, &TVendaItemListagem::NomeVendedor).ComoNome(),
         C::TextoDe(u"Canal"_s, 180, &TVendaItemListagem::DescricaoCanalVenda),
         C::ADireita(
             u"Itens"_s, 70,
             [](const TVendaItemListagem &ALinha) { return QString::number(ALinha.QuantidadeItens); }),
         C::ADireita(u"Total (R$)"_s, 140,
                     [](const TVendaItemListagem &ALinha) { return TextoValorVenda(ALinha.TotalVenda); }),
         C::DataHoraDe(u"Criada em"_s, 150,
                       [](const TVendaItemListagem &ALinha) { return ALinha.CriadoEmUtc; })},
        2);
}

TVendaForm::~TVendaForm() = default;

TDescritorPagina TVendaForm::Descritor()
{
    TDescritorPagina descritor{u"vendas-venda"_s, u"Vendas"_s, u"VENDA"_s};
    // Altering is the register's own right; the page also asks it by name, for the quote links.
    descritor.DireitosAdicionais = {CDireitoFinalizar, CDireitoAlterar};
    return descritor;
}

// Swaps the stored dialog and gives back the one it replaced, so a caller can put the earlier one
// back afterwards. Passing an empty function returns the page to the built-in dialog.
TVendaForm::TDialogoFinalizacao TVendaForm::DefinirDialogoFinalizacao(TDialogoFinalizacao ADialogo)
{
    return std::exchange(DialogoFinalizacao(), std::move(ADialogo));
}

// The order matters: CriarCabecalho hands over the external number's label and editor made in
// CriarSecaoDados, and the initial field needs fraCliente to exist. The four filter captions must
// also stay in the order of the status list in ListarRegistros, which is picked by index.
void TVendaForm::CriarControles()
{
    TfrmDocumentoVenda::CriarControles();
    CriarFiltrosCadastro(
        u"Número, cliente ou vendedor"_s,
        u"Pressione F5 para pesquisar. Vendas pendentes podem ser excluídas; finalizadas se desfazem por estorno."_s,
        0, true, {u"Todas"_s, u"Pendentes"_s, u"Finalizadas"_s, u"Estornadas"_s});
    CriarSecaoDados();
    CriarSecaoItens();
    CriarSecaoConsumidor();
    CriarSecaoTotais(u"Total da venda (R$)"_s);
    CriarSecaoPagamento();
    CriarSecaoObservacao(LimiteObservacao);
    CriarCabecalho();
    CriarAcoes();
    DefinirCampoInicial(fraCliente->CampoCodigo());
}

void TVendaForm::CriarSecaoDados()
{
    // On the ruler: the creation over three columns, the channel over five, the external number over four;
    // then client and seller, table and condition, six columns each.
    TPainelSuperficie *c = CriarSecaoDadosVenda(u"Dados da venda"_s, 212, u"Criada em"_s);
    CriarCanalVenda(230, 319);
    lblIdExterno = RotuloEm(c, "lblIdExterno", u"Número"_s, 573, 8, 251);
    edtIdExterno = NomeadoEm(new TCampoTexto(c), "edtIdExterno", 573, 32, 251);
    edtIdExterno->DefinirLimiteDigitacao(LimiteIdExterno);
    // Label and editor start hidden and go to the header in CriarCabecalho. The number becomes
    // compulsory through the rule in ConfigurarValidacao, which asks the header whether the
    // channel demands it.
    lblIdExterno->hide();
    edtIdExterno->hide();
    CriarPessoasEPrecos();
}

void TVendaForm::CriarSecaoItens()
{
    using I = TColunaCadastro<TVendaItem>;
    const QList<I> colunas{
        ColunaSequencia(),
        I::TextoDe(u"Código"_s, 130, &TVendaItem::CodigoInterno).ComoValor(),
        I::TextoDe(u"Produto"_s, 280, &TVendaItem::DescricaoProduto),
        I::TextoDe(u"Apresentação"_s, 160, &TVendaItem::DescricaoApresentacao).ComoNome(),
        I::ADireita(
            u"Quantidade"_s, 110,
            [](const TVendaItem &AItem) { return TextoQuantidade(AItem.QuantidadeApresentacao, AItem); }),
        I::ADireita(u"Preço tabela"_s, 110,
                    [](const TVendaItem &AItem) { return TextoPrecoVenda(AItem.PrecoTabela); }),
        I::ADireita(u"Preço praticado"_s, 120,
                    [](const TVendaItem &AItem) {
                        // A bonus line shows the word in place of its price, so that it is not
                        // read as an ordinary sale at that price.
                        return AItem.Bonificacao ? u"Bonificação"_s : TextoPrecoVenda(AItem.PrecoVendido);
                    }),
        I::ADireita(u"Total"_s, 120,
                    [](const TVendaItem &AItem) { return TextoValorVenda(AItem.TotalItem); }),
        I::TextoDe(u"Local de estoque"_s, 180, &TVendaItem::DescricaoLocalEstoque),
        I::ADireita(u"Retirado"_s, LarguraRetirado, TextoRetirado)};
    // The dialog edits the line it is given by reference, and the same call serves a new line and
    // an existing one, told apart by ANovo. It takes the product source and the context from the
    // header at the moment it opens, so it works with what the header holds then.
    CriarSecaoLinhasItens(u"Itens da venda"_s, AlturaSecaoItens, colunas, 7, CSelecioneItem, "lblItensAjuda",
                          lblItensAjuda, [this](TVendaItem &AItem, bool ANovo) {
                              return TVendaItemForm::Executar(this, FCabecalho->ProdutoFonte(),
                                                              FCabecalho->Contexto(), AItem, ANovo);
                          });
}

void TVendaForm::CriarSecaoConsumidor()
{
    // The document's caption changes width with what is typed ("CPF", "Doc. estrangeiro").
    const auto campos =
        TfrmDocumentoVenda::CriarSecaoConsumidor({{"Nome", u"Nome"_s, 0, 2},
                                                  {"Documento", u"CPF/CNPJ/Doc. estrangeiro"_s, 0, 1},
                                                  {"Telefone", u"Telefone"_s, 0, 1}});
    // The fields come back in the order of the list above, so a field inserted there shifts these
    // positions and would tie an editor to the wrong member.
    std::tie(lblConsumidorNome, edtConsumidorNome) = campos.at(0);
    std::tie(lblConsumidorDocumento, edtConsumidorDocumento) = campos.at(1);
    std::tie(lblConsumidorTelefone, edtConsumidorTelefone) = campos.at(2);
    // The check runs once the focus has settled where the person sent it, so it may send the focus back.
    AoDeixarCampo(edtConsumidorDocumento, [this] {
        QMetaObject::invokeMethod(
            this, [this] { edtConsumidorDocumentoExit(); }, Qt::QueuedConnection);
    });
    connect(edtConsumidorDocumento, &QLineEdit::textChanged, this, [this] { DocumentoConsumidorAlterado(); });
}

void TVendaForm::CriarSecaoPagamento()
{
    using P = TColunaCadastro<TVendaParcela>;
    const QList<P> colunas{
        P::ADireita(u"Nº"_s, 80,
                    [](const TVendaParcela &AParcela) { return QString::number(AParcela.Numero); })
            .Alinhada(Qt::AlignLeft)
            .ComoValor(),
        P{ColunaGradeValor(u"Vencimento"_s, 180),
          [](const TVendaParcela &AParcela) { return AParcela.Vencimento.toString(u"dd/MM/yyyy"_s); },
          {}},
        P::ADireita(u"Valor"_s, 180,
                    [](const TVendaParcela &AParcela) { return TextoValorVenda(AParcela.Valor); }),
        P::ADireita(u"Liquidado"_s, 180,
                    [](const TVendaParcela &AParcela) { return TextoValorVenda(AParcela.ValorLiquidado); })};
    const QList<TColunaGradeCadastro> grade = GradeDasColunas(colunas);
    const TSecaoEdicao secao =
        CriarSecaoEdicao(u"SecaoPagamento"_s, u"Parcelas da venda"_s, AlturaSecaoParcelas);
    FSecaoPagamento = new TSecaoLinhas(secao, u"Parcelas"_s, grade, 1, {}, this);
    FSecaoPagamento->Grade()->setObjectName(u"grdParcelas"_s);
    // With a section height of 200 the grid is 152 high and ends at 160, and the help line starts
    // at 166 and ends at 190. Both derive from AlturaSecaoParcelas, so changing that constant
    // moves them together.
    FSecaoPagamento->Grade()->setGeometry(24, 8, 800, AlturaSecaoParcelas - 48);
    lblParcelasAjuda = CriarTextoAjuda(secao.Conteudo, "lblParcelasAjuda", QString());
    lblParcelasAjuda->setGeometry(24, AlturaSecaoParcelas - 34, 800, 24);
    TDefinicaoGradeFilhos<TVendaParcela> definicao;
    definicao.Colunas = colunas;
    definicao.ColunaPrincipal = 1;
    definicao.VisualCelula = [](int AColuna, const TVendaParcela &, TGradeCelulaVisual &AVisual) {
        // Column 2 is the instalment's value, after the number (0) and the due date (1).
        // Reordering the columns means changing this index.
        if (AColuna == 2) {
            AVisual.CorTexto = CorPaleta(13);
            AVisual.Semibold = true;
        }
    };
    FParcelas = std::make_unique<TGradeFilhos<TVendaParcela>>(FSecaoPagamento->Grade(), std::move(definicao));
}

void TVendaForm::CriarCabecalho()
{
    TEditoresCabecalhoVenda editores;
    editores.RotuloIdExterno = lblIdExterno;
    editores.IdExterno = edtIdExterno;
    CriarCabecalhoVenda(editores, TTextosCabecalhoVenda::Venda());
}

void TVendaForm::CriarAcoes()
{
    FMenuNovo = DeclararMenuNovo(
        {{"FItemMenuOrcamento", u"Gerar a partir de um orçamento"_s,
          u"Cria a venda com o que foi orçado para o cliente"_s, [this] { FItemMenuOrcamentoClick(); }},
         {"FItemMenuPedido", u"Gerar a partir de um pedido"_s,
          u"Cria a venda com o que falta vender de um pedido aberto"_s, [this] { FItemMenuPedidoClick(); }}});
    // Both status lists name the pending status alone, and the right is the separate FINALIZAR
    // one. FinalizarVenda tests status and right again, so the method does not depend on the
    // button's state.
    TAcaoDocumento finalizar{
        "btnFinalizar",
        u"Finalizar"_s,
        u"Baixa o estoque, grava o custo e gera as parcelas. Depois disso a venda não muda mais."_s,
        {CSituacaoVendaPendente},
        {CSituacaoVendaPendente},
        CDireitoFinalizar,
        [this] { FinalizarVenda(); }};
    finalizar.DicaSemDireito = u"Você não tem permissão para finalizar vendas."_s;
    btnFinalizar = DeclararAcao(finalizar);
    TAcaoDocumento maisAcoes{"btnMaisAcoes",           u"Mais ações"_s, QString(), {CSituacaoVendaPendente},
                             {CSituacaoVendaPendente}, CDireitoAlterar, {}};
    maisAcoes.DicaSemDireito = u"Você não tem permissão para alterar vendas."_s;
    // Each entry names the altering right itself, besides the button that opens the menu. The
    // removal entry also carries a condition, evaluated against the sale on screen: it needs at
    // least one quote attached.
    maisAcoes.Menu = {{"FItemTrazerOrcamento", u"Trazer orçamento"_s,
                       u"Acrescenta a esta venda o que foi orçado em outra proposta"_s,
                       [this] { FItemTrazerOrcamentoClick(); }, CDireitoAlterar},
                      {"FItemTirarOrcamento", u"Tirar orçamento"_s,
                       u"Desliga a venda de um orçamento; as linhas dele continuam aqui"_s,
                       [this] { FItemTirarOrcamentoClick(); }, CDireitoAlterar,
                       [this] { return !FDocumentoAtual.Orcamentos.isEmpty(); }}};
    btnMaisAcoes = DeclararAcao(maisAcoes);
    FMenuMaisAcoes = btnMaisAcoes->MenuSuspenso();
}

bool TVendaForm::PodeFinalizar() const
{
    return DireitoConcedidoPagina(CDireitoFinalizar);
}

bool TVendaForm::PodeAlterarVenda() const
{
    return DireitoConcedidoPagina(CDireitoAlterar);
}

// False when no sale is shown, since RegistroMostrado may give null. The status is compared
// through MesmoTextoASCII rather than ==, as the code comes from the server.
bool TVendaForm::PendenteMostrada() const
{
    const TVenda *mostrada = RegistroMostrado();
    return mostrada && MesmoTextoASCII(mostrada->Situacao, CSituacaoVendaPendente);
}

// Finishes the pending sale on screen in three steps: the server prepares the condition,
// instalments and traced lines, the dialog lets the person settle them, and the result goes back
// with the finishing request. Cancelling the dialog leaves after the first step, before any
// finishing request is sent.
void TVendaForm::FinalizarVenda()
{
    if (!PendenteMostrada() || !PodeFinalizar() || Processando())
        return;
    TVendaPreparacaoFinalizacao preparacao;
    {
        // The inner block ends the busy state as soon as the preparation has arrived. Without it
        // the guard would still be held while the dialog is open and when ExecutarAcaoDocumento
        // starts.
        const TProcessamento processamento(*this);
        preparacao = FAPI.PrepararFinalizacao(FDocumentoAtual.Id);
    }
    TVendaFinalizacao dados;
    // The version is that of the sale as it was shown before the dialog opened, so the request
    // refers to the state the person was looking at.
    dados.Versao = FDocumentoAtual.Versao;
    const TDialogoFinalizacao &dialogo = DialogoFinalizacao();
    const bool confirmada =
        dialogo ? dialogo(this, preparacao, dados.Parcelas, dados.Itens)
                : TVendaFinalizacaoForm::Executar(this, preparacao, dados.Parcelas, dados.Itens);
    if (!confirmada)
        return;
    // The dialog's answer stays in dados, and the lambda just writes the confirmation flag into it
    // before sending. A repeated call after the reserved-goods question therefore carries the same
    // instalments and lots, without opening the dialog again. As dados is captured by reference,
    // the action has to run before this method returns.
    ExecutarAcaoDocumento(btnFinalizar, QString(),
                          [this, &dados](const TVenda &AVenda, bool AConfirmado) {
                              dados.ConfirmaMercadoriaReservada = AConfirmado;
                              return FAPI.Finalizar(AVenda.Id, dados);
                          },
                          QString(), {CCodigoMercadoriaReservada, u"Vender mesmo assim?"_s});
}

// Answers true without a question when the source does not have the quote, when the quote has no
// valid date, or when it is still good today. The expiry day itself counts as valid: a quote good
// until 10/03 passes on 10/03 and asks from 11/03 on. AFinal is the closing question, which
// differs between creating a sale and adding to one.
bool TVendaForm::ConfirmarOrcamentoVencido(qint64 AId, const QString &AFinal)
{
    TVendaOrcamentoItemListagem orcamento;
    if (!FOrcamentoFonte->Obter(AId, orcamento) || !orcamento.DataValidade.isValid() ||
        orcamento.DataValidade >= AgoraDocumento().date())
        return true;
    return Confirmar(
        this, Formatar(u"O orçamento nº %s venceu em %s.\r\n\r\nOs preços podem estar desatualizados. "_s,
                       QString::number(orcamento.Numero), orcamento.DataValidade.toString(u"dd/MM/yyyy"_s)) +
                  AFinal);
}

void TVendaForm::FItemMenuOrcamentoClick()
{
    if (!PodeIncluir() || Processando())
        return;
    // The source is shared with FItemTrazerOrcamentoClick, which restricts it to one client.
    // Setting -1 here replaces that client; otherwise a search made after bringing a quote would
    // still be tied to the earlier sale's client.
    FOrcamentoFonte->DefinirCliente(-1);
    TItemPesquisa orcamento;
    // The test stops at the first refusal, so a cancelled search does not go on to the expiry
    // question with an empty item.
    if (!TPesquisaForm::Execute(this, FOrcamentoFonte, ConfiguracaoPesquisaOrcamentosAbertos(), QString(),
                                orcamento) ||
        !ConfirmarOrcamentoVencido(orcamento.Id, u"Gerar a venda mesmo assim?"_s))
        return;
    AbrirDocumentoCriado([this, &orcamento] { return FAPI.GerarDeOrcamento(orcamento.Id); });
}

void TVendaForm::FItemMenuPedidoClick()
{
    if (!PodeIncluir() || Processando())
        return;
    TItemPesquisa pedido;
    if (!TPesquisaForm::Execute(this, FPedidoFonte, ConfiguracaoPesquisaPedidosAbertos(), QString(), pedido))
        return;
    AbrirDocumentoCriado([this, &pedido] { return FAPI.GerarDePedido(pedido.Id); });
}

void TVendaForm::FItemTrazerOrcamentoClick()
{
    if (!PendenteMostrada() || !PodeAlterarVenda() || Processando())
        return;
    // Restricts the search to the client of the sale on screen. It is set at each click because
    // the source keeps the last value and the new-sale menu changes it.
    FOrcamentoFonte->DefinirCliente(FDocumentoAtual.IdPessoa);
    TItemPesquisa orcamento;
    if (!TPesquisaForm::Execute(this, FOrcamentoFonte, ConfiguracaoPesquisaOrcamentosAbertos(), QString(),
                                orcamento) ||
        !ConfirmarOrcamentoVencido(orcamento.Id, u"Trazer mesmo assim?"_s))
        return;
    ExecutarAcaoDocumento(
        nullptr, QString(),
        // The answer is the whole sale as it now stands: shown as answered, never read again, so a read that
        // fails after it cannot hide a quote that was brought.
        [this, &orcamento](const TVenda &AVenda) {
            return FAPI.TrazerOrcamento(AVenda.Id, orcamento.Id, AVenda.Versao);
        },
        QString());
}

// Gives the quote to detach: the single one directly, or the one picked in a search when there are
// several. Returns 0 when the search is cancelled. The caller has already ruled out an empty list,
// which would otherwise open a search with nothing to pick.
qint64 TVendaForm::EscolherOrcamentoAnexado()
{
    const QList<TVendaOrigemOrcamento> &anexados = FDocumentoAtual.Orcamentos;
    if (anexados.size() == 1)
        return anexados.constFirst().IdVendaOrcamento;
    FOrigemFonte->Definir(anexados);
    TItemPesquisa orcamento;
    if (!TPesquisaForm::Execute(this, FOrigemFonte, ConfiguracaoPesquisaOrcamentosDaVenda(), QString(),
                                orcamento))
        return 0;
    return orcamento.Id;
}

void TVendaForm::FItemTirarOrcamentoClick()
{
    if (!PendenteMostrada() || !PodeAlterarVenda() || Processando() || FDocumentoAtual.Orcamentos.isEmpty())
        return;
    const qint64 id = EscolherOrcamentoAnexado();
    if (id <= 0)
        return;
    // The choice brings back an id, while the question must show the number people know, so it is
    // looked up among the attached quotes.
    qint64 numero = 0;
    for (const TVendaOrigemOrcamento &anexado : std::as_const(FDocumentoAtual.Orcamentos))
        if (anexado.IdVendaOrcamento == id)
            numero = anexado.NumeroOrcamento;
    ExecutarAcaoDocumento(
        nullptr,
        Formatar(
            u"Tirar o orçamento nº %s desta venda?\r\n\r\nAs linhas que vieram dele continuam na venda; o "
            u"que muda é que ele não será dado como ganho quando ela for finalizada."_s,
            QString::number(numero)),
        [this, id](const TVenda &AVenda) { return FAPI.DesvincularOrcamento(AVenda.Id, id); }, QString());
}

// The base goes first, then the item grid is assembled, and only after that is the withdrawn
// column hidden or shown, since that works on the grid's finished columns.
void TVendaForm::AoFicarPronto()
{
    TfrmDocumentoVenda::AoFicarPronto();
    MontarSecaoItens();
    FSecaoPagamento->Montar(true);
    FParcelas->AplicarVisual();
    FParcelas->Atualizar();
    AtualizarColunaRetirado();
}

void TVendaForm::ConfigurarValidacao()
{
    // The base rules are kept and this page's are added to them: at least one line, the origin's
    // number when the channel demands one, and the limits on the discount over the total.
    TfrmDocumentoVenda::ConfigurarValidacao();
    Validacao()->Regra(FSecaoItens->Grade(), u"A venda precisa de pelo menos um item."_s,
                       [this] { return FItens->Lista().QuantidadeLinhas() > 0; });
    Validacao()->Regra(edtIdExterno, u"Este canal exige o número da origem."_s, [this] {
        return !FCabecalho->ExigeIdExterno() || !FCabecalho->IdExterno().isEmpty();
    });
    // In the line-by-line mode the discount is the lines' own, already inside the subtotal.
    RegrasDescontoNoTotal(u"O desconto da venda não pode ser negativo."_s);
}

void TVendaForm::AposMostrarRegistro(const TVenda &AVenda)
{
    TfrmDocumentoVenda::AposMostrarRegistro(AVenda);
    const TSituacaoDocumento *situacao = Situacoes().Procurar(AVenda.Situacao);
    // Replaces what the base displayed in two cases: a reversed sale, whose hint needs its number,
    // and a status Procurar does not find. For reversal 12 the hint becomes "Estornada pelo
    // estorno nº 12.". The test on Id leaves a sale not yet saved with the base's display.
    if (AVenda.Id > 0 && (!situacao || situacao->Codigo == CSituacaoVendaEstornada)) {
        const TSituacaoDocumento &estornada = Situacoes().Outra;
        DefinirSituacao(estornada.Texto, estornada.Tom, Formatar(estornada.Dica, AVenda.NumeroEstorno));
    }
}

QList<TVendaItemListagem> TVendaForm::ListarRegistros(bool &ATemProximaPagina)
{
    // Same order as the filter captions given in CriarControles: index 1 is pending, 2 finished, 3
    // reversed, and 0 is the entry for all of them. value() tolerates an index outside the list,
    // where at() would assert.
    static const QStringList situacoes{QString(), CSituacaoVendaPendente, CSituacaoVendaFinalizada,
                                       CSituacaoVendaEstornada};
    const TVendaPagina pagina = FAPI.Listar(TextoPesquisa(), situacoes.value(IndiceSituacaoConsulta()),
                                            PaginaAtual(), TamanhoPagina());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Vendas;
}

// The document is checked here again because the check on leaving the field is queued and may not
// have run when saving starts. A person answering that it is not a foreign document stops the save
// with this exception; a malformed foreign one stops it with the exception raised inside the
// check.
TVenda TVendaForm::GravarRegistro(bool AInclusao)
{
    if (!VerificarDocumentoConsumidor())
        throw EInvalidOpException(u"Corrija o documento do consumidor ou deixe o campo em branco."_s);
    const TVendaGravacao dados = DadosGravacao(AInclusao);
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// Gathers the whole sale from the screen: the base fills the common fields, then come the header's
// external number and discount, the consumer and the lines. It reads without checking, so
// GravarRegistro has to verify the document first, as that also settles FConsumidorEstrangeiro.
TVendaGravacao TVendaForm::DadosGravacao(bool AInclusao) const
{
    TVendaGravacao dados;
    PreencherGravacao(dados, AInclusao);
    dados.IdExterno = FCabecalho->IdExterno();
    dados.DescontoForma = FCabecalho->DescontoForma();
    dados.DescontoPercentual = FCabecalho->DescontoPercentual();
    dados.DescontoValor = FCabecalho->DescontoValor();
    dados.Consumidor.Nome = Trim(edtConsumidorNome->text());
    // Just one of the two document fields is filled, and the flag decides which. The other keeps
    // its initial value, so changing from a foreign document to a CPF does not send both.
    if (FConsumidorEstrangeiro)
        dados.Consumidor.DocumentoEstrangeiro =
            NormalizarDocumentoEstrangeiro(edtConsumidorDocumento->text());
    else
        dados.Consumidor.CPFouCNPJ = Trim(edtConsumidorDocumento->text());
    dados.Consumidor.Telefone = Trim(edtConsumidorTelefone->text());
    // The page has no e-mail field: the one the sale came with (from a quote, say) goes back as it was read.
    dados.Consumidor.Email = FDocumentoAtual.Consumidor.Email;
    for (const TVendaItem &item : Itens()) {
        // The shared part of a line comes from LinhaGravacao; the stock place and the order line
        // belong to a sale and are added here. Leaving out the order line's id would send the sale
        // back without that link.
        TVendaGravacaoItem linha = LinhaGravacao<TVendaGravacaoItem>(item);
        linha.IdLocalEstoque = item.IdLocalEstoque;
        linha.IdVendaPedidoItem = item.IdVendaPedidoItem;
        dados.Itens.append(linha);
    }
    return dados;
}

void TVendaForm::MostrarCamposDaPagina(const TVenda &AVenda)
{
    MostrarConsumidor(AVenda.Consumidor);
    AtualizarColunaRetirado();
    MostrarParcelas();
}

void TVendaForm::MostrarConsumidor(const TVendaConsumidor &AConsumidor)
{
    edtConsumidorNome->setText(AConsumidor.Nome);
    // Set before the key is computed and the caption updated, because both depend on it.
    FConsumidorEstrangeiro = !AConsumidor.DocumentoEstrangeiro.isEmpty();
    edtConsumidorDocumento->setText(FConsumidorEstrangeiro ? AConsumidor.DocumentoEstrangeiro
                                                           : AConsumidor.CPFouCNPJ);
    edtConsumidorTelefone->setText(AConsumidor.Telefone);
    // A document that came with the sale counts as already verified, so saving without touching it
    // does not ask again whether it is foreign. An empty one leaves no key.
    FDocumentoConsumidorVerificado =
        Trim(edtConsumidorDocumento->text()).isEmpty() ? QString() : ChaveDocumentoConsumidor();
    AtualizarRotuloDocumento();
    AtualizarSecaoConsumidor();
}

// Reloads the grid and words the help line by case: no instalments yet, instalments adjusted by a
// named user at finishing, or those the payment condition generated. The section's summary has its
// own singular, so 0, 1 and 3 read "Sem parcelas", "1 parcela" and "3 parcelas".
void TVendaForm::MostrarParcelas()
{
    FParcelas->Lista().Carregar(FDocumentoAtual.Parcelas);
    FParcelas->Atualizar();
    const int quantidade = static_cast<int>(FDocumentoAtual.Parcelas.size());
    if (quantidade == 0)
        lblParcelasAjuda->setText(u"As parcelas nascem quando a venda é finalizada."_s);
    else if (FDocumentoAtual.ParcelasAjustadas)
        lblParcelasAjuda->setText(Formatar(u"%d parcela(s). Ajustadas por %s na finalização."_s, quantidade,
                                           FDocumentoAtual.NomeUsuarioAjusteParcelas));
    else
        lblParcelasAjuda->setText(
            Formatar(u"%d parcela(s), como a condição de pagamento gerou."_s, quantidade));
    FSecaoPagamento->AtualizarResumo(quantidade == 0   ? u"Sem parcelas"_s
                                     : quantidade == 1 ? u"1 parcela"_s
                                                       : Formatar(u"%d parcelas"_s, quantidade));
}

// The base writes the creation line and calls the lambda for this page's own. Lines are appended
// in the order they should be read, and the terminal, adjustment, order and reversal lines are
// left out when the sale has no such data. A sale with two quotes gets two quote lines.
void TVendaForm::MostrarHistorico()
{
    const TVenda &v = FDocumentoAtual;
    MostrarHistoricoVenda(
        v, u"Venda ainda não gravada."_s, u"Criada por %s em %s."_s, [&v](QStringList &ALinhas) {
            if (!v.IdentificacaoTerminal.isEmpty())
                ALinhas.append(Formatar(u"Digitada em %s."_s, v.IdentificacaoTerminal));
            AnexarEventoHistorico(ALinhas, u"Finalizada por %s em %s."_s, v.NomeUsuarioFinalizacao,
                                  v.FinalizadoEmUtc);
            if (v.ParcelasAjustadas)
                ALinhas.append(Formatar(u"Parcelas ajustadas por %s."_s, v.NomeUsuarioAjusteParcelas));
            AnexarDescontoAcimaDoLimite(ALinhas, v);
            for (const TVendaOrigemOrcamento &orcamento : v.Orcamentos)
                ALinhas.append(Formatar(u"Gerada a partir do orçamento nº %d."_s, orcamento.NumeroOrcamento));
            if (v.IdVendaPedido > 0)
                ALinhas.append(Formatar(u"Gerada a partir do pedido nº %d."_s, v.NumeroPedido));
            AnexarBonificacoes(ALinhas, v);
            if (v.NumeroEstorno > 0)
                ALinhas.append(Formatar(u"Estornada pelo estorno nº %d."_s, v.NumeroEstorno));
        });
}

void TVendaForm::AtualizarColunaRetirado()
{
    QTableWidget *grade = FSecaoItens->Grade();
    const bool retirada = FDocumentoAtual.UsaEtapaRetirada;
    grade->setColumnHidden(ColunaRetirado, !retirada);
    // The declared width is applied again whenever the column is shown, which overrides a width
    // dragged by hand earlier.
    if (retirada)
        grade->setColumnWidth(ColunaRetirado, LarguraRetirado);
}

// Chooses the caption from the text and the flag. Emptiness is tested first and the foreign flag
// before the classification, so a document accepted as foreign keeps that caption while it is
// edited. Text that is neither CPF (type 1) nor CNPJ (type 2) keeps the general caption.
void TVendaForm::AtualizarRotuloDocumento()
{
    const QString texto = edtConsumidorDocumento->text();
    QString rotulo = u"CPF/CNPJ/Doc. estrangeiro"_s;
    if (Trim(texto).isEmpty())
        rotulo = u"CPF/CNPJ/Doc. estrangeiro"_s;
    else if (FConsumidorEstrangeiro)
        rotulo = u"Doc. estrangeiro"_s;
    else if (const int tipo = ClassificarDocumento(LimparDocumento(texto)); tipo == 1)
        rotulo = u"CPF"_s;
    else if (tipo == 2)
        rotulo = u"CNPJ"_s;
    lblConsumidorDocumento->setText(rotulo);
}

void TVendaForm::DocumentoConsumidorAlterado()
{
    // Reacts when the person has emptied the field, and not while the page itself is filling it.
    // Clearing the flag and the key makes the next document be judged afresh instead of inheriting
    // the earlier foreign answer; a partial edit leaves both until the next check.
    if (FPreenchendo || !Trim(edtConsumidorDocumento->text()).isEmpty())
        return;
    FConsumidorEstrangeiro = false;
    FDocumentoConsumidorVerificado.clear();
    AtualizarRotuloDocumento();
}

// Identifies a document together with the way it was read. The prefix keeps the two readings
// apart: the same digits accepted as foreign ("E:") do not count as verified once the flag says
// Brazilian ("B:").
QString TVendaForm::ChaveDocumentoConsumidor() const
{
    const QString texto = edtConsumidorDocumento->text();
    return FConsumidorEstrangeiro ? u"E:"_s + NormalizarDocumentoEstrangeiro(texto)
                                  : u"B:"_s + LimparDocumento(texto);
}

// Returns true for an empty, already verified or newly accepted document, and false when the
// person says it is not foreign. A foreign document of the wrong form raises EInvalidOpException.
// It may open a question and move the focus, so it is not a plain test.
bool TVendaForm::VerificarDocumentoConsumidor()
{
    const QString texto = edtConsumidorDocumento->text();
    if (Trim(texto).isEmpty() || ChaveDocumentoConsumidor() == FDocumentoConsumidorVerificado)
        return true;
    const int tipo = ClassificarDocumento(LimparDocumento(texto));
    if (tipo == 1 || tipo == 2) {
        // A valid CPF or CNPJ overrides an earlier foreign answer, so correcting the text is
        // enough to return to the Brazilian reading.
        FConsumidorEstrangeiro = false;
    } else {
        // Asked once per document: while the flag stands, later edits go straight to the format
        // check. After a refusal the flag stays false, so the next check asks again.
        if (!FConsumidorEstrangeiro) {
            if (!Confirmar(this, u"Isto não é um CPF nem um CNPJ válido.\r\nÉ um documento de estrangeiro?"_s,
                           false))
                return false;
            FConsumidorEstrangeiro = true;
            edtConsumidorTelefone->setFocus(Qt::OtherFocusReason);
        }
        if (!EhDocumentoEstrangeiroValido(texto)) {
            AtualizarRotuloDocumento();
            // Nothing is recorded as verified, so the next check tests the text again. The limits
            // 5 and 20 only fill the message and must follow whatever EhDocumentoEstrangeiroValido
            // accepts.
            throw EInvalidOpException(
                Formatar(u"O documento estrangeiro deve ter de %d a %d caracteres, usando somente letras, "
                         u"números e os sinais : . + - / ( )."_s,
                         5, 20));
        }
    }
    AtualizarRotuloDocumento();
    // Taken after the flag is settled, since the key's prefix depends on it; earlier, the stored
    // key could differ from the one the next check computes.
    FDocumentoConsumidorVerificado = ChaveDocumentoConsumidor();
    return true;
}

void TVendaForm::edtConsumidorDocumentoExit()
{
    // The call arrives queued, so by now editing may have ended or another sale may be loading,
    // and each state is tested again. FVerificandoDocumento blocks a second check from starting
    // while this one has its question or warning open.
    if (SomenteLeitura() || FPreenchendo || FVerificandoDocumento || !Editando())
        return;
    // Restores the flag on every way out, including an exception the catch below does not take; a
    // flag left true would silence later checks.
    const QScopedValueRollback<bool> verificando(FVerificandoDocumento, true);
    try {
        // Both a refusal and a malformed document send the focus back to the field. Here the
        // exception becomes a warning, whereas on saving it goes on and stops the save.
        if (!VerificarDocumentoConsumidor())
            edtConsumidorDocumento->setFocus(Qt::OtherFocusReason);
    } catch (const EInvalidOpException &E) {
        MostrarAviso(this, E.Message());
        edtConsumidorDocumento->setFocus(Qt::OtherFocusReason);
    }
}
