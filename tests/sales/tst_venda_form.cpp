#include "framework/base/formato_regional.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/validacao.h"
#include "sales/venda_form.h"
#include "sales/venda_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/quantidade_base_teste.h"
#include "tests/support/sessao_teste.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_form {

namespace {

// A stored sale as the server answers it: id 3000000005, number 41, client José (7), seller Ana (8), channel
// Balcão (3), table ATabela, condition ACondicao, one line of product 10 (2 UN at 50,00, 100,00) kept in
// location 9, which the context no longer lists.
struct TVendaServidor
{
    const char *Situacao = "P";
    int Versao = 7;
    QByteArray Tabela = "5,\"descricao_tabela_preco\":\"Varejo\"";
    QByteArray Condicao = "6,\"descricao_condicao_pagamento\":\"À vista\"";
    QByteArray Desconto =
        "\"desconto_forma\":\"V\",\"desconto_percentual\":\"0.0000\",\"desconto_valor\":\"0.00\"";
    QByteArray Consumidor =
        "{\"nome\":\"\",\"cpf_cnpj\":\"\",\"documento_estrangeiro\":\"\",\"telefone\":\"\","
        "\"email\":\"\"}";
    qint64 Id = 3000000005;
    int Numero = 41;
    int Pessoa = 7;
    QByteArray Orcamentos = "[]";
    QByteArray IdExterno; // empty: the member is absent
    QByteArray PrecoVendido = "50.0000";
    QByteArray Observacao = "obs"; // as the JSON string holds it
    // The line's presentation and what was picked up of it; the sale uses the pick-up step when given.
    QByteArray Apresentacao = "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
                              "\"casas_decimais_quantidade\":0";
    QByteArray Fator = "1.000000";
    QByteArray Retirada; // empty: "0.000000", and the sale does not use the pick-up step
    QByteArray SiglaBase;

    QByteArray JSON() const
    {
        return "{\"id_venda\":" + QByteArray::number(Id) + ",\"numero_venda\":" + QByteArray::number(Numero) +
               ",\"situacao\":\"" + Situacao +
               "\",\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\"," +
               (IdExterno.isEmpty() ? QByteArray() : "\"id_externo\":\"" + IdExterno + "\",") +
               "\"id_pessoa\":" + QByteArray::number(Pessoa) + ",\"nome_pessoa\":\"" +
               (Pessoa > 0 ? "José" : "") +
               "\",\"id_vendedor\":8,\"nome_vendedor\":\"Ana\",\"id_tabela_preco\":" + Tabela +
               ",\"id_condicao_pagamento\":" + Condicao + ",\"observacao\":\"" + Observacao +
               "\",\"subtotal_produtos\":\"100.00\"," + Desconto +
               ",\"total_venda\":\"100.00\",\"nome_usuario_criacao\":\"Maria\","
               "\"criado_em_utc\":\"2026-03-01T13:00:00Z\",\"numero_estorno\":" +
               (QByteArray(Situacao) == "E" ? "9" : "0") + ",\"versao\":" + QByteArray::number(Versao) +
               ",\"consumidor\":" + Consumidor +
               ",\"itens\":[{\"id_venda_item\":3000000050,\"sequencia\":1,\"id_produto\":10,"
               "\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":"
               "100," +
               Apresentacao +
               ",\"controla_estoque\":true,\"id_local_estoque\":9,"
               "\"codigo_local_estoque\":\"DV\",\"descricao_local_estoque\":\"Depósito velho\","
               "\"complemento\":\"\",\"fator_conversao\":\"" +
               Fator +
               "\",\"quantidade_apresentacao\":\"2."
               "000000\","
               "\"quantidade_base\":\"2.000000\",\"preco_tabela\":\"50.0000\",\"preco_vendido\":\"" +
               PrecoVendido +
               "\",\"total_item\":\"100.00\",\"desconto_maximo\":\"10.0000\",\"observacao\":\"\","
               "\"quantidade_retirada_base\":\"" +
               (Retirada.isEmpty() ? QByteArray("0.000000") : Retirada) + "\"," +
               (SiglaBase.isEmpty() ? QByteArray() : "\"sigla_unidade_base\":\"" + SiglaBase + "\",") +
               "\"bonificacao\":false}],\"parcelas\":[],"
               "\"orcamentos\":" +
               Orcamentos + (Retirada.isEmpty() ? QByteArray() : ",\"usa_etapa_retirada\":true") + "}";
    }
};

// A sale the server has just made: id 3000000099, number 99, version 1.
TVendaServidor VendaNova()
{
    TVendaServidor nova;
    nova.Id = 3000000099;
    nova.Numero = 99;
    nova.Versao = 1;
    return nova;
}

QByteArray ListaJSON(const QList<TVendaServidor> &AVendas)
{
    QByteArrayList linhas;
    for (const TVendaServidor &v : AVendas)
        linhas.append(
            "{\"id_venda\":" + QByteArray::number(v.Id) +
            ",\"numero_venda\":" + QByteArray::number(v.Numero) + ",\"situacao\":\"" + v.Situacao +
            "\",\"id_pessoa\":7,\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\","
            "\"descricao_canal_venda\":\"Balcão\",\"total_venda\":\"1234.50\",\"quantidade_itens\":1,"
            "\"criado_em_utc\":\"2026-03-01T13:00:00Z\",\"versao\":" +
            QByteArray::number(v.Versao) + "}");
    return "{\"dados\":[" + linhas.join(',') + "],\"tem_proxima_pagina\":false}";
}

// The sales context: channels Balcão (3) and Marketplace (4), tables Varejo (5, the default) and Atacado
// (12), the condition "À vista" (6) only, the discount on the total, one location.
const QByteArray CContextoJSON =
    "{\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"exige_id_externo\":false,"
    "\"pode_trocar_canal\":true,\"canais\":[{\"id_canal_venda\":3,\"descricao\":\"Balcão\"},"
    "{\"id_canal_venda\":4,\"descricao\":\"Marketplace\"}],\"id_tabela_preco\":5,"
    "\"descricao_tabela_preco\":\"Varejo\",\"permite_trocar_tabela_preco\":true,"
    "\"tabelas_preco\":[{\"id_tabela_preco\":5,\"descricao\":\"Varejo\"},{\"id_tabela_preco\":12,"
    "\"descricao\":\"Atacado\"}],\"id_condicao_pagamento\":6,\"descricao_condicao_pagamento\":\"À vista\","
    "\"permite_trocar_condicao\":true,\"condicoes\":[{\"id_condicao_pagamento\":6,\"descricao\":\"À "
    "vista\"}],"
    "\"forma_aplicacao_desconto\":2,\"pode_dar_desconto_acima_do_limite\":true,\"pode_bonificar\":false,"
    "\"motivos_bonificacao\":[],\"usa_complemento_item\":false,\"dias_validade_orcamento\":0,"
    "\"locais\":[{\"id_local_estoque\":2,\"codigo\":\"LJ\",\"descricao_local_estoque\":\"Loja\","
    "\"principal\":true}]}";

// Product 20 (Arruela, UN) priced in either table.
QByteArray ArruelaJSON(int ATabela, const char *APreco)
{
    return "{\"id_tabela_preco\":" + QByteArray::number(ATabela) +
           ",\"dados\":[{\"id_produto\":20,\"codigo_interno\":\"2020\",\"descricao_produto\":\"Arruela\","
           "\"controla_estoque\":false,\"controla_lote\":false,\"controla_validade\":false,"
           "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\",\"apresentacoes\":[{"
           "\"id_produto_apresentacao\":200,"
           "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
           "\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,\"fator_conversao\":\"1.000000\","
           "\"possui_preco\":true,\"preco_venda\":\"" +
           APreco + "\",\"desconto_maximo\":\"10.0000\"}]}],\"tem_proxima_pagina\":false}";
}

// Product 10 (Parafuso, presentation 100, UN) at APreco with a limit of ALimite % in table ATabela.
QByteArray ParafusoJSON(int ATabela, const char *APreco, const char *ALimite)
{
    return "{\"id_tabela_preco\":" + QByteArray::number(ATabela) +
           ",\"dados\":[{\"id_produto\":10,\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\","
           "\"controla_estoque\":true,\"controla_lote\":false,\"controla_validade\":false,"
           "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\",\"apresentacoes\":[{"
           "\"id_produto_apresentacao\":100,"
           "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
           "\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,\"fator_conversao\":\"1.000000\","
           "\"possui_preco\":true,\"preco_venda\":\"" +
           QByteArray(APreco) + "\",\"desconto_maximo\":\"" + ALimite +
           "\"}]}],\"tem_proxima_pagina\":false}";
}

// An attached quote as the sale carries it.
QByteArray OrcamentoAnexado(qint64 AId, int ANumero)
{
    return "{\"id_venda_orcamento\":" + QByteArray::number(AId) +
           ",\"numero_orcamento\":" + QByteArray::number(ANumero) +
           ",\"vinculado_em_utc\":\"2026-03-01T13:00:00Z\"}";
}

// One page of open quotes holding quote 3000000077, number 77, valid until AValidade ("null": no date).
QByteArray OrcamentosAbertosJSON(const QByteArray &AValidade)
{
    return "{\"dados\":[{\"id_venda_orcamento\":3000000077,\"numero_orcamento\":77,\"situacao\":\"A\","
           "\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\",\"data_validade\":" +
           AValidade +
           ",\"total_orcamento\":\"10.00\",\"quantidade_itens\":1,\"nome_usuario_criacao\":\"Maria\","
           "\"criado_em_utc\":\"2026-03-01T12:00:00Z\",\"emitido_em_utc\":null,\"versao\":2}],"
           "\"tem_proxima_pagina\":false}";
}

// The preparation of sale 41: the condition's one instalment and line 1 traced by lot, with the server's
// suggestion.
const QByteArray CPreparacaoJSON =
    "{\"id_condicao_pagamento\":6,\"descricao_condicao_pagamento\":\"À vista\",\"dias_tolerancia\":0,"
    "\"pode_alterar_parcelas\":true,\"total_venda\":\"100.00\",\"parcelas\":[{\"numero_parcela\":1,"
    "\"vencimento\":\"2026-03-10\",\"valor_parcela\":\"100.00\",\"valor_liquidado\":\"0.00\"}],"
    "\"itens\":[{\"sequencia\":1,\"descricao_produto\":\"Parafuso\",\"descricao_apresentacao\":"
    "\"Unidade\",\"quantidade_base\":\"2.000000\",\"casas_decimais_quantidade\":0,\"controla_lote\":true,"
    "\"controla_numero_serie\":false,\"lotes_disponiveis\":[{\"id_produto_lote\":3000000020,"
    "\"codigo_lote\":\"L1\",\"valido_ate\":\"2026-06-30\",\"saldo_base\":\"5.000000\"}],"
    "\"series_disponiveis\":[],\"lotes_sugeridos\":[{\"id_produto_lote\":3000000020,\"codigo_lote\":"
    "\"L1\",\"quantidade_base\":\"2.000000\",\"origem_identificacao\":\"FEFO\"}]}]}";

const QByteArray CAvisoReservadaJSON =
    "{\"codigo\":\"VENDA_MERCADORIA_RESERVADA_AVISO\",\"mensagem\":\"Há mercadoria reservada para "
    "pedidos.\"}";

// The search dialog the page opens, with row ALinha chosen by the keyboard; its title is kept in ATitulo.
std::function<int(QDialog *)> EscolherNaPesquisa(int ALinha, QString *ATitulo = nullptr)
{
    return [=](QDialog *ADialogo) {
        if (!Ativar(ADialogo))
            return int(QDialog::Rejected);
        if (ATitulo)
            *ATitulo = ADialogo->windowTitle();
        auto *grade = ADialogo->findChild<QTableWidget *>(u"grdResultado"_s);
        if (!grade || grade->rowCount() <= ALinha)
            return int(QDialog::Rejected);
        grade->setCurrentCell(ALinha, 0);
        grade->setFocus();
        Tecla(Qt::Key_Return);
        return ADialogo->result();
    };
}

// Reserved goods: the finishing's answers in turn, the answer to the question, and what comes of it.
struct TCasoReservada
{
    QList<QByteArray> Avisos; // per finishing sent: the error code answered (empty: the finished sale)
    bool Sim = false;         // to "Vender mesmo assim?"
    int Perguntas = 0;        // questions asked
    QString Aviso;            // the warning shown after, if any
    const char *Situacao = "P";
};

// Who sees what of the life cycle on a pending sale: "+" shown and enabled, "-" shown disabled, "" hidden.
struct TCasoDireitos
{
    QStringList Permissoes;
    bool Administrador = false;
    QString Finalizar;
    QString DicaFinalizar;
    QString MaisAcoes;
    QString DicaMaisAcoes;
    bool Trazer = false;
};

struct TCasoFiltro
{
    int Situacao = 0;
    QByteArray Alvo;
};

// A save refused before anything is sent: what the card holds and the first mark.
struct TCasoGravacao
{
    QByteArray Contexto; // the context answered; empty: the one above
    bool SemLinhas = false;
    QString Desconto; // typed in the value field
    QString Esperado; // "control: message"
};

} // namespace

} // namespace tst_venda_form

