/*
 * Tests a lookup from its configuration and item type up to the modal search dialog and the code
 * field that opens it. A dialog test fills a TFonteFalsa with pages or items, hands ResponderModal
 * the steps to carry out while the dialog is open, and then calls Execute or sends keys to a
 * TPesquisaFrame. The steps must be registered before the action that opens the dialog, because
 * that action does not return until the dialog has closed. Afterwards the test compares the calls
 * the source recorded, the item returned and the dialogs counted. Sources, windows and scripted
 * dialogs are built anew in the test that uses them, so no state passes from one test to the next.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/pesquisa_form.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/rotulo_reticencias.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_pesquisa {

namespace {

// One recorded call to Pesquisar. It stays an aggregate because the source appends it with a
// braced list, so the order of the fields must match the order page, size, text used there.
struct TChamadaPesquisa
{
    int Pagina = 0;
    int TamanhoPagina = 0;
    QString Texto;
};

// Answers pages from a script and records every call, so tests see exactly what the screens asked.
class TFonteFalsa final : public IFontePesquisa
{
public:
    QList<TPaginaPesquisa> Paginas; // page N answers Paginas[N - 1]; beyond them, an empty last page
    // The page whose request throws. Pages are numbered from 1, so the default 0 matches no page
    // the tests ask for and nothing fails.
    int PaginaComFalha = 0;
    // What the lookups by code and by id go through. It is independent of Paginas: a test that
    // fills one of them leaves the other empty.
    QList<TItemPesquisa> Cadastro;
    // Makes ObterPorCodigo throw, whatever Cadastro holds; the lookup by id and the paged search
    // ignore it.
    bool FalharCodigo = false;

    // The three logs below are written before any failure is raised, so a call that throws is
    // counted as well.
    QList<TChamadaPesquisa> Pesquisas;
    QStringList Codigos;
    QList<qint64> Ids;

    // Compares the code exactly, case and blanks included, so a test notices if the field passes
    // on text it should have normalised. When nothing matches, AItem is left as the caller had it
    // and the answer is false.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override
    {
        // Logged before the throw below, which lets a test prove that a failing lookup was asked
        // for once and not repeated.
        Codigos.append(ACodigo);
        if (FalharCodigo)
            throw Exception(QStringLiteral("Servidor indisponível."));
        for (const TItemPesquisa &item : Cadastro) {
            if (item.Codigo == ACodigo) {
                AItem = item;
                return true;
            }
        }
        return false;
    }

    // The id is compared and logged as a full 64-bit number, which is what the test of stored
    // references depends on to notice a value cut to 32 bits.
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override
    {
        Ids.append(AId);
        for (const TItemPesquisa &item : Cadastro) {
            if (item.Id == AId) {
                AItem = item;
                return true;
            }
        }
        return false;
    }

    // Page N is read from index N - 1. QList::value gives a default-built page when the index is
    // out of range, so with two scripted pages a request for page 3 comes back empty instead of
    // failing.
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override
    {
        Pesquisas.append({APagina, ATamanhoPagina, APesquisa});
        // Checked before the scripted pages are read, so a page can have contents in Paginas and
        // still fail.
        if (APagina == PaginaComFalha)
            throw Exception(QStringLiteral("Falha ao consultar o servidor."));
        return Paginas.value(APagina - 1);
    }
};

// Builds an item in one expression. The complement is empty unless given, which is the case where
// the field shows the description alone.
TItemPesquisa Item(qint64 AId, const QString &ACodigo, const QString &ADescricao,
                   const QString &AComplemento = {})
{
    TItemPesquisa item;
    item.Id = AId;
    item.Codigo = ACodigo;
    item.Descricao = ADescricao;
    item.Complemento = AComplemento;
    return item;
}

// Builds a page whose ids run on from APrimeiroId and whose code and description derive from the
// id: Pagina(3, 2, true) holds codes "3" and "4", "Produto 3" and "Produto 4". A row seen in the
// grid can thus be traced back to its page by its text.
TPaginaPesquisa Pagina(int APrimeiroId, int AQuantidade, bool ATemProxima)
{
    TPaginaPesquisa pagina;
    for (int i = 0; i < AQuantidade; ++i) {
        const int id = APrimeiroId + i;
        pagina.Itens.append(Item(id, QString::number(id), QStringLiteral("Produto %1").arg(id)));
    }
    pagina.TemProximaPagina = ATemProxima;
    return pagina;
}

// The configuration shared by the dialog and field tests. Code is column 0 and description column
// 1, and the checks on grid cells rely on that order. The small default page of 2 lets five
// products fill three pages; tests with longer pages pass their own size.
TConfiguracaoPesquisa Configuracao(bool APesquisarTextoNoCodigo = false, int ATamanhoPagina = 2)
{
    return TConfiguracaoPesquisa::CriarComColunas(
        QStringLiteral("Produtos"), QStringLiteral("Descrição"),
        {TColunaPesquisa::Criar(QStringLiteral("codigo"), QStringLiteral("Código"), 130),
         TColunaPesquisa::Criar(QStringLiteral("descricao"), QStringLiteral("Descrição"), 590)},
        APesquisarTextoNoCodigo, ATamanhoPagina, 800, 560);
}

} // namespace

// QtTest runs the private slots in the order declared and calls a slot once per row of the _data
// slot of the same name. A new test therefore needs its declaration here, and a _data slot must
// keep the exact name of its test. Since Q_OBJECT is used in a .cpp, the moc output has to be
// included at the end.
class TTestePesquisa final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ConfiguracaoRecusaArgumentos_data();
    void ConfiguracaoRecusaArgumentos();
    void ConfiguracaoPadraoMontaColunas_data();
    void ConfiguracaoPadraoMontaColunas();
    void CamposExtrasIgnoramCaixa();
    void ExecuteRecusaFonteOuColunasAusentes();
    void DialogoPaginaNosDoisSentidos();
    void FalhaDaFonteChegaAoDialogoDeErro();
    void ResultadoVazioNaoSeleciona();
    void SelecaoDevolveItemAtual_data();
    void SelecaoDevolveItemAtual();
    void TextoInicialEsperaPesquisa();
    void CampoAbreDialogoAoDigitarLetra();
    void CampoBuscaCodigoUmaVez();
    void CampoCodigoRecusado_data();
    void CampoCodigoRecusado();
    void CampoF4SelecionaEMostra();
    void CampoLimparEConfigurar();
    void CampoMostraReferenciaGuardada_data();
    void CampoMostraReferenciaGuardada();
    void CampoMostraOInicioDoTexto_data();
    void CampoMostraOInicioDoTexto();
    void CampoMostraOCodigoInteiro();
    void DicasCabemNaTela_data();
    void DicasCabemNaTela();
    void EnterNosResultadosEscolhePeloTeclado();
    void MostraTodasAsLinhasDaPagina_data();
    void MostraTodasAsLinhasDaPagina();
};

// Some rows break several rules at once, and the message expected is that of the rule checked
// first. The table therefore fixes the order of the checks as well as their limits: columns, page
// size, width, height.
void TTestePesquisa::ConfiguracaoRecusaArgumentos_data()
{
    QTest::addColumn<bool>("comColunas");
    QTest::addColumn<int>("tamanhoPagina");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::addColumn<bool>("foraDoIntervalo");
    QTest::addColumn<QString>("mensagem");
    // Size, width and height are 0 here too, yet the missing columns are what must be reported,
    // and as a plain argument error instead of a range error.
    QTest::newRow("sem colunas antes de tudo")
        << false << 0 << 0 << 0 << false << QStringLiteral("O lookup deve possuir ao menos uma coluna.");
    // Width 639 and height 400 would be refused as well; the page size has to win.
    QTest::newRow("página zero") << true << 0 << 639 << 400 << true << QStringLiteral("ATamanhoPagina");
    QTest::newRow("largura antes da altura")
        << true << 50 << 639 << 400 << true << QStringLiteral("ALarguraJanela");
    // Width 640 is now accepted and 419 is one below the least height, so the height alone is
    // wrong.
    QTest::newRow("altura") << true << 50 << 640 << 419 << true << QStringLiteral("AAlturaJanela");
}

void TTestePesquisa::ConfiguracaoRecusaArgumentos()
{
    QFETCH(bool, comColunas);
    QFETCH(int, tamanhoPagina);
    QFETCH(int, largura);
    QFETCH(int, altura);
    QFETCH(bool, foraDoIntervalo);
    QFETCH(QString, mensagem);
    QList<TColunaPesquisa> colunas;
    if (comColunas)
        colunas.append(TColunaPesquisa::Criar(QStringLiteral("codigo"), QStringLiteral("Código"), 100));
    // foraDoIntervalo says which of the two handlers must be reached, so a right message carried
    // by the wrong exception type still fails. If nothing is thrown, QFAIL records the failure and
    // leaves the method.
    try {
        TConfiguracaoPesquisa::CriarComColunas(QStringLiteral("T"), QStringLiteral("R"), colunas, false,
                                               tamanhoPagina, largura, altura);
        QFAIL("deveria recusar");
    } catch (const EArgumentOutOfRangeException &e) {
        QVERIFY(foraDoIntervalo);
        QCOMPARE(e.Message(), mensagem);
    } catch (const EArgumentException &e) {
        QVERIFY(!foraDoIntervalo);
        QCOMPARE(e.Message(), mensagem);
    }
    // The other side of the limits: page size 1 and a window of 640 by 420 are accepted, one step
    // from the refused 0, 639 and 419. An empty column title and a column width of 0 are accepted
    // too.
    const TConfiguracaoPesquisa minima = TConfiguracaoPesquisa::CriarComColunas(
        QStringLiteral("T"), QStringLiteral("R"), {TColunaPesquisa::Criar(QStringLiteral("codigo"), {}, 0)},
        true, 1, 640, 420);
    QCOMPARE(minima.LarguraJanela, 640);
    QCOMPARE(minima.AlturaJanela, 420);
    QVERIFY(minima.PesquisarTextoNoCodigo);
}

// The complement's title decides the layout. One made of blanks and a tab counts as absent and
// gives two columns, 130 + 590 = 720 pixels; a real title gives three, 120 + 430 + 170, again 720.
void TTestePesquisa::ConfiguracaoPadraoMontaColunas_data()
{
    QTest::addColumn<QString>("complemento");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QList<int>>("larguras");
    QTest::newRow("complemento em branco")
        << QStringLiteral(" \t ") << QStringList{QStringLiteral("codigo"), QStringLiteral("descricao")}
        << QList<int>{130, 590};
    QTest::newRow("com complemento") << QStringLiteral("Unidade")
                                     << QStringList{QStringLiteral("codigo"), QStringLiteral("descricao"),
                                                    QStringLiteral("complemento")}
                                     << QList<int>{120, 430, 170};
}

// Fields and widths are gathered into lists so that a single comparison covers how many columns
// there are, their order and their values.
void TTestePesquisa::ConfiguracaoPadraoMontaColunas()
{
    QFETCH(QString, complemento);
    QFETCH(QStringList, campos);
    QFETCH(QList<int>, larguras);
    const TConfiguracaoPesquisa configuracao =
        TConfiguracaoPesquisa::Criar(QStringLiteral("Cidades"), QStringLiteral("Código"),
                                     QStringLiteral("Nome"), complemento, true, 700, 500);
    QStringList camposObtidos;
    QList<int> largurasObtidas;
    for (const TColunaPesquisa &coluna : configuracao.Colunas) {
        camposObtidos.append(coluna.Campo);
        largurasObtidas.append(coluna.Largura);
        QCOMPARE(coluna.Alinhamento, apEsquerda);
    }
    QCOMPARE(camposObtidos, campos);
    QCOMPARE(largurasObtidas, larguras);
    QCOMPARE(configuracao.RotuloPesquisa, QStringLiteral("Nome"));
    // Criar is given no page size, so 50 is the default it must supply.
    QCOMPARE(configuracao.TamanhoPagina, 50);
    QCOMPARE(configuracao.LarguraJanela, 700);
    QCOMPARE(configuracao.AlturaJanela, 500);
}

// Names of fields are matched without regard to case, both when a field is added and when it is
// read.
void TTestePesquisa::CamposExtrasIgnoramCaixa()
{
    TItemPesquisa item = Item(1, QStringLiteral("C1"), QStringLiteral("Desc"), QStringLiteral("Comp"));
    // The second call differs from the first in case alone, so it must update the existing field:
    // one field remains, named "Saldo" as first written, with the value "0" and the role
    // pvpAtencao of the later call.
    item.AdicionarCampo(QStringLiteral("Saldo"), QStringLiteral("10"), pvpPositivo);
    item.AdicionarCampo(QStringLiteral("SALDO"), QStringLiteral("0"), pvpAtencao);
    QCOMPARE(item.Campos.size(), 1);
    QCOMPARE(item.Campos.at(0).Nome, QStringLiteral("Saldo"));
    QCOMPARE(item.ValorDoCampo(QStringLiteral("saldo")), QStringLiteral("0"));
    QCOMPARE(item.PapelDoCampo(QStringLiteral("sAlDo")), pvpAtencao);
    // A field that was never added is not an error: it reads as an empty value with the default
    // role.
    QCOMPARE(item.PapelDoCampo(QStringLiteral("preco")), pvpPadrao);
    QCOMPARE(item.ValorDoCampo(QStringLiteral("preco")), QString());
    // The names of the item's own code, description and complement are answered by ValorDoCampo as
    // well, though none of them was added as an extra field.
    QCOMPARE(item.ValorDoCampo(QStringLiteral("CODIGO")), QStringLiteral("C1"));
    QCOMPARE(item.ValorDoCampo(QStringLiteral("Descricao")), QStringLiteral("Desc"));
    QCOMPARE(item.ValorDoCampo(QStringLiteral("complemento")), QStringLiteral("Comp"));
}

// Both refusals must come before any dialog opens, which the count of 0 calls at the end confirms.
void TTestePesquisa::ExecuteRecusaFonteOuColunasAusentes()
{
    TDialogosRoteirizadosInstalados dialogos;
    TItemPesquisa item;
    try {
        TPesquisaForm::Execute(nullptr, nullptr, Configuracao(), {}, item);
        QFAIL("deveria recusar a fonte nula");
    } catch (const EArgumentNilException &e) {
        QCOMPARE(e.Message(), QStringLiteral("AFonte"));
    }
    try {
        // A default-built configuration has no columns. The source is valid here, so the columns
        // are the one thing left to refuse.
        TPesquisaForm::Execute(nullptr, std::make_shared<TFonteFalsa>(), TConfiguracaoPesquisa(), {}, item);
        QFAIL("deveria recusar a configuração sem colunas");
    } catch (const EArgumentException &e) {
        QCOMPARE(e.Message(), QStringLiteral("A configuração do lookup não possui colunas."));
    }
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

// Walks forward to the last page, back one, and then to the first with F5, checking the labels and
// buttons on the way and the requests at the end.
void TTestePesquisa::DialogoPaginaNosDoisSentidos()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    // Five products over three pages, 2 + 2 + 1. The last page alone says there is no next one,
    // and that is what must disable the next button.
    fonte->Paginas = {Pagina(1, 2, true), Pagina(3, 2, true), Pagina(5, 1, false)};
    dialogos->ResponderModal([](QDialog *ADialogo) {
        return Conduzir(ADialogo, [](QDialog *d) {
            auto *anterior = Controle<TBotao>(d, "btnAnterior");
            auto *proxima = Controle<TBotao>(d, "btnProxima");
            auto *grade = Controle<QTableWidget>(d, "grdResultado");
            // With no initial text the dialog has already searched when the steps begin, so page 1
            // is shown and its first row is current.
            QCOMPARE(Texto(d, "lblPagina"), QStringLiteral("Página 1"));
            QVERIFY(!anterior->isEnabled());
            QVERIFY(proxima->isEnabled());
            QCOMPARE(Texto(d, "lblContagem"), QStringLiteral("2 nesta página"));
            QCOMPARE(grade->rowCount(), 2);
            QCOMPARE(grade->item(1, 1)->text(), QStringLiteral("Produto 2"));
            QCOMPARE(grade->currentRow(), 0);
            QCOMPARE(Texto(d, "lblSelecionado"), QStringLiteral("Selecionado: Produto 1"));
            // The configured label is "Descrição"; inside the sentence it must appear with a small
            // initial.
            QCOMPARE(Texto(d, "lblPesquisa"), QStringLiteral("Pesquisar por descrição"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Produtos"));
            QCOMPARE(Texto(d, "lblTitulo"), QStringLiteral("Produtos"));
            QCOMPARE(Controle<TBotao>(d, "btnSelecionar")->text(), QStringLiteral("Selecionar"));
            QCOMPARE(grade->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição"));
            QCOMPARE(grade->columnWidth(0), 130);
            // Column 1 is the description, the one whose text the selected label shows.
            QCOMPARE(qobject_cast<TPesquisaForm *>(d)->ColunaPrincipal(), 1);

            // These two clicks ask for pages 2 and 3. The results are checked straight after, with
            // no wait, because the search runs inside the click.
            proxima->click();
            proxima->click();
            QCOMPARE(Texto(d, "lblPagina"), QStringLiteral("Página 3"));
            QCOMPARE(Texto(d, "lblContagem"), QStringLiteral("1 nesta página"));
            QVERIFY(!proxima->isEnabled());
            QVERIFY(anterior->isEnabled());
            proxima->click(); // disabled: nothing asked
            anterior->click();
            QCOMPARE(Texto(d, "lblPagina"), QStringLiteral("Página 2"));
            // Page 2 starts with product 3, so its first code shows that the rows were replaced
            // and not merely the page label.
            QCOMPARE(grade->item(0, 0)->text(), QStringLiteral("3"));
            grade->setFocus();
            // F5 pressed in the grid searches again from page 1 instead of reloading page 2, which
            // adds the last 1 to the list of requests.
            QTest::keyClick(grade, Qt::Key_F5);
            QCOMPARE(Texto(d, "lblPagina"), QStringLiteral("Página 1"));
            // Escape closes the dialog without a choice, so Execute returns false.
            QTest::keyClick(grade, Qt::Key_Escape);
        });
    });
    TItemPesquisa item;
    QVERIFY(!TPesquisaForm::Execute(nullptr, fonte, Configuracao(), QString(), item));
    QList<int> paginas;
    for (const TChamadaPesquisa &chamada : fonte->Pesquisas) {
        paginas.append(chamada.Pagina);
        QCOMPARE(chamada.TamanhoPagina, 2);
        QCOMPARE(chamada.Texto, QString());
    }
    // First search, two steps forward, one back, then F5. An extra entry would mean that the click
    // on the disabled button, or something else, had reached the source.
    QCOMPARE(paginas, (QList<int>{1, 2, 3, 2, 1}));
    QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
}

// A source that throws must neither close the dialog nor let the exception out of it: the message
// goes to an error dialog and the user can still go back.
void TTestePesquisa::FalhaDaFonteChegaAoDialogoDeErro()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, 2, true), Pagina(3, 2, true)};
    // Page 2 has contents in Paginas, but the failure is raised before they are read.
    fonte->PaginaComFalha = 2;
    dialogos->ResponderModal([&dialogos](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&dialogos](QDialog *d) {
            Controle<TBotao>(d, "btnProxima")->click();
            const auto erros = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro);
            QCOMPARE(erros.size(), 1);
            QCOMPARE(erros.at(0).Texto, QStringLiteral("Falha ao consultar o servidor."));
            // The error must belong to the search dialog, since that is the window the user is in.
            QCOMPARE(erros.at(0).Pai.data(), d);
            // The rows of page 1 must not stay under the label "Página 2", where they could be
            // picked as if they belonged to it. That is why the grid is emptied and selecting is
            // disabled.
            QCOMPARE(Controle<QTableWidget>(d, "grdResultado")->rowCount(), 0);
            QCOMPARE(Texto(d, "lblPagina"), QStringLiteral("Página 2"));
            QVERIFY(!Controle<TBotao>(d, "btnProxima")->isEnabled());
            QVERIFY(Controle<TBotao>(d, "btnAnterior")->isEnabled());
            QVERIFY(!Controle<TBotao>(d, "btnSelecionar")->isEnabled());
            // No override cursor may remain: the exception path has to restore it just as the
            // normal path does.
            QVERIFY(QApplication::overrideCursor() == nullptr);
            // Going back recovers the page that worked.
            Controle<TBotao>(d, "btnAnterior")->click();
            QCOMPARE(Texto(d, "lblContagem"), QStringLiteral("2 nesta página"));
        });
    });
    TItemPesquisa item;
    QVERIFY(!TPesquisaForm::Execute(nullptr, fonte, Configuracao(), QString(), item));
}

// The source has no scripted pages, so the first search gets an empty page that says there is no
// next one.
void TTestePesquisa::ResultadoVazioNaoSeleciona()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    dialogos->ResponderModal([&dialogos](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&dialogos](QDialog *d) {
            // isVisibleTo tells whether the panel would show when the dialog does, so the answer
            // does not depend on the dialog's own state.
            QVERIFY(Controle<QWidget>(d, "pnlVazio")->isVisibleTo(d));
            QCOMPARE(Texto(d, "lblVazio"), QStringLiteral("Nenhum registro encontrado."));
            QCOMPARE(Texto(d, "lblContagem"), QStringLiteral("0 nesta página"));
            QCOMPARE(Texto(d, "lblSelecionado"), QStringLiteral("Nenhum registro selecionado."));
            QVERIFY(!Controle<TBotao>(d, "btnSelecionar")->isEnabled());
            auto *grade = Controle<QTableWidget>(d, "grdResultado");
            grade->setFocus();
            // Enter bypasses the disabled button, so the dialog has to guard that path itself: it
            // warns and stays open.
            QTest::keyClick(grade, Qt::Key_Return);
            const auto avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
            QCOMPARE(avisos.size(), 1);
            QCOMPARE(avisos.at(0).Texto, QStringLiteral("Selecione um registro."));
            QVERIFY(d->isVisible());
        });
    });
    TItemPesquisa item;
    QVERIFY(!TPesquisaForm::Execute(nullptr, fonte, Configuracao(), QString(), item));
}

// The mode numbers are read by the branches of the test: 0 and 1 are named there, and anything
// else falls to the button.
void TTestePesquisa::SelecaoDevolveItemAtual_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("Enter na grade") << 0;
    QTest::newRow("duplo clique") << 1;
    QTest::newRow("botão Selecionar") << 2;
}

// Three ways of choosing must lead to the same result. The second row is made current first, since
// a dialog that returned the first row regardless would otherwise pass.
void TTestePesquisa::SelecaoDevolveItemAtual()
{
    QFETCH(int, modo);
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, 3, false)};
    dialogos->ResponderModal([modo](QDialog *ADialogo) {
        return Conduzir(ADialogo, [modo](QDialog *d) {
            auto *grade = Controle<QTableWidget>(d, "grdResultado");
            grade->setCurrentCell(1, 0);
            QCOMPARE(Texto(d, "lblSelecionado"), QStringLiteral("Selecionado: Produto 2"));
            if (modo == 0) {
                grade->setFocus();
                // Key_Enter is the key of the numeric keypad; the tests that send Key_Return cover
                // the main one.
                QTest::keyClick(grade, Qt::Key_Enter);
            } else if (modo == 1) {
                // visualRect answers in viewport coordinates, which is why the mouse events go to
                // the viewport and not to the grid itself.
                const QRect celula = grade->visualRect(grade->model()->index(1, 1));
                // A person's double click starts with a click; QTest's alone leaves the view without the
                // pressed cell it compares against.
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
                QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
            } else {
                Controle<TBotao>(d, "btnSelecionar")->click();
            }
        });
    });
    TItemPesquisa item;
    QVERIFY(TPesquisaForm::Execute(nullptr, fonte, Configuracao(true, 10), QString(), item));
    QCOMPARE(item.Id, 2);
    QCOMPARE(item.Codigo, QStringLiteral("2"));
}

// A text handed to Execute is placed in the box as it is, but the search waits for the user to ask
// for it.
void TTestePesquisa::TextoInicialEsperaPesquisa()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, 1, false)};
    dialogos->ResponderModal([&fonte](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&fonte](QDialog *d) {
            auto *campo = Controle<TCampoTexto>(d, "edtPesquisa");
            QCOMPARE(campo->text(), QStringLiteral("  parafuso "));
            // The caret must stand after the last character, position 11 for two blanks, eight
            // letters and one blank, so that typing continues the text.
            QCOMPARE(campo->cursorPosition(), campo->text().size());
            QVERIFY(fonte->Pesquisas.isEmpty());
            // Nothing was searched, so nothing was "not found" either; and the text is not selected, or
            // the next key would replace it.
            QVERIFY(!Controle<QWidget>(d, "pnlVazio")->isVisibleTo(d));
            // Retried for a while because a selection made when focus arrives may be undone only
            // once pending events have run.
            QTRY_VERIFY(!campo->hasSelectedText());
            QCOMPARE(Texto(d, "lblPagina"), QStringLiteral("Página 1"));
            QVERIFY(!Controle<TBotao>(d, "btnProxima")->isEnabled());
            campo->setFocus();
            QTest::keyClick(campo, Qt::Key_Return);
            QCOMPARE(fonte->Pesquisas.size(), 1);
            // The blanks stay visible in the box but are trimmed from what the source receives.
            QCOMPARE(fonte->Pesquisas.at(0).Texto, QStringLiteral("parafuso"));
            // Ctrl+F5 repeats the search even though the text has not changed, so a second request
            // is recorded.
            QTest::keyClick(campo, Qt::Key_F5, Qt::ControlModifier);
            QCOMPARE(fonte->Pesquisas.size(), 2);
            Controle<TBotao>(d, "btnCancelar")->click();
        });
    });
    TItemPesquisa item;
    QVERIFY(!TPesquisaForm::Execute(nullptr, fonte, Configuracao(), QStringLiteral("  parafuso "), item));
}

namespace {

// A window with the lookup field and a box after it, shown and active so focus moves as a person's would.
struct TJanelaCampo
{
    // Owns the two widgets below through Qt's parent relation, so the raw pointers are valid as
    // long as this window lives and must not be deleted.
    QWidget Janela;
    TPesquisaFrame *Campo = nullptr;
    QLineEdit *Seguinte = nullptr;

    TJanelaCampo()
    {
        // The field is created and laid out before the box, so Tab leaving the field moves on to
        // Seguinte. Tests use that to see where the focus went.
        auto *layout = new QVBoxLayout(&Janela);
        Campo = new TPesquisaFrame(&Janela);
        Seguinte = new QLineEdit(&Janela);
        layout->addWidget(Campo);
        layout->addWidget(Seguinte);
        Janela.show();
        Janela.activateWindow();
        // Focus is given after the window is active, because a widget in an inactive window does
        // not report hasFocus().
        QVERIFY(QTest::qWaitForWindowActive(&Janela));
        Campo->CampoCodigo()->setFocus();
    }
};

} // namespace

// With text search allowed in the code box, a letter opens the dialog and is carried into it,
// while digits stay in the box as part of a code.
void TTestePesquisa::CampoAbreDialogoAoDigitarLetra()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, 1, false)};
    TJanelaCampo janela;
    janela.Campo->Configurar(fonte, Configuracao(true));
    dialogos->ResponderModal([&fonte](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&fonte](QDialog *d) {
            auto *campo = Controle<TCampoTexto>(d, "edtPesquisa");
            QCOMPARE(campo->text(), QStringLiteral("a"));
            QVERIFY(fonte->Pesquisas.isEmpty());
            QVERIFY(!Controle<QWidget>(d, "pnlVazio")->isVisibleTo(d));
            // The person goes on typing where the dialog now has the keyboard: the letter is added.
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(campo));
            QTRY_VERIFY(!campo->hasSelectedText());
            // The key goes to whichever widget has the focus, not directly to the box, so the test
            // fails if the dialog did not take the keyboard.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
            QCOMPARE(campo->text(), QStringLiteral("ab"));
            QVERIFY(fonte->Pesquisas.isEmpty());
            QTest::keyClick(campo, Qt::Key_Return);
            QCOMPARE(fonte->Pesquisas.size(), 1);
            QCOMPARE(fonte->Pesquisas.at(0).Pagina, 1);
            QCOMPARE(fonte->Pesquisas.at(0).Texto, QStringLiteral("ab"));
            QTest::keyClick(campo, Qt::Key_Escape);
        });
    });
    TCampoTexto *codigo = janela.Campo->CampoCodigo();
    // A blank opens no dialog, and the final text "12" shows that it was not kept in the box
    // either.
    QTest::keyClick(codigo, Qt::Key_Space);
    QCOMPARE(dialogos->Chamadas().size(), 0);
    // The "1" stays in the box and the "a" opens the dialog, which runs its steps and closes
    // inside this very call; then the "2" arrives. The box ends with "12", so the letter must have
    // been consumed and the first digit kept.
    QTest::keyClicks(codigo, QStringLiteral("1a2"));
    QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 1);
    QCOMPARE(codigo->text(), QStringLiteral("12"));
}

// Leaving the code box looks a code up once. Returning to the box without a real change of code
// must not ask again or signal a change.
void TTestePesquisa::CampoBuscaCodigoUmaVez()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Cadastro = {
        Item(7, QStringLiteral("AB123"), QStringLiteral("Cimento"), QStringLiteral("Saco 50 kg"))};
    TJanelaCampo janela;
    // With text search off, letters belong to codes, so "AB123" can be typed without opening the
    // dialog.
    janela.Campo->Configurar(fonte, Configuracao(false));
    // Created after Configurar, so the count starts from the user's first action.
    QSignalSpy mudancas(janela.Campo, &TPesquisaFrame::OnChange);
    TCampoTexto *codigo = janela.Campo->CampoCodigo();

    QTest::keyClicks(codigo, QStringLiteral("AB123"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    QCOMPARE(fonte->Codigos, QStringList{QStringLiteral("AB123")});
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 7);
    QCOMPARE(janela.Campo->CampoDescricao()->text(), QStringLiteral("Cimento / Saco 50 kg"));
    QCOMPARE(mudancas.size(), 1);
    // Tab goes from the code straight to the next box, without stopping at the description or the
    // search button.
    QVERIFY(janela.Seguinte->hasFocus());

    codigo->setFocus();
    // Differs from the selected code by case and outer blanks alone. The field has to recognise it
    // without the source, whose exact comparison would not find " ab123 ".
    codigo->setText(QStringLiteral(" ab123 "));
    QTest::keyClick(codigo, Qt::Key_Tab);
    QCOMPARE(fonte->Codigos.size(), 1);
    QCOMPARE(mudancas.size(), 1);
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 7);

    codigo->setFocus();
    // Blanks count as no code: the selection is cleared and signalled as a second change, and the
    // source is not asked about them.
    codigo->setText(QStringLiteral("  "));
    QTest::keyClick(codigo, Qt::Key_Tab);
    QCOMPARE(mudancas.size(), 2);
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 0);
    QCOMPARE(janela.Campo->CampoDescricao()->text(), QString());
    QCOMPARE(fonte->Codigos.size(), 1);
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

// The same refusal with two causes. The kind of dialog differs, a warning for an unknown code and
// an error for a failing source, while the state of the field afterwards must be equal. The kind
// travels as an int and is cast in the same way when compared.
void TTestePesquisa::CampoCodigoRecusado_data()
{
    QTest::addColumn<bool>("falha");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("não encontrado") << false << int(TTipoChamadaDialogo::tcAviso)
                                    << QStringLiteral("Código não encontrado.");
    QTest::newRow("fonte falha") << true << int(TTipoChamadaDialogo::tcErro)
                                 << QStringLiteral("Servidor indisponível.");
}

void TTestePesquisa::CampoCodigoRecusado()
{
    QFETCH(bool, falha);
    QFETCH(int, tipo);
    QFETCH(QString, mensagem);
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    // When this is false the code is still refused, because Cadastro is left empty.
    fonte->FalharCodigo = falha;
    TJanelaCampo janela;
    janela.Campo->Configurar(fonte, Configuracao(false));
    // A selection made beforehand lets the test see it being dropped. Without it, an id of 0 at
    // the end would prove nothing.
    TItemPesquisa anterior = Item(3, QStringLiteral("X1"), QStringLiteral("Areia"));
    janela.Campo->DefinirItem(anterior);
    QSignalSpy mudancas(janela.Campo, &TPesquisaFrame::OnChange);
    TCampoTexto *codigo = janela.Campo->CampoCodigo();
    codigo->setText(QStringLiteral("999"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    // One request and one dialog: showing the message and returning the focus must not set off a
    // second lookup of the same code.
    QCOMPARE(fonte->Codigos, QStringList{QStringLiteral("999")});
    QCOMPARE(dialogos->Chamadas().size(), 1);
    QCOMPARE(int(dialogos->Chamadas().at(0).Tipo), tipo);
    QCOMPARE(dialogos->Chamadas().at(0).Texto, mensagem);
    // The single change is the loss of item 3, as the spy was created after DefinirItem.
    QCOMPARE(mudancas.size(), 1);
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 0);
    // The refused code stays in the box with the focus on it, so the user can correct it, while
    // the description of the former item has to go.
    QCOMPARE(codigo->text(), QStringLiteral("999"));
    QCOMPARE(janela.Campo->CampoDescricao()->text(), QString());
    QVERIFY(codigo->hasFocus());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// F4 and the search button open the same dialog. A choice fills the field and signals once;
// closing without a choice changes nothing.
void TTestePesquisa::CampoF4SelecionaEMostra()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, 2, false)};
    TJanelaCampo janela;
    janela.Campo->Configurar(fonte, Configuracao(true));
    QSignalSpy mudancas(janela.Campo, &TPesquisaFrame::OnChange);
    dialogos->ResponderModal([](QDialog *ADialogo) {
        return Conduzir(ADialogo, [](QDialog *d) {
            QCOMPARE(Controle<QTableWidget>(d, "grdResultado")->rowCount(), 2);
            Controle<QTableWidget>(d, "grdResultado")->setCurrentCell(1, 0);
            Controle<TBotao>(d, "btnSelecionar")->click();
        });
    });
    QTest::keyClick(janela.Campo->CampoCodigo(), Qt::Key_F4);
    QCOMPARE(dialogos->Chamadas().size(), 1);
    // The field is passed as the dialog's parent, not left null.
    QCOMPARE(dialogos->Chamadas().at(0).Pai.data(), janela.Campo);
    QCOMPARE(fonte->Pesquisas.size(), 1);
    QCOMPARE(fonte->Pesquisas.at(0).Texto, QString());
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 2);
    QCOMPARE(janela.Campo->CampoCodigo()->text(), QStringLiteral("2"));
    QCOMPARE(janela.Campo->CampoDescricao()->text(), QStringLiteral("Produto 2"));
    QCOMPARE(mudancas.size(), 1);
    // The dialog taking the window's focus is not the user leaving the code box.
    QVERIFY(fonte->Codigos.isEmpty());

    // The second opening is answered with a rejection. The item chosen before must survive, and
    // the count of changes stays at 1.
    dialogos->ResponderModal(QDialog::Rejected);
    janela.Campo->BotaoPesquisar()->click();
    QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 2);
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 2);
    QCOMPARE(mudancas.size(), 1);
}

// Covers the field's own operations without showing it, so focus plays no part. The count of
// changes is followed step by step because some operations signal and one does not.
void TTestePesquisa::CampoLimparEConfigurar()
{
    TDialogosRoteirizadosInstalados dialogos;
    TPesquisaFrame campo;
    QSignalSpy mudancas(&campo, &TPesquisaFrame::OnChange);
    try {
        // With no source configured, the click throws instead of opening a dialog, and the
        // exception reaches the caller of click().
        campo.BotaoPesquisar()->click();
        QFAIL("sem fonte deveria recusar");
    } catch (const EInvalidOpException &e) {
        QCOMPARE(e.Message(), QStringLiteral("A fonte de dados do lookup não foi configurada."));
    }
    try {
        campo.Configurar(nullptr, Configuracao());
        QFAIL("deveria recusar a fonte nula");
    } catch (const EArgumentNilException &e) {
        QCOMPARE(e.Message(), QStringLiteral("AFonte"));
    }
    // A complement of blanks is treated as none, so the description appears without " / " after
    // it.
    campo.DefinirItem(Item(4, QStringLiteral("P4"), QStringLiteral("Tijolo"), QStringLiteral("  ")));
    QCOMPARE(campo.CampoDescricao()->text(), QStringLiteral("Tijolo"));
    QCOMPARE(mudancas.size(), 1);
    // Configuring again drops the item, whose id belonged to the former source, but does so
    // silently: the count stays at 1.
    campo.Configurar(std::make_shared<TFonteFalsa>(), Configuracao());
    QCOMPARE(mudancas.size(), 1);
    QCOMPARE(campo.ItemSelecionado().Id, 0);
    QCOMPARE(campo.CampoCodigo()->text(), QString());
    campo.DefinirItem(Item(5, QStringLiteral("P5"), QStringLiteral("Telha")));
    campo.Limpar();
    // Three changes in all: the two calls to DefinirItem and Limpar.
    QCOMPARE(mudancas.size(), 3);
    QCOMPARE(campo.ItemSelecionado().Codigo, QString());
    QCOMPARE(campo.CampoDescricao()->text(), QString());
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

// An empty description in a row stands for "nothing found", and the test derives its other
// expectations from that. The last row uses id 0, which means no reference and must not reach the
// source.
void TTestePesquisa::CampoMostraReferenciaGuardada_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("perguntado");
    QTest::addColumn<QString>("descricao");
    // Document references pass 32 bits; 4294967373 cut to 32 bits would be the register's 77.
    QTest::newRow("64 bits") << Q_INT64_C(3000000001) << true << QStringLiteral("Pedido distante");
    QTest::newRow("32 bits") << Q_INT64_C(77) << true << QStringLiteral("Pedido 77");
    QTest::newRow("ausente, sem cortar") << Q_INT64_C(4294967373) << true << QString();
    QTest::newRow("nenhuma") << Q_INT64_C(0) << false << QString();
}

// DefinirPorId shows a reference stored as an id alone. It returns whether the item was found, and
// a missing one leaves the field empty instead of keeping the former item.
void TTestePesquisa::CampoMostraReferenciaGuardada()
{
    QFETCH(qint64, id);
    QFETCH(bool, perguntado);
    QFETCH(QString, descricao);
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Cadastro = {
        Item(Q_INT64_C(3000000001), QStringLiteral("3000000001"), QStringLiteral("Pedido distante")),
        Item(77, QStringLiteral("77"), QStringLiteral("Pedido 77"))};
    TPesquisaFrame campo;
    campo.Configurar(fonte, Configuracao());
    // An item already present makes clearing a real change. That is why one signal is expected in
    // all four rows, also in those that find nothing.
    campo.DefinirItem(Item(5, QStringLiteral("5"), QStringLiteral("Anterior")));
    QSignalSpy mudancas(&campo, &TPesquisaFrame::OnChange);

    QCOMPARE(campo.DefinirPorId(id), !descricao.isEmpty());
    // The id recorded must be the one given, to the last bit: 4294967373 is 4294967296 + 77, so a
    // cut value would ask for 77 and wrongly find it.
    QCOMPARE(fonte->Ids, perguntado ? QList<qint64>{id} : QList<qint64>());
    QCOMPARE(campo.ItemSelecionado().Id, descricao.isEmpty() ? 0 : id);
    QCOMPARE(campo.CampoCodigo()->text(), descricao.isEmpty() ? QString() : QString::number(id));
    QCOMPARE(campo.CampoDescricao()->text(), descricao);
    QCOMPARE(mudancas.size(), 1);
}

// The text arrives by two routes, set from code while the focus is elsewhere, or typed and left
// with Tab, where the caret was at the end of the code.
void TTestePesquisa::CampoMostraOInicioDoTexto_data()
{
    QTest::addColumn<bool>("digitado");
    QTest::newRow("item de um registro aberto") << false;
    QTest::newRow("código digitado e deixado") << true;
}

// A code and a description wider than their boxes show where they start (the way a person reads a code or a
// name), not their end, once the field is not being typed in.
void TTestePesquisa::CampoMostraOInicioDoTexto()
{
    QFETCH(bool, digitado);
    TDialogosRoteirizadosInstalados dialogos;
    // A code longer than half the field: the code box stops there.
    const TItemPesquisa item = Item(106, QStringLiteral("SKU-2027-0000106-LOTE-A-CAIXA"),
                                    QStringLiteral("Parafuso sextavado de aço inox com porca e arruela"),
                                    QStringLiteral("Caixa com 100 unidades, fornecedor Atacadão Paulista"));
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Cadastro = {item};
    TJanelaCampo janela;
    janela.Campo->Configurar(fonte, Configuracao(false));
    // Narrow enough for both texts to overflow their boxes; the height is kept as the layout made
    // it.
    janela.Janela.resize(400, janela.Janela.height());
    if (digitado) {
        QTest::keyClicks(janela.Campo->CampoCodigo(), item.Codigo);
        QTest::keyClick(janela.Campo->CampoCodigo(), Qt::Key_Tab);
    } else {
        // The focus leaves the field before the item is set, so the code box is not in editing
        // when its text changes.
        janela.Seguinte->setFocus();
        janela.Campo->DefinirItem(item);
    }
    QCOMPARE(janela.Campo->ItemSelecionado().Id, 106);
    QVERIFY(janela.Seguinte->hasFocus());
    // A line edit scrolls its text as it paints.
    QCoreApplication::processEvents();
    // First proves that the text really is wider than the box. Otherwise the check on the hidden
    // start would pass for a text that fits.
    for (const QLineEdit *campo : {janela.Campo->CampoCodigo(), janela.Campo->CampoDescricao()}) {
        QVERIFY2(campo->fontMetrics().horizontalAdvance(campo->text()) > campo->width(),
                 qPrintable(campo->text()));
        QVERIFY2(InicioEscondidoDoCampo(campo) <= 1,
                 qPrintable(campo->objectName() + QStringLiteral(": ") +
                            QString::number(InicioEscondidoDoCampo(campo))));
    }
    // The description, cut, ends in an ellipsis and is whole in its tooltip: " / " and the complement are
    // read; clicked into, it is the whole text to select.
    const QString descricao = item.Descricao + QStringLiteral(" / ") + item.Complemento;
    // text() must still give the whole description; the cut affects what is displayed, which
    // DescricaoMostrada reports.
    QCOMPARE(janela.Campo->CampoDescricao()->text(), descricao);
    QVERIFY2(janela.Campo->DescricaoMostrada().endsWith(QChar(0x2026)),
             qPrintable(janela.Campo->DescricaoMostrada()));
    QCOMPARE(janela.Campo->CampoDescricao()->toolTip(), descricao);
    QLabel *dica = DicaAoPararOMouse(janela.Campo->CampoDescricao());
    QVERIFY(dica);
    QCOMPARE(dica->text(), descricao);
    dica->hide();
    // The layout check takes it as read (it finds the long code, cut on purpose here, and nothing else).
    const QStringList defeitos = DefeitosDeDisposicao(&janela.Janela);
    // The list of defects may well contain others, so the test looks for the description box by
    // name instead of asking for an empty list.
    QVERIFY2(!defeitos.join(u'\n').contains(QStringLiteral("edtDescricao")),
             qPrintable(defeitos.join(u'\n')));
    // Giving the focus with the mouse reason imitates a click. From then on the description must
    // be shown without the ellipsis.
    janela.Campo->CampoDescricao()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(janela.Campo->CampoDescricao()->hasFocus());
    QCOMPARE(janela.Campo->DescricaoMostrada(), descricao);
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

// Two texts for three kinds of widget give six rows, and a seventh is the counterexample. One text
// is a single run of 6 + 290 + 3 = 299 letters; the other is 60 words joined by 59 blanks. The
// marks INICIO and FIM put known letters at both ends of the run.
void TTestePesquisa::DicasCabemNaTela_data()
{
    QTest::addColumn<QString>("onde");
    QTest::addColumn<QString>("texto");
    const QString corrido = QStringLiteral("INICIO") + QString(290, u'W') + QStringLiteral("FIM");
    QStringList palavras;
    for (int i = 1; i <= 60; ++i)
        palavras.append(QStringLiteral("Atacadão%1").arg(i));
    const QString frase = palavras.join(u' ');
    for (const QString &onde : {QStringLiteral("valor lido"), QStringLiteral("rótulo com reticências"),
                                QStringLiteral("descrição do lookup")}) {
        QTest::newRow(qPrintable(onde + QStringLiteral(", sem espaços"))) << onde << corrido;
        QTest::newRow(qPrintable(onde + QStringLiteral(", com espaços"))) << onde << frase;
    }
    // What the layout check must find: a widget's own tooltip, as Qt shows it, of a run with nowhere to
    // break.
    QTest::newRow("dica de Qt, sem espaços") << QStringLiteral("dica de Qt") << corrido;
}

// The whole of a value shown cut is in a tooltip that fits the screen, in lines: a run with nowhere to break
// broken anywhere, words at their blanks. Qt draws a tooltip as wide as its longest line, and cut at the
// screen's edge one of 300 wide letters (or a long line Qt did not break).
void TTestePesquisa::DicasCabemNaTela()
{
    QFETCH(QString, onde);
    QFETCH(QString, texto);
    QWidget janela;
    janela.resize(500, 120);
    QWidget *mostra = nullptr;
    // Declared after the window so that it is destroyed before it, as it was given a pointer to
    // that window.
    std::unique_ptr<TModoLeitura> leitura;
    if (onde == QStringLiteral("valor lido")) {
        auto *campo = new TCampoTexto(&janela);
        campo->setGeometry(10, 10, 300, 36);
        campo->setText(texto);
        leitura = std::make_unique<TModoLeitura>(nullptr, &janela);
        leitura->Aplicar(true);
        // Read mode must yield one value for the single field, and that value widget is the one
        // whose tooltip is examined.
        QCOMPARE(leitura->Valores().size(), 1);
        mostra = leitura->Valores().constFirst();
    } else if (onde == QStringLiteral("rótulo com reticências")) {
        auto *rotulo = new TRotuloReticencias(texto, &janela);
        rotulo->setGeometry(10, 10, 300, 30);
        mostra = rotulo;
    } else if (onde == QStringLiteral("descrição do lookup")) {
        auto *campo = new TPesquisaFrame(&janela);
        campo->setGeometry(10, 10, 480, 35);
        // Sets the description from a stored id and text; no source is configured here.
        campo->DefinirGuardado(7, texto);
        mostra = campo->CampoDescricao();
    } else {
        // A plain label with a tooltip set directly, without the wrapping that the other three
        // kinds must provide. It needs an object name so that the layout check can refer to it.
        mostra = new QLabel(QStringLiteral("Nota"), &janela);
        mostra->setObjectName(QStringLiteral("lblNota"));
        mostra->setToolTip(texto);
    }
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QLabel *dica = DicaAoPararOMouse(mostra);
    QVERIFY(dica);
    const int tela = janela.screen()->availableGeometry().width();
    // Width and text are read before the tooltip is hidden, while it still is as the user would
    // see it.
    const int largura = dica->width();
    const QString mostrada = dica->text();
    dica->hide();
    // Keeps the defects about wide tooltips and ignores the rest, since texts cut on purpose could
    // be reported as well.
    QStringList dicasLargas;
    for (const TDefeitoDisposicao &defeito : DefeitosDeDisposicaoMedidos(&janela))
        if (defeito.Defeito.contains(QStringLiteral("dica mais larga que a tela")))
            dicasLargas.append(defeito.Linha());
    // The control case: the tooltip must really be too wide and be reported once. Without this, an
    // empty list for the other rows would not show that the check can find anything.
    if (onde == QStringLiteral("dica de Qt")) {
        QVERIFY(largura > tela);
        QCOMPARE(dicasLargas.size(), 1);
        return;
    }
    QVERIFY2(largura <= tela, qPrintable(QStringLiteral("%1 pixels numa tela de %2").arg(largura).arg(tela)));
    QVERIFY(mostrada.count(u'\n') >= 1);
    // Line breaks and blanks are removed from both sides before comparing, since a break may stand
    // in place of a blank. What remains must be equal, so wrapping may not lose, repeat or reorder
    // a letter.
    QCOMPARE(QString(mostrada).remove(u'\n').remove(u' '), QString(texto).remove(u' '));
    QVERIFY2(dicasLargas.isEmpty(), qPrintable(dicasLargas.join(u'\n')));
}

// A lookup's code box is as wide as the code it holds, typed or shown, and the layout check finds nothing
// cut: "SKU000001" had read "SKU0000" in the designed 80 pixels.
void TTestePesquisa::CampoMostraOCodigoInteiro()
{
    TDialogosRoteirizadosInstalados dialogos;
    const TItemPesquisa item =
        Item(1, QStringLiteral("SKU000001"), QStringLiteral("Café torrado e moído 500 g"));
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Cadastro = {item};
    TJanelaCampo janela;
    janela.Campo->Configurar(fonte, Configuracao(false));
    janela.Janela.resize(561, janela.Janela.height());
    // Moves the focus off the code box, so the first check sees an item shown rather than one
    // being edited.
    janela.Seguinte->setFocus();
    janela.Campo->DefinirItem(item);
    QCoreApplication::processEvents();
    QCOMPARE(DefeitosDeDisposicao(&janela.Janela), QStringList());
    // Typed, with the caret at its end, still whole.
    janela.Campo->CampoCodigo()->setFocus();
    janela.Campo->CampoCodigo()->clear();
    // Ten wide letters need more room than the nine characters shown before, so the box has to
    // grow while typing. Text search is off, so the letters open no dialog, and the focus never
    // leaves, so the code is not looked up.
    QTest::keyClicks(janela.Campo->CampoCodigo(), QStringLiteral("WWWWWWWWWW"));
    QCoreApplication::processEvents();
    QCOMPARE(DefeitosDeDisposicao(&janela.Janela), QStringList());
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

// Enter in the search box searches; once the rows of the box's text are shown it goes on to them, and Enter
// there picks the current row: no Tab needed past the box and the button.
void TTestePesquisa::EnterNosResultadosEscolhePeloTeclado()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, 3, false)};
    dialogos->ResponderModal([&fonte](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&fonte](QDialog *d) {
            // hasFocus() is true only in the active window, and this test depends on it at each
            // step.
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *campo = Controle<TCampoTexto>(d, "edtPesquisa");
            auto *grade = Controle<QTableWidget>(d, "grdResultado");
            // Opened empty, it listed at once.
            QCOMPARE(fonte->Pesquisas.size(), 1);
            QVERIFY(campo->hasFocus());
            // The box is unchanged since the search made on opening, so Enter asks nothing and
            // moves to the grid.
            QTest::keyClick(campo, Qt::Key_Return);
            QCOMPARE(fonte->Pesquisas.size(), 1);
            QVERIFY(grade->hasFocus());
            // A text changed in the box is searched by Enter, the focus still in the box.
            campo->setFocus();
            QTest::keyClicks(campo, QStringLiteral("prod"));
            QTest::keyClick(campo, Qt::Key_Return);
            QCOMPARE(fonte->Pesquisas.size(), 2);
            QCOMPARE(fonte->Pesquisas.last().Texto, QStringLiteral("prod"));
            QVERIFY(campo->hasFocus());
            // The second Enter finds the rows already matching the text, so this time it moves on
            // instead of searching.
            QTest::keyClick(campo, Qt::Key_Return);
            QVERIFY(grade->hasFocus());
            // Down takes the current row from the first to the second, which is why the item
            // returned has id 2.
            QTest::keyClick(grade, Qt::Key_Down);
            QTest::keyClick(grade, Qt::Key_Return);
        });
    });
    TItemPesquisa item;
    QVERIFY(TPesquisaForm::Execute(nullptr, fonte, Configuracao(false, 10), QString(), item));
    QCOMPARE(item.Id, 2);
    // The search on opening and the one for "prod"; the other presses of Enter only moved the
    // focus or chose the row.
    QCOMPARE(fonte->Pesquisas.size(), 2);
}

// One page that must fit whole and one that is expected to reach the height limit. The test
// branches on the number of rows, so a new row here has to suit one of the two cases.
void TTestePesquisa::MostraTodasAsLinhasDaPagina_data()
{
    QTest::addColumn<int>("linhas");
    QTest::newRow("seis produtos") << 6;
    QTest::newRow("uma página de 50") << 50;
}

// The rows of a page show in the dialog while its screen has the room: it grows from the size it was given
// (800 x 560 held four of six rows, the rest behind a scroll bar), never past the screen's work area, and
// the layout check finds nothing hidden.
void TTestePesquisa::MostraTodasAsLinhasDaPagina()
{
    QFETCH(int, linhas);
    TDialogosRoteirizadosInstalados dialogos;
    auto fonte = std::make_shared<TFonteFalsa>();
    fonte->Paginas = {Pagina(1, linhas, false)};
    dialogos->ResponderModal([linhas](QDialog *ADialogo) {
        return Conduzir(ADialogo, [linhas](QDialog *d) {
            auto *grade = Controle<QTableWidget>(d, "grdResultado");
            // The row count is retried for a while, and pending events are then processed, so that
            // sizes are measured after the layout has settled.
            QTRY_COMPARE(grade->rowCount(), linhas);
            QCoreApplication::processEvents();
            const QRect trabalho = d->screen()->availableGeometry();
            // frameGeometry includes the title bar and borders, so the whole window has to be
            // inside the work area and not just its contents.
            QVERIFY2(trabalho.contains(d->frameGeometry()),
                     qPrintable(QStringLiteral("%1 x %2")
                                    .arg(d->frameGeometry().width())
                                    .arg(d->frameGeometry().height())));
            // The configured height of 560 is a minimum: the dialog may grow from it but not
            // shrink.
            QVERIFY(d->height() >= 560);
            // Integer division counts whole rows: a viewport of 250 pixels with rows of 40 would
            // give 6. For the short page the result must equal the row count exactly, so a dialog
            // that grew by a row too many fails as well; for the long page the height must be the
            // greatest the screen allows.
            const int cabem = grade->viewport()->height() / grade->verticalHeader()->defaultSectionSize();
            if (linhas <= 6)
                QCOMPARE(cabem, linhas);
            else
                QCOMPARE(d->height(), AlturaMaximaNaTela(d));
            QCOMPARE(DefeitosDeDisposicao(d), QStringList());
        });
    });
    TItemPesquisa item;
    // The page size of 50 is large enough for both rows of the table, so the source's single page
    // is never longer than what was asked for.
    QVERIFY(!TPesquisaForm::Execute(nullptr, fonte, Configuracao(false, 50), QString(), item));
}

QUELVORA_TESTE_MAIN_TELA_DE_PROJETO(tst_pesquisa, TTestePesquisa, QApplication)

} // namespace tst_pesquisa

#include "tst_pesquisa.moc"
