#pragma once

#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/forma_pagamento_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <optional>

class QLabel;
class TCampoListaMarcacao;
class TCampoMarcacao;
class TCampoTexto;
class TSecaoLinhas;

// The payment terms. Besides the term's own data the page edits, in memory until Salvar, its day-of-sale
// ranges (the day-31 range always exists and is fixed), the instalments of the selected range (numbered from
// 1, each range adding up to exactly 100%), the early-payment discounts and the accepted payment methods.
// A method the term accepts that became inactive stays listed, ticked and marked " (inativa)", so saving the
// term does not change what it accepts.
class TCondicaoPagamentoForm final : public TfrmCadastro<TCondicaoPagamento>
{
    Q_OBJECT

public:
    TCondicaoPagamentoForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TCondicaoPagamentoForm() override;

    static TDescritorPagina Descritor();

    const QList<TCondicaoPagamentoFaixa> &Faixas() const { return FFaixas; }
    const QList<TCondicaoPagamentoDescontoAntecipacao> &Antecipacoes() const { return FAntecipacoes; }
    int IndiceFaixa() const { return FIndiceFaixa; }
    // The ids of the ticked payment methods, in list order.
    QList<int> FormasMarcadas() const;

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    QLabel *lblValorMinimo = nullptr;
    TCampoTexto *edtValorMinimo = nullptr;
    QLabel *lblDiasTolerancia = nullptr;
    TCampoTexto *edtDiasTolerancia = nullptr;
    TCampoMarcacao *chkUsaFaixas = nullptr;
    TSecaoLinhas *FSecaoFaixas = nullptr;
    TSecaoLinhas *FSecaoParcelas = nullptr;
    TSecaoLinhas *FSecaoFormas = nullptr;
    TSecaoLinhas *FSecaoAntecipacao = nullptr;
    QLabel *lblAjudaFormas = nullptr;
    TCampoListaMarcacao *lstFormas = nullptr;

public Q_SLOTS:
    void btnAdicionarFaixasClick();
    void btnAlterarFaixasClick();
    void btnRemoverFaixasClick();
    void btnAdicionarParcelasClick();
    void btnAlterarParcelasClick();
    void btnRemoverParcelasClick();
    void btnAdicionarAntecipacaoClick();
    void btnAlterarAntecipacaoClick();
    void btnRemoverAntecipacaoClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void CarregarRegistro() override;
    void PrepararNovo() override;

    QList<TCondicaoPagamento> ListarRegistros(bool &ATemProximaPagina) override;
    TCondicaoPagamento ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TCondicaoPagamento GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TCondicaoPagamento &ACondicao) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TCondicaoPagamento &ACondicao) const override
    {
        return ACondicao.Descricao;
    }

private:
    bool EditandoRegistro() const { return EstadoCrud() == ecIncluindo || EstadoCrud() == ecEditando; }
    // Every payment method of the company, asked once for the page's life (again while still empty).
    void CarregarFormas();
    // The active methods, then each accepted one that is not among them (inactive, or no longer found),
    // ticked and marked " (inativa)"; AIdsAceitos ticked.
    void PreencherFormas(const QList<int> &AIdsAceitos);
    void AoMudarUsaFaixas(bool AMarcado);
    void AtualizarGradeFaixas();
    void AtualizarGradeParcelas();
    void AtualizarGradeAntecipacoes();
    void AtualizarResumos();
    // The selected range, else EInvalidOpException "Selecione uma faixa.".
    TCondicaoPagamentoFaixa &FaixaSelecionada();
    // The ranges grid's row when it holds a range other than the final one; else EInvalidOpException
    // "Selecione uma faixa." or AMensagemFaixaFinal.
    int LinhaFaixaNaoFinal(const QString &AMensagemFaixaFinal) const;
    int IndiceParcelaSelecionada();
    int IndiceAntecipacaoSelecionada();
    QList<int> DiasDasFaixas(int AExceto) const;
    // The general fields as the rules read them: empty is 0, anything unreadable -1.
    // Empty when the text is not a valid minimum (blank is zero).
    std::optional<TNumeroDecimal> ValorMinimoDigitado() const;
    int DiasToleranciaDigitados() const;

    TCondicaoPagamentoAcessoRemoto FAPI;
    TFormaPagamentoAcessoRemoto FFormaAPI;
    QList<TFormaPagamento> FFormasDisponiveis;
    QList<TCondicaoPagamentoFaixa> FFaixas;
    QList<TCondicaoPagamentoDescontoAntecipacao> FAntecipacoes;
    int FIndiceFaixa = -1;
    bool FEditorSomenteLeitura = true;
};
