/*
 * Exercises the floating pop-up form and the user menu built on it, with real windows and
 * synthesized clicks and keys. Position arithmetic is checked alone through
 * CalcularGeometriaMenuFlutuante; the menu tests show a TJanelaUsuario, call Exibir against its
 * name panel and inspect the open form through Flutuante(). Closing, delivery of the chosen action
 * and destruction of the form happen at different moments, so the tests that count deliveries turn
 * the event loop first. The tick source set by DefinirFonteTiquesMenu outlives a single test, and
 * cleanup() resets it.
 */
#include "framework/ui/painel.h"
#include "shell/menu_flutuante_form.h"
#include "shell/menu_usuario.h"
#include "tests/support/telas_teste.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace tst_menu_usuario {

namespace {

// The action lines of an open user menu, in display order, by their tag.
QList<TPainelSuperficie *> PaineisAcao(TMenuFlutuanteForm *AFlutuante)
{
    QList<TPainelSuperficie *> Paineis;
    for (TPainelSuperficie *Painel : AFlutuante->findChildren<TPainelSuperficie *>()) {
        // property() answers an invalid variant for a name that was not set, so other surface
        // panels in the form are skipped while a Tag of 0 still counts.
        if (Painel->property("Tag").isValid())
            Paineis.append(Painel);
    }
    // findChildren follows the object tree, not the screen. y() is relative to the parent, so the
    // order is right as long as the rows share one parent.
    std::sort(Paineis.begin(), Paineis.end(),
              [](const QWidget *A, const QWidget *B) { return A->y() < B->y(); });
    return Paineis;
}

// Answers the first label found below the panel, or null if there is none. Callers use the result
// unchecked, so an action row must contain a label.
QLabel *RotuloDe(QWidget *APainel)
{
    return APainel->findChild<QLabel *>();
}

// The host's user panel: a window with the name panel at its top right.
struct TJanelaUsuario
{
    // Owns PainelUsuario through Qt parenting; the panel goes with the window and must not be
    // deleted separately.
    QWidget Janela;
    QWidget *PainelUsuario = nullptr;

    explicit TJanelaUsuario(const QRect &AGeometria = QRect(100, 100, 500, 300))
    {
        Janela.setGeometry(AGeometria);
        PainelUsuario = new QWidget(&Janela);
        // Leaves 10 pixels free on the right: a 500 wide window puts the panel at x 290, ending at
        // 490. A window narrower than 210 would push it past the left edge.
        PainelUsuario->setGeometry(AGeometria.width() - 210, 10, 200, 48);
        // Shown last because a child created under an already visible parent stays hidden until it
        // is shown itself.
        Janela.show();
    }
};

} // namespace

class TTesteMenuUsuario : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void posicaoDoFlutuante_data();
    void posicaoDoFlutuante();
    void flutuanteTituloEFechamento();

    void linhasDoMenu_data();
    void linhasDoMenu();
    void menuPertoDaBordaFicaNaAreaDeTrabalho();
    void cliqueEntregaAcaoDepoisDeFechar();
    void fecharSemEscolherNaoEntregaNada_data();
    void fecharSemEscolherNaoEntregaNada();
    void naoReabreLogoAposFechar_data();
    void naoReabreLogoAposFechar();
    void realceSobOMouse();
    void destruirComFlutuanteAberto();
    void galeria();
};

// QtTest calls this after each test function and each data row, also after a failed one. The tick
// lambdas capture locals of the test by reference, so they have to be dropped before another test
// opens a menu.
void TTesteMenuUsuario::cleanup()
{
    DefinirFonteTiquesMenu({});
    // Pop-ups can be stacked and only the top one is active, hence the loop. A failed check
    // returns early and may leave one open.
    while (QWidget *Aberto = QApplication::activePopupWidget())
        Aberto->close();
}

