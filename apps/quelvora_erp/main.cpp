#include "framework/domain/plataforma.h"
#include "framework/session/configuracao_desktop.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "shell/selecao_empresa_unidade_form.h"

#include <QDialog>

#include <memory>

namespace {

// Ends the session however the road ends, so no token outlives the program.
struct TLiberacaoSessao
{
    ~TLiberacaoSessao() { LiberarSessaoGerenciador(); }
};

} // namespace

int main(int argc, char **argv)
{
    TAplicacao aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvora ERP"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvora ERP"));
    RegistrarPaginasShell();

    TConfiguracaoDesktop configuracao;
    try {
        QStringList argumentos = QApplication::arguments();
        argumentos.removeFirst();
        configuracao = TConfiguracaoDesktop::Carregar(argumentos);
    } catch (...) {
        MostrarErro(nullptr, MensagemDaExcecao(std::current_exception()));
        return 1;
    }

    CriarSessaoGerenciador(configuracao, TPlataformaIdentidadeAplicacao::Create(
                                             QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
    TLiberacaoSessao liberacao;
    TSessaoGerenciador *sessao = SessaoGerenciador();

    {
        std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
        if (ExecutarModal(login.get()) != QDialog::Accepted)
            return 0;
    }
    if (!sessao->EstaAutenticado() || sessao->PrimeiroAcesso())
        return 0;

    try {
        if (!TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso())
            return 0;
    } catch (...) {
        MostrarErro(nullptr, MensagemDaExcecao(std::current_exception()));
        return 0;
    }
    if (!sessao->PossuiAcessoEContexto())
        return 0;

    std::unique_ptr<TJanelaPrincipalForm> janela(CriarFormulario<TJanelaPrincipalForm>());
    janela->showMaximized();
    return QApplication::exec();
}
