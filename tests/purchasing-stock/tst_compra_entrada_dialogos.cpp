// The goods receipt's small dialogs run through the dialog seam as the entry screens run them. The instalment
// dialog: what a new and a stored instalment open with, the number's and the value's rules as one table
// (the marks of a refusal, or the instalment written back), Cancelar. The divergence dialog: nothing shown
// when there is nothing to show, the rows and the totals sentence as a table, and the answer of each button.
// The product source against the fake server: the codes it asks for (and those it never sends), and its
// cache.
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "purchasing-stock/compra_entrada_divergencia_form.h"
#include "purchasing-stock/compra_entrada_parcela_form.h"
#include "purchasing-stock/compra_entrada_produto_fonte_pesquisa.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_compra_entrada_dialogos {

namespace {

// Numbers as a person types them and the screen shows them: a comma between digits is the settings' decimal
// separator (a comma in a sentence stays).
QString Local(const QString &ATexto)
{
    // Money is written with thousands separators: "." between digits stands for the format's, "," for its
    // decimal separator.
    static const QRegularExpression separador(u"(?<=\\d)[.,](?=\\d)"_s);
    // Walks from the end because a separator may be removed: the indexes still to visit lie before
    // the removed one and don't shift. With "." for decimals and "," for thousands, "1.234,50"
    // becomes "1,234.50"; with no thousands separator set it becomes "1234.50".
    QString local = ATexto;
    // The match is anchored at i, and the pattern looks at both neighbours, so a separator counts
    // just when a digit stands on each side: the comma of "Nota, item 4" has none before it and
    // stays.
    for (qsizetype i = local.size() - 1; i >= 0; --i)
        if (separador
                .match(local, i, QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch()) {
            // A null thousands separator means the settings group no digits, so the "." is dropped
            // instead of being replaced by a null character.
            const QChar milhar = FormatSettings().ThousandSeparator;
            if (local.at(i) == u',')
                local[i] = FormatSettings().DecimalSeparator;
            else if (milhar.isNull())
                local.remove(i, 1);
            else
                local[i] = milhar;
        }
    return local;
}

// Builds a decimal from text whose separator is ".", whatever the settings say, so the test data
// reads the same under any regional format.
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// Runs AExecutar, which opens one dialog of class TDialogo through the seam, handing it to AConduzir; answers
// how many dialogs were opened.
template<class TDialogo>
int Conduzido(const std::function<void()> &AExecutar, const std::function<void(TDialogo *)> &AConduzir)
{
    // Must be in place before AExecutar runs, since that call opens the dialog modally and comes
    // back once it is closed. The handler captures locals by reference; they outlive the call.
    TDialogosRoteirizadosInstalados dialogos;
    // Counted on opening, before the dialog is driven, so a dialog that fails to activate still
    // counts.
    int abertos = 0;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        ++abertos;
        // AConduzir is skipped when the dialog can't be activated; what the caller meant to
        // collect then stays empty and its comparison fails. The cast isn't checked: TDialogo has
        // to be the class AExecutar really opens.
        return Conduzir(ADialogo, [&](QDialog *AAberto) {
            if (AtivarDialogo(AAberto))
                AConduzir(static_cast<TDialogo *>(AAberto));
        });
    });
    AExecutar();
    return abertos;
}

// Joins the three fields into one string, so a single comparison covers the instalment and a
// failure prints all of it. The value uses fixed pt-BR settings, so expected texts compared with
// it must not go through Local. A null date gives an empty middle part.
QString Resumo(const TCompraDocumentoGravacaoParcela &AParcela)
{
    return AParcela.NumeroParcela + u" | "_s + AParcela.Vencimento.toString(Qt::ISODate) + u" | "_s +
           AParcela.ValorParcela.ParaTextoFormatado(2, TFormatSettings::PtBR());
}

// The form in which MarcasComMensagens reports a refused field: the control's name, then its
// message. Two marks are joined by " / ", as the row "nada" expects.
const QString CMarcaNumero = u"edtNumero: Informe o número da parcela."_s;
const QString CMarcaValor = u"edtValor: Informe um valor de parcela positivo."_s;

