// The sales orders page on the fake server, driven as a person does: the list's filter and cells, what each
// situation and right lets a person do, the checks before saving, the bodies sent, the release with its
// questions (the discount paragraph, the stock shortage answered), finishing with and without balances,
// reversal, the history, and the header's stored values kept while editing.
#include "framework/base/formato_regional.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/selo.h"
#include "sales/venda_pedido_encerramento_form.h"
#include "sales/venda_pedido_form.h"
#include "sales/venda_pedido_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/quantidade_base_teste.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_pedido_form {

namespace {

// The day the page takes as today: init() installs it as the document clock at 09:00 and cleanup()
// removes it, so no test depends on the day it runs.
const QDate CHoje(2026, 3, 10);

// One line of an order as the server answers it. By default: 24 UN of Parafuso at its table price 10,0000
// (limit 10 %), nothing reserved, all of it still to serve.
struct TLinhaServidor
{
    // JSON() puts these strings between quotes exactly as given, so write them as the server does,
    // with a point and fixed decimals. Total is not worked out from PrecoVendido: a test that
    // looks at the grid changes both, as trocaDeTabela does with 9.0000 and 216.00, which is 24 ×
    // 9.
    QByteArray PrecoVendido = "10.0000";
    QByteArray Total = "240.00";
    bool Bonificacao = false;
    // Reservada, Saldo and Encerrada are in base units, whatever the line's unit of sale. Nothing
    // ties the three together here, so a test has to give values that agree with each other.
    QByteArray Reservada = "0.000000";
    QByteArray Saldo = "24.000000";
    // JSON() also derives the closing reason from this text: when it starts with "0." the reason
    // goes out empty, otherwise it is "Desistência". So "1.000000" has a reason, while a fraction
    // such as "0.500000" would have none.
    QByteArray Encerrada = "0.000000";
    QByteArray SiglaBase; // empty: "sigla_unidade_base" not sent
    // A run of JSON members with no comma at either end, since JSON() adds those. It is replaced
    // as a whole so that the unit, the factor and both quantities keep agreeing: quantity times
    // factor must give the base quantity.
    QByteArray Apresentacao = "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
                              "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\","
                              "\"quantidade_apresentacao\":\"24.000000\",\"quantidade_base\":\"24.000000\"";
    int Sequencia = 1;

    // Builds the line's object by plain concatenation, without escaping. Bonificacao drives three
    // members besides its own flag: reason id 8, reason "Brinde" and authoriser "Rui", or 0 and
    // empty strings when false. The table price and the 10 % limit are fixed, so a discount is set
    // through PrecoVendido alone.
    QByteArray JSON() const
    {
        // The literal is of type long long because the sum does not fit an int.
        return "{\"id_venda_pedido_item\":" + QByteArray::number(5000000000LL + Sequencia) +
               ",\"sequencia\":" + QByteArray::number(Sequencia) +
               ",\"id_produto\":10,\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\","
               "\"id_produto_apresentacao\":100," +
               Apresentacao + ",\"complemento\":\"\",\"preco_tabela\":\"10.0000\",\"preco_vendido\":\"" +
               PrecoVendido + "\",\"total_item\":\"" + Total +
               "\",\"desconto_maximo\":\"10.0000\",\"observacao\":\"\",\"quantidade_reservada_base\":\"" +
               Reservada + "\",\"bonificacao\":" + (Bonificacao ? "true" : "false") +
               ",\"id_motivo_bonificacao_venda\":" + (Bonificacao ? "8" : "0") +
               ",\"descricao_motivo_bonificacao_venda\":\"" + (Bonificacao ? "Brinde" : "") +
               "\",\"id_usuario_autorizacao_bonificacao\":0,\"nome_usuario_autorizacao_bonificacao\":\"" +
               (Bonificacao ? "Rui" : "") + "\",\"saldo_base\":\"" + Saldo +
               "\",\"quantidade_encerrada_base\":\"" + Encerrada + "\",\"descricao_motivo_encerramento\":\"" +
               (Encerrada.startsWith("0.") ? "" : "Desistência") + "\"" +
               (SiglaBase.isEmpty() ? QByteArray() : ",\"sigla_unidade_base\":\"" + SiglaBase + "\"") + "}";
    }
};

// A CX×12 line of which one unit was left to serve.
TLinhaServidor LinhaCaixaComUmaUnidade()
{
    TLinhaServidor linha;
    // Two boxes of 12 make the same 24 base units as the default line, so the prices and the total
    // of 240.00 can stay as they are.
    linha.Apresentacao = "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
                         "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\","
                         "\"quantidade_apresentacao\":\"2.000000\",\"quantidade_base\":\"24.000000\"";
    // One unit is less than a box of 12, so it can't be shown in boxes: with no
    // "sigla_unidade_base" sent, the screen has to say "1 unidade-base". Tests that need another
    // split overwrite these two fields.
    linha.Reservada = "1.000000";
    linha.Saldo = "1.000000";
    return linha;
}

// A stored order: id 3000000005, number 41, client José (7), seller Ana (8), channel Balcão (3), table
// Varejo (5), condition "À vista" (6), the lines given.
struct TPedidoServidor
{
    // The letters the server uses: R draft, A open, F finished, E reversed. Andamento adds P
    // (partly served) or I (fully served), or stays empty. Both are bare pointers, so they must
    // point to string literals or to text that outlives the order.
    const char *Situacao = "R";
    const char *Andamento = "";
    // The version a write on the stored order sends back, hence the 7 in the expected bodies.
    // Replies to a release, a finish or a reversal use 8, so a page still holding the old record
    // can be told from one that took the reply.
    int Versao = 7;
    // Starts with the bare id and goes on with the description member, because JSON() writes the
    // name "id_condicao_pagamento" just before it. A replacement must keep that shape, as in
    // 14,"descricao_condicao_pagamento":"30/60/90".
    QByteArray Condicao = "6,\"descricao_condicao_pagamento\":\"À vista\"";
    // The instants are in UTC, and null means the step has not happened. A replacement must bring
    // the four members again, without a comma at the ends.
    QByteArray Ciclo = "\"liberado_em_utc\":null,\"finalizado_em_utc\":null,\"estornado_em_utc\":null,"
                       "\"descricao_motivo_estorno\":\"\"";
    // The server's own flag, not worked out from Linhas. reservadoEHistorico() sets it for the
    // warning label and the history line, with no line over its limit. perguntaDaLiberacao()
    // leaves it false and still expects the paragraph, so that question has to come from the
    // lines.
    bool DescontoAcima = false;
    QList<TLinhaServidor> Linhas{TLinhaServidor()};
    QByteArray Observacao = "obs"; // as the JSON string holds it

