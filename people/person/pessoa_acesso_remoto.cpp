/*
 * Turns person data into API requests and API answers back into person data. The request methods
 * take the route of a role along with the credentials, so the same code serves different roles.
 * Calls that return a full person meet in EnviarPessoa, which builds the body, sends it, reads the
 * person and lets the role's complement add to the body and read its own part of the answer.
 * Deleting, listing and the three searches call RequisitarComEmpresaUnidade directly. Malformed
 * answers are reported with a message that fits the call.
 */
#include "people/person/pessoa_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/http/resposta_api.h"

namespace {

// Trailing slashes go first, so "/clientes/" with id 7 gives "/clientes/7" and not a double slash.
QString CaminhoDaPessoa(const QString &ARota, int AIdPessoa)
{
    return RotaSemBarrasFinais(ARota) + QLatin1Char('/') + QString::number(AIdPessoa);
}

// The writer's output is pure ASCII.
QString Escrever(const TJSONValor &AObjeto)
{
    return QString::fromLatin1(EscreverJSON(AObjeto));
}

// Builds the body with a single text member that the three searches send.
TJSONValor ObjetoComTexto(const QString &ANome, const QString &AValor)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(ANome, TJSONValor::Texto(AValor));
    return objeto;
}

// The descriptive texts that LerEndereco reads (type, city, state, country) are not sent; the API
// gets the ids.
TJSONValor EnderecoJSON(const TPessoaEndereco &AEndereco)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id"), TJSONValor::Inteiro(AEndereco.Id));
    objeto.AdicionarMembro(QStringLiteral("id_tipo_endereco"), TJSONValor::Inteiro(AEndereco.IdTipoEndereco));
    // An address without a city holds 0 in memory but travels as null, so 0 is not sent as if it
    // were a city id.
    objeto.AdicionarMembro(QStringLiteral("id_cidade"), AEndereco.IdCidade > 0
                                                            ? TJSONValor::Inteiro(AEndereco.IdCidade)
                                                            : TJSONValor::Nulo());
    objeto.AdicionarMembro(QStringLiteral("cep"), TJSONValor::Texto(AEndereco.CEP));
    objeto.AdicionarMembro(QStringLiteral("logradouro"), TJSONValor::Texto(AEndereco.Logradouro));
    objeto.AdicionarMembro(QStringLiteral("numero"), TJSONValor::Texto(AEndereco.Numero));
    objeto.AdicionarMembro(QStringLiteral("bairro"), TJSONValor::Texto(AEndereco.Bairro));
    objeto.AdicionarMembro(QStringLiteral("complemento"), TJSONValor::Texto(AEndereco.Complemento));
    objeto.AdicionarMembro(QStringLiteral("ponto_referencia"), TJSONValor::Texto(AEndereco.PontoReferencia));
    objeto.AdicionarMembro(QStringLiteral("principal"), TJSONValor::Booleano(AEndereco.Principal));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AEndereco.Ativo));
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AEndereco.Versao));
    // Tells the API what the edit did to this row, for example "alterado" or "excluido".
    objeto.AdicionarMembro(QStringLiteral("estado"),
                           TJSONValor::Texto(TPessoaAcessoRemoto::EstadoRegistroJSON(AEndereco.Estado)));
    return objeto;
}

// As with addresses, the type goes as an id and its description is left out. The version and the
// state travel with each row.
TJSONValor ContatoJSON(const TPessoaContato &AContato)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id"), TJSONValor::Inteiro(AContato.Id));
    objeto.AdicionarMembro(QStringLiteral("id_tipo_contato"), TJSONValor::Inteiro(AContato.IdTipoContato));
    objeto.AdicionarMembro(QStringLiteral("nome"), TJSONValor::Texto(AContato.Nome));
    objeto.AdicionarMembro(QStringLiteral("telefone"), TJSONValor::Texto(AContato.Telefone));
    objeto.AdicionarMembro(QStringLiteral("email"), TJSONValor::Texto(AContato.Email));
    objeto.AdicionarMembro(QStringLiteral("principal"), TJSONValor::Booleano(AContato.Principal));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AContato.Ativo));
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AContato.Versao));
    objeto.AdicionarMembro(QStringLiteral("estado"),
                           TJSONValor::Texto(TPessoaAcessoRemoto::EstadoRegistroJSON(AContato.Estado)));
    return objeto;
}

