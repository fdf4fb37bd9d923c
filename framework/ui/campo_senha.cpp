#include "framework/ui/campo_senha.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// Qt takes the password character from the style; this one answers "*" and leaves everything else to a copy
// of the application's style.
class TEstiloSenha final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint AHint, const QStyleOption *AOpcao, const QWidget *AWidget,
                  QStyleHintReturn *ARetorno) const override
    {
        if (AHint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(AHint, AOpcao, AWidget, ARetorno);
    }
};

// One for every password field of the process, freed with the application object.
QStyle *EstiloSenha()
{
    static QPointer<TEstiloSenha> Estilo;
    if (!Estilo) {
        Estilo = new TEstiloSenha(QStyleFactory::create(QApplication::style()->name()));
        Estilo->setParent(qApp);
    }
    return Estilo;
}

} // namespace

void ConfigurarCampoSenha(QLineEdit *ACampo)
{
    if (!ACampo)
        return;
    ACampo->setEchoMode(QLineEdit::Password);
    ACampo->setStyle(EstiloSenha());
}
