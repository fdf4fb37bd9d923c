#include "catalog/canal_venda_acesso_remoto.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "sales/paginas_vendas.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_finalizacao_form.h"
#include "sales/venda_form.h"
#include "sales/venda_item_form.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_form_simulador {

namespace {

const QString CAcucar = u"Açúcar cristal a granel"_s;
const QString CSabonete = u"Sabonete neutro 90 g"_s;

// A button pressed from the keyboard: the focus on it, Enter.
void Pressionar(QWidget *ABotao)
{
    ABotao->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ABotao, Qt::Key_Return);
}

// A stored line as the comparisons print it: "product | quantity | table price | sold | total", then the
// bonus reason and who allowed it for a bonus line.
QString Linha(const TVendaItem &AItem)
{
    QString texto = AItem.DescricaoProduto + u" | "_s + AItem.QuantidadeApresentacao.ParaTextoInvariante() +
                    u" | "_s + AItem.PrecoTabela.ParaTextoInvariante() + u" | "_s +
                    AItem.PrecoVendido.ParaTextoInvariante() + u" | "_s +
                    AItem.TotalItem.ParaTextoInvariante();
    if (AItem.Bonificacao)
        texto += u" | bonificada: "_s + AItem.DescricaoMotivoBonificacao + u" por "_s +
                 AItem.NomeUsuarioAutorizacaoBonificacao;
    return texto;
}

QStringList Linhas(const TVenda &AVenda)
{
    QStringList linhas;
    for (const TVendaItem &item : AVenda.Itens)
        linhas.append(Linha(item));
    return linhas;
}

// The stored header as the comparisons print it: "channel | table | condition | client | seller".
QString Cabecalho(const TVenda &AVenda)
{
    return AVenda.DescricaoCanalVenda + u" | "_s + AVenda.DescricaoTabelaPreco + u" | "_s +
           AVenda.DescricaoCondicaoPagamento + u" | "_s + AVenda.NomePessoa + u" | "_s + AVenda.NomeVendedor;
}

// The stored totals: "subtotal | form | percentage | value | total".
QString Totais(const TVenda &AVenda)
{
    return AVenda.SubtotalProdutos.ParaTextoInvariante() + u" | "_s + AVenda.DescontoForma + u" | "_s +
           AVenda.DescontoPercentual.ParaTextoInvariante() + u" | "_s +
           AVenda.DescontoValor.ParaTextoInvariante() + u" | "_s + AVenda.TotalVenda.ParaTextoInvariante();
}

// A sale to a consumer without a registered client: what is typed and what the server keeps.
struct TCasoConsumidor
{
    QString Nome;
    QString Documento;
    QString Telefone;
    bool Estrangeiro = false; // the question about a foreign document comes and is answered Yes
    QString Rotulo;           // the document's caption once the document is checked
    QString CPFouCNPJ;        // stored
    QString DocumentoEstrangeiro;
};

} // namespace

} // namespace tst_venda_form_simulador

Q_DECLARE_METATYPE(tst_venda_form_simulador::TCasoConsumidor)

namespace tst_venda_form_simulador {

// The sales page against the API simulator, as a person uses it with the keyboard: lines added through the
// line dialog (a bonus among them), the client or a consumer, the discount in both of the company's modes,
// the table the context moves the lines to, the sale saved, edited and deleted, and the server keeping what
// the page showed.
class TTesteVendaFormSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TVendaForm> FPagina;

    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    TVendaAcessoRemoto API() const { return TVendaAcessoRemoto(FSessao->ClienteHTTP(), Contexto()); }

