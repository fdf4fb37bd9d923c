#pragma once

// The getters hand out guarded panels, which needs the panel's whole type.
#include "framework/ui/painel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QMenu;
class TAbasFrame;
class TBotao;

// The width of a tab: its title in the bold font plus 28, kept between 120 and 400, and 30 more for the
// close button of a closable page.
int CalcularLarguraAba(int ALarguraTitulo, bool AFechavel);

// Room the overflow button takes at the right end of the tab row.
constexpr int LarguraBotaoAbasEscondidas = 40;

// Where each tab goes in one layout of the tab row.
struct TAbasDisposicao
{
    bool BotaoAbasEscondidasVisivel = false;
    int PrimeiraAbaVisivel = 0;
    int LarguraDisponivel = 0; // for the tabs, after the right indent and the overflow button
    QList<int> Esquerdas;      // per tab, in list order: its left position, or -1 when it is hidden
    QList<int> Larguras;       // per tab, in list order: the width it is placed at, or -1 when it is hidden
};

// The tab row's arithmetic. The tabs keep their order; tabs before the first visible one are hidden, the
// active one is always placed, and a later tab that does not fit is hidden while the ones after it are still
// tried. An active tab wider than the room left stops where the room ends, so the overflow button never
// covers its title (which ends in an ellipsis there, the whole title in its tooltip). APrimeiraAbaVisivel is
// the previous layout's first visible tab, kept while the overflow button shows so the row does not jump;
// AIndiceAtivo is -1 without an active page.
TAbasDisposicao CalcularDisposicaoAbas(const QList<int> &ALarguras, int AIndiceAtivo, int ALarguraLinha,
                                       int ARecuoDireito, int APrimeiraAbaVisivel);

// One open page: its tab and its form, which it owns.
class TAbasPagina final
{
public:
    TAbasPagina(const QString &AChave, const QString &ATitulo, QWidget *AConteudo, bool AFechavel);
    // Detaches the frame from the form, frees the form, then the tab with its controls.
    ~TAbasPagina();
    TAbasPagina(const TAbasPagina &) = delete;
    TAbasPagina &operator=(const TAbasPagina &) = delete;

    const QString &Chave() const { return FChave; }
    QWidget *Conteudo() const { return FConteudo; }
    bool Fechavel() const { return FFechavel; }
    TBotao *BotaoFechar() const { return FBotaoFechar; }
    int Largura() const { return FLargura; }
    TPainelSuperficie *Sublinhado() const { return FSublinhado; }
    const QString &Titulo() const { return FTitulo; }
    QLabel *RotuloTitulo() const { return FRotuloTitulo; }
    // The tab itself (a panel in the tab row).
    TPainelSuperficie *Aba() const { return FAba; }
    bool FechamentoAgendado() const { return FFechamentoAgendado; }

private:
    friend class TAbasFrame;

    TPainelSuperficie *FAba = nullptr;
    QString FChave;
    QPointer<QWidget> FConteudo;
    bool FFechavel = true;
    bool FFechamentoAgendado = false; // the form closed itself; its removal is queued
    TBotao *FBotaoFechar = nullptr;
    int FLargura = 0;
    TPainelSuperficie *FSublinhado = nullptr; // the active tab's 3-pixel underline
    QString FTitulo;
    QLabel *FRotuloTitulo = nullptr;
    QPointer<QObject> FObservadorFechamento; // watches the form's close events
};

