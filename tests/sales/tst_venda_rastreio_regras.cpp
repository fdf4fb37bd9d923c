/*
 * Checks the rules of lot and serial number tracing with plain values and no window: how a reading
 * changes the quantities, how a quantity's text is judged, what is said about the sum, when
 * confirming is refused and what goes into the result. In the table tests a _data slot lists case
 * structs, and the slot of the same name builds the line with ItemLote or ItemSerie, calls the
 * rule and compares the outcome. LerLote and LerSerie change the grid or list they are given, so
 * the readings of a case build on one another.
 */
#include "framework/base/formato_regional.h"
#include "sales/venda_rastreio_regras.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_venda_rastreio_regras {

namespace {

// Handed to LerSerie as the day to judge by, so no clock has to be replaced here. The lots'
// validity dates are counted from it as well.
const QDate Hoje(2026, 12, 14);

// Decimals are written here with the comma; the dialog writes and reads them with the user's separator.
QString L(const QString &ATexto)
{
    return NumerosLocais(ATexto);
}

// Keeps the order and the number of entries, so a quantity stays on its lot's row.
QStringList L(const QStringList &ATextos)
{
    QStringList textos;
    for (const QString &texto : ATextos)
        textos.append(L(texto));
    return textos;
}

// Fixtures are read in the Brazilian format whatever the user's separator, so "2,5" is two and a
// half on any machine. It must not be given text that has already passed through L.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoFormatado(ATexto, TFormatSettings::PtBR());
}

TVendaLoteDisponivel Disponivel(qint64 AId, const QString &ACodigo, const QString &ASaldo)
{
    TVendaLoteDisponivel lote;
    lote.IdProdutoLote = AId;
    lote.Codigo = ACodigo;
    // The id doubles as a number of months: A, id 1, is valid until 14/01/2027 and B, id 2, until
    // 14/02/2027, so the lots stand in order of expiry.
    lote.ValidoAte = Hoje.addMonths(AId);
    lote.SaldoBase = D(ASaldo);
    return lote;
}

// The default "S" is the origin the suggested lots of ItemLote get; "I" is passed for a lot the
// user typed.
TVendaLoteSaida Saida(qint64 AId, const QString &ACodigo, const QString &AQuantidade,
                      const QString &AOrigem = u"S"_s)
{
    TVendaLoteSaida lote;
    lote.Lote.Id = AId;
    lote.Lote.Codigo = ACodigo;
    lote.Lote.QuantidadeBase = D(AQuantidade);
    lote.OrigemIdentificacao = AOrigem;
    return lote;
}

// Lets a row of a table choose a whole line by one word. In the first two A's balance is below the
// quantity and B's covers it alone, so a reading of A leaves something lacking and a reading of B
// does not.
enum TFixture
{
    fAeB,         // 10 units; A balance 6, B balance 10; suggestion A 6 + B 4
    fACurto,      // 5 units; A balance 3, B balance 10; suggestion A 3 + B 2
    fSemSugestao, // 10 units; A balance 6; no suggestion
    fSemLotes     // 10 units; nothing available, nothing suggested
};

TVendaRastreabilidadeItem ItemLote(TFixture AFixture)
{
    TVendaRastreabilidadeItem item;
    item.Sequencia = 3;
    item.DescricaoProduto = u"Vacina"_s;
    item.ControlaLote = true;
    // Set before the switch, so a fixture with another quantity has to overwrite it, as fACurto
    // does with 5.
    item.QuantidadeBase = D(u"10"_s);
    switch (AFixture) {
    case fAeB:
        item.LotesDisponiveis = {Disponivel(1, u"A"_s, u"6"_s), Disponivel(2, u"B"_s, u"10"_s)};
        item.LotesSugeridos = {Saida(1, u"A"_s, u"6"_s), Saida(2, u"B"_s, u"4"_s)};
        break;
    case fACurto:
        item.QuantidadeBase = D(u"5"_s);
        item.LotesDisponiveis = {Disponivel(1, u"A"_s, u"3"_s), Disponivel(2, u"B"_s, u"10"_s)};
        item.LotesSugeridos = {Saida(1, u"A"_s, u"3"_s), Saida(2, u"B"_s, u"2"_s)};
        break;
    case fSemSugestao:
        item.LotesDisponiveis = {Disponivel(1, u"A"_s, u"6"_s)};
        break;
    // Nothing to fill: the lists of a new item are empty.
    case fSemLotes:
        break;
    }
    return item;
}