    void Abrir()
    {
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-venda"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        FPagina.reset(static_cast<TVendaForm *>(pagina.Formulario));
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

    // How the company gives discounts from now on: on the document's total or line by line.
    void DarDescontoNoTotal(bool ANoTotal)
    {
        FSimulador->ComEstado(
            [ANoTotal](TEstadoSimulador &AEstado) { DefinirFormaDescontoVendasSimulada(AEstado, ANoTotal); });
    }

    // The id of the demo person named ANome in the company the session works in.
    int IdPessoa(const QString &ANome) const
    {
        const std::string nome = ANome.toStdString();
        return FSimulador->ComEstado([&nome](TEstadoSimulador &AEstado) {
            for (const TPessoaReferenciaSimulada &pessoa :
                 PessoasSimuladas(AEstado, AEstado.Empresas.at(0).Id))
                if (pessoa.Nome == nome)
                    return pessoa.Id;
            return 0;
        });
    }

    // The code a person types for the demo product ADescricao.
    QString Codigo(const QString &ADescricao) const
    {
        const TVendaPaginaProdutos pagina =
            FPagina->Cabecalho()->ContextoAPI().ListarProdutos(ADescricao, 0, 0, 0, 1, 10, 0);
        for (const TVendaOpcaoProduto &produto : pagina.Produtos)
            if (produto.DescricaoProduto == ADescricao)
                return produto.CodigoInterno;
        return {};
    }

    // A person's lookup filled from the keyboard: the id typed, Tab.
    static void EscolherPessoa(TPesquisaFrame *ACampo, int AId)
    {
        Digitar(ACampo->CampoCodigo(), QString::number(AId));
        Tecla(Qt::Key_Tab);
    }

    // The line dialog as a person fills it with the keyboard: the product's code, the quantity, the price
    // sold when given, the bonus box and its reason (ADescerMotivo steps down the list) when asked, then
    // Enter on Confirmar. A refused line leaves its marks in AMarcas and is cancelled.
    static std::function<int(QDialog *)> LinhaNoDialogo(const QString &ACodigo, const QString &AQuantidade,
                                                        const QString &APrecoVendido = {},
                                                        int ADescerMotivo = 0, QString *AMarcas = nullptr)
    {
        return [=](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaItemForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            Digitar(dialogo->fraProduto->CampoCodigo(), ACodigo);
            Tecla(Qt::Key_Tab);
            Digitar(dialogo->edtQuantidade, AQuantidade);
            if (!APrecoVendido.isEmpty())
                Digitar(dialogo->edtPrecoVendido, APrecoVendido);
            if (ADescerMotivo > 0) {
                dialogo->chkBonificacao->setFocus(Qt::TabFocusReason);
                QTest::keyClick(dialogo->chkBonificacao, Qt::Key_Space);
                dialogo->cmbMotivoBonificacao->setFocus(Qt::TabFocusReason);
                for (int i = 0; i < ADescerMotivo; ++i)
                    QTest::keyClick(dialogo->cmbMotivoBonificacao, Qt::Key_Down);
            }
            Pressionar(dialogo->btnConfirmar());
            if (dialogo->isVisible()) {
                if (AMarcas)
                    *AMarcas = MarcasComMensagens(dialogo);
                dialogo->reject();
                return int(QDialog::Rejected);
            }
            return dialogo->result();
        };
    }

    // One line added with the section's button pressed from the keyboard.
    void AdicionarLinha(TDialogosRoteirizados &ADialogos, std::function<int(QDialog *)> ALinha)
    {
        const int antes = static_cast<int>(FPagina->Itens().size());
        ADialogos.ResponderModal(std::move(ALinha));
        Pressionar(FPagina->FSecaoItens->btnAdicionar());
        // The dialog closed: once its window is gone, the window system gives the page the keyboard back.
        QCoreApplication::processEvents();
        FPagina->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        QCOMPARE(FPagina->Itens().size(), antes + 1);
    }

    QString Caixas() const
    {
        return FPagina->edtDescontoPercentual->text() + u" | "_s + FPagina->edtDescontoValor->text() +
               u" | "_s + FPagina->lblSubtotal->text() + u" | "_s + FPagina->lblTotal->text();
    }

    static QStringList Textos(const TDialogosRoteirizados &ADialogos)
    {
        QStringList textos;
        for (const TChamadaDialogo &chamada : ADialogos.Chamadas())
            if (chamada.Tipo != TTipoChamadaDialogo::tcModal)
                textos.append(chamada.Texto);
        return textos;
    }

    // The presentation id of the demo product ADescricao's first presentation.
    int Apresentacao(const QString &ADescricao) const
    {
        const TVendaPaginaProdutos pagina =
            FPagina->Cabecalho()->ContextoAPI().ListarProdutos(ADescricao, 0, 0, 0, 1, 10, 0);
        for (const TVendaOpcaoProduto &produto : pagina.Produtos)
            if (produto.DescricaoProduto == ADescricao)
                return produto.Apresentacoes.value(0).IdProdutoApresentacao;
        return 0;
    }

    // An issued quote of client AIdPessoa for AQuantidade of ADescricao at 10,00; its number.
    qint64 NovoOrcamento(int AIdPessoa, const QString &ADescricao, const char *AQuantidade) const
    {
        const TVendaOrcamentoAcessoRemoto orcamentos(FSessao->ClienteHTTP(), Contexto());
        TVendaOrcamentoGravacao dados;
        dados.IdPessoa = AIdPessoa;
        dados.DataValidade = QDate::currentDate().addDays(30);
        TVendaOrcamentoGravacaoItem item;
        item.IdProdutoApresentacao = Apresentacao(ADescricao);
        item.QuantidadeApresentacao = D(AQuantidade);
        item.PrecoVendido = D("10");
        dados.Itens = {item};
        const TVendaOrcamento criado = orcamentos.Criar(dados);
        return orcamentos.Emitir(criado.Id, criado.Versao).Numero;
    }

    // The open menu AMenu walked with the keyboard down to the entry ALegenda, and Enter.
    static void EscolherNoMenu(QMenu *AMenu, const QString &ALegenda)
    {
        QVERIFY(QTest::qWaitFor([AMenu] { return AMenu->isVisible(); }));
        for (int passo = 0; passo < AMenu->actions().size() + 1; ++passo) {
            if (AMenu->activeAction() && AMenu->activeAction()->text() == ALegenda)
                break;
            QTest::keyClick(AMenu, Qt::Key_Down);
        }
        QCOMPARE(AMenu->activeAction() ? AMenu->activeAction()->text() : QString(), ALegenda);
        QTest::keyClick(AMenu, Qt::Key_Return);
    }

    // The search dialog answered with the keyboard: the row whose first column reads ACodigo, Enter.
    static std::function<int(QDialog *)> EscolherNaPesquisa(const QString &ACodigo, QString *ATitulo)
    {
        return [=](QDialog *ADialogo) {
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            *ATitulo = ADialogo->windowTitle();
            auto *grade = ADialogo->findChild<QTableWidget *>(u"grdResultado"_s);
            for (int linha = 0; grade && linha < grade->rowCount(); ++linha)
                if (grade->item(linha, 0) && grade->item(linha, 0)->text() == ACodigo) {
                    grade->setCurrentCell(linha, 0);
                    grade->setFocus();
                    Tecla(Qt::Key_Return);
                    return ADialogo->result();
                }
            return int(QDialog::Rejected);
        };
    }

    // The page has the keyboard again once a dialog or a menu closed.
    void Reativar()
    {
        QCoreApplication::processEvents();
        FPagina->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    // The id of the company's channel ADescricao.
    int IdCanal(const QString &ADescricao) const
    {
        const TCanalVendaAcessoRemoto canais(FSessao->ClienteHTTP(), Contexto());
        for (const TCanalVenda &canal : canais.Listar(QString(), false))
            if (canal.Descricao == ADescricao)
                return canal.Id;
        return 0;
    }

    // The stored sale ANumero opened as a person opens it: F5 on the list, its row, Enter.
    void AbrirDaLista(qint64 ANumero)
    {
        TeclaPagina(Qt::Key_F5);
        auto *grade = FPagina->findChild<QTableWidget *>(u"grdResultados"_s);
        QVERIFY(grade);
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            for (int coluna = 0; coluna < grade->columnCount(); ++coluna)
                if (grade->item(linha, coluna) &&
                    grade->item(linha, coluna)->text() == QString::number(ANumero)) {
                    grade->setCurrentCell(linha, coluna);
                    grade->setFocus();
                    Tecla(Qt::Key_Return);
                    QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
                    QCOMPARE(FPagina->RegistroAtual()->Numero, ANumero);
                    return;
                }
        QFAIL(qPrintable(u"A venda nº %1 não está na lista."_s.arg(ANumero)));
    }

    // The channel picked from the combo's list in one step (arrow keys would stop at each channel between,
    // and each stop is a change of channel with its own questions).
    void EscolherCanal(const QString &ADescricao)
    {
        FPagina->cmbCanal->setFocus(Qt::TabFocusReason);
        const int alvo = FPagina->cmbCanal->findText(ADescricao);
        QVERIFY(alvo >= 0);
        FPagina->cmbCanal->setCurrentIndex(alvo);
    }

    static bool Ausente(const TVendaAcessoRemoto &AAPI, qint64 AId)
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
        RegistrarPaginasVendas();
    }
    void cleanup() { FPagina.reset(); }
    void cleanupTestCase()
    {
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        FSessao.reset();
        FSimulador.reset();
    }

    // A client's sale with the discount on the total: 3 kg of sugar and two soaps given away (the
    // administrator may bonify), 10 % off typed, then the channel that sells from the wholesale table: the
    // question accepted, the lines repriced and the discount re-derived from the percentage. Saved, the note
    // edited alone (channel, table, condition and discount stay as stored), then deleted from the sale shown.
    void vendaAoClienteDoInicioAoFim()
    {
        DarDescontoNoTotal(true);
        Abrir();
        // The company's own site sells at wholesale prices.
        int atacado = 0;
        for (const TVendaOpcaoCabecalho &tabela :
             FPagina->Cabecalho()->ContextoAPI().ObterContexto(0, 0).TabelasPreco)
            if (tabela.Descricao == u"Tabela Atacado"_s)
                atacado = tabela.Id;
        QVERIFY(atacado > 0);
        const TCanalVendaAcessoRemoto canais(FSessao->ClienteHTTP(), Contexto());
        for (const TCanalVenda &canal : canais.Listar(QString(), false)) {
            if (canal.Descricao != u"Site próprio"_s)
                continue;
            TCanalVendaGravacao gravacao;
            gravacao.Descricao = canal.Descricao;
            gravacao.IndicadorPresencaNFe = canal.IndicadorPresencaNFe;
            gravacao.Intermediado = canal.Intermediado;
            gravacao.CNPJIntermediador = canal.CNPJIntermediador;
            gravacao.IdentificacaoIntermediador = canal.IdentificacaoIntermediador;
            gravacao.IdTabelaPreco = atacado;
            gravacao.ExigeIdExterno = canal.ExigeIdExterno;
            gravacao.CanalPadrao = canal.CanalPadrao;
            gravacao.Ativo = canal.Ativo;
            gravacao.Versao = canal.Versao;
            QCOMPARE(canais.Atualizar(canal.Id, gravacao).IdTabelaPreco, atacado);
        }
        const TVendaAcessoRemoto api = API();
        const QString acucar = Codigo(CAcucar);
        const QString sabonete = Codigo(CSabonete);
        QVERIFY(!acucar.isEmpty() && !sabonete.isEmpty());

        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        const TVendaOpcoesEPadroes &contexto = FPagina->Cabecalho()->Contexto();
        QVERIFY(contexto.PodeBonificar);
        QCOMPARE(contexto.MotivosBonificacao.first().Descricao, u"Brinde ao cliente"_s);
        QCOMPARE(FPagina->cmbTabelaPreco->currentText(), u"Tabela Varejo"_s);
        EscolherPessoa(FPagina->fraCliente, IdPessoa(u"Atacadão Paulista Comércio Ltda."_s));
        EscolherPessoa(FPagina->fraVendedor, IdPessoa(u"Carlos Eduardo Lima"_s));
        QCOMPARE(FPagina->fraCliente->CampoDescricao()->text(),
                 u"Atacadão Paulista / CNPJ 11.222.333/0001-81"_s);

        AdicionarLinha(*dialogos, LinhaNoDialogo(acucar, u"3"_s));
        AdicionarLinha(*dialogos, LinhaNoDialogo(sabonete, u"2"_s, {}, 1));
        QCOMPARE(FPagina->FSecaoItens->Grade()->item(1, 6)->text(), u"Bonificação"_s);
        Digitar(FPagina->edtDescontoPercentual, Num(u"10"_s));
        QCOMPARE(Caixas(), Num(u"10 | 3,00 | 30,00 | 27,00"_s));

        dialogos->ResponderSim();
        FPagina->cmbCanal->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FPagina->cmbCanal, Qt::Key_Down);
        QCOMPARE(FPagina->cmbCanal->currentText(), u"Site próprio"_s);
        QCOMPARE(Textos(*dialogos),
                 QStringList{u"Esta venda passa a usar a tabela \"Tabela Atacado\".\r\n\r\nOs 2 item(ns) já "
                             u"lançados serão relidos por ela, mantendo o desconto em percentual. Deseja "
                             u"trocar?"_s});
        QCOMPARE(FPagina->cmbTabelaPreco->currentText(), u"Tabela Atacado"_s);
        QCOMPARE(Caixas(), Num(u"10 | 2,70 | 27,00 | 24,30"_s));

        // Two steps down the conditions: "Quinzena". Last, since a context read anew (the channel above)
        // selects its own default condition.
        FPagina->cmbCondicao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FPagina->cmbCondicao, Qt::Key_Down);
        QTest::keyClick(FPagina->cmbCondicao, Qt::Key_Down);
        QCOMPARE(FPagina->cmbCondicao->currentText(), u"Quinzena"_s);

