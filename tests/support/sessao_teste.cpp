/*
 * Stands up a scripted loopback server and points the process-wide session at it, so tests
 * exercise the real session code against canned JSON. The constructor scripts the routes before it
 * creates the session; Entrar then walks login, contexts and selection through them. Requisicoes
 * reads back what the server recorded, for assertions on the traffic.
 */
#include "tests/support/sessao_teste.h"

#include "framework/domain/plataforma.h"
#include "framework/session/selecao_empresa_unidade_tipos.h"

#include <QTest>

const QByteArray TSessaoTeste::RespostaLogin =
    "{\"access_token\":\"at-1\",\"refresh_token\":\"rt-1\",\"expires_in\":3600,"
    "\"refresh_expires_in\":7200,\"usuario\":{\"id\":7,\"login\":\"maria\","
    "\"nome_exibicao\":\"Maria Souza\",\"administrador_sistema\":false,\"primeiro_acesso\":false}}";

// Entrar picks the first entry of each list, here company 3 and unit 14; RespostaSelecao repeats
// those ids, so change them together.
const QByteArray TSessaoTeste::RespostaContextos =
    "{\"empresas\":[{\"id\":3,\"nome_legal\":\"Mercado Bom Preco LTDA\",\"nome_exibicao\":\"Bom Preco\","
    "\"empresa_padrao\":true,\"unidades\":[{\"id\":14,\"codigo\":\"001\",\"nome\":\"Matriz\","
    "\"tipo\":\"Loja\"}]}]}";

const QByteArray TSessaoTeste::RespostaSelecao =
    "{\"id_empresa\":3,\"id_unidade\":14,\"permissoes\":[\"CLIENTE.CONSULTAR\",\"USUARIO.CONSULTAR\"]}";

TSessaoTeste::TSessaoTeste(bool AAPILocal)
    : FAmbiente({"XDG_DATA_HOME"})
    , FServidor(std::make_unique<TServidorHTTPFalso>())
{
    FServidor->Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, RespostaLogin));
    // Refresh answers with the login body, so the tokens stay "at-1" and "rt-1" after a renewal.
    FServidor->Rotear("POST", "/v1/auth/refresh", TRespostaRoteirizada::Json(200, RespostaLogin));
    FServidor->Rotear("GET", "/v1/auth/contextos", TRespostaRoteirizada::Json(200, RespostaContextos));
    FServidor->Rotear("PUT", "/v1/auth/contexto", TRespostaRoteirizada::Json(200, RespostaSelecao));
    FServidor->Rotear("POST", "/v1/auth/logout", TRespostaRoteirizada::Json(204, QByteArray()));
    FServidor->Rotear("POST", "/v1/auth/desbloquear", TRespostaRoteirizada::Json(204, QByteArray()));
    FServidor->Rotear("PUT", "/v1/auth/senha", TRespostaRoteirizada::Json(204, QByteArray()));
    FServidor->Rotear("POST", "/v1/auth/alterar-senha", TRespostaRoteirizada::Json(204, QByteArray()));

    TConfiguracaoDesktop configuracao;
    // The origin carries the server's port, so the server has to exist before the session is
    // configured.
    configuracao.URLAPI = FServidor->Origem();
    configuracao.APILocal = AAPILocal;
    configuracao.TempoLimiteConexaoMs = 2000;
    configuracao.TempoLimiteRespostaMs = 5000;
    // The session is global to the process: one left from before is released first.
    LiberarSessaoGerenciador();
    CriarSessaoGerenciador(configuracao,
                           TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                                                  QStringLiteral("0.2.0"), 3));
}

TSessaoTeste::~TSessaoTeste()
{
    // The session goes before the server it points at.
    LiberarSessaoGerenciador();
    FServidor.reset();
}

void TSessaoTeste::Entrar()
{
    Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
    // Needs at least one company with one unit; a test that scripts empty lists cannot use this
    // method.
    const TSelecaoEmpresaUnidadeOpcoes opcoes = Sessao()->ListarAcessoEContextos();
    Sessao()->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
}

QList<TRequisicaoGravada> TSessaoTeste::Requisicoes(const QByteArray &AMetodo, const QByteArray &AAlvo) const
{
    QList<TRequisicaoGravada> resultado;
    // Both comparisons are exact: "/v1/itens?pagina=2" is not found under "/v1/itens", and a
    // trailing "*" is no wildcard here, unlike in Rotear.
    for (const TRequisicaoGravada &requisicao : FServidor->Requisicoes())
        if (requisicao.Metodo == AMetodo && requisicao.Alvo == AAlvo)
            resultado.append(requisicao);
    return resultado;
}
