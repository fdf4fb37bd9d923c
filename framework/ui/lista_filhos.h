#pragma once

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/secao_linhas.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QTableWidget;
class TBotao;

// The child lists of a record being edited (the presentations of a product, the codes of a presentation,
// the addresses of a person, the lines of a document): a working list that travels whole with the record's
// save, each child marked with what happened to it since it was read, bound to a grid with its add, change
// and remove buttons and an auxiliary dialog. Nothing reaches the API before the record is saved.

// What happened to a child since the record was read. Each record type keeps its own enumeration (the API's
// "estado" member); TEstadosFilho maps it onto these four.
enum class TEstadoFilho
{
    SemAlteracao,
    Novo,
    Alterado,
    Excluido
};

// How the list reads and writes a child's edit state.
template<class T>
struct TEstadosFilho
{
    std::function<TEstadoFilho(const T &)> Ler;
    std::function<void(T &, TEstadoFilho)> Gravar;

    // A state kept in AMembro, an enumeration whose four values are given in the order above.
    template<class E>
    static TEstadosFilho PorMembro(E T::*AMembro, E ASemAlteracao, E ANovo, E AAlterado, E AExcluido)
    {
        return {[=](const T &AItem) {
                    const E estado = AItem.*AMembro;
                    if (estado == ANovo)
                        return TEstadoFilho::Novo;
                    if (estado == AAlterado)
                        return TEstadoFilho::Alterado;
                    if (estado == AExcluido)
                        return TEstadoFilho::Excluido;
                    return TEstadoFilho::SemAlteracao;
                },
                [=](T &AItem, TEstadoFilho AEstado) {
                    switch (AEstado) {
                    case TEstadoFilho::SemAlteracao:
                        AItem.*AMembro = ASemAlteracao;
                        break;
                    case TEstadoFilho::Novo:
                        AItem.*AMembro = ANovo;
                        break;
                    case TEstadoFilho::Alterado:
                        AItem.*AMembro = AAlterado;
                        break;
                    case TEstadoFilho::Excluido:
                        AItem.*AMembro = AExcluido;
                        break;
                    }
                }};
    }

    // Children the record sends whole at every save and that carry no state of their own (a stock
    // document's lines): each reads as new, so a removed one leaves the list instead of staying marked.
    static TEstadosFilho SemEstadoProprio()
    {
        return {[](const T &) { return TEstadoFilho::Novo; }, [](T &, TEstadoFilho) {}};
    }
};

// The working list. Stored children keep the API's order and new ones are appended. A child removed while
// new leaves the list (it was never stored); a stored one is marked deleted and stays, hidden from the grid
// and the counts, so the save sends it. Rows are the children not deleted, in list order.
//
// The list is its own, or lives inside a parent child (the codes of the selected presentation): then
// DefinirFonte gives it, asked again at every step so it follows the parent list's changes; a source that
// answers null means no parent is selected, and the list is empty and cannot take children.
template<class T>
class TListaFilhos
{
public:
    using TFonte = std::function<QList<T> *()>;

    explicit TListaFilhos(TEstadosFilho<T> AEstados)
        : FEstados(std::move(AEstados))
    {}
    // A list that is only read or picked from: every child reads as unchanged and nothing is marked.
    TListaFilhos() = default;

    bool TemEstados() const { return FEstados.Ler && FEstados.Gravar; }

    void DefinirFonte(TFonte AFonte) { FFonte = std::move(AFonte); }
    bool TemFonte() const { return Lista() != nullptr; }

    // Every child, deleted ones included: what the save sends.
    const QList<T> &Itens() const
    {
        static const QList<T> vazia;
        const QList<T> *lista = Lista();
        return lista ? *lista : vazia;
    }
    const T &Item(int AIndice) const { return Itens().at(AIndice); }
    TEstadoFilho Estado(int AIndice) const { return LerEstado(Item(AIndice)); }
    bool Excluido(const T &AItem) const { return LerEstado(AItem) == TEstadoFilho::Excluido; }

    // The children of a record just read: every state back to "no change".
    void Carregar(const QList<T> &AItens)
    {
        if (QList<T> *lista = Lista()) {
            *lista = AItens;
            ResetarEstados();
        }
    }
    void ResetarEstados()
    {
        if (QList<T> *lista = Lista())
            for (T &item : *lista)
                GravarEstado(item, TEstadoFilho::SemAlteracao);
    }
    void Limpar()
    {
        if (QList<T> *lista = Lista())
            lista->clear();
    }

