#pragma once

#include "catalog/produto_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The dialog that edits one additional code of a presentation: a GTIN / EAN (its check digit validated) or
// an alternative code of a supplier or an earlier system.
class TProdutoCodigoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TProdutoCodigoForm(QWidget *AOwner = nullptr);

    // Shows ACodigo; on Confirmar writes the result back (never the main code; state "novo" for a new one,
    // else "alterado" unless it still is new) and answers true. On Cancelar ACodigo stays as it was.
    static bool Execute(QWidget *AOwner, TProdutoCodigo &ACodigo, bool ANovo,
                        const QString &ADescricaoApresentacao);

    void MostrarCodigo(const TProdutoCodigo &ACodigo, const QString &ADescricaoApresentacao);
    TProdutoCodigo CodigoDigitado(const TProdutoCodigo &AOriginal, bool ANovo) const;

    QLabel *lblTipo = nullptr;
    TCampoLista *cbxTipo = nullptr;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    QLabel *lblAjuda = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;

private:
    void AtualizarAjuda();
};
