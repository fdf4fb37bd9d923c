/*
 * Translates sales channels between their JSON and the program's structures, and supplies the
 * table of buyer-presence codes the form offers. The constructor gives the generic register access
 * class the route, the filter name, the messages and the two translating functions; the calls
 * themselves are made by that base class. Reading and writing use the same member names, but the
 * descriptions of the presence code and of the price table are only read, never sent back.
 */
#include "catalog/canal_venda_acesso_remoto.h"

// The order of this table matters beyond display: the form fills its combo from it and uses the
// combo's index as the position here. Position and code are not the same thing, since the last
// entry, at position 6, has the code "9".
const QList<TCanalVendaIndicadorPresenca> &IndicadoresPresencaCanalVenda()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<TCanalVendaIndicadorPresenca> indicadores{
        {QStringLiteral("0"), QStringLiteral("Não se aplica")},
        {QStringLiteral("1"), QStringLiteral("Presencial")},
        {QStringLiteral("2"), QStringLiteral("Pela internet")},
        {QStringLiteral("3"), QStringLiteral("Por teleatendimento")},
        {QStringLiteral("4"), QStringLiteral("Entrega a domicílio (NFC-e)")},
        {QStringLiteral("5"), QStringLiteral("Presencial fora do estabelecimento")},
        {QStringLiteral("9"), QStringLiteral("Outros não presenciais")},
    };
    return indicadores;
}

TCanalVenda LerCanalVendaJSON(const TJSONValor &AObjeto)
{
    TCanalVenda canal;
    canal.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_canal_venda"));
    canal.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_canal_venda"));
    canal.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_canal_venda"));
    canal.IndicadorPresencaNFe = LerTextoJSON(AObjeto, QStringLiteral("indicador_presenca_nfe"));
    canal.DescricaoIndicadorPresenca =
        LerTextoSeTipadoJSON(AObjeto, QStringLiteral("descricao_indicador_presenca"));
    canal.Intermediado = LerBooleanoJSON(AObjeto, QStringLiteral("intermediado"));
    canal.CNPJIntermediador = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("cnpj_intermediador"));
    canal.IdentificacaoIntermediador =
        LerTextoSeTipadoJSON(AObjeto, QStringLiteral("identificacao_intermediador"));
    // Zero or less means the channel has no price table of its own; EscreverCanalVendaJSON and the
    // form's combo follow the same rule.
    canal.IdTabelaPreco = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("id_tabela_preco"));
    canal.DescricaoTabelaPreco = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("descricao_tabela_preco"));
    canal.ExigeIdExterno = LerBooleanoJSON(AObjeto, QStringLiteral("exige_id_externo"));
    canal.CanalPadrao = LerBooleanoJSON(AObjeto, QStringLiteral("canal_padrao"));
    canal.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    canal.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return canal;
}

// Writes every member on each save, whatever its value. Unlike the simple registers, "versao" goes
// out even when it is 0, which is what the form gives a new channel.
TJSONValor EscreverCanalVendaJSON(const TCanalVendaGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("descricao_canal_venda"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("indicador_presenca_nfe"),
                           TJSONValor::Texto(ADados.IndicadorPresencaNFe));
    objeto.AdicionarMembro(QStringLiteral("intermediado"), TJSONValor::Booleano(ADados.Intermediado));
    // Both always sent; empty when the channel is not a marketplace.
    objeto.AdicionarMembro(QStringLiteral("cnpj_intermediador"), TJSONValor::Texto(ADados.CNPJIntermediador));
    objeto.AdicionarMembro(QStringLiteral("identificacao_intermediador"),
                           TJSONValor::Texto(ADados.IdentificacaoIntermediador));
    // The absence of a table is sent as an explicit null and not as the number 0: an id of 7 goes
    // out as 7, an id of 0 as null.
    objeto.AdicionarMembro(QStringLiteral("id_tabela_preco"), ADados.IdTabelaPreco > 0
                                                                  ? TJSONValor::Inteiro(ADados.IdTabelaPreco)
                                                                  : TJSONValor::Nulo());
    objeto.AdicionarMembro(QStringLiteral("exige_id_externo"), TJSONValor::Booleano(ADados.ExigeIdExterno));
    objeto.AdicionarMembro(QStringLiteral("canal_padrao"), TJSONValor::Booleano(ADados.CanalPadrao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The definition is filled by position: route, filter name, message for invalid data, then the
// three list messages (invalid list, missing list, invalid item), the reader and the writer.
// Swapping two of the texts would still compile and would only show up as a wrong request or a
// wrong message.
TCanalVendaAcessoRemoto::TCanalVendaAcessoRemoto(THTTP *AHTTP,
                                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/canais-venda"),
                             QStringLiteral("somente_ativos"),
                             QStringLiteral("A API retornou dados inválidos para o canal de venda."),
                             {QStringLiteral("A API retornou uma lista inválida de canais de venda."),
                              QStringLiteral("A API não retornou a lista de canais de venda."),
                              QStringLiteral("A API retornou um canal de venda inválido.")},
                             LerCanalVendaJSON,
                             EscreverCanalVendaJSON})
{}
