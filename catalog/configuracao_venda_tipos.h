#pragma once

#include "framework/domain/numero_decimal.h"

#include <QList>
#include <QString>

// The maximum discount's places.
constexpr int CasasDescontoMaximoVenda = 4;

// The sale settings of the company, as read.
struct TConfiguracaoVenda
{
    int IdEmpresa = 0;              // the session's, not read from the answer
    int FormaAplicacaoDesconto = 0; // 1 item by item, 2 on the sale's total
    TNumeroDecimal DescontoMaximoPadrao;
    int DiasValidadeOrcamento = 0;
    QString AjusteVencimentoFimSemana;
    bool UsaComplementoItem = false;
    QString ImpressaoComplementoItem;
    int IdFuncaoOperacionalVendedor = 0; // 0: none
    QString DescricaoFuncaoOperacionalVendedor;
    int IdCondicaoPagamentoPadrao = 0; // 0: none
    QString DescricaoCondicaoPagamentoPadrao;
    bool PermiteTrocarTabelaPreco = false;
    bool PermiteTrocarCondicao = false;
    bool UsaEtapaRetirada = false;
    QString AcaoFaltaEstoquePedido;
    QString AcaoReservadoBalcao;
    QString DistribuicaoMercadoriaChegada;
    QString FretePadraoPedido;
    qint64 Versao = 0;
};

// As written: every member always.
struct TConfiguracaoVendaGravacao
{
    int FormaAplicacaoDesconto = 0;
    TNumeroDecimal DescontoMaximoPadrao;
    int DiasValidadeOrcamento = 0;
    QString AjusteVencimentoFimSemana;
    bool UsaComplementoItem = false;
    QString ImpressaoComplementoItem;
    int IdFuncaoOperacionalVendedor = 0;
    int IdCondicaoPagamentoPadrao = 0;
    bool PermiteTrocarTabelaPreco = false;
    bool PermiteTrocarCondicao = false;
    bool UsaEtapaRetirada = false;
    QString AcaoFaltaEstoquePedido;
    QString AcaoReservadoBalcao;
    QString DistribuicaoMercadoriaChegada;
    QString FretePadraoPedido;
    qint64 Versao = 0;
};

// One item of a code list: what the page shows and the code it stands for.
struct TOpcaoCodigoVenda
{
    QString Descricao;
    QString Codigo;
};

// A coded member's list in display order and the item chosen when the code read matches none (exact,
// case-sensitive comparison) or nothing is selected.
struct TListaCodigosVenda
{
    QList<TOpcaoCodigoVenda> Opcoes;
    int IndiceReserva = 0;

    // The item showing ACodigo, else the fallback item.
    int IndiceDoCodigo(const QString &ACodigo) const;
    // The code of item AIndice, else the fallback item's.
    QString CodigoDoIndice(int AIndice) const;
};

const TListaCodigosVenda &CodigosAjusteVencimento();
const TListaCodigosVenda &CodigosImpressaoComplemento();
const TListaCodigosVenda &CodigosFaltaEstoque();
const TListaCodigosVenda &CodigosReservadoBalcao();
const TListaCodigosVenda &CodigosDistribuicao();
const TListaCodigosVenda &CodigosFretePadrao();
