/*
 * Checks the price table, category and unit of measure pages against a scripted server. Small
 * builders write the JSON answers, each test routes them by method and exact target, then drives
 * the page with keys and clicks. The results are read from the widgets, from the recorded dialogs
 * and from the exact bytes of the requests sent. A route has to be in place before the key that
 * triggers its request. Two tests leave the pages out and call the remote accessors directly, to
 * check how answers are read.
 */
#include "catalog/categoria_produto_form.h"
#include "catalog/tabela_preco_form.h"
#include "catalog/unidade_medida_form.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_tabela_categoria_unidade {

namespace {

// Gives the bare JSON literal; the builders below must not put quotes around it.
QByteArray Booleano(bool AValor)
{
    return AValor ? "true" : "false";
}

QByteArray Tabela(int AId, const char *ADescricao, bool APadrao, bool AAtivo, int AVersao)
{
    return "{\"id_tabela_preco\":" + QByteArray::number(AId) + ",\"uuid_tabela_preco\":\"t-" +
           QByteArray::number(AId) + "\",\"descricao_tabela_preco\":\"" + ADescricao +
           "\",\"tabela_padrao\":" + Booleano(APadrao) + ",\"ativo\":" + Booleano(AAtivo) +
           ",\"versao\":" + QByteArray::number(AVersao) + "}";
}

// A root category is written with parent id 0 and a null parent name, and both become JSON null.
// The two are tested separately, so a caller must give both or neither to get a consistent record.
QByteArray Categoria(int AId, const char *ADescricao, int AIdPai, const char *APai, bool AAtivo, bool AFilhas,
                     bool AEmUso, int AVersao = 1)
{
    // The conditionals need their parentheses: + binds tighter than ?:, so without them the text
    // built so far would become part of the condition.
    return "{\"id_categoria_produto\":" + QByteArray::number(AId) + ",\"uuid_categoria_produto\":\"c-" +
           QByteArray::number(AId) +
           "\",\"id_categoria_pai\":" + (AIdPai > 0 ? QByteArray::number(AIdPai) : QByteArray("null")) +
           ",\"descricao_categoria_pai\":" + (APai ? "\"" + QByteArray(APai) + "\"" : QByteArray("null")) +
           ",\"descricao_categoria_produto\":\"" + ADescricao + "\",\"ativo\":" + Booleano(AAtivo) +
           ",\"versao\":" + QByteArray::number(AVersao) + ",\"possui_filhas\":" + Booleano(AFilhas) +
           ",\"em_uso\":" + Booleano(AEmUso) + "}";
}

// Writes no uuid member at all, which membrosOpcionais relies on to show that a unit may lack one.
QByteArray Unidade(int AId, const char *ASigla, const char *ADescricao, int ACasas, bool AAtivo, bool AEmUso,
                   int AVersao)
{
    return "{\"id_unidade_medida\":" + QByteArray::number(AId) + ",\"descricao_unidade_medida\":\"" +
           ADescricao + "\",\"sigla_unidade_medida\":\"" + ASigla +
           "\",\"casas_decimais_quantidade\":" + QByteArray::number(ACasas) +
           ",\"ativo\":" + Booleano(AAtivo) + ",\"em_uso\":" + Booleano(AEmUso) +
           ",\"versao\":" + QByteArray::number(AVersao) + "}";
}

// Wraps the records in the "dados" envelope that the list readers expect; an empty list gives
// {"dados":[]}.
QByteArray Lista(const QList<QByteArray> &AItens)
{
    return "{\"dados\":[" + AItens.join(',') + "]}";
}

// The Varejo default (1), Atacado (2) and an inactive Verão (3).
const QByteArray GTabelas = Lista({Tabela(1, "Varejo", true, true, 4), Tabela(2, "Atacado", false, true, 2),
                                   Tabela(3, "Ver\\u00e3o", false, false, 7)});

// Keeps the order of the combo, so a comparison checks the position of the items as well as their
// texts.
QStringList TextosCombo(const TCampoLista *ACombo)
{
    QStringList textos;
    for (int i = 0; i < ACombo->count(); ++i)
        textos.append(ACombo->itemText(i));
    return textos;
}

// The situation badge of a page's edit card: its text and its hint.
QStringList Situacao(QWidget *APagina)
{
    // Found by object name and used without a null check, so the page must own a badge with this
    // name.
    const TSelo *selo = APagina->findChild<TSelo *>(u"FSeloSituacao"_s);
    return {selo->Texto(), selo->toolTip()};
}

// Turns a refusal into text that can be compared. A call that throws nothing gives an empty
// string, so a test expecting a message fails when the call succeeds. Exceptions outside the
// Exception family pass through.
template<class F>
QString MensagemDe(F AFuncao)
{
    try {
        AFuncao();
    } catch (const Exception &E) {
        return E.Message();
    }
    return QString();
}

} // namespace

