/*
 * Tests the ERP menu as data: the item tree, the permission check, the filter that builds a
 * reduced copy of a tree, the fixed ERP tree and the list of icons it names. Trees are flattened
 * into string lists, either with all fields by Descrever or as bare shape by Chaves, so that one
 * comparison covers order, depth and content. The filter tests flatten the source before and after
 * the call, because the filter must leave it alone. The icon list is kept between calls and its
 * resource reader can be replaced, so this state crosses test boundaries and cleanup resets the
 * reader.
 */
#include "framework/ui/icones.h"
#include "shell/icones_erp.h"
#include "shell/menu_erp.h"
#include "shell/menu_itens.h"
#include "tests/support/telas_teste.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSet>
#include <QtTest>

namespace tst_menu_itens {

namespace {

// One line per item, depth-first: "  " per level, titles in brackets, then key, caption, permission, icon.
void Descrever(const TMenuItensLista &AItens, int ANivel, QStringList &ALinhas)
{
    // Appends the item before descending, so a parent's line stands directly above those of its
    // children. An empty list adds nothing, which ends the recursion.
    for (const auto &Item : AItens) {
        const QString Recuo(ANivel * 2, QLatin1Char(' '));
        // A kind that is neither title nor group falls through to "S".
        const QString Tipo = Item->Tipo() == mitTitulo     ? QStringLiteral("T")
                             : Item->Tipo() == mitComposto ? QStringLiteral("G")
                                                           : QStringLiteral("S");
        // Empty fields keep their separators, so a missing permission can't be mistaken for a
        // missing icon: the "Cadastros" title gives "T:|Cadastros||", and "usuarios" one level
        // down gives "  S:usuarios|Usuários|USUARIO.CONSULTAR|ERP_ICONE_MENU_USUARIO".
        ALinhas.append(Recuo + Tipo + QLatin1Char(':') + Item->CodigoMenu() + QLatin1Char('|') +
                       Item->Descricao() + QLatin1Char('|') + Item->CodigoPermissao() + QLatin1Char('|') +
                       Item->NomeIcone());
        Descrever(Item->Filhos(), ANivel + 1, ALinhas);
    }
}

// Starts at level 0, so the items of the list passed in have no indent, whatever depth they had in
// a larger tree.
QStringList Descrever(const TMenuItensLista &AItens)
{
    QStringList Linhas;
    Descrever(AItens, 0, Linhas);
    return Linhas;
}

// Only the shape: "  " per level, the key (titles: "#" + caption).
void Chaves(const TMenuItensLista &AItens, int ANivel, QStringList &AChaves)
{
    for (const auto &Item : AItens) {
        const QString Recuo(ANivel * 2, QLatin1Char(' '));
        // Titles in these trees have an empty key, so the caption identifies them. A title with an
        // empty caption as well, as in ArvoreRegras, comes out as a bare "#".
        AChaves.append(
            Recuo + (Item->Tipo() == mitTitulo ? QLatin1Char('#') + Item->Descricao() : Item->CodigoMenu()));
        Chaves(Item->Filhos(), ANivel + 1, AChaves);
    }
}

QStringList Chaves(const TMenuItensLista &AItens)
{
    QStringList Lista;
    Chaves(AItens, 0, Lista);
    return Lista;
}

// The caption is the key in upper case and the icon name stays empty, so "livre" gets the caption
// "LIVRE". Without a third argument the item needs no permission.
std::unique_ptr<TMenuItensItem> Novo(const QString &ACodigo, TMenuItensItemTipo ATipo,
                                     const QString &APermissao = QString())
{
    return std::make_unique<TMenuItensItem>(ACodigo, ACodigo.toUpper(), QString(), ATipo, APermissao);
}

// A small tree with each rule of the filter in it.
TMenuItensLista ArvoreRegras()
{
    TMenuItensLista Arvore;
    // A group with a code of its own, holding a child everyone may see.
    auto Protegido = Novo(QStringLiteral("protegido"), mitComposto, QStringLiteral("GRUPO.VER"));
    // The child itself is open to everyone, so when it disappears from a result the cause can only
    // be the code on its group.
    Protegido->AdicionarFilho(Novo(QStringLiteral("livre"), mitSimples));
    // Children are added before the group moves into the tree, since the moved-from pointer is
    // null and can't be used to reach the group any more.
    Arvore.push_back(std::move(Protegido));
    // A group whose only child needs a code.
    auto Grupo = Novo(QStringLiteral("grupo"), mitComposto);
    // The group has no code of its own; whether it shows depends on whether this child survives
    // the filter.
    Grupo->AdicionarFilho(Novo(QStringLiteral("filho"), mitSimples, QStringLiteral("FILHO.VER")));
    Arvore.push_back(std::move(Grupo));
    // A title and a simple item keep their place even when they lose their children.
    auto Titulo = Novo(QString(), mitTitulo);
    // Same code as the child of "grupo", so one permission switches all three FILHO.VER children
    // together, and their parents' different behaviour shows in a single row.
    Titulo->AdicionarFilho(Novo(QStringLiteral("sob-titulo"), mitSimples, QStringLiteral("FILHO.VER")));
    Arvore.push_back(std::move(Titulo));
    auto Simples = Novo(QStringLiteral("simples"), mitSimples);
    Simples->AdicionarFilho(Novo(QStringLiteral("sob-simples"), mitSimples, QStringLiteral("FILHO.VER")));
    Arvore.push_back(std::move(Simples));
    return Arvore;
}

} // namespace

// Qt Test runs the private slots, feeds each test from the slot of the same name ending in _data
// where there is one, and calls cleanup after every row, also after a failed one.
class TTesteMenuItens : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void itemEncadeiaFilhosEIgnoraNulo();
    void permissao_data();
    void permissao();
    void filtroMenuERP_data();
    void filtroMenuERP();
    void filtroRegras_data();
    void filtroRegras();
    void filtroSemFonte();

