#pragma once

#include <QByteArray>

// One line of an answer's head as the transfer hands it over, line break included: "HTTP/..." begins a new
// response (the status its second word, 0 when it has none or it is no number), "name: value" is a header
// (name before the first colon, both without surrounding blanks; a line that begins with the colon is no
// header), and an empty line ends the head.
struct TLinhaCabecalhoHTTP
{
    enum class TTipo
    {
        Status,
        Cabecalho,
        Fim,
        Outra
    };
    TTipo Tipo = TTipo::Outra;
    int CodigoStatus = 0;
    QByteArray Nome;
    QByteArray Valor;
};

TLinhaCabecalhoHTTP LerLinhaCabecalhoHTTP(QByteArray ALinha);
