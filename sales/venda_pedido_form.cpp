/*
 * Lists, edits and saves sales orders and moves them on: a draft is released, an open order is
 * finished or reversed. The base document form supplies the page's frame, and the overrides here
 * build the controls, list, show and save, with FAPI making the requests. The three actions follow
 * one path: PedidoParaAcao vets the shown order, a question or the closing dialog gathers consent
 * and reasons, and ExecutarAcaoDocumento receives the call that carries the order's id and
 * version. FDocumentoAtual feeds the history and the reserved column, while the two lists of
 * reasons are kept after their first loading.
 */
#include "sales/venda_pedido_form.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/validacao.h"
#include "sales/regras_venda.h"
#include "sales/venda_exibicao.h"
#include "sales/venda_pedido_encerramento_form.h"
#include "sales/venda_pedido_item_form.h"

#include <QLabel>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int LimiteObservacaoPedido = 250;
constexpr int LimiteNumeroPedidoCliente = 50;
constexpr int AlturaSecaoItensPedido = 300;

const QString CDireitoLiberarPedido = u"LIBERAR"_s;
const QString CDireitoFinalizarPedido = u"FINALIZAR"_s;
const QString CDireitoEstornarPedido = u"ESTORNAR"_s;
// LiberarPedido pairs this error code with a second question, about reserving just what is in
// stock.
const QString CErroFaltaEstoque = u"VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA"_s;

// The list's codes of an open order with progress: each its own text, on the open order's colours.
const QString CSituacaoPedidoAtendidoEmParte = u"A-P"_s;
const QString CSituacaoPedidoAtendidoInteiro = u"A-I"_s;

// The freight list's entries, in order; the first is the company's default (nothing sent).
const QStringList CFretes{QString(), CFretePorContaEmpresa, CFretePorContaCliente, CFreteSemFrete};

// Position matters here: Outra is copied from index 3, the reversed state, so an entry inserted
// before that one would change how unknown codes look.
TSituacoesDocumento SituacoesPedido()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {{CSituacaoPedidoRascunho, u"Rascunho"_s, stAlerta,
                             u"Ainda não foi liberado: pode ser alterado e excluído."_s, true, true, 15, 16},
                            {CSituacaoPedidoAberto, u"Aberto"_s, stInformacao,
                             u"Liberado: o compromisso com o cliente está de pé."_s, false, false, 11, 12},
                            {CSituacaoPedidoFinalizado, u"Finalizado"_s, stSucesso,
                             u"Encerrado, e não muda mais."_s, false, false, 13, 14},
                            {CSituacaoPedidoEstornado, u"Estornado"_s, stPerigo,
                             u"Cancelado, e não muda mais."_s, false, false, 17, 18}};
    // A code the page does not know is shown as it came in the list; its badge reads as the end of the
    // road, and nothing is offered on it.
    situacoes.Outra = situacoes.Conhecidas.at(3);
    // The copy brought the reversed state's code with it; clearing it leaves the look without
    // claiming that state.
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

// "Aberto", with how much of it was served.
QString TextoAberto(const QString &AAndamento)
{
    // Progress is compared exactly, and a value that is neither of the two, an empty one included,
    // reads as plain "Aberto".
    if (AAndamento == CAndamentoPedidoParcial)
        return u"Aberto - atendido em parte"_s;
    if (AAndamento == CAndamentoPedidoAtendido)
        return u"Aberto - atendido integralmente"_s;
    return u"Aberto"_s;
}

// Picks the badge code for the list row. An open order served in part becomes A-P and one served
// in full A-I, both registered as badges in the constructor; an open order without progress, or
// one in another state, keeps the code it came with.
QString CodigoListaPedido(const TVendaPedidoItemListagem &ALinha)
{
    if (!MesmoTextoASCII(ALinha.Situacao, CSituacaoPedidoAberto))
        return ALinha.Situacao;
    if (ALinha.Andamento == CAndamentoPedidoParcial)
        return CSituacaoPedidoAtendidoEmParte;
    if (ALinha.Andamento == CAndamentoPedidoAtendido)
        return CSituacaoPedidoAtendidoInteiro;
    return ALinha.Situacao;
}

