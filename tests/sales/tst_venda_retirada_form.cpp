// The pick-ups page on the fake server, driven as a person does: a new pick-up of sale 3000000007 starting at
// what is left to separate, the quantity checks in order, only the lines taken sent, a pending pick-up saved
// again unchanged, the impediment that blocks saving and finishing, the company without the pick-up step, and
// a refused finish showing the pick-up as the server holds it now.
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "sales/venda_retirada_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/numeros_digitados_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/quantidade_base_teste.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_retirada_form {

namespace {

// The day the document clock is fixed to in init(), at 9:00, so the page does not depend on the
// day the test runs.
const QDate CHoje(2026, 3, 10);

// The first line's quantities, in base units as the server sends them.
struct TQuantidadesLinha1
{
    // VendaJSON fixes the factor at 12, so a case that changes the quantity sold must keep the
    // base at twelve times the presentation: 10 boxes are 120, 2 boxes are 24.
    QByteArray VendidaApresentacao = "10.000000";
    QByteArray VendidaBase = "120.000000";
    // What is left to separate is sold minus delivered minus separated: 120 − 36 − 24 = 60 units,
    // 5 boxes. Several expected texts and the limit in mesmaLeituraDosOutrosCampos rest on these
    // defaults.
    QByteArray EntregueBase = "36.000000";
    QByteArray SeparadaBase = "24.000000";
    QByteArray SiglaBase = "UN"; // empty: the member is absent
};

// Sale 3000000007 (number 120) of José: 10 boxes of 12 sold (120 base), 36 delivered, 24 separated for
// another pending pick-up: 5 boxes left to separate; and a line of 2 units, none delivered yet.
QByteArray VendaJSON(const QByteArray &AImpedimento = {}, const TQuantidadesLinha1 &ALinha1 = {})
{
    return "{\"id_venda\":3000000007,\"numero_venda\":120,\"situacao_venda\":\"F\",\"usa_etapa_retirada\":"
           "true,"
           "\"nome_cliente\":\"José\",\"finalizado_em_utc\":\"2026-03-01T13:00:00Z\",\"total_venda\":\"1234."
           "50\","
           "\"quantidade_itens_a_entregar\":1,\"itens\":[{\"id_venda_item\":5000000001,\"sequencia\":1,"
           "\"descricao_produto\":\"Parafuso\",\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":"
           "\"CX\","
           "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\",\"quantidade_vendida_"
           "apresentacao\":\"" +
           ALinha1.VendidaApresentacao + "\",\"quantidade_vendida_base\":\"" + ALinha1.VendidaBase +
           "\",\"quantidade_entregue_base\":\"" + ALinha1.EntregueBase +
           "\",\"quantidade_separada_base\":\"" + ALinha1.SeparadaBase + "\"" +
           (ALinha1.SiglaBase.isEmpty() ? QByteArray()
                                        : ",\"sigla_unidade_base\":\"" + ALinha1.SiglaBase + "\"") +
           "},{\"id_venda_item\":5000000002,\"sequencia\":2,"
           "\"descricao_produto\":\"Arruela\",\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_"
           "medida\":\"UN\","
           "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\",\"quantidade_vendida_"
           "apresentacao\":"
           "\"2.000000\",\"quantidade_vendida_base\":\"2.000000\",\"quantidade_entregue_base\":\"0.000000\","
           "\"quantidade_separada_base\":\"0.000000\"}],\"impedimento\":\"" +
           AImpedimento + "\"}";
}

// One page of the sales lookup. The company's setting travels in the same reply as the sales, so
// an empty AVendas still tells the page whether the pick-up step is in use.
QByteArray VendasJSON(bool AEmpresaUsaEtapa, const QByteArrayList &AVendas)
{
    return "{\"tem_proxima_pagina\":false,\"empresa_usa_etapa_retirada\":" +
           QByteArray(AEmpresaUsaEtapa ? "true" : "false") + ",\"dados\":[" + AVendas.join(',') + "]}";
}

// A stored pick-up: id 6000000001, number 8, taking 3 boxes of line 1.
struct TRetiradaServidor
{
    // "P" is a pending pick-up and "F" a finished one; finalizar() switches between them to play
    // the server's state after the request.
    const char *Situacao = "P";
    // The version the page reads and must send back when it saves or finishes; a reply with
    // another number shows which answer the page kept.
    int Versao = 3;
    // Goes into the sale embedded in the pick-up. The sale served by the lookup routes takes its
    // own text from Abrir, so a test that wants both blocked sets both.
    QByteArray Impedimento;

