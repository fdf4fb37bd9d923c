#include "framework/base/formatar.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_estorno_form.h"
#include "sales/venda_retirada_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/pagina_venda_simulador_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"

#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_retirada_estorno_form_simulador {

namespace {

// The demo's finished sale nº 4 (a drill) goes through the pick-up step, has nothing delivered yet and may be
// reversed.
const QString CNumeroVendaFuradeira = u"4"_s;

} // namespace

// The pick-ups and reversals pages against the API simulator, as a person uses them with the keyboard: the
// drill sale's goods taken away and the pick-up finished; on a fresh simulator, the same sale reversed and
// the reversal finished.
class TTesteVendaRetiradaEstornoFormSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;

    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    template<class TPagina>
    std::unique_ptr<TPagina> Abrir(const QString &ACodigo)
    {
        TJanelaPrincipalPagina pagina;
        if (!TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(ACodigo, nullptr, FSessao->ClienteHTTP(),
                                                               Contexto(), {}, true, pagina))
            return {};
        std::unique_ptr<TPagina> aberta(static_cast<TPagina *>(pagina.Formulario));
        aberta->resize(1280, 900);
        aberta->show();
        QApplication::setActiveWindow(aberta.get());
        if (!QTest::qWaitForWindowActive(aberta.get()))
            return {};
        return aberta;
    }

    // The sale as the sales page's client reads it.
    TVenda Venda(qint64 AId) const
    {
        return TVendaAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Obter(AId);
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasVendas();
    }
    // A fresh simulator for each test: the drill sale starts undelivered and unreversed.
    void init()
    {
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
    }
    void cleanup()
    {
        FSessao.reset();
        FSimulador.reset();
    }
    void cleanupTestCase() { TJanelaPrincipalCriacaoPaginas::LimparRegistro(); }

    // F2, the sale's number typed, every line at what is left to separate, Ctrl+S; Finalizar answered Yes:
    // the pick-up is finished and the sale's lines delivered it.
    void retiradaGravadaEFinalizada()
    {
        const std::unique_ptr<TVendaRetiradaForm> pagina = Abrir<TVendaRetiradaForm>(u"vendas-retiradas"_s);
        QVERIFY(pagina);
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        Digitar(pagina->fraVenda->CampoCodigo(), CNumeroVendaFuradeira);
        Tecla(Qt::Key_Tab);
        QCOMPARE(pagina->Venda().NumeroVenda, CNumeroVendaFuradeira.toLongLong());
        QVERIFY(!pagina->Linhas().isEmpty());
        QVERIFY(!pagina->Linhas().first().Levando.isEmpty());
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->RegistroAtual()->Situacao, u"P"_s);
        const qint64 idVenda = pagina->Venda().IdVenda;

        dialogos->Limpar();
        dialogos->ResponderSim();
        PressionarComTeclado(pagina->btnFinalizar);
        QCOMPARE(dialogos->Chamadas().size(), 2);
        QCOMPARE(dialogos->Chamadas().at(1).Texto,
                 Formatar(u"Retirada nº %d finalizada."_s, pagina->RegistroAtual()->Numero));
        QCOMPARE(pagina->RegistroAtual()->Situacao, u"F"_s);
        QVERIFY(pagina->btnFinalizar->isHidden());
        const TVenda venda = Venda(idVenda);
        QVERIFY(!venda.Itens.first().QuantidadeRetiradaBase.EhZero());
    }

    // F2, the sale's number typed, the first reason chosen with the keyboard, Ctrl+S; Finalizar answered Yes:
    // the reversal is finished and the sale reversed.
    void estornoGravadoEFinalizado()
    {
        const std::unique_ptr<TVendaEstornoForm> pagina = Abrir<TVendaEstornoForm>(u"vendas-estornos"_s);
        QVERIFY(pagina);
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        Digitar(pagina->fraVenda->CampoCodigo(), CNumeroVendaFuradeira);
        Tecla(Qt::Key_Tab);
        QCOMPARE(pagina->Venda().NumeroVenda, CNumeroVendaFuradeira.toLongLong());
        QCOMPARE(pagina->Venda().Impedimento, QString());
        pagina->cmbMotivo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pagina->cmbMotivo, Qt::Key_Down);
        QVERIFY(pagina->cmbMotivo->currentIndex() >= 0);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        const qint64 idVenda = pagina->Venda().IdVenda;

        dialogos->Limpar();
        dialogos->ResponderSim();
        PressionarComTeclado(pagina->btnFinalizar);
        QCOMPARE(dialogos->Chamadas().size(), 2);
        QVERIFY(dialogos->Chamadas().at(1).Texto.endsWith(Formatar(
            u"A venda nº %d está estornada e o estoque voltou."_s, CNumeroVendaFuradeira.toLongLong())));
        QCOMPARE(pagina->RegistroAtual()->Situacao, u"F"_s);
        QCOMPARE(Venda(idVenda).Situacao, u"E"_s);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_retirada_estorno_form_simulador, TTesteVendaRetiradaEstornoFormSimulador)

} // namespace tst_venda_retirada_estorno_form_simulador

#include "tst_venda_retirada_estorno_form_simulador.moc"
