/*
 * Turns a sale awaiting pick-up into a row for the lookup field, and keeps the pick-up flag that
 * comes with a page of sales.
 */
#include "sales/venda_retirada_venda_fonte_pesquisa.h"

#include "sales/venda_exibicao.h"
#include "sales/venda_retirada_acesso_remoto.h"

using namespace Qt::StringLiterals;

TItemPesquisa ItemPesquisaDaVendaRetirada(const TVendaRetiradaVenda &AVenda)
{
    TItemPesquisa item;
    item.Id = AVenda.IdVenda;
    item.Codigo = QString::number(AVenda.NumeroVenda);
    item.Descricao = NomeClienteVenda(AVenda.NomeCliente);
    item.Complemento = u"%1 item(ns) a entregar"_s.arg(AVenda.QuantidadeItensAEntregar);
    return item;
}

TVendaRetiradaVendaFontePesquisa::TVendaRetiradaVendaFontePesquisa(TVendaRetiradaAcessoRemoto *AAPI)
    : TVendaFinalizadaFontePesquisa(AAPI, ItemPesquisaDaVendaRetirada, false)
{}

void TVendaRetiradaVendaFontePesquisa::PaginaLida(const TVendaRetiradaPaginaVendas &APagina)
{
    // The newest page overwrites the flag, which is false until a first one arrives.
    FEmpresaUsaEtapa = APagina.EmpresaUsaEtapaRetirada;
}
