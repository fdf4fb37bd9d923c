/*
 * Checks the platform identification client at three depths: the reader that turns one HTTP
 * response into a value or an error, the remote API class that builds requests and checks replies,
 * and the flow that decides which operation is allowed next. The reader is fed responses built in
 * memory, while the other two talk to a fake HTTP server whose routes are set before each call and
 * whose recorded requests are examined afterwards. The flow test plays small scripts, carrying the
 * UUID, credential and token found in one request into the checks of later steps. The last test
 * overlaps two operations on one flow from two threads.
 */
#include "framework/http/http.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"
#include "shell/plataforma_identificacao_coordenacao.h"
#include "shell/plataforma_identificacao_leitura_resposta.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

#include <thread>

namespace tst_plataforma_identificacao {

namespace {

// The reader's single message for a malformed reply. The tests also use it to tell such a refusal
// from an error reported by the platform itself, so its text must match the reader's exactly.
const QString RespostaInvalida = QStringLiteral("A resposta da identificação é inválida.");
const QByteArray UUIDAmbiente = "7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b";

// Builds the response in memory, so a row can hold header and body combinations, such as a 204
// with a body, that an HTTP client would not deliver.
THTTPResposta Resposta(int AStatus, const TCabecalhosRequisicaoHTTP &ACabecalhos, const QByteArray &ACorpo)
{
    THTTPResposta Resultado;
    Resultado.DefinirCodigoStatus(AStatus);
    for (const auto &[Nome, Valor] : ACabecalhos)
        Resultado.AdicionarCabecalho(Nome, Valor);
    Resultado.AdicionarAoCorpo(ACorpo.constData(), ACorpo.size());
    return Resultado;
}

// The baseline set of headers that the reader accepts. Rows alter one header of it through Trocar,
// so a refusal can be traced to that header.
TCabecalhosRequisicaoHTTP CabecalhosValidos()
{
    return {{"X-Quelvora-Id-Requisicao", IdRequisicaoPlataforma},
            {"Cache-Control", "no-store"},
            {"Content-Type", "application/json; charset=utf-8"}};
}

// Works on its own copy of the list: every entry named ANome is removed, then AValor is appended
// unless it is null. Passing QByteArray() therefore just removes the header, whereas an empty but
// non-null value would add a header with no text. Names are compared with their exact case.
TCabecalhosRequisicaoHTTP Trocar(TCabecalhosRequisicaoHTTP ACabecalhos, const QByteArray &ANome,
                                 const QByteArray &AValor)
{
    // Goes from the end to the start because removeAt shifts the later entries down; going forward
    // would skip the entry after each removal.
    for (int i = ACabecalhos.size() - 1; i >= 0; --i)
        if (ACabecalhos.at(i).first == ANome)
            ACabecalhos.removeAt(i);
    if (!AValor.isNull())
        ACabecalhos.append({ANome, AValor});
    return ACabecalhos;
}

// ANiveis counts the objects wrapped around an innermost empty one, so 2 gives {"a":{"a":{}}}. The
// text for 32 thus has 33 pairs of braces, and that is the deepest body the rows below expect to
// be accepted.
QByteArray Aninhado(int ANiveis)
{
    return "{\"a\":" + QByteArray("{\"a\":").repeated(ANiveis - 1) + "{}" + QByteArray("}").repeated(ANiveis);
}

// A body of exactly ATamanho UTF-8 bytes: a JSON object padded with a two-byte character.
QByteArray CorpoDeTamanho(int ATamanho)
{
    const QByteArray Inicio = "{\"x\":\"";
    const QByteArray Fim = "\"}";
    // The frame takes 6 + 2 bytes. For 65536 that leaves 65528, filled by 32764 two-byte
    // characters; for 65537 it leaves 65529, the same 32764 characters and one 'a'. Both texts
    // have about half as many characters as bytes, so a limit counted in characters would not
    // refuse the larger one. ATamanho must be at least 8.
    const int Livre = ATamanho - Inicio.size() - Fim.size();
    return Inicio + QString(Livre / 2, QChar(0xE9)).toUtf8() + QByteArray(Livre % 2, 'a') + Fim;
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, which supplies its rows. The class stays out of the anonymous namespace because the code
// generated by moc has to name it from outside.
class TTestePlataformaIdentificacao : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the identity is configured before any
    // request is made.
    void initTestCase() { ConfigurarIdentidadePlataformaTeste(); }
    void leitor_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<TCabecalhosRequisicaoHTTP>("cabecalhos");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("falha"); // empty: the object is returned
        // The status carried by the exception, not the one received: a reply refused as invalid
        // reports 0 even when it arrived as 200 or 409. It is compared only in rows that expect a
        // failure.
        QTest::addColumn<int>("statusErro");

        const TCabecalhosRequisicaoHTTP ok = CabecalhosValidos();
        QTest::newRow("válida") << 200 << ok << QByteArray("{\"a\":1}") << QString() << 0;
        // With no headers and a junk body, the redirect still gets its own message and keeps its
        // status, so none of the checks on headers or body may take precedence over it.
        QTest::newRow("302, qualquer corpo")
            << 302 << TCabecalhosRequisicaoHTTP{} << QByteArray("lixo")
            << QStringLiteral("O endereço da identificação foi redirecionado.") << 302;
        QTest::newRow("sem id de requisição") << 200 << Trocar(ok, "X-Quelvora-Id-Requisicao", QByteArray())
                                              << QByteArray("{}") << RespostaInvalida << 0;
        // The header is present and well formed, but the all-zero UUID identifies no request and
        // counts as invalid.
        QTest::newRow("id de requisição nulo")
            << 200 << Trocar(ok, "X-Quelvora-Id-Requisicao", "00000000-0000-0000-0000-000000000000")
            << QByteArray("{}") << RespostaInvalida << 0;
        // The body would make a proper platform error, yet without the request id the reply is
        // refused as invalid and its message "Y" is not shown.
        QTest::newRow("erro sem id de requisição")
            << 409 << Trocar(ok, "X-Quelvora-Id-Requisicao", QByteArray())
            << QByteArray("{\"codigo\":\"X\",\"mensagem\":\"Y\"}") << RespostaInvalida << 0;
        QTest::newRow("sem Cache-Control")
            << 200 << Trocar(ok, "Cache-Control", QByteArray()) << QByteArray("{}") << RespostaInvalida << 0;
        // The value has to be no-store alone. A second directive is refused even though no-store
        // is among them, while letter case and surrounding blanks, in the next row, are tolerated.
        QTest::newRow("no-store, private") << 200 << Trocar(ok, "Cache-Control", "no-store, private")
                                           << QByteArray("{}") << RespostaInvalida << 0;
        QTest::newRow("NO-STORE com brancos")
            << 200 << Trocar(ok, "Cache-Control", "  NO-STORE ") << QByteArray("{}") << QString() << 0;
        // The size limit is inclusive: 65536 bytes pass and one more is refused.
        QTest::newRow("65536 bytes") << 200 << ok << CorpoDeTamanho(65536) << QString() << 0;
        QTest::newRow("65537 bytes") << 200 << ok << CorpoDeTamanho(65537) << RespostaInvalida << 0;
        QTest::newRow("text/json") << 200 << Trocar(ok, "Content-Type", "text/json") << QByteArray("{}")
                                   << RespostaInvalida << 0;
        QTest::newRow("sem Content-Type")
            << 200 << Trocar(ok, "Content-Type", QByteArray()) << QByteArray("{}") << RespostaInvalida << 0;
        QTest::newRow("lista no topo") << 200 << ok << QByteArray("[]") << RespostaInvalida << 0;
        // 0xC3 opens a two-byte sequence, but the next byte is '(' (0x28), which is not a
        // continuation byte. The reply must be refused rather than read with a replacement
        // character.
        QTest::newRow("UTF-8 inválido num texto")
            << 200 << ok << QByteArray("{\"a\":\"\xC3(\"}") << RespostaInvalida << 0;
        // The byte 0xFF never occurs in UTF-8. Names are covered separately from values so that
        // the check applies to both.
        QTest::newRow("UTF-8 inválido num nome")
            << 200 << ok << QByteArray("{\"\xFF\":1}") << RespostaInvalida << 0;
        // The three bytes of the UTF-8 byte order mark are accepted before the object.
        QTest::newRow("marca de ordem no início")
            << 200 << ok << QByteArray("\xEF\xBB\xBF{}") << QString() << 0;
        QTest::newRow("texto depois do valor") << 200 << ok << QByteArray("{} {}") << RespostaInvalida << 0;
        QTest::newRow("32 níveis") << 200 << ok << Aninhado(32) << QString() << 0;
        QTest::newRow("33 níveis") << 200 << ok << Aninhado(33) << RespostaInvalida << 0;
        // The repeated name sits in an object inside a list, so looking for duplicates in the
        // top-level object alone would miss it.
        QTest::newRow("nome repetido em objeto aninhado")
            << 200 << ok << QByteArray("{\"clientes\":[{\"a\":1,\"a\":2}]}") << RespostaInvalida << 0;
        // For a well-formed platform error the text shown is the server's message, a CRLF and the
        // request id as support code, and the exception keeps the 409.
        QTest::newRow("409 com código e mensagem")
            << 409 << ok << QByteArray("{\"codigo\":\"CONFLITO\",\"mensagem\":\"Já existe.\"}")
            << (QStringLiteral("Já existe.\r\nCódigo de suporte: ") +
                QString::fromLatin1(IdRequisicaoPlataforma))
            << 409;
        // An error body needs a usable message: missing, empty and null are all refused as an
        // invalid reply, which is why these rows expect status 0 instead of 409.
        QTest::newRow("409 sem mensagem")
            << 409 << ok << QByteArray("{\"codigo\":\"CONFLITO\"}") << RespostaInvalida << 0;
        QTest::newRow("409 com mensagem vazia")
            << 409 << ok << QByteArray("{\"codigo\":\"CONFLITO\",\"mensagem\":\"\"}") << RespostaInvalida
            << 0;
        QTest::newRow("409 com mensagem nula")
            << 409 << ok << QByteArray("{\"codigo\":\"CONFLITO\",\"mensagem\":null}") << RespostaInvalida
            << 0;
        // The same headers with an empty body are accepted in esperado204SemCorpo, so here it is
        // the extra byte that causes the refusal.
        QTest::newRow("204 esperado com corpo")
            << 204 << Trocar(ok, "Content-Type", QByteArray()) << QByteArray("x") << RespostaInvalida << 0;
    }

