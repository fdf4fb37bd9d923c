// The goods receipt's count run through the dialog seam with keys, as the entry page runs it, in pt-BR. The
// counting dialog: blind and not blind, the confirmation's refusals as one table, the traced lines' states,
// the copy of the invoice's quantities (never cut to the presentation's decimals), 2,5 boxes of 12 detailed
// in lots that must add up to 30, and what the count hands back. The lots and serials dialog: its refusals
// and what it reads as one table, the counted quantity in base units, Cancelar.
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/quantidade_base_teste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace tst_compra_entrada_conferencia {

namespace {

using TC = TfrmCompraConferencia;

// Reads the invariant form, with a dot for decimals ("9.5"), whatever the regional settings are.
// Text typed into the dialogs is the other kind: it follows pt-BR and takes a comma ("9,5").
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// Partial dates in invariant form: "2028", "2027-05" or "2028-01-15". The fixtures also pass ""
// for a lot without that date, so the parser has to accept empty text as no date.
TRastreabilidadeDataParcial Data(const char *ATexto)
{
    TRastreabilidadeDataParcial data;
    // qFatal ends the whole run, so a mistyped fixture date cannot slip through as an empty one
    // and make a later comparison misleading.
    if (!TRastreabilidadeDataParcial::TentarDeTextoInvariante(QString::fromLatin1(ATexto), data))
        qFatal("data inválida na fixture");
    return data;
}

// Builds an entry line that controls stock and has no tracing. Callers switch on lot, expiry or
// serial control afterwards and add the lots or serials themselves.
TCompraEntradaItem Item(int ASequencia, const char *ACodigo, const char *ADescricao,
                        const char *AApresentacao, const char *ASigla, const char *AFator,
                        const char *AEsperado)
{
    TCompraEntradaItem item;
    // The 100 added keeps Id apart from Sequencia and IdProduto, which are equal here. A count
    // that came back identified by Id would show as 101 instead of 1 in Resumo.
    item.Id = 100 + ASequencia;
    item.Sequencia = ASequencia;
    item.IdLocalEstoque = 3;
    item.DescricaoLocalEstoque = u"Depósito central"_s;
    item.IdProduto = ASequencia;
    item.CodigoInterno = QString::fromLatin1(ACodigo);
    // Descriptions carry accents, so they are read as UTF-8. The code and the unit symbol go
    // through fromLatin1 and must stay plain ASCII in the fixtures.
    item.DescricaoProduto = QString::fromUtf8(ADescricao);
    item.DescricaoApresentacao = QString::fromUtf8(AApresentacao);
    item.SiglaUnidadeMedida = QString::fromLatin1(ASigla);
    item.ControlaEstoque = true;
    item.FatorConversao = D(AFator);
    item.QuantidadeApresentacao = D(AEsperado);
    // The base quantity is derived from the two values set just above, so those come first: 3
    // boxes with a factor of 12 give 36 base units.
    item.QuantidadeBase = QuantidadeBase(item.QuantidadeApresentacao, item.FatorConversao, sqbComSinal);
    return item;
}

// AQuantidade is in base units, not in the line's presentation: lot L1 of the 3 boxes holds 36,
// not 3.
TRastreabilidadeLote Lote(const char *ACodigo, const char *AFabricacao, const char *AValidade,
                          const char *AQuantidade)
{
    TRastreabilidadeLote lote;
    lote.Codigo = QString::fromLatin1(ACodigo);
    lote.FabricadoEm = Data(AFabricacao);
    lote.ValidoAte = Data(AValidade);
    lote.QuantidadeBase = D(AQuantidade);
    return lote;
}

// Three lines: 9,5 packets of rice (a presentation without decimals, as the invoice said), 3 boxes of 12
// vaccines by lot with expiry (arrived as lot L1 of 36), and 2 motors by serial number (S1, S2).
QList<TCompraEntradaItem> Itens()
{
    // The tests address these lines by grid row, so their order is fixed: rows 0, 1 and 2 are
    // sequences 1, 2 and 3. The list is built anew on each call, which lets a test alter its own
    // copy.
    TCompraEntradaItem arroz = Item(1, "SKU-1", "Arroz agulhinha", "Pacote", "PCT", "1", "9.5");
    arroz.Observacao = u"frágil"_s;
    TCompraEntradaItem vacina = Item(2, "SKU-2", "Vacina tríplice", "Caixa", "CX", "12", "3");
    // Only the id of the stock location changes; the description stays the one Item sets. The grid
    // therefore shows the same location on all three rows, while Resumo tells them apart as local
    // 3 and local 4.
    vacina.IdLocalEstoque = 4;
    vacina.Rastreabilidade.ControlaLote = true;
    vacina.Rastreabilidade.ControlaValidade = true;
    vacina.Lotes = {Lote("L1", "", "2027-05", "36")};
    // The empty code and the trailing space are deliberate inputs: the grid row is expected to
    // read just "Motor", without the two spaces that part code from description on the other rows.
    TCompraEntradaItem motor = Item(3, "", "Motor ", "Unidade", "UN", "1", "2");
    motor.Rastreabilidade.ControlaNumeroSerie = true;
    // Filled by position: the serial number is the second value and the lot code the fourth, empty
    // here because the motors have no lots. Reordering the struct's fields would silently change
    // these fixtures.
    motor.Series = {{0, u"S1"_s, 0, QString()}, {0, u"S2"_s, 0, QString()}};
    return {arroz, vacina, motor};
}

// What the count hands back, one line each.
QStringList Resumo(const QList<TCompraEntradaItemConferencia> &AContagem)
{
    // Values are written in invariant form, so the expected texts use a dot and ISO-like dates: "2
    // | 3 | local 4 |  | lote L1  2027-05 36".
    QStringList linhas;
    for (const TCompraEntradaItemConferencia &linha : AContagem) {
        // These four parts are present on each line, even when the note is empty. ResumoLotes
        // counts on that to cut them off.
        QStringList partes{QString::number(linha.Sequencia),
                           linha.QuantidadeApresentacao.ParaTextoInvariante(),
                           u"local "_s + QString::number(linha.IdLocalEstoque), linha.Observacao};
        // A missing date leaves nothing between its spaces, so the double space in "lote L1
        // 2027-05 36" means no manufacturing date.
        for (const TRastreabilidadeLote &lote : linha.Lotes)
            partes.append(u"lote "_s + lote.Codigo + u' ' + lote.FabricadoEm.ParaTextoInvariante() + u' ' +
                          lote.ValidoAte.ParaTextoInvariante() + u' ' +
                          lote.QuantidadeBase.ParaTextoInvariante());
        // The lot code follows an @ only when the serial has one: "série ABC123@L01" against
        // "série S1".
        for (const TRastreabilidadeSerie &serie : linha.Series)
            partes.append(u"série "_s + serie.Numero +
                          (serie.CodigoLote.isEmpty() ? QString() : u'@' + serie.CodigoLote));
        linhas.append(partes.join(u" | "_s));
    }
    return linhas;
}

// Reuses Resumo on an otherwise blank line and drops its first four parts, leaving only the lots
// and serials. Two empty lists give an empty text.
QString ResumoLotes(const QList<TRastreabilidadeLote> &ALotes, const QList<TRastreabilidadeSerie> &ASeries)
{
    TCompraEntradaItemConferencia linha;
    linha.Lotes = ALotes;
    linha.Series = ASeries;
    return Resumo({linha}).constFirst().section(u" | "_s, 4);
}

// The "Contado" cell of ALinha typed and left with Tab; a null text leaves it untouched.
void Contar(TC *ADialogo, int ALinha, const QString &ATexto)
{
    // The test is for null and not for empty: QString() skips the cell, while a text such as " "
    // is really typed and has to be judged by the dialog.
    if (ATexto.isNull())
        return;
    // Keys go to whichever widget has the focus, so the grid takes it before the cell is chosen.
    // The Tab at the end leaves the cell, and the dialog's status and summary are read only after
    // that.
    ADialogo->grdItens->setFocus(Qt::TabFocusReason);
    ADialogo->grdItens->setCurrentCell(ALinha, TC::ccContado);
    DigitarNoFoco(ATexto);
    TeclaNoFoco(Qt::Key_Tab);
}

// The position in AContagens is the grid row. A list shorter than the grid leaves the last rows
// untouched: {"9,5", "2"} counts two lines of three.
void ContarTodas(TC *ADialogo, const QStringList &AContagens)
{
    for (int linha = 0; linha < AContagens.size(); ++linha)
        Contar(ADialogo, linha, AContagens.at(linha));
}

// A cell without an item adds an empty text instead of being skipped, so the position in the
// result stays equal to the grid row.
QStringList Coluna(const QTableWidget *AGrade, int AColuna)
{
    QStringList textos;
    for (int linha = 0; linha < AGrade->rowCount(); ++linha)
        textos.append(AGrade->item(linha, AColuna) ? AGrade->item(linha, AColuna)->text() : QString());
    return textos;
}

// The next modal dialog the seam opens, of class TDialogo, is shown active and handed to AConduzir; the seam
// answers how it closed.
template<class TDialogo>
void Roteirizar(TDialogosRoteirizados &ADialogos, const std::function<void(TDialogo *)> &AConduzir)
{
    // The answer is only queued here and runs later, when Execute opens the dialog. AConduzir is
    // therefore copied into it, and the locals a test captures by reference must outlive that
    // Execute call. Answers are used in the order they were queued, so a dialog opened from inside
    // another needs its script queued after the outer one.
    ADialogos.ResponderModal([AConduzir](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *AAberto) {
            auto *dialogo = qobject_cast<TDialogo *>(AAberto);
            // A dialog of the wrong class fails here and its class name is reported. A failing
            // QVERIFY returns from this lambda only: AConduzir is skipped, but the test function
            // carries on after Execute and runs its own checks.
            QVERIFY2(dialogo, AAberto->metaObject()->className());
            // The drivers press keys and read the focused widget, which only works while the
            // dialog is the active window.
            QVERIFY(AtivarDialogo(dialogo));
            AConduzir(dialogo);
        });
    });
}

