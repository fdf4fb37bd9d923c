/*
 * Tests the client for the ERP's simple registers (an id, a description, an active flag and, for
 * some, a default flag) and the two caches of active options built on it. One login serves the
 * whole run, and a mark taken before each test row separates that row's requests from earlier
 * ones. A typical test scripts the fake server's answer, calls the client and then checks both the
 * recorded request, byte for byte, and the values read back. Failures are checked by catching the
 * expected exception type and comparing its text. The cache tests count requests to show when an
 * answer is fetched and when the kept one is used.
 */
#include "catalog/cadastro_simples_acesso_remoto.h"
#include "catalog/funcao_operacional_acesso_remoto.h"
#include "catalog/marca_produto_acesso_remoto.h"
#include "catalog/motivo_bonificacao_venda_acesso_remoto.h"
#include "catalog/motivo_encerramento_pedido_venda_acesso_remoto.h"
#include "catalog/motivo_estorno_financeiro_acesso_remoto.h"
#include "catalog/motivo_estorno_venda_acesso_remoto.h"
#include "catalog/tipo_contato_acesso_remoto.h"
#include "catalog/tipo_contato_opcoes_ativas.h"
#include "catalog/tipo_endereco_acesso_remoto.h"
#include "catalog/tipo_endereco_opcoes_ativas.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace tst_cadastro_simples_acesso_remoto {

namespace {

using TFabricaAcesso = std::function<std::unique_ptr<TCadastroSimplesAcessoRemoto>(
    THTTP *, std::shared_ptr<ISessaoContextoAutenticado>)>;

// One register under test: how to get its configuration and how to build its client. Both are
// callables, so nothing is created until a test asks, and registers with a class of their own can
// share a list with those that have only a configuration.
struct TRegistroTeste
{
    // Takes no session, so configuracoes() can compare the configuration before any client exists.
    std::function<TCadastroSimplesConfiguracao()> Configuracao;
    // Called with the HTTP client and context of the running test; the caller owns the object it
    // returns.
    TFabricaAcesso CriarAcesso;
};

// Makes the factory for a register that has its own client class. T must derive from
// TCadastroSimplesAcessoRemoto and have a constructor taking just the HTTP client and the context,
// because its configuration is not passed here.
template<typename T>
TFabricaAcesso FabricaDaClasse()
{
    // The lambda yields a unique_ptr<T>, which std::function converts to the base pointer named in
    // TFabricaAcesso; a T outside that hierarchy would not build.
    return [](THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto) {
        return std::make_unique<T>(AHTTP, std::move(AContexto));
    };
}

// The reason registers have no class: the page uses the generic one with the register's configuration.
TRegistroTeste RegistroSemClasse(TCadastroSimplesConfiguracao (*AConfiguracao)())
{
    // The same function pointer fills both members, so the configuration a test compares and the
    // one its client runs with come from one source.
    return {AConfiguracao,
            [AConfiguracao](THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto) {
                // AConfiguracao is called again for each client, so every client gets a
                // configuration value of its own.
                return std::make_unique<TCadastroSimplesAcessoRemoto>(AHTTP, std::move(AContexto),
                                                                      AConfiguracao());
            }};
}

// The registers, addressed by position. The "indice" column of configuracoes_data() relies on this
// order (0 is address types, 5 is brands, 7 is financial reversal reasons), so a new entry goes at
// the end or the row numbers there must change with it.
const QList<TRegistroTeste> &Registros()
{
    // A local static is built on the first call and lives until the program ends, which keeps the
    // returned reference, and references to its elements, valid for the callers.
    static const QList<TRegistroTeste> registros = {
        {&TTipoEnderecoAcessoRemoto::Configuracao, FabricaDaClasse<TTipoEnderecoAcessoRemoto>()},
        {&TTipoContatoAcessoRemoto::Configuracao, FabricaDaClasse<TTipoContatoAcessoRemoto>()},
        RegistroSemClasse(&ConfiguracaoMotivoBonificacaoVenda),
        RegistroSemClasse(&ConfiguracaoMotivoEncerramentoPedidoVenda),
        {&TFuncaoOperacionalAcessoRemoto::Configuracao, FabricaDaClasse<TFuncaoOperacionalAcessoRemoto>()},
        {&TMarcaProdutoAcessoRemoto::Configuracao, FabricaDaClasse<TMarcaProdutoAcessoRemoto>()},
        RegistroSemClasse(&ConfiguracaoMotivoEstornoVenda),
        RegistroSemClasse(&ConfiguracaoMotivoEstornoFinanceiro),
    };
    return registros;
}

// Runs AChamada and returns a copy of the E it throws, or an empty optional when it throws nothing
// or something else. Callers must check the optional with QVERIFY before reading it. A class
// derived from E is caught too, but is copied as a plain E.
template<typename E, typename F>
std::optional<E> Capturar(F &&AChamada)
{
    // The handler for E has to come first: for an E that derives from std::exception, the wider
    // handler would otherwise take it and the result would be empty.
    try {
        AChamada();
    } catch (const E &erro) {
        // Returned by value because the caught object is gone once the handler ends, while the
        // tests read its message and codes afterwards.
        return erro;
    } catch (const std::exception &outra) {
        // Without this line a wrong exception type would look the same as no exception at all; the
        // warning puts its text in the test log beside the failed QVERIFY.
        qWarning("exceção de outro tipo: %s", outra.what());
    }
    return std::nullopt;
}

// A brand as the API writes it; AExtra goes between "ativo" and "versao".
QByteArray Marca(int AId, const QByteArray &ADescricao, const QByteArray &AExtra = QByteArray())
{
    // The description is inserted as it stands, so it must already be valid inside a JSON string.
    // Marca(9, "Zeta") gives id 9, uuid "u-9", active true and version 3, the values listar()
    // looks for.
    return "{\"id_marca_produto\":" + QByteArray::number(AId) + ",\"uuid_marca_produto\":\"u-" +
           QByteArray::number(AId) + "\",\"descricao_marca_produto\":\"" + ADescricao + "\",\"ativo\":true" +
           AExtra + ",\"versao\":3}";
}

// Wraps ready-made JSON elements in the list envelope without checking them, which lets
// respostaInvalida_data() slip in a bare null. No elements gives {"dados":[]}.
QByteArray Lista(const QList<QByteArray> &AElementos)
{
    QByteArray corpo = "{\"dados\":[";
    // The comma goes before each element except the first, so one element gets none and two get
    // one between them.
    for (qsizetype i = 0; i < AElementos.size(); ++i)
        corpo += (i ? "," : "") + AElementos.at(i);
    return corpo + "]}";
}

// Has the exact signature the cache helpers take as a function pointer, so it can be passed as
// &TipoContato; an extra parameter, even one with a default value, would no longer fit.
QByteArray TipoContato(int AId, const QByteArray &ADescricao)
{
    return "{\"id_tipo_contato\":" + QByteArray::number(AId) + ",\"descricao_tipo_contato\":\"" + ADescricao +
           "\",\"ativo\":true,\"tipo_contato_padrao\":false,\"versao\":1}";
}

// Twin of TipoContato() for the address cache, with the same signature and other member names. The
// uuid is left out, which the reader accepts.
QByteArray TipoEndereco(int AId, const QByteArray &ADescricao)
{
    return "{\"id_tipo_endereco\":" + QByteArray::number(AId) + ",\"descricao_tipo_endereco\":\"" +
           ADescricao + "\",\"ativo\":true,\"tipo_endereco_padrao\":false,\"versao\":1}";
}

// An error body as the client reads it: "codigo" comes out as CodigoErro() and "mensagem" as
// Message() of the EHTTPErro. Both texts are inserted unescaped.
TRespostaRoteirizada ErroAPI(int AStatus, const QByteArray &ACodigo, const QByteArray &AMensagem)
{
    return TRespostaRoteirizada::Json(AStatus,
                                      "{\"codigo\":\"" + ACodigo + "\",\"mensagem\":\"" + AMensagem + "\"}");
}

// The exact target the address cache must request: active records only, with the search parameter
// present though empty. The tests compare it as text, so the order of the parameters counts.
const QByteArray GAlvoAtivosEndereco = "/v1/tipos-endereco?somente_ativos=true&pesquisa=";
// The same request for the contact cache.
const QByteArray GAlvoAtivosContato = "/v1/tipos-contato?somente_ativos=true&pesquisa=";

// A session that is not (or no longer) logged in.
class TContextoSemSessao final : public ISessaoContextoAutenticado
{
public:
    // What a context reports without a login: no token, zero ids and both checks false.
    // semSessaoNadaEhEnviado() pairs it with the HTTP client of the logged-in session, so the
    // context is the one thing that can cause the refusal.
    QString ObterTokenAcesso() override { return QString(); }
    int ObterIdEmpresa() override { return 0; }
    int ObterIdUnidadeOper() override { return 0; }
    bool PossuiAcessoEContexto() override { return false; }
    bool EstaAutenticado() override { return false; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named x_data supplies
// the rows for x. The session and the server's routes last for the whole run, so a test must
// script the targets it uses itself and not count on what an earlier one left.
class TTesteCadastroSimplesAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Number of requests the server had recorded when the current row began. Tests with several
    // steps move it forward so that UnicaRequisicao() sees just the latest step.
    qsizetype FMarca = 0;

    // Needs FSessao, so it can be used from initTestCase() until cleanupTestCase() and not while
    // the test object is being constructed.
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto() { return SessaoContextoAutenticado(); }
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }

