/*
 * Qt Test cases for a child-record list and the grid that shows it. The first two tests drive
 * TListaFilhos alone, checking how adding, replacing and removing move a child between edit states
 * and how visible rows map to list indices. The others go through TGradeTeste, which wires a real
 * table, three buttons and a set of callbacks to a TGradeFilhos, with a preset value standing in
 * for the edit dialog and scripted answers for the questions. Each test builds its own list or
 * fixture, so nothing carries over between them. Within a test the steps build on one another:
 * states, selected row and change counts are the sum of the actions before them.
 */
#include "framework/ui/botao.h"
#include "framework/ui/lista_filhos.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tst_lista_filhos {

namespace {

// A child the way a record type declares one: its own edit-state enumeration in the API's order.
enum TEstadoItemTeste
{
    // The numeric values matter to the tests: Resumo prints them, so 0 is unchanged, 1 new, 2
    // changed and 3 deleted in every expected text.
    eitSemAlteracao,
    eitNovo,
    eitAlterado,
    eitExcluido
};

struct TItemTeste
{
    int Id = 0;
    QString Codigo;
    bool Ativo = true;
    bool Protegido = false;
    TEstadoItemTeste Estado = eitSemAlteracao;
};

// A parent holding its own children, for the list that lives inside the selected parent.
struct TPaiTeste
{
    // Owns its children by value, so a pointer to Filhos is good only while the parent stays where
    // it is in its own list.
    QString Nome;
    QList<TItemTeste> Filhos;
};

// Tells the list where a child keeps its state and which enumerator stands for unchanged, new,
// changed and deleted, in that order. Swapping two of them would still compile, as they share one
// type.
TEstadosFilho<TItemTeste> EstadosItem()
{
    return TEstadosFilho<TItemTeste>::PorMembro(&TItemTeste::Estado, eitSemAlteracao, eitNovo, eitAlterado,
                                                eitExcluido);
}

// Starts out as changed on purpose: after Carregar the tests expect state 0, which shows that
// loading resets the state and does not just keep what came in.
TItemTeste Guardado(int AId, const char *ACodigo)
{
    return {AId, QString::fromUtf8(ACodigo), true, false, eitAlterado};
}

// Walks the raw items, deleted ones included, so a child hidden from the rows still shows:
// removing a stored A from A, B and a new C gives "A:3 B:0 C:1".
QString Resumo(const TListaFilhos<TItemTeste> &ALista)
{
    QStringList partes;
    for (const TItemTeste &item : ALista.Itens())
        partes.append(item.Codigo + QLatin1Char(':') + QString::number(item.Estado));
    return partes.join(QLatin1Char(' '));
}

// A grid over the test children with its three buttons and the words of a small register.
struct TGradeTeste
{
    // Declared first and so destroyed last: the table and buttons are its Qt children and are
    // freed with it, after Filhos has gone.
    QWidget Pagina;
    QTableWidget *Grade = new QTableWidget(&Pagina);
    TBotao *Adicionar = new TBotao(&Pagina);
    TBotao *Alterar = new TBotao(&Pagina);
    TBotao *Excluir = new TBotao(&Pagina);
    bool Editavel = true;
    std::optional<TItemTeste> Digitado; // what the "dialog" confirms; none: cancelled
    // Goes up once for each AoAlterar call; the tests use it to tell actions that changed the list
    // from those declined, cancelled or refused.
    int Alteracoes = 0;
    // Every index reported by AoSelecionar, in order; -1 is what arrives when the grid has no
    // child to show.
    QList<int> Selecoes;
    // Last member, so it is destroyed first, while the widgets and the fields its callbacks reach
    // through the captured this still exist.
    std::unique_ptr<TGradeFilhos<TItemTeste>> Filhos;

