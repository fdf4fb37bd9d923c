#include "framework/ui/campo_decimal.h"

#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"

#include <QFocusEvent>

#include <algorithm>

TCampoDecimal::TCampoDecimal(QWidget *AOwner)
    : TCampoTexto(AOwner)
    , FFormato(FormatSettings())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &ATexto) {
        if (!FMostrando)
            Ler(ATexto);
    });
    Ler(text());
}

void TCampoDecimal::DefinirOpcoes(const TOpcoesLeituraNumero &AOpcoes)
{
    const QString texto = TextoEdicao();
    FOpcoes = AOpcoes;
    MostrarSemDisparar(texto);
    Ler(texto);
    Exibir();
}

void TCampoDecimal::DefinirFormato(const TFormatSettings &AFormato)
{
    // A valid number keeps its value under the new separators; anything else is read again as it stands.
    const std::optional<TNumeroDecimal> valor = FValor;
    const bool valido = FValido;
    FFormato = AFormato;
    if (valido)
        DefinirValor(valor);
    else
        Ler(text());
}

void TCampoDecimal::DefinirCasasExibidas(int ACasas)
{
    FCasasExibidas = std::clamp(ACasas, -1, TNumeroDecimal::EscalaMaxima);
    Exibir();
}

void TCampoDecimal::DefinirMilhares(bool AMilhares)
{
    FMilhares = AMilhares;
    Exibir();
}

void TCampoDecimal::DefinirValor(const std::optional<TNumeroDecimal> &AValor)
{
    const QString texto = AValor ? ::TextoExibicao(*AValor, FCasasExibidas, FFormato) : QString();
    MostrarSemDisparar(texto);
    Ler(texto);
    Exibir();
}

void TCampoDecimal::focusInEvent(QFocusEvent *AEvento)
{
    // Before Qt's handling, which selects the whole text when the focus comes by the keyboard. A grid selects
    // its editor's text before giving it the focus, so the first key typed replaces the number: the edit text
    // stays selected then. Back from the context menu the text is still the one being edited.
    if (AEvento->reason() != Qt::PopupFocusReason) {
        const bool tudoSelecionado = !text().isEmpty() && selectedText() == text();
        MostrarSemDisparar(TextoEdicao());
        if (tudoSelecionado)
            selectAll();
    }
    TCampoTexto::focusInEvent(AEvento);
}

void TCampoDecimal::focusOutEvent(QFocusEvent *AEvento)
{
    TCampoTexto::focusOutEvent(AEvento);
    if (AEvento->reason() != Qt::PopupFocusReason)
        MostrarSemDisparar(TextoExibicao());
}

void TCampoDecimal::Ler(const QString &ATexto)
{
    std::optional<TNumeroDecimal> valor;
    const bool valido = TentarLerNumeroDigitado(ATexto, FFormato, FOpcoes, valor);
    const bool valorMudou = valor != FValor;
    const bool validadeMudou = valido != FValido;
    FValor = valor;
    FValido = valido;
    if (validadeMudou)
        emit ValidadeAlterada(FValido);
    if (valorMudou)
        emit ValorAlterado();
}

void TCampoDecimal::MostrarSemDisparar(const QString &ATexto)
{
    if (text() == ATexto)
        return;
    FMostrando = true;
    setText(ATexto);
    FMostrando = false;
}

// Blank text stays blank, whatever it reads as.
QString TCampoDecimal::TextoEdicao() const
{
    return FValido && FValor && !TextoVazioOuBranco(text())
               ? ::TextoExibicao(*FValor, FCasasExibidas, FFormato)
               : text();
}

QString TCampoDecimal::TextoExibicao() const
{
    if (!FValido || !FValor || TextoVazioOuBranco(text()))
        return text();
    return ::TextoExibicao(*FValor, FCasasExibidas, FFormato, FMilhares ? meComMilhares : meSemMilhares);
}

void TCampoDecimal::Exibir()
{
    if (!hasFocus())
        MostrarSemDisparar(TextoExibicao());
}
