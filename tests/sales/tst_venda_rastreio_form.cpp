/*
 * Plays a user at the lot and serial number dialog of a sale line: types keys, clicks buttons, and
 * reads the labels, the grid and the list back as text. ItemLotes and ItemSeries supply the line;
 * it reaches the dialog through Executar, with a scripted answer acting while the dialog is open,
 * or through MostrarItem on a form the test owns. The warning beep and the clock are replaceable
 * hooks, so guard objects install a test version and put the earlier one back. Refusals on
 * confirming are read as the message of an EInvalidOperation.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base_documento.h"
#include "sales/venda_rastreio_form.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace tst_venda_rastreio_form {

namespace {

// Shared by the serial numbers' lots and by THojeFixo. The expected text with 13/12/2026 is this
// day minus one, so changing the date here means changing that message too.
const QDate Hoje(2026, 12, 14);

// Expected and typed numbers are written with the comma in this file and pass through here before
// they meet the dialog, so the comparisons do not depend on the separator in use.
QString Local(const QString &ATexto)
{
    return NumerosLocais(ATexto);
}

TNumeroDecimal Q(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// 10 units; A balance 6, B balance 10; the server suggests A 6 + B 4.
TVendaRastreabilidadeItem ItemLotes()
{
    TVendaRastreabilidadeItem item;
    item.Sequencia = 2;
    item.DescricaoProduto = u"Vacina tríplice"_s;
    item.DescricaoApresentacao = u"Frasco"_s;
    item.QuantidadeBase = Q(u"10"_s);
    item.ControlaLote = true;
    // B has no validity date and must still be accepted. Its balance covers the 10 units alone,
    // while A's 6 does not, so reading B can fill the whole line.
    item.LotesDisponiveis = {{1, u"A"_s, QDate(2027, 1, 31), Q(u"6"_s)}, {2, u"B"_s, QDate(), Q(u"10"_s)}};
    TVendaLoteSaida a;
    a.Lote = {1, u"A"_s, {}, {}, Q(u"6"_s)};
    TVendaLoteSaida b;
    b.Lote = {2, u"B"_s, {}, {}, Q(u"4"_s)};
    // 6 + 4 makes the 10 units, so the dialog opens on a line that already checks.
    item.LotesSugeridos = {a, b};
    return item;
}

// 2 units by serial number and lot: S1's lot expires today, S2's expired yesterday, S3's and S4's lot has
// no validity date.
TVendaRastreabilidadeItem ItemSeries()
{
    TVendaRastreabilidadeItem item;
    item.Sequencia = 5;
    item.DescricaoProduto = u"Celular"_s;
    item.QuantidadeBase = Q(u"2"_s);
    item.ControlaLote = true;
    item.ControlaNumeroSerie = true;
    // The lot ids differ from the ids of the serial numbers, so a result that mixed up the two
    // fields would show. S3 and S4 share lot 30.
    item.SeriesDisponiveis = {{1, u"S1"_s, 10, u"L1"_s, Hoje},
                              {2, u"S2"_s, 20, u"L2"_s, Hoje.addDays(-1)},
                              {3, u"S3"_s, 30, u"L3"_s, QDate()},
                              {4, u"S4"_s, 30, u"L3"_s, QDate()}};
    return item;
}

// Joins column 3, the quantity, row by row: A emptied and 10 in B reads as "|10".
// QTableWidget::item gives null for a cell never filled, so the grid passed in must have this
// column filled in its rows.
QString Quantidades(const QTableWidget *AGrade)
{
    QStringList textos;
    for (int linha = 0; linha < AGrade->rowCount(); ++linha)
        textos.append(AGrade->item(linha, 3)->text());
    return textos.join(u'|');
}

// Joined in list order, so one comparison covers the texts, their order and their number.
QString Entradas(const QListWidget *ALista)
{
    QStringList textos;
    for (int i = 0; i < ALista->count(); ++i)
        textos.append(ALista->item(i)->text());
    return textos.join(u'|');
}

// Types ATexto in the reading field and presses Enter, as a scanner does.
void Ler(TCampoTexto *ACampo, const QString &ATexto)
{
    // The keys go to the application's focus widget, not to ACampo directly, so they land where a
    // real keyboard's would. That widget is null while no window has the focus, which is why the
    // tests call Ativar first.
    ACampo->setFocus(Qt::TabFocusReason);
    // toLatin1 gives 0 for a character outside Latin-1, so ATexto has to stay within it.
    for (const QChar caractere : ATexto)
        QTest::keyClick(QApplication::focusWidget(), caractere.toLatin1());
    Tecla(Qt::Key_Return);
}

// Counts the warning beeps while it lives.
class TBipesContados final
{
public:
    // The callback captures this and counts in the object itself, so the object must stay where it
    // was built for as long as the signal is installed.
    TBipesContados()
        : FAnterior(DefinirSinalAviso([this] { ++FBipes; }))
    {}
    ~TBipesContados() { DefinirSinalAviso(FAnterior); }
    int Bipes() const { return FBipes; }

private:
    // Declared before FAnterior, whose initialiser installs the callback, so the count is already
    // 0 when the first beep can come.
    int FBipes = 0;
    TSinalAviso FAnterior;
};

// Today, for the serial numbers' lots.
class THojeFixo final
{
public:
    // Answers 14/12/2026 at 09:30 however often it is asked, so the lots' validity does not depend
    // on the day the tests run.
    THojeFixo()
        : FAnterior(DefinirRelogioDocumento([] { return QDateTime(Hoje, QTime(9, 30)); }))
    {}
    ~THojeFixo() { DefinirRelogioDocumento(FAnterior); }

private:
    TRelogioDocumento FAnterior;
};

struct TCasoConfirmacaoForm
{
    const char *Nome;
    QString Digitado; // in B's row, with the comma; A emptied
    QString Mensagem; // empty: confirmed
};

} // namespace

} // namespace tst_venda_rastreio_form

// Lets QFETCH take the struct out of a QVariant. The macro has to stand at global scope, hence the
// namespace closed above and opened again below.
Q_DECLARE_METATYPE(tst_venda_rastreio_form::TCasoConfirmacaoForm)

namespace tst_venda_rastreio_form {

// Qt Test runs the private slots as tests, except the one ending in _data, which supplies the rows
// for its namesake. The class has Q_OBJECT inside a .cpp, so the .moc must be included at the end.
class TTesteVendaRastreioForm final : public QObject
{
    Q_OBJECT

private slots:
    // Lots read with the keyboard against the suggestion: the grid, the warning with its beep, the check,
    // a quantity of seven decimals refused, and the suggestion used again, which returns no lots.
    void LotesLidosComTeclas()
    {
        const TVendaRastreabilidadeItem item = ItemLotes();
        TVendaSaidaItem saida;
        TDialogosRoteirizadosInstalados dialogos;
        TBipesContados bipes;
        QStringList passos;
        // Acts as the user during Executar below, so it has to be registered first. It captures
        // passos and bipes by reference; both outlive that call.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaRastreioForm *>(ADialogo);
            // With the wrong dialog, or one that does not activate, passos stays empty and the
            // comparison after Executar fails, instead of keys being sent to no widget.
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // One text per step: quantities, warning, sum, check and beeps so far, split by " / ".
            // An empty warning leaves the gap in "6|4 /  / Saem 10 de 10". The steps are gathered
            // and compared later because QCOMPARE returns without a value, which a lambda
            // returning int cannot do.
            const auto passo = [&](const QString &ANome) {
                passos.append(ANome + u": "_s + Quantidades(dialogo->grdLotes) + u" / "_s + dialogo->Aviso() +
                              u" / "_s + dialogo->lblSomaLotes->text() + u" / "_s +
                              dialogo->lblConferencia->text() + u" / bipes "_s +
                              QString::number(bipes.Bipes()));
            };
            passos.append(dialogo->windowTitle() + u" | "_s + dialogo->lblProduto->text() + u" | "_s +
                          dialogo->lblQuantidade->text() + u" | "_s +
                          QApplication::focusWidget()->objectName() + u" | "_s + dialogo->lblOrigem->text());
            passo(u"aberto"_s);
            // The first reading on an untouched suggestion drops its 6|4, and B takes the 10 units
            // then lacking. Lower case finds the lot too.
            Ler(dialogo->edtLerLote, u"b"_s);
            passo(u"b"_s);
            // After a reading that counts, the field is empty for the next one and the grid stands
            // on the lot's row, 1 for B.
            if (dialogo->edtLerLote->text().isEmpty() && dialogo->grdLotes->currentRow() == 1)
                passos.append(u"campo vazio, linha de B"_s);
            // B already covers 10 of 10, so A adds nothing: the quantities stay and the first beep
            // comes with the warning.
            Ler(dialogo->edtLerLote, u"A"_s);
            passo(u"A"_s);
            Ler(dialogo->edtLerLote, u"Z"_s);
            passo(u"Z"_s);
            // The refused text stays selected, so the next reading types over it.
            if (dialogo->edtLerLote->selectedText() == u"Z"_s)
                passos.append(u"Z selecionado"_s);
            // Seven decimals typed in A's row: the finishing could not send them.
            dialogo->grdLotes->setCurrentCell(0, 3);
            dialogo->grdLotes->setFocus(Qt::TabFocusReason);
            // The focus widget is asked for again at every key: the first key opens the cell's
            // editor, and the following ones have to reach that editor, not the grid.
            for (const QChar caractere : Local(u"0,0000001"_s))
                QTest::keyClick(QApplication::focusWidget(), caractere.toLatin1());
            Tecla(Qt::Key_Return);
            // The cell's editor hands its text over once the key's event is done.
            QCoreApplication::processEvents();
            // The edit itself gives no warning: the one about Z is still shown and the beeps stay
            // at 2. Only the sum and the check change.
            passo(u"sete casas"_s);
            passos.append(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }) +
                          u" em "_s + QApplication::focusWidget()->objectName());
            // Z was refused and is still in the field, so it goes before B is typed.
            dialogo->edtLerLote->clear();
            // B's own row is fine, yet the reading is refused while A's holds 0,0000001, since
            // what is lacking cannot be worked out from an invalid sum. The grid stays as it was
            // and the third beep comes.
            Ler(dialogo->edtLerLote, u"B"_s);
            passo(u"B com a grade inválida"_s);
            // Overwrites the invalid quantity as well and clears the warning, so the line checks
            // again without a beep.
            QTest::mouseClick(dialogo->btnUsarSugestao, Qt::LeftButton);
            passo(u"sugestão"_s);
            passos.append(dialogo->lblOrigem->text() + (dialogo->btnUsarSugestao->isEnabled()
                                                            ? u" (botão ativo)"_s
                                                            : u" (botão inativo)"_s));
            // A dialog still visible after the click did not accept the confirmation, and is
            // answered with Rejected.
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        });
        // The line is by lot, so this serial number must be gone from the result. Starting with an
        // empty list would not show that old contents are replaced.
        saida.Lotes = {};
        saida.Series = {{9, u"X"_s, 0, {}}};
        const bool confirmado = TVendaRastreioForm::Executar(nullptr, item, saida);

        const QString jaSomam =
            u"Os lotes já somam a quantidade do item. Para trocar, apague a quantidade de um lote na grade."_s;
        const QString sugestao = u"Sugestão do sistema: sai primeiro o lote que vence antes. Leia ou mude um "
                                 u"lote para escolher outro."_s;
        // Follows the order of the steps above, so a step added there needs its text here. The two
        // texts with a decimal go through Local.
        const QStringList esperados = {
            u"Lotes do item | 2. Vacina tríplice | 10 | edtLerLote | "_s + sugestao,
            u"aberto: 6|4 /  / Saem 10 de 10 / Quantidades conferem / bipes 0"_s,
            u"b: |10 /  / Saem 10 de 10 / Quantidades conferem / bipes 0"_s,
            u"campo vazio, linha de B"_s,
            u"A: |10 / "_s + jaSomam + u" / Saem 10 de 10 / Quantidades conferem / bipes 1"_s,
            u"Z: |10 / O lote Z não pode sair deste local: ele não está aqui, venceu ou não tem saldo. / "
            u"Saem 10 "
            u"de 10 / Quantidades conferem / bipes 2"_s,
            u"Z selecionado"_s,
            Local(u"sete casas: 0,0000001|10 / "_s) +
                u"O lote Z não pode sair deste local: ele não está aqui, "
                u"venceu ou não tem saldo. / Há uma quantidade inválida "
                u"na grade. / Confira as quantidades / bipes 2"_s,
            u"Há uma quantidade inválida na grade de lotes. em grdLotes"_s,
            Local(u"B com a grade inválida: 0,0000001|10 / "_s) +
                u"Corrija a quantidade inválida na grade antes de ler. / Há uma quantidade inválida na "
                u"grade. / "
                u"Confira as quantidades / bipes 3"_s,
            u"sugestão: 6|4 /  / Saem 10 de 10 / Quantidades conferem / bipes 3"_s,
            sugestao + u" (botão inativo)"_s,
        };
        QCOMPARE(passos, esperados);
        // The suggestion untouched: no lots, so the server applies its own.
        QVERIFY(confirmado);
        QCOMPARE(saida.Sequencia, 2);
        QVERIFY(saida.Lotes.isEmpty());
        QVERIFY(saida.Series.isEmpty());
    }

    // The user's lots come back, one per non-zero row, marked as typed; a line opened with lots given shows
    // them as the user's.
    void LotesDoUsuarioVoltam()
    {
        const TVendaRastreabilidadeItem item = ItemLotes();
        TVendaSaidaItem saida;
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaRastreioForm *>(ADialogo);
            Ativar(dialogo);
            Ler(dialogo->edtLerLote, u"B"_s);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        });
        QVERIFY(TVendaRastreioForm::Executar(nullptr, item, saida));
        // A's row was emptied by the reading of B and gives no entry, so B stands at index 0 with
        // the full 10.
        QCOMPARE(saida.Lotes.size(), 1);
        QCOMPARE(saida.Lotes.at(0).Lote.Id, 2);
        QCOMPARE(saida.Lotes.at(0).Lote.Codigo, u"B"_s);
        QCOMPARE(saida.Lotes.at(0).Lote.QuantidadeBase, Q(u"10"_s));
        QCOMPARE(saida.Lotes.at(0).OrigemIdentificacao, u"I"_s);

        // Built without a parent, so the unique_ptr owns it. A is not in saida and its row is
        // empty, not filled with the suggested 6.
        std::unique_ptr<TVendaRastreioForm> dialogo(CriarFormulario<TVendaRastreioForm>(nullptr));
        dialogo->MostrarItem(item, saida);
        QCOMPARE(Quantidades(dialogo->grdLotes), u"|10"_s);
        QCOMPARE(dialogo->lblOrigem->text(),
                 u"Informado por você. Para voltar ao que o sistema sugeriu, use a sugestão."_s);
        QVERIFY(dialogo->btnUsarSugestao->isEnabled());
    }

    // No lot with balance here: one empty row nobody can type in, and Confirmar says why.
    void SemLotesDisponiveis()
    {
        TVendaRastreabilidadeItem item = ItemLotes();
        // The suggestion goes as well, since it names lots that have just left the available list.
        item.LotesDisponiveis.clear();
        item.LotesSugeridos.clear();
        std::unique_ptr<TVendaRastreioForm> dialogo(CriarFormulario<TVendaRastreioForm>(nullptr));
        dialogo->MostrarItem(item, {});
        // The single row stands for no lot at all, so its cell may not exist; the null test has to
        // come before flags().
        QCOMPARE(dialogo->grdLotes->rowCount(), 1);
        const QTableWidgetItem *celula = dialogo->grdLotes->item(0, 3);
        QVERIFY(!celula || !celula->flags().testFlag(Qt::ItemIsEditable));
        QCOMPARE(dialogo->lblOrigem->text(),
                 u"Nenhum lote deste local está dentro da validade e com saldo."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 u"Os lotes deste local, dentro da validade, não somam a quantidade do item."_s);
    }

    void ConfirmacaoDosLotes_data()
    {
        QTest::addColumn<TCasoConfirmacaoForm>("caso");
        // A is emptied for these rows, so B's quantity is the whole sum: 10 checks, 9,5 falls
        // short. 11 breaks both rules, the balance of 10 and the sum of 10, and the balance is the
        // one reported.
        const QList<TCasoConfirmacaoForm> casos = {
            {"conferindo", u"10"_s, {}},
            {"sete casas", u"0,0000001"_s, u"Há uma quantidade inválida na grade de lotes."_s},
            {"acima do saldo", u"11"_s, u"O lote B tem 10 de saldo, e não dá para tirar 11 dele."_s},
            {"soma curta", u"9,5"_s, u"Os lotes somam 9,5, e o item tem 10."_s},
        };
        for (const TCasoConfirmacaoForm &caso : casos)
            QTest::addRow("%s", caso.Nome) << caso;
    }

    // Typed in the grid's cell: what Confirmar says, the focus back on the grid.
    void ConfirmacaoDosLotes()
    {
        QFETCH(TCasoConfirmacaoForm, caso);
        std::unique_ptr<TVendaRastreioForm> dialogo(CriarFormulario<TVendaRastreioForm>(nullptr));
        dialogo->MostrarItem(ItemLotes(), {});
        QVERIFY(Ativar(dialogo.get()));
        dialogo->grdLotes->item(0, 3)->setText(QString());
        dialogo->grdLotes->item(1, 3)->setText(Local(caso.Digitado));
        // The focus leaves the grid first, so finding it there after a refusal shows that the
        // refusal moved it.
        dialogo->edtLerLote->setFocus();
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 caso.Mensagem.isEmpty() ? SemExcecao() : Local(caso.Mensagem));
        if (!caso.Mensagem.isEmpty())
            QCOMPARE(QApplication::focusWidget(), dialogo->grdLotes);
    }

    // Serial numbers read with the keyboard: a lot expired yesterday refused, one expiring today taken; the
    // removal with nothing selected, then of the entry selected; the count checked on Confirmar.
    void SeriesLidasComTeclas()
    {
        // Declared before the form, so the fixed clock is in place when the form is built and
        // until it is destroyed.
        THojeFixo hoje;
        TBipesContados bipes;
        std::unique_ptr<TVendaRastreioForm> dialogo(CriarFormulario<TVendaRastreioForm>(nullptr));
        dialogo->MostrarItem(ItemSeries(), {});
        QVERIFY(Ativar(dialogo.get()));
        QCOMPARE(QApplication::focusWidget(), dialogo->edtLerSerie);
        // Hidden although the item controls lots too: on a serial number line the lot comes with
        // the number.
        QVERIFY(!dialogo->grdLotes->isVisibleTo(dialogo.get()));
        QCOMPARE(dialogo->lblAjudaSeries->text(), u"Uma série por unidade. O lote vem da própria série."_s);
        QVERIFY(!dialogo->btnRemoverSerie->isEnabled());

        Ler(dialogo->edtLerSerie, u"S2"_s);
        QCOMPARE(dialogo->Aviso(), u"A série S2 é do lote L2, que venceu em 13/12/2026."_s);
        QCOMPARE(dialogo->edtLerSerie->selectedText(), u"S2"_s);
        QCOMPARE(bipes.Bipes(), 1);
        dialogo->edtLerSerie->clear();
        // An accepted reading clears the earlier warning, and the entry shows the number as the
        // item holds it, S1, not the s1 typed.
        Ler(dialogo->edtLerSerie, u"s1"_s);
        QCOMPARE(dialogo->Aviso(), QString());
        QCOMPARE(Entradas(dialogo->lstSeries), u"S1    lote L1"_s);
        QCOMPARE(dialogo->lblFaltam->text(), u"Lidas 1 de 2"_s);
        QCOMPARE(dialogo->lblConferencia->text(), u"Falta conferir séries"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 u"Leia uma série por unidade: são 2 unidade(s) e 1 série(s) lida(s)."_s);

        dialogo->lstSeries->setCurrentRow(-1);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->btnRemoverSerieClick(); }),
                 u"Selecione a série a remover."_s);
        dialogo->lstSeries->setCurrentRow(0);
        // The focus is put on the list so that ending up in the reading field can only come from
        // the removal.
        dialogo->lstSeries->setFocus();
        dialogo->btnRemoverSerieClick();
        QCOMPARE(dialogo->lstSeries->count(), 0);
        QCOMPARE(QApplication::focusWidget(), dialogo->edtLerSerie);

        // S1 can be read again once removed. S1 and S3 make up the 2 units, so S4 is refused
        // though its lot has not expired.
        for (const QString &numero : {u"S1"_s, u"S3"_s, u"S4"_s})
            Ler(dialogo->edtLerSerie, numero);
        QCOMPARE(dialogo->Aviso(), u"Todas as séries deste item já foram lidas."_s);
        QCOMPARE(dialogo->lblConferencia->text(), u"Séries conferidas"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }), SemExcecao());
        const TVendaSaidaItem saida = dialogo->SaidaInformada();
        QCOMPARE(saida.Sequencia, 5);
        // Kept in reading order, so index 1 is S3, with lot 30 taken from the item. Lotes stays
        // empty because the serial numbers carry their lots.
        QCOMPARE(saida.Series.size(), 2);
        QCOMPARE(saida.Series.at(1).Id, 3);
        QCOMPARE(saida.Series.at(1).IdLote, 30);
        QCOMPARE(saida.Series.at(1).CodigoLote, u"L3"_s);
        QVERIFY(saida.Lotes.isEmpty());
    }
};

QUELVORA_TESTE_MAIN(tst_venda_rastreio_form, TTesteVendaRastreioForm)

} // namespace tst_venda_rastreio_form

#include "tst_venda_rastreio_form.moc"