// Decides which way FinalizarPedido goes. One line with a positive balance is enough, and an order
// without lines has none.
bool TemSaldo(const TVendaPedido &APedido)
{
    for (const TVendaPedidoItem &item : APedido.Itens)
        if (item.SaldoBase.EhPositivo())
            return true;
    return false;
}

// The lines the release left without their whole reservation, one per line.
QString LinhasPendentes(const TVendaPedido &APedido)
{
    // With 10 ordered and 6 reserved in the base unit, the line reports 4 missing of 10, both
    // converted to the presentation sold. A fully reserved line is left out, so an empty text
    // means nothing is pending, and LiberarPedido relies on that.
    QStringList linhas;
    for (const TVendaPedidoItem &item : APedido.Itens)
        if (item.QuantidadeReservadaBase < item.QuantidadeBase)
            linhas.append(Formatar(
                u"  - %s: faltam %s de %s"_s, item.DescricaoProduto,
                TextoBaseNaApresentacaoVenda(item.QuantidadeBase - item.QuantidadeReservadaBase, item),
                TextoBaseNaApresentacaoVenda(item.QuantidadeBase, item)));
    return linhas.join(u"\r\n"_s);
}

} // namespace

TVendaPedidoForm::TVendaPedidoForm(QWidget *AOwner, THTTP *AHTTP,
                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoVenda(AOwner, AHTTP, AContexto, u"/vendas-pedidos"_s)
    , FAPI(AHTTP, AContexto)
{
    setWindowTitle(u"Pedidos de Venda"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Pedido"_s;
    textos.NovoRegistro = u"Novo pedido"_s;
    textos.SelecioneRegistro = u"Selecione um pedido na lista."_s;
    textos.NaoEmEdicao = u"O pedido não está em edição."_s;
    textos.Excluido = u"Rascunho de pedido excluído com sucesso."_s;
    textos.NenhumSelecionado = u"Nenhum pedido selecionado"_s;
    textos.NomeRegistros = u"pedidos"_s;
    DefinirTextos(textos);
    DefinirTextosDocumento(
        {u"Pedido nº %d"_s,
         u"Só o rascunho pode ser alterado: o pedido liberado é um compromisso com o cliente."_s,
         u"Só o rascunho pode ser excluído. O pedido liberado termina finalizado ou estornado, e fica no "
         u"histórico."_s,
         u"Deseja realmente excluir o pedido nº %d?"_s});
    DefinirSituacoes(SituacoesPedido());
    // The two progress badges are added to this copy for the list alone. The page's states still
    // hold a single open state, which is the one the actions and the filter use.
    QList<TSeloCodigo> selos = Situacoes().Selos();
    selos.append({CSituacaoPedidoAtendidoEmParte, TextoAberto(CAndamentoPedidoParcial), 11, 12});
    selos.append({CSituacaoPedidoAtendidoInteiro, TextoAberto(CAndamentoPedidoAtendido), 11, 12});
    using C = TColunaCadastro<TVendaPedidoItemListagem>;
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaPedidoItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         C::SeloPorCodigo(u"Situação"_s, 250, CodigoListaPedido, selos),
         C::TextoDe(u"Cliente"_s, 280, &TVendaPedidoItemListagem::NomeCliente),
         C::TextoDe(u"Vendedor"_s, 200, &TVendaPedidoItemListagem::NomeVendedor).ComoNome(),
         C::TextoDe(u"Pedido do cliente"_s, 150, &TVendaPedidoItemListagem::NumeroPedidoCliente).ComoValor(),
         C::ADireita(
             u"Itens"_s, 70,
             [](const TVendaPedidoItemListagem &ALinha) { return QString::number(ALinha.QuantidadeItens); }),
         C::ADireita(
             u"Total"_s, 140,
             [](const TVendaPedidoItemListagem &ALinha) { return TextoValorVenda(ALinha.TotalPedido); }),
         C::DataHoraDe(u"Criado em"_s, 150,
                       [](const TVendaPedidoItemListagem &ALinha) { return ALinha.CriadoEmUtc; })},
        2);
}

