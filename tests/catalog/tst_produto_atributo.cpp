/*
 * Drives the product attribute page, its option dialog, the duplicate-option check and the remote
 * attribute reader against a scripted server and scripted dialogs. Page tests follow one path:
 * route the replies, open the page, press keys and click buttons as a user would, then compare the
 * option list in memory, the grid and the exact JSON of the last request. Replies and dialog
 * answers have to be registered before the key or click that uses them. The reader tests skip the
 * page and call the reader on a logged-in test session, expecting an exception.
 */
#include "catalog/produto_atributo_form.h"
#include "catalog/produto_atributo_opcao_form.h"
#include "catalog/produto_atributo_opcoes.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/programa_testes.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_produto_atributo {

namespace {

// Builds an in-memory option for the duplicate check. Id and order keep their defaults, because
// the rows of that test differ by code, description, state and active flag.
TProdutoAtributoOpcao Opcao(const QString &ACodigo, const QString &ADescricao,
                            TProdutoAtributoEstadoEdicaoOpcao AEstado = eopSemAlteracao, bool AAtivo = true)
{
    TProdutoAtributoOpcao opcao;
    opcao.Codigo = ACodigo;
    opcao.Descricao = ADescricao;
    opcao.Estado = AEstado;
    opcao.Ativo = AAtivo;
    return opcao;
}

// One option as the API sends it. The version is ten times the id, so option 12 carries version
// 120 and a request body shows at once whether a version travelled with its own option. The texts
// are inserted without escaping, so an argument with a quote or a backslash would break the JSON.
QByteArray OpcaoJSON(int AId, const char *ACodigo, const char *ADescricao, int AOrdem, bool AEmUso,
                     bool AAtivo = true)
{
    return "{\"id_produto_atributo_opcao\":" + QByteArray::number(AId) +
           ",\"uuid_produto_atributo_opcao\":\"o-" + QByteArray::number(AId) + "\",\"codigo\":\"" + ACodigo +
           "\",\"descricao_opcao\":\"" + ADescricao + "\",\"ordem\":" + QByteArray::number(AOrdem) +
           ",\"ativo\":" + (AAtivo ? "true" : "false") + ",\"versao\":" + QByteArray::number(AId * 10) +
           ",\"em_uso\":" + (AEmUso ? "true" : "false") + "}";
}

// Attribute 4 "TAM" (version 8) with P, M (in use) and G.
QByteArray Tamanho(const QByteArray &AOpcoes = OpcaoJSON(11, "P", "Pequeno", 1, false) + "," +
                                               OpcaoJSON(12, "M", "Médio", 2, true) + "," +
                                               OpcaoJSON(13, "G", "Grande", 3, false))
{
    // AOpcoes goes between the brackets untouched, which lets a caller pass something other than
    // option objects: Tamanho("1") yields "opcoes":[1]. The attribute itself is sent as not in use
    // even when one of its options is.
    return "{\"id_produto_atributo\":4,\"uuid_produto_atributo\":\"a-4\",\"codigo\":\"TAM\","
           "\"descricao_atributo\":\"Tamanho\",\"ativo\":true,\"versao\":8,\"em_uso\":false,\"opcoes\":[" +
           AOpcoes + "]}";
}

// Fills the option dialog the way a person would, and confirms it.
std::function<int(QDialog *)> Preencher(const QString &ACodigo, const QString &ADescricao)
{
    // The texts are captured by copy because the returned function runs later, when the dialog
    // opens, and by then the arguments given here may be gone.
    return [ACodigo, ADescricao](QDialog *ADialogo) {
        // The cast is unchecked, so this answer may be queued only where the next modal dialog is
        // the option dialog.
        auto *dialogo = static_cast<TProdutoAtributoOpcaoForm *>(ADialogo);
        dialogo->edtCodigo->setText(ACodigo);
        dialogo->edtDescricao->setText(ADescricao);
        return int(QDialog::Accepted);
    };
}

} // namespace

} // namespace tst_produto_atributo

// Lets QTest keep the option in a data column. The macro specialises a Qt template and has to
// stand at global scope, which is why the test namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(TProdutoAtributoOpcao)

namespace tst_produto_atributo {

// Holds no data members: each page test builds its own page and scripted dialogs and each reader
// test its own session, so the slots can run in any order or alone.
class TTesteProdutoAtributo final : public QObject
{
    Q_OBJECT

