#pragma once

#include "sales/venda_tipos.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QTableWidget;
class TBotao;
class TCampoLista;
class TVendaDadosAuxiliaresAcessoRemoto;
class TVendaProdutoFontePesquisa;

// A bench for the sales line dialog: a logged-in session's sales context on one of the three document routes,
// its channel and price table chosen at the top, and a list of lines entered, changed and removed through the
// line dialog. Lines stay when the context changes, so a line of a product or presentation the new table does
// not offer can be opened again. Insert adds, F2 or Enter changes, Delete removes.
class TBancadaLinhasVendaForm final : public QWidget
{
    Q_OBJECT

public:
    // The process-wide session must be logged in with a company and unit chosen. A failure reading the
    // context raises, as every failure of a request here.
    explicit TBancadaLinhasVendaForm(QWidget *AOwner = nullptr);
    ~TBancadaLinhasVendaForm() override;

    const TVendaOpcoesEPadroes &Contexto() const { return FContexto; }
    const QList<TVendaLinhaProduto> &Linhas() const { return FLinhas; }

    // The line dialog over the current context: a new line, or the selected one. True when confirmed.
    bool AdicionarLinha();
    bool AlterarLinha();
    void ExcluirLinha();

    TCampoLista *cmbRota = nullptr;
    TCampoLista *cmbCanal = nullptr;
    TCampoLista *cmbTabela = nullptr;
    QLabel *lblRegras = nullptr;
    QTableWidget *grdLinhas = nullptr;
    TBotao *btnAdicionar = nullptr;
    TBotao *btnAlterar = nullptr;
    TBotao *btnExcluir = nullptr;
    QLabel *lblTotais = nullptr;

protected:
    void keyPressEvent(QKeyEvent *AEvento) override;

private:
    void TrocarRota();
    void TrocarCanal();
    void TrocarTabela();
    // Reads the context of the route under AIdCanal (0: the route's default) and shows it.
    void LerContexto(int AIdCanal);
    bool EditarLinha(TVendaLinhaProduto &ALinha, bool ANova);
    void MostrarLinhas();

    std::unique_ptr<TVendaDadosAuxiliaresAcessoRemoto> FAPI;
    std::shared_ptr<TVendaProdutoFontePesquisa> FProdutoFonte;
    TVendaOpcoesEPadroes FContexto;
    QList<TVendaLinhaProduto> FLinhas;
    bool FAtualizando = false;
};