    void leitor()
    {
        QFETCH(int, status);
        QFETCH(TCabecalhosRequisicaoHTTP, cabecalhos);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, falha);
        QFETCH(int, statusErro);
        // Starts at -1 so that a run in which no exception was caught cannot be mistaken for the
        // status 0 of an invalid reply.
        int statusLido = -1;
        // The inner catch looks at the exception's fields and then rethrows, because
        // MensagemDaFalha needs to see it to return its message. A QCOMPARE that fails in here
        // leaves just the lambda, without the rethrow.
        const QString mensagem = MensagemDaFalha<EHTTPErro>([&] {
            try {
                // 200 and 204 are the statuses this caller expects; the 302 and 409 rows fall
                // outside the list and take the error path.
                LerRespostaIdentificacao(Resposta(status, cabecalhos, corpo), {200, 204});
            } catch (const EHTTPErro &e) {
                statusLido = e.CodigoStatusHTTP();
                if (e.Message() == RespostaInvalida) {
                    // An invalid reply has a fixed error code and an empty request id, even when
                    // the response did bring a valid id header.
                    QCOMPARE(e.CodigoErro(), QStringLiteral("IDENTIFICACAO_RESPOSTA_INVALIDA"));
                    QVERIFY(e.IdRequisicao().isEmpty());
                }
                throw;
            }
        });
        QCOMPARE(mensagem, falha.isEmpty() ? SemExcecao() : falha);
        if (!falha.isEmpty())
            QCOMPARE(statusLido, statusErro);
    }

