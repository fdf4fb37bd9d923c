#pragma once

#include "catalog/cadastro_simples_tipos.h"
#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/tabela_preco_tipos.h"
#include "people/pages/form_base_pessoa_papel.h"
#include "people/person/pessoa_tipos.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QList>

#include <memory>

class QLabel;
class TCampoLista;
class TCampoListaMarcacao;
class TClienteAcessoRemoto;
class TColaboradorAcessoRemoto;
class TFuncaoOperacionalAcessoRemoto;
class TTabelaPrecoAcessoRemoto;

// Clients, with their commercial conditions: the price table (the company's default one unless another is
// chosen) and the payment conditions released to them (none checked means every one). A table or condition
// the client holds that became inactive stays shown, marked " (inativa)", and is saved back as it was.
class TClienteForm final : public TfrmBasePessoaPapel
{
    Q_OBJECT

public:
    TClienteForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TClienteForm() override;

    static TDescritorPagina Descritor();
    // "Tabela padrão da empresa" or the table chosen, then what the conditions allow.
    QString TextoResumoComercial() const;

    TSecaoEdicao pnlComercial;
    QLabel *lblComercialResumo = nullptr;
    QLabel *lblTabelaPreco = nullptr;
    TCampoLista *cmbTabelaPreco = nullptr;
    TCampoListaMarcacao *clbCondicoesPagamento = nullptr;

protected:
    void CriarSecoesPapel() override;
    void CarregarDadosPapel(const TPessoa &APessoa) override;
    void LimparDadosPapel() override;
    void PrepararGravacaoPapel() override;
    void AplicarSomenteLeituraPapel(bool ASomenteLeitura) override;

private:
    void CarregarListas();
    // The table combo and the condition list for a record holding these (inactive ones kept and marked).
    void PreencherComercial(int AIdTabela, const QString &ADescricaoTabela,
                            const QList<TClienteCondicaoLiberada> &ACondicoes);
    void AtualizarResumo();

    TClienteAcessoRemoto *FAPICliente = nullptr; // owned by the role page
    std::unique_ptr<TTabelaPrecoAcessoRemoto> FAPITabelaPreco;
    std::unique_ptr<TCondicaoPagamentoAcessoRemoto> FAPICondicao;
    QList<TTabelaPreco> FTabelasDisponiveis;
    QList<TCondicaoPagamento> FCondicoesDisponiveis;
    bool FListasCarregadas = false;
};

// Suppliers: the plain person.
class TFornecedorForm final : public TfrmBasePessoaPapel
{
    Q_OBJECT

public:
    TFornecedorForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();
};

// Employees, with the operational functions that make them appear where they work (salesperson, cashier); a
// function the employee holds that became inactive stays checked, marked " (inativa)".
class TfrmColaborador final : public TfrmBasePessoaPapel
{
    Q_OBJECT

public:
    TfrmColaborador(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TfrmColaborador() override;

    static TDescritorPagina Descritor();

    TSecaoEdicao pnlFuncaoOperacional;
    QLabel *lblFuncaoOperacionalResumo = nullptr;
    TCampoListaMarcacao *clbFuncoesOperacionais = nullptr;

protected:
    void CriarSecoesPapel() override;
    void CarregarDadosPapel(const TPessoa &APessoa) override;
    void LimparDadosPapel() override;
    void PrepararGravacaoPapel() override;
    void AplicarSomenteLeituraPapel(bool ASomenteLeitura) override;

private:
    void CarregarFuncoes();
    void PreencherFuncoes(const QList<TColaboradorFuncaoOperacional> &AFuncoes);
    void AtualizarResumo();

    TColaboradorAcessoRemoto *FAPIColaborador = nullptr; // owned by the role page
    std::unique_ptr<TFuncaoOperacionalAcessoRemoto> FAPIFuncaoOperacional;
    QList<TCadastroSimplesItem> FFuncoesDisponiveis;
    bool FFuncoesDisponiveisCarregadas = false;
};
