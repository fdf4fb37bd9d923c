/*
 * Drives the country, state and city register pages through keys and widgets and compares what
 * they show and the exact requests they send. JSON builders make the scripted server's answers,
 * which each test routes before the key that triggers the request; the page then reads them and
 * the test inspects the grid, fields, messages and last request. The validation tests pair a table
 * of rows with one body that counts the POSTs. One test runs against the API simulator instead,
 * where a state saved by the first page is needed by the second. Scripted dialogs record
 * unexpected message boxes, so a silent run can be asserted at the end.
 */
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/grade.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "people/pages/geografia_form.h"
#include "people/places/geografia_fonte_pesquisa.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/people/sessao_simulador_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_geografia_form {

namespace {

// Gives the bare JSON literal, without quotes, for splicing into the bodies below.
QByteArray Booleano(bool AValor)
{
    return AValor ? "true" : "false";
}

// Text arguments are joined into the JSON as they are, so a name must already be escaped where
// JSON needs it. "ativo" is fixed at true: even the answer to a change that switched Ativo off
// says true, and tests of that change must look at the request instead.
QByteArray Pais(int AId, const char *ANome, int ABacen, const char *AISO2, const char *AISO3, bool AEmUso,
                int AVersao)
{
    return "{\"id_pais\":" + QByteArray::number(AId) + ",\"uuid_pais\":\"p-" + QByteArray::number(AId) +
           "\",\"nome_pais\":\"" + ANome + "\",\"codigo_bacen\":" + QByteArray::number(ABacen) +
           ",\"codigo_iso_2\":\"" + AISO2 + "\",\"codigo_iso_3\":\"" + AISO3 +
           "\",\"ativo\":true,\"em_uso\":" + Booleano(AEmUso) + ",\"versao\":" + QByteArray::number(AVersao) +
           "}";
}

// The country is fixed as Brazil, id 1, BACEN 1058 and ISO "BR", whatever state is named. A
// non-ASCII name is passed with a doubled backslash, so that the JSON holds the escape and the
// page's reader decodes it.
QByteArray Estado(int AId, const char *ANome, const char *ASigla, int AIBGE, bool AEmUso, int AVersao)
{
    return "{\"id_estado\":" + QByteArray::number(AId) +
           ",\"id_pais\":1,\"nome_pais\":\"Brasil\",\"codigo_bacen_pais\":1058,\"codigo_iso_2_pais\":\"BR\","
           "\"nome_estado\":\"" +
           ANome + "\",\"sigla_estado\":\"" + ASigla + "\",\"codigo_ibge\":" + QByteArray::number(AIBGE) +
           ",\"ativo\":true,\"em_uso\":" + Booleano(AEmUso) + ",\"versao\":" + QByteArray::number(AVersao) +
           "}";
}

// Every city built here belongs to São Paulo, id 25, even when a test saved it under another
// state. An AIBGE of 0 goes out as the number 0, not as null, which lets a test check how the grid
// shows a city without a code.
QByteArray Cidade(int AId, const char *ANome, int AIBGE, bool AEmUso, int AVersao)
{
    return "{\"id_cidade\":" + QByteArray::number(AId) + ",\"nome_cidade\":\"" + ANome +
           "\",\"sigla_estado\":\"SP\",\"nome_estado\":\"S\\u00e3o "
           "Paulo\",\"id_estado\":25,\"codigo_ibge\":" +
           QByteArray::number(AIBGE) +
           ",\"nome_pais\":\"Brasil\",\"codigo_iso_2_pais\":\"BR\",\"ativo\":true,\"em_uso\":" +
           Booleano(AEmUso) + ",\"versao\":" + QByteArray::number(AVersao) + "}";
}

// Joins ready-made JSON objects into the list answer the pages read. It says there is no next
// page, so the tests using it stay on one page of results.
QByteArray Pagina(const QList<QByteArray> &AItens)
{
    return "{\"dados\":[" + AItens.join(',') + "],\"tem_proxima_pagina\":false}";
}

// Returns the badge's text and its tooltip together, so one comparison covers both. The page must
// have a child named FSeloSituacao, because the result of the search is used directly.
QStringList Situacao(QWidget *APagina)
{
    const TSelo *selo = APagina->findChild<TSelo *>(u"FSeloSituacao"_s);
    return {selo->Texto(), selo->toolTip()};
}

// Collects a whole grid row in column order, taking the width from the grid itself. A column added
// to the country grid therefore changes the length of the list and fails the comparisons.
QStringList Linha(const TPaginaCadastroTeste<TPaisForm> &APagina, int ALinha)
{
    QStringList celulas;
    for (int coluna = 0; coluna < APagina.Grade()->columnCount(); ++coluna)
        celulas.append(APagina.Celula(ALinha, coluna));
    return celulas;
}

// Reads the state of the delete button by its object name. The word "template" is required because
// the type behind the arrow depends on TPagina, and without it the compiler would read the angle
// bracket as a comparison.
template<class TPagina>
bool ExcluirHabilitado(const TPaginaCadastroTeste<TPagina> &APagina)
{
    return APagina->template findChild<TBotao *>(u"btnExcluir"_s)->isEnabled();
}

// Builds a lookup result by hand so a validation test can set the parent place without any search
// request. The state rules are tried through the code ("1058") and the city rules through the
// complement ("BR"); the description is a fixed filler.
TItemPesquisa Item(int AId, const QString &ACodigo, const QString &AComplemento)
{
    TItemPesquisa item;
    item.Id = AId;
    item.Codigo = ACodigo;
    item.Descricao = u"Lugar"_s;
    item.Complemento = AComplemento;
    return item;
}

// The target F5 must produce with the filters untouched: first page, 50 rows, empty search, active
// records. It serves both as the route and as the expected value, so the two can't drift apart.
const QByteArray GListaPaises = "/v1/paises?pagina=1&tamanho_pagina=50&pesquisa=&situacao=ativos";

} // namespace

