#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <memory>

// What a search source answers and how the search dialog and the lookup field show it. The dialog and the
// field never know which register they show: each business area brings its own source.

enum TAlinhamentoPesquisa
{
    apEsquerda,
    apCentro,
    apDireita
};

enum TPapelVisualPesquisa
{
    pvpPadrao,
    pvpPositivo,
    pvpAtencao,
    pvpSecundario
};

struct TCampoPesquisa
{
    QString Nome;
    QString Valor;
    TPapelVisualPesquisa PapelVisual = pvpPadrao;

    static TCampoPesquisa Criar(const QString &ANome, const QString &AValor,
                                TPapelVisualPesquisa APapelVisual = pvpPadrao);
};

struct TItemPesquisa
{
    qint64 Id = 0;
    QString Codigo;
    QString Descricao;
    QString Complemento;
    QList<TCampoPesquisa> Campos;

    // A record a stored document names, as a lookup shows it without reading it again: its id, the id as the
    // code, ADescricao and AComplemento (a person's CPF or CNPJ, a city's state).
    static TItemPesquisa PorId(qint64 AId, const QString &ADescricao,
                               const QString &AComplemento = QString());

    // Field names are compared ignoring ASCII letter case, so sources and column lists need not agree on it.
    void AdicionarCampo(const QString &ANome, const QString &AValor,
                        TPapelVisualPesquisa APapelVisual = pvpPadrao);
    TPapelVisualPesquisa PapelDoCampo(const QString &ANome) const;
    // "codigo", "descricao" and "complemento" name the fixed fields; any other name an extra one.
    QString ValorDoCampo(const QString &ANome) const;
};

struct TColunaPesquisa
{
    QString Campo;
    QString Rotulo;
    int Largura = 0; // 0 or less keeps the grid's width
    TAlinhamentoPesquisa Alinhamento = apEsquerda;
    // A value of bounded form (a code, a document, a state's abbreviation): read whole, never cut. The code
    // column and the right-aligned and centred ones are values by their kind.
    bool Valor = false;

    TColunaPesquisa ComoValor() const
    {
        TColunaPesquisa coluna = *this;
        coluna.Valor = true;
        return coluna;
    }
    static TColunaPesquisa Criar(const QString &ACampo, const QString &ARotulo, int ALargura,
                                 TAlinhamentoPesquisa AAlinhamento = apEsquerda);
};

struct TPaginaPesquisa
{
    QList<TItemPesquisa> Itens;
    bool TemProximaPagina = false;
};

struct TConfiguracaoPesquisa
{
    QString Titulo;
    QString RotuloPesquisa;
    QList<TColunaPesquisa> Colunas;
    bool PesquisarTextoNoCodigo = false;
    int TamanhoPagina = 0;
    int LarguraJanela = 0;
    int AlturaJanela = 0;

    // Raises before setting anything, so a caller never holds half a configuration.
    static TConfiguracaoPesquisa CriarComColunas(const QString &ATitulo, const QString &ARotuloPesquisa,
                                                 const QList<TColunaPesquisa> &AColunas,
                                                 bool APesquisarTextoNoCodigo, int ATamanhoPagina,
                                                 int ALarguraJanela, int AAlturaJanela);
    // Code and description columns, plus a complement column when its caption is not blank.
    static TConfiguracaoPesquisa Criar(const QString &ATitulo, const QString &ARotuloCodigo,
                                       const QString &ARotuloDescricao, const QString &ARotuloComplemento,
                                       bool APesquisarTextoNoCodigo, int ALarguraJanela, int AAlturaJanela);
};

// A register's search source. Calls are synchronous on the GUI thread; failures are exceptions.
class IFontePesquisa
{
public:
    virtual ~IFontePesquisa() = default;

    virtual bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) = 0;
    // Used to show a stored reference.
    virtual bool ObterPorId(qint64 AId, TItemPesquisa &AItem) = 0;
    // APagina counts from 1.
    virtual TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) = 0;
};

// Whether AId can name a record of a register whose ids are 32-bit (catalogue, person and place registers):
// above 0 and within int. Their sources answer "not found" for any other id without asking the server, and
// never narrow it into another record's id.
constexpr bool IdDeRegistro32(qint64 AId)
{
    return AId > 0 && AId <= std::numeric_limits<int>::max();
}

// A document typed by its number: AFonte searched for the trimmed text (page 1 of 2) must answer exactly
// one item, and that item's code must be the text itself (a number that merely contains it is another
// document). Blank text asks nothing.
bool ObterPorNumeroPesquisado(IFontePesquisa &AFonte, const QString &ANumero, TItemPesquisa &AItem);
