#include "framework/base/formatar.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "sales/venda_pedido_encerramento_form.h"
#include "sales/venda_pedido_form.h"
#include "sales/venda_pedido_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/pagina_venda_simulador_teste.h"
#include "tests/support/sessao_simulador.h"

#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The demo unit has 81 of it free.
const QString CCafe = u"Café torrado e moído 500 g"_s;

// The closing dialog answered from the keyboard: the first reason of its list (which fills the single line
// listed), Enter on the run's button.
int PrimeiroMotivo(QDialog *ADialogo)
{
    auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
    if (!dialogo || !Ativar(dialogo))
        return int(QDialog::Rejected);
    dialogo->cmbMotivo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialogo->cmbMotivo, Qt::Key_Home);
    PressionarComTeclado(dialogo->btnConfirmar());
    if (dialogo->isVisible()) {
        dialogo->reject();
        return int(QDialog::Rejected);
    }
    return dialogo->result();
}

} // namespace

// The orders page against the API simulator, as a person uses it with the keyboard: a client's order for
// more coffee than the unit has, saved, released with what there is after the shortage question, then
// finished with a reason for what was left; another one released whole and reversed.
class TTesteVendaPedidoFormSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TVendaPedidoForm> FPagina;

    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    TVendaPedidoAcessoRemoto API() const
    {
        return TVendaPedidoAcessoRemoto(FSessao->ClienteHTTP(), Contexto());
    }

    void Abrir()
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-pedidos"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        FPagina.reset(static_cast<TVendaPedidoForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        QWidget *alvo = QApplication::focusWidget();
        if (!alvo || !FPagina->isAncestorOf(alvo))
            alvo = FPagina->focusWidget() ? FPagina->focusWidget() : FPagina.get();
        QTest::keyClick(alvo, static_cast<Qt::Key>(ATecla), AModificadores);
    }

    // A new order for a client and seller of the demo with AQuantidade of coffee, saved with Ctrl+S; its id.
    qint64 NovoPedido(TDialogosRoteirizados &ADialogos, const QString &AQuantidade)
    {
        TeclaPagina(Qt::Key_F2);
        if (FPagina->EstadoCrud() != ecIncluindo)
            return 0;
        EscolherPessoa(FPagina->fraCliente,
                       IdPessoaDemonstracao(*FSimulador, u"Atacadão Paulista Comércio Ltda."_s));
        EscolherPessoa(FPagina->fraVendedor, IdPessoaDemonstracao(*FSimulador, u"Carlos Eduardo Lima"_s));
        AdicionarLinhaVenda(
            *FPagina, ADialogos,
            LinhaVendaNoDialogo<TVendaPedidoItemForm>(CodigoProdutoVenda(*FPagina, CCafe), AQuantidade));
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        if (FPagina->EstadoCrud() != ecVisualizando)
            return 0;
        return FPagina->RegistroAtual()->Id;
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasVendas();
    }
    // A fresh simulator for each test: the coffee the orders reserve starts the same.
    void init()
    {
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
    }
    void cleanup()
    {
        FPagina.reset();
        FSessao.reset();
        FSimulador.reset();
    }
    void cleanupTestCase() { TJanelaPrincipalCriacaoPaginas::LimparRegistro(); }

    // 82 coffees against 81 free: Liberar asks, the server asks about the shortage, Yes releases what there
    // is and the page lists the one left waiting; Finalizar pedido closes the balance with the first reason.
    void pedidoComFaltaLiberadoEFinalizado()
    {
        Abrir();
        const TVendaPedidoAcessoRemoto api = API();
        TDialogosRoteirizadosInstalados dialogos;
        const qint64 id = NovoPedido(*dialogos, u"82"_s);
        QVERIFY(id > 0);
        const TVendaPedido gravado = api.Obter(id);
        QCOMPARE(gravado.Situacao, u"R"_s);
        QCOMPARE(gravado.NomeVendedor, u"Carlos Eduardo Lima"_s);

        dialogos->Limpar();
        dialogos->ResponderSim();
        dialogos->ResponderSim();
        PressionarComTeclado(FPagina->btnLiberar);
        QCOMPARE(dialogos->Chamadas().size(), 3);
        QVERIFY(dialogos->Chamadas().at(1).Texto.endsWith(
            u"\r\n\r\nLiberar o pedido reservando só o que há? O resto fica pendente."_s));
        QCOMPARE(
            dialogos->Chamadas().at(2).Texto,
            Formatar(
                u"Pedido nº %d liberado.\r\n\r\nFicou pendente, sem reserva:\r\n  - %s: faltam 1 de 82"_s,
                gravado.Numero, CCafe));
        const TVendaPedido liberado = api.Obter(id);
        QCOMPARE(liberado.Situacao, u"A"_s);
        QCOMPARE(FPagina->RegistroAtual()->Versao, liberado.Versao);
        QVERIFY(FPagina->btnFinalizar->isVisible());

        ReativarPagina(FPagina.get());
        dialogos->Limpar();
        dialogos->ResponderModal(PrimeiroMotivo);
        PressionarComTeclado(FPagina->btnFinalizar);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        const TVendaPedido finalizado = api.Obter(id);
        QCOMPARE(finalizado.Situacao, u"F"_s);
        QCOMPARE(finalizado.Itens.at(0).QuantidadeEncerradaBase, finalizado.Itens.at(0).QuantidadeBase);
        QVERIFY(FPagina->memAuditoria->toPlainText().contains(u"Item 1 encerrado com saldo de 82 ("_s));
        QVERIFY(FPagina->btnFinalizar->isHidden());
    }

    // Ten coffees are there: the release asks only its own question; the order is then reversed with the
    // first reason and the server lets it go.
    void pedidoLiberadoEEstornado()
    {
        Abrir();
        const TVendaPedidoAcessoRemoto api = API();
        TDialogosRoteirizadosInstalados dialogos;
        const qint64 id = NovoPedido(*dialogos, u"10"_s);
        QVERIFY(id > 0);
        dialogos->Limpar();
        dialogos->ResponderSim();
        PressionarComTeclado(FPagina->btnLiberar);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(api.Obter(id).Situacao, u"A"_s);

        ReativarPagina(FPagina.get());
        dialogos->Limpar();
        dialogos->ResponderModal(PrimeiroMotivo);
        PressionarComTeclado(FPagina->btnEstornar);
        QCOMPARE(api.Obter(id).Situacao, u"E"_s);
        QCOMPARE(FPagina->RegistroAtual()->Situacao, u"E"_s);
        QVERIFY(FPagina->btnEstornar->isHidden());
    }
};

QTEST_MAIN(TTesteVendaPedidoFormSimulador)

#include "tst_venda_pedido_form_simulador.moc"
