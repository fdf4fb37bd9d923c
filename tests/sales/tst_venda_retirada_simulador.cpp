#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_retirada_simulador {

namespace {

TNumeroDecimal Decimal(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// "status CODE: message" of the server's refusal, or "ok" when the call went through.
QString Recusa(const std::function<void()> &AChamada)
{
    try {
        AChamada();
    } catch (const EHTTPErro &e) {
        return QString::number(e.CodigoStatusHTTP()) + u' ' + e.CodigoErro() + u": "_s + e.Message();
    }
    return u"ok"_s;
}

QList<qint64> Numeros(const TVendaRetiradaPaginaVendas &APagina)
{
    QList<qint64> numeros;
    for (const TVendaRetiradaVenda &venda : APagina.Vendas)
        numeros << venda.NumeroVenda;
    return numeros;
}

// The demo's finished sales of unit 001 that go through the pick-up step, by number: a drill nothing of
// which was picked up, a box of coffee (picked up) with 4 gift wraps, 2 picked up and 1 set aside by the
// demo's pending pick-up, and two boxes of 12 pens with 5 loose units handed over and 3 gift wraps. Sale 3
// was finished without the step.
constexpr qint64 CVendaFuradeira = 4;
constexpr qint64 CVendaPresentes = 5;
constexpr qint64 CVendaCanetas = 7;
constexpr qint64 CVendaSemEtapa = 3;

} // namespace

// The pick-ups of the API simulator as the pick-up client sees them: what a pending pick-up holds is
// separated, what a finished one took is delivered on the sale's own lines, and no pick-up takes more than is
// left; a refused call leaves every pick-up and sale as it was.
class TTesteVendaRetiradaSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TVendaRetiradaAcessoRemoto> FAPI;
    std::unique_ptr<TVendaAcessoRemoto> FVendas;

