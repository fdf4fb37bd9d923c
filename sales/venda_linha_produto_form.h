#pragma once

#include "framework/base/excecoes.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base_auxiliar.h"
#include "sales/venda_tipos.h"

#include <memory>
#include <optional>

class QLabel;
class TCampoLista;
class TCampoTexto;
class TPainelSuperficie;
class TPesquisaFrame;
class TVendaProdutoFontePesquisa;

// The base of the dialogs that edit one product line of a quote, an order or a sale: the product through the
// document's product source, its presentation, the quantity, the discount and the sold price kept in step,
// the line total, the discount-limit warning and the line's rules. It never asks the server anything itself:
// products come from the source (and its cache), the commercial rules from the document's context.
//
// A caller creates it (CriarFormulario), calls Configurar, sets the caption, CarregarLinha with its own line
// copied in, runs it modally and, when confirmed, copies LerLinha back.
class TVendaLinhaProdutoForm : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TVendaLinhaProdutoForm(QWidget *AOwner = nullptr);

    // The whole run a document's line dialog makes: configures ADialogo (created with CriarFormulario),
    // titles it ATitulo, loads ALinha, runs it modally through the dialog seam and frees it; on Confirmar
    // ALinha becomes the line typed and the answer is true, otherwise ALinha stays as it was.
    static bool Executar(std::unique_ptr<TVendaLinhaProdutoForm> ADialogo,
                         std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                         const TVendaOpcoesEPadroes &AContexto, const QString &ATitulo,
                         TVendaLinhaProduto &ALinha);

    // The run of a document's own line dialog TForm over a stored item: created for AOwner (none when
    // AProdutoFonte is null, which raises EArgumentNilException "AProdutoFonte"), configured, shown by
    // AMostrar(dialog), run modally through the dialog seam and freed; on Confirmar AGravar(dialog) writes
    // the item back and the answer is true.
    template<class TForm, class TMostrar, class TGravar>
    static bool ExecutarItem(QWidget *AOwner, std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                             const TVendaOpcoesEPadroes &AContexto, TMostrar AMostrar, TGravar AGravar)
    {
        if (!AProdutoFonte)
            throw EArgumentNilException(QStringLiteral("AProdutoFonte"));
        return ExecutarDialogo(std::unique_ptr<TForm>(CriarFormulario<TForm>(AOwner)),
                               std::move(AProdutoFonte), AContexto, AMostrar, AGravar);
    }

    // The page's product source (shared with the page, whose context it already has) and a copy of the
    // document's context. A null source raises EArgumentNilException "AProdutoFonte".
    void Configurar(std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                    const TVendaOpcoesEPadroes &AContexto);
    // A line without product starts at quantity 1. A stored line opens as stored, at the current table
    // price of its presentation; when the source no longer offers its product, or no longer its
    // presentation, that is rebuilt from the line at its stored table price and limit. Failures of the
    // source (a product not cached is asked for) reach the caller.
    void CarregarLinha(const TVendaLinhaProduto &ALinha);
    // The line the editors hold, with its base quantity and total; for a bonus line a sold price of 0.
    TVendaLinhaProduto LerLinha() const;

    QLabel *lblProduto = nullptr;
    TPesquisaFrame *fraProduto = nullptr;
    QLabel *lblApresentacao = nullptr;
    TCampoLista *cmbApresentacao = nullptr;
    QLabel *lblQuantidade = nullptr;
    TCampoTexto *edtQuantidade = nullptr;
    QLabel *lblPrecoTabela = nullptr;
    TCampoTexto *edtPrecoTabela = nullptr;
    QLabel *lblDesconto = nullptr;
    TCampoTexto *edtDesconto = nullptr;
    QLabel *lblPrecoVendido = nullptr;
    TCampoTexto *edtPrecoVendido = nullptr;
    QLabel *lblTotalItem = nullptr;
    QLabel *lblAvisoDesconto = nullptr;
    TPainelSuperficie *pnlDetalhe = nullptr;
    QLabel *lblComplemento = nullptr;
    TCampoTexto *edtComplemento = nullptr;
    QLabel *lblObservacao = nullptr;
    TCampoTexto *edtObservacao = nullptr;

protected:
    template<class TForm, class TMostrar, class TGravar>
    static bool ExecutarDialogo(std::unique_ptr<TForm> ADialogo,
                                std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                                const TVendaOpcoesEPadroes &AContexto, TMostrar AMostrar, TGravar AGravar)
    {
        return ExecutarFormulario(
            std::move(ADialogo),
            [&](TForm &AForm) {
                AForm.Configurar(std::move(AProdutoFonte), AContexto);
                AMostrar(AForm);
            },
            AGravar);
    }

    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    // Moves the note up into the complement's place when the complement is hidden, then fits the height.
    void AoMostrar() override;

    // The descendants' own layout, run once as the dialog is created; they call this base first.
    virtual void AplicarLayout() {}
    virtual void ExibirTotalItem(const TNumeroDecimal &ATotal);
    // After the person picked another product, before the presentation's price is taken.
    virtual void AposTrocarProduto() {}
    // A bonus line: no price, no total, no discount rules.
    virtual bool EhBonificacao() const { return false; }

    bool ProdutoSelecionado(TVendaOpcaoProduto &AProduto) const;
    // The selected entry of the presentation list; an empty record when none.
    TVendaOpcaoApresentacao ApresentacaoSelecionada() const;
    void Recalcular();
    TNumeroDecimal CalcularTotal() const;
    // What the fields hold; 0 when the text does not read (the rules report it on confirming).
    TNumeroDecimal LerQuantidade() const;
    TNumeroDecimal LerPrecoVendido() const;
    TNumeroDecimal LerDesconto() const;
    TNumeroDecimal PrecoTabelaSelecionado() const;

    TVendaOpcoesEPadroes FContexto;
    std::shared_ptr<TVendaProdutoFontePesquisa> FProdutoFonte;

private:
    void fraProdutoChange();
    void cmbApresentacaoChange();
    void edtQuantidadeChange();
    void edtDescontoChange();
    void edtPrecoVendidoChange();
    void PreencherApresentacoes(int AIdProdutoApresentacao);
    void SincronizarPreco(bool APartirDoDesconto);
    void AtualizarAvisoDesconto();
    bool RegraQuantidade() const;

    bool FSincronizandoPreco = false;
    int FAlturaDetalhe = 0;
    int FTopoRotuloObservacao = 0;
    int FTopoCampoObservacao = 0;
    // The stored line's presentation when its product is still offered without it: the line keeps it, so it
    // opens and saves as stored instead of falling on another presentation with its quantity and price.
    int FIdProdutoDaApresentacaoGuardada = 0;
    std::optional<TVendaOpcaoApresentacao> FApresentacaoGuardada;
    // The stored line's product and base unit, for when the offer does not name the product's base unit.
    int FIdProdutoDaLinhaGuardada = 0;
    QString FSiglaUnidadeBaseGuardada;
};
