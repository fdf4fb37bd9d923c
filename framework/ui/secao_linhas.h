#pragma once

#include "framework/ui/coluna_cadastro.h"
#include "framework/ui/secao_edicao.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QTableWidget;
class TBotao;
class TSecaoRecolhivel;

// The grid of a lines section or of a child list, set up like the result grid: a header row, whole-row
// selection, rows 34 high, nothing typed in it.
void PrepararGradeLinhas(QTableWidget *AGrade, const QList<TColunaGradeCadastro> &AColunas);
// Fills the grid's rows (one empty row for none) without signalling, and selects ALinha when it is one of the
// grid's rows (the empty row too), else none.
void PreencherGradeLinhas(QTableWidget *AGrade, const QList<QStringList> &ALinhas, int ALinhaSelecionada);

// A collapsible edit section that lists lines (a term's ranges, instalments and discounts; a document's
// items): in the header, icon buttons to add, change and remove, the summary shown while collapsed and the
// arrow; in the body, a grid of one row per line. Either the page fills the rows and answers the buttons
// itself (through the signals), or a TGradeFilhos binds a child list to the section's grid and buttons.
class TSecaoLinhas final : public QObject
{
    Q_OBJECT

public:
    // Over ASecao (a bar section) with the controls "btnAdicionar" + ANome, "btnAlterar" + ANome,
    // "btnRemover" + ANome (with the hints ADicas, add/change/remove; no buttons when empty) and the grid
    // "grdSecao" + ANome (none when AColunas is empty: the page places its own control in the body).
    TSecaoLinhas(const TSecaoEdicao &ASecao, const QString &ANome,
                 const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal, const QStringList &ADicas,
                 QObject *AParent);
    ~TSecaoLinhas() override;

    // Called once the page's looks are applied, so the heights it remembers are the final ones.
    void Montar(bool AIniciarRecolhida);

    const TSecaoEdicao &Secao() const { return FSecao; }
    const QList<TColunaGradeCadastro> &Colunas() const { return FColunas; }
    int ColunaPrincipal() const { return FColunaPrincipal; }
    QTableWidget *Grade() const { return FGrade; }
    TBotao *btnAdicionar() const { return FBotoes.value(0); }
    TBotao *btnAlterar() const { return FBotoes.value(1); }
    TBotao *btnRemover() const { return FBotoes.value(2); }
    const QList<TBotao *> &Botoes() const { return FBotoes; }
    TSecaoRecolhivel *Recolhivel() const { return FRecolhivel.get(); }
    QLabel *Resumo() const { return FResumo; }

    // One row per line (an empty row for none), ALinha selected when it is a line's.
    void Preencher(const QList<QStringList> &ALinhas, int ALinha);
    // The grid's current row when it holds a line, else -1.
    int LinhaAtual() const;
    void AtualizarResumo(const QString &ATexto);
    void DefinirBotoesHabilitados(bool AHabilitados);

Q_SIGNALS:
    void Adicionar();
    void Alterar();
    void Remover();
    void LinhaSelecionada(int ALinha);

private:
    TSecaoEdicao FSecao;
    QList<TColunaGradeCadastro> FColunas;
    int FColunaPrincipal = 0;
    QTableWidget *FGrade = nullptr;
    QList<TBotao *> FBotoes;
    QWidget *FPainelBotoes = nullptr;
    QLabel *FResumo = nullptr;
    QLabel *FSeta = nullptr;
    int FQuantidade = 0;
    std::unique_ptr<TSecaoRecolhivel> FRecolhivel;
};
