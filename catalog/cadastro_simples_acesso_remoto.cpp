/*
 * Describes a simple register to the generic register access class, so that one class can serve
 * registers that differ only in route, JSON member names and nouns. Criar checks those values and
 * builds the configuration; DefinicaoDoCadastro turns it into messages plus a reading and a
 * writing function; the constructor hands the result to the base class. Records come in through
 * LerCadastroSimplesJSON and go out through EscreverRegistro. Both take the member names from the
 * configuration, except "ativo" and "versao", which are the same for every register.
 */
#include "catalog/cadastro_simples_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"

namespace {

void ExigirTexto(const QString &AValor, const QString &AMensagem)
{
    if (TextoVazioOuBranco(AValor))
        throw EArgumentException(AMensagem);
}

TJSONValor EscreverRegistro(const TCadastroSimplesConfiguracao &AConfiguracao,
                            const TCadastroSimplesGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(AConfiguracao.CampoJSONDescricao(), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // Without this test a register that has no default record would get a member with an empty
    // name, since an empty CampoJSONPadrao is how the configuration says there is none.
    if (AConfiguracao.PossuiPadrao())
        objeto.AdicionarMembro(AConfiguracao.CampoJSONPadrao(), TJSONValor::Booleano(ADados.Padrao));
    // A new record has no version yet; the API answers with the one it gave the record.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

QString MensagemDadosInvalidos(const TCadastroSimplesConfiguracao &AConfiguracao)
{
    return Formatar(QStringLiteral("A API retornou dados inválidos para %s."), AConfiguracao.NomeSingular());
}

} // namespace

// Id, description, "ativo" and "versao" are read directly. The uuid and the default flag are
// consulted first, and Membro's result is dereferenced only once the member is known to exist with
// the expected type; otherwise the item keeps its initial empty uuid and false flag.
TCadastroSimplesItem LerCadastroSimplesJSON(const TCadastroSimplesConfiguracao &AConfiguracao,
                                            const TJSONValor &AObjeto)
{
    TCadastroSimplesItem item;
    item.Id = LerInteiroJSON(AObjeto, AConfiguracao.CampoJSONId());
    // Older records may carry no uuid: anything but text reads as none.
    if (ConsultarMembroJSON(AObjeto, AConfiguracao.CampoJSONUuid(), TTipoJSON::Texto) ==
        TMembroOpcionalJSON::Valor)
        item.Uuid = AObjeto.Membro(AConfiguracao.CampoJSONUuid())->ValorTexto();
    item.Descricao = LerTextoJSON(AObjeto, AConfiguracao.CampoJSONDescricao());
    item.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    // Lenient on purpose: a record the API does not flag as the default is simply not the default.
    if (AConfiguracao.PossuiPadrao() &&
        ConsultarMembroJSON(AObjeto, AConfiguracao.CampoJSONPadrao(), TTipoJSON::Booleano) ==
            TMembroOpcionalJSON::Valor)
        item.Padrao = AObjeto.Membro(AConfiguracao.CampoJSONPadrao())->ValorBooleano();
    item.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return item;
}

namespace {

TDefinicaoAcessoRemotoCadastro<TCadastroSimplesItem, TCadastroSimplesGravacao>
DefinicaoDoCadastro(const TCadastroSimplesConfiguracao &AConfiguracao)
{
    TDefinicaoAcessoRemotoCadastro<TCadastroSimplesItem, TCadastroSimplesGravacao> definicao;
    definicao.Rota = AConfiguracao.Rota();
    definicao.DadosInvalidos = MensagemDadosInvalidos(AConfiguracao);
    definicao.Lista.Invalida =
        Formatar(QStringLiteral("A API retornou uma lista inválida de %s."), AConfiguracao.NomePlural());
    definicao.Lista.Ausente =
        Formatar(QStringLiteral("A API não retornou a lista de %s."), AConfiguracao.NomePlural());
    // A bad item within a list gets the same text as a bad single record.
    definicao.Lista.ItemInvalido = definicao.DadosInvalidos;
    // Both functions hold their own copy of the configuration, because the definition outlives
    // this call while AConfiguracao is only a reference to the caller's object.
    definicao.Ler = [AConfiguracao](const TJSONValor &AObjeto) {
        return LerCadastroSimplesJSON(AConfiguracao, AObjeto);
    };
    definicao.Escrever = [AConfiguracao](const TCadastroSimplesGravacao &ADados) {
        return EscreverRegistro(AConfiguracao, ADados);
    };
    return definicao;
}

} // namespace

TCadastroSimplesConfiguracao
TCadastroSimplesConfiguracao::Criar(const QString &ARota, const QString &ACampoJSONId,
                                    const QString &ACampoJSONDescricao, const QString &ANomeSingular,
                                    const QString &ANomePlural, const QString &ACampoJSONPadrao)
{
    // An empty route fails here too, as it does not start with a slash. The checks run in order
    // and the first failure raises. ACampoJSONPadrao is the one argument left unchecked, since
    // empty is a meaningful value for it.
    if (!ARota.startsWith(QLatin1Char('/')))
        throw EArgumentException(QStringLiteral("ARota deve começar com uma barra."));
    ExigirTexto(ACampoJSONId, QStringLiteral("ACampoJSONId deve ser informado."));
    ExigirTexto(ACampoJSONDescricao, QStringLiteral("ACampoJSONDescricao deve ser informado."));
    ExigirTexto(ANomeSingular, QStringLiteral("ANomeSingular deve ser informado."));
    ExigirTexto(ANomePlural, QStringLiteral("ANomePlural deve ser informado."));

    TCadastroSimplesConfiguracao configuracao;
    configuracao.FCampoJSONDescricao = ACampoJSONDescricao;
    configuracao.FCampoJSONId = ACampoJSONId;
    configuracao.FCampoJSONPadrao = ACampoJSONPadrao;
    configuracao.FNomePlural = ANomePlural;
    configuracao.FNomeSingular = ANomeSingular;
    configuracao.FRota = ARota;
    return configuracao;
}

QString TCadastroSimplesConfiguracao::CampoJSONUuid() const
{
    // Drops the first three characters whatever they are, so the id member is expected to begin
    // with "id_"; Criar only requires that it is not blank.
    return QStringLiteral("uuid_") + FCampoJSONId.mid(3);
}

TCadastroSimplesAcessoRemoto::TCadastroSimplesAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
    const TCadastroSimplesConfiguracao &AConfiguracao)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto), DefinicaoDoCadastro(AConfiguracao))
{}
