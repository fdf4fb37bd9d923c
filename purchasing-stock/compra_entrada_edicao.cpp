/*
 * Holds the rules behind editing a goods receipt, apart from any form: it turns a stored entry
 * into editable documents and lines, checks them, and turns them back into the body that is saved.
 * DocumentosDaEntrada and GravacaoEntrada are the two ends of that path. Each line carries two
 * sides, what the invoice charged (Quantidade) and what arrived (QuantidadeRecebida), and its
 * Recebidos list keeps the received lines as they were read, so an untouched line is sent back
 * without recalculation. LinhaConfirmadaEntrada decides after an edit whether that list survives.
 * The remaining functions bring in pending order balances, prepare the expected quantities for
 * counting and decide which buttons an entry shows.
 */
#include "purchasing-stock/compra_entrada_edicao.h"

#include "framework/base/excecoes.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/rastreabilidade_regras.h"
#include "framework/domain/regras_documento.h"
#include "framework/domain/regras_quantidade.h"
#include "purchasing-stock/compra_pedido_item_regras.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int CInicioCnpjChave = 6; // 0-based: the issuer's CNPJ follows the state, year and month
constexpr int CFimCnpjChave = 18;   // 0-based, exclusive
constexpr int CTamanhoChaveAcesso = 44;

// These texts also serve as identity: ChecagensDocumentoEntrada and VerificarDocumentoEntrada
// share them, and VerificarOutrosDocumentosEntrada tells two failures of the same field apart by
// comparing the message. Two checks of one field therefore need different texts.
const QString CMensagemTipoDocumento = u"Selecione o tipo do documento."_s;
const QString CMensagemNumeroDocumento = u"Informe o número do documento."_s;
const QString CMensagemChaveAcesso =
    u"A nota eletrônica exige a chave de acesso de 44 caracteres, com letras só nas posições do CNPJ do "
    u"emitente, e o documento interno não aceita chave."_s;
const QString CMensagemItens = u"Informe ao menos uma linha na entrada."_s;
const QString CMensagemCasasDasLinhas =
    u"Há linha com mais casas decimais do que a apresentação permite. Abra a "
    u"linha e informe o que chegou."_s;
const QString CMensagemFrete = u"Informe um valor de frete válido e não negativo."_s;
const QString CMensagemSeguro = u"Informe um valor de seguro válido e não negativo."_s;
const QString CMensagemDesconto = u"Informe um valor de desconto válido e não negativo."_s;
const QString CMensagemDescontoAlemDosProdutos = u"O desconto não pode superar o valor dos produtos."_s;
const QString CMensagemOutrasDespesas = u"Informe um valor de outras despesas válido e não negativo."_s;
const QString CMensagemParcelas = u"A soma das parcelas precisa ser igual ao total do documento."_s;

// Compares against the ASCII range on purpose: QChar::isDigit would also accept digits of other
// scripts, which an access key must not contain.
bool DigitoAscii(QChar ACaractere)
{
    return ACaractere >= u'0' && ACaractere <= u'9';
}

bool LetraMaiusculaAscii(QChar ACaractere)
{
    return ACaractere >= u'A' && ACaractere <= u'Z';
}

// A charge editor as the checks read it: blank passes, else 0 or more with at most the money's decimals.
bool EncargoValido(const QString &ATexto, const TFormatSettings &AFormato)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasValorDocumento;
    opcoes.PermiteNegativo = false;
    opcoes.Vazio = nvAusente;
    std::optional<TNumeroDecimal> valor;
    return TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor);
}

TNumeroDecimal SomaParcelas(const QList<TCompraDocumentoGravacaoParcela> &AParcelas)
{
    TNumeroDecimal soma;
    for (const TCompraDocumentoGravacaoParcela &parcela : AParcelas)
        soma = soma + parcela.ValorParcela;
    return soma;
}

// The amount of the first record of a tax type, 0 when the line has none.
TNumeroDecimal ValorDoTributo(const QList<TCompraDocumentoGravacaoTributo> &ATributos, const QString &ATipo)
{
    for (const TCompraDocumentoGravacaoTributo &tributo : ATributos)
        if (tributo.TipoTributo == ATipo)
            return tributo.ValorTributo;
    return TNumeroDecimal();
}

// Puts an amount typed on the line into the tax records. An existing record only has its amount
// replaced, even by zero, so its base, rate and situation code survive; a missing record is
// created only for an amount other than zero. Typing 5,00 of IPI on a line without taxes adds one
// record, and typing 0 adds none.
void AjustarTributo(QList<TCompraDocumentoGravacaoTributo> &ATributos, const QString &ATipo,
                    const TNumeroDecimal &AValor)
{
    for (TCompraDocumentoGravacaoTributo &tributo : ATributos)
        if (tributo.TipoTributo == ATipo) {
            tributo.ValorTributo = AValor;
            return;
        }
    if (!AValor.EhZero()) {
        TCompraDocumentoGravacaoTributo tributo;
        tributo.TipoTributo = ATipo;
        tributo.ValorTributo = AValor;
        ATributos.append(tributo);
    }
}

// Decides whether GravacaoEntrada creates a received line for a line that has no Recebidos. A line
// without product, or with zero or less received, creates none.
bool RecebeuAlgo(const TCompraEntradaLinha &ALinha)
{
    return !ALinha.SemProduto() && ALinha.QuantidadeRecebida > TNumeroDecimal();
}

TCompraEntradaGravacaoItem ItemRecebido(const TCompraEntradaLinha &ALinha)
{
    TCompraEntradaGravacaoItem item;
    item.IdCompraPedidoItem = ALinha.IdCompraPedidoItem;
    item.IdLocalEstoque = ALinha.IdLocalEstoque;
    item.IdProdutoApresentacao = ALinha.IdProdutoApresentacao;
    item.QuantidadeApresentacao = ALinha.QuantidadeRecebida;
    item.Observacao = ALinha.Observacao;
    item.Lotes = ALinha.Lotes;
    item.Series = ALinha.Series;
    return item;
}

// Builds the charged side only: the quantity is Quantidade, never QuantidadeRecebida, and the lots
// are those the invoice states, not those that arrived. Vinculos stays empty, because the
// positions it needs are known only while GravacaoEntrada adds the received lines.
TCompraDocumentoGravacaoItem ItemDoDocumento(const TCompraEntradaLinha &ALinha)
{
    TCompraDocumentoGravacaoItem item;
    item.IdProdutoApresentacao = ALinha.IdProdutoApresentacao;
    item.CodigoFornecedor = ALinha.CodigoFornecedor;
    item.DescricaoFornecedor = ALinha.DescricaoFornecedor;
    item.GTIN = ALinha.GTIN;
    item.UnidadeFornecedor = ALinha.UnidadeFornecedor;
    item.QuantidadeDocumento = ALinha.Quantidade;
    item.PrecoUnitario = ALinha.PrecoUnitario;
    item.ValorDesconto = ALinha.ValorDescontoItem;
    item.ValorFrete = ALinha.ValorFreteItem;
    item.ValorSeguro = ALinha.ValorSeguroItem;
    item.ValorOutrasDespesas = ALinha.ValorOutrasDespesasItem;
    item.NCM = ALinha.NCM;
    item.CEST = ALinha.CEST;
    item.CFOP = ALinha.CFOP;
    item.OrigemMercadoria = ALinha.OrigemMercadoria;
    item.Bonificacao = ALinha.Bonificacao;
    item.Observacao = ALinha.ObservacaoDocumento;
    item.Tributos = TributosDaLinha(ALinha);
    item.Lotes = ALinha.LotesDaNota;
    return item;
}

