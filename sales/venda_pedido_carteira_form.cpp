/*
 * Lists the open sales orders page by page and shows the opened one with its data, lines and note,
 * all read only, next to two actions that ask the server to hand out free stock. One server answer
 * feeds both views: ListarRegistros returns the rows, ObterRegistro picks the opened one out of
 * them and MostrarRegistro fills the fields and the line grid. Both click handlers check the right
 * and the busy state, call the server and then search the page again, so new figures come from the
 * server and not from sums made here. The line grid has to exist before FItens wraps it, and
 * AoFicarPronto draws it last.
 */
#include "sales/venda_pedido_carteira_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "sales/venda_exibicao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Descritor declares this right and PodeDistribuir tests it. Both must use the same text, or the
// right granted to the page would not be the one checked.
const QString CDireitoDistribuir = u"DISTRIBUIR"_s;
constexpr int AlturaSecaoItensCarteira = 300;

QString TextoDataCarteira(const QDate &AData)
{
    return FormatarDataDia(AData);
}

// A base quantity of the line with its decimals (more when it has them) and the base unit.
QString TextoQuantidadeCarteira(const TNumeroDecimal &AQuantidade, const TVendaPedidoItemCarteira &AItem)
{
    // The same line supplies the decimals and the unit, so a quantity must be passed with the line
    // it was read from.
    return Formatar(u"%s %s"_s, TextoQuantidadeLinhaVenda(AQuantidade, AItem), AItem.SiglaUnidadeBase);
}

// Some line waits without reservation while the unit has that product free.
bool HaParaDistribuir(const TVendaPedidoNaCarteira &APedido)
{
    // Both conditions must hold on the same line. An order with one line pending 10 and 0 free,
    // and another pending 0 and 5 free, answers false; so does an order without lines.
    return std::any_of(
        APedido.Itens.cbegin(), APedido.Itens.cend(), [](const TVendaPedidoItemCarteira &AItem) {
            return AItem.QuantidadePendenteBase.EhPositivo() && AItem.DisponivelBase.EhPositivo();
        });
}

} // namespace

