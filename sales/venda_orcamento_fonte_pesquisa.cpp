/*
 * Feeds the two search dialogs of the sale page with quotes. TVendaOrcamentoFontePesquisa asks the
 * server for one page at a time and keeps its rows, so that a chosen id can be turned back into a
 * full row without another request. TVendaOrigemFontePesquisa searches a list handed to it in
 * memory. Both convert their records with the free functions, whose field names must agree with
 * the column names of the dialog configurations.
 */
#include "sales/venda_orcamento_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "sales/regras_venda.h"
#include "sales/venda_acesso_remoto.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// AHoje comes from the caller, so the rows of one page are all judged against the same day.
TItemPesquisa ItemPesquisaDoOrcamento(const TVendaOrcamentoItemListagem &AOrcamento, const QDate &AHoje)
{
    TItemPesquisa item;
    item.Id = AOrcamento.Id;
    item.Codigo = QString::number(AOrcamento.Numero);
    // The trimmed name serves for the test alone: a name of blanks counts as missing, and a real
    // one is shown just as it came.
    item.Descricao =
        Trim(AOrcamento.NomeCliente).isEmpty() ? u"Consumidor não identificado"_s : AOrcamento.NomeCliente;
    // A quote without a validity date has none to be past.
    QString validade;
    // The last day still counts as valid. A quote valid until the 10th shows the plain date on the
    // 10th and gains " (vencido)" on the 11th.
    if (AOrcamento.DataValidade.isValid()) {
        validade = FormatarDataDia(AOrcamento.DataValidade);
        if (AHoje > AOrcamento.DataValidade)
            validade += u" (vencido)"_s;
    }
    item.AdicionarCampo(u"validade"_s, validade);
    item.AdicionarCampo(u"total"_s, TextoExibicao(AOrcamento.TotalOrcamento, CasasValorVenda,
                                                  FormatSettings(), meComMilhares));
    return item;
}

// Builds a row with "vinculo" in place of "validade" and "total", to suit the other dialog. Quote
// 42 gets the code "42" and the description "Orçamento nº 42".
TItemPesquisa ItemPesquisaDaOrigem(const TVendaOrigemOrcamento &AOrigem)
{
    TItemPesquisa item;
    item.Id = AOrigem.IdVendaOrcamento;
    item.Codigo = QString::number(AOrigem.NumeroOrcamento);
    item.Descricao = u"Orçamento nº "_s + item.Codigo;
    item.AdicionarCampo(u"vinculo"_s, FormatarDataHoraLocal(AOrigem.VinculadoEmUtc));
    return item;
}

// The names "validade" and "total" must be spelled as ItemPesquisaDoOrcamento adds them, since
// that is what ties a column to its field.
TConfiguracaoPesquisa ConfiguracaoPesquisaOrcamentosAbertos()
{
    return TConfiguracaoPesquisa::CriarComColunas(
        u"Orçamentos abertos"_s, u"orçamento"_s,
        {TColunaPesquisa::Criar(u"codigo"_s, u"Número"_s, 120),
         TColunaPesquisa::Criar(u"descricao"_s, u"Cliente"_s, 380),
         TColunaPesquisa::Criar(u"validade"_s, u"Válido até"_s, 180),
         TColunaPesquisa::Criar(u"total"_s, u"Total"_s, 140)},
        true, 50, 1000, 620);
}

// "vinculo" is the field ItemPesquisaDaOrigem adds. There is no description column, because the
// description just repeats the number.
TConfiguracaoPesquisa ConfiguracaoPesquisaOrcamentosDaVenda()
{
    return TConfiguracaoPesquisa::CriarComColunas(
        u"Orçamentos desta venda"_s, u"orçamento"_s,
        {TColunaPesquisa::Criar(u"codigo"_s, u"Número"_s, 140),
         TColunaPesquisa::Criar(u"vinculo"_s, u"Trazido em"_s, 220)},
        true, 50, 640, 480);
}