// Copies the header of the document and leaves its items for GravacaoEntrada to append. The access
// key is normalized here, so spaces typed between its groups do not reach the saved body.
TCompraDocumentoGravacao DocumentoGravado(const TCompraEntradaDocumento &ADocumento)
{
    TCompraDocumentoGravacao documento;
    documento.TipoDocumento = ADocumento.TipoDocumento;
    documento.OrigemDocumento = ADocumento.OrigemDocumento;
    documento.ModeloDocumento = ADocumento.ModeloDocumento;
    documento.SerieDocumento = ADocumento.SerieDocumento;
    documento.NumeroDocumento = ADocumento.NumeroDocumento;
    documento.ChaveAcesso = NormalizarChaveAcesso(ADocumento.ChaveAcesso);
    documento.EmitidoEmUtc = ADocumento.EmitidoEmUtc;
    documento.ValorFrete = ADocumento.ValorFrete;
    documento.ValorSeguro = ADocumento.ValorSeguro;
    documento.ValorDesconto = ADocumento.ValorDesconto;
    documento.ValorOutrasDespesas = ADocumento.ValorOutrasDespesas;
    documento.SemPagamento = ADocumento.SemPagamento;
    documento.Observacao = ADocumento.Observacao;
    documento.Parcelas = ADocumento.Parcelas;
    return documento;
}

// The product and presentation a line names: document lines, received lines and pending order items carry
// them under the same members.
template<class TOrigem>
void CopiarProduto(const TOrigem &AOrigem, TCompraEntradaLinha &ALinha)
{
    ALinha.IdProduto = AOrigem.IdProduto;
    ALinha.CodigoInterno = AOrigem.CodigoInterno;
    ALinha.DescricaoProduto = AOrigem.DescricaoProduto;
    ALinha.IdProdutoApresentacao = AOrigem.IdProdutoApresentacao;
    ALinha.DescricaoApresentacao = AOrigem.DescricaoApresentacao;
    ALinha.SiglaUnidadeMedida = AOrigem.SiglaUnidadeMedida;
    ALinha.CasasDecimaisQuantidade = AOrigem.CasasDecimaisQuantidade;
    ALinha.FatorConversao = AOrigem.FatorConversao;
}

// What arrived of an entry line, put on the editor's line: where it went, its order, flags, lots and serials.
void CopiarLadoRecebido(const TCompraEntradaItem &AItem, TCompraEntradaLinha &ALinha)
{
    // The received quantity is deliberately not copied, since it depends on the caller:
    // LinhaDoItemRecebido takes the item's own, while LinhaDoDocumento may have to combine several
    // received lines.
    ALinha.IdCompraPedidoItem = AItem.IdCompraPedidoItem;
    ALinha.NumeroPedido = AItem.NumeroPedido;
    ALinha.IdLocalEstoque = AItem.IdLocalEstoque;
    ALinha.CodigoLocalEstoque = AItem.CodigoLocalEstoque;
    ALinha.DescricaoLocalEstoque = AItem.DescricaoLocalEstoque;
    ALinha.ControlaEstoque = AItem.ControlaEstoque;
    ALinha.Rastreabilidade = AItem.Rastreabilidade;
    ALinha.Lotes = AItem.Lotes;
    ALinha.Series = AItem.Series;
    ALinha.Observacao = AItem.Observacao;
}

TCompraEntradaGravacaoItem GravacaoDoRecebido(const TCompraEntradaItem &AItem)
{
    // Filled by position, so the values must follow the order in which TCompraEntradaGravacaoItem
    // declares its members; two numeric ids in swapped places could still compile.
    return {AItem.IdCompraPedidoItem,
            AItem.IdLocalEstoque,
            AItem.IdProdutoApresentacao,
            AItem.QuantidadeApresentacao,
            AItem.Observacao,
            AItem.Lotes,
            AItem.Series};
}

// An entry line's base quantity: as the server wrote it, or from its own presentation when it wrote none.
TNumeroDecimal BaseDoRecebido(const TCompraEntradaItem &AItem)
{
    // A zero factor leaves nothing to convert with, so the stored base is returned even when it is
    // zero. Otherwise 2 boxes of factor 12 without a stored base give 24.
    if (!AItem.QuantidadeBase.EhZero() || AItem.FatorConversao.EhZero())
        return AItem.QuantidadeBase;
    return QuantidadeBase(AItem.QuantidadeApresentacao, AItem.FatorConversao, sqbComSinal);
}

// The entry's received lines by sequence, and how many links name each.
class TLinhasRecebidas final
{
public:
    TLinhasRecebidas(const QList<TCompraEntradaItem> &AItens, const QList<TCompraDocumento> &ADocumentos)
        : FItens(AItens)
    {
        // Counts across all the documents, because lines of different documents may name the same
        // received line. A count above 1 tells QuantidadeRecebidaNaLinha to use each link's share
        // instead of the whole received line.
        for (const TCompraDocumento &documento : ADocumentos)
            for (const TCompraDocumentoItem &item : documento.Itens)
                for (const TCompraDocumentoVinculo &vinculo : item.Vinculos)
                    ++FVezesNomeada[vinculo.SequenciaItemEntrada];
    }

    // Answers null when a link names a sequence the entry does not have; LinhaDoDocumento skips
    // such a link.
    const TCompraEntradaItem *Item(int ASequencia) const
    {
        for (const TCompraEntradaItem &item : FItens)
            if (item.Sequencia == ASequencia)
                return &item;
        return nullptr;
    }

    int VezesNomeada(int ASequencia) const { return FVezesNomeada.value(ASequencia); }

    // A received line no link names, of the same presentation, each handed out once: an entry saved without
    // links (by another program, or before links were sent) still reopens with what arrived instead of
    // losing it.
    const TCompraEntradaItem *TomarSemVinculo(int AIdProdutoApresentacao)
    {
        // Without this test, lines that have no presentation would match each other by their
        // common empty id.
        if (AIdProdutoApresentacao <= 0)
            return nullptr;
        for (const TCompraEntradaItem &item : FItens)
            if (item.IdProdutoApresentacao == AIdProdutoApresentacao && VezesNomeada(item.Sequencia) == 0 &&
                !FTomadas.contains(item.Sequencia)) {
                // The mark is what keeps two document lines from claiming the same arrival. With
                // two lines of presentation 7 and one unlinked received line of it, the first line
                // gets it and the second gets null.
                FTomadas.insert(item.Sequencia);
                return &item;
            }
        return nullptr;
    }

private:
    // A reference, not a copy, and the pointers handed out by Item and TomarSemVinculo lead into
    // it. The list must outlive this object and stay unchanged while they are in use.
    const QList<TCompraEntradaItem> &FItens;
    QHash<int, int> FVezesNomeada;
    QSet<int> FTomadas;
};

// What arrived for a document line, in its presentation: the received line's own quantity when it is the
// line's only one, in the same presentation and named by no other line (so a count is shown as counted);
// else the base quantities over the line's factor, each received line's own when only this link names it,
// the link's share when others name it too.
TNumeroDecimal QuantidadeRecebidaNaLinha(const QList<const TCompraEntradaItem *> &AItens,
                                         const TCompraEntradaLinha &ALinha,
                                         const TLinhasRecebidas &ARecebidas)
{
    // AItens and Recebidos run in parallel: index i is the same received line in both. Both must
    // hold at least one element, which LinhaDoDocumento ensures by returning earlier when nothing
    // was found.
    const QList<TCompraEntradaRecebido> &recebidos = ALinha.Recebidos;
    // The count is 1 when only this link names the received line, and 0 when the line was taken
    // without a link; both mean that no other line has a share in it.
    if (AItens.size() == 1 && AItens.first()->IdProdutoApresentacao == ALinha.IdProdutoApresentacao &&
        ARecebidas.VezesNomeada(recebidos.first().Sequencia) <= 1)
        return AItens.first()->QuantidadeApresentacao;
    // Works in base units because the received lines may be in different presentations. Two of
    // them with 24 and 6 units, on a line whose box holds 12, give 30 / 12 = 2,5 boxes.
    TNumeroDecimal base;
    for (qsizetype i = 0; i < AItens.size(); ++i)
        base = base + (ARecebidas.VezesNomeada(recebidos.at(i).Sequencia) <= 1
                           ? BaseDoRecebido(*AItens.at(i))
                           : recebidos.at(i).QuantidadeVinculada);
    if (ALinha.FatorConversao.EhZero())
        return base;
    return base.Dividir(ALinha.FatorConversao, CasasQuantidadeBase, maMeioParaPar);
}

