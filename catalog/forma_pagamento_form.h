#pragma once

#include "catalog/forma_pagamento_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The payment methods: each joins a type at the till and the invoice's means-of-payment code. Choosing a code
// while editing suggests its type, which the user may still change; a method serves money coming in, going
// out or both.
class TFormaPagamentoForm final : public TfrmCadastro<TFormaPagamento>
{
    Q_OBJECT

public:
    TFormaPagamentoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    QLabel *lblCodigoFiscal = nullptr;
    TCampoLista *cmbCodigoFiscal = nullptr;
    QLabel *lblTipo = nullptr;
    TCampoLista *cmbTipo = nullptr;
    QLabel *lblAjudaTipo = nullptr;
    TCampoMarcacao *chkPermiteTroco = nullptr;
    TCampoMarcacao *chkAceitaEntrada = nullptr;
    TCampoMarcacao *chkAceitaSaida = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;

    QList<TFormaPagamento> ListarRegistros(bool &ATemProximaPagina) override;
    TFormaPagamento ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TFormaPagamento GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TFormaPagamento &AForma) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TFormaPagamento &AForma) const override { return AForma.Descricao; }

private:
    // The type the chosen code suggests, only while editing.
    void SugerirTipo();

    TFormaPagamentoAcessoRemoto FAPI;
};
