/*
 * Runs the page where a pick-up is made from a finished sale, changed while pending and then
 * finished. Choosing a sale or opening a pick-up leads to MostrarVenda, which rebuilds the grid
 * with one row per line of the sale and the quantity being taken as text. That text stays as typed
 * until the save, when ValidarQuantidades checks it and GravarRegistro reads it again to build
 * what is sent. SaldoDaLinha is the common ground of the grid, the checks and the notes: a line's
 * balance may leave a rest smaller than one step of its presentation, which a pick-up cannot
 * carry, and much of the code is there to explain that rest to the user.
 */
#include "sales/venda_retirada_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_quantidade.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/validacao.h"
#include "sales/regras_venda.h"
#include "sales/venda_exibicao.h"

#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same code is listed in Descritor and asked for in CriarControles; the two must agree for the
// permission to take effect.
const QString CDireitoFinalizarRetirada = u"FINALIZAR"_s;
constexpr int LimiteObservacaoRetirada = 250;
constexpr int AlturaSecaoItensRetirada = 300;
// Position of "Levando" in the column list of CriarSecaoItens, counted from 0. Adding, removing or
// moving a column before it means changing this number, or the highlight and the refresh of the
// help follow the wrong column.
constexpr int ColunaLevando = 6;

TSituacoesDocumento SituacoesRetirada()
{
    TSituacoesDocumento situacoes;
    // The order counts: the fallback below copies the second entry, so the finished situation has
    // to stay there.
    situacoes.Conhecidas = {{CSituacaoRetiradaPendente, u"Pendente"_s, stAlerta,
                             u"A mercadoria está reservada e ainda não foi entregue."_s, true, true, 15, 16},
                            {CSituacaoRetiradaFinalizada, u"Finalizada"_s, stInformacao,
                             u"Finalizada e imutável."_s, false, false, 13, 14}};
    // A code the page does not know is shown as it came in the list and, in the badge, as finished.
    situacoes.Outra = situacoes.Conhecidas.at(1);
    // The copy must not keep the code of the finished situation, as it stands for codes that are
    // not known.
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

// Splits what is left of a line into whole steps of the presentation (Apresentacao) and a rest
// under one step, in base units (ForaDaApresentacaoBase). With 12 UN to a CX and 19 UN left, that
// is 1 CX and 7 UN. Screen, checks and notes all ask here, so they cannot disagree on what may be
// taken.
TSaldoRetirada SaldoDaLinha(const TVendaRetiradaItemVenda &AItem)
{
    return SaldoRetirada(AItem.QuantidadeVendidaBase, AItem.QuantidadeEntregueBase,
                         AItem.QuantidadeSeparadaBase, AItem.FatorConversao, AItem.CasasDecimaisQuantidade);
}

// For quantities already in the presentation; base quantities go through TextoQuantidadeRetirada.
QString TextoApresentacaoRetirada(const TNumeroDecimal &AQuantidade, const TVendaRetiradaItemVenda &AItem)
{
    return Formatar(u"%s %s"_s, TextoQuantidadeLinhaVenda(AQuantidade, AItem), AItem.SiglaUnidadeMedida);
}

// A base quantity of the line as every sales screen shows one: "5 CX", "1 CX e 7 UN", "7 UN"; "7
// unidades-base" when the server did not name the base unit.
QString TextoQuantidadeRetirada(const TNumeroDecimal &ABase, const TVendaRetiradaItemVenda &AItem)
{
    return TextoBaseNaApresentacaoVenda(ABase, AItem);
}

// One step of the presentation: "1 CX", or "0,01 KG" for a presentation with two decimals.
QString TextoPassoApresentacao(const TVendaRetiradaItemVenda &AItem)
{
    // The divisor is a 1 followed by as many zeros as the line has decimals: with 2 it is 100 and
    // the step 0.01, with 0 it is 1 and the step 1. The division is exact at that number of
    // decimals, so the rounding mode never comes into play.
    const TNumeroDecimal passo = TNumeroDecimal::DeInteiro(1).Dividir(
        TNumeroDecimal::DeTextoInvariante(u"1"_s + QString(AItem.CasasDecimaisQuantidade, u'0')),
        AItem.CasasDecimaisQuantidade, maMeioParaPar);
    return TextoApresentacaoRetirada(passo, AItem);
}

// What is left under one step of the presentation: "7 UN, menos de 1 CX"; without the base unit's symbol
// "7 unidades-base" alone, which "A separar" holds whole.
QString TextoForaDaApresentacao(const TSaldoRetirada &ASaldo, const TVendaRetiradaItemVenda &AItem)
{
    const QString base = TextoQuantidadeRetirada(ASaldo.ForaDaApresentacaoBase, AItem);
    return AItem.SiglaUnidadeBase.isEmpty()
               ? base
               : Formatar(u"%s, menos de %s"_s, base, TextoPassoApresentacao(AItem));
}

// The longer text is only for a line with a rest and not one whole step to take. At 12 UN to a CX,
// 7 UN left gives "7 UN, menos de 1 CX", while 19 UN left gives "1 CX e 7 UN".
QString TextoASeparar(const TVendaRetiradaItemVenda &AItem)
{
    const TSaldoRetirada saldo = SaldoDaLinha(AItem);
    return !saldo.ForaDaApresentacaoBase.EhZero() && saldo.Apresentacao.EhZero()
               ? TextoForaDaApresentacao(saldo, AItem)
               : TextoQuantidadeRetirada(saldo.RestanteBase, AItem);
}

// Why a line's rest under one step of its presentation cannot go in the pick-up, when the person tried to
// take it (more than the whole presentations left, or a fraction of one) or took nothing else.
QString MotivoForaDaRetirada(const TVendaRetiradaItemVenda &AItem, const TSaldoRetirada &ASaldo)
{
    // Callers come here only when the line has a rest; the texts below would make no sense with a
    // rest of zero. This first case has no whole step to offer, so it suggests no quantity.
    if (ASaldo.Apresentacao.EhZero())
        return Formatar(u"O item %d, %s, tem %s a separar, menos de %s. A retirada registra a quantidade em "
                        u"%s, por isso esse resto não pode sair nela."_s,
                        AItem.Sequencia, AItem.DescricaoProduto,
                        TextoQuantidadeRetirada(ASaldo.ForaDaApresentacaoBase, AItem),
                        TextoPassoApresentacao(AItem), AItem.SiglaUnidadeMedida);
    // Here something can still be taken, so the text says how much. With 19 UN left at 12 UN to a
    // CX, it offers up to 1 CX and names the 7 UN that stay.
    return Formatar(u"O item %d, %s, tem %s a separar. A retirada registra a quantidade em %s: leve até %s "
                    u"nesta retirada; o resto, %s, não pode sair nela."_s,
                    AItem.Sequencia, AItem.DescricaoProduto,
                    TextoQuantidadeRetirada(ASaldo.RestanteBase, AItem), AItem.SiglaUnidadeMedida,
                    TextoApresentacaoRetirada(ASaldo.Apresentacao, AItem),
                    TextoQuantidadeRetirada(ASaldo.ForaDaApresentacaoBase, AItem));
}

// A "Levando" cell as typed: blank reads as zero; a text that does not read is refused.
bool LerQuantidadeLevando(const QString &ATexto, TNumeroDecimal &AQuantidade)
{
    // Reads with the decimals allowed for sales lines in general, not those of the product, which
    // ValidarQuantidades checks afterwards. When the result is false the quantity must not be
    // used, so callers test the result first.
    return TentarLerDecimalDeLinha(ATexto, FormatSettings(), CasasQuantidadeLinhaVenda, AQuantidade);
}

// Fills the sale field from a sale already at hand, without a search. Id is what gets saved, while
// Codigo is the number the user knows.
TItemPesquisa ItemDaVendaRetirada(const TVendaRetiradaVenda &AVenda)
{
    TItemPesquisa item;
    item.Id = AVenda.IdVenda;
    item.Codigo = QString::number(AVenda.NumeroVenda);
    item.Descricao = NomeClienteVenda(AVenda.NomeCliente);
    return item;
}

} // namespace

