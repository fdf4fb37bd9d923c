#pragma once

#include "shell/menu_itens.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class TBotao;
class TListaIcones;
class TMenuBotaoFrame;
class TPainelSuperficie;

// The side bar: a collapse button, the menu entries in section order under their headings, and scrolling by
// the wheel. The host decides the bar's width and sets Recolhida when OnAlternarRecolhida fires; it marks the
// chosen entry with Selecionar when it opens the page of OnSelecionar.
//
// The keyboard walks the entries as they show (EntradasAlcancaveis): Tab and the Up and Down arrows go from
// a group to its open entries before the next group; Right or Enter opens a group (Right again goes into it),
// Left closes it, or from an entry goes back to its group; Enter or Space on an entry selects it.
class TMenuLateralFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit TMenuLateralFrame(QWidget *AOwner = nullptr);
    ~TMenuLateralFrame() override;

    // Rebuilds the content: the main menu without heading, then the quick actions under "Ações rápidas", each
    // filtered by the user's permissions (either list may be null). ATitulo shows above the menu while the
    // bar is expanded and the title is not blank.
    void Configurar(const TMenuItensLista *AMenuPrincipal, const TMenuItensLista *AAcoesRapidas,
                    const QStringList &APermissoes, bool AAdministradorSistema,
                    const TListaIcones *AIconesMenu, const TListaIcones *AIconesAcoes,
                    const QString &ATitulo);
    void Selecionar(const QString &ACodigoMenu);
    // Asks each top-level entry in order; stops at the first that has the key.
    bool DefinirItemHabilitado(const QString &ACodigoMenu, bool AHabilitado);
    void AplicarAzulDeAcao();

    // The width the expanded bar needs so that no caption breaks inside a word and no heading is cut, the
    // scroll bar's room included; the host gives the bar at least this.
    int LarguraExpandidaNecessaria() const;

    bool Recolhida() const { return FRecolhida; }
    void DefinirRecolhida(bool AValor);

    // The wheel's rule: AAnguloRoda in eighths of a degree (120 a notch), positive away from the user. False
    // (not handled) when the content fits.
    bool RolarPelaRoda(int AAnguloRoda);

    QString CodigoSelecionado() const { return FSelecionado; }
    int PosicaoRolagemRecolhida() const { return FPosicaoRolagemRecolhida; }
    // The top-level entries and the section headings, in display order.
    QList<TMenuBotaoFrame *> Entradas() const;
    // The entries a person reaches, in the order they show: each top-level entry, then the entries of its
    // open inline submenu (depth first).
    QList<TMenuBotaoFrame *> EntradasAlcancaveis() const;
    QList<QLabel *> TitulosSecao() const;
    QLabel *Titulo() const { return lblTitulo; }
    TBotao *BotaoAlternarRecolhida() const { return btnAlternarRecolhida; }
    QScrollArea *AreaRolagem() const { return sbxMenu; }
    QWidget *ConteudoMenu() const { return pnlConteudoMenu; }

    // What marks a section heading among the content's children.
    static constexpr int TagTituloSecao = 91001;
    static constexpr int PixelsPorEntalheRoda = 46;

signals:
    void OnSelecionar(const QString &ACodigoMenu, const QString &ADescricao);
    void OnAlternarRecolhida();

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    struct TItemConteudo
    {
        QPointer<QWidget> Controle;
        QMargins Margens;
        bool Titulo = false;
    };

    void btnAlternarRecolhidaClick();
    void BotaoSelecionado(const QString &ACodigoMenu, const QString &ADescricao);
    void LimparConteudo();
    void AdicionarSecao(const TMenuItensLista *AItens, const QString &ATitulo, const TListaIcones *AIcones,
                        const QStringList &APermissoes, bool AAdministradorSistema);
    std::unique_ptr<TMenuBotaoFrame> CriarBotao(std::shared_ptr<const TMenuItensItem> AItem,
                                                const TListaIcones *AIcones);
    void AdicionarBotao(std::unique_ptr<TMenuBotaoFrame> ABotao);
    void AdicionarTitulo(const QString &ATexto);
    void AtualizarLayoutMenu();
    // The tab chain follows EntradasAlcancaveis, and each of their buttons passes its keys by this bar.
    void EncadearTeclado();
    bool TeclaNaEntrada(TMenuBotaoFrame *AEntrada, int ATecla);
    void AtualizarBotaoAlternar();
    void AtualizarVisibilidadeTitulo();
    void PosicionarRolagem(int APosicao);
    int AlturaVisivel() const;

    TPainelSuperficie *pnlContainer = nullptr;
    TPainelSuperficie *pnlControle = nullptr;
    QLabel *lblTitulo = nullptr;
    TBotao *btnAlternarRecolhida = nullptr;
    QScrollArea *sbxMenu = nullptr;
    QWidget *pnlConteudoMenu = nullptr;

    bool FAzulDeAcao = false;
    bool FAtualizandoLayoutMenu = false;
    int FPosicaoRolagemRecolhida = 0;
    bool FRecolhida = false;
    QString FSelecionado;
    QList<TItemConteudo> FItensConteudo;
    int FAlturaConteudo = 0;
    // The content width the captions and headings need (LarguraExpandidaNecessaria without the scroll bar).
    int FLarguraConteudoNecessaria = 0;
};
