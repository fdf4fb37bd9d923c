/*
 * Drives the payment term page and the two settings forms against an API simulator that this
 * program starts itself, using the real HTTP client and a logged-in session. A typical test fills
 * in a form, saves it and then reads the record back through the remote access classes, so that it
 * checks what was stored and not what the page still shows. One simulator and one session serve
 * the whole run, so whatever a test saves stays there for the tests that follow.
 */
#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/condicao_pagamento_antecipacao_form.h"
#include "catalog/condicao_pagamento_faixa_form.h"
#include "catalog/condicao_pagamento_form.h"
#include "catalog/condicao_pagamento_parcela_form.h"
#include "catalog/configuracao_compra_form.h"
#include "catalog/configuracao_venda_form.h"
#include "catalog/forma_pagamento_acesso_remoto.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/secao_linhas.h"
#include "tests/catalog/dialogo_item_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_condicoes_configuracoes_simulador {

namespace {

// Answers the instalment dialog with the three texts and confirms it. They are copied into the
// function because it runs only when the dialog opens. An empty ADiaFixo means no fixed day.
std::function<int(QDialog *)> Parcela(const QString &ADias, const QString &APercentual,
                                      const QString &ADiaFixo)
{
    return ConfirmarCom<TCondicaoPagamentoParcelaForm>([=](TCondicaoPagamentoParcelaForm *AForm) {
        AForm->edtDiasVencimento->setText(ADias);
        AForm->edtPercentual->setText(DecimalLocal(APercentual));
        AForm->edtDiaFixo->setText(ADiaFixo);
    });
}

} // namespace