// The source of sales is given the address of FAPI, so FAPI has to be declared before FVendaFonte
// in the class and must outlive any use of it. The source itself is shared with the search field
// created in CriarSecaoDados.
TVendaRetiradaForm::TVendaRetiradaForm(QWidget *AOwner, THTTP *AHTTP,
                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoVendaFinalizada(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
    , FVendaFonte(std::make_shared<TVendaRetiradaVendaFontePesquisa>(&FAPI))
{
    setWindowTitle(u"Retiradas de Venda"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Retirada"_s;
    textos.NovoRegistro = u"Nova retirada"_s;
    textos.SelecioneRegistro = u"Selecione uma retirada na lista."_s;
    textos.NaoEmEdicao = u"A retirada não está em edição."_s;
    textos.Excluido = u"Retirada pendente excluída com sucesso."_s;
    textos.NenhumSelecionado = u"Nenhuma retirada selecionada"_s;
    textos.Selecionado = u"Selecionada: "_s;
    textos.Carregados = u"%d retirada(s) carregada(s) da unidade atual."_s;
    textos.NenhumEncontrado = u"Nenhuma retirada encontrada."_s;
    textos.NomeRegistros = u"retiradas"_s;
    DefinirTextos(textos);
    DefinirTextosDocumento({u"Retirada de venda nº %d"_s,
                            u"Somente uma retirada pendente pode ser alterada."_s,
                            u"Uma retirada finalizada não pode ser excluída."_s,
                            u"Deseja realmente excluir a retirada nº %d?"_s});
    DefinirSituacoes(SituacoesRetirada());
    using C = TColunaCadastro<TVendaRetiradaItemListagem>;
    // The cells draw on the list row alone. A new column needs its value in
    // TVendaRetiradaItemListagem and in the function that reads that row from the server.
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaRetiradaItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         ColunaSituacao(u"Situação"_s, 120),
         C{{u"Venda"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaRetiradaItemListagem &ALinha) { return QString::number(ALinha.NumeroVenda); },
           {}},
         C::TextoDe(u"Cliente"_s, 300, &TVendaRetiradaItemListagem::NomeCliente),
         C::ADireita(u"Itens"_s, 80,
                     [](const TVendaRetiradaItemListagem &ALinha) {
                         return QString::number(ALinha.QuantidadeItens);
                     }),
         C::TextoDe(u"Criada por"_s, 200, &TVendaRetiradaItemListagem::NomeUsuarioCriacao),
         C::DataHoraDe(u"Criada em"_s, 150,
                       [](const TVendaRetiradaItemListagem &ALinha) { return ALinha.CriadoEmUtc; })},
        3);
}

TVendaRetiradaForm::~TVendaRetiradaForm() = default;

TDescritorPagina TVendaRetiradaForm::Descritor()
{
    TDescritorPagina descritor{u"vendas-retiradas"_s, u"Retiradas de Venda"_s, u"VENDA_RETIRADA"_s};
    descritor.DireitosAdicionais = {CDireitoFinalizarRetirada};
    return descritor;
}

void TVendaRetiradaForm::CriarControles()
{
    TfrmDocumentoVendaFinalizada::CriarControles();
    // The three options are turned into situation codes by position in ListarRegistros, so both
    // lists must keep the same order.
    CriarFiltrosComDatas(
        u"Retirada, venda, cliente"_s,
        u"Pressione F5 para pesquisar. Retiradas pendentes podem ser alteradas; finalizadas são imutáveis."_s,
        {u"Todas"_s, u"Pendentes"_s, u"Finalizadas"_s}, u"Criada de"_s, 24);
    CriarSecaoDados();
    CriarSecaoVenda(u"Venda a entregar"_s, u"Itens a entregar"_s);
    CriarSecaoItens();
    CriarSecaoHistorico(
        {u"Retirada ainda não gravada."_s, u"Criada por %s em %s."_s, u"Finalizada por %s em %s."_s});
    // The question takes two numbers, first the pick-up's and then the sale's. The action sends
    // the version of the pick-up it is handed, so what gets finished is the state that was read.
    DeclararFinalizar(
        {CSituacaoRetiradaPendente, CDireitoFinalizarRetirada,
         u"Você não tem permissão para finalizar retiradas."_s,
         u"Confirma que o cliente levou a mercadoria. Depois disso nada muda mais."_s,
         u"Finalizar a retirada nº %d?\r\n\r\nEla passa a valer como mercadoria entregue ao cliente, e a "
         u"venda nº %d deixa de poder ser estornada."_s,
         [this](const TVendaRetirada &ARetirada) { return FAPI.Finalizar(ARetirada.Id, ARetirada.Versao); },
         [](const TVendaRetirada &ARetirada) {
             return Formatar(u"Retirada nº %d finalizada."_s, ARetirada.Numero);
         }});
    // Comes after the sections because fraVenda must already exist.
    DefinirCampoInicial(fraVenda->CampoCodigo());
}

void TVendaRetiradaForm::CriarSecaoDados()
{
    // The last argument loads the whole sale by its id once one is chosen; the search list alone
    // is not relied on for the lines.
    CriarSecaoDadosVenda(
        u"Dados da retirada"_s, 144, u"Criada em"_s, u"Venda a entregar"_s, FVendaFonte,
        TConfiguracaoPesquisa::Criar(u"Pesquisar vendas a entregar"_s, u"Venda"_s, u"Cliente"_s,
                                     u"A entregar"_s, true, 800, 560),
        [this](qint64 AId, TVendaRetiradaVenda &AVenda) { return FVendaFonte->ObterVenda(AId, AVenda); });
    // FSecaoDados is filled by the call above, so the note can only be placed in it afterwards.
    TPainelSuperficie *c = FSecaoDados.Conteudo;
    RotuloEm(c, "lblObservacao", u"Observação"_s, 24, 76, 800);
    edtObservacao = NomeadoEm(new TCampoTexto(c), "edtObservacao", 24, 100, 800);
    edtObservacao->DefinirLimiteDigitacao(LimiteObservacaoRetirada);
}

void TVendaRetiradaForm::CriarSecaoItens()
{
    using I = TColunaCadastro<TLinhaRetiradaTela>;
    // One list serves twice, for the headings of the grid and for the contents of its rows, which
    // keeps the two in step.
    const QList<I> colunas{
        I{ColunaGradeValor(u"Seq"_s, 50),
          [](const TLinhaRetiradaTela &ALinha) { return QString::number(ALinha.Item.Sequencia); },
          {}},
        I{{u"Produto"_s, 320, TTipoColunaCadastro::Texto},
          [](const TLinhaRetiradaTela &ALinha) { return ALinha.Item.DescricaoProduto; },
          {}},
        I{{u"Apresentação"_s, 190, TTipoColunaCadastro::Texto},
          [](const TLinhaRetiradaTela &ALinha) {
              return Formatar(u"%s (%s)"_s, ALinha.Item.DescricaoApresentacao,
                              ALinha.Item.SiglaUnidadeMedida);
          },
          {}},
        I::ADireita(u"Vendido"_s, 120,
                    [](const TLinhaRetiradaTela &ALinha) {
                        return TextoQuantidadeLinhaVenda(ALinha.Item.QuantidadeVendidaApresentacao,
                                                         ALinha.Item);
                    }),
        // The factor of 0 a broken line may carry shows what was delivered in base units rather than fail.
        // This column and the next are wider than the others: a rest under one step of the presentation is
        // written whole ("1 CX e 7 UN", "7 UN, menos de 1 CX").
        I::ADireita(u"Já entregue"_s, 160,
                    [](const TLinhaRetiradaTela &ALinha) {
                        return TextoQuantidadeRetirada(ALinha.Item.QuantidadeEntregueBase, ALinha.Item);
                    }),
        I::ADireita(u"A separar"_s, 210,
                    [](const TLinhaRetiradaTela &ALinha) { return TextoASeparar(ALinha.Item); }),
        I::TextoEditavel(u"Levando"_s, 120, &TLinhaRetiradaTela::Levando).Alinhada(Qt::AlignRight)};
    // The help may take two lines: the grid leaves it the room.
    const TSecaoItensDocumento secao =
        CriarSecaoItensDocumento(u"Mercadoria que o cliente está levando"_s, AlturaSecaoItensRetirada,
                                 GradeDasColunas(colunas), 1, {}, "lblAjudaItens", QString(), 44);
    FSecaoItens = secao.Linhas;
    FSecaoItens->Grade()->setObjectName(u"grdItens"_s);
    lblAjudaItens = secao.Ajuda;
    TDefinicaoGradeFilhos<TLinhaRetiradaTela> definicao;
    definicao.Colunas = colunas;
    definicao.ColunaPrincipal = 1;
    // Asked as a function and not stored as a value, so the grid follows the page as it moves
    // between viewing and editing.
    definicao.Editavel = [this] { return !SomenteLeitura(); };
    definicao.VisualCelula = [](int AColuna, const TLinhaRetiradaTela &, TGradeCelulaVisual &AVisual) {
        if (AColuna == ColunaLevando) {
            AVisual.CorTexto = CorPaleta(11);
            AVisual.Semibold = true;
        }
    };
    // Only the count in the help follows the typing. The quantity itself is judged at the save, so
    // a half-finished entry raises no error.
    definicao.AposEditarCelula = [this](int, int AColuna) {
        if (AColuna == ColunaLevando)
            AtualizarAjudaItens();
    };
    // Only "Levando" is typed in; the lines come and go with the sale, never added or removed by hand.
    FLinhas = std::make_unique<TGradeFilhos<TLinhaRetiradaTela>>(
        FSecaoItens, TEstadosFilho<TLinhaRetiradaTela>::SemEstadoProprio(), std::move(definicao));
}

void TVendaRetiradaForm::AoFicarPronto()
{
    TfrmDocumentoVendaFinalizada::AoFicarPronto();
    MontarFiltrosComDatas();
    // The section's grid is set up before FLinhas, which draws on it, applies its look and fills
    // it.
    FSecaoItens->Montar(false);
    FLinhas->AplicarVisual();
    FLinhas->Atualizar();
}

void TVendaRetiradaForm::ConfigurarValidacao()
{
    TfrmDocumentoVendaFinalizada::ConfigurarValidacao();
    RegrasVendaEscolhida(u"Escolha a venda de onde a mercadoria está saindo."_s,
                         u"A venda escolhida não aceita retirada; o motivo aparece em Venda a entregar."_s);
    // A line whose rest cannot go in a pick-up is told as such by the save's checks, not as nothing typed.
    Validacao()->Regra(
        FSecaoItens->Grade(), u"Informe a quantidade de pelo menos um item que o cliente está levando."_s,
        [this] {
            // A line passes with a readable quantity other than zero, or with a rest. If the only
            // line left has 7 UN of a CX of 12 and nothing is typed, this rule lets it through and
            // ValidarQuantidades then explains why it cannot be taken. A negative quantity also
            // passes here and is refused there.
            return std::any_of(Linhas().cbegin(), Linhas().cend(), [](const TLinhaRetiradaTela &ALinha) {
                TNumeroDecimal quantidade;
                return (LerQuantidadeLevando(ALinha.Levando, quantidade) && !quantidade.EhZero()) ||
                       !SaldoDaLinha(ALinha.Item).ForaDaApresentacaoBase.EhZero();
            });
        });
}

void TVendaRetiradaForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtObservacao->setReadOnly(ASomenteLeitura);
    TfrmDocumentoVendaFinalizada::AplicarSomenteLeitura(ASomenteLeitura);
    // Refreshed after the base class has applied the new state, because whether the cells can be
    // edited depends on it.
    FLinhas->Atualizar();
}

