#pragma once

#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/form_base_auxiliar.h"
#include "people/person/pessoa_tipos.h"

#include <QList>

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The dialog that edits one contact of a person on a copy of the row: its type, a name and a phone or an
// e-mail (at least one of the two).
class TContatoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TContatoForm(QWidget *AOwner = nullptr);

    // Shows AContato; on Confirmar writes the edited row back and answers true. On Cancelar AContato stays as
    // it was.
    static bool Execute(QWidget *AOwner, TPessoaContato &AContato, bool ANovo,
                        const QList<TComboSelecaoPorIdItem> &ATiposContato);

    void MostrarContato(const TPessoaContato &AContato, bool ANovo,
                        const QList<TComboSelecaoPorIdItem> &ATiposContato);
    TPessoaContato ContatoDigitado(const TPessoaContato &AOriginal, bool ANovo) const;

    // Refuses with EInvalidOperation when there is no type to choose (the dialog stays open).
    void AntesDeConfirmar() override;

    QLabel *lblTipoContato = nullptr;
    TCampoLista *cmbTipoContato = nullptr;
    QLabel *lblNome = nullptr;
    TCampoTexto *edtNome = nullptr;
    QLabel *lblTelefone = nullptr;
    TCampoTexto *edtTelefone = nullptr;
    QLabel *lblEmail = nullptr;
    TCampoTexto *edtEmail = nullptr;
    TCampoMarcacao *chkContatoPrincipal = nullptr;
    TCampoMarcacao *chkContatoAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;

private:
    QList<TComboSelecaoPorIdItem> FTiposContato;
};