// Rebuilds one editor line from the invoice's item and the received lines that belong to it. The
// product and presentation come from the invoice and stay so even when the goods arrived in
// another presentation; the received quantity is then converted to the invoice's.
TCompraEntradaLinha LinhaDoDocumento(const TCompraDocumentoItem &AItem, TLinhasRecebidas &ARecebidas)
{
    TCompraEntradaLinha linha;
    CopiarProduto(AItem, linha);
    linha.Quantidade = AItem.QuantidadeDocumento;
    linha.PrecoUnitario = AItem.PrecoUnitario;
    linha.NCM = AItem.NCM;
    linha.CEST = AItem.CEST;
    linha.CFOP = AItem.CFOP;
    linha.OrigemMercadoria = AItem.OrigemMercadoria;
    linha.CodigoFornecedor = AItem.CodigoFornecedor;
    linha.DescricaoFornecedor = AItem.DescricaoFornecedor;
    linha.GTIN = AItem.GTIN;
    linha.UnidadeFornecedor = AItem.UnidadeFornecedor;
    linha.ValorDescontoItem = AItem.ValorDesconto;
    linha.ValorFreteItem = AItem.ValorFrete;
    linha.ValorSeguroItem = AItem.ValorSeguro;
    linha.ValorOutrasDespesasItem = AItem.ValorOutrasDespesas;
    linha.Bonificacao = AItem.Bonificacao;
    linha.ObservacaoDocumento = AItem.Observacao;
    // All tax records are kept, not just the three with their own amount fields below, so
    // TributosDaLinha can send the others back as they were read.
    for (const TCompraDocumentoTributo &tributo : AItem.Tributos)
        linha.Tributos.append({tributo.TipoTributo, tributo.CodigoSituacao, tributo.BaseCalculo,
                               tributo.Aliquota, tributo.ValorTributo, tributo.ValorCredito});
    linha.ValorIPI = ValorDoTributo(linha.Tributos, CTipoTributoIPI);
    linha.ValorICMS = ValorDoTributo(linha.Tributos, CTipoTributoICMS);
    linha.ValorICMSST = ValorDoTributo(linha.Tributos, CTipoTributoICMSST);
    for (const TCompraDocumentoLote &lote : AItem.Lotes)
        linha.LotesDaNota.append({lote.CodigoLote, lote.QuantidadeLote, lote.FabricadoEm, lote.ValidoAte});
    // Every received line a link names, with the link's share. Without a link the line takes a received
    // line that no link names, of its presentation; none left means nothing of it arrived (a count of 0
    // takes the line out of the entry), so it must not come back as received: saving it again would undo
    // the count.
    QList<const TCompraEntradaItem *> itens;
    // A link to an unknown sequence is skipped in both lists at once, which keeps itens and
    // linha.Recebidos aligned by index.
    for (const TCompraDocumentoVinculo &vinculo : AItem.Vinculos)
        if (const TCompraEntradaItem *recebido = ARecebidas.Item(vinculo.SequenciaItemEntrada)) {
            itens.append(recebido);
            linha.Recebidos.append({recebido->Sequencia, GravacaoDoRecebido(*recebido),
                                    BaseDoRecebido(*recebido), vinculo.QuantidadeBase});
        }
    // The fallback applies only to a line with no links at all. If it has links and none is found,
    // it does not take an unrelated received line of the same presentation.
    if (AItem.Vinculos.isEmpty())
        if (const TCompraEntradaItem *recebido = ARecebidas.TomarSemVinculo(AItem.IdProdutoApresentacao)) {
            itens.append(recebido);
            // With no link to state a share, the whole base quantity of the received line counts
            // as this line's share.
            linha.Recebidos.append({recebido->Sequencia, GravacaoDoRecebido(*recebido),
                                    BaseDoRecebido(*recebido), BaseDoRecebido(*recebido)});
        }
    // The line comes back with its invoice side only: Recebidos is empty and the place, order,
    // lots and serials were never filled.
    if (itens.isEmpty())
        return linha;
    // The editor line has room for one place and one order item, so the first received line
    // supplies them. The others add only their lots and serials; their own places stay in
    // linha.Recebidos.
    CopiarLadoRecebido(*itens.first(), linha);
    for (qsizetype i = 1; i < itens.size(); ++i) {
        linha.Lotes.append(itens.at(i)->Lotes);
        linha.Series.append(itens.at(i)->Series);
    }
    // Has to come after the product copy and the filling of Recebidos, since it reads the line's
    // factor, presentation and shares.
    linha.QuantidadeRecebida = QuantidadeRecebidaNaLinha(itens, linha, ARecebidas);
    return linha;
}

// Used for an entry that has no documents. What arrived also stands as the charged quantity, and
// no price is set. Recebidos stays empty, so saving builds the received line again from the fields
// of the editor line.
TCompraEntradaLinha LinhaDoItemRecebido(const TCompraEntradaItem &AItem)
{
    TCompraEntradaLinha linha;
    CopiarProduto(AItem, linha);
    linha.Quantidade = AItem.QuantidadeApresentacao;
    linha.QuantidadeRecebida = AItem.QuantidadeApresentacao;
    CopiarLadoRecebido(AItem, linha);
    return linha;
}

TCompraEntradaDocumento DocumentoDaEntrada(const TCompraDocumento &ADocumento, TLinhasRecebidas &ARecebidas)
{
    TCompraEntradaDocumento documento;
    documento.TipoDocumento = ADocumento.TipoDocumento;
    documento.SerieDocumento = ADocumento.SerieDocumento;
    documento.NumeroDocumento = ADocumento.NumeroDocumento;
    documento.ChaveAcesso = ADocumento.ChaveAcesso;
    documento.EmitidoEmUtc = ADocumento.EmitidoEmUtc;
    documento.ValorFrete = ADocumento.ValorFrete;
    documento.ValorSeguro = ADocumento.ValorSeguro;
    documento.ValorDesconto = ADocumento.ValorDesconto;
    documento.ValorOutrasDespesas = ADocumento.ValorOutrasDespesas;
    // The server keeps the choice, so a document saved without instalments and with payment still due
    // reopens as it was.
    documento.SemPagamento = ADocumento.SemPagamento;
    documento.Observacao = ADocumento.Observacao;
    documento.OrigemDocumento = ADocumento.OrigemDocumento;
    documento.ModeloDocumento = ADocumento.ModeloDocumento;
    // The order of the lines matters: ARecebidas remembers which unlinked received lines were
    // already taken, so earlier lines get the first choice.
    for (const TCompraDocumentoItem &item : ADocumento.Itens)
        documento.Linhas.append(LinhaDoDocumento(item, ARecebidas));
    for (const TCompraDocumentoParcela &parcela : ADocumento.Parcelas)
        documento.Parcelas.append({parcela.NumeroParcela, parcela.Vencimento, parcela.ValorParcela});
    return documento;
}

} // namespace

