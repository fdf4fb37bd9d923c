#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/session/acesso_remoto_base.h"
#include "sales/regras_venda.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_produto_fonte_pesquisa.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;
class TCampoLista;
class TCampoTexto;

// The header every sales document shares (sale, quote, order): which channel, price table and payment
// condition may be picked for the channel and client chosen, the external number some channels require, the
// discount typed as a percentage or a value, the subtotal and total shown while editing, and the repricing of
// every line when the document moves to another price table. The page owns one, creates and lays out the
// editors and hands them over; the controller fills and reads them and asks the page for its lines. The
// arithmetic is regras_venda.h's.

// One line as the header sees it: the presentation it sells and the values prices and totals depend on.
struct TLinhaCabecalhoVenda
{
    int IdProduto = 0;
    int IdProdutoApresentacao = 0;
    TValoresLinhaVenda Valores;
};

// Any document line type with the members of TVendaItem (a quote line has no bonus).
template<class T>
TLinhaCabecalhoVenda LinhaCabecalhoVenda(const T &ALinha)
{
    TLinhaCabecalhoVenda linha;
    linha.IdProduto = ALinha.IdProduto;
    linha.IdProdutoApresentacao = ALinha.IdProdutoApresentacao;
    linha.Valores.DescricaoProduto = ALinha.DescricaoProduto;
    linha.Valores.DescricaoApresentacao = ALinha.DescricaoApresentacao;
    if constexpr (requires { ALinha.Bonificacao; })
        linha.Valores.Bonificacao = ALinha.Bonificacao;
    linha.Valores.QuantidadeApresentacao = ALinha.QuantidadeApresentacao;
    linha.Valores.PrecoTabela = ALinha.PrecoTabela;
    linha.Valores.PrecoVendido = ALinha.PrecoVendido;
    linha.Valores.TotalItem = ALinha.TotalItem;
    linha.Valores.DescontoMaximo = ALinha.DescontoMaximo;
    return linha;
}

template<class T>
QList<TLinhaCabecalhoVenda> LinhasCabecalhoVenda(const QList<T> &ALinhas)
{
    QList<TLinhaCabecalhoVenda> linhas;
    linhas.reserve(ALinhas.size());
    for (const T &linha : ALinhas)
        linhas.append(LinhaCabecalhoVenda(linha));
    return linhas;
}

// The values alone of each line, in order (what the totals and the limit checks read).
template<class T>
QList<TValoresLinhaVenda> ValoresLinhasVenda(const QList<T> &ALinhas)
{
    QList<TValoresLinhaVenda> valores;
    valores.reserve(ALinhas.size());
    for (const T &linha : ALinhas)
        valores.append(LinhaCabecalhoVenda(linha).Valores);
    return valores;
}

// A repriced line's prices, limit and total written back; quantities and everything else stay.
template<class T>
void AplicarValoresLinhaVenda(T &ALinha, const TValoresLinhaVenda &AValores)
{
    ALinha.PrecoTabela = AValores.PrecoTabela;
    ALinha.PrecoVendido = AValores.PrecoVendido;
    ALinha.TotalItem = AValores.TotalItem;
    ALinha.DescontoMaximo = AValores.DescontoMaximo;
}

// The editors the page created. A null one is absent from that page (an order has no header discount nor
// external number): the controller leaves it out.
struct TEditoresCabecalhoVenda
{
    TCampoLista *Canal = nullptr;
    TCampoLista *TabelaPreco = nullptr;
    TCampoLista *Condicao = nullptr;
    QLabel *RotuloIdExterno = nullptr;
    TCampoTexto *IdExterno = nullptr;
    TCampoTexto *DescontoPercentual = nullptr;
    TCampoTexto *DescontoValor = nullptr;
    QLabel *AjudaDesconto = nullptr;
    QLabel *Subtotal = nullptr;
    QLabel *Total = nullptr;
    QLabel *AvisoDesconto = nullptr;
};

// The document's own words: the question before its lines move to another table, and the two warnings when
// some line has no price there (each with the list of those lines).
struct TTextosCabecalhoVenda
{
    QString PerguntaTrocaTabela;     // "%s" the table, "%d" the number of lines
    QString SemPrecoTabelaNova;      // the context moved the document to another table
    QString SemPrecoTabelaEscolhida; // the person chose another table

    static TTextosCabecalhoVenda Venda();
    static TTextosCabecalhoVenda Orcamento();
    static TTextosCabecalhoVenda Pedido();
};

// What a stored document holds of its header.
struct TCabecalhoGuardadoVenda
{
    int IdCanalVenda = 0;
    QString DescricaoCanalVenda;
    int IdPessoa = 0;
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    int IdCondicaoPagamento = 0;
    QString DescricaoCondicaoPagamento;
    QString IdExterno;
    QString DescontoForma; // "P" or "V"; empty reads as "V"
    TNumeroDecimal DescontoPercentual;
    TNumeroDecimal DescontoValor;
    bool DescontoAcimaDoLimite = false;
};

