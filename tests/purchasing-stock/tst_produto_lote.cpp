/*
 * Exercises the listing, reading and correcting of product lots at three levels: the HTTP client,
 * the functions that check and build a correction, and the page driven by keys. Small builders
 * write the server's JSON, which a test routes to a scripted server before it makes the call or
 * presses the key that asks for it. Client tests share one logged-in session kept from
 * initTestCase to cleanupTestCase, while page tests make their own page with its own dialogs
 * recorder. Table tests come in pairs, where the "_data" method fills the rows that its partner
 * fetches one at a time. Two test programs run the same class, the second under another date
 * format and for a single test.
 */
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/estilo_consulta.h"
#include "purchasing-stock/paginas_estoque.h"
#include "purchasing-stock/produto_lote_acesso_remoto.h"
#include "purchasing-stock/produto_lote_form.h"
#include "purchasing-stock/produto_lote_regras.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/formato_datas_espaco_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tests/support/sessao_teste.h"
#include "tools/api-simulator/simulador_api.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_produto_lote {

namespace {

// The exact target of Listar(1, 50, QString()). The empty part is the search text and not the
// list: tests route lots to this target as well.
const QByteArray CListaVazia = "/v1/produtos-lotes?pagina=1&tamanho_pagina=50&pesquisa=";
// The id is larger than a signed 32-bit integer holds (2147483647), so an id narrowed to int on
// its way into the address would miss this route.
const QByteArray CLoteLargo = "/v1/produtos-lotes/3000000005";

// A null pointer stands for an absent date and gives the JSON null; a text such as 2027-05 comes
// back inside quotes. Nothing is escaped, so the text must not hold quotes itself.
QByteArray Data(const char *AData)
{
    return AData ? "\"" + QByteArray(AData) + "\"" : QByteArray("null");
}

// One correction of the history: code and expiry before and after, manufacture unchanged (2026-11).
QByteArray Correcao(const char *ACodigoAnterior, const char *ACodigoNovo, const char *AValidadeAnterior,
                    const char *AValidadeNova, int AVersaoNova, const char *AMotivo)
{
    // The id and the previous version are derived from the new version: 5 gives id 45 and previous
    // version 4. Two corrections in one history therefore differ in id as long as their versions
    // differ. The moment is the same for each correction, so tests can expect a fixed time.
    return "{\"id_produto_lote_correcao\":" + QByteArray::number(AVersaoNova + 40) +
           ",\"uuid_produto_lote_correcao\":\"c\",\"id_usuario\":7,\"nome_usuario\":\"Maria Souza\","
           "\"codigo_anterior\":\"" +
           ACodigoAnterior + "\",\"codigo_novo\":\"" + ACodigoNovo +
           "\",\"fabricado_em_anterior\":\"2026-11\",\"fabricado_em_novo\":\"2026-11\","
           "\"valido_ate_anterior\":" +
           Data(AValidadeAnterior) + ",\"valido_ate_novo\":" + Data(AValidadeNova) +
           ",\"versao_anterior\":" + QByteArray::number(AVersaoNova - 1) +
           ",\"versao_nova\":" + QByteArray::number(AVersaoNova) + ",\"motivo\":\"" + AMotivo +
           "\",\"corrigido_em_utc\":\"2026-12-10T14:05:00Z\"}";
}

// A lot of coffee; its dates as JSON literals ("null", "\"2026-11\"").
QByteArray Lote(const char *ACodigo, const QByteArray &AFabricado, const QByteArray &AValidade,
                bool AControla, int AVersao, const QList<QByteArray> &ACorrecoes = {})
{
    // The code is put between quotes here, but the two dates go in as they come, so a caller must
    // bring the quotes or the word null. With no corrections the join is empty and the member
    // reads "correcoes":[], the very text that leiturasRecusadas_data looks for and replaces. The
    // id must stay equal to the one in CLoteLargo.
    return "{\"id_produto_lote\":3000000005,\"uuid_produto_lote\":\"l\",\"id_produto\":12,"
           "\"codigo_interno_produto\":\"CAF-500\",\"descricao_produto\":\"Café torrado 500 g\","
           "\"controla_validade\":" +
           QByteArray(AControla ? "true" : "false") + ",\"codigo_lote\":\"" + ACodigo +
           "\",\"fabricado_em\":" + AFabricado + ",\"valido_ate\":" + AValidade +
           ",\"versao\":" + QByteArray::number(AVersao) + ",\"correcoes\":[" + ACorrecoes.join(',') + "]}";
}

// An empty list gives "dados":[], which is a valid page without lots.
QByteArray Pagina(const QList<QByteArray> &ALotes, bool AProxima = false)
{
    return "{\"dados\":[" + ALotes.join(',') + "],\"tem_proxima_pagina\":" + (AProxima ? "true" : "false") +
           "}";
}

QString Marcas(QWidget *APagina)
{
    return MarcasComMensagens(APagina);
}

// One row of datasDaCorrecao: what is typed, whether the product is under expiry control, the
// rules expected to fail and the dates expected to be sent.
struct TCasoDatas
{
    QString Fabricacao;
    QString Validade;
    bool ControlaValidade = false;
    // Compared as a whole list, so the order counts: Fabricacao comes before Validade when both
    // fail.
    QList<TRegraCorrecaoLote> Falhas;
    QString FabricadoEnviado; // invariant; empty: absent
    // Neither sent date is looked at in a row where a typed date does not read, because the test
    // returns before comparing them.
    QString ValidadeEnviada;
};

// One answer the client must refuse. The path also picks the call under test: CListaVazia goes
// through Listar, another path through Obter.
struct TCasoLeitura
{
    QByteArray Caminho;
    QByteArray Resposta;
    QString Mensagem;
};

struct TCasoValidacao
{
    QString Codigo;
    QString Fabricacao;
    QString Validade;
    QString Motivo;
    bool ControlaValidade = false;
    // The expected marks as "field: message", with " / " between two of them.
    QString Marcas;
};

} // namespace

} // namespace tst_produto_lote

