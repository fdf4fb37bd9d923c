/*
 * Turns SVG resources into single-colour icons that are drawn on demand and put on buttons. The
 * first request for a shared list reads each named resource through the replaceable reader, checks
 * it and wraps it in a QIcon whose engine keeps the item alive. Painting such an icon goes through
 * the engine's cache and, on a miss, to the item, which parses and tints the SVG. The reader and
 * the shared collection with its two lists are function-local statics, so a replaced reader
 * affects the shared icons only if set before they are built, or after LiberarIcones.
 */
#include "framework/ui/icones.h"

#include "framework/base/formatar.h"
#include "framework/ui/botao.h"
#include "resources/recursos.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

const QString PrefixoRecursos = QStringLiteral(":/recursos/");
const QString NomeLogomarcaAcesso = QStringLiteral("QUELVORA_LOGOMARCA_ACESSO");
const char *const PropriedadeNomeImagem = "NomeImagem";

QByteArray LerRecursoDoPrograma(const QString &ANome)
{
    InicializarRecursos();
    QFile Arquivo(PrefixoRecursos + ANome);
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EResNotFound(Formatar(QStringLiteral("Recurso %s não encontrado."), ANome));
    return Arquivo.readAll();
}

TLeitorRecursoIcone &LeitorRecursos()
{
    // Built on the first call and empty until DefinirLeitorRecursosIcones fills it, which
    // LerRecurso takes as the program's own resources.
    static TLeitorRecursoIcone Leitor;
    return Leitor;
}

QByteArray LerRecurso(const QString &ANome)
{
    const TLeitorRecursoIcone &Leitor = LeitorRecursos();
    return Leitor ? Leitor(ANome) : LerRecursoDoPrograma(ANome);
}

} // namespace

// One icon's name, tint and source bytes, shared by the collection and the engines of its icons,
// so either may go first.
struct TColecaoIcones::TItem
{
    QString Nome;
    QColor Cor;
    // The drawing as read; parsed again at each size drawn. A parsed drawing kept for the program's life
    // holds its element tree and the paint engine's copies of its paths (about 15 kB an icon) to serve the
    // two or three sizes the screens ever ask for, and every size is drawn once and cached.
    QByteArray Svg;

    QImage Desenhar(const QSize &APixels) const
    {
        // Zero or negative width or height gives a null image; a painter could not open on it.
        if (APixels.isEmpty())
            return QImage();
        QSvgRenderer Renderizador(Svg);
        QImage Imagem(APixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the tint below would colour whatever alpha
        // they happened to have.
        Imagem.fill(Qt::transparent);
        QPainter Pintor(&Imagem);
        Pintor.setRenderHint(QPainter::Antialiasing);
        // The drawing keeps its proportions, centred, so a non-square request never distorts it.
        QSizeF Desenho = QSizeF(Renderizador.defaultSize());
        // A drawing that declares no usable size has no proportions to keep, so it fills the
        // request.
        if (Desenho.isEmpty())
            Desenho = QSizeF(APixels);
        Desenho.scale(QSizeF(APixels), Qt::KeepAspectRatio);
        // For example, a 24x24 drawing asked for at 40x20 scales to 20x20 and starts at x = (40 -
        // 20) / 2 = 10, y = 0.
        const QRectF Destino(
            QPointF((APixels.width() - Desenho.width()) / 2.0, (APixels.height() - Desenho.height()) / 2.0),
            Desenho);
        Renderizador.render(&Pintor, Destino);
        // The fixed colour replaces every colour of the drawing and keeps its coverage (alpha).
        Pintor.setCompositionMode(QPainter::CompositionMode_SourceIn);
        Pintor.fillRect(Imagem.rect(), Cor);
        // Ended by hand because the painter's destructor would run only after the returned image
        // is formed.
        Pintor.end();
        return Imagem;
    }
};

namespace {

// Draws one collection item at whatever size and pixel density Qt asks for, caching what it drew.
class TMotorIconeColecao final : public QIconEngine
{
public:
    explicit TMotorIconeColecao(std::shared_ptr<const TColecaoIcones::TItem> AItem)
        : FItem(std::move(AItem))
    {}

    void paint(QPainter *APintor, const QRect &ARect, QIcon::Mode AModo, QIcon::State AEstado) override
    {
        // The rectangle is in logical units: 20x20 on a device of ratio 1.5 asks for a 30x30
        // pixmap, which is drawn back into the 20x20 rectangle.
        const qreal Escala = APintor->device() ? APintor->device()->devicePixelRatioF() : 1.0;
        APintor->drawPixmap(ARect,
                            scaledPixmap((QSizeF(ARect.size()) * Escala).toSize(), AModo, AEstado, Escala));
    }

    QPixmap pixmap(const QSize &ATamanho, QIcon::Mode AModo, QIcon::State AEstado) override
    {
        return scaledPixmap(ATamanho, AModo, AEstado, 1.0);
    }

