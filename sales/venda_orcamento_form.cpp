/*
 * Runs the page where sale quotes are listed, edited, saved, deleted as drafts and issued, on top
 * of the form shared by the sale documents. The base drives the sequence and calls the overrides
 * here to build the sections, show a record, collect the data and validate it; FAPI carries the
 * requests. A state shared by several methods is FValidadeMostradaSemData: a valid date there
 * means the quote shown has no validity of its own, and it holds the date the field proposes
 * instead. Showing a record sets it, switching between viewing and editing reads it, and saving
 * compares the field with it.
 */
#include "sales/venda_orcamento_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_form.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/validacao.h"
#include "sales/venda_exibicao.h"
#include "sales/venda_orcamento_item_form.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int LimiteObservacaoOrcamento = 250;
constexpr int AlturaSecaoItensOrcamento = 300;

// The same code declares the right in Descritor, guards the button and is tested again in
// EmitirOrcamento.
const QString CDireitoEmitir = u"EMITIR"_s;
// The list's code of an issued quote past its validity: its own badge, amber.
const QString CSituacaoOrcamentoVencido = u"A (vencido)"_s;

// The page's validity checks and proposals take the day from here, so the badge, the rule and the
// status text agree on what today is.
QDate Hoje()
{
    return AgoraDocumento().date();
}

// Only an issued quote can be past its validity; drafts and won quotes do not count, nor does a
// quote without a date. The last day is still valid: with the 10th as validity this is false on
// the 10th and true on the 11th.
bool Vencido(const QString &ASituacao, const QDate &AValidade)
{
    return MesmoTextoASCII(ASituacao, CSituacaoOrcamentoAberto) && AValidade.isValid() && AValidade < Hoje();
}

QString TextoDataOrcamento(const QDate &AData)
{
    return FormatarDataDia(AData);
}

// Describes each situation by position: code, name, tone, explanation, whether it may be edited,
// then the remaining settings. The open one has no explanation here because AposMostrarRegistro
// writes it from the validity date.
TSituacoesDocumento SituacoesOrcamento()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {
        {CSituacaoOrcamentoRascunho, u"Rascunho"_s, stAlerta, u"Ainda não foi entregue ao cliente."_s, true,
         true, 5, 2},
        {CSituacaoOrcamentoAberto, u"Aberto"_s, stInformacao, QString(), true, false, 11, 12},
        {CSituacaoOrcamentoGanho, u"Ganho"_s, stSucesso, u"Virou venda e não muda mais."_s, false, false, 13,
         14}};
    // A code the page does not know reads as issued, but only to be looked at: nobody knows what changing
    // it would mean on the server.
    situacoes.Outra = situacoes.Conhecidas.at(1);
    // Outra began as a copy of the second entry, the open one, so that order matters. Clearing the
    // code keeps an unknown situation from passing for the open one.
    situacoes.Outra.Codigo.clear();
    situacoes.Outra.Editavel = false;
    return situacoes;
}

// The number of decimals comes from the item, so each product shows its quantity with its own
// precision.
QString TextoQuantidadeOrcamento(const TVendaOrcamentoItem &AItem)
{
    return TextoExibicao(AItem.QuantidadeApresentacao, AItem.CasasDecimaisQuantidade, FormatSettings()) +
           u" "_s + AItem.SiglaUnidadeMedida;
}

// Gives the ending of a history sentence: "F" makes "Gerou a venda nº 87, finalizada.". A code not
// listed is shown as it came.
QString TextoSituacaoVenda(const QString &ASituacao)
{
    if (ASituacao == u"P"_s)
        return u"ainda pendente"_s;
    if (ASituacao == u"F"_s)
        return u"finalizada"_s;
    if (ASituacao == u"E"_s)
        return u"estornada"_s;
    return ASituacao;
}

} // namespace

