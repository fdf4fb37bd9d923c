#include "framework/ui/grade.h"

#include "framework/base/excecoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/desenho.h"
#include "framework/ui/dica.h"
#include "framework/ui/medida_texto.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// The action-blue look's header: one line of titles.
constexpr int AlturaCabecalhoAzul = 40;

using TPintarCelula = std::function<void(QPainter &, const QStyleOptionViewItem &, const QModelIndex &)>;
using TPintarCabecalho = std::function<void(QPainter &, const QRect &, int)>;

// The grid's item delegate: the look's painter draws the whole data cell, so nothing of the style's item
// drawing (its selection and focus marks) shows through and the grid looks the same under every style.
class TDelegadoGrade final : public QStyledItemDelegate
{
public:
    TDelegadoGrade(QObject *AOwner, TPintarCelula APintar)
        : QStyledItemDelegate(AOwner)
        , FPintar(APintar)
    {}

    void paint(QPainter *APintor, const QStyleOptionViewItem &AOpcao,
               const QModelIndex &AIndice) const override
    {
        APintor->save();
        FPintar(*APintor, AOpcao, AIndice);
        APintor->restore();
    }

private:
    TPintarCelula FPintar;
};

// The row of column titles is QTableWidget's horizontal header, not one of its rows; this header view draws
// its sections with the same painter as the cells, so titles and data share one flat look.
class TCabecalhoGrade final : public QHeaderView
{
public:
    explicit TCabecalhoGrade(QWidget *AOwner)
        : QHeaderView(Qt::Horizontal, AOwner)
    {}

    TPintarCabecalho Pintar;

protected:
    void paintSection(QPainter *APintor, const QRect &ARect, int ALogico) const override
    {
        if (!ARect.isValid())
            return;
        if (!Pintar) {
            QHeaderView::paintSection(APintor, ARect, ALogico);
            return;
        }
        APintor->save();
        Pintar(*APintor, ARect, ALogico);
        APintor->restore();
    }
};

TCabecalhoGrade *CabecalhoProprio(QTableWidget *AGrade)
{
    if (auto *proprio = dynamic_cast<TCabecalhoGrade *>(AGrade->horizontalHeader()))
        return proprio;
    QHeaderView *antigo = AGrade->horizontalHeader();
    QList<int> larguras;
    QList<bool> ocultas;
    for (int i = 0; i < AGrade->columnCount(); ++i) {
        larguras.append(antigo->sectionSize(i));
        ocultas.append(antigo->isSectionHidden(i));
    }
    auto *novo = new TCabecalhoGrade(AGrade);
    novo->setDefaultSectionSize(antigo->defaultSectionSize());
    novo->setMinimumSectionSize(0);
    novo->setHighlightSections(false);
    novo->setSectionsClickable(antigo->sectionsClickable());
    novo->setStretchLastSection(antigo->stretchLastSection());
    // A child made after its parent is shown stays hidden until told otherwise.
    const bool visivel = !antigo->isHidden();
    AGrade->setHorizontalHeader(novo);
    novo->setVisible(visivel);
    for (int i = 0; i < larguras.size(); ++i) {
        novo->resizeSection(i, larguras.at(i));
        novo->setSectionHidden(i, ocultas.at(i));
    }
    return novo;
}

QString TextoCabecalho(const QTableWidget *AGrade, int AColuna)
{
    const QTableWidgetItem *item = AGrade->horizontalHeaderItem(AColuna);
    return item ? item->text() : QString();
}

QFont FonteSemiboldDaGrade(const QTableWidget *AGrade)
{
    QFont fonte = AGrade->font();
    fonte.setFamilies(FamiliasFontePadrao());
    fonte.setWeight(QFont::DemiBold);
    return fonte;
}

// A text as drawn in ALargura pixels: cut with an ellipsis when it does not fit. ALarguraTexto, the text's
// width in the font when known (-1: not), spares laying the text out once more to learn that it fits.
QString TextoCortado(const QFontMetrics &AMetricas, const QString &ATexto, int ALarguraTexto, int ALargura)
{
    if (ALarguraTexto >= 0 && ALarguraTexto <= ALargura)
        return ATexto;
    return AMetricas.elidedText(ATexto, Qt::ElideRight, std::max(0, ALargura));
}

// Draws ALinhas (one or two) as a block centred on ARect's height, each cut as TextoCortado cuts it (one line
// of ALarguraTexto pixels, as it takes it).
void DesenharLinhasTexto(QPainter &APintor, const QRect &ARect, const QStringList &ALinhas,
                         Qt::Alignment AAlinhamento, int ALarguraTexto = -1)
{
    const QFontMetrics medidas(APintor.font());
    if (ALinhas.size() < 2) {
        APintor.drawText(ARect, int(Qt::TextSingleLine | Qt::AlignVCenter | AAlinhamento),
                         TextoCortado(medidas, ALinhas.value(0), ALarguraTexto, ARect.width()));
        return;
    }
    const int altura = medidas.lineSpacing();
    int topo = ARect.top() + (ARect.height() - int(ALinhas.size()) * altura) / 2;
    for (const QString &linha : ALinhas) {
        APintor.drawText(QRect(ARect.left(), topo, ARect.width(), altura),
                         int(Qt::TextSingleLine | Qt::AlignVCenter | AAlinhamento),
                         TextoCortado(medidas, linha, -1, ARect.width()));
        topo += altura;
    }
}

// The plain flat look; ADireita right-aligns the text; ALarguraTexto as TextoCortado takes it; AQuebrar
// breaks a title wider than its cell over two lines.
void DesenharCelulaPlana(QPainter &APintor, const QRect &ARect, const QString &ATexto, const QFont &AFonte,
                         bool AFixa, bool ASelecionada, bool AMoldura, bool ADireita, int ALarguraTexto,
                         bool AQuebrar = false)
{
    APintor.setFont(AFonte);
    APintor.fillRect(ARect, AFixa          ? QColor(0xEE, 0xF1, 0xF1)
                            : ASelecionada ? QColor(0xE6, 0xF7, 0xEF)
                                           : Qt::white);
    if (AMoldura) {
        APintor.setPen(CorFocoPadrao());
        APintor.setBrush(Qt::NoBrush);
        APintor.drawRect(ARect.adjusted(0, 0, -1, -1));
    }
    const QRect texto = ARect.adjusted(6, 0, -6, 0);
    APintor.setPen(CorTextoPadrao());
    DesenharLinhasTexto(APintor, texto,
                        AQuebrar ? LinhasTituloGrade(AFonte, ATexto, texto.width()) : QStringList{ATexto},
                        ADireita ? Qt::AlignRight : Qt::AlignLeft, ALarguraTexto);
}

struct TEstadoCelula
{
    bool Selecionada = false;
    bool Atual = false;
};

TEstadoCelula EstadoCelula(const QTableWidget *AGrade, const QStyleOptionViewItem &AOpcao,
                           const QModelIndex &AIndice)
{
    TEstadoCelula estado;
    estado.Selecionada = AOpcao.state.testFlag(QStyle::State_Selected);
    estado.Atual = AGrade->currentIndex() == AIndice;
    return estado;
}

} // namespace

int MulDivArredondado(int ANumero, int ANumerador, int ADenominador)
{
    if (ADenominador == 0)
        return -1;
    const qint64 produto = qint64(ANumero) * ANumerador;
    return int((produto + ADenominador / 2) / ADenominador);
}

int LarguraTituloEmDuasLinhas(const QFont &AFonte, const QString &ATitulo)
{
    const QFontMetricsF medidas(AFonte);
    const QStringList palavras = ATitulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qreal melhor = medidas.horizontalAdvance(ATitulo);
    for (qsizetype corte = 1; corte < palavras.size(); ++corte)
        melhor = std::min(melhor, std::max(medidas.horizontalAdvance(palavras.mid(0, corte).join(u' ')),
                                           medidas.horizontalAdvance(palavras.mid(corte).join(u' '))));
    return int(std::ceil(melhor));
}