    void arvoreERP_data();
    void arvoreERP();
    void arvoreERPContagensERegras();

    void iconesMenu();
    void iconesMenuFalhaNaoFicaNoCache();
};

// An empty reader brings back normal loading. The reader set by iconesMenuFalhaNaoFicaNoCache
// captures a local by reference, and a failed check there returns early, so without this reset a
// later load would call a lambda whose local is gone.
void TTesteMenuItens::cleanup()
{
    DefinirLeitorRecursosIcones({});
}

void TTesteMenuItens::itemEncadeiaFilhosEIgnoraNulo()
{
    TMenuItensItem Grupo(QStringLiteral("g"), QStringLiteral("Grupo"), QStringLiteral("ICONE"), mitComposto,
                         QStringLiteral("P"));
    QVERIFY(!Grupo.PossuiFilhos());
    // AdicionarFilho returns the item it was called on, not the child added, so the chain keeps
    // adding to Grupo. The null in the middle must neither break the chain nor leave an empty
    // slot.
    TMenuItensItem &Retorno = Grupo.AdicionarFilho(Novo(QStringLiteral("a"), mitSimples))
                                  .AdicionarFilho(nullptr)
                                  .AdicionarFilho(Novo(QStringLiteral("b"), mitSimples));
    QCOMPARE(&Retorno, &Grupo);
    QVERIFY(Grupo.PossuiFilhos());
    // Three calls but two children: "a" at index 0 and "b" at index 1, with no gap for the null.
    QCOMPARE(Grupo.Filhos().size(), std::size_t(2));
    QCOMPARE(Grupo.Filhos()[1]->CodigoMenu(), QStringLiteral("b"));
}

void TTesteMenuItens::permissao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("permissoes");
    QTest::addColumn<bool>("administrador");
    QTest::addColumn<bool>("esperado");

    // An item without a code is open even to a user with no permissions at all.
    QTest::newRow("sem código: todos") << QString() << QStringList() << false << true;
    QTest::newRow("administrador") << QStringLiteral("A.VER") << QStringList() << true << true;
    // From here on the administrator flag is false, so the outcome rests on the list alone.
    QTest::newRow("mesmo código") << QStringLiteral("A.VER") << QStringList{QStringLiteral("A.VER")} << false
                                  << true;
    // The match is the second entry of the list, so the search has to go on past a first entry
    // that doesn't match.
    QTest::newRow("outra caixa") << QStringLiteral("A.VER")
                                 << QStringList{QStringLiteral("x"), QStringLiteral("a.Ver")} << false
                                 << true;
    QTest::newRow("prefixo não basta")
        << QStringLiteral("A.VER") << QStringList{QStringLiteral("A.VERX")} << false << false;
    QTest::newRow("sem permissões") << QStringLiteral("A.VER") << QStringList() << false << false;
    // Only A-Z fold: a dotless or dotted Turkish i would otherwise pass for an ASCII one.
    QTest::newRow("caixa só ASCII") << QStringLiteral("USUARIO.CONSULTAR")
                                    << QStringList{QStringLiteral("usuarıo.consultar")} << false << false;
    // Upper and lower case of accented letters count as different characters here, because the
    // folding stops at ASCII.
    QTest::newRow("acento não é caixa")
        << QStringLiteral("AÇÃO") << QStringList{QStringLiteral("ação")} << false << false;
}

