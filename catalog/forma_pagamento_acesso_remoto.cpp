/*
 * Maps a payment method between JSON and the structs the program uses, and hands that mapping to
 * the generic register client. The constructor only configures the base class, so requests and
 * answers are handled there and come back through the two functions here. Reading takes ten
 * members and writing sends eight: the id and the UUID are read but never put in the written body.
 */
#include "catalog/forma_pagamento_acesso_remoto.h"

// Type and fiscal code are copied as they come, without a check against the known lists, so a code
// this program does not know still reaches the page.
TFormaPagamento LerFormaPagamentoJSON(const TJSONValor &AObjeto)
{
    TFormaPagamento forma;
    forma.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_forma_pagamento"));
    forma.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_forma_pagamento"));
    forma.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_forma_pagamento"));
    forma.Tipo = LerTextoJSON(AObjeto, QStringLiteral("tipo_forma_pagamento"));
    forma.CodigoFiscal = LerTextoJSON(AObjeto, QStringLiteral("codigo_fiscal"));
    forma.PermiteTroco = LerBooleanoJSON(AObjeto, QStringLiteral("permite_troco"));
    forma.AceitaEntrada = LerBooleanoJSON(AObjeto, QStringLiteral("aceita_entrada"));
    forma.AceitaSaida = LerBooleanoJSON(AObjeto, QStringLiteral("aceita_saida"));
    forma.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    // Read as 64 bits, unlike the id: the form sends this number back on an update, so it must
    // survive unchanged.
    forma.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return forma;
}

TJSONValor EscreverFormaPagamentoJSON(const TFormaPagamentoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("descricao_forma_pagamento"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("tipo_forma_pagamento"), TJSONValor::Texto(ADados.Tipo));
    objeto.AdicionarMembro(QStringLiteral("codigo_fiscal"), TJSONValor::Texto(ADados.CodigoFiscal));
    objeto.AdicionarMembro(QStringLiteral("permite_troco"), TJSONValor::Booleano(ADados.PermiteTroco));
    objeto.AdicionarMembro(QStringLiteral("aceita_entrada"), TJSONValor::Booleano(ADados.AceitaEntrada));
    objeto.AdicionarMembro(QStringLiteral("aceita_saida"), TJSONValor::Booleano(ADados.AceitaSaida));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // Always sent, 0 for a new method: the API tells a creation from a stale copy by it.
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The configuration is filled by position: path, list filter, message for a bad single record,
// three list messages (malformed, absent, bad item), then reader and writer. Swapping two texts
// would still compile but show the wrong message or call the wrong path.
TFormaPagamentoAcessoRemoto::TFormaPagamentoAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/formas-pagamento"),
                             QStringLiteral("somente_ativas"),
                             QStringLiteral("A API retornou dados inválidos para a forma de pagamento."),
                             {QStringLiteral("A API retornou uma lista inválida de formas de pagamento."),
                              QStringLiteral("A API não retornou a lista de formas de pagamento."),
                              QStringLiteral("A API retornou uma forma de pagamento inválida.")},
                             LerFormaPagamentoJSON,
                             EscreverFormaPagamentoJSON})
{}
