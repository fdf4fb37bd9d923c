// What a person waits for, timed against the API simulator on the loopback (the requests are real, the
// network is not), each next to a reference measured in the same run: the process start to the login window
// painted against a minimal Qt program painting one dialog; a menu click to the register page painted and F5
// to two hundred rows painted against a plain tab and a plain grid; the resident memory after the login with
// two pages open against the minimal program. The timings that build screens in this process also stand
// alone. Build a Release tree for numbers that mean anything.
//
// The process timings run bench_cliente_filho ("login <origem>", "sessao <origem>"), which links what the
// client program links and nothing of the benchmark or the simulator, and the minimal program
// bench_dialogo_minimo; each paints its window, prints "pronto <resident kB>" and waits for its standard
// input to close.
#include "bench/espera_pintura.h"
#include "catalog/form_base_cadastro_simples.h"
#include "catalog/marca_produto_acesso_remoto.h"
#include "catalog/paginas_catalogo.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/form_base.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString GOrigem; // the simulator's address, for the children

// Starts a child (bench_cliente_filho in AModo, or the minimal program) and answers the wall time until it
// said "pronto" (seconds), the resident memory it reported and whether OpenSSL's libcrypto was mapped by then
// (the login needs none of it: it is loaded on first use). A child runs in this program's folders (inherited
// through the environment).
bool ExecutarFilho(const QString &AModo, double &ASegundos, qint64 &AMemoriaKB, bool &ACriptografiaCarregada)
{
    QProcess filho;
    QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_cliente_filho");
    QStringList argumentos{AModo, GOrigem};
    if (AModo == QStringLiteral("minimo")) {
        programa = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_dialogo_minimo");
        argumentos.clear();
    }
    QElapsedTimer relogio;
    relogio.start();
    filho.start(programa, argumentos);
    while (!filho.canReadLine()) {
        if (!filho.waitForReadyRead(30000))
            return false;
    }
    ASegundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    const QList<QByteArray> partes = filho.readLine().trimmed().split(' ');
    AMemoriaKB = partes.value(1).toLongLong();
    QFile mapas(QStringLiteral("/proc/%1/maps").arg(filho.processId()));
    ACriptografiaCarregada = mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains("/libcrypto.so");
    filho.closeWriteChannel();
    filho.waitForFinished(30000);
    return partes.value(0) == "pronto";
}

void ProcessoAtePronto(benchmark::State &AEstado, const QString &AModo)
{
    qint64 memoria = 0;
    for (auto _ : AEstado) {
        double segundos = 0;
        bool criptografia = false;
        if (!ExecutarFilho(AModo, segundos, memoria, criptografia)) {
            AEstado.SkipWithError("the child did not paint its window");
            return;
        }
        if (criptografia && AModo == QStringLiteral("login")) {
            AEstado.SkipWithError("the login child loaded libcrypto before its window was painted");
            return;
        }
        AEstado.SetIterationTime(segundos);
    }
    AEstado.counters["residente_kB"] = static_cast<double>(memoria);
}

