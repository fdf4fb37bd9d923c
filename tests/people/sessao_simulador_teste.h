#pragma once

#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "tools/api-simulator/simulador_api.h"

#include <QDateTime>

#include <memory>

// The API simulator on a free loopback port with a session of the client logged in to it; Entrar logs in and
// chooses the first company and unit offered.
class TSessaoSimuladorTeste final
{
public:
    TSessaoSimuladorTeste()
    {
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
        FIniciado = FSimulador.Iniciar(0) > 0;
        TConfiguracaoDesktop configuracao;
        configuracao.URLAPI = QString::fromStdString(FSimulador.Origem());
        configuracao.APILocal = true;
        FSessao = std::make_unique<TSessaoGerenciador>(configuracao,
                                                       [] { return QDateTime::currentDateTimeUtc(); });
    }

    bool Iniciado() const { return FIniciado; }
    TSessaoGerenciador &Sessao() const { return *FSessao; }

    TSelecaoEmpresaUnidadeOpcoes Entrar(const QString &ALogin, const QString &ASenha) const
    {
        FSessao->Autenticar(ALogin, ASenha, QStringLiteral("PC-TESTE"));
        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        FSessao->SelecionarContextoAcesso(opcoes.Empresas.first(), opcoes.Empresas.first().Units.first());
        return opcoes;
    }

private:
    TSimuladorAPI FSimulador;
    bool FIniciado = false;
    std::unique_ptr<TSessaoGerenciador> FSessao;
};
