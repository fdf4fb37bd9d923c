#pragma once

#include <QList>
#include <QString>

// An access profile: a named set of permissions that users hold per company.

struct TPerfilAcessoPermissao
{
    int Id = 0;
    QString Codigo; // entity, ".", action: "CLIENTE.CRIAR"
    QString Descricao;
    QString Modulo; // the module that groups it
    bool Ativo = false;
};

struct TPerfilAcesso
{
    int Id = 0;
    QString Nome;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
    QList<TPerfilAcessoPermissao> Permissoes;
};

struct TPerfilAcessoGravacao
{
    QString Nome;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
    QList<int> IdsPermissoes;
};

struct TPerfilAcessoPagina
{
    QList<TPerfilAcesso> Perfis;
    bool TemProximaPagina = false;
};