// Each row gives an anchor, a size, a work area and the expected top left corner. The anchor is
// kept when the pop-up fits and otherwise moved just far enough to bring it inside.
void TTesteMenuUsuario::posicaoDoFlutuante_data()
{
    QTest::addColumn<QPoint>("ancora");
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("esperado");

    const QRect Tela(0, 0, 1920, 1040);
    QTest::newRow("cabe") << QPoint(100, 100) << QSize(300, 241) << Tela << QPoint(100, 100);
    // The exact fit: 1620 + 300 = 1920, the area's width, so nothing moves.
    QTest::newRow("justo na borda direita")
        << QPoint(1620, 100) << QSize(300, 241) << Tela << QPoint(1620, 100);
    QTest::newRow("passa da direita") << QPoint(1800, 100) << QSize(300, 241) << Tela << QPoint(1620, 100);
    // 900 + 241 passes 1040, so y becomes 1040 - 241 = 799 while x keeps its anchor.
    QTest::newRow("passa de baixo") << QPoint(100, 900) << QSize(300, 241) << Tela << QPoint(100, 799);
    QTest::newRow("canto") << QPoint(1900, 1030) << QSize(260, 272) << Tela << QPoint(1660, 768);
    // Aligning to the bottom would give 1040 - 1200 = -160; the top limit wins, so the start of
    // the pop-up stays visible.
    QTest::newRow("mais alto que a área fica no topo")
        << QPoint(10, 500) << QSize(260, 1200) << Tela << QPoint(10, 0);
    QTest::newRow("começa acima da área") << QPoint(10, -50) << QSize(260, 200) << Tela << QPoint(10, 0);
    QTest::newRow("começa à esquerda da área")
        << QPoint(-120, 40) << QSize(300, 241) << Tela << QPoint(0, 40);
    // An area that does not start at the origin: its limits are 1920 + 1280 = 3200 and 24 + 960 =
    // 984, which give 3200 - 300 = 2900 and 984 - 241 = 743 in the next row.
    const QRect Segundo(1920, 24, 1280, 960);
    QTest::newRow("segundo monitor") << QPoint(3100, 950) << QSize(300, 241) << Segundo << QPoint(2900, 743);
    QTest::newRow("segundo monitor, barra no topo")
        << QPoint(2000, 0) << QSize(300, 241) << Segundo << QPoint(2000, 24);
}

void TTesteMenuUsuario::posicaoDoFlutuante()
{
    QFETCH(QPoint, ancora);
    QFETCH(QSize, tamanho);
    QFETCH(QRect, area);
    QFETCH(QPoint, esperado);
    // Comparing the whole rectangle also proves that the size comes back unchanged, even for the
    // pop-up taller than the area.
    QCOMPARE(CalcularGeometriaMenuFlutuante(ancora, tamanho.width(), tamanho.height(), area),
             QRect(esperado, tamanho));
}

