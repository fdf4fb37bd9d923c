/*
 * Classifies one line of an HTTP answer's head and splits it into its parts, judging each line
 * alone with no state kept between calls.
 */
#include "framework/http/linha_cabecalho_http.h"

#include <QList>

TLinhaCabecalhoHTTP LerLinhaCabecalhoHTTP(QByteArray ALinha)
{
    while (ALinha.endsWith('\n') || ALinha.endsWith('\r'))
        ALinha.chop(1);
    TLinhaCabecalhoHTTP linha;
    // Tested before the colon, so a status line with a colon in its reason text is not taken for a
    // header.
    if (ALinha.startsWith("HTTP/")) {
        linha.Tipo = TLinhaCabecalhoHTTP::TTipo::Status;
        const QList<QByteArray> partes = ALinha.split(' ');
        linha.CodigoStatus = partes.size() > 1 ? partes.at(1).toInt() : 0;
    } else if (const qsizetype dois = ALinha.indexOf(':'); dois > 0) {
        linha.Tipo = TLinhaCabecalhoHTTP::TTipo::Cabecalho;
        linha.Nome = ALinha.left(dois).trimmed();
        linha.Valor = ALinha.mid(dois + 1).trimmed();
    } else if (ALinha.isEmpty()) {
        linha.Tipo = TLinhaCabecalhoHTTP::TTipo::Fim;
    }
    return linha;
}
