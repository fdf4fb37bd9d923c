/*
 * Sends user requests to one route and converts between JSON and the user types, whose data nests
 * three deep: a user holds company links, and each company link holds unit and profile links.
 * Writing goes down through DadosJSON, EmpresaJSON and VinculoJSON; reading goes down through
 * LerUsuarioJSON and LerVinculoEmpresa. The response travels along with the readers that have
 * lists of their own, because the list helpers take it. The options that may be granted have
 * separate readers, since they carry names and descriptions instead of link states.
 */
#include "people/access/usuario_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"

namespace {

const QString GRotaUsuarios = QStringLiteral("/usuarios");

const QString &MensagemUsuarioInvalido()
{
    static const QString mensagem = QStringLiteral("A API retornou um usuário inválido.");
    return mensagem;
}

// For references that may be absent, where the structs use 0: 5 is written as 5, while 0 or a
// negative id becomes a JSON null. Ids that must exist, such as "id_empresa", are written directly
// instead.
TJSONValor IdOuNulo(int AId)
{
    return AId > 0 ? TJSONValor::Inteiro(AId) : TJSONValor::Nulo();
}

// Unit and profile links differ only in the name of their id member, so one writer serves both:
// unit 4, active, gives {"id_unidade":4,"ativo":true}.
TJSONValor VinculoJSON(const QString &ANomeId, int AId, bool AAtivo)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(ANomeId, TJSONValor::Inteiro(AId));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AAtivo));
    return objeto;
}

// Writes the member names that LerVinculoEmpresa reads, apart from the versions. A new field of
// the link has to be added in both places to survive a round trip.
TJSONValor EmpresaJSON(const TUsuarioVinculoEmpresa &AEmpresa)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_empresa"), TJSONValor::Inteiro(AEmpresa.IdEmpresa));
    objeto.AdicionarMembro(QStringLiteral("acesso_todas_unidades"),
                           TJSONValor::Booleano(AEmpresa.AcessoTodasUnidades));
    objeto.AdicionarMembro(QStringLiteral("empresa_padrao"), TJSONValor::Booleano(AEmpresa.EmpresaPadrao));
    objeto.AdicionarMembro(QStringLiteral("id_canal_venda"), IdOuNulo(AEmpresa.IdCanalVenda));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AEmpresa.Ativo));
    TJSONValor unidades = TJSONValor::Lista();
    // Inactive links are sent too, with "ativo" false, and nothing is filtered when
    // AcessoTodasUnidades is set. An empty list is still written as a member.
    for (const TUsuarioVinculoUnidade &unidade : AEmpresa.Unidades)
        unidades.AdicionarItem(VinculoJSON(QStringLiteral("id_unidade"), unidade.IdUnidade, unidade.Ativo));
    objeto.AdicionarMembro(QStringLiteral("unidades"), unidades);
    TJSONValor perfis = TJSONValor::Lista();
    for (const TUsuarioVinculoPerfil &perfil : AEmpresa.Perfis)
        perfis.AdicionarItem(VinculoJSON(QStringLiteral("id_perfil"), perfil.IdPerfil, perfil.Ativo));
    objeto.AdicionarMembro(QStringLiteral("perfis"), perfis);
    return objeto;
}

