#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/selo.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_form.h"
#include "purchasing-stock/compra_pedido_item_form.h"
#include "purchasing-stock/paginas_estoque.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_compra_pedido_simulador {

namespace {

const QString CFornecedor = u"Laticínios Serra Verde S.A."_s;
const QString CCafe = u"Café torrado e moído 500 g"_s;

// The focus on the control, then the key, as a person reaching it with Tab would press it.
void TeclaEm(QWidget *AControle, Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    AControle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(AControle, ATecla, AModificadores);
}

// Typed one key at a time into the control with the focus; a letter beyond ASCII comes as its text, as a
// keyboard layout that has it sends it.
void Teclar(const QString &ATexto)
{
    for (const QChar caractere : ATexto) {
        QWidget *foco = QApplication::focusWidget();
        if (caractere.unicode() < 0x80)
            QTest::keyClick(foco, caractere.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(caractere), Qt::NoModifier);
    }
}

// The field's text typed over: the focus, everything selected, the new text.
void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    TeclaEm(ACampo, Qt::Key_A, Qt::ControlModifier);
    Teclar(ATexto);
}

// A number as the user's format writes it, given with a comma.
QString Num(const QString &ATexto)
{
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

bool Ativar(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

// A stored line as the comparisons print it: "product | presentation | quantity | price | total".
QStringList Linhas(const QList<TCompraPedidoItem> &AItens)
{
    QStringList linhas;
    for (const TCompraPedidoItem &item : AItens)
        linhas.append(item.DescricaoProduto + u" | "_s + item.DescricaoApresentacao + u" | "_s +
                      item.QuantidadeApresentacao.ParaTextoInvariante() + u" | "_s +
                      item.PrecoUnitario.ParaTextoInvariante() + u" | "_s +
                      item.ValorTotal.ParaTextoInvariante());
    return linhas;
}

// The instalments as "dd/mm/yyyy | value".
QStringList Parcelas(const QList<TCompraPedidoParcela> &AParcelas)
{
    QStringList parcelas;
    for (const TCompraPedidoParcela &parcela : AParcelas)
        parcelas.append(parcela.VencimentoPrevisto.toString(u"dd/MM/yyyy"_s) + u" | "_s +
                        parcela.ValorPrevisto.ParaTextoInvariante());
    return parcelas;
}

// The texts of the messages and questions the page asked, in order (the windows it ran are left out).
QStringList Textos(const TDialogosRoteirizados &ADialogos)
{
    QStringList textos;
    for (const TChamadaDialogo &chamada : ADialogos.Chamadas())
        if (chamada.Tipo != TTipoChamadaDialogo::tcModal)
            textos.append(chamada.Texto);
    return textos;
}

// The small reason box answered from the keyboard: its title and prompt kept in ATitulo, ATexto typed, Enter.
std::function<int(QDialog *)> MotivoDigitado(const QString &ATexto, QStringList *ATitulo)
{
    return [ATexto, ATitulo](QDialog *ADialogo) {
        auto *caixa = qobject_cast<QInputDialog *>(ADialogo);
        if (!caixa || !Ativar(caixa))
            return int(QDialog::Rejected);
        *ATitulo = {caixa->windowTitle(), caixa->labelText()};
        caixa->findChild<QLineEdit *>()->setFocus(Qt::TabFocusReason);
        Teclar(ATexto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return caixa->isVisible() ? int(QDialog::Rejected) : caixa->result();
    };
}

// A case of finishing an open order of the demo: its progress, the reason typed when one is asked, and what
// the page then shows and the server keeps.
struct TCasoFinalizacao
{
    QString Andamento;
    QString NaLista; // the list's situation text while open
    QString Motivo;  // typed in the box; empty: no box is expected
    QString Selo;
    QString MotivoGuardado;
    bool Pergunta = false; // a Yes/No confirmation comes instead of the box
};

} // namespace

} // namespace tst_compra_pedido_simulador

Q_DECLARE_METATYPE(tst_compra_pedido_simulador::TCasoFinalizacao)

namespace tst_compra_pedido_simulador {

// The purchase orders page against the API simulator, as a person uses it with the keyboard: an order typed
// from the supplier to its instalments, saved, changed, released, reversed and duplicated; the demo's open
// orders finished with and without a balance; a draft deleted from the list. The server keeps what the page
// showed.
class TTesteCompraPedidoSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TCompraPedidoForm> FPagina;

    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    TCompraPedidoAcessoRemoto API() const
    {
        return TCompraPedidoAcessoRemoto(FSessao->ClienteHTTP(), Contexto());
    }

    void Abrir()
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"compras-pedidos"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        FPagina.reset(static_cast<TCompraPedidoForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    // The page has the keyboard again once a dialog closed.
    void Reativar()
    {
        QCoreApplication::processEvents();
        FPagina->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    TBotao *Botao(const char *ANome) const { return Controle<TBotao>(FPagina.get(), ANome); }

    QString Selo() const { return Controle<TSelo>(FPagina.get(), "FSeloSituacao")->Texto(); }

    QTableWidget *Lista() const { return Controle<QTableWidget>(FPagina.get(), "grdResultados"); }

    // The text the list shows in AColuna of the selected row.
    QString NaLista(int AColuna) const
    {
        const QTableWidgetItem *celula = Lista()->item(Lista()->currentRow(), AColuna);
        return celula ? celula->text() : QString();
    }

    // The footer's life-cycle buttons a person sees, in order.
    QStringList BotoesCiclo() const
    {
        QStringList visiveis;
        for (TBotao *botao : {FPagina->btnAcaoDocumento, FPagina->btnEstornar, FPagina->btnDuplicar})
            if (botao->isVisible())
                visiveis.append(botao->text());
        return visiveis;
    }

    int IdFornecedor(const QString &ANome) const
    {
        const std::string nome = ANome.toStdString();
        return FSimulador->ComEstado([&nome](TEstadoSimulador &AEstado) {
            for (const TPessoaReferenciaSimulada &pessoa :
                 PessoasSimuladas(AEstado, AEstado.Empresas.at(0).Id))
                if (pessoa.Nome == nome && pessoa.Fornecedor)
                    return pessoa.Id;
            return 0;
        });
    }

    int IdProduto(const QString &ADescricao) const
    {
        for (const TCompraPedidoOpcaoProduto &produto :
             API().ListarProdutosCompraveis(1, 50, ADescricao).Produtos)
            if (produto.Descricao == ADescricao)
                return produto.Id;
        return 0;
    }

    // The line dialog as a person fills it with the keyboard: the product's code and Tab, ADescer steps down
    // the presentations, the quantity and the price, Enter on Confirmar.
    static std::function<int(QDialog *)> LinhaNoDialogo(int AProduto, int ADescer, const QString &AQuantidade,
                                                        const QString &APreco)
    {
        return [=](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TCompraPedidoItemForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            dialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
            Teclar(QString::number(AProduto));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            dialogo->cmbApresentacao->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < ADescer; ++i)
                QTest::keyClick(dialogo->cmbApresentacao, Qt::Key_Down);
            Redigitar(dialogo->edtQuantidade, AQuantidade);
            Redigitar(dialogo->edtPrecoUnitario, APreco);
            TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
            if (dialogo->isVisible()) {
                qWarning("%s", qPrintable(MarcasComMensagens(dialogo)));
                dialogo->reject();
                return int(QDialog::Rejected);
            }
            return dialogo->result();
        };
    }

    // The list searched with F5 under the situation filter's entry AFiltro (steps down from "Todas"), then
    // the row of order AId reached with the arrow keys; false when the list does not hold it.
    bool SelecionarNaLista(qint64 AId, int AFiltro = 0)
    {
        QComboBox *situacao = FPagina->Filtros().cmbSituacao;
        TeclaEm(situacao, Qt::Key_Home);
        for (int i = 0; i < AFiltro; ++i)
            QTest::keyClick(situacao, Qt::Key_Down);
        Tecla(Qt::Key_F5);
        TeclaEm(Lista(), Qt::Key_Home, Qt::ControlModifier);
        for (int passo = 0; passo <= FPagina->Registros().size(); ++passo) {
            if (FPagina->RegistroSelecionado() && FPagina->RegistroSelecionado()->Id == AId)
                return true;
            QTest::keyClick(Lista(), Qt::Key_Down);
        }
        return false;
    }

    // The selected row opened to be seen, with a double click (the list opens rows only so).
    void AbrirSelecionado()
    {
        QTableWidget *grade = Lista();
        const QPoint celula = grade->visualItemRect(grade->item(grade->currentRow(), 1)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    // The demo order of situation "A" with progress AAndamento, as the list gives it.
    qint64 PedidoAberto(const QString &AAndamento) const
    {
        for (const TCompraPedidoItemListagem &linha : API().Listar(1, 50, QString(), u"A"_s).Pedidos)
            if (linha.Andamento == AAndamento)
                return linha.Id;
        return 0;
    }

    static bool Ausente(const TCompraPedidoAcessoRemoto &AAPI, qint64 AId)
    {
        try {
            AAPI.Obter(AId);
        } catch (const EHTTPErro &E) {
            return E.CodigoStatusHTTP() == 404;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasEstoque();
    }
    void cleanup() { FPagina.reset(); }
    void cleanupTestCase()
    {
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        FSessao.reset();
        FSimulador.reset();
    }

    // Three boxes of coffee at 98,50 from a dairy supplier, paid in 30 and 60 days: a draft numbered by the
    // server. Its discount changed afterwards: the old instalments no longer add up and the save is refused
    // until they are generated again. Released, it turns immutable with only "Estornar" and "Duplicar";
    // reversed with a reason, only "Duplicar" is left, and the duplicate opens in editing as a new draft with
    // the same line and instalments, saved as it is.
    void pedidoDoRascunhoAoDuplicado()
    {
        const int fornecedor = IdFornecedor(CFornecedor);
        const int cafe = IdProduto(CCafe);
        QVERIFY(fornecedor > 0 && cafe > 0);
        const TCompraPedidoAcessoRemoto api = API();
        Abrir();
        TDialogosRoteirizadosInstalados dialogos;

        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FPagina->fraFornecedor->CampoCodigo()));
        Teclar(QString::number(fornecedor));
        Tecla(Qt::Key_Tab);
        QCOMPARE(FPagina->fraFornecedor->ItemSelecionado().Id, fornecedor);

        dialogos->ResponderModal(LinhaNoDialogo(cafe, 1, Num(u"3"_s), Num(u"98,50"_s)));
        TeclaEm(FPagina->FSecaoItens->btnAdicionar(), Qt::Key_Return);
        Reativar();
        QCOMPARE(Linhas(FPagina->Itens()), QStringList{CCafe + u" | Caixa com 12 | 3 | 98.5 | 295.5"_s});

        Redigitar(FPagina->edtCondicaoPagamento, u"30/60 dias"_s);
        Redigitar(FPagina->edtPrazos, u"30/60"_s);
        TeclaEm(FPagina->btnGerarParcelas, Qt::Key_Return);
        const QDate dia = FPagina->dtpData->date();
        const auto vencimentos = [&dia](const QString &AValor) {
            return QStringList{dia.addDays(30).toString(u"dd/MM/yyyy"_s) + u" | "_s + AValor,
                               dia.addDays(60).toString(u"dd/MM/yyyy"_s) + u" | "_s + AValor};
        };
        QCOMPARE(Parcelas(FPagina->Parcelas()), vencimentos(u"147.75"_s));

        FPagina->memObservacao->setFocus(Qt::TabFocusReason);
        Teclar(u"Entregar na doca 2"_s);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TCompraPedido gravado = *FPagina->RegistroAtual();
        QVERIFY(gravado.Numero > 0);
        QCOMPARE(api.Obter(gravado.Id).Numero, gravado.Numero);
        QCOMPARE(Selo(), u"Rascunho"_s);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido de compra nº %1"_s.arg(gravado.Numero));
        QCOMPARE(BotoesCiclo(), (QStringList{u"Liberar"_s, u"Duplicar"_s}));
        QCOMPARE(gravado.NomeFornecedor, CFornecedor);
        QCOMPARE(gravado.CondicaoPagamento, u"30/60 dias"_s);
        QCOMPARE(Linhas(gravado.Itens), Linhas(FPagina->Itens()));
        QCOMPARE(Parcelas(gravado.Parcelas), vencimentos(u"147.75"_s));
        QCOMPARE(gravado.ValorTotal.ParaTextoInvariante(), u"295.5"_s);

        QCOMPARE(gravado.Observacao, u"Entregar na doca 2"_s);

        // Back to the list: the new draft is found by its observation, under its number.
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        Redigitar(FPagina->Filtros().edtPesquisa, u"doca 2"_s);
        QVERIFY(SelecionarNaLista(gravado.Id));
        QCOMPARE(FPagina->Registros().size(), 1);
        QCOMPARE(NaLista(0), QString::number(gravado.Numero));
        QCOMPARE((QStringList{NaLista(1), NaLista(2), NaLista(3), NaLista(4), NaLista(5)}),
                 (QStringList{dia.toString(u"dd/MM/yyyy"_s), CFornecedor, u"Rascunho"_s, u"1"_s,
                              Num(u"295,50"_s)}));

        // F4 on the row: the draft in editing, 15,50 off.
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        Redigitar(FPagina->edtValorDesconto, Num(u"15,50"_s));
        QCOMPARE(FPagina->edtPercentualDesconto->text(), Num(u"5,2453"_s));
        QCOMPARE(FPagina->lblTotalPedido->text(), u"TOTAL: "_s + Num(u"280,00"_s));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QVERIFY2(MarcasComMensagens(FPagina.get())
                     .contains(u"A soma das parcelas previstas deve ser igual ao total do pedido."_s),
                 qPrintable(MarcasComMensagens(FPagina.get())));
        QCOMPARE(api.Obter(gravado.Id).Versao, gravado.Versao);
        Redigitar(FPagina->edtPrazos, u"30/60"_s);
        TeclaEm(FPagina->btnGerarParcelas, Qt::Key_Return);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TCompraPedido alterado = api.Obter(gravado.Id);
        QCOMPARE(alterado.Versao, gravado.Versao + 1);
        QCOMPARE(alterado.FormaDesconto, u"V"_s);
        QCOMPARE(alterado.ValorDesconto.ParaTextoInvariante(), u"15.5"_s);
        QCOMPARE(alterado.PercentualDesconto.ParaTextoInvariante(), u"5.2453"_s);
        QCOMPARE(alterado.ValorTotal.ParaTextoInvariante(), u"280"_s);
        QCOMPARE(Parcelas(alterado.Parcelas), vencimentos(u"140"_s));
        QCOMPARE(Linhas(alterado.Itens), Linhas(gravado.Itens));

        // Released after the question.
        dialogos->ResponderSim();
        TeclaEm(FPagina->btnAcaoDocumento, Qt::Key_Return);
        QCOMPARE(
            Textos(*dialogos),
            QStringList{
                u"Liberar o pedido de compra nº %1?\r\n\r\nDepois de liberado ele não poderá ser "
                u"alterado. Uma mudança de escopo exigirá um pedido complementar."_s.arg(gravado.Numero)});
        QCOMPARE(FPagina->RegistroAtual()->Situacao, u"A"_s);
        QCOMPARE(api.Obter(gravado.Id).Situacao, u"A"_s);
        QCOMPARE(Selo(), u"Aberto · aguardando entrega"_s);
        QVERIFY(FPagina->SomenteLeitura());
        QVERIFY(FPagina->edtValorDesconto->isReadOnly());
        QVERIFY(!FPagina->FSecaoItens->btnAdicionar()->isEnabled());
        QCOMPARE(BotoesCiclo(), (QStringList{u"Estornar"_s, u"Duplicar"_s}));
        QVERIFY(FPagina->memAuditoria->Texto().contains(u"Liberado em "_s));

        // F4 on it is refused with the way out; the box cancelled or left blank sends nothing.
        dialogos->Limpar();
        Tecla(Qt::Key_F4);
        QCOMPARE(Textos(*dialogos), QStringList{u"Somente um pedido em rascunho pode ser alterado. Um pedido "
                                                u"liberado exige um pedido complementar."_s});
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 versaoLiberada = api.Obter(gravado.Id).Versao;
        QStringList caixa;
        dialogos->ResponderModal(QDialog::Rejected);
        TeclaEm(FPagina->btnEstornar, Qt::Key_Return);
        Reativar();
        dialogos->ResponderModal(MotivoDigitado(u"   "_s, &caixa));
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([this] { FPagina->btnEstornarClick(); }),
                 u"Informe o motivo do estorno."_s);
        Reativar();
        QCOMPARE(api.Obter(gravado.Id).Versao, versaoLiberada);
        QCOMPARE(Selo(), u"Aberto · aguardando entrega"_s);

        // Reversed with a reason typed between blanks: the server keeps it trimmed.
        dialogos->Limpar();
        dialogos->ResponderModal(MotivoDigitado(u"  Cotação vencida  "_s, &caixa));
        TeclaEm(FPagina->btnEstornar, Qt::Key_Return);
        Reativar();
        QCOMPARE(caixa, (QStringList{u"Estornar pedido"_s, u"Informe o motivo do estorno:"_s}));
        QCOMPARE(Textos(*dialogos), QStringList());
        const TCompraPedido estornado = api.Obter(gravado.Id);
        QCOMPARE(estornado.Situacao, u"E"_s);
        QCOMPARE(estornado.MotivoEstorno, u"Cotação vencida"_s);
        QCOMPARE(Selo(), u"Estornado"_s);
        QCOMPARE(BotoesCiclo(), QStringList{u"Duplicar"_s});
        QVERIFY2(FPagina->memAuditoria->Texto().endsWith(u"\nMotivo do estorno: Cotação vencida"_s),
                 qPrintable(FPagina->memAuditoria->Texto()));

        // Duplicated: a new draft in editing, the same line, saved as it is.
        dialogos->Limpar();
        dialogos->ResponderSim();
        TeclaEm(FPagina->btnDuplicar, Qt::Key_Return);
        QCOMPARE(Textos(*dialogos),
                 QStringList{
                     u"Criar um novo rascunho com os mesmos itens do pedido nº %1?"_s.arg(gravado.Numero)});
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QVERIFY(!FPagina->SomenteLeitura());
        const TCompraPedido copia = *FPagina->RegistroAtual();
        QVERIFY(copia.Id != gravado.Id);
        QVERIFY(copia.Numero > gravado.Numero);
        QCOMPARE(copia.Situacao, u"R"_s);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido de compra nº %1"_s.arg(copia.Numero));
        QCOMPARE(FPagina->fraFornecedor->ItemSelecionado().Id, fornecedor);
        QCOMPARE(Linhas(FPagina->Itens()), Linhas(gravado.Itens));
        QCOMPARE(Parcelas(FPagina->Parcelas()), Parcelas(alterado.Parcelas));
        QCOMPARE(FPagina->lblTotalPedido->text(), u"TOTAL: "_s + Num(u"280,00"_s));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos).size(), 1);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TCompraPedido copiaGravada = api.Obter(copia.Id);
        QCOMPARE(copiaGravada.Situacao, u"R"_s);
        QCOMPARE(copiaGravada.Versao, copia.Versao + 1);
        QCOMPARE(Linhas(copiaGravada.Itens), Linhas(gravado.Itens));
        QCOMPARE(copiaGravada.ValorDesconto.ParaTextoInvariante(), u"15.5"_s);
        QCOMPARE(Selo(), u"Rascunho"_s);
        QCOMPARE(api.Obter(gravado.Id).Situacao, u"E"_s);
    }

    void finalizarPedidoAberto_data()
    {
        QTest::addColumn<TCasoFinalizacao>("caso");
        QTest::addRow("recebido em parte") << TCasoFinalizacao{u"PARCIAL"_s,
                                                               u"Aberto · recebido em parte"_s,
                                                               u"  Fornecedor sem estoque do restante "_s,
                                                               u"Finalizado com saldo"_s,
                                                               u"Fornecedor sem estoque do restante"_s,
                                                               false};
        QTest::addRow("recebido integralmente")
            << TCasoFinalizacao{u"COMPLETO"_s, u"Aberto · recebido integralmente"_s,
                                QString(),     u"Finalizado · recebido integralmente"_s,
                                QString(),     true};
    }

    // A demo order received in part asks for the reason, which the audit then shows; one received in full
    // asks only to confirm. Either way only "Duplicar" is left.
    void finalizarPedidoAberto()
    {
        QFETCH(TCasoFinalizacao, caso);
        const TCompraPedidoAcessoRemoto api = API();
        const qint64 id = PedidoAberto(caso.Andamento);
        QVERIFY(id > 0);
        const TCompraPedido antes = api.Obter(id);
        Abrir();
        QVERIFY(SelecionarNaLista(id, 2)); // "Abertos"
        QCOMPARE(NaLista(3), caso.NaLista);
        AbrirSelecionado();
        QCOMPARE(BotoesCiclo(), (QStringList{u"Finalizar"_s, u"Duplicar"_s}));

        TDialogosRoteirizadosInstalados dialogos;
        QStringList caixa;
        if (caso.Pergunta)
            dialogos->ResponderSim();
        else
            dialogos->ResponderModal(MotivoDigitado(caso.Motivo, &caixa));
        TeclaEm(FPagina->btnAcaoDocumento, Qt::Key_Return);
        Reativar();
        QCOMPARE(Textos(*dialogos),
                 caso.Pergunta ? QStringList{u"Finalizar o pedido de compra nº %1?"_s.arg(antes.Numero)}
                               : QStringList());
        const QStringList caixaEsperada{u"Finalizar pedido"_s,
                                        u"Ainda há quantidade não recebida. Informe o motivo:"_s};
        QCOMPARE(caixa, caso.Pergunta ? QStringList() : caixaEsperada);
        const TCompraPedido finalizado = api.Obter(id);
        QCOMPARE(finalizado.Situacao, u"F"_s);
        QCOMPARE(finalizado.MotivoFinalizacao, caso.MotivoGuardado);
        QCOMPARE(Selo(), caso.Selo);
        QCOMPARE(BotoesCiclo(), QStringList{u"Duplicar"_s});
        const QStringList auditoria = FPagina->memAuditoria->Texto().split(u'\n');
        QVERIFY(auditoria.value(3).startsWith(u"Finalizado em "_s));
        QCOMPARE(auditoria.value(4), caso.MotivoGuardado.isEmpty()
                                         ? QString()
                                         : u"Motivo da finalização: "_s + caso.MotivoGuardado);
        // The list, read again under "Abertos", no longer holds it.
        QVERIFY(std::none_of(FPagina->Registros().cbegin(), FPagina->Registros().cend(),
                             [id](const TCompraPedidoItemListagem &ALinha) { return ALinha.Id == id; }));
    }

    // Someone else reversed the order while it was on the screen: the page's reversal is refused by the
    // server in a warning, and the page keeps showing the order as it read it, its buttons in place.
    void acaoRecusadaMantemOPedido()
    {
        const TCompraPedidoAcessoRemoto api = API();
        TCompraPedidoGravacao dados;
        dados.IdFornecedor = IdFornecedor(CFornecedor);
        dados.PedidoEmUtc = QDateTime::currentDateTimeUtc();
        dados.FormaDesconto = u"V"_s;
        const TCompraPedidoOpcaoApresentacao unidade =
            API().ListarProdutosCompraveis(1, 50, CCafe).Produtos.value(0).Apresentacoes.value(0);
        QVERIFY(unidade.Id > 0);
        dados.Itens = {{unidade.Id, TNumeroDecimal::DeInteiro(2), TNumeroDecimal::DeInteiro(10), {}, {}}};
        const TCompraPedido criado = api.Criar(dados);
        const TCompraPedido liberado = api.Liberar(criado.Id, criado.Versao);
        Abrir();
        QVERIFY(SelecionarNaLista(liberado.Id));
        AbrirSelecionado();
        QCOMPARE(Selo(), u"Aberto · aguardando entrega"_s);
        api.Estornar(liberado.Id, liberado.Versao, u"Lançado por engano"_s);

        TDialogosRoteirizadosInstalados dialogos;
        QStringList caixa;
        dialogos->ResponderModal(MotivoDigitado(u"Sem entrega"_s, &caixa));
        TeclaEm(FPagina->btnEstornar, Qt::Key_Return);
        Reativar();
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(Textos(*dialogos).size(), 1);
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.at(0).Texto.startsWith(u"Este cadastro foi alterado por outro usuário"_s),
                 qPrintable(avisos.at(0).Texto));
        QCOMPARE(FPagina->RegistroAtual()->Versao, liberado.Versao);
        QCOMPARE(Selo(), u"Aberto · aguardando entrega"_s);
        QCOMPARE(BotoesCiclo(), (QStringList{u"Estornar"_s, u"Duplicar"_s}));
        QVERIFY(FPagina->btnEstornar->isEnabled());
        QCOMPARE(api.Obter(liberado.Id).MotivoEstorno, u"Lançado por engano"_s);

        // Back in the list, read again, the order shows as the server has it.
        Tecla(Qt::Key_Escape);
        QVERIFY(SelecionarNaLista(liberado.Id));
        QCOMPARE(NaLista(3), u"Estornado"_s);
    }

    // A draft whose note of 1,000 characters (past the 250 a person may type) was stored by another channel:
    // edited, the note cleared (or one letter of it deleted) and brought back with Ctrl+Z, then saved. The
    // server keeps the note as it was: the undo had come back as its first 250 characters, or with the letter
    // before the cursor taken ("Guardada" read "Gurdada").
    void notaGuardadaDesfeitaVoltaInteira_data()
    {
        QTest::addColumn<bool>("tudo");
        QTest::newRow("apagada inteira") << true;
        QTest::newRow("uma letra apagada") << false;
    }
    void notaGuardadaDesfeitaVoltaInteira()
    {
        QFETCH(bool, tudo);
        const TCompraPedidoAcessoRemoto api = API();
        QString nota;
        for (int i = 1; nota.size() < 1000; ++i)
            nota += u"Guardada pelo portal do fornecedor, entrega %1 na doca norte. "_s.arg(i);
        nota.truncate(1000);
        TCompraPedidoGravacao dados;
        dados.IdFornecedor = IdFornecedor(CFornecedor);
        dados.PedidoEmUtc = QDateTime::currentDateTimeUtc();
        dados.FormaDesconto = u"V"_s;
        dados.Observacao = nota;
        const TCompraPedidoOpcaoApresentacao unidade =
            API().ListarProdutosCompraveis(1, 50, CCafe).Produtos.value(0).Apresentacoes.value(0);
        QVERIFY(unidade.Id > 0);
        dados.Itens = {{unidade.Id, TNumeroDecimal::DeInteiro(2), TNumeroDecimal::DeInteiro(10), {}, {}}};
        const TCompraPedido criado = api.Criar(dados);
        QCOMPARE(criado.Observacao, nota);
        Abrir();
        QVERIFY(SelecionarNaLista(criado.Id));
        AbrirSelecionado();
        TDialogosRoteirizadosInstalados dialogos;
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        TCampoTextoLongo *memo = FPagina->memObservacao;
        QCOMPARE(memo->Texto(), nota);
        if (tudo) {
            TeclaEm(memo, Qt::Key_A, Qt::ControlModifier);
        } else {
            // The cursor after "Gua" of the first "Guardada"; the "a" after it deleted.
            TeclaEm(memo, Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(memo, Qt::Key_Right);
        }
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->Texto().size(), tudo ? 0 : 999);
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->Texto(), nota);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(api.Obter(criado.Id).Observacao, nota);
    }

    // The demo's draft deleted from the list after the question: gone from the list and from the server. An
    // open order's row leaves "Excluir" disabled.
    void rascunhoExcluidoDaLista()
    {
        const TCompraPedidoAcessoRemoto api = API();
        qint64 rascunho = 0;
        for (const TCompraPedidoItemListagem &linha : api.Listar(1, 50, QString(), u"R"_s).Pedidos)
            rascunho = linha.Id; // the oldest: the demo's
        QVERIFY(rascunho > 0);
        const qint64 numero = api.Obter(rascunho).Numero;
        Abrir();
        TBotao *excluir = Botao("btnExcluir");
        QVERIFY(SelecionarNaLista(PedidoAberto(u"AGUARDANDO"_s)));
        QVERIFY(!excluir->isEnabled());
        QVERIFY(SelecionarNaLista(rascunho));
        QVERIFY(excluir->isEnabled());

        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderSim();
        TeclaEm(excluir, Qt::Key_Return);
        QCOMPARE(Textos(*dialogos), QStringList{u"Excluir o pedido de compra nº %1?"_s.arg(numero)});
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QVERIFY(Ausente(api, rascunho));
        QVERIFY(std::none_of(
            FPagina->Registros().cbegin(), FPagina->Registros().cend(),
            [rascunho](const TCompraPedidoItemListagem &ALinha) { return ALinha.Id == rascunho; }));
    }
};

// The person these pages are written for types "," as the decimal separator and dates as dd/mm/yyyy.
QUELVORA_PRINCIPAL_DE_TESTE(tst_compra_pedido_simulador)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteCompraPedidoSimulador teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_compra_pedido_simulador

#include "tst_compra_pedido_simulador.moc"