// Invalida is not filled in, because these messages serve lists inside a person object that has
// already been read.
TMensagensListaAPI MensagensDaLista(const QString &AAusente, const QString &AItemInvalido)
{
    TMensagensListaAPI mensagens;
    mensagens.Ausente = AAusente;
    mensagens.ItemInvalido = AItemInvalido;
    return mensagens;
}

TPessoaEndereco LerEndereco(const TJSONValor &AObjeto)
{
    TPessoaEndereco endereco;
    endereco.Id = LerInteiroJSON(AObjeto, QStringLiteral("id"));
    endereco.IdTipoEndereco = LerInteiroJSON(AObjeto, QStringLiteral("id_tipo_endereco"));
    // This id has a different reader from the other two because an address may have no city; the
    // write side uses null for that case.
    endereco.IdCidade = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("id_cidade"));
    endereco.TipoEndereco = LerTextoJSON(AObjeto, QStringLiteral("tipo"));
    endereco.CEP = LerTextoJSON(AObjeto, QStringLiteral("cep"));
    endereco.Logradouro = LerTextoJSON(AObjeto, QStringLiteral("logradouro"));
    endereco.Numero = LerTextoJSON(AObjeto, QStringLiteral("numero"));
    endereco.Bairro = LerTextoJSON(AObjeto, QStringLiteral("bairro"));
    endereco.Complemento = LerTextoJSON(AObjeto, QStringLiteral("complemento"));
    endereco.PontoReferencia = LerTextoJSON(AObjeto, QStringLiteral("ponto_referencia"));
    endereco.Cidade = LerTextoJSON(AObjeto, QStringLiteral("cidade"));
    endereco.UF = LerTextoJSON(AObjeto, QStringLiteral("uf"));
    endereco.Pais = LerTextoJSON(AObjeto, QStringLiteral("pais"));
    endereco.Principal = LerBooleanoJSON(AObjeto, QStringLiteral("principal"));
    endereco.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    endereco.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // The row now matches what the server holds, so it starts as unchanged. Sent back untouched,
    // it would go out as "sem_alteracao".
    endereco.Estado = erSemAlteracao;
    return endereco;
}

TPessoaContato LerContato(const TJSONValor &AObjeto)
{
    TPessoaContato contato;
    contato.Id = LerInteiroJSON(AObjeto, QStringLiteral("id"));
    contato.IdTipoContato = LerInteiroJSON(AObjeto, QStringLiteral("id_tipo_contato"));
    contato.Tipo = LerTextoJSON(AObjeto, QStringLiteral("tipo"));
    contato.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome"));
    contato.Telefone = LerTextoJSON(AObjeto, QStringLiteral("telefone"));
    contato.Email = LerTextoJSON(AObjeto, QStringLiteral("email"));
    contato.Principal = LerBooleanoJSON(AObjeto, QStringLiteral("principal"));
    contato.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    contato.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // A contact just read has no local edit yet, whatever the answer contains.
    contato.Estado = erSemAlteracao;
    return contato;
}