// Any stored document type with the members of TVenda.
template<class T>
TCabecalhoGuardadoVenda CabecalhoGuardadoVenda(const T &ADocumento)
{
    TCabecalhoGuardadoVenda c;
    c.IdCanalVenda = ADocumento.IdCanalVenda;
    c.DescricaoCanalVenda = ADocumento.DescricaoCanalVenda;
    c.IdPessoa = ADocumento.IdPessoa;
    c.IdTabelaPreco = ADocumento.IdTabelaPreco;
    c.DescricaoTabelaPreco = ADocumento.DescricaoTabelaPreco;
    c.IdCondicaoPagamento = ADocumento.IdCondicaoPagamento;
    c.DescricaoCondicaoPagamento = ADocumento.DescricaoCondicaoPagamento;
    if constexpr (requires { ADocumento.IdExterno; })
        c.IdExterno = ADocumento.IdExterno;
    if constexpr (requires { ADocumento.DescontoForma; }) {
        c.DescontoForma = ADocumento.DescontoForma;
        c.DescontoPercentual = ADocumento.DescontoPercentual;
        c.DescontoValor = ADocumento.DescontoValor;
    }
    c.DescontoAcimaDoLimite = ADocumento.DescontoAcimaDoLimite;
    return c;
}

// What the controller asks of the page.
struct TLigacoesCabecalhoVenda
{
    // Owner of the questions and warnings.
    QWidget *Dono = nullptr;
    // The client chosen in the page's lookup (0: none).
    std::function<int()> IdCliente;
    // The page's lines, in order.
    std::function<QList<TLinhaCabecalhoVenda>()> Linhas;
    // Every line repriced, in the same order (AplicarValoresLinhaVenda on each); the page rebuilds its grid.
    // The controller then refreshes the discount and the totals itself.
    std::function<void(const QList<TValoresLinhaVenda> &)> SubstituirValoresLinhas;
    // After every context loaded (the quote's validity days, the order's bonus reasons). Optional.
    std::function<void()> AposCarregarContexto;
};

class TCabecalhoVenda final : public QObject
{
    Q_OBJECT

public:
    // ARotaBase: "/vendas", "/vendas-orcamentos" or "/vendas-pedidos" (the context and product options of
    // that document). The controller owns the context client and the product source, connects to the
    // combos and discount fields it was given, and starts cleared.
    TCabecalhoVenda(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                    const QString &ARotaBase, const TEditoresCabecalhoVenda &AEditores,
                    const TTextosCabecalhoVenda &ATextos, TLigacoesCabecalhoVenda ALigacoes,
                    QObject *AParent = nullptr);
    ~TCabecalhoVenda() override;

    // The context last loaded; whether one was ever loaded (stays true for the page's life).
    const TVendaOpcoesEPadroes &Contexto() const { return FContexto; }
    bool ContextoCarregado() const { return FContextoCarregado; }
    // The product source the line dialogs use: always under the channel, client and the table the lines are
    // priced in.
    std::shared_ptr<TVendaProdutoFontePesquisa> ProdutoFonte() const { return FProdutoFonte; }
    const TVendaDadosAuxiliaresAcessoRemoto &ContextoAPI() const { return *FContextoAPI; }

    // The card cleared: combos emptied, no table, form "V", fields and labels cleared, no stored document.
    void Limpar();
    // A stored document shown: each combo holds its one entry, disabled; the external number as read; the
    // stored discount percentage, value and form shown as read (never recomputed from each other); totals.
    void MostrarGuardado(const TCabecalhoGuardadoVenda &ADocumento);
    // A new document: the server's default context (channel 0, client 0), the lines' table := the table
    // selected; totals.
    void PrepararNovo();
    // A stored document entering edit: the context for its channel and client; its channel, table and
    // condition selected, each kept as one more entry when the context no longer lists it; the lines'
    // table := its table. When AConferirTabela (a document not bound to another one's prices, such as a sale
    // made from an order) and the context imposes another table, the lines move to it as on a context change.
    // The stored discount stays as read until the person types or the lines change.
    void PrepararEdicao(const TCabecalhoGuardadoVenda &ADocumento, bool AConferirTabela);
    // Enables the combos (editable, not ABloqueado, the context lets that one change and it has more than one
    // entry), the external number and the discount fields (not in the line-by-line mode).
    void AplicarSomenteLeitura(bool ASomenteLeitura, bool ABloqueado);

    // The page's client lookup changed (not while the page fills it): the context is loaded again for the
    // channel and client chosen, and the lines follow its table.
    void ClienteAlterado();
    // The page's lines changed (added, changed, removed): the field not typed last is derived again from the
    // one typed last, then the totals.
    void LinhasAlteradas();
    // The labels and, outside the header mode, the discount fields, from the lines as they stand.
    void AtualizarTotais();

