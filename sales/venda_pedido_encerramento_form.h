#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "sales/venda_pedido_tipos.h"

#include <QList>

class QLabel;
class QTableWidget;
class TBotao;
class TCampoLista;

// Closes an open order, in one of two runs: finishing, where every line with something left to serve gets
// the reason its balance is closed with, or reversal, where the whole order is cancelled with one reason. It
// sends nothing: the page hands in the order and the reasons and sends what comes back.
class TVendaPedidoEncerramentoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TVendaPedidoEncerramentoForm(QWidget *AOwner = nullptr);

    // On "Finalizar pedido" AEncerramentos holds one entry per line with a balance, in the order's order,
    // and the answer is true; cancelled, it stays empty.
    static bool ExecutarFinalizacao(QWidget *AOwner, const TVendaPedido &APedido,
                                    const QList<TVendaOpcaoCabecalho> &AMotivos,
                                    QList<TVendaPedidoEncerramentoItem> &AEncerramentos);
    // On "Estornar pedido" AIdMotivo is the reason chosen and the answer is true; cancelled, it is 0.
    static bool ExecutarEstorno(QWidget *AOwner, const TVendaPedido &APedido,
                                const QList<TVendaOpcaoCabecalho> &AMotivos, int &AIdMotivo);

    // The finishing run's texts, the lines with a balance (each without a reason yet) and the reasons.
    void MostrarFinalizacao(const TVendaPedido &APedido, const QList<TVendaOpcaoCabecalho> &AMotivos);
    // The reversal run's texts and the reasons; no grid.
    void MostrarEstorno(const TVendaPedido &APedido, const QList<TVendaOpcaoCabecalho> &AMotivos);
    // One entry per listed line with the reason chosen for it (0: none yet).
    QList<TVendaPedidoEncerramentoItem> Encerramentos() const;
    // The selected reason's id, 0 when none.
    int IdMotivoSelecionado() const;

    // The selected reason for the grid's current row, or for every listed line; without a selected reason
    // EInvalidOperation "Escolha o motivo.".
    void btnAplicarItemClick();
    void btnAplicarTodosClick();

    QLabel *lblAjuda = nullptr;
    QTableWidget *grdItens = nullptr;
    QLabel *lblMotivo = nullptr;
    TCampoLista *cmbMotivo = nullptr;
    TBotao *btnAplicarItem = nullptr;
    TBotao *btnAplicarTodos = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AoMostrar() override;

private:
    void PreencherMotivos(const QList<TVendaOpcaoCabecalho> &AMotivos);
    void cmbMotivoChange();
    void AtualizarGrade();
    QString TextoCelula(int ALinha, int AColuna) const;
    void ExigirMotivoSelecionado() const;

    QList<TVendaPedidoItem> FItens;
    QList<int> FMotivoDoItem;
    QList<TVendaOpcaoCabecalho> FMotivos;
};