    // The rows: the children not deleted.
    int QuantidadeLinhas() const
    {
        int quantidade = 0;
        for (const T &item : Itens())
            if (!Excluido(item))
                ++quantidade;
        return quantidade;
    }
    // The list index a row shows, -1 for no row.
    int IndiceDaLinha(int ALinha) const
    {
        if (ALinha < 0)
            return -1;
        const QList<T> &itens = Itens();
        for (int indice = 0, linha = 0; indice < itens.size(); ++indice) {
            if (Excluido(itens.at(indice)))
                continue;
            if (linha++ == ALinha)
                return indice;
        }
        return -1;
    }
    // The row that shows a child, -1 when it is deleted or no child.
    int LinhaDoIndice(int AIndice) const
    {
        const QList<T> &itens = Itens();
        if (AIndice < 0 || AIndice >= itens.size() || Excluido(itens.at(AIndice)))
            return -1;
        int linha = 0;
        for (int indice = 0; indice < AIndice; ++indice)
            if (!Excluido(itens.at(indice)))
                ++linha;
        return linha;
    }
    const T *ItemDaLinha(int ALinha) const
    {
        const int indice = IndiceDaLinha(ALinha);
        return indice < 0 ? nullptr : &Itens().at(indice);
    }
    // Whether a child other than the one at AIgnorar (-1 for none), not deleted, satisfies ACondicao: the
    // duplicate checks.
    bool ExisteOutro(const std::function<bool(const T &)> &ACondicao, int AIgnorar) const
    {
        const QList<T> &itens = Itens();
        for (int indice = 0; indice < itens.size(); ++indice)
            if (indice != AIgnorar && !Excluido(itens.at(indice)) && ACondicao(itens.at(indice)))
                return true;
        return false;
    }

    // Appends a child as new and answers its index (-1 when there is no list to take it).
    int Adicionar(T AItem)
    {
        QList<T> *lista = Lista();
        if (!lista)
            return -1;
        GravarEstado(AItem, TEstadoFilho::Novo);
        lista->append(std::move(AItem));
        return static_cast<int>(lista->size()) - 1;
    }
    // Puts the edited child in place of the one at AIndice: a new child stays new, a stored one is changed.
    void Substituir(int AIndice, T AItem)
    {
        QList<T> *lista = Lista();
        const bool novo = LerEstado(lista->at(AIndice)) == TEstadoFilho::Novo;
        GravarEstado(AItem, novo ? TEstadoFilho::Novo : TEstadoFilho::Alterado);
        (*lista)[AIndice] = std::move(AItem);
    }
    // Removes the child at AIndice: true when it left the list (it was new), false when it was marked
    // deleted for the save.
    bool Remover(int AIndice)
    {
        QList<T> *lista = Lista();
        if (LerEstado(lista->at(AIndice)) == TEstadoFilho::Novo) {
            lista->removeAt(AIndice);
            return true;
        }
        GravarEstado((*lista)[AIndice], TEstadoFilho::Excluido);
        return false;
    }

    // Direct access for the page's own changes that are not an edit of the child (a cost derived, a
    // description rebuilt); no state changes here.
    QList<T> *ListaEditavel() { return Lista(); }

private:
    QList<T> *Lista() const { return FFonte ? FFonte() : &FProprios; }
    TEstadoFilho LerEstado(const T &AItem) const
    {
        return FEstados.Ler ? FEstados.Ler(AItem) : TEstadoFilho::SemAlteracao;
    }
    void GravarEstado(T &AItem, TEstadoFilho AEstado) const
    {
        if (FEstados.Gravar)
            FEstados.Gravar(AItem, AEstado);
    }

    TEstadosFilho<T> FEstados;
    TFonte FFonte;
    mutable QList<T> FProprios;
};

// The words of a child grid: the summary a collapsed section shows ("Nenhuma apresentação",
// "1 apresentação", "%d apresentações", and the one for no parent selected) and the refusals and question of
// its actions.
struct TTextosListaFilhos
{
    QString ResumoNenhum;
    QString ResumoUm;
    QString ResumoVarios; // "%d" takes the number
    QString SemFonte;     // no parent selected: the summary, and the refusal of every action
    QString RecusaSemFonte;
    QString SemSelecao;      // Alterar and Excluir without a valid row
    QString PerguntaRemocao; // empty: removed without a question
};

