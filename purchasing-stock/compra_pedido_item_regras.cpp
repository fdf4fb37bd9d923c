/*
 * Turns the typed quantity and price of an order line into decimals, judges whether they are
 * acceptable and derives the line total and the base quantity. The readers discard the success
 * flag and return a value for display, while the validity functions report it.
 */
#include "purchasing-stock/compra_pedido_item_regras.h"

#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_quantidade.h"

TNumeroDecimal LerQuantidadeCompra(const QString &ATexto, const TFormatSettings &AFormato)
{
    TNumeroDecimal quantidade;
    TentarLerDecimalDeLinha(ATexto, AFormato, CasasQuantidadeCompra, quantidade);
    return quantidade;
}

TNumeroDecimal LerPrecoCompra(const QString &ATexto, const TFormatSettings &AFormato)
{
    TNumeroDecimal preco;
    TentarLerDecimalDeLinha(ATexto, AFormato, CasasPrecoCompra, preco);
    return preco;
}

bool QuantidadeCompraValida(const QString &ATexto, int ACasasApresentacao, const TFormatSettings &AFormato)
{
    TNumeroDecimal quantidade;
    // The parsed quantity is required by the call but not used; the answer alone matters here.
    return QuantidadeDeLinhaValida(ATexto, AFormato, ACasasApresentacao, qaPositiva, quantidade);
}

bool PrecoCompraValido(const QString &ATexto, const TFormatSettings &AFormato)
{
    TNumeroDecimal preco;
    return TentarLerDecimalDeLinha(ATexto, AFormato, CasasPrecoCompra, preco) && !preco.EhNegativo();
}

TNumeroDecimal TotalItemCompra(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &APrecoUnitario)
{
    // Ties go to the even cent: 3 x 0.3350 is 1.005 and becomes 1.00, while 3 x 0.3450 is 1.035
    // and becomes 1.04.
    return (AQuantidade * APrecoUnitario).Arredondar(CasasValorCompra, maMeioParaPar);
}

TNumeroDecimal QuantidadeBaseCompra(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator)
{
    return QuantidadeBase(AQuantidade, AFator, sqbComSinal);
}