// The base and FAPI each receive the context, so it is passed by copy; moving it into the base
// would leave FAPI with an empty pointer. The rest of the body sets texts, situations and list
// columns.
TVendaOrcamentoForm::TVendaOrcamentoForm(QWidget *AOwner, THTTP *AHTTP,
                                         std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoVenda(AOwner, AHTTP, AContexto, u"/vendas-orcamentos"_s)
    , FAPI(AHTTP, AContexto)
{
    setWindowTitle(u"Orçamentos de Venda"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Orçamento"_s;
    textos.NovoRegistro = u"Novo orçamento"_s;
    textos.SelecioneRegistro = u"Selecione um orçamento na lista."_s;
    textos.NaoEmEdicao = u"O orçamento não está em edição."_s;
    textos.Excluido = u"Rascunho de orçamento excluído com sucesso."_s;
    textos.NenhumSelecionado = u"Nenhum orçamento selecionado"_s;
    textos.NomeRegistros = u"orçamentos"_s;
    DefinirTextos(textos);
    DefinirTextosDocumento(
        {u"Orçamento nº %d"_s, u"O orçamento ganho não pode ser alterado: ele virou venda."_s,
         u"Só o rascunho pode ser excluído. O orçamento emitido fica no histórico, mesmo que o cliente não "
         u"compre."_s,
         u"Deseja realmente excluir o orçamento nº %d?"_s});
    // Must come before Selos() is asked below, since the badges are derived from the situations
    // set here.
    DefinirSituacoes(SituacoesOrcamento());
    QList<TSeloCodigo> selos = Situacoes().Selos();
    // This badge exists for the list alone: it belongs to no situation of the server, so it is
    // added after the derived ones. Its code must equal the one the situation column returns for
    // an expired quote.
    selos.append({CSituacaoOrcamentoVencido, u"Aberto (vencido)"_s, 15, 16});
    using C = TColunaCadastro<TVendaOrcamentoItemListagem>;
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaOrcamentoItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         C::SeloPorCodigo(
             u"Situação"_s, 150,
             [](const TVendaOrcamentoItemListagem &ALinha) {
                 // Replaces the code just for choosing the badge; the row keeps the situation the
                 // server sent.
                 return Vencido(ALinha.Situacao, ALinha.DataValidade) ? CSituacaoOrcamentoVencido
                                                                      : ALinha.Situacao;
             },
             selos),
         C{ColunaGradeValor(u"Válido até"_s, 110),
           [](const TVendaOrcamentoItemListagem &ALinha) { return TextoDataOrcamento(ALinha.DataValidade); },
           {}},
         C::TextoDe(u"Cliente"_s, 280, &TVendaOrcamentoItemListagem::NomeCliente),
         C::TextoDe(u"Vendedor"_s, 200, &TVendaOrcamentoItemListagem::NomeVendedor).ComoNome(),
         C::ADireita(u"Itens"_s, 70,
                     [](const TVendaOrcamentoItemListagem &ALinha) {
                         return QString::number(ALinha.QuantidadeItens);
                     }),
         C::ADireita(u"Total (R$)"_s, 140,
                     [](const TVendaOrcamentoItemListagem &ALinha) {
                         return TextoValorVenda(ALinha.TotalOrcamento);
                     }),
         C::DataHoraDe(u"Criado em"_s, 150,
                       [](const TVendaOrcamentoItemListagem &ALinha) { return ALinha.CriadoEmUtc; })},
        3);
}

TVendaOrcamentoForm::~TVendaOrcamentoForm() = default;

// Issuing has a right of its own, so it is declared here beside the page's resource name.
TDescritorPagina TVendaOrcamentoForm::Descritor()
{
    TDescritorPagina descritor{u"vendas-orcamentos"_s, u"Orçamentos de Venda"_s, u"VENDA_ORCAMENTO"_s};
    descritor.DireitosAdicionais = {CDireitoEmitir};
    return descritor;
}