// The tab strip: a row of tabs and the area where the open pages' forms live, one shown at a time.
//
// The tab row (pnlAbas) can be moved elsewhere by the host (the main window puts it in its header); the
// frame keeps laying it out and frees it with itself.
//
// A page's form that closes itself (its own Close or Cancel button) is not hidden by that close: the frame
// asks the form as usual and, when it agrees, removes the page on a queued call, once, without asking again,
// so the form is never freed inside its own handler.
class TAbasFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit TAbasFrame(QWidget *AOwner = nullptr);
    ~TAbasFrame() override;

    // Palette colours for the frame and the tabs.
    void AplicarAzulDeAcao();
    bool AzulDeAcao() const { return FAzulDeAcao; }

    // Opens the form as a new page, or, when a page with that key (in any case) is open, frees AConteudo and
    // activates that page. A blank key or title raises EArgumentException, no form EArgumentNilException
    // "AConteudo"; then the form is untouched and stays the caller's. Once past those checks the frame owns
    // the form: should building the tab fail, the form is freed with it.
    void AbrirPagina(const QString &AChave, const QString &ATitulo, QWidget *AConteudo, bool AFechavel);
    // Activates the page with that key (in any case); false when there is none.
    bool AtivarPagina(const QString &AChave);
    QWidget *ConteudoPagina(const QString &AChave) const;
    // Asks every page's form, in opening order, whether it may close; the first that refuses becomes the
    // active page and the answer is false. False at once while a query is already running.
    bool PodeFechar();
    int QuantidadePaginas() const { return static_cast<int>(FPaginas.size()); }
    // Out of range raises EArgumentOutOfRangeException "AIndice".
    QWidget *ConteudoPorIndice(int AIndice) const;
    // The closable pages take their forms' current captions as tab titles.
    void InvalidarTitulos();
    // Close that page after its form agrees; an unknown key or form does nothing.
    void FecharPagina(const QString &AChave);
    void FecharPaginaPorConteudo(QWidget *AConteudo);

    int RecuoDireito() const { return FRecuoDireito; }
    // Below 0 counts as 0; the tabs are laid out again.
    void DefinirRecuoDireito(int AValor);
    // The active page's form, or nil.
    QWidget *PaginaAtiva() const;
    // The active page's key; empty with no page.
    QString ChavePaginaAtiva() const;

    const TAbasPagina *Pagina(int AIndice) const;
    int PrimeiraAbaVisivel() const { return FPrimeiraAbaVisivel; }
    QWidget *pnlContainer() const { return FpnlContainer; }
    TPainelSuperficie *pnlAbas() const { return FpnlAbas; }
    TPainelSuperficie *pnlConteudo() const { return FpnlConteudo; }
    TBotao *BotaoAbasEscondidas() const { return FBotaoAbasEscondidas; }
    QMenu *MenuAbasEscondidas() const { return FMenuAbasEscondidas; }

signals:
    // A page became active (the frame is the sender), or the last page closed.
    void OnAtivarPagina();

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    TAbasPagina *PaginaPorChave(const QString &AChave) const;
    TAbasPagina *PaginaPorConteudo(const QObject *AConteudo) const;
    TAbasPagina *PaginaPorControle(const QObject *AControle) const;
    int IndicePagina(const TAbasPagina *APagina) const;

    void ConstruirAba(TAbasPagina &APagina);
    void AtualizarLarguraAba(TAbasPagina &APagina);
    void AtivarPaginaInterna(TAbasPagina *APagina);
    void FecharPaginaInterna(TAbasPagina *APagina, bool APerguntar);
    // The form's own answer to a close (its close event); true when it agrees.
    bool PerguntarFechamento(QWidget *AConteudo);
    bool TratarFechamentoDoConteudo(QWidget *AConteudo, QEvent *AEvento);
    void FecharPaginaAgendada(const QPointer<QWidget> &AConteudo);
    void AtualizarCoresAbas();
    void OrganizarAbas();
    void MostrarAbasEscondidas();

    bool FAzulDeAcao = false;
    TBotao *FBotaoAbasEscondidas = nullptr;
    QMenu *FMenuAbasEscondidas = nullptr;
    TAbasPagina *FPaginaAtiva = nullptr;
    std::vector<std::unique_ptr<TAbasPagina>> FPaginas; // in opening order
    int FPrimeiraAbaVisivel = 0;
    int FRecuoDireito = 0;
    bool FConsultandoFechamento = false;
    // The form the frame itself is asking; its close event is a question, not a self-close.
    QWidget *FConteudoPerguntado = nullptr;

    QWidget *FpnlContainer = nullptr;
    QPointer<TPainelSuperficie> FpnlAbas; // may live in the host's header
    TPainelSuperficie *FpnlConteudo = nullptr;
};