    static std::shared_ptr<ISessaoContextoAutenticado> Contexto(TSessaoGerenciador &ASessao)
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(&ASessao, [](ISessaoContextoAutenticado *) {});
    }

    const TVendaRetiradaAcessoRemoto &Api() const { return *FAPI; }

    // The demo's sale ANumero, through the sales' own list.
    qint64 IdVenda(qint64 ANumero) const
    {
        for (const TVendaItemListagem &linha : FVendas->Listar({}, {}, 1, 50).Vendas)
            if (linha.Numero == ANumero)
                return linha.Id;
        return 0;
    }

    // A pick-up of AQuantidade of line ASequencia of sale ANumero.
    TVendaRetiradaGravacao Gravacao(qint64 ANumero, int ASequencia, const char *AQuantidade) const
    {
        const TVendaRetiradaVenda venda = Api().ObterVenda(IdVenda(ANumero));
        TVendaRetiradaGravacao dados;
        dados.IdVenda = venda.IdVenda;
        for (const TVendaRetiradaItemVenda &linha : venda.Itens)
            if (linha.Sequencia == ASequencia)
                dados.Itens.append({linha.IdVendaItem, Decimal(AQuantidade)});
        return dados;
    }

    // Every pick-up and what each offered sale's lines delivered and have separated: what a refusal must
    // leave untouched.
    QString Estado() const
    {
        QStringList partes;
        for (const TVendaRetiradaItemListagem &linha : Api().Listar({}, 1, 50).Retiradas)
            partes << u"retirada %1 %2 v%3 %4 linha(s)"_s.arg(linha.Numero)
                          .arg(linha.Situacao)
                          .arg(linha.Versao)
                          .arg(linha.QuantidadeItens);
        for (const qint64 numero : {CVendaFuradeira, CVendaPresentes, CVendaCanetas}) {
            const TVendaRetiradaVenda venda = Api().ObterVenda(IdVenda(numero));
            for (const TVendaRetiradaItemVenda &linha : venda.Itens)
                partes << u"venda %1.%2 entregue %3 separada %4"_s.arg(numero)
                              .arg(linha.Sequencia)
                              .arg(linha.QuantidadeEntregueBase.ToString(),
                                   linha.QuantidadeSeparadaBase.ToString());
        }
        return partes.join(u'\n');
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
    }

    void init()
    {
        TOpcoesSimulador opcoes;
        opcoes.Relogio = InstanteDemonstracaoSimulador;
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        FAPI = std::make_unique<TVendaRetiradaAcessoRemoto>(FSessao->ClienteHTTP(), Contexto(*FSessao));
        FVendas = std::make_unique<TVendaAcessoRemoto>(FSessao->ClienteHTTP(), Contexto(*FSessao));
    }

    void cleanup()
    {
        FVendas.reset();
        FAPI.reset();
        FSessao.reset();
        FSimulador.reset();
    }

    // The demo's pending pick-up holds one gift wrap: the others see it separated, the pick-up itself does
    // not, and the sales offered are those with the step and something left.
    void demonstracao()
    {
        const TVendaRetiradaPagina pagina = Api().Listar({}, 1, 50);
        QCOMPARE(pagina.Retiradas.size(), 1);
        const TVendaRetiradaItemListagem &linha = pagina.Retiradas.first();
        QCOMPARE(linha.Situacao, CSituacaoRetiradaPendente);
        QCOMPARE(linha.NumeroVenda, CVendaPresentes);
        QCOMPARE(linha.NomeCliente, u"João Batista"_s);
        QVERIFY(Api().Listar({{}, CSituacaoRetiradaFinalizada, {}, {}}, 1, 50).Retiradas.isEmpty());

        const TVendaRetirada retirada = Api().Obter(linha.Id);
        QCOMPARE(retirada.Itens.size(), 1);
        QCOMPARE(retirada.Itens.first().QuantidadeApresentacao, Decimal("1"));
        QCOMPARE(retirada.Venda.IdVenda, IdVenda(CVendaPresentes));
        QCOMPARE(retirada.Venda.Itens.at(1).QuantidadeSeparadaBase, Decimal("0"));
        QCOMPARE(Api().ObterVenda(IdVenda(CVendaPresentes)).Itens.at(1).QuantidadeSeparadaBase, Decimal("1"));

        const TVendaRetiradaPaginaVendas vendas = Api().ListarVendas({}, 1, 50);
        QCOMPARE(Numeros(vendas), QList<qint64>({CVendaFuradeira, CVendaPresentes, CVendaCanetas}));
        QCOMPARE(vendas.Vendas.at(1).QuantidadeItensAEntregar, 1);
        // The pens' box and 7 units left: counted in base units, the base unit named.
        const TVendaRetiradaItemVenda &canetas = vendas.Vendas.at(2).Itens.at(0);
        QCOMPARE(QStringList({canetas.SiglaUnidadeMedida, canetas.FatorConversao.ToString(),
                              canetas.QuantidadeVendidaBase.ToString(),
                              canetas.QuantidadeEntregueBase.ToString(), canetas.SiglaUnidadeBase}),
                 QStringList({u"CX"_s, u"12"_s, u"24"_s, u"5"_s, u"UN"_s}));
        QCOMPARE(Numeros(Api().ListarVendas(u"batista"_s, 1, 50)), QList<qint64>({CVendaPresentes}));
        QVERIFY(Api().ObterVenda(IdVenda(CVendaSemEtapa)).Impedimento.contains(u"etapa de retirada"_s));
        QCOMPARE(Recusa([this] { Api().ObterVenda(3999999999); }).left(3), u"404"_s);
    }

    // Written, saved again unchanged (it weighs only against the others), finished: the drill is delivered
    // on the sale's line, which is what keeps the sale from being reversed, and the sale is offered no more.
    void cicloDeVida()
    {
        const qint64 idVenda = IdVenda(CVendaFuradeira);
        TVendaRetiradaGravacao dados = Gravacao(CVendaFuradeira, 1, "1");
        dados.Observacao = u"Levou na hora."_s;
        const TVendaRetirada criada = Api().Criar(dados);
        QCOMPARE(criada.Situacao, CSituacaoRetiradaPendente);
        QCOMPARE(criada.Versao, 1);
        QVERIFY(criada.Id > std::numeric_limits<int>::max());
        QCOMPARE(criada.Itens.first().QuantidadeBase, Decimal("1"));
        QCOMPARE(Numeros(Api().ListarVendas({}, 1, 50)), QList<qint64>({CVendaPresentes, CVendaCanetas}));

        dados.Versao = criada.Versao;
        const TVendaRetirada gravada = Api().Atualizar(criada.Id, dados);
        QCOMPARE(gravada.Versao, 2);
        QCOMPARE(gravada.Observacao, u"Levou na hora."_s);

        const TVendaRetirada finalizada = Api().Finalizar(gravada.Id, gravada.Versao);
        QCOMPARE(finalizada.Situacao, CSituacaoRetiradaFinalizada);
        QVERIFY(finalizada.FinalizadoEmUtc.isValid());
        QCOMPARE(finalizada.NomeUsuarioFinalizacao, finalizada.NomeUsuarioCriacao);
        QCOMPARE(FVendas->Obter(idVenda).Itens.first().QuantidadeRetiradaBase, Decimal("1"));
        const TVendaRetiradaVenda venda = Api().ObterVenda(idVenda);
        QCOMPARE(venda.Itens.first().QuantidadeEntregueBase, Decimal("1"));
        QCOMPARE(venda.Itens.first().QuantidadeSeparadaBase, Decimal("0"));
        QCOMPARE(venda.QuantidadeItensAEntregar, 0);
        QVERIFY(!venda.Impedimento.isEmpty());
        QCOMPARE(Numeros(Api().ListarVendas({}, 1, 50)), QList<qint64>({CVendaPresentes, CVendaCanetas}));
        QCOMPARE(Api().Listar({{}, CSituacaoRetiradaFinalizada, {}, {}}, 1, 50).Retiradas.size(), 1);

        // A pending pick-up deleted gives its goods back.
        const TVendaRetirada demo =
            Api().Obter(Api().Listar({{}, CSituacaoRetiradaPendente, {}, {}}, 1, 50).Retiradas.first().Id);
        Api().Excluir(demo.Id, demo.Versao);
        QCOMPARE(Api().ObterVenda(IdVenda(CVendaPresentes)).Itens.at(1).QuantidadeSeparadaBase, Decimal("0"));
    }

    // Each refusal, with its status, code and message, leaves every pick-up and sale as it was.
    void recusas_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("esperada");
        const QString acima = u"422 QUANTIDADE_ACIMA_DO_SALDO: "_s;
        QTest::newRow("duas furadeiras de uma")
            << 0 << acima + u"O item 1 (Furadeira de impacto 650 W) tem apenas 1 UN a retirar."_s;
        QTest::newRow("o presente que outra retirada separou")
            << 1 << acima + u"O item 2 (Papel & laço para presente) tem apenas 1 UN a retirar."_s;
        QTest::newRow("venda sem a etapa")
            << 2 << u"422 VENDA_SEM_RETIRADA: A venda nº 3 não passa pela etapa de retirada."_s;
        // The client leaves out a line taken at zero: nothing is left to take.
        QTest::newRow("só uma linha a zero")
            << 3 << u"422 ITENS_OBRIGATORIOS: Informe ao menos um item a retirar."_s;
        QTest::newRow("sem linhas") << 4 << u"422 ITENS_OBRIGATORIOS: Informe ao menos um item a retirar."_s;
        QTest::newRow("versão antiga") << 5 << u"409 "_s;
        QTest::newRow("excluir em outra versão") << 6 << u"409 "_s;
        QTest::newRow("finalizar em outra versão") << 7 << u"409 "_s;
        QTest::newRow("operador sem o direito") << 8 << u"403 PERMISSAO_NEGADA"_s;
        // What is left of the pens is a box and 7 units: neither a rounded fraction of a box nor two boxes.
        QTest::newRow("fração arredondada da caixa")
            << 9
            << u"422 QUANTIDADE_INVALIDA: O item 1 (Caneta esferográfica azul) aceita no máximo 0 casas "
               u"decimais."_s;
        QTest::newRow("duas caixas de uma e sete unidades")
            << 10 << acima + u"O item 1 (Caneta esferográfica azul) tem apenas 1 CX e 7 UN a retirar."_s;
    }

    void recusas()
    {
        QFETCH(int, caso);
        QFETCH(QString, esperada);
        const TVendaRetiradaItemListagem demo = Api().Listar({}, 1, 50).Retiradas.first();
        const QString antes = Estado();
        const std::function<void()> chamadas[] = {
            [&] { Api().Criar(Gravacao(CVendaFuradeira, 1, "2")); },
            [&] { Api().Criar(Gravacao(CVendaPresentes, 2, "2")); },
            [&] { Api().Criar(Gravacao(CVendaSemEtapa, 1, "1")); },
            [&] { Api().Criar(Gravacao(CVendaFuradeira, 1, "0")); },
            [&] { Api().Criar(Gravacao(CVendaFuradeira, 9, "1")); },
            [&] {
                TVendaRetiradaGravacao dados = Gravacao(CVendaPresentes, 2, "1");
                dados.Versao = demo.Versao + 1;
                Api().Atualizar(demo.Id, dados);
            },
            [&] { Api().Excluir(demo.Id, demo.Versao + 1); },
            [&] { Api().Finalizar(demo.Id, demo.Versao - 1); },
            [&] {
                const std::unique_ptr<TSessaoGerenciador> sessao = SessaoParaSimulador(FSimulador->Origem());
                EntrarNoSimulador(*sessao, u"operador"_s, u"operador123"_s);
                TVendaRetiradaAcessoRemoto(sessao->ClienteHTTP(), Contexto(*sessao))
                    .Finalizar(demo.Id, demo.Versao);
            },
            [&] { Api().Criar(Gravacao(CVendaCanetas, 1, "1.583333")); },
            [&] { Api().Criar(Gravacao(CVendaCanetas, 1, "2")); },
        };
        const QString recusa = Recusa(chamadas[caso]);
        QVERIFY2(recusa.startsWith(esperada), qPrintable(recusa));
        QCOMPARE(Estado(), antes);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_retirada_simulador, TTesteVendaRetiradaSimulador)

} // namespace tst_venda_retirada_simulador

#include "tst_venda_retirada_simulador.moc"