// The response is passed in beside the object because the two lists inside the link need it for
// their own reading.
TUsuarioVinculoEmpresa LerVinculoEmpresa(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TUsuarioVinculoEmpresa empresa;
    empresa.IdEmpresa = LerInteiroJSON(AObjeto, QStringLiteral("id_empresa"));
    empresa.AcessoTodasUnidades = LerBooleanoJSON(AObjeto, QStringLiteral("acesso_todas_unidades"));
    empresa.EmpresaPadrao = LerBooleanoJSON(AObjeto, QStringLiteral("empresa_padrao"));
    // EmpresaJSON may write null in this member, so it is read with a different reader from the
    // mandatory "id_empresa".
    empresa.IdCanalVenda = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("id_canal_venda"));
    empresa.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    empresa.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    empresa.Unidades = LerListaOuNuloDaResposta<TUsuarioVinculoUnidade>(
        AResposta, AObjeto, QStringLiteral("unidades"),
        QStringLiteral("A API retornou um acesso de unidade inválido."), [](const TJSONValor &AItem) {
            // Filled by position: id, active, version, in the field order of
            // TUsuarioVinculoUnidade. Swapping two fields there could compile and still mix up the
            // values.
            return TUsuarioVinculoUnidade{LerInteiroJSON(AItem, QStringLiteral("id_unidade")),
                                          LerBooleanoJSON(AItem, QStringLiteral("ativo")),
                                          LerInteiro64JSON(AItem, QStringLiteral("versao"))};
        });
    empresa.Perfis = LerListaOuNuloDaResposta<TUsuarioVinculoPerfil>(
        AResposta, AObjeto, QStringLiteral("perfis"),
        QStringLiteral("A API retornou um perfil de acesso inválido."), [](const TJSONValor &AItem) {
            // The id member is "id_perfil" here and in the options, not the "id_perfil_acesso"
            // that the profile route uses.
            return TUsuarioVinculoPerfil{LerInteiroJSON(AItem, QStringLiteral("id_perfil")),
                                         LerBooleanoJSON(AItem, QStringLiteral("ativo")),
                                         LerInteiro64JSON(AItem, QStringLiteral("versao"))};
        });
    return empresa;
}

} // namespace

// Serves a single user as well as each item of a page, so both fill the same fields. The initial
// password is not read, as TUsuario has no field for it.
TUsuario LerUsuarioJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TUsuario usuario;
    usuario.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_usuario"));
    // The person is optional, and DadosJSON writes null when there is none, hence the same reader
    // as for the sales channel.
    usuario.IdPessoa = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("id_pessoa"));
    usuario.NomePessoa = LerTextoJSON(AObjeto, QStringLiteral("nome_pessoa"));
    usuario.Login = LerTextoJSON(AObjeto, QStringLiteral("login"));
    usuario.Email = LerTextoJSON(AObjeto, QStringLiteral("email"));
    usuario.NomeExibicao = LerTextoJSON(AObjeto, QStringLiteral("nome_exibicao"));
    usuario.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    usuario.Bloqueado = LerBooleanoJSON(AObjeto, QStringLiteral("bloqueado"));
    usuario.PrimeiroAcesso = LerBooleanoJSON(AObjeto, QStringLiteral("primeiro_acesso"));
    usuario.AdministradorSistema = LerBooleanoJSON(AObjeto, QStringLiteral("administrador_sistema"));
    usuario.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // The item reader captures the response because each company link reads two more lists from
    // it; the flat unit and profile readers capture nothing.
    usuario.Empresas = LerListaOuNuloDaResposta<TUsuarioVinculoEmpresa>(
        AResposta, AObjeto, QStringLiteral("empresas"),
        QStringLiteral("A API retornou um acesso de empresa inválido."),
        [&AResposta](const TJSONValor &AItem) { return LerVinculoEmpresa(AResposta, AItem); });
    return usuario;
}

