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
#include "sales/venda_form.h"
#include "sales/venda_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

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

Q_DECLARE_METATYPE(TCasoConsumidor)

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
};

// The person these pages are written for types "," as the decimal separator and dates as dd/mm/yyyy.
int main(int argc, char **argv)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteVendaFormSimulador teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_venda_form_simulador.moc"
