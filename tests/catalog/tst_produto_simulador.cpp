/*
 * Runs the product dialogs against an in-process API simulator, then saves what they produced and
 * checks the answer. The fixture starts the simulator and signs in once; the test reads a product,
 * units, price tables and attributes through that session. Scripted responders then act as the
 * person in four dialogs, one after another. The presentation gathers its code and price, the
 * variation model is built apart, and both join the data read earlier in a single update. The
 * checks at the end read the server's answer, not the local objects.
 */
#include "catalog/produto_acesso_remoto.h"
#include "catalog/produto_apresentacao_form.h"
#include "catalog/produto_atributo_acesso_remoto.h"
#include "catalog/produto_codigo_form.h"
#include "catalog/produto_preco_form.h"
#include "catalog/produto_variacoes_form.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "catalog/unidade_medida_acesso_remoto.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_produto_simulador {

// The product dialogs fed with what the API simulator holds, as the product page will feed them, and the
// product they edited saved back whole.
class TTesteProdutoSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared after the simulator, so even implicit destruction ends the session before the
    // server it talks to.
    std::unique_ptr<TSessaoGerenciador> FSessao;

    // Wraps the session in a shared pointer whose deleter does nothing: FSessao stays the sole
    // owner, so no copy of this pointer may be used after cleanupTestCase resets it.
    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the sign-in below, so the application identity is already in place when the
        // session is opened.
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        // Origem is read only after a start that returned a positive value. If this check fails,
        // QtTest skips the test and still runs the cleanup, where FSessao is null and resetting it
        // does nothing.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
    }
    void cleanupTestCase()
    {
        // The session goes first because its HTTP client points at the simulator.
        FSessao.reset();
        FSimulador.reset();
    }

    void dialogosComDadosDoSimulador()
    {
        const TProdutoAcessoRemoto produtos(FSessao->ClienteHTTP(), Contexto());
        const QList<TUnidadeMedida> unidades =
            TUnidadeMedidaAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Listar(QString(), true);
        const QList<TTabelaPreco> tabelas =
            TTabelaPrecoAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Listar(QString(), true);
        const QList<TProdutoAtributo> atributos =
            TProdutoAtributoAcessoRemoto(FSessao->ClienteHTTP(), Contexto()).Listar(QString(), true);
        // The search only supplies the id; the full product, with costs and presentations, comes
        // from Obter. The search must find at least one product, as first() may not be called on
        // an empty list.
        const int id = produtos.Listar(1, 50, u"café"_s, 0, 0, 1).Produtos.first().Id;
        const TProduto lido = produtos.Obter(id);
        TDialogosRoteirizadosInstalados dialogos;

        // A new presentation: "UN" comes preselected; the person picks the box and types its content.
        TProdutoApresentacao nova;
        nova.Ativo = true;
        // Each responder is registered just before the Execute it answers, and that order is what
        // makes the static_cast right. QtTest's checks return void, so the lambda reports a wrong
        // state by rejecting, which makes the QVERIFY on Execute fail.
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoApresentacaoForm *>(ADialogo);
            if (LerTextoSelecionadoCombo(dialogo->cbxUnidade) != u"UN - Unidade"_s)
                return int(QDialog::Rejected);
            // With the description cleared and never typed again, the "Caixa" expected below can
            // only come from choosing the unit.
            dialogo->edtDescricao->clear();
            dialogo->cbxUnidade->setCurrentIndex(dialogo->cbxUnidade->findText(u"CX - Caixa"_s));
            dialogo->edtQuantidade->setText(u"6"_s);
            return dialogo->ValidarCampos() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QVERIFY(TProdutoApresentacaoForm::Execute(nullptr, nova, true, unidades,
                                                  lido.ApresentacaoBase.Descricao));
        QCOMPARE(nova.Descricao, u"Caixa"_s);
        QCOMPARE(nova.Estado, earNova);

        // A GTIN for it, and its price in the default table formed by a 50% mark-up on its cost.
        TProdutoCodigo codigo;
        codigo.Ativo = true;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoCodigoForm *>(ADialogo);
            // A complete GTIN-13: weighting its first twelve digits 1 and 3 in turn gives 135, and
            // the check digit 5 brings that to 140, a multiple of ten.
            dialogo->edtCodigo->setText(u"7891234567895"_s);
            return dialogo->ValidarCampos() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QVERIFY(TProdutoCodigoForm::Execute(nullptr, codigo, true, nova.Descricao));
        nova.Codigos.append(codigo);
        TProdutoPreco preco;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoPrecoForm *>(ADialogo);
            dialogo->edtAcrescimo->setText(u"50"_s);
            dialogo->AntesDeConfirmar();
            return int(QDialog::Accepted);
        });
        // The box holds 6 base units. The cost of 60 checked after saving means 10 per unit, and
        // 60 plus 50% gives the sale price of 90.
        const TNumeroDecimal custoCaixa = lido.Custo.CustoReferenciaBase * nova.QuantidadeUnidadeBase;
        QVERIFY(TProdutoPrecoForm::Execute(nullptr, preco, true, tabelas, custoCaixa, nova.Descricao));
        QCOMPARE(preco.PrecoVenda, TNumeroDecimal::DeInteiro(90));
        // No table is chosen in the responder, so this shows that the dialog picked the default
        // one itself.
        QVERIFY(preco.TabelaPadrao);
        nova.Precos.append(preco);

        // Variations: size and colour, one combination unticked in the matrix.
        TProdutoModeloGravacao modelo;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoVariacoesForm *>(ADialogo);
            for (int i = 0; i < 2; ++i) {
                dialogo->lstAtributos->setCurrentRow(i);
                dialogo->AdicionarAtributo();
            }
            dialogo->GerarCombinacoes();
            // The matrix exists only once the combinations are generated, so the click must
            // follow. It takes one of the 3 x 3 cells out, leaving 8.
            dialogo->ClicarCelulaMatriz(0, 1);
            dialogo->AntesDeConfirmar();
            return int(QDialog::Accepted);
        });
        QVERIFY(TProdutoVariacoesForm::Execute(nullptr, lido.Descricao, atributos, modelo));
        QCOMPARE(modelo.Combinacoes.size(), 3 * 3 - 1);

        TProdutoGravacao gravacao;
        gravacao.IdCategoria = lido.IdCategoria;
        gravacao.Descricao = lido.Descricao;
        // The version read goes back with the update, together with the presentations already
        // stored; the new one is appended last, which is why last() finds it in the answer.
        gravacao.Versao = lido.Versao;
        gravacao.Empresa = lido.Empresa;
        gravacao.Custo = lido.Custo;
        gravacao.Apresentacoes = lido.Apresentacoes;
        gravacao.Apresentacoes.append(nova);
        gravacao.Modelo = modelo;
        const TProduto salvo = produtos.Atualizar(id, gravacao);
        QCOMPARE(salvo.Apresentacoes.size(), 3);
        const TProdutoApresentacao &caixa = salvo.Apresentacoes.last();
        QCOMPARE(caixa.Descricao, u"Caixa"_s);
        // Only one code was added in the dialog, yet two come back; the typed GTIN is the second.
        QCOMPARE(caixa.Codigos.size(), 2);
        QCOMPARE(caixa.Codigos.at(1).Codigo, u"7891234567895"_s);
        QCOMPARE(caixa.Precos.at(0).PrecoVenda, TNumeroDecimal::DeInteiro(90));
        QCOMPARE(caixa.Precos.at(0).TipoFormacao, TipoFormacaoAcrescimo);
        QCOMPARE(caixa.Precos.at(0).CustoApresentacaoFormacao, TNumeroDecimal::DeInteiro(60));
        QCOMPARE(salvo.Modelo.Combinacoes.size(), 8);
        // The dialog worked without the server; a positive id shows that saving tied the
        // combination to a product.
        QVERIFY(salvo.Modelo.Combinacoes.first().IdProduto > 0);
    }
};

QUELVORA_TESTE_MAIN(tst_produto_simulador, TTesteProdutoSimulador)

} // namespace tst_produto_simulador

#include "tst_produto_simulador.moc"