// Rounds each line before any sum, so the total equals the sum of the amounts shown per line. Ties
// go to the even digit: with two decimals, 1,005 becomes 1,00 and 1,015 becomes 1,02.
TNumeroDecimal TCompraEntradaLinha::ValorProduto() const
{
    return (Quantidade * PrecoUnitario).Arredondar(CasasValorDocumento, maMeioParaPar);
}

// Prefers the base quantities kept from the entry, because going back through the presentation can
// drift: 11 units shown as 0,916667 box of 12 would return as 11,000004. Each kept line counts
// with its whole base, not with the link's share.
TNumeroDecimal TCompraEntradaLinha::QuantidadeBaseRecebida() const
{
    if (!Recebidos.isEmpty()) {
        TNumeroDecimal base;
        for (const TCompraEntradaRecebido &recebido : Recebidos)
            base = base + recebido.QuantidadeBase;
        return base;
    }
    return QuantidadeBase(QuantidadeRecebida, FatorConversao, sqbComSinal);
}

TNumeroDecimal TCompraEntradaDocumento::ValorProdutos() const
{
    return ValorProdutosLinhas(Linhas);
}

// Products 100, discount 10, freight 5, insurance 2, other expenses 3 and added taxes 8 give 108.
// TotalDocumentoEntrada applies the same formula to charges still held as text, so a change to one
// has to be made in both.
TNumeroDecimal TCompraEntradaDocumento::ValorTotal() const
{
    return ValorProdutos() - ValorDesconto + ValorFrete + ValorSeguro + ValorOutrasDespesas +
           TributosAcrescidosLinhas(Linhas);
}

// Starts with no payment due, which means the checks refuse any instalment until SemPagamento is
// turned off. An internal document must also keep its access key blank.
TCompraEntradaDocumento NovoDocumentoInternoEntrada(const QDateTime &AEmitidoEmUtc)
{
    TCompraEntradaDocumento documento;
    documento.TipoDocumento = CTipoDocumentoCompraInterno;
    documento.EmitidoEmUtc = AEmitidoEmUtc;
    documento.SemPagamento = true;
    return documento;
}

// The access key starts blank, so the document fails ChaveAcessoConfereComTipo until a full key is
// supplied. Unlike the internal document, the payment choice is left at the structure's default.
TCompraEntradaDocumento NovoDocumentoNFeEntrada(const QDateTime &AEmitidoEmUtc)
{
    TCompraEntradaDocumento documento;
    documento.TipoDocumento = CTipoDocumentoCompraNFe;
    documento.EmitidoEmUtc = AEmitidoEmUtc;
    return documento;
}

// Drops every kind of white space and raises letters to upper case: "ab 12" becomes "AB12". Other
// characters, such as dots, are kept, so ChaveAcessoValida still sees and refuses them.
QString NormalizarChaveAcesso(const QString &AChave)
{
    QString chave;
    chave.reserve(AChave.size());
    for (const QChar caractere : AChave)
        if (!caractere.isSpace())
            chave.append(caractere);
    return chave.toUpper();
}

// Expects a key already passed through NormalizarChaveAcesso; a lower-case letter or a space fails
// here. Letters are accepted only at indexes 6 to 17, the twelve CNPJ positions. A true answer
// speaks of length and characters only.
bool ChaveAcessoValida(const QString &AChaveNormalizada)
{
    if (AChaveNormalizada.size() != CTamanhoChaveAcesso)
        return false;
    for (qsizetype i = 0; i < AChaveNormalizada.size(); ++i) {
        const QChar caractere = AChaveNormalizada.at(i);
        const bool noCnpj = i >= CInicioCnpjChave && i < CFimCnpjChave;
        if (!DigitoAscii(caractere) && !(noCnpj && LetraMaiusculaAscii(caractere)))
            return false;
    }
    return true;
}

// Takes the key as typed and normalizes it itself, so an internal document with only spaces in the
// field passes as blank. A type other than the three tested accepts whatever key it has.
bool ChaveAcessoConfereComTipo(const QString &ATipoDocumento, const QString &AChaveDigitada)
{
    const QString chave = NormalizarChaveAcesso(AChaveDigitada);
    if (ATipoDocumento == CTipoDocumentoCompraNFe || ATipoDocumento == CTipoDocumentoCompraNFCe)
        return ChaveAcessoValida(chave);
    if (ATipoDocumento == CTipoDocumentoCompraInterno)
        return chave.isEmpty();
    return true;
}

TNumeroDecimal ValorProdutosLinhas(const QList<TCompraEntradaLinha> &ALinhas)
{
    TNumeroDecimal produtos;
    for (const TCompraEntradaLinha &linha : ALinhas)
        produtos = produtos + linha.ValorProduto();
    return produtos;
}

// ValorICMS is left out because ICMS is already contained in the price, while IPI and ICMS-ST are
// charged on top of it.
TNumeroDecimal TributosAcrescidosLinhas(const QList<TCompraEntradaLinha> &ALinhas)
{
    TNumeroDecimal tributos;
    for (const TCompraEntradaLinha &linha : ALinhas)
        tributos = tributos + linha.ValorIPI + linha.ValorICMSST;
    return tributos;
}

TNumeroDecimal ValorEncargoEntrada(const QString &ATexto, const TFormatSettings &AFormato)
{
    return ValorEncargoDigitado(ATexto, AFormato);
}

// Calculates the total from the charges as they stand in the editors, so the instalments can be
// checked before the text is stored in a document. AFormato must be the format the text was
// written in, or the separators are misread.
TNumeroDecimal TotalDocumentoEntrada(const QList<TCompraEntradaLinha> &ALinhas,
                                     const TEncargosEntrada &AEncargos, const TFormatSettings &AFormato)
{
    return ValorProdutosLinhas(ALinhas) - ValorEncargoEntrada(AEncargos.Desconto, AFormato) +
           ValorEncargoEntrada(AEncargos.Frete, AFormato) + ValorEncargoEntrada(AEncargos.Seguro, AFormato) +
           ValorEncargoEntrada(AEncargos.OutrasDespesas, AFormato) + TributosAcrescidosLinhas(ALinhas);
}

TEncargosEntrada EncargosDoDocumento(const TCompraEntradaDocumento &ADocumento,
                                     const TFormatSettings &AFormato)
{
    const auto texto = [&AFormato](const TNumeroDecimal &AValor) {
        return TextoExibicao(AValor, CasasValorDocumento, AFormato);
    };
    // Filled by position: discount, freight, insurance, other expenses. All four are numbers in
    // the same format, so a swapped pair would not be noticed by the compiler, and the discount
    // would end up being added.
    return {texto(ADocumento.ValorDesconto), texto(ADocumento.ValorFrete), texto(ADocumento.ValorSeguro),
            texto(ADocumento.ValorOutrasDespesas)};
}

// Raises EInvalidOperation for a total of zero or less, and then for terms that contain nothing.
// The instalments are numbered from "1" in the order of the terms.
QList<TCompraDocumentoGravacaoParcela>
GerarParcelasEntrada(const QString &APrazos, const TNumeroDecimal &ATotal, const QDate &AEmissao)
{
    if (ATotal <= TNumeroDecimal())
        throw EInvalidOperation(CMensagemTotalAntesDasParcelas);
    const QStringList partes = SepararPrazos(APrazos);
    if (partes.isEmpty())
        throw EInvalidOperation(CMensagemPrazosAusentes);
    const QList<TParcelaDoPrazo> prazos = ParcelasDosPrazos(partes, ATotal, AEmissao);
    QList<TCompraDocumentoGravacaoParcela> parcelas;
    for (qsizetype i = 0; i < prazos.size(); ++i)
        parcelas.append({QString::number(i + 1), prazos.at(i).Vencimento, prazos.at(i).Valor});
    return parcelas;
}

