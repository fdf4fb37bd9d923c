#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/campo_moldura.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/padrao_visual.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/imagem_teste.h"
#include "tests/support/programa_testes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_campos {

namespace {

enum TTipoCampo
{
    tcTexto,
    tcLista,
    tcListaEditavel,
    tcData,
    tcTextoLongo,
    tcListaMarcacao
};

QWidget *CriarCampo(TTipoCampo ATipo, QWidget *APai)
{
    switch (ATipo) {
    case tcTexto:
        return new TCampoTexto(APai);
    case tcLista: {
        auto *lista = new TCampoLista(APai);
        lista->addItems({QStringLiteral("Um"), QStringLiteral("Dois")});
        return lista;
    }
    case tcListaEditavel: {
        auto *lista = new TCampoLista(APai);
        lista->setEditable(true);
        return lista;
    }
    case tcData:
        return new TCampoData(APai);
    case tcTextoLongo:
        return new TCampoTextoLongo(APai);
    case tcListaMarcacao: {
        auto *lista = new TCampoListaMarcacao(APai);
        lista->addItems({QStringLiteral("Um"), QStringLiteral("Dois")});
        return lista;
    }
    }
    return nullptr;
}

void AdicionarTiposCampo()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("TCampoTexto") << int(tcTexto);
    QTest::newRow("TCampoLista") << int(tcLista);
    QTest::newRow("TCampoLista editável") << int(tcListaEditavel);
    QTest::newRow("TCampoData") << int(tcData);
    QTest::newRow("TCampoTextoLongo") << int(tcTextoLongo);
    QTest::newRow("TCampoListaMarcacao") << int(tcListaMarcacao);
}

// A window with a plain edit before the field and one after it, so Tab moves into and out of the field.
struct TJanelaCampo
{
    explicit TJanelaCampo(TTipoCampo ATipo)
    {
        auto *layout = new QVBoxLayout(&Janela);
        Antes = new QLineEdit(&Janela);
        Campo = CriarCampo(ATipo, &Janela);
        Depois = new QLineEdit(&Janela);
        layout->addWidget(Antes);
        layout->addWidget(Campo);
        layout->addWidget(Depois);
        Janela.resize(320, 300);
    }

    bool Mostrar()
    {
        Janela.show();
        Janela.activateWindow();
        return QTest::qWaitForWindowActive(&Janela);
    }

    QWidget Janela;
    QLineEdit *Antes = nullptr;
    QWidget *Campo = nullptr;
    QLineEdit *Depois = nullptr;
};

// A text field with a typing limit: what the program sets, then what the person does with the keys.
struct TCasoLimite
{
    enum TRegra
    {
        Livre,
        Digitos,
        Maiusculas
    };
    TRegra Regra = Livre;
    int Limite = 0;
    QString DoPrograma;
    std::function<void(TCampoTexto *)> Teclas;
    QString Esperado;
    QStringList Avisos; // what the person was told
};

// A long text the program shows (DefinirTexto), what then happens to the field, and what it gives to save.
struct TCasoTextoGuardado
{
    QString Definido;
    std::function<void(TCampoTextoLongo *)> Depois;
    QString Texto;
    QString Aparado;
};

// A megabyte of UTF-8 with nowhere to break a line.
QString TextoSemQuebra()
{
    return QString(524288, QChar(0xE9));
}

// A megabyte of words in one paragraph.
QString PalavrasDeUmMegabyte()
{
    QString texto;
    for (int i = 0; texto.size() < 1048576; ++i)
        texto += u"palavra%1 "_s.arg(i % 10);
    return texto;
}

// The long field's limit: what the program shows, what the person then types and pastes, what the field
// holds, and the warnings the paste gave.
struct TCasoLimiteLongo
{
    int Limite = 5;
    QString DoPrograma;
    QString Digitado;
    QString Colado;
    QString Esperado;
    QStringList Avisos;
    bool Desfazer = false; // Ctrl+Z after the keys and the paste
    // Keys before the typing and the paste (which then go where these leave the cursor); none: both at the
    // end of the text.
    std::function<void(TCampoTextoLongo *)> Antes;
};

// A megabyte paragraph shown in the long field, what the person does to it, and the text it then holds.
struct TCasoEdicaoLonga
{
    QString Definido;
    std::function<void(TCampoTextoLongo *)> Acao;
    QString Esperado;
};

// The long field's cursor at the start of its document's block ABloco, plus ADeslocamento characters.
void CursorNoBloco(TCampoTextoLongo *ACampo, int ABloco, int ADeslocamento = 0)
{
    QTextCursor cursor(ACampo->document()->findBlockByNumber(ABloco));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, ADeslocamento);
    ACampo->setTextCursor(cursor);
}

// A text reaching a field as a page puts it in and shows it again, and what happens to the field meanwhile;
// at the end the field has no focus.
struct TCasoInicioMostrado
{
    std::function<void(TJanelaCampo &, TCampoTexto *)> Passos;
};

// The focus into AAlvo as Tab brings it (a line edit then selects its text, the caret after it).
bool FocoComTab(QWidget *AAlvo)
{
    AAlvo->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([AAlvo] { return AAlvo->hasFocus(); });
}

} // namespace

} // namespace tst_campos

Q_DECLARE_METATYPE(tst_campos::TCasoInicioMostrado)
Q_DECLARE_METATYPE(tst_campos::TCasoLimite)
Q_DECLARE_METATYPE(tst_campos::TCasoTextoGuardado)
Q_DECLARE_METATYPE(tst_campos::TCasoLimiteLongo)
Q_DECLARE_METATYPE(tst_campos::TCasoEdicaoLonga)

namespace tst_campos {

class TTesteCampos final : public QObject
{
    Q_OBJECT

private slots:
    // A text wider than the field, put in by the program, starts from its beginning in a field without the
    // focus (the caret Qt leaves after it would show its end, the start hidden); one that fits, or any with
    // the focus there, keeps the caret after it, and typing goes on from where the person is.
    void textoDoProgramaMostraOInicio()
    {
        TJanelaCampo janela{tcTexto};
        auto *campo = qobject_cast<TCampoTexto *>(janela.Campo);
        QVERIFY(campo);
        QVERIFY(janela.Mostrar());
        janela.Antes->setFocus();
        QTRY_VERIFY(janela.Antes->hasFocus());
        const QString longo(120, u'W');
        campo->setText(longo);
        QCOMPARE(campo->cursorPosition(), 0);
        campo->setText(u"Curto"_s);
        QCOMPARE(campo->cursorPosition(), 5);
        campo->setFocus();
        QTRY_VERIFY(campo->hasFocus());
        campo->setText(u"Parafuso"_s);
        QCOMPARE(campo->cursorPosition(), 8);
        QTest::keyClicks(campo, u" sextavado"_s);
        QCOMPARE(campo->text(), u"Parafuso sextavado"_s);
    }