    void esperado204SemCorpo()
    {
        const auto valor = LerRespostaIdentificacao(
            Resposta(204, Trocar(CabecalhosValidos(), "Content-Type", QByteArray()), QByteArray()), {204});
        // Success without content is reported as an empty optional, distinct from an empty JSON
        // object.
        QVERIFY(!valor.has_value());
    }

    // Every call sends exactly these bytes, and the arguments are checked before anything goes out.
    void requisicoesExatas()
    {
        TServidorHTTPFalso servidor;
        THTTP http(servidor.Origem(), 5000, 5000);
        TPlataformaIdentificacaoAcessoRemoto api(&http);
        // Deliberately in upper case and with braces: the request must carry the lower-case form
        // without braces, which is also what the scripted reply echoes.
        const QString uuid = QStringLiteral("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}");
        const QByteArray uuidMinusculo = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";

        servidor.Rotear("POST", "/v1/plataforma/identificacoes",
                        RespostaPlataforma(201, "{\"uuid_identificacao\":\"" + uuidMinusculo +
                                                    "\",\"situacao\":\"identificacao_registrada\","
                                                    "\"expira_em_utc\":\"2026-12-12T18:30:00.5Z\"}"));
        const TPlataformaIdentificacaoResultado criada =
            api.Criar({uuid, QStringLiteral("  Ana@Exemplo.com.br "), Credencial43});
        QCOMPARE(servidor.UltimaRequisicao().Corpo,
                 "{\"uuid_identificacao\":\"" + uuidMinusculo + "\",\"credencial_identificacao\":\"" +
                     Credencial43.toLatin1() + "\",\"email\":\"ana@exemplo.com.br\"}");
        // Creation happens before any token is in use: the credential travels in the body and no
        // Authorization header may be sent.
        QVERIFY(!servidor.UltimaRequisicao().PossuiCabecalho("Authorization"));
        QVERIFY(criada.Criada);
        // The fraction ".5" means half a second, so it has to become 500 ms, not 5.
        QCOMPARE(criada.ExpiraEmUTC, QDateTime(QDate(2026, 12, 12), QTime(18, 30, 0, 500), Qt::UTC));
        // Checked apart because QDateTime equality compares instants: the same moment held in
        // local time would pass the line above.
        QCOMPARE(criada.ExpiraEmUTC.timeSpec(), Qt::UTC);

        // The echo must be the UUID sent, case included.
        servidor.Rotear("POST", "/v1/plataforma/identificacoes",
                        RespostaPlataforma(200, "{\"uuid_identificacao\":\"" + uuidMinusculo.toUpper() +
                                                    "\",\"situacao\":\"identificacao_registrada\","
                                                    "\"expira_em_utc\":\"2026-12-12T18:30:00Z\"}"));
        // The reply is otherwise valid and has the right UUID in upper case, so this refusal comes
        // from an exact text comparison of the echo.
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] {
                     api.Criar({uuid, QStringLiteral("a@b.com"), Credencial43});
                 }),
                 RespostaInvalida);

        // The target fixes the order of the query parameters, limit first and then cursor.
        servidor.Rotear("GET",
                        "/v1/plataforma/identificacoes/clientes?limite=50&cursor=" + Cursor43.toLatin1(),
                        RespostaPlataforma(200, "{\"clientes\":[{\"uuid_ambiente\":\"" + UUIDAmbiente +
                                                    "\",\"nome_cliente\":\"Boa Vista\",\"situacao\":"
                                                    "\"indisponivel\"}],\"proximo_cursor\":null}"));
        const TPlataformaVinculoDescobertaPagina pagina = api.Listar(Token43, Cursor43, 50);
        QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Authorization"), "Bearer " + Token43.toLatin1());
        QCOMPARE(pagina.Clientes.size(), 1);
        QCOMPARE(pagina.Clientes.at(0).NomeCliente, QStringLiteral("Boa Vista"));
        QVERIFY(!pagina.Clientes.at(0).Disponivel);
        // A JSON null cursor becomes an empty string, which marks the last page.
        QVERIFY(pagina.ProximoCursor.isEmpty());

        servidor.Rotear("POST", "/v1/plataforma/identificacoes/clientes/selecao",
                        RespostaPlataforma(200, "{\"uuid_ambiente\":\"" + UUIDAmbiente +
                                                    "\",\"url_login\":\"https://erp.exemplo.com.br\"}"));
        const TPlataformaVinculoDescobertaDestino destino =
            api.Selecionar(Token43, QString::fromLatin1(UUIDAmbiente));
        QCOMPARE(servidor.UltimaRequisicao().Corpo, "{\"uuid_ambiente\":\"" + UUIDAmbiente + "\"}");
        QCOMPARE(destino.URLLogin, QStringLiteral("https://erp.exemplo.com.br"));
        // The selection reply brings no client name, so the field stays empty instead of being
        // filled from the earlier listing.
        QVERIFY(destino.NomeCliente.isEmpty());

        TRespostaRoteirizada encerrada = RespostaPlataforma(204, QByteArray());
        servidor.Rotear("POST", "/v1/plataforma/identificacoes/encerramento", encerrada);
        api.Encerrar(Token43);
        // Closing identifies the session through the Authorization header alone; the POST has an
        // empty body.
        QCOMPARE(servidor.UltimaRequisicao().Corpo, QByteArray());
        QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Authorization"), "Bearer " + Token43.toLatin1());
        // An expected 204 with a body is refused by the reader (its table); HTTP clients drop such a body.

        // Refused before sending.
        const int enviadas = servidor.QuantidadeRequisicoes();
        QCOMPARE(MensagemDaFalha([&] { api.Listar(Token43, QString(), 51); }), QStringLiteral("ALimite"));
        // One character short of the 43-character token accepted above.
        QCOMPARE(MensagemDaFalha([&] { api.Listar(Token43.left(42), QString(), 50); }),
                 QStringLiteral("Credencial de identificação inválida."));
        QCOMPARE(MensagemDaFalha([&] {
                     api.Confirmar({uuid, Credencial43, QStringLiteral("12345"), Token43});
                 }),
                 QStringLiteral("Confira o código e a credencial de descoberta."));
        // The code now has the six digits it needs, but the same value is given as credential and
        // as discovery token, and that pair is refused.
        QCOMPARE(MensagemDaFalha([&] {
                     api.Confirmar({uuid, Credencial43, QStringLiteral("123456"), Credencial43});
                 }),
                 QStringLiteral("Confira o código e a credencial de descoberta."));
        // The all-zero UUID is well formed and still refused as an identification.
        QCOMPARE(MensagemDaFalha([&] {
                     api.EnviarConfirmacao(QStringLiteral("00000000-0000-0000-0000-000000000000"),
                                           Credencial43);
                 }),
                 QStringLiteral("Identificação inválida."));
        QCOMPARE(MensagemDaFalha([&] { api.Selecionar(Token43, QStringLiteral("x")); }),
                 QStringLiteral("UUID inválido."));
        QCOMPARE(servidor.QuantidadeRequisicoes(), enviadas);
    }

    void paginas_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("limite");
        QTest::addColumn<bool>("valida");
        // Adding i to 100000000000 always gives the 12 digits of a UUID's last group: cliente(1)
        // ends in 100000000001. Different values of i therefore give valid and distinct UUIDs.
        auto cliente = [](int i, const QByteArray &ANome = "Cliente") {
            return "{\"uuid_ambiente\":\"" + QByteArray("7d1f4b9e-2c3a-4e5f-8a6b-") +
                   QByteArray::number(100000000000LL + i) + "\",\"nome_cliente\":\"" + ANome +
                   "\",\"situacao\":\"disponivel\"}";
        };
        // The 51 entries use i from 0 to 50 and so have no repeated UUID; what is wrong with the
        // page is that it holds more than the limit asked for.
        QByteArray cinquentaEUm;
        for (int i = 0; i < 51; ++i)
            cinquentaEUm += (i ? "," : "") + cliente(i);
        QTest::newRow("51 para limite 50")
            << "{\"clientes\":[" + cinquentaEUm + "],\"proximo_cursor\":null}" << 50 << false;
        // A cursor promises a further page, so it may not come with an empty list. An empty list
        // with a null cursor, in the last row, is a valid result.
        QTest::newRow("cursor sem clientes")
            << "{\"clientes\":[],\"proximo_cursor\":\"" + Cursor43.toLatin1() + "\"}" << 50 << false;
        // The field has to be present even on the last page: leaving it out is not the same as
        // sending null.
        QTest::newRow("sem proximo_cursor") << "{\"clientes\":[" + cliente(1) + "]}" << 50 << false;
        QTest::newRow("última página")
            << "{\"clientes\":[" + cliente(1) + "],\"proximo_cursor\":null}" << 50 << true;
        QTest::newRow("com cursor") << "{\"clientes\":[" + cliente(1) + "],\"proximo_cursor\":\"" +
                                           Cursor43.toLatin1() + "\"}"
                                    << 50 << true;
        // Only the case of the first group changes, so duplicates have to be detected without
        // regard to letter case.
        QTest::newRow("UUID repetido em outra caixa")
            << "{\"clientes\":[" + cliente(1) + "," + cliente(1).replace("7d1f4b9e", "7D1F4B9E") +
                   "],\"proximo_cursor\":null}"
            << 50 << false;
        // Together with the next two rows this sets the accepted length of a name at 1 to 250
        // characters.
        QTest::newRow("nome de 251") << "{\"clientes\":[" + cliente(1, QByteArray(251, 'n')) +
                                            "],\"proximo_cursor\":null}"
                                     << 50 << false;
        QTest::newRow("nome de 250") << "{\"clientes\":[" + cliente(1, QByteArray(250, 'n')) +
                                            "],\"proximo_cursor\":null}"
                                     << 50 << true;
        QTest::newRow("nome vazio") << "{\"clientes\":[" + cliente(1, QByteArray()) +
                                           "],\"proximo_cursor\":null}"
                                    << 50 << false;
        QTest::newRow("página vazia")
            << QByteArray("{\"clientes\":[],\"proximo_cursor\":null}") << 50 << true;
    }

    void paginas()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(int, limite);
        QFETCH(bool, valida);
        TServidorHTTPFalso servidor;
        THTTP http(servidor.Origem(), 5000, 5000);
        TPlataformaIdentificacaoAcessoRemoto api(&http);
        // Listar gets an empty cursor below, so the expected target has no cursor parameter at
        // all.
        servidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=" + QByteArray::number(limite),
                        RespostaPlataforma(200, corpo));
        QCOMPARE(MensagemDaFalha([&] { api.Listar(Token43, QString(), limite); }),
                 valida ? SemExcecao() : RespostaInvalida);
    }

    // The flow's steps, call by call, with the platform's answers as scripted.
    void fluxo_data()
    {
        // The number after the blank is the flow state as an integer: 1 is aifRegistroPendente, 2
        // waits for the code, 3 has a confirmation of unknown outcome, 4 is confirmed, 5 had its
        // session refused, 6 has a failed closing and 7 is closed, while 0 follows a discard. An
        // answer of "-" means the flow itself must refuse the call or, for Descartar, that no
        // request is involved.
        QTest::addColumn<QString>("roteiro");
        // Each step: operation=answer, then the state expected after it.
        QTest::newRow("caminho feliz")
            << QStringLiteral("Iniciar=201 2;Enviar=202 2;Confirmar=200 4;Listar=200 4;"
                              "Encerrar=204 7;Iniciar=201 2");
        QTest::newRow("registro falha e repete") << QStringLiteral("Iniciar=503 1;Repetir=201 2");
        // A 400 is a definite answer, so the flow returns to waiting for a code, whereas the 503
        // in the next row leaves the outcome open and leads to the pending state.
        QTest::newRow("confirmação 400 volta ao código") << QStringLiteral("Iniciar=201 2;Confirmar=400 2");
        QTest::newRow("confirmação 503 fica pendente")
            << QStringLiteral("Iniciar=201 2;Confirmar=503 3;RepetirConfirmacao=200 4");
        // After the 401 a new listing is refused by the flow, but closing is still allowed from
        // state 5.
        QTest::newRow("401 na lista recusa a sessão")
            << QStringLiteral("Iniciar=201 2;Confirmar=200 4;Listar=401 5;Listar=- 5;Encerrar=204 7");
        // The second Encerrar must send the same token, which the flow can do only if the failed
        // attempt did not erase it.
        QTest::newRow("encerramento falho guarda o token")
            << QStringLiteral("Iniciar=201 2;Confirmar=200 4;Encerrar=503 6;Encerrar=204 7");
        QTest::newRow("encerrar não vale aguardando código") << QStringLiteral("Iniciar=201 2;Encerrar=- 2");
        QTest::newRow("iniciar só no começo") << QStringLiteral("Iniciar=201 2;Iniciar=- 2;Descartar=- 0");
    }

    void fluxo()
    {
        QFETCH(QString, roteiro);
        TServidorHTTPFalso servidor;
        THTTP http(servidor.Origem(), 5000, 5000);
        TPlataformaIdentificacaoAcessoRemoto api(&http);
        TPlataformaIdentificacaoFluxo fluxo(&api);

        QByteArray uuidRegistrado;
        QByteArray credencialRegistrada;
        QByteArray tokenEnviado;
        for (const QString &passo : roteiro.split(u';')) {
            // For "Confirmar=503 3" this gives the operation "Confirmar", the answer "503" and the
            // expected state 3.
            const QString operacao = passo.section(u'=', 0, 0);
            const QString resposta = passo.section(u'=', 1).section(u' ', 0, 0);
            const int estadoEsperado = passo.section(u' ', 1).toInt();
            // "-" becomes status 0, which sets recusada and leaves sucesso false.
            const int status = resposta == QStringLiteral("-") ? 0 : resposta.toInt();
            const bool sucesso = status >= 200 && status < 300;
            const bool recusada = status == 0;
            // Drops the previous step's routes, so an operation cannot be answered by something
            // scripted for an earlier one.
            servidor.LimparRotas();
            // ACorpo is served only for a 2xx status; for other statuses the route answers with a
            // platform error and the body given by the caller is ignored.
            auto rotear = [&](const QByteArray &AMetodo, const QByteArray &AAlvo, const QByteArray &ACorpo) {
                servidor.Rotear(AMetodo, AAlvo,
                                sucesso ? RespostaPlataforma(status, ACorpo)
                                        : ErroPlataforma(status, "ERRO"));
            };
            if (operacao.startsWith(QStringLiteral("Iniciar")) || operacao == QStringLiteral("Repetir")) {
                // The platform echoes the UUID the flow chose: it is only known once the request arrives, so
                // the first answer is refused for its echo and the same attempt repeated with the right one.
                if (operacao == QStringLiteral("Iniciar") && !recusada) {
                    rotear("POST", "/v1/plataforma/identificacoes", "{}");
                    if (sucesso) {
                        QCOMPARE(
                            MensagemDaFalha([&] { fluxo.Iniciar(QStringLiteral("ana@exemplo.com.br")); }),
                            RespostaInvalida);
                        // A 201 whose content is refused leaves the registration pending rather
                        // than lost, which is what allows RepetirRegistro further down.
                        QCOMPARE(fluxo.Estado(), aifRegistroPendente);
                    } else {
                        QVERIFY(MensagemDaFalha([&] {
                                    fluxo.Iniciar(QStringLiteral("ana@exemplo.com.br"));
                                }) != SemExcecao());
                    }
                    // Copied now because the repeated registration below becomes the server's last
                    // request.
                    const TRequisicaoGravada registro = servidor.UltimaRequisicao();
                    // The first :" in the body comes just before the UUID value, and 36 is the
                    // length of a UUID without braces.
                    uuidRegistrado = registro.Corpo.mid(registro.Corpo.indexOf(":\"") + 2, 36);
                    // The name has 24 characters and the quote, colon and quote after it take 3
                    // more, so the 43-character credential starts 27 after the name.
                    credencialRegistrada =
                        registro.Corpo.mid(registro.Corpo.indexOf("credencial_identificacao") + 27, 43);
                    if (!sucesso) {
                        // The continue skips the common check at the end of the loop, so the state
                        // is compared here. The UUID and credential just saved serve a later
                        // Repetir step.
                        QCOMPARE(int(fluxo.Estado()), estadoEsperado);
                        continue;
                    }
                    servidor.LimparRotas();
                }
                if (!recusada) {
                    rotear("POST", "/v1/plataforma/identificacoes",
                           "{\"uuid_identificacao\":\"" + uuidRegistrado +
                               "\",\"situacao\":\"identificacao_registrada\",\"expira_em_utc\":\"2026-12-"
                               "12T18:30:00Z\"}");
                    // Reached both by Repetir and by a successful Iniciar, whose first attempt was
                    // refused above; either way the registration is completed by a repetition.
                    const QString falha = MensagemDaFalha([&] { fluxo.RepetirRegistro(); });
                    QCOMPARE(falha == SemExcecao(), sucesso);
                    // The same UUID, e-mail and credential again.
                    QVERIFY(servidor.UltimaRequisicao().Corpo.contains(uuidRegistrado));
                    QVERIFY(servidor.UltimaRequisicao().Corpo.contains(credencialRegistrada));
                } else {
                    // Nothing is routed for this case: the flow has to refuse on its state, with
                    // its own exception type.
                    QCOMPARE(
                        MensagemDaFalha<EPlataformaIdentificacaoFluxo>(
                            [&] { fluxo.Iniciar(QStringLiteral("ana@exemplo.com.br")); }),
                        QStringLiteral("Esta operação não está disponível neste passo da identificação."));
                }
            } else if (operacao == QStringLiteral("Enviar")) {
                rotear("POST", "/v1/plataforma/identificacoes/confirmacao/envio",
                       "{\"situacao\":\"aceito_pelo_smtp\"}");
                QCOMPARE(MensagemDaFalha([&] { fluxo.EnviarCodigo(); }), SemExcecao());
            } else if (operacao.startsWith(QStringLiteral("Confirmar")) ||
                       operacao == QStringLiteral("RepetirConfirmacao")) {
                // First attempt and repetition share the route and the answer; they differ in that
                // RepetirConfirmacao takes no code and has to reuse the one the flow kept.
                rotear("POST", "/v1/plataforma/identificacoes/confirmacao",
                       "{\"situacao\":\"identificado\",\"expira_em_utc\":\"2026-12-12T19:00:00Z\"}");
                const QString falha = MensagemDaFalha([&] {
                    if (operacao == QStringLiteral("Confirmar"))
                        fluxo.Confirmar(QStringLiteral("123456"));
                    else
                        fluxo.RepetirConfirmacao();
                });
                QCOMPARE(falha == SemExcecao(), sucesso);
                // The same code is asked about again.
                QVERIFY(servidor.UltimaRequisicao().Corpo.contains("\"codigo\":\"123456\""));
                // The token originates on the client and is sent with the confirmation, so the
                // test reads it from the request to check later headers. The name's 16 characters
                // plus 3 of punctuation give the offset 19.
                tokenEnviado = servidor.UltimaRequisicao().Corpo.mid(
                    servidor.UltimaRequisicao().Corpo.indexOf("token_descoberta") + 19, 43);
            } else if (operacao == QStringLiteral("Listar")) {
                rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                       "{\"clientes\":[],\"proximo_cursor\":null}");
                const QString falha = MensagemDaFalha([&] { fluxo.Listar(QString(), 50); });
                QCOMPARE(falha == SemExcecao(), sucesso);
                // A refused call sends no request, so there is no header to compare and the flow's
                // message is checked instead.
                if (recusada)
                    QCOMPARE(falha, QStringLiteral(
                                        "Esta operação não está disponível neste passo da identificação."));
                else
                    QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Authorization"),
                             "Bearer " + tokenEnviado);
            } else if (operacao == QStringLiteral("Encerrar")) {
                rotear("POST", "/v1/plataforma/identificacoes/encerramento", QByteArray());
                const QString falha = MensagemDaFalha([&] { fluxo.Encerrar(); });
                QCOMPARE(falha == SemExcecao(), sucesso);
                if (!recusada)
                    QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Authorization"),
                             "Bearer " + tokenEnviado);
            } else if (operacao == QStringLiteral("Descartar")) {
                fluxo.Descartar();
            }
            // Runs after each step that did not leave through the continue above, including
            // refused ones, whose expected state equals the previous one.
            QCOMPARE(int(fluxo.Estado()), estadoEsperado);
        }
    }

    // A second operation while one runs fails at once and changes nothing.
    void ocupado()
    {
        TServidorHTTPFalso servidor;
        TRespostaRoteirizada lenta = ErroPlataforma(503, "LENTO");
        // Holds the first operation open long enough for the second call to happen while it is
        // still running.
        lenta.AtrasoAntesMs = 1500;
        servidor.Rotear("POST", "/v1/plataforma/identificacoes", lenta);
        THTTP http(servidor.Origem(), 5000, 5000);
        TPlataformaIdentificacaoAcessoRemoto api(&http);
        TPlataformaIdentificacaoFluxo fluxo(&api);

        // The 503 makes Iniciar throw, and an exception leaving a std::thread function would end
        // the whole process, so it is swallowed here.
        std::thread primeira([&] {
            try {
                fluxo.Iniciar(QStringLiteral("ana@exemplo.com.br"));
            } catch (...) {
            }
        });
        // Waits until the first request has reached the server; calling earlier could let the
        // second Iniciar get in first.
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 1);
        QCOMPARE(MensagemDaFalha<EPlataformaIdentificacaoFluxo>(
                     [&] { fluxo.Iniciar(QStringLiteral("bia@exemplo.com.br")); }),
                 QStringLiteral("Aguarde a operação de identificação em andamento."));
        // The state and the request count are read only after the first operation has finished.
        primeira.join();
        // Still one request: the call for the second e-mail was turned away before sending.
        QCOMPARE(servidor.QuantidadeRequisicoes(), 1);
        QCOMPARE(fluxo.Estado(), aifRegistroPendente);
        // "12345" is also too short for a code, but the message is about the step, so the state is
        // checked before the argument.
        QCOMPARE(
            MensagemDaFalha<EPlataformaIdentificacaoFluxo>([&] { fluxo.Confirmar(QStringLiteral("12345")); }),
            QStringLiteral("Esta operação não está disponível neste passo da identificação."));
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_plataforma_identificacao, TTestePlataformaIdentificacao)

} // namespace tst_plataforma_identificacao

#include "tst_plataforma_identificacao.moc"
