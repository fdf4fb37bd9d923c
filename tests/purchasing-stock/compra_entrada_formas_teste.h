#pragma once

#include "framework/domain/regras_quantidade.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_edicao.h"

#include <QList>
#include <QString>
#include <QTimeZone>

// Stored goods receipts of one invoice line and what arrived for it, in the shapes a count and a server
// leave behind: nothing, less, as much or more than the invoice; plain, by lot or by serial number; in the
// invoice's presentation or another one; through one link or two. Shared by the rules' test (reopened and
// saved, they go back byte for byte) and the line dialog's (each edit writes exactly its line).

enum TRastreioFormaEntrada
{
    rfeSimples,
    rfeLote,
    rfeSerie
};

// A received line: "CX" (presentation 420, 12 units) or "UN" (presentation 421), and its quantity there.
struct TRecebidoFormaEntrada
{
    const char *Sigla;
    const char *Quantidade;
};

struct TFormaEntrada
{
    const char *Nome;
    TRastreioFormaEntrada Rastreio;
    const char *SiglaNota;
    const char *QuantidadeNota;
    // Each linked from the invoice line with its own base quantity; none: counted as not arrived.
    QList<TRecebidoFormaEntrada> Recebidos;
};

inline const QList<TFormaEntrada> &FormasEntrada()
{
    static const QList<TFormaEntrada> formas = {
        {"não chegou, simples", rfeSimples, "CX", "10", {}},
        {"não chegou, lote", rfeLote, "CX", "3", {}},
        {"a menos, lote", rfeLote, "CX", "10", {{"CX", "8"}}},
        {"igual, simples", rfeSimples, "CX", "2", {{"CX", "2"}}},
        {"a mais, série", rfeSerie, "UN", "2", {{"UN", "3"}}},
        {"outra apresentação, lote", rfeLote, "CX", "1", {{"UN", "11"}}},
        {"igual em outra apresentação, simples", rfeSimples, "CX", "1", {{"UN", "12"}}},
        {"dois vínculos, simples", rfeSimples, "UN", "10", {{"UN", "6"}, {"UN", "4"}}},
        {"dois vínculos em outra apresentação, série", rfeSerie, "CX", "1", {{"UN", "6"}, {"UN", "5"}}},
    };
    return formas;
}

