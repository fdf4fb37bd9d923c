/*
 * Runs the remote access classes for clients, suppliers and collaborators, and then the person
 * search source, against a fake HTTP server, checking the exact bytes that go out and how good and
 * bad answers are read. One TAPIPessoasTeste serves the whole run and is restarted before each
 * test or data row. A test registers its routes, makes the call and then inspects the recorded
 * request. Where it makes further calls it marks the record first, so that UnicaRequisicao() sees
 * just the newest one. Answers and expected bodies are built by the small functions and constants
 * at the top, which must stay in step with each other.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "people/person/cliente_acesso_remoto.h"
#include "people/person/colaborador_acesso_remoto.h"
#include "people/person/fornecedor_acesso_remoto.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "tests/people/api_pessoas_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace tst_pessoa_acesso_remoto {

namespace {

// The reader tests edit this text by plain search and replace, so the spelling of members such as
// "id_cidade":77 and "tipo":"Comercial" matters. If it changes here and not there, the replace
// finds nothing and the row sends an undamaged address.
const QByteArray GEndereco =
    "{\"id\":31,\"id_tipo_endereco\":2,\"id_cidade\":77,\"tipo\":\"Comercial\",\"cep\":\"13010000\","
    "\"logradouro\":\"Rua A\",\"numero\":\"10\",\"bairro\":\"Centro\",\"complemento\":\"\","
    "\"ponto_referencia\":\"\",\"cidade\":\"Campinas\",\"uf\":\"SP\",\"pais\":\"Brasil\",\"principal\":true,"
    "\"ativo\":true,\"versao\":3}";
// The whole text, brackets added, is also the search key for the rows that damage the contacts, so
// it must appear in Pessoa() exactly as written here.
const QByteArray GContato =
    "{\"id\":41,\"id_tipo_contato\":1,\"tipo\":\"Telefone\",\"nome\":\"Ana\","
    "\"telefone\":\"1999\",\"email\":\"\",\"principal\":true,\"ativo\":true,\"versao\":2}";

// A person as the API writes it; AExtra goes at the end.
QByteArray Pessoa(int AId = 12, const QByteArray &AExtra = QByteArray())
{
    return "{\"id\":" + QByteArray::number(AId) +
           ",\"tipo_pessoa\":1,\"cpf_cnpj\":\"52998224725\",\"documento_estrangeiro\":\"\","
           "\"nome_legal\":\"Jo\\u00e3o da "
           "Silva\",\"nome_exibicao\":\"Jo\\u00e3o\",\"telefone_principal\":\"\","
           "\"email_principal\":\"\",\"observacao\":\"\",\"ativo\":true,\"criado_em_utc\":\"2026-03-01T12:30:"
           "00Z\","
           "\"versao\":7,\"enderecos\":[" +
           GEndereco + "],\"contatos\":[" + GContato + "]" + AExtra + "}";
}

// The elements are pasted in as raw JSON, which lets a test put a bad one in the list:
// Envelope({"null"}) gives {"dados":[null]}.
QByteArray Envelope(const QList<QByteArray> &AElementos)
{
    QByteArray corpo = "{\"dados\":[";
    // The comma goes before an element and is left out for index 0, so an empty list still gives
    // valid JSON.
    for (qsizetype i = 0; i < AElementos.size(); ++i)
        corpo += (i ? "," : "") + AElementos.at(i);
    return corpo + "]}";
}

// The caller picks the situation, valid or not for suggestions. The rest is fixed: a person with
// an empty cpf_cnpj who is known by a foreign document.
QByteArray Sugestao(const QByteArray &ASituacao)
{
    return "{\"situacao\":\"" + ASituacao +
           "\",\"id\":5,\"tipo_pessoa\":3,\"cpf_cnpj\":\"\",\"documento_estrangeiro\":\"P123456\","
           "\"nome_legal\":\"John\",\"nome_exibicao\":\"John\",\"cidade\":\"Lisboa\",\"uf\":\"\"}";
}

// ACidade is a raw piece of JSON with its own leading comma, so a test can leave out one member:
// ",\"uf\":\"SP\"" gives a row without "cidade". The row has no "documento_estrangeiro", which the
// list must read as empty.
QByteArray Linha(int AId, const QByteArray &AExibicao, bool AAtivo = true,
                 const QByteArray &ACidade = ",\"cidade\":\"Campinas\",\"uf\":\"SP\"")
{
    return "{\"id\":" + QByteArray::number(AId) +
           ",\"nome_legal\":\"Com\\u00e9rcio Ltda\",\"nome_exibicao\":\"" + AExibicao +
           "\",\"cpf_cnpj\":\"11222333000181\"" + ACidade + ",\"ativo\":" + (AAtivo ? "true" : "false") + "}";
}

// The person sent by the write tests. Its JSON form is GCorpoAntesDaVersao, then the version on an
// update, then GCorpoDepoisDaVersao, so a change to a value here needs the same change there. The
// two addresses and the contact cover the states new, deleted and changed.
TPessoaGravacao Gravacao()
{
    TPessoaGravacao dados;
    dados.TipoPessoa = 1;
    dados.CPFouCNPJ = QStringLiteral("52998224725");
    dados.NomeLegal = QStringLiteral("João \"Jota\"");
    dados.NomeExibicao = QStringLiteral("João");
    dados.Ativo = true;
    // Set for creation too, where the expected body has no version. This shows that the call made,
    // and not the value, decides whether it is sent.
    dados.Versao = 7;
    TPessoaEndereco endereco;
    endereco.IdTipoEndereco = 2;
    // A city of 0 means no city and goes out as null, not as 0.
    endereco.IdCidade = 0;
    // The type's text, like the city's name below, has no place in the expected body; the ids
    // stand for them. The value is there to show up if it were ever written.
    endereco.TipoEndereco = QStringLiteral("não enviado");
    endereco.CEP = QStringLiteral("13010000");
    endereco.Logradouro = QStringLiteral("Rua Á");
    endereco.Cidade = QStringLiteral("não enviada");
    endereco.Principal = true;
    endereco.Ativo = true;
    endereco.Estado = erNovo;
    dados.Enderecos.append(endereco);
    // A deleted address stays in the list and goes out with its id, its version and the state
    // "excluido". The members not set here are expected as empty texts and false.
    TPessoaEndereco removido;
    removido.Id = 31;
    removido.IdTipoEndereco = 2;
    removido.IdCidade = 77;
    removido.Versao = 3;
    removido.Estado = erExcluido;
    dados.Enderecos.append(removido);
    TPessoaContato contato;
    contato.Id = 41;
    contato.IdTipoContato = 1;
    contato.Tipo = QStringLiteral("não enviado");
    contato.Nome = QStringLiteral("Ana");
    contato.Telefone = QStringLiteral("1999");
    contato.Ativo = true;
    contato.Versao = 2;
    contato.Estado = erAlterado;
    dados.Contatos.append(contato);
    return dados;
}

// The expected body is cut in two at the point where an update puts its version, right after
// "ativo". The comparison is byte by byte, so the order of the members and the upper-case hex
// digits of the escapes count.
const QByteArray GCorpoAntesDaVersao =
    "{\"tipo_pessoa\":1,\"cpf_cnpj\":\"52998224725\",\"documento_estrangeiro\":\"\","
    "\"nome_legal\":\"Jo\\u00E3o \\\"Jota\\\"\",\"nome_exibicao\":\"Jo\\u00E3o\",\"telefone_principal\":\"\","
    "\"email_principal\":\"\",\"observacao\":\"\",\"ativo\":true";
// Starts with a comma and stops short of the closing brace, so that a role's own members can
// follow the contacts. A plain body is closed by adding "}".
const QByteArray GCorpoDepoisDaVersao =
    ",\"enderecos\":[{\"id\":0,\"id_tipo_endereco\":2,\"id_cidade\":null,\"cep\":\"13010000\","
    "\"logradouro\":\"Rua "
    "\\u00C1\",\"numero\":\"\",\"bairro\":\"\",\"complemento\":\"\",\"ponto_referencia\":\"\","
    "\"principal\":true,\"ativo\":true,\"versao\":0,\"estado\":\"novo\"},{\"id\":31,\"id_tipo_endereco\":2,"
    "\"id_cidade\":77,\"cep\":\"\",\"logradouro\":\"\",\"numero\":\"\",\"bairro\":\"\",\"complemento\":\"\","
    "\"ponto_referencia\":\"\",\"principal\":false,\"ativo\":false,\"versao\":3,\"estado\":\"excluido\"}],"
    "\"contatos\":[{\"id\":41,\"id_tipo_contato\":1,\"nome\":\"Ana\",\"telefone\":\"1999\",\"email\":\"\","
    "\"principal\":false,\"ativo\":true,\"versao\":2,\"estado\":\"alterado\"}]";

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row and reads its columns with QFETCH.
class TTestePessoaAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TAPIPessoasTeste> FAPI;

    TServidorHTTPFalso &Servidor() { return FAPI->Servidor(); }
    THTTP *HTTP() const { return FAPI->HTTP(); }
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto() { return TAPIPessoasTeste::Contexto(); }

    // Gives a new access object on every call, so nothing set on one, such as commercial data or
    // functions, reaches the next row. It is returned through the common base, which lets one test
    // body serve the three roles.
    std::unique_ptr<TPessoaPapelAcessoRemoto> Papel(int AIndice) const
    {
        if (AIndice == 0)
            return std::make_unique<TClienteAcessoRemoto>(HTTP(), Contexto());
        if (AIndice == 1)
            return std::make_unique<TFornecedorAcessoRemoto>(HTTP(), Contexto());
        // An index other than 0 and 1 ends up here, so a fourth role would need its own branch
        // above.
        return std::make_unique<TColaboradorAcessoRemoto>(HTTP(), Contexto());
    }

private slots:
    // Built once for the suite. The tests share its server and HTTP object, and so depend on
    // init() to start clean.
    void initTestCase() { FAPI = std::make_unique<TAPIPessoasTeste>(); }
    // Qt Test calls this before each data row as well as before each test, so routes and recorded
    // requests are set up again for every row.
    void init() { FAPI->Recomecar(); }
    // Frees the fixture at the end of the run instead of leaving it to the destructor of the test
    // object.
    void cleanupTestCase() { FAPI.reset(); }

    // The first column is the index that Papel() takes. The message column differs by role because
    // the id check names the role in its text.
    void papeis_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("cliente") << 0 << QStringLiteral("/clientes")
                                 << QStringLiteral("O cliente deve ser informado.");
        QTest::newRow("fornecedor") << 1 << QStringLiteral("/fornecedores")
                                    << QStringLiteral("O fornecedor deve ser informado.");
        QTest::newRow("colaborador") << 2 << QStringLiteral("/colaboradores")
                                     << QStringLiteral("O colaborador deve ser informado.");
    }

    // The id checks come before anything is sent; the link of a person has its own message.
    void papeis()
    {
        QFETCH(int, papel);
        QFETCH(QString, rota);
        QFETCH(QString, mensagem);
        const auto api = Papel(papel);
        // The base route carries no version prefix; the "/v1" appears in the targets that the
        // server records.
        QCOMPARE(api->RotaBase(), rota);
        // Zero and negative ids are refused alike, and deleting, reading and updating share the
        // one message of the role.
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api->Excluir(0); }), mensagem);
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api->Obter(-1); }), mensagem);
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api->Atualizar(0, Gravacao()); }), mensagem);
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api->AssociarPessoa(0); }),
                 QStringLiteral("A pessoa deve ser informada."));
        // An empty record proves that the four refusals came before any request, since a request
        // without a route would still have been recorded.
        QVERIFY(FAPI->Novas().isEmpty());
    }

    // Uses a context that has no session and checks that a call stops there, with nothing sent.
    void semSessaoNadaEnvia()
    {
        TFornecedorAcessoRemoto api(HTTP(), std::make_shared<TContextoSemSessao>());
        // The session comes before the id.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { api.Excluir(0); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
        // Listing has no id to check, so here the missing session is the one reason to refuse.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { api.Listar(1, 1, QString(), true); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
        QVERIFY(FAPI->Novas().isEmpty());
    }

    // Holds the method, target and full body for creating and updating. The supplier rows differ
    // in the version member alone, and the client row shows that a client without commercial data
    // set sends the same body as a supplier.
    void criarEAtualizarPessoa_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("atualizar");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("criar fornecedor, sem versão")
            << 1 << false << QByteArray("POST") << QByteArray("/v1/fornecedores")
            << GCorpoAntesDaVersao + GCorpoDepoisDaVersao + "}";
        QTest::newRow("atualizar fornecedor, versão depois de ativo")
            << 1 << true << QByteArray("PUT") << QByteArray("/v1/fornecedores/12")
            << GCorpoAntesDaVersao + ",\"versao\":7" + GCorpoDepoisDaVersao + "}";
        QTest::newRow("criar cliente sem dados comerciais: corpo simples")
            << 0 << false << QByteArray("POST") << QByteArray("/v1/clientes")
            << GCorpoAntesDaVersao + GCorpoDepoisDaVersao + "}";
    }

    // Checks the two halves of a write on their own: first the request that went out, then the
    // person built from the answer.
    void criarEAtualizarPessoa()
    {
        QFETCH(int, papel);
        QFETCH(bool, atualizar);
        QFETCH(QByteArray, metodo);
        QFETCH(QByteArray, alvo);
        QFETCH(QByteArray, corpo);
        // Creation is answered with 201 and an update with 200; both must be accepted as success
        // and read in the same way.
        Servidor().Rotear(metodo, alvo, TRespostaRoteirizada::Json(atualizar ? 200 : 201, Pessoa()));
        const auto api = Papel(papel);
        const TPessoa pessoa = atualizar ? api->Atualizar(12, Gravacao()) : api->Criar(Gravacao());
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, metodo);
        QCOMPARE(requisicao.Alvo, alvo);
        QCOMPARE(requisicao.Corpo, corpo);

        QCOMPARE(pessoa.Id, 12);
        // The name sent was João "Jota", so getting "João da Silva" proves that the result comes
        // from the answer and is not an echo of the data passed in.
        QCOMPARE(pessoa.NomeLegal, QStringLiteral("João da Silva"));
        QCOMPARE(pessoa.CriadoEmUtc, QDateTime(QDate(2026, 3, 1), QTime(12, 30), QTimeZone::utc()));
        // QDateTime compares points in time, so an equal moment held in local time would pass the
        // line above. The time spec needs its own check.
        QCOMPARE(pessoa.CriadoEmUtc.timeSpec(), Qt::UTC);
        QCOMPARE(pessoa.Versao, qint64(7));
        QCOMPARE(pessoa.Enderecos.size(), 1);
        QCOMPARE(pessoa.Enderecos.at(0).IdCidade, 77);
        QCOMPARE(pessoa.Enderecos.at(0).TipoEndereco, QStringLiteral("Comercial"));
        QCOMPARE(pessoa.Enderecos.at(0).Pais, QStringLiteral("Brasil"));
        // A row read from the server starts as unchanged. A caller must set another state before a
        // write for it to count as new, changed or deleted.
        QCOMPARE(pessoa.Enderecos.at(0).Estado, erSemAlteracao);
        QCOMPARE(pessoa.Contatos.size(), 1);
        QCOMPARE(pessoa.Contatos.at(0).Tipo, QStringLiteral("Telefone"));
        QCOMPARE(pessoa.Contatos.at(0).Versao, qint64(2));
    }

    // Each row damages one part of a good answer. Members that may be missing or null come first,
    // then members whose absence or wrong type is an error of the JSON layer, then wrong
    // structure, which has its own messages.
    void leitorDaPessoa_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro"); // empty: read; "JSON": the JSON layer's error; else EHTTPErro

        // Kept const and copied with QByteArray(pessoa) in each row, because replace() edits the
        // array in place and would otherwise carry one row's damage into the next.
        const QByteArray pessoa = Pessoa();
        QTest::newRow("sem documento_estrangeiro")
            << QByteArray(pessoa).replace("\"documento_estrangeiro\":\"\",", "") << QString();
        QTest::newRow("documento_estrangeiro nulo")
            << QByteArray(pessoa).replace("\"documento_estrangeiro\":\"\"", "\"documento_estrangeiro\":null")
            << QString();
        QTest::newRow("id_cidade nulo")
            << QByteArray(pessoa).replace("\"id_cidade\":77", "\"id_cidade\":null") << QString();
        QTest::newRow("sem id_cidade") << QByteArray(pessoa).replace("\"id_cidade\":77,", "") << QString();
        QTest::newRow("sem telefone_principal")
            << QByteArray(pessoa).replace("\"telefone_principal\":\"\",", "") << QStringLiteral("JSON");
        // 4294967308 is 2^32 + 12. Cut to 32 bits it would become 12, the very id asked for, so a
        // reader that truncates would go unnoticed without this row.
        QTest::newRow("id além de 32 bits")
            << QByteArray(pessoa).replace("\"id\":12", "\"id\":4294967308") << QStringLiteral("JSON");
        // The text "ativo":true also occurs in the address and the contact. Including the start of
        // the next member limits the replace to the person's own flag.
        QTest::newRow("ativo em texto")
            << QByteArray(pessoa).replace("\"ativo\":true,\"criado", "\"ativo\":\"true\",\"criado")
            << QStringLiteral("JSON");
        QTest::newRow("data inválida")
            << QByteArray(pessoa).replace("2026-03-01T12:30:00Z", "ontem") << QStringLiteral("JSON");
        QTest::newRow("endereço sem tipo")
            << QByteArray(pessoa).replace("\"tipo\":\"Comercial\",", "") << QStringLiteral("JSON");
        QTest::newRow("não é objeto")
            << QByteArray("[1]") << QStringLiteral("A API retornou uma pessoa inválida.");
        // The comma after the array is removed with it; otherwise the row would fail as broken
        // JSON and not for the missing addresses.
        QTest::newRow("sem endereços") << QByteArray(pessoa).replace("\"enderecos\":[" + GEndereco + "],", "")
                                       << QStringLiteral("A API não retornou os endereços da pessoa.");
        // Missing, null and an object give the same message: what is not an array counts as
        // addresses not returned. A bad element inside the array has a different message.
        QTest::newRow("endereços nulo") << QByteArray(pessoa).replace("[" + GEndereco + "]", "null")
                                        << QStringLiteral("A API não retornou os endereços da pessoa.");
        QTest::newRow("endereços objeto") << QByteArray(pessoa).replace("[" + GEndereco + "]", "{}")
                                          << QStringLiteral("A API não retornou os endereços da pessoa.");
        QTest::newRow("endereço texto") << QByteArray(pessoa).replace(GEndereco, "\"Rua A\"")
                                        << QStringLiteral("A API retornou um endereço inválido.");
        QTest::newRow("contatos nulo") << QByteArray(pessoa).replace("[" + GContato + "]", "null")
                                       << QStringLiteral("A API não retornou os contatos da pessoa.");
        QTest::newRow("contato lista") << QByteArray(pessoa).replace(GContato, "[]")
                                       << QStringLiteral("A API retornou um contato inválido.");
    }

    // Picks one of three checks by the row's error text: a person that is read, an error from the
    // JSON layer, or an EHTTPErro with its full details.
    void leitorDaPessoa()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/fornecedores/12", TRespostaRoteirizada::Json(200, corpo));
        TFornecedorAcessoRemoto api(HTTP(), Contexto());
        if (erro.isEmpty()) {
            const TPessoa pessoa = api.Obter(12);
            QCOMPARE(pessoa.DocumentoEstrangeiro, QString());
            QVERIFY(pessoa.Enderecos.at(0).IdCidade == 77 || pessoa.Enderecos.at(0).IdCidade == 0);
            // The expected city is taken from the body itself: 77 when the member is there with
            // that number, and 0 when it is null or missing.
            QCOMPARE(pessoa.Enderecos.at(0).IdCidade, corpo.contains("\"id_cidade\":77") ? 77 : 0);
        } else if (erro == QStringLiteral("JSON")) {
            // The wording of the JSON error is left open. What may not come back is the
            // SemExcecao() text or one that starts with "outra".
            const QString mensagem = MensagemDaFalha<EJSONParseException>([&] { api.Obter(12); });
            QVERIFY2(mensagem != SemExcecao() && !mensagem.startsWith(QStringLiteral("outra")),
                     qPrintable(mensagem));
        } else {
            // Caught by hand because the message alone is not enough here: the code, the status
            // and the request id of the exception are checked as well.
            try {
                api.Obter(12);
                QFAIL("sem erro");
            } catch (const EHTTPErro &e) {
                QCOMPARE(e.Message(), erro);
                QCOMPARE(e.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
                // The status stays 200. The request itself succeeded, and it is the code
                // RESPOSTA_INVALIDA that tells the caller the content could not be used.
                QCOMPARE(e.CodigoStatusHTTP(), 200);
                QCOMPARE(e.IdRequisicao(), QString());
            }
        }
    }

    // Checks the query that a listing builds and the page read from the answer, then a second call
    // with zeros and an empty search.
    void listar()
    {
        // The "?*" lets the route answer whatever the query is. The exact query is then compared
        // with the recorded target, which gives a clearer failure than a route that does not
        // match.
        Servidor().Rotear("GET", "/v1/colaboradores?*",
                          TRespostaRoteirizada::Json(
                              200, "{\"pagina\":2,\"tamanho_pagina\":50,\"tem_pagina_anterior\":true,"
                                   "\"tem_proxima_pagina\":false,\"dados\":[" +
                                       Linha(3, "") + "]}"));
        TColaboradorAcessoRemoto api(HTTP(), Contexto());
        // The outer spaces are kept and encoded: a space becomes %20, "ã" becomes the two UTF-8
        // bytes %C3%A3 and "&" becomes %26, so that it cannot split the query. The search source
        // differs in this, as it trims its text.
        const TPessoaPagina pagina = api.Listar(2, 50, QStringLiteral(" João & Filhos "), true);
        QCOMPARE(
            FAPI->UnicaRequisicao().Alvo,
            QByteArray("/v1/colaboradores?pagina=2&tamanho_pagina=50&pesquisa=%20Jo%C3%A3o%20%26%20Filhos%20&"
                       "somente_ativos=true"));
        QCOMPARE(pagina.Pagina, 2);
        QCOMPARE(pagina.TamanhoPagina, 50);
        QCOMPARE(pagina.TemPaginaAnterior, true);
        QCOMPARE(pagina.TemProximaPagina, false);
        QCOMPARE(pagina.Pessoas.size(), 1);
        QCOMPARE(pagina.Pessoas.at(0).Id, 3);
        QCOMPARE(pagina.Pessoas.at(0).NomeLegal, QStringLiteral("Comércio Ltda"));
        QCOMPARE(pagina.Pessoas.at(0).DocumentoEstrangeiro, QString());
        QCOMPARE(pagina.Pessoas.at(0).UF, QStringLiteral("SP"));

        // Page and size go as given.
        FAPI->Marcar();
        // Registering the route again replaces its earlier answer. The empty object lacks the page
        // members as well as the list, and the error expected is that of the list.
        Servidor().Rotear("GET", "/v1/colaboradores?*", TRespostaRoteirizada::Json(200, "{}"));
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.Listar(0, 0, QString(), false); }),
                 QStringLiteral("A API não retornou as pessoas."));
        // An empty search is still sent as "pesquisa=" and the flag as the word false; neither is
        // dropped from the query.
        QCOMPARE(FAPI->UnicaRequisicao().Alvo,
                 QByteArray("/v1/colaboradores?pagina=0&tamanho_pagina=0&pesquisa=&somente_ativos=false"));
    }

    // Damages the page answer at three levels: the object itself, the list and a row in it, and
    // single members.
    void leitorDaPagina_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        // Left open, without the closing brace, so that each row can add its own "dados" and close
        // the object.
        const QByteArray cabeca = "{\"pagina\":1,\"tamanho_pagina\":5,\"tem_pagina_anterior\":false,"
                                  "\"tem_proxima_pagina\":false";
        QTest::newRow("não é objeto")
            << QByteArray("null") << QStringLiteral("A API retornou uma página de pessoas inválida.");
        QTest::newRow("dados nulo") << cabeca + ",\"dados\":null}"
                                    << QStringLiteral("A API não retornou as pessoas.");
        QTest::newRow("linha número")
            << cabeca + ",\"dados\":[1]}" << QStringLiteral("A API retornou uma pessoa inválida.");
        QTest::newRow("linha sem cidade")
            << cabeca + ",\"dados\":[" + Linha(1, "X", true, ",\"uf\":\"SP\"") + "]}"
            << QStringLiteral("JSON");
        // The list here is valid and empty, so the error can come from nothing but the missing
        // page member.
        QTest::newRow("sem tem_pagina_anterior")
            << QByteArray(cabeca).replace("\"tem_pagina_anterior\":false,", "") + ",\"dados\":[]}"
            << QStringLiteral("JSON");
    }

    // Here every row expects a failure; a good page is covered by listar().
    void leitorDaPagina()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/clientes?*", TRespostaRoteirizada::Json(200, corpo));
        TClienteAcessoRemoto api(HTTP(), Contexto());
        const auto listar = [&] { api.Listar(1, 5, QString(), true); };
        // For a JSON error the listing runs twice, once for each condition. That is harmless
        // because the route keeps its answer and this test does not count requests.
        if (erro == QStringLiteral("JSON"))
            QVERIFY(!MensagemDaFalha<EJSONParseException>(listar).startsWith(QStringLiteral("outra")) &&
                    MensagemDaFalha<EJSONParseException>(listar) != SemExcecao());
        else
            QCOMPARE(MensagemDaFalha<EHTTPErro>(listar), erro);
    }

    // Goes through the remaining calls one by one, with the routes registered in advance. Marcar()
    // stands before each call after the first, so that UnicaRequisicao() finds a single new
    // request.
    void excluirAssociarELocalizar()
    {
        // A deletion is answered with 204 and no body, so Excluir() must not try to read a person
        // from it.
        Servidor().Rotear("DELETE", "/v1/colaboradores/8", TRespostaRoteirizada::Texto(204, QByteArray()));
        Servidor().Rotear("POST", "/v1/fornecedores/vinculos", TRespostaRoteirizada::Json(200, Pessoa(8)));
        Servidor().Rotear("POST", "/v1/fornecedores/localizacao-documento",
                          TRespostaRoteirizada::Json(200, "{\"situacao\":\"sem_papel\",\"pessoa\":{\"id\":8,"
                                                          "\"tipo_pessoa\":2,\"cpf_cnpj\":\"11222333000181\","
                                                          "\"nome_legal\":\"A\",\"nome_exibicao\":\"B\"}}"));
        Servidor().Rotear("POST", "/v1/fornecedores/localizacao-documento-estrangeiro",
                          TRespostaRoteirizada::Json(200, Envelope({Sugestao("papel_inativo")})));
        Servidor().Rotear(
            "POST", "/v1/fornecedores/sugestoes-pessoas",
            TRespostaRoteirizada::Json(200, Envelope({Sugestao("papel_ativo"), Sugestao("sem_papel")})));

        TColaboradorAcessoRemoto(HTTP(), Contexto()).Excluir(8);
        TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("DELETE"));
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/colaboradores/8"));
        QVERIFY(requisicao.Corpo.isEmpty());

        TFornecedorAcessoRemoto api(HTTP(), Contexto());
        FAPI->Marcar();
        // Linking sends just the person's id, and the answer is a full person, read in the same
        // way as that of a write.
        QCOMPARE(api.AssociarPessoa(8).Id, 8);
        requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/fornecedores/vinculos"));
        QCOMPARE(requisicao.Corpo, QByteArray("{\"id_pessoa\":8}"));

        FAPI->Marcar();
        const TPessoaResultadoLocalizacao achada =
            api.LocalizarPorDocumento(QStringLiteral("11.222.333/0001-81"));
        // The document leaves as it was typed, with its dots, slash and dash; it is not reduced to
        // digits before sending.
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, QByteArray("{\"cpf_cnpj\":\"11.222.333/0001-81\"}"));
        QCOMPARE(achada.Situacao, slpSemPapel);
        QCOMPARE(achada.Id, 8);
        QCOMPARE(achada.TipoPessoa, 2);
        QCOMPARE(achada.NomeExibicao, QStringLiteral("B"));

        FAPI->Marcar();
        const QList<TPessoaSugestao> estrangeiras =
            api.LocalizarPorDocumentoEstrangeiro(QStringLiteral("P-123 º"));
        // The foreign document also goes out unchanged, dash and space included. The "º" is
        // written as an escape, with upper-case hex digits.
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, QByteArray("{\"documento_estrangeiro\":\"P-123 \\u00BA\"}"));
        QCOMPARE(estrangeiras.size(), 1);
        QCOMPARE(estrangeiras.at(0).Situacao, slpPapelInativo);
        QCOMPARE(estrangeiras.at(0).DocumentoEstrangeiro, QStringLiteral("P123456"));
        QCOMPARE(estrangeiras.at(0).Cidade, QStringLiteral("Lisboa"));

        FAPI->Marcar();
        const QList<TPessoaSugestao> sugestoes = api.SugerirPessoas(QStringLiteral("Jo\u00e3o\n"));
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, QByteArray("{\"pesquisa\":\"Jo\\u00E3o\\u000A\"}"));
        QCOMPARE(sugestoes.size(), 2);
        // The two suggestions have the same person and differ in their situation, so this checks
        // that the order of the answer is kept.
        QCOMPARE(sugestoes.at(0).Situacao, slpPapelAtivo);
        QCOMPARE(sugestoes.at(1).Situacao, slpSemPapel);
    }

    // The situation is read first and decides whether a person is needed. The rows cover both
    // sides of that rule and the texts that are no situation at all.
    void leitorDaLocalizacao_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("não encontrada sem pessoa")
            << QByteArray("{\"situacao\":\"nao_encontrada\"}") << QString();
        // When nobody was found the "pessoa" member is not looked at, so even a number there does
        // no harm.
        QTest::newRow("não encontrada com pessoa inválida")
            << QByteArray("{\"situacao\":\"nao_encontrada\",\"pessoa\":7}") << QString();
        // The situation is compared with case: "PAPEL_ATIVO" is refused just like an unknown word.
        QTest::newRow("situação em maiúsculas")
            << QByteArray("{\"situacao\":\"PAPEL_ATIVO\"}")
            << QStringLiteral("A API retornou uma situação de pessoa inválida.");
        QTest::newRow("situação desconhecida")
            << QByteArray("{\"situacao\":\"x\"}")
            << QStringLiteral("A API retornou uma situação de pessoa inválida.");
        QTest::newRow("papel ativo sem pessoa") << QByteArray("{\"situacao\":\"papel_ativo\"}")
                                                << QStringLiteral("A API não retornou a pessoa localizada.");
        QTest::newRow("papel ativo com pessoa nula")
            << QByteArray("{\"situacao\":\"papel_ativo\",\"pessoa\":null}")
            << QStringLiteral("A API não retornou a pessoa localizada.");
        QTest::newRow("lista") << QByteArray("[]")
                               << QStringLiteral("A API retornou uma localização de pessoa inválida.");
    }

    // The document "1" is far too short to be real, yet it is sent; the outcome rests on the
    // answer alone.
    void leitorDaLocalizacao()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("POST", "/v1/clientes/localizacao-documento",
                          TRespostaRoteirizada::Json(200, corpo));
        TClienteAcessoRemoto api(HTTP(), Contexto());
        if (erro.isEmpty()) {
            const TPessoaResultadoLocalizacao resultado = api.LocalizarPorDocumento(QStringLiteral("1"));
            QCOMPARE(resultado.Situacao, slpNaoEncontrada);
            // A result of not found must carry no person: the id is 0 and the name empty, even in
            // the row whose answer has a "pessoa" member.
            QCOMPARE(resultado.Id, 0);
            QCOMPARE(resultado.NomeLegal, QString());
        } else {
            QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.LocalizarPorDocumento(QStringLiteral("1")); }),
                     erro);
        }
    }

    // The rows are all failures, from the wrong outer type down to a bad element.
    void leitorDasSugestoes_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        // The same word is a good answer when looking up a document, but a suggestion stands for a
        // person that exists, so here it is an invalid situation.
        QTest::newRow("não encontrada") << Envelope({Sugestao("nao_encontrada")})
                                        << QStringLiteral("A API retornou uma situação de pessoa inválida.");
        QTest::newRow("sem dados") << QByteArray("{}")
                                   << QStringLiteral("A API não retornou as sugestões de pessoas.");
        QTest::newRow("dados texto") << QByteArray("{\"dados\":\"x\"}")
                                     << QStringLiteral("A API não retornou as sugestões de pessoas.");
        QTest::newRow("elemento nulo")
            << Envelope({"null"}) << QStringLiteral("A API retornou uma sugestão de pessoa inválida.");
        QTest::newRow("não é objeto")
            << QByteArray("true") << QStringLiteral("A API retornou sugestões de pessoas inválidas.");
    }

    void leitorDasSugestoes()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("POST", "/v1/clientes/sugestoes-pessoas", TRespostaRoteirizada::Json(200, corpo));
        TClienteAcessoRemoto api(HTTP(), Contexto());
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.SugerirPessoas(QStringLiteral("a")); }), erro);
    }

    // Client: the commercial data go with one write, whatever its outcome; a refused call keeps them.
    void comercialDoCliente()
    {
        // The answers are given in order: a client with commercial data, a failure, and a client
        // without them. The creations below must keep to that order.
        Servidor().RotearSequencia(
            "POST", "/v1/clientes",
            {TRespostaRoteirizada::Json(
                 201, Pessoa(12, ",\"id_tabela_preco\":4,\"descricao_tabela_preco\":\"Varejo\","
                                 "\"condicoes_pagamento_liberadas\":[{\"id_condicao_pagamento\":9,"
                                 "\"descricao_condicao_pagamento\":\"30 dias\"}]")),
             TAPIPessoasTeste::ErroAPI(500, "ERRO", "Falhou."), TRespostaRoteirizada::Json(201, Pessoa(12))});
        TClienteAcessoRemoto api(HTTP(), Contexto());
        // Not closed, so that the commercial members, or just the brace, can follow.
        const QByteArray simples = GCorpoAntesDaVersao + GCorpoDepoisDaVersao;

        // Table 0 with no conditions is still a value that was set. It goes out as null and [],
        // whereas data that were not set leave both members out of the body.
        api.DefinirComercial(0, {});
        // An id check refuses before anything is sent: the data stay for the next write.
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api.Atualizar(0, Gravacao()); }),
                 QStringLiteral("O cliente deve ser informado."));
        // One code of zero refuses the whole call. The data set before must survive it: the body
        // below has null and [], not table 3.
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] {
                     api.DefinirComercial(3, {1, 0});
                 }),
                 QStringLiteral("As condições liberadas devem possuir códigos válidos."));
        api.Criar(Gravacao());
        QCOMPARE(FAPI->UnicaRequisicao().Corpo,
                 simples + ",\"id_tabela_preco\":null,\"condicoes_pagamento_liberadas\":[]}");
        // The current table is the 4 of the answer, although the write sent null. The current data
        // describe what the server holds, not what was asked for.
        QCOMPARE(api.IdTabelaPrecoAtual(), 4);
        QCOMPARE(api.DescricaoTabelaPrecoAtual(), QStringLiteral("Varejo"));
        QCOMPARE(api.CondicoesAtuais().size(), 1);
        QCOMPARE(api.CondicoesAtuais().at(0).Id, 9);
        QCOMPARE(api.CondicoesAtuais().at(0).Descricao, QStringLiteral("30 dias"));

        // A failed write drops them too.
        FAPI->Marcar();
        api.DefinirComercial(6, {2, 3});
        QVERIFY(MensagemDaFalha<EHTTPErro>([&] { api.Criar(Gravacao()); }) == QStringLiteral("Falhou."));
        // The data set for this write were sent before the server answered with 500, so the
        // failure does not leave them waiting.
        QCOMPARE(FAPI->UnicaRequisicao().Corpo,
                 simples + ",\"id_tabela_preco\":6,\"condicoes_pagamento_liberadas\":[2,3]}");
        // The failed answer carried no client: the current data stay.
        QCOMPARE(api.IdTabelaPrecoAtual(), 4);

        FAPI->Marcar();
        api.Criar(Gravacao());
        // Nothing was set since the failed write, so a body without commercial members proves that
        // table 6 and its conditions were dropped.
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, simples + "}");
        // An answer without commercial data resets them.
        QCOMPARE(api.IdTabelaPrecoAtual(), 0);
        QCOMPARE(api.DescricaoTabelaPrecoAtual(), QString());
        QVERIFY(api.CondicoesAtuais().isEmpty());
    }

    // The columns after the extra members give the expected table, description and number of
    // conditions, or the error. Absent and null members are accepted; wrong ones are not.
    void comercialLidoEmCadaResposta_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<int>("idTabela");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<int>("condicoes");
        QTest::addColumn<QString>("erro");
        // The description counts only together with a table: with a null table, or none as in the
        // next row, the "X" is dropped and the text is empty.
        QTest::newRow("tabela nula") << QByteArray(
                                            ",\"id_tabela_preco\":null,\"descricao_tabela_preco\":\"X\"")
                                     << 0 << QString() << 0 << QString();
        QTest::newRow("descrição sem tabela")
            << QByteArray(",\"descricao_tabela_preco\":\"X\"") << 0 << QString() << 0 << QString();
        QTest::newRow("descrição nula")
            << QByteArray(",\"id_tabela_preco\":2,\"descricao_tabela_preco\":null") << 2 << QString() << 0
            << QString();
        QTest::newRow("condições nulas")
            << QByteArray(",\"condicoes_pagamento_liberadas\":null") << 0 << QString() << 0 << QString();
        // A condition that is an object but lacks a member is an error of the JSON layer, while an
        // element that is no object at all has a message of its own.
        QTest::newRow("condição sem descrição")
            << QByteArray(",\"condicoes_pagamento_liberadas\":[{\"id_condicao_pagamento\":1}]") << 0
            << QString() << 0 << QStringLiteral("JSON");
        QTest::newRow("condição número")
            << QByteArray(",\"condicoes_pagamento_liberadas\":[1]") << 0 << QString() << 0
            << QStringLiteral("A API retornou uma condição de pagamento liberada inválida.");
        QTest::newRow("tabela além de 32 bits") << QByteArray(",\"id_tabela_preco\":99999999999") << 0
                                                << QString() << 0 << QStringLiteral("JSON");
    }

    // Reads the client with Obter(), which shows that a plain read refreshes the current
    // commercial data just as a write does.
    void comercialLidoEmCadaResposta()
    {
        QFETCH(QByteArray, extra);
        QFETCH(int, idTabela);
        QFETCH(QString, descricao);
        QFETCH(int, condicoes);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/clientes/12", TRespostaRoteirizada::Json(200, Pessoa(12, extra)));
        TClienteAcessoRemoto api(HTTP(), Contexto());
        if (erro.isEmpty()) {
            api.Obter(12);
            QCOMPARE(api.IdTabelaPrecoAtual(), idTabela);
            QCOMPARE(api.DescricaoTabelaPrecoAtual(), descricao);
            QCOMPARE(api.CondicoesAtuais().size(), condicoes);
        } else if (erro == QStringLiteral("JSON")) {
            QVERIFY(!MensagemDaFalha<EJSONParseException>([&] {
                         api.Obter(12);
                     }).startsWith(QStringLiteral("outra")));
        } else {
            QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.Obter(12); }), erro);
        }
    }

    // The same rules as for the client's commercial data, applied to the collaborator's functions:
    // they go with one write, survive a refused call and are dropped after a failed write. Linking
    // a person counts as a write here.
    void funcoesDoColaborador()
    {
        const QByteArray funcoes = ",\"funcoes_operacionais\":[{\"id_funcao_operacional\":5,"
                                   "\"descricao_funcao_operacional\":\"Vendedor\"}]";
        Servidor().RotearSequencia(
            "PUT", "/v1/colaboradores/12",
            {TRespostaRoteirizada::Json(200, Pessoa(12, funcoes)),
             TRespostaRoteirizada::Json(200, Pessoa(12, ",\"funcoes_operacionais\":[]"))});
        // The link is made to fail, so that the update after it can show whether the functions set
        // for it were dropped.
        Servidor().Rotear("POST", "/v1/colaboradores/vinculos",
                          TAPIPessoasTeste::ErroAPI(409, "X", "Conflito."));
        TColaboradorAcessoRemoto api(HTTP(), Contexto());
        const QByteArray versao = GCorpoAntesDaVersao + ",\"versao\":7" + GCorpoDepoisDaVersao;

        api.DefinirFuncoes({5});
        // The list has a good code and a zero, and is refused as a whole. The {5} set before stays
        // and is what the update sends.
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] {
                     api.DefinirFuncoes({3, 0});
                 }),
                 QStringLiteral("As funções operacionais devem possuir códigos válidos."));
        api.Atualizar(12, Gravacao());
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, versao + ",\"funcoes_operacionais\":[5]}");
        QCOMPARE(api.FuncoesAtuais().size(), 1);
        QCOMPARE(api.FuncoesAtuais().at(0).Descricao, QStringLiteral("Vendedor"));

        FAPI->Marcar();
        // An empty list is a value too and is sent as [], which differs from not setting the
        // functions.
        api.DefinirFuncoes({});
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.AssociarPessoa(12); }), QStringLiteral("Conflito."));
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, QByteArray("{\"id_pessoa\":12,\"funcoes_operacionais\":[]}"));

        FAPI->Marcar();
        api.Atualizar(12, Gravacao());
        // No functions member at all: the empty list went with the failed link and did not wait
        // for this update.
        QCOMPARE(FAPI->UnicaRequisicao().Corpo, versao + "}");
        // The second answer has an empty list, which is valid and clears the function read before.
        QVERIFY(api.FuncoesAtuais().isEmpty());
    }

    // Unlike the client's commercial data, the functions are required in the answer. Missing, null
    // or not an array gives an error, so a plain Pessoa() cannot serve as a good answer for a
    // collaborator.
    void leitorDasFuncoes_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("erro");
        QTest::newRow("sem funções") << QByteArray()
                                     << QStringLiteral(
                                            "A API não retornou as funções operacionais do colaborador.");
        QTest::newRow("funções nulas")
            << QByteArray(",\"funcoes_operacionais\":null")
            << QStringLiteral("A API não retornou as funções operacionais do colaborador.");
        QTest::newRow("funções objeto")
            << QByteArray(",\"funcoes_operacionais\":{}")
            << QStringLiteral("A API não retornou as funções operacionais do colaborador.");
        QTest::newRow("função texto") << QByteArray(",\"funcoes_operacionais\":[\"Vendedor\"]")
                                      << QStringLiteral("A API retornou uma função operacional inválida.");
    }

    void leitorDasFuncoes()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/colaboradores/12", TRespostaRoteirizada::Json(200, Pessoa(12, extra)));
        TColaboradorAcessoRemoto api(HTTP(), Contexto());
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.Obter(12); }), erro);
    }

    // The person search source

    void fonteRotaEmBranco()
    {
        QCOMPARE(MensagemDaFalha<EArgumentException>(
                     [&] { TPessoaFontePesquisa(HTTP(), Contexto(), QStringLiteral(" \t"), true); }),
                 QStringLiteral("ARotaBase"));
    }

    // The "enviado" column tells whether the code is good enough to be asked of the server, and
    // "achado" whether the lookup ends with a person.
    void fontePorCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("somenteAtivas");
        QTest::addColumn<QByteArray>("resposta"); // empty: 404
        QTest::addColumn<bool>("enviado");
        QTest::addColumn<bool>("achado");
        // The display name is blank and there is no city or state, so a successful row also
        // exercises the fallbacks checked in the test.
        const QByteArray ativa = "{\"id\":12,\"nome_legal\":\"Com\\u00e9rcio Ltda\",\"nome_exibicao\":\"  \","
                                 "\"cpf_cnpj\":\"11222333000181\",\"ativo\":true}";
        const QByteArray inativa = QByteArray(ativa).replace("true", "false");
        QTest::newRow("com brancos") << QStringLiteral(" 12 ") << true << ativa << true << true;
        // The request is sent and the person comes back, but is turned down for being inactive. A
        // single lookup has no filter in its target, so the source must check the flag itself.
        QTest::newRow("inativa, só ativas") << QStringLiteral("12") << true << inativa << true << false;
        QTest::newRow("inativa, todas") << QStringLiteral("12") << false << inativa << true << true;
        // With an empty answer the test registers no route, and the lookup ends as not found
        // instead of throwing.
        QTest::newRow("404") << QStringLiteral("12") << false << QByteArray() << true << false;
        QTest::newRow("letra depois") << QStringLiteral("12a") << false << ativa << false << false;
        QTest::newRow("vazio") << QString() << false << ativa << false << false;
        QTest::newRow("zero") << QStringLiteral("0") << false << ativa << false << false;
        QTest::newRow("além de 32 bits") << QStringLiteral("99999999999") << false << ativa << false << false;
        // 4294967308 less 2^32 is 12, the id that has a route. Cutting the number would return a
        // real but wrong person, so the code must be refused before sending.
        QTest::newRow("além de 32 bits que daria 12")
            << QStringLiteral("4294967308") << false << ativa << false << false;
    }

    // Looks up a typed code and checks three things together: the result, whether a request went
    // out, and the state in which the item is left.
    void fontePorCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, somenteAtivas);
        QFETCH(QByteArray, resposta);
        QFETCH(bool, enviado);
        QFETCH(bool, achado);
        if (!resposta.isEmpty())
            Servidor().Rotear("GET", "/v1/vendas/opcoes-clientes/12",
                              TRespostaRoteirizada::Json(200, resposta));
        // The blanks and the last slash of the route must be removed, or the target would not be
        // /v1/vendas/opcoes-clientes/12.
        TPessoaFontePesquisa fonte(HTTP(), Contexto(), QStringLiteral(" /vendas/opcoes-clientes/ "),
                                   somenteAtivas);
        TItemPesquisa item;
        // Starts with an id that is not the answer, so that a failed lookup must be seen to clear
        // the item and not merely leave it alone.
        item.Id = 99;
        QCOMPARE(fonte.ObterPorCodigo(codigo, item), achado);
        if (enviado)
            QCOMPARE(FAPI->UnicaRequisicao().Alvo, QByteArray("/v1/vendas/opcoes-clientes/12"));
        else
            QVERIFY(FAPI->Novas().isEmpty());
        if (achado) {
            QCOMPARE(item.Id, 12);
            QCOMPARE(item.Codigo, QStringLiteral("12"));
            // A blank display name shows the legal name.
            QCOMPARE(item.Descricao, QStringLiteral("Comércio Ltda"));
            // The raw digits 11222333000181 are shown with the name of the document and its
            // punctuation.
            QCOMPARE(item.Complemento, QStringLiteral("CNPJ 11.222.333/0001-81"));
            // Without city and state in the answer, both are empty.
            QCOMPARE(item.ValorDoCampo(QStringLiteral("cidade")), QString());
            QCOMPARE(item.ValorDoCampo(QStringLiteral("uf")), QString());
        } else {
            QCOMPARE(item.Id, 0);
        }
    }

    // Not found is a plain false for a 404 alone. Another status or an answer that cannot be read
    // must reach the caller as an exception, or a refusal would look like a missing person.
    void fonteSo404ENaoEncontrado()
    {
        Servidor().Rotear("GET", "/v1/usuarios/opcoes-colaboradores/5",
                          TAPIPessoasTeste::ErroAPI(403, "SEM", "Negado."));
        TPessoaFontePesquisa fonte(HTTP(), Contexto(), QStringLiteral("/usuarios/opcoes-colaboradores"),
                                   true);
        TItemPesquisa item;
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { fonte.ObterPorId(5, item); }), QStringLiteral("Negado."));
        // The route is given its new answer inside the lambda, just before the call, and so takes
        // the place of the 403.
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] {
                     Servidor().Rotear("GET", "/v1/usuarios/opcoes-colaboradores/5",
                                       TRespostaRoteirizada::Json(200, "[]"));
                     fonte.ObterPorId(5, item);
                 }),
                 QStringLiteral("A API retornou uma pessoa inválida."));
        // Lenient members of the single answer.
        Servidor().Rotear(
            "GET", "/v1/usuarios/opcoes-colaboradores/5",
            TRespostaRoteirizada::Json(200, "{\"id\":5,\"nome_legal\":\"L\",\"nome_exibicao\":\" N \","
                                            "\"cpf_cnpj\":\"\",\"documento_estrangeiro\":\"ab 12\","
                                            "\"cidade\":null,\"uf\":7,\"ativo\":true}"));
        QVERIFY(fonte.ObterPorId(5, item));
        // The display name " N " is used in trimmed form. The number 7 given as the state is read
        // as text, and a null city causes no error.
        QCOMPARE(item.Descricao, QStringLiteral("N"));
        QCOMPARE(item.Complemento, QStringLiteral("Estrangeiro ab 12"));
        QCOMPARE(item.ValorDoCampo(QStringLiteral("uf")), QStringLiteral("7"));
        // Without the session, a lookup by id 0 still answers false without a word.
        TPessoaFontePesquisa semSessao(HTTP(), std::make_shared<TContextoSemSessao>(), QStringLiteral("/x"),
                                       true);
        // Persons have 32-bit ids: a wider one is no person, asked of nobody (4294967373 cut would be 77).
        Servidor().Rotear("GET", "/v1/usuarios/opcoes-colaboradores/77",
                          TRespostaRoteirizada::Json(200, "{\"id\":77,\"nome_legal\":\"Outra\","
                                                          "\"cpf_cnpj\":\"\",\"ativo\":true}"));
        FAPI->Marcar();
        // 3000000001 is above 2147483647, the largest signed 32-bit value, and the other is 2^32 +
        // 77. The route for 77 exists, so a cut id would find "Outra" instead of failing.
        for (const qint64 id : {Q_INT64_C(3000000001), Q_INT64_C(4294967373)}) {
            QVERIFY(!fonte.ObterPorId(id, item));
            QCOMPARE(item.Id, 0);
        }
        QVERIFY(FAPI->Novas().isEmpty());
        // The id is checked before the session here. This is the reverse of the access classes,
        // where Excluir(0) without a session complains of the session.
        QVERIFY(!semSessao.ObterPorId(0, item));
        // With a valid id the session is needed, and its absence is an exception and not a result
        // of false.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { semSessao.ObterPorId(1, item); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
    }

    // Checks a search from its query to the items made from the rows, including names, extra
    // fields and the flag for a further page.
    void fontePesquisar()
    {
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-fornecedores?*",
                          TRespostaRoteirizada::Json(
                              200, "{\"pagina\":1,\"tamanho_pagina\":50,\"tem_pagina_anterior\":false,"
                                   "\"tem_proxima_pagina\":true,\"dados\":[" +
                                       Linha(4, "Loja", false) + "," + Linha(2, " ") + "]}"));
        TPessoaFontePesquisa fonte(HTTP(), Contexto(), QStringLiteral("/compras/pedidos/opcoes-fornecedores"),
                                   true);
        // The outer blanks are trimmed and the inner ones kept, so the query has a%20%26%20b.
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 50, QStringLiteral("  a & b  "));
        QCOMPARE(
            FAPI->UnicaRequisicao().Alvo,
            QByteArray(
                "/v1/compras/pedidos/opcoes-fornecedores?pagina=1&tamanho_pagina=50&pesquisa=a%20%26%20b&"
                "somente_ativos=true"));
        QVERIFY(pagina.TemProximaPagina);
        // No row is filtered on the client, inactive ones included.
        QCOMPARE(pagina.Itens.size(), 2);
        QCOMPARE(pagina.Itens.at(0).Descricao, QStringLiteral("Loja"));
        QCOMPARE(pagina.Itens.at(0).ValorDoCampo(QStringLiteral("cidade")), QStringLiteral("Campinas"));
        // City and state are the two extra fields, in this order, and the state is expected to
        // have the default role.
        QCOMPARE(pagina.Itens.at(0).Campos.size(), 2);
        QCOMPARE(pagina.Itens.at(0).Campos.at(0).Nome, QStringLiteral("cidade"));
        QCOMPARE(pagina.Itens.at(0).Campos.at(1).Nome, QStringLiteral("uf"));
        QCOMPARE(pagina.Itens.at(0).PapelDoCampo(QStringLiteral("uf")), pvpPadrao);
        // The second row has a blank display name, so its legal name is shown, as in a lookup by
        // code.
        QCOMPARE(pagina.Itens.at(1).Descricao, QStringLiteral("Comércio Ltda"));
    }

    // Pins the settings of the search window. The title, the heading of the name column and the
    // sizes come from the arguments; the search label and the other columns are fixed.
    void configuracaoDaPesquisa()
    {
        const TConfiguracaoPesquisa configuracao = CriarConfiguracaoPesquisaPessoa(
            QStringLiteral("Pesquisar clientes"), QStringLiteral("Cliente"), 1100, 620, 50);
        QCOMPARE(configuracao.Titulo, QStringLiteral("Pesquisar clientes"));
        QCOMPARE(configuracao.RotuloPesquisa, QStringLiteral("nome, nome de exibição ou documento"));
        QVERIFY(configuracao.PesquisarTextoNoCodigo);
        QCOMPARE(configuracao.TamanhoPagina, 50);
        QCOMPARE(configuracao.LarguraJanela, 1100);
        QCOMPARE(configuracao.AlturaJanela, 620);
        QStringList colunas;
        // Turns each column into one text of field, heading, width and alignment, so that a single
        // comparison covers their values, number and order, and a failure shows the column that
        // differs.
        for (const TColunaPesquisa &coluna : configuracao.Colunas)
            colunas << QStringLiteral("%1:%2:%3:%4")
                           .arg(coluna.Campo, coluna.Rotulo)
                           .arg(coluna.Largura)
                           .arg(coluna.Alinhamento);
        QCOMPARE(colunas,
                 QStringList({QStringLiteral("codigo:ID:80:0"), QStringLiteral("descricao:Cliente:390:0"),
                              QStringLiteral("complemento:Documento:210:0"),
                              QStringLiteral("cidade:Cidade:230:0"), QStringLiteral("uf:UF:60:0")}));
    }
};

// The test needs an application object but no window system. Since the class with Q_OBJECT is
// declared in a .cpp file, the .moc with its generated code has to be included after it, at the
// end.
QUELVORA_TESTE_GUILESS_MAIN(tst_pessoa_acesso_remoto, TTestePessoaAcessoRemoto)

} // namespace tst_pessoa_acesso_remoto

#include "tst_pessoa_acesso_remoto.moc"
