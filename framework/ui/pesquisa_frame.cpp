/*
 * Keeps one current item and shows it in a code box and a description box, whether it comes from a
 * typed code, a stored id or the search dialog. The code box's keys and focus changes arrive
 * through eventFilter, which opens the dialog or, once the focus leaves, lets SairDoCodigo resolve
 * the text. FAtualizando is up while these methods write the boxes, and the filter then ignores
 * text keys and focus loss. Configurar has to supply a source before a lookup or the dialog can
 * run; ExigirFonte raises otherwise.
 */
#include "framework/ui/pesquisa_frame.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/dica.h"
#include "framework/ui/pesquisa_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace {

// The flag must drop even when a slot connected to the boxes throws.
class TAtualizando final
{
public:
    explicit TAtualizando(bool &AFlag)
        : FFlag(AFlag)
    {
        FFlag = true;
    }
    // Writes false rather than the earlier value, so guards on the same flag must not nest: the
    // inner one would end the outer one's cover.
    ~TAtualizando() { FFlag = false; }
    TAtualizando(const TAtualizando &) = delete;
    TAtualizando &operator=(const TAtualizando &) = delete;

private:
    bool &FFlag;
};

// The chosen record's description, read-only. A name and its document (" / " and the complement) often pass
// the box; Qt's field only clips them, so without the focus the box draws the text's start and an ellipsis,
// and its tooltip holds it whole. Clicked, to select and copy from it, it is the field Qt draws.
class TCampoDescricaoPesquisa final : public TCampoTexto
{
public:
    explicit TCampoDescricaoPesquisa(QWidget *AOwner)
        : TCampoTexto(AOwner)
    {
        // The tooltip is renewed here for a new text and in resizeEvent for a new width, since
        // either can change whether the text fits.
        connect(this, &QLineEdit::textChanged, this, &TCampoDescricaoPesquisa::AtualizarDica);
    }

    // Both paintEvent and DescricaoMostrada read this, so what is reported is what is drawn.
    QString TextoMostrado() const { return hasFocus() ? text() : TextoReticente(); }

protected:
    bool event(QEvent *AEvento) override
    {
        if (AEvento->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
            MostrarDicaNaTela(*static_cast<QHelpEvent *>(AEvento), toolTip(), this);
            return true;
        }
        return TCampoTexto::event(AEvento);
    }

    void paintEvent(QPaintEvent *AEvento) override
    {
        const QString mostrado = TextoMostrado();
        // Compares the texts instead of asking for the focus, so a text that fits also keeps Qt's
        // own drawing.
        if (mostrado == text()) {
            TCampoTexto::paintEvent(AEvento);
            return;
        }
        QPainter pintor(this);
        QStyleOptionFrame opcao;
        initStyleOption(&opcao);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &pintor, this);
        pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        pintor.drawText(AreaTextoVisivel(this), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        mostrado);
    }

    void resizeEvent(QResizeEvent *AEvento) override
    {
        TCampoTexto::resizeEvent(AEvento);
        AtualizarDica();
    }

private:
    QString TextoReticente() const
    {
        // The width is held at 0 or more, for a box too narrow to leave room for text.
        return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, LarguraTextoVisivel(this)));
    }

    void AtualizarDica()
    {
        // Judged without regard to the focus, so the tooltip remains while the user copies from
        // the box. A text that fits gets an empty tooltip, which event() leaves to the base class.
        const QString dica = TextoReticente() != text() ? text() : QString();
        if (toolTip() != dica)
            setToolTip(dica);
    }
};

} // namespace