// The process start to the login window painted, with the program's own start: application object (font,
// translations), page registry, configuration and session manager, the login dialog.
void BM_InicioAteLoginPintado(benchmark::State &AEstado)
{
    ProcessoAtePronto(AEstado, QStringLiteral("login"));
}
BENCHMARK(BM_InicioAteLoginPintado)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The reference: a minimal Qt Widgets program (bench_dialogo_minimo) painting one dialog with a label and a
// button.
void BM_InicioAteDialogoMinimoPintado(benchmark::State &AEstado)
{
    ProcessoAtePronto(AEstado, QStringLiteral("minimo"));
}
BENCHMARK(BM_InicioAteDialogoMinimoPintado)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory after the login, the company and unit chosen, the main window shown at 1366 x 768 with two
// register pages open and searched (the counter; the time is the whole road).
void BM_MemoriaSessaoComDuasPaginas(benchmark::State &AEstado)
{
    ProcessoAtePronto(AEstado, QStringLiteral("sessao"));
}
BENCHMARK(BM_MemoriaSessaoComDuasPaginas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CriarLogin(benchmark::State &AEstado)
{
    for (auto _ : AEstado) {
        std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
        benchmark::DoNotOptimize(login.get());
    }
}
BENCHMARK(BM_CriarLogin)->Unit(benchmark::kMillisecond);

// What the user waits for between choosing the unit and seeing the work area: the window with its header,
// side menu and start page.
void BM_CriarJanelaPrincipal(benchmark::State &AEstado)
{
    for (auto _ : AEstado) {
        std::unique_ptr<TJanelaPrincipalForm> janela(CriarFormulario<TJanelaPrincipalForm>());
        benchmark::DoNotOptimize(janela.get());
    }
}
BENCHMARK(BM_CriarJanelaPrincipal)->Unit(benchmark::kMillisecond);

// A register page from its menu key to a filled grid: the page's construction and its first search.
void BM_AbrirCadastroEPesquisar(benchmark::State &AEstado)
{
    TSessaoGerenciador *sessao = SessaoGerenciador();
    for (auto _ : AEstado) {
        TJanelaPrincipalPagina pagina;
        TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            QStringLiteral("marcas-produto"), nullptr, sessao->ClienteHTTP(), SessaoContextoAutenticado(),
            sessao->Permissoes(), sessao->UsuarioEAdministradorSistema(), pagina);
        std::unique_ptr<QWidget> formulario(pagina.Formulario);
        auto *cadastro = qobject_cast<TfrmBaseCadastroSimples *>(formulario.get());
        cadastro->btnPesquisarClick();
        benchmark::DoNotOptimize(cadastro);
    }
}
BENCHMARK(BM_AbrirCadastroEPesquisar)->Unit(benchmark::kMillisecond);

// The search alone on an open page: one request, two hundred records read and drawn into the grid.
void BM_PesquisarCadastro(benchmark::State &AEstado)
{
    TSessaoGerenciador *sessao = SessaoGerenciador();
    TJanelaPrincipalPagina pagina;
    TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
        QStringLiteral("marcas-produto"), nullptr, sessao->ClienteHTTP(), SessaoContextoAutenticado(),
        sessao->Permissoes(), sessao->UsuarioEAdministradorSistema(), pagina);
    std::unique_ptr<QWidget> formulario(pagina.Formulario);
    auto *cadastro = qobject_cast<TfrmBaseCadastroSimples *>(formulario.get());
    for (auto _ : AEstado)
        cadastro->btnPesquisarClick();
}
BENCHMARK(BM_PesquisarCadastro)->Unit(benchmark::kMillisecond);

// The main window as the user sees it after choosing the unit: 1366 x 768, shown, the start page painted.
std::unique_ptr<TJanelaPrincipalForm> Janela; // freed by main before the session

TJanelaPrincipalForm *JanelaMostrada()
{
    if (!Janela) {
        Janela.reset(CriarFormulario<TJanelaPrincipalForm>());
        Janela->resize(1366, 768);
        TEsperaPintura pintura(Janela.get());
        Janela->show();
        QApplication::setActiveWindow(Janela.get());
        pintura.Esperar();
    }
    return Janela.get();
}

// A click on a register's menu entry to the page painted in its tab (the page's construction, its first
// search of two hundred records and the tab strip), closing the page between clicks.
void BM_CliqueMenuAtePaginaPintada(benchmark::State &AEstado)
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    const QString chave = QStringLiteral("marcas-produto");
    for (auto _ : AEstado) {
        QElapsedTimer relogio;
        relogio.start();
        janela->AbrirPaginaDoMenu(chave);
        QWidget *pagina = janela->Workspace()->ConteudoPagina(chave);
        if (!pagina) {
            AEstado.SkipWithError("the page did not open");
            return;
        }
        {
            TEsperaPintura pintura(pagina);
            pintura.Esperar();
        }
        AEstado.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
        janela->Workspace()->FecharPagina(chave);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CliqueMenuAtePaginaPintada)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: a plain tab holding a plain two-column grid of two hundred rows and a button, added and