    // What the page saves and checks.
    int IdCanalSelecionado() const;
    int IdTabelaPrecoSelecionada() const;
    int IdCondicaoSelecionada() const;
    // The lines' table (0 after clearing).
    int IdTabelaPrecoAtual() const { return FIdTabelaPrecoAtual; }
    bool ExigeIdExterno() const;
    // Trimmed; empty unless the context requires it, or the stored document holds one and its channel is
    // still chosen (then that one, unchanged and not typed over). A channel or client change that would
    // leave a number the document holds out (typed or stored) asks first; No keeps the channel as it was.
    QString IdExterno() const;
    bool MantemIdExternoGuardado() const;
    // The company applies the discount on the document's total (a context is loaded and it is not the
    // line-by-line mode): only then do the header-discount checks apply.
    bool DescontoNoTotal() const;
    QString DescontoForma() const { return FDescontoForma; }
    TNumeroDecimal DescontoPercentual() const; // the field, 4 decimals
    TNumeroDecimal DescontoValor() const;      // the field, 2 decimals
    TNumeroDecimal Subtotal() const;

    // Whether each discount field's text reads (blank does, as no discount): one that does not is refused at
    // the save, never taken for no discount.
    bool DescontoPercentualLegivel() const { return Legivel(FEditores.DescontoPercentual); }
    bool DescontoValorLegivel() const { return Legivel(FEditores.DescontoValor); }

    // 0 when the trimmed text is blank or does not read as a typed number (TentarLerNumeroDigitado); more
    // decimals than ACasas are rounded half to even.
    static TNumeroDecimal LerDecimal(const TCampoTexto *ACampo, int ACasas);
    static bool Legivel(const TCampoTexto *ACampo);

private:
    void CarregarContexto(int AIdCanalVenda, int AIdPessoa);
    void AplicarContexto(const TVendaOpcoesEPadroes &AContexto);
    // What IdExterno and MantemIdExternoGuardado answer under AContexto with the channel AIdCanal chosen.
    QString IdExterno(const TVendaOpcoesEPadroes &AContexto, int AIdCanal) const;
    bool MantemIdExternoGuardado(const TVendaOpcoesEPadroes &AContexto, int AIdCanal) const;
    void PreencherOpcoes(TCampoLista *ACombo, const QList<TVendaOpcaoCabecalho> &AOpcoes, bool APodeTrocar,
                         const QString &ADescricaoPadrao, int AIdPadrao);
    // The entry holding AId selected; one more entry (ADescricao, AId) first when none holds it.
    void SelecionarOuAcrescentar(TCampoLista *ACombo, int AId, const QString &ADescricao);
    void DefinirTabelaAtual(int AId, const QString &ADescricao);
    // Back to the lines' table, in the combo and in the product source.
    void VoltarTabelaAtual();
    void AtualizarContextoProdutos(bool AContextoNovo = false);
    void RecarregarContexto();
    void AplicarTabelaDoContexto();
    void TabelaEscolhida();
    // The lines repriced in the table given (none to reprice: it is taken at once); when some line has no
    // price there, nothing changes and AAvisoSemPreco tells which.
    void MoverLinhasParaTabela(int AIdTabelaPreco, const QString &ADescricao,
                               const QList<TLinhaCabecalhoVenda> &ALinhas, const QString &AAvisoSemPreco);
    bool RelerItensNaTabela(int AIdTabelaPreco, const QList<TLinhaCabecalhoVenda> &ALinhas,
                            QString &AItensSemPreco);
    void SincronizarDesconto(bool APorPercentual);
    void MostrarDescontoGuardado(const TCabecalhoGuardadoVenda &ADocumento);
    void AtualizarHabilitacao();
    bool DescontoPorItem() const;
    bool DescontoDigitado() const;
    QList<TLinhaCabecalhoVenda> Linhas() const;

    std::unique_ptr<TVendaDadosAuxiliaresAcessoRemoto> FContextoAPI;
    std::shared_ptr<TVendaProdutoFontePesquisa> FProdutoFonte;
    TEditoresCabecalhoVenda FEditores;
    TTextosCabecalhoVenda FTextos;
    TLigacoesCabecalhoVenda FLigacoes;
    TVendaOpcoesEPadroes FContexto;
    bool FContextoCarregado = false;
    int FIdTabelaPrecoAtual = 0;
    QString FDescricaoTabelaPrecoAtual;
    QString FDescontoForma = QStringLiteral("V");
    // The stored document shown or edited: its discount until the person types, and its limit flag.
    std::optional<TCabecalhoGuardadoVenda> FGuardado;
    // Whether each combo may change under what filled it (never for a stored document shown).
    bool FPodeTrocarCanal = false;
    // The channel the context applied settled on (or the stored document's): what a change moves away from.
    int FIdCanalAtual = 0;
    bool FPodeTrocarTabela = false;
    bool FPodeTrocarCondicao = false;
    bool FSomenteLeitura = true;
    bool FBloqueado = false;
    // A new document or a stored one entering edit, from PrepararNovo or PrepararEdicao until the card is
    // cleared or a stored document shown.
    bool FEditando = false;
    bool FPreenchendo = false;
};