TVendaPedidoCarteiraForm::TVendaPedidoCarteiraForm(QWidget *AOwner, THTTP *AHTTP,
                                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(u"Carteira de Pedidos"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Pedido"_s;
    textos.SelecioneRegistro = u"Selecione um pedido na lista."_s;
    textos.NenhumSelecionado = u"Nenhum pedido selecionado"_s;
    textos.NomeRegistros = u"pedidos"_s;
    DefinirTextos(textos);
    using C = TColunaCadastro<TVendaPedidoNaCarteira>;
    // Turns a pointer to an int member into the function that writes the cell. The pointer is
    // captured by value because the columns keep the function after the constructor has returned.
    const auto inteiro = [](int TVendaPedidoNaCarteira::*AMembro) {
        return [AMembro](const TVendaPedidoNaCarteira &ALinha) { return QString::number(ALinha.*AMembro); };
    };
    DefinirColunas(
        {C{{u"Pedido"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaPedidoNaCarteira &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         C::TextoDe(u"Cliente"_s, 280, &TVendaPedidoNaCarteira::NomeCliente),
         C::TextoDe(u"Vendedor"_s, 200, &TVendaPedidoNaCarteira::NomeVendedor).ComoNome(),
         C::TextoDe(u"Pedido do cliente"_s, 150, &TVendaPedidoNaCarteira::NumeroPedidoCliente).ComoValor(),
         C{ColunaGradeValor(u"Data pedida"_s, 120),
           [](const TVendaPedidoNaCarteira &ALinha) { return TextoDataCarteira(ALinha.DataPedidaCliente); },
           {}},
         C::ADireita(u"Dias aberto"_s, 100, inteiro(&TVendaPedidoNaCarteira::DiasEmAberto)),
         C::ADireita(u"Com saldo"_s, 110, inteiro(&TVendaPedidoNaCarteira::ItensComSaldo)),
         C::ADireita(u"Sem reserva"_s, 120, inteiro(&TVendaPedidoNaCarteira::ItensSemReserva)),
         C{ColunaGradeValor(u"Mercadoria livre"_s, 150),
           [](const TVendaPedidoNaCarteira &ALinha) {
               // The cell stays blank when nothing can be distributed, so the orders worth acting
               // on stand out. It is worked out from the lines that came with the row, without
               // another call to the server.
               return HaParaDistribuir(ALinha) ? u"Há para distribuir"_s : QString();
           },
           {}}},
        1);
}

TVendaPedidoCarteiraForm::~TVendaPedidoCarteiraForm() = default;

TDescritorPagina TVendaPedidoCarteiraForm::Descritor()
{
    TDescritorPagina descritor{u"vendas-pedidos-carteira"_s, u"Carteira de Pedidos"_s, u"VENDA_PEDIDO"_s};
    // The page offers no deletion and asks for one right beyond the usual ones, the distribution
    // right that enables both buttons.
    descritor.SemExclusao = true;
    descritor.DireitosAdicionais = {CDireitoDistribuir};
    return descritor;
}

void TVendaPedidoCarteiraForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    const TFiltrosCadastro &filtros = CriarFiltrosCadastro(
        u"Número, cliente, vendedor ou pedido do cliente"_s,
        u"Pressione F5 para pesquisar. Os pedidos abertos aparecem do mais antigo para o mais novo; as "
        u"quantidades estão na unidade base."_s,
        0, false);
    TPainelSuperficie *painel = PainelFiltros();
    // On the ruler: the search over four columns, the check box over five, the button over the last three.
    filtros.edtPesquisa->setGeometry(24, 41, 250, 40);
    // ListarRegistros reads this box when it runs, so ticking it does nothing by itself here: no
    // signal is connected, and the choice counts from the next search.
    chkSomentePendentes =
        Nomeado(new TCampoMarcacao(u"Só com saldo sem reserva"_s, painel), "chkSomentePendentes");
    chkSomentePendentes->setGeometry(299, 41, 319, 40);
    btnDistribuirTudo = Nomeado(new TBotao(painel), "btnDistribuirTudo");
    btnDistribuirTudo->setText(u"Distribuir tudo"_s);
    // The three controls end where the data fields below do: 24 + 250 = 274 for the search, 299 +
    // 319 = 618 for the box and 642 + 182 = 824 for this button.
    btnDistribuirTudo->setGeometry(642, 41, 182, 40);
    connect(btnDistribuirTudo, &QPushButton::clicked, this,
            &TVendaPedidoCarteiraForm::btnDistribuirTudoClick);
    // The help is longer than the strip is wide: it wraps onto a second line, which the strip grows for.
    painel->resize(848, 132);
    filtros.lblStatusConsulta->setWordWrap(true);
    // The help is 800 wide between two margins of 24, which makes the 848 of the panel, and it
    // ends at 86 + 44 = 130, inside the panel's height of 132. A longer help text needs both
    // heights raised.
    filtros.lblStatusConsulta->setGeometry(24, 86, 800, 44);
    CriarSecaoDados();
    CriarSecaoItens();
    FSecaoObservacao = CriarSecaoEdicao(u"SecaoObservacao"_s, u"Observação"_s, 120);
    auto *leiaute = new QHBoxLayout(FSecaoObservacao.Conteudo);
    leiaute->setContentsMargins(24, 8, 24, 8);
    memObservacao = Nomeado(new TCampoTextoLongo(FSecaoObservacao.Conteudo), "memObservacao");
    memObservacao->setReadOnly(true);
    // Tab moves on to the next control instead of acting inside the text, so the keyboard is not
    // held in a field that cannot be edited.
    memObservacao->setTabChangesFocus(true);
    leiaute->addWidget(memObservacao);
    // The first condition ties the action to viewing with an order shown, the second to the
    // distribution right. Both are functions, so they answer for the state at the time they are
    // asked and not for the state at creation.
    btnDistribuir = AdicionarAcaoRodape(
        "btnDistribuir", u"Distribuir mercadoria"_s, bsPrincipal,
        [this](TEstadoCrud AEstado) { return AEstado == ecVisualizando && RegistroMostrado(); }, false,
        [this] { return PodeDistribuir(); });
    connect(btnDistribuir, &QPushButton::clicked, this, &TVendaPedidoCarteiraForm::btnDistribuirClick);
}

void TVendaPedidoCarteiraForm::CriarSecaoDados()
{
    FSecaoDados = CriarSecaoEdicao(u"SecaoDados"_s, u"Dados do pedido"_s, 144);
    TPainelSuperficie *c = FSecaoDados.Conteudo;
    // Puts the label at AY and its read-only field 24 pixels below, both with the same width: a
    // label at 76 has its field at 100.
    const auto campo = [c](const char *ARotulo, const char *ANome, const QString &ATexto, int AX, int AY,
                           int ALargura) {
        RotuloEm(c, ARotulo, ATexto, AX, AY, ALargura);
        auto *edt = NomeadoEm(new TCampoTexto(c), ANome, AX, AY + 24, ALargura);
        edt->setReadOnly(true);
        return edt;
    };
    // On the ruler: the client's name over eight columns and the seller's over four; then the four short
    // values over three each.
    edtCliente = campo("lblCliente", "edtCliente", u"Cliente"_s, 24, 8, 525);
    edtVendedor = campo("lblVendedor", "edtVendedor", u"Vendedor"_s, 573, 8, 251);
    // Each of the four fields starts 206 after the one before, 182 of width plus a gap of 24: 24,
    // 230, 436 and 642. The last one ends at 824, level with the seller's field above.
    edtNumeroPedidoCliente =
        campo("lblNumeroPedidoCliente", "edtNumeroPedidoCliente", u"Pedido do cliente"_s, 24, 76, 182);
    edtDataPedida = campo("lblDataPedida", "edtDataPedida", u"Data pedida pelo cliente"_s, 230, 76, 182);
    edtLiberadoEm = campo("lblLiberadoEm", "edtLiberadoEm", u"Liberado em"_s, 436, 76, 182);
    edtDiasEmAberto = campo("lblDiasEmAberto", "edtDiasEmAberto", u"Dias em aberto"_s, 642, 76, 182);
}

void TVendaPedidoCarteiraForm::CriarSecaoItens()
{
    using I = TColunaCadastro<TVendaPedidoItemCarteira>;
    // Captures only the member pointer, by value, because the columns go on using the returned
    // function after this method ends. The line itself is passed in at each call and brings its
    // own unit and decimals.
    const auto quantidade = [](TNumeroDecimal TVendaPedidoItemCarteira::*AMembro) {
        return [AMembro](const TVendaPedidoItemCarteira &AItem) {
            return TextoQuantidadeCarteira(AItem.*AMembro, AItem);
        };
    };
    // This one list shapes the empty grid and later fills its rows through FItens, so headers and
    // cells cannot drift apart when a column is added or moved.
    const QList<I> colunas{
        I{ColunaGradeValor(u"Seq"_s, 50),
          [](const TVendaPedidoItemCarteira &AItem) { return QString::number(AItem.Sequencia); },
          {}},
        I::TextoDe(u"Código"_s, 120, &TVendaPedidoItemCarteira::CodigoInterno).ComoValor(),
        I{{u"Produto"_s, 280, TTipoColunaCadastro::Texto},
          [](const TVendaPedidoItemCarteira &AItem) {
              // A bonus line is marked in its text, which tells it apart from a sold line of the
              // same product.
              return AItem.Bonificacao ? AItem.DescricaoProduto + u" (bonificação)"_s
                                       : AItem.DescricaoProduto;
          },
          {}},
        I::ADireita(u"Pedido"_s, 120, quantidade(&TVendaPedidoItemCarteira::QuantidadePedidaBase)),
        I::ADireita(u"Atendido"_s, 120, quantidade(&TVendaPedidoItemCarteira::QuantidadeAtendidaBase)),
        I::ADireita(u"Falta"_s, 120, quantidade(&TVendaPedidoItemCarteira::SaldoBase)),
        I::ADireita(u"Reservado"_s, 120, quantidade(&TVendaPedidoItemCarteira::QuantidadeReservadaBase)),
        I::ADireita(u"Sem reserva"_s, 120, quantidade(&TVendaPedidoItemCarteira::QuantidadePendenteBase)),
        I::ADireita(u"Estoque livre"_s, 150, [](const TVendaPedidoItemCarteira &AItem) {
            // Only a negative balance becomes words. Exactly zero is still written as a quantity
            // with its unit, while -3 reads "Sem mercadoria".
            return AItem.DisponivelBase.EhNegativo() ? u"Sem mercadoria"_s
                                                     : TextoQuantidadeCarteira(AItem.DisponivelBase, AItem);
        })};
    const TSecaoItensDocumento secao = CriarSecaoItensDocumento(
        u"Itens do pedido"_s, AlturaSecaoItensCarteira, GradeDasColunas(colunas), 2, {}, "lblAjudaItens");
    FSecaoItens = secao.Linhas;
    FSecaoItens->Grade()->setObjectName(u"grdItens"_s);
    lblAjudaItens = secao.Ajuda;
    TDefinicaoGradeFilhos<TVendaPedidoItemCarteira> definicao;
    definicao.Colunas = colunas;
    // Columns count from zero: Seq is 0, Código 1 and Produto 2. A column put in before Produto
    // moves this index.
    definicao.ColunaPrincipal = 2;
    // FItens works on the grid that the section above has just made, so it can only be built after
    // FSecaoItens is set.
    FItens =
        std::make_unique<TGradeFilhos<TVendaPedidoItemCarteira>>(FSecaoItens->Grade(), std::move(definicao));
}

void TVendaPedidoCarteiraForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    // Nothing is created, changed or deleted here: an entry is opened from the list only.
    OcultarAcao(acNovo);
    OcultarAcao(acEditar);
    OcultarAcao(acExcluir);
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
    CriarRegua(FSecaoObservacao.Conteudo);
    AplicarVisualBotao(btnDistribuirTudo, false, false);
    // palette() gives a read-only reference, so the colour is changed on a copy and the copy is
    // set back.
    QPalette paleta = chkSomentePendentes->palette();
    paleta.setColor(QPalette::WindowText, CorPaleta(4));
    chkSomentePendentes->setPalette(paleta);
    DefinirSomenteLeitura(true);
}

// The strip grows by 24 over the height it has at this moment, not to a fixed value, so this step
// must run once: a second run would add another 24.
void TVendaPedidoCarteiraForm::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    // The query strip grows by the help's second line.
    pnlTopoConsulta->setFixedHeight(pnlTopoConsulta->height() + 24);
    // The grid is mounted first, then styled, then drawn from the list FItens holds, which is
    // empty until an order is shown.
    FSecaoItens->Montar(false);
    FItens->AplicarVisual();
    FItens->Atualizar();
}

