/*
 * Looks up a postal code with one authenticated GET and turns the JSON answer into a TCEPConsulta.
 * Consultar checks session and code before it sends anything, then hands the response to
 * LerCEPConsultaDaResposta, which keeps no state and can read a response by itself.
 */
#include "people/places/cep_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"
#include "framework/session/acesso_remoto_base.h"

TCEPAcessoRemoto::TCEPAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : FHTTP(AHTTP)
    , FContexto(std::move(AContexto))
{
    // Both are checked here because Consultar dereferences them without testing again. The raw
    // client must outlive this object.
    if (!FHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
    if (!FContexto)
        throw EArgumentNilException(QStringLiteral("AContexto"));
}

TCEPConsulta TCEPAcessoRemoto::Consultar(const QString &ACEP)
{
    ExigirSessaoComContexto(FContexto);
    const QString cep = Trim(ACEP);
    if (!EhCEPValido(cep))
        throw EArgumentException(QStringLiteral("O CEP deve possuir exatamente oito dígitos."));

    // The trimmed text goes into the path, so " 01001000 " requests "/ceps/01001000". Having only
    // digits, it needs no escaping. Credentials are read from the context on each call, not kept
    // from an earlier one.
    return LerCEPConsultaDaResposta(RequisitarComEmpresaUnidade(
        *FHTTP, TVerboAPI::Get, QStringLiteral("/ceps/") + cep, LerCredenciaisAcesso(*FContexto), 200));
}

TCEPConsulta LerCEPConsultaDaResposta(const THTTPResposta &AResposta)
{
    const TJSONValor corpo =
        LerObjetoDaResposta(AResposta, QStringLiteral("A API retornou um CEP inválido."));

    TCEPConsulta consulta;
    consulta.CEP = LerTextoJSON(corpo, QStringLiteral("cep"));
    consulta.IdCidade = LerInteiroSeTipadoJSON(corpo, QStringLiteral("id_cidade"));
    consulta.CodigoIbge = LerInteiroSeTipadoJSON(corpo, QStringLiteral("codigo_ibge"));
    consulta.NomeCidade = LerTextoJSON(corpo, QStringLiteral("nome_cidade"));
    consulta.SiglaEstado = LerTextoJSON(corpo, QStringLiteral("sigla_estado"));
    consulta.Logradouro = LerTextoJSON(corpo, QStringLiteral("logradouro"));
    consulta.NomeBairro = LerTextoJSON(corpo, QStringLiteral("bairro"));
    consulta.ComplementoCEP = LerTextoJSON(corpo, QStringLiteral("complemento"));
    consulta.Origem = LerTextoJSON(corpo, QStringLiteral("origem"));
    return consulta;
}
