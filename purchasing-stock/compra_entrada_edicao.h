#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "purchasing-stock/compra_entrada_tipos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct TFormatSettings;

// The goods receipt as its edit card holds it: a set of documents, each with its lines and instalments, where
// a line stands at once for what arrived (presentation, stock location, received quantity, lots and serial
// numbers, purchase order item) and for what the document charged (price, the supplier's code and
// description, fiscal codes, taxes). Saving splits the lines into the entry's received lines and the
// documents' lines, linked by position; showing rebuilds documents and lines from the entry read. Everything
// here is plain values, without a widget.

// A received line of the entry read that a document line stands for, as the body writes it, with the base
// quantity the link between them gave it.
struct TCompraEntradaRecebido
{
    int Sequencia = 0; // in the entry read: a received line two document lines name is sent once
    TCompraEntradaGravacaoItem Item;
    TNumeroDecimal QuantidadeBase; // the received line's own, in base units
    TNumeroDecimal QuantidadeVinculada;
};

// One line of a document in the editor.
struct TCompraEntradaLinha
{
    qint64 IdCompraPedidoItem = 0; // 0: none
    qint64 NumeroPedido = 0;
    int IdLocalEstoque = 0;
    QString CodigoLocalEstoque;
    QString DescricaoLocalEstoque;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0; // 0 or less: an invoice line nobody has matched to a product yet
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    bool ControlaEstoque = false;
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    TNumeroDecimal FatorConversao;
    // What the document charged, in presentation units.
    TNumeroDecimal Quantidade;
    // What arrived, in presentation units. It is the quantity typed in the line dialog; after a count it is
    // what was counted (0: counted as not arrived, so no received line is sent for it).
    TNumeroDecimal QuantidadeRecebida;
    TNumeroDecimal PrecoUnitario;
    QString NCM;
    QString CEST;
    QString CFOP;
    QString OrigemMercadoria;
    QString CodigoFornecedor;
    QString DescricaoFornecedor;
    // What the invoice said of the line that no editor changes (an uploaded NF-e fills them): sent back as
    // read.
    QString GTIN;
    QString UnidadeFornecedor;
    TNumeroDecimal ValorDescontoItem;
    TNumeroDecimal ValorFreteItem;
    TNumeroDecimal ValorSeguroItem;
    TNumeroDecimal ValorOutrasDespesasItem;
    bool Bonificacao = false;
    QString ObservacaoDocumento;
    TNumeroDecimal ValorIPI;
    TNumeroDecimal ValorICMS;
    TNumeroDecimal ValorICMSST;
    QList<TCompraDocumentoGravacaoTributo> Tributos;
    QList<TCompraDocumentoGravacaoLote> LotesDaNota;
    // The remark of the received line.
    QString Observacao;
    QList<TRastreabilidadeLote> Lotes;
    QList<TRastreabilidadeSerie> Series;
    // The received lines the line stood for in the entry read, every one its links named, each in its own
    // presentation and quantity: sent back as they were, so a save changes neither a count nor a line
    // received in another presentation, nor drops a link. The fields above then only show them (the first
    // one's location, order and remark, all their lots and serials, the quantity in the line's
    // presentation). Empty for a line typed here or whose received side a person edited: the fields above
    // are then what is sent.
    QList<TCompraEntradaRecebido> Recebidos;

    // Quantidade × PrecoUnitario at 2 decimals, half to even.
    TNumeroDecimal ValorProduto() const;
    bool SemProduto() const { return IdProdutoApresentacao <= 0; }
    // What arrived in base units: its received lines' own quantities, or the received quantity at the
    // line's factor (6 decimals, half to even).
    TNumeroDecimal QuantidadeBaseRecebida() const;
};

// One document of the entry in the editor.
struct TCompraEntradaDocumento
{
    QString TipoDocumento;
    QString SerieDocumento;
    QString NumeroDocumento;
    QString ChaveAcesso; // as typed; normalised when sent
    QDateTime EmitidoEmUtc;
    TNumeroDecimal ValorFrete;
    TNumeroDecimal ValorSeguro;
    TNumeroDecimal ValorDesconto;
    TNumeroDecimal ValorOutrasDespesas;
    bool SemPagamento = false;
    QString Observacao;
    // What the server keeps of a document read and the editor does not change.
    QString OrigemDocumento;
    QString ModeloDocumento;
    QList<TCompraEntradaLinha> Linhas;
    QList<TCompraDocumentoGravacaoParcela> Parcelas;

    TNumeroDecimal ValorProdutos() const;
    // Products − discount + freight + insurance + other expenses + Σ(IPI + ICMS-ST) of the lines; the ICMS is
    // inside the price and does not add.
    TNumeroDecimal ValorTotal() const;
};

