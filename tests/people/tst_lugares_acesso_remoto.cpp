/*
 * Checks the remote access classes for postal codes, countries, states and cities, and the search
 * sources built on them, at the level of the HTTP messages. A test scripts an answer for a method
 * and target, calls a class, then compares the single recorded request and the object read from
 * the body. Other tests pass bad arguments or no session and require that nothing was recorded.
 * The fake API is built once and shared by the class, and is restarted before every test or data
 * row, so each starts with its own routes and requests.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "people/places/cep_acesso_remoto.h"
#include "people/places/geografia_acesso_remoto.h"
#include "people/places/geografia_fonte_pesquisa.h"
#include "tests/people/api_pessoas_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace tst_lugares_acesso_remoto {

namespace {

// A complete country. The reader tests derive faulty bodies from it by replacing exact pieces of
// text, so a change in spelling or member order here can leave a replacement with nothing to find
// and the body intact.
const QByteArray GBrasil =
    "{\"id_pais\":1,\"uuid_pais\":\"u-1\",\"nome_pais\":\"Brasil\",\"codigo_bacen\":1058,"
    "\"codigo_iso_2\":\"BR\",\"codigo_iso_3\":\"BRA\",\"ativo\":true,\"em_uso\":true,"
    "\"versao\":4}";

// A country with filler ISO codes, not in use and without a uuid. The tests with several countries
// tell them apart by id, BACEN code and name.
QByteArray Pais(int AId, int ABacen, const QByteArray &ANome)
{
    return "{\"id_pais\":" + QByteArray::number(AId) + ",\"nome_pais\":\"" + ANome +
           "\",\"codigo_bacen\":" + QByteArray::number(ABacen) +
           ",\"codigo_iso_2\":\"XX\",\"codigo_iso_3\":\"XXX\",\"ativo\":true,\"em_uso\":false,\"versao\":1}";
}

// A Brazilian state with IBGE code 35, in use, at version 2. The name and abbreviation are
// inserted as they are, so an accent has to arrive already written as a JSON escape.
QByteArray Estado(int AId, const QByteArray &ASigla, const QByteArray &ANome)
{
    return "{\"id_estado\":" + QByteArray::number(AId) +
           ",\"id_pais\":1,\"nome_pais\":\"Brasil\","
           "\"codigo_bacen_pais\":1058,\"codigo_iso_2_pais\":\"BR\",\"nome_estado\":\"" +
           ANome + "\",\"sigla_estado\":\"" + ASigla +
           "\",\"codigo_ibge\":35,\"ativo\":true,\"em_uso\":true,\"versao\":2}";
}

// A city with all the members the tests read, the optional uuid included. It too is cut and
// altered by text replacement, and the closing brace must stay last because one test removes it
// and puts it back.
const QByteArray GCampinas = "{\"id_cidade\":77,\"nome_cidade\":\"Campinas\",\"sigla_estado\":\"SP\","
                             "\"nome_estado\":\"S\\u00e3o Paulo\",\"id_estado\":25,\"codigo_ibge\":3509502,"
                             "\"nome_pais\":\"Brasil\",\"codigo_iso_2_pais\":\"BR\",\"ativo\":true,"
                             "\"em_uso\":false,\"versao\":9,\"uuid_cidade\":\"u-77\"}";

// Builds a list answer; the second argument sets the next-page flag, so tests can check it apart
// from the elements.
QByteArray Pagina(const QList<QByteArray> &AElementos, bool AProxima = false)
{
    QByteArray corpo = "{\"dados\":[";
    // The comma goes before each element but the first, so an empty list gives a valid "[]".
    for (qsizetype i = 0; i < AElementos.size(); ++i)
        corpo += (i ? "," : "") + AElementos.at(i);
    return corpo + "],\"tem_proxima_pagina\":" + (AProxima ? "true" : "false") + "}";
}

// A full postal code answer. The leading zero is why the code is kept as text: as a number,
// 01310100 would lose it.
const QByteArray GCEP = "{\"cep\":\"01310100\",\"id_cidade\":12,\"codigo_ibge\":3550308,"
                        "\"nome_cidade\":\"S\\u00e3o Paulo\",\"sigla_estado\":\"SP\","
                        "\"logradouro\":\"Avenida Paulista\",\"bairro\":\"Bela Vista\","
                        "\"complemento\":\"de 612 a 1510 - lado par\",\"origem\":\"correios\"}";

} // namespace

// The helpers forward to the shared FAPI, which exists between initTestCase and cleanupTestCase.
// The objects under test are created inside the tests, since they hold the HTTP client and the
// session context they are given.
class TTesteLugaresAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TAPIPessoasTeste> FAPI;

    // A reference into FAPI, valid while it lives; the tests use it to add routes.
    TServidorHTTPFalso &Servidor() { return FAPI->Servidor(); }
    THTTP *HTTP() const { return FAPI->HTTP(); }
    // The context with a session; the tests of the missing session pass TContextoSemSessao in its
    // place.
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto() { return TAPIPessoasTeste::Contexto(); }

private slots:
    // Qt Test calls this once before the first test, so the fake server is set up a single time
    // for the class.
    void initTestCase() { FAPI = std::make_unique<TAPIPessoasTeste>(); }
    // Runs before every test function and before every data row, so the counts of recorded
    // requests start afresh.
    void init() { FAPI->Recomecar(); }
    // Destroys the fake API while the application still exists, instead of leaving it to the
    // destructor of the test object.
    void cleanupTestCase() { FAPI.reset(); }

    // Postal codes

    void cepConsultaSemBrancosEmTodosOsMembros()
    {
        Servidor().Rotear("GET", "/v1/ceps/01310100", TRespostaRoteirizada::Json(200, GCEP));
        TCEPAcessoRemoto cep(HTTP(), Contexto());
        // The tab and the spaces are removed before the check and before the path is built: "
        // \t01310100 " becomes /v1/ceps/01310100.
        const TCEPConsulta consulta = cep.Consultar(QStringLiteral(" \t01310100 "));
        // Fetches the recorded request and at the same time expects it to be the only one.
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("GET"));
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/ceps/01310100"));
        QCOMPARE(consulta.CEP, QStringLiteral("01310100"));
        // From here each member is compared with its own value in GCEP, so two members swapped in
        // the reader would show.
        QCOMPARE(consulta.IdCidade, 12);
        QCOMPARE(consulta.CodigoIbge, 3550308);
        QCOMPARE(consulta.NomeCidade, QStringLiteral("São Paulo"));
        QCOMPARE(consulta.SiglaEstado, QStringLiteral("SP"));
        QCOMPARE(consulta.Logradouro, QStringLiteral("Avenida Paulista"));
        QCOMPARE(consulta.NomeBairro, QStringLiteral("Bela Vista"));
        QCOMPARE(consulta.ComplementoCEP, QStringLiteral("de 612 a 1510 - lado par"));
        QCOMPARE(consulta.Origem, QStringLiteral("correios"));
    }

    // Each row is refused for a different reason: a foreign character, a length on either side of
    // eight, no text, or something other than an ASCII digit.
    void cepMalFormadoNaoEnvia_data()
    {
        QTest::addColumn<QString>("cep");
        QTest::newRow("com hífen") << QStringLiteral("01310-100");
        QTest::newRow("sete dígitos") << QStringLiteral("0131010");
        QTest::newRow("nove dígitos") << QStringLiteral("013101000");
        QTest::newRow("vazio") << QString();
        // Eight full-width digits. Unicode classes them as digits, so a check by QChar::isDigit
        // would let them through; the rule here takes 0 to 9 alone.
        QTest::newRow("dígitos de outra escrita") << QStringLiteral("０１３１０１００");
        QTest::newRow("letra") << QStringLiteral("0131010A");
    }

    // The same text is given to the query and to the free function, so both have to apply one
    // rule. The query must fail before sending, which the empty list of new requests confirms.
    void cepMalFormadoNaoEnvia()
    {
        QFETCH(QString, cep);
        TCEPAcessoRemoto consulta(HTTP(), Contexto());
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { consulta.Consultar(cep); }),
                 QStringLiteral("O CEP deve possuir exatamente oito dígitos."));
        QVERIFY(FAPI->Novas().isEmpty());
        QCOMPARE(EhCEPValido(cep), false);
    }

    // The rule is about format alone: eight zeros pass. It does no trimming itself, so a space
    // plus seven digits fails although the length is eight; Consultar trims before using it.
    void cepValidoNaoApara()
    {
        QVERIFY(EhCEPValido(QStringLiteral("00000000")));
        QVERIFY(!EhCEPValido(QStringLiteral(" 0000000")));
    }

    // Fixes the order of the checks. "x" is malformed, but without a session the session error
    // comes first. In the constructor the HTTP client is checked before the context, so two nulls
    // report AHTTP.
    void cepSessaoAntesDoFormato()
    {
        TCEPAcessoRemoto consulta(HTTP(), std::make_shared<TContextoSemSessao>());
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { consulta.Consultar(QStringLiteral("x")); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
        QCOMPARE(MensagemDaFalha<EArgumentNilException>([&] { TCEPAcessoRemoto(nullptr, nullptr); }),
                 QStringLiteral("AHTTP"));
        QCOMPARE(MensagemDaFalha<EArgumentNilException>([&] { TCEPAcessoRemoto(HTTP(), nullptr); }),
                 QStringLiteral("AContexto"));
    }

    // Separates members that may be faulty from those that may not. A city id that is null, text
    // or absent reads as 0, and a null street is tolerated, while a missing origin or an oversized
    // id stops the reading.
    void cepLeitor_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("idCidade");
        QTest::addColumn<QString>("erro"); // empty: read without error; "JSON": the JSON layer's error

        // The body is copied first because GCEP is constant and replace changes the array it is
        // called on.
        QTest::newRow("id_cidade nulo")
            << QByteArray(GCEP).replace("\"id_cidade\":12", "\"id_cidade\":null") << 0 << QString();
        // Text is not converted to a number: "12" in quotes gives 0, not 12.
        QTest::newRow("id_cidade em texto")
            << QByteArray(GCEP).replace("\"id_cidade\":12", "\"id_cidade\":\"12\"") << 0 << QString();
        QTest::newRow("sem id_cidade") << QByteArray(GCEP).replace("\"id_cidade\":12,", "") << 0 << QString();
        QTest::newRow("logradouro nulo")
            << QByteArray(GCEP).replace("\"Avenida Paulista\"", "null") << 12 << QString();
        // The value is 2^32 + 12. Cut to 32 bits it would become 12, the right city's id, so the
        // row proves that the overflow is reported and not wrapped.
        QTest::newRow("id_cidade além de 32 bits")
            << QByteArray(GCEP).replace("\"id_cidade\":12", "\"id_cidade\":4294967308") << 0
            << QStringLiteral("JSON");
        QTest::newRow("sem origem") << QByteArray(GCEP).replace(",\"origem\":\"correios\"", "") << 0
                                    << QStringLiteral("JSON");
        // Valid JSON that is not an object gets the postal code's own message, not the JSON
        // layer's.
        QTest::newRow("lista") << QByteArray("[]") << 0 << QStringLiteral("A API retornou um CEP inválido.");
        QTest::newRow("texto") << QByteArray("\"01310100\"") << 0
                               << QStringLiteral("A API retornou um CEP inválido.");
    }

    // Takes one of three paths by the "erro" column: a normal read, an error of the JSON layer, or
    // an HTTP error with known words. In the first, the abbreviation is compared too, so
    // tolerating one bad member must not disturb the others.
    void cepLeitor()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(int, idCidade);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/ceps/01310100", TRespostaRoteirizada::Json(200, corpo));
        TCEPAcessoRemoto cep(HTTP(), Contexto());
        if (erro.isEmpty()) {
            const TCEPConsulta consulta = cep.Consultar(QStringLiteral("01310100"));
            QCOMPARE(consulta.IdCidade, idCidade);
            QCOMPARE(consulta.SiglaEstado, QStringLiteral("SP"));
        } else if (erro == QStringLiteral("JSON")) {
            // The query is run once for each of the two checks, and the route answers both times.
            QVERIFY(MensagemDaFalha<EJSONParseException>([&] {
                        cep.Consultar(QStringLiteral("01310100"));
                    }).size() > 0);
            QVERIFY(!MensagemDaFalha<EJSONParseException>([&] {
                         cep.Consultar(QStringLiteral("01310100"));
                     }).startsWith(QStringLiteral("outra")));
        } else {
            // A try block is used here because the code and the status are checked besides the
            // message. QFAIL returns from the test, so a query that raises nothing is reported as
            // a failure.
            try {
                cep.Consultar(QStringLiteral("01310100"));
                QFAIL("sem erro");
            } catch (const EHTTPErro &e) {
                QCOMPARE(e.Message(), erro);
                QCOMPARE(e.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
                // The status is 200: the server answered well and the fault is in the body, which
                // RESPOSTA_INVALIDA tells apart from a refusal by the server.
                QCOMPARE(e.CodigoStatusHTTP(), 200);
            }
        }
    }

    // An error answer must reach the caller with the server's own code, message and status, not
    // with a general text. The message is decoded on the way, from the JSON escape to the accented
    // letter.
    void cepErroDoServidorChegaComSeuCodigo()
    {
        Servidor().Rotear("GET", "/v1/ceps/99999999",
                          TAPIPessoasTeste::ErroAPI(404, "CEP_NAO_ENCONTRADO", "CEP n\\u00e3o encontrado."));
        TCEPAcessoRemoto cep(HTTP(), Contexto());
        try {
            cep.Consultar(QStringLiteral("99999999"));
            QFAIL("sem erro");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoErro(), QStringLiteral("CEP_NAO_ENCONTRADO"));
            QCOMPARE(e.Message(), QStringLiteral("CEP não encontrado."));
            QCOMPARE(e.CodigoStatusHTTP(), 404);
        }
    }

    // Geography: bodies

    void corposDaGeografia_data()
    {
        // One table serves the three kinds of place; the number chooses the class, the data
        // structure and the answer in the test below.
        QTest::addColumn<int>("nivel"); // 0 country, 1 state, 2 city
        QTest::addColumn<bool>("atualizar");
        QTest::addColumn<qint64>("versao");
        QTest::addColumn<int>("codigoIbge");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QByteArray>("corpo");

        QTest::newRow("país novo sem versão")
            << 0 << false << qint64(0) << 0 << QByteArray("POST") << QByteArray("/v1/paises")
            << QByteArray(
                   "{\"nome_pais\":\"Rep\\u00FAblica \\\"X\\\"\",\"codigo_bacen\":1058,\"codigo_iso_2\":"
                   "\"BR\",\"codigo_iso_3\":\"\",\"ativo\":true}");
        QTest::newRow("país alterado com versão")
            << 0 << true << qint64(4) << 0 << QByteArray("PUT") << QByteArray("/v1/paises/1")
            << QByteArray(
                   "{\"nome_pais\":\"Rep\\u00FAblica \\\"X\\\"\",\"codigo_bacen\":1058,\"codigo_iso_2\":"
                   "\"BR\",\"codigo_iso_3\":\"\",\"ativo\":true,\"versao\":4}");
        // A version of 0 counts as unknown, so even a change leaves the member out.
        QTest::newRow("país alterado com versão 0 vai sem ela")
            << 0 << true << qint64(0) << 0 << QByteArray("PUT") << QByteArray("/v1/paises/1")
            << QByteArray(
                   "{\"nome_pais\":\"Rep\\u00FAblica \\\"X\\\"\",\"codigo_bacen\":1058,\"codigo_iso_2\":"
                   "\"BR\",\"codigo_iso_3\":\"\",\"ativo\":true}");
        // An IBGE code of 0 becomes null in the body; the member itself is still sent.
        QTest::newRow("estado sem IBGE")
            << 1 << false << qint64(0) << 0 << QByteArray("POST") << QByteArray("/v1/estados")
            << QByteArray(
                   "{\"id_pais\":1,\"nome_estado\":\"Rep\\u00FAblica \\\"X\\\"\",\"sigla_estado\":\"SP\","
                   "\"codigo_ibge\":null,\"ativo\":true}");
        QTest::newRow("estado com IBGE e versão")
            << 1 << true << qint64(7) << 35 << QByteArray("PUT") << QByteArray("/v1/estados/1")
            << QByteArray(
                   "{\"id_pais\":1,\"nome_estado\":\"Rep\\u00FAblica \\\"X\\\"\",\"sigla_estado\":\"SP\","
                   "\"codigo_ibge\":35,\"ativo\":true,\"versao\":7}");
        // Two rules in one row: a negative IBGE code also becomes null, and version 3 is sent
        // although the record is new.
        QTest::newRow("cidade nova com versão acima de 0")
            << 2 << false << qint64(3) << -1 << QByteArray("POST") << QByteArray("/v1/cidades")
            << QByteArray(
                   "{\"id_estado\":25,\"nome_cidade\":\"Rep\\u00FAblica \\\"X\\\"\",\"codigo_ibge\":null,"
                   "\"ativo\":true,\"versao\":3}");
        // A change with a real IBGE code and no version. The id 1 appears in the path and is
        // absent from the body, where id_estado is the parent.
        QTest::newRow("cidade alterada")
            << 2 << true << qint64(0) << 3509502 << QByteArray("PUT") << QByteArray("/v1/cidades/1")
            << QByteArray(
                   "{\"id_estado\":25,\"nome_cidade\":\"Rep\\u00FAblica \\\"X\\\"\",\"codigo_ibge\":3509502,"
                   "\"ativo\":true}");
    }

    // "versao" goes only when above 0, for a new record and a change alike; the id stays in the path.
    void corposDaGeografia()
    {
        QFETCH(int, nivel);
        QFETCH(bool, atualizar);
        QFETCH(qint64, versao);
        QFETCH(int, codigoIbge);
        QFETCH(QByteArray, metodo);
        QFETCH(QByteArray, alvo);
        QFETCH(QByteArray, corpo);
        // The same name for all three kinds, in plain text; the expected bodies hold its escaped
        // form.
        const QString nome = QStringLiteral("República \"X\"");
        // The answers differ from what was sent, so the checks on the returned object prove it was
        // read from the answer and not copied from the argument.
        const QByteArray respostas[] = {GBrasil, Estado(1, "SP", "S\\u00e3o Paulo"), GCampinas};
        // A creation is answered with 201 and a change with 200, the status each call has to
        // accept.
        Servidor().Rotear(metodo, alvo, TRespostaRoteirizada::Json(atualizar ? 200 : 201, respostas[nivel]));
        if (nivel == 0) {
            TPaisAcessoRemoto api(HTTP(), Contexto());
            // Filled by position: BACEN code, the two ISO codes, name, active, version. The third
            // ISO code is sent empty and comes back as "BRA".
            const TPaisGravacao dados{1058, QStringLiteral("BR"), QString(), nome, true, versao};
            const TPais pais = atualizar ? api.Atualizar(1, dados) : api.Criar(dados);
            QCOMPARE(pais.CodigoISO3, QStringLiteral("BRA"));
        } else if (nivel == 1) {
            TEstadoAcessoRemoto api(HTTP(), Contexto());
            // Here the order is country id, IBGE code, abbreviation, name, active, version. The
            // first two are both integers, so the compiler would not notice them swapped, but the
            // expected body would.
            const TEstadoGravacao dados{1, codigoIbge, QStringLiteral("SP"), nome, true, versao};
            const TEstado estado = atualizar ? api.Atualizar(1, dados) : api.Criar(dados);
            QCOMPARE(estado.Nome, QStringLiteral("São Paulo"));
        } else {
            TCidadeAcessoRemoto api(HTTP(), Contexto());
            const TCidadeGravacao dados{25, codigoIbge, nome, true, versao};
            const TCidade cidade = atualizar ? api.Atualizar(1, dados) : api.Criar(dados);
            // The change was made on id 1 and the answer says 77; the returned id is the answer's.
            QCOMPARE(cidade.Id, 77);
        }
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, metodo);
        QCOMPARE(requisicao.Alvo, alvo);
        // Compared byte for byte, so the order of the members and the escapes are part of what is
        // checked.
        QCOMPARE(requisicao.Corpo, corpo);
    }

    // Geography: list paths and guards

    void caminhosDasListas_data()
    {
        // The number selects a call in the switch below, and the target is what that call must
        // produce.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QByteArray>("alvo");
        // Each accented letter is encoded from its UTF-8 bytes, a space becomes %20 and the
        // ampersand %26. An ampersand left as it is would end the search text and begin another
        // parameter.
        QTest::newRow("países, todos")
            << 0
            << QByteArray("/v1/paises?pagina=1&tamanho_pagina=50&pesquisa=S%C3%A3o%20Tom%C3%A9%20%26%20X&"
                          "situacao=todos");
        // The spaces around the text are kept and encoded, since a list search does no trimming. A
        // page size of 200 is the largest accepted.
        QTest::newRow("estados, inativos")
            << 1
            << QByteArray(
                   "/v1/estados?pagina=2&tamanho_pagina=200&pesquisa=%20s%C3%A3o%20&situacao=inativos");
        // The plain city list sends no situacao at all, unlike the register's list in the next
        // rows. A page size of 1 is the smallest accepted.
        QTest::newRow("cidades, sem situação")
            << 2 << QByteArray("/v1/cidades?pagina=3&tamanho_pagina=1&pesquisa=a%26b");
        QTest::newRow("cidades do cadastro, inativas")
            << 3 << QByteArray("/v1/cidades?pagina=1&tamanho_pagina=20&pesquisa=&situacao=inativos");
        QTest::newRow("cidades do cadastro, todas")
            << 4 << QByteArray("/v1/cidades?pagina=1&tamanho_pagina=20&pesquisa=&situacao=todos");
        QTest::newRow("países, ativos")
            << 5 << QByteArray("/v1/paises?pagina=1&tamanho_pagina=20&pesquisa=&situacao=ativos");
    }

    // The route exists for the expected target, and the recorded target is compared as well, so a
    // difference shows as two readable texts.
    void caminhosDasListas()
    {
        QFETCH(int, caso);
        QFETCH(QByteArray, alvo);
        // No elements but a next page: the flag has to come from the answer, not be worked out
        // from the number of rows.
        Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, Pagina({}, true)));
        TPaisAcessoRemoto paises(HTTP(), Contexto());
        TEstadoAcessoRemoto estados(HTTP(), Contexto());
        TCidadeAcessoRemoto cidades(HTTP(), Contexto());
        bool proxima = false;
        switch (caso) {
        case 0:
            proxima = paises.Listar(1, 50, QStringLiteral("São Tomé & X"), psTodos).TemProximaPagina;
            break;
        case 1:
            proxima = estados.Listar(2, 200, QStringLiteral(" são "), esInativos).TemProximaPagina;
            break;
        case 2:
            proxima = cidades.Listar(3, 1, QStringLiteral("a&b")).TemProximaPagina;
            break;
        case 3:
            proxima = cidades.ListarCadastro(1, 20, QString(), csInativas).TemProximaPagina;
            break;
        case 4:
            proxima = cidades.ListarCadastro(1, 20, QString(), csTodas).TemProximaPagina;
            break;
        // Covers the last row, number 5, which tries the active filter on countries.
        default:
            proxima = paises.Listar(1, 20, QString(), psAtivos).TemProximaPagina;
        }
        QCOMPARE(FAPI->UnicaRequisicao().Alvo, alvo);
        QVERIFY(proxima);
    }

    // The expected message is just the name of the parameter at fault. The values sit next to the
    // limits: page 0, size 0 and size 201.
    void paginacaoRecusadaNaoEnvia_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("página 0") << 0 << 20 << QStringLiteral("APagina");
        QTest::newRow("tamanho 0") << 1 << 0 << QStringLiteral("ATamanhoPagina");
        QTest::newRow("tamanho 201") << 1 << 201 << QStringLiteral("ATamanhoPagina");
    }

    // Runs the four listing calls with the same bad values, so they can't come to differ in their
    // limits or messages.
    void paginacaoRecusadaNaoEnvia()
    {
        QFETCH(int, pagina);
        QFETCH(int, tamanho);
        QFETCH(QString, mensagem);
        TPaisAcessoRemoto paises(HTTP(), Contexto());
        TEstadoAcessoRemoto estados(HTTP(), Contexto());
        TCidadeAcessoRemoto cidades(HTTP(), Contexto());
        // The lambdas capture by reference and are run before this function ends, so the row's
        // values are still alive when they are called.
        const QList<std::function<void()>> chamadas = {
            [&] { paises.Listar(pagina, tamanho, QString(), psTodos); },
            [&] { estados.Listar(pagina, tamanho, QString(), esTodos); },
            [&] { cidades.Listar(pagina, tamanho, QString()); },
            [&] { cidades.ListarCadastro(pagina, tamanho, QString(), csTodas); }};
        for (const auto &chamada : chamadas)
            QCOMPARE(MensagemDaFalha<EArgumentOutOfRangeException>(chamada), mensagem);
        // Checked once after the loop: not one of the four calls reached the server.
        QVERIFY(FAPI->Novas().isEmpty());
    }

    // The arguments are chosen to tell the order of the checks. Page 0 and city 0 would be refused
    // by themselves, so getting the session message shows that it is looked at first.
    void semSessaoNadaEnvia()
    {
        const auto semSessao = std::make_shared<TContextoSemSessao>();
        TPaisAcessoRemoto paises(HTTP(), semSessao);
        TCidadeAcessoRemoto cidades(HTTP(), semSessao);
        const QString mensagem = QStringLiteral("Não existe uma sessão autenticada.");
        // The session is checked before the arguments.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { paises.Listar(0, 0, QString(), psTodos); }),
                 mensagem);
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { cidades.Obter(0); }), mensagem);
        // Here the id is valid, which shows that a deletion needs a session too.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { paises.Excluir(1); }), mensagem);
        QVERIFY(FAPI->Novas().isEmpty());
    }

    // City ids must be positive. Both ways of reading a city refuse zero and negative ids with the
    // same message and send nothing.
    void cidadeSemIdNaoEnvia()
    {
        TCidadeAcessoRemoto cidades(HTTP(), Contexto());
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { cidades.Obter(0); }),
                 QStringLiteral("A cidade deve ser informada."));
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { cidades.ObterCadastro(-3); }),
                 QStringLiteral("A cidade deve ser informada."));
        QVERIFY(FAPI->Novas().isEmpty());
    }

    void obterEExcluir()
    {
        // The three routes have different targets, so they can be set together at the start.
        Servidor().Rotear("GET", "/v1/cidades/77?situacao=todos", TRespostaRoteirizada::Json(200, GCampinas));
        Servidor().Rotear("DELETE", "/v1/paises/0", TRespostaRoteirizada::Texto(204, QByteArray()));
        // A successful status with a body, set to be refused: the deletion below must not take 200
        // for 204.
        Servidor().Rotear("DELETE", "/v1/estados/5", TRespostaRoteirizada::Json(200, "{}"));
        TCidadeAcessoRemoto cidades(HTTP(), Contexto());
        const TCidade cidade = cidades.ObterCadastro(77);
        QCOMPARE(FAPI->UnicaRequisicao().Alvo, QByteArray("/v1/cidades/77?situacao=todos"));
        // The uuid is optional in the reader, so its presence is worth checking here.
        QCOMPARE(cidade.Uuid, QStringLiteral("u-77"));
        QCOMPARE(cidade.IdEstado, 25);
        QCOMPARE(cidade.CodigoIBGE, 3509502);
        QCOMPARE(cidade.NomeEstado, QStringLiteral("São Paulo"));
        QCOMPARE(cidade.NomePais, QStringLiteral("Brasil"));
        QCOMPARE(cidade.CodigoISO2Pais, QStringLiteral("BR"));
        QCOMPARE(cidade.Ativo, true);
        QCOMPARE(cidade.Versao, qint64(9));

        // Countries and states check no id: 0 goes to the server as it is.
        FAPI->Marcar();
        // FAPI was marked just before, so the city request above no longer counts and the deletion
        // can be fetched as the only new one.
        TPaisAcessoRemoto(HTTP(), Contexto()).Excluir(0);
        const TRequisicaoGravada exclusao = FAPI->UnicaRequisicao();
        QCOMPARE(exclusao.Metodo, QByteArray("DELETE"));
        QCOMPARE(exclusao.Alvo, QByteArray("/v1/paises/0"));
        // A deletion expects 204 and nothing else.
        TEstadoAcessoRemoto estados(HTTP(), Contexto());
        // SemExcecao() is the value for a call that raised nothing; being different from it is
        // enough, and the words of the error are left open.
        QVERIFY(MensagemDaFalha<EHTTPErro>([&] { estados.Excluir(5); }) != SemExcecao());
    }

    // Geography: readers

    void leitoresDaGeografia_data()
    {
        // The numbers follow the order country, state, city, and index the list of targets in the
        // test below.
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");     // empty: read; "JSON": the JSON layer's error; else EHTTPErro
        QTest::addColumn<QString>("esperado"); // what the read gives, as "field=value"

        QTest::newRow("país completo") << 0 << GBrasil << QString() << QStringLiteral("uuid=u-1");
        // A country without its uuid is still read, with an empty one, while the next row shows
        // that the third ISO code is required.
        QTest::newRow("país sem uuid") << 0 << QByteArray(GBrasil).replace("\"uuid_pais\":\"u-1\",", "")
                                       << QString() << QStringLiteral("uuid=");
        QTest::newRow("país sem codigo_iso_3")
            << 0 << QByteArray(GBrasil).replace("\"codigo_iso_3\":\"BRA\",", "") << QStringLiteral("JSON")
            << QString();
        // The text "true" is not taken for a boolean; in a country this member has to have the
        // right type.
        QTest::newRow("país com em_uso em texto")
            << 0 << QByteArray(GBrasil).replace("\"em_uso\":true", "\"em_uso\":\"true\"")
            << QStringLiteral("JSON") << QString();
        // Replaces the BACEN code with a number that does not fit in 32 bits, which must be an
        // error and not a shortened value.
        QTest::newRow("país com código além de 32 bits")
            << 0 << QByteArray(GBrasil).replace("1058", "99999999999") << QStringLiteral("JSON") << QString();
        QTest::newRow("país em lista")
            << 0 << QByteArray("[]") << QStringLiteral("A API retornou dados inválidos para o país.")
            << QString();
        // States are read with more tolerance for some members: an abbreviation that is absent or
        // null gives empty text, an IBGE code in quotes gives 0, and a null name gives an empty
        // name.
        QTest::newRow("estado sem sigla") << 1 << Estado(5, "SP", "X").replace("\"sigla_estado\":\"SP\",", "")
                                          << QString() << QStringLiteral("sigla=");
        QTest::newRow("estado com sigla nula")
            << 1 << Estado(5, "SP", "X").replace("\"SP\"", "null") << QString() << QStringLiteral("sigla=");
        QTest::newRow("estado com IBGE em texto")
            << 1 << Estado(5, "SP", "X").replace("\"codigo_ibge\":35", "\"codigo_ibge\":\"35\"") << QString()
            << QStringLiteral("ibge=0");
        QTest::newRow("estado com nome nulo")
            << 1 << Estado(5, "SP", "X").replace("\"X\"", "null") << QString() << QStringLiteral("nome=");
        // Tolerance has its limit: a state without em_uso is an error.
        QTest::newRow("estado sem em_uso") << 1 << Estado(5, "SP", "X").replace(",\"em_uso\":true", "")
                                           << QStringLiteral("JSON") << QString();
        QTest::newRow("estado em texto")
            << 1 << QByteArray("\"SP\"") << QStringLiteral("A API retornou dados inválidos para o estado.")
            << QString();
        // The four members a city can't do without. The rest take their defaults: zero, empty or
        // false.
        QTest::newRow("cidade mínima")
            << 2
            << QByteArray(
                   "{\"id_cidade\":7,\"nome_cidade\":\"X\",\"sigla_estado\":\"SP\",\"nome_estado\":\"Y\"}")
            << QString() << QStringLiteral("minima");
        // Optional members of the wrong type are treated as absent. The id_estado "25" is not
        // converted, and the number 1 is not taken for true, so the result equals the minimal
        // city.
        QTest::newRow("cidade com membros de outro tipo")
            << 2
            << QByteArray(
                   "{\"id_cidade\":7,\"nome_cidade\":\"X\",\"sigla_estado\":\"SP\",\"nome_estado\":\"Y\","
                   "\"id_estado\":\"25\",\"ativo\":\"sim\",\"em_uso\":1,\"versao\":\"9\",\"nome_pais\":3}")
            << QString() << QStringLiteral("minima");
        // One above the largest signed 32-bit integer. A member of the right type but out of range
        // is an error, where one of the wrong type is ignored.
        QTest::newRow("cidade com id_estado além de 32 bits")
            << 2 << QByteArray(GCampinas).replace("\"id_estado\":25", "\"id_estado\":2147483648")
            << QStringLiteral("JSON") << QString();
        QTest::newRow("cidade sem nome_estado")
            << 2 << QByteArray(GCampinas).replace("\"nome_estado\":\"S\\u00e3o Paulo\",", "")
            << QStringLiteral("JSON") << QString();
        // The JSON value null is valid text for the parser, so the refusal has to come from the
        // check for an object.
        QTest::newRow("cidade nula") << 2 << QByteArray("null")
                                     << QStringLiteral("A API retornou uma cidade inválida.") << QString();
    }

    // The reading is wrapped in one lambda so that the three outcomes, a value, a JSON error and
    // an HTTP error, run the same code. Whatever is read is reduced to one text and compared with
    // "esperado".
    void leitoresDaGeografia()
    {
        QFETCH(int, nivel);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        QFETCH(QString, esperado);
        const QByteArray alvos[] = {"/v1/paises/5", "/v1/estados/5", "/v1/cidades/5"};
        Servidor().Rotear("GET", alvos[nivel], TRespostaRoteirizada::Json(200, corpo));
        TPaisAcessoRemoto paises(HTTP(), Contexto());
        TEstadoAcessoRemoto estados(HTTP(), Contexto());
        TCidadeAcessoRemoto cidades(HTTP(), Contexto());
        QString lido;
        const auto ler = [&] {
            if (nivel == 0) {
                lido = QStringLiteral("uuid=") + paises.Obter(5).Uuid;
            } else if (nivel == 1) {
                // The start of the expected text says which member of the state to show. In the
                // rows that expect an error it is empty, so the abbreviation is picked, but the
                // reading fails before that.
                const TEstado estado = estados.Obter(5);
                lido = esperado.startsWith(QStringLiteral("ibge"))
                           ? QStringLiteral("ibge=%1").arg(estado.CodigoIBGE)
                       : esperado.startsWith(QStringLiteral("nome"))
                           ? QStringLiteral("nome=") + estado.Nome
                           : QStringLiteral("sigla=") + estado.Sigla;
            } else {
                const TCidade cidade = cidades.Obter(5);
                // Every optional member must be at its default for "minima"; a single one with a
                // value gives "outra" and fails the row.
                const bool minima = cidade.IdEstado == 0 && cidade.CodigoIBGE == 0 &&
                                    cidade.NomePais.isEmpty() && !cidade.Ativo && !cidade.EmUso &&
                                    cidade.Versao == 0 && cidade.Uuid.isEmpty();
                lido = minima ? QStringLiteral("minima") : QStringLiteral("outra");
            }
        };
        if (erro.isEmpty()) {
            ler();
            QCOMPARE(lido, esperado);
        } else if (erro == QStringLiteral("JSON")) {
            QVERIFY(!MensagemDaFalha<EJSONParseException>(ler).startsWith(QStringLiteral("outra")));
            // Confirms that an error was really raised. The reading is repeated for this check.
            QVERIFY(MensagemDaFalha<EJSONParseException>(ler) != SemExcecao());
        } else {
            try {
                ler();
                QFAIL("sem erro");
            } catch (const EHTTPErro &e) {
                QCOMPARE(e.Message(), erro);
                QCOMPARE(e.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
            }
        }
    }

    // Builds six rows for each of the three kinds of place, 18 in all. The lists of messages and
    // elements are indexed by the same number, so their order has to stay country, state, city.
    void leitoresDasPaginas_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");

        const QList<QByteArray> elementos = {GBrasil, Estado(1, "SP", "X"), GCampinas};
        const QStringList invalidas = {QStringLiteral("A API retornou uma lista de países inválida."),
                                       QStringLiteral("A API retornou uma lista de estados inválida."),
                                       QStringLiteral("A API retornou uma lista de cidades inválida.")};
        const QStringList ausentes = {QStringLiteral("A API não retornou os países."),
                                      QStringLiteral("A API não retornou os estados."),
                                      QStringLiteral("A API não retornou as cidades.")};
        const QStringList itens = {QStringLiteral("A API retornou um país inválido."),
                                   QStringLiteral("A API retornou um estado inválido."),
                                   QStringLiteral("A API retornou uma cidade inválida.")};
        const char *niveis[] = {"países", "estados", "cidades"};
        for (int n = 0; n < 3; ++n) {
            QTest::addRow("%s: não é objeto", niveis[n]) << n << QByteArray("[]") << invalidas.at(n);
            // Absent, null and an object in place of the list give the same message: in each case
            // there is no list to read.
            QTest::addRow("%s: sem dados", niveis[n])
                << n << QByteArray("{\"tem_proxima_pagina\":false}") << ausentes.at(n);
            QTest::addRow("%s: dados nulo", niveis[n])
                << n << QByteArray("{\"dados\":null,\"tem_proxima_pagina\":false}") << ausentes.at(n);
            QTest::addRow("%s: dados objeto", niveis[n])
                << n << QByteArray("{\"dados\":{},\"tem_proxima_pagina\":false}") << ausentes.at(n);
            // A valid element comes first and the number second, so the row shows that one bad
            // element refuses the complete page rather than being skipped.
            QTest::addRow("%s: elemento número", niveis[n])
                << n << Pagina({elementos.at(n), "1"}) << itens.at(n);
            // The next-page flag is required, and its absence is an error of the JSON layer.
            QTest::addRow("%s: sem tem_proxima_pagina", niveis[n])
                << n << ("{\"dados\":[" + elementos.at(n) + "]}") << QStringLiteral("JSON");
        }
    }

    // Lists with fixed arguments, since the body is what varies. The route uses a wildcard for the
    // same reason: the targets are checked in other tests.
    void leitoresDasPaginas()
    {
        QFETCH(int, nivel);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, corpo));
        const auto ler = [&] {
            if (nivel == 0)
                TPaisAcessoRemoto(HTTP(), Contexto()).Listar(1, 20, QString(), psTodos);
            else if (nivel == 1)
                TEstadoAcessoRemoto(HTTP(), Contexto()).Listar(1, 20, QString(), esTodos);
            else
                TCidadeAcessoRemoto(HTTP(), Contexto()).Listar(1, 20, QString());
        };
        if (erro == QStringLiteral("JSON"))
            QVERIFY(!MensagemDaFalha<EJSONParseException>(ler).startsWith(QStringLiteral("outra")));
        else
            QCOMPARE(MensagemDaFalha<EHTTPErro>(ler), erro);
    }

    // The ids arrive as 3, 1, 2, so a reader that sorted by id would be noticed. The middle
    // element is the complete one and has its members compared.
    void paginaNaOrdemDoServidor()
    {
        Servidor().Rotear(
            "GET", "/v1/*",
            TRespostaRoteirizada::Json(200, Pagina({Pais(3, 1600, "Z"), GBrasil, Pais(2, 0, "A")})));
        const TPaisPagina pagina = TPaisAcessoRemoto(HTTP(), Contexto()).Listar(1, 20, QString(), psTodos);
        QCOMPARE(pagina.Paises.size(), 3);
        QCOMPARE(pagina.Paises.at(0).Id, 3);
        QCOMPARE(pagina.Paises.at(1).Nome, QStringLiteral("Brasil"));
        QCOMPARE(pagina.Paises.at(1).CodigoBACEN, 1058);
        QCOMPARE(pagina.Paises.at(1).EmUso, true);
        QCOMPARE(pagina.Paises.at(1).Versao, qint64(4));
        QCOMPARE(pagina.Paises.at(2).Id, 2);
        QCOMPARE(pagina.TemProximaPagina, false);
    }

    // Search sources

    void paisPorCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QByteArray>("alvo"); // empty: nothing sent
        QTest::addColumn<int>("id");          // 0: not found

        const QList<QByteArray> linhas = {Pais(9, 10580, "Outro"), GBrasil};
        // The code is trimmed and turned into a number before it is sent: " 01058 " asks for 1058.
        // The answer lists 10580 first, so the source has to look for the equal code and not take
        // the first row.
        QTest::newRow("com brancos e zero à esquerda")
            << QStringLiteral(" 01058 ")
            << QByteArray("/v1/paises?pagina=1&tamanho_pagina=20&pesquisa=1058&situacao=ativos") << 1;
        // The server's search is loose and returns two rows that contain 105. Neither has exactly
        // that code, so the result is not found.
        QTest::newRow("nenhuma linha com o código")
            << QStringLiteral("105")
            << QByteArray("/v1/paises?pagina=1&tamanho_pagina=20&pesquisa=105&situacao=ativos") << 0;
        // From here the text is no positive 32-bit number, so the answer is known without asking
        // the server.
        QTest::newRow("não numérico") << QStringLiteral("BR") << QByteArray() << 0;
        QTest::newRow("zero") << QStringLiteral("0") << QByteArray() << 0;
        QTest::newRow("negativo") << QStringLiteral("-1058") << QByteArray() << 0;
        QTest::newRow("além de 32 bits") << QStringLiteral("99999999999") << QByteArray() << 0;
        // This is 2^32 + 1058. Cut to 32 bits it would find Brazil, so it has to be refused before
        // the search.
        QTest::newRow("além de 32 bits que daria 1058 truncado")
            << QStringLiteral("4294968354") << QByteArray() << 0;
        QTest::newRow("vazio") << QString() << QByteArray() << 0;
    }

    // Every row gets the same two countries as answer, and the outcome depends on the code alone.
    // An id of 0 in the table stands for not found.
    void paisPorCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QByteArray, alvo);
        QFETCH(int, id);
        Servidor().Rotear("GET", "/v1/paises?*",
                          TRespostaRoteirizada::Json(200, Pagina({Pais(9, 10580, "Outro"), GBrasil})));
        TPaisFontePesquisa fonte(HTTP(), Contexto());
        TItemPesquisa item;
        // A leftover value, to show that a failed search clears the item instead of leaving the
        // previous place in it.
        item.Id = 99;
        QCOMPARE(fonte.ObterPorCodigo(codigo, item), id != 0);
        QCOMPARE(item.Id, id);
        if (alvo.isEmpty()) {
            QVERIFY(FAPI->Novas().isEmpty());
        } else {
            QCOMPARE(FAPI->UnicaRequisicao().Alvo, alvo);
        }
        if (id) {
            // The item carries the code as the server has it, without the zero that was typed, and
            // the two-letter ISO code as its complement.
            QCOMPARE(item.Codigo, QStringLiteral("1058"));
            QCOMPARE(item.Descricao, QStringLiteral("Brasil"));
            QCOMPARE(item.Complemento, QStringLiteral("BR"));
        }
    }

    // The text is trimmed but sent in the case it was typed; case is ignored when the rows are
    // compared. Paraná comes first in the answer, so the match has to be by abbreviation.
    void estadoPorSiglaIgnorandoCaixa()
    {
        Servidor().Rotear("GET", "/v1/estados?*",
                          TRespostaRoteirizada::Json(200, Pagina({Estado(4, "PR", "Paran\\u00e1"),
                                                                  Estado(25, "SP", "S\\u00e3o Paulo")})));
        TEstadoFontePesquisa fonte(HTTP(), Contexto());
        TItemPesquisa item;
        QVERIFY(fonte.ObterPorCodigo(QStringLiteral(" sp "), item));
        QCOMPARE(FAPI->UnicaRequisicao().Alvo,
                 QByteArray("/v1/estados?pagina=1&tamanho_pagina=20&pesquisa=sp&situacao=ativos"));
        QCOMPARE(item.Id, 25);
        QCOMPARE(item.Codigo, QStringLiteral("SP"));
        QCOMPARE(item.Descricao, QStringLiteral("São Paulo"));
        // The complement is the ISO code of the state's country.
        QCOMPARE(item.Complemento, QStringLiteral("BR"));

        FAPI->Marcar();
        // The same two states are returned for "RJ", and neither matches. The item still held São
        // Paulo from the first search and must be cleared.
        QVERIFY(!fonte.ObterPorCodigo(QStringLiteral("RJ"), item));
        QCOMPARE(item.Id, 0);
        QVERIFY(!fonte.ObterPorCodigo(QStringLiteral("  "), item));
        // Two searches were made after the mark and one request was sent: blank text is refused
        // without asking.
        QCOMPARE(FAPI->Novas().size(), 1);
    }

    void buscasPorIdSo404ENaoEncontrado_data()
    {
        QTest::addColumn<int>("fonte"); // 0 countries, 1 states, 2 cities by id, 3 cities by code
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("resultado"); // "sim", "não" or the error raised
        // Four sources by four statuses, 16 rows. A 404 means the place does not exist; 403 and
        // 500 say nothing about that, so they have to come out as errors.
        for (int f = 0; f < 4; ++f) {
            const char *nomes[] = {"país", "estado", "cidade por id", "cidade por código"};
            QTest::addRow("%s: 200", nomes[f]) << f << 200 << QStringLiteral("sim");
            QTest::addRow("%s: 404", nomes[f]) << f << 404 << QStringLiteral("não");
            QTest::addRow("%s: 403", nomes[f]) << f << 403 << QStringLiteral("Sem permiss\u00e3o.");
            QTest::addRow("%s: 500", nomes[f]) << f << 500 << QStringLiteral("Sem permiss\u00e3o.");
        }
    }

    // Turns three outcomes into one text. A refused request gives the server's message, while
    // found and not found are raised as errors with the words "sim" and "não", so a single
    // comparison serves all rows.
    void buscasPorIdSo404ENaoEncontrado()
    {
        QFETCH(int, fonte);
        QFETCH(int, status);
        QFETCH(QString, resultado);
        // The last two entries are equal: a city's code is its id, so searching by code ends in
        // the same request.
        const QByteArray alvos[] = {"/v1/paises/77", "/v1/estados/77", "/v1/cidades/77", "/v1/cidades/77"};
        const QByteArray corpos[] = {GBrasil, Estado(77, "SP", "S"), GCampinas, GCampinas};
        Servidor().Rotear("GET", alvos[fonte],
                          status == 200 ? TRespostaRoteirizada::Json(200, corpos[fonte])
                                        : TAPIPessoasTeste::ErroAPI(status, "X", "Sem permiss\\u00e3o."));
        // Held through the common interface, so the calls below are the same for every source.
        std::unique_ptr<IFontePesquisa> origem;
        if (fonte == 0)
            origem = std::make_unique<TPaisFontePesquisa>(HTTP(), Contexto());
        else if (fonte == 1)
            origem = std::make_unique<TEstadoFontePesquisa>(HTTP(), Contexto());
        else
            origem = std::make_unique<TCidadeFontePesquisa>(HTTP(), Contexto());
        TItemPesquisa item;
        item.Id = 5;
        const QString obtido = MensagemDaFalha<EHTTPErro>([&] {
            // The code is given with spaces around it and must still reach the path as 77.
            const bool achou = fonte == 3 ? origem->ObterPorCodigo(QStringLiteral(" 77 "), item)
                                          : origem->ObterPorId(77, item);
            throw EHTTPErro(achou ? QStringLiteral("sim") : QStringLiteral("não"), 0, QString(), QString());
        });
        QCOMPARE(obtido, resultado);
        QCOMPARE(FAPI->UnicaRequisicao().Alvo, alvos[fonte]);
        // The item started with id 5. It has to be cleared when the place is not found and also
        // when the error leaves the call.
        if (resultado != QStringLiteral("sim"))
            QCOMPARE(item.Id, 0);
    }

    // Searches whose answer is known from the argument: they return false, leave the item empty
    // and send nothing.
    void buscasSemRequisicao()
    {
        TPaisFontePesquisa paises(HTTP(), Contexto());
        TEstadoFontePesquisa estados(HTTP(), Contexto());
        TCidadeFontePesquisa cidades(HTTP(), Contexto());
        TItemPesquisa item;
        QVERIFY(!paises.ObterPorId(0, item));
        QVERIFY(!estados.ObterPorId(-1, item));
        QVERIFY(!cidades.ObterPorId(0, item));
        // Places have 32-bit ids: a wider one is none of them, and never the place its low 32 bits name.
        for (const qint64 id : {Q_INT64_C(3000000001), Q_INT64_C(4294967373)}) {
            // The first value exceeds a signed 32-bit integer, and the second is 2^32 + 77, which
            // would become city 77 if its upper bits were dropped.
            QVERIFY(!paises.ObterPorId(id, item));
            QVERIFY(!estados.ObterPorId(id, item));
            QVERIFY(!cidades.ObterPorId(id, item));
            QCOMPARE(item.Id, 0);
        }
        // City codes must be plain decimal digits: a space in the middle, a hexadecimal prefix,
        // zero, and a number too large are refused alike.
        for (const QString &codigo :
             {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("99999999999"),
              QStringLiteral("1 2"), QStringLiteral("0x1F"), QString()})
            QVERIFY(!cidades.ObterPorCodigo(codigo, item));
        QVERIFY(FAPI->Novas().isEmpty());
    }

    // Checks how a page of places becomes a page of lookup items: order and next-page flag are
    // kept, and each source chooses its own code and complement.
    void pesquisasConvertemNaOrdem()
    {
        // The second city is the first with 77 changed to 78. The final brace is cut off and added
        // again, so the object stays complete.
        Servidor().Rotear(
            "GET", "/v1/cidades?*",
            TRespostaRoteirizada::Json(
                200,
                Pagina({GCampinas, GCampinas.left(GCampinas.size() - 1).replace("77", "78") + "}"}, true)));
        TCidadeFontePesquisa cidades(HTTP(), Contexto());
        const TPaginaPesquisa pagina = cidades.Pesquisar(2, 30, QStringLiteral("camp"));
        // The city search sends no situacao, and the page number and size pass through unchanged.
        QCOMPARE(FAPI->UnicaRequisicao().Alvo,
                 QByteArray("/v1/cidades?pagina=2&tamanho_pagina=30&pesquisa=camp"));
        QCOMPARE(pagina.Itens.size(), 2);
        QCOMPARE(pagina.Itens.at(0).Id, 77);
        // A city's code is its id as text, and its complement is the state's abbreviation.
        QCOMPARE(pagina.Itens.at(0).Codigo, QStringLiteral("77"));
        QCOMPARE(pagina.Itens.at(0).Descricao, QStringLiteral("Campinas"));
        QCOMPARE(pagina.Itens.at(0).Complemento, QStringLiteral("SP"));
        QCOMPARE(pagina.Itens.at(1).Id, 78);
        QVERIFY(pagina.TemProximaPagina);

        // Leaves the city request out of the count, so the state search below is the only new one.
        FAPI->Marcar();
        Servidor().Rotear("GET", "/v1/estados?*",
                          TRespostaRoteirizada::Json(200, Pagina({Estado(25, "SP", "S")})));
        const TPaginaPesquisa estados =
            TEstadoFontePesquisa(HTTP(), Contexto()).Pesquisar(1, 10, QStringLiteral(" s "));
        // Text typed in a search keeps its spaces, where a search by code trims them; states are
        // limited to active ones.
        QCOMPARE(FAPI->UnicaRequisicao().Alvo,
                 QByteArray("/v1/estados?pagina=1&tamanho_pagina=10&pesquisa=%20s%20&situacao=ativos"));
        QCOMPARE(estados.Itens.at(0).Codigo, QStringLiteral("SP"));
    }
};

// Runs the class without a graphical application, since nothing in these tests uses a widget.
QUELVORA_TESTE_GUILESS_MAIN(tst_lugares_acesso_remoto, TTesteLugaresAcessoRemoto)

} // namespace tst_lugares_acesso_remoto

#include "tst_lugares_acesso_remoto.moc"
