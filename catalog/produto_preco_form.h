#pragma once

#include "catalog/produto_tipos.h"
#include "catalog/tabela_preco_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

#include <QList>

class QLabel;
class TBotao;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TPainelSuperficie;

// The dialog that edits the price of a presentation in one price table. The price is typed, or formed by a
// mark-up on the presentation's cost or by a margin on the sale; the last of the three fields the user left
// after typing decides how it was formed. When the cost changed since the price was formed, the dialog
// suggests the price the same formation gives today, and changes nothing until asked.
class TProdutoPrecoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TProdutoPrecoForm(QWidget *AOwner = nullptr);

    // Shows APreco; on Confirmar writes the result back (state "novo" for a new one, else "alterado" unless
    // it still is new) and answers true. On Cancelar APreco stays as it was.
    static bool Execute(QWidget *AOwner, TProdutoPreco &APreco, bool ANovo,
                        const QList<TTabelaPreco> &ATabelas, const TNumeroDecimal &ACustoApresentacao,
                        const QString &ADescricaoApresentacao);

    void MostrarPreco(const TProdutoPreco &APreco, bool ANovo, const QList<TTabelaPreco> &ATabelas,
                      const TNumeroDecimal &ACustoApresentacao, const QString &ADescricaoApresentacao);
    TProdutoPreco PrecoDigitado(const TProdutoPreco &AOriginal, bool ANovo) const;
    // Applies what the user typed and left pending, then refuses with EInvalidOperation what cannot be saved.
    void AntesDeConfirmar() override;

    // The exit steps of the three fields and the suggestion button; each raises EInvalidOperation with the
    // focus back on a field it refuses.
    void SairAcrescimo();
    void SairMargem();
    void SairPreco();
    void AplicarSugestao();

    int TipoFormacao() const { return FTipoFormacao; }
    const TNumeroDecimal &PercentualFormacao() const { return FPercentualFormacao; }

    QLabel *lblTabela = nullptr;
    TCampoLista *cbxTabela = nullptr;
    QLabel *lblCusto = nullptr;
    TCampoTexto *edtCusto = nullptr;
    QLabel *lblContextoCusto = nullptr;
    QLabel *lblAcrescimo = nullptr;
    TCampoTexto *edtAcrescimo = nullptr;
    TPainelSuperficie *pnlPreco = nullptr;
    QLabel *lblPreco = nullptr;
    TCampoTexto *edtPreco = nullptr;
    QLabel *lblMargem = nullptr;
    TCampoTexto *edtMargem = nullptr;
    QLabel *lblStatus = nullptr;
    TBotao *btnAplicarSugestao = nullptr;
    TCampoMarcacao *chkDescontoPadrao = nullptr;
    QLabel *lblDesconto = nullptr;
    TCampoTexto *edtDesconto = nullptr;
    QLabel *lblPercentualDesconto = nullptr;
    QLabel *lblAjudaDesconto = nullptr;
    QLabel *lblAjudaGeral = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;

private:
    void AtualizarExibicao();
    void DescontoPadraoAlterado();
    void EscreverCampo(TCampoTexto *ACampo, const QString &ATexto);
    [[noreturn]] void Recusar(QWidget *ACampo, const QString &AMensagem);
    void AplicarPercentual(int ATipo, TCampoTexto *ACampo, const QString &AMensagemSemCusto,
                           const QString &AMensagemInvalida);
    TNumeroDecimal PrecoDoCampo() const; // zero when it does not read with up to 4 decimals

    TNumeroDecimal FCustoApresentacao;
    TNumeroDecimal FCustoFormacaoOriginal;
    int FTipoFormacao = TipoFormacaoManual;
    TNumeroDecimal FPercentualFormacao;
    bool FFormacaoAlterada = false;
    bool FAcrescimoModificado = false;
    bool FMargemModificada = false;
    bool FPrecoModificado = false;
    bool FAtualizandoCampos = false;
    QList<TTabelaPreco> FTabelas;
};
