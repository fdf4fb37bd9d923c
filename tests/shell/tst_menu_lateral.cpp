/*
 * Drives the side menu bar as a user and its main window would, with real clicks, keys and wheel
 * turns, and reads back geometry, texts, colours and signals. TBarra holds a shown window with the
 * bar in it and plays the host: it gives the bar its menu and width, and collapses it when told
 * to. The bar only reports requests and selections, so a test that needs the resulting state sets
 * it itself. Entries have to be looked up after the bar is configured, because configuring again
 * destroys the earlier ones. The clock used by the pop-up is global and is reset after each test.
 */
#include "framework/ui/botao.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "shell/icones_erp.h"
#include "shell/menu_botao_frame.h"
#include "shell/menu_erp.h"
#include "shell/menu_flutuante_form.h"
#include "shell/menu_lateral_frame.h"
#include "tests/support/telas_teste.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_menu_lateral {

namespace {

std::unique_ptr<TMenuItensItem> Item(const QString &ACodigo, TMenuItensItemTipo ATipo,
                                     const QString &APermissao = QString())
{
    // The caption is the key unchanged, so a heading that reads "#P2" in a result shows that the
    // bar did the upper-casing.
    return std::make_unique<TMenuItensItem>(ACodigo, ACodigo, QString(), ATipo, APermissao);
}

// Numbers the items from 1 whatever their kind: title, title, simple with the prefix "p" gives
// "p1", "p2", "p3". The number in an expected key therefore tells the item's place in the list.
TMenuItensLista Lista(std::initializer_list<TMenuItensItemTipo> ATipos, const QString &APrefixo)
{
    TMenuItensLista Itens;
    int Numero = 0;
    for (TMenuItensItemTipo Tipo : ATipos)
        Itens.push_back(Item(APrefixo + QString::number(++Numero), Tipo));
    return Itens;
}

// "externo" holding the group "interno" (with "a" and "b") and "c"; then "depois".
TMenuItensLista MenuGrupoDentroDeGrupo()
{
    TMenuItensLista Menu;
    auto Externo = Item(QStringLiteral("externo"), mitComposto);
    auto Interno = Item(QStringLiteral("interno"), mitComposto);
    // AdicionarFilho returns the parent, so "b" goes into Interno beside "a", not under it.
    // Interno is filled first because the next statement moves it away.
    Interno->AdicionarFilho(Item(QStringLiteral("a"), mitSimples))
        .AdicionarFilho(Item(QStringLiteral("b"), mitSimples));
    Externo->AdicionarFilho(std::move(Interno)).AdicionarFilho(Item(QStringLiteral("c"), mitSimples));
    Menu.push_back(std::move(Externo));
    Menu.push_back(Item(QStringLiteral("depois"), mitSimples));
    return Menu;
}

// The bar's content as the user sees it, top to bottom: headings as "#TEXT", entries by key.
QStringList Conteudo(const TMenuLateralFrame &ABarra)
{
    QList<QWidget *> Visiveis;
    // Direct children only: the entries inside an open group belong to the group's own panel and
    // don't appear in the result.
    for (QWidget *Filho : ABarra.ConteudoMenu()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Asks whether the widget itself was hidden, not whether it is visible on screen, so the
        // result doesn't depend on the window being shown.
        if (!Filho->isHidden())
            Visiveis.append(Filho);
    }
    // The child list has its own order, which needn't be the order on screen, so the vertical
    // position decides.
    std::sort(Visiveis.begin(), Visiveis.end(),
              [](const QWidget *A, const QWidget *B) { return A->y() < B->y(); });
    QStringList Linhas;
    for (QWidget *Filho : std::as_const(Visiveis)) {
        // The Tag property marks the headings, and the cast to QLabel relies on it: only labels
        // may carry this value.
        if (Filho->property("Tag").toInt() == TMenuLateralFrame::TagTituloSecao)
            Linhas.append(QLatin1Char('#') + static_cast<QLabel *>(Filho)->text());
        else if (auto *Entrada = qobject_cast<TMenuBotaoFrame *>(Filho))
            Linhas.append(Entrada->Codigo());
    }
    return Linhas;
}

// Compares keys exactly, unlike the bar's own lookups, which ignore case. It looks at the top
// level and one level below, so it can't find an entry of a group within a group, and it returns
// null when nothing matches.
TMenuBotaoFrame *Entrada(const TMenuLateralFrame &ABarra, const QString &ACodigo)
{
    for (TMenuBotaoFrame *Entrada : ABarra.Entradas()) {
        if (Entrada->Codigo() == ACodigo)
            return Entrada;
        for (TMenuBotaoFrame *Filho : Entrada->SubBotoes())
            if (Filho->Codigo() == ACodigo)
                return Filho;
    }
    return nullptr;
}

// The caption as read from its drawn lines, which break between words only.
QString Legenda(const QStringList &ALinhas)
{
    // A break inside a word shows up because the join puts a space there: "atuali" and "zações"
    // would give "atuali zações", which differs from the caption.
    return ALinhas.join(u' ');
}

// A bar as the main window holds it: shown, with the ERP menu, 240 wide or as wide as its longest word needs.
struct TBarra
{
    // Parent of the bar, which is destroyed together with it at the end of the test.
    QWidget Janela;
    TMenuLateralFrame *Barra = nullptr;
    TMenuItensLista Menu = CriarMenuERP();
    // The width to go back to when expanding. It stays at 240 in tests that call the bar's
    // Configurar directly instead of the one below.
    int Largura = 240;

    explicit TBarra(int AAltura = 700)
    {
        Janela.resize(240, AAltura);
        Barra = new TMenuLateralFrame(&Janela);
        Barra->setGeometry(0, 0, 240, AAltura);
        // Shown at once, because the tests ask isVisible and send mouse and key events, neither of
        // which works properly on a window that was never shown.
        Janela.show();
    }

    void Configurar(const QStringList &APermissoes, bool AAdministrador)
    {
        Barra->Configurar(&Menu, nullptr, APermissoes, AAdministrador, ObterListaIconesMenu(), nullptr,
                          QString());
        // The width needed depends on the captions, so it can be asked only after the entries
        // exist. The window and the bar are then resized to it, never below 240.
        Largura = std::max(240, Barra->LarguraExpandidaNecessaria());
        Janela.resize(Largura, Janela.height());
        Barra->setGeometry(0, 0, Largura, Janela.height());
    }

