#include "sales/venda_estorno_venda_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
#include "sales/regras_venda.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_exibicao.h"

#include <algorithm>

using namespace Qt::StringLiterals;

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
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(u"AAPI"_s);
}

void TVendaEstornoVendaFontePesquisa::AdicionarVenda(const TVendaEstornoVenda &AVenda)
{
    const auto mesma = std::find_if(FVendas.begin(), FVendas.end(), [&AVenda](const TVendaEstornoVenda &A) {
        return A.IdVenda == AVenda.IdVenda;
    });
    if (mesma != FVendas.end())
        *mesma = AVenda;
    else
        FVendas.append(AVenda);
}

bool TVendaEstornoVendaFontePesquisa::ObterVenda(qint64 AIdVenda, TVendaEstornoVenda &AVenda)
{
    AVenda = TVendaEstornoVenda();
    if (AIdVenda <= 0)
        return false;
    for (const TVendaEstornoVenda &venda : std::as_const(FVendas))
        if (venda.IdVenda == AIdVenda) {
            AVenda = venda;
            return true;
        }
    TVendaEstornoVenda lida;
    if (!LerSeEncontrado([this, AIdVenda, &lida] { lida = FAPI->ObterVenda(AIdVenda); }))
        return false;
    AdicionarVenda(lida);
    AVenda = lida;
    return true;
}

bool TVendaEstornoVendaFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    return ObterPorNumeroPesquisado(*this, ACodigo, AItem);
}

bool TVendaEstornoVendaFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    TVendaEstornoVenda venda;
    if (!ObterVenda(AId, venda))
        return false;
    AItem = ItemPesquisaDaVendaEstorno(venda);
    return true;
}

TPaginaPesquisa TVendaEstornoVendaFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina,
                                                           const QString &APesquisa)
{
    const TVendaEstornoPaginaVendas pagina = FAPI->ListarVendas(Trim(APesquisa), APagina, ATamanhoPagina);
    TPaginaPesquisa resultado;
    for (const TVendaEstornoVenda &venda : pagina.Vendas) {
        AdicionarVenda(venda);
        resultado.Itens.append(ItemPesquisaDaVendaEstorno(venda));
    }
    resultado.TemProximaPagina = pagina.TemProximaPagina;
    return resultado;
}