// One confirmation of the instalment dialog: what is typed and what must come of it. Esperado
// serves both outcomes because a mark never reads like a summary: an instalment wrongly accepted
// or wrongly refused fails the same comparison.
struct TCasoParcela
{
    const char *Nome;
    QString Numero;
    QString Valor; // "," is the decimal separator
    // Accepted: the instalment written back (Resumo, pt-BR); refused: the marks.
    QString Esperado;
};

// Shared by parcelaDigitada_data and parcelaDigitada: the first hands out indexes, the second
// looks the row up again, so a new case is added here alone.
const QList<TCasoParcela> &CasosParcela()
{
    // The date 2027-04-12 is the one parcelaDigitada picks. Decimals are judged by value, not by
    // typed length: "10,005" needs three and is refused, while "10,050" is 10,05 and passes. The
    // 21 characters of "número de vinte" lose the final X to the field's limit of 20, and the rest
    // is accepted.
    static const QList<TCasoParcela> casos = {
        {"dez e meio", u" 2/3 "_s, u"10,5"_s, u"2/3 | 2027-04-12 | 10,50"_s},
        {"três casas", u"2/3"_s, u"10,005"_s, CMarcaValor},
        {"zero", u"2/3"_s, u"0"_s, CMarcaValor},
        {"negativo", u"2/3"_s, u"-1"_s, CMarcaValor},
        {"vazio", u"2/3"_s, u""_s, CMarcaValor},
        {"zero à direita não é casa", u"2/3"_s, u"10,050"_s, u"2/3 | 2027-04-12 | 10,05"_s},
        {"número em branco", u"   "_s, u"1"_s, CMarcaNumero},
        {"nada", u""_s, u"0,00"_s, CMarcaNumero + u" / "_s + CMarcaValor},
        {"número de vinte", u"12345678901234567890X"_s, u"1"_s,
         u"12345678901234567890 | 2027-04-12 | 1,00"_s},
    };
    return casos;
}

// Builds a divergence from plain literals. ADescricao is read as UTF-8 because it carries accents;
// the other texts are ASCII. AQuantidade and AValor go through D, so they take "." as separator.
// The callers pass 0 for the sequence of the side that has no item: AEntrada for "F", ADocumento
// for "S".
TCompraDivergenciaApurada Apurada(const char *ATipo, const char *ACodigo, const char *ADescricao,
                                  const char *AQuantidade, int ACasas, const char *ASigla, const char *AValor,
                                  int ADocumento, int AEntrada)
{
    TCompraDivergenciaApurada apurada;
    apurada.TipoDivergencia = QString::fromLatin1(ATipo);
    apurada.CodigoInterno = QString::fromLatin1(ACodigo);
    apurada.DescricaoProduto = QString::fromUtf8(ADescricao);
    apurada.QuantidadeBase = D(AQuantidade);
    apurada.CasasDecimaisQuantidade = ACasas;
    apurada.SiglaUnidadeMedida = QString::fromLatin1(ASigla);
    apurada.ValorDivergente = D(AValor);
    apurada.SequenciaDocumento = ADocumento;
    apurada.SequenciaEntrada = AEntrada;
    return apurada;
}

// A list of divergences and the sentence the dialog must make of it. Esperado is written the pt-BR
// way and passes through Local before it is compared.
struct TCasoTotais
{
    const char *Nome;
    QList<TCompraDivergenciaApurada> Apuradas;
    QString Esperado; // "," is the decimal separator
};

