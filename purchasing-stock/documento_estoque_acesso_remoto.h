#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "purchasing-stock/documento_estoque_definicao.h"
#include "purchasing-stock/documento_estoque_tipos.h"

#include <QList>
#include <QString>

#include <memory>

// The stock documents of the session's company and unit, one family per definition ("/ajustes-estoque" or
// "/estoques-iniciais"), on the document kit: Obter, Criar (201), Atualizar, DadosJSON and Excluir at the
// version the user saw are the kit's; a document is finished at that version too, so a stale copy is
// refused by the server. The list's page and size go as given: the server answers for them.
class TDocumentoEstoqueAcessoRemoto
    : public TAcessoRemotoDocumento<TDocumentoEstoque, TDocumentoEstoqueEdicao, TDocumentoEstoqueItemListagem,
                                    TDocumentoEstoquePagina>
{
public:
    TDocumentoEstoqueAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                  const TDefinicaoDocumentoEstoqueAcesso &ADefinicao);

    // ASituacao: "P", "F" or empty for every document.
    TDocumentoEstoquePagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                   const QString &ASituacao) const;
    // POST "route/id/finalizar" with {"versao":n}, the version always sent.
    TDocumentoEstoque Finalizar(qint64 AId, qint64 AVersao) const;
    // The unit's active stock locations and the active products matching APesquisa, each answered whole.
    QList<TDocumentoEstoqueOpcaoLocal> ListarLocaisAtivos() const;
    QList<TDocumentoEstoqueOpcaoProduto> ListarProdutosAtivos(const QString &APesquisa) const;

    const TDefinicaoDocumentoEstoqueAcesso &DefinicaoAcesso() const { return FAcesso; }

private:
    TDefinicaoDocumentoEstoqueAcesso FAcesso;
};

class TAjusteEstoqueAcessoRemoto final : public TDocumentoEstoqueAcessoRemoto
{
public:
    TAjusteEstoqueAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

class TEstoqueInicialAcessoRemoto final : public TDocumentoEstoqueAcessoRemoto
{
public:
    TEstoqueInicialAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

// The readers and the writer of one family. A required member that is missing or of another type fails with
// the JSON reader's own error; "itens" missing, null or not a list, a line that is not an object and a lot
// date that is no partial date raise EInvalidOpException with the family's or the lot's message.
TDocumentoEstoque LerDocumentoEstoqueJSON(const TJSONValor &AObjeto,
                                          const TDefinicaoDocumentoEstoqueAcesso &ADefinicao);
TDocumentoEstoqueItemListagem
LerDocumentoEstoqueListagemJSON(const TJSONValor &AObjeto,
                                const TDefinicaoDocumentoEstoqueAcesso &ADefinicao);
// One product a document's line may take, with its presentations.
TDocumentoEstoqueOpcaoProduto LerDocumentoEstoqueOpcaoProdutoJSON(const TJSONValor &AObjeto);
// The save's body: members in the server's order, the instant always with milliseconds, "versao" only for a
// stored document, the cost null when absent (or zero where the family requires one), lot dates only when
// known, at the precision they are known.
TJSONValor EscreverDocumentoEstoqueJSON(const TDocumentoEstoqueEdicao &ADados,
                                        const TDefinicaoDocumentoEstoqueAcesso &ADefinicao);