    // The attribute page with attribute 4 listed, opened for editing.
    void AbrirTamanhoEmEdicao(TPaginaCadastroTeste<TProdutoAtributoForm> &APagina)
    {
        // The three routes are registered before the page opens. The list and the single record
        // give the same attribute, so a difference seen after F4 comes from the page and not from
        // the data.
        APagina.Servidor().Rotear("GET", "/v1/atributos-produto?somente_ativos=false&pesquisa=",
                                  TRespostaRoteirizada::Json(200, "{\"dados\":[" + Tamanho() + "]}"));
        APagina.Servidor().Rotear("GET", "/v1/atributos-produto/4",
                                  TRespostaRoteirizada::Json(200, Tamanho()));
        // The reply to the save is fixed and does not echo the body. After a save the page
        // therefore gets P, M and G back, whatever was deleted or reordered.
        APagina.Servidor().Rotear("PUT", "/v1/atributos-produto/4",
                                  TRespostaRoteirizada::Json(200, Tamanho()));
        APagina.Abrir();
        // F5 runs the search and F4 starts the edit. The cell compared in between reads 3,
        // matching the three options in the reply, and shows that the row arrived before editing
        // begins.
        APagina.Tecla(Qt::Key_F5);
        QCOMPARE(APagina.Celula(0, 2), u"3"_s);
        APagina.Tecla(Qt::Key_F4);
        QCOMPARE(APagina->EstadoCrud(), ecEditando);
    }

    static QStringList Coluna(QTableWidget *AGrade, int AColuna)
    {
        // Reads one grid column from top to bottom. A cell without an item counts as an empty
        // text, so the result has one entry for each row and positions stay comparable.
        QStringList textos;
        for (int linha = 0; linha < AGrade->rowCount(); ++linha)
            textos.append(AGrade->item(linha, AColuna) ? AGrade->item(linha, AColuna)->text() : QString());
        return textos;
    }

private Q_SLOTS:
    // The option dialog as it opens: no caption cut, no control over another.
    void dialogoOpcaoSemCortes() { QCOMPARE(DefeitosDoDialogo<TProdutoAtributoOpcaoForm>(), QString()); }

    // The earliest matching option decides, its code before its description; deleted options do not count,
    // inactive ones do; only a to z fold.
    void opcaoDuplicada_data()
    {
        QTest::addColumn<QList<TProdutoAtributoOpcao>>("opcoes");
        QTest::addColumn<TProdutoAtributoOpcao>("opcao");
        // The position in the list of the option being edited, or -1 for one that is not in the
        // list yet. That position is left out of the comparison.
        QTest::addColumn<int>("indice");
        // An empty message means the option is accepted.
        QTest::addColumn<QString>("mensagem");
        const QString codigo = u"Já existe uma opção com esse código."_s;
        const QString descricao = u"Já existe uma opção com essa descrição."_s;
        const QList<TProdutoAtributoOpcao> pm{Opcao(u"P"_s, u"Pequeno"_s), Opcao(u"M"_s, u"Médio"_s)};
        // " p " has to be trimmed and folded before it equals "P". The description "Pequenino"
        // matches nothing, so the refusal can come from the code alone.
        QTest::newRow("codigo em outra caixa") << pm << Opcao(u" p "_s, u"Pequenino"_s) << -1 << codigo;
        // Spaces and the tab are trimmed and M folds to m, while é is the same letter on both
        // sides. The code X is free, so the description decides.
        QTest::newRow("descricao aparada") << pm << Opcao(u"X"_s, u" médio\t"_s) << -1 << descricao;
        // The capital É is not folded to é, so "MÉDIO" and "Médio" count as two different
        // descriptions.
        QTest::newRow("acentos nao dobram") << pm << Opcao(u"Y"_s, u"MÉDIO"_s) << -1 << QString();
        QTest::newRow("ç fica como digitado")
            << QList{Opcao(u"Ç"_s, u"Cê"_s)} << Opcao(u"ç"_s, u"Outra"_s) << -1 << QString();
        // The same code and description as entry 1, checked with index 1. With -1 this option
        // would collide with itself and could not be saved unchanged.
        QTest::newRow("a propria opcao") << pm << Opcao(u"M"_s, u"Médio"_s) << 1 << QString();
        QTest::newRow("excluida nao bloqueia") << QList{Opcao(u"P"_s, u"Pequeno"_s, eopExcluida)}
                                               << Opcao(u"P"_s, u"Pequeno"_s) << -1 << QString();
        QTest::newRow("inativa bloqueia") << QList{Opcao(u"P"_s, u"Pequeno"_s, eopSemAlteracao, false)}
                                          << Opcao(u"p"_s, u"Outra"_s) << -1 << codigo;
        // The first entry matches by description, the second by code: the first decides.
        QTest::newRow("a primeira decide") << QList{Opcao(u"A"_s, u"Grande"_s), Opcao(u"G"_s, u"Outra"_s)}
                                           << Opcao(u"G"_s, u"Grande"_s) << -1 << descricao;
        // Code and description both match the same entry, and the message about the code is the
        // one given.
        QTest::newRow("codigo antes da descricao")
            << QList{Opcao(u"G"_s, u"Grande"_s)} << Opcao(u"g"_s, u"grande"_s) << -1 << codigo;
    }
    void opcaoDuplicada()
    {
        QFETCH(QList<TProdutoAtributoOpcao>, opcoes);
        QFETCH(TProdutoAtributoOpcao, opcao);
        QFETCH(int, indice);
        QFETCH(QString, mensagem);
        QCOMPARE(MensagemOpcaoDuplicada(opcoes, opcao, indice), mensagem);
    }

