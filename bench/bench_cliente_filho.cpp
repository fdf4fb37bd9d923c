// The child of bench_telas's process timings: it links what the client program links (qv_programa_cliente)
// and registers its pages as it does, and nothing of the benchmark or the API simulator, so its start and
// memory are the program's. "login <origem>": the application object, the page registry, configuration and
// session manager, and the login window painted. "sessao <origem>": logged in against the simulator at
// <origem>, company and unit chosen, the main window at 1366 x 768 with two register pages open and searched.
// Then it prints "pronto <resident kB>" and waits for its standard input to close. "visita <origem> <linhas>
// [ms]": logged in the same way, the main window painted, the side menu's group that holds the brands
// ("Mercadorias") opened by a click on its header and painted, all left idle for ms (200 by default), then
// the brands page's first visit of the process: the click on its menu entry to the page painted, F5 to its
// <linhas> rows painted; it prints the visit's parts ("partes ...", bench/visita_partes.h) and ends.
#include "apps/quelvora_erp/paginas_programa.h"
#include "bench/ambiente_bancada.h"
#include "bench/espera_pintura.h"
#include "bench/tela_bancada.h"
#include "bench/visita_partes.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/form_base.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "shell/menu_botao_frame.h"
#include "shell/menu_lateral_frame.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <memory>

namespace {

// F5 as a person presses it on APagina, with the focus where the page keeps it.
void PressionarF5(QWidget *APagina)
{
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(APagina->focusWidget() ? APagina->focusWidget() : APagina, &f5);
}

// The time the grid's fitting takes, as far as it shows from outside: it runs when the grid's viewport is
// resized or painted, and ends with the columns' widths set, so each stretch from such an event's arrival to
// the last width set while it is handled counts. Watched from the application, which sees an event before
// the viewport's own filters (the fitting is one).
class TAjusteObservado final : public QObject
{
public:
    TAjusteObservado(const QElapsedTimer &ARelogio, QTableView *AGrade)
        : FRelogio(ARelogio)
        , FViewport(AGrade->viewport())
        , FConexao(QObject::connect(AGrade->horizontalHeader(), &QHeaderView::sectionResized,
                                    [this] { LarguraDefinida(); }))
    {
        qApp->installEventFilter(this);
    }
    ~TAjusteObservado() override
    {
        qApp->removeEventFilter(this);
        QObject::disconnect(FConexao);
    }
    TAjusteObservado(const TAjusteObservado &) = delete;
    TAjusteObservado &operator=(const TAjusteObservado &) = delete;

    // The fitting's time before and from AInstante.
    double Antes(double AInstante) const { return Somar(AInstante, true); }
    double Depois(double AInstante) const { return Somar(AInstante, false); }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AObjeto == FViewport && (AEvento->type() == QEvent::Resize || AEvento->type() == QEvent::Paint))
            FChegada = MilissegundosNoRelogio(FRelogio);
        return false;
    }

private:
    void LarguraDefinida()
    {
        if (FChegada < 0)
            return;
        const double agora = MilissegundosNoRelogio(FRelogio);
        FTrechos.append({FChegada, agora});
        FChegada = agora;
    }

    double Somar(double AInstante, bool AAntes) const
    {
        double soma = 0;
        for (const auto &[inicio, fim] : FTrechos)
            if ((inicio < AInstante) == AAntes)
                soma += fim - inicio;
        return soma;
    }

    const QElapsedTimer &FRelogio;
    QPointer<QWidget> FViewport;
    QMetaObject::Connection FConexao;
    double FChegada = -1;
    QList<std::pair<double, double>> FTrechos;
};

const QString ChaveMarcas = QStringLiteral("marcas-produto");

// What a person does before the entry can be clicked: the click on the header of the side menu's group that
// holds it, the group opened and painted. Answers the entry, or null. Never inlined, so a profiler can take
// it alone.
Q_NEVER_INLINE TMenuBotaoFrame *AbrirGrupoDaEntrada(TJanelaPrincipalForm &AJanela, const QString &AGrupo,
                                                    const QString &AEntrada)
{
    for (TMenuBotaoFrame *grupo : AJanela.MenuLateral()->Entradas()) {
        if (grupo->Codigo() != AGrupo)
            continue;
        TEsperaPintura pintura(&AJanela);
        grupo->BotaoPrincipal()->click();
        pintura.Esperar();
        for (TMenuBotaoFrame *entrada : grupo->SubBotoes())
            if (entrada->Codigo() == AEntrada && entrada->isVisible())
                return entrada;
    }
    return nullptr;
}

