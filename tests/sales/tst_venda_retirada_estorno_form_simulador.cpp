#include "framework/base/formatar.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/secao_linhas.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_estorno_form.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "sales/venda_retirada_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/pagina_venda_simulador_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"

#include <QTableWidget>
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

    // The demo's sale of two boxes of 12 pens with five loose units handed over: the first pick-up takes the
    // whole box left and the gift wrap, says why the 7 units stay out, and finished delivers exactly 12 more
    // units; the next pick-up shows the 7 units, proposes nothing for them and is refused with the reason,
    // nothing stored.
    void caixaESeteUnidades()
    {
        const TVendaRetiradaAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());
        const QList<TVendaRetiradaVenda> vendas = api.ListarVendas(u"Colégio Aurora"_s, 1, 10).Vendas;
        QCOMPARE(vendas.size(), 1);
        const QString numero = QString::number(vendas.first().NumeroVenda);
        const qint64 idVenda = vendas.first().IdVenda;
        const std::unique_ptr<TVendaRetiradaForm> pagina = Abrir<TVendaRetiradaForm>(u"vendas-retiradas"_s);
        QVERIFY(pagina);
        TDialogosRoteirizadosInstalados dialogos;
        const auto novaRetirada = [&] {
            // From a pick-up shown the focus may rest on its grid, where F2 edits a cell: "Novo" itself.
            PressionarComTeclado(pagina->findChild<TBotao *>(u"btnNovo"_s));
            QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
            Digitar(pagina->fraVenda->CampoCodigo(), numero);
            Tecla(Qt::Key_Tab);
            QCOMPARE(pagina->Venda().IdVenda, idVenda);
        };
        const auto retiradasDaVenda = [&] {
            int quantidade = 0;
            for (const TVendaRetiradaItemListagem &linha : api.Listar({}, 1, 50).Retiradas)
                quantidade += linha.IdVenda == idVenda ? 1 : 0;
            return quantidade;
        };

        novaRetirada();
        QTableWidget *itens = pagina->FSecaoItens->Grade();
        QCOMPARE(LinhaDaGrade(itens, 0).mid(1),
                 (QStringList{u"Caneta esferográfica azul"_s, u"Caixa com 12 (CX)"_s, u"2"_s, u"5 UN"_s,
                              u"1 CX e 7 UN"_s, u"1"_s}));
        QCOMPARE(LinhaDaGrade(itens, 1).mid(3), (QStringList{u"3"_s, u"0 UN"_s, u"3 UN"_s, u"3"_s}));
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().at(0).Texto,
                 u"Do item 1, Caneta esferográfica azul, ficam fora desta retirada 7 UN, menos de 1 CX: ela "
                 u"registra a quantidade em CX."_s);
        const TVendaRetirada guardada = api.Obter(pagina->RegistroAtual()->Id);
        QStringList levadas;
        for (const TVendaRetiradaItem &item : guardada.Itens)
            levadas.append(item.QuantidadeApresentacao.ParaTextoInvariante() + u' ' +
                           item.SiglaUnidadeMedida + u" = "_s + item.QuantidadeBase.ParaTextoInvariante());
        QCOMPARE(levadas, (QStringList{u"1 CX = 12"_s, u"3 UN = 3"_s}));

        dialogos->Limpar();
        dialogos->ResponderSim();
        PressionarComTeclado(pagina->btnFinalizar);
        QCOMPARE(pagina->RegistroAtual()->Situacao, u"F"_s);
        const TVenda venda = Venda(idVenda);
        QCOMPARE(venda.Itens.at(0).QuantidadeRetiradaBase, TNumeroDecimal::DeInteiro(17));
        QCOMPARE(venda.Itens.at(1).QuantidadeRetiradaBase, TNumeroDecimal::DeInteiro(3));

        dialogos->Limpar();
        novaRetirada();
        QCOMPARE(LinhaDaGrade(itens, 0).mid(4),
                 (QStringList{u"1 CX e 5 UN"_s, u"7 UN, menos de 1 CX"_s, QString()}));
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(
            dialogos->Chamadas().at(0).Texto,
            u"O item 1, Caneta esferográfica azul, tem 7 UN a separar, menos de 1 CX. A retirada registra a "
            u"quantidade em CX, por isso esse resto não pode sair nela."_s);
        QCOMPARE(retiradasDaVenda(), 1);
        QCOMPARE(Venda(idVenda).Itens.at(0).QuantidadeRetiradaBase, TNumeroDecimal::DeInteiro(17));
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
