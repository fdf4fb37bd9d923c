#pragma once

#include "catalog/configuracao_compra_acesso_remoto.h"
#include "catalog/configuracao_form_base.h"

class QLabel;
class TCampoLista;

// The purchase settings of the current unit: how the goods bought are received.
class TConfiguracaoCompraForm final : public TfrmConfiguracaoBase
{
    Q_OBJECT

public:
    TConfiguracaoCompraForm(QWidget *AOwner, THTTP *AHTTP,
                            std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                            const QStringList &APermissoes, bool AAdministradorSistema);

    static TDescritorPagina Descritor();

    const TConfiguracaoCompra &Configuracao() const { return FConfiguracao; }

    // The form definition, by name.
    TSecaoEdicao FSecaoEntrada;
    QLabel *lblModoEntrada = nullptr;
    TCampoLista *cmbModoEntrada = nullptr;
    QLabel *lblAjudaModoEntrada = nullptr;

protected:
    void CriarControles() override;
    void Carregar() override;
    void Salvar() override;
    QString MensagemGravada() const override;
    void AplicarSomenteLeitura() override;

private:
    // A code other than "D", "C" or "G" (exact) leaves the list without selection.
    void Mostrar(const TConfiguracaoCompra &AConfiguracao);
    void AtualizarAjuda();

    TConfiguracaoCompraAcessoRemoto FAPI;
    TConfiguracaoCompra FConfiguracao;
};
