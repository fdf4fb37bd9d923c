#pragma once

#include "catalog/produto_atributo_tipos.h"
#include "catalog/produto_modelo_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

#include <QList>

class QLabel;
class QListWidget;
class QTableWidget;
class TBotao;
class TCampoLista;
class TCampoListaMarcacao;

// The most combinations one model may have, and the most attributes.
inline constexpr int MaximoCombinacoesModelo = 2000;
inline constexpr int MaximoAtributosModelo = 5;

// The Cartesian product of the attributes' options in model order (the first attribute varies slowest),
// each combination with its option ids, its key (the options' codes joined with ".") and its description
// (ADescricaoModelo trimmed, then the options' descriptions, all joined with " - "). More than 2,000
// raises EInvalidOperation "A seleção gera mais de 2.000 combinações. Reduza as opções.".
QList<TProdutoModeloCombinacao> GerarCombinacoesModelo(const QList<TProdutoModeloAtributo> &AAtributos,
                                                       const QString &ADescricaoModelo);

// The widths of the filter lists on a strip ALarguraFaixa wide, 16 pixels apart, each needing ANecessarias
// to show its items whole: the designed 294 pixels each while they fit and show their items; else each what
// it needs, the room left shared equally; only when even that is too wide, the room in proportion to what
// each needs.
QList<int> LargurasFiltrosVariacoes(const QList<int> &ANecessarias, int ALarguraFaixa);

// The dialog that turns a product into a grid of variations: up to five attributes, the options used of
// each, and the combinations that really exist, each of which the server creates as a child product.
class TProdutoVariacoesForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TProdutoVariacoesForm(QWidget *AOwner = nullptr);

    // On Confirmar AModelo becomes the model with only the selected combinations, to be configured and
    // worked with variations, and the answer is true. On Cancelar AModelo stays as it was.
    static bool Execute(QWidget *AOwner, const QString &ADescricaoModelo,
                        const QList<TProdutoAtributo> &AAtributosDisponiveis,
                        TProdutoModeloGravacao &AModelo);

    void MostrarModelo(const QString &ADescricaoModelo, const QList<TProdutoAtributo> &AAtributosDisponiveis,
                       const TProdutoModeloGravacao &AModelo);
    TProdutoModeloGravacao ModeloConfirmado() const;
    void AntesDeConfirmar() override;

    // The buttons' steps; refusals raise EInvalidOperation.
    void AdicionarAtributo();
    void RemoverAtributo();
    void GerarCombinacoes();
    // A click on a data cell of the matrix (row and column of the grid; column 0 holds the row labels).
    void ClicarCelulaMatriz(int ALinha, int AColuna);

    const TProdutoModeloGravacao &Modelo() const { return FModelo; }
    const QList<bool> &CombinacoesSelecionadas() const { return FCombinacoesSelecionadas; }
    const QList<TCampoLista *> &Filtros() const { return FFiltros; }

    QLabel *lblAtributosDisponiveis = nullptr;
    QListWidget *lstAtributos = nullptr;
    QLabel *lblOpcoes = nullptr;
    TCampoListaMarcacao *lstOpcoes = nullptr;
    TBotao *btnAdicionarAtributo = nullptr;
    TBotao *btnRemoverAtributo = nullptr;
    TBotao *btnGerarCombinacoes = nullptr;
    QLabel *lblAtributosGrade = nullptr;
    QTableWidget *grdAtributos = nullptr;
    QLabel *lblCombinacoes = nullptr;
    TCampoListaMarcacao *lstCombinacoes = nullptr;
    QWidget *pnlFiltros = nullptr;
    QTableWidget *grdMatriz = nullptr;
    QLabel *lblAjuda = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;

private:
    const TProdutoAtributo *AtributoSelecionado() const;
    void PreencherOpcoes();
    void DesenharAtributos();
    void DesenharCombinacoes();
    void ReconstruirFiltros();
    // Places the filters on the strip as wide as it is now.
    void DisporFiltros();
    void DesenharMatriz();
    void LimparCombinacoes();
    // The combination a matrix cell stands for, or -1.
    int CombinacaoDaCelula(int ALinha, int AColuna) const;

    TProdutoModeloGravacao FModelo;
    QString FDescricaoModelo;
    QList<TProdutoAtributo> FAtributosDisponiveis;
    QList<bool> FCombinacoesSelecionadas;
    QList<TCampoLista *> FFiltros;
    bool FAtualizandoSelecao = false;
};