    QByteArray JSON() const
    {
        // The lines are joined with commas in the order of Linhas; an empty list gives "itens":[].
        QByteArrayList itens;
        for (const TLinhaServidor &linha : Linhas)
            itens.append(linha.JSON());
        // The names of the creator, the releaser and the discount's authoriser go out in every
        // situation, drafts included. A test that wants a release in the history therefore needs
        // to set only its instant in Ciclo.
        return "{\"id_venda_pedido\":3000000005,\"uuid_venda_pedido\":\"u-41\",\"numero_pedido\":41,"
               "\"situacao\":\"" +
               QByteArray(Situacao) + "\",\"andamento\":\"" + Andamento +
               "\",\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"id_pessoa\":7,"
               "\"nome_pessoa\":\"José\",\"id_vendedor\":8,\"nome_vendedor\":\"Ana\",\"id_tabela_preco\":5,"
               "\"descricao_tabela_preco\":\"Varejo\",\"id_condicao_pagamento\":" +
               Condicao +
               ",\"data_pedida_cliente\":null,\"numero_pedido_cliente\":\"PC-9\",\"frete_por_conta\":\"C\","
               "\"observacao\":\"" +
               Observacao + "\",\"total_pedido\":\"240.00\",\"desconto_acima_do_limite\":" +
               (DescontoAcima ? "true" : "false") +
               ",\"id_usuario_autorizacao_desconto\":2,\"nome_usuario_autorizacao_desconto\":\"Gerente\","
               "\"id_usuario_criacao\":1,\"nome_usuario_criacao\":\"Maria\",\"id_usuario_liberacao\":2,"
               "\"nome_usuario_liberacao\":\"Gerente\",\"criado_em_utc\":\"2026-03-01T13:00:00Z\","
               "\"alterado_em_utc\":null," +
               Ciclo + ",\"versao\":" + QByteArray::number(Versao) + ",\"itens\":[" + itens.join(',') + "]}";
    }
};

// The answer to the list's search. Rows take just the situation, the progress and the version from
// the order; id, number and names are fixed, so two orders would give rows with the same id. The
// total of 1234.50 differs from the stored order's 240.00 on purpose of the check: a cell showing
// 1.234,50 can come only from this answer.
QByteArray ListaJSON(const QList<TPedidoServidor> &APedidos)
{
    QByteArrayList linhas;
    for (const TPedidoServidor &p : APedidos)
        linhas.append("{\"id_venda_pedido\":3000000005,\"numero_pedido\":41,\"situacao\":\"" +
                      QByteArray(p.Situacao) + "\",\"andamento\":\"" + p.Andamento +
                      "\",\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\",\"numero_pedido_cliente\":"
                      "\"PC-9\",\"data_pedida_cliente\":null,\"total_pedido\":\"1234.50\","
                      "\"quantidade_itens\":1,\"nome_usuario_criacao\":\"Maria\",\"criado_em_utc\":"
                      "\"2026-03-01T13:00:00Z\",\"liberado_em_utc\":null,\"versao\":" +
                      QByteArray::number(p.Versao) + "}");
    return "{\"dados\":[" + linhas.join(',') + "],\"tem_proxima_pagina\":false}";
}

// The orders' context: channel Balcão (3), table Varejo (5) or Atacado (12), the condition "À vista" (6).
const QByteArray CContextoJSON =
    "{\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"exige_id_externo\":false,"
    "\"pode_trocar_canal\":true,\"canais\":[{\"id_canal_venda\":3,\"descricao\":\"Balcão\"}],"
    "\"id_tabela_preco\":5,\"descricao_tabela_preco\":\"Varejo\",\"permite_trocar_tabela_preco\":true,"
    "\"tabelas_preco\":[{\"id_tabela_preco\":5,\"descricao\":\"Varejo\"},{\"id_tabela_preco\":12,"
    "\"descricao\":\"Atacado\"}],\"id_condicao_pagamento\":6,\"descricao_condicao_pagamento\":\"À vista\","
    "\"permite_trocar_condicao\":true,\"condicoes\":[{\"id_condicao_pagamento\":6,\"descricao\":\"À "
    "vista\"}],\"forma_aplicacao_desconto\":1,\"pode_dar_desconto_acima_do_limite\":true,"
    "\"pode_bonificar\":false,\"motivos_bonificacao\":[],\"usa_complemento_item\":false,"
    "\"dias_validade_orcamento\":0,\"locais\":[]}";

// Product 20 (Arruela, UN) at 9,0000 in table 5.
const QByteArray CArruelaJSON =
    "{\"id_tabela_preco\":5,\"dados\":[{\"id_produto\":20,\"codigo_interno\":\"2020\","
    "\"descricao_produto\":\"Arruela\",\"controla_estoque\":false,\"controla_lote\":false,"
    "\"controla_validade\":false,\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\","
    "\"apresentacoes\":[{\"id_produto_apresentacao\":200,\"descricao_apresentacao\":\"Unidade\","
    "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,"
    "\"fator_conversao\":\"1.000000\",\"possui_preco\":true,\"preco_venda\":\"9.0000\","
    "\"desconto_maximo\":\"10.0000\"}]}],\"tem_proxima_pagina\":false}";

// Product 10 (Parafuso) in table Atacado (12): its unit at APreco, or without a price there.
QByteArray ParafusoNoAtacadoJSON(bool APossuiPreco)
{
    // The explicit QByteArray makes the first + a concatenation; two character pointers can't be
    // added. The price of 20.0000 is sent even when "possui_preco" is false, so the page has to go
    // by the flag and not by an empty or zero price.
    return QByteArray(
               "{\"id_tabela_preco\":12,\"dados\":[{\"id_produto\":10,\"codigo_interno\":\"1010\","
               "\"descricao_produto\":\"Parafuso\",\"controla_estoque\":false,\"controla_lote\":false,"
               "\"controla_validade\":false,\"controla_numero_serie\":false,"
               "\"quantidade_disponivel_base\":\"0\",\"apresentacoes\":[{\"id_produto_apresentacao\":100,"
               "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
               "\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,\"fator_conversao\":"
               "\"1.000000\",\"possui_preco\":") +
           (APossuiPreco ? "true" : "false") +
           ",\"preco_venda\":\"20.0000\",\"desconto_maximo\":\"12.0000\"}]}],\"tem_proxima_pagina\":false}";
}

// The ids run against the positions: index 0 is reason 3 and index 1 is reason 1. A page that sent
// the index, or the index plus one, in place of the id would fail both finalizar() and estornar().
const QByteArray CMotivosEncerramentoJSON =
    "{\"dados\":[{\"id_motivo_encerramento_pedido_venda\":3,\"descricao\":\"Desistência\"},"
    "{\"id_motivo_encerramento_pedido_venda\":1,\"descricao\":\"Sem estoque\"}]}";

// Gives the same text as legal and display name, so a test can't tell which of them the page
// shows. ANome goes in unescaped. Abrir() serves the answer at a path ending in the same id, the
// code novoPedidoGravado() types.
QByteArray PessoaJSON(int AId, const char *ANome)
{
    return "{\"id\":" + QByteArray::number(AId) + ",\"nome_legal\":\"" + ANome + "\",\"nome_exibicao\":\"" +
           ANome + "\",\"cpf_cnpj\":\"\",\"ativo\":true}";
}

// The closing dialog answered: the reason at AIndice of its list chosen with the keyboard (on a single line
// that fills it), then Confirmar. AGrade takes the grid's lines as shown.
std::function<int(QDialog *)> EncerramentoNoDialogo(int AIndice, QString *AGrade = nullptr)
{
    // The answer runs later, when the dialog opens, so it captures by value. Of AGrade it copies
    // the pointer alone: the caller's string must still exist when the button that opens the
    // dialog is clicked.
    return [=](QDialog *ADialogo) {
        // Another kind of dialog, or one that can't be activated, is answered as cancelled. The
        // test then fails on its own checks of what was sent rather than on a null pointer.
        auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
        if (!dialogo || !Ativar(dialogo))
            return int(QDialog::Rejected);
        dialogo->cmbMotivo->setFocus(Qt::TabFocusReason);
        // Home puts the list on its first entry whatever was current, so AIndice counts from the
        // top: 0 stays on "Desistência", and 1 goes down once to "Sem estoque".
        QTest::keyClick(dialogo->cmbMotivo, Qt::Key_Home);
        for (int i = 0; i < AIndice; ++i)
            QTest::keyClick(dialogo->cmbMotivo, Qt::Key_Down);
        // Read after the choice and before Confirmar, so the text already holds the reason that
        // choosing it wrote on the single line. Each row ends in a line break, which the expected
        // text must include.
        if (AGrade)
            for (int linha = 0; linha < dialogo->grdItens->rowCount(); ++linha)
                *AGrade += LinhaDaGrade(dialogo->grdItens, linha).join(u" | "_s) + u"\n"_s;
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        // A dialog still visible has refused the confirmation, and its result() would not be an
        // answer. Reporting Rejected makes the test see that nothing was confirmed.
        return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
    };
}

// One row of situacoes(). The rows fill it by position, so a field added anywhere but at the end
// shifts the values of each row that follows it.
struct TCasoSituacao
{
    const char *Situacao = "R";
    const char *Andamento = "";
    // Goes to Abrir(), which turns an empty list into the administrator flag. A case without any
    // right can't be expressed this way.
    QStringList Permissoes; // empty: an administrator
    QString Celula;         // the list's situation cell
    QString Editar;         // "+" enabled, "-" disabled, "" hidden
    QString Excluir;
    QString Liberar;
    QString Finalizar;
    QString Estornar;
    QString Selo;        // badge text | hint
    QString DicaEstorno; // when shown
};

// Paragrafo tells whether the release question must carry the discount paragraph for these lines.
struct TCasoLiberacao
{
    QList<TLinhaServidor> Linhas;
    bool Paragrafo = false;
};

// Frete is a position in cmbFrete, not the letter sent: 0 leaves "frete_por_conta" out of the body
// and 2 sends "C". Corpo is the whole body, compared byte for byte, so the order of its members
// counts too.
struct TCasoGravacao
{
    bool ComData = false;
    int Frete = 0;
    QByteArray Corpo;
};

} // namespace

} // namespace tst_venda_pedido_form