// Has no fields: each test builds its own page or session, so routes, recorded requests and
// dialogs don't carry over from one test to the next.
class TTesteTabelaCategoriaUnidade final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The default table's rules on its page: a new table made the default goes active, the default cannot be
    // deleted (no request), its boxes stay locked while its description changes, and "versao" is always sent.
    void tabelaPrecoPadrao()
    {
        TPaginaCadastroTeste<TTabelaPrecoForm> pagina;
        // The query string is part of the route, so this answers only the unfiltered search. The
        // single record has its own route because opening a row for editing reads it apart from
        // the list.
        pagina.Servidor().Rotear("GET", "/v1/tabelas-preco?somente_ativas=false&pesquisa=",
                                 TRespostaRoteirizada::Json(200, GTabelas));
        pagina.Servidor().Rotear("GET", "/v1/tabelas-preco/1",
                                 TRespostaRoteirizada::Json(200, Tabela(1, "Varejo", true, true, 4)));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;

        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"3 tabela(s) de preço carregada(s)."_s);
        QCOMPARE(
            (QStringList{pagina.Celula(0, 0), pagina.Celula(0, 1), pagina.Celula(0, 2), pagina.Celula(0, 3)}),
            (QStringList{u"1"_s, u"Varejo"_s, u"Sim"_s, u"Sim"_s}));

        // Excluir on the default row: the warning and nothing sent.
        const int antes = pagina.QuantidadeRequisicoes();
        // The request count was taken just before this click, so comparing it afterwards shows
        // that the refusal was decided from the row already loaded.
        QTest::mouseClick(pagina->findChild<TBotao *>(u"btnExcluir"_s), Qt::LeftButton);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 1);
        QCOMPARE(dialogos->Chamadas().first().Texto, u"A tabela de preço padrão não pode ser excluída."_s);
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);

        // F4 opens it for editing: both boxes locked, the description free; the change carries version 4.
        pagina.Tecla(Qt::Key_F4);
        // Editing starts from the stored record, whose version 4 is the one that the save further
        // down must send back.
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(pagina->TextoIdentificacao(), u"Registro nº 1"_s);
        QCOMPARE(
            Situacao(pagina.operator->()),
            (QStringList{u"Padrão"_s, u"Tabela padrão da empresa: permanece ativa até outra assumir."_s}));
        QVERIFY(!pagina->chkTabelaPadrao->isEnabled());
        QVERIFY(!pagina->chkAtivo->isEnabled());
        QVERIFY(!pagina->edtDescricao->isReadOnly());
        // The data section is centred at 680 pixels at most, its three controls whole inside it.
        auto *secao = pagina->findChild<TPainelSuperficie *>(u"pnlSecaoDados"_s);
        // Layout settles while events are processed, so the width is polled until it reaches 680
        // instead of being read once.
        QTRY_COMPARE(secao->contentsRect().width(), 680);
        // An odd remainder cannot be split evenly: with 901 pixels, 221 are left over and the
        // margins become 110 and 111. Hence the tolerance of one pixel.
        QVERIFY(qAbs(secao->contentsMargins().left() - secao->contentsMargins().right()) <= 1);
        auto *conteudo = pagina->findChild<TPainelSuperficie *>(u"pnlSecaoDadosConteudo"_s);
        QWidget *anterior = nullptr;
        // The list order is the expected order from left to right; each control must start beyond
        // the right edge of the one before it. The casts give the braced list a single element
        // type.
        for (QWidget *controle :
             {static_cast<QWidget *>(pagina->edtDescricao), static_cast<QWidget *>(pagina->chkTabelaPadrao),
              static_cast<QWidget *>(pagina->chkAtivo)}) {
            QVERIFY2(controle->geometry().right() < conteudo->width(), qPrintable(controle->objectName()));
            // Only check boxes are held to their size hint, since a narrower one would cut its
            // label. For a control that is not a QCheckBox the cast gives null and the check
            // passes.
            QVERIFY2(controle->width() >= controle->sizeHint().width() ||
                         !qobject_cast<QCheckBox *>(controle),
                     qPrintable(controle->objectName()));
            if (anterior)
                QVERIFY2(controle->x() > anterior->geometry().right(), qPrintable(controle->objectName()));
            anterior = controle;
        }
        // The answer carries version 5 while the request must carry 4, so a page that sent
        // anything but the version it had read would be caught.
        pagina.Servidor().Rotear("PUT", "/v1/tabelas-preco/1",
                                 TRespostaRoteirizada::Json(200, Tabela(1, "Varejo SP", true, true, 5)));
        pagina->edtDescricao->setText(u"Varejo SP"_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // Ultima() can be used because the save is the last request here; the category page asks
        // for its parent list again after saving. The locked boxes are sent too, with their values
        // unchanged.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"descricao_tabela_preco\":\"Varejo SP\",\"tabela_padrao\":true,\"ativo\":true,"
                            "\"versao\":4}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        pagina.Tecla(Qt::Key_Escape);

        // A new table: Tabela padrão forces and locks Ativa; unticking it frees Ativa, still ticked.
        pagina.Tecla(Qt::Key_F2);
        QCOMPARE(pagina->TextoIdentificacao(), u"Nova tabela de preço"_s);
        QVERIFY(pagina->chkAtivo->isChecked());
        // Ativa is unticked first on purpose. It starts ticked, so without this step the check
        // after choosing Tabela padrão would pass even if nothing had been forced.
        pagina->chkAtivo->click();
        QVERIFY(!pagina->chkAtivo->isChecked());
        pagina->chkTabelaPadrao->click();
        QVERIFY(pagina->chkAtivo->isChecked());
        QVERIFY(!pagina->chkAtivo->isEnabled());
        pagina->chkTabelaPadrao->click();
        QVERIFY(pagina->chkAtivo->isChecked());
        QVERIFY(pagina->chkAtivo->isEnabled());
        // With the default box cleared, Ativa obeys the click again, and the body below must show
        // both flags false.
        pagina->chkAtivo->click();
        QTest::keyClicks(pagina->edtDescricao, u"Atacado Sul"_s);
        pagina.Servidor().Rotear("POST", "/v1/tabelas-preco",
                                 TRespostaRoteirizada::Json(201, Tabela(9, "Atacado Sul", false, false, 1)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("POST"));
        // A new table has no version read, so the member is sent as 0. The category page differs:
        // it leaves "versao" out of its POST.
        QCOMPARE(
            pagina.Ultima().Corpo,
            QByteArray("{\"descricao_tabela_preco\":\"Atacado Sul\",\"tabela_padrao\":false,\"ativo\":false,"
                       "\"versao\":0}"));
        // The id comes from the answer to the POST, as nothing on the page supplied it.
        QCOMPARE(pagina->IdAtual(), 9);
    }

    // The situation filter of the three pages: the query value and the rows kept.
    void situacaoDaPesquisa_data()
    {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QString>("status");
        // The search text travels as percent-encoded UTF-8, so "ã" becomes %C3%A3.
        QTest::newRow("Todas") << 0
                               << QByteArray("/v1/tabelas-preco?somente_ativas=false&pesquisa=Ver%C3%A3o")
                               << QStringList{u"1"_s, u"2"_s, u"3"_s}
                               << u"3 tabela(s) de preço carregada(s)."_s;
        // The scripted answer still contains the inactive table 3, and it stays in the grid: for
        // this option the page leaves the filtering to the server.
        QTest::newRow("Ativas") << 1
                                << QByteArray("/v1/tabelas-preco?somente_ativas=true&pesquisa=Ver%C3%A3o")
                                << QStringList{u"1"_s, u"2"_s, u"3"_s}
                                << u"3 tabela(s) de preço carregada(s)."_s;
        // The query can ask for active tables or for the whole list, but not for inactive ones
        // alone. The page therefore asks with false and drops the active rows itself, leaving 3
        // out of 1, 2 and 3.
        QTest::newRow("Inativas") << 2
                                  << QByteArray("/v1/tabelas-preco?somente_ativas=false&pesquisa=Ver%C3%A3o")
                                  << QStringList{u"3"_s} << u"1 tabela(s) de preço carregada(s)."_s;
    }
    void situacaoDaPesquisa()
    {
        QFETCH(int, situacao);
        QFETCH(QByteArray, alvo);
        QFETCH(QStringList, codigos);
        QFETCH(QString, status);
        TPaginaCadastroTeste<TTabelaPrecoForm> pagina;
        // All three cases get the same answer, so a difference in the rows comes from the page and
        // not from the server.
        pagina.Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, GTabelas));
        pagina.Abrir();
        pagina->Filtros().edtPesquisa->setText(u"Verão"_s);
        pagina->Filtros().cmbSituacao->setCurrentIndex(situacao);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Ultima().Alvo, alvo);
        QStringList lidos;
        // Counts the records and not the grid rows, because the grid shows one row even when there
        // are no records.
        for (int linha = 0; linha < pagina->Registros().size(); ++linha)
            lidos.append(pagina.Celula(linha, 0));
        QCOMPARE(lidos, codigos);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), status);

        // An empty answer: one empty row, its own words, and F4 names what to select.
        pagina.Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        // The filters stay as they were, so the same target is asked for again and now gets the
        // empty list.
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Grade()->rowCount(), 1);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"Nenhuma tabela de preço encontrada."_s);
    }

    // The readers' refusals, in each list's words; other screens' list of active tables asks "true".
    void respostasInvalidas_data()
    {
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem");
        const QByteArray lista = "/v1/tabelas-preco?somente_ativas=true&pesquisa=";
        // The three list cases go from the outside in: a body that is not an object, an object
        // without "dados", and an item that is not an object. Each is valid JSON, so the refusal
        // concerns its shape and not its syntax.
        QTest::newRow("lista em vetor")
            << lista << QByteArray("[]") << u"A API retornou uma lista inválida de tabelas de preço."_s;
        QTest::newRow("sem dados") << lista << QByteArray("{}")
                                   << u"A API não retornou a lista de tabelas de preço."_s;
        QTest::newRow("item numero") << lista << QByteArray("{\"dados\":[1]}")
                                     << u"A API retornou uma tabela de preço inválida."_s;
        // A JSON string where the record object belongs; this one goes through Obter, not Listar.
        QTest::newRow("registro") << QByteArray("/v1/tabelas-preco/4") << QByteArray("\"x\"")
                                  << u"A API retornou dados inválidos para a tabela de preço."_s;
    }
    void respostasInvalidas()
    {
        QFETCH(QByteArray, alvo);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mensagem);
        TSessaoTeste sessao;
        sessao.Entrar();
        sessao.Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, corpo));
        const TTabelaPrecoAcessoRemoto acesso(sessao.Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        // The target decides the call: "/4" reads one record, anything else the list. The true
        // passed to Listar is what produces somente_ativas=true in the routed target.
        QCOMPARE(MensagemDe([&] {
                     if (alvo.endsWith("/4"))
                         acesso.Obter(4);
                     else
                         acesso.Listar(QString(), true);
                 }),
                 mensagem);
    }

    // The parent list: "Sem categoria pai", every active category but the one edited (its children stay),
    // each as "Pai > Filho", then its inactive parent fetched on its own, marked and selected.
    void listaDeCategoriasPai()
    {
        TPaginaCadastroTeste<TCategoriaProdutoForm> pagina;
        // Active, but under the inactive category 9. The list of active categories therefore
        // contains 5 without containing its parent.
        const QByteArray categoria5 = Categoria(5, "Bebidas", 9, "Antigas", true, true, false, 3);
        pagina.Servidor().Rotear("GET", "/v1/categorias-produto?somente_ativos=false&pesquisa=",
                                 TRespostaRoteirizada::Json(200, Lista({categoria5})));
        pagina.Servidor().Rotear(
            "GET", "/v1/categorias-produto?somente_ativos=true&pesquisa=",
            TRespostaRoteirizada::Json(
                200, Lista({Categoria(1, "Alimentos", 0, nullptr, true, false, false), categoria5,
                            Categoria(6, "Sucos", 5, "Bebidas", true, false, false)})));
        pagina.Servidor().Rotear("GET", "/v1/categorias-produto/5",
                                 TRespostaRoteirizada::Json(200, categoria5));
        // Category 9 is missing from the active list, so its name and situation can only come from
        // this separate read.
        pagina.Servidor().Rotear(
            "GET", "/v1/categorias-produto/9",
            TRespostaRoteirizada::Json(200, Categoria(9, "Antigas", 0, nullptr, false, true, false)));
        pagina.Abrir();
        QCOMPARE(pagina->cmbCategoriaPai->count(), 0); // no request while the page is created

        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina.Celula(0, 2), u"Antigas"_s);
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The active list has 1, 5 and 6. Category 5 is left out because it is the one being
        // edited, 6 stays although its parent is 5, and 9 is added at the end because it is the
        // current parent.
        QCOMPARE(TextosCombo(pagina->cmbCategoriaPai),
                 (QStringList{u"Sem categoria pai"_s, u"Alimentos"_s, u"Bebidas > Sucos"_s,
                              u"Antigas (inativa)"_s}));
        QCOMPARE(pagina->cmbCategoriaPai->currentText(), u"Antigas (inativa)"_s);

        // Saved with another parent and the version read.
        pagina.Servidor().Rotear(
            "PUT", "/v1/categorias-produto/5",
            TRespostaRoteirizada::Json(200, Categoria(5, "Bebidas", 1, "Alimentos", true, true, false, 4)));
        // Index 0 is "Sem categoria pai", so 1 is Alimentos, whose id is also 1.
        pagina->cmbCategoriaPai->setCurrentIndex(1);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The PUT is looked up by its target because saving also asks for the parent list again,
        // so it is not the last request.
        QCOMPARE(
            pagina.Sessao().Requisicoes("PUT", "/v1/categorias-produto/5").first().Corpo,
            QByteArray("{\"id_categoria_pai\":1,\"descricao_categoria_produto\":\"Bebidas\",\"ativo\":true,"
                       "\"versao\":3}"));
        QCOMPARE(pagina->cmbCategoriaPai->currentText(), u"Alimentos"_s);
        pagina.Tecla(Qt::Key_Escape);

        // A new category offers every active one and sends no parent and no version.
        pagina.Tecla(Qt::Key_F2);
        // No record is being edited, so Bebidas is offered this time, and no inactive parent is
        // added because there is none to keep.
        QCOMPARE(TextosCombo(pagina->cmbCategoriaPai),
                 (QStringList{u"Sem categoria pai"_s, u"Alimentos"_s, u"Antigas > Bebidas"_s,
                              u"Bebidas > Sucos"_s}));
        // The first item means no parent and must reach the API as null, not as 0.
        QCOMPARE(pagina->cmbCategoriaPai->currentIndex(), 0);
        QTest::keyClicks(pagina->edtDescricao, u"Águas"_s);
        pagina.Servidor().Rotear(
            "POST", "/v1/categorias-produto",
            TRespostaRoteirizada::Json(201, Categoria(7, "\\u00c1guas", 0, nullptr, true, false, false)));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("GET")); // the parent list, refilled for the saved record
        // The comparison is made on bytes, so it also fixes how the accent is written: "Á" leaves
        // as an escape with capital hexadecimal digits.
        QCOMPARE(pagina.Sessao().Requisicoes("POST", "/v1/categorias-produto").first().Corpo,
                 QByteArray("{\"id_categoria_pai\":null,\"descricao_categoria_produto\":\"\\u00C1guas\","
                            "\"ativo\":true}"));
    }

    // The parent list that fails to refill after the POST leaves the category stored and held: the page
    // says so and leaves "Novo", a second Ctrl+S sends nothing, and editing starts again from the stored
    // record (its list refilled) to send a PUT with the version the POST answered, never a second POST.
    void categoriaGravadaComListaQueFalha()
    {
        TPaginaCadastroTeste<TCategoriaProdutoForm> pagina;
        const QByteArray ativas = "/v1/categorias-produto?somente_ativos=true&pesquisa=";
        const auto lista = TRespostaRoteirizada::Json(
            200, Lista({Categoria(1, "Alimentos", 0, nullptr, true, false, false)}));
        // Answers are used in order: the list opened by F2 succeeds, the refill after the POST
        // gets the 503, and the next one succeeds. Five list requests are expected in all, so the
        // test counts on the last answer serving the remaining ones.
        pagina.Servidor().RotearSequencia(
            "GET", ativas,
            {lista,
             TRespostaRoteirizada::Json(503, "{\"codigo\":\"INDISPONIVEL\",\"mensagem\":\"Servi\\u00e7o "
                                             "indispon\\u00edvel.\"}"),
             lista});
        pagina.Servidor().Rotear(
            "POST", "/v1/categorias-produto",
            TRespostaRoteirizada::Json(201, Categoria(7, "Sucos", 1, "Alimentos", true, false, false, 1)));
        pagina.Servidor().Rotear(
            "PUT", "/v1/categorias-produto/7",
            TRespostaRoteirizada::Json(200, Categoria(7, "Sucos", 1, "Alimentos", true, false, false, 2)));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        // Marks where this scenario starts, so requests recorded earlier, while the page was being
        // set up, stay out of the comparison.
        const int inicio = pagina.QuantidadeRequisicoes();
        // Writes each request as method, target and body with a space between them. A GET has an
        // empty body and so ends in a space, which is why the expected text below has one too.
        const auto pedidos = [&] {
            QList<QByteArray> enviados;
            const QList<TRequisicaoGravada> todas = pagina.Servidor().Requisicoes();
            for (int i = inicio; i < todas.size(); ++i)
                enviados.append(todas.at(i).Metodo + ' ' + todas.at(i).Alvo + ' ' + todas.at(i).Corpo);
            return enviados;
        };
        const QByteArray listar = "GET " + ativas + ' ';

        pagina.Tecla(Qt::Key_F2);
        QTest::keyClicks(pagina->edtDescricao, u"Sucos"_s);
        pagina->cmbCategoriaPai->setCurrentIndex(1);
        // The POST is answered with 201 and only the list request after it fails, so the record
        // exists on the server although the page could not finish refreshing.
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        // Id and version are taken from the POST's answer; without them the later save could not
        // be a PUT carrying version 1.
        QCOMPARE(pagina->IdAtual(), qint64(7));
        QCOMPARE(pagina->VersaoLida(), qint64(1));
        QCOMPARE(pagina->TextoIdentificacao(), u"Registro nº 7"_s);
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        // Only the beginning is compared: the page's own sentence, a blank line, then the message
        // from the 503 body. More text may follow.
        QVERIFY2(avisos.first().Texto.startsWith(
                     u"O registro foi salvo, mas a tela não pôde ser atualizada.\n\nServiço indisponível."_s),
                 qPrintable(avisos.first().Texto));

        // The page is only viewing at this point, so this save must do nothing. A second POST
        // would show up in the full request list at the end.
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(pagina->edtDescricao->text(), u"Sucos"_s);
        // The parent can be selected again only if the list was refilled, since the request that
        // followed the POST brought no categories.
        QCOMPARE(pagina->cmbCategoriaPai->currentText(), u"Alimentos"_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        // Still the one warning from the first save: neither the ignored Ctrl+S nor the PUT added
        // another.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 1);
        // Left without its closing brace so that both requests can share it: the POST closes it at
        // once, the PUT adds the version first.
        const QByteArray corpo =
            "{\"id_categoria_pai\":1,\"descricao_categoria_produto\":\"Sucos\",\"ativo\":true";
        // Compares the whole sequence, so an extra, missing or misplaced request fails the test:
        // one POST, one PUT, and the list requests around them.
        QCOMPARE(pedidos(), (QList<QByteArray>{
                                listar, "POST /v1/categorias-produto " + corpo + '}', listar, listar, listar,
                                "PUT /v1/categorias-produto/7 " + corpo + ",\"versao\":1}", listar}));
    }

    // A deletion the last read refuses: the children first, then "in use"; nothing is sent.
    void exclusaoDeCategoriaRecusada_data()
    {
        QTest::addColumn<bool>("filhas");
        QTest::addColumn<bool>("emUso");
        QTest::addColumn<QString>("mensagem");
        // Both reasons apply here, and the message about the children must win; the second row
        // shows the other message when there are none.
        QTest::newRow("filhas e em uso")
            << true << true << u"A categoria não pode ser excluída porque possui categorias filhas."_s;
        QTest::newRow("em uso") << false << true
                                << u"A categoria não pode ser excluída porque está vinculada a produtos."_s;
    }
    void exclusaoDeCategoriaRecusada()
    {
        QFETCH(bool, filhas);
        QFETCH(bool, emUso);
        QFETCH(QString, mensagem);
        TPaginaCadastroTeste<TCategoriaProdutoForm> pagina;
        pagina.Servidor().Rotear("GET", "/v1/categorias-produto?somente_ativos=false&pesquisa=",
                                 TRespostaRoteirizada::Json(
                                     200, Lista({Categoria(4, "Bebidas", 0, nullptr, true, filhas, emUso)})));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        // This search loads the row with the two flags that decide the refusal.
        pagina.Tecla(Qt::Key_F5);
        const int antes = pagina.QuantidadeRequisicoes();
        QTest::mouseClick(pagina->findChild<TBotao *>(u"btnExcluir"_s), Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().first().Tipo, TTipoChamadaDialogo::tcAviso);
        QCOMPARE(dialogos->Chamadas().first().Texto, mensagem);
        // No route exists for a DELETE or for reading the record alone, and the unchanged count
        // shows that neither was attempted.
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);
    }

    // A unit in use: symbol and decimal places locked in editing, its badge, no deletion; what is typed in
    // the symbol goes in upper case.
    void unidadeEmUso()
    {
        TPaginaCadastroTeste<TUnidadeMedidaForm> pagina;
        // In use and at version 6; the same bytes answer both the list and the single read, so the
        // two cannot disagree.
        const QByteArray kg = Unidade(2, "KG", "Quilograma", 3, true, true, 6);
        pagina.Servidor().Rotear("GET", "/v1/unidades-medida?somente_ativos=false&pesquisa=",
                                 TRespostaRoteirizada::Json(200, Lista({kg})));
        pagina.Servidor().Rotear("GET", "/v1/unidades-medida/2", TRespostaRoteirizada::Json(200, kg));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE((QStringList{pagina.Celula(0, 1), pagina.Celula(0, 3), pagina.Celula(0, 5)}),
                 (QStringList{u"KG"_s, u"3"_s, u"Sim"_s}));
        const int antes = pagina.QuantidadeRequisicoes();
        QTest::mouseClick(pagina->findChild<TBotao *>(u"btnExcluir"_s), Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().first().Texto,
                 u"A unidade de medida não pode ser excluída porque já está em uso."_s);
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);

        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        // The symbol is made read-only while the combo is disabled, so each lock has to be checked
        // through a different property.
        QVERIFY(pagina->edtSigla->isReadOnly());
        QVERIFY(!pagina->cmbCasasDecimais->isEnabled());
        QVERIFY(!pagina->edtDescricao->isReadOnly());
        QVERIFY(pagina->chkAtivo->isEnabled());
        QVERIFY(pagina->chkEmUso->isChecked());
        QVERIFY(!pagina->chkEmUso->isEnabled());
        QCOMPARE(pagina->cmbCasasDecimais->currentText(), u"3"_s);
        QCOMPARE(Situacao(pagina.operator->()),
                 (QStringList{u"Em uso"_s, u"Somente a descrição e a situação podem ser alteradas."_s}));
        pagina.Servidor().Rotear(
            "PUT", "/v1/unidades-medida/2",
            TRespostaRoteirizada::Json(200, Unidade(2, "KG", "Quilo", 3, false, true, 7)));
        pagina->edtDescricao->setText(u"Quilo"_s);
        // The situation may change even for a unit in use, so this click must reach the body as
        // false.
        pagina->chkAtivo->click();
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The locked symbol and decimal places are sent all the same, with the values read, next
        // to the two changed members and version 6.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"descricao_unidade_medida\":\"Quilo\",\"sigla_unidade_medida\":\"KG\","
                            "\"casas_decimais_quantidade\":3,\"ativo\":false,\"versao\":6}"));
        pagina.Tecla(Qt::Key_Escape);

        // A new unit: the symbol is free again and typed in upper case, at most 20 characters.
        pagina.Tecla(Qt::Key_F2);
        // The same page instance is used on purpose: the locks set while editing the unit in use
        // must be undone for a new record.
        QVERIFY(!pagina->edtSigla->isReadOnly());
        QVERIFY(pagina->cmbCasasDecimais->isEnabled());
        QCOMPARE(pagina->cmbCasasDecimais->count(), 7);
        QCOMPARE(pagina->cmbCasasDecimais->currentText(), u"0"_s);
        // 23 characters are typed and 20 remain: "cx12" plus the letters a to p. The final q, r
        // and s are dropped, and the rest is turned into capitals.
        QTest::keyClicks(pagina->edtSigla, u"cx12abcdefghijklmnopqrs"_s);
        QCOMPARE(pagina->edtSigla->text(), u"CX12ABCDEFGHIJKLMNOP"_s);
    }

    // The members a unit may leave out and a category may not.
    void membrosOpcionais()
    {
        TSessaoTeste sessao;
        sessao.Entrar();
        sessao.Servidor().Rotear(
            "GET", "/v1/unidades-medida/3",
            TRespostaRoteirizada::Json(200, Unidade(3, "L", "Litro", 3, true, false, 1)));
        // This record has neither the uuid nor the parent members, whereas the next one has the
        // uuid as null. That single difference shows which omission is refused.
        sessao.Servidor().Rotear(
            "GET", "/v1/categorias-produto/3",
            TRespostaRoteirizada::Json(
                200, "{\"id_categoria_produto\":3,\"descricao_categoria_produto\":\"A\","
                     "\"ativo\":true,\"versao\":1,\"possui_filhas\":false,\"em_uso\":false}"));
        sessao.Servidor().Rotear("GET", "/v1/categorias-produto/4",
                                 TRespostaRoteirizada::Json(
                                     200, "{\"id_categoria_produto\":4,\"uuid_categoria_produto\":null,"
                                          "\"descricao_categoria_produto\":\"B\",\"ativo\":true,\"versao\":1,"
                                          "\"possui_filhas\":false,\"em_uso\":false}"));
        const TUnidadeMedidaAcessoRemoto unidades(sessao.Sessao()->ClienteHTTP(),
                                                  SessaoContextoAutenticado());
        // The builder wrote no uuid, and the reader turns the absence into an empty string instead
        // of throwing.
        QCOMPARE(unidades.Obter(3).Uuid, QString());
        const TCategoriaProdutoAcessoRemoto categorias(sessao.Sessao()->ClienteHTTP(),
                                                       SessaoContextoAutenticado());
        // The parent members are missing from record 4 as well, and that one is accepted, so the
        // exception here is due to the missing uuid.
        QVERIFY_THROWS_EXCEPTION(EJSONParseException, categorias.Obter(3));
        const TCategoriaProduto semPai = categorias.Obter(4);
        // Without parent members the id reads as 0 and the name as empty; a uuid that is present
        // but null also gives an empty string.
        QCOMPARE(semPai.IdCategoriaPai, 0);
        QCOMPARE(semPai.DescricaoCategoriaPai, QString());
        QCOMPARE(semPai.UUID, QString());
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_tabela_categoria_unidade)
{
    // The application object must exist before a test creates a widget, and as the first local it
    // also outlives the test object.
    TAplicacao aplicacao(argc, argv);
    // Fixes the resolution Qt assumes, so that text sizes, and the widths measured in the layout
    // checks, don't follow the screen of the machine running the tests.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteTabelaCategoriaUnidade testes;
    // The number of failed tests becomes the exit code, so zero means that none failed.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_tabela_categoria_unidade

#include "tst_tabela_categoria_unidade.moc"