    // ARegraAposGravar: a rule after each save renames every other child "outro".
    explicit TGradeTeste(TRecusaListaFilhos ARecusa = TRecusaListaFilhos::OperacaoInvalida,
                         bool ARegraAposGravar = false)
    {
        using C = TColunaCadastro<TItemTeste>;
        TDefinicaoGradeFilhos<TItemTeste> definicao;
        definicao.Colunas = {C::TextoDe(QStringLiteral("Código"), 200, &TItemTeste::Codigo),
                             C::SeloDe(QStringLiteral("Ativo"), 80, &TItemTeste::Ativo)};
        // Order matters, as all are plain strings: summary for none, one and many, summary without
        // a parent, refusal without a parent, refusal without a selected item, and the removal
        // question.
        definicao.Textos = {QStringLiteral("Nenhum item"),
                            QStringLiteral("1 item"),
                            QStringLiteral("%d itens"),
                            QStringLiteral("Selecione um pai"),
                            QStringLiteral("Selecione um pai."),
                            QStringLiteral("Selecione um item."),
                            QStringLiteral("Deseja remover o item selecionado da lista?")};
        definicao.Recusa = ARecusa;
        // Reads the flag at each call, so a test can switch editing on or off after the grid is
        // built.
        definicao.Editavel = [this] { return Editavel; };
        definicao.NovoItem = [] { return TItemTeste{0, QString(), true, false, eitNovo}; };
        // Plays the dialog: no preset value means cancelled and returns false. Otherwise only
        // Codigo is copied, so Id, Ativo and Protegido stay as they were in the child being
        // edited.
        definicao.Editar = [this](TItemTeste &AItem, bool) {
            if (!Digitado)
                return false;
            AItem.Codigo = Digitado->Codigo;
            return true;
        };
        // Throws on a code already held by another child. AIndice leaves the child being saved out
        // of the search, so saving A over itself passes. It reaches the list through Filhos, which
        // is set only once the constructor ends, so it must not run before that.
        definicao.ConferirGravacao = [this](const TItemTeste &AItem, int AIndice) {
            if (Filhos->Lista().ExisteOutro(
                    [&AItem](const TItemTeste &AOutro) { return AOutro.Codigo == AItem.Codigo; }, AIndice))
                throw EInvalidOperation(QStringLiteral("Esse código já está na lista."));
        };
        definicao.ConferirRemocao = [](const TItemTeste &AItem) {
            if (AItem.Protegido)
                throw EInvalidOperation(QStringLiteral("Protegido."));
        };
        // Same flag as ConferirRemocao but for a different use: this one decides whether the
        // remove button is enabled, while the other stops the action itself when it is called
        // directly.
        definicao.PodeRemoverItem = [](const TItemTeste &AItem) { return !AItem.Protegido; };
        definicao.AoSelecionar = [this](int AIndice) { Selecoes.append(AIndice); };
        definicao.AoAlterar = [this] { ++Alteracoes; };
        if (ARegraAposGravar)
            definicao.AposGravar = [this](int AIndice) {
                // Writes straight into the list, past Substituir, so the grid gets no word of
                // these renames and has to be refilled to show them.
                QList<TItemTeste> &itens = *Filhos->Lista().ListaEditavel();
                for (int indice = 0; indice < itens.size(); ++indice)
                    if (indice != AIndice)
                        itens[indice].Codigo = QStringLiteral("outro");
            };
        Filhos = std::make_unique<TGradeFilhos<TItemTeste>>(Grade, Adicionar, Alterar, Excluir, EstadosItem(),
                                                            std::move(definicao));
    }

    // Reads the first column as shown. A row without a cell gives an empty string, so a blank
    // placeholder row still counts as one entry.
    QStringList Linhas() const
    {
        QStringList linhas;
        for (int linha = 0; linha < Grade->rowCount(); ++linha)
            linhas.append(Grade->item(linha, 0) ? Grade->item(linha, 0)->text() : QString());
        return linhas;
    }
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. Q_OBJECT in a source file is why the moc output is included at the
// end.
class TTesteListaFilhos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removerNovoOuGuardado_data();
    void removerNovoOuGuardado();
    void estadosDaEdicaoELinhas();
    void gradeMostraLinhasEResumo();
    void acoesPeloDialogo();
    void alterarReescreveSoALinha();
    void somenteEmEdicao();
    void listaDentroDoPaiSelecionado();
    void recusaSemSelecao_data();
    void recusaSemSelecao();
};

// Columns: the row to remove, whether the child leaves the list entirely, the states left behind,
// and the visible rows. Both outcomes leave 2 rows of 3, but a stored child stays in the list with
// state 3.
void TTesteListaFilhos::removerNovoOuGuardado_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<bool>("saiu");
    QTest::addColumn<QString>("itens");
    QTest::addColumn<int>("linhas");

