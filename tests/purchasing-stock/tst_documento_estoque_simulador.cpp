/*
 * Takes the stock adjustment page and the opening stock page through their life against an API
 * simulator that the test owns. The simulator and one administrator session are made before the
 * first test and shared by both, while each test opens a page of its own through the shell's page
 * registry. Answers to modal dialogs are queued before the click that raises them. After saving,
 * finishing or deleting, the test compares the page with what a separate remote-access object
 * reads from the server.
 */
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_form.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "purchasing-stock/paginas_estoque.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_documento_estoque_simulador {

// The two stock pages against the API simulator, as a person uses them: a traced line added through the line
// dialog, the document saved, finished or deleted, and the server holding what the page showed.
class TTesteDocumentoEstoqueSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared after the simulator and before the page, so that C++ destroys them in reverse: the
    // page first, then the session it uses, then the server.
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TDocumentoEstoqueForm> FPagina;

    // The empty deleter makes this a borrowed pointer: FSessao stays the owner, and whatever
    // receives the context must be gone before cleanupTestCase resets it.
    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    void Abrir(const QString &AChave)
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(AChave, nullptr, FSessao->ClienteHTTP(),
                                                                  Contexto(), {}, true, pagina));
        // The cast is unchecked, so AChave must name a page whose form derives from
        // TDocumentoEstoqueForm, as both keys used below do.
        FPagina.reset(static_cast<TDocumentoEstoqueForm *>(pagina.Formulario));
        FPagina->resize(1200, 800);
        FPagina->show();
        QVERIFY(QTest::qWaitForWindowExposed(FPagina.get()));
    }

    // The id of the demo's product ADescricao as the stock documents offer it.
    int IdProduto(const TDocumentoEstoqueAcessoRemoto &AAPI, const QString &ADescricao) const
    {
        // The search may return several products whose text matches; the exact comparison picks
        // the one meant. Without a match the result is 0, which both tests rule out before using
        // it.
        for (const TDocumentoEstoqueOpcaoProduto &produto : AAPI.ListarProdutosAtivos(ADescricao))
            if (produto.Descricao == ADescricao)
                return produto.Id;
        return 0;
    }

    // The line dialog answered as a person fills it: AProduto chosen, APreencher for the rest, Confirmar
    // accepted only when every rule passes.
    static std::function<int(QDialog *)> Linha(int AProduto,
                                               std::function<void(TDocumentoEstoqueItemForm *)> APreencher)
    {
        // Captured by value, because this runs later, when the page opens the dialog. The product
        // is set before APreencher, so the callback finds a dialog that already has its product.
        return [AProduto, APreencher](QDialog *ADialogo) {
            auto *dialogo = static_cast<TDocumentoEstoqueItemForm *>(ADialogo);
            dialogo->fraProduto->DefinirPorId(AProduto);
            APreencher(dialogo);
            return dialogo->ValidarCampos() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        // The registry is reached through static calls, so it is emptied before the stock pages
        // are registered; Abrir later looks its key up there.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasEstoque();
    }
    // Runs after a failed test too, so the next one starts without the old page.
    void cleanup() { FPagina.reset(); }
    void cleanupTestCase()
    {
        // The session goes while the server it is connected to still exists.
        FSessao.reset();
        FSimulador.reset();
    }

    // Three boxes of 12 of coffee taken from lot L2611: the lot closes 36 base units, the server stores the
    // adjustment under the first id beyond 32 bits, and finishing it leaves it read-only with "Imprimir".
    void ajusteComLoteGravadoEFinalizado()
    {
        Abrir(u"ajustes-estoque"_s);
        const TAjusteEstoqueAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());
        // This object shares the page's HTTP client but not its state, so what it reads comes from
        // the server.
        const int cafe = IdProduto(api, u"Café torrado e moído 500 g"_s);
        QVERIFY(cafe > 0);
        FPagina->btnPesquisarClick();
        // The simulator starts with two adjustments; the count of 3 at the end shows that the new
        // one joined the list.
        QCOMPARE(FPagina->Registros().size(), 2);

        TDialogosRoteirizadosInstalados dialogos;
        FPagina->btnNovoClick();
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        FPagina->memTexto->DefinirTexto(u"Caixas molhadas na doca"_s);
        // Queued before btnAdicionarItensClick, which opens the modal dialog and would otherwise
        // find no answer waiting.
        dialogos->ResponderModal(Linha(cafe, [](TDocumentoEstoqueItemForm *ADialogo) {
            ADialogo->cmbApresentacao->setCurrentIndex(1); // "Caixa com 12"
            ADialogo->edtQuantidade->setText(u"-3"_s);
            // The cells are code, two month/year dates and quantity. The quantity is in base units
            // and has no sign: -3 boxes of 12 give 36.
            const QStringList lote{u"L2611"_s, u"11/2026"_s, u"05/2027"_s, u"36"_s};
            for (int coluna = 0; coluna < lote.size(); ++coluna)
                ADialogo->grdLotes->setItem(0, coluna, new QTableWidgetItem(lote.at(coluna)));
        }));
        FPagina->btnAdicionarItensClick();
        QCOMPARE(FPagina->Itens().size(), 1);
        FPagina->btnSalvarClick();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QVERIFY(FPagina->RegistroAtual().has_value());
        // A copy, since finishing changes the record the page holds; the id is needed afterwards
        // to ask the server.
        const TDocumentoEstoque gravado = *FPagina->RegistroAtual();
        // The value exceeds 2147483647, the largest signed 32-bit integer, so an id narrowed to
        // int on the way would not match.
        QCOMPARE(gravado.Id, Q_INT64_C(3000000001));
        QCOMPARE(gravado.Situacao, u'P');
        QCOMPARE(gravado.Itens.size(), 1);
        QCOMPARE(gravado.Itens.first().QuantidadeApresentacao.ParaTextoInvariante(), u"-3"_s);
        QCOMPARE(gravado.Itens.first().Lotes.size(), 1);
        QCOMPARE(gravado.Itens.first().Lotes.first().Codigo, u"L2611"_s);
        QVERIFY(FPagina->btnAcaoDocumento->isVisible() && FPagina->btnAcaoDocumento->isEnabled());

        dialogos->ResponderSim();
        // Goes through the button itself, because click() does nothing on a disabled button.
        FPagina->btnAcaoDocumento->click();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).last().Texto,
                 u"Ajuste finalizado e saldo atualizado com sucesso."_s);
        QCOMPARE(FPagina->RegistroAtual()->Situacao, u'F');
        QCOMPARE(api.Obter(gravado.Id).Situacao, u'F');
        // isHidden() tells that the button itself was hidden, not merely that a parent is out of
        // sight.
        QVERIFY(FPagina->btnAcaoDocumento->isHidden());
        QVERIFY(FPagina->btnImprimir->isVisible() && !FPagina->btnImprimir->isEnabled());
        QCOMPARE(FPagina->Registros().size(), 3);
    }

    // Two drills with their serial numbers and their cost, saved, then deleted after the question: the
    // server no longer has the document and the list is read again.
    void estoqueInicialComSeriesGravadoEExcluido()
    {
        Abrir(u"estoques-iniciais"_s);
        const TEstoqueInicialAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());
        const int furadeira = IdProduto(api, u"Furadeira de impacto 650 W"_s);
        QVERIFY(furadeira > 0);

        TDialogosRoteirizadosInstalados dialogos;
        FPagina->btnNovoClick();
        dialogos->ResponderModal(Linha(furadeira, [](TDocumentoEstoqueItemForm *ADialogo) {
            ADialogo->edtQuantidade->setText(u"2"_s);
            ADialogo->edtCusto->setText(u"289,90"_s);
            // The blank line and the final line break must not count as serial numbers: of the
            // four pieces between breaks, two remain, matching the quantity of 2.
            ADialogo->memSeries->DefinirTexto(u"FUR-9001\n\nFUR-9002\n"_s);
        }));
        FPagina->btnAdicionarItensClick();
        FPagina->btnSalvarClick();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QVERIFY(FPagina->RegistroAtual().has_value());
        const TDocumentoEstoque gravado = *FPagina->RegistroAtual();
        QVERIFY(gravado.Id > Q_INT64_C(2147483647));
        QCOMPARE(gravado.Itens.first().Series.size(), 2);
        QCOMPARE(gravado.Itens.first().Series.at(1).Numero, u"FUR-9002"_s);
        // Typed as "289,90" with the Brazilian comma; the invariant text uses a point and drops
        // the final zero, giving "289.9".
        QCOMPARE(gravado.Itens.first().CustoApresentacao.Valor().ParaTextoInvariante(), u"289.9"_s);

        dialogos->ResponderSim();
        FPagina->btnExcluirClick();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).last().Texto,
                 u"Estoque inicial pendente excluído com sucesso."_s);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        // Stays false if Obter returns a document or fails with a status other than 404, so just
        // the "not found" answer passes.
        bool ausente = false;
        try {
            api.Obter(gravado.Id);
        } catch (const EHTTPErro &E) {
            ausente = E.CodigoStatusHTTP() == 404;
        }
        QVERIFY(ausente);
    }
};

// The person these pages are written for types "," as the decimal separator and dates as dd/mm/yyyy.
QUELVORA_PRINCIPAL_DE_TESTE(tst_documento_estoque_simulador)
{
    // Must precede QApplication, since Qt takes the system locale from the environment; without it
    // "289,90" could be read under another decimal separator.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteDocumentoEstoqueSimulador teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_documento_estoque_simulador

#include "tst_documento_estoque_simulador.moc"
