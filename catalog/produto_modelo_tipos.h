#pragma once

#include <QList>
#include <QString>

// The variation model of a product: the attributes it varies by, the options used of each, and the
// combinations that exist (each one a child product the server creates when the product is saved).

// One option of an attribute used by the model.
struct TProdutoModeloOpcao
{
    int Id = 0; // an option of the product attribute
    QString Codigo;
    QString Descricao;
};

// One attribute of the model, at its position (from 1).
struct TProdutoModeloAtributo
{
    int IdAtributo = 0;
    QString Codigo;
    QString Descricao;
    int Ordem = 0;
    QList<TProdutoModeloOpcao> Opcoes;
};

// One variation: one option per attribute, in the model's attribute order.
struct TProdutoModeloCombinacao
{
    int IdProduto = 0; // 0 before the server created the child product
    QString DescricaoProduto;
    QString CodigoInterno;
    QString Chave; // the options' codes joined with "."
    QList<int> IdsOpcoes;
};

// The model as read.
struct TProdutoModelo
{
    int Id = 0;
    QString UUID;
    QString Descricao;
    qint64 Versao = 0;
    bool TrabalhaVariacoes = false;
    bool TemHistorico = false;
    QList<TProdutoModeloAtributo> Atributos;
    QList<TProdutoModeloCombinacao> Combinacoes;
};

// The model as a save sends it; nothing of it is sent unless Configurar is set.
struct TProdutoModeloGravacao
{
    bool TrabalhaVariacoes = false;
    bool Configurar = false;
    QList<TProdutoModeloAtributo> Atributos;
    QList<TProdutoModeloCombinacao> Combinacoes;
};
