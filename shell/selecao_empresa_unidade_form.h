#pragma once

#include "framework/session/selecao_empresa_unidade_tipos.h"
#include "shell/form_base_acesso.h"

class TCampoLista;

// The choice of company and operating unit after a login. The item indexes of both lists are the indexes of
// the options' arrays: companies in their order, then the chosen company's units in theirs.
class TSelecaoEmpresaUnidadeForm final : public TfrmFormBaseAcesso
{
    Q_OBJECT

public:
    explicit TSelecaoEmpresaUnidadeForm(QWidget *AOwner = nullptr);

    // Lists the user's companies and units and selects one pair in the session: at once when there is only
    // one company with one unit, otherwise through the dialog. True when a context was selected, false when
    // the user cancelled. A failed listing, and a user without companies (EInvalidOpException "O usuário
    // não possui empresa e unidade disponíveis."), reach the caller.
    static bool SelecionarContextoAcesso();

    const TSelecaoEmpresaUnidadeOpcoes &ContextosAcesso() const { return FContextosAcesso; }
    // Copies the options and fills the company list (and, for the preselected company, the unit list with
    // the current unit preselected).
    void DefinirContextosAcesso(const TSelecaoEmpresaUnidadeOpcoes &AContextos);

    // What a company and a unit are called in the lists.
    static QString TextoEmpresa(const TSelecaoEmpresaUnidadeOpcaoEmpresa &AEmpresa);
    static QString TextoUnidade(const TSelecaoEmpresaUnidadeOpcaoUnidade &AUnidade);
    // The company preselected for these options: the current one wherever it stands, else the first default
    // one, else the first; -1 without companies.
    static int IndiceEmpresaPreselecionada(const TSelecaoEmpresaUnidadeOpcoes &AContextos);

protected:
    void CriarControles() override;
    void AoCriar() override;
    void showEvent(QShowEvent *AEvento) override;

private:
    void PreencherEmpresas();
    // AIdUnidadeDesejada 0: the first unit.
    void PreencherUnidades(int AIdUnidadeDesejada);
    void btnConfirmarClick();

    QLabel *lblRotuloInstrucoes = nullptr;
    QLabel *lblRotuloEmpresa = nullptr;
    TCampoLista *cboEmpresa = nullptr;
    QLabel *lblRotuloUnidadeOperacional = nullptr;
    TCampoLista *cboUnidadeOperacional = nullptr;

    TSelecaoEmpresaUnidadeOpcoes FContextosAcesso;
};
