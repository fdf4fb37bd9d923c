/*
 * Turns the records of the three levels into the items a lookup field shows, and finds one by code
 * or by id. Country and state codes are not record ids, so those lookups run a text search among
 * active records and then compare the rows exactly; a city's code is its id, so it is fetched
 * directly. Each single lookup empties the item before anything else, so a false result never
 * leaves the previous item behind.
 */
#include "people/places/geografia_fonte_pesquisa.h"

#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"

namespace {

// The number a lookup field's code stands for: trimmed, decimal, above 0 and within 32 bits.
bool TentarCodigoNumerico(const QString &ACodigo, int &AValor)
{
    // The sign is tested only after a successful read, and callers use AValor only on true: " 105
    // " gives 105, while "0" and "-5" are refused.
    return TentarLerInteiroDecimal(Trim(ACodigo), AValor) && AValor > 0;
}

TItemPesquisa ItemDoPais(const TPais &APais)
{
    TItemPesquisa item;
    item.Id = APais.Id;
    // The shown code must be one that ObterPorCodigo accepts back, hence the BACEN code and not
    // the id, which travels separately in Id.
    item.Codigo = QString::number(APais.CodigoBACEN);
    item.Descricao = APais.Nome;
    item.Complemento = APais.CodigoISO2;
    return item;
}

TItemPesquisa ItemDoEstado(const TEstado &AEstado)
{
    TItemPesquisa item;
    item.Id = AEstado.Id;
    item.Codigo = AEstado.Sigla;
    item.Descricao = AEstado.Nome;
    item.Complemento = AEstado.CodigoISO2Pais;
    return item;
}

TItemPesquisa ItemDaCidade(const TCidade &ACidade)
{
    TItemPesquisa item;
    item.Id = ACidade.Id;
    // For cities the id fills both roles, so typing the shown code leads back to the same record.
    item.Codigo = QString::number(ACidade.Id);
    item.Descricao = ACidade.Nome;
    item.Complemento = ACidade.SiglaEstado;
    return item;
}

// Shared by the three Pesquisar methods: each record goes through its level's converter, the
// server's order is kept, and an empty list gives an empty page.
template<class T, class FConverter>
TPaginaPesquisa PaginaDePesquisa(const QList<T> &ARegistros, bool ATemProximaPagina, FConverter AConverter)
{
    TPaginaPesquisa pagina;
    pagina.Itens.reserve(ARegistros.size());
    for (const T &registro : ARegistros)
        pagina.Itens.append(AConverter(registro));
    pagina.TemProximaPagina = ATemProximaPagina;
    return pagina;
}

// The lookups by code search the first rows that a text search for the code returns.
constexpr int GLinhasBuscaPorCodigo = 20;

} // namespace

// Countries

TPaisFontePesquisa::TPaisFontePesquisa(THTTP *AHTTP,
                                       const std::shared_ptr<ISessaoContextoAutenticado> &AContexto)
    : FAPI(std::make_unique<TPaisAcessoRemoto>(AHTTP, AContexto))
{}

bool TPaisFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    int codigo = 0;
    if (!TentarCodigoNumerico(ACodigo, codigo))
        return false;
    // The search text is rebuilt from the parsed number, so " 105 " searches for "105" without the
    // blanks.
    const TPaisPagina pagina = FAPI->Listar(1, GLinhasBuscaPorCodigo, QString::number(codigo), psAtivos);
    for (const TPais &pais : pagina.Paises)
        if (pais.CodigoBACEN == codigo) {
            AItem = ItemDoPais(pais);
            return true;
        }
    return false;
}

bool TPaisFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    // An id that cannot belong to a record ends as "not found" with no request sent.
    if (!IdDeRegistro32(AId))
        return false;
    // The item is assigned only once Obter has returned, so when the server has no such record
    // AItem stays empty and the result is false.
    return LerSeEncontrado([&] { AItem = ItemDoPais(FAPI->Obter(AId)); });
}

TPaginaPesquisa TPaisFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa)
{
    // Only active countries are offered, as in the lookup by code.
    const TPaisPagina pagina = FAPI->Listar(APagina, ATamanhoPagina, APesquisa, psAtivos);
    return PaginaDePesquisa(pagina.Paises, pagina.TemProximaPagina, ItemDoPais);
}

// States

TEstadoFontePesquisa::TEstadoFontePesquisa(THTTP *AHTTP,
                                           const std::shared_ptr<ISessaoContextoAutenticado> &AContexto)
    : FAPI(std::make_unique<TEstadoAcessoRemoto>(AHTTP, AContexto))
{}

bool TEstadoFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    const QString sigla = Trim(ACodigo);
    // With no abbreviation there is nothing to match, and the search would run without a text.
    if (sigla.isEmpty())
        return false;
    const TEstadoPagina pagina = FAPI->Listar(1, GLinhasBuscaPorCodigo, sigla, esAtivos);
    for (const TEstado &estado : pagina.Estados)
        if (MesmoTextoASCII(estado.Sigla, sigla)) {
            AItem = ItemDoEstado(estado);
            return true;
        }
    return false;
}

bool TEstadoFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    if (!IdDeRegistro32(AId))
        return false;
    return LerSeEncontrado([&] { AItem = ItemDoEstado(FAPI->Obter(AId)); });
}

TPaginaPesquisa TEstadoFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa)
{
    const TEstadoPagina pagina = FAPI->Listar(APagina, ATamanhoPagina, APesquisa, esAtivos);
    return PaginaDePesquisa(pagina.Estados, pagina.TemProximaPagina, ItemDoEstado);
}

// Cities

TCidadeFontePesquisa::TCidadeFontePesquisa(THTTP *AHTTP,
                                           const std::shared_ptr<ISessaoContextoAutenticado> &AContexto)
    : FAPI(std::make_unique<TCidadeAcessoRemoto>(AHTTP, AContexto))
{}

// No list is searched here: the number typed is the id, so one request for that record answers the
// question.
bool TCidadeFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    int id = 0;
    if (!TentarCodigoNumerico(ACodigo, id))
        return false;
    return LerSeEncontrado([&] { AItem = ItemDaCidade(FAPI->Obter(id)); });
}

bool TCidadeFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    if (!IdDeRegistro32(AId))
        return false;
    // Id and code are the same number for a city, so 42 goes on as "42" and is parsed back to 42.
    // The range check above comes first so that a larger id never reaches the text form.
    return ObterPorCodigo(QString::number(AId), AItem);
}

TPaginaPesquisa TCidadeFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa)
{
    // The call with three arguments is the lookup list, which sends no situation, unlike the lists
    // of countries and states above.
    const TCidadePagina pagina = FAPI->Listar(APagina, ATamanhoPagina, APesquisa);
    return PaginaDePesquisa(pagina.Cidades, pagina.TemProximaPagina, ItemDaCidade);
}
