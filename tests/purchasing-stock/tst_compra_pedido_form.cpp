// The purchase order page opened as the menu opens it and driven with keys against the fake server: the
// bodies of a new order and of an update byte for byte, the discount kept in step as lines come and go, the
// instalments generated from the terms, the checks before saving in their order, the footer's life-cycle
// buttons by situation, progress and rights, the actions with their questions and reasons, a stored line
// whose presentation was withdrawn, and the audit lines.
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/selo.h"
#include "purchasing-stock/compra_pedido_form.h"
#include "purchasing-stock/compra_pedido_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tst_compra_pedido_form {

namespace {

// A stored line: 10 boxes of 12 screws (product 42, presentation 420) at 24,00 = 240,00, ARecebida screws
// brought in.
QByteArray LinhaCaixas(const QByteArray &ARecebida = "0.000000")
{
    // The stored amounts agree with each other: 10 boxes × 12 = 120 screws and 10 × 24,00 =
    // 240,00, so changing one means changing the rest. ARecebida counts base units, not boxes:
    // "36.000000" is shown by the page as 3 CX.
    return "{\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":"
           "\"Parafuso\",\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
           "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12."
           "000000\","
           "\"quantidade_apresentacao\":\"10.000000\",\"quantidade_base\":\"120.000000\","
           "\"quantidade_base_recebida\":\"" +
           ARecebida +
           "\",\"preco_unitario\":\"24.0000\",\"valor_total\":\"240.00\",\"previsto_para\":null,"
           "\"observacao\":\"\"}";
}

// A stored line of washers (product 10, presentation 100, one unit each) at 25,00.
QByteArray LinhaArruelas(const QByteArray &AQuantidade, const QByteArray &ATotal)
{
    // With a conversion factor of 1 the same text serves as presentation quantity and base
    // quantity. ATotal is not derived from it, so the caller passes the matching product:
    // "8.000000" goes with "200.00", and "4.000000" with "100.00".
    return "{\"sequencia\":1,\"id_produto\":10,\"codigo_interno\":\"SKU-10\",\"descricao_produto\":"
           "\"Arruela\",\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\","
           "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\","
           "\"quantidade_apresentacao\":\"" +
           AQuantidade + "\",\"quantidade_base\":\"" + AQuantidade +
           "\",\"quantidade_base_recebida\":\"0.000000\",\"preco_unitario\":\"25.0000\",\"valor_total\":\"" +
           ATotal + "\",\"previsto_para\":null,\"observacao\":\"\"}";
}

// The sequence is fixed at 1, so this suits an order with a single stored instalment. The date is
// ISO text and the value has two decimals, and both go in as JSON strings.
QByteArray ParcelaJSON(const QByteArray &AVencimento, const QByteArray &AValor)
{
    return "{\"sequencia\":1,\"vencimento_previsto\":\"" + AVencimento + "\",\"valor_previsto\":\"" + AValor +
           "\"}";
}

// Nobody released, finished or reversed the order.
const QByteArray CSemEtapas =
    "\"id_usuario_liberacao\":null,\"nome_usuario_liberacao\":null,\"id_usuario_finalizacao\":null,"
    "\"nome_usuario_finalizacao\":null,\"id_usuario_estorno\":null,\"nome_usuario_estorno\":null,"
    "\"motivo_finalizacao\":\"\",\"motivo_estorno\":\"\",\"liberado_em_utc\":null,\"finalizado_em_utc\":null,"
    "\"estornado_em_utc\":null";

// An order as the server answers it: id 3000000001, number 17, supplier 31, placed on 10/12/2026 at 08:30
// local time (UTC-3), created by maria, the boxes line, no instalments, no discount nor charges. Its list
// row says it was placed at 22:30 local time, already the next day in UTC.
struct TPedidoServidor
{
    // The id is above 2147483647, the largest 32-bit signed integer. Code that narrowed it to int
    // would build another request target and miss the routes and the bodies compared below.
    qint64 Id = 3000000001;
    int Numero = 17;
    QByteArray Situacao = "R";
    QByteArray Andamento = "AGUARDANDO";
    int Versao = 3;
    // Three JSON members without braces, spliced as they are into JSON(). A test that replaces
    // them has to give all three, with values that fit each other: 10.0000 % goes with 24.00 on
    // the 240,00 of the boxes.
    QByteArray Desconto =
        "\"forma_desconto\":\"V\",\"percentual_desconto\":\"0.0000\",\"valor_desconto\":\"0.00\"";
    QByteArray Frete = "0.00";
    QByteArrayList Itens = {LinhaCaixas()};
    QByteArrayList Parcelas = {};
    QByteArray Etapas = CSemEtapas;
    QByteArray Observacao; // as the JSON string holds it

    // The products' value and the order's total are the constant 240.00 here and do not follow
    // Itens, Desconto or Frete. A test that expects another total on the page, such as 221,50 or
    // 180,00, depends on the page adding it up from the lines, discount and charges.
    QByteArray JSON() const
    {
        return "{\"id_compra_pedido\":" + QByteArray::number(Id) +
               ",\"uuid_compra_pedido\":\"7f1e\",\"id_empresa\":1,\"id_unidade_operacional\":2,"
               "\"id_fornecedor\":31,\"nome_fornecedor\":\"Atacado Sul\",\"cpf_cnpj_fornecedor\":"
               "\"12345678000190\",\"numero_pedido\":" +
               QByteArray::number(Numero) + ",\"situacao\":\"" + Situacao + "\",\"andamento\":\"" +
               Andamento +
               "\",\"pedido_em_utc\":\"2026-12-10T11:30:00.000Z\",\"previsto_para\":null,"
               "\"condicao_pagamento\":\"30 dias\",\"observacao\":\"" +
               Observacao + "\",\"valor_produtos\":\"240.00\"," + Desconto + ",\"valor_frete\":\"" + Frete +
               "\",\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"0.00\",\"valor_total\":\"240.00\","
               "\"id_usuario_criacao\":9,\"nome_usuario_criacao\":\"maria\"," +
               Etapas +
               ",\"criado_em_utc\":\"2026-12-10T11:31:00Z\",\"alterado_em_utc\":\"2026-12-10T11:32:00Z\","
               "\"versao\":" +
               QByteArray::number(Versao) + ",\"itens\":[" + Itens.join(',') + "],\"parcelas\":[" +
               Parcelas.join(',') + "]}";
    }

