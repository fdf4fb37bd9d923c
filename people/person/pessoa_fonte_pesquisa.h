#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "framework/ui/pesquisa_tipos.h"
#include "people/person/pessoa_acesso_remoto.h"

#include <memory>

// The persons one route offers for a purpose ("/vendas/opcoes-clientes", "/usuarios/opcoes-colaboradores",
// ...): the server decides who is offered there.
class TPessoaFontePesquisaAcessoRemoto final : public TAcessoRemotoBase
{
public:
    // A route blank once trimmed raises EArgumentException "ARotaBase".
    TPessoaFontePesquisaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                     const QString &ARotaBase);

    TPessoaPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa, bool ASomenteAtivos);
    // An id no person can have (0 or less, beyond 32 bits: no request), or a person the server answers 404
    // for: false. Any other status raises.
    bool Obter(qint64 AIdPessoa, TPessoaItemListagem &APessoa);

private:
    std::unique_ptr<TPessoaAcessoRemoto> FPessoaAPI;
    QString FRotaBase;
};

// The search dialog's and lookup field's source of persons; the code is the person's id. With
// ASomenteAtivas the list asks the server for active persons and a lookup refuses an inactive one.
class TPessoaFontePesquisa final : public IFontePesquisa
{
public:
    TPessoaFontePesquisa(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                         const QString &ARotaBase, bool ASomenteAtivas);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    std::unique_ptr<TPessoaFontePesquisaAcessoRemoto> FAPI;
    bool FSomenteAtivas = false;
};

// The common layout of the person search dialogs: ID, the name column captioned ARotuloDescricao, document,
// city and state.
TConfiguracaoPesquisa CriarConfiguracaoPesquisaPessoa(const QString &ATitulo, const QString &ARotuloDescricao,
                                                      int ALarguraJanela, int AAlturaJanela,
                                                      int ATamanhoPagina);
