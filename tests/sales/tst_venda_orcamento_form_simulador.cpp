/*
 * Drives the quotes page with key presses against an API simulator running in the same process,
 * then reads the result back through a separate remote access object, so the checks rest on what
 * the server stored and not on what the page remembers. One simulator and one administrator
 * session serve the whole class, while each case opens its own page with Abrir and loses it in
 * cleanup. Quotes saved by one case therefore stay on the server for the next, and the cases find
 * theirs by the id the page reports after saving.
 */
#include "framework/base/formatar.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_exibicao.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "sales/venda_orcamento_form.h"
#include "sales/venda_orcamento_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/sales/pagina_venda_simulador_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_orcamento_form_simulador {

namespace {

const QString CAcucar = u"Açúcar cristal a granel"_s;
const QString CSabonete = u"Sabonete neutro 90 g"_s;

// A stored line as the comparisons print it: "product | quantity | table price | sold | total".
QStringList Linhas(const TVendaOrcamento &AOrcamento)
{
    QStringList linhas;
    for (const TVendaOrcamentoItem &item : AOrcamento.Itens)
        linhas.append(item.DescricaoProduto + u" | "_s + item.QuantidadeApresentacao.ParaTextoInvariante() +
                      u" | "_s + item.PrecoTabela.ParaTextoInvariante() + u" | "_s +
                      item.PrecoVendido.ParaTextoInvariante() + u" | "_s +
                      item.TotalItem.ParaTextoInvariante());
    return linhas;
}

} // namespace

