#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "sales/venda_orcamento_fonte_pesquisa.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/simulador_api.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <QTimeZone>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_simulador {

namespace {

const QString CCafe = u"Café torrado e moído 500 g"_s;
const QString CAcucar = u"Açúcar cristal a granel"_s;
const QString CFuradeira = u"Furadeira de impacto 650 W"_s;
const QString CSabonete = u"Sabonete neutro 90 g"_s;
const QString CPapel = u"Papel & laço para presente"_s;

TNumeroDecimal Decimal(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// A decimal as canonical text ("33.33", "105"), for comparisons that print what differed.
QString Texto(const TNumeroDecimal &AValor)
{
    return AValor.ParaTextoInvariante();
}

struct TLinhaTeste
{
    QString Produto;
    int Apresentacao = 0;
    QString Quantidade;
    QString Preco;
};

// What a refused call answered.
struct TRecusa
{
    int Status = 0;
    QString Codigo;
};

TRecusa Recusa(const std::function<void()> &AAcao)
{
    try {
        AAcao();
    } catch (const EHTTPErro &e) {
        return {e.CodigoStatusHTTP(), e.CodigoErro()};
    }
    return {0, u"<aceito>"_s};
}

struct TLinhaRecusa
{
    const char *Nome;
    std::function<void(TVendaFinalizacao &, const TVendaPreparacaoFinalizacao &)> Mudar;
    int Status;
    const char *Codigo;
};
const TLinhaRecusa Recusas[] = {
    {"versão antiga", [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &) { --F.Versao; }, 409,
     "VERSAO_DESATUALIZADA"},
    {"um centavo a menos",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &) {
         F.Parcelas.last().Valor = F.Parcelas.last().Valor - Decimal(u"0.01"_s);
     },
     422, "PARCELAS_DIVERGENTES"},
    {"vencimento além da tolerância",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &) {
         F.Parcelas.first().Vencimento = F.Parcelas.first().Vencimento.addDays(1);
     },
     422, "VENCIMENTO_FORA_DA_TOLERANCIA"},
    {"vencimento antecipado",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &) {
         F.Parcelas.first().Vencimento = QDate(2026, 12, 9);
     },
     422, "VENCIMENTO_FORA_DA_TOLERANCIA"},
    {"parcela a menos",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &) { F.Parcelas.removeLast(); }, 422,
     "PARCELAS_INVALIDAS"},
    {"lotes que não somam a quantidade",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &P) {
         TVendaLoteSaida lote = P.Itens.at(0).LotesSugeridos.at(0);
         lote.Lote.QuantidadeBase = Decimal(u"1"_s);
         F.Itens[0].Lotes = {lote};
     },
     422, "LOTES_DIVERGENTES"},
    {"lote vencido",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &P) {
         TVendaLoteSaida lote = P.Itens.at(0).LotesSugeridos.at(0);
         lote.Lote.Id = 0; // CAF-V is expired: not among the lots offered
         lote.Lote.Codigo = u"CAF-V"_s;
         F.Itens[0].Lotes = {lote};
     },
     422, "LOTE_INDISPONIVEL"},
    {"item que não é rastreado",
     [](TVendaFinalizacao &F, const TVendaPreparacaoFinalizacao &) {
         TVendaSaidaItem item;
         item.Sequencia = 2;
         F.Itens << item;
     },
     422, "ITEM_RASTREIO_INVALIDO"},
};

// One body's document discount, sent as a quote and as a sale while the company gives discounts line by line
// and then on the total: what each mode answers (see Resumo) or its refusal's status and code.
struct TLinhaDescontoDocumento
{
    const char *Nome;
    QList<TLinhaTeste> Linhas;
    const char *Forma, *Percentual, *Valor;
    const char *PorItem, *NoTotal;
};
const TLinhaDescontoDocumento DescontosDocumento[] = {
    // Line by line the page shows what the lines took off (3 x 1,00) in the header, for information.
    {"linha com desconto, cabeçalho informativo",
     {{CCafe, 0, u"3"_s, u"9"_s}},
     "V",
     "11.1111",
     "3",
     "27 | V | 0 | 0 | 27 | no limite",
     "27 | V | 11.1111 | 3 | 24 | no limite"},
    {"percentual",
     {{CSabonete, 0, u"2"_s, u"3.5"_s}},
     "P",
     "10",
     "0",
     "7 | P | 0 | 0 | 7 | no limite",
     "7 | P | 10 | 0.7 | 6.3 | no limite"},
    {"valor acima do subtotal",
     {{CPapel, 0, u"10"_s, u"2"_s}},
     "V",
     "0",
     "25",
     "20 | V | 0 | 0 | 20 | no limite",
     "422 DESCONTO_INVALIDO"},
    {"percentual acima de 100%",
     {{CPapel, 0, u"10"_s, u"2"_s}},
     "P",
     "150",
     "0",
     "20 | P | 0 | 0 | 20 | no limite",
     "422 DESCONTO_INVALIDO"},
    // 20% off a price whose limit is 10%: the line's own check holds in both modes.
    {"linha além do limite",
     {{CCafe, 0, u"2"_s, u"8"_s}},
     "P",
     "5",
     "0",
     "16 | P | 0 | 0 | 16 | acima do limite",
     "16 | P | 5 | 0.8 | 15.2 | acima do limite"},
};

