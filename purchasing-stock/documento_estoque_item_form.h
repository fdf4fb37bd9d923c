#pragma once

#include "framework/domain/regras_quantidade.h"
#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_definicao.h"
#include "purchasing-stock/documento_estoque_tipos.h"

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class TBotao;
class TCampoLista;
class TCampoTexto;
class TDocumentoEstoqueProdutoFontePesquisa;
class TEditorRastreabilidade;
class TPainelSuperficie;
class TPesquisaFrame;

// The modal dialog that adds or edits one line of a stock document: product, presentation, quantity, cost,
// and the lots and serial numbers of a traced product. One class for both families, given the family's line
// definition.
class TDocumentoEstoqueItemForm : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    TDocumentoEstoqueItemForm(QWidget *AOwner, const TDefinicaoDocumentoEstoqueItem &ADefinicao);

    // Shows AItem (ANovo: an empty line) over the products AAPI offers; on Confirmar replaces AItem with the
    // line typed and answers true; on Cancelar AItem stays as it was. A null AAPI raises
    // EArgumentNilException "AAPI".
    static bool Execute(QWidget *AOwner, const TDocumentoEstoqueAcessoRemoto *AAPI,
                        const TDefinicaoDocumentoEstoqueItem &ADefinicao, TDocumentoEstoqueItem &AItem,
                        bool ANovo);

    // The product lookup over AAPI's products (not owned), each answer cached for the dialog's life.
    void ConfigurarProdutos(const TDocumentoEstoqueAcessoRemoto *AAPI);
    // An empty line (ANovo) or AItem as stored: its product and presentation, the only one offered until the
    // product is picked again, its quantity, cost, lots and serials.
    void MostrarItem(const TDocumentoEstoqueItem &AItem, bool ANovo);
    // The line the editors hold, Sequencia 0; lots and serials only where the product controls them. A value
    // that does not read raises EInvalidOperation naming it.
    TDocumentoEstoqueItem ItemDigitado() const;

    QLabel *lblProduto = nullptr;
    TPesquisaFrame *fraProduto = nullptr;
    QLabel *lblApresentacao = nullptr;
    TCampoLista *cmbApresentacao = nullptr;
    QLabel *lblQuantidade = nullptr;
    TCampoTexto *edtQuantidade = nullptr;
    QLabel *lblCusto = nullptr;
    TCampoTexto *edtCusto = nullptr;
    TEditorRastreabilidade *pnlRastreabilidade = nullptr;
    TPainelSuperficie *pnlLotes = nullptr;
    QTableWidget *grdLotes = nullptr;
    TBotao *btnAdicionarLote = nullptr;
    TBotao *btnExcluirLote = nullptr;
    TPainelSuperficie *pnlSeries = nullptr;
    QPlainTextEdit *memSeries = nullptr;
    QLabel *lblAjudaSeries = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    // A lot cell still being typed keeps its text before the rules read the grid.
    void AntesDeConfirmar() override;

    static void ExigirAPI(const TDocumentoEstoqueAcessoRemoto *AAPI);
    // Runs ADialogo modally over AAPI's products and frees it; see Execute.
    static bool ExecutarDialogo(std::unique_ptr<TDocumentoEstoqueItemForm> ADialogo,
                                const TDocumentoEstoqueAcessoRemoto *AAPI, TDocumentoEstoqueItem &AItem,
                                bool ANovo);

private:
    void fraProdutoChange();
    bool ProdutoSelecionado(TDocumentoEstoqueOpcaoProduto &AProduto) const;
    bool ApresentacaoSelecionada(TDocumentoEstoqueOpcaoApresentacao &AApresentacao) const;
    void DisporRastreabilidade();
    bool LerQuantidade(TNumeroDecimal &AQuantidade) const;
    // Lines that say entry or exit by their sign count lots and serials in units; lines that only enter
    // stock count them as they are.
    TSinalQuantidadeBase Sinal() const;
    bool RegraQuantidade() const;
    // The cost as typed: blank is absent; false when it does not read.
    bool LerCusto(std::optional<TNumeroDecimal> &ACusto) const;
    bool RegraCusto() const;
    bool RegraLotes() const;
    bool RegraSeries() const;

    TDefinicaoDocumentoEstoqueItem FDefinicao;
    std::shared_ptr<TDocumentoEstoqueProdutoFontePesquisa> FProdutoFonte;
    // The edited line's product with only the line's presentation, while the source has not read it.
    TDocumentoEstoqueOpcaoProduto FProdutoDaLinha;
};

// The stock adjustment's line dialog.
class TfrmAjusteEstoqueItem final : public TDocumentoEstoqueItemForm
{
    Q_OBJECT

public:
    explicit TfrmAjusteEstoqueItem(QWidget *AOwner = nullptr);

    static bool Execute(QWidget *AOwner, const TAjusteEstoqueAcessoRemoto *AAPI, TAjusteEstoqueItem &AItem,
                        bool ANovo);
};

// The initial stock's line dialog.
class TEstoqueInicialItemForm final : public TDocumentoEstoqueItemForm
{
    Q_OBJECT

public:
    explicit TEstoqueInicialItemForm(QWidget *AOwner = nullptr);

    static bool Execute(QWidget *AOwner, const TEstoqueInicialAcessoRemoto *AAPI, TEstoqueInicialItem &AItem,
                        bool ANovo);
};
