#pragma once

#include "framework/ui/form_base_cadastro.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QTableWidget;
class TBotao;
class TSecaoRecolhivel;

// A column of an item grid: caption, design width, right-aligned or not.
struct TColunaListaItens
{
    QString Titulo;
    int Largura = 100;
    bool ADireita = false;
};

// A collapsible edit section that lists the items of the record being edited (a term's ranges, instalments,
// discounts): in the header, icon buttons to add, change and remove, the summary shown while collapsed and
// the arrow; in the body, a read-only grid of one row per item. The page keeps the items and answers the
// buttons; this object only shows them.
class TSecaoListaItens final : public QObject
{
    Q_OBJECT

public:
    // Over ASecao (a kit section) with the controls "btnAdicionar" + ANome, "btnAlterar" + ANome,
    // "btnRemover" + ANome (with the hints ADicas, add/change/remove; no buttons when empty) and the grid
    // "grdSecao" + ANome (none when AColunas is empty: the page places its own control in the body).
    TSecaoListaItens(const TSecaoCadastro &ASecao, const QString &ANome,
                     const QList<TColunaListaItens> &AColunas, int AColunaPrincipal,
                     const QStringList &ADicas, QObject *AParent);
    ~TSecaoListaItens() override;

    // Called once the page's looks are applied, so the heights it remembers are the final ones.
    void Montar(bool AIniciarRecolhida);

    QTableWidget *Grade() const { return FGrade; }
    TBotao *btnAdicionar() const { return FBotoes.value(0); }
    TBotao *btnAlterar() const { return FBotoes.value(1); }
    TBotao *btnRemover() const { return FBotoes.value(2); }
    const QList<TBotao *> &Botoes() const { return FBotoes; }
    TSecaoRecolhivel *Secao() const { return FRecolhivel.get(); }
    QLabel *Resumo() const { return FResumo; }

    // One row per item (an empty row for none), ALinha selected when it is an item's.
    void Preencher(const QList<QStringList> &ALinhas, int ALinha);
    // The grid's current row when it holds an item, else -1.
    int LinhaAtual() const;
    void AtualizarResumo(const QString &ATexto);
    void DefinirBotoesHabilitados(bool AHabilitados);

Q_SIGNALS:
    void Adicionar();
    void Alterar();
    void Remover();
    void LinhaSelecionada(int ALinha);

private:
    TSecaoCadastro FSecao;
    QList<TColunaListaItens> FColunas;
    int FColunaPrincipal = 0;
    QTableWidget *FGrade = nullptr;
    QList<TBotao *> FBotoes;
    QLabel *FResumo = nullptr;
    QLabel *FSeta = nullptr;
    QWidget *FPainelBotoes = nullptr;
    int FQuantidade = 0;
    std::unique_ptr<TSecaoRecolhivel> FRecolhivel;
};