// The grid as it stands before the user touches it: one text per available lot, in the order of
// LotesDisponiveis, and Informado false. fAeB gives 6 and 4; a lot without a suggestion gets an
// empty text.
TGradeLotesRastreio Sugestao(const TVendaRastreabilidadeItem &AItem)
{
    return {QuantidadesDosLotes(AItem, AItem.LotesSugeridos), false};
}

TVendaSerieDisponivel Serie(qint64 AId, const QString &ANumero, const QString &ALote, const QDate &AValidade)
{
    TVendaSerieDisponivel serie;
    serie.IdProdutoNumeroSerie = AId;
    serie.Numero = ANumero;
    // Ten times the serial number's id, 30 for S3, so a result that copied the wrong one of the
    // two ids would show.
    serie.IdProdutoLote = AId * 10;
    serie.CodigoLote = ALote;
    serie.LoteValidoAte = AValidade;
    return serie;
}

// 2 units traced by serial number and lot: S1 of a lot expiring today, S2 of one that expired yesterday, S3
// and S4 of lots without a validity date.
TVendaRastreabilidadeItem ItemSerie()
{
    TVendaRastreabilidadeItem item;
    item.Sequencia = 4;
    item.ControlaLote = true;
    item.ControlaNumeroSerie = true;
    item.QuantidadeBase = D(u"2"_s);
    item.SeriesDisponiveis = {Serie(1, u"S1"_s, u"L1"_s, Hoje), Serie(2, u"S2"_s, u"L2"_s, Hoje.addDays(-1)),
                              Serie(3, u"S3"_s, u"L3"_s, QDate()), Serie(4, u"S4"_s, u"L4"_s, QDate())};
    return item;
}

// The switch has no default, so a compiler can warn about an outcome added to the enum and not
// handled here. Until then it comes out as an empty text.
QString Desfecho(TDesfechoLeitura ADesfecho)
{
    switch (ADesfecho) {
    case TDesfechoLeitura::dlNada:
        return u"nada"_s;
    case TDesfechoLeitura::dlRecusada:
        return u"recusada"_s;
    case TDesfechoLeitura::dlLida:
        return u"lida"_s;
    }
    return {};
}

// Packs a reading into one text that a table row can hold. A lot read on row 0 with a warning
// gives "lida 0: " and the warning; a negative row is left out, as for a refused lot or a serial
// number.
QString Resultado(TDesfechoLeitura ADesfecho, int ALinha, const QString &AAviso)
{
    QString texto = Desfecho(ADesfecho);
    if (ALinha >= 0)
        texto += u' ' + QString::number(ALinha);
    if (!AAviso.isEmpty())
        texto += u": "_s + AAviso;
    return texto;
}

struct TCasoLeituraLote
{
    const char *Nome;
    TFixture Fixture;
    QStringList Inicial; // empty: the suggestion; else the user's quantities
    QStringList Leituras;
    QStringList Resultados; // one per reading
    QString Grade;          // the quantities after the readings, joined by "|"
    // The expected flag after the readings. It is false in the rows where a suggestion is left as
    // it was.
    bool Informado = true;
};

struct TCasoQuantidade
{
    const char *Nome;
    QString Texto;
    // Written in the shortest form, as TextoQuantidadeRastreio gives it: 2,5 for a text of
    // 2,50000000.
    QString Valor; // "inválida", or the value read
};

