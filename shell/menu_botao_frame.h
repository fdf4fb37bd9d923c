#pragma once

#include "shell/menu_flutuante_form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class TBotao;
class TListaIcones;
class TPainelSuperficie;

// One entry of the side menu: a simple entry the user selects, or a group whose submenu opens inline under
// it (expanded bar) or in a pop-up to its right (collapsed bar). Child entries are entries too, shown
// without icon and indented. The entry only reports selections; the host opens pages.
//
// Built in builder style: TMenuBotaoFrame::Novo()->CodigoMenu(...)->Descricao(...)->Icone(...).
class TMenuBotaoFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit TMenuBotaoFrame(QWidget *AOwner = nullptr);
    ~TMenuBotaoFrame() override;

    // A new entry without owner; whoever adds it somewhere takes it.
    static TMenuBotaoFrame *Novo();

    TMenuBotaoFrame *CodigoMenu(const QString &AValor);
    // The caption, also the main button's hint.
    TMenuBotaoFrame *Descricao(const QString &AValor);
    TMenuBotaoFrame *Icone(const QString &ANome);
    TMenuBotaoFrame *Icones(const TListaIcones *ALista);
    TMenuBotaoFrame *Simples();
    TMenuBotaoFrame *Composto();
    // Marks the entry as a child (once): no icon, smaller caption, indented.
    TMenuBotaoFrame *ComoFilho();
    // Takes ABotao into the submenu, after the children already there; a null entry is ignored.
    TMenuBotaoFrame *AdicionarSubBotao(TMenuBotaoFrame *ABotao);
    // A group whose children are built only when first needed (its submenu opens, one of ACodigos is
    // selected or enabled, or SubBotoes is read): ACriar answers them, in order. ACodigos are the keys of all
    // entries under the group. Most groups of a session are never opened, and an entry holds some 5 kB of
    // widgets.
    using TCriarSubBotoes = std::function<QList<TMenuBotaoFrame *>()>;
    TMenuBotaoFrame *SubBotoesSobDemanda(const QStringList &ACodigos, TCriarSubBotoes ACriar);

    void AbrirSubMenu();
    void FecharSubMenu();
    void AlternarSubMenu();
    void AbrirSubMenuFlutuante();
    void FecharSubMenuFlutuante();
    void AplicarAzulDeAcao();
    // Marks the entry whose key is ACodigoMenu (ignoring case) as selected and every other as not; opens the
    // inline submenu that holds it. True when this entry or one of its children has the key.
    bool Selecionar(const QString &ACodigoMenu);
    // Sizes the entry, and its children, for the width its holder gives it: a caption too long for one line
    // takes more (up to three) and the entry grows to show them.
    void AjustarLargura(int ALargura);
    // The narrowest entry at which ADescricao breaks only between words: its widest word (in bold for an
    // entry that can be selected), beside the header's margins (a child's indent), the icon when AIcones
    // holds ANomeIcone (a child shows none) and the submenu button of a group.
    static int LarguraSemCortarPalavras(const QString &ADescricao, bool AFilho, bool AComposto,
                                        const TListaIcones *AIcones, const QString &ANomeIcone);
    // Enables or disables the entry with the key, searching the children depth-first; true when found.
    bool DefinirHabilitado(const QString &ACodigoMenu, bool AHabilitado);

    QString Codigo() const { return FCodigoMenu; }
    QString TextoDescricao() const { return FDescricao; }
    QString NomeIcone() const { return FNomeIcone; }
    bool Recolhido() const { return FRecolhido; }
    void DefinirRecolhido(bool AValor);
    bool Selecionado() const { return FSelecionado; }
    void DefinirSelecionado(bool AValor);

    bool BotaoComposto() const { return FBotaoComposto; }
    bool Filho() const { return FFilho; }
    bool AzulDeAcao() const { return FAzulDeAcao; }
    bool SubMenuAberto() const { return FSubMenuAberto; }
    int AlturaBotao() const { return FAlturaBotao; }
    int AlturaSubMenu() const { return FAlturaSubMenu; }
    // The open pop-up, or null.
    TMenuFlutuanteForm *Flutuante() const { return FFlutuante; }
    // The children, built first when they are still pending.
    QList<TMenuBotaoFrame *> SubBotoes() const;

    TPainelSuperficie *Cabecalho() const { return pnlCabecalho; }
    TBotao *BotaoPrincipal() const { return btnPrincipal; }
    TBotao *BotaoSubMenu() const { return btnSubMenu; }
    QWidget *PainelSubMenu() const { return pnlSubMenu; }

    static constexpr int AlturaCabecalho = 44;
    static constexpr int LarguraFlutuante = 260;

signals:
    // A simple entry was clicked (a child's click arrives through its group).
    void OnSelecionar(const QString &ACodigoMenu, const QString &ADescricao);
    void OnSubMenuAlterado(bool AAberto);

private:
    void btnPrincipalClick();
    void btnSubMenuClick();
    void FlutuanteFechado(TMenuFlutuanteForm *AFlutuante);
    void SubBotaoAlterado();
    void AtualizarVisual();
    void AtualizarAltura();
    void AtualizarAlturaCabecalho();
    void SomarAlturaSubMenu();
    void AtualizarIcone();
    void CriarSubBotoesPendentes();
    bool TemCodigoPendente(const QString &ACodigoMenu) const;

    TPainelSuperficie *pnlCabecalho = nullptr;
    TBotao *btnPrincipal = nullptr;
    TBotao *btnSubMenu = nullptr;
    QWidget *pnlSubMenu = nullptr;
    QVBoxLayout *FLayout = nullptr;
    QVBoxLayout *FLayoutSubMenu = nullptr;

    bool FAzulDeAcao = false;
    int FAlturaBotao = AlturaCabecalho;
    int FAlturaSubMenu = 0;
    int FLargura = 0;
    // While the entry is sized by its holder or collapsed, height changes are not told upwards.
    bool FAjustando = false;
    bool FBotaoComposto = false;
    QString FCodigoMenu;
    std::optional<qint64> FFechadoEm;
    bool FFilho = false;
    QPointer<TMenuFlutuanteForm> FFlutuante;
    QString FDescricao;
    QString FNomeIcone;
    const TListaIcones *FIcones = nullptr;
    bool FRecolhido = false;
    bool FSelecionado = false;
    bool FSubMenuAberto = false;
    QList<TMenuBotaoFrame *> FSubBotoes;
    QStringList FCodigosPendentes;
    TCriarSubBotoes FCriarSubBotoes;
};
