#pragma once

#include "catalog/produto_atributo_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

class QLabel;
class TCampoMarcacao;
class TCampoTexto;

// The dialog that edits one option of an attribute. An option in use keeps its code.
class TProdutoAtributoOpcaoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TProdutoAtributoOpcaoForm(QWidget *AOwner = nullptr);

    // Shows AOpcao; on Confirmar writes the typed values back (code and description trimmed, the code's a to
    // z in upper case; the state "novo" for a new option, else "alterado" unless it already was new) and
    // answers true. On Cancelar AOpcao stays as it was.
    static bool Execute(QWidget *AOwner, TProdutoAtributoOpcao &AOpcao, bool ANova);

    void MostrarOpcao(const TProdutoAtributoOpcao &AOpcao);
    TProdutoAtributoOpcao OpcaoDigitada(const TProdutoAtributoOpcao &AOriginal, bool ANova) const;

    // The form definition, by name.
    QLabel *lblAjuda = nullptr;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
};
