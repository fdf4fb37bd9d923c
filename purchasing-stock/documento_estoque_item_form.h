#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_definicao.h"
#include "purchasing-stock/documento_estoque_tipos.h"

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

private:
    TDefinicaoDocumentoEstoqueItem FDefinicao;
};
