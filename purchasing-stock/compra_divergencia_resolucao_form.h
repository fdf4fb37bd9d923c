#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/compra_divergencia_tipos.h"
#include "purchasing-stock/compra_entrada_tipos.h"

#include <QList>
#include <QStringList>

class QLabel;
class TCampoLista;
class TCampoTexto;
class TCampoTextoLongo;

// "Acerto com o fornecedor": what was settled with the supplier for one open divergence, as one settlement.
class TfrmCompraDivergenciaResolucao final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TfrmCompraDivergenciaResolucao(QWidget *AOwner = nullptr);

    // True when the person registers the settlement, with ADados filled; ADados is cleared first. AEntradas
    // are the supplier's finished entries, offered as the one that settled it.
    static bool Execute(QWidget *AOwner, const TCompraDivergencia &ADivergencia,
                        const QList<TCompraEntradaItemListagem> &AEntradas,
                        TCompraDivergenciaGravacaoAcerto &ADados);

    // Shows the divergence and the entries offered; nothing chosen yet.
    void Mostrar(const TCompraDivergencia &ADivergencia, const QList<TCompraEntradaItemListagem> &AEntradas);
    // The settlement the fields hold once the checks passed.
    const TCompraDivergenciaGravacaoAcerto &Dados() const { return FDados; }
    // The four checks of what is typed; a refusal focuses its field and raises EInvalidOperation, which keeps
    // the dialog open.
    void AntesDeConfirmar() override;

    QLabel *lblPendente = nullptr;
    QLabel *lblMotivo = nullptr;
    TCampoLista *cmbMotivo = nullptr;
    QLabel *lblAjudaMotivo = nullptr;
    QLabel *lblQuantidade = nullptr;
    TCampoTexto *edtQuantidade = nullptr;
    QLabel *lblUnidade = nullptr;
    QLabel *lblValor = nullptr;
    TCampoTexto *edtValor = nullptr;
    QLabel *lblEntrada = nullptr;
    TCampoLista *cmbEntrada = nullptr;
    QLabel *lblAjudaEntrada = nullptr;
    QLabel *lblObservacao = nullptr;
    TCampoTextoLongo *memObservacao = nullptr;

public Q_SLOTS:
    void cmbMotivoChange();

protected:
    void CriarControles() override;
    void AoCriar() override;

private:
    QString MotivoSelecionado() const;
    // AAjuda as tall as the longest of ATextos needs, what is below it moved down.
    void DarAlturaAAjuda(QLabel *AAjuda, const QStringList &ATextos);

    TCompraDivergencia FDivergencia;
    QList<TCompraEntradaItemListagem> FEntradas;
    QStringList FMotivos; // the codes, in the motive list's order
    TCompraDivergenciaGravacaoAcerto FDados;
};
