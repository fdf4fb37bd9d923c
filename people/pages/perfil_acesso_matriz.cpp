/*
 * Turns the flat list of offered permission codes into the model of the permission grid, and the
 * marks in it back into ids. The action list comes first, since its positions are the column
 * numbers of every matrix item; the matrix is built on it, and the grid rows then point into the
 * matrix by index. The three must therefore be built in that order and from the same lists.
 * Afterwards a profile is loaded by marking the matrix and saved by collecting the marked ids; the
 * caller owns all the lists.
 */
#include "people/pages/perfil_acesso_matriz.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"

#include <algorithm>
#include <set>

namespace {

int IndiceIgnorandoCaixa(const QStringList &ALista, const QString &ATexto)
{
    for (int indice = 0; indice < ALista.size(); ++indice)
        if (ALista.at(indice).compare(ATexto, Qt::CaseInsensitive) == 0)
            return indice;
    return -1;
}

} // namespace

QStringList MontarAcoesPermissao(const QList<TPerfilAcessoPermissao> &APermissoes)
{
    // Seeding the list keeps these four at positions 0 to 3 even when the server offers none of
    // them; the search below stops them from being added twice.
    QStringList acoes{QStringLiteral("CONSULTAR"), QStringLiteral("CRIAR"), QStringLiteral("ALTERAR"),
                      QStringLiteral("EXCLUIR")};
    for (const TPerfilAcessoPermissao &permissao : APermissoes) {
        // Splits at the last dot, so "A.B.CRIAR" is the action "CRIAR" of the resource "A.B".
        const qsizetype ponto = permissao.Codigo.lastIndexOf(u'.');
        if (ponto < 0)
            continue;
        const QString acao = MaiusculasASCII(Trim(permissao.Codigo.mid(ponto + 1)));
        if (!acao.isEmpty() && IndiceIgnorandoCaixa(acoes, acao) < 0)
            acoes.append(acao);
    }
    // The sort starts after the fixed actions; sorting from the beginning would change what
    // columns 0 to 3 mean.
    std::sort(acoes.begin() + QuantidadeAcoesFixas, acoes.end(),
              [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return acoes;
}

QList<TPermissaoMatrizItem> MontarMatrizPermissoes(const QList<TPerfilAcessoPermissao> &APermissoes,
                                                   const QStringList &AAcoes)
{
    QList<TPermissaoMatrizItem> matriz;
    for (const TPerfilAcessoPermissao &permissao : APermissoes) {
        const qsizetype ponto = permissao.Codigo.lastIndexOf(u'.');
        if (ponto < 0)
            continue;
        const QString recurso = permissao.Codigo.left(ponto);
        // The action is trimmed but not upper-cased here, which is why the lookup ignores case. A
        // code ending in "." gives an empty action, finds no column and is skipped.
        const int coluna = IndiceIgnorandoCaixa(AAcoes, Trim(permissao.Codigo.mid(ponto + 1)));
        if (coluna < 0)
            continue;
        // The module is part of the key: the same resource under two modules gets two items.
        auto item = std::find_if(matriz.begin(), matriz.end(), [&](const TPermissaoMatrizItem &AItem) {
            return AItem.Modulo.compare(permissao.Modulo, Qt::CaseInsensitive) == 0 &&
                   AItem.Recurso.compare(recurso, Qt::CaseInsensitive) == 0;
        });
        if (item == matriz.end()) {
            TPermissaoMatrizItem novo;
            novo.Modulo = permissao.Modulo;
            novo.Recurso = recurso;
            // Both lists get one entry per action, so any column found above is a valid index; id
            // 0 stays where nothing is offered.
            novo.Ids = QList<int>(AAcoes.size(), 0);
            novo.Selecionado = QList<bool>(AAcoes.size(), false);
            matriz.append(novo);
            // Appending can move the list's storage, so the old iterator must not be used again.
            item = matriz.end() - 1;
        }
        item->Ids[coluna] = permissao.Id;
    }
    return matriz;
}

QList<TPermissaoLinhaGrade> MontarLinhasGrade(const QList<TPermissaoMatrizItem> &AMatriz)
{
    QStringList modulos;
    for (const TPermissaoMatrizItem &item : AMatriz)
        if (IndiceIgnorandoCaixa(modulos, item.Modulo) < 0)
            modulos.append(item.Modulo);
    QList<TPermissaoLinhaGrade> linhas;
    // Items with modules A, B, A give the rows: header A, 0, 2, header B, 1.
    for (const QString &modulo : std::as_const(modulos)) {
        linhas.append({modulo, -1});
        for (int indice = 0; indice < AMatriz.size(); ++indice)
            if (AMatriz.at(indice).Modulo.compare(modulo, Qt::CaseInsensitive) == 0)
                linhas.append({modulo, indice});
    }
    return linhas;
}

QString FormatarAcao(const QString &AAcao)
{
    QString texto = Trim(AAcao).toLower().replace(u'_', u' ');
    // Only a to z is raised; an accented first letter stays lower-case.
    if (!texto.isEmpty() && texto.at(0) >= u'a' && texto.at(0) <= u'z')
        texto[0] = QChar(texto.at(0).unicode() - u'a' + u'A');
    return texto;
}

QString TextoCelulaPermissao(const TPermissaoMatrizItem &AItem, int AColunaAcao)
{
    // The range test comes first because the id is read by index.
    if (AColunaAcao < 0 || AColunaAcao >= AItem.Ids.size() || AItem.Ids.at(AColunaAcao) <= 0)
        return QStringLiteral("-");
    return AItem.Selecionado.at(AColunaAcao) ? QStringLiteral("X") : QString();
}

QString ResumoOutrasAcoes(const TPermissaoMatrizItem &AItem)
{
    int oferecidas = 0;
    int marcadas = 0;
    // Other actions with ids 0, 7 and 9, of which only 9 is marked, give "1 de 2".
    for (int coluna = QuantidadeAcoesFixas; coluna < AItem.Ids.size(); ++coluna)
        if (AItem.Ids.at(coluna) > 0) {
            ++oferecidas;
            if (AItem.Selecionado.at(coluna))
                ++marcadas;
        }
    return oferecidas > 0 ? Formatar(QStringLiteral("%d de %d"), marcadas, oferecidas) : QStringLiteral("-");
}

void MarcarPermissoes(QList<TPermissaoMatrizItem> &AMatriz, const QList<TPerfilAcessoPermissao> &APermissoes)
{
    std::set<int> ids;
    for (const TPerfilAcessoPermissao &permissao : APermissoes)
        ids.insert(permissao.Id);
    // Every cell is rewritten, so no mark of the previous profile survives and an empty list
    // clears the matrix. Permissions without a cell here leave no trace, so they are not among the
    // ids collected later.
    for (TPermissaoMatrizItem &item : AMatriz)
        for (int coluna = 0; coluna < item.Ids.size(); ++coluna)
            item.Selecionado[coluna] = ids.count(item.Ids.at(coluna)) > 0;
}

QList<int> IdsMarcados(const QList<TPermissaoMatrizItem> &AMatriz)
{
    QList<int> ids;
    for (const TPermissaoMatrizItem &item : AMatriz)
        for (int coluna = 0; coluna < item.Ids.size(); ++coluna)
            if (item.Selecionado.at(coluna) && item.Ids.at(coluna) > 0)
                ids.append(item.Ids.at(coluna));
    return ids;
}