void TVendaRetiradaForm::PrepararNovo()
{
    TfrmDocumentoVendaFinalizada::PrepararNovo();
    {
        // Only to learn whether the company uses the pick-up step at all.
        const TProcessamento processamento(*this);
        // A page of one sale is enough: the sales found are ignored, and only the company's flag
        // kept by the source is used below. The inner block ends the busy state before the message
        // and the focus.
        FVendaFonte->Pesquisar(1, 1, QString());
    }
    if (!FVendaFonte->EmpresaUsaEtapa())
        DefinirMensagem(
            u"A empresa não usa a etapa de retirada: as vendas finalizadas agora não esperam entrega. "
            u"Para passar a usá-la, ligue a etapa em Configurações > Vendas."_s,
            17);
    FocarCampoInicial();
}

QList<TVendaRetiradaItemListagem> TVendaRetiradaForm::ListarRegistros(bool &ATemProximaPagina)
{
    // Same order as the options in CriarControles: 0 is all, 1 pending, 2 finished. An index
    // outside the list gives an empty code, which is the same as all.
    static const QStringList situacoes{QString(), CSituacaoRetiradaPendente, CSituacaoRetiradaFinalizada};
    TVendaRetiradaFiltro filtro;
    filtro.Pesquisa = Trim(TextoPesquisa());
    filtro.Situacao = situacoes.value(IndiceSituacaoConsulta());
    AplicarDatasConsulta(filtro);
    const TVendaRetiradaPagina pagina = FAPI.Listar(filtro, PaginaAtual(), TamanhoPagina());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Retiradas;
}

