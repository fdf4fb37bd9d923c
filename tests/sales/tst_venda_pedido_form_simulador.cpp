#include "framework/base/formatar.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "sales/venda_pedido_carteira_form.h"
#include "sales/venda_pedido_encerramento_form.h"
#include "sales/venda_pedido_form.h"
#include "sales/venda_pedido_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/pagina_venda_simulador_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_pedido_form_simulador {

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

TVendaPedidoFiltro FiltroAbertos()
{
    TVendaPedidoFiltro filtro;
    filtro.Situacao = CSituacaoPedidoAberto;
    return filtro;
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
                u"Pedido nº %d liberado.\r\n\r\nFicou pendente, sem reserva:\r\n  - %s: faltam 1 UN de 82 UN"_s,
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
        QVERIFY(FPagina->memAuditoria->Texto().contains(u"Item 1 encerrado com saldo de 82 UN ("_s));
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

    // The order book: an order of 82 coffees released with the 81 there are waits for one; once the demo's
    // reserved coffee order is reversed, its row says "Há para distribuir". Opened with Enter and distributed
    // from the detail, it is reserved whole and leaves the list of orders still waiting.
    void carteiraDistribuida()
    {
        const TVendaPedidoAcessoRemoto api = API();
        TVendaPedidoGravacao dados;
        dados.IdPessoa = IdPessoaDemonstracao(*FSimulador, u"Atacadão Paulista Comércio Ltda."_s);
        TVendaPedidoGravacaoItem linha;
        linha.IdProdutoApresentacao = FSimulador->ComEstado([](TEstadoSimulador &AEstado) {
            for (const TProdutoReferenciaSimulado &produto :
                 ProdutosSimulados(AEstado, AEstado.Empresas.at(0).Id))
                if (QString::fromStdString(produto.Descricao) == CCafe)
                    return produto.Apresentacoes.at(0).Id;
            return 0;
        });
        linha.QuantidadeApresentacao = TNumeroDecimal::DeTextoInvariante(u"82"_s);
        linha.PrecoVendido = TNumeroDecimal::DeTextoInvariante(u"10"_s);
        dados.Itens = {linha};
        const TVendaPedido novo = api.Criar(dados);
        const TVendaPedido liberado = api.Liberar(novo.Id, novo.Versao, CFaltaEstoqueLiberarAssim);
        QCOMPARE(liberado.Itens.first().QuantidadeReservadaBase, TNumeroDecimal::DeTextoInvariante(u"81"_s));
        // The demo's open order holding coffee reserved is reversed: what it held is free again.
        for (const TVendaPedidoItemListagem &pedido : api.Listar(FiltroAbertos(), 1, 50).Pedidos) {
            const TVendaPedido aberto = api.Obter(pedido.Id);
            const bool guardaCafe =
                std::any_of(aberto.Itens.cbegin(), aberto.Itens.cend(), [](const TVendaPedidoItem &AItem) {
                    return AItem.DescricaoProduto == CCafe && !AItem.QuantidadeReservadaBase.EhZero();
                });
            if (aberto.Id != novo.Id && guardaCafe)
                api.Estornar(aberto.Id, aberto.Versao, api.ListarMotivosEncerramento().first().Id);
        }

        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-pedidos-carteira"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        std::unique_ptr<TVendaPedidoCarteiraForm> carteira(
            static_cast<TVendaPedidoCarteiraForm *>(pagina.Formulario));
        carteira->resize(1280, 900);
        carteira->show();
        QApplication::setActiveWindow(carteira.get());
        QVERIFY(QTest::qWaitForWindowActive(carteira.get()));
        carteira->chkSomentePendentes->setChecked(true);
        TeclaNaPagina(carteira.get(), Qt::Key_F5);
        auto *lista = carteira->findChild<QTableWidget *>(u"grdResultados"_s);
        int linhaDoPedido = -1;
        for (int indice = 0; indice < lista->rowCount(); ++indice)
            if (lista->item(indice, 0)->text() == QString::number(novo.Numero))
                linhaDoPedido = indice;
        QVERIFY(linhaDoPedido >= 0);
        QCOMPARE(lista->item(linhaDoPedido, 8)->text(), u"Há para distribuir"_s);
        lista->setFocus(Qt::TabFocusReason);
        lista->setCurrentCell(linhaDoPedido, 0);
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(carteira->EstadoCrud(), ecVisualizando);
        QCOMPARE(carteira->TextoIdentificacao(), Formatar(u"Pedido nº %d"_s, novo.Numero));
        PressionarComTeclado(carteira->btnDistribuir);
        QCOMPARE(api.Obter(novo.Id).Itens.first().QuantidadeReservadaBase,
                 TNumeroDecimal::DeTextoInvariante(u"82"_s));
        for (int indice = 0; indice < lista->rowCount(); ++indice)
            QVERIFY(!lista->item(indice, 0) ||
                    lista->item(indice, 0)->text() != QString::number(novo.Numero));
        QCOMPARE(carteira->edtCliente->text(), u"Atacadão Paulista Comércio Ltda."_s);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_pedido_form_simulador, TTesteVendaPedidoFormSimulador)

} // namespace tst_venda_pedido_form_simulador

#include "tst_venda_pedido_form_simulador.moc"