TPesquisaFrame::TPesquisaFrame(QWidget *AOwner)
    : QWidget(AOwner)
{
    resize(561, 35);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlConteudo = new QWidget(this);
    pnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    layout->addWidget(pnlConteudo);
    auto *layoutConteudo = new QHBoxLayout(pnlConteudo);
    layoutConteudo->setContentsMargins(1, 1, 1, 1);
    layoutConteudo->setSpacing(4);

    edtCodigo = new TCampoTexto(pnlConteudo);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setFixedWidth(CLarguraCodigo);
    edtDescricao = new TCampoDescricaoPesquisa(pnlConteudo);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    // Tab passes the description by, but a click still gives it the focus that selecting and
    // copying need.
    edtDescricao->setFocusPolicy(Qt::ClickFocus);
    btnPesquisar = new TBotao(pnlConteudo);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setFixedSize(44, 33);
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar (F4)"));
    // No tab stop, and a click does not take the focus either, so leaving the code box for the button is
    // never a lookup.
    btnPesquisar->setFocusPolicy(Qt::NoFocus);
    // In a dialog, an auto-default button can be pressed by Enter typed in another box, which
    // would open the search unasked.
    btnPesquisar->setAutoDefault(false);
    layoutConteudo->addWidget(edtCodigo);
    layoutConteudo->addWidget(edtDescricao, 1);
    layoutConteudo->addWidget(btnPesquisar);

    edtCodigo->installEventFilter(this);
    connect(btnPesquisar, &QAbstractButton::clicked, this, [this] { AbrirPesquisa(QString()); });
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] { AjustarLarguraCodigo(); });
}

// The code box is as wide as the code it holds (a code is read whole: "SKU000001" had read "SKU0000"), at
// least its designed 80 pixels and at most half of the field, the description taking the rest.
void TPesquisaFrame::AjustarLarguraCodigo()
{
    // With the panel 561 wide and the button 44, the limit is (561 - 44) / 2 = 258. At 150 wide
    // the half would be 53, so the outer max lifts it to 80: std::clamp needs its upper bound not
    // to be below the lower one.
    const int maxima =
        std::max(CLarguraCodigo, (pnlConteudo->contentsRect().width() - btnPesquisar->width()) / 2);
    const int largura =
        std::clamp(LarguraCampoParaTexto(edtCodigo, edtCodigo->text()), CLarguraCodigo, maxima);
    if (largura != edtCodigo->width())
        edtCodigo->setFixedWidth(largura);
}

void TPesquisaFrame::resizeEvent(QResizeEvent *AEvento)
{
    QWidget::resizeEvent(AEvento);
    AjustarLarguraCodigo();
}

void TPesquisaFrame::Configurar(std::shared_ptr<IFontePesquisa> AFonte,
                                const TConfiguracaoPesquisa &AConfiguracao)
{
    // Checked before anything is touched, so a null source leaves the field and its former source
    // as they were.
    if (!AFonte)
        throw EArgumentNilException(QStringLiteral("AFonte"));
    QPalette paleta = pnlConteudo->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    pnlConteudo->setPalette(paleta);
    pnlConteudo->setAutoFillBackground(true);
    FFonte = std::move(AFonte);
    FConfiguracao = AConfiguracao;
    LimparCampos();
}

void TPesquisaFrame::DefinirItem(const TItemPesquisa &AItem)
{
    MostrarItem(AItem);
}

void TPesquisaFrame::DefinirGuardado(qint64 AId, const QString &ADescricao, const QString &AComplemento)
{
    // Either branch emits OnChange once, and neither needs a source.
    if (AId > 0)
        DefinirItem(TItemPesquisa::PorId(AId, ADescricao, AComplemento));
    else
        Limpar();
}

bool TPesquisaFrame::DefinirPorId(qint64 AId)
{
    // Runs before the id is looked at, so an unconfigured field raises even for id 0. If the
    // source itself raises, the item shown stays, as nothing has been changed yet.
    ExigirFonte();
    TItemPesquisa item;
    if (AId > 0 && FFonte->ObterPorId(AId, item)) {
        MostrarItem(item);
        return true;
    }
    Limpar();
    return false;
}

void TPesquisaFrame::Limpar()
{
    // Unlike LimparCampos alone, this announces the change, even when the field was already empty.
    LimparCampos();
    Q_EMIT OnChange();
}

void TPesquisaFrame::ExigirFonte() const
{
    if (!FFonte)
        throw EInvalidOpException(QStringLiteral("A fonte de dados do lookup não foi configurada."));
}

void TPesquisaFrame::AbrirPesquisa(const QString &APesquisaInicial)
{
    ExigirFonte();
    TItemPesquisa item;
    // A cancelled dialog leaves the current item in place and emits nothing.
    if (TPesquisaForm::Execute(this, FFonte, FConfiguracao, APesquisaInicial, item))
        MostrarItem(item);
}