// The three icon-only buttons of a child grid, 40 × 40 and 8 apart from (AX, AY) in the support style:
// "btnAdicionar" + ANome, "btnAlterar" + ANome and "btnExcluir" + ANome with the add, edit and delete icons
// and the hints given.
struct TBotoesListaFilhos
{
    TBotao *Adicionar = nullptr;
    TBotao *Alterar = nullptr;
    TBotao *Excluir = nullptr;
};
TBotoesListaFilhos CriarBotoesListaFilhos(QWidget *APai, const QString &ANome, const QString &ADicaAdicionar,
                                          const QString &ADicaAlterar, const QString &ADicaExcluir, int AX,
                                          int AY);

// How the refusals of "no parent" and "no row" are raised: EInvalidOperation (a refused operation) or
// EInvalidOpException (the action was not possible in that state), as each register says.
enum class TRecusaListaFilhos
{
    OperacaoInvalida,
    EstadoInvalido
};

// The value of an editable cell, as its editor shows it and answers it; the column's kind says which member
// counts.
struct TValorCelula
{
    TNumeroDecimal Numero;
    QString Texto;
    bool Marcado = false;
};

// How the editor of a number cell is made, filled and read; Ler answers false when what was typed is no
// number of at most ACasas decimals (the cell then keeps its value).
struct TEditorNumeroCelula
{
    std::function<QWidget *(QWidget *APai, int ACasas)> Criar;
    std::function<void(QWidget *AEditor, const TNumeroDecimal &AValor, int ACasas)> Mostrar;
    std::function<bool(QWidget *AEditor, int ACasas, TNumeroDecimal &AValor)> Ler;

    // The program's number field (TCampoDecimal) at the column's decimals, with thousands while not typed in.
    static TEditorNumeroCelula Padrao();
};

class TDelegadoEdicaoLinhas;

// The part of the grid binding that does not depend on the child type: the grid's set-up, the buttons, their
// looks and the connections, which are undone when the binding goes (before the page's widgets do).
class TGradeFilhosBase
{
public:
    TGradeFilhosBase(QTableWidget *AGrade, TBotao *AAdicionar, TBotao *AAlterar, TBotao *AExcluir);
    virtual ~TGradeFilhosBase();
    TGradeFilhosBase(const TGradeFilhosBase &) = delete;
    TGradeFilhosBase &operator=(const TGradeFilhosBase &) = delete;

    QTableWidget *Grade() const { return FGrade; }
    TBotao *BotaoAdicionar() const { return FAdicionar; }
    TBotao *BotaoAlterar() const { return FAlterar; }
    TBotao *BotaoExcluir() const { return FExcluir; }

    // The selected row's child index (-1 for none).
    virtual int IndiceSelecionado() const = 0;
    // The three actions, as the buttons and a double-click on a row run them.
    virtual void Adicionar() = 0;
    virtual void Alterar() = 0;
    virtual void Remover() = 0;
    // The buttons' enablement for the current row and the page's rules.
    virtual void AtualizarBotoes() = 0;

