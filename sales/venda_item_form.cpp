/*
 * Edits one line of a sale: the shared line dialog with its bonus, plus the stock location the
 * goods leave from. Executar hands the base two callbacks, one that loads the item into the
 * editors through MostrarItem and one that writes the editors back through GravarItem. The
 * locations live twice, in FLocais and in cmbLocalEstoque, under the same indexes, so both are
 * rebuilt together in PreencherLocais and read together in LocalSelecionado. Opening a line keeps
 * its stored location, while changing the product starts the choice again.
 */
#include "sales/venda_item_form.h"

#include "framework/base/formatar.h"
#include "framework/ui/campo.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"

#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::StringLiterals;

TVendaItemForm::TVendaItemForm(QWidget *AOwner)
    : TVendaLinhaBonificavelForm(AOwner)
{
    setWindowTitle(u"Item da venda"_s);
}

bool TVendaItemForm::Executar(QWidget *AOwner, std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                              const TVendaOpcoesEPadroes &AContexto, TVendaItem &AItem, bool ANovo)
{
    // Both lambdas hold AItem by reference, and only the second writes to it, so a dialog that
    // never reaches it leaves the caller's line untouched.
    return ExecutarItem<TVendaItemForm>(
        AOwner, std::move(AProdutoFonte), AContexto,
        [&](TVendaItemForm &ADialogo) { ADialogo.MostrarItem(AItem, ANovo); },
        [&](const TVendaItemForm &ADialogo) { ADialogo.GravarItem(AItem); });
}

void TVendaItemForm::CriarControles()
{
    // The base comes first because it creates pnlDetalhe's editors: the complement's position and
    // the bonus box are used below.
    TVendaLinhaBonificavelForm::CriarControles();
    // The complement shares its row with the location, six columns each: a location reads "code - name",
    // and in four columns "01 - Depósito principal" already ended in an ellipsis.
    edtComplemento->setFixedWidth(364);
    lblComplemento->setFixedWidth(364);
    lblLocalEstoque = Nomeado(new QLabel(u"Local de estoque"_s, pnlDetalhe), "lblLocalEstoque");
    // The caption starts 24 above the field and is 20 high, which leaves a gap of 4; 412 + 384
    // ends at 796, like the bonus reason in the base (332 + 464).
    lblLocalEstoque->setGeometry(412, edtComplemento->y() - 24, 384, 20);
    cmbLocalEstoque = Nomeado(new TCampoLista(pnlDetalhe), "cmbLocalEstoque");
    cmbLocalEstoque->setGeometry(412, edtComplemento->y(), 384, 36);
    // The base linked the complement straight to the bonus box; these two calls put the location
    // between them.
    setTabOrder(edtComplemento, cmbLocalEstoque);
    setTabOrder(cmbLocalEstoque, chkBonificacao);
}

void TVendaItemForm::AplicarLayout()
{
    TVendaLinhaBonificavelForm::AplicarLayout();
    DefinirTamanhoFonte(lblLocalEstoque, 12);
    DefinirCorDoTexto(lblLocalEstoque, CorPaleta(5));
}

QList<QPair<QWidget *, QWidget *>> TVendaItemForm::CamposLinhaComplemento() const
{
    return TVendaLinhaBonificavelForm::CamposLinhaComplemento()
           << qMakePair(lblLocalEstoque, cmbLocalEstoque);
}

void TVendaItemForm::MostrarItem(const TVendaItem &AItem, bool ANovo)
{
    setWindowTitle(ANovo ? u"Novo item da venda"_s : u"Item da venda"_s);
    MostrarModo(ANovo);
    TVendaLinhaProduto linha = LinhaDoItem(AItem);
    linha.ControlaEstoque = AItem.ControlaEstoque;
    CarregarLinha(linha);
    // AposTrocarProduto refills the list with no stored location, so this has to follow the
    // loading of the line or the stored choice could be lost.
    PreencherLocais(AItem.IdLocalEstoque, AItem.CodigoLocalEstoque, AItem.DescricaoLocalEstoque);
    MostrarBonificacao(AItem.Bonificacao, AItem.IdMotivoBonificacaoVenda, AItem.DescricaoMotivoBonificacao,
                       FContexto.MotivosBonificacao);
}

