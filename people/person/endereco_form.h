#pragma once

#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/form_base_auxiliar.h"
#include "people/person/pessoa_tipos.h"

#include <QList>

#include <memory>

class ICEPConsulta;
class IFontePesquisa;
class QLabel;
class TBotao;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TPesquisaFrame;

// The dialog that edits one address of a person on a copy of the row. A postal code (CEP) fills street,
// district and city through the lookup; what the user typed is replaced only when he agrees.
class TEnderecoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TEnderecoForm(QWidget *AOwner = nullptr);

    // Shows AEndereco; on Confirmar writes the edited row back and answers true. On Cancelar AEndereco stays
    // as it was.
    static bool Execute(QWidget *AOwner, TPessoaEndereco &AEndereco, bool ANovo,
                        const QList<TComboSelecaoPorIdItem> &ATiposEndereco,
                        std::shared_ptr<IFontePesquisa> ACidadeFonte,
                        std::shared_ptr<ICEPConsulta> ACEPConsulta);

    void MostrarEndereco(const TPessoaEndereco &AEndereco, bool ANovo,
                         const QList<TComboSelecaoPorIdItem> &ATiposEndereco,
                         std::shared_ptr<IFontePesquisa> ACidadeFonte,
                         std::shared_ptr<ICEPConsulta> ACEPConsulta);
    TPessoaEndereco EnderecoDigitado(const TPessoaEndereco &AOriginal, bool ANovo) const;

    // "Buscar CEP": looks the typed postal code up and fills the address from the answer.
    void btnBuscarCEPClick();
    // The postal-code field keeps only its first eight digits.

    // Refuses with EInvalidOperation when there is no type to choose (the dialog stays open).
    void AntesDeConfirmar() override;

    QLabel *lblTipoEndereco = nullptr;
    TCampoLista *cmbTipoEndereco = nullptr;
    QLabel *lblCEP = nullptr;
    TCampoTexto *edtCEP = nullptr;
    TBotao *btnBuscarCEP = nullptr;
    QLabel *lblLogradouro = nullptr;
    TCampoTexto *edtLogradouro = nullptr;
    QLabel *lblLogradouroNumero = nullptr;
    TCampoTexto *edtLogradouroNumero = nullptr;
    QLabel *lblBairro = nullptr;
    TCampoTexto *edtBairro = nullptr;
    QLabel *lblCidade = nullptr;
    TPesquisaFrame *fraCidade = nullptr;
    QLabel *lblComplemento = nullptr;
    TCampoTexto *edtComplemento = nullptr;
    QLabel *lblPontoReferencia = nullptr;
    TCampoTexto *edtPontoReferencia = nullptr;
    TCampoMarcacao *chkEnderecoPrincipal = nullptr;
    TCampoMarcacao *chkEnderecoAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;

private:
    std::shared_ptr<ICEPConsulta> FCEPConsulta;
    QList<TComboSelecaoPorIdItem> FTiposEndereco;
};
