#include "sales/venda_retirada_venda_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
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
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(u"AAPI"_s);
}

bool TVendaRetiradaVendaFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    return ObterPorNumeroPesquisado(*this, ACodigo, AItem);
}

bool TVendaRetiradaVendaFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    TVendaRetiradaVenda venda;
    if (!ObterVenda(AId, venda))
        return false;
    AItem = ItemPesquisaDaVendaRetirada(venda);
    return true;
}

TPaginaPesquisa TVendaRetiradaVendaFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina,
                                                            const QString &APesquisa)
{
    const TVendaRetiradaPaginaVendas pagina = FAPI->ListarVendas(Trim(APesquisa), APagina, ATamanhoPagina);
    FEmpresaUsaEtapa = pagina.EmpresaUsaEtapaRetirada;
    TPaginaPesquisa resultado;
    for (const TVendaRetiradaVenda &venda : pagina.Vendas)
        resultado.Itens.append(ItemPesquisaDaVendaRetirada(venda));
    resultado.TemProximaPagina = pagina.TemProximaPagina;
    return resultado;
}

bool TVendaRetiradaVendaFontePesquisa::ObterVenda(qint64 AIdVenda, TVendaRetiradaVenda &AVenda)
{
    AVenda = TVendaRetiradaVenda();
    if (AIdVenda <= 0)
        return false;
    return LerSeEncontrado([&] { AVenda = FAPI->ObterVenda(AIdVenda); });
}
