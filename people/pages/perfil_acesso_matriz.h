#pragma once

#include "people/access/perfil_acesso_tipos.h"

#include <QList>
#include <QString>
#include <QStringList>

// The permission matrix of the access-profile page, built from the permissions the server offers: every
// code is a resource, a "." and an action. One row per resource (the code before its last "."), under a
// header row per module; the first four actions are the fixed columns, the others are ticked in a side list.

// One resource of the matrix: per action of the action list, the offered permission's id (0: not offered)
// and whether it is marked.
struct TPermissaoMatrizItem
{
    QString Modulo;
    QString Recurso;
    QList<int> Ids;
    QList<bool> Selecionado;
};

// A row of the permission grid: a module header (IndiceMatriz -1) or a resource of the matrix.
struct TPermissaoLinhaGrade
{
    QString Modulo;
    int IndiceMatriz = -1;
};

// The fixed columns, in their order.
inline constexpr int QuantidadeAcoesFixas = 4;

// "CONSULTAR", "CRIAR", "ALTERAR", "EXCLUIR", then every other action of the codes that have a ".", trimmed
// and upper-cased, once, sorted ignoring case.
QStringList MontarAcoesPermissao(const QList<TPerfilAcessoPermissao> &APermissoes);
// The matrix in the order the server lists the permissions; codes without a "." and actions outside
// AAcoes are skipped, and a later duplicate overwrites the id.
QList<TPermissaoMatrizItem> MontarMatrizPermissoes(const QList<TPerfilAcessoPermissao> &APermissoes,
                                                   const QStringList &AAcoes);
// The distinct modules in order of first appearance, each a header row followed by its resources.
QList<TPermissaoLinhaGrade> MontarLinhasGrade(const QList<TPermissaoMatrizItem> &AMatriz);
// "CONSULTAR" → "Consultar", "APROVAR_PEDIDO" → "Aprovar pedido".
QString FormatarAcao(const QString &AAcao);
// The text of a fixed column's cell: "-" when not offered, "X" when marked, else empty.
QString TextoCelulaPermissao(const TPermissaoMatrizItem &AItem, int AColunaAcao);
// The "Outras" cell: "%d de %d" (marked and offered other actions), "-" when the row offers none.
QString ResumoOutrasAcoes(const TPermissaoMatrizItem &AItem);
// Marks exactly the cells whose id is among the profile's permissions.
void MarcarPermissoes(QList<TPermissaoMatrizItem> &AMatriz, const QList<TPerfilAcessoPermissao> &APermissoes);
// The ids of the marked, offered cells, row by row and column by column.
QList<int> IdsMarcados(const QList<TPermissaoMatrizItem> &AMatriz);
