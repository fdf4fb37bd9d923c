#pragma once

#include "framework/session/sessao.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/servidor_http_falso.h"

#include <QByteArray>

#include <memory>

// A fake ERP server that answers every "/auth/" route, and the process-wide session pointed at it, with the
// per-user and machine folders moved into a temporary folder so no test touches the real ones. Each test
// replaces the routes it is about with `Servidor().Rotear(...)`; the defaults are one ordinary user ("maria")
// with one company and one unit.
class TSessaoTeste final
{
public:
    static const QByteArray RespostaLogin;
    static const QByteArray RespostaContextos;
    static const QByteArray RespostaSelecao;

    // AAPILocal: the session works against a local API (no central address), as with "--api-local=".
    explicit TSessaoTeste(bool AAPILocal = true);
    ~TSessaoTeste();
    TSessaoTeste(const TSessaoTeste &) = delete;
    TSessaoTeste &operator=(const TSessaoTeste &) = delete;

    TServidorHTTPFalso &Servidor() { return *FServidor; }
    TSessaoGerenciador *Sessao() const { return SessaoGerenciador(); }
    QString Pasta() const { return FPastas.Pasta(); }

    // Logs "maria" in and selects the first unit of the first company, as the start-up road would.
    void Entrar();
    // The requests that reached the server with this method and target, oldest first.
    QList<TRequisicaoGravada> Requisicoes(const QByteArray &AMetodo, const QByteArray &AAlvo) const;

private:
    TPastasProgramaTemporarias FPastas;
    TAmbienteSalvo FAmbiente;
    std::unique_ptr<TServidorHTTPFalso> FServidor;
};