QStringList LinhasTituloGrade(const QFont &AFonte, const QString &ATitulo, int ALargura)
{
    const QFontMetricsF medidas(AFonte);
    if (std::ceil(medidas.horizontalAdvance(ATitulo)) <= ALargura)
        return {ATitulo};
    const QStringList palavras = ATitulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList melhor{ATitulo};
    qreal larguraMelhor = medidas.horizontalAdvance(ATitulo);
    for (qsizetype corte = palavras.size() - 1; corte >= 1; --corte) {
        const QString primeira = palavras.mid(0, corte).join(u' ');
        const QString segunda = palavras.mid(corte).join(u' ');
        const qreal maior = std::max(medidas.horizontalAdvance(primeira), medidas.horizontalAdvance(segunda));
        if (std::ceil(maior) <= ALargura)
            return {primeira, segunda};
        if (maior < larguraMelhor) {
            larguraMelhor = maior;
            melhor = {primeira, segunda};
        }
    }
    return melhor;
}

bool ModoConteudoGrade(const QList<TGradeMedidaColuna> &AMedidas, bool AEditavel)
{
    if (AEditavel)
        return false;
    return std::any_of(AMedidas.cbegin(), AMedidas.cend(), [](const TGradeMedidaColuna &AMedida) {
        return AMedida.Preferida > 0 && AMedida.Conteudo > 0;
    });
}

namespace {

// The width of the texts a column shows whole: a value's and a name's widest, a free text's up to 1.5 times
// its design.
int ConteudoAMostrar(const TGradeMedidaColuna &AMedida, bool ANome)
{
    return ANome || AMedida.Valor ? AMedida.Conteudo : std::min(AMedida.Conteudo, AMedida.Preferida * 3 / 2);
}

// AColunas widened from their floors (AMinimos) towards their ceilings (AMaximos) to one common level, the
// highest at which they fit in ASala: each the smaller of its ceiling and the level, never below its floor,
// so the short ones read whole and the long ones are cut alike. The pixels the level leaves over go one each
// to the columns cut at it, from the first. Below the floors' sum every column stays at its floor.
void Nivelar(const QList<qsizetype> &AColunas, const QList<int> &AMinimos, const QList<int> &AMaximos,
             int ASala, QList<int> &ALarguras)
{
    const auto noNivel = [&](qsizetype AColuna, int ANivel) {
        return std::clamp(ANivel, AMinimos.at(AColuna), std::max(AMinimos.at(AColuna), AMaximos.at(AColuna)));
    };
    const auto soma = [&](int ANivel) {
        int resultado = 0;
        for (const qsizetype j : AColunas)
            resultado += noNivel(j, ANivel);
        return resultado;
    };
    int minimo = 0;
    int maximo = 0;
    for (const qsizetype j : AColunas)
        maximo = std::max(maximo, AMaximos.at(j));
    while (minimo < maximo) {
        const int meio = minimo + (maximo - minimo + 1) / 2;
        if (soma(meio) <= ASala)
            minimo = meio;
        else
            maximo = meio - 1;
    }
    int sobra = ASala - soma(minimo);
    for (const qsizetype j : AColunas) {
        ALarguras[j] = noNivel(j, minimo);
        if (sobra > 0 && ALarguras.at(j) == minimo && minimo < AMaximos.at(j)) {
            ++ALarguras[j];
            --sobra;
        }
    }
}

// Showing rows: a value as wide as its widest value and its title (ACabecalhos: each title's width as it will
// be drawn), never narrower; the names a row is read by (the main column and the ones the page marks) as wide
// as their widest text; any other free text as wide as its widest text up to 1.5 times its design (one long
// fantasy name never takes a row's room), never below its title; the spare width to the main column. Too
// wide, the other free texts give up their room first, down to their titles, the widest cut first and alike
// (their texts ending in an ellipsis with a tooltip); only with all of them at their titles are the names
// cut, the same way, never below their titles. Beyond that the grid scrolls sideways; a value is never cut.
QList<int> LargurasComConteudo(const QList<TGradeMedidaColuna> &AMedidas, const QList<int> &ACabecalhos,
                               int ALarguraCliente, int ALarguraLinha, int AColunaPrincipal)
{
    const qsizetype n = AMedidas.size();
    QList<int> larguras(n, -1);
    QList<int> minimos(n, 0);
    QList<int> maximos(n, 0);
    QList<qsizetype> nomes;
    QList<qsizetype> outras;
    int sala = ALarguraCliente - ALarguraLinha;
    int nomesInteiros = 0;
    int outrasInteiras = 0;
    int outrasNoTitulo = 0;
    for (qsizetype j = 0; j < n; ++j) {
        const TGradeMedidaColuna &m = AMedidas.at(j);
        if (m.Preferida <= 0)
            continue;
        sala -= ALarguraLinha;
        const bool nome = m.Nome || j == AColunaPrincipal;
        minimos[j] = ACabecalhos.at(j);
        maximos[j] = std::max(ConteudoAMostrar(m, nome), minimos.at(j));
        larguras[j] = maximos.at(j);
        if (m.Valor && !nome)
            sala -= maximos.at(j);
        else if (nome) {
            nomes.append(j);
            nomesInteiros += maximos.at(j);
        } else {
            outras.append(j);
            outrasInteiras += maximos.at(j);
            outrasNoTitulo += minimos.at(j);
        }
    }
    if (nomesInteiros + outrasInteiras <= sala) {
        if (AColunaPrincipal >= 0 && AColunaPrincipal < n && larguras.at(AColunaPrincipal) >= 0)
            larguras[AColunaPrincipal] += sala - nomesInteiros - outrasInteiras;
    } else if (nomesInteiros + outrasNoTitulo <= sala)
        Nivelar(outras, minimos, maximos, sala - nomesInteiros, larguras);
    else {
        for (const qsizetype j : std::as_const(outras))
            larguras[j] = minimos.at(j);
        Nivelar(nomes, minimos, maximos, sala - outrasNoTitulo, larguras);
    }
    return larguras;
}

QList<int> CabecalhosDeUmaLinha(const QList<TGradeMedidaColuna> &AMedidas)
{
    QList<int> cabecalhos;
    for (const TGradeMedidaColuna &medida : AMedidas)
        cabecalhos.append(medida.Cabecalho);
    return cabecalhos;
}

} // namespace

