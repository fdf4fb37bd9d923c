#include "framework/ui/padrao_visual.h"

#include "framework/base/excecoes.h"
#include "resources/recursos.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLayout>
#include <QMenu>
#include <QPalette>
#include <QResource>
#include <QWidget>

#include <array>

namespace {

constexpr std::array<QRgb, QuantidadeCoresPaleta> Paleta = {
    0xF2F5F7, 0xFFFFFF, 0xF5F8FA, 0xE4EAF1, 0x26383E, 0x586C76, 0xDCE5E9, 0x7F909A, 0xA3B1B9, 0x10282E,
    0xF4FAF9, 0x225DBA, 0xEDF4FF, 0x0D746D, 0xEAF6F3, 0x875B10, 0xFFF4DC, 0xAE3445, 0xFFF0F1,
};

// The colour groups a font colour applies to. The disabled group stays the system's: Windows draws disabled
// text in its own grey whatever the font colour says.
constexpr std::array<QPalette::ColorGroup, 2> GruposTexto = {QPalette::Active, QPalette::Inactive};
constexpr std::array<QPalette::ColorGroup, 3> GruposFundo = {QPalette::Active, QPalette::Inactive,
                                                             QPalette::Disabled};
constexpr std::array<QPalette::ColorRole, 2> PapeisFundo = {QPalette::Window, QPalette::Button};
constexpr std::array<QPalette::ColorRole, 3> PapeisTexto = {QPalette::WindowText, QPalette::Text,
                                                            QPalette::ButtonText};

// Qt resolves the system colours into plain RGB, so "the button-face system colour" is recognised by value:
// the application palette's window or button colour (the same grey in every standard Qt palette).
QColor MapearCorFundo(QPalette::ColorGroup AGrupo, const QColor &ACor)
{
    const QPalette sistema = QApplication::palette();
    if (ACor == sistema.color(AGrupo, QPalette::Window) || ACor == sistema.color(AGrupo, QPalette::Button))
        return CorFormulario();
    return ACor;
}

QColor MapearCorTexto(QPalette::ColorGroup AGrupo, const QColor &ACor)
{
    const QPalette sistema = QApplication::palette();
    for (const QPalette::ColorRole papel : PapeisTexto) {
        if (ACor == sistema.color(AGrupo, papel))
            return CorTextoPadrao();
    }
    // Qt's counterpart of the grey-text system colour is the disabled text colour (and the placeholder grey).
    if (ACor == sistema.color(QPalette::Disabled, QPalette::WindowText) ||
        ACor == sistema.color(QPalette::Disabled, QPalette::Text) ||
        ACor == sistema.color(AGrupo, QPalette::PlaceholderText))
        return CorTextoCinza();
    if (ACor.rgb() == qRgb(0x80, 0x00, 0x00))
        return CorTextoEnfase();
    return ACor;
}

// A role the widget does not set itself is inherited from its parent, which is Qt's "takes its parent's
// colour/font": only the roles it sets are mapped, except on the form, where every role is its own.
void MapearCores(QWidget *AControle, bool AFormulario)
{
    QPalette paleta = AControle->palette();
    bool alterou = false;
    for (const QPalette::ColorGroup grupo : GruposFundo) {
        for (const QPalette::ColorRole papel : PapeisFundo) {
            if (AFormulario || !paleta.isBrushSet(grupo, papel))
                continue;
            const QColor cor = MapearCorFundo(grupo, paleta.color(grupo, papel));
            if (cor != paleta.color(grupo, papel)) {
                paleta.setColor(grupo, papel, cor);
                alterou = true;
            }
        }
    }
    for (const QPalette::ColorGroup grupo : GruposTexto) {
        for (const QPalette::ColorRole papel : PapeisTexto) {
            if (!AFormulario && !paleta.isBrushSet(grupo, papel))
                continue;
            const QColor cor = MapearCorTexto(grupo, paleta.color(grupo, papel));
            if (AFormulario || cor != paleta.color(grupo, papel)) {
                paleta.setColor(grupo, papel, cor);
                alterou = true;
            }
        }
    }
    if (alterou)
        AControle->setPalette(paleta);
}

QList<QWidget *> ControlesFilhos(QWidget *AContainer)
{
    QList<QWidget *> filhos;
    for (QWidget *filho : AContainer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!filho->isWindow())
            filhos.append(filho);
    }
    return filhos;
}

void MapearCoresRecursivo(QWidget *AContainer)
{
    for (QWidget *filho : ControlesFilhos(AContainer)) {
        MapearCores(filho, false);
        MapearCoresRecursivo(filho);
    }
}

void AplicarFonte(QWidget *AControle, bool AAjustarTamanho)
{
    QFont fonte = AControle->font();
    fonte.setFamilies(FamiliasFontePadrao());
    if (AAjustarTamanho)
        fonte.setPointSize(TamanhoFontePadrao);
    AControle->setFont(fonte);
}

// Children first: a container's font set afterwards does not reach children that already hold their own.
void AplicarFonteRecursivo(QWidget *AContainer, bool AAjustarTamanho)
{
    for (QWidget *filho : ControlesFilhos(AContainer)) {
        AplicarFonteRecursivo(filho, AAjustarTamanho);
        AplicarFonte(filho, AAjustarTamanho);
    }
}

} // namespace

QColor CorPaleta(int AEntrada)
{
    if (AEntrada < 0 || AEntrada >= QuantidadeCoresPaleta)
        throw EArgumentOutOfRangeException(QStringLiteral("AEntrada"));
    return QColor::fromRgb(Paleta[static_cast<std::size_t>(AEntrada)]);
}