// The macro specialises a template in the global namespace, so the test's namespace is closed
// before it and opened again for the class.
Q_DECLARE_METATYPE(tst_produto_lote::TCasoDatas)
Q_DECLARE_METATYPE(tst_produto_lote::TCasoLeitura)
Q_DECLARE_METATYPE(tst_produto_lote::TCasoValidacao)

namespace tst_produto_lote {

// The product lots: the client on the fake server byte for byte, the correction's rules as a table, the page
// driven with keys, and one lot of the API simulator's demo corrected from the page.
class TTesteProdutoLote final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

    // Each call gives a new client over the shared session's HTTP client, so it needs FSessao,
    // which exists from initTestCase to cleanupTestCase.
    TProdutoLoteAcessoRemoto API() const
    {
        return TProdutoLoteAcessoRemoto(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
    }
    // The server behind API(). Tests that drive a page from the fixture route their answers on
    // pagina.Servidor() instead.
    TServidorHTTPFalso &Servidor() const { return FSessao->Servidor(); }

    // A page with one coffee lot listed (F5) and opened (Enter) for viewing.
    void AbrirLote(TPaginaCadastroTeste<TProdutoLoteForm> &APagina, const QByteArray &ALote)
    {
        // Both answers are routed before a key is pressed, and from the same JSON, so the row in
        // the list and the opened lot agree.
        APagina.Servidor().Rotear("GET", CListaVazia, TRespostaRoteirizada::Json(200, Pagina({ALote})));
        APagina.Servidor().Rotear("GET", CLoteLargo, TRespostaRoteirizada::Json(200, ALote));
        APagina.Abrir();
        APagina.Tecla(Qt::Key_F5);
        // Enter has to reach the grid to open its row, so the grid takes the focus first.
        APagina.Grade()->setFocus();
        APagina.Tecla(Qt::Key_Return);
        QCOMPARE(APagina->EstadoCrud(), ecVisualizando);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application's identity is set before the session is built and logs in.
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // Qt Test runs this after each test function and each data row. The page registry is static,
    // so the pages registered by direitoDeCorrigir would otherwise stay for the tests that follow.
    void cleanup() { TJanelaPrincipalCriacaoPaginas::LimparRegistro(); }
    void cleanupTestCase() { FSessao.reset(); }

    // The list asks with "pesquisa" always there (empty, or URL-encoded) and reads a lot whole: a 64-bit id,
    // dates at their precision or absent, the history in the order received.
    void listaEnviaPesquisaELeLote()
    {
        // The correction takes the expiry away (2027-05 before, null after), so one answer covers
        // both a date that is present and one that is absent, in the lot and in its history.
        const QByteArray lote = Lote("L2611", "\"2026-11\"", "null", false, 3,
                                     {Correcao("L26", "L2611", "2027-05", nullptr, 3, "Etiqueta errada")});
        // The flag for a further page is true here, so the check below cannot pass on a value left
        // at false.
        Servidor().Rotear("GET", CListaVazia, TRespostaRoteirizada::Json(200, Pagina({lote}, true)));
        const TProdutoLotePagina pagina = API().Listar(1, 50, QString());
        QCOMPARE(Servidor().UltimaRequisicao().Alvo, CListaVazia);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Lotes.size(), 1);
        const TProdutoLote &lido = pagina.Lotes.first();
        QCOMPARE(lido.Id, 3000000005LL);
        QCOMPARE(lido.FabricadoEm.ParaTextoInvariante(), u"2026-11"_s);
        QVERIFY(!lido.ValidoAte.TemValor());
        QCOMPARE(lido.Correcoes.size(), 1);
        QCOMPARE(lido.Correcoes.first().ValidoAteAnterior.ParaTextoInvariante(), u"2027-05"_s);
        QVERIFY(!lido.Correcoes.first().ValidoAteNovo.TemValor());
        // The text ends in Z, so the moment must be read as UTC; read as local time it would be
        // off by the zone's offset.
        QCOMPARE(lido.Correcoes.first().CorrigidoEmUtc,
                 QDateTime(QDate(2026, 12, 10), QTime(14, 5), Qt::UTC));

        // The search text "café L+1" must arrive encoded: é as its two UTF-8 bytes C3 A9, the
        // space as %20 and the plus as %2B, since a bare plus in a query is commonly read as a
        // space.
        Servidor().Rotear("GET", "/v1/produtos-lotes?pagina=2&tamanho_pagina=20&pesquisa=caf%C3%A9%20L%2B1",
                          TRespostaRoteirizada::Json(200, Pagina({})));
        QVERIFY(API().Listar(2, 20, u"café L+1"_s).Lotes.isEmpty());
        QCOMPARE(Servidor().UltimaRequisicao().Alvo,
                 QByteArray("/v1/produtos-lotes?pagina=2&tamanho_pagina=20&pesquisa=caf%C3%A9%20L%2B1"));
    }

    // The correction body: members in order, absent dates as null, each date at its own precision, the reason
    // beyond ASCII escaped, the version always; posted under the 64-bit id.
    void corpoDaCorrecao_data()
    {
        // Column names and types must match the QFETCH lines of corpoDaCorrecao, which looks them
        // up by name when the test runs.
        QTest::addColumn<QString>("fabricacao");
        QTest::addColumn<QString>("validade");
        QTest::addColumn<qint64>("versao");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addRow("sem datas, versão 0")
            << QString() << QString() << qint64(0)
            << QByteArray("{\"codigo_lote\":\"L-9\",\"fabricado_em\":null,\"valido_ate\":null,"
                          "\"motivo\":\"Corre\\u00E7\\u00E3o\",\"versao\":0}");
        // A year stays a year and a month stays a month: 03/2024 becomes 2024-03, with no day made
        // up.
        QTest::addRow("ano e mês") << u"2024"_s << u"03/2024"_s << qint64(7)
                                   << QByteArray(
                                          "{\"codigo_lote\":\"L-9\",\"fabricado_em\":\"2024\","
                                          "\"valido_ate\":\"2024-03\",\"motivo\":\"Corre\\u00E7\\u00E3o\","
                                          "\"versao\":7}");
        // With two parts the text is month and year, so 02/26 is February 2026. The version is
        // beyond a signed 32-bit integer and must go out with its digits intact.
        QTest::addRow("dia e mês de dois dígitos")
            << u"15/02/2024"_s << u"02/26"_s << qint64(3000000000)
            << QByteArray(
                   "{\"codigo_lote\":\"L-9\",\"fabricado_em\":\"2024-02-15\",\"valido_ate\":\"2026-02\","
                   "\"motivo\":\"Corre\\u00E7\\u00E3o\",\"versao\":3000000000}");
    }
    void corpoDaCorrecao()
    {
        QFETCH(QString, fabricacao);
        QFETCH(QString, validade);
        QFETCH(qint64, versao);
        QFETCH(QByteArray, corpo);
        // Code and reason are given with blanks and a line break around them, while the expected
        // bodies hold them trimmed; this step is where that happens, before the client sees the
        // data.
        const TProdutoLoteGravacaoCorrecao dados =
            LerCorrecaoLote({u"  L-9 "_s, fabricacao, validade, u" Correção\n"_s}, versao, FormatSettings());
        // The answer carries version 8, which no row sends, so the version checked below can come
        // only from the response.
        Servidor().Rotear("POST", CLoteLargo + "/correcoes",
                          TRespostaRoteirizada::Json(200, Lote("L-9", "null", "null", false, 8)));
        QCOMPARE(API().Corrigir(3000000005LL, dados).Versao, 8);
        QCOMPARE(Servidor().UltimaRequisicao().Metodo, QByteArray("POST"));
        QCOMPARE(Servidor().UltimaRequisicao().Alvo, CLoteLargo + "/correcoes");
        // Bytes are compared and not parsed JSON, so a change in member order, spacing or escaping
        // fails here.
        QCOMPARE(Servidor().UltimaRequisicao().Corpo, corpo);
    }

    // What the readers refuse, each with its own words; a partial date names its member.
    void leiturasRecusadas_data()
    {
        QTest::addColumn<TCasoLeitura>("caso");
        // A lot that reads well; the rows about a lot's members each spoil one thing in it, so the
        // refusal can be put down to that change.
        const QByteArray valido = Lote("L1", "null", "null", false, 1);
        // The replacement changes its object in place, so it works on a copy and the rows stay
        // independent. When the text sought is not found the lot stays valid, so these rows depend
        // on the exact spelling and spacing that Lote writes.
        const auto trocar = [&valido](const QByteArray &ADe, const QByteArray &APara) {
            return QByteArray(valido).replace(ADe, APara);
        };
        QTest::addRow("lista não é objeto")
            << TCasoLeitura{CListaVazia, "[]", u"A API retornou uma lista inválida de lotes."_s};
        QTest::addRow("lista sem dados") << TCasoLeitura{CListaVazia, "{\"tem_proxima_pagina\":false}",
                                                         u"A API não retornou a lista de lotes."_s};
        QTest::addRow("elemento não é objeto")
            << TCasoLeitura{CListaVazia, "{\"dados\":[1],\"tem_proxima_pagina\":false}",
                            u"A API retornou um lote inválido."_s};
        QTest::addRow("lote não é objeto")
            << TCasoLeitura{CLoteLargo, "[]", u"A API retornou dados inválidos para o lote."_s};
        // The member must be a string: the number 2024 is refused, although it looks like a year.
        QTest::addRow("fabricação numérica")
            << TCasoLeitura{CLoteLargo, trocar("\"fabricado_em\":null", "\"fabricado_em\":2024"),
                            u"A API retornou uma data parcial inválida em fabricado_em."_s};
        // The form 03/2024 is accepted when a user types it, but from the server the same month
        // must come as 2024-03.
        QTest::addRow("validade no formato do usuário")
            << TCasoLeitura{CLoteLargo, trocar("\"valido_ate\":null", "\"valido_ate\":\"03/2024\""),
                            u"A API retornou uma data parcial inválida em valido_ate."_s};
        // The comma before the member is removed with it, so what remains is still valid JSON and
        // the refusal comes from the missing member, not from the syntax.
        QTest::addRow("histórico ausente")
            << TCasoLeitura{CLoteLargo, trocar(",\"correcoes\":[]", ""),
                            u"A API não retornou o histórico de correções do lote."_s};
        // A null history gets the same words as a missing one; it is not taken for an empty list.
        QTest::addRow("histórico nulo")
            << TCasoLeitura{CLoteLargo, trocar("\"correcoes\":[]", "\"correcoes\":null"),
                            u"A API não retornou o histórico de correções do lote."_s};
        QTest::addRow("correção não é objeto")
            << TCasoLeitura{CLoteLargo, trocar("\"correcoes\":[]", "\"correcoes\":[\"x\"]"),
                            u"A API retornou uma correção de lote inválida."_s};
        // The month has one digit (2027-5), which does not read. The message names the member
        // inside the correction, so the fault can be told from one in the lot's own valido_ate.
        QTest::addRow("data anterior inválida na correção") << TCasoLeitura{
            CLoteLargo,
            trocar("\"correcoes\":[]",
                   "\"correcoes\":[" + QByteArray(Correcao("A", "B", "2027-5", "2027-05", 2, "x")) + "]"),
            u"A API retornou uma data parcial inválida em valido_ate_anterior."_s};
    }
    void leiturasRecusadas()
    {
        QFETCH(TCasoLeitura, caso);
        Servidor().Rotear("GET", caso.Caminho, TRespostaRoteirizada::Json(200, caso.Resposta));
        const QString mensagem = MensagemDaFalha([this, &caso] {
            if (caso.Caminho == CListaVazia)
                API().Listar(1, 50, QString());
            else
                API().Obter(3000000005LL);
        });
        QCOMPARE(mensagem, caso.Mensagem);
    }

    // The dates as typed: each must read, an expiry is required under expiry control, and the expiry's last
    // day may not come before manufacture's first; what reads is sent at its own precision.
    void datasDaCorrecao_data()
    {
        using R = TRegraCorrecaoLote;
        QTest::addColumn<TCasoDatas>("caso");
        // The year 2024 begins on 1 January and March 2024 ends on the 31st. The first day is not
        // after the last, so the pair is accepted even though the year runs on beyond March.
        QTest::addRow("ano com mês do mesmo ano")
            << TCasoDatas{u"2024"_s, u"03/2024"_s, true, {}, u"2024"_s, u"2024-03"_s};
        // April begins on 1 April, one day after the expiry's last day, 31 March. The order rule
        // fails, yet both dates read, so the correction can still be built and its dates compared.
        QTest::addRow("mês depois da validade")
            << TCasoDatas{u"04/2024"_s, u"03/2024"_s, false, {R::OrdemDatas}, u"2024-04"_s, u"2024-03"_s};
        // Manufacture on the expiry's last day is accepted: the rule refuses only a later day.
        QTest::addRow("dia no último dia do mês")
            << TCasoDatas{u"31/03/2024"_s, u"03/2024"_s, false, {}, u"2024-03-31"_s, u"2024-03"_s};
        // One day beyond the row above and the order fails. The expiry is typed here as 2024-03,
        // which reads as well as 03/2024.
        QTest::addRow("dia seguinte ao período") << TCasoDatas{
            u"01/04/2024"_s, u"2024-03"_s, false, {R::OrdemDatas}, u"2024-04-01"_s, u"2024-03"_s};
        QTest::addRow("mês de dois dígitos")
            << TCasoDatas{u"02/24"_s, QString(), false, {}, u"2024-02"_s, QString()};
        QTest::addRow("mês 13") << TCasoDatas{u"13/2024"_s, u"2025"_s, false, {R::Fabricacao}, {}, {}};
        // Blanks count as an absent date, so the rule fails because control requires an expiry and
        // not because a text could not be read.
        QTest::addRow("validade exigida ausente")
            << TCasoDatas{u"2024"_s, u"  "_s, true, {R::Validade}, u"2024"_s, QString()};
        // Without control an expiry may be left out, but one that is typed must exist in the
        // calendar, and February has no 31st day.
        QTest::addRow("validade ilegível sem controle")
            << TCasoDatas{QString(), u"31/02/2025"_s, false, {R::Validade}, {}, {}};
        // The order is checked only between two dates that read, so OrdemDatas is not in the list.
        QTest::addRow("ambas ilegíveis, sem ordem conferida")
            << TCasoDatas{u"2024/13"_s, u"abc"_s, false, {R::Fabricacao, R::Validade}, {}, {}};
    }
    void datasDaCorrecao()
    {
        QFETCH(TCasoDatas, caso);
        const TCorrecaoLoteTexto texto{u"L1"_s, caso.Fabricacao, caso.Validade, u"Etiqueta"_s};
        QCOMPARE(ConferirCorrecaoLote(texto, caso.ControlaValidade, FormatSettings()), caso.Falhas);
        // Only a date that does not read stops the correction being built; a missing expiry is the rules'.
        if (caso.Falhas.contains(TRegraCorrecaoLote::Fabricacao) ||
            (caso.Falhas.contains(TRegraCorrecaoLote::Validade) && !caso.ControlaValidade)) {
            // Building the correction gives one general message, whichever date failed to read;
            // telling the fields apart is left to ConferirCorrecaoLote.
            QCOMPARE(MensagemDaFalha([&] { LerCorrecaoLote(texto, 1, FormatSettings()); }),
                     u"Existem datas inválidas no lote."_s);
            return;
        }
        // Rows that break the order rule or lack a required expiry get here too, since building
        // does not check those rules. The test above takes a failed expiry under control to be a
        // missing one; a row with an unreadable expiry under control would fail at this call.
        const TProdutoLoteGravacaoCorrecao dados = LerCorrecaoLote(texto, 1, FormatSettings());
        QCOMPARE(dados.FabricadoEm.ParaTextoInvariante(), caso.FabricadoEnviado);
        QCOMPARE(dados.ValidoAte.ParaTextoInvariante(), caso.ValidadeEnviada);
    }

    // The page never offers a new lot nor a deletion: F2 sends nothing and the footer shows neither Novo nor
    // Excluir while browsing, viewing or correcting; Corrigir acts on the selected row only.
    void semNovoNemExclusao()
    {
        // Installed before the page is made and so destroyed after it. The dialogs are recorded,
        // which lets the test end by checking that none was opened.
        TDialogosRoteirizadosInstalados dialogos;
        TPaginaCadastroTeste<TProdutoLoteForm> pagina;
        const QByteArray lote = Lote("L2611", "\"2026-11\"", "\"2027-05\"", true, 2);
        pagina.Servidor().Rotear("GET", CListaVazia, TRespostaRoteirizada::Json(200, Pagina({})));
        pagina.Abrir();
        TBotao *novo = Controle<TBotao>(&*pagina, "btnNovo");
        TBotao *excluir = Controle<TBotao>(&*pagina, "btnExcluir");
        TBotao *editar = Controle<TBotao>(&*pagina, "btnEditar");
        QCOMPARE(editar->text(), u"Corrigir"_s);
        // Counted after the page has opened, so requests made while opening are not put down to
        // F2.
        const int antes = pagina.QuantidadeRequisicoes();
        pagina.Tecla(Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"Nenhum lote encontrado."_s);
        // The sign "-" means that the button is disabled: with an empty list there is no row to
        // correct.
        QCOMPARE(EstadoBotao(editar), u"-"_s);

        // Routing the same target again replaces the empty answer, so the next F5 finds a lot.
        pagina.Servidor().Rotear("GET", CListaVazia, TRespostaRoteirizada::Json(200, Pagina({lote})));
        pagina.Servidor().Rotear("GET", CLoteLargo, TRespostaRoteirizada::Json(200, lote));
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"1 lote(s) carregado(s)."_s);
        QCOMPARE(pagina->VisualConsulta()->Contagem()->text(), u"1 lote nesta página"_s);
        // The grid shows dates the way the user writes them: 2026-11 from the server appears as
        // 11/2026.
        QCOMPARE(LinhaDaGrade(pagina.Grade(), 0), (QStringList{u"CAF-500"_s, u"Café torrado 500 g"_s,
                                                               u"L2611"_s, u"11/2026"_s, u"05/2027"_s}));
        QCOMPARE(EstadoBotao(editar), u"+"_s);
        // The order of the states matters, since each turn starts from the one before: browsing
        // needs no key, Enter opens the lot and F4 starts the correction.
        for (TEstadoCrud estado : {ecNavegando, ecVisualizando, ecEditando}) {
            if (estado == ecVisualizando) {
                pagina.Grade()->setFocus();
                pagina.Tecla(Qt::Key_Return);
            } else if (estado == ecEditando) {
                pagina.Tecla(Qt::Key_F4);
            }
            QCOMPARE(pagina->EstadoCrud(), estado);
            QVERIFY(novo->isHidden());
            QVERIFY(excluir->isHidden());
            // F2 is pressed again in each state and must leave it unchanged, also while a
            // correction is open.
            pagina.Tecla(Qt::Key_F2);
            QCOMPARE(pagina->EstadoCrud(), estado);
        }
        QVERIFY(pagina->edtCodigo->hasFocus());
        QCOMPARE(Controle<TBotao>(&*pagina, "btnSalvar")->text(), u"Confirmar correção"_s);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    // One right stands for correcting: "PRODUTO_LOTE.CORRIGIR" enables Corrigir, the usual change right does
    // not.
    void direitoDeCorrigir_data()
    {
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<QString>("corrigir");
        // The right is written here in lower case and still enables the button, so upper and lower
        // case count as the same.
        QTest::newRow("corrigir") << QStringList{u"PRODUTO_LOTE.CONSULTAR"_s, u"produto_lote.corrigir"_s}
                                  << u"+"_s;
        QTest::newRow("alterar") << QStringList{u"PRODUTO_LOTE.CONSULTAR"_s, u"PRODUTO_LOTE.ALTERAR"_s}
                                 << u"-"_s;
    }
    void direitoDeCorrigir()
    {
        QFETCH(QStringList, permissoes);
        QFETCH(QString, corrigir);
        // A session of its own, because the page is created through the main window's registry and
        // not by the page fixture.
        TSessaoTeste sessao;
        sessao.Entrar();
        sessao.Servidor().Rotear(
            "GET", CListaVazia,
            TRespostaRoteirizada::Json(200, Pagina({Lote("L1", "null", "null", false, 1)})));
        // The registry is emptied before the stock pages are registered, so the page looked up
        // below comes from this registration.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasEstoque();
        TJanelaPrincipalPagina criada;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"lotes-produto"_s, nullptr, sessao.Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            permissoes, false, criada));
        // The cast is not checked at run time and relies on the key "lotes-produto" creating this
        // form. The pointer owns the page and, declared after the session, deletes it first.
        std::unique_ptr<TProdutoLoteForm> pagina(static_cast<TProdutoLoteForm *>(criada.Formulario));
        QCOMPARE(pagina->windowTitle(), u"Lotes de Produtos"_s);
        pagina->resize(1200, 800);
        pagina->show();
        QApplication::setActiveWindow(pagina.get());
        // Keys are sent only once the window is active; before that the focus is not settled.
        QVERIFY(QTest::qWaitForWindowActive(pagina.get()));
        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        // A row must be loaded before the button is judged: on an empty list Corrigir is disabled
        // whatever the rights are.
        QCOMPARE(pagina->Registros().size(), 1);
        QCOMPARE(EstadoBotao(Controle<TBotao>(pagina.get(), "btnEditar")), corrigir);
    }

    // Confirmar correção checks the rules in order, each by its field, and sends nothing while one fails.
    void validacaoDaCorrecao_data()
    {
        QTest::addColumn<TCasoValidacao>("caso");
        const QString fabricacao =
            u"edtFabricacao: Informe uma fabricação válida: AAAA, MM/AA, MM/AAAA ou DD/MM/AAAA."_s;
        const QString validade =
            u"edtValidade: Informe uma validade válida: AAAA, MM/AA, MM/AAAA ou DD/MM/AAAA."_s;
        // Blanks count as empty for code and reason, and both fields are marked at once, the code
        // first. The empty dates get no mark because this product is not under expiry control.
        QTest::addRow("tudo em branco") << TCasoValidacao{
            u"  "_s,   QString(),
            QString(), u" "_s,
            false,     u"edtCodigo: Informe o código do lote. / memMotivo: Informe o motivo da correção."_s};
        // A missing expiry that control requires gets the same message as one that cannot be read.
        QTest::addRow("validade exigida")
            << TCasoValidacao{u"L1"_s, u"2024"_s, QString(), u"x"_s, true, validade};
        QTest::addRow("fabricação 13/2024")
            << TCasoValidacao{u"L1"_s, u"13/2024"_s, u"2025"_s, u"x"_s, false, fabricacao};
        // April begins after March has ended. The mark goes to the expiry field, though the
        // message speaks of both dates.
        QTest::addRow("fabricação depois da validade") << TCasoValidacao{
            u"L1"_s, u"04/2024"_s, u"03/2024"_s,
            u"x"_s,  false,        u"edtValidade: A fabricação não pode ser posterior à validade."_s};
    }
    void validacaoDaCorrecao()
    {
        QFETCH(TCasoValidacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TPaginaCadastroTeste<TProdutoLoteForm> pagina;
        // The lot opened is valid and only its expiry control comes from the row, so the marks
        // result from what is typed next.
        AbrirLote(pagina, Lote("L2611", "\"2026-11\"", "\"2027-05\"", caso.ControlaValidade, 2));
        pagina.Tecla(Qt::Key_F4);
        RedigitarCampo(pagina->edtCodigo, caso.Codigo);
        RedigitarCampo(pagina->edtFabricacao, caso.Fabricacao);
        RedigitarCampo(pagina->edtValidade, caso.Validade);
        pagina->memMotivo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pagina->memMotivo, caso.Motivo);
        // Taken after listing and opening, which send requests of their own, so that only the
        // effect of Ctrl+S is measured.
        const int antes = pagina.QuantidadeRequisicoes();
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Marcas(&*pagina), caso.Marcas);
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
    }

    // A correction typed by keys: trimmed code and reason, the dates at their precision, the version held;
    // the lot the server answers is shown with its history, an unchanged code alone, a changed one as
    // "old → new". A refusal (a newer version on the server) keeps the page correcting, with what was typed.
    void correcaoEnviadaEHistorico()
    {
        // In this notation the number counts hours west of UTC, so 3 means UTC-3 and 14:05 UTC is
        // shown as 11:05. It is set before the page exists, and tzset makes the C library take it
        // up; the zone then stays for the rest of the process.
        qputenv("TZ", "<-03>3");
        tzset();
        TDialogosRoteirizadosInstalados dialogos;
        TPaginaCadastroTeste<TProdutoLoteForm> pagina;
        AbrirLote(pagina, Lote("L2611", "\"2026-11\"", "\"2027-05\"", true, 4));
        QCOMPARE(pagina->edtProduto->text(), u"CAF-500 — Café torrado 500 g"_s);
        QCOMPARE(pagina->edtFabricacao->text(), u"11/2026"_s);
        // A lot being viewed cannot be typed over; F4 has to come before the fields are changed.
        QVERIFY(pagina->edtCodigo->isReadOnly());
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The blanks around the code must be gone from the body sent, yet still be in the field
        // after the refusal.
        RedigitarCampo(pagina->edtCodigo, u" L2611-A "_s);
        RedigitarCampo(pagina->edtValidade, u"15/06/2027"_s);
        pagina->memMotivo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pagina->memMotivo, u" Etiqueta trocada "_s);

        // The first attempt is answered with a conflict, routed before Ctrl+S sends the
        // correction.
        pagina.Servidor().Rotear(
            "POST", CLoteLargo + "/correcoes",
            TRespostaRoteirizada::Json(
                409, "{\"codigo\":\"VERSAO_DESATUALIZADA\",\"mensagem\":\"Lote alterado.\"}"));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The manufacture date was not touched and goes back as 2026-11 although the field shows
        // 11/2026. Version 4 is the one the lot had when it was opened.
        const QByteArray corpo =
            "{\"codigo_lote\":\"L2611-A\",\"fabricado_em\":\"2026-11\","
            "\"valido_ate\":\"2027-06-15\",\"motivo\":\"Etiqueta trocada\",\"versao\":4}";
        // The last request is still the correction, so the page has not asked for the lot again
        // after the refusal.
        QCOMPARE(pagina.Ultima().Corpo, corpo);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 1);
        QVERIFY(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso)
                    .first()
                    .Texto.contains(u"Lote alterado."_s));
        QCOMPARE(pagina->edtCodigo->text(), u" L2611-A "_s);

        // The answer holds version 6 while 4 was sent, with another correction, version 5, in
        // between. A page that merely added one to its own version would hold 5 and fail the last
        // check of this test.
        const QByteArray corrigido =
            Lote("L2611-A", "\"2026-11\"", "\"2027-06-15\"", true, 6,
                 {Correcao("L2611", "L2611", "2027-05", "2027-05", 5, "Conferência"),
                  Correcao("L2611", "L2611-A", "2027-05", "2027-06-15", 6, "Etiqueta trocada")});
        pagina.Servidor().Rotear("POST", CLoteLargo + "/correcoes",
                                 TRespostaRoteirizada::Json(200, corrigido));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The second attempt sends the same bytes: the refusal changed neither the typed values
        // nor the version held.
        QCOMPARE(pagina.Ultima().Corpo, corpo);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->edtCodigo->text(), u"L2611-A"_s);
        QCOMPARE(pagina->edtValidade->text(), u"15/06/2027"_s);
        // The columns are moment, person, code, manufacture, expiry, reason and new version. The
        // first correction changed nothing and shows single values; the second shows an arrow for
        // code and expiry but not for the manufacture date, which stayed the same.
        QCOMPARE(
            TextosLinhasGrade(pagina->grdHistorico),
            (QStringList{u"10/12/2026 11:05 | Maria Souza | L2611 | 11/2026 | 05/2027 | Conferência | 5"_s,
                         u"10/12/2026 11:05 | Maria Souza | L2611 → L2611-A | 11/2026 | 05/2027 → "
                         u"15/06/2027 | Etiqueta trocada | 6"_s}));
        // The reason belongs to one correction and is cleared once that is saved, so the next one
        // has to state its own.
        QVERIFY(pagina->memMotivo->Texto().isEmpty());

        // The next correction carries the version the server answered.
        pagina.Tecla(Qt::Key_F4);
        pagina->memMotivo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pagina->memMotivo, u"Outra"_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(pagina.Ultima().Corpo.endsWith("\"motivo\":\"Outra\",\"versao\":6}"));
    }

    // Only the code corrected: the dates go back as the lot holds them, each at its precision, whatever the
    // regional date separator they were shown with (this test also runs under a format whose separator is a
    // space: tst_produto_lote_outro_formato).
    void codigoCorrigidoMantemDatas()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TPaginaCadastroTeste<TProdutoLoteForm> pagina;
        // One date has a month and the other a full day, so a precision lost between field and
        // body would show in either.
        AbrirLote(pagina, Lote("L2611", "\"2026-11\"", "\"2027-06-15\"", true, 4));
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The date fields are left alone on purpose: their shown text must lead back to the same
        // dates, even when the separator is a space and the field reads "11 2026".
        RedigitarCampo(pagina->edtCodigo, u"L2611-A"_s);
        pagina->memMotivo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pagina->memMotivo, u"Etiqueta trocada"_s);
        pagina.Servidor().Rotear(
            "POST", CLoteLargo + "/correcoes",
            TRespostaRoteirizada::Json(200, Lote("L2611-A", "\"2026-11\"", "\"2027-06-15\"", true, 5)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // A date that failed to read back would hold up the saving; no warning and the body below
        // show that both were read.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"codigo_lote\":\"L2611-A\",\"fabricado_em\":\"2026-11\","
                            "\"valido_ate\":\"2027-06-15\",\"motivo\":\"Etiqueta trocada\",\"versao\":4}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    }

    // A lot of the simulator's demo opened from the list, its expiry corrected by keys and its history shown;
    // the server keeps the correction.
    void loteDaDemonstracaoCorrigido()
    {
        // The simulator is declared first and so destroyed last, after the session and the page
        // that talk to it.
        TSimuladorAPI simulador;
        QVERIFY(simulador.Iniciar(0) > 0);
        std::unique_ptr<TSessaoGerenciador> sessao = EntrarComoAdministradorNoSimulador(simulador.Origem());
        TDialogosRoteirizadosInstalados dialogos;
        std::unique_ptr<TProdutoLoteForm> pagina = AbrirNoSimulador<TProdutoLoteForm>(*sessao);
        QVERIFY(pagina);
        QVERIFY(QTest::qWaitForWindowActive(pagina.get()));
        TeclaNaPagina(pagina.get(), Qt::Key_F5);
        QVERIFY(pagina->Registros().size() >= 2);
        QTableWidget *grade = Controle<QTableWidget>(pagina.get(), "grdResultados");
        // The lot is looked up by its code, so the demo may list its lots in another order. The
        // index in Registros() is then used as the grid's row, and -1 stands for not found.
        int linha = -1;
        for (int i = 0; i < pagina->Registros().size(); ++i)
            if (pagina->Registros().at(i).Codigo == u"L2611"_s)
                linha = i;
        QVERIFY(linha >= 0);
        // Enter opens the current row, so the row is chosen before the grid gets the focus and the
        // key.
        grade->setCurrentCell(linha, 0);
        grade->setFocus();
        TeclaNaPagina(pagina.get(), Qt::Key_Return);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->edtValidade->text(), u"05/2027"_s);
        // An empty history still shows one row, with seven blank cells; joined, they leave just
        // the six separators.
        QCOMPARE(TextosLinhasGrade(pagina->grdHistorico), QStringList{u" |  |  |  |  |  | "_s});

        TeclaNaPagina(pagina.get(), Qt::Key_F4);
        RedigitarCampo(pagina->edtValidade, u"06/2027"_s);
        pagina->memMotivo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pagina->memMotivo, u"Validade reimpressa"_s);
        TeclaNaPagina(pagina.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->Chamadas().size(), 0);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        const QStringList historico = TextosLinhasGrade(pagina->grdHistorico);
        QCOMPARE(historico.size(), 1);
        // Only the end of the row is compared, because its moment and person come from the
        // simulator and are not fixed by this test. The row is printed if the check fails.
        QVERIFY2(
            historico.first().contains(u" | L2611 | 11/2026 | 05/2027 → 06/2027 | Validade reimpressa | 2"_s),
            qPrintable(historico.first()));

        // The client takes a shared pointer, but the session belongs to the unique pointer above.
        // The empty deleter lends it without handing it over; with the usual one the session would
        // be deleted twice.
        const std::shared_ptr<ISessaoContextoAutenticado> contexto(sessao.get(),
                                                                   [](ISessaoContextoAutenticado *) {});
        // The lot is read again through a new client, so the checks below look at what the server
        // holds and not at what the page shows.
        const TProdutoLote guardado =
            TProdutoLoteAcessoRemoto(sessao->ClienteHTTP(), contexto).Obter(pagina->IdAtual());
        QCOMPARE(guardado.ValidoAte.ParaTextoInvariante(), u"2027-06"_s);
        QCOMPARE(guardado.Versao, 2);
        QCOMPARE(guardado.Correcoes.size(), 1);
        // The page is closed here, ahead of the session and the simulator, which go when the test
        // ends.
        pagina.reset();
    }
};

// The person these pages are written for types dates as dd/mm/yyyy.
QUELVORA_PRINCIPAL_DE_TESTE(tst_produto_lote)
{
    // The locale must be in the environment before QApplication is built, since it is taken from
    // there at start-up. The expected texts, such as 11/2026, rely on its slash.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteProdutoLote teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

// A code corrected under a format whose date separator is a space ("11 2026"), as C.UTF-8 gives it.
QUELVORA_PRINCIPAL_DE_TESTE(tst_produto_lote_outro_formato)
{
    // Names a single test to run; others in the class expect dates with slashes and would not hold
    // under this format.
    return ExecutarComDatasSeparadasPorEspaco<TTesteProdutoLote>(argc, argv, "codigoCorrigidoMantemDatas");
}

} // namespace tst_produto_lote

#include "tst_produto_lote.moc"
