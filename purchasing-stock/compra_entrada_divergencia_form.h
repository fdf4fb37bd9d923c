#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/compra_entrada_tipos.h"

#include <QList>
#include <QString>

class QLabel;
class QTableWidget;

// What finishing a goods receipt would record against the supplier's invoice (shortages and surpluses), shown
// before it is finished so the user finishes anyway or goes back to the entry.
class TfrmCompraEntradaDivergencia final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TfrmCompraEntradaDivergencia(QWidget *AOwner = nullptr);

    // True when the user presses "Finalizar assim mesmo"; no divergence answers true without showing
    // anything.
    static bool Execute(QWidget *AOwner, qint64 ANumeroEntrada,
                        const QList<TCompraDivergenciaApurada> &AApuradas);

    // One row per divergence and the totals sentence.
    void MostrarDivergencias(qint64 ANumeroEntrada, const QList<TCompraDivergenciaApurada> &AApuradas);

    QLabel *lblAviso = nullptr;
    QTableWidget *grdDivergencias = nullptr;
    QLabel *lblTotais = nullptr;
    QLabel *lblNota = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoMostrar() override;

private:
    QList<TCompraDivergenciaApurada> FApuradas;
};

// The totals sentence: the shortages' and the surpluses' values summed apart, in the user's format.
QString TextoTotaisDivergencias(const QList<TCompraDivergenciaApurada> &AApuradas);
