// The supplier divergences: the settlement rules as tables (what is open, the motives a divergence allows,
// the dialog's four checks in order), the client against the fake server byte for byte (the list's query,
// the settlement's body, what the readers refuse), the settlement dialog and the page driven with keys: the
// detail sentences, the button's state and hint, and a settlement registered end to end.
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "purchasing-stock/compra_divergencia_acesso_remoto.h"
#include "purchasing-stock/compra_divergencia_form.h"
#include "purchasing-stock/compra_divergencia_regras.h"
#include "purchasing-stock/compra_divergencia_resolucao_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace tst_compra_divergencia {

namespace {

// Numbers as the screen shows them: a comma between digits is the settings' decimal separator.
QString Local(const QString &ATexto)
{
    // The pattern needs a digit on each side, so commas in running text stay. In "6,500 KG, no
    // valor de 32,50" only the two commas inside the numbers change.
    static const QRegularExpression decimal(u"(\\d),(\\d)"_s);
    // QString::replace changes its object in place, so it works on a copy and the caller's
    // constant stays as written.
    return QString(ATexto).replace(decimal, u"\\1"_s + FormatSettings().DecimalSeparator + u"\\2"_s);
}

// Reads literals with a dot as separator, whatever the regional settings are. Record amounts go
// through here, while text that imitates the screen goes through Local.
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// A shortage of 10 kg of sugar (3 quantity decimals) worth 50,00, 3,5 kg and 17,50 already settled.
const QByteArray CDivergenciaJSON =
    "{\"id_compra_divergencia\":3000000011,\"id_compra_entrada\":3000000002,\"numero_entrada\":41,"
    "\"id_fornecedor\":31,\"nome_fornecedor\":\"Distribuidora "
    "Sul\",\"cpf_cnpj_fornecedor\":\"12345678000190\","
    "\"id_produto\":7,\"codigo_interno\":\"ACU\",\"descricao_produto\":\"A\\u00e7\\u00facar a granel\","
    "\"sigla_unidade_medida\":\"KG\",\"casas_decimais_quantidade\":3,\"sequencia\":2,\"tipo_divergencia\":"
    "\"F\","
    "\"numero_documento\":\"1234\",\"quantidade_base\":\"10.000000\",\"valor_divergente\":\"50.00\","
    "\"quantidade_resolvida\":\"3.500000\",\"valor_resolvido\":\"17.50\",\"id_usuario_reconhecimento\":1,"
    "\"nome_usuario_reconhecimento\":\"Maria\",\"reconhecido_em_utc\":\"2026-12-10T13:30:00Z\","
    "\"observacao\":null,\"resolucoes\":[{\"id_compra_divergencia_resolucao\":5000000001,\"sequencia\":1,"
    "\"motivo\":\"COMPLEMENTO\",\"quantidade_base\":\"3.500000\",\"valor_resolvido\":\"17.50\","
    "\"id_compra_entrada_origem\":3000000005,\"numero_entrada_origem\":55,\"observacao\":\"Veio na nota 55\","
    "\"id_usuario\":1,\"nome_usuario\":\"Maria\",\"resolvido_em_utc\":\"2026-12-11T12:00:00Z\"}]}";

// The first row is a shortage settled in part. The second carries the edge cases: a null internal
// code, no unit key at all, no decimals, a null recognition instant and a settled value (31.00)
// above the divergent one (30.00).
const QByteArray CListaJSON =
    "{\"divergencias\":[{\"id_compra_divergencia\":3000000011,\"id_compra_entrada\":3000000002,"
    "\"numero_entrada\":41,\"id_fornecedor\":31,\"nome_fornecedor\":\"Distribuidora Sul\",\"id_produto\":7,"
    "\"codigo_interno\":\"ACU\",\"descricao_produto\":\"A\\u00e7\\u00facar a granel\","
    "\"sigla_unidade_medida\":\"KG\",\"casas_decimais_quantidade\":3,\"tipo_divergencia\":\"F\","
    "\"quantidade_base\":\"10.000000\",\"valor_divergente\":\"50.00\",\"quantidade_resolvida\":\"3.500000\","
    "\"valor_resolvido\":\"17.50\",\"reconhecido_em_utc\":\"2026-12-10T13:30:00Z\"},"
    "{\"id_compra_divergencia\":3000000012,\"id_compra_entrada\":3000000002,\"numero_entrada\":41,"
    "\"id_fornecedor\":31,\"nome_fornecedor\":\"Distribuidora Sul\",\"id_produto\":8,\"codigo_interno\":null,"
    "\"descricao_produto\":\"Caf\\u00e9\",\"casas_decimais_quantidade\":0,\"tipo_divergencia\":\"S\","
    "\"quantidade_base\":\"2.000000\",\"valor_divergente\":\"30.00\",\"quantidade_resolvida\":\"2.000000\","
    "\"valor_resolvido\":\"31.00\",\"reconhecido_em_utc\":null}],\"tem_proxima_pagina\":false}";

// The one entry the page can offer as origin of a settlement. Its id is above 2147483647, so it
// would not survive a signed 32-bit integer on its way to the request body.
const QByteArray CEntradasJSON =
    "{\"dados\":[{\"id_compra_entrada\":3000000005,\"numero_entrada\":55,\"id_fornecedor\":31,"
    "\"nome_fornecedor\":\"Distribuidora "
    "Sul\",\"situacao\":\"F\",\"valor_total\":\"10.00\",\"versao\":3}],\"tem_proxima_pagina\":false}";

// Builds the record in memory, with the same sugar data as the JSON above, so the rules and the
// dialog can be tested without a request. Only the type, the amounts and the decimals vary.
TCompraDivergencia Divergencia(const char *ATipo, const char *ABase, const char *AResolvida,
                               const char *AValor, const char *AValorResolvido, int ACasas = 3)
{
    TCompraDivergencia divergencia;
    divergencia.Id = 3000000011;
    divergencia.TipoDivergencia = QString::fromLatin1(ATipo);
    divergencia.QuantidadeBase = D(ABase);
    divergencia.QuantidadeResolvida = D(AResolvida);
    divergencia.ValorDivergente = D(AValor);
    divergencia.ValorResolvido = D(AValorResolvido);
    divergencia.CasasDecimaisQuantidade = ACasas;
    divergencia.SiglaUnidadeMedida = u"KG"_s;
    divergencia.DescricaoProduto = u"Açúcar a granel"_s;
    divergencia.NumeroEntrada = 41;
    divergencia.NumeroDocumento = u"1234"_s;
    divergencia.NomeUsuarioReconhecimento = u"Maria"_s;
    divergencia.ReconhecidoEmUtc = QDateTime(QDate(2026, 12, 10), QTime(13, 30), Qt::UTC);
    return divergencia;
}

// One row of the settlement table: what the user types and one expected text for either outcome.
// An accepted body starts with "{" and a refusal with a field name, so the two can't be mistaken
// for each other.
struct TCasoAcerto
{
    const char *Nome;
    const char *Tipo;
    QString Motivo;
    QString Quantidade; // "," is the decimal separator
    QString Valor;
    // 0 means no origin entry, and the expected body then has no id_compra_entrada_origem key at
    // all, rather than a zero.
    qint64 Entrada;
    QString Observacao;
    // Refused: "<field>: <message>"; accepted: the body the client would send.
    QByteArray Esperado;
};

// The bytes are UTF-8 written as escapes, because the refusal's message is converted with toUtf8
// before the comparison.
const QByteArray CMaior =
    "quantidade: O acerto \xc3\xa9 maior do que o saldo em aberto da diverg\xc3\xaancia.";
// The literal is split after \xb5 because the next letter, "e", is also a hexadecimal digit. In
// one piece the escape would run on as \xb5e, which doesn't fit in a char.
const QByteArray CPressupoe = "observacao: Esse motivo pressup\xc3\xb5"
                              "e mercadoria ou nota nova. Aponte a "
                              "entrada que resolveu, ou escreva o que aconteceu.";

// 10 with 3,5 settled is 6,5 open; 50,00 with 17,50 settled is 32,50 open.
const QList<TCasoAcerto> &CasosAcerto()
{
    // Each limit is tried close to its edge: 6,5 passes and 6,6 doesn't, 32,50 passes and 32,51
    // doesn't. Too many decimals (0,0000001 or 1,005) are refused, not rounded. "sem motivo" is
    // wrong in the motive, the quantity and the value at once, and the motive must be the one
    // reported, which fixes the order of the checks.
    static const QList<TCasoAcerto> casos = {
        {"saldo inteiro", "F", u"ABATIMENTO"_s, u"6,500"_s, u"32,50"_s, 0, QString(),
         "{\"motivo\":\"ABATIMENTO\",\"quantidade_base\":\"6.500000\",\"valor_resolvido\":\"32.50\"}"},
        {"acima do saldo", "F", u"ABATIMENTO"_s, u"6,6"_s, u"1"_s, 0, QString(), CMaior},
        {"exatamente o saldo", "F", u"ABATIMENTO"_s, u" 6,5 "_s, u"1"_s, 0, QString(),
         "{\"motivo\":\"ABATIMENTO\",\"quantidade_base\":\"6.500000\",\"valor_resolvido\":\"1.00\"}"},
        {"valor zero", "F", u"CREDITO"_s, u"1"_s, u"0"_s, 0, QString(),
         "{\"motivo\":\"CREDITO\",\"quantidade_base\":\"1.000000\",\"valor_resolvido\":\"0.00\"}"},
        {"quantidade zero", "F", u"CREDITO"_s, u"0"_s, u"1"_s, 0, QString(),
         "quantidade: Informe quanto est\xc3\xa1 sendo acertado."},
        {"quantidade ilegível", "F", u"CREDITO"_s, u"seis"_s, u"1"_s, 0, QString(),
         "quantidade: Informe quanto est\xc3\xa1 sendo acertado."},
        {"sete casas", "F", u"CREDITO"_s, u"0,0000001"_s, u"1"_s, 0, QString(),
         "quantidade: Informe quanto est\xc3\xa1 sendo acertado."},
        {"valor negativo", "F", u"CREDITO"_s, u"1"_s, u"-1"_s, 0, QString(),
         "valor: Informe o valor acertado."},
        {"valor de três casas", "F", u"CREDITO"_s, u"1"_s, u"1,005"_s, 0, QString(),
         "valor: Informe o valor acertado."},
        {"valor acima do aberto", "F", u"CREDITO"_s, u"1"_s, u"32,51"_s, 0, QString(),
         "valor: O valor acertado \xc3\xa9 maior do que o valor em aberto."},
        {"sem motivo", "F", QString(), u"seis"_s, u"-1"_s, 0, QString(),
         "motivo: Informe o que aconteceu com o fornecedor."},
        {"desfeita sem entrada nem observação", "F", u"DESFAZIMENTO"_s, u"1"_s, u"1"_s, 0, u"   "_s,
         CPressupoe},
        {"desfeita com observação", "F", u"DESFAZIMENTO"_s, u"1"_s, u"1"_s, 0, u" Notas refeitas \n"_s,
         "{\"motivo\":\"DESFAZIMENTO\",\"quantidade_base\":\"1.000000\",\"valor_resolvido\":\"1.00\","
         "\"observacao\":\"Notas refeitas\"}"},
        {"complemento com a entrada", "F", u"COMPLEMENTO"_s, u"1"_s, u"1"_s, 3000000005, QString(),
         "{\"motivo\":\"COMPLEMENTO\",\"quantidade_base\":\"1.000000\",\"valor_resolvido\":\"1.00\","
         "\"id_compra_entrada_origem\":3000000005}"},
        {"nota complementar sem nada", "S", u"NOTA_COMPLEMENTAR"_s, u"1"_s, u"1"_s, 0, QString(), CPressupoe},
        {"crédito sem entrada nem observação", "F", u"CREDITO"_s, u"1"_s, u"1"_s, 0, QString(),
         "{\"motivo\":\"CREDITO\",\"quantidade_base\":\"1.000000\",\"valor_resolvido\":\"1.00\"}"},
    };
    // The list is static, so the reference stays valid after the call. acerto keeps a reference to
    // one of its rows while it runs.
    return casos;
}

// Gives the refused field the prefix used in the expected texts, so a right message on the wrong
// field still fails the row.
QByteArray NomeCampo(TCampoAcerto ACampo)
{
    switch (ACampo) {
    case TCampoAcerto::Motivo:
        return "motivo";
    case TCampoAcerto::Quantidade:
        return "quantidade";
    case TCampoAcerto::Valor:
        return "valor";
    case TCampoAcerto::Observacao:
        return "observacao";
    }
    // Reached only by a value outside the enumeration. The empty prefix then gives ": message",
    // which matches no row of the table.
    return {};
}

// One answer with status 200 whose body the client must refuse, together with the start of the
// failure it must raise.
struct TCasoFalha
{
    const char *Nome;
    // Chooses the reader under test: true sends the body through Listar, false through Obter.
    bool Lista;
    QByteArray Corpo;
    // Compared as a prefix. A row may stop after the exception's class when the rest of the
    // message is not part of what it fixes.
    QString Esperado;
};

// Most bodies are the valid fixtures with a single passage changed, so the refusal can be put down
// to that change. The list is built again on each call.
QList<TCasoFalha> CasosFalha()
{
    // Two kinds of failure are told apart. A body or a row that is not an object is an EHTTPErro
    // with RESPOSTA_INVALIDA, even though the status is 200; a missing or mistyped field is an
    // EJSONParseException.
    const QString invalidaLista =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de divergências inválida."_s;
    const QString invalida = u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma divergência inválida."_s;
    return {
        {"lista que não é objeto", true, "[]", invalidaLista},
        {"linha que não é objeto", true, "{\"divergencias\":[1],\"tem_proxima_pagina\":false}",
         invalidaLista},
        {"lista sem próxima página", true, TrocarTrecho(CListaJSON, ",\"tem_proxima_pagina\":false", ""),
         u"EJSONParseException: "_s},
        // The flag is read first: a list wrong in both is refused for it.
        {"lista sem próxima página e linha que não é objeto", true, "{\"divergencias\":[1]}",
         u"EJSONParseException: "_s},
        {"divergências em texto", true, "{\"divergencias\":\"x\",\"tem_proxima_pagina\":false}",
         u"EJSONParseException: "_s},
        {"linha sem fornecedor", true,
         TrocarTrecho(CListaJSON, "\"nome_fornecedor\":\"Distribuidora Sul\",\"id_produto\":7",
                      "\"id_produto\":7"),
         u"EJSONParseException: "_s},
        {"divergência que não é objeto", false, "\"x\"", invalida},
        {"acerto que não é objeto", false,
         TrocarTrecho(CDivergenciaJSON, "\"resolucoes\":[{", "\"resolucoes\":[1,{"), invalida},
        {"quantidade com sete casas", false,
         TrocarTrecho(CDivergenciaJSON, "\"quantidade_base\":\"10.000000\"",
                      "\"quantidade_base\":\"10.0000001\""),
         u"EJSONParseException: Campo inválido: quantidade_base."_s},
        {"entrada de origem em texto", false,
         TrocarTrecho(CDivergenciaJSON, "\"id_compra_entrada_origem\":3000000005",
                      "\"id_compra_entrada_origem\":\"3000000005\""),
         u"EJSONParseException: "_s},
        {"reconhecimento que não é instante", false,
         TrocarTrecho(CDivergenciaJSON, "\"2026-12-10T13:30:00Z\"", "\"ontem\""), u"EJSONParseException: "_s},
        {"sem usuário do reconhecimento", false,
         TrocarTrecho(CDivergenciaJSON, "\"id_usuario_reconhecimento\":1,", ""), u"EJSONParseException: "_s},
    };
}

} // namespace