// A document added to the entry: "INTERNO", issued at AEmitidoEmUtc, without payment, nothing else.
TCompraEntradaDocumento NovoDocumentoInternoEntrada(const QDateTime &AEmitidoEmUtc);
// The document of a cleared editor: "NFE", issued at AEmitidoEmUtc, no lines, no instalments.
TCompraEntradaDocumento NovoDocumentoNFeEntrada(const QDateTime &AEmitidoEmUtc);

// The access key as checked and sent: every white-space character removed, the rest upper-cased.
QString NormalizarChaveAcesso(const QString &AChave);
// A normalised key of 44 characters: digits at 1–6 and 19–44, digits or A–Z at 7–18 (the issuer's CNPJ).
bool ChaveAcessoValida(const QString &AChaveNormalizada);
// The key rule of a document type: "NFE" and "NFCE" need a valid key, "INTERNO" none at all.
bool ChaveAcessoConfereComTipo(const QString &ATipoDocumento, const QString &AChaveDigitada);

// Σ ValorProduto of ALinhas.
TNumeroDecimal ValorProdutosLinhas(const QList<TCompraEntradaLinha> &ALinhas);
// Σ(ValorIPI + ValorICMSST) of ALinhas.
TNumeroDecimal TributosAcrescidosLinhas(const QList<TCompraEntradaLinha> &ALinhas);

// The texts of the four editors that change a document's total.
struct TEncargosEntrada
{
    QString Desconto;
    QString Frete;
    QString Seguro;
    QString OutrasDespesas;
};

// An editor's text as the total reads it: 0 when empty or unreadable.
TNumeroDecimal ValorEncargoEntrada(const QString &ATexto, const TFormatSettings &AFormato);
// The screen total: products − discount + freight + insurance + other + Σ(IPI + ICMS-ST).
TNumeroDecimal TotalDocumentoEntrada(const QList<TCompraEntradaLinha> &ALinhas,
                                     const TEncargosEntrada &AEncargos, const TFormatSettings &AFormato);
// A stored document's charges written back as editor texts (2 decimals at least, all of theirs when more).
TEncargosEntrada EncargosDoDocumento(const TCompraEntradaDocumento &ADocumento,
                                     const TFormatSettings &AFormato);

// The instalments of "Gerar parcelas": N terms give N instalments numbered "1".."N", due on the issue day
// plus the term's days, the total split by DividirEmParcelas. Raises EInvalidOperation before anything is
// built: a total of 0 or less ("Informe os itens antes de gerar as parcelas."), no terms ("Informe os prazos
// em dias, como 30/60/90."), a term that is not a whole number of days ("O prazo \"%s\" não é um número de
// dias válido.").
QList<TCompraDocumentoGravacaoParcela>
GerarParcelasEntrada(const QString &APrazos, const TNumeroDecimal &ATotal, const QDate &AEmissao);

// The supplier is checked by the page itself (its lookup is no value here), with this message beside it.
inline const QString CMensagemFornecedorEntrada = QStringLiteral("Selecione o fornecedor da entrada.");

// The controls the checks of a document mark.
enum TCampoEntrada
{
    ceFornecedor,
    ceTipoDocumento,
    ceNumeroDocumento,
    ceChaveAcesso,
    ceItens,
    ceFrete,
    ceSeguro,
    ceDesconto,
    ceOutrasDespesas,
    ceParcelas
};

struct TFalhaEntrada
{
    TCampoEntrada Campo = ceFornecedor;
    QString Mensagem;

    friend bool operator==(const TFalhaEntrada &, const TFalhaEntrada &) = default;
};

// What the checks of one document read: its editors as typed (or a stored document written back as texts).
struct TDadosVerificacaoDocumentoEntrada
{
    QString TipoDocumento; // empty: none selected
    QString NumeroDocumento;
    QString ChaveAcesso;
    QList<TCompraEntradaLinha> Linhas;
    TEncargosEntrada Encargos;
    bool SemPagamento = false;
    QList<TCompraDocumentoGravacaoParcela> Parcelas;
};

// The checks of a document, each with its control and message, in the page's order.
const QList<TFalhaEntrada> &ChecagensDocumentoEntrada();
// The checks of the document on screen, each with its control and message, in the page's order: type,
// number, key, lines (at least one; none typed or brought with more decimals than its presentation allows),
// freight, insurance, discount, other expenses (each empty, or ≥ 0 with at most 2
// decimals), the discount not above the products ("O desconto não pode superar o valor dos produtos.", so
// the total is never negative), instalments (none with "sem pagamento"; else none, or adding up to the
// screen total).
QList<TFalhaEntrada> VerificarDocumentoEntrada(const TDadosVerificacaoDocumentoEntrada &ADados,
                                               const TFormatSettings &AFormato);

