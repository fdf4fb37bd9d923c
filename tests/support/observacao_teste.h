#pragma once

#include "tests/support/controles_teste.h"
#include "tests/support/servidor_http_falso.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>

// A document's note as the server stores it and what the page's save must send of it: a note the person
// does not touch goes back byte for byte (blanks at both ends, a no-break space, a CR LF), one the person
// edits as the page treats what is typed. The same rows for every document page with a note.

struct TCasoObservacao
{
    const char *Nome = "";
    QByteArray Guardada; // the JSON string's content as the server answers it
    QString Lida;        // the text it holds
    QString Digitado;    // typed at the note's end before saving; empty: the note untouched
    QByteArray Enviada;  // the JSON string's content the save sends
};

Q_DECLARE_METATYPE(TCasoObservacao)

// A note the person leaves as it came.
inline TCasoObservacao ObservacaoIntacta()
{
    return {"untouched",
            "  Port\\u00e3o\\u00a02\\r\\nfundos  ",
            QStringLiteral("  Port\u00E3o\u00A02\r\nfundos  "),
            {},
            "  Port\\u00E3o\\u00A02\\u000D\\u000Afundos  "};
}

// The note left as it came and the note the person edits; AAparada: the page trims what the person typed.
inline QList<TCasoObservacao> CasosObservacao(bool AAparada)
{
    return {ObservacaoIntacta(),
            {"edited", "  fundos  ", QStringLiteral("  fundos  "), QStringLiteral("x "),
             AAparada ? QByteArray("fundos  x") : QByteArray("  fundos  x ")}};
}

// The column "caso" and a row for each of CasosObservacao(AAparada).
inline void LinhasObservacao(bool AAparada)
{
    QTest::addColumn<TCasoObservacao>("caso");
    for (const TCasoObservacao &caso : CasosObservacao(AAparada))
        QTest::newRow(caso.Nome) << caso;
}

// What the case has the person type, at the end of the note.
inline void DigitarNaObservacao(QPlainTextEdit *AMemo, const TCasoObservacao &ACaso)
{
    if (ACaso.Digitado.isEmpty())
        return;
    AMemo->setFocus();
    QTest::keyClick(AMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(AMemo, ACaso.Digitado);
}

// The member AMembro of a write body as the case must send it.
inline QByteArray MembroObservacao(const TCasoObservacao &ACaso, const char *AMembro = "observacao")
{
    return '"' + QByteArray(AMembro) + "\":\"" + ACaso.Enviada + '"';
}

// The case's typing in AMemo, then Ctrl+S on APagina, whose document is in edit: the bodies the page then
// wrote to AServidor.
inline QList<QByteArray> GravarComObservacao(QWidget *APagina, QPlainTextEdit *AMemo,
                                             const TCasoObservacao &ACaso,
                                             const TServidorHTTPFalso &AServidor)
{
    DigitarNaObservacao(AMemo, ACaso);
    const int marca = AServidor.QuantidadeRequisicoes();
    TeclaNaPagina(APagina, Qt::Key_S, Qt::ControlModifier);
    QList<QByteArray> corpos;
    for (const TRequisicaoGravada &requisicao : AServidor.Requisicoes().mid(marca))
        if (requisicao.Metodo != "GET" && !requisicao.Alvo.startsWith("/v1/auth"))
            corpos.append(requisicao.Corpo);
    return corpos;
}
