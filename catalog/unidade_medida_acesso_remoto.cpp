/*
 * Converts units of measure between JSON and their structs, and gives both converters to the
 * generic register client along with the route, the parameter name and the error texts. Reading
 * and writing use different structs, so a unit sent holds only what may be written.
 */
#include "catalog/unidade_medida_acesso_remoto.h"

TUnidadeMedida LerUnidadeMedidaJSON(const TJSONValor &AObjeto)
{
    TUnidadeMedida unidade;
    unidade.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_unidade_medida"));
    // Older units may carry no uuid.
    if (ConsultarMembroJSON(AObjeto, u"uuid_unidade_medida", TTipoJSON::Texto) == TMembroOpcionalJSON::Valor)
        unidade.Uuid = LerTextoJSON(AObjeto, QStringLiteral("uuid_unidade_medida"));
    unidade.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_unidade_medida"));
    unidade.Sigla = LerTextoJSON(AObjeto, QStringLiteral("sigla_unidade_medida"));
    // Taken as sent, with no range check here; the form handles a count its list does not hold.
    unidade.CasasDecimaisQuantidade = LerInteiroJSON(AObjeto, QStringLiteral("casas_decimais_quantidade"));
    unidade.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    unidade.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    unidade.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return unidade;
}

TJSONValor EscreverUnidadeMedidaJSON(const TUnidadeMedidaGravacao &ADados)
{
    // The written struct has no id, uuid or in-use flag, so none of them is sent; an update passes
    // the id separately.
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("descricao_unidade_medida"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("sigla_unidade_medida"), TJSONValor::Texto(ADados.Sigla));
    objeto.AdicionarMembro(QStringLiteral("casas_decimais_quantidade"),
                           TJSONValor::Inteiro(ADados.CasasDecimaisQuantidade));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // Version 0 stands for a new unit and leaves the member out; version 7 is sent as 7.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The braces fill the settings by position: two texts swapped would still compile and show the
// wrong message.
TUnidadeMedidaAcessoRemoto::TUnidadeMedidaAcessoRemoto(THTTP *AHTTP,
                                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/unidades-medida"),
                             QStringLiteral("somente_ativos"),
                             QStringLiteral("A API retornou dados inválidos para a unidade de medida."),
                             {QStringLiteral("A API retornou uma lista inválida de unidades de medida."),
                              QStringLiteral("A API não retornou a lista de unidades de medida."),
                              QStringLiteral("A API retornou uma unidade de medida inválida.")},
                             LerUnidadeMedidaJSON,
                             EscreverUnidadeMedidaJSON})
{}