    void Recolher(bool AValor)
    {
        // The bar doesn't change its own width, so both steps are needed: 72 pixels when collapsed
        // or the stored width when expanded, and then the state.
        Barra->setFixedWidth(AValor ? 72 : Largura);
        Barra->DefinirRecolhida(AValor);
    }
};

// One row for titulosDeSecao. The menus are given as functions because a list owns its items
// through unique pointers and can't be copied into the table.
struct TCenarioTitulos
{
    const char *Nome;
    std::function<TMenuItensLista()> Principal;
    // Empty when the case has no quick actions at all, which differs from a list that the filter
    // leaves empty.
    std::function<TMenuItensLista()> Acoes;
    QStringList Permissoes;
    bool Administrador;
    QStringList Esperado;
};

const std::vector<TCenarioTitulos> &CenariosTitulos()
{
    // Static because the test rows hold pointers to these elements, which must stay put until the
    // last row has run.
    static const std::vector<TCenarioTitulos> Cenarios = {
        {"sem permissões",
         CriarMenuERP,
         nullptr,
         {},
         false,
         {QStringLiteral("dashboard"), QStringLiteral("#SISTEMA"), QStringLiteral("verificar-atualizacoes")}},
        {"só usuario.consultar",
         CriarMenuERP,
         nullptr,
         {QStringLiteral("usuario.consultar")},
         false,
         {QStringLiteral("dashboard"), QStringLiteral("#SISTEMA"), QStringLiteral("verificar-atualizacoes"),
          QStringLiteral("seguranca")}},
        {"administrador",
         CriarMenuERP,
         nullptr,
         {},
         true,
         {QStringLiteral("dashboard"), QStringLiteral("#CADASTROS"), QStringLiteral("pessoas"),
          QStringLiteral("enderecos"), QStringLiteral("mercadorias"), QStringLiteral("contas-pagamentos"),
          QStringLiteral("#OPERAÇÃO"), QStringLiteral("estoque"), QStringLiteral("compras"),
          QStringLiteral("vendas"), QStringLiteral("#SISTEMA"), QStringLiteral("configuracoes"),
          QStringLiteral("verificar-atualizacoes"), QStringLiteral("seguranca")}},
        {"título seguido de título e título no fim",
         [] {
             // "p1" is a title followed directly by another title and "p4" is a title at the end,
             // so neither has an entry to head and both are dropped.
             return Lista({mitTitulo, mitTitulo, mitSimples, mitTitulo}, QStringLiteral("p"));
         },
         nullptr,
         {},
         false,
         {QStringLiteral("#P2"), QStringLiteral("p3")}},
        {"ações rápidas com título",
         [] { return Lista({mitSimples}, QStringLiteral("p")); },
         [] {
             // The bar adds the "AÇÕES RÁPIDAS" heading itself; the list holds just the two
             // entries.
             return Lista({mitSimples, mitSimples}, QStringLiteral("a"));
         },
         {},
         false,
         {QStringLiteral("p1"), QStringLiteral("#AÇÕES RÁPIDAS"), QStringLiteral("a1"),
          QStringLiteral("a2")}},
        {"ações rápidas que o filtro esvazia",
         [] { return Lista({mitSimples}, QStringLiteral("p")); },
         [] {
             // The filter leaves nothing here: "a1" needs a code the user lacks, and "a2" is a
             // group without children. The quick actions heading must then not appear either.
             TMenuItensLista Acoes;
             Acoes.push_back(Item(QStringLiteral("a1"), mitSimples, QStringLiteral("X.VER")));
             Acoes.push_back(Item(QStringLiteral("a2"), mitComposto));
             return Acoes;
         },
         {},
         false,
         {QStringLiteral("p1")}},
        {"título em branco não entra",
         [] {
             // This title does have an entry after it, so the only reason to drop it is its
             // caption of a space and a tab.
             TMenuItensLista Itens;
             Itens.push_back(std::make_unique<TMenuItensItem>(QString(), QStringLiteral(" \t"), QString(),
                                                              mitTitulo, QString()));
             Itens.push_back(Item(QStringLiteral("p1"), mitSimples));
             return Itens;
         },
         nullptr,
         {},
         false,
         {QStringLiteral("p1")}},
    };
    return Cenarios;
}

} // namespace

} // namespace tst_menu_lateral

// The macro has to stand outside any namespace, which is why the namespace is closed above and
// opened again below.
Q_DECLARE_METATYPE(const tst_menu_lateral::TCenarioTitulos *)

namespace tst_menu_lateral {

// Each test builds its own bar, so entries, selection and scroll position don't pass from one to
// the next. Tests that need a long menu configure it as administrator; those that need a short one
// pass no permissions.
class TTesteMenuLateral : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void titulosDeSecao_data();
    void titulosDeSecao();
    void disposicaoDasEntradas();
    void recolherEExpandir();
    void selecionarAbreOGrupoSoExpandida();
    void selecaoLevaChaveELegenda();
    void tecladoPercorreComoAparece();
    void grupoNaBarraRecolhidaAbreFlutuante();
    void flutuanteNaoReabreLogoAposFechar_data();
    void flutuanteNaoReabreLogoAposFechar();
    void rodaDoMouse_data();
    void rodaDoMouse();
    void rodaSemRolagemNaoETratada();
    void habilitarItem();
    void reconfigurarLiberaEntradas();
    void azulDeAcao();
    void grupoDentroDeGrupo();
    void entradasDoGrupoCriadasNoPrimeiroUso_data();
    void entradasDoGrupoCriadasNoPrimeiroUso();
    void destruirComFlutuanteAberto();
    void legendasInteirasEm1366x768();
    void galeria();
};

// The clock set by flutuanteNaoReabreLogoAposFechar reads a local variable that is gone by now, so
// it is replaced before anything can ask for the time. Pop-ups left open by a failed test are then
// closed one by one, since they would take the mouse input of the next test.
void TTesteMenuLateral::cleanup()
{
    DefinirFonteTiquesMenu({});
    while (QWidget *Aberto = QApplication::activePopupWidget())
        Aberto->close();
}

void TTesteMenuLateral::titulosDeSecao_data()
{
    QTest::addColumn<const TCenarioTitulos *>("cenario");
    // The loop variable has to be a reference: the row stores its address, and the address of a
    // copy would be dead once the loop moves on.
    for (const TCenarioTitulos &Cenario : CenariosTitulos())
        QTest::newRow(Cenario.Nome) << &Cenario;
}

void TTesteMenuLateral::titulosDeSecao()
{
    QFETCH(const TCenarioTitulos *, cenario);
    TBarra Tela;
    const TMenuItensLista Principal = cenario->Principal();
    // The unset function tests as false, and the call below then passes a null pointer instead of
    // an empty list.
    const TMenuItensLista Acoes = cenario->Acoes ? cenario->Acoes() : TMenuItensLista();
    Tela.Barra->Configurar(&Principal, cenario->Acoes ? &Acoes : nullptr, cenario->Permissoes,
                           cenario->Administrador, ObterListaIconesMenu(), ObterListaIconesMenu(), QString());
    QCOMPARE(Conteudo(*Tela.Barra), cenario->Esperado);
    // The look is checked in each row for whatever headings it produced; rows without headings
    // pass this loop untouched.
    for (QLabel *Titulo : Tela.Barra->TitulosSecao()) {
        QCOMPARE(Titulo->height(), 20);
        QCOMPARE(Titulo->font().pointSize(), 9);
        QCOMPARE(Titulo->palette().color(QPalette::WindowText), QColor(0x65, 0x6B, 0x72));
    }
}

void TTesteMenuLateral::disposicaoDasEntradas()
{
    TBarra Tela;
    Tela.Barra->Configurar(&Tela.Menu, nullptr, {}, false, ObterListaIconesMenu(), nullptr,
                           QStringLiteral("  Menu  "));
    // Measured on the viewport, since that is the width the entries are laid out in. They leave 8
    // pixels free on each side, hence the 16 taken off below.
    const int Largura = Tela.Barra->AreaRolagem()->viewport()->width();
    TMenuBotaoFrame *Dashboard = Entrada(*Tela.Barra, QStringLiteral("dashboard"));
    const QLabel *Titulo = Tela.Barra->TitulosSecao().constFirst();
    TMenuBotaoFrame *Atualizacoes = Entrada(*Tela.Barra, QStringLiteral("verificar-atualizacoes"));
    QCOMPARE(Dashboard->geometry(), QRect(8, 0, Largura - 16, 44));
    // The heading starts at 64: the 44 of the entry above, the gap of 2 after it and 18 more of
    // space before a heading.
    QCOMPARE(Titulo->geometry(), QRect(20, 44 + 2 + 18, Largura - 32, 20));
    // "Verificar atualizações" takes two lines and its entry is as tall as they are.
    QCOMPARE(Atualizacoes->BotaoPrincipal()->LinhasLegenda().size(), 2);
    // The button is 16 narrower than its entry, and the caption has to be measured at that width
    // to get the same line breaks.
    const int AlturaAtualizacoes = Atualizacoes->BotaoPrincipal()->AlturaLegenda(Largura - 16 - 16);
    QVERIFY(AlturaAtualizacoes > 44);
    // The top is 90: the heading at 64, its height of 20 and 6 below it. Only this entry is taller
    // than 44, so its height is taken from the caption instead of a constant.
    QCOMPARE(Atualizacoes->geometry(), QRect(8, 64 + 20 + 6, Largura - 16, AlturaAtualizacoes));
    QCOMPARE(Tela.Barra->ConteudoMenu()->height(), 90 + AlturaAtualizacoes + 2);
    // The caption shows left-aligned with its icon; the title shows while expanded.
    QCOMPARE(Dashboard->BotaoPrincipal()->text(), QStringLiteral("Dashboard"));
    QCOMPARE(NomeImagemBotao(Dashboard->BotaoPrincipal()), QStringLiteral("ERP_ICONE_MENU_DASHBOARD"));
    QCOMPARE(Dashboard->BotaoPrincipal()->iconSize(), QSize(24, 24));
    QVERIFY(!Dashboard->BotaoPrincipal()->icon().isNull());
    QVERIFY(Tela.Barra->Titulo()->isVisible());
    // Configuring again replaces the entries, so Dashboard, Titulo and Atualizacoes must not be
    // used from here on. A title of just a space counts as no title.
    Tela.Barra->Configurar(&Tela.Menu, nullptr, {}, false, ObterListaIconesMenu(), nullptr,
                           QStringLiteral(" "));
    QVERIFY(!Tela.Barra->Titulo()->isVisible());
}

