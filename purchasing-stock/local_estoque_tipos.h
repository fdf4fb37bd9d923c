#pragma once

#include <QString>

// A stock location of the session's unit as read.
struct TLocalEstoque
{
    int Id = 0;
    QString UUID;
    QString Codigo;
    QString Descricao;
    int IdTipo = 0;
    QString DescricaoTipo;
    bool Principal = false; // the unit's main location; the API keeps one at most
    bool PermiteVenda = false;
    bool Ativo = false;
    qint64 Versao = 0;
};

// A stock location as written.
struct TLocalEstoqueGravacao
{
    QString Codigo;
    QString Descricao;
    int IdTipo = 0;
    bool Principal = false;
    bool PermiteVenda = false;
    bool Ativo = false;
    qint64 Versao = 0; // 0 for a new location, always sent
};