struct TCasoConferencia
{
    const char *Nome;
    TFixture Fixture;
    QStringList Grade; // empty: the suggestion
    QString Origem;
    QString Soma;
    QString Situacao;
    // Follows Situacao: 13 in the rows where the quantities check, 15 in the others.
    int Paleta;
    // True in the rows with the user's own quantities, which can go back to the suggestion, and
    // false where the grid still is the suggestion, even an empty one.
    bool UsarSugestao;
};

struct TCasoSerie
{
    const char *Nome;
    QStringList Leituras;
    QStringList Resultados;
    // In reading order and spelt as the item holds them, so "s1" would never appear here.
    QString Lidas; // numbers read, joined by "|"
};

struct TCasoConfirmacao
{
    const char *Nome;
    TFixture Fixture;  // lot lines
    QStringList Grade; // empty: the suggestion
    int SeriesLidas;   // -1: a lot line; else a serial line with this many read
    QString Mensagem;
    // Compared only when a refusal is expected; in a row without a message its value has no
    // effect.
    bool NaGrade;
};

const QString LotesJaSomam =
    u"Os lotes já somam a quantidade do item. Para trocar, apague a quantidade de um lote na grade."_s;
const QString NaoSomam = u"Os lotes deste local, dentro da validade, não somam a quantidade do item."_s;
const QString Informado = u"Informado por você. Para voltar ao que o sistema sugeriu, use a sugestão."_s;

} // namespace

} // namespace tst_venda_rastreio_regras

// Needed by QFETCH for the case structs, and valid only at global scope, so the namespace is
// closed around them.
Q_DECLARE_METATYPE(tst_venda_rastreio_regras::TCasoLeituraLote)
Q_DECLARE_METATYPE(tst_venda_rastreio_regras::TCasoQuantidade)
Q_DECLARE_METATYPE(tst_venda_rastreio_regras::TCasoConferencia)
Q_DECLARE_METATYPE(tst_venda_rastreio_regras::TCasoSerie)
Q_DECLARE_METATYPE(tst_venda_rastreio_regras::TCasoConfirmacao)

namespace tst_venda_rastreio_regras {

// The slots ending in _data supply the rows of their namesakes; the others run as tests. The
// objects are built anew in each test, so the order of the tests does not matter.
class TstVendaRastreioRegras final : public QObject
{
    Q_OBJECT

private slots:
    void LeituraLote_data()
    {
        QTest::addColumn<TCasoLeituraLote>("caso");
        // A reading gives a lot the smaller of its balance and what is lacking. B on an untouched
        // suggestion clears 6|4 first and takes 10. On fACurto, A has 3 for 5 units and takes 3;
        // read again it has no balance left, which is a warning and not a refusal. With 4 typed in
        // A, B takes the lacking 6, because the user's quantities are kept and only a suggestion
        // is cleared.
        const QList<TCasoLeituraLote> casos = {
            {"B primeiro esvazia a sugestão e A já não cabe",
             fAeB,
             {},
             {u"B"_s, u"A"_s},
             {u"lida 1"_s, u"lida 0: "_s + LotesJaSomam},
             u"|10"_s},
            {"A duas vezes com saldo 3 para 5",
             fACurto,
             {},
             {u"A"_s, u"a"_s},
             {u"lida 0"_s, u"lida 0: Todo o saldo do lote a já está saindo."_s},
             u"3|"_s},
            {"código em minúsculas acha o lote", fAeB, {}, {u" b "_s}, {u"lida 1"_s}, u"|10"_s},
            {"a leitura completa o que falta", fAeB, {u"4"_s, u""_s}, {u"B"_s}, {u"lida 1"_s}, u"4|6"_s},
            {"lote desconhecido não toca a sugestão",
             fAeB,
             {},
             {u"Z9"_s},
             {u"recusada: O lote Z9 não pode sair deste local: ele não está aqui, venceu ou não tem saldo."_s},
             u"6|4"_s,
             false},
            {"texto em branco não faz nada", fAeB, {}, {u"  "_s}, {u"nada"_s}, u"6|4"_s, false},
            {"quantidade de sete casas recusa a leitura",
             fAeB,
             {u"0,0000001"_s, u""_s},
             {u"B"_s},
             {u"recusada: Corrija a quantidade inválida na grade antes de ler."_s},
             u"0,0000001|"_s},
        };
        for (const TCasoLeituraLote &caso : casos)
            QTest::addRow("%s", caso.Nome) << caso;
    }

