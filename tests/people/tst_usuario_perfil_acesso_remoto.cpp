/*
 * Checks the exact bytes the user and access profile clients send and how they read replies, using
 * a scripted HTTP server in place of a real API. The constants and builder functions give
 * well-formed JSON, and the data rows cut or swap pieces of it to produce one odd reply at a time.
 * A test first scripts a route, then makes the call, then inspects the recorded request or the
 * failure. Failures fall into distinct groups: argument and session errors raised before anything
 * is sent, errors of the JSON layer, and EHTTPErro with a message for replies of the wrong shape.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "people/access/perfil_acesso_acesso_remoto.h"
#include "people/access/usuario_acesso_remoto.h"
#include "tests/people/api_pessoas_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace tst_usuario_perfil_acesso_remoto {

namespace {

// One well-formed company link, the default content of Usuario(). Rows alter it by replacing exact
// substrings, and a replace that matches nothing leaves the text as it was. After changing
// spacing, key order or a value here, update those substrings too, or the rows will test an
// unaltered reply.
const QByteArray GVinculo =
    "{\"id_empresa\":3,\"acesso_todas_unidades\":false,\"empresa_padrao\":true,\"id_canal_venda\":2,"
    "\"ativo\":true,\"versao\":5,\"unidades\":[{\"id_unidade\":14,\"ativo\":true,\"versao\":1}],"
    "\"perfis\":[{\"id_perfil\":7,\"ativo\":false,\"versao\":2}]}";

// AEmpresas is pasted in as raw JSON, so a caller can pass "[]", "null" or even "{}" to shape that
// field. The doubled backslash puts a JSON escape in the reply, which the reader must turn into
// "João".
QByteArray Usuario(int AId = 21, const QByteArray &AEmpresas = "[" + GVinculo + "]")
{
    return "{\"id_usuario\":" + QByteArray::number(AId) +
           ",\"id_pessoa\":12,\"nome_pessoa\":\"Jo\\u00e3o\",\"login\":\"joao\",\"email\":\"j@x.com\","
           "\"nome_exibicao\":\"Jo\\u00e3o\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":true,"
           "\"administrador_sistema\":false,\"versao\":8,\"empresas\":" +
           AEmpresas + "}";
}

// Used both inside a profile and as an entry of the permission options, as the two replies share
// this shape.
const QByteArray GPermissao =
    "{\"id_permissao\":40,\"codigo\":\"CLIENTE.CRIAR\",\"descricao_permissao\":\"Criar\","
    "\"nome_modulo\":\"Cadastros\",\"ativo\":true}";

// APermissoes is raw JSON, brackets included, so "null" or a list with a wrong element can stand
// in its place.
QByteArray Perfil(const QByteArray &APermissoes = "[" + GPermissao + "]")
{
    return "{\"id_perfil_acesso\":7,\"nome_perfil_acesso\":\"Vendas\",\"descricao_perfil_acesso\":"
           "\"Balc\\u00e3o\","
           "\"ativo\":true,\"versao\":3,\"permissoes\":" +
           APermissoes + "}";
}

// Input for the write tests, picked to hit the conversions: the 0 in IdPessoa and in IdCanalVenda
// is sent as null, the quotes and the accented letter have to be escaped, and the versions of the
// links are left out of the body. GUsuarioAntes and GUsuarioDepois spell out the JSON expected
// from these values, so the three must change together.
TUsuarioGravacao GravacaoUsuario()
{
    TUsuarioGravacao dados;
    dados.IdPessoa = 0;
    dados.Login = QStringLiteral("joão");
    dados.Email = QStringLiteral("j@x.com");
    dados.NomeExibicao = QStringLiteral("João \"J\"");
    dados.Ativo = true;
    dados.PrimeiroAcesso = true;
    dados.Versao = 0;
    TUsuarioVinculoEmpresa empresa;
    empresa.IdEmpresa = 3;
    empresa.EmpresaPadrao = true;
    empresa.IdCanalVenda = 0;
    empresa.Ativo = true;
    empresa.Versao = 99; // read, never sent
    // The last value in each of these is a version, 5 and 6, and neither appears in the expected
    // body.
    empresa.Unidades = {TUsuarioVinculoUnidade{14, true, 5}};
    empresa.Perfis = {TUsuarioVinculoPerfil{7, false, 6}};
    dados.Empresas = {empresa};
    // The second company leaves its other fields at their defaults, which are sent as false and as
    // empty lists instead of being omitted. Its channel 9 shows that a value other than 0 goes out
    // as a number.
    TUsuarioVinculoEmpresa outra;
    outra.IdEmpresa = 4;
    outra.AcessoTodasUnidades = true;
    outra.IdCanalVenda = 9;
    dados.Empresas.append(outra);
    return dados;
}

const QByteArray GUsuarioAntes =
    "{\"id_pessoa\":null,\"login\":\"jo\\u00E3o\",\"email\":\"j@x.com\","
    "\"nome_exibicao\":\"Jo\\u00E3o \\\"J\\\"\",\"senha_inicial\":\"\",\"ativo\":true,"
    "\"bloqueado\":false,\"primeiro_acesso\":true,\"administrador_sistema\":false";
// Starts with the comma that joins it to the first half, or to the version, and closes the object.
const QByteArray GUsuarioDepois =
    ",\"empresas\":[{\"id_empresa\":3,\"acesso_todas_unidades\":false,\"empresa_padrao\":true,"
    "\"id_canal_venda\":null,\"ativo\":true,\"unidades\":[{\"id_unidade\":14,\"ativo\":true}],"
    "\"perfis\":[{\"id_perfil\":7,\"ativo\":false}]},{\"id_empresa\":4,\"acesso_todas_unidades\":true,"
    "\"empresa_padrao\":false,\"id_canal_venda\":9,\"ativo\":false,\"unidades\":[],\"perfis\":[]}]}";

// True when the action fails with the JSON layer's own exception. The helper's result is rejected
// if it is the no-exception value or starts with "outra", and any other text counts as the message
// of that exception. The wording is not compared, so rows marked "JSON" check the kind of error
// and nothing more.
bool FalhaJSON(const std::function<void()> &AAcao)
{
    const QString mensagem = MensagemDaFalha<EJSONParseException>(AAcao);
    return mensagem != SemExcecao() && !mensagem.startsWith(QStringLiteral("outra"));
}

} // namespace

class TTesteUsuarioPerfilAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TAPIPessoasTeste> FAPI;

    // Not const, unlike HTTP(), because tests add routes to the server through it.
    TServidorHTTPFalso &Servidor() { return FAPI->Servidor(); }
    THTTP *HTTP() const { return FAPI->HTTP(); }
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto() { return TAPIPessoasTeste::Contexto(); }

private slots:
    // One server and client pair serves the whole class, so what a test leaves behind has to be
    // cleared in init.
    void initTestCase() { FAPI = std::make_unique<TAPIPessoasTeste>(); }
    // Runs before each data row as well. The tests depend on it when they expect a single request,
    // or none, since the last start.
    void init() { FAPI->Recomecar(); }
    void cleanupTestCase() { FAPI.reset(); }

    // Users

    void gravarUsuario_data()
    {
        // The version appears just in the update row, where 0 is still written. An empty password
        // is sent as an empty string and not dropped.
        QTest::addColumn<bool>("atualizar");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("criar sem colaborador nem versão")
            << false << QString() << GUsuarioAntes + GUsuarioDepois;
        QTest::newRow("atualizar com versão 0 e senha vazia")
            << true << QString() << GUsuarioAntes + ",\"versao\":0" + GUsuarioDepois;
        // The replacement works on a copy, since replace edits the array in place and the constant
        // serves the other rows.
        QTest::newRow("criar com senha")
            << false << QStringLiteral("s3nh@")
            << QByteArray(GUsuarioAntes).replace("\"senha_inicial\":\"\"", "\"senha_inicial\":\"s3nh@\"") +
                   GUsuarioDepois;
    }

    void gravarUsuario()
    {
        QFETCH(bool, atualizar);
        QFETCH(QString, senha);
        QFETCH(QByteArray, corpo);
        // Both routes are scripted for all rows, and the row decides which one is called.
        Servidor().Rotear("POST", "/v1/usuarios", TRespostaRoteirizada::Json(201, Usuario()));
        Servidor().Rotear("PUT", "/v1/usuarios/21", TRespostaRoteirizada::Json(200, Usuario()));
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        TUsuarioGravacao dados = GravacaoUsuario();
        dados.SenhaInicial = senha;
        const TUsuario usuario = atualizar ? api.Atualizar(21, dados) : api.Criar(dados);
        // Fails the idea of a hidden extra call: the write must cause one request and no follow-up
        // read.
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, atualizar ? QByteArray("PUT") : QByteArray("POST"));
        QCOMPARE(requisicao.Alvo, atualizar ? QByteArray("/v1/usuarios/21") : QByteArray("/v1/usuarios"));
        QCOMPARE(requisicao.Corpo, corpo);

        // The reply differs from what was sent, which proves the result is read from it: person 12
        // against 0, version 8 against 0, and one company against two.
        QCOMPARE(usuario.Id, 21);
        QCOMPARE(usuario.IdPessoa, 12);
        QCOMPARE(usuario.NomePessoa, QStringLiteral("João"));
        QCOMPARE(usuario.PrimeiroAcesso, true);
        QCOMPARE(usuario.Versao, qint64(8));
        QCOMPARE(usuario.Empresas.size(), 1);
        const TUsuarioVinculoEmpresa &empresa = usuario.Empresas.at(0);
        QCOMPARE(empresa.IdEmpresa, 3);
        QCOMPARE(empresa.EmpresaPadrao, true);
        QCOMPARE(empresa.IdCanalVenda, 2);
        // The versions of the links are read from the reply even though they are not written on
        // the way out.
        QCOMPARE(empresa.Versao, qint64(5));
        QCOMPARE(empresa.Unidades.size(), 1);
        QCOMPARE(empresa.Unidades.at(0).IdUnidade, 14);
        QCOMPARE(empresa.Perfis.size(), 1);
        QCOMPARE(empresa.Perfis.at(0).IdPerfil, 7);
        QCOMPARE(empresa.Perfis.at(0).Ativo, false);
        QCOMPARE(empresa.Perfis.at(0).Versao, qint64(2));
    }

    // Both 0 and a negative id count as missing. The message must come from the client itself, as
    // no route is scripted here.
    void usuarioSemIdOuSessaoNaoEnvia()
    {
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api.Obter(0); }),
                 QStringLiteral("O usuário deve ser informado."));
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api.Atualizar(-2, GravacaoUsuario()); }),
                 QStringLiteral("O usuário deve ser informado."));
        // The id is 0 here too, yet the session error is the one expected, so the session is
        // checked before the argument.
        TUsuarioAcessoRemoto semSessao(HTTP(), std::make_shared<TContextoSemSessao>());
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { semSessao.Obter(0); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { semSessao.ListarOpcoesAcesso(); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
        // Covers all the calls above: none of them reached the server.
        QVERIFY(FAPI->Novas().isEmpty());
    }

    // The last two columns are compared when the read succeeds. In error rows their zeros are just
    // fillers.
    void leitorDoUsuario_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro"); // empty: read; "JSON": the JSON layer's error; else EHTTPErro
        QTest::addColumn<int>("empresas");
        QTest::addColumn<int>("canal");

        QTest::newRow("sem empresas na lista") << Usuario(21, "[]") << QString() << 0 << 0;
        QTest::newRow("empresas nulo") << Usuario(21, "null") << QString() << 0 << 0;
        // A channel that is null and one that is absent both read as 0.
        QTest::newRow("canal nulo") << Usuario(21,
                                               "[" +
                                                   QByteArray(GVinculo).replace("\"id_canal_venda\":2",
                                                                                "\"id_canal_venda\":null") +
                                                   "]")
                                    << QString() << 1 << 0;
        QTest::newRow("sem canal")
            << Usuario(21, "[" + QByteArray(GVinculo).replace("\"id_canal_venda\":2,", "") + "]") << QString()
            << 1 << 0;
        // Null lists inside a company are accepted, and the channel keeps its value of 2.
        QTest::newRow("unidades e perfis nulos")
            << Usuario(21, "[" +
                               QByteArray(GVinculo)
                                   .replace("[{\"id_unidade\":14,\"ativo\":true,\"versao\":1}]", "null")
                                   .replace("[{\"id_perfil\":7,\"ativo\":false,\"versao\":2}]", "null") +
                               "]")
            << QString() << 1 << 2;
        // A null person id becomes 0 and a null login becomes an empty string.
        QTest::newRow("id_pessoa nulo")
            << QByteArray(Usuario()).replace("\"id_pessoa\":12", "\"id_pessoa\":null") << QString() << 1 << 2;
        QTest::newRow("login nulo") << QByteArray(Usuario()).replace("\"login\":\"joao\"", "\"login\":null")
                                    << QString() << 1 << 2;
        // The key itself is required: leaving it out is an error, while a null value, as in the
        // row above, reads as no companies.
        QTest::newRow("sem empresas") << QByteArray(Usuario()).replace(",\"empresas\":[" + GVinculo + "]", "")
                                      << QStringLiteral("JSON") << 0 << 0;
        QTest::newRow("empresas objeto") << Usuario(21, "{}") << QStringLiteral("JSON") << 0 << 0;
        QTest::newRow("sem unidades")
            << Usuario(21, "[" +
                               QByteArray(GVinculo).replace(
                                   ",\"unidades\":[{\"id_unidade\":14,\"ativo\":true,\"versao\":1}]", "") +
                               "]")
            << QStringLiteral("JSON") << 0 << 0;
        // 2147483648 is one more than the largest signed 32-bit value, 2147483647. It must be
        // refused and not wrapped round.
        QTest::newRow("id além de 32 bits")
            << QByteArray(Usuario()).replace("\"id_usuario\":21", "\"id_usuario\":2147483648")
            << QStringLiteral("JSON") << 0 << 0;
        QTest::newRow("id_pessoa além de 32 bits")
            << QByteArray(Usuario()).replace("\"id_pessoa\":12", "\"id_pessoa\":99999999999")
            << QStringLiteral("JSON") << 0 << 0;
        // A null flag is refused, unlike a null id or text, which have an empty value to fall back
        // on.
        QTest::newRow("bloqueado nulo")
            << QByteArray(Usuario()).replace("\"bloqueado\":false", "\"bloqueado\":null")
            << QStringLiteral("JSON") << 0 << 0;
        // From here on the JSON is valid but an element has the wrong kind, and the message names
        // which level was at fault.
        QTest::newRow("empresa número")
            << Usuario(21, "[1]") << QStringLiteral("A API retornou um acesso de empresa inválido.") << 0
            << 0;
        QTest::newRow("unidade texto")
            << Usuario(21, "[" +
                               QByteArray(GVinculo).replace("{\"id_unidade\":14,\"ativo\":true,\"versao\":1}",
                                                            "\"14\"") +
                               "]")
            << QStringLiteral("A API retornou um acesso de unidade inválido.") << 0 << 0;
        // Null is accepted in place of the whole list but not as an entry in it.
        QTest::newRow("perfil nulo") << Usuario(21, "[" +
                                                        QByteArray(GVinculo).replace(
                                                            "{\"id_perfil\":7,\"ativo\":false,\"versao\":2}",
                                                            "null") +
                                                        "]")
                                     << QStringLiteral("A API retornou um perfil de acesso inválido.") << 0
                                     << 0;
        QTest::newRow("não é objeto")
            << QByteArray("[]") << QStringLiteral("A API retornou um usuário inválido.") << 0 << 0;
    }

    // The erro column picks one of three paths: a clean read, a failure in the JSON layer, or an
    // EHTTPErro with that exact message.
    void leitorDoUsuario()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        QFETCH(int, empresas);
        QFETCH(int, canal);
        Servidor().Rotear("GET", "/v1/usuarios/21", TRespostaRoteirizada::Json(200, corpo));
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        if (erro.isEmpty()) {
            const TUsuario usuario = api.Obter(21);
            QCOMPARE(usuario.Empresas.size(), empresas);
            // Rows without companies have no element 0 to look at.
            if (empresas) {
                QCOMPARE(usuario.Empresas.at(0).IdCanalVenda, canal);
            }
            // The expected values are derived from the body of the row, so the null person and
            // null login rows need no columns of their own.
            QCOMPARE(usuario.IdPessoa, corpo.contains("\"id_pessoa\":12") ? 12 : 0);
            QCOMPARE(usuario.Login, corpo.contains("\"login\":null") ? QString() : QStringLiteral("joao"));
        } else if (erro == QStringLiteral("JSON")) {
            QVERIFY(FalhaJSON([&] { api.Obter(21); }));
        } else {
            // Caught by hand because the code and status are compared along with the message. The
            // status stays 200: the server answered normally, and the client judged the content
            // invalid.
            try {
                api.Obter(21);
                QFAIL("sem erro");
            } catch (const EHTTPErro &e) {
                QCOMPARE(e.Message(), erro);
                QCOMPARE(e.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
                QCOMPARE(e.CodigoStatusHTTP(), 200);
            }
        }
    }

    // The values go out unchanged. Page 0 and size 0 are not corrected, and the search keeps its
    // outer spaces. Encoding turns a space into %20, é into %C3%A9 and & into %26, so the
    // ampersand cannot start a new parameter.
    void listarUsuarios()
    {
        Servidor().Rotear("GET", "/v1/usuarios?*",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[" + Usuario(21) + "," +
                                                              Usuario(22, "[]") +
                                                              "],\"tem_proxima_pagina\":true}"));
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        const TUsuarioPagina pagina = api.Listar(0, 0, QStringLiteral(" Zé & cia "));
        QCOMPARE(FAPI->UnicaRequisicao().Alvo,
                 QByteArray("/v1/usuarios?pagina=0&tamanho_pagina=0&pesquisa=%20Z%C3%A9%20%26%20cia%20"));
        // Order is kept, and the second user has an empty company list, so one reply mixes both
        // cases.
        QCOMPARE(pagina.Usuarios.size(), 2);
        QCOMPARE(pagina.Usuarios.at(0).Id, 21);
        QCOMPARE(pagina.Usuarios.at(1).Id, 22);
        QVERIFY(pagina.TemProximaPagina);
    }

    // A missing dados and one of the wrong type give the same message. A wrong element gives the
    // message of the single-user reader.
    void leitorDaListaDeUsuarios_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("não é objeto")
            << QByteArray("1") << QStringLiteral("A API retornou uma lista de usuários inválida.");
        QTest::newRow("sem dados") << QByteArray("{\"tem_proxima_pagina\":false}")
                                   << QStringLiteral("A API não retornou os usuários.");
        QTest::newRow("dados texto") << QByteArray("{\"dados\":\"\",\"tem_proxima_pagina\":false}")
                                     << QStringLiteral("A API não retornou os usuários.");
        QTest::newRow("usuário lista") << QByteArray("{\"dados\":[[]],\"tem_proxima_pagina\":false}")
                                       << QStringLiteral("A API retornou um usuário inválido.");
        // The users are fine here, but the paging flag is required, so its absence is an error and
        // is not taken as false.
        QTest::newRow("sem tem_proxima_pagina")
            << "{\"dados\":[" + Usuario() + "]}" << QStringLiteral("JSON");
    }

    void leitorDaListaDeUsuarios()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/usuarios?*", TRespostaRoteirizada::Json(200, corpo));
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        // Wrapped so that the same call can be handed to either failure check.
        const auto listar = [&] { api.Listar(1, 20, QString()); };
        if (erro == QStringLiteral("JSON"))
            QVERIFY(FalhaJSON(listar));
        else
            QCOMPARE(MensagemDaFalha<EHTTPErro>(listar), erro);
    }

    // The first company is complete. The second leaves out canais_venda and has null unidades, and
    // both must read as empty lists. The null description of the profile must read as an empty
    // string.
    void opcoesDeAcesso()
    {
        Servidor().Rotear(
            "GET", "/v1/usuarios/opcoes-acesso",
            TRespostaRoteirizada::Json(
                200,
                "{\"dados\":[{\"id_empresa\":3,\"nome_legal\":\"Alfa Ltda\",\"nome_exibicao\":\"Alfa\","
                "\"canais_venda\":[{\"id_canal_venda\":2,\"descricao_canal_venda\":\"Loja\",\"canal_padrao\":"
                "true}],"
                "\"unidades\":[{\"id_unidade\":14,\"codigo\":\"01\",\"nome\":\"Matriz\",\"tipo_unidade\":"
                "\"LOJA\"}]},"
                "{\"id_empresa\":4,\"nome_legal\":\"Beta\",\"nome_exibicao\":\"Beta\",\"unidades\":null}],"
                "\"perfis\":[{\"id_perfil\":7,\"nome\":\"Vendas\",\"descricao\":null}]}"));
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        const TUsuarioOpcoesAcesso opcoes = api.ListarOpcoesAcesso();
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("GET"));
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/usuarios/opcoes-acesso"));
        QCOMPARE(opcoes.Empresas.size(), 2);
        QCOMPARE(opcoes.Empresas.at(0).Canais.size(), 1);
        QCOMPARE(opcoes.Empresas.at(0).Canais.at(0).IdCanal, 2);
        QCOMPARE(opcoes.Empresas.at(0).Canais.at(0).Descricao, QStringLiteral("Loja"));
        QCOMPARE(opcoes.Empresas.at(0).Canais.at(0).CanalPadrao, true);
        QCOMPARE(opcoes.Empresas.at(0).Unidades.at(0).TipoUnidade, QStringLiteral("LOJA"));
        QCOMPARE(opcoes.Empresas.at(1).Canais.size(), 0);
        QCOMPARE(opcoes.Empresas.at(1).Unidades.size(), 0);
        QCOMPARE(opcoes.Perfis.size(), 1);
        QCOMPARE(opcoes.Perfis.at(0).Nome, QStringLiteral("Vendas"));
        QCOMPARE(opcoes.Perfis.at(0).Descricao, QString());
    }

    // Shows which parts of the reply are required and which are optional, one deviation to a row.
    void leitorDasOpcoesDeAcesso_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        // Left without its closing brace so that a row can add canais_venda before closing the
        // object.
        const QByteArray empresa =
            "{\"id_empresa\":3,\"nome_legal\":\"A\",\"nome_exibicao\":\"A\",\"unidades\":[]";
        QTest::newRow("não é objeto")
            << QByteArray("[]") << QStringLiteral("A API retornou opções de acesso inválidas.");
        QTest::newRow("sem dados") << QByteArray("{\"perfis\":[]}")
                                   << QStringLiteral("A API não retornou as opções de acesso.");
        QTest::newRow("empresa número") << QByteArray("{\"dados\":[3],\"perfis\":[]}")
                                        << QStringLiteral("A API retornou uma opção de empresa inválida.");
        // Units must be present, though they may be null, as opcoesDeAcesso shows.
        QTest::newRow("empresa sem unidades") << QByteArray("{\"dados\":[{\"id_empresa\":3,\"nome_legal\":"
                                                            "\"A\",\"nome_exibicao\":\"A\"}],\"perfis\":[]}")
                                              << QStringLiteral("JSON");
        QTest::newRow("canal texto") << "{\"dados\":[" + empresa +
                                            ",\"canais_venda\":[\"x\"]}],\"perfis\":[]}"
                                     << QStringLiteral("A API retornou uma opção de canal inválida.");
        // The channel list is the lenient one: a number in its place means no channels, and an
        // absent key does too. A wrong entry inside a real list, as in the row above, is still an
        // error.
        QTest::newRow("canais de outro tipo: sem canais")
            << "{\"dados\":[" + empresa + ",\"canais_venda\":7}],\"perfis\":[]}" << QString();
        // The fragment holds a single "[]", the unit list, so the replacement changes nothing
        // else.
        QTest::newRow("unidade nula")
            << "{\"dados\":[" + QByteArray(empresa).replace("[]", "[null]") + "}],\"perfis\":[]}"
            << QStringLiteral("A API retornou uma opção de unidade inválida.");
        // Together with the next row: an absent profile list fails and a null one is accepted.
        QTest::newRow("sem perfis") << "{\"dados\":[" + empresa + "}]}" << QStringLiteral("JSON");
        QTest::newRow("perfis nulo") << "{\"dados\":[" + empresa + "}],\"perfis\":null}" << QString();
        QTest::newRow("perfil número") << QByteArray("{\"dados\":[],\"perfis\":[1]}")
                                       << QStringLiteral("A API retornou uma opção de perfil inválida.");
    }

    void leitorDasOpcoesDeAcesso()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso", TRespostaRoteirizada::Json(200, corpo));
        TUsuarioAcessoRemoto api(HTTP(), Contexto());
        const auto ler = [&] { api.ListarOpcoesAcesso(); };
        // An empty erro asks just that the read finish without an exception. The values themselves
        // are compared in opcoesDeAcesso.
        if (erro.isEmpty())
            QCOMPARE(MensagemDaFalha(ler), SemExcecao());
        else if (erro == QStringLiteral("JSON"))
            QVERIFY(FalhaJSON(ler));
        else
            QCOMPARE(MensagemDaFalha<EHTTPErro>(ler), erro);
    }

    // Access profiles

    void gravarPerfil_data()
    {
        // The permission ids are sent as plain numbers in the order given, and an empty list is
        // still written as []. An empty description goes out as an empty string.
        QTest::addColumn<bool>("atualizar");
        QTest::addColumn<QList<int>>("permissoes");
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("criar sem versão")
            << false << QList<int>{40, 41}
            << QByteArray(
                   "{\"nome_perfil_acesso\":\"Balc\\u00E3o\",\"descricao_perfil_acesso\":\"\",\"ativo\":true,"
                   "\"permissoes\":[40,41]}");
        QTest::newRow("criar sem permissões")
            << false << QList<int>{}
            << QByteArray(
                   "{\"nome_perfil_acesso\":\"Balc\\u00E3o\",\"descricao_perfil_acesso\":\"\",\"ativo\":true,"
                   "\"permissoes\":[]}");
        // In a profile the version closes the body, after the permissions, whereas in a user it
        // comes before the companies.
        QTest::newRow("atualizar com versão 0 depois das permissões")
            << true << QList<int>{41}
            << QByteArray(
                   "{\"nome_perfil_acesso\":\"Balc\\u00E3o\",\"descricao_perfil_acesso\":\"\",\"ativo\":true,"
                   "\"permissoes\":[41],\"versao\":0}");
    }

    void gravarPerfil()
    {
        QFETCH(bool, atualizar);
        QFETCH(QList<int>, permissoes);
        QFETCH(QByteArray, corpo);
        Servidor().Rotear("POST", "/v1/perfis-acesso", TRespostaRoteirizada::Json(201, Perfil()));
        Servidor().Rotear("PUT", "/v1/perfis-acesso/7", TRespostaRoteirizada::Json(200, Perfil()));
        TPerfilAcessoAcessoRemoto api(HTTP(), Contexto());
        // The values are name, description, active flag, version and permissions, in that order.
        // The version is 0 in all rows, but the expected body has it just for the update.
        const TPerfilAcessoGravacao dados{QStringLiteral("Balcão"), QString(), true, 0, permissoes};
        const TPerfilAcesso perfil = atualizar ? api.Atualizar(7, dados) : api.Criar(dados);
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Alvo,
                 atualizar ? QByteArray("/v1/perfis-acesso/7") : QByteArray("/v1/perfis-acesso"));
        QCOMPARE(requisicao.Corpo, corpo);
        // As with users, the reply differs from the input: the description was sent empty and
        // comes back as "Balcão", and the version goes from 0 to 3.
        QCOMPARE(perfil.Id, 7);
        QCOMPARE(perfil.Descricao, QStringLiteral("Balcão"));
        QCOMPARE(perfil.Versao, qint64(3));
        QCOMPARE(perfil.Permissoes.size(), 1);
        QCOMPARE(perfil.Permissoes.at(0).Codigo, QStringLiteral("CLIENTE.CRIAR"));
        QCOMPARE(perfil.Permissoes.at(0).Modulo, QStringLiteral("Cadastros"));
    }

    // The three calls that take an id refuse 0 with one message, and the check for no requests
    // must run before the valid delete below.
    void perfilSemIdNaoEnvia()
    {
        TPerfilAcessoAcessoRemoto api(HTTP(), Contexto());
        const QString mensagem = QStringLiteral("O perfil deve ser informado.");
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api.Excluir(0); }), mensagem);
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api.Obter(0); }), mensagem);
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { api.Atualizar(0, {}); }), mensagem);
        QVERIFY(FAPI->Novas().isEmpty());

        // A 204 reply with an empty body has to count as success, with no attempt to read JSON
        // from it.
        Servidor().Rotear("DELETE", "/v1/perfis-acesso/7", TRespostaRoteirizada::Texto(204, QByteArray()));
        api.Excluir(7);
        const TRequisicaoGravada requisicao = FAPI->UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("DELETE"));
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/perfis-acesso/7"));
    }

    // One table serves three reads, since all of them end in the same permission reader. That is
    // why a bad permission gives the same message inside a profile and in the options.
    void leitoresDoPerfil_data()
    {
        QTest::addColumn<int>("operacao"); // 0 read, 1 list, 2 permission options
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        // Null permissions read as an empty list, while the next row drops the key and must fail.
        QTest::newRow("permissões nulas") << 0 << Perfil("null") << QString();
        QTest::newRow("sem permissões")
            << 0 << QByteArray(Perfil()).replace(",\"permissoes\":[" + GPermissao + "]", "")
            << QStringLiteral("JSON");
        QTest::newRow("permissão texto")
            << 0 << Perfil("[\"x\"]") << QStringLiteral("A API retornou uma permissão inválida.");
        // A permission missing one of its fields fails in the JSON layer. An entry that is not an
        // object gets a message of its own.
        QTest::newRow("permissão sem módulo")
            << 0 << Perfil("[" + QByteArray(GPermissao).replace(",\"nome_modulo\":\"Cadastros\"", "") + "]")
            << QStringLiteral("JSON");
        QTest::newRow("perfil lista")
            << 0 << QByteArray("[]") << QStringLiteral("A API retornou um perfil inválido.");
        QTest::newRow("lista não é objeto")
            << 1 << QByteArray("[]") << QStringLiteral("A API retornou uma lista de perfis inválida.");
        QTest::newRow("lista sem dados") << 1 << QByteArray("{\"tem_proxima_pagina\":true}")
                                         << QStringLiteral("A API não retornou os perfis.");
        // A bad entry in the list gives the message of the single-profile reader.
        QTest::newRow("lista com número") << 1 << QByteArray("{\"dados\":[1],\"tem_proxima_pagina\":true}")
                                          << QStringLiteral("A API retornou um perfil inválido.");
        QTest::newRow("lista correta")
            << 1 << "{\"dados\":[" + Perfil() + "],\"tem_proxima_pagina\":true}" << QString();
        // Null is a valid JSON document but not an object, so it is refused like the lists in the
        // rows above.
        QTest::newRow("opções não é objeto")
            << 2 << QByteArray("null") << QStringLiteral("A API retornou opções de permissão inválidas.");
        QTest::newRow("opções sem dados")
            << 2 << QByteArray("{}") << QStringLiteral("A API não retornou as permissões.");
        QTest::newRow("opções com texto") << 2 << QByteArray("{\"dados\":[\"CLIENTE.CRIAR\"]}")
                                          << QStringLiteral("A API retornou uma permissão inválida.");
        QTest::newRow("opções corretas") << 2 << "{\"dados\":[" + GPermissao + "]}" << QString();
    }

    void leitoresDoPerfil()
    {
        QFETCH(int, operacao);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        // Indexed by operacao, so the order must follow the codes of that column. The second
        // target includes the full query, so its route also checks that "a b" is sent as a%20b and
        // that page 2 and size 300 pass unchanged.
        const QByteArray alvos[] = {"/v1/perfis-acesso/7",
                                    "/v1/perfis-acesso?pagina=2&tamanho_pagina=300&pesquisa=a%20b",
                                    "/v1/perfis-acesso/opcoes-permissoes"};
        Servidor().Rotear("GET", alvos[operacao], TRespostaRoteirizada::Json(200, corpo));
        TPerfilAcessoAcessoRemoto api(HTTP(), Contexto());
        // No count can be -1, so a read that assigned nothing cannot pass as an empty list.
        int permissoes = -1;
        // Reduces the three reads to one number, the count of permissions. In the failing list
        // rows Listar throws before at(0) is reached.
        const auto ler = [&] {
            if (operacao == 0)
                permissoes = int(api.Obter(7).Permissoes.size());
            else if (operacao == 1)
                permissoes = int(api.Listar(2, 300, QStringLiteral("a b")).Perfis.at(0).Permissoes.size());
            else
                permissoes = int(api.ListarOpcoesPermissao().size());
        };
        if (erro.isEmpty()) {
            ler();
            // The one successful row of operation 0 is the profile with null permissions, hence 0.
            // The other successful rows carry one permission. A new successful row for operation 0
            // with permissions in it would need its own expected count.
            QCOMPARE(permissoes, operacao == 0 ? 0 : 1);
            QCOMPARE(FAPI->UnicaRequisicao().Alvo, alvos[operacao]);
        } else if (erro == QStringLiteral("JSON")) {
            QVERIFY(FalhaJSON(ler));
        } else {
            QCOMPARE(MensagemDaFalha<EHTTPErro>(ler), erro);
        }
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_usuario_perfil_acesso_remoto, TTesteUsuarioPerfilAcessoRemoto)

} // namespace tst_usuario_perfil_acesso_remoto

#include "tst_usuario_perfil_acesso_remoto.moc"