// Drives the form directly, without TMenuUsuario, so that its size, position and closing signal
// are checked apart from the menu's own rules.
void TTesteMenuUsuario::flutuanteTituloEFechamento()
{
    TJanelaUsuario Tela(QRect(50, 100, 300, 200));
    auto *Flutuante = new TMenuFlutuanteForm(&Tela.Janela, QStringLiteral("Cadastros"));
    QSignalSpy Fechou(Flutuante, &TMenuFlutuanteForm::AoFechar);
    auto *Conteudo = new QWidget;
    Conteudo->setFixedHeight(100);
    // The content is created without a parent and the form takes it as a child, as the parent
    // check below shows; that is why the test does not delete it.
    Flutuante->AdicionarConteudo(Conteudo);
    Flutuante->Exibir(Tela.PainelUsuario, 260, 100);
    QVERIFY(Flutuante->isVisible());
    // Content of 100, plus 34 that the untitled form below does not have, plus 8 that both have:
    // 142.
    QCOMPARE(Flutuante->height(), 100 + 34 + 8);
    QCOMPARE(Flutuante->AreaDoConteudo(), Flutuante);
    QCOMPARE(Conteudo->parentWidget(), Flutuante);
    // The form opens with its top left at the panel's top right. width() names the first pixel
    // past the panel, so the two do not overlap.
    QCOMPARE(Flutuante->pos(), Tela.PainelUsuario->mapToGlobal(QPoint(Tela.PainelUsuario->width(), 0)));

    // Esc closes it once; later closes change nothing.
    QTest::keyClick(Flutuante, Qt::Key_Escape);
    QVERIFY(!Flutuante->isVisible());
    QCOMPARE(Fechou.count(), 1);
    // The signal carries the form that closed, so one receiver can tell several forms apart.
    QCOMPARE(Fechou.at(0).at(0).value<TMenuFlutuanteForm *>(), Flutuante);
    Flutuante->Fechar();
    Flutuante->close();
    QCOMPARE(Fechou.count(), 1);
    // Closing only hides this form: it was still usable above, and the test destroys it itself.
    delete Flutuante;

    // Without a title there is no title panel; Qt closing the pop-up (a click outside) counts as closing.
    auto *SemTitulo = new TMenuFlutuanteForm(&Tela.Janela, QString());
    QSignalSpy FechouSemTitulo(SemTitulo, &TMenuFlutuanteForm::AoFechar);
    SemTitulo->ExibirAbaixo(Tela.PainelUsuario, 300, 50);
    QCOMPARE(SemTitulo->height(), 50 + 8);
    QCOMPARE(SemTitulo->AlturaTitulo(), 0);
    SemTitulo->close();
    QCOMPARE(FechouSemTitulo.count(), 1);
    delete SemTitulo;
}

void TTesteMenuUsuario::linhasDoMenu_data()
{
    QTest::addColumn<QList<int>>("disponiveis");
    QTest::addColumn<QStringList>("acoes");
    QTest::addColumn<int>("altura");

    // The 40s are the action rows and the three 9s go with the three separators. The sum is 233,
    // and with the form's extra 8 the menu is 241 high.
    QTest::newRow("todas") << QList<int>{muAlterarSenha, muBloquearTela, muEncerrarSessao}
                           << QStringList{QStringLiteral("Alterar senha"), QStringLiteral("Bloquear tela"),
                                          QStringLiteral("Encerrar sessão")}
                           << 30 + 24 + 9 + 32 + 9 + 40 + 40 + 9 + 40;
    QTest::newRow("sem alterar senha")
        << QList<int>{muBloquearTela, muEncerrarSessao}
        << QStringList{QStringLiteral("Bloquear tela"), QStringLiteral("Encerrar sessão")}
        << 30 + 24 + 9 + 32 + 9 + 40 + 9 + 40;
    QTest::newRow("só encerrar") << QList<int>{muEncerrarSessao}
                                 << QStringList{QStringLiteral("Encerrar sessão")}
                                 << 30 + 24 + 9 + 32 + 9 + 9 + 40;
    // With no action available the menu still opens, 113 high before the extra 8, with its header
    // texts and separators.
    QTest::newRow("nenhuma") << QList<int>() << QStringList() << 30 + 24 + 9 + 32 + 9 + 9;
}

