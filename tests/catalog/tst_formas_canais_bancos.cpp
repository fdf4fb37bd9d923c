/*
 * Exercises the register pages for payment methods, sales channels and banks against a scripted
 * server, mostly through the keyboard and the grid as a user would. The tests share one path:
 * register replies, open the page, press F5 to list or F2 to add, F4 to edit and Ctrl+S to save,
 * then compare the recorded requests with exact JSON. Small builders at the top produce the
 * server's records, so a test states just the values it depends on. Refusals are checked from two
 * sides, by the message shown and by the absence of a request. The last test skips the page and
 * calls the bank access class directly.
 */
#include "catalog/canal_venda_form.h"
#include "catalog/forma_pagamento_form.h"
#include "catalog/instituicao_financeira_form.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_formas_canais_bancos {

namespace {

// Spells the value as a JSON literal, without quotes, for use in the builders below.
QByteArray Booleano(bool AValor)
{
    return AValor ? "true" : "false";
}

// The reply shape of the lists that are not paged. An empty argument gives {"dados":[]}, a valid
// answer without records.
QByteArray Lista(const QList<QByteArray> &AItens)
{
    return "{\"dados\":[" + AItens.join(',') + "]}";
}

// Type and code are passed through as given, so a test can send a lower-case or unknown one. The
// uuid follows from the id, "f-1" for 1, and permite_troco is fixed to false.
QByteArray Forma(int AId, const char *ADescricao, const char *ATipo, const char *ACodigo, bool AEntrada,
                 bool ASaida, bool AAtivo, int AVersao)
{
    return "{\"id_forma_pagamento\":" + QByteArray::number(AId) + ",\"uuid_forma_pagamento\":\"f-" +
           QByteArray::number(AId) + "\",\"descricao_forma_pagamento\":\"" + ADescricao +
           "\",\"tipo_forma_pagamento\":\"" + ATipo + "\",\"codigo_fiscal\":\"" + ACodigo +
           "\",\"permite_troco\":false,\"aceita_entrada\":" + Booleano(AEntrada) +
           ",\"aceita_saida\":" + Booleano(ASaida) + ",\"ativo\":" + Booleano(AAtivo) +
           ",\"versao\":" + QByteArray::number(AVersao) + "}";
}

// The active flag is what matters here: an inactive table can be served by id while being left out
// of the active list.
QByteArray Tabela(int AId, const char *ADescricao, bool AAtivo)
{
    return "{\"id_tabela_preco\":" + QByteArray::number(AId) + ",\"uuid_tabela_preco\":\"t\"," +
           "\"descricao_tabela_preco\":\"" + ADescricao +
           "\",\"tabela_padrao\":false,\"ativo\":" + Booleano(AAtivo) + ",\"versao\":1}";
}

// A channel on a marketplace when ACNPJ is given; AIdTabela 0 sends the table as null.
QByteArray Canal(int AId, const char *ADescricao, const char *ACNPJ, int AIdTabela, const char *ATabela,
                 bool APadrao, int AVersao)
{
    return "{\"id_canal_venda\":" + QByteArray::number(AId) + ",\"uuid_canal_venda\":\"c\"," +
           "\"descricao_canal_venda\":\"" + ADescricao +
           "\",\"indicador_presenca_nfe\":\"2\",\"descricao_indicador_presenca\":\"Pela internet\"," +
           "\"intermediado\":" + Booleano(ACNPJ != nullptr) + ",\"cnpj_intermediador\":\"" +
           (ACNPJ ? ACNPJ : "") + "\",\"identificacao_intermediador\":\"" + (ACNPJ ? "loja-1" : "") +
           "\",\"id_tabela_preco\":" + (AIdTabela > 0 ? QByteArray::number(AIdTabela) : QByteArray("null")) +
           ",\"descricao_tabela_preco\":" +
           (ATabela ? "\"" + QByteArray(ATabela) + "\"" : QByteArray("null")) +
           ",\"exige_id_externo\":false,\"canal_padrao\":" + Booleano(APadrao) +
           ",\"ativo\":true,\"versao\":" + QByteArray::number(AVersao) + "}";
}

// The ISPB is made from the id: six zeros and the id padded to two digits, so bank 3 gets
// "00000003". Ids must stay below 100 to keep the eight digits. Without a code, both the ISPB and
// the code are null.
QByteArray Banco(int AId, const char *ACodigo, const char *ANome, const char *AOrigem, bool AEmUso,
                 int AVersao)
{
    return "{\"id_instituicao_financeira\":" + QByteArray::number(AId) + ",\"ispb\":" +
           (ACodigo ? "\"000000" + QByteArray::number(AId).rightJustified(2, '0') + "\""
                    : QByteArray("null")) +
           ",\"codigo_compensacao\":" + (ACodigo ? "\"" + QByteArray(ACodigo) + "\"" : QByteArray("null")) +
           ",\"nome_reduzido\":\"" + ANome + "\",\"nome_instituicao\":\"" + ANome + " S.A.\"," +
           "\"origem_cadastro\":\"" + AOrigem + "\",\"ativo\":true,\"em_uso\":" + Booleano(AEmUso) +
           ",\"versao\":" + QByteArray::number(AVersao) + "}";
}

// Banks come in pages, so their reply also says whether another page follows. The page's next
// button depends on that member.
QByteArray PaginaBancos(const QList<QByteArray> &AItens, bool AProxima)
{
    return "{\"tem_proxima_pagina\":" + Booleano(AProxima) + ",\"dados\":[" + AItens.join(',') + "]}";
}

QStringList TextosCombo(const TCampoLista *ACombo)
{
    QStringList textos;
    for (int i = 0; i < ACombo->count(); ++i)
        textos.append(ACombo->itemText(i));
    return textos;
}

// The buttons are looked up by object name, and findChild returns null for a name it does not
// find. The callers use the pointer at once, so these names must be kept in step with the page.
TBotao *Botao(QWidget *APagina, const QString &ANome)
{
    return APagina->findChild<TBotao *>(ANome);
}

// The two register lists ask for inactive records as well, while the price tables offered in a
// channel are limited to active ones. That difference is why an inactive table has to be fetched
// on its own.
const QByteArray GListaFormas = "/v1/formas-pagamento?somente_ativas=false&pesquisa=";
const QByteArray GListaCanais = "/v1/canais-venda?somente_ativos=false&pesquisa=";
const QByteArray GTabelasAtivas = "/v1/tabelas-preco?somente_ativas=true&pesquisa=";

} // namespace

