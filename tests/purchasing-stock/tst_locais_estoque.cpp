/*
 * Checks stock locations and their types at three levels: the remote-access client alone, the
 * pages worked by keyboard, and both pages against the API simulator. The first two use a fake
 * HTTP server: a test routes an answer, makes the call or presses the keys, then compares the
 * recorded requests with what was read or shown. JSON answers are built from TLocalTeste, so a
 * test changes just the fields it is about. Client tests share one session and count requests from
 * a mark taken before each test; page tests go through TPaginaLocais and its own server accessor.
 */
#include "framework/base/excecoes.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/selo.h"
#include "purchasing-stock/local_estoque_acesso_remoto.h"
#include "purchasing-stock/local_estoque_form.h"
#include "purchasing-stock/tipo_local_estoque_acesso_remoto.h"
#include "purchasing-stock/tipo_local_estoque_form.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tests/support/sessao_teste.h"
#include "tools/api-simulator/simulador_api.h"

#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_locais_estoque {

namespace {

// Unquoted JSON literals, so the readers meet a boolean and not a text.
QByteArray Booleano(bool AValor)
{
    return AValor ? "true" : "false";
}

// The items must already be serialized JSON. An empty list gives {"dados":[]}, which is a valid
// answer with no rows, unlike the missing or null "dados" refused further down.
QByteArray Lista(const QList<QByteArray> &AItens)
{
    return "{\"dados\":[" + AItens.join(',') + "]}";
}

// A valid location by default. Id 7, type 2 and version 4 differ on purpose of comparison: a
// reader that swapped two of them would fail the checks.
struct TLocalTeste
{
    int Id = 7;
    QByteArray Codigo = "ALM01";
    QByteArray Descricao = "Almoxarifado";
    int IdTipo = 2;
    QByteArray Tipo = "Depósito";
    bool Principal = false;
    bool PermiteVenda = true;
    bool Ativo = true;
    int Versao = 4;
};

// The fields are joined without escaping, so they must hold no quotes or backslashes.
// clienteExigeMembros replaces exact pieces of this text, so a change to the spacing, the order or
// the commas must be carried over there.
QByteArray Local(const TLocalTeste &ALocal)
{
    return "{\"id_local_estoque\":" + QByteArray::number(ALocal.Id) + ",\"uuid_local_estoque\":\"l-" +
           QByteArray::number(ALocal.Id) + "\",\"codigo\":\"" + ALocal.Codigo +
           "\",\"descricao_local_estoque\":\"" + ALocal.Descricao +
           "\",\"id_tipo_local_estoque\":" + QByteArray::number(ALocal.IdTipo) +
           ",\"descricao_tipo_local_estoque\":\"" + ALocal.Tipo +
           "\",\"principal\":" + Booleano(ALocal.Principal) +
           ",\"permite_venda\":" + Booleano(ALocal.PermiteVenda) + ",\"ativo\":" + Booleano(ALocal.Ativo) +
           ",\"versao\":" + QByteArray::number(ALocal.Versao) + "}";
}

QByteArray Tipo(int AId, const QByteArray &ADescricao)
{
    return "{\"id_tipo_local_estoque\":" + QByteArray::number(AId) + ",\"uuid_tipo_local_estoque\":\"t-" +
           QByteArray::number(AId) + "\",\"descricao_tipo_local_estoque\":\"" + ADescricao +
           "\",\"ativo\":true,\"versao\":1}";
}

// These targets include the query string, and the tests compare it whole: parameter order and the
// empty "pesquisa=" are part of the match.
const QByteArray GTiposAtivos = "/v1/tipos-local-estoque?somente_ativos=true&pesquisa=";
const QByteArray GListaTodos = "/v1/locais-estoque?situacao=0&pesquisa=";

TRespostaRoteirizada Json(int AStatus, const QByteArray &ACorpo)
{
    return TRespostaRoteirizada::Json(AStatus, ACorpo);
}

// The active types "Depósito" (2) and "Loja" (3).
void RotearTipos(TServidorHTTPFalso &AServidor)
{
    // The order counts: the combo shows the types as listed, so "Depósito" is index 0 and one
    // press of Down reaches "Loja", id 3.
    AServidor.Rotear("GET", GTiposAtivos, Json(200, Lista({Tipo(2, "Depósito"), Tipo(3, "Loja")})));
}

QStringList TextosCombo(const TCampoLista *ACombo)
{
    QStringList textos;
    for (int i = 0; i < ACombo->count(); ++i)
        textos.append(ACombo->itemText(i));
    return textos;
}

// The flags of the edit card: principal, permite venda, ativo.
QList<bool> Marcas(const TLocalEstoqueForm &APagina)
{
    return {APagina.chkPrincipal->isChecked(), APagina.chkPermiteVenda->isChecked(),
            APagina.chkAtivo->isChecked()};
}

using TPaginaLocais = TPaginaCadastroTeste<TLocalEstoqueForm>;

// Finds the button by object name; findChild gives null when no child has it, so renaming a button
// in the form must be followed here.
const TBotao *Botao(const TPaginaLocais &APagina, const char *ANome)
{
    return APagina->findChild<TBotao *>(QLatin1String(ANome));
}

// The page listed with ALocais and the first row opened for viewing.
void AbrirPrimeiro(TPaginaLocais &APagina, const QList<QByteArray> &ALocais, const QByteArray &AAberto)
{
    APagina.Servidor().Rotear("GET", GListaTodos, Json(200, Lista(ALocais)));
    // The route is fixed to id 7, so the first of ALocais must keep that id. AAberto is given
    // apart from the list because the opened location has its own answer.
    APagina.Servidor().Rotear("GET", "/v1/locais-estoque/7", Json(200, AAberto));
    RotearTipos(APagina.Servidor());
    APagina.Abrir();
    // F5 fills the grid; only then is there a row for Return to open, and the grid needs the focus
    // to receive that key.
    APagina.Tecla(Qt::Key_F5);
    APagina.Grade()->setFocus();
    APagina.Tecla(Qt::Key_Return);
}

} // namespace

