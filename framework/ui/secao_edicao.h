#pragma once

#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QScrollArea;
class QWidget;
class TBotao;
class TForma;
class TPainelSuperficie;
class TSecaoRecolhivel;

// Where a section carries its title: on a header bar 40 high that also takes the record's identification,
// header buttons, the summary and the arrow (the edit cards of the register pages), or straight on a padded
// card above the line (the settings pages).
enum class TFormaSecaoEdicao
{
    Barra,
    Cartao
};

// One edit section: a card with its title, an optional line under it and the body where the page places its
// fields. The same type serves the register pages, the settings pages and the item sections; it can carry
// icon buttons in its header and be made collapsible, showing a summary while collapsed.
struct TSecaoEdicao
{
    TPainelSuperficie *Secao = nullptr;
    // The header bar; null on a card.
    TPainelSuperficie *Cabecalho = nullptr;
    QLabel *Titulo = nullptr;
    // Null for a section built without a line.
    TForma *Linha = nullptr;
    TPainelSuperficie *Conteudo = nullptr;
};

// Builds a section under APai: "pnl" + ANome, the title "lbl" + ANome + "Titulo", the line "shp" + ANome +
// "Linha" and the body "pnl" + ANome + "Conteudo", AAlturaConteudo high and laid out at ALarguraDesenho; on a
// bar, the header "pnl" + ANome + "Cabecalho". The caller places the section in its area.
TSecaoEdicao MontarSecaoEdicao(QWidget *APai, const QString &ANome, const QString &ATitulo,
                               int AAlturaConteudo, int ALarguraDesenho = 848,
                               TFormaSecaoEdicao AForma = TFormaSecaoEdicao::Barra, bool ALinha = true);

// One icon-only button of a section's header: its name, icon and hint.
struct TBotaoCabecalhoSecao
{
    QString Nome;
    QString Icone;
    QString Dica;
};

// Puts ABotoes, 32 × 32 in the support style and 4 apart, in a panel "pnlBotoes" + ANome at the right end of
// a bar section's header; answers the buttons in order (the panel is their parent).
QList<TBotao *> AdicionarBotoesCabecalho(const TSecaoEdicao &ASecao, const QString &ANome,
                                         const QList<TBotaoCabecalhoSecao> &ABotoes);

// The arrow of a collapsible section, named ANome, at the current end of its header.
QLabel *CriarSetaSecao(const TSecaoEdicao &ASecao, const QString &ANome);

// Makes a bar section collapsible: its summary (AResumo, created at the header's right end when null) and
// the arrow (ASeta, created after it when null) close the header; APainelBotoes (may be null) is hidden while
// collapsed. The section's full height is fixed from its parts before it is shown, so collapsing gives the
// room back and expanding takes it again.
std::unique_ptr<TSecaoRecolhivel> TornarSecaoRecolhivel(const TSecaoEdicao &ASecao, QLabel *&AResumo,
                                                        QWidget *APainelBotoes, bool ARecolhida,
                                                        QLabel *ASeta = nullptr);

// The edit area's look over its sections: the area's background, the cards' margins, the titles and lines.
void AplicarVisualAreaEdicao(QScrollArea *AArea, const QList<TSecaoEdicao> &ASecoes);
