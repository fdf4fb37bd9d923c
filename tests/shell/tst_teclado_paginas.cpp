// Every page the program registers, worked with the keyboard alone in the main window at 1366 x 768 against
// the API simulator: opened from the menu, searched with F5 (the list showing nothing cut), a new record
// started with F2, every field of the edit card reached with Tab, Ctrl+S refused on the empty record, and Esc
// back to the list, the focus inside the page all along.
#include "catalog/configuracao_form_base.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/validacao.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/paginas_programa.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Descrever(const QWidget *AControle)
{
    if (!AControle)
        return u"(nenhum)"_s;
    return QString::fromLatin1(AControle->metaObject()->className()) + u" "_s + AControle->objectName();
}

// A control a person types into or chooses with: what Tab must reach on an edit card.
bool EhCampo(const QWidget *AControle)
{
    return qobject_cast<const QLineEdit *>(AControle) || qobject_cast<const QComboBox *>(AControle) ||
           qobject_cast<const QAbstractSpinBox *>(AControle) ||
           qobject_cast<const QPlainTextEdit *>(AControle) || qobject_cast<const QTextEdit *>(AControle) ||
           qobject_cast<const QTableWidget *>(AControle) ||
           (qobject_cast<const QAbstractButton *>(AControle) && !qobject_cast<const TBotao *>(AControle));
}

bool Alcancavel(const QWidget *AControle, const QWidget *APagina)
{
    if (!AControle->isVisibleTo(APagina) || !AControle->isEnabled() ||
        !(AControle->focusPolicy() & Qt::TabFocus))
        return false;
    // The line edit inside an editable combo takes the combo's focus.
    if (qobject_cast<const QComboBox *>(AControle->parentWidget()))
        return false;
    if (auto *linha = qobject_cast<const QLineEdit *>(AControle); linha && linha->isReadOnly())
        return false;
    return true;
}

QWidget *Foco()
{
    QWidget *foco = QApplication::focusWidget();
    // A combo's line edit stands for the combo.
    if (foco && qobject_cast<QComboBox *>(foco->parentWidget()))
        return foco->parentWidget();
    return foco;
}

} // namespace

