/*
 * Keeps the option list of an attribute consistent while it is edited: one form for codes, no
 * duplicates, consecutive numbers. Options marked deleted stay in the list, so both loops step
 * over them.
 */
#include "catalog/produto_atributo_opcoes.h"

#include "framework/base/texto.h"

QString NormalizarCodigoOpcao(const QString &ACodigo)
{
    return MaiusculasASCII(Trim(ACodigo));
}

QString MensagemOpcaoDuplicada(const QList<TProdutoAtributoOpcao> &AOpcoes,
                               const TProdutoAtributoOpcao &AOpcao, int AIndice)
{
    const QString codigo = Trim(AOpcao.Codigo);
    const QString descricao = Trim(AOpcao.Descricao);
    for (int indice = 0; indice < AOpcoes.size(); ++indice) {
        const TProdutoAtributoOpcao &outra = AOpcoes.at(indice);
        // Skipping AIndice keeps an edited option from matching its own entry.
        if (indice == AIndice || outra.Estado == eopExcluida)
            continue;
        if (MesmoTextoASCII(Trim(outra.Codigo), codigo))
            return QStringLiteral("Já existe uma opção com esse código.");
        if (MesmoTextoASCII(Trim(outra.Descricao), descricao))
            return QStringLiteral("Já existe uma opção com essa descrição.");
    }
    return QString();
}

void RenumerarOpcoes(QList<TProdutoAtributoOpcao> &AOpcoes)
{
    int ordem = 0;
    for (TProdutoAtributoOpcao &opcao : AOpcoes) {
        if (opcao.Estado == eopExcluida)
            continue;
        ++ordem;
        // An option whose number is already right is not marked as changed. With orders 1, 2
        // (deleted) and 3, the first stays untouched and the third becomes 2 and eopAlterada.
        if (opcao.Ordem == ordem)
            continue;
        opcao.Ordem = ordem;
        if (opcao.Estado != eopNova)
            opcao.Estado = eopAlterada;
    }
}
