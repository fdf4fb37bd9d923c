/*
 * Sends profile requests to one route and turns the JSON answers into profile values. The checks
 * and the path come first, then the inherited Requisitar gets the verb, the path and the expected
 * status, with the body from DadosJSON when something is written. A returned profile, alone or in
 * a page, is read by LerPerfilAcessoJSON, which passes its permissions to
 * LerPerfilAcessoPermissaoJSON; the permission options use that same reader. The functions here
 * keep nothing between calls except constant texts.
 */
#include "people/access/perfil_acesso_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"

namespace {

const QString GRotaPerfis = QStringLiteral("/perfis-acesso");

// The text is built on the first call and lives until the program ends, so the returned reference
// stays valid. A single profile and an item of a page share it.
const QString &MensagemPerfilInvalido()
{
    static const QString mensagem = QStringLiteral("A API retornou um perfil inválido.");
    return mensagem;
}

const QString &MensagemPermissaoInvalida()
{
    static const QString mensagem = QStringLiteral("A API retornou uma permissão inválida.");
    return mensagem;
}

} // namespace

// Takes only the item, without the response, so it can be passed as it is to both list readers
// below.
TPerfilAcessoPermissao LerPerfilAcessoPermissaoJSON(const TJSONValor &AObjeto)
{
    TPerfilAcessoPermissao permissao;
    permissao.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_permissao"));
    permissao.Codigo = LerTextoJSON(AObjeto, QStringLiteral("codigo"));
    permissao.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_permissao"));
    permissao.Modulo = LerTextoJSON(AObjeto, QStringLiteral("nome_modulo"));
    permissao.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    return permissao;
}

TPerfilAcesso LerPerfilAcessoJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TPerfilAcesso perfil;
    perfil.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_perfil_acesso"));
    perfil.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome_perfil_acesso"));
    perfil.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_perfil_acesso"));
    perfil.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    perfil.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // The answer carries whole permission objects in this member, while DadosJSON writes bare ids
    // under the same name.
    perfil.Permissoes = LerListaOuNuloDaResposta<TPerfilAcessoPermissao>(
        AResposta, AObjeto, QStringLiteral("permissoes"), MensagemPermissaoInvalida(),
        LerPerfilAcessoPermissaoJSON);
    return perfil;
}

namespace {

// The response is needed twice: for its body object, and again for the errors of the permission
// list inside it.
TPerfilAcesso LerPerfilDaResposta(const THTTPResposta &AResposta)
{
    return LerPerfilAcessoJSON(AResposta, LerObjetoDaResposta(AResposta, MensagemPerfilInvalido()));
}

// Id 7 gives "/perfis-acesso/7". The id is not checked here, so callers run ExigirPerfil first.
QString CaminhoDoPerfil(int AIdPerfil)
{
    return GRotaPerfis + QLatin1Char('/') + QString::number(AIdPerfil);
}

// Refuses 0, the id a fresh TPerfilAcesso starts with, as well as negative ids.
void ExigirPerfil(int AIdPerfil)
{
    if (AIdPerfil < 1)
        throw EArgumentException(QStringLiteral("O perfil deve ser informado."));
}

} // namespace

QString TPerfilAcessoAcessoRemoto::DadosJSON(const TPerfilAcessoGravacao &ADados, bool AIncluirVersao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("nome_perfil_acesso"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("descricao_perfil_acesso"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    TJSONValor permissoes = TJSONValor::Lista();
    // Ids go in the order given, repeated ones included: 3 and 8 become [3,8]. With no ids the
    // member is still sent, as an empty list.
    for (const int id : ADados.IdsPermissoes)
        permissoes.AdicionarItem(TJSONValor::Inteiro(id));
    objeto.AdicionarMembro(QStringLiteral("permissoes"), permissoes);
    if (AIncluirVersao)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    // The writer's output is pure ASCII.
    return QString::fromLatin1(EscreverJSON(objeto));
}

TPerfilAcesso TPerfilAcessoAcessoRemoto::Criar(const TPerfilAcessoGravacao &ADados)
{
    return LerPerfilDaResposta(Requisitar(TVerboAPI::Post, GRotaPerfis, 201, DadosJSON(ADados, false)));
}

TPerfilAcesso TPerfilAcessoAcessoRemoto::Atualizar(int AIdPerfil, const TPerfilAcessoGravacao &ADados)
{
    // Comes before the id check, so whatever it raises takes precedence over the missing profile
    // error.
    ExigirContexto();
    ExigirPerfil(AIdPerfil);
    return LerPerfilDaResposta(
        Requisitar(TVerboAPI::Put, CaminhoDoPerfil(AIdPerfil), 200, DadosJSON(ADados, true)));
}

void TPerfilAcessoAcessoRemoto::Excluir(int AIdPerfil)
{
    ExigirContexto();
    ExigirPerfil(AIdPerfil);
    // Status 204 means an answer without content, so there is no profile to read and the result is
    // dropped.
    Requisitar(TVerboAPI::Delete, CaminhoDoPerfil(AIdPerfil), 204);
}

TPerfilAcesso TPerfilAcessoAcessoRemoto::Obter(int AIdPerfil)
{
    ExigirContexto();
    ExigirPerfil(AIdPerfil);
    return LerPerfilDaResposta(Requisitar(TVerboAPI::Get, CaminhoDoPerfil(AIdPerfil), 200));
}

TPerfilAcessoPagina TPerfilAcessoAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                      const QString &APesquisa)
{
    // Page 2 of 50 with "ana" gives "/perfis-acesso?pagina=2&tamanho_pagina=50&pesquisa=ana". The
    // encoding keeps an "&" typed in the search from starting another parameter.
    const QString caminho = Formatar(QStringLiteral("%s?pagina=%d&tamanho_pagina=%d&pesquisa=%s"),
                                     GRotaPerfis, APagina, ATamanhoPagina, CodificarURL(APesquisa));
    // Held in a local because the item reader below captures it by reference.
    const THTTPResposta resposta = Requisitar(TVerboAPI::Get, caminho, 200);
    TMensagensListaAPI mensagens;
    mensagens.Invalida = QStringLiteral("A API retornou uma lista de perfis inválida.");
    mensagens.Ausente = QStringLiteral("A API não retornou os perfis.");
    mensagens.ItemInvalido = MensagemPerfilInvalido();
    const TPaginaAPI<TPerfilAcesso> lida =
        LerPaginaDaResposta<TPerfilAcesso>(resposta, mensagens, [&resposta](const TJSONValor &AItem) {
            return LerPerfilAcessoJSON(resposta, AItem);
        });
    // Filled by position, so the order must match the fields of TPerfilAcessoPagina.
    return {lida.Dados, lida.TemProximaPagina};
}

QList<TPerfilAcessoPermissao> TPerfilAcessoAcessoRemoto::ListarOpcoesPermissao()
{
    TMensagensListaAPI mensagens;
    mensagens.Invalida = QStringLiteral("A API retornou opções de permissão inválidas.");
    mensagens.Ausente = QStringLiteral("A API não retornou as permissões.");
    mensagens.ItemInvalido = MensagemPermissaoInvalida();
    return LerListaEnvelopeDaResposta<TPerfilAcessoPermissao>(
        Requisitar(TVerboAPI::Get, GRotaPerfis + QStringLiteral("/opcoes-permissoes"), 200), mensagens,
        LerPerfilAcessoPermissaoJSON);
}
