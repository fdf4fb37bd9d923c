/*
 * Checks the product rules for GTIN, price formation and typed numbers, and the dialogs for
 * presentations, codes, prices and variations. Rule tests compare a function's result with a table
 * of rows. Dialog tests fill a dialog with its Mostrar method, set the controls, call the method
 * that leaving a field, clicking or confirming would run, and read back the resulting record.
 * Refusals show up as field marks or as an EInvalidOperation whose text is compared. Most dialogs
 * are not shown on screen, so visibility is asked with isHidden, and the two tests that measure
 * real geometry show theirs first.
 */
#include "catalog/produto_apresentacao_form.h"
#include "catalog/produto_codigo_form.h"
#include "catalog/produto_preco_form.h"
#include "catalog/produto_regras.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/validacao.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_produto_dialogos {

namespace {

// Reads a decimal written with a point, whatever the user's settings are, so expected values do
// not depend on the machine.
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// The messages of the fields the last validation marked.
// A number as the dialogs show it under the user's settings: AValor is written with a comma.
QString Exibido(const QString &AValor)
{
    // "12,5" stays as it is where the decimal separator is a comma and becomes "12.5" where it is
    // a point. Meant for texts without thousands groups, since every comma is replaced.
    return QString(AValor).replace(u',', FormatSettings().DecimalSeparator);
}

// Collects the texts of the error indicators under a dialog. Visibility is asked relative to the
// window, which also works while the dialog is not shown, and an indicator with a text counts even
// when hidden. A visible one without text adds an empty entry, so comparing with a single message
// also proves that no second field is marked.
QStringList Marcas(const QWidget *ADialogo)
{
    QStringList mensagens;
    for (const TValidacaoIndicadorErro *marca : ADialogo->findChildren<TValidacaoIndicadorErro *>())
        if (marca->isVisibleTo(ADialogo->window()) || !marca->toolTip().isEmpty())
            mensagens.append(marca->toolTip());
    return mensagens;
}

template<class TForm>
std::unique_ptr<TForm> Criar()
{
    // The form is created without a parent, so the returned pointer is its sole owner and deletes
    // it at the end of the test.
    return std::unique_ptr<TForm>(CriarFormulario<TForm>(nullptr));
}

TUnidadeMedida Unidade(int AId, const QString &ASigla, const QString &ADescricao)
{
    TUnidadeMedida unidade;
    unidade.Id = AId;
    unidade.Sigla = ASigla;
    unidade.Descricao = ADescricao;
    unidade.Ativo = true;
    return unidade;
}

// APadrao marks the table that a new price starts on; the other fields are just enough to list it.
TTabelaPreco Tabela(int AId, const QString &ADescricao, bool APadrao)
{
    TTabelaPreco tabela;
    tabela.Id = AId;
    tabela.Descricao = ADescricao;
    tabela.TabelaPadrao = APadrao;
    tabela.Ativo = true;
    return tabela;
}

// A price of 10 formed on a cost of 8 by a mark-up of 25%: reopened on another cost, it offers a suggestion.
TProdutoPreco PrecoFormadoSobreCusto8()
{
    // The numbers agree with each other: 8 plus 25% is 10. Only a different current cost makes the
    // stored price look out of date.
    TProdutoPreco preco;
    preco.Id = 8;
    preco.IdTabelaPreco = 2;
    preco.PrecoVenda = D("10");
    preco.TipoFormacao = TipoFormacaoAcrescimo;
    preco.PercentualFormacao = D("25");
    preco.CustoApresentacaoFormacao = D("8");
    return preco;
}

// An attribute offered with ACodigos as its options (ids AId*100 + position), all active.
TProdutoAtributo Atributo(int AId, const QString &ADescricao, const QStringList &ACodigos)
{
    TProdutoAtributo atributo;
    atributo.Id = AId;
    // "Tamanho" gives the code TAM. The code is not unique: names such as "Atributo 1" and
    // "Atributo 2" both give ATR, so tests tell attributes apart by id.
    atributo.Codigo = ADescricao.left(3).toUpper();
    atributo.Descricao = ADescricao;
    atributo.Ativo = true;
    for (qsizetype i = 0; i < ACodigos.size(); ++i) {
        TProdutoAtributoOpcao opcao;
        // Attribute 2 gets options 201, 202 and so on. With up to 99 options for each attribute
        // the ids of two attributes cannot meet; the largest list used here has 21.
        opcao.Id = AId * 100 + int(i) + 1;
        opcao.Codigo = ACodigos.at(i);
        opcao.Descricao = ADescricao + QLatin1Char(' ') + ACodigos.at(i);
        opcao.Ordem = int(i) + 1;
        opcao.Ativo = true;
        atributo.Opcoes.append(opcao);
    }
    return atributo;
}

// The codes "1" to the given number, for tests in which the count of options matters and not their
// names.
QStringList Codigos(int AQuantidade)
{
    QStringList codigos;
    for (int i = 1; i <= AQuantidade; ++i)
        codigos.append(QString::number(i));
    return codigos;
}

} // namespace

// Keeps no data between slots: each test creates the dialogs it needs, so a change made by one
// cannot reach another.
class TTesteProdutoDialogos final : public QObject
{
    Q_OBJECT

    // Adds the attribute at AIndice of the offered list with every active option ticked.
    static void Adicionar(TProdutoVariacoesForm &ADialogo, int AIndice)
    {
        // Selecting the row comes first, because changing the row refills the option list with
        // everything ticked and the add then reads those ticks. A test that wants an option left
        // out has to untick it between the two steps. A refusal is thrown on to the caller.
        ADialogo.lstAtributos->setCurrentRow(AIndice);
        ADialogo.AdicionarAtributo();
    }

private Q_SLOTS:
    // The item dialogs as they open: no caption cut, no control over another.
    void semCortesNaDisposicao()
    {
        // An empty text means that no layout defect was found.
        QCOMPARE(DefeitosDoDialogo<TProdutoApresentacaoForm>(), QString());
        QCOMPARE(DefeitosDoDialogo<TProdutoCodigoForm>(), QString());
        QCOMPARE(DefeitosDoDialogo<TProdutoPrecoForm>(), QString());
        QCOMPARE(DefeitosDoDialogo<TProdutoVariacoesForm>(), QString());
    }

    // The dialogs in the states that show the most text, shown: nothing cut. Captions whole (a button placed
    // by hand widens to its caption), list items as wide as their list with no sideways bar, grids showing
    // two whole rows, wrapped texts as tall as their lines and inside their panel, filters inside theirs.
    void textosInteirosNoEstado_data()
    {
        // 0 stands for the price dialog; any other value is the number of attributes added to the
        // variations dialog.
        QTest::addColumn<int>("caso");
        QTest::newRow("preço com a sugestão") << 0;
        QTest::newRow("variações: um atributo") << 1;
        QTest::newRow("variações: dois atributos") << 2;
        QTest::newRow("variações: cinco atributos") << 5;
    }