void TTesteMenuItens::permissao()
{
    QFETCH(QString, codigo);
    QFETCH(QStringList, permissoes);
    QFETCH(bool, administrador);
    QFETCH(bool, esperado);
    QCOMPARE(PossuiPermissaoMenu(codigo, permissoes, administrador), esperado);
}

void TTesteMenuItens::filtroMenuERP_data()
{
    QTest::addColumn<QStringList>("permissoes");
    QTest::addColumn<bool>("administrador");
    QTest::addColumn<QStringList>("esperado"); // empty: the whole tree

    // The three titles stay with nothing under them, since the filter keeps titles. The groups go
    // because each of their children needs a code. Dropping headings left without entries is the
    // side bar's work, not the filter's.
    QTest::newRow("sem permissões") << QStringList() << false
                                    << QStringList{QStringLiteral("dashboard"), QStringLiteral("#Cadastros"),
                                                   QStringLiteral("#Operação"), QStringLiteral("#Sistema"),
                                                   QStringLiteral("verificar-atualizacoes")};
    // A single permitted child brings back its group: "seguranca" returns with "usuarios" alone,
    // without its other child. The lower-case code also has to match the tree's upper-case one.
    QTest::newRow("usuario.consultar em minúsculas")
        << QStringList{QStringLiteral("usuario.consultar")} << false
        << QStringList{QStringLiteral("dashboard"),
                       QStringLiteral("#Cadastros"),
                       QStringLiteral("#Operação"),
                       QStringLiteral("#Sistema"),
                       QStringLiteral("verificar-atualizacoes"),
                       QStringLiteral("seguranca"),
                       QStringLiteral("  usuarios")};
    // VENDA_PEDIDO.CONSULTAR belongs to two entries of "vendas", and granting it once must show
    // both.
    QTest::newRow("permissão partilhada por duas folhas")
        << QStringList{QStringLiteral("VENDA_PEDIDO.CONSULTAR"), QStringLiteral("PAIS.CONSULTAR")} << false
        << QStringList{QStringLiteral("dashboard"),        QStringLiteral("#Cadastros"),
                       QStringLiteral("enderecos"),        QStringLiteral("  paises"),
                       QStringLiteral("#Operação"),        QStringLiteral("vendas"),
                       QStringLiteral("  vendas-pedidos"), QStringLiteral("  vendas-pedidos-carteira"),
                       QStringLiteral("#Sistema"),         QStringLiteral("verificar-atualizacoes")};
    QTest::newRow("administrador sem códigos") << QStringList() << true << QStringList();
}

void TTesteMenuItens::filtroMenuERP()
{
    QFETCH(QStringList, permissoes);
    QFETCH(bool, administrador);
    QFETCH(QStringList, esperado);

    const TMenuItensLista Menu = CriarMenuERP();
    // Taken before filtering, this text serves twice: as the expected result for the administrator
    // and as proof afterwards that the source didn't change.
    const QStringList Antes = Descrever(Menu);
    const TMenuItensLista Filtrado = FiltrarMenuPorPermissoes(&Menu, permissoes, administrador);
    // An empty expectation compares all fields with the source, so the copies must also keep
    // captions, permissions and icon names. The other rows compare only keys and depth.
    if (esperado.isEmpty())
        QCOMPARE(Descrever(Filtrado), Antes);
    else
        QCOMPARE(Chaves(Filtrado), esperado);
    QCOMPARE(Descrever(Menu), Antes);
    // Copies, never the source's own items.
    for (const auto &Copia : Filtrado)
        for (const auto &Original : Menu)
            QVERIFY(Copia.get() != Original.get());
}