    QByteArray JSON() const
    {
        return "{\"id_venda_retirada\":6000000001,\"uuid_venda_retirada\":\"r-8\",\"numero_retirada\":8,"
               "\"situacao\":\"" +
               QByteArray(Situacao) + "\",\"venda\":" + VendaJSON(Impedimento) +
               ",\"observacao\":\"\",\"itens\":[{\"id_venda_item\":5000000001,\"sequencia\":1,\"descricao_"
               "produto\":"
               "\"Parafuso\",\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
               "\"casas_decimais_quantidade\":0,\"quantidade_apresentacao\":\"3.000000\",\"quantidade_base\":"
               "\"36.000000\"}],\"id_usuario_criacao\":1,\"nome_usuario_criacao\":\"Maria\","
               "\"id_usuario_finalizacao\":0,\"nome_usuario_finalizacao\":\"\",\"criado_em_utc\":"
               "\"2026-03-02T13:00:00Z\",\"alterado_em_utc\":null,\"finalizado_em_utc\":null,\"versao\":" +
               QByteArray::number(Versao) + "}";
    }
    // The same pick-up as a row of the listing. Its id, number, situation and version have to
    // agree with JSON(), since a test selects the row and then opens the record.
    QByteArray Linha() const
    {
        return "{\"id_venda_retirada\":6000000001,\"numero_retirada\":8,\"situacao\":\"" +
               QByteArray(Situacao) +
               "\",\"id_venda\":3000000007,\"numero_venda\":120,\"nome_cliente\":\"José\",\"quantidade_"
               "itens\":1,"
               "\"nome_usuario_criacao\":\"Maria\",\"criado_em_utc\":\"2026-03-02T13:00:00Z\","
               "\"finalizado_em_utc\":null,\"versao\":" +
               QByteArray::number(Versao) + "}";
    }
};

// Line 1, boxes of 12, with a rest under one box: the grid's "Já entregue", "A separar" and "Levando", what
// the person types (line, text) and saves, and the body sent (empty: refused) with the message that tells
// why the rest stays out (the refusal, or the information once saved).
struct TCasoResto
{
    // A plain C string, as QTest::newRow takes it for the name of the data row.
    const char *Nome;
    QByteArray VendidaApresentacao;
    QByteArray VendidaBase;
    QByteArray EntregueBase;
    QByteArray SiglaBase;
    // Compared with the row from column 4 on, so it holds exactly three texts; an empty last one
    // means nothing is proposed to take.
    QStringList Grade;
    // Line indexes count from 0, unlike the item numbers in the messages. An empty text clears the
    // cell, and an empty list saves what the page proposed.
    QList<std::pair<int, QString>> Digitado;
    // Placed as it is between the brackets of "itens", so two lines need the comma between them
    // written here.
    QByteArray Itens;
    QString Mensagem;
};

// The refusal when 7 units are left (12 sold − 5 delivered) and no whole box can go. Three cases
// expect it: nothing else taken, one box typed, and a fraction of a box typed.
const QString CRestoDeSete = u"O item 1, Parafuso, tem 7 UN a separar, menos de 1 CX. A retirada registra a "
                             u"quantidade em CX, por isso esse resto não pode sair nela."_s;
// The information given when the save went through without the 7 units. It serves both 12 − 5 = 7
// and 24 − 5 = 19, which is one box and the same 7.
const QString CSeteFora =
    u"Do item 1, Parafuso, ficam fora desta retirada 7 UN, menos de 1 CX: ela registra a quantidade em CX."_s;
const QByteArray CSoAArruela = "{\"id_venda_item\":5000000002,\"quantidade_apresentacao\":\"2.000000\"}";

// The list is a local static, built on the first call and kept until the program ends, so the
// references the tests take to its elements stay valid.
const QList<TCasoResto> &CasosResto()
{
    // With nothing separated, the rest is sold minus delivered: 12 − 5 = 7, 12 − 1 = 11, 24 − 5 =
    // 19 = 1 box and 7 units. The fraction 0,583333 is about 7 ÷ 12 and is answered with the
    // reason for the rest, not with the message about decimal places. Without the base unit's
    // abbreviation the texts say "unidades-base" and leave out the comparison with one box.
    static const QList<TCasoResto> casos = {
        {"sete unidades: a outra linha vai, e diz por quê",
         "1.000000",
         "12.000000",
         "5.000000",
         "UN",
         {u"5 UN"_s, u"7 UN, menos de 1 CX"_s, QString()},
         {},
         CSoAArruela,
         CSeteFora},
        {"sete unidades e nada mais",
         "1.000000",
         "12.000000",
         "5.000000",
         "UN",
         {u"5 UN"_s, u"7 UN, menos de 1 CX"_s, QString()},
         {{1, QString()}},
         {},
         CRestoDeSete},
        {"sete unidades tomadas por uma caixa",
         "1.000000",
         "12.000000",
         "5.000000",
         "UN",
         {u"5 UN"_s, u"7 UN, menos de 1 CX"_s, QString()},
         {{0, u"1"_s}},
         {},
         CRestoDeSete},
        {"sete unidades como fração da caixa",
         "1.000000",
         "12.000000",
         "5.000000",
         "UN",
         {u"5 UN"_s, u"7 UN, menos de 1 CX"_s, QString()},
         {{0, Num(u"0,583333"_s)}},
         {},
         CRestoDeSete},
        {"onze unidades, sem a sigla da base",
         "1.000000",
         "12.000000",
         "1.000000",
         "",
         {u"1 unidade-base"_s, u"11 unidades-base"_s, QString()},
         {},
         CSoAArruela,
         u"Do item 1, Parafuso, ficam fora desta retirada 11 unidades-base: ela registra a quantidade em CX."_s},
        {"uma caixa e sete unidades: a caixa vai",
         "2.000000",
         "24.000000",
         "5.000000",
         "UN",
         {u"5 UN"_s, u"1 CX e 7 UN"_s, u"1"_s},
         {},
         "{\"id_venda_item\":5000000001,\"quantidade_apresentacao\":\"1.000000\"}," + CSoAArruela,
         CSeteFora},
        {"uma caixa e sete unidades: duas caixas não",
         "2.000000",
         "24.000000",
         "5.000000",
         "UN",
         {u"5 UN"_s, u"1 CX e 7 UN"_s, u"1"_s},
         {{0, u"2"_s}},
         {},
         u"O item 1, Parafuso, tem 1 CX e 7 UN a separar. A retirada registra a quantidade em CX: leve até 1 "
         u"CX nesta retirada; o resto, 7 UN, não pode sair nela."_s},
    };
    return casos;
}

// A quantity typed in line 1's "Levando" and what the save answers.
struct TCasoQuantidade
{
    // Typed over the 5 boxes proposed, key by key, so it may be text that is no number at all.
    QString Levando;
    QString Aviso; // empty: saved
};

} // namespace

} // namespace tst_venda_retirada_form