QList<int> CalcularLargurasGrade(const QList<TGradeMedidaColuna> &AMedidas, bool AModoConteudo,
                                 int ALarguraCliente, int ALarguraLinha, int AColunaPrincipal)
{
    if (AModoConteudo)
        return LargurasComConteudo(AMedidas, CabecalhosDeUmaLinha(AMedidas), ALarguraCliente, ALarguraLinha,
                                   AColunaPrincipal);
    const qsizetype n = AMedidas.size();
    QList<int> larguras(n, -1);
    QList<int> minimos(n, 0);
    int total = 0;
    for (qsizetype j = 0; j < n; ++j) {
        const TGradeMedidaColuna &m = AMedidas.at(j);
        if (m.Preferida <= 0)
            continue;
        // A typed-in grid keeps its designed widths, but a text wider than its column's design widens it
        // (the main column gives up the room), and a shortfall never cuts a value nor a free text that fits
        // its designed width: a long free text is cut to its design before a column typed in is pushed out
        // of view.
        const int largura = std::max({m.Preferida, m.Cabecalho, m.Conteudo});
        larguras[j] = largura;
        minimos[j] = std::max(std::min(largura, std::max(m.Preferida * 2 / 3, m.Cabecalho)),
                              m.Valor ? m.Conteudo : std::min(m.Preferida, m.Conteudo));
        total += largura + ALarguraLinha;
    }
    const int disponivel = ALarguraCliente - ALarguraLinha;
    const bool principalValida =
        AColunaPrincipal >= 0 && AColunaPrincipal < n && AMedidas.at(AColunaPrincipal).Preferida > 0;
    // Too wide: the main column, made to take whatever room there is, gives up its room first, down to half
    // its designed width (never below its title nor a text that fits); only then every column gives up a
    // share of its room.
    if (total > disponivel && principalValida) {
        const TGradeMedidaColuna &principal = AMedidas.at(AColunaPrincipal);
        const int minimoPrincipal = std::max(
            std::min(larguras.at(AColunaPrincipal), std::max(principal.Preferida / 2, principal.Cabecalho)),
            principal.Valor ? principal.Conteudo : std::min(principal.Preferida, principal.Conteudo));
        const int corte =
            std::min(total - disponivel, std::max(0, larguras.at(AColunaPrincipal) - minimoPrincipal));
        larguras[AColunaPrincipal] -= corte;
        minimos[AColunaPrincipal] = std::min(minimos.at(AColunaPrincipal), minimoPrincipal);
        total -= corte;
    }
    // Every column gives up a share of its room above its floor, as much as each has.
    const auto ceder = [&] {
        int sobra = 0;
        for (qsizetype j = 0; j < n; ++j)
            if (larguras.at(j) >= 0)
                sobra += std::max(0, larguras.at(j) - minimos.at(j));
        int excesso = std::min(total - disponivel, sobra);
        for (qsizetype j = 0; j < n && excesso > 0 && sobra > 0; ++j) {
            if (larguras.at(j) < 0)
                continue;
            const int folga = std::max(0, larguras.at(j) - minimos.at(j));
            const int corte = MulDivArredondado(folga, excesso, sobra);
            larguras[j] -= corte;
            total -= corte;
            sobra -= folga;
            excesso -= corte;
        }
    };
    if (total > disponivel)
        ceder();
    // Still too wide, the free texts shown are cut down to their titles before a column typed in is pushed
    // out of view; a value keeps its width.
    if (total > disponivel) {
        for (qsizetype j = 0; j < n; ++j)
            if (larguras.at(j) >= 0 && !AMedidas.at(j).Valor && AMedidas.at(j).Conteudo > 0)
                minimos[j] = std::min(minimos.at(j), AMedidas.at(j).Cabecalho);
        ceder();
    }
    if (total < disponivel && principalValida)
        larguras[AColunaPrincipal] += disponivel - total;
    return larguras;
}

QList<int> CalcularLargurasGradeComTitulos(const QList<TGradeMedidaColuna> &AMedidas, bool AModoConteudo,
                                           int ALarguraCliente, int ALarguraLinha, int AColunaPrincipal,
                                           bool &ADuasLinhas)
{
    ADuasLinhas = false;
    const auto total = [ALarguraLinha](const QList<int> &ALarguras) {
        int soma = 0;
        for (const int largura : ALarguras)
            if (largura >= 0)
                soma += largura + ALarguraLinha;
        return soma;
    };
    const auto quebrou = [&AMedidas, &ADuasLinhas](const QList<int> &ALarguras) {
        for (qsizetype j = 0; j < ALarguras.size(); ++j)
            if (ALarguras.at(j) >= 0 && ALarguras.at(j) < AMedidas.at(j).Cabecalho)
                ADuasLinhas = true;
    };
    if (AModoConteudo) {
        // A title broken over two lines costs only the header's height, a cut text what the person came to
        // read: while the texts and titles do not fit, the titles that give back the most room break first,
        // before any text is cut.
        QList<int> cabecalhos = CabecalhosDeUmaLinha(AMedidas);
        int largura = 0;
        QList<std::pair<int, qsizetype>> ganhos;
        for (qsizetype j = 0; j < AMedidas.size(); ++j) {
            const TGradeMedidaColuna &m = AMedidas.at(j);
            if (m.Preferida <= 0)
                continue;
            const int conteudo = ConteudoAMostrar(m, m.Nome || j == AColunaPrincipal);
            largura += std::max(conteudo, m.Cabecalho) + ALarguraLinha;
            if (m.CabecalhoQuebrado > 0)
                ganhos.append({std::max(conteudo, m.Cabecalho) -
                                   std::max(conteudo, std::min(m.Cabecalho, m.CabecalhoQuebrado)),
                               j});
        }
        std::stable_sort(ganhos.begin(), ganhos.end(),
                         [](const auto &AUm, const auto &AOutro) { return AUm.first > AOutro.first; });
        for (const auto &[ganho, coluna] : std::as_const(ganhos)) {
            if (largura <= ALarguraCliente - ALarguraLinha || ganho <= 0)
                break;
            cabecalhos[coluna] = std::min(cabecalhos.at(coluna), AMedidas.at(coluna).CabecalhoQuebrado);
            largura -= ganho;
        }
        // Still too wide, texts are cut: each column may go down to its title on two lines.
        if (largura > ALarguraCliente - ALarguraLinha)
            for (const auto &[ganho, coluna] : std::as_const(ganhos))
                cabecalhos[coluna] = std::min(cabecalhos.at(coluna), AMedidas.at(coluna).CabecalhoQuebrado);
        const QList<int> larguras =
            LargurasComConteudo(AMedidas, cabecalhos, ALarguraCliente, ALarguraLinha, AColunaPrincipal);
        quebrou(larguras);
        return larguras;
    }
    QList<int> larguras =
        CalcularLargurasGrade(AMedidas, AModoConteudo, ALarguraCliente, ALarguraLinha, AColunaPrincipal);
    if (total(larguras) <= ALarguraCliente)
        return larguras;
    // Too wide with every title on one line: a title wider than what its column shows may break over two.
    QList<TGradeMedidaColuna> quebradas = AMedidas;
    for (TGradeMedidaColuna &medida : quebradas)
        if (medida.CabecalhoQuebrado > 0)
            medida.Cabecalho = std::min(medida.Cabecalho, medida.CabecalhoQuebrado);
    QList<int> comQuebra =
        CalcularLargurasGrade(quebradas, AModoConteudo, ALarguraCliente, ALarguraLinha, AColunaPrincipal);
    if (total(comQuebra) >= total(larguras))
        return larguras;
    quebrou(comQuebra);
    return comQuebra;
}

QList<int> CalcularLargurasMatriz(int AColunas, int ALarguraRotulo, int ACabecalhoRotulo, int ALarguraCliente,
                                  int ALarguraLinha)
{
    QList<int> larguras;
    if (AColunas <= 0)
        return larguras;
    larguras.append(std::max(ALarguraRotulo, ACabecalhoRotulo));
    if (AColunas > 1) {
        const int resto =
            std::max(ALarguraCliente - larguras.at(0) - AColunas * ALarguraLinha, 96 * (AColunas - 1));
        for (int j = 1; j < AColunas; ++j)
            larguras.append(resto / (AColunas - 1));
    }
    return larguras;
}

qint64 AssinaturaConteudoGrade(int ALinhas, int AColunas, const std::function<int(int, int)> &AComprimento)
{
    qint64 h = ALinhas;
    for (int linha = 0; linha < ALinhas; ++linha)
        for (int coluna = 0; coluna < AColunas; ++coluna)
            h = (h * 31 + AComprimento(coluna, linha)) % 1000000007;
    return h;
}

qint64 AssinaturaConteudoGrade(const QTableWidget *AGrade)
{
    return AssinaturaConteudoGrade(AGrade->rowCount(), AGrade->columnCount(),
                                   [AGrade](int AColuna, int ALinha) {
                                       const QTableWidgetItem *item = AGrade->item(ALinha, AColuna);
                                       return item ? int(item->text().size()) : 0;
                                   });
}

TGradeDesenho::TGradeDesenho(QTableWidget *AGrade)
    : QObject(AGrade)
    , FGrade(AGrade)
{
    QTableWidget *grade = AGrade;
    AGrade->setItemDelegate(new TDelegadoGrade(
        this, [grade](QPainter &APintor, const QStyleOptionViewItem &AOpcao, const QModelIndex &AIndice) {
            const TEstadoCelula estado = EstadoCelula(grade, AOpcao, AIndice);
            // No draw-focus-selected option exists in Qt; row selection is the only exception left.
            const bool linhaInteira = grade->selectionBehavior() == QAbstractItemView::SelectRows;
            // The current cell is drawn focused only while the grid has the focus.
            const bool focada = estado.Atual && grade->hasFocus();
            const bool selecionada = estado.Selecionada && !(focada && !linhaInteira);
            const bool moldura = focada && !selecionada;
            DesenharCelulaPlana(APintor, AOpcao.rect, AIndice.data().toString(), grade->font(), false,
                                selecionada, moldura, false, -1);
        }));
    CabecalhoProprio(AGrade)->Pintar = [grade](QPainter &APintor, const QRect &ARect, int AColuna) {
        DesenharCelulaPlana(APintor, ARect, TextoCabecalho(grade, AColuna), FonteSemiboldDaGrade(grade), true,
                            false, false, false, -1);
    };
}