    // Builds a fresh brand client on each call. In Marcas()->Criar(dados) the temporary lives to
    // the end of that statement, long enough for the call; a test that makes several calls keeps
    // it in a variable.
    std::unique_ptr<TMarcaProdutoAcessoRemoto> Marcas() const
    {
        return std::make_unique<TMarcaProdutoAcessoRemoto>(HTTP(), Contexto());
    }

    // The requests that reached the server since the test began, the session's own excluded.
    QList<TRequisicaoGravada> Novas() const { return FSessao->Servidor().Requisicoes().mid(FMarca); }

    // The one request the test made, with the session's credentials on it.
    TRequisicaoGravada UnicaRequisicao() const
    {
        // The list is held in a local because the reference taken below points into it.
        const QList<TRequisicaoGravada> novas = Novas();
        if (novas.size() != 1) {
            // qFail is called directly because QVERIFY and QCOMPARE contain a plain return, which
            // cannot be used in a function that returns a value. It records the failure but does
            // not stop the test, hence the empty request handed back.
            QTest::qFail(qPrintable(QStringLiteral("esperada uma requisição, chegaram %1").arg(novas.size())),
                         __FILE__, __LINE__);
            return TRequisicaoGravada();
        }
        // Safe to take the first element here: the size was checked to be exactly one.
        const TRequisicaoGravada &requisicao = novas.first();
        // All three headers must match the values the test session logs in with. One wrong header
        // fails the test, yet the request is still returned so the caller's own comparisons also
        // run.
        if (requisicao.Cabecalho("Authorization") != "Bearer at-1" ||
            requisicao.Cabecalho("X-Quelvora-Empresa") != "3" ||
            requisicao.Cabecalho("X-Quelvora-Unidade") != "14")
            QTest::qFail("a requisição não leva o token, a empresa e a unidade da sessão", __FILE__,
                         __LINE__);
        return requisicao;
    }

    // Builds a cache over its own API object. The cache takes ownership of the API through the
    // unique_ptr, so the test keeps just the cache.
    template<typename TCache, typename TAPI>
    std::unique_ptr<TCache> NovoCache() const
    {
        return std::make_unique<TCache>(std::make_unique<TAPI>(HTTP(), Contexto()));
    }

private slots:
    // Runs once, before the first test. Logging in here keeps its requests ahead of the mark that
    // init() takes, so no test counts them.
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }

    // Qt Test calls this before every data row, not just once per test function, so each row
    // starts counting from zero new requests.
    void init() { FMarca = FSessao->Servidor().QuantidadeRequisicoes(); }

    void cleanupTestCase() { FSessao.reset(); }

    // One row per register. "indice" must match the position in Registros(), and an empty
    // "campoPadrao" means the register has no default flag, as in all rows but the first two.
    void configuracoes_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("campoId");
        QTest::addColumn<QString>("campoDescricao");
        QTest::addColumn<QString>("campoPadrao");
        QTest::addColumn<QString>("singular");
        QTest::addColumn<QString>("plural");
        QTest::addColumn<QString>("campoUuid");