// The error messages shown so far, in order. An empty list means nothing was refused; tests
// compare the whole list, so an extra message fails them too.
QStringList Erros(const TDialogosRoteirizados &ADialogos)
{
    QStringList textos;
    for (const TChamadaDialogo &chamada : ADialogos.ChamadasDoTipo(TTipoChamadaDialogo::tcErro))
        textos.append(chamada.Texto);
    return textos;
}

// Rows of the lot grid, first from its "Lote" cell, the others through Adicionar; each cell typed and left
// with Tab.
void DigitarLotes(TfrmCompraConferenciaRastreio *ADialogo, const QList<QStringList> &ALotes)
{
    // An empty list types nothing and leaves the grid as it was. The first row is typed over row
    // 0, which must already exist.
    for (qsizetype linha = 0; linha < ALotes.size(); ++linha) {
        if (linha == 0) {
            ADialogo->pnlRastreabilidade->grdLotes->setFocus(Qt::TabFocusReason);
            ADialogo->pnlRastreabilidade->grdLotes->setCurrentCell(0, 0);
        } else
            QTest::mouseClick(ADialogo->pnlRastreabilidade->btnAdicionarLote, Qt::LeftButton);
        // The cells follow the tab order: code, manufacturing date, expiry, quantity in base
        // units. Nothing repositions the cursor, so after Adicionar the focus is expected in the
        // new row's first cell. An empty text types nothing and Tab just moves on, and a short
        // list leaves the remaining cells as they were.
        for (const QString &celula : ALotes.at(linha)) {
            DigitarNoFoco(celula);
            TeclaNoFoco(Qt::Key_Tab);
        }
    }
}

// Select all and Delete come first, so the text replaces the serials the dialog opened with
// instead of being added to them.
void DigitarSeries(TfrmCompraConferenciaRastreio *ADialogo, const QString &ASeries)
{
    ADialogo->pnlRastreabilidade->memSeries->setFocus(Qt::TabFocusReason);
    TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
    TeclaNoFoco(Qt::Key_Delete);
    DigitarNoFoco(ASeries);
}

// Shared by the confirmation table and by situacoes. %1 is the line number as the user sees it,
// counted from 1; arg() returns a new text and leaves this one unchanged.
const QString CNaoFecha =
    u"A linha %1 controla lote ou número de série, e o detalhamento não fecha com o que "
    u"foi contado. Use \"Lotes e séries\"."_s;

// One row of the confirmation table. Mensagem decides what is checked: when it is filled, Contagem
// is never looked at; when it is empty, Contagem must match the whole result.
struct TCasoConfirmacao
{
    const char *Nome;
    QStringList Contagens; // a null text: the cell left empty
    // Refused: the message; accepted: empty, and the count handed back.
    QString Mensagem;
    // One text for each line handed back, in the format of Resumo.
    QStringList Contagem;
};