TGradeAjuste::TGradeAjuste(QTableWidget *AGrade)
    : QObject(AGrade)
    , FGrade(AGrade)
    , FUltimoPPI(AGrade->logicalDpiX())
    , FViewport(AGrade->viewport())
{
    AGrade->installEventFilter(this);
    FViewport->installEventFilter(this);
    // Columns wider together than the grid scroll sideways; by whole columns a wide one would jump past.
    AGrade->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPointer<TGradeAjuste> ajuste(this);
    QTableWidget *grade = AGrade;
    AGrade->setItemDelegate(
        new TDelegadoGrade(this, [ajuste, grade](QPainter &APintor, const QStyleOptionViewItem &AOpcao,
                                                 const QModelIndex &AIndice) {
            if (!ajuste)
                return;
            const TEstadoCelula estado = EstadoCelula(grade, AOpcao, AIndice);
            ajuste->DesenharCelula(APintor, AOpcao.rect, AIndice.column(), AIndice.row(), estado.Selecionada,
                                   estado.Atual && grade->hasFocus());
        }));
    CabecalhoProprio(AGrade)->Pintar = [ajuste](QPainter &APintor, const QRect &ARect, int AColuna) {
        if (ajuste)
            ajuste->DesenharCelula(APintor, ARect, AColuna, -1, false, false);
    };
    const QAbstractItemModel *modelo = AGrade->model();
    connect(modelo, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &AInicio, const QModelIndex &AFim, const QList<int> &APapeis) {
                // A colour or a check mark leaves the texts, and so the widths, as they were.
                if (APapeis.isEmpty() || APapeis.contains(Qt::DisplayRole) || APapeis.contains(Qt::EditRole))
                    MarcarLinhasAlteradas(AInicio.row(), AFim.row());
            });
    connect(modelo, &QAbstractItemModel::rowsInserted, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::rowsMoved, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::columnsInserted, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::columnsRemoved, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::columnsMoved, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::modelReset, this, &TGradeAjuste::MarcarConteudoAlterado);
    connect(modelo, &QAbstractItemModel::layoutChanged, this, &TGradeAjuste::MarcarConteudoAlterado);
}

TGradeAjuste::~TGradeAjuste()
{
    if (FViewport)
        FViewport->removeEventFilter(this);
    FGrade->removeEventFilter(this);
}

void TGradeAjuste::Configurar(int AColunaPrincipal, const QList<int> &AColunasADireita,
                              const QList<int> &AColunasCentralizadas)
{
    FColunaPrincipal = AColunaPrincipal;
    FColunasADireita = AColunasADireita;
    FColunasCentralizadas = AColunasCentralizadas;
    MarcarConteudoAlterado();
    Ajustar();
    FGrade->viewport()->update();
    FGrade->horizontalHeader()->viewport()->update();
}

void TGradeAjuste::DefinirColunasDeNomes(const QList<int> &AColunas)
{
    FColunasDeNomes = AColunas;
    Ajustar();
    FGrade->viewport()->update();
}

void TGradeAjuste::DefinirColunasDeValores(const QList<int> &AColunas)
{
    FColunasDeValores = AColunas;
    Ajustar();
    FGrade->viewport()->update();
}

TEspecieColuna TGradeAjuste::EspecieColuna(int AColuna) const
{
    if (ColunaDeNome(AColuna))
        return TEspecieColuna::Nome;
    if (FColunasDeValores.contains(AColuna) || FColunasADireita.contains(AColuna) ||
        FColunasCentralizadas.contains(AColuna))
        return TEspecieColuna::Valor;
    return TEspecieColuna::TextoLivre;
}

QString NomeEspecieColuna(TEspecieColuna AEspecie)
{
    switch (AEspecie) {
    case TEspecieColuna::Valor:
        return QStringLiteral("valor");
    case TEspecieColuna::Nome:
        return QStringLiteral("nome");
    case TEspecieColuna::TextoLivre:
        break;
    }
    return QStringLiteral("texto livre");
}

void TGradeAjuste::DistribuirMatriz(int ALarguraRotulo)
{
    FLarguraRotuloMatriz = std::max(ALarguraRotulo, 1);
    Ajustar();
}

void TGradeAjuste::AplicarAzulDeAcao(const TGradeConfigurarCelula &AConfigurar)
{
    FConfigurarCelula = AConfigurar;
    FAzulDeAcao = true;
    MarcarConteudoAlterado();
    FGrade->setFrameShape(QFrame::NoFrame);
    FGrade->setShowGrid(false);
    FGrade->verticalHeader()->setDefaultSectionSize(44);
    FGrade->horizontalHeader()->setFixedHeight(AlturaCabecalhoAzul);
    FCabecalhoDuasLinhas = false;
    Ajustar();
    FGrade->viewport()->update();
    FGrade->horizontalHeader()->viewport()->update();
}

int TGradeAjuste::LarguraLinhaGrade() const
{
    // Qt draws a grid line inside the section it follows, so the sections alone fill the client width.
    return 0;
}

bool TGradeAjuste::Editavel() const
{
    return FGrade->editTriggers() != QAbstractItemView::NoEditTriggers;
}

QString TGradeAjuste::TextoCelula(int AColuna, int ALinha) const
{
    if (ALinha < 0)
        return TextoCabecalho(FGrade, AColuna);
    const QTableWidgetItem *item = FGrade->item(ALinha, AColuna);
    return item ? item->text() : QString();
}

TGradeCelulaVisual TGradeAjuste::VisualCelula(int AColuna, int ALinha) const
{
    TGradeCelulaVisual visual;
    visual.CorTexto = CorPaleta(4);
    visual.TamanhoFonte = 14;
    if (ALinha < 0) {
        visual.CorTexto = CorPaleta(5);
        visual.TamanhoFonte = 12;
    } else if (FConfigurarCelula)
        FConfigurarCelula(AColuna, ALinha, visual);
    return visual;
}

QFont TGradeAjuste::FonteCelula(const TGradeCelulaVisual &AVisual) const
{
    QFont fonte = FGrade->font();
    fonte.setFamilies(FamiliasFontePadrao());
    fonte.setStyle(QFont::StyleNormal);
    fonte.setUnderline(false);
    fonte.setStrikeOut(false);
    fonte.setWeight(AVisual.Semibold ? QFont::DemiBold : QFont::Normal);
    if (AVisual.TamanhoFonte > 0)
        fonte.setPointSize(AVisual.TamanhoFonte);
    return fonte;
}

// Whole pixels, rounded up: QFontMetrics rounds the advance down, and a text given exactly that width is
// elided ("Sim" drawn as "S…" in a badge).
static int LarguraTexto(const QFont &AFonte, const QString &ATexto)
{
    return int(std::ceil(QFontMetricsF(AFonte).horizontalAdvance(ATexto)));
}

void TGradeAjuste::MarcarConteudoAlterado()
{
    EsquecerTextosPreenchidos();
    FConteudoAlterado = true;
    FPrimeiraLinhaAlterada = -1;
    FUltimaLinhaAlterada = -1;
}

void TGradeAjuste::EsquecerTextosPreenchidos() const
{
    FTextosPreenchidos = QList<QString>();
    FLinhasPreenchidas = -1;
    FColunasPreenchidas = 0;
}

void TGradeAjuste::TextosPreenchidos(int ALinhas, int AColunas, QList<QString> ATextos)
{
    MarcarConteudoAlterado();
    FTextosPreenchidos = std::move(ATextos);
    FLinhasPreenchidas = ALinhas;
    FColunasPreenchidas = AColunas;
}

