#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QTimer;

// A flat, label-like view of an editor's value laid over the editor (a sibling raised above it), so the
// editor can be neither clicked nor seen while a record is only being viewed.
class TModoLeituraValor final : public QWidget
{
    Q_OBJECT

public:
    explicit TModoLeituraValor(QWidget *AControle);

    // Follows the editor's bounds and visibility and recomputes the value, repainting when it changed.
    void Sincronizar();

    QWidget *Controle() const { return FControle; }
    QString Texto() const { return FTexto; }
    // The text as drawn on one line: Texto, in a smaller letter where that makes it fit (down to
    // CTamanhoMinimoLeitura points), or else its start and an ellipsis, the whole text then in the view's
    // tooltip (a memo's view, which wraps, shows Texto).
    QString TextoMostrado() const;
    // The whole text the tooltip holds while the view cuts it (a one-line value past its box, a memo of more
    // lines than its box shows), read as plain text; empty while the view shows it whole.
    QString TextoNaDica() const { return FTextoNaDica; }
    // The letter a one-line value is drawn in: the editor's, or the largest smaller one it fits in whole.
    QFont FonteMostrada() const;

    // A code typed to its limit in wide letters is read at a glance, not hovered: its view gives up size
    // down to this (the size of the system's own dialogs) before cutting it.
    static constexpr qreal CTamanhoMinimoLeitura = 9;
    bool AzulDeAcao() const { return FAzulDeAcao; }
    void DefinirAzulDeAcao(bool AValor);

    // What the view shows for a control; empty for a control it does not know.
    static QString TextoDoControle(const QWidget *AControle);

protected:
    bool event(QEvent *AEvento) override;
    void paintEvent(QPaintEvent *AEvento) override;
    void resizeEvent(QResizeEvent *AEvento) override;

private:
    QRect AreaTexto() const;
    // Where a memo's wrapped lines go: a little below the top, as the editor's first line sits.
    QRect AreaTextoMemo() const;
    // ATexto on one line within the text's area in AFonte, ending in an ellipsis where it does not fit.
    QString NumaLinha(const QString &ATexto, const QFont &AFonte) const;
    // The tooltip holds the whole text while the view cuts it, shown in lines that fit the screen.
    void AtualizarDica();

    QPointer<QWidget> FControle;
    QString FTexto;
    QString FTextoNaDica;
    bool FAzulDeAcao = false;
};

// Locks a check box or list against input without greying it: the control is enabled while locked and an
// event filter (on the control and, for a list, its viewport, where Qt delivers the mouse) swallows keys,
// mouse buttons and the wheel. Destroying the lock removes the filter and gives back the enabled state; a
// control that dies first takes the filter with it.
class TModoLeituraTrava final : public QObject
{
    Q_OBJECT

public:
    explicit TModoLeituraTrava(QWidget *AControle);
    ~TModoLeituraTrava() override;

    QWidget *ControleTravado() const { return FControleTravado; }
    bool Habilitada() const { return FHabilitada; }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    QList<QObject *> AlvosDoFiltro() const;

    QPointer<QWidget> FControleTravado;
    bool FHabilitada = true;
};

// The read-only presentation of an edit area: value views over editors, locks on check boxes and lists, and
// no editor takes the keyboard focus (its focus policy becomes Qt::NoFocus and comes back exactly as it was).
// While on, a 200 ms timer re-synchronises views and locks with the page's changes.
class TModoLeitura final : public QObject
{
    Q_OBJECT

public:
    TModoLeitura(QObject *AOwner, QWidget *AArea);
    ~TModoLeitura() override;

    void Aplicar(bool ALeitura);
    void AplicarAzulDeAcao();
    bool Ativo() const { return FAtivo; }

    // The timer's tick; public so tests drive it without waiting.
    void SincronizarTudo();
    const QTimer *Relogio() const { return FRelogio; }

    QList<TModoLeituraValor *> Valores() const;
    QList<TModoLeituraTrava *> Travas() const;

private:
    struct TParadaTab
    {
        QPointer<QWidget> Controle;
        Qt::FocusPolicy Politica = Qt::NoFocus;
    };

    void Percorrer(QWidget *AContainer);
    void RetirarParadaTab(QWidget *AControle);
    void CriarValor(QWidget *AControle);
    void Desfazer();

    QPointer<QWidget> FArea;
    bool FAtivo = false;
    bool FAzulDeAcao = false;
    QList<TParadaTab> FParadasTab;
    std::vector<std::unique_ptr<TModoLeituraTrava>> FTravas;
    QList<QPointer<TModoLeituraValor>> FValores;
    QTimer *FRelogio = nullptr; // a child
};