    // The cells edited in place. Whether the cell at (ALinha, AColuna) may be edited now, the value its
    // editor starts from, and the committed value written back into the row's child.
    virtual bool CelulaEditavel(int ALinha, int AColuna) const = 0;
    virtual TValorCelula ValorCelula(int ALinha, int AColuna) const = 0;
    virtual void GravarCelula(int ALinha, int AColuna, const TValorCelula &AValor) = 0;
    TTipoEdicaoCelula TipoEdicao(int AColuna) const;
    int CasasEdicao(int AColuna) const;
    // The number cells' editor: TEditorNumeroCelula::Padrao() unless the page gives another.
    const TEditorNumeroCelula &EditorNumero() const { return FEditorNumero; }
    void DefinirEditorNumero(TEditorNumeroCelula AEditor) { FEditorNumero = std::move(AEditor); }

protected:
    // The grid like the result grid: a header row, whole-row selection, rows 34 high, nothing typed in it;
    // the columns that edit in place get the cell editor (AEditarCelulas false: none does).
    void PrepararGrade(const QList<TColunaGradeCadastro> &AColunas, bool AEditarCelulas = true);
    // The fitting and the action-blue look; the add and change buttons plain (the add one tinted), the
    // remove one in the danger style.
    void AplicarVisualBase(const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal,
                           std::function<void(int, int, TGradeCelulaVisual &)> AConfigurar);
    // Fills the grid's rows (one empty row for none) and selects ALinha without signalling it.
    void PreencherLinhas(const QList<QStringList> &ALinhas, int ALinhaSelecionada);
    // Writes one row's texts in place and selects ALinhaSelecionada without signalling it, the other rows as
    // they were; false, and nothing done, when the grid does not hold AQuantidadeLinhas rows or sorts them.
    bool ReescreverLinha(int ALinha, const QStringList &ATextos, int ALinhaSelecionada,
                         int AQuantidadeLinhas);
    void DefinirHabilitados(bool AAdicionar, bool AAlterar, bool AExcluir);
    int LinhaAtual() const;
    virtual void LinhaSelecionadaPelaPessoa() = 0;
    [[noreturn]] static void Recusar(TRecusaListaFilhos ATipo, const QString &AMensagem);
    static bool ConfirmarRemocao(QWidget *APai, const QString &APergunta);

private:
    QPointer<QTableWidget> FGrade;
    QPointer<TBotao> FAdicionar;
    QPointer<TBotao> FAlterar;
    QPointer<TBotao> FExcluir;
    QList<QMetaObject::Connection> FConexoes;
    QList<TColunaGradeCadastro> FColunas;
    TEditorNumeroCelula FEditorNumero;
    QPointer<TDelegadoEdicaoLinhas> FDelegado;
};

// What a page gives a child grid: its columns, its words and the steps around the dialog.
template<class T>
struct TDefinicaoGradeFilhos
{
    QList<TColunaCadastro<T>> Colunas;
    int ColunaPrincipal = 0;
    // A cell's look beyond its column kind (colours, weight, size); called for valid rows only.
    std::function<void(int AColuna, const T &AItem, TGradeCelulaVisual &AVisual)> VisualCelula;
    TTextosListaFilhos Textos;
    TRecusaListaFilhos Recusa = TRecusaListaFilhos::OperacaoInvalida;
    // After every refresh the first row is selected (else the child selected before, when still shown).
    bool SelecionarPrimeiraLinha = false;

    // Whether the record is being edited: the actions do nothing and the buttons are disabled otherwise.
    std::function<bool()> Editavel;
    // A fresh child for Adicionar; it may refuse by raising before any dialog opens.
    std::function<T()> NovoItem;
    // Runs the auxiliary dialog on AItem (ANovo for a child being added); false when cancelled.
    std::function<bool(T &AItem, bool ANovo)> Editar;
    // Refuses (by raising) a child the dialog confirmed, at AIndice (-1 for a new one): duplicates.
    std::function<void(const T &AItem, int AIndice)> ConferirGravacao;
    // Refuse (by raising) changing or removing a child the system protects, before any dialog or question.
    std::function<void(const T &AItem)> ConferirAlteracao;
    std::function<void(const T &AItem)> ConferirRemocao;
    // Further conditions for the buttons (the actions still check for themselves).
    std::function<bool()> PodeAdicionar;
    std::function<bool(const T &AItem)> PodeAlterarItem;
    std::function<bool(const T &AItem)> PodeRemoverItem;
    // After every refresh and every selection by the person, with the selected child's index (-1 for none).
    std::function<void(int AIndice)> AoSelecionar;
    // After a child the dialog confirmed was put in the list, with its index (a rule that also changes the
    // other children, such as a single principal one).
    std::function<void(int AIndice)> AposGravar;
    // After a child was added, changed or removed (a cell edited in place too). After a child replaced, only
    // its row is written again: a step here that changes other children refreshes the grid itself
    // (Atualizar).
    std::function<void()> AoAlterar;
    // After a cell edited in place was written into the child at AIndice (before AoAlterar).
    std::function<void(int AIndice, int AColuna)> AposEditarCelula;
};

