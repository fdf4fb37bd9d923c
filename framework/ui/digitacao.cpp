#include "framework/ui/digitacao.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

void MaiusculasAoDigitar(QLineEdit *ACampo, int AMaximo)
{
    ACampo->setMaxLength(AMaximo);
    QObject::connect(ACampo, &QLineEdit::textEdited, ACampo, [ACampo](const QString &ATexto) {
        const QString maiusculas = ATexto.toUpper();
        if (maiusculas == ATexto)
            return;
        const int cursor = ACampo->cursorPosition();
        ACampo->setText(maiusculas.left(ACampo->maxLength()));
        ACampo->setCursorPosition(std::min(cursor, static_cast<int>(ACampo->text().size())));
    });
}

void SomenteDigitosAoDigitar(QLineEdit *ACampo, int AMaximo, bool ABrancos)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression digitosEBrancos(QStringLiteral("^[0-9 ]*$"));
    ACampo->setMaxLength(AMaximo);
    ACampo->setValidator(new QRegularExpressionValidator(ABrancos ? digitosEBrancos : digitos, ACampo));
}
