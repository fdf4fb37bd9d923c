/*
 * Exercises the user page, the access profile page and the plain functions behind them, through
 * mouse clicks, key presses and direct calls. The page tests mostly follow one path: routes are
 * scripted before the page opens, steps are applied to its widgets, and then the marks shown, the
 * dialogs raised and the exact request body are compared. The JSON constants and the expected
 * bodies are tied by ids: company 3 has units 14 and 15 and channels 7 and 8, company 5 has unit
 * 21, and the profiles are 1 and 2. Changing an id, a key order or a mark in one of them means
 * changing the rows that quote it. The last test swaps the scripted answers for the API simulator,
 * so that a profile and a user saved there decide what a later login may see.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/pesquisa_frame.h"
#include "people/access/usuario_acesso_remoto.h"
#include "people/pages/perfil_acesso_form.h"
#include "people/pages/perfil_acesso_matriz.h"
#include "people/pages/usuario_acessos.h"
#include "people/pages/usuario_form.h"
#include "shell/menu_erp.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/people/sessao_simulador_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tools/api-simulator/simulador_api.h"

#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_usuario_perfil_form {

namespace {

// What may be granted: two companies (the second without channels and with a blank display name) and two
// profiles.
const QByteArray GOpcoesAcesso =
    "{\"dados\":[{\"id_empresa\":3,\"nome_legal\":\"Mercado Bom Pre\\u00e7o Ltda\",\"nome_exibicao\":\"Bom "
    "Pre\\u00e7o\",\"canais_venda\":[{\"id_canal_venda\":7,\"descricao_canal_venda\":\"Loja\",\"canal_"
    "padrao\":"
    "true},{\"id_canal_venda\":8,\"descricao_canal_venda\":\"Televendas\",\"canal_padrao\":false}],"
    "\"unidades\":[{\"id_unidade\":14,\"codigo\":\"01\",\"nome\":\"Matriz\",\"tipo_unidade\":\"LOJA\"},"
    "{\"id_unidade\":15,\"codigo\":\"02\",\"nome\":\"Filial\",\"tipo_unidade\":\"LOJA\"}]},"
    "{\"id_empresa\":5,\"nome_legal\":\"Serra Azul S.A.\",\"nome_exibicao\":\" "
    "\",\"unidades\":[{\"id_unidade\":21,"
    "\"codigo\":\"01\",\"nome\":\"Sede\",\"tipo_unidade\":\"ESCRITORIO\"}]}],"
    "\"perfis\":[{\"id_perfil\":1,\"nome\":\"Consulta\",\"descricao\":\"C\"},{\"id_perfil\":2,\"nome\":"
    "\"Vendas\",\"descricao\":\"V\"}]}";

// Ana as the server keeps her: Bom Preço with both units and the profile Consulta, and an inactive link to
// Serra Azul.
const QByteArray GAna =
    "{\"id_usuario\":9,\"id_pessoa\":31,\"nome_pessoa\":\"Ana "
    "Souza\",\"login\":\"ana\",\"email\":\"ana@x.com\","
    "\"nome_exibicao\":\"Ana\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":false,"
    "\"administrador_sistema\":false,\"versao\":6,\"empresas\":[{\"id_empresa\":3,\"acesso_todas_unidades\":"
    "false,"
    "\"empresa_padrao\":true,\"id_canal_venda\":null,\"ativo\":true,\"versao\":2,\"unidades\":[{\"id_"
    "unidade\":14,"
    "\"ativo\":true,\"versao\":1},{\"id_unidade\":15,\"ativo\":true,\"versao\":1}],\"perfis\":[{\"id_"
    "perfil\":1,"
    "\"ativo\":true,\"versao\":1}]},{\"id_empresa\":5,\"acesso_todas_unidades\":true,\"empresa_padrao\":"
    "false,"
    "\"id_canal_venda\":null,\"ativo\":false,\"versao\":1,\"unidades\":[],\"perfis\":[]}]}";

// Caio reaches both companies: Bom Preço with unit 14, the profile Vendas and the channel Televendas;
// Serra Azul with every unit and the profile Consulta.
const QByteArray GCaioVinculoBomPreco =
    "{\"id_empresa\":3,\"acesso_todas_unidades\":false,\"empresa_padrao\":true,\"id_canal_venda\":8,"
    "\"ativo\":true,\"unidades\":[{\"id_unidade\":14,\"ativo\":true}],\"perfis\":[{\"id_perfil\":2,"
    "\"ativo\":true}]}";
// Both constants are written as the page sends links, without the "versao" that the server's
// answers carry. The rows use them alone or joined by a comma as the expected "empresas" array, so
// their key order and spacing count.
const QByteArray GCaioVinculoSerraAzul =
    "{\"id_empresa\":5,\"acesso_todas_unidades\":true,\"empresa_padrao\":false,\"id_canal_venda\":null,"
    "\"ativo\":true,\"unidades\":[],\"perfis\":[{\"id_perfil\":1,\"ativo\":true}]}";
// The same two links as the constants above, in the form of a server answer: each link, unit and
// profile carries its own "versao". The outer "versao", 3, is the one that a save must send back.
// A change to these links has to be repeated in the two constants.
const QByteArray GCaio =
    "{\"id_usuario\":12,\"id_pessoa\":null,\"nome_pessoa\":null,\"login\":\"caio\",\"email\":"
    "\"caio@x.com\",\"nome_exibicao\":\"Caio\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":"
    "false,\"administrador_sistema\":false,\"versao\":3,\"empresas\":[{\"id_empresa\":3,\"acesso_todas_"
    "unidades\":false,\"empresa_padrao\":true,\"id_canal_venda\":8,\"ativo\":true,\"versao\":1,"
    "\"unidades\":[{\"id_unidade\":14,\"ativo\":true,\"versao\":1}],\"perfis\":[{\"id_perfil\":2,"
    "\"ativo\":true,\"versao\":1}]},{\"id_empresa\":5,\"acesso_todas_unidades\":true,\"empresa_padrao\":"
    "false,\"id_canal_venda\":null,\"ativo\":true,\"versao\":1,\"unidades\":[],\"perfis\":[{\"id_"
    "perfil\":1,\"ativo\":true,\"versao\":1}]}]}";

// The item is placed in the array as it stands, so one full record can serve both as a list row
// and as the answer for its own address. The flag tells the page that nothing follows page 1.
QByteArray Pagina(const QByteArray &AItem)
{
    return "{\"dados\":[" + AItem + "],\"tem_proxima_pagina\":false}";
}

// A check list's item clicked as the user does, on its text: the press selects it and, except on the
// company list, toggles its box.
void ClicarItem(QListWidget *ALista, int AItem)
{
    // The click goes to the viewport because visualItemRect gives viewport coordinates and the
    // viewport is the widget that receives an item view's mouse events.
    QTest::mouseClick(ALista->viewport(), Qt::LeftButton, {},
                      ALista->visualItemRect(ALista->item(AItem)).center());
}

// A check list's item clicked on its box: the press selects it and toggles the box.
void ClicarCaixa(QListWidget *ALista, int AItem)
{
    // The height comes from the row's middle, so only the horizontal position tells this click
    // from one on the text.
    const QRect item = ALista->visualItemRect(ALista->item(AItem));
    // The 14 pixels are a fixed offset from the row's left edge. A style or a row layout that
    // draws the box elsewhere would turn this click into one on the name, which on the company
    // list only selects.
    QTest::mouseClick(ALista->viewport(), Qt::LeftButton, {}, QPoint(item.left() + 14, item.center().y()));
}

// One entry per row, in row order, so comparing the result also checks how many rows the list has.
// Anything other than Qt::Checked, a partial mark included, reads as false.
QList<bool> Marcas(const QListWidget *ALista)
{
    QList<bool> marcas;
    for (int item = 0; item < ALista->count(); ++item)
        marcas.append(ALista->item(item)->checkState() == Qt::Checked);
    return marcas;
}

// The order is that of the rows, so a position found in the result with indexOf is also a row that
// ClicarItem can take.
QStringList Textos(const QListWidget *ALista)
{
    QStringList textos;
    for (int item = 0; item < ALista->count(); ++item)
        textos.append(ALista->item(item)->text());
    return textos;
}

// Runs one step on the user page's access section: "nome N" and "caixa N" click company N's name or box,
// "duplo N" double-clicks its name, "teclado N" selects it with End, Home and Down, "corrente N" makes it the
// current row without selecting it (as the keyboard's focus does), "espaco" presses Space on the company
// list, "todas" clicks "Acesso a todas as unidades" and "canal" picks the next sales channel with the
// keyboard.
void PassoAcesso(TUsuarioForm *APagina, const QString &APasso)
{
    // "nome 1" splits into the verb and row 1. A step without a number leaves the row at -1, which
    // the "espaco", "todas" and "canal" branches don't read.
    const QStringList partes = APasso.split(u' ');
    const int item = partes.size() > 1 ? partes.at(1).toInt() : -1;
    // Rows here are list positions, not company ids: with the scripted options row 0 is company 3
    // and row 1 is company 5.
    QListWidget *empresas = APagina->clbEmpresa;
    if (partes.first() == u"nome"_s)
        ClicarItem(empresas, item);
    else if (partes.first() == u"caixa"_s)
        ClicarCaixa(empresas, item);
    else if (partes.first() == u"duplo"_s)
        QTest::mouseDClick(empresas->viewport(), Qt::LeftButton, {},
                           empresas->visualItemRect(empresas->item(item)).center());
    else if (partes.first() == u"corrente"_s)
        empresas->selectionModel()->setCurrentIndex(empresas->model()->index(item, 0),
                                                    QItemSelectionModel::NoUpdate);
    else if (partes.first() == u"teclado"_s) {
        // The focus makes the first row current without selecting it; a move selects.
        empresas->setFocus();
        // End comes first so that Home is a real move: the focus has already made row 0 current,
        // and a key that goes nowhere would leave it unselected. This relies on the list having at
        // least two rows.
        QTest::keyClick(empresas, Qt::Key_End);
        QTest::keyClick(empresas, Qt::Key_Home);
        // From row 0, one Down per row: "teclado 0" stops here, "teclado 1" goes down once.
        for (int linha = 0; linha < item; ++linha)
            QTest::keyClick(empresas, Qt::Key_Down);
    } else if (partes.first() == u"espaco"_s)
        QTest::keyClick(empresas, Qt::Key_Space);
    else if (partes.first() == u"todas"_s)
        APagina->chkAcessoTodasUnidades->click();
    else if (partes.first() == u"canal"_s)
        QTest::keyClick(APagina->cmbCanalVenda, Qt::Key_Down);
    else
        QFAIL(qPrintable(u"Passo desconhecido: "_s + APasso));
}

// A link written compactly: "3 A" (active) or "3 -", then "P" default, "T" all units, "c8" channel, and the
// units and profiles with "+" active or "-" inactive: "3 A P c8 u14+ u15- p2+".
QString Descrever(const QList<TUsuarioVinculoEmpresa> &AVinculos)
{
    // Links, units and profiles are written in the order they are held, so a comparison also
    // notices a reordering. Ana's links, for example, give "3 A P u14+ u15+ p1+ | 5 - T". Versions
    // are left out of the text.
    QStringList partes;
    for (const TUsuarioVinculoEmpresa &vinculo : AVinculos) {
        // Company id and state always come first; the optional marks follow in a fixed order that
        // has nothing to do with the order in which the steps set them.
        QString texto = QString::number(vinculo.IdEmpresa) + (vinculo.Ativo ? u" A"_s : u" -"_s);
        if (vinculo.EmpresaPadrao)
            texto += u" P"_s;
        if (vinculo.AcessoTodasUnidades)
            texto += u" T"_s;
        // Zero stands for no channel of its own and leaves no mark, so a link whose channel was
        // set and then cleared reads like one that never had a channel.
        if (vinculo.IdCanalVenda > 0)
            texto += u" c"_s + QString::number(vinculo.IdCanalVenda);
        // Inactive entries are written too, with "-". This is what lets a row tell a unit kept as
        // inactive from one that was removed.
        for (const TUsuarioVinculoUnidade &unidade : vinculo.Unidades)
            texto += u" u"_s + QString::number(unidade.IdUnidade) + (unidade.Ativo ? u"+"_s : u"-"_s);
        for (const TUsuarioVinculoPerfil &perfil : vinculo.Perfis)
            texto += u" p"_s + QString::number(perfil.IdPerfil) + (perfil.Ativo ? u"+"_s : u"-"_s);
        partes.append(texto);
    }
    return partes.join(u" | "_s);
}

// The permissions a server offers, in its order: a resource with two dots, a code without one, a duplicate,
// a lower-case code of a known resource and the other actions out of order.
QList<TPerfilAcessoPermissao> PermissoesOferecidas()
{
    // Ids 6 and 8 share one code, 5 has no dot, and 7 differs from the CLIENTE codes in case, in
    // its module name as well. Id 4 has false as its last value and is still expected in the
    // matrix. The tests quote these ids by position, so a new entry shifts the expected lists.
    return {{1, u"CLIENTE.CONSULTAR"_s, u"Consultar"_s, u"Pessoas"_s, true},
            {2, u"CLIENTE.CRIAR"_s, u"Criar"_s, u"Pessoas"_s, true},
            {3, u"VENDA.PEDIDO.LIBERAR"_s, u"Liberar"_s, u"Vendas"_s, true},
            {4, u"VENDA.PEDIDO.APROVAR_DESCONTO"_s, u"Aprovar"_s, u"Vendas"_s, false},
            {5, u"RELATORIOS"_s, u"Sem ação"_s, u"Vendas"_s, true},
            {6, u"VENDA.PEDIDO.CONSULTAR"_s, u"Consultar"_s, u"Vendas"_s, true},
            {7, u"cliente.alterar"_s, u"Alterar"_s, u"pessoas"_s, true},
            {8, u"VENDA.PEDIDO.CONSULTAR"_s, u"Consultar"_s, u"Vendas"_s, true}};
}

// Serves the same list as a server answer, so the page tests and the direct test of the matrix
// functions work on one set of codes. Only id, code and module are taken from it; the description
// and "ativo" are the same for each entry.
QByteArray PermissoesJSON()
{
    QByteArray dados;
    // The buffer is empty only before the first entry, which is how the comma is left out there.
    // Codes and modules are inserted without JSON escaping, so they must hold no quotes or
    // backslashes.
    for (const TPerfilAcessoPermissao &permissao : PermissoesOferecidas())
        dados += (dados.isEmpty() ? "" : ",") +
                 ("{\"id_permissao\":" + QByteArray::number(permissao.Id) + ",\"codigo\":\"" +
                  permissao.Codigo.toUtf8() + "\",\"descricao_permissao\":\"d\",\"nome_modulo\":\"" +
                  permissao.Modulo.toUtf8() + "\",\"ativo\":true}");
    return "{\"dados\":[" + dados + "]}";
}

// Builds a profile as the server would return it. Each permission gets the same code "X.Y" and
// module "M", so a page can tell them apart by id alone, and the marks the tests expect prove that
// it does. An empty name is allowed and is used for the deletion text.
QByteArray Perfil(int AId, const char *ANome, int AVersao, const QList<int> &APermissoes)
{
    QByteArray permissoes;
    for (const int id : APermissoes)
        permissoes +=
            (permissoes.isEmpty() ? "" : ",") +
            ("{\"id_permissao\":" + QByteArray::number(id) +
             ",\"codigo\":\"X.Y\",\"descricao_permissao\":\"d\",\"nome_modulo\":\"M\",\"ativo\":true}");
    return "{\"id_perfil_acesso\":" + QByteArray::number(AId) + ",\"nome_perfil_acesso\":\"" + ANome +
           "\",\"descricao_perfil_acesso\":\"\",\"ativo\":true,\"versao\":" + QByteArray::number(AVersao) +
           ",\"permissoes\":[" + permissoes + "]}";
}

// A missing cell is read as a null string, and QString compares null and empty as equal. An
// expected {} therefore matches both a cell that does not exist and one without text.
QStringList LinhaPermissao(const QTableWidget *AGrade, int ALinha)
{
    QStringList celulas;
    for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
        celulas.append(AGrade->item(ALinha, coluna) ? AGrade->item(ALinha, coluna)->text() : QString());
    return celulas;
}

// The row and column must hold an item: both the scrolling and the rectangle are worked out from
// it.
void ClicarCelula(QTableWidget *AGrade, int ALinha, int AColuna)
{
    // Scrolling comes before the rectangle is taken, because it moves the cells and an earlier
    // rectangle would point at another one, or outside the viewport.
    AGrade->scrollToItem(AGrade->item(ALinha, AColuna));
    QTest::mouseClick(AGrade->viewport(), Qt::LeftButton, {},
                      AGrade->visualItemRect(AGrade->item(ALinha, AColuna)).center());
}

// The leaves of a menu tree, by key.
void ColetarFolhas(const TMenuItensLista &AItens, QStringList &AChaves)
{
    // Walks depth first, so the keys come out in the order in which the menu lists them. Keys are
    // added to what AChaves already holds; the caller starts with an empty list.
    for (const auto &item : AItens) {
        // An item of another type, or one without a key, adds nothing itself, but its children are
        // still visited below.
        if (item->Tipo() == mitSimples && !item->CodigoMenu().isEmpty())
            AChaves.append(item->CodigoMenu());
        ColetarFolhas(item->Filhos(), AChaves);
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes the rows of a slot from
// the one with the same name plus "_data". Each test builds its own objects, so no page state
// passes between them; the page registry, reached through static calls, is shared, and the tests
// that depend on it clear it themselves.
class TTesteUsuarioPerfilForm final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The access matrix's rules, step by step: each row starts from the links given as "Ana" has them
    // (or none) and lists the steps and the links that must result.
    void transicoesDoAcesso_data()
    {
        // The column names and types must match the QFETCH lines below. A step reads as verb,
        // company id, then a unit, profile or channel id where the verb needs one, and "+" or "-"
        // for the marks: "unidade 3 15 -" unchecks unit 15 of company 3.
        QTest::addColumn<bool>("comAna");
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("marcar empresa cria vínculo ativo")
            << false << QStringList{u"empresa 3 +"_s} << u"3 A"_s;
        // Unchecking a company drops its link with the units and profiles in it. Units and
        // profiles behave differently: unchecked, they stay in the link as inactive.
        QTest::newRow("desmarcar empresa remove o vínculo inteiro")
            << true << QStringList{u"empresa 3 -"_s} << u"5 - T"_s;
        // The link of company 5 is reused, not made anew: its "T" is still there once it is
        // active.
        QTest::newRow("marcar empresa inativa a reativa")
            << true << QStringList{u"empresa 5 +"_s} << u"3 A P u14+ u15+ p1+ | 5 A T"_s;
        QTest::newRow("perfil em empresa sem vínculo cria vínculo ativo")
            << false << QStringList{u"perfil 3 2 +"_s} << u"3 A p2+"_s;
        QTest::newRow("unidade em empresa sem vínculo cria vínculo ativo")
            << false << QStringList{u"unidade 5 21 +"_s} << u"5 A u21+"_s;
        // Unit 15 keeps its place and turns to "u15-"; the link of company 3 stays active.
        QTest::newRow("desmarcar unidade a mantém inativa")
            << true << QStringList{u"unidade 3 15 -"_s} << u"3 A P u14+ u15- p1+ | 5 - T"_s;
        // The second step finds the inactive entry of unit 15 and switches it back on. Adding a
        // new one would show "u15" twice in the text.
        QTest::newRow("remarcar unidade a reativa sem duplicar")
            << true << QStringList{u"unidade 3 15 -"_s, u"unidade 3 15 +"_s}
            << u"3 A P u14+ u15+ p1+ | 5 - T"_s;
        QTest::newRow("desmarcar perfil o mantém inativo")
            << true << QStringList{u"perfil 3 1 -"_s} << u"3 A P u14+ u15+ p1- | 5 - T"_s;
        // Only one link may be the default, so "P" leaves company 3. Company 5 takes it while
        // still "-": becoming the default does not reactivate an inactive link.
        QTest::newRow("padrão em outra empresa tira da primeira")
            << true << QStringList{u"padrao 5 +"_s} << u"3 A u14+ u15+ p1+ | 5 - P T"_s;
        QTest::newRow("desmarcar padrão deixa nenhuma")
            << true << QStringList{u"padrao 3 -"_s} << u"3 A u14+ u15+ p1+ | 5 - T"_s;
        // The middle step creates the link of company 5 as active and default; the last one moves
        // "P" back to 3. What remains of company 5 is "5 A", a link that outlives the loss of its
        // default mark.
        QTest::newRow("padrão em empresa sem vínculo cria o vínculo")
            << false << QStringList{u"empresa 3 +"_s, u"padrao 5 +"_s, u"padrao 3 +"_s} << u"3 A P | 5 A"_s;
        // The channel step alone creates the link, as no company was checked before it. The text
        // shows "T" before "c8" because Descrever writes them in that order.
        QTest::newRow("canal e todas as unidades")
            << false << QStringList{u"canal 3 8"_s, u"todas 3 +"_s} << u"3 A T c8"_s;
        // Channel 0 clears the choice without removing the link that the first step created.
        QTest::newRow("canal padrão volta a zero")
            << false << QStringList{u"canal 3 8"_s, u"canal 3 0"_s} << u"3 A"_s;
    }
    void transicoesDoAcesso()
    {
        QFETCH(bool, comAna);
        QFETCH(QStringList, passos);
        QFETCH(QString, esperado);
        TUsuarioAcessos acessos;
        if (comAna) {
            // Mirrors GAna in the field order of the struct: company, all units, default, channel,
            // active, version, then units and profiles as id, active, version. The null channel of
            // the JSON is 0 here.
            TUsuarioVinculoEmpresa bomPreco{
                3, false, true, 0, true, 2, {{14, true, 1}, {15, true, 1}}, {{1, true, 1}}};
            TUsuarioVinculoEmpresa serraAzul{5, true, false, 0, false, 1, {}, {}};
            // Loads both links at once as the starting point; the steps then change them through
            // the same methods that a row starting from nothing uses.
            acessos.Definir({bomPreco, serraAzul});
        }
        for (const QString &passo : std::as_const(passos)) {
            // "perfil 3 1 -" gives the verb, company 3, profile 1 and an uncheck. The parts are
            // read without bounds checks, so a row has to supply the ones its verb uses.
            const QStringList partes = passo.split(u' ');
            const int empresa = partes.at(1).toInt();
            // For a "canal" step the last part is the channel id, which makes this false; that
            // branch doesn't use it.
            const bool marcar = partes.last() == u"+"_s;
            if (partes.first() == u"empresa"_s)
                acessos.MarcarEmpresa(empresa, marcar);
            else if (partes.first() == u"unidade"_s)
                acessos.MarcarUnidade(empresa, partes.at(2).toInt(), marcar);
            else if (partes.first() == u"perfil"_s)
                acessos.MarcarPerfil(empresa, partes.at(2).toInt(), marcar);
            else if (partes.first() == u"padrao"_s)
                acessos.DefinirEmpresaPadrao(empresa, marcar);
            else if (partes.first() == u"todas"_s)
                acessos.DefinirAcessoTodasUnidades(empresa, marcar);
            else if (partes.first() == u"canal"_s)
                acessos.DefinirCanalVenda(empresa, partes.at(2).toInt());
        }
        QCOMPARE(Descrever(acessos.Vinculos()), esperado);
    }

    // The save checks in their order: each row leaves the first failing field as it is and fills the ones
    // before it; the warning names it, the focus goes to it, and nothing is sent.
    void verificacoesAoSalvar_data()
    {
        // Fields are given by object name. A bare name is filled with "valor", while a name with a
        // colon takes the text after it, so "edtLogin: " types a single blank.
        QTest::addColumn<QStringList>("preenchidos");
        QTest::addColumn<bool>("todasUnidades");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        const QString unidade = u"Informe ao menos uma unidade para cada empresa sem acesso total."_s;
        QTest::newRow("login") << QStringList{u"edtEmail"_s, u"edtNomeExibicao"_s, u"edtSenhaInicial"_s}
                               << false << u"Informe o login do usuário."_s << u"edtLogin"_s;
        // A login made of blanks is refused with the same message as an empty one, which a plain
        // test for an empty string would let through.
        QTest::newRow("login em branco") << QStringList{u"edtLogin: "_s, u"edtEmail"_s} << false
                                         << u"Informe o login do usuário."_s << u"edtLogin"_s;
        // The initial password is missing here too, yet exactly one warning about the e-mail is
        // expected: the first failing check ends the save.
        QTest::newRow("e-mail") << QStringList{u"edtLogin"_s, u"edtNomeExibicao"_s} << false
                                << u"Informe o e-mail do usuário."_s << u"edtEmail"_s;
        QTest::newRow("nome de exibição")
            << QStringList{u"edtLogin"_s, u"edtEmail"_s, u"edtSenhaInicial"_s} << false
            << u"Informe o nome de exibição do usuário."_s << u"edtNomeExibicao"_s;
        QTest::newRow("senha inicial")
            << QStringList{u"edtLogin"_s, u"edtEmail"_s, u"edtNomeExibicao"_s} << false
            << u"Informe a senha inicial do usuário."_s << u"edtSenhaInicial"_s;
        // The four text fields are filled, so the save gets as far as the units, and company 3 has
        // none. The expected focus is the field that the test itself focused before saving.
        QTest::newRow("unidade") << QStringList{u"edtLogin"_s, u"edtEmail"_s, u"edtNomeExibicao"_s,
                                                u"edtSenhaInicial"_s}
                                 << false << unidade << u"edtNomeExibicao"_s;
        // An empty message marks the row whose save must succeed; its focus column is not looked
        // at.
        QTest::newRow("todas as unidades basta")
            << QStringList{u"edtLogin"_s, u"edtEmail"_s, u"edtNomeExibicao"_s, u"edtSenhaInicial"_s} << true
            << QString() << QString();
    }
    void verificacoesAoSalvar()
    {
        QFETCH(QStringList, preenchidos);
        QFETCH(bool, todasUnidades);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TPaginaCadastroTeste<TUsuarioForm> pagina;
        // The options route has to exist before Abrir, because the page reads what may be granted
        // while it is being created and does not open without it.
        pagina.Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso",
                                 TRespostaRoteirizada::Json(200, GOpcoesAcesso));
        pagina.Servidor().Rotear("POST", "/v1/usuarios", TRespostaRoteirizada::Json(201, GAna));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        // F2 starts a new record. The fields are filled after it so that their text belongs to
        // that record.
        pagina.Tecla(Qt::Key_F2);
        for (const QString &campo : std::as_const(preenchidos)) {
            // For "edtLogin: " the part before the colon is the object name and the rest, one
            // blank, is the text. A name that no field has would make findChild return null.
            const QString nome = campo.section(u':', 0, 0);
            pagina->findChild<TCampoTexto *>(nome)->setText(campo.contains(u':') ? campo.section(u':', 1)
                                                                                 : u"valor"_s);
        }
        // Each row grants company 3 without a unit. That gives the unit check something to refuse
        // in the rows that get that far, unless all units are granted next.
        ClicarCaixa(pagina->clbEmpresa, 0);
        if (todasUnidades)
            pagina->chkAcessoTodasUnidades->click();
        // The last focus a check leaves is its field's; the unit check moves none.
        pagina->edtNomeExibicao->setFocus();
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        // For the accepted row, silence is not enough: exactly one POST must also have gone out.
        if (mensagem.isEmpty()) {
            QVERIFY(avisos.isEmpty());
            QCOMPARE(pagina.Sessao().Requisicoes("POST", "/v1/usuarios").size(), 1);
            return;
        }
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().Texto, mensagem);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        // A refused save leaves the page in the inserting state, so what was typed can be
        // corrected and saved again.
        QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
        QVERIFY(pagina.Sessao().Requisicoes("POST", "/v1/usuarios").isEmpty());
    }

    // A new user by the keyboard and the mouse: the matrix's lists, the default company moving, a channel,
    // and the exact body; then Ana opened for editing: no password, a unit unchecked goes inactive, an
    // inactive link goes back unchanged, and a company unchecked leaves the body.
    void usuarioPeloTeclado()
    {
        // The whole test runs on one page, so each part starts from the state the one before it
        // left: search, insert, save, edit, save, edit again.
        TPaginaCadastroTeste<TUsuarioForm> pagina;
        pagina.Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso",
                                 TRespostaRoteirizada::Json(200, GOpcoesAcesso));
        // The address is written as it must be sent: page 1, 50 per page, and the "á" of the
        // search text as its two UTF-8 bytes, %C3%A1.
        pagina.Servidor().Rotear("GET", "/v1/usuarios?pagina=1&tamanho_pagina=50&pesquisa=an%C3%A1",
                                 TRespostaRoteirizada::Json(200, Pagina(GAna)));
        pagina.Servidor().Rotear("GET", "/v1/usuarios/9", TRespostaRoteirizada::Json(200, GAna));
        // The answers are Ana whatever was sent. What was typed is therefore checked in the
        // request body, and after each save the page holds the record as GAna describes it.
        pagina.Servidor().Rotear("POST", "/v1/usuarios", TRespostaRoteirizada::Json(201, GAna));
        pagina.Servidor().Rotear("PUT", "/v1/usuarios/9", TRespostaRoteirizada::Json(200, GAna));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        QVERIFY(!pagina->findChild<TBotao *>(u"btnExcluir"_s)->isVisible());
        // The display name follows the legal name in brackets. Company 5 has a display name of one
        // blank, which counts as none, so no empty brackets appear.
        QCOMPARE(Textos(pagina->clbEmpresa),
                 (QStringList{u"Mercado Bom Preço Ltda (Bom Preço)"_s, u"Serra Azul S.A."_s}));

        pagina->Filtros().edtPesquisa->setText(u"aná"_s);
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->Filtros().lblStatusConsulta->text(), u"1 usuário(s) carregado(s) na página 1."_s);
        // Id, login, display name and e-mail, then three yes or no columns. "ativo" is the one
        // true flag in GAna, which gives the "Sim"; the others are false.
        QCOMPARE(
            (QStringList{pagina.Celula(0, 0), pagina.Celula(0, 1), pagina.Celula(0, 2), pagina.Celula(0, 3),
                         pagina.Celula(0, 4), pagina.Celula(0, 5), pagina.Celula(0, 6)}),
            (QStringList{u"9"_s, u"ana"_s, u"Ana"_s, u"ana@x.com"_s, u"Sim"_s, u"Não"_s, u"Não"_s}));
        // No key reaches a deletion.
        const int antes = pagina.QuantidadeRequisicoes();
        pagina.Tecla(Qt::Key_Delete);
        // A deletion would have to send a request, so an unchanged count shows that the key did
        // nothing.
        QCOMPARE(pagina.QuantidadeRequisicoes(), antes);

        pagina.Tecla(Qt::Key_F2);
        // These two start checked for a new user, and since nothing below touches them, the body
        // must carry both as true.
        QVERIFY(pagina->chkAtivo->isChecked() && pagina->chkPrimeiroAcesso->isChecked());
        QVERIFY(pagina->edtSenhaInicial->isEnabled());
        // With no company selected there is no link that a unit or profile could go into, so both
        // lists are disabled.
        QVERIFY(!pagina->clbUnidade->isEnabled() && !pagina->clbPerfil->isEnabled());
        QTest::keyClicks(pagina->edtLogin, u"bia"_s);
        QTest::keyClicks(pagina->edtEmail, u"bia@x.com"_s);
        QTest::keyClicks(pagina->edtNomeExibicao, u"Bia"_s);
        // The leading blank is deliberate: the body below must still have it, so the password may
        // not be trimmed on its way out.
        QTest::keyClicks(pagina->edtSenhaInicial, u" segredo1"_s);
        // Clicking the box also selects the row, which is what fills and enables the unit and
        // profile lists for company 3.
        ClicarCaixa(pagina->clbEmpresa, 0);
        QVERIFY(pagina->clbUnidade->isEnabled() && pagina->clbPerfil->isEnabled());
        QCOMPARE(Textos(pagina->clbUnidade), (QStringList{u"01 - Matriz"_s, u"02 - Filial"_s}));
        // The first entry stands for no channel chosen and is sent as null.
        QCOMPARE(pagina->cmbCanalVenda->currentText(), u"(canal padrão da empresa)"_s);
        // Row 0 is unit 14; row 1 of the profiles, clicked next, is profile 2, "Vendas". Both ids
        // appear in the body.
        ClicarItem(pagina->clbUnidade, 0);
        ClicarItem(pagina->clbPerfil, 1);
        pagina->chkEmpresaPadrao->click();
        // From the first entry, one Down reaches "Loja", channel 7, and the second "Televendas",
        // channel 8.
        QTest::keyClick(pagina->cmbCanalVenda, Qt::Key_Down);
        QTest::keyClick(pagina->cmbCanalVenda, Qt::Key_Down);
        QCOMPARE(pagina->cmbCanalVenda->currentText(), u"Televendas"_s);
        // A profile of the second company, unchecked, grants the company; then it becomes the default and
        // reaches every unit.
        pagina->clbEmpresa->setCurrentRow(1);
        // Company 5 comes without channels, so just the first entry is left. The default box shows
        // the state of the selected company, which is why it is clear although company 3 is the
        // default at this point.
        QVERIFY(pagina->cmbCanalVenda->count() == 1 && !pagina->chkEmpresaPadrao->isChecked());
        // Row 0 is profile 1. Company 5 has no link yet, so the click creates one and its row in
        // the company list becomes checked.
        ClicarItem(pagina->clbPerfil, 0);
        QCOMPARE(Marcas(pagina->clbEmpresa), (QList<bool>{true, true}));
        pagina->chkEmpresaPadrao->click();
        pagina->chkAcessoTodasUnidades->click();
        // With every unit granted the list can't be edited, but it shows its units as checked.
        // That is display only: the body sends an empty "unidades" for this company.
        QVERIFY(!pagina->clbUnidade->isEnabled());
        QCOMPARE(Marcas(pagina->clbUnidade), QList<bool>{true});
        pagina->clbEmpresa->setCurrentRow(0);
        // Making company 5 the default took the mark from company 3, which shows once company 3 is
        // selected again.
        QVERIFY(!pagina->chkEmpresaPadrao->isChecked());
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("POST"));
        // The text is compared byte for byte, so key order matters. It also fixes what a new
        // record leaves out: there is no "versao", and an unused channel or person goes as null,
        // not 0.
        QCOMPARE(
            pagina.Ultima().Corpo,
            QByteArray(
                "{\"id_pessoa\":null,\"login\":\"bia\",\"email\":\"bia@x.com\",\"nome_exibicao\":\"Bia\","
                "\"senha_inicial\":\" segredo1\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":"
                "true,\"administrador_sistema\":false,\"empresas\":[{\"id_empresa\":3,"
                "\"acesso_todas_unidades\":false,\"empresa_padrao\":false,\"id_canal_venda\":8,"
                "\"ativo\":true,\"unidades\":[{\"id_unidade\":14,\"ativo\":true}],\"perfis\":[{"
                "\"id_perfil\":2,\"ativo\":true}]},{\"id_empresa\":5,\"acesso_todas_unidades\":true,"
                "\"empresa_padrao\":true,\"id_canal_venda\":null,\"ativo\":true,\"unidades\":[],"
                "\"perfis\":[{\"id_perfil\":1,\"ativo\":true}]}]}"));
        // A successful save moves the page from inserting to viewing, and the Escape that follows
        // leaves the record before Ana is opened.
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
        pagina.Tecla(Qt::Key_Escape);

        // Ana: the inactive link shows unchecked, the employee by its id.
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QCOMPARE(pagina->fraColaborador->ItemSelecionado().Codigo, u"31"_s);
        QCOMPARE(Marcas(pagina->clbEmpresa), (QList<bool>{true, false}));
        // The password can only be typed for a new user. When editing, the field is disabled and
        // empty, and the body carries an empty "senha_inicial".
        QVERIFY(!pagina->edtSenhaInicial->isEnabled() && pagina->edtSenhaInicial->text().isEmpty());
        // Opening a record selects no company, so the unit list stays disabled until the next line
        // picks one, even though Ana has links.
        QVERIFY(!pagina->clbUnidade->isEnabled());
        pagina->clbEmpresa->setCurrentRow(0);
        QCOMPARE(Marcas(pagina->clbUnidade), (QList<bool>{true, true}));
        ClicarItem(pagina->clbUnidade, 1);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("PUT"));
        // Only the user's own version, 6, goes back; those of the links, units and profiles are
        // not sent. Unit 15 is listed as inactive instead of being left out, and the link of
        // company 5 returns as it was loaded.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray(
                     "{\"id_pessoa\":31,\"login\":\"ana\",\"email\":\"ana@x.com\",\"nome_exibicao\":\"Ana\","
                     "\"senha_inicial\":\"\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":false,"
                     "\"administrador_sistema\":false,\"versao\":6,\"empresas\":[{\"id_empresa\":3,"
                     "\"acesso_todas_unidades\":false,\"empresa_padrao\":true,\"id_canal_venda\":null,"
                     "\"ativo\":true,\"unidades\":[{\"id_unidade\":14,\"ativo\":true},{\"id_unidade\":15,"
                     "\"ativo\":false}],\"perfis\":[{\"id_perfil\":1,\"ativo\":true}]},{\"id_empresa\":5,"
                     "\"acesso_todas_unidades\":true,\"empresa_padrao\":false,\"id_canal_venda\":null,"
                     "\"ativo\":false,\"unidades\":[],\"perfis\":[]}]}"));

        // The previous save was answered with GAna, so this edit starts from Ana's original links
        // again, with unit 15 active.
        pagina.Tecla(Qt::Key_F4);
        ClicarCaixa(pagina->clbEmpresa, 0);
        // With the link gone its contents go too: neither the default mark nor the units survive
        // the uncheck. Both units are still listed, because the options supply the rows and the
        // link supplies the marks.
        QVERIFY(!pagina->chkEmpresaPadrao->isChecked() &&
                Marcas(pagina->clbUnidade) == (QList<bool>{false, false}));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // Comparing the end of the body is enough to show that company 5 is the only link left,
        // and no other company became the default in place of 3.
        QVERIFY(pagina.Ultima().Corpo.endsWith(
            "\"versao\":6,\"empresas\":[{\"id_empresa\":5,\"acesso_todas_unidades\":true,\"empresa_padrao\":"
            "false,"
            "\"id_canal_venda\":null,\"ativo\":false,\"unidades\":[],\"perfis\":[]}]}"));
        // Covers the whole test: neither the searches nor the three saves raised a dialog.
        QVERIFY(dialogos->Chamadas().isEmpty());
    }

    // Caio, who reaches both companies, opened for editing: a click on a company's name selects it and shows
    // its units, whatever row was current; only its box, or Space, grants or withdraws it. The save sends the
    // links the list shows, byte for byte.
    void cliquesNaListaDeEmpresas_data()
    {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QList<bool>>("marcas");
        QTest::addColumn<int>("selecionada");
        QTest::addColumn<QList<bool>>("unidades");
        QTest::addColumn<QByteArray>("empresas");
        // The order is that of the company list, 3 and then 5, and the save must keep it whatever
        // order the rows were clicked in.
        const QByteArray ambas = GCaioVinculoBomPreco + "," + GCaioVinculoSerraAzul;
        // The last name clicked is the selected one, so the units shown are those of company 5:
        // its single unit, checked because the link reaches every unit.
        QTest::newRow("dois nomes só selecionam")
            << QStringList{u"nome 0"_s, u"nome 1"_s} << QList<bool>{true, true} << 1 << QList<bool>{true}
            << ambas;
        // Two quick presses on the name must not add up to a toggle. The units are those of
        // company 3, where Caio has 14 and not 15.
        QTest::newRow("duplo clique no nome")
            << QStringList{u"duplo 0"_s} << QList<bool>{true, true} << 0 << QList<bool>{true, false} << ambas;
        // The row is current before it is clicked but not selected. The click must still only
        // select it, not treat it as already chosen and toggle its box.
        QTest::newRow("nome da linha já corrente")
            << QStringList{u"corrente 1"_s, u"nome 1"_s} << QList<bool>{true, true} << 1 << QList<bool>{true}
            << ambas;
        // The box click moves the selection from company 5 to company 3 and withdraws it in one
        // press. The units of 3 then show as unchecked and its link is absent from the body.
        QTest::newRow("caixa retira") << QStringList{u"nome 1"_s, u"caixa 0"_s} << QList<bool>{false, true}
                                      << 0 << QList<bool>{false, false} << GCaioVinculoSerraAzul;
        // Space works on the selected company, here 5, and leaves 3 alone. The single false is
        // unit 21, no longer covered by an all-units link.
        QTest::newRow("espaço retira a selecionada")
            << QStringList{u"nome 0"_s, u"nome 1"_s, u"espaco"_s} << QList<bool>{true, false} << 1
            << QList<bool>{false} << GCaioVinculoBomPreco;
    }
    void cliquesNaListaDeEmpresas()
    {
        QFETCH(QStringList, passos);
        QFETCH(QList<bool>, marcas);
        QFETCH(int, selecionada);
        QFETCH(QList<bool>, unidades);
        QFETCH(QByteArray, empresas);
        TPaginaCadastroTeste<TUsuarioForm> pagina;
        pagina.Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso",
                                 TRespostaRoteirizada::Json(200, GOpcoesAcesso));
        // An empty search still sends the parameter, with nothing after the equals sign.
        pagina.Servidor().Rotear("GET", "/v1/usuarios?pagina=1&tamanho_pagina=50&pesquisa=",
                                 TRespostaRoteirizada::Json(200, Pagina(GCaio)));
        pagina.Servidor().Rotear("GET", "/v1/usuarios/12", TRespostaRoteirizada::Json(200, GCaio));
        pagina.Servidor().Rotear("PUT", "/v1/usuarios/12", TRespostaRoteirizada::Json(200, GCaio));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        // F5 loads the list and F4 opens its row for editing; without a loaded row there would be
        // no record to open.
        pagina.Tecla(Qt::Key_F5);
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        for (const QString &passo : std::as_const(passos))
            PassoAcesso(pagina.operator->(), passo);
        QCOMPARE(Marcas(pagina->clbEmpresa), marcas);
        // Qt keeps the current row and the selection apart, so both are checked: the units shown
        // have to belong to the row that the person sees highlighted.
        QCOMPARE(pagina->clbEmpresa->currentRow(), selecionada);
        QVERIFY(pagina->clbEmpresa->currentItem()->isSelected());
        QCOMPARE(Marcas(pagina->clbUnidade), unidades);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(dialogos->Chamadas().isEmpty());
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("PUT"));
        // Only the links vary between rows. The rest must come back as GCaio had it, with version
        // 3 and an empty password.
        QCOMPARE(pagina.Ultima().Corpo,
                 "{\"id_pessoa\":null,\"login\":\"caio\",\"email\":\"caio@x.com\",\"nome_exibicao\":\"Caio\","
                 "\"senha_inicial\":\"\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":false,"
                 "\"administrador_sistema\":false,\"versao\":3,\"empresas\":[" +
                     empresas + "]}");
    }

    // A company only selected (by the keyboard or a click on its name) is granted by "Acesso a todas as
    // unidades" or by a channel: the list shows it checked at once, its box withdraws it again, and what the
    // save sends, or refuses, is what the person sees.
    void concessaoMostradaNaLista_data()
    {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QList<bool>>("marcas");
        QTest::addColumn<QByteArray>("empresas");
        QTest::addColumn<QString>("aviso");
        const QString semUnidade = u"Informe ao menos uma unidade para cada empresa sem acesso total."_s;
        // The link that a single click on the all-units box must create for company 3: active, not
        // the default, without a channel, and with no units or profiles listed.
        const QByteArray todas = "{\"id_empresa\":3,\"acesso_todas_unidades\":true,\"empresa_padrao\":false,"
                                 "\"id_canal_venda\":null,\"ativo\":true,\"unidades\":[],\"perfis\":[]}";
        QTest::newRow("todas as unidades")
            << QStringList{u"teclado 0"_s, u"todas"_s} << QList<bool>{true, false} << todas << QString();
        // The box removes the link that "todas" created, and the body then has an empty
        // "empresas". The save is accepted: a user without companies is allowed.
        QTest::newRow("todas e a caixa retira") << QStringList{u"teclado 0"_s, u"todas"_s, u"caixa 0"_s}
                                                << QList<bool>{false, false} << QByteArray() << QString();
        // Clearing the all-units box does not undo the link it created. Company 3 stays checked
        // without units, so the save is refused and the empty body column is not used.
        QTest::newRow("todas marcada e desmarcada") << QStringList{u"teclado 0"_s, u"todas"_s, u"todas"_s}
                                                    << QList<bool>{true, false} << QByteArray() << semUnidade;
        // Choosing a channel also grants the company, but a channel doesn't stand in for a unit.
        QTest::newRow("canal") << QStringList{u"teclado 0"_s, u"canal"_s} << QList<bool>{true, false}
                               << QByteArray() << semUnidade;
        // One Down from the first entry is channel 7, "Loja". It is the only difference from the
        // link above, so the expected text is made by replacing the null.
        QTest::newRow("canal e todas")
            << QStringList{u"teclado 0"_s, u"canal"_s, u"todas"_s} << QList<bool>{true, false}
            << QByteArray(todas).replace("\"id_canal_venda\":null", "\"id_canal_venda\":7") << QString();
        QTest::newRow("canal e a caixa retira") << QStringList{u"teclado 0"_s, u"canal"_s, u"caixa 0"_s}
                                                << QList<bool>{false, false} << QByteArray() << QString();
    }
    void concessaoMostradaNaLista()
    {
        QFETCH(QStringList, passos);
        QFETCH(QList<bool>, marcas);
        QFETCH(QByteArray, empresas);
        QFETCH(QString, aviso);
        TPaginaCadastroTeste<TUsuarioForm> pagina;
        pagina.Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso",
                                 TRespostaRoteirizada::Json(200, GOpcoesAcesso));
        // What this answers is not looked at, only that the page accepts it. The rows that expect
        // a warning must never reach this route.
        pagina.Servidor().Rotear("POST", "/v1/usuarios", TRespostaRoteirizada::Json(201, GCaio));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        pagina.Tecla(Qt::Key_F2);
        QTest::keyClicks(pagina->edtLogin, u"bia"_s);
        QTest::keyClicks(pagina->edtEmail, u"bia@x.com"_s);
        QTest::keyClicks(pagina->edtNomeExibicao, u"Bia"_s);
        QTest::keyClicks(pagina->edtSenhaInicial, u"segredo"_s);
        // The steps come after the text fields are filled, so the only thing that can make this
        // save fail is the access section.
        for (const QString &passo : std::as_const(passos))
            PassoAcesso(pagina.operator->(), passo);
        QCOMPARE(Marcas(pagina->clbEmpresa), marcas);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        if (!aviso.isEmpty()) {
            // Exactly one dialog, and no POST: the refusal happens in the page, before anything is
            // sent.
            QCOMPARE(dialogos->Chamadas().size(), 1);
            QCOMPARE(dialogos->Chamadas().first().Texto, aviso);
            QVERIFY(pagina.Sessao().Requisicoes("POST", "/v1/usuarios").isEmpty());
            return;
        }
        QVERIFY(dialogos->Chamadas().isEmpty());
        QCOMPARE(pagina.Ultima().Metodo, QByteArray("POST"));
        // "primeiro_acesso" is true because a new user starts with it checked. The links are
        // joined in from the row, and an empty text gives "empresas":[].
        QCOMPARE(pagina.Ultima().Corpo,
                 "{\"id_pessoa\":null,\"login\":\"bia\",\"email\":\"bia@x.com\",\"nome_exibicao\":\"Bia\","
                 "\"senha_inicial\":\"segredo\",\"ativo\":true,\"bloqueado\":false,\"primeiro_acesso\":true,"
                 "\"administrador_sistema\":false,\"empresas\":[" +
                     empresas + "]}");
    }

    // The pages' captions, the words their lists speak of their records in, and the password box's mask.
    void legendasEMascaraDeSenha()
    {
        {
            // The inner block ends the user page, with its scripted server, before the profile
            // page is made.
            TPaginaCadastroTeste<TUsuarioForm> pagina;
            pagina.Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso",
                                     TRespostaRoteirizada::Json(200, GOpcoesAcesso));
            pagina.Servidor().Rotear("GET", "/v1/usuarios?pagina=1&tamanho_pagina=50&pesquisa=",
                                     TRespostaRoteirizada::Json(200, Pagina(GCaio)));
            pagina.Abrir();
            pagina.Tecla(Qt::Key_F5);
            QCOMPARE(pagina->windowTitle(), u"Cadastro de Usuários"_s);
            QCOMPARE(pagina->VisualConsulta()->Titulo()->text(), u"Usuários"_s);
            // One record takes the singular, "1 usuário", where the status line of the search
            // writes "usuário(s)".
            QCOMPARE(pagina->VisualConsulta()->Contagem()->text(), u"1 usuário nesta página"_s);
            const TCampoTexto *senha = pagina->edtSenhaInicial;
            QCOMPARE(senha->echoMode(), QLineEdit::Password);
            // The mask is asked of the style in use by the field, with the field passed along,
            // because a style may answer differently for each widget. It must be an asterisk and
            // not the platform's own character.
            QCOMPARE(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, senha),
                     int(u'*'));
        }
        TPaginaCadastroTeste<TPerfilAcessoForm> pagina;
        pagina.Servidor().Rotear("GET", "/v1/perfis-acesso/opcoes-permissoes",
                                 TRespostaRoteirizada::Json(200, PermissoesJSON()));
        pagina.Servidor().Rotear("GET", "/v1/perfis-acesso?pagina=1&tamanho_pagina=50&pesquisa=",
                                 TRespostaRoteirizada::Json(200, Pagina(Perfil(4, "Caixa", 2, {1}))));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F5);
        QCOMPARE(pagina->windowTitle(), u"Cadastro de Perfis de Acesso"_s);
        QCOMPARE(pagina->VisualConsulta()->Titulo()->text(), u"Perfis de acesso"_s);
        QCOMPARE(pagina->VisualConsulta()->Contagem()->text(), u"1 perfil nesta página"_s);
    }

    // The page does not open when what may be granted cannot be read: the creation fails with the server's
    // error, which the main window shows.
    void paginasNaoAbremSemOpcoes()
    {
        // Used only for its scripted server and session: Abrir is never called, since it is the
        // creation of the pages that has to fail.
        TPaginaCadastroTeste<TUsuarioForm> pagina;
        // The escapes in the JSON decode to "Serviço indisponível.", the text that both
        // comparisons below expect to get back from the exception.
        const auto erro =
            TRespostaRoteirizada::Json(503, "{\"codigo\":\"INDISPONIVEL\",\"mensagem\":\"Servi\\u00e7o "
                                            "indispon\\u00edvel.\"}");
        pagina.Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso", erro);
        pagina.Servidor().Rotear("GET", "/v1/perfis-acesso/opcoes-permissoes", erro);
        // The error's message, or empty when a page was made (then it is freed and the test fails).
        const auto criar = [&pagina](const QString &AChave) -> QString {
            // Declared outside the try so that the handler can look at it after a failure.
            TJanelaPrincipalPagina criada;
            try {
                TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
                    AChave, nullptr, pagina.Sessao().Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), {},
                    true, criada);
            } catch (const EHTTPErro &E) {
                // The message is returned only when no page was left in the result. If one was set
                // before the error, the empty string makes the comparison fail.
                return criada.Formulario ? QString() : E.Message();
            }
            // Reached when nothing was thrown. The caller owns the page it was given; deleting is
            // also fine when no page was set, as delete accepts null.
            delete criada.Formulario;
            return QString();
        };
        // Registrations made by earlier tests are dropped first, so the two keys below can resolve
        // only to the classes registered here.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TUsuarioForm>();
        RegistrarPaginaCrud<TPerfilAcessoForm>();
        QCOMPARE(criar(u"usuarios"_s), u"Serviço indisponível."_s);
        QCOMPARE(criar(u"perfis-acesso"_s), u"Serviço indisponível."_s);
    }

    // The matrix from a permission list: the fixed actions first, the others sorted; resources split at the
    // last dot and found ignoring case; codes without a dot skipped; a later duplicate wins.
    void matrizDePermissoes()
    {
        const QList<TPerfilAcessoPermissao> oferecidas = PermissoesOferecidas();
        const QStringList acoes = MontarAcoesPermissao(oferecidas);
        // EXCLUIR is present although no code offers it: the first four are fixed. The other two
        // are sorted, whereas the list offers LIBERAR first. RELATORIOS has no dot and gives no
        // action.
        QCOMPARE(acoes, (QStringList{u"CONSULTAR"_s, u"CRIAR"_s, u"ALTERAR"_s, u"EXCLUIR"_s,
                                     u"APROVAR_DESCONTO"_s, u"LIBERAR"_s}));
        QList<TPermissaoMatrizItem> matriz = MontarMatrizPermissoes(oferecidas, acoes);
        // Six codes end up in two resources: "cliente.alterar" joins CLIENTE in spite of its case,
        // and "VENDA.PEDIDO" keeps its first dot because the split is at the last one.
        QCOMPARE(matriz.size(), 2);
        QCOMPARE(matriz.at(0).Recurso, u"CLIENTE"_s);
        // The positions follow the action list: 1 is CONSULTAR, 2 is CRIAR, 7 is ALTERAR from the
        // lower-case code, and 0 means the resource does not offer that action.
        QCOMPARE(matriz.at(0).Ids, (QList<int>{1, 2, 7, 0, 0, 0}));
        QCOMPARE(matriz.at(1).Recurso, u"VENDA.PEDIDO"_s);
        // Ids 6 and 8 share a code and 8 comes later, so 8 fills the first position. The last two,
        // 4 and 3, follow the sorted actions, not the order in which they were offered.
        QCOMPARE(matriz.at(1).Ids, (QList<int>{8, 0, 0, 0, 4, 3}));
        const QList<TPermissaoLinhaGrade> linhas = MontarLinhasGrade(matriz);
        // Two resources and one header line for each of their modules. "pessoas" in lower case
        // opens no third module.
        QCOMPARE(linhas.size(), 4);
        // A header line has -1 instead of a position in the matrix, so code that looks up a
        // resource from a grid line must test for it first.
        QCOMPARE((QList<int>{linhas.at(0).IndiceMatriz, linhas.at(1).IndiceMatriz, linhas.at(2).IndiceMatriz,
                             linhas.at(3).IndiceMatriz}),
                 (QList<int>{-1, 0, -1, 1}));
        QCOMPARE(linhas.at(2).Modulo, u"Vendas"_s);

        // Marks follow the profile's ids; one the list does not offer (99) has no cell and is not sent back.
        MarcarPermissoes(matriz, {{2, {}, {}, {}, true}, {3, {}, {}, {}, true}, {99, {}, {}, {}, true}});
        // The three cell texts: empty for offered but not marked, "X" for marked, "-" for not
        // offered. The summary is also "-" when a resource has none of the actions after the fixed
        // four.
        QCOMPARE((QStringList{TextoCelulaPermissao(matriz.at(0), 0), TextoCelulaPermissao(matriz.at(0), 1),
                              TextoCelulaPermissao(matriz.at(0), 3), ResumoOutrasAcoes(matriz.at(0))}),
                 (QStringList{QString(), u"X"_s, u"-"_s, u"-"_s}));
        // Ids 4 and 3 are the two other actions of VENDA.PEDIDO, and only 3 was marked.
        QCOMPARE(ResumoOutrasAcoes(matriz.at(1)), u"1 de 2"_s);
        // The ids are read out of the matrix, row by row, which is why 99 cannot come back: it
        // never had a cell to be marked in.
        QCOMPARE(IdsMarcados(matriz), (QList<int>{2, 3}));
    }

    void nomesDasAcoes_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("nome");
        QTest::newRow("simples") << u"CONSULTAR"_s << u"Consultar"_s;
        // The underscore becomes a blank, and only the first letter of the whole text stays a
        // capital.
        QTest::newRow("sublinhado") << u"APROVAR_DESCONTO"_s << u"Aprovar desconto"_s;
        QTest::newRow("brancos") << u"  LIBERAR "_s << u"Liberar"_s;
        // The outer blanks are removed before the underscore is replaced, so the blank it leaves
        // at the start stays. It is then the first character, and the "x" after it is lower-cased
        // like the rest.
        QTest::newRow("não começa com letra") << u"_X"_s << u" x"_s;
    }
    void nomesDasAcoes()
    {
        QFETCH(QString, acao);
        QFETCH(QString, nome);
        QCOMPARE(FormatarAcao(acao), nome);
    }

    // A profile by the keyboard and the mouse: the grid's cells and the side list, nothing changing while
    // viewing, the save checks, the exact bodies, and the deletion.
    void perfilPeloTeclado()
    {
        TPaginaCadastroTeste<TPerfilAcessoForm> pagina;
        pagina.Servidor().Rotear("GET", "/v1/perfis-acesso/opcoes-permissoes",
                                 TRespostaRoteirizada::Json(200, PermissoesJSON()));
        // The list row has an empty name, unlike the answers to the saves. The deletion at the end
        // needs it to show what the question says when there is no name.
        pagina.Servidor().Rotear("GET", "/v1/perfis-acesso?pagina=1&tamanho_pagina=50&pesquisa=",
                                 TRespostaRoteirizada::Json(200, Pagina(Perfil(4, "", 2, {1}))));
        // The answer adds 99, an id missing from the offered permissions, to the three that were
        // saved. The later edit has to cope with a profile holding more than the grid can show.
        pagina.Servidor().Rotear("POST", "/v1/perfis-acesso",
                                 TRespostaRoteirizada::Json(201, Perfil(4, "Caixa", 1, {1, 8, 3, 99})));
        pagina.Servidor().Rotear("PUT", "/v1/perfis-acesso/4",
                                 TRespostaRoteirizada::Json(200, Perfil(4, "Caixa", 2, {8, 3})));
        // A deletion is answered with status 204 and an empty body, so the page must not expect
        // JSON from it.
        pagina.Servidor().Rotear("DELETE", "/v1/perfis-acesso/4",
                                 TRespostaRoteirizada::Texto(204, QByteArray()));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        QTableWidget *grade = pagina->grdPermissao;
        // Column 0 holds the module or resource, 1 to 4 the fixed actions, and 5 sums up the
        // others. The tests address the cells by these numbers.
        QCOMPARE(grade->horizontalHeaderItem(1)->text(), u"Consultar"_s);
        QCOMPARE(grade->horizontalHeaderItem(5)->text(), u"Outras"_s);
        // Row 0 is a module header: it has a name and no marks, not even "-".
        QCOMPARE(LinhaPermissao(grade, 0), (QStringList{u"Pessoas"_s, {}, {}, {}, {}, {}}));
        // CLIENTE offers three of the fixed actions, hence three empty cells; it has no EXCLUIR
        // and no other action, hence the two "-".
        QCOMPARE(LinhaPermissao(grade, 1), (QStringList{u"CLIENTE"_s, {}, {}, {}, u"-"_s, u"-"_s}));
        QCOMPARE(LinhaPermissao(grade, 3),
                 (QStringList{u"VENDA.PEDIDO"_s, {}, u"-"_s, u"-"_s, u"-"_s, u"0 de 2"_s}));

        pagina.Tecla(Qt::Key_F2);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The dialogs add up over the test, so each check reads the last one.
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Informe o nome do perfil."_s);
        QTest::keyClicks(pagina->edtNome, u"Caixa"_s);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Informe ao menos uma permissão para o perfil."_s);
        // The second refusal sends the focus to the grid, where the missing permission can be
        // marked.
        QCOMPARE(QApplication::focusWidget(), grade);

        ClicarCelula(grade, 1, 1); // granted
        ClicarCelula(grade, 1, 4); // "-": nothing
        ClicarCelula(grade, 0, 1); // a module header: nothing
        QCOMPARE(LinhaPermissao(grade, 1), (QStringList{u"CLIENTE"_s, u"X"_s, {}, {}, u"-"_s, u"-"_s}));
        // The last click was on a module header, which has no actions to list, so the side panel
        // asks for a row to be chosen.
        QCOMPARE(pagina->lblOutrasAcoesVazio->text(), u"Selecione uma tela na lista."_s);
        grade->setCurrentCell(1, 2);
        QCOMPARE(pagina->lblOutrasAcoesTela->text(), u"CLIENTE"_s);
        // isHidden reads the widget's own flag, so the answer doesn't depend on whether the
        // windows around it are showing.
        QVERIFY(pagina->clbOutrasAcoes->isHidden() && !pagina->lblOutrasAcoesVazio->isHidden());
        QCOMPARE(pagina->lblOutrasAcoesVazio->text(), u"Esta tela não tem outras ações."_s);
        grade->setCurrentCell(3, 1);
        grade->setFocus();
        // Space toggles the current cell, here id 8 of VENDA.PEDIDO, and the next check makes sure
        // that it does not also move to another row.
        QTest::keyClick(grade, Qt::Key_Space);
        QCOMPARE(grade->currentRow(), 3);
        QCOMPARE(Textos(pagina->clbOutrasAcoes), (QStringList{u"Aprovar desconto"_s, u"Liberar"_s}));
        // Row 1 of the side list is "Liberar", id 3. Marking it there must show at once in the
        // grid, where the last column goes from "0 de 2" to "1 de 2".
        ClicarItem(pagina->clbOutrasAcoes, 1);
        QCOMPARE(LinhaPermissao(grade, 3),
                 (QStringList{u"VENDA.PEDIDO"_s, u"X"_s, u"-"_s, u"-"_s, u"-"_s, u"1 de 2"_s}));
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The ids come out row by row in column order: 1 for CLIENTE, then 8 and 3 for
        // VENDA.PEDIDO. Id 8 is sent for the duplicated code, and a new record has no "versao".
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"nome_perfil_acesso\":\"Caixa\",\"descricao_perfil_acesso\":\"\","
                            "\"ativo\":true,\"permissoes\":[1,8,3]}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);

        // Viewing: the matrix is browsed, nothing toggles.
        ClicarCelula(grade, 1, 2);
        grade->setCurrentCell(3, 1);
        QTest::keyClick(grade, Qt::Key_Space);
        ClicarItem(pagina->clbOutrasAcoes, 1);
        // One comparison covers both attempts on this row: Space would have cleared the "X" and
        // the click on the side list would have given "0 de 2".
        QCOMPARE(LinhaPermissao(grade, 3),
                 (QStringList{u"VENDA.PEDIDO"_s, u"X"_s, u"-"_s, u"-"_s, u"-"_s, u"1 de 2"_s}));
        QCOMPARE(Marcas(pagina->clbOutrasAcoes), (QList<bool>{false, true}));

        // Editing: 99 was never shown and is not sent back.
        pagina.Tecla(Qt::Key_F4);
        // Takes id 1 away again, which shows that the cell clicked while viewing can be toggled
        // once the record is being edited.
        ClicarCelula(grade, 1, 1);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        // The version, 1, is the one from the answer to the POST, not the 2 that the list shows.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"nome_perfil_acesso\":\"Caixa\",\"descricao_perfil_acesso\":\"\","
                            "\"ativo\":true,\"permissoes\":[8,3],\"versao\":1}"));

        // Deleting from the list, where the name cell is blank.
        pagina.Tecla(Qt::Key_Escape);
        // Loads the list again, with its nameless row, so that the deletion works on that row and
        // not on the record just saved.
        pagina.Tecla(Qt::Key_F5);
        // The refusals from earlier are dropped, so that the first recorded dialog is the question
        // about the deletion.
        dialogos->Limpar();
        // The answer has to be set before the call below, because the question is asked and
        // answered inside it.
        dialogos->ResponderSim();
        // The handler is called by its name, so it must stay a slot or invokable under exactly
        // this name.
        QMetaObject::invokeMethod(pagina.operator->(), "btnExcluirClick");
        // With an empty name the question falls back to "Código" and the id, so the person still
        // sees which profile is meant.
        QCOMPARE(dialogos->Chamadas().first().Texto, u"Deseja realmente excluir o perfil \"Código 4\"?"_s);
        QCOMPARE(pagina.Sessao().Requisicoes("DELETE", "/v1/perfis-acesso/4").size(), 1);
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Perfil excluído com sucesso."_s);
    }

    // Against the API simulator: the administrator makes a profile that may only look at clients and a user
    // holding it; the user then logs in and the menu offers what the profile allows.
    void usuarioCriadoEntraComOMenuDoPerfil()
    {
        TSessaoSimuladorTeste simulador;
        QVERIFY(simulador.Iniciado());
        simulador.Entrar(u"admin"_s, u"admin123"_s);
        // A reference, not a copy: the pages and both logins work on this one session, so after
        // the second login it holds the new user's access.
        TSessaoGerenciador &sessao = simulador.Sessao();
        TDialogosRoteirizadosInstalados dialogos;
        {
            // The block closes the profile page once it has saved. The user page reads the
            // profiles while it opens, so the new one has to exist by then.
            std::unique_ptr<TPerfilAcessoForm> perfis = AbrirNoSimulador<TPerfilAcessoForm>(sessao);
            QVERIFY(perfis);
            TeclaNaPagina(perfis.get(), Qt::Key_F2);
            QTest::keyClicks(perfis->edtNome, u"Atendimento"_s);
            // The row is looked up by resource, because the permissions and their order belong to
            // the simulator and not to this test.
            int linhaCliente = -1;
            for (int linha = 0; linha < perfis->LinhasGrade().size(); ++linha) {
                // Header lines give -1 and must be skipped before the value is used as a position
                // in the matrix.
                const int indice = perfis->LinhasGrade().at(linha).IndiceMatriz;
                if (indice >= 0 && perfis->MatrizPermissoes().at(indice).Recurso == u"CLIENTE"_s)
                    linhaCliente = linha;
            }
            // Greater than 0 and not just found: row 0 is a module header, so a resource can't be
            // there.
            QVERIFY(linhaCliente > 0);
            ClicarCelula(perfis->grdPermissao, linhaCliente, 1);
            TeclaNaPagina(perfis.get(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(perfis->EstadoCrud(), ecVisualizando);
        }
        {
            std::unique_ptr<TUsuarioForm> usuarios = AbrirNoSimulador<TUsuarioForm>(sessao);
            QVERIFY(usuarios);
            TeclaNaPagina(usuarios.get(), Qt::Key_F2);
            QTest::keyClicks(usuarios->edtLogin, u"atendente"_s);
            QTest::keyClicks(usuarios->edtEmail, u"atendente@x.com"_s);
            QTest::keyClicks(usuarios->edtNomeExibicao, u"Atendente"_s);
            QTest::keyClicks(usuarios->edtSenhaInicial, u"atende123"_s);
            // A new user starts with this box checked, so the click clears it and the account is
            // saved without the first-access mark.
            usuarios->chkPrimeiroAcesso->click();
            // The first company: only its second unit, with the new profile; the second: every unit, with the
            // demo profile that looks at everything.
            ClicarCaixa(usuarios->clbEmpresa, 0);
            ClicarItem(usuarios->clbUnidade, 1);
            // The row is found by its text, as the order of the profiles is the simulator's. It
            // also shows that the profile saved above is offered here.
            ClicarItem(usuarios->clbPerfil, Textos(usuarios->clbPerfil).indexOf(u"Atendimento"_s));
            ClicarCaixa(usuarios->clbEmpresa, 1);
            usuarios->chkAcessoTodasUnidades->click();
            // The profile list now belongs to the second company, which the box click selected;
            // the marks made for the first one stay in its own link.
            ClicarItem(usuarios->clbPerfil, Textos(usuarios->clbPerfil).indexOf(u"Consulta"_s));
            TeclaNaPagina(usuarios.get(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(usuarios->EstadoCrud(), ecVisualizando);
        }
        // Neither save raised a warning or an error, so what the login below finds comes from
        // complete records.
        QVERIFY(dialogos->Chamadas().isEmpty());
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();

        // Logs in as the new user and returns the companies and units open to that user, one of
        // which has to be selected before the permissions apply.
        const TSelecaoEmpresaUnidadeOpcoes opcoes = simulador.Entrar(u"atendente"_s, u"atende123"_s);
        QCOMPARE(opcoes.Empresas.size(), 2);
        // The first company offers only the unit that was checked for it, although it has more
        // than one.
        QCOMPARE(opcoes.Empresas.at(0).Units.size(), 1);
        QCOMPARE(opcoes.Empresas.at(0).Units.first().Nome, u"Depósito Central"_s);
        // The full menu is built once. The lambda filters it again on each call with the
        // permissions held at that moment, so it must be called after a context is selected.
        const TMenuItensLista menu = CriarMenuERP();
        const auto folhas = [&sessao, &menu] {
            const TMenuItensLista permitido =
                FiltrarMenuPorPermissoes(&menu, sessao.Permissoes(), sessao.UsuarioEAdministradorSistema());
            QStringList chaves;
            ColetarFolhas(permitido, chaves);
            return chaves;
        };
        sessao.SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.first());
        // Exactly one permission, so the menu check that follows depends on nothing else the user
        // might hold.
        QCOMPARE(sessao.Permissoes(), QStringList{u"CLIENTE.CONSULTAR"_s});
        // "clientes" comes from the permission. The other two entries are there without one of
        // their own, so they must stay visible to a user with a minimal profile.
        QCOMPARE(folhas(), (QStringList{u"dashboard"_s, u"clientes"_s, u"verificar-atualizacoes"_s}));
        // Profiles are per company: in the second one the demo profile shows every register.
        sessao.SelecionarContextoAcesso(opcoes.Empresas.at(1), opcoes.Empresas.at(1).Units.first());
        // The demo profile holds many permissions, so the checks ask for single ones: looking at
        // users is allowed, while creating clients is not.
        QVERIFY(sessao.Permissoes().contains(u"USUARIO.CONSULTAR"_s));
        QVERIFY(!sessao.Permissoes().contains(u"CLIENTE.CRIAR"_s));
        QVERIFY(folhas().contains(u"usuarios"_s) && folhas().contains(u"paises"_s));
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_usuario_perfil_form)
{
    // The application object must exist before the first widget is made, so it comes before the
    // test object and outlives it.
    TAplicacao aplicacao(argc, argv);
    // Fixes font sizes to 96 dots per inch whatever the screen reports, which keeps text and row
    // sizes, and with them the click positions, more even between machines.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteUsuarioPerfilForm testes;
    // The result is the number of failed tests, so the program ends with 0 only when none failed.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_usuario_perfil_form

#include "tst_usuario_perfil_form.moc"
