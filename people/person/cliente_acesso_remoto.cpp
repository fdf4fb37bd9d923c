/*
 * Adds a client's price table and released payment conditions to what the base class reads and
 * writes for a person under /clientes. DefinirComercial keeps the values to send, Complemento
 * hands the base one function that writes them into the body and one that reads them from a
 * response, and DescartarPendentes forgets them. Values to send and values last read live in
 * separate fields, so reading never alters what is pending.
 */
#include "people/person/cliente_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/http/resposta_api.h"

TClienteAcessoRemoto::TClienteAcessoRemoto(THTTP *AHTTP,
                                           std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TPessoaPapelAcessoRemoto(AHTTP, std::move(AContexto), QStringLiteral("/clientes"), QStringLiteral("O"),
                               QStringLiteral("cliente"))
{}

// All ids are checked before anything is stored, so a refused list leaves the earlier pending
// values whole. A table id of 0 is accepted and means none.
void TClienteAcessoRemoto::DefinirComercial(int AIdTabelaPreco, const QList<int> &AIdsCondicoes)
{
    for (const int id : AIdsCondicoes)
        if (id < 1)
            throw EArgumentException(QStringLiteral("As condições liberadas devem possuir códigos válidos."));
    FIdTabelaPreco = AIdTabelaPreco;
    FIdsCondicoes = AIdsCondicoes;
    FComercialInformado = true;
}

void TClienteAcessoRemoto::DescartarPendentes()
{
    FComercialInformado = false;
    FIdTabelaPreco = 0;
    FIdsCondicoes.clear();
}

TComplementoPessoa TClienteAcessoRemoto::Complemento()
{
    TComplementoPessoa complemento;
    // Without DefinirComercial neither member enters the body. After it both do: table 0 goes as
    // null and no conditions as an empty list. The values are captured as copies, so discarding
    // them later doesn't change this function.
    if (FComercialInformado)
        complemento.Escrever = [idTabela = FIdTabelaPreco, ids = FIdsCondicoes](TJSONValor &ACorpo) {
            ACorpo.AdicionarMembro(QStringLiteral("id_tabela_preco"),
                                   idTabela > 0 ? TJSONValor::Inteiro(idTabela) : TJSONValor::Nulo());
            TJSONValor condicoes = TJSONValor::Lista();
            for (const int id : ids)
                condicoes.AdicionarItem(TJSONValor::Inteiro(id));
            ACorpo.AdicionarMembro(QStringLiteral("condicoes_pagamento_liberadas"), condicoes);
        };
    complemento.Ler = [this](const THTTPResposta &AResposta, const TJSONValor &ACorpo) {
        LerComercial(AResposta, ACorpo);
    };
    return complemento;
}

void TClienteAcessoRemoto::LerComercial(const THTTPResposta &AResposta, const TJSONValor &ACorpo)
{
    // Cleared first, so a response without these members leaves 0 and empty, not the previous
    // client's values.
    FIdTabelaPrecoAtual = 0;
    FDescricaoTabelaPrecoAtual.clear();
    FCondicoesAtuais.clear();
    if (ConsultarMembroJSON(ACorpo, u"id_tabela_preco", TTipoJSON::Numero) == TMembroOpcionalJSON::Valor) {
        FIdTabelaPrecoAtual = LerInteiroJSON(ACorpo, QStringLiteral("id_tabela_preco"));
        FDescricaoTabelaPrecoAtual = LerTextoSeTipadoJSON(ACorpo, QStringLiteral("descricao_tabela_preco"));
    }
    if (ConsultarMembroJSON(ACorpo, u"condicoes_pagamento_liberadas", TTipoJSON::Lista) !=
        TMembroOpcionalJSON::Valor)
        return;
    TMensagensListaAPI mensagens;
    mensagens.ItemInvalido = QStringLiteral("A API retornou uma condição de pagamento liberada inválida.");
    FCondicoesAtuais = LerItensDaResposta<TClienteCondicaoLiberada>(
        AResposta, *ACorpo.Membro(u"condicoes_pagamento_liberadas"), mensagens, [](const TJSONValor &AItem) {
            return TClienteCondicaoLiberada{
                LerInteiroJSON(AItem, QStringLiteral("id_condicao_pagamento")),
                LerTextoJSON(AItem, QStringLiteral("descricao_condicao_pagamento"))};
        });
}