// The list of checks by field and message, in the order VerificarDocumentoEntrada runs them, with
// nothing evaluated. A check added there has to be added here as well. It is built on the first
// call and shared afterwards, so the returned reference stays valid.
const QList<TFalhaEntrada> &ChecagensDocumentoEntrada()
{
    static const QList<TFalhaEntrada> checagens{{ceTipoDocumento, CMensagemTipoDocumento},
                                                {ceNumeroDocumento, CMensagemNumeroDocumento},
                                                {ceChaveAcesso, CMensagemChaveAcesso},
                                                {ceItens, CMensagemItens},
                                                {ceItens, CMensagemCasasDasLinhas},
                                                {ceFrete, CMensagemFrete},
                                                {ceSeguro, CMensagemSeguro},
                                                {ceDesconto, CMensagemDesconto},
                                                {ceDesconto, CMensagemDescontoAlemDosProdutos},
                                                {ceOutrasDespesas, CMensagemOutrasDespesas},
                                                {ceParcelas, CMensagemParcelas}};
    return checagens;
}

// Runs every check and collects the failures instead of stopping at the first, so the caller can
// mark several fields at once. The order of the calls is the order of the result, and an empty
// list means that the document passes.
QList<TFalhaEntrada> VerificarDocumentoEntrada(const TDadosVerificacaoDocumentoEntrada &ADados,
                                               const TFormatSettings &AFormato)
{
    QList<TFalhaEntrada> falhas;
    const auto exigir = [&falhas](bool ACondicao, TCampoEntrada ACampo, const QString &AMensagem) {
        if (!ACondicao)
            falhas.append({ACampo, AMensagem});
    };
    exigir(!ADados.TipoDocumento.trimmed().isEmpty(), ceTipoDocumento, CMensagemTipoDocumento);
    exigir(!ADados.NumeroDocumento.trimmed().isEmpty(), ceNumeroDocumento, CMensagemNumeroDocumento);
    exigir(ChaveAcessoConfereComTipo(ADados.TipoDocumento, ADados.ChaveAcesso), ceChaveAcesso,
           CMensagemChaveAcesso);
    exigir(!ADados.Linhas.isEmpty(), ceItens, CMensagemItens);
    // A balance brought from an order (11 units of a box of 12 are 0,916667 box) would be received as
    // 11,000004 units; what the entry read is sent as it is.
    exigir(std::none_of(ADados.Linhas.cbegin(), ADados.Linhas.cend(),
                        [](const TCompraEntradaLinha &ALinha) {
                            // A quantity passes when rounding to the presentation's decimals
                            // leaves it unchanged. With two decimals, 0,5 stays 0,5 and passes,
                            // while 0,916667 becomes 0,92 and is refused.
                            return !ALinha.SemProduto() && !RecebidoGuardado(ALinha) &&
                                   ALinha.QuantidadeRecebida.Arredondar(ALinha.CasasDecimaisQuantidade,
                                                                        maMeioParaPar) !=
                                       ALinha.QuantidadeRecebida;
                        }),
           ceItens, CMensagemCasasDasLinhas);
    const TEncargosEntrada &encargos = ADados.Encargos;
    exigir(EncargoValido(encargos.Frete, AFormato), ceFrete, CMensagemFrete);
    exigir(EncargoValido(encargos.Seguro, AFormato), ceSeguro, CMensagemSeguro);
    exigir(EncargoValido(encargos.Desconto, AFormato), ceDesconto, CMensagemDesconto);
    // A discount past the products would make the document's total negative.
    exigir(ValorEncargoEntrada(encargos.Desconto, AFormato) <= ValorProdutosLinhas(ADados.Linhas), ceDesconto,
           CMensagemDescontoAlemDosProdutos);
    exigir(EncargoValido(encargos.OutrasDespesas, AFormato), ceOutrasDespesas, CMensagemOutrasDespesas);
    // Three cases: without payment no instalment may exist; with payment due an empty list is
    // accepted; otherwise the sum must match the total exactly. There is no tolerance, so three
    // instalments of 33,33 against 100,00 are refused.
    if (ADados.SemPagamento)
        exigir(ADados.Parcelas.isEmpty(), ceParcelas, CMensagemParcelas);
    else if (!ADados.Parcelas.isEmpty())
        exigir(SomaParcelas(ADados.Parcelas) == TotalDocumentoEntrada(ADados.Linhas, encargos, AFormato),
               ceParcelas, CMensagemParcelas);
    return falhas;
}

// Checks the stored documents, skipping the one at AIndiceNaTela, and stops at the first failure,
// which it returns with the document's index. An index outside the list, such as -1, skips none.
TFalhaDocumentoEntrada VerificarOutrosDocumentosEntrada(const QList<TCompraEntradaDocumento> &ADocumentos,
                                                        int AIndiceNaTela, const TFormatSettings &AFormato)
{
    for (qsizetype i = 0; i < ADocumentos.size(); ++i) {
        if (i == AIndiceNaTela)
            continue;
        const TCompraEntradaDocumento &documento = ADocumentos.at(i);
        const int indice = int(i);
        // Tested before the general checks so that the message can name the document. The user
        // sees positions from 1: index 0 is "documento 1".
        if (documento.NumeroDocumento.trimmed().isEmpty())
            return {indice, ceNumeroDocumento, u"Informe o numero do documento %1."_s.arg(indice + 1)};
        if (documento.Linhas.isEmpty())
            return {indice, ceItens, u"O documento %1 nao possui itens."_s.arg(indice + 1)};
        // A stored document is checked as if its editors showed it, so a value the body could not carry is
        // refused here, with its document selected, instead of failing the save later.
        const TDadosVerificacaoDocumentoEntrada dados{documento.TipoDocumento,
                                                      documento.NumeroDocumento,
                                                      documento.ChaveAcesso,
                                                      documento.Linhas,
                                                      EncargosDoDocumento(documento, AFormato),
                                                      documento.SemPagamento,
                                                      documento.Parcelas};
        // A missing number or an empty list was already answered above, and a missing type is
        // passed over here. The empty list is recognised by its message, not by ceItens, because
        // the check on decimal places uses the same field and must still be reported.
        for (const TFalhaEntrada &falha : VerificarDocumentoEntrada(dados, AFormato))
            if (falha.Campo != ceTipoDocumento && falha.Campo != ceNumeroDocumento &&
                falha.Mensagem != CMensagemItens)
                return {indice, falha.Campo, falha.Mensagem};
    }
    // The default value stands for "no failure"; it carries neither an index nor a message from
    // the loop.
    return {};
}

// Lays the three amounts edited on the line over the records read from the invoice, working on a
// copy so that the line itself does not change.
QList<TCompraDocumentoGravacaoTributo> TributosDaLinha(const TCompraEntradaLinha &ALinha)
{
    QList<TCompraDocumentoGravacaoTributo> tributos = ALinha.Tributos;
    AjustarTributo(tributos, CTipoTributoIPI, ALinha.ValorIPI);
    AjustarTributo(tributos, CTipoTributoICMS, ALinha.ValorICMS);
    AjustarTributo(tributos, CTipoTributoICMSST, ALinha.ValorICMSST);
    // A record is dropped only when amount, base and situation code are all empty. An IPI record
    // with amount zero but a situation code stays, since the code still says how the item is
    // taxed.
    tributos.removeIf([](const TCompraDocumentoGravacaoTributo &ATributo) {
        return ATributo.ValorTributo.EhZero() && ATributo.BaseCalculo.EhZero() &&
               ATributo.CodigoSituacao.isEmpty();
    });
    return tributos;
}

