#pragma once

#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_produto_fonte_pesquisa.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/support/sessao_simulador.h"

#include <memory>
#include <string>

// The program's session (SessaoGerenciador) on the API simulator at AOrigem, logged in as its administrator
// in its first company and unit, as the program's own start leaves it.
inline void EntrarComoProgramaNoSimulador(const std::string &AOrigem)
{
    ConfigurarIdentidadePlataformaTeste();
    CriarSessaoGerenciador(
        TConfiguracaoDesktop::Carregar({QStringLiteral("--api-local=") + QString::fromStdString(AOrigem)}),
        TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                               QStringLiteral("0.2.0"), 3));
    EntrarNoSimulador(*SessaoGerenciador(), QStringLiteral("admin"), QStringLiteral("admin123"));
}

// The simulator's sale context, a product source over it and its coffee, as a sale's line dialogs get them.
struct TVendaSimulada
{
    const TVendaDadosAuxiliaresAcessoRemoto Api{SessaoGerenciador()->ClienteHTTP(),
                                                SessaoContextoAutenticado(), QStringLiteral("/vendas")};
    const TVendaOpcoesEPadroes Contexto = Api.ObterContexto(0, 0);
    const std::shared_ptr<TVendaProdutoFontePesquisa> Fonte =
        std::make_shared<TVendaProdutoFontePesquisa>(&Api);
    const TVendaOpcaoProduto Cafe;
    const TVendaOpcaoApresentacao CafeApresentacao = Cafe.Apresentacoes.value(0);

    explicit TVendaSimulada(bool AComCafe)
        : Cafe(AComCafe ? Api.ListarProdutos(QStringLiteral("Café torrado"), Contexto.IdCanalVenda, 0,
                                             Contexto.IdTabelaPreco, 1, 1, 0)
                              .Produtos.value(0)
                        : TVendaOpcaoProduto())
    {
        Fonte->DefinirContexto(Contexto.IdCanalVenda, 0, Contexto.IdTabelaPreco);
    }
};

// A stored document line (line 1, id 7) of 3 of the coffee's first presentation at its table price.
template<class T>
T CafeNaLinha(const TVendaSimulada &AVenda)
{
    T item;
    item.Id = 7;
    item.Sequencia = 1;
    item.IdProduto = AVenda.Cafe.IdProduto;
    item.CodigoInterno = AVenda.Cafe.CodigoInterno;
    item.DescricaoProduto = AVenda.Cafe.DescricaoProduto;
    item.IdProdutoApresentacao = AVenda.CafeApresentacao.IdProdutoApresentacao;
    item.DescricaoApresentacao = AVenda.CafeApresentacao.DescricaoApresentacao;
    item.SiglaUnidadeMedida = AVenda.CafeApresentacao.SiglaUnidadeMedida;
    item.CasasDecimaisQuantidade = AVenda.CafeApresentacao.CasasDecimaisQuantidade;
    item.FatorConversao = AVenda.CafeApresentacao.FatorConversao;
    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
    item.PrecoTabela = AVenda.CafeApresentacao.PrecoVenda;
    item.DescontoMaximo = AVenda.CafeApresentacao.DescontoMaximo;
    return item;
}