// The data function hands out positions in this list and the test reads the same list by position,
// so a new case may be put anywhere.
const QList<TCasoConfirmacao> &CasosConfirmacao()
{
    // The limits sit in pairs. Six decimals pass (0,123456) and seven do not. " 9.25 " is read as
    // a decimal, but "1.000" could be a thousand or one and is refused. Of two bad lines the first
    // is reported. For the traced lines the count is taken to base units: 2,5 boxes x 12 = 30
    // against the 36 of lot L1, and 3 motors against the 2 serials S1 and S2. A line counted as
    // zero hands back neither lots nor serials.
    static const QList<TCasoConfirmacao> casos = {
        {"vazio",
         {u"9"_s, QString(), u"2"_s},
         u"Informe o que foi contado na linha 2. Se nada chegou, informe zero."_s,
         {}},
        {"sete casas",
         {u"1,1234567"_s, u"3"_s, u"2"_s},
         u"A quantidade contada da linha 1 é inválida."_s,
         {}},
        {"negativo", {u"9"_s, u"3"_s, u"-1"_s}, u"A quantidade contada da linha 3 é inválida."_s, {}},
        {"texto", {u"9x"_s, u"3"_s, u"2"_s}, u"A quantidade contada da linha 1 é inválida."_s, {}},
        // A thousand counted is never handed back as one.
        {"mil pode ser milhar ou fração",
         {u"1.000"_s, u"3"_s, u"2"_s},
         u"A quantidade contada da linha 1 é inválida."_s,
         {}},
        {"em branco antes de inválido",
         {u" "_s, u"-1"_s, u"2"_s},
         u"Informe o que foi contado na linha 1. Se nada chegou, informe zero."_s,
         {}},
        {"rastreio não fecha", {u"9"_s, u"2,5"_s, u"2"_s}, CNaoFecha.arg(2), {}},
        {"séries não fecham", {u"9"_s, u"3"_s, u"3"_s}, CNaoFecha.arg(3), {}},
        {"tudo zero",
         {u"0"_s, u"0"_s, u"0,000"_s},
         u"Nenhuma linha foi contada. Se a carga não chegou, exclua a entrada em vez de conferi-la."_s,
         {}},
        {"boa contagem",
         {u" 9.25 "_s, u"3"_s, u"0"_s},
         QString(),
         {u"1 | 9.25 | local 3 | frágil"_s, u"2 | 3 | local 4 |  | lote L1  2027-05 36"_s,
          u"3 | 0 | local 3 | "_s}},
        {"seis casas e séries",
         {u"0,123456"_s, u"0"_s, u"2"_s},
         QString(),
         {u"1 | 0.123456 | local 3 | frágil"_s, u"2 | 0 | local 4 | "_s,
          u"3 | 2 | local 3 |  | série S1 | série S2"_s}},
    };
    return casos;
}

// One run of the lots and serials dialog. The three flags are copied by position into the item's
// Rastreabilidade, so their order here must follow that struct.
struct TCasoRastreio
{
    const char *Nome;
    bool Lote;
    bool Validade;
    bool Serie;
    // Invariant form, read by D ("2.5"), unlike the quantities in Lotes, which are typed as a user
    // would type them ("2,5").
    const char *Quantidade; // counted, in base units
    // One list per lot, with the cells as typed: code, manufacturing date, expiry, quantity.
    QList<QStringList> Lotes;
    QString Series;
    // Refused: the message; accepted: empty, and the lots and serials read.
    QString Mensagem;
    // In the format of ResumoLotes, so dates typed as "05/2027" are expected back as "2027-05".
    QString Lido;
};