namespace {

// Reads what may be granted in one company, with the texts to show for it, whereas
// LerVinculoEmpresa reads what a user already holds.
TUsuarioOpcaoEmpresaAcesso LerOpcaoEmpresa(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TUsuarioOpcaoEmpresaAcesso empresa;
    empresa.IdEmpresa = LerInteiroJSON(AObjeto, QStringLiteral("id_empresa"));
    empresa.NomeLegal = LerTextoJSON(AObjeto, QStringLiteral("nome_legal"));
    empresa.NomeExibicao = LerTextoJSON(AObjeto, QStringLiteral("nome_exibicao"));
    // A company without sales channels may leave the member out.
    if (ConsultarMembroJSON(AObjeto, u"canais_venda", TTipoJSON::Lista) == TMembroOpcionalJSON::Valor)
        empresa.Canais = LerListaOuNuloDaResposta<TUsuarioOpcaoCanalVenda>(
            AResposta, AObjeto, QStringLiteral("canais_venda"),
            QStringLiteral("A API retornou uma opção de canal inválida."), [](const TJSONValor &AItem) {
                // The JSON names are longer than the fields: "id_canal_venda" fills IdCanal and
                // "descricao_canal_venda" fills Descricao, matched by position.
                return TUsuarioOpcaoCanalVenda{LerInteiroJSON(AItem, QStringLiteral("id_canal_venda")),
                                               LerTextoJSON(AItem, QStringLiteral("descricao_canal_venda")),
                                               LerBooleanoJSON(AItem, QStringLiteral("canal_padrao"))};
            });
    // Unlike the channels, the units are read without first asking whether the member is there.
    empresa.Unidades = LerListaOuNuloDaResposta<TUsuarioOpcaoUnidadeAcesso>(
        AResposta, AObjeto, QStringLiteral("unidades"),
        QStringLiteral("A API retornou uma opção de unidade inválida."), [](const TJSONValor &AItem) {
            return TUsuarioOpcaoUnidadeAcesso{LerInteiroJSON(AItem, QStringLiteral("id_unidade")),
                                              LerTextoJSON(AItem, QStringLiteral("codigo")),
                                              LerTextoJSON(AItem, QStringLiteral("nome")),
                                              LerTextoJSON(AItem, QStringLiteral("tipo_unidade"))};
        });
    return empresa;
}

// Id 12 gives "/usuarios/12". It does no check of its own; Atualizar and Obter call ExigirUsuario
// beforehand.
QString CaminhoDoUsuario(int AIdUsuario)
{
    return GRotaUsuarios + QLatin1Char('/') + QString::number(AIdUsuario);
}

// The lowest id accepted is 1, so the 0 of a TUsuario not yet saved is refused.
void ExigirUsuario(int AIdUsuario)
{
    if (AIdUsuario < 1)
        throw EArgumentException(QStringLiteral("O usuário deve ser informado."));
}

} // namespace

// Needs no session or instance, being static: the result depends only on its arguments. Criar
// passes false and Atualizar true for AIncluirVersao, so a version set in ADados has no effect on
// a creation.
QString TUsuarioAcessoRemoto::DadosJSON(const TUsuarioGravacao &ADados, bool AIncluirVersao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_pessoa"), IdOuNulo(ADados.IdPessoa));
    objeto.AdicionarMembro(QStringLiteral("login"), TJSONValor::Texto(ADados.Login));
    objeto.AdicionarMembro(QStringLiteral("email"), TJSONValor::Texto(ADados.Email));
    objeto.AdicionarMembro(QStringLiteral("nome_exibicao"), TJSONValor::Texto(ADados.NomeExibicao));
    objeto.AdicionarMembro(QStringLiteral("senha_inicial"), TJSONValor::Texto(ADados.SenhaInicial));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    objeto.AdicionarMembro(QStringLiteral("bloqueado"), TJSONValor::Booleano(ADados.Bloqueado));
    objeto.AdicionarMembro(QStringLiteral("primeiro_acesso"), TJSONValor::Booleano(ADados.PrimeiroAcesso));
    objeto.AdicionarMembro(QStringLiteral("administrador_sistema"),
                           TJSONValor::Booleano(ADados.AdministradorSistema));
    if (AIncluirVersao)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    TJSONValor empresas = TJSONValor::Lista();
    // Every company link in ADados is sent, inactive ones included, in the order of the list.
    for (const TUsuarioVinculoEmpresa &empresa : ADados.Empresas)
        empresas.AdicionarItem(EmpresaJSON(empresa));
    objeto.AdicionarMembro(QStringLiteral("empresas"), empresas);
    // The writer's output is pure ASCII.
    return QString::fromLatin1(EscreverJSON(objeto));
}

TUsuario TUsuarioAcessoRemoto::Criar(const TUsuarioGravacao &ADados)
{
    // Kept in a local because it is used twice: to take out the body object and to read the lists
    // inside it.
    const THTTPResposta resposta = Requisitar(TVerboAPI::Post, GRotaUsuarios, 201, DadosJSON(ADados, false));
    return LerUsuarioJSON(resposta, LerObjetoDaResposta(resposta, MensagemUsuarioInvalido()));
}

TUsuario TUsuarioAcessoRemoto::Atualizar(int AIdUsuario, const TUsuarioGravacao &ADados)
{
    // The context is required first and the id second, so with both wrong the context error is the
    // one raised. The path and the body are built only after both pass.
    ExigirContexto();
    ExigirUsuario(AIdUsuario);
    const THTTPResposta resposta =
        Requisitar(TVerboAPI::Put, CaminhoDoUsuario(AIdUsuario), 200, DadosJSON(ADados, true));
    return LerUsuarioJSON(resposta, LerObjetoDaResposta(resposta, MensagemUsuarioInvalido()));
}