void TTesteMenuUsuario::linhasDoMenu()
{
    QFETCH(QList<int>, disponiveis);
    QFETCH(QStringList, acoes);
    QFETCH(int, altura);

    TJanelaUsuario Tela;
    TMenuUsuario Menu;
    TMenuUsuarioAcoes Acoes;
    // The column holds plain ints so that the same list can be compared with the Tag values
    // further down.
    for (int Acao : std::as_const(disponiveis))
        Acoes.insert(static_cast<TMenuUsuarioAcao>(Acao));
    Menu.DefinirAcoesDisponiveis(Acoes);
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria Souza"), QStringLiteral("Administrador"),
                QStringLiteral("Loja Centro / Matriz"));
    TMenuFlutuanteForm *Flutuante = Menu.Flutuante();
    QVERIFY(Flutuante);
    QVERIFY(Flutuante->isVisible());
    QCOMPARE(Flutuante->AlturaTitulo(), 0);
    QCOMPARE(Flutuante->size(), QSize(300, altura + 8));

    QStringList Textos;
    for (const QLabel *Rotulo : Flutuante->findChildren<QLabel *>())
        Textos.append(Rotulo->text());
    // The list holds the labels of the action rows too, so the header texts are looked up in it
    // instead of compared by position.
    QVERIFY(Textos.contains(QStringLiteral("Maria Souza")));
    QVERIFY(Textos.contains(QStringLiteral("Administrador")));
    QVERIFY(Textos.contains(QStringLiteral("Loja Centro / Matriz")));

    QStringList Mostradas;
    QList<int> Tags;
    for (TPainelSuperficie *Painel : PaineisAcao(Flutuante)) {
        Mostradas.append(RotuloDe(Painel)->text());
        Tags.append(Painel->property("Tag").toInt());
        QCOMPARE(Painel->height(), 40);
        QCOMPARE(Painel->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(Mostradas, acoes);
    // Tag holds the numeric value of the action. Comparing lists fixes the order as well as the
    // set, so reordering the rows breaks this test.
    QCOMPARE(Tags, disponiveis);
    // Separators stay whatever actions are left out.
    QCOMPARE(Flutuante->findChildren<QWidget *>(QStringLiteral("SeparadorMenuUsuario")).size(), 3);
    // The colour check needs this row to be the last one, and constLast must not be called on an
    // empty list, as in the row without actions.
    if (acoes.contains(QStringLiteral("Encerrar sessão"))) {
        QLabel *Encerrar = RotuloDe(PaineisAcao(Flutuante).constLast());
        QCOMPARE(Encerrar->palette().color(QPalette::WindowText), QColor(0xB3, 0x48, 0x3B));
    }
    Flutuante->Fechar();
}

// Places the name panel where a menu opened at it cannot fit below, and checks that the whole form
// is moved inside the work area of the primary screen.
void TTesteMenuUsuario::menuPertoDaBordaFicaNaAreaDeTrabalho()
{
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    // The name panel at the screen's bottom right corner.
    TJanelaUsuario Tela(QRect(Area.right() - 300, Area.bottom() - 60, 300, 60));
    TMenuUsuario Menu;
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    QVERIFY(Menu.Flutuante());
    const QRect Geometria = Menu.Flutuante()->geometry();
    QVERIFY2(Area.contains(Geometria), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(Geometria.x())
                                                      .arg(Geometria.y())
                                                      .arg(Geometria.width())
                                                      .arg(Geometria.height())));
    // Being inside is not enough: the form must be moved up no further than needed, so both bottom
    // lines coincide.
    QCOMPARE(Geometria.bottom(), Area.bottom());
    // Right edges aligned with the name panel.
    QCOMPARE(Geometria.right(),
             Tela.PainelUsuario->mapToGlobal(Tela.PainelUsuario->rect().bottomRight()).x());
}