void TPesquisaFrame::MostrarItem(const TItemPesquisa &AItem)
{
    {
        // The block ends the guard before OnChange, so its slots find the field in its normal
        // state. The item is stored before the boxes are written, so a slot on their textChanged
        // already reads the new one.
        TAtualizando atualizando(FAtualizando);
        FItemSelecionado = AItem;
        edtCodigo->setText(AItem.Codigo);
        QString descricao = AItem.Descricao;
        // "Ana" with the complement "SP" reads "Ana / SP"; a blank complement adds no separator.
        if (!Trim(AItem.Complemento).isEmpty())
            descricao += QStringLiteral(" / ") + AItem.Complemento;
        edtDescricao->setText(descricao);
    }
    Q_EMIT OnChange();
}

QString TPesquisaFrame::DescricaoMostrada() const
{
    // The cast holds only while the constructor creates edtDescricao as a TCampoDescricaoPesquisa.
    return static_cast<const TCampoDescricaoPesquisa *>(edtDescricao)->TextoMostrado();
}

void TPesquisaFrame::LimparCampos()
{
    TAtualizando atualizando(FAtualizando);
    FItemSelecionado = TItemPesquisa();
    edtCodigo->clear();
    edtDescricao->clear();
}

void TPesquisaFrame::SairDoCodigo()
{
    const QString codigo = Trim(edtCodigo->text());
    if (codigo.isEmpty()) {
        Limpar();
        return;
    }
    // The code already shown is not looked up again and emits no OnChange. ASCII case is ignored,
    // so "sku1" over the item "SKU1" stays as typed.
    if (MesmoTextoASCII(codigo, FItemSelecionado.Codigo))
        return;
    ExigirFonte();
    // Kept untrimmed, because Limpar below empties the box before the text is put back.
    const QString digitado = edtCodigo->text();
    QString erro;
    bool encontrado = false;
    TItemPesquisa item;
    {
        // The block ends the cursor object before a message opens; a failure is held as text until
        // then.
        TCursorAmpulheta cursor;
        try {
            encontrado = FFonte->ObterPorCodigo(codigo, item);
        } catch (...) {
            erro = MensagemDaExcecao(std::current_exception());
        }
    }
    if (encontrado && erro.isEmpty()) {
        MostrarItem(item);
        return;
    }
    // The old item must go, since the typed code does not name it. The text returns for
    // correction, and with the item's code now empty, leaving the box again repeats the lookup.
    Limpar();
    {
        TAtualizando atualizando(FAtualizando);
        edtCodigo->setText(digitado);
    }
    if (erro.isEmpty())
        MostrarAviso(this, QStringLiteral("Código não encontrado."));
    else
        MostrarErro(this, erro);
    // Comes after the message, whose window takes the focus while it is open.
    edtCodigo->setFocus();
}

bool TPesquisaFrame::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AObjeto != edtCodigo)
        return QWidget::eventFilter(AObjeto, AEvento);
    if (AEvento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(AEvento);
        if (tecla->key() == Qt::Key_F4) {
            AbrirPesquisa(QString());
            return true;
        }
        const QString texto = tecla->text();
        // A shortcut (Ctrl+A to select the code, Ctrl+V to paste it) is never the start of a text search.
        const bool atalho = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // "m" opens the search with "m", while "7" goes on to the box. Enter and Backspace carry
        // unprintable characters and arrows carry no text, so they pass through too.
        if (FConfiguracao.PesquisarTextoNoCodigo && !FAtualizando && !atalho && texto.size() == 1 &&
            texto.at(0).isPrint() && !(texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9'))) {
            // A space is swallowed without opening the dialog, as it would only start a blank
            // search.
            if (texto.at(0) != QLatin1Char(' '))
                AbrirPesquisa(texto);
            return true;
        }
    } else if (AEvento->type() == QEvent::FontChange || AEvento->type() == QEvent::StyleChange) {
        // The same code needs another width in another font or style.
        AjustarLarguraCodigo();
    } else if (AEvento->type() == QEvent::FocusOut) {
        // The event is not consumed here: the box still gets its own FocusOut after the lookup.
        if (!FAtualizando && DeixouOCampo(*static_cast<QFocusEvent *>(AEvento)) &&
            QApplication::focusWidget() != btnPesquisar) {
            SairDoCodigo();
        }
    }
    return QWidget::eventFilter(AObjeto, AEvento);
}
