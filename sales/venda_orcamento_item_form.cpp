#include "sales/venda_orcamento_item_form.h"

#include "framework/base/excecoes.h"
#include "framework/ui/campo.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TVendaOrcamentoItemForm::TVendaOrcamentoItemForm(QWidget *AOwner)
    : TVendaLinhaCartoesForm(AOwner)
{
    setWindowTitle(u"Item do orçamento"_s);
}

bool TVendaOrcamentoItemForm::Executar(QWidget *AOwner,
                                       std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                                       const TVendaOpcoesEPadroes &AContexto, TVendaOrcamentoItem &AItem,
                                       bool ANovo)
{
    if (!AProdutoFonte)
        throw EArgumentNilException(u"AProdutoFonte"_s);
    TVendaLinhaProduto linha = LinhaProdutoDoItem(AItem);
    if (!TVendaLinhaProdutoForm::Executar(
            std::unique_ptr<TVendaLinhaProdutoForm>(CriarFormulario<TVendaOrcamentoItemForm>(AOwner)),
            std::move(AProdutoFonte), AContexto, ANovo ? u"Novo item do orçamento"_s : u"Item do orçamento"_s,
            linha))
        return false;
    CopiarLinhaProdutoParaItem(linha, AItem);
    return true;
}

void TVendaOrcamentoItemForm::AoMostrar()
{
    TVendaLinhaCartoesForm::AoMostrar();
    EmpilharLinhasDetalhe({{{lblComplemento}, {edtComplemento}, !edtComplemento->isHidden()}});
}