const QList<TCasoTotais> &CasosTotais()
{
    // A shortage in which only the value varies, since the totals sentence depends on the type and
    // the value.
    const auto falta = [](const char *AValor) {
        return Apurada("F", "A1", "Arroz", "1", 0, "UN", AValor, 1, 0);
    };
    // The surplus counterpart: type "S", with the item on the receipt's side.
    const auto sobra = [](const char *AValor) {
        return Apurada("S", "B2", "Feijão", "1", 0, "UN", AValor, 0, 1);
    };
    // Each side is summed on its own: in "faltas e sobras" 7.1 + 0.9 gives 8,00 against 2,00. What
    // decides the sentence is the sum, not the presence of rows: a side that adds up to zero isn't
    // mentioned. With both at zero the shortage sentence is still shown, with 0,00.
    static const QList<TCasoTotais> casos = {
        {"só faltas", {falta("10.5"), falta("0.25")}, u"A nota cobrou 10,75 que não chegaram."_s},
        {"só sobras",
         {sobra("3"), sobra("1234.5")},
         u"Chegaram 1.237,50 que a nota do fornecedor não cobriu."_s},
        {"faltas e sobras",
         {falta("7.1"), sobra("2"), falta("0.9")},
         u"A nota cobrou 8,00 que não chegaram, e chegaram 2,00 que ela não cobriu."_s},
        {"tudo zero", {falta("0"), sobra("0.00")}, u"A nota cobrou 0,00 que não chegaram."_s},
        {"sobra zero e falta", {sobra("0"), falta("4")}, u"A nota cobrou 4,00 que não chegaram."_s},
        {"falta zero e sobra",
         {falta("0"), sobra("4")},
         u"Chegaram 4,00 que a nota do fornecedor não cobriu."_s},
    };
    return casos;
}

QByteArray ProdutoJSON(int AId, const QByteArray &ADescricao, int AApresentacoes)
{
    QByteArrayList apresentacoes;
    // Ids are derived from the product's: product 12 with two gets 121 and 122. They stay distinct
    // between products up to ten per product; an eleventh of product 12 would be 131, the first of
    // product 13. The factor travels as text with six decimals.
    for (int i = 1; i <= AApresentacoes; ++i)
        apresentacoes.append("{\"id_produto_apresentacao\":" + QByteArray::number(AId * 10 + i) +
                             ",\"descricao_apresentacao\":\"Emb " + QByteArray::number(i) +
                             "\",\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,"
                             "\"fator_conversao\":\"" +
                             QByteArray::number(i) + ".000000\"}");
    return "{\"id_produto\":" + QByteArray::number(AId) + ",\"codigo_interno\":\"SKU-" +
           QByteArray::number(AId) + "\",\"descricao_produto\":\"" + ADescricao +
           "\",\"controla_estoque\":true,\"controla_lote\":false,\"controla_validade\":false,"
           "\"controla_numero_serie\":false,\"apresentacoes\":[" +
           apresentacoes.join(',') + "]}";
}

// Flattens a search item for comparison. For product 12 it reads "12 | 12 | Arroz | SKU-12 | 2":
// the code is the id again, the internal code goes in the complement, and the last part is an
// extra field counting the presentations.
QString ResumoItem(const TItemPesquisa &AItem)
{
    return QStringList{QString::number(AItem.Id), AItem.Codigo, AItem.Descricao, AItem.Complemento,
                       AItem.ValorDoCampo(u"quantidade_apresentacoes"_s)}
        .join(u" | "_s);
}

// Root of the product requests: "/12" appended asks for one product, "?pagina=..." for a search
// page.
const QByteArray CRotaProdutos = "/v1/compras/entradas/opcoes-produtos";

} // namespace

// The slots share one session and one fake server, created once. What keeps them independent is
// init, which Qt Test runs before each test function and each data row: it clears the routes and
// moves the request mark, so a test sees just its own requests.
class TTesteCompraEntradaDialogos final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many recorded requests are already accounted for; those from this index on are new.
    int FMarca = 0;

    // Valid between initTestCase and cleanupTestCase, while the session exists.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Reads without moving the mark, unlike AlvosNovos.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    // The requests since the last call, by target.
    QByteArrayList AlvosNovos()
    {
        QByteArrayList alvos;
        for (const TRequisicaoGravada &requisicao : Novas())
            alvos.append(requisicao.Alvo);
        // Moving the mark makes each call consume what it reports, so consecutive checks in one
        // test each cover just the steps between them.
        FMarca = Servidor().QuantidadeRequisicoes();
        return alvos;
    }