void TVendaItemForm::GravarItem(TVendaItem &AItem) const
{
    const TVendaLinhaProduto linha = LerLinha();
    // Another product no longer serves the order line the line came from.
    if (linha.IdProduto != AItem.IdProduto)
        AItem.IdVendaPedidoItem = 0;
    AItem.ControlaEstoque = linha.ControlaEstoque;
    // This copies the editors' line over AItem, so the product comparison above must run first,
    // while AItem still holds the former product.
    GravarLinhaNoItem(AItem);
    const TVendaOpcaoLocal local = LocalSelecionado();
    AItem.IdLocalEstoque = local.IdLocalEstoque;
    AItem.CodigoLocalEstoque = local.Codigo;
    AItem.DescricaoLocalEstoque = local.DescricaoLocalEstoque;
}

void TVendaItemForm::PreencherLocais(int AIdLocalEstoque, const QString &ACodigo, const QString &ADescricao)
{
    // A copy, so the entry appended below never reaches the context's own list.
    FLocais = FContexto.Locais;
    const bool guardadoForaDaLista =
        AIdLocalEstoque > 0 &&
        std::none_of(FLocais.cbegin(), FLocais.cend(), [AIdLocalEstoque](const TVendaOpcaoLocal &ALocal) {
            return ALocal.IdLocalEstoque == AIdLocalEstoque;
        });
    if (guardadoForaDaLista) {
        TVendaOpcaoLocal guardado;
        guardado.IdLocalEstoque = AIdLocalEstoque;
        guardado.Codigo = ACodigo;
        guardado.DescricaoLocalEstoque = ADescricao;
        FLocais.append(guardado);
    }
    const QSignalBlocker bloqueio(cmbLocalEstoque);
    cmbLocalEstoque->clear();
    int selecionado = -1;
    int principal = -1;
    for (int i = 0; i < FLocais.size(); ++i) {
        const TVendaOpcaoLocal &local = FLocais.at(i);
        cmbLocalEstoque->addItem(Formatar(u"%s - %s"_s, local.Codigo, local.DescricaoLocalEstoque));
        if (selecionado < 0 && AIdLocalEstoque > 0 && local.IdLocalEstoque == AIdLocalEstoque)
            selecionado = i;
        if (principal < 0 && local.Principal)
            principal = i;
    }
    // With locations 3 and 5, where 5 is the principal, a stored id of 0 selects index 1; a stored
    // 8 was appended above and selects index 2. An empty list leaves -1.
    if (selecionado < 0)
        selecionado = principal >= 0 ? principal : (FLocais.isEmpty() ? -1 : 0);
    cmbLocalEstoque->setCurrentIndex(selecionado);
    // One location is used without asking; the one a stored line keeps besides it is a choice to show.
    const bool visivel = FLocais.size() > 1;
    lblLocalEstoque->setVisible(visivel);
    cmbLocalEstoque->setVisible(visivel);
}

TVendaOpcaoLocal TVendaItemForm::LocalSelecionado() const
{
    const int indice = cmbLocalEstoque->currentIndex();
    return indice >= 0 && indice < FLocais.size() ? FLocais.at(indice) : TVendaOpcaoLocal();
}

void TVendaItemForm::AposTrocarProduto()
{
    TVendaLinhaBonificavelForm::AposTrocarProduto();
    // Id 0 drops the former product's location, even an entry kept only because the line had
    // stored it, and selects the default again.
    PreencherLocais(0);
}

void TVendaItemForm::ConfigurarValidacao()
{
    TVendaLinhaBonificavelForm::ConfigurarValidacao();
    // Passes while no product is selected or when the product does not control stock; otherwise a
    // location with an id above 0 is required.
    Validacao()->Regra(cmbLocalEstoque, u"Escolha de qual local a mercadoria sai."_s, [this] {
        TVendaOpcaoProduto produto;
        return !ProdutoSelecionado(produto) || !produto.ControlaEstoque ||
               LocalSelecionado().IdLocalEstoque > 0;
    });
}
