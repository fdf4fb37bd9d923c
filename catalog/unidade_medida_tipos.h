#pragma once

#include <QString>

// A unit of measure as read.
struct TUnidadeMedida
{
    int Id = 0;
    QString Uuid;
    QString Descricao;
    QString Sigla;
    int CasasDecimaisQuantidade = 0; // 0 to 6 on the page
    bool Ativo = false;
    bool EmUso = false; // some record of the server uses it
    qint64 Versao = 0;
};

// A unit of measure as written.
struct TUnidadeMedidaGravacao
{
    QString Descricao;
    QString Sigla;
    int CasasDecimaisQuantidade = 0;
    bool Ativo = false;
    qint64 Versao = 0;
};
