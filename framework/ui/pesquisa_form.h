#pragma once

#include "framework/ui/pesquisa_tipos.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTableWidget;
class QWidget;
class TBotao;
class TCampoTexto;
class TPainelSuperficie;
struct TGradeCelulaVisual;

// The modal search dialog: a paged text search over a source, shown in a grid whose columns the configuration
// names. Controls carry their design names as object names, so callers and tests find them with findChild.
class TPesquisaForm final : public QDialog
{
    Q_OBJECT

public:
    // Runs the dialog through the dialog seam; true, with the chosen item, when it closes with OK. The dialog
    // is freed in every case.
    static bool Execute(QWidget *AOwner, std::shared_ptr<IFontePesquisa> AFonte,
                        const TConfiguracaoPesquisa &AConfiguracao, const QString &APesquisaInicial,
                        TItemPesquisa &ASelecionado);

    explicit TPesquisaForm(QWidget *AOwner = nullptr);
    ~TPesquisaForm() override;

    void Preparar(std::shared_ptr<IFontePesquisa> AFonte, const TConfiguracaoPesquisa &AConfiguracao);
    const TItemPesquisa &Selecionado() const { return FSelecionado; }
    int Pagina() const { return FPagina; }
    int TamanhoPagina() const { return FTamanhoPagina; }
    int ColunaPrincipal() const { return FColunaPrincipal; }
    const QList<TItemPesquisa> &Itens() const { return FItens; }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;
    void showEvent(QShowEvent *AEvento) override;

private:
    void CriarControles();
    void AplicarVisual();
    void ConfigurarGrade();
    // Attaches the grid's column fitting (ConfigurarAjusteGrade) and its action-blue look, with the
    // configuration's right-aligned and centred columns.
    void AjustarGrade();
    // The look of a data cell: the current row's main column in action blue, fields by their role.
    void ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const;
    void Pesquisar();
    void PesquisarDesdeInicio();
    void PaginaAnterior();
    void ProximaPagina();
    void PreencherGrade();
    void AtualizarPaginacao();
    void AtualizarSelecao();
    void SelecionarAtual();
    bool LinhaDeDados(int ALinha) const;
    void MostrarTodasAsLinhas();

    std::shared_ptr<IFontePesquisa> FFonte;
    TConfiguracaoPesquisa FConfiguracao;
    QList<TItemPesquisa> FItens;
    TItemPesquisa FSelecionado;
    int FPagina = 1;
    int FTamanhoPagina = 50;
    bool FTemProximaPagina = false;
    int FColunaPrincipal = 0;
    bool FMostrado = false;
    // "Nenhum registro encontrado." answers a search: before the first one the grid is only empty.
    bool FPesquisado = false;
    // The text the rows shown answer, trimmed.
    QString FTextoPesquisado;
    // The height the dialog was given; it grows from there to show a page's rows.
    int FAlturaDada = 0;

    QWidget *pnlCabecalho = nullptr;
    QLabel *lblTitulo = nullptr;
    TPainelSuperficie *pnlTopo = nullptr;
    QWidget *pnlCamposPesquisa = nullptr;
    QLabel *lblPesquisa = nullptr;
    TCampoTexto *edtPesquisa = nullptr;
    QLabel *lblAjudaPesquisa = nullptr;
    QWidget *pnlAcaoPesquisa = nullptr;
    TBotao *btnPesquisar = nullptr;
    TPainelSuperficie *pnlConteudo = nullptr;
    QLabel *lblResultados = nullptr;
    QLabel *lblContagem = nullptr;
    QTableWidget *grdResultado = nullptr;
    QWidget *pnlVazio = nullptr;
    QLabel *lblVazio = nullptr;
    QLabel *lblAjudaSelecao = nullptr;
    QLabel *lblPagina = nullptr;
    TBotao *btnAnterior = nullptr;
    TBotao *btnProxima = nullptr;
    QWidget *pnlRodape = nullptr;
    QLabel *lblSelecionado = nullptr;
    TBotao *btnCancelar = nullptr;
    TBotao *btnSelecionar = nullptr;
};
