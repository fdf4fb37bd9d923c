// Start-up and page loads, timed against the API simulator on the loopback (the requests are real, the
// network is not): how long the login dialog and the main window take to build, and how long a register page
// takes to open and to list two hundred records. Build a Release tree for numbers that mean anything.
#include "catalog/form_base_cadastro_simples.h"
#include "catalog/marca_produto_acesso_remoto.h"
#include "catalog/paginas_catalogo.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/form_base.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "tools/api-simulator/simulador_api.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir pasta;
    for (const char *nome :
         {"LOCALAPPDATA", "ProgramData", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "QUELVORA_PASTA_BLOQUEIOS"}) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QDir().mkpath(caminho);
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(nome, QFile::encodeName(caminho));
    }
    qputenv("QUELVORA_REGISTRO", QFile::encodeName(pasta.filePath(QStringLiteral("registro.ini"))));

    TAplicacao aplicacao(argc, argv);
    TSimuladorAPI simulador;
    simulador.Iniciar(0);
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
    LiberarSessaoGerenciador();
    return 0;
}