    // One row and no further page, which is what lets AbrirPedido expect exactly one line in the
    // grid. Number, situation, progress and version come from the same fields as JSON(), so the
    // list and the opened order agree; the item count is fixed at 1.
    QByteArray ListaJSON() const
    {
        return "{\"dados\":[{\"id_compra_pedido\":" + QByteArray::number(Id) +
               ",\"numero_pedido\":" + QByteArray::number(Numero) +
               ",\"id_fornecedor\":31,\"nome_fornecedor\":\"Atacado Sul\",\"situacao\":\"" + Situacao +
               "\",\"andamento\":\"" + Andamento +
               "\",\"pedido_em_utc\":\"2026-12-11T01:30:00Z\",\"previsto_para\":null,\"valor_total\":"
               "\"240.00\",\"quantidade_itens\":1,\"versao\":" +
               QByteArray::number(Versao) + "}],\"tem_proxima_pagina\":false}";
    }
};

// The same order after the server took a step on it: another situation and progress, version 4.
TPedidoServidor Depois(TPedidoServidor APedido, const QByteArray &ASituacao, const QByteArray &AAndamento)
{
    APedido.Situacao = ASituacao;
    APedido.Andamento = AAndamento;
    // The version is set to 4, not incremented from what came in, which fits an order that started
    // at the default 3. APedido is a copy, so the caller still holds the order as it was before
    // the step.
    APedido.Versao = 4;
    return APedido;
}

// The supplier lookup answers with other member names than the order does: id and nome_exibicao
// here, id_fornecedor and nome_fornecedor in the order. The id and the document number match those
// in JSON(), so both describe the same supplier.
const QByteArray CFornecedorJSON = "{\"id\":31,\"nome_legal\":\"Atacado Sul Ltda\",\"nome_exibicao\":"
                                   "\"Atacado Sul\",\"cpf_cnpj\":\"12345678000190\",\"ativo\":true}";

// Product 10 offered by the unit; product 42 only by the unit now, its box of 12 withdrawn.
const QByteArray CArruelaJSON =
    "{\"dados\":[{\"id_produto\":10,\"codigo_interno\":\"SKU-10\",\"descricao_produto\":\"Arruela\","
    "\"apresentacoes\":[{\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\","
    "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]}],"
    "\"tem_proxima_pagina\":false}";
// Presentation 421 is the one offered, while LinhaCaixas stores 420, so the stored boxes line
// points to something absent from this answer. A new line of product 42 therefore takes 421 with a
// factor of 1: quantity 4 at 25 is worth 100,00.
const QByteArray CParafusoJSON =
    "{\"dados\":[{\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\","
    "\"apresentacoes\":[{\"id_produto_apresentacao\":421,\"descricao_apresentacao\":\"Unidade\","
    "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]}],"
    "\"tem_proxima_pagina\":false}";

// The line dialog as the page opens it: the product's code typed, its first presentation, quantity and price
// typed, confirmed.
std::function<int(QDialog *)> LinhaNoDialogo(int AProduto, const QString &AQuantidade, const QString &APreco)
{
    // The arguments are captured by copy because the answer is only scripted here and runs later,
    // when the page opens its modal dialog. References to the caller's temporary strings would
    // have expired by then.
    return [=](QDialog *ADialogo) {
        // The typing below needs the dialog to be the active window, since keys are sent to the
        // focused widget. When activation fails the dialog is rejected at once, and the test then
        // fails on the missing line instead of typing into some other window.
        if (!Ativar(ADialogo))
            return int(QDialog::Rejected);
        // The cast is unchecked, so this answer may be scripted only where the next modal window
        // is the purchase order's line dialog.
        auto *dialogo = static_cast<TCompraPedidoItemForm *>(ADialogo);
        // Digits only: any other key typed in the code opens the search.
        dialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
        // The keys go to whatever holds the focus, so the focus has to be set on the code first.
        // The Tab that follows leaves the code, and the product is asked for by its id through the
        // routes Abrir prepared for 10 and 42.
        QTest::keyClicks(QApplication::focusWidget(), QString::number(AProduto));
        Tecla(Qt::Key_Tab);
        Digitar(dialogo->edtQuantidade, Num(AQuantidade));
        Digitar(dialogo->edtPrecoUnitario, Num(APreco));
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        // The result is whatever the confirm click left in the dialog. If the dialog refused the
        // line and stayed open, it is not reported as accepted, and the comparison of the page's
        // lines shows the failure.
        return ADialogo->result();
    };
}

// The instalments held, as "due date value".
QStringList Parcelas(const QList<TCompraPedidoParcela> &AParcelas)
{
    // The values are written in the invariant form, with a point whatever the regional settings
    // and without trailing zeros: 45,00 reads "45" and 105,50 reads "105.5". Expected texts have
    // to follow that form.
    QStringList textos;
    for (const TCompraPedidoParcela &parcela : AParcelas)
        textos.append(parcela.VencimentoPrevisto.toString(Qt::ISODate) + u' ' +
                      parcela.ValorPrevisto.ParaTextoInvariante());
    return textos;
}

struct TCasoNovo
{
    QTime Hora; // the clock on 10/12/2026, local time
    QByteArray PedidoEmUtc;
};

// One use of the instalment generator. An empty Mensagem means it succeeded and Esperadas is the
// new schedule; otherwise Mensagem is the refusal and Esperadas is what must have stayed, which
// for the stored order is its instalment of 100,00 on 25/12/2026.
struct TCasoParcelas
{
    bool Novo = false; // F2 instead of the stored order of 100,00
    QString Prazos;
    QStringList Esperadas;
    QString Mensagem;
    QStringList Ultima = {}; // the grid's last row, when generated
    QString Desconto = {};   // typed in the value before generating
    QString Frete = {};
};

// Marcas decides the whole expectation: when empty, one update must be sent and the page goes back
// to viewing; when filled, those marks must show, nothing is sent and the page stays in editing.
struct TCasoVerificacao
{
    QByteArray Parcela;       // the stored instalment's value, on products of 200,00
    QString Desconto;         // typed in the value (empty: as stored)
    QString Marcas;           // empty: saved
    bool SemParcelas = false; // the stored instalment removed first
};

// The expected footer for one combination of situation, progress and rights. In the texts the
// state is "+" for enabled and "-" for disabled, and a hidden button is an empty string, so
// visibility, state and hint are compared at once.
struct TCasoBotoes
{
    QByteArray Situacao;
    QByteArray Andamento;
    bool Administrador = false;
    QString Acao; // "caption state hint"; empty: hidden
    // Written as state and hint without a caption. An enabled button with no hint is "+ ", with
    // the trailing space that comes from joining the two parts.
    QString Estornar;
    QString Duplicar;
    bool Rascunho = false; // Editar and Excluir enabled
    QString Selo;
};

// Documento is a single button for two steps: it releases a draft and finishes an open order, and
// its caption and handler follow the situation. The other two have buttons of their own.
enum class TBotaoPedido
{
    Documento,
    Estornar,
    Duplicar
};

// One answer to what the action asks: the question's, or the text typed in the reason box (none: the box
// cancelled).
struct TResposta
{
    // The defaults make an empty TResposta a "yes" to a question. In the rows below {{}} is thus a
    // list with one yes, {{true, false}} one no, and {} no answer at all, for steps that must ask
    // nothing.
    bool Pergunta = true;
    bool Sim = true;
    // A missing text and a blank one are different cases: without a value the box is cancelled and
    // the step ends silently, while "   " is accepted by the box and then refused by the page with
    // an error.
    std::optional<QString> Texto = std::nullopt;
};

// One action from click to answer. Respostas are used in the order in which the page asks, and an
// empty Alvo means that the order must be exactly as it was: same situation, same version and
// nothing sent.
struct TCasoAcao
{
    QByteArray Situacao;
    QByteArray Andamento;
    TBotaoPedido Botao = TBotaoPedido::Documento;
    QList<TResposta> Respostas;
    QStringList Conversa; // every window the person saw, in order
    QByteArray Alvo;      // the request sent; empty: none
    QByteArray Corpo;
    bool EmEdicao = false;       // the order answered is opened for editing
    QStringList Permissoes = {}; // none: an administrator
};

// Etapas replaces the whole block of life-cycle members in the order, so a row lists all of them,
// the null ones included. Linhas is the complete audit text, so an extra line fails as much as a
// missing one.
struct TCasoAuditoria
{
    bool Novo = false;
    QByteArray Situacao;
    QByteArray Etapas;
    QStringList Linhas;
};

// The question is compared whole, with its line breaks as carriage return and line feed. The
// number 17 is the default of TPedidoServidor, so changing that default means changing this text
// too.
const QString CPerguntaLiberar =
    u"Liberar o pedido de compra nº 17?\r\n\r\nDepois de liberado ele não poderá ser alterado. Uma mudança "
    u"de escopo exigirá um pedido complementar."_s;

} // namespace

} // namespace tst_compra_pedido_form

// Qt's test tables carry each row as a meta type. The macro specialises a template of the global
// namespace, so the test's namespace is closed before these lines and reopened after them, and
// they stand ahead of the class that uses the types in addColumn and QFETCH.
Q_DECLARE_METATYPE(tst_compra_pedido_form::TCasoNovo)
Q_DECLARE_METATYPE(tst_compra_pedido_form::TCasoParcelas)
Q_DECLARE_METATYPE(tst_compra_pedido_form::TCasoVerificacao)
Q_DECLARE_METATYPE(tst_compra_pedido_form::TCasoBotoes)
Q_DECLARE_METATYPE(tst_compra_pedido_form::TCasoAcao)
Q_DECLARE_METATYPE(tst_compra_pedido_form::TCasoAuditoria)

namespace tst_compra_pedido_form {

// The login session lasts for the whole run and the page for one row of data. init puts back the
// routes and the clock, each test opens its page with Abrir after preparing the order to be
// served, and cleanup destroys the page before the next row.
class TTesteCompraPedidoForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Owned here because the page is created without a parent. It works with the HTTP client of
    // FSessao, so it has to go first: cleanup resets it after each row, and the order of these two
    // members gives the same order on destruction.
    std::unique_ptr<TCompraPedidoForm> FPagina;
    // Position in the server's record of requests from which Novas and Escritas start. The record
    // itself is kept, so forgetting what came before means moving this mark with Marcar.
    int FMarca = 0;

