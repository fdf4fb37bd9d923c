/*
 * Calls the purchase order's rules directly, with no widget built, and compares their answers with
 * fixed tables and short sequences. Amounts go in as Brazilian text, the way the editors hold
 * them, and results come back as text, field codes or exceptions. Most tables are static lists
 * whose index is the only thing handed to QtTest; the test slot looks the row up again and builds
 * the rule's input from it. The tests share no mutable state, so they can run in any order.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "purchasing-stock/compra_pedido_regras.h"
#include "tests/support/programa_testes.h"
#include "tests/support/quantidade_base_teste.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_compra_pedido_regras {

namespace {

// One shared object, built on first use. The rules that take settings receive this one, so their
// results do not depend on the machine's locale.
const TFormatSettings &PtBR()
{
    static const TFormatSettings formato = TFormatSettings::PtBR();
    return formato;
}

// Reads a number in the Brazilian form, so the tables can write "200,00" as a person would.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoFormatado(ATexto, PtBR());
}

// The reverse of D: writes the value with a fixed number of decimals, so 5 becomes "5,00".
QString T(const TNumeroDecimal &AValor, int ACasas = 2)
{
    return AValor.ParaTextoFormatado(ACasas, PtBR());
}

// Sets the line's total directly, with no quantity or price behind it. That is enough for checks
// that start from the line totals.
TCompraPedidoItem Linha(const QString &ATotal)
{
    TCompraPedidoItem item;
    item.ValorTotal = D(ATotal);
    return item;
}

QList<TCompraPedidoItem> Linhas(const QStringList &ATotais)
{
    QList<TCompraPedidoItem> itens;
    for (const QString &total : ATotais)
        itens.append(Linha(total));
    return itens;
}

// Texto is the text expected in the list. The badge is expected to show the same text, except for
// an unknown state code, which situacao handles apart.
struct TCasoSituacao
{
    QString Situacao;
    QString Andamento;
    QString Texto;
    TTomSeloPedido Tom;
    QString Dica;
};

// A draft reads the same whatever its progress. An open order with no progress reads as awaiting
// delivery, and a finished one with an unknown progress reads as finished with no receipt.
const QList<TCasoSituacao> &CasosSituacao()
{
    // Shared by the open rows because the hint follows the state alone, not how much was received.
    static const QString dicaAberto = u"Pedido liberado ao fornecedor e imutável."_s;
    static const QList<TCasoSituacao> casos = {
        {u"R"_s, u"AGUARDANDO"_s, u"Rascunho"_s, tspAlerta, u"Ainda pode ser alterado ou excluído."_s},
        {u"R"_s, u"COMPLETO"_s, u"Rascunho"_s, tspAlerta, u"Ainda pode ser alterado ou excluído."_s},
        {u"A"_s, u"AGUARDANDO"_s, u"Aberto · aguardando entrega"_s, tspInformacao, dicaAberto},
        {u"A"_s, u"PARCIAL"_s, u"Aberto · recebido em parte"_s, tspInformacao, dicaAberto},
        {u"A"_s, u"COMPLETO"_s, u"Aberto · recebido integralmente"_s, tspInformacao, dicaAberto},
        {u"A"_s, QString(), u"Aberto · aguardando entrega"_s, tspInformacao, dicaAberto},
        {u"F"_s, u"AGUARDANDO"_s, u"Finalizado sem entrada"_s, tspInformacao, u"Pedido finalizado."_s},
        {u"F"_s, u"PARCIAL"_s, u"Finalizado com saldo"_s, tspInformacao, u"Pedido finalizado."_s},
        {u"F"_s, u"COMPLETO"_s, u"Finalizado · recebido integralmente"_s, tspInformacao,
         u"Pedido finalizado."_s},
        {u"F"_s, u"OUTRO"_s, u"Finalizado sem entrada"_s, tspInformacao, u"Pedido finalizado."_s},
        {u"E"_s, u"PARCIAL"_s, u"Estornado"_s, tspPerigo, u"Pedido estornado."_s},
        // An unknown code is listed as it came; its badge reads as reversed.
        {u"X"_s, u"AGUARDANDO"_s, u"X"_s, tspPerigo, u"Pedido estornado."_s},
    };
    return casos;
}

// One row of the checks: the editors as typed and the failures expected, in order.
struct TCasoVerificacao
{
    const char *Nome;
    QStringList Linhas; // line totals
    // Checked for its own range and decimals only. The amount that enters the total is the
    // discount value in Encargos.
    QString Percentual;
    // Filled by position: discount, freight, insurance, other expenses. Swapping two entries still
    // compiles and would move the failure to another field.
    TEncargosPedido Encargos;
    QStringList Parcelas;
    // Both order and repetition count: a field that breaks two rules is listed twice.
    QList<TCampoPedido> Falhas;
    // Last and with a default, so that only the rows without a supplier need to spell it out.
    bool TemFornecedor = true;
};

// Typed zeros rather than blanks, because a blank charge is itself a failure.
const TEncargosPedido Zerados = {u"0"_s, u"0"_s, u"0"_s, u"0"_s};

// Instalments are compared with the total after charges: 100,00 - 10,00 + 5,00 + 2,50 + 1,50 =
// 99,00, met by 50,00 + 49,00. An order with no instalments passes. A discount above the products
// leaves the sum unchecked, while a missing supplier does not; with no items the sum is held
// against zero.
const QList<TCasoVerificacao> &CasosVerificacao()
{
    // The discount has two separate rules. On products of 1,00, a discount of 1,001 has too many
    // decimals and is also too high, so it fails twice; "abc" gives no number to compare, so it
    // fails once. A discount equal to the products passes.
    static const QList<TCasoVerificacao> casos = {
        {"válido", {u"200,00"_s}, u"0"_s, Zerados, {}, {}},
        {"sem fornecedor nem itens", {}, u"0"_s, Zerados, {}, {cpFornecedor, cpItens}, false},
        {"desconto acima dos produtos deixa a soma sem conferir",
         {u"200,00"_s},
         u"0"_s,
         {u"200,01"_s, u"0"_s, u"0"_s, u"0"_s},
         {u"1,00"_s},
         {cpValorDesconto}},
        {"desconto igual aos produtos passa",
         {u"200,00"_s},
         u"0"_s,
         {u"200,00"_s, u"0"_s, u"0"_s, u"0"_s},
         {},
         {}},
        {"desconto ilegível não compara com os produtos",
         {u"200,00"_s},
         u"0"_s,
         {u"abc"_s, u"0"_s, u"0"_s, u"0"_s},
         {},
         {cpValorDesconto}},
        {"desconto com três casas e acima dos produtos falha as duas regras",
         {u"1,00"_s},
         u"0"_s,
         {u"1,001"_s, u"0"_s, u"0"_s, u"0"_s},
         {},
         {cpValorDesconto, cpValorDesconto}},
        {"desconto negativo",
         {u"200,00"_s},
         u"0"_s,
         {u"-1"_s, u"0"_s, u"0"_s, u"0"_s},
         {},
         {cpValorDesconto}},
        {"percentual acima de 100", {u"200,00"_s}, u"100,0001"_s, Zerados, {}, {cpPercentualDesconto}},
        {"percentual 100 passa", {u"200,00"_s}, u"100"_s, Zerados, {}, {}},
        {"percentual com cinco casas", {u"200,00"_s}, u"1,00001"_s, Zerados, {}, {cpPercentualDesconto}},
        {"percentual negativo", {u"200,00"_s}, u"-0,5"_s, Zerados, {}, {cpPercentualDesconto}},
        {"encargos em branco falham",
         {u"200,00"_s},
         u" "_s,
         {u""_s, u" "_s, u""_s, u""_s},
         {},
         {cpPercentualDesconto, cpValorDesconto, cpFrete, cpSeguro, cpOutrasDespesas}},
        {"frete com três casas", {u"200,00"_s}, u"0"_s, {u"0"_s, u"1,005"_s, u"0"_s, u"0"_s}, {}, {cpFrete}},
        {"seguro negativo", {u"200,00"_s}, u"0"_s, {u"0"_s, u"0"_s, u"-0,01"_s, u"0"_s}, {}, {cpSeguro}},
        {"outras ilegíveis",
         {u"200,00"_s},
         u"0"_s,
         {u"0"_s, u"0"_s, u"0"_s, u"1.000"_s},
         {},
         {cpOutrasDespesas}},
        {"soma das parcelas abaixo do total",
         {u"100,00"_s},
         u"0"_s,
         {u"0"_s, u"0,01"_s, u"0"_s, u"0"_s},
         {u"50,00"_s, u"50,00"_s},
         {cpParcelas}},
        {"parcelas somam o total com encargos",
         {u"100,00"_s},
         u"10"_s,
         {u"10,00"_s, u"5,00"_s, u"2,50"_s, u"1,50"_s},
         {u"50,00"_s, u"49,00"_s},
         {}},
        {"parcelas conferidas mesmo sem fornecedor",
         {u"100,00"_s},
         u"0"_s,
         Zerados,
         {u"99,00"_s},
         {cpFornecedor, cpParcelas},
         false},
        {"sem itens a soma confere com zero", {}, u"0"_s, Zerados, {u"1,00"_s}, {cpItens, cpParcelas}},
    };
    return casos;
}

// One row of the footer: the order shown, the rights, and the buttons shown ("+" enabled, "-" disabled).
struct TCasoBotoes
{
    const char *Nome;
    // Zero is an order not yet stored, for which no button is shown.
    qint64 Id;
    QString Situacao;
    QString Andamento;
    // Filled by position: release, finish, reverse, create. The last one governs Duplicar.
    TDireitosCicloPedido Direitos;
    // Legends in the order Mostrados writes them; empty means that no button is visible.
    QString Esperado;
    bool Visualizando = true;
};

// Used where the order's state alone should decide the buttons.
const TDireitosCicloPedido Todos = {true, true, true, true};
const TDireitosCicloPedido Nenhum = {false, false, false, false};

// A draft offers Liberar, an open order Estornar while nothing has arrived and Finalizar once
// something has; finished and reversed orders keep only Duplicar. A missing right disables the
// button but leaves it in sight, and one right never stands in for another: the right to release
// does not enable Finalizar.
const QList<TCasoBotoes> &CasosBotoes()
{
    static const QList<TCasoBotoes> casos = {
        {"rascunho", 5, u"R"_s, u"AGUARDANDO"_s, Todos, u"Liberar+ Duplicar+"_s},
        {"rascunho sem direitos", 5, u"R"_s, u"AGUARDANDO"_s, Nenhum, u"Liberar- Duplicar-"_s},
        {"aberto aguardando", 5, u"A"_s, u"AGUARDANDO"_s, Todos, u"Estornar+ Duplicar+"_s},
        {"aberto aguardando sem estornar",
         5,
         u"A"_s,
         u"AGUARDANDO"_s,
         {true, true, false, true},
         u"Estornar- Duplicar+"_s},
        {"aberto em parte", 5, u"A"_s, u"PARCIAL"_s, Todos, u"Finalizar+ Duplicar+"_s},
        {"aberto completo", 5, u"A"_s, u"COMPLETO"_s, Todos, u"Finalizar+ Duplicar+"_s},
        {"aberto sem finalizar",
         5,
         u"A"_s,
         u"COMPLETO"_s,
         {true, false, true, true},
         u"Finalizar- Duplicar+"_s},
        {"liberar não finaliza",
         5,
         u"A"_s,
         u"PARCIAL"_s,
         {true, false, false, true},
         u"Finalizar- Duplicar+"_s},
        {"finalizar não libera",
         5,
         u"R"_s,
         u"AGUARDANDO"_s,
         {false, true, true, true},
         u"Liberar- Duplicar+"_s},
        {"finalizado", 5, u"F"_s, u"PARCIAL"_s, Todos, u"Duplicar+"_s},
        {"estornado", 5, u"E"_s, u"AGUARDANDO"_s, Todos, u"Duplicar+"_s},
        {"duplicar sem criar", 5, u"E"_s, u"AGUARDANDO"_s, {true, true, true, false}, u"Duplicar-"_s},
        {"pedido novo", 0, u"R"_s, u"AGUARDANDO"_s, Todos, QString()},
        {"fora da visualização", 5, u"R"_s, u"AGUARDANDO"_s, Todos, QString(), false},
    };
    return casos;
}

// Folds the three buttons into one text, for instance "Estornar- Duplicar+". A button that is
// hidden yet enabled adds words no row expects, so that inconsistent state fails the test instead
// of passing unseen.
QString Mostrados(const TBotoesCicloPedido &ABotoes)
{
    QStringList mostrados;
    // This order fixes the order of the words in Esperado. A hidden and disabled button adds
    // nothing.
    for (const TBotaoCicloPedido &botao : {ABotoes.Acao, ABotoes.Estornar, ABotoes.Duplicar}) {
        if (botao.Visivel)
            mostrados.append(botao.Legenda + (botao.Habilitado ? u"+"_s : u"-"_s));
        else if (botao.Habilitado)
            mostrados.append(botao.Legenda + u" escondido e habilitado"_s);
    }
    return mostrados.join(u' ');
}

QDateTime Utc(const QString &ATexto)
{
    QDateTime instante = QDateTime::fromString(ATexto, Qt::ISODate);
    // Changes the zone and keeps the clock reading, so a text without the "Z" would also end as
    // that same hour in UTC.
    instante.setTimeZone(QTimeZone::utc());
    return instante;
}

} // namespace

// QtTest pairs a slot with the one of the same name ending in _data and runs it once for each row.
// Renaming only one of the two breaks the pair.
class TTesteCompraPedidoRegras final : public QObject
{
    Q_OBJECT

private slots:
    void situacao_data()
    {
        QTest::addColumn<int>("caso");
        // The rows have no name of their own, so the state and progress label them in a failure
        // report.
        for (int i = 0; i < CasosSituacao().size(); ++i)
            QTest::addRow("%s %s", qPrintable(CasosSituacao().at(i).Situacao),
                          qPrintable(CasosSituacao().at(i).Andamento))
                << i;
    }

    void situacao()
    {
        QFETCH(int, caso);
        const TCasoSituacao &linha = CasosSituacao().at(caso);
        QCOMPARE(TextoSituacaoPedido(linha.Situacao, linha.Andamento), linha.Texto);
        const TSeloPedido selo = SeloPedido(linha.Situacao, linha.Andamento);
        // The one place where list and badge part: for the unknown code "X" the list shows the
        // code itself and the badge shows "Estornado".
        QCOMPARE(selo.Texto, linha.Situacao == u"X"_s ? u"Estornado"_s : linha.Texto);
        QCOMPARE(selo.Tom, linha.Tom);
        QCOMPARE(selo.Dica, linha.Dica);
    }

    // The editor typed last drives the other on every refresh, so a percentage stays a percentage while the
    // lines change and a value stays a value.
    void descontoAcompanhaOUltimoDigitado()
    {
        TDescontoPedido editores{u"0"_s, u"0,00"_s};
        // Only the percentage is changed, as if just typed; the value still holds the old "0,00"
        // until the next call recalculates it.
        editores.Percentual = u"10"_s;
        // "P" makes the percentage the source: 10% of 200,00 writes 20,00 in the value and leaves
        // the typed "10" without added decimals.
        editores = SincronizarDescontoPedido(editores, u"P"_s, D(u"200,00"_s), PtBR());
        QCOMPARE(editores.Valor, u"20,00"_s);
        QCOMPARE(editores.Percentual, u"10"_s);

        // The products grew and nothing was typed: the same 10% now gives 30,00.
        editores = SincronizarDescontoPedido(editores, u"P"_s, D(u"300,00"_s), PtBR());
        QCOMPARE(editores.Valor, u"30,00"_s);
        QCOMPARE(editores.Percentual, u"10"_s);

        // Typing a value turns the direction round. With "V", 15,00 over 300,00 writes the
        // percentage with four decimals, 5,0000.
        editores.Valor = u"15,00"_s;
        editores = SincronizarDescontoPedido(editores, u"V"_s, D(u"300,00"_s), PtBR());
        QCOMPARE(editores.Percentual, u"5,0000"_s);

        // The value holds still this time and the percentage moves: 15,00 over 400,00 is 3,7500.
        editores = SincronizarDescontoPedido(editores, u"V"_s, D(u"400,00"_s), PtBR());
        QCOMPARE(editores.Valor, u"15,00"_s);
        QCOMPARE(editores.Percentual, u"3,7500"_s);
    }

    void descontoSemProdutos()
    {
        // With products at zero there is nothing to divide by: the percentage becomes a plain "0",
        // replacing the old 12,5, and the typed value is kept.
        const TDescontoPedido editores =
            SincronizarDescontoPedido({u"12,5"_s, u"15,00"_s}, u"V"_s, TNumeroDecimal(), PtBR());
        QCOMPARE(editores.Percentual, u"0"_s);
        QCOMPARE(editores.Valor, u"15,00"_s);
    }

    // What is typed stays as typed; the other editor shows nothing rather than the value of an earlier text
    // ("1.5" on the way to "1.500").
    void descontoIlegivelApagaOOutro_data()
    {
        // "P" or "V" tells which editor was typed last. The other column holds what an earlier
        // refresh left there and must disappear.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("valor");
        QTest::addRow("percentual com letras") << u"P"_s << u"1x"_s << u"7,00"_s;
        QTest::addRow("percentual com cinco casas") << u"P"_s << u"1,00001"_s << u"7,00"_s;
        QTest::addRow("percentual em grupo de milhar") << u"P"_s << u"1.000"_s << u"7,00"_s;
        QTest::addRow("valor com três casas") << u"V"_s << u"3,5000"_s << u"7,001"_s;
        QTest::addRow("valor em branco") << u"V"_s << u"3,5000"_s << u"  "_s;
        // 0,7500 is what a value of 1,50 gives on products of 200,00, so it is the leftover of a
        // shorter text. "1.500" may be a thousands group or a fraction, so it counts as
        // unreadable.
        QTest::addRow("valor em grupo de milhar") << u"V"_s << u"0,7500"_s << u"1.500"_s;
    }

    void descontoIlegivelApagaOOutro()
    {
        QFETCH(QString, forma);
        QFETCH(QString, percentual);
        QFETCH(QString, valor);
        const TDescontoPedido editores =
            SincronizarDescontoPedido({percentual, valor}, forma, D(u"200,00"_s), PtBR());
        // The typed text must come back exactly, spaces included, so the cursor's editor is not
        // rewritten. A null QString compares equal to an empty one.
        QCOMPARE(editores.Percentual, forma == u"P"_s ? percentual : QString());
        QCOMPARE(editores.Valor, forma == u"P"_s ? QString() : valor);
    }

    void total_data()
    {
        QTest::addColumn<QString>("produtos");
        QTest::addColumn<QStringList>("encargos");
        QTest::addColumn<QString>("total");
        // The discount is subtracted and the other three are added: 200,00 - 20 + 10,5 + 2 + 0,25
        // = 192,75.
        QTest::addRow("todos os encargos")
            << u"200,00"_s << QStringList{u"20"_s, u"10,5"_s, u"2"_s, u"0,25"_s} << u"192.75"_s;
        // The total can be worked out while someone is still typing: each unreadable or blank
        // charge counts as zero, leaving 100. VerificarPedido is the one that refuses such texts.
        QTest::addRow("ilegíveis contam zero")
            << u"100,00"_s << QStringList{u"x"_s, u""_s, u"1.000"_s, u"-"_s} << u"100"_s;
        // Outer spaces are ignored and nothing is rounded to cents: 100,00 - 0,005 + 1,0049 =
        // 100,9999.
        QTest::addRow("casas além das do dinheiro sem arredondar")
            << u"100,00"_s << QStringList{u"0,005"_s, u" 1,0049 "_s, u"0"_s, u"0"_s} << u"100.9999"_s;
        // The total is not held at zero; an excessive discount is reported by VerificarPedido
        // instead.
        QTest::addRow("desconto maior dá total negativo")
            << u"10,00"_s << QStringList{u"15"_s, u"0"_s, u"0"_s, u"0"_s} << u"-5"_s;
    }

    void total()
    {
        QFETCH(QString, produtos);
        QFETCH(QStringList, encargos);
        QFETCH(QString, total);
        // Each row must carry four texts, in the order discount, freight, insurance, other
        // expenses; at() does not accept a missing one.
        const TEncargosPedido editores{encargos.at(0), encargos.at(1), encargos.at(2), encargos.at(3)};
        QCOMPARE(CalcularTotalPedido(D(produtos), editores, PtBR()).ParaTextoInvariante(), total);
    }

    void parcelasGeradas_data()
    {
        QTest::addColumn<QString>("prazos");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("esperadas"); // due date, value
        // The last instalment takes what the division leaves over: 100,00 - 2 x 33,33 = 33,34. The
        // sum therefore equals the total, as VerificarPedido requires.
        QTest::addRow("30/60/90") << u"30/60/90"_s << u"100,00"_s
                                  << QStringList{u"2026-03-31 33,33"_s, u"2026-04-30 33,33"_s,
                                                 u"2026-05-30 33,34"_s};
        QTest::addRow("zero vence no dia") << u"0"_s << u"100,00"_s << QStringList{u"2026-03-01 100,00"_s};
        // Slash, space, semicolon and comma all separate terms. With four instalments of 100,01
        // the odd cent again falls on the last, 25,01.
        QTest::addRow("separadores misturados") << u"30 60;90,120"_s << u"100,01"_s
                                                << QStringList{u"2026-03-31 25,00"_s, u"2026-04-30 25,00"_s,
                                                               u"2026-05-30 25,00"_s, u"2026-06-29 25,01"_s};
        // Terms are not sorted, so the sequence follows the typing and a later number may fall due
        // earlier.
        QTest::addRow("prazos fora de ordem ficam na ordem digitada")
            << u"60/0"_s << u"10,00"_s << QStringList{u"2026-04-30 5,00"_s, u"2026-03-01 5,00"_s};
    }

    void parcelasGeradas()
    {
        QFETCH(QString, prazos);
        QFETCH(QString, total);
        QFETCH(QStringList, esperadas);
        // The terms count calendar days from this date: 30 days after 2026-03-01 is 2026-03-31,
        // and 0 is the day itself.
        const QList<TCompraPedidoParcela> parcelas = GerarParcelasPedido(prazos, D(total), QDate(2026, 3, 1));
        QStringList obtidas;
        for (qsizetype i = 0; i < parcelas.size(); ++i) {
            // Numbering starts at 1, while the list index starts at 0.
            QCOMPARE(parcelas.at(i).Sequencia, i + 1);
            obtidas.append(parcelas.at(i).VencimentoPrevisto.toString(Qt::ISODate) + u' ' +
                           T(parcelas.at(i).ValorPrevisto));
        }
        QCOMPARE(obtidas, esperadas);
    }

    void parcelasRecusadas_data()
    {
        QTest::addColumn<QString>("prazos");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("mensagem");
        // Separators alone leave no term, so this is treated like an empty text.
        QTest::addRow("sem prazos") << u" / "_s << u"100,00"_s
                                    << u"Informe os prazos em dias, como 30/60/90."_s;
        // Both inputs are wrong here; the message shows that the terms are checked before the
        // total.
        QTest::addRow("sem prazos vem antes do total")
            << QString() << u"0"_s << u"Informe os prazos em dias, como 30/60/90."_s;
        QTest::addRow("total zero") << u"30"_s << u"0"_s << u"Informe os itens antes de gerar as parcelas."_s;
        QTest::addRow("total negativo")
            << u"30"_s << u"-5,00"_s << u"Informe os itens antes de gerar as parcelas."_s;
        // The message quotes only the term at fault, not the whole text.
        QTest::addRow("prazo com letra")
            << u"30/x"_s << u"100,00"_s << u"O prazo \"x\" não é um número de dias válido."_s;
        QTest::addRow("prazo negativo")
            << u"30/-5"_s << u"100,00"_s << u"O prazo \"-5\" não é um número de dias válido."_s;
        QTest::addRow("prazo decimal")
            << u"30.5"_s << u"100,00"_s << u"O prazo \"30.5\" não é um número de dias válido."_s;
        // Two instalments need at least 0,02; splitting 0,01 would leave one of them at zero.
        QTest::addRow("parcela de zero")
            << u"30/60"_s << u"0,01"_s
            << u"O total não dá 2 parcelas de pelo menos 0,01. Informe menos prazos."_s;
    }

    void parcelasRecusadas()
    {
        QFETCH(QString, prazos);
        QFETCH(QString, total);
        QFETCH(QString, mensagem);
        try {
            // The returned list is dropped on purpose: the call has to throw. If it returns, the
            // next line fails the row.
            GerarParcelasPedido(prazos, D(total), QDate(2026, 3, 1));
            QFAIL("the terms were accepted");
        } catch (const EInvalidOperation &erro) {
            QCOMPARE(erro.Message(), mensagem);
        }
    }

    void verificacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosVerificacao().size(); ++i)
            QTest::addRow("%s", CasosVerificacao().at(i).Nome) << i;
    }

    void verificacao()
    {
        QFETCH(int, caso);
        const TCasoVerificacao &linha = CasosVerificacao().at(caso);
        TDadosVerificacaoPedido dados;
        dados.TemFornecedor = linha.TemFornecedor;
        dados.Itens = Linhas(linha.Linhas);
        dados.PercentualDesconto = linha.Percentual;
        dados.Encargos = linha.Encargos;
        // The rows state only values, so the instalments here share one date and the sequence 0.
        for (const QString &valor : linha.Parcelas)
            dados.Parcelas.append({0, QDate(2026, 3, 1), D(valor)});
        QList<TCampoPedido> campos;
        // Only the fields are gathered; the wording is checked in mensagensDaVerificacao.
        for (const TFalhaPedido &falha : VerificarPedido(dados, PtBR()))
            campos.append(falha.Campo);
        QCOMPARE(campos, linha.Falhas);
    }

    // The messages in the order the page marks them.
    void mensagensDaVerificacao()
    {
        // Supplier and items are left as the type creates them, which must yield the first two
        // messages. With no products, even a discount of 1 is above their value.
        TDadosVerificacaoPedido dados;
        dados.PercentualDesconto = u"101"_s;
        // One charge for each kind of fault: discount above the products, negative freight,
        // unreadable insurance, and other expenses with three decimals.
        dados.Encargos = {u"1"_s, u"-1"_s, u"x"_s, u"0,001"_s};
        const QStringList esperadas = {
            u"Selecione o fornecedor do pedido."_s,
            u"Informe ao menos um item no pedido."_s,
            u"Informe um percentual entre 0 e 100, com até 4 casas decimais."_s,
            u"O desconto não pode superar o valor dos produtos."_s,
            u"Informe um frete válido e não negativo, com até 2 casas decimais."_s,
            u"Informe um seguro válido e não negativo, com até 2 casas decimais."_s,
            u"Informe outras despesas válidas e não negativas, com até 2 casas decimais."_s,
        };
        QStringList mensagens;
        for (const TFalhaPedido &falha : VerificarPedido(dados, PtBR()))
            mensagens.append(falha.Mensagem);
        QCOMPARE(mensagens, esperadas);

        // One cent short: the instalment is 99,99 against a total of 100,00, and the sum must be
        // the only failure.
        dados = {true, Linhas({u"100,00"_s}), u"0"_s, Zerados, {{1, QDate(2026, 3, 1), D(u"99,99"_s)}}};
        QCOMPARE(VerificarPedido(dados, PtBR()),
                 (QList<TFalhaPedido>{
                     {cpParcelas, u"A soma das parcelas previstas deve ser igual ao total do pedido."_s}}));
        // The discount brings the total down to 99,99, so the same instalment now matches. The
        // percentage still says "0", which shows that the value alone enters the total.
        dados.Encargos.ValorDesconto = u"0,01"_s;
        QVERIFY(VerificarPedido(dados, PtBR()).isEmpty());
    }

    void botoes_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosBotoes().size(); ++i)
            QTest::addRow("%s", CasosBotoes().at(i).Nome) << i;
    }

    void botoes()
    {
        QFETCH(int, caso);
        const TCasoBotoes &linha = CasosBotoes().at(caso);
        const TBotoesCicloPedido botoes =
            BotoesCicloPedido(linha.Id, linha.Situacao, linha.Andamento, linha.Visualizando, linha.Direitos);
        QCOMPARE(Mostrados(botoes), linha.Esperado);
    }

    // A button without its right says why instead of what it does.
    void dicasDosBotoes()
    {
        // Id 1 and viewing set to true matter here, since a new order or one being edited shows no
        // buttons.
        const TBotoesCicloPedido rascunho = BotoesCicloPedido(1, u"R"_s, u"AGUARDANDO"_s, true, Todos);
        QCOMPARE(rascunho.Acao.Dica, u"Libera o pedido ao fornecedor. Depois disso ele não muda mais."_s);
        const TBotoesCicloPedido aberto = BotoesCicloPedido(1, u"A"_s, u"PARCIAL"_s, true, Todos);
        QCOMPARE(aberto.Acao.Dica, u"Encerra o pedido."_s);
        // Same order as the one before, without rights: the hint must change while state and
        // progress stay equal.
        const TBotoesCicloPedido semDireitos = BotoesCicloPedido(1, u"A"_s, u"PARCIAL"_s, true, Nenhum);
        QCOMPARE(semDireitos.Acao.Dica, u"Você não tem permissão para finalizar pedidos de compra."_s);
        QCOMPARE(semDireitos.Duplicar.Dica, u"Você não tem permissão para criar pedidos de compra."_s);
        // Needs an open order with nothing received, the state in which Estornar is the button
        // offered.
        QCOMPARE(BotoesCicloPedido(1, u"A"_s, u"AGUARDANDO"_s, true, Nenhum).Estornar.Dica,
                 u"Você não tem permissão para estornar pedidos de compra."_s);
        // Acao is one button with two roles, so its refusal names releasing for a draft and
        // finishing for an open order.
        QCOMPARE(BotoesCicloPedido(1, u"R"_s, u"AGUARDANDO"_s, true, Nenhum).Acao.Dica,
                 u"Você não tem permissão para liberar pedidos de compra."_s);
    }

    void finalizacao()
    {
        // With nothing received, finishing is refused; BotoesCicloPedido offers reversal in that
        // state. A partial receipt asks for a reason, a complete one only for confirmation.
        QCOMPARE(FinalizacaoPedido(u"AGUARDANDO"_s), fpRecusada);
        QCOMPARE(FinalizacaoPedido(u"PARCIAL"_s), fpComMotivo);
        QCOMPARE(FinalizacaoPedido(u"COMPLETO"_s), fpConfirmacao);
        // A progress the page does not know still finishes only with a reason, never silently.
        QCOMPARE(FinalizacaoPedido(u"OUTRO"_s), fpComMotivo);
    }

    void motivo_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("enviado"); // empty: refused
        QTest::addRow("aparado") << u"  faltou caixa \t"_s << u"faltou caixa"_s;
        QTest::addRow("em branco") << u"   "_s << QString();
        // Line breaks and tabs count as blank too, so a reason made only of them is refused.
        QTest::addRow("quebras de linha") << u"\r\n\t"_s << QString();
        QTest::addRow("vazio") << QString() << QString();
    }

    void motivo()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, enviado);
        // The rule throws whichever message its caller passes, so each row runs once with the
        // finishing text and once with the reversal text.
        for (const QString &mensagem : {CMensagemMotivoFinalizacao, CMensagemMotivoEstorno}) {
            try {
                QCOMPARE(ExigirMotivo(digitado, mensagem), enviado);
                // Reached only when nothing was thrown. In a refused row an empty result would
                // equal the empty expectation above, and this line is what makes that fail.
                QVERIFY(!enviado.isEmpty());
            } catch (const EInvalidOperation &erro) {
                // A throw is right only for the rows that expect a refusal; a valid reason that
                // throws fails here.
                QVERIFY(enviado.isEmpty());
                QCOMPARE(erro.Message(), mensagem);
            }
        }
    }

    void auditoria()
    {
        TCompraPedido pedido;
        // An order that was never stored gives one explanatory line instead of an empty history.
        QCOMPARE(LinhasAuditoriaPedido(pedido, QTimeZone::utc()),
                 QStringList{u"O histórico será registrado depois que o rascunho for salvo."_s});

        pedido.Id = 9;
        pedido.CriadoEmUtc = Utc(u"2026-03-01T12:05:00Z"_s);
        // The name is trimmed before it is printed, and it takes precedence over the user's id
        // given below.
        pedido.NomeUsuarioCriacao = u"  Ana  "_s;
        pedido.IdUsuarioCriacao = 3;
        pedido.AlteradoEmUtc = Utc(u"2026-03-02T08:00:00Z"_s);
        // A reason of blanks only leaves no line, and neither do the release, finish and reversal
        // times, still unset. The last change is printed without a user.
        pedido.MotivoFinalizacao = u"   "_s;
        QCOMPARE(LinhasAuditoriaPedido(pedido, QTimeZone::utc()),
                 (QStringList{u"Criado em 01/03/2026 12:05 por Ana."_s,
                              u"Última alteração em 02/03/2026 08:00."_s}));

        pedido.LiberadoEmUtc = Utc(u"2026-03-03T09:30:00Z"_s);
        pedido.IdUsuarioLiberacao = 7;
        // A blank name falls back to the id, giving "Usuário #7". Finishing and reversal below
        // have neither name nor id, so they read as an unidentified user.
        pedido.NomeUsuarioLiberacao = u" "_s;
        pedido.FinalizadoEmUtc = Utc(u"2026-03-04T10:00:00Z"_s);
        pedido.MotivoFinalizacao = u"Fornecedor sem estoque"_s;
        pedido.EstornadoEmUtc = Utc(u"2026-03-05T23:59:00Z"_s);
        pedido.MotivoEstorno = u"Duplicado"_s;
        // The stored UTC times are shown in the zone passed in, here a fixed offset of three hours
        // behind: 12:05 becomes 09:05 and 23:59 becomes 20:59. Each reason comes right after its
        // own event.
        QCOMPARE(
            LinhasAuditoriaPedido(pedido, QTimeZone(-3 * 3600)),
            (QStringList{u"Criado em 01/03/2026 09:05 por Ana."_s, u"Última alteração em 02/03/2026 05:00."_s,
                         u"Liberado em 03/03/2026 06:30 por Usuário #7."_s,
                         u"Finalizado em 04/03/2026 07:00 por usuário não identificado."_s,
                         u"Motivo da finalização: Fornecedor sem estoque"_s,
                         u"Estornado em 05/03/2026 20:59 por usuário não identificado."_s,
                         u"Motivo do estorno: Duplicado"_s}));
    }

    // What a line received reads as a base quantity in its presentation does on every screen: whole
    // presentations and the base units left, never a rounded fraction.
    // What an order line received reads in "Recebido" as every screen shows a base quantity in a
    // presentation.
    void recebidoNaApresentacao_data() { LinhasQuantidadeBaseExibida(); }

    void recebidoNaApresentacao()
    {
        QFETCH(int, caso);
        const TCasoQuantidadeBaseExibida c = CasosQuantidadeBaseExibida().at(caso);
        TCompraPedidoItem item;
        item.QuantidadeBaseRecebida = TNumeroDecimal::DeTextoInvariante(c.Base);
        // The shared rows supply the base quantity and base unit only; the factor 12 and the unit
        // "CX" are fixed here, so Esperado() has to be written for boxes of 12.
        item.FatorConversao = TNumeroDecimal::DeInteiro(12);
        item.SiglaUnidadeMedida = u"CX"_s;
        item.SiglaUnidadeBase = c.SiglaBase;
        QCOMPARE(TextoRecebidoPedido(item), c.Esperado());
    }

    void recebido_data()
    {
        QTest::addColumn<QString>("recebida");
        QTest::addColumn<QString>("fator");
        QTest::addColumn<QString>("siglaBase");
        QTest::addColumn<QString>("esperado");
        QTest::addRow("caixas exatas") << u"24"_s << u"12"_s << u"UN"_s << u"2 CX"_s;
        // 30 is split as 2 x 12 + 6. A part that is zero is left out, as the rows before and after
        // show with 24 and 1.
        QTest::addRow("caixas e unidades") << u"30"_s << u"12"_s << u"UN"_s << u"2 CX e 6 UN"_s;
        QTest::addRow("só unidades") << u"1"_s << u"12"_s << u"UN"_s << u"1 UN"_s;
        // Without a base unit code the text falls back to the words "unidade-base".
        QTest::addRow("sem a unidade-base, pelo nome")
            << u"1"_s << u"3"_s << QString() << u"1 unidade-base"_s;
        // A zero factor cannot be divided by, so the quantity stays in the base unit, decimals
        // included.
        QTest::addRow("fator zero mostra a base") << u"7.5"_s << u"0"_s << u"UN"_s << u"7,5 UN"_s;
    }

    void recebido()
    {
        QFETCH(QString, recebida);
        QFETCH(QString, fator);
        QFETCH(QString, siglaBase);
        QFETCH(QString, esperado);
        TCompraPedidoItem item;
        item.QuantidadeBaseRecebida = TNumeroDecimal::DeTextoInvariante(recebida);
        item.FatorConversao = TNumeroDecimal::DeTextoInvariante(fator);
        item.SiglaUnidadeMedida = u"CX"_s;
        item.SiglaUnidadeBase = siglaBase;
        // TextoRecebidoPedido takes no settings, so its separator is the one in FormatSettings().
        // The expected comma is swapped for it, which keeps "7,5 UN" valid on a machine that uses
        // a point.
        QCOMPARE(TextoRecebidoPedido(item), esperado.replace(u',', FormatSettings().DecimalSeparator));
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_compra_pedido_regras, TTesteCompraPedidoRegras)

} // namespace tst_compra_pedido_regras

#include "tst_compra_pedido_regras.moc"
