#pragma once

#include "framework/session/sessao.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <string>

// A session of the client for the API simulator at AOrigem, not logged in yet; short limits, since the
// simulator answers on the loopback.
inline std::unique_ptr<TSessaoGerenciador> SessaoParaSimulador(const std::string &AOrigem)
{
    TConfiguracaoDesktop configuracao;
    configuracao.URLAPI = QString::fromStdString(AOrigem);
    configuracao.APILocal = true;
    configuracao.TempoLimiteConexaoMs = 2000;
    configuracao.TempoLimiteRespostaMs = 5000;
    return std::make_unique<TSessaoGerenciador>(configuracao, [] { return QDateTime::currentDateTimeUtc(); });
}

// Logs ASessao in as ALogin and chooses the first company and its first unit offered, as a person taking the
// defaults would; answers what was offered.
inline TSelecaoEmpresaUnidadeOpcoes EntrarNoSimulador(TSessaoGerenciador &ASessao, const QString &ALogin,
                                                      const QString &ASenha)
{
    ASessao.Autenticar(ALogin, ASenha, QStringLiteral("PC-TESTE"));
    const TSelecaoEmpresaUnidadeOpcoes opcoes = ASessao.ListarAcessoEContextos();
    ASessao.SelecionarContextoAcesso(opcoes.Empresas.first(), opcoes.Empresas.first().Units.first());
    return opcoes;
}

// A session logged in to the API simulator at AOrigem as its administrator, in its first company and unit:
// where the screen tests against the simulator begin.
inline std::unique_ptr<TSessaoGerenciador> EntrarComoAdministradorNoSimulador(const std::string &AOrigem)
{
    std::unique_ptr<TSessaoGerenciador> sessao = SessaoParaSimulador(AOrigem);
    EntrarNoSimulador(*sessao, QStringLiteral("admin"), QStringLiteral("admin123"));
    return sessao;
}
