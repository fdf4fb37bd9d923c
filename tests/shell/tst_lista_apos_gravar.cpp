// A save leaves the page's list to be read again, as F5 would, on every document page with a list, in the
// main window against the API simulator: a document opened from the list, F4, Ctrl+S, Voltar, and the
// list's page is asked again once after the write, the document saved its current row.
#include "framework/ui/botao.h"
#include "framework/ui/form_base_crud.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_form.h"
#include "tests/shell/janela_simulador_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"

#include <QDateEdit>
#include <QTableWidget>
#include <QTest>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tst_lista_apos_gravar {

// One main window serves all the rows: initTestCase opens it and cleanupTestCase closes it. The
// request log therefore keeps growing from row to row, and each row looks only at what was
// recorded after its own mark.
class TTesteListaAposGravar final : public QObject
{
    Q_OBJECT

    TJanelaNoSimulador FPrograma;
    // A reference to the fixture's own pointer, so it follows whatever window the fixture holds.
    // FPrograma must stay declared above it, since members are initialised in that order.
    std::unique_ptr<TJanelaPrincipalForm> &FJanela = FPrograma.Janela;
    std::mutex FBloqueio;
    std::vector<std::pair<std::string, std::string>> FPedidos; // method, target

    // Returns a copy made under the lock, so a caller can index it while the Pedido callback goes
    // on appending. Each call is a new snapshot.
    std::vector<std::pair<std::string, std::string>> Pedidos()
    {
        const std::lock_guard<std::mutex> bloqueio(FBloqueio);
        return FPedidos;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before Abrir, so the requests made while the window opens are recorded too.
        // The callback captures this and shares FPedidos with the test, hence the lock on both
        // sides.
        FPrograma.Opcoes.Pedido = [this](const std::string &AMetodo, const std::string &AAlvo,
                                         const std::string &) {
            const std::lock_guard<std::mutex> bloqueio(FBloqueio);
            FPedidos.emplace_back(AMetodo, AAlvo);
        };
        QVERIFY(FPrograma.Abrir());
    }

    void cleanupTestCase() { FPrograma.Fechar(); }

    // The route ends in "?" on purpose: "/v1/vendas?" matches a query of the list but neither the
    // reading of one document under "/v1/vendas/" nor a longer name such as "/v1/vendas-pedidos?".
    void documentoGravadoVoltaNaLista_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("rota");
        QTest::newRow("vendas") << u"vendas-venda"_s << u"/v1/vendas?"_s;
        QTest::newRow("orçamentos") << u"vendas-orcamentos"_s << u"/v1/vendas-orcamentos?"_s;
        QTest::newRow("pedidos de venda") << u"vendas-pedidos"_s << u"/v1/vendas-pedidos?"_s;
        QTest::newRow("retiradas") << u"vendas-retiradas"_s << u"/v1/vendas-retiradas?"_s;
        QTest::newRow("estornos") << u"vendas-estornos"_s << u"/v1/vendas-estornos?"_s;
        QTest::newRow("pedidos de compra") << u"compras-pedidos"_s << u"/v1/compras/pedidos?"_s;
        QTest::newRow("entradas de compra") << u"compras-entradas"_s << u"/v1/compras/entradas?"_s;
        QTest::newRow("ajustes de estoque") << u"ajustes-estoque"_s << u"/v1/ajustes-estoque?"_s;
        QTest::newRow("estoques iniciais") << u"estoques-iniciais"_s << u"/v1/estoques-iniciais?"_s;
    }

    void documentoGravadoVoltaNaLista()
    {
        QFETCH(QString, chave);
        QFETCH(QString, rota);
        TDialogosRoteirizadosInstalados dialogos;
        FJanela->AbrirPaginaDoMenu(chave);
        auto *pagina = qobject_cast<TfrmBaseCrud *>(FJanela->Workspace()->ConteudoPagina(chave));
        QVERIFY2(pagina, "a página não abriu");
        TeclaNaPagina(pagina, Qt::Key_F5);
        auto *lista = Controle<QTableWidget>(pagina, "grdResultados");
        auto *editar = Controle<TBotao>(pagina, "btnEditar");
        // The first document of the list its situation lets the person change.
        int linha = 0;
        // Moving the current row is what makes the page decide whether btnEditar is enabled. When
        // no row qualifies, linha ends equal to rowCount and the check below fails.
        for (; linha < lista->rowCount(); ++linha) {
            lista->setCurrentCell(linha, 0);
            if (editar->isEnabled())
                break;
        }
        QVERIFY2(linha < lista->rowCount(), "nenhum documento da lista pode ser alterado");
        // Taken before the save, because the list is read again afterwards and the document may
        // then stand in another row.
        const QString numero = lista->item(linha, 0)->text();
        lista->setFocus(Qt::TabFocusReason);
        TeclaNaPagina(pagina, Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The demo's quotes were valid on the demo's day: a person moves the validity on before saving.
        if (auto *validade = pagina->findChild<QDateEdit *>(u"dtpValidade"_s))
            validade->setDate(QDate::currentDate().addDays(7));
        // Index of the first request still to come: with 40 recorded so far the mark is 40, and
        // the loop below starts at the 41st.
        const std::size_t marca = Pedidos().size();
        TeclaNaPagina(pagina, Qt::Key_S, Qt::ControlModifier);
        QStringList avisos;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            avisos.append(chamada.Texto);
        // Compared as a list instead of a count, so a failure prints the texts of the dialogs.
        QCOMPARE(avisos, QStringList());
        QCOMPARE(MarcasComMensagens(pagina), QString());
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        pagina->btnVoltarClick();
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);
        QStringList depois;
        bool gravou = false;
        const auto pedidos = Pedidos();
        // The order matters here: a query of the list counts only when it comes after the first
        // request that is not a GET. Reloads made between the mark and the write are passed over.
        for (std::size_t i = marca; i < pedidos.size(); ++i) {
            const QString metodo = QString::fromStdString(pedidos.at(i).first);
            const QString alvo = QString::fromStdString(pedidos.at(i).second);
            if (metodo != u"GET"_s)
                gravou = true;
            else if (gravou && alvo.startsWith(rota))
                depois.append(alvo);
        }
        QVERIFY2(gravou, "nada foi gravado");
        QCOMPARE(depois.size(), 1);
        QCOMPARE(lista->item(lista->currentRow(), 0)->text(), numero);
        // The window outlives the row, so the page is closed here.
        FJanela->Workspace()->FecharPagina(chave);
    }
};

QUELVORA_TESTE_MAIN(tst_lista_apos_gravar, TTesteListaAposGravar)

} // namespace tst_lista_apos_gravar

#include "tst_lista_apos_gravar.moc"
