// The child of bench_telas's process timings: it links what the client program links (qv_programa_cliente)
// and registers its pages as it does, and nothing of the benchmark or the API simulator, so its start and
// memory are the program's. "login <origem>": the application object, the page registry, configuration and
// session manager, and the login window painted. "sessao <origem>": logged in against the simulator at
// <origem>, company and unit chosen, the main window at 1366 x 768 with two register pages open and searched.
// Then it prints "pronto <resident kB>" and waits for its standard input to close.
#include "apps/quelvora_erp/paginas_programa.h"
#include "bench/espera_pintura.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/form_base.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3)
        return 2;
    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    const QString modo = QString::fromLatin1(argv[1]);
    RegistrarPaginasDoPrograma();
    const QString origem = QString::fromLatin1(argv[2]);
    CriarSessaoGerenciador(TConfiguracaoDesktop::Carregar({QStringLiteral("--api-local=") + origem}),
                           TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                                                  QStringLiteral("0.2.0"), 3));
    if (modo == QStringLiteral("login")) {
        std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
        TEsperaPintura pintura(login.get());
        login->show();
        pintura.Esperar();
        return AvisarProntoEAguardar();
    }
    TSessaoGerenciador *sessao = SessaoGerenciador();
    sessao->Autenticar(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("BANCADA"));
    const TSelecaoEmpresaUnidadeOpcoes opcoes = sessao->ListarAcessoEContextos();
    sessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
    std::unique_ptr<TJanelaPrincipalForm> janela(CriarFormulario<TJanelaPrincipalForm>());
    janela->resize(1366, 768);
    {
        TEsperaPintura pintura(janela.get());
        janela->show();
        pintura.Esperar();
    }
    // Each page opened, then searched as a person does (F5) until its rows are painted.
    for (const QString &chave : {QStringLiteral("marcas-produto"), QStringLiteral("tipo-endereco")}) {
        janela->AbrirPaginaDoMenu(chave);
        QWidget *pagina = janela->Workspace()->ConteudoPagina(chave);
        auto *grade = pagina ? pagina->findChild<QTableView *>(QStringLiteral("grdResultados")) : nullptr;
        if (!grade)
            return 1;
        {
            TEsperaPintura pintura(pagina);
            pintura.Esperar();
        }
        TEsperaPintura pintura(grade->viewport());
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(pagina->focusWidget() ? pagina->focusWidget() : pagina, &f5);
        pintura.Esperar();
        if (grade->model()->rowCount() == 0)
            return 1;
    }
    const int codigo = AvisarProntoEAguardar();
    janela.reset();
    LiberarSessaoGerenciador();
    return codigo;
}
