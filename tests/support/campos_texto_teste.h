#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TDialogosRoteirizados;

// The text fields a window holds, found by the toolkit's types: every one-line field (QLineEdit, but the one
// Qt puts inside a list, a date field or its own text box) and every long text (QPlainTextEdit, QTextEdit),
// shown or not.
QList<QWidget *> CamposDeTexto(QWidget *ARaiz);

// The limit a field holds what is typed to, read from the field whichever way it was given: the field type's
// own, or the toolkit's maximum length where it is shorter than the toolkit's default. 0: none.
int LimiteDoCampo(const QWidget *ACampo);

// The one table every text field runs, whatever its kind, under its limit L (a field without one: a text
// longer than the toolkit's default): each row leaves the field as the program set it before.
// - a text the program puts in, twice the limit, reads back whole;
// - that text cleared (Ctrl+A, Delete), Ctrl+Z brings it back whole, the redo clears it and Ctrl+Z brings it
//   back again, without a word;
// - cleared and typed past the limit, it keeps the limit, without a word;
// - all selected and a paste of twice the limit: the limit kept and the person told once;
// - a paste after the stored text: nothing taken, and told.
// A password field (an echo mode other than Normal) never shortens what is typed or pasted: its rule refuses
// it (and the toolkit keeps no undo of it). A field that only reads, or disabled, runs the first row. The
// answer lists each row that failed, with what the field held and the cuts told through ADialogos.
QStringList FalhasDaTabelaDeTexto(QWidget *ACampo, const TDialogosRoteirizados &ADialogos);

// The table on every text field of ARaiz, each failure prefixed with the field's name.
QStringList FalhasDosCamposDeTexto(QWidget *ARaiz, const TDialogosRoteirizados &ADialogos);