// Each refused case is wrong in one respect, so that its own message is the one that appears. In
// "séries a menos" the lot does add up to 3, and only the 2 serials fall short of it.
const QList<TCasoRastreio> &CasosRastreio()
{
    // A row with a quantity but no code does not count as a lot. 2 + 0,5 = 2,5 does not close a
    // count of 3. A count of 2,5 units can never equal a whole number of serials. Partial dates
    // compare by the period they cover: 2028 is after 05/2027 and is refused, while 15/05/2027
    // falls inside 05/2027 and is accepted.
    static const QList<TCasoRastreio> casos = {
        {"nenhum lote",
         true,
         true,
         false,
         "3",
         {},
         {},
         u"Informe em quais lotes a mercadoria contada chegou."_s,
         {}},
        {"linha sem código não é lote",
         true,
         false,
         false,
         "3",
         {{u""_s, u""_s, u""_s, u"3"_s}},
         {},
         u"Informe em quais lotes a mercadoria contada chegou."_s,
         {}},
        {"soma diferente",
         true,
         false,
         false,
         "3",
         {{u"L1"_s, u""_s, u""_s, u"2"_s}, {u"L2"_s, u""_s, u""_s, u"0,5"_s}},
         {},
         u"Os lotes somam 2,5, e você contou 3. A distribuição precisa fechar com a contagem."_s,
         {}},
        {"séries a menos",
         true,
         false,
         true,
         "3",
         {{u"L1"_s, u""_s, u""_s, u"3"_s}},
         u"A;L1\nB;L1"_s,
         u"Informe um número de série por unidade contada: são 3 unidades e 2 série(s)."_s,
         {}},
        {"meia unidade não se numera",
         false,
         false,
         true,
         "2.5",
         {},
         u"A\nB"_s,
         u"Informe um número de série por unidade contada: são 2,5 unidades e 2 série(s)."_s,
         {}},
        {"lote sem validade",
         true,
         true,
         false,
         "3",
         {{u"L1"_s, u""_s, u""_s, u"3"_s}},
         {},
         u"A validade é obrigatória nos lotes deste produto."_s,
         {}},
        {"fabricado depois de vencer",
         true,
         false,
         false,
         "3",
         {{u"L1"_s, u"2028"_s, u"05/2027"_s, u"3"_s}},
         {},
         u"A fabricação não pode ser posterior à validade."_s,
         {}},
        {"fabricação ilegível",
         true,
         false,
         false,
         "3",
         {{u"L1"_s, u"13/2027"_s, u""_s, u"3"_s}},
         {},
         u"A fabricação do lote L1 é inválida."_s,
         {}},
        {"quantidade zero",
         true,
         false,
         false,
         "3",
         {{u"L1"_s, u""_s, u""_s, u"0"_s}},
         {},
         u"Informe uma quantidade-base positiva para o lote L1."_s,
         {}},
        {"lotes, séries com lote e linhas em branco",
         true,
         true,
         true,
         "3",
         {{u" L01 "_s, u"2026"_s, u"05/2027"_s, u"2"_s}, {u"L2"_s, u""_s, u"15/01/2028"_s, u"1"_s}},
         u"ABC123;L01\n\n   \n X2 ; L2 \nX3;L2"_s,
         QString(),
         u"lote L01 2026 2027-05 2 | lote L2  2028-01-15 1 | série ABC123@L01 | série X2@L2 | série X3@L2"_s},
        {"fabricado no mês em que vence",
         true,
         false,
         false,
         "2.5",
         {{u"L1"_s, u"15/05/2027"_s, u"05/2027"_s, u"2,5"_s}},
         {},
         QString(),
         u"lote L1 2027-05-15 2027-05 2.5"_s},
    };
    return casos;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot named after another with _data supplies
// its rows. The tests share one shape: queue a driver for each dialog expected, call Execute,
// which runs the drivers while the dialogs are open, and compare afterwards what they collected.
// The class is declared in a .cpp, hence the .moc included at the end.
class TTesteCompraEntradaConferencia final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other tests, and Qt Test skips them all if it fails. The inputs are typed
    // with a decimal comma, so under another locale their results would mean nothing.
    void initTestCase() { QCOMPARE(FormatSettings().DecimalSeparator, u','); }

    void semLinhas()
    {
        // Starts with one blank line, so the final check proves that Execute empties the list even
        // when it throws. No dialog is scripted, because the refusal is expected before one opens.
        QList<TCompraEntradaItemConferencia> contagem{{}};
        QCOMPARE(MensagemDaFalha<EInvalidOperation>(
                     [&] { TfrmCompraConferencia::Execute(nullptr, 7, {}, false, contagem); }),
                 u"A entrada não possui linhas para conferir."_s);
        QVERIFY(contagem.isEmpty());
    }

    void cegaOuNao_data()
    {
        QTest::addColumn<bool>("cega");
        QTest::newRow("vendo a nota") << false;
        QTest::newRow("às cegas") << true;
    }

    // Blind, the expected quantities, their header and the copy button are gone and the summary never says
    // how many lines differ; otherwise the expected quantities show as the invoice has them.
    void cegaOuNao()
    {
        QFETCH(bool, cega);
        // Installs the scripted seam for this test. It has to exist before Execute is called, and
        // dereferencing it gives the object that queues answers and records calls.
        TDialogosRoteirizadosInstalados dialogos;
        QStringList visto;
        QStringList resumos;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            QTableWidget *grade = ADialogo->grdItens;
            // Taken before any key is pressed, so it shows the dialog as it opens. The order must
            // match the expected list below. A hidden column reports a width of 0, which is how
            // the blind run shows that the expected quantities are gone.
            visto = QStringList{ADialogo->windowTitle(),
                                ADialogo->lblTitulo()->text(),
                                ADialogo->lblSubtitulo()->text(),
                                ADialogo->lblAjuda->text(),
                                grade->horizontalHeaderItem(TC::ccEsperado)->text(),
                                QString::number(grade->columnWidth(TC::ccEsperado)),
                                ADialogo->btnCopiarEsperado->isVisible() ? u"copiar"_s : u"sem copiar"_s,
                                ADialogo->btnConfirmar()->text(),
                                QApplication::focusWidget()->objectName()};
            visto.append(TextosLinhasGrade(grade));
            // Tab past "Apresentação" never stops on a column that does not show.
            grade->setCurrentCell(0, TC::ccApresentacao);
            TeclaNoFoco(Qt::Key_Tab);
            // Blind, the expected column's header is empty, so a Tab that stopped on the hidden
            // column would add an empty text instead of "Contado".
            visto.append(grade->horizontalHeaderItem(grade->currentColumn())->text());
            resumos.append(ADialogo->lblResumo->text());
            // 9,5 equals the invoice, 2 boxes differ from its 3, and the motors stay uncounted.
            // The 2 boxes are 24 units against a lot of 36, so that line also waits for its lots.
            ContarTodas(ADialogo, {u"9,5"_s, u"2"_s});
            resumos.append(ADialogo->lblResumo->text());
        });
        QList<TCompraEntradaItemConferencia> contagem;
        // The driver ends without confirming, so Execute returns false and hands back nothing. The
        // id is above 2147483647: it must reach the title whole, beyond 32 signed bits and without
        // thousands separators.
        QVERIFY(!TfrmCompraConferencia::Execute(nullptr, 3000000017, Itens(), cega, contagem));
        QVERIFY(contagem.isEmpty());
        const QString espera = cega ? QString() : u"A nota espera"_s;
        QCOMPARE(
            visto,
            (QStringList{
                u"Conferência da entrada 3000000017"_s, u"Conferência da entrada 3000000017"_s,
                cega ? u"Conte a mercadoria e informe o que encontrou."_s
                     : u"Confira o que chegou contra o que a nota espera."_s,
                cega ? u"Esta unidade confere às cegas: as quantidades da nota não são mostradas. Linha "
                       u"contada como zero sai da entrada, porque o que não chegou não entra no estoque."_s
                     : u"Informe o que foi contado em cada linha. Linha contada como zero sai da entrada, "
                       u"porque o que não chegou não entra no estoque."_s,
                espera, cega ? u"0"_s : u"140"_s, cega ? u"sem copiar"_s : u"copiar"_s,
                u"Confirmar contagem"_s, u"grdItens"_s,
                u"1 | SKU-1  Arroz agulhinha | Pacote (PCT) | "_s + (cega ? QString() : u"9,5"_s) +
                    u" |  | Depósito central | "_s,
                u"2 | SKU-2  Vacina tríplice | Caixa (CX) | "_s + (cega ? QString() : u"3"_s) +
                    u" |  | Depósito central | não chegou"_s,
                u"3 | Motor | Unidade (UN) | "_s + (cega ? QString() : u"2"_s) +
                    u" |  | Depósito central | não chegou"_s,
                cega ? u"Contado"_s : u"A nota espera"_s}));
        // Even before anything is counted the open version says that all lines equal the invoice.
        // The blind one must leave out that part as well as the number of differing lines.
        QCOMPARE(resumos,
                 cega ? (QStringList{u"0 de 3 linhas contadas."_s, u"2 de 3 linhas contadas. 1 linha(s) "
                                                                   u"esperando lote ou série."_s})
                      : (QStringList{u"0 de 3 linhas contadas, todas iguais à nota."_s,
                                     u"2 de 3 linhas contadas, 1 diferente(s) da nota. 1 linha(s) "
                                     u"esperando lote ou série."_s}));
    }

    // The same figure is typed on both traced lines, so 2 hits exactly what the motors expect and
    // 3 what the vaccines expect. If either leaked, that row's status would differ from the
    // others'.
    void cegaNaoRevelaOEsperado_data()
    {
        QTest::addColumn<QString>("contado");
        // The vaccines expect 3 boxes (one lot of 36), the motors 2 (serials S1 and S2).
        QTest::newRow("a menos") << u"1"_s;
        QTest::newRow("o que a nota espera") << u"2"_s;
        QTest::newRow("o que a nota espera da outra linha") << u"3"_s;
        QTest::newRow("a mais") << u"4"_s;
    }

    // Blind, what a traced line shows never depends on what the invoice expects: its status and the summary
    // read the same whatever was counted until lots and serials are given, and the lots and serials dialog
    // opens empty, not with the entry's lot and serials.
    void cegaNaoRevelaOEsperado()
    {
        QFETCH(QString, contado);
        TDialogosRoteirizadosInstalados dialogos;
        QStringList visto;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            ContarTodas(ADialogo, {u"9"_s, contado, contado});
            visto = Coluna(ADialogo->grdItens, TC::ccRastreio);
            visto.append(ADialogo->lblResumo->text());
            // The two traced rows, vaccines and motors. Each click opens the lots and serials
            // dialog inside this one, and it is answered by the next queued script before the
            // click returns.
            for (int linha : {1, 2}) {
                ADialogo->grdItens->setCurrentCell(linha, TC::ccContado);
                QTest::mouseClick(ADialogo->btnRastreio, Qt::LeftButton);
                // Closing the inner dialog leaves this one to be made active again before the next
                // row is worked on.
                QVERIFY(AtivarDialogo(ADialogo));
            }
        });
        // One script for each of the two clicks above, queued after the counting dialog's because
        // that one opens first.
        for (int i = 0; i < 2; ++i)
            Roteirizar<TfrmCompraConferenciaRastreio>(
                *dialogos, [&](TfrmCompraConferenciaRastreio *ADialogo) {
                    // A grid holding one blank row reads " |  |  | ". Lot L1 or the serials S1 and
                    // S2 appearing here would reveal what the invoice expects.
                    visto.append(TextosLinhasGrade(ADialogo->pnlRastreabilidade->grdLotes).join(u" / "_s));
                    visto.append(ADialogo->pnlRastreabilidade->memSeries->Texto());
                    QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
                });
        QList<TCompraEntradaItemConferencia> contagem;
        TfrmCompraConferencia::Execute(nullptr, 17, Itens(), true, contagem);
        // The first three texts are the status column. The rice line is not traced, so its status
        // is empty in any run.
        QCOMPARE(visto, (QStringList{QString(), u"pendente"_s, u"pendente"_s,
                                     u"3 de 3 linhas contadas. 2 linha(s) esperando lote ou série."_s,
                                     u" |  |  | "_s, QString(), u" |  |  | "_s, QString()}));
    }

    void confirmacao_data()
    {
        // Only the position travels through Qt's data table, so the case struct needs no metatype.
        // The case's Nome becomes the row name shown in the results.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosConfirmacao().size(); ++i)
            QTest::addRow("%s", CasosConfirmacao().at(i).Nome) << i;
    }

    // Confirmar checks line by line in order and then that something arrived; a refusal keeps the dialog
    // open on the line, an acceptance hands back every line (a zero line with 0 and without lots).
    void confirmacao()
    {
        QFETCH(int, caso);
        const TCasoConfirmacao &Caso = CasosConfirmacao().at(caso);
        TDialogosRoteirizadosInstalados dialogos;
        // Both start at values that no refusal would leave, so the checks below fail if the driver
        // never ran.
        bool aberto = false;
        int linhaAtual = -1;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            ContarTodas(ADialogo, Caso.Contagens);
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            // Read right after the click, while the driver still holds the dialog: a refusal
            // leaves it visible, an acceptance has already closed it.
            aberto = ADialogo->isVisible();
            linhaAtual = ADialogo->grdItens->currentRow();
        });
        QList<TCompraEntradaItemConferencia> contagem;
        const bool aceito = TfrmCompraConferencia::Execute(nullptr, 17, Itens(), false, contagem);
        if (!Caso.Mensagem.isEmpty()) {
            QCOMPARE(Erros(*dialogos), QStringList{Caso.Mensagem});
            QVERIFY(aberto);
            QVERIFY(!aceito);
            // The line refused is the one selected.
            static const QRegularExpression linha(u"linha (\\d+)"_s);
            if (const QRegularExpressionMatch achado = linha.match(Caso.Mensagem); achado.hasMatch())
                QCOMPARE(linhaAtual + 1, achado.captured(1).toInt());
            return;
        }
        QCOMPARE(Erros(*dialogos), QStringList());
        QVERIFY(aceito);
        QCOMPARE(Resumo(contagem), Caso.Contagem);
    }

    void situacoes_data()
    {
        QTest::addColumn<QString>("contado");
        QTest::addColumn<bool>("foraDeOrdem");
        QTest::addColumn<QString>("situacao");
        // Only the beginning of the summary is compared, so "0 de 3" is enough where the rest does
        // not matter.
        QTest::addColumn<QString>("resumo");
        QTest::newRow("nada digitado") << QString() << false << u"não chegou"_s << u"0 de 3"_s;
        QTest::newRow("zero") << u"0"_s << false << u"não chegou"_s << u"1 de 3"_s;
        QTest::newRow("o que os lotes somam") << u"3"_s << false << u"informado"_s << u"1 de 3"_s;
        // 2,5 boxes differ from the invoice's 3, and 2,5 x 12 = 30 does not close with the lot's
        // 36, so the line counts both as different and as waiting.
        QTest::newRow("a menos")
            << u"2,5"_s << false << u"pendente"_s
            << u"1 de 3 linhas contadas, 1 diferente(s) da nota. 1 linha(s) esperando lote "
               u"ou série."_s;
        // Text that cannot be read leaves the line as if it had not been counted: it is not added
        // to the counted lines, and its status is the one of an untouched line.
        QTest::newRow("ilegível") << u"3,x"_s << false << u"não chegou"_s << u"0 de 3"_s;
        // The lot still holds 36, exactly what 3 boxes need, so only the order of its dates keeps
        // the line pending.
        QTest::newRow("lote fabricado depois de vencer")
            << u"3"_s << true << u"pendente"_s
            << u"1 de 3 linhas contadas, todas iguais à nota. 1 linha(s) "
               u"esperando lote ou série."_s;
    }

    // The lot line's state after its count: not arrived, detailed or waiting for lots; a lot made after it
    // expires never closes the line, and Confirmar says so.
    void situacoes()
    {
        QFETCH(QString, contado);
        QFETCH(bool, foraDeOrdem);
        QFETCH(QString, situacao);
        QFETCH(QString, resumo);
        QList<TCompraEntradaItem> itens = Itens();
        if (foraDeOrdem)
            itens[1].Lotes = {Lote("L1", "2028", "2027-05", "36")};
        TDialogosRoteirizadosInstalados dialogos;
        // The same seam, reached from inside the driver so that the errors can be read while the
        // dialog is still open.
        TDialogosRoteirizados *seam = &*dialogos;
        QStringList visto;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            Contar(ADialogo, 1, contado);
            visto = Coluna(ADialogo->grdItens, TC::ccRastreio);
            visto.append(ADialogo->lblResumo->text());
            if (foraDeOrdem) {
                ContarTodas(ADialogo, {u"1"_s, QString(), u"2"_s});
                QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
                visto.append(Erros(*seam));
            }
        });
        QList<TCompraEntradaItemConferencia> contagem;
        TfrmCompraConferencia::Execute(nullptr, 17, itens, false, contagem);
        QStringList esperado{QString(), situacao, u"não chegou"_s};
        esperado.append(resumo);
        if (foraDeOrdem)
            esperado.append(CNaoFecha.arg(2));
        // Checked first because a failed QCOMPARE leaves the test, which keeps the fixed positions
        // read below within the list.
        QCOMPARE(visto.size(), esperado.size());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(visto.at(i), esperado.at(i));
        QVERIFY2(visto.at(3).startsWith(resumo), qPrintable(visto.at(3)));
        if (foraDeOrdem)
            QCOMPARE(visto.at(4), esperado.at(4));
    }

    // "Copiar quantidades da nota" writes what the invoice says as it is (9,5 in a presentation without
    // decimals stays 9,5); the count then equals the invoice and is accepted.
    void copiarQuantidades()
    {
        // The copied quantities agree with the lots and serials the entry arrived with (3 x 12 =
        // 36, and 2 motors with 2 serials), so both traced lines become detailed without opening
        // the other dialog.
        TDialogosRoteirizadosInstalados dialogos;
        QStringList visto;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            QTest::mouseClick(ADialogo->btnCopiarEsperado, Qt::LeftButton);
            visto = Coluna(ADialogo->grdItens, TC::ccContado);
            visto.append(Coluna(ADialogo->grdItens, TC::ccRastreio));
            visto.append(ADialogo->lblResumo->text());
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        QList<TCompraEntradaItemConferencia> contagem;
        QVERIFY(TfrmCompraConferencia::Execute(nullptr, 17, Itens(), false, contagem));
        // The cells show the regional form, "9,5", while the result compared next carries the same
        // value in invariant form, "9.5".
        QCOMPARE(visto, (QStringList{u"9,5"_s, u"3"_s, u"2"_s, QString(), u"informado"_s, u"informado"_s,
                                     u"3 de 3 linhas contadas, todas iguais à nota."_s}));
        QCOMPARE(Resumo(contagem),
                 (QStringList{u"1 | 9.5 | local 3 | frágil"_s, u"2 | 3 | local 4 |  | lote L1  2027-05 36"_s,
                              u"3 | 2 | local 3 |  | série S1 | série S2"_s}));
    }

    // "Lotes e séries" only for a traced line, with a hint that says why; before the line is counted it
    // refuses, naming the line, and opens nothing.
    void botaoRastreio()
    {
        TDialogosRoteirizadosInstalados dialogos;
        QStringList visto;
        TDialogosRoteirizados *seam = &*dialogos;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            // The button follows the current row, so moving the selection is enough to change its
            // state and its hint.
            for (int linha = 0; linha < 3; ++linha) {
                ADialogo->grdItens->setCurrentCell(linha, TC::ccProduto);
                visto.append((ADialogo->btnRastreio->isEnabled() ? u"ativo: "_s : u"inativo: "_s) +
                             ADialogo->btnRastreio->toolTip());
            }
            ADialogo->grdItens->setCurrentCell(1, TC::ccProduto);
            QTest::mouseClick(ADialogo->btnRastreio, Qt::LeftButton);
            visto.append(Erros(*seam));
            visto.append(QApplication::focusWidget()->objectName());
            // The one modal call is the counting dialog itself; a second would mean that the lots
            // dialog had opened despite the refusal. No answer is queued for it.
            visto.append(QString::number(seam->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size()));
        });
        QList<TCompraEntradaItemConferencia> contagem;
        TfrmCompraConferencia::Execute(nullptr, 17, Itens(), false, contagem);
        QCOMPARE(visto,
                 (QStringList{u"inativo: Este produto não controla lote nem número de série."_s,
                              u"ativo: Informa em quais lotes e séries a mercadoria contada chegou."_s,
                              u"ativo: Informa em quais lotes e séries a mercadoria contada chegou."_s,
                              u"Informe primeiro quanto foi contado da linha 2."_s, u"grdItens"_s, u"1"_s}));
    }

    // 2,5 boxes of 12 are 30 units: the lots dialog shows that, refuses the 36 the line came with, takes
    // L1 30 and L2 nothing; back in the count the line is detailed and its lots go with it. Cancelar on a
    // second run leaves them as they were.
    void caixasEmLotes()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TDialogosRoteirizados *seam = &*dialogos;
        // Filled by all three drivers in the order they run, not in the order they are written:
        // the count starts, the first lots dialog runs inside its first click, and then the count
        // goes on.
        QStringList visto;
        QStringList lotes;
        Roteirizar<TC>(*dialogos, [&](TC *ADialogo) {
            // 2,5 x 12 = 30 base units against the 36 of lot L1, so the vaccine line starts as
            // pending.
            ContarTodas(ADialogo, {u"9"_s, u"2,5"_s, u"2"_s});
            visto.append(Coluna(ADialogo->grdItens, TC::ccRastreio).at(1));
            ADialogo->grdItens->setCurrentCell(1, TC::ccContado);
            QTest::mouseClick(ADialogo->btnRastreio, Qt::LeftButton);
            QVERIFY(AtivarDialogo(ADialogo));
            visto.append(Coluna(ADialogo->grdItens, TC::ccRastreio).at(1));
            // Two lines differ from the invoice, 9 against 9,5 and 2,5 against 3. Detailing the
            // lots does not make a line equal to it.
            visto.append(ADialogo->lblResumo->text());
            // Once more, cancelled.
            QTest::mouseClick(ADialogo->btnRastreio, Qt::LeftButton);
            QVERIFY(AtivarDialogo(ADialogo));
            visto.append(Coluna(ADialogo->grdItens, TC::ccRastreio).at(1));
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        // Answers the first click on "Lotes e séries". The count reads as 30 units, which is 2
        // whole boxes (24) and 6 units over.
        Roteirizar<TfrmCompraConferenciaRastreio>(*dialogos, [&](TfrmCompraConferenciaRastreio *ADialogo) {
            visto.append(
                {ADialogo->windowTitle(), ADialogo->lblSubtitulo()->text(), ADialogo->lblProduto->text(),
                 ADialogo->lblContado->text(), ADialogo->lblResumo->text(),
                 ADialogo->pnlRastreabilidade->pnlLotes->isVisible() ? u"lotes"_s : u"sem lotes"_s,
                 ADialogo->pnlRastreabilidade->pnlSeries->isVisible() ? u"séries"_s : u"sem séries"_s,
                 QApplication::focusWidget()->objectName()});
            lotes = TextosLinhasGrade(ADialogo->pnlRastreabilidade->grdLotes);
            // Confirmed with nothing changed, to get the refusal of 36 against 30. The dialog must
            // stay open, because the steps below go on in it.
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            visto.append(Erros(*seam));
            // The row the line came with is typed over: L1 30 with its expiry.
            ADialogo->pnlRastreabilidade->grdLotes->setFocus(Qt::TabFocusReason);
            ADialogo->pnlRastreabilidade->grdLotes->setCurrentCell(0,
                                                                   TEditorRastreabilidade::clQuantidadeBase);
            // Replaces the 36 in the quantity cell only. The code and the expiry typed in no step
            // here must survive, as the final "lote L1  2027-05 30" shows.
            DigitarNoFoco(u"30"_s);
            TeclaNoFoco(Qt::Key_Tab);
            visto.append(ADialogo->lblResumo->text());
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        // Answers the second click. The lot it opens with, already at 30, shows that what the
        // first run confirmed was kept on the line. L9 is typed to have something for Cancelar to
        // discard.
        Roteirizar<TfrmCompraConferenciaRastreio>(*dialogos, [&](TfrmCompraConferenciaRastreio *ADialogo) {
            lotes.append(TextosLinhasGrade(ADialogo->pnlRastreabilidade->grdLotes));
            DigitarLotes(ADialogo, {{u"L9"_s, u""_s, u"2029"_s, u"30"_s}});
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QList<TCompraEntradaItemConferencia> contagem;
        QVERIFY(TfrmCompraConferencia::Execute(nullptr, 17, Itens(), false, contagem));
        QCOMPARE(
            visto,
            (QStringList{u"pendente"_s, u"Lotes e séries do que foi contado"_s,
                         u"Distribua entre lotes e séries a quantidade que você contou."_s,
                         u"SKU-2  Vacina tríplice"_s, u"Contado: 30 unidades-base (2 CX e 6 unidades-base)"_s,
                         u"lotes somam 36 de 30"_s, u"lotes"_s, u"sem séries"_s, u"grdLotes"_s,
                         u"Os lotes somam 36, e você contou 30. A distribuição precisa fechar com a "
                         u"contagem."_s,
                         u"lotes somam 30 de 30"_s, u"informado"_s,
                         u"3 de 3 linhas contadas, 2 diferente(s) da nota."_s, u"informado"_s}));
        QCOMPARE(lotes, (QStringList{u"L1 |  | 05/2027 | 36"_s, u"L1 |  | 05/2027 | 30"_s}));
        // The lots go back in base units and the count in boxes: 30 and 2.5 describe the same
        // goods.
        QCOMPARE(Resumo(contagem),
                 (QStringList{u"1 | 9 | local 3 | frágil"_s, u"2 | 2.5 | local 4 |  | lote L1  2027-05 30"_s,
                              u"3 | 2 | local 3 |  | série S1 | série S2"_s}));
    }

    void rastreio_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRastreio().size(); ++i)
            QTest::addRow("%s", CasosRastreio().at(i).Nome) << i;
    }

    // The lots and serials typed and confirmed: refused with the message and the lists untouched, or
    // replaced by what was read (blank serial lines skipped, "NÚMERO;LOTE" split).
    void rastreio()
    {
        QFETCH(int, caso);
        const TCasoRastreio &Caso = CasosRastreio().at(caso);
        // The factor is 1, so presentation and base quantities are the same number and the
        // messages can be read directly.
        TCompraEntradaItem item = Item(5, "SKU-5", "Soro", "Unidade", "UN", "1", "3");
        item.Rastreabilidade = {Caso.Lote, Caso.Validade, Caso.Serie};
        // What the lists hold before the dialog opens. None of these codes is typed in the cases,
        // so a leftover L0 or S0 in the result is easy to tell.
        const QList<TRastreabilidadeLote> lotesAntes{Lote("L0", "", "", "3")};
        const QList<TRastreabilidadeSerie> seriesAntes{{7, u"S0"_s, 0, u"L0"_s}};
        QList<TRastreabilidadeLote> lotes = lotesAntes;
        QList<TRastreabilidadeSerie> series = seriesAntes;
        TDialogosRoteirizadosInstalados dialogos;
        bool aberto = false;
        Roteirizar<TfrmCompraConferenciaRastreio>(*dialogos, [&](TfrmCompraConferenciaRastreio *ADialogo) {
            // A case without lot control types no lots and must not use this part of the dialog.
            if (Caso.Lote) {
                // The row the line came with leaves first.
                ADialogo->pnlRastreabilidade->grdLotes->setCurrentCell(0, 0);
                QTest::mouseClick(ADialogo->pnlRastreabilidade->btnExcluirLote, Qt::LeftButton);
                // Typing starts again at row 0, so it relies on a blank row being there after the
                // only lot was removed. With no lots in the case the grid stays blank, which is
                // what "nenhum lote" confirms.
                DigitarLotes(ADialogo, Caso.Lotes);
            }
            if (Caso.Serie)
                DigitarSeries(ADialogo, Caso.Series);
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            aberto = ADialogo->isVisible();
        });
        const bool aceito =
            TfrmCompraConferenciaRastreio::Execute(nullptr, item, D(Caso.Quantidade), lotes, series);
        if (!Caso.Mensagem.isEmpty()) {
            QCOMPARE(Erros(*dialogos), QStringList{Caso.Mensagem});
            QVERIFY(aberto);
            QVERIFY(!aceito);
            // Both lists are compared with their starting contents, so a refusal that had already
            // written part of what was typed would fail here.
            QCOMPARE(ResumoLotes(lotes, series), ResumoLotes(lotesAntes, seriesAntes));
            return;
        }
        QCOMPARE(Erros(*dialogos), QStringList());
        QVERIFY(aceito);
        // In the case with lots only, the serial S0 given at the start must be gone too: a product
        // without serial control gets none back.
        QCOMPARE(ResumoLotes(lotes, series), Caso.Lido);
    }

    // What the lots window of a line with lots says was counted.
    static QString ContadoMostrado(TCompraEntradaItem AItem, const QString &ASiglaBase,
                                   const TNumeroDecimal &ABase)
    {
        // Changes the by-value copy, since Item() leaves tracing off. Though placed among the
        // private slots, this method is not run as a test, because Qt Test skips slots that take
        // parameters or return a value.
        AItem.Rastreabilidade.ControlaLote = true;
        AItem.SiglaUnidadeBase = ASiglaBase;
        QString contado;
        TDialogosRoteirizadosInstalados dialogos;
        Roteirizar<TfrmCompraConferenciaRastreio>(*dialogos, [&](TfrmCompraConferenciaRastreio *ADialogo) {
            contado = ADialogo->lblContado->text();
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QList<TRastreabilidadeLote> lotes;
        QList<TRastreabilidadeSerie> series;
        // The window is cancelled, so the result and the two lists do not matter; only the label
        // read by the driver does.
        TfrmCompraConferenciaRastreio::Execute(nullptr, AItem, ABase, lotes, series);
        return contado;
    }

    // The count in the lots window reads in the line's presentation as every screen shows a base quantity:
    // whole boxes and the base unit the line names, never a share of a box.
    void contadoNaApresentacao_data() { LinhasQuantidadeBaseExibida(); }

    void contadoNaApresentacao()
    {
        QFETCH(int, caso);
        // Base arrives as invariant text, which is what D expects.
        const TCasoQuantidadeBaseExibida c = CasosQuantidadeBaseExibida().at(caso);
        const TNumeroDecimal base = D(c.Base.toLatin1().constData());
        // The expected text is put together from the total, its unit and the presentation in
        // brackets, with numbers in the regional form. A case without a symbol gets the plural
        // "unidades-base" here, so it needs a quantity that reads as plural.
        QCOMPARE(
            ContadoMostrado(Item(2, "SKU-2", "Vacina tríplice", "Caixa", "CX", "12", "3"), c.SiglaBase, base),
            Formatar(u"Contado: %s %s (%s)"_s, TextoExibicao(base, 0, FormatSettings()),
                     c.SiglaBase.isEmpty() ? u"unidades-base"_s : c.SiglaBase, c.Esperado()));
    }

    // The count alone (a line without a factor) names its unit as the presentation does: the base unit's
    // symbol, or the base unit by name, in the singular below two.
    void contadoEmUnidadesBase_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QString>("siglaBase");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("uma") << QByteArray("1") << QString() << u"Contado: 1 unidade-base"_s;
        QTest::newRow("meia") << QByteArray("0.5") << QString() << u"Contado: 0,5 unidade-base"_s;
        // Zero takes the plural although it is below two, while one and a half unit take the
        // singular.
        QTest::newRow("nenhuma") << QByteArray("0") << QString() << u"Contado: 0 unidades-base"_s;
        QTest::newRow("duas") << QByteArray("2") << QString() << u"Contado: 2 unidades-base"_s;
        QTest::newRow("com a sigla") << QByteArray("1") << u"UN"_s << u"Contado: 1 UN"_s;
    }

    void contadoEmUnidadesBase()
    {
        QFETCH(QByteArray, base);
        QFETCH(QString, siglaBase);
        QFETCH(QString, esperado);
        // A factor of 0 stands for a line without one, so no presentation in brackets follows the
        // count. The expected texts are written with a comma, which is exchanged for the separator
        // in use.
        QCOMPARE(ContadoMostrado(Item(5, "SKU-5", "Soro", "Ampola", "AMP", "0", "3"), siglaBase,
                                 D(base.constData())),
                 QString(esperado).replace(u',', FormatSettings().DecimalSeparator));
    }

    // The summary follows every edit; a product without lots shows the serial part only and its help; the
    // counted quantity without a factor is the base quantity alone.
    void resumoDoRastreio()
    {
        TCompraEntradaItem item = Item(5, "SKU-5", "Soro", "Ampola", "AMP", "0", "3");
        item.Rastreabilidade = {true, false, true};
        QStringList visto;
        TDialogosRoteirizadosInstalados dialogos;
        Roteirizar<TfrmCompraConferenciaRastreio>(*dialogos, [&](TfrmCompraConferenciaRastreio *ADialogo) {
            visto.append({ADialogo->lblContado->text(), ADialogo->lblResumo->text(),
                          ADialogo->pnlRastreabilidade->lblAjudaSeries->text()});
            // Row 0 is blank because the lists are empty at the start. One lot of 1,25 leaves the
            // serial part of the summary as it was.
            DigitarLotes(ADialogo, {{u"L1"_s, u""_s, u""_s, u"1,25"_s}});
            visto.append(ADialogo->lblResumo->text());
            // Goes back to row 0 and types over its first two cells only; 99/99 is no date. The
            // total then gives way to the warning, although the quantity 1,25 is still in place.
            DigitarLotes(ADialogo, {{u"L1"_s, u"99/99"_s}});
            visto.append(ADialogo->lblResumo->text());
            // The blank line between the two serials is not counted, and the serial total is
            // updated even while a lot is invalid.
            DigitarSeries(ADialogo, u"A;L1\n\nB;L1"_s);
            visto.append(ADialogo->lblResumo->text());
        });
        QList<TRastreabilidadeLote> lotes;
        QList<TRastreabilidadeSerie> series;
        // The counted quantity passed here, 2.5, is what the summary measures against, not the 3
        // the item expects. Nothing is confirmed, so only the collected texts are checked.
        TfrmCompraConferenciaRastreio::Execute(nullptr, item, D("2.5"), lotes, series);
        QCOMPARE(visto,
                 (QStringList{u"Contado: 2,5 unidades-base"_s, u"lotes somam 0 de 2,5; 0 série(s) de 2,5"_s,
                              u"Um número por linha. Quando o produto também controla lote, use "
                              u"número;lote."_s,
                              u"lotes somam 1,25 de 2,5; 0 série(s) de 2,5"_s,
                              u"há lote com data ou quantidade inválida; 0 série(s) de 2,5"_s,
                              u"há lote com data ou quantidade inválida; 2 série(s) de 2,5"_s}));
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_compra_entrada_conferencia)
{
    // Set before the application object exists, so that the regional settings start in pt-BR
    // whatever the machine uses. initTestCase checks that it took effect.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    TAplicacao aplicacao(argc, argv);
    TTesteCompraEntradaConferencia teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_compra_entrada_conferencia

#include "tst_compra_entrada_conferencia.moc"