    void LeituraLote()
    {
        QFETCH(TCasoLeituraLote, caso);
        const TVendaRastreabilidadeItem item = ItemLote(caso.Fixture);
        // The grid is not const: LerLote writes into it, and the next reading of the case starts
        // from what the last one left.
        TGradeLotesRastreio grade =
            caso.Inicial.isEmpty() ? Sugestao(item) : TGradeLotesRastreio{L(caso.Inicial), true};
        QStringList resultados;
        for (const QString &leitura : caso.Leituras) {
            const TLeituraLote lido = LerLote(item, grade, leitura);
            resultados.append(Resultado(lido.Desfecho, lido.Linha, lido.Aviso));
        }
        QCOMPARE(resultados, L(caso.Resultados));
        // Checked after the last reading, so a refused or blank reading is also shown to leave the
        // quantities alone.
        QCOMPARE(grade.Quantidades.join(u'|'), L(caso.Grade));
        QCOMPARE(grade.Informado, caso.Informado);
    }

    void QuantidadeDaGrade_data()
    {
        QTest::addColumn<TCasoQuantidade>("caso");
        // Six decimals are the limit, counted without trailing zeros: 0,0000001 needs seven and is
        // invalid, while 2,50000000 needs one. Blank is a valid zero, so an empty row does not
        // spoil the sum, but a negative number or a word does.
        const QList<TCasoQuantidade> casos = {
            {"em branco vale zero", u"  "_s, u"0"_s},
            {"decimal com vírgula", u"1,5"_s, u"1,5"_s},
            {"seis casas", u"0,000001"_s, u"0,000001"_s},
            {"sete casas não vão no envio", u"0,0000001"_s, u"inválida"_s},
            {"zeros finais não contam", u"2,50000000"_s, u"2,5"_s},
            {"negativa", u"-1"_s, u"inválida"_s},
            {"texto", u"dez"_s, u"inválida"_s},
        };
        for (const TCasoQuantidade &caso : casos)
            QTest::addRow("%s", caso.Nome) << caso;
    }

    void QuantidadeDaGrade()
    {
        QFETCH(TCasoQuantidade, caso);
        const std::optional<TNumeroDecimal> valor = LerQuantidadeLote(L(caso.Texto));
        QCOMPARE(valor ? TextoQuantidadeRastreio(*valor) : u"inválida"_s, L(caso.Valor));
        // One invalid row makes the whole sum invalid.
        const std::optional<TNumeroDecimal> soma = SomarQuantidadesLotes({u"3"_s, L(caso.Texto)});
        // The 3 is taken off again so that the same expected value serves both checks: 1,5 gives a
        // sum of 4,5, and 4,5 - 3 is 1,5.
        QCOMPARE(soma ? TextoQuantidadeRastreio(*soma - D(u"3"_s)) : u"inválida"_s, L(caso.Valor));
    }