void TGradeAjuste::MarcarLinhasAlteradas(int APrimeira, int AUltima)
{
    EsquecerTextosPreenchidos();
    if (FConteudoAlterado)
        return;
    if (APrimeira < 0 || AUltima < APrimeira) {
        MarcarConteudoAlterado();
        return;
    }
    if (FPrimeiraLinhaAlterada < 0) {
        FPrimeiraLinhaAlterada = APrimeira;
        FUltimaLinhaAlterada = AUltima;
    } else {
        FPrimeiraLinhaAlterada = std::min(FPrimeiraLinhaAlterada, APrimeira);
        FUltimaLinhaAlterada = std::max(FUltimaLinhaAlterada, AUltima);
    }
}

// What is known of one font at one resolution: its measure and the widths measured in it, kept for every grid
// that draws in that font for as long as the program runs (a page opened anew measures only what no page
// measured before).
struct TGradeMedidasFonte
{
    explicit TGradeMedidasFonte(const QFont &AFonte)
        : Medida(AFonte)
    {}
    TMedidaTexto Medida;
    QHash<QString, int> Larguras;
};

namespace {

// Pages of ever new texts would otherwise keep every width measured: past this many in one font, the font
// starts afresh.
constexpr qsizetype CMaximoLargurasFonte = 1 << 17;

using TMedidasPorFonte = QHash<QString, std::shared_ptr<TGradeMedidasFonte>>;

// The fonts' measures live with the application object: its end lets them go (a font engine outliving the
// application would be freed after the font system that made it).
TMedidasPorFonte *&MedidasPorFonte()
{
    static TMedidasPorFonte *medidas = nullptr;
    if (!medidas) {
        medidas = new TMedidasPorFonte;
        qAddPostRoutine([] {
            delete medidas;
            medidas = nullptr;
        });
    }
    return medidas;
}

} // namespace

void EsquecerLargurasMedidas()
{
    MedidasPorFonte()->clear();
}

// AVisual null: the grid's own font.
int TGradeAjuste::LarguraMedida(int AVariante, const TGradeCelulaVisual *AVisual, const QString &ATexto,
                                bool ADepois) const
{
    std::shared_ptr<TGradeMedidasFonte> &fonte = FLarguras[AVariante];
    if (!fonte) {
        const QFont daVariante = AVisual ? FonteCelula(*AVisual) : FGrade->font();
        const QString chave = daVariante.key() + QLatin1Char('@') + QString::number(FGrade->logicalDpiX());
        std::shared_ptr<TGradeMedidasFonte> &comum = (*MedidasPorFonte())[chave];
        if (!comum)
            comum = std::make_shared<TGradeMedidasFonte>(daVariante);
        fonte = comum;
    }
    const auto achada = fonte->Larguras.constFind(ATexto);
    if (achada != fonte->Larguras.cend())
        return *achada;
    qint64 avanco = 0;
    if (ADepois && !fonte->Medida.AvancoConhecido(ATexto, avanco))
        return -1;
    ++FLargurasMedidas;
    if (fonte->Larguras.size() >= CMaximoLargurasFonte)
        fonte->Larguras.clear();
    const int largura = ADepois ? TMedidaTexto::EmPixels(avanco) : fonte->Medida.Largura(ATexto);
    fonte->Larguras.insert(ATexto, largura);
    return largura;
}

void TGradeAjuste::FormarPendentes() const
{
    for (const std::shared_ptr<TGradeMedidasFonte> &fonte : std::as_const(FLarguras))
        if (fonte)
            fonte->Medida.FormarPendentes();
}

QString TGradeAjuste::ChaveFonte() const
{
    return FGrade->font().key() + QLatin1Char('@') + QString::number(FGrade->logicalDpiX());
}

// False when the font or the resolution changed: every width measured before is gone.
bool TGradeAjuste::ValidarLarguras() const
{
    const QString chave = ChaveFonte();
    if (chave == FChaveFonte)
        return true;
    FLarguras.clear();
    FChaveFonte = chave;
    return false;
}

// A data cell's text width, measured once per font: the plain look's cells share the grid's font, the
// action-blue look's cells one font per size and weight the page's callback gives them.
int TGradeAjuste::LarguraTextoDados(int AColuna, int ALinha, const QString &ATexto, bool ADepois) const
{
    if (ATexto.isEmpty())
        return 0;
    if (!FAzulDeAcao)
        return LarguraMedida(0, nullptr, ATexto, ADepois);
    const TGradeCelulaVisual visual = VisualCelula(AColuna, ALinha);
    int largura = LarguraNoVisual(visual, ATexto, ADepois);
    if (largura >= 0 && visual.Selo)
        largura += 2 * 7;
    return largura;
}

// A text's width in the action-blue look's font for AVisual (its size and weight), measured once.
int TGradeAjuste::LarguraNoVisual(const TGradeCelulaVisual &AVisual, const QString &ATexto,
                                  bool ADepois) const
{
    const int variante = 1 + 2 * std::max(AVisual.TamanhoFonte, 0) + (AVisual.Semibold ? 1 : 0);
    return LarguraMedida(variante, &AVisual, ATexto, ADepois);
}

int TGradeAjuste::LarguraTextoCelula(int AColuna, int ALinha) const
{
    const QString texto = TextoCelula(AColuna, ALinha);
    if (ALinha >= 0) {
        ++FTextosLidos;
        ValidarLarguras();
        return LarguraTextoDados(AColuna, ALinha, texto);
    }
    return LarguraTexto(FonteCabecalho(AColuna), texto);
}

static qint64 PotenciaAssinatura(qint64 AExpoente)
{
    qint64 resultado = 1;
    qint64 base = 31;
    for (; AExpoente > 0; AExpoente >>= 1) {
        if (AExpoente & 1)
            resultado = resultado * base % 1000000007;
        base = base * base % 1000000007;
    }
    return resultado;
}

// The reading of the rows changed since the last one, when nothing else changed: each of their cells takes
// its new length into the signature (the cell's term in the sum the row-by-row hash makes) and its new width
// into its column's widest, which is found again among the kept widths when the widest cell got narrower.
// False when a whole reading is due instead.
bool TGradeAjuste::LerLinhasAlteradas() const
{
    const int linhas = FGrade->rowCount();
    const int colunas = FGrade->columnCount();
    const qint64 celulas = qint64(linhas) * colunas;
    if (FPrimeiraLinhaAlterada < 0 || FUltimaLinhaAlterada >= linhas || FComprimentos.size() != celulas ||
        FMaiorTexto.size() != colunas || !ValidarLarguras())
        return false;
    QList<bool> recontar(colunas, false);
    for (int linha = FPrimeiraLinhaAlterada; linha <= FUltimaLinhaAlterada; ++linha)
        for (int coluna = 0; coluna < colunas; ++coluna) {
            const qint64 celula = qint64(linha) * colunas + coluna;
            const QTableWidgetItem *item = FGrade->item(linha, coluna);
            int comprimento = 0;
            int largura = 0;
            if (item) {
                ++FTextosLidos;
                const QString texto = item->text();
                comprimento = int(texto.size());
                largura = LarguraTextoDados(coluna, linha, texto);
            }
            const int comprimentoAntigo = FComprimentos.at(celula);
            if (comprimento != comprimentoAntigo) {
                const qint64 diferenca = (comprimento - comprimentoAntigo + 1000000007) % 1000000007;
                FAssinaturaAtual =
                    (FAssinaturaAtual + diferenca * PotenciaAssinatura(celulas - 1 - celula)) % 1000000007;
                FComprimentos[celula] = comprimento;
            }
            const int larguraAntiga = FLargurasCelulas.at(celula);
            FLargurasCelulas[celula] = largura;
            if (largura >= FMaiorTexto.at(coluna))
                FMaiorTexto[coluna] = largura;
            else if (larguraAntiga == FMaiorTexto.at(coluna))
                recontar[coluna] = true;
        }
    for (int coluna = 0; coluna < colunas; ++coluna) {
        if (!recontar.at(coluna))
            continue;
        int maior = 0;
        for (int linha = 0; linha < linhas; ++linha)
            maior = std::max(maior, FLargurasCelulas.at(qint64(linha) * colunas + coluna));
        FMaiorTexto[coluna] = maior;
    }
    return true;
}

