#pragma once

#include "framework/http/cliente_http_plataforma.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The one way both update transfers (the manifest and the installer) reach the download server: a GET over
// HTTPS that follows no redirect, keeps no cookie, asks for no compression, announces itself as
// "Quelvora-Atualizador", and streams the body into the caller's size-limited device. Tests point it at
// their own CA through THTTP's transport override; the demonstration build through
// DefinirAutoridadeTransferenciasAtualizacao.

struct TTransferenciaAtualizacao
{
    QString URL;
    QByteArray Aceitar; // the "Accept" header
    int ConexaoTimeoutMs = 0;
    int RespostaTimeoutMs = 0; // silence while waiting for or receiving the answer
    int TotalTimeoutMs = 0;    // the whole request, connection included
    QIODevice *Destino = nullptr;
    std::function<void(const THTTPResposta &)> AoReceberCabecalhos;
};

// Status and headers of the answer; the body went to Destino. Raises EPrazoTotalHTTP past the total limit,
// ETransporteHTTP when no complete answer came, and whatever Destino or AoReceberCabecalhos raised.
THTTPResposta ExecutarTransferenciaAtualizacao(const TTransferenciaAtualizacao &ATransferencia);

// The CA file (PEM) the update transfers trust instead of the system's; empty: the system's (or THTTP's
// override). It reaches these two transfers only, never the API's clients nor the signature checks. Code
// only: the demonstration build sets it once at start-up, before any transfer, from the API simulator's
// folder.
void DefinirAutoridadeTransferenciasAtualizacao(const QString &AArquivoCA);

// The "Content-Length" of the answer: -1 when absent or not a plain non-negative number.
qint64 TamanhoDeclarado(const THTTPResposta &AResposta);