// There is no shared session here: each test, and each data row, builds its own page harness with
// its own server. Routes and request counts therefore start fresh without an init or cleanup.
class TTesteFormasCanaisBancos final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The grid names the codes through the tables (ignoring case; an unknown code as it came), a code chosen
    // while editing suggests its type, which the user may still change, and the version read is sent.
    void formaPagamentoSugereTipoSoEmEdicao()
    {
        TPaginaCadastroTeste<TFormaPagamentoForm> pagina;
        const QByteArray dinheiro = Forma(1, "Dinheiro", "d", "01", true, false, true, 3);
        // Each record covers a different case: a known type in lower case, a type and code found
        // in no table on an inactive record, and a method that works in both directions.
        pagina.Servidor().Rotear(
            "GET", GListaFormas,
            TRespostaRoteirizada::Json(200,
                                       Lista({dinheiro, Forma(2, "Antiga", "X", "77", false, true, false, 1),
                                              Forma(3, "Ambos", "E", "17", true, true, true, 1)})));
        pagina.Servidor().Rotear("GET", "/v1/formas-pagamento/1", TRespostaRoteirizada::Json(200, dinheiro));
        pagina.Abrir();
        // The positions checked here are relied on below, where 11 selects code 17 and 14 selects
        // code 90.
        QCOMPARE(pagina->cmbCodigoFiscal->count(), 16);
        QCOMPARE(pagina->cmbCodigoFiscal->itemText(11), u"17 - PIX"_s);
        QCOMPARE(TextosCombo(pagina->cmbTipo),
                 (QStringList{u"Dinheiro"_s, u"Cartão"_s, u"Eletrônico"_s, u"Título"_s,
                              u"Crédito do cliente"_s, u"Outro"_s}));

        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"3 forma(s) de pagamento carregada(s)."_s);
        // The columns are type, code, direction and active. For the unknown code 77 the code also
        // stands in for its missing name, giving "77 - 77", and the unknown type stays "X".
        const QList<QStringList> esperado{{u"Dinheiro"_s, u"01 - Dinheiro"_s, u"Entrada"_s, u"Sim"_s},
                                          {u"X"_s, u"77 - 77"_s, u"Saída"_s, u"Não"_s},
                                          {u"Eletrônico"_s, u"17 - PIX"_s, u"Entrada e saída"_s, u"Sim"_s}};
        for (int linha = 0; linha < esperado.size(); ++linha)
            QCOMPARE((QStringList{pagina.Celula(linha, 2), pagina.Celula(linha, 3), pagina.Celula(linha, 4),
                                  pagina.Celula(linha, 5)}),
                     esperado.at(linha));

        // Opened for viewing: the lower-case type is found; changing the code suggests nothing.
        const QPoint linha0 = pagina.Grade()->visualItemRect(pagina.Grade()->item(0, 1)).center();
        QTest::mouseClick(pagina.Grade()->viewport(), Qt::LeftButton, {}, linha0);
        QTest::mouseDClick(pagina.Grade()->viewport(), Qt::LeftButton, {}, linha0);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->cmbTipo->currentText(), u"Dinheiro"_s);
        // The code is changed from the program while the page is just showing the record. The type
        // must stay, or viewing a record could alter what it displays.
        pagina->cmbCodigoFiscal->setCurrentIndex(11);
        QCOMPARE(pagina->cmbTipo->currentText(), u"Dinheiro"_s);
        // Put back before editing starts. A combo signals only when its index changes, so leaving
        // it at 11 could let the choice of 11 below pass without a suggestion.
        pagina->cmbCodigoFiscal->setCurrentIndex(0);

        // Editing: 17 suggests Eletrônico, 90 Outro; the user then picks Cartão and that is what is saved.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        pagina->cmbCodigoFiscal->setCurrentIndex(11);
        QCOMPARE(pagina->cmbTipo->currentText(), u"Eletrônico"_s);
        pagina->cmbCodigoFiscal->setCurrentIndex(14);
        QCOMPARE(pagina->cmbTipo->currentText(), u"Outro"_s);
        // Picked after the last code change, because another change of code would suggest a type
        // again and replace this choice.
        pagina->cmbTipo->setCurrentIndex(1);
        pagina.Servidor().Rotear(
            "PUT", "/v1/formas-pagamento/1",
            TRespostaRoteirizada::Json(200, Forma(1, "Dinheiro", "C", "90", true, false, true, 4)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The body pairs code 90 with type "C", a combination the suggestion would not give, so
        // the user's choice won. Version 3 is the one read; the reply's 4 belongs to the saved
        // record.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"descricao_forma_pagamento\":\"Dinheiro\",\"tipo_forma_pagamento\":\"C\","
                            "\"codigo_fiscal\":\"90\",\"permite_troco\":false,\"aceita_entrada\":true,"
                            "\"aceita_saida\":false,\"ativo\":true,\"versao\":3}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(pagina->cmbTipo->currentText(), u"Cartão"_s);
    }

    // A new method must take money in, out or both; it starts with both, no code and no type, and is sent
    // with version 0.
    void formaPagamentoEntradaOuSaida_data()
    {
        QTest::addColumn<bool>("entrada");
        QTest::addColumn<bool>("saida");
        QTest::addColumn<QByteArray>("corpo");
        // An empty expected body marks the row that must be refused. The other two differ just in
        // the accepted direction.
        QTest::newRow("nenhum") << false << false << QByteArray();
        QTest::newRow("entrada") << true << false
                                 << QByteArray(
                                        "{\"descricao_forma_pagamento\":\"Pix\",\"tipo_forma_pagamento\":"
                                        "\"E\",\"codigo_fiscal\":\"17\",\"permite_troco\":false,"
                                        "\"aceita_entrada\":true,\"aceita_saida\":false,\"ativo\":true,"
                                        "\"versao\":0}");
        QTest::newRow("saida") << false << true
                               << QByteArray(
                                      "{\"descricao_forma_pagamento\":\"Pix\",\"tipo_forma_pagamento\":"
                                      "\"E\",\"codigo_fiscal\":\"17\",\"permite_troco\":false,"
                                      "\"aceita_entrada\":false,\"aceita_saida\":true,\"ativo\":true,"
                                      "\"versao\":0}");
    }
    void formaPagamentoEntradaOuSaida()
    {
        QFETCH(bool, entrada);
        QFETCH(bool, saida);
        QFETCH(QByteArray, corpo);
        TPaginaCadastroTeste<TFormaPagamentoForm> pagina;
        // The same reply serves the accepted rows although its flags may differ from what was
        // sent; the test compares the request, not the record that comes back.
        pagina.Servidor().Rotear(
            "POST", "/v1/formas-pagamento",
            TRespostaRoteirizada::Json(201, Forma(8, "Pix", "E", "17", true, true, true, 1)));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        QCOMPARE(pagina->cmbCodigoFiscal->currentIndex(), -1);
        QCOMPARE(pagina->cmbTipo->currentIndex(), -1);
        QVERIFY(pagina->chkAceitaEntrada->isChecked() && pagina->chkAceitaSaida->isChecked());
        QVERIFY(!pagina->chkPermiteTroco->isChecked() && pagina->chkAtivo->isChecked());

        // Blank description, no code and no type: each rule says its own words.
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The messages are compared as an ordered list. The rule about directions is not among
        // them because both boxes start ticked.
        QCOMPARE(MensagensValidacao(pagina.operator->()),
                 (QStringList{u"Informe a descrição."_s, u"Escolha o código fiscal da forma."_s,
                              u"Escolha o tipo de comportamento no caixa."_s}));

        QTest::keyClicks(pagina->edtDescricao, u"Pix"_s);
        // No type is picked in this test. The "E" in the expected body comes from the suggestion
        // for code 17, which shows that adding a record counts as editing.
        pagina->cmbCodigoFiscal->setCurrentIndex(11);
        pagina->chkAceitaEntrada->setChecked(entrada);
        pagina->chkAceitaSaida->setChecked(saida);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // This takes in the requests of the whole session, so a size of 1 also proves that the
        // first, blank attempt sent nothing.
        const QList<TRequisicaoGravada> enviadas =
            pagina.Sessao().Requisicoes("POST", "/v1/formas-pagamento");
        if (corpo.isEmpty()) {
            QCOMPARE(enviadas.size(), 0);
            QCOMPARE(MensagensValidacao(pagina.operator->()),
                     QStringList{u"Marque ao menos entrada ou saída."_s});
            // After the refusal the page is still adding, so the user can correct the boxes
            // without typing everything again.
            QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        } else {
            QCOMPARE(enviadas.size(), 1);
            QCOMPARE(enviadas.first().Corpo, corpo);
        }
    }

    // A channel whose price table became inactive keeps it: listed after the active ones, marked, selected
    // and sent back unchanged. The active tables are asked once for the life of the page.
    void canalComTabelaInativaMantemTabela()
    {
        TPaginaCadastroTeste<TCanalVendaForm> pagina;
        // The name is written as a JSON escape, which the page must decode to "Verão". The channel
        // points to table 3, which the active list below does not contain.
        const QByteArray site = Canal(5, "Site", nullptr, 3, "Ver\\u00e3o", true, 2);
        pagina.Servidor().Rotear(
            "GET", GListaCanais,
            TRespostaRoteirizada::Json(200, Lista({site, Canal(6, "Loja", nullptr, 0, nullptr, false, 1)})));
        pagina.Servidor().Rotear("GET", "/v1/canais-venda/5", TRespostaRoteirizada::Json(200, site));
        pagina.Servidor().Rotear(
            "GET", GTabelasAtivas,
            TRespostaRoteirizada::Json(200, Lista({Tabela(1, "Varejo", true), Tabela(2, "Atacado", true)})));
        // Served separately because the active list has just tables 1 and 2; the page learns from
        // this reply that table 3 exists but is inactive.
        pagina.Servidor().Rotear("GET", "/v1/tabelas-preco/3",
                                 TRespostaRoteirizada::Json(200, Tabela(3, "Ver\\u00e3o", false)));
        const int antesDeAbrir = pagina.QuantidadeRequisicoes();
        pagina.Abrir();
        QCOMPARE(pagina.QuantidadeRequisicoes(), antesDeAbrir); // nothing asked while the page is created

        pagina.Tecla(Qt::Key_F5);
        QCOMPARE((QStringList{pagina.Celula(0, 2), pagina.Celula(0, 3), pagina.Celula(0, 4)}),
                 (QStringList{u"Pela internet"_s, u"Verão"_s, u"Sim"_s}));
        // A channel without a table shows a note in that column in place of a blank, and one that
        // is not the default leaves its last checked cell empty.
        QCOMPARE((QStringList{pagina.Celula(1, 3), pagina.Celula(1, 4)}),
                 (QStringList{u"(do cliente ou padrão)"_s, QString()}));

        // F4 works straight from the grid: it fetches the selected channel and goes to editing
        // without a viewing step first.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The order is fixed: the "no table" entry, the active tables as the server sent them,
        // then the inactive one.
        QCOMPARE(TextosCombo(pagina->cmbTabelaPreco),
                 (QStringList{u"(sem tabela própria)"_s, u"Varejo"_s, u"Atacado"_s, u"Verão (inativa)"_s}));
        QCOMPARE(pagina->cmbTabelaPreco->currentText(), u"Verão (inativa)"_s);
        pagina.Servidor().Rotear("PUT", "/v1/canais-venda/5", TRespostaRoteirizada::Json(200, site));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The id goes out as 3 even though the table is inactive. Losing it here would silently
        // change the channel's prices when someone edits an unrelated field.
        QCOMPARE(
            pagina.Sessao().Requisicoes("PUT", "/v1/canais-venda/5").first().Corpo,
            QByteArray("{\"descricao_canal_venda\":\"Site\",\"indicador_presenca_nfe\":\"2\","
                       "\"intermediado\":false,\"cnpj_intermediador\":\"\",\"identificacao_intermediador\":"
                       "\"\",\"id_tabela_preco\":3,\"exige_id_externo\":false,\"canal_padrao\":true,"
                       "\"ativo\":true,\"versao\":2}"));
        QCOMPARE(pagina->cmbTabelaPreco->currentText(), u"Verão (inativa)"_s);

        // A new channel: no table of its own, written as null; the list was not asked again.
        pagina.Tecla(Qt::Key_Escape);
        pagina.Tecla(Qt::Key_F2);
        // The inactive entry belonged to the channel edited before, so it must be gone here;
        // otherwise a new channel could be given an inactive table.
        QCOMPARE(TextosCombo(pagina->cmbTabelaPreco),
                 (QStringList{u"(sem tabela própria)"_s, u"Varejo"_s, u"Atacado"_s}));
        QCOMPARE(pagina->cmbTabelaPreco->currentIndex(), 0);
        pagina->edtDescricao->setText(u"Balcão"_s);
        pagina->cmbIndicadorPresenca->setCurrentIndex(1);
        pagina.Servidor().Rotear(
            "POST", "/v1/canais-venda",
            TRespostaRoteirizada::Json(201, Canal(7, "Balc\\u00e3o", nullptr, 0, nullptr, false, 1)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The client writes "ã" as an escape with upper-case hex digits, while the scripted reply
        // uses lower case. Both decode to the same letter, but this comparison is on raw text, so
        // the case matters.
        QCOMPARE(
            pagina.Sessao().Requisicoes("POST", "/v1/canais-venda").first().Corpo,
            QByteArray("{\"descricao_canal_venda\":\"Balc\\u00E3o\",\"indicador_presenca_nfe\":\"1\","
                       "\"intermediado\":false,\"cnpj_intermediador\":\"\",\"identificacao_intermediador\":"
                       "\"\",\"id_tabela_preco\":null,\"exige_id_externo\":false,\"canal_padrao\":false,"
                       "\"ativo\":true,\"versao\":0}"));
        // Two forms were opened in this test, one for editing and one for adding, and both were
        // filled from a single request.
        QCOMPARE(pagina.Sessao().Requisicoes("GET", GTabelasAtivas).size(), 1);
    }

    // A table the API no longer finds keeps the channel's reference, under the name the channel read.
    void canalComTabelaNaoEncontrada()
    {
        TPaginaCadastroTeste<TCanalVendaForm> pagina;
        const QByteArray feira = Canal(5, "Feira", nullptr, 8, "Feira antiga", false, 2);
        pagina.Servidor().Rotear("GET", GListaCanais, TRespostaRoteirizada::Json(200, Lista({feira})));
        pagina.Servidor().Rotear("GET", "/v1/canais-venda/5", TRespostaRoteirizada::Json(200, feira));
        pagina.Servidor().Rotear("GET", GTabelasAtivas,
                                 TRespostaRoteirizada::Json(200, Lista({Tabela(1, "Varejo", true)})));
        // The single backslash makes this a C++ character escape, so the reply holds the letter
        // itself and not a JSON escape. The code in the body, with status 404, tells the page that
        // the table is missing.
        pagina.Servidor().Rotear(
            "GET", "/v1/tabelas-preco/8",
            TRespostaRoteirizada::Json(404,
                                       "{\"codigo\":\"REGISTRO_NAO_ENCONTRADO\",\"mensagem\":\"N\u00e3o\"}"));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F5);
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The name "Feira antiga" comes from the channel's own record, since the table can no
        // longer supply one. It gets the same mark as an inactive table.
        QCOMPARE(TextosCombo(pagina->cmbTabelaPreco),
                 (QStringList{u"(sem tabela própria)"_s, u"Varejo"_s, u"Feira antiga (inativa)"_s}));
        // Index 2 is the kept reference. Had the combo fallen back to 0, the next save would have
        // cleared the channel's table.
        QCOMPARE(pagina->cmbTabelaPreco->currentIndex(), 2);
    }

    // The marketplace fields: editable only while the box is ticked, emptied when it is unticked and then
    // sent as ""; ticked again, both are required.
    void canalMarketplace()
    {
        TPaginaCadastroTeste<TCanalVendaForm> pagina;
        const QByteArray marketplace = Canal(4, "Marketplace", "12.345.678/0001-90", 0, nullptr, false, 5);
        pagina.Servidor().Rotear("GET", GListaCanais, TRespostaRoteirizada::Json(200, Lista({marketplace})));
        pagina.Servidor().Rotear("GET", "/v1/canais-venda/4", TRespostaRoteirizada::Json(200, marketplace));
        // With no active tables the combo still has its "no table" entry, which is what the check
        // further down expects to find selected.
        pagina.Servidor().Rotear("GET", GTabelasAtivas, TRespostaRoteirizada::Json(200, Lista({})));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F5);
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->edtCNPJIntermediador->text(), u"12.345.678/0001-90"_s);
        QVERIFY(!pagina->edtCNPJIntermediador->isReadOnly());
        QVERIFY(!pagina->edtIdentificacaoIntermediador->isReadOnly());

        // Ticked with a blank shop: refused before any request.
        pagina->edtIdentificacaoIntermediador->setText(u"  "_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MensagensValidacao(pagina.operator->()),
                 QStringList{u"Informe a identificação da sua loja na plataforma."_s});
        QCOMPARE(pagina.Sessao().Requisicoes("PUT", "/v1/canais-venda/4").size(), 0);

        // The shop is filled in again first, so that the empty text after the click is known to
        // come from unticking the box.
        pagina->edtIdentificacaoIntermediador->setText(u"loja-1"_s);
        // A real mouse click inside the widget, as a user would make it, instead of setting the
        // state from code.
        QTest::mouseClick(pagina->chkIntermediado, Qt::LeftButton, {}, QPoint(8, 12));
        QVERIFY(!pagina->chkIntermediado->isChecked());
        QVERIFY(pagina->edtCNPJIntermediador->text().isEmpty());
        QVERIFY(pagina->edtIdentificacaoIntermediador->text().isEmpty());
        QVERIFY(pagina->edtCNPJIntermediador->isReadOnly());
        QVERIFY(pagina->edtIdentificacaoIntermediador->isReadOnly());
        QCOMPARE(pagina->cmbTabelaPreco->currentText(), u"(sem tabela própria)"_s);

        pagina.Servidor().Rotear(
            "PUT", "/v1/canais-venda/4",
            TRespostaRoteirizada::Json(200, Canal(4, "Marketplace", nullptr, 0, nullptr, false, 6)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The cleared marketplace texts are sent as empty strings, while the absent table is sent
        // as null; the two kinds of "nothing" must not be mixed up. Version 5 is the one that was
        // read.
        QCOMPARE(
            pagina.Sessao().Requisicoes("PUT", "/v1/canais-venda/4").first().Corpo,
            QByteArray("{\"descricao_canal_venda\":\"Marketplace\",\"indicador_presenca_nfe\":\"2\","
                       "\"intermediado\":false,\"cnpj_intermediador\":\"\",\"identificacao_intermediador\":"
                       "\"\",\"id_tabela_preco\":null,\"exige_id_externo\":false,\"canal_padrao\":false,"
                       "\"ativo\":true,\"versao\":5}"));

        // Ticked again while editing: the fields open, empty, and the CNPJ is required.
        pagina.Tecla(Qt::Key_F4);
        QTest::mouseClick(pagina->chkIntermediado, Qt::LeftButton, {}, QPoint(8, 12));
        QVERIFY(!pagina->edtCNPJIntermediador->isReadOnly());
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // Both messages appear because unticking had emptied the fields; the old CNPJ does not
        // come back when the box is ticked again.
        QCOMPARE(MensagensValidacao(pagina.operator->()),
                 (QStringList{u"Informe o CNPJ do intermediador."_s,
                              u"Informe a identificação da sua loja na plataforma."_s}));
    }

    // Only the company's own banks ("U", exactly) are edited or deleted, and never one in use: the buttons
    // follow the row, F4 leaves a central-bank row as it is, and a deletion that reaches the page anyway
    // warns and sends nothing.
    void bancoOrigemEmUso()
    {
        TPaginaCadastroTeste<TInstituicaoFinanceiraForm> pagina;
        const QByteArray proprio = Banco(3, "901", "Coop Local", "U", true, 4);
        // The opening filter is part of this target: page 1, 50 records, no search text and active
        // banks. The three rows are one central-bank bank, the company's own bank in use and one
        // whose origin is a lower-case "u".
        pagina.Servidor().Rotear(
            "GET", "/v1/instituicoes-financeiras?pagina=1&tamanho_pagina=50&pesquisa=&situacao=ativos",
            TRespostaRoteirizada::Json(200,
                                       PaginaBancos({Banco(1, "001", "Banco do Brasil", "B", false, 1),
                                                     proprio, Banco(2, "237", "Minúsculo", "u", false, 1)},
                                                    true)));
        pagina.Servidor().Rotear("GET", "/v1/instituicoes-financeiras/3",
                                 TRespostaRoteirizada::Json(200, proprio));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(pagina->Filtros().cmbSituacao->currentText(), u"Ativos"_s);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"3 banco(s) nesta página."_s);
        QVERIFY(Botao(pagina.operator->(), u"btnProximaPagina"_s)->isEnabled());
        // Origin "u" is shown as "Banco Central" because the comparison is exact. An origin the
        // page does not recognise is thus treated as locked, not as editable.
        QCOMPARE(
            (QStringList{pagina.Celula(0, 0), pagina.Celula(0, 4), pagina.Celula(1, 4), pagina.Celula(2, 4)}),
            (QStringList{u"001"_s, u"Banco Central"_s, u"Empresa"_s, u"Banco Central"_s}));

        TBotao *editar = Botao(pagina.operator->(), u"btnEditar"_s);
        TBotao *excluir = Botao(pagina.operator->(), u"btnExcluir"_s);
        // Rows 0 and 2 are the locked ones. Selecting a row must be enough to update both buttons,
        // before the bank is opened.
        for (const int linha : {0, 2}) {
            pagina.Grade()->setCurrentCell(linha, 1);
            QVERIFY(!editar->isEnabled());
            QVERIFY(!excluir->isEnabled());
            // The count is taken again for each row, so that F4 is shown not even to fetch the
            // record.
            const int antes = pagina.QuantidadeRequisicoes();
            pagina.Tecla(Qt::Key_F4);
            QCOMPARE(pagina->EstadoCrud(), ecNavegando);
            QCOMPARE(pagina.QuantidadeRequisicoes(), antes);
        }

        // Opened for viewing, a central-bank bank says where it comes from and F4 still leaves it as it is.
        const QByteArray brasil = Banco(1, "001", "Banco do Brasil", "B", false, 1);
        pagina.Servidor().Rotear("GET", "/v1/instituicoes-financeiras/1",
                                 TRespostaRoteirizada::Json(200, brasil));
        const QPoint linha0 = pagina.Grade()->visualItemRect(pagina.Grade()->item(0, 1)).center();
        QTest::mouseClick(pagina.Grade()->viewport(), Qt::LeftButton, {}, linha0);
        QTest::mouseDClick(pagina.Grade()->viewport(), Qt::LeftButton, {}, linha0);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        // The same seal widget is read again further down, after another bank is opened; its text
        // must follow the bank being shown.
        const TSelo *selo = pagina->findChild<TSelo *>(u"FSeloSituacao"_s);
        QCOMPARE((QStringList{selo->Texto(), selo->toolTip()}),
                 (QStringList{u"Banco Central"_s,
                              u"Veio da lista do Banco Central e só muda pela atualização do sistema."_s}));
        QVERIFY(!editar->isEnabled());
        QVERIFY(!excluir->isEnabled());
        // The shortcut does not pass through the disabled button, so the page needs its own check,
        // and the bank stays in viewing with its fields read-only.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QVERIFY(pagina->edtNomeReduzido->isReadOnly());
        pagina.Tecla(Qt::Key_Escape);
        QCOMPARE(pagina->EstadoCrud(), ecNavegando);

        // The company's bank in use: editable, not deletable.
        pagina.Grade()->setCurrentCell(1, 1);
        QVERIFY(editar->isEnabled());
        QVERIFY(!excluir->isEnabled());
        // Enabled by force because click does nothing on a disabled button. This imitates a
        // deletion that gets past the button, so that the page's own check is what answers.
        excluir->setEnabled(true);
        const int antes = pagina.QuantidadeRequisicoes();
        excluir->click();
        // The dialogs have been recorded since before the list was loaded, so a total of one also
        // shows that the ignored F4 presses opened none.
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().first().Tipo, TTipoChamadaDialogo::tcAviso);
        QCOMPARE(
            dialogos->Chamadas().first().Texto,
            u"O banco é usado por uma conta e não pode ser excluído. Desative-o para impedir o uso em contas "
            "novas."_s);
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);

        // Being in use blocks deletion but not editing, which fits the warning's advice to
        // deactivate the bank instead.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(selo->Texto(), u"Cadastrado pela empresa"_s);
        // Cancelled, it is shown again: still editable, still not deletable.
        pagina.Tecla(Qt::Key_Escape);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QVERIFY(editar->isEnabled());
        QVERIFY(!excluir->isEnabled());
    }

    // Saving a bank: fields trimmed, an empty code or ISPB written as null, a new bank without "versao"; a
    // code must have 3 digits and an ISPB 8, or be empty.
    void bancoGravacao_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ispb");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QByteArray>("corpo");
        // An empty text and a single blank are both stored as null, so a bank without a code is
        // told apart from one with an empty code.
        QTest::newRow("vazios") << u""_s << u" "_s << QString()
                                << QByteArray(
                                       "{\"ispb\":null,\"codigo_compensacao\":null,\"nome_reduzido\":"
                                       "\"Coop\",\"nome_instituicao\":\"Cooperativa Sul\",\"ativo\":true}");
        QTest::newRow("codigo e ispb") << u"260"_s << u"18236120"_s << QString()
                                       << QByteArray("{\"ispb\":\"18236120\",\"codigo_compensacao\":\"260\","
                                                     "\"nome_reduzido\":\"Coop\",\"nome_instituicao\":"
                                                     "\"Cooperativa Sul\",\"ativo\":true}");
        // The text " 26" is three characters long but has just two digits. It is refused because
        // the length is checked after trimming.
        QTest::newRow("dois digitos e branco")
            << u" 26"_s << QString()
            << u"O código de compensação tem 3 números. Deixe vazio se o banco não tiver."_s << QByteArray();
        // Three characters are not enough either: each must be a digit.
        QTest::newRow("letra")
            << u"2a6"_s << QString()
            << u"O código de compensação tem 3 números. Deixe vazio se o banco não tiver."_s << QByteArray();
        QTest::newRow("ispb curto") << QString() << u"1823612"_s
                                    << u"O ISPB tem 8 números. Deixe vazio se o banco não tiver."_s
                                    << QByteArray();
    }
    void bancoGravacao()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ispb);
        QFETCH(QString, mensagem);
        QFETCH(QByteArray, corpo);
        TPaginaCadastroTeste<TInstituicaoFinanceiraForm> pagina;
        // This reply does not mirror the row's input. The test is about the request, and the reply
        // just lets the save complete.
        pagina.Servidor().Rotear("POST", "/v1/instituicoes-financeiras",
                                 TRespostaRoteirizada::Json(201, Banco(9, "260", "Coop", "U", false, 1)));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        // A new bank starts in the code field, so typing can begin without the mouse.
        QVERIFY(pagina->edtCodigoCompensacao->hasFocus());
        pagina->edtCodigoCompensacao->setText(codigo);
        pagina->edtISPB->setText(ispb);
        // Both names carry an outer blank, one on each side for the first and at the end for the
        // second. The expected bodies hold them trimmed, with the inner blank of "Cooperativa Sul"
        // kept.
        pagina->edtNomeReduzido->setText(u" Coop "_s);
        pagina->edtNomeInstituicao->setText(u"Cooperativa Sul "_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> enviadas =
            pagina.Sessao().Requisicoes("POST", "/v1/instituicoes-financeiras");
        if (corpo.isEmpty()) {
            // In the refused rows the names are valid, so the one message must come from the code
            // or the ISPB.
            QCOMPARE(enviadas.size(), 0);
            QCOMPARE(MensagensValidacao(pagina.operator->()), QStringList{mensagem});
        } else {
            QCOMPARE(enviadas.size(), 1);
            QCOMPARE(enviadas.first().Corpo, corpo);
        }
    }

    // The situation sent for each entry of the list.
    void bancoSituacao_data()
    {
        // The position in the list decides the word sent, so entries cannot be reordered without
        // changing what is asked for.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QByteArray>("situacao");
        QTest::newRow("Ativos") << 0 << QByteArray("ativos");
        QTest::newRow("Inativos") << 1 << QByteArray("inativos");
        QTest::newRow("Todos") << 2 << QByteArray("todos");
    }
    void bancoSituacao()
    {
        QFETCH(int, indice);
        QFETCH(QByteArray, situacao);
        TPaginaCadastroTeste<TInstituicaoFinanceiraForm> pagina;
        // The blank in the search text must be sent as %20, not as a plus sign. The filters are
        // set first and F5 then sends them together in one target.
        const QByteArray alvo =
            "/v1/instituicoes-financeiras?pagina=1&tamanho_pagina=50&pesquisa=Caixa%20Econ&situacao=" +
            situacao;
        pagina.Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, PaginaBancos({}, false)));
        pagina.Abrir();
        pagina->Filtros().edtPesquisa->setText(u"Caixa Econ"_s);
        pagina->Filtros().cmbSituacao->setCurrentIndex(indice);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Ultima().Alvo, alvo);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"Nenhum banco encontrado."_s);
        // With tem_proxima_pagina false there is nothing to move on to, so the button stays off.
        QVERIFY(!Botao(pagina.operator->(), u"btnProximaPagina"_s)->isEnabled());
    }

    // The page guards refuse before any request; a page without "tem_proxima_pagina" is not read.
    void bancoGuardasDaPagina()
    {
        TSessaoTeste sessao;
        sessao.Entrar();
        // Counted after signing in, so that whatever the sign-in sent is left out of the
        // comparison.
        const int antes = sessao.Servidor().QuantidadeRequisicoes();
        const TInstituicaoFinanceiraAcessoRemoto bancos(sessao.Sessao()->ClienteHTTP(),
                                                        SessaoContextoAutenticado());
        // Page numbers start at 1, so 0 is out of range. A size of 201 is refused while the 200
        // used below is accepted, which makes 200 the largest page.
        QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException, bancos.Listar(0, 50, QString(), ifsAtivas));
        QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException, bancos.Listar(1, 201, QString(), ifsTodas));
        QCOMPARE(sessao.Servidor().QuantidadeRequisicoes(), antes);

        // The reply has valid but empty data and lacks the paging member. Reading it raises an
        // error instead of assuming the last page, since a wrong guess would hide the remaining
        // banks.
        sessao.Servidor().Rotear(
            "GET", "/v1/instituicoes-financeiras?pagina=1&tamanho_pagina=200&pesquisa=&situacao=todos",
            TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        QVERIFY_THROWS_EXCEPTION(EJSONParseException, bancos.Listar(1, 200, QString(), ifsTodas));
    }
};

// This macro is given the test class itself, so no body is written here to create it and run its
// tests.
QUELVORA_TESTE_MAIN(tst_formas_canais_bancos, TTesteFormasCanaisBancos)

} // namespace tst_formas_canais_bancos

#include "tst_formas_canais_bancos.moc"