    void Conferencia_data()
    {
        QTest::addColumn<TCasoConferencia>("caso");
        // The sum and the balances are judged apart: 7 + 3 makes 10, yet the line does not check
        // because A has only 6. With an invalid quantity no sum can be shown, so the message takes
        // its place. The two rows without a suggestion both give 0 of 10 and differ in the origin
        // text, which tells lots that are too few from no lots at all.
        const QList<TCasoConferencia> casos = {
            {"sugestão intocada",
             fAeB,
             {},
             u"Sugestão do sistema: sai primeiro o lote que vence antes. Leia ou mude um lote para escolher "
             u"outro."_s,
             u"Saem 10 de 10"_s,
             u"Quantidades conferem"_s,
             13,
             false},
            {"do usuário e conferindo",
             fAeB,
             {u"6"_s, u"4"_s},
             Informado,
             u"Saem 10 de 10"_s,
             u"Quantidades conferem"_s,
             13,
             true},
            {"acima do saldo do lote",
             fAeB,
             {u"7"_s, u"3"_s},
             Informado,
             u"Saem 10 de 10"_s,
             u"Confira as quantidades"_s,
             15,
             true},
            {"soma curta",
             fAeB,
             {u"2,5"_s, u""_s},
             Informado,
             u"Saem 2,5 de 10"_s,
             u"Confira as quantidades"_s,
             15,
             true},
            {"quantidade de sete casas",
             fAeB,
             {u"0,0000001"_s, u"10"_s},
             Informado,
             u"Há uma quantidade inválida na grade."_s,
             u"Confira as quantidades"_s,
             15,
             true},
            {"sem sugestão com lotes",
             fSemSugestao,
             {},
             NaoSomam,
             u"Saem 0 de 10"_s,
             u"Confira as quantidades"_s,
             15,
             false},
            {"sem sugestão nem lotes",
             fSemLotes,
             {},
             u"Nenhum lote deste local está dentro da validade e com saldo."_s,
             u"Saem 0 de 10"_s,
             u"Confira as quantidades"_s,
             15,
             false},
        };
        for (const TCasoConferencia &caso : casos)
            QTest::addRow("%s", caso.Nome) << caso;
    }

    void Conferencia()
    {
        QFETCH(TCasoConferencia, caso);
        const TVendaRastreabilidadeItem item = ItemLote(caso.Fixture);
        const TGradeLotesRastreio grade =
            caso.Grade.isEmpty() ? Sugestao(item) : TGradeLotesRastreio{L(caso.Grade), true};
        const TConferenciaLotes conferencia = ConferirLotes(item, grade);
        QCOMPARE(conferencia.Origem, caso.Origem);
        // The one text here that can carry a decimal, as in "Saem 2,5 de 10", so it alone is
        // converted.
        QCOMPARE(conferencia.Soma, L(caso.Soma));
        QCOMPARE(conferencia.Situacao, caso.Situacao);
        QCOMPARE(conferencia.PaletaSituacao, caso.Paleta);
        QCOMPARE(conferencia.UsarSugestao, caso.UsarSugestao);
    }

    void LeituraSerie_data()
    {
        QTest::addColumn<TCasoSerie>("caso");
        // A lot is good through its last day, so S1 is taken and S2, one day past, is not. S4
        // would be accepted on its own and is refused because S3 and S1 already make the 2 units.
        // A repeated number is found whatever its case, and the message quotes it as typed, s1.
        const QList<TCasoSerie> casos = {
            {"lote que vence hoje sai", {u"S1"_s}, {u"lida"_s}, u"S1"_s},
            {"lote vencido ontem",
             {u"S2"_s},
             {u"recusada: A série S2 é do lote L2, que venceu em 13/12/2026."_s},
             {}},
            {"série desconhecida", {u"X9"_s}, {u"recusada: A série X9 não está neste local."_s}, {}},
            {"série repetida em minúsculas",
             {u"S1"_s, u"s1"_s},
             {u"lida"_s, u"recusada: A série s1 já foi lida."_s},
             u"S1"_s},
            {"além da quantidade",
             {u"S3"_s, u"S1"_s, u"S4"_s},
             {u"lida"_s, u"lida"_s, u"recusada: Todas as séries deste item já foram lidas."_s},
             u"S3|S1"_s},
            {"texto em branco", {u" "_s}, {u"nada"_s}, {}},
        };
        for (const TCasoSerie &caso : casos)
            QTest::addRow("%s", caso.Nome) << caso;
    }