        dialogos->Limpar();
        FPagina->memObservacao->setFocus();
        Escrever(FPagina->memObservacao, u"Entrega na doca 2"_s);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 id = FPagina->RegistroAtual()->Id;
        const TVenda gravada = api.Obter(id);
        QCOMPARE(Cabecalho(gravada), u"Site próprio | Tabela Atacado | Quinzena | Atacadão Paulista Comércio "
                                     u"Ltda. | Carlos Eduardo Lima"_s);
        QCOMPARE(Linhas(gravada), (QStringList{CAcucar + u" | 3 | 9 | 9 | 27"_s,
                                               CSabonete +
                                                   u" | 2 | 3.2 | 0 | 0 | bonificada: Brinde ao "
                                                   u"cliente por "_s +
                                                   gravada.Itens.at(1).NomeUsuarioAutorizacaoBonificacao}));
        QVERIFY(!gravada.Itens.at(1).NomeUsuarioAutorizacaoBonificacao.isEmpty());
        QCOMPARE(Totais(gravada), u"27 | P | 10 | 2.7 | 24.3"_s);
        QCOMPARE(gravada.Observacao, u"Entrega na doca 2"_s);
        QCOMPARE(gravada.Consumidor.Nome, QString());

        // The note alone changed: the rest goes back as stored.
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(FPagina->cmbCondicao->currentText(), u"Quinzena"_s);
        QCOMPARE(FPagina->cmbTabelaPreco->currentText(), u"Tabela Atacado"_s);
        FPagina->memObservacao->setFocus();
        QTest::keyClick(FPagina->memObservacao, Qt::Key_End, Qt::ControlModifier);
        Escrever(FPagina->memObservacao, u", fundos"_s);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TVenda editada = api.Obter(id);
        QCOMPARE(editada.Observacao, u"Entrega na doca 2, fundos"_s);
        QCOMPARE(editada.Versao, gravada.Versao + 1);
        QCOMPARE(Cabecalho(editada), Cabecalho(gravada));
        QCOMPARE(Linhas(editada), Linhas(gravada));
        QCOMPARE(Totais(editada), Totais(gravada));