struct TFalhaDocumentoEntrada
{
    int IndiceDocumento = -1; // -1: every document passes
    TCampoEntrada Campo = ceNumeroDocumento;
    QString Mensagem;
};

// The other documents at save, in order, skipping AIndiceNaTela (already checked with its marks): an empty
// trimmed number "Informe o numero do documento %d.", no lines "O documento %d nao possui itens." (1-based,
// as the server's texts are written), then the key, charge and instalment checks of VerificarDocumentoEntrada
// with their own messages. The first failure found, or IndiceDocumento -1.
TFalhaDocumentoEntrada VerificarOutrosDocumentosEntrada(const QList<TCompraEntradaDocumento> &ADocumentos,
                                                        int AIndiceNaTela, const TFormatSettings &AFormato);

// A document line's tax records for the body: AOriginais with IPI, ICMS and ICMS_ST amounts set (a record
// appended when the type is missing and the amount not zero), then records without value, base and
// situation dropped.
QList<TCompraDocumentoGravacaoTributo> TributosDaLinha(const TCompraEntradaLinha &ALinha);

// The save body. Received lines: a line's received lines as read (one named by two document lines sent
// once), or, for a line typed here or edited, one with its order item, location, presentation, received
// quantity, remark, lots and serials when it has a product and something arrived; in document and line
// order. Document lines: one per line (with or without product) with everything read kept, the quantity
// charged, and one link per received line (1-based position in Itens, the link's base quantity as read, or
// the received base quantity). The access key is sent normalised.
TCompraEntradaGravacao GravacaoEntrada(int AIdFornecedor, const QDateTime &ARecebidoEmUtc,
                                       const QString &AObservacao, qint64 AVersao,
                                       const QList<TCompraEntradaDocumento> &ADocumentos);

// The documents of an entry read: one per document with its lines, each line standing for every received
// line its links name (Recebidos, with the links' shares), its received side shown from them; a product
// line without link takes the first entry line of its presentation that no link names, else it received
// nothing (a line counted as zero leaves the entry). An entry without documents gets one "INTERNO" document
// issued at its receipt, without payment, whose lines are the entry's own.
QList<TCompraEntradaDocumento> DocumentosDaEntrada(const TCompraEntrada &AEntrada);

// The line the line dialog confirms, from the line it was handed (AOriginal) and the line its editors read
// (ADigitada: AOriginal with every editor's value, the quantity typed as both QuantidadeRecebida and
// Quantidade, the lots and serials typed). While the presentation, the received quantity, the lots and the
// serials stay as shown, what arrived stays as it was (the charged quantity, the received lines, lot ids)
// and only a new location or order item reaches its received lines. Once a person edits one of them, the
// typed values are what arrived; the charged quantity follows them only while nothing told the two apart
// (a new line, a line not counted, another product or presentation), so a count is never taken for the
// invoice.
TCompraEntradaLinha LinhaConfirmadaEntrada(const TCompraEntradaLinha &AOriginal,
                                           const TCompraEntradaLinha &ADigitada);
// Whether the line dialog left what arrived as AOriginal shows it (see LinhaConfirmadaEntrada).
bool RecebidoComoMostrado(const TCompraEntradaLinha &AOriginal, const TCompraEntradaLinha &ADigitada);
// Whether what arrived for ALinha is what the entry read holds: received lines read, or nothing at all (a
// line counted as not arrived). A quantity there is not the line dialog's to refuse while nobody edits it;
// one typed here or brought from an order is.
bool RecebidoGuardado(const TCompraEntradaLinha &ALinha);

// The entry's received lines as the counting dialog shows them: each with what the documents charged for
// it as QuantidadeApresentacao (in its own presentation, 6 decimals), so a recount expects the invoice
// rather than the last count. An invoice line's charged base quantity goes whole to its only received
// line; over several, each takes its link's share while some is left, the last one the rest. A received
// line no link names expects what it holds.
QList<TCompraEntradaItem> ItensParaConferir(const TCompraEntrada &AEntrada);

// The lines once another supplier is chosen: no line keeps an order item (nor do its received lines), since
// only the new supplier's orders may be received in the entry; the rest of each line stays.
void DescartarPedidosEntrada(QList<TCompraEntradaLinha> &ALinhas);