TVendaPedidoForm::~TVendaPedidoForm() = default;

TDescritorPagina TVendaPedidoForm::Descritor()
{
    TDescritorPagina descritor{u"vendas-pedidos"_s, u"Pedidos de Venda"_s, u"VENDA_PEDIDO"_s};
    // These are the same constants CriarAcoes gives to the buttons and PedidoParaAcao checks, so a
    // new action with its own right needs an entry here as well.
    descritor.DireitosAdicionais = {CDireitoLiberarPedido, CDireitoFinalizarPedido, CDireitoEstornarPedido};
    return descritor;
}

void TVendaPedidoForm::CriarControles()
{
    TfrmDocumentoVenda::CriarControles();
    // The state choices are matched by position with the codes in ListarRegistros: "Rascunhos" is
    // index 1 in both lists. Reordering or inserting a choice here without doing the same there
    // would filter by the wrong state.
    const TFiltrosCadastro &filtros = CriarFiltrosCadastro(
        u"Número, cliente, vendedor ou pedido do cliente"_s,
        u"Pressione F5 para pesquisar. Só o rascunho pode ser alterado ou excluído; o pedido "
        u"liberado termina finalizado ou estornado."_s,
        0, true, {u"Todos"_s, u"Rascunhos"_s, u"Abertos"_s, u"Finalizados"_s, u"Estornados"_s});
    // The help is longer than the strip is wide: it wraps onto a second line, which the strip grows for.
    PainelFiltros()->resize(848, 132);
    filtros.lblStatusConsulta->setWordWrap(true);
    // The label ends at 86 + 44 = 130, inside the strip's height of 132, so a taller help text
    // needs both numbers raised.
    filtros.lblStatusConsulta->setGeometry(24, 86, 800, 44);
    CriarSecaoDados();
    CriarSecaoItens();
    CriarSecaoTotais(u"Total do pedido (R$)"_s, false);
    pnlTotal->setObjectName(u"pnlTotalPedidoDestaque"_s);
    lblTotalCaption->setObjectName(u"lblTotalTitulo"_s);
    CriarSecaoObservacao(LimiteObservacaoPedido);
    // The callback leaves the loading of bonus reasons to the page, which reads the permission
    // from the header's context before it requests them.
    CriarCabecalhoVenda(TEditoresCabecalhoVenda(), TTextosCabecalhoVenda::Pedido(),
                        [this] { CarregarMotivosBonificacao(); });
    CriarAcoes();
    // Reads fraCliente, so it has to stay below the calls that build the controls.
    DefinirCampoInicial(fraCliente->CampoCodigo());
}

void TVendaPedidoForm::CriarSecaoDados()
{
    // On the ruler: creation and the client's order number over three columns each, the channel over six;
    // client and seller, table and condition; the requested date (its box is its caption) and the freight,
    // six columns each.
    TPainelSuperficie *c = CriarSecaoDadosVenda(u"Dados do pedido"_s, 280, u"Criado em"_s);
    // Fields keep a gap of 24: the first starts at 24 and is 182 wide, so the second starts at 24
    // + 182 + 24 = 230 and the right half at 230 + 182 + 24 = 436. A half is 388 wide, which is
    // two fields of 182 and their gap.
    lblNumeroPedidoCliente = RotuloEm(c, "lblNumeroPedidoCliente", u"Pedido do cliente"_s, 230, 8, 182);
    edtNumeroPedidoCliente = NomeadoEm(new TCampoTexto(c), "edtNumeroPedidoCliente", 230, 32, 182);
    edtNumeroPedidoCliente->DefinirLimiteDigitacao(LimiteNumeroPedidoCliente);
    CriarCanalVenda(436, 388);
    CriarPessoasEPrecos();
    chkDataPedidaCliente =
        Nomeado(new TCampoMarcacao(u"Data pedida pelo cliente"_s, c), "chkDataPedidaCliente");
    chkDataPedidaCliente->setGeometry(24, 206, 388, 26);
    dtpDataPedidaCliente = NomeadoEm(new TCampoData(c), "dtpDataPedidaCliente", 24, 236, 182);
    // The signal comes just when the mark changes. A change between reading and editing does not
    // raise it, which is why AplicarSomenteLeitura calls AtualizarDataPedida too.
    connect(chkDataPedidaCliente, &QCheckBox::toggled, this, [this] { AtualizarDataPedida(); });
    lblFrete = RotuloEm(c, "lblFrete", u"Frete"_s, 436, 212, 388);
    cmbFrete = NomeadoEm(new TCampoLista(c), "cmbFrete", 436, 236, 388);
    // Same order as CFretes, because the index is the only link between text and code: index 2,
    // "Por conta do cliente", is saved as CFretePorContaCliente. Keep both lists in step.
    cmbFrete->addItems(
        {u"Padrão da empresa"_s, u"Por conta da empresa"_s, u"Por conta do cliente"_s, u"Sem frete"_s});
}