// Reads the part of a person shared by the roles. The response is passed along with the object
// because the list readers and their errors need it.
TPessoa LerPessoaDoObjeto(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TPessoa pessoa;
    pessoa.Id = LerInteiroJSON(AObjeto, QStringLiteral("id"));
    pessoa.TipoPessoa = LerInteiroJSON(AObjeto, QStringLiteral("tipo_pessoa"));
    pessoa.CPFouCNPJ = LerTextoJSON(AObjeto, QStringLiteral("cpf_cnpj"));
    pessoa.DocumentoEstrangeiro = LerTextoOpcionalJSON(AObjeto, QStringLiteral("documento_estrangeiro"));
    pessoa.NomeLegal = LerTextoJSON(AObjeto, QStringLiteral("nome_legal"));
    pessoa.NomeExibicao = LerTextoJSON(AObjeto, QStringLiteral("nome_exibicao"));
    pessoa.TelefonePrincipal = LerTextoJSON(AObjeto, QStringLiteral("telefone_principal"));
    pessoa.EmailPrincipal = LerTextoJSON(AObjeto, QStringLiteral("email_principal"));
    pessoa.Observacao = LerTextoJSON(AObjeto, QStringLiteral("observacao"));
    pessoa.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    pessoa.CriadoEmUtc = LerInstanteUtcJSON(AObjeto, QStringLiteral("criado_em_utc"));
    pessoa.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));

    // Each list has its own pair of messages, so an error tells addresses from contacts and a
    // missing list from a bad item.
    const TMensagensListaAPI enderecos =
        MensagensDaLista(QStringLiteral("A API não retornou os endereços da pessoa."),
                         QStringLiteral("A API retornou um endereço inválido."));
    pessoa.Enderecos = LerItensDaResposta<TPessoaEndereco>(
        AResposta, LerListaDaResposta(AResposta, AObjeto, QStringLiteral("enderecos"), enderecos), enderecos,
        LerEndereco);
    const TMensagensListaAPI contatos =
        MensagensDaLista(QStringLiteral("A API não retornou os contatos da pessoa."),
                         QStringLiteral("A API retornou um contato inválido."));
    pessoa.Contatos = LerItensDaResposta<TPessoaContato>(
        AResposta, LerListaDaResposta(AResposta, AObjeto, QStringLiteral("contatos"), contatos), contatos,
        LerContato);
    return pessoa;
}

} // namespace

// Reads the short form of a person used in listings. It has no version, addresses or contacts, so
// it is not enough to build an update; Obter gives the full person.
TPessoaItemListagem LerPessoaItemListagemJSON(const TJSONValor &AObjeto)
{
    TPessoaItemListagem item;
    item.Id = LerInteiroJSON(AObjeto, QStringLiteral("id"));
    item.NomeLegal = LerTextoJSON(AObjeto, QStringLiteral("nome_legal"));
    item.NomeExibicao = LerTextoJSON(AObjeto, QStringLiteral("nome_exibicao"));
    item.CPFouCNPJ = LerTextoJSON(AObjeto, QStringLiteral("cpf_cnpj"));
    item.DocumentoEstrangeiro = LerTextoOpcionalJSON(AObjeto, QStringLiteral("documento_estrangeiro"));
    item.Cidade = LerTextoJSON(AObjeto, QStringLiteral("cidade"));
    item.UF = LerTextoJSON(AObjeto, QStringLiteral("uf"));
    item.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    return item;
}

namespace {

// One text shared by the suggestion reader and the location reader, built on first use.
const QString &MensagemSituacaoInvalida()
{
    static const QString mensagem = QStringLiteral("A API retornou uma situação de pessoa inválida.");
    return mensagem;
}

// The four texts are compared exactly; anything else answers false.
bool TentarLerSituacao(const QString &ATexto, TPessoaSituacaoLocalizacao &ASituacao)
{
    // The position in this array becomes the enum value, so the order here must match
    // TPessoaSituacaoLocalizacao. "papel_inativo" is at index 2 and gives the value 2. A new
    // situation needs a text here and a higher loop bound.
    static const QString textos[] = {QStringLiteral("nao_encontrada"), QStringLiteral("sem_papel"),
                                     QStringLiteral("papel_inativo"), QStringLiteral("papel_ativo")};
    for (int i = 0; i < 4; ++i)
        if (ATexto == textos[i]) {
            ASituacao = TPessoaSituacaoLocalizacao(i);
            return true;
        }
    // ASituacao has not been written at this point, so a caller must not use it after false.
    return false;
}

// A suggestion is a person the API knows: "nao_encontrada" has no place in it.
TPessoaSugestao LerSugestao(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TPessoaSugestao sugestao;
    // The order of the two tests matters: Situacao is compared only after TentarLerSituacao has
    // set it. Unknown texts and "nao_encontrada" end in the same error.
    if (!TentarLerSituacao(LerTextoJSON(AObjeto, QStringLiteral("situacao")), sugestao.Situacao) ||
        sugestao.Situacao == slpNaoEncontrada)
        LevantarRespostaInvalida(AResposta, MensagemSituacaoInvalida());
    sugestao.Id = LerInteiroJSON(AObjeto, QStringLiteral("id"));
    sugestao.TipoPessoa = LerInteiroJSON(AObjeto, QStringLiteral("tipo_pessoa"));
    sugestao.CPFouCNPJ = LerTextoJSON(AObjeto, QStringLiteral("cpf_cnpj"));
    sugestao.DocumentoEstrangeiro = LerTextoOpcionalJSON(AObjeto, QStringLiteral("documento_estrangeiro"));
    sugestao.NomeLegal = LerTextoJSON(AObjeto, QStringLiteral("nome_legal"));
    sugestao.NomeExibicao = LerTextoJSON(AObjeto, QStringLiteral("nome_exibicao"));
    sugestao.Cidade = LerTextoJSON(AObjeto, QStringLiteral("cidade"));
    sugestao.UF = LerTextoJSON(AObjeto, QStringLiteral("uf"));
    return sugestao;
}

} // namespace