    // A and B were read (state reset on loading), C was added since.
    QTest::newRow("guardado fica marcado excluído") << 0 << false << u"A:3 B:0 C:1"_s << 2;
    QTest::newRow("novo sai da lista") << 2 << true << u"A:0 B:0"_s << 2;
    QTest::newRow("linha conta só os não excluídos") << 1 << false << u"A:0 B:3 C:1"_s << 2;
}

void TTesteListaFilhos::removerNovoOuGuardado()
{
    QFETCH(int, linha);
    QFETCH(bool, saiu);
    QFETCH(QString, itens);
    QFETCH(int, linhas);

    TListaFilhos<TItemTeste> lista(EstadosItem());
    lista.Carregar({Guardado(1, "A"), Guardado(2, "B")});
    // The new child lands after the two loaded ones, at index 2, and gets state 1 although it was
    // passed in with the default of 0.
    QCOMPARE(lista.Adicionar({0, QStringLiteral("C")}), 2);
    QCOMPARE(lista.Remover(lista.IndiceDaLinha(linha)), saiu);
    QCOMPARE(Resumo(lista), itens);
    QCOMPARE(lista.QuantidadeLinhas(), linhas);

    // Once deleted, a child is out of every row; removing another stored one then counts past it.
    if (!saiu) {
        // The row number can serve as the index here because nothing had been deleted before, so
        // the two still matched. The next check asks for row 2 when rows 0 and 1 are left, one
        // past the end, and expects null.
        QCOMPARE(lista.LinhaDoIndice(linha), -1);
        QVERIFY(lista.ItemDaLinha(linhas) == nullptr);
    }
}

void TTesteListaFilhos::estadosDaEdicaoELinhas()
{
    TListaFilhos<TItemTeste> lista(EstadosItem());
    lista.Carregar({Guardado(1, "A"), Guardado(2, "B"), Guardado(3, "C")});
    // Passed in as changed, yet it must come out as new: adding sets the state whatever the caller
    // supplies.
    const int novo = lista.Adicionar({0, QStringLiteral("D"), true, false, eitAlterado});
    QCOMPARE(lista.Estado(novo), TEstadoFilho::Novo);

    // Editing a new child keeps it new; editing a stored one marks it changed.
    lista.Substituir(novo, {0, QStringLiteral("D2")});
    lista.Substituir(0, {1, QStringLiteral("A2")});
    QCOMPARE(Resumo(lista), u"A2:2 B:0 C:0 D2:1"_s);

    // With index 1 deleted, rows 0, 1 and 2 stand for indices 0, 2 and 3. Row 3 no longer exists
    // and gives -1, as does a negative row.
    lista.Remover(1);
    QCOMPARE(lista.IndiceDaLinha(1), 2);
    QCOMPARE(lista.LinhaDoIndice(2), 1);
    QCOMPARE(lista.LinhaDoIndice(3), 2);
    QCOMPARE(lista.IndiceDaLinha(3), -1);
    QCOMPARE(lista.IndiceDaLinha(-1), -1);

    // A deleted child counts for no duplicate; the child itself is left out by its index.
    const auto codigo = [](const QString &ACodigo) {
        return [ACodigo](const TItemTeste &AItem) { return AItem.Codigo == ACodigo; };
    };
    QVERIFY(!lista.ExisteOutro(codigo(QStringLiteral("B")), -1));
    QVERIFY(!lista.ExisteOutro(codigo(QStringLiteral("C")), 2));
    QVERIFY(lista.ExisteOutro(codigo(QStringLiteral("C")), 0));

    // Loading takes whatever it is given as freshly stored: B, deleted above, comes back with
    // state 0, and D2 is no longer new.
    lista.Carregar(lista.Itens());
    QCOMPARE(Resumo(lista), u"A2:0 B:0 C:0 D2:0"_s);
    lista.Limpar();
    QCOMPARE(lista.QuantidadeLinhas(), 0);
}