void TVendaPedidoForm::CriarSecaoItens()
{
    using I = TColunaCadastro<TVendaPedidoItem>;
    const QList<I> colunas{
        ColunaSequencia(), I::TextoDe(u"Código"_s, 130, &TVendaPedidoItem::CodigoInterno).ComoValor(),
        I::TextoDe(u"Produto"_s, 300, &TVendaPedidoItem::DescricaoProduto),
        I::TextoDe(u"Apresentação"_s, 180, &TVendaPedidoItem::DescricaoApresentacao).ComoNome(),
        I::ADireita(u"Quantidade"_s, 110,
                    [](const TVendaPedidoItem &AItem) {
                        return TextoQuantidadeLinhaVenda(AItem.QuantidadeApresentacao, AItem) + u" "_s +
                               AItem.SiglaUnidadeMedida;
                    }),
        I::ADireita(u"Preço tabela"_s, 110,
                    [](const TVendaPedidoItem &AItem) { return TextoPrecoVenda(AItem.PrecoTabela); }),
        I::ADireita(u"Preço praticado"_s, 120,
                    [](const TVendaPedidoItem &AItem) {
                        // A bonus line shows the word in place of its price sold; the table price
                        // stays visible in the column before.
                        return AItem.Bonificacao ? u"Bonificação"_s : TextoPrecoVenda(AItem.PrecoVendido);
                    }),
        I::ADireita(u"Total"_s, 120,
                    [](const TVendaPedidoItem &AItem) { return TextoValorVenda(AItem.TotalItem); }),
        // What the release reserved, beside the quantity in its presentation and unit; a draft has reserved
        // nothing yet.
        I::ADireita(u"Reservado"_s, 120, [this](const TVendaPedidoItem &AItem) {
            // The state is read from FDocumentoAtual whenever the text is asked for, not when the
            // column is built, so the same column serves a draft and a released order. An empty
            // state counts as a draft and leaves the cell blank.
            const QString &situacao = FDocumentoAtual.Situacao;
            if (situacao.isEmpty() || MesmoTextoASCII(situacao, CSituacaoPedidoRascunho))
                return QString();
            return TextoBaseNaApresentacaoVenda(AItem.QuantidadeReservadaBase, AItem);
        })};
    CriarSecaoLinhasItens(
        u"Itens do pedido"_s, AlturaSecaoItensPedido, colunas, 7, u"Selecione um item do pedido."_s,
        "lblAjudaItens", lblAjudaItens, [this](TVendaPedidoItem &AItem, bool ANovo) {
            // The dialog receives AItem by reference, along with the header's product source and
            // context. These and FMotivos are read when the dialog opens, so reasons loaded after
            // this section was built are included.
            return TVendaPedidoItemForm::Executar(this, FCabecalho->ProdutoFonte(), FCabecalho->Contexto(),
                                                  FMotivos, AItem, ANovo);
        });
}