// Qt Test runs the private slots: initTestCase and cleanupTestCase once, init and cleanup around
// each test and each data row, and a slot ending in _data fills the table of the slot it is named
// after. The session and its fake server last for the whole run, while the routes, the page and
// the request mark start afresh each time.
class TTesteCompraDivergencia final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Owned here and created with the session's HTTP client, so it must be destroyed before the
    // session. cleanup does that, and the order of these two fields does it again when the object
    // is destroyed.
    std::unique_ptr<TCompraDivergenciaForm> FPagina;
    // How many requests the server had recorded at the last Marcar. With a mark of 5 and 8
    // requests recorded, Novas returns the last three.
    int FMarca = 0;

    // Dereferences the session, so it can be used only between initTestCase and cleanupTestCase.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Builds a new client on each call, with the session's context as it is at that moment, so no
    // test keeps client state from another.
    TCompraDivergenciaAcessoRemoto Cliente() const
    {
        return TCompraDivergenciaAcessoRemoto(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
    }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    // "METHOD target body" of every request since the mark, the session's own left out.
    QStringList Pedidos()
    {
        // A token refresh may fall between two calls of a test. If it were counted, the exact
        // comparisons of request lists would depend on when it happened.
        QStringList pedidos;
        for (const TRequisicaoGravada &r : Novas())
            if (!r.Alvo.startsWith("/v1/auth"))
                pedidos.append(
                    QString::fromUtf8(r.Metodo + ' ' + r.Alvo + (r.Corpo.isEmpty() ? "" : " " + r.Corpo)));
        return pedidos;
    }

    // The page as the menu opens it, with APermissoes (none: the administrator).
    void Abrir(const QStringList &APermissoes = {})
    {
        // The routes come before the page because the page searches as soon as it opens, and that
        // first request already needs an answer.
        Servidor().Rotear("GET", "/v1/compras/divergencias?*", TRespostaRoteirizada::Json(200, CListaJSON));
        Servidor().Rotear("GET", "/v1/compras/divergencias/3000000011",
                          TRespostaRoteirizada::Json(200, CDivergenciaJSON));
        // The second row's detail is the same record turned into a surplus with 10.5 settled of
        // 10, so no quantity is open while 50.00 less 17.50 leaves 32.50 in value. The id inside
        // the body stays 3000000011.
        Servidor().Rotear("GET", "/v1/compras/divergencias/3000000012",
                          TRespostaRoteirizada::Json(
                              200, TrocarTrecho(TrocarTrecho(CDivergenciaJSON, "\"tipo_divergencia\":\"F\"",
                                                             "\"tipo_divergencia\":\"S\""),
                                                "\"quantidade_resolvida\":\"3.500000\"",
                                                "\"quantidade_resolvida\":\"10.500000\"")));
        Servidor().Rotear("GET", "/v1/compras/entradas?*", TRespostaRoteirizada::Json(200, CEntradasJSON));
        // The registry is shared by the whole program, so it is emptied before this page is
        // registered. The creation below can then find only this registration.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaComPermissoes<TCompraDivergenciaForm>();
        // Marked before the page exists, so the search it makes on opening counts among the new
        // requests. pagina checks that search.
        Marcar();
        TJanelaPrincipalPagina pagina;
        // An empty permission list doubles as the administrator flag, so a test of a missing right
        // has to pass at least one other permission. A failed QVERIFY here leaves only this
        // helper: the test is marked as failed, but its caller goes on.
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"compras-divergencias"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, APermissoes.isEmpty(), pagina));
        QCOMPARE(pagina.Titulo, u"Divergências"_s);
        // The cast holds because the only page registered is this form. From here FPagina owns it.
        FPagina.reset(static_cast<TCompraDivergenciaForm *>(pagina.Formulario));
        // A fixed size gives the rows a known place on screen, which Selecionar needs in order to
        // click on them.
        FPagina->resize(1366, 768);
        FPagina->show();
        // Qt gives keyboard focus only inside the active window. Without this and the wait below,
        // the focus checks and the Enter key in the search would depend on the desktop.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    // Selects with a real mouse click, so the page reacts through its own signals as it does for a
    // user. The row must exist and have an item in column 1.
    void Selecionar(int ALinha)
    {
        QTableWidget *grade = FPagina->grdDivergencias;
        grade->setFocus();
        // visualItemRect answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the table itself.
        const QRect celula = grade->visualItemRect(grade->item(ALinha, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // Makes the C library read TZ again. POSIX counts the offset westwards, so "<-03>3" is
        // UTC-3 and 13:30Z appears on the page as 10:30.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Routes set by the previous test go away, so an answer such as the 409 in registrarAcerto
        // can't reach the next one.
        Servidor().LimparRotas();
        // Clearing the routes removes this one too, and the session needs it whenever it renews
        // its token.
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        Marcar();
    }
    // Qt Test calls this after a failed test as well. direito also calls it by hand, to open a
    // second page within the same test.
    void cleanup()
    {
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // What is open never goes below zero in the record, whatever was settled beyond the divergence.
    void pendente_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("resolvida");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("valorResolvido");
        QTest::addColumn<QString>("esperado"); // quantity | value | pending | settled | partly
        // 10 less 3.5 leaves 6.5 and 50 less 17.5 leaves 32.5: pending and partly settled, but not
        // settled.
        QTest::newRow("parte acertada") << u"10"_s << u"3.5"_s << u"50"_s << u"17.5"_s << u"6.5|32.5|1|0|1"_s;
        QTest::newRow("nada acertado") << u"2"_s << u"0"_s << u"30"_s << u"0"_s << u"2|30|1|0|0"_s;
        QTest::newRow("tudo acertado") << u"2"_s << u"2"_s << u"30"_s << u"30"_s << u"0|0|0|1|0"_s;
        QTest::newRow("acerto além da divergência")
            << u"2"_s << u"2.5"_s << u"30"_s << u"31"_s << u"0|0|0|1|0"_s;
        // 30 less 31 is held at 0, but 1 of quantity is still open, so the divergence stays
        // pending. Having no value left open does not settle it.
        QTest::newRow("só o valor além") << u"2"_s << u"1"_s << u"30"_s << u"31"_s << u"1|0|1|0|1"_s;
    }
    void pendente()
    {
        QFETCH(QString, base);
        QFETCH(QString, resolvida);
        QFETCH(QString, valor);
        QFETCH(QString, valorResolvido);
        QFETCH(QString, esperado);
        TCompraDivergencia divergencia;
        divergencia.QuantidadeBase = TNumeroDecimal::DeTextoInvariante(base);
        divergencia.QuantidadeResolvida = TNumeroDecimal::DeTextoInvariante(resolvida);
        divergencia.ValorDivergente = TNumeroDecimal::DeTextoInvariante(valor);
        divergencia.ValorResolvido = TNumeroDecimal::DeTextoInvariante(valorResolvido);
        // The five results are joined into one text, so a failure shows them all side by side
        // instead of stopping at the first difference. The booleans come out as 1 or 0.
        const QString obtido =
            QStringList{divergencia.QuantidadePendente().ParaTextoInvariante(),
                        divergencia.ValorPendente().ParaTextoInvariante(),
                        QString::number(divergencia.Pendente()), QString::number(divergencia.Resolvida()),
                        QString::number(divergencia.ParcialmenteResolvida())}
                .join(u'|');
        QCOMPARE(obtido, esperado);
    }

    // The motives each type allows, in the dialog's order, and the names each place gives a code.
    void motivos()
    {
        QCOMPARE(MotivosPermitidosParaTipo(u"S"_s),
                 (QStringList{u"NOTA_COMPLEMENTAR"_s, u"DEVOLUCAO"_s, u"DESFAZIMENTO"_s}));
        // The dialog lists the motives in this order and the tests below choose them by position:
        // 1 is ABATIMENTO, 2 is CREDITO and 5 is DESFAZIMENTO. A change of order here changes what
        // those tests send.
        QCOMPARE(MotivosPermitidosParaTipo(u"F"_s),
                 (QStringList{u"COMPLEMENTO"_s, u"ABATIMENTO"_s, u"CREDITO"_s, u"REEMBOLSO"_s,
                              u"SUBSTITUICAO"_s, u"DESFAZIMENTO"_s}));
        // A code outside the known motives is not allowed for a type.
        QVERIFY(!AcertoPermitidoParaTipo(u"OUTRO"_s, u"F"_s));
        QCOMPARE(RotuloHistoricoAcerto(u"NOTA_COMPLEMENTAR"_s), u"Nota complementar"_s);
        QCOMPARE(RotuloDialogoAcerto(u"NOTA_COMPLEMENTAR"_s), u"Nota complementar recebida"_s);
        // An unknown code is shown as it stands, so a history row with a motive this program
        // doesn't know still has a text.
        QCOMPARE(RotuloHistoricoAcerto(u"OUTRO"_s), u"OUTRO"_s);
        QCOMPARE(AjudaMotivoAcerto(QString()), QString());
    }

    void acerto_data()
    {
        // Only the row's index goes through Qt Test's table. acerto looks the row up again, which
        // works because both read the same static list.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosAcerto().size(); ++i)
            QTest::newRow(CasosAcerto().at(i).Nome) << i;
    }
    void acerto()
    {
        QFETCH(int, caso);
        const TCasoAcerto &linha = CasosAcerto().at(caso);
        // Each row is judged against the same balance: 10 less 3.5 leaves 6.5 in quantity, and 50
        // less 17.5 leaves 32.50 in value.
        const TCompraDivergencia divergencia = Divergencia(linha.Tipo, "10", "3.5", "50", "17.5");
        // The amounts stay as text in the settings' format, because reading what was typed is part
        // of what VerificarAcerto is tested for.
        const TAcertoDigitado digitado{linha.Motivo, Local(linha.Quantidade), Local(linha.Valor),
                                       linha.Entrada, linha.Observacao};
        TCompraDivergenciaGravacaoAcerto dados;
        // One call both judges and converts. dados is used only when there is no refusal, and then
        // it holds the parsed numbers and the trimmed note.
        const std::optional<TRecusaAcerto> recusa = VerificarAcerto(divergencia, digitado, dados);
        const QByteArray obtido = recusa ? NomeCampo(recusa->Campo) + ": " + recusa->Mensagem.toUtf8()
                                         : TCompraDivergenciaAcessoRemoto::DadosAcertoJSON(dados).toUtf8();
        QCOMPARE(obtido, linha.Esperado);
    }

    // The list's query: each filter only when given, the search encoded, the supplier only above 0.
    void listagem_data()
    {
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("fornecedor");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QByteArray>("alvo");
        // The page and its size are sent even when no filter is given.
        QTest::newRow("sem filtros") << QString() << QString() << QString() << 0 << 1
                                     << QByteArray("/v1/compras/divergencias?pagina=1&tamanho_pagina=200");
        // The "&" in the search must travel as %26, or it would end the parameter and start
        // another. The target is compared whole, so the order of the parameters counts too.
        QTest::newRow("todos") << u"açúcar & sul"_s << u"P"_s << u"F"_s << 31 << 2
                               << QByteArray(
                                      "/v1/compras/divergencias?pagina=2&tamanho_pagina=200&pesquisa="
                                      "a%C3%A7%C3%BAcar%20%26%20sul&situacao=P&tipo=F&id_fornecedor=31");
        // A supplier of -1 is left out just as 0 is.
        QTest::newRow("só o tipo") << QString() << QString() << u"S"_s << -1 << 1
                                   << QByteArray(
                                          "/v1/compras/divergencias?pagina=1&tamanho_pagina=200&tipo=S");
    }
    void listagem()
    {
        QFETCH(QString, pesquisa);
        QFETCH(QString, situacao);
        QFETCH(QString, tipo);
        QFETCH(int, fornecedor);
        QFETCH(int, pagina);
        QFETCH(QByteArray, alvo);
        Servidor().Rotear("GET", "/v1/compras/divergencias?*", TRespostaRoteirizada::Json(200, CListaJSON));
        // The server gives the same answer to any query, so the filters can be checked only in the
        // recorded target. The checks on the rows concern the reader.
        const TCompraDivergenciaPagina lida =
            Cliente().Listar(pagina, 200, pesquisa, situacao, tipo, fornecedor);
        QCOMPARE(Servidor().UltimaRequisicao().Alvo, alvo);
        QCOMPARE(lida.Divergencias.size(), 2);
        QCOMPARE(lida.Divergencias.at(0).Id, 3000000011);
        QCOMPARE(lida.Divergencias.at(1).CodigoInterno, QString());      // null
        QCOMPARE(lida.Divergencias.at(1).SiglaUnidadeMedida, QString()); // missing
        // A null instant reads as an invalid date and is accepted. A text that is not an instant,
        // as in CasosFalha, is refused.
        QVERIFY(!lida.Divergencias.at(1).ReconhecidoEmUtc.isValid());
    }

    // One divergence read whole; a list without its rows and a divergence without its history read empty.
    void leitura()
    {
        Servidor().Rotear("GET", "/v1/compras/divergencias/3000000011",
                          TRespostaRoteirizada::Json(200, CDivergenciaJSON));
        const TCompraDivergencia lida = Cliente().Obter(3000000011);
        QCOMPARE(lida.DescricaoProduto, u"Açúcar a granel"_s);
        QCOMPARE(lida.CPFouCNPJFornecedor, u"12345678000190"_s);
        QCOMPARE(lida.Observacao, QString());
        QCOMPARE(lida.QuantidadePendente(), D("6.5"));
        QCOMPARE(lida.Resolucoes.size(), 1);
        QCOMPARE(lida.Resolucoes.first().Id, 5000000001);
        QCOMPARE(lida.Resolucoes.first().IdCompraEntradaOrigem, 3000000005);
        // The "Z" is kept as UTC in the record; the move to local time belongs to the page.
        QCOMPARE(lida.Resolucoes.first().ResolvidoEmUtc,
                 QDateTime(QDate(2026, 12, 11), QTime(12, 0), Qt::UTC));

        // Cuts the body just before "resolucoes" and closes the object again. This gives valid
        // JSON only because that key is the last one in the fixture.
        Servidor().Rotear("GET", "/v1/compras/divergencias/1",
                          TRespostaRoteirizada::Json(
                              200, CDivergenciaJSON.left(CDivergenciaJSON.indexOf(",\"resolucoes\"")) + "}"));
        QVERIFY(Cliente().Obter(1).Resolucoes.isEmpty());
        // Routing the same method and pattern again replaces the earlier answer. The rows may be
        // missing here or null further down, but the next-page flag is present in both, since the
        // reader refuses a list without it.
        Servidor().Rotear("GET", "/v1/compras/divergencias?*",
                          TRespostaRoteirizada::Json(200, "{\"tem_proxima_pagina\":true}"));
        const TCompraDivergenciaPagina vazia = Cliente().Listar(1, 200, QString(), QString(), QString(), 0);
        QVERIFY(vazia.Divergencias.isEmpty());
        QVERIFY(vazia.TemProximaPagina);
        Servidor().Rotear(
            "GET", "/v1/compras/divergencias?*",
            TRespostaRoteirizada::Json(200, "{\"divergencias\":null,\"tem_proxima_pagina\":false}"));
        const TCompraDivergenciaPagina nula = Cliente().Listar(1, 200, QString(), QString(), QString(), 0);
        QVERIFY(nula.Divergencias.isEmpty());
        QVERIFY(!nula.TemProximaPagina);
    }

    // "resolver" answers 201 with the divergence: the body as built, the 64-bit ids whole in path and body.
    void resolver()
    {
        Servidor().Rotear("POST", "/v1/compras/divergencias/3000000011/resolver",
                          TRespostaRoteirizada::Json(201, CDivergenciaJSON));
        TCompraDivergenciaGravacaoAcerto dados;
        dados.Motivo = u"COMPLEMENTO"_s;
        // Quantities leave as text with six decimals and values with two, so 6.5 becomes
        // "6.500000" and 32.5 becomes "32.50".
        dados.QuantidadeBase = D("6.5");
        dados.ValorResolvido = D("32.5");
        dados.IdCompraEntradaOrigem = 3000000005;
        dados.Observacao = u"Nota 55 — ok"_s;
        QCOMPARE(Cliente().Resolver(3000000011, dados).Id, 3000000011);
        QCOMPARE(Pedidos(),
                 QStringList{u"POST /v1/compras/divergencias/3000000011/resolver {\"motivo\":"
                             u"\"COMPLEMENTO\",\"quantidade_base\":\"6.500000\",\"valor_resolvido\":"
                             u"\"32.50\",\"id_compra_entrada_origem\":3000000005,\"observacao\":"
                             u"\"Nota 55 \\u2014 ok\"}"_s});
        // 200 is not what a settlement answers.
        Servidor().Rotear("POST", "/v1/compras/divergencias/3000000011/resolver",
                          TRespostaRoteirizada::Json(200, CDivergenciaJSON));
        // The failure's text carries the status before the colon, so " 200: " shows that the
        // status was what the client refused. The body is the same one accepted with 201 above.
        QVERIFY(DescreverFalhaAPI([&] { Cliente().Resolver(3000000011, dados); }).contains(u" 200: "_s));
    }

    void falhas_data()
    {
        QTest::addColumn<int>("caso");
        const QList<TCasoFalha> casos = CasosFalha();
        for (int i = 0; i < casos.size(); ++i)
            QTest::newRow(casos.at(i).Nome) << i;
    }
    void falhas()
    {
        QFETCH(int, caso);
        // Copied, not held by reference: CasosFalha returns a temporary list, which is gone at the
        // end of this statement.
        const TCasoFalha linha = CasosFalha().at(caso);
        // The wildcard covers the list and the single divergence, so one route serves both kinds
        // of row.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, linha.Corpo));
        const QString obtido = DescreverFalhaAPI([&] {
            if (linha.Lista)
                Cliente().Listar(1, 200, QString(), QString(), QString(), 0);
            else
                Cliente().Obter(1);
        });
        QVERIFY2(obtido.startsWith(linha.Esperado), qPrintable(obtido));
    }

    // The dialog opens with what is open, offers the type's motives with none chosen, the entries with
    // "(nenhuma)" first, and follows the motive with its help; a refusal keeps it open on the refused field.
    void dialogo()
    {
        // Installed before the dialog opens, so the modal is answered by the script instead of
        // waiting for a user.
        TDialogosRoteirizadosInstalados dialogos;
        TCompraDivergencia divergencia = Divergencia("F", "10", "3.5", "50", "17.5");
        TCompraEntradaItemListagem entrada;
        entrada.Id = 3000000005;
        entrada.Numero = 55;
        entrada.NomeFornecedor = u"Distribuidora Sul"_s;
        // The texts are gathered while the dialog is open and compared after it closes. A failed
        // check inside the lambda leaves only the lambda, not the test.
        QStringList lido;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *AAberto) {
                QVERIFY(AtivarDialogo(AAberto));
                auto *dialogo = static_cast<TfrmCompraDivergenciaResolucao *>(AAberto);
                lido << dialogo->windowTitle() << dialogo->lblSubtitulo()->text()
                     << dialogo->lblPendente->text() << dialogo->edtQuantidade->text()
                     << dialogo->edtValor->text() << dialogo->lblUnidade->text()
                     << dialogo->cmbMotivo->currentText() << dialogo->cmbEntrada->currentText()
                     << QString::number(dialogo->cmbMotivo->count()) << dialogo->lblAjudaEntrada->text();
                QCOMPARE(QApplication::focusWidget(), dialogo->cmbMotivo);
                // Confirmed without a motive: refused, the motive in focus.
                RedigitarCampo(dialogo->edtValor, u"-1"_s);
                // The value is already invalid at this point, but the motive is checked first and
                // must be the field reported.
                lido << MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); });
                QCOMPARE(QApplication::focusWidget(), dialogo->cmbMotivo);
                // The list has no blank item: it holds the six motives of a shortage and starts
                // with none chosen, so 5 is the last of them.
                dialogo->cmbMotivo->setCurrentIndex(5); // "Operação desfeita"
                QCOMPARE(dialogo->lblAjudaMotivo->text(),
                         u"Os documentos foram refeitos corretamente, com ou sem retorno da mercadoria."_s);
                RedigitarCampo(dialogo->edtQuantidade, Local(u"6,6"_s));
                // The value is still -1 here. The refusal names the quantity because 6,6 exceeds
                // the 6,5 open and the quantity is checked before the value.
                lido << MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); });
                QCOMPARE(QApplication::focusWidget(), dialogo->edtQuantidade);
                RedigitarCampo(dialogo->edtQuantidade, Local(u"6,5"_s));
                RedigitarCampo(dialogo->edtValor, u"0"_s);
                // This motive needs an origin entry or a note. The entry alone is enough, so the
                // note stays empty.
                SelecionarComboPorId(dialogo->cmbEntrada, 3000000005);
                // Pressing the button takes the dialog's real way out, with its checks and its
                // closing, while the direct calls above only let the refusal's message be read.
                QTest::keyClick(dialogo->btnConfirmar(), Qt::Key_Space);
            });
        });
        // Filled by Execute and read only after the dialog was confirmed.
        TCompraDivergenciaGravacaoAcerto dados;
        bool confirmado = false;
        // Catches what Execute may throw, so an exception appears in the comparison below as a
        // text and confirmado stays false.
        const QString falha = MensagemDaFalha([&] {
            confirmado = TfrmCompraDivergenciaResolucao::Execute(nullptr, divergencia, {entrada}, dados);
        });
        QCOMPARE(falha, SemExcecao());
        QCOMPARE(lido,
                 (QStringList{u"Acerto com o fornecedor"_s, u"Falta de Açúcar a granel na entrada 41."_s,
                              Local(u"Em aberto: 6,500 KG, no valor de 32,50."_s), Local(u"6,500"_s),
                              Local(u"32,50"_s), u"KG"_s, QString(), u"(nenhuma)"_s, u"6"_s,
                              u"Este motivo não pressupõe mercadoria nova. A entrada é opcional."_s,
                              u"Informe o que aconteceu com o fornecedor."_s,
                              u"O acerto é maior do que o saldo em aberto da divergência."_s}));
        QVERIFY(confirmado);
        QCOMPARE(
            TCompraDivergenciaAcessoRemoto::DadosAcertoJSON(dados),
            u"{\"motivo\":\"DESFAZIMENTO\",\"quantidade_base\":\"6.500000\",\"valor_resolvido\":\"0.00\","
            u"\"id_compra_entrada_origem\":3000000005}"_s);
    }

    // The page opens on the first 200 open rows of both types; a row chosen shows its detail and history,
    // and "Registrar acerto" follows the right and what is open.
    void pagina()
    {
        Abrir();
        // The page starts on the open ones (situacao=P). For both types it sends no type at all.
        QCOMPARE(Pedidos(),
                 QStringList{u"GET /v1/compras/divergencias?pagina=1&tamanho_pagina=200&situacao=P"_s});
        QCOMPARE(FPagina->windowTitle(), u"Divergências com Fornecedor"_s);
        QCOMPARE(FPagina->lblStatus->text(), u"2 divergência(s) listada(s)."_s);
        // The value open is the plain difference in the grid: 50,00 less 17,50 gives 32,50, and
        // 30,00 less 31,00 gives -1,00, with no floor at zero as ValorPendente has. The missing
        // unit leaves the space after the 2.
        QCOMPARE(
            TextosLinhasGrade(FPagina->grdDivergencias),
            (QStringList{Local(u"41 | Distribuidora Sul | ACU  Açúcar a granel | Falta | 10,000 KG | 50,00 | "
                               u"32,50 | 10/12/2026 10:30"_s),
                         Local(u"41 | Distribuidora Sul | Café | Sobra | 2  | 30,00 | -1,00 | "_s)}));
        // EstadoBotao gives "-" for a button that is off and "+" for one that is on.
        QCOMPARE(EstadoBotao(FPagina->btnResolver), u"-"_s);
        QCOMPARE(FPagina->btnResolver->toolTip(), u"Selecione uma divergência."_s);

        Marcar();
        Selecionar(0);
        // Selecting a row costs exactly one request. The history comes only with the single
        // divergence, as the list has no settlements.
        QCOMPARE(Pedidos(), QStringList{u"GET /v1/compras/divergencias/3000000011"_s});
        QCOMPARE(
            FPagina->lblDetalhe->text(),
            Local(u"A nota 1234 cobrou 10,000 KG a mais do que chegou, no valor de 50,00. Reconhecida por "
                  u"Maria em 10/12/2026 10:30. Em aberto: 6,500 KG, 32,50."_s));
        QCOMPARE(
            TextosLinhasGrade(FPagina->grdResolucoes),
            QStringList{Local(u"1 | Complemento recebido | 3,500 | 17,50 | 55 | Maria | Veio na nota 55"_s)});
        QCOMPARE(EstadoBotao(FPagina->btnResolver), u"+"_s);
        QCOMPARE(FPagina->btnResolver->toolTip(), u"Registra o que foi acertado com o fornecedor."_s);

        // The surplus settled beyond itself: nothing open, the value open shown as 0 in the detail.
        Selecionar(1);
        QVERIFY(FPagina->lblDetalhe->text().startsWith(u"Chegaram "_s));
        // The quantity comes from the detail, not from the list row, hence three decimals and KG:
        // 10 less 10.5 is held at 0,000. The 32,50 still open in value doesn't turn the button on,
        // because the quantity decides.
        QVERIFY(FPagina->lblDetalhe->text().endsWith(Local(u"Em aberto: 0,000 KG, 32,50."_s)));
        QCOMPARE(EstadoBotao(FPagina->btnResolver), u"-"_s);
        QCOMPARE(FPagina->btnResolver->toolTip(), u"Esta divergência já foi totalmente acertada."_s);

        // Filters: "Todas" and "Falta e sobra" send neither; the search goes trimmed, Enter runs it.
        Marcar();
        // Index 0 takes the situation out of the query and, below, index 2 of the type sends S.
        FPagina->cmbSituacao->setCurrentIndex(0);
        FPagina->cmbTipo->setCurrentIndex(2);
        FPagina->edtPesquisa->setFocus(Qt::TabFocusReason);
        FPagina->edtPesquisa->setText(u"  café  "_s);
        TeclaNaPagina(FPagina.get(), Qt::Key_Return);
        QCOMPARE(Pedidos(), QStringList{u"GET /v1/compras/divergencias?pagina=1&tamanho_pagina=200&pesquisa="
                                        u"caf%C3%A9&tipo=S"_s});
        // The focus stays in the search so another text can be typed at once.
        QCOMPARE(FPagina->edtPesquisa->hasFocus(), true);
        // A new search drops the selection, and an id of 0 means nothing is selected. The detail
        // is emptied with it.
        QCOMPARE(FPagina->Selecionada().Id, 0);
        QCOMPARE(FPagina->lblDetalhe->text(), QString());

        Servidor().Rotear("GET", "/v1/compras/divergencias?*",
                          TRespostaRoteirizada::Json(200, "{\"tem_proxima_pagina\":false}"));
        FPagina->btnAtualizarClick();
        QCOMPARE(FPagina->lblStatus->text(), u"Nenhuma divergência com esse filtro."_s);
        // An empty result still leaves one row in the grid, so rowCount is not the number of
        // divergences.
        QCOMPARE(FPagina->grdDivergencias->rowCount(), 1);
    }

    // Without "COMPRA_DIVERGENCIA.RESOLVER" the button stays off on an open divergence; the right is compared
    // ignoring case.
    void direito()
    {
        // The list is not empty, so Abrir opens the page for an ordinary user and not for the
        // administrator.
        Abrir({u"COMPRA_DIVERGENCIA.CONSULTAR"_s});
        // This divergence has 6,5 open, so only the missing right can keep the button off.
        Selecionar(0);
        QCOMPARE(EstadoBotao(FPagina->btnResolver), u"-"_s);
        // Destroys the first page and empties the registry before the second opening with other
        // permissions.
        cleanup();
        Abrir({u"compra_divergencia.resolver"_s});
        Selecionar(0);
        QCOMPARE(EstadoBotao(FPagina->btnResolver), u"+"_s);
    }

    // A settlement end to end: the supplier's finished entries asked, the dialog filled, the settlement sent,
    // the list read again with nothing selected, and the information box.
    void registrarAcerto()
    {
        Abrir();
        Selecionar(0);
        Servidor().Rotear("POST", "/v1/compras/divergencias/3000000011/resolver",
                          TRespostaRoteirizada::Json(201, CDivergenciaJSON));
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Conduzir(ADialogo, [](QDialog *AAberto) {
                QVERIFY(AtivarDialogo(AAberto));
                auto *dialogo = static_cast<TfrmCompraDivergenciaResolucao *>(AAberto);
                // "(nenhuma)" takes position 0, so the first entry from the server is at 1.
                QCOMPARE(dialogo->cmbEntrada->itemText(1), u"Entrada 55 — Distribuidora Sul"_s);
                // Quantity and value stay as the dialog proposes them, which is the whole balance.
                // That is where the 6.500000 and 32.50 of the body below come from, and this
                // motive needs neither an entry nor a note.
                dialogo->cmbMotivo->setCurrentIndex(2); // "Crédito concedido"
                QTest::keyClick(dialogo->btnConfirmar(), Qt::Key_Space);
            });
        });
        // Marked after the row was selected, so the request for its detail is not among those
        // compared.
        Marcar();
        // The click returns only after the scripted dialog has closed and the settlement has been
        // sent, so the requests can be compared right away.
        FPagina->btnResolver->click();
        QCOMPARE(Pedidos(),
                 (QStringList{
                     u"GET /v1/compras/entradas?pagina=1&tamanho_pagina=200&situacao=F&id_fornecedor=31"_s,
                     u"POST /v1/compras/divergencias/3000000011/resolver {\"motivo\":\"CREDITO\","
                     u"\"quantidade_base\":\"6.500000\",\"valor_resolvido\":\"32.50\"}"_s,
                     u"GET /v1/compras/divergencias?pagina=1&tamanho_pagina=200&situacao=P"_s}));
        QCOMPARE(FPagina->Selecionada().Id, 0);
        const QList<TChamadaDialogo> informacoes =
            dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(informacoes.size(), 1);
        QCOMPARE(informacoes.first().Texto, u"Acerto registrado."_s);

        // A refused settlement leaves the list and the selection as they were.
        Selecionar(0);
        // Replaces the 201 route above. The refusal now comes from the server, after the dialog
        // has accepted the data.
        Servidor().Rotear(
            "POST", "/v1/compras/divergencias/3000000011/resolver",
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"SALDO\",\"mensagem\":\"J\\u00e1 acertada.\"}"));
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Conduzir(ADialogo, [](QDialog *AAberto) {
                QVERIFY(AtivarDialogo(AAberto));
                auto *dialogo = static_cast<TfrmCompraDivergenciaResolucao *>(AAberto);
                // ABATIMENTO needs no entry and no note, so the dialog's own checks pass and the
                // request really goes out.
                dialogo->cmbMotivo->setCurrentIndex(1);
                QTest::keyClick(dialogo->btnConfirmar(), Qt::Key_Space);
            });
        });
        Marcar();
        // The handler is called directly so that its exception reaches MensagemDaFalha. Through
        // click() it would have to cross Qt's signal delivery, which doesn't support exceptions.
        // The text expected is the server's "mensagem".
        QVERIFY(MensagemDaFalha([&] { FPagina->btnResolverClick(); }).contains(u"Já acertada."_s));
        QCOMPARE(FPagina->Selecionada().Id, 3000000011);
        QCOMPARE(Pedidos().size(), 2); // the entries and the refused settlement, no new search
    }
};

QUELVORA_TESTE_MAIN(tst_compra_divergencia, TTesteCompraDivergencia)

} // namespace tst_compra_divergencia

#include "tst_compra_divergencia.moc"