void TTesteMenuLateral::recolherEExpandir()
{
    TBarra Tela;
    Tela.Barra->Configurar(&Tela.Menu, nullptr, {}, true, ObterListaIconesMenu(), nullptr,
                           QStringLiteral("Menu"));
    QSignalSpy Alternar(Tela.Barra, &TMenuLateralFrame::OnAlternarRecolhida);
    TBotao *Alternador = Tela.Barra->BotaoAlternarRecolhida();
    QCOMPARE(Alternador->toolTip(), QStringLiteral("Recolher menu"));
    QCOMPARE(NomeImagemBotao(Alternador), QStringLiteral("DESKTOP_ICONE_NAVEGACAO_RECOLHER_SIDEBAR"));

    // The click only asks: the host sets the width and the state.
    QTest::mouseClick(Alternador, Qt::LeftButton);
    QCOMPARE(Alternar.count(), 1);
    // Still expanded after the click. A host that ignores the signal would leave the bar as it is.
    QVERIFY(!Tela.Barra->Recolhida());

    TMenuBotaoFrame *Pessoas = Entrada(*Tela.Barra, QStringLiteral("pessoas"));
    // Watches the notice that the submenu opened or closed. The count of 1 after the click must
    // stay at 1 through the collapse further down.
    QSignalSpy SubMenu(Pessoas, &TMenuBotaoFrame::OnSubMenuAlterado);
    QTest::mouseClick(Pessoas->BotaoPrincipal(), Qt::LeftButton);
    QVERIFY(Pessoas->SubMenuAberto());
    QCOMPARE(SubMenu.count(), 1);
    QCOMPARE(Pessoas->BotaoSubMenu()->toolTip(), QStringLiteral("Recolher submenu"));
    QCOMPARE(NomeImagemBotao(Pessoas->BotaoSubMenu()),
             QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_ABERTO"));
    int AlturaFilhos = 0;
    // Adds up the real heights plus the gap of 2 below each child, because a caption that wraps
    // makes its entry taller than 44.
    for (const TMenuBotaoFrame *Filho : Pessoas->SubBotoes())
        AlturaFilhos += Filho->height() + 2;
    QCOMPARE(Pessoas->SubBotoes().size(), 5);
    QCOMPARE(Pessoas->height(), 44 + AlturaFilhos);

    Tela.Recolher(true);
    QCOMPARE(Alternador->toolTip(), QStringLiteral("Expandir menu"));
    QCOMPARE(NomeImagemBotao(Alternador), QStringLiteral("DESKTOP_ICONE_NAVEGACAO_EXPANDIR_SIDEBAR"));
    QVERIFY(!Tela.Barra->Titulo()->isVisible());
    // Without this check the loop below would pass on an empty list; the headings have to exist
    // and be hidden, not be removed.
    QVERIFY(!Tela.Barra->TitulosSecao().isEmpty());
    for (QLabel *Titulo : Tela.Barra->TitulosSecao())
        QVERIFY(Titulo->isHidden());
    // Collapsing closes the inline submenu without a notice; captions give way to centred icons, the hint
    // still names the entry.
    QVERIFY(!Pessoas->SubMenuAberto());
    QCOMPARE(SubMenu.count(), 1);
    QCOMPARE(Pessoas->height(), 44);
    for (TMenuBotaoFrame *Botao : Tela.Barra->Entradas()) {
        QVERIFY(Botao->Recolhido());
        QVERIFY(Botao->BotaoPrincipal()->text().isEmpty());
        QCOMPARE(Botao->BotaoPrincipal()->toolTip(), Botao->TextoDescricao());
        QCOMPARE(Botao->BotaoPrincipal()->AlinhamentoImagem(), Qt::AlignCenter);
        QVERIFY(Botao->BotaoSubMenu()->isHidden());
        // The children collapse with their group even though their panel isn't showing, so their
        // state already matches the bar.
        for (TMenuBotaoFrame *Filho : Botao->SubBotoes())
            QVERIFY(Filho->Recolhido());
    }
    QCOMPARE(Tela.Barra->AreaRolagem()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Conteudo(*Tela.Barra).first(), QStringLiteral("dashboard"));
    // With the headings hidden "pessoas" comes directly after the dashboard: 44 plus the gap of 2.
    QCOMPARE(Entrada(*Tela.Barra, QStringLiteral("pessoas"))->y(), 46);

    Tela.Recolher(false);
    QCOMPARE(Alternador->toolTip(), QStringLiteral("Recolher menu"));
    QVERIFY(Tela.Barra->Titulo()->isVisible());
    for (QLabel *Titulo : Tela.Barra->TitulosSecao())
        QVERIFY(!Titulo->isHidden());
    QCOMPARE(Pessoas->BotaoPrincipal()->text(), QStringLiteral("Pessoas"));
    QVERIFY(!Pessoas->BotaoSubMenu()->isHidden());
    QCOMPARE(Pessoas->BotaoSubMenu()->toolTip(), QStringLiteral("Abrir submenu"));
    // Expanding doesn't bring back the submenu that was open before the collapse; the user has to
    // open it again.
    QVERIFY(!Pessoas->SubMenuAberto());
    QCOMPARE(Tela.Barra->AreaRolagem()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

void TTesteMenuLateral::selecionarAbreOGrupoSoExpandida()
{
    TBarra Tela;
    Tela.Configurar({}, true);
    TMenuBotaoFrame *Seguranca = Entrada(*Tela.Barra, QStringLiteral("seguranca"));
    TMenuBotaoFrame *Usuarios = Entrada(*Tela.Barra, QStringLiteral("usuarios"));
    // Opening a group may move what lies below it, but not the group itself.
    const int TopoAntes = Seguranca->y();

    // The key is matched without regard to case but stored as it was given, so CodigoSelecionado
    // returns the upper-case text and not the entry's own key.
    Tela.Barra->Selecionar(QStringLiteral("USUARIOS"));
    QCOMPARE(Tela.Barra->CodigoSelecionado(), QStringLiteral("USUARIOS"));
    QVERIFY(Usuarios->Selecionado());
    // The group is opened to show the selected child but isn't marked as selected itself.
    QVERIFY(!Seguranca->Selecionado());
    QVERIFY(Seguranca->SubMenuAberto());
    QVERIFY(Usuarios->isVisible());
    // The header of 44 plus two children of 44 with a gap of 2 each: 136.
    QCOMPARE(Seguranca->height(), 44 + 2 * 46);
    QCOMPARE(Seguranca->y(), TopoAntes);
    // "seguranca" is the last entry, so the content ends 2 pixels below it, and the scroll range
    // has to grow with the open group.
    QCOMPARE(Tela.Barra->ConteudoMenu()->height(), Seguranca->y() + Seguranca->height() + 2);
    // A selected child shows its caption in the selection colour, bold, on a white header.
    QCOMPARE(Usuarios->BotaoPrincipal()->CorTexto(), QColor(0x10, 0x28, 0x2E));
    QVERIFY(Usuarios->BotaoPrincipal()->font().bold());
    QCOMPARE(Usuarios->Cabecalho()->Cor(), QColor(Qt::white));

    // A top-level entry gets the selected header colour; the previous one goes back to normal.
    Tela.Barra->Selecionar(QStringLiteral("dashboard"));
    TMenuBotaoFrame *Dashboard = Entrada(*Tela.Barra, QStringLiteral("dashboard"));
    QCOMPARE(Dashboard->Cabecalho()->Cor(), QColor(0xE6, 0xF7, 0xEF));
    QVERIFY(!Usuarios->Selecionado());
    QCOMPARE(Usuarios->BotaoPrincipal()->CorTexto(), QColor(0x2B, 0x2F, 0x33));
    QVERIFY(!Usuarios->BotaoPrincipal()->font().bold());

    Tela.Recolher(true);
    // While the bar is collapsed a selection marks the child, but opens neither the inline submenu
    // nor a pop-up; a menu shouldn't jump open because the host changed the selection.
    Tela.Barra->Selecionar(QStringLiteral("clientes"));
    TMenuBotaoFrame *Pessoas = Entrada(*Tela.Barra, QStringLiteral("pessoas"));
    QVERIFY(Entrada(*Tela.Barra, QStringLiteral("clientes"))->Selecionado());
    QVERIFY(!Pessoas->SubMenuAberto());
    QCOMPARE(Pessoas->height(), 44);
    QVERIFY(!Pessoas->Flutuante());
}

// The keyboard walks the entries in the order they show: the arrows through the groups and the entries of
// an open one, Right or Enter opening a group and Right going into it, Left closing it or going back to it,
// Tab in the same order; Enter selects an entry.
void TTesteMenuLateral::tecladoPercorreComoAparece()
{
    TBarra Tela;
    Tela.Configurar({}, true);
    Tela.Janela.activateWindow();
    // Key events go to the focus widget, and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&Tela.Janela));
    QSignalSpy Selecao(Tela.Barra, &TMenuLateralFrame::OnSelecionar);
    const QList<TMenuBotaoFrame *> Topo = Tela.Barra->Entradas();
    // The focus sits on a button inside the entry, so this climbs through the parents to the
    // nearest entry. It takes the innermost one, which for a child is the child and not its group.
    // No focus gives an empty key.
    const auto focada = [] {
        for (QWidget *Acima = QApplication::focusWidget(); Acima; Acima = Acima->parentWidget())
            if (auto *Entrada = qobject_cast<TMenuBotaoFrame *>(Acima))
                return Entrada->Codigo();
        return QString();
    };
    // Asks for the focus widget at each key, because the key before may have moved it.
    const auto tecla = [](Qt::Key ATecla) { QTest::keyClick(QApplication::focusWidget(), ATecla); };

    // Down from the first entry reaches every closed group and entry of the top in turn, and Up comes back.
    Topo.constFirst()->BotaoPrincipal()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focada(), Topo.constFirst()->Codigo());
    for (qsizetype i = 1; i < Topo.size(); ++i) {
        tecla(Qt::Key_Down);
        QCOMPARE(focada(), Topo.at(i)->Codigo());
    }
    tecla(Qt::Key_Down);
    // Down on the last entry stays there; it doesn't wrap round to the first.
    QCOMPARE(focada(), Topo.constLast()->Codigo());
    tecla(Qt::Key_Up);
    QCOMPARE(focada(), Topo.at(Topo.size() - 2)->Codigo());

    // Into "Vendas": Right opens it, Right again goes to its first entry, Down to its second.
    TMenuBotaoFrame *Vendas = Entrada(*Tela.Barra, QStringLiteral("vendas"));
    const qsizetype IndiceVendas = Topo.indexOf(Vendas);
    // The checks below read the entry after "vendas", so it must not be the last one.
    QVERIFY(IndiceVendas >= 0 && IndiceVendas + 1 < Topo.size());
    Vendas->BotaoPrincipal()->setFocus(Qt::OtherFocusReason);
    // The first Right opens the group and leaves the focus on its header. Only the second one
    // moves into it.
    tecla(Qt::Key_Right);
    QVERIFY(Vendas->SubMenuAberto());
    QCOMPARE(focada(), Vendas->Codigo());
    const QList<TMenuBotaoFrame *> DeVendas = Vendas->SubBotoes();
    QVERIFY(DeVendas.size() >= 2);
    tecla(Qt::Key_Right);
    QCOMPARE(focada(), DeVendas.at(0)->Codigo());
    tecla(Qt::Key_Down);
    QCOMPARE(focada(), DeVendas.at(1)->Codigo());
    // Tab goes on through the group's entries before the next group, Shift+Tab back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // With more than two children Tab reaches the third one; with exactly two it would leave the
    // group for the next top-level entry.
    QCOMPARE(focada(), DeVendas.size() > 2 ? DeVendas.at(2)->Codigo() : Topo.at(IndiceVendas + 1)->Codigo());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focada(), DeVendas.at(1)->Codigo());
    // Enter selects the entry.
    tecla(Qt::Key_Return);
    QCOMPARE(Selecao.count(), 1);
    QCOMPARE(Selecao.at(0).at(0).toString(), DeVendas.at(1)->Codigo());
    // From the last entry of the group, Down reaches the next group; Up comes back to that entry.
    DeVendas.constLast()->BotaoPrincipal()->setFocus(Qt::OtherFocusReason);
    tecla(Qt::Key_Down);
    QCOMPARE(focada(), Topo.at(IndiceVendas + 1)->Codigo());
    tecla(Qt::Key_Up);
    QCOMPARE(focada(), DeVendas.constLast()->Codigo());
    // Left goes back to the group, and Left again closes it: Down then leaves it.
    tecla(Qt::Key_Left);
    QCOMPARE(focada(), Vendas->Codigo());
    // The first Left from a child moves the focus and keeps the group open.
    QVERIFY(Vendas->SubMenuAberto());
    tecla(Qt::Key_Left);
    QVERIFY(!Vendas->SubMenuAberto());
    tecla(Qt::Key_Down);
    QCOMPARE(focada(), Topo.at(IndiceVendas + 1)->Codigo());
    // Enter opens a closed group as a click does.
    tecla(Qt::Key_Up);
    // The Up before this returned to "vendas" itself and not to its last child, because the
    // entries of a closed group are skipped.
    tecla(Qt::Key_Return);
    QVERIFY(Vendas->SubMenuAberto());
    // Still one selection: Enter on a group opens it and doesn't emit OnSelecionar.
    QCOMPARE(Selecao.count(), 1);
}

void TTesteMenuLateral::selecaoLevaChaveELegenda()
{
    TBarra Tela;
    // One permission leaves "seguranca" with a single child, so the submenu is known to hold
    // "usuarios" alone.
    Tela.Configurar({QStringLiteral("USUARIO.CONSULTAR")}, false);
    QSignalSpy Selecao(Tela.Barra, &TMenuLateralFrame::OnSelecionar);

    TMenuBotaoFrame *Dashboard = Entrada(*Tela.Barra, QStringLiteral("dashboard"));
    QTest::mouseClick(Dashboard->BotaoPrincipal(), Qt::LeftButton);
    QCOMPARE(Selecao.count(), 1);
    QCOMPARE(Selecao.at(0).at(0).toString(), QStringLiteral("dashboard"));
    // The signal carries the key and then the caption, so a host needn't look the entry up to name
    // it.
    QCOMPARE(Selecao.at(0).at(1).toString(), QStringLiteral("Dashboard"));
    // Marking the entry is the host's call.
    QVERIFY(!Dashboard->Selecionado());

    // A group's click opens it; a child's click reaches the bar through the group.
    TMenuBotaoFrame *Seguranca = Entrada(*Tela.Barra, QStringLiteral("seguranca"));
    QTest::mouseClick(Seguranca->BotaoPrincipal(), Qt::LeftButton);
    // The count hasn't moved: a click on a group opens it and selects nothing.
    QCOMPARE(Selecao.count(), 1);
    QVERIFY(Seguranca->SubMenuAberto());
    QCOMPARE(Seguranca->SubBotoes().size(), 1);
    TMenuBotaoFrame *Usuarios = Seguranca->SubBotoes().constFirst();
    // Children show no icon in the expanded bar. A left margin of 52 sets their captions in from
    // the edge instead.
    QVERIFY(Usuarios->BotaoPrincipal()->icon().isNull());
    QCOMPARE(Usuarios->BotaoPrincipal()->font().pointSize(), 13);
    QCOMPARE(Usuarios->Cabecalho()->layout()->contentsMargins().left(), 52);
    QTest::mouseClick(Usuarios->BotaoPrincipal(), Qt::LeftButton);
    QCOMPARE(Selecao.count(), 2);
    QCOMPARE(Selecao.at(1).at(0).toString(), QStringLiteral("usuarios"));
    QCOMPARE(Selecao.at(1).at(1).toString(), QStringLiteral("Usuários"));

    // The arrow button toggles the same submenu.
    QTest::mouseClick(Seguranca->BotaoSubMenu(), Qt::LeftButton);
    QVERIFY(!Seguranca->SubMenuAberto());
    QVERIFY(!Usuarios->isVisible());
}

void TTesteMenuLateral::grupoNaBarraRecolhidaAbreFlutuante()
{
    TBarra Tela;
    Tela.Configurar({}, true);
    Tela.Recolher(true);
    QSignalSpy Selecao(Tela.Barra, &TMenuLateralFrame::OnSelecionar);
    TMenuBotaoFrame *Pessoas = Entrada(*Tela.Barra, QStringLiteral("pessoas"));
    // The panel is fetched once, because the same widget moves into the pop-up and back again. The
    // checks below follow it through window() and parentWidget().
    QWidget *SubMenu = Pessoas->PainelSubMenu();

    QTest::mouseClick(Pessoas->BotaoPrincipal(), Qt::LeftButton);
    // A guarded pointer, because the form is deleted later and the test has to see that happen.
    const QPointer<TMenuFlutuanteForm> Flutuante = Pessoas->Flutuante();
    QVERIFY(Flutuante);
    QVERIFY(Flutuante->isVisible());
    QVERIFY(Flutuante->windowFlags().testFlag(Qt::Popup));
    QVERIFY(Flutuante->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(Flutuante->Titulo(), QStringLiteral("Pessoas"));
    const QPoint Direita = Pessoas->mapToGlobal(QPoint(Pessoas->width(), 0));
    // The pop-up opens at the top right corner of the entry. Five children at 46 make 230, and 34
    // and 8 more give a height of 272.
    QCOMPARE(Flutuante->geometry(), QRect(Direita, QSize(260, 5 * 46 + 34 + 8)));
    QCOMPARE(SubMenu->window(), Flutuante.data());
    QVERIFY(SubMenu->isVisible());
    // The bar is collapsed, but the pop-up has room for captions, so the children are expanded for
    // as long as they are in it.
    for (TMenuBotaoFrame *Filho : Pessoas->SubBotoes()) {
        QVERIFY(!Filho->Recolhido());
        QCOMPARE(Filho->BotaoPrincipal()->text(), Filho->TextoDescricao());
    }
    // A second open while one is showing does nothing.
    Pessoas->AbrirSubMenuFlutuante();
    QCOMPARE(Pessoas->Flutuante(), Flutuante.data());

    TMenuBotaoFrame *Clientes = Entrada(*Tela.Barra, QStringLiteral("clientes"));
    QTest::mouseClick(Clientes->BotaoPrincipal(), Qt::LeftButton);
    QCOMPARE(Selecao.count(), 1);
    QCOMPARE(Selecao.at(0).at(0).toString(), QStringLiteral("clientes"));
    QCOMPARE(Selecao.at(0).at(1).toString(), QStringLiteral("Clientes"));
    // The selection closed the pop-up; the submenu is back in its entry, hidden, collapsed again.
    QVERIFY(!Pessoas->Flutuante());
    // The form is hidden but still exists here. It closes during a click inside itself, so
    // deleting it at once would destroy the button whose event is still being handled.
    QVERIFY(!Flutuante->isVisible());
    QCOMPARE(SubMenu->parentWidget(), Pessoas);
    QVERIFY(SubMenu->isHidden());
    QVERIFY(Clientes->Recolhido());
    QCOMPARE(Pessoas->height(), 44);
    // A deferred deletion normally waits for the event loop; sending the posted events carries it
    // out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Flutuante);
}

void TTesteMenuLateral::flutuanteNaoReabreLogoAposFechar_data()
{
    // Milliseconds between the pop-up closing and the next click. Below 250 the click counts as
    // the one that closed it and must not open it again; from exactly 250 it opens.
    QTest::addColumn<qint64>("depois");
    QTest::addColumn<bool>("abre");
    QTest::newRow("o clique que fechou") << qint64(0) << false;
    QTest::newRow("249 ms") << qint64(249) << false;
    QTest::newRow("250 ms") << qint64(250) << true;
    QTest::newRow("muito depois") << qint64(5000) << true;
}

void TTesteMenuLateral::flutuanteNaoReabreLogoAposFechar()
{
    QFETCH(qint64, depois);
    QFETCH(bool, abre);
    // A clock set by hand lets the test hit 249 and 250 exactly, without waiting. It is declared
    // before the bar, so it outlives the bar that may read it.
    qint64 Agora = 10000;
    DefinirFonteTiquesMenu([&] { return Agora; });
    TBarra Tela;
    Tela.Configurar({}, true);
    Tela.Recolher(true);
    TMenuBotaoFrame *Vendas = Entrada(*Tela.Barra, QStringLiteral("vendas"));

    QTest::mouseClick(Vendas->BotaoPrincipal(), Qt::LeftButton);
    QVERIFY(Vendas->Flutuante());
    // Losing focus closes it (a click elsewhere, another application).
    Vendas->Flutuante()->Fechar();
    QVERIFY(!Vendas->Flutuante());
    Agora += depois;
    QTest::mouseClick(Vendas->BotaoPrincipal(), Qt::LeftButton);
    QCOMPARE(Vendas->Flutuante() != nullptr, abre);
    if (abre)
        QVERIFY(Vendas->Flutuante()->isVisible());
}

void TTesteMenuLateral::rodaDoMouse_data()
{
    QTest::addColumn<bool>("recolhida");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("esperado"); // -1: the end

    // The rows are the same for both states, because the wheel has to move the content equally far
    // whether the bar is collapsed or not.
    for (const bool Recolhida : {false, true}) {
        const char *Modo = Recolhida ? "recolhida" : "expandida";
        // One notch of 120 moves 46 pixels, the height of one entry with its gap. Two notches from
        // 10 therefore reach 10 + 92 = 102, and one notch up from 100 reaches 54.
        QTest::addRow("%s: um entalhe para baixo", Modo) << Recolhida << 0 << -120 << 46;
        QTest::addRow("%s: dois entalhes", Modo) << Recolhida << 10 << -240 << 102;
        QTest::addRow("%s: para cima", Modo) << Recolhida << 100 << 120 << 54;
        QTest::addRow("%s: não passa do topo", Modo) << Recolhida << 20 << 120 << 0;
        QTest::addRow("%s: não passa do fim", Modo) << Recolhida << 0 << -120000 << -1;
        // 1 × 46 / 120 is less than half a pixel and would round to nothing; the smallest turn
        // still moves one pixel, from 50 to 51.
        QTest::addRow("%s: delta mínimo ainda move", Modo) << Recolhida << 50 << -1 << 51;
        // Half a notch is 60 × 46 / 120 = 23 pixels, so 50 goes to 27.
        QTest::addRow("%s: meio entalhe arredonda", Modo) << Recolhida << 50 << 60 << 27;
    }
}

void TTesteMenuLateral::rodaDoMouse()
{
    QFETCH(bool, recolhida);
    QFETCH(int, inicio);
    QFETCH(int, delta);
    QFETCH(int, esperado);

    // A low window, so that the whole menu doesn't fit and there is something to scroll.
    TBarra Tela(300);
    Tela.Configurar({}, true);
    Tela.Recolher(recolhida);
    QScrollArea *Area = Tela.Barra->AreaRolagem();
    const int Fim = Tela.Barra->ConteudoMenu()->height() - Area->viewport()->height();
    // Leaves room for the rows that expect a fixed position; with a shorter range they would stop
    // at the end and fail for the wrong reason.
    QVERIFY(Fim > 200);
    if (esperado < 0)
        esperado = Fim;

    // Start where the table says, by whole wheel steps from the top.
    while (Area->verticalScrollBar()->value() < inicio)
        QVERIFY(Tela.Barra->RolarPelaRoda(-1));
    // A delta of -1 moves exactly one pixel, so the loop lands on the starting value and can't
    // jump past it.
    QCOMPARE(Area->verticalScrollBar()->value(), inicio);

    // Through a real wheel turn over an entry: it travels up to the scroll area.
    QVERIFY(GirarRoda(Tela.Barra->Entradas().at(1)->BotaoPrincipal(), delta));
    QCOMPARE(Area->verticalScrollBar()->value(), esperado);
    QCOMPARE(Tela.Barra->ConteudoMenu()->y(), -esperado);
    // The collapsed position is reported only while the bar is collapsed, and reads 0 when it is
    // expanded.
    QCOMPARE(Tela.Barra->PosicaoRolagemRecolhida(), recolhida ? esperado : 0);
    // Qt shows or hides the bar once the event loop turns.
    QTRY_COMPARE(Area->verticalScrollBar()->isVisible(), !recolhida);
    // Checked a second time because the scroll bar appearing or disappearing must not shift the
    // content.
    QCOMPARE(Area->verticalScrollBar()->value(), esperado);
}

void TTesteMenuLateral::rodaSemRolagemNaoETratada()
{
    TBarra Tela(700);
    // Without permissions a few entries remain, and they fit into 700 pixels with room to spare.
    Tela.Configurar({}, false);
    QVERIFY(Tela.Barra->ConteudoMenu()->height() < Tela.Barra->AreaRolagem()->viewport()->height());
    // False tells the caller that nothing moved and the wheel turn wasn't used.
    QVERIFY(!Tela.Barra->RolarPelaRoda(-120));
    QCOMPARE(Tela.Barra->ConteudoMenu()->y(), 0);

    // Collapsing and expanding starts again from the top.
    TBarra Alta(300);
    Alta.Configurar({}, true);
    QVERIFY(Alta.Barra->RolarPelaRoda(-360));
    // Confirms that the bar really had scrolled; otherwise the zero after collapsing would prove
    // nothing.
    QVERIFY(Alta.Barra->AreaRolagem()->verticalScrollBar()->value() > 0);
    Alta.Recolher(true);
    QCOMPARE(Alta.Barra->AreaRolagem()->verticalScrollBar()->value(), 0);
    QCOMPARE(Alta.Barra->PosicaoRolagemRecolhida(), 0);
}

void TTesteMenuLateral::habilitarItem()
{
    TBarra Tela;
    Tela.Configurar({}, true);
    // The key is given with a capital U and the group hasn't been opened yet: the lookup ignores
    // case and reaches entries inside a closed group.
    QVERIFY(Tela.Barra->DefinirItemHabilitado(QStringLiteral("Usuarios"), false));
    QVERIFY(!Entrada(*Tela.Barra, QStringLiteral("usuarios"))->isEnabled());
    QVERIFY(Entrada(*Tela.Barra, QStringLiteral("perfis-acesso"))->isEnabled());
    QVERIFY(Tela.Barra->DefinirItemHabilitado(QStringLiteral("usuarios"), true));
    QVERIFY(Entrada(*Tela.Barra, QStringLiteral("usuarios"))->isEnabled());
    // An unknown key changes nothing and is reported through the return value.
    QVERIFY(!Tela.Barra->DefinirItemHabilitado(QStringLiteral("inexistente"), false));
}

void TTesteMenuLateral::reconfigurarLiberaEntradas()
{
    TBarra Tela(300);
    Tela.Configurar({}, true);
    // Guarded pointers turn null when the widget is deleted, so they show whether the old entries
    // are really gone.
    const QPointer<TMenuBotaoFrame> Antiga = Entrada(*Tela.Barra, QStringLiteral("vendas"));
    const QPointer<QLabel> TituloAntigo = Tela.Barra->TitulosSecao().constFirst();
    QVERIFY(Tela.Barra->RolarPelaRoda(-240));
    Tela.Barra->Selecionar(QStringLiteral("clientes"));

    Tela.Configurar({}, false);
    // No events are processed in between, so the old widgets are deleted by Configurar itself and
    // don't pile up until the event loop runs.
    QVERIFY(!Antiga);
    QVERIFY(!TituloAntigo);
    QCOMPARE(Tela.Barra->AreaRolagem()->verticalScrollBar()->value(), 0);
    // The dashboard, the "SISTEMA" heading and "verificar-atualizacoes".
    QCOMPARE(Conteudo(*Tela.Barra).size(), 3);
    // The bar's selected key applies to what it builds.
    Tela.Configurar({}, true);
    // The key survived a configuration in which "clientes" didn't exist, and takes effect again
    // once the entry is back.
    QVERIFY(Entrada(*Tela.Barra, QStringLiteral("clientes"))->Selecionado());
    QVERIFY(Entrada(*Tela.Barra, QStringLiteral("pessoas"))->SubMenuAberto());
}

void TTesteMenuLateral::azulDeAcao()
{
    TBarra Tela;
    // Called before there are any entries, so the setting has to be remembered and passed on to
    // those built later, including the children of groups.
    Tela.Barra->AplicarAzulDeAcao();
    Tela.Configurar({}, true);
    Tela.Barra->Selecionar(QStringLiteral("dashboard"));
    TMenuBotaoFrame *Dashboard = Entrada(*Tela.Barra, QStringLiteral("dashboard"));
    TMenuBotaoFrame *Vendas = Entrada(*Tela.Barra, QStringLiteral("vendas"));
    QVERIFY(Dashboard->AzulDeAcao());
    QVERIFY(Vendas->SubBotoes().constFirst()->AzulDeAcao());
    QCOMPARE(Dashboard->Cabecalho()->Cor(), CorPaleta(1));
    QCOMPARE(Dashboard->BotaoPrincipal()->CorFundo(), CorPaleta(12));
    QCOMPARE(Dashboard->BotaoPrincipal()->CorTexto(), CorPaleta(11));
    QCOMPARE(Dashboard->BotaoPrincipal()->Raio(), 6);
    // "vendas" isn't selected, so it shows the ordinary pair of colours next to the dashboard's
    // selected one.
    QCOMPARE(Vendas->BotaoPrincipal()->CorFundo(), CorPaleta(1));
    QCOMPARE(Vendas->BotaoPrincipal()->CorTexto(), CorPaleta(5));
    QCOMPARE(Vendas->BotaoSubMenu()->CorTexto(), CorPaleta(5));
    QCOMPARE(Tela.Barra->BotaoAlternarRecolhida()->CorTexto(), CorPaleta(5));
}

void TTesteMenuLateral::grupoDentroDeGrupo()
{
    const TMenuItensLista Menu = MenuGrupoDentroDeGrupo();
    TBarra Tela;
    Tela.Barra->Configurar(&Menu, nullptr, {}, false, ObterListaIconesMenu(), nullptr, QString());

    // Selecting the deepest key opens both groups; the outer one makes room for the inner one's children.
    Tela.Barra->Selecionar(QStringLiteral("b"));
    TMenuBotaoFrame *GrupoFora = Tela.Barra->Entradas().constFirst();
    TMenuBotaoFrame *GrupoDentro = GrupoFora->SubBotoes().constFirst();
    QVERIFY(GrupoFora->SubMenuAberto() && GrupoDentro->SubMenuAberto());
    QCOMPARE(GrupoDentro->height(), 44 + 2 * 46);
    // 44 for its own header, 136 + 2 for the open inner group and 46 for "c": 228 in all. The next
    // top-level entry follows at 230.
    QCOMPARE(GrupoFora->height(), 44 + (GrupoDentro->height() + 2) + 46);
    QCOMPARE(Tela.Barra->Entradas().at(1)->y(), GrupoFora->height() + 2);

    QTest::mouseClick(GrupoDentro->BotaoSubMenu(), Qt::LeftButton);
    QVERIFY(!GrupoDentro->SubMenuAberto());
    // Closing the inner group must also shrink the outer one, to 44 + 2 × 46 = 136, and pull up
    // the entry below it.
    QCOMPARE(GrupoFora->height(), 44 + 2 * 46);
    QCOMPARE(Tela.Barra->Entradas().at(1)->y(), GrupoFora->height() + 2);
}

// A group builds its entries when first used, and they come as if built with it: the group's width (their
// heights and its room), the bar's action blue, the state the use asked for; a group inside stays unbuilt
// until its own use.
void TTesteMenuLateral::entradasDoGrupoCriadasNoPrimeiroUso_data()
{
    // Each row names one way of using the group for the first time; the test turns the name into
    // the matching call.
    QTest::addColumn<QString>("uso");
    QTest::newRow("abrir o grupo") << u"abrir"_s;
    QTest::newRow("selecionar uma chave de dentro") << u"selecionar"_s;
    QTest::newRow("desabilitar uma chave de dentro") << u"desabilitar"_s;
    QTest::newRow("grupo na barra recolhida") << u"flutuante"_s;
}

void TTesteMenuLateral::entradasDoGrupoCriadasNoPrimeiroUso()
{
    QFETCH(QString, uso);
    const TMenuItensLista Menu = MenuGrupoDentroDeGrupo();
    TBarra Tela;
    Tela.Barra->Configurar(&Menu, nullptr, {}, false, ObterListaIconesMenu(), nullptr, QString());
    // Applied while the group has no children yet, so finding the setting on them later shows that
    // it was passed on when they were built.
    Tela.Barra->AplicarAzulDeAcao();
    // "depois" lies outside the group, so this selection must not cause the group to be built; the
    // count of 0 below confirms it.
    Tela.Barra->Selecionar(QStringLiteral("depois"));
    TMenuBotaoFrame *Grupo = Tela.Barra->Entradas().constFirst();
    // Counts the widgets in the panel directly instead of asking SubBotoes, so that the count
    // itself can't be the first use. The search goes through all levels, so entries of an inner
    // group count too.
    const auto Construidas = [](const TMenuBotaoFrame *AGrupo) {
        return AGrupo->PainelSubMenu()->findChildren<TMenuBotaoFrame *>().size();
    };
    QCOMPARE(Construidas(Grupo), 0);

    if (uso == u"abrir"_s) {
        QTest::mouseClick(Grupo->BotaoSubMenu(), Qt::LeftButton);
    } else if (uso == u"selecionar"_s) {
        Tela.Barra->Selecionar(QStringLiteral("b"));
    } else if (uso == u"desabilitar"_s) {
        QVERIFY(Tela.Barra->DefinirItemHabilitado(QStringLiteral("c"), false));
    } else {
        Tela.Recolher(true);
        Grupo->AbrirSubMenuFlutuante();
        QVERIFY(Grupo->Flutuante());
    }
    // Opening, disabling or floating builds "interno" and "c". Selecting "b" has to go into the
    // inner group as well and adds "a" and "b", which makes 4.
    QCOMPARE(Construidas(Grupo), uso == u"selecionar"_s ? 4 : 2);
    const QList<TMenuBotaoFrame *> Filhos = Grupo->SubBotoes();
    QCOMPARE(Filhos.size(), 2);
    TMenuBotaoFrame *GrupoDentro = Filhos.at(0);
    TMenuBotaoFrame *C = Filhos.at(1);
    QCOMPARE(GrupoDentro->Codigo(), u"interno"_s);
    QCOMPARE(C->Codigo(), u"c"_s);
    for (const TMenuBotaoFrame *Filho : Filhos) {
        QVERIFY(Filho->Filho());
        QVERIFY(Filho->AzulDeAcao());
        // Holds for the pop-up row too, although the bar is collapsed there, because children in a
        // pop-up are shown expanded.
        QVERIFY(!Filho->Recolhido());
        QVERIFY(!Filho->Selecionado());
    }
    // "c" didn't exist when it was disabled, so the call had to build it first and then apply the
    // state.
    QCOMPARE(C->isEnabled(), uso != u"desabilitar"_s);
    if (uso == u"selecionar"_s) {
        QVERIFY(Grupo->SubMenuAberto() && GrupoDentro->SubMenuAberto());
        QVERIFY(GrupoDentro->SubBotoes().at(1)->Selecionado());
        QCOMPARE(GrupoDentro->height(), 44 + 2 * 46);
        QCOMPARE(Grupo->height(), 44 + (GrupoDentro->height() + 2) + 46);
    } else {
        // The inner group is a child like any other until it is used; building it along with the
        // outer one would undo the saving.
        QCOMPARE(Construidas(GrupoDentro), 0);
    }
    if (uso == u"abrir"_s) {
        QVERIFY(Grupo->SubMenuAberto());
        QCOMPARE(Grupo->height(), 44 + 2 * 46);
        QCOMPARE(Tela.Barra->Entradas().at(1)->y(), Grupo->height() + 2);
    }
}

// The pop-up goes with its entry, and the user menu's with the menu, without calling back into them.
void TTesteMenuLateral::destruirComFlutuanteAberto()
{
    // Declared outside the block so that it can still be asked after the bar, its entry and the
    // pop-up are gone.
    QPointer<TMenuFlutuanteForm> Flutuante;
    {
        TBarra Tela;
        Tela.Configurar({}, true);
        Tela.Recolher(true);
        TMenuBotaoFrame *Compras = Entrada(*Tela.Barra, QStringLiteral("compras"));
        Compras->AbrirSubMenuFlutuante();
        Flutuante = Compras->Flutuante();
        QVERIFY(Flutuante && Flutuante->isVisible());
    }
    // No event loop runs between the end of the block and this check, so the pop-up has to be
    // deleted directly with its entry and not by a deferred deletion.
    QVERIFY(!Flutuante);
    QVERIFY(!QApplication::activePopupWidget());
}

// At 1366 x 768 the bar is about 700 high, expanded with every group open (the scroll bar then takes its
// share of the width), and as wide as the main window makes it. Every entry and heading draws in the
// program's own font, never a wider fallback, and every caption of the ERP tree is drawn whole: on one line,
// or broken between words over more, never inside a word, the entry as tall as its lines.
void TTesteMenuLateral::legendasInteirasEm1366x768()
{
    // Done before the bar exists, so its captions are measured in the right font from the start.
    QVERIFY(RegistrarFontePadrao());
    TBarra Tela(700);
    Tela.Configurar({}, true);
    for (TMenuBotaoFrame *Grupo : Tela.Barra->Entradas())
        if (Grupo->BotaoComposto())
            Grupo->AbrirSubMenu();
    QApplication::processEvents();
    QVERIFY(Tela.Barra->AreaRolagem()->verticalScrollBar()->isVisible());

    // QFontInfo gives the family actually used, whereas the font itself would just repeat the one
    // asked for and hide a fallback.
    const auto FonteDoPrograma = [](const QWidget *AControle) {
        const QString Familia = QFontInfo(AControle->font()).family();
        return Familia == FamiliaFontePadrao() || Familia == QStringLiteral("Noto Sans");
    };
    // Collects the cut captions instead of stopping at the first, so one failure lists them all.
    QStringList Cortadas;
    int Vistas = 0;
    int EmMaisLinhas = 0;
    // A failed check in here returns from the lambda only, not from the test. The failure is still
    // recorded, and that entry's children are skipped.
    std::function<void(TMenuBotaoFrame *)> Conferir = [&](TMenuBotaoFrame *AEntrada) {
        TBotao *Botao = AEntrada->BotaoPrincipal();
        QVERIFY2(FonteDoPrograma(Botao), qPrintable(QFontInfo(Botao->font()).family()));
        QCOMPARE(Botao->toolTip(), AEntrada->TextoDescricao());
        ++Vistas;
        const QStringList Linhas = Botao->LinhasLegenda();
        if (Linhas.size() > 1)
            ++EmMaisLinhas;
        // Two ways to be cut: the lines don't join back into the caption, or the button is lower
        // than the lines need at its width.
        if (Legenda(Linhas) != AEntrada->TextoDescricao() ||
            Botao->height() < Botao->AlturaLegenda(Botao->width()))
            Cortadas.append(Linhas.join(QStringLiteral(" | ")));
        for (TMenuBotaoFrame *Filho : AEntrada->SubBotoes())
            Conferir(Filho);
    };
    for (TMenuBotaoFrame *Entrada : Tela.Barra->Entradas())
        Conferir(Entrada);
    for (QLabel *Titulo : Tela.Barra->findChildren<QLabel *>()) {
        // Hidden and empty labels take no part; they have no text that could be cut on screen.
        if (!Titulo->isVisibleTo(Tela.Barra) || Titulo->text().isEmpty())
            continue;
        QVERIFY2(FonteDoPrograma(Titulo), qPrintable(Titulo->text()));
        if (Titulo->sizeHint().width() > Titulo->width())
            Cortadas.append(Titulo->text());
    }
    // Every entry of the tree was seen, and the long captions did take a second line.
    const auto Contar = [](const auto &AContar, const TMenuItensLista &AItens) -> int {
        int Total = 0;
        for (const auto &Item : AItens)
            Total += (Item->Tipo() == mitTitulo ? 0 : 1) + AContar(AContar, Item->Filhos());
        return Total;
    };
    // The ERP tree has 11 top-level entries besides its titles and 41 children, so 52 must have
    // been visited. A group whose children were never reached would show up here.
    QCOMPARE(Vistas, Contar(Contar, Tela.Menu));
    // If no caption wrapped, the checks on broken lines would pass without having tested anything.
    QVERIFY(EmMaisLinhas > 0);
    QVERIFY2(Cortadas.isEmpty(), qPrintable(Cortadas.join(QStringLiteral(", "))));
    QVERIFY(
        Tela.Barra->grab().save(PastaGaleria() + QStringLiteral("menu_lateral_1366x768_grupos_abertos.png")));

    // Collapsed, every entry is its icon's height again; a group's pop-up shows its children whole.
    Tela.Recolher(true);
    QApplication::processEvents();
    for (TMenuBotaoFrame *Entrada : Tela.Barra->Entradas())
        QCOMPARE(Entrada->Cabecalho()->height(), TMenuBotaoFrame::AlturaCabecalho);
    // The group holding the longest caption of the tree.
    TMenuBotaoFrame *Grupo = nullptr;
    qsizetype MaisLonga = 0;
    for (TMenuBotaoFrame *Entrada : Tela.Barra->Entradas()) {
        for (TMenuBotaoFrame *Filho : Entrada->SubBotoes())
            if (Filho->TextoDescricao().size() > MaisLonga) {
                // Strictly longer, so the first group wins a tie. The longest caption is the one
                // most likely to wrap in the pop-up.
                MaisLonga = Filho->TextoDescricao().size();
                Grupo = Entrada;
            }
    }
    QVERIFY(Grupo);
    Grupo->AbrirSubMenuFlutuante();
    QVERIFY(Grupo->Flutuante());
    QApplication::processEvents();
    int AlturaFilhos = 0;
    for (TMenuBotaoFrame *Filho : Grupo->SubBotoes()) {
        TBotao *Botao = Filho->BotaoPrincipal();
        QCOMPARE(Legenda(Botao->LinhasLegenda()), Filho->TextoDescricao());
        QVERIFY(Botao->height() >= Botao->AlturaLegenda(Botao->width()));
        AlturaFilhos += Filho->height() + 2;
    }
    // The group's own idea of its submenu height must follow children that grew for a second line,
    // since the pop-up is sized for them.
    QCOMPARE(Grupo->AlturaSubMenu(), AlturaFilhos);
    Grupo->FecharSubMenuFlutuante();
    QApplication::processEvents();
    // Back in the collapsed bar the children lose the extra height they had in the pop-up.
    for (TMenuBotaoFrame *Filho : Grupo->SubBotoes())
        QCOMPARE(Filho->height(), TMenuBotaoFrame::AlturaCabecalho);

    // Expanded again, the long captions take their lines again.
    Tela.Recolher(false);
    for (TMenuBotaoFrame *Entrada : Tela.Barra->Entradas())
        if (Entrada->BotaoComposto())
            Entrada->AbrirSubMenu();
    QApplication::processEvents();
    int MaisLinhasDeNovo = 0;
    // An entry counts only when its caption has several lines and its header has grown for them,
    // so lines that come back without the height are noticed.
    std::function<void(TMenuBotaoFrame *)> ContarMaisLinhas = [&](TMenuBotaoFrame *AEntrada) {
        if (AEntrada->BotaoPrincipal()->LinhasLegenda().size() > 1 &&
            AEntrada->Cabecalho()->height() > TMenuBotaoFrame::AlturaCabecalho)
            ++MaisLinhasDeNovo;
        for (TMenuBotaoFrame *Filho : AEntrada->SubBotoes())
            ContarMaisLinhas(Filho);
    };
    for (TMenuBotaoFrame *Entrada : Tela.Barra->Entradas())
        ContarMaisLinhas(Entrada);
    // The same number as before the collapse: going to icons and back must not lose any of the
    // wrapped captions.
    QCOMPARE(MaisLinhasDeNovo, EmMaisLinhas);
}

// For a person to look at: the bar expanded with a group open and an entry selected, collapsed, and a
// collapsed group's pop-up. Nothing is asserted about pixels.
void TTesteMenuLateral::galeria()
{
    const QString Pasta = PastaGaleria();
    TBarra Tela(760);
    Tela.Barra->Configurar(&Tela.Menu, nullptr, {}, true, ObterListaIconesMenu(), nullptr,
                           QStringLiteral("Menu"));
    // Selecting a child also opens its group, which puts the open group and the selected entry
    // into one picture.
    Tela.Barra->Selecionar(QStringLiteral("clientes"));
    QVERIFY(Tela.Barra->grab().save(Pasta + QStringLiteral("menu_lateral_expandido.png")));
    Tela.Barra->Selecionar(QStringLiteral("dashboard"));
    Tela.Recolher(true);
    QVERIFY(Tela.Barra->grab().save(Pasta + QStringLiteral("menu_lateral_recolhido.png")));
    TMenuBotaoFrame *Vendas = Entrada(*Tela.Barra, QStringLiteral("vendas"));
    Vendas->AbrirSubMenuFlutuante();
    // Checked before grabbing, since the pointer is null if the pop-up didn't open.
    QVERIFY(Vendas->Flutuante());
    QVERIFY(Vendas->Flutuante()->grab().save(Pasta + QStringLiteral("menu_lateral_flutuante.png")));
    Vendas->FecharSubMenuFlutuante();
}

} // namespace tst_menu_lateral

// Runs all slots of the class with the given arguments and passes on the result of qExec, zero
// when nothing failed.
int ExecutarTestesMenuLateral(int argc, char **argv)
{
    using namespace tst_menu_lateral;
    TTesteMenuLateral teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_menu_lateral.moc"