// Each action names its state and right here, and its handler passes the same pair to
// PedidoParaAcao. A change to one has to be made in both places, or the button and its handler
// would disagree about when the action is allowed.
void TVendaPedidoForm::CriarAcoes()
{
    TAcaoDocumento liberar{
        "btnLiberar",
        u"Liberar"_s,
        u"Fecha o pedido com o cliente e reserva a mercadoria. Depois disso o pedido não é "
        u"mais alterado nem excluído."_s,
        {CSituacaoPedidoRascunho},
        {CSituacaoPedidoRascunho},
        CDireitoLiberarPedido,
        [this] { LiberarPedido(); }};
    liberar.DicaSemDireito = u"Você não tem permissão para liberar pedidos."_s;
    btnLiberar = DeclararAcao(liberar);
    TAcaoDocumento finalizar{
        "btnFinalizar",
        u"Finalizar pedido"_s,
        u"Termina o pedido atendido: o saldo que sobrou é encerrado com um motivo e a reserva é solta."_s,
        {CSituacaoPedidoAberto},
        {CSituacaoPedidoAberto},
        CDireitoFinalizarPedido,
        [this] { FinalizarPedido(); }};
    finalizar.DicaSemDireito = u"Você não tem permissão para finalizar pedidos."_s;
    btnFinalizar = DeclararAcao(finalizar);
    TAcaoDocumento estornar{"btnEstornar",
                            u"Estornar pedido"_s,
                            u"Cancela o pedido que ninguém atendeu e solta a reserva dele."_s,
                            {CSituacaoPedidoAberto},
                            {CSituacaoPedidoAberto},
                            CDireitoEstornarPedido,
                            [this] { EstornarPedido(); }};
    estornar.DicaSemDireito = u"Você não tem permissão para estornar pedidos."_s;
    estornar.Perigo = true;
    btnEstornar = DeclararAcao(estornar);
}

void TVendaPedidoForm::AoCriar()
{
    TfrmDocumentoVenda::AoCriar();
    // The ruler is placed on the content of the note section, so that section has to exist by this
    // point.
    CriarRegua(FSecaoObservacao.Conteudo);
}

void TVendaPedidoForm::AoFicarPronto()
{
    // The height set below adds 24 to whatever the strip has after the base step, so the step
    // belongs after this call and must run once: a second run would add another 24.
    TfrmDocumentoVenda::AoFicarPronto();
    // The query strip grows by the help's second line.
    pnlTopoConsulta->setFixedHeight(pnlTopoConsulta->height() + 24);
    MontarSecaoItens();
}

void TVendaPedidoForm::ConfigurarValidacao()
{
    TfrmDocumentoVenda::ConfigurarValidacao();
    // The rule looks at the chosen record's id, not at the text typed, so a customer field without
    // a selection fails. The seller's rule works the same way.
    Validacao()->Regra(fraCliente, u"Informe o cliente do pedido."_s,
                       [this] { return fraCliente->ItemSelecionado().Id > 0; });
    Validacao()->Regra(fraVendedor, u"Informe o vendedor do pedido."_s,
                       [this] { return fraVendedor->ItemSelecionado().Id > 0; });
    // Counts the lines in the list being edited, and the message is tied to the grid, since no
    // single field is at fault.
    Validacao()->Regra(FSecaoItens->Grade(), u"O pedido precisa de pelo menos um item."_s,
                       [this] { return FItens->Lista().QuantidadeLinhas() > 0; });
}

void TVendaPedidoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    chkDataPedidaCliente->setEnabled(!ASomenteLeitura);
    cmbFrete->setEnabled(!ASomenteLeitura);
    edtNumeroPedidoCliente->setReadOnly(ASomenteLeitura);
    TfrmDocumentoVenda::AplicarSomenteLeitura(ASomenteLeitura);
    // The date depends on the mark as well as on the mode, so it is settled last, when
    // SomenteLeitura() has to give the new mode already.
    AtualizarDataPedida();
}