void TTesteMenuUsuario::cliqueEntregaAcaoDepoisDeFechar()
{
    TJanelaUsuario Tela;
    TMenuUsuario Menu;
    QList<TMenuUsuarioAcao> Entregues;
    QList<bool> FlutuanteVisivelNaEntrega;
    // QPointer turns null when the form is destroyed, which lets the test tell a hidden form from
    // a deleted one.
    QPointer<TMenuFlutuanteForm> Flutuante;
    // Each reading is a second later, so the re-open guard never blocks the second opening below, however
    // long the machine takes between the two.
    qint64 Agora = 0;
    DefinirFonteTiquesMenu([&] { return Agora += 1000; });
    // Runs at the moment of delivery and notes whether the form was still on screen then; the
    // later checks could not reconstruct that.
    connect(&Menu, &TMenuUsuario::OnAcao, this, [&](TMenuUsuarioAcao AAcao) {
        Entregues.append(AAcao);
        FlutuanteVisivelNaEntrega.append(Flutuante && Flutuante->isVisible());
    });
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    Flutuante = Menu.Flutuante();
    QVERIFY(Flutuante);

    // A click on the label (or its panel) chooses; nothing is delivered before the event loop turns.
    QTest::mouseClick(RotuloDe(PaineisAcao(Flutuante).at(1)), Qt::LeftButton);
    QVERIFY(Entregues.isEmpty());
    // The menu lets go of the form at once, although the object still exists until the event loop
    // deletes it. Both states are checked here before any event is processed.
    QVERIFY(!Menu.Flutuante());
    QVERIFY(!Flutuante->isVisible());
    QTRY_COMPARE(Entregues.size(), 1);
    QCOMPARE(Entregues.constFirst(), muBloquearTela);
    QCOMPARE(FlutuanteVisivelNaEntrega, QList<bool>{false});
    QCoreApplication::processEvents();
    // processEvents does not handle deferred deletions by itself here, so they are sent explicitly
    // before the pointer is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Flutuante);
    QCOMPARE(Entregues.size(), 1);

    // Next opening, the panel itself; once per opening.
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    QVERIFY(Menu.Flutuante());
    QTest::mouseClick(PaineisAcao(Menu.Flutuante()).constLast(), Qt::LeftButton);
    QTRY_COMPARE(Entregues.size(), 2);
    QCOMPARE(Entregues.at(1), muEncerrarSessao);
    QCoreApplication::processEvents();
    // The extra turn of the loop would expose a second, late delivery of the same click.
    QCOMPARE(Entregues.size(), 2);
}

void TTesteMenuUsuario::fecharSemEscolherNaoEntregaNada_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("Esc") << 0;
    QTest::newRow("perda de foco") << 1;
    QTest::newRow("clique fora") << 2;
}

void TTesteMenuUsuario::fecharSemEscolherNaoEntregaNada()
{
    QFETCH(int, modo);
    TJanelaUsuario Tela;
    TMenuUsuario Menu;
    QSignalSpy Acao(&Menu, &TMenuUsuario::OnAcao);
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    QPointer<TMenuFlutuanteForm> Flutuante = Menu.Flutuante();
    QVERIFY(Flutuante);
    // Esc goes to a label inside the first row and has to travel up to the form. The other two
    // modes are stood in for by Fechar() and by Qt's own close().
    if (modo == 0)
        QTest::keyClick(RotuloDe(PaineisAcao(Flutuante).constFirst()), Qt::Key_Escape);
    else if (modo == 1)
        Flutuante->Fechar();
    else
        Flutuante->close();
    QVERIFY(!Menu.Flutuante());
    QVERIFY(!Flutuante->isVisible());
    // Delivery is queued, so the events must run before a count of 0 means anything.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Flutuante);
    QCOMPARE(Acao.count(), 0);
}

// The rows pin the limit: a call 249 ms after closing is ignored, one at 250 ms opens.
void TTesteMenuUsuario::naoReabreLogoAposFechar_data()
{
    QTest::addColumn<qint64>("depois");
    QTest::addColumn<bool>("abre");
    QTest::newRow("o clique que fechou") << qint64(0) << false;
    QTest::newRow("249 ms") << qint64(249) << false;
    QTest::newRow("250 ms") << qint64(250) << true;
}