// Flattens the documents into one body: the received lines of all documents go into a single list,
// and each document item points to them by position. The version goes along unchanged. The input
// documents are only read, so a failed save can be repeated from them.
TCompraEntradaGravacao GravacaoEntrada(int AIdFornecedor, const QDateTime &ARecebidoEmUtc,
                                       const QString &AObservacao, qint64 AVersao,
                                       const QList<TCompraEntradaDocumento> &ADocumentos)
{
    TCompraEntradaGravacao gravacao;
    gravacao.IdFornecedor = AIdFornecedor;
    gravacao.RecebidoEmUtc = ARecebidoEmUtc;
    gravacao.Observacao = AObservacao;
    gravacao.Versao = AVersao;
    // Received lines of the entry read, by their sequence there, and their position in this body.
    QHash<int, int> enviados;
    for (const TCompraEntradaDocumento &documento : ADocumentos) {
        TCompraDocumentoGravacao gravado = DocumentoGravado(documento);
        for (const TCompraEntradaLinha &linha : documento.Linhas) {
            TCompraDocumentoGravacaoItem item = ItemDoDocumento(linha);
            // The link names the received line by its position, which is the sequence the server gives it;
            // without it a reopened entry could not tell what arrived against what was charged.
            for (const TCompraEntradaRecebido &recebido : linha.Recebidos) {
                int posicao = recebido.Sequencia > 0 ? enviados.value(recebido.Sequencia) : 0;
                if (posicao == 0) {
                    gravacao.Itens.append(recebido.Item);
                    posicao = int(gravacao.Itens.size());
                    if (recebido.Sequencia > 0)
                        enviados.insert(recebido.Sequencia, posicao);
                }
                item.Vinculos.append({posicao, recebido.QuantidadeVinculada});
            }
            // A new or retyped line has no kept received lines, so one is built from its fields,
            // and the link takes its whole base quantity. A line with nothing received gets no
            // link but is still sent as charged, and reopens with nothing received.
            if (linha.Recebidos.isEmpty() && RecebeuAlgo(linha)) {
                gravacao.Itens.append(ItemRecebido(linha));
                item.Vinculos.append({int(gravacao.Itens.size()), linha.QuantidadeBaseRecebida()});
            }
            // The item is copied into the list here, so its links have to be complete before this
            // point.
            gravado.Itens.append(item);
        }
        gravacao.Documentos.append(gravado);
    }
    return gravacao;
}

// The opposite of GravacaoEntrada. The result always has at least one document, so a caller can
// show the first without testing for an empty list.
QList<TCompraEntradaDocumento> DocumentosDaEntrada(const TCompraEntrada &AEntrada)
{
    QList<TCompraEntradaDocumento> documentos;
    // One object serves all the documents, because both the count of links and the marks on lines
    // already taken have to hold across the whole entry.
    TLinhasRecebidas recebidas(AEntrada.Itens, AEntrada.Documentos);
    for (const TCompraDocumento &documento : AEntrada.Documentos)
        documentos.append(DocumentoDaEntrada(documento, recebidas));
    if (!documentos.isEmpty())
        return documentos;
    // An entry without documents is shown as one internal document with a line per received item,
    // and the time of receipt stands in as its time of issue.
    TCompraEntradaDocumento interno = NovoDocumentoInternoEntrada(AEntrada.RecebidoEmUtc);
    for (const TCompraEntradaItem &item : AEntrada.Itens)
        interno.Linhas.append(LinhaDoItemRecebido(item));
    return {interno};
}

// Compares only what was counted: presentation, quantity, lots and serials. The place and the
// order item are left out because LinhaConfirmadaEntrada can change them in the kept received
// lines without discarding those lines.
bool RecebidoComoMostrado(const TCompraEntradaLinha &AOriginal, const TCompraEntradaLinha &ADigitada)
{
    return !AOriginal.SemProduto() && ADigitada.IdProdutoApresentacao == AOriginal.IdProdutoApresentacao &&
           ADigitada.QuantidadeRecebida == AOriginal.QuantidadeRecebida &&
           MesmosLotesVistos(ADigitada.Lotes, AOriginal.Lotes) &&
           MesmasSeriesVistas(ADigitada.Series, AOriginal.Series);
}

// True when the line came with received lines, or names a product of which nothing arrived.
// VerificarDocumentoEntrada spares such lines from the check on decimals, as they hold no new
// quantity to be converted.
bool RecebidoGuardado(const TCompraEntradaLinha &ALinha)
{
    return !ALinha.Recebidos.isEmpty() || (!ALinha.SemProduto() && ALinha.QuantidadeRecebida.EhZero());
}

// Combines the line as it was opened with the line as it was confirmed. Price, taxes and the other
// typed data always come from ADigitada; the comparison only decides what happens to the
// quantities and the kept received lines.
TCompraEntradaLinha LinhaConfirmadaEntrada(const TCompraEntradaLinha &AOriginal,
                                           const TCompraEntradaLinha &ADigitada)
{
    TCompraEntradaLinha linha = ADigitada;
    if (RecebidoComoMostrado(AOriginal, ADigitada)) {
        linha.Quantidade = AOriginal.Quantidade;
        linha.QuantidadeRecebida = AOriginal.QuantidadeRecebida;
        linha.Lotes = AOriginal.Lotes;
        linha.Series = AOriginal.Series;
        linha.Recebidos = AOriginal.Recebidos;
        for (TCompraEntradaRecebido &recebido : linha.Recebidos) {
            // Copied only when the user changed it, because the kept lines may lie in different
            // places. With lines in places 3 and 5, the editor shows 3; confirming 3 leaves both
            // as they are, while choosing 8 moves both to 8. The order item follows the same rule.
            if (ADigitada.IdLocalEstoque != AOriginal.IdLocalEstoque)
                recebido.Item.IdLocalEstoque = ADigitada.IdLocalEstoque;
            if (ADigitada.IdCompraPedidoItem != AOriginal.IdCompraPedidoItem)
                recebido.Item.IdCompraPedidoItem = ADigitada.IdCompraPedidoItem;
        }
        return linha;
    }
    // The arrival was retyped, so the kept lines no longer describe it. With the list empty,
    // GravacaoEntrada builds a single received line from the typed fields.
    linha.Recebidos.clear();
    // A line whose count differs from the invoice keeps what the invoice charged: the quantity typed is a
    // new count, not a new invoice.
    const bool contadoFora = !AOriginal.SemProduto() &&
                             ADigitada.IdProdutoApresentacao == AOriginal.IdProdutoApresentacao &&
                             AOriginal.Quantidade != AOriginal.QuantidadeRecebida;
    // Charged 10 and counted 8: typing 9 keeps 10 charged and records 9 received. Charged 10 and
    // received 10: typing 9 makes both 9, since no separate count existed.
    linha.Quantidade = contadoFora ? AOriginal.Quantidade : ADigitada.QuantidadeRecebida;
    return linha;
}