    void LeituraSerie()
    {
        QFETCH(TCasoSerie, caso);
        const TVendaRastreabilidadeItem item = ItemSerie();
        QList<TVendaSerieDisponivel> lidas;
        QStringList resultados;
        for (const QString &leitura : caso.Leituras) {
            // An accepted number is added to lidas and a refused one is not, so the list also
            // decides what the next reading may still do: repeats and the limit of units are
            // judged against it.
            const TLeituraSerie lido = LerSerie(item, lidas, leitura, Hoje);
            resultados.append(Resultado(lido.Desfecho, -1, lido.Aviso));
        }
        QCOMPARE(resultados, caso.Resultados);
        QStringList numeros;
        for (const TVendaSerieDisponivel &serie : lidas)
            numeros.append(serie.Numero);
        QCOMPARE(numeros.join(u'|'), caso.Lidas);
    }

    void Confirmacao_data()
    {
        QTest::addColumn<TCasoConfirmacao>("caso");
        // The refusal says whether the grid is the place to correct it. A missing suggestion gives
        // false, since the user typed nothing there; the three refusals of typed quantities give
        // true. Quantities are judged one by one before the sum: 7 from A is refused for the
        // balance of 6 although 7 + 3 is 10, while 6 + 3,5 passes the balances and fails as 9,5.
        // The serial number rows name fAeB only to fill the field.
        const QList<TCasoConfirmacao> casos = {
            {"sugestão intocada confirma", fAeB, {}, -1, {}, false},
            {"sem sugestão não confirma", fSemSugestao, {}, -1, NaoSomam, false},
            {"do usuário conferindo", fAeB, {u"6"_s, u"4"_s}, -1, {}, true},
            {"quantidade de sete casas",
             fAeB,
             {u"0,0000001"_s, u"10"_s},
             -1,
             u"Há uma quantidade inválida na grade de lotes."_s,
             true},
            {"acima do saldo",
             fAeB,
             {u"7"_s, u"3"_s},
             -1,
             u"O lote A tem 6 de saldo, e não dá para tirar 7 dele."_s,
             true},
            {"soma diferente", fAeB, {u"6"_s, u"3,5"_s}, -1, u"Os lotes somam 9,5, e o item tem 10."_s, true},
            {"séries faltando",
             fAeB,
             {},
             1,
             u"Leia uma série por unidade: são 2 unidade(s) e 1 série(s) lida(s)."_s,
             false},
            {"séries completas", fAeB, {}, 2, {}, false},
        };
        for (const TCasoConfirmacao &caso : casos)
            QTest::addRow("%s", caso.Nome) << caso;
    }

    void Confirmacao()
    {
        QFETCH(TCasoConfirmacao, caso);
        // A negative SeriesLidas chooses a lot line; zero or more chooses the serial number line
        // and ignores Fixture.
        const TVendaRastreabilidadeItem item = caso.SeriesLidas < 0 ? ItemLote(caso.Fixture) : ItemSerie();
        const TGradeLotesRastreio grade =
            caso.Grade.isEmpty() ? Sugestao(item) : TGradeLotesRastreio{L(caso.Grade), true};
        // The -1 that marks a lot line is raised to 0, so the rule never gets a negative count.
        // Only the number read is passed, not the serial numbers themselves.
        const TRecusaConfirmacao recusa = RecusaConfirmacaoRastreio(item, grade, qMax(caso.SeriesLidas, 0));
        QCOMPARE(recusa.Mensagem, L(caso.Mensagem));
        if (!recusa.Mensagem.isEmpty())
            QCOMPARE(recusa.NaGrade, caso.NaGrade);
    }

