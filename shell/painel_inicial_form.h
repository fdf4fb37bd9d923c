#pragma once

#include "framework/ui/form_base.h"

// The start page: an empty page, the one tab that cannot be closed.
class TDashboardForm final : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TDashboardForm(QWidget *AOwner = nullptr);

protected:
    void CriarControles() override;
};