// A working child list bound to its grid and buttons. The page creates the grid and the buttons where they
// go, builds the binding in its creation code, calls AplicarVisual at its ready point and Atualizar after it
// changed the list itself (a record loaded, a new record begun, a parent selected).
template<class T>
class TGradeFilhos final : public TGradeFilhosBase
{
public:
    TGradeFilhos(QTableWidget *AGrade, TBotao *AAdicionar, TBotao *AAlterar, TBotao *AExcluir,
                 TEstadosFilho<T> AEstados, TDefinicaoGradeFilhos<T> ADefinicao)
        : TGradeFilhosBase(AGrade, AAdicionar, AAlterar, AExcluir)
        , FLista(std::move(AEstados))
        , FDefinicao(std::move(ADefinicao))
    {
        PrepararGrade(ColunasGrade());
    }
    // Over a lines section's grid and header buttons.
    TGradeFilhos(TSecaoLinhas *ASecao, TEstadosFilho<T> AEstados, TDefinicaoGradeFilhos<T> ADefinicao)
        : TGradeFilhos(ASecao->Grade(), ASecao->btnAdicionar(), ASecao->btnAlterar(), ASecao->btnRemover(),
                       std::move(AEstados), std::move(ADefinicao))
    {}
    // A list that is only read or picked from: no edit states, no add, change or remove, no cell edited.
    TGradeFilhos(QTableWidget *AGrade, TDefinicaoGradeFilhos<T> ADefinicao)
        : TGradeFilhosBase(AGrade, nullptr, nullptr, nullptr)
        , FDefinicao(std::move(ADefinicao))
    {
        PrepararGrade(ColunasGrade(), false);
    }

    // Whether the list keeps edit states (false: read or picked from only).
    bool SomenteLeitura() const { return !FLista.TemEstados(); }

    TListaFilhos<T> &Lista() { return FLista; }
    const TListaFilhos<T> &Lista() const { return FLista; }
    const TDefinicaoGradeFilhos<T> &Definicao() const { return FDefinicao; }

    int IndiceSelecionado() const override { return FLista.IndiceDaLinha(LinhaAtual()); }
    const T *ItemSelecionado() const
    {
        const int indice = IndiceSelecionado();
        return indice < 0 ? nullptr : &FLista.Item(indice);
    }

    // The summary in the register's words.
    QString Resumo() const
    {
        if (!FLista.TemFonte())
            return FDefinicao.Textos.SemFonte;
        const int quantidade = FLista.QuantidadeLinhas();
        if (quantidade == 0)
            return FDefinicao.Textos.ResumoNenhum;
        if (quantidade == 1)
            return FDefinicao.Textos.ResumoUm;
        return Formatar(FDefinicao.Textos.ResumoVarios, quantidade);
    }

    void AplicarVisual()
    {
        AplicarVisualBase(ColunasGrade(), FDefinicao.ColunaPrincipal,
                          [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
                              if (AColuna < 0 || AColuna >= FDefinicao.Colunas.size())
                                  return;
                              const T *item = ItemMostrado(ALinha);
                              const TColunaCadastro<T> &coluna = FDefinicao.Colunas.at(AColuna);
                              AplicarVisualColunaCadastro(
                                  coluna.Grade, item != nullptr,
                                  item && coluna.Marcacao && coluna.Marcacao(*item), AVisual,
                                  [&coluna, item] { return item ? coluna.Texto(*item) : QString(); });
                              if (item && FDefinicao.VisualCelula)
                                  FDefinicao.VisualCelula(AColuna, *item, AVisual);
                          });
    }

    // Rebuilds the rows from the list and selects the row of the child at AIndiceSelecionar (-1, a deleted
    // child or SelecionarPrimeiraLinha: the first row), then refreshes the buttons and tells the page.
    void Atualizar(int AIndiceSelecionar = -1)
    {
        QList<QStringList> linhas;
        FIndicesMostrados.clear();
        const QList<T> &itens = FLista.Itens();
        for (int indice = 0; indice < itens.size(); ++indice) {
            const T &item = itens.at(indice);
            if (FLista.Excluido(item))
                continue;
            QStringList textos;
            for (const TColunaCadastro<T> &coluna : std::as_const(FDefinicao.Colunas))
                textos.append(coluna.Texto(item));
            linhas.append(textos);
            FIndicesMostrados.append(indice);
        }
        const int linha = FDefinicao.SelecionarPrimeiraLinha ? 0 : FLista.LinhaDoIndice(AIndiceSelecionar);
        PreencherLinhas(linhas, linha < 0 ? 0 : linha);
        Selecionado();
    }
    // Refreshes keeping the child selected now, when it is still shown.
    void AtualizarMantendoSelecao() { Atualizar(IndiceSelecionado()); }

