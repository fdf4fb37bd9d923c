#pragma once

#include "people/access/usuario_tipos.h"

#include <QList>

// The company links of the user being edited (the body's "empresas") and the rules by which the user page's
// check lists, boxes and channel list change them. A link is found by its company; a check on a unit or a
// profile of a company without a link creates the link, active. Unchecking a unit or a profile keeps the
// entry, inactive, so the server sees it withdrawn; unchecking the company drops the whole link.
class TUsuarioAcessos final
{
public:
    const QList<TUsuarioVinculoEmpresa> &Vinculos() const { return FVinculos; }
    void Definir(const QList<TUsuarioVinculoEmpresa> &AVinculos) { FVinculos = AVinculos; }
    void Limpar() { FVinculos.clear(); }

    // The link's index, -1 when the company has none.
    int IndiceAcesso(int AIdEmpresa) const;
    // The link's index; a company without one gets a new, active link with nothing else set.
    int ObterOuCriarAcesso(int AIdEmpresa);
    // The company's link, or none.
    const TUsuarioVinculoEmpresa *Acesso(int AIdEmpresa) const;

    // What the check lists show: a company with an active link; a unit when the link reaches every unit or
    // holds the unit active; a profile the link holds active.
    bool EmpresaMarcada(int AIdEmpresa) const;
    bool UnidadeMarcada(int AIdEmpresa, int AIdUnidade) const;
    bool PerfilMarcado(int AIdEmpresa, int AIdPerfil) const;

    // Checking makes the link active (created when absent); unchecking removes it with its units, profiles
    // and channel.
    void MarcarEmpresa(int AIdEmpresa, bool AMarcada);
    // At most one link is the default: setting it on one clears it on every other.
    void DefinirEmpresaPadrao(int AIdEmpresa, bool APadrao);
    void DefinirAcessoTodasUnidades(int AIdEmpresa, bool ATodas);
    // 0: the company's default channel.
    void DefinirCanalVenda(int AIdEmpresa, int AIdCanal);
    void MarcarUnidade(int AIdEmpresa, int AIdUnidade, bool AMarcada);
    void MarcarPerfil(int AIdEmpresa, int AIdPerfil, bool AMarcado);

    // True when every active link without all units holds at least one active unit.
    bool CadaEmpresaComUnidade() const;

private:
    QList<TUsuarioVinculoEmpresa> FVinculos;
};