void TTesteMenuItens::filtroRegras_data()
{
    QTest::addColumn<QStringList>("permissoes");
    QTest::addColumn<QStringList>("esperado");

    // "protegido" falls to its own missing code and "grupo" because no child is left. The title
    // and the simple item remain, each without its child.
    QTest::newRow("nada") << QStringList() << QStringList{QStringLiteral("#"), QStringLiteral("simples")};
    // "protegido" is still missing although its child is open to all: the group's own code is
    // checked as well, and the child can't bring it back.
    QTest::newRow("só o código dos filhos")
        << QStringList{QStringLiteral("filho.ver")}
        << QStringList{QStringLiteral("grupo"),   QStringLiteral("  filho"),
                       QStringLiteral("#"),       QStringLiteral("  sob-titulo"),
                       QStringLiteral("simples"), QStringLiteral("  sob-simples")};
    // With the group's code granted, its free child comes along. "grupo" disappears again, because
    // GRUPO.VER does nothing for FILHO.VER.
    QTest::newRow("só o código do grupo")
        << QStringList{QStringLiteral("GRUPO.VER")}
        << QStringList{QStringLiteral("protegido"), QStringLiteral("  livre"), QStringLiteral("#"),
                       QStringLiteral("simples")};
}

void TTesteMenuItens::filtroRegras()
{
    QFETCH(QStringList, permissoes);
    QFETCH(QStringList, esperado);

    const TMenuItensLista Arvore = ArvoreRegras();
    const QStringList Antes = Descrever(Arvore);
    // The administrator flag stays false, since it would let every code pass and hide the rules
    // under test.
    QCOMPARE(Chaves(FiltrarMenuPorPermissoes(&Arvore, permissoes, false)), esperado);
    QCOMPARE(Descrever(Arvore), Antes);
}

void TTesteMenuItens::filtroSemFonte()
{
    // The administrator flag is true in both calls, so the empty results come from the null source
    // and not from a refused permission. A list gives an empty list, a single item gives a null
    // pointer.
    QVERIFY(FiltrarMenuPorPermissoes(nullptr, {}, true).empty());
    QVERIFY(!FiltrarItemMenu(nullptr, {}, true));
}

void TTesteMenuItens::arvoreERP_data()
{
    // A path of indexes from the top, counting from 0 and including titles: {2, 3} is the fourth
    // child of the third top-level item. The expected text is the item's line in the format of
    // Descrever, without indent.
    QTest::addColumn<QList<int>>("caminho");
    QTest::addColumn<QString>("linha");

    QTest::newRow("primeiro") << QList<int>{0}
                              << QStringLiteral("S:dashboard|Dashboard||ERP_ICONE_MENU_DASHBOARD");
    QTest::newRow("título") << QList<int>{1} << QStringLiteral("T:|Cadastros||");
    QTest::newRow("grupo") << QList<int>{2} << QStringLiteral("G:pessoas|Pessoas||ERP_ICONE_MENU_PESSOAS");
    QTest::newRow("filho com acento")
        << QList<int>{2, 3}
        << QStringLiteral("S:funcao-operacional|Funções Operacionais|FUNCAO_OPERACIONAL.CONSULTAR|"
                          "ERP_ICONE_MENU_FUNCAO_OPERACIONAL");
    // The item sits under "contas-pagamentos" but uses the icon named for sales reversals, the
    // same one as the last entry of "vendas". The shared name is part of the expected tree.
    QTest::newRow("ícone de outro grupo")
        << QList<int>{5, 3}
        << QStringLiteral("S:motivos-estorno-financeiro|Motivos de Estorno Financeiro|"
                          "MOTIVO_ESTORNO_FINANCEIRO.CONSULTAR|ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA");
    QTest::newRow("título do meio") << QList<int>{6} << QStringLiteral("T:|Operação||");
    QTest::newRow("lotes")
        << QList<int>{7, 2}
        << QStringLiteral("S:lotes-produto|Lotes de Produtos|PRODUTO_LOTE.CONSULTAR|ERP_ICONE_MENU_ESTOQUE");
    QTest::newRow("carteira") << QList<int>{9, 3}
                              << QStringLiteral(
                                     "S:vendas-pedidos-carteira|Carteira de Pedidos|VENDA_PEDIDO.CONSULTAR|"
                                     "ERP_ICONE_MENU_CARTEIRA_PEDIDOS");
    // Index 9 is the last of the ten children of "vendas", so this row also notices an entry
    // inserted or removed before it.
    QTest::newRow("último de vendas")
        << QList<int>{9, 9}
        << QStringLiteral("S:motivos-bonificacao-venda|Motivos de Bonificação|"
                          "MOTIVO_BONIFICACAO_VENDA.CONSULTAR|ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA");
    QTest::newRow("compras nas configurações")
        << QList<int>{11, 0}
        << QStringLiteral(
               "S:configuracao-compra|Compras|CONFIGURACAO_COMPRA.CONSULTAR|ERP_ICONE_MENU_COMPRAS");
    QTest::newRow("atualizações")
        << QList<int>{12}
        << QStringLiteral("S:verificar-atualizacoes|Verificar atualizações||ERP_ICONE_MENU_CONFIGURACOES");
    QTest::newRow("último") << QList<int>{13, 1}
                            << QStringLiteral("S:usuarios|Usuários|USUARIO.CONSULTAR|ERP_ICONE_MENU_USUARIO");
}