// Builds the filters and then the sections. The order of the calls matters: the last line
// dereferences fraCliente, so it has to follow the step that creates it.
void TVendaOrcamentoForm::CriarControles()
{
    TfrmDocumentoVenda::CriarControles();
    // The order of the situation names is a contract with ListarRegistros, which turns the chosen
    // index into a code through a list in the same order.
    const TFiltrosCadastro &filtros = CriarFiltrosCadastro(
        u"Número, cliente ou vendedor"_s,
        u"F5 para pesquisar. Só rascunhos podem ser excluídos; orçamentos ganhos ficam disponíveis para consulta."_s,
        0, true, {u"Todos"_s, u"Rascunhos"_s, u"Abertos"_s, u"Ganhos"_s});
    // On the ruler: the search over four columns, the check box over the next four, the situation last.
    filtros.edtPesquisa->setGeometry(24, 41, 250, 40);
    chkSomenteVigentes = Nomeado(new TCampoMarcacao(PainelFiltros()), "chkSomenteVigentes");
    chkSomenteVigentes->setText(u"Somente vigentes"_s);
    // The search field ends at 24 + 250 = 274; with a gap of 25 the check box starts at 299.
    chkSomenteVigentes->setGeometry(299, 41, 250, 40);
    CriarSecaoDados();
    CriarSecaoItens();
    CriarSecaoConsumidor();
    CriarSecaoTotais(u"Total do orçamento (R$)"_s);
    CriarSecaoObservacao(LimiteObservacaoOrcamento);
    CriarCabecalho();
    // Both situation lists name the draft alone, so the action belongs to quotes not yet issued.
    // The handler checks situation and right again before it acts.
    TAcaoDocumento emitir{
        "btnEmitir",
        u"Emitir"_s,
        u"Entrega a proposta ao cliente. Depois disso o orçamento não é mais excluído, mas continua alterável."_s,
        {CSituacaoOrcamentoRascunho},
        {CSituacaoOrcamentoRascunho},
        CDireitoEmitir,
        [this] { EmitirOrcamento(); }};
    emitir.DicaSemDireito = u"Você não tem permissão para emitir orçamentos."_s;
    btnEmitir = DeclararAcao(emitir);
    DefinirCampoInicial(fraCliente->CampoCodigo());
}

// The positions continue one another: the validity field covers 230 to 412, and the channel starts
// 24 further on, at 436.
void TVendaOrcamentoForm::CriarSecaoDados()
{
    // On the ruler: creation and validity over three columns each, the channel over six; then client and
    // seller, table and condition, six columns each.
    TPainelSuperficie *c = CriarSecaoDadosVenda(u"Dados do orçamento"_s, 212, u"Criado em"_s);
    lblValidade = RotuloEm(c, "lblValidade", u"Válido até"_s, 230, 8, 182);
    dtpValidade = NomeadoEm(new TCampoData(c), "dtpValidade", 230, 32, 182);
    // A stored quote without a validity date shows none while it is only viewed (its minimum stands for it).
    dtpValidade->setSpecialValueText(u" "_s);
    CriarCanalVenda(436, 388);
    CriarPessoasEPrecos();
}

// Declares the item columns and the dialog that edits a line. The quantity uses the item's own
// decimals; prices and totals use the sale's common formats.
void TVendaOrcamentoForm::CriarSecaoItens()
{
    using I = TColunaCadastro<TVendaOrcamentoItem>;
    const QList<I> colunas{
        ColunaSequencia(),
        I::TextoDe(u"Código"_s, 130, &TVendaOrcamentoItem::CodigoInterno).ComoValor(),
        I::TextoDe(u"Produto"_s, 300, &TVendaOrcamentoItem::DescricaoProduto),
        I::TextoDe(u"Apresentação"_s, 180, &TVendaOrcamentoItem::DescricaoApresentacao).ComoNome(),
        I::ADireita(u"Quantidade"_s, 110, TextoQuantidadeOrcamento),
        I::ADireita(u"Preço tabela"_s, 110,
                    [](const TVendaOrcamentoItem &AItem) { return TextoPrecoVenda(AItem.PrecoTabela); }),
        I::ADireita(u"Preço praticado"_s, 120,
                    [](const TVendaOrcamentoItem &AItem) { return TextoPrecoVenda(AItem.PrecoVendido); }),
        I::ADireita(u"Total"_s, 120,
                    [](const TVendaOrcamentoItem &AItem) { return TextoValorVenda(AItem.TotalItem); })};
    // The lambda reads FCabecalho when a line is opened, not now. That matters because
    // CriarControles calls CriarCabecalho after this section is built.
    CriarSecaoLinhasItens(u"Itens do orçamento"_s, AlturaSecaoItensOrcamento, colunas, 7,
                          u"Selecione um item do orçamento."_s, "lblAjudaItens", lblAjudaItens,
                          [this](TVendaOrcamentoItem &AItem, bool ANovo) {
                              return TVendaOrcamentoItemForm::Executar(this, FCabecalho->ProdutoFonte(),
                                                                       FCabecalho->Contexto(), AItem, ANovo);
                          });
}

