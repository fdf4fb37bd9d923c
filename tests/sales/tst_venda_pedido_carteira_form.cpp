// The order book page on the fake server: the filter's bytes, the rows and what "Há para distribuir" means,
// an entry opened without a server call (its lines in base units, "Sem mercadoria", the badge), distributing
// one order (the detail kept when the order left the list) or all after the question, and the right.
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/secao_linhas.h"
#include "sales/venda_pedido_carteira_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_pedido_carteira_form {

namespace {

// One line of a book entry, in base units: by default 24 ordered, 4 served, 20 owed, 17 reserved, 3 waiting,
// 5 free.
struct TLinhaCarteira
{
    QByteArray Reservada = "17.000000";
    QByteArray Pendente = "3.000000";
    QByteArray Livre = "5.000000";
    bool Bonificacao = false;
    int Sequencia = 1;

    QByteArray JSON() const
    {
        return "{\"sequencia\":" + QByteArray::number(Sequencia) +
               ",\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\","
               "\"sigla_unidade_base\":\"UN\",\"casas_decimais_quantidade\":0,\"bonificacao\":" +
               (Bonificacao ? "true" : "false") +
               ",\"quantidade_pedida_base\":\"24.000000\",\"quantidade_atendida_base\":\"4.000000\","
               "\"saldo_base\":\"20.000000\",\"quantidade_reservada_base\":\"" +
               Reservada + "\",\"quantidade_pendente_base\":\"" + Pendente + "\",\"disponivel_base\":\"" +
               Livre + "\"}";
    }
};

// Order 41 (id 3000000001) of José, released on 11/12/2026, with the lines given and the note AObservacao (as
// the JSON string holds it).
QByteArray EntradaJSON(const QList<TLinhaCarteira> &ALinhas, int ASemReserva = 1,
                       const QByteArray &AObservacao = "Urgente")
{
    QByteArrayList itens;
    for (const TLinhaCarteira &linha : ALinhas)
        itens.append(linha.JSON());
    return "{\"id_venda_pedido\":3000000001,\"numero_pedido\":41,\"nome_cliente\":\"José\","
           "\"nome_vendedor\":\"Ana\",\"numero_pedido_cliente\":\"PC-1\",\"data_pedida_cliente\":\"2026-12-"
           "20\","
           "\"observacao\":\"" +
           AObservacao +
           "\",\"liberado_em_utc\":\"2026-12-11T12:15:00Z\",\"dias_em_aberto\":2,"
           "\"itens_com_saldo\":" +
           QByteArray::number(ALinhas.size()) + ",\"itens_sem_reserva\":" + QByteArray::number(ASemReserva) +
           ",\"itens\":[" + itens.join(',') + "]}";
}

QByteArray PaginaJSON(const QByteArrayList &AEntradas)
{
    return "{\"dados\":[" + AEntradas.join(',') + "],\"tem_proxima_pagina\":false}";
}

const QByteArray CPedidoJSON = "{\"id_venda_pedido\":3000000001,\"numero_pedido\":41,\"situacao\":\"A\","
                               "\"total_pedido\":\"0.00\",\"versao\":5,\"itens\":[]}";

const QByteArray CAlvoCarteira = "/v1/vendas-pedidos/carteira?pagina=1&tamanho_pagina=50&pesquisa=";

struct TCasoLivre
{
    QByteArray Pendente;
    QByteArray Livre;
    QString Celula;
};

} // namespace

} // namespace tst_venda_pedido_carteira_form

Q_DECLARE_METATYPE(tst_venda_pedido_carteira_form::TCasoLivre)

namespace tst_venda_pedido_carteira_form {

class TTesteVendaPedidoCarteiraForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<TVendaPedidoCarteiraForm> FPagina;
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla) { TeclaNaPagina(FPagina.get(), ATecla); }

    void Abrir(const QByteArrayList &AEntradas, const QStringList &APermissoes = {})
    {
        Servidor().Rotear("GET", "/v1/vendas-pedidos/carteira?*",
                          TRespostaRoteirizada::Json(200, PaginaJSON(AEntradas)));
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TVendaPedidoCarteiraForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-pedidos-carteira"_s, nullptr, FSessao->Sessao()->ClienteHTTP(),
            SessaoContextoAutenticado(), APermissoes, APermissoes.isEmpty(), pagina));
        FPagina.reset(static_cast<TVendaPedidoCarteiraForm *>(pagina.Formulario));
        QCOMPARE(pagina.Titulo, u"Carteira de Pedidos"_s);
        FPagina->resize(1280, 900);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        Marcar();
    }

    void AbrirEntrada()
    {
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(0, 0);
        Marcar();
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Novas().size(), 0);
    }