        QTest::newRow("tipos de endereço")
            << 0 << QStringLiteral("/tipos-endereco") << QStringLiteral("id_tipo_endereco")
            << QStringLiteral("descricao_tipo_endereco") << QStringLiteral("tipo_endereco_padrao")
            << QStringLiteral("tipo de endereço") << QStringLiteral("tipos de endereço")
            << QStringLiteral("uuid_tipo_endereco");
        QTest::newRow("tipos de contato")
            << 1 << QStringLiteral("/tipos-contato") << QStringLiteral("id_tipo_contato")
            << QStringLiteral("descricao_tipo_contato") << QStringLiteral("tipo_contato_padrao")
            << QStringLiteral("tipo de contato") << QStringLiteral("tipos de contato")
            << QStringLiteral("uuid_tipo_contato");
        QTest::newRow("motivos de bonificação")
            << 2 << QStringLiteral("/motivos-bonificacao-venda")
            << QStringLiteral("id_motivo_bonificacao_venda")
            << QStringLiteral("descricao_motivo_bonificacao_venda") << QString()
            << QStringLiteral("motivo de bonificação") << QStringLiteral("motivos de bonificação")
            << QStringLiteral("uuid_motivo_bonificacao_venda");
        QTest::newRow("motivos de encerramento do pedido")
            << 3 << QStringLiteral("/motivos-encerramento-pedido-venda")
            << QStringLiteral("id_motivo_encerramento_pedido_venda")
            << QStringLiteral("descricao_motivo_encerramento_pedido_venda") << QString()
            << QStringLiteral("motivo de encerramento do pedido")
            << QStringLiteral("motivos de encerramento do pedido")
            << QStringLiteral("uuid_motivo_encerramento_pedido_venda");
        QTest::newRow("funções operacionais")
            << 4 << QStringLiteral("/funcoes-operacionais") << QStringLiteral("id_funcao_operacional")
            << QStringLiteral("descricao_funcao_operacional") << QString()
            << QStringLiteral("função operacional") << QStringLiteral("funções operacionais")
            << QStringLiteral("uuid_funcao_operacional");
        QTest::newRow("marcas") << 5 << QStringLiteral("/marcas-produto")
                                << QStringLiteral("id_marca_produto")
                                << QStringLiteral("descricao_marca_produto") << QString()
                                << QStringLiteral("marca") << QStringLiteral("marcas")
                                << QStringLiteral("uuid_marca_produto");
        // Both reversal registers use descricao_motivo_estorno, although their id and uuid members
        // carry the longer names. The description member therefore cannot be derived from the id
        // member and is spelled out in each row.
        QTest::newRow("motivos de estorno de venda")
            << 6 << QStringLiteral("/motivos-estorno-venda") << QStringLiteral("id_motivo_estorno_venda")
            << QStringLiteral("descricao_motivo_estorno") << QString()
            << QStringLiteral("motivo de estorno de venda") << QStringLiteral("motivos de estorno de venda")
            << QStringLiteral("uuid_motivo_estorno_venda");
        QTest::newRow("motivos de estorno financeiro")
            << 7 << QStringLiteral("/motivos-estorno-financeiro")
            << QStringLiteral("id_motivo_estorno_financeiro") << QStringLiteral("descricao_motivo_estorno")
            << QString() << QStringLiteral("motivo de estorno financeiro")
            << QStringLiteral("motivos de estorno financeiro")
            << QStringLiteral("uuid_motivo_estorno_financeiro");
    }

    // Every register's configuration, and the requests and readings it drives end to end.
    void configuracoes()
    {
        // Goes through create, update and read on one client, after comparing the configuration
        // itself. The expected targets and bodies are put together from the row's own columns, so
        // the same steps serve registers with and without a default flag.
        QFETCH(int, indice);
        QFETCH(QString, rota);
        QFETCH(QString, campoId);
        QFETCH(QString, campoDescricao);
        QFETCH(QString, campoPadrao);
        QFETCH(QString, singular);
        QFETCH(QString, plural);
        QFETCH(QString, campoUuid);
        const TRegistroTeste &registro = Registros().at(indice);

        const TCadastroSimplesConfiguracao configuracao = registro.Configuracao();
        QCOMPARE(configuracao.Rota(), rota);
        QCOMPARE(configuracao.CampoJSONId(), campoId);
        QCOMPARE(configuracao.CampoJSONDescricao(), campoDescricao);
        QCOMPARE(configuracao.CampoJSONPadrao(), campoPadrao);
        QCOMPARE(configuracao.NomeSingular(), singular);
        QCOMPARE(configuracao.NomePlural(), plural);
        QCOMPARE(configuracao.CampoJSONUuid(), campoUuid);
        // PossuiPadrao() must agree with the member name: true for tipo_endereco_padrao, false for
        // the empty name that brands have.
        QCOMPARE(configuracao.PossuiPadrao(), !campoPadrao.isEmpty());

        // The configured route lacks the version prefix, which the client puts in front:
        // "/marcas-produto" is requested as "/v1/marcas-produto".
        const QByteArray alvo = "/v1" + rota.toUtf8();
        const QByteArray id = campoId.toUtf8();
        const QByteArray descricao = campoDescricao.toUtf8();
        const QByteArray padrao = campoPadrao.toUtf8();
        // Without a default member of its own, a register must not pick up one that happens to be sent.
        const QByteArray padraoLido = padrao.isEmpty() ? QByteArray("padrao") : padrao;
        const QByteArray comPadrao =
            "{\"" + id + "\":7,\"" + campoUuid.toUtf8() + "\":\"6f1c2a9e-7d3b-4c5a-8e9f-0a1b2c3d4e5f\",\"" +
            descricao + "\":\"Resid\\u00eancia\",\"ativo\":true,\"" + padraoLido + "\":true,\"versao\":5}";
        // Leaves out the uuid and the default flag; the reader must give an empty text and false
        // for them instead of failing.
        const QByteArray semPadrao =
            "{\"" + id + "\":7,\"" + descricao + "\":\"Comercial\",\"ativo\":false,\"versao\":6}";
        Servidor().Rotear("POST", alvo, TRespostaRoteirizada::Json(201, comPadrao));
        Servidor().Rotear("PUT", alvo + "/7", TRespostaRoteirizada::Json(200, semPadrao));
        Servidor().Rotear("GET", alvo + "/7", TRespostaRoteirizada::Json(200, comPadrao));

        const std::unique_ptr<TCadastroSimplesAcessoRemoto> api = registro.CriarAcesso(HTTP(), Contexto());

        TCadastroSimplesGravacao nova;
        // The accent and the quotes exercise the escaping in the body. Padrao is set for every
        // register, including those that must drop it, and Versao keeps its initial value because
        // a new record has none to send.
        nova.Descricao = QStringLiteral("Residência \"A\"");
        nova.Ativo = true;
        nova.Padrao = true;
        const TCadastroSimplesItem criado = api->Criar(nova);
        TRequisicaoGravada requisicao = UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("POST"));
        QCOMPARE(requisicao.Alvo, alvo);
        QCOMPARE(requisicao.Cabecalho("Content-Type"), QByteArray("application/json"));
        // The member comes with its leading comma or not at all: ,"tipo_endereco_padrao":true for
        // address types and nothing for brands. The expected body then stays valid JSON in both
        // cases.
        const QByteArray membroPadrao = padrao.isEmpty() ? QByteArray() : ",\"" + padrao + "\":true";
        QCOMPARE(requisicao.Corpo,
                 "{\"" + descricao + "\":\"Resid\\u00EAncia \\\"A\\\"\",\"ativo\":true" + membroPadrao + "}");
        // The result comes from the answer and not from what was sent: the description read back
        // is "Residência", without the quoted "A" of the request.
        QCOMPARE(criado.Id, 7);
        QCOMPARE(criado.Uuid, QStringLiteral("6f1c2a9e-7d3b-4c5a-8e9f-0a1b2c3d4e5f"));
        QCOMPARE(criado.Descricao, QStringLiteral("Residência"));
        QCOMPARE(criado.Ativo, true);
        QCOMPARE(criado.Padrao, !padrao.isEmpty());
        QCOMPARE(criado.Versao, qint64(5));

        // Moves the mark past the POST. Without this the next UnicaRequisicao() would find two
        // requests and fail.
        FMarca = Servidor().QuantidadeRequisicoes();
        TCadastroSimplesGravacao alterada;
        alterada.Descricao = QStringLiteral("Comercial");
        alterada.Ativo = false;
        alterada.Padrao = false;
        // The version read from the create answer goes back with the change; the body below must
        // end with it, and the answer then brings version 6.
        alterada.Versao = 5;
        const TCadastroSimplesItem atualizado = api->Atualizar(7, alterada);
        requisicao = UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("PUT"));
        QCOMPARE(requisicao.Alvo, alvo + "/7");
        const QByteArray membroPadraoFalso = padrao.isEmpty() ? QByteArray() : ",\"" + padrao + "\":false";
        QCOMPARE(requisicao.Corpo, "{\"" + descricao + "\":\"Comercial\",\"ativo\":false" +
                                       membroPadraoFalso + ",\"versao\":5}");
        QCOMPARE(atualizado.Id, 7);
        // The PUT answer has no uuid, and the earlier one is not carried over: the item holds just
        // what this answer says.
        QCOMPARE(atualizado.Uuid, QString());
        QCOMPARE(atualizado.Descricao, QStringLiteral("Comercial"));
        QCOMPARE(atualizado.Ativo, false);
        QCOMPARE(atualizado.Padrao, false);
        QCOMPARE(atualizado.Versao, qint64(6));

        // Same step again, so that the GET is counted on its own.
        FMarca = Servidor().QuantidadeRequisicoes();
        const TCadastroSimplesItem obtido = api->Obter(7);
        requisicao = UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("GET"));
        QCOMPARE(requisicao.Alvo, alvo + "/7");
        QVERIFY(requisicao.Corpo.isEmpty());
        QCOMPARE(obtido.Padrao, !padrao.isEmpty());
    }

    // Each row's message names the first argument refused, in the order route, id, description,
    // singular, plural. Several rows leave later arguments blank as well, to show that the earlier
    // one is reported.
    void criarArgumentos_data()
    {
        QTest::addColumn<QStringList>("valores"); // route, id, description, singular, plural
        QTest::addColumn<QString>("mensagem");

        const QString rota = QStringLiteral("/marcas-produto");
        const QString id = QStringLiteral("id_marca_produto");
        const QString descricao = QStringLiteral("descricao_marca_produto");
        QTest::newRow("rota vazia") << QStringList{QString(), QString(), QString(), QString(), QString()}
                                    << QStringLiteral("ARota deve começar com uma barra.");
        QTest::newRow("rota sem barra") << QStringList{QStringLiteral("marcas-produto"), id, descricao,
                                                       QStringLiteral("marca"), QStringLiteral("marcas")}
                                        << QStringLiteral("ARota deve começar com uma barra.");
        // The slash must be the very first character: the route is not trimmed before the check,
        // so a leading space is refused.
        QTest::newRow("rota com espaço antes da barra")
            << QStringList{QStringLiteral(" /marcas-produto"), id, descricao, QStringLiteral("marca"),
                           QStringLiteral("marcas")}
            << QStringLiteral("ARota deve começar com uma barra.");
        QTest::newRow("id vazio, e os seguintes também")
            << QStringList{rota, QString(), QString(), QString(), QString()}
            << QStringLiteral("ACampoJSONId deve ser informado.");
        // Blank covers more than spaces: a text made up of spaces, tabs, line breaks and control
        // characters such as U+0001 counts as not given.
        QTest::newRow("id com brancos e controles")
            << QStringList{rota, QStringLiteral(" \t\u0001\r\n"), descricao, QStringLiteral("marca"),
                           QStringLiteral("marcas")}
            << QStringLiteral("ACampoJSONId deve ser informado.");
        QTest::newRow("descrição em branco")
            << QStringList{rota, id, QStringLiteral("   "), QStringLiteral("marca"), QStringLiteral("marcas")}
            << QStringLiteral("ACampoJSONDescricao deve ser informado.");
        QTest::newRow("singular em branco")
            << QStringList{rota, id, descricao, QStringLiteral("\u001f"), QString()}
            << QStringLiteral("ANomeSingular deve ser informado.");
        QTest::newRow("plural em branco")
            << QStringList{rota, id, descricao, QStringLiteral("marca"), QStringLiteral("\t")}
            << QStringLiteral("ANomePlural deve ser informado.");
    }

    void criarArgumentos()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, mensagem);
        // The sixth argument, the default member, is left empty in every row. It is optional, so
        // it cannot be the cause of the error expected here.
        const auto erro = Capturar<EArgumentException>([&] {
            TCadastroSimplesConfiguracao::Criar(valores.at(0), valores.at(1), valores.at(2), valores.at(3),
                                                valores.at(4), QString());
        });
        QVERIFY(erro);
        QCOMPARE(erro->Message(), mensagem);
    }

    // Blanks are looked at to refuse an argument but not removed from an accepted one: " id_x " is
    // kept with its spaces. A default member of a single space is accepted too, where the same
    // text as id or description would be refused.
    void criarGuardaOsValoresComoDados()
    {
        const TCadastroSimplesConfiguracao configuracao = TCadastroSimplesConfiguracao::Criar(
            QStringLiteral("/x"), QStringLiteral(" id_x "), QStringLiteral(" desc "), QStringLiteral(" x "),
            QStringLiteral(" xs "), QStringLiteral(" "));
        QCOMPARE(configuracao.Rota(), QStringLiteral("/x"));
        QCOMPARE(configuracao.CampoJSONId(), QStringLiteral(" id_x "));
        QCOMPARE(configuracao.CampoJSONDescricao(), QStringLiteral(" desc "));
        QCOMPARE(configuracao.NomeSingular(), QStringLiteral(" x "));
        QCOMPARE(configuracao.NomePlural(), QStringLiteral(" xs "));
        QCOMPARE(configuracao.CampoJSONPadrao(), QStringLiteral(" "));
    }

    // The value decides whether the version is sent, not the operation: 4 goes out even on a
    // create, while 0 and -1 are left out even on an update.
    void versaoNaGravacao_data()
    {
        QTest::addColumn<bool>("atualizar");
        QTest::addColumn<qint64>("versao");
        QTest::addColumn<QByteArray>("corpo");

        QTest::newRow("criar sem versão")
            << false << qint64(0) << QByteArray("{\"descricao_marca_produto\":\"Acme\",\"ativo\":true}");
        QTest::newRow("criar com versão acima de 0")
            << false << qint64(4)
            << QByteArray("{\"descricao_marca_produto\":\"Acme\",\"ativo\":true,"
                          "\"versao\":4}");
        QTest::newRow("atualizar com versão 0")
            << true << qint64(0) << QByteArray("{\"descricao_marca_produto\":\"Acme\",\"ativo\":true}");
        QTest::newRow("atualizar com versão negativa")
            << true << qint64(-1) << QByteArray("{\"descricao_marca_produto\":\"Acme\",\"ativo\":true}");
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Written
        // through a double it would come out ending in 992, so this row shows the version stays a
        // 64-bit integer.
        QTest::newRow("atualizar com versão de 64 bits")
            << true << qint64(9007199254740993)
            << QByteArray(
                   "{\"descricao_marca_produto\":\"Acme\",\"ativo\":true,\"versao\":9007199254740993}");
    }

    // A new record never carries a version; a change carries the one last read, whatever its size.
    void versaoNaGravacao()
    {
        QFETCH(bool, atualizar);
        QFETCH(qint64, versao);
        QFETCH(QByteArray, corpo);
        // Both operations are scripted in each row, and the row's "atualizar" flag picks the one
        // used. The answers are valid brands, so a failure here can come from the body sent.
        Servidor().Rotear("POST", "/v1/marcas-produto", TRespostaRoteirizada::Json(201, Marca(8, "Acme")));
        Servidor().Rotear("PUT", "/v1/marcas-produto/8", TRespostaRoteirizada::Json(200, Marca(8, "Acme")));
        TCadastroSimplesGravacao dados;
        dados.Descricao = QStringLiteral("Acme");
        dados.Ativo = true;
        dados.Padrao = true; // brands have no default member: never sent
        dados.Versao = versao;
        if (atualizar)
            Marcas()->Atualizar(8, dados);
        else
            Marcas()->Criar(dados);
        QCOMPARE(UnicaRequisicao().Corpo, corpo);
    }

    // Expected targets are written out already encoded, so the test does not depend on the encoder
    // it checks. The flag is sent in both states, and the search parameter stays even when there
    // is no text.
    void listar_data()
    {
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<bool>("somenteAtivos");
        QTest::addColumn<QByteArray>("alvo");

        // A space becomes %20, not a plus sign, and the & becomes %26, since left bare it would
        // begin another parameter.
        QTest::newRow("ativos, texto com espaço e &")
            << QStringLiteral("a b&c") << true
            << QByteArray("/v1/marcas-produto?somente_ativos=true&pesquisa=a%20b%26c");
        QTest::newRow("todos, texto com espaço e &")
            << QStringLiteral("a b&c") << false
            << QByteArray("/v1/marcas-produto?somente_ativos=false&pesquisa=a%20b%26c");
        QTest::newRow("todos, sem texto")
            << QString() << false << QByteArray("/v1/marcas-produto?somente_ativos=false&pesquisa=");
        // Accented letters are encoded from their UTF-8 bytes, so "ç" becomes %C3%A7. Slash, plus,
        // equals and question mark are encoded as well, so none of them can change the meaning of
        // the query.
        QTest::newRow("acentos, barra, mais e igual")
            << QStringLiteral("Ação/1+2=3?") << true
            << QByteArray("/v1/marcas-produto?somente_ativos=true&pesquisa=A%C3%A7%C3%A3o%2F1%2B2%3D3%3F");
    }

    // The whole filtered list comes in one answer and keeps the API's order.
    void listar()
    {
        QFETCH(QString, pesquisa);
        QFETCH(bool, somenteAtivos);
        QFETCH(QByteArray, alvo);
        Servidor().Rotear(
            "GET", alvo,
            TRespostaRoteirizada::Json(200, Lista({Marca(9, "Zeta"), Marca(2, "Alfa"), Marca(5, "Beta")})));
        // The ids arrive as 9, 2, 5 with descriptions Zeta, Alfa, Beta. Sorting by either would
        // put id 2 first, so the checks below fail if the client reorders the list.
        const QList<TCadastroSimplesItem> itens = Marcas()->Listar(pesquisa, somenteAtivos);
        const TRequisicaoGravada requisicao = UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("GET"));
        QCOMPARE(requisicao.Alvo, alvo);
        QCOMPARE(itens.size(), 3);
        QCOMPARE(itens.at(0).Id, 9);
        QCOMPARE(itens.at(0).Uuid, QStringLiteral("u-9"));
        QCOMPARE(itens.at(0).Descricao, QStringLiteral("Zeta"));
        QCOMPARE(itens.at(1).Id, 2);
        QCOMPARE(itens.at(2).Id, 5);
        QCOMPARE(itens.at(2).Versao, qint64(3));
    }

    // An empty list is a valid answer and gives an empty result; a "dados" that is null or left
    // out is an error, as respostaInvalida() shows.
    void listaVazia()
    {
        Servidor().Rotear("GET", "/v1/marcas-produto?somente_ativos=false&pesquisa=x",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        QVERIFY(Marcas()->Listar(QStringLiteral("x"), false).isEmpty());
    }

    // Three messages for three depths of damage. A list body that is not a JSON object is an
    // invalid list; an object whose "dados" is not an array has no list; an element, or a single
    // record, that is not an object is invalid data. The first two use the plural name and the
    // last the singular.
    void respostaInvalida_data()
    {
        QTest::addColumn<QByteArray>("operacao");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem");

        const QString listaInvalida = QStringLiteral("A API retornou uma lista inválida de marcas.");
        const QString semLista = QStringLiteral("A API não retornou a lista de marcas.");
        const QString dadosInvalidos = QStringLiteral("A API retornou dados inválidos para marca.");
        QTest::newRow("lista: []") << QByteArray("listar") << 200 << QByteArray("[]") << listaInvalida;
        QTest::newRow("lista: não é JSON")
            << QByteArray("listar") << 200 << QByteArray("<html>erro</html>") << listaInvalida;
        QTest::newRow("lista: corpo vazio") << QByteArray("listar") << 200 << QByteArray() << listaInvalida;
        QTest::newRow("lista: JSON com lixo depois")
            << QByteArray("listar") << 200 << QByteArray("{\"dados\":[]} x") << listaInvalida;
        QTest::newRow("lista: sem dados") << QByteArray("listar") << 200 << QByteArray("{}") << semLista;
        QTest::newRow("lista: dados nulo")
            << QByteArray("listar") << 200 << QByteArray("{\"dados\":null}") << semLista;
        QTest::newRow("lista: dados objeto")
            << QByteArray("listar") << 200 << QByteArray("{\"dados\":{}}") << semLista;
        QTest::newRow("lista: elemento número")
            << QByteArray("listar") << 200 << QByteArray("{\"dados\":[1]}") << dadosInvalidos;
        // A good first element does not save the answer: the bad second one makes the whole call
        // fail.
        QTest::newRow("lista: segundo elemento nulo")
            << QByteArray("listar") << 200 << Lista({Marca(1, "A"), "null"}) << dadosInvalidos;
        QTest::newRow("registro: lista") << QByteArray("obter") << 200 << QByteArray("[]") << dadosInvalidos;
        QTest::newRow("registro: não é JSON")
            << QByteArray("obter") << 200 << QByteArray("ok") << dadosInvalidos;
        QTest::newRow("registro: texto JSON")
            << QByteArray("obter") << 200 << QByteArray("\"marca\"") << dadosInvalidos;
        // Uses status 201, the one a create expects; with another status the call would fail over
        // the status before the body mattered.
        QTest::newRow("criado: não é objeto")
            << QByteArray("criar") << 201 << QByteArray("[1]") << dadosInvalidos;
        QTest::newRow("atualizado: vazio")
            << QByteArray("atualizar") << 200 << QByteArray() << dadosInvalidos;
    }

    void respostaInvalida()
    {
        QFETCH(QByteArray, operacao);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mensagem);
        // One answer is scripted for all four operations, and "operacao" picks which of them meets
        // it.
        const TRespostaRoteirizada resposta = TRespostaRoteirizada::Json(status, corpo);
        Servidor().Rotear("GET", "/v1/marcas-produto?somente_ativos=true&pesquisa=", resposta);
        Servidor().Rotear("GET", "/v1/marcas-produto/4", resposta);
        Servidor().Rotear("POST", "/v1/marcas-produto", resposta);
        Servidor().Rotear("PUT", "/v1/marcas-produto/4", resposta);
        const auto api = Marcas();
        const auto erro = Capturar<EHTTPErro>([&] {
            if (operacao == "listar")
                api->Listar(QString(), true);
            else if (operacao == "obter")
                api->Obter(4);
            else if (operacao == "criar")
                api->Criar(TCadastroSimplesGravacao());
            else
                api->Atualizar(4, TCadastroSimplesGravacao());
        });
        QVERIFY(erro);
        QCOMPARE(erro->Message(), mensagem);
        // The body holds no error code, so this one is set by the client. The status stays the
        // successful 200 or 201 that was received, which tells a bad body from an error sent by
        // the server.
        QCOMPARE(erro->CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
        QCOMPARE(erro->CodigoStatusHTTP(), status);
        QCOMPARE(erro->IdRequisicao(), QString());
    }

    // Members that may be absent or of another type without failing the read. A uuid that is not
    // text becomes empty, a default flag that is not a JSON boolean becomes false, and a null
    // description becomes empty.
    void leituraTolerante_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("padrao");

        // Ends with a comma and leaves the object open; each row adds the members it varies and
        // the closing brace.
        const QByteArray base = "{\"id_tipo_endereco\":3,\"ativo\":true,\"versao\":2,";
        QTest::newRow("uuid ausente")
            << base + "\"descricao_tipo_endereco\":\"Casa\",\"tipo_endereco_padrao\":true}" << QString()
            << QStringLiteral("Casa") << true;
        QTest::newRow("uuid nulo") << base +
                                          "\"uuid_tipo_endereco\":null,\"descricao_tipo_endereco\":\"Casa\","
                                          "\"tipo_endereco_padrao\":true}"
                                   << QString() << QStringLiteral("Casa") << true;
        QTest::newRow("uuid número") << base +
                                            "\"uuid_tipo_endereco\":12,\"descricao_tipo_endereco\":\"Casa\","
                                            "\"tipo_endereco_padrao\":true}"
                                     << QString() << QStringLiteral("Casa") << true;
        QTest::newRow("padrão ausente")
            << base + "\"uuid_tipo_endereco\":\"u\",\"descricao_tipo_endereco\":\"Casa\"}"
            << QStringLiteral("u") << QStringLiteral("Casa") << false;
        // Neither the text "true" nor the number 1 is converted: the flag is true just for the
        // JSON value true.
        QTest::newRow("padrão texto")
            << base + "\"descricao_tipo_endereco\":\"Casa\",\"tipo_endereco_padrao\":\"true\"}" << QString()
            << QStringLiteral("Casa") << false;
        QTest::newRow("padrão número")
            << base + "\"descricao_tipo_endereco\":\"Casa\",\"tipo_endereco_padrao\":1}" << QString()
            << QStringLiteral("Casa") << false;
        QTest::newRow("padrão nulo")
            << base + "\"descricao_tipo_endereco\":\"Casa\",\"tipo_endereco_padrao\":null}" << QString()
            << QStringLiteral("Casa") << false;
        QTest::newRow("descrição nula")
            << base + "\"descricao_tipo_endereco\":null,\"tipo_endereco_padrao\":false}" << QString()
            << QString() << false;
    }

    void leituraTolerante()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, uuid);
        QFETCH(QString, descricao);
        QFETCH(bool, padrao);
        // Address types are used because they have a default flag, which brands lack, so its
        // lenient reading can be tested.
        Servidor().Rotear("GET", "/v1/tipos-endereco/3", TRespostaRoteirizada::Json(200, corpo));
        const TCadastroSimplesItem item = TTipoEnderecoAcessoRemoto(HTTP(), Contexto()).Obter(3);
        QCOMPARE(item.Id, 3);
        QCOMPARE(item.Uuid, uuid);
        QCOMPARE(item.Descricao, descricao);
        QCOMPARE(item.Ativo, true);
        QCOMPARE(item.Padrao, padrao);
        QCOMPARE(item.Versao, qint64(2));
    }

    // Members that must be present with the right type, each row naming the one the error has to
    // mention. The description appears here as well: null is tolerated, but leaving it out or
    // sending a number is not.
    void leituraExigida_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("membro");

        QTest::newRow("sem versao") << QByteArray("{\"id_marca_produto\":1,\"descricao_marca_produto\":\"A\","
                                                  "\"ativo\":true}")
                                    << QStringLiteral("versao");
        QTest::newRow("versao texto")
            << QByteArray("{\"id_marca_produto\":1,\"descricao_marca_produto\":\"A\","
                          "\"ativo\":true,\"versao\":\"2\"}")
            << QStringLiteral("versao");
        // A fraction is refused and not cut to 2, which would pass for a real version.
        QTest::newRow("versao fracionária")
            << QByteArray("{\"id_marca_produto\":1,\"descricao_marca_produto\":"
                          "\"A\",\"ativo\":true,\"versao\":2.5}")
            << QStringLiteral("versao");
        QTest::newRow("sem id") << QByteArray(
                                       "{\"descricao_marca_produto\":\"A\",\"ativo\":true,\"versao\":2}")
                                << QStringLiteral("id_marca_produto");
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, the very id requested, so the
        // range check is what keeps a wrong record from looking right.
        QTest::newRow("id além de 32 bits") << QByteArray("{\"id_marca_produto\":4294967297,"
                                                          "\"descricao_marca_produto\":\"A\",\"ativo\":true,"
                                                          "\"versao\":2}")
                                            << QStringLiteral("id_marca_produto");
        QTest::newRow("sem descrição") << QByteArray("{\"id_marca_produto\":1,\"ativo\":true,\"versao\":2}")
                                       << QStringLiteral("descricao_marca_produto");
        QTest::newRow("descrição número")
            << QByteArray("{\"id_marca_produto\":1,\"descricao_marca_produto\":5,"
                          "\"ativo\":true,\"versao\":2}")
            << QStringLiteral("descricao_marca_produto");
        QTest::newRow("ativo texto") << QByteArray(
                                            "{\"id_marca_produto\":1,\"descricao_marca_produto\":\"A\","
                                            "\"ativo\":\"true\",\"versao\":2}")
                                     << QStringLiteral("ativo");
        QTest::newRow("ativo nulo") << QByteArray("{\"id_marca_produto\":1,\"descricao_marca_produto\":\"A\","
                                                  "\"ativo\":null,\"versao\":2}")
                                    << QStringLiteral("ativo");
    }

    // A required member missing or of another type is the JSON reader's own failure, not an HTTP error;
    // in a list one bad element fails the whole list.
    void leituraExigida()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, membro);
        Servidor().Rotear("GET", "/v1/marcas-produto/1", TRespostaRoteirizada::Json(200, corpo));
        // In the list the faulty record follows a valid brand, so the error must come up even
        // after an element has been read.
        Servidor().Rotear("GET", "/v1/marcas-produto?somente_ativos=true&pesquisa=",
                          TRespostaRoteirizada::Json(200, Lista({Marca(2, "B"), corpo})));
        const auto api = Marcas();
        for (const bool lista : {false, true}) {
            const auto erro = Capturar<EJSONParseException>([&] {
                if (lista)
                    api->Listar(QString(), true);
                else
                    api->Obter(1);
            });
            QVERIFY(erro);
            // The member is searched for with its quotes, as in "versao", so the message has to
            // name the member itself.
            QVERIFY2(erro->Message().contains(u'"' + membro + u'"'), qPrintable(erro->Message()));
        }
    }

    // A delete expects 204 with no content and returns nothing to compare, so the recorded request
    // is the whole proof. It runs on the generic class with a configuration, as registers without
    // a class do.
    void excluir()
    {
        Servidor().Rotear("DELETE", "/v1/motivos-estorno-venda/12",
                          TRespostaRoteirizada::Json(204, QByteArray()));
        TCadastroSimplesAcessoRemoto(HTTP(), Contexto(), ConfiguracaoMotivoEstornoVenda()).Excluir(12);
        const TRequisicaoGravada requisicao = UnicaRequisicao();
        QCOMPARE(requisicao.Metodo, QByteArray("DELETE"));
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/motivos-estorno-venda/12"));
        QVERIFY(requisicao.Corpo.isEmpty());
    }

    // The expected statuses are 200 for list, read and update, 201 for create and 204 for delete.
    // Two rows therefore use 200 as an error: it is a success in HTTP, but not the one those calls
    // accept.
    void statusInesperado_data()
    {
        QTest::addColumn<QByteArray>("operacao");
        QTest::addColumn<int>("status");

        QTest::newRow("listar: 403") << QByteArray("listar") << 403;
        QTest::newRow("obter: 404") << QByteArray("obter") << 404;
        QTest::newRow("criar: 200 em vez de 201") << QByteArray("criar") << 200;
        QTest::newRow("atualizar: 409") << QByteArray("atualizar") << 409;
        QTest::newRow("excluir: 200 em vez de 204") << QByteArray("excluir") << 200;
        QTest::newRow("excluir: 409") << QByteArray("excluir") << 409;
    }

    // A status other than the expected one is the server's error, in the server's words, even when the body
    // would read as a record.
    void statusInesperado()
    {
        QFETCH(QByteArray, operacao);
        QFETCH(int, status);
        // The code and message are the same in each row, so the status and the operation are all
        // that change.
        const TRespostaRoteirizada resposta = ErroAPI(status, "CONFLITO", "Registro em uso por outra venda.");
        Servidor().Rotear("GET", "/v1/motivos-estorno-financeiro?somente_ativos=false&pesquisa=", resposta);
        Servidor().Rotear("GET", "/v1/motivos-estorno-financeiro/4", resposta);
        Servidor().Rotear("POST", "/v1/motivos-estorno-financeiro", resposta);
        Servidor().Rotear("PUT", "/v1/motivos-estorno-financeiro/4", resposta);
        Servidor().Rotear("DELETE", "/v1/motivos-estorno-financeiro/4", resposta);
        TCadastroSimplesAcessoRemoto api(HTTP(), Contexto(), ConfiguracaoMotivoEstornoFinanceiro());
        const auto erro = Capturar<EHTTPErro>([&] {
            if (operacao == "listar")
                api.Listar(QString(), false);
            else if (operacao == "obter")
                api.Obter(4);
            else if (operacao == "criar")
                api.Criar(TCadastroSimplesGravacao());
            else if (operacao == "atualizar")
                api.Atualizar(4, TCadastroSimplesGravacao());
            else
                api.Excluir(4);
        });
        QVERIFY(erro);
        QCOMPARE(erro->Message(), QStringLiteral("Registro em uso por outra venda."));
        QCOMPARE(erro->CodigoErro(), QStringLiteral("CONFLITO"));
        QCOMPARE(erro->CodigoStatusHTTP(), status);
        // Exactly one request: the client does not repeat a refused call by itself.
        QCOMPARE(Novas().size(), 1);
    }

    void semSessaoNadaEhEnviado()
    {
        TCadastroSimplesAcessoRemoto api(HTTP(), std::make_shared<TContextoSemSessao>(),
                                         ConfiguracaoMotivoBonificacaoVenda());
        // The context is checked before anything is sent, so the error is one of invalid use and
        // not an EHTTPErro, and the server's count does not move.
        const auto erro = Capturar<EInvalidOpException>([&] { api.Listar(QString(), true); });
        QVERIFY(erro);
        QCOMPARE(erro->Message(), QStringLiteral("Não existe uma sessão autenticada."));
        QVERIFY(Novas().isEmpty());

        // Declaring the local is enough, as the constructor itself refuses a null client. The
        // message is just the parameter's name.
        const auto semHTTP =
            Capturar<EArgumentNilException>([&] { TMarcaProdutoAcessoRemoto api(nullptr, Contexto()); });
        QVERIFY(semHTTP);
        QCOMPARE(semHTTP->Message(), QStringLiteral("AHTTP"));
    }

    // Shared by the three cache tests. "contato" chooses the pair of cache and client classes, and
    // "mensagemVazio" is read by VerificarVazio().
    void caches_data()
    {
        QTest::addColumn<bool>("contato");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QString>("mensagemVazio");

        QTest::newRow("tipos de endereço")
            << false << GAlvoAtivosEndereco << QStringLiteral("Não há tipos de endereço ativos disponíveis.");
        QTest::newRow("tipos de contato")
            << true << GAlvoAtivosContato << QStringLiteral("Não há tipos de contato ativos disponíveis.");
    }

    // Fetched on first use only; a record added afterwards stays out for the cache's life.
    void caches()
    {
        // Template arguments are fixed at build time while the row is known at run time, so the
        // flag has to select between two written-out calls.
        QFETCH(bool, contato);
        if (contato)
            VerificarCache<TTipoContatoOpcoesAtivas, TTipoContatoAcessoRemoto>(&TipoContato);
        else
            VerificarCache<TTipoEnderecoOpcoesAtivas, TTipoEnderecoAcessoRemoto>(&TipoEndereco);
    }

    // Qt Test looks for rows by the test's name plus _data, so each cache test needs its own
    // function even though the rows are the same.
    void cachesTentamDeNovoAposFalha_data() { caches_data(); }

    void cachesTentamDeNovoAposFalha()
    {
        QFETCH(bool, contato);
        if (contato)
            VerificarNovaTentativa<TTipoContatoOpcoesAtivas, TTipoContatoAcessoRemoto>(&TipoContato);
        else
            VerificarNovaTentativa<TTipoEnderecoOpcoesAtivas, TTipoEnderecoAcessoRemoto>(&TipoEndereco);
    }

    void cachesVazios_data() { caches_data(); }

    void cachesVazios()
    {
        QFETCH(bool, contato);
        if (contato)
            VerificarVazio<TTipoContatoOpcoesAtivas, TTipoContatoAcessoRemoto>();
        else
            VerificarVazio<TTipoEnderecoOpcoesAtivas, TTipoEnderecoAcessoRemoto>();
    }

    // The constructors refuse a null API at once, so the error appears where the cache is built
    // and not later at its first use.
    void cachesRecusamAPINula()
    {
        const auto endereco =
            Capturar<EArgumentNilException>([] { TTipoEnderecoOpcoesAtivas cache{nullptr}; });
        QVERIFY(endereco);
        QCOMPARE(endereco->Message(), QStringLiteral("AAPI"));
        const auto contato = Capturar<EArgumentNilException>([] { TTipoContatoOpcoesAtivas cache{nullptr}; });
        QVERIFY(contato);
        QCOMPARE(contato->Message(), QStringLiteral("AAPI"));
    }

