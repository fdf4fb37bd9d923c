#pragma once

#include "sales/venda_documento_tipos.h"
#include "sales/venda_linha_bonificavel_form.h"

// The sale's line dialog: the line with its bonus, plus where the goods leave from and the link to the order
// line the sale line serves.
class TVendaItemForm final : public TVendaLinhaBonificavelForm
{
    Q_OBJECT

public:
    explicit TVendaItemForm(QWidget *AOwner = nullptr);

    // Shows AItem (ANovo: a line being added) over the page's product source and context; on Confirmar AItem
    // becomes the line typed and the answer is true, otherwise AItem stays as it was. A null source raises
    // EArgumentNilException "AProdutoFonte".
    static bool Executar(QWidget *AOwner, std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                         const TVendaOpcoesEPadroes &AContexto, TVendaItem &AItem, bool ANovo);

    // The locations of the context, the one whose id is AIdLocalEstoque selected (else the principal one,
    // else the first). A stored location the context no longer lists is kept as one more entry: the line
    // must not move to another location just because it was opened.
    void PreencherLocais(int AIdLocalEstoque, const QString &ACodigo = {}, const QString &ADescricao = {});
    // Mode texts, the line in the editors, its location, the bonus box and its reason.
    void MostrarItem(const TVendaItem &AItem, bool ANovo);
    // AItem with the line the editors hold (see Executar); Id, Sequencia and the quantity taken are kept.
    void GravarItem(TVendaItem &AItem) const;

    // The selected location; an empty record when none.
    TVendaOpcaoLocal LocalSelecionado() const;

    QLabel *lblLocalEstoque = nullptr;
    TCampoLista *cmbLocalEstoque = nullptr;

protected:
    void CriarControles() override;
    void ConfigurarValidacao() override;
    void AplicarLayout() override;
    void AposTrocarProduto() override;
    // The location shares the complement's row.
    QList<QPair<QWidget *, QWidget *>> CamposLinhaComplemento() const override;

private:
    // The entries of cmbLocalEstoque: the context's locations, then the stored one it no longer lists.
    QList<TVendaOpcaoLocal> FLocais;
};
