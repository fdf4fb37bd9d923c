/*
 * Sets up code fields so that typing stays within a limit and a character set. Each function first
 * gives the field its typing limit, then either rewrites the text after an edit (upper case) or
 * installs a validator that drops or refuses the unwanted characters.
 */
#include "framework/ui/digitacao.h"

#include "framework/ui/campo.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

void MaiusculasAoDigitar(TCampoTexto *ACampo, int AMaximo)
{
    ACampo->DefinirLimiteDigitacao(AMaximo);
    // textEdited is emitted for the user's edits only, so the setText below does not run this
    // handler again.
    QObject::connect(ACampo, &QLineEdit::textEdited, ACampo, [ACampo] {
        const QString texto = ACampo->text();
        const QString maiusculas = texto.toUpper();
        if (maiusculas == texto)
            return;
        const int cursor = ACampo->cursorPosition();
        ACampo->setText(maiusculas);
        // Upper case can change the length ("ß" becomes "SS") and setText moves the cursor, so the
        // old position is put back, held within the new text.
        ACampo->setCursorPosition(std::min(cursor, static_cast<int>(ACampo->text().size())));
    });
}

namespace {

// Keeps the digits of what was typed, the caret after the digits that stood before it.
class TValidadorDigitos final : public QValidator
{
public:
    State validate(QString &ATexto, int &APosicao) const override
    {
        QString digitos;
        int posicao = 0;
        for (qsizetype i = 0; i < ATexto.size(); ++i) {
            const QChar caractere = ATexto.at(i);
            if (caractere < u'0' || caractere > u'9')
                continue;
            digitos.append(caractere);
            // For "01310-100" with the caret after the hyphen (6), the digits at 0 to 4 stand
            // before it, so the caret ends at 5.
            if (i < APosicao)
                posicao = static_cast<int>(digitos.size());
        }
        ATexto = digitos;
        APosicao = posicao;
        return Acceptable;
    }
};

} // namespace

void DigitosAoDigitar(TCampoTexto *ACampo, int AMaximo)
{
    ACampo->DefinirLimiteDigitacao(AMaximo);
    ACampo->DefinirValidadorDigitacao(new TValidadorDigitos);
}

void SomenteDigitosAoDigitar(TCampoTexto *ACampo, int AMaximo, bool ABrancos)
{
    // The star also matches an empty text, so the field can be cleared.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression digitosEBrancos(QStringLiteral("^[0-9 ]*$"));
    ACampo->DefinirLimiteDigitacao(AMaximo);
    ACampo->DefinirValidadorDigitacao(new QRegularExpressionValidator(ABrancos ? digitosEBrancos : digitos));
}