// Stops at the first line that fails, with an exception carrying the text for the user. The order
// of the checks matters, since each one relies on those before it. Taking 12 UN to a CX, no
// decimals and 19 UN left: "1" passes, "1,5" fails on the decimals and "2" on the balance, both
// with the explanation of the 7 UN.
void TVendaRetiradaForm::ValidarQuantidades() const
{
    bool algumaQuantidade = false;
    const TLinhaRetiradaTela *comResto = nullptr;
    for (const TLinhaRetiradaTela &linha : Linhas()) {
        const TVendaRetiradaItemVenda &item = linha.Item;
        TNumeroDecimal quantidade;
        if (!LerQuantidadeLevando(linha.Levando, quantidade))
            throw EInvalidOperation(
                Formatar(u"A quantidade do item %d não é um número válido."_s, item.Sequencia));
        // Must be tested by itself: a negative quantity is below the balance and would pass the
        // comparison further down.
        if (quantidade.EhNegativo())
            throw EInvalidOperation(
                Formatar(u"A quantidade do item %d não pode ser negativa."_s, item.Sequencia));
        // The body carries the presentation only: a rest under one step of it is never sent as a rounded
        // fraction, which would stand for another base quantity than the one left.
        const TSaldoRetirada saldo = SaldoDaLinha(item);
        const bool resto = !saldo.ForaDaApresentacaoBase.EhZero();
        // The decimals are those of the line's own unit. When the line has a rest, a fraction is
        // probably an attempt to take it, so the reason replaces the plain message about decimals.
        if (quantidade.Escala() > item.CasasDecimaisQuantidade)
            throw EInvalidOperation(
                resto ? MotivoForaDaRetirada(item, saldo)
                      : Formatar(u"A quantidade do item %d aceita no máximo %d casa(s) decimal(is)."_s,
                                 item.Sequencia, item.CasasDecimaisQuantidade));
        // Compared with the whole steps left, not with the full balance, so the rest cannot be
        // taken by rounding up.
        if (quantidade > saldo.Apresentacao)
            throw EInvalidOperation(resto ? MotivoForaDaRetirada(item, saldo)
                                          : Formatar(u"O item %d, %s, tem %s %s a separar."_s, item.Sequencia,
                                                     item.DescricaoProduto,
                                                     TextoQuantidadeLinhaVenda(saldo.Apresentacao, item),
                                                     item.SiglaUnidadeMedida));
        algumaQuantidade = algumaQuantidade || !quantidade.EhZero();
        // Keeps the first line with a rest, to be named if nothing at all turns out to be typed.
        if (resto && !comResto)
            comResto = &linha;
    }
    // Reached only when each line passed its own checks. A rest is no obstacle when some other
    // quantity is being taken; then it is only mentioned after the save.
    if (!algumaQuantidade && comResto)
        throw EInvalidOperation(MotivoForaDaRetirada(comResto->Item, SaldoDaLinha(comResto->Item)));
}