// The base method is called with its class name because this one hides it. The pairs come back in
// the order of the list, so the indexes 0, 1 and 2 must follow any change to it.
void TVendaOrcamentoForm::CriarSecaoConsumidor()
{
    const auto campos = TfrmDocumentoVenda::CriarSecaoConsumidor(
        {{"Nome", u"Nome"_s, 120, 2}, {"Telefone", u"Telefone"_s, 20, 1}, {"Email", u"E-mail"_s, 120, 2}});
    std::tie(lblConsumidorNome, edtConsumidorNome) = campos.at(0);
    std::tie(lblConsumidorTelefone, edtConsumidorTelefone) = campos.at(1);
    std::tie(lblConsumidorEmail, edtConsumidorEmail) = campos.at(2);
}

void TVendaOrcamentoForm::CriarCabecalho()
{
    CriarCabecalhoVenda(TEditoresCabecalhoVenda(), TTextosCabecalhoVenda::Orcamento());
}

void TVendaOrcamentoForm::AoFicarPronto()
{
    TfrmDocumentoVenda::AoFicarPronto();
    MontarSecaoItens();
}

// The rules are closures over the controls, evaluated when validation runs, so they see the values
// of that moment.
void TVendaOrcamentoForm::ConfigurarValidacao()
{
    TfrmDocumentoVenda::ConfigurarValidacao();
    Validacao()->Regra(FSecaoItens->Grade(), u"O orçamento precisa de pelo menos um item."_s,
                       [this] { return FItens->Lista().QuantidadeLinhas() > 0; });
    // Today itself passes. An open quote whose validity has gone by needs a new date before it
    // passes again, while one without a date passes on the proposed day.
    Validacao()->Regra(dtpValidade, u"A validade do orçamento não pode ser anterior a hoje."_s,
                       [this] { return dtpValidade->date() >= Hoje(); });
    // In the line-by-line mode the discount is the lines' own, already inside the subtotal.
    RegrasDescontoNoTotal(u"O desconto do orçamento não pode ser negativo."_s);
}

// MostrarValidade comes last because it asks SomenteLeitura() to decide between a blank field and
// the proposed date.
void TVendaOrcamentoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    dtpValidade->setEnabled(!ASomenteLeitura);
    TfrmDocumentoVenda::AplicarSomenteLeitura(ASomenteLeitura);
    MostrarValidade();
}

// A quote without a validity date shows none while viewed: "Válido até" with today's date read as a date the
// quote never had. Edited, the field proposes today, saved only when the person changes it.
void TVendaOrcamentoForm::MostrarValidade()
{
    // An invalid marker means the field holds a real date, or that of a new quote, and must be
    // left alone.
    if (!FValidadeMostradaSemData.isValid())
        return;
    // Blocks the field's signals, so that this change made by the page is not announced as one
    // made by the person.
    const QSignalBlocker bloqueio(dtpValidade);
    // Qt shows the special text when the field is at its minimum, and CriarSecaoDados set that
    // text to a space, so the field looks blank. For a quote without validity opened on the 10th,
    // viewing puts the minimum there and editing puts back the 10th.
    dtpValidade->setDate(SomenteLeitura() ? dtpValidade->minimumDate() : FValidadeMostradaSemData);
}

// The date is set after the base has prepared the new record, so it is the one that remains. With
// 15 days configured, a quote started on the 10th proposes the 25th; with 0 or less it proposes
// the same day.
void TVendaOrcamentoForm::PrepararNovo()
{
    TfrmDocumentoVenda::PrepararNovo();
    const int dias = FCabecalho->Contexto().DiasValidadeOrcamento;
    dtpValidade->setDate(dias > 0 ? Hoje().addDays(dias) : Hoje());
}