class TTesteLocaisEstoque final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the shared server had recorded when the current test began. If the login
    // left 3, FMarca is 3 and Novas() starts at the fourth.
    qsizetype FMarca = 0;

    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // The server of the client tests. Page tests route on pagina.Servidor() instead, so a route
    // set here is not meant for them.
    TServidorHTTPFalso &Servidor() const { return FSessao->Servidor(); }
    TLocalEstoqueAcessoRemoto API() const
    {
        return TLocalEstoqueAcessoRemoto(HTTP(), SessaoContextoAutenticado());
    }
    // Returns a copy of the tail of the log, so a call made later does not show in a list already
    // taken.
    QList<TRequisicaoGravada> Novas() const { return Servidor().Requisicoes().mid(FMarca); }

private Q_SLOTS:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        Servidor().LimparRotas();
        // init clears the routes but not the request log, so the mark is what separates this
        // test's requests from earlier ones.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // The list asks by situation number with the search text URL-encoded, and reads every member.
    void clienteListaPorSituacao_data()
    {
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QByteArray>("alvo");
        // A null search text still sends the parameter, empty, as "pesquisa=".
        QTest::addRow("todas, sem texto") << QString() << 0 << GListaTodos;
        QTest::addRow("ativas") << u"alm"_s << 1 << QByteArray("/v1/locais-estoque?situacao=1&pesquisa=alm");
        // The space becomes %20, "ó" its two UTF-8 bytes %C3%B3, "&" %26 and "=" %3D. Left raw,
        // the "&" would end the search text and start another parameter.
        QTest::addRow("inativas, texto codificado")
            << u"Dep ó&s=1"_s << 2
            << QByteArray("/v1/locais-estoque?situacao=2&pesquisa=Dep%20%C3%B3%26s%3D1");
    }
    void clienteListaPorSituacao()
    {
        QFETCH(QString, pesquisa);
        QFETCH(int, situacao);
        QFETCH(QByteArray, alvo);
        TLocalTeste principal;
        // Principal and PermiteVenda get opposite values, so reading one in place of the other is
        // noticed.
        principal.Principal = true;
        principal.PermiteVenda = false;
        Servidor().Rotear("GET", alvo, Json(200, Lista({Local(principal)})));
        const QList<TLocalEstoque> locais = API().Listar(pesquisa, situacao);
        QCOMPARE(Novas().size(), 1);
        QCOMPARE(Novas().first().Metodo, QByteArray("GET"));
        QCOMPARE(Novas().first().Alvo, alvo);
        // The operational unit travels in a header; the target compared above carries no trace of
        // it.
        QCOMPARE(Novas().first().Cabecalho("X-Quelvora-Unidade"), QByteArray("14"));
        QCOMPARE(locais.size(), 1);
        const TLocalEstoque &local = locais.first();
        // Gathering the values in one list shows them together on failure. The extra parentheses
        // keep the preprocessor from taking the commas inside the braces as macro arguments.
        QCOMPARE((QList<qint64>{local.Id, local.IdTipo, local.Versao}), (QList<qint64>{7, 2, 4}));
        QCOMPARE((QStringList{local.UUID, local.Codigo, local.Descricao, local.DescricaoTipo}),
                 (QStringList{u"l-7"_s, u"ALM01"_s, u"Almoxarifado"_s, u"Depósito"_s}));
        QCOMPARE((QList<bool>{local.Principal, local.PermiteVenda, local.Ativo}),
                 (QList<bool>{true, false, true}));
    }

    // Each call: its verb, path, exact body and expected status; another status is the API's refusal.
    void clienteOperacoes_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        const QByteArray corpoNovo =
            "{\"codigo\":\"ALM01\",\"descricao_local_estoque\":\"Dep\\u00F3sito \\\"B\\\"\","
            "\"id_tipo_local_estoque\":3,\"principal\":true,\"permite_venda\":false,"
            "\"ativo\":true,\"versao\":0}";
        // Differs from the creation body in the version alone: 9, the one the caller supplied,
        // where a creation sends 0.
        const QByteArray corpoAlterado = "{\"codigo\":\"ALM01\",\"descricao_local_estoque\":\"Dep\\u00F3sito "
                                         "\\\"B\\\"\",\"id_tipo_local_estoque\":3,\"principal\":true,"
                                         "\"permite_venda\":false,\"ativo\":true,\"versao\":9}";
        QTest::addRow("obter") << QByteArray("GET") << QByteArray("/v1/locais-estoque/7") << 200
                               << QByteArray();
        QTest::addRow("criar") << QByteArray("POST") << QByteArray("/v1/locais-estoque") << 201 << corpoNovo;
        QTest::addRow("atualizar") << QByteArray("PUT") << QByteArray("/v1/locais-estoque/7") << 200
                                   << corpoAlterado;
        // Deleting sends no body, hence no version, and expects 204.
        QTest::addRow("excluir sem versão")
            << QByteArray("DELETE") << QByteArray("/v1/locais-estoque/7") << 204 << QByteArray();
    }
    void clienteOperacoes()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QByteArray, alvo);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        // PermiteVenda is not set here; the expected bodies show its default, false.
        TLocalEstoqueGravacao dados;
        dados.Codigo = u"ALM01"_s;
        dados.Descricao = u"Depósito \"B\""_s;
        dados.IdTipo = 3;
        dados.Principal = true;
        dados.Ativo = true;
        dados.Versao = metodo == "PUT" ? 9 : 0;
        // Called twice: once for the expected status and once for a wrong one. The return type is
        // deduced, so each branch must give the same type; Excluir has no location to return, so 7
        // stands in for its success.
        const auto chamar = [&] {
            const TLocalEstoqueAcessoRemoto api = API();
            if (metodo == "GET")
                return api.Obter(7).Id;
            if (metodo == "POST")
                return api.Criar(dados).Id;
            if (metodo == "PUT")
                return api.Atualizar(7, dados).Id;
            api.Excluir(7);
            return 7;
        };
        // The answer is the default location, not an echo of the data sent, so the returned 7
        // comes from reading the answer. A 204 carries no body.
        Servidor().Rotear(metodo, alvo,
                          status == 204 ? Json(204, QByteArray()) : Json(status, Local(TLocalTeste())));
        QCOMPARE(chamar(), 7);
        // Checked before the second call below, which would add another request to the log.
        QCOMPARE(Novas().size(), 1);
        QCOMPARE(Novas().first().Metodo, metodo);
        QCOMPARE(Novas().first().Alvo, alvo);
        QCOMPARE(Novas().first().Corpo, corpo);

        // Any other success status is not the one the call expects.
        Servidor().Rotear(metodo, alvo, Json(status == 200 ? 201 : 200, Local(TLocalTeste())));
        // Rows that expect 200 get 201 here, and those that expect 201 or 204 get 200. The body is
        // a readable location, so the status alone causes the refusal.
        QVERIFY(DescreverFalhaAPI(chamar).startsWith(u"EHTTPErro "_s));
    }

    // Answers the readers refuse, each with its own message and the "invalid answer" code.
    void clienteRecusaRespostas_data()
    {
        // Chooses the reader under test: true calls Listar, false calls Obter.
        QTest::addColumn<bool>("lista");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addRow("lista que não é objeto")
            << true << QByteArray("[]") << u"A API retornou uma lista inválida de locais de estoque."_s;
        QTest::addRow("sem dados") << true << QByteArray("{}")
                                   << u"A API não retornou a lista de locais de estoque."_s;
        // Absent, null and object are one case to the list reader: "dados" is not an array, and
        // the message is the same.
        QTest::addRow("dados nulo") << true << QByteArray("{\"dados\":null}")
                                    << u"A API não retornou a lista de locais de estoque."_s;
        QTest::addRow("dados objeto")
            << true << QByteArray("{\"dados\":{}}") << u"A API não retornou a lista de locais de estoque."_s;
        // Here the array itself is accepted and the fault lies in an element, so the message
        // speaks of one location.
        QTest::addRow("elemento número")
            << true << QByteArray("{\"dados\":[1]}") << u"A API retornou um local de estoque inválido."_s;
        QTest::addRow("local que não é objeto")
            << false << QByteArray("[1]") << u"A API retornou dados inválidos para o local de estoque."_s;
    }
    void clienteRecusaRespostas()
    {
        QFETCH(bool, lista);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, mensagem);
        // The status is 200, so the refusal must come from the content; that same 200 appears in
        // the expected text.
        Servidor().Rotear("GET", lista ? GListaTodos : QByteArray("/v1/locais-estoque/7"),
                          Json(200, resposta));
        QCOMPARE(DescreverFalhaAPI([&] {
                     if (lista)
                         API().Listar(QString(), 0);
                     else
                         API().Obter(7);
                 }),
                 u"EHTTPErro RESPOSTA_INVALIDA 200: "_s + mensagem);
    }

    // Every member is required with its type: a location without one, or with one of another type, is not
    // read.
    void clienteExigeMembros_data()
    {
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QByteArray>("para");
        // The comma is removed along with the member, so the rest is still well-formed JSON and
        // the failure is about the missing member, not the syntax.
        QTest::addRow("sem permite_venda") << QByteArray("\"permite_venda\":true,") << QByteArray();
        // The same digit in quotes: a number sent as text is refused, not converted.
        QTest::addRow("versao em texto") << QByteArray("\"versao\":4") << QByteArray("\"versao\":\"4\"");
        QTest::addRow("tipo nulo") << QByteArray("\"id_tipo_local_estoque\":2")
                                   << QByteArray("\"id_tipo_local_estoque\":null");
    }
    void clienteExigeMembros()
    {
        QFETCH(QByteArray, de);
        QFETCH(QByteArray, para);
        // The piece in "de" must appear in Local's text exactly as written, default values
        // included, or the answer would stay valid.
        Servidor().Rotear("GET", "/v1/locais-estoque/7",
                          Json(200, TrocarTrecho(Local(TLocalTeste()), de, para)));
        // A bad member raises EJSONParseException, whereas a wrong overall shape raises the
        // EHTTPErro expected in clienteRecusaRespostas.
        QVERIFY(DescreverFalhaAPI([&] { API().Obter(7); }).startsWith(u"EJSONParseException: "_s));
    }

    // The filters typed and chosen by keyboard reach the request as typed; the whole list is one page.
    void paginaPesquisaPorSituacao_data()
    {
        // The number of presses of Down from "Todas", which equals the situation number in the
        // request: two presses reach "Inativas" and send situacao=2.
        QTest::addColumn<int>("descidas");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addRow("Todas") << 0 << QByteArray("/v1/locais-estoque?situacao=0&pesquisa=%20alm%26x");
        QTest::addRow("Ativas") << 1 << QByteArray("/v1/locais-estoque?situacao=1&pesquisa=%20alm%26x");
        QTest::addRow("Inativas") << 2 << QByteArray("/v1/locais-estoque?situacao=2&pesquisa=%20alm%26x");
    }
    void paginaPesquisaPorSituacao()
    {
        QFETCH(int, descidas);
        QFETCH(QByteArray, alvo);
        TPaginaLocais pagina;
        // Has its three flags off, while the first location has them on, so both "Sim" and "Não"
        // appear in each flag column.
        TLocalTeste segundo;
        segundo.Id = 8;
        segundo.Codigo = "09";
        segundo.Descricao = "Avarias";
        segundo.Tipo = "Quarentena";
        segundo.PermiteVenda = false;
        segundo.Ativo = false;
        TLocalTeste primeiro;
        primeiro.Principal = true;
        pagina.Servidor().Rotear("GET", alvo, Json(200, Lista({Local(primeiro), Local(segundo)})));
        pagina.Abrir();
        QCOMPARE(pagina->Filtros().lblPesquisa->text(), u"Código ou descrição"_s);
        QCOMPARE(TextosCombo(pagina->Filtros().cmbSituacao),
                 (QStringList{u"Todas"_s, u"Ativas"_s, u"Inativas"_s}));
        // Before the first F5 the page shows this hint in place of a count.
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(),
                 u"Pressione F5 para pesquisar. Os locais exibidos pertencem somente à unidade atual."_s);

        // The leading space must survive: " alm&x" goes out as "%20alm%26x", neither trimmed nor
        // cut at the "&".
        RedigitarCampo(pagina->Filtros().edtPesquisa, u" alm&x"_s);
        pagina->Filtros().cmbSituacao->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < descidas; ++i)
            pagina.Tecla(Qt::Key_Down);
        // Pressed with the focus still on the combo, so the search key has to work from a filter
        // field too.
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Ultima().Alvo, alvo);
        QCOMPARE(TextosLinhasGrade(pagina.Grade()),
                 (QStringList{u"ALM01 | Almoxarifado | Depósito | Sim | Sim | Sim"_s,
                              u"09 | Avarias | Quarentena | Não | Não | Não"_s}));
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(),
                 u"2 local(is) de estoque carregado(s) da unidade atual."_s);
        QCOMPARE(EstadoBotao(Botao(pagina, "btnProximaPagina")), u"-"_s);

        // Routing the same target again replaces its answer, so repeating the same search now
        // finds nothing.
        pagina.Servidor().Rotear("GET", alvo, Json(200, Lista({})));
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(),
                 u"Nenhum local de estoque encontrado na unidade atual."_s);
        QCOMPARE(EstadoBotao(Botao(pagina, "btnEditar")), u"-"_s);
        QCOMPARE(EstadoBotao(Botao(pagina, "btnExcluir")), u"-"_s);
        QCOMPARE(EstadoBotao(Botao(pagina, "btnProximaPagina")), u"-"_s);
    }

    // The flag rules follow the person's clicks: a main location is always active.
    void paginaRegrasDasMarcas_data()
    {
        // Each row gives the state before, the object name of the box clicked, and the state
        // after.
        QTest::addColumn<bool>("principal");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<QString>("clicada");
        QTest::addColumn<bool>("principalDepois");
        QTest::addColumn<bool>("ativoDepois");
        QTest::addRow("principal num inativo marca ativo")
            << false << false << u"chkPrincipal"_s << true << true;
        // Main and active, then active is cleared: both end off, because an inactive location
        // cannot stay main.
        QTest::addRow("desmarcar ativo desmarca principal")
            << true << true << u"chkAtivo"_s << false << false;
        QTest::addRow("desmarcar principal mantém ativo")
            << true << true << u"chkPrincipal"_s << false << true;
        // The rule works one way only: being active does not make a location main.
        QTest::addRow("marcar ativo não marca principal") << false << false << u"chkAtivo"_s << false << true;
    }
    void paginaRegrasDasMarcas()
    {
        QFETCH(bool, principal);
        QFETCH(bool, ativo);
        QFETCH(QString, clicada);
        QFETCH(bool, principalDepois);
        QFETCH(bool, ativoDepois);
        TPaginaLocais pagina;
        RotearTipos(pagina.Servidor());
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        // The starting state is set in code and the rule is then triggered by a key press. No row
        // starts as main and inactive, a pair the rule excludes.
        pagina->chkPrincipal->setChecked(principal);
        pagina->chkAtivo->setChecked(ativo);
        auto *caixa = pagina->findChild<TCampoMarcacao *>(clicada);
        caixa->setFocus(Qt::TabFocusReason);
        // Space toggles the focused box as a person would, which setChecked does not reproduce.
        pagina.Tecla(Qt::Key_Space);
        QCOMPARE(pagina->chkPrincipal->isChecked(), principalDepois);
        QCOMPARE(pagina->chkAtivo->isChecked(), ativoDepois);
    }

    // A new location: sells and is active, not main, with the first active type; the code typed in lower
    // case goes out in upper case, as typed otherwise, with version 0.
    void paginaNovoLocalGravado()
    {
        TPaginaLocais pagina;
        RotearTipos(pagina.Servidor());
        // The server's answer after the creation. It gives the id 7 shown in the page's title, and
        // is not a copy of what was typed.
        TLocalTeste criado;
        criado.IdTipo = 3;
        criado.Tipo = "Loja";
        criado.Versao = 1;
        pagina.Servidor().Rotear("POST", "/v1/locais-estoque", Json(201, Local(criado)));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(Marcas(*pagina), (QList<bool>{false, true, true}));
        QCOMPARE(TextosCombo(pagina->cmbTipo), (QStringList{u"Depósito"_s, u"Loja"_s}));
        QCOMPARE(pagina->cmbTipo->currentIndex(), 0);
        // A new record must start in the code field, since the typing below goes to whatever has
        // the focus. The cast gives QCOMPARE two operands of the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->edtCodigo));

        DigitarNoFoco(u"alm01"_s);
        QCOMPARE(pagina->edtCodigo->text(), u"ALM01"_s);
        // The tab moves on to the description, whose outer spaces are then expected unchanged in
        // the request.
        DigitarNoFoco(u"\t"_s);
        QTest::keyClicks(QApplication::focusWidget(), u" Almoxarifado "_s);
        pagina->cmbTipo->setFocus(Qt::TabFocusReason);
        // From "Depósito" to "Loja", which puts type id 3 in the request.
        pagina.Tecla(Qt::Key_Down);
        pagina->chkPermiteVenda->setFocus(Qt::TabFocusReason);
        // A new location starts with this flag on, so one press turns it off and the request
        // carries false.
        pagina.Tecla(Qt::Key_Space);
        // Installed before saving, so that a dialog would be recorded; the check that follows
        // expects none at all, not even a success message.
        TDialogosRoteirizadosInstalados dialogos;
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->Chamadas().size(), 0);
        const QList<TRequisicaoGravada> criacoes = pagina.Sessao().Requisicoes("POST", "/v1/locais-estoque");
        QCOMPARE(criacoes.size(), 1);
        QCOMPARE(criacoes.first().Corpo,
                 QByteArray("{\"codigo\":\"ALM01\",\"descricao_local_estoque\":\" Almoxarifado \","
                            "\"id_tipo_local_estoque\":3,\"principal\":false,\"permite_venda\":false,"
                            "\"ativo\":true,\"versao\":0}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->TextoIdentificacao(), u"Local de estoque nº 7"_s);
    }

    // The save checks in order, each a warning that keeps the edits, focuses its field and sends nothing.
    void paginaChecagensAoSalvar_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("semTipos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");
        // Each row leaves the later fields wrong as well, which proves the order: here code,
        // description and type all fail and only the code is reported. The next row fails in two,
        // the last in one.
        QTest::addRow("código só de brancos")
            << u"   "_s << QString() << true << u"Informe o código."_s << u"edtCodigo"_s;
        QTest::addRow("descrição em branco")
            << u"A1"_s << u"  "_s << true << u"Informe a descrição."_s << u"edtDescricao"_s;
        QTest::addRow("sem tipo ativo")
            << u"A1"_s << u"Loja"_s << true << u"Selecione o tipo do local de estoque."_s << u"cmbTipo"_s;
    }
    void paginaChecagensAoSalvar()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(bool, semTipos);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        TPaginaLocais pagina;
        pagina.Servidor().Rotear("GET", GTiposAtivos,
                                 Json(200, semTipos ? Lista({}) : Lista({Tipo(2, "Depósito")})));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        RedigitarCampo(pagina->edtCodigo, codigo);
        RedigitarCampo(pagina->edtDescricao, descricao);
        // Starts from the code field, so in the description and type rows the focus can reach the
        // named field only through the save.
        pagina->edtCodigo->setFocus(Qt::TabFocusReason);
        TDialogosRoteirizadosInstalados dialogos;
        // Counted after the page has opened and F2 was pressed, so that loading the types is not
        // mistaken for a save.
        const int antes = pagina.QuantidadeRequisicoes();
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // Exactly one warning: the checks stop at the first that fails.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 1);
        QCOMPARE(dialogos->Chamadas().first().Texto, mensagem);
        QCOMPARE(QApplication::focusWidget()->objectName(), campo);
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(pagina->edtCodigo->text(), codigo);
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);
    }

    // A code as long as a location's may be, read while viewing, shows whole from its start.
    void paginaCodigoMaisLongoInteiro()
    {
        TPaginaLocais pagina;
        TLocalTeste local;
        local.Codigo = "MERCADORIA-AVARIADA2";
        // Guards the test's own data: a shorter code would pass without testing the longest case.
        QCOMPARE(local.Codigo.size(), 20);
        AbrirPrimeiro(pagina, {Local(local)}, Local(local));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->edtCodigo->text(), u"MERCADORIA-AVARIADA2"_s);
        // Lets pending layout and paint events run first, so the widgets are examined in their
        // final geometry.
        QCoreApplication::processEvents();
        // An empty text means no defect; joining the list puts every defect found into the failure
        // message.
        QCOMPARE(DefeitosDentroDe(pagina.operator->(), pagina->findChild<QWidget *>(u"pnlSecaoDados"_s))
                     .join(u"; "_s),
                 QString());
    }

    // A location whose type became inactive shows that type last, marked, and saves it again with the version
    // read; a main location wears the "Principal" badge.
    void paginaTipoInativoMantido()
    {
        TPaginaLocais pagina;
        TLocalTeste local;
        // Type 9 is not among the routed active types 2 and 3, so the page can know it only from
        // the location itself.
        local.IdTipo = 9;
        local.Tipo = "Quarentena";
        local.Principal = true;
        AbrirPrimeiro(pagina, {Local(local)}, Local(local));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(TextosCombo(pagina->cmbTipo),
                 (QStringList{u"Depósito"_s, u"Loja"_s, u"Quarentena (inativo)"_s}));
        // Index 2 is the added entry. Without it the combo would have nothing to select for type
        // 9, and saving could not send the type back.
        QCOMPARE(pagina->cmbTipo->currentIndex(), 2);
        QCOMPARE(DicaDoSelo(pagina.operator->()),
                 u"Principal | Local principal da unidade operacional atual."_s);
        QVERIFY(pagina->edtCodigo->isReadOnly());
        QVERIFY(!pagina->cmbTipo->isEnabled());
        pagina->chkAtivo->setFocus(Qt::TabFocusReason);
        // While viewing, the key must change nothing: the three flags remain on.
        pagina.Tecla(Qt::Key_Space);
        QCOMPARE(Marcas(*pagina), (QList<bool>{true, true, true}));

        // The version for the answer only. The request below must still carry 4, the version read
        // when the location was opened.
        local.Versao = 5;
        pagina.Servidor().Rotear("PUT", "/v1/locais-estoque/7", Json(200, Local(local)));
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QVERIFY(pagina->cmbTipo->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->edtCodigo));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> alteracoes =
            pagina.Sessao().Requisicoes("PUT", "/v1/locais-estoque/7");
        QCOMPARE(alteracoes.size(), 1);
        // The inactive type's id 9 goes back unchanged, although a new location would not be
        // offered that type.
        QCOMPARE(alteracoes.first().Corpo,
                 QByteArray("{\"codigo\":\"ALM01\",\"descricao_local_estoque\":\"Almoxarifado\","
                            "\"id_tipo_local_estoque\":9,\"principal\":true,\"permite_venda\":true,"
                            "\"ativo\":true,\"versao\":4}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    }

    // The question names the location by code and description (the code alone for a blank description); Yes
    // deletes without a version, searches again and says so.
    void paginaExclusao_data()
    {
        QTest::addColumn<QByteArray>("descricao");
        QTest::addColumn<QString>("pergunta");
        QTest::addRow("com descrição")
            << QByteArray("Almoxarifado") << u"Deseja realmente excluir \"ALM01 - Almoxarifado\"?"_s;
        // A description of spaces alone counts as blank, so the question drops the " - " together
        // with it.
        QTest::addRow("descrição em branco") << QByteArray("  ") << u"Deseja realmente excluir \"ALM01\"?"_s;
    }
    void paginaExclusao()
    {
        QFETCH(QByteArray, descricao);
        QFETCH(QString, pergunta);
        TPaginaLocais pagina;
        TLocalTeste local;
        local.Descricao = descricao;
        // Two answers in order: the first search finds the location, and the one the page makes
        // after deleting finds none.
        pagina.Servidor().RotearSequencia("GET", GListaTodos,
                                          {Json(200, Lista({Local(local)})), Json(200, Lista({}))});
        pagina.Servidor().Rotear("DELETE", "/v1/locais-estoque/7", Json(204, QByteArray()));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(),
                 u"1 local(is) de estoque carregado(s) da unidade atual."_s);

        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderSim();
        pagina->btnExcluirClick();
        // One question and then one notice, with no warning in between; the positions checked
        // below depend on that order.
        QCOMPARE(dialogos->Chamadas().size(), 2);
        QCOMPARE(dialogos->Chamadas().at(0).Tipo, TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(dialogos->Chamadas().at(0).Texto, pergunta);
        const QList<TRequisicaoGravada> exclusoes =
            pagina.Sessao().Requisicoes("DELETE", "/v1/locais-estoque/7");
        QCOMPARE(exclusoes.size(), 1);
        // The empty body shows that no version goes with the deletion.
        QCOMPARE(exclusoes.first().Corpo, QByteArray());
        // One search came from F5 and the other from the page itself after the deletion.
        QCOMPARE(pagina.Sessao().Requisicoes("GET", GListaTodos).size(), 2);
        QCOMPARE(dialogos->Chamadas().at(1).Tipo, TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(dialogos->Chamadas().at(1).Texto, u"Local de estoque excluído com sucesso."_s);
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    }

    // The type page: its register's route, and a description that stops at 50 characters at the keyboard.
    void paginaTiposLimitaDescricao()
    {
        TPaginaCadastroTeste<TTipoLocalEstoqueForm> pagina;
        // This page lists inactive types too (somente_ativos=false), while the combo of the
        // location page asks for the active ones alone.
        pagina.Servidor().Rotear("GET", "/v1/tipos-local-estoque?somente_ativos=false&pesquisa=",
                                 Json(200, Lista({Tipo(2, "Depósito")})));
        pagina.Abrir();
        QCOMPARE(pagina->windowTitle(), u"Tipos de Local de Estoque"_s);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Celula(0, 1), u"Depósito"_s);
        pagina.Tecla(Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(pagina->findChild<TCampoTexto *>(u"edtDescricao"_s)));
        // Sent key by key: of 51 characters the last one is not taken, leaving 50.
        QTest::keyClicks(QApplication::focusWidget(), QString(51, u'x'));
        QCOMPARE(pagina->findChild<TCampoTexto *>(u"edtDescricao"_s)->text(), QString(50, u'x'));
    }

    // Against the API simulator as a person goes: a type created on its page, a location created with it,
    // made the unit's main location (the former one loses the role), edited and deleted.
    void simuladorTipoELocal()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        // This test has its own server and session, apart from FSessao. The session is declared
        // later and is therefore destroyed first.
        TSimuladorAPI simulador;
        QVERIFY(simulador.Iniciar(0) > 0);
        const std::unique_ptr<TSessaoGerenciador> sessao =
            EntrarComoAdministradorNoSimulador(simulador.Origem());
        // Borrowed, as the empty deleter shows: the unique_ptr above remains the owner and must
        // outlive the clients that use this context.
        const std::shared_ptr<ISessaoContextoAutenticado> contexto(sessao.get(),
                                                                   [](ISessaoContextoAutenticado *) {});
        TDialogosRoteirizadosInstalados dialogos;

        {
            // The block closes the type page before the location page opens, so the new type
            // reaches the second page by way of the server.
            const std::unique_ptr<TTipoLocalEstoqueForm> tipos =
                AbrirNoSimulador<TTipoLocalEstoqueForm>(*sessao);
            QVERIFY(tipos);
            tipos->btnNovoClick();
            tipos->findChild<TCampoTexto *>(u"edtDescricao"_s)->setText(u"Câmara fria"_s);
            tipos->btnSalvarClick();
            QCOMPARE(tipos->EstadoCrud(), ecVisualizando);
        }

        const std::unique_ptr<TLocalEstoqueForm> pagina = AbrirNoSimulador<TLocalEstoqueForm>(*sessao);
        QVERIFY(pagina);
        pagina->btnPesquisarClick();
        // The simulator's starting data, with "01" as the main location. The later checks build on
        // it: that role moves away, and three rows remain at the end.
        QCOMPARE(TextosLinhasGrade(pagina->findChild<QTableWidget *>(u"grdResultados"_s)),
                 (QStringList{u"01 | Depósito principal | Depósito | Sim | Sim | Sim"_s,
                              u"02 | Área de vendas | Loja | Não | Sim | Sim"_s,
                              u"09 | Avarias | Quarentena | Não | Não | Não"_s}));

        pagina->btnNovoClick();
        // Found by text, because the position of the new type in the list is not assumed; findText
        // gives -1 when it is absent.
        const int camara = pagina->cmbTipo->findText(u"Câmara fria"_s);
        QVERIFY(camara >= 0);
        pagina->cmbTipo->setCurrentIndex(camara);
        pagina->edtCodigo->setText(u"CF1"_s);
        pagina->edtDescricao->setText(u"Câmara fria do açougue"_s);
        pagina->btnSalvarClick();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        // Kept because the page's record changes later; the id finds the row again and proves the
        // deletion.
        const int id = pagina->RegistroAtual()->Id;

        pagina->btnEditarClick();
        // Uses click() so that the page sees a user's action, as the flag rules expect.
        pagina->chkPrincipal->click();
        pagina->edtDescricao->setText(u"Câmara fria"_s);
        pagina->btnSalvarClick();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        // Two after one creation and one change, so the page holds the record as the server
        // returned it after the edit.
        QCOMPARE(pagina->RegistroAtual()->Versao, Q_INT64_C(2));
        QVERIFY(pagina->RegistroAtual()->Principal);

        const TLocalEstoqueAcessoRemoto api(sessao->ClienteHTTP(), contexto);
        // Asks for active locations only, which is enough because a main location is always
        // active. The single result shows that "01" lost the role.
        QStringList principais;
        for (const TLocalEstoque &local : api.Listar(QString(), 1))
            if (local.Principal)
                principais.append(local.Codigo + u' ' + local.DescricaoTipo);
        QCOMPARE(principais, (QStringList{u"CF1 Câmara fria"_s}));

        pagina->btnVoltarClick();
        pagina->btnPesquisarClick();
        // Looks for the row by id, since the place of "CF1" in the list is not assumed.
        int linha = 0;
        while (linha < pagina->Registros().size() && pagina->Registros().at(linha).Id != id)
            ++linha;
        QCOMPARE(pagina->Registros().at(linha).Codigo, u"CF1"_s);
        // Makes this the current row before deleting, so that the deletion applies to the test's
        // own location.
        pagina->findChild<QTableWidget *>(u"grdResultados"_s)->setCurrentCell(linha, 0);
        dialogos->ResponderSim();
        pagina->btnExcluirClick();
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).size(), 1);
        // Three locations at the start, one added and one deleted.
        QCOMPARE(pagina->Registros().size(), 3);
        QVERIFY(
            DescreverFalhaAPI([&] { api.Obter(id); }).startsWith(u"EHTTPErro REGISTRO_NAO_ENCONTRADO 404"_s));
        // The registry is static and would outlive this test, so the pages registered in it are
        // removed.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
};

QUELVORA_TESTE_MAIN(tst_locais_estoque, TTesteLocaisEstoque)

} // namespace tst_locais_estoque

#include "tst_locais_estoque.moc"
