#include "framework/ui/validacao.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>

#include <algorithm>

TValidacaoRegra::TValidacaoRegra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao)
    : FControle(AControle)
    , FFuncao(std::move(AFuncao))
    , FMensagem(AMensagem)
{}

TValidacaoRegra &TValidacaoRegra::Quando(TValidacaoFuncao ACondicao)
{
    FCondicao = std::move(ACondicao);
    return *this;
}

TValidacaoFalha::TValidacaoFalha(QWidget *AControle)
    : FControle(AControle)
{}

void TValidacaoFalha::AdicionarMensagem(const QString &AMensagem)
{
    if (!FMensagens.contains(AMensagem))
        FMensagens.append(AMensagem);
}

QString TValidacaoFalha::Mensagem() const
{
    return FMensagens.join(QStringLiteral("\r\n"));
}

TValidacaoIndicadorErro::TValidacaoIndicadorErro(QWidget *AControle)
    : QWidget(AControle->parentWidget())
    , FControle(AControle)
    , FIdentidadeControle(AControle)
{
    hide();
    AControle->installEventFilter(this);
    Posicionar();
}

void TValidacaoIndicadorErro::Atualizar(const QString &AMensagem)
{
    setToolTip(AMensagem);
    Posicionar();
    // Without a parent the icon would become a window of its own, so it stays hidden.
    if (!parentWidget())
        return;
    show();
    raise();
    update();
}

void TValidacaoIndicadorErro::Posicionar()
{
    QWidget *controle = FControle.data();
    if (!controle)
        return;
    if (parentWidget() != controle->parentWidget())
        setParent(controle->parentWidget());
    const QRect area = controle->geometry();
    setGeometry(area.x() + area.width() + Distancia, area.y() + (area.height() - Tamanho) / 2, Tamanho,
                Tamanho);
}

void TValidacaoIndicadorErro::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).paint(&pintor, rect());
}

bool TValidacaoIndicadorErro::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AObjeto == FControle && (AEvento->type() == QEvent::Move || AEvento->type() == QEvent::Resize ||
                                 AEvento->type() == QEvent::ParentChange))
        Posicionar();
    return QWidget::eventFilter(AObjeto, AEvento);
}

TValidacao::TValidacao(QObject *AOwner)
    : QObject(AOwner)
{}

TValidacao::~TValidacao()
{
    LimparErros();
}

TValidacaoRegra &TValidacao::Regra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao)
{
    if (!AControle)
        throw EArgumentNilException(QStringLiteral("AControle"));
    if (!AFuncao)
        throw EArgumentNilException(QStringLiteral("AFuncao"));
    FRegras.push_back(std::make_unique<TValidacaoRegra>(AControle, AMensagem, std::move(AFuncao)));
    connect(AControle, &QObject::destroyed, this, &TValidacao::ControleDestruido, Qt::UniqueConnection);
    return *FRegras.back();
}

TValidacaoRegra &TValidacao::CampoObrigatorio(QLineEdit *AControle, const QString &AMensagem)
{
    return Regra(AControle, AMensagem, [AControle] { return !Trim(AControle->text()).isEmpty(); });
}

TValidacaoRegra &TValidacao::CampoObrigatorio(QPlainTextEdit *AControle, const QString &AMensagem)
{
    return Regra(AControle, AMensagem, [AControle] { return !Trim(AControle->toPlainText()).isEmpty(); });
}

TValidacaoRegra &TValidacao::SelecaoObrigatoria(QComboBox *AControle, const QString &AMensagem)
{
    return Regra(AControle, AMensagem, [AControle] { return AControle->currentIndex() >= 0; });
}

bool TValidacao::Validar()
{
    // In order of each control's first failure.
    std::vector<TValidacaoFalha> falhas;
    const auto falhaDe = [&falhas](const QObject *AControle) {
        return std::find_if(falhas.begin(), falhas.end(), [AControle](const TValidacaoFalha &AFalha) {
            return AFalha.Controle() == AControle;
        });
    };

    for (const auto &regra : FRegras) {
        if (regra->FCondicao && !regra->FCondicao())
            continue;
        if (regra->FFuncao())
            continue;
        auto falha = falhaDe(regra->FControle);
        if (falha == falhas.end()) {
            falhas.emplace_back(regra->FControle);
            falha = std::prev(falhas.end());
        }
        falha->AdicionarMensagem(regra->FMensagem);
    }

    for (qsizetype i = FIndicadores.size() - 1; i >= 0; --i) {
        if (falhaDe(FIndicadores.at(i)->FIdentidadeControle) == falhas.end())
            LiberarIndicador(FIndicadores.at(i));
    }

    for (const TValidacaoFalha &falha : falhas) {
        const auto existente = std::find_if(FIndicadores.cbegin(), FIndicadores.cend(),
                                            [&falha](TValidacaoIndicadorErro *AIndicador) {
                                                return AIndicador->FIdentidadeControle == falha.Controle();
                                            });
        TValidacaoIndicadorErro *indicador = existente != FIndicadores.cend() ? *existente : nullptr;
        if (!indicador) {
            indicador = new TValidacaoIndicadorErro(falha.Controle());
            connect(indicador, &QObject::destroyed, this, &TValidacao::IndicadorDestruido);
            FIndicadores.append(indicador);
        }
        indicador->Atualizar(falha.Mensagem());
    }

    return falhas.empty();
}

void TValidacao::LimparErros()
{
    while (!FIndicadores.isEmpty())
        LiberarIndicador(FIndicadores.last());
}

void TValidacao::LimparRegras()
{
    LimparErros();
    FRegras.clear();
}

void TValidacao::LiberarIndicador(TValidacaoIndicadorErro *AIndicador)
{
    FIndicadores.removeOne(AIndicador);
    disconnect(AIndicador, nullptr, this, nullptr);
    delete AIndicador;
}

void TValidacao::ControleDestruido(QObject *AControle)
{
    for (qsizetype i = FIndicadores.size() - 1; i >= 0; --i) {
        if (FIndicadores.at(i)->FIdentidadeControle == AControle)
            LiberarIndicador(FIndicadores.at(i));
    }
    std::erase_if(FRegras, [AControle](const std::unique_ptr<TValidacaoRegra> &ARegra) {
        return ARegra->FControle == AControle;
    });
}

void TValidacao::IndicadorDestruido(QObject *AIndicador)
{
    FIndicadores.removeIf([AIndicador](TValidacaoIndicadorErro *AItem) { return AItem == AIndicador; });
}
