// The sale's finishing dialog run as the sale page runs it, answered through the dialog seam: the instalments
// moved and changed in their own dialog with the sum checked against the total, the traced lines read in the
// lot and serial dialog and checked before Finalizar, and what comes back on Finalizar and on Cancelar.
#include "framework/base/excecoes.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "sales/venda_finalizacao_form.h"
#include "sales/venda_parcela_form.h"
#include "sales/venda_rastreio_form.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_finalizacao_form {

namespace {

TVendaParcela Parcela(int ANumero, QDate AVencimento, const char *AValor)
{
    TVendaParcela parcela;
    parcela.Numero = ANumero;
    parcela.Vencimento = AVencimento;
    parcela.Valor = D(AValor);
    parcela.ValorLiquidado = D("0");
    return parcela;
}

// "30/60/90" on a sale of 300,00: three instalments of 100,00, five days of tolerance.
TVendaPreparacaoFinalizacao Preparacao(bool APodeAlterarParcelas,
                                       QList<TVendaRastreabilidadeItem> AItens = {})
{
    // The total equals the sum of the instalments, 3 × 100.00, so the untouched proposal passes
    // the check and a change of one cent breaks it. The due dates lie 30 days apart: 10 January, 9
    // February, 11 March. Without AItens there are no traced lines and the dialog hides that part.
    TVendaPreparacaoFinalizacao preparacao;
    preparacao.IdCondicaoPagamento = 4;
    preparacao.DescricaoCondicaoPagamento = u"30/60/90 dias"_s;
    preparacao.DiasTolerancia = 5;
    preparacao.PodeAlterarParcelas = APodeAlterarParcelas;
    preparacao.TotalVenda = D("300.00");
    preparacao.Parcelas = {Parcela(1, QDate(2027, 1, 10), "100.00"), Parcela(2, QDate(2027, 2, 9), "100.00"),
                           Parcela(3, QDate(2027, 3, 11), "100.00")};
    preparacao.Itens = std::move(AItens);
    return preparacao;
}

// Line 1: 5 doses of a vaccine by lot, the server suggesting lot L-01.
TVendaRastreabilidadeItem LinhaLoteSugerido()
{
    // The suggestion covers the whole quantity, 5 of 5, with 10 available in the lot; that is why
    // the line counts as complete without being opened.
    TVendaRastreabilidadeItem item;
    item.Sequencia = 1;
    item.DescricaoProduto = u"Vacina"_s;
    item.DescricaoApresentacao = u"Dose"_s;
    item.QuantidadeBase = D("5");
    item.ControlaLote = true;
    item.LotesDisponiveis = {{71, u"L-01"_s, QDate(2030, 1, 31), D("10")}};
    TVendaLoteSaida sugerido;
    sugerido.Lote.Id = 71;
    sugerido.Lote.Codigo = u"L-01"_s;
    sugerido.Lote.QuantidadeBase = D("5");
    sugerido.OrigemIdentificacao = u"S"_s;
    item.LotesSugeridos = {sugerido};
    return item;
}

// Line 2: two phones, one serial number each.
TVendaRastreabilidadeItem LinhaSerie()
{
    // Three serials are available for a quantity of two and none is suggested, so the line stays
    // incomplete until two are read.
    TVendaRastreabilidadeItem item;
    item.Sequencia = 2;
    item.DescricaoProduto = u"Celular"_s;
    item.DescricaoApresentacao = u"Unidade"_s;
    item.QuantidadeBase = D("2");
    item.ControlaNumeroSerie = true;
    item.SeriesDisponiveis = {{901, u"SN-001"_s, 0, QString(), QDate()},
                              {902, u"SN-002"_s, 0, QString(), QDate()},
                              {903, u"SN-003"_s, 0, QString(), QDate()}};
    return item;
}

QString TextoParcelas(const QList<TVendaParcela> &AParcelas)
{
    // Uses ISO dates and values with a dot and two decimals, unlike the form shown on screen,
    // giving for example 1 2027-01-10 100.00.
    QStringList textos;
    for (const TVendaParcela &parcela : AParcelas)
        textos.append(QString::number(parcela.Numero) + u' ' + parcela.Vencimento.toString(Qt::ISODate) +
                      u' ' + parcela.Valor.ParaTextoComEscala(2));
    return textos.join(u"; "_s);
}

QString TextoSaidas(const QList<TVendaSaidaItem> &ASaidas)
{
    // Empty brackets are kept, so an exit without lots or serials still shows up: 1 lotes []
    // séries []. A serial shows its id and number, which checks that a typed number was matched to
    // the right record.
    QStringList textos;
    for (const TVendaSaidaItem &saida : ASaidas) {
        QStringList lotes;
        for (const TVendaLoteSaida &lote : saida.Lotes)
            lotes.append(lote.Lote.Codigo);
        QStringList series;
        for (const TVendaSerieSaida &serie : saida.Series)
            series.append(QString::number(serie.Id) + u' ' + serie.Numero);
        textos.append(QString::number(saida.Sequencia) + u" lotes ["_s + lotes.join(u',') + u"] séries ["_s +
                      series.join(u',') + u']');
    }
    return textos.join(u"; "_s);
}

// The grid's rows, cells joined by " | ", rows by " / ".
QString Linhas(const QTableWidget *AGrade)
{
    QStringList linhas;
    for (int linha = 0; linha < AGrade->rowCount(); ++linha) {
        QStringList celulas;
        // QTableWidget gives null for a cell that was never filled; it becomes an empty text, so
        // the later cells keep their column.
        for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
            celulas.append(AGrade->item(linha, coluna) ? AGrade->item(linha, coluna)->text() : QString());
        linhas.append(celulas.join(u" | "_s));
    }
    return linhas.join(u" / "_s);
}

QString Cabecalhos(const QTableWidget *AGrade)
{
    QStringList titulos;
    for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
        titulos.append(AGrade->horizontalHeaderItem(coluna)->text());
    return titulos.join(u" | "_s);
}

// The palette entry of a colour (-1 for none of them).
int EntradaDaCor(const QColor &ACor)
{
    for (int entrada = 0; entrada < QuantidadeCoresPaleta; ++entrada)
        if (CorPaleta(entrada) == ACor)
            return entrada;
    return -1;
}

int EntradaDaCor(const QLabel *ARotulo)
{
    return EntradaDaCor(ARotulo->palette().color(QPalette::WindowText));
}

// Selects the row and double-clicks it, as a person opens a line.
void DuploClique(QTableWidget *AGrade, int ALinha)
{
    // The rectangle is in viewport coordinates, so the events go to the viewport and not to the
    // grid. The cell in column 0 has to exist, as its position is taken from the item.
    const QPoint celula = AGrade->visualItemRect(AGrade->item(ALinha, 0)).center();
    QTest::mouseClick(AGrade->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(AGrade->viewport(), Qt::LeftButton, {}, celula);
}

// Finalizar pressed: the outcome is the dialog's result, or the marks that keep it open.
int Finalizar(TVendaFinalizacaoForm *ADialogo, QString &AMarcas)
{
    QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
    // A dialog still visible after the click has refused to close. Its marks are read now, while
    // they are on screen, and Rejected is returned so that the scripted modal call ends and
    // Executar reports no confirmation.
    if (ADialogo->isVisible()) {
        AMarcas = MarcasComMensagens(ADialogo);
        return int(QDialog::Rejected);
    }
    return ADialogo->result();
}

} // namespace

// The modal tests queue one answer per dialog, in the order in which the dialogs open, and then
// call Executar; the answers run inside that call. They collect what they see into local strings,
// compared after Executar returns, because QCOMPARE returns without a value on failure and would
// not compile in a lambda that returns int.
class TTesteVendaFinalizacaoForm final : public QObject
{
    Q_OBJECT

