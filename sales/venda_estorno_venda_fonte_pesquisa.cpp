/*
 * Turns a sale offered for reversal into a search row and passes that conversion to the shared
 * source of finished sales. The row's Id is the sale's id, its Codigo the number shown.
 */
#include "sales/venda_estorno_venda_fonte_pesquisa.h"

#include "sales/regras_venda.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_exibicao.h"

TItemPesquisa ItemPesquisaDaVendaEstorno(const TVendaEstornoVenda &AVenda)
{
    TItemPesquisa item;
    item.Id = AVenda.IdVenda;
    item.Codigo = QString::number(AVenda.NumeroVenda);
    item.Descricao = NomeClienteVenda(AVenda.NomeCliente);
    item.Complemento = TextoValorVenda(AVenda.TotalVenda);
    return item;
}

TVendaEstornoVendaFontePesquisa::TVendaEstornoVendaFontePesquisa(TVendaEstornoAcessoRemoto *AAPI)
    : TVendaFinalizadaFontePesquisa(AAPI, ItemPesquisaDaVendaEstorno, true)
{}