    void AtualizarBotoes() override
    {
        const bool editavel = Editavel() && FLista.TemFonte() && !SomenteLeitura();
        const T *item = ItemSelecionado();
        DefinirHabilitados(
            editavel && (!FDefinicao.PodeAdicionar || FDefinicao.PodeAdicionar()),
            editavel && item && (!FDefinicao.PodeAlterarItem || FDefinicao.PodeAlterarItem(*item)),
            editavel && item && (!FDefinicao.PodeRemoverItem || FDefinicao.PodeRemoverItem(*item)));
    }

    void Adicionar() override
    {
        if (!Editavel() || SomenteLeitura())
            return;
        ExigirFonte();
        T item = FDefinicao.NovoItem ? FDefinicao.NovoItem() : T();
        if (!FDefinicao.Editar || !FDefinicao.Editar(item, true))
            return;
        if (FDefinicao.ConferirGravacao)
            FDefinicao.ConferirGravacao(item, -1);
        const int indice = FLista.Adicionar(std::move(item));
        if (FDefinicao.AposGravar)
            FDefinicao.AposGravar(indice);
        Alterou(indice);
    }

    void Alterar() override
    {
        if (!Editavel() || SomenteLeitura())
            return;
        const int indice = IndiceExigido();
        if (FDefinicao.ConferirAlteracao)
            FDefinicao.ConferirAlteracao(FLista.Item(indice));
        T copia = FLista.Item(indice);
        if (!FDefinicao.Editar || !FDefinicao.Editar(copia, false))
            return;
        if (FDefinicao.ConferirGravacao)
            FDefinicao.ConferirGravacao(copia, indice);
        FLista.Substituir(indice, std::move(copia));
        const bool outrosIntactos = !FDefinicao.AposGravar;
        if (FDefinicao.AposGravar)
            FDefinicao.AposGravar(indice);
        Alterou(indice, outrosIntactos);
    }

    void Remover() override
    {
        if (!Editavel() || SomenteLeitura())
            return;
        const int indice = IndiceExigido();
        if (FDefinicao.ConferirRemocao)
            FDefinicao.ConferirRemocao(FLista.Item(indice));
        if (!ConfirmarRemocao(Grade(), FDefinicao.Textos.PerguntaRemocao))
            return;
        FLista.Remover(indice);
        Alterou(-1);
    }

