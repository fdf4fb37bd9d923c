#pragma once

#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QtTest>

#include <functional>
#include <string>

// What the sales pages' tests against the API simulator do alike, as a person does it with the keyboard:
// find the demo's people and products, fill a lookup, add a line through the page's line dialog.

// A button pressed from the keyboard: the focus on it, Enter.
inline void PressionarComTeclado(QWidget *ABotao)
{
    ABotao->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ABotao, Qt::Key_Return);
}

// The id of the demo person named ANome in the company the session works in (0: none).
inline int IdPessoaDemonstracao(TSimuladorAPI &ASimulador, const QString &ANome)
{
    const std::string nome = ANome.toStdString();
    return ASimulador.ComEstado([&nome](TEstadoSimulador &AEstado) {
        for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, AEstado.Empresas.at(0).Id))
            if (pessoa.Nome == nome)
                return pessoa.Id;
        return 0;
    });
}

// The code a person types for the demo product ADescricao, as the page's product options list it.
template<class TPagina>
QString CodigoProdutoVenda(const TPagina &APagina, const QString &ADescricao)
{
    const TVendaPaginaProdutos pagina =
        APagina.Cabecalho()->ContextoAPI().ListarProdutos(ADescricao, 0, 0, 0, 1, 10, 0);
    for (const TVendaOpcaoProduto &produto : pagina.Produtos)
        if (produto.DescricaoProduto == ADescricao)
            return produto.CodigoInterno;
    return {};
}

// A person's lookup filled from the keyboard: the id typed, Tab.
inline void EscolherPessoa(TPesquisaFrame *ACampo, int AId)
{
    Digitar(ACampo->CampoCodigo(), QString::number(AId));
    Tecla(Qt::Key_Tab);
}

// The page's line dialog TDialogo as a person fills it with the keyboard: the product's code, the quantity,
// Enter on Confirmar; a line refused is cancelled.
template<class TDialogo>
std::function<int(QDialog *)> LinhaVendaNoDialogo(const QString &ACodigo, const QString &AQuantidade)
{
    return [=](QDialog *ADialogo) {
        auto *dialogo = qobject_cast<TDialogo *>(ADialogo);
        if (!dialogo || !Ativar(dialogo))
            return int(QDialog::Rejected);
        Digitar(dialogo->fraProduto->CampoCodigo(), ACodigo);
        Tecla(Qt::Key_Tab);
        Digitar(dialogo->edtQuantidade, AQuantidade);
        PressionarComTeclado(dialogo->btnConfirmar());
        if (dialogo->isVisible()) {
            dialogo->reject();
            return int(QDialog::Rejected);
        }
        return dialogo->result();
    };
}

// The page has the keyboard again once a dialog closed: once its window is gone, the window system gives
// the page the keyboard back.
inline void ReativarPagina(QWidget *APagina)
{
    QCoreApplication::processEvents();
    APagina->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(APagina));
}

// One line added with the lines section's button pressed from the keyboard, answered by ALinha.
template<class TPagina>
void AdicionarLinhaVenda(TPagina &APagina, TDialogosRoteirizados &ADialogos,
                         std::function<int(QDialog *)> ALinha)
{
    const qsizetype antes = APagina.Itens().size();
    ADialogos.ResponderModal(std::move(ALinha));
    PressionarComTeclado(APagina.FSecaoItens->btnAdicionar());
    ReativarPagina(&APagina);
    QCOMPARE(APagina.Itens().size(), antes + 1);
}