// Both conditions must hold, so the date stays disabled while editing if the mark is off. Its
// value is not erased; DadosGravacao ignores it while the mark is off.
void TVendaPedidoForm::AtualizarDataPedida()
{
    dtpDataPedidaCliente->setEnabled(!SomenteLeitura() && chkDataPedidaCliente->isChecked());
}

void TVendaPedidoForm::AposMostrarRegistro(const TVendaPedido &APedido)
{
    TfrmDocumentoVenda::AposMostrarRegistro(APedido);
    if (APedido.Id > 0 && MesmoTextoASCII(APedido.Situacao, CSituacaoPedidoAberto)) {
        // Runs after the base has shown the order, so this text replaces the general one. Tone and
        // hint still come from the open state, and only the wording tells partial from full
        // service. An order not yet saved, with id 0, is left alone.
        const TSituacaoDocumento &aberto = Situacoes().DoCodigo(CSituacaoPedidoAberto);
        DefinirSituacao(TextoAberto(APedido.Andamento), aberto.Tom, aberto.Dica);
    }
}

QList<TVendaPedidoItemListagem> TVendaPedidoForm::ListarRegistros(bool &ATemProximaPagina)
{
    static const QStringList situacoes{QString(), CSituacaoPedidoRascunho, CSituacaoPedidoAberto,
                                       CSituacaoPedidoFinalizado, CSituacaoPedidoEstornado};
    TVendaPedidoFiltro filtro;
    filtro.Pesquisa = TextoPesquisa();
    filtro.Situacao = situacoes.value(IndiceSituacaoConsulta());
    const TVendaPedidoPagina pagina = FAPI.Listar(filtro, PaginaAtual(), TamanhoPagina());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Pedidos;
}