// A document's totals as one line: subtotal | form | percentage | value | total | a line past its limit.
template<class T>
QString Resumo(const T &ADocumento, const TNumeroDecimal &ATotal)
{
    return QStringList{Texto(ADocumento.SubtotalProdutos),
                       ADocumento.DescontoForma,
                       Texto(ADocumento.DescontoPercentual),
                       Texto(ADocumento.DescontoValor),
                       Texto(ATotal),
                       ADocumento.DescontoAcimaDoLimite ? u"acima do limite"_s : u"no limite"_s}
        .join(u" | "_s);
}

} // namespace

// The sales of the API simulator through the sale's client and pickers: the totals and instalments split
// exactly, lots suggested earliest expiry first and serial numbers, the finishing's refusals (nothing
// changed) and the reserved-goods warning, sales generated from a quote (64-bit id from the picker's row) and
// from an order, quotes brought in and detached, and the goods leaving the stock balance.
class TTesteVendaSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TVendaAcessoRemoto> FAPI;
    TVendaOpcoesEPadroes FContexto;

    static std::shared_ptr<ISessaoContextoAutenticado> Contexto(TSessaoGerenciador &ASessao)
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(&ASessao, [](ISessaoContextoAutenticado *) {});
    }

    TVendaDadosAuxiliaresAcessoRemoto Opcoes() const
    {
        return TVendaDadosAuxiliaresAcessoRemoto(FSessao->ClienteHTTP(), Contexto(*FSessao), u"/vendas"_s);
    }

    TVendaOpcaoProduto Produto(const QString &ADescricao) const
    {
        for (const TVendaOpcaoProduto &produto :
             Opcoes().ListarProdutos(ADescricao, 0, 0, 0, 1, 50, 0).Produtos)
            if (produto.DescricaoProduto == ADescricao)
                return produto;
        qFatal("produto ausente");
    }

    int IdCondicao(const QString &ADescricao) const
    {
        for (const TVendaOpcaoCabecalho &condicao : FContexto.Condicoes)
            if (condicao.Descricao == ADescricao)
                return condicao.Id;
        qFatal("condição ausente");
    }

    TVendaGravacao GravacaoVenda(const QList<TLinhaTeste> &ALinhas,
                                 const QString &ACondicao = u"À vista"_s) const
    {
        TVendaGravacao gravacao;
        gravacao.IdCondicaoPagamento = IdCondicao(ACondicao);
        for (const TLinhaTeste &linha : ALinhas) {
            TVendaGravacaoItem item;
            item.IdProdutoApresentacao =
                Produto(linha.Produto).Apresentacoes.at(linha.Apresentacao).IdProdutoApresentacao;
            item.QuantidadeApresentacao = Decimal(linha.Quantidade);
            item.PrecoVendido = Decimal(linha.Preco);
            gravacao.Itens << item;
        }
        return gravacao;
    }

    TVenda CriarVenda(const QList<TLinhaTeste> &ALinhas, const QString &ACondicao = u"À vista"_s) const
    {
        return FAPI->Criar(GravacaoVenda(ALinhas, ACondicao));
    }

    // How the company gives discounts from now on: on the document's total or line by line (the demo's).
    void DarDescontoNoTotal(bool ANoTotal)
    {
        FSimulador->ComEstado(
            [ANoTotal](TEstadoSimulador &AEstado) { DefinirFormaDescontoVendasSimulada(AEstado, ANoTotal); });
    }

    // The finishing as proposed: the instalments unchanged, the lots left to the server, the first serial
    // numbers available.
    static TVendaFinalizacao Proposta(const TVenda &AVenda, const TVendaPreparacaoFinalizacao &APreparacao)
    {
        TVendaFinalizacao finalizacao;
        finalizacao.Versao = AVenda.Versao;
        finalizacao.Parcelas = APreparacao.Parcelas;
        for (const TVendaRastreabilidadeItem &item : APreparacao.Itens) {
            TVendaSaidaItem saida;
            saida.Sequencia = item.Sequencia;
            if (item.ControlaNumeroSerie)
                for (int i = 0; i < item.QuantidadeBase.ParaTextoInvariante().toInt(); ++i) {
                    TVendaSerieSaida serie;
                    serie.Id = item.SeriesDisponiveis.at(i).IdProdutoNumeroSerie;
                    serie.Numero = item.SeriesDisponiveis.at(i).Numero;
                    saida.Series << serie;
                }
            finalizacao.Itens << saida;
        }
        return finalizacao;
    }

    // A document put straight into the store, as the quotes' and orders' own routes would leave it.
    template<class T>
    static void PreencherDocumento(TEstadoSimulador &AEstado, T &ADocumento,
                                   const QList<TLinhaTeste> &ALinhas, const QList<int> &AApresentacoes)
    {
        const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
        ADocumento.IdEmpresa = sessao.IdEmpresa;
        ADocumento.IdUnidade = sessao.IdUnidade;
        ADocumento.Cabecalho = LerCabecalhoVendaDoCorpo(AEstado, sessao, TJSON::object());
        TJSON itens = TJSON::array();
        for (qsizetype i = 0; i < ALinhas.size(); ++i)
            itens.push_back(TJSON{{"id_produto_apresentacao", AApresentacoes.at(i)},
                                  {"quantidade_apresentacao", ALinhas.at(i).Quantidade.toStdString()},
                                  {"preco_vendido", ALinhas.at(i).Preco.toStdString()}});
        ADocumento.Itens = LerLinhasVendaDoCorpo(AEstado, sessao, ADocumento.Cabecalho.IdTabelaPreco,
                                                 TJSON{{"itens", itens}});
    }

    // Asked before the store's lock is taken: the options are a request of their own.
    QList<int> Apresentacoes(const QList<TLinhaTeste> &ALinhas) const
    {
        QList<int> ids;
        for (const TLinhaTeste &linha : ALinhas)
            ids << Produto(linha.Produto).Apresentacoes.at(linha.Apresentacao).IdProdutoApresentacao;
        return ids;
    }

    TVendaOrcamentoAcessoRemoto Orcamentos() const
    {
        return TVendaOrcamentoAcessoRemoto(FSessao->ClienteHTTP(), Contexto(*FSessao));
    }

    // A quote's lines as the quotes' client writes them; valid until 20/12/2026.
    TVendaOrcamentoGravacao GravacaoOrcamento(const QList<TLinhaTeste> &ALinhas) const
    {
        const QList<int> ids = Apresentacoes(ALinhas);
        TVendaOrcamentoGravacao dados;
        dados.DataValidade = QDate(2026, 12, 20);
        for (qsizetype i = 0; i < ALinhas.size(); ++i) {
            TVendaOrcamentoGravacaoItem item;
            item.IdProdutoApresentacao = ids.at(i);
            item.QuantidadeApresentacao = Decimal(ALinhas.at(i).Quantidade);
            item.PrecoVendido = Decimal(ALinhas.at(i).Preco);
            dados.Itens << item;
        }
        return dados;
    }

    // An issued quote written through the quotes' client, as a person would.
    qint64 NovoOrcamento(const QList<TLinhaTeste> &ALinhas, const QString &ADescontoForma = {},
                         const QString &ADescontoPercentual = u"0"_s)
    {
        TVendaOrcamentoGravacao dados = GravacaoOrcamento(ALinhas);
        dados.DescontoForma = ADescontoForma;
        dados.DescontoPercentual = Decimal(ADescontoPercentual);
        const TVendaOrcamentoAcessoRemoto orcamentos = Orcamentos();
        const TVendaOrcamento criado = orcamentos.Criar(dados);
        return orcamentos.Emitir(criado.Id, criado.Versao).Id;
    }

    template<class F>
    decltype(auto) NoOrcamento(qint64 AId, F &&AFuncao)
    {
        return FSimulador->ComEstado([&](TEstadoSimulador &AEstado) -> decltype(auto) {
            for (TOrcamentoSimulado &orcamento : DocumentosVendaSimulados(AEstado).Orcamentos)
                if (orcamento.Id == AId)
                    return AFuncao(orcamento);
            qFatal("orçamento ausente");
        });
    }

    // A released order of the first unit whose lines were partly served (AAtendido, base units) and reserve
    // the rest; its id.
    qint64 NovoPedido(const QList<TLinhaTeste> &ALinhas, const QList<std::int64_t> &AAtendido,
                      const QList<std::int64_t> &AReservado)
    {
        const QList<int> ids = Apresentacoes(ALinhas);
        return FSimulador->ComEstado([&](TEstadoSimulador &AEstado) {
            TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
            TPedidoSimulado pedido;
            PreencherDocumento(AEstado, pedido, ALinhas, ids);
            pedido.Id = ++documentos.UltimoIdPedido;
            pedido.Numero = ++documentos.UltimoNumeroPedido[pedido.IdEmpresa];
            pedido.Situacao = "A";
            for (std::size_t linha = 0; linha < pedido.Itens.size(); ++linha) {
                pedido.Itens[linha].QuantidadeAtendidaBase = AAtendido.at(qsizetype(linha));
                pedido.Itens[linha].QuantidadeReservadaBase = AReservado.at(qsizetype(linha));
            }
            documentos.Pedidos.push_back(pedido);
            return qint64(pedido.Id);
        });
    }

    TPedidoSimulado Pedido(qint64 AId)
    {
        return FSimulador->ComEstado([AId](TEstadoSimulador &AEstado) {
            for (const TPedidoSimulado &pedido : DocumentosVendaSimulados(AEstado).Pedidos)
                if (pedido.Id == AId)
                    return pedido;
            qFatal("pedido ausente");
        });
    }

    QString DisponivelBase(const QString &AProduto) const
    {
        return Texto(Produto(AProduto).QuantidadeDisponivelBase);
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        TOpcoesSimulador opcoes;
        opcoes.Relogio = [] { return InstanteDemonstracaoSimulador(); }; // 10/12/2026 in the shop
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        FAPI = std::make_unique<TVendaAcessoRemoto>(FSessao->ClienteHTTP(), Contexto(*FSessao));
        FContexto = Opcoes().ObterContexto(0, 0);

        // Three more lots of coffee in the principal location: one expired, two expiring before the demo's.
        TEstoqueInicialAcessoRemoto estoque(FSessao->ClienteHTTP(), Contexto(*FSessao));
        TDocumentoEstoqueEdicao documento;
        for (const TDocumentoEstoqueOpcaoLocal &local : estoque.ListarLocaisAtivos())
            if (local.Codigo == u"01"_s)
                documento.IdLocalEstoque = local.Id;
        documento.OcorridoEmUtc = QDateTime(QDate(2026, 12, 9), QTime(12, 0), QTimeZone::utc());
        TDocumentoEstoqueItem item;
        item.IdProdutoApresentacao = Produto(CCafe).Apresentacoes.at(0).IdProdutoApresentacao;
        item.QuantidadeApresentacao = Decimal(u"65"_s);
        item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(Decimal(u"8"_s));
        item.Rastreabilidade = {true, true, false};
        const auto lote = [](const QString &ACodigo, TRastreabilidadeDataParcial AValidade,
                             const QString &AQuantidade) {
            TRastreabilidadeLote novo;
            novo.Codigo = ACodigo;
            novo.ValidoAte = AValidade;
            novo.QuantidadeBase = Decimal(AQuantidade);
            return novo;
        };
        item.Lotes = {lote(u"CAF-V"_s, TRastreabilidadeDataParcial::DeMes(2026, 11), u"50"_s),
                      lote(u"CAF-B"_s, TRastreabilidadeDataParcial::DeMes(2027, 3), u"10"_s),
                      lote(u"CAF-A"_s, TRastreabilidadeDataParcial::DeDia(2027, 1, 15), u"5"_s)};
        documento.Itens << item;
        const TDocumentoEstoque criado = estoque.Criar(documento);
        estoque.Finalizar(criado.Id, criado.Versao);
    }

    // Every case starts with the demo's discounts line by line, whatever the one before set.
    void cleanup() { DarDescontoNoTotal(false); }

    void cleanupTestCase()
    {
        FAPI.reset();
        FSessao.reset();
        FSimulador.reset();
    }

    // The term's instalments for the total: each share rounded half to even, the last taking the remainder so
    // they add up exactly; due dates from the sale's day (a fixed day of the month where the term has one).
    // The finishing that sends them back as proposed makes the sale "F".
    void parcelasDaCondicao_data()
    {
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("vencimentos");
        QTest::newRow("à vista") << u"À vista"_s << u"100"_s << QStringList{u"100"_s}
                                 << QStringList{u"2026-12-10"_s};
        QTest::newRow("30/60/90 de 100,00")
            << u"30/60/90"_s << u"100"_s << QStringList{u"33.33"_s, u"33.33"_s, u"33.34"_s}
            << QStringList{u"2027-01-09"_s, u"2027-02-08"_s, u"2027-03-10"_s};
        QTest::newRow("30/60/90 de 1.000,01")
            << u"30/60/90"_s << u"1000.01"_s << QStringList{u"333.34"_s, u"333.34"_s, u"333.33"_s}
            << QStringList{u"2027-01-09"_s, u"2027-02-08"_s, u"2027-03-10"_s};
        QTest::newRow("30/60/90 de 0,10")
            << u"30/60/90"_s << u"0.1"_s << QStringList{u"0.03"_s, u"0.03"_s, u"0.04"_s}
            << QStringList{u"2027-01-09"_s, u"2027-02-08"_s, u"2027-03-10"_s};
        QTest::newRow("quinzena: dia fixo 30")
            << u"Quinzena"_s << u"50"_s << QStringList{u"50"_s} << QStringList{u"2026-12-30"_s};
    }
    void parcelasDaCondicao()
    {
        QFETCH(QString, condicao);
        QFETCH(QString, preco);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, vencimentos);
        const TVenda venda = CriarVenda({{CSabonete, 0, u"1"_s, preco}}, condicao);
        QCOMPARE(Texto(venda.TotalVenda), preco);
        const TVendaPreparacaoFinalizacao preparacao = FAPI->PrepararFinalizacao(venda.Id);
        QCOMPARE(preparacao.DescricaoCondicaoPagamento, condicao);
        QVERIFY(preparacao.PodeAlterarParcelas);
        QCOMPARE(Texto(preparacao.TotalVenda), preco);
        QStringList lidos;
        QStringList datas;
        for (const TVendaParcela &parcela : preparacao.Parcelas) {
            lidos << Texto(parcela.Valor);
            datas << parcela.Vencimento.toString(Qt::ISODate);
        }
        QCOMPARE(lidos, valores);
        QCOMPARE(datas, vencimentos);

        const TVenda finalizada = FAPI->Finalizar(venda.Id, Proposta(venda, preparacao));
        QCOMPARE(finalizada.Situacao, u"F"_s);
        QCOMPARE(finalizada.Versao, venda.Versao + 1);
        QVERIFY(!finalizada.NomeUsuarioFinalizacao.isEmpty());
        QVERIFY(finalizada.FinalizadoEmUtc.isValid());
        QVERIFY(!finalizada.ParcelasAjustadas);
        QCOMPARE(finalizada.Parcelas.size(), valores.size());
        QCOMPARE(Texto(finalizada.Parcelas.last().Valor), valores.last());
    }

    // A lot-traced line is offered the location's lots with a balance that have not expired, earliest expiry
    // first, and a suggestion filling its quantity in that order; a serial line the serial numbers still in
    // stock. Finishing with the suggestion takes those lots and the goods out of the balance.
    void lotesESeries()
    {
        const QString disponivelAntes = DisponivelBase(CCafe);
        const TVenda venda = CriarVenda({{CCafe, 0, u"13"_s, u"10"_s}, {CFuradeira, 0, u"1"_s, u"10"_s}});
        const TVendaPreparacaoFinalizacao preparacao = FAPI->PrepararFinalizacao(venda.Id);
        QCOMPARE(preparacao.Itens.size(), 2);
        const TVendaRastreabilidadeItem &cafe = preparacao.Itens.at(0);
        QVERIFY(cafe.ControlaLote && !cafe.ControlaNumeroSerie);
        QStringList lotes;
        for (const TVendaLoteDisponivel &lote : cafe.LotesDisponiveis)
            lotes << lote.Codigo + u' ' + lote.ValidoAte.toString(Qt::ISODate) + u' ' + Texto(lote.SaldoBase);
        // L2611: 120 in, 3 lost, 12 in a demo sale.
        QCOMPARE(lotes,
                 QStringList({u"CAF-A 2027-01-15 5"_s, u"CAF-B 2027-03-31 10"_s, u"L2611 2027-05-31 105"_s}));
        QStringList sugeridos;
        for (const TVendaLoteSaida &lote : cafe.LotesSugeridos)
            sugeridos << lote.Lote.Codigo + u' ' + Texto(lote.Lote.QuantidadeBase);
        QCOMPARE(sugeridos, QStringList({u"CAF-A 5"_s, u"CAF-B 8"_s}));
        const TVendaRastreabilidadeItem &furadeira = preparacao.Itens.at(1);
        QVERIFY(furadeira.ControlaNumeroSerie);
        QVERIFY(furadeira.LotesSugeridos.isEmpty());
        QCOMPARE(furadeira.SeriesDisponiveis.size(), 1); // FUR-0001 left with a demo sale
        QCOMPARE(furadeira.SeriesDisponiveis.at(0).Numero, u"FUR-0002"_s);

        TVendaFinalizacao semSerie = Proposta(venda, preparacao);
        semSerie.Itens[1].Series.clear();
        const TRecusa recusa = Recusa([&] { FAPI->Finalizar(venda.Id, semSerie); });
        QCOMPARE(recusa.Codigo, u"SERIES_DIVERGENTES"_s);
        QCOMPARE(recusa.Status, 422);
        // The demo's first order holds the last drill: the finishing goes on past that warning.
        TVendaFinalizacao proposta = Proposta(venda, preparacao);
        proposta.ConfirmaMercadoriaReservada = true;
        QCOMPARE(FAPI->Finalizar(venda.Id, proposta).Situacao, u"F"_s);
        QCOMPARE(DisponivelBase(CCafe), Texto(Decimal(disponivelAntes) - Decimal(u"13"_s)));
        const TVenda outra = CriarVenda({{CCafe, 0, u"1"_s, u"10"_s}, {CFuradeira, 0, u"1"_s, u"10"_s}});
        const TVendaPreparacaoFinalizacao depois = FAPI->PrepararFinalizacao(outra.Id);
        QCOMPARE(depois.Itens.at(0).LotesDisponiveis.at(0).Codigo, u"CAF-B"_s);
        QCOMPARE(Texto(depois.Itens.at(0).LotesDisponiveis.at(0).SaldoBase), u"2"_s);
        QVERIFY(depois.Itens.at(1).SeriesDisponiveis.isEmpty());
        FAPI->Excluir(outra.Id, outra.Versao);
    }

    // Each refusal of the finishing answers its status and code and leaves the sale pending at its version.
    void finalizacaoRecusada_data()
    {
        QTest::addColumn<int>("linha");
        for (int i = 0; i < int(std::size(Recusas)); ++i)
            QTest::newRow(Recusas[i].Nome) << i;
    }
    void finalizacaoRecusada()
    {
        QFETCH(int, linha);
        const TLinhaRecusa &recusa = Recusas[linha];
        const TVenda venda =
            CriarVenda({{CCafe, 0, u"2"_s, u"10"_s}, {CSabonete, 0, u"1"_s, u"3.5"_s}}, u"30/60/90"_s);
        const TVendaPreparacaoFinalizacao preparacao = FAPI->PrepararFinalizacao(venda.Id);
        TVendaFinalizacao finalizacao = Proposta(venda, preparacao);
        recusa.Mudar(finalizacao, preparacao);
        const TRecusa resposta = Recusa([&] { FAPI->Finalizar(venda.Id, finalizacao); });
        QCOMPARE(resposta.Codigo, QString::fromLatin1(recusa.Codigo));
        QCOMPARE(resposta.Status, recusa.Status);
        const TVenda depois = FAPI->Obter(venda.Id);
        QCOMPARE(depois.Situacao, u"P"_s);
        QCOMPARE(depois.Versao, venda.Versao);
        FAPI->Excluir(venda.Id, venda.Versao);
    }

    // Goods that a released order reserves: the finishing answers the warning and changes nothing; the same
    // finishing confirmed goes through. A sale generated from the order takes that order's own reservation
    // without a warning, and serves its lines.
    void mercadoriaReservadaEPedido()
    {
        // Sugar: 250.5 + 12 kg in, 2 kg sold in the demo: 260.5 kg; an order reserves 260 of it.
        const qint64 idReserva = NovoPedido({{CAcucar, 0, u"260"_s, u"10"_s}}, {0}, {260000000});
        const TVenda venda = CriarVenda({{CAcucar, 0, u"1"_s, u"10"_s}});
        TVendaFinalizacao finalizacao = Proposta(venda, FAPI->PrepararFinalizacao(venda.Id));
        const TRecusa aviso = Recusa([&] { FAPI->Finalizar(venda.Id, finalizacao); });
        QCOMPARE(aviso.Codigo, u"VENDA_MERCADORIA_RESERVADA_AVISO"_s);
        QCOMPARE(aviso.Status, 409);
        QCOMPARE(FAPI->Obter(venda.Id).Versao, venda.Versao);
        finalizacao.ConfirmaMercadoriaReservada = true;
        QCOMPARE(FAPI->Finalizar(venda.Id, finalizacao).Situacao, u"F"_s);

        // 10 kg ordered, 4 served; the soap line fully served stays out of the sale.
        FSimulador->ComEstado([idReserva](TEstadoSimulador &AEstado) {
            for (TPedidoSimulado &pedido : DocumentosVendaSimulados(AEstado).Pedidos)
                if (pedido.Id == idReserva)
                    pedido.Situacao = "F";
        });
        const qint64 idPedido =
            NovoPedido({{CSabonete, 0, u"2"_s, u"3.5"_s}, {CAcucar, 0, u"10"_s, u"9.5"_s}},
                       {2000000, 4000000}, {0, 6000000});
        // With the demo's second order (50 kg), 252 kg are held by other orders.
        NovoPedido({{CAcucar, 0, u"202"_s, u"10"_s}}, {0}, {202000000});
        const TVenda gerada = FAPI->GerarDePedido(idPedido);
        QCOMPARE(gerada.IdVendaPedido, idPedido);
        QCOMPARE(gerada.NumeroPedido, Pedido(idPedido).Numero);
        QCOMPARE(gerada.Situacao, u"P"_s);
        QCOMPARE(gerada.Itens.size(), 1);
        QCOMPARE(gerada.Itens.at(0).DescricaoProduto, CAcucar);
        QCOMPARE(Texto(gerada.Itens.at(0).QuantidadeApresentacao), u"6"_s);
        QCOMPARE(Texto(gerada.Itens.at(0).PrecoVendido), u"9.5"_s);
        QCOMPARE(gerada.Itens.at(0).IdVendaPedidoItem, Pedido(idPedido).Itens.at(1).Id);
        QCOMPARE(Texto(gerada.TotalVenda), u"57"_s);
        const TRecusa segunda = Recusa([&] { FAPI->GerarDePedido(idPedido); });
        QCOMPARE(segunda.Codigo, u"PEDIDO_EM_OUTRA_VENDA"_s);
        QCOMPARE(segunda.Status, 409);

        // 259.5 kg left, 252 reserved elsewhere: the 6 kg are this order's own reservation.
        QCOMPARE(FAPI->Finalizar(gerada.Id, Proposta(gerada, FAPI->PrepararFinalizacao(gerada.Id))).Situacao,
                 u"F"_s);
        const TPedidoSimulado pedido = Pedido(idPedido);
        QCOMPARE(pedido.Itens.at(1).QuantidadeAtendidaBase, std::int64_t(10000000));
        QCOMPARE(pedido.Itens.at(1).QuantidadeReservadaBase, std::int64_t(0));
        QCOMPARE(pedido.Andamento, std::string("I"));
        const TRecusa semSaldo = Recusa([&] { FAPI->GerarDePedido(idPedido); });
        QCOMPARE(semSaldo.Codigo, u"PEDIDO_SEM_SALDO"_s);
        QCOMPARE(semSaldo.Status, 422);
    }

    // A quote with a 64-bit id, written and issued through the quotes' client, picked in the sale's quote
    // picker and turned into a sale: the id travels from the row to the call, the sale keeps the quote's
    // lines and discount (the company gives it on the total), the quote leaves the picker while the sale
    // holds it and is won when the sale is finished.
    void orcamentoEscolhidoViraVenda()
    {
        DarDescontoNoTotal(true);
        const qint64 idOrcamento = NovoOrcamento({{CCafe, 1, u"1"_s, u"115"_s}}, u"P"_s, u"10"_s);
        QCOMPARE(idOrcamento, Q_INT64_C(3000000001));
        const qint64 numero =
            NoOrcamento(idOrcamento, [](TOrcamentoSimulado &AOrcamento) { return AOrcamento.Numero; });

        TVendaOrcamentoFontePesquisa fonte(FAPI.get());
        const TConfiguracaoPesquisa configuracao = ConfiguracaoPesquisaOrcamentosAbertos();
        const TPaginaPesquisa pagina =
            fonte.Pesquisar(1, configuracao.TamanhoPagina, QString::number(numero));
        QCOMPARE(pagina.Itens.size(), 1);
        QCOMPARE(pagina.Itens.at(0).Id, idOrcamento);
        TItemPesquisa escolhido;
        QVERIFY(fonte.ObterPorId(pagina.Itens.at(0).Id, escolhido));
        QCOMPARE(escolhido.Codigo, QString::number(numero));

        const TVenda venda = FAPI->GerarDeOrcamento(escolhido.Id);
        QVERIFY(venda.Id >= Q_INT64_C(3000000001));
        QCOMPARE(venda.Orcamentos.size(), 1);
        QCOMPARE(venda.Orcamentos.at(0).IdVendaOrcamento, idOrcamento);
        QCOMPARE(venda.Orcamentos.at(0).NumeroOrcamento, numero);
        QCOMPARE(venda.Itens.size(), 1);
        QCOMPARE(venda.Itens.at(0).DescricaoApresentacao, u"Caixa com 12"_s);
        QCOMPARE(Texto(venda.Itens.at(0).QuantidadeBase), u"12"_s);
        QCOMPARE(venda.DescontoForma, u"P"_s);
        QCOMPARE(Texto(venda.DescontoValor), u"11.5"_s);
        QCOMPARE(Texto(venda.TotalVenda), u"103.5"_s);
        QVERIFY(fonte.Pesquisar(1, configuracao.TamanhoPagina, QString::number(numero)).Itens.isEmpty());
        const TRecusa outraVenda = Recusa([&] { FAPI->GerarDeOrcamento(idOrcamento); });
        QCOMPARE(outraVenda.Codigo, u"ORCAMENTO_EM_OUTRA_VENDA"_s);
        QCOMPARE(outraVenda.Status, 409);

        FAPI->Finalizar(venda.Id, Proposta(venda, FAPI->PrepararFinalizacao(venda.Id)));
        QCOMPARE(NoOrcamento(idOrcamento, [](TOrcamentoSimulado &AOrcamento) { return AOrcamento.Situacao; }),
                 std::string("G"));
        const TRecusa ganho = Recusa([&] { FAPI->GerarDeOrcamento(idOrcamento); });
        QCOMPARE(ganho.Codigo, u"ORCAMENTO_JA_GANHO"_s);
        QCOMPARE(ganho.Status, 409);
    }

    // Bringing a quote appends its lines and attaches it (the version checked); detaching keeps the lines and
    // offers the quote again.
    void trazerEDesvincularOrcamento()
    {
        const qint64 idOrcamento = NovoOrcamento({{CSabonete, 0, u"2"_s, u"3.5"_s}});
        const TVenda venda = CriarVenda({{CSabonete, 0, u"1"_s, u"3.5"_s}});
        const TRecusa versaoAntiga =
            Recusa([&] { FAPI->TrazerOrcamento(venda.Id, idOrcamento, venda.Versao - 1); });
        QCOMPARE(versaoAntiga.Codigo, u"VERSAO_DESATUALIZADA"_s);
        QCOMPARE(versaoAntiga.Status, 409);

        const TVenda trazida = FAPI->TrazerOrcamento(venda.Id, idOrcamento, venda.Versao);
        QCOMPARE(trazida.Versao, venda.Versao + 1);
        QCOMPARE(trazida.Itens.size(), 2);
        QCOMPARE(trazida.Itens.at(1).Sequencia, 2);
        QCOMPARE(Texto(trazida.TotalVenda), u"10.5"_s);
        QCOMPARE(trazida.Orcamentos.size(), 1);
        QCOMPARE(trazida.Orcamentos.at(0).IdVendaOrcamento, idOrcamento);
        for (const TVendaOrcamentoItemListagem &linha :
             FAPI->ListarOrcamentos(QString(), 1, 200, -1).Orcamentos)
            QVERIFY(linha.Id != idOrcamento);

        const TVenda desvinculada = FAPI->DesvincularOrcamento(venda.Id, idOrcamento);
        QVERIFY(desvinculada.Orcamentos.isEmpty());
        QCOMPARE(desvinculada.Itens.size(), 2);
        QCOMPARE(desvinculada.Versao, trazida.Versao + 1);
        bool oferecido = false;
        for (const TVendaOrcamentoItemListagem &linha :
             FAPI->ListarOrcamentos(QString(), 1, 200, 0).Orcamentos)
            oferecido = oferecido || linha.Id == idOrcamento;
        QVERIFY(oferecido);
        const TRecusa denovo = Recusa([&] { FAPI->DesvincularOrcamento(venda.Id, idOrcamento); });
        QCOMPARE(denovo.Codigo, u"REGISTRO_NAO_ENCONTRADO"_s);
        QCOMPARE(denovo.Status, 404);
    }

    // The record calls' refusals, each with its status and code, and the demo's sales for the pick-up and
    // reversal pages.
    void recusasEDemonstracao()
    {
        const TVendaPagina finalizadas = FAPI->Listar(QString(), u"F"_s, 1, 200);
        qint64 idFinalizada = 0;
        int comRetirada = 0;
        int parteRetirada = 0;
        for (const TVendaItemListagem &linha : finalizadas.Vendas) {
            const TVenda venda = FAPI->Obter(linha.Id);
            if (linha.Id < Q_INT64_C(3000000001))
                idFinalizada = linha.Id;
            if (venda.UsaEtapaRetirada) {
                ++comRetirada;
                for (const TVendaItem &item : venda.Itens)
                    if (Texto(item.QuantidadeRetiradaBase) != u"0"_s)
                        ++parteRetirada;
            }
        }
        QCOMPARE(comRetirada, 3);
        QCOMPARE(parteRetirada, 3);
        QCOMPARE(FAPI->Listar(QString(), u"E"_s, 1, 50).Vendas.size(), 1);
        QVERIFY(FAPI->Listar(QString(), u"P"_s, 1, 50).Vendas.size() >= 2);

        const TVenda finalizada = FAPI->Obter(idFinalizada);
        const TVenda pendente = CriarVenda({{CSabonete, 0, u"1"_s, u"3.5"_s}});
        struct TCaso
        {
            const char *Nome;
            std::function<void()> Acao;
            int Status;
            const char *Codigo;
        };
        const TCaso casos[] = {
            {"excluir finalizada", [&] { FAPI->Excluir(finalizada.Id, finalizada.Versao); }, 409,
             "VENDA_NAO_PENDENTE"},
            {"alterar finalizada", [&] { FAPI->Atualizar(finalizada.Id, TVendaGravacao{}); }, 409,
             "VENDA_NAO_PENDENTE"},
            {"excluir com versão antiga", [&] { FAPI->Excluir(pendente.Id, pendente.Versao + 1); }, 409,
             "VERSAO_DESATUALIZADA"},
            {"desvincular de finalizada", [&] { FAPI->DesvincularOrcamento(finalizada.Id, 1); }, 409,
             "VENDA_NAO_PENDENTE"},
            {"venda de outro id", [&] { FAPI->Obter(pendente.Id + 1000); }, 404, "REGISTRO_NAO_ENCONTRADO"},
            {"orçamento inexistente", [&] { FAPI->GerarDeOrcamento(Q_INT64_C(4000000000)); }, 404,
             "REGISTRO_NAO_ENCONTRADO"},
        };
        for (const TCaso &caso : casos) {
            const TRecusa recusa = Recusa(caso.Acao);
            QVERIFY2(recusa.Codigo == QString::fromLatin1(caso.Codigo) && recusa.Status == caso.Status,
                     qPrintable(QString::fromUtf8(caso.Nome) + u": "_s + QString::number(recusa.Status) +
                                u' ' + recusa.Codigo));
        }
        FAPI->Excluir(pendente.Id, pendente.Versao);
        QCOMPARE(Recusa([&] { FAPI->Obter(pendente.Id); }).Status, 404);

        std::unique_ptr<TSessaoGerenciador> operador = SessaoParaSimulador(FSimulador->Origem());
        EntrarNoSimulador(*operador, u"operador"_s, u"operador123"_s);
        const TVendaAcessoRemoto api(operador->ClienteHTTP(), Contexto(*operador));
        QVERIFY(!api.Listar(QString(), QString(), 1, 10).Vendas.isEmpty());
        const TRecusa criar = Recusa([&] { api.Criar(TVendaGravacao{}); });
        QCOMPARE(criar.Codigo, u"PERMISSAO_NEGADA"_s);
        QCOMPARE(criar.Status, 403);
    }

    // The same body as a quote and as a sale in both modes. Line by line the lines already carry the
    // discount: the header's is kept only as the form sent, with 0 as percentage and value, never checked,
    // and the total is the subtotal. On the total it is applied and checked. Each stored as answered.
    void descontoDoDocumento_data()
    {
        QTest::addColumn<int>("linha");
        for (int i = 0; i < int(std::size(DescontosDocumento)); ++i)
            QTest::newRow(DescontosDocumento[i].Nome) << i;
    }
    void descontoDoDocumento()
    {
        QFETCH(int, linha);
        const TLinhaDescontoDocumento &caso = DescontosDocumento[linha];
        const auto desfecho = [](const TRecusa &ARecusa, const QString &AResposta) {
            return ARecusa.Status != 0 ? QString::number(ARecusa.Status) + u' ' + ARecusa.Codigo : AResposta;
        };
        for (const bool noTotal : {false, true}) {
            DarDescontoNoTotal(noTotal);
            const QString modo = noTotal ? u"no total: "_s : u"por item: "_s;
            const QString esperado = modo + QString::fromUtf8(noTotal ? caso.NoTotal : caso.PorItem);

            TVendaOrcamentoGravacao dadosOrcamento = GravacaoOrcamento(caso.Linhas);
            dadosOrcamento.DescontoForma = QString::fromLatin1(caso.Forma);
            dadosOrcamento.DescontoPercentual = Decimal(QString::fromLatin1(caso.Percentual));
            dadosOrcamento.DescontoValor = Decimal(QString::fromLatin1(caso.Valor));
            QString orcamento;
            QString orcamentoGuardado;
            const TRecusa recusaOrcamento = Recusa([&] {
                const TVendaOrcamentoAcessoRemoto api = Orcamentos();
                const TVendaOrcamento criado = api.Criar(dadosOrcamento);
                const TVendaOrcamento lido = api.Obter(criado.Id);
                orcamento = Resumo(criado, criado.TotalOrcamento);
                orcamentoGuardado = Resumo(lido, lido.TotalOrcamento);
                api.Excluir(criado.Id, criado.Versao);
            });
            QCOMPARE(modo + desfecho(recusaOrcamento, orcamento), esperado);
            QCOMPARE(orcamentoGuardado, orcamento);

            TVendaGravacao dadosVenda = GravacaoVenda(caso.Linhas);
            dadosVenda.DescontoForma = dadosOrcamento.DescontoForma;
            dadosVenda.DescontoPercentual = dadosOrcamento.DescontoPercentual;
            dadosVenda.DescontoValor = dadosOrcamento.DescontoValor;
            QString venda;
            QString vendaGuardada;
            const TRecusa recusaVenda = Recusa([&] {
                const TVenda criada = FAPI->Criar(dadosVenda);
                const TVenda lida = FAPI->Obter(criada.Id);
                venda = Resumo(criada, criada.TotalVenda);
                vendaGuardada = Resumo(lida, lida.TotalVenda);
                FAPI->Excluir(criada.Id, criada.Versao);
            });
            QCOMPARE(modo + desfecho(recusaVenda, venda), esperado);
            QCOMPARE(vendaGuardada, venda);
        }
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_venda_simulador, TTesteVendaSimulador)

} // namespace tst_venda_simulador

#include "tst_venda_simulador.moc"