    bool CelulaEditavel(int ALinha, int AColuna) const override
    {
        const T *item = FLista.ItemDaLinha(ALinha);
        return item && !SomenteLeitura() && Editavel() && TipoEdicao(AColuna) != TTipoEdicaoCelula::Nenhuma &&
               (!FDefinicao.PodeAlterarItem || FDefinicao.PodeAlterarItem(*item));
    }
    TValorCelula ValorCelula(int ALinha, int AColuna) const override
    {
        TValorCelula valor;
        const T *item = FLista.ItemDaLinha(ALinha);
        if (!item)
            return valor;
        const TColunaCadastro<T> &coluna = FDefinicao.Colunas.at(AColuna);
        if (coluna.LerNumero)
            valor.Numero = coluna.LerNumero(*item);
        if (coluna.Texto)
            valor.Texto = coluna.Texto(*item);
        if (coluna.Marcacao)
            valor.Marcado = coluna.Marcacao(*item);
        return valor;
    }
    // Writes a committed cell into a copy of its child and puts it back through the list (a stored child
    // becomes changed), then refreshes keeping the row and tells the page.
    void GravarCelula(int ALinha, int AColuna, const TValorCelula &AValor) override
    {
        const int indice = FLista.IndiceDaLinha(ALinha);
        if (indice < 0 || !CelulaEditavel(ALinha, AColuna))
            return;
        const TColunaCadastro<T> &coluna = FDefinicao.Colunas.at(AColuna);
        T copia = FLista.Item(indice);
        switch (TipoEdicao(AColuna)) {
        case TTipoEdicaoCelula::Numero:
            if (coluna.GravarNumero)
                coluna.GravarNumero(copia, AValor.Numero);
            break;
        case TTipoEdicaoCelula::Texto:
            if (coluna.GravarTexto)
                coluna.GravarTexto(copia, AValor.Texto);
            break;
        case TTipoEdicaoCelula::Marcacao:
            if (coluna.GravarMarcacao)
                coluna.GravarMarcacao(copia, AValor.Marcado);
            break;
        case TTipoEdicaoCelula::Nenhuma:
            return;
        }
        FLista.Substituir(indice, std::move(copia));
        const bool outrosIntactos = !FDefinicao.AposEditarCelula;
        if (FDefinicao.AposEditarCelula)
            FDefinicao.AposEditarCelula(indice, AColuna);
        Alterou(indice, outrosIntactos);
    }

protected:
    void LinhaSelecionadaPelaPessoa() override { Selecionado(); }

private:
    QList<TColunaGradeCadastro> ColunasGrade() const
    {
        QList<TColunaGradeCadastro> colunas;
        for (const TColunaCadastro<T> &coluna : FDefinicao.Colunas)
            colunas.append(coluna.Grade);
        return colunas;
    }
    bool Editavel() const { return !FDefinicao.Editavel || FDefinicao.Editavel(); }
    // The child a grid row shows, as the rows were last filled. The look asks it of every cell of every row
    // (the column fitting reads them all), so it is one step, not a walk of the list: a thousand-line
    // document would otherwise cost a million steps to fit.
    const T *ItemMostrado(int ALinha) const
    {
        if (ALinha < 0 || ALinha >= FIndicesMostrados.size())
            return nullptr;
        const int indice = FIndicesMostrados.at(ALinha);
        const QList<T> &itens = FLista.Itens();
        return indice < itens.size() ? &itens.at(indice) : nullptr;
    }
    void ExigirFonte() const
    {
        if (!FLista.TemFonte())
            Recusar(FDefinicao.Recusa, FDefinicao.Textos.RecusaSemFonte);
    }
    int IndiceExigido() const
    {
        ExigirFonte();
        const int indice = IndiceSelecionado();
        if (indice < 0)
            Recusar(FDefinicao.Recusa, FDefinicao.Textos.SemSelecao);
        return indice;
    }
    void Selecionado()
    {
        AtualizarBotoes();
        if (FDefinicao.AoSelecionar)
            FDefinicao.AoSelecionar(IndiceSelecionado());
    }
    // AApenasEste: only the child at AIndiceSelecionar was replaced, no rule touched the others. Its row
    // alone is written again when the rows shown stay the same, so the step does not grow with the document.
    void Alterou(int AIndiceSelecionar, bool AApenasEste = false)
    {
        if (FDefinicao.AoAlterar)
            FDefinicao.AoAlterar();
        if (AApenasEste && MesmasLinhasMostradas()) {
            const int linha = FLista.LinhaDoIndice(AIndiceSelecionar);
            QStringList textos;
            const T &item = FLista.Item(AIndiceSelecionar);
            for (const TColunaCadastro<T> &coluna : std::as_const(FDefinicao.Colunas))
                textos.append(coluna.Texto(item));
            if (ReescreverLinha(linha, textos, FDefinicao.SelecionarPrimeiraLinha ? 0 : linha,
                                int(FIndicesMostrados.size()))) {
                Selecionado();
                return;
            }
        }
        Atualizar(AIndiceSelecionar);
    }
    // Whether the grid's rows still show the children they showed when last filled, in the same order.
    bool MesmasLinhasMostradas() const
    {
        const QList<T> &itens = FLista.Itens();
        qsizetype linha = 0;
        for (int indice = 0; indice < itens.size(); ++indice) {
            if (FLista.Excluido(itens.at(indice)))
                continue;
            if (linha >= FIndicesMostrados.size() || FIndicesMostrados.at(linha) != indice)
                return false;
            ++linha;
        }
        return linha == FIndicesMostrados.size();
    }

    TListaFilhos<T> FLista;
    TDefinicaoGradeFilhos<T> FDefinicao;
    // The list index each grid row shows, as Atualizar last filled the rows.
    QList<int> FIndicesMostrados;
};