inline TNumeroDecimal DecimalFormaEntrada(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// Product 42 "Parafuso" in presentation ASigla: the ids, texts and factor both sides carry.
template<class TLinha>
void ApresentacaoFormaEntrada(const char *ASigla, TLinha &ALinha)
{
    const bool caixa = QString::fromLatin1(ASigla) == QStringLiteral("CX");
    ALinha.IdProduto = 42;
    ALinha.CodigoInterno = QStringLiteral("SKU-42");
    ALinha.DescricaoProduto = QStringLiteral("Parafuso");
    ALinha.IdProdutoApresentacao = caixa ? 420 : 421;
    ALinha.DescricaoApresentacao = caixa ? QStringLiteral("Caixa") : QStringLiteral("Unidade");
    ALinha.SiglaUnidadeMedida = QString::fromLatin1(ASigla);
    ALinha.CasasDecimaisQuantidade = 0;
    ALinha.FatorConversao = DecimalFormaEntrada(caixa ? "12" : "1");
}

// The entry as the server answers it: received lines at location 4 (DEP), lot-traced ones in one lot each
// ("L<sequence>", expiring 12/2027, id 800 + sequence), serial-traced ones with a numbered serial per unit;
// one NF-e whose only line links every received line with its base quantity.
inline TCompraEntrada EntradaDaForma(const TFormaEntrada &AForma)
{
    TCompraEntrada entrada;
    entrada.Id = 5000000001;
    entrada.IdFornecedor = 31;
    entrada.RecebidoEmUtc = QDateTime(QDate(2026, 12, 11), QTime(13, 45), QTimeZone::utc());
    entrada.Observacao = QStringLiteral("Doca 2");
    entrada.Versao = 6;
    TCompraDocumentoItem linha;
    linha.Sequencia = 1;
    ApresentacaoFormaEntrada(AForma.SiglaNota, linha);
    linha.CodigoFornecedor = QStringLiteral("F-PAR");
    linha.DescricaoFornecedor = QStringLiteral("PARAFUSO 6MM");
    linha.QuantidadeDocumento = DecimalFormaEntrada(AForma.QuantidadeNota);
    linha.PrecoUnitario = DecimalFormaEntrada("24");
    linha.CFOP = QStringLiteral("1102");
    linha.Tributos = {{CTipoTributoICMS, QStringLiteral("00"), DecimalFormaEntrada("70"),
                       DecimalFormaEntrada("12"), DecimalFormaEntrada("8.4"), DecimalFormaEntrada("8.4")}};
    for (const TRecebidoFormaEntrada &recebido : AForma.Recebidos) {
        TCompraEntradaItem item;
        item.Sequencia = int(entrada.Itens.size()) + 1;
        item.Id = 7000000000 + item.Sequencia;
        item.IdLocalEstoque = 4;
        item.CodigoLocalEstoque = QStringLiteral("DEP");
        item.DescricaoLocalEstoque = QStringLiteral("Depósito");
        ApresentacaoFormaEntrada(recebido.Sigla, item);
        item.ControlaEstoque = true;
        item.Rastreabilidade.ControlaLote = AForma.Rastreio == rfeLote;
        item.Rastreabilidade.ControlaValidade = AForma.Rastreio == rfeLote;
        item.Rastreabilidade.ControlaNumeroSerie = AForma.Rastreio == rfeSerie;
        item.QuantidadeApresentacao = DecimalFormaEntrada(recebido.Quantidade);
        item.QuantidadeBase = QuantidadeBase(item.QuantidadeApresentacao, item.FatorConversao, sqbComSinal);
        item.Observacao = QStringLiteral("Caixa %1").arg(item.Sequencia);
        if (AForma.Rastreio == rfeLote) {
            TRastreabilidadeLote lote;
            lote.Id = 800 + item.Sequencia;
            lote.Codigo = QStringLiteral("L%1").arg(item.Sequencia);
            lote.ValidoAte = TRastreabilidadeDataParcial::DeMes(2027, 12);
            lote.QuantidadeBase = item.QuantidadeBase;
            item.Lotes = {lote};
        }
        if (AForma.Rastreio == rfeSerie)
            for (int i = 1; i <= item.QuantidadeBase.ParaTextoInvariante().toInt(); ++i)
                item.Series.append(
                    {900 + i, QStringLiteral("S%1-%2").arg(item.Sequencia).arg(i), 0, QString()});
        linha.Vinculos.append({item.Sequencia, item.QuantidadeBase, DecimalFormaEntrada("1")});
        entrada.Itens.append(item);
    }
    TCompraDocumento nota;
    nota.TipoDocumento = CTipoDocumentoCompraNFe;
    nota.SerieDocumento = QStringLiteral("1");
    nota.NumeroDocumento = QStringLiteral("4521");
    nota.EmitidoEmUtc = QDateTime(QDate(2026, 12, 10), QTime(18, 0), QTimeZone::utc());
    nota.Itens = {linha};
    entrada.Documentos = {nota};
    return entrada;
}

// The body that carries an entry exactly as read: every received line, document, tax, invoice lot, link and
// instalment, untouched.
inline TCompraEntradaGravacao GravacaoComoLida(const TCompraEntrada &AEntrada)
{
    TCompraEntradaGravacao dados;
    dados.IdFornecedor = AEntrada.IdFornecedor;
    dados.RecebidoEmUtc = AEntrada.RecebidoEmUtc;
    dados.Observacao = AEntrada.Observacao;
    dados.Versao = AEntrada.Versao;
    for (const TCompraEntradaItem &item : AEntrada.Itens)
        dados.Itens.append({item.IdCompraPedidoItem, item.IdLocalEstoque, item.IdProdutoApresentacao,
                            item.QuantidadeApresentacao, item.Observacao, item.Lotes, item.Series});
    for (const TCompraDocumento &documento : AEntrada.Documentos) {
        TCompraDocumentoGravacao gravacao;
        gravacao.TipoDocumento = documento.TipoDocumento;
        gravacao.OrigemDocumento = documento.OrigemDocumento;
        gravacao.ModeloDocumento = documento.ModeloDocumento;
        gravacao.SerieDocumento = documento.SerieDocumento;
        gravacao.NumeroDocumento = documento.NumeroDocumento;
        gravacao.ChaveAcesso = documento.ChaveAcesso;
        gravacao.EmitidoEmUtc = documento.EmitidoEmUtc;
        gravacao.ValorFrete = documento.ValorFrete;
        gravacao.ValorSeguro = documento.ValorSeguro;
        gravacao.ValorDesconto = documento.ValorDesconto;
        gravacao.ValorOutrasDespesas = documento.ValorOutrasDespesas;
        gravacao.SemPagamento = documento.SemPagamento;
        gravacao.Observacao = documento.Observacao;
        for (const TCompraDocumentoItem &item : documento.Itens) {
            TCompraDocumentoGravacaoItem linha{item.IdProdutoApresentacao,
                                               item.CodigoFornecedor,
                                               item.DescricaoFornecedor,
                                               item.GTIN,
                                               item.UnidadeFornecedor,
                                               item.QuantidadeDocumento,
                                               item.PrecoUnitario,
                                               item.ValorDesconto,
                                               item.ValorFrete,
                                               item.ValorSeguro,
                                               item.ValorOutrasDespesas,
                                               item.NCM,
                                               item.CEST,
                                               item.CFOP,
                                               item.OrigemMercadoria,
                                               item.Bonificacao,
                                               item.Observacao,
                                               {},
                                               {},
                                               {}};
            for (const TCompraDocumentoTributo &t : item.Tributos)
                linha.Tributos.append({t.TipoTributo, t.CodigoSituacao, t.BaseCalculo, t.Aliquota,
                                       t.ValorTributo, t.ValorCredito});
            for (const TCompraDocumentoLote &l : item.Lotes)
                linha.Lotes.append({l.CodigoLote, l.QuantidadeLote, l.FabricadoEm, l.ValidoAte});
            for (const TCompraDocumentoVinculo &v : item.Vinculos)
                linha.Vinculos.append({v.SequenciaItemEntrada, v.QuantidadeBase});
            gravacao.Itens.append(linha);
        }
        for (const TCompraDocumentoParcela &p : documento.Parcelas)
            gravacao.Parcelas.append({p.NumeroParcela, p.Vencimento, p.ValorParcela});
        dados.Documentos.append(gravacao);
    }
    return dados;
}

// The body the editor saves from ADocumentos, as the page saves the entry it reopened.
inline QString CorpoReabertoEntrada(const TCompraEntrada &AEntrada,
                                    const QList<TCompraEntradaDocumento> &ADocumentos)
{
    return TCompraEntradaAcessoRemoto::DadosJSON(GravacaoEntrada(
        AEntrada.IdFornecedor, AEntrada.RecebidoEmUtc, AEntrada.Observacao, AEntrada.Versao, ADocumentos));
}