// The declarations specialise a Qt template and must stand in the global namespace, before the
// first addColumn or QFETCH that uses the types. That is why the namespace is closed here and
// opened again for the class.
Q_DECLARE_METATYPE(tst_venda_pedido_form::TCasoSituacao)
Q_DECLARE_METATYPE(tst_venda_pedido_form::TCasoLiberacao)
Q_DECLARE_METATYPE(tst_venda_pedido_form::TCasoGravacao)

namespace tst_venda_pedido_form {

class TTesteVendaPedidoForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Owned here, since it is created without a parent. It works with the session's HTTP client,
    // so it must go first: cleanup() drops it after each test, and being declared after FSessao it
    // would also be destroyed before it.
    std::unique_ptr<TVendaPedidoForm> FPagina;
    // How many requests the server had recorded at the last Marcar(). It is a position in the
    // server's list, so it holds as long as recorded requests are not removed between Marcar() and
    // Novas().
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // What arrived since the last Marcar(); when nothing did, mid() starts at the end and gives an
    // empty list.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    // The grid of the orders list, found by object name. The order's own lines are in another
    // grid, reached through FSecaoItens.
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    // The requests since Marcar() that change data. Reads are left out, and so is whatever goes to
    // /v1/auth, since renewing the token is a POST too and would upset the counts.
    QList<TRequisicaoGravada> Escritas()
    {
        QList<TRequisicaoGravada> escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(r);
        return escritas;
    }

    // The page as the menu opens it, the list answering APedidos and the first of them readable.
    void Abrir(const QList<TPedidoServidor> &APedidos, const QStringList &APermissoes = {})
    {
        // The pattern accepts any query, so F5 gets the same rows whatever the filter says. What
        // was asked is checked in filtro() from the recorded address, not from the rows.
        Servidor().Rotear("GET", "/v1/vendas-pedidos?*",
                          TRespostaRoteirizada::Json(200, ListaJSON(APedidos)));
        // With no orders there is no first one to serve, and at(0) on an empty list is not
        // allowed. Tests of a new order pass an empty list.
        if (!APedidos.isEmpty())
            Servidor().Rotear("GET", "/v1/vendas-pedidos/3000000005",
                              TRespostaRoteirizada::Json(200, APedidos.at(0).JSON()));
        Servidor().Rotear("GET", "/v1/vendas-pedidos/contexto?*",
                          TRespostaRoteirizada::Json(200, CContextoJSON));
        Servidor().Rotear("GET", "/v1/vendas-pedidos/opcoes-produtos?*",
                          TRespostaRoteirizada::Json(200, CArruelaJSON));
        Servidor().Rotear("GET", "/v1/vendas-pedidos/opcoes-motivos-encerramento",
                          TRespostaRoteirizada::Json(200, CMotivosEncerramentoJSON));
        // The search fields read a person by the code typed, or the one stored. Just client 7 and
        // seller 8 have an answer, so a test that uses other people must add their routes.
        Servidor().Rotear("GET", "/v1/vendas-pedidos/opcoes-clientes/7",
                          TRespostaRoteirizada::Json(200, PessoaJSON(7, "José")));
        Servidor().Rotear("GET", "/v1/vendas-pedidos/opcoes-vendedores/8",
                          TRespostaRoteirizada::Json(200, PessoaJSON(8, "Ana")));
        // The registry of pages is shared by the whole program. It is emptied before registering,
        // and again in cleanup(), so that each test finds this page registered once.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TVendaPedidoForm>();
        TJanelaPrincipalPagina pagina;
        // The page is made through the registry, by its menu key, so the key and the title are
        // tested along with it. The argument after the rights is the administrator flag: true
        // exactly when no right was listed.
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-pedidos"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, APermissoes.isEmpty(), pagina));
        // The cast is unchecked and rests on the registration just above, which put
        // TVendaPedidoForm under this key. From here FPagina owns the page.
        FPagina.reset(static_cast<TVendaPedidoForm *>(pagina.Formulario));
        QCOMPARE(pagina.Titulo, u"Pedidos de Venda"_s);
        FPagina->resize(1280, 900);
        FPagina->show();
        // Typed keys and focus changes need an active window, so the test waits for it before
        // going on.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        // Leaves out what the page asked for while opening, so a test counts from the opened page
        // on.
        Marcar();
    }