// painted.
void BM_ReferenciaAbaComGradePintada(benchmark::State &AEstado)
{
    QTabWidget abas;
    abas.resize(1100, 680);
    abas.addTab(new QWidget, QStringLiteral("Início"));
    {
        TEsperaPintura inicial(&abas);
        abas.show();
        inicial.Esperar();
    }
    for (auto _ : AEstado) {
        QElapsedTimer relogio;
        relogio.start();
        auto *pagina = new QWidget;
        auto *leiaute = new QVBoxLayout(pagina);
        auto *grade = new QTableWidget(200, 2);
        for (int i = 0; i < 200; ++i) {
            grade->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
            grade->setItem(i, 1, new QTableWidgetItem(QStringLiteral("Marca de bancada %1").arg(i)));
        }
        leiaute->addWidget(grade);
        leiaute->addWidget(new QPushButton(QStringLiteral("Novo")));
        {
            TEsperaPintura pintura(pagina);
            abas.setCurrentIndex(abas.addTab(pagina, QStringLiteral("Marcas")));
            pintura.Esperar();
        }
        AEstado.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
        abas.removeTab(1);
        delete pagina;
    }
}
BENCHMARK(BM_ReferenciaAbaComGradePintada)->UseManualTime()->Unit(benchmark::kMillisecond);

// F5 on an open register page to its two hundred rows painted: the request, the reading and the grid.
void BM_F5AteLinhasPintadas(benchmark::State &AEstado)
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    const QString chave = QStringLiteral("marcas-produto");
    janela->AbrirPaginaDoMenu(chave);
    auto *pagina = qobject_cast<TfrmBaseCadastroSimples *>(janela->Workspace()->ConteudoPagina(chave));
    auto *grade = pagina ? pagina->findChild<QTableWidget *>(QStringLiteral("grdResultados")) : nullptr;
    if (!grade) {
        AEstado.SkipWithError("the page did not open");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : AEstado) {
        QElapsedTimer relogio;
        relogio.start();
        {
            TEsperaPintura pintura(grade->viewport());
            QWidget *foco = pagina->focusWidget() ? pagina->focusWidget() : pagina;
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QApplication::sendEvent(foco, &f5);
            pintura.Esperar();
        }
        AEstado.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
    }
    AEstado.counters["linhas"] = grade->rowCount();
    janela->Workspace()->FecharPagina(chave);
}
BENCHMARK(BM_F5AteLinhasPintadas)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: two hundred rows of two columns put into a plain shown grid and painted.
void BM_ReferenciaLinhasPintadas(benchmark::State &AEstado)
{
    QTableWidget grade(0, 2);
    grade.resize(1100, 600);
    {
        TEsperaPintura inicial(grade.viewport());
        grade.show();
        inicial.Esperar();
    }
    for (auto _ : AEstado) {
        QElapsedTimer relogio;
        relogio.start();
        {
            TEsperaPintura pintura(grade.viewport());
            grade.setRowCount(0);
            grade.setRowCount(200);
            for (int i = 0; i < 200; ++i) {
                grade.setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
                grade.setItem(i, 1, new QTableWidgetItem(QStringLiteral("Marca de bancada %1").arg(i)));
            }
            pintura.Esperar();
        }
        AEstado.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ReferenciaLinhasPintadas)->UseManualTime()->Unit(benchmark::kMillisecond);
// Five attributes of 10, 10, 5, 2 and 2 options: exactly 2,000 variations.
QList<TProdutoAtributo> AtributosDaGrade()
{
    QList<TProdutoAtributo> atributos;
    int id = 0;
    for (int quantidade : {10, 10, 5, 2, 2}) {
        TProdutoAtributo atributo;
        atributo.Id = ++id;
        atributo.Codigo = QStringLiteral("A%1").arg(id);
        atributo.Descricao = QStringLiteral("Atributo %1").arg(id);
        atributo.Ativo = true;
        for (int i = 1; i <= quantidade; ++i)
            atributo.Opcoes.append(
                {id * 100 + i, QString(), QString::number(i), QStringLiteral("Opção %1").arg(i), i, true, 1});
        atributos.append(atributo);
    }
    return atributos;
}

// The variations dialog with five attributes: built, the attributes added, the 2,000 combinations generated
// and the matrix with its three filters drawn and shown.
void BM_VariacoesMatrizCincoAtributos(benchmark::State &AEstado)
{
    const QList<TProdutoAtributo> atributos = AtributosDaGrade();
    for (auto _ : AEstado) {
        std::unique_ptr<TProdutoVariacoesForm> dialogo(CriarFormulario<TProdutoVariacoesForm>(nullptr));
        dialogo->MostrarModelo(QStringLiteral("Camiseta"), atributos, TProdutoModeloGravacao{});
        for (int i = 0; i < atributos.size(); ++i) {
            dialogo->lstAtributos->setCurrentRow(i);
            dialogo->AdicionarAtributo();
        }
        dialogo->GerarCombinacoes();
        dialogo->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialogo->grdMatriz->item(9, 10));
    }
}
BENCHMARK(BM_VariacoesMatrizCincoAtributos)->Unit(benchmark::kMillisecond);

