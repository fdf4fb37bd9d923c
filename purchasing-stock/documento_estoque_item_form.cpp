#include "purchasing-stock/documento_estoque_item_form.h"

TDocumentoEstoqueItemForm::TDocumentoEstoqueItemForm(QWidget *AOwner,
                                                     const TDefinicaoDocumentoEstoqueItem &ADefinicao)
    : TfrmFormBaseAuxiliar(AOwner)
    , FDefinicao(ADefinicao)
{}

bool TDocumentoEstoqueItemForm::Execute(QWidget *, const TDocumentoEstoqueAcessoRemoto *,
                                        const TDefinicaoDocumentoEstoqueItem &, TDocumentoEstoqueItem &, bool)
{
    return false;
}