// Each slot builds its own page, so no state passes from one test to the next. Slots ending in
// _data fill the table for the slot of the same name, which Qt Test then runs once per row.
class TTesteGeografiaForm final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The country register by the keyboard: the list, a country in use (codes locked, no deletion, only the
    // name and Ativo sent changed with its version) and a new country typed in lower case.
    void paisesPeloTeclado()
    {
        TPaginaCadastroTeste<TPaisForm> pagina;
        // The same body answers the list and the single record, so version 4 is what the page
        // holds when it saves.
        const QByteArray brasil = Pais(1, "Brasil", 1058, "BR", "BRA", true, 4);
        pagina.Servidor().Rotear(
            "GET", GListaPaises,
            TRespostaRoteirizada::Json(200, Pagina({brasil, Pais(5, "Chile", 158, "CL", "CHL", false, 1)})));
        pagina.Servidor().Rotear("GET", "/v1/paises/1", TRespostaRoteirizada::Json(200, brasil));
        pagina.Abrir();
        // Installed before the first key, so that a message box raised by the steps below is
        // recorded and the final check for no calls means something.
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(pagina->Filtros().cmbSituacao->currentText(), u"Ativos"_s);

        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Ultima().Alvo, GListaPaises);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"2 país(es) nesta página."_s);
        // The last two cells are Ativo and Em uso. Brasil shows "Sim" in both, Chile "Não" in the
        // last, and that difference drives the deletion checks below.
        QCOMPARE(Linha(pagina, 0),
                 (QStringList{u"1"_s, u"Brasil"_s, u"1058"_s, u"BR"_s, u"BRA"_s, u"Sim"_s, u"Sim"_s}));
        QCOMPARE(Linha(pagina, 1),
                 (QStringList{u"5"_s, u"Chile"_s, u"158"_s, u"CL"_s, u"CHL"_s, u"Sim"_s, u"Não"_s}));
        // The BACEN code is a number: right-aligned; the badges centred.
        QCOMPARE(AjusteDaGrade(pagina.Grade())->ColunasADireita(), QList<int>{2});
        QCOMPARE(AjusteDaGrade(pagina.Grade())->ColunasCentralizadas(), (QList<int>{5, 6}));
        // Deletion follows the current row: off right after the search, on when the selection
        // moves to Chile, which is not in use, and off again on Brasil. The last move also leaves
        // Brasil current for F4.
        QVERIFY(!ExcluirHabilitado(pagina));
        pagina.Grade()->setCurrentCell(1, 1);
        QVERIFY(ExcluirHabilitado(pagina));
        pagina.Grade()->setCurrentCell(0, 1);
        QVERIFY(!ExcluirHabilitado(pagina));

        // Brazil is in use: its codes are locked, the name and Ativo are free.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(Situacao(pagina.operator->()),
                 (QStringList{u"Em uso"_s, u"Somente o nome e a situação podem ser alterados."_s}));
        QVERIFY(pagina->edtCodigoBACEN->isReadOnly() && pagina->edtCodigoISO2->isReadOnly() &&
                pagina->edtCodigoISO3->isReadOnly());
        QVERIFY(!pagina->edtNome->isReadOnly() && pagina->chkAtivo->isEnabled());
        // The spaces around the name are there to be trimmed: the body below carries "Brasil (BR)"
        // without them.
        pagina->edtNome->setText(u" Brasil (BR) "_s);
        // One click turns the loaded true into false, which is the value expected in the body.
        pagina->chkAtivo->click();
        pagina.Servidor().Rotear(
            "PUT", "/v1/paises/1",
            TRespostaRoteirizada::Json(200, Pais(1, "Brasil (BR)", 1058, "BR", "BRA", true, 5)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("PUT"));
        // The comparison is byte for byte, so the order of the members counts too. The locked
        // codes are still sent with their loaded values, and "versao" is 4, the version that was
        // read, not the 5 that comes back.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"nome_pais\":\"Brasil (BR)\",\"codigo_bacen\":1058,\"codigo_iso_2\":\"BR\","
                            "\"codigo_iso_3\":\"BRA\",\"ativo\":false,\"versao\":4}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        // The saved answer still says the country is in use, so deletion stays off in the view as
        // it was in the list.
        QVERIFY(!ExcluirHabilitado(pagina));
        // Leaves the saved record before F2 starts a new one.
        pagina.Tecla(Qt::Key_Escape);

        // A new country: lower-case letters go up, a fifth digit cannot be typed.
        pagina.Tecla(Qt::Key_F2);
        // A new record has no situation to tell, so the badge text is empty, and the locks left by
        // the previous record must be gone.
        QCOMPARE(Situacao(pagina.operator->()).first(), QString());
        QVERIFY(!pagina->edtCodigoBACEN->isReadOnly() && pagina->chkAtivo->isChecked());
        // Typed key by key rather than set, so the fields treat the input as they would a user's.
        QTest::keyClicks(pagina->edtNome, u"Argentina"_s);
        // Five digits are typed and the last is refused: "00630" leaves "0063", which is sent as
        // the number 63 in the body below.
        QTest::keyClicks(pagina->edtCodigoBACEN, u"00630"_s);
        QTest::keyClicks(pagina->edtCodigoISO2, u"ar"_s);
        QTest::keyClicks(pagina->edtCodigoISO3, u"arg"_s);
        QCOMPARE(pagina->edtCodigoBACEN->text(), u"0063"_s);
        QCOMPARE(pagina->edtCodigoISO2->text(), u"AR"_s);
        pagina.Servidor().Rotear(
            "POST", "/v1/paises",
            TRespostaRoteirizada::Json(201, Pais(9, "Argentina", 63, "AR", "ARG", false, 1)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("POST"));
        // A new record goes without "versao", unlike the change above.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"nome_pais\":\"Argentina\",\"codigo_bacen\":63,\"codigo_iso_2\":\"AR\","
                            "\"codigo_iso_3\":\"ARG\",\"ativo\":true}"));
        // The id comes from the 201 answer, since the page had none before saving.
        QCOMPARE(pagina->IdAtual(), 9);
        QVERIFY(dialogos->Chamadas().isEmpty());
    }

    // The country codes' rules, each with its own words, and nothing sent while one fails.
    void validacaoDoPais_data()
    {
        QTest::addColumn<QString>("bacen");
        QTest::addColumn<QString>("iso2");
        QTest::addColumn<QString>("iso3");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("BACEN 0") << u"0"_s << u"AR"_s << u"ARG"_s
                                 << QStringList{u"Informe o código do Banco Central, de 1 a 9999."_s};
        QTest::newRow("BACEN vazio") << QString() << u"AR"_s << u"ARG"_s
                                     << QStringList{u"Informe o código do Banco Central, de 1 a 9999."_s};
        // The upper edge of the range. An empty list of messages means the save must go through.
        QTest::newRow("BACEN 9999") << u"9999"_s << u"AR"_s << u"ARG"_s << QStringList();
        // Two faults in one row: "A1" has a digit, and "AR" is one letter short for the
        // three-letter code. Both messages are expected together, in the order of the fields, so
        // validation may not stop at the first.
        QTest::newRow("dígito no ISO")
            << u"63"_s << u"A1"_s << u"AR"_s
            << QStringList{u"Informe o código ISO com 2 letras."_s, u"Informe o código ISO com 3 letras."_s};
    }
    // Fills the form, saves, and compares the complete list of messages. The POST route is set for
    // every row, so a request wrongly sent by an invalid form would be answered and then caught by
    // the count.
    void validacaoDoPais()
    {
        QFETCH(QString, bacen);
        QFETCH(QString, iso2);
        QFETCH(QString, iso3);
        QFETCH(QStringList, mensagens);
        TPaginaCadastroTeste<TPaisForm> pagina;
        pagina.Servidor().Rotear(
            "POST", "/v1/paises",
            TRespostaRoteirizada::Json(201, Pais(9, "Argentina", 63, "AR", "ARG", false, 1)));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        pagina->edtNome->setText(u"Argentina"_s);
        pagina->edtCodigoBACEN->setText(bacen);
        pagina->edtCodigoISO2->setText(iso2);
        pagina->edtCodigoISO3->setText(iso3);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MensagensValidacao(pagina.operator->()), mensagens);
        // One request when there are no messages, none otherwise; this ties what the user sees to
        // what is sent.
        QCOMPARE(pagina.Sessao().Requisicoes("POST", "/v1/paises").size(), mensagens.isEmpty() ? 1 : 0);
    }

    // Brazil (BACEN "1058") demands the abbreviation and an IBGE code from 1 to 99; other countries may leave
    // the abbreviation out and may not have an IBGE code.
    void validacaoDoEstado_data()
    {
        QTest::addColumn<QString>("codigoPais");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("ibge");
        QTest::addColumn<QStringList>("mensagens");
        // The two messages are named once because several rows share them. An absent and a too
        // short abbreviation give the same words, and so do an IBGE code missing in Brazil and one
        // present elsewhere.
        const QString sigla = u"Informe a sigla do estado com 2 letras. Ela é obrigatória no Brasil."_s;
        const QString ibge =
            u"Informe o código IBGE do estado, de 1 a 99. Somente estados do Brasil têm código IBGE."_s;
        QTest::newRow("Brasil sem sigla") << u"1058"_s << QString() << u"35"_s << QStringList{sigla};
        QTest::newRow("Brasil, uma letra") << u"1058"_s << u"s"_s << u"35"_s << QStringList{sigla};
        QTest::newRow("Brasil, IBGE 0") << u"1058"_s << u"sp"_s << u"0"_s << QStringList{ibge};
        QTest::newRow("Brasil sem IBGE") << u"1058"_s << u"sp"_s << QString() << QStringList{ibge};
        // The field takes two digits, so typing "351" leaves 35, which is in range, and the save
        // succeeds.
        QTest::newRow("Brasil, terceiro dígito") << u"1058"_s << u"sp"_s << u"351"_s << QStringList();
        QTest::newRow("outro país sem sigla nem IBGE") << u"158"_s << QString() << QString() << QStringList();
        // The number 13 lies within 1 to 99, yet it is refused because the country's code is 158.
        QTest::newRow("outro país com IBGE") << u"158"_s << u"RM"_s << u"13"_s << QStringList{ibge};
        // The country code is compared as text, not as a number. "01058" is therefore another
        // country, and leaving both fields empty is accepted.
        QTest::newRow("código parecido não é o Brasil")
            << u"01058"_s << QString() << QString() << QStringList();
    }
    // Sets the country directly and types the two codes, so lower-case letters and surplus digits
    // pass through the fields' own key handling before validation sees them.
    void validacaoDoEstado()
    {
        QFETCH(QString, codigoPais);
        QFETCH(QString, sigla);
        QFETCH(QString, ibge);
        QFETCH(QStringList, mensagens);
        TPaginaCadastroTeste<TEstadoForm> pagina;
        pagina.Servidor().Rotear(
            "POST", "/v1/estados",
            TRespostaRoteirizada::Json(201, Estado(25, "S\\u00e3o Paulo", "SP", 35, false, 1)));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        // A new state starts at the country, the first thing the user has to choose.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->fraPais->CampoCodigo()));
        pagina->fraPais->DefinirItem(Item(1, codigoPais, u"XX"_s));
        pagina->edtNome->setText(u"São Paulo"_s);
        QTest::keyClicks(pagina->edtSigla, sigla);
        QTest::keyClicks(pagina->edtCodigoIBGE, ibge);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MensagensValidacao(pagina.operator->()), mensagens);
        QCOMPARE(pagina.Sessao().Requisicoes("POST", "/v1/estados").size(), mensagens.isEmpty() ? 1 : 0);
    }

    // A state by the keyboard: the country found by its code in the lookup, the abbreviation typed in lower
    // case, the exact body; a state in use keeps its country and codes.
    void estadosPeloTeclado()
    {
        TPaginaCadastroTeste<TEstadoForm> pagina;
        const QByteArray saoPaulo = Estado(25, "S\\u00e3o Paulo", "SP", 35, true, 3);
        pagina.Servidor().Rotear("GET", "/v1/estados?pagina=1&tamanho_pagina=50&pesquisa=&situacao=ativos",
                                 TRespostaRoteirizada::Json(200, Pagina({saoPaulo})));
        pagina.Servidor().Rotear("GET", "/v1/estados/25", TRespostaRoteirizada::Json(200, saoPaulo));
        // The search sent when the code field is left: 20 rows per page and active countries,
        // unlike the 50 rows of the register's list. The target must match exactly for the lookup
        // to find Brazil.
        pagina.Servidor().Rotear(
            "GET", "/v1/paises?pagina=1&tamanho_pagina=20&pesquisa=1058&situacao=ativos",
            TRespostaRoteirizada::Json(200, Pagina({Pais(1, "Brasil", 1058, "BR", "BRA", true, 4)})));
        pagina.Servidor().Rotear(
            "POST", "/v1/estados",
            TRespostaRoteirizada::Json(201, Estado(26, "Paran\\u00e1", "PR", 41, false, 1)));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;

        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"1 estado(s) nesta página."_s);
        // Cells 0 and 5 are left out of this comparison; cell 6 is the in-use column, and it
        // explains why deletion is off in the next check.
        QCOMPARE((QStringList{pagina.Celula(0, 1), pagina.Celula(0, 2), pagina.Celula(0, 3),
                              pagina.Celula(0, 4), pagina.Celula(0, 6)}),
                 (QStringList{u"São Paulo"_s, u"SP"_s, u"Brasil"_s, u"35"_s, u"Sim"_s}));
        QVERIFY(!ExcluirHabilitado(pagina));
        // F4 works straight after the search, with no row selected by the test, and opens the
        // first one.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // With the country and codes locked, focus goes to the name, the field that can still be
        // edited.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->edtNome));
        QCOMPARE(pagina->fraPais->ItemSelecionado().Codigo, u"1058"_s);
        QVERIFY(!pagina->fraPais->isEnabled());
        QVERIFY(pagina->edtSigla->isReadOnly() && pagina->edtCodigoIBGE->isReadOnly());
        QVERIFY(!pagina->edtNome->isReadOnly());
        // Two Escapes are pressed from editing, where the saved country in the earlier test needed
        // one from viewing. The page must be back at the list before F2.
        pagina.Tecla(Qt::Key_Escape);
        pagina.Tecla(Qt::Key_Escape);

        pagina.Tecla(Qt::Key_F2);
        QVERIFY(pagina->fraPais->isEnabled() && !pagina->edtSigla->isReadOnly());
        QTest::keyClicks(pagina->fraPais->CampoCodigo(), u"1058"_s);
        // Tab leaves the code field, and that is what runs the lookup; id 1 in the next check
        // proves the answer was taken.
        QTest::keyClick(pagina->fraPais->CampoCodigo(), Qt::Key_Tab);
        QCOMPARE(pagina->fraPais->ItemSelecionado().Id, 1);
        pagina->edtNome->setText(u"Paraná"_s);
        QTest::keyClicks(pagina->edtSigla, u"pr"_s);
        QTest::keyClicks(pagina->edtCodigoIBGE, u"41"_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("POST"));
        // The accented letter is sent as an ASCII escape with upper-case hex digits, and the
        // country goes as its id, not as the code that was typed.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"id_pais\":1,\"nome_estado\":\"Paran\\u00E1\",\"sigla_estado\":\"PR\","
                            "\"codigo_ibge\":41,\"ativo\":true}"));
        QVERIFY(dialogos->Chamadas().isEmpty());
    }

    // A city of a Brazilian state (complement "BR") needs a 7-digit IBGE code; elsewhere it may have none.
    void validacaoDaCidade_data()
    {
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<QString>("ibge");
        QTest::addColumn<bool>("valida");
        QTest::newRow("seis dígitos") << u"BR"_s << u"350950"_s << false;
        QTest::newRow("sete dígitos") << u"BR"_s << u"3509502"_s << true;
        // The smallest number with seven digits, accepted; the next row sits just under it.
        QTest::newRow("o menor") << u"BR"_s << u"1000000"_s << true;
        // Seven characters are typed, but the value is 999999, so the leading zero does not make
        // it a seven-digit code.
        QTest::newRow("abaixo do menor") << u"BR"_s << u"0999999"_s << false;
        QTest::newRow("Brasil sem IBGE") << u"BR"_s << QString() << false;
        QTest::newRow("outro país sem IBGE") << u"CL"_s << QString() << true;
        QTest::newRow("outro país com IBGE") << u"CL"_s << u"3509502"_s << false;
        // The complement is compared with its case: "br" is not Brazil, so the missing code is
        // accepted.
        QTest::newRow("minúsculas não são o Brasil") << u"br"_s << QString() << true;
    }
    // Sets the state with the given complement and types the code. The rows need just a yes or no,
    // because every refusal uses the same message.
    void validacaoDaCidade()
    {
        QFETCH(QString, complemento);
        QFETCH(QString, ibge);
        QFETCH(bool, valida);
        TPaginaCadastroTeste<TCidadeForm> pagina;
        pagina.Servidor().Rotear("POST", "/v1/cidades",
                                 TRespostaRoteirizada::Json(201, Cidade(77, "Campinas", 3509502, false, 1)));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        pagina->fraEstado->DefinirItem(Item(25, u"SP"_s, complemento));
        pagina->edtNome->setText(u"Campinas"_s);
        QTest::keyClicks(pagina->edtCodigoIBGE, ibge);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MensagensValidacao(pagina.operator->()),
                 valida ? QStringList()
                        : QStringList{u"Informe o código IBGE com 7 dígitos. Somente cidades do Brasil têm "
                                      u"código IBGE."_s});
        QCOMPARE(pagina.Sessao().Requisicoes("POST", "/v1/cidades").size(), valida ? 1 : 0);
    }

    // Against the API simulator: a state of Brazil typed in, then a city of it found by the state's
    // abbreviation, and Brazil opened with its codes locked (it has states).
    void lugaresNoSimulador()
    {
        TSessaoSimuladorTeste simulador;
        QVERIFY(simulador.Iniciado());
        simulador.Entrar(u"admin"_s, u"admin123"_s);
        // A reference to the session that simulador owns, so simulador must outlive the pages and
        // the source that use it.
        TSessaoGerenciador &sessao = simulador.Sessao();
        TDialogosRoteirizadosInstalados dialogos;

        {
            // Each page lives in its own block and is destroyed before the next opens. The order
            // of the blocks matters: the city below needs the state saved here.
            std::unique_ptr<TEstadoForm> estados = AbrirNoSimulador<TEstadoForm>(sessao);
            QVERIFY(estados);
            TeclaNaPagina(estados.get(), Qt::Key_F2);
            QTest::keyClicks(estados->fraPais->CampoCodigo(), u"1058"_s);
            QTest::keyClick(estados->fraPais->CampoCodigo(), Qt::Key_Tab);
            estados->edtNome->setText(u"Estado Novo"_s);
            QTest::keyClicks(estados->edtSigla, u"zq"_s);
            QTest::keyClicks(estados->edtCodigoIBGE, u"98"_s);
            TeclaNaPagina(estados.get(), Qt::Key_S, Qt::ControlModifier);
            // Returning to the view means the simulator accepted the record; the positive id shows
            // that it gave it one.
            QCOMPARE(estados->EstadoCrud(), ecVisualizando);
            QVERIFY(estados->IdAtual() > 0);
        }
        {
            std::unique_ptr<TCidadeForm> cidades = AbrirNoSimulador<TCidadeForm>(sessao);
            QVERIFY(cidades);
            TeclaNaPagina(cidades.get(), Qt::Key_F2);
            // The state as the lookup's source finds it by its abbreviation.
            TEstadoFontePesquisa fonte(
                sessao.ClienteHTTP(),
                std::shared_ptr<ISessaoContextoAutenticado>(&sessao, [](ISessaoContextoAutenticado *) {}));
            TItemPesquisa estado;
            QVERIFY(fonte.ObterPorCodigo(u"zq"_s, estado));
            cidades->fraEstado->DefinirItem(estado);
            // The complement filled in by the real source is what makes the state count as
            // Brazilian, so this checks that source and form agree on it.
            QVERIFY(cidades->EstadoDoBrasil());
            cidades->edtNome->setText(u"Cidade Nova"_s);
            QTest::keyClicks(cidades->edtCodigoIBGE, u"9800001"_s);
            TeclaNaPagina(cidades.get(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(cidades->EstadoCrud(), ecVisualizando);
            // The state was typed as "zq" both times and comes back in capitals.
            QCOMPARE(cidades->RegistroAtual()->SiglaEstado, u"ZQ"_s);
            TeclaNaPagina(cidades.get(), Qt::Key_Escape);
            cidades->Filtros().edtPesquisa->setText(u"Cidade Nova"_s);
            TeclaNaPagina(cidades.get(), Qt::Key_F5);
            // Exactly one match shows that the city was stored and that the search text was
            // applied.
            QCOMPARE(cidades->Registros().size(), 1);
        }
        {
            std::unique_ptr<TPaisForm> paises = AbrirNoSimulador<TPaisForm>(sessao);
            QVERIFY(paises);
            paises->Filtros().edtPesquisa->setText(u"Brasil"_s);
            TeclaNaPagina(paises.get(), Qt::Key_F5);
            QCOMPARE(paises->Registros().size(), 1);
            TeclaNaPagina(paises.get(), Qt::Key_F4);
            QCOMPARE(paises->EstadoCrud(), ecEditando);
            QVERIFY(paises->edtCodigoBACEN->isReadOnly() && !paises->edtNome->isReadOnly());
        }
        QVERIFY(dialogos->Chamadas().isEmpty());
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // A state typed by its abbreviation in the city's state field: the first letter opens the state search
    // with that letter, the second goes after it, nothing is asked before Enter, and the state chosen from
    // the results with the keyboard is the one the city is saved with.
    void estadoDigitadoNaCidade()
    {
        TPaginaCadastroTeste<TCidadeForm> pagina;
        // The search window asks for 50 rows per page, and "ba" is the text typed in two different
        // widgets: the "b" in the city page, the "a" in the window.
        const QByteArray listaBahia = "/v1/estados?pagina=1&tamanho_pagina=50&pesquisa=ba&situacao=ativos";
        pagina.Servidor().Rotear(
            "GET", listaBahia,
            TRespostaRoteirizada::Json(200, Pagina({Estado(5, "Bahia", "BA", 29, false, 2)})));
        pagina.Servidor().Rotear(
            "POST", "/v1/cidades",
            TRespostaRoteirizada::Json(201, Cidade(90, "Ilh\u00e9us", 2913606, false, 1)));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        pagina.Tecla(Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->fraEstado->CampoCodigo()));

        // These carry what the window showed out to the test. A failed check inside the lambda
        // leaves just the lambda, so the values are compared again afterwards. The count starts at
        // -1, so a window that never opened can't pass for zero requests.
        QString digitado;
        QString aposEnter;
        int pedidosAntesDoEnter = -1;
        // The answer must be scripted before the "B" key is sent, because that key opens the modal
        // window and the steps have to be ready by then.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *d) {
                // The keys below go to the focused widget, which is dependable once the window is
                // active.
                QApplication::setActiveWindow(d);
                QVERIFY(QTest::qWaitForWindowActive(d));
                QCOMPARE(d->windowTitle(), u"Pesquisar estados"_s);
                QVERIFY(!d->findChild<QWidget *>(u"pnlVazio"_s)->isVisibleTo(d));
                auto *pesquisa = d->findChild<QLineEdit *>(u"edtPesquisa"_s);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pesquisa));
                // Waits for the text to be unselected. If the "b" were still selected, typing "a"
                // would replace it and leave "a" instead of "ba".
                QTRY_VERIFY(!pesquisa->hasSelectedText());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
                digitado = pesquisa->text();
                pedidosAntesDoEnter = static_cast<int>(pagina.Sessao().Requisicoes("GET", listaBahia).size());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                auto *grade = d->findChild<QTableWidget *>(u"grdResultado"_s);
                // An empty grid gives an empty text, so a failed search shows up as a wrong value
                // and not as a crash.
                aposEnter = grade->rowCount() > 0 ? grade->item(0, 0)->text() : QString();
                // Moves to the results by Tab, at most three times, so the test does not depend on
                // how many controls lie between and can't loop forever.
                for (int i = 0; i < 3 && QApplication::focusWidget() != grade; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grade));
                QTest::keyClick(grade, Qt::Key_Return);
            });
        });
        // Starts the whole sequence; by the next line the window has been answered and the choice
        // made.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
        QCOMPARE(digitado, u"ba"_s);
        QCOMPARE(pedidosAntesDoEnter, 0);
        QCOMPARE(aposEnter, u"BA"_s);
        QCOMPARE(pagina->fraEstado->ItemSelecionado().Id, 5);
        QCOMPARE(pagina->fraEstado->CampoCodigo()->text(), u"BA"_s);
        QVERIFY(pagina->EstadoDoBrasil());

        pagina->edtNome->setText(u"Ilhéus"_s);
        QTest::keyClicks(pagina->edtCodigoIBGE, u"2913606"_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The state sent is 5, the one chosen in the window.
        QCOMPARE(pagina.Ultima().Corpo, QByteArray("{\"id_estado\":5,\"nome_cidade\":\"Ilh\\u00E9us\","
                                                   "\"codigo_ibge\":2913606,\"ativo\":true}"));
        // The search window was expected, so the check is that no dialog came up beyond the
        // scripted one.
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

    // The city register: "Todas" asks for every city, a city in use opens (through the register's view) with
    // its state and code locked, and the change carries its version.
    void cidadesPeloTeclado()
    {
        TPaginaCadastroTeste<TCidadeForm> pagina;
        const QByteArray campinas = Cidade(77, "Campinas", 3509502, true, 9);
        // The search text goes as typed: the leading space is kept and encoded as %20.
        pagina.Servidor().Rotear(
            "GET", "/v1/cidades?pagina=1&tamanho_pagina=50&pesquisa=%20camp&situacao=todos",
            TRespostaRoteirizada::Json(200, Pagina({campinas, Cidade(78, "Vinhedo", 0, false, 1)})));
        pagina.Servidor().Rotear("GET", "/v1/cidades/77?situacao=todos",
                                 TRespostaRoteirizada::Json(200, campinas));
        // The answer has version 10 while the request must carry 9, so the body can't pass by
        // using the answer's version.
        pagina.Servidor().Rotear("PUT", "/v1/cidades/77",
                                 TRespostaRoteirizada::Json(200, Cidade(77, "Campinas", 3509502, true, 10)));
        pagina.Abrir();
        QCOMPARE(pagina->Filtros().cmbSituacao->currentText(), u"Ativas"_s);
        pagina->Filtros().cmbSituacao->setCurrentIndex(2);
        pagina->Filtros().edtPesquisa->setText(u" camp"_s);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"2 cidade(s) nesta página."_s);
        QCOMPARE(AjusteDaGrade(pagina.Grade())->ColunasADireita(), QList<int>{4});
        // The second city has IBGE code 0, and the grid shows an empty cell for it rather than a
        // zero.
        QCOMPARE((QStringList{pagina.Celula(1, 1), pagina.Celula(1, 2), pagina.Celula(1, 3),
                              pagina.Celula(1, 4), pagina.Celula(1, 6)}),
                 (QStringList{u"Vinhedo"_s, u"SP"_s, u"São Paulo"_s, QString(), u"Não"_s}));

        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QVERIFY(!pagina->fraEstado->isEnabled() && pagina->edtCodigoIBGE->isReadOnly());
        pagina->edtNome->setText(u"Campinas "_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The trailing space typed in the name is gone, and the locked state and code are sent
        // unchanged.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"id_estado\":25,\"nome_cidade\":\"Campinas\",\"codigo_ibge\":3509502,"
                            "\"ativo\":true,\"versao\":9}"));
    }
};

// The application object comes first because Qt allows no widget before it, and being declared
// before the test object it is also destroyed after it. The result of qExec becomes the exit code,
// so failures reach the caller.
QUELVORA_PRINCIPAL_DE_TESTE(tst_geografia_form)
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteGeografiaForm testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_geografia_form

#include "tst_geografia_form.moc"