private Q_SLOTS:
    void filtrosInteirosEmQualquerLargura_data() { LargurasDePagina_data(); }

    // The filter strip at the width the page is given: nothing cut, nothing drawn over another; the help
    // line below the filters wraps and the strip grows to hold it.
    void filtrosInteirosEmQualquerLargura()
    {
        QFETCH(int, largura);
        Abrir({});
        QCOMPARE(DefeitosDosFiltros(FPagina.get(), largura), QString());
    }

    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
    }
    void cleanup()
    {
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // "Só com saldo sem reserva" goes out only when checked; Novo, Editar and Excluir are not there and their
    // keys do nothing.
    void filtroESomenteLeitura()
    {
        Abrir({EntradaJSON({TLinhaCarteira()})});
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        QTest::keyClicks(pesquisa, u"PC"_s);
        TeclaPagina(Qt::Key_F5);
        FPagina->chkSomentePendentes->setChecked(true);
        TeclaPagina(Qt::Key_F5);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Alvo, CAlvoCarteira + "PC");
        QCOMPARE(novas.at(1).Alvo, CAlvoCarteira + "PC&somente_pendentes=true");
        QCOMPARE(LinhaDaGrade(Grade(), 0),
                 (QStringList{u"41"_s, u"José"_s, u"Ana"_s, u"PC-1"_s, u"20/12/2026"_s, u"2"_s, u"1"_s,
                              u"1"_s, u"Há para distribuir"_s}));
        QCOMPARE(Controle<QLabel>(FPagina.get(), "FSelecao")->text(), u"Selecionado: Pedido nº 41 · José"_s);
        for (const QString &nome : {u"btnNovo"_s, u"btnEditar"_s, u"btnExcluir"_s})
            QVERIFY2(Botao(nome)->isHidden(), qPrintable(nome));
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        Grade()->setCurrentCell(0, 0);
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
    }

    // "Há para distribuir" needs a line waiting without reservation and the product free in the unit.
    void mercadoriaLivre_data()
    {
        QTest::addColumn<TCasoLivre>("caso");
        QTest::newRow("3 esperando, 5 livres") << TCasoLivre{"3.000000", "5.000000", u"Há para distribuir"_s};
        QTest::newRow("3 esperando, nada livre") << TCasoLivre{"3.000000", "0.000000", QString()};
        QTest::newRow("nada esperando, 5 livres") << TCasoLivre{"0.000000", "5.000000", QString()};
        QTest::newRow("livre negativo") << TCasoLivre{"3.000000", "-2.000000", QString()};
    }

    void mercadoriaLivre()
    {
        QFETCH(TCasoLivre, caso);
        TLinhaCarteira linha;
        linha.Pendente = caso.Pendente;
        linha.Livre = caso.Livre;
        Abrir({EntradaJSON({linha})});
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->item(0, 8)->text(), caso.Celula);
    }

    // The entry is the book's row: its fields, its lines in base units ("Sem mercadoria" below zero, a zero
    // quantity as such, a bonus line marked) and the badge, without reading the server.
    void entradaAberta()
    {
        TLinhaCarteira falta;
        falta.Livre = "-2.000000";
        TLinhaCarteira brinde;
        brinde.Sequencia = 2;
        brinde.Bonificacao = true;
        brinde.Pendente = "0.000000";
        brinde.Livre = "0.000000";
        Abrir({EntradaJSON({falta, brinde})});
        AbrirEntrada();
        const QStringList campos{FPagina->edtCliente->text(),
                                 FPagina->edtVendedor->text(),
                                 FPagina->edtNumeroPedidoCliente->text(),
                                 FPagina->edtDataPedida->text(),
                                 FPagina->edtLiberadoEm->text(),
                                 FPagina->edtDiasEmAberto->text(),
                                 FPagina->memObservacao->Texto()};
        QCOMPARE(campos, (QStringList{u"José"_s, u"Ana"_s, u"PC-1"_s, u"20/12/2026"_s, u"11/12/2026 09:15"_s,
                                      u"2"_s, u"Urgente"_s}));
        QTableWidget *itens = FPagina->FSecaoItens->Grade();
        QCOMPARE(LinhaDaGrade(itens, 0),
                 (QStringList{u"1"_s, u"SKU-42"_s, u"Parafuso"_s, u"24 UN"_s, u"4 UN"_s, u"20 UN"_s,
                              u"17 UN"_s, u"3 UN"_s, u"Sem mercadoria"_s}));
        QCOMPARE(LinhaDaGrade(itens, 1).at(2), u"Parafuso (bonificação)"_s);
        QCOMPARE(LinhaDaGrade(itens, 1).at(8), u"0 UN"_s);
        QCOMPARE(FPagina->lblAjudaItens->text(), u"2 item(ns)."_s);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido nº 41"_s);
        QCOMPARE(DicaDoSelo(FPagina.get()), u"Aguardando mercadoria | 1 item(ns) com saldo sem reserva."_s);
    }

    // The note shown as the server holds it, character for character, kept whole in the read-only field.
    void observacaoGuardadaMostrada()
    {
        const TCasoObservacao caso = ObservacaoIntacta();
        Abrir({EntradaJSON({TLinhaCarteira()}, 1, caso.Guardada)});
        AbrirEntrada();
        QCOMPARE(FPagina->memObservacao->Texto(), caso.Lida);
    }

    // Distributing to the order shown posts it and reads the list again: when the order is still listed its
    // new figures are shown; when it left the list (only orders still waiting), the detail keeps its own.
    void distribuir_data()
    {
        QTest::addColumn<bool>("continuaNaLista");
        QTest::newRow("continua na lista") << true;
        QTest::newRow("saiu da lista") << false;
    }

    void distribuir()
    {
        QFETCH(bool, continuaNaLista);
        TDialogosRoteirizadosInstalados dialogos;
        TLinhaCarteira reservada;
        reservada.Reservada = "20.000000";
        reservada.Pendente = "0.000000";
        const QByteArray depois = EntradaJSON({reservada}, 0);
        Abrir({EntradaJSON({TLinhaCarteira()})});
        AbrirEntrada();
        QCOMPARE(EstadoBotao(FPagina->btnDistribuir), u"+"_s);
        Servidor().Rotear("POST", "/v1/vendas-pedidos/3000000001/distribuir",
                          TRespostaRoteirizada::Json(200, CPedidoJSON));
        Servidor().Rotear("GET", "/v1/vendas-pedidos/carteira?*",
                          TRespostaRoteirizada::Json(
                              200, PaginaJSON(continuaNaLista ? QByteArrayList{depois} : QByteArrayList{})));
        Marcar();
        QTest::mouseClick(FPagina->btnDistribuir, Qt::LeftButton);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/vendas-pedidos/3000000001/distribuir"));
        QCOMPARE(novas.at(1).Alvo, CAlvoCarteira);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).at(6),
                 continuaNaLista ? u"20 UN"_s : u"17 UN"_s);
        QCOMPARE(DicaDoSelo(FPagina.get()),
                 continuaNaLista ? u"Reservado | Todo o saldo está reservado."_s
                                 : u"Aguardando mercadoria | 1 item(ns) com saldo sem reserva."_s);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    // "Distribuir tudo" asks first; Yes posts it and reads the list again, No sends nothing.
    void distribuirTudo_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("sim") << true;
        QTest::newRow("não") << false;
    }

    void distribuirTudo()
    {
        QFETCH(bool, sim);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({EntradaJSON({TLinhaCarteira()})});
        Servidor().Rotear("POST", "/v1/vendas-pedidos/distribuir",
                          TRespostaRoteirizada::Json(200, "{\"itens_atendidos\":1}"));
        TeclaPagina(Qt::Key_F5);
        if (sim)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        Marcar();
        QTest::mouseClick(FPagina->btnDistribuirTudo, Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().at(0).Texto,
                 u"Distribuir a mercadoria livre entre todos os pedidos que "
                 u"esperam, do mais antigo liberado para o mais novo?"_s);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), sim ? 2 : 0);
        if (sim) {
            QCOMPARE(novas.at(0).Metodo, QByteArray("POST"));
            QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/vendas-pedidos/distribuir"));
            QCOMPARE(novas.at(1).Alvo, CAlvoCarteira);
        }
    }

    // Without "VENDA_PEDIDO.DISTRIBUIR" both buttons stay disabled and say why; clicking them sends nothing.
    void semDireitoDeDistribuir()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({EntradaJSON({TLinhaCarteira()})}, {u"VENDA_PEDIDO.CONSULTAR"_s});
        AbrirEntrada();
        const QString dica = u"Você não tem permissão para distribuir mercadoria."_s;
        QCOMPARE(EstadoBotao(FPagina->btnDistribuir), u"-"_s);
        QCOMPARE(EstadoBotao(FPagina->btnDistribuirTudo), u"-"_s);
        QCOMPARE(FPagina->btnDistribuir->toolTip(), dica);
        QCOMPARE(FPagina->btnDistribuirTudo->toolTip(), dica);
        Marcar();
        FPagina->btnDistribuirClick();
        FPagina->btnDistribuirTudoClick();
        QCOMPARE(Novas().size(), 0);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_pedido_carteira_form, TTesteVendaPedidoCarteiraForm)

} // namespace tst_venda_pedido_carteira_form

#include "tst_venda_pedido_carteira_form.moc"
