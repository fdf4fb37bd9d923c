// What a person waits for, timed against the API simulator on the loopback (the requests are real, the
// network is not), each next to a plain program doing the same work, in one table: runs of the program and of
// its reference interleave (the order alternating), the first pair is thrown away, and each row gives both
// medians and the ratio (program ÷ reference, above 1 = slower). The pairs: the process start to the login
// window painted against a minimal Qt program painting one dialog; the resident memory after the login with
// two register pages open and searched against that minimal program; a menu click to the register page
// painted against a plain tab; the brands list at 200, 2,000 and 20,000 rows, each as a person meets it on
// the first visit of a process (each run in a fresh process: the menu entry to the page painted and F5 to the
// rows painted, with their parts, against a plain program's first grid, GET, parse and fill in a fresh
// process), on a later visit (the page opened from the menu and its first F5, and that F5 alone on a page
// just opened, against a plain tab and a grid never filled) and refilled (F5 again on the open page), one
// scroll step and a search narrowing 20,000 rows, each against a plain program (libcurl's GET of the same
// route, QJsonDocument, a plain QTableWidget with the same texts, columns, widths, row height and size); the
// variations matrix against a plain table of the same cells; an initial stock of 2,000 lines and sales of
// 500 and 2,000 generated lines, each opened from the list of a page just opened (once with every width the
// grids measured forgotten) and again from the open page, against the plain program reading the same
// document into a new grid and into its kept one; Confirmar in the line dialog of a new initial
// stock to the new line painted against a plain grid appending one row; one quantity changed through the
// sale's line dialog on the 500-line sale against the same on a sale of 50 lines, and that sale moved to
// another price table (500 product requests) against the plain program making the same requests; a sale whose
// note is a megabyte with nowhere to break a line opened from the list to its note painted, against the same
// sale with a one-line note. Before the table, the resident memory and the heap over two rounds of 80
// open/close cycles of the sale, quote and order pages. Some steps that build screens also stand alone, as
// Google Benchmark timings after the table. Build a Release tree for numbers that mean anything:
//
//     bench_telas [--pares=N] [--pares-visita=N] [--casos=TEXT] [Google Benchmark's options]
//
// 8 pairs by default (16 for the first visits, each pair two fresh processes), the first thrown away;
// --casos= runs only the rows whose case contains TEXT ("venda": the sale's rows, "observação": the long
// note's, "ciclos": the memory cycles, "processo novo": the first visits). The screen is 1366 x 768 (the
// offscreen platform's, described in a file); a process on any other screen stops.
//
// The process timings run bench_cliente_filho ("login <origem>", "sessao <origem>", "visita <origem>
// <linhas>"), which links what the client program links and nothing of the benchmark or the simulator, the
// minimal program bench_dialogo_minimo and the plain list program bench_lista_simples. The first two modes
// and the minimal program paint their window, print "pronto <resident kB>" and wait for their standard input
// to close; a visit and the plain list program print the visit's parts and end.
#include "bench/ambiente_bancada.h"
#include "bench/espera_pintura.h"
#include "bench/lista_simples.h"
#include "bench/pares_medidos.h"
#include "bench/tela_bancada.h"
#include "bench/visita_partes.h"
#include "catalog/form_base_cadastro_simples.h"
#include "catalog/marca_produto_acesso_remoto.h"
#include "catalog/paginas_catalogo.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/numero_decimal.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/grade.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_edicao.h"
#include "purchasing-stock/compra_entrada_form.h"
#include "purchasing-stock/documento_estoque_form.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "purchasing-stock/paginas_estoque.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_form.h"
#include "sales/venda_item_form.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_compras_entradas.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_vendas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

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

// The process start to the window painted in a child (bench_cliente_filho in AModo, or the minimal program):
// milliseconds, or the child's resident kilobytes when AMemoria.
double MedirFilho(const QString &AModo, bool AMemoria)
{
    double segundos = 0;
    qint64 memoria = 0;
    bool criptografia = false;
    if (!ExecutarFilho(AModo, segundos, memoria, criptografia))
        throw EMedidaFalhou("the child did not paint its window");
    if (criptografia && AModo == QStringLiteral("login"))
        throw EMedidaFalhou("the login child loaded libcrypto before its window was painted");
    return AMemoria ? static_cast<double>(memoria) : segundos * 1e3;
}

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

// A register page from its menu key to a filled grid: the page's construction and a search of the brands
// (two hundred after the table), neither shown nor painted.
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

// The search alone on an open page, not shown: one request, the records read and put into the grid.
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

const QString GChaveMarcas = QStringLiteral("marcas-produto");

// A click on the menu entry of AChave to the page painted in its tab: milliseconds.
double AbrirDoMenuAtePintada(const QString &AChave)
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    QElapsedTimer relogio;
    relogio.start();
    janela->AbrirPaginaDoMenu(AChave);
    QWidget *pagina = janela->Workspace()->ConteudoPagina(AChave);
    if (!pagina)
        throw EMedidaFalhou("the page " + AChave.toStdString() + " did not open");
    {
        TEsperaPintura pintura(pagina);
        pintura.Esperar();
    }
    return MilissegundosDesde(relogio);
}

