/*
 * Checks the rules of a goods receipt editor by calling its functions directly with plain values,
 * no widget involved. Helpers at the top build a valid line, document and delivery and imitate the
 * server's answer, so a test changes one detail and compares the result with literal text. The
 * round-trip tests follow one path: editor documents become a save body, the body becomes a stored
 * entry, and the reopened entry must give the same body again. The case tables live in functions
 * or in the data slots, and tests over shared tables receive only an index. Amounts are written
 * and compared as pt-BR text, so the expected values read as they would on screen.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_edicao.h"
#include "tests/purchasing-stock/compra_entrada_formas_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace tst_compra_entrada_edicao {

namespace {

// Built at the first call and kept for the whole run, so the returned reference stays valid. This
// also makes the format available to the namespace-scope constants below that go through D, which
// are built before main.
const TFormatSettings &PtBR()
{
    static const TFormatSettings formato = TFormatSettings::PtBR();
    return formato;
}

// Takes decimals with a comma, as in "45,5000", so the numbers in the tests are parsed with the
// same settings that the tested functions receive.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoFormatado(ATexto, PtBR());
}

// Formats with a fixed number of decimals, so 115 and 115,00 compare as the same text. Callers
// pass 0, 1 or 4 when the expected text is written with that many decimals.
QString T(const TNumeroDecimal &AValor, int ACasas = 2)
{
    return AValor.ParaTextoFormatado(ACasas, PtBR());
}

// A fixed moment in March 2026, noon unless an hour is given. Nothing depends on the machine's
// clock or time zone, which keeps the compared bodies repeatable.
QDateTime Utc(int ADia, int AHora = 12)
{
    return QDateTime(QDate(2026, 3, ADia), QTime(AHora, 0), QTimeZone::utc());
}

// 44 digits with letters only where the issuer's CNPJ stands.
const QString CChaveValida = u"3526031A2B3C4D000190550010000012341000012345"_s;

// A line that arrived exactly as charged: both quantities come from the same text. The factor is
// 1, so the base quantity equals the typed one and a test can ignore conversion until it sets
// another factor.
TCompraEntradaLinha LinhaDe(const QString &AQuantidade, const QString &APreco)
{
    TCompraEntradaLinha linha;
    linha.IdProduto = 7;
    linha.IdProdutoApresentacao = 70;
    linha.FatorConversao = D(u"1"_s);
    linha.Quantidade = D(AQuantidade);
    linha.QuantidadeRecebida = D(AQuantidade);
    linha.PrecoUnitario = D(APreco);
    return linha;
}

// Products 100,00 with IPI 10,00, ICMS-ST 5,00 and an ICMS of 18,00 inside the price: 115,00.
TCompraEntradaLinha LinhaTributada()
{
    TCompraEntradaLinha linha = LinhaDe(u"10"_s, u"10,00"_s);
    linha.ValorIPI = D(u"10,00"_s);
    linha.ValorICMSST = D(u"5,00"_s);
    // Set to a non-zero value on purpose: a total that wrongly added this ICMS would give 133,00
    // instead of 115,00.
    linha.ValorICMS = D(u"18,00"_s);
    return linha;
}

// The smallest document the checks accept: a type that takes a key, a number, a 44-character key
// and one line worth 115,00 with its taxes. Tests alter a copy of it, so a failure reported
// afterwards comes from the alteration. Giving it a defect would break the expected lists of
// several tests at once.
TCompraEntradaDocumento DocumentoValido()
{
    TCompraEntradaDocumento documento = NovoDocumentoNFeEntrada(Utc(1));
    documento.NumeroDocumento = u"1234"_s;
    documento.ChaveAcesso = CChaveValida;
    documento.Linhas = {LinhaTributada()};
    return documento;
}

// The due date is the same for each instalment, since the checks that use this helper turn on how
// many instalments there are and what they add up to.
TCompraDocumentoGravacaoParcela Parcela(const QString &ANumero, const QString &AValor)
{
    return {ANumero, QDate(2026, 4, 1), D(AValor)};
}

// Holds the expected texts as literals, separate from the tested code, so a changed wording there
// makes a test fail. The switch has no default label, which lets compilers warn when an enumerator
// is not handled; such a value falls through to the empty text.
QString Mensagem(TCampoEntrada ACampo)
{
    switch (ACampo) {
    case ceFornecedor:
        return u"Selecione o fornecedor da entrada."_s;
    case ceTipoDocumento:
        return u"Selecione o tipo do documento."_s;
    case ceNumeroDocumento:
        return u"Informe o número do documento."_s;
    case ceChaveAcesso:
        return u"A nota eletrônica exige a chave de acesso de 44 caracteres, com letras só nas posições do "
               u"CNPJ do emitente, e o documento interno não aceita chave."_s;
    case ceItens:
        return u"Informe ao menos uma linha na entrada."_s;
    case ceFrete:
        return u"Informe um valor de frete válido e não negativo."_s;
    case ceSeguro:
        return u"Informe um valor de seguro válido e não negativo."_s;
    case ceDesconto:
        return u"Informe um valor de desconto válido e não negativo."_s;
    case ceOutrasDespesas:
        return u"Informe um valor de outras despesas válido e não negativo."_s;
    case ceParcelas:
        return u"A soma das parcelas precisa ser igual ao total do documento."_s;
    }
    return {};
}

// What the server answers to a save body: received lines numbered by position, documents as written with
// the links, and the product data it knows from its catalogue (here, the editor's lines the body came from).
TCompraEntrada EntradaRespondida(const TCompraEntradaGravacao &AGravacao,
                                 const QList<TCompraEntradaDocumento> &ACatalogo)
{
    TCompraEntrada entrada;
    entrada.Id = 41;
    entrada.IdFornecedor = AGravacao.IdFornecedor;
    entrada.RecebidoEmUtc = AGravacao.RecebidoEmUtc;
    entrada.Observacao = AGravacao.Observacao;
    // One above the version sent, as after a successful save. The round-trip test passes version 0
    // explicitly both times, so this increment does not make its two bodies differ.
    entrada.Versao = AGravacao.Versao + 1;
    // Received lines have to be built before the documents, because the links handled further down
    // write into entrada.Itens by position.
    for (const TCompraEntradaGravacaoItem &gravado : AGravacao.Itens) {
        TCompraEntradaItem item;
        // Taken from the size before the append, so the first line gets 1, the second 2. The links
        // in the documents use these same numbers.
        item.Sequencia = int(entrada.Itens.size()) + 1;
        item.IdCompraPedidoItem = gravado.IdCompraPedidoItem;
        item.IdLocalEstoque = gravado.IdLocalEstoque;
        item.IdProdutoApresentacao = gravado.IdProdutoApresentacao;
        item.QuantidadeApresentacao = gravado.QuantidadeApresentacao;
        item.Observacao = gravado.Observacao;
        item.Lotes = gravado.Lotes;
        item.Series = gravado.Series;
        entrada.Itens.append(item);
    }
    // Walks by index because document d of the body is paired with document d of ACatalogo, and
    // line l with line l. The caller must pass the very documents the body was made from, in the
    // same order; a shorter catalogue would make at() go out of range.
    for (qsizetype d = 0; d < AGravacao.Documentos.size(); ++d) {
        const TCompraDocumentoGravacao &gravado = AGravacao.Documentos.at(d);
        TCompraDocumento documento;
        documento.TipoDocumento = gravado.TipoDocumento;
        documento.OrigemDocumento = gravado.OrigemDocumento;
        documento.ModeloDocumento = gravado.ModeloDocumento;
        documento.SerieDocumento = gravado.SerieDocumento;
        documento.NumeroDocumento = gravado.NumeroDocumento;
        documento.ChaveAcesso = gravado.ChaveAcesso;
        documento.EmitidoEmUtc = gravado.EmitidoEmUtc;
        documento.ValorFrete = gravado.ValorFrete;
        documento.ValorSeguro = gravado.ValorSeguro;
        documento.ValorDesconto = gravado.ValorDesconto;
        documento.ValorOutrasDespesas = gravado.ValorOutrasDespesas;
        documento.SemPagamento = gravado.SemPagamento;
        documento.Observacao = gravado.Observacao;
        for (qsizetype l = 0; l < gravado.Itens.size(); ++l) {
            const TCompraDocumentoGravacaoItem &linhaGravada = gravado.Itens.at(l);
            const TCompraEntradaLinha &catalogo = ACatalogo.at(d).Linhas.at(l);
            TCompraDocumentoItem item;
            item.Sequencia = int(l) + 1;
            // The body carries just the presentation id for the product, so the product id,
            // descriptions, unit, decimals and factor are filled from the catalogue line. A line
            // without a product simply copies the zeros and empty texts found there.
            item.IdProduto = catalogo.IdProduto;
            item.CodigoInterno = catalogo.CodigoInterno;
            item.DescricaoProduto = catalogo.DescricaoProduto;
            item.IdProdutoApresentacao = linhaGravada.IdProdutoApresentacao;
            item.DescricaoApresentacao = catalogo.DescricaoApresentacao;
            item.SiglaUnidadeMedida = catalogo.SiglaUnidadeMedida;
            item.CasasDecimaisQuantidade = catalogo.CasasDecimaisQuantidade;
            item.FatorConversao = catalogo.FatorConversao;
            // From here on the values are the ones the body wrote, not the catalogue's. If the
            // save dropped or altered one of them, the reopened entry would carry that loss into
            // the second body or into the direct checks on the first.
            item.CodigoFornecedor = linhaGravada.CodigoFornecedor;
            item.DescricaoFornecedor = linhaGravada.DescricaoFornecedor;
            item.GTIN = linhaGravada.GTIN;
            item.UnidadeFornecedor = linhaGravada.UnidadeFornecedor;
            item.QuantidadeDocumento = linhaGravada.QuantidadeDocumento;
            item.PrecoUnitario = linhaGravada.PrecoUnitario;
            item.ValorDesconto = linhaGravada.ValorDesconto;
            item.ValorFrete = linhaGravada.ValorFrete;
            item.ValorSeguro = linhaGravada.ValorSeguro;
            item.ValorOutrasDespesas = linhaGravada.ValorOutrasDespesas;
            item.NCM = linhaGravada.NCM;
            item.CEST = linhaGravada.CEST;
            item.CFOP = linhaGravada.CFOP;
            item.OrigemMercadoria = linhaGravada.OrigemMercadoria;
            item.Bonificacao = linhaGravada.Bonificacao;
            item.Observacao = linhaGravada.Observacao;
            // Taxes are copied in the body's order, including one that the save appended by
            // itself. On reopening, that tax is therefore already in the list, and the second save
            // must not append it again.
            for (const TCompraDocumentoGravacaoTributo &t : linhaGravada.Tributos)
                item.Tributos.append({t.TipoTributo, t.CodigoSituacao, t.BaseCalculo, t.Aliquota,
                                      t.ValorTributo, t.ValorCredito});
            for (const TCompraDocumentoGravacaoLote &lote : linhaGravada.Lotes)
                item.Lotes.append({int(item.Lotes.size()) + 1, lote.CodigoLote, lote.QuantidadeLote,
                                   lote.FabricadoEm, lote.ValidoAte});
            // A received line learns its product through the links that point to it, because its
            // part of the body has no such data. The third value of the link, 1,00, is fixed here
            // and does not come from the body.
            for (const TCompraDocumentoGravacaoVinculo &vinculo : linhaGravada.Vinculos) {
                item.Vinculos.append({vinculo.SequenciaItemEntrada, vinculo.QuantidadeBase, D(u"1,00"_s)});
                // Sequences start at 1 and the list at 0, hence the subtraction. The reference
                // changes the item already stored in entrada, so a sequence below 1 or beyond the
                // received lines would index outside the list.
                TCompraEntradaItem &recebido = entrada.Itens[vinculo.SequenciaItemEntrada - 1];
                recebido.IdProduto = catalogo.IdProduto;
                recebido.CodigoInterno = catalogo.CodigoInterno;
                recebido.DescricaoProduto = catalogo.DescricaoProduto;
                recebido.DescricaoApresentacao = catalogo.DescricaoApresentacao;
                recebido.SiglaUnidadeMedida = catalogo.SiglaUnidadeMedida;
                recebido.CasasDecimaisQuantidade = catalogo.CasasDecimaisQuantidade;
                recebido.FatorConversao = catalogo.FatorConversao;
                recebido.QuantidadeBase = vinculo.QuantidadeBase;
                recebido.ControlaEstoque = catalogo.ControlaEstoque;
                recebido.Rastreabilidade = catalogo.Rastreabilidade;
                recebido.NumeroPedido = catalogo.NumeroPedido;
                recebido.CodigoLocalEstoque = catalogo.CodigoLocalEstoque;
                recebido.DescricaoLocalEstoque = catalogo.DescricaoLocalEstoque;
            }
            documento.Itens.append(item);
        }
        // Instalments are renumbered by position as well, while NumeroParcela keeps the text that
        // was sent. The last field stays a default decimal because the body has no value for it.
        for (const TCompraDocumentoGravacaoParcela &parcela : gravado.Parcelas)
            documento.Parcelas.append({int(documento.Parcelas.size()) + 1, parcela.NumeroParcela,
                                       parcela.Vencimento, parcela.ValorParcela, TNumeroDecimal()});
        entrada.Documentos.append(documento);
    }
    return entrada;
}

// A delivery with an imported NF-e (a boxed product in lots with all its taxes and what the import filled,
// and an invoice line nobody matched yet) and an internal document for serial-numbered units.
QList<TCompraEntradaDocumento> EntregaComDuasNotas()
{
    // Ten boxes at a factor of 12 make 120 base units. Both lot lists below state 120 for lot
    // L-88, so lots and quantity agree, and the link in the save body is expected to carry the
    // same 120.
    TCompraEntradaLinha caixas = LinhaDe(u"10"_s, u"45,5000"_s);
    caixas.IdCompraPedidoItem = 501;
    caixas.NumeroPedido = 77;
    caixas.IdLocalEstoque = 3;
    caixas.CodigoLocalEstoque = u"DEP"_s;
    caixas.DescricaoLocalEstoque = u"Depósito"_s;
    caixas.IdProdutoApresentacao = 71;
    caixas.DescricaoApresentacao = u"Caixa com 12"_s;
    caixas.SiglaUnidadeMedida = u"CX"_s;
    caixas.FatorConversao = D(u"12"_s);
    caixas.ControlaEstoque = true;
    caixas.Rastreabilidade.ControlaLote = true;
    caixas.NCM = u"22021000"_s;
    caixas.CEST = u"0300700"_s;
    caixas.CFOP = u"1102"_s;
    caixas.OrigemMercadoria = u"0"_s;
    caixas.CodigoFornecedor = u"F-889"_s;
    caixas.DescricaoFornecedor = u"REFRIG LATA CX12"_s;
    caixas.GTIN = u"7891234567895"_s;
    caixas.UnidadeFornecedor = u"CX"_s;
    caixas.ValorDescontoItem = D(u"4,50"_s);
    caixas.ValorFreteItem = D(u"3,25"_s);
    caixas.ValorSeguroItem = D(u"1,10"_s);
    caixas.ValorOutrasDespesasItem = D(u"0,40"_s);
    caixas.ObservacaoDocumento = u"Lote conferido na nota"_s;
    // Lists ICMS and IPI only. The ICMS-ST of 12,30 is given just as a line amount a few lines
    // below, so the save has to add a third tax entry for it; the round-trip test counts on those
    // 3 entries.
    caixas.Tributos = {{u"ICMS"_s, u"00"_s, D(u"455,00"_s), D(u"18"_s), D(u"81,90"_s), D(u"81,90"_s)},
                       {u"IPI"_s, u"50"_s, D(u"455,00"_s), D(u"5"_s), D(u"22,75"_s), TNumeroDecimal()}};
    caixas.ValorICMS = D(u"81,90"_s);
    caixas.ValorIPI = D(u"22,75"_s);
    caixas.ValorICMSST = D(u"12,30"_s);
    // The invoice's own lots, with full dates. They are separate from caixas.Lotes, the received
    // lots, whose dates may be partial: the expiry there is known only to the month. Both lists
    // travel in the body and must survive the reopening.
    caixas.LotesDaNota = {{u"L-88"_s, D(u"120"_s), QDate(2026, 1, 5), QDate(2027, 1, 5)}};
    caixas.Observacao = u"Duas caixas amassadas"_s;
    caixas.Lotes = {{0, u"L-88"_s, TRastreabilidadeDataParcial::DeDia(2026, 1, 5),
                     TRastreabilidadeDataParcial::DeMes(2027, 1), D(u"120"_s)}};

    TCompraEntradaLinha semProduto = LinhaDe(u"2"_s, u"3,90"_s);
    // Without product, presentation and factor the line cannot become a received line, even though
    // LinhaDe gave it a received quantity of 2. It must still go out as a document line with its
    // supplier code, GTIN and quantity.
    semProduto.IdProduto = 0;
    semProduto.IdProdutoApresentacao = 0;
    semProduto.FatorConversao = TNumeroDecimal();
    semProduto.CodigoFornecedor = u"F-900"_s;
    semProduto.DescricaoFornecedor = u"BRINDE DISPLAY"_s;
    semProduto.GTIN = u"7890000000017"_s;
    semProduto.Bonificacao = true;

    TCompraDocumentoGravacaoParcela parcela1{u"1"_s, QDate(2026, 4, 1), D(u"250,00"_s)};
    TCompraEntradaDocumento nota = NovoDocumentoNFeEntrada(Utc(2, 9));
    nota.OrigemDocumento = u"XML"_s;
    nota.ModeloDocumento = u"55"_s;
    nota.SerieDocumento = u"1"_s;
    nota.NumeroDocumento = u"98765"_s;
    // Written in groups and partly in lower case, as a person might paste it. The saved key has to
    // equal CChaveValida, so the spaces must go and the letters become capitals.
    nota.ChaveAcesso = u" 3526 031a 2b3c 4d00 0190 5500 1000 0012 3410 0001 2345 "_s;
    nota.ValorFrete = D(u"15,00"_s);
    nota.ValorDesconto = D(u"2,00"_s);
    nota.Observacao = u"Entrega da manhã"_s;
    nota.Linhas = {caixas, semProduto};
    nota.Parcelas = {parcela1, {u"2"_s, QDate(2026, 5, 1), D(u"261,85"_s)}};

    // A line traced by serial number instead of lots: three units and three serials, so one serial
    // stands for each unit. It sits in the second document to prove that received lines are
    // numbered across documents.
    TCompraEntradaLinha unidades = LinhaDe(u"3"_s, u"199,9000"_s);
    unidades.IdProduto = 9;
    unidades.IdProdutoApresentacao = 90;
    unidades.SiglaUnidadeMedida = u"UN"_s;
    unidades.IdLocalEstoque = 4;
    unidades.ControlaEstoque = true;
    unidades.Rastreabilidade.ControlaNumeroSerie = true;
    unidades.Series = {{0, u"SN-1"_s, 0, {}}, {0, u"SN-2"_s, 0, {}}, {0, u"SN-3"_s, 0, {}}};
    // An internal document takes no access key, so none is set; the check on the key would refuse
    // one.
    TCompraEntradaDocumento interno = NovoDocumentoInternoEntrada(Utc(2, 10));
    interno.NumeroDocumento = u"INT-1"_s;
    interno.Linhas = {unidades};
    return {nota, interno};
}

// The line as the line dialog's editors read ALinha shown untouched: the received quantity typed as both
// quantities, lots and serials without the ids no editor shows.
TCompraEntradaLinha ComoOsEditoresLeem(const TCompraEntradaLinha &ALinha)
{
    TCompraEntradaLinha linha = ALinha;
    // The dialog has a single quantity field. A line charged 10 and counted 8 is therefore read
    // back as 8 and 8, and LinhaConfirmadaEntrada must use the original line to see that the
    // invoice's 10 was not changed.
    linha.Quantidade = ALinha.QuantidadeRecebida;
    // Stored lots and serials have ids that the editors cannot return, so they come back as 0. The
    // confirmed line has to recover them from the original when nothing was edited: id 801
    // reappears in the untouched case.
    for (TRastreabilidadeLote &lote : linha.Lotes)
        lote.Id = 0;
    for (TRastreabilidadeSerie &serie : linha.Series)
        serie.Id = 0;
    return linha;
}

struct TCasoConfirmada
{
    const char *Nome;
    int Forma; // in FormasEntrada()
    // Applied after ComoOsEditoresLeem, so it changes what the editors show and not the stored
    // line. An empty function stands for confirming the dialog without touching it.
    std::function<void(TCompraEntradaLinha &)> Editar;
    // "charged/received | each received line as presentation:quantity@location#order | each lot's id".
    QString Esperado;
};

// Reduces a confirmed line to one text so a case needs a single comparison. For example "10/8 |
// 420:8@4#0 | 801" means 10 charged, 8 received, one received line of 8 in presentation 420 at
// location 4 without an order, and lot id 801. Empty parts keep their separators, so "10/9 |  | 0"
// has no received line kept and one lot with id 0.
QString ResumoConfirmada(const TCompraEntradaLinha &ALinha)
{
    QStringList recebidos;
    for (const TCompraEntradaRecebido &recebido : ALinha.Recebidos)
        recebidos.append(u"%1:%2@%3#%4"_s.arg(recebido.Item.IdProdutoApresentacao)
                             .arg(recebido.Item.QuantidadeApresentacao.ParaTextoInvariante())
                             .arg(recebido.Item.IdLocalEstoque)
                             .arg(recebido.Item.IdCompraPedidoItem));
    QStringList lotes;
    for (const TRastreabilidadeLote &lote : ALinha.Lotes)
        lotes.append(QString::number(lote.Id));
    return ALinha.Quantidade.ParaTextoInvariante() + u'/' + ALinha.QuantidadeRecebida.ParaTextoInvariante() +
           u" | "_s + recebidos.join(u' ') + u" | "_s + lotes.join(u' ');
}

// The rows show when the stored received lines may be kept. Touching the CFOP, the location or the
// order keeps them, the last two being written into each of them; a new count, other lots or
// another presentation empties the list and resets the lot id to 0. The list is static so that the
// data slot and the test read the same cases by index.
const QList<TCasoConfirmada> &CasosConfirmada()
{
    static const QList<TCasoConfirmada> casos = {
        {"intocada mantém contagem e ids", 2, [](TCompraEntradaLinha &) {}, u"10/8 | 420:8@4#0 | 801"_s},
        {"CFOP não toca o que chegou", 2, [](TCompraEntradaLinha &ALinha) { ALinha.CFOP = u"1403"_s; },
         u"10/8 | 420:8@4#0 | 801"_s},
        {"local chega aos dois recebidos", 7, [](TCompraEntradaLinha &ALinha) { ALinha.IdLocalEstoque = 5; },
         u"10/10 | 421:6@5#0 421:4@5#0 | "_s},
        {"pedido chega ao recebido", 3, [](TCompraEntradaLinha &ALinha) { ALinha.IdCompraPedidoItem = 901; },
         u"2/2 | 420:2@4#901 | "_s},
        {"nova contagem não muda a nota", 2,
         [](TCompraEntradaLinha &ALinha) {
             // Both quantities change together, as the dialog's single field does. The lot follows
             // with 9 boxes of 12, 108 base units, so lots and quantity still agree. The invoice
             // must stay at 10 while the count becomes 9.
             ALinha.Quantidade = ALinha.QuantidadeRecebida = D(u"9"_s);
             ALinha.Lotes.first().QuantidadeBase = D(u"108"_s);
         },
         u"10/9 |  | 0"_s},
        {"lotes mudados são o que chegou", 2,
         [](TCompraEntradaLinha &ALinha) { ALinha.Lotes.first().Codigo = u"L9"_s; }, u"10/8 |  | 0"_s},
        {"outra apresentação refaz a linha", 2,
         [](TCompraEntradaLinha &ALinha) {
             // The 8 boxes counted become 96 units at factor 1, the same 96 base units. With
             // another presentation the old charge of 10 boxes has no meaning on the line, so the
             // typed 96 is expected as both charged and received.
             ALinha.IdProdutoApresentacao = 421;
             ALinha.FatorConversao = D(u"1"_s);
             ALinha.Quantidade = ALinha.QuantidadeRecebida = D(u"96"_s);
         },
         u"96/96 |  | 0"_s},
        {"sem contagem, o digitado é a nota", 3,
         [](TCompraEntradaLinha &ALinha) { ALinha.Quantidade = ALinha.QuantidadeRecebida = D(u"3"_s); },
         u"3/3 |  | "_s},
        {"não chegou e chegou", 0,
         [](TCompraEntradaLinha &ALinha) { ALinha.Quantidade = ALinha.QuantidadeRecebida = D(u"4"_s); },
         u"10/4 |  | "_s},
    };
    return casos;
}

// A purchase order item of boxes of 12 (presentation 71) at 24,0000 a box, with ABase units left.
TCompraEntradaItemPendentePedido PendenteCaixa(const QString &ABase)
{
    TCompraEntradaItemPendentePedido item;
    item.IdCompraPedidoItem = 501;
    item.NumeroPedido = 97;
    item.IdProduto = 7;
    item.IdProdutoApresentacao = 71;
    item.DescricaoApresentacao = u"Caixa com 12"_s;
    item.SiglaUnidadeMedida = u"CX"_s;
    item.FatorConversao = D(u"12"_s);
    item.PrecoUnitario = D(u"24,0000"_s);
    item.QuantidadeSaldoBase = D(ABase);
    // The balance in boxes, rounded to six places with ties to even. 24 base units give exactly 2,
    // but 11 give 0,916667, which is no longer the true balance; such a rounded value is what the
    // exact search over presentations has to avoid.
    item.QuantidadeSaldoApresentacao = D(ABase).Dividir(D(u"12"_s), 6, maMeioParaPar);
    return item;
}

// The four factors (1, 12, 6 and 5) are picked for how they divide the balances used below: 18
// units are 3 bales of 6 but one and a half boxes, 60 units are both 12 packs of 5 and 5 boxes,
// and 11 units fit only the single unit.
const TCompraEntradaOpcaoApresentacao CUnidade{70, u"Unidade"_s, u"UN"_s, 0, D(u"1"_s)};
const TCompraEntradaOpcaoApresentacao CCaixa{71, u"Caixa com 12"_s, u"CX"_s, 0, D(u"12"_s)};
const TCompraEntradaOpcaoApresentacao CFardo{72, u"Fardo com 6"_s, u"FD"_s, 0, D(u"6"_s)};
const TCompraEntradaOpcaoApresentacao CPacote{73, u"Pacote com 5"_s, u"PC"_s, 0, D(u"5"_s)};

// A balance in base units, the product's presentations, and the line brought: "presentation quantity at
// price", the quantity and price as the grid writes them.
struct TCasoSaldoPendente
{
    const char *Nome;
    QString Base;
    QList<TCompraEntradaOpcaoApresentacao> Apresentacoes;
    // The expected return of ApresentacaoDoSaldoPendente: true when some presentation, the order
    // item's own included, holds the balance without rounding.
    bool Exata;
    QString Linha;
};

// What the dialog holds when the order item is chosen (the presentation, the quantity and the price typed:
// null blank, "abc" unreadable) and what it holds then: "presentation quantity a price" (an empty quantity or
// price: the field as typed).
struct TCasoEscolhaPendente
{
    const char *Nome;
    QString Base;
    QList<TCompraEntradaOpcaoApresentacao> Oferecidas;
    TCompraEntradaOpcaoApresentacao Atual;
    // A null text, written {} in the table, means a blank field; a non-null text that cannot be
    // parsed means something was typed. The test looks at isNull, so an empty but non-null text
    // would count as typed.
    QString Digitada;
    QString Preco;
    QString Depois;
};

// The price is scaled with the factor: 24,0000 for a box of 12 is 2,0000 a unit and 12,0000 for a
// bale of 6. With 18 units the single unit wins even when the bale comes first in the list, and
// the bale is used only when no unit is offered. When nothing fits, the box stays with 0,916667
// and the result is not exact.
const QList<TCasoSaldoPendente> &CasosSaldoPendente()
{
    static const QList<TCasoSaldoPendente> casos = {
        {"duas caixas", u"24"_s, {}, true, u"CX 2 a 24,0000"_s},
        {"onze unidades sem a lista", u"11"_s, {}, false, u"CX 0,916667 a 24,0000"_s},
        {"onze unidades na unidade", u"11"_s, {CCaixa, CUnidade}, true, u"UN 11 a 2,0000"_s},
        {"a unidade antes do fardo", u"18"_s, {CFardo, CUnidade, CCaixa}, true, u"UN 18 a 2,0000"_s},
        {"sem unidade, o fardo", u"18"_s, {CCaixa, CFardo}, true, u"FD 3 a 12,0000"_s},
        {"nenhuma guarda o saldo", u"11"_s, {CCaixa, CFardo}, false, u"CX 0,916667 a 24,0000"_s},
    };
    return casos;
}

// Typed numbers move to the order's box only if nothing is lost. 24 units are 2 boxes, so they
// move; 11 units are not, so they stay and the price becomes 2 a unit. Typed prices move too: 12
// packs of 5 at 10 are 5 boxes at 24, but at 10,0001 a box would cost 24,00024, more than four
// decimals, so the line stays in packs.
const QList<TCasoEscolhaPendente> &CasosEscolhaPendente()
{
    // In the last column a missing quantity or price leaves two spaces or a trailing one, as in
    // "UN  a 2": the field is left as typed. These blanks are part of the compared text, so
    // trimming them breaks the case.
    static const QList<TCasoEscolhaPendente> casos = {
        {"onze unidades digitadas ficam", u"11"_s, {CUnidade, CCaixa}, CUnidade, u"11"_s, {}, u"UN  a 2"_s},
        {"24 unidades viram 2 caixas", u"11"_s, {CUnidade, CCaixa}, CUnidade, u"24"_s, {}, u"CX 2 a 24"_s},
        {"caixas digitadas ficam", u"24"_s, {CUnidade, CCaixa}, CCaixa, u"2"_s, {}, u"CX  a 24"_s},
        {"ilegível fica", u"11"_s, {CUnidade, CCaixa}, CUnidade, u"abc"_s, {}, u"UN  a 2"_s},
        {"em branco: o saldo em caixas", u"24"_s, {CUnidade, CCaixa}, CUnidade, {}, {}, u"CX 2 a 24"_s},
        {"em branco: onze unidades", u"11"_s, {CUnidade, CCaixa}, CCaixa, {}, {}, u"UN 11 a 2"_s},
        {"linha reaberta só com a unidade", u"11"_s, {CUnidade}, CUnidade, {}, {}, u"UN 11 a 2"_s},
        {"caixa não oferecida", u"11"_s, {CUnidade}, CUnidade, u"24"_s, {}, u"UN  a 2"_s},
        {"saldo que nenhuma oferecida guarda", u"11"_s, {CCaixa}, CCaixa, {}, {}, u"CX  a 24"_s},
        {"nada escolhido: a do pedido", u"11"_s, {CUnidade, CCaixa}, {}, u"3"_s, {}, u"CX  a 24"_s},
        // A price typed goes over with its quantity, or both stay: 24 x 2,00 is 2 x 24,00.
        {"24 UN a 2,00 viram 2 CX a 24,00",
         u"11"_s,
         {CUnidade, CCaixa},
         CUnidade,
         u"24"_s,
         u"2"_s,
         u"CX 2 a 24"_s},
        {"preço de quatro casas vai à caixa",
         u"11"_s,
         {CUnidade, CCaixa},
         CUnidade,
         u"24"_s,
         u"2,0833"_s,
         u"CX 2 a 24,9996"_s},
        {"preço da caixa digitado fica", u"24"_s, {CUnidade, CCaixa}, CCaixa, u"2"_s, u"25"_s, u"CX  a "_s},
        {"preço ilegível: a linha fica",
         u"11"_s,
         {CUnidade, CCaixa},
         CUnidade,
         u"24"_s,
         u"abc"_s,
         u"UN  a "_s},
        {"pacotes a preço que a caixa arredondaria ficam",
         u"11"_s,
         {CPacote, CCaixa},
         CPacote,
         u"12"_s,
         u"10,0001"_s,
         u"PC  a "_s},
        {"pacotes a preço exato viram caixas",
         u"11"_s,
         {CPacote, CCaixa},
         CPacote,
         u"12"_s,
         u"10"_s,
         u"CX 5 a 24"_s},
        {"em branco com o preço da unidade: caixas a preço de caixa",
         u"24"_s,
         {CUnidade, CCaixa},
         CUnidade,
         {},
         u"2"_s,
         u"CX 2 a 24"_s},
        {"em branco, preço inexato na caixa: o saldo em pacotes",
         u"60"_s,
         {CPacote, CCaixa},
         CPacote,
         {},
         u"10,0001"_s,
         u"PC 12 a "_s},
        {"em branco, preço inexato e saldo fora do pacote: nada muda",
         u"11"_s,
         {CPacote, CCaixa},
         CPacote,
         {},
         u"10,0001"_s,
         u"PC  a "_s},
    };
    return casos;
}

} // namespace

// The goods receipt editor's rules without a widget: the access key, the totals, the checks of the document
// on screen and of the others, the instalments, the save body and the reopened entry, and the buttons.
class TTesteCompraEntradaEdicao final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and calls a slot named with the suffix _data first
    // to fill the rows. The two names must match exactly, or the test runs without its rows and
    // QFETCH finds no data.
    void chaveAcesso_data();
    void chaveAcesso();
    void totais_data();
    void totais();
    void verificacoes_data();
    void verificacoes();
    void gerarParcelas();
    void gerarParcelasRecusadas_data();
    void gerarParcelasRecusadas();
    void descontoAlemDosProdutos_data();
    void descontoAlemDosProdutos();
    void casasDasLinhas_data();
    void casasDasLinhas();
    void outrosDocumentos_data();
    void outrosDocumentos();
    void gravarReabrirGravarDaOMesmoCorpo();
    void reabrirEGravarDevolveCadaForma_data();
    void reabrirEGravarDevolveCadaForma();
    void esperadoNaConferencia_data();
    void esperadoNaConferencia();
    void linhaConfirmada_data();
    void linhaConfirmada();
    void reabrirEntradaConferidaMantemContagem_data();
    void reabrirEntradaConferidaMantemContagem();
    void linhaRecebidaDeDuasLinhasDaNotaNaoDobra();
    void entradaSemDocumentosViraInterno();
    void botoesCiclo_data();
    void botoesCiclo();
    void linhaDoItemPendente();
    void saldoPendenteNaApresentacao_data();
    void saldoPendenteNaApresentacao();
    void escolhaDoItemPendente_data();
    void escolhaDoItemPendente();
};

void TTesteCompraEntradaEdicao::chaveAcesso_data()
{
    struct TCaso
    {
        const char *Nome;
        QString Tipo;
        QString Chave;
        bool Aceita;
    };
    QString letraNa5 = CChaveValida;
    // Index 4 is the fifth character, before the CNPJ begins at the seventh, so a letter there
    // must be refused.
    letraNa5[4] = u'A';
    QString letraNa20 = CChaveValida;
    // Index 19 is the last of the CNPJ's 14 characters. It falls inside the CNPJ and is still
    // refused, since its two final check digits are numeric; a rule that let letters run through
    // all 14 would wrongly accept this key.
    letraNa20[19] = u'B';
    // Covers both directions of the rule. Electronic types need a key of exactly 44 characters
    // once spaces, tabs and line breaks are dropped, so 43, 45 and none fail. An internal document
    // refuses any text at all, yet accepts one made only of spaces, which counts as no key.
    const QList<TCaso> casos = {
        {"NF-e válida", u"NFE"_s, CChaveValida, true},
        {"NFC-e válida", u"NFCE"_s, CChaveValida, true},
        {"espaços e minúsculas no CNPJ", u"NFE"_s,
         u" 3526 031a 2b3c\t4d00 0190 5500 1000 0012 3410 0001 2345\n"_s, true},
        {"letra na posição 5", u"NFE"_s, letraNa5, false},
        {"letra na posição 20", u"NFE"_s, letraNa20, false},
        {"43 caracteres", u"NFE"_s, CChaveValida.left(43), false},
        {"45 caracteres", u"NFE"_s, CChaveValida + u"1"_s, false},
        {"NF-e sem chave", u"NFE"_s, QString(), false},
        {"interno com chave", u"INTERNO"_s, CChaveValida, false},
        {"interno com qualquer texto", u"INTERNO"_s, u"123"_s, false},
        {"interno vazio", u"INTERNO"_s, u"  "_s, true},
    };
    // QFETCH looks the columns up by these names and types, and the values of a row are streamed
    // in the order the columns are declared. Renaming or reordering a column means changing the
    // rows and the test with it.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("aceita");
    for (const TCaso &caso : casos)
        QTest::addRow("%s", caso.Nome) << caso.Tipo << caso.Chave << caso.Aceita;
}

void TTesteCompraEntradaEdicao::chaveAcesso()
{
    QFETCH(QString, tipo);
    QFETCH(QString, chave);
    QFETCH(bool, aceita);
    QCOMPARE(ChaveAcessoConfereComTipo(tipo, chave), aceita);
    // Supplies a number and lines that pass, so the only thing that can fill the list of failures
    // is the pair of type and key. The full check must therefore agree with
    // ChaveAcessoConfereComTipo in each row.
    const TCompraEntradaDocumento documento = DocumentoValido();
    const QList<TFalhaEntrada> falhas = VerificarDocumentoEntrada(
        {tipo, documento.NumeroDocumento, chave, documento.Linhas, {}, false, {}}, PtBR());
    QCOMPARE(falhas.isEmpty(), aceita);
}

void TTesteCompraEntradaEdicao::totais_data()
{
    struct TCaso
    {
        const char *Nome;
        QString ICMS;
        TEncargosEntrada Encargos;
        QString Total;
    };
    // The charges are in the order discount, freight, insurance and other expenses, and the
    // discount is subtracted: 115,00 − 5,00 + 2,50 + 1,25 + 0,75 = 114,50. Texts that are not a
    // number, or are blank, count as zero in the total, although the document check reports the
    // unreadable ones.
    const QList<TCaso> casos = {
        {"IPI e ST somam", u"18,00"_s, {}, u"115,00"_s},
        {"o ICMS não entra", u"0"_s, {}, u"115,00"_s},
        {"encargos", u"18,00"_s, {u"5,00"_s, u"2,50"_s, u"1,25"_s, u"0,75"_s}, u"114,50"_s},
        {"ilegíveis contam zero", u"18,00"_s, {u"abc"_s, u"1.2.3"_s, QString(), u" "_s}, u"115,00"_s},
    };
    // The four charges travel as a list of texts and are put back by position in the test, so both
    // sides must keep the order discount, freight, insurance, other expenses.
    QTest::addColumn<QString>("icms");
    QTest::addColumn<QStringList>("encargos");
    QTest::addColumn<QString>("total");
    for (const TCaso &caso : casos)
        QTest::addRow("%s", caso.Nome) << caso.ICMS
                                       << QStringList{caso.Encargos.Desconto, caso.Encargos.Frete,
                                                      caso.Encargos.Seguro, caso.Encargos.OutrasDespesas}
                                       << caso.Total;
}

void TTesteCompraEntradaEdicao::totais()
{
    QFETCH(QString, icms);
    QFETCH(QStringList, encargos);
    QFETCH(QString, total);
    TCompraEntradaLinha linha = LinhaTributada();
    // Only the ICMS varies. The rows with 18,00 and with 0 expect the same total, which proves
    // that this tax is already inside the price.
    linha.ValorICMS = D(icms);
    const TEncargosEntrada editores{encargos.at(0), encargos.at(1), encargos.at(2), encargos.at(3)};
    QCOMPARE(T(ValorProdutosLinhas({linha})), u"100,00"_s);
    QCOMPARE(T(TotalDocumentoEntrada({linha}, editores, PtBR())), total);

    // The document's own total (its grid value and share of the entry) is the same composition.
    TCompraEntradaDocumento documento = DocumentoValido();
    documento.Linhas = {linha};
    // The document stores numbers where the screen holds texts, so each text goes through
    // ValorEncargoEntrada first. In the row of unreadable texts this has to give zeros, or the
    // document's total would differ from the one computed from the editors.
    documento.ValorDesconto = ValorEncargoEntrada(editores.Desconto, PtBR());
    documento.ValorFrete = ValorEncargoEntrada(editores.Frete, PtBR());
    documento.ValorSeguro = ValorEncargoEntrada(editores.Seguro, PtBR());
    documento.ValorOutrasDespesas = ValorEncargoEntrada(editores.OutrasDespesas, PtBR());
    QCOMPARE(T(documento.ValorTotal()), total);
}

void TTesteCompraEntradaEdicao::verificacoes_data()
{
    struct TCaso
    {
        const char *Nome;
        TDadosVerificacaoDocumentoEntrada Dados;
        QList<TCampoEntrada> Falhas;
    };
    const TCompraEntradaDocumento valido = DocumentoValido();
    const TDadosVerificacaoDocumentoEntrada base{
        valido.TipoDocumento, valido.NumeroDocumento, valido.ChaveAcesso, valido.Linhas, {}, false, {}};
    // Returns a changed copy and leaves base as it was, so the cases do not influence one another
    // and their order in the list is free.
    const auto com = [&base](auto AAlterar) {
        TDadosVerificacaoDocumentoEntrada dados = base;
        AAlterar(dados);
        return dados;
    };
    using TD = TDadosVerificacaoDocumentoEntrada;
    // The expected lists are ordered, and the comparison depends on it: type, number, key, lines,
    // freight, insurance, discount, other expenses, instalments. With no type chosen the missing
    // key is not reported, because whether a key is needed depends on the type.
    const QList<TCaso> casos = {
        {"válido", base, {}},
        {"encargos zerados e parcelas que fecham",
         com([](TD &d) {
             // Zero is an accepted charge, written with or without decimals. The two instalments
             // of 57,50 add up to the 115,00 of the valid line.
             d.Encargos = {u"0"_s, u"0,00"_s, u"0"_s, u"0"_s};
             d.Parcelas = {Parcela(u"1"_s, u"57,50"_s), Parcela(u"2"_s, u"57,50"_s)};
         }),
         {}},
        {"nada preenchido",
         com([](TD &d) {
             d.TipoDocumento.clear();
             d.NumeroDocumento = u"  "_s;
             d.ChaveAcesso.clear();
             d.Linhas.clear();
         }),
         {ceTipoDocumento, ceNumeroDocumento, ceItens}},
        {"interno com chave", com([](TD &d) { d.TipoDocumento = u"INTERNO"_s; }), {ceChaveAcesso}},
        {"frete com três casas", com([](TD &d) { d.Encargos.Frete = u"10,005"_s; }), {ceFrete}},
        {"encargos recusados na ordem da tela",
         com([](TD &d) {
             // The discount comes first in the structure but third in the expected failures. The
             // texts show four refusals: not a number, negative, more than two decimals, and a dot
             // used as in "1.000".
             d.Encargos = {u"abc"_s, u"-1,00"_s, u"1,999"_s, u"1.000"_s};
         }),
         {ceFrete, ceSeguro, ceDesconto, ceOutrasDespesas}},
        {"parcelas somam 114,99",
         com([](TD &d) {
             // One cent short of 115,00 is enough to be refused; the comparison has no tolerance.
             d.Parcelas = {Parcela(u"1"_s, u"57,50"_s), Parcela(u"2"_s, u"57,49"_s)};
         }),
         {ceParcelas}},
        {"parcelas contra o total com encargos",
         com([](TD &d) {
             // The instalments are compared with the total including charges, 115,00 + 5,00 =
             // 120,00, and not with the products and taxes alone.
             d.Encargos.Frete = u"5,00"_s;
             d.Parcelas = {Parcela(u"1"_s, u"120,00"_s)};
         }),
         {}},
        {"sem pagamento com uma parcela que fecha",
         com([](TD &d) {
             // The single instalment equals the total, so the sum is right; it is refused because
             // a document without payment may have no instalments at all.
             d.SemPagamento = true;
             d.Parcelas = {Parcela(u"1"_s, u"115,00"_s)};
         }),
         {ceParcelas}},
        {"sem pagamento sem parcelas", com([](TD &d) { d.SemPagamento = true; }), {}},
        {"tudo errado, na ordem",
         com([](TD &d) {
             // Checks that one failure does not stop the next: with no lines and an unreadable
             // freight the instalments are still compared and reported, last in the list.
             d.NumeroDocumento.clear();
             d.ChaveAcesso = u"123"_s;
             d.Linhas.clear();
             d.Encargos.Frete = u"10,005"_s;
             d.Parcelas = {Parcela(u"1"_s, u"1,00"_s)};
         }),
         {ceNumeroDocumento, ceChaveAcesso, ceItens, ceFrete, ceParcelas}},
    };
    QTest::addColumn<TDadosVerificacaoDocumentoEntrada>("dados");
    QTest::addColumn<QList<TFalhaEntrada>>("falhas");
    for (const TCaso &caso : casos) {
        QList<TFalhaEntrada> falhas;
        // A case names only the fields that fail; the text comes from Mensagem, so the test
        // compares both the place and the wording of each failure.
        for (const TCampoEntrada campo : caso.Falhas)
            falhas.append({campo, Mensagem(campo)});
        QTest::addRow("%s", caso.Nome) << caso.Dados << falhas;
    }
}

void TTesteCompraEntradaEdicao::verificacoes()
{
    QFETCH(TDadosVerificacaoDocumentoEntrada, dados);
    QFETCH(QList<TFalhaEntrada>, falhas);
    const QList<TFalhaEntrada> obtidas = VerificarDocumentoEntrada(dados, PtBR());
    // The failures found are joined into one text for the failure message, since a plain
    // comparison of the two lists would not show which fields came back.
    QStringList textos;
    for (const TFalhaEntrada &falha : obtidas)
        textos.append(QString::number(falha.Campo) + u' ' + falha.Mensagem);
    QVERIFY2(obtidas == falhas, qPrintable(textos.join(u" | "_s)));
    // The supplier is not part of the data checked here, so its text is compared directly with the
    // constant and does not depend on the row.
    QCOMPARE(CMensagemFornecedorEntrada, Mensagem(ceFornecedor));
}

void TTesteCompraEntradaEdicao::gerarParcelas()
{
    // Leading, trailing and doubled spaces must not produce empty terms: three numbers give three
    // instalments.
    const QList<TCompraDocumentoGravacaoParcela> parcelas =
        GerarParcelasEntrada(u" 30 60  90 "_s, D(u"100,00"_s), QDate(2026, 3, 1));
    QCOMPARE(parcelas.size(), 3);
    // The terms are calendar days from the given date, not months: 30, 60 and 90 days after 1
    // March fall on 31 March, 30 April and 30 May.
    const QList<QDate> vencimentos = {QDate(2026, 3, 31), QDate(2026, 4, 30), QDate(2026, 5, 30)};
    // 100,00 divided by three gives 33,33 and leaves one cent over, which the last instalment
    // takes. The sum is then exactly the total, as the check on instalments demands.
    const QStringList valores = {u"33,33"_s, u"33,33"_s, u"33,34"_s};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(parcelas.at(i).NumeroParcela, QString::number(i + 1));
        QCOMPARE(parcelas.at(i).Vencimento, vencimentos.at(i));
        QCOMPARE(T(parcelas.at(i).ValorParcela), valores.at(i));
    }
}

void TTesteCompraEntradaEdicao::gerarParcelasRecusadas_data()
{
    struct TCaso
    {
        const char *Nome;
        QString Prazos;
        QString Total;
        QString Mensagem;
    };
    const QString semItens = u"Informe os itens antes de gerar as parcelas."_s;
    const QString semPrazos = u"Informe os prazos em dias, como 30/60/90."_s;
    // The order of the refusals matters when two apply: a total of zero is reported before blank
    // terms. A bad term is quoted in its message, and the split is refused when some instalment
    // would fall below 0,01.
    const QList<TCaso> casos = {
        {"total zero", u"30"_s, u"0"_s, semItens},
        {"total zero vence os prazos vazios", QString(), u"0,00"_s, semItens},
        {"total negativo", u"30/60"_s, u"-1,00"_s, semItens},
        {"sem prazos", u"  "_s, u"100,00"_s, semPrazos},
        {"só separadores", u" / ; , "_s, u"100,00"_s, semPrazos},
        {"prazo com letra", u"30/x/90"_s, u"100,00"_s, u"O prazo \"x\" não é um número de dias válido."_s},
        {"prazo negativo", u"30 -5"_s, u"100,00"_s, u"O prazo \"-5\" não é um número de dias válido."_s},
        // No instalment of 0,00: 0,01 does not split in three, 0,02 neither (0,01, 0,01 and 0,00).
        {"um centavo em três", u"30/60/90"_s, u"0,01"_s,
         u"O total não dá 3 parcelas de pelo menos 0,01. Informe menos prazos."_s},
        {"dois centavos em três", u"30/60/90"_s, u"0,02"_s,
         u"O total não dá 3 parcelas de pelo menos 0,01. Informe menos prazos."_s},
    };
    QTest::addColumn<QString>("prazos");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("mensagem");
    for (const TCaso &caso : casos)
        QTest::addRow("%s", caso.Nome) << caso.Prazos << caso.Total << caso.Mensagem;
}

void TTesteCompraEntradaEdicao::gerarParcelasRecusadas()
{
    QFETCH(QString, prazos);
    QFETCH(QString, total);
    QFETCH(QString, mensagem);
    // The call has to throw. If it returns, QFAIL ends the test; if it throws EInvalidOperation,
    // the message is compared. An exception of an unrelated type is not caught here, so it cannot
    // pass for the expected refusal.
    try {
        GerarParcelasEntrada(prazos, D(total), QDate(2026, 3, 1));
        QFAIL("as parcelas foram geradas");
    } catch (const EInvalidOperation &e) {
        QCOMPARE(e.Message(), mensagem);
    }
}

void TTesteCompraEntradaEdicao::descontoAlemDosProdutos_data()
{
    QTest::addColumn<QString>("produtos");
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<QStringList>("mensagens");
    const QString alem = u"O desconto não pode superar o valor dos produtos."_s;
    // The limit is inclusive: a discount equal to the whole value of the products is accepted and
    // gives an empty list.
    QTest::newRow("todo o valor") << u"0,12"_s << u"0,12"_s << QStringList();
    // Freight does not make up for it: 0,12 − 200 + 15 would be a total of −184,88.
    QTest::newRow("200 sobre 0,12") << u"0,12"_s << u"200"_s << QStringList{alem};
    QTest::newRow("um centavo além") << u"100,00"_s << u"100,01"_s << QStringList{alem};
    // An unreadable discount gets only the message about its format. There is no number to compare
    // with the products, so the second message must not appear.
    QTest::newRow("ilegível não é comparado") << u"0,12"_s << u"abc"_s << QStringList{Mensagem(ceDesconto)};
}

// A discount above the products is refused beside the discount, here and in the other documents at save.
void TTesteCompraEntradaEdicao::descontoAlemDosProdutos()
{
    QFETCH(QString, produtos);
    QFETCH(QString, desconto);
    QFETCH(QStringList, mensagens);
    TCompraEntradaDocumento documento = DocumentoValido();
    // One unit at the given price, so the value of the products is exactly the text in the row and
    // no tax is added to it.
    documento.Linhas = {LinhaDe(u"1"_s, produtos)};
    // Freight is fixed at 15,00 in each row so that it could hide an excessive discount if the
    // rule looked at the total instead of the products.
    TDadosVerificacaoDocumentoEntrada dados{documento.TipoDocumento,
                                            documento.NumeroDocumento,
                                            documento.ChaveAcesso,
                                            documento.Linhas,
                                            {desconto, u"15,00"_s, QString(), QString()},
                                            false,
                                            {}};
    QStringList obtidas;
    for (const TFalhaEntrada &falha : VerificarDocumentoEntrada(dados, PtBR())) {
        QCOMPARE(falha.Campo, ceDesconto);
        obtidas.append(falha.Mensagem);
    }
    QCOMPARE(obtidas, mensagens);
    // Documents other than the one on screen store the discount as a number, so the unreadable
    // text has no equivalent there. The accepted row stops here too, having no message to look
    // for.
    if (mensagens.isEmpty() || desconto == u"abc"_s)
        return;
    documento.ValorDesconto = D(desconto);
    // Index 0 is the document on screen and is skipped, so the failure must point at index 1. The
    // same message is expected as for the document being edited.
    const TFalhaDocumentoEntrada outra =
        VerificarOutrosDocumentosEntrada({DocumentoValido(), documento}, 0, PtBR());
    QCOMPARE(outra.IndiceDocumento, 1);
    QCOMPARE(outra.Mensagem, mensagens.first());
}

void TTesteCompraEntradaEdicao::casasDasLinhas_data()
{
    QTest::addColumn<TCompraEntradaLinha>("linha");
    QTest::addColumn<bool>("recusada");
    TCompraEntradaItemPendentePedido pendente;
    pendente.IdCompraPedidoItem = 501;
    pendente.IdProduto = 7;
    pendente.IdProdutoApresentacao = 71;
    // No decimals are allowed in a box, which is what makes a balance of 0,916667 boxes
    // unacceptable in the first row.
    pendente.CasasDecimaisQuantidade = 0;
    pendente.FatorConversao = D(u"12"_s);
    pendente.PrecoUnitario = D(u"10"_s);
    pendente.QuantidadeSaldoBase = D(u"11"_s);
    pendente.QuantidadeSaldoApresentacao = D(u"0,916667"_s);
    // With no other presentation to choose from, the line keeps the rounded 0,916667 boxes and the
    // check refuses it. The next row offers the unit, so the same balance becomes a whole 11 and
    // passes.
    QTest::newRow("saldo do pedido fora das casas, sem outra apresentação")
        << LinhaDoItemPendente(pendente, {}, {}) << true;
    QTest::newRow("saldo do pedido fora das casas, na unidade")
        << LinhaDoItemPendente(pendente, {{70, u"Unidade"_s, u"UN"_s, 0, D(u"1"_s)}}, {}) << false;
    // 84 base units are exactly 7 boxes, so the box is kept and no alternative is needed.
    pendente.QuantidadeSaldoBase = D(u"84"_s);
    pendente.QuantidadeSaldoApresentacao = D(u"7"_s);
    QTest::newRow("saldo do pedido inteiro") << LinhaDoItemPendente(pendente, {}, {}) << false;
    // The limit belongs to the line's presentation and is not a fixed rule: three decimals pass
    // here because the line allows three.
    TCompraEntradaLinha kilos = LinhaDe(u"1,125"_s, u"2"_s);
    kilos.CasasDecimaisQuantidade = 3;
    QTest::newRow("três casas em quilos") << kilos << false;
    // This line comes from a stored entry and was not edited, so it must pass even though its
    // quantity, taken as boxes, is not a whole number. Refusing it would block saving an entry
    // that was merely reopened.
    const TCompraEntrada guardada = EntradaDaForma(FormasEntrada().at(5));
    QTest::newRow("11 unidades de uma caixa, como lidas")
        << DocumentosDaEntrada(guardada).at(0).Linhas.at(0) << false;
}

// A line typed or brought from an order with more decimals than its presentation allows is refused beside
// the lines, in the document on screen and in the others at save; what the entry read goes as it is.
void TTesteCompraEntradaEdicao::casasDasLinhas()
{
    QFETCH(TCompraEntradaLinha, linha);
    QFETCH(bool, recusada);
    const QString mensagem =
        u"Há linha com mais casas decimais do que a apresentação permite. Abra a linha e "
        u"informe o que chegou."_s;
    TCompraEntradaDocumento documento = DocumentoValido();
    // Appended after a valid line, so a check that looked only at the first line of the document
    // would miss it.
    documento.Linhas.append(linha);
    const TDadosVerificacaoDocumentoEntrada dados{documento.TipoDocumento,
                                                  documento.NumeroDocumento,
                                                  documento.ChaveAcesso,
                                                  documento.Linhas,
                                                  {},
                                                  false,
                                                  {}};
    // The message is about the lines as a whole, so exactly one failure at the items field is
    // expected, and none when the line is accepted.
    const QList<TFalhaEntrada> esperadas =
        recusada ? QList<TFalhaEntrada>{{ceItens, mensagem}} : QList<TFalhaEntrada>();
    QCOMPARE(VerificarDocumentoEntrada(dados, PtBR()), esperadas);
    const TFalhaDocumentoEntrada outra =
        VerificarOutrosDocumentosEntrada({DocumentoValido(), documento}, 0, PtBR());
    // An index of -1 means no other document failed. The refused line sits in the second document,
    // so its index is 1.
    QCOMPARE(outra.IndiceDocumento, recusada ? 1 : -1);
    if (recusada)
        QCOMPARE(outra.Mensagem, mensagem);
}

void TTesteCompraEntradaEdicao::outrosDocumentos_data()
{
    struct TCaso
    {
        const char *Nome;
        int IndiceNaTela;
        QList<TCompraEntradaDocumento> Documentos;
        int Indice;
        TCampoEntrada Campo;
        QString Mensagem;
    };
    // Puts the changed document between two valid ones. The expected index 1 therefore shows that
    // the search passes over a valid document and finds the right one, not just the first or the
    // last.
    const auto segundoCom = [](auto AAlterar) {
        TCompraEntradaDocumento segundo = DocumentoValido();
        segundo.NumeroDocumento = u"2"_s;
        AAlterar(segundo);
        return QList<TCompraEntradaDocumento>{DocumentoValido(), segundo, DocumentoValido()};
    };
    using TDoc = TCompraEntradaDocumento;
    // Only the first failure is expected, and the missing number comes before the bad key, as on
    // screen. Messages about the number or the lines name the document counting from 1, so index 1
    // is "documento 2". When the altered document is the one on screen it is left out, hence -1.
    const QList<TCaso> casos = {
        {"todos válidos", 0, segundoCom([](TDoc &) {}), -1, ceNumeroDocumento, QString()},
        {"chave 123", 0, segundoCom([](TDoc &d) { d.ChaveAcesso = u"123"_s; }), 1, ceChaveAcesso,
         Mensagem(ceChaveAcesso)},
        {"soma das parcelas errada", 0,
         segundoCom([](TDoc &d) { d.Parcelas = {Parcela(u"1"_s, u"114,99"_s)}; }), 1, ceParcelas,
         Mensagem(ceParcelas)},
        {"sem pagamento com parcela", 0, segundoCom([](TDoc &d) {
             d.SemPagamento = true;
             d.Parcelas = {Parcela(u"1"_s, u"115,00"_s)};
         }),
         1, ceParcelas, Mensagem(ceParcelas)},
        {"frete de três casas", 0, segundoCom([](TDoc &d) { d.ValorFrete = D(u"10,005"_s); }), 1, ceFrete,
         Mensagem(ceFrete)},
        {"desconto negativo", 0, segundoCom([](TDoc &d) { d.ValorDesconto = D(u"-1,00"_s); }), 1, ceDesconto,
         Mensagem(ceDesconto)},
        {"sem número", 0, segundoCom([](TDoc &d) { d.NumeroDocumento = u" "_s; }), 1, ceNumeroDocumento,
         u"Informe o numero do documento 2."_s},
        {"sem linhas", 0, segundoCom([](TDoc &d) { d.Linhas.clear(); }), 1, ceItens,
         u"O documento 2 nao possui itens."_s},
        {"o da tela não conta", 1, segundoCom([](TDoc &d) { d.Linhas.clear(); }), -1, ceNumeroDocumento,
         QString()},
        {"sem número antes da chave", 0, segundoCom([](TDoc &d) {
             d.NumeroDocumento.clear();
             d.ChaveAcesso = u"123"_s;
         }),
         1, ceNumeroDocumento, u"Informe o numero do documento 2."_s},
    };
    QTest::addColumn<int>("indiceNaTela");
    QTest::addColumn<QList<TCompraEntradaDocumento>>("documentos");
    QTest::addColumn<int>("indice");
    // The field travels as an int, converted when the row is added and again when it is compared.
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("mensagem");
    for (const TCaso &caso : casos)
        QTest::addRow("%s", caso.Nome)
            << caso.IndiceNaTela << caso.Documentos << caso.Indice << int(caso.Campo) << caso.Mensagem;
}

void TTesteCompraEntradaEdicao::outrosDocumentos()
{
    QFETCH(int, indiceNaTela);
    QFETCH(QList<TCompraEntradaDocumento>, documentos);
    QFETCH(int, indice);
    QFETCH(int, campo);
    QFETCH(QString, mensagem);
    const TFalhaDocumentoEntrada falha = VerificarOutrosDocumentosEntrada(documentos, indiceNaTela, PtBR());
    QCOMPARE(falha.IndiceDocumento, indice);
    // With no failure the field and message have no meaning, so the values in those rows are not
    // compared.
    if (indice < 0)
        return;
    QCOMPARE(int(falha.Campo), campo);
    QCOMPARE(falha.Mensagem, mensagem);
}

void TTesteCompraEntradaEdicao::gravarReabrirGravarDaOMesmoCorpo()
{
    const QList<TCompraEntradaDocumento> documentos = EntregaComDuasNotas();
    const QDateTime recebido = Utc(2, 13);
    // The remaining arguments, version 0 among them, are repeated unchanged in the second save
    // below. A difference between the two bodies can then come only from the documents that were
    // read back.
    const TCompraEntradaGravacao primeira =
        GravacaoEntrada(12, recebido, u"Veio em dois caminhões"_s, 0, documentos);

    // Only what has a product and arrived is a received line; every document line goes, linked by position.
    QCOMPARE(primeira.Itens.size(), 2);
    QCOMPARE(T(primeira.Itens.at(0).QuantidadeApresentacao, 0), u"10"_s);
    QCOMPARE(primeira.Itens.at(1).Series.size(), 3);
    const TCompraDocumentoGravacao &nota = primeira.Documentos.at(0);
    // The key was entered in groups, with small letters; the body must hold it as 44 characters
    // with capitals.
    QCOMPARE(nota.ChaveAcesso, CChaveValida);
    QCOMPARE(nota.Itens.size(), 2);
    QCOMPARE(nota.Itens.at(0).Vinculos.size(), 1);
    QCOMPARE(nota.Itens.at(0).Vinculos.at(0).SequenciaItemEntrada, 1);
    // Links are always in base units: 10 boxes of 12 give 120.
    QCOMPARE(T(nota.Itens.at(0).Vinculos.at(0).QuantidadeBase, 0), u"120"_s);
    QCOMPARE(nota.Itens.at(0).GTIN, u"7891234567895"_s);
    QCOMPARE(nota.Itens.at(0).Tributos.size(), 3); // ICMS and IPI as read, ICMS-ST appended
    // The line without a product stays in the document but has no link, since no received line was
    // made for it.
    QVERIFY(nota.Itens.at(1).Vinculos.isEmpty());
    QCOMPARE(nota.Itens.at(1).QuantidadeDocumento, D(u"2"_s));
    // Numbering goes on from one document to the next: the serial-numbered line is first in its
    // own document and second among the received lines. Restarting it for each document would link
    // it to the boxes.
    QCOMPARE(primeira.Documentos.at(1).Itens.at(0).Vinculos.at(0).SequenciaItemEntrada, 2);

    // Simulates the server in between: the body becomes a stored entry, with product data added
    // from the original documents, and DocumentosDaEntrada then has to rebuild lines that save the
    // same way.
    const TCompraEntrada lida = EntradaRespondida(primeira, documentos);
    const TCompraEntradaGravacao segunda =
        GravacaoEntrada(12, recebido, u"Veio em dois caminhões"_s, 0, DocumentosDaEntrada(lida));
    // Comparing the JSON covers whatever the body sends, including fields with no check of their
    // own above, such as lot dates, partial dates and supplier data.
    QCOMPARE(TCompraEntradaAcessoRemoto::DadosJSON(segunda), TCompraEntradaAcessoRemoto::DadosJSON(primeira));
}

void TTesteCompraEntradaEdicao::reabrirEGravarDevolveCadaForma_data()
{
    QTest::addColumn<int>("forma");
    // One row for each stored form, so a form added to FormasEntrada is tested here without
    // further changes.
    for (int i = 0; i < FormasEntrada().size(); ++i)
        QTest::addRow("%s", FormasEntrada().at(i).Nome) << i;
}

// Whatever a count left (nothing, less, as much or more than the invoice), however traced, in whichever
// presentation and through however many links, a stored entry reopened and saved goes back as it was read.
void TTesteCompraEntradaEdicao::reabrirEGravarDevolveCadaForma()
{
    QFETCH(int, forma);
    const TCompraEntrada entrada = EntradaDaForma(FormasEntrada().at(forma));
    // The expected side is built from the entry alone, while the other goes through the editor's
    // documents and back. Any rounding, lost id or reordered link on the way shows as a difference
    // between the two JSON texts.
    QCOMPARE(CorpoReabertoEntrada(entrada, DocumentosDaEntrada(entrada)),
             TCompraEntradaAcessoRemoto::DadosJSON(GravacaoComoLida(entrada)));
}

void TTesteCompraEntradaEdicao::esperadoNaConferencia_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("esperado");
    // Matched to FormasEntrada by position. Empty texts stand for entries without received lines,
    // and "6 4" for two received lines in order. The third form was charged 10 and counted 8, and
    // 10 is expected: the count starts again from the invoice.
    const QStringList esperados = {QString(), QString(), u"10"_s,  u"2"_s,  u"2"_s,
                                   u"12"_s,   u"12"_s,   u"6 4"_s, u"6 6"_s};
    // Guards the pairing by position: a form added without its expected text stops the test here
    // instead of reading past the end of the list.
    QCOMPARE(esperados.size(), FormasEntrada().size());
    for (int i = 0; i < FormasEntrada().size(); ++i)
        QTest::addRow("%s", FormasEntrada().at(i).Nome) << i << esperados.at(i);
}

// A count, first or again, expects of each received line what the invoice charged for it, in the received
// line's own presentation, never what the last count found; links share the invoice line in their order.
void TTesteCompraEntradaEdicao::esperadoNaConferencia()
{
    QFETCH(int, forma);
    QFETCH(QString, esperado);
    const TCompraEntrada entrada = EntradaDaForma(FormasEntrada().at(forma));
    const QList<TCompraEntradaItem> itens = ItensParaConferir(entrada);
    // The lines to count must match the received lines one to one and keep their sequence and
    // lots; only the quantity shown may differ from what is stored.
    QCOMPARE(itens.size(), entrada.Itens.size());
    QStringList quantidades;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        QCOMPARE(itens.at(i).Sequencia, entrada.Itens.at(i).Sequencia);
        QCOMPARE(itens.at(i).Lotes.size(), entrada.Itens.at(i).Lotes.size());
        quantidades.append(itens.at(i).QuantidadeApresentacao.ParaTextoInvariante());
    }
    QCOMPARE(quantidades.join(u' '), esperado);
}

void TTesteCompraEntradaEdicao::linhaConfirmada_data()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < CasosConfirmada().size(); ++i)
        QTest::addRow("%s", CasosConfirmada().at(i).Nome) << i;
}

// The line dialog's result from a stored line and what its editors read: what arrived changes only when
// the person edits it, and a new count never becomes the invoice.
void TTesteCompraEntradaEdicao::linhaConfirmada()
{
    QFETCH(int, caso);
    const TCasoConfirmada &Caso = CasosConfirmada().at(caso);
    const TCompraEntrada entrada = EntradaDaForma(FormasEntrada().at(Caso.Forma));
    // Just the first line of the first document is confirmed, so a form used in CasosConfirmada
    // must have its interesting line there.
    const TCompraEntradaLinha original = DocumentosDaEntrada(entrada).at(0).Linhas.at(0);
    // The order counts: first the line as the editors would read it, then the edit, then the
    // confirmation against the untouched original. Editing the original instead would leave
    // nothing to compare with.
    TCompraEntradaLinha digitada = ComoOsEditoresLeem(original);
    Caso.Editar(digitada);
    QCOMPARE(ResumoConfirmada(LinhaConfirmadaEntrada(original, digitada)), Caso.Esperado);
}

void TTesteCompraEntradaEdicao::reabrirEntradaConferidaMantemContagem_data()
{
    QTest::addColumn<int>("apresentacaoRecebida");
    QTest::addColumn<QString>("quantidadeApresentacaoRecebida");
    // The count is shown in the line's own presentation, or read from the base quantity; it is sent back
    // in the received line's own presentation and quantity.
    QTest::addRow("mesma apresentação") << 71 << u"8"_s;
    QTest::addRow("outra apresentação") << 70 << u"96"_s;
}

void TTesteCompraEntradaEdicao::reabrirEntradaConferidaMantemContagem()
{
    QFETCH(int, apresentacaoRecebida);
    QFETCH(QString, quantidadeApresentacaoRecebida);
    // 10 CX charged, 8 counted; 10 UN charged and counted as not arrived, so the server keeps no line of it.
    TCompraEntrada entrada;
    entrada.RecebidoEmUtc = Utc(5);
    TCompraEntradaItem contado;
    contado.Sequencia = 1;
    contado.IdLocalEstoque = 3;
    contado.IdProdutoApresentacao = apresentacaoRecebida;
    contado.QuantidadeApresentacao = D(quantidadeApresentacaoRecebida);
    // Both rows mean the same goods: 8 boxes or 96 units are 96 base units. Only the presentation
    // in which the count was stored changes.
    contado.QuantidadeBase = D(u"96"_s);
    entrada.Itens = {contado};
    TCompraDocumentoItem caixas;
    caixas.IdProdutoApresentacao = 71;
    caixas.FatorConversao = D(u"12"_s);
    caixas.QuantidadeDocumento = D(u"10"_s);
    caixas.PrecoUnitario = D(u"5,0000"_s);
    // The link says how much of this invoice line arrived. 96 base units divided by the line's
    // factor 12 show as 8 boxes, whichever presentation the received line uses.
    caixas.Vinculos = {{1, D(u"96"_s), D(u"40,00"_s)}};
    // Left without links, which is how a line counted as not arrived is stored. Its received
    // quantity must read as zero and not fall back to the 10 charged, or saving again would bring
    // the goods in.
    TCompraDocumentoItem unidades;
    unidades.IdProdutoApresentacao = 90;
    unidades.FatorConversao = D(u"1"_s);
    unidades.QuantidadeDocumento = D(u"10"_s);
    unidades.PrecoUnitario = D(u"2,0000"_s);
    TCompraDocumento nota;
    nota.TipoDocumento = u"NFE"_s;
    nota.Itens = {caixas, unidades};
    entrada.Documentos = {nota};

    const QList<TCompraEntradaDocumento> documentos = DocumentosDaEntrada(entrada);
    QCOMPARE(documentos.size(), 1);
    const QList<TCompraEntradaLinha> &linhas = documentos.at(0).Linhas;
    QCOMPARE(T(linhas.at(0).Quantidade, 0), u"10"_s);
    QCOMPARE(T(linhas.at(0).QuantidadeRecebida, 0), u"8"_s);
    // The location is kept only on the received line, so it has to reach the document line through
    // the link.
    QCOMPARE(linhas.at(0).IdLocalEstoque, 3);
    QVERIFY(linhas.at(1).QuantidadeRecebida.EhZero());

    const TCompraEntradaGravacao gravacao =
        GravacaoEntrada(12, entrada.RecebidoEmUtc, QString(), 4, documentos);
    // One received line for two document lines: the one that did not arrive creates none, yet its
    // charged quantity of 10 is still sent in the document.
    QCOMPARE(gravacao.Itens.size(), 1);
    // The received line must go back in the presentation and quantity in which it was read. In the
    // second row that is 96 units, even though the document line shows 8 boxes.
    QCOMPARE(gravacao.Itens.at(0).IdProdutoApresentacao, apresentacaoRecebida);
    QCOMPARE(T(gravacao.Itens.at(0).QuantidadeApresentacao, 0), quantidadeApresentacaoRecebida);
    QCOMPARE(gravacao.Itens.at(0).IdLocalEstoque, 3);
    const TCompraDocumentoGravacao &documento = gravacao.Documentos.at(0);
    QCOMPARE(T(documento.Itens.at(0).QuantidadeDocumento, 0), u"10"_s);
    QCOMPARE(documento.Itens.at(0).Vinculos.size(), 1);
    QCOMPARE(T(documento.Itens.at(0).Vinculos.at(0).QuantidadeBase, 0), u"96"_s);
    QCOMPARE(T(documento.Itens.at(1).QuantidadeDocumento, 0), u"10"_s);
    QVERIFY(documento.Itens.at(1).Vinculos.isEmpty());
}

void TTesteCompraEntradaEdicao::linhaRecebidaDeDuasLinhasDaNotaNaoDobra()
{
    // One received line of 20 UN that two invoice lines of 10 UN each name.
    TCompraEntrada entrada;
    TCompraEntradaItem recebido;
    recebido.Sequencia = 1;
    recebido.IdLocalEstoque = 3;
    recebido.IdProdutoApresentacao = 90;
    recebido.QuantidadeApresentacao = D(u"20"_s);
    recebido.QuantidadeBase = D(u"20"_s);
    entrada.Itens = {recebido};
    TCompraDocumentoItem linhaDaNota;
    linhaDaNota.IdProdutoApresentacao = 90;
    linhaDaNota.FatorConversao = D(u"1"_s);
    linhaDaNota.QuantidadeDocumento = D(u"10"_s);
    // Each link covers 10 of the 20 units. The share of a line comes from its link and not from
    // the received line's whole quantity, which would show 20 on both lines.
    linhaDaNota.Vinculos = {{1, D(u"10"_s), TNumeroDecimal()}};
    TCompraDocumento nota;
    nota.TipoDocumento = u"NFE"_s;
    nota.Itens = {linhaDaNota, linhaDaNota};
    entrada.Documentos = {nota};

    // Each invoice line shows its share of what arrived.
    const QList<TCompraEntradaDocumento> documentos = DocumentosDaEntrada(entrada);
    for (const TCompraEntradaLinha &linha : documentos.at(0).Linhas)
        QCOMPARE(T(linha.QuantidadeRecebida, 0), u"10"_s);
    const TCompraEntradaGravacao gravacao = GravacaoEntrada(12, Utc(7), QString(), 2, documentos);
    // Exactly one received line of 20 must come out. Two lines, or a quantity of 40, would mean
    // that the shared line was sent once for each invoice line that names it.
    QCOMPARE(gravacao.Itens.size(), 1);
    QCOMPARE(T(gravacao.Itens.at(0).QuantidadeApresentacao, 0), u"20"_s);
    const QList<TCompraDocumentoGravacaoItem> &itens = gravacao.Documentos.at(0).Itens;
    QCOMPARE(itens.size(), 2);
    QCOMPARE(T(itens.at(1).QuantidadeDocumento, 0), u"10"_s);
    // Both links go back as read, naming the one received line.
    for (const TCompraDocumentoGravacaoItem &item : itens) {
        QCOMPARE(item.Vinculos.size(), 1);
        QCOMPARE(item.Vinculos.at(0).SequenciaItemEntrada, 1);
        QCOMPARE(T(item.Vinculos.at(0).QuantidadeBase, 0), u"10"_s);
    }
}

void TTesteCompraEntradaEdicao::entradaSemDocumentosViraInterno()
{
    // An entry with received lines and no document at all. The editor works on documents, so one
    // of internal type has to be made up for the lines to be shown.
    TCompraEntrada entrada;
    entrada.RecebidoEmUtc = Utc(6, 15);
    TCompraEntradaItem item;
    item.Sequencia = 1;
    item.IdCompraPedidoItem = 501;
    item.NumeroPedido = 77;
    item.IdLocalEstoque = 3;
    item.CodigoLocalEstoque = u"DEP"_s;
    item.IdProduto = 7;
    item.IdProdutoApresentacao = 71;
    item.SiglaUnidadeMedida = u"CX"_s;
    item.FatorConversao = D(u"12"_s);
    // A quantity with a decimal, and no base quantity set on the item: the 54 checked at the end
    // has to be worked out as 4,5 × 12.
    item.QuantidadeApresentacao = D(u"4,5"_s);
    item.Observacao = u"Sem nota"_s;
    item.Series = {{0, u"SN-9"_s, 0, {}}};
    entrada.Itens = {item};

    const QList<TCompraEntradaDocumento> documentos = DocumentosDaEntrada(entrada);
    QCOMPARE(documentos.size(), 1);
    const TCompraEntradaDocumento &interno = documentos.at(0);
    QCOMPARE(interno.TipoDocumento, u"INTERNO"_s);
    // There is no invoice to give an issue date, so the moment of receipt takes its place.
    QCOMPARE(interno.EmitidoEmUtc, entrada.RecebidoEmUtc);
    // Marked as without payment, since nothing was charged. The check on instalments then asks for
    // none and refuses any.
    QVERIFY(interno.SemPagamento);
    QCOMPARE(interno.Linhas.size(), 1);
    const TCompraEntradaLinha &linha = interno.Linhas.at(0);
    QCOMPARE(T(linha.Quantidade, 1), u"4,5"_s);
    QCOMPARE(T(linha.QuantidadeRecebida, 1), u"4,5"_s);
    QCOMPARE(linha.IdCompraPedidoItem, qint64(501));
    QCOMPARE(linha.CodigoLocalEstoque, u"DEP"_s);
    QCOMPARE(linha.Observacao, u"Sem nota"_s);
    QCOMPARE(linha.Series.size(), 1);
    QCOMPARE(T(linha.QuantidadeBaseRecebida(), 0), u"54"_s);
}

void TTesteCompraEntradaEdicao::botoesCiclo_data()
{
    struct TCaso
    {
        const char *Nome;
        QString Situacao;
        bool Visualizando;
        bool Confere;
        int IdConferencia;
        TDireitosCicloEntrada Direitos;
        QString Esperado; // visible/enabled of Finalizar, Estornar, Conferir as "VH"; "-" hidden; "V" shown
                          // disabled
    };
    // The rights are in the order of the buttons: finalise, reverse, count. The row with only the
    // third right set shows it, as just the last button is enabled.
    const TDireitosCicloEntrada todos{true, true, true};
    const TDireitosCicloEntrada nenhum{};
    // Status and viewing decide which buttons are shown, and the rights decide only whether a
    // shown one is enabled. P shows the first button, plus the third where the unit counts; F
    // shows the second; E shows none. Outside viewing all three are hidden, whatever the rights.
    const QList<TCaso> casos = {
        {"pendente, sem conferência", u"P"_s, true, false, 0, todos, u"VH - -"_s},
        {"pendente, com conferência", u"P"_s, true, true, 0, todos, u"VH - VH"_s},
        {"pendente conferida", u"P"_s, true, true, 9, todos, u"VH - VH"_s},
        {"pendente sem direitos", u"P"_s, true, true, 0, nenhum, u"V - V"_s},
        {"só o direito de conferir", u"P"_s, true, true, 0, {false, false, true}, u"V - VH"_s},
        {"finalizada", u"F"_s, true, true, 9, todos, u"- VH -"_s},
        {"finalizada sem direito", u"F"_s, true, false, 0, nenhum, u"- V -"_s},
        {"estornada", u"E"_s, true, true, 9, todos, u"- - -"_s},
        {"fora da visualização", u"P"_s, false, true, 0, todos, u"- - -"_s},
    };
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<bool>("visualizando");
    QTest::addColumn<bool>("confere");
    QTest::addColumn<int>("idConferencia");
    QTest::addColumn<TDireitosCicloEntrada>("direitos");
    QTest::addColumn<QString>("esperado");
    for (const TCaso &caso : casos)
        QTest::addRow("%s", caso.Nome) << caso.Situacao << caso.Visualizando << caso.Confere
                                       << caso.IdConferencia << caso.Direitos << caso.Esperado;
}

void TTesteCompraEntradaEdicao::botoesCiclo()
{
    QFETCH(QString, situacao);
    QFETCH(bool, visualizando);
    QFETCH(bool, confere);
    QFETCH(int, idConferencia);
    QFETCH(TDireitosCicloEntrada, direitos);
    QFETCH(QString, esperado);
    const TBotoesCicloEntrada botoes =
        BotoesCicloEntrada(situacao, visualizando, confere, idConferencia, direitos);
    // A hidden button that is still enabled gives "H", which no row expects, so that combination
    // fails instead of passing as plain hidden.
    const auto estado = [](const TBotaoCicloEntrada &ABotao) {
        if (!ABotao.Visivel)
            return ABotao.Habilitado ? u"H"_s : u"-"_s;
        return ABotao.Habilitado ? u"VH"_s : u"V"_s;
    };
    QCOMPARE(
        QStringList({estado(botoes.Finalizar), estado(botoes.Estornar), estado(botoes.Conferir)}).join(u' '),
        esperado);
    // Captions and hints are compared in each row, including those where the button is hidden;
    // they do not depend on the status.
    QCOMPARE(botoes.Finalizar.Legenda, u"Finalizar"_s);
    QCOMPARE(botoes.Finalizar.Dica,
             u"Lança o estoque e o custo desta entrada. Depois disso ela não muda mais."_s);
    QCOMPARE(botoes.Estornar.Legenda, u"Estornar"_s);
    QCOMPARE(botoes.Estornar.Dica, u"Desfaz o estoque e o custo, e marca a nota como estornada."_s);
    // An earlier count changes only the caption and hint of the third button. It stays available,
    // as a new count replaces the previous one.
    if (idConferencia > 0) {
        QCOMPARE(botoes.Conferir.Legenda, u"Conferir de novo"_s);
        QCOMPARE(botoes.Conferir.Dica,
                 u"Esta entrada já foi conferida. Contar de novo substitui a contagem anterior."_s);
    } else {
        QCOMPARE(botoes.Conferir.Legenda, u"Conferir"_s);
        QCOMPARE(
            botoes.Conferir.Dica,
            u"Registra o que foi contado. Nas unidades que conferem, a entrada não finaliza sem isso."_s);
    }
}

void TTesteCompraEntradaEdicao::linhaDoItemPendente()
{
    TCompraEntradaItemPendentePedido item;
    item.IdCompraPedidoItem = 501;
    item.IdCompraPedido = 60;
    item.NumeroPedido = 77;
    item.IdProduto = 7;
    item.CodigoInterno = u"REF-12"_s;
    item.DescricaoProduto = u"Refrigerante lata"_s;
    item.IdProdutoApresentacao = 71;
    item.DescricaoApresentacao = u"Caixa com 12"_s;
    item.SiglaUnidadeMedida = u"CX"_s;
    // One decimal is allowed, and 90 base units are 7,5 boxes, so the balance is a valid quantity
    // of the item's own presentation. The line can stay in boxes although no other presentation is
    // offered.
    item.CasasDecimaisQuantidade = 1;
    item.ControlaEstoque = true;
    item.Rastreabilidade.ControlaLote = true;
    item.FatorConversao = D(u"12"_s);
    item.PrecoUnitario = D(u"45,5000"_s);
    item.QuantidadeSaldoBase = D(u"90"_s);
    item.QuantidadeSaldoApresentacao = D(u"7,5"_s);
    // The last value marks the principal location. It is on the second entry, so taking simply the
    // first location would fail.
    const QList<TCompraEntradaOpcaoLocal> locais = {{1, u"LOJ"_s, u"Loja"_s, false},
                                                    {3, u"DEP"_s, u"Depósito"_s, true}};

    const TCompraEntradaLinha linha = LinhaDoItemPendente(item, {}, locais);
    QCOMPARE(linha.IdCompraPedidoItem, qint64(501));
    QCOMPARE(linha.NumeroPedido, qint64(77));
    QCOMPARE(linha.IdProdutoApresentacao, 71);
    QCOMPARE(linha.SiglaUnidadeMedida, u"CX"_s);
    QVERIFY(linha.Rastreabilidade.ControlaLote);
    QCOMPARE(T(linha.Quantidade, 1), u"7,5"_s);
    // The line starts with everything as received: both quantities hold the balance, and the base
    // quantity is the full 90.
    QCOMPARE(T(linha.QuantidadeRecebida, 1), u"7,5"_s);
    QCOMPARE(T(linha.QuantidadeBaseRecebida(), 0), u"90"_s);
    QCOMPARE(T(linha.PrecoUnitario, 4), u"45,5000"_s);
    // 7,5 × 45,5000 = 341,25.
    QCOMPARE(T(linha.ValorProduto()), u"341,25"_s);
    QCOMPARE(linha.IdLocalEstoque, 3);
    QCOMPARE(linha.CodigoLocalEstoque, u"DEP"_s);

    // The default location: the first principal, else the only one, else none.
    QCOMPARE(IndiceLocalPadraoEntrada({}), -1);
    // A single location is chosen even when it is not marked as principal. With two unmarked ones
    // the choice is ambiguous and the result is -1, which leaves the line's location id at 0 for
    // the person to fill.
    QCOMPARE(IndiceLocalPadraoEntrada({locais.at(0)}), 0);
    QCOMPARE(IndiceLocalPadraoEntrada({locais.at(0), locais.at(0)}), -1);
    QCOMPARE(LinhaDoItemPendente(item, {}, {locais.at(0), locais.at(0)}).IdLocalEstoque, 0);
}

// The line "Pedidos" brings: in the item's presentation when its balance is a quantity of it, else in the
// base unit, else in another presentation that holds it exactly; the price follows the presentation. None
// holding it leaves the server's rounded balance, which the line's decimals refuse at the save.
void TTesteCompraEntradaEdicao::saldoPendenteNaApresentacao_data()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < CasosSaldoPendente().size(); ++i)
        QTest::newRow(CasosSaldoPendente().at(i).Nome) << i;
}

void TTesteCompraEntradaEdicao::saldoPendenteNaApresentacao()
{
    QFETCH(int, caso);
    const TCasoSaldoPendente &c = CasosSaldoPendente().at(caso);
    const TCompraEntradaItemPendentePedido item = PendenteCaixa(c.Base);
    // Both are filled by the call below. They are compared afterwards with the line from
    // LinhaDoItemPendente, so the two functions must pick the same presentation and quantity.
    TCompraEntradaOpcaoApresentacao apresentacao;
    TNumeroDecimal quantidade;
    QCOMPARE(ApresentacaoDoSaldoPendente(item, c.Apresentacoes, apresentacao, quantidade), c.Exata);
    const TCompraEntradaLinha linha = LinhaDoItemPendente(item, c.Apresentacoes, {});
    // The quantity is formatted without a fixed number of decimals, so 2 and 0,916667 appear as
    // they are, while the price is shown with four.
    QCOMPARE(linha.SiglaUnidadeMedida + u" "_s + linha.QuantidadeRecebida.ParaTextoFormatado(PtBR()) +
                 u" a "_s + T(linha.PrecoUnitario, 4),
             c.Linha);
    QCOMPARE(linha.IdProdutoApresentacao, apresentacao.Id);
    QCOMPARE(linha.Quantidade, quantidade);
    QCOMPARE(linha.IdCompraPedidoItem, qint64(501));
    // Exact, the line stands for the whole balance, which its link to the order item carries in base units.
    if (c.Exata)
        QCOMPARE(linha.QuantidadeBaseRecebida(), item.QuantidadeSaldoBase);
}

// Choosing the order item in the line dialog never keeps a typed number under another presentation: it
// stays where it was typed, or goes over exactly; a blank field takes the balance where it is a quantity.
void TTesteCompraEntradaEdicao::escolhaDoItemPendente_data()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < CasosEscolhaPendente().size(); ++i)
        QTest::newRow(CasosEscolhaPendente().at(i).Nome) << i;
}

void TTesteCompraEntradaEdicao::escolhaDoItemPendente()
{
    QFETCH(int, caso);
    const TCasoEscolhaPendente &c = CasosEscolhaPendente().at(caso);
    TDigitadoLinhaEntrada digitado;
    digitado.Apresentacao = c.Atual;
    // Shared by the two attempts below, and copied only when the parsing succeeds. A text that
    // fails leaves the optional empty, so the value of the first attempt cannot leak into the
    // price.
    TNumeroDecimal lida;
    if (TNumeroDecimal::TentarDeTextoFormatado(c.Digitada, PtBR(), lida))
        digitado.Quantidade = lida;
    // Needed because the optional is empty both for a blank field and for an unreadable one. A
    // blank field may take the order's balance; an unreadable one must stay for the person to
    // correct.
    digitado.QuantidadeEmBranco = c.Digitada.isNull();
    if (TNumeroDecimal::TentarDeTextoFormatado(c.Preco, PtBR(), lida))
        digitado.Preco = lida;
    digitado.PrecoEmBranco = c.Preco.isNull();
    const TEscolhaPendenteEntrada escolha =
        EscolhaDoItemPendente(PendenteCaixa(c.Base), c.Oferecidas, digitado);
    // An absent value becomes an empty text, which in the expected column means that the field
    // keeps what was typed.
    const auto texto = [](const std::optional<TNumeroDecimal> &AValor) {
        return AValor ? AValor->ParaTextoFormatado(PtBR()) : QString();
    };
    QCOMPARE(escolha.Apresentacao.SiglaUnidadeMedida + u" "_s + texto(escolha.Quantidade) + u" a "_s +
                 texto(escolha.Preco),
             c.Depois);
    // Whatever changed, the line's value did not.
    if (digitado.Quantidade && digitado.Preco && escolha.Quantidade && escolha.Preco)
        QCOMPARE(*escolha.Quantidade * *escolha.Preco, *digitado.Quantidade * *digitado.Preco);
}

// Stands inside the namespace, where the class name needs no qualifier. The moc file included
// after it is required because a class with Q_OBJECT is defined in this .cpp; without it the
// meta-object code would be missing when linking.
QUELVORA_TESTE_GUILESS_MAIN(tst_compra_entrada_edicao, TTesteCompraEntradaEdicao)

} // namespace tst_compra_entrada_edicao

#include "tst_compra_entrada_edicao.moc"