    void textosInteirosNoEstado()
    {
        QFETCH(int, caso);
        // Held by the common base type so that the measurements below serve both dialogs.
        std::unique_ptr<TfrmFormBaseAuxiliar> dialogo;
        if (caso == 0) {
            auto preco = Criar<TProdutoPrecoForm>();
            // The stored formation used a cost of 8 and the current cost is 10, which brings up
            // the long suggestion text.
            preco->MostrarPreco(PrecoFormadoSobreCusto8(), false, {Tabela(2, u"Varejo"_s, true)}, D("10"),
                                u"Caixa"_s);
            dialogo = std::move(preco);
        } else {
            auto variacoes = Criar<TProdutoVariacoesForm>();
            // All five attributes are offered in each case and only the first ones are added. With
            // three options each, five attributes give 243 combinations.
            QList<TProdutoAtributo> atributos;
            for (const QString &nome : {u"Tamanho"_s, u"Cor"_s, u"Material"_s, u"Estampa"_s, u"Acabamento"_s})
                atributos.append(Atributo(int(atributos.size()) + 1, nome, {u"P"_s, u"M"_s, u"GG"_s}));
            variacoes->MostrarModelo(u"Camiseta"_s, atributos, TProdutoModeloGravacao{});
            for (int i = 0; i < caso; ++i)
                Adicionar(*variacoes, i);
            // Without generating, the list, the matrix and the filters would be empty and there
            // would be little text to measure.
            variacoes->GerarCombinacoes();
            dialogo = std::move(variacoes);
        }
        // The checks below ask for visibility and real sizes, which a dialog that was not shown
        // does not have. Events still pending after the window is exposed are handled before
        // measuring.
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo.get()));
        QCoreApplication::processEvents();

        QCOMPARE(DefeitosNaoConhecidos(QString::fromLatin1(dialogo->metaObject()->className()),
                                       DefeitosDeDisposicaoMedidos(dialogo.get())),
                 QStringList());
        // Problems are gathered instead of stopping at the first, so one failure names all the
        // controls that are cut.
        QStringList cortes;
        // Hidden lists are skipped: the variations dialog shows either the list of combinations or
        // the matrix, and the one not in use has no meaningful width.
        for (QListWidget *lista : dialogo->findChildren<QListWidget *>()) {
            if (!lista->isVisible())
                continue;
            if (lista->horizontalScrollBar()->isVisible())
                cortes.append(lista->objectName() + u": barra lateral"_s);
            // A list with tick boxes loses part of its width to them. For a plain list the cast
            // gives null and nothing is added to the text width.
            const auto *marcacao = qobject_cast<TCampoListaMarcacao *>(lista);
            for (int i = 0; i < lista->count(); ++i)
                if ((marcacao ? marcacao->LarguraAreaMarcacao() : 0) +
                        lista->fontMetrics().horizontalAdvance(lista->item(i)->text()) >
                    lista->viewport()->width())
                    cortes.append(lista->objectName() + u": "_s + lista->item(i)->text());
        }
        // A grid with one row or none cannot show two, so it is left out. The height of the first
        // row stands for both.
        for (QTableWidget *grade : dialogo->findChildren<QTableWidget *>())
            if (grade->isVisible() && grade->rowCount() > 1 &&
                grade->viewport()->height() < 2 * grade->rowHeight(0))
                cortes.append(grade->objectName() + u": menos de duas linhas"_s);
        // A wrapped label can fail in two ways: it is lower than its text needs at its current
        // width, or it reaches beyond the inner area of its parent.
        for (QLabel *rotulo : dialogo->findChildren<QLabel *>())
            if (rotulo->isVisible() && rotulo->wordWrap() && !rotulo->text().isEmpty() &&
                (rotulo->height() < rotulo->heightForWidth(rotulo->width()) ||
                 !rotulo->parentWidget()->contentsRect().contains(rotulo->geometry())))
                cortes.append(rotulo->objectName() + u": "_s + rotulo->text());
        // Filters are compared with their parent's whole rectangle, which catches one pushed past
        // the end of the strip.
        for (QComboBox *filtro : dialogo->findChildren<QComboBox *>())
            if (filtro->isVisible() && !filtro->parentWidget()->rect().contains(filtro->geometry()))
                cortes.append(u"filtro: "_s + filtro->currentText());
        // The message lists the controls found, separated by semicolons, since the bare condition
        // would not say which one is cut.
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(u"; "_s)));
    }

    // The GS1 modulo-10 rule over the lengths it allows.
    void gtin_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("valido");
        // Weights 1 and 3 alternate over the first twelve digits and add up to 135; 5 brings that
        // to 140, a multiple of ten, so 5 is the right check digit.
        QTest::newRow("EAN-13") << u"7891234567895"_s << true;
        QTest::newRow("EAN-13 digito trocado") << u"7891234567896"_s << false;
        // With eight digits the first weight is 3: 27 + 6 + 9 + 8 + 15 + 0 + 21 = 86, and 4
        // completes 90. Weights counted from the left as for EAN-13 would give another digit; they
        // have to be counted from the right.
        QTest::newRow("EAN-8") << u"96385074"_s << true;
        QTest::newRow("EAN-8 errado") << u"96385075"_s << false;
        // Twelve digits: the weighted sum of the first eleven is 58, so the check digit is 2. The
        // leading zero belongs to the code and must not be dropped.
        QTest::newRow("UPC-A 12") << u"036000291452"_s << true;
        // The weighted sum of the first thirteen digits is 138, which the final 2 brings to 140.
        QTest::newRow("GTIN-14") << u"17891234567892"_s << true;
        // The valid EAN-8 without its last digit. Codes of seven and nine digits are refused for
        // their length.
        QTest::newRow("7 digitos") << u"9638507"_s << false;
        QTest::newRow("9 digitos") << u"963850745"_s << false;
        QTest::newRow("letra") << u"789123456789X"_s << false;
        // An Arabic five in the place where 5 would be right. Qt's isDigit accepts this character,
        // so the rule has to compare with 0 to 9 and not ask Qt whether it is a digit.
        QTest::newRow("digito arabe") << u"789123456789\u0665"_s << false;
        QTest::newRow("vazio") << QString() << false;
    }
    void gtin()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, valido);
        QCOMPARE(GTINValido(codigo), valido);
    }

    // Mark-up and margin on a cost, 4 decimals half to even.
    void formacaoDoPreco_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("custo");
        QTest::addColumn<QString>("preco");
        // A mark-up is added to the cost: 10 × 1.25 = 12.5.
        QTest::newRow("acrescimo 25 sobre 10") << TipoFormacaoAcrescimo << u"25"_s << u"10"_s << u"12.5"_s;
        // A margin is a share of the selling price, so the cost is divided: 10 / (1 - 0.20) =
        // 12.5. Hence 20% margin and 25% mark-up give the same price.
        QTest::newRow("margem 20 sobre 10") << TipoFormacaoMargem << u"20"_s << u"10"_s << u"12.5"_s;
        QTest::newRow("acrescimo 10 sobre 3") << TipoFormacaoAcrescimo << u"10"_s << u"3"_s << u"3.3"_s;
        // 7 / 0.7 is exactly 10, and the result has to come out without a rounding remainder.
        QTest::newRow("margem 30 sobre 7") << TipoFormacaoMargem << u"30"_s << u"7"_s << u"10"_s;
        // 0.00005 exactly: to even goes down, 0.00015 goes up.
        QTest::newRow("meio para par abaixo") << TipoFormacaoAcrescimo << u"0.5"_s << u"0.01"_s << u"0.01"_s;
        // 0.0001 plus half of it is 0.00015, halfway between 0.0001 and 0.0002. The even last
        // digit is 2, so it goes up, while 0.01005 in the row before goes down to 0.0100.
        QTest::newRow("meio para par acima")
            << TipoFormacaoAcrescimo << u"50"_s << u"0.0001"_s << u"0.0002"_s;
        // 1 / 0.75 = 1.33333..., cut to four decimals.
        QTest::newRow("margem 1/3") << TipoFormacaoMargem << u"25"_s << u"1"_s << u"1.3333"_s;
        // A manual price is not calculated from the cost, so the function answers zero and the
        // caller has to keep the typed price.
        QTest::newRow("tipo manual") << TipoFormacaoManual << u"25"_s << u"10"_s << u"0"_s;
    }
    void formacaoDoPreco()
    {
        QFETCH(int, tipo);
        QFETCH(QString, percentual);
        QFETCH(QString, custo);
        QFETCH(QString, preco);
        QCOMPARE(PrecoDaFormacao(tipo, TNumeroDecimal::DeTextoInvariante(percentual),
                                 TNumeroDecimal::DeTextoInvariante(custo)),
                 TNumeroDecimal::DeTextoInvariante(preco));
    }
    void margemDeCemRecusada()
    {
        // At 100% the divisor 1 - margin/100 would be zero and above it negative, so both cases
        // are refused with the same message before any price results.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>(
                     [] { PrecoDaFormacao(TipoFormacaoMargem, D("100"), D("10")); }),
                 u"A margem deve ser menor que 100%."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>(
                     [] { PrecoDaFormacao(TipoFormacaoMargem, D("150"), D("10")); }),
                 u"A margem deve ser menor que 100%."_s);
    }

    // What a person types reads under the settings' separator and, failing that, with the other one.
    void decimalDigitado_data()
    {
        QTest::addColumn<QChar>("separador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor"); // empty: refused
        // Each text is read under both settings, so a person can type a comma or a point whichever
        // one the system uses.
        for (const QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
            const QString nome = separador == QLatin1Char(',') ? u"virgula "_s : u"ponto "_s;
            QTest::newRow(qPrintable(nome + u"2,5"_s)) << separador << u"2,5"_s << u"2.5"_s;
            QTest::newRow(qPrintable(nome + u"2.5"_s)) << separador << u"2.5"_s << u"2.5"_s;
            QTest::newRow(qPrintable(nome + u"seis casas"_s)) << separador << u"0,000001"_s << u"0.000001"_s;
            // One digit more than the six allowed is refused and not rounded to zero, which would
            // silently lose the value.
            QTest::newRow(qPrintable(nome + u"sete casas"_s)) << separador << u"0,0000001"_s << QString();
            // With two separators in one text this reader does not guess which is the thousands
            // mark; it handles plain quantities and accepts no groups.
            QTest::newRow(qPrintable(nome + u"dois separadores"_s)) << separador << u"1.2,5"_s << QString();
        }
    }
    void decimalDigitado()
    {
        QFETCH(QChar, separador);
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        TFormatSettings formato = TFormatSettings::PtBR();
        formato.DecimalSeparator = separador;
        // The thousands separator is switched together with the decimal one so that the two stay
        // different.
        formato.ThousandSeparator = separador == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        TNumeroDecimal lido;
        // The return value alone tells whether the text was accepted; the number is compared only
        // in that case.
        QCOMPARE(LerDecimalDigitado(texto, formato, 6, lido), !valor.isEmpty());
        if (!valor.isEmpty())
            QCOMPARE(lido, TNumeroDecimal::DeTextoInvariante(valor));
    }

    // Amounts and percentages: the format's decimal separator, its thousands separator in whole groups only
    // beside a decimal separator, and the other separator alone as the decimal one when it cannot be a group.
    // Rows are written for pt-BR and read again under a format with the separators swapped.
    void valorDigitado_data()
    {
        QTest::addColumn<bool>("virgula");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor"); // empty: refused
        // Texts are written in the pt-BR form; the loop below derives the other form from them, so
        // a rule is stated once and tested twice.
        struct TLinha
        {
            const char *Nome;
            QString Texto;
            QString Valor;
        };
        // "1.500" is refused because it could mean fifteen hundred or one and a half, while "2.5"
        // cannot be a thousands group and reads as a decimal. "1.500,00" has a decimal separator
        // beside the group, so the doubt is gone. Groups after the first need exactly three digits
        // and the first one to three. Five decimals exceed the limit of four passed below.
        const TLinha linhas[] = {
            {"decimal", u"1,5"_s, u"1.5"_s},
            {"inteiro", u"1500"_s, u"1500"_s},
            {"milhar sem decimais", u"1.500"_s, QString()},
            {"mil sem decimais", u"1.000"_s, QString()},
            {"ponto que não é milhar", u"2.5"_s, u"2.5"_s},
            {"milhar com decimais", u"1.500,00"_s, u"1500"_s},
            {"milhões", u"12.345.678,9"_s, u"12345678.9"_s},
            {"negativo com milhar", u"-1.500,5"_s, u"-1500.5"_s},
            {"grupo de dois", u"1.50,00"_s, QString()},
            {"grupo de quatro", u"1.5000,00"_s, QString()},
            {"primeiro grupo de quatro", u"1500.000,0"_s, QString()},
            {"milhar vazio à esquerda", u".500,0"_s, QString()},
            {"milhar depois da vírgula", u"1,500.0"_s, QString()},
            {"cinco casas", u"1.500,12345"_s, QString()},
            {"quatro casas", u"1.500,1234"_s, u"1500.1234"_s},
            {"em branco", u"  "_s, QString()},
        };
        // Takes the text by value and swaps both separators in one pass. Two plain replacements in
        // a row would turn them all into the same character.
        const auto trocar = [](QString ATexto) {
            for (QChar &caractere : ATexto)
                if (caractere == u'.' || caractere == u',')
                    caractere = caractere == u'.' ? u',' : u'.';
            return ATexto;
        };
        // Each entry becomes two data rows with the same expected value, for example "1.500,5"
        // under the comma format and "1,500.5" under the point format.
        for (const TLinha &linha : linhas) {
            QTest::addRow("pt-BR %s", linha.Nome) << true << linha.Texto << linha.Valor;
            QTest::addRow("ponto %s", linha.Nome) << false << trocar(linha.Texto) << linha.Valor;
        }
    }
    void valorDigitado()
    {
        QFETCH(bool, virgula);
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        TFormatSettings formato = TFormatSettings::PtBR();
        if (!virgula) {
            formato.DecimalSeparator = QLatin1Char('.');
            formato.ThousandSeparator = QLatin1Char(',');
        }
        // Starts at 99 so that the comparison after the read shows whether a refused text really
        // resets the result to zero instead of leaving the old number.
        TNumeroDecimal lido = D("99");
        QCOMPARE(LerValorDigitado(texto, formato, 4, lido), !valor.isEmpty());
        QCOMPARE(lido, valor.isEmpty() ? TNumeroDecimal::Zero() : TNumeroDecimal::DeTextoInvariante(valor));
        // A format without thousands grouping reads no thousands groups before its decimal separator.
        formato.ThousandSeparator = QChar();
        // Runs just for texts that hold both separators. "1.500,00", accepted above, has to be
        // refused once the format has no thousands separator.
        if (texto.contains(virgula ? u'.' : u',') && texto.contains(formato.DecimalSeparator))
            QVERIFY(!LerValorDigitado(texto, formato, 4, lido));
    }

    // A new presentation preselects UN and takes its description; picking another unit with a blank
    // description takes that unit's; 2,5 and 2.5 both read; 7 decimals refused; the state becomes "novo".
    void apresentacaoNova()
    {
        auto dialogo = Criar<TProdutoApresentacaoForm>();
        TProdutoApresentacao nova;
        nova.Ativo = true;
        // UN comes second and is written in lower case, so the preselection cannot come from
        // taking the first entry or from comparing the letters exactly.
        const QList<TUnidadeMedida> unidades{Unidade(2, u"KG"_s, u"Quilograma"_s),
                                             Unidade(1, u"un"_s, u"Unidade"_s)};
        dialogo->MostrarApresentacao(nova, unidades, u"  Pacote 500 g "_s);
        QCOMPARE(LerIdSelecionadoCombo(dialogo->cbxUnidade), 1);
        QCOMPARE(dialogo->cbxUnidade->itemText(0), u"KG - Quilograma"_s);
        QCOMPARE(dialogo->edtDescricao->text(), u"Unidade"_s);
        QCOMPARE(dialogo->edtCodigoInterno->text(), u"Gerado ao salvar"_s);
        // The spaces around the name passed in are trimmed before it is quoted.
        QCOMPARE(dialogo->lblAjudaQuantidade->text(),
                 u"Quantidade de \"Pacote 500 g\" contida nesta apresentação."_s);
        QVERIFY(!dialogo->chkPrincipal->isEnabled());
        // Cleared on purpose: the unit's description is taken over only when the field is blank.
        dialogo->edtDescricao->clear();
        SelecionarComboPorId(dialogo->cbxUnidade, 2);
        QCOMPARE(dialogo->edtDescricao->text(), u"Quilograma"_s);
        SelecionarComboPorId(dialogo->cbxUnidade, 1);
        // Back on unit 1 the text stays "Quilograma", because the field was no longer blank. A
        // description, once there, survives a change of unit.
        QCOMPARE(dialogo->edtDescricao->text(), u"Quilograma"_s);

        for (const QString &texto : {u"2,5"_s, u"2.5"_s}) {
            dialogo->edtQuantidade->setText(texto);
            QVERIFY(dialogo->ValidarCampos());
            // The second argument says that the record is being added, which gives it the state
            // earNova.
            const TProdutoApresentacao resultado = dialogo->ApresentacaoDigitada(nova, true);
            QCOMPARE(resultado.QuantidadeUnidadeBase, D("2.5"));
            QCOMPARE(resultado.IdUnidadeMedida, 1);
            // The abbreviation comes from the unit as it was offered, in lower case, and not from
            // an upper-cased copy used for the preselection.
            QCOMPARE(resultado.SiglaUnidadeMedida, u"un"_s);
            QCOMPARE(resultado.Estado, earNova);
        }
        // Too many decimals, zero, a negative number and plain letters share one message, and the
        // quantity is the only field marked.
        for (const QString &texto : {u"0,0000001"_s, u"0"_s, u"-1"_s, u"abc"_s}) {
            dialogo->edtQuantidade->setText(texto);
            QVERIFY2(!dialogo->ValidarCampos(), qPrintable(texto));
            QCOMPARE(Marcas(dialogo.get()),
                     QStringList{u"Informe uma quantidade maior que zero, com até seis casas decimais."_s});
        }
        dialogo->edtQuantidade->setText(u"abc"_s);
        // Reading the record without validating first does not pass a bad text on as zero: it
        // throws, with a wording of its own that differs from the field's mark.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->ApresentacaoDigitada(nova, true); }),
                 u"Informe uma quantidade válida para a apresentação."_s);

        // No unit offered: refused before the rules.
        auto vazio = Criar<TProdutoApresentacaoForm>();
        vazio->MostrarApresentacao(nova, {}, QString());
        QCOMPARE(vazio->lblAjudaQuantidade->text(),
                 u"Quantidade da apresentação principal contida nesta apresentação."_s);
        // With an empty unit list there is nothing the user could correct in the field, so
        // confirming stops with this exception.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { vazio->AntesDeConfirmar(); }),
                 u"Não há unidades de medida disponíveis."_s);
    }

    // The base presentation returns quantity 1 and active whatever the controls say; a stored item becomes
    // "alterado", one still new stays "novo"; fields the dialog does not show travel through.
    void apresentacaoBase()
    {
        auto dialogo = Criar<TProdutoApresentacaoForm>();
        TProdutoApresentacao base;
        // The record contradicts the rules for a base presentation on purpose, with quantity 3 and
        // inactive, so the test shows that the dialog imposes 1 and active instead of repeating
        // what it was given.
        base.Id = 20;
        base.UUID = u"a-20"_s;
        base.IdUnidadeMedida = 2;
        base.Descricao = u"Quilo"_s;
        base.QuantidadeUnidadeBase = D("3");
        base.ApresentacaoBase = true;
        base.CodigoInterno = u"SKU20"_s;
        base.Ativo = false;
        base.Versao = 7;
        base.Codigos = {TProdutoCodigo{}};
        dialogo->MostrarApresentacao(
            base, {Unidade(1, u"UN"_s, u"Unidade"_s), Unidade(2, u"KG"_s, u"Quilograma"_s)}, QString());
        QCOMPARE(LerIdSelecionadoCombo(dialogo->cbxUnidade), 2);
        QCOMPARE(dialogo->edtQuantidade->text(), u"1"_s);
        QVERIFY(dialogo->edtQuantidade->isReadOnly());
        QVERIFY(dialogo->chkAtivo->isChecked() && !dialogo->chkAtivo->isEnabled());
        QVERIFY(dialogo->chkPrincipal->isChecked());
        QCOMPARE(dialogo->edtCodigoInterno->text(), u"SKU20"_s);
        QCOMPARE(dialogo->lblAjudaQuantidade->text(),
                 u"A apresentação principal sempre representa uma unidade."_s);
        // A read-only field and a disabled box can still be changed from code. The result below
        // has to ignore both values.
        dialogo->edtQuantidade->setText(u"5"_s);
        dialogo->chkAtivo->setChecked(false);
        TProdutoApresentacao resultado = dialogo->ApresentacaoDigitada(base, false);
        QCOMPARE(resultado.QuantidadeUnidadeBase, D("1"));
        QCOMPARE(resultado.Ativo, true);
        // Not being added and not marked as new, the record is returned as changed.
        QCOMPARE(resultado.Estado, earAlterada);
        QCOMPARE(resultado.UUID, u"a-20"_s);
        QCOMPARE(resultado.Versao, qint64(7));
        QCOMPARE(resultado.Codigos.size(), 1);
        QCOMPARE(resultado.CodigoInterno, u"SKU20"_s);
        // A record added in this session and edited again before saving has to stay new. Marked as
        // changed, it would be taken for one that is already stored.
        base.Estado = earNova;
        QCOMPARE(dialogo->ApresentacaoDigitada(base, false).Estado, earNova);

        // Execute: Cancelar leaves the record; Confirmar writes it back.
        TDialogosRoteirizadosInstalados dialogos;
        // A copy that still holds quantity 3, so any write by Execute can be seen.
        TProdutoApresentacao original = base;
        dialogos->ResponderModal(int(QDialog::Rejected));
        QVERIFY(!TProdutoApresentacaoForm::Execute(nullptr, original, false,
                                                   {Unidade(2, u"KG"_s, u"Quilograma"_s)}, QString()));
        // After a rejection the record keeps even its irregular quantity. The rules of the base
        // presentation reach it through confirming, not through opening the dialog.
        QCOMPARE(original.QuantidadeUnidadeBase, D("3"));
        dialogos->ResponderModal(int(QDialog::Accepted));
        QVERIFY(TProdutoApresentacaoForm::Execute(nullptr, original, false,
                                                  {Unidade(2, u"KG"_s, u"Quilograma"_s)}, QString()));
        QCOMPARE(original.QuantidadeUnidadeBase, D("1"));
    }

    // The code dialog's rules in their order, per type.
    void codigo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // The spaces are trimmed before the length and the check digit are tested.
        QTest::newRow("GTIN-8 valido") << TipoCodigoGTIN << u" 96385074 "_s << QString();
        QTest::newRow("GTIN de 7 digitos")
            << TipoCodigoGTIN << u"9638507"_s << u"Informe um GTIN válido, incluindo o dígito verificador."_s;
        QTest::newRow("alternativo ABC-1") << TipoCodigoAlternativo << u"ABC-1"_s << QString();
        // Fifty characters is the last length accepted; the next row has one more.
        QTest::newRow("alternativo de 50") << TipoCodigoAlternativo << QString(50, u'X') << QString();
        QTest::newRow("alternativo de 51") << TipoCodigoAlternativo << QString(51, u'X')
                                           << u"O código deve possuir no máximo 50 caracteres."_s;
        // Blank text counts as missing, so the message asks for a code instead of judging the
        // spaces.
        QTest::newRow("em branco") << TipoCodigoAlternativo << u"   "_s << u"Informe o código."_s;
    }
    void codigo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        auto dialogo = Criar<TProdutoCodigoForm>();
        // The original is an internal code marked as principal, with version 3. The result should
        // take type and text from the controls and the version from here.
        TProdutoCodigo original{5, u"c-5"_s, TipoCodigoInterno, u"X"_s, true, true, 3, ecrSemAlteracao};
        dialogo->MostrarCodigo(original, u"Caixa com 12"_s);
        QCOMPARE(dialogo->lblSubtitulo()->text(), u"Caixa com 12"_s);
        QCOMPARE(dialogo->cbxTipo->count(), 2);
        // The internal type is not among the two offered, so the dialog opens on GTIN.
        QCOMPARE(LerIdSelecionadoCombo(dialogo->cbxTipo), TipoCodigoGTIN);
        QCOMPARE(dialogo->lblAjuda->text(),
                 u"Informe o código numérico completo. O dígito verificador será validado."_s);
        SelecionarComboPorId(dialogo->cbxTipo, tipo);
        dialogo->edtCodigo->setText(codigo);
        QCOMPARE(dialogo->ValidarCampos(), mensagem.isEmpty());
        // Joined with a bar, so a second marked field would change the text and fail the
        // comparison.
        QCOMPARE(Marcas(dialogo.get()).join(u'|'), mensagem);
        if (mensagem.isEmpty()) {
            // The same controls are read twice: as an edit the code is marked as changed, and
            // further down as an addition it is new.
            const TProdutoCodigo resultado = dialogo->CodigoDigitado(original, false);
            QCOMPARE(resultado.TipoCodigo, tipo);
            QCOMPARE(resultado.Codigo, codigo.trimmed());
            QCOMPARE(resultado.Principal, false);
            QCOMPARE(resultado.Estado, ecrAlterado);
            QCOMPARE(resultado.Versao, qint64(3));
            QCOMPARE(dialogo->CodigoDigitado(original, true).Estado, ecrNovo);
        }
        if (tipo == TipoCodigoAlternativo)
            QCOMPARE(dialogo->lblAjuda->text(),
                     u"Use um código próprio do fornecedor, integrador ou sistema anterior."_s);
    }

    // Mark-up and margin typed and left form the price; margin 100 typed is refused with the field's message.
    void precoFormadoPelosCampos()
    {
        auto dialogo = Criar<TProdutoPrecoForm>();
        TProdutoPreco novo;
        const QList<TTabelaPreco> tabelas{Tabela(1, u"Atacado"_s, false), Tabela(2, u"Varejo"_s, true)};
        dialogo->MostrarPreco(novo, true, tabelas, D("10"), QString());
        // The default table is chosen although it is listed second.
        QCOMPARE(LerIdSelecionadoCombo(dialogo->cbxTabela), 2);
        QVERIFY(dialogo->cbxTabela->isEnabled() && !dialogo->cbxTabela->isHidden());
        QVERIFY(dialogo->edtPreco->text().isEmpty());
        QCOMPARE(dialogo->edtCusto->text(), u"10"_s);
        // While the company's default discount is ticked the discount field is off, and the record
        // then carries no maximum discount at all.
        QVERIFY(dialogo->chkDescontoPadrao->isChecked() && !dialogo->edtDesconto->isEnabled());
        QCOMPARE(dialogo->lblContextoCusto->text(), u"Custo atual da apresentação selecionada."_s);

        // Setting the text does not calculate anything by itself; the call that follows stands for
        // leaving the field and applies it.
        dialogo->edtAcrescimo->setText(u"25"_s);
        dialogo->SairAcrescimo();
        // 10 × 1.25 = 12.5. The margin is then derived from that price: 2.5 of 12.5 is 20%.
        QCOMPARE(dialogo->edtPreco->text(), Exibido(u"12,5"_s));
        QCOMPARE(dialogo->edtMargem->text(), u"20"_s);
        QCOMPARE(dialogo->lblStatus->text(), u"Formado com acréscimo de 25% sobre o custo."_s);

        dialogo->edtMargem->setText(u"30"_s);
        dialogo->SairMargem();
        // 10 / 0.7 = 14.285714..., kept to four decimals. The last percentage applied decides the
        // kind of formation.
        QCOMPARE(dialogo->edtPreco->text(), Exibido(u"14,2857"_s));
        QCOMPARE(dialogo->TipoFormacao(), TipoFormacaoMargem);
        QCOMPARE(dialogo->lblStatus->text(), u"Formado com margem de 30% sobre a venda."_s);

        dialogo->edtMargem->setText(u"100"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->SairMargem(); }),
                 u"Informe uma margem maior ou igual a zero e menor que 100%."_s);
        // The refused margin leaves the previous price in place, so the user does not lose it to a
        // typing error.
        QCOMPARE(dialogo->edtPreco->text(), Exibido(u"14,2857"_s));
        // Still pending: Confirmar applies it again and refuses again.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 u"Informe uma margem maior ou igual a zero e menor que 100%."_s);
        dialogo->edtMargem->setText(u"-1"_s);
        // Five decimals are one too many. The margin holds a bad value as well, but leaving the
        // mark-up field complains about the mark-up.
        dialogo->edtAcrescimo->setText(u"1,00001"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->SairAcrescimo(); }),
                 u"Informe um acréscimo maior ou igual a zero."_s);

        // A typed price takes over from both percentages.
        dialogo->edtPreco->setText(Exibido(u"15,5"_s));
        dialogo->SairPreco();
        QCOMPARE(dialogo->edtPreco->text(), Exibido(u"15,5"_s));
        QCOMPARE(dialogo->TipoFormacao(), TipoFormacaoManual);
        QCOMPARE(dialogo->lblStatus->text(),
                 u"Preço informado manualmente. Acréscimo e margem são informativos."_s);
        // Does not throw although the mark-up and margin typed last were refused: the manual price
        // replaced them, so nothing is pending any more.
        dialogo->AntesDeConfirmar();
        const TProdutoPreco resultado = dialogo->PrecoDigitado(novo, true);
        QCOMPARE(resultado.IdTabelaPreco, 2);
        QCOMPARE(resultado.DescricaoTabelaPreco, u"Varejo"_s);
        QCOMPARE(resultado.TabelaPadrao, true);
        QCOMPARE(resultado.PrecoVenda, D("15.5"));
        QCOMPARE(resultado.TipoFormacao, TipoFormacaoManual);
        // The current cost is recorded with a manual price too, although it did not form it.
        QCOMPARE(resultado.CustoApresentacaoFormacao, D("10"));
        QVERIFY(!resultado.DescontoMaximo.TemValor());
        QCOMPARE(resultado.Estado, eprNovo);
    }

    // A price formed on cost 8 by mark-up 25, reopened on cost 10: the price stays, the suggestion names the
    // old cost, the word, the percentage and the new price; applying it sets 12.5.
    void sugestaoQuandoOCustoMudou()
    {
        auto dialogo = Criar<TProdutoPrecoForm>();
        const TProdutoPreco preco = PrecoFormadoSobreCusto8();
        dialogo->MostrarPreco(preco, false, {Tabela(2, u"Varejo"_s, true)}, D("10"), u"Caixa"_s);
        // The stored price is what the field shows. Reopening on another cost must not change a
        // selling price unasked.
        QCOMPARE(dialogo->edtPreco->text(), u"10"_s);
        // Suggested is 10 × 1.25 = 12.5, the stored percentage applied to the current cost.
        QCOMPARE(dialogo->lblStatus->text(),
                 u"O custo usado era R$ 8. Para manter acréscimo de 25%, o preço sugerido é R$ %1. "
                 "O preço atual não foi alterado."_s.arg(Exibido(u"12,5"_s)));
        // The dialog is not shown, so isVisible would be false for each control; isHidden tells
        // whether the dialog hid it on purpose.
        QVERIFY(!dialogo->btnAplicarSugestao->isHidden() && dialogo->btnAplicarSugestao->isEnabled());
        // An existing price whose table is the only one given has nothing to choose, so the table
        // row disappears and the cost label moves up into its place. With two tables the next test
        // finds the combo visible but off.
        QVERIFY(dialogo->cbxTabela->isHidden() && dialogo->lblTabela->isHidden());
        QCOMPARE(dialogo->lblCusto->y(), 12);
        dialogo->AplicarSugestao();
        QCOMPARE(dialogo->edtPreco->text(), Exibido(u"12,5"_s));
        QVERIFY(dialogo->btnAplicarSugestao->isHidden());
        dialogo->AntesDeConfirmar();
        const TProdutoPreco resultado = dialogo->PrecoDigitado(preco, false);
        QCOMPARE(resultado.PrecoVenda, D("12.5"));
        // Applying the suggestion also replaces the stored cost of 8 by the 10 it was calculated
        // on, so the same suggestion would not come up again on this cost.
        QCOMPARE(resultado.CustoApresentacaoFormacao, D("10"));
        QCOMPARE(resultado.TipoFormacao, TipoFormacaoAcrescimo);
        QCOMPARE(resultado.Estado, eprAlterado);
    }

    // Confirmed untouched, an existing price keeps its stored formation; without cost the status says so.
    void precoIntocadoMantemFormacao()
    {
        auto dialogo = Criar<TProdutoPrecoForm>();
        TProdutoPreco preco;
        preco.Id = 8;
        preco.IdTabelaPreco = 2;
        preco.PrecoVenda = D("10");
        // Price 10, 3% and cost 4 do not fit together under mark-up or margin. If confirming
        // recalculated anything, at least one of the values compared below would change.
        preco.TipoFormacao = 0;
        preco.PercentualFormacao = D("3");
        preco.CustoApresentacaoFormacao = D("4");
        preco.DescontoMaximo = TNumeroDecimalOpcional::DeValor(D("7.5"));
        // A current cost of zero is treated as not informed, so the percentages have no base and
        // their fields are switched off.
        dialogo->MostrarPreco(preco, false, {Tabela(1, u"Atacado"_s, false), Tabela(2, u"Varejo"_s, true)},
                              D("0"), QString());
        QVERIFY(!dialogo->cbxTabela->isEnabled() && !dialogo->cbxTabela->isHidden());
        QCOMPARE(dialogo->lblContextoCusto->text(), u"Custo ainda não informado."_s);
        QCOMPARE(dialogo->lblStatus->text(), u"Sem custo, informe diretamente o preço de venda."_s);
        QVERIFY(!dialogo->edtAcrescimo->isEnabled() && !dialogo->edtMargem->isEnabled());
        // A stored maximum of its own unticks the company default and shows the value in the
        // field.
        QVERIFY(!dialogo->chkDescontoPadrao->isChecked());
        QCOMPARE(dialogo->edtDesconto->text(), Exibido(u"7,5"_s));
        dialogo->AntesDeConfirmar();
        const TProdutoPreco resultado = dialogo->PrecoDigitado(preco, false);
        QCOMPARE(resultado.TipoFormacao, 0);
        QCOMPARE(resultado.PercentualFormacao, D("3"));
        QCOMPARE(resultado.CustoApresentacaoFormacao, D("4"));
        QCOMPARE(resultado.DescontoMaximo.Valor(), D("7.5"));
        // Set from code although the field is off: the calculation itself also refuses to work
        // without a cost.
        dialogo->edtAcrescimo->setText(u"10"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->SairAcrescimo(); }),
                 u"Informe o custo antes de calcular pelo acréscimo."_s);
    }

    // The maximum discount, when the company's default is not used: 0 to 100 with up to 4 decimals.
    void descontoMaximo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("100") << u"100"_s << true;
        // Just above the upper limit; 100 itself and 0 are both accepted.
        QTest::newRow("100,01") << u"100,01"_s << false;
        QTest::newRow("0") << u"0"_s << true;
        QTest::newRow("12,5") << Exibido(u"12,5"_s) << true;
        // The decimal separator is exchanged for the thousands one, giving "12.5" under pt-BR. Two
        // digits before it and one after cannot be a thousands group, so it still reads as twelve
        // and a half.
        QTest::newRow("separador trocado") << Exibido(u"12,5"_s).replace(FormatSettings().DecimalSeparator,
                                                                         FormatSettings().ThousandSeparator)
                                           << true;
        // The separator that the settings do not use for decimals. With three digits behind it,
        // the text could be one thousand or one, and the doubt leads to a refusal.
        const QChar outro = FormatSettings().DecimalSeparator == u',' ? u'.' : u',';
        QTest::newRow("mil, milhar ou fração") << u"1"_s + outro + u"000"_s << false;
        QTest::newRow("5 casas") << u"1,00001"_s << false;
        QTest::newRow("vazio") << QString() << false;
        QTest::newRow("negativo") << u"-1"_s << false;
    }
    void descontoMaximo()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        auto dialogo = Criar<TProdutoPrecoForm>();
        TProdutoPreco preco;
        // A valid price is set so that the price rule passes and only the discount can be refused.
        preco.PrecoVenda = D("10");
        dialogo->MostrarPreco(preco, true, {Tabela(2, u"Varejo"_s, false)}, D("5"), QString());
        dialogo->chkDescontoPadrao->setChecked(false);
        QVERIFY(dialogo->edtDesconto->isEnabled());
        dialogo->edtDesconto->setText(texto);
        // SemExcecao() is the value expected when the call throws nothing, which lets accepted and
        // refused rows share one comparison.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 aceito ? SemExcecao() : u"Informe um desconto máximo entre 0% e 100%."_s);
        // The accepted texts hold no thousands groups, so changing a comma into a point is enough
        // to get the expected number.
        if (aceito)
            QCOMPARE(dialogo->PrecoDigitado(preco, true).DescontoMaximo.Valor(),
                     TNumeroDecimal::DeTextoInvariante(QString(texto).replace(u',', u'.')));
    }

    void precoObrigatorio()
    {
        auto dialogo = Criar<TProdutoPrecoForm>();
        dialogo->MostrarPreco(TProdutoPreco{}, true, {Tabela(2, u"Varejo"_s, false)}, D("5"), QString());
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 u"Informe um preço de venda maior que zero."_s);
        auto semTabela = Criar<TProdutoPrecoForm>();
        semTabela->MostrarPreco(TProdutoPreco{}, true, {}, D("5"), QString());
        // The price is missing here as well, so this also fixes the order of the checks: the table
        // comes before the price.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { semTabela->AntesDeConfirmar(); }),
                 u"Informe a tabela de preço."_s);
    }

    // Two attributes: keys and descriptions in Cartesian order, the first attribute slowest.
    void combinacoesEmOrdem()
    {
        auto dialogo = Criar<TProdutoVariacoesForm>();
        TProdutoAtributo tamanho = Atributo(1, u"Tamanho"_s, {u"P"_s, u"M"_s});
        // A second P, with id 199 and inactive, sits between P and M. If it were offered, the list
        // would have three options and the ids and keys below would shift.
        tamanho.Opcoes.insert(1, tamanho.Opcoes.at(0));
        tamanho.Opcoes[1].Id = 199;
        tamanho.Opcoes[1].Ativo = false; // inactive: not offered
        const TProdutoAtributo cor = Atributo(2, u"Cor"_s, {u"AZ"_s, u"VM"_s});
        dialogo->MostrarModelo(u" Camiseta "_s, {tamanho, cor}, TProdutoModeloGravacao{});
        QCOMPARE(dialogo->lstAtributos->item(0)->text(), u"TAM - Tamanho"_s);
        QCOMPARE(dialogo->lstOpcoes->count(), 2);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->GerarCombinacoes(); }),
                 u"Adicione ao menos um atributo."_s);
        Adicionar(*dialogo, 0);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { Adicionar(*dialogo, 0); }),
                 u"Este atributo já foi selecionado."_s);
        Adicionar(*dialogo, 1);
        QCOMPARE(dialogo->grdAtributos->item(0, 1)->text(), u"Tamanho P, Tamanho M"_s);
        // Attributes were added but nothing was generated, so there is no combination to confirm
        // yet.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 u"Gere as combinações da grade."_s);
        dialogo->GerarCombinacoes();
        QStringList chaves;
        for (const TProdutoModeloCombinacao &combinacao : dialogo->Modelo().Combinacoes)
            chaves.append(combinacao.Chave);
        // The last attribute changes fastest, as in nested loops. The tests that count positions
        // in the selection rely on this order.
        QCOMPARE(chaves, (QStringList{u"P.AZ"_s, u"P.VM"_s, u"M.AZ"_s, u"M.VM"_s}));
        const TProdutoModeloCombinacao &primeira = dialogo->Modelo().Combinacoes.at(0);
        QCOMPARE(primeira.DescricaoProduto, u"Camiseta - Tamanho P - Cor AZ"_s);
        // The ids follow the order of the attributes, size first and colour second.
        QCOMPARE(primeira.IdsOpcoes, (QList<int>{101, 201}));
        // A generated combination has no product behind it yet, so its id is 0 and its internal
        // code is empty.
        QCOMPARE(primeira.IdProduto, 0);
        QVERIFY(primeira.CodigoInterno.isEmpty());

        // The matrix: sizes down, colours across, every cell ticked; a click unticks one.
        QVERIFY(dialogo->lstCombinacoes->isHidden() && !dialogo->grdMatriz->isHidden());
        // Two attributes fill the rows and columns of the matrix, so no filter is needed; filters
        // start with the third.
        QVERIFY(dialogo->pnlFiltros->isHidden());
        // Column 0 holds the row labels, so the options of the second attribute start at column 1
        // and VM is in column 2.
        QCOMPARE(dialogo->grdMatriz->horizontalHeaderItem(0)->text(), u"Tamanho / Cor"_s);
        QCOMPARE(dialogo->grdMatriz->horizontalHeaderItem(2)->text(), u"Cor VM"_s);
        QCOMPARE(dialogo->grdMatriz->item(1, 0)->text(), u"Tamanho M"_s);
        QCOMPARE(dialogo->grdMatriz->item(1, 2)->text(), u"\u2713"_s);
        dialogo->ClicarCelulaMatriz(1, 2);
        QCOMPARE(dialogo->grdMatriz->item(1, 2)->text(), QString());
        // Row 1 with the second colour is 1 × 2 + 1 = 3, the last of the four combinations.
        QCOMPARE(dialogo->CombinacoesSelecionadas(), (QList<bool>{true, true, true, false}));
        dialogo->ClicarCelulaMatriz(1, 0); // the row label is a header
        QCOMPARE(dialogo->CombinacoesSelecionadas(), (QList<bool>{true, true, true, false}));
        dialogo->AntesDeConfirmar();
        const TProdutoModeloGravacao modelo = dialogo->ModeloConfirmado();
        // Only the ticked combinations leave the dialog; the unticked one stays in the working
        // model but not in the confirmed copy.
        QCOMPARE(modelo.Combinacoes.size(), 3);
        QVERIFY(modelo.Configurar && modelo.TrabalhaVariacoes);
        // Only cells with a tick are clicked, because a click on an empty one would tick it again.
        // The cell emptied above is passed over, and at the end nothing is selected.
        for (int coluna = 1; coluna <= 2; ++coluna)
            for (int linha = 0; linha <= 1; ++linha)
                if (!dialogo->grdMatriz->item(linha, coluna)->text().isEmpty())
                    dialogo->ClicarCelulaMatriz(linha, coluna);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); }),
                 u"Selecione ao menos uma combinação para criar."_s);
    }

    // 10 × 10 × 20 options give exactly 2,000 combinations; one more option fails and leaves none.
    void limiteDeCombinacoes()
    {
        auto dialogo = Criar<TProdutoVariacoesForm>();
        // The third attribute has 21 options, so one box decides between 2,000 and 2,100
        // combinations.
        dialogo->MostrarModelo(u"Peça"_s,
                               {Atributo(1, u"Tamanho"_s, Codigos(10)), Atributo(2, u"Cor"_s, Codigos(10)),
                                Atributo(3, u"Estampa"_s, Codigos(21))},
                               TProdutoModeloGravacao{});
        Adicionar(*dialogo, 0);
        Adicionar(*dialogo, 1);
        dialogo->lstAtributos->setCurrentRow(2);
        // Index 20 is the twenty-first option. It has to be unticked after selecting the row,
        // which fills the list, and before adding, which reads it.
        dialogo->lstOpcoes->item(20)->setCheckState(Qt::Unchecked);
        dialogo->AdicionarAtributo();
        dialogo->GerarCombinacoes();
        QCOMPARE(dialogo->Modelo().Combinacoes.size(), 2000);
        // The key of the last combination ends in 20, which confirms that the unticked option was
        // left out and that the order runs to the end.
        QCOMPARE(dialogo->Modelo().Combinacoes.constLast().Chave, u"10.10.20"_s);
        QCOMPARE(dialogo->CombinacoesSelecionadas().size(), 2000);
        // Three attributes less the two shown as rows and columns leave one filter.
        QCOMPARE(dialogo->Filtros().size(), 1);

        dialogo->grdAtributos->setCurrentCell(2, 0);
        // Removing an attribute discards the combinations, since they were built with an option of
        // it and no longer describe the grid.
        dialogo->RemoverAtributo();
        QVERIFY(dialogo->Modelo().Combinacoes.isEmpty());
        dialogo->lstAtributos->setCurrentRow(1); // another attribute, then back: the options are refilled
        dialogo->lstAtributos->setCurrentRow(2);
        QCOMPARE(dialogo->lstOpcoes->item(20)->checkState(), Qt::Checked);
        dialogo->AdicionarAtributo(); // the list now holds 10, 10 and 21 options
        // 10 × 10 × 21 = 2,100 is above the limit. Both lists have to be empty afterwards, so no
        // part of the result can be confirmed by mistake.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->GerarCombinacoes(); }),
                 u"A seleção gera mais de 2.000 combinações. Reduza as opções."_s);
        QVERIFY(dialogo->Modelo().Combinacoes.isEmpty());
        QVERIFY(dialogo->CombinacoesSelecionadas().isEmpty());
    }

    // Removing the second of three renumbers the third; a sixth attribute and one without ticked options are
    // refused.
    void atributosDoModelo()
    {
        auto dialogo = Criar<TProdutoVariacoesForm>();
        QList<TProdutoAtributo> atributos;
        for (int i = 1; i <= 6; ++i)
            atributos.append(Atributo(i, u"Atributo %1"_s.arg(i), {u"A"_s, u"B"_s}));
        dialogo->MostrarModelo(u"Peça"_s, atributos, TProdutoModeloGravacao{});
        // No row of the chosen attributes is selected yet, so there is nothing to remove.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->RemoverAtributo(); }),
                 u"Selecione o atributo a remover."_s);
        for (int i = 0; i < 3; ++i)
            Adicionar(*dialogo, i);
        dialogo->GerarCombinacoes();
        dialogo->grdAtributos->setCurrentCell(1, 0);
        dialogo->RemoverAtributo();
        QCOMPARE(dialogo->Modelo().Atributos.size(), 2);
        QCOMPARE(dialogo->Modelo().Atributos.at(0).Ordem, 1);
        // Attribute 3 moves into the second place and its order follows, leaving no gap after the
        // removal of attribute 2.
        QCOMPARE(dialogo->Modelo().Atributos.at(1).IdAtributo, 3);
        QCOMPARE(dialogo->Modelo().Atributos.at(1).Ordem, 2);
        QVERIFY(dialogo->Modelo().Combinacoes.isEmpty());
        // The matrix has to be cleared together with the combinations; ticks left over would refer
        // to entries that no longer exist.
        QCOMPARE(dialogo->grdMatriz->item(0, 1)->text(), QString());

        Adicionar(*dialogo, 3);
        Adicionar(*dialogo, 4);
        Adicionar(*dialogo, 1); // the removed one comes back as the fifth
        // The removal freed both the place and the attribute: number 2 can be chosen again and
        // goes to the end, not back to its old position.
        QCOMPARE(dialogo->Modelo().Atributos.size(), 5);
        QCOMPARE(dialogo->Modelo().Atributos.at(4).Ordem, 5);
        // Attribute 6 has not been chosen yet, so the refusal comes from the limit of five and not
        // from the check for repeated attributes.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { Adicionar(*dialogo, 5); }),
                 u"Uma grade pode usar no máximo cinco atributos."_s);

        // A fresh dialog, because the first one already holds five attributes and would refuse for
        // that reason. It opens with the first attribute selected, so its options can be unticked
        // at once.
        auto outro = Criar<TProdutoVariacoesForm>();
        outro->MostrarModelo(u"Peça"_s, atributos, TProdutoModeloGravacao{});
        for (int i = 0; i < outro->lstOpcoes->count(); ++i)
            outro->lstOpcoes->item(i)->setCheckState(Qt::Unchecked);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { outro->AdicionarAtributo(); }),
                 u"O atributo selecionado não possui opções ativas."_s);
        outro->lstAtributos->setCurrentRow(-1);
        // Without a selected attribute the request for one comes first, although no option is
        // ticked either.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { outro->AdicionarAtributo(); }),
                 u"Selecione um atributo."_s);
    }

    // A model with stored combinations opens with all selected; unticking one drops it from the result.
    void modeloGuardado()
    {
        TProdutoModeloGravacao modelo;
        modelo.Atributos = {
            {1, u"TAM"_s, u"Tamanho"_s, 1, {{101, u"P"_s, u"Pequeno"_s}, {102, u"M"_s, u"Médio"_s}}}};
        modelo.Combinacoes = {{70, u"Camiseta - Pequeno"_s, u"SKU70"_s, u"P"_s, {101}},
                              {71, u"Camiseta - Médio"_s, u"SKU71"_s, u"M"_s, {102}}};
        auto dialogo = Criar<TProdutoVariacoesForm>();
        // No attribute is offered, so what appears can only come from the stored model. A single
        // attribute cannot form a matrix, and the combinations are shown as a list with tick
        // boxes.
        dialogo->MostrarModelo(u"Camiseta"_s, {}, modelo);
        QCOMPARE(dialogo->CombinacoesSelecionadas(), (QList<bool>{true, true}));
        QVERIFY(!dialogo->lstCombinacoes->isHidden());
        QCOMPARE(dialogo->lstCombinacoes->count(), 2);
        QCOMPARE(dialogo->lstCombinacoes->item(1)->text(), u"Camiseta - Médio"_s);
        dialogo->lstCombinacoes->item(0)->setCheckState(Qt::Unchecked);
        dialogo->AntesDeConfirmar();
        const TProdutoModeloGravacao resultado = dialogo->ModeloConfirmado();
        QCOMPARE(resultado.Combinacoes.size(), 1);
        // The combination that stays keeps its product id and internal code, so a stored product
        // is not mistaken for a new one.
        QCOMPARE(resultado.Combinacoes.at(0).IdProduto, 71);
        QCOMPARE(resultado.Combinacoes.at(0).CodigoInterno, u"SKU71"_s);

        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal(int(QDialog::Rejected));
        // A copy to pass by reference: after a rejection it must still have both combinations and
        // must not be marked as configured.
        TProdutoModeloGravacao intocado = modelo;
        QVERIFY(!TProdutoVariacoesForm::Execute(nullptr, u"Camiseta"_s, {}, intocado));
        QCOMPARE(intocado.Combinacoes.size(), 2);
        QVERIFY(!intocado.Configurar);
    }

    // The filters on the 792-pixel strip: their designed width while it holds them and their items; else each
    // what its items need and a share of what is left, filling the strip; proportionally only when even the
    // needs do not fit.
    void largurasDosFiltros_data()
    {
        QTest::addColumn<QList<int>>("necessarias");
        QTest::addColumn<QList<int>>("esperadas");
        // 294 is the designed width. One filter that needs 200 gets it and the rest of the strip
        // stays empty.
        QTest::newRow("um filtro, no desenho") << QList<int>{200} << QList<int>{294};
        // Two filters and a gap of 16 take 604 of the 792 pixels. A need of exactly 294 still
        // counts as fitting the design.
        QTest::newRow("dois filtros, no desenho") << QList<int>{200, 294} << QList<int>{294, 294};
        // Three designed filters with two gaps would take 914. Without the gaps 760 pixels remain;
        // the needs add up to 700, and the 60 left over are shared as 20 for each filter.
        QTest::newRow("três não cabem no desenho: pelo que cada um precisa")
            << QList<int>{200, 200, 300} << QList<int>{220, 220, 320};
        // 350 is more than the design allows. With one gap 776 pixels remain, 326 more than the
        // 450 needed, so each filter gains 163: 513 and 263.
        QTest::newRow("um texto mais largo que o desenho") << QList<int>{350, 100} << QList<int>{513, 263};
        // 1,200 needed against 760 available. A third would be 253.33, so the first two are
        // rounded down and the last takes the remainder, and the strip is filled to the pixel.
        QTest::newRow("nem o que precisam cabe: na proporção")
            << QList<int>{400, 400, 400} << QList<int>{253, 253, 254};
        // An empty list must give an empty list, without dividing by the number of filters.
        QTest::newRow("sem filtros") << QList<int>{} << QList<int>{};
    }

    void largurasDosFiltros()
    {
        QFETCH(QList<int>, necessarias);
        QFETCH(QList<int>, esperadas);
        QCOMPARE(LargurasFiltrosVariacoes(necessarias, 792), esperadas);
    }

    // Five attributes, the last with a long name: a third of the strip would cut its filter's items, while
    // the short ones have room to spare. Each filter shows its items whole in the strip.
    void filtrosLongosInteiros()
    {
        auto dialogo = Criar<TProdutoVariacoesForm>();
        QList<TProdutoAtributo> atributos;
        // The first two attributes become rows and columns, so the filters are Cor, Gola and
        // Comprimento, with the longest name last.
        for (const QString &nome :
             {u"Tamanho"_s, u"Cor predominante"_s, u"Cor"_s, u"Gola"_s, u"Comprimento"_s})
            atributos.append(Atributo(int(atributos.size()) + 1, nome, {u"A"_s, u"B"_s}));
        dialogo->MostrarModelo(u"Camiseta"_s, atributos, TProdutoModeloGravacao{});
        for (int i = 0; i < 5; ++i)
            Adicionar(*dialogo, i);
        dialogo->GerarCombinacoes();
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo.get()));
        QCOMPARE(dialogo->Filtros().size(), 3);
        // Makes sure the case is still a hard one: the last filter has to need more than an equal
        // third, where 32 is the two gaps of 16. Otherwise the checks below would pass with equal
        // widths too.
        QVERIFY(dialogo->Filtros().constLast()->LarguraParaOsItens() >
                (dialogo->pnlFiltros->width() - 32) / 3);
        int fim = 0;
        for (const TCampoLista *filtro : dialogo->Filtros()) {
            // The filter must be at least as wide as its items need, and the text it shows must be
            // the full one, not a shortened version.
            QVERIFY2(filtro->LarguraParaOsItens() <= filtro->width(), qPrintable(filtro->currentText()));
            QCOMPARE(filtro->TextoMostrado(), filtro->currentText());
            QVERIFY(filtro->x() >= fim);
            // In Qt right() is the last pixel inside the rectangle, so one is added to reach the
            // first free pixel, then the gap of 16. The next filter may not start before that.
            fim = filtro->geometry().right() + 1 + 16;
        }
        // The gap added after the last filter is taken off again before comparing with the width
        // of the strip.
        QVERIFY(fim - 16 <= dialogo->pnlFiltros->width());
    }

    // Three attributes: a cell ticks only the combination of the option chosen in the third's filter.
    void matrizComFiltro()
    {
        auto dialogo = Criar<TProdutoVariacoesForm>();
        dialogo->MostrarModelo(u"Peça"_s,
                               {Atributo(1, u"Tamanho"_s, {u"P"_s, u"M"_s}),
                                Atributo(2, u"Cor"_s, {u"AZ"_s, u"VM"_s}),
                                Atributo(3, u"Tecido"_s, {u"AL"_s, u"PO"_s, u"LI"_s})},
                               TProdutoModeloGravacao{});
        for (int i = 0; i < 3; ++i)
            Adicionar(*dialogo, i);
        dialogo->GerarCombinacoes();
        // 2 × 2 × 3 options.
        QCOMPARE(dialogo->Modelo().Combinacoes.size(), 12);
        QVERIFY(!dialogo->pnlFiltros->isHidden());
        // The grid makes room for the filter strip and starts 55 pixels below its top.
        QCOMPARE(dialogo->grdMatriz->y(), dialogo->pnlFiltros->y() + 49 + 6);
        QCOMPARE(dialogo->Filtros().size(), 1);
        TCampoLista *filtro = dialogo->Filtros().at(0);
        QCOMPARE(filtro->count(), 3);
        // An item shows the attribute's name and then the option's description, which the helper
        // builds from the same name; hence the repeated word.
        QCOMPARE(filtro->itemText(1), u"Tecido: Tecido PO"_s);
        QCOMPARE(filtro->width(), 294);
        // Chooses PO. From here the matrix shows and changes only the combinations with that
        // option.
        filtro->setCurrentIndex(1);
        // Row 0 is P and column 2 is VM; column 0 holds the labels.
        dialogo->ClicarCelulaMatriz(0, 2);
        // Only P.VM.PO (index 0*6 + 1*3 + 1 = 4) was unticked.
        QList<bool> esperado(12, true);
        esperado[4] = false;
        QCOMPARE(dialogo->CombinacoesSelecionadas(), esperado);
        QCOMPARE(dialogo->grdMatriz->item(0, 2)->text(), QString());
        // Back on the first option the same cell stands for P.VM.AL, which was not touched, so its
        // tick is there again. The cells have to be redrawn whenever the filter changes.
        filtro->setCurrentIndex(0);
        QCOMPARE(dialogo->grdMatriz->item(0, 2)->text(), u"\u2713"_s);
        filtro->setCurrentIndex(-1); // no choice matches nothing
        QCOMPARE(dialogo->grdMatriz->item(0, 1)->text(), QString());
        // Without a choice in the filter the cell stands for no combination, so the click must
        // leave the selection as it was.
        dialogo->ClicarCelulaMatriz(0, 1);
        QCOMPARE(dialogo->CombinacoesSelecionadas(), esperado);
    }
};

// The dialogs widen within the screen they open on, and the layout check measures them against the screen the
// program is designed for: they are tried on one of that size.
QUELVORA_TESTE_MAIN_TELA_DE_PROJETO(tst_produto_dialogos, TTesteProdutoDialogos, QApplication)

} // namespace tst_produto_dialogos

#include "tst_produto_dialogos.moc"