    void inicioMostradoCadaVez_data()
    {
        QTest::addColumn<TCasoInicioMostrado>("caso");
        const QString longo = u"INICIO"_s + QString(90, u'W') + u"FIM"_s;
        const auto registro = [longo](TJanelaCampo &, TCampoTexto *ACampo) { ACampo->setText(longo); };
        QTest::newRow("registro mostrado") << TCasoInicioMostrado{registro};
        // Esc or Cancelar, and F4 again: the record's text put in once more, the field holding it already.
        QTest::newRow("o mesmo registro mostrado de novo")
            << TCasoInicioMostrado{[registro](TJanelaCampo &AJanela, TCampoTexto *ACampo) {
                   registro(AJanela, ACampo);
                   registro(AJanela, ACampo);
               }};
        QTest::newRow("outro registro, e o primeiro de volta")
            << TCasoInicioMostrado{[registro](TJanelaCampo &AJanela, TCampoTexto *ACampo) {
                   registro(AJanela, ACampo);
                   ACampo->setText(QString(100, u'M'));
                   registro(AJanela, ACampo);
               }};
        // Tab through the field (Qt selects its text, the caret after it), then on: Esc shows the record
        // again.
        QTest::newRow("percorrido com Tab, mostrado de novo")
            << TCasoInicioMostrado{[registro](TJanelaCampo &AJanela, TCampoTexto *ACampo) {
                   registro(AJanela, ACampo);
                   QVERIFY(FocoComTab(ACampo));
                   QVERIFY(FocoComTab(AJanela.Depois));
                   registro(AJanela, ACampo);
               }};
        QTest::newRow("percorrido com Tab")
            << TCasoInicioMostrado{[registro](TJanelaCampo &AJanela, TCampoTexto *ACampo) {
                   registro(AJanela, ACampo);
                   QVERIFY(FocoComTab(ACampo));
                   QVERIFY(FocoComTab(AJanela.Depois));
               }};
        // Tab leaves the field from inside the field's own key press.
        QTest::newRow("a pessoa escreve no fim e sai com Tab")
            << TCasoInicioMostrado{[registro](TJanelaCampo &AJanela, TCampoTexto *ACampo) {
                   registro(AJanela, ACampo);
                   QVERIFY(FocoComTab(ACampo));
                   QTest::keyClick(ACampo, Qt::Key_End);
                   QTest::keyClicks(ACampo, u" fim"_s);
                   QTest::keyClick(ACampo, Qt::Key_Tab);
                   QTRY_VERIFY(AJanela.Depois->hasFocus());
               }};
        // A text that fits keeps the caret after it until the field is made narrower than the text.
        QTest::newRow("cabia, e o campo estreitou")
            << TCasoInicioMostrado{[](TJanelaCampo &, TCampoTexto *ACampo) {
                   ACampo->setText(u"Parafuso sextavado"_s);
                   QCOMPARE(ACampo->cursorPosition(), 18);
                   ACampo->setFixedWidth(60);
                   QTRY_COMPARE(ACampo->width(), 60);
               }};
        // A message box or a pop-up taking the keyboard for a moment leaves the caret where the person had
        // it, to come back to; leaving the field then shows the start.
        QTest::newRow("uma janela por cima, e a pessoa sai")
            << TCasoInicioMostrado{[registro](TJanelaCampo &AJanela, TCampoTexto *ACampo) {
                   registro(AJanela, ACampo);
                   QVERIFY(FocoComTab(ACampo));
                   QTest::keyClick(ACampo, Qt::Key_End);
                   QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                   QCoreApplication::sendEvent(ACampo, &saida);
                   QCOMPARE(ACampo->cursorPosition(), ACampo->text().size());
                   QVERIFY(FocoComTab(AJanela.Depois));
               }};
    }

    // Each time a field without the focus is shown, a text wider than it reads from its start: "INICIO…",
    // never "…WWWFIM".
    void inicioMostradoCadaVez()
    {
        QFETCH(TCasoInicioMostrado, caso);
        TJanelaCampo janela{tcTexto};
        auto *campo = qobject_cast<TCampoTexto *>(janela.Campo);
        QVERIFY(janela.Mostrar());
        QVERIFY(FocoComTab(janela.Antes));
        caso.Passos(janela, campo);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!campo->hasFocus());
        QCoreApplication::processEvents();
        QCOMPARE(campo->cursorPosition(), 0);
        QVERIFY2(
            InicioEscondidoDoCampo(campo) <= 1,
            qPrintable(QString::number(InicioEscondidoDoCampo(campo)) + u" pixels do início escondidos"_s));
    }

    void molduraSegueFocoEEstado_data() { AdicionarTiposCampo(); }

