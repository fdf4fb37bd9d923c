#include "framework/ui/digitacao.h"

#include "framework/ui/campo.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

void MaiusculasAoDigitar(TCampoTexto *ACampo, int AMaximo)
{
    ACampo->DefinirLimiteDigitacao(AMaximo);
    QObject::connect(ACampo, &QLineEdit::textEdited, ACampo, [ACampo] {
        const QString texto = ACampo->text();
        const QString maiusculas = texto.toUpper();
        if (maiusculas == texto)
            return;
        const int cursor = ACampo->cursorPosition();
        ACampo->setText(maiusculas);
        ACampo->setCursorPosition(std::min(cursor, static_cast<int>(ACampo->text().size())));
    });
}

void SomenteDigitosAoDigitar(TCampoTexto *ACampo, int AMaximo, bool ABrancos)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression digitosEBrancos(QStringLiteral("^[0-9 ]*$"));
    ACampo->DefinirLimiteDigitacao(AMaximo);
    ACampo->DefinirValidadorDigitacao(new QRegularExpressionValidator(ABrancos ? digitosEBrancos : digitos));
}
