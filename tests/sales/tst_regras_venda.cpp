/*
 * Checks the arithmetic of the sale rules (discounts, totals, repricing, limits, base quantities,
 * display) from tables of cases. A row's pt-BR texts are parsed by D, run through the rule that
 * Calcular picks and printed back by T, so a case stands or falls on one text. Whole documents are
 * built line by line with Linha and checked for subtotal, discount and need of authorisation; a
 * last test reprices a list with and without a price for every line. The data slots pass just a
 * row's index, so a data slot and its test must read the same table.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "sales/regras_venda.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_regras_venda {

namespace {

// Built on first use and shared by D and T, so that inputs and expected texts use the same
// separators. The case tables call D while they are being built, which a function-local static
// allows whatever the initialisation order.
const TFormatSettings &PtBR()
{
    static const TFormatSettings formato = TFormatSettings::PtBR();
    return formato;
}

TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoFormatado(ATexto, PtBR());
}

// ACasas is the precision a case is judged at: Calcular asks for 4 for prices and percentages, 2
// for money and 6 for base quantities.
QString T(const TNumeroDecimal &AValor, int ACasas)
{
    return AValor.ParaTextoFormatado(ACasas, PtBR());
}

QString Sim(bool AValor)
{
    return AValor ? u"sim"_s : u"não"_s;
}

// Decides how Calcular reads Entradas by position. A new value needs its own case there, or its
// rows yield the empty text at the end of Calcular and fail.
enum TConta
{
    cDescontoDigitado,    // table, discount %, quantity → sold price | total
    cPrecoDigitado,       // table, sold price → discount %
    cTotal,               // sold price, quantity → total (Bonificacao: a bonus line)
    cPercentualCabecalho, // subtotal, percentage → discount value
    cValorCabecalho,      // subtotal, value → percentage
    cReprecificar,   // old table, old sold, quantity, new table, new limit → table | sold | total | limit
    cLimite,         // table, sold, limit → the editor refuses | the release asks for authorisation
    cQuantidadeBase, // quantity, factor → base quantity
    cExibicao        // value, minimum decimals → the text shown
};

struct TCasoConta
{
    const char *Nome;
    TConta Conta;
    // Calcular indexes these without checking the size, so a row must hold as many texts as its
    // TConta reads: five for cReprecificar, two for cTotal.
    QStringList Entradas; // pt-BR text
    QString Esperado;     // the results as shown, joined by " | "
    bool Bonificacao = false;
};

// Exact halves go to the even digit: 10% of 123,45 is 12,345 and gives 12,34, while 10% of 123,55
// is 12,355 and gives 12,36. In the same way 2,5 x 0,333333 = 0,8333325 gives 0,833332 at six
// decimals. Repricing keeps the old percentage: 45 on 50 is 10% off, so a table of 60 gives 54,
// and two units 108,00.
const QList<TCasoConta> &CasosConta()
{
    static const QList<TCasoConta> casos = {
        {"desconto 15 sobre 10 com 3", cDescontoDigitado, {u"10"_s, u"15"_s, u"3"_s}, u"8,5000 | 25,50"_s},
        {"desconto acima de 100 dá preço negativo",
         cDescontoDigitado,
         {u"10"_s, u"150"_s, u"1"_s},
         u"-5,0000 | -5,00"_s},
        {"desconto arredonda a 4 casas, meio ao par",
         cDescontoDigitado,
         {u"1"_s, u"0,025"_s, u"1"_s},
         u"0,9998 | 1,00"_s},
        {"preço 2,9999 sobre 3", cPrecoDigitado, {u"3"_s, u"2,9999"_s}, u"0,0033"_s},
        {"preço acima da tabela mostra zero", cPrecoDigitado, {u"10"_s, u"12"_s}, u"0,0000"_s},
        {"preço igual à tabela", cPrecoDigitado, {u"10"_s, u"10"_s}, u"0,0000"_s},
        {"tabela zero", cPrecoDigitado, {u"0"_s, u"-1"_s}, u"0,0000"_s},
        {"total 0,1250 meio ao par de baixo", cTotal, {u"0,1250"_s, u"1"_s}, u"0,12"_s},
        {"total 0,1350 meio ao par de cima", cTotal, {u"0,1350"_s, u"1"_s}, u"0,14"_s},
        {"bonificação não soma", cTotal, {u"9,99"_s, u"4"_s}, u"0,00"_s, true},
        {"percentual 10 de 123,45", cPercentualCabecalho, {u"123,45"_s, u"10"_s}, u"12,34"_s},
        {"percentual 10 de 123,55", cPercentualCabecalho, {u"123,55"_s, u"10"_s}, u"12,36"_s},
        {"valor 10 de 30", cValorCabecalho, {u"30"_s, u"10"_s}, u"33,3333"_s},
        {"valor sobre subtotal zero", cValorCabecalho, {u"0"_s, u"10"_s}, u"0,0000"_s},
        {"3 por 2 levado a 6",
         cReprecificar,
         {u"3"_s, u"2"_s, u"1"_s, u"6"_s, u"5"_s},
         u"6,0000 | 4,0000 | 4,00 | 5,0000"_s},
        {"50 por 45 levado a 60 com 2",
         cReprecificar,
         {u"50"_s, u"45"_s, u"2"_s, u"60"_s, u"12"_s},
         u"60,0000 | 54,0000 | 108,00 | 12,0000"_s},
        {"acima da tabela guarda o percentual negativo",
         cReprecificar,
         {u"50"_s, u"55"_s, u"1"_s, u"60"_s, u"0"_s},
         u"60,0000 | 66,0000 | 66,00 | 0,0000"_s},
        {"tabela antiga zero vai ao preço novo",
         cReprecificar,
         {u"0"_s, u"7"_s, u"2"_s, u"8"_s, u"1"_s},
         u"8,0000 | 8,0000 | 16,00 | 1,0000"_s},
        {"bonificação só leva preço e limite",
         cReprecificar,
         {u"3"_s, u"3"_s, u"2"_s, u"6"_s, u"5"_s},
         u"6,0000 | 3,0000 | 0,00 | 5,0000"_s,
         true},
        {"2,9999 sobre 3 no limite 0,0033", cLimite, {u"3"_s, u"2,9999"_s, u"0,0033"_s}, u"não | sim"_s},
        {"desconto 15 no limite 15", cLimite, {u"10"_s, u"8,5"_s, u"15"_s}, u"não | não"_s},
        {"desconto 15 no limite 14,9999", cLimite, {u"10"_s, u"8,5"_s, u"14,9999"_s}, u"sim | sim"_s},
        {"limite zero não deixa desconto", cLimite, {u"10"_s, u"9,9999"_s, u"0"_s}, u"sim | sim"_s},
        {"acima da tabela nunca passa", cLimite, {u"10"_s, u"11"_s, u"0"_s}, u"não | não"_s},
        {"bonificação nunca pede autorização", cLimite, {u"10"_s, u"0"_s, u"0"_s}, u"sim | não"_s, true},
        {"2,5 vezes 0,333333", cQuantidadeBase, {u"2,5"_s, u"0,333333"_s}, u"0,833332"_s},
        {"5 caixas de 12", cQuantidadeBase, {u"5"_s, u"12"_s}, u"60,000000"_s},
        {"0,083333 numa célula sem casas", cExibicao, {u"0,083333"_s, u"0"_s}, u"0,083333"_s},
        {"12,5 de unidade sem casas", cExibicao, {u"12,5"_s, u"0"_s}, u"12,5"_s},
    };
    return casos;
}

QString Calcular(const TCasoConta &ACaso)
{
    QList<TNumeroDecimal> e;
    for (const QString &texto : ACaso.Entradas)
        e.append(D(texto));
    switch (ACaso.Conta) {
    case cDescontoDigitado: {
        // The total is taken from the price the first rule returns, not from the typed discount:
        // 10 less 15% is 8,5, and 3 x 8,5 = 25,50.
        const TNumeroDecimal vendido = PrecoVendidoPeloDesconto(e[0], e[1]);
        return T(vendido, 4) + u" | "_s + T(TotalLinhaVenda(vendido, e[2], ACaso.Bonificacao), 2);
    }
    case cPrecoDigitado:
        return T(DescontoPeloPrecoVendido(e[0], e[1]), 4);
    case cTotal:
        return T(TotalLinhaVenda(e[0], e[1], ACaso.Bonificacao), 2);
    case cPercentualCabecalho:
        return T(ValorDescontoPeloPercentual(e[0], e[1]), 2);
    case cValorCabecalho:
        return T(PercentualDescontoPeloValor(e[0], e[1]), 4);
    case cReprecificar: {
        TValoresLinhaVenda linha;
        linha.Bonificacao = ACaso.Bonificacao;
        linha.PrecoTabela = e[0];
        linha.PrecoVendido = e[1];
        linha.QuantidadeApresentacao = e[2];
        linha.TotalItem = TotalLinhaVenda(e[1], e[2], ACaso.Bonificacao);
        // 99 is the new limit of no row, so the fourth result shows whether the limit came from
        // the new price or was left over from the old line.
        linha.DescontoMaximo = D(u"99"_s);
        const TValoresLinhaVenda nova = ReprecificarLinha(linha, {e[3], e[4]});
        // Quantity is not among the results a row lists, so a change to it is turned into a text
        // that no row expects.
        if (nova.QuantidadeApresentacao != linha.QuantidadeApresentacao)
            return u"a quantidade mudou"_s;
        return T(nova.PrecoTabela, 4) + u" | "_s + T(nova.PrecoVendido, 4) + u" | "_s + T(nova.TotalItem, 2) +
               u" | "_s + T(nova.DescontoMaximo, 4);
    }
    case cLimite: {
        // The editor compares the discount it shows (a bonus line is the editor's to skip); the release, the
        // stored prices.
        const bool editorRecusa = DescontoPassaDoLimite(DescontoPeloPrecoVendido(e[0], e[1]), e[2]);
        TValoresLinhaVenda linha;
        linha.Bonificacao = ACaso.Bonificacao;
        linha.PrecoTabela = e[0];
        linha.PrecoVendido = e[1];
        linha.QuantidadeApresentacao = D(u"1"_s);
        linha.DescontoMaximo = e[2];
        // The two answers may differ. 2,9999 on 3 is 0,00333...% off: shown as 0,0033 it does not
        // exceed a limit of 0,0033, but the exact prices do, hence "não | sim". A bonus line sold
        // at 0 gives "sim | não", since the release exempts it.
        return Sim(editorRecusa) + u" | "_s + Sim(LinhaPassaDoLimiteExato(linha));
    }
    case cQuantidadeBase:
        return T(QuantidadeBaseLinhaVenda(e[0], e[1]), 6);
    case cExibicao:
        // The second entry is a count of decimals, so it is read from the text as an int and not
        // from e[1]. It is a minimum and not a cut: 12,5 with 0 still shows 12,5.
        return TextoExibicao(e[0], ACaso.Entradas.at(1).toInt(), PtBR());
    }
    return QString();
}

// A line of a document: product, quantity, table price, sold price, bonus.
TValoresLinhaVenda Linha(const QString &AProduto, const QString &AQuantidade, const QString &ATabela,
                         const QString &AVendido, bool ABonificacao = false)
{
    TValoresLinhaVenda linha;
    linha.DescricaoProduto = AProduto;
    // The presentation is part of the name given to a line without a price, as in "Açúcar (UN)"; a
    // test that needs another one overwrites it.
    linha.DescricaoApresentacao = u"UN"_s;
    linha.Bonificacao = ABonificacao;
    linha.QuantidadeApresentacao = D(AQuantidade);
    linha.PrecoTabela = D(ATabela);
    linha.PrecoVendido = D(AVendido);
    linha.TotalItem = TotalLinhaVenda(linha.PrecoVendido, linha.QuantidadeApresentacao, ABonificacao);
    // Low enough that an ordinary discount asks for authorisation, yet reachable exactly: 0,99 off
    // 30000 is 0,0033%, which equals the limit and passes.
    linha.DescontoMaximo = D(u"0,0033"_s);
    return linha;
}

struct TCasoDocumento
{
    const char *Nome;
    QList<TValoresLinhaVenda> Linhas;
    QString Subtotal;
    QString DescontoDasLinhas;
    bool PedeAutorizacao;
};

// In the mixed document the subtotal is 3 x 8,5 + 0 + 2 x 12 = 49,50, while the discount is 3 x
// 1,5 = 4,50: neither the bonus nor the price above the table changes it. In the rounding case
// each total of 0,995 goes up to 1,00 and each discount of 0,005 down to 0,00, the even
// neighbours.
const QList<TCasoDocumento> &CasosDocumento()
{
    static const QList<TCasoDocumento> casos = {
        {"sem linhas", {}, u"0,00"_s, u"0,00"_s, false},
        {"desconto, bonificação e preço acima da tabela",
         {Linha(u"A"_s, u"3"_s, u"10"_s, u"8,5"_s), Linha(u"B"_s, u"1"_s, u"10"_s, u"0"_s, true),
          Linha(u"C"_s, u"2"_s, u"10"_s, u"12"_s)},
         u"49,50"_s,
         u"4,50"_s,
         true},
        // Each line's discount is rounded before the sum: two halves of a cent round to nothing.
        {"cada linha arredonda antes da soma",
         {Linha(u"A"_s, u"1"_s, u"1"_s, u"0,995"_s), Linha(u"B"_s, u"1"_s, u"1"_s, u"0,995"_s)},
         u"2,00"_s,
         u"0,00"_s,
         true},
        {"só bonificação não pede autorização",
         {Linha(u"B"_s, u"1"_s, u"10"_s, u"0"_s, true)},
         u"0,00"_s,
         u"0,00"_s,
         false},
        {"desconto dentro do limite",
         {Linha(u"A"_s, u"1"_s, u"30000"_s, u"29999,01"_s)},
         u"29999,01"_s,
         u"0,99"_s,
         false},
    };
    return casos;
}

} // namespace

class TTesteRegrasVenda final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before contas. The column name must match the one QFETCH asks for there.
    void contas_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosConta().size(); ++i)
            QTest::newRow(CasosConta().at(i).Nome) << i;
    }

    void contas()
    {
        QFETCH(int, caso);
        QCOMPARE(Calcular(CasosConta().at(caso)), CasosConta().at(caso).Esperado);
    }

    void documento_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosDocumento().size(); ++i)
            QTest::newRow(CasosDocumento().at(i).Nome) << i;
    }

    void documento()
    {
        QFETCH(int, caso);
        const TCasoDocumento &linha = CasosDocumento().at(caso);
        QCOMPARE(T(SubtotalLinhasVenda(linha.Linhas), 2), linha.Subtotal);
        QCOMPARE(T(DescontoDasLinhas(linha.Linhas), 2), linha.DescontoDasLinhas);
        QCOMPARE(AlgumaLinhaPassaDoLimiteExato(linha.Linhas), linha.PedeAutorizacao);
    }

    // One line without a price in the new table keeps every line as it was and names each line that stops
    // the change, in the lines' order.
    void reprecificacaoTudoOuNada()
    {
        TValoresLinhaVenda caixa = Linha(u"Café"_s, u"2"_s, u"50"_s, u"45"_s);
        caixa.DescricaoApresentacao = u"CX"_s;
        // Prices are matched to these lines by position, so the order here fixes both the prices
        // passed below and the order of the names in ItensSemPreco.
        const QList<TValoresLinhaVenda> linhas = {Linha(u"Açúcar"_s, u"1"_s, u"3"_s, u"2"_s), caixa,
                                                  Linha(u"Sal"_s, u"1"_s, u"4"_s, u"4"_s)};
        const TPrecoApresentacaoVenda seis{D(u"6"_s), D(u"5"_s)};
        const TPrecoApresentacaoVenda sessenta{D(u"60"_s), D(u"12"_s)};

        const TResultadoReprecificacao falha =
            ReprecificarLinhas(linhas, {std::nullopt, sessenta, std::nullopt});
        QVERIFY(!falha.Sucesso());
        // No partial result comes back: the box had a price, yet it is not returned repriced
        // either.
        QVERIFY(falha.Linhas.isEmpty());
        // The names are joined by CRLF, with none after the last one.
        QCOMPARE(falha.ItensSemPreco, u"  - Açúcar (UN)\r\n  - Sal (UN)"_s);

        const TResultadoReprecificacao certo = ReprecificarLinhas(linhas, {seis, sessenta, seis});
        QVERIFY(certo.Sucesso());
        QCOMPARE(certo.ItensSemPreco, QString());
        QCOMPARE(certo.Linhas.size(), 3);
        QCOMPARE(certo.Linhas.at(0).DescricaoProduto, u"Açúcar"_s);
        QCOMPARE(T(certo.Linhas.at(0).PrecoVendido, 4), u"4,0000"_s);
        QCOMPARE(T(certo.Linhas.at(1).TotalItem, 2), u"108,00"_s);
        // Salt was sold at its table price, so without a discount to keep it goes to the whole new
        // price of 6.
        QCOMPARE(T(certo.Linhas.at(2).PrecoVendido, 4), u"6,0000"_s);
        // 4,00 + 108,00 + 6,00.
        QCOMPARE(T(SubtotalLinhasVenda(certo.Linhas), 2), u"118,00"_s);

        // A list of another length than the lines is a caller's error and raises, unlike a missing
        // price (nullopt), which is reported in the result.
        QVERIFY_THROWS_EXCEPTION(EArgumentException, ReprecificarLinhas(linhas, {seis, sessenta}));
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_regras_venda, TTesteRegrasVenda)

} // namespace tst_regras_venda

#include "tst_regras_venda.moc"