TVendaRetirada TVendaRetiradaForm::GravarRegistro(bool AInclusao)
{
    // Comes first because it throws: a refused quantity leaves the notes of the rests untouched
    // and sends nothing.
    ValidarQuantidades();
    // Notes from an earlier attempt that never reached AposGravar would otherwise be shown again.
    // They are gathered for each line with a rest, even one where nothing was typed.
    FRestosForaDaRetirada.clear();
    for (const TLinhaRetiradaTela &linha : Linhas())
        if (const TSaldoRetirada saldo = SaldoDaLinha(linha.Item); !saldo.ForaDaApresentacaoBase.EhZero())
            FRestosForaDaRetirada.append(
                Formatar(u"Do item %d, %s, ficam fora desta retirada %s: ela registra a quantidade em %s."_s,
                         linha.Item.Sequencia, linha.Item.DescricaoProduto,
                         TextoForaDaApresentacao(saldo, linha.Item), linha.Item.SiglaUnidadeMedida));
    TVendaRetiradaGravacao dados;
    dados.IdVenda = fraVenda->ItemSelecionado().Id;
    // Trimmed here, so the spaces around a note typed on this page are not saved, although the
    // writer of the body would keep them.
    dados.Observacao = Trim(edtObservacao->text());
    // A new pick-up has no version yet; a change sends the one that was read.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    for (const TLinhaRetiradaTela &linha : Linhas()) {
        TNumeroDecimal quantidade;
        // Blank and zero lines are left out. Reading cannot fail at this point, as
        // ValidarQuantidades has just read the same texts, but the test keeps an unread quantity
        // from being used.
        if (LerQuantidadeLevando(linha.Levando, quantidade) && !quantidade.EhZero())
            dados.Itens.append({linha.Item.IdVendaItem, quantidade});
    }
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TVendaRetiradaForm::MostrarCamposDaPagina(const TVendaRetirada &ARetirada)
{
    if (ARetirada.Venda.IdVenda > 0)
        fraVenda->DefinirItem(ItemDaVendaRetirada(ARetirada.Venda));
    else
        fraVenda->Limpar();
    edtObservacao->setText(ARetirada.Observacao);
    // False keeps the quantities recorded in the pick-up instead of proposing the balance.
    // MostrarVenda takes them from FDocumentoAtual and not from ARetirada, so the current document
    // must already be set when this runs.
    MostrarVenda(ARetirada.Venda, false);
}

