#include "framework/base/formato_regional.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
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
#include "tests/support/sessao_teste.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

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

    QByteArray JSON() const
    {
        return "{\"id_venda\":" + QByteArray::number(Id) + ",\"numero_venda\":" + QByteArray::number(Numero) +
               ",\"situacao\":\"" + Situacao +
               "\",\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"id_pessoa\":" +
               QByteArray::number(Pessoa) + ",\"nome_pessoa\":\"" + (Pessoa > 0 ? "José" : "") +
               "\",\"id_vendedor\":8,\"nome_vendedor\":\"Ana\",\"id_tabela_preco\":" + Tabela +
               ",\"id_condicao_pagamento\":" + Condicao +
               ",\"observacao\":\"obs\",\"subtotal_produtos\":\"100.00\"," + Desconto +
               ",\"total_venda\":\"100.00\",\"nome_usuario_criacao\":\"Maria\","
               "\"criado_em_utc\":\"2026-03-01T13:00:00Z\",\"numero_estorno\":" +
               (QByteArray(Situacao) == "E" ? "9" : "0") + ",\"versao\":" + QByteArray::number(Versao) +
               ",\"consumidor\":" + Consumidor +
               ",\"itens\":[{\"id_venda_item\":3000000050,\"sequencia\":1,\"id_produto\":10,"
               "\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":"
               "100,"
               "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
               "\"casas_decimais_quantidade\":0,\"controla_estoque\":true,\"id_local_estoque\":9,"
               "\"codigo_local_estoque\":\"DV\",\"descricao_local_estoque\":\"Depósito velho\","
               "\"complemento\":\"\",\"fator_conversao\":\"1.000000\",\"quantidade_apresentacao\":\"2."
               "000000\","
               "\"quantidade_base\":\"2.000000\",\"preco_tabela\":\"50.0000\",\"preco_vendido\":\"50.0000\","
               "\"total_item\":\"100.00\",\"desconto_maximo\":\"10.0000\",\"observacao\":\"\","
               "\"quantidade_retirada_base\":\"0.000000\",\"bonificacao\":false}],\"parcelas\":[],"
               "\"orcamentos\":[]}";
    }
};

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

QString EstadoBotao(const TBotao *ABotao)
{
    return ABotao->isHidden() ? QString() : ABotao->isEnabled() ? u"+"_s : u"-"_s;
}

QStringList LinhaDaGrade(const QTableWidget *AGrade, int ALinha)
{
    QStringList textos;
    for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
        textos.append(AGrade->item(ALinha, coluna) ? AGrade->item(ALinha, coluna)->text() : QString());
    return textos;
}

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

Q_DECLARE_METATYPE(TCasoFiltro)
Q_DECLARE_METATYPE(TCasoGravacao)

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

private Q_SLOTS:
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

    // A finished sale is only looked at: Editar says why, Excluir is off, and the actions the sale's life
    // cycle will bring stay hidden; "Novo" and "Mais ações" carry their entries, listed without an action.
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
        QCOMPARE(FPagina->memAuditoria->toPlainText(), u"Criada por Maria em 01/03/2026 10:00.\nVersão 7."_s);

        QVERIFY(Botao(u"btnNovo"_s)->Dividido());
        QVERIFY(FPagina->btnMaisAcoes->Dividido());
        QStringList entradas;
        for (QMenu *menu : {FPagina->FMenuNovo, FPagina->FMenuMaisAcoes})
            for (const QAction *acao : menu->actions())
                entradas.append(acao->text() + u" | "_s + acao->toolTip() +
                                (acao->isEnabled() ? u" +"_s : u" -"_s));
        QCOMPARE(
            entradas,
            (QStringList{
                u"Gerar a partir de um orçamento | Cria a venda com o que foi orçado para o cliente -"_s,
                u"Gerar a partir de um pedido | Cria a venda com o que falta vender de um pedido aberto -"_s,
                u"Trazer orçamento | Acrescenta a esta venda o que foi orçado em outra proposta -"_s,
                u"Tirar orçamento | Desliga a venda de um orçamento; as linhas dele continuam aqui -"_s}));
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
        QVERIFY(FPagina->memAuditoria->toPlainText().contains(u"Estornada pelo estorno nº 9."_s));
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
        TVendaServidor nova;
        nova.Id = 3000000099;
        nova.Numero = 99;
        nova.Versao = 1;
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
};

QTEST_MAIN(TTesteVendaForm)
#include "tst_venda_form.moc"