class TTesteTecladoPaginas final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPastasProgramaTemporarias> FPastas;
    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TJanelaPrincipalForm> FJanela;

    // Tab, then Shift+Tab, from the focused field until the focus comes back to it or leaves the page:
    // together they reach every field the page shows enabled, each once a way, none hidden or disabled. The
    // focus ends where it began.
    void PercorrerComTab(QWidget *APagina)
    {
        QWidget *inicio = Foco();
        QVERIFY2(APagina->isAncestorOf(inicio), qPrintable(Descrever(inicio)));
        QList<QWidget *> visitados{inicio};
        QStringList caminho{Descrever(inicio)};
        for (const Qt::KeyboardModifiers modificadores : {Qt::NoModifier, Qt::ShiftModifier}) {
            inicio->setFocus(Qt::TabFocusReason);
            QList<QWidget *> nestaDirecao{inicio};
            caminho.append(modificadores == Qt::NoModifier ? u"[Tab]"_s : u"[Shift+Tab]"_s);
            for (int passo = 0; passo < 200; ++passo) {
                TeclaNaPagina(APagina, Qt::Key_Tab, modificadores);
                QWidget *foco = Foco();
                if (!APagina->isAncestorOf(foco) || foco == inicio)
                    break;
                caminho.append(Descrever(foco));
                QVERIFY2(foco->isVisible() && foco->isEnabled(), qPrintable(caminho.join(u" > "_s)));
                QVERIFY2(!nestaDirecao.contains(foco),
                         qPrintable(u"Tab voltou a um controle: "_s + caminho.join(u" > "_s)));
                nestaDirecao.append(foco);
                if (!visitados.contains(foco))
                    visitados.append(foco);
            }
        }
        QStringList faltando;
        for (QWidget *controle : APagina->findChildren<QWidget *>())
            if (EhCampo(controle) && Alcancavel(controle, APagina) && !visitados.contains(controle))
                faltando.append(Descrever(controle));
        QVERIFY2(faltando.isEmpty(), qPrintable(u"Tab não alcança: "_s + faltando.join(u", "_s) +
                                                u"\nCaminho: "_s + caminho.join(u" > "_s)));
        inicio->setFocus(Qt::TabFocusReason);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        FPastas = std::make_unique<TPastasProgramaTemporarias>();
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);

        RegistrarPaginasDoPrograma();

        CriarSessaoGerenciador(
            TConfiguracaoDesktop::Carregar(
                {u"--api-local="_s + QString::fromStdString(FSimulador->Origem())}),
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        EntrarNoSimulador(*SessaoGerenciador(), u"admin"_s, u"admin123"_s);
        FJanela.reset(CriarFormulario<TJanelaPrincipalForm>());
        FJanela->show();
        QApplication::setActiveWindow(FJanela.get());
        QVERIFY(QTest::qWaitForWindowActive(FJanela.get()));
        // After the show: the offscreen screen (800 x 800) would otherwise bound the window.
        FJanela->resize(1366, 768);
        QCoreApplication::processEvents();
        QCOMPARE(FJanela->size(), QSize(1366, 768));
    }

    void cleanupTestCase()
    {
        FJanela.reset();
        LiberarSessaoGerenciador();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        FSimulador.reset();
        FPastas.reset();
    }

    void paginaComTecladoSomente_data()
    {
        QTest::addColumn<QString>("chave");
        for (const QString &chave : TJanelaPrincipalCriacaoPaginas::CodigosRegistrados())
            QTest::newRow(qPrintable(chave)) << chave;
    }

    void paginaComTecladoSomente()
    {
        QFETCH(QString, chave);
        TDialogosRoteirizadosInstalados dialogos;

        FJanela->AbrirPaginaDoMenu(chave);
        QWidget *pagina = FJanela->Workspace()->ConteudoPagina(chave);
        QVERIFY2(pagina, "a página não abriu");
        auto *crud = qobject_cast<TfrmBaseCrud *>(pagina);
        if (!crud && !qobject_cast<TfrmConfiguracaoBase *>(pagina))
            QSKIP("página sem campos");
        QTRY_VERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        if (crud) {
            TeclaNaPagina(pagina, Qt::Key_F5);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            QCoreApplication::processEvents();
            const QStringList naLista = DefeitosDeDisposicao(FJanela.get());
            QVERIFY2(naLista.isEmpty(), qPrintable(naLista.join(u"\n"_s)));
            QVERIFY(crud->PodeIncluir());
            TeclaNaPagina(pagina, Qt::Key_F2);
            QCOMPARE(crud->EstadoCrud(), ecIncluindo);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            QCoreApplication::processEvents();
            const QStringList defeitos = DefeitosDeDisposicao(FJanela.get());
            QVERIFY2(defeitos.isEmpty(), qPrintable(defeitos.join(u"\n"_s)));
        }
        // A settings page edits its record as it opens.
        PercorrerComTab(pagina);
        if (QTest::currentTestFailed())
            return;
        if (crud) {
            // Ctrl+S on the empty record saves nothing and says why (a mark by the field, or a message where
            // the page has one), the focus still in the page.
            TeclaNaPagina(pagina, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(crud->EstadoCrud(), ecIncluindo);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            const QList<TValidacaoIndicadorErro *> marcas = pagina->findChildren<TValidacaoIndicadorErro *>();
            QVERIFY(std::any_of(marcas.cbegin(), marcas.cend(),
                                [](const TValidacaoIndicadorErro *AMarca) { return AMarca->isVisible(); }) ||
                    !dialogos->Chamadas().isEmpty());
            // Every mark where the window shows it, and the focus on a refused field.
            const QStringList foraDeVista = MarcasForaDeVista(FJanela.get());
            QVERIFY2(foraDeVista.isEmpty(), qPrintable(foraDeVista.join(u"\n"_s)));
            if (!marcas.isEmpty())
                QVERIFY2(std::any_of(marcas.cbegin(), marcas.cend(),
                                     [](const TValidacaoIndicadorErro *AMarca) {
                                         QWidget *controle = AMarca->Controle();
                                         return AMarca->isVisible() && controle &&
                                                (controle == Foco() || controle->isAncestorOf(Foco()));
                                     }),
                         qPrintable(Descrever(Foco())));
            dialogos->Limpar();
            // Esc leaves the new record (nothing typed) and the focus stays in the page.
            TeclaNaPagina(pagina, Qt::Key_Escape);
            QCOMPARE(crud->EstadoCrud(), ecNavegando);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        }
        QStringList chamadas;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            chamadas.append(chamada.Titulo + u": "_s + chamada.Texto);
        QVERIFY2(chamadas.isEmpty(), qPrintable(chamadas.join(u"\n"_s)));
        FJanela->Workspace()->FecharPagina(chave);
    }
};

int main(int argc, char **argv)
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteTecladoPaginas testes;
    return QTest::qExec(&testes, argc, argv);
}

#include "tst_teclado_paginas.moc"