    // QIcon asks with the size already in device pixels.
    QPixmap scaledPixmap(const QSize &ATamanho, QIcon::Mode, QIcon::State, qreal AEscala) override
    {
        // The density is part of the key because the cached pixmap carries its ratio: 40x40 at 1
        // and 40x40 at 2 have equal pixels but different logical sizes. Mode and state are left
        // out, so a disabled or checked icon looks the same as a normal one.
        const QString Chave =
            QStringLiteral("%1x%2@%3").arg(ATamanho.width()).arg(ATamanho.height()).arg(AEscala);
        auto Existente = FCache.constFind(Chave);
        if (Existente != FCache.constEnd())
            return *Existente;
        QPixmap Imagem = QPixmap::fromImage(FItem->Desenhar(ATamanho));
        Imagem.setDevicePixelRatio(AEscala);
        FCache.insert(Chave, Imagem);
        return Imagem;
    }

    // A vector drawing can meet any size, so the request is granted unchanged.
    QSize actualSize(const QSize &ATamanho, QIcon::Mode, QIcon::State) override { return ATamanho; }
    QString iconName() override { return FItem->Nome; }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TMotorIconeColecao"); }
    // The copy shares the item but starts with an empty cache, so it draws its sizes again.
    QIconEngine *clone() const override { return new TMotorIconeColecao(FItem); }

private:
    std::shared_ptr<const TColecaoIcones::TItem> FItem;
    QHash<QString, QPixmap> FCache;
};

} // namespace

// Each name serves both as the resource to read and as the key for lookups. Adding one here
// without its resource makes the creation of the shared lists fail as a whole.
QStringList NomesIconesDesktop()
{
    return {
        QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_SUBIR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_DESCER"),
        QStringLiteral("DESKTOP_ICONE_ACAO_CANCELAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_CONFIRMAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_EDITAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_ATUALIZAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_SALVAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_VOLTAR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_ANTERIOR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_PROXIMO"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_EXPANDIR_SIDEBAR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_RECOLHER_SIDEBAR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_ABERTO"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_FECHADO"),
    };
}

TColecaoIcones::TColecaoIcones(const QColor &ACorFixa)
    : FCorFixa(ACorFixa)
{}

TColecaoIcones::~TColecaoIcones() = default;

void TColecaoIcones::Adicionar(const QString &ANome, const QByteArray &ASvg, const QColor &ACorFixa)
{
    auto Item = std::make_shared<TItem>();
    Item->Nome = ANome;
    // An invalid colour, which is the default argument, means the item takes the collection's
    // colour.
    Item->Cor = ACorFixa.isValid() ? ACorFixa : FCorFixa;
    Item->Svg = ASvg;
    // This parse only validates and is thrown away. It comes before both appends, so a refused SVG
    // leaves the collection unchanged.
    if (!QSvgRenderer(ASvg).isValid())
        throw EArgumentException(Formatar(QStringLiteral("O ícone %s não é um SVG válido."), ANome));
    // Both lists grow together, so one index addresses the item and its icon. The engine takes its
    // share of the item before the next line moves it away.
    FIcones.append(QIcon(new TMotorIconeColecao(Item)));
    FItens.append(std::move(Item));
}

// Exact, case-sensitive search from the start; Adicionar accepts repeated names, and the first one
// added is the one found.
int TColecaoIcones::IndicePorNome(const QString &ANome) const
{
    for (int Indice = 0; Indice < FItens.size(); ++Indice)
        if (FItens.at(Indice)->Nome == ANome)
            return Indice;
    return -1;
}

const TColecaoIcones::TItem &TColecaoIcones::Item(int AIndice) const
{
    if (AIndice < 0 || AIndice >= FItens.size())
        throw EArgumentOutOfRangeException(QStringLiteral("AIndice"));
    return *FItens.at(AIndice);
}

QString TColecaoIcones::Nome(int AIndice) const
{
    return Item(AIndice).Nome;
}

QColor TColecaoIcones::CorDoItem(int AIndice) const
{
    return Item(AIndice).Cor;
}

QImage TColecaoIcones::Desenhar(int AIndice, const QSize &ATamanho, qreal AEscala) const
{
    // Logical size times density, rounded: 16x16 at 1.25 gives 20x20 pixels. Nothing is cached
    // here, so each call parses and draws again.
    QImage Imagem = Item(AIndice).Desenhar((QSizeF(ATamanho) * AEscala).toSize());
    Imagem.setDevicePixelRatio(AEscala);
    return Imagem;
}

QIcon TColecaoIcones::Icone(int AIndice) const
{
    // Called only for its range check, which raises EArgumentOutOfRangeException before the icon
    // list is indexed.
    Item(AIndice);
    return FIcones.at(AIndice);
}

// Keeps a reference, not a copy: the collection must outlive the list.
TListaIcones::TListaIcones(const TColecaoIcones &AColecao, int ATamanho)
    : FColecao(AColecao)
    , FTamanho(ATamanho)
{}

QIcon TListaIcones::Icone(const QString &ANome) const
{
    const int Indice = FColecao.IndicePorNome(ANome);
    return Indice < 0 ? QIcon() : FColecao.Icone(Indice);
}

namespace {

// Members are destroyed in reverse order, so the lists go before the collection they refer to.
struct TIconesCompartilhados
{
    std::unique_ptr<TColecaoIcones> Colecao;
    std::unique_ptr<TListaIcones> Lista;
    std::unique_ptr<TListaIcones> ListaPequena;
};

TIconesCompartilhados &IconesCompartilhados()
{
    static TIconesCompartilhados Icones;
    return Icones;
}

// Built into locals and published only whole: a failure leaves the globals empty, so the next call retries.
void GarantirIconesCriados()
{
    TIconesCompartilhados &Icones = IconesCompartilhados();
    // The collection alone tells whether everything exists, since the three pointers are published
    // together.
    if (Icones.Colecao)
        return;
    auto Colecao = std::make_unique<TColecaoIcones>(QColor(0x10, 0x28, 0x2E));
    for (const QString &Nome : NomesIconesDesktop()) {
        const bool Exclusao = Nome == QLatin1String("DESKTOP_ICONE_ACAO_EXCLUIR");
        // The delete icon gets its own colour; the others pass an invalid one and fall back to the
        // collection's.
        Colecao->Adicionar(Nome, LerRecurso(Nome), Exclusao ? QColor(0xB3, 0x48, 0x3B) : QColor());
    }
    auto Lista = std::make_unique<TListaIcones>(*Colecao, 20);
    auto ListaPequena = std::make_unique<TListaIcones>(*Colecao, 16);
    // Moving the unique_ptr does not move the collection itself, so the references held by the
    // lists stay valid.
    Icones.Colecao = std::move(Colecao);
    Icones.Lista = std::move(Lista);
    Icones.ListaPequena = std::move(ListaPequena);
    // Freed with the application object, while its platform can still free the drawn pixmaps.
    qRemovePostRoutine(LiberarIcones);
    // Removing the routine first keeps it registered once when the icons are built again after a
    // LiberarIcones call.
    qAddPostRoutine(LiberarIcones);
}

} // namespace

void CarregarLogomarca(QSvgRenderer &AFigura, const QString &ANome)
{
    // Reads the program's own resources directly, so a reader set through
    // DefinirLeitorRecursosIcones does not affect logos.
    if (!AFigura.load(LerRecursoDoPrograma(ANome)))
        throw EResNotFound(Formatar(QStringLiteral("Recurso %s não encontrado."), ANome));
}

void CarregarLogomarcaAcesso(QSvgRenderer &AFigura)
{
    CarregarLogomarca(AFigura, NomeLogomarcaAcesso);
}

// The pointer belongs to the shared state and dangles after LiberarIcones; callers ask again
// rather than keep it.
const TListaIcones *ObterListaIcones()
{
    GarantirIconesCriados();
    return IconesCompartilhados().Lista.get();
}

const TListaIcones *ObterListaIconesPequena()
{
    GarantirIconesCriados();
    return IconesCompartilhados().ListaPequena.get();
}

void LiberarIcones()
{
    TIconesCompartilhados &Icones = IconesCompartilhados();
    // Lists first, because they refer to the collection. With everything already empty the resets
    // do nothing, and a later request builds it all anew.
    Icones.Lista.reset();
    Icones.ListaPequena.reset();
    Icones.Colecao.reset();
}

void DefinirLeitorRecursosIcones(TLeitorRecursoIcone ALeitor)
{
    LeitorRecursos() = std::move(ALeitor);
}

QByteArray LerRecursoIcone(const QString &ANome)
{
    return LerRecurso(ANome);
}

void DefinirIconeBotao(QAbstractButton *ABotao, const TListaIcones *ALista, const QString &AImagem)
{
    if (!ABotao)
        return;
    // Stored before the list is looked at, so NomeImagemBotao reports the name even when no list
    // was given or the list lacks that icon.
    ABotao->setProperty(PropriedadeNomeImagem, AImagem);
    if (!ALista) {
        ABotao->setIcon(QIcon());
        return;
    }
    ABotao->setIconSize(QSize(ALista->Tamanho(), ALista->Tamanho()));
    ABotao->setIcon(ALista->Icone(AImagem));
}

QString NomeImagemBotao(const QAbstractButton *ABotao)
{
    return ABotao ? ABotao->property(PropriedadeNomeImagem).toString() : QString();
}

void ConfigurarBotaoSomenteIcone(QAbstractButton *ABotao, const QString &AImagem, const QString &ADica)
{
    if (!ABotao)
        return;
    // The list is obtained before the button is touched, so a failed load raises with the button
    // unchanged.
    DefinirIconeBotao(ABotao, ObterListaIcones(), AImagem);
    ABotao->setText(QString());
    // Only a TBotao has an image alignment to set; other button classes keep their own layout.
    if (auto *Botao = qobject_cast<TBotao *>(ABotao))
        Botao->DefinirAlinhamentoImagem(Qt::AlignCenter);
    ABotao->setToolTip(ADica);
}