// The quotes page against the API simulator, as a person uses it with the keyboard: a client's quote with
// two lines and a discount saved, the server keeping what the page showed; issued, after which it is no
// longer deleted; a draft deleted from the quote shown.
class TTesteVendaOrcamentoFormSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    // Declared after the session and the simulator, so it is destroyed before them if a run ends
    // without cleanup: members go in reverse order, and the page works with the session's HTTP
    // client.
    std::unique_ptr<TVendaOrcamentoForm> FPagina;

    // The deleter does nothing because FSessao stays the owner. Whatever receives this pointer
    // must be finished with it before FSessao is reset, since the shared count does not keep the
    // session alive.
    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    TVendaOrcamentoAcessoRemoto API() const
    {
        return TVendaOrcamentoAcessoRemoto(FSessao->ClienteHTTP(), Contexto());
    }

    // The page is created by its registered name, so initTestCase must have registered the sales
    // pages first. FPagina then takes over the form and deletes it in cleanup.
    void Abrir()
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-orcamentos"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        // The cast is unchecked: it holds only while the name requested above is registered to
        // this form's class.
        FPagina.reset(static_cast<TVendaOrcamentoForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        // Key presses go to the widget with the focus, and Qt reports one only for an active
        // window, hence the activation and the wait before a case types.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    // Sends the key to the widget with the focus when it lies inside the page. Otherwise, as when
    // the focus is outside the page or nowhere, it takes the child the page remembers as focused,
    // and the page itself as a last resort.
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        QWidget *alvo = QApplication::focusWidget();
        if (!alvo || !FPagina->isAncestorOf(alvo))
            alvo = FPagina->focusWidget() ? FPagina->focusWidget() : FPagina.get();
        QTest::keyClick(alvo, static_cast<Qt::Key>(ATecla), AModificadores);
    }

    int IdPessoa(const QString &ANome) const { return IdPessoaDemonstracao(*FSimulador, ANome); }
    // Looks the code up through the open page, so Abrir must come first.
    QString Codigo(const QString &ADescricao) const { return CodigoProdutoVenda(*FPagina, ADescricao); }
    static std::function<int(QDialog *)> LinhaNoDialogo(const QString &ACodigo, const QString &AQuantidade)
    {
        return LinhaVendaNoDialogo<TVendaOrcamentoItemForm>(ACodigo, AQuantidade);
    }
    void AdicionarLinha(TDialogosRoteirizados &ADialogos, std::function<int(QDialog *)> ALinha)
    {
        AdicionarLinhaVenda(*FPagina, ADialogos, std::move(ALinha));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application's identity is set before the simulator starts and the session logs in.
        // The login in turn needs the simulator running, because Origem() gives the address to
        // connect to.
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        // Discounts are switched to the document's total here, which the first case needs to type
        // a percentage for the whole quote.
        FSimulador->ComEstado(
            [](TEstadoSimulador &AEstado) { DefinirFormaDescontoVendasSimulada(AEstado, true); });
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasVendas();
    }
    // Only the page goes between cases; the session and the stored quotes remain.
    void cleanup() { FPagina.reset(); }
    void cleanupTestCase()
    {
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        // The session goes before the simulator it is logged in to.
        FSessao.reset();
        FSimulador.reset();
    }

    // A client's quote: 3 kg of sugar and 2 soaps, 10 % off typed, saved; the server keeps the lines, the
    // header and the discount the page showed. Issued with Yes: it is open, Excluir is off and Emitir gone.
    void orcamentoAoClienteEmitido()
    {
        Abrir();
        const TVendaOrcamentoAcessoRemoto api = API();
        const QString acucar = Codigo(CAcucar);
        const QString sabonete = Codigo(CSabonete);
        QVERIFY(!acucar.isEmpty() && !sabonete.isEmpty());

        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        // The expected validity comes from the page's own context, and a setting of zero or less
        // means today: 7 gives today plus 7 days, 0 gives today.
        const int dias = FPagina->Cabecalho()->Contexto().DiasValidadeOrcamento;
        QCOMPARE(FPagina->dtpValidade->date(), QDate::currentDate().addDays(dias > 0 ? dias : 0));
        EscolherPessoa(FPagina->fraCliente, IdPessoa(u"Atacadão Paulista Comércio Ltda."_s));
        EscolherPessoa(FPagina->fraVendedor, IdPessoa(u"Carlos Eduardo Lima"_s));
        AdicionarLinha(*dialogos, LinhaNoDialogo(acucar, u"3"_s));
        AdicionarLinha(*dialogos, LinhaNoDialogo(sabonete, u"2"_s));
        Digitar(FPagina->edtDescontoPercentual, Num(u"10"_s));
        // Taken before saving, so the comparison further down sets the server's total against what
        // the user saw while typing.
        const QString total = FPagina->lblTotal->text();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 id = FPagina->RegistroAtual()->Id;
        const TVendaOrcamento gravado = api.Obter(id);
        QCOMPARE(gravado.Situacao, u"R"_s);
        QCOMPARE(Linhas(gravado), Linhas(*FPagina->RegistroAtual()));
        // The comparison above would also pass with two equally short lists; the count makes sure
        // both lines arrived.
        QCOMPARE(gravado.Itens.size(), 2);
        QCOMPARE(gravado.NomeVendedor, u"Carlos Eduardo Lima"_s);
        QCOMPARE(gravado.DescontoForma, u"P"_s);
        QCOMPARE(gravado.DescontoPercentual, D("10"));
        QCOMPARE(TextoValorVenda(gravado.TotalOrcamento), total);

        // Forgets the dialogs of adding the lines, so the two calls counted below belong to
        // issuing alone: the question at index 0 and the success message at index 1.
        dialogos->Limpar();
        dialogos->ResponderSim();
        PressionarComTeclado(FPagina->btnEmitir);
        QCOMPARE(dialogos->Chamadas().size(), 2);
        QCOMPARE(dialogos->Chamadas().at(1).Texto, Formatar(u"Orçamento nº %d emitido."_s, gravado.Numero));
        QCOMPARE(api.Obter(id).Situacao, u"A"_s);
        QVERIFY(FPagina->btnEmitir->isHidden());
        QVERIFY(!FPagina->findChild<TBotao *>(u"btnExcluir"_s)->isEnabled());
    }

    // A draft made with one line is deleted from the quote shown, and the server no longer has it.
    void rascunhoExcluido()
    {
        Abrir();
        const TVendaOrcamentoAcessoRemoto api = API();
        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F2);
        AdicionarLinha(*dialogos, LinhaNoDialogo(Codigo(CAcucar), u"1"_s));
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // Kept now because the page leaves the record once it is deleted and goes back to
        // browsing.
        const qint64 id = FPagina->RegistroAtual()->Id;
        dialogos->Limpar();
        dialogos->ResponderSim();
        PressionarComTeclado(FPagina->findChild<TBotao *>(u"btnExcluir"_s));
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Rascunho de orçamento excluído com sucesso."_s);
        // The read has to throw: reaching QFAIL means the draft survived, and only an HTTP error
        // with status 404 passes.
        try {
            api.Obter(id);
            QFAIL("o rascunho ainda existe");
        } catch (const EHTTPErro &E) {
            QCOMPARE(E.CodigoStatusHTTP(), 404);
        }
    }
};

QUELVORA_TESTE_MAIN(tst_venda_orcamento_form_simulador, TTesteVendaOrcamentoFormSimulador)

} // namespace tst_venda_orcamento_form_simulador

#include "tst_venda_orcamento_form_simulador.moc"