// The button states, the tooltips and both click handlers ask here, so what the screen offers and
// what a click does follow the same test.
bool TVendaPedidoCarteiraForm::PodeDistribuir() const
{
    return DireitoConcedidoPagina(CDireitoDistribuir);
}

void TVendaPedidoCarteiraForm::AtualizarAcoes()
{
    TfrmCadastro::AtualizarAcoes();
    // The button is null until CriarControles makes it; a refresh that comes earlier ends after
    // the base's part.
    if (!btnDistribuirTudo)
        return;
    const QString semDireito = u"Você não tem permissão para distribuir mercadoria."_s;
    // Disabled while a request is running as well, which keeps a second distribution from being
    // started over the first.
    btnDistribuirTudo->setEnabled(PodeDistribuir() && !Processando());
    btnDistribuirTudo->setToolTip(PodeDistribuir()
                                      ? u"Reparte a mercadoria livre entre os pedidos que esperam, do "
                                        u"mais antigo liberado para o mais novo."_s
                                      : semDireito);
    // Only the tooltip is set here. When this button applies is decided by the two conditions
    // given to AdicionarAcaoRodape.
    btnDistribuir->setToolTip(
        PodeDistribuir()
            ? u"Reserva para este pedido a mercadoria livre que houver para os itens que esperam."_s
            : semDireito);
}

