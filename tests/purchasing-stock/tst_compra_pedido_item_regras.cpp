// The purchase order line's arithmetic and rules as tables, in pt-BR: what a typed quantity and price read
// as, which texts the rules accept, the line total at the cent (half to even) and the base quantity.
#include "framework/base/formato_regional.h"
#include "purchasing-stock/compra_pedido_item_regras.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_compra_pedido_item_regras {

namespace {

// Built on first use and returned by reference to one shared object. Passing these settings
// explicitly keeps the comma as decimal separator, whatever the machine's locale.
const TFormatSettings &PtBR()
{
    static const TFormatSettings formato = TFormatSettings::PtBR();
    return formato;
}

enum TConta
{
    cTotal,      // quantity typed, price typed → the line total (2 decimals)
    cBase,       // quantity typed, factor → the base quantity (invariant text)
    cQuantidade, // quantity typed, the presentation's decimals → accepted | refused
    cPreco       // price typed → accepted | refused
};

// Conta decides how the other fields are read. Esperado holds a number's text for cTotal and
// cBase, and "aceita" or "recusa" for cQuantidade and cPreco.
struct TCaso
{
    const char *Nome;
    TConta Conta;
    // The typed quantity, except in cPreco rows, where it is the typed price.
    QString Entrada;
    QString Segunda; // price, factor or the presentation's decimals
    QString Esperado;
};

// The list is static, so the reference contas keeps to one row stays valid. The first two rows are
// exact ties that go to the even cent: 2,5 x 0,05 = 0,125 gives 0,12, while 2,5 x 0,07 = 0,175
// gives 0,18.
const QList<TCaso> &Casos()
{
    static const QList<TCaso> casos = {
        {"2,5 x 0,05 meio para par", cTotal, u"2,5"_s, u"0,05"_s, u"0,12"_s},
        {"2,5 x 0,07 meio para par acima", cTotal, u"2,5"_s, u"0,07"_s, u"0,18"_s},
        {"3 x 1,3333", cTotal, u"3"_s, u"1,3333"_s, u"4,00"_s},
        {"preço vazio", cTotal, u"3"_s, u""_s, u"0,00"_s},
        {"quantidade ilegível conta zero", cTotal, u"abc"_s, u"10"_s, u"0,00"_s},
        {"preço com 5 casas conta zero", cTotal, u"2"_s, u"1,23456"_s, u"0,00"_s},
        {"zeros digitados não são casas", cTotal, u"2,000000000"_s, u"1,50000"_s, u"3,00"_s},
        {"3 caixas de 12", cBase, u"3"_s, u"12"_s, u"36"_s},
        {"3 x 0,333333", cBase, u"3"_s, u"0.333333"_s, u"0.999999"_s},
        {"0,5 x 0,0000015 meio para par", cBase, u"0,5"_s, u"0.0000015"_s, u"0.000001"_s},
        {"2 sem casas", cQuantidade, u"2"_s, u"0"_s, u"aceita"_s},
        {"2,5 sem casas", cQuantidade, u"2,5"_s, u"0"_s, u"recusa"_s},
        {"2,50 com 1 casa", cQuantidade, u"2,50"_s, u"1"_s, u"aceita"_s},
        {"6 casas permitidas", cQuantidade, u"0,000001"_s, u"6"_s, u"aceita"_s},
        {"7 casas nunca", cQuantidade, u"0,0000001"_s, u"8"_s, u"recusa"_s},
        {"zero", cQuantidade, u"0"_s, u"2"_s, u"recusa"_s},
        {"vazia", cQuantidade, u""_s, u"2"_s, u"recusa"_s},
        {"negativa", cQuantidade, u"-1"_s, u"2"_s, u"recusa"_s},
        {"ilegível", cQuantidade, u"1,2,3"_s, u"2"_s, u"recusa"_s},
        {"ponto que não é milhar", cQuantidade, u"2.5"_s, u"2"_s, u"aceita"_s},
        {"mil pode ser milhar ou fração", cQuantidade, u"1.000"_s, u"2"_s, u"recusa"_s},
        {"preço vazio vale zero", cPreco, u""_s, QString(), u"aceita"_s},
        {"preço zero", cPreco, u"0"_s, QString(), u"aceita"_s},
        {"preço com 4 casas", cPreco, u"1,2345"_s, QString(), u"aceita"_s},
        {"preço com 5 casas", cPreco, u"1,23456"_s, QString(), u"recusa"_s},
        {"preço negativo", cPreco, u"-0,01"_s, QString(), u"recusa"_s},
        {"preço ilegível", cPreco, u"x"_s, QString(), u"recusa"_s},
    };
    return casos;
}

// Puts a yes or no in the table's own words, so one text comparison serves all four kinds of row.
QString Aceita(bool AValor)
{
    return AValor ? u"aceita"_s : u"recusa"_s;
}

} // namespace

class TTesteCompraPedidoItemRegras final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contas_data()
    {
        // Only the index travels through QtTest's data table, so TCaso needs no metatype
        // registration. The row's name is what a failure reports.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < Casos().size(); ++i)
            QTest::newRow(Casos().at(i).Nome) << i;
    }

    void contas()
    {
        QFETCH(int, caso);
        const TCaso &Caso = Casos().at(caso);
        QString obtido;
        // There is no default branch: a new TConta value without a case would leave obtido empty
        // and fail, as no row expects an empty text.
        switch (Caso.Conta) {
        case cTotal:
            // A text the readers cannot take counts as zero instead of stopping the sum: the price
            // 1,23456 has five decimals, so 2 times it gives 0,00. Trailing zeros are not counted,
            // so 1,50000 is still 1,5.
            obtido = TotalItemCompra(LerQuantidadeCompra(Caso.Entrada, PtBR()),
                                     LerPrecoCompra(Caso.Segunda, PtBR()))
                         .ParaTextoFormatado(CasasValorCompra, PtBR());
            break;
        case cBase:
            // The factor is invariant text with a point, unlike the typed quantity with its comma.
            // The result is not cut to cents: 3 x 0.333333 stays 0.999999.
            obtido = QuantidadeBaseCompra(LerQuantidadeCompra(Caso.Entrada, PtBR()),
                                          TNumeroDecimal::DeTextoInvariante(Caso.Segunda))
                         .ParaTextoInvariante();
            break;
        case cQuantidade:
            // Segunda is the number of decimals the presentation allows. Seven decimals are
            // refused even where it allows eight, and 2,50 passes with one because its last zero
            // does not count.
            obtido = Aceita(QuantidadeCompraValida(Caso.Entrada, Caso.Segunda.toInt(), PtBR()));
            break;
        case cPreco:
            // An empty price is accepted as zero, whereas an empty quantity is refused.
            obtido = Aceita(PrecoCompraValido(Caso.Entrada, PtBR()));
            break;
        }
        QCOMPARE(obtido, Caso.Esperado);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_compra_pedido_item_regras, TTesteCompraPedidoItemRegras)

} // namespace tst_compra_pedido_item_regras

#include "tst_compra_pedido_item_regras.moc"