// The page of menu key AChave closed, if open, with the tab's button freed as the event loop would free it.
void FecharPaginaDaJanela(const QString &AChave)
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    if (janela->Workspace()->ConteudoPagina(AChave)) {
        janela->Workspace()->FecharPagina(AChave);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A click on the brands' menu entry to the page painted in its tab: the page's construction, its empty grid
// and the tab strip (a page opens without searching; its first rows are the F5 rows below). The page is
// closed after each click.
double CliqueMenuAtePaginaPintada()
{
    const double tempo = AbrirDoMenuAtePintada(GChaveMarcas);
    FecharPaginaDaJanela(GChaveMarcas);
    return tempo;
}

// The reference: a plain tab holding a plain grid of the page's three columns and a button, added and
// painted.
class TReferenciaAba final
{
public:
    TReferenciaAba()
    {
        FAbas.resize(1100, 680);
        FAbas.addTab(new QWidget, QStringLiteral("Início"));
        TEsperaPintura inicial(&FAbas);
        FAbas.show();
        inicial.Esperar();
    }

    double Abrir()
    {
        auto grade = std::make_unique<QTableWidget>(0, 3);
        grade->setHorizontalHeaderLabels(
            {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Ativo")});
        QElapsedTimer relogio;
        relogio.start();
        AdicionarPagina(std::move(grade));
        const double tempo = MilissegundosDesde(relogio);
        RemoverPagina();
        return tempo;
    }

    // A page of AGrade and a button added as the current tab, painted.
    QTableWidget *AdicionarPagina(std::unique_ptr<QTableWidget> AGrade)
    {
        auto *pagina = new QWidget;
        auto *leiaute = new QVBoxLayout(pagina);
        QTableWidget *grade = AGrade.release();
        leiaute->addWidget(grade);
        leiaute->addWidget(new QPushButton(QStringLiteral("Novo")));
        TEsperaPintura pintura(pagina);
        FAbas.setCurrentIndex(FAbas.addTab(pagina, QStringLiteral("Marcas")));
        pintura.Esperar();
        return grade;
    }

    void RemoverPagina()
    {
        QWidget *pagina = FAbas.widget(1);
        FAbas.removeTab(1);
        delete pagina;
    }

private:
    QTabWidget FAbas;
};

// Every request target the simulator answered last for the brands' list, as the page sent it.
struct TUltimoPedido
{
    std::mutex Bloqueio;
    std::string Alvo;
    // The sale's product requests since they were last cleared, in order.
    std::vector<std::string> Produtos;
} GUltimoPedido;

// The brands page open in the shown main window, its grid and search box.
struct TPaginaMarcas
{
    QWidget *Pagina = nullptr;
    QTableView *Grade = nullptr;
    QLineEdit *Pesquisa = nullptr;
};

TPaginaMarcas PaginaMarcasAberta()
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    TPaginaMarcas pagina;
    pagina.Pagina = janela->Workspace()->ConteudoPagina(GChaveMarcas);
    if (!pagina.Pagina) {
        janela->AbrirPaginaDoMenu(GChaveMarcas);
        pagina.Pagina = janela->Workspace()->ConteudoPagina(GChaveMarcas);
        QCoreApplication::processEvents();
    }
    if (pagina.Pagina) {
        pagina.Grade = pagina.Pagina->findChild<QTableView *>(QStringLiteral("grdResultados"));
        pagina.Pesquisa = pagina.Pagina->findChild<QLineEdit *>(QStringLiteral("edtPesquisa"));
    }
    if (!pagina.Grade || !pagina.Pesquisa)
        throw EMedidaFalhou("the brands page did not open");
    return pagina;
}

int LinhasDaGrade(const QTableView *AGrade)
{
    return AGrade->model()->rowCount();
}

// F5 on the open brands page to its rows painted: the request, the reading and the grid, as a person presses
// it with the focus on the page.
double F5AteLinhasPintadas(int ALinhasEsperadas)
{
    const TPaginaMarcas pagina = PaginaMarcasAberta();
    QElapsedTimer relogio;
    relogio.start();
    {
        TEsperaPintura pintura(pagina.Grade->viewport());
        QWidget *foco = pagina.Pagina->focusWidget() ? pagina.Pagina->focusWidget() : pagina.Pagina;
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(foco, &f5);
        if (!pintura.Esperar())
            throw EMedidaFalhou("the grid was not painted");
    }
    const double tempo = MilissegundosDesde(relogio);
    if (LinhasDaGrade(pagina.Grade) != ALinhasEsperadas)
        throw EMedidaFalhou("the page shows " + std::to_string(LinhasDaGrade(pagina.Grade)) + " rows, not " +
                            std::to_string(ALinhasEsperadas));
    return tempo;
}

// One step of the mouse wheel over the grid to the rows painted; down and up in turn, so the grid stays near
// its top.
double PassoRolagem(QTableView *AGrade, bool &ADescer)
{
    const QPointF ponto(AGrade->viewport()->width() / 2.0, AGrade->viewport()->height() / 2.0);
    QElapsedTimer relogio;
    relogio.start();
    {
        TEsperaPintura pintura(AGrade->viewport());
        QWheelEvent roda(ponto, AGrade->viewport()->mapToGlobal(ponto), QPoint(),
                         QPoint(0, ADescer ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(AGrade->viewport(), &roda);
        if (!pintura.Esperar())
            throw EMedidaFalhou("the grid was not painted after the scroll");
    }
    ADescer = !ADescer;
    return MilissegundosDesde(relogio);
}

// The plain programs' GET: libcurl on a kept handle with the headers the page sent; anything but 200 throws.
QByteArray ObterComCurl(CURL *ACurl, const std::vector<std::string> &ACabecalhos,
                        const std::string &AEndereco)
{
    QByteArray corpo;
    curl_slist *cabecalhos = nullptr;
    for (const std::string &cabecalho : ACabecalhos)
        cabecalhos = curl_slist_append(cabecalhos, cabecalho.c_str());
    curl_easy_setopt(ACurl, CURLOPT_URL, AEndereco.c_str());
    curl_easy_setopt(ACurl, CURLOPT_HTTPHEADER, cabecalhos);
    curl_easy_setopt(ACurl, CURLOPT_WRITEFUNCTION, &ReceberCorpoCurl);
    curl_easy_setopt(ACurl, CURLOPT_WRITEDATA, &corpo);
    const CURLcode resultado = curl_easy_perform(ACurl);
    long status = 0;
    curl_easy_getinfo(ACurl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(cabecalhos);
    if (resultado != CURLE_OK || status != 200)
        throw EMedidaFalhou("the plain GET failed: " + std::string(curl_easy_strerror(resultado)) + ", " +
                            std::to_string(status));
    return corpo;
}

// The session's token and context as the headers the page sent.
std::vector<std::string> CabecalhosDaSessao()
{
    TSessaoGerenciador *sessao = SessaoGerenciador();
    return {"Accept: application/json", "Authorization: Bearer " + sessao->ObterTokenAcesso().toStdString(),
            "X-Quelvora-Empresa: " + std::to_string(sessao->IdEmpresa()),
            "X-Quelvora-Unidade: " + std::to_string(sessao->IdUnidadeOper())};
}

// The brands' rows: id, description and "Sim"/"Não" for the active flag.
void PreencherMarcas(QTableWidget &AGrade, const QByteArray &ACorpo)
{
    AGrade.setRowCount(0);
    PreencherLinhasMarcas(AGrade,
                          QJsonDocument::fromJson(ACorpo).object().value(QStringLiteral("dados")).toArray());
}

// The plain program doing the list's work: libcurl's GET of the very route and headers the page sent (one
// connection kept, as the client keeps its own), QJsonDocument, and a plain QTableWidget with the page's
// texts ("Sim"/"Não" for the active flag), column titles and widths, row height and size, shown on its own.
class TReferenciaLista final
{
public:
    // The grid shows what APreencher makes of each answer; the brands' rows by default.
    using TPreenchimento = std::function<void(QTableWidget &, const QByteArray &)>;
    explicit TReferenciaLista(const QTableView *AModelo, TPreenchimento APreencher = PreencherMarcas)
        : FCurl(curl_easy_init())
        , FPreencher(std::move(APreencher))
        , FAlturaLinha(AModelo->verticalHeader()->defaultSectionSize())
        , FCabecalhoVertical(AModelo->verticalHeader()->isVisible())
        , FTamanho(AModelo->size())
    {
        const QAbstractItemModel *modelo = AModelo->model();
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            FTitulos.append(modelo->headerData(coluna, Qt::Horizontal).toString());
            FLarguras.append(AModelo->columnWidth(coluna));
        }
        NovaGrade();
    }
    ~TReferenciaLista() { curl_easy_cleanup(FCurl); }
    TReferenciaLista(const TReferenciaLista &) = delete;
    TReferenciaLista &operator=(const TReferenciaLista &) = delete;

    void DefinirCabecalhos(std::vector<std::string> ACabecalhos) { FCabecalhos = std::move(ACabecalhos); }

    // A grid never filled in place of the last one, shown and painted empty (the connection is kept): the
    // plain counterpart of a page opened anew.
    void NovaGrade()
    {
        FGrade = CriarGrade();
        FGrade->resize(FTamanho);
        TEsperaPintura inicial(FGrade->viewport());
        FGrade->show();
        inicial.Esperar();
    }

    // A grid configured as the page's, neither shown nor filled.
    std::unique_ptr<QTableWidget> CriarGrade() const
    {
        auto grade = std::make_unique<QTableWidget>();
        grade->setColumnCount(int(FTitulos.size()));
        grade->setHorizontalHeaderLabels(FTitulos);
        for (int coluna = 0; coluna < FLarguras.size(); ++coluna)
            grade->setColumnWidth(coluna, FLarguras.at(coluna));
        grade->verticalHeader()->setDefaultSectionSize(FAlturaLinha);
        grade->verticalHeader()->setVisible(FCabecalhoVertical);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The page grid's size wherever the grid is put (a tab's layout would give it the tab's).
        grade->setFixedSize(FTamanho);
        return grade;
    }

    // The GET of AEndereco to its rows painted in AGrade (the kept grid by default): milliseconds.
    double Listar(const std::string &AEndereco, QTableWidget *AGrade = nullptr)
    {
        QTableWidget &grade = AGrade ? *AGrade : *FGrade;
        QElapsedTimer relogio;
        relogio.start();
        {
            TEsperaPintura pintura(grade.viewport());
            FPreencher(grade, Obter(AEndereco));
            grade.setCurrentCell(0, 0);
            if (!pintura.Esperar())
                throw EMedidaFalhou("the plain grid was not painted");
        }
        return MilissegundosDesde(relogio);
    }

    QTableWidget &Grade() { return *FGrade; }

private:
    QByteArray Obter(const std::string &AEndereco) { return ObterComCurl(FCurl, FCabecalhos, AEndereco); }

    CURL *FCurl;
    TPreenchimento FPreencher;
    std::vector<std::string> FCabecalhos;
    QStringList FTitulos;
    QList<int> FLarguras;
    int FAlturaLinha;
    bool FCabecalhoVertical;
    QSize FTamanho;
    std::unique_ptr<QTableWidget> FGrade;
};

void FecharPaginaMarcas()
{
    FecharPaginaDaJanela(GChaveMarcas);
}

// A click on the brands' menu entry to the page painted, then F5 to its rows painted, on a page opened anew
// (closed after): what a person meets on a later visit to the list (the first visit of a process is timed in
// a process of its own, VisitaNumProcessoNovo).
double MenuEPrimeiroF5(int ALinhas)
{
    FecharPaginaMarcas();
    const double tempo = AbrirDoMenuAtePintada(GChaveMarcas) + F5AteLinhasPintadas(ALinhas);
    FecharPaginaMarcas();
    return tempo;
}

// F5 alone on a page just opened from the menu (the opening untimed; the page closed after).
double PrimeiroF5(int ALinhas)
{
    FecharPaginaMarcas();
    const TPaginaMarcas pagina = PaginaMarcasAberta();
    {
        TEsperaPintura pintura(pagina.Pagina);
        pintura.Esperar();
    }
    const double tempo = F5AteLinhasPintadas(ALinhas);
    FecharPaginaMarcas();
    return tempo;
}

// The reference for the two rows above: the plain tab with a page holding a grid configured as the page's
// (the list's plain program gives its configuration, the page grid's size included) added and painted, then
// the GET of the same route into that grid to its rows painted; the page is removed after. AComAba false:
// only the GET is timed.
double AbaEListaSimples(TReferenciaAba &AAba, TReferenciaLista &ALista, const std::string &AEndereco,
                        int ALinhas, bool AComAba)
{
    QElapsedTimer relogio;
    relogio.start();
    QTableWidget *grade = AAba.AdicionarPagina(ALista.CriarGrade());
    const double abertura = MilissegundosDesde(relogio);
    const double lista = ALista.Listar(AEndereco, grade);
    const int linhas = grade->rowCount();
    AAba.RemoverPagina();
    if (linhas != ALinhas)
        throw EMedidaFalhou("the plain grid shows another number of rows");
    return AComAba ? abertura + lista : lista;
}

const QString GChaveEstoqueInicial = QStringLiteral("estoques-iniciais");

// The page of menu key AChave open in the shown main window, on its list.
template<typename TPagina>
TPagina *PaginaNaLista(const QString &AChave)
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    QWidget *pagina = janela->Workspace()->ConteudoPagina(AChave);
    if (!pagina) {
        janela->AbrirPaginaDoMenu(AChave);
        pagina = janela->Workspace()->ConteudoPagina(AChave);
        QCoreApplication::processEvents();
    }
    auto *documento = qobject_cast<TPagina *>(pagina);
    if (!documento)
        throw EMedidaFalhou("the page " + AChave.toStdString() + " did not open");
    if (documento->EstadoCrud() != ecNavegando) {
        documento->btnVoltarClick();
        QCoreApplication::processEvents();
    }
    return documento;
}

TDocumentoEstoqueForm *PaginaEstoqueInicialNaLista()
{
    return PaginaNaLista<TDocumentoEstoqueForm>(GChaveEstoqueInicial);
}

// A document page's current list row opened as Enter opens it, to its lines grid AItens painted with
// ALinhas rows: milliseconds.
double AbrirAteLinhasPintadas(TfrmBaseCrud *APagina, QTableWidget *AItens, int ALinhas)
{
    QElapsedTimer relogio;
    relogio.start();
    {
        TEsperaPintura pintura(AItens->viewport());
        APagina->grdResultadosDblClick();
        if (!pintura.Esperar())
            throw EMedidaFalhou("the lines grid was not painted");
    }
    const double tempo = MilissegundosDesde(relogio);
    if (AItens->rowCount() != ALinhas)
        throw EMedidaFalhou("the document shows " + std::to_string(AItens->rowCount()) + " lines");
    return tempo;
}

// The list's current row (the generated document) opened, to its lines painted: the document's request and
// reading, the locations, the edit card and the lines grid. Back to the list after.
double DocumentoAteLinhasPintadas(int ALinhas)
{
    TDocumentoEstoqueForm *pagina = PaginaEstoqueInicialNaLista();
    const double tempo = AbrirAteLinhasPintadas(pagina, pagina->FSecaoItens->Grade(), ALinhas);
    pagina->btnVoltarClick();
    QCoreApplication::processEvents();
    return tempo;
}

// The initial stock list searched for the generated documents, AId then its first row.
void PesquisarEstoqueGerado(TDocumentoEstoqueForm *APagina, std::int64_t AId)
{
    if (QLineEdit *pesquisa = APagina->findChild<QLineEdit *>(QStringLiteral("edtPesquisa")))
        pesquisa->setText(QStringLiteral("gerada"));
    APagina->btnPesquisarClick();
    QCoreApplication::processEvents();
    if (APagina->Registros().isEmpty() || APagina->Registros().first().Id != AId)
        throw EMedidaFalhou("the generated document is not the list's first row");
}

// The generated initial stock opened from the list of a page opened anew from the menu (the opening and the
// search untimed); the page is closed after. AEsquecerLarguras: every width and pair the grids measured
// forgotten first, so the page measures all its texts (the page's class was built in this process before:
// not a first visit).
double EstoqueNumaPaginaNova(std::int64_t AId, int ALinhas, bool AEsquecerLarguras)
{
    FecharPaginaDaJanela(GChaveEstoqueInicial);
    if (AEsquecerLarguras)
        EsquecerLargurasMedidas();
    TDocumentoEstoqueForm *pagina = PaginaEstoqueInicialNaLista();
    PesquisarEstoqueGerado(pagina, AId);
    const double tempo = AbrirAteLinhasPintadas(pagina, pagina->FSecaoItens->Grade(), ALinhas);
    pagina->btnVoltarClick();
    QCoreApplication::processEvents();
    FecharPaginaDaJanela(GChaveEstoqueInicial);
    return tempo;
}

// The plain program doing the document's work is the list's plain program reading the document: its lines
// with the lines grid's texts (the quantity as the page formats it).
void PreencherLinhasDocumento(QTableWidget &AGrade, const QByteArray &ACorpo)
{
    const QJsonArray itens =
        QJsonDocument::fromJson(ACorpo).object().value(QStringLiteral("itens")).toArray();
    AGrade.setRowCount(0);
    AGrade.setRowCount(int(itens.size()));
    int linha = 0;
    const auto texto = [](const QJsonObject &AItem, const char *ANome) {
        return AItem.value(QLatin1String(ANome)).toString();
    };
    for (const QJsonValue &valor : itens) {
        const QJsonObject item = valor.toObject();
        AGrade.setItem(
            linha, 0,
            new QTableWidgetItem(QString::number(item.value(QStringLiteral("id_produto")).toInt())));
        AGrade.setItem(linha, 1, new QTableWidgetItem(texto(item, "descricao_produto")));
        AGrade.setItem(linha, 2, new QTableWidgetItem(texto(item, "codigo_interno")));
        AGrade.setItem(linha, 3, new QTableWidgetItem(texto(item, "descricao_apresentacao")));
        AGrade.setItem(linha, 4, new QTableWidgetItem(texto(item, "sigla_unidade_medida")));
        AGrade.setItem(
            linha, 5,
            new QTableWidgetItem(TNumeroDecimal::DeTextoInvariante(texto(item, "quantidade_apresentacao"))
                                     .ParaTextoFormatado(FormatSettings())));
        ++linha;
    }
}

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
// and the matrix with its three filters drawn, shown and painted.
double VariacoesMatrizCincoAtributos(const QList<TProdutoAtributo> &AAtributos)
{
    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<TProdutoVariacoesForm> dialogo(CriarFormulario<TProdutoVariacoesForm>(nullptr));
    dialogo->MostrarModelo(QStringLiteral("Camiseta"), AAtributos, TProdutoModeloGravacao{});
    for (int i = 0; i < AAtributos.size(); ++i) {
        dialogo->lstAtributos->setCurrentRow(i);
        dialogo->AdicionarAtributo();
    }
    dialogo->GerarCombinacoes();
    {
        TEsperaPintura pintura(dialogo->grdMatriz);
        dialogo->show();
        pintura.Esperar();
    }
    return MilissegundosDesde(relogio);
}

// The reference for the one above: a plain QTableWidget filled with the same 10 × 11 cells, shown and
// painted.
double TabelaSimplesMesmasCelulas()
{
    QElapsedTimer relogio;
    relogio.start();
    QTableWidget tabela(10, 11);
    for (int linha = 0; linha < 10; ++linha)
        for (int coluna = 0; coluna < 11; ++coluna)
            tabela.setItem(linha, coluna,
                           new QTableWidgetItem(coluna == 0 ? QStringLiteral("Opção %1").arg(linha + 1)
                                                            : QString(QChar(0x2713))));
    {
        TEsperaPintura pintura(&tabela);
        tabela.show();
        pintura.Esperar();
    }
    return MilissegundosDesde(relogio);
}

// The table's pairs, in the order they run; the list rows set the simulator's brands to their count and

// Answers a page's questions Yes and keeps its last message. A dialog run modally is shown and painted, then
// filled by the row's APreencher as a person would (answering its Confirmar button, or null for a dialog the
// row does not expect: rejected) and confirmed: the clock starts at the press.
class TDialogosBancada final : public IDialogos
{
public:
    using TPreenchimento = std::function<TBotao *(QDialog *)>;
    explicit TDialogosBancada(TPreenchimento APreencher)
        : FPreencher(std::move(APreencher))
    {}

    void MostrarMensagem(QWidget *, TTipoMensagem, const QString &, const QString &ATexto) override
    {
        UltimaMensagem = ATexto;
    }
    bool Perguntar(QWidget *, const QString &, const QString &, bool) override { return true; }
    int ExecutarModal(QDialog *ADialogo) override
    {
        {
            TEsperaPintura pintura(ADialogo);
            ADialogo->show();
            pintura.Esperar();
        }
        TBotao *confirmar = FPreencher(ADialogo);
        if (!confirmar) {
            ADialogo->hide();
            return QDialog::Rejected;
        }
        QCoreApplication::processEvents();
        Relogio.start();
        confirmar->click();
        return ADialogo->result();
    }

    QElapsedTimer Relogio;
    QString UltimaMensagem;

private:
    TPreenchimento FPreencher;
};

// The dialogs go to ADialogos while one of these lives.
class TComDialogos final
{
public:
    explicit TComDialogos(TDialogosBancada &ADialogos)
        : FAnterior(DefinirDialogos(std::shared_ptr<IDialogos>(&ADialogos, [](IDialogos *) {})))
    {}
    ~TComDialogos() { DefinirDialogos(FAnterior); }
    TComDialogos(const TComDialogos &) = delete;
    TComDialogos &operator=(const TComDialogos &) = delete;

private:
    std::shared_ptr<IDialogos> FAnterior;
};

// Confirmar in the line dialog of a new initial stock to the new row and the section's summary painted. The
// line is removed afterwards (untimed), so every run adds the same product to an empty document.
double LinhaPeloDialogoAtePintada(TDialogosBancada &ADialogos)
{
    TJanelaPrincipalForm *janela = JanelaMostrada();
    auto *pagina =
        qobject_cast<TDocumentoEstoqueForm *>(janela->Workspace()->ConteudoPagina(GChaveEstoqueInicial));
    if (!pagina || pagina->EstadoCrud() != ecIncluindo) {
        pagina = PaginaEstoqueInicialNaLista();
        pagina->btnNovoClick();
        QCoreApplication::processEvents();
    }
    QTableWidget *itens = pagina->FSecaoItens->Grade();
    double tempo = 0;
    bool pintada = false;
    bool acrescentada = false;
    {
        const TComDialogos dialogos(ADialogos);
        {
            TEsperaPintura pintura(itens->viewport());
            pagina->btnAdicionarItensClick();
            pintada = pintura.Esperar();
            tempo = MilissegundosDesde(ADialogos.Relogio);
        }
        acrescentada = pagina->Itens().size() == 1;
        if (acrescentada) {
            itens->setCurrentCell(0, 0);
            pagina->btnRemoverItensClick();
            QCoreApplication::processEvents();
        }
    }
    if (!acrescentada)
        throw EMedidaFalhou("the line was not added: " + ADialogos.UltimaMensagem.toStdString());
    if (!pintada)
        throw EMedidaFalhou("the new line was not painted");
    return tempo;
}

// The reference: a plain QTableWidget of the lines grid's six columns with a label under it; one row appended
// with its texts and the label's summary changed, painted.
class TReferenciaLinha final
{
public:
    TReferenciaLinha()
        : FGrade(new QTableWidget(0, 6))
        , FResumo(new QLabel)
    {
        auto *leiaute = new QVBoxLayout(&FJanela);
        leiaute->addWidget(FGrade);
        leiaute->addWidget(FResumo);
        FJanela.resize(1100, 500);
        TEsperaPintura inicial(&FJanela);
        FJanela.show();
        inicial.Esperar();
    }

    double Acrescentar()
    {
        QElapsedTimer relogio;
        relogio.start();
        {
            TEsperaPintura pintura(FGrade->viewport());
            const int linha = FGrade->rowCount();
            FGrade->setRowCount(linha + 1);
            const QStringList textos{QStringLiteral("2"),          QStringLiteral("Açúcar cristal a granel"),
                                     QStringLiteral("ACU-GRANEL"), QStringLiteral("Quilograma"),
                                     QStringLiteral("KG"),         QStringLiteral("3")};
            for (int coluna = 0; coluna < textos.size(); ++coluna)
                FGrade->setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
            FResumo->setText(QStringLiteral("%1 item(ns).").arg(linha + 1));
            if (!pintura.Esperar())
                throw EMedidaFalhou("the plain grid was not painted");
        }
        const double tempo = MilissegundosDesde(relogio);
        FGrade->setRowCount(0);
        QCoreApplication::processEvents();
        return tempo;
    }

private:
    QWidget FJanela;
    QTableWidget *FGrade;
    QLabel *FResumo;
};

// --- The sale page: a sale of hundreds of generated lines opened, one line changed, moved to another table.

const QString GChaveVenda = QStringLiteral("vendas-venda");

// The sale rows' dialogs: questions (leaving an edit) answered Yes, the sale's line dialog filled as a person
// who typed Quantidade.
struct TDialogosVenda
{
    QString Quantidade;
    TDialogosBancada Dialogos{[this](QDialog *ADialogo) -> TBotao * {
        auto *linha = qobject_cast<TVendaItemForm *>(ADialogo);
        if (!linha)
            return nullptr;
        linha->edtQuantidade->setText(Quantidade);
        return linha->btnConfirmar();
    }};
};

// A sale page back on its list: an edit cancelled (the question answered Yes), a sale shown left.
void VoltarVendaParaLista(TVendaForm *APagina, TDialogosVenda &ADialogos)
{
    const TComDialogos dialogos(ADialogos.Dialogos);
    if (APagina->EstadoCrud() == ecEditando || APagina->EstadoCrud() == ecIncluindo) {
        APagina->btnCancelarClick();
        QCoreApplication::processEvents();
    }
    if (APagina->EstadoCrud() != ecNavegando) {
        APagina->btnVoltarClick();
        QCoreApplication::processEvents();
    }
}

// The sales list searched for AConsumidor, whose generated sale must then be its first and current row.
void PesquisarVendaGerada(TVendaForm *APagina, const QString &AConsumidor, std::int64_t AId)
{
    if (QLineEdit *pesquisa = APagina->findChild<QLineEdit *>(QStringLiteral("edtPesquisa")))
        pesquisa->setText(AConsumidor);
    APagina->btnPesquisarClick();
    QCoreApplication::processEvents();
    if (APagina->Registros().isEmpty() || APagina->Registros().first().Id != AId)
        throw EMedidaFalhou("the generated sale is not the list's first row");
}

// The sale page open in the shown main window, on its list.
TVendaForm *PaginaVendaNaLista(TDialogosVenda &ADialogos)
{
    // Opened, or brought to the front when a later row's page stands before it (an open page in a tab
    // behind is never painted).
    TJanelaPrincipalForm *janela = JanelaMostrada();
    const bool naFrente = janela->Workspace()->ConteudoPagina(GChaveVenda) &&
                          janela->Workspace()->ConteudoPagina(GChaveVenda)->isVisible();
    if (!naFrente) {
        janela->AbrirPaginaDoMenu(GChaveVenda);
        QCoreApplication::processEvents();
    }
    QWidget *pagina = janela->Workspace()->ConteudoPagina(GChaveVenda);
    auto *venda = qobject_cast<TVendaForm *>(pagina);
    if (!venda)
        throw EMedidaFalhou("the sale page did not open");
    VoltarVendaParaLista(venda, ADialogos);
    return venda;
}

// The list's current row (the generated sale) opened, to its lines painted: the sale's
// request and reading, the header shown, the lines, totals and instalments. Back to the list after.
double VendaAteLinhasPintadas(TDialogosVenda &ADialogos, int ALinhas)
{
    TVendaForm *pagina = PaginaVendaNaLista(ADialogos);
    const double tempo = AbrirAteLinhasPintadas(pagina, pagina->FSecaoItens->Grade(), ALinhas);
    VoltarVendaParaLista(pagina, ADialogos);
    return tempo;
}

// The plain program reading the sale: its lines with the lines grid's texts, formatted as the page formats
// them (quantity with its unit, prices to 4 decimals, the total with thousands).
void PreencherLinhasVenda(QTableWidget &AGrade, const QByteArray &ACorpo)
{
    const QJsonArray itens =
        QJsonDocument::fromJson(ACorpo).object().value(QStringLiteral("itens")).toArray();
    AGrade.setRowCount(0);
    AGrade.setRowCount(int(itens.size()));
    const TFormatSettings &formato = FormatSettings();
    const auto texto = [](const QJsonObject &AItem, const char *ANome) {
        return AItem.value(QLatin1String(ANome)).toString();
    };
    const auto numero = [&texto](const QJsonObject &AItem, const char *ANome) {
        return TNumeroDecimal::DeTextoInvariante(texto(AItem, ANome));
    };
    int linha = 0;
    for (const QJsonValue &valor : itens) {
        const QJsonObject item = valor.toObject();
        const int casas = item.value(QStringLiteral("casas_decimais_quantidade")).toInt();
        const QString unidade = QStringLiteral(" ") + texto(item, "sigla_unidade_medida");
        const QStringList textos{
            QString::number(item.value(QStringLiteral("sequencia")).toInt()),
            texto(item, "codigo_interno"),
            texto(item, "descricao_produto"),
            texto(item, "descricao_apresentacao"),
            TextoExibicao(numero(item, "quantidade_apresentacao"), casas, formato) + unidade,
            TextoExibicao(numero(item, "preco_tabela"), 4, formato),
            item.value(QStringLiteral("bonificacao")).toBool()
                ? QStringLiteral("Bonificação")
                : TextoExibicao(numero(item, "preco_vendido"), 4, formato),
            TextoExibicao(numero(item, "total_item"), 2, formato, meComMilhares),
            texto(item, "descricao_local_estoque"),
            TextoExibicao(numero(item, "quantidade_retirada_base"), casas, formato) + unidade};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            AGrade.setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
        ++linha;
    }
}

// A sale page of its own (not in the main window), the size of the main window's work area, shown, with
// one generated sale open in edit: the line-change rows compare two of them.
class TVendaEmEdicao final
{
public:
    TVendaEmEdicao(TDialogosVenda &ADialogos, std::int64_t AId, const QString &AConsumidor, int ALinhas)
        : FDialogos(ADialogos)
        , FLinhas(ALinhas)
    {
        TSessaoGerenciador *sessao = SessaoGerenciador();
        TJanelaPrincipalPagina pagina;
        TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(GChaveVenda, nullptr, sessao->ClienteHTTP(),
                                                          SessaoContextoAutenticado(), sessao->Permissoes(),
                                                          sessao->UsuarioEAdministradorSistema(), pagina);
        FPagina.reset(qobject_cast<TVendaForm *>(pagina.Formulario));
        if (!FPagina)
            throw EMedidaFalhou("the sale page was not created");
        FPagina->resize(1180, 700);
        {
            TEsperaPintura pintura(FPagina.get());
            FPagina->show();
            pintura.Esperar();
        }
        PesquisarVendaGerada(FPagina.get(), AConsumidor, AId);
        const TComDialogos dialogos(FDialogos.Dialogos);
        FPagina->grdResultadosDblClick();
        QCoreApplication::processEvents();
        FPagina->btnEditarClick();
        QCoreApplication::processEvents();
        if (FPagina->EstadoCrud() != ecEditando || FPagina->Itens().size() != ALinhas)
            throw EMedidaFalhou("the generated sale did not enter edit");
        // A line in the middle, as a person scrolls to it.
        FPagina->FSecaoItens->Grade()->setCurrentCell(ALinhas / 2, 2);
        QCoreApplication::processEvents();
    }
    ~TVendaEmEdicao()
    {
        if (FPagina)
            VoltarVendaParaLista(FPagina.get(), FDialogos);
    }
    TVendaEmEdicao(const TVendaEmEdicao &) = delete;
    TVendaEmEdicao &operator=(const TVendaEmEdicao &) = delete;

    // Alterar on the selected line, a new quantity typed and Confirmar pressed, to the row and the totals
    // repainted: milliseconds from the press. The quantity alternates, so every run changes the line.
    double AlterarQuantidade()
    {
        QTableWidget *itens = FPagina->FSecaoItens->Grade();
        const int indice = FLinhas / 2;
        FAlternar = !FAlternar;
        FDialogos.Quantidade = FAlternar ? QStringLiteral("11") : QStringLiteral("12");
        const TComDialogos dialogos(FDialogos.Dialogos);
        bool pintada = false;
        double tempo = 0;
        {
            TEsperaPintura pintura(itens->viewport());
            FPagina->btnItemAlterarClick();
            pintada = pintura.Esperar();
            tempo = MilissegundosDesde(FDialogos.Dialogos.Relogio);
        }
        if (FPagina->Itens().at(indice).QuantidadeApresentacao !=
            TNumeroDecimal::DeTextoInvariante(FDialogos.Quantidade))
            throw EMedidaFalhou("the line's quantity did not change: " +
                                FDialogos.Dialogos.UltimaMensagem.toStdString());
        if (!pintada)
            throw EMedidaFalhou("the changed line was not painted");
        return tempo;
    }

private:
    TDialogosVenda &FDialogos;
    int FLinhas;
    bool FAlternar = false;
    std::unique_ptr<TVendaForm> FPagina;
};

// The generated sale (the list's current row) opened and put in edit (untimed), then the price table combo
// moved to ATabela, as a person picks it: every line repriced from the server (one product request per
// product) and the grid repainted. Milliseconds of the change; the edit is cancelled after. AAlvos receives
// the product requests the page sent.
double VendaParaOutraTabela(TDialogosVenda &ADialogos, const QString &ATabela, int ALinhas,
                            std::vector<std::string> &AAlvos)
{
    TVendaForm *pagina = PaginaVendaNaLista(ADialogos);
    const TComDialogos dialogos(ADialogos.Dialogos);
    pagina->grdResultadosDblClick();
    QCoreApplication::processEvents();
    pagina->btnEditarClick();
    QCoreApplication::processEvents();
    const int indice = pagina->cmbTabelaPreco->findText(ATabela);
    if (pagina->EstadoCrud() != ecEditando || indice < 0 || !pagina->cmbTabelaPreco->isEnabled())
        throw EMedidaFalhou("the sale's table cannot be changed");
    const TNumeroDecimal precoAntes = pagina->Itens().first().PrecoTabela;
    {
        const std::lock_guard<std::mutex> bloqueio(GUltimoPedido.Bloqueio);
        GUltimoPedido.Produtos.clear();
    }
    QTableWidget *itens = pagina->FSecaoItens->Grade();
    QElapsedTimer relogio;
    relogio.start();
    bool pintada = false;
    {
        TEsperaPintura pintura(itens->viewport());
        pagina->cmbTabelaPreco->setCurrentIndex(indice);
        pintada = pintura.Esperar();
    }
    const double tempo = MilissegundosDesde(relogio);
    {
        const std::lock_guard<std::mutex> bloqueio(GUltimoPedido.Bloqueio);
        AAlvos = GUltimoPedido.Produtos;
    }
    const bool repreciada = pagina->Itens().first().PrecoTabela != precoAntes;
    VoltarVendaParaLista(pagina, ADialogos);
    if (!repreciada || !pintada)
        throw EMedidaFalhou("the lines were not repriced and painted: " +
                            ADialogos.Dialogos.UltimaMensagem.toStdString());
    if (int(AAlvos.size()) != ALinhas)
        throw EMedidaFalhou("the page sent " + std::to_string(AAlvos.size()) + " product requests");
    return tempo;
}

// The plain program doing the repricing's work: the same product requests with libcurl (one connection
// kept), each answer read with QJsonDocument for its first presentation's price, written into the price
// column of a plain grid of as many rows, painted.
class TReferenciaReprecificacao final
{
public:
    // The grid starts with the sale's lines as the plain program reads them from AVenda (its address).
    TReferenciaReprecificacao(std::vector<std::string> AEnderecos, const QTableView *AModelo,
                              const std::string &AVenda)
        : FCurl(curl_easy_init())
        , FEnderecos(std::move(AEnderecos))
        , FCabecalhos(CabecalhosDaSessao())
        , FGrade(0, AModelo->model()->columnCount())
    {
        for (int coluna = 0; coluna < FGrade.columnCount(); ++coluna)
            FGrade.setColumnWidth(coluna, AModelo->columnWidth(coluna));
        FGrade.verticalHeader()->setDefaultSectionSize(AModelo->verticalHeader()->defaultSectionSize());
        PreencherLinhasVenda(FGrade, ObterComCurl(FCurl, FCabecalhos, AVenda));
        if (FGrade.rowCount() != int(FEnderecos.size()))
            throw EMedidaFalhou("the plain grid does not hold a line per product request");
        for (int linha = 0; linha < FGrade.rowCount(); ++linha)
            FPrecosIniciais.append(FGrade.item(linha, 5)->text());
        // Wide enough to show the price column, whatever the page's grid scrolls to.
        int largura = 40;
        for (int coluna = 0; coluna < FGrade.columnCount(); ++coluna)
            largura += FGrade.columnWidth(coluna);
        FGrade.resize(largura, AModelo->height());
        TEsperaPintura inicial(FGrade.viewport());
        FGrade.show();
        inicial.Esperar();
    }
    ~TReferenciaReprecificacao() { curl_easy_cleanup(FCurl); }
    TReferenciaReprecificacao(const TReferenciaReprecificacao &) = delete;
    TReferenciaReprecificacao &operator=(const TReferenciaReprecificacao &) = delete;

    // The price column back to the sale's table (untimed), then the requests to the grid repainted.
    double Reprecificar()
    {
        for (int linha = 0; linha < FGrade.rowCount(); ++linha)
            FGrade.item(linha, 5)->setText(FPrecosIniciais.at(linha));
        {
            TEsperaPintura pintura(FGrade.viewport());
            pintura.Esperar();
        }
        QElapsedTimer relogio;
        relogio.start();
        {
            TEsperaPintura pintura(FGrade.viewport());
            int linha = 0;
            for (const std::string &endereco : FEnderecos) {
                const QJsonObject apresentacao =
                    QJsonDocument::fromJson(ObterComCurl(FCurl, FCabecalhos, endereco))
                        .object()
                        .value(QStringLiteral("dados"))
                        .toArray()
                        .first()
                        .toObject()
                        .value(QStringLiteral("apresentacoes"))
                        .toArray()
                        .first()
                        .toObject();
                FGrade.item(linha++, 5)
                    ->setText(apresentacao.value(QStringLiteral("preco_venda")).toString());
            }
            if (!pintura.Esperar())
                throw EMedidaFalhou("the plain grid was not painted");
        }
        return MilissegundosDesde(relogio);
    }

private:
    CURL *FCurl;
    std::vector<std::string> FEnderecos;
    std::vector<std::string> FCabecalhos;
    QTableWidget FGrade;
    QStringList FPrecosIniciais;
};

// The sale group's pairs: a sale of ALinhas generated lines (and one of a tenth of them, for the line
// change) made on the simulator, the page's list searched for it.
// The generated sale opened from the list of a sale page opened anew from the menu (the opening and the
// search untimed): the first document a person opens on each visit. The page is closed after.
// AEsquecerLarguras as for EstoqueNumaPaginaNova.
double VendaNumaPaginaNova(TDialogosVenda &ADialogos, const QString &AConsumidor, std::int64_t AId,
                           int ALinhas, bool AEsquecerLarguras)
{
    const TComDialogos dialogos(ADialogos.Dialogos);
    FecharPaginaDaJanela(GChaveVenda);
    if (AEsquecerLarguras)
        EsquecerLargurasMedidas();
    TVendaForm *pagina = PaginaVendaNaLista(ADialogos);
    PesquisarVendaGerada(pagina, AConsumidor, AId);
    const double tempo = AbrirAteLinhasPintadas(pagina, pagina->FSecaoItens->Grade(), ALinhas);
    VoltarVendaParaLista(pagina, ADialogos);
    FecharPaginaDaJanela(GChaveVenda);
    return tempo;
}

// The plain program's side of a document's two rows: a grid never filled (made untimed) when AGradeNova, then
// the GET of the document to its lines painted.
double DocumentoSimples(TReferenciaLista &AReferencia, const std::string &AEndereco, int ALinhas,
                        bool AGradeNova)
{
    if (AGradeNova)
        AReferencia.NovaGrade();
    const double tempo = AReferencia.Listar(AEndereco);
    if (AReferencia.Grade().rowCount() != ALinhas)
        throw EMedidaFalhou("the plain grid shows another number of lines");
    return tempo;
}

// The sale group's pairs: a sale of ALinhas generated lines made on the simulator, opened on a page opened
// anew and again on the open page; with AEdicao, one of a tenth of them for the line change, and the table
// change.
void AcrescentarParesVenda(std::vector<TParMedido> &APares, TSimuladorAPI &ASimulador, int ALinhas,
                           bool AEdicao)
{
    const QString consumidor = QStringLiteral("Bancada de %1 linhas").arg(ALinhas);
    const QString consumidorMenor = QStringLiteral("Bancada de %1 linhas").arg(ALinhas / 10);
    auto dialogos = std::make_shared<TDialogosVenda>();
    // The large sale, made once by whichever of the rows runs first (a case filter may skip the others).
    auto id = std::make_shared<std::int64_t>(0);
    const auto GerarVenda = [&ASimulador, id, consumidor, ALinhas] {
        if (*id != 0)
            return;
        const std::string nome = consumidor.toStdString();
        *id = ASimulador.ComEstado([ALinhas, &nome](TEstadoSimulador &AEstado) {
            return GerarVendaSimulada(AEstado, ALinhas, nome);
        });
    };
    auto documento = std::make_shared<std::unique_ptr<TReferenciaLista>>();
    auto endereco = std::make_shared<std::string>();
    const auto Preparar = [&ASimulador, GerarVenda, dialogos, id, documento, endereco, consumidor, ALinhas] {
        GerarVenda();
        TVendaForm *pagina = PaginaVendaNaLista(*dialogos);
        PesquisarVendaGerada(pagina, consumidor, *id);
        VendaAteLinhasPintadas(*dialogos, ALinhas);
        if (!*documento) {
            *documento =
                std::make_unique<TReferenciaLista>(pagina->FSecaoItens->Grade(), PreencherLinhasVenda);
            (*documento)->DefinirCabecalhos(CabecalhosDaSessao());
        }
        *endereco = ASimulador.Origem() + "/v1/vendas/" + std::to_string(*id);
    };
    const QString linhas = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(ALinhas);
    for (const bool esquecerLarguras : {true, false})
        APares.push_back(
            {(esquecerLarguras ? QStringLiteral("larguras esquecidas: ") : QString()) +
                 QStringLiteral("venda de %1 linhas aberta da lista numa página nova / grade simples nova")
                     .arg(linhas),
             "ms",
             [dialogos, id, consumidor, ALinhas, esquecerLarguras] {
                 return VendaNumaPaginaNova(*dialogos, consumidor, *id, ALinhas, esquecerLarguras);
             },
             [documento, endereco, ALinhas] {
                 return DocumentoSimples(**documento, *endereco, ALinhas, true);
             },
             Preparar});
    APares.push_back(
        {QStringLiteral("venda de %1 linhas aberta de novo da lista / programa simples").arg(linhas), "ms",
         [dialogos, ALinhas] { return VendaAteLinhasPintadas(*dialogos, ALinhas); },
         [documento, endereco, ALinhas] { return DocumentoSimples(**documento, *endereco, ALinhas, false); },
         Preparar});
    if (!AEdicao)
        return;

    // One quantity through the line dialog, the large sale against one of a tenth of its lines, each in a
    // page of its own.
    auto grande = std::make_shared<std::unique_ptr<TVendaEmEdicao>>();
    auto pequena = std::make_shared<std::unique_ptr<TVendaEmEdicao>>();
    APares.push_back(
        {QStringLiteral("venda de %1 linhas: quantidade pelo diálogo até a linha pintada / %2 linhas")
             .arg(linhas)
             .arg(ALinhas / 10),
         "ms", [grande] { return (*grande)->AlterarQuantidade(); },
         [pequena] { return (*pequena)->AlterarQuantidade(); },
         [&ASimulador, GerarVenda, dialogos, id, grande, pequena, consumidor, consumidorMenor, ALinhas] {
             GerarVenda();
             const std::string nome = consumidorMenor.toStdString();
             const std::int64_t idMenor = ASimulador.ComEstado([ALinhas, &nome](TEstadoSimulador &AEstado) {
                 return GerarVendaSimulada(AEstado, ALinhas / 10, nome);
             });
             *grande = std::make_unique<TVendaEmEdicao>(*dialogos, *id, consumidor, ALinhas);
             *pequena = std::make_unique<TVendaEmEdicao>(*dialogos, idMenor, consumidorMenor, ALinhas / 10);
         }});

    // The large sale moved to the second table: one product request per line, against the same requests.
    auto referencia = std::make_shared<std::unique_ptr<TReferenciaReprecificacao>>();
    APares.push_back(
        {QStringLiteral("venda de %1 linhas para outra tabela / %1 GETs simples").arg(linhas), "ms",
         [dialogos, ALinhas] {
             std::vector<std::string> alvos;
             return VendaParaOutraTabela(*dialogos, QStringLiteral("Tabela Atacado"), ALinhas, alvos);
         },
         [referencia] { return (*referencia)->Reprecificar(); },
         [&ASimulador, GerarVenda, dialogos, grande, pequena, referencia, consumidor, id, ALinhas] {
             GerarVenda();
             grande->reset();
             pequena->reset();
             TVendaForm *pagina = PaginaVendaNaLista(*dialogos);
             PesquisarVendaGerada(pagina, consumidor, *id);
             std::vector<std::string> alvos;
             VendaParaOutraTabela(*dialogos, QStringLiteral("Tabela Atacado"), ALinhas, alvos);
             for (std::string &alvo : alvos)
                 alvo = ASimulador.Origem() + alvo;
             *referencia = std::make_unique<TReferenciaReprecificacao>(
                 std::move(alvos), pagina->FSecaoItens->Grade(),
                 ASimulador.Origem() + "/v1/vendas/" + std::to_string(*id));
         }});
}

// --- A sale whose note is a megabyte: 524,288 × "é", with nowhere to break a line.

constexpr int GLinhasVendaObservacao = 5;
const QString GObservacaoCurta = QStringLiteral("Entregar após as 18h, portão 2.");

// The read-only view over the sale page's note, while the page shows a sale.
const TModoLeituraValor *VistaDaObservacao(const TVendaForm *APagina)
{
    for (const TModoLeituraValor *vista : APagina->ModoLeitura()->Valores())
        if (vista->Controle() == APagina->memObservacao)
            return vista;
    return nullptr;
}

// The generated sale AId, found in the list by AConsumidor (untimed), opened as Enter opens it and its note
// brought into view as a person scrolls to it, to the note painted in the read-only view: milliseconds. The
// view must hold ATamanho characters. Back to the list after.
double VendaAteObservacaoPintada(TDialogosVenda &ADialogos, const QString &AConsumidor, std::int64_t AId,
                                 qsizetype ATamanho)
{
    TVendaForm *pagina = PaginaVendaNaLista(ADialogos);
    PesquisarVendaGerada(pagina, AConsumidor, AId);
    auto *rolagem = pagina->findChild<QScrollArea *>(QStringLiteral("sbxEdicao"));
    if (!rolagem)
        throw EMedidaFalhou("the sale page has no edit card");
    QElapsedTimer relogio;
    relogio.start();
    bool pintada = false;
    {
        TEsperaPintura pintura(pagina->FSecaoObservacao.Conteudo);
        pagina->grdResultadosDblClick();
        rolagem->ensureWidgetVisible(pagina->memObservacao);
        pintada = pintura.Esperar();
    }
    const double tempo = MilissegundosDesde(relogio);
    const TModoLeituraValor *vista = VistaDaObservacao(pagina);
    const qsizetype mostrados = vista ? vista->Texto().size() : -1;
    VoltarVendaParaLista(pagina, ADialogos);
    if (!pintada)
        throw EMedidaFalhou("the note was not painted");
    if (mostrados != ATamanho)
        throw EMedidaFalhou("the note's view holds " + std::to_string(mostrados) + " characters");
    return tempo;
}

// A sale of a few lines with a note of a megabyte against the same sale with a short note, both made on the
// simulator and opened on the open sale page.
void AcrescentarParesObservacao(std::vector<TParMedido> &APares, TSimuladorAPI &ASimulador)
{
    const QString longa(524288, u'é');
    const QString consumidorLonga = QStringLiteral("Bancada da observação longa");
    const QString consumidorCurta = QStringLiteral("Bancada da observação curta");
    auto dialogos = std::make_shared<TDialogosVenda>();
    auto ids = std::make_shared<std::pair<std::int64_t, std::int64_t>>(0, 0);
    APares.push_back(
        {QStringLiteral("venda com observação de 1 MiB aberta da lista até a observação pintada / observação "
                        "curta"),
         "ms",
         [dialogos, ids, consumidorLonga, tamanho = longa.size()] {
             return VendaAteObservacaoPintada(*dialogos, consumidorLonga, ids->first, tamanho);
         },
         [dialogos, ids, consumidorCurta] {
             return VendaAteObservacaoPintada(*dialogos, consumidorCurta, ids->second,
                                              GObservacaoCurta.size());
         },
         [&ASimulador, ids, longa, consumidorLonga, consumidorCurta] {
             if (ids->first != 0)
                 return;
             ids->first = ASimulador.ComEstado([&](TEstadoSimulador &AEstado) {
                 return GerarVendaSimulada(AEstado, GLinhasVendaObservacao, consumidorLonga.toStdString(),
                                           longa.toStdString());
             });
             ids->second = ASimulador.ComEstado([&](TEstadoSimulador &AEstado) {
                 return GerarVendaSimulada(AEstado, GLinhasVendaObservacao, consumidorCurta.toStdString(),
                                           GObservacaoCurta.toStdString());
             });
         }});
}

// --- Goods receipts: an entry of two NF-e documents of 250 lines each, generated in the simulator.

const QString GChaveEntrada = QStringLiteral("compras-entradas");
constexpr int GLinhasDocumentoEntrada = 250;

// The generated entry found in the list by its first document's number (no other entry has it).
void PesquisarEntradaGerada(TCompraEntradaForm *APagina, std::int64_t AId)
{
    if (QLineEdit *pesquisa = APagina->findChild<QLineEdit *>(QStringLiteral("edtPesquisa")))
        pesquisa->setText(QStringLiteral("90001"));
    APagina->btnPesquisarClick();
    QCoreApplication::processEvents();
    if (APagina->Registros().isEmpty() || APagina->Registros().first().Id != AId)
        throw EMedidaFalhou("the generated entry is not the list's first row");
}

// The list's current row (the generated entry) opened, to the card painted with the first document's lines
// filled: the entry's request and reading, the documents, the locations, the card and the lines grid. The
// lines grid lies below the fold of the page at 1366 x 768, so the paint waited for is the documents grid's.
// Back to the list after.
double EntradaAteLinhasPintadas()
{
    auto *pagina = PaginaNaLista<TCompraEntradaForm>(GChaveEntrada);
    QElapsedTimer relogio;
    relogio.start();
    {
        TEsperaPintura pintura(pagina->grdSecaoDocumento->viewport());
        pagina->grdResultadosDblClick();
        if (!pintura.Esperar())
            throw EMedidaFalhou("the documents grid was not painted");
    }
    const double tempo = MilissegundosDesde(relogio);
    if (pagina->FSecaoItens->Grade()->rowCount() != GLinhasDocumentoEntrada)
        throw EMedidaFalhou("the entry shows " + std::to_string(pagina->FSecaoItens->Grade()->rowCount()) +
                            " lines");
    pagina->btnVoltarClick();
    QCoreApplication::processEvents();
    return tempo;
}

// The plain program reading the entry: the first document's lines with the lines grid's texts, each line's
// received side looked up in the entry's received lines by the sequence its link names.
void PreencherLinhasEntrada(QTableWidget &AGrade, const QByteArray &ACorpo)
{
    const QJsonObject entrada = QJsonDocument::fromJson(ACorpo).object();
    QHash<int, QJsonObject> recebidos;
    for (const QJsonValue &valor : entrada.value(QStringLiteral("itens")).toArray())
        recebidos.insert(valor[QStringLiteral("sequencia")].toInt(), valor.toObject());
    const QJsonArray documentos = entrada.value(QStringLiteral("documentos")).toArray();
    const QJsonArray linhas =
        documentos.isEmpty() ? QJsonArray() : documentos.first()[QStringLiteral("itens")].toArray();
    AGrade.setRowCount(0);
    AGrade.setRowCount(int(linhas.size()));
    const TFormatSettings &formato = FormatSettings();
    const auto texto = [](const QJsonObject &AItem, const char *ANome) {
        return AItem.value(QLatin1String(ANome)).toString();
    };
    const auto numero = [&texto](const QJsonObject &AItem, const char *ANome) {
        return TNumeroDecimal::DeTextoInvariante(texto(AItem, ANome));
    };
    int linha = 0;
    for (const QJsonValue &valor : linhas) {
        const QJsonObject item = valor.toObject();
        const QJsonArray vinculos = item.value(QStringLiteral("vinculos")).toArray();
        const QJsonObject recebido =
            vinculos.isEmpty()
                ? QJsonObject()
                : recebidos.value(vinculos.first()[QStringLiteral("sequencia_item_entrada")].toInt());
        const int pedido = recebido.value(QStringLiteral("numero_pedido")).toInt();
        const QStringList textos{
            item.value(QStringLiteral("id_produto_apresentacao")).isNull()
                ? QStringLiteral("(sem produto) ") + texto(item, "descricao_fornecedor")
                : texto(item, "descricao_produto"),
            texto(item, "descricao_apresentacao"),
            TextoExibicao(numero(recebido, "quantidade_apresentacao"),
                          item.value(QStringLiteral("casas_decimais_quantidade")).toInt(), formato) +
                QStringLiteral(" ") + texto(item, "sigla_unidade_medida"),
            TextoExibicao(numero(item, "preco_unitario"), 4, formato),
            TextoExibicao(numero(item, "valor_produto"), 2, formato, meComMilhares),
            texto(recebido, "codigo_local_estoque"),
            pedido > 0 ? QString::number(pedido) : QString(),
            texto(item, "cfop")};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            AGrade.setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
        ++linha;
    }
}

// A key pressed and released on AAlvo as the keyboard sends it.
void TeclaEnviada(QWidget *AAlvo, int ATecla, const QString &ATexto)
{
    QKeyEvent pressionada(QEvent::KeyPress, ATecla, Qt::NoModifier, ATexto);
    QApplication::sendEvent(AAlvo, &pressionada);
    QKeyEvent solta(QEvent::KeyRelease, ATecla, Qt::NoModifier, ATexto);
    QApplication::sendEvent(AAlvo, &solta);
}

// A goods receipt page of its own, the size of the main window's work area, shown, with the generated entry
// open in edit: the freight keystroke and the save body are timed on it.
class TEntradaEmEdicao final
{
public:
    explicit TEntradaEmEdicao(std::int64_t AId)
    {
        TSessaoGerenciador *sessao = SessaoGerenciador();
        TJanelaPrincipalPagina pagina;
        TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(GChaveEntrada, nullptr, sessao->ClienteHTTP(),
                                                          SessaoContextoAutenticado(), sessao->Permissoes(),
                                                          sessao->UsuarioEAdministradorSistema(), pagina);
        FPagina.reset(qobject_cast<TCompraEntradaForm *>(pagina.Formulario));
        if (!FPagina)
            throw EMedidaFalhou("the goods receipt page was not created");
        FPagina->resize(1180, 700);
        {
            TEsperaPintura pintura(FPagina.get());
            FPagina->show();
            pintura.Esperar();
        }
        PesquisarEntradaGerada(FPagina.get(), AId);
        FPagina->grdResultadosDblClick();
        QCoreApplication::processEvents();
        FPagina->btnEditarClick();
        QCoreApplication::processEvents();
        if (FPagina->EstadoCrud() != ecEditando || FPagina->Documentos().size() != 2 ||
            FPagina->Linhas().size() != GLinhasDocumentoEntrada)
            throw EMedidaFalhou("the generated entry did not enter edit");
        FPagina->edtFrete->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    ~TEntradaEmEdicao()
    {
        if (!FPagina)
            return;
        const TComDialogos dialogos(FDialogos);
        FPagina->btnCancelarClick();
        QCoreApplication::processEvents();
        FPagina->btnVoltarClick();
        QCoreApplication::processEvents();
    }
    TEntradaEmEdicao(const TEntradaEmEdicao &) = delete;
    TEntradaEmEdicao &operator=(const TEntradaEmEdicao &) = delete;

    // A digit typed at the end of "Frete", or taken back with Backspace, to the documents grid repainted
    // with the new total: milliseconds.
    double TeclaNoFrete()
    {
        FDigitar = !FDigitar;
        const QString antes = FPagina->lblTotalEntrada->text();
        QElapsedTimer relogio;
        bool pintada = false;
        double tempo = 0;
        {
            TEsperaPintura pintura(FPagina->grdSecaoDocumento->viewport());
            relogio.start();
            if (FDigitar)
                TeclaEnviada(FPagina->edtFrete, Qt::Key_1, QStringLiteral("1"));
            else
                TeclaEnviada(FPagina->edtFrete, Qt::Key_Backspace, QString());
            pintada = pintura.Esperar();
            tempo = MilissegundosDesde(relogio);
        }
        if (FPagina->lblTotalEntrada->text() == antes)
            throw EMedidaFalhou("the entry's total did not follow the freight");
        if (!pintada)
            throw EMedidaFalhou("the documents grid was not repainted");
        return tempo;
    }

    // The save body of the entry on screen: the other documents checked, the body built and written as
    // sent: milliseconds.
    double CorpoGravacao()
    {
        const TCompraEntrada &entrada = *FPagina->RegistroAtual();
        QElapsedTimer relogio;
        relogio.start();
        const TFalhaDocumentoEntrada falha = VerificarOutrosDocumentosEntrada(
            FPagina->Documentos(), FPagina->IndiceDocumento(), FormatSettings());
        const QString corpo = TCompraEntradaAcessoRemoto::DadosJSON(
            GravacaoEntrada(entrada.IdFornecedor, entrada.RecebidoEmUtc, entrada.Observacao, entrada.Versao,
                            FPagina->Documentos()));
        const double tempo = MilissegundosDesde(relogio);
        if (falha.IndiceDocumento >= 0 || corpo.size() < 1000)
            throw EMedidaFalhou("the save body was not built");
        return tempo;
    }

private:
    // The question on cancelling the edit answered Yes.
    TDialogosBancada FDialogos{[](QDialog *) -> TBotao * { return nullptr; }};
    std::unique_ptr<TCompraEntradaForm> FPagina;
    bool FDigitar = false;
};

// The plain keystroke: a line edit whose change writes a label and one cell of a two-row grid, to the grid
// repainted.
class TReferenciaTecla final
{
public:
    TReferenciaTecla()
    {
        FJanela.resize(600, 200);
        FCampo = new QLineEdit(&FJanela);
        FRotulo = new QLabel(&FJanela);
        FGrade = new QTableWidget(2, 3, &FJanela);
        FCampo->setGeometry(10, 10, 180, 24);
        FRotulo->setGeometry(200, 10, 380, 24);
        FGrade->setGeometry(10, 44, 580, 140);
        QObject::connect(FCampo, &QLineEdit::textChanged, FCampo, [this](const QString &ATexto) {
            FRotulo->setText(QStringLiteral("Total da entrada: ") + ATexto);
            FGrade->setItem(0, 2, new QTableWidgetItem(ATexto));
        });
        TEsperaPintura inicial(FGrade->viewport());
        FJanela.show();
        inicial.Esperar();
        FCampo->setFocus();
    }

    double Tecla()
    {
        FDigitar = !FDigitar;
        QElapsedTimer relogio;
        TEsperaPintura pintura(FGrade->viewport());
        relogio.start();
        if (FDigitar)
            TeclaEnviada(FCampo, Qt::Key_1, QStringLiteral("1"));
        else
            TeclaEnviada(FCampo, Qt::Key_Backspace, QString());
        if (!pintura.Esperar())
            throw EMedidaFalhou("the plain grid was not repainted");
        return MilissegundosDesde(relogio);
    }

private:
    QWidget FJanela;
    QLineEdit *FCampo = nullptr;
    QLabel *FRotulo = nullptr;
    QTableWidget *FGrade = nullptr;
    bool FDigitar = false;
};

void AcrescentarParesEntrada(std::vector<TParMedido> &APares, TSimuladorAPI &ASimulador)
{
    // The entry, made once by whichever of the rows runs first.
    auto id = std::make_shared<std::int64_t>(0);
    const auto GerarEntrada = [&ASimulador, id] {
        if (*id == 0)
            *id = ASimulador.ComEstado([](TEstadoSimulador &AEstado) {
                return GerarEntradaSimulada(AEstado, 2, GLinhasDocumentoEntrada);
            });
    };
    auto documento = std::make_shared<std::unique_ptr<TReferenciaLista>>();
    auto endereco = std::make_shared<std::string>();
    APares.push_back({QStringLiteral("entrada de 2 × 250 linhas aberta da lista / programa simples"), "ms",
                      [] { return EntradaAteLinhasPintadas(); },
                      [documento, endereco] {
                          const double tempo = (*documento)->Listar(*endereco);
                          if ((*documento)->Grade().rowCount() != GLinhasDocumentoEntrada)
                              throw EMedidaFalhou("the plain grid shows another number of lines");
                          return tempo;
                      },
                      [&ASimulador, GerarEntrada, id, documento, endereco] {
                          GerarEntrada();
                          auto *pagina = PaginaNaLista<TCompraEntradaForm>(GChaveEntrada);
                          PesquisarEntradaGerada(pagina, *id);
                          EntradaAteLinhasPintadas();
                          *documento = std::make_unique<TReferenciaLista>(pagina->FSecaoItens->Grade(),
                                                                          PreencherLinhasEntrada);
                          (*documento)->DefinirCabecalhos(CabecalhosDaSessao());
                          *endereco = ASimulador.Origem() + "/v1/compras/entradas/" + std::to_string(*id);
                      }});

    // In edit: one key in "Frete", and the save body, each against its plain counterpart.
    auto emEdicao = std::make_shared<std::unique_ptr<TEntradaEmEdicao>>();
    auto tecla = std::make_shared<std::unique_ptr<TReferenciaTecla>>();
    APares.push_back({QStringLiteral("entrada de 2 × 250 linhas: tecla no Frete até os documentos pintados / "
                                     "campo simples"),
                      "ms", [emEdicao] { return (*emEdicao)->TeclaNoFrete(); },
                      [tecla] { return (*tecla)->Tecla(); },
                      [GerarEntrada, id, emEdicao, tecla] {
                          GerarEntrada();
                          *emEdicao = std::make_unique<TEntradaEmEdicao>(*id);
                          *tecla = std::make_unique<TReferenciaTecla>();
                      }});
    auto resposta = std::make_shared<QByteArray>();
    APares.push_back(
        {QStringLiteral("entrada de 2 × 250 linhas: corpo da gravação / QJsonDocument da resposta"), "ms",
         [emEdicao] { return (*emEdicao)->CorpoGravacao(); },
         [resposta] {
             QElapsedTimer relogio;
             relogio.start();
             const QByteArray corpo = QJsonDocument::fromJson(*resposta).toJson(QJsonDocument::Compact);
             const double tempo = MilissegundosDesde(relogio);
             if (corpo.size() < 1000)
                 throw EMedidaFalhou("the plain body was not written");
             return tempo;
         },
         [&ASimulador, GerarEntrada, id, emEdicao, resposta] {
             GerarEntrada();
             if (!*emEdicao)
                 *emEdicao = std::make_unique<TEntradaEmEdicao>(*id);
             CURL *curl = curl_easy_init();
             *resposta = ObterComCurl(curl, CabecalhosDaSessao(),
                                      ASimulador.Origem() + "/v1/compras/entradas/" + std::to_string(*id));
             curl_easy_cleanup(curl);
         }});
}

// The page of menu key AChave opened from the menu, painted and closed ACiclos times.
void CiclosAbrirFechar(const QString &AChave, int ACiclos)
{
    for (int ciclo = 0; ciclo < ACiclos; ++ciclo) {
        AbrirDoMenuAtePintada(AChave);
        FecharPaginaDaJanela(AChave);
    }
}

// Bytes the allocator has handed out and not taken back (large blocks included), in kB: a cycle's leftovers
// show here even where the resident memory reuses pages freed before.
qint64 HeapEmUso()
{
    const struct mallinfo2 informacao = mallinfo2();
    return static_cast<qint64>((informacao.uordblks + informacao.hblkhd) / 1024);
}

// The heap in use sampled every ten of ACiclos open/close cycles of AChave: its lowest and highest sample.
struct TFaixaHeap
{
    qint64 Piso = 0;
    qint64 Teto = 0;
};

TFaixaHeap CiclosComHeapAmostrado(const QString &AChave, int ACiclos)
{
    TFaixaHeap faixa;
    for (int feitos = 0; feitos < ACiclos; feitos += 10) {
        CiclosAbrirFechar(AChave, 10);
        const qint64 heap = HeapEmUso();
        faixa.Piso = feitos == 0 ? heap : std::min(faixa.Piso, heap);
        faixa.Teto = std::max(faixa.Teto, heap);
    }
    return faixa;
}

// Resident memory and the heap in use over two rounds of 80 open/close cycles of the sale, quote and order
// pages, each after ten cycles that warm what every page shares: what a cycle leaves behind, which should be
// nothing. A cache of bounded size that fills and empties makes the heap rise and fall within a round, so one
// reading at each end of a round says little; the lowest of the samples taken every ten cycles does not move
// from one round to the next unless cycles leave something behind. Printed before the table, while the
// process holds little else (one run; --casos=ciclos runs it alone).
bool ImprimirCiclosMemoria(const QString &AFiltro)
{
    const QString caso = QStringLiteral("memória em 2 × 80 ciclos de abrir e fechar");
    if (!caso.contains(AFiltro))
        return true;
    constexpr int Rodada = 80;
    std::printf("%-42s %10s %10s %10s %10s %10s %10s %10s\n", qPrintable(caso), "RSS antes", "RSS depois",
                "RSS/ciclo", "piso 1ª", "piso 2ª", "piso/ciclo", "teto");
    try {
        for (const QString &chave :
             {GChaveVenda, QStringLiteral("vendas-orcamentos"), QStringLiteral("vendas-pedidos")}) {
            CiclosAbrirFechar(chave, 10);
            const qint64 antes = MemoriaResidente();
            const TFaixaHeap primeira = CiclosComHeapAmostrado(chave, Rodada);
            const TFaixaHeap segunda = CiclosComHeapAmostrado(chave, Rodada);
            const qint64 depois = MemoriaResidente();
            std::printf("%-42s %10lld %10lld %10.2f %10lld %10lld %10.2f %10lld\n", qPrintable(chave),
                        static_cast<long long>(antes), static_cast<long long>(depois),
                        static_cast<double>(depois - antes) / (2 * Rodada),
                        static_cast<long long>(primeira.Piso), static_cast<long long>(segunda.Piso),
                        static_cast<double>(segunda.Piso - primeira.Piso) / Rodada,
                        static_cast<long long>(std::max(primeira.Teto, segunda.Teto)));
            std::fflush(stdout);
        }
    } catch (const std::exception &falha) {
        std::printf("%-42s falhou: %s\n", qPrintable(caso), falha.what());
        return false;
    }
    std::printf("\n");
    return true;
}

// --- The first visit of a process: each run a fresh child, the program's and the plain program's.

int GParesVisita = 16; // --pares-visita=N

// Runs a child program of this folder with AArgumentos to its end and answers the parts of the visit it
// printed, in the order of the row's figures: the whole visit, the page's construction and paint, then F5 to
// the rows painted and its request, fill, fitting and paint.
std::vector<double> VisitaNumProcessoNovo(const QString &APrograma, const QStringList &AArgumentos)
{
    QProcess filho;
    filho.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + APrograma, AArgumentos);
    if (!filho.waitForFinished(120000) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0)
        throw EMedidaFalhou(APrograma.toStdString() + " did not finish its visit (exit " +
                            std::to_string(filho.exitCode()) + ")");
    for (const QByteArray &linha : filho.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> campos = linha.trimmed().split(' ');
        if (campos.value(0) != "partes" || campos.size() != QuantidadePartesVisita + 1)
            continue;
        std::vector<double> partes;
        for (qsizetype i = 1; i < campos.size(); ++i)
            partes.push_back(campos.at(i) == "nan" ? SemParte() : campos.at(i).toDouble());
        const TPartesVisita p{partes[0], partes[1], partes[2], partes[3],
                              partes[4], partes[5], partes[6], partes[7]};
        return {p.Total,  p.Construcao,    p.PinturaPagina, p.Lista,
                p.Pedido, p.Preenchimento, p.Ajuste,        p.PinturaLinhas};
    }
    throw EMedidaFalhou(APrograma.toStdString() + " printed no parts");
}

// The plain program's request and grid, from the brands page open here after its F5 at ALinhas rows (the
// page's fitted widths at that count) and the request target it sent.
QString PedidoListaSimples(const std::string &AEndereco, int ALinhas)
{
    const TPaginaMarcas pagina = PaginaMarcasAberta();
    QJsonArray cabecalhos;
    for (const std::string &cabecalho : CabecalhosDaSessao())
        cabecalhos.append(QString::fromStdString(cabecalho));
    QJsonArray titulos;
    QJsonArray larguras;
    const QAbstractItemModel *modelo = pagina.Grade->model();
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        titulos.append(modelo->headerData(coluna, Qt::Horizontal).toString());
        larguras.append(pagina.Grade->columnWidth(coluna));
    }
    const QJsonObject pedido{
        {QStringLiteral("endereco"), QString::fromStdString(AEndereco)},
        {QStringLiteral("cabecalhos"), cabecalhos},
        {QStringLiteral("x"), pagina.Grade->mapTo(pagina.Grade->window(), QPoint()).x()},
        {QStringLiteral("y"), pagina.Grade->mapTo(pagina.Grade->window(), QPoint()).y()},
        {QStringLiteral("largura"), pagina.Grade->width()},
        {QStringLiteral("altura"), pagina.Grade->height()},
        {QStringLiteral("altura_linha"), pagina.Grade->verticalHeader()->defaultSectionSize()},
        {QStringLiteral("cabecalho_vertical"), pagina.Grade->verticalHeader()->isVisible()},
        {QStringLiteral("titulos"), titulos},
        {QStringLiteral("larguras"), larguras},
        {QStringLiteral("linhas"), ALinhas}};
    return QString::fromUtf8(QJsonDocument(pedido).toJson(QJsonDocument::Compact));
}

// The brands list's first visit at ALinhas rows, each run in a fresh process: the program's child logged in,
// its main window painted and idle, from the menu entry to the page painted and F5 to the rows painted,
// against the plain program's child (bench_lista_simples) adding a tab with a plain grid of the page grid's
// size, columns and widths, painted, then its GET, QJsonDocument and fill to the rows painted. APreparar sets
// the simulator's count and AEndereco the page's request.
TParMedido ParVisitaNumProcessoNovo(const QString &AQuantidade, int ALinhas,
                                    const std::function<void()> &APreparar,
                                    const std::shared_ptr<std::string> &AEndereco)
{
    auto pedido = std::make_shared<QString>();
    TParMedido par{
        QStringLiteral("1ª visita, processo novo: menu até as linhas pintadas, %1 linhas / programa "
                       "simples")
            .arg(AQuantidade),
        "ms",
        {},
        {},
        [APreparar, AEndereco, pedido, ALinhas] {
            APreparar();
            *pedido = PedidoListaSimples(*AEndereco, ALinhas);
        }};
    par.Partes = {QStringLiteral("construção da página / da aba e grade"),
                  QStringLiteral("pintura da página vazia / da grade vazia"),
                  QStringLiteral("F5 até as linhas pintadas / GET até as linhas pintadas"),
                  QStringLiteral("  pedido e leitura / GET e QJsonDocument"),
                  QStringLiteral("  preenchimento da grade"),
                  QStringLiteral("  ajuste das colunas"),
                  QStringLiteral("  pintura das linhas")};
    par.ProgramaPartes = [ALinhas] {
        return VisitaNumProcessoNovo(QStringLiteral("bench_cliente_filho"),
                                     {QStringLiteral("visita"), GOrigem, QString::number(ALinhas)});
    };
    par.ReferenciaPartes = [pedido] {
        return VisitaNumProcessoNovo(QStringLiteral("bench_lista_simples"), {*pedido});
    };
    par.Pares = GParesVisita;
    return par;
}

// AReferencia holds the plain list program once the page has shown its columns.
std::vector<TParMedido> ParesDaTabela(TSimuladorAPI &ASimulador,
                                      std::unique_ptr<TReferenciaLista> &AReferencia)
{
    std::vector<TParMedido> pares;
    const auto Milissegundos = "ms";
    pares.push_back({QStringLiteral("início até o login pintado / diálogo mínimo"), Milissegundos,
                     [] { return MedirFilho(QStringLiteral("login"), false); },
                     [] { return MedirFilho(QStringLiteral("minimo"), false); }});
    pares.push_back({QStringLiteral("memória: login e 2 páginas pesquisadas / mínimo"), "kB",
                     [] { return MedirFilho(QStringLiteral("sessao"), true); },
                     [] { return MedirFilho(QStringLiteral("minimo"), true); }});
    auto aba = std::make_shared<TReferenciaAba>();
    pares.push_back({QStringLiteral("clique no menu até a página pintada / aba simples"), Milissegundos,
                     [] { return CliqueMenuAtePaginaPintada(); }, [aba] { return aba->Abrir(); }});

    // The brands list at each size: the simulator's register set to the count, the page and the plain
    // program pointed at the same route, the reference's grid matching the page's after its first F5.
    const auto AjustarLinhas = [&ASimulador, &AReferencia](int ALinhas) {
        ASimulador.ComEstado([ALinhas](TEstadoSimulador &AEstado) {
            DefinirLinhasCadastroSimples(AEstado, GRotaLinhasCadastro, ALinhas);
        });
        const TPaginaMarcas pagina = PaginaMarcasAberta();
        pagina.Pesquisa->clear();
        F5AteLinhasPintadas(ALinhas);
        if (!AReferencia)
            AReferencia = std::make_unique<TReferenciaLista>(pagina.Grade);
        AReferencia->DefinirCabecalhos(CabecalhosDaSessao());
    };
    const auto EnderecoPedido = [&ASimulador] {
        const std::lock_guard<std::mutex> bloqueio(GUltimoPedido.Bloqueio);
        return ASimulador.Origem() + GUltimoPedido.Alvo;
    };
    // At each size, what a person meets on the first visit of a process (each run in a fresh process, against
    // the plain program's first list in one), on a later visit (the page opened from the menu and its first
    // F5, then that F5 alone on a page just opened) and the refill of the open page. Each page opened anew
    // here finds nothing of the pages before it but what the program keeps for every page.
    for (int linhas : {200, 2000, 20000}) {
        auto endereco = std::make_shared<std::string>();
        const auto Preparar = [AjustarLinhas, EnderecoPedido, endereco, linhas] {
            AjustarLinhas(linhas);
            *endereco = EnderecoPedido();
        };
        const QString quantidade = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(linhas);
        pares.push_back(ParVisitaNumProcessoNovo(quantidade, linhas, Preparar, endereco));
        for (const bool comAba : {true, false})
            pares.push_back(
                {(comAba ? QStringLiteral("página do menu e primeiro F5, %1 linhas / aba e grade simples")
                         : QStringLiteral("primeiro F5 numa página nova, %1 linhas / grade simples nova"))
                     .arg(quantidade),
                 Milissegundos,
                 [linhas, comAba] { return comAba ? MenuEPrimeiroF5(linhas) : PrimeiroF5(linhas); },
                 [&AReferencia, aba, endereco, linhas, comAba] {
                     return AbaEListaSimples(*aba, *AReferencia, *endereco, linhas, comAba);
                 },
                 Preparar});
        pares.push_back(
            {QStringLiteral("F5 de novo na página aberta, %1 linhas / programa simples").arg(quantidade),
             Milissegundos, [linhas] { return F5AteLinhasPintadas(linhas); },
             [&AReferencia, endereco, linhas] {
                 const double tempo = AReferencia->Listar(*endereco);
                 if (AReferencia->Grade().rowCount() != linhas)
                     throw EMedidaFalhou("the plain grid shows another number of rows");
                 return tempo;
             },
             Preparar});
    }

    // At 20,000 rows: one wheel step, and a search narrowing the list, each from the whole list shown.
    auto descerPrograma = std::make_shared<bool>(true);
    auto descerReferencia = std::make_shared<bool>(true);
    pares.push_back(
        {QStringLiteral("um passo de rolagem, 20.000 linhas / grade simples"), Milissegundos,
         [descerPrograma] { return PassoRolagem(PaginaMarcasAberta().Grade, *descerPrograma); },
         [&AReferencia, descerReferencia] { return PassoRolagem(&AReferencia->Grade(), *descerReferencia); },
         [&AReferencia] {
             QTableView *grade = PaginaMarcasAberta().Grade;
             if (LinhasDaGrade(grade) != 20000 || AReferencia->Grade().rowCount() != 20000)
                 throw EMedidaFalhou("the grids do not hold 20,000 rows");
             grade->scrollToTop();
             AReferencia->Grade().scrollToTop();
             QCoreApplication::processEvents();
         }});
    const QString filtro = QStringLiteral("0123");
    auto enderecoTodas = std::make_shared<std::string>();
    auto enderecoFiltro = std::make_shared<std::string>();
    auto linhasFiltro = std::make_shared<int>(0);
    pares.push_back({QStringLiteral("pesquisa que estreita 20.000 linhas / programa simples"), Milissegundos,
                     [filtro, linhasFiltro] {
                         const TPaginaMarcas pagina = PaginaMarcasAberta();
                         pagina.Pesquisa->clear();
                         F5AteLinhasPintadas(20000);
                         pagina.Pesquisa->setText(filtro);
                         QCoreApplication::processEvents();
                         return F5AteLinhasPintadas(*linhasFiltro);
                     },
                     [&AReferencia, enderecoTodas, enderecoFiltro, linhasFiltro] {
                         AReferencia->Listar(*enderecoTodas);
                         const double tempo = AReferencia->Listar(*enderecoFiltro);
                         if (AReferencia->Grade().rowCount() != *linhasFiltro)
                             throw EMedidaFalhou("the plain grid shows another number of rows");
                         return tempo;
                     },
                     [filtro, EnderecoPedido, enderecoTodas, enderecoFiltro, linhasFiltro] {
                         const TPaginaMarcas pagina = PaginaMarcasAberta();
                         pagina.Pesquisa->clear();
                         F5AteLinhasPintadas(20000);
                         *enderecoTodas = EnderecoPedido();
                         pagina.Pesquisa->setText(filtro);
                         QCoreApplication::processEvents();
                         {
                             TEsperaPintura pintura(pagina.Grade->viewport());
                             QWidget *foco =
                                 pagina.Pagina->focusWidget() ? pagina.Pagina->focusWidget() : pagina.Pagina;
                             QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
                             QApplication::sendEvent(foco, &f5);
                             pintura.Esperar();
                         }
                         *linhasFiltro = LinhasDaGrade(pagina.Grade);
                         *enderecoFiltro = EnderecoPedido();
                         if (*linhasFiltro <= 0 || *linhasFiltro >= 20000)
                             throw EMedidaFalhou("the search did not narrow the list");
                     }});

    // An initial stock of 2,000 generated lines, the list searched for it, opened from its row; the plain
    // program reads the same document.
    auto documento = std::make_shared<std::unique_ptr<TReferenciaLista>>();
    auto enderecoDocumento = std::make_shared<std::string>();
    auto idEstoque = std::make_shared<std::int64_t>(0);
    const auto PrepararEstoque = [&ASimulador, documento, enderecoDocumento, idEstoque] {
        if (*idEstoque == 0)
            *idEstoque = ASimulador.ComEstado(
                [](TEstadoSimulador &AEstado) { return GerarEstoqueInicialSimulado(AEstado, 2000); });
        TDocumentoEstoqueForm *pagina = PaginaEstoqueInicialNaLista();
        PesquisarEstoqueGerado(pagina, *idEstoque);
        DocumentoAteLinhasPintadas(2000);
        if (!*documento) {
            *documento =
                std::make_unique<TReferenciaLista>(pagina->FSecaoItens->Grade(), PreencherLinhasDocumento);
            (*documento)->DefinirCabecalhos(CabecalhosDaSessao());
        }
        *enderecoDocumento = ASimulador.Origem() + "/v1/estoques-iniciais/" + std::to_string(*idEstoque);
    };
    for (const bool esquecerLarguras : {true, false})
        pares.push_back(
            {(esquecerLarguras ? QStringLiteral("larguras esquecidas: ") : QString()) +
                 QStringLiteral(
                     "estoque inicial de 2.000 linhas aberto da lista numa página nova / grade simples nova"),
             Milissegundos,
             [idEstoque, esquecerLarguras] {
                 return EstoqueNumaPaginaNova(*idEstoque, 2000, esquecerLarguras);
             },
             [documento, enderecoDocumento] {
                 return DocumentoSimples(**documento, *enderecoDocumento, 2000, true);
             },
             PrepararEstoque});
    pares.push_back(
        {QStringLiteral("estoque inicial de 2.000 linhas aberto de novo da lista / programa simples"),
         Milissegundos, [] { return DocumentoAteLinhasPintadas(2000); },
         [documento, enderecoDocumento] {
             return DocumentoSimples(**documento, *enderecoDocumento, 2000, false);
         },
         PrepararEstoque});

    // One line of a new initial stock through its dialog: Confirmar to the row and summary painted.
    auto idProduto = std::make_shared<int>(0);
    auto dialogos = std::make_shared<TDialogosBancada>([idProduto](QDialog *ADialogo) -> TBotao * {
        auto *linha = qobject_cast<TDocumentoEstoqueItemForm *>(ADialogo);
        if (!linha)
            return nullptr;
        linha->fraProduto->DefinirPorId(*idProduto);
        linha->edtQuantidade->setText(QStringLiteral("3"));
        linha->edtCusto->setText(QStringLiteral("4"));
        return linha->btnConfirmar();
    });
    auto linha = std::make_shared<std::unique_ptr<TReferenciaLinha>>();
    pares.push_back({QStringLiteral("Confirmar no diálogo até a linha do documento pintada / grade simples"),
                     Milissegundos, [dialogos] { return LinhaPeloDialogoAtePintada(*dialogos); },
                     [linha] { return (*linha)->Acrescentar(); },
                     [idProduto, linha] {
                         const TEstoqueInicialAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                               SessaoContextoAutenticado());
                         for (const TDocumentoEstoqueOpcaoProduto &produto :
                              api.ListarProdutosAtivos(QStringLiteral("Açúcar cristal")))
                             if (produto.Descricao == QStringLiteral("Açúcar cristal a granel"))
                                 *idProduto = produto.Id;
                         if (*idProduto == 0)
                             throw EMedidaFalhou("the demo's bulk sugar is not offered");
                         *linha = std::make_unique<TReferenciaLinha>();
                     }});

    const auto atributos = std::make_shared<QList<TProdutoAtributo>>(AtributosDaGrade());
    pares.push_back({QStringLiteral("matriz de 2.000 variações pintada / tabela simples"), Milissegundos,
                     [atributos] { return VariacoesMatrizCincoAtributos(*atributos); },
                     [] { return TabelaSimplesMesmasCelulas(); }});
    AcrescentarParesVenda(pares, ASimulador, 500, true);
    AcrescentarParesVenda(pares, ASimulador, 2000, false);
    AcrescentarParesEntrada(pares, ASimulador);
    AcrescentarParesObservacao(pares, ASimulador);
    return pares;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir pasta;
    if (!PrepararAmbienteBancada(pasta))
        return 1;
    TAplicacao aplicacao(argc, argv);
    if (!TelaDaBancada()) {
        std::fprintf(stderr, "bench_telas: the screen is not 1366 x 768 (QT_QPA_PLATFORM)\n");
        return 1;
    }
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    // The access token outlives the run, so the plain program's copy of it stays good; the brands' list
    // requests are kept, so the plain program asks for exactly what the page asked for.
    TOpcoesSimulador opcoesSimulador;
    opcoesSimulador.SegundosExpiraAcesso = 8 * 60 * 60;
    opcoesSimulador.Pedido = [](const std::string &AMetodo, const std::string &AAlvo, const std::string &) {
        if (AMetodo == "GET" && AAlvo.starts_with(std::string("/v1") + GRotaLinhasCadastro + "?")) {
            const std::lock_guard<std::mutex> bloqueio(GUltimoPedido.Bloqueio);
            GUltimoPedido.Alvo = AAlvo;
        } else if (AMetodo == "GET" && AAlvo.starts_with("/v1/vendas/opcoes-produtos?")) {
            const std::lock_guard<std::mutex> bloqueio(GUltimoPedido.Bloqueio);
            GUltimoPedido.Produtos.push_back(AAlvo);
        }
    };
    TSimuladorAPI simulador(opcoesSimulador);
    simulador.Iniciar(0);
    GOrigem = QString::fromStdString(simulador.Origem());
    RegistrarPaginasShell();
    RegistrarPaginasCadastrosSimples();
    RegistrarPaginasEstoque();
    RegistrarPaginasVendas();

    TSessaoGerenciador *sessao = EntrarNoSimuladorDaBancada(simulador.Origem());

    // Two hundred brands, as a shop's catalogue might hold (the demo's five and these); the table's larger
    // lists add generated ones after them.
    TMarcaProdutoAcessoRemoto marcas(sessao->ClienteHTTP(), SessaoContextoAutenticado());
    for (int i = 1; i <= 195; ++i) {
        TCadastroSimplesGravacao gravacao;
        gravacao.Descricao = QStringLiteral("Marca de bancada %1").arg(i, 3, 10, QLatin1Char('0'));
        gravacao.Ativo = i % 10 != 0;
        marcas.Criar(gravacao);
    }

    // The table first, with the brands at each of its sizes; the timings alone after it, with two hundred.
    int vezes = 8;
    QString filtro;
    std::vector<char *> argumentos(argv, argv + argc);
    for (auto argumento = argumentos.begin() + 1; argumento != argumentos.end();)
        if (QByteArray(*argumento).startsWith("--pares=")) {
            vezes = std::max(1, QByteArray(*argumento).mid(8).toInt());
            argumento = argumentos.erase(argumento);
        } else if (QByteArray(*argumento).startsWith("--pares-visita=")) {
            GParesVisita = std::max(1, QByteArray(*argumento).mid(15).toInt());
            argumento = argumentos.erase(argumento);
        } else if (QByteArray(*argumento).startsWith("--casos=")) {
            filtro = QString::fromLocal8Bit(QByteArray(*argumento).mid(8));
            argumento = argumentos.erase(argumento);
        } else {
            ++argumento;
        }
    int quantidade = int(argumentos.size());
    bool tabelaCompleta = true;
    {
        std::unique_ptr<TReferenciaLista> referencia;
        tabelaCompleta = ImprimirCiclosMemoria(filtro);
        tabelaCompleta =
            ImprimirTabela(ParesDaTabela(simulador, referencia), vezes, filtro) && tabelaCompleta;
    }
    simulador.ComEstado(
        [](TEstadoSimulador &AEstado) { DefinirLinhasCadastroSimples(AEstado, GRotaLinhasCadastro, 200); });
    if (Janela) {
        Janela->Workspace()->FecharPagina(GChaveMarcas);
        Janela->Workspace()->FecharPagina(GChaveEstoqueInicial);
        Janela->Workspace()->FecharPagina(GChaveVenda);
        Janela->Workspace()->FecharPagina(GChaveEntrada);
    }

    benchmark::Initialize(&quantidade, argumentos.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Janela.reset();
    LiberarSessaoGerenciador();
    return tabelaCompleta ? 0 : 1;
}
