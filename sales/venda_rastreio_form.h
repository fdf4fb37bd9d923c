#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "sales/venda_documento_tipos.h"
#include "sales/venda_rastreio_regras.h"

#include <memory>

class QLabel;
class QListWidget;
class QScrollArea;
class QTableWidget;
class TBotao;
class TCampoTexto;
class TForma;
class TPainelSuperficie;
class TRolagemPelaRoda;

// What leaves the stock for one traced line of a sale being finished: the lots and how much of each, or one
// serial number per unit, read with a scanner or typed, checked before the dialog returns them. Enter in a
// reading field reads; it never moves the focus.
class TVendaRastreioForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TVendaRastreioForm(QWidget *AOwner = nullptr);
    ~TVendaRastreioForm() override;

    // True when confirmed; ASaida changes only then (its sequence, the lots given — none while they are the
    // server's suggestion — and the serial numbers read).
    static bool Executar(QWidget *AOwner, const TVendaRastreabilidadeItem &AItem, TVendaSaidaItem &ASaida);

    // The line and what it already has leaving (lots given, or serial numbers read earlier).
    void MostrarItem(const TVendaRastreabilidadeItem &AItem, const TVendaSaidaItem &ASaida);
    // What the dialog holds as leaving, for AItem's sequence.
    TVendaSaidaItem SaidaInformada() const;

    // Enter in the reading fields, the suggestion and the removal (the buttons' clicks).
    void LerLote();
    void LerSerie();
    void btnUsarSugestaoClick();
    // Raises EInvalidOperation "Selecione a série a remover." when no entry is selected.
    void btnRemoverSerieClick();
    // Refuses with EInvalidOperation what cannot leave, the focus on the field to correct.
    void AntesDeConfirmar() override;

    const TGradeLotesRastreio &GradeLotes() const { return FGrade; }
    const QList<TVendaSerieDisponivel> &SeriesLidas() const { return FSeries; }
    QString Aviso() const;

    QLabel *lblProdutoRotulo = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblApresentacao = nullptr;
    QLabel *lblQuantidadeRotulo = nullptr;
    QLabel *lblQuantidade = nullptr;
    TPainelSuperficie *pnlQuantidade = nullptr;
    QLabel *lblLeitura = nullptr;
    TPainelSuperficie *pnlLeitura = nullptr;
    QLabel *lblLotes = nullptr;
    TPainelSuperficie *pnlOrigem = nullptr;
    QLabel *lblOrigem = nullptr;
    TCampoTexto *edtLerLote = nullptr;
    TBotao *btnUsarSugestao = nullptr;
    QTableWidget *grdLotes = nullptr;
    QLabel *lblSomaLotes = nullptr;
    QLabel *lblSeries = nullptr;
    QLabel *lblAjudaSeries = nullptr;
    TCampoTexto *edtLerSerie = nullptr;
    TBotao *btnRemoverSerie = nullptr;
    QListWidget *lstSeries = nullptr;
    TPainelSuperficie *pnlListas = nullptr;
    QScrollArea *sbxConferencia = nullptr;
    TPainelSuperficie *pnlConferencia = nullptr;
    TPainelSuperficie *pnlConferenciaCabecalho = nullptr;
    QLabel *lblConferencia = nullptr;
    TForma *shpConferenciaLinha = nullptr;
    TPainelSuperficie *pnlConferenciaConteudo = nullptr;
    TPainelSuperficie *pnlContagem = nullptr;
    QLabel *lblFaltam = nullptr;
    TPainelSuperficie *pnlAviso = nullptr;
    QLabel *lblAviso = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoMostrar() override;
    void KeyDown(QKeyEvent *AEvento) override;
    void wheelEvent(QWheelEvent *AEvento) override;

private:
    void PreencherGrade(const QList<TVendaLoteSaida> &ALotes);
    void EscreverQuantidade(int ALinha, const QString &ATexto);
    void grdLotesSetEditText(int ALinha, int AColuna);
    void AtualizarConferenciaLotes();
    void AtualizarSeries();
    void MostrarAviso(const QString &ATexto);
    void LimparAviso();
    [[noreturn]] void Recusar(QWidget *AControle, const QString &AMensagem);

    TVendaRastreabilidadeItem FItem;
    TGradeLotesRastreio FGrade; // Informado: the lots in the grid are the user's, not the suggestion
    bool FPreenchendo = false;  // the grid is being filled by code
    QList<TVendaSerieDisponivel> FSeries;
    std::unique_ptr<TRolagemPelaRoda> FRolagem;
};
