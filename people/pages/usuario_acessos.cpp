/*
 * Holds a user's access in memory as one entry per company, each with its units, profiles, sales
 * channel and default flag. Queries look the entry up and treat a missing one as no access,
 * without adding it. Changes go through ObterOuCriarAcesso, which adds an active entry when there
 * is none; only unmarking a company doesn't. Unmarking a company removes its whole entry, while
 * unmarking a unit or profile keeps it in the list as inactive.
 */
#include "people/pages/usuario_acessos.h"

#include <algorithm>

namespace {

// Appends the entry when the list lacks it and sets its flag; unchecking keeps an entry, inactive.
template<class TVinculo, class TId>
void MarcarVinculo(QList<TVinculo> &AVinculos, TId TVinculo::*AId, int AValor, bool AMarcado)
{
    for (TVinculo &vinculo : AVinculos)
        if (vinculo.*AId == AValor) {
            // Reuses the entry found, so its other fields survive being unmarked and marked again.
            vinculo.Ativo = AMarcado;
            return;
        }
    // Unmarking something that was never in the list adds nothing.
    if (!AMarcado)
        return;
    TVinculo novo;
    novo.*AId = AValor;
    novo.Ativo = true;
    AVinculos.append(novo);
}

// An inactive entry counts the same as a missing one.
template<class TVinculo, class TId>
bool VinculoAtivo(const QList<TVinculo> &AVinculos, TId TVinculo::*AId, int AValor)
{
    return std::any_of(AVinculos.begin(), AVinculos.end(),
                       [&](const TVinculo &AVinculo) { return AVinculo.*AId == AValor && AVinculo.Ativo; });
}

} // namespace

int TUsuarioAcessos::IndiceAcesso(int AIdEmpresa) const
{
    for (int indice = 0; indice < FVinculos.size(); ++indice)
        if (FVinculos.at(indice).IdEmpresa == AIdEmpresa)
            return indice;
    return -1;
}

// Returns an index rather than a reference; it stays right until an entry is removed.
int TUsuarioAcessos::ObterOuCriarAcesso(int AIdEmpresa)
{
    const int indice = IndiceAcesso(AIdEmpresa);
    if (indice >= 0)
        return indice;
    TUsuarioVinculoEmpresa vinculo;
    vinculo.IdEmpresa = AIdEmpresa;
    vinculo.Ativo = true;
    FVinculos.append(vinculo);
    return static_cast<int>(FVinculos.size()) - 1;
}

// The pointer leads into FVinculos, so it must not be kept across a change to the list.
const TUsuarioVinculoEmpresa *TUsuarioAcessos::Acesso(int AIdEmpresa) const
{
    const int indice = IndiceAcesso(AIdEmpresa);
    return indice >= 0 ? &FVinculos.at(indice) : nullptr;
}

bool TUsuarioAcessos::EmpresaMarcada(int AIdEmpresa) const
{
    const TUsuarioVinculoEmpresa *vinculo = Acesso(AIdEmpresa);
    return vinculo && vinculo->Ativo;
}

bool TUsuarioAcessos::UnidadeMarcada(int AIdEmpresa, int AIdUnidade) const
{
    const TUsuarioVinculoEmpresa *vinculo = Acesso(AIdEmpresa);
    // With access to all units each unit counts as marked, even one that has no entry or an
    // inactive one.
    return vinculo && (vinculo->AcessoTodasUnidades ||
                       VinculoAtivo(vinculo->Unidades, &TUsuarioVinculoUnidade::IdUnidade, AIdUnidade));
}

bool TUsuarioAcessos::PerfilMarcado(int AIdEmpresa, int AIdPerfil) const
{
    const TUsuarioVinculoEmpresa *vinculo = Acesso(AIdEmpresa);
    return vinculo && VinculoAtivo(vinculo->Perfis, &TUsuarioVinculoPerfil::IdPerfil, AIdPerfil);
}

void TUsuarioAcessos::MarcarEmpresa(int AIdEmpresa, bool AMarcada)
{
    if (AMarcada) {
        // A company already in the list keeps its units, profiles and other settings.
        FVinculos[ObterOuCriarAcesso(AIdEmpresa)].Ativo = true;
        return;
    }
    const int indice = IndiceAcesso(AIdEmpresa);
    // Its units, profiles, channel and default flag go with it; marking the company again starts
    // from an empty entry.
    if (indice >= 0)
        FVinculos.removeAt(indice);
}

void TUsuarioAcessos::DefinirEmpresaPadrao(int AIdEmpresa, bool APadrao)
{
    const int indice = ObterOuCriarAcesso(AIdEmpresa);
    FVinculos[indice].EmpresaPadrao = APadrao;
    if (!APadrao)
        return;
    // Keeps at most one default: with company 1 as default, choosing 2 clears 1. Clearing the flag
    // returns earlier and picks no replacement.
    for (int outro = 0; outro < FVinculos.size(); ++outro)
        if (outro != indice)
            FVinculos[outro].EmpresaPadrao = false;
}

void TUsuarioAcessos::DefinirAcessoTodasUnidades(int AIdEmpresa, bool ATodas)
{
    // The unit entries are left as they are, so the individual marks apply again once the flag is
    // turned off.
    FVinculos[ObterOuCriarAcesso(AIdEmpresa)].AcessoTodasUnidades = ATodas;
}

void TUsuarioAcessos::DefinirCanalVenda(int AIdEmpresa, int AIdCanal)
{
    FVinculos[ObterOuCriarAcesso(AIdEmpresa)].IdCanalVenda = AIdCanal;
}

void TUsuarioAcessos::MarcarUnidade(int AIdEmpresa, int AIdUnidade, bool AMarcada)
{
    MarcarVinculo(FVinculos[ObterOuCriarAcesso(AIdEmpresa)].Unidades, &TUsuarioVinculoUnidade::IdUnidade,
                  AIdUnidade, AMarcada);
}

void TUsuarioAcessos::MarcarPerfil(int AIdEmpresa, int AIdPerfil, bool AMarcado)
{
    MarcarVinculo(FVinculos[ObterOuCriarAcesso(AIdEmpresa)].Perfis, &TUsuarioVinculoPerfil::IdPerfil,
                  AIdPerfil, AMarcado);
}

bool TUsuarioAcessos::CadaEmpresaComUnidade() const
{
    // Inactive companies are ignored, and a user without companies passes. An active one without
    // the all-units flag fails if its units 3 and 5 are both inactive.
    return std::all_of(FVinculos.begin(), FVinculos.end(), [](const TUsuarioVinculoEmpresa &AVinculo) {
        return !AVinculo.Ativo || AVinculo.AcessoTodasUnidades ||
               std::any_of(AVinculo.Unidades.begin(), AVinculo.Unidades.end(),
                           [](const TUsuarioVinculoUnidade &AUnidade) { return AUnidade.Ativo; });
    });
}
