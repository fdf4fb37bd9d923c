#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/compra_entrada_tipos.h"

#include <QList>
#include <QString>

class QLabel;
class TBotao;
class TEditorRastreabilidade;
class TGradeCelulasEditaveis;

// The lots and serial numbers of one counted line, while the counting dialog is open.
struct TCompraEntradaConferenciaRastreioLinha
{
    QList<TRastreabilidadeLote> Lotes;
    QList<TRastreabilidadeSerie> Series;
};

// The count of a pending goods receipt: what physically arrived, line by line, typed over the entry's lines;
// in blind mode what the documents expect stays hidden. Traced lines are detailed in lots and serials before
// the count is confirmed.
class TfrmCompraConferencia final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    enum TColunaConferencia
    {
        ccSequencia,
        ccProduto,
        ccApresentacao,
        ccEsperado,
        ccContado,
        ccLocal,
        ccRastreio,
        QuantidadeColunasConferencia
    };

    explicit TfrmCompraConferencia(QWidget *AOwner = nullptr);

    // Counts AItens of entry ANumeroEntrada; on Confirmar answers true with one counted line per line in
    // AContagem, which is emptied first whatever the answer. No lines raises EInvalidOperation.
    static bool Execute(QWidget *AOwner, qint64 ANumeroEntrada, const QList<TCompraEntradaItem> &AItens,
                        bool ACega, QList<TCompraEntradaItemConferencia> &AContagem);

    // The lines with nothing counted yet, each traced line starting from its own lots and serials (none in
    // a blind count). AItens carry what the documents expect of each line (ItensParaConferir).
    void MostrarItens(qint64 ANumeroEntrada, const QList<TCompraEntradaItem> &AItens, bool ACega);
    // One counted line per line, in order: the counted value (0 when counted as zero), and the lots and
    // serials only of a traced line counted above zero.
    QList<TCompraEntradaItemConferencia> Contagem() const;

    void btnCopiarEsperadoClick();
    void btnRastreioClick();

    QLabel *lblAjuda = nullptr;
    TGradeCelulasEditaveis *grdItens = nullptr;
    QLabel *lblResumo = nullptr;
    TBotao *btnCopiarEsperado = nullptr;
    TBotao *btnRastreio = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoMostrar() override;
    void AntesDeConfirmar() override;

private:
    // The grid as tall as ALinhas rows (1 to the rows shown before it scrolls).
    void DimensionarGrade(int ALinhas);
    // The trimmed text of the line's "Contado" cell.
    QString TextoContado(int ALinha) const;
    // Whether the cell holds a valid count (AValor then holds it).
    bool LerContado(int ALinha, TNumeroDecimal &AValor) const;
    // The counted quantity in base units; 0 without a valid count.
    TNumeroDecimal ContadoBase(int ALinha) const;
    bool RastreioFecha(int ALinha) const;
    QString SituacaoRastreio(int ALinha) const;
    void AtualizarResumo();
    void AtualizarBotaoRastreio();
    void grdItensCellChanged(int ALinha, int AColuna);

    QList<TCompraEntradaItem> FItens;
    bool FCega = false;
    QList<TCompraEntradaConferenciaRastreioLinha> FRastreio;
    bool FAtualizando = false;
};

// The lots and serial numbers a counted traced line arrived in, adding up to what was counted.
class TfrmCompraConferenciaRastreio final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TfrmCompraConferenciaRastreio(QWidget *AOwner = nullptr);

    // Distributes AQuantidadeBase of AItem; on Confirmar replaces ALotes and ASeries with what was typed
    // (only what the product controls) and answers true; on Cancelar they stay as they were.
    static bool Execute(QWidget *AOwner, const TCompraEntradaItem &AItem,
                        const TNumeroDecimal &AQuantidadeBase, QList<TRastreabilidadeLote> &ALotes,
                        QList<TRastreabilidadeSerie> &ASeries);

    void MostrarItem(const TCompraEntradaItem &AItem, const TNumeroDecimal &AQuantidadeBase,
                     const QList<TRastreabilidadeLote> &ALotes, const QList<TRastreabilidadeSerie> &ASeries);
    // What the editor reads, only the parts the product controls; a lot that does not read raises
    // EInvalidOperation naming it.
    QList<TRastreabilidadeLote> LotesLidos() const;
    QList<TRastreabilidadeSerie> SeriesLidas() const;

    QLabel *lblProduto = nullptr;
    QLabel *lblContado = nullptr;
    QLabel *lblResumo = nullptr;
    // The lot grid, its buttons and the serial memo.
    TEditorRastreabilidade *pnlRastreabilidade = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoMostrar() override;
    void AntesDeConfirmar() override;

private:
    QString TextoQuantidade(const TNumeroDecimal &AValor) const;
    [[noreturn]] void Recusar(QWidget *AControle, const QString &AMensagem);
    void AtualizarResumo();

    TCompraEntradaItem FItem;
    TNumeroDecimal FQuantidadeBase;
};
