#include "sales/venda_cabecalho.h"

#include "framework/ui/campo.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

// A skeleton: the rules are filled in by the header's own change.

TTextosCabecalhoVenda TTextosCabecalhoVenda::Venda()
{
    return {};
}

TTextosCabecalhoVenda TTextosCabecalhoVenda::Orcamento()
{
    return {};
}

TTextosCabecalhoVenda TTextosCabecalhoVenda::Pedido()
{
    return {};
}

TCabecalhoVenda::TCabecalhoVenda(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                 const QString &ARotaBase, const TEditoresCabecalhoVenda &AEditores,
                                 const TTextosCabecalhoVenda &ATextos, TLigacoesCabecalhoVenda ALigacoes,
                                 QObject *AParent)
    : QObject(AParent)
    , FContextoAPI(
          std::make_unique<TVendaDadosAuxiliaresAcessoRemoto>(AHTTP, std::move(AContexto), ARotaBase))
    , FProdutoFonte(std::make_shared<TVendaProdutoFontePesquisa>(FContextoAPI.get()))
{
    Q_UNUSED(AEditores);
    Q_UNUSED(ATextos);
    Q_UNUSED(ALigacoes);
}

TCabecalhoVenda::~TCabecalhoVenda() = default;

void TCabecalhoVenda::Limpar() {}
void TCabecalhoVenda::MostrarGuardado(const TCabecalhoGuardadoVenda &) {}
void TCabecalhoVenda::PrepararNovo() {}
void TCabecalhoVenda::PrepararEdicao(const TCabecalhoGuardadoVenda &, bool) {}
void TCabecalhoVenda::AplicarSomenteLeitura(bool, bool) {}
void TCabecalhoVenda::ClienteAlterado() {}
void TCabecalhoVenda::LinhasAlteradas() {}
void TCabecalhoVenda::AtualizarTotais() {}
int TCabecalhoVenda::IdCanalSelecionado() const
{
    return 0;
}
int TCabecalhoVenda::IdTabelaPrecoSelecionada() const
{
    return 0;
}
int TCabecalhoVenda::IdCondicaoSelecionada() const
{
    return 0;
}
bool TCabecalhoVenda::ExigeIdExterno() const
{
    return false;
}
QString TCabecalhoVenda::IdExterno() const
{
    return {};
}
bool TCabecalhoVenda::DescontoNoTotal() const
{
    return false;
}
TNumeroDecimal TCabecalhoVenda::DescontoPercentual() const
{
    return {};
}
TNumeroDecimal TCabecalhoVenda::DescontoValor() const
{
    return {};
}
TNumeroDecimal TCabecalhoVenda::Subtotal() const
{
    return {};
}
TNumeroDecimal TCabecalhoVenda::LerDecimal(const TCampoTexto *, int)
{
    return {};
}
