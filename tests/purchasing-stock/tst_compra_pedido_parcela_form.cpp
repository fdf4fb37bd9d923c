// The purchase order's instalment dialog run as the order page runs it, answered through the dialog seam and
// driven with keys: what a new and a stored instalment open with, the value's rule (above zero, at most two
// decimals) and the instalment written back, or left as it was.
#include "framework/base/formato_regional.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "purchasing-stock/compra_pedido_parcela_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A number as a person types it and the field shows it, in the settings' decimal separator.
QString Local(const QString &ATexto)
{
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

// The field's text replaced as a person does it: select all, type.
void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Tecla(Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), ATexto);
}

bool Ativar(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

const QString CMarcaValor = u"edtValor: Informe um valor maior que zero."_s;

struct TCasoValor
{
    const char *Nome;
    QString Digitado; // "," is the decimal separator
    // Accepted: the value kept (invariant text); refused: the marks.
    QString Esperado;
};

const QList<TCasoValor> &CasosValor()
{
    static const QList<TCasoValor> casos = {
        {"zero", u"0,00"_s, CMarcaValor},
        {"vazio", u""_s, CMarcaValor},
        {"três casas", u"10,005"_s, CMarcaValor},
        {"negativo", u"-5"_s, CMarcaValor},
        {"ilegível", u"dez"_s, CMarcaValor},
        {"dez e meio", u"10,5"_s, u"10.5"_s},
        {"zero à direita não é casa", u"10,050"_s, u"10.05"_s},
        {"um centavo", u"0,01"_s, u"0.01"_s},
    };
    return casos;
}

} // namespace

class TTesteCompraPedidoParcelaForm final : public QObject
{
    Q_OBJECT

    // Runs Execute through the seam, handing the shown dialog to AConduzir; the answer is Execute's.
    bool Executar(TCompraPedidoParcela &AParcela, bool ANovo,
                  const std::function<void(TCompraPedidoParcelaForm *)> &AConduzir)
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *AAberto) {
                if (Ativar(AAberto))
                    AConduzir(static_cast<TCompraPedidoParcelaForm *>(AAberto));
            });
        });
        const bool confirmado = TCompraPedidoParcelaForm::Execute(nullptr, AParcela, ANovo);
        [&] { QCOMPARE(dialogos->ChamadasSemRoteiro(), 0); }();
        return confirmado;
    }

private Q_SLOTS:
    // A new instalment opens on today with zero and cannot be confirmed as it opened.
    void novaAbreComHojeEZero()
    {
        TCompraPedidoParcela parcela;
        QStringList visto;
        const bool aceito = Executar(parcela, true, [&](TCompraPedidoParcelaForm *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),          ADialogo->lblTitulo()->text(),
                                ADialogo->lblSubtitulo()->text(), ADialogo->lblVencimento->text(),
                                ADialogo->lblValor->text(),       ADialogo->edtValor->text()};
            QCOMPARE(ADialogo->dtpVencimento->date(), QDate::currentDate());
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            visto.append(MarcasComMensagens(ADialogo));
        });
        QVERIFY(!aceito);
        QCOMPARE(visto, (QStringList{u"Nova parcela prevista"_s, u"Nova parcela prevista"_s,
                                     u"Informe o valor e o vencimento previstos."_s, u"Vencimento previsto"_s,
                                     u"Valor da parcela"_s, Local(u"0,00"_s), CMarcaValor}));
    }

    void valor_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosValor().size(); ++i)
            QTest::newRow(CasosValor().at(i).Nome) << i;
    }

    // Each value typed over a stored instalment and confirmed: refused with its mark, or written back with
    // the date typed and the sequence kept.
    void valor()
    {
        QFETCH(int, caso);
        const TCasoValor &Caso = CasosValor().at(caso);
        TCompraPedidoParcela parcela{3, QDate(2027, 3, 10), TNumeroDecimal::DeTextoInvariante(u"150.5"_s)};
        QString marcas;
        QStringList aberto;
        const bool aceito = Executar(parcela, false, [&](TCompraPedidoParcelaForm *ADialogo) {
            aberto = QStringList{ADialogo->windowTitle(), ADialogo->edtValor->text(),
                                 ADialogo->dtpVencimento->date().toString(Qt::ISODate)};
            ADialogo->dtpVencimento->setDate(QDate(2027, 4, 12));
            Redigitar(ADialogo->edtValor, Local(Caso.Digitado));
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            marcas = MarcasComMensagens(ADialogo);
        });
        QCOMPARE(aberto, (QStringList{u"Parcela prevista"_s, Local(u"150,50"_s), u"2027-03-10"_s}));
        if (!aceito) {
            QCOMPARE(marcas, Caso.Esperado);
            QCOMPARE(parcela.VencimentoPrevisto, QDate(2027, 3, 10));
            QCOMPARE(parcela.ValorPrevisto.ParaTextoInvariante(), u"150.5"_s);
            return;
        }
        QCOMPARE(parcela.ValorPrevisto.ParaTextoInvariante(), Caso.Esperado);
        QCOMPARE(parcela.VencimentoPrevisto, QDate(2027, 4, 12));
        QCOMPARE(parcela.Sequencia, 3);
    }
};

QTEST_MAIN(TTesteCompraPedidoParcelaForm)
#include "tst_compra_pedido_parcela_form.moc"