        dialogos->ResponderSim();
        Pressionar(FPagina->findChild<TBotao *>(u"btnExcluir"_s));
        QCOMPARE(Textos(*dialogos).value(0),
                 u"Deseja realmente excluir a venda nº %1?"_s.arg(editada.Numero));
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QVERIFY(Ausente(api, id));
    }

    // A sale of "Loja física" that keeps a number of its origin: edited, taken to "Marketplace Vitrine" (a
    // channel that asks for the number), the number changed there, and brought back to its own channel. No
    // question while a number stays, and the server keeps exactly what the field shows.
    void numeroExternoIdaEVolta_data()
    {
        QTest::addColumn<bool>("apagar");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("acrescentado") << false << u"-X"_s << u"MKT-7788-X"_s;
        QTest::newRow("trocado") << true << u"MKT-9911"_s << u"MKT-9911"_s;
        QTest::newRow("intocado") << false << QString() << u"MKT-7788"_s;
    }
    void numeroExternoIdaEVolta()
    {
        QFETCH(bool, apagar);
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        Abrir();
        const TVendaAcessoRemoto api = API();
        TVendaGravacao dados;
        dados.IdCanalVenda = IdCanal(u"Loja física"_s);
        dados.IdExterno = u"MKT-7788"_s;
        dados.IdPessoa = IdPessoa(u"Atacadão Paulista Comércio Ltda."_s);
        TVendaGravacaoItem linha;
        linha.IdProdutoApresentacao = Apresentacao(CSabonete);
        linha.QuantidadeApresentacao = D("2");
        linha.PrecoVendido = D("3.2");
        dados.Itens = {linha};
        QVERIFY(dados.IdCanalVenda > 0 && dados.IdPessoa > 0 && linha.IdProdutoApresentacao > 0);
        const TVenda criada = api.Criar(dados);
        QCOMPARE(criada.IdExterno, u"MKT-7788"_s);

        AbrirDaLista(criada.Numero);
        QCOMPARE(FPagina->edtIdExterno->text(), u"MKT-7788"_s);
        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        // Any question about the price table is answered Yes, as the person did.
        for (int i = 0; i < 4; ++i)
            dialogos->ResponderSim();
        EscolherCanal(u"Marketplace Vitrine"_s);
        QCOMPARE(FPagina->cmbCanal->currentText(), u"Marketplace Vitrine"_s);
        QVERIFY(!FPagina->edtIdExterno->isReadOnly());
        FPagina->edtIdExterno->setFocus(Qt::TabFocusReason);
        if (apagar) {
            QTest::keyClick(FPagina->edtIdExterno, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(FPagina->edtIdExterno, Qt::Key_Delete);
        }
        QTest::keyClick(FPagina->edtIdExterno, Qt::Key_End);
        QTest::keyClicks(FPagina->edtIdExterno, digitado);
        EscolherCanal(u"Loja física"_s);
        QCOMPARE(FPagina->cmbCanal->currentText(), u"Loja física"_s);
        for (const QString &texto : Textos(*dialogos))
            QVERIFY2(!texto.contains(u"número da origem"_s), qPrintable(texto));
        QVERIFY(FPagina->edtIdExterno->isVisible());
        QCOMPARE(FPagina->edtIdExterno->text(), guardado);

        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TVenda gravada = api.Obter(criada.Id);
        QCOMPARE(gravada.DescricaoCanalVenda, u"Loja física"_s);
        QCOMPARE(gravada.IdExterno, guardado);
        QCOMPARE(FPagina->edtIdExterno->text(), guardado);
        QCOMPARE(Linhas(gravada), Linhas(criada));
    }

    // A line whose note (300 characters, past the 250 the dialog lets a person type) was stored by another
    // channel: the line opened in its dialog, Confirmar without typing, the sale saved. The server keeps the
    // whole note; the dialog had cut it to 250 as it showed it.
    void notaDaLinhaGuardadaVoltaInteira()
    {
        DarDescontoNoTotal(false);
        Abrir();
        const TVendaAcessoRemoto api = API();
        QString nota;
        while (nota.size() < 300)
            nota += u"Entregar na doca 3, conferir o lacre e avisar o gerente da loja. "_s;
        nota.truncate(300);
        nota.back() = u'.';
        TVendaGravacao dados;
        dados.IdPessoa = IdPessoa(u"Atacadão Paulista Comércio Ltda."_s);
        TVendaGravacaoItem linha;
        linha.IdProdutoApresentacao = Apresentacao(CSabonete);
        linha.QuantidadeApresentacao = D("2");
        linha.PrecoVendido = D("3.5");
        linha.Observacao = nota;
        dados.Itens = {linha};
        const TVenda criada = api.Criar(dados);
        QCOMPARE(criada.Itens.value(0).Observacao, nota);

        AbrirDaLista(criada.Numero);
        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        FPagina->FSecaoItens->Grade()->setCurrentCell(0, 0);
        QString mostrada;
        dialogos->ResponderModal([&mostrada](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaItemForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            mostrada = dialogo->edtObservacao->text();
            Pressionar(dialogo->btnConfirmar());
            return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        });
        Pressionar(FPagina->FSecaoItens->btnAlterar());
        Reativar();
        QCOMPARE(mostrada, nota);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(api.Obter(criada.Id).Itens.value(0).Observacao, nota);
    }

    // A consumer without a registered client: a valid CPF is taken as such; a passport number only once the
    // person says it is a foreign document.
    void vendaAoConsumidor_data()
    {
        QTest::addColumn<TCasoConsumidor>("caso");
        QTest::newRow("CPF válido") << TCasoConsumidor{
            u"Joana Prado"_s, u"529.982.247-25"_s, u"(11) 98888-7777"_s, false, u"CPF"_s, u"529.982.247-25"_s,
            QString()};
        QTest::newRow("documento estrangeiro")
            << TCasoConsumidor{u"Zoë Müller"_s,       u"X-2345678"_s, u"+49 30 1234"_s, true,
                               u"Doc. estrangeiro"_s, QString(),      u"X-2345678"_s};
    }

    void vendaAoConsumidor()
    {
        QFETCH(TCasoConsumidor, caso);
        DarDescontoNoTotal(false);
        Abrir();
        const QString sabonete = Codigo(CSabonete);
        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F2);
        QVERIFY(FPagina->FSecaoConsumidor.Secao->isVisible());
        FPagina->SecaoConsumidor()->Expandir();
        AdicionarLinha(*dialogos, LinhaNoDialogo(sabonete, u"4"_s));

        Digitar(FPagina->edtConsumidorNome, caso.Nome);
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), FPagina->edtConsumidorDocumento);
        Escrever(FPagina->edtConsumidorDocumento, caso.Documento);
        if (caso.Estrangeiro)
            dialogos->ResponderSim();
        Tecla(Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(
            Textos(*dialogos),
            caso.Estrangeiro
                ? QStringList{u"Isto não é um CPF nem um CNPJ válido.\r\nÉ um documento de estrangeiro?"_s}
                : QStringList());
        QCOMPARE(QApplication::focusWidget(), FPagina->edtConsumidorTelefone);
        QCOMPARE(FPagina->lblConsumidorDocumento->text(), caso.Rotulo);
        Escrever(FPagina->edtConsumidorTelefone, caso.Telefone);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Textos(*dialogos).size(), caso.Estrangeiro ? 1 : 0);

        const TVenda gravada = API().Obter(FPagina->RegistroAtual()->Id);
        QCOMPARE(gravada.IdPessoa, 0);
        QCOMPARE(gravada.Consumidor.Nome, caso.Nome);
        QCOMPARE(gravada.Consumidor.CPFouCNPJ, caso.CPFouCNPJ);
        QCOMPARE(gravada.Consumidor.DocumentoEstrangeiro, caso.DocumentoEstrangeiro);
        QCOMPARE(gravada.Consumidor.Telefone, caso.Telefone);
        QCOMPARE(Linhas(gravada), QStringList{CSabonete + u" | 4 | 3.5 | 3.5 | 14"_s});
        QCOMPARE(FPagina->lblConsumidorDocumento->text(), caso.Rotulo);
        QCOMPARE(FPagina->edtConsumidorDocumento->text(), caso.Documento);
    }

    // The company gives discounts line by line: sugar sold at 9,00 against 10,00 and a bonus line. The header
    // fields only show what the lines took off, the total is the subtotal, and the server keeps no header
    // discount.
    void descontoLinhaALinha()
    {
        DarDescontoNoTotal(false);
        Abrir();
        const QString acucar = Codigo(CAcucar);
        const QString sabonete = Codigo(CSabonete);
        TDialogosRoteirizadosInstalados dialogos;
        TeclaPagina(Qt::Key_F2);
        QVERIFY(FPagina->edtDescontoPercentual->isReadOnly());
        QVERIFY(FPagina->edtDescontoValor->isReadOnly());
        QCOMPARE(FPagina->lblAjudaDesconto->text(), u"A empresa aplica o desconto item a item."_s);
        Digitar(FPagina->edtConsumidorNome, u"Balcão"_s);

        AdicionarLinha(*dialogos, LinhaNoDialogo(acucar, u"3"_s, Num(u"9"_s)));
        AdicionarLinha(*dialogos, LinhaNoDialogo(sabonete, u"1"_s, {}, 2));
        QCOMPARE(Caixas(), Num(u"10,0000 | 3,00 | 27,00 | 27,00"_s));
        // Typing in a read-only field changes nothing.
        FPagina->edtDescontoValor->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(FPagina->edtDescontoValor, u"5"_s);
        QCOMPARE(Caixas(), Num(u"10,0000 | 3,00 | 27,00 | 27,00"_s));

        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Textos(*dialogos), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TVenda gravada = API().Obter(FPagina->RegistroAtual()->Id);
        QCOMPARE(Linhas(gravada), (QStringList{CAcucar + u" | 3 | 10 | 9 | 27"_s,
                                               CSabonete +
                                                   u" | 1 | 3.5 | 0 | 0 | bonificada: Degustação na "
                                                   u"loja por "_s +
                                                   gravada.Itens.at(1).NomeUsuarioAutorizacaoBonificacao}));
        QCOMPARE(Totais(gravada), u"27 | V | 0 | 0 | 27"_s);
        QCOMPARE(FPagina->lblTotal->text(), Num(u"27,00"_s));
    }

    // The sale's life cycle from the page: a sale of goods an open order holds is finished once the
    // reserved-goods question is answered Yes; a sale made from that order and one from a quote; a second
    // quote of the client brought into it and then detached.
    void cicloDaVenda()
    {
        DarDescontoNoTotal(true);
        Abrir();
        const TVendaAcessoRemoto api = API();
        const int cliente = IdPessoa(u"Atacadão Paulista Comércio Ltda."_s);
        const QString acucar = Codigo(CAcucar);
        QVERIFY(cliente > 0 && !acucar.isEmpty());

        // An order released for the client holds the sugar left free.
        const TVendaPedidoAcessoRemoto pedidos(FSessao->ClienteHTTP(), Contexto());
        TVendaPedidoGravacao pedidoDados;
        pedidoDados.IdPessoa = cliente;
        pedidoDados.NumeroPedidoCliente = u"CICLO-1"_s;
        TVendaPedidoGravacaoItem linhaPedido;
        linhaPedido.IdProdutoApresentacao = Apresentacao(CAcucar);
        linhaPedido.QuantidadeApresentacao = D("5");
        linhaPedido.PrecoVendido = D("10");
        pedidoDados.Itens = {linhaPedido};
        TVendaPedido pedido = pedidos.Criar(pedidoDados);
        pedido = pedidos.Liberar(pedido.Id, pedido.Versao, CFaltaEstoqueLiberarAssim);

        TDialogosRoteirizadosInstalados dialogos;
        // A sale of all the sugar there is: part of it is the order's.
        TeclaPagina(Qt::Key_F2);
        EscolherPessoa(FPagina->fraCliente, cliente);
        AdicionarLinha(*dialogos, LinhaNoDialogo(acucar, u"258"_s));
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 idVenda = FPagina->RegistroAtual()->Id;
        // The finishing dialog as proposed: the condition's instalments, nothing traced; Enter on Finalizar.
        dialogos->Limpar();
        QString conferencia;
        dialogos->ResponderModal([&conferencia](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaFinalizacaoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            conferencia = dialogo->pnlRastreio->isVisibleTo(dialogo) ? u"rastreio"_s : u"sem rastreio"_s;
            Pressionar(dialogo->btnConfirmar());
            return dialogo->result();
        });
        dialogos->ResponderSim();
        Pressionar(FPagina->btnFinalizar);
        Reativar();
        QCOMPARE(conferencia, u"sem rastreio"_s);
        // The server's message as the program shows it, with its support code, then the question.
        const QStringList textos = Textos(*dialogos);
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos.at(0).startsWith(
                     u"Parte da mercadoria desta venda está reservada para pedidos em aberto: "_s + CAcucar +
                     u".\r\nCódigo de suporte: "_s) &&
                     textos.at(0).endsWith(u"\r\n\r\nVender mesmo assim?"_s),
                 qPrintable(textos.at(0)));
        QCOMPARE(FPagina->RegistroAtual()->Situacao, u"F"_s);
        QCOMPARE(api.Obter(idVenda).Situacao, u"F"_s);
        QVERIFY(FPagina->btnFinalizar->isHidden());
        QVERIFY(FPagina->btnMaisAcoes->isHidden());

        // From the order: the list, Novo's drop-down, the open orders.
        dialogos->Limpar();
        TeclaPagina(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        TBotao *novo = FPagina->findChild<TBotao *>(u"btnNovo"_s);
        QString titulo;
        dialogos->ResponderModal(EscolherNaPesquisa(QString::number(pedido.Numero), &titulo));
        QTest::mouseClick(novo, Qt::LeftButton, {}, QPoint(novo->width() - 4, novo->height() / 2));
        EscolherNoMenu(FPagina->FMenuNovo, u"Gerar a partir de um pedido"_s);
        Reativar();
        QCOMPARE(titulo, u"Pedidos abertos"_s);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TVenda doPedido = *FPagina->RegistroAtual();
        QCOMPARE(doPedido.IdVendaPedido, pedido.Id);
        QCOMPARE(doPedido.Situacao, u"P"_s);
        QCOMPARE(Linhas(doPedido), QStringList{CAcucar + u" | 5 | 10 | 10 | 50"_s});

        // From a quote: two of the client's, the first becomes a sale, the second is brought into it.
        const qint64 primeiro = NovoOrcamento(cliente, CSabonete, "2");
        const qint64 segundo = NovoOrcamento(cliente, CSabonete, "3");
        TeclaPagina(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        dialogos->ResponderModal(EscolherNaPesquisa(QString::number(primeiro), &titulo));
        QTest::mouseClick(novo, Qt::LeftButton, {}, QPoint(novo->width() - 4, novo->height() / 2));
        EscolherNoMenu(FPagina->FMenuNovo, u"Gerar a partir de um orçamento"_s);
        Reativar();
        QCOMPARE(titulo, u"Orçamentos abertos"_s);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 idDoOrcamento = FPagina->RegistroAtual()->Id;
        QCOMPARE(FPagina->RegistroAtual()->Orcamentos.size(), 1);
        QVERIFY(FPagina->FMenuMaisAcoes->actions().at(1)->isVisible());

        dialogos->ResponderModal(EscolherNaPesquisa(QString::number(segundo), &titulo));
        Pressionar(FPagina->btnMaisAcoes);
        EscolherNoMenu(FPagina->FMenuMaisAcoes, u"Trazer orçamento"_s);
        Reativar();
        TVenda trazida = api.Obter(idDoOrcamento);
        QCOMPARE(trazida.Orcamentos.size(), 2);
        QCOMPARE(Linhas(trazida).size(), 2);
        QCOMPARE(FPagina->RegistroAtual()->Versao, trazida.Versao);

        // Two attached: the sale's quotes are offered; the first one is taken out.
        dialogos->Limpar();
        dialogos->ResponderModal(EscolherNaPesquisa(QString::number(primeiro), &titulo));
        dialogos->ResponderSim();
        Pressionar(FPagina->btnMaisAcoes);
        EscolherNoMenu(FPagina->FMenuMaisAcoes, u"Tirar orçamento"_s);
        Reativar();
        QCOMPARE(titulo, u"Orçamentos desta venda"_s);
        QCOMPARE(Textos(*dialogos),
                 QStringList{
                     u"Tirar o orçamento nº %1 desta venda?\r\n\r\nAs linhas que vieram dele continuam na "
                     u"venda; o que muda é que ele não será dado como ganho quando ela for finalizada."_s.arg(
                         primeiro)});
        const TVenda tirada = api.Obter(idDoOrcamento);
        QCOMPARE(tirada.Orcamentos.size(), 1);
        QCOMPARE(tirada.Orcamentos.first().NumeroOrcamento, segundo);
        QCOMPARE(Linhas(tirada), Linhas(trazida));
        QCOMPARE(FPagina->RegistroAtual()->Orcamentos.size(), 1);
    }
};

// The person these pages are written for types "," as the decimal separator and dates as dd/mm/yyyy.
QUELVORA_PRINCIPAL_DE_TESTE(tst_venda_form_simulador)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteVendaFormSimulador teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_venda_form_simulador

#include "tst_venda_form_simulador.moc"