private:
    // Kept out of the slots section so that Qt Test does not take the helpers for tests. QFETCH
    // reads from the current row and works here too. A failed check returns from the helper alone,
    // so the callers do nothing after it.
    template<typename TCache, typename TAPI>
    void VerificarCache(QByteArray (*ARegistro)(int, const QByteArray &))
    {
        QFETCH(QByteArray, alvo);
        Servidor().Rotear(
            "GET", alvo,
            TRespostaRoteirizada::Json(200, Lista({ARegistro(9, "Residencial"), ARegistro(2, "Comercial")})));
        const auto cache = NovoCache<TCache, TAPI>();
        // Building the cache must not send anything; the fetch waits for the first question.
        QVERIFY(Novas().isEmpty());

        // The first item is the first in the API's order, id 9, not the lowest id. This call
        // triggers the single request.
        QCOMPARE(cache->PrimeiroItem().Id, 9);
        QCOMPARE(UnicaRequisicao().Alvo, alvo);

        // Replaces the scripted answer with one of three records, so a second fetch would show up
        // as a list of three and not just in the request count.
        Servidor().Rotear(
            "GET", alvo,
            TRespostaRoteirizada::Json(
                200, Lista({ARegistro(9, "Residencial"), ARegistro(2, "Comercial"), ARegistro(11, "Nova")})));
        // Still two items, 9 and 2, from the first answer. Together with TemItens() and the
        // explicit CarregarAtivos() below, the count must stay at one request.
        const QList<TCadastroSimplesItem> itens = cache->Itens();
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens.at(0).Descricao, QStringLiteral("Residencial"));
        QCOMPARE(itens.at(1).Id, 2);
        QVERIFY(cache->TemItens());
        cache->CarregarAtivos();
        QCOMPARE(Novas().size(), 1);

        // A new cache sees the record the first one keeps answering without.
        const auto novo = NovoCache<TCache, TAPI>();
        QCOMPARE(novo->Itens().size(), 3);
    }

    template<typename TCache, typename TAPI>
    void VerificarNovaTentativa(QByteArray (*ARegistro)(int, const QByteArray &))
    {
        QFETCH(QByteArray, alvo);
        // The answers are served in this order. The third would be reached just if the cache took
        // an empty list for one not yet loaded; it is there to make such a repeat visible.
        Servidor().RotearSequencia("GET", alvo,
                                   {ErroAPI(503, "INDISPONIVEL", "Serviço indisponível."),
                                    TRespostaRoteirizada::Json(200, "{\"dados\":[]}"),
                                    TRespostaRoteirizada::Json(200, Lista({ARegistro(4, "Entrega")}))});
        const auto cache = NovoCache<TCache, TAPI>();
        const auto erro = Capturar<EHTTPErro>([&] { cache->Itens(); });
        QVERIFY(erro);
        QCOMPARE(erro->Message(), QStringLiteral("Serviço indisponível."));
        QCOMPARE(erro->CodigoStatusHTTP(), 503);

        // The failure stored nothing, so the empty answer that follows is the one kept.
        QVERIFY(!cache->TemItens());
        // The check above sent the second request and stored its empty list. This call is answered
        // from it, so two requests are recorded in all: the failed one and the empty one.
        QVERIFY(cache->Itens().isEmpty());
        QCOMPARE(Novas().size(), 2);
        for (const TRequisicaoGravada &requisicao : Novas())
            QCOMPARE(requisicao.Alvo, alvo);
    }

    template<typename TCache, typename TAPI>
    void VerificarVazio()
    {
        QFETCH(QByteArray, alvo);
        QFETCH(QString, mensagemVazio);
        Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        const auto cache = NovoCache<TCache, TAPI>();
        // Asking for the first item of an empty list is an error with a message naming the
        // register, while TemItens() simply answers false.
        const auto erro = Capturar<EInvalidOpException>([&] { cache->PrimeiroItem(); });
        QVERIFY(erro);
        QCOMPARE(erro->Message(), mensagemVazio);
        QVERIFY(!cache->TemItens());
        // The empty answer was kept although PrimeiroItem() threw, so the later TemItens() sends
        // no second request.
        QCOMPARE(Novas().size(), 1);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included after the
// namespace is what gives Qt Test the list of slots; without it the program would not link.
QUELVORA_TESTE_GUILESS_MAIN(tst_cadastro_simples_acesso_remoto, TTesteCadastroSimplesAcessoRemoto)

} // namespace tst_cadastro_simples_acesso_remoto

#include "tst_cadastro_simples_acesso_remoto.moc"