// Replaces the quantities of the received lines with what the documents charged, so a count is
// compared with the invoice and not with an earlier count. Each document item's base quantity is
// divided among the received lines it links to.
QList<TCompraEntradaItem> ItensParaConferir(const TCompraEntrada &AEntrada)
{
    QHash<int, TNumeroDecimal> esperado;
    for (const TCompraDocumento &documento : AEntrada.Documentos)
        for (const TCompraDocumentoItem &item : documento.Itens) {
            TNumeroDecimal resto = QuantidadeBase(item.QuantidadeDocumento, item.FatorConversao, sqbComSinal);
            for (qsizetype i = 0; i < item.Vinculos.size(); ++i) {
                const TCompraDocumentoVinculo &vinculo = item.Vinculos.at(i);
                // The last link takes whatever is left, so the parts add up to the charged
                // quantity. For 60 units linked as 24 and 30, the first gets 24 and the last 36;
                // linked as 70 and 10, the first is limited to 60 and the last gets 0.
                const bool ultimo = i == item.Vinculos.size() - 1;
                TNumeroDecimal parte = ultimo ? resto : std::min(vinculo.QuantidadeBase, resto);
                if (parte < TNumeroDecimal())
                    parte = TNumeroDecimal();
                resto = resto - parte;
                // Accumulates, because several document items may link to the same received line,
                // and the expected amount is the sum of their parts.
                esperado[vinculo.SequenciaItemEntrada] = esperado.value(vinculo.SequenciaItemEntrada) + parte;
            }
        }
    QList<TCompraEntradaItem> itens = AEntrada.Itens;
    for (TCompraEntradaItem &item : itens) {
        // A received line that no link names has no charged quantity to show and keeps its own.
        if (!esperado.contains(item.Sequencia))
            continue;
        const TNumeroDecimal base = esperado.value(item.Sequencia);
        item.QuantidadeBase = base;
        // Uses the received line's own factor, which may differ from that of the invoice's item:
        // 36 units are 3 in a box of 12. Without a factor, the base quantity itself is used.
        item.QuantidadeApresentacao =
            item.FatorConversao.EhZero()
                ? base
                : base.Dividir(item.FatorConversao, CasasQuantidadeBase, maMeioParaPar);
    }
    return itens;
}

// The order is cleared in both places because GravacaoEntrada sends recebido.Item as it stands
// when a line has kept received lines. Clearing only the line would still save the link to the
// order.
void DescartarPedidosEntrada(QList<TCompraEntradaLinha> &ALinhas)
{
    for (TCompraEntradaLinha &linha : ALinhas) {
        linha.IdCompraPedidoItem = 0;
        linha.NumeroPedido = 0;
        for (TCompraEntradaRecebido &recebido : linha.Recebidos)
            recebido.Item.IdCompraPedidoItem = 0;
    }
}

// The first location marked as main wins. Without one, a single location is still chosen, as there
// is no other to choose from; several give -1, which leaves the choice to the user.
int IndiceLocalPadraoEntrada(const QList<TCompraEntradaOpcaoLocal> &ALocais)
{
    for (qsizetype i = 0; i < ALocais.size(); ++i)
        if (ALocais.at(i).Principal)
            return int(i);
    return ALocais.size() == 1 ? 0 : -1;
}

namespace {

TCompraEntradaOpcaoApresentacao ApresentacaoDoItemPendente(const TCompraEntradaItemPendentePedido &AItem)
{
    return {AItem.IdProdutoApresentacao, AItem.DescricaoApresentacao, AItem.SiglaUnidadeMedida,
            AItem.CasasDecimaisQuantidade, AItem.FatorConversao};
}

// The pointer leads into ALista and holds only while that list exists unchanged; null means the id
// is not offered.
const TCompraEntradaOpcaoApresentacao *
ApresentacaoDaLista(const QList<TCompraEntradaOpcaoApresentacao> &ALista, int AId)
{
    const auto encontrada =
        std::find_if(ALista.cbegin(), ALista.cend(),
                     [AId](const TCompraEntradaOpcaoApresentacao &A) { return A.Id == AId; });
    return encontrada == ALista.cend() ? nullptr : &*encontrada;
}

// ABase as a quantity of AApresentacao, when it is one exactly.
bool QuantidadeExata(const TNumeroDecimal &ABase, const TCompraEntradaOpcaoApresentacao &AApresentacao,
                     TNumeroDecimal &AQuantidade)
{
    // With whole quantities and a factor of 12, a base of 24 gives 2 while 11 is refused. Zero is
    // refused as well, so a balance with nothing left is never proposed. AQuantidade is written
    // only on success.
    const TQuantidadeNaApresentacao dividida =
        QuantidadeNaApresentacao(ABase, AApresentacao.FatorConversao, AApresentacao.CasasDecimaisQuantidade);
    if (!dividida.Exata() || dividida.Quantidade.EhZero())
        return false;
    AQuantidade = dividida.Quantidade;
    return true;
}

} // namespace

// Looks for a presentation that holds the open balance without rounding. Both outputs are filled
// even when the answer is false, with the order's own presentation and its stated balance:
// LinhaDoItemPendente uses them anyway, while EscolhaDoItemPendente discards them.
bool ApresentacaoDoSaldoPendente(const TCompraEntradaItemPendentePedido &AItem,
                                 const QList<TCompraEntradaOpcaoApresentacao> &AApresentacoes,
                                 TCompraEntradaOpcaoApresentacao &AApresentacao, TNumeroDecimal &AQuantidade)
{
    QList<TCompraEntradaOpcaoApresentacao> candidatas;
    // Sets the preference: the order's presentation, then those of factor 1, then the rest. For 11
    // units ordered in whole boxes of 12, the box fails and the single unit gives 11. Candidates
    // that appear twice do no harm, since the first exact one ends the search. If a list is given
    // without the order's presentation, that one is not tried.
    if (AApresentacoes.isEmpty())
        candidatas.append(ApresentacaoDoItemPendente(AItem));
    else if (const auto *propria = ApresentacaoDaLista(AApresentacoes, AItem.IdProdutoApresentacao))
        candidatas.append(*propria);
    for (const TCompraEntradaOpcaoApresentacao &apresentacao : AApresentacoes)
        if (apresentacao.FatorConversao == TNumeroDecimal::DeInteiro(1))
            candidatas.append(apresentacao);
    candidatas.append(AApresentacoes);
    for (const TCompraEntradaOpcaoApresentacao &candidata : std::as_const(candidatas))
        if (QuantidadeExata(AItem.QuantidadeSaldoBase, candidata, AQuantidade)) {
            AApresentacao = candidata;
            return true;
        }
    AApresentacao = ApresentacaoDoItemPendente(AItem);
    AQuantidade = AItem.QuantidadeSaldoApresentacao;
    return false;
}

// A box of 12 at 120,00 becomes 120 x 1 / 12 = 10,00 for the single unit. Multiplying before
// dividing leaves one rounding instead of two. A factor that is not positive cannot be converted,
// so the order's price is returned unchanged.
TNumeroDecimal PrecoPendenteNaApresentacao(const TCompraEntradaItemPendentePedido &AItem,
                                           const TNumeroDecimal &AFator)
{
    if (!AItem.FatorConversao.EhPositivo() || AFator == AItem.FatorConversao)
        return AItem.PrecoUnitario;
    return (AItem.PrecoUnitario * AFator).Dividir(AItem.FatorConversao, CasasPrecoCompra, maMeioParaPar);
}

