#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScreen;
class QVBoxLayout;
class TPainelSuperficie;

// The pop-up that hosts a collapsed bar's submenu or the user menu: a borderless window that closes itself
// when the user clicks elsewhere, the application loses focus, or Esc is pressed. Closing only hides it and
// signals AoFechar once; the owner releases it from there (deleteLater), never inside its own events.
class TMenuFlutuanteForm final : public QWidget
{
    Q_OBJECT

public:
    // The title panel shows only for a non-empty title.
    TMenuFlutuanteForm(QWidget *AOwner, const QString &ATitulo);
    ~TMenuFlutuanteForm() override;

    // The container content is placed in (the window itself): AdicionarConteudo stacks it under the title.
    QWidget *AreaDoConteudo() { return this; }
    void AdicionarConteudo(QWidget *AConteudo, int AMargemInferior = 0);

    // To the right of AOrigem, top edges aligned.
    void Exibir(QWidget *AOrigem, int ALargura, int AAlturaConteudo);
    // Under AOrigem, right edges aligned.
    void ExibirAbaixo(QWidget *AOrigem, int ALargura, int AAlturaConteudo);
    // Runs once: hides the window and signals AoFechar.
    void Fechar();

    bool Fechando() const { return FFechando; }
    QString Titulo() const;
    int AlturaTitulo() const;

    static constexpr int AlturaPainelTitulo = 34;
    // Room below (or above) the content, included in the window's height.
    static constexpr int EspacoAdicional = 8;

signals:
    void AoFechar(TMenuFlutuanteForm *AFlutuante);

protected:
    bool event(QEvent *AEvento) override;
    void keyPressEvent(QKeyEvent *AEvento) override;
    void closeEvent(QCloseEvent *AEvento) override;
    void hideEvent(QHideEvent *AEvento) override;

private:
    void Posicionar(const QPoint &AAncora, int ALargura, int AAlturaConteudo);

    TPainelSuperficie *pnlTitulo = nullptr;
    QLabel *lblTitulo = nullptr;
    QVBoxLayout *FLayout = nullptr;
    bool FFechando = false;
    bool FAtivada = false;
};

// Where a pop-up of ALargura x AAltura anchored at AAncora (its top-left corner) goes inside the work area:
// moved left so its right edge stays inside, up so its bottom stays inside, then down and right to the work
// area's top and left edges if it would start beyond them.
QRect CalcularGeometriaMenuFlutuante(const QPoint &AAncora, int ALargura, int AAltura,
                                     const QRect &AAreaTrabalho);

// The screen that holds APonto, else the one nearest to it (the primary screen when there is none).
QScreen *TelaMaisProxima(const QPoint &APonto);

// Milliseconds from a fixed origin, never going back: the tick count the menus' re-open guard reads. Tests
// replace the source; an empty function restores the system's.
using TFonteTiquesMenu = std::function<qint64()>;
qint64 TiqueMenu();
void DefinirFonteTiquesMenu(TFonteTiquesMenu AFonte);

// A pop-up that has just closed by losing focus must not reopen from the very click that closed it.
constexpr qint64 IntervaloReaberturaMenu = 250;
bool DentroDoIntervaloReabertura(const std::optional<qint64> &AFechadoEm);