void TTesteMenuItens::arvoreERP()
{
    QFETCH(QList<int>, caminho);
    QFETCH(QString, linha);

    const TMenuItensLista Menu = CriarMenuERP();
    const TMenuItensLista *Nivel = &Menu;
    // Stays null until the first step, so each path needs at least one index before the item is
    // read below.
    const TMenuItensItem *Item = nullptr;
    for (int Indice : caminho) {
        // Checked before indexing, so a tree that got shorter fails the row instead of reading
        // past the end of the list.
        QVERIFY(Indice < static_cast<int>(Nivel->size()));
        Item = (*Nivel)[Indice].get();
        Nivel = &Item->Filhos();
    }
    // Rebuilds the item alone, without its children, so that Descrever gives exactly one line at
    // level 0. The original can't be moved here because the menu is const and owns it.
    TMenuItensLista Um;
    Um.push_back(std::make_unique<TMenuItensItem>(Item->CodigoMenu(), Item->Descricao(), Item->NomeIcone(),
                                                  Item->Tipo(), Item->CodigoPermissao()));
    QCOMPARE(Descrever(Um).constFirst(), linha);
}

void TTesteMenuItens::arvoreERPContagensERegras()
{
    const TMenuItensLista Menu = CriarMenuERP();
    // Three titles, nine groups and two simple entries.
    QCOMPARE(Menu.size(), std::size_t(14));
    QStringList Grupos;
    QList<int> Filhos;
    QSet<QString> Chaves;
    QStringList PermissoesRepetidas;
    QSet<QString> Permissoes;
    int Folhas = 0;
    for (const auto &Item : Menu) {
        switch (Item->Tipo()) {
        case mitTitulo:
            QVERIFY(Item->CodigoMenu().isEmpty() && Item->NomeIcone().isEmpty());
            QVERIFY(Item->CodigoPermissao().isEmpty() && !Item->PossuiFilhos());
            break;
        case mitComposto:
            // Groups carry no permission in this tree, so a group shows exactly when at least one
            // of its children does.
            QVERIFY(Item->CodigoPermissao().isEmpty());
            Grupos.append(Item->CodigoMenu());
            Filhos.append(static_cast<int>(Item->Filhos().size()));
            for (const auto &Filho : Item->Filhos()) {
                // The tree has two levels: groups hold simple entries, and these hold nothing.
                QCOMPARE(Filho->Tipo(), mitSimples);
                QVERIFY(Filho->CodigoPermissao().endsWith(QLatin1String(".CONSULTAR")));
                QVERIFY(!Filho->PossuiFilhos());
                // Looked up before the insert below; in the other order each code would be
                // reported as repeated.
                if (Permissoes.contains(Filho->CodigoPermissao()))
                    PermissoesRepetidas.append(Filho->CodigoPermissao());
                Permissoes.insert(Filho->CodigoPermissao());
                // Keys must be unique across the whole tree, not just within a group, because the
                // side bar selects and disables entries by key alone. The set is therefore shared
                // with the top-level check below.
                QVERIFY2(!Chaves.contains(Filho->CodigoMenu()), qPrintable(Filho->CodigoMenu()));
                Chaves.insert(Filho->CodigoMenu());
                ++Folhas;
            }
            break;
        case mitSimples:
            QVERIFY(Item->CodigoPermissao().isEmpty());
            break;
        }
        // Titles are left out because they all have an empty key and the second one would count as
        // a duplicate.
        if (Item->Tipo() != mitTitulo) {
            QVERIFY2(!Chaves.contains(Item->CodigoMenu()), qPrintable(Item->CodigoMenu()));
            Chaves.insert(Item->CodigoMenu());
        }
    }
    QCOMPARE(Grupos,
             (QStringList{QStringLiteral("pessoas"), QStringLiteral("enderecos"),
                          QStringLiteral("mercadorias"), QStringLiteral("contas-pagamentos"),
                          QStringLiteral("estoque"), QStringLiteral("compras"), QStringLiteral("vendas"),
                          QStringLiteral("configuracoes"), QStringLiteral("seguranca")}));
    // In the order of the groups above; the numbers add up to the 41 leaves checked next.
    QCOMPARE(Filhos, (QList<int>{5, 4, 6, 4, 5, 3, 10, 2, 2}));
    QCOMPARE(Folhas, 41);
    QCOMPARE(PermissoesRepetidas, QStringList{QStringLiteral("VENDA_PEDIDO.CONSULTAR")});
}