// Replaces the general status text with one that depends on the validity. A record not yet stored,
// a draft and a won quote keep the text of SituacoesOrcamento. An unknown code has an empty
// Codigo, so it is not stopped here and gets these sentences too.
void TVendaOrcamentoForm::AposMostrarRegistro(const TVendaOrcamento &AOrcamento)
{
    TfrmDocumentoVenda::AposMostrarRegistro(AOrcamento);
    const TSituacaoDocumento &situacao = Situacoes().DoCodigo(AOrcamento.Situacao);
    if (AOrcamento.Id <= 0 || situacao.Codigo == CSituacaoOrcamentoRascunho ||
        situacao.Codigo == CSituacaoOrcamentoGanho)
        return;
    const QString validade = TextoDataOrcamento(AOrcamento.DataValidade);
    // Without a validity date there is no "until" to tell.
    DefinirSituacao(situacao.Texto, situacao.Tom,
                    !AOrcamento.DataValidade.isValid() ? u"Entregue ao cliente."_s
                    : Hoje() > AOrcamento.DataValidade
                        ? Formatar(u"Aberto, com a validade vencida em %s."_s, validade)
                        : Formatar(u"Entregue ao cliente, válido até %s."_s, validade));
}

// Translates the filter controls into a request and returns one page, reporting through the
// argument whether another follows.
QList<TVendaOrcamentoItemListagem> TVendaOrcamentoForm::ListarRegistros(bool &ATemProximaPagina)
{
    static const QStringList situacoes{QString(), CSituacaoOrcamentoRascunho, CSituacaoOrcamentoAberto,
                                       CSituacaoOrcamentoGanho};
    TVendaOrcamentoFiltro filtro;
    filtro.Pesquisa = TextoPesquisa();
    // Index 0 gives an empty text, meaning no restriction, and 1 to 3 give draft, open and won.
    // QStringList::value also returns an empty text for an index outside the list, so having
    // nothing selected lists them all.
    filtro.Situacao = situacoes.value(IndiceSituacaoConsulta());
    filtro.SomenteVigentes = chkSomenteVigentes->isChecked();
    const TVendaOrcamentoPagina pagina = FAPI.Listar(filtro, PaginaAtual(), TamanhoPagina());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Orcamentos;
}

