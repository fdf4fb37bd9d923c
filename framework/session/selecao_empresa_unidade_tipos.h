#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TSelecaoEmpresaUnidadeOpcaoUnidade
{
    int Id = 0;
    QString Codigo;
    QString Nome;
    QString NomeTipo;
};

struct TSelecaoEmpresaUnidadeOpcaoEmpresa
{
    int Id = 0;
    QString RazaoSocial;
    QString NomeExibicao;
    bool EmpresaPadrao = false;
    QList<TSelecaoEmpresaUnidadeOpcaoUnidade> Units;
};

// The companies and units the user may work in, and the context the server holds as current (0: none).
struct TSelecaoEmpresaUnidadeOpcoes
{
    int IdEmpresaAtual = 0;
    int IdUnidadeAtual = 0;
    QList<TSelecaoEmpresaUnidadeOpcaoEmpresa> Empresas;
};

struct TSelecaoEmpresaUnidadeSelecionada
{
    int IdEmpresa = 0;
    int IdUnidade = 0;
    QStringList Permissoes;
};
