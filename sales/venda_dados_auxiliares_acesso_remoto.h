#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "sales/venda_tipos.h"

#include <QString>

#include <memory>

// The sales context and the products offered in it, under the base route of the document that owns the
// client ("/vendas", "/vendas-orcamentos" or "/vendas-pedidos"). The server decides what is offered; nothing
// is cached here.
class TVendaDadosAuxiliaresAcessoRemoto final : public TAcessoRemotoBase
{
public:
    // A route blank after trimming raises EArgumentException "ARotaBase"; any other is kept as given.
    TVendaDadosAuxiliaresAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                      const QString &ARotaBase);

    // 0 stands for "none chosen yet": the server answers its defaults.
    TVendaOpcoesEPadroes ObterContexto(int AIdCanalVenda, int AIdPessoa) const;
    // AIdProduto above 0 asks for that product alone; 0 searches by APesquisa. The page and its size go as
    // given: the server answers for them.
    TVendaPaginaProdutos ListarProdutos(const QString &APesquisa, int AIdCanalVenda, int AIdPessoa,
                                        int AIdTabelaPreco, int APagina, int ATamanhoPagina,
                                        int AIdProduto) const;

    const QString &RotaBase() const { return FRotaBase; }

private:
    QString FRotaBase;
};

// The readers of both answers. Integers, texts and booleans of another JSON type read as 0, empty or false
// and a list that is missing or not a list as empty; decimals are strict ("preco_venda" read only when
// "possui_preco"), a bad one raising the decimal reader's error; a list element that is not an object, and
// a product page whose "dados" is not a list, raise EHTTPErro "RESPOSTA_INVALIDA" with the status of
// AResposta.
TVendaOpcoesEPadroes LerVendaOpcoesEPadroesJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TVendaPaginaProdutos LerVendaPaginaProdutosJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