// One reading of every data cell after a change: the signature and each column's widest text together.
void TGradeAjuste::LerConteudo() const
{
    if (!FConteudoAlterado && FPrimeiraLinhaAlterada < 0)
        return;
    FLidoDesdeAjuste = true;
    if (!FConteudoAlterado && LerLinhasAlteradas()) {
        FPrimeiraLinhaAlterada = -1;
        FUltimaLinhaAlterada = -1;
        return;
    }
    const int linhas = FGrade->rowCount();
    const int colunas = FGrade->columnCount();
    ValidarLarguras();
    FMaiorTexto.fill(0, colunas);
    FComprimentos.fill(0, qint64(linhas) * colunas);
    FLargurasCelulas.fill(0, qint64(linhas) * colunas);
    // The fill's own texts when the grid is as the fill left it: the same texts the items hold, without
    // asking every item for its text again.
    const bool doPreenchimento = FLinhasPreenchidas == linhas && FColunasPreenchidas <= colunas &&
                                 FTextosPreenchidos.size() == qint64(linhas) * FColunasPreenchidas;
    const int preenchidas = FColunasPreenchidas;
    // A text with pairs no grid shaped yet in its font waits: once every cell is read, one line for each
    // font shapes all of them, then those texts are measured.
    struct TCelulaAdiada
    {
        int Coluna;
        int Linha;
        QString Texto;
    };
    QList<TCelulaAdiada> adiadas;
    const auto Largura = [this, colunas](int AColuna, int ALinha, int ALargura) {
        FLargurasCelulas[qint64(ALinha) * colunas + AColuna] = ALargura;
        FMaiorTexto[AColuna] = std::max(FMaiorTexto.at(AColuna), ALargura);
    };
    const auto Celula = [this, colunas, &adiadas, &Largura](int AColuna, int ALinha, const QString &ATexto) {
        FComprimentos[qint64(ALinha) * colunas + AColuna] = int(ATexto.size());
        const int largura = LarguraTextoDados(AColuna, ALinha, ATexto, true);
        if (largura < 0)
            adiadas.append({AColuna, ALinha, ATexto});
        else
            Largura(AColuna, ALinha, largura);
        return int(ATexto.size());
    };
    if (doPreenchimento)
        FAssinaturaAtual =
            AssinaturaConteudoGrade(linhas, colunas, [this, &Celula, preenchidas](int AColuna, int ALinha) {
                if (AColuna >= preenchidas)
                    return 0;
                return Celula(AColuna, ALinha, FTextosPreenchidos.at(qint64(ALinha) * preenchidas + AColuna));
            });
    else
        FAssinaturaAtual = AssinaturaConteudoGrade(linhas, colunas, [this, &Celula](int AColuna, int ALinha) {
            const QTableWidgetItem *item = FGrade->item(ALinha, AColuna);
            if (!item)
                return 0;
            ++FTextosLidos;
            return Celula(AColuna, ALinha, item->text());
        });
    if (!adiadas.isEmpty()) {
        FormarPendentes();
        for (const TCelulaAdiada &adiada : std::as_const(adiadas))
            Largura(adiada.Coluna, adiada.Linha,
                    LarguraTextoDados(adiada.Coluna, adiada.Linha, adiada.Texto));
    }
    EsquecerTextosPreenchidos();
    FConteudoAlterado = false;
    FPrimeiraLinhaAlterada = -1;
    FUltimaLinhaAlterada = -1;
}

qint64 TGradeAjuste::AssinaturaAtual() const
{
    LerConteudo();
    return FAssinaturaAtual;
}

int TGradeAjuste::LarguraCabecalho(int AColuna) const
{
    return LarguraTextoCelula(AColuna, -1) + 2 * Preenchimento() + 2;
}

int TGradeAjuste::LarguraCabecalhoQuebrado(int AColuna) const
{
    return LarguraTituloEmDuasLinhas(FonteCabecalho(AColuna), TextoCelula(AColuna, -1)) +
           2 * Preenchimento() + 2;
}

QFont TGradeAjuste::FonteCabecalho(int AColuna) const
{
    return FAzulDeAcao ? FonteCelula(VisualCelula(AColuna, -1)) : FonteSemiboldDaGrade(FGrade);
}