Q_DECLARE_METATYPE(tst_venda_form::TCasoFiltro)
Q_DECLARE_METATYPE(tst_venda_form::TCasoReservada)
Q_DECLARE_METATYPE(tst_venda_form::TCasoDireitos)
Q_DECLARE_METATYPE(tst_venda_form::TCasoGravacao)

namespace tst_venda_form {

class TTesteVendaForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<TVendaForm> FPagina;
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    QList<TRequisicaoGravada> Escritas()
    {
        QList<TRequisicaoGravada> escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(r);
        return escritas;
    }

    // The page as the menu opens it, with the list answering AVendas and each of them readable.
    void Abrir(const QList<TVendaServidor> &AVendas, const QStringList &APermissoes = {},
               bool AAdministrador = true)
    {
        Servidor().Rotear("GET", "/v1/vendas?*", TRespostaRoteirizada::Json(200, ListaJSON(AVendas)));
        for (const TVendaServidor &v : AVendas)
            Servidor().Rotear("GET", "/v1/vendas/" + QByteArray::number(v.Id),
                              TRespostaRoteirizada::Json(200, v.JSON()));
        Servidor().Rotear("GET", "/v1/vendas/contexto?*", TRespostaRoteirizada::Json(200, CContextoJSON));
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TVendaForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-venda"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, AAdministrador, pagina));
        FPagina.reset(static_cast<TVendaForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        Marcar();
    }

    // F5, then the row AIndice opened.
    void AbrirVenda(int AIndice = 0)
    {
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(AIndice, 0);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    void Editar()
    {
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
    }

    // The line dialog, as the page opens it, given product 20 by its code and a quantity, confirmed.
    static std::function<int(QDialog *)> LinhaNoDialogo(const QString &AQuantidade)
    {
        return [=](QDialog *ADialogo) {
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            auto *dialogo = static_cast<TVendaItemForm *>(ADialogo);
            Digitar(dialogo->fraProduto->CampoCodigo(), u"2020"_s);
            Tecla(Qt::Key_Tab);
            Digitar(dialogo->edtQuantidade, AQuantidade);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return ADialogo->result();
        };
    }

    // A stored sale of "Balcão" with the external number "MKT-7788", opened and edited; the server answers
    // its save and the context of channel 4, "Marketplace", which asks for the number when AMarketplaceExige.
    void EditarVendaComNumeroExterno(bool AMarketplaceExige)
    {
        TVendaServidor pendente;
        pendente.IdExterno = "MKT-7788";
        Abrir({pendente});
        QByteArray marketplace = CContextoJSON;
        marketplace.replace("{\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\"",
                            "{\"id_canal_venda\":4,\"descricao_canal_venda\":\"Marketplace\"");
        if (AMarketplaceExige)
            marketplace.replace("\"exige_id_externo\":false", "\"exige_id_externo\":true");
        Servidor().Rotear("GET", "/v1/vendas/contexto?id_canal_venda=4&*",
                          TRespostaRoteirizada::Json(200, marketplace));
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        Editar();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // What was picked up of a line of boxes of 12 reads in "Retirado" as every screen shows a base quantity
    // in a presentation: whole boxes and the units left, never a rounded fraction of a box.
    void retiradoNaApresentacao_data() { LinhasQuantidadeBaseExibida(); }

    void retiradoNaApresentacao()
    {
        QFETCH(int, caso);
        const TCasoQuantidadeBaseExibida c = CasosQuantidadeBaseExibida().at(caso);
        TVendaServidor venda;
        venda.Situacao = "F";
        venda.Apresentacao = "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
                             "\"casas_decimais_quantidade\":0";
        venda.Fator = "12.000000";
        venda.Retirada = c.Base.toLatin1();
        venda.SiglaBase = c.SiglaBase.toLatin1();
        Abrir({venda});
        AbrirVenda();
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).at(9), c.Esperado());
    }

    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
    }
    void cleanup()
    {
        TVendaForm::DefinirDialogoFinalizacao({});
        DefinirRelogioDocumento({});
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // Each situation of the filter goes out as its letter, "Todas" as none; the rows come back in the list's
    // eight columns and the selected one is summed up.
    void filtroDeSituacao_data()
    {
        QTest::addColumn<TCasoFiltro>("caso");
        QTest::newRow("todas") << TCasoFiltro{0,
                                              "/v1/vendas?pagina=1&tamanho_pagina=50&situacao=&pesquisa=41"};
        QTest::newRow("pendentes") << TCasoFiltro{
            1, "/v1/vendas?pagina=1&tamanho_pagina=50&situacao=P&pesquisa=41"};
        QTest::newRow("finalizadas") << TCasoFiltro{
            2, "/v1/vendas?pagina=1&tamanho_pagina=50&situacao=F&pesquisa=41"};
        QTest::newRow("estornadas") << TCasoFiltro{
            3, "/v1/vendas?pagina=1&tamanho_pagina=50&situacao=E&pesquisa=41"};
    }

    void filtroDeSituacao()
    {
        QFETCH(TCasoFiltro, caso);
        TVendaServidor estornada;
        estornada.Situacao = "E";
        Abrir({estornada});
        QCOMPARE(
            Texto(FPagina.get(), "lblStatusConsulta"),
            u"Pressione F5 para pesquisar. Vendas pendentes podem ser excluídas; finalizadas se desfazem "
            u"por estorno."_s);
        auto *situacao = Controle<QComboBox>(FPagina.get(), "cmbSituacao");
        QCOMPARE(situacao->count(), 4);
        QCOMPARE(situacao->itemText(3), u"Estornadas"_s);
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        QTest::keyClicks(pesquisa, u"41"_s);
        situacao->setCurrentIndex(caso.Situacao);
        TeclaPagina(Qt::Key_F5);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.at(0).Alvo, caso.Alvo);
        QCOMPARE(LinhaDaGrade(Grade(), 0),
                 (QStringList{u"41"_s, u"Estornada"_s, u"José"_s, u"Ana"_s, u"Balcão"_s, u"1"_s,
                              Num(u"1.234,50"_s), u"01/03/2026 10:00"_s}));
        QCOMPARE(Controle<QLabel>(FPagina.get(), "FSelecao")->text(), u"Selecionada: Venda nº 41 · José"_s);
    }

