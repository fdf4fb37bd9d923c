#pragma once

#include <QList>
#include <QString>

// How the current unit receives goods bought: "D" entered and finished in one step, "C" counted before the
// entry finishes, "G" counted blind (the counting screen hides what the invoice expects).
struct TConfiguracaoCompra
{
    int IdEmpresa = 0; // the session's, not read from the answer
    int IdUnidade = 0;
    QString ModoEntrada;
    qint64 Versao = 0;

    // The entry cannot finish without a count ("C" and "G").
    bool ExigeConferencia() const;
    // The counting screen hides the invoice's quantities ("G").
    bool EsconderQuantidadeEsperada() const;
};

struct TConfiguracaoCompraGravacao
{
    QString ModoEntrada;
    qint64 Versao = 0;
};

// The receiving modes in the order the page lists them, with the help text each shows.
struct TModoEntradaCompra
{
    QString Codigo;
    QString Descricao;
    QString Ajuda;
};
const QList<TModoEntradaCompra> &ModosEntradaCompra();