// The brands page's first visit in this process, from the click on its menu entry to ALinhas rows painted:
// its parts (bench/visita_partes.h) and whether it went as expected. Never inlined, so a profiler can take
// the visit alone (valgrind --tool=callgrind '--toggle-collect=*VisitarMarcas(*').
Q_NEVER_INLINE bool VisitarMarcas(TJanelaPrincipalForm &AJanela, TMenuBotaoFrame &AEntrada, int ALinhas,
                                  TPartesVisita &APartes)
{
    const QString &chave = ChaveMarcas;
    QElapsedTimer relogio;
    TPinturasObservadas pinturas(relogio, &AJanela);
    relogio.start();
    AEntrada.BotaoPrincipal()->click();
    APartes.Construcao = MilissegundosNoRelogio(relogio);
    QWidget *pagina = AJanela.Workspace()->ConteudoPagina(chave);
    auto *grade = pagina ? pagina->findChild<QTableView *>(QStringLiteral("grdResultados")) : nullptr;
    if (!grade)
        return false;
    pinturas.Marcar(pagina);
    if (!pinturas.Esperar())
        return false;
    const double paginaPintada = MilissegundosNoRelogio(relogio);
    APartes.PinturaPagina = paginaPintada - APartes.Construcao;

    // The grid's model tells when the answer has been read and the fill begins.
    double inicioPreenchimento = -1;
    const auto preenchendo = [&] {
        if (inicioPreenchimento < 0)
            inicioPreenchimento = MilissegundosNoRelogio(relogio);
    };
    QAbstractItemModel *modelo = grade->model();
    const QMetaObject::Connection conexoes[] = {
        QObject::connect(modelo, &QAbstractItemModel::dataChanged, preenchendo),
        QObject::connect(modelo, &QAbstractItemModel::rowsInserted, preenchendo),
        QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, preenchendo),
        QObject::connect(modelo, &QAbstractItemModel::modelReset, preenchendo)};
    const TAjusteObservado ajuste(relogio, grade);
    const double inicioLista = MilissegundosNoRelogio(relogio);
    pinturas.Marcar(grade->viewport());
    PressionarF5(pagina);
    const bool pintada = pinturas.Esperar();
    const double fim = MilissegundosNoRelogio(relogio);
    for (const QMetaObject::Connection &conexao : conexoes)
        QObject::disconnect(conexao);
    if (!pintada || inicioPreenchimento < 0 || grade->model()->rowCount() != ALinhas)
        return false;

    const double primeiraPintura = pinturas.Primeira();
    APartes.Total = fim;
    APartes.Lista = fim - inicioLista;
    APartes.Pedido = inicioPreenchimento - inicioLista;
    APartes.Ajuste = ajuste.Antes(primeiraPintura) + ajuste.Depois(primeiraPintura);
    APartes.Preenchimento = primeiraPintura - inicioPreenchimento - ajuste.Antes(primeiraPintura);
    APartes.PinturaLinhas = fim - primeiraPintura - ajuste.Depois(primeiraPintura);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3)
        return 2;
    TAplicacao aplicacao(argc, argv);
    if (!TelaDaBancada())
        return 3;
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    const QString modo = QString::fromLatin1(argv[1]);
    RegistrarPaginasDoPrograma();
    const QString origem = QString::fromLatin1(argv[2]);
    TSessaoGerenciador *sessao = CriarSessaoDaBancada(origem);
    if (modo == QStringLiteral("login")) {
        std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
        TEsperaPintura pintura(login.get());
        login->show();
        pintura.Esperar();
        return AvisarProntoEAguardar();
    }
    EntrarComoAdministradorDaBancada(*sessao);
    std::unique_ptr<TJanelaPrincipalForm> janela(CriarFormulario<TJanelaPrincipalForm>());
    janela->resize(1366, 768);
    {
        TEsperaPintura pintura(janela.get());
        janela->show();
        pintura.Esperar();
    }
    if (modo == QStringLiteral("visita")) {
        // The person's hand reaches the entry after the window and the group have settled (200 ms, or as
        // many as the fourth argument says: a profiler slows everything down).
        TMenuBotaoFrame *entrada = AbrirGrupoDaEntrada(*janela, QStringLiteral("mercadorias"), ChaveMarcas);
        AguardarOcioso(argc > 4 ? QString::fromLatin1(argv[4]).toInt() : 200);
        TPartesVisita partes;
        const bool visitada = entrada && argc > 3 &&
                              VisitarMarcas(*janela, *entrada, QString::fromLatin1(argv[3]).toInt(), partes);
        if (visitada)
            ImprimirPartesVisita(partes);
        janela.reset();
        LiberarSessaoGerenciador();
        return visitada ? 0 : 1;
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
