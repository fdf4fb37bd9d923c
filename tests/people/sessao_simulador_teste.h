#pragma once

#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <memory>

// The API simulator on a free loopback port with a session of the client for it; Entrar logs in as any user.
class TSessaoSimuladorTeste final
{
public:
    TSessaoSimuladorTeste()
    {
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
        FIniciado = FSimulador.Iniciar(0) > 0;
        FSessao = SessaoParaSimulador(FSimulador.Origem());
    }

    bool Iniciado() const { return FIniciado; }
    TSessaoGerenciador &Sessao() const { return *FSessao; }

    TSelecaoEmpresaUnidadeOpcoes Entrar(const QString &ALogin, const QString &ASenha) const
    {
        return EntrarNoSimulador(*FSessao, ALogin, ASenha);
    }

private:
    TSimuladorAPI FSimulador;
    bool FIniciado = false;
    std::unique_ptr<TSessaoGerenciador> FSessao;
};