    // Valid from initTestCase until cleanupTestCase, while the session exists; the pointer is used
    // without a check.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    QTableWidget *GradeItens() const { return FPagina->FSecaoItens->Grade(); }
    QTableWidget *GradeParcelas() const { return FPagina->FSecaoPagamento->Grade(); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    // What the page sent beyond reading: "METHOD target body".
    QStringList Escritas()
    {
        // Reads are left out, and so is everything under /v1/auth, because a token renewal is a
        // POST that could come at any moment and would spoil an exact comparison. A request
        // without a body leaves a trailing space, which the DELETE expectation includes.
        QStringList escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(QString::fromUtf8(r.Metodo + ' ' + r.Alvo + ' ' + r.Corpo));
        return escritas;
    }

    // The page as the menu opens it for a user with APermissoes, the list answering APedido, which is
    // readable with the supplier and products the dialogs ask for.
    void Abrir(const TPedidoServidor &APedido, const QStringList &APermissoes = {},
               bool AAdministrador = true)
    {
        // The routes are in place before the page exists, so a request it makes while opening
        // already finds its answer. The list route takes any query, while the other four name one
        // exact target each.
        Servidor().Rotear("GET", "/v1/compras/pedidos?*",
                          TRespostaRoteirizada::Json(200, APedido.ListaJSON()));
        Servidor().Rotear("GET", "/v1/compras/pedidos/" + QByteArray::number(APedido.Id),
                          TRespostaRoteirizada::Json(200, APedido.JSON()));
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-fornecedores/31",
                          TRespostaRoteirizada::Json(200, CFornecedorJSON));
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?id_produto=10",
                          TRespostaRoteirizada::Json(200, CArruelaJSON));
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?id_produto=42",
                          TRespostaRoteirizada::Json(200, CParafusoJSON));
        // The registry of pages is shared by the whole program, so it is emptied before
        // registering. Only the purchase order page can then answer to the menu key asked for
        // next.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TCompraPedidoForm>();
        TJanelaPrincipalPagina pagina;
        // The page comes from the menu's factory and not from its constructor, so the key, the
        // registration and the passing on of the rights are exercised too. An administrator is
        // opened with an empty permission list.
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"compras-pedidos"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, AAdministrador, pagina));
        // The factory hands over a bare form pointer, and from here the test owns it. The cast
        // holds because TCompraPedidoForm is the single page registered above.
        FPagina.reset(static_cast<TCompraPedidoForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        // Key presses and focus changes reach the widgets reliably only in an active window, so
        // the test waits for the activation before any typing.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        // Whatever the page asked for while opening is not counted: each test sees the requests
        // made from this point on, unless it marks again.
        Marcar();
    }

    // F5, then the stored order opened from the list.
    void AbrirPedido()
    {
        // The list has to be loaded first, because the double click opens the current row. The
        // handler is called directly, and the page must end in viewing, the state from which the
        // footer's actions and Editar start.
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->rowCount(), 1);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    void Editar()
    {
        // This insists on reaching the editing state, so it is for drafts opened by a user who may
        // change them. The test of a released order presses F4 by itself, because there the
        // refusal is what it looks for.
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
    }

    void Novo()
    {
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
    }

    // Runs a step of the person and answers what they read: every message, question and window in order,
    // and a refusal that reaches the program's error box.
    static QStringList Conversa(TDialogosRoteirizados &ADialogos, const std::function<void()> &APasso,
                                QStringList *ARotulos = nullptr)
    {
        // The record of windows is cleared first, so what is returned belongs to this step alone
        // and not to dialogs shown while the order was being opened or edited.
        ADialogos.Limpar();
        QString recusa;
        // The steps call the page's handlers directly, so a refusal raised as an Exception arrives
        // here and not at the program's error box. It is kept and added last, as it ended the
        // step, with the same "erro: " as an error window.
        try {
            APasso();
        } catch (const Exception &E) {
            recusa = E.Message();
        }
        QStringList conversa;
        for (const TChamadaDialogo &chamada : ADialogos.Chamadas()) {
            switch (chamada.Tipo) {
            case TTipoChamadaDialogo::tcInformacao:
                conversa.append(u"informação: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcAviso:
                conversa.append(u"aviso: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcErro:
                conversa.append(u"erro: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcPergunta:
                conversa.append(u"pergunta: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcModal:
                // The record holds a window's title but not the label inside it. When the caller
                // collected the labels while answering, one is taken for each modal window in
                // order of appearance, so exactly one label has to be added per window.
                conversa.append(
                    u"janela: "_s + chamada.Titulo +
                    (ARotulos && !ARotulos->isEmpty() ? u" | "_s + ARotulos->takeFirst() : QString()));
                break;
            }
        }
        if (!recusa.isEmpty())
            conversa.append(u"erro: "_s + recusa);
        return conversa;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // The C library has to read the variable again before the first date is converted. POSIX
        // counts hours west of Greenwich as positive, so the 3 in the variable means UTC-3, and
        // 08:30 local time is 11:30 in UTC.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Routes added by the previous row, such as an update answering version 4, must not serve
        // the next one. Clearing removes the token renewal as well, so it is routed again right
        // after.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // The document's clock stands still at 10/12/2026 08:30, which makes the date of a new
        // order and the due dates counted from it the same on every run.
        DefinirRelogioDocumento([] { return QDateTime(QDate(2026, 12, 10), QTime(8, 30), Qt::LocalTime); });
    }
    void cleanup()
    {
        // The page is destroyed while the session, the registry and the clock it was opened with
        // are still there; those are undone afterwards.
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        DefinirRelogioDocumento({});
    }
    void cleanupTestCase() { FSessao.reset(); }

    // A new order: the supplier by its code, one line through the dialog, a discount value typed, one
    // instalment generated and the delivery date boxed and unboxed; the body goes out whole, its instant the
    // clock's local date and time in UTC (the next day late in the evening), the instalment due 30 days after
    // the local date.
    void novoPedidoEnviado_data()
    {
        QTest::addColumn<TCasoNovo>("caso");
        // Three hours are added to the local time: 08:30:41 goes out as 11:30:41 on the same day,
        // with its seconds kept, and 22:15 as 01:15 of the 11th. In both rows the order's date on
        // the page remains the 10th.
        QTest::newRow("manhã") << TCasoNovo{QTime(8, 30, 41), "2026-12-10T11:30:41.000Z"};
        QTest::newRow("noite: outro dia em UTC") << TCasoNovo{QTime(22, 15), "2026-12-11T01:15:00.000Z"};
    }

    void novoPedidoEnviado()
    {
        QFETCH(TCasoNovo, caso);
        TDialogosRoteirizadosInstalados dialogos;
        // This replaces the fixed clock of init with the row's own time. The function refers to a
        // local variable, so it is good while this test runs; cleanup takes it away afterwards.
        DefinirRelogioDocumento([&] { return QDateTime(QDate(2026, 12, 10), caso.Hora, Qt::LocalTime); });
        Abrir(TPedidoServidor());
        // The answer differs from the default order in id, number and version. Reading "nº 18" at
        // the end therefore shows that the page took over what the server answered to the
        // creation.
        TPedidoServidor criado;
        criado.Id = 3000000002;
        criado.Numero = 18;
        criado.Versao = 1;
        Servidor().Rotear("POST", "/v1/compras/pedidos", TRespostaRoteirizada::Json(201, criado.JSON()));
        Novo();
        QCOMPARE(FPagina->dtpData->date(), QDate(2026, 12, 10));

        // Digits only: any other key typed in the code opens the search.
        QTest::keyClicks(FPagina->fraFornecedor->CampoCodigo(), u"31"_s);
        // Leaving the field with Tab is what looks the supplier up by its code; the selected item
        // is checked before going on because the body needs its id.
        QTest::keyClick(FPagina->fraFornecedor->CampoCodigo(), Qt::Key_Tab);
        QCOMPARE(FPagina->fraFornecedor->ItemSelecionado().Id, 31);

        // The answer is scripted before the click because the dialog is modal: click() comes back
        // only once the dialog has been closed. The same order holds for every scripted dialog in
        // these tests.
        dialogos->ResponderModal(LinhaNoDialogo(10, u"4"_s, u"12,5"_s));
        FPagina->FSecaoItens->btnAdicionar()->click();
        QCOMPARE(FPagina->Itens().size(), 1);
        QCOMPARE(LinhaDaGrade(GradeItens(), 0).mid(0, 5),
                 (QStringList{u"Arruela"_s, u"Unidade (UN)"_s, u"4"_s, Num(u"12,5000"_s), Num(u"50,00"_s)}));

        // Typing the value makes the percentage the derived side: 5,00 of 50,00 is 10,0000 %. The
        // form sent stays "V", as the value is what the person typed.
        Digitar(FPagina->edtValorDesconto, Num(u"5"_s));
        QCOMPARE(FPagina->edtPercentualDesconto->text(), Num(u"10,0000"_s));

        // The payment section is opened before its fields are used, as a person would have to do.
        // The spaces typed around the terms are trimmed in the body, which carries "30 dias".
        FPagina->FSecaoPagamento->Recolhivel()->Expandir();
        Digitar(FPagina->edtCondicaoPagamento, u"  30 dias  "_s);
        Digitar(FPagina->edtPrazos, u"30"_s);
        // The instalment covers the products less the discount, 50,00 − 5,00 = 45,00, and falls
        // due 30 days after 10/12/2026: 21 days reach the end of December and 9 more give
        // 09/01/2027.
        FPagina->btnGerarParcelasClick();
        QCOMPARE(Parcelas(FPagina->Parcelas()), QStringList{u"2027-01-09 45"_s});

        // Boxed, a date picked, then unboxed: no date goes.
        QTest::keyClick(FPagina->chkPrevistoPara, Qt::Key_Space);
        QVERIFY(FPagina->dtpPrevistoPara->isEnabled());
        FPagina->dtpPrevistoPara->setDate(QDate(2026, 12, 20));
        QTest::keyClick(FPagina->chkPrevistoPara, Qt::Key_Space);
        QVERIFY(!FPagina->dtpPrevistoPara->isEnabled());

        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        // The text is compared whole, so member order and number of decimals matter: six for
        // quantities, four for prices and percentages, two for values. A creation carries no
        // version. As nothing was marked since Abrir, this also shows that the lookups, the line
        // and the generated instalment sent no other write.
        QCOMPARE(
            Escritas(),
            QStringList{u"POST /v1/compras/pedidos {\"id_fornecedor\":31,\"pedido_em_utc\":\""_s +
                        QString::fromLatin1(caso.PedidoEmUtc) +
                        u"\",\"previsto_para\":null,\"condicao_pagamento\":\"30 dias\",\"observacao\":\"\","
                        u"\"forma_desconto\":\"V\",\"percentual_desconto\":\"10.0000\",\"valor_desconto\":"
                        u"\"5.00\",\"valor_frete\":\"0.00\",\"valor_seguro\":\"0.00\","
                        u"\"valor_outras_despesas\":\"0.00\",\"itens\":[{\"id_produto_apresentacao\":100,"
                        u"\"quantidade_apresentacao\":\"4.000000\",\"preco_unitario\":\"12.5000\","
                        u"\"previsto_para\":null,\"observacao\":\"\"}],\"parcelas\":[{"
                        u"\"vencimento_previsto\":\"2027-01-09\",\"valor_previsto\":\"45.00\"}]}"_s});
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido de compra nº 18"_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

    // A stored draft shows its discount, charges and total as stored; the date changed keeps the order's
    // time of day, the delivery date boxed goes as a date, and the update carries the version read.
    void atualizacaoEnviada()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        // The figures belong together: 10 % of 240,00 is 24,00, and 240,00 − 24,00 + 5,50 of
        // freight is 221,50. The stored instalment has that same value; otherwise the save below
        // would be stopped by the check of the instalments' sum.
        pedido.Desconto =
            "\"forma_desconto\":\"P\",\"percentual_desconto\":\"10.0000\",\"valor_desconto\":\"24.00\"";
        pedido.Frete = "5.50";
        pedido.Itens = {LinhaCaixas("36.000000")};
        pedido.Parcelas = {ParcelaJSON("2027-01-09", "221.50")};
        Abrir(pedido);
        Servidor().Rotear("PUT", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, Depois(pedido, "R", "AGUARDANDO").JSON()));
        AbrirPedido();
        QCOMPARE(FPagina->edtPercentualDesconto->text(), Num(u"10,0000"_s));
        QCOMPARE(FPagina->edtValorDesconto->text(), Num(u"24,00"_s));
        QCOMPARE(FPagina->edtFrete->text(), Num(u"5,50"_s));
        QCOMPARE(FPagina->lblTotaisProdutos->text(), u"Produtos: "_s + Num(u"240,00"_s));
        QCOMPARE(FPagina->lblTotalPedido->text(), u"TOTAL: "_s + Num(u"221,50"_s));
        QCOMPARE(FPagina->dtpData->date(), QDate(2026, 12, 10));
        // 36 screws received are 3 boxes of 12.
        QCOMPARE(LinhaDaGrade(GradeItens(), 0),
                 (QStringList{u"Parafuso"_s, u"Caixa (CX)"_s, u"10"_s, Num(u"24,0000"_s), Num(u"240,00"_s),
                              u"3 CX"_s, QString()}));
        QCOMPARE(FPagina->lblSecaoItensAjuda->text(),
                 u"1 item(ns). A coluna Recebido é preenchida pelas entradas."_s);
        QCOMPARE(LinhaDaGrade(GradeParcelas(), 0), (QStringList{u"1"_s, u"09/01/2027"_s, Num(u"221,50"_s)}));

        Editar();
        // Only the day moves. The order was placed at 08:30 local time, so the instant sent is
        // 11:30 in UTC on the 11th, not midnight and not the time of the change.
        FPagina->dtpData->setDate(QDate(2026, 12, 11));
        QTest::keyClick(FPagina->chkPrevistoPara, Qt::Key_Space);
        FPagina->dtpPrevistoPara->setDate(QDate(2026, 12, 20));
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        // From each line only the presentation, quantity, price, delivery date and note go out;
        // the product, the quantity received and the totals read from the server do not. Version
        // 3, the one read, stands between the charges and the lines.
        QCOMPARE(
            Escritas(),
            QStringList{
                u"PUT /v1/compras/pedidos/3000000001 {\"id_fornecedor\":31,\"pedido_em_utc\":"
                u"\"2026-12-11T11:30:00.000Z\",\"previsto_para\":\"2026-12-20\",\"condicao_pagamento\":"
                u"\"30 dias\",\"observacao\":\"\",\"forma_desconto\":\"P\",\"percentual_desconto\":"
                u"\"10.0000\",\"valor_desconto\":\"24.00\",\"valor_frete\":\"5.50\",\"valor_seguro\":"
                u"\"0.00\",\"valor_outras_despesas\":\"0.00\",\"versao\":3,\"itens\":[{"
                u"\"id_produto_apresentacao\":420,\"quantidade_apresentacao\":\"10.000000\","
                u"\"preco_unitario\":\"24.0000\",\"previsto_para\":null,\"observacao\":\"\"}],"
                u"\"parcelas\":[{\"vencimento_previsto\":\"2027-01-09\",\"valor_previsto\":\"221.50\"}]}"_s});
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // The page keeps the version from the answer to the update. A second save that still
        // carried 3 would name a state of the order that is already past.
        QCOMPARE(FPagina->VersaoLida(), 4);
    }

    // A note the person does not touch goes back as the server holds it, byte for byte; one the person edits
    // is trimmed.
    void observacaoGuardadaNaGravacao_data() { LinhasObservacao(true); }
    void observacaoGuardadaNaGravacao()
    {
        QFETCH(TCasoObservacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        // The note goes into the answer as raw JSON text, so any character that needs escaping
        // must already be escaped in the row. The instalment of 240.00 equals the order's total
        // and lets the save pass.
        pedido.Observacao = caso.Guardada;
        pedido.Parcelas = {ParcelaJSON("2027-01-09", "240.00")};
        Abrir(pedido);
        Servidor().Rotear("PUT", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, pedido.JSON()));
        AbrirPedido();
        Editar();
        const QList<QByteArray> corpos =
            GravarComObservacao(FPagina.get(), FPagina->memObservacao, caso, Servidor());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(corpos.size(), 1);
        // The member is looked for together with its neighbours on both sides, so it has to be the
        // complete text of the note, in its place in the body, and not merely a piece of a longer
        // one.
        QVERIFY2(corpos.at(0).contains(",\"condicao_pagamento\":\"30 dias\"," + MembroObservacao(caso) +
                                       ",\"forma_desconto\""),
                 corpos.at(0).constData());
    }

    // The search text and the situation chosen go out as typed, each only when set; the row shows the local
    // date and the situation with its progress.
    void listaPorSituacao_data()
    {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QByteArray>("alvo");
        // The number is the position in the situation box. Position 0 is all situations and leaves
        // the parameter out altogether; position 2 sends A and position 4 sends E.
        QTest::newRow("todas") << 0
                               << QByteArray("/v1/compras/pedidos?pagina=1&tamanho_pagina=50&pesquisa=Sul");
        QTest::newRow("abertos")
            << 2 << QByteArray("/v1/compras/pedidos?pagina=1&tamanho_pagina=50&pesquisa=Sul&situacao=A");
        QTest::newRow("estornados")
            << 4 << QByteArray("/v1/compras/pedidos?pagina=1&tamanho_pagina=50&pesquisa=Sul&situacao=E");
    }

    void listaPorSituacao()
    {
        QFETCH(int, situacao);
        QFETCH(QByteArray, alvo);
        TPedidoServidor pedido;
        // The server answers with this open, partly received order whatever the filter, so the
        // row's text is the same in all cases and what varies is the request.
        pedido.Situacao = "A";
        pedido.Andamento = "PARCIAL";
        Abrir(pedido);
        QCOMPARE(Texto(FPagina.get(), "lblStatusConsulta"),
                 u"Pressione F5 para pesquisar. Rascunhos podem ser alterados; liberados são imutáveis."_s);
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        QTest::keyClicks(pesquisa, u"Sul"_s);
        Controle<QComboBox>(FPagina.get(), "cmbSituacao")->setCurrentIndex(situacao);
        TeclaPagina(Qt::Key_F5);
        const QList<TRequisicaoGravada> novas = Novas();
        // A single request since the page was opened: typing the text and choosing the situation
        // do not search by themselves, and F5 sends both at once.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.at(0).Alvo, alvo);
        // The list gives the instant as 01:30 UTC on the 11th, which is 22:30 on the 10th in local
        // time. A page that cut the date out of the UTC text would show 11/12/2026.
        QCOMPARE(LinhaDaGrade(Grade(), 0),
                 (QStringList{u"17"_s, u"10/12/2026"_s, u"Atacado Sul"_s, u"Aberto · recebido em parte"_s,
                              u"1"_s, Num(u"240,00"_s)}));
    }

    // A draft is deleted after the question, at the version read, and the page goes back to the list.
    void rascunhoExcluido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(TPedidoServidor());
        // The version is part of the target, so the route answers a deletion at version 3 and no
        // other. The reply is 204 with an empty body, and the page must not need one.
        Servidor().Rotear("DELETE", "/v1/compras/pedidos/3000000001?versao=3",
                          TRespostaRoteirizada::Json(204, {}));
        AbrirPedido();
        Marcar();
        dialogos->ResponderSim();
        const QStringList conversa = Conversa(*dialogos, [&] { FPagina->btnExcluirClick(); });
        // value(0) gives an empty text when no window was shown, so a missing question fails the
        // comparison instead of reading past the end of the list. Only the first window is
        // compared.
        QCOMPARE(conversa.value(0), u"pergunta: Excluir o pedido de compra nº 17?"_s);
        QCOMPARE(Escritas(), QStringList{u"DELETE /v1/compras/pedidos/3000000001?versao=3 "_s});
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
    }

    // A released order is only looked at: Editar says why and the page stays as it was, nothing on the card
    // open to a change.
    void liberadoSomenteConsulta()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        pedido.Situacao = "A";
        Abrir(pedido);
        AbrirPedido();
        const QStringList conversa = Conversa(*dialogos, [&] { TeclaPagina(Qt::Key_F4); });
        QCOMPARE(conversa, QStringList{u"aviso: Somente um pedido em rascunho pode ser alterado. Um pedido "
                                       u"liberado exige um pedido complementar."_s});
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QVERIFY(FPagina->SomenteLeitura());
        QCOMPARE(Escritas(), QStringList());
        // Nothing on the card takes a change.
        const QList<QWidget *> desligados{FPagina->FSecaoItens->btnAdicionar(),
                                          FPagina->FSecaoItens->btnAlterar(),
                                          FPagina->FSecaoItens->btnRemover(),
                                          FPagina->FSecaoPagamento->btnAdicionar(),
                                          FPagina->btnGerarParcelas,
                                          FPagina->edtPrazos,
                                          FPagina->fraFornecedor,
                                          FPagina->dtpData};
        for (const QWidget *controle : desligados)
            QVERIFY2(!controle->isEnabled(), qPrintable(controle->objectName()));
        // The text editors are expected to be read-only, not disabled like the controls above, so
        // they are checked through another property.
        for (const TCampoTexto *campo :
             {FPagina->edtPercentualDesconto, FPagina->edtValorDesconto, FPagina->edtFrete,
              FPagina->edtSeguro, FPagina->edtOutrasDespesas, FPagina->edtCondicaoPagamento})
            QVERIFY2(campo->isReadOnly(), qPrintable(campo->objectName()));
        // The box is tried with the keyboard and with the mouse, as each could change it on its
        // own path. The date beside it must stay disabled as well, since it follows the box.
        QTest::keyClick(FPagina->chkPrevistoPara, Qt::Key_Space);
        QTest::mouseClick(FPagina->chkPrevistoPara, Qt::LeftButton);
        QVERIFY(!FPagina->chkPrevistoPara->isChecked());
        QVERIFY(!FPagina->dtpPrevistoPara->isEnabled());
    }

    // The discount follows the editor typed last: 10 % of 200,00; a line of 100,00 keeps the 10 %; 15,00
    // typed is 5 %, and removing that line keeps the 15,00. The save sends the pair as it stands.
    void descontoAcompanhaOsItens()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        pedido.Itens = {LinhaArruelas("8.000000", "200.00")};
        Abrir(pedido);
        Servidor().Rotear("PUT", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, Depois(pedido, "R", "AGUARDANDO").JSON()));
        AbrirPedido();
        Editar();
        QStringList visto;
        // One line of what the person sees after each step: the form in force, the percentage, the
        // value and the total. The form tells which editor was typed last and so which side must
        // hold when the lines change.
        const auto ver = [&] {
            visto.append(FPagina->FormaDesconto() + u' ' + FPagina->edtPercentualDesconto->text() + u" | "_s +
                         FPagina->edtValorDesconto->text() + u" | "_s + FPagina->lblTotalPedido->text());
        };
        Digitar(FPagina->edtPercentualDesconto, u"10"_s);
        ver();
        // The new line is 4 × 25 = 100,00, so the products go from 200,00 to 300,00. With the
        // percentage in force the value is worked out again: 10 % is 30,00 and the total 270,00.
        dialogos->ResponderModal(LinhaNoDialogo(42, u"4"_s, u"25"_s));
        FPagina->FSecaoItens->btnAdicionar()->click();
        ver();
        Digitar(FPagina->edtValorDesconto, Num(u"15,00"_s));
        ver();
        // Row 1 is the line just added. Without it the products are 200,00 again; the value in
        // force stays at 15,00, the percentage goes from 5 to 7,5 and the total becomes 185,00.
        GradeItens()->setCurrentCell(1, 0);
        dialogos->ResponderSim();
        FPagina->FSecaoItens->btnRemover()->click();
        ver();
        // The side that was typed keeps the text as typed, "10", while the derived side is written
        // in full, "5,0000" for the percentage and "20,00" for the value. Rewriting the typed side
        // would disturb someone still typing in it.
        QCOMPARE(
            visto,
            (QStringList{
                u"P 10 | "_s + Num(u"20,00"_s) + u" | TOTAL: "_s + Num(u"180,00"_s),
                u"P 10 | "_s + Num(u"30,00"_s) + u" | TOTAL: "_s + Num(u"270,00"_s),
                u"V "_s + Num(u"5,0000"_s) + u" | "_s + Num(u"15,00"_s) + u" | TOTAL: "_s + Num(u"285,00"_s),
                u"V "_s + Num(u"7,5000"_s) + u" | "_s + Num(u"15,00"_s) + u" | TOTAL: "_s + Num(u"185,00"_s),
            }));
        QCOMPARE(FPagina->Itens().size(), 1);

        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QStringList escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QVERIFY2(escritas.at(0).contains(u"\"forma_desconto\":\"V\",\"percentual_desconto\":\"7.5000\","
                                         u"\"valor_desconto\":\"15.00\","_s),
                 qPrintable(escritas.at(0)));
    }

    // "1.500" typed key by key in Desconto (R$) passes through "1.5", which reads as 1,5: the percentage of
    // that prefix must not stay once the text no longer reads (a thousands group or a fraction, never
    // guessed).
    void descontoDigitadoTeclaATecla()
    {
        TPedidoServidor pedido;
        pedido.Itens = {LinhaArruelas("8.000000", "200.00")};
        Abrir(pedido);
        AbrirPedido();
        Editar();
        // The separator that is not the regional decimal one: a point where the comma is decimal,
        // and the other way round. The case then tests the same ambiguity under either setting.
        const QChar outro = FormatSettings().DecimalSeparator == u',' ? u'.' : u',';
        // Read as 1,5 on products of 200,00, this gives 0,7500 %.
        RedigitarCampo(FPagina->edtValorDesconto, u"1"_s + outro + u"5"_s);
        QCOMPARE(FPagina->edtPercentualDesconto->text(), Num(u"0,7500"_s));
        // The two zeros go to the editor that still has the focus, completing the text without
        // starting over. The amount can no longer be read, so the percentage is emptied; left at
        // 0,7500 it would belong to a value that is not in the field.
        QTest::keyClicks(QApplication::focusWidget(), u"00"_s);
        QCOMPARE(FPagina->edtValorDesconto->text(), u"1"_s + outro + u"500"_s);
        QCOMPARE(FPagina->edtPercentualDesconto->text(), QString());
        // An amount that reads again brings the percentage back, 150 of 200,00 being 75 %, so the
        // emptied state does not stick.
        RedigitarCampo(FPagina->edtValorDesconto, Num(u"150,00"_s));
        QCOMPARE(FPagina->edtPercentualDesconto->text(), Num(u"75,0000"_s));
    }

    // With no lines a discount value typed makes the percentage the text "0".
    void descontoSemItens()
    {
        Abrir(TPedidoServidor());
        Novo();
        // There is no products' value to divide by, so the percentage cannot be worked out from
        // the 5. The result is the bare "0", not the usual four decimals, and the typed value
        // still sets the form to "V".
        Digitar(FPagina->edtValorDesconto, u"5"_s);
        QCOMPARE(FPagina->edtPercentualDesconto->text(), u"0"_s);
        QCOMPARE(FPagina->FormaDesconto(), u"V"_s);
    }

    // "Gerar parcelas" splits the order's total over the terms from the order's date, or refuses and leaves
    // the instalments as they were.
    void gerarParcelas_data()
    {
        QTest::addColumn<TCasoParcelas>("caso");
        // 100,00 over three terms is 33,33 each, and the last instalment takes the remaining cent,
        // 33,34, so that the sum equals the total. Each term counts from the order's date,
        // 10/12/2026, and not from the instalment before it.
        QTest::newRow("30/60/90 sobre 100,00")
            << TCasoParcelas{false,
                             u"30/60/90"_s,
                             {u"2027-01-09 33.33"_s, u"2027-02-08 33.33"_s, u"2027-03-10 33.34"_s},
                             {},
                             {u"3"_s, u"10/03/2027"_s, Num(u"33,34"_s)}};
        // A term of 0 days is valid and falls due on the order's own date. The amount is the total
        // and not the products alone: 100,00 + 5,50 of freight.
        QTest::newRow("0: o total com o frete na data do pedido") << TCasoParcelas{
            false, u"0"_s,   {u"2026-12-10 105.5"_s}, {}, {u"1"_s, u"10/12/2026"_s, Num(u"105,50"_s)},
            {},    u"5,50"_s};
        // One bad term refuses the whole text: the valid 30 creates nothing, and the stored
        // instalment is still there afterwards.
        QTest::newRow("prazo inválido") << TCasoParcelas{
            false, u"30/x"_s, {u"2026-12-25 100"_s}, u"O prazo \"x\" não é um número de dias válido."_s};
        // A discount of 100 on products of 100,00 leaves a total of zero, with nothing to split.
        // The message is the same as for an order without lines.
        QTest::newRow("desconto igual aos produtos") << TCasoParcelas{
            false, u"30"_s, {u"2026-12-25 100"_s}, u"Informe os itens antes de gerar as parcelas."_s,
            {},    u"100"_s};
        QTest::newRow("sem itens") << TCasoParcelas{
            true, u"30"_s, {}, u"Informe os itens antes de gerar as parcelas."_s};
    }

    void gerarParcelas()
    {
        QFETCH(TCasoParcelas, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        pedido.Itens = {LinhaArruelas("4.000000", "100.00")};
        pedido.Parcelas = {ParcelaJSON("2026-12-25", "100.00")};
        Abrir(pedido);
        if (caso.Novo) {
            Novo();
        } else {
            AbrirPedido();
            Editar();
        }
        if (!caso.Desconto.isEmpty())
            Digitar(FPagina->edtValorDesconto, Num(caso.Desconto));
        if (!caso.Frete.isEmpty())
            Digitar(FPagina->edtFrete, Num(caso.Frete));
        FPagina->FSecaoPagamento->Recolhivel()->Expandir();
        Digitar(FPagina->edtPrazos, caso.Prazos);
        // The handler is called inside Conversa because a refusal may leave it as an exception,
        // which would otherwise end the test before the instalments could be compared.
        const QStringList conversa = Conversa(*dialogos, [&] { FPagina->btnGerarParcelasClick(); });
        QCOMPARE(conversa,
                 caso.Mensagem.isEmpty() ? QStringList() : QStringList{u"erro: "_s + caso.Mensagem});
        QCOMPARE(Parcelas(FPagina->Parcelas()), caso.Esperadas);
        if (!caso.Ultima.isEmpty()) {
            QCOMPARE(LinhaDaGrade(GradeParcelas(), GradeParcelas()->rowCount() - 1), caso.Ultima);
            QCOMPARE(FPagina->FSecaoPagamento->Resumo()->text(),
                     QString::number(caso.Esperadas.size()) + u" parcela(s)"_s);
        }
    }

    // The checks in their order: a discount above the products marks its field and leaves the instalments'
    // sum unchecked; a sum that differs from the total marks the payment section; nothing is sent until
    // both pass.
    void verificacoesEmOrdem_data()
    {
        // All rows start from products of 200,00. In the first one the instalment of 150.00 would
        // not match the total either, yet only the two discount fields are marked, which shows
        // that the sum is not reached while the discount is wrong.
        QTest::addColumn<TCasoVerificacao>("caso");
        // The percentage that follows 200,01 is above 100 and refused as well.
        QTest::newRow("desconto acima dos produtos") << TCasoVerificacao{
            "150.00", u"200,01"_s,
            u"edtPercentualDesconto: Informe um percentual entre 0 e 100, com até 4 casas decimais. / "
            u"edtValorDesconto: O desconto não pode superar o valor dos produtos."_s};
        QTest::newRow("soma das parcelas diferente do total") << TCasoVerificacao{
            "150.00",
            {},
            u"lblSecaoPagamentoTitulo: A soma das parcelas previstas deve ser igual ao total "
            u"do pedido."_s};
        QTest::newRow("soma igual ao total") << TCasoVerificacao{"200.00", {}, {}};
        // The sum is checked only when there are instalments. With the stored one removed, the
        // order is saved although nothing adds up to its 200,00.
        QTest::newRow("nenhuma parcela") << TCasoVerificacao{"150.00", {}, {}, true};
    }

    void verificacoesEmOrdem()
    {
        QFETCH(TCasoVerificacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        pedido.Itens = {LinhaArruelas("8.000000", "200.00")};
        pedido.Parcelas = {ParcelaJSON("2027-01-09", caso.Parcela)};
        Abrir(pedido);
        Servidor().Rotear("PUT", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, Depois(pedido, "R", "AGUARDANDO").JSON()));
        AbrirPedido();
        Editar();
        if (!caso.Desconto.isEmpty())
            Digitar(FPagina->edtValorDesconto, Num(caso.Desconto));
        // The removal needs the section open, a current row in its grid and the "yes" scripted
        // beforehand. The question's text is checked from the last recorded window.
        if (caso.SemParcelas) {
            FPagina->FSecaoPagamento->Recolhivel()->Expandir();
            GradeParcelas()->setCurrentCell(0, 0);
            dialogos->ResponderSim();
            FPagina->FSecaoPagamento->btnRemover()->click();
            QCOMPARE(dialogos->Chamadas().last().Texto, u"Remover a parcela selecionada?"_s);
        }
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MarcasComMensagens(FPagina.get()), caso.Marcas);
        const QStringList escritas = Escritas();
        QCOMPARE(escritas.size(), caso.Marcas.isEmpty() ? 1 : 0);
        // An order without instalments sends an empty list and does not leave the member out, so
        // the update states plainly that none remain.
        if (caso.SemParcelas)
            QVERIFY2(escritas.at(0).endsWith(u"\"parcelas\":[]}"_s), qPrintable(escritas.at(0)));
        QCOMPARE(FPagina->EstadoCrud(), caso.Marcas.isEmpty() ? ecVisualizando : ecEditando);
    }

    // The footer while an order is viewed, as one table of situation, progress and rights: what shows, what
    // is enabled, its caption and hint; the badge; Editar and Excluir only for a draft.
    void botoesDoCiclo_data()
    {
        QTest::addColumn<TCasoBotoes>("caso");
        struct TSituacao
        {
            QByteArray Situacao;
            QByteArray Andamento;
            QString Acao; // the caption, empty: hidden
            bool Estornar;
            QString Selo;
        };
        // All twelve pairs of situation and progress. For a draft and for a reversed order the
        // progress changes nothing; for an open one it decides between the two ways out: reversal
        // while nothing has arrived, finishing once something has.
        const QList<TSituacao> situacoes = {
            {"R", "AGUARDANDO", u"Liberar"_s, false, u"Rascunho"_s},
            {"R", "PARCIAL", u"Liberar"_s, false, u"Rascunho"_s},
            {"R", "COMPLETO", u"Liberar"_s, false, u"Rascunho"_s},
            {"A", "AGUARDANDO", {}, true, u"Aberto · aguardando entrega"_s},
            {"A", "PARCIAL", u"Finalizar"_s, false, u"Aberto · recebido em parte"_s},
            {"A", "COMPLETO", u"Finalizar"_s, false, u"Aberto · recebido integralmente"_s},
            {"F", "AGUARDANDO", {}, false, u"Finalizado sem entrada"_s},
            {"F", "PARCIAL", {}, false, u"Finalizado com saldo"_s},
            {"F", "COMPLETO", {}, false, u"Finalizado · recebido integralmente"_s},
            {"E", "AGUARDANDO", {}, false, u"Estornado"_s},
            {"E", "PARCIAL", {}, false, u"Estornado"_s},
            {"E", "COMPLETO", {}, false, u"Estornado"_s},
        };
        const QString dicaLiberar = u"Libera o pedido ao fornecedor. Depois disso ele não muda mais."_s;
        const QString dicaFinalizar = u"Encerra o pedido."_s;
        // Each pair is tried with full rights and without those of the life cycle, 24 rows in all.
        // The situation decides whether a button shows; a missing right only disables it and puts
        // the reason in its hint, so a button hidden for one user is hidden for the other too.
        for (const bool administrador : {true, false}) {
            for (const TSituacao &s : situacoes) {
                const QString estado = administrador ? u"+"_s : u"-"_s;
                const bool liberar = s.Acao == u"Liberar"_s;
                QString acao;
                if (!s.Acao.isEmpty())
                    acao = s.Acao + u' ' + estado + u' ' +
                           (administrador ? (liberar ? dicaLiberar : dicaFinalizar)
                            : liberar     ? u"Você não tem permissão para liberar pedidos de compra."_s
                                          : u"Você não tem permissão para finalizar pedidos de compra."_s);
                const QString estornar = !s.Estornar ? QString()
                                         : administrador
                                             ? u"+ "_s
                                             : u"- Você não tem permissão para estornar pedidos de compra."_s;
                // Duplicar does not depend on the situation: it shows in all twelve pairs, and
                // only the right to create orders enables it.
                const QString duplicar =
                    administrador ? u"+ "_s : u"- Você não tem permissão para criar pedidos de compra."_s;
                QTest::addRow("%s %s %s", s.Situacao.constData(), s.Andamento.constData(),
                              administrador ? "administrador" : "sem direitos do ciclo")
                    << TCasoBotoes{s.Situacao, s.Andamento, administrador,     acao,
                                   estornar,   duplicar,    s.Situacao == "R", s.Selo};
            }
        }
    }

    void botoesDoCiclo()
    {
        QFETCH(TCasoBotoes, caso);
        TPedidoServidor pedido;
        pedido.Situacao = caso.Situacao;
        pedido.Andamento = caso.Andamento;
        // The second user may still change and delete, so Editar and Excluir follow the situation
        // alone for both users. One of the two permissions is written in lower case, so the page
        // has to match their names without regard to case.
        Abrir(pedido,
              caso.Administrador ? QStringList()
                                 : QStringList{u"COMPRA_PEDIDO.ALTERAR"_s, u"compra_pedido.excluir"_s},
              caso.Administrador);
        AbrirPedido();
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido de compra nº 17"_s);
        // This builds the text in the form used by the table. A hidden button yields nothing, not
        // even its caption, so a caption or hint left over on a hidden button does not matter.
        const auto botao = [](const TBotao *ABotao, bool ALegenda) {
            const QString estado = EstadoBotao(ABotao);
            if (estado.isEmpty())
                return QString();
            return (ALegenda ? ABotao->text() + u' ' : QString()) + estado + u' ' + ABotao->toolTip();
        };
        QCOMPARE(botao(FPagina->btnAcaoDocumento, true), caso.Acao);
        QCOMPARE(botao(FPagina->btnEstornar, false), caso.Estornar);
        QCOMPARE(botao(FPagina->btnDuplicar, false), caso.Duplicar);
        QCOMPARE(FPagina->btnDuplicar->text(), u"Duplicar"_s);
        QCOMPARE(Botao(u"btnEditar"_s)->isEnabled(), caso.Rascunho);
        QCOMPARE(Botao(u"btnExcluir"_s)->isEnabled(), caso.Rascunho);
        QCOMPARE(Controle<TSelo>(FPagina.get(), "FSeloSituacao")->Texto(), caso.Selo);
    }

    // Each action as the person meets it: what they are asked and read, and exactly what goes to the server;
    // a cancelled box, a blank reason or a refused step sends nothing.
    void acoesDoCiclo_data()
    {
        QTest::addColumn<TCasoAcao>("caso");
        const QString caixaFinalizar =
            u"janela: Finalizar pedido | Ainda há quantidade não recebida. Informe o motivo:"_s;
        const QString caixaEstornar = u"janela: Estornar pedido | Informe o motivo do estorno:"_s;
        const QByteArray rota = "/v1/compras/pedidos/3000000001/";
        // The release sends the version read and nothing else. The single scripted answer is the
        // default "yes" to the question.
        QTest::newRow("liberar") << TCasoAcao{"R",
                                              "AGUARDANDO",
                                              TBotaoPedido::Documento,
                                              {{}},
                                              {u"pergunta: "_s + CPerguntaLiberar},
                                              rota + "liberar",
                                              "{\"versao\":3}"};
        QTest::newRow("liberar, não") << TCasoAcao{"R",
                                                   "AGUARDANDO",
                                                   TBotaoPedido::Documento,
                                                   {{true, false}},
                                                   {u"pergunta: "_s + CPerguntaLiberar},
                                                   {},
                                                   {}};
        // The order still has a balance to receive, so a box asks for the reason in place of the
        // plain question, and the text goes out without the spaces around it.
        QTest::newRow("finalizar com saldo") << TCasoAcao{"A",
                                                          "PARCIAL",
                                                          TBotaoPedido::Documento,
                                                          {{false, false, u"  falta  "_s}},
                                                          {caixaFinalizar},
                                                          rota + "finalizar",
                                                          "{\"versao\":3,\"motivo\":\"falta\"}"};
        QTest::newRow("finalizar com saldo, caixa cancelada") << TCasoAcao{
            "A", "PARCIAL", TBotaoPedido::Documento, {{false, false, std::nullopt}}, {caixaFinalizar},
            {},  {}};
        QTest::newRow("finalizar com saldo, motivo em branco")
            << TCasoAcao{"A",
                         "PARCIAL",
                         TBotaoPedido::Documento,
                         {{false, false, u"   "_s}},
                         {caixaFinalizar, u"erro: Informe o motivo da finalização com saldo."_s},
                         {},
                         {}};
        // With everything received no reason is due: a plain question is asked, and the body has
        // no reason member at all, not an empty one.
        QTest::newRow("finalizar recebido integralmente")
            << TCasoAcao{"A",
                         "COMPLETO",
                         TBotaoPedido::Documento,
                         {{}},
                         {u"pergunta: Finalizar o pedido de compra nº 17?"_s},
                         rota + "finalizar",
                         "{\"versao\":3}"};
        // Nothing received yet: "Finalizar" is hidden, and its handler reached anyway neither asks nor sends.
        QTest::newRow("finalizar aguardando entrega")
            << TCasoAcao{"A", "AGUARDANDO", TBotaoPedido::Documento, {}, {}, {}, {}};
        QTest::newRow("estornar") << TCasoAcao{"A",
                                               "AGUARDANDO",
                                               TBotaoPedido::Estornar,
                                               {{false, false, u" duplicado\t"_s}},
                                               {caixaEstornar},
                                               rota + "estornar",
                                               "{\"versao\":3,\"motivo\":\"duplicado\"}"};
        QTest::newRow("estornar, motivo em branco")
            << TCasoAcao{"A",
                         "AGUARDANDO",
                         TBotaoPedido::Estornar,
                         {{false, false, u"   "_s}},
                         {caixaEstornar, u"erro: Informe o motivo do estorno."_s},
                         {},
                         {}};
        // A copy does not depend on the state of the source, so the body is an empty object
        // without a version. The new draft is opened for editing at once, as this user may change
        // orders.
        QTest::newRow("duplicar estornado")
            << TCasoAcao{"E",
                         "AGUARDANDO",
                         TBotaoPedido::Duplicar,
                         {{}},
                         {u"pergunta: Criar um novo rascunho com os mesmos itens do pedido nº 17?"_s},
                         rota + "duplicar",
                         "{}",
                         true};
        // May create orders but not change them: the new draft is only shown.
        QTest::newRow("duplicar sem direito de alterar")
            << TCasoAcao{"A",
                         "PARCIAL",
                         TBotaoPedido::Duplicar,
                         {{}},
                         {u"pergunta: Criar um novo rascunho com os mesmos itens do pedido nº 17?"_s},
                         rota + "duplicar",
                         "{}",
                         false,
                         {u"COMPRA_PEDIDO.CRIAR"_s}};
        QTest::newRow("duplicar, não")
            << TCasoAcao{"F",
                         "PARCIAL",
                         TBotaoPedido::Duplicar,
                         {{true, false}},
                         {u"pergunta: Criar um novo rascunho com os mesmos itens do pedido nº 17?"_s},
                         {},
                         {}};
    }

    void acoesDoCiclo()
    {
        QFETCH(TCasoAcao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPedidoServidor pedido;
        pedido.Situacao = caso.Situacao;
        pedido.Andamento = caso.Andamento;
        Abrir(pedido, caso.Permissoes, caso.Permissoes.isEmpty());
        const bool duplicar = caso.Botao == TBotaoPedido::Duplicar;
        // The order as the server would answer the step: a draft becomes open, a reversal gives E,
        // and anything else is a finishing, F. The progress stays the same and the version becomes
        // 4.
        TPedidoServidor resposta = Depois(pedido,
                                          caso.Situacao == "R"                   ? "A"
                                          : caso.Botao == TBotaoPedido::Estornar ? "E"
                                                                                 : "F",
                                          caso.Andamento);
        // Duplicating answers another order and not a later state of this one: a draft with its
        // own id, number 18 and version 1, which the checks at the end tell apart from number 17.
        if (duplicar) {
            resposta = TPedidoServidor();
            resposta.Id = 3000000002;
            resposta.Numero = 18;
            resposta.Versao = 1;
        }
        // All the steps are routed in every row, so a request sent by mistake, or to the wrong
        // step, is answered and shows up in the comparison of what was written.
        for (const char *acao : {"liberar", "finalizar", "estornar"})
            Servidor().Rotear("POST", QByteArray("/v1/compras/pedidos/3000000001/") + acao,
                              TRespostaRoteirizada::Json(200, resposta.JSON()));
        Servidor().Rotear("POST", "/v1/compras/pedidos/3000000001/duplicar",
                          TRespostaRoteirizada::Json(201, resposta.JSON()));
        AbrirPedido();
        Marcar();

        QStringList rotulos;
        const auto roteirizar = [&] {
            for (const TResposta &r : caso.Respostas) {
                if (r.Pergunta) {
                    if (r.Sim)
                        dialogos->ResponderSim();
                    else
                        dialogos->ResponderNao();
                    continue;
                }
                const std::optional<QString> texto = r.Texto;
                // The label is collected when the box opens, because the box is gone by the time
                // Conversa puts the text together. The reason's text is copied into the function,
                // while the list of labels has to outlive the step and is therefore declared
                // outside it.
                dialogos->ResponderModal([texto, &rotulos](QDialog *ADialogo) {
                    auto *caixa = static_cast<QInputDialog *>(ADialogo);
                    rotulos.append(caixa->labelText());
                    if (!texto)
                        return int(QDialog::Rejected);
                    caixa->setTextValue(*texto);
                    return int(QDialog::Accepted);
                });
            }
        };
        const QStringList conversa = Conversa(
            *dialogos,
            [&] {
                roteirizar();
                // The handlers are called directly, not through clicks. This reaches a button that
                // is hidden, as in the row awaiting delivery, and lets a refusal arrive at
                // Conversa without crossing Qt's event delivery, which does not support
                // exceptions.
                switch (caso.Botao) {
                case TBotaoPedido::Documento:
                    FPagina->btnAcaoDocumentoClick();
                    break;
                case TBotaoPedido::Estornar:
                    FPagina->btnEstornarClick();
                    break;
                case TBotaoPedido::Duplicar:
                    FPagina->btnDuplicarClick();
                    break;
                }
            },
            &rotulos);
        QCOMPARE(conversa, caso.Conversa);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        // The page must be free again however the step ended, including a refusal in the middle of
        // it; if it stayed busy it would not be ready for the next action.
        QVERIFY(!FPagina->Processando());
        // Without a request the order is untouched: still viewed, at version 3 and in its first
        // situation.
        if (caso.Alvo.isEmpty()) {
            QCOMPARE(Escritas(), QStringList());
            QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
            QCOMPARE(FPagina->VersaoLida(), 3);
            QCOMPARE(FPagina->RegistroAtual()->Situacao, QString::fromLatin1(caso.Situacao));
            return;
        }
        QCOMPARE(Escritas(), QStringList{QString::fromLatin1("POST " + caso.Alvo + ' ' + caso.Corpo)});
        // After the step the list is read again, and that is the last request, so the row there
        // does not keep the old situation. The query has neither text nor situation because none
        // was chosen.
        QCOMPARE(Novas().last().Alvo, QByteArray("/v1/compras/pedidos?pagina=1&tamanho_pagina=50"));
        QCOMPARE(FPagina->RegistroAtual()->Situacao, QString::fromLatin1(resposta.Situacao));
        QCOMPARE(FPagina->VersaoLida(), resposta.Versao);
        // Only the copy made by a user who may change orders ends in editing. The other steps, and
        // the copy made with just the right to create, end in viewing and read-only.
        QCOMPARE(FPagina->EstadoCrud(), caso.EmEdicao ? ecEditando : ecVisualizando);
        QCOMPARE(FPagina->SomenteLeitura(), !caso.EmEdicao);
        QCOMPARE(FPagina->TextoIdentificacao(),
                 duplicar ? u"Pedido de compra nº 18"_s : u"Pedido de compra nº 17"_s);
    }

    // A stored line of boxes whose presentation the product no longer offers opens in the line dialog as
    // stored; with only its delivery date set, it goes back with the same presentation, quantity and price.
    void linhaDeApresentacaoRetirada()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const TPedidoServidor pedido;
        Abrir(pedido);
        Servidor().Rotear("PUT", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, Depois(pedido, "R", "AGUARDANDO").JSON()));
        AbrirPedido();
        Editar();
        // The text is kept and compared after the dialog closes: on failure QCOMPARE returns
        // without a value, which it cannot do in a function that answers the dialog's result.
        QString apresentacao;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            auto *dialogo = static_cast<TCompraPedidoItemForm *>(ADialogo);
            apresentacao = dialogo->cmbApresentacao->currentText();
            // The delivery date is the only thing touched, so the dialog has to confirm with the
            // presentation it was given even though the product's options offer just 421.
            QTest::keyClick(dialogo->chkPrevistoPara, Qt::Key_Space);
            dialogo->dtpPrevistoPara->setDate(QDate(2027, 6, 1));
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return ADialogo->result();
        });
        GradeItens()->setCurrentCell(0, 0);
        FPagina->FSecaoItens->btnAlterar()->click();
        QCOMPARE(apresentacao, u"Caixa (CX)"_s);
        QCOMPARE(LinhaDaGrade(GradeItens(), 0).at(1), u"Caixa (CX)"_s);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        // The line goes back with 420, and the order's own date, discount and charges are as read.
        // A page that fell back to the first presentation on offer would send 421 and turn 10
        // boxes into 10 single screws.
        QCOMPARE(
            Escritas(),
            QStringList{
                u"PUT /v1/compras/pedidos/3000000001 {\"id_fornecedor\":31,\"pedido_em_utc\":"
                u"\"2026-12-10T11:30:00.000Z\",\"previsto_para\":null,\"condicao_pagamento\":\"30 dias\","
                u"\"observacao\":\"\",\"forma_desconto\":\"V\",\"percentual_desconto\":\"0.0000\","
                u"\"valor_desconto\":\"0.00\",\"valor_frete\":\"0.00\",\"valor_seguro\":\"0.00\","
                u"\"valor_outras_despesas\":\"0.00\",\"versao\":3,\"itens\":[{\"id_produto_apresentacao\":"
                u"420,\"quantidade_apresentacao\":\"10.000000\",\"preco_unitario\":\"24.0000\","
                u"\"previsto_para\":\"2027-06-01\",\"observacao\":\"\"}],\"parcelas\":[]}"_s});
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

    // The history in local time: a released order names a user without a name by the id; a finished one adds
    // its step and reason; a new order has none yet.
    void auditoria_data()
    {
        QTest::addColumn<TCasoAuditoria>("caso");
        // The times come from the constants in JSON(), three hours earlier in local time: created
        // at 11:31 UTC reads 08:31, and changed at 11:32 reads 08:32.
        const QString criado = u"Criado em 10/12/2026 08:31 por maria."_s;
        const QString alterado = u"Última alteração em 10/12/2026 08:32."_s;
        // A name made of spaces counts as missing and the id stands in for it. Likewise the blank
        // reversal reason adds no line, and neither do the steps whose instant is null.
        QTest::newRow("liberado") << TCasoAuditoria{
            false,
            "A",
            "\"id_usuario_liberacao\":12,\"nome_usuario_liberacao\":\" \",\"id_usuario_finalizacao\":null,"
            "\"nome_usuario_finalizacao\":null,\"id_usuario_estorno\":null,\"nome_usuario_estorno\":null,"
            "\"motivo_finalizacao\":\"\",\"motivo_estorno\":\"  "
            "\",\"liberado_em_utc\":\"2026-12-10T11:33:00Z\","
            "\"finalizado_em_utc\":null,\"estornado_em_utc\":null",
            {criado, alterado, u"Liberado em 10/12/2026 08:33 por Usuário #12."_s}};
        // Finished at 02:05 UTC on the 11th, which is 23:05 on the 10th in local time, so date and
        // hour both have to be converted. The empty name is again replaced by the id, and the
        // reason gets a line of its own after the step.
        QTest::newRow("finalizado") << TCasoAuditoria{
            false,
            "F",
            "\"id_usuario_liberacao\":9,\"nome_usuario_liberacao\":\"maria\",\"id_usuario_finalizacao\":14,"
            "\"nome_usuario_finalizacao\":\"\",\"id_usuario_estorno\":null,\"nome_usuario_estorno\":null,"
            "\"motivo_finalizacao\":\"Fornecedor sem estoque\",\"motivo_estorno\":\"\",\"liberado_em_utc\":"
            "\"2026-12-10T11:33:00Z\",\"finalizado_em_utc\":\"2026-12-11T02:05:00Z\",\"estornado_em_utc\":"
            "null",
            {criado, alterado, u"Liberado em 10/12/2026 08:33 por maria."_s,
             u"Finalizado em 10/12/2026 23:05 por Usuário #14."_s,
             u"Motivo da finalização: Fornecedor sem estoque"_s}};
        QTest::newRow("novo") << TCasoAuditoria{
            true, "R", CSemEtapas, {u"O histórico será registrado depois que o rascunho for salvo."_s}};
    }

    void auditoria()
    {
        QFETCH(TCasoAuditoria, caso);
        TPedidoServidor pedido;
        pedido.Situacao = caso.Situacao;
        pedido.Andamento = "PARCIAL";
        pedido.Etapas = caso.Etapas;
        Abrir(pedido);
        if (caso.Novo)
            Novo();
        else
            AbrirPedido();
        // The whole text is split and compared, so the order of the lines counts: creation, last
        // change, then the steps as they happen in the cycle.
        QCOMPARE(FPagina->memAuditoria->Texto().split(u'\n'), caso.Linhas);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code that moc generates for it has to be
// included here at the end, after the class is complete.
QUELVORA_TESTE_MAIN(tst_compra_pedido_form, TTesteCompraPedidoForm)

} // namespace tst_compra_pedido_form

#include "tst_compra_pedido_form.moc"
