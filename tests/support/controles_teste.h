#pragma once

#include "framework/ui/selo.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <functional>

// Reaching the controls of a window under test by object name, and driving a dialog without a modal loop.

// The child of AJanela named ANome; a missing control stops the test run, as nothing after it could pass.
template<typename T>
T *Controle(QWidget *AJanela, const char *ANome)
{
    T *controle = AJanela->findChild<T *>(QString::fromLatin1(ANome));
    if (!controle)
        qFatal("controle ausente: %s", ANome);
    return controle;
}

// The text of the label named ANome.
inline QString Texto(QWidget *AJanela, const char *ANome)
{
    return Controle<QLabel>(AJanela, ANome)->text();
}

// Shows the dialog (as the seam would run it), lets AAcao drive it, and answers what a modal run would: the
// result it closed with, Rejected while it is still open.
inline int Conduzir(QDialog *ADialogo, const std::function<void(QDialog *)> &AAcao)
{
    ADialogo->show();
    AAcao(ADialogo);
    return ADialogo->isVisible() ? QDialog::Rejected : ADialogo->result();
}

// Delivers a key where the keyboard would: to APagina's control with the focus (the page itself when none of
// its controls has it).
inline void TeclaNaPagina(QWidget *APagina, int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QWidget *alvo = QApplication::focusWidget();
    if (!alvo || !APagina->isAncestorOf(alvo))
        alvo = APagina->focusWidget() ? APagina->focusWidget() : APagina;
    QTest::keyClick(alvo, static_cast<Qt::Key>(ATecla), AModificadores);
}

// A key where the keyboard sends it: to the control with the focus.
inline void TeclaNoFoco(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

// ATexto typed key by key into the control with the focus, each key to whichever control has it then (a
// grid's cell editor opens on the first); "\n" is Enter.
inline void DigitarNoFoco(const QString &ATexto)
{
    for (const QChar caractere : ATexto) {
        if (caractere == u'\n')
            TeclaNoFoco(Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), caractere.toLatin1());
    }
}

// A field's text replaced as a person does it: the focus in, select all, delete, type.
inline void RedigitarCampo(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), ATexto);
}

// Shows the dialog as the active window, so the keys typed reach it; false when it never became active.
inline bool AtivarDialogo(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

// Each row of a grid as its cells' texts joined by " | ".
inline QStringList TextosLinhasGrade(const QTableWidget *AGrade)
{
    QStringList linhas;
    for (int linha = 0; linha < AGrade->rowCount(); ++linha) {
        QStringList celulas;
        for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
            celulas.append(AGrade->item(linha, coluna) ? AGrade->item(linha, coluna)->text() : QString());
        linhas.append(celulas.join(QStringLiteral(" | ")));
    }
    return linhas;
}

// A button as the tests compare it: "" hidden, "+" enabled, "-" disabled.
inline QString EstadoBotao(const QWidget *ABotao)
{
    return ABotao->isHidden() ? QString() : ABotao->isEnabled() ? QStringLiteral("+") : QStringLiteral("-");
}

// The texts of one row of a grid, cell by cell (an empty cell as "").
inline QStringList LinhaDaGrade(const QTableWidget *AGrade, int ALinha)
{
    QStringList textos;
    for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
        textos.append(AGrade->item(ALinha, coluna) ? AGrade->item(ALinha, coluna)->text() : QString());
    return textos;
}

// The badge AJanela shows, as "text | hint"; empty when none is visible.
inline QString DicaDoSelo(const QWidget *AJanela)
{
    const QList<TSelo *> selos = AJanela->findChildren<TSelo *>();
    for (const TSelo *selo : selos)
        if (selo->isVisible())
            return selo->Texto() + QStringLiteral(" | ") + selo->toolTip();
    return QString();
}