// QTest::addColumn and QFETCH carry the struct in a QVariant, which needs this declaration. It has
// to stand at global scope and before the first use, which is why the namespace is closed and
// opened again around it.
Q_DECLARE_METATYPE(tst_venda_retirada_form::TCasoQuantidade)

namespace tst_venda_retirada_form {

// One signed-in session on the fake server serves the whole run, while routes, clock and page are
// set anew for each test. A test calls Abrir to mount the routes and show the page, drives it by
// keys, calls Marcar just before the action under test and reads Escritas to see what that action
// sent. Routes a test adds itself must be in place before the key that triggers their request.
class TTesteVendaRetiradaForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Owned here and built on the session's HTTP client, so it must be destroyed before FSessao;
    // cleanup() does that after each test.
    std::unique_ptr<TVendaRetiradaForm> FPagina;
    // Position in the server's log of requests from which Novas() starts to read. Abrir sets it as
    // its last step, so the requests of opening the page are left out.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    // The grid of stored pick-ups, found by its object name; Itens() is the other one, with the
    // lines of the sale.
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    QTableWidget *Itens() const { return FPagina->FSecaoItens->Grade(); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    // The requests since the mark that change something. Reads are left out, and so is /v1/auth,
    // because a token refresh is a POST too and would upset the counts.
    QList<TRequisicaoGravada> Escritas()
    {
        QList<TRequisicaoGravada> escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(r);
        return escritas;
    }

    // AImpedimento and ALinha1 shape the sale that the lookup routes return, not the one inside
    // ARetiradas. The replies are built here once, so a later change to the arguments has no
    // effect; a test that needs another reply sets the route again, as finalizar() does.
    void Abrir(const QList<TRetiradaServidor> &ARetiradas, bool AEmpresaUsaEtapa = true,
               const QByteArray &AImpedimento = {}, const TQuantidadesLinha1 &ALinha1 = {})
    {
        QByteArrayList linhas;
        for (const TRetiradaServidor &r : ARetiradas)
            linhas.append(r.Linha());
        // The wildcard covers whatever filters and paging the listing sends. The record route
        // below has a fixed id, so it answers with the first pick-up of the list.
        Servidor().Rotear("GET", "/v1/vendas-retiradas?*",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[" + linhas.join(',') +
                                                              "],\"tem_proxima_pagina\":false}"));
        if (!ARetiradas.isEmpty())
            Servidor().Rotear("GET", "/v1/vendas-retiradas/6000000001",
                              TRespostaRoteirizada::Json(200, ARetiradas.first().JSON()));
        // These queries are matched in full: this one, with page size 1 and an empty search,
        // returns no sale and just the company's setting, while the next one answers the number
        // 120 typed in the field. If the page changes its paging or the order of parameters, the
        // routes must follow.
        Servidor().Rotear("GET", "/v1/vendas-retiradas/opcoes-vendas?pagina=1&tamanho_pagina=1&pesquisa=",
                          TRespostaRoteirizada::Json(200, VendasJSON(AEmpresaUsaEtapa, {})));
        Servidor().Rotear("GET", "/v1/vendas-retiradas/opcoes-vendas?pagina=1&tamanho_pagina=2&pesquisa=120",
                          TRespostaRoteirizada::Json(
                              200, VendasJSON(AEmpresaUsaEtapa, {VendaJSON(AImpedimento, ALinha1)})));
        Servidor().Rotear("GET", "/v1/vendas-retiradas/opcoes-vendas/3000000007",
                          TRespostaRoteirizada::Json(200, VendaJSON(AImpedimento, ALinha1)));
        // The registry is global to the program, so it is emptied before the page is registered;
        // what the code below finds there can then be only this page.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TVendaRetiradaForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-retiradas"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), {},
            true, pagina));
        // The cast holds because TVendaRetiradaForm is what was registered above. The page was
        // created with no parent, so the pointer here is its owner.
        FPagina.reset(static_cast<TVendaRetiradaForm *>(pagina.Formulario));
        QCOMPARE(pagina.Titulo, u"Retiradas de Venda"_s);
        FPagina->resize(1280, 900);
        FPagina->show();
        // Focus and key events need an active window: DigitarLevando finds the cell editor through
        // QApplication::focusWidget(), which is null without one.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        Marcar();
    }

    // F2 and the sale's number typed in its field.
    void NovaRetiradaDaVenda120()
    {
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        Digitar(FPagina->fraVenda->CampoCodigo(), u"120"_s);
        // Leaving the field is what makes the page look the number up. The id expected next is
        // above 2147483647, so it would not survive a signed 32-bit integer.
        Tecla(Qt::Key_Tab);
        QCOMPARE(FPagina->fraVenda->ItemSelecionado().Id, Q_INT64_C(3000000007));
    }

    // Replaces the text of a cell in column 6, "Levando", as a person would: F2 opens the editor,
    // Ctrl+A selects the proposed quantity, the new text takes its place and Return commits it.
    // ALinha counts from 0.
    void DigitarLevando(int ALinha, const QString &ATexto)
    {
        QTableWidget *grade = Itens();
        grade->setFocus();
        grade->setCurrentCell(ALinha, 6);
        QTest::keyClick(grade, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        // If no editor opened, the focus is still on the grid and the keys below would go to it
        // instead.
        QVERIFY(editor && editor != grade);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text sends no key and would leave the proposed quantity in place, so
        // clearing takes an explicit Delete.
        if (ATexto.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, ATexto);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // Makes the C library read the TZ just set. In the POSIX notation the sign is reversed: 3
        // after the name means three hours west of UTC, so 13:00Z is 10:00 local.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // This drops every route, those of the sign-in included, so the refresh reply has to be
        // mounted again for each test after it.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        DefinirRelogioDocumento([] { return QDateTime(CHoje, QTime(9, 0)); });
    }
    // QtTest runs this after a failed test as well, so neither the fixed clock nor the page
    // reaches the next one.
    void cleanup()
    {
        DefinirRelogioDocumento({});
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // The sale's lines start at what is left to separate: (120 − 36 − 24) ÷ 12 = 5 boxes, and 2 units.
    void novaRetiradaComOSaldo()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        NovaRetiradaDaVenda120();
        // 36 delivered ÷ 12 = 3 CX, and the 5 CX left appear twice: as text in "A separar" and as
        // the bare number proposed in "Levando".
        QCOMPARE(LinhaDaGrade(Itens(), 0), (QStringList{u"1"_s, u"Parafuso"_s, u"Caixa (CX)"_s, u"10"_s,
                                                        u"3 CX"_s, u"5 CX"_s, u"5"_s}));
        QCOMPARE(LinhaDaGrade(Itens(), 1).mid(3), (QStringList{u"2"_s, u"0 UN"_s, u"2 UN"_s, u"2"_s}));
        QCOMPARE(
            FPagina->lblAjudaItens->text(),
            u"2 de 2 item(ns) com quantidade informada. Apague a quantidade do item que o cliente não está "
            u"levando agora."_s);
        QCOMPARE(
            FPagina->lblImpedimento->text(),
            u"Confira o que o cliente está levando. Enquanto a retirada estiver pendente, a mercadoria fica "
            u"reservada para ele."_s);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    // The quantity checks, in order, before anything is sent; what passes goes with the sale's id whole, the
    // note null, and only the lines taken.
    void quantidades_data()
    {
        // The line has whole boxes and 5 left, so 6 is one too many, and 1,5 fails for its
        // decimals although it is below the limit. 4,000 passes: zeros at the end do not count as
        // decimal places.
        QTest::addColumn<TCasoQuantidade>("caso");
        QTest::newRow("não é número")
            << TCasoQuantidade{u"abc"_s, u"A quantidade do item 1 não é um número válido."_s};
        QTest::newRow("negativa") << TCasoQuantidade{u"-1"_s,
                                                     u"A quantidade do item 1 não pode ser negativa."_s};
        QTest::newRow("casas demais") << TCasoQuantidade{
            Num(u"1,5"_s), u"A quantidade do item 1 aceita no máximo 0 casa(s) decimal(is)."_s};
        QTest::newRow("acima do que falta separar")
            << TCasoQuantidade{u"6"_s, u"O item 1, Parafuso, tem 5 CX a separar."_s};
        QTest::newRow("o que falta, aceito") << TCasoQuantidade{u"5"_s, {}};
        QTest::newRow("zeros à direita, aceito") << TCasoQuantidade{Num(u"4,000"_s), {}};
    }

    // The reply to the POST is the same stored pick-up of 3 boxes whatever was sent, so the body
    // of the request is what gets checked, not the grid afterwards.
    void quantidades()
    {
        QFETCH(TCasoQuantidade, caso);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        Servidor().Rotear("POST", "/v1/vendas-retiradas",
                          TRespostaRoteirizada::Json(201, TRetiradaServidor().JSON()));
        NovaRetiradaDaVenda120();
        DigitarLevando(0, caso.Levando);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        // A refusal leaves the page in inclusion with no write made; the text is taken from the
        // last dialog shown.
        if (!caso.Aviso.isEmpty()) {
            QCOMPARE(escritas.size(), 0);
            QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
            QCOMPARE(dialogos->Chamadas().last().Texto, caso.Aviso);
            return;
        }
        QCOMPARE(escritas.size(), 1);
        const QByteArray quantidade = caso.Levando == u"5"_s ? "5.000000" : "4.000000";
        QCOMPARE(escritas.at(0).Corpo,
                 "{\"id_venda\":3000000007,\"observacao\":null,\"versao\":0,\"itens\":[{\"id_venda_item\":"
                 "5000000001,\"quantidade_apresentacao\":\"" +
                     quantidade +
                     "\"},{\"id_venda_item\":5000000002,\"quantidade_apresentacao\":\"2.000000\"}]}");
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    // The texts every number field is held to, typed in line 1's "Levando" (5 boxes to separate, whole boxes)
    // and saved: read as everywhere else, then limited by the boxes left and their decimals; blank leaves the
    // line out of the pick-up.
    void mesmaLeituraDosOutrosCampos()
    {
        // The limits Esperado applies to each text. The maximum of 5 is the balance given by the
        // defaults of TQuantidadesLinha1 and has to change with them.
        TLimites limites;
        limites.Casas = 0;
        limites.Zero = false;
        limites.Maximo = TNumeroDecimal::DeInteiro(5);
        limites.Vazio = nvAusente;
        // Differences are gathered and reported together at the end, so one run shows every text
        // that is read differently instead of stopping at the first.
        QStringList diferencas;
        for (const TDigitado &digitado : Digitados()) {
            TDialogosRoteirizadosInstalados dialogos;
            Abrir({});
            Servidor().Rotear("POST", "/v1/vendas-retiradas",
                              TRespostaRoteirizada::Json(201, TRetiradaServidor().JSON()));
            NovaRetiradaDaVenda120();
            // The same steps as DigitarLevando, except that the text goes through NoFormato and is
            // typed into whatever holds the focus. The cell is emptied first in any case, so the
            // proposed 5 cannot mix with the text.
            QTableWidget *grade = Itens();
            grade->setFocus();
            grade->setCurrentCell(0, 6);
            QTest::keyClick(grade, Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            DigitarNoFocoQualquer(NoFormato(digitado.Texto));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Marcar();
            TeclaPagina(Qt::Key_S, Qt::ControlModifier);
            const QList<TRequisicaoGravada> escritas = Escritas();
            QString lido = CRecusado;
            if (escritas.size() == 1) {
                const QByteArray corpo = escritas.first().Corpo;
                const QByteArray item = "{\"id_venda_item\":5000000001,\"quantidade_apresentacao\":\"";
                const qsizetype inicio = corpo.indexOf(item);
                // The number runs from the end of the marker to the next quote, for example
                // 5.000000. It passes through TNumeroDecimal so that its invariant text is
                // compared, not the six decimals of the body.
                lido = inicio < 0 ? CVazio
                                  : TNumeroDecimal::DeTextoInvariante(
                                        QString::fromLatin1(corpo.mid(
                                            inicio + item.size(),
                                            corpo.indexOf('"', inicio + item.size()) - inicio - item.size())))
                                        .ParaTextoInvariante();
            }
            const QString esperado = Esperado(digitado, limites);
            if (lido != esperado)
                diferencas.append(u"\""_s + digitado.Texto + u"\": "_s + lido + u", esperado "_s + esperado);
            // Each text gets a page of its own. This one is destroyed while its scripted dialogs
            // are still installed and before Abrir creates the next.
            FPagina.reset();
        }
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u"; "_s)));
    }

    // A rest under one box is shown with its base unit, proposed for nobody and never sent as a rounded
    // fraction of a box; whole boxes of the same line still go. The save says why the rest stays out.
    // What was delivered of a line of boxes of 12 reads in "Já entregue" as every screen shows a base
    // quantity in a presentation.
    void entregueNaApresentacao_data() { LinhasQuantidadeBaseExibida(); }

    // Only the delivered quantity and the base unit vary; the separated one is zeroed. Column 4 is
    // "Já entregue", and the expected text comes from the shared case, so this page is held to the
    // same wording as the others that use it.
    void entregueNaApresentacao()
    {
        QFETCH(int, caso);
        const TCasoQuantidadeBaseExibida c = CasosQuantidadeBaseExibida().at(caso);
        TQuantidadesLinha1 linha1;
        linha1.EntregueBase = c.Base.toLatin1();
        linha1.SeparadaBase = "0.000000";
        linha1.SiglaBase = c.SiglaBase.toLatin1();
        Abrir({}, true, {}, linha1);
        NovaRetiradaDaVenda120();
        QCOMPARE(LinhaDaGrade(Itens(), 0).at(4), c.Esperado());
    }

    void restoForaDaApresentacao_data()
    {
        // The rows carry the index into CasosResto() rather than the struct, so TCasoResto needs
        // no metatype declaration.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosResto().size(); ++i)
            QTest::newRow(CasosResto().at(i).Nome) << i;
    }
    void restoForaDaApresentacao()
    {
        QFETCH(int, caso);
        const TCasoResto &c = CasosResto().at(caso);
        TDialogosRoteirizadosInstalados dialogos;
        TQuantidadesLinha1 linha1;
        linha1.VendidaApresentacao = c.VendidaApresentacao;
        linha1.VendidaBase = c.VendidaBase;
        linha1.EntregueBase = c.EntregueBase;
        // Zeroed so that the rest depends on the case alone: the default 24 separated would take
        // more than the 12 or 24 units sold.
        linha1.SeparadaBase = "0.000000";
        linha1.SiglaBase = c.SiglaBase;
        Abrir({}, true, {}, linha1);
        Servidor().Rotear("POST", "/v1/vendas-retiradas",
                          TRespostaRoteirizada::Json(201, TRetiradaServidor().JSON()));
        NovaRetiradaDaVenda120();
        QCOMPARE(LinhaDaGrade(Itens(), 0).mid(4), c.Grade);
        // The rest written in units fits its column whole.
        QCOMPARE(DefeitosDentroDe(FPagina.get(), Itens()).join(u"; "_s), QString());
        // Typed after the proposal was checked, since these edits overwrite it.
        for (const auto &[linha, texto] : c.Digitado)
            DigitarLevando(linha, texto);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        // One dialog in both outcomes: the refusal, or the information about what stayed out of a
        // pick-up that was saved. A second one would fail here.
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().last().Texto, c.Mensagem);
        if (c.Itens.isEmpty()) {
            QCOMPARE(escritas.size(), 0);
            QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
            return;
        }
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Corpo,
                 "{\"id_venda\":3000000007,\"observacao\":null,\"versao\":0,\"itens\":[" + c.Itens + "]}");
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    // Every quantity cleared: the save is refused at the grid.
    void nenhumaQuantidade()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        NovaRetiradaDaVenda120();
        // Both lines have to be cleared, as either of them alone would be enough for a valid
        // pick-up. The answer is a validation mark on the grid, not a dialog.
        DigitarLevando(0, QString());
        DigitarLevando(1, QString());
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MarcasComMensagens(FPagina.get()),
                 u"grdItens: Informe a quantidade de pelo menos um item que o cliente está levando."_s);
        QCOMPARE(Escritas().size(), 0);
    }

    // A pending pick-up opened and saved again unchanged: its own 3 boxes, within the 5 left, go back.
    void pendenteGravadaSemMudar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TRetiradaServidor pendente;
        Abrir({pendente});
        Servidor().Rotear("PUT", "/v1/vendas-retiradas/6000000001",
                          TRespostaRoteirizada::Json(200, pendente.JSON()));
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(0, 0);
        QCOMPARE(Controle<QLabel>(FPagina.get(), "FSelecao")->text(), u"Selecionada: Retirada nº 8 · José"_s);
        FPagina->grdResultadosDblClick();
        // The quantity is the one stored in the pick-up, 3, not the 5 that a new pick-up of the
        // same sale would propose.
        QCOMPARE(LinhaDaGrade(Itens(), 0).at(6), u"3"_s);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Retirada de venda nº 8"_s);
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"id_venda\":3000000007,\"observacao\":null,\"versao\":3,"
                                                  "\"itens\":[{\"id_venda_item\":5000000001,"
                                                  "\"quantidade_apresentacao\":\"3.000000\"}]}"));
    }

    // A sale with an impediment: shown in red, the save refused; on a stored pick-up "Finalizar" is disabled
    // with the reason as its hint.
    void impedimento()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TRetiradaServidor pendente;
        pendente.Impedimento = "A venda foi estornada.";
        // The text is given twice because it reaches the page by two ways: inside the stored
        // pick-up and in the sale looked up by number.
        Abrir({pendente}, true, "A venda foi estornada.");
        NovaRetiradaDaVenda120();
        QCOMPARE(FPagina->lblImpedimento->text(), u"A venda foi estornada."_s);
        QVERIFY(FPagina->lblImpedimento->styleSheet().contains(CorPaleta(17).name()));
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MarcasComMensagens(FPagina.get()),
                 u"fraVenda: A venda escolhida não aceita retirada; o motivo aparece em Venda a entregar."_s);
        QCOMPARE(Escritas().size(), 0);
        // Leaves the refused inclusion, so that the listing can be loaded and the stored pick-up
        // opened.
        TeclaPagina(Qt::Key_Escape);
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(0, 0);
        FPagina->grdResultadosDblClick();
        // The "-" is the disabled button; finalizar() expects "+" for a pick-up that can still be
        // finished.
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"-"_s);
        QCOMPARE(FPagina->btnFinalizar->toolTip(), u"A venda foi estornada."_s);
    }

    // A company without the pick-up step is warned as a new pick-up starts.
    void empresaSemEtapa()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // The false reaches the page through the lookup reply that lists no sale, so the warning
        // is expected on F2 alone, before a sale is chosen.
        Abrir({}, false);
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->lblImpedimento->text(), u"A empresa não usa a etapa de retirada: as vendas "
                                                  u"finalizadas agora não esperam entrega. Para passar "
                                                  u"a usá-la, ligue a etapa em Configurações > Vendas."_s);
    }

    // Finishing: accepted, told with the reply's number; refused, the pick-up is read again (its version),
    // then the warning.
    void finalizar_data()
    {
        QTest::addColumn<bool>("aceita");
        QTest::newRow("aceita") << true;
        QTest::newRow("recusada") << false;
    }

    void finalizar()
    {
        QFETCH(bool, aceita);
        TDialogosRoteirizadosInstalados dialogos;
        TRetiradaServidor pendente;
        TRetiradaServidor depois;
        // What the server holds after the request. The version is 4 in both outcomes, since in the
        // refused one somebody else has changed the pick-up, which is still pending.
        depois.Situacao = aceita ? "F" : "P";
        depois.Versao = 4;
        Abrir({pendente});
        Servidor().Rotear(
            "POST", "/v1/vendas-retiradas/6000000001/finalizar",
            aceita ? TRespostaRoteirizada::Json(200, depois.JSON())
                   : TRespostaRoteirizada::Json(409, "{\"codigo\":\"VERSAO\",\"mensagem\":\"A retirada foi "
                                                     "alterada por outra pessoa.\"}"));
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(0, 0);
        FPagina->grdResultadosDblClick();
        // Set after the page has opened version 3; earlier, the page would open version 4 and
        // there would be no conflict to show. When accepted, this route keeps returning version 3,
        // so the 4 checked below cannot come from it and has to come from the reply to the POST.
        if (!aceita)
            Servidor().Rotear("GET", "/v1/vendas-retiradas/6000000001",
                              TRespostaRoteirizada::Json(200, depois.JSON()));
        QCOMPARE(FPagina->btnFinalizar->toolTip(),
                 u"Confirma que o cliente levou a mercadoria. Depois disso nada muda mais."_s);
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        dialogos->ResponderSim();
        Marcar();
        QTest::mouseClick(FPagina->btnFinalizar, Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().at(0).Texto, u"Finalizar a retirada nº 8?\r\n\r\nEla passa a valer "
                                                   u"como mercadoria entregue ao cliente, e a venda "
                                                   u"nº 120 deixa de poder ser estornada."_s);
        // The reading that follows a refusal is a GET and does not count here, so a single write
        // is expected in both outcomes, with the version the page had when the button was pressed.
        QCOMPARE(Escritas().size(), 1);
        QCOMPARE(Escritas().at(0).Corpo, QByteArray("{\"versao\":3}"));
        QCOMPARE(FPagina->VersaoLida(), 4);
        // Dialog 0 is the question and dialog 1 the outcome: the page's own text on success, the
        // server's message on a refusal.
        QCOMPARE(dialogos->Chamadas().at(1).Texto,
                 aceita ? u"Retirada nº 8 finalizada."_s : u"A retirada foi alterada por outra pessoa."_s);
        // A finished pick-up no longer offers the button, while after a refusal it is enabled
        // again for another try with version 4.
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), aceita ? QString() : u"+"_s);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_retirada_form, TTesteVendaRetiradaForm)

} // namespace tst_venda_retirada_form

#include "tst_venda_retirada_form.moc"