QColor CorFormulario()
{
    return QColor::fromRgb(0xF5F7F7);
}

QColor CorTextoPadrao()
{
    return QColor::fromRgb(0x2B2F33);
}

QColor CorTextoCinza()
{
    return QColor::fromRgb(0x656B72);
}

QColor CorTextoEnfase()
{
    return QColor::fromRgb(0xB3483B);
}

QColor CorFocoPadrao()
{
    return QColor::fromRgb(0x159B64);
}

QString FamiliaFontePadrao()
{
    return QStringLiteral("Segoe UI");
}

bool RegistrarFontePadrao()
{
    static bool Registrada = false;
    static bool Completa = false;
    if (Registrada)
        return Completa;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    Registrada = true;
    InicializarRecursos();
    Completa = true;
    for (const char *arquivo : {":/fontes/NotoSans-Regular.ttf", ":/fontes/NotoSans-Bold.ttf"}) {
        // The files are stored uncompressed in the program: handed over in place (no copy of about 1 MB
        // into the heap at every start); the font engine reads only the parts it needs.
        const QResource recurso(QString::fromLatin1(arquivo));
        const QByteArray dados = recurso.uncompressedData();
        if (dados.isEmpty() || QFontDatabase::addApplicationFontFromData(dados) < 0)
            Completa = false;
    }
    return Completa;
}

QStringList FamiliasFontePadrao()
{
    RegistrarFontePadrao();
    return {FamiliaFontePadrao(), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
}

QFont FontePadrao()
{
    QFont fonte;
    fonte.setFamilies(FamiliasFontePadrao());
    fonte.setPointSize(TamanhoFontePadrao);
    return fonte;
}

QFont FonteTituloPadrao()
{
    QFont fonte = FontePadrao();
    fonte.setWeight(QFont::DemiBold);
    return fonte;
}

void DefinirTamanhoFonte(QWidget *AControle, int ATamanho)
{
    QFont Fonte = AControle->font();
    Fonte.setPointSize(ATamanho);
    AControle->setFont(Fonte);
}

void DefinirCorDoTexto(QWidget *AControle, const QColor &ACor)
{
    QPalette Paleta = AControle->palette();
    Paleta.setColor(QPalette::WindowText, ACor);
    Paleta.setColor(QPalette::Text, ACor);
    AControle->setPalette(Paleta);
}

void DefinirCorDeFundo(QWidget *AControle, const QColor &ACor)
{
    QPalette Paleta = AControle->palette();
    Paleta.setColor(QPalette::Window, ACor);
    AControle->setPalette(Paleta);
    AControle->setAutoFillBackground(true);
}

namespace {

// The height a laid-out child takes: a fixed height as it stands, otherwise what its content asks for.
int AlturaDoFilho(const QWidget *AFilho)
{
    if (AFilho->minimumHeight() == AFilho->maximumHeight())
        return AFilho->minimumHeight();
    return qMax(AFilho->minimumHeight(), AFilho->sizeHint().height());
}

} // namespace

int AlturaDosPaineis(const QLayout *ALeiaute)
{
    int Altura = ALeiaute->contentsMargins().top() + ALeiaute->contentsMargins().bottom();
    for (int I = 0; I < ALeiaute->count(); ++I) {
        const QWidget *Filho = ALeiaute->itemAt(I)->widget();
        if (Filho && !Filho->isHidden())
            Altura += AlturaDoFilho(Filho);
    }
    return Altura;
}

namespace {

bool LeiauteContem(const QLayout *ALeiaute, const QWidget *AControle)
{
    for (int i = 0; i < ALeiaute->count(); ++i) {
        QLayoutItem *item = ALeiaute->itemAt(i);
        if (item->widget() == AControle || (item->layout() && LeiauteContem(item->layout(), AControle)))
            return true;
    }
    return false;
}

} // namespace

bool ColocadoPorLeiaute(const QWidget *AControle)
{
    const QWidget *pai = AControle ? AControle->parentWidget() : nullptr;
    return pai && pai->layout() && LeiauteContem(pai->layout(), AControle);
}

void AplicarPadraoVisual(QWidget *AForm, bool AAjustarTamanho)
{
    if (!AForm)
        throw EArgumentNilException(QStringLiteral("AForm"));

    AplicarFonte(AForm, AAjustarTamanho);

    QPalette paleta = AForm->palette();
    paleta.setColor(QPalette::Window, CorFormulario());
    AForm->setPalette(paleta);
    // A form embedded in another widget paints no background of its own unless asked to.
    AForm->setAutoFillBackground(true);

    MapearCores(AForm, true);
    MapearCoresRecursivo(AForm);

    AplicarFonteRecursivo(AForm, AAjustarTamanho);
    AplicarFonte(AForm, AAjustarTamanho);
}

void AplicarFontePadraoFormulario(QWidget *AForm, bool AAjustarTamanho)
{
    if (!AForm)
        throw EArgumentNilException(QStringLiteral("AForm"));
    AplicarFonte(AForm, AAjustarTamanho);
}

void AplicarPadraoVisualMenu(QMenu *AMenu)
{
    if (!AMenu)
        return;
    // Qt draws every menu itself; what remains is the process-wide menu font. Qt gives a class font to the
    // menus created afterwards only, so the ones that exist get it directly.
    QApplication::setFont(FontePadrao(), "QMenu");
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            menu->setFont(FontePadrao());
    }
}

bool AltoContrasteAtivo()
{
    return qEnvironmentVariable("QUELVORA_ALTO_CONTRASTE") == QLatin1String("1");
}
