#include "shell/caminho_inicial.h"

#include "framework/domain/plataforma.h"
#include "framework/session/configuracao_desktop.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "shell/encerramento_por_sinal.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "shell/selecao_empresa_unidade_form.h"
#include "update-client/integracao_aplicativo.h"

#include <QApplication>
#include <QDialog>

#include <memory>

namespace {

const int CodigoSaidaErro = 1;

// The session is released however the road ends, so no token outlives the road.
struct TLiberacaoSessao
{
    ~TLiberacaoSessao() { LiberarSessaoGerenciador(); }
};

int MostrarErroEEncerrar()
{
    MostrarErro(nullptr, MensagemDaExcecao(std::current_exception()));
    return CodigoSaidaErro;
}

} // namespace

TCaminhoInicialAmbiente TCaminhoInicialAmbiente::DoProcessoAtual()
{
    TCaminhoInicialAmbiente ambiente;
    ambiente.Parametros = QCoreApplication::arguments().mid(1);
    ambiente.PastaPrograma = QCoreApplication::applicationDirPath();
    return ambiente;
}

QString ProdutoAplicativo()
{
    return QStringLiteral("quelvora-erp-desktop");
}

// The build system gives the one version and build number that the executables' version blocks carry too, so
// what the program tells the API and the updater never drifts from what its file says.
QString VersaoPublicaAplicativo()
{
    return QStringLiteral(QUELVORA_VERSAO_APLICATIVO);
}

int BuildAplicativo()
{
    return QUELVORA_BUILD_APLICATIVO;
}

QString ArquivoAplicativo()
{
    return QStringLiteral("Quelvora.ERP");
}

QString ArquivoAtualizador()
{
    return QStringLiteral("Quelvora.ERP.Atualizador");
}

int ExecutarCaminhoInicial(const TCaminhoInicialAmbiente &AAmbiente)
{
    // Kept for the life of the process on purpose: other programs read it as "the client is running". It
    // comes before anything else that can fail.
    static std::unique_ptr<TAtualizacaoIntegracaoAplicativoMarcador> Marcador;
    if (!Marcador)
        Marcador = std::make_unique<TAtualizacaoIntegracaoAplicativoMarcador>(ProdutoAplicativo());

    // A close asked for by the system or the updater is honoured from the first window on.
    TEncerramentoPorSinal encerramento;

    TConfiguracaoDesktop configuracao;
    try {
        TAtualizacaoInicioAplicativo inicio;
        inicio.Parametros = AAmbiente.Parametros;
        inicio.PastaPrograma = AAmbiente.PastaPrograma;
        ProcessarFinalizacaoRetomada(ProdutoAplicativo(), inicio);
        ConfirmarInicioAplicativo(ProdutoAplicativo(), {ArquivoAtualizador()}, inicio);
        configuracao = TConfiguracaoDesktop::Carregar(AAmbiente.Parametros);
    } catch (...) {
        return MostrarErroEEncerrar();
    }

    const TPlataformaIdentidadeAplicacao identidade = TPlataformaIdentidadeAplicacao::Create(
        ProdutoAplicativo(), VersaoPublicaAplicativo(), BuildAplicativo());
    CriarSessaoGerenciador(configuracao, identidade);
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
        return MostrarErroEEncerrar();
    }
    if (!sessao->PossuiAcessoEContexto())
        return 0;

    // The loop ends when the main window closes, and only then: during a logout the main window is hidden
    // while the new login and selection dialogs come and go, and none of them may end the program.
    const bool encerrarAoFecharUltima = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<TJanelaPrincipalForm> janela(CriarFormulario<TJanelaPrincipalForm>());
    QObject::connect(janela.get(), &QDialog::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    encerramento.DefinirJanelaPrincipal(janela.get());
    janela->showMaximized();
    QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(encerrarAoFecharUltima);
    return 0;
}