    struct TCasoParcela
    {
        bool PodeAlterar = false;
        int Linha = -1; // the instalment opened; -1: none
        bool PorDuploClique = false;
        int DiasAMais = 0;
        QString Valor; // typed in the instalment dialog (Brazilian form); empty: untouched
        QString Soma;
        // Tells both whether the sum matches the total and whether Executar is expected to return
        // true, as nothing else stops the dialog in these cases.
        bool Conferem = true;
        QString Esperado; // the instalments returned, or the marks that kept the dialog open
    };

    static QList<std::pair<const char *, TCasoParcela>> CasosParcela()
    {
        const QString proposta = u"1 2027-01-10 100.00; 2 2027-02-09 100.00; 3 2027-03-11 100.00"_s;
        // The first case returns the proposal as it is. Four more days turn 2027-02-09 into
        // 2027-02-13, inside the tolerance of 5 and with the sum unchanged, so the dialog closes
        // even without the right to change values. 100,01 in one instalment gives 300,01, and
        // 99,99 gives 299,99; either keeps the dialog open over a single cent.
        return {
            {"nada alterado", {false, -1, false, 0, {}, u"300,00"_s, true, proposta}},
            {"vencimento empurrado sem o direito",
             {false,
              1,
              true,
              4,
              {},
              u"300,00"_s,
              true,
              u"1 2027-01-10 100.00; 2 2027-02-13 100.00; 3 2027-03-11 100.00"_s}},
            {"um centavo a mais",
             {true, 0, false, 0, u"100,01"_s, u"300,01"_s, false,
              u"grdParcelas: A soma das parcelas precisa ser igual ao total da venda."_s}},
            {"um centavo a menos por duplo clique",
             {true, 2, true, 0, u"99,99"_s, u"299,99"_s, false,
              u"grdParcelas: A soma das parcelas precisa ser igual ao total da venda."_s}},
        };
    }

private slots:
    // Without traced lines only the instalments count: the traced part is hidden, the help line names the
    // tolerance as the right allows, the instalment dialog opens with or without its value, and the sum
    // decides whether Finalizar closes.
    void parcelas_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosParcela().size(); ++i)
            QTest::addRow("%s", CasosParcela().at(i).first) << i;
    }

    void parcelas()
    {
        QFETCH(int, caso);
        // Copied, not held by reference, because the list is a temporary that is gone after this
        // statement.
        const TCasoParcela c = CasosParcela().at(caso).second;
        TDialogosRoteirizadosInstalados dialogos;
        QString abertura;
        QString valorParcela;
        QString soma;
        QString marcas;
        // This first answer runs for the finishing dialog and is still running when its click
        // opens the instalment dialog, which takes the second answer. Locals can be captured by
        // reference, as both run before Executar returns.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaFinalizacaoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // Taken before a click, so it records the dialog as it opens: texts, grid, hidden
            // traced part and the widget that has the focus.
            abertura =
                QStringList{dialogo->windowTitle(),
                            dialogo->btnConfirmar()->text(),
                            dialogo->lblCondicaoValor->text(),
                            dialogo->lblTotalValor->text(),
                            dialogo->lblAjuda->text(),
                            Cabecalhos(dialogo->grdParcelas),
                            Linhas(dialogo->grdParcelas),
                            dialogo->pnlRastreio->isVisibleTo(dialogo) ? u"rastreio"_s : u"sem rastreio"_s,
                            QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                        : QString()}
                    .join(u" # "_s);
            if (c.Linha >= 0) {
                if (c.PorDuploClique)
                    DuploClique(dialogo->grdParcelas, c.Linha);
                else {
                    dialogo->grdParcelas->setCurrentCell(c.Linha, 0);
                    QTest::mouseClick(dialogo->btnAlterarParcela, Qt::LeftButton);
                }
            }
            // The instalment dialog has closed by now, since the click returns after it ends, so
            // the texts and colours are those of the changed instalments.
            soma = dialogo->lblSoma->text() + u" ("_s + QString::number(EntradaDaCor(dialogo->lblSoma)) +
                   u") "_s + dialogo->lblConferencia->text() + u" ("_s +
                   QString::number(EntradaDaCor(dialogo->lblConferencia)) + u')';
            return Finalizar(dialogo, marcas);
        });
        // Queued only when the case opens an instalment; otherwise the answer would never be used.
        if (c.Linha >= 0)
            dialogos->ResponderModal([&](QDialog *ADialogo) {
                auto *dialogo = qobject_cast<TVendaParcelaForm *>(ADialogo);
                if (!dialogo || !Ativar(dialogo))
                    return int(QDialog::Rejected);
                valorParcela = dialogo->windowTitle() + u' ' +
                               (dialogo->edtValor->isReadOnly() ? u"só leitura"_s : u"editável"_s);
                dialogo->dtpVencimento->setDate(dialogo->dtpVencimento->date().addDays(c.DiasAMais));
                if (!c.Valor.isEmpty())
                    Redigitar(dialogo->edtValor, Num(c.Valor));
                QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
                return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
            });

        // Filled on purpose with a recognisable instalment and exit, so the counts at the end show
        // that Executar replaces or empties what the caller passed in.
        QList<TVendaParcela> parcelas{Parcela(9, QDate(2020, 1, 1), "1")};
        QList<TVendaSaidaItem> itens{TVendaSaidaItem{9, {}, {}}};
        const bool confirmado =
            TVendaFinalizacaoForm::Executar(nullptr, Preparacao(c.PodeAlterar), parcelas, itens);

        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        const QString ajuda =
            c.PodeAlterar ? u"Você pode mudar valor e vencimento. A condição tolera 5 dia(s) de folga no "_s
                            u"vencimento."_s
                          : u"Você pode empurrar o vencimento em até 5 dia(s). Mudar valor exige permissão "_s
                            u"própria."_s;
        QCOMPARE(abertura, u"Finalizar a venda # Finalizar # 30/60/90 dias # R$ "_s + Num(u"300,00"_s) +
                               u" # "_s + ajuda + u" # Nº | Vencimento | Valor (R$) # 1 | 10/01/2027 | "_s +
                               Num(u"100,00"_s) + u" / 2 | 09/02/2027 | "_s + Num(u"100,00"_s) +
                               u" / 3 | 11/03/2027 | "_s + Num(u"100,00"_s) +
                               u" # sem rastreio # grdParcelas"_s);
        // Rows count from 0 and instalments from 1, so row 1 opens Parcela 2. Whether the value
        // can be edited follows the right, not the way the dialog was opened.
        if (c.Linha >= 0)
            QCOMPARE(valorParcela, Formatar(u"Parcela %d "_s, c.Linha + 1) +
                                       (c.PodeAlterar ? u"editável"_s : u"só leitura"_s));
        // The numbers in brackets are palette entries found by EntradaDaCor. When the sum is off,
        // the sum goes from 4 to 17 and the verdict from 13 to 17.
        QCOMPARE(soma,
                 u"Soma das parcelas: R$ "_s + Num(c.Soma) +
                     (c.Conferem ? u" (4) Valores conferem (13)"_s : u" (17) Valores não conferem (17)"_s));
        // Esperado holds either the returned instalments or the marks; since confirmado is checked
        // right after, a case cannot pass by taking the wrong side.
        QCOMPARE(confirmado ? TextoParcelas(parcelas) : marcas, c.Esperado);
        QCOMPARE(confirmado, c.Conferem);
        // Never a new instalment or a lost one; without traced lines nothing leaves by lot or serial.
        QCOMPARE(parcelas.size(), confirmado ? 3 : 0);
        QCOMPARE(itens.size(), 0);
    }

    // The traced lines: a lot line the server suggested for counts as complete unopened; a serial line does
    // not until every unit is read; a reading cancelled changes nothing. Finalizar returns one exit per
    // traced line with its Sequencia.
    void rastreio_data()
    {
        // coresEsperadas has one palette entry per grid row: 13 15 means that the first line is
        // complete and the second is not.
        QTest::addColumn<bool>("comSerie");
        QTest::addColumn<bool>("lerSeries");
        QTest::addColumn<bool>("cancelarLeitura");
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<QString>("coresEsperadas");
        QTest::addColumn<QString>("esperado");
        const QString sugestao = u"1. Vacina | Sugestão: L-01 (5)"_s;
        // The unopened lot line yields an exit with its Sequencia but without lots; the suggested
        // L-01 shows in the grid and is not copied into the output.
        QTest::addRow("lote sugerido, sem abrir")
            << false << false << false << sugestao << u"13"_s << u"1 lotes [] séries []"_s;
        QTest::addRow("série sem ler")
            << true << false << false << sugestao + u" / 2. Celular | 0 de 2 série(s) lida(s)"_s << u"13 15"_s
            << u"grdRastreio: Leia as séries e confira os lotes de cada item antes de finalizar."_s;
        QTest::addRow("séries lidas")
            << true << true << false << sugestao + u" / 2. Celular | 2 de 2 série(s) lida(s)"_s << u"13 13"_s
            << u"1 lotes [] séries []; 2 lotes [] séries [901 SN-001,902 SN-002]"_s;
        // Both serials are read before the cancel, so 0 de 2 shows that they were held by the
        // reading dialog and not written to the line.
        QTest::addRow("leitura cancelada")
            << true << true << true << sugestao + u" / 2. Celular | 0 de 2 série(s) lida(s)"_s << u"13 15"_s
            << u"grdRastreio: Leia as séries e confira os lotes de cada item antes de finalizar."_s;
    }

    void rastreio()
    {
        QFETCH(bool, comSerie);
        QFETCH(bool, lerSeries);
        QFETCH(bool, cancelarLeitura);
        QFETCH(QString, linhas);
        QFETCH(QString, coresEsperadas);
        QFETCH(QString, esperado);
        QList<TVendaRastreabilidadeItem> itens{LinhaLoteSugerido()};
        if (comSerie)
            itens.append(LinhaSerie());

        TDialogosRoteirizadosInstalados dialogos;
        QString vistos;
        QStringList cores;
        QString marcas;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaFinalizacaoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // Leaves early when the traced part is hidden or its headings differ; vistos and cores
            // then stay empty and the comparisons below fail.
            if (!dialogo->pnlRastreio->isVisibleTo(dialogo) ||
                Cabecalhos(dialogo->grdRastreio) != u"Item | O que sai"_s)
                return int(QDialog::Rejected);
            // Row 1 is the serial line, which exists only with comSerie, so lerSeries has to come
            // with it.
            if (lerSeries) {
                dialogo->grdRastreio->setCurrentCell(1, 0);
                QTest::mouseClick(dialogo->btnInformarRastreio, Qt::LeftButton);
            }
            vistos = Linhas(dialogo->grdRastreio);
            // "O que sai" in the success colour for a complete line, in the warning one otherwise.
            for (int linha = 0; linha < dialogo->grdRastreio->rowCount(); ++linha)
                cores.append(QString::number(
                    EntradaDaCor(AjusteDaGrade(dialogo->grdRastreio)->VisualCelula(1, linha).CorTexto)));
            return Finalizar(dialogo, marcas);
        });
        if (lerSeries)
            dialogos->ResponderModal([&](QDialog *ADialogo) {
                auto *dialogo = qobject_cast<TVendaRastreioForm *>(ADialogo);
                if (!dialogo || !Ativar(dialogo))
                    return int(QDialog::Rejected);
                auto *leitura = dialogo->findChild<QLineEdit *>(u"edtLerSerie"_s);
                if (!leitura)
                    return int(QDialog::Rejected);
                // The second serial is typed in lower case and comes back as 902 SN-002, so the
                // match ignores case. Return enters each one, and the focus is set again before
                // the next.
                for (const QString &serie : {u"SN-001"_s, u"sn-002"_s}) {
                    leitura->setFocus(Qt::TabFocusReason);
                    Escrever(leitura, serie);
                    QTest::keyClick(leitura, Qt::Key_Return);
                }
                if (cancelarLeitura)
                    return int(QDialog::Rejected);
                QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
                return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
            });

        QList<TVendaParcela> parcelas;
        QList<TVendaSaidaItem> saidas;
        const bool confirmado =
            TVendaFinalizacaoForm::Executar(nullptr, Preparacao(false, itens), parcelas, saidas);

        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        // No answer left over proves that the reading dialog really opened when lerSeries asked
        // for it.
        QCOMPARE(dialogos->RespostasPendentes(), 0);
        QCOMPARE(vistos, linhas);
        QCOMPARE(cores.join(u' '), coresEsperadas);
        QCOMPARE(confirmado ? TextoSaidas(saidas) : marcas, esperado);
        if (!confirmado)
            QCOMPARE(saidas.size(), 0);
    }

    // "Alterar parcela" and "Ler e conferir" with no row selected refuse before any dialog opens.
    void semSelecao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // Built without Executar because nothing modal runs here; the test owns the form and calls
        // its actions directly.
        std::unique_ptr<TVendaFinalizacaoForm> dialogo(CriarFormulario<TVendaFinalizacaoForm>(nullptr));
        // Both grids get rows, so the refusals come from the missing selection and not from an
        // empty grid.
        dialogo->MostrarPreparacao(Preparacao(true, {LinhaLoteSugerido()}));
        // Clears the current row in case filling the grids has set one.
        dialogo->grdParcelas->setCurrentCell(-1, -1);
        dialogo->grdRastreio->setCurrentCell(-1, -1);
        // The actions are called directly, so the exception reaches MensagemDaFalha without
        // passing through Qt's event handling, which does not support exceptions.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AlterarParcela(); }),
                 u"Selecione uma parcela."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->InformarRastreio(); }),
                 u"Selecione um item."_s);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    // Cancelar: false, and both outputs empty even when they came filled.
    void cancelar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // A fixed answer instead of a function: the dialog is closed at once, with no field
        // touched.
        dialogos->ResponderModal(QDialog::Rejected);
        QList<TVendaParcela> parcelas{Parcela(1, QDate(2020, 1, 1), "1")};
        QList<TVendaSaidaItem> saidas{TVendaSaidaItem{1, {}, {}}};
        QVERIFY(!TVendaFinalizacaoForm::Executar(nullptr, Preparacao(true, {LinhaLoteSugerido()}), parcelas,
                                                 saidas));
        QCOMPARE(parcelas.size(), 0);
        QCOMPARE(saidas.size(), 0);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_finalizacao_form, TTesteVendaFinalizacaoForm)

} // namespace tst_venda_finalizacao_form

#include "tst_venda_finalizacao_form.moc"
