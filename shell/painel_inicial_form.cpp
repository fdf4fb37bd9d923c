/*
 * Sets up the start page on the shared form base, adding only name, title and size.
 */
#include "shell/painel_inicial_form.h"

TDashboardForm::TDashboardForm(QWidget *AOwner)
    : TfrmFormBase(AOwner)
{}

void TDashboardForm::CriarControles()
{
    TfrmFormBase::CriarControles();
    setObjectName(QStringLiteral("DashboardForm"));
    setWindowTitle(QStringLiteral("Dashboard"));
    resize(1054, 604);
}
