#pragma once

#include <QList>
#include <QString>

// A payment method as read.
struct TFormaPagamento
{
    int Id = 0;
    QString UUID;
    QString Descricao;
    QString Tipo;         // the behaviour at the till, a code of TiposFormaPagamento()
    QString CodigoFiscal; // the invoice's means-of-payment code, a code of CodigosFiscaisFormaPagamento()
    bool PermiteTroco = false;
    bool AceitaEntrada = false;
    bool AceitaSaida = false;
    bool Ativo = false;
    qint64 Versao = 0;
};

// A payment method as written.
struct TFormaPagamentoGravacao
{
    QString Descricao;
    QString Tipo;
    QString CodigoFiscal;
    bool PermiteTroco = false;
    bool AceitaEntrada = false;
    bool AceitaSaida = false;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TFormaPagamentoTipo
{
    QString Codigo;
    QString Descricao;
};

struct TFormaPagamentoCodigoFiscal
{
    QString Codigo;
    QString Descricao;
    QString TipoSugerido; // a code of the type table
};

// The six types at the till and the sixteen invoice codes, in the order the page lists them.
const QList<TFormaPagamentoTipo> &TiposFormaPagamento();
const QList<TFormaPagamentoCodigoFiscal> &CodigosFiscaisFormaPagamento();

// The lookups compare codes without regard to case; the first row that matches wins. An unknown code shows as
// it came (the descriptions) or suggests nothing (the type).
QString DescricaoTipoFormaPagamento(const QString &ACodigo);
QString DescricaoCodigoFiscalFormaPagamento(const QString &ACodigo);
QString TipoSugeridoCodigoFiscal(const QString &ACodigo);
// The row of the table holding ACodigo, or -1.
int IndiceTipoFormaPagamento(const QString &ACodigo);
int IndiceCodigoFiscalFormaPagamento(const QString &ACodigo);