// Collects the data once and creates or updates with it. The quote returned is the one the server
// answered, not the one typed.
TVendaOrcamento TVendaOrcamentoForm::GravarRegistro(bool AInclusao)
{
    const TVendaOrcamentoGravacao dados = DadosGravacao(AInclusao);
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// The base fills the common members first; the lines after it add what belongs to a quote. It
// changes nothing on the page.
TVendaOrcamentoGravacao TVendaOrcamentoForm::DadosGravacao(bool AInclusao) const
{
    TVendaOrcamentoGravacao dados;
    PreencherGravacao(dados, AInclusao);
    // Tells a proposed date from a chosen one. A quote without validity opened on the 10th has the
    // 10th in the marker: if the field still says the 10th, no date is sent; if it was changed to
    // the 15th, the 15th is. A new quote sends its date even when untouched.
    const bool semDataIntocada =
        !AInclusao && FValidadeMostradaSemData.isValid() && dtpValidade->date() == FValidadeMostradaSemData;
    dados.DataValidade = semDataIntocada ? QDate() : dtpValidade->date();
    dados.DescontoForma = FCabecalho->DescontoForma();
    dados.DescontoPercentual = FCabecalho->DescontoPercentual();
    dados.DescontoValor = FCabecalho->DescontoValor();
    // Trimming matters beyond neatness: three fields holding just blanks become empty, and
    // EscreverVendaOrcamentoJSON then leaves the whole consumer out.
    dados.Consumidor.Nome = Trim(edtConsumidorNome->text());
    dados.Consumidor.Telefone = Trim(edtConsumidorTelefone->text());
    dados.Consumidor.Email = Trim(edtConsumidorEmail->text());
    for (const TVendaOrcamentoItem &item : Itens())
        dados.Itens.append(LinhaGravacao<TVendaOrcamentoGravacaoItem>(item));
    return dados;
}

// Shows the fields the base does not know. It also serves to clear them, being called with an
// empty quote by LimparCamposDaPagina.
void TVendaOrcamentoForm::MostrarCamposDaPagina(const TVendaOrcamento &AOrcamento)
{
    // A quote without a validity date must not show the one of the quote seen before, nor save it.
    dtpValidade->setDate(AOrcamento.DataValidade.isValid() ? AOrcamento.DataValidade : Hoje());
    // Reads the date back from the field, so it has to come after setDate and before
    // MostrarValidade. The marker then equals what the field really holds, which is what
    // DadosGravacao compares.
    FValidadeMostradaSemData = AOrcamento.DataValidade.isValid() ? QDate() : dtpValidade->date();
    MostrarValidade();
    edtConsumidorNome->setText(AOrcamento.Consumidor.Nome);
    edtConsumidorTelefone->setText(AOrcamento.Consumidor.Telefone);
    edtConsumidorEmail->setText(AOrcamento.Consumidor.Email);
    AtualizarSecaoConsumidor();
}

// Showing an empty quote blanks the texts but also sets the undated marker, since that quote has
// no valid date. The marker is therefore reset after the call, not before.
void TVendaOrcamentoForm::LimparCamposDaPagina()
{
    MostrarCamposDaPagina(TVendaOrcamento());
    // No stored quote: nothing for a save to leave without its date.
    FValidadeMostradaSemData = QDate();
}

// The base writes the creation line; the lambda adds the rest in the order of the quote's life:
// issue, win, the sales made, and the discount notice.
void TVendaOrcamentoForm::MostrarHistorico()
{
    const TVendaOrcamento &o = FDocumentoAtual;
    MostrarHistoricoVenda(
        o, u"Orçamento ainda não gravado."_s, u"Criado por %s em %s."_s, [&o](QStringList &ALinhas) {
            AnexarEventoHistorico(ALinhas, u"Emitido por %s em %s."_s, o.NomeUsuarioEmissao, o.EmitidoEmUtc);
            if (o.GanhoEmUtc.isValid())
                ALinhas.append(Formatar(u"Ganho em %s."_s, FormatarDataHoraLocal(o.GanhoEmUtc)));
            // Listed apart from the win instant, so sales the server sends appear even when that
            // instant is missing.
            for (const TVendaOrcamentoVendaGerada &venda : o.Vendas)
                ALinhas.append(Formatar(u"Gerou a venda nº %d, %s."_s, venda.NumeroVenda,
                                        TextoSituacaoVenda(venda.SituacaoVenda)));
            AnexarDescontoAcimaDoLimite(ALinhas, o);
        });
}

// Leaves quietly when no record is shown, it is not a draft, the right is missing or another
// operation is running. The confirmation and the request are left to ExecutarAcaoDocumento.
void TVendaOrcamentoForm::EmitirOrcamento()
{
    const TVendaOrcamento *mostrado = RegistroMostrado();
    if (!mostrado || !MesmoTextoASCII(mostrado->Situacao, CSituacaoOrcamentoRascunho) ||
        !DireitoConcedidoPagina(CDireitoEmitir) || Processando())
        return;
    // Stays 0 unless the server's answer arrives, so it doubles as the sign of success. The lambda
    // writes to it by reference, which requires the action to finish before ExecutarAcaoDocumento
    // returns.
    qint64 emitido = 0;
    ExecutarAcaoDocumento(
        btnEmitir,
        Formatar(u"Emitir o orçamento nº %d?\r\n\r\nEle passa a aberto: continua alterável enquanto a "
                 u"negociação segue, mas não pode mais ser excluído."_s,
                 mostrado->Numero),
        [this, &emitido](const TVendaOrcamento &AOrcamento) {
            // Takes id and version from the quote handed to the lambda, so the request refers to
            // the version the action runs on.
            TVendaOrcamento resposta = FAPI.Emitir(AOrcamento.Id, AOrcamento.Versao);
            emitido = resposta.Numero;
            return resposta;
        },
        QString());
    // A declined confirmation leaves the number at 0 and shows no message. The text uses the
    // number from the answer, not the pointer taken at the start, whose record may have been
    // replaced by then.
    if (emitido > 0)
        MostrarInformacao(this, Formatar(u"Orçamento nº %d emitido."_s, emitido));
}
