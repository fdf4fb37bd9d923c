#pragma once

#include "framework/session/sessao.h"

#include <QString>

#include <memory>
#include <string>

// A session logged in to the API simulator at AOrigem as its administrator, with the first company and its
// first unit (1 and 101) chosen: where the screen tests against the simulator begin.
inline std::unique_ptr<TSessaoGerenciador> EntrarComoAdministradorNoSimulador(const std::string &AOrigem)
{
    TConfiguracaoDesktop configuracao;
    configuracao.URLAPI = QString::fromStdString(AOrigem);
    configuracao.APILocal = true;
    configuracao.TempoLimiteConexaoMs = 2000;
    configuracao.TempoLimiteRespostaMs = 5000;
    auto sessao = std::make_unique<TSessaoGerenciador>(configuracao);
    sessao->Autenticar(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("PC-TESTE"));
    TSelecaoEmpresaUnidadeOpcaoEmpresa empresa;
    empresa.Id = 1;
    TSelecaoEmpresaUnidadeOpcaoUnidade unidade;
    unidade.Id = 101;
    sessao->SelecionarContextoAcesso(empresa, unidade);
    return sessao;
}
