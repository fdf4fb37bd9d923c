#pragma once

#include <QString>

// A price table as read.
struct TTabelaPreco
{
    int Id = 0;
    QString UUID;
    QString Descricao;
    bool TabelaPadrao = false; // the company's default table
    bool Ativo = false;
    qint64 Versao = 0;
};

// A price table as written.
struct TTabelaPrecoGravacao
{
    QString Descricao;
    bool TabelaPadrao = false;
    bool Ativo = false;
    qint64 Versao = 0;
};