TUsuario TUsuarioAcessoRemoto::Obter(int AIdUsuario)
{
    ExigirContexto();
    ExigirUsuario(AIdUsuario);
    // Reading changes nothing on the server, so there is no body and the expected status is 200.
    const THTTPResposta resposta = Requisitar(TVerboAPI::Get, CaminhoDoUsuario(AIdUsuario), 200);
    return LerUsuarioJSON(resposta, LerObjetoDaResposta(resposta, MensagemUsuarioInvalido()));
}

TUsuarioPagina TUsuarioAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa)
{
    // Page 1 of 20 with "silva" gives "/usuarios?pagina=1&tamanho_pagina=20&pesquisa=silva". Only
    // the search text needs encoding, as the other two values are numbers.
    const QString caminho = Formatar(QStringLiteral("%s?pagina=%d&tamanho_pagina=%d&pesquisa=%s"),
                                     GRotaUsuarios, APagina, ATamanhoPagina, CodificarURL(APesquisa));
    const THTTPResposta resposta = Requisitar(TVerboAPI::Get, caminho, 200);
    TMensagensListaAPI mensagens;
    mensagens.Invalida = QStringLiteral("A API retornou uma lista de usuários inválida.");
    mensagens.Ausente = QStringLiteral("A API não retornou os usuários.");
    mensagens.ItemInvalido = MensagemUsuarioInvalido();
    // Each item goes through the full user reader, so a listed user has its company links read as
    // Obter does.
    const TPaginaAPI<TUsuario> lida =
        LerPaginaDaResposta<TUsuario>(resposta, mensagens, [&resposta](const TJSONValor &AItem) {
            return LerUsuarioJSON(resposta, AItem);
        });
    // The order must follow TUsuarioPagina: the users, then whether another page exists.
    return {lida.Dados, lida.TemProximaPagina};
}

TUsuarioOpcoesAcesso TUsuarioAcessoRemoto::ListarOpcoesAcesso()
{
    return LerUsuarioOpcoesAcessoDaResposta(
        Requisitar(TVerboAPI::Get, GRotaUsuarios + QStringLiteral("/opcoes-acesso"), 200));
}

// Makes no request, so it can read any response already at hand; ListarOpcoesAcesso only fetches
// one and passes it on.
TUsuarioOpcoesAcesso LerUsuarioOpcoesAcessoDaResposta(const THTTPResposta &AResposta)
{
    TMensagensListaAPI mensagens;
    mensagens.Invalida = QStringLiteral("A API retornou opções de acesso inválidas.");
    mensagens.Ausente = QStringLiteral("A API não retornou as opções de acesso.");
    mensagens.ItemInvalido = QStringLiteral("A API retornou uma opção de empresa inválida.");
    // The body is taken out once because both lists are its direct members: companies under
    // "dados", profiles under "perfis". The message for an invalid answer is reused for a body
    // that is not an object.
    const TJSONValor corpo = LerObjetoDaResposta(AResposta, mensagens.Invalida);
    TUsuarioOpcoesAcesso opcoes;
    opcoes.Empresas = LerItensDaResposta<TUsuarioOpcaoEmpresaAcesso>(
        AResposta, LerListaDaResposta(AResposta, corpo, QStringLiteral("dados"), mensagens), mensagens,
        [&AResposta](const TJSONValor &AItem) { return LerOpcaoEmpresa(AResposta, AItem); });
    // Read from the body and not from a company, since the profiles are common to all companies.
    // It comes after the companies, so an error there is raised before any profile is read.
    opcoes.Perfis = LerListaOuNuloDaResposta<TUsuarioOpcaoPerfilAcesso>(
        AResposta, corpo, QStringLiteral("perfis"),
        QStringLiteral("A API retornou uma opção de perfil inválida."), [](const TJSONValor &AItem) {
            return TUsuarioOpcaoPerfilAcesso{LerInteiroJSON(AItem, QStringLiteral("id_perfil")),
                                             LerTextoJSON(AItem, QStringLiteral("nome")),
                                             LerTextoJSON(AItem, QStringLiteral("descricao"))};
        });
    return opcoes;
}