void TGradeAjuste::DefinirCabecalhoDuasLinhas(bool ADuasLinhas)
{
    if (ADuasLinhas == FCabecalhoDuasLinhas)
        return;
    FCabecalhoDuasLinhas = ADuasLinhas;
    QHeaderView *cabecalho = FGrade->horizontalHeader();
    const int umaLinha = FAzulDeAcao ? AlturaCabecalhoAzul : cabecalho->sizeHint().height();
    if (ADuasLinhas)
        cabecalho->setFixedHeight(umaLinha + QFontMetrics(FonteCabecalho(0)).lineSpacing());
    else if (FAzulDeAcao)
        cabecalho->setFixedHeight(AlturaCabecalhoAzul);
    else {
        cabecalho->setMinimumHeight(0);
        cabecalho->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    cabecalho->viewport()->update();
}

int TGradeAjuste::LarguraConteudo(int AColuna) const
{
    LerConteudo();
    const int maior = FMaiorTexto.value(AColuna);
    return maior > 0 ? maior + 2 + 2 * Preenchimento() : 0;
}

bool TGradeAjuste::CelulaTruncada(int AColuna, int ALinha) const
{
    const int texto = ALinha < 0 && FCabecalhoDuasLinhas
                          ? LarguraTituloEmDuasLinhas(FonteCabecalho(AColuna), TextoCelula(AColuna, ALinha))
                          : LarguraTextoCelula(AColuna, ALinha);
    return FGrade->columnWidth(AColuna) - 2 * Preenchimento() < texto;
}

void TGradeAjuste::AtualizarPreferidas()
{
    const int n = FGrade->columnCount();
    const int conhecidas = int(FPreferidas.size());
    const int ppi = FGrade->logicalDpiX();
    FPreferidas.resize(n);
    FAplicadas.resize(n);
    for (int j = 0; j < n; ++j) {
        const int atual = FGrade->columnWidth(j);
        if (j >= conhecidas || (ppi == FUltimoPPI && atual != FAplicadas.at(j))) {
            FPreferidas[j] = atual;
            FAplicadas[j] = atual;
        }
    }
    FUltimoPPI = ppi;
}

QList<TGradeMedidaColuna> TGradeAjuste::Medidas() const
{
    QList<TGradeMedidaColuna> medidas;
    for (int j = 0; j < FGrade->columnCount(); ++j) {
        TGradeMedidaColuna medida;
        medida.Preferida = FPreferidas.value(j);
        medida.Nome = FColunasDeNomes.contains(j);
        medida.Valor = EspecieColuna(j) == TEspecieColuna::Valor;
        if (medida.Preferida > 0) {
            medida.Cabecalho = LarguraCabecalho(j);
            medida.Conteudo = LarguraConteudo(j);
            if (!FGrade->horizontalHeader()->isHidden())
                medida.CabecalhoQuebrado = LarguraCabecalhoQuebrado(j);
        }
        medidas.append(medida);
    }
    return medidas;
}

int TGradeAjuste::LarguraSemCortes() const
{
    if (FLarguraRotuloMatriz >= 1)
        return 0;
    const QList<TGradeMedidaColuna> medidas = Medidas();
    if (!ModoConteudoGrade(medidas, Editavel()))
        return 0;
    int largura = LarguraLinhaGrade();
    for (qsizetype j = 0; j < medidas.size(); ++j) {
        const TGradeMedidaColuna &m = medidas.at(j);
        if (m.Preferida > 0)
            largura += std::max(ConteudoAMostrar(m, m.Nome || j == FColunaPrincipal), m.Cabecalho) +
                       LarguraLinhaGrade();
    }
    return largura;
}

int LarguraGradeSemCortes(const QTableWidget *AGrade)
{
    const TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    const int colunas = ajuste ? ajuste->LarguraSemCortes() : 0;
    return colunas > 0 ? colunas + AGrade->width() - AGrade->viewport()->width() : 0;
}

void TGradeAjuste::Ajustar()
{
    if (FAjustando || !FGrade->testAttribute(Qt::WA_WState_Created))
        return;
    FAjustando = true;
    struct TFimAjuste
    {
        bool &Marca;
        ~TFimAjuste() { Marca = false; }
    } fim{FAjustando};
    ++FQuantidadeAjustes;
    FFonteAlterada = false;
    AtualizarPreferidas();
    const int cliente = FGrade->viewport()->width();
    QList<int> larguras;
    if (FLarguraRotuloMatriz >= 1)
        larguras = CalcularLargurasMatriz(FGrade->columnCount(), FLarguraRotuloMatriz,
                                          FGrade->columnCount() > 0 ? LarguraCabecalho(0) : 0, cliente,
                                          LarguraLinhaGrade());
    else {
        const QList<TGradeMedidaColuna> medidas = Medidas();
        bool duasLinhas = false;
        larguras = CalcularLargurasGradeComTitulos(medidas, ModoConteudoGrade(medidas, Editavel()), cliente,
                                                   LarguraLinhaGrade(), FColunaPrincipal, duasLinhas);
        DefinirCabecalhoDuasLinhas(duasLinhas);
    }
    for (int j = 0; j < larguras.size(); ++j) {
        if (larguras.at(j) < 0)
            continue;
        if (FGrade->columnWidth(j) != larguras.at(j))
            FGrade->setColumnWidth(j, larguras.at(j));
        FAplicadas[j] = larguras.at(j);
    }
    FAssinatura = AssinaturaAtual();
    FLidoDesdeAjuste = false;
}

void TGradeAjuste::DesenharCelula(QPainter &APintor, const QRect &ARect, int AColuna, int ALinha,
                                  bool ASelecionada, bool AFocada) const
{
    const bool fixa = ALinha < 0;
    const QString texto = TextoCelula(AColuna, ALinha);
    // A data cell's text was measured in its font for the fitting: that width tells whether it fits, when the
    // widths kept are the grid's font's (checked once a paint).
    const bool medida = !fixa && !texto.isEmpty() && FLargurasServemPintura;
    if (!FAzulDeAcao) {
        const bool linhaInteira = FGrade->selectionBehavior() == QAbstractItemView::SelectRows;
        const bool selecionada = !fixa && ASelecionada && !(AFocada && !linhaInteira);
        DesenharCelulaPlana(APintor, ARect, texto, fixa ? FonteSemiboldDaGrade(FGrade) : FGrade->font(), fixa,
                            selecionada, !fixa && AFocada && !selecionada, FColunasADireita.contains(AColuna),
                            medida ? LarguraMedida(0, nullptr, texto) : -1, fixa && FCabecalhoDuasLinhas);
        return;
    }
    const TGradeCelulaVisual visual = VisualCelula(AColuna, ALinha);
    const bool selecionada = !fixa && ASelecionada;
    const QColor fundo = fixa ? CorPaleta(2) : selecionada ? CorPaleta(12) : CorPaleta(1);
    APintor.fillRect(ARect, fundo);
    const QFont fonte = FonteCelula(visual);
    APintor.setFont(fonte);
    APintor.fillRect(QRect(ARect.left(), ARect.bottom(), ARect.width(), 1), CorPaleta(6));
    QRect retanguloTexto = ARect.adjusted(10, 0, -10, 0);
    const int larguraTexto = texto.isEmpty() ? 0
                             : medida        ? LarguraNoVisual(visual, texto)
                                             : LarguraTexto(fonte, texto);
    if (visual.Selo && !texto.isEmpty()) {
        const int centro = ARect.top() + ARect.height() / 2;
        const int direita =
            std::min(retanguloTexto.left() + larguraTexto + 2 * 7, retanguloTexto.right() + 1);
        const QRect selo(QPoint(retanguloTexto.left(), centro - 13), QPoint(direita - 1, centro + 12));
        PreencherRetanguloArredondado(APintor, selo, 5, fundo, visual.CorSelo, true);
        retanguloTexto = selo.adjusted(7, 0, -7, 0);
    }
    Qt::Alignment alinhamento = Qt::AlignLeft;
    if (FColunasCentralizadas.contains(AColuna) || (FLarguraRotuloMatriz >= 1 && AColuna > 0))
        alinhamento = Qt::AlignHCenter;
    else if (FColunasADireita.contains(AColuna))
        alinhamento = Qt::AlignRight;
    APintor.setPen(visual.CorTexto);
    DesenharLinhasTexto(APintor, retanguloTexto,
                        fixa && FCabecalhoDuasLinhas ? LinhasTituloGrade(fonte, texto, retanguloTexto.width())
                                                     : QStringList{texto},
                        alinhamento, larguraTexto);
    if (selecionada && AColuna == 0)
        APintor.fillRect(QRect(ARect.left(), ARect.top(), 3, ARect.height()), CorPaleta(11));
}

bool TGradeAjuste::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AObjeto == FViewport) {
        switch (AEvento->type()) {
        case QEvent::ToolTip: {
            const auto *ajuda = static_cast<QHelpEvent *>(AEvento);
            const QModelIndex indice = FGrade->indexAt(ajuda->pos());
            if (indice.isValid() && CelulaTruncada(indice.column(), indice.row())) {
                MostrarDicaNaTela(*ajuda, TextoCelula(indice.column(), indice.row()), FViewport,
                                  FGrade->visualRect(indice));
                return true;
            }
            break;
        }
        case QEvent::Paint:
            // Any text changed since the last fitting, even to one of the same length, fits again: a record
            // renamed to wider letters would otherwise stay cut.
            if (!FAjustando) {
                LerConteudo();
                if (FFonteAlterada || FGrade->logicalDpiX() != FUltimoPPI || FLidoDesdeAjuste)
                    Ajustar();
            }
            FLargurasServemPintura = ChaveFonte() == FChaveFonte;
            break;
        case QEvent::Resize:
            Ajustar();
            break;
        default:
            break;
        }
    } else if (AObjeto == FGrade && AEvento->type() == QEvent::Show)
        Ajustar();
    else if (AObjeto == FGrade && AEvento->type() == QEvent::FontChange) {
        // Same texts, other widths: measured again and fitted at the next paint.
        FFonteAlterada = true;
        FConteudoAlterado = true;
    }
    return QObject::eventFilter(AObjeto, AEvento);
}

