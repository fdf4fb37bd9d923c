#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"

#include <optional>

// A number field: what is typed reads through TentarLerNumeroDigitado under the field's options (scale, sign,
// blank) and format settings. While it has the focus the text is the number as typed, without thousands
// separators; when the focus leaves, a valid number is shown formatted. An invalid text stays as typed, so
// the person can fix it; Valido() tells, and the page's validation marks the field.
//
// It also serves as the editor of a grid cell: it assumes no form around it and leaves Enter, Tab and Esc to
// whoever handles them (a delegate's event filter, the dialog's default button).
class TCampoDecimal : public TCampoTexto
{
    Q_OBJECT

public:
    explicit TCampoDecimal(QWidget *AOwner = nullptr);

    const TOpcoesLeituraNumero &Opcoes() const { return FOpcoes; }
    // The text shown is read again under the new options.
    void DefinirOpcoes(const TOpcoesLeituraNumero &AOpcoes);
    // The process's settings (FormatSettings()) unless told otherwise.
    const TFormatSettings &Formato() const { return FFormato; }
    void DefinirFormato(const TFormatSettings &AFormato);

    // The display without the focus: at least CasasExibidas() decimals (-1: the number's own), and thousands
    // separators when Milhares() is on. A number with more decimals shows them all, never rounded.
    int CasasExibidas() const { return FCasasExibidas; }
    void DefinirCasasExibidas(int ACasas);
    bool Milhares() const { return FMilhares; }
    void DefinirMilhares(bool AMilhares);

    // Empty when the text is invalid, or blank under nvAusente.
    const std::optional<TNumeroDecimal> &Valor() const { return FValor; }
    // Shows AValor (blank when empty) and reads it as if typed, so a number the options refuse (too many
    // decimals, negative) leaves the field invalid rather than silently changed.
    void DefinirValor(const std::optional<TNumeroDecimal> &AValor);
    bool Valido() const { return FValido; }

signals:
    // Each only when it changes, whether typed or set.
    void ValidadeAlterada(bool AValido);
    void ValorAlterado();

protected:
    void focusInEvent(QFocusEvent *AEvento) override;
    void focusOutEvent(QFocusEvent *AEvento) override;

private:
    void Ler(const QString &ATexto);
    void MostrarSemDisparar(const QString &ATexto);
    QString TextoEdicao() const;
    QString TextoExibicao() const;
    void Exibir();

    TOpcoesLeituraNumero FOpcoes;
    TFormatSettings FFormato;
    int FCasasExibidas = -1;
    bool FMilhares = false;
    std::optional<TNumeroDecimal> FValor;
    bool FValido = false;
    bool FMostrando = false; // the field writes its own text: nothing new was typed
};
