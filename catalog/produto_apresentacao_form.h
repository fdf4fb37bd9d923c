#pragma once

#include "catalog/produto_tipos.h"
#include "catalog/unidade_medida_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

#include <QList>

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The dialog that edits one presentation of a product: its unit, description, quantity of base units and
// whether it is active. The base presentation always holds one base unit and is always active.
class TProdutoApresentacaoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TProdutoApresentacaoForm(QWidget *AOwner = nullptr);

    // Shows AApresentacao; on Confirmar writes the result back (state "novo" for a new one, else "alterado"
    // unless it still is new) and answers true. On Cancelar AApresentacao stays as it was.
    static bool Execute(QWidget *AOwner, TProdutoApresentacao &AApresentacao, bool ANova,
                        const QList<TUnidadeMedida> &AUnidades, const QString &ADescricaoBase);

    void MostrarApresentacao(const TProdutoApresentacao &AApresentacao,
                             const QList<TUnidadeMedida> &AUnidades, const QString &ADescricaoBase);
    TProdutoApresentacao ApresentacaoDigitada(const TProdutoApresentacao &AOriginal, bool ANova) const;
    // Refuses with EInvalidOperation when no unit was offered.
    void AntesDeConfirmar() override;

    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    QLabel *lblUnidade = nullptr;
    TCampoLista *cbxUnidade = nullptr;
    QLabel *lblQuantidade = nullptr;
    TCampoTexto *edtQuantidade = nullptr;
    QLabel *lblAjudaQuantidade = nullptr;
    QLabel *lblCodigoInterno = nullptr;
    TCampoTexto *edtCodigoInterno = nullptr;
    QLabel *lblNotaCodigoInterno = nullptr;
    TCampoMarcacao *chkPrincipal = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;

private:
    void UnidadeAlterada();
    const TUnidadeMedida *UnidadeSelecionada() const;

    QList<TUnidadeMedida> FUnidades;
    bool FCarregando = false;
};
