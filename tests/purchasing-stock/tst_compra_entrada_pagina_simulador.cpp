// The goods receipt page against the API simulator, as a person walks it with the keyboard in a unit that
// counts: the supplier's NF-e uploaded and its unknown line given a product, the goods counted short, the
// count kept through an edit, the entry finished through its divergences and reversed; then the divergences
// the demo's finished entry left, a shortage settled in part and a surplus in full on the divergences page.
// Each step is read back from what the server keeps.
#include "catalog/configuracao_compra_acesso_remoto.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/selo.h"
#include "purchasing-stock/compra_divergencia_acesso_remoto.h"
#include "purchasing-stock/compra_divergencia_form.h"
#include "purchasing-stock/compra_divergencia_resolucao_form.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "purchasing-stock/compra_entrada_divergencia_form.h"
#include "purchasing-stock/compra_entrada_form.h"
#include "purchasing-stock/compra_entrada_item_form.h"
#include "purchasing-stock/compra_exibicao.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/paginas_estoque.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_compra_entrada_pagina_simulador {

namespace {

void TeclaEm(QWidget *AControle, Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    AControle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(AControle, ATecla, AModificadores);
}

void Teclar(const QString &ATexto)
{
    for (const QChar caractere : ATexto)
        QTest::keyClicks(QApplication::focusWidget(), QString(caractere));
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

// The texts of the messages the page showed, in order (the windows it ran are left out).
QStringList Textos(const TDialogosRoteirizados &ADialogos)
{
    QStringList textos;
    for (const TChamadaDialogo &chamada : ADialogos.Chamadas())
        if (chamada.Tipo != TTipoChamadaDialogo::tcModal)
            textos.append(chamada.Texto);
    return textos;
}

// "product | presentation quantity" of each received line the server keeps.
QStringList Recebidos(const TCompraEntrada &AEntrada)
{
    QStringList linhas;
    for (const TCompraEntradaItem &item : AEntrada.Itens)
        linhas.append(item.DescricaoProduto + u" | "_s + item.QuantidadeApresentacao.ParaTextoInvariante());
    return linhas;
}

// A dialog left open after Enter is a refusal: its marks are printed and it is closed.
int Resultado(QDialog *ADialogo)
{
    if (ADialogo->isVisible()) {
        ADialogo->reject();
        return int(QDialog::Rejected);
    }
    return ADialogo->result();
}

// The line dialog as a person fills it for an order item: AProduto's code, "Unidade (UN)", AQuantidade
// and, when given, APreco, then the first order item of "Pedido"; ANoDialogo receives what the dialog shows
// before Confirmar (the order item, the presentation, the quantity and the price).
std::function<int(QDialog *)> LinhaDoPedidoNoDialogo(int AProduto, const QString &AQuantidade,
                                                     const QString &APreco, QStringList *ANoDialogo)
{
    return [=](QDialog *ADialogo) {
        auto *dialogo = qobject_cast<TfrmCompraEntradaItem *>(ADialogo);
        if (!dialogo || !Ativar(dialogo))
            return int(QDialog::Rejected);
        dialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
        Teclar(QString::number(AProduto));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        dialogo->cmbApresentacao->setFocus(Qt::TabFocusReason);
        dialogo->cmbApresentacao->setCurrentIndex(dialogo->cmbApresentacao->findText(u"Unidade (UN)"_s));
        Redigitar(dialogo->edtQuantidade, AQuantidade);
        if (!APreco.isEmpty())
            Redigitar(dialogo->edtPrecoUnitario, APreco);
        dialogo->cmbPedido->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialogo->cmbPedido, Qt::Key_Down);
        *ANoDialogo = QStringList{dialogo->cmbPedido->currentText(), dialogo->cmbApresentacao->currentText(),
                                  dialogo->edtQuantidade->text(), dialogo->edtPrecoUnitario->text()};
        TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
        return Resultado(dialogo);
    };
}

} // namespace

class TTesteCompraEntradaPaginaSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TCompraEntradaForm> FPagina;

    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    TCompraEntradaAcessoRemoto API() const
    {
        return TCompraEntradaAcessoRemoto(FSessao->ClienteHTTP(), Contexto());
    }

    void ModoDaUnidade(const QString &AModo)
    {
        const TConfiguracaoCompraAcessoRemoto configuracao(FSessao->ClienteHTTP(), Contexto());
        const TConfiguracaoCompra atual = configuracao.Obter();
        configuracao.Atualizar(TConfiguracaoCompraGravacao{AModo, atual.Versao});
    }

    void Abrir()
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"compras-entradas"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        FPagina.reset(static_cast<TCompraEntradaForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    void Reativar()
    {
        QCoreApplication::processEvents();
        FPagina->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    int IdProduto(const QString &ADescricao) const
    {
        for (const TCompraEntradaOpcaoProduto &produto :
             API().ListarProdutosCompraveis(1, 50, ADescricao).Produtos)
            if (produto.Descricao == ADescricao)
                return produto.Id;
        return 0;
    }

    QTableWidget *Lista() const { return Controle<QTableWidget>(FPagina.get(), "grdResultados"); }

    // F5, then the row of entry AId reached with the arrow keys and opened with a double click.
    void AbrirDaLista(qint64 AId)
    {
        Tecla(Qt::Key_F5);
        TeclaEm(Lista(), Qt::Key_Home, Qt::ControlModifier);
        for (int passo = 0; passo <= FPagina->Registros().size(); ++passo) {
            if (FPagina->RegistroSelecionado() && FPagina->RegistroSelecionado()->Id == AId)
                break;
            QTest::keyClick(Lista(), Qt::Key_Down);
        }
        QVERIFY(FPagina->RegistroSelecionado() && FPagina->RegistroSelecionado()->Id == AId);
        QTableWidget *grade = Lista();
        const QPoint celula = grade->visualItemRect(grade->item(grade->currentRow(), 1)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    // The counting dialog answered from the keyboard: ACONTAGENS typed in "Contado" row by row, Confirmar;
    // what the expected column showed is kept in AEsperado.
    static std::function<int(QDialog *)> Contagem(const QStringList &AContagens, QStringList *AEsperado)
    {
        return [AContagens, AEsperado](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TfrmCompraConferencia *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            for (int linha = 0; linha < dialogo->grdItens->rowCount(); ++linha) {
                const QTableWidgetItem *esperado =
                    dialogo->grdItens->item(linha, TfrmCompraConferencia::ccEsperado);
                AEsperado->append(esperado ? esperado->text() : QString());
            }
            for (int linha = 0; linha < AContagens.size(); ++linha) {
                dialogo->grdItens->setFocus(Qt::TabFocusReason);
                dialogo->grdItens->setCurrentCell(linha, TfrmCompraConferencia::ccContado);
                Teclar(AContagens.at(linha));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
            return Resultado(dialogo);
        };
    }

    qint64 IdMostrado() const { return FPagina->RegistroAtual() ? FPagina->RegistroAtual()->Id : 0; }

    // The demo's pen ("Caneta esferográfica azul") in ACanetas, and its item still pending on an open order,
    // whose supplier goes to AFornecedor.
    TCompraEntradaItemPendentePedido PendenteDasCanetas(int &ACanetas, int &AFornecedor) const
    {
        ACanetas = IdProduto(u"Caneta esferográfica azul"_s);
        return ACanetas > 0 ? PendenteDoProduto(ACanetas, AFornecedor) : TCompraEntradaItemPendentePedido();
    }

    // The supplier of the entry being made, as a person gives it: its code typed, Tab.
    void EscolherFornecedor(int AFornecedor)
    {
        FPagina->fraFornecedor->CampoCodigo()->setFocus(Qt::TabFocusReason);
        Teclar(QString::number(AFornecedor));
        Tecla(Qt::Key_Tab);
        QCOMPARE(FPagina->fraFornecedor->ItemSelecionado().Id, AFornecedor);
    }

    // The document shown made an internal one numbered ANumero.
    void DocumentoInterno(const QString &ANumero)
    {
        FPagina->cmbTipoDocumento->setFocus(Qt::TabFocusReason);
        FPagina->cmbTipoDocumento->setCurrentIndex(FPagina->cmbTipoDocumento->findText(u"INTERNO"_s));
        Redigitar(FPagina->edtNumeroDocumento, ANumero);
    }

    // The entry saved as one paid elsewhere: "Sem pagamento" marked, Ctrl+S; nothing is said and the entry
    // is shown.
    void GravarSemPagamento(const TDialogosRoteirizados &ADialogos)
    {
        if (!FPagina->chkSemPagamento->isChecked())
            TeclaEm(FPagina->chkSemPagamento, Qt::Key_Space);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(ADialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    // The open purchase orders' item still pending of product AProduto, and its supplier in AFornecedor.
    TCompraEntradaItemPendentePedido PendenteDoProduto(int AProduto, int &AFornecedor) const
    {
        TCompraEntradaItemPendentePedido pendente;
        const TCompraPedidoAcessoRemoto pedidos(FSessao->ClienteHTTP(), Contexto());
        for (const TCompraPedidoItemListagem &linha : pedidos.Listar(1, 50, QString(), u"A"_s).Pedidos)
            for (const TCompraEntradaItemPendentePedido &item :
                 API().ListarItensPendentes(linha.IdFornecedor))
                if (item.IdProduto == AProduto) {
                    AFornecedor = linha.IdFornecedor;
                    pendente = item;
                }
        return pendente;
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

    // The demo NF-e of two lines in a unit that counts: one line recognised, the other given its product in
    // the line dialog; 24 of the 25 kg of sugar counted and the other line counted 0; the count kept through
    // an edit; finished through the divergences and reversed with a reason.
    void notaContadaFinalizadaEstornada()
    {
        ModoDaUnidade(u"C"_s);
        const int sabonete = IdProduto(u"Sabonete neutro 90 g"_s);
        QVERIFY(sabonete > 0);
        Abrir();
        QCOMPARE(FPagina->ModoEntrada().ModoEntrada, u"C"_s);

        // a) the upload.
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *arquivo = qobject_cast<QFileDialog *>(ADialogo);
            if (!arquivo || arquivo->objectName() != u"dlgEscolherArquivo"_s)
                return int(QDialog::Rejected);
            arquivo->selectFile(QStringLiteral(
                QUELVORA_FONTES "/tools/api-simulator/demonstracao/nfe_atacadao_paulista.xml"));
            return int(QDialog::Accepted);
        });
        QAction *importar = FPagina->FMenuNovo->findChild<QAction *>(u"FItemImportarXML"_s);
        QVERIFY(importar && importar->isEnabled());
        importar->trigger();
        QCOMPARE(Textos(*dialogos),
                 QStringList{u"A nota tem 2 itens e o Quelvora reconheceu 1. Escolha o produto das linhas "
                             u"restantes antes de finalizar a entrada."_s});
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 id = IdMostrado();
        QVERIFY(id > 0);
        Reativar();

        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QTableWidget *linhas = FPagina->FSecaoItens->Grade();
        int semProduto = -1;
        for (int linha = 0; linha < linhas->rowCount(); ++linha)
            if (linhas->item(linha, 0) && linhas->item(linha, 0)->text().startsWith(u"(sem produto) "_s))
                semProduto = linha;
        QVERIFY(semProduto >= 0);
        QString titulo;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TfrmCompraEntradaItem *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            titulo = dialogo->windowTitle();
            dialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
            Teclar(QString::number(sabonete));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
            return Resultado(dialogo);
        });
        TeclaEm(linhas, Qt::Key_Home, Qt::ControlModifier);
        for (int passo = 0; passo < semProduto; ++passo)
            QTest::keyClick(linhas, Qt::Key_Down);
        TeclaEm(FPagina->FSecaoItens->btnAlterar(), Qt::Key_Space);
        QCOMPARE(titulo, u"Linha da nota sem produto"_s);
        Reativar();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        TCompraEntrada guardada = API().Obter(id);
        QCOMPARE(Recebidos(guardada),
                 (QStringList{u"Açúcar cristal a granel | 25"_s, u"Sabonete neutro 90 g | 24"_s}));

        // b) the count: the sugar one kilo short, the soap not there.
        QVERIFY(FPagina->btnConferir->isVisible() && FPagina->btnConferir->isEnabled());
        QStringList esperado;
        dialogos->ResponderModal(Contagem({u"24"_s, u"0"_s}, &esperado));
        TeclaEm(FPagina->btnConferir, Qt::Key_Space);
        Reativar();
        QCOMPARE(esperado.size(), 2);
        QVERIFY(!esperado.first().isEmpty());
        QCOMPARE(FPagina->btnConferir->text(), u"Conferir de novo"_s);
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        guardada = API().Obter(id);
        QCOMPARE(Recebidos(guardada), QStringList{u"Açúcar cristal a granel | 24"_s});

        // c) finished through the divergences, then reversed.
        QStringList divergencias;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TfrmCompraEntradaDivergencia *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            divergencias.append(dialogo->btnConfirmar()->text());
            divergencias.append(QString::number(dialogo->grdDivergencias->rowCount()));
            TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
            return Resultado(dialogo);
        });
        TeclaEm(FPagina->btnFinalizar, Qt::Key_Space);
        Reativar();
        QCOMPARE(divergencias.value(0), u"Finalizar assim mesmo"_s);
        QVERIFY(divergencias.value(1).toInt() > 0);
        QCOMPARE(Controle<TSelo>(FPagina.get(), "FSeloSituacao")->Texto(), u"Finalizada"_s);
        QCOMPARE(API().Obter(id).Situacao, u"F"_s);

        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *caixa = qobject_cast<QInputDialog *>(ADialogo);
            if (!caixa || !Ativar(caixa))
                return int(QDialog::Rejected);
            caixa->findChild<QLineEdit *>()->setFocus(Qt::TabFocusReason);
            Teclar(u"Nota em duplicidade"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return Resultado(caixa);
        });
        TeclaEm(FPagina->btnEstornar, Qt::Key_Space);
        Reativar();
        QCOMPARE(Controle<TSelo>(FPagina.get(), "FSeloSituacao")->Texto(), u"Estornada"_s);
        guardada = API().Obter(id);
        QCOMPARE(guardada.Situacao, u"E"_s);
        QCOMPARE(guardada.MotivoEstorno, u"Nota em duplicidade"_s);
    }
    // In a blind unit the demo's pending entry (3 kg of sugar) is counted without seeing what the invoice
    // expects: 2 counted, and an edit saved keeps the count.
    void contagemCega()
    {
        ModoDaUnidade(u"G"_s);
        qint64 pendente = 0;
        for (const TCompraEntradaItemListagem &linha : API().Listar(1, 50, QString(), u"P"_s, 0).Entradas)
            if (linha.NumeroDocumento == u"4530"_s)
                pendente = linha.Id;
        QVERIFY(pendente > 0);
        Abrir();
        QCOMPARE(FPagina->ModoEntrada().ModoEntrada, u"G"_s);
        AbrirDaLista(pendente);
        TDialogosRoteirizadosInstalados dialogos;
        QStringList esperado;
        dialogos->ResponderModal(Contagem({u"2"_s}, &esperado));
        TeclaEm(FPagina->btnConferir, Qt::Key_Space);
        Reativar();
        QCOMPARE(esperado, QStringList{QString()});
        QCOMPARE(Recebidos(API().Obter(pendente)), QStringList{u"Açúcar cristal a granel | 2"_s});
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TCompraEntrada guardada = API().Obter(pendente);
        QCOMPARE(Recebidos(guardada), QStringList{u"Açúcar cristal a granel | 2"_s});
        QVERIFY(guardada.IdUsuarioConferencia > 0);
    }
    // An entry typed by hand: the supplier, an NF-e with its key and one line, paid in 30 and 60 days, and
    // an internal document of one line without payment. The server keeps both documents as typed.
    void duasNotasDigitadas()
    {
        int fornecedor = 0;
        for (const TCompraEntradaItemListagem &linha : API().Listar(1, 50, QString(), QString(), 0).Entradas)
            if (linha.NumeroDocumento == u"4530"_s)
                fornecedor = linha.IdFornecedor;
        const int sabonete = IdProduto(u"Sabonete neutro 90 g"_s);
        const int acucar = IdProduto(u"Açúcar cristal a granel"_s);
        QVERIFY(fornecedor > 0 && sabonete > 0 && acucar > 0);
        Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        EscolherFornecedor(fornecedor);
        QCOMPARE(FPagina->Documentos().size(), 1);
        QCOMPARE(FPagina->cmbTipoDocumento->currentText(), u"NFE"_s);
        const QString chave = u"35261211222333000181550010000070011000070010"_s;
        Redigitar(FPagina->edtSerieDocumento, u"1"_s);
        Redigitar(FPagina->edtNumeroDocumento, u"7001"_s);
        Redigitar(FPagina->edtChaveAcesso, chave);

        const auto linhaNoDialogo = [](int AProduto, const QString &AQuantidade, const QString &APreco) {
            return [=](QDialog *ADialogo) {
                auto *dialogo = qobject_cast<TfrmCompraEntradaItem *>(ADialogo);
                if (!dialogo || !Ativar(dialogo))
                    return int(QDialog::Rejected);
                dialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
                Teclar(QString::number(AProduto));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                Redigitar(dialogo->edtQuantidade, AQuantidade);
                Redigitar(dialogo->edtPrecoUnitario, APreco);
                TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
                return Resultado(dialogo);
            };
        };
        dialogos->ResponderModal(linhaNoDialogo(sabonete, u"10"_s, Num(u"2,50"_s)));
        TeclaEm(FPagina->FSecaoItens->btnAdicionar(), Qt::Key_Return);
        Reativar();
        QCOMPARE(FPagina->Linhas().size(), 1);
        Redigitar(FPagina->edtPrazos, u"30/60"_s);
        TeclaEm(FPagina->btnGerarParcelas, Qt::Key_Return);
        QCOMPARE(FPagina->Parcelas().size(), 2);

        TeclaEm(FPagina->btnAdicionarDocumento, Qt::Key_Return);
        QCOMPARE(FPagina->Documentos().size(), 2);
        QCOMPARE(FPagina->IndiceDocumento(), 1);
        QCOMPARE(FPagina->cmbTipoDocumento->currentText(), u"INTERNO"_s);
        Redigitar(FPagina->edtNumeroDocumento, u"INT-1"_s);
        dialogos->ResponderModal(linhaNoDialogo(acucar, u"5"_s, Num(u"3"_s)));
        TeclaEm(FPagina->FSecaoItens->btnAdicionar(), Qt::Key_Return);
        Reativar();
        GravarSemPagamento(*dialogos);

        const TCompraEntrada guardada = API().Obter(IdMostrado());
        QCOMPARE(guardada.IdFornecedor, fornecedor);
        QCOMPARE(guardada.Documentos.size(), 2);
        const TCompraDocumento &nfe = guardada.Documentos.at(0);
        const TCompraDocumento &interno = guardada.Documentos.at(1);
        QCOMPARE(nfe.TipoDocumento + u' ' + nfe.SerieDocumento + u' ' + nfe.NumeroDocumento + u' ' +
                     nfe.ChaveAcesso,
                 u"NFE 1 7001 "_s + chave);
        QCOMPARE(nfe.ValorTotal.ParaTextoInvariante(), u"25"_s);
        QStringList parcelas;
        for (const TCompraDocumentoParcela &parcela : nfe.Parcelas)
            parcelas.append(parcela.Vencimento.toString(u"dd/MM/yyyy"_s) + u" | "_s +
                            parcela.ValorParcela.ParaTextoInvariante());
        const QDate emissao = nfe.EmitidoEmUtc.toLocalTime().date();
        QCOMPARE(parcelas, (QStringList{emissao.addDays(30).toString(u"dd/MM/yyyy"_s) + u" | 12.5"_s,
                                        emissao.addDays(60).toString(u"dd/MM/yyyy"_s) + u" | 12.5"_s}));
        QCOMPARE(interno.TipoDocumento + u' ' + interno.NumeroDocumento + u' ' + interno.ChaveAcesso,
                 u"INTERNO INT-1 "_s);
        QCOMPARE(interno.Itens.size(), 1);
        QCOMPARE(interno.ValorTotal.ParaTextoInvariante(), u"15"_s);
        QVERIFY(interno.Parcelas.isEmpty());
        QCOMPARE(Recebidos(guardada),
                 (QStringList{u"Sabonete neutro 90 g | 10"_s, u"Açúcar cristal a granel | 5"_s}));
    }

    // The demo's finished entry left an open shortage of 0,5 kg and an open surplus of 0,25 kg of sugar: on
    // the divergences page, reached with the arrow keys, the shortage is settled in part with an abatement
    // and the surplus in full as returned goods, each read back from the server.
    void divergenciasAcertadas()
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"compras-divergencias"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        std::unique_ptr<TCompraDivergenciaForm> divergencias(
            static_cast<TCompraDivergenciaForm *>(pagina.Formulario));
        divergencias->resize(1280, 900);
        divergencias->show();
        QApplication::setActiveWindow(divergencias.get());
        QVERIFY(QTest::qWaitForWindowActive(divergencias.get()));
        const TCompraDivergenciaAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());

        // The open row of ATipo with base quantity ABase, reached with the arrow keys; its id.
        const auto Alcancar = [&](const QString &ATipo, const char *ABase) -> qint64 {
            qint64 alvo = 0;
            for (const TCompraDivergenciaItemListagem &item : divergencias->Divergencias())
                if (item.TipoDivergencia == ATipo && item.QuantidadeResolvida.EhZero() &&
                    item.QuantidadeBase == TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ABase)))
                    alvo = item.Id;
            if (alvo == 0)
                return 0;
            divergencias->grdDivergencias->setFocus(Qt::TabFocusReason);
            for (int passo = 0; passo <= divergencias->Divergencias().size(); ++passo) {
                if (divergencias->Selecionada().Id == alvo)
                    break;
                QTest::keyClick(divergencias->grdDivergencias, Qt::Key_Down);
            }
            return divergencias->Selecionada().Id == alvo ? alvo : 0;
        };
        // The settlement dialog answered from the keyboard: the motive ADescidas items down, the quantity
        // retyped when given, Enter on "Registrar acerto".
        TDialogosRoteirizadosInstalados dialogos;
        QStringList abertos;
        const auto Acertar = [&](int ADescidas, const QString &AQuantidade) {
            dialogos->ResponderModal([&, ADescidas, AQuantidade](QDialog *ADialogo) {
                auto *dialogo = qobject_cast<TfrmCompraDivergenciaResolucao *>(ADialogo);
                if (!dialogo || !Ativar(dialogo))
                    return int(QDialog::Rejected);
                abertos.append(dialogo->lblPendente->text());
                for (int i = 0; i < ADescidas; ++i)
                    QTest::keyClick(dialogo->cmbMotivo, Qt::Key_Down);
                if (!AQuantidade.isEmpty())
                    Redigitar(dialogo->edtQuantidade, Num(AQuantidade));
                TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
                return Resultado(dialogo);
            });
            TeclaEm(divergencias->btnResolver, Qt::Key_Space);
        };

        const qint64 falta = Alcancar(u"F"_s, "0.5");
        QVERIFY(falta > 0);
        QVERIFY(divergencias->lblDetalhe->text().startsWith(u"A nota "_s));
        QVERIFY(divergencias->btnResolver->isEnabled());
        Acertar(2, u"0,2"_s); // "Abatimento concedido"
        QCOMPARE(abertos.value(0), u"Em aberto: "_s + Num(u"0,500"_s) + u" KG, no valor de "_s +
                                       TextoValorCompra(api.Obter(falta).ValorDivergente) + u'.');
        const TCompraDivergencia acertada = api.Obter(falta);
        QCOMPARE(acertada.QuantidadeResolvida, TNumeroDecimal::DeTextoInvariante(u"0.2"_s));
        QCOMPARE(acertada.Resolucoes.size(), 1);
        QCOMPARE(acertada.Resolucoes.first().Motivo, u"ABATIMENTO"_s);
        QVERIFY(acertada.Pendente());

        const qint64 sobra = Alcancar(u"S"_s, "0.25");
        QVERIFY(sobra > 0);
        QVERIFY(divergencias->lblDetalhe->text().startsWith(u"Chegaram "_s));
        Acertar(2, QString()); // "Excedente devolvido", all that is open
        const TCompraDivergencia devolvida = api.Obter(sobra);
        QVERIFY(devolvida.Resolvida());
        QCOMPARE(devolvida.Resolucoes.first().Motivo, u"DEVOLUCAO"_s);
        // Settled, it leaves the open list; the shortage stays, in part.
        QVERIFY(
            std::none_of(divergencias->Divergencias().cbegin(), divergencias->Divergencias().cend(),
                         [sobra](const TCompraDivergenciaItemListagem &AItem) { return AItem.Id == sobra; }));
        QVERIFY(
            std::any_of(divergencias->Divergencias().cbegin(), divergencias->Divergencias().cend(),
                        [falta](const TCompraDivergenciaItemListagem &AItem) { return AItem.Id == falta; }));
        QCOMPARE(Textos(*dialogos), (QStringList{u"Acerto registrado."_s, u"Acerto registrado."_s}));
    }

    // A person's walk of a pen line typed in units, 24 at 2,00 (48,00), then given its order item: the order
    // list names the balance as it is read (11 units), the line goes over to 2 boxes at 24,00 and the entry
    // the server keeps is worth 48,00; reopened, the line names the balance the same. Made with Novo after
    // F5, it is in the list when the person goes back.
    void linhaConvertidaGuardaOValor()
    {
        ModoDaUnidade(u"D"_s);
        int canetas = 0;
        int fornecedor = 0;
        const TCompraEntradaItemPendentePedido pendente = PendenteDasCanetas(canetas, fornecedor);
        QVERIFY(canetas > 0 && fornecedor > 0);
        Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        Tecla(Qt::Key_F5);
        const qsizetype antes = FPagina->Registros().size();
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        EscolherFornecedor(fornecedor);
        DocumentoInterno(u"CAN-VALOR"_s);
        QStringList noDialogo;
        dialogos->ResponderModal(LinhaDoPedidoNoDialogo(canetas, u"24"_s, u"2,00"_s, &noDialogo));
        TeclaEm(FPagina->FSecaoItens->btnAdicionar(), Qt::Key_Return);
        Reativar();
        QCOMPARE(noDialogo, (QStringList{u"Pedido %1 - saldo 11 UN"_s.arg(pendente.NumeroPedido),
                                         u"Caixa com 12 (CX)"_s, u"2"_s, Num(u"24,0000"_s)}));
        QCOMPARE(FPagina->lblTotalDocumento->text(), u"Total do documento: "_s + Num(u"48,00"_s));
        GravarSemPagamento(*dialogos);
        const qint64 entrada = IdMostrado();
        const TCompraEntrada guardada = API().Obter(entrada);
        QStringList linhas;
        for (const TCompraDocumento &documento : guardada.Documentos)
            for (const TCompraDocumentoItem &item : documento.Itens)
                linhas.append(item.QuantidadeDocumento.ParaTextoInvariante() + u" x "_s +
                              item.PrecoUnitario.ParaTextoInvariante() + u" = "_s +
                              (item.QuantidadeDocumento * item.PrecoUnitario)
                                  .Arredondar(2, maMeioParaPar)
                                  .ParaTextoComEscala(2));
        QCOMPARE(linhas, QStringList{u"2 x 24 = 48.00"_s});

        // Opened again with F4 and Alterar, the line, which knows only its own presentation, names the
        // balance as the new line did, never as a share of a box; confirmed untouched and saved, the server
        // keeps the 2 boxes and the link.
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QStringList reaberto;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TfrmCompraEntradaItem *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            reaberto = QStringList{dialogo->cmbPedido->currentText(), dialogo->cmbApresentacao->currentText(),
                                   dialogo->edtQuantidade->text()};
            TeclaEm(dialogo->btnConfirmar(), Qt::Key_Return);
            return Resultado(dialogo);
        });
        TeclaEm(FPagina->FSecaoItens->Grade(), Qt::Key_Home, Qt::ControlModifier);
        TeclaEm(FPagina->FSecaoItens->btnAlterar(), Qt::Key_Space);
        QCOMPARE(reaberto, (QStringList{noDialogo.first(), u"Caixa com 12 (CX)"_s, u"2"_s}));
        Reativar();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QStringList guardadas;
        for (const TCompraEntradaItem &item : API().Obter(entrada).Itens)
            guardadas.append(
                item.SiglaUnidadeMedida + u' ' + item.QuantidadeApresentacao.ParaTextoInvariante() +
                u" = "_s + item.QuantidadeBase.ParaTextoInvariante() + u" | pedido "_s +
                QString::number(item.IdCompraPedidoItem) + u" | base "_s + item.SiglaUnidadeBase);
        QCOMPARE(guardadas,
                 QStringList{u"CX 2 = 24 | pedido %1 | base UN"_s.arg(pendente.IdCompraPedidoItem)});
        // Voltar: the entry just made is in the list, as its current row, without F5.
        TeclaEm(FPagina->findChild<TBotao *>(u"btnVoltar"_s), Qt::Key_Return);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QCOMPARE(FPagina->Registros().size(), antes + 1);
        QVERIFY(FPagina->RegistroSelecionado() && FPagina->RegistroSelecionado()->Id == entrada);
    }

    // The demo's box of 12 pens of which one unit came: the line dialog given 11 units and the order item
    // keeps 11 units; "Pedidos" brings the 11 units left as units, and the entry finished receives exactly
    // 11 for the order, which then has nothing left. Each read back from what the server keeps.
    void caixaComOnzeUnidadesRestantes()
    {
        ModoDaUnidade(u"D"_s);
        int canetas = 0;
        int fornecedor = 0;
        const TCompraEntradaItemPendentePedido pendente = PendenteDasCanetas(canetas, fornecedor);
        QVERIFY(canetas > 0 && fornecedor > 0);
        QCOMPARE(pendente.QuantidadeSaldoBase, TNumeroDecimal::DeInteiro(11));
        Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        const auto nova = [&] {
            // From the entry shown the focus may rest on a grid, where F2 edits a cell: "Novo" itself.
            Reativar();
            TeclaEm(FPagina->findChild<TBotao *>(u"btnNovo"_s), Qt::Key_Return);
            QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
            EscolherFornecedor(fornecedor);
            DocumentoInterno(u"CAN-%1"_s.arg(FPagina->Linhas().size() + 1));
        };
        const auto canetasRecebidas = [&](const TCompraEntrada &AEntrada) {
            QStringList linhas;
            for (const TCompraEntradaItem &item : AEntrada.Itens)
                if (item.IdProduto == canetas)
                    linhas.append(item.SiglaUnidadeMedida + u' ' +
                                  item.QuantidadeApresentacao.ParaTextoInvariante() + u" = "_s +
                                  item.QuantidadeBase.ParaTextoInvariante() + u" | pedido "_s +
                                  QString::number(item.IdCompraPedidoItem));
            return linhas;
        };
        const QString pedido = u" | pedido "_s + QString::number(pendente.IdCompraPedidoItem);

        // a) The line dialog: "Unidade", 11, then the order item: still 11 units.
        nova();
        QStringList noDialogo;
        dialogos->ResponderModal(LinhaDoPedidoNoDialogo(canetas, u"11"_s, QString(), &noDialogo));
        TeclaEm(FPagina->FSecaoItens->btnAdicionar(), Qt::Key_Return);
        Reativar();
        QCOMPARE(noDialogo, (QStringList{u"Pedido %1 - saldo 11 UN"_s.arg(pendente.NumeroPedido),
                                         u"Unidade (UN)"_s, u"11"_s, Num(u"2,0000"_s)}));
        GravarSemPagamento(*dialogos);
        QCOMPARE(canetasRecebidas(API().Obter(IdMostrado())), QStringList{u"UN 11 = 11"_s + pedido});

        // b) "Pedidos" on another entry: the 11 units come as 11 units at the unit's price; finished, the
        // order item received exactly them and is no longer pending.
        dialogos->Limpar();
        nova();
        TeclaEm(FPagina->btnTrazerItensPedidos, Qt::Key_Return);
        const auto trazida =
            std::find_if(FPagina->Linhas().cbegin(), FPagina->Linhas().cend(),
                         [&](const TCompraEntradaLinha &ALinha) { return ALinha.IdProduto == canetas; });
        QVERIFY(trazida != FPagina->Linhas().cend());
        QCOMPARE(trazida->SiglaUnidadeMedida + u' ' + trazida->Quantidade.ParaTextoInvariante() + u" a "_s +
                     trazida->PrecoUnitario.ParaTextoInvariante(),
                 u"UN 11 a 2"_s);
        GravarSemPagamento(*dialogos);
        const qint64 entrada = IdMostrado();
        QCOMPARE(canetasRecebidas(API().Obter(entrada)), QStringList{u"UN 11 = 11"_s + pedido});
        dialogos->Limpar();
        dialogos->ResponderSim();
        TeclaEm(FPagina->btnFinalizar, Qt::Key_Space);
        QCOMPARE(API().Obter(entrada).Situacao, u"F"_s);
        const QList<TCompraEntradaItemPendentePedido> depois = API().ListarItensPendentes(fornecedor);
        QVERIFY(
            std::none_of(depois.cbegin(), depois.cend(), [&](const TCompraEntradaItemPendentePedido &AItem) {
                return AItem.IdCompraPedidoItem == pendente.IdCompraPedidoItem;
            }));
    }
};

QUELVORA_TESTE_MAIN(tst_compra_entrada_pagina_simulador, TTesteCompraEntradaPaginaSimulador)

} // namespace tst_compra_entrada_pagina_simulador

#include "tst_compra_entrada_pagina_simulador.moc"
