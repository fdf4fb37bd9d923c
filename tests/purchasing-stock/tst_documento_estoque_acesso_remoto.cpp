/*
 * Drives the remote clients of two stock document families, adjustments and initial stocks, and
 * the product search sources built on them, against a fake HTTP server inside one logged-in
 * session. Each test registers the answers it needs, calls a client and then compares the recorded
 * requests, the values read back or the exception raised. Requests are compared as exact text, so
 * member order, decimal places and escaping are part of what is checked. The reading failures come
 * from a table whose rows mostly alter one spot of a valid fixture, and a separate test shows that
 * the unaltered documents are accepted. The session is shared by all tests; what keeps them apart
 * is the clearing of routes and the request mark taken before each one.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_produto_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_documento_estoque_acesso_remoto {

namespace {

// Chooses the client class, the member names and the fixture values in the helpers below. It
// crosses the Qt Test data table as an int and is cast back there.
enum class TFamilia
{
    Ajuste,
    EstoqueInicial
};

// The fixtures take their route and the names of the id, UUID, number and text members from this
// definition. The body tests spell the same names out, such as "justificativa" and "observacao",
// so those tests do not follow a change made to the definition.
const TDefinicaoDocumentoEstoqueAcesso &Acesso(TFamilia AFamilia)
{
    return AFamilia == TFamilia::Ajuste ? DefinicaoAjusteEstoque().Acesso : DefinicaoEstoqueInicial().Acesso;
}

QByteArray Utf8(const QString &ATexto)
{
    return ATexto.toUtf8();
}

// A whole pending document of the family as the server answers it: one line of -3 boxes of 12 with a lot
// known to the month, the finishing members null.
QByteArray DocumentoJSON(TFamilia AFamilia)
{
    const TDefinicaoDocumentoEstoqueAcesso &a = Acesso(AFamilia);
    // The families differ in the cost they accept: an adjustment may carry null, while an initial
    // stock with a null cost is refused, as a row of CasosFalha checks. One value for both would
    // make one of the base documents wrong for its test.
    const QByteArray custo = AFamilia == TFamilia::Ajuste ? "null" : "\"12.50000000\"";
    // The numbers agree with each other: -3 boxes times the factor 12 gives the lot's -36 base
    // units. The id 3000000001 is above 2147483647, so a reader that narrowed it to 32 bits would
    // not return it intact. Many rows of CasosFalha search for exact pieces of this text, so
    // changing its spelling or member order means changing those rows too.
    return "{\"" + Utf8(a.MembroId) + "\":3000000001,\"" + Utf8(a.MembroUUID) +
           "\":\"9b1c\",\"id_empresa\":1,\"id_unidade_operacional\":2,\"id_local_estoque\":4,"
           "\"codigo_local_estoque\":\"CD\",\"descricao_local_estoque\":\"Central\",\"" +
           Utf8(a.MembroNumero) +
           "\":17,\"situacao\":\"P\",\"ocorrido_em_utc\":\"2026-12-10T11:30:00.000Z\",\"" +
           Utf8(a.MembroTexto) +
           "\":\"Quebra\",\"id_usuario_criacao\":9,\"nome_usuario_criacao\":\"maria\","
           "\"id_usuario_finalizacao\":null,\"nome_usuario_finalizacao\":null,"
           "\"criado_em_utc\":\"2026-12-10T11:31:00Z\",\"alterado_em_utc\":\"2026-12-10T11:32:00Z\","
           "\"finalizado_em_utc\":null,\"versao\":3,\"itens\":[{\"sequencia\":1,\"id_produto\":42,"
           "\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,"
           "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_"
           "quantidade\":0,"
           "\"fator_conversao\":\"12.000000\",\"quantidade_apresentacao\":\"-3.000000\",\"custo_"
           "apresentacao\":" +
           custo +
           ",\"controla_lote\":true,\"controla_validade\":true,\"controla_numero_serie\":true,"
           "\"lotes\":[{\"id_produto_lote\":7,\"codigo_lote\":\"L1\",\"fabricado_em\":null,"
           "\"valido_ate\":\"2027-05\",\"quantidade_base\":\"-36.000000\"}],"
           "\"series\":[{\"id_produto_numero_serie\":8,\"numero_serie\":\"SN-1\",\"id_produto_lote\":null,"
           "\"codigo_lote\":\"L1\"}]}]}";
}

// One finished row at version 4, with a count of lines in place of the lines themselves. The
// version differs from the 3 of DocumentoJSON on purpose of telling apart which of the two a later
// call sends.
QByteArray ListaJSON(TFamilia AFamilia)
{
    const TDefinicaoDocumentoEstoqueAcesso &a = Acesso(AFamilia);
    return "{\"dados\":[{\"" + Utf8(a.MembroId) + "\":3000000001,\"" + Utf8(a.MembroNumero) +
           "\":17,\"id_local_estoque\":4,\"codigo_local_estoque\":\"CD\",\"descricao_local_estoque\":"
           "\"Central\","
           "\"situacao\":\"F\",\"ocorrido_em_utc\":\"2026-12-10T11:30:00Z\",\"" +
           Utf8(a.MembroTexto) +
           "\":\"Quebra\",\"quantidade_itens\":2,\"versao\":4}],\"tem_proxima_pagina\":true}";
}

// One product, 42, with one presentation. The closing "]}]}" occurs once and is the place where
// fontePorCodigo splices in a second product.
const QByteArray CProdutosJSON =
    "{\"dados\":[{\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\","
    "\"controla_lote\":true,\"controla_validade\":false,\"controla_numero_serie\":false,"
    "\"apresentacoes\":[{\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\"}]}]}";

// What a call raised, class and message (and the error code of an HTTP error), as one comparable text.
template<class TAcao>
QString Falha(TAcao &&AAcao)
{
    // Handlers are tried in the order written, so the general Exception stays last; placed earlier
    // it would take every class derived from it and the class prefix would be lost.
    try {
        AAcao();
    } catch (const EHTTPErro &e) {
        return u"EHTTPErro "_s + e.CodigoErro() + u": "_s + e.Message();
    } catch (const EInvalidOpException &e) {
        return u"EInvalidOpException: "_s + e.Message();
    } catch (const EJSONParseException &e) {
        return u"EJSONParseException: "_s + e.Message();
    } catch (const Exception &e) {
        // No expected text starts with this prefix, so an exception of another class fails the
        // comparison and still shows its message.
        return u"outra classe: "_s + e.Message();
    }
    // Reached when the action raised nothing. The same marker serves as the expected value in
    // documentoBaseLido and as a mismatch in falhasDeLeitura.
    return SemExcecao();
}

// Names the client method a failure row exercises; the switch in falhasDeLeitura turns it into the
// call.
enum class TOperacao
{
    Obter,
    Listar,
    Locais,
    Produtos
};

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    const char *Nome;
    TFamilia Familia;
    TOperacao Operacao;
    // The whole body of the answer. It is served with status 200, so the refusal comes from
    // reading the content and not from the status.
    QByteArray Corpo;
    // Must equal the text built by Falha, prefix included: the class, then the error code when it
    // is an HTTP error, then the message.
    QString Esperado;
};

// ADe must occur in ABase: a row that no longer changes anything fails loudly.
QByteArray Trocar(const QByteArray &ABase, const QByteArray &ADe, const QByteArray &APara)
{
    // qFatal ends the whole test program, so a stale fragment cannot turn into a row that tests
    // the unaltered fixture.
    if (!ABase.contains(ADe))
        qFatal("fixture sem o trecho %s", ADe.constData());
    // The replacement works in place, hence the copy, and it changes every occurrence. A fragment
    // therefore has to be unique: the cost row searches for null followed by "controla_lote",
    // because a bare null would also hit the finishing members and others.
    QByteArray texto = ABase;
    return texto.replace(ADe, APara);
}

// The list is a function-local static, built at the first call and kept until the program ends, so
// references to its rows and the row numbers handed out by falhasDeLeitura_data stay valid.
const QList<TCasoFalha> &CasosFalha()
{
    const auto aj = TFamilia::Ajuste;
    const auto ei = TFamilia::EstoqueInicial;
    const QByteArray docAj = DocumentoJSON(aj);
    const QByteArray docEi = DocumentoJSON(ei);
    // These three prefixes show how refusals are split. A body of the wrong shape, or a missing or
    // null "dados", is an HTTP error even under status 200. Missing lines or presentations, lines
    // that are not objects and bad lot dates are invalid operations. Single members that are
    // missing, mistyped or out of range are JSON errors.
    const QString http = u"EHTTPErro RESPOSTA_INVALIDA: "_s;
    const QString op = u"EInvalidOpException: "_s;
    const QString json = u"EJSONParseException: "_s;
    // Edits keep the JSON well formed, so it is the reader that refuses and not the parser.
    // Turning "itens":[ into "itens":null,"x":[ leaves the old array under an unused name, and
    // "itens":[1, puts a bad line ahead of the good one. The decimal rows go one place too far:
    // "1.000000001" has nine places where costs are written with eight, and "12.0000001" has seven
    // where the factor has six.
    static const QList<TCasoFalha> casos = {
        {"ajuste não é objeto", aj, TOperacao::Obter, "[]",
         http + u"A API retornou um ajuste de estoque inválido."_s},
        {"estoque inicial não é objeto", ei, TOperacao::Obter, "\"x\"",
         http + u"A API retornou um estoque inicial inválido."_s},
        {"itens ausentes", aj, TOperacao::Obter, Trocar(docAj, "\"itens\":", "\"itens_\":"),
         op + u"A API não retornou os itens do ajuste de estoque."_s},
        {"itens nulos", ei, TOperacao::Obter, Trocar(docEi, "\"itens\":[", "\"itens\":null,\"x\":["),
         op + u"A API não retornou os itens do estoque inicial."_s},
        {"linha não é objeto", aj, TOperacao::Obter, Trocar(docAj, "\"itens\":[", "\"itens\":[1,"),
         op + u"A API retornou um item de ajuste inválido."_s},
        {"linha do estoque inicial não é objeto", ei, TOperacao::Obter,
         Trocar(docEi, "\"itens\":[", "\"itens\":[[],"),
         op + u"A API retornou um item de estoque inicial inválido."_s},
        {"nome do finalizador ausente", aj, TOperacao::Obter,
         Trocar(docAj, "\"nome_usuario_finalizacao\":null,", ""),
         json + u"O membro \"nome_usuario_finalizacao\" não foi encontrado no JSON."_s},
        {"estoque inicial sem custo", ei, TOperacao::Obter,
         Trocar(docEi, "\"custo_apresentacao\":\"12.50000000\",", ""),
         json + u"Campo inválido: custo_apresentacao."_s},
        {"estoque inicial com custo nulo", ei, TOperacao::Obter, Trocar(docEi, "\"12.50000000\"", "null"),
         json + u"Campo inválido: custo_apresentacao."_s},
        {"custo com casas demais", aj, TOperacao::Obter,
         Trocar(docAj, "null,\"controla_lote\"", "\"1.000000001\",\"controla_lote\""),
         json + u"Campo inválido: custo_apresentacao."_s},
        {"quantidade como número", aj, TOperacao::Obter, Trocar(docAj, "\"-3.000000\"", "-3"),
         json + u"Campo inválido: quantidade_apresentacao."_s},
        {"lotes nulos", aj, TOperacao::Obter, Trocar(docAj, "\"lotes\":[{", "\"lotes\":null,\"x\":[{"),
         json + u"O membro \"lotes\" do JSON não é do tipo esperado."_s},
        {"séries ausentes", ei, TOperacao::Obter, Trocar(docEi, "\"series\":", "\"series_\":"),
         json + u"O membro \"series\" não foi encontrado no JSON."_s},
        {"fabricação inválida", aj, TOperacao::Obter,
         Trocar(docAj, "\"fabricado_em\":null", "\"fabricado_em\":\"2027-13\""),
         op + u"A API retornou uma fabricação de lote inválida."_s},
        {"validade inválida", ei, TOperacao::Obter, Trocar(docEi, "\"2027-05\"", "\"05/2027\""),
         op + u"A API retornou uma validade de lote inválida."_s},
        {"instante inválido", aj, TOperacao::Obter, Trocar(docAj, "\"2026-12-10T11:31:00Z\"", "\"ontem\""),
         json + u"O membro \"criado_em_utc\" não contém uma data e hora válida."_s},
        {"lista não é objeto", aj, TOperacao::Listar, "[]",
         http + u"A API retornou uma lista de ajustes inválida."_s},
        {"lista sem dados", ei, TOperacao::Listar, "{\"tem_proxima_pagina\":false}",
         http + u"A API não retornou a lista de estoques iniciais."_s},
        {"lista sem próxima página", aj, TOperacao::Listar,
         Trocar(ListaJSON(aj), ",\"tem_proxima_pagina\":true", ""),
         json + u"O membro \"tem_proxima_pagina\" não foi encontrado no JSON."_s},
        {"linha da lista sem quantidade", ei, TOperacao::Listar,
         Trocar(ListaJSON(ei), "\"quantidade_itens\":2,", ""),
         json + u"O membro \"quantidade_itens\" não foi encontrado no JSON."_s},
        {"locais não é objeto", aj, TOperacao::Locais, "[]",
         http + u"A API retornou locais de estoque inválidos."_s},
        {"locais nulos", ei, TOperacao::Locais, "{\"dados\":null}",
         http + u"A API não retornou os locais de estoque."_s},
        {"produtos não é objeto", aj, TOperacao::Produtos, "1",
         http + u"A API retornou produtos de estoque inválidos."_s},
        {"produtos sem dados", aj, TOperacao::Produtos, "{}",
         http + u"A API não retornou os produtos de estoque."_s},
        {"produto sem apresentações", ei, TOperacao::Produtos,
         Trocar(CProdutosJSON, "\"apresentacoes\":[", "\"apresentacoes\":null,\"x\":["),
         op + u"A API não retornou as apresentações do produto."_s},
        {"fator com casas demais", aj, TOperacao::Produtos,
         Trocar(CProdutosJSON, "\"12.000000\"", "\"12.0000001\""),
         json + u"Campo inválido: fator_conversao."_s},
    };
    return casos;
}

} // namespace

// Qt Test calls the private slots: initTestCase once, init before each test and each data row,
// cleanupTestCase at the end. A slot ending in _data fills the table for the slot of the same
// name, and the order of declaration is the order of execution.
class TTesteDocumentoEstoqueAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the server had recorded when the current test or data row began. Novas
    // skips that many.
    int FMarca = 0;

    // Dereferences the session, so it is usable only between initTestCase and cleanupTestCase. The
    // same holds for HTTP and for what is built on it.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // Returns the client through its base class, so one test body can run for both families. Tests
    // that need the family's own edit and result types build the concrete class directly.
    std::unique_ptr<TDocumentoEstoqueAcessoRemoto> Cliente(TFamilia AFamilia) const
    {
        if (AFamilia == TFamilia::Ajuste)
            return std::make_unique<TAjusteEstoqueAcessoRemoto>(HTTP(), SessaoContextoAutenticado());
        return std::make_unique<TEstoqueInicialAcessoRemoto>(HTTP(), SessaoContextoAutenticado());
    }
    // Takes the records from the mark onwards: with 5 requests at the start and 2 made since,
    // mid(5) gives 2. The result is a snapshot, so it has to be asked for again after further
    // calls.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }

private slots:
    void initTestCase()
    {
        // The login happens once for the whole run. Whatever it sends is recorded before init
        // takes its first mark, so it never counts as a request of a test.
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Clearing comes first: the refresh route registered next would otherwise be dropped along
        // with the routes of the previous test.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, after the routes are ready, so the count covers just what the test body
        // causes.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // A new adjustment: no "versao", the instant with milliseconds, the absent cost as null, lots without
    // their unknown dates and one known to the month, serials without the ids they lack.
    void corpoDoAjusteNovo()
    {
        TDocumentoEstoqueItem item;
        item.IdProduto = 42; // derived by the server: not sent
        item.IdProdutoApresentacao = 420;
        // Given as "-3" and expected in the body as "-3.000000": quantities are written with six
        // decimals whatever the input had.
        item.QuantidadeApresentacao = TNumeroDecimal::DeTextoInvariante(u"-3"_s);
        // Two lots of -18 make up the -36 base units of -3 boxes of 12. The first has id 0 and no
        // manufacturing date, and both members are left out of the body. Each known date keeps its
        // own precision: "2027-05" for a month, "2026-01-15" for a day and "2028" for a year.
        item.Lotes = {{0, u"L1"_s, TRastreabilidadeDataParcial(), TRastreabilidadeDataParcial::DeMes(2027, 5),
                       TNumeroDecimal::DeTextoInvariante(u"-18"_s)},
                      {7, u"L2"_s, TRastreabilidadeDataParcial::DeDia(2026, 1, 15),
                       TRastreabilidadeDataParcial::DeAno(2028),
                       TNumeroDecimal::DeTextoInvariante(u"-18"_s)}};
        // The first serial has neither its own id nor a lot id, so it is tied to its lot by the
        // code L1 alone. The second carries both ids, 9 and 7, and both are sent.
        item.Series = {{0, u"SN-1"_s, 0, u"L1"_s}, {9, u"SN-2"_s, 7, u"L2"_s}};
        TAjusteEstoqueEdicao dados;
        dados.IdLocalEstoque = 4;
        dados.OcorridoEmUtc = QDateTime(QDate(2026, 12, 10), QTime(11, 30), QTimeZone::utc());
        dados.Texto = u"Quebra na descarga ç"_s;
        dados.Itens = {item};
        Servidor().Rotear("POST", "/v1/ajustes-estoque",
                          TRespostaRoteirizada::Json(201, DocumentoJSON(TFamilia::Ajuste)));

        const TAjusteEstoque lido =
            TAjusteEstoqueAcessoRemoto(HTTP(), SessaoContextoAutenticado()).Criar(dados);

        const QList<TRequisicaoGravada> novas = Novas();
        // The size is checked before first() because a failed QCOMPARE leaves the function, and
        // first() must not be called on an empty list.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Alvo, QByteArray("/v1/ajustes-estoque"));
        QCOMPARE(
            novas.first().Corpo,
            QByteArray("{\"id_local_estoque\":4,\"ocorrido_em_utc\":\"2026-12-10T11:30:00.000Z\","
                       "\"justificativa\":\"Quebra na descarga "
                       "\\u00E7\",\"itens\":[{\"id_produto_apresentacao\":420,"
                       "\"quantidade_apresentacao\":\"-3.000000\",\"custo_apresentacao\":null,"
                       "\"lotes\":[{\"codigo_lote\":\"L1\",\"valido_ate\":\"2027-05\",\"quantidade_base\":"
                       "\"-18.000000\"},{\"id_produto_lote\":7,\"codigo_lote\":\"L2\",\"fabricado_em\":"
                       "\"2026-01-15\",\"valido_ate\":\"2028\",\"quantidade_base\":\"-18.000000\"}],"
                       "\"series\":[{\"numero_serie\":\"SN-1\",\"codigo_lote\":\"L1\"},"
                       "{\"id_produto_numero_serie\":9,\"numero_serie\":\"SN-2\",\"id_produto_lote\":7,"
                       "\"codigo_lote\":\"L2\"}]}]}"));
        // The answer read back: pending, nobody finished it, the cost absent, the lot still a month.
        QCOMPARE(lido.Id, 3000000001);
        QCOMPARE(lido.Situacao, CSituacaoDocumentoEstoquePendente);
        // Null in the answer becomes 0 for a user id, and below it an invalid QDateTime for an
        // instant.
        QCOMPARE(lido.IdUsuarioFinalizacao, 0);
        QVERIFY(!lido.FinalizadoEmUtc.isValid());
        QCOMPARE(lido.Texto, u"Quebra"_s);
        QCOMPARE(lido.Itens.size(), 1);
        const TDocumentoEstoqueItem &linha = lido.Itens.first();
        QVERIFY(!linha.CustoApresentacao.TemValor());
        // Read from "-3.000000": the invariant text drops the trailing zeros, unlike the fixed six
        // places of the request.
        QCOMPARE(linha.QuantidadeApresentacao.ParaTextoInvariante(), u"-3"_s);
        QCOMPARE(linha.Lotes.first().ValidoAte.Precisao(), pdpMes);
        QCOMPARE(linha.Lotes.first().ValidoAte.ParaTextoInvariante(), u"2027-05"_s);
        QVERIFY(!linha.Lotes.first().FabricadoEm.TemValor());
        // The serial in the answer has a null lot id beside the code L1. The null is read as 0,
        // and no id is filled in from the lot of the same code.
        QCOMPARE(linha.Series.first().IdLote, 0);
    }

    // A stored initial stock: "versao" after the observation, every cost written (a missing one as zero),
    // empty lot and serial lists still present, the id whole in the path.
    void corpoDoEstoqueInicialGravado()
    {
        TDocumentoEstoqueItem comCusto;
        comCusto.IdProdutoApresentacao = 421;
        comCusto.QuantidadeApresentacao = TNumeroDecimal::DeTextoInvariante(u"2.5"_s);
        // The cost is optional in the item, so zero and absent are different states here. Its
        // eight decimals turn 12.5 into "12.50000000".
        comCusto.CustoApresentacao =
            TNumeroDecimalOpcional::DeValor(TNumeroDecimal::DeTextoInvariante(u"12.5"_s));
        // Its cost is left unset on purpose. This family writes it as "0.00000000", whereas the
        // adjustment above writes null for the same state.
        TDocumentoEstoqueItem semCusto;
        semCusto.IdProdutoApresentacao = 422;
        semCusto.QuantidadeApresentacao = TNumeroDecimal::DeTextoInvariante(u"1"_s);
        TEstoqueInicialEdicao dados;
        dados.IdLocalEstoque = 4;
        // 08:30:00.123 at three hours behind UTC has to be sent as 11:30:00.123Z, which checks
        // both the conversion and that the milliseconds survive.
        dados.OcorridoEmUtc = QDateTime(QDate(2026, 12, 10), QTime(8, 30, 0, 123), QTimeZone(-3 * 3600));
        // A version set here puts "versao" in the body. The new adjustment leaves it unset and the
        // member does not appear. The text is also left unset, yet "observacao" is still sent as
        // an empty string.
        dados.Versao = 3;
        dados.Itens = {comCusto, semCusto};
        Servidor().Rotear("PUT", "/v1/estoques-iniciais/3000000001",
                          TRespostaRoteirizada::Json(200, DocumentoJSON(TFamilia::EstoqueInicial)));

        const TEstoqueInicial lido =
            TEstoqueInicialAcessoRemoto(HTTP(), SessaoContextoAutenticado()).Atualizar(3000000001, dados);

        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("PUT"));
        QCOMPARE(novas.first().Corpo,
                 QByteArray("{\"id_local_estoque\":4,\"ocorrido_em_utc\":\"2026-12-10T11:30:00.123Z\","
                            "\"observacao\":\"\",\"versao\":3,\"itens\":[{\"id_produto_apresentacao\":421,"
                            "\"quantidade_apresentacao\":\"2.500000\",\"custo_apresentacao\":\"12.50000000\","
                            "\"lotes\":[],\"series\":[]},{\"id_produto_apresentacao\":422,"
                            "\"quantidade_apresentacao\":\"1.000000\",\"custo_apresentacao\":\"0.00000000\","
                            "\"lotes\":[],\"series\":[]}]}"));
        QVERIFY(lido.Itens.first().CustoApresentacao.TemValor());
        QCOMPARE(lido.Itens.first().CustoApresentacao.Valor().ParaTextoInvariante(), u"12.5"_s);
        QCOMPARE(lido.Numero, 17);
    }

    // Deleting and finishing at the version the user saw; finishing always sends it, even 0.
    void exclusaoEFinalizacao()
    {
        // The version of a deletion travels in the query string and that of a finish in the body.
        // The deletion's answer is a 204 with no content.
        Servidor().Rotear("DELETE", "/v1/ajustes-estoque/15?versao=3",
                          TRespostaRoteirizada::Texto(204, QByteArray()));
        Servidor().Rotear("POST", "/v1/ajustes-estoque/15/finalizar",
                          TRespostaRoteirizada::Json(200, DocumentoJSON(TFamilia::Ajuste)));
        const TAjusteEstoqueAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        api.Excluir(15, 3);
        api.Finalizar(15, 3);
        // Zero is written here as {"versao":0}, unlike in a creation, where an unset version
        // leaves the member out.
        api.Finalizar(15, 0);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 3);
        QCOMPARE(novas.at(0).Metodo, QByteArray("DELETE"));
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/ajustes-estoque/15?versao=3"));
        QCOMPARE(novas.at(1).Corpo, QByteArray("{\"versao\":3}"));
        QCOMPARE(novas.at(2).Corpo, QByteArray("{\"versao\":0}"));
        // A status other than the expected one is the server's own error.
        Servidor().Rotear(
            "DELETE", "/v1/ajustes-estoque/15?versao=2",
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"VERSAO\",\"mensagem\":\"Desatualizado.\"}"));
        // Caught by hand and not through Falha because the status code is what matters here. QFAIL
        // covers the case where the call returns normally.
        try {
            api.Excluir(15, 2);
            QFAIL("a exclusão desatualizada passou");
        } catch (const EHTTPErro &erro) {
            QCOMPARE(erro.CodigoStatusHTTP(), 409);
        }
    }

    // A document above 2^31 listed, opened and finished, in both families.
    void idDe64Bits_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("ajuste") << int(TFamilia::Ajuste);
        QTest::newRow("estoque inicial") << int(TFamilia::EstoqueInicial);
    }

    void idDe64Bits()
    {
        // The int holds a TFamilia value put there by the _data slot, so the cast below restores
        // it exactly.
        QFETCH(int, familia);
        const TFamilia f = TFamilia(familia);
        // The definition's route starts with a slash: for an adjustment this gives
        // /v1/ajustes-estoque.
        const QByteArray rota = "/v1" + Utf8(Acesso(f).Rota);
        // Turns the pending fixture into a finished one: situation F, finisher 9 and an instant. A
        // plain replace that matches nothing stays silent, unlike Trocar; the comparisons on the
        // finished document further down would show it.
        QByteArray finalizado = DocumentoJSON(f);
        finalizado.replace("\"situacao\":\"P\"", "\"situacao\":\"F\"")
            .replace("\"id_usuario_finalizacao\":null,\"nome_usuario_finalizacao\":null",
                     "\"id_usuario_finalizacao\":9,\"nome_usuario_finalizacao\":\"maria\"")
            .replace("\"finalizado_em_utc\":null", "\"finalizado_em_utc\":\"2026-12-10T12:00:00Z\"");
        // Empty filters are still part of the query, as parameters with no value, so the route has
        // to include them.
        Servidor().Rotear("GET", rota + "?pagina=1&tamanho_pagina=50&pesquisa=&situacao=",
                          TRespostaRoteirizada::Json(200, ListaJSON(f)));
        Servidor().Rotear("GET", rota + "/3000000001", TRespostaRoteirizada::Json(200, DocumentoJSON(f)));
        Servidor().Rotear("POST", rota + "/3000000001/finalizar",
                          TRespostaRoteirizada::Json(200, finalizado));
        const std::unique_ptr<TDocumentoEstoqueAcessoRemoto> api = Cliente(f);

        const TDocumentoEstoquePagina pagina = api->Listar(1, 50, QString(), QString());
        QCOMPARE(pagina.Documentos.size(), 1);
        QVERIFY(pagina.TemProximaPagina);
        const TDocumentoEstoqueItemListagem &linha = pagina.Documentos.first();
        QCOMPARE(linha.Id, 3000000001);
        QCOMPARE(linha.Situacao, CSituacaoDocumentoEstoqueFinalizado);
        QCOMPARE(linha.Texto, u"Quebra"_s);
        QCOMPARE(linha.QuantidadeItens, 2);
        QCOMPARE(linha.Versao, 4);
        // The id comes from the list row, so it passes through listing, opening and finishing
        // without being typed again.
        const TDocumentoEstoque aberto = api->Obter(linha.Id);
        QCOMPARE(aberto.Id, 3000000001);
        QCOMPARE(aberto.UUID, u"9b1c"_s);
        QCOMPARE(aberto.IdUnidade, 2);
        QCOMPARE(aberto.OcorridoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 30), QTimeZone::utc()));
        // Sends the version of the opened document, 3, and not the 4 of the list row. The body
        // compared at the end tells the two apart.
        const TDocumentoEstoque fechado = api->Finalizar(aberto.Id, aberto.Versao);
        QCOMPARE(fechado.Situacao, CSituacaoDocumentoEstoqueFinalizado);
        QCOMPARE(fechado.IdUsuarioFinalizacao, 9);
        QCOMPARE(fechado.FinalizadoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(12, 0), QTimeZone::utc()));
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 3);
        QCOMPARE(novas.at(1).Alvo, rota + "/3000000001");
        QCOMPARE(novas.at(2).Alvo, rota + "/3000000001/finalizar");
        QCOMPARE(novas.at(2).Corpo, QByteArray("{\"versao\":3}"));
    }

    // The list's query in its order, every value URL-encoded; the options' routes.
    void consultas()
    {
        // One wildcard answer serves all four calls. It carries "tem_proxima_pagina" because the
        // list reader refuses a body without it.
        Servidor().Rotear("GET", "/v1/*",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[],\"tem_proxima_pagina\":false}"));
        // The search text holds characters that would break the query if left raw: the & would
        // start another parameter. Encoded, ã becomes its two UTF-8 bytes %C3%A3, the space %20,
        // the & %26 and the slash %2F.
        Cliente(TFamilia::Ajuste)->Listar(2, 50, u"São & 1/2"_s, u"P"_s);
        // The client sends the surrounding spaces as given, %20x%20. Trimming belongs to the
        // search source, as fontePesquisa shows with " para ".
        Cliente(TFamilia::EstoqueInicial)->Listar(1, 20, u" x "_s, u"F"_s);
        const QList<TDocumentoEstoqueOpcaoLocal> locais = Cliente(TFamilia::Ajuste)->ListarLocaisAtivos();
        Cliente(TFamilia::EstoqueInicial)->ListarProdutosAtivos(u"caixa ç"_s);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 4);
        QCOMPARE(
            novas.at(0).Alvo,
            QByteArray(
                "/v1/ajustes-estoque?pagina=2&tamanho_pagina=50&pesquisa=S%C3%A3o%20%26%201%2F2&situacao=P"));
        QCOMPARE(novas.at(1).Alvo,
                 QByteArray("/v1/estoques-iniciais?pagina=1&tamanho_pagina=20&pesquisa=%20x%20&situacao=F"));
        QCOMPARE(novas.at(2).Alvo, QByteArray("/v1/ajustes-estoque/opcoes-locais"));
        QCOMPARE(novas.at(3).Alvo,
                 QByteArray("/v1/estoques-iniciais/opcoes-produtos?pesquisa=caixa%20%C3%A7"));
        QVERIFY(locais.isEmpty());
    }

    // Checks the values read from filled option lists, where consultas checks only the routes. A
    // location option names its code "codigo", not "codigo_local_estoque" as the documents do.
    void opcoesLidas()
    {
        Servidor().Rotear("GET", "/v1/ajustes-estoque/opcoes-locais",
                          TRespostaRoteirizada::Json(200,
                                                     "{\"dados\":[{\"id_local_estoque\":4,\"codigo\":\"CD\","
                                                     "\"descricao_local_estoque\":\"Central\"}]}"));
        Servidor().Rotear("GET", "/v1/ajustes-estoque/opcoes-produtos?pesquisa=",
                          TRespostaRoteirizada::Json(200, CProdutosJSON));
        const std::unique_ptr<TDocumentoEstoqueAcessoRemoto> api = Cliente(TFamilia::Ajuste);
        const QList<TDocumentoEstoqueOpcaoLocal> locais = api->ListarLocaisAtivos();
        QCOMPARE(locais.size(), 1);
        QCOMPARE(locais.first().Codigo, u"CD"_s);
        QCOMPARE(locais.first().Descricao, u"Central"_s);
        const QList<TDocumentoEstoqueOpcaoProduto> produtos = api->ListarProdutosAtivos(QString());
        QCOMPARE(produtos.size(), 1);
        QVERIFY(produtos.first().Rastreabilidade.ControlaLote);
        // Lot control is true and expiry control false in the fixture, so a reader that mixed up
        // the two flags would be noticed.
        QVERIFY(!produtos.first().Rastreabilidade.ControlaValidade);
        QCOMPARE(produtos.first().Apresentacoes.size(), 1);
        QCOMPARE(produtos.first().Apresentacoes.first().FatorConversao.ParaTextoInvariante(), u"12"_s);
        QCOMPARE(produtos.first().Apresentacoes.first().SiglaUnidadeMedida, u"CX"_s);
    }

    // Hands out row numbers of CasosFalha, so a row added to that list becomes a test with its own
    // name without any change here.
    void falhasDeLeitura_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFalha().size(); ++i)
            QTest::newRow(CasosFalha().at(i).Nome) << i;
    }

    void falhasDeLeitura()
    {
        QFETCH(int, caso);
        const TCasoFalha &linha = CasosFalha().at(caso);
        // The wildcard answers whichever GET the row leads to, so the row does not need to know
        // its route.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, linha.Corpo));
        const std::unique_ptr<TDocumentoEstoqueAcessoRemoto> api = Cliente(linha.Familia);
        // The results are discarded; only what the call raises is compared. Client creation stays
        // outside the action, so an error there is not mistaken for a reading failure.
        const QString obtido = Falha([&] {
            // There is no default branch: an operation added without a case would call nothing,
            // Falha would return SemExcecao() and the row would fail.
            switch (linha.Operacao) {
            case TOperacao::Obter:
                // The id asked for need not match the 3000000001 of the body; documentoBaseLido
                // makes the same call with the unaltered fixture and nothing is raised.
                api->Obter(1);
                break;
            case TOperacao::Listar:
                api->Listar(1, 50, QString(), QString());
                break;
            case TOperacao::Locais:
                api->ListarLocaisAtivos();
                break;
            case TOperacao::Produtos:
                api->ListarProdutosAtivos(u"x"_s);
                break;
            }
        });
        QCOMPARE(obtido, linha.Esperado);
    }

    // The fixture itself reads in both families: every failure above is the one change it names.
    void documentoBaseLido()
    {
        for (TFamilia f : {TFamilia::Ajuste, TFamilia::EstoqueInicial}) {
            // The second pass registers the same route again and depends on the new answer taking
            // over: the adjustment's null cost would be refused by the initial stock client.
            Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, DocumentoJSON(f)));
            QCOMPARE(Falha([&] { Cliente(f)->Obter(1); }), SemExcecao());
        }
    }

    // A source without a client is refused in its constructor, before any search. The message has
    // to be exactly the name of the missing argument.
    void fonteSemCliente()
    {
        QCOMPARE(MensagemDaFalha<EArgumentNilException>(
                     [] { TDocumentoEstoqueProdutoFontePesquisa fonte(nullptr); }),
                 u"AAPI"_s);
    }

    // Codes that are no product id find nothing without a request; 42 is asked once, then found in the
    // cache; a code the answer does not bring finds nothing after its one query.
    void fontePorCodigo()
    {
        // Replaces the closing of the only product with that closing plus a second product, 420,
        // which has no presentations. The answer then brings two records for one search.
        const QByteArray produtos = Trocar(CProdutosJSON, "]}]}",
                                           "]},{\"id_produto\":420,\"codigo_interno\":\"SKU-420\","
                                           "\"descricao_produto\":\"Porca\",\"controla_lote\":false,"
                                           "\"controla_validade\":false,\"controla_numero_serie\":false,"
                                           "\"apresentacoes\":[]}]}");
        Servidor().Rotear("GET", "/v1/ajustes-estoque/opcoes-produtos?pesquisa=42",
                          TRespostaRoteirizada::Json(200, produtos));
        // Asking for 7 brings the same two products. Neither has the id 7, so a filled answer
        // alone must not count as a match.
        Servidor().Rotear("GET", "/v1/ajustes-estoque/opcoes-produtos?pesquisa=7",
                          TRespostaRoteirizada::Json(200, produtos));
        const TAjusteEstoqueAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        // The source is given the address of the client, which is declared first and so is
        // destroyed after it.
        TAjusteEstoqueProdutoFontePesquisa fonte(&api);
        TItemPesquisa item;
        // Leftover text in the output item: a lookup that finds nothing has to clear the item and
        // not leave earlier data in it.
        item.Descricao = u"sobra"_s;
        // Zero, a negative, letters, an empty text, blanks and a fraction: none is a positive
        // whole number, so each is refused before a request is made.
        for (const QString &codigo : {u"0"_s, u"-4"_s, u"abc"_s, u""_s, u"  "_s, u"4.2"_s}) {
            QVERIFY2(!fonte.ObterPorCodigo(codigo, item), qPrintable(codigo));
            QVERIFY(item.Descricao.isEmpty());
        }
        // Looking up by id an unknown product also returns false without a request, as the count
        // of 0 below confirms. Only the lookup by code goes to the server.
        QVERIFY(!fonte.ObterPorId(3000000001, item));
        QCOMPARE(Novas().size(), 0);

        // The spaces are trimmed before the query, which is why the route ending in pesquisa=42
        // answers it.
        QVERIFY(fonte.ObterPorCodigo(u" 42 "_s, item));
        QCOMPARE(item.Id, 42);
        // The code shown to the search is the product id as text. The internal code SKU-42 goes to
        // the complement.
        QCOMPARE(item.Codigo, u"42"_s);
        QCOMPARE(item.Descricao, u"Parafuso"_s);
        QCOMPARE(item.Complemento, u"SKU-42"_s);
        QVERIFY(item.Campos.isEmpty());
        QCOMPARE(Novas().size(), 1);
        QCOMPARE(Novas().first().Alvo, QByteArray("/v1/ajustes-estoque/opcoes-produtos?pesquisa=42"));
        // Both products of the answer are cached: neither asks again.
        QVERIFY(fonte.ObterPorCodigo(u"42"_s, item));
        // Product 420 was never asked for; it is known because it came in the answer to the search
        // for 42.
        QVERIFY(fonte.ObterPorId(420, item));
        QCOMPARE(item.Descricao, u"Porca"_s);
        QCOMPARE(Novas().size(), 1);

        QVERIFY(!fonte.ObterPorCodigo(u"7"_s, item));
        QCOMPARE(Novas().size(), 2);
        TDocumentoEstoqueOpcaoProduto produto;
        QVERIFY(fonte.ObterProduto(42, produto));
        QCOMPARE(produto.Apresentacoes.size(), 1);
        // The output still holds product 42 from the successful call above. The miss has to reset
        // it, which the id 0 confirms.
        QVERIFY(!fonte.ObterProduto(7, produto));
        QCOMPARE(produto.Id, 0);
    }

    // Page 1 is the whole answer; any other page is empty without a request; a second search replaces the
    // cached record and keeps the others.
    void fontePesquisa()
    {
        // The same product 42 with another description and with factor 10 in place of 12, so the
        // later checks can tell which of the two answers is in the cache.
        const QByteArray outra = Trocar(Trocar(CProdutosJSON, "\"Parafuso\"", "\"Parafuso sextavado\""),
                                        "\"12.000000\"", "\"10.000000\"");
        // The same address answers first with the original product and then with the altered one,
        // in the order of the requests.
        Servidor().RotearSequencia(
            "GET", "/v1/estoques-iniciais/opcoes-produtos?pesquisa=para",
            {TRespostaRoteirizada::Json(200, CProdutosJSON), TRespostaRoteirizada::Json(200, outra)});
        const TEstoqueInicialAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        TEstoqueInicialProdutoFontePesquisa fonte(&api);
        TDocumentoEstoqueOpcaoProduto avulso;
        // Added by hand and absent from both answers, so finding it at the end shows that searches
        // do not empty the cache.
        avulso.Id = 5;
        fonte.AdicionarProduto(avulso);

        const TPaginaPesquisa segunda = fonte.Pesquisar(2, 20, u"para"_s);
        QVERIFY(segunda.Itens.isEmpty());
        QVERIFY(!segunda.TemProximaPagina);
        QCOMPARE(Novas().size(), 0);

        // The page size is 1 and one item comes back, yet no next page is announced: a full page
        // is not taken as a sign that more follow.
        const TPaginaPesquisa primeira = fonte.Pesquisar(1, 1, u" para "_s);
        QCOMPARE(primeira.Itens.size(), 1);
        QVERIFY(!primeira.TemProximaPagina);
        QCOMPARE(primeira.Itens.first().Codigo, u"42"_s);
        // The repeated text goes to the server again, making 2 requests. Searches do not answer
        // from the cache; they only feed it.
        fonte.Pesquisar(1, 1, u"para"_s);
        QCOMPARE(Novas().size(), 2);

        TDocumentoEstoqueOpcaoProduto produto;
        QVERIFY(fonte.ObterProduto(42, produto));
        QCOMPARE(produto.Descricao, u"Parafuso sextavado"_s);
        QCOMPARE(produto.Apresentacoes.first().FatorConversao.ParaTextoInvariante(), u"10"_s);
        QVERIFY(fonte.ObterProduto(5, produto));
    }
};

// Because the Q_OBJECT class is defined in a .cpp, its generated meta-object code has to be
// included in this same unit. The include comes after the namespace closes, since that code
// already names the class with its namespace.
QUELVORA_TESTE_MAIN(tst_documento_estoque_acesso_remoto, TTesteDocumentoEstoqueAcessoRemoto)

} // namespace tst_documento_estoque_acesso_remoto

#include "tst_documento_estoque_acesso_remoto.moc"