// Makes a new receipt line from an order's open balance, supposing that all of it arrived and was
// charged: both quantities start equal. Recebidos stays empty, so the line is saved as a new
// received line.
TCompraEntradaLinha LinhaDoItemPendente(const TCompraEntradaItemPendentePedido &AItem,
                                        const QList<TCompraEntradaOpcaoApresentacao> &AApresentacoes,
                                        const QList<TCompraEntradaOpcaoLocal> &ALocais)
{
    TCompraEntradaLinha linha;
    linha.IdCompraPedidoItem = AItem.IdCompraPedidoItem;
    linha.NumeroPedido = AItem.NumeroPedido;
    CopiarProduto(AItem, linha);
    TCompraEntradaOpcaoApresentacao apresentacao;
    TNumeroDecimal quantidade;
    ApresentacaoDoSaldoPendente(AItem, AApresentacoes, apresentacao, quantidade);
    // Replaces the order's presentation, set by CopiarProduto, with the one chosen for the
    // balance. These fields must change together with the price below, or the quantity would be
    // converted with another presentation's factor.
    linha.IdProdutoApresentacao = apresentacao.Id;
    linha.DescricaoApresentacao = apresentacao.Descricao;
    linha.SiglaUnidadeMedida = apresentacao.SiglaUnidadeMedida;
    linha.CasasDecimaisQuantidade = apresentacao.CasasDecimaisQuantidade;
    linha.FatorConversao = apresentacao.FatorConversao;
    linha.ControlaEstoque = AItem.ControlaEstoque;
    linha.Rastreabilidade = AItem.Rastreabilidade;
    linha.Quantidade = quantidade;
    linha.QuantidadeRecebida = quantidade;
    linha.PrecoUnitario = PrecoPendenteNaApresentacao(AItem, apresentacao.FatorConversao);
    const int local = IndiceLocalPadraoEntrada(ALocais);
    if (local >= 0) {
        linha.IdLocalEstoque = ALocais.at(local).Id;
        linha.CodigoLocalEstoque = ALocais.at(local).Codigo;
        linha.DescricaoLocalEstoque = ALocais.at(local).Descricao;
    }
    return linha;
}

// Decides what the line editor shows after a pending order item is picked, without losing what was
// typed. A blank quantity is proposed from the balance, a typed one is converted to the order's
// presentation when possible, and a text that could not be read is left for the user to correct.
TEscolhaPendenteEntrada EscolhaDoItemPendente(const TCompraEntradaItemPendentePedido &AItem,
                                              const QList<TCompraEntradaOpcaoApresentacao> &AApresentacoes,
                                              const TDigitadoLinhaEntrada &ADigitado)
{
    const TCompraEntradaOpcaoApresentacao &atual = ADigitado.Apresentacao;
    const TCompraEntradaOpcaoApresentacao *doItem =
        ApresentacaoDaLista(AApresentacoes, AItem.IdProdutoApresentacao);
    TEscolhaPendenteEntrada escolha;
    escolha.Apresentacao = atual;
    // Whether the line may go over to APara with the price typed, which then goes with it, exactly.
    const auto precoAcompanha = [&](const TCompraEntradaOpcaoApresentacao &APara) {
        // Nothing to convert: no price was typed, no presentation was chosen yet, or the target is
        // the same. A price typed but not readable blocks the change of presentation. On success
        // this also writes escolha.Preco, so the call stays last in its conditions, after the
        // tests that could still reject the branch.
        if (ADigitado.PrecoEmBranco || atual.Id <= 0 || APara.Id == atual.Id)
            return true;
        TNumeroDecimal preco;
        if (!ADigitado.Preco || !PrecoNaApresentacaoExato(*ADigitado.Preco, atual.FatorConversao,
                                                          APara.FatorConversao, CasasPrecoCompra, preco))
            return false;
        escolha.Preco = preco;
        return true;
    };
    if (ADigitado.QuantidadeEmBranco && !ADigitado.Quantidade) {
        // A balance no presentation offered holds exactly is not proposed: rounded, it would be another one.
        TCompraEntradaOpcaoApresentacao apresentacao;
        TNumeroDecimal quantidade;
        // The order of attempts: the exact presentation with its quantity, then the current
        // presentation if it holds the balance exactly, and last the order's presentation with the
        // quantity left blank.
        if (ApresentacaoDoSaldoPendente(AItem, AApresentacoes, apresentacao, quantidade) &&
            ApresentacaoDaLista(AApresentacoes, apresentacao.Id) && precoAcompanha(apresentacao)) {
            escolha.Apresentacao = apresentacao;
            escolha.Quantidade = quantidade;
        } else if (TNumeroDecimal naAtual; ApresentacaoDaLista(AApresentacoes, atual.Id) &&
                                           QuantidadeExata(AItem.QuantidadeSaldoBase, atual, naAtual)) {
            escolha.Quantidade = naAtual;
        } else if (doItem && precoAcompanha(*doItem)) {
            escolha.Apresentacao = *doItem;
        }
    } else if (atual.Id <= 0 || !ADigitado.Quantidade) {
        // A quantity typed before a presentation was chosen is not converted, as it has no factor
        // yet; the order's presentation is simply put beside it.
        if (atual.Id <= 0 && doItem)
            escolha.Apresentacao = *doItem;
    } else if (TQuantidadePrecoConvertidos convertidos;
               doItem && doItem->Id != atual.Id && (ADigitado.Preco || ADigitado.PrecoEmBranco) &&
               ConverterQuantidadeEPreco(*ADigitado.Quantidade, ADigitado.Preco, atual.FatorConversao,
                                         doItem->FatorConversao, doItem->CasasDecimaisQuantidade,
                                         CasasPrecoCompra, convertidos)) {
        // Quantity and price move together: 24 units at 10,00 become 2 boxes of 12 at 120,00, the
        // same value. If the conversion is not possible, the line stays exactly as typed.
        escolha.Apresentacao = *doItem;
        escolha.Quantidade = convertidos.Quantidade;
        escolha.Preco = convertidos.Preco;
    }
    // Has to come last, because the proposed price depends on the presentation finally chosen.
    // Without one, the item's own factor is passed and its price returns unconverted.
    if (ADigitado.PrecoEmBranco)
        escolha.Preco = PrecoPendenteNaApresentacao(
            AItem, escolha.Apresentacao.Id > 0 ? escolha.Apresentacao.FatorConversao : AItem.FatorConversao);
    return escolha;
}

// Works out the buttons from the entry's situation: a pending entry can be finished or counted, a
// finished one reversed. In any other situation all three stay hidden.
TBotoesCicloEntrada BotoesCicloEntrada(const QString &ASituacao, bool AVisualizando, bool AExigeConferencia,
                                       int AIdUsuarioConferencia, const TDireitosCicloEntrada &ADireitos)
{
    const bool pendente = ASituacao == CSituacaoCompraEntradaPendente;
    const auto botao = [AVisualizando](bool AMostra, bool ADireito, const QString &ALegenda,
                                       const QString &ADica) {
        // Situation and rights act separately: a user without the right still sees the button, but
        // disabled. While the entry is being edited none is shown, whatever the rights.
        const bool visivel = AVisualizando && AMostra;
        return TBotaoCicloEntrada{visivel, visivel && ADireito, ALegenda, ADica};
    };
    TBotoesCicloEntrada botoes;
    botoes.Finalizar = botao(pendente, ADireitos.Finalizar, u"Finalizar"_s,
                             u"Lança o estoque e o custo desta entrada. Depois disso ela não muda mais."_s);
    botoes.Estornar = botao(ASituacao == CSituacaoCompraEntradaFinalizada, ADireitos.Estornar, u"Estornar"_s,
                            u"Desfaz o estoque e o custo, e marca a nota como estornada."_s);
    // A user id above zero marks an entry that was already counted. It changes only the caption
    // and the hint, since counting again is allowed while the entry is pending.
    const bool conferida = AIdUsuarioConferencia > 0;
    botoes.Conferir = botao(
        pendente && AExigeConferencia, ADireitos.Conferir, conferida ? u"Conferir de novo"_s : u"Conferir"_s,
        conferida ? u"Esta entrada já foi conferida. Contar de novo substitui a contagem anterior."_s
                  : u"Registra o que foi contado. Nas unidades que conferem, a entrada não finaliza sem "
                    u"isso."_s);
    return botoes;
}