QString TVendaPedidoCarteiraForm::IdentificacaoDoRegistro() const
{
    const std::optional<TVendaPedidoNaCarteira> &atual = RegistroAtual();
    return atual ? Formatar(u"Pedido nº %d"_s, atual->Numero) : TfrmCadastro::IdentificacaoDoRegistro();
}

void TVendaPedidoCarteiraForm::AposMostrarRegistro(const TVendaPedidoNaCarteira &APedido)
{
    TfrmCadastro::AposMostrarRegistro(APedido);
    // A record without a positive id is the blank one, not an order. Without this test its zero
    // count would read as "Reservado".
    if (APedido.Id <= 0) {
        LimparSituacao();
        return;
    }
    // Goes by the count the server sent with the row and does not recount the lines: 0 shows
    // "Reservado", 2 shows "2 item(ns) com saldo sem reserva."
    if (APedido.ItensSemReserva <= 0)
        DefinirSituacao(u"Reservado"_s, stSucesso, u"Todo o saldo está reservado."_s);
    else
        DefinirSituacao(u"Aguardando mercadoria"_s, stAlerta,
                        Formatar(u"%d item(ns) com saldo sem reserva."_s, APedido.ItensSemReserva));
}

QList<TVendaPedidoNaCarteira> TVendaPedidoCarteiraForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The filter is built anew from the controls at each call, so moving to another page after
    // changing the search or the box already uses the new values.
    TVendaPedidoFiltroCarteira filtro;
    filtro.Pesquisa = TextoPesquisa();
    filtro.SomentePendentes = chkSomentePendentes->isChecked();
    const TVendaPedidoPaginaCarteira pagina = FAPI.Carteira(filtro, PaginaAtual(), TamanhoPagina());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Pedidos;
}

