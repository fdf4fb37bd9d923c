#pragma once

#include <QString>

// A product category as read. IdCategoriaPai 0: no parent.
struct TCategoriaProduto
{
    int Id = 0;
    QString UUID;
    int IdCategoriaPai = 0;
    QString DescricaoCategoriaPai;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
    bool PossuiFilhas = false; // some category names this one as its parent
    bool EmUso = false;        // products are linked to it
};

// A product category as written.
struct TCategoriaProdutoGravacao
{
    int IdCategoriaPai = 0;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
};