    // A finished sale is only looked at: Editar says why, Excluir is off, and its life-cycle actions stay
    // hidden; "Novo" and "Mais ações" carry their entries ("Tirar orçamento" not listed without a quote).
    void vendaFinalizadaSomenteConsulta()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor finalizada;
        finalizada.Situacao = "F";
        Abrir({finalizada});
        AbrirVenda();
        QCOMPARE(FPagina->TextoIdentificacao(), u"Venda nº 41"_s);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), QString());
        QCOMPARE(EstadoBotao(FPagina->btnMaisAcoes), QString());
        QVERIFY(!Botao(u"btnExcluir"_s)->isEnabled());
        FPagina->btnEditarClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().at(0).Texto,
                 u"Somente uma venda pendente pode ser alterada. Uma venda finalizada se desfaz na tela "
                 u"Estornos de Venda."_s);
        QCOMPARE(FPagina->memAuditoria->Texto(), u"Criada por Maria em 01/03/2026 10:00.\nVersão 7."_s);

        QVERIFY(Botao(u"btnNovo"_s)->Dividido());
        QVERIFY(FPagina->btnMaisAcoes->Dividido());
        QStringList entradas;
        for (QMenu *menu : {FPagina->FMenuNovo, FPagina->FMenuMaisAcoes})
            for (const QAction *acao : menu->actions())
                entradas.append(acao->text() + u" | "_s + acao->toolTip() +
                                (!acao->isVisible()  ? u""_s
                                 : acao->isEnabled() ? u" +"_s
                                                     : u" -"_s));
        QCOMPARE(
            entradas,
            (QStringList{
                u"Gerar a partir de um orçamento | Cria a venda com o que foi orçado para o cliente +"_s,
                u"Gerar a partir de um pedido | Cria a venda com o que falta vender de um pedido aberto +"_s,
                u"Trazer orçamento | Acrescenta a esta venda o que foi orçado em outra proposta +"_s,
                u"Tirar orçamento | Desliga a venda de um orçamento; as linhas dele continuam aqui"_s}));
    }

    // A reversed sale reads as such, with its reversal's number, and its location column and history.
    void vendaEstornadaMostrada()
    {
        TVendaServidor estornada;
        estornada.Situacao = "E";
        Abrir({estornada});
        AbrirVenda();
        const QList<TSelo *> selos = FPagina->findChildren<TSelo *>();
        QVERIFY(std::any_of(selos.cbegin(), selos.cend(), [](const TSelo *ASelo) {
            return ASelo->isVisible() && ASelo->toolTip() == u"Estornada pelo estorno nº 9."_s;
        }));
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0),
                 (QStringList{u"1"_s, u"1010"_s, u"Parafuso"_s, u"Unidade"_s, u"2 UN"_s, Num(u"50,0000"_s),
                              Num(u"50,0000"_s), Num(u"100,00"_s), u"Depósito velho"_s, u"0 UN"_s}));
        QVERIFY(FPagina->FSecaoItens->Grade()->isColumnHidden(9));
        QCOMPARE(Texto(FPagina.get(), "lblItensAjuda"), u"1 item(ns)."_s);
        QCOMPARE(Texto(FPagina.get(), "lblParcelasAjuda"),
                 u"As parcelas nascem quando a venda é finalizada."_s);
        QVERIFY(FPagina->memAuditoria->Texto().contains(u"Estornada pelo estorno nº 9."_s));
    }

    // A consumer document that is neither a CPF nor a CNPJ: leaving the field asks whether it is a foreign
    // one; No keeps the focus there and saving asks again; Yes refuses three characters, on leaving and on
    // saving, and nothing is sent.
    void documentoDoConsumidor()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const auto chamadas = [&] {
            QStringList textos;
            for (const TChamadaDialogo &chamada : dialogos->Chamadas())
                textos.append(chamada.Texto);
            dialogos->Limpar();
            return textos;
        };
        TVendaServidor consumidor;
        consumidor.Pessoa = 0;
        Abrir({consumidor});
        AbrirVenda();
        QVERIFY(FPagina->FSecaoConsumidor.Secao->isVisible());
        Editar();
        FPagina->SecaoConsumidor()->Expandir();
        Digitar(FPagina->edtConsumidorDocumento, u"123"_s);
        const QString pergunta = u"Isto não é um CPF nem um CNPJ válido.\r\nÉ um documento de estrangeiro?"_s;
        const QString corrija = u"Corrija o documento do consumidor ou deixe o campo em branco."_s;
        const QString recusa =
            u"O documento estrangeiro deve ter de 5 a 20 caracteres, usando somente letras, "
            u"números e os sinais : . + - / ( )."_s;

        dialogos->ResponderNao();
        Tecla(Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(chamadas(), QStringList{pergunta});
        QCOMPARE(QApplication::focusWidget(), FPagina->edtConsumidorDocumento);
        QCOMPARE(FPagina->lblConsumidorDocumento->text(), u"CPF/CNPJ/Doc. estrangeiro"_s);

        dialogos->ResponderNao();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(chamadas(), (QStringList{pergunta, corrija}));

        dialogos->ResponderSim();
        FPagina->edtConsumidorDocumento->setFocus(Qt::TabFocusReason);
        Tecla(Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(chamadas(), (QStringList{pergunta, recusa}));
        QCOMPARE(QApplication::focusWidget(), FPagina->edtConsumidorDocumento);
        QCOMPARE(FPagina->lblConsumidorDocumento->text(), u"Doc. estrangeiro"_s);

        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(chamadas(), QStringList{recusa});
        QCOMPARE(Escritas().size(), 0);
    }

    // The four checks before saving, in order, each with the first control it marks; the discount ones only
    // while the discount is on the total.
    void conferenciasAntesDeGravar_data()
    {
        QTest::addColumn<TCasoGravacao>("caso");
        QByteArray exigeNumero = CContextoJSON;
        exigeNumero.replace("\"exige_id_externo\":false", "\"exige_id_externo\":true");
        QByteArray porItem = CContextoJSON;
        porItem.replace("\"forma_aplicacao_desconto\":2", "\"forma_aplicacao_desconto\":1");
        QTest::newRow("sem linhas") << TCasoGravacao{
            {}, true, {}, u"grdSecaoItens: A venda precisa de pelo menos um item."_s};
        QTest::newRow("canal que exige o número")
            << TCasoGravacao{exigeNumero, false, {}, u"edtIdExterno: Este canal exige o número da origem."_s};
        QTest::newRow("desconto negativo") << TCasoGravacao{
            {}, false, u"-1"_s, u"edtDescontoValor: O desconto da venda não pode ser negativo."_s};
        QTest::newRow("desconto acima do subtotal")
            << TCasoGravacao{{},
                             false,
                             u"100,01"_s,
                             u"edtDescontoValor: O desconto não pode passar do subtotal dos produtos."_s};
        QTest::newRow("desconto igual ao subtotal passa") << TCasoGravacao{{}, false, u"100"_s, {}};
        // A thousands group or a fraction: never taken for no discount, nothing is sent.
        QTest::newRow("desconto que pode ser milhar ou fração") << TCasoGravacao{
            {}, false, u"1.500"_s, u"edtDescontoValor: Informe um valor de desconto válido."_s};
        QTest::newRow("desconto com milhar e decimais")
            << TCasoGravacao{{},
                             false,
                             u"1.500,00"_s,
                             u"edtDescontoValor: O desconto não pode passar do subtotal dos produtos."_s};
    }

    // "1.500" typed key by key in Desconto (R$) passes through "1.5", which reads as 1,5: the percentage of
    // that prefix must not stay once the text no longer reads (a thousands group or a fraction, never
    // guessed), as on every page with the pair.
    void descontoDigitadoTeclaATecla()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        Abrir({pendente});
        AbrirVenda();
        Editar();
        ConferirDescontoDigitadoTeclaATecla(FPagina->edtDescontoValor, FPagina->edtDescontoPercentual);
    }

    void conferenciasAntesDeGravar()
    {
        QFETCH(TCasoGravacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        Abrir({pendente});
        if (!caso.Contexto.isEmpty())
            Servidor().Rotear("GET", "/v1/vendas/contexto?*", TRespostaRoteirizada::Json(200, caso.Contexto));
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        Editar();
        if (caso.SemLinhas) {
            dialogos->ResponderSim();
            FPagina->btnItemExcluirClick();
        }
        if (!caso.Desconto.isEmpty())
            Digitar(FPagina->edtDescontoValor, Num(caso.Desconto));
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QString marcas = MarcasComMensagens(FPagina.get());
        QCOMPARE(marcas.section(u" / "_s, 0, 0), caso.Esperado);
        QCOMPARE(Escritas().size(), caso.Esperado.isEmpty() ? 1 : 0);
    }

    // A stored sale on a condition the context no longer offers, with a typed 15 % discount, a consumer
    // e-mail and a line in a location the context no longer lists: only the note changed, the save sends
    // all of it back as it was read.
    void edicaoDaObservacaoMantemOGuardado()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        pendente.Condicao = "14,\"descricao_condicao_pagamento\":\"30/60/90\"";
        pendente.Desconto =
            "\"desconto_forma\":\"P\",\"desconto_percentual\":\"15.0000\",\"desconto_valor\":\"15.00\"";
        pendente.Consumidor = "{\"nome\":\"Zoë\",\"cpf_cnpj\":\"\",\"documento_estrangeiro\":\"\","
                              "\"telefone\":\"\",\"email\":\"zoe@exemplo.com\"}";
        Abrir({pendente});
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        Editar();
        FPagina->memObservacao->setFocus();
        QTest::keyClick(FPagina->memObservacao, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(FPagina->memObservacao, u" 2"_s);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Metodo, QByteArray("PUT"));
        QCOMPARE(
            escritas.at(0).Corpo,
            QByteArray("{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":8,\"id_tabela_preco\":5,"
                       "\"id_condicao_pagamento\":14,\"observacao\":\"obs 2\",\"desconto_forma\":\"P\","
                       "\"desconto_percentual\":\"15.0000\",\"desconto_valor\":\"15.00\",\"versao\":7,"
                       "\"consumidor\":{\"nome\":\"Zo\\u00EB\",\"cpf_cnpj\":\"\",\"documento_estrangeiro\":"
                       "\"\",\"telefone\":\"\",\"email\":\"zoe@exemplo.com\"},\"itens\":[{"
                       "\"id_produto_apresentacao\":100,\"id_local_estoque\":9,\"complemento\":\"\","
                       "\"observacao\":\"\",\"quantidade_apresentacao\":\"2.000000\","
                       "\"preco_vendido\":\"50.0000\"}]}"));
    }

    // A note the person does not touch goes back as the server holds it, byte for byte; one the person edits
    // is trimmed.
    void observacaoGuardadaNaGravacao_data() { LinhasObservacao(true); }
    void observacaoGuardadaNaGravacao()
    {
        QFETCH(TCasoObservacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        pendente.Observacao = caso.Guardada;
        Abrir({pendente});
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        Editar();
        const QList<QByteArray> corpos =
            GravarComObservacao(FPagina.get(), FPagina->memObservacao, caso, Servidor());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(corpos.size(), 1);
        QVERIFY2(corpos.at(0).contains("," + MembroObservacao(caso) + ",\"desconto_forma\":"),
                 corpos.at(0).constData());
    }

    // A megabyte of one letter without a space: shown in the read-only view while the sale is looked at and
    // in the field while it is edited, painted, and sent back whole by a save that did not touch it.
    void observacaoDeUmMegabyte()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const QString longa(524288, u'é');
        TVendaServidor pendente;
        pendente.Observacao = longa.toUtf8();
        Abrir({pendente});
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        QCOMPARE(FPagina->memObservacao->Texto(), longa);
        const QList<TModoLeituraValor *> valores = FPagina->ModoLeitura()->Valores();
        const auto valor = std::find_if(valores.cbegin(), valores.cend(), [this](TModoLeituraValor *AValor) {
            return AValor->Controle() == FPagina->memObservacao;
        });
        QVERIFY(valor != valores.cend());
        QCOMPARE((*valor)->Texto(), longa);
        QVERIFY(!(*valor)->grab().isNull());
        Editar();
        QVERIFY(!FPagina->memObservacao->grab().isNull());
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        const QByteArray enviada = QByteArray("\\u00E9").repeated(longa.size());
        QVERIFY(escritas.at(0).Corpo.contains(",\"observacao\":\"" + enviada + "\","));
    }

    // A stored sale's external number, on a channel that no longer asks for one: shown while viewing and
    // editing, not typed over, and sent back unchanged by a save that changed something else.
    void numeroExternoGuardadoMantido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        pendente.IdExterno = "MKT-7788";
        Abrir({pendente});
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        QVERIFY(FPagina->edtIdExterno->isVisible());
        QCOMPARE(FPagina->edtIdExterno->text(), u"MKT-7788"_s);
        Editar();
        QVERIFY(FPagina->edtIdExterno->isVisible());
        QVERIFY(FPagina->edtIdExterno->isReadOnly());
        QCOMPARE(FPagina->edtIdExterno->text(), u"MKT-7788"_s);
        FPagina->memObservacao->setFocus();
        QTest::keyClicks(FPagina->memObservacao, u" 2"_s);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QVERIFY2(escritas.at(0).Corpo.startsWith("{\"id_canal_venda\":3,\"id_externo\":\"MKT-7788\","),
                 escritas.at(0).Corpo.constData());
    }

    // A stored sale's external number when the person moves it to channel Marketplace: where that channel
    // does not use the number the question comes first, No keeping channel and number, Yes sending neither;
    // where it does, the number goes along without a question.
    void numeroExternoNaTrocaDeCanal_data()
    {
        QTest::addColumn<bool>("marketplaceExige");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("não: ficam o canal e o número")
            << false << false << 1
            << QByteArray("{\"id_canal_venda\":3,\"id_externo\":\"MKT-7788\",\"id_pessoa\":7,");
        QTest::newRow("sim: o número sai com o canal")
            << false << true << 1 << QByteArray("{\"id_canal_venda\":4,\"id_pessoa\":7,");
        QTest::newRow("canal que pede o número: vai junto")
            << true << false << 0
            << QByteArray("{\"id_canal_venda\":4,\"id_externo\":\"MKT-7788\",\"id_pessoa\":7,");
    }
    void numeroExternoNaTrocaDeCanal()
    {
        QFETCH(bool, marketplaceExige);
        QFETCH(bool, sim);
        QFETCH(int, perguntas);
        QFETCH(QByteArray, inicio);
        TDialogosRoteirizadosInstalados dialogos;
        EditarVendaComNumeroExterno(marketplaceExige);
        if (sim)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        FPagina->cmbCanal->setCurrentIndex(FPagina->cmbCanal->findText(u"Marketplace"_s));
        QCOMPARE(dialogos->Chamadas().size(), perguntas);
        if (perguntas)
            QCOMPARE(dialogos->Chamadas().at(0).Texto,
                     u"O canal \"Marketplace\" não usa o número da origem. Trocar de canal apaga o número "
                     u"\"MKT-7788\" desta venda.\r\n\r\nDeseja trocar mesmo assim?"_s);
        QCOMPARE(FPagina->cmbCanal->currentText(), perguntas && !sim ? u"Balcão"_s : u"Marketplace"_s);
        QCOMPARE(FPagina->edtIdExterno->isVisible(), !sim);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QVERIFY2(escritas.at(0).Corpo.startsWith(inicio), escritas.at(0).Corpo.constData());
    }

    // The stored number changed on Marketplace, a channel that asks for it, then the channel back to the
    // sale's own, which keeps a stored number: no question while a number stays, the field shows what the
    // person left in it and the save sends exactly that (it had sent the stored number under the new one).
    void numeroExternoIdaEVolta_data()
    {
        QTest::addColumn<bool>("apagar");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("acrescentado")
            << false << u"-X"_s << u"MKT-7788-X"_s
            << QByteArray("{\"id_canal_venda\":3,\"id_externo\":\"MKT-7788-X\",\"id_pessoa\":7,");
        QTest::newRow("trocado") << true << u" MKT-9911 "_s << u" MKT-9911 "_s
                                 << QByteArray(
                                        "{\"id_canal_venda\":3,\"id_externo\":\"MKT-9911\",\"id_pessoa\":7,");
        QTest::newRow("intocado")
            << false << QString() << u"MKT-7788"_s
            << QByteArray("{\"id_canal_venda\":3,\"id_externo\":\"MKT-7788\",\"id_pessoa\":7,");
        QTest::newRow("apagado") << true << QString() << QString()
                                 << QByteArray("{\"id_canal_venda\":3,\"id_pessoa\":7,");
    }
    void numeroExternoIdaEVolta()
    {
        QFETCH(bool, apagar);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QByteArray, inicio);
        TDialogosRoteirizadosInstalados dialogos;
        EditarVendaComNumeroExterno(true);
        dialogos->ResponderSim();
        FPagina->cmbCanal->setCurrentIndex(FPagina->cmbCanal->findText(u"Marketplace"_s));
        QVERIFY(!FPagina->edtIdExterno->isReadOnly());
        FPagina->edtIdExterno->setFocus();
        if (apagar) {
            QTest::keyClick(FPagina->edtIdExterno, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(FPagina->edtIdExterno, Qt::Key_Delete);
        }
        QTest::keyClick(FPagina->edtIdExterno, Qt::Key_End);
        QTest::keyClicks(FPagina->edtIdExterno, digitado);
        FPagina->cmbCanal->setCurrentIndex(FPagina->cmbCanal->findText(u"Balcão"_s));
        QCOMPARE(FPagina->cmbCanal->currentText(), u"Balcão"_s);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).size(), 0);
        QCOMPARE(FPagina->edtIdExterno->text(), mostrado);
        QCOMPARE(FPagina->edtIdExterno->isVisible(), true);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QVERIFY2(escritas.at(0).Corpo.startsWith(inicio), escritas.at(0).Corpo.constData());
    }

    // A line 10 % off its table price (its limit 10 %) moved into Atacado, where the product's limit is 5 %:
    // repricing keeps the percentage, so the line is past its new limit. Without the right the save is
    // refused at the lines; with it the save asks, and goes only on Yes.
    void tabelaNovaComLimiteMenor_data()
    {
        QTest::addColumn<bool>("podeAutorizar");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("marcas");
        QTest::addColumn<int>("escritas");
        const QString recusa =
            u"grdSecaoItens: Há item com desconto acima do limite do produto, e você não tem "
            u"permissão para autorizar. Abra o item e reveja o preço."_s;
        QTest::newRow("sem o direito") << false << false << recusa << 0;
        QTest::newRow("com o direito, não") << true << false << QString() << 0;
        QTest::newRow("com o direito, sim") << true << true << QString() << 1;
    }
    void tabelaNovaComLimiteMenor()
    {
        QFETCH(bool, podeAutorizar);
        QFETCH(bool, sim);
        QFETCH(QString, marcas);
        QFETCH(int, escritas);
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        pendente.PrecoVendido = "45.0000";
        Abrir({pendente});
        QByteArray contexto = CContextoJSON;
        contexto.replace("\"forma_aplicacao_desconto\":2", "\"forma_aplicacao_desconto\":1");
        if (!podeAutorizar)
            contexto.replace("\"pode_dar_desconto_acima_do_limite\":true",
                             "\"pode_dar_desconto_acima_do_limite\":false");
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        Servidor().Rotear("GET", "/v1/vendas?*", TRespostaRoteirizada::Json(200, ListaJSON({pendente})));
        Servidor().Rotear("GET", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        Servidor().Rotear("GET", "/v1/vendas/contexto?*", TRespostaRoteirizada::Json(200, contexto));
        Servidor().Rotear("GET",
                          "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3&id_pessoa=7"
                          "&id_tabela_preco=12&*",
                          TRespostaRoteirizada::Json(200, ParafusoJSON(12, "40.0000", "5.0000")));
        Servidor().Rotear("PUT", "/v1/vendas/3000000005", TRespostaRoteirizada::Json(200, pendente.JSON()));
        AbrirVenda();
        Editar();
        FPagina->cmbTabelaPreco->setCurrentIndex(FPagina->cmbTabelaPreco->findText(u"Atacado"_s));
        QCOMPARE(FPagina->Itens().at(0).PrecoVendido, D("36"));
        if (sim)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MarcasComMensagens(FPagina.get()), marcas);
        QCOMPARE(Escritas().size(), escritas);
        QCOMPARE(dialogos->RespostasPendentes(), podeAutorizar ? 0 : 1);
        QCOMPARE(FPagina->EstadoCrud(), escritas ? ecVisualizando : ecEditando);
    }

    // A sale in table Atacado edited while the context's default is Varejo: a new line is priced in
    // Atacado.
    void linhaNovaNaTabelaDaVenda()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        pendente.Tabela = "12,\"descricao_tabela_preco\":\"Atacado\"";
        Abrir({pendente});
        for (const QByteArray tamanho : {"1", "2"})
            for (const auto &[tabela, preco] : {std::pair{12, "7.0000"}, std::pair{5, "9.0000"}})
                Servidor().Rotear(
                    "GET",
                    "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=" + tamanho +
                        "&id_canal_venda=3&id_pessoa=7&id_tabela_preco=" + QByteArray::number(tabela) + "&*",
                    TRespostaRoteirizada::Json(200, ArruelaJSON(tabela, preco)));
        AbrirVenda();
        Editar();
        dialogos->ResponderModal(LinhaNoDialogo(u"3"_s));
        FPagina->btnItemIncluirClick();
        QCOMPARE(FPagina->Itens().size(), 2);
        QCOMPARE(FPagina->Itens().at(1).PrecoTabela, D("7"));
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 1).mid(0, 8),
                 (QStringList{u"2"_s, u"2020"_s, u"Arruela"_s, u"Unidade"_s, u"3 UN"_s, Num(u"7,0000"_s),
                              Num(u"7,0000"_s), Num(u"21,00"_s)}));
    }

    // A new sale saved while the list still has another sale selected: Excluir asks about and deletes the
    // sale on the screen, with its own version.
    void excluirVendaMostradaDepoisDeGravada()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor outra;
        outra.Id = 3000000001;
        outra.Numero = 40;
        outra.Versao = 3;
        const TVendaServidor nova = VendaNova();
        Abrir({outra});
        Servidor().Rotear("GET", "/v1/vendas/opcoes-produtos?*",
                          TRespostaRoteirizada::Json(200, ArruelaJSON(5, "9.0000")));
        Servidor().Rotear("POST", "/v1/vendas", TRespostaRoteirizada::Json(201, nova.JSON()));
        Servidor().Rotear("DELETE", "/v1/vendas/3000000099?versao=1", TRespostaRoteirizada::Texto(204, {}));
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->currentRow(), 0);
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        dialogos->ResponderModal(LinhaNoDialogo(u"1"_s));
        FPagina->btnItemIncluirClick();
        QCOMPARE(FPagina->Itens().size(), 1);
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).at(0), u"1"_s);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Venda nº 99"_s);
        const QList<TRequisicaoGravada> criacao = Escritas();
        QCOMPARE(criacao.size(), 1);
        QVERIFY(criacao.at(0).Corpo.contains("\"email\":\"\""));

        dialogos->Limpar();
        dialogos->ResponderSim();
        Marcar();
        FPagina->btnExcluirClick();
        QCOMPARE(dialogos->Chamadas().at(0).Texto, u"Deseja realmente excluir a venda nº 99?"_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Metodo, QByteArray("DELETE"));
        QCOMPARE(escritas.at(0).Alvo, QByteArray("/v1/vendas/3000000099?versao=1"));
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
    }

    // Finishing sends what the dialog chose, the untouched suggestion as no lot; the reserved-goods
    // warning asks once: No leaves the sale as it was, Yes sends the same finishing confirmed, and a second
    // warning is not asked again.
    void finalizarComMercadoriaReservada_data()
    {
        QTest::addColumn<TCasoReservada>("caso");
        const QByteArray aviso = "VENDA_MERCADORIA_RESERVADA_AVISO";
        const QString mensagem = u"Há mercadoria reservada para pedidos."_s;
        QTest::newRow("sem aviso") << TCasoReservada{{{}}, false, 0, {}, "F"};
        QTest::newRow("aviso, sim") << TCasoReservada{{aviso, {}}, true, 1, {}, "F"};
        QTest::newRow("aviso, não") << TCasoReservada{{aviso}, false, 1, {}, "P"};
        QTest::newRow("aviso de novo no reenvio") << TCasoReservada{{aviso, aviso}, true, 1, mensagem, "P"};
        QTest::newRow("outra recusa não pergunta")
            << TCasoReservada{{"VENDA_VERSAO_DIVERGENTE"}, false, 0, mensagem, "P"};
    }

    void finalizarComMercadoriaReservada()
    {
        QFETCH(TCasoReservada, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        TVendaServidor finalizada;
        finalizada.Situacao = "F";
        finalizada.Versao = 8;
        Abrir({pendente});
        Servidor().Rotear("GET", "/v1/vendas/3000000005/preparar-finalizacao",
                          TRespostaRoteirizada::Json(200, CPreparacaoJSON));
        QList<TRespostaRoteirizada> respostas;
        for (const QByteArray &codigo : caso.Avisos)
            respostas.append(codigo.isEmpty()
                                 ? TRespostaRoteirizada::Json(200, finalizada.JSON())
                                 : TRespostaRoteirizada::Json(
                                       409, QByteArray(CAvisoReservadaJSON)
                                                .replace("VENDA_MERCADORIA_RESERVADA_AVISO", codigo)));
        Servidor().RotearSequencia("POST", "/v1/vendas/3000000005/finalizar", respostas);
        TVendaPreparacaoFinalizacao recebida;
        TVendaForm::DefinirDialogoFinalizacao([&](QWidget *, const TVendaPreparacaoFinalizacao &APreparacao,
                                                  QList<TVendaParcela> &AParcelas,
                                                  QList<TVendaSaidaItem> &AItens) {
            recebida = APreparacao;
            TVendaParcela parcela;
            parcela.Numero = 1;
            parcela.Vencimento = QDate(2026, 3, 20);
            parcela.Valor = D("100");
            AParcelas = {parcela};
            AItens = {TVendaSaidaItem{1, {}, {}}};
            return true;
        });
        AbrirVenda();
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"+"_s);
        if (caso.Sim)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        Marcar();
        QTest::mouseClick(FPagina->btnFinalizar, Qt::LeftButton);

        QCOMPARE(recebida.IdCondicaoPagamento, 6);
        QCOMPARE(recebida.Itens.size(), 1);
        const QByteArray corpo = "{\"versao\":7,\"parcelas\":[{\"numero_parcela\":1,\"vencimento\":"
                                 "\"2026-03-20\",\"valor_parcela\":\"100.00\"}],\"itens\":[{\"sequencia\":1,"
                                 "\"lotes\":[],\"series\":[]}]}";
        QList<QByteArray> esperados{corpo};
        if (caso.Avisos.size() > 1)
            esperados.append(QByteArray(corpo).replace(
                "\"versao\":7,", "\"versao\":7,\"confirma_mercadoria_reservada\":true,"));
        QList<QByteArray> enviados;
        for (const TRequisicaoGravada &escrita : Escritas()) {
            QCOMPARE(escrita.Alvo, QByteArray("/v1/vendas/3000000005/finalizar"));
            enviados.append(escrita.Corpo);
        }
        QCOMPARE(enviados, esperados);

        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), caso.Perguntas);
        if (caso.Perguntas > 0)
            QCOMPARE(perguntas.at(0).Texto,
                     u"Há mercadoria reservada para pedidos.\r\n\r\nVender mesmo assim?"_s);
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.isEmpty() ? QString() : avisos.at(0).Texto, caso.Aviso);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).size(), 0);

        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->RegistroAtual()->Situacao, QString::fromLatin1(caso.Situacao));
        const bool finalizou = QByteArray(caso.Situacao) == "F";
        QCOMPARE(FPagina->RegistroAtual()->Versao, finalizou ? 8 : 7);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), finalizou ? QString() : u"+"_s);
        QCOMPARE(EstadoBotao(FPagina->btnMaisAcoes), finalizou ? QString() : u"+"_s);
        QVERIFY(!FPagina->Processando());
    }

    // A finishing dialog cancelled sends nothing.
    void finalizacaoCanceladaNaoEnvia()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({TVendaServidor()});
        Servidor().Rotear("GET", "/v1/vendas/3000000005/preparar-finalizacao",
                          TRespostaRoteirizada::Json(200, CPreparacaoJSON));
        TVendaForm::DefinirDialogoFinalizacao([](QWidget *, const TVendaPreparacaoFinalizacao &,
                                                 QList<TVendaParcela> &,
                                                 QList<TVendaSaidaItem> &) { return false; });
        AbrirVenda();
        Marcar();
        QTest::mouseClick(FPagina->btnFinalizar, Qt::LeftButton);
        QCOMPARE(Escritas().size(), 0);
        QCOMPARE(dialogos->Chamadas().size(), 0);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"+"_s);
    }

    // The rights over a pending sale: finishing needs VENDA.FINALIZAR, the quote links VENDA.ALTERAR, codes
    // compared ignoring case; the administrator holds both.
    void direitosDoCiclo_data()
    {
        QTest::addColumn<TCasoDireitos>("caso");
        const QString dica =
            u"Baixa o estoque, grava o custo e gera as parcelas. Depois disso a venda não muda mais."_s;
        const QString semFinalizar = u"Você não tem permissão para finalizar vendas."_s;
        const QString semAlterar = u"Você não tem permissão para alterar vendas."_s;
        QTest::newRow("administrador") << TCasoDireitos{{}, true, u"+"_s, dica, u"+"_s, {}, true};
        QTest::newRow("alterar sem finalizar")
            << TCasoDireitos{{u"VENDA.ALTERAR"_s}, false, u"-"_s, semFinalizar, u"+"_s, {}, true};
        QTest::newRow("finalizar sem alterar")
            << TCasoDireitos{{u"VENDA.FINALIZAR"_s}, false, u"+"_s, dica, u"-"_s, semAlterar, false};
        QTest::newRow("em minúsculas") << TCasoDireitos{
            {u"venda.finalizar"_s, u"venda.alterar"_s}, false, u"+"_s, dica, u"+"_s, {}, true};
        QTest::newRow("de outra página") << TCasoDireitos{{u"ORCAMENTO.ALTERAR"_s, u"PEDIDO.FINALIZAR"_s},
                                                          false,
                                                          u"-"_s,
                                                          semFinalizar,
                                                          u"-"_s,
                                                          semAlterar,
                                                          false};
    }

    void direitosDoCiclo()
    {
        QFETCH(TCasoDireitos, caso);
        TVendaServidor pendente;
        pendente.Orcamentos = "[" + OrcamentoAnexado(3000000066, 66) + "]";
        Abrir({pendente}, caso.Permissoes, caso.Administrador);
        AbrirVenda();
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), caso.Finalizar);
        QCOMPARE(FPagina->btnFinalizar->toolTip(), caso.DicaFinalizar);
        QCOMPARE(EstadoBotao(FPagina->btnMaisAcoes), caso.MaisAcoes);
        QCOMPARE(FPagina->btnMaisAcoes->toolTip(), caso.DicaMaisAcoes);
        const QList<QAction *> entradas = FPagina->FMenuMaisAcoes->actions();
        QCOMPARE(entradas.at(0)->isEnabled(), caso.Trazer);
        QVERIFY(entradas.at(1)->isVisible());
        QCOMPARE(entradas.at(1)->isEnabled(), caso.Trazer);
    }

    // Bringing a quote with altering but no finishing right: the open quotes of the sale's client, the
    // expired one asked about, then brought with the sale's version and the sale the server answered shown.
    void trazerOrcamentoVencido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        DefinirRelogioDocumento([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
        TVendaServidor pendente;
        TVendaServidor trazida = pendente;
        trazida.Versao = 8;
        trazida.Orcamentos = "[" + OrcamentoAnexado(3000000077, 77) + "]";
        Abrir({pendente}, {u"VENDA.ALTERAR"_s}, false);
        Servidor().Rotear("GET",
                          "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=50&pesquisa=&id_pessoa=7",
                          TRespostaRoteirizada::Json(200, OrcamentosAbertosJSON("\"2026-03-09\"")));
        Servidor().Rotear("POST", "/v1/vendas/3000000005/trazer-orcamento",
                          TRespostaRoteirizada::Json(200, trazida.JSON()));
        AbrirVenda();
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"-"_s);
        QVERIFY(!FPagina->FMenuMaisAcoes->actions().at(1)->isVisible());
        QString titulo;
        dialogos->ResponderModal(EscolherNaPesquisa(0, &titulo));
        dialogos->ResponderSim();
        // The answer is the sale: a read of it that fails after the bring neither hides it nor undoes it.
        Servidor().Rotear("GET", "/v1/vendas/3000000005",
                          TRespostaRoteirizada::Json(503, "{\"codigo\":\"X\",\"mensagem\":\"Fora do ar.\"}"));
        Marcar();
        FPagina->FMenuMaisAcoes->actions().at(0)->trigger();
        QCOMPARE(titulo, u"Orçamentos abertos"_s);
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), 1);
        QCOMPARE(perguntas.at(0).Texto,
                 u"O orçamento nº 77 venceu em 09/03/2026.\r\n\r\nOs preços podem estar "
                 u"desatualizados. Trazer mesmo assim?"_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"id_venda_orcamento\":3000000077,\"versao\":7}"));
        QVERIFY(Novas().last().Alvo.startsWith("/v1/vendas?"));
        QCOMPARE(FPagina->RegistroAtual()->Versao, 8);
        QVERIFY(FPagina->FMenuMaisAcoes->actions().at(1)->isVisible());
        QVERIFY(FPagina->memAuditoria->Texto().contains(u"Gerada a partir do orçamento nº 77."_s));
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
    }

    // A new sale from a quote: the open quotes of every client; one past its validity is asked about (No
    // sends nothing), one without a date is not; the new sale is read and shown.
    void gerarDeOrcamento_data()
    {
        QTest::addColumn<QByteArray>("validade");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("sim");
        QTest::newRow("vencido ontem, sim") << QByteArray("\"2026-03-09\"") << true << true;
        QTest::newRow("vencido ontem, não") << QByteArray("\"2026-03-09\"") << true << false;
        QTest::newRow("vence hoje") << QByteArray("\"2026-03-10\"") << false << true;
        QTest::newRow("sem validade") << QByteArray("null") << false << true;
    }

    void gerarDeOrcamento()
    {
        QFETCH(QByteArray, validade);
        QFETCH(bool, pergunta);
        QFETCH(bool, sim);
        TDialogosRoteirizadosInstalados dialogos;
        DefinirRelogioDocumento([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
        const TVendaServidor nova = VendaNova();
        Abrir({nova});
        // Every client's quotes: no client filter.
        Servidor().Rotear("GET", "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=50&pesquisa=",
                          TRespostaRoteirizada::Json(200, OrcamentosAbertosJSON(validade)));
        Servidor().Rotear("POST", "/v1/vendas/gerar-de-orcamento",
                          TRespostaRoteirizada::Json(201, nova.JSON()));
        dialogos->ResponderModal(EscolherNaPesquisa(0));
        if (pergunta)
            sim ? dialogos->ResponderSim() : dialogos->ResponderNao();
        FPagina->FMenuNovo->actions().at(0)->trigger();
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), pergunta ? 1 : 0);
        if (pergunta)
            QCOMPARE(perguntas.at(0).Texto, u"O orçamento nº 77 venceu em 09/03/2026.\r\n\r\nOs preços podem "
                                            u"estar desatualizados. Gerar a venda mesmo assim?"_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        if (!sim) {
            QCOMPARE(escritas.size(), 0);
            QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
            return;
        }
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Alvo, QByteArray("/v1/vendas/gerar-de-orcamento"));
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"id_venda_orcamento\":3000000077}"));
        QCOMPARE(Novas().last().Alvo, QByteArray("/v1/vendas/3000000099"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Venda nº 99"_s);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"+"_s);
    }

    // A new sale from an open order, read and shown.
    void gerarDePedido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const TVendaServidor nova = VendaNova();
        Abrir({nova});
        Servidor().Rotear(
            "GET", "/v1/vendas-pedidos/carteira?*",
            TRespostaRoteirizada::Json(
                200, "{\"dados\":[{\"id_venda_pedido\":3000000088,\"numero_pedido\":88,\"nome_cliente\":"
                     "\"José\",\"nome_vendedor\":\"Ana\",\"numero_pedido_cliente\":\"\",\"observacao\":"
                     "\"\",\"liberado_em_utc\":\"2026-03-01T12:00:00Z\",\"dias_em_aberto\":3,"
                     "\"itens_com_saldo\":1,\"itens_sem_reserva\":0,\"itens\":[]}],"
                     "\"tem_proxima_pagina\":false}"));
        Servidor().Rotear("POST", "/v1/vendas/gerar-de-pedido", TRespostaRoteirizada::Json(201, nova.JSON()));
        // The list cannot be read once the sale exists: the new sale still opens, and the failure comes as a
        // warning, never as the only word (which would invite making the sale again).
        Servidor().Rotear(
            "GET", "/v1/vendas?*",
            TRespostaRoteirizada::Json(
                503, "{\"codigo\":\"X\",\"mensagem\":\"Serviço temporariamente indisponível.\"}"));
        QString titulo;
        dialogos->ResponderModal(EscolherNaPesquisa(0, &titulo));
        FPagina->FMenuNovo->actions().at(1)->trigger();
        QCOMPARE(titulo, u"Pedidos abertos"_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"id_venda_pedido\":3000000088}"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Venda nº 99"_s);
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        QVERIFY(avisos.at(0).Texto.startsWith(
            u"O documento Venda nº 99 foi criado, mas a tela não pôde ser atualizada.\n\n"_s));
        QVERIFY(avisos.at(0).Texto.contains(u"Serviço temporariamente indisponível."_s));
    }

    // Detaching: with one attached quote the question comes directly; with two the sale's quotes are
    // offered first. Yes detaches the one named and the sale is read again.
    void tirarOrcamento_data()
    {
        QTest::addColumn<int>("anexados");
        QTest::newRow("um") << 1;
        QTest::newRow("dois") << 2;
    }

    void tirarOrcamento()
    {
        QFETCH(int, anexados);
        TDialogosRoteirizadosInstalados dialogos;
        TVendaServidor pendente;
        pendente.Orcamentos = "[" + OrcamentoAnexado(3000000066, 66) +
                              (anexados > 1 ? "," + OrcamentoAnexado(3000000067, 67) : QByteArray()) + "]";
        TVendaServidor depois;
        depois.Versao = 8;
        if (anexados > 1)
            depois.Orcamentos = "[" + OrcamentoAnexado(3000000066, 66) + "]";
        Abrir({pendente});
        AbrirVenda();
        Servidor().Rotear("DELETE", "/v1/vendas/3000000005/orcamentos/*",
                          TRespostaRoteirizada::Json(200, depois.JSON()));
        // The answer is the sale: a read of it that fails after the detach neither hides it nor undoes it.
        Servidor().Rotear("GET", "/v1/vendas/3000000005",
                          TRespostaRoteirizada::Json(503, "{\"codigo\":\"X\",\"mensagem\":\"Fora do ar.\"}"));
        QString titulo;
        if (anexados > 1)
            dialogos->ResponderModal(EscolherNaPesquisa(1, &titulo));
        dialogos->ResponderSim();
        Marcar();
        FPagina->FMenuMaisAcoes->actions().at(1)->trigger();
        const int numero = anexados > 1 ? 67 : 66;
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), anexados > 1 ? 1 : 0);
        if (anexados > 1)
            QCOMPARE(titulo, u"Orçamentos desta venda"_s);
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), 1);
        QCOMPARE(
            perguntas.at(0).Texto,
            Formatar(u"Tirar o orçamento nº %d desta venda?\r\n\r\nAs linhas que vieram dele continuam na "
                     u"venda; o que muda é que ele não será dado como ganho quando ela for finalizada."_s,
                     numero));
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Metodo, QByteArray("DELETE"));
        QCOMPARE(escritas.at(0).Alvo,
                 "/v1/vendas/3000000005/orcamentos/" + QByteArray::number(3000000000 + numero));
        QCOMPARE(FPagina->RegistroAtual()->Versao, 8);
        QCOMPARE(FPagina->FMenuMaisAcoes->actions().at(1)->isVisible(), anexados > 1);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_form, TTesteVendaForm)

} // namespace tst_venda_form

#include "tst_venda_form.moc"