// The location a line lands in by default: the first marked principal, else the only one; -1 otherwise.
int IndiceLocalPadraoEntrada(const QList<TCompraEntradaOpcaoLocal> &ALocais);
// The presentation a pending order item's balance (QuantidadeSaldoBase) is a quantity of, so a line brought
// or proposed from it stands for exactly what is left: the item's own when its decimals hold the balance;
// else, among AApresentacoes (the product's), the base unit (factor 1), then any other that holds it exactly
// (QuantidadeNaApresentacao). The item's own is a candidate only when AApresentacoes is empty or lists it.
// False when none holds it: AApresentacao is then the item's own and AQuantidade the balance as the server
// wrote it in that presentation, which the line's decimals refuse.
bool ApresentacaoDoSaldoPendente(const TCompraEntradaItemPendentePedido &AItem,
                                 const QList<TCompraEntradaOpcaoApresentacao> &AApresentacoes,
                                 TCompraEntradaOpcaoApresentacao &AApresentacao, TNumeroDecimal &AQuantidade);
// The order's price, which is of the item's presentation, in a presentation of AFator base units: × AFator ÷
// the item's factor, at the document price's 4 decimals, half to even (the item's factor 0: as it is).
TNumeroDecimal PrecoPendenteNaApresentacao(const TCompraEntradaItemPendentePedido &AItem,
                                           const TNumeroDecimal &AFator);

// A line brought from a pending purchase order item: its order, product, flags, the balance as quantity
// (charged and received) in ApresentacaoDoSaldoPendente's presentation (AApresentacoes: the product's, needed
// only when the item's own does not hold the balance), the order's price in it, and the default location.
// The link to the order item is in base units, so a box's 11 units left come as 11 units linked for 11.
TCompraEntradaLinha LinhaDoItemPendente(const TCompraEntradaItemPendentePedido &AItem,
                                        const QList<TCompraEntradaOpcaoApresentacao> &AApresentacoes,
                                        const QList<TCompraEntradaOpcaoLocal> &ALocais);

// What choosing a pending order item in the line dialog does to the line's presentation, quantity and price.
// A quantity or a price typed never changes meaning: neither is ever kept as a number of another
// presentation, and the line's value (quantity x price) stays what was typed.
struct TEscolhaPendenteEntrada
{
    TCompraEntradaOpcaoApresentacao Apresentacao; // selected then (Id 0: none)
    std::optional<TNumeroDecimal> Quantidade;     // written in the field; none: the field stays as it is
    std::optional<TNumeroDecimal> Preco;          // written in the field; none: the field stays as it is
};

// What the line dialog holds when the order item is chosen: the presentation selected (Id 0: none), and the
// quantity and price typed (none: blank, or Em branco false for a text that does not read).
struct TDigitadoLinhaEntrada
{
    TCompraEntradaOpcaoApresentacao Apresentacao;
    std::optional<TNumeroDecimal> Quantidade;
    bool QuantidadeEmBranco = true;
    std::optional<TNumeroDecimal> Preco;
    bool PrecoEmBranco = true;
};

// AApresentacoes: what the dialog offers. Blank quantity: the balance in ApresentacaoDoSaldoPendente's
// presentation. A quantity of a presentation: the same base quantity in the item's presentation when that
// holds it exactly and is offered, else presentation and quantity stay (the link is in base units). Nothing
// selected, or a quantity that does not read: the item's presentation when offered, the field as it is. A
// price typed goes to another presentation with the quantity (ConverterQuantidadeEPreco), and when it cannot
// go over exactly, presentation, quantity and price stay as typed (a blank quantity then takes the balance
// only where the presentation typed in holds it); a price that does not read keeps the presentation. A blank
// price takes the order's in the presentation chosen (PrecoPendenteNaApresentacao).
TEscolhaPendenteEntrada EscolhaDoItemPendente(const TCompraEntradaItemPendentePedido &AItem,
                                              const QList<TCompraEntradaOpcaoApresentacao> &AApresentacoes,
                                              const TDigitadoLinhaEntrada &ADigitado);

// The life-cycle rights of the person on the page.
struct TDireitosCicloEntrada
{
    bool Finalizar = false;
    bool Estornar = false;
    bool Conferir = false;
};

struct TBotaoCicloEntrada
{
    bool Visivel = false;
    bool Habilitado = false;
    QString Legenda;
    QString Dica;

    friend bool operator==(const TBotaoCicloEntrada &, const TBotaoCicloEntrada &) = default;
};

struct TBotoesCicloEntrada
{
    TBotaoCicloEntrada Finalizar;
    TBotaoCicloEntrada Estornar;
    TBotaoCicloEntrada Conferir;
};

// The footer's buttons while an entry is viewed (AVisualizando false: none shows): "Finalizar" on a pending
// entry, "Estornar" on a finished one, "Conferir" (or "Conferir de novo" once counted, AIdUsuarioConferencia
// above 0) on a pending one when the unit counts; each enabled with its right.
TBotoesCicloEntrada BotoesCicloEntrada(const QString &ASituacao, bool AVisualizando, bool AExigeConferencia,
                                       int AIdUsuarioConferencia, const TDireitosCicloEntrada &ADireitos);
