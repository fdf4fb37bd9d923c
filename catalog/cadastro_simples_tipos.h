#pragma once

#include <QString>

// A record of a simple register as the API returns it.
struct TCadastroSimplesItem
{
    int Id = 0;
    QString Uuid;
    QString Descricao;
    bool Ativo = false;
    bool Padrao = false; // false in registers without a default record
    qint64 Versao = 0;   // optimistic-concurrency version
};

// A record of a simple register as the client writes it.
struct TCadastroSimplesGravacao
{
    QString Descricao;
    bool Ativo = false;
    bool Padrao = false;
    qint64 Versao = 0; // 0 for a new record: no "versao" is sent
};