void TTesteListaFilhos::gradeMostraLinhasEResumo()
{
    TDialogosRoteirizadosInstalados dialogos;
    TGradeTeste teste;
    teste.Filhos->AplicarVisual();
    teste.Filhos->Atualizar();
    // An empty list still shows one row with no text, which is not a child: the selection reported
    // is -1 and only the add button is enabled.
    QCOMPARE(teste.Linhas(), QStringList{QString()});
    QCOMPARE(teste.Filhos->Resumo(), u"Nenhum item"_s);
    QCOMPARE(teste.Selecoes.last(), -1);
    QVERIFY(teste.Adicionar->isEnabled());
    QVERIFY(!teste.Alterar->isEnabled());
    QVERIFY(!teste.Excluir->isEnabled());

    teste.Filhos->Lista().Carregar({Guardado(1, "A"), Guardado(2, "B"), Guardado(3, "C")});
    teste.Filhos->Atualizar(2);
    QCOMPARE(teste.Linhas(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    QCOMPARE(teste.Grade->item(0, 1)->text(), u"Sim"_s);
    QCOMPARE(teste.Grade->currentRow(), 2);
    QCOMPARE(teste.Filhos->Resumo(), u"3 itens"_s);

    // Declining the question keeps the child; Yes hides a stored one and the first row becomes selected.
    dialogos->ResponderNao();
    teste.Filhos->Remover();
    QCOMPARE(teste.Linhas().size(), 3);
    QCOMPARE(teste.Alteracoes, 0);
    dialogos->ResponderSim();
    teste.Filhos->Remover();
    QCOMPARE(teste.Linhas(), (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(teste.Grade->currentRow(), 0);
    // C is gone from the rows but kept in the list, marked as deleted, since it was a stored
    // child.
    QCOMPARE(teste.Filhos->Lista().Itens().size(), 3);
    QCOMPARE(teste.Alteracoes, 1);
    const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
    QCOMPARE(perguntas.size(), 2);
    QCOMPARE(perguntas.last().Texto, u"Deseja remover o item selecionado da lista?"_s);

    // A row picked by the person refreshes the buttons and tells the page which child it shows.
    teste.Grade->setCurrentCell(1, 0);
    QCOMPARE(teste.Selecoes.last(), 1);
    // Loading changes the list only; the Atualizar that follows brings the grid and its summary in
    // line.
    teste.Filhos->Lista().Carregar({Guardado(1, "A")});
    teste.Filhos->Atualizar();
    QCOMPARE(teste.Filhos->Resumo(), u"1 item"_s);
}

void TTesteListaFilhos::acoesPeloDialogo()
{
    TDialogosRoteirizadosInstalados dialogos;
    TGradeTeste teste;
    // The second child has Protegido set, which the removal steps further down rely on.
    teste.Filhos->Lista().Carregar({Guardado(1, "A"), {2, QStringLiteral("SKU"), true, true}});
    teste.Filhos->Atualizar();

    // A child confirmed in the dialog is appended as new and selected.
    teste.Digitado = TItemTeste{0, QStringLiteral("B")};
    teste.Filhos->Adicionar();
    QCOMPARE(teste.Linhas(), (QStringList{u"A"_s, u"SKU"_s, u"B"_s}));
    QCOMPARE(teste.Grade->currentRow(), 2);
    QCOMPARE(teste.Filhos->Lista().Estado(2), TEstadoFilho::Novo);

    // A duplicate is refused after the dialog and nothing is added; a cancelled dialog adds nothing.
    teste.Digitado = TItemTeste{0, QStringLiteral("A")};
    QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { teste.Filhos->Adicionar(); }),
             u"Esse código já está na lista."_s);
    // The size stays at 3 through both failed attempts: the refused duplicate and the cancelled
    // dialog.
    teste.Digitado.reset();
    teste.Filhos->Adicionar();
    QCOMPARE(teste.Filhos->Lista().Itens().size(), 3);

    // Changing a child to its own code is no duplicate; the stored child becomes changed.
    teste.Grade->setCurrentCell(0, 0);
    teste.Digitado = TItemTeste{0, QStringLiteral("A")};
    teste.Filhos->Alterar();
    QCOMPARE(teste.Filhos->Lista().Estado(0), TEstadoFilho::Alterado);
    teste.Digitado = TItemTeste{0, QStringLiteral("B")};
    QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { teste.Filhos->Alterar(); }),
             u"Esse código já está na lista."_s);
    // The dialog had already written B into the child it was given, so this shows that a refused
    // save does not reach the list.
    QCOMPARE(teste.Filhos->Lista().Item(0).Codigo, u"A"_s);

    // A protected child: its remove button is off, and the action refuses before any question.
    teste.Grade->setCurrentCell(1, 0);
    QVERIFY(teste.Alterar->isEnabled());
    QVERIFY(!teste.Excluir->isEnabled());
    QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { teste.Filhos->Remover(); }), u"Protegido."_s);
    // No question was recorded: the removal check runs before the confirmation, so nobody is asked
    // about a removal that cannot happen.
    QCOMPARE(dialogos->Chamadas().size(), 0);

    // The buttons run the actions; removing the new child drops it entirely.
    teste.Grade->setCurrentCell(2, 0);
    dialogos->ResponderSim();
    teste.Excluir->click();
    QCOMPARE(Resumo(teste.Filhos->Lista()), u"A:2 SKU:0"_s);
    // One each for adding B, saving A over itself and removing B. The duplicates, the cancelled
    // dialog and the protected child add nothing.
    QCOMPARE(teste.Alteracoes, 3);
}