    // An option in use is offered inactivation (No changes nothing); a stored option moved down and deleted:
    // all three go, the deleted one with its order at the time, the others renumbered and "alterado".
    void opcaoEmUsoMovidaEExcluida()
    {
        TPaginaCadastroTeste<TProdutoAtributoForm> pagina;
        AbrirTamanhoEmEdicao(pagina);
        // Installed before the first click that asks something, so that the questions are answered
        // from the script and recorded in Chamadas().
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(Coluna(pagina->grdOpcoes, 1), (QStringList{u"P"_s, u"M"_s, u"G"_s}));
        QVERIFY(pagina->edtCodigo->isReadOnly() == false);

        // M is in use: it is offered to go inactive; No changes nothing.
        pagina->grdOpcoes->setCurrentCell(1, 0);
        // The answer is queued first because the click runs the question to its end before it
        // returns.
        dialogos->ResponderNao();
        QTest::mouseClick(pagina->btnExcluirOpcao, Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().last().Texto,
                 u"A opção \"Médio\" já participa de modelos e não pode ser excluída. Deseja inativá-la?"_s);
        QCOMPARE(pagina->Opcoes().at(1).Estado, eopSemAlteracao);

        // P moved below M, then deleted.
        pagina->grdOpcoes->setCurrentCell(0, 0);
        // The first row has nowhere to go up. After the deletion the last visible row likewise
        // cannot go down.
        QVERIFY(!pagina->btnSubirOpcao->isEnabled());
        QTest::mouseClick(pagina->btnDescerOpcao, Qt::LeftButton);
        QCOMPARE(Coluna(pagina->grdOpcoes, 1), (QStringList{u"M"_s, u"P"_s, u"G"_s}));
        // The selection follows the moved option, so the delete that comes next acts on P and not
        // on M, which took its old row.
        QCOMPARE(pagina->grdOpcoes->currentRow(), 1);
        dialogos->ResponderSim();
        QTest::mouseClick(pagina->btnExcluirOpcao, Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Deseja realmente excluir a opção \"Pequeno\"?"_s);
        // The grid leaves the deleted option out and numbers the visible rows 1 and 2, while the
        // list in memory keeps P so that the save can report it.
        QCOMPARE(Coluna(pagina->grdOpcoes, 0), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(Coluna(pagina->grdOpcoes, 1), (QStringList{u"M"_s, u"G"_s}));
        QCOMPARE(pagina->grdOpcoes->currentRow(), 1);
        QVERIFY(!pagina->btnDescerOpcao->isEnabled());

        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("PUT"));
        // M went from order 2 to 1 and G from 3 to 2, so both are "alterado". P was second when it
        // was deleted and keeps that 2, so two entries share an order and the state tells them
        // apart. The accented é is written as an escape, and each version is the one read from the
        // server.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray(
                     "{\"codigo\":\"TAM\",\"descricao_atributo\":\"Tamanho\",\"ativo\":true,\"versao\":8,"
                     "\"opcoes\":["
                     "{\"id_produto_atributo_opcao\":12,\"codigo\":\"M\",\"descricao_opcao\":\"M\\u00E9dio\","
                     "\"ordem\":1,\"ativo\":true,\"versao\":120,\"estado\":\"alterado\"},"
                     "{\"id_produto_atributo_opcao\":11,\"codigo\":\"P\",\"descricao_opcao\":\"Pequeno\","
                     "\"ordem\":2,\"ativo\":true,\"versao\":110,\"estado\":\"excluido\"},"
                     "{\"id_produto_atributo_opcao\":13,\"codigo\":\"G\",\"descricao_opcao\":\"Grande\","
                     "\"ordem\":2,\"ativo\":true,\"versao\":130,\"estado\":\"alterado\"}]}"));
        // The answer replaces the working list with fresh entries.
        QCOMPARE(pagina->Opcoes().size(), 3);
        // Had the page kept its old list, P would still be marked as deleted here and M and G as
        // changed.
        QVERIFY(std::all_of(
            pagina->Opcoes().begin(), pagina->Opcoes().end(),
            [](const TProdutoAtributoOpcao &AOpcao) { return AOpcao.Estado == eopSemAlteracao; }));
    }

    // Deleting the middle option of a stored attribute: all three go, the deleted one with its old order, the
    // last renumbered from 3 to 2 and "alterado", the first untouched. Cancelar first reloads the attribute.
    void corpoSemAOpcaoDoMeio()
    {
        TPaginaCadastroTeste<TProdutoAtributoForm> pagina;
        AbrirTamanhoEmEdicao(pagina);
        TDialogosRoteirizadosInstalados dialogos;
        // The middle row holds M, which is in use; use a list whose middle option is free.
        pagina.Servidor().Rotear(
            "GET", "/v1/atributos-produto/4",
            TRespostaRoteirizada::Json(200, Tamanho(OpcaoJSON(11, "P", "Pequeno", 1, false) + "," +
                                                    OpcaoJSON(12, "M", "Medio", 2, false) + "," +
                                                    OpcaoJSON(13, "G", "Grande", 3, false))));
        // The GET route was registered again just above, so this reload gets the second reply.
        pagina.Tecla(Qt::Key_Escape); // Cancelar reloads the attribute from the API
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        pagina.Tecla(Qt::Key_F4);
        // "Medio" without the accent occurs in the second reply alone, which proves that the list
        // being edited came from the reload.
        QCOMPARE(pagina->Opcoes().at(1).Descricao, u"Medio"_s);
        pagina->grdOpcoes->setCurrentCell(1, 0);
        dialogos->ResponderSim();
        QTest::mouseClick(pagina->btnExcluirOpcao, Qt::LeftButton);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The untouched first option is sent too, as "sem_alteracao": the body carries the whole
        // list and leaves it to the states to say what changed.
        QCOMPARE(
            pagina.Ultima().Corpo,
            QByteArray("{\"codigo\":\"TAM\",\"descricao_atributo\":\"Tamanho\",\"ativo\":true,\"versao\":8,"
                       "\"opcoes\":["
                       "{\"id_produto_atributo_opcao\":11,\"codigo\":\"P\",\"descricao_opcao\":\"Pequeno\","
                       "\"ordem\":1,\"ativo\":true,\"versao\":110,\"estado\":\"sem_alteracao\"},"
                       "{\"id_produto_atributo_opcao\":12,\"codigo\":\"M\",\"descricao_opcao\":\"Medio\","
                       "\"ordem\":2,\"ativo\":true,\"versao\":120,\"estado\":\"excluido\"},"
                       "{\"id_produto_atributo_opcao\":13,\"codigo\":\"G\",\"descricao_opcao\":\"Grande\","
                       "\"ordem\":2,\"ativo\":true,\"versao\":130,\"estado\":\"alterado\"}]}"));
    }

    // A new attribute with three options typed in the dialog: null ids, orders 1 to 3, "novo", no version; a
    // duplicate code is refused and the dialog opens again with what was typed.
    void novoAtributoComOpcoes()
    {
        TPaginaCadastroTeste<TProdutoAtributoForm> pagina;
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        // With no record being edited, options cannot be added. After F2 the add button comes on,
        // while the edit button stays off because the list is still empty.
        QVERIFY(!pagina->btnAdicionarOpcao->isEnabled());
        pagina.Tecla(Qt::Key_F2);
        QVERIFY(pagina->edtCodigo->hasFocus());
        QVERIFY(pagina->btnAdicionarOpcao->isEnabled());
        QVERIFY(!pagina->btnEditarOpcao->isEnabled());
        // The spaces and the lower case are deliberate: the body further down must carry "COR".
        // The option codes go through the same trimming and upper-casing.
        pagina->edtCodigo->setText(u" cor "_s);
        pagina->edtDescricao->setText(u"Cor"_s);

        dialogos->ResponderModal(Preencher(u" az "_s, u"Azul"_s));
        QTest::mouseClick(pagina->btnAdicionarOpcao, Qt::LeftButton);
        // Two answers are queued for the single click below. AZ is refused because of the first
        // option, the dialog opens again, and the second answer fills it with a free code.
        dialogos->ResponderModal(Preencher(u"AZ"_s, u"Anil"_s));
        QString digitado;
        dialogos->ResponderModal([&digitado](QDialog *ADialogo) {
            // Read before Preencher overwrites the field; afterwards the text left from the
            // refused attempt would be lost.
            digitado = static_cast<TProdutoAtributoOpcaoForm *>(ADialogo)->edtCodigo->text();
            return Preencher(u"vm"_s, u"Vermelho"_s)(ADialogo);
        });
        QTest::mouseClick(pagina->btnAdicionarOpcao, Qt::LeftButton);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).first().Texto,
                 u"Já existe uma opção com esse código."_s);
        QCOMPARE(digitado, u"AZ"_s);
        dialogos->ResponderModal(Preencher(u"pt"_s, u"Preto"_s));
        QTest::mouseClick(pagina->btnAdicionarOpcao, Qt::LeftButton);
        QCOMPARE(pagina->grdOpcoes->currentRow(), 2);
        // No answer is left over, so the dialog opened exactly as often as the script foresaw:
        // four times for three options.
        QCOMPARE(dialogos->RespostasPendentes(), 0);

        pagina.Servidor().Rotear("POST", "/v1/atributos-produto", TRespostaRoteirizada::Json(201, Tamanho()));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // Without ids or versions the entries are told apart by code and order alone. The
        // attribute has no version either, since it does not exist on the server yet.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray(
                     "{\"codigo\":\"COR\",\"descricao_atributo\":\"Cor\",\"ativo\":true,\"opcoes\":["
                     "{\"id_produto_atributo_opcao\":null,\"codigo\":\"AZ\",\"descricao_opcao\":\"Azul\","
                     "\"ordem\":1,\"ativo\":true,\"estado\":\"novo\"},"
                     "{\"id_produto_atributo_opcao\":null,\"codigo\":\"VM\",\"descricao_opcao\":\"Vermelho\","
                     "\"ordem\":2,\"ativo\":true,\"estado\":\"novo\"},"
                     "{\"id_produto_atributo_opcao\":null,\"codigo\":\"PT\",\"descricao_opcao\":\"Preto\","
                     "\"ordem\":3,\"ativo\":true,\"estado\":\"novo\"}]}"));
        // Viewing the saved record: the option buttons are off.
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        QVERIFY(!pagina->btnAdicionarOpcao->isEnabled());
        QVERIFY(!pagina->btnExcluirOpcao->isEnabled());
    }

    // Moving the second of three stored options up marks both "alterado" with orders 1 and 2; an option in
    // use inactivated goes "alterado"; the dialog keeps an option in use's code.
    void ordemEInativacao()
    {
        TPaginaCadastroTeste<TProdutoAtributoForm> pagina;
        AbrirTamanhoEmEdicao(pagina);
        TDialogosRoteirizadosInstalados dialogos;
        pagina->grdOpcoes->setCurrentCell(1, 0);
        QTest::mouseClick(pagina->btnSubirOpcao, Qt::LeftButton);
        QCOMPARE(pagina->grdOpcoes->currentRow(), 0);
        const QList<TProdutoAtributoOpcao> &opcoes = pagina->Opcoes();
        // Ids and orders are laid out in pairs: option 12 now has order 1 and option 11 has order
        // 2.
        QCOMPARE((QList<int>{opcoes.at(0).Id, opcoes.at(0).Ordem, opcoes.at(1).Id, opcoes.at(1).Ordem}),
                 (QList<int>{12, 1, 11, 2}));
        // G kept its order 3, so the swap must leave it unmarked.
        QCOMPARE((QList{opcoes.at(0).Estado, opcoes.at(1).Estado, opcoes.at(2).Estado}),
                 (QList{eopAlterada, eopAlterada, eopSemAlteracao}));

        // M (in use) inactivated instead of deleted; deleting it again only says it is already inactive.
        dialogos->ResponderSim();
        QTest::mouseClick(pagina->btnExcluirOpcao, Qt::LeftButton);
        QVERIFY(!pagina->Opcoes().at(0).Ativo);
        QCOMPARE(pagina->grdOpcoes->item(0, 3)->text(), u"Não"_s);
        // No answer is queued for this click, because an option that is already inactive brings an
        // information message and not a question.
        QTest::mouseClick(pagina->btnExcluirOpcao, Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().last().Tipo, TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(dialogos->Chamadas().last().Texto, u"A opção já está inativa."_s);

        // Its dialog: the code read-only, the help in use; confirming unchanged still marks it changed.
        bool codigoSomenteLeitura = false;
        QString ajuda;
        // Capturing by reference is fine here, since the function runs inside the click below
        // while both locals are alive. The values are compared outside because the QTest macros
        // return without a value and this function has to return an int.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoAtributoOpcaoForm *>(ADialogo);
            codigoSomenteLeitura = dialogo->edtCodigo->isReadOnly();
            ajuda = dialogo->lblAjuda->text();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(pagina->btnEditarOpcao, Qt::LeftButton);
        QVERIFY(codigoSomenteLeitura);
        QCOMPARE(ajuda, u"Esta opção já participa de um modelo. Seu código não pode ser alterado."_s);
        QCOMPARE(dialogos->Chamadas().last().Titulo, u"Opção do atributo"_s);
    }

    // The attribute reader's own refusals about options.
    void leituraDasOpcoes_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem");
        QByteArray semOpcoes = Tamanho();
        // Cuts from the comma before "opcoes" up to, but not including, the last brace. The extra
        // minus one keeps that brace, so the text stays valid JSON and merely lacks the list.
        semOpcoes.replace(semOpcoes.indexOf(",\"opcoes\""),
                          semOpcoes.size() - semOpcoes.indexOf(",\"opcoes\"") - 1, QByteArray());
        QTest::newRow("sem opcoes") << semOpcoes << u"A API não retornou as opções do atributo de produto."_s;
        // Turns "opcoes":[{ into "opcoes":null,"x":[{, so the key is present with null and the old
        // list moves under a key called x. A missing list and a null one must give the same
        // message.
        QTest::newRow("opcoes nulas") << QByteArray(Tamanho()).replace("[{", "null,\"x\":[{")
                                      << u"A API não retornou as opções do atributo de produto."_s;
        QTest::newRow("opcao numero")
            << Tamanho("1") << u"A API retornou uma opção de atributo de produto inválida."_s;
    }
    void leituraDasOpcoes()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mensagem);
        TSessaoTeste sessao;
        sessao.Entrar();
        sessao.Servidor().Rotear("GET", "/v1/atributos-produto/4", TRespostaRoteirizada::Json(200, corpo));
        const TProdutoAtributoAcessoRemoto acesso(sessao.Sessao()->ClienteHTTP(),
                                                  SessaoContextoAutenticado());
        QString lida;
        try {
            // The result is dropped, as only the refusal matters. If nothing is thrown, lida stays
            // empty and the comparison fails; an exception of another type is not caught here.
            acesso.Obter(4);
        } catch (const EInvalidOpException &E) {
            lida = E.Message();
        }
        QCOMPARE(lida, mensagem);
    }

    // An option without its uuid fails the read with the JSON reader's own error.
    void opcaoSemUuid()
    {
        TSessaoTeste sessao;
        sessao.Entrar();
        QByteArray corpo = Tamanho();
        // Removes the member together with its comma, for option 12 alone, so the JSON stays well
        // formed and the missing uuid is the only thing wrong with it.
        corpo.replace("\"uuid_produto_atributo_opcao\":\"o-12\",", "");
        sessao.Servidor().Rotear("GET", "/v1/atributos-produto/4", TRespostaRoteirizada::Json(200, corpo));
        const TProdutoAtributoAcessoRemoto acesso(sessao.Sessao()->ClienteHTTP(),
                                                  SessaoContextoAutenticado());
        QVERIFY_THROWS_EXCEPTION(EJSONParseException, acesso.Obter(4));
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_produto_atributo)
{
    // The application object has to exist before any widget is created and must outlive the tests.
    TAplicacao aplicacao(argc, argv);
    // Fixes the resolution used for fonts at 96 DPI, so that the layout test measures the same
    // text sizes whatever the screen reports.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteProdutoAtributo testes;
    // Passing the arguments on lets a single test, or a single data row, be chosen on the command
    // line.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_produto_atributo

#include "tst_produto_atributo.moc"