void TTesteMenuItens::iconesMenu()
{
    const QStringList Nomes = NomesIconesMenu();
    QCOMPARE(Nomes.size(), 42);
    // Putting the names in a set drops duplicates, so an equal size means that no name occurs
    // twice.
    QCOMPARE(QSet<QString>(Nomes.cbegin(), Nomes.cend()).size(), 42);
    QCOMPARE(Nomes.first(), QStringLiteral("ERP_ICONE_MENU_DASHBOARD"));
    QCOMPARE(Nomes.at(5), QStringLiteral("ERP_ICONE_MENU_PEDIDO_COMPRA"));
    QCOMPARE(Nomes.at(27), QStringLiteral("ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA"));
    QCOMPARE(Nomes.last(), QStringLiteral("ERP_ICONE_MENU_USUARIO"));

    const TListaIcones *Lista = ObterListaIconesMenu();
    QVERIFY(Lista);
    // The second call must hand back the same object, so the icons are loaded once and callers can
    // hold the pointer until the list is released.
    QCOMPARE(ObterListaIconesMenu(), Lista);
    QCOMPARE(Lista->Tamanho(), 24);
    QCOMPARE(Lista->Quantidade(), 42);
    // The position in the name list is also the index in the collection. The drawing loop further
    // down relies on it.
    for (int Indice = 0; Indice < Nomes.size(); ++Indice)
        QCOMPARE(Lista->Colecao().Nome(Indice), Nomes.at(Indice));

    // Every icon the tree names is in the list.
    const TMenuItensLista Menu = CriarMenuERP();
    QStringList NomesDaArvore;
    // A std::function rather than a plain lambda, because the body has to call itself by name for
    // the children.
    std::function<void(const TMenuItensLista &)> Coletar = [&](const TMenuItensLista &AItens) {
        for (const auto &Item : AItens) {
            if (!Item->NomeIcone().isEmpty())
                NomesDaArvore.append(Item->NomeIcone());
            Coletar(Item->Filhos());
        }
    };
    Coletar(Menu);
    // Guards the loop below, which would pass without checking anything if the walk found no
    // names. Items share icons, so this counts uses, not distinct names.
    QVERIFY(NomesDaArvore.size() > 40);
    for (const QString &Nome : std::as_const(NomesDaArvore))
        QVERIFY2(Lista->IndicePorNome(Nome) >= 0, qPrintable(Nome));

    // Every icon draws something, all of it in the fixed colour; a sheet of them is left for a person.
    const int Colunas = 7;
    const int Celula = 64;
    // The row count is rounded up: (42 + 6) / 7 gives 6 rows, and the sheet is 448 by 384 pixels.
    QImage Folha(Colunas * Celula, ((Nomes.size() + Colunas - 1) / Colunas) * Celula, QImage::Format_ARGB32);
    Folha.fill(Qt::white);
    QPainter Pintor(&Folha);
    for (int Indice = 0; Indice < Nomes.size(); ++Indice) {
        const QImage Imagem = Lista->Colecao().Desenhar(Indice, QSize(24, 24), 1.0);
        int Cobertos = 0;
        bool SoNaCor = true;
        for (int Y = 0; Y < Imagem.height(); ++Y) {
            for (int X = 0; X < Imagem.width(); ++X) {
                const QColor Pixel = Imagem.pixelColor(X, Y);
                // Thin edge pixels are skipped: their colour is too imprecise after
                // un-premultiplying, and they shouldn't count as drawn area either.
                if (Pixel.alpha() < 200)
                    continue;
                ++Cobertos;
                // Un-premultiplying a partly covered pixel rounds its channels a little.
                SoNaCor = SoNaCor && qAbs(Pixel.red() - 0x10) <= 2 && qAbs(Pixel.green() - 0x28) <= 2 &&
                          qAbs(Pixel.blue() - 0x2E) <= 2;
            }
        }
        // Out of 576 pixels, more than 20 must be solid, so an icon that loads but draws nothing
        // fails with its name.
        QVERIFY2(Cobertos > 20, qPrintable(Nomes.at(Indice)));
        QVERIFY2(SoNaCor, qPrintable(Nomes.at(Indice)));
        QVERIFY(!Lista->Icone(Nomes.at(Indice)).isNull());
        // Twice the size, so a person can judge the drawing.
        const QImage Ampliada = Lista->Colecao().Desenhar(Indice, QSize(24, 24), 2.0);
        // The 48-pixel drawing sits in its 64-pixel cell with a margin of 8 on each side. Index 8
        // falls in column 1, row 1, and so lands at (72, 72).
        Pintor.drawImage(QRect((Indice % Colunas) * Celula + 8, (Indice / Colunas) * Celula + 8, 48, 48),
                         Ampliada);
    }
    // The painter has to let go of the image before it is saved.
    Pintor.end();
    QVERIFY(Folha.save(PastaGaleria() + QStringLiteral("icones_menu.png")));
}