    // Takes the way a person takes: F5 fills the list, the first row is chosen, and the
    // double-click handler reads the order by its id. It ends in viewing, the state that editing,
    // release, finish and reversal start from. It needs an order given to Abrir().
    void AbrirPedido()
    {
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(0, 0);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    // The line dialog, as the page opens it, given product 20 by its code and a quantity, confirmed.
    static std::function<int(QDialog *)> LinhaNoDialogo(const QString &AQuantidade)
    {
        return [=](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoItemForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // Tab leaves the code field, which makes it look the product up, so it must come
            // before the quantity. No price is typed: the 9,0000 the tests expect comes with the
            // product's answer.
            Digitar(dialogo->fraProduto->CampoCodigo(), u"2020"_s);
            Tecla(Qt::Key_Tab);
            Digitar(dialogo->edtQuantidade, AQuantidade);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        };
    }

private Q_SLOTS:
    // Runs once, before the other tests. The time zone comes first, so that it already holds when
    // the session and the pages start; the sign-in then serves the whole run.
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // Makes the C library read TZ again. In a POSIX zone the number counts hours west of
        // Greenwich, so the positive 3 means UTC−3: 13:00Z in the answers must show as 10:00, on
        // any machine.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // The server outlives the tests, and a route left by one could answer in the next.
        // Clearing takes the token renewal away too, which is why it is routed again right after.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        DefinirRelogioDocumento([] { return QDateTime(CHoje, QTime(9, 0)); });
    }
    void cleanup()
    {
        // An empty function takes the fixed clock away, so it does not outlive the test that
        // relied on it.
        DefinirRelogioDocumento({});
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    // Runs after the last cleanup() has dropped the page, so the client does not go away under a
    // page that still uses it.
    void cleanupTestCase() { FSessao.reset(); }

    // Each situation of the filter goes out as its letter, "Todos" as none; a row in the list's columns.
    void filtro()
    {
        Abrir({TPedidoServidor()});
        auto *situacao = Controle<QComboBox>(FPagina.get(), "cmbSituacao");
        QCOMPARE(situacao->count(), 5);
        const QByteArray base = "/v1/vendas-pedidos?pagina=1&tamanho_pagina=50&situacao=";
        const QList<QByteArray> esperados{base + "&pesquisa=PC", base + "R&pesquisa=PC",
                                          base + "A&pesquisa=PC", base + "F&pesquisa=PC",
                                          base + "E&pesquisa=PC"};
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        QTest::keyClicks(pesquisa, u"PC"_s);
        for (int indice = 0; indice < esperados.size(); ++indice) {
            situacao->setCurrentIndex(indice);
            // Marked after the change of filter, so that a request fired by the change itself
            // would not count: F5 alone has to make exactly one.
            Marcar();
            TeclaPagina(Qt::Key_F5);
            QCOMPARE(Novas().size(), 1);
            QCOMPARE(Novas().at(0).Alvo, esperados.at(indice));
        }
        // The creation instant is 13:00Z, shown as 10:00 in the zone set by initTestCase().
        QCOMPARE(LinhaDaGrade(Grade(), 0),
                 (QStringList{u"41"_s, u"Rascunho"_s, u"José"_s, u"Ana"_s, u"PC-9"_s, u"1"_s,
                              Num(u"1.234,50"_s), u"01/03/2026 10:00"_s}));
        QCOMPARE(Controle<QLabel>(FPagina.get(), "FSelecao")->text(), u"Selecionado: Pedido nº 41 · José"_s);
    }

    // A draft is changed, deleted and released; an open one finished or reversed, its progress in the list
    // and badge; a finished or reversed one offers nothing. Without a right its button stays, disabled.
    void situacoes_data()
    {
        QTest::addColumn<TCasoSituacao>("caso");
        const QString aberto = u"Liberado: o compromisso com o cliente está de pé."_s;
        // In the button columns {} is an empty text, a hidden button, which is not the same as
        // "-", shown but disabled. A draft hides Finalizar and Estornar; it does not merely
        // disable them.
        QTest::newRow("rascunho") << TCasoSituacao{
            "R",    "",
            {},     u"Rascunho"_s,
            u"+"_s, u"+"_s,
            u"+"_s, {},
            {},     u"Rascunho | Ainda não foi liberado: pode ser alterado e excluído."_s,
            {}};
        QTest::newRow("aberto") << TCasoSituacao{
            "A",
            "",
            {},
            u"Aberto"_s,
            u"-"_s,
            u"-"_s,
            {},
            u"+"_s,
            u"+"_s,
            u"Aberto | "_s + aberto,
            u"Cancela o pedido que ninguém atendeu e solta a reserva dele."_s};
        // Listing rights means the person is no administrator. Finishing is granted, and reversing
        // is not, so Finalizar is enabled while Estornar stays on screen disabled, its hint naming
        // the missing right. The rights come in upper and lower case; the lower-case one must
        // still enable Finalizar.
        QTest::newRow("atendido em parte, sem o direito de estornar")
            << TCasoSituacao{"A",
                             "P",
                             {u"VENDA_PEDIDO.ALTERAR"_s, u"venda_pedido.finalizar"_s},
                             u"Aberto - atendido em parte"_s,
                             u"-"_s,
                             u"-"_s,
                             {},
                             u"+"_s,
                             u"-"_s,
                             u"Aberto - atendido em parte | "_s + aberto,
                             u"Você não tem permissão para estornar pedidos."_s};
        // Being fully served does not close an order by itself: with "I" it is still open, and
        // Finalizar is still there to close it.
        QTest::newRow("atendido integralmente")
            << TCasoSituacao{"A",
                             "I",
                             {},
                             u"Aberto - atendido integralmente"_s,
                             u"-"_s,
                             u"-"_s,
                             {},
                             u"+"_s,
                             u"+"_s,
                             u"Aberto - atendido integralmente | "_s + aberto,
                             u"Cancela o pedido que ninguém atendeu e solta a reserva dele."_s};
        // The progress "I" is sent here too, but a finished order shows it neither in the cell nor
        // in the badge.
        QTest::newRow("finalizado") << TCasoSituacao{"F",    "I",
                                                     {},     u"Finalizado"_s,
                                                     u"-"_s, u"-"_s,
                                                     {},     {},
                                                     {},     u"Finalizado | Encerrado, e não muda mais."_s,
                                                     {}};
        QTest::newRow("estornado") << TCasoSituacao{"E",    "",
                                                    {},     u"Estornado"_s,
                                                    u"-"_s, u"-"_s,
                                                    {},     {},
                                                    {},     u"Estornado | Cancelado, e não muda mais."_s,
                                                    {}};
    }

    void situacoes()
    {
        QFETCH(TCasoSituacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        pedido.Situacao = caso.Situacao;
        pedido.Andamento = caso.Andamento;
        Abrir({pedido}, caso.Permissoes);
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->item(0, 1)->text(), caso.Celula);
        AbrirPedido();
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido nº 41"_s);
        const QStringList estados{EstadoBotao(Botao(u"btnEditar"_s)), EstadoBotao(Botao(u"btnExcluir"_s)),
                                  EstadoBotao(FPagina->btnLiberar), EstadoBotao(FPagina->btnFinalizar),
                                  EstadoBotao(FPagina->btnEstornar)};
        QCOMPARE(estados,
                 (QStringList{caso.Editar, caso.Excluir, caso.Liberar, caso.Finalizar, caso.Estornar}));
        QCOMPARE(DicaDoSelo(FPagina.get()), caso.Selo);
        if (!caso.Estornar.isEmpty())
            QCOMPARE(FPagina->btnEstornar->toolTip(), caso.DicaEstorno);
        // The handler is called directly, which a disabled button would not allow. It shows that
        // the handler itself refuses to change an order that is no longer a draft.
        FPagina->btnEditarClick();
        // For a draft the call above is legitimate, and deleting would ask a question nobody
        // answers here, so the case ends.
        if (caso.Editar == u"+"_s)
            return;
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        FPagina->btnExcluirClick();
        // There was no Marcar() since Abrir(), so this covers opening the order as well as both
        // refused actions.
        QCOMPARE(Escritas().size(), 0);
    }

    // Released, the lines show what was reserved; the history tells every step of the order.
    void reservadoEHistorico()
    {
        TPedidoServidor finalizado;
        finalizado.Situacao = "F";
        // Neither line exceeds its limit, one being sold at the table price and the other a bonus.
        // The warning and the history line therefore depend on this flag.
        finalizado.DescontoAcima = true;
        finalizado.Ciclo =
            "\"liberado_em_utc\":\"2026-03-02T13:00:00Z\",\"finalizado_em_utc\":"
            "\"2026-03-04T14:30:00Z\",\"estornado_em_utc\":null,\"descricao_motivo_estorno\":\"\"";
        TLinhaServidor caixa = LinhaCaixaComUmaUnidade();
        // The 24 units split into 23 reserved and 1 closed. In boxes of 12, 23 is 1 × 12 + 11,
        // shown as "1 CX e 11 unidades-base"; the closed unit gives the history its line for item
        // 1.
        caixa.Saldo = "0.000000";
        caixa.Encerrada = "1.000000";
        caixa.Reservada = "23.000000";
        TLinhaServidor brinde;
        brinde.Sequencia = 2;
        brinde.Bonificacao = true;
        brinde.PrecoVendido = "0.0000";
        brinde.Total = "0.00";
        brinde.Reservada = "24.000000";
        finalizado.Linhas = {caixa, brinde};
        Abrir({finalizado});
        AbrirPedido();
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0),
                 (QStringList{u"1"_s, u"1010"_s, u"Parafuso"_s, u"Caixa"_s, u"2 CX"_s, Num(u"10,0000"_s),
                              Num(u"10,0000"_s), Num(u"240,00"_s), u"1 CX e 11 unidades-base"_s}));
        // Column 6 is the sold price; on a bonus line the word takes the place of 0,0000.
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 1).at(6), u"Bonificação"_s);
        // The steps come in a fixed order, then the remarks on lines, and the version last. The
        // UTC instants lose three hours: 14:30Z reads 11:30. No reversal is told, as its instant
        // is null.
        QCOMPARE(
            FPagina->memAuditoria->Texto(),
            u"Criado por Maria em 01/03/2026 10:00.\nLiberado por Gerente em 02/03/2026 10:00.\nFinalizado "
            u"em 04/03/2026 11:30.\nItem 1 encerrado com saldo de "_s +
                u"1 unidade-base"_s +
                u" (Desistência).\nDesconto acima do limite autorizado por Gerente.\nItem 2 bonificado "
                u"(Brinde), autorizado por Rui.\nVersão 7."_s);
        QVERIFY(FPagina->lblAvisoDesconto->isVisibleTo(FPagina.get()));
    }

    // The release question carries the discount paragraph exactly when a line that is not a bonus gives
    // more than its limit; answered No, nothing is sent.
    void perguntaDaLiberacao_data()
    {
        QTest::addColumn<TCasoLiberacao>("caso");
        TLinhaServidor noLimite;
        // 9,0000 on 10,0000 is exactly 10 % off. The limit itself is allowed, so no paragraph is
        // due; 8,5000 below gives 15 % and passes it.
        noLimite.PrecoVendido = "9.0000";
        TLinhaServidor quinzePorCento;
        quinzePorCento.PrecoVendido = "8.5000";
        TLinhaServidor brinde;
        brinde.Bonificacao = true;
        // A price of zero would count as 100 % off; the bonus flag is what keeps it out of the
        // question.
        brinde.PrecoVendido = "0.0000";
        QTest::newRow("10 % no limite de 10 %") << TCasoLiberacao{{noLimite}, false};
        // One line at its limit and one over it: a single line over is enough for the paragraph.
        QTest::newRow("15 % contra 10 %") << TCasoLiberacao{{noLimite, quinzePorCento}, true};
        QTest::newRow("bonificação nunca") << TCasoLiberacao{{brinde}, false};
    }

    void perguntaDaLiberacao()
    {
        QFETCH(TCasoLiberacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor rascunho;
        rascunho.Linhas = caso.Linhas;
        Abrir({rascunho});
        AbrirPedido();
        dialogos->ResponderNao();
        Marcar();
        QTest::mouseClick(FPagina->btnLiberar, Qt::LeftButton);
        // One dialog and no more: after No, the page neither goes on to another question nor
        // reports anything.
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().at(0).Texto,
                 u"Liberar o pedido nº 41?\r\n\r\nEle fecha com o cliente e passa a reservar a mercadoria na "
                 u"unidade. Depois disso não pode mais ser alterado nem excluído."_s +
                     (caso.Paragrafo
                          ? u"\r\n\r\nHá item com desconto acima do limite. Ao liberar, você autoriza "
                            u"esse desconto, e ele vale também na venda que sair do pedido."_s
                          : QString()));
        QCOMPARE(Escritas().size(), 0);
        // The refusal leaves the draft releasable.
        QCOMPARE(EstadoBotao(FPagina->btnLiberar), u"+"_s);
    }

    // Stock short: the server's question follows; Yes sends the release once more with "D" and the lines
    // left without their reservation are listed; No leaves the draft as it was.
    void liberacaoComFaltaDeEstoque_data()
    {
        QTest::addColumn<bool>("aceita");
        QTest::newRow("aceita") << true;
        QTest::newRow("recusada") << false;
    }

    void liberacaoComFaltaDeEstoque()
    {
        QFETCH(bool, aceita);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor rascunho;
        TPedidoServidor liberado;
        // The released order as the second answer brings it. Its line is in boxes while the
        // draft's is in units, so the grid can match at the end only if it was filled from this
        // reply. With 20 of 24 units reserved, 4 are missing.
        liberado.Situacao = "A";
        liberado.Versao = 8;
        TLinhaServidor caixa = LinhaCaixaComUmaUnidade();
        caixa.Reservada = "20.000000";
        liberado.Linhas = {caixa};
        Abrir({rascunho});
        // The first POST is refused with 409 and the code that marks a question; the second, sent
        // after Yes, succeeds. When the question is answered No, the second answer stays unused.
        Servidor().RotearSequencia(
            "POST", "/v1/vendas-pedidos/3000000005/liberar",
            {TRespostaRoteirizada::Json(409,
                                        "{\"codigo\":\"VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA\",\"mensagem\":"
                                        "\"Falta mercadoria para o pedido nº 41.\"}"),
             TRespostaRoteirizada::Json(200, liberado.JSON())});
        AbrirPedido();
        // The first Yes answers the page's own release question; the next answer is for the
        // shortage question.
        dialogos->ResponderSim();
        if (aceita)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        Marcar();
        QTest::mouseClick(FPagina->btnLiberar, Qt::LeftButton);
        // The server's message opens the text and the page adds its question after it, so a change
        // in either shows up here.
        QCOMPARE(
            dialogos->Chamadas().at(1).Texto,
            u"Falta mercadoria para o pedido nº 41.\r\n\r\nLiberar o pedido reservando só o que há? O resto "
            u"fica pendente."_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), aceita ? 2 : 1);
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"versao\":7}"));
        if (!aceita) {
            QCOMPARE(dialogos->Chamadas().size(), 2);
            QCOMPARE(FPagina->RegistroAtual()->Situacao, u"R"_s);
            QCOMPARE(EstadoBotao(FPagina->btnLiberar), u"+"_s);
            return;
        }
        // The second request repeats version 7, as the refused one changed nothing, and adds "D"
        // to accept a partial reservation.
        QCOMPARE(escritas.at(1).Corpo, QByteArray("{\"versao\":7,\"falta_estoque\":\"D\"}"));
        QCOMPARE(dialogos->Chamadas().size(), 3);
        // 24 − 20 = 4 units missing, told in base units against the line's quantity of 2 CX.
        QCOMPARE(dialogos->Chamadas().at(2).Texto,
                 u"Pedido nº 41 liberado.\r\n\r\nFicou pendente, sem reserva:\r\n  - Parafuso: faltam "_s +
                     u"4 unidades-base de 2 CX"_s);
        QCOMPARE(FPagina->RegistroAtual()->Versao, 8);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"+"_s);
        // The 20 reserved units are 1 × 12 + 8.
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).at(8), u"1 CX e 8 unidades-base"_s);
    }

    // A base quantity of a line of boxes of 12 reads the same in "Reservado" and in the closing dialog's
    // balance, whole boxes and the units left, however it falls.
    void quantidadeBaseNaApresentacao_data() { LinhasQuantidadeBaseExibida(); }

    void quantidadeBaseNaApresentacao()
    {
        QFETCH(int, caso);
        // The test row holds just an index into the shared table of cases, which gives the
        // quantity, the base unit's abbreviation and the expected text.
        const TCasoQuantidadeBaseExibida c = CasosQuantidadeBaseExibida().at(caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor aberto;
        aberto.Situacao = "A";
        aberto.Andamento = "P";
        TLinhaServidor caixa = LinhaCaixaComUmaUnidade();
        // The same quantity goes in as reserved and as balance, so that the page's grid and the
        // closing dialog format one number and can be held to one expected text.
        caixa.Reservada = c.Base.toLatin1();
        caixa.Saldo = c.Base.toLatin1();
        caixa.SiglaBase = c.SiglaBase.toLatin1();
        aberto.Linhas = {caixa};
        Abrir({aberto});
        AbrirPedido();
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).at(8), c.Esperado());
        QString grade;
        // The answer copies the first row and cancels, so nothing is finished and no route for it
        // is needed. It writes into the local string by reference, which is sound because the
        // click below returns after the dialog has closed.
        dialogos->ResponderModal([&grade](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
            if (dialogo)
                grade = LinhaDaGrade(dialogo->grdItens, 0).join(u" | "_s);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(FPagina->btnFinalizar, Qt::LeftButton);
        // The text ends in an empty last cell, the reason nobody chose.
        QCOMPARE(grade, u"1. Parafuso | "_s + c.Esperado() + u" | "_s);
    }

    // An open order with 1 UN left of a box of 12 opens the closing dialog, which shows "1 unidade-base"; the
    // reason chosen for that single line goes out with it. With nothing left, a plain question and an empty
    // list.
    void finalizar_data()
    {
        QTest::addColumn<bool>("comSaldo");
        QTest::newRow("com saldo") << true;
        QTest::newRow("sem saldo") << false;
    }

    void finalizar()
    {
        QFETCH(bool, comSaldo);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor aberto;
        aberto.Situacao = "A";
        aberto.Andamento = "P";
        TLinhaServidor caixa = LinhaCaixaComUmaUnidade();
        // A zero balance is what makes the page ask a plain question in place of the closing
        // dialog.
        if (!comSaldo)
            caixa.Saldo = "0.000000";
        aberto.Linhas = {caixa};
        // Copied after the lines are set, so the reply holds the same line and progress and
        // differs in situation and version alone.
        TPedidoServidor finalizado = aberto;
        finalizado.Situacao = "F";
        finalizado.Versao = 8;
        Abrir({aberto});
        Servidor().Rotear("POST", "/v1/vendas-pedidos/3000000005/finalizar",
                          TRespostaRoteirizada::Json(200, finalizado.JSON()));
        AbrirPedido();
        QString grade;
        // Each case queues the kind of answer its dialog takes: the closing form needs the
        // scripted choice of a reason, the plain question a Yes.
        if (comSaldo)
            dialogos->ResponderModal(EncerramentoNoDialogo(0, &grade));
        else
            dialogos->ResponderSim();
        Marcar();
        QTest::mouseClick(FPagina->btnFinalizar, Qt::LeftButton);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        if (comSaldo) {
            QCOMPARE(grade, u"1. Parafuso | "_s + u"1 unidade-base | Desistência\n"_s);
            // Reason 3 is the id behind index 0, and 5000000001 is the line's id, not its
            // position. Lines to close are listed one by one with their reason.
            QCOMPARE(escritas.at(0).Corpo,
                     QByteArray("{\"versao\":7,\"encerramentos\":[{\"id_venda_pedido_item\":5000000001,"
                                "\"id_motivo_encerramento_pedido_venda\":3}]}"));
        } else {
            QCOMPARE(
                dialogos->Chamadas().at(0).Texto,
                u"Finalizar o pedido nº 41?\r\n\r\nEle foi atendido por inteiro, e finalizar não se desfaz."_s);
            // The member goes out as an empty list; it is not left out.
            QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"versao\":7,\"encerramentos\":[]}"));
        }
        // The reply still says "P", but the badge of a finished order shows no progress.
        QCOMPARE(DicaDoSelo(FPagina.get()), u"Finalizado | Encerrado, e não muda mais."_s);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), QString());
        QCOMPARE(EstadoBotao(FPagina->btnEstornar), QString());
    }

    // Reversal: the reason chosen in the dialog goes with the order's version; cancelled, nothing is sent.
    void estornar_data()
    {
        QTest::addColumn<bool>("confirmado");
        QTest::newRow("confirmado") << true;
        QTest::newRow("cancelado") << false;
    }

    void estornar()
    {
        QFETCH(bool, confirmado);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor aberto;
        aberto.Situacao = "A";
        TPedidoServidor estornado;
        estornado.Situacao = "E";
        estornado.Versao = 8;
        // 12:00Z, which the history shows as 09:00. The reason's text comes from the reply, not
        // from the entry chosen in the dialog.
        estornado.Ciclo = "\"liberado_em_utc\":null,\"finalizado_em_utc\":null,\"estornado_em_utc\":"
                          "\"2026-03-05T12:00:00Z\",\"descricao_motivo_estorno\":\"Sem estoque\"";
        Abrir({aberto});
        Servidor().Rotear("POST", "/v1/vendas-pedidos/3000000005/estornar",
                          TRespostaRoteirizada::Json(200, estornado.JSON()));
        AbrirPedido();
        // Index 1 is "Sem estoque", id 1. The reversal uses the same dialog class as finishing, so
        // the same scripted answer fits both.
        if (confirmado)
            dialogos->ResponderModal(EncerramentoNoDialogo(1));
        else
            dialogos->ResponderModal(int(QDialog::Rejected));
        Marcar();
        QTest::mouseClick(FPagina->btnEstornar, Qt::LeftButton);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), confirmado ? 1 : 0);
        if (!confirmado)
            return;
        // One reason for the whole order, beside the version, unlike the list per line that
        // finishing sends.
        QCOMPARE(escritas.at(0).Corpo,
                 QByteArray("{\"versao\":7,\"id_motivo_encerramento_pedido_venda\":1}"));
        QCOMPARE(DicaDoSelo(FPagina.get()), u"Estornado | Cancelado, e não muda mais."_s);
        QVERIFY(
            FPagina->memAuditoria->Texto().contains(u"\nEstornado em 05/03/2026 09:00 (Sem estoque).\n"_s));
    }

    // Client, seller and a line are required, in that order, each marking its control.
    void conferenciasAntesDeGravar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->memAuditoria->Texto(), u"Pedido ainda não gravado."_s);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        // The three marks appear after a single attempt to save: the checks go on past the first
        // one that fails.
        QCOMPARE(MarcasComMensagens(FPagina.get()),
                 u"fraCliente: Informe o cliente do pedido. / fraVendedor: Informe o vendedor do pedido. / "
                 u"grdSecaoItens: O pedido precisa de pelo menos um item."_s);
        QCOMPARE(Escritas().size(), 0);
    }

    // A new order as typed: client, seller, one line, the client's number, the requested date only when its
    // box is checked, and the freight as chosen.
    void novoPedidoGravado_data()
    {
        QTest::addColumn<TCasoGravacao>("caso");
        // Starts with a comma and leaves the order's closing brace out, so each row can append it
        // to its own header. Quantities go out with six decimals and prices with four, as text.
        const QByteArray itens = ",\"itens\":[{\"id_produto_apresentacao\":200,\"complemento\":\"\","
                                 "\"observacao\":\"\",\"quantidade_apresentacao\":\"3.000000\","
                                 "\"preco_vendido\":\"9.0000\"}]";
        // Channel 3, table 5 and condition 6 are not typed by the test: they come from the
        // context. The date and the freight not chosen are left out altogether, not sent as null.
        // Version 0 goes with an order not stored yet.
        QTest::newRow("sem data, frete padrão") << TCasoGravacao{
            false, 0,
            "{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":8,\"id_tabela_preco\":5,"
            "\"id_condicao_pagamento\":6,\"numero_pedido_cliente\":\"PC 77\",\"observacao\":\"\","
            "\"versao\":0" +
                itens + "}"};
        QTest::newRow("com data, frete do cliente") << TCasoGravacao{
            true, 2,
            "{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":8,\"id_tabela_preco\":5,"
            "\"id_condicao_pagamento\":6,\"data_pedida_cliente\":\"2026-03-15\",\"numero_pedido_cliente\":"
            "\"PC 77\",\"frete_por_conta\":\"C\",\"observacao\":\"\",\"versao\":0" +
                itens + "}"};
    }

    void novoPedidoGravado()
    {
        QFETCH(TCasoGravacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        TPedidoServidor novo;
        // The reply is the standard order 41, not the one typed, so the number seen at the end can
        // come only from the server.
        Servidor().Rotear("POST", "/v1/vendas-pedidos", TRespostaRoteirizada::Json(201, novo.JSON()));
        TeclaPagina(Qt::Key_F2);
        QVERIFY(!FPagina->dtpDataPedidaCliente->isEnabled());
        // The code equals the person's id, and Tab leaves the field so that it looks the person
        // up.
        Digitar(FPagina->fraCliente->CampoCodigo(), u"7"_s);
        Tecla(Qt::Key_Tab);
        Digitar(FPagina->fraVendedor->CampoCodigo(), u"8"_s);
        Tecla(Qt::Key_Tab);
        dialogos->ResponderModal(LinhaNoDialogo(u"3"_s));
        FPagina->btnItemIncluirClick();
        // 3 × 9,0000 gives 27,00. The reserved column is empty because nothing has been released.
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0),
                 (QStringList{u"1"_s, u"2020"_s, u"Arruela"_s, u"Unidade"_s, u"3 UN"_s, Num(u"9,0000"_s),
                              Num(u"9,0000"_s), Num(u"27,00"_s), QString()}));
        QCOMPARE(FPagina->lblTotal->text(), Num(u"27,00"_s));
        QCOMPARE(FPagina->lblAjudaItens->text(), u"1 item(ns)."_s);
        // The spaces around the number are typed on purpose: the expected body has "PC 77" without
        // them.
        Digitar(FPagina->edtNumeroPedidoCliente, u" PC 77 "_s);
        if (caso.ComData) {
            // The click lands at the left end, on the box itself. A check box reacts over its box
            // and text, so the middle of a wide one might miss.
            QTest::mouseClick(FPagina->chkDataPedidaCliente, Qt::LeftButton, {},
                              QPoint(8, FPagina->chkDataPedidaCliente->height() / 2));
            QVERIFY(FPagina->dtpDataPedidaCliente->isEnabled());
            FPagina->dtpDataPedidaCliente->setDate(QDate(2026, 3, 15));
        }
        FPagina->cmbFrete->setCurrentIndex(caso.Frete);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Metodo, QByteArray("POST"));
        // The comparison of the whole text also catches a member that should have been left out.
        QCOMPARE(escritas.at(0).Corpo, caso.Corpo);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido nº 41"_s);
    }

    // A draft's line at 9,0000 on a table price of 10,0000 (10 % off), moved by the person to Atacado, where
    // the unit costs 20,0000: it is sold at 18,0000 and the total follows, and the save sends both. Without a
    // price there, the warning names the line and everything stays in Varejo.
    void trocaDeTabela_data()
    {
        QTest::addColumn<bool>("possuiPreco");
        QTest::newRow("relida") << true;
        QTest::newRow("sem preço na tabela escolhida") << false;
    }

    void trocaDeTabela()
    {
        QFETCH(bool, possuiPreco);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor rascunho;
        // 10 % under the table price, and 24 × 9 = 216 for the total. Both are set, as the case
        // without a price expects them unchanged on screen.
        rascunho.Linhas.first().PrecoVendido = "9.0000";
        rascunho.Linhas.first().Total = "216.00";
        Abrir({rascunho});
        // Covers the question about product 10 in table 12, on top of the general products route
        // from Abrir(), which would answer with Arruela. The final * takes the rest of the query.
        Servidor().Rotear(
            "GET",
            "/v1/vendas-pedidos/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3&id_pessoa=7"
            "&id_tabela_preco=12&id_produto=10&*",
            TRespostaRoteirizada::Json(200, ParafusoNoAtacadoJSON(possuiPreco)));
        // The reply is the old draft, so after the save the screen says nothing about the change;
        // the body sent is what is checked.
        Servidor().Rotear("PUT", "/v1/vendas-pedidos/3000000005",
                          TRespostaRoteirizada::Json(200, rascunho.JSON()));
        AbrirPedido();
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->cmbTabelaPreco->currentText(), u"Varejo"_s);
        FPagina->cmbTabelaPreco->setFocus(Qt::TabFocusReason);
        // Atacado follows Varejo in the context, so one Down reaches it. A key press counts as the
        // person's choice; setCurrentIndex would not emit the combo box's activated signal.
        QTest::keyClick(FPagina->cmbTabelaPreco, Qt::Key_Down);
        if (!possuiPreco) {
            QCOMPARE(dialogos->Chamadas().size(), 1);
            QCOMPARE(
                dialogos->Chamadas().at(0).Texto,
                u"O pedido continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela "
                u"escolhida:\r\n  - Parafuso (Unidade)\r\n\r\nTire as linhas ou escolha outra tabela."_s);
            QCOMPARE(FPagina->cmbTabelaPreco->currentText(), u"Varejo"_s);
            // Columns 5 to 7 are table price, sold price and total.
            QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).mid(5, 3),
                     (QStringList{Num(u"10,0000"_s), Num(u"9,0000"_s), Num(u"216,00"_s)}));
            return;
        }
        QCOMPARE(dialogos->Chamadas().size(), 0);
        // The discount percentage is kept, not the price: 10 % off 20,0000 is 18,0000, and 24 × 18
        // = 432,00.
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).mid(5, 3),
                 (QStringList{Num(u"20,0000"_s), Num(u"18,0000"_s), Num(u"432,00"_s)}));
        QCOMPARE(FPagina->lblTotal->text(), Num(u"432,00"_s));
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QVERIFY(escritas.at(0).Corpo.contains("\"id_tabela_preco\":12,"));
        QVERIFY(escritas.at(0).Corpo.contains("\"preco_vendido\":\"18.0000\""));
    }

    // A note the person does not touch goes back as the server holds it, byte for byte; one the person edits
    // is trimmed.
    void observacaoGuardadaNaGravacao_data() { LinhasObservacao(true); }
    void observacaoGuardadaNaGravacao()
    {
        QFETCH(TCasoObservacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor rascunho;
        // Goes into the JSON string as it is, so the case must hold it already escaped.
        rascunho.Observacao = caso.Guardada;
        Abrir({rascunho});
        Servidor().Rotear("PUT", "/v1/vendas-pedidos/3000000005",
                          TRespostaRoteirizada::Json(200, rascunho.JSON()));
        AbrirPedido();
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        const QList<QByteArray> corpos =
            GravarComObservacao(FPagina.get(), FPagina->memObservacao, caso, Servidor());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(corpos.size(), 1);
        // Matched with the comma before it and the version after it, so a note that merely begins
        // with the expected text does not pass. On failure the whole body is printed.
        QVERIFY2(corpos.at(0).contains("," + MembroObservacao(caso) + ",\"versao\":7,"),
                 corpos.at(0).constData());
    }

    // A stored draft on a condition the context no longer offers: only the note changed, the save sends the
    // condition as it was read; then Excluir deletes the draft on screen at its version and says so.
    void edicaoMantemOGuardadoEExclusao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor rascunho;
        // The context offers condition 6 alone, so 14 can reach the combo box and the saved body
        // only from the order itself.
        rascunho.Condicao = "14,\"descricao_condicao_pagamento\":\"30/60/90\"";
        Abrir({rascunho});
        Servidor().Rotear("PUT", "/v1/vendas-pedidos/3000000005",
                          TRespostaRoteirizada::Json(200, rascunho.JSON()));
        // The version travels in the query, as this request has no body to check; the success
        // answer is an empty 204.
        Servidor().Rotear("DELETE", "/v1/vendas-pedidos/3000000005?versao=7",
                          TRespostaRoteirizada::Texto(204, {}));
        AbrirPedido();
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(FPagina->cmbCondicao->currentText(), u"30/60/90"_s);
        FPagina->memObservacao->setFocus();
        // Ctrl+End puts the cursor after the stored "obs", so the typed text makes "obs 2".
        QTest::keyClick(FPagina->memObservacao, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(FPagina->memObservacao, u" 2"_s);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        // The stored freight, client's number and line go back with the changed note. The
        // requested date was null and is left out.
        QCOMPARE(
            escritas.at(0).Corpo,
            QByteArray(
                "{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":8,\"id_tabela_preco\":5,"
                "\"id_condicao_pagamento\":14,\"numero_pedido_cliente\":\"PC-9\",\"frete_por_conta\":"
                "\"C\",\"observacao\":\"obs 2\",\"versao\":7,\"itens\":[{\"id_produto_apresentacao\":100,"
                "\"complemento\":\"\",\"observacao\":\"\",\"quantidade_apresentacao\":\"24.000000\","
                "\"preco_vendido\":\"10.0000\"}]}"));

        // Starts the dialogs afresh, so that position 0 below is the question about deleting.
        dialogos->Limpar();
        dialogos->ResponderSim();
        Marcar();
        FPagina->btnExcluirClick();
        QCOMPARE(dialogos->Chamadas().at(0).Texto, u"Deseja realmente excluir o pedido nº 41?"_s);
        escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Alvo, QByteArray("/v1/vendas-pedidos/3000000005?versao=7"));
        // The message follows the question, so it is read as the last dialog.
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Rascunho de pedido excluído com sucesso."_s);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_pedido_form, TTesteVendaPedidoForm)

} // namespace tst_venda_pedido_form

#include "tst_venda_pedido_form.moc"