void TTesteMenuUsuario::naoReabreLogoAposFechar()
{
    QFETCH(qint64, depois);
    QFETCH(bool, abre);
    // The clock starts below 250 on purpose of the first opening: it must succeed at 50, so a menu
    // that was not closed yet cannot be treated as closed at 0.
    qint64 Agora = 50;
    DefinirFonteTiquesMenu([&] { return Agora; });
    TJanelaUsuario Tela;
    TMenuUsuario Menu;
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    TMenuFlutuanteForm *Primeiro = Menu.Flutuante();
    QVERIFY(Primeiro);
    // Open: a second call changes nothing.
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Outro"), QString(), QString());
    QCOMPARE(Menu.Flutuante(), Primeiro);
    // The closing is timed at 50; with 249 added the next call sees 299 and is refused, with 250
    // it sees 300 and opens.
    Primeiro->Fechar();
    Agora += depois;
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    QCOMPARE(Menu.Flutuante() != nullptr, abre);
}

void TTesteMenuUsuario::realceSobOMouse()
{
    TJanelaUsuario Tela;
    TMenuUsuario Menu;
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                QStringLiteral("Unidade"));
    TPainelSuperficie *Painel = PaineisAcao(Menu.Flutuante()).constFirst();
    QCOMPARE(Painel->Cor(), QColor(Qt::white));
    // Enter and Leave are sent by hand, so the test does not depend on the window system producing
    // them.
    QEvent Entrar(QEvent::Enter);
    QCoreApplication::sendEvent(Painel, &Entrar);
    QCOMPARE(Painel->Cor(), QColor(0xF5, 0xF7, 0xF7));
    // Leaving for the label inside keeps the highlight; leaving the panel removes it.
    QCursor::setPos(Painel->mapToGlobal(Painel->rect().center()));
    QEvent SairRotulo(QEvent::Leave);
    QCoreApplication::sendEvent(RotuloDe(Painel), &SairRotulo);
    QCOMPARE(Painel->Cor(), QColor(0xF5, 0xF7, 0xF7));
    // The cursor is really moved out before the Leave is sent, so its position agrees with the
    // event.
    QCursor::setPos(Painel->mapToGlobal(QPoint(-50, -50)));
    QEvent Sair(QEvent::Leave);
    QCoreApplication::sendEvent(Painel, &Sair);
    QCOMPARE(Painel->Cor(), QColor(Qt::white));
    Menu.Flutuante()->Fechar();
}

void TTesteMenuUsuario::destruirComFlutuanteAberto()
{
    TJanelaUsuario Tela;
    QPointer<TMenuFlutuanteForm> Flutuante;
    {
        TMenuUsuario Menu;
        Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria"), QStringLiteral("Perfil"),
                    QStringLiteral("Unidade"));
        Flutuante = Menu.Flutuante();
        QVERIFY(Flutuante);
    }
    // No event has run since the menu's scope ended, so its destructor must delete the form
    // directly; a deferred deletion would fail here.
    QVERIFY(!Flutuante);
    QVERIFY(!QApplication::activePopupWidget());
}

// For a person to look at; nothing is asserted about pixels.
void TTesteMenuUsuario::galeria()
{
    const QString Pasta = PastaGaleria();
    TJanelaUsuario Tela;
    TMenuUsuario Menu;
    Menu.Exibir(Tela.PainelUsuario, QStringLiteral("Maria Aparecida de Souza Albuquerque"),
                QStringLiteral("Administrador do sistema"),
                QStringLiteral("Quelvora Comércio Ltda. / Loja Centro"));
    QVERIFY(Menu.Flutuante());
    // Lets pending layout and paint events run before the picture is taken.
    QTest::qWait(0);
    // The folder and the file name are joined as they are, so the folder text must already end in
    // a separator. Only the saving is checked.
    QVERIFY(Menu.Flutuante()->grab().save(Pasta + QStringLiteral("menu_usuario.png")));
    Menu.Flutuante()->Fechar();
}

} // namespace tst_menu_usuario

// Lies outside the namespace so that the common main can declare and call it. It answers the
// result of qExec, where 0 means that nothing failed.
int ExecutarTestesMenuUsuario(int argc, char **argv)
{
    using namespace tst_menu_usuario;
    TTesteMenuUsuario teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_menu_usuario.moc"
