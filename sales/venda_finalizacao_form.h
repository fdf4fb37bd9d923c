#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "sales/venda_documento_tipos.h"

#include <QList>

#include <memory>

class QLabel;
class QScrollArea;
class QTableWidget;
class TBotao;
class TForma;
class TSelo;
template<class T>
class TGradeFilhos;

// The dialog of a sale being finished: the payment condition and the total, the instalments the condition
// proposed (moved and, with the right, changed one at a time) and what leaves for each line traced by lot or
// serial number. It only checks: the instalments must add up to the total and every traced line must say
// what leaves before Finalizar closes it; the page sends the result.
class TVendaFinalizacaoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TVendaFinalizacaoForm(QWidget *AOwner = nullptr);
    ~TVendaFinalizacaoForm() override;

    // Both outputs are emptied first. On Finalizar AParcelas takes the instalments as edited and AItens one
    // entry per traced line (its Sequencia, the lots and serial numbers chosen), and the answer is true;
    // cancelled, both stay empty.
    static bool Executar(QWidget *AOwner, const TVendaPreparacaoFinalizacao &APreparacao,
                         QList<TVendaParcela> &AParcelas, QList<TVendaSaidaItem> &AItens);

    // The preparation in the dialog: condition, total, help line, the proposed instalments and one empty
    // exit per traced line (the traced part shown only when there is one).
    void MostrarPreparacao(const TVendaPreparacaoFinalizacao &APreparacao);
    const QList<TVendaParcela> &Parcelas() const { return FParcelas; }
    const QList<TVendaSaidaItem> &Saidas() const { return FSaidas; }

    // The selected instalment in the instalment dialog; the selected traced line in the lot and serial
    // dialog. None selected raises EInvalidOperation.
    void AlterarParcela();
    void InformarRastreio();

    QLabel *lblCondicao = nullptr;
    QLabel *lblCondicaoValor = nullptr;
    TPainelSuperficie *pnlTotalDestaque = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblTotalValor = nullptr;
    QLabel *lblAjuda = nullptr;
    QScrollArea *sbxConferencia = nullptr;
    TPainelSuperficie *pnlParcelas = nullptr;
    TPainelSuperficie *pnlParcelasCabecalho = nullptr;
    QLabel *lblParcelasTitulo = nullptr;
    TForma *shpParcelasLinha = nullptr;
    TBotao *btnAlterarParcela = nullptr;
    QTableWidget *grdParcelas = nullptr;
    QLabel *lblSoma = nullptr;
    QLabel *lblConferencia = nullptr;
    TPainelSuperficie *pnlRastreio = nullptr;
    TPainelSuperficie *pnlRastreioCabecalho = nullptr;
    QLabel *lblRastreio = nullptr;
    TForma *shpRastreioLinha = nullptr;
    TBotao *btnInformarRastreio = nullptr;
    QTableWidget *grdRastreio = nullptr;
    TPainelSuperficie *pnlAviso = nullptr;
    QLabel *lblAviso = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    // The focus on the instalments, the buttons widened, the height fitted to the cards shown and the
    // scroll box back at the top.
    void AoMostrar() override;

private:
    TNumeroDecimal SomaParcelas() const;
    bool SaidasCompletas() const;
    // The preparation's line an exit belongs to (they share the Sequencia).
    const TVendaRastreabilidadeItem *ItemDaSaida(const TVendaSaidaItem &ASaida) const;
    void AtualizarSoma();
    void AjustarAlturaGrade(QTableWidget *AGrade, int ALinhas);

    QList<TVendaParcela> FParcelas;
    TVendaPreparacaoFinalizacao FPreparacao;
    QList<TVendaSaidaItem> FSaidas;
    TSelo *FSeloConferencia = nullptr;
    std::unique_ptr<TGradeFilhos<TVendaParcela>> FGradeParcelas;
    std::unique_ptr<TGradeFilhos<TVendaSaidaItem>> FGradeRastreio;
};