void TVendaRetiradaForm::AposGravar()
{
    TfrmDocumentoVendaFinalizada::AposGravar();
    // Takes the notes and empties the list in one step, before the dialog opens, so they are shown
    // once for each save.
    const QStringList restos = std::exchange(FRestosForaDaRetirada, {});
    if (!restos.isEmpty())
        MostrarInformacao(this, restos.join(u"\r\n"_s));
}

QString TVendaRetiradaForm::DescricaoLinha(const TVendaRetiradaItemListagem &ALinha) const
{
    return Formatar(u"Retirada nº %d · %s"_s, ALinha.Numero, ALinha.NomeCliente);
}

void TVendaRetiradaForm::DefinirMensagem(const QString &ATexto, int APaleta)
{
    DefinirMensagemVenda(ATexto, CorPaleta(APaleta));
}

// Shows a sale and rebuilds the grid from it, dropping whatever was typed. With APreencherComSaldo
// each line starts with all that can be taken; without it, with what the current pick-up holds. A
// sale without an id empties the grid and asks for a choice.
void TVendaRetiradaForm::MostrarVenda(const TVendaRetiradaVenda &AVenda, bool APreencherComSaldo)
{
    FVenda = AVenda;
    QList<TLinhaRetiradaTela> linhas;
    MostrarCamposVenda(AVenda.IdVenda > 0, AVenda.NomeCliente, TextoValorVenda(AVenda.TotalVenda),
                       AVenda.FinalizadoEmUtc, AVenda.QuantidadeItensAEntregar);
    if (AVenda.IdVenda <= 0) {
        DefinirMensagem(u"Escolha a venda de onde a mercadoria está saindo."_s, 5);
    } else {
        // The finished state is tested before the impediment: for goods already handed over, the
        // reason why the sale takes no further pick-up would only mislead.
        if (MesmoTextoASCII(FDocumentoAtual.Situacao, CSituacaoRetiradaFinalizada))
            DefinirMensagem(
                Formatar(u"O cliente levou esta mercadoria da venda nº %d."_s, AVenda.NumeroVenda), 5);
        else if (!Trim(AVenda.Impedimento).isEmpty())
            DefinirMensagem(AVenda.Impedimento, 17);
        else
            DefinirMensagem(u"Confira o que o cliente está levando. Enquanto a retirada estiver pendente, a "
                            u"mercadoria fica reservada para ele."_s,
                            5);
        for (const TVendaRetiradaItemVenda &item : AVenda.Itens) {
            TNumeroDecimal levando;
            if (APreencherComSaldo) {
                // What a pick-up can carry of the line; a rest under one step of the presentation stays out.
                levando = SaldoDaLinha(item).Apresentacao;
            } else {
                // Matched by the id of the sale's line. A line that is not in the pick-up stays at
                // zero, and if an id came twice the last entry would count.
                for (const TVendaRetiradaItem &daRetirada : FDocumentoAtual.Itens)
                    if (daRetirada.IdVendaItem == item.IdVendaItem)
                        levando = daRetirada.QuantidadeApresentacao;
            }
            // Zero is written as an empty cell, which LerQuantidadeLevando reads back as zero, so
            // nothing changes between showing and saving.
            linhas.append({item, levando.EhZero() ? QString() : TextoQuantidadeLinhaVenda(levando, item)});
        }
    }
    // The rows are loaded first, since both the grid and the count in the help are taken from
    // them.
    FLinhas->Lista().Carregar(linhas);
    FLinhas->Atualizar(0);
    AtualizarAjudaItens();
}

void TVendaRetiradaForm::AtualizarAjudaItens()
{
    if (Linhas().isEmpty()) {
        lblAjudaItens->setText(u"Escolha a venda para ver o que falta entregar."_s);
        return;
    }
    const auto informadas =
        std::count_if(Linhas().cbegin(), Linhas().cend(), [](const TLinhaRetiradaTela &ALinha) {
            // A text that does not read counts as not informed here, without any warning; the save
            // is what refuses it.
            TNumeroDecimal quantidade;
            return LerQuantidadeLevando(ALinha.Levando, quantidade) && !quantidade.EhZero();
        });
    // With three lines and quantities typed in two, it reads "2 de 3". The counts are cast to int
    // to match the "%d" of the format, as both come in a wider type on 64-bit platforms.
    lblAjudaItens->setText(
        Formatar(u"%d de %d item(ns) com quantidade informada. Apague a quantidade do item que o "
                 u"cliente não está levando agora."_s,
                 static_cast<int>(informadas), static_cast<int>(Linhas().size())));
}