// A person's road against the API simulator: a payment term with two ranges, their instalments and an
// early-payment discount created on the page; a term accepting only an inactive method saved unchanged; both
// settings edited, the sale settings keeping their inactive default term.
class TTesteCondicoesConfiguracoesSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared after the simulator, and so destroyed before it: members are destroyed in reverse
    // order, and the session depends on the simulator being there.
    std::unique_ptr<TSessaoGerenciador> FSessao;

    // The session stays owned by FSessao. The deleter does nothing, so the returned pointer can be
    // passed around freely without ever destroying the session, but it does not keep it alive
    // either: pages and access objects using it must be gone before cleanupTestCase.
    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    std::unique_ptr<TCondicaoPagamentoForm> AbrirCondicoes()
    {
        std::unique_ptr<TCondicaoPagamentoForm> pagina(
            CriarFormulario<TCondicaoPagamentoForm>(nullptr, FSessao->ClienteHTTP(), Contexto()));
        pagina->ConfigurarPermissoesOperacao({}, true, u"CONDICAO_PAGAMENTO.CRIAR"_s,
                                             u"CONDICAO_PAGAMENTO.ALTERAR"_s,
                                             u"CONDICAO_PAGAMENTO.EXCLUIR"_s);
        // Keyboard shortcuts in Qt reach only the active window, so the page is shown and
        // activated here. Activation may take a moment, which is why the callers wait for it
        // before they send the first key.
        pagina->resize(1200, 800);
        pagina->show();
        QApplication::setActiveWindow(pagina.get());
        return pagina;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application's identity is set before the first request goes out, which is the login
        // a few lines below.
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        // The origin is only asked for once the simulator has started. If this check fails, Qt
        // Test runs none of the test functions, so they do not fail one by one for want of a
        // session.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
    }
    void cleanupTestCase()
    {
        // The reverse of the start: the session goes first, while the simulator it talks to is
        // still running.
        FSessao.reset();
        FSimulador.reset();
    }

    void condicaoComDuasFaixasParcelasEDesconto()
    {
        auto pagina = AbrirCondicoes();
        QVERIFY(QTest::qWaitForWindowActive(pagina.get()));
        TDialogosRoteirizadosInstalados dialogos;
        TeclaNaPagina(pagina.get(), Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        pagina->edtDescricao->setText(u"Quinzena com entrada"_s);
        pagina->edtValorMinimo->setText(DecimalLocal(u"150,5"_s));
        // A new term has just the range for the rest of the month. The option for several ranges
        // is turned on before one is added.
        pagina->chkUsaFaixas->setChecked(true);

        dialogos->ResponderModal(ConfirmarCom<TCondicaoPagamentoFaixaForm>(
            [](TCondicaoPagamentoFaixaForm *AForm) { AForm->edtDiaLimite->setText(u"15"_s); }));
        pagina->btnAdicionarFaixasClick();
        // The range up to day 15: one instalment on day 30 of the month.
        pagina->FSecaoFaixas->Grade()->setCurrentCell(0, 0);
        // Instalments go to the range selected in the grid. Day 15 sorts ahead of the rest of the
        // month, so it is row 0 and the original range has moved to row 1.
        dialogos->ResponderModal(Parcela(u"15"_s, u"100"_s, u"30"_s));
        pagina->btnAdicionarParcelasClick();
        // The rest of the month: a down payment and the remainder 30 days later, opened with what is missing.
        pagina->FSecaoFaixas->Grade()->setCurrentCell(1, 0);
        dialogos->ResponderModal(Parcela(u"0"_s, u"40"_s, QString()));
        pagina->btnAdicionarParcelasClick();
        QString restante;
        // Types only the days and leaves the percentage as the dialog proposed it. The first
        // instalment took 40, so 100 - 40 = 60 must be offered, and the 60.0000 read back later
        // comes from that proposal.
        dialogos->ResponderModal([&restante](QDialog *ADialogo) {
            auto *dialogo = static_cast<TCondicaoPagamentoParcelaForm *>(ADialogo);
            restante = dialogo->edtPercentual->text();
            dialogo->edtDiasVencimento->setText(u"30"_s);
            return Conduzir(ADialogo, [](QDialog *AAberto) {
                QTest::mouseClick(static_cast<TfrmFormBaseAuxiliar *>(AAberto)->btnConfirmar(),
                                  Qt::LeftButton);
            });
        });
        pagina->btnAdicionarParcelasClick();
        QCOMPARE(restante, u"60"_s);
        dialogos->ResponderModal(
            ConfirmarCom<TCondicaoPagamentoAntecipacaoForm>([](TCondicaoPagamentoAntecipacaoForm *AForm) {
                AForm->edtDias->setText(u"5"_s);
                AForm->edtPercentual->setText(DecimalLocal(u"2,5"_s));
            }));
        pagina->btnAdicionarAntecipacaoClick();
        // The method is found by its text, so the test does not depend on its position in the
        // list. If it is missing, -1 stops the test before item() would return a null pointer.
        int pix = -1;
        for (int i = 0; i < pagina->lstFormas->count(); ++i)
            if (pagina->lstFormas->item(i)->text() == u"PIX"_s)
                pix = i;
        QVERIFY(pix >= 0);
        pagina->lstFormas->item(pix)->setCheckState(Qt::Checked);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        // A new access object fetches the term by the id the page received on saving. The values
        // below therefore come from the simulator.
        const TCondicaoPagamento salva =
            TCondicaoPagamentoAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Obter(pagina->IdAtual());
        QCOMPARE(salva.Descricao, u"Quinzena com entrada"_s);
        // 150,5 typed on the page is stored as the same number, written here with two places. The
        // percentages are compared with four.
        QCOMPARE(salva.ValorMinimoVenda.ParaTextoComEscala(2), u"150.50"_s);
        QCOMPARE(salva.Faixas.size(), 2);
        QCOMPARE(salva.Faixas.at(0).DiaLimite, 15);
        QCOMPARE(salva.Faixas.at(0).Parcelas.at(0).DiaFixoVencimento, 30);
        QCOMPARE(salva.Faixas.at(1).Parcelas.size(), 2);
        QCOMPARE(salva.Faixas.at(1).Parcelas.at(1).Numero, 2);
        QCOMPARE(salva.Faixas.at(1).Parcelas.at(1).Percentual.ParaTextoComEscala(4), u"60.0000"_s);
        QCOMPARE(salva.Faixas.at(1).Parcelas.at(1).DiaFixoVencimento, 0);
        QCOMPARE(salva.Antecipacoes.size(), 1);
        QCOMPARE(salva.Antecipacoes.at(0).PercentualDesconto.ParaTextoComEscala(4), u"2.5000"_s);
        QCOMPARE(salva.FormasAceitas.size(), 1);
        QCOMPARE(LerItensTexto(pagina->FSecaoFaixas->Grade()),
                 (QStringList{u"Até o dia 15"_s, u"Restante do mês"_s}));
    }

    // The term that accepts only an inactive method keeps it when saved from the page.
    void condicaoComFormaInativaMantida()
    {
        const TCondicaoPagamentoAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());
        // The term as it was before the save. Its accepted methods and its version are the
        // reference for the checks at the end.
        const QList<TCondicaoPagamento> encontradas = api.Listar(u"Cheque"_s, false);
        QCOMPARE(encontradas.size(), 1);
        const QList<int> aceitas = encontradas.first().FormasAceitas;
        QCOMPARE(aceitas.size(), 1);
        auto pagina = AbrirCondicoes();
        QVERIFY(QTest::qWaitForWindowActive(pagina.get()));
        // The same search text as above, so the page finds that one term and F4 opens it.
        pagina->Filtros().edtPesquisa->setText(u"Cheque"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        TeclaNaPagina(pagina.get(), Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The inactive method is the last entry, because methods that are no longer active are
        // placed after the active ones.
        QCOMPARE(pagina->lstFormas->item(pagina->lstFormas->count() - 1)->text(), u"Cheque (inativa)"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        const TCondicaoPagamento salva = api.Obter(encontradas.first().Id);
        QCOMPARE(salva.FormasAceitas, aceitas);
        // Nothing was edited, so the version going up by one is the proof that the save really
        // reached the server and the equal list is not just an untouched record.
        QCOMPARE(salva.Versao, encontradas.first().Versao + 1);
    }

    void configuracoesEditadas()
    {
        TDialogosRoteirizadosInstalados dialogos;
        {
            // The block destroys the form before the settings are read back, and the same is done
            // for the purchase settings below.
            std::unique_ptr<TConfiguracaoVendaForm> venda(CriarFormulario<TConfiguracaoVendaForm>(
                nullptr, FSessao->ClienteHTTP(), Contexto(), QStringList(), true));
            QCOMPARE(venda->cmbCondicaoPadrao->currentText(), u"Antiga 28 dias (inativa)"_s);
            QCOMPARE(venda->cmbFuncaoVendedor->currentText(), u"Vendedor"_s);
            venda->edtValidadeOrcamento->setText(u"30"_s);
            venda->cmbFretePadrao->setCurrentIndex(0);
            venda->btnSalvarClick();
        }
        // The description comes back without "(inativa)", which the form adds only for display.
        // Version 2 relies on this being the first save of these settings in the run.
        const TConfiguracaoVenda venda =
            TConfiguracaoVendaAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Obter();
        QCOMPARE(venda.DiasValidadeOrcamento, 30);
        QCOMPARE(venda.FretePadraoPedido, u"E"_s);
        QCOMPARE(venda.DescricaoCondicaoPagamentoPadrao, u"Antiga 28 dias"_s);
        QCOMPARE(venda.Versao, 2);
        {
            std::unique_ptr<TConfiguracaoCompraForm> compra(CriarFormulario<TConfiguracaoCompraForm>(
                nullptr, FSessao->ClienteHTTP(), Contexto(), QStringList(), true));
            QCOMPARE(compra->cmbModoEntrada->currentText(), u"Entrada direta"_s);
            // The third entry, index 2, must switch on both the checking of goods and the hiding
            // of the expected quantity, as the values read back below show.
            compra->cmbModoEntrada->setCurrentIndex(2);
            compra->btnSalvarClick();
        }
        const TConfiguracaoCompra compra =
            TConfiguracaoCompraAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Obter();
        QVERIFY(compra.ExigeConferencia() && compra.EsconderQuantidadeEsperada());
        QCOMPARE(compra.IdUnidade, 101);
        // One information message for each of the two saves. The scripted dialogs installed at the
        // top answer them, so nothing waits for a user.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).size(), 2);
    }

private:
    // Reads the first column and needs an item in every row, since the pointer is used without a
    // test for null.
    static QStringList LerItensTexto(const QTableWidget *AGrade)
    {
        QStringList itens;
        for (int linha = 0; linha < AGrade->rowCount(); ++linha)
            itens.append(AGrade->item(linha, 0)->text());
        return itens;
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_condicoes_configuracoes_simulador)
{
    // The application object has to exist before the first form is created and must outlive the
    // last one, so it is declared before the test object.
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteCondicoesConfiguracoesSimulador testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_condicoes_configuracoes_simulador

#include "tst_condicoes_configuracoes_simulador.moc"