// The detail is the book's row itself: nothing is read from the server.
TVendaPedidoNaCarteira TVendaPedidoCarteiraForm::ObterRegistro(qint64 AId)
{
    // Only the rows now loaded are searched, so an order that sits on another page is not found
    // and ends in the exception below.
    for (const TVendaPedidoNaCarteira &pedido : Registros())
        if (pedido.Id == AId)
            return pedido;
    throw EInvalidOperation(Textos().SelecioneRegistro);
}

TVendaPedidoNaCarteira TVendaPedidoCarteiraForm::GravarRegistro(bool)
{
    // The actions that lead to saving are hidden in AoCriar; the exception keeps the page read
    // only even if a call gets here by another way.
    throw EInvalidOpException(u"A carteira de pedidos não é alterada aqui."_s);
}

void TVendaPedidoCarteiraForm::ExcluirRegistroRemoto(qint64)
{
    throw EInvalidOpException(u"A carteira de pedidos não é alterada aqui."_s);
}

void TVendaPedidoCarteiraForm::MostrarRegistro(const TVendaPedidoNaCarteira &APedido)
{
    edtCliente->setText(APedido.NomeCliente);
    edtVendedor->setText(APedido.NomeVendedor);
    edtNumeroPedidoCliente->setText(APedido.NumeroPedidoCliente);
    edtDataPedida->setText(TextoDataCarteira(APedido.DataPedidaCliente));
    edtLiberadoEm->setText(FormatarDataHoraLocal(APedido.LiberadoEmUtc));
    // The blank record shows an empty field, while a real order with no full day open shows "0".
    edtDiasEmAberto->setText(APedido.Id > 0 ? QString::number(APedido.DiasEmAberto) : QString());
    memObservacao->DefinirTexto(APedido.Observacao);
    // The lines go into the list before the grid is refreshed; the other way round the grid would
    // still draw the previous order's lines.
    FItens->Lista().Carregar(APedido.Itens);
    FItens->Atualizar(0);
    // Counts the lines that came with the row, which need not equal the "Com saldo" figure of the
    // list.
    lblAjudaItens->setText(Formatar(u"%d item(ns)."_s, APedido.Itens.size()));
}

QString TVendaPedidoCarteiraForm::DescricaoRegistro(const TVendaPedidoNaCarteira &APedido) const
{
    return Formatar(u"Pedido nº %d · %s"_s, APedido.Numero, APedido.NomeCliente);
}

void TVendaPedidoCarteiraForm::btnDistribuirClick()
{
    const TVendaPedidoNaCarteira *mostrado = RegistroMostrado();
    if (!mostrado || !PodeDistribuir() || Processando())
        return;
    // The id is copied now because mostrado points to a record the form holds, which the search
    // below may replace, and the id is still needed afterwards.
    const qint64 id = mostrado->Id;
    {
        // The inner block ends this object before the detail and the actions are refreshed. If
        // Distribuir raises, the search is skipped and the list stays as it was.
        const TProcessamento processamento(*this);
        FAPI.Distribuir(id);
        PesquisarPagina();
    }
    // The order may have left the list (the filter shows only orders still waiting): the detail then keeps
    // the figures it had.
    for (const TVendaPedidoNaCarteira &pedido : Registros())
        if (pedido.Id == id) {
            // The detail is redrawn from the row just fetched, which carries the new reserved and
            // pending quantities. Ids are unique in the list, so the loop stops at the first
            // match.
            MostrarRegistroAtual(pedido);
            break;
        }
    AtualizarAcoes();
}

void TVendaPedidoCarteiraForm::btnDistribuirTudoClick()
{
    if (!PodeDistribuir() || Processando())
        return;
    // Asked after the guards, so nobody confirms something that would then be refused, and before
    // the processing object exists, so the page is not busy while the question is open.
    if (!Confirmar(this, u"Distribuir a mercadoria livre entre todos os pedidos que esperam, do mais antigo "
                         u"liberado para o mais novo?"_s))
        return;
    const TProcessamento processamento(*this);
    FAPI.DistribuirTudo();
    PesquisarPagina();
}