    // Tab into the field: 2 pixels of entry 11; Tab out: 1 pixel of entry 7; disabled: 1 pixel of entry 6.
    // The painted frame follows, not only the state.
    void molduraSegueFocoEEstado()
    {
        QFETCH(int, tipo);
        TJanelaCampo janela{TTipoCampo(tipo)};
        QVERIFY(janela.Mostrar());
        janela.Antes->setFocus();
        QTRY_VERIFY(janela.Antes->hasFocus());
        QWidget *campo = janela.Campo;

        TEstadoMoldura estado = EstadoMoldura(campo);
        QVERIFY(estado.Permitida);
        QCOMPARE(estado.Cor, CorPaleta(7));
        QCOMPARE(estado.Espessura, 1);
        QVERIFY(estado.Faixa >= 2);
        QVERIFY(Parecidas(campo->grab().toImage().pixel(campo->width() / 2, 0), CorPaleta(7).rgb()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(CampoComFoco(campo));
        estado = EstadoMoldura(campo);
        QCOMPARE(estado.Cor, CorPaleta(11));
        QCOMPARE(estado.Espessura, 2);
        const QImage focado = campo->grab().toImage();
        QVERIFY(Parecidas(focado.pixel(campo->width() / 2, 0), CorPaleta(11).rgb()));
        QVERIFY(Parecidas(focado.pixel(campo->width() / 2, 1), CorPaleta(11).rgb()));
        QVERIFY(Parecidas(focado.pixel(0, campo->height() / 2), CorPaleta(11).rgb()));

        janela.Depois->setFocus();
        QTRY_VERIFY(!CampoComFoco(campo));
        estado = EstadoMoldura(campo);
        QCOMPARE(estado.Cor, CorPaleta(7));
        QCOMPARE(estado.Espessura, 1);

        campo->setEnabled(false);
        estado = EstadoMoldura(campo);
        QCOMPARE(estado.Cor, CorPaleta(6));
        QCOMPARE(estado.Espessura, 1);
        QVERIFY(Parecidas(campo->grab().toImage().pixel(campo->width() / 2, 0), CorPaleta(6).rgb()));
    }

    void focoNaParteDeEdicao()
    {
        TJanelaCampo janela{tcListaEditavel};
        QVERIFY(janela.Mostrar());
        auto *lista = static_cast<TCampoLista *>(janela.Campo);
        lista->lineEdit()->setFocus();
        QTRY_VERIFY(lista->lineEdit()->hasFocus() || lista->hasFocus());
        QCOMPARE(EstadoMoldura(lista).Espessura, 2);
    }

    void faixaDaBordaNativa()
    {
        QWidget pai;
        TCampoTexto texto(&pai);
        QCOMPARE(EstadoMoldura(&texto).Faixa, 2);
        TCampoTextoLongo longo(&pai);
        QCOMPARE(EspessuraBordaNativa(&longo), 2);
        QCOMPARE(EstadoMoldura(&longo).Faixa, 2);
    }

    void semBordaSemMoldura()
    {
        QWidget pai;
        TCampoTexto texto(&pai);
        texto.setFrame(false);
        QVERIFY(!EstadoMoldura(&texto).Permitida);
        TCampoTextoLongo longo(&pai);
        longo.setFrameShape(QFrame::NoFrame);
        QVERIFY(!EstadoMoldura(&longo).Permitida);
        // Only edit boxes lose the frame with their border.
        TCampoListaMarcacao lista(&pai);
        lista.setFrameShape(QFrame::NoFrame);
        QVERIFY(EstadoMoldura(&lista).Permitida);
        TCampoTexto semPai;
        QVERIFY(!EstadoMoldura(&semPai).Permitida);
    }

    void altoContrasteSemMoldura_data() { AdicionarTiposCampo(); }

    void altoContrasteSemMoldura()
    {
        QFETCH(int, tipo);
        QWidget pai;
        QWidget *campo = CriarCampo(TTipoCampo(tipo), &pai);
        QVERIFY(EstadoMoldura(campo).Permitida);
        const TVariavelAmbiente altoContraste("QUELVORA_ALTO_CONTRASTE", "1");
        QVERIFY(!EstadoMoldura(campo).Permitida);
    }

    // The frame lies over the field without taking its mouse: the scroll bar inside still scrolls.
    void barrasDeRolagemDoTextoLongo()
    {
        QWidget janela;
        auto *longo = new TCampoTextoLongo(&janela);
        longo->setGeometry(10, 10, 200, 120);
        QStringList linhas;
        for (int i = 0; i < 100; ++i)
            linhas << QStringLiteral("linha %1").arg(i);
        longo->DefinirTexto(linhas.join(QLatin1Char('\n')));
        janela.resize(240, 160);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QScrollBar *barra = longo->verticalScrollBar();
        QTRY_VERIFY(barra->isVisible());

        const int faixa = EstadoMoldura(longo).Faixa;
        const QRect naMemo(barra->mapTo(longo, QPoint(0, 0)), barra->size());
        QVERIFY(longo->rect().adjusted(faixa, faixa, -faixa, -faixa).contains(naMemo));

        const QPoint ponto = naMemo.center() + QPoint(0, naMemo.height() / 4);
        QWidget *sobMouse = longo->childAt(ponto);
        QVERIFY(sobMouse == barra || barra->isAncestorOf(sobMouse));
        const int antes = barra->value();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->mapFrom(longo, ponto));
        QTRY_VERIFY(barra->value() > antes);
    }

    void geometriaDaMarcacao_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qreal>("lado");
        QTest::addColumn<int>("legenda");
        QTest::newRow("fonte padrão") << 19 << 18.0 << 29;
        QTest::newRow("fonte de 28 pixels") << 28 << 18.0 * 28 / 19 << 43;
    }

    void geometriaDaMarcacao()
    {
        QFETCH(int, pixels);
        QFETCH(qreal, lado);
        QFETCH(int, legenda);
        TCampoMarcacao marcacao(QStringLiteral("Ativo"));
        QFont fonte = marcacao.font();
        fonte.setPixelSize(pixels);
        marcacao.setFont(fonte);
        marcacao.resize(200, 50);
        const QRectF caixa = marcacao.RetanguloCaixa();
        QVERIFY(qAbs(caixa.width() - lado) < 0.01);
        QVERIFY(qAbs(caixa.left() - 3.0 * pixels / 19) < 0.01);
        QVERIFY(qAbs(caixa.center().y() - 25) < 0.01);
        QCOMPARE(marcacao.InicioLegenda(), legenda);
    }

    void escalaDaFontePadrao()
    {
        TCampoMarcacao marcacao;
        marcacao.setFont(FontePadrao());
        QVERIFY(qAbs(EscalaMarcacao(&marcacao) - 1.0) < 0.001);
    }

    void marcacaoPintaOFundoDoPai()
    {
        // On a white card the box must not show the grey of a button face around itself.
        QWidget cartao;
        QPalette paleta = cartao.palette();
        paleta.setColor(QPalette::Window, Qt::white);
        paleta.setColor(QPalette::Button, QColor(0x80, 0x80, 0x80));
        cartao.setPalette(paleta);
        auto *marcacao = new TCampoMarcacao(QStringLiteral("Ativo"), &cartao);
        marcacao->resize(200, 30);
        const QImage imagem = marcacao->grab().toImage();
        QVERIFY(Parecidas(imagem.pixel(marcacao->width() - 2, 1), QColor(Qt::white).rgb()));
    }

