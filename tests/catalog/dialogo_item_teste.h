#pragma once

#include "framework/base/formato_regional.h"
#include "framework/ui/botao.h"
#include "framework/ui/form_base_auxiliar.h"
#include "tests/support/controles_teste.h"

#include <QDialog>
#include <QtTest>

#include <functional>

// A decimal typed as a person here would type it ("12,5" with the settings' separator).
inline QString DecimalLocal(const QString &AValor)
{
    return QString(AValor).replace(u',', FormatSettings().DecimalSeparator);
}

// A scripted answer for an item dialog opened through the seam: fills it, presses Confirmar (so the
// dialog's own rules run) and answers as the modal run would.
template<class TDialogo>
std::function<int(QDialog *)> ConfirmarCom(std::function<void(TDialogo *)> APreencher)
{
    return [APreencher](QDialog *ADialogo) {
        return Conduzir(ADialogo, [APreencher](QDialog *AAberto) {
            auto *dialogo = static_cast<TDialogo *>(AAberto);
            APreencher(dialogo);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        });
    };
}