// A child changed through the dialog writes its own row back, and the view hears of that row alone: the
// other rows keep their cells. A rule after the save may touch the other children, so it refills them all.
void TTesteListaFilhos::alterarReescreveSoALinha()
{
    TGradeTeste teste;
    teste.Filhos->Lista().Carregar({Guardado(1, "A"), Guardado(2, "B"), Guardado(3, "C")});
    teste.Filhos->Atualizar();
    // The cell pointers serve as identity: a full refill that made new cells would change them
    // even with the same text.
    const QTableWidgetItem *primeira = teste.Grade->item(0, 0);
    const QTableWidgetItem *ultima = teste.Grade->item(2, 0);
    // Created after the first fill so that filling the grid is not counted. The row has two
    // columns, yet a single dataChanged is expected, with row 1 as both its first and last row.
    QSignalSpy avisos(teste.Grade->model(), &QAbstractItemModel::dataChanged);

    teste.Grade->setCurrentCell(1, 0);
    teste.Digitado = TItemTeste{0, QStringLiteral("B2")};
    teste.Filhos->Alterar();
    QCOMPARE(teste.Linhas(), (QStringList{u"A"_s, u"B2"_s, u"C"_s}));
    QCOMPARE(teste.Grade->item(0, 0), primeira);
    QCOMPARE(teste.Grade->item(2, 0), ultima);
    QCOMPARE(avisos.size(), 1);
    QCOMPARE(avisos.at(0).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(avisos.at(0).at(1).value<QModelIndex>().row(), 1);
    QCOMPARE(teste.Grade->currentRow(), 1);
    QCOMPARE(teste.Selecoes.last(), 1);
    QCOMPARE(teste.Filhos->Lista().Estado(1), TEstadoFilho::Alterado);

    TGradeTeste comRegra(TRecusaListaFilhos::OperacaoInvalida, true);
    comRegra.Filhos->Lista().Carregar({Guardado(1, "A"), Guardado(2, "B")});
    comRegra.Filhos->Atualizar();
    comRegra.Grade->setCurrentCell(0, 0);
    comRegra.Digitado = TItemTeste{0, QStringLiteral("A2")};
    comRegra.Filhos->Alterar();
    // The second row can read "outro" only if the grid was refilled after the rule ran, and the
    // refill must leave row 0 selected.
    QCOMPARE(comRegra.Linhas(), (QStringList{u"A2"_s, u"outro"_s}));
    QCOMPARE(comRegra.Grade->currentRow(), 0);
}

void TTesteListaFilhos::somenteEmEdicao()
{
    TDialogosRoteirizadosInstalados dialogos;
    TGradeTeste teste;
    teste.Filhos->Lista().Carregar({Guardado(1, "A")});
    teste.Editavel = false;
    teste.Filhos->Atualizar();
    QVERIFY(!teste.Adicionar->isEnabled());
    QVERIFY(!teste.Alterar->isEnabled());
    QVERIFY(!teste.Excluir->isEnabled());

    // Outside editing the actions leave the list as it is, even when run by a double-click.
    teste.Digitado = TItemTeste{0, QStringLiteral("B")};
    teste.Filhos->Adicionar();
    // Emitting the signal stands in for a real double-click and takes the path around the disabled
    // buttons, so the editing check has to sit in the action as well.
    emit teste.Grade->cellDoubleClicked(0, 0);
    teste.Filhos->Remover();
    QCOMPARE(Resumo(teste.Filhos->Lista()), u"A:0"_s);
    QCOMPARE(dialogos->Chamadas().size(), 0);

    teste.Editavel = true;
    // Setting the flag notifies nobody; the buttons follow only once they are refreshed. Digitado
    // still holds B, so the double-click below turns A into a changed B.
    teste.Filhos->AtualizarBotoes();
    QVERIFY(teste.Alterar->isEnabled());
    emit teste.Grade->cellDoubleClicked(0, 0);
    QCOMPARE(Resumo(teste.Filhos->Lista()), u"B:2"_s);
}

void TTesteListaFilhos::listaDentroDoPaiSelecionado()
{
    TDialogosRoteirizadosInstalados dialogos;
    QList<TPaiTeste> pais{{QStringLiteral("Caixa"), {Guardado(7, "X")}}, {QStringLiteral("Unidade"), {}}};
    int paiSelecionado = -1;
    TGradeTeste teste;
    // The source is asked for the list on use and captures by reference, so it follows
    // paiSelecionado and finds the parent's current address even after pais has grown and moved.
    // Null means no parent. Both variables are declared before the fixture and so outlive it.
    teste.Filhos->Lista().DefinirFonte(
        [&]() -> QList<TItemTeste> * { return paiSelecionado < 0 ? nullptr : &pais[paiSelecionado].Filhos; });

    teste.Filhos->Atualizar();
    QCOMPARE(teste.Filhos->Resumo(), u"Selecione um pai"_s);
    QVERIFY(!teste.Adicionar->isEnabled());
    teste.Digitado = TItemTeste{0, QStringLiteral("Y")};
    QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { teste.Filhos->Adicionar(); }), u"Selecione um pai."_s);
    // With neither parent nor item selected, the missing parent is the refusal that is reported.
    QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { teste.Filhos->Alterar(); }), u"Selecione um pai."_s);

    // The children go into the selected parent, followed even after the parents' list grew.
    paiSelecionado = 1;
    teste.Filhos->Atualizar();
    QCOMPARE(teste.Filhos->Resumo(), u"Nenhum item"_s);
    teste.Filhos->Adicionar();
    // The append may move every parent in memory; a list pointer kept from before would then
    // dangle.
    pais.append({QStringLiteral("Fardo"), {}});
    paiSelecionado = 0;
    teste.Filhos->Atualizar();
    QCOMPARE(teste.Linhas(), QStringList{u"X"_s});
    // Digitado is still Y, which the other parent already holds. No duplicate is raised because
    // the check sees only the children of the selected parent, here X.
    teste.Filhos->Adicionar();
    QCOMPARE(pais.at(0).Filhos.size(), 2);
    QCOMPARE(pais.at(1).Filhos.size(), 1);
    QCOMPARE(pais.at(1).Filhos.at(0).Codigo, u"Y"_s);
    QCOMPARE(pais.at(1).Filhos.at(0).Estado, eitNovo);
}