    void cliqueNaLegendaMarca()
    {
        QWidget janela;
        auto *marcacao = new TCampoMarcacao(QStringLiteral("Ativo"), &janela);
        marcacao->resize(200, 30);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QTest::mouseClick(marcacao, Qt::LeftButton, {}, QPoint(marcacao->InicioLegenda() + 20, 15));
        QVERIFY(marcacao->isChecked());
        QTest::mouseClick(marcacao, Qt::LeftButton, {}, QPoint(190, 15));
        QVERIFY(!marcacao->isChecked());
    }

    void cliqueNaListaMarcacao_data()
    {
        QTest::addColumn<bool>("noTexto");
        QTest::addColumn<bool>("itemHabilitado");
        QTest::addColumn<bool>("cabecalho");
        QTest::addColumn<bool>("alterna");
        QTest::addColumn<bool>("altoContraste");
        QTest::newRow("no texto") << true << true << false << true << false;
        QTest::newRow("na caixa") << false << true << false << true << false;
        QTest::newRow("item desabilitado") << true << false << false << false << false;
        QTest::newRow("cabeçalho") << true << true << true << false << false;
        QTest::newRow("alto contraste, no texto") << true << true << false << true << true;
        QTest::newRow("alto contraste, item desabilitado") << true << false << false << false << true;
    }

