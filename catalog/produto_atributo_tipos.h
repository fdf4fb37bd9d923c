#pragma once

#include <QList>
#include <QString>

// What happened to an option since it was read; the API applies the whole list by it.
enum TProdutoAtributoEstadoEdicaoOpcao
{
    eopSemAlteracao,
    eopNova,
    eopAlterada,
    eopExcluida
};

// "novo", "alterado", "excluido", anything else "sem_alteracao".
QString TextoEstadoEdicaoOpcao(TProdutoAtributoEstadoEdicaoOpcao AEstado);

// One option of an attribute. Id 0: not stored yet.
struct TProdutoAtributoOpcao
{
    int Id = 0;
    QString UUID;
    QString Codigo;
    QString Descricao;
    int Ordem = 0; // position from 1
    bool Ativo = false;
    qint64 Versao = 0;
    bool EmUso = false;                                         // takes part in a variation model
    TProdutoAtributoEstadoEdicaoOpcao Estado = eopSemAlteracao; // kept by the client only
};

// A product attribute as read, with its options in the API's order.
struct TProdutoAtributo
{
    int Id = 0;
    QString UUID;
    QString Codigo;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
    bool EmUso = false;
    QList<TProdutoAtributoOpcao> Opcoes;
};

// A product attribute as written: the whole option list, deleted options included.
struct TProdutoAtributoGravacao
{
    QString Codigo;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
    QList<TProdutoAtributoOpcao> Opcoes;
};