// The reference for the one above: a plain QTableWidget filled with the same 10 × 11 cells and shown.
void BM_TabelaSimplesMesmasCelulas(benchmark::State &AEstado)
{
    for (auto _ : AEstado) {
        QTableWidget tabela(10, 11);
        for (int linha = 0; linha < 10; ++linha)
            for (int coluna = 0; coluna < 11; ++coluna)
                tabela.setItem(linha, coluna,
                               new QTableWidgetItem(coluna == 0 ? QStringLiteral("Opção %1").arg(linha + 1)
                                                                : QString(QChar(0x2713))));
        tabela.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tabela.item(9, 10));
    }
}
BENCHMARK(BM_TabelaSimplesMesmasCelulas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir pasta;
    // The offscreen platform's own screen is 800 x 800, and a top-level window keeps within its screen: the
    // main window would be measured at 796 x 796. The screen is the one the screens are made for, 1366 x 768,
    // for this process and the children it starts (they inherit the variable).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile tela(pasta.filePath(QStringLiteral("tela.json")));
        if (!tela.open(QIODevice::WriteOnly) ||
            tela.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
            return 1;
        tela.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(tela.fileName()));
    }
    for (const char *nome :
         {"LOCALAPPDATA", "ProgramData", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "QUELVORA_PASTA_BLOQUEIOS"}) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QDir().mkpath(caminho);
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(nome, QFile::encodeName(caminho));
    }
    qputenv("QUELVORA_REGISTRO", QFile::encodeName(pasta.filePath(QStringLiteral("registro.ini"))));

    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    TSimuladorAPI simulador;
    simulador.Iniciar(0);
    GOrigem = QString::fromStdString(simulador.Origem());
    RegistrarPaginasShell();
    RegistrarPaginasCadastrosSimples();

    CriarSessaoGerenciador(TConfiguracaoDesktop::Carregar(
                               {QStringLiteral("--api-local=") + QString::fromStdString(simulador.Origem())}),
                           TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                                                  QStringLiteral("0.2.0"), 3));
    TSessaoGerenciador *sessao = SessaoGerenciador();
    sessao->Autenticar(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("BANCADA"));
    const TSelecaoEmpresaUnidadeOpcoes opcoes = sessao->ListarAcessoEContextos();
    sessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));

    // Two hundred brands, as a shop's catalogue might hold.
    TMarcaProdutoAcessoRemoto marcas(sessao->ClienteHTTP(), SessaoContextoAutenticado());
    for (int i = 1; i <= 195; ++i) {
        TCadastroSimplesGravacao gravacao;
        gravacao.Descricao = QStringLiteral("Marca de bancada %1").arg(i, 3, 10, QLatin1Char('0'));
        gravacao.Ativo = i % 10 != 0;
        marcas.Criar(gravacao);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Janela.reset();
    LiberarSessaoGerenciador();
    return 0;
}