void TTesteMenuItens::iconesMenuFalhaNaoFicaNoCache()
{
    const TListaIcones *Anterior = ObterListaIconesMenu();
    // Held by value, so it can be used after the list it came from is released; Anterior must not
    // be touched after that.
    const QIcon Entregue = Anterior->Icone(QStringLiteral("ERP_ICONE_MENU_ESTOQUE"));
    LiberarIconesMenu();
    // Icons already handed out outlive the list.
    QVERIFY(!Entregue.pixmap(24, 24).isNull());

    int Leituras = 0;
    // Counts each read and fails on one icon, while the others come from the embedded resources.
    // That makes a load that breaks halfway instead of at the start.
    DefinirLeitorRecursosIcones([&](const QString &ANome) -> QByteArray {
        ++Leituras;
        if (ANome == QLatin1String("ERP_ICONE_MENU_VENDA"))
            throw EResNotFound(QStringLiteral("Recurso ERP_ICONE_MENU_VENDA não encontrado."));
        QFile Arquivo(QStringLiteral(":/recursos/") + ANome);
        if (!Arquivo.open(QIODevice::ReadOnly))
            return QByteArray();
        return Arquivo.readAll();
    });
    QVERIFY_THROWS_EXCEPTION(EResNotFound, ObterListaIconesMenu());
    // The reads stop at the failing icon, which is the 26th.
    QCOMPARE(Leituras, 26);
    QVERIFY_THROWS_EXCEPTION(EResNotFound, ObterListaIconesMenu());
    // The second attempt starts again from the first icon, 26 reads more. Neither the partly
    // loaded list nor the failure was kept; a cached failure would leave the count at 26.
    QCOMPARE(Leituras, 52);

    // With a working reader the same process recovers, and later tests get a complete list again.
    DefinirLeitorRecursosIcones({});
    const TListaIcones *Nova = ObterListaIconesMenu();
    QVERIFY(Nova);
    QCOMPARE(Nova->Quantidade(), 42);
}

} // namespace tst_menu_itens

// The value returned is the one from qExec, which is zero when no test failed.
int ExecutarTestesMenuItens(int argc, char **argv)
{
    using namespace tst_menu_itens;
    TTesteMenuItens teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_menu_itens.moc"
