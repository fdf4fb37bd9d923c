#pragma once

#include "framework/session/sessao.h"
#include "framework/ui/pesquisa_frame.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_linha_bonificavel_form.h"
#include "sales/venda_produto_fonte_pesquisa.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/sessao_teste.h"

#include <QByteArray>
#include <QCheckBox>

#include <memory>

// The fake server of the sales line dialogs' tests, logged in, with the sale's options client: each test
// routes the products its dialogs ask for, and gets a product source under channel 3, consumer, table 5.
class TSessaoLinhasVenda final
{
public:
    TSessaoLinhasVenda()
    {
        FSessao.Entrar();
        FAPI = std::make_unique<TVendaDadosAuxiliaresAcessoRemoto>(
            FSessao.Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), QStringLiteral("/vendas"));
    }

    TServidorHTTPFalso &Servidor() { return FSessao.Servidor(); }

    // Every route gone but the token's renewal.
    void LimparRotas()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
    }
    // AProduto answered to its code typed and, when AIdProduto is above 0, to the request by its id.
    void RotearProduto(const QByteArray &ACodigo, const QByteArray &AProduto, int AIdProduto = 0)
    {
        Servidor().Rotear("GET", AlvoCodigo(ACodigo), TRespostaRoteirizada::Json(200, Pagina({AProduto})));
        if (AIdProduto > 0)
            Servidor().Rotear("GET", AlvoId(AIdProduto), TRespostaRoteirizada::Json(200, Pagina({AProduto})));
    }

    std::shared_ptr<TVendaProdutoFontePesquisa> NovaFonte() const
    {
        auto fonte = std::make_shared<TVendaProdutoFontePesquisa>(FAPI.get());
        fonte->DefinirContexto(3, 0, 5);
        return fonte;
    }

private:
    TSessaoTeste FSessao;
    std::unique_ptr<TVendaDadosAuxiliaresAcessoRemoto> FAPI;
};

// What a person does in a line dialog with a bonus, shown and active: the product's code typed (empty: not
// touched) and Tab, the quantity typed (null: not touched), the bonus box clicked, the reason list moved down
// so many times.
struct TPassosLinhaBonificavel
{
    QByteArray Codigo;
    QString Quantidade;
    bool ClicarBonificacao = false;
    int DescerMotivo = 0;
};

inline void ConduzirLinhaBonificavel(TVendaLinhaBonificavelForm *ADialogo,
                                     const TPassosLinhaBonificavel &APassos)
{
    if (!APassos.Codigo.isEmpty()) {
        Redigitar(ADialogo->fraProduto->CampoCodigo(), QString::fromLatin1(APassos.Codigo));
        Tecla(Qt::Key_Tab);
    }
    if (!APassos.Quantidade.isNull())
        Redigitar(ADialogo->edtQuantidade, APassos.Quantidade);
    if (APassos.ClicarBonificacao)
        QTest::mouseClick(ADialogo->chkBonificacao, Qt::LeftButton, {},
                          QPoint(8, ADialogo->chkBonificacao->height() / 2));
    for (int i = 0; i < APassos.DescerMotivo; ++i)
        QTest::keyClick(ADialogo->cmbMotivoBonificacao, Qt::Key_Down);
}

// Confirmar clicked: the dialog's result when it closed; when it stays open, AMarcas takes the marks that
// keep it so and the answer is Rejected, as Cancelar would close it.
inline int ConfirmarOuMarcas(TfrmFormBaseAuxiliar *ADialogo, QString &AMarcas)
{
    QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
    if (!ADialogo->isVisible())
        return ADialogo->result();
    AMarcas = MarcasComMensagens(ADialogo);
    return int(QDialog::Rejected);
}