    void cliqueNaListaMarcacao()
    {
        QFETCH(bool, noTexto);
        QFETCH(bool, itemHabilitado);
        QFETCH(bool, cabecalho);
        QFETCH(bool, alterna);
        QFETCH(bool, altoContraste);
        std::unique_ptr<TVariavelAmbiente> guarda;
        if (altoContraste)
            guarda = std::make_unique<TVariavelAmbiente>("QUELVORA_ALTO_CONTRASTE", "1");
        QWidget janela;
        auto *lista = new TCampoListaMarcacao(&janela);
        lista->addItems({QStringLiteral("Primeiro"), QStringLiteral("Segundo")});
        lista->resize(250, 150);
        QListWidgetItem *item = lista->item(1);
        QCOMPARE(item->checkState(), Qt::Unchecked);
        if (!itemHabilitado)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        if (cabecalho)
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy cliques(lista, &TCampoListaMarcacao::CliqueMarcacao);

        const QRect retangulo = lista->visualItemRect(item);
        const int x = noTexto ? retangulo.left() + lista->LarguraAreaMarcacao() + 20 : retangulo.left() + 12;
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(x, retangulo.center().y()));
        QCOMPARE(item->checkState() == Qt::Checked, alterna);
        QCOMPARE(cliques.count(), alterna ? 1 : 0);
        if (alterna) {
            QCOMPARE(cliques.at(0).at(0).value<QListWidgetItem *>(), item);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(x, retangulo.center().y()));
            QCOMPARE(item->checkState(), Qt::Unchecked);
        }
        QCOMPARE(lista->item(0)->checkState(), Qt::Unchecked);
    }

    // An item cut by the list's width tells its whole text on hover; one that fits, or one with a tooltip of
    // its own, does not get the text as a tooltip.
    void dicaDoItemCortado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dicaPropria");
        QTest::addColumn<QString>("dica");
        const QString longo = QStringLiteral("Mercado Bom Preço Comércio de Alimentos LTDA");
        QTest::newRow("cortado") << longo << QString() << longo;
        QTest::newRow("inteiro") << QStringLiteral("Matriz") << QString() << QString();
        QTest::newRow("dica própria") << longo << QStringLiteral("Empresa 3") << QStringLiteral("Empresa 3");
    }

    void dicaDoItemCortado()
    {
        QFETCH(QString, texto);
        QFETCH(QString, dicaPropria);
        QFETCH(QString, dica);
        QWidget janela;
        auto *lista = new TCampoListaMarcacao(&janela);
        lista->addItem(texto);
        if (!dicaPropria.isEmpty())
            lista->item(0)->setToolTip(dicaPropria);
        lista->resize(160, 100);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QToolTip::hideText();
        const QPoint ponto = lista->visualItemRect(lista->item(0)).center();
        QHelpEvent evento(QEvent::ToolTip, ponto, lista->viewport()->mapToGlobal(ponto));
        QCoreApplication::sendEvent(lista->viewport(), &evento);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), dica);
        QToolTip::hideText();
    }

    // A limit binds typing only: a longer text the program sets (one read from the API) is kept whole, may be
    // shortened or changed in place, never made longer; an empty field takes up to the limit. The digits and
    // upper-case rules judge typing the same way.
    void limiteDeDigitacao_data()
    {
        QTest::addColumn<TCasoLimite>("caso");
        const auto digitar = [](const QString &ATexto) {
            return [ATexto](TCampoTexto *ACampo) { QTest::keyClicks(ACampo, ATexto); };
        };
        const QString longo = QString(141, QLatin1Char('a'));
        QTest::newRow("texto longo inteiro") << TCasoLimite{TCasoLimite::Livre, 120, longo, {}, longo, {}};
        QTest::newRow("texto longo não cresce")
            << TCasoLimite{TCasoLimite::Livre, 120, longo, digitar(QStringLiteral("b")), longo, {}};
        // A text wider than the field is shown from its start: End, then Backspace, as a person shortens it.
        QTest::newRow("texto longo encurtado") << TCasoLimite{TCasoLimite::Livre,
                                                              120,
                                                              longo,
                                                              [](TCampoTexto *ACampo) {
                                                                  QTest::keyClick(ACampo, Qt::Key_End);
                                                                  QTest::keyClick(ACampo, Qt::Key_Backspace);
                                                              },
                                                              longo.left(140),
                                                              {}};
        QTest::newRow("texto longo trocado no lugar")
            << TCasoLimite{TCasoLimite::Livre,
                           5,
                           QStringLiteral("abcdefgh"),
                           [](TCampoTexto *ACampo) {
                               QTest::keyClick(ACampo, Qt::Key_Left, Qt::ShiftModifier);
                               QTest::keyClicks(ACampo, QStringLiteral("Z"));
                           },
                           QStringLiteral("abcdefgZ"),
                           {}};
        QTest::newRow("vazio até o limite")
            << TCasoLimite{TCasoLimite::Livre,      5, QString(), digitar(QStringLiteral("abcdefg")),
                           QStringLiteral("abcde"), {}};
        QTest::newRow("dígitos: o texto do programa fica")
            << TCasoLimite{TCasoLimite::Digitos,    4, QStringLiteral("12 ab"), digitar(QStringLiteral("3")),
                           QStringLiteral("12 ab"), {}};
        QTest::newRow("dígitos digitados")
            << TCasoLimite{TCasoLimite::Digitos,   4, QString(), digitar(QStringLiteral("1a2b345")),
                           QStringLiteral("1234"), {}};
        QTest::newRow("maiúsculas: o texto do programa fica")
            << TCasoLimite{TCasoLimite::Maiusculas, 3, QStringLiteral("abcd"), digitar(QStringLiteral("e")),
                           QStringLiteral("abcd"),  {}};
        QTest::newRow("maiúsculas digitadas")
            << TCasoLimite{TCasoLimite::Maiusculas, 3, QString(), digitar(QStringLiteral("xyzw")),
                           QStringLiteral("XYZ"),   {}};
        // A paste is new text: cut to what the limit leaves beside the text it does not replace, whatever the
        // field held, and the person is told; Qt's validator refused it whole without a word.
        const auto colar = [](Qt::Key ATecla, const QString &ATexto) {
            return [ATecla, ATexto](TCampoTexto *ACampo) {
                if (ATecla == Qt::Key_A)
                    QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
                else
                    QTest::keyClick(ACampo, ATecla);
                QApplication::clipboard()->setText(ATexto);
                QTest::keyClick(ACampo, Qt::Key_V, Qt::ControlModifier);
            };
        };
        const QString aviso = u"O texto colado passa do limite de %1 caracteres deste campo e foi cortado."_s;
        QTest::newRow("colado no fim, cortado") << TCasoLimite{
            TCasoLimite::Livre, 5, u"ab"_s, colar(Qt::Key_End, u"cdefgh"_s), u"abcde"_s, {aviso.arg(5)}};
        QTest::newRow("colado no começo, cortado") << TCasoLimite{
            TCasoLimite::Livre, 5, u"ab"_s, colar(Qt::Key_Home, u"cdefgh"_s), u"cdeab"_s, {aviso.arg(5)}};
        QTest::newRow("colado que cabe")
            << TCasoLimite{TCasoLimite::Livre, 5, u"ab"_s, colar(Qt::Key_End, u"cde"_s), u"abcde"_s, {}};
        QTest::newRow("colado sobre tudo num campo vazio") << TCasoLimite{
            TCasoLimite::Livre, 60, QString(), colar(Qt::Key_A, QString(1048576, u'x')), QString(60, u'x'),
            {aviso.arg(60)}};
        QTest::newRow("colado sobre todo um texto longo do programa")
            << TCasoLimite{TCasoLimite::Livre, 5, u"abcdefgh"_s, colar(Qt::Key_A, u"123456789"_s), u"12345"_s,
                           {aviso.arg(5)}};
        QTest::newRow("colado no fim de um texto longo do programa") << TCasoLimite{
            TCasoLimite::Livre, 5, u"abcdefgh"_s, colar(Qt::Key_End, u"ij"_s), u"abcdefgh"_s, {aviso.arg(5)}};
        QTest::newRow("texto longo apagado e digitado")
            << TCasoLimite{TCasoLimite::Livre,
                           5,
                           u"abcdefgh"_s,
                           [](TCampoTexto *ACampo) {
                               QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
                               QTest::keyClick(ACampo, Qt::Key_Delete);
                               QTest::keyClicks(ACampo, u"1234567"_s);
                           },
                           u"12345"_s,
                           {}};
        QTest::newRow("par de surrogates não partido") << TCasoLimite{
            TCasoLimite::Livre, 3, u"ab"_s, colar(Qt::Key_End, u"\U0001F600c"_s), u"ab"_s, {aviso.arg(3)}};
        QTest::newRow("dígitos colados cortados") << TCasoLimite{
            TCasoLimite::Digitos, 4, QString(), colar(Qt::Key_End, u"123456"_s), u"1234"_s, {aviso.arg(4)}};
        // Refused by the digits rule, not by the limit: nothing went in, nothing was cut.
        QTest::newRow("letras coladas num campo de dígitos") << TCasoLimite{
            TCasoLimite::Digitos, 4, QString(), colar(Qt::Key_End, u"abcdef"_s), QString(), {}};
        QTest::newRow("maiúsculas coladas cortadas") << TCasoLimite{
            TCasoLimite::Maiusculas, 3, QString(), colar(Qt::Key_End, u"xyzwv"_s), u"XYZ"_s, {aviso.arg(3)}};
        // Undo and redo bring back exactly what was there, a text longer than the limit included: judged as a
        // paste, the stored text had come back cut and told.
        const auto apagarEDesfazer = [](int ARefazer) {
            return [ARefazer](TCampoTexto *ACampo) {
                QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(ACampo, Qt::Key_Delete);
                QTest::keyClick(ACampo, Qt::Key_Z, Qt::ControlModifier);
                for (int i = 0; i < ARefazer; ++i) {
                    QTest::keyClick(ACampo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                    QTest::keyClick(ACampo, Qt::Key_Z, Qt::ControlModifier);
                }
            };
        };
        QTest::newRow("texto longo apagado e desfeito")
            << TCasoLimite{TCasoLimite::Livre, 5, u"abcdefgh"_s, apagarEDesfazer(0), u"abcdefgh"_s, {}};
        QTest::newRow("texto longo refeito e desfeito")
            << TCasoLimite{TCasoLimite::Livre, 5, u"abcdefgh"_s, apagarEDesfazer(2), u"abcdefgh"_s, {}};
        // The context menu's actions run once the menu has closed, outside the event that opened it.
        const auto peloMenu = [](QKeySequence::StandardKey AAcao, const QString &AColado) {
            return [AAcao, AColado](TCampoTexto *ACampo) {
                if (!AColado.isEmpty()) {
                    QApplication::clipboard()->setText(AColado);
                    QTest::keyClick(ACampo, Qt::Key_End);
                } else {
                    QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(ACampo, Qt::Key_Delete);
                }
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                       ACampo->mapToGlobal(QPoint(4, 4)));
                QApplication::sendEvent(ACampo, &menu);
                auto *aberto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(aberto);
                const QString atalho = u'\t' + QKeySequence(AAcao).toString(QKeySequence::NativeText);
                const QList<QAction *> acoes = aberto->actions();
                const auto acao = std::find_if(acoes.cbegin(), acoes.cend(), [&atalho](const QAction *AAcao) {
                    return AAcao->text().endsWith(atalho);
                });
                QVERIFY(acao != acoes.cend());
                aberto->close();
                (*acao)->trigger();
            };
        };
        QTest::newRow("colado pelo menu, cortado") << TCasoLimite{
            TCasoLimite::Livre, 5, u"ab"_s, peloMenu(QKeySequence::Paste, u"cdefgh"_s), u"abcde"_s,
            {aviso.arg(5)}};
        QTest::newRow("desfeito pelo menu") << TCasoLimite{
            TCasoLimite::Livre, 5, u"abcdefgh"_s, peloMenu(QKeySequence::Undo, QString()), u"abcdefgh"_s, {}};
        // A password is never shortened: the person would get one they did not choose. Its rule refuses it.
        QTest::newRow("senha colada além do limite, inteira")
            << TCasoLimite{TCasoLimite::Livre,
                           5,
                           u"ab"_s,
                           [colar](TCampoTexto *ACampo) {
                               ACampo->setEchoMode(QLineEdit::Password);
                               colar(Qt::Key_End, u"cdefgh"_s)(ACampo);
                               QTest::keyClicks(ACampo, u"ij"_s);
                           },
                           u"abcdefghij"_s,
                           {}};
        // Without a limit of its own: a text the program sets past what Qt's field took stays whole.
        QTest::newRow("sem limite, texto do programa maior que o do toolkit")
            << TCasoLimite{TCasoLimite::Livre, 0, QString(40000, u'a'), {}, QString(40000, u'a'), {}};
    }
    void limiteDeDigitacao()
    {
        QFETCH(TCasoLimite, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TCampoTexto campo;
        switch (caso.Regra) {
        case TCasoLimite::Livre:
            campo.DefinirLimiteDigitacao(caso.Limite);
            break;
        case TCasoLimite::Digitos:
            SomenteDigitosAoDigitar(&campo, caso.Limite, true);
            break;
        case TCasoLimite::Maiusculas:
            MaiusculasAoDigitar(&campo, caso.Limite);
            break;
        }
        QCOMPARE(campo.LimiteDigitacao(), caso.Limite);
        campo.setText(caso.DoPrograma);
        QCOMPARE(campo.text(), caso.DoPrograma);
        if (caso.Teclas)
            caso.Teclas(&campo);
        QCOMPARE(campo.text().size(), caso.Esperado.size());
        QCOMPARE(campo.text(), caso.Esperado);
        QStringList avisos;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            avisos.append(chamada.Texto);
        QCOMPARE(avisos, caso.Avisos);
    }

    // The long text's limit binds what is typed or pasted as the line field's does: a longer text the program
    // sets stays whole and does not grow, an empty field takes up to the limit. A paste is cut to what fits
    // before it enters the field, and the person is told the field's limit, a megabyte as fast as a word.
    void limiteDoTextoLongo_data()
    {
        QTest::addColumn<TCasoLimiteLongo>("caso");
        const QString aviso = u"O texto colado passa do limite de %1 caracteres deste campo e foi cortado."_s;
        QTest::newRow("texto do programa inteiro")
            << TCasoLimiteLongo{5, u"abcdefgh"_s, u"ij"_s, {}, u"abcdefgh"_s, {}, {}, {}};
        QTest::newRow("digitado até o limite")
            << TCasoLimiteLongo{5, {}, u"abcdefg"_s, {}, u"abcde"_s, {}, {}, {}};
        // What typing took was all that went in: undoing it never brings back what the limit refused.
        QTest::newRow("desfeito depois do limite")
            << TCasoLimiteLongo{5, {}, u"abcdefg"_s, {}, QString(), {}, true, {}};
        QTest::newRow("colado cortado")
            << TCasoLimiteLongo{5, u"ab"_s, {}, u"cdefg"_s, u"abcde"_s, {aviso.arg(5)}, {}, {}};
        QTest::newRow("colado que cabe")
            << TCasoLimiteLongo{5, u"ab"_s, {}, u"cde"_s, u"abcde"_s, {}, {}, {}};
        QTest::newRow("CR LF colado conta um")
            << TCasoLimiteLongo{5, u"ab"_s, {}, u"c\r\nd"_s, u"abc\nd"_s, {}, {}, {}};
        QTest::newRow("texto do programa mais longo não cresce colando")
            << TCasoLimiteLongo{5, u"abcdefgh"_s, {}, u"ij"_s, u"abcdefgh"_s, {aviso.arg(5)}, {}, {}};
        QTest::newRow("um megabyte colado") << TCasoLimiteLongo{
            250, u"Obs: "_s, {}, TextoSemQuebra(), u"Obs: "_s + TextoSemQuebra().left(245), {aviso.arg(250)},
            {},  {}};
        QTest::newRow("sem limite, um megabyte colado inteiro") << TCasoLimiteLongo{
            0, u"Obs: "_s, {}, PalavrasDeUmMegabyte(), u"Obs: "_s + PalavrasDeUmMegabyte(), {}, {}, {}};
        // A stored note of more blocks than one, longer than the limit: what the person puts in place of all
        // of it (Ctrl+A, then Delete and keys or a paste, or a paste over it) keeps at most the limit; a
        // paste after it takes nothing and says so. Only the text the person has not replaced stays whole.
        const QString guardada = TextoSemQuebra().left(5000);
        const auto selecionarTudo = [](TCampoTextoLongo *ACampo) {
            QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
        };
        const auto apagarTudo = [](TCampoTextoLongo *ACampo) {
            QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(ACampo, Qt::Key_Delete);
        };
        QTest::newRow("nota guardada apagada e digitada") << TCasoLimiteLongo{
            250, guardada, QString(260, u'b'), {}, QString(250, u'b'), {}, false, apagarTudo};
        QTest::newRow("nota guardada apagada e colada") << TCasoLimiteLongo{
            250,   guardada,  {}, PalavrasDeUmMegabyte(), PalavrasDeUmMegabyte().left(250), {aviso.arg(250)},
            false, apagarTudo};
        QTest::newRow("um megabyte colado sobre a nota guardada")
            << TCasoLimiteLongo{250,
                                guardada,
                                {},
                                PalavrasDeUmMegabyte(),
                                PalavrasDeUmMegabyte().left(250),
                                {aviso.arg(250)},
                                false,
                                selecionarTudo};
        QTest::newRow("colado no fim da nota guardada")
            << TCasoLimiteLongo{250, guardada, {}, u"x"_s, guardada, {aviso.arg(250)}, {}, {}};
    }
    void limiteDoTextoLongo()
    {
        QFETCH(TCasoLimiteLongo, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TCampoTextoLongo campo;
        campo.DefinirLimiteDigitacao(caso.Limite);
        campo.DefinirTexto(caso.DoPrograma);
        if (caso.Antes)
            caso.Antes(&campo);
        else
            campo.moveCursor(QTextCursor::End);
        QTest::keyClicks(&campo, caso.Digitado);
        if (!caso.Colado.isEmpty()) {
            QApplication::clipboard()->setText(caso.Colado);
            campo.paste();
        }
        if (caso.Desfazer)
            QTest::keyClick(&campo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(campo.Texto(), caso.Esperado);
        QCOMPARE(campo.Tamanho(), caso.Esperado.size());
        QStringList avisos;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            avisos.append(chamada.Texto);
        QCOMPARE(avisos, caso.Avisos);
    }

    // A text shown and left alone goes back character for character, though Qt's document would give a
    // no-break space, a CR LF or a line separator back changed, and blanks at its ends stay; once the person
    // or the program changes the field, what it holds goes, trimmed where asked.
    void textoDefinidoVoltaInteiro_data()
    {
        QTest::addColumn<TCasoTextoGuardado>("caso");
        const auto intacto = [](const QString &ATexto) {
            return TCasoTextoGuardado{ATexto, {}, ATexto, ATexto};
        };
        QTest::newRow("espaço rígido") << intacto(u"a\u00A0b"_s);
        QTest::newRow("CR LF") << intacto(u"linha 1\r\nlinha 2"_s);
        QTest::newRow("separador de linha") << intacto(u"a\u2028b"_s);
        QTest::newRow("brancos nas pontas") << intacto(u"  obs\n "_s);
        QTest::newRow("um megabyte sem espaço") << intacto(TextoSemQuebra());
        QTest::newRow("digitado: aparado") << TCasoTextoGuardado{u" a\u00A0b "_s,
                                                                 [](TCampoTextoLongo *ACampo) {
                                                                     ACampo->moveCursor(QTextCursor::End);
                                                                     QTest::keyClicks(ACampo, u"c "_s);
                                                                 },
                                                                 u" a b c "_s, u"a b c"_s};
        QTest::newRow("limpo pelo programa")
            << TCasoTextoGuardado{u"a\u00A0b"_s, [](TCampoTextoLongo *ACampo) { ACampo->clear(); }, {}, {}};
        QTest::newRow("trocado pelo programa") << TCasoTextoGuardado{
            u"a\u00A0b"_s, [](TCampoTextoLongo *ACampo) { ACampo->DefinirTexto(u" c "_s); }, u" c "_s,
            u" c "_s};
        QTest::newRow("um megabyte editado")
            << TCasoTextoGuardado{u" "_s + TextoSemQuebra(),
                                  [](TCampoTextoLongo *ACampo) {
                                      ACampo->moveCursor(QTextCursor::End);
                                      QTest::keyClicks(ACampo, u"\u00A0"_s);
                                  },
                                  u" "_s + TextoSemQuebra() + u" "_s, TextoSemQuebra()};
    }
    void textoDefinidoVoltaInteiro()
    {
        QFETCH(TCasoTextoGuardado, caso);
        TCampoTextoLongo campo;
        campo.DefinirTexto(caso.Definido);
        if (caso.Depois)
            caso.Depois(&campo);
        QCOMPARE(campo.Texto(), caso.Texto);
        QCOMPARE(campo.TextoAparado(), caso.Aparado);
    }

    // A megabyte paragraph, with nowhere to break a line or of words, over an empty field or over another
    // megabyte: the field is painted laying out only a few blocks, none of them longer than 4,096
    // characters, and the text is given back whole.
    void textoLongoMostradoEmBlocos_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sem quebra") << QString() << TextoSemQuebra();
        QTest::newRow("palavras") << QString() << PalavrasDeUmMegabyte();
        QTest::newRow("um megabyte sobre outro") << TextoSemQuebra() << PalavrasDeUmMegabyte();
        QTest::newRow("linhas curtas e um megabyte")
            << QString() << u"linha 1\r\nlinha 2\n"_s + TextoSemQuebra() + u"\rfim"_s;
    }
    void textoLongoMostradoEmBlocos()
    {
        QFETCH(QString, antes);
        QFETCH(QString, texto);
        TCampoTextoLongo campo;
        campo.resize(300, 120);
        campo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&campo));
        if (!antes.isEmpty())
            campo.DefinirTexto(antes);
        QCoreApplication::processEvents();
        qsizetype maiorBloco = 0;
        qsizetype dispostos = 0;
        const auto medir = [&] {
            for (QTextBlock bloco = campo.document()->begin(); bloco.isValid(); bloco = bloco.next()) {
                maiorBloco = std::max<qsizetype>(maiorBloco, bloco.length() - 1);
                if (bloco.layout() && bloco.layout()->lineCount() > 0)
                    dispostos += bloco.length() - 1;
            }
        };
        // Every layout the text gets, as the document's layout tells its new size.
        connect(campo.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, &campo,
                [&] {
                    qsizetype agora = 0;
                    for (QTextBlock bloco = campo.document()->begin(); bloco.isValid(); bloco = bloco.next())
                        if (bloco.layout() && bloco.layout()->lineCount() > 0)
                            agora += bloco.length() - 1;
                    dispostos = std::max(dispostos, agora);
                });
        campo.DefinirTexto(texto);
        campo.repaint();
        QCoreApplication::processEvents();
        medir();
        QVERIFY2(maiorBloco <= 4096, qPrintable(QString::number(maiorBloco)));
        // The blocks in view, and the last, which Qt lays out for the scroll bar's range: a few of the 128 or
        // more the megabyte makes.
        QVERIFY2(dispostos > 0 && dispostos <= 12 * 4096, qPrintable(QString::number(dispostos)));
        QCOMPARE(campo.Texto(), texto);
        QVERIFY(campo.Tamanho() > 0);
    }

    // The person's edits on a megabyte paragraph shown in blocks: the text read back joins the blocks where
    // the paragraph goes on, a line the person starts in a block is a line of its own, Backspace at a block's
    // start only joins the lines, a copy across blocks holds no line break, undo takes a paste back whole.
    void textoLongoEditado_data()
    {
        QTest::addColumn<TCasoEdicaoLonga>("caso");
        const QString run = TextoSemQuebra();
        const auto teclas = [](int ABloco, int ADeslocamento, const QString &ATexto) {
            return [=](TCampoTextoLongo *ACampo) {
                CursorNoBloco(ACampo, ABloco, ADeslocamento);
                QTest::keyClicks(ACampo, ATexto);
            };
        };
        QTest::newRow("tecla no fim") << TCasoEdicaoLonga{run,
                                                          [](TCampoTextoLongo *ACampo) {
                                                              ACampo->moveCursor(QTextCursor::End);
                                                              QTest::keyClicks(ACampo, u"x"_s);
                                                          },
                                                          run + u"x"_s};
        QTest::newRow("tecla no segundo bloco")
            << TCasoEdicaoLonga{run, teclas(1, 10, u"x"_s), run.left(4106) + u"x"_s + run.mid(4106)};
        QTest::newRow("Enter no segundo bloco")
            << TCasoEdicaoLonga{run,
                                [](TCampoTextoLongo *ACampo) {
                                    CursorNoBloco(ACampo, 1, 10);
                                    QTest::keyClick(ACampo, Qt::Key_Return);
                                    QTest::keyClicks(ACampo, u"y"_s);
                                    ACampo->moveCursor(QTextCursor::End);
                                    QTest::keyClicks(ACampo, u"z"_s);
                                },
                                run.left(4106) + u"\ny"_s + run.mid(4106) + u"z"_s};
        QTest::newRow("Backspace no começo de um bloco")
            << TCasoEdicaoLonga{run,
                                [](TCampoTextoLongo *ACampo) {
                                    CursorNoBloco(ACampo, 1);
                                    QTest::keyClick(ACampo, Qt::Key_Backspace);
                                    QTest::keyClicks(ACampo, u"x"_s);
                                },
                                run.left(4096) + u"x"_s + run.mid(4096)};
        QTest::newRow("colado no meio e desfeito")
            << TCasoEdicaoLonga{run,
                                [](TCampoTextoLongo *ACampo) {
                                    QApplication::clipboard()->setText(PalavrasDeUmMegabyte());
                                    CursorNoBloco(ACampo, 2, 5);
                                    ACampo->paste();
                                    QTest::keyClick(ACampo, Qt::Key_Z, Qt::ControlModifier);
                                },
                                run};
        QTest::newRow("colado no meio")
            << TCasoEdicaoLonga{run,
                                [](TCampoTextoLongo *ACampo) {
                                    QApplication::clipboard()->setText(u"a\nb"_s + TextoSemQuebra());
                                    CursorNoBloco(ACampo, 2, 5);
                                    ACampo->paste();
                                },
                                run.left(8197) + u"a\nb"_s + TextoSemQuebra() + run.mid(8197)};
        QTest::newRow("copiado entre blocos") << TCasoEdicaoLonga{
            run,
            [](TCampoTextoLongo *ACampo) {
                CursorNoBloco(ACampo, 0, 4090);
                QTextCursor cursor = ACampo->textCursor();
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 17);
                ACampo->setTextCursor(cursor);
                ACampo->copy();
                ACampo->moveCursor(QTextCursor::End);
                ACampo->paste();
            },
            run + run.left(16)};
    }
    void textoLongoEditado()
    {
        QFETCH(TCasoEdicaoLonga, caso);
        TCampoTextoLongo campo;
        campo.resize(300, 120);
        campo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&campo));
        campo.DefinirTexto(caso.Definido);
        caso.Acao(&campo);
        QCOMPARE(campo.Texto().size(), caso.Esperado.size());
        QCOMPARE(campo.Texto(), caso.Esperado);
        QCOMPARE(campo.Tamanho(), caso.Esperado.size());
        for (QTextBlock bloco = campo.document()->begin(); bloco.isValid(); bloco = bloco.next())
            QVERIFY(bloco.length() - 1 <= 3 * 4096);
    }

    // Tab and Shift+Tab leave the date and time fields for the next and previous field, instead of walking
    // their sections.
    void tabSaiDaDataEDaHora()
    {
        QWidget janela;
        auto *antes = new QLineEdit(&janela);
        auto *data = new TCampoData(&janela);
        auto *hora = new TCampoHora(u"HH:mm"_s, &janela);
        auto *depois = new QLineEdit(&janela);
        auto *layout = new QVBoxLayout(&janela);
        for (QWidget *campo : {static_cast<QWidget *>(antes), static_cast<QWidget *>(data),
                               static_cast<QWidget *>(hora), static_cast<QWidget *>(depois)})
            layout->addWidget(campo);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        data->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), hora);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), depois);
        hora->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), data);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), antes);
    }

    void espacoAlternaItemAtual()
    {
        QWidget janela;
        auto *lista = new TCampoListaMarcacao(&janela);
        lista->addItems({QStringLiteral("Primeiro"), QStringLiteral("Segundo")});
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        lista->setFocus();
        lista->setCurrentRow(0);
        QSignalSpy cliques(lista, &TCampoListaMarcacao::CliqueMarcacao);
        QTest::keyClick(lista, Qt::Key_Space);
        QCOMPARE(lista->item(0)->checkState(), Qt::Checked);
        QCOMPARE(cliques.count(), 1);
    }
};

QUELVORA_TESTE_MAIN(tst_campos, TTesteCampos)

} // namespace tst_campos

#include "tst_campos.moc"