// Used by both searches that answer with a list. The lambda binds the response because LerSugestao
// needs it to report a bad situation, while the list reader passes just the item.
QList<TPessoaSugestao> LerPessoaSugestoesDaResposta(const THTTPResposta &AResposta)
{
    TMensagensListaAPI mensagens;
    mensagens.Invalida = QStringLiteral("A API retornou sugestões de pessoas inválidas.");
    mensagens.Ausente = QStringLiteral("A API não retornou as sugestões de pessoas.");
    mensagens.ItemInvalido = QStringLiteral("A API retornou uma sugestão de pessoa inválida.");
    return LerListaEnvelopeDaResposta<TPessoaSugestao>(
        AResposta, mensagens,
        [&AResposta](const TJSONValor &AItem) { return LerSugestao(AResposta, AItem); });
}

// Works on its own copy, so the caller's route is unchanged. "/clientes//" becomes "/clientes",
// "/" becomes an empty string, and an empty route ends the loop at once.
QString RotaSemBarrasFinais(QString ARota)
{
    while (ARota.endsWith(QLatin1Char('/')))
        ARota.chop(1);
    return ARota;
}

TPessoaAcessoRemoto::TPessoaAcessoRemoto(THTTP *AHTTP)
    : FHTTP(AHTTP)
{
    // Refused here, so the request methods can dereference FHTTP without testing it.
    if (!FHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
}

QString TPessoaAcessoRemoto::EstadoRegistroJSON(TPessoaEstadoEdicaoRegistro AEstado)
{
    // There is no default label, so a compiler can warn when a new state is not handled.
    // erSemAlteracao, and a value outside the enum, fall through to the last return.
    switch (AEstado) {
    case erNovo:
        return QStringLiteral("novo");
    case erAlterado:
        return QStringLiteral("alterado");
    case erExcluido:
        return QStringLiteral("excluido");
    case erSemAlteracao:
        break;
    }
    return QStringLiteral("sem_alteracao");
}

// Builds the person body shared by creation and update, including both lists. It returns an object
// rather than text so that a role's complement can still add members.
TJSONValor TPessoaAcessoRemoto::DadosObjetoJSON(const TPessoaGravacao &ADados, bool AIncluirVersao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("tipo_pessoa"), TJSONValor::Inteiro(ADados.TipoPessoa));
    objeto.AdicionarMembro(QStringLiteral("cpf_cnpj"), TJSONValor::Texto(ADados.CPFouCNPJ));
    objeto.AdicionarMembro(QStringLiteral("documento_estrangeiro"),
                           TJSONValor::Texto(ADados.DocumentoEstrangeiro));
    objeto.AdicionarMembro(QStringLiteral("nome_legal"), TJSONValor::Texto(ADados.NomeLegal));
    objeto.AdicionarMembro(QStringLiteral("nome_exibicao"), TJSONValor::Texto(ADados.NomeExibicao));
    objeto.AdicionarMembro(QStringLiteral("telefone_principal"), TJSONValor::Texto(ADados.TelefonePrincipal));
    objeto.AdicionarMembro(QStringLiteral("email_principal"), TJSONValor::Texto(ADados.EmailPrincipal));
    objeto.AdicionarMembro(QStringLiteral("observacao"), TJSONValor::Texto(ADados.Observacao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // The version belongs to a person that already exists, so Atualizar asks for it and Criar does
    // not.
    if (AIncluirVersao)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    // The rows are sent without filtering. One marked as excluded stays in the list with its
    // state, and a person without addresses sends an empty array.
    TJSONValor enderecos = TJSONValor::Lista();
    for (const TPessoaEndereco &endereco : ADados.Enderecos)
        enderecos.AdicionarItem(EnderecoJSON(endereco));
    objeto.AdicionarMembro(QStringLiteral("enderecos"), enderecos);
    TJSONValor contatos = TJSONValor::Lista();
    for (const TPessoaContato &contato : ADados.Contatos)
        contatos.AdicionarItem(ContatoJSON(contato));
    objeto.AdicionarMembro(QStringLiteral("contatos"), contatos);
    return objeto;
}

// The same body as text, without any role complement.
QString TPessoaAcessoRemoto::DadosJSON(const TPessoaGravacao &ADados, bool AIncluirVersao)
{
    return Escrever(DadosObjetoJSON(ADados, AIncluirVersao));
}

// Reads a full person from a response but runs no complement, so role data in the same answer is
// not picked up here.
TPessoa TPessoaAcessoRemoto::LerPessoa(const THTTPResposta &AResposta)
{
    return LerPessoaDoObjeto(
        AResposta, LerObjetoDaResposta(AResposta, QStringLiteral("A API retornou uma pessoa inválida.")));
}

// The single path for calls that answer with a person. ACorpo may be null for a request without a
// body, and either callback of AComplemento may be unset.
TPessoa TPessoaAcessoRemoto::EnviarPessoa(TVerboAPI AVerbo, const QString &ACaminho,
                                          const TCredenciaisAcesso &ACredenciais, int AStatusEsperado,
                                          const TJSONValor *ACorpo, const TComplementoPessoa &AComplemento)
{
    QString json;
    if (ACorpo) {
        // ACorpo is const, so the complement adds its members to a copy and the caller's object
        // stays as it was.
        TJSONValor corpo = *ACorpo;
        if (AComplemento.Escrever)
            AComplemento.Escrever(corpo);
        json = Escrever(corpo);
    }
    // With a null ACorpo, json is still an empty string here, and the complement's Escrever has
    // not been called.
    const THTTPResposta resposta =
        RequisitarComEmpresaUnidade(*FHTTP, AVerbo, ACaminho, ACredenciais, AStatusEsperado, json);
    const TJSONValor objeto =
        LerObjetoDaResposta(resposta, QStringLiteral("A API retornou uma pessoa inválida."));
    // The shared part is read before the complement. If the person is malformed, Ler does not run
    // and the role's current data stay as they were; if Ler throws, the caller gets no person.
    TPessoa pessoa = LerPessoaDoObjeto(resposta, objeto);
    if (AComplemento.Ler)
        AComplemento.Ler(resposta, objeto);
    return pessoa;
}

// Posts to the bare role route and expects 201. The body has no person version, since the record
// does not exist yet.
TPessoa TPessoaAcessoRemoto::Criar(const QString &ARota, const TCredenciaisAcesso &ACredenciais,
                                   const TPessoaGravacao &ADados, const TComplementoPessoa &AComplemento)
{
    const TJSONValor corpo = DadosObjetoJSON(ADados, false);
    return EnviarPessoa(TVerboAPI::Post, RotaSemBarrasFinais(ARota), ACredenciais, 201, &corpo, AComplemento);
}

// Puts the whole person to its own path, for example "/clientes/7", and expects 200. The version
// in the body must be the one the person was read with.
TPessoa TPessoaAcessoRemoto::Atualizar(const QString &ARota, const TCredenciaisAcesso &ACredenciais,
                                       int AIdPessoa, const TPessoaGravacao &ADados,
                                       const TComplementoPessoa &AComplemento)
{
    const TJSONValor corpo = DadosObjetoJSON(ADados, true);
    return EnviarPessoa(TVerboAPI::Put, CaminhoDaPessoa(ARota, AIdPessoa), ACredenciais, 200, &corpo,
                        AComplemento);
}

TPessoa TPessoaAcessoRemoto::Obter(const QString &ARota, const TCredenciaisAcesso &ACredenciais,
                                   int AIdPessoa, const TComplementoPessoa &AComplemento)
{
    // A null body means the complement's Escrever is skipped, but its Ler still runs, so loading a
    // person also refreshes the role data.
    return EnviarPessoa(TVerboAPI::Get, CaminhoDaPessoa(ARota, AIdPessoa), ACredenciais, 200, nullptr,
                        AComplemento);
}

// Expects 204, an answer without content, so nothing is read back. The id in the path is the only
// data sent about the person.
void TPessoaAcessoRemoto::Excluir(const QString &ARota, const TCredenciaisAcesso &ACredenciais, int AIdPessoa)
{
    RequisitarComEmpresaUnidade(*FHTTP, TVerboAPI::Delete, CaminhoDaPessoa(ARota, AIdPessoa), ACredenciais,
                                204);
}

TPessoaPagina TPessoaAcessoRemoto::Listar(const QString &ARota, const TCredenciaisAcesso &ACredenciais,
                                          int APagina, int ATamanhoPagina, const QString &APesquisa,
                                          bool ASomenteAtivos)
{
    // The search text is encoded because a space or "&" in it would break the query. Page 2 of 50
    // with "ana" and only active people gives
    // "/clientes?pagina=2&tamanho_pagina=50&pesquisa=ana&somente_ativos=true".
    const QString caminho =
        Formatar(QStringLiteral("%s?pagina=%d&tamanho_pagina=%d&pesquisa=%s&somente_ativos=%s"),
                 RotaSemBarrasFinais(ARota), APagina, ATamanhoPagina, CodificarURL(APesquisa),
                 ASomenteAtivos ? QStringLiteral("true") : QStringLiteral("false"));
    TMensagensListaAPI mensagens;
    mensagens.Invalida = QStringLiteral("A API retornou uma página de pessoas inválida.");
    mensagens.Ausente = QStringLiteral("A API não retornou as pessoas.");
    mensagens.ItemInvalido = QStringLiteral("A API retornou uma pessoa inválida.");
    // The shared page reader checks the answer and converts the items. It also hands back the
    // body, from which the remaining page data are read below.
    const TPaginaAPI<TPessoaItemListagem> lida = LerPaginaDaResposta<TPessoaItemListagem>(
        RequisitarComEmpresaUnidade(*FHTTP, TVerboAPI::Get, caminho, ACredenciais, 200), mensagens,
        LerPessoaItemListagemJSON);
    TPessoaPagina pagina;
    // Page number and size are those the API reports, which need not equal the ones asked for.
    pagina.Pagina = LerInteiroJSON(lida.Corpo, QStringLiteral("pagina"));
    pagina.TamanhoPagina = LerInteiroJSON(lida.Corpo, QStringLiteral("tamanho_pagina"));
    pagina.TemPaginaAnterior = LerBooleanoJSON(lida.Corpo, QStringLiteral("tem_pagina_anterior"));
    pagina.TemProximaPagina = lida.TemProximaPagina;
    pagina.Pessoas = lida.Dados;
    return pagina;
}

// Gives the role to a person who already exists: the body starts with just the id, and the
// complement may add the role's data. It expects 200, where Criar expects 201.
TPessoa TPessoaAcessoRemoto::AssociarPessoa(const QString &ARota, const TCredenciaisAcesso &ACredenciais,
                                            int AIdPessoa, const TComplementoPessoa &AComplemento)
{
    TJSONValor corpo = TJSONValor::Objeto();
    corpo.AdicionarMembro(QStringLiteral("id_pessoa"), TJSONValor::Inteiro(AIdPessoa));
    return EnviarPessoa(TVerboAPI::Post, RotaSemBarrasFinais(ARota) + QStringLiteral("/vinculos"),
                        ACredenciais, 200, &corpo, AComplemento);
}

// The document travels in the body of a POST, so it does not appear in the URL. The text is sent
// as received, with no check or formatting here.
TPessoaResultadoLocalizacao TPessoaAcessoRemoto::LocalizarPorDocumento(const QString &ARota,
                                                                       const TCredenciaisAcesso &ACredenciais,
                                                                       const QString &ACPFouCNPJ)
{
    return LerPessoaLocalizacaoDaResposta(RequisitarComEmpresaUnidade(
        *FHTTP, TVerboAPI::Post, RotaSemBarrasFinais(ARota) + QStringLiteral("/localizacao-documento"),
        ACredenciais, 200, Escrever(ObjetoComTexto(QStringLiteral("cpf_cnpj"), ACPFouCNPJ))));
}

// Reads a location in two stages: the situation first, then the person it refers to, if there is
// one.
TPessoaResultadoLocalizacao LerPessoaLocalizacaoDaResposta(const THTTPResposta &AResposta)
{
    const TJSONValor corpo =
        LerObjetoDaResposta(AResposta, QStringLiteral("A API retornou uma localização de pessoa inválida."));
    TPessoaResultadoLocalizacao resultado;
    if (!TentarLerSituacao(LerTextoJSON(corpo, QStringLiteral("situacao")), resultado.Situacao))
        LevantarRespostaInvalida(AResposta, MensagemSituacaoInvalida());
    // Nobody was found, so no "pessoa" member is required and the result carries only the
    // situation.
    if (resultado.Situacao == slpNaoEncontrada)
        return resultado;
    // The other three situations speak of a known person, so the object is mandatory. The reads
    // below dereference the pointer and rely on LevantarRespostaInvalida not returning.
    const TJSONValor *pessoa = corpo.Membro(u"pessoa");
    if (!pessoa || !pessoa->EhObjeto())
        LevantarRespostaInvalida(AResposta, QStringLiteral("A API não retornou a pessoa localizada."));
    resultado.Id = LerInteiroJSON(*pessoa, QStringLiteral("id"));
    resultado.TipoPessoa = LerInteiroJSON(*pessoa, QStringLiteral("tipo_pessoa"));
    resultado.CPFouCNPJ = LerTextoJSON(*pessoa, QStringLiteral("cpf_cnpj"));
    resultado.NomeLegal = LerTextoJSON(*pessoa, QStringLiteral("nome_legal"));
    resultado.NomeExibicao = LerTextoJSON(*pessoa, QStringLiteral("nome_exibicao"));
    return resultado;
}

// Returns a list where LocalizarPorDocumento returns a single result, so the caller must handle
// none, one or several people.
QList<TPessoaSugestao> TPessoaAcessoRemoto::LocalizarPorDocumentoEstrangeiro(
    const QString &ARota, const TCredenciaisAcesso &ACredenciais, const QString &ADocumentoEstrangeiro)
{
    return LerPessoaSugestoesDaResposta(RequisitarComEmpresaUnidade(
        *FHTTP, TVerboAPI::Post,
        RotaSemBarrasFinais(ARota) + QStringLiteral("/localizacao-documento-estrangeiro"), ACredenciais, 200,
        Escrever(ObjetoComTexto(QStringLiteral("documento_estrangeiro"), ADocumentoEstrangeiro))));
}

// Sends free text and shares its reader with the foreign-document search, so both give suggestions
// of the same form and report bad answers with the same messages.
QList<TPessoaSugestao> TPessoaAcessoRemoto::SugerirPessoas(const QString &ARota,
                                                           const TCredenciaisAcesso &ACredenciais,
                                                           const QString &APesquisa)
{
    return LerPessoaSugestoesDaResposta(RequisitarComEmpresaUnidade(
        *FHTTP, TVerboAPI::Post, RotaSemBarrasFinais(ARota) + QStringLiteral("/sugestoes-pessoas"),
        ACredenciais, 200, Escrever(ObjetoComTexto(QStringLiteral("pesquisa"), APesquisa))));
}