void TTesteListaFilhos::recusaSemSelecao_data()
{
    // Passed as int, a type Qt Test can already store and print, and cast back in the test.
    QTest::addColumn<int>("recusa");
    QTest::newRow("operação inválida") << static_cast<int>(TRecusaListaFilhos::OperacaoInvalida);
    QTest::newRow("estado inválido") << static_cast<int>(TRecusaListaFilhos::EstadoInvalido);
}

void TTesteListaFilhos::recusaSemSelecao()
{
    QFETCH(int, recusa);
    TDialogosRoteirizadosInstalados dialogos;
    TGradeTeste teste(static_cast<TRecusaListaFilhos>(recusa));
    // The list is empty, so no child is selected and both actions must refuse. The text is the
    // same in both cases; only the exception type follows the value given to the fixture.
    teste.Filhos->Atualizar();
    const auto alterar = [&] { teste.Filhos->Alterar(); };
    const auto remover = [&] { teste.Filhos->Remover(); };
    if (static_cast<TRecusaListaFilhos>(recusa) == TRecusaListaFilhos::EstadoInvalido) {
        QCOMPARE(MensagemDaFalha<EInvalidOpException>(alterar), u"Selecione um item."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOpException>(remover), u"Selecione um item."_s);
    } else {
        QCOMPARE(MensagemDaFalha<EInvalidOperation>(alterar), u"Selecione um item."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>(remover), u"Selecione um item."_s);
    }
}

QUELVORA_TESTE_MAIN(tst_lista_filhos, TTesteListaFilhos)

} // namespace tst_lista_filhos

#include "tst_lista_filhos.moc"
