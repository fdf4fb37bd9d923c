#pragma once

#include <QList>
#include <QString>

// A bank as read. Banks come from the central bank's list, kept by the system; a company may add its own
// (origin "U") while a bank is not yet on that list.
struct TInstituicaoFinanceira
{
    int Id = 0;
    QString UUID;
    QString ISPB;              // 8 digits, may be empty
    QString CodigoCompensacao; // 3 digits, may be empty
    QString NomeReduzido;
    QString NomeInstituicao;
    QString OrigemCadastro; // "U": the company's own; anything else: the central bank's list
    bool Ativo = false;
    bool EmUso = false; // an account uses it
    qint64 Versao = 0;

    // Exact comparison: only "U" is the company's own.
    bool DaEmpresa() const { return OrigemCadastro == QStringLiteral("U"); }
};

// A bank as written (the client never sends the origin).
struct TInstituicaoFinanceiraGravacao
{
    QString ISPB;
    QString CodigoCompensacao;
    QString NomeReduzido;
    QString NomeInstituicao;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TInstituicaoFinanceiraPagina
{
    QList<TInstituicaoFinanceira> Instituicoes;
    bool TemProximaPagina = false;
};

enum TInstituicaoFinanceiraFiltroSituacao
{
    ifsAtivas,
    ifsInativas,
    ifsTodas
};