    // An untouched suggestion gives no lots (the server applies its own); the user's rows give one lot per
    // non-zero quantity, in grid order, marked as typed.
    void LotesDoResultado()
    {
        const TVendaRastreabilidadeItem item = ItemLote(fAeB);
        QVERIFY(LotesDaGrade(item, Sugestao(item)).isEmpty());

        // Quantities are matched to lots by position: the 0 belongs to A and gives no entry, the
        // 10 belongs to B, so the only lot has id 2.
        const QList<TVendaLoteSaida> lotes = LotesDaGrade(item, {{u"0"_s, u"10"_s}, true});
        QCOMPARE(lotes.size(), 1);
        QCOMPARE(lotes.at(0).Lote.Id, 2);
        QCOMPARE(lotes.at(0).Lote.Codigo, u"B"_s);
        QCOMPARE(TextoQuantidadeRastreio(lotes.at(0).Lote.QuantidadeBase), u"10"_s);
        QCOMPARE(lotes.at(0).OrigemIdentificacao, u"I"_s);

        // Back in the grid, the last entry of a lot wins.
        QCOMPARE(QuantidadesDosLotes(item, {Saida(2, u"B"_s, u"1"_s), Saida(2, u"B"_s, u"2,5"_s)}),
                 QStringList({u""_s, L(u"2,5"_s)}));
    }

    // The finishing dialog's judgement and summary of a line.
    void SaidaEResumo()
    {
        const TVendaRastreabilidadeItem lotes = ItemLote(fAeB);
        TVendaSaidaItem saida;
        QVERIFY(ControlaSomenteLote(lotes));
        // An empty result on a lot line means that the suggestion stands, so it is complete and
        // the summary lists the suggested lots.
        QVERIFY(SaidaCompleta(lotes, saida));
        QCOMPARE(ResumoSaida(lotes, saida), u"Sugestão: A (6), B (4)"_s);
        // One lot of the user's replaces the whole suggestion in the summary: A is no longer
        // named.
        saida.Lotes = {Saida(2, u"B"_s, u"10"_s, u"I"_s)};
        QCOMPARE(ResumoSaida(lotes, saida), u"Informado: B (10)"_s);

        const TVendaRastreabilidadeItem semLotes = ItemLote(fSemLotes);
        // The same empty result is incomplete here, as there is no suggestion for it to stand for.
        QVERIFY(!SaidaCompleta(semLotes, {}));
        QCOMPARE(ResumoSaida(semLotes, {}), u"Falta lote com saldo"_s);

        const TVendaRastreabilidadeItem series = ItemSerie();
        // ItemSerie controls lots as well, so this tells lines by lot alone from those where
        // serial numbers have to be read.
        QVERIFY(!ControlaSomenteLote(series));
        TVendaSaidaItem lidas;
        // SeriesSaida turns the item's serial numbers into those of the result. One for 2 units is
        // not enough.
        lidas.Series = SeriesSaida({series.SeriesDisponiveis.at(0)});
        QVERIFY(!SaidaCompleta(series, lidas));
        QCOMPARE(ResumoSaida(series, lidas), u"1 de 2 série(s) lida(s)"_s);
        // Positions 0 and 2 are S1 and S3, so the second entry must carry S3's lot, 3 * 10 = 30.
        lidas.Series = SeriesSaida({series.SeriesDisponiveis.at(0), series.SeriesDisponiveis.at(2)});
        QVERIFY(SaidaCompleta(series, lidas));
        QCOMPARE(lidas.Series.at(1).IdLote, 30);
        QCOMPARE(lidas.Series.at(1).CodigoLote, u"L3"_s);
        // A number no longer available is dropped when the dialog opens again.
        lidas.Series.append(TVendaSerieSaida{99, u"S99"_s, 0, {}});
        // Id 99 is not among the item's serial numbers, so of the three entries S1 and S3 come
        // back.
        QCOMPARE(SeriesDaSaida(series, lidas).size(), 2);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_venda_rastreio_regras, TstVendaRastreioRegras)

} // namespace tst_venda_rastreio_regras

#include "tst_venda_rastreio_regras.moc"
