#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/numero_decimal.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

// What the tests of the sales line dialogs share: a page of the products offered under channel 3, consumer,
// table 5 as the server answers it, the source's requests for them, and the keyboard of a person typing.

inline QByteArray Pagina(const QList<QByteArray> &AProdutos)
{
    return "{\"id_tabela_preco\":5,\"descricao_tabela_preco\":\"Varejo\",\"dados\":[" + AProdutos.join(',') +
           "],\"tem_proxima_pagina\":false}";
}

// The requests of the source under channel 3, consumer, table 5: a typed code, and one product by its id.
inline QByteArray AlvoCodigo(const QByteArray &ACodigo)
{
    return "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=2&id_canal_venda=3&id_pessoa=0"
           "&id_tabela_preco=5&id_produto=0&pesquisa=" +
           ACodigo;
}

inline QByteArray AlvoId(int AId)
{
    return "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3&id_pessoa=0"
           "&id_tabela_preco=5&id_produto=" +
           QByteArray::number(AId) + "&pesquisa=";
}

inline TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

inline void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

// The field's text replaced as a person does it: erased, typed. (A letter typed in the product's code
// opens the search instead.)
inline void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_End);
    while (!static_cast<QLineEdit *>(ACampo)->text().isEmpty())
        Tecla(Qt::Key_Backspace);
    for (const QChar caractere : ATexto)
        QTest::keyClick(QApplication::focusWidget(), caractere.toLatin1());
}

inline bool Ativar(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

// A number as the user's format writes it, given in Brazilian form ("1.234,50").
inline QString Num(const QString &ATexto)
{
    QString texto = ATexto;
    for (QChar &c : texto) {
        if (c == u'.')
            c = u'\x1';
        else if (c == u',')
            c = FormatSettings().DecimalSeparator;
    }
    return texto.replace(u'\x1', FormatSettings().ThousandSeparator);
}

// Text with decimals written with the comma between digits, in the user's format; other commas stay
// ("Os lotes somam 9,5, e o item tem 10.").
inline QString NumerosLocais(const QString &ATexto)
{
    static const QRegularExpression virgula(QStringLiteral("(?<=\\d),(?=\\d)"));
    return QString(ATexto).replace(virgula, QString(FormatSettings().DecimalSeparator));
}

// Typed into the field, one key at a time; a letter beyond ASCII comes as its text, as a keyboard layout
// that has it sends it.
inline void Escrever(QWidget *ACampo, const QString &ATexto)
{
    for (const QChar caractere : ATexto) {
        if (caractere.unicode() < 0x80)
            QTest::keyClick(ACampo, caractere.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, ACampo, Qt::Key_unknown, QString(caractere), Qt::NoModifier);
    }
}

// A field's text replaced as a person does it: the focus, everything selected, typed over.
inline void Digitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
    Escrever(ACampo, ATexto);
}