TGradeAjuste *AjusteDaGrade(const QTableWidget *AGrade)
{
    return AGrade ? AGrade->findChild<TGradeAjuste *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void PreencherGradeTextos(QTableWidget *AGrade, int ALinhas, int AColunas,
                          const std::function<QString(int ALinha, int AColuna)> &ATexto)
{
    const bool ordenada = AGrade->isSortingEnabled();
    if (ordenada)
        AGrade->setSortingEnabled(false);
    const bool atualizando = AGrade->updatesEnabled();
    AGrade->setUpdatesEnabled(false);
    AGrade->clearContents();
    AGrade->setRowCount(std::max(1, ALinhas));
    QAbstractItemModel *modelo = AGrade->model();
    const int colunas = std::min(AColunas, AGrade->columnCount());
    TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    QList<QString> textos;
    if (ajuste)
        textos.reserve(qsizetype(ALinhas) * colunas);
    {
        // Each cell written would tell the view, which looks its rectangle up, and the fitting on its own.
        const QSignalBlocker bloqueio(modelo);
        for (int linha = 0; linha < ALinhas; ++linha)
            for (int coluna = 0; coluna < colunas; ++coluna) {
                QString texto = ATexto(linha, coluna);
                if (ajuste)
                    textos.append(texto);
                AGrade->setItem(linha, coluna, new QTableWidgetItem(std::move(texto)));
            }
    }
    if (ALinhas > 0 && colunas > 0)
        emit modelo->dataChanged(modelo->index(0, 0), modelo->index(ALinhas - 1, colunas - 1));
    // The fitting takes the texts as written (a sorted grid reorders its rows below, and they are dropped).
    if (ajuste && ALinhas > 0)
        ajuste->TextosPreenchidos(ALinhas, colunas, std::move(textos));
    AGrade->setUpdatesEnabled(atualizando);
    if (ordenada)
        AGrade->setSortingEnabled(true);
}

void EscreverLinhaGrade(QTableWidget *AGrade, int ALinha, int AColunas,
                        const std::function<QString(int AColuna)> &ATexto)
{
    QAbstractItemModel *modelo = AGrade->model();
    const int colunas = std::min(AColunas, AGrade->columnCount());
    if (ALinha < 0 || ALinha >= AGrade->rowCount() || colunas <= 0)
        return;
    {
        const QSignalBlocker bloqueio(modelo);
        for (int coluna = 0; coluna < colunas; ++coluna) {
            if (QTableWidgetItem *item = AGrade->item(ALinha, coluna))
                item->setText(ATexto(coluna));
            else
                AGrade->setItem(ALinha, coluna, new QTableWidgetItem(ATexto(coluna)));
        }
    }
    emit modelo->dataChanged(modelo->index(ALinha, 0), modelo->index(ALinha, colunas - 1));
}

void AplicarDesenhoGrade(QTableWidget *AGrade)
{
    if (!AGrade->findChild<TGradeDesenho *>(QString(), Qt::FindDirectChildrenOnly))
        new TGradeDesenho(AGrade);
}

void ConfigurarAjusteGrade(QTableWidget *AGrade, int AColunaPrincipal, const QList<int> &AColunasADireita,
                           const QList<int> &AColunasCentralizadas)
{
    TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    if (!ajuste)
        ajuste = new TGradeAjuste(AGrade);
    ajuste->Configurar(AColunaPrincipal, AColunasADireita, AColunasCentralizadas);
}

void DefinirColunasDeNomesGrade(QTableWidget *AGrade, const QList<int> &AColunas)
{
    TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    if (!ajuste)
        throw EInvalidOpException(
            QStringLiteral("Configure o ajuste da grade antes de dizer as colunas de nomes."));
    ajuste->DefinirColunasDeNomes(AColunas);
}

void DefinirColunasDeValoresGrade(QTableWidget *AGrade, const QList<int> &AColunas)
{
    TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    if (!ajuste)
        throw EInvalidOpException(
            QStringLiteral("Configure o ajuste da grade antes de dizer as colunas de valores."));
    ajuste->DefinirColunasDeValores(AColunas);
}

void DistribuirMatrizGrade(QTableWidget *AGrade, int ALarguraRotulo)
{
    TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    if (!ajuste)
        throw EInvalidOpException(
            QStringLiteral("Configure o ajuste da grade antes de distribuir a matriz."));
    ajuste->DistribuirMatriz(ALarguraRotulo);
}

void AplicarAzulDeAcaoGrade(QTableWidget *AGrade, const TGradeConfigurarCelula &AConfigurar)
{
    TGradeAjuste *ajuste = AjusteDaGrade(AGrade);
    if (!ajuste)
        throw EInvalidOpException(QStringLiteral("Configure o ajuste da grade antes de aplicar a consulta."));
    ajuste->AplicarAzulDeAcao(AConfigurar);
}

namespace {

// Keeps a grid as high as its rows need: the height asked for at once from the header's and frame's sizes,
// then set again from what the grid really gives its rows whenever its viewport changes size (the header
// restyled, a sideways scroll bar shown or gone).
class TGradeLinhasVisiveis final : public QObject
{
public:
    TGradeLinhasVisiveis(QTableView *AGrade, int ALinhas)
        : QObject(AGrade)
        , FGrade(AGrade)
        , FLinhas(ALinhas)
    {
        setObjectName(NomeObjeto());
        AGrade->viewport()->installEventFilter(this);
    }

    static QString NomeObjeto() { return QStringLiteral("qv_linhas_visiveis"); }

    int Linhas() const { return FLinhas; }

    void Definir(int ALinhas)
    {
        FLinhas = ALinhas;
        const QHeaderView *cabecalho = FGrade->horizontalHeader();
        const int alturaCabecalho =
            cabecalho->isHidden()
                ? 0
                : std::clamp(cabecalho->sizeHint().height(), cabecalho->minimumHeight(),
                             std::max(cabecalho->minimumHeight(), cabecalho->maximumHeight()));
        const QScrollBar *barra = FGrade->horizontalScrollBar();
        const int alturaBarra = barra->isVisibleTo(FGrade) ? barra->sizeHint().height() : 0;
        FGrade->setFixedHeight(2 * FGrade->frameWidth() + alturaCabecalho + alturaBarra + AlturaLinhas());
    }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        // What the grid keeps around its rows, as laid out now, plus the rows.
        if (AEvento->type() == QEvent::Resize && AObjeto == FGrade->viewport()) {
            const int altura = FGrade->height() - FGrade->viewport()->height() + AlturaLinhas();
            if (altura != FGrade->height())
                FGrade->setFixedHeight(altura);
        }
        return QObject::eventFilter(AObjeto, AEvento);
    }

private:
    int AlturaLinhas() const { return FLinhas * FGrade->verticalHeader()->defaultSectionSize(); }

    QTableView *FGrade;
    int FLinhas;
};

TGradeLinhasVisiveis *LinhasVisiveisDaGrade(const QTableView *AGrade)
{
    return dynamic_cast<TGradeLinhasVisiveis *>(
        AGrade->findChild<QObject *>(TGradeLinhasVisiveis::NomeObjeto(), Qt::FindDirectChildrenOnly));
}

} // namespace

void DefinirLinhasVisiveisGrade(QTableView *AGrade, int ALinhas)
{
    TGradeLinhasVisiveis *linhas = LinhasVisiveisDaGrade(AGrade);
    if (!linhas)
        linhas = new TGradeLinhasVisiveis(AGrade, ALinhas);
    linhas->Definir(std::max(ALinhas, 1));
}

int LinhasVisiveisGrade(const QTableView *AGrade)
{
    const TGradeLinhasVisiveis *linhas = LinhasVisiveisDaGrade(AGrade);
    return linhas ? linhas->Linhas() : 0;
}

int AlturaListaMarcacao(int AAltura, int AAlturaCliente, bool ABarraHorizontal, int AAlturaBarra,
                        int AColunas, int AQuantidadeItens, int AAlturaItem)
{
    const int colunas = std::max(AColunas, 1);
    const int linhas = (colunas + AQuantidadeItens - 1) / colunas;
    int altura = AAltura - AAlturaCliente;
    if (ABarraHorizontal)
        altura -= AAlturaBarra;
    altura += std::max(linhas, 1) * AAlturaItem;
    if (AColunas > 0)
        altura += AAlturaBarra;
    return altura;
}

void AjustarAlturaListaMarcacao(TCampoListaMarcacao *ALista, TPainelSuperficie *APainel)
{
    const int barra = ALista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ALista);
    const int alturaItem = ALista->count() > 0 ? ALista->sizeHintForRow(0) : ALista->fontMetrics().height();
    const int nova = AlturaListaMarcacao(ALista->height(), ALista->viewport()->height(),
                                         ALista->horizontalScrollBar()->isVisible(), barra, 0,
                                         ALista->count(), alturaItem);
    const int diferenca = nova - ALista->height();
    if (diferenca != 0) {
        ALista->resize(ALista->width(), nova);
        if (APainel)
            APainel->resize(APainel->width(), APainel->height() + diferenca);
    }
    ALista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ConfigurarGradeSelecaoLinhas(QTableWidget *AGrade)
{
    AGrade->setRowCount(1);
    AGrade->verticalHeader()->hide();
    AGrade->horizontalHeader()->show();
    AGrade->verticalHeader()->setDefaultSectionSize(34);
    AGrade->setShowGrid(true);
    AGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    AGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    AGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt scrolls while the thumb is dragged (thumb tracking) by default.
    AGrade->verticalScrollBar()->setTracking(true);
    AGrade->horizontalScrollBar()->setTracking(true);
}
