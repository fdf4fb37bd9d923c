/*
 * Exercises the quotes' remote client against an API simulator whose clock the tests control.
 * Before each case a new simulator is started from the demo's data and the administrator logs in,
 * so ids, numbers and dates can be written as constants. The cases then list, create, change,
 * issue and delete through API(), and compare the answers, or the HTTP error's status and code,
 * with the expected values. Sales are the exception: VincularVenda writes them straight into the
 * simulator's state. Cases that need discounts on the document's total restart the simulator
 * before they take an API object.
 */
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_orcamento_simulador {

namespace {

// Expected values are parsed from decimal text, so a figure such as 9.58 is compared exactly and
// never passes through a binary floating point number.
TNumeroDecimal Decimal(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// Keeps the page's order, so comparing the text checks the sorting as well as the contents: "120
// 119" differs from "119 120". An empty page gives an empty text.
QString Numeros(const TVendaOrcamentoPagina &APagina)
{
    QStringList numeros;
    for (const TVendaOrcamentoItemListagem &linha : APagina.Orcamentos)
        numeros << QString::number(linha.Numero);
    return numeros.join(u' ');
}

// The pointer leads into APagina's own list, so it is good only while that page lives unchanged. A
// number that is not there gives nullptr.
const TVendaOrcamentoItemListagem *LinhaDe(const TVendaOrcamentoPagina &APagina, qint64 ANumero)
{
    for (const TVendaOrcamentoItemListagem &linha : APagina.Orcamentos)
        if (linha.Numero == ANumero)
            return &linha;
    return nullptr;
}

// A stored quote written back as the page writes it, to change one thing and send the rest as read.
TVendaOrcamentoGravacao Gravacao(const TVendaOrcamento &AOrcamento)
{
    TVendaOrcamentoGravacao dados;
    dados.IdCanalVenda = AOrcamento.IdCanalVenda;
    dados.IdPessoa = AOrcamento.IdPessoa;
    dados.IdVendedor = AOrcamento.IdVendedor;
    dados.IdTabelaPreco = AOrcamento.IdTabelaPreco;
    dados.IdCondicaoPagamento = AOrcamento.IdCondicaoPagamento;
    dados.DataValidade = AOrcamento.DataValidade;
    dados.Observacao = AOrcamento.Observacao;
    dados.DescontoForma = AOrcamento.DescontoForma;
    dados.DescontoPercentual = AOrcamento.DescontoPercentual;
    dados.DescontoValor = AOrcamento.DescontoValor;
    dados.Consumidor = AOrcamento.Consumidor;
    // Only what a client may decide is copied; line totals and the subtotal are left out because
    // the server works them out. The item is filled by position, so the order here must follow the
    // order of the structure's fields.
    for (const TVendaOrcamentoItem &item : AOrcamento.Itens)
        dados.Itens << TVendaOrcamentoGravacaoItem{item.IdProdutoApresentacao, item.Complemento,
                                                   item.QuantidadeApresentacao, item.PrecoVendido,
                                                   item.Observacao};
    // The server compares this with the stored version and refuses the request when they differ,
    // so a copy made before another change can no longer be written.
    dados.Versao = AOrcamento.Versao;
    return dados;
}

// These must equal the demo's descriptions to the letter, accents included, because Apresentacao
// compares them with ==.
const QString CCafe = u"Café torrado e moído 500 g"_s;
const QString CAcucar = u"Açúcar cristal a granel"_s;
const QString CSabonete = u"Sabonete neutro 90 g"_s;
const QString CPapel = u"Papel & laço para presente"_s;

// The demo's day, 10/12/2026 08:30 in Brasília.
const QDate CHoje(2026, 12, 10);

} // namespace

// The quotes of the API simulator as the quotes' client reads them: the demo's list and its filters, the
// totals recomputed exactly from what the client sends, the life of a quote from draft to won, the refusals
// (and that a refused request changes nothing) and who may write.
class TTesteVendaOrcamentoSimulador final : public QObject
{
    Q_OBJECT

    std::atomic<long long> FAgoraMs{0};
    // The simulator's clock reads FAgoraMs through this object. Being declared after it, the
    // simulator is destroyed first and the clock never reads a dead member.
    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;

    // Lends the session without owning it: the empty deleter leaves ASessao to its unique_ptr,
    // which must outlive the use of this pointer.
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto(TSessaoGerenciador &ASessao)
    {
        return std::shared_ptr<ISessaoContextoAutenticado>(&ASessao, [](ISessaoContextoAutenticado *) {});
    }

    // Each call binds to the session of that moment, so an object taken before Iniciar or a new
    // login must not be used after it.
    TVendaOrcamentoAcessoRemoto API() const
    {
        return TVendaOrcamentoAcessoRemoto(FSessao->ClienteHTTP(), Contexto(*FSessao));
    }

    // Moves the simulator's time without restarting it. The value is atomic because the clock
    // function may be called while a test is changing it.
    void DefinirAgora(TInstanteSimulador AInstante)
    {
        FAgoraMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(AInstante.time_since_epoch()).count();
    }

    // The presentation AApresentacao (0 the base one) of the demo's product ADescricao.
    int Apresentacao(const QString &ADescricao, int AApresentacao = 0) const
    {
        const TVendaDadosAuxiliaresAcessoRemoto opcoes(FSessao->ClienteHTTP(), Contexto(*FSessao),
                                                       u"/vendas-orcamentos"_s);
        // The search can bring other products along, so only an exact description counts. The
        // result is 0 when none matches, and AApresentacao must be an index the product has, since
        // at() does not accept one out of range.
        for (const TVendaOpcaoProduto &produto :
             opcoes.ListarProdutos(ADescricao, 0, 0, 0, 1, 50, 0).Produtos)
            if (produto.DescricaoProduto == ADescricao)
                return produto.Apresentacoes.at(AApresentacao).IdProdutoApresentacao;
        return 0;
    }

    // Every call asks the server for the presentation's id, so the simulator must be running and
    // the session logged in. The price is what the client proposes as sold.
    TVendaOrcamentoGravacaoItem Item(const QString &AProduto, const char *AQuantidade, const char *APreco,
                                     int AApresentacao = 0) const
    {
        return TVendaOrcamentoGravacaoItem{Apresentacao(AProduto, AApresentacao), QString(),
                                           Decimal(AQuantidade), Decimal(APreco), QString()};
    }

    // The tests know quotes by number while the API takes ids; this translates through the first
    // 200 rows of the unfiltered list and gives 0 when the number is not among them.
    qint64 IdDoNumero(qint64 ANumero) const
    {
        const TVendaOrcamentoPagina pagina = API().Listar({}, 1, 200);
        const TVendaOrcamentoItemListagem *linha = LinhaDe(pagina, ANumero);
        return linha ? linha->Id : 0;
    }

    // A sale of the store that brought quote AIdOrcamento in, as the sales do.
    void VincularVenda(qint64 AIdOrcamento, qint64 ANumeroVenda, const char *ASituacao, bool AGanho)
    {
        // The whole change is made inside one ComEstado call, on the state the simulator answers
        // from, so the next request already sees the sale and the quote together.
        FSimulador->ComEstado([&](TEstadoSimulador &AEstado) {
            TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
            TVendaDocumentoSimulada venda;
            venda.Id = ++documentos.UltimoIdVenda;
            venda.IdEmpresa = 1;
            venda.IdUnidade = 101;
            venda.Numero = ANumeroVenda;
            venda.Situacao = ASituacao;
            // The link is recorded whatever AGanho says. Without AGanho the quote keeps its status
            // and version and only gains a sale, which is how a draft ends up in a pending sale.
            venda.Orcamentos.push_back({AIdOrcamento, AEstado.Agora()});
            documentos.Vendas.push_back(venda);
            for (TOrcamentoSimulado &orcamento : documentos.Orcamentos)
                if (AGanho && orcamento.Id == AIdOrcamento) {
                    orcamento.Situacao = "G";
                    orcamento.GanhoEm = AEstado.Agora();
                    // Winning counts as a change like the others: in ciclo the quote goes from
                    // version 4 to 5. A test that read the quote earlier would hold an old
                    // version.
                    ++orcamento.Versao;
                }
        });
    }

    // A simulator freshly started from the demo's data, the company giving discounts on the document's
    // total (ADescontoNoTotal) or line by line, as the program's "--desconto-vendas" starts it.
    void Iniciar(bool ADescontoNoTotal)
    {
        // Also called by cases that init has already served, so whatever is running is dropped
        // first, the session before its simulator.
        FSessao.reset();
        FSimulador.reset();
        // Set before the simulator exists, because its clock reads this value from the first call
        // on.
        DefinirAgora(InstanteDemonstracaoSimulador());
        TOpcoesSimulador opcoes;
        // The function reads FAgoraMs each time it is asked, so a later DefinirAgora takes effect
        // in the running simulator.
        opcoes.Relogio = [this] { return TInstanteSimulador(std::chrono::milliseconds(FAgoraMs.load())); };
        // The clock moves by hours here: the session outlives it.
        opcoes.SegundosExpiraAcesso = opcoes.SegundosExpiraRenovacao = 30 * 24 * 60 * 60;
        opcoes.DescontoVendasNoTotal = ADescontoNoTotal;
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        QVERIFY(FSimulador->Iniciar(0) > 0);
        // The login needs the address of a started simulator, so this stays last.
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
    }

    // Every case starts from the demo's data, so ids and numbers are known: the first quote created is
    // 3000000001 and nº 121. The demo's discounts go line by line unless a case starts it otherwise.
    void init() { Iniciar(false); }

    // Init builds both again, so nothing a case stored reaches the next one.
    void cleanup()
    {
        FSessao.reset();
        FSimulador.reset();
    }

    // The demo's quotes through each filter of the list, newest number first, in pages.
    void lista_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<bool>("vigentes");
        QTest::addColumn<QDate>("dataInicial");
        QTest::addColumn<QDate>("dataFinal");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("numeros");
        QTest::addColumn<bool>("proxima");
        // An invalid date stands for no limit on that side of the creation period.
        const QDate semData;
        QTest::newRow("all") << QString() << QString() << false << semData << semData << 1 << 50
                             << u"120 119 115 112 7"_s << false;
        QTest::newRow("drafts") << u"R"_s << QString() << false << semData << semData << 1 << 50
                                << u"120 119"_s << false;
        // No demo quote is won, so this row also covers an empty answer: no numbers and no next
        // page.
        QTest::newRow("won") << u"G"_s << QString() << false << semData << semData << 1 << 50 << QString()
                             << false;
        // Valid until today is in force, until yesterday is not; no validity date never expires.
        QTest::newRow("in force") << QString() << QString() << true << semData << semData << 1 << 50
                                  << u"120 119 112"_s << false;
        // Status and validity add up: of the open quotes 7, 112 and 115, the first expired on 7
        // November and the last on 9 December, the day before the demo's.
        QTest::newRow("issued in force")
            << u"A"_s << QString() << true << semData << semData << 1 << 50 << u"112"_s << false;
        // The spaces around the text do not count, and the digits may stand anywhere in the
        // number: 12 is found in 120 and in 112.
        QTest::newRow("number") << QString() << u" 12 "_s << false << semData << semData << 1 << 50
                                << u"120 112"_s << false;
        // Capitals without the accent still find João, so the search ignores both case and
        // accents.
        QTest::newRow("client, case and accents")
            << QString() << u"JOAO"_s << false << semData << semData << 1 << 50 << u"7"_s << false;
        QTest::newRow("consumer") << QString() << u"pedro"_s << false << semData << semData << 1 << 50
                                  << u"119"_s << false;
        QTest::newRow("seller") << QString() << u"carlos"_s << false << semData << semData << 1 << 50
                                << u"120 7"_s << false;
        QTest::newRow("note") << QString() << u"cantina"_s << false << semData << semData << 1 << 50
                              << u"112"_s << false;
        // An ampersand left unescaped in the address would end the parameter and leave the search
        // empty, which lists all five quotes as the first row does. An empty result shows that the
        // text arrived whole.
        QTest::newRow("ampersand") << QString() << u"& laço"_s << false << semData << semData << 1 << 50
                                   << QString() << false;
        // Created at 06:30 in Brasília on the 7th and the 10th: the day is Brasília's, not UTC's.
        QTest::newRow("one creation day") << QString() << QString() << false << QDate(2026, 12, 7)
                                          << QDate(2026, 12, 7) << 1 << 50 << u"112"_s << false;
        QTest::newRow("creation from") << QString() << QString() << false << QDate(2026, 12, 9) << semData
                                       << 1 << 50 << u"120 119"_s << false;
        // With only the end given, everything created up to and including that day comes back.
        QTest::newRow("creation until") << QString() << QString() << false << semData << QDate(2026, 11, 30)
                                        << 1 << 50 << u"115 7"_s << false;
        // Five quotes in pages of two: 120 119, then 115 112, then 7. The second page still
        // announces another, the third does not.
        QTest::newRow("second page") << QString() << QString() << false << semData << semData << 2 << 2
                                     << u"115 112"_s << true;
        QTest::newRow("last page") << QString() << QString() << false << semData << semData << 3 << 2
                                   << u"7"_s << false;
    }
    void lista()
    {
        // QFETCH finds a column by its name and type, so the variables here must keep both in step
        // with lista_data.
        QFETCH(QString, situacao);
        QFETCH(QString, pesquisa);
        QFETCH(bool, vigentes);
        QFETCH(QDate, dataInicial);
        QFETCH(QDate, dataFinal);
        QFETCH(int, pagina);
        QFETCH(int, tamanho);
        QFETCH(QString, numeros);
        QFETCH(bool, proxima);
        // The filter takes the search before the status, the reverse of the columns' order. Both
        // are texts, so swapping them would compile and quietly filter by the wrong one.
        const TVendaOrcamentoPagina resultado =
            API().Listar({pesquisa, situacao, vigentes, dataInicial, dataFinal}, pagina, tamanho);
        QCOMPARE(Numeros(resultado), numeros);
        QCOMPARE(resultado.TemProximaPagina, proxima);
    }

    // What the list's rows and a whole quote carry, with the totals the demo's lines and discounts give,
    // the same however the company gives discounts: nº 112 in the wholesale table, 2.5% of 383.10 = 9.5775
    // rounded to 9.58 off the total, or 2.5% off each price (8.775 and 3.12); nº 120 with 3.00 off 143.00,
    // or off the box of coffee's price.
    void demonstracaoLida_data()
    {
        // The number is the index into the array of expected values in the test, so the rows must
        // stay in the same order as that array.
        QTest::addColumn<int>("caso");
        QTest::newRow("discount line by line") << 0;
        QTest::newRow("discount on the total") << 1;
    }
    void demonstracaoLida()
    {
        QFETCH(int, caso);
        // Holds only the figures that change with the way discounts are given; the suffix is the
        // quote's number. What is equal both ways is checked with constants below.
        struct TFormaDesconto
        {
            bool NoTotal;
            const char *Subtotal112, *Forma112, *Percentual112, *Valor112, *Acucar112, *Sabonete112;
            const char *Forma120, *Percentual120, *Valor120, *Caixa120;
        };
        // For nº 112 line by line, 25.5 x 8.775 = 223.7625 becomes 223.76, and with 149.76 makes
        // 373.52. On the total, 229.50 + 153.60 = 383.10 less 9.58 gives the same 373.52. For nº
        // 120 the 3.00 leaves either the box, 118 to 115, or the sum, 143 to 140.
        const TFormaDesconto formas[] = {
            {false, "373.52", "", "0", "0", "223.76", "149.76", "", "0", "0", "115"},
            // 3.00 / 143.00, to 4 decimals.
            {true, "383.1", "P", "2.5", "9.58", "229.5", "153.6", "V", "2.0979", "3", "118"},
        };
        const TFormaDesconto &forma = formas[caso];
        // init has already started the line by line form, so only the other one needs a restart.
        if (forma.NoTotal)
            Iniciar(true);
        const TVendaOrcamentoPagina pagina = API().Listar({}, 1, 50);
        struct TCaso
        {
            qint64 Numero;
            QString Situacao, Cliente, Vendedor;
            QDate Validade;
            const char *Total;
            int Itens;
            bool Emitido;
        };
        // These totals hold in both forms, which is why they are not repeated per form. An invalid
        // date means the quote has no validity, and the last column is false for the two drafts.
        const TCaso casos[] = {
            {7, u"A"_s, u"João da Silva Sauro"_s, u"Carlos Eduardo Lima"_s, QDate(2026, 11, 7), "240", 1,
             true},
            {112, u"A"_s, u"Atacadão Paulista Comércio Ltda."_s, u"Maria Aparecida Souza"_s,
             QDate(2026, 12, 17), "373.52", 2, true},
            {115, u"A"_s, u"Maria Aparecida Souza"_s, QString(), QDate(2026, 12, 9), "57", 1, true},
            {119, u"R"_s, u"Pedro Almeida"_s, QString(), QDate(), "20", 2, false},
            {120, u"R"_s, u"John Smith"_s, u"Carlos Eduardo Lima"_s, CHoje, "140", 2, false},
        };
        for (const TCaso &c : casos) {
            const TVendaOrcamentoItemListagem *linha = LinhaDe(pagina, c.Numero);
            // Checked before the pointer is used, with the number as the message because the loop
            // does not otherwise tell which quote failed.
            QVERIFY2(linha, qPrintable(QString::number(c.Numero)));
            QCOMPARE(linha->Situacao, c.Situacao);
            QCOMPARE(linha->NomeCliente, c.Cliente);
            QCOMPARE(linha->NomeVendedor, c.Vendedor);
            QCOMPARE(linha->DataValidade, c.Validade);
            QCOMPARE(linha->TotalOrcamento, Decimal(c.Total));
            QCOMPARE(linha->QuantidadeItens, c.Itens);
            QCOMPARE(linha->EmitidoEmUtc.isValid(), c.Emitido);
            QCOMPARE(linha->NomeUsuarioCriacao, u"Administrador do Sistema"_s);
            // The demo's ids stay below 3000000000, which leaves the range from 3000000001 on for
            // quotes the tests create.
            QVERIFY(linha->Id >= 2900000001 && linha->Id < 3000000000);
        }

        // The loop above has already shown that 112 and the other numbers are in the page, so the
        // result is used without another check.
        const TVendaOrcamento atacado = API().Obter(LinhaDe(pagina, 112)->Id);
        QCOMPARE(atacado.DescricaoTabelaPreco, u"Tabela Atacado"_s);
        QCOMPARE(atacado.DescricaoCanalVenda, u"Loja física"_s);
        QCOMPARE(atacado.SubtotalProdutos, Decimal(forma.Subtotal112));
        QCOMPARE(atacado.DescontoForma, QString::fromLatin1(forma.Forma112));
        QCOMPARE(atacado.DescontoPercentual, Decimal(forma.Percentual112));
        QCOMPARE(atacado.DescontoValor, Decimal(forma.Valor112));
        QCOMPARE(atacado.TotalOrcamento, Decimal("373.52"));
        QCOMPARE(atacado.Itens.size(), 2);
        QCOMPARE(atacado.Itens.at(0).DescricaoProduto, CAcucar);
        QCOMPARE(atacado.Itens.at(0).QuantidadeBase, Decimal("25.5"));
        QCOMPARE(atacado.Itens.at(0).TotalItem, Decimal(forma.Acucar112));
        QCOMPARE(atacado.Itens.at(1).TotalItem, Decimal(forma.Sabonete112));
        QVERIFY(!atacado.DescontoAcimaDoLimite);
        QCOMPARE(atacado.Itens.at(1).Sequencia, 2);
        QCOMPARE(atacado.NomeUsuarioEmissao, u"Administrador do Sistema"_s);
        QVERIFY(atacado.EmitidoEmUtc > atacado.CriadoEmUtc);
        QVERIFY(atacado.Vendas.isEmpty());

        // The quote whose discount was typed as a value: on the total the server derives the
        // percentage, while line by line the box's price carries it and the document's discount is
        // empty.
        const TVendaOrcamento balcao = API().Obter(LinhaDe(pagina, 120)->Id);
        QCOMPARE(balcao.DescontoForma, QString::fromLatin1(forma.Forma120));
        QCOMPARE(balcao.DescontoPercentual, Decimal(forma.Percentual120));
        QCOMPARE(balcao.DescontoValor, Decimal(forma.Valor120));
        QCOMPARE(balcao.TotalOrcamento, Decimal("140"));
        QCOMPARE(balcao.Itens.at(0).PrecoVendido, Decimal(forma.Caixa120));
        QCOMPARE(balcao.Itens.at(0).DescricaoApresentacao, u"Caixa com 12"_s);
        // One box of 12 counts as 12 in the base unit; the quantity sold and the base quantity are
        // different figures.
        QCOMPARE(balcao.Itens.at(0).QuantidadeBase, Decimal("12"));

        // A quote for someone not registered has no person's id and carries the name and phone in
        // Consumidor instead.
        const TVendaOrcamento consumidor = API().Obter(LinhaDe(pagina, 119)->Id);
        QCOMPARE(consumidor.IdPessoa, 0);
        QCOMPARE(consumidor.Consumidor.Nome, u"Pedro Almeida"_s);
        QCOMPARE(consumidor.Consumidor.Telefone, u"(11) 98877-6655"_s);
        QVERIFY(!consumidor.DataValidade.isValid());
    }

    // What the client sends is repriced by the server: each line's total is quantity x price rounded half
    // to even, the typed discount (the company gives it on the total) rewrites the other member, and a line
    // under its limit is passed by the administrator, who is named.
    void totais_data()
    {
        // As in demonstracaoLida_data, the number is an index, here into the array casos of the
        // test.
        QTest::addColumn<int>("caso");
        QTest::newRow("line totals half to even") << 0;
        QTest::newRow("percentage, value half to even") << 1;
        QTest::newRow("value typed, percentage derived") << 2;
        QTest::newRow("percentage typed wins over the value sent") << 3;
    }
    void totais()
    {
        QFETCH(int, caso);
        struct TLinha
        {
            QString Produto;
            const char *Quantidade, *Preco, *Total;
        };
        struct TCaso
        {
            QList<TLinha> Linhas;
            QString Forma;
            // This line is what is sent and the next what must come back, so a row can send a
            // value the server is expected to replace.
            const char *Percentual, *Valor;
            const char *Subtotal, *PercentualFinal, *ValorFinal, *Total;
            bool AcimaDoLimite;
        };
        // In the second row 0.525 becomes 0.52, where rounding halves up would give 0.53 and a
        // total of 9.97. In the third, 1.00 of 3.00 gives 33.3333 with four decimals. In the last,
        // form P makes the server ignore the 99.99 sent: 10% of 20.00 is 2.00, which leaves 18.00.
        const TCaso casos[] = {
            // 0.125 x 10.02 = 1.2525 and 0.375 x 10.02 = 3.7575: the half goes to the even cent.
            {{{CAcucar, "0.125", "10.02", "1.25"}, {CAcucar, "0.375", "10.02", "3.76"}},
             QString(),
             "0",
             "0",
             "5.01",
             "0",
             "0",
             "5.01",
             false},
            // 5% of 10.50 = 0.525.
            {{{CSabonete, "3", "3.5", "10.5"}}, u"P"_s, "5", "0", "10.5", "5", "0.52", "9.98", false},
            // The soap at 3.00 is 14.3% under its 3.50: past the 10% limit.
            {{{CSabonete, "1", "3", "3"}}, u"V"_s, "0", "1", "3", "33.3333", "1", "2", true},
            {{{CPapel, "10", "2", "20"}}, u"P"_s, "10", "99.99", "20", "10", "2", "18", false},
        };
        // The rows type a discount for the whole document, so the simulator started by init is
        // replaced before the first request.
        Iniciar(true);
        const TCaso &c = casos[caso];
        TVendaOrcamentoGravacao dados;
        for (const TLinha &linha : c.Linhas)
            dados.Itens << Item(linha.Produto, linha.Quantidade, linha.Preco);
        dados.DescontoForma = c.Forma;
        dados.DescontoPercentual = Decimal(c.Percentual);
        dados.DescontoValor = Decimal(c.Valor);

        const TVendaOrcamento criado = API().Criar(dados);
        // Certain only because the simulator is new and this is its first quote; creating another
        // one before it would shift both numbers.
        QCOMPARE(criado.Id, Q_INT64_C(3000000001));
        QCOMPARE(criado.Numero, Q_INT64_C(121));
        QCOMPARE(criado.Itens.size(), c.Linhas.size());
        // The lines come back in the order they were sent, which is what pairs each with its
        // expected total.
        for (qsizetype i = 0; i < c.Linhas.size(); ++i)
            QCOMPARE(criado.Itens.at(i).TotalItem, Decimal(c.Linhas.at(i).Total));
        QCOMPARE(criado.SubtotalProdutos, Decimal(c.Subtotal));
        QCOMPARE(criado.DescontoPercentual, Decimal(c.PercentualFinal));
        QCOMPARE(criado.DescontoValor, Decimal(c.ValorFinal));
        QCOMPARE(criado.TotalOrcamento, Decimal(c.Total));
        QCOMPARE(criado.DescontoAcimaDoLimite, c.AcimaDoLimite);
        // Someone is named only when a limit was passed; within the limits the name must stay
        // empty.
        QCOMPARE(criado.NomeUsuarioAutorizacaoDesconto,
                 c.AcimaDoLimite ? u"Administrador do Sistema"_s : QString());
        // What was stored is what was answered.
        QCOMPARE(API().Obter(criado.Id).TotalOrcamento, Decimal(c.Total));
    }

    // A quote from draft to won: created without validity or client, changed, issued, changed again while
    // open (a discount on the total), then brought into a finished sale, after which it answers the sale and
    // no longer changes; a draft in a pending sale is not deleted, a free one is.
    void ciclo()
    {
        // Needed for the 5.00 off the total later in the case, and called before the API object is
        // taken because it replaces the session.
        Iniciar(true);
        const TVendaOrcamentoAcessoRemoto api = API();
        TVendaOrcamentoGravacao dados;
        // The spaces are there on purpose: the server trims them, as the comparison below shows.
        dados.Observacao = u"  Orçamento por telefone  "_s;
        dados.Consumidor.Telefone = u"(21) 3333-4444"_s;
        dados.Itens << Item(CCafe, "2", "10");
        const TVendaOrcamento criado = api.Criar(dados);
        QCOMPARE(criado.Situacao, u"R"_s);
        QCOMPARE(criado.Versao, Q_INT64_C(1));
        QVERIFY(!criado.DataValidade.isValid());
        QCOMPARE(criado.Observacao, u"Orçamento por telefone"_s);
        QCOMPARE(criado.Consumidor.Nome, QString());
        QCOMPARE(criado.Consumidor.Telefone, u"(21) 3333-4444"_s);
        // No payment condition was sent, so this is the one the server fills in by itself.
        QCOMPARE(criado.DescricaoCondicaoPagamento, u"À vista"_s);
        QCOMPARE(criado.NomeUsuarioCriacao, u"Administrador do Sistema"_s);
        // The demo's 08:30 in Brasília is 11:30 in UTC, three hours ahead.
        QCOMPARE(criado.CriadoEmUtc, QDateTime(CHoje, QTime(11, 30), Qt::UTC));
        QVERIFY(!criado.EmitidoEmUtc.isValid());

        // One hour on, so a change can be told from the creation by its time. The clock then
        // stands still, and the change, the issue and the sale's link all carry 12:30 UTC.
        DefinirAgora(InstanteDemonstracaoSimulador() + std::chrono::hours(1));
        TVendaOrcamentoGravacao mudanca = Gravacao(criado);
        mudanca.DataValidade = CHoje.addDays(7);
        // Index 1 is the second presentation of the coffee. With the two packets already there the
        // total is 2 x 10 + 1 x 120 = 140.
        mudanca.Itens << Item(CCafe, "1", "120", 1);
        const TVendaOrcamento alterado = api.Atualizar(criado.Id, mudanca);
        QCOMPARE(alterado.Versao, Q_INT64_C(2));
        QCOMPARE(alterado.Numero, criado.Numero);
        QCOMPARE(alterado.DataValidade, CHoje.addDays(7));
        QCOMPARE(alterado.TotalOrcamento, Decimal("140"));
        QCOMPARE(alterado.AlteradoEmUtc, QDateTime(CHoje, QTime(12, 30), Qt::UTC));
        QCOMPARE(alterado.CriadoEmUtc, criado.CriadoEmUtc);

        // Issuing takes the version the change returned, 2, and raises it to 3. Every accepted
        // write here adds one, and the next must send the result.
        const TVendaOrcamento emitido = api.Emitir(criado.Id, alterado.Versao);
        QCOMPARE(emitido.Situacao, u"A"_s);
        QCOMPARE(emitido.Versao, Q_INT64_C(3));
        QCOMPARE(emitido.NomeUsuarioEmissao, u"Administrador do Sistema"_s);
        QCOMPARE(emitido.EmitidoEmUtc, QDateTime(CHoje, QTime(12, 30), Qt::UTC));

        // Open is still negotiable.
        TVendaOrcamentoGravacao negociado = Gravacao(emitido);
        // The percentage stays as it was read; with form V the value is the one that counts, so
        // 140 less 5 gives 135.
        negociado.DescontoForma = u"V"_s;
        negociado.DescontoValor = Decimal("5");
        const TVendaOrcamento aberto = api.Atualizar(criado.Id, negociado);
        QCOMPARE(aberto.Situacao, u"A"_s);
        QCOMPARE(aberto.Versao, Q_INT64_C(4));
        QCOMPARE(aberto.TotalOrcamento, Decimal("135"));
        // The new quote counts as in force through the validity given above, and joins 112; the
        // open quotes 7 and 115 have expired by the demo's day.
        QCOMPARE(Numeros(api.Listar({QString(), u"A"_s, true, {}, {}}, 1, 50)), u"121 112"_s);

        VincularVenda(criado.Id, 58, "F", true);
        const TVendaOrcamento ganho = api.Obter(criado.Id);
        QCOMPARE(ganho.Situacao, u"G"_s);
        QVERIFY(ganho.GanhoEmUtc.isValid());
        QCOMPARE(ganho.Vendas.size(), 1);
        QCOMPARE(ganho.Vendas.first().IdVenda, Q_INT64_C(3000000001));
        QCOMPARE(ganho.Vendas.first().NumeroVenda, Q_INT64_C(58));
        QCOMPARE(ganho.Vendas.first().SituacaoVenda, u"F"_s);
        QCOMPARE(ganho.Vendas.first().VinculadoEmUtc, QDateTime(CHoje, QTime(12, 30), Qt::UTC));
        // The copy comes from the quote read after the sale, so its version is current and the
        // refusal can only be due to its being won.
        try {
            api.Atualizar(criado.Id, Gravacao(ganho));
            QFAIL("a won quote changed");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoStatusHTTP(), 409);
            QCOMPARE(e.CodigoErro(), u"ORCAMENTO_GANHO"_s);
            QVERIFY(e.Message().startsWith(u"O orçamento ganho não pode ser alterado: ele virou venda."_s));
        }

        // A draft without lines is stored, but not issued.
        const TVendaOrcamento vazio = api.Criar({});
        QCOMPARE(vazio.Numero, Q_INT64_C(122));
        try {
            // The version sent is the one just returned, which leaves the missing lines as the
            // reason for the refusal.
            api.Emitir(vazio.Id, vazio.Versao);
            QFAIL("a quote without lines issued");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoStatusHTTP(), 422);
            QCOMPARE(e.CodigoErro(), u"ORCAMENTO_SEM_ITENS"_s);
        }

        const qint64 idCesta = IdDoNumero(119);
        // Passing false leaves the quote a draft, so it is the link alone that stops the deletion.
        VincularVenda(idCesta, 59, "P", false);
        QCOMPARE(api.Obter(idCesta).Vendas.first().SituacaoVenda, u"P"_s);
        try {
            api.Excluir(idCesta, 1);
            QFAIL("a draft in a sale deleted");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoStatusHTTP(), 409);
            // A stale version is answered with 409 as well, so the code is what proves which rule
            // refused.
            QCOMPARE(e.CodigoErro(), u"ORCAMENTO_VINCULADO"_s);
        }
        api.Excluir(vazio.Id, vazio.Versao);
        try {
            api.Obter(vazio.Id);
            QFAIL("a deleted quote read");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoStatusHTTP(), 404);
        }
        // The won quote 121 and the linked draft 119 are still listed, and only 122, deleted
        // above, is gone.
        QCOMPARE(Numeros(api.Listar({}, 1, 50)), u"121 120 119 115 112 7"_s);
    }

    // Each refusal with its status, code and message, and the draft nº 120, the open nº 112 and the list
    // exactly as they were. The company gives discounts on the total, where the document's is checked.
    void recusas()
    {
        Iniciar(true);
        const TVendaOrcamentoAcessoRemoto api = API();
        const qint64 rascunho = IdDoNumero(120);
        const qint64 aberto = IdDoNumero(112);
        // These two readings serve twice: as the source of valid requests and as the state each
        // refusal must leave behind.
        const TVendaOrcamento antes = api.Obter(rascunho);
        const TVendaOrcamento abertoAntes = api.Obter(aberto);
        // Starts from a fresh copy of the stored draft and applies a single change, so each
        // request is valid but for the point under test and no case inherits the change of
        // another.
        const auto com = [&](const std::function<void(TVendaOrcamentoGravacao &)> &AMudanca) {
            TVendaOrcamentoGravacao dados = Gravacao(antes);
            AMudanca(dados);
            return dados;
        };
        struct TCaso
        {
            // Also the message of the checks below, which is how a failure in the loop names its
            // case.
            const char *Nome;
            std::function<void()> Acao;
            int Status;
            QString Codigo;
            QString Mensagem; // the start of it; empty: not compared
        };
        const TCaso casos[] = {
            {"stale change", [&] { api.Atualizar(rascunho, com([](auto &d) { d.Versao = 0; })); }, 409,
             u"VERSAO_DESATUALIZADA"_s, QString()},
            {"validity yesterday",
             [&] { api.Atualizar(rascunho, com([](auto &d) { d.DataValidade = CHoje.addDays(-1); })); }, 422,
             u"VALIDADE_INVALIDA"_s, u"A validade do orçamento não pode ser anterior a hoje."_s},
            {"discount above the subtotal",
             [&] {
                 // One cent above the quote's subtotal of 143.00, the smallest amount that goes
                 // past it.
                 api.Atualizar(rascunho, com([](auto &d) {
                                   d.DescontoForma = u"V"_s;
                                   d.DescontoValor = Decimal("143.01");
                               }));
             },
             422, u"DESCONTO_INVALIDO"_s, QString()},
            {"unknown presentation",
             [&] {
                 api.Atualizar(rascunho, com([](auto &d) { d.Itens.last().IdProdutoApresentacao = 999999; }));
             },
             422, u"APRESENTACAO_INVALIDA"_s, QString()},
            {"too many decimals for the unit",
             [&] {
                 // The first line is the box of coffee, sold in whole units. The sugar by weight
                 // takes decimals, as 0.125 in totais shows.
                 api.Atualizar(rascunho,
                               com([](auto &d) { d.Itens.first().QuantidadeApresentacao = Decimal("1.5"); }));
             },
             422, u"QUANTIDADE_INVALIDA"_s, QString()},
            {"unknown client",
             [&] {
                 // The only refusal tried on a creation. The version copied from the draft is put
                 // back to 0, since a new quote has none.
                 api.Criar(com([](auto &d) {
                     d.IdPessoa = 99999;
                     d.Versao = 0;
                 }));
             },
             422, u"CLIENTE_INVALIDO"_s, QString()},
            {"issued deleted", [&] { api.Excluir(aberto, abertoAntes.Versao); }, 409, u"ORCAMENTO_EMITIDO"_s,
             u"Só o rascunho pode ser excluído. O orçamento emitido fica no histórico, mesmo que o cliente "
             u"não "
             u"compre."_s},
            {"stale delete", [&] { api.Excluir(rascunho, antes.Versao + 1); }, 409, u"VERSAO_DESATUALIZADA"_s,
             QString()},
            {"unknown quote", [&] { api.Excluir(Q_INT64_C(3999999999), 1); }, 404,
             u"REGISTRO_NAO_ENCONTRADO"_s, u"Orçamento 3999999999 não encontrado."_s},
            {"issued twice", [&] { api.Emitir(aberto, abertoAntes.Versao); }, 409, u"ORCAMENTO_JA_EMITIDO"_s,
             u"O orçamento nº 112 já foi emitido."_s},
            {"stale issue", [&] { api.Emitir(rascunho, antes.Versao + 1); }, 409, u"VERSAO_DESATUALIZADA"_s,
             QString()},
            // Valid until the 10th: on the 11th in Brasília it has expired.
            {"issued expired",
             [&] {
                 // 08:30 plus 16 hours is 00:30 on the 11th in Brasília. The version sent is the
                 // right one, so the date is the only thing against issuing.
                 DefinirAgora(InstanteDemonstracaoSimulador() + std::chrono::hours(16));
                 api.Emitir(rascunho, antes.Versao);
             },
             422, u"VALIDADE_INVALIDA"_s, u"A validade do orçamento já passou: altere-a antes de emitir."_s},
        };
        for (const TCaso &c : casos) {
            // Every case starts at the demo's time, whatever an earlier one did to the clock.
            DefinirAgora(InstanteDemonstracaoSimulador());
            try {
                c.Acao();
                // An action that goes through fails the test here; QFAIL also leaves the function,
                // so the remaining cases do not run.
                QFAIL(c.Nome);
            } catch (const EHTTPErro &e) {
                QVERIFY2(e.CodigoStatusHTTP() == c.Status, c.Nome);
                QVERIFY2(e.CodigoErro() == c.Codigo, qPrintable(e.CodigoErro()));
                // The client adds the request's support code after the server's message.
                QVERIFY2(e.Message().startsWith(c.Mensagem), qPrintable(e.Message()));
            }
            // The last case moved the clock, and it goes back before the state is read again.
            DefinirAgora(InstanteDemonstracaoSimulador());
            const TVendaOrcamento depois = api.Obter(rascunho);
            QVERIFY2(depois.Versao == antes.Versao && depois.TotalOrcamento == antes.TotalOrcamento &&
                         depois.Itens.size() == antes.Itens.size() && depois.Situacao == antes.Situacao &&
                         depois.DataValidade == antes.DataValidade,
                     c.Nome);
            // Accepted writes raise the version, so an equal one is enough to show that the open
            // quote was left alone.
            QVERIFY2(api.Obter(aberto).Versao == abertoAntes.Versao, c.Nome);
            QVERIFY2(Numeros(api.Listar({}, 1, 50)) == u"120 119 115 112 7"_s, c.Nome);
        }
    }

    // The operator reads quotes with the sales' query code and writes none of them.
    void operadorSoConsulta()
    {
        // Replaces the administrator's session that init opened. The API object is taken
        // afterwards, so all its requests go out as the operator.
        FSessao = SessaoParaSimulador(FSimulador->Origem());
        EntrarNoSimulador(*FSessao, u"operador"_s, u"operador123"_s);
        const TVendaOrcamentoAcessoRemoto api = API();
        const TVendaOrcamentoPagina pagina = api.Listar({}, 1, 50);
        QCOMPARE(Numeros(pagina), u"120 119 115 112 7"_s);
        const qint64 rascunho = LinhaDe(pagina, 120)->Id;
        const TVendaOrcamento orcamento = api.Obter(rascunho);
        // The change, the issue and the deletion carry the version just read from a draft, so
        // being out of date cannot be the reason they are refused.
        const std::function<void()> escritas[] = {
            [&] { api.Criar(Gravacao(orcamento)); },
            [&] { api.Atualizar(rascunho, Gravacao(orcamento)); },
            [&] { api.Emitir(rascunho, orcamento.Versao); },
            [&] { api.Excluir(rascunho, orcamento.Versao); },
        };
        for (const std::function<void()> &escrita : escritas) {
            try {
                escrita();
                // Reached only if a write was accepted, which is the failure this case looks for.
                QFAIL("the operator wrote a quote");
            } catch (const EHTTPErro &e) {
                QCOMPARE(e.CodigoStatusHTTP(), 403);
                QCOMPARE(e.CodigoErro(), u"PERMISSAO_NEGADA"_s);
            }
        }
        // Read as the operator again: the version is the same, so none of the four attempts
        // changed the draft before being refused.
        QCOMPARE(api.Obter(rascunho).Versao, orcamento.Versao);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_orcamento_simulador, TTesteVendaOrcamentoSimulador)

} // namespace tst_venda_orcamento_simulador

#include "tst_venda_orcamento_simulador.moc"