// The pointer is checked once here; Pesquisar uses it without a further test.
TVendaOrcamentoFontePesquisa::TVendaOrcamentoFontePesquisa(TVendaAcessoRemoto *AAPI)
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(u"AAPI"_s);
}

// Makes no request. Until the next Pesquisar, Obter and ObterPorId find nothing.
void TVendaOrcamentoFontePesquisa::DefinirCliente(int AIdPessoa)
{
    FIdPessoa = AIdPessoa;
    FEncontrados.clear();
}

// On a miss AOrcamento keeps what it held, unlike ObterPorId, which empties its result first.
bool TVendaOrcamentoFontePesquisa::Obter(qint64 AId, TVendaOrcamentoItemListagem &AOrcamento) const
{
    const auto encontrado = std::find_if(FEncontrados.cbegin(), FEncontrados.cend(),
                                         [AId](const TVendaOrcamentoItemListagem &A) { return A.Id == AId; });
    if (encontrado == FEncontrados.cend())
        return false;
    AOrcamento = *encontrado;
    return true;
}

// The helper receives this source itself, so a search it makes here replaces the kept rows as one
// from the dialog would.
bool TVendaOrcamentoFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    return ObterPorNumeroPesquisado(*this, ACodigo, AItem);
}

bool TVendaOrcamentoFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    TVendaOrcamentoItemListagem orcamento;
    if (!Obter(AId, orcamento))
        return false;
    AItem = ItemPesquisaDoOrcamento(orcamento, QDate::currentDate());
    return true;
}

// The new rows are stored after the request returns, so a request that raises leaves the previous
// ones in place.
TPaginaPesquisa TVendaOrcamentoFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina,
                                                        const QString &APesquisa)
{
    const TVendaOrcamentoPagina pagina =
        FAPI->ListarOrcamentos(Trim(APesquisa), APagina, ATamanhoPagina, FIdPessoa);
    // Replaces, not appends: once page 2 is shown, an id from page 1 is no longer found.
    FEncontrados = pagina.Orcamentos;
    const QDate hoje = QDate::currentDate();
    TPaginaPesquisa resultado;
    for (const TVendaOrcamentoItemListagem &orcamento : pagina.Orcamentos)
        resultado.Itens.append(ItemPesquisaDoOrcamento(orcamento, hoje));
    resultado.TemProximaPagina = pagina.TemProximaPagina;
    return resultado;
}

// Replaces the whole list; the order given is the order shown.
void TVendaOrigemFontePesquisa::Definir(const QList<TVendaOrigemOrcamento> &AOrigens)
{
    FOrigens = AOrigens;
}

// Compares the typed text with the number's decimal text, so "42" finds quote 42 but "042" does
// not. Blank text matches nothing, and AItem is left empty on a miss.
bool TVendaOrigemFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    const QString codigo = Trim(ACodigo);
    // std::as_const keeps the loop from detaching the implicitly shared QList, which would copy
    // it.
    for (const TVendaOrigemOrcamento &origem : std::as_const(FOrigens))
        if (QString::number(origem.NumeroOrcamento) == codigo) {
            AItem = ItemPesquisaDaOrigem(origem);
            return true;
        }
    return false;
}

bool TVendaOrigemFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    for (const TVendaOrigemOrcamento &origem : std::as_const(FOrigens))
        if (origem.IdVendaOrcamento == AId) {
            AItem = ItemPesquisaDaOrigem(origem);
            return true;
        }
    return false;
}

// The page number and size are ignored because the matches come together. The text may sit
// anywhere in the number: "12" finds 12, 112 and 1205.
TPaginaPesquisa TVendaOrigemFontePesquisa::Pesquisar(int, int, const QString &APesquisa)
{
    const QString texto = Trim(APesquisa);
    TPaginaPesquisa pagina;
    for (const TVendaOrigemOrcamento &origem : std::as_const(FOrigens))
        if (texto.isEmpty() || QString::number(origem.NumeroOrcamento).contains(texto))
            pagina.Itens.append(ItemPesquisaDaOrigem(origem));
    return pagina;
}