private slots:
    void initTestCase()
    {
        // The session owns the fake server that init touches, so it has to exist before the first
        // init.
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Clearing comes first, or it would also drop the refresh route added next. That route is
        // needed anew for every test, so a session renewal in the middle of one still gets an
        // answer.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, so requests from the login or an earlier test don't show up in this one.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Ends the session explicitly instead of leaving it to the destruction of the test object.
    void cleanupTestCase() { FSessao.reset(); }

    void fonteProdutoPorCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        // Empty means that no request may be sent.
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QString>("achado");
        const QString arroz = u"12 | 12 | Arroz | SKU-12 | 2"_s;
        QTest::newRow("0012") << u" 0012 "_s << CRotaProdutos + "/12" << arroz;
        QTest::newRow("12") << u"12"_s << CRotaProdutos + "/12" << arroz;
        // A 404 counts as "not found", not as an error: the request goes out, and the lookup
        // answers false without throwing.
        QTest::newRow("não oferecido (404)") << u"13"_s << CRotaProdutos + "/13" << u"nada"_s;
        QTest::newRow("letras") << u"12a"_s << QByteArray() << u"nada"_s;
        QTest::newRow("texto") << u"arroz"_s << QByteArray() << u"nada"_s;
        QTest::newRow("zero") << u"000"_s << QByteArray() << u"nada"_s;
        QTest::newRow("negativo") << u"-12"_s << QByteArray() << u"nada"_s;
        // 4294967308 is 2^32 + 12. Cut to 32 bits it would turn into 12, a product the server does
        // have, so a missing range check would show up as Arroz.
        QTest::newRow("além de 32 bits") << u"4294967308"_s << QByteArray() << u"nada"_s;
        QTest::newRow("em branco") << u"  "_s << QByteArray() << u"nada"_s;
    }

    // The code is the product id: digits (zeros at the left and blanks around allowed) ask for that product
    // alone; anything else finds nothing without a request, and the item comes back empty.
    void fonteProdutoPorCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QByteArray, alvo);
        QFETCH(QString, achado);
        // Routed for every row, including those that must not ask: a code wrongly read as 12 would
        // then find a product and fail the comparison.
        Servidor().Rotear("GET", CRotaProdutos + "/12",
                          TRespostaRoteirizada::Json(200, ProdutoJSON(12, "Arroz", 2)));
        Servidor().Rotear(
            "GET", CRotaProdutos + "/13",
            TRespostaRoteirizada::Json(404, "{\"codigo\":\"NAO_ENCONTRADO\",\"mensagem\":\"x\"}"));
        const TCompraEntradaAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        TCompraEntradaProdutoFontePesquisa fonte(&api);
        TItemPesquisa item;
        // Leftover text from an earlier lookup, so that a failed one has to clear the item and not
        // merely leave it alone.
        item.Descricao = u"de antes"_s;
        const bool encontrado = fonte.ObterPorCodigo(codigo, item);
        QCOMPARE(encontrado ? ResumoItem(item) : u"nada"_s, achado);
        if (!encontrado)
            QCOMPARE(ResumoItem(item), ResumoItem(TItemPesquisa()));
        // Compares the whole list, so a second request for the same code fails as well.
        QCOMPARE(AlvosNovos(), alvo.isEmpty() ? QByteArrayList() : QByteArrayList{alvo});
    }

    // A search replaces the cache with its page; a product looked up by id joins it and is served again
    // without a request, until the next search replaces the cache.
    void fonteProdutoCache()
    {
        Servidor().Rotear("GET", CRotaProdutos + "?pagina=1&tamanho_pagina=50&pesquisa=arroz",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[" + ProdutoJSON(12, "Arroz", 2) +
                                                              "],\"tem_proxima_pagina\":true}"));
        // Without search text the parameter is left out altogether, not sent empty.
        Servidor().Rotear("GET", CRotaProdutos + "?pagina=1&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[],\"tem_proxima_pagina\":false}"));
        Servidor().Rotear("GET", CRotaProdutos + "/40",
                          TRespostaRoteirizada::Json(200, ProdutoJSON(40, "Feij\\u00e3o", 1)));
        Servidor().Rotear("GET", CRotaProdutos + "/12",
                          TRespostaRoteirizada::Json(200, ProdutoJSON(12, "Arroz", 2)));
        const TCompraEntradaAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        TCompraEntradaProdutoFontePesquisa fonte(&api);

        // The blanks around the text are trimmed before it enters the request, as the target
        // checked below shows.
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 50, u"  arroz "_s);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Itens.size(), 1);
        QCOMPARE(ResumoItem(pagina.Itens.first()), u"12 | 12 | Arroz | SKU-12 | 2"_s);
        QCOMPARE(AlvosNovos(), QByteArrayList{CRotaProdutos + "?pagina=1&tamanho_pagina=50&pesquisa=arroz"});

        TItemPesquisa item;
        // Finding 12 here without a request proves that the search filled the cache; the check of
        // the targets further down would list "/12" otherwise.
        QVERIFY(fonte.ObterPorCodigo(u"12"_s, item)); // from the page
        QVERIFY(fonte.ObterPorId(40, item));          // asked once
        QCOMPARE(ResumoItem(item), u"40 | 40 | Feijão | SKU-40 | 1"_s);
        // "040" is reduced to 40 before the cache is consulted, so both spellings reach the same
        // entry.
        QVERIFY(fonte.ObterPorCodigo(u"040"_s, item)); // kept
        TCompraEntradaOpcaoProduto produto;
        // The full product, with its presentations, comes from the same cache as the search item.
        QVERIFY(fonte.ObterProduto(40, produto));
        QCOMPARE(produto.Apresentacoes.size(), 1);
        // Four lookups, one request: just the first one for 40 reached the server.
        QCOMPARE(AlvosNovos(), QByteArrayList{CRotaProdutos + "/40"});

        // A product of the entry's own line replaces the cached one of the same id.
        produto.Descricao = u"Feijão carioca"_s;
        fonte.AdicionarProduto(produto);
        QVERIFY(fonte.ObterPorId(40, item));
        QCOMPARE(item.Descricao, u"Feijão carioca"_s);
        QCOMPARE(AlvosNovos(), QByteArrayList());

        // The next search replaces the whole cache: both products are asked for again.
        QCOMPARE(fonte.Pesquisar(1, 50, QString()).Itens.size(), 0);
        // 12 was in the first page, but the empty page of the second search replaced that cache,
        // so it has to be fetched.
        QVERIFY(fonte.ObterPorId(12, item));
        QVERIFY(fonte.ObterPorId(40, item));
        // The server's description is back: the product put in with AdicionarProduto was dropped
        // with the rest and doesn't outlive a search.
        QCOMPARE(item.Descricao, u"Feijão"_s);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(AlvosNovos(), (QByteArrayList{CRotaProdutos + "?pagina=1&tamanho_pagina=50",
                                               CRotaProdutos + "/12", CRotaProdutos + "/40"}));
    }

    // A failed search leaves the cache as it was.
    void fonteProdutoFalhaMantemCache()
    {
        Servidor().Rotear("GET", CRotaProdutos + "/40",
                          TRespostaRoteirizada::Json(200, ProdutoJSON(40, "Feij\\u00e3o", 1)));
        Servidor().Rotear("GET", CRotaProdutos + "?pagina=2&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(500, "{\"codigo\":\"ERRO\",\"mensagem\":\"Falhou.\"}"));
        const TCompraEntradaAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        TCompraEntradaProdutoFontePesquisa fonte(&api);
        TItemPesquisa item;
        // Fills the cache before the failure, so there is something to lose.
        QVERIFY(fonte.ObterPorId(40, item));
        // The server's error reaches the caller as an exception, not as an empty page that could
        // pass for "no results".
        QVERIFY_THROWS_EXCEPTION(EHTTPErro, fonte.Pesquisar(2, 50, QString()));
        QVERIFY(fonte.ObterPorId(40, item));
        // "/40" appears once: the lookup after the failed search was served from the cache.
        QCOMPARE(AlvosNovos(),
                 (QByteArrayList{CRotaProdutos + "/40", CRotaProdutos + "?pagina=2&tamanho_pagina=50"}));
    }

    void fonteSemCliente()
    {
        // The constructor refuses a null client at once, and the message carries the name of the
        // offending parameter.
        QCOMPARE(
            MensagemDaFalha<EArgumentNilException>([] { TCompraEntradaProdutoFontePesquisa fonte(nullptr); }),
            u"AAPI"_s);
    }

    // A new instalment opens due today, without number or value, and cannot be confirmed as it opened.
    void parcelaNovaAbreVazia()
    {
        TCompraDocumentoGravacaoParcela parcela;
        QStringList visto;
        // Starts as the opposite of the expected answer, so the final check can't pass on the
        // initial value.
        bool aceito = true;
        const int abertos = Conduzido<TfrmCompraEntradaParcela>(
            [&] { aceito = TfrmCompraEntradaParcela::Execute(nullptr, parcela, true); },
            [&](TfrmCompraEntradaParcela *ADialogo) {
                // Texts are copied while the dialog is open, because its widgets shouldn't be
                // touched after Execute returns. The focused control is recorded too: typing must
                // start in the number.
                visto = QStringList{ADialogo->windowTitle(),
                                    ADialogo->lblTitulo()->text(),
                                    ADialogo->lblSubtitulo()->text(),
                                    ADialogo->lblNumero->text(),
                                    ADialogo->lblVencimento->text(),
                                    ADialogo->lblValor->text(),
                                    ADialogo->edtNumero->text(),
                                    ADialogo->edtValor->text(),
                                    QApplication::focusWidget()->objectName()};
                // A failed QCOMPARE leaves just this lambda, not the test. The marks are then
                // never appended to visto, so the comparison outside fails too.
                QCOMPARE(ADialogo->dtpVencimento->date(), QDate::currentDate());
                QCOMPARE(ADialogo->edtNumero->LimiteDigitacao(), 20);
                QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
                // Read after the click, since it is the attempt to confirm that produces the
                // marks.
                visto.append(MarcasComMensagens(ADialogo));
            });
        QCOMPARE(abertos, 1);
        QVERIFY(!aceito);
        QCOMPARE(visto, (QStringList{u"Nova parcela"_s, u"Nova parcela"_s,
                                     u"Informe o vencimento e o valor devido ao fornecedor."_s, u"Número"_s,
                                     u"Vencimento"_s, u"Valor"_s, QString(), QString(), u"edtNumero"_s,
                                     CMarcaNumero + u" / "_s + CMarcaValor}));
        // The refused confirmation wrote nothing back: number empty, date still null although the
        // dialog showed today, value zero.
        QCOMPARE(Resumo(parcela), u" |  | 0,00"_s);
    }

    // A stored instalment without a due date opens on today, its value with two decimals.
    void parcelaGuardadaSemVencimento()
    {
        // A null due date together with a value of one decimal: the dialog must supply today for
        // the first and show "99,90" for the second.
        TCompraDocumentoGravacaoParcela parcela{u"1/2"_s, QDate(), D("99.9")};
        QStringList visto;
        Conduzido<TfrmCompraEntradaParcela>(
            [&] { TfrmCompraEntradaParcela::Execute(nullptr, parcela, false); },
            [&](TfrmCompraEntradaParcela *ADialogo) {
                visto = QStringList{ADialogo->windowTitle(), ADialogo->lblSubtitulo()->text(),
                                    ADialogo->edtNumero->text(), ADialogo->edtValor->text(),
                                    ADialogo->dtpVencimento->date().toString(Qt::ISODate)};
            });
        // No button is pressed here; what matters is how the dialog opens. The title differs from
        // the "Nova parcela" of a new instalment, chosen by the last argument of Execute.
        QCOMPARE(visto,
                 (QStringList{u"Parcela do documento"_s, u"Revise o vencimento e o valor da parcela."_s,
                              u"1/2"_s, Local(u"99,90"_s), QDate::currentDate().toString(Qt::ISODate)}));
    }

    void parcelaDigitada_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosParcela().size(); ++i)
            QTest::newRow(CasosParcela().at(i).Nome) << i;
    }

    // Number and value typed over a stored instalment and confirmed: refused with the marks and the
    // instalment untouched, or written back with the number trimmed and the date picked.
    void parcelaDigitada()
    {
        QFETCH(int, caso);
        const TCasoParcela &Caso = CasosParcela().at(caso);
        // Its number, date and value differ from what the accepted rows write back, so an
        // instalment left unchanged can't be mistaken for one written back.
        const TCompraDocumentoGravacaoParcela guardada{u"1/3"_s, QDate(2027, 3, 10), D("150.5")};
        TCompraDocumentoGravacaoParcela parcela = guardada;
        QString marcas;
        QStringList aberto;
        bool aceito = false;
        Conduzido<TfrmCompraEntradaParcela>(
            [&] { aceito = TfrmCompraEntradaParcela::Execute(nullptr, parcela, false); },
            [&](TfrmCompraEntradaParcela *ADialogo) {
                // Taken before anything is typed, to check that the stored values were loaded, the
                // date included.
                aberto = QStringList{ADialogo->edtNumero->text(), ADialogo->edtValor->text(),
                                     ADialogo->dtpVencimento->date().toString(Qt::ISODate)};
                ADialogo->dtpVencimento->setDate(QDate(2027, 4, 12));
                // The number is typed as it stands, blanks included, because trimming and the 20
                // character limit are under test. The value goes through Local, since the field
                // reads it with the separators of the settings.
                RedigitarCampo(ADialogo->edtNumero, Caso.Numero);
                RedigitarCampo(ADialogo->edtValor, Local(Caso.Valor));
                QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
                marcas = MarcasComMensagens(ADialogo);
            });
        QCOMPARE(aberto, (QStringList{u"1/3"_s, Local(u"150,50"_s), u"2027-03-10"_s}));
        // Either branch compares with the same Esperado, so the outcome itself is checked too: an
        // accepted row whose case expects marks fails on the summary below, and the reverse fails
        // here.
        if (!aceito) {
            QCOMPARE(marcas, Caso.Esperado);
            // The new date was already picked when the refusal came, so this also proves that the
            // dialog edits its own controls and writes back on acceptance alone.
            QCOMPARE(Resumo(parcela), Resumo(guardada));
            return;
        }
        QCOMPARE(Resumo(parcela), Caso.Esperado);
    }

    // Cancelar after typing leaves the instalment as it was.
    void parcelaCancelada()
    {
        const TCompraDocumentoGravacaoParcela guardada{u"1/3"_s, QDate(2027, 3, 10), D("150.5")};
        TCompraDocumentoGravacaoParcela parcela = guardada;
        bool aceito = true;
        Conduzido<TfrmCompraEntradaParcela>(
            [&] { aceito = TfrmCompraEntradaParcela::Execute(nullptr, parcela, false); },
            [&](TfrmCompraEntradaParcela *ADialogo) {
                // Both values would pass the rules, as the table's rows show for a value of 1, so
                // it is Cancelar and not a refusal that keeps the instalment as it was.
                RedigitarCampo(ADialogo->edtNumero, u"9"_s);
                RedigitarCampo(ADialogo->edtValor, u"1"_s);
                QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
            });
        QVERIFY(!aceito);
        QCOMPARE(Resumo(parcela), Resumo(guardada));
    }

    // Nothing diverges: finishing goes on without a dialog.
    void semDivergenciasNaoMostraNada()
    {
        // Starts false, so the true checked below has to come from Execute: an empty list counts
        // as agreement to finish.
        bool aceito = false;
        const int abertos = Conduzido<TfrmCompraEntradaDivergencia>(
            [&] { aceito = TfrmCompraEntradaDivergencia::Execute(nullptr, 17, {}); },
            [](TfrmCompraEntradaDivergencia *) {});
        // The count is what proves that no dialog came up; the answer alone would be the same for
        // one that was confirmed.
        QCOMPARE(abertos, 0);
        QVERIFY(aceito);
    }

    // One shortage and one surplus: the header, the rows (quantities at their unit's decimals, never cut),
    // the buttons, and the answer of each button.
    void divergenciasMostradas()
    {
        // 2.5 at three decimals is padded to "2,500", while 12.3456 at two keeps its four digits:
        // the unit's decimals are a minimum, not a rounding. The surplus has no internal code, so
        // its description stands alone in the row.
        const QList<TCompraDivergenciaApurada> apuradas = {
            Apurada("F", "SKU-7", "Café torrado 500 g", "2.5", 3, "KG", "31.2", 4, 0),
            Apurada("S", "", "Açúcar", "12.3456", 2, "UN", "1234.5", 0, 2),
        };
        for (const bool confirmar : {true, false}) {
            QStringList visto;
            QStringList linhas;
            // Starts as the opposite of the answer this round expects, so a dialog that never
            // answered fails in both rounds.
            bool aceito = !confirmar;
            // The entry number is above 2147483647, so a title built from a signed 32 bit integer
            // would show another number.
            Conduzido<TfrmCompraEntradaDivergencia>(
                [&] { aceito = TfrmCompraEntradaDivergencia::Execute(nullptr, 3000000017, apuradas); },
                [&](TfrmCompraEntradaDivergencia *ADialogo) {
                    visto = QStringList{ADialogo->windowTitle(),          ADialogo->lblTitulo()->text(),
                                        ADialogo->lblSubtitulo()->text(), ADialogo->btnConfirmar()->text(),
                                        ADialogo->btnCancelar()->text(),  ADialogo->lblTotais->text()};
                    linhas = TextosLinhasGrade(ADialogo->grdDivergencias);
                    QTest::mouseClick(confirmar ? ADialogo->btnConfirmar() : ADialogo->btnCancelar(),
                                      Qt::LeftButton);
                });
            QCOMPARE(aceito, confirmar);
            QCOMPARE(
                visto,
                (QStringList{u"O que chegou não confere com a nota \u2014 entrada 3000000017"_s,
                             u"O que chegou não confere com a nota \u2014 entrada 3000000017"_s,
                             u"Confira as diferenças antes de finalizar a entrada."_s,
                             u"Finalizar assim mesmo"_s, u"Voltar"_s,
                             Local(u"A nota cobrou 31,20 que não chegaram, e chegaram 1.234,50 que ela não "
                                   u"cobriu."_s)}));
            // Falta names the item by its sequence in the supplier's document (4), Sobra by its
            // sequence in the receipt (2). Local runs over the whole row; it changes the numbers
            // and leaves the comma in "Nota, item 4".
            QCOMPARE(linhas,
                     (QStringList{Local(u"Falta | SKU-7  Café torrado 500 g | 2,500 KG | 31,20 | Nota, "
                                        u"item 4"_s),
                                  Local(u"Sobra | Açúcar | 12,3456 UN | 1.234,50 | Recebido, item 2"_s)}));
        }
    }

    void totais_data()
    {
        // As with the instalments, the column holds just an index into the shared table, and the
        // row is named after the case.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTotais().size(); ++i)
            QTest::newRow(CasosTotais().at(i).Nome) << i;
    }

    // The shortages and the surpluses summed apart, in the sentence that fits.
    void totais()
    {
        QFETCH(int, caso);
        const TCasoTotais &Caso = CasosTotais().at(caso);
        QString visto;
        // The sentence is read as the dialog opens; no button is pressed, and the answer is of no
        // interest here.
        Conduzido<TfrmCompraEntradaDivergencia>(
            [&] { TfrmCompraEntradaDivergencia::Execute(nullptr, 5, Caso.Apuradas); },
            [&](TfrmCompraEntradaDivergencia *ADialogo) { visto = ADialogo->lblTotais->text(); });
        QCOMPARE(visto, Local(Caso.Esperado));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included at
// the end, after the class and outside the namespace.
QUELVORA_TESTE_MAIN(tst_compra_entrada_dialogos, TTesteCompraEntradaDialogos)

} // namespace tst_compra_entrada_dialogos

#include "tst_compra_entrada_dialogos.moc"