TVendaPedido TVendaPedidoForm::GravarRegistro(bool AInclusao)
{
    // Both paths send the same data; the id goes along just for an update, since a new order has
    // none yet.
    const TVendaPedidoGravacao dados = DadosGravacao(AInclusao);
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

TVendaPedidoGravacao TVendaPedidoForm::DadosGravacao(bool AInclusao) const
{
    TVendaPedidoGravacao dados;
    PreencherGravacao(dados, AInclusao);
    // With the mark off the date is left unset even though the field shows one, because
    // MostrarCamposDaPagina fills in the current day for an order without a requested date.
    // Sending the field regardless would invent a request the customer never made.
    if (chkDataPedidaCliente->isChecked())
        dados.DataPedidaCliente = dtpDataPedidaCliente->date();
    dados.NumeroPedidoCliente = Trim(edtNumeroPedidoCliente->text());
    // Turns the position into its code. The first entry gives an empty text, the company's
    // default, and so does an index outside the list.
    dados.FretePorConta = CFretes.value(cmbFrete->currentIndex());
    for (const TVendaPedidoItem &item : Itens())
        dados.Itens.append(LinhaGravacao<TVendaPedidoGravacaoItem>(item));
    return dados;
}

void TVendaPedidoForm::MostrarCamposDaPagina(const TVendaPedido &APedido)
{
    chkDataPedidaCliente->setChecked(APedido.DataPedidaCliente.isValid());
    dtpDataPedidaCliente->setDate(APedido.DataPedidaCliente.isValid() ? APedido.DataPedidaCliente
                                                                      : AgoraDocumento().date());
    edtNumeroPedidoCliente->setText(APedido.NumeroPedidoCliente);
    // The reverse of DadosGravacao: CFreteSemFrete is found at index 3. A code that is not in the
    // list gives -1, which is raised to 0 so that an entry is selected.
    cmbFrete->setCurrentIndex(std::max<qsizetype>(0, CFretes.indexOf(APedido.FretePorConta)));
}

void TVendaPedidoForm::MostrarHistorico()
{
    // A reference to the member, not to a local copy, so the lambda below can hold it without
    // outliving what it points to.
    const TVendaPedido &p = FDocumentoAtual;
    MostrarHistoricoVenda(
        p, u"Pedido ainda não gravado."_s, u"Criado por %s em %s."_s, [&p](QStringList &ALinhas) {
            AnexarEventoHistorico(ALinhas, u"Liberado por %s em %s."_s, p.NomeUsuarioLiberacao,
                                  p.LiberadoEmUtc);
            // Finishing and reversal appear only when their instant is valid. Unlike the release,
            // neither line names a user; the reversal carries its reason instead.
            if (p.FinalizadoEmUtc.isValid())
                ALinhas.append(Formatar(u"Finalizado em %s."_s, FormatarDataHoraLocal(p.FinalizadoEmUtc)));
            if (p.EstornadoEmUtc.isValid())
                ALinhas.append(Formatar(u"Estornado em %s (%s)."_s, FormatarDataHoraLocal(p.EstornadoEmUtc),
                                        p.DescricaoMotivoEstorno));
            // Adds a line for each item closed with something left unserved: if item 2 was closed
            // with 4 left, the history gives 4 in its presentation and the reason. Items with
            // nothing closed add nothing.
            for (const TVendaPedidoItem &item : p.Itens)
                if (item.QuantidadeEncerradaBase.EhPositivo())
                    ALinhas.append(Formatar(u"Item %d encerrado com saldo de %s (%s)."_s, item.Sequencia,
                                            TextoBaseNaApresentacaoVenda(item.QuantidadeEncerradaBase, item),
                                            item.DescricaoMotivoEncerramento));
            AnexarDescontoAcimaDoLimite(ALinhas, p);
            AnexarBonificacoes(ALinhas, p);
        });
}

void TVendaPedidoForm::CarregarMotivosBonificacao()
{
    // Asks for the reasons once, and only for a user who may give bonuses. An empty answer is not
    // remembered as loaded, so the next call asks again.
    if (FCabecalho->Contexto().PodeBonificar && FMotivos.isEmpty())
        FMotivos = FAPI.ListarMotivosBonificacao();
}

// Loads the reasons on first use and shares them between finishing and reversal. The processing
// mark lives only inside the block, so it is gone before the caller opens its dialog. The result
// refers to the member and is valid as long as the form.
const QList<TVendaOpcaoCabecalho> &TVendaPedidoForm::MotivosEncerramento()
{
    if (FMotivosEncerramento.isEmpty()) {
        const TProcessamento processamento(*this);
        FMotivosEncerramento = FAPI.ListarMotivosEncerramento();
    }
    return FMotivosEncerramento;
}

// The common gate of the three actions. It gives null when no order is shown, the order was never
// saved, its state is not the expected one, the right is missing or another operation is running;
// callers then leave quietly. The pointer is to the page's own record, so it should not be relied
// on once an action may have replaced that record.
const TVendaPedido *TVendaPedidoForm::PedidoParaAcao(const QString &ASituacao, const QString &ADireito) const
{
    const TVendaPedido *mostrado = RegistroMostrado();
    if (!mostrado || mostrado->Id <= 0 || !MesmoTextoASCII(mostrado->Situacao, ASituacao) ||
        !DireitoConcedidoPagina(ADireito) || Processando())
        return nullptr;
    return mostrado;
}

void TVendaPedidoForm::LiberarPedido()
{
    const TVendaPedido *mostrado = PedidoParaAcao(CSituacaoPedidoRascunho, CDireitoLiberarPedido);
    if (!mostrado)
        return;
    // The server's own limit check, made on the stored lines before asking: whoever releases authorises
    // the discount, so the question says so.
    const QString descontoAcima = AlgumaLinhaPassaDoLimiteExato(ValoresLinhasVenda(mostrado->Itens))
                                      ? u"\r\n\r\nHá item com desconto acima do limite. Ao liberar, você "
                                        u"autoriza esse desconto, e ele vale "
                                        u"também na venda que sair do pedido."_s
                                      : QString();
    // Stays empty when the user declines or the call does not complete, which is how the code
    // below tells a release from an attempt. The callback fills it by reference, so it must run
    // before ExecutarAcaoDocumento returns.
    std::optional<TVendaPedido> liberado;
    ExecutarAcaoDocumento(
        btnLiberar,
        Formatar(u"Liberar o pedido nº %d?\r\n\r\nEle fecha com o cliente e passa a reservar a mercadoria na "
                 u"unidade. Depois disso não pode mais ser alterado nem excluído.%s"_s,
                 mostrado->Numero, descontoAcima),
        [this, &liberado](const TVendaPedido &APedido, bool AConfirmado) {
            // The first attempt sends no answer about stock. If the server replies with
            // CErroFaltaEstoque and the user accepts the second question, AConfirmado is true and
            // CFaltaEstoqueLiberarAssim goes along, releasing with what there is.
            liberado =
                FAPI.Liberar(APedido.Id, APedido.Versao, AConfirmado ? CFaltaEstoqueLiberarAssim : QString());
            return *liberado;
        },
        QString(), {CErroFaltaEstoque, u"Liberar o pedido reservando só o que há? O resto fica pendente."_s});
    if (!liberado)
        return;
    // Read from the order the server returned, since the reservations are made by the release and
    // the record shown before it was a draft without them.
    const QString pendentes = LinhasPendentes(*liberado);
    if (!pendentes.isEmpty())
        MostrarInformacao(this,
                          Formatar(u"Pedido nº %d liberado.\r\n\r\nFicou pendente, sem reserva:\r\n%s"_s,
                                   liberado->Numero, pendentes));
}

void TVendaPedidoForm::FinalizarPedido()
{
    const TVendaPedido *mostrado = PedidoParaAcao(CSituacaoPedidoAberto, CDireitoFinalizarPedido);
    if (!mostrado)
        return;
    QList<TVendaPedidoEncerramentoItem> encerramentos;
    QString pergunta;
    // Two ways to confirm. With balances of 0 and 3 the dialog opens, collects the reason for the
    // second line and serves as the confirmation, so the question stays empty. With 0 and 0 there
    // is nothing to give a reason for: the entries stay empty and a plain question is asked.
    if (TemSaldo(*mostrado)) {
        // The copy keeps the dialog's order stable while the reasons are fetched and the dialog is
        // open, whatever happens meanwhile to the record mostrado points to.
        const TVendaPedido pedido = *mostrado;
        if (!TVendaPedidoEncerramentoForm::ExecutarFinalizacao(this, pedido, MotivosEncerramento(),
                                                               encerramentos))
            return;
    } else {
        pergunta =
            Formatar(u"Finalizar o pedido nº %d?\r\n\r\nEle foi atendido por inteiro, e finalizar não se "
                     u"desfaz."_s,
                     mostrado->Numero);
    }
    ExecutarAcaoDocumento(
        btnFinalizar, pergunta,
        [this, &encerramentos](const TVendaPedido &APedido) {
            // Id and version come from the order handed to the callback. The entries are captured
            // by reference and live in this method, so the call has to happen before it returns.
            return FAPI.Finalizar(APedido.Id, APedido.Versao, encerramentos);
        },
        QString());
}

void TVendaPedidoForm::EstornarPedido()
{
    const TVendaPedido *mostrado = PedidoParaAcao(CSituacaoPedidoAberto, CDireitoEstornarPedido);
    if (!mostrado)
        return;
    // Copied for the same reason as in FinalizarPedido. No balance is looked at here, because one
    // reason covers the whole order.
    const TVendaPedido pedido = *mostrado;
    int motivo = 0;
    if (!TVendaPedidoEncerramentoForm::ExecutarEstorno(this, pedido, MotivosEncerramento(), motivo))
        return;
    // The question is empty because "Estornar pedido" in the dialog was already the confirmation;
    // cancelling there has returned above, before any request to reverse.
    ExecutarAcaoDocumento(
        btnEstornar, QString(),
        [this, motivo](const TVendaPedido &APedido) {
            return FAPI.Estornar(APedido.Id, APedido.Versao, motivo);
        },
        QString());
}
