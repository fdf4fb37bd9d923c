/*
 * Exercises the payment term page, its three line dialogs and the JSON reading and writing of a
 * term, with no real server. The JSON and dialog tests call the code directly. The page tests
 * register scripted HTTP replies, open the page, drive it with keys and button methods, and then
 * compare grids, lists and the body of the last request. Replies have to be routed before the page
 * opens, and a dialog's answer queued before the click that opens that dialog. Each test builds
 * its own page and dialogs, so nothing carries over from one to the next.
 */
#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/condicao_pagamento_antecipacao_form.h"
#include "catalog/condicao_pagamento_faixa_form.h"
#include "catalog/condicao_pagamento_form.h"
#include "catalog/condicao_pagamento_parcela_form.h"
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/json/json.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/grade.h"
#include "framework/ui/secao_linhas.h"
#include "tests/catalog/dialogo_item_teste.h"
#include "tests/catalog/pagina_cadastro_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QListWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_condicao_pagamento {

namespace {

// Only the id, the description and the active flag vary. ADescricao is pasted without escaping, so
// a quote or backslash in it would produce invalid JSON.
QByteArray Forma(int AId, const char *ADescricao, bool AAtivo)
{
    return "{\"id_forma_pagamento\":" + QByteArray::number(AId) + ",\"uuid_forma_pagamento\":\"f\"," +
           "\"descricao_forma_pagamento\":\"" + ADescricao +
           "\",\"tipo_forma_pagamento\":\"D\",\"codigo_fiscal\":\"01\",\"permite_troco\":false," +
           "\"aceita_entrada\":true,\"aceita_saida\":true,\"ativo\":" + (AAtivo ? "true" : "false") +
           ",\"versao\":1}";
}

// A term with the given lists (JSON text of each array).
QByteArray Condicao(int AId, const QByteArray &AFormas, const QByteArray &AFaixas,
                    const QByteArray &AAntecipacoes = "[]")
{
    // The fixed values come back in expectations: 50.00, 3 and version 4 are what
    // formasInativasMantidas looks for in the grid and in the PUT body, so changing them here
    // means changing them there. The three lists are pasted as they are and must bring their own
    // brackets.
    return "{\"id_condicao_pagamento\":" + QByteArray::number(AId) +
           ",\"uuid_condicao_pagamento\":\"c\",\"descricao_condicao_pagamento\":\"Prazo\","
           "\"valor_minimo_venda\":\"50.00\",\"dias_tolerancia\":3,\"ativo\":true,\"versao\":4,"
           "\"formas_aceitas\":" +
           AFormas + ",\"antecipacoes\":" + AAntecipacoes + ",\"faixas\":" + AFaixas + "}";
}

// One range of the term's "faixas" array. AParcelas is the whole instalment array, brackets
// included; ranges are joined with commas by the caller.
QByteArray Faixa(int ADia, const QByteArray &AParcelas)
{
    return "{\"dia_limite\":" + QByteArray::number(ADia) + ",\"parcelas\":" + AParcelas + "}";
}

// One instalment carrying the whole 100%, so a range built with it already satisfies the exact-sum
// rule and does not stand in the way of a save.
const QByteArray GParcelaCheia = "[{\"numero_parcela\":1,\"dias_vencimento\":30,\"percentual_parcela\":"
                                 "\"100.0000\",\"dia_fixo_vencimento\":null}]";
// The route must match the page's request for the payment methods to the letter. It asks for
// inactive methods as well, which is how the page can show the name of an accepted method that is
// no longer active.
const QByteArray GFormasTodas = "/v1/formas-pagamento?somente_ativas=false&pesquisa=";

// Builds an answer for ResponderModal that fills in the instalment dialog and confirms it. The
// texts are captured by value because the answer runs later, when the dialog opens, after the
// caller's temporaries are gone.
std::function<int(QDialog *)> Parcela(const QString &ADias, const QString &APercentual)
{
    return ConfirmarCom<TCondicaoPagamentoParcelaForm>(
        [ADias, APercentual](TCondicaoPagamentoParcelaForm *AForm) {
            AForm->edtDiasVencimento->setText(ADias);
            AForm->edtPercentual->setText(DecimalLocal(APercentual));
        });
}

// Reads one column from top to bottom. QTableWidget returns null for a cell that was never given
// an item, and such a cell becomes an empty string, so a missing cell and a blank one compare as
// equal.
QStringList LinhasGrade(const QTableWidget *AGrade, int AColuna)
{
    QStringList linhas;
    for (int linha = 0; linha < AGrade->rowCount(); ++linha)
        linhas.append(AGrade->item(linha, AColuna) ? AGrade->item(linha, AColuna)->text() : QString());
    return linhas;
}

// Returns the texts in the list's own order, so a comparison checks the position of the entries as
// well as their presence. With ASomenteMarcados, entries that are not fully checked are left out.
QStringList ItensLista(const QListWidget *ALista, bool ASomenteMarcados)
{
    QStringList itens;
    for (int i = 0; i < ALista->count(); ++i)
        if (!ASomenteMarcados || ALista->item(i)->checkState() == Qt::Checked)
            itens.append(ALista->item(i)->text());
    return itens;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot named with the
// suffix _data supplies the rows for the slot of the same name. The class has no fields, so the
// slots share nothing. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class TTesteCondicaoPagamento final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The range, instalment and discount dialogs as they open: no caption cut, no control over another.
    void semCortesNaDisposicao()
    {
        // The helper returns its findings as text, so a failing comparison prints what is wrong
        // with the dialog and not merely that something is.
        QCOMPARE(DefeitosDoDialogo<TCondicaoPagamentoFaixaForm>(), QString());
        QCOMPARE(DefeitosDoDialogo<TCondicaoPagamentoParcelaForm>(), QString());
        QCOMPARE(DefeitosDoDialogo<TCondicaoPagamentoAntecipacaoForm>(), QString());
    }

    // A null fixed day reads 0 and is written back as null, 10 stays 10; the arrays are always written,
    // percentages with 4 places and the minimum with 2: the written term is the read one byte for byte.
    void diaFixoNuloSobreviveLeituraEEscrita()
    {
        // The members stand in the order in which the writer emits them, because the final
        // comparison is on raw bytes. The accepted methods are deliberately out of numeric order,
        // [3,1], so that sorting them on the way in or out would be noticed.
        const QByteArray corpo =
            "{\"descricao_condicao_pagamento\":\"Prazo\",\"valor_minimo_venda\":\"0.00\",\"dias_tolerancia\":"
            "0,"
            "\"ativo\":true,\"versao\":2,\"formas_aceitas\":[3,1],\"antecipacoes\":[{\"sequencia\":1,"
            "\"dias_antecipacao\":5,\"percentual_desconto\":\"1.5000\"}],\"faixas\":[{\"dia_limite\":31,"
            "\"parcelas\":[{\"numero_parcela\":1,\"dias_vencimento\":0,\"percentual_parcela\":\"60.0000\","
            "\"dia_fixo_vencimento\":null},{\"numero_parcela\":2,\"dias_vencimento\":30,\"percentual_"
            "parcela\":"
            "\"40.0000\",\"dia_fixo_vencimento\":10}]}]}";
        // The id and the uuid belong to the text that is read but not to the text that is written.
        // They are therefore spliced in after the opening brace: left(1) is "{" and mid(1) is the
        // rest of the body.
        const TJSONValor lido = LerJSON(corpo.left(1) +
                                        "\"id_condicao_pagamento\":7,\"uuid_condicao_pagamento\":"
                                        "\"u\"," +
                                        corpo.mid(1));
        const TCondicaoPagamento condicao = LerCondicaoPagamentoJSON(lido);
        QCOMPARE(condicao.Faixas.at(0).Parcelas.at(0).DiaFixoVencimento, 0);
        QCOMPARE(condicao.Faixas.at(0).Parcelas.at(1).DiaFixoVencimento, 10);
        // Filled by position, so the values must follow the member order of the structure. Two
        // neighbours of compatible types could be swapped without a compile error, and only the
        // byte comparison below would show it.
        TCondicaoPagamentoGravacao gravacao{
            condicao.Descricao, condicao.ValorMinimoVenda, condicao.DiasTolerancia, condicao.Ativo,
            condicao.Versao,    condicao.FormasAceitas,    condicao.Antecipacoes,   condicao.Faixas};
        QCOMPARE(EscreverJSON(EscreverCondicaoPagamentoJSON(gravacao)), corpo);

        // A new term: version 0 and the three arrays, empty ones as [].
        QCOMPARE(EscreverJSON(EscreverCondicaoPagamentoJSON({u"Nova"_s, {}, 0, true, 0, {}, {}, {}})),
                 QByteArray("{\"descricao_condicao_pagamento\":\"Nova\",\"valor_minimo_venda\":\"0.00\","
                            "\"dias_tolerancia\":0,\"ativo\":true,\"versao\":0,\"formas_aceitas\":[],"
                            "\"antecipacoes\":[],\"faixas\":[]}"));
    }

    // Lists absent, null or of another type read as none; a wrong element or a decimal with too many places
    // stops the read with the JSON reader's error.
    void leituraDasListas_data()
    {
        // Each row gives extra JSON members, the expected error and the expected number of ranges.
        // An empty error means the read succeeds; in the rows with an error the number is not
        // looked at.
        QTest::addColumn<QByteArray>("membros");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<int>("faixas");
        QTest::newRow("ausentes") << QByteArray() << QString() << 0;
        QTest::newRow("nulas") << QByteArray(",\"faixas\":null,\"formas_aceitas\":null") << QString() << 0;
        QTest::newRow("outro tipo") << QByteArray(",\"faixas\":{},\"antecipacoes\":\"x\"") << QString() << 0;
        // A range without its "parcelas" member is still read as a range, which is why 1 is
        // expected and not 0.
        QTest::newRow("faixa sem parcelas")
            << QByteArray(",\"faixas\":[{\"dia_limite\":31}]") << QString() << 1;
        QTest::newRow("forma não numérica")
            << QByteArray(",\"formas_aceitas\":[\"1\"]")
            << u"Um elemento do membro \"formas_aceitas\" do JSON não é do tipo "
               "esperado."_s
            << 0;
        QTest::newRow("faixa não objeto")
            << QByteArray(",\"faixas\":[31]")
            << u"Um elemento do membro \"faixas\" do JSON não é do tipo esperado."_s << 0;
        // 1.00001 has five decimal places where percentages carry four. It is refused, not rounded
        // to 1.0000, and the message names the JSON member at fault.
        QTest::newRow("percentual com 5 casas")
            << QByteArray(
                   ",\"antecipacoes\":[{\"sequencia\":1,\"dias_antecipacao\":1,\"percentual_desconto\":"
                   "\"1.00001\"}]")
            << u"Campo inválido: percentual_desconto."_s << 0;
    }
    void leituraDasListas()
    {
        QFETCH(QByteArray, membros);
        QFETCH(QString, falha);
        QFETCH(int, faixas);
        // The extra members are pasted after the last fixed one, so each non-empty row has to
        // begin with a comma. The null description is also part of the test: it must be read as an
        // empty string.
        const TJSONValor objeto =
            LerJSON("{\"id_condicao_pagamento\":1,\"uuid_condicao_pagamento\":\"u\",\"descricao_condicao_"
                    "pagamento\":null,"
                    "\"valor_minimo_venda\":\"1.50\",\"dias_tolerancia\":0,\"ativo\":true,\"versao\":1" +
                    membros + "}");
        // The text was already parsed above, outside the lambda, so an exception caught here comes
        // from reading the term and not from malformed JSON. No term exists after a failure, hence
        // the early return.
        if (!falha.isEmpty()) {
            QCOMPARE(MensagemDaFalha<EJSONParseException>([&] { LerCondicaoPagamentoJSON(objeto); }), falha);
            return;
        }
        const TCondicaoPagamento condicao = LerCondicaoPagamentoJSON(objeto);
        QCOMPARE(condicao.Faixas.size(), faixas);
        QVERIFY(condicao.FormasAceitas.isEmpty() && condicao.Antecipacoes.isEmpty());
        QCOMPARE(condicao.Descricao, QString());
    }

    // Each dialog refuses what its rules refuse, with the rule's message, and stays open.
    void dialogos_data()
    {
        QTest::addColumn<int>("dialogo"); // 0 range, 1 instalment, 2 discount
        // The texts to type, in the order the test reads them: the limit day for a range; days,
        // percentage and fixed day for an instalment; days and percentage for a discount. A row
        // with too few would make at() go out of range.
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("mensagem"); // empty: confirmed
        // Shared by two rows. An empty day breaks only this rule, while 31 breaks two at once: it
        // lies outside 1 to 30 and it is already taken, so both messages are expected, joined by a
        // line break.
        const QString dia130 = u"Informe um dia entre 1 e 30. O restante do mês fica na última faixa."_s;
        QTest::newRow("faixa 15") << 0 << QStringList{u"15"_s} << QString();
        // The day-31 range is always among the days used.
        QTest::newRow("faixa 31") << 0 << QStringList{u"31"_s}
                                  << dia130 + u"\r\nJá existe uma faixa com esse dia limite."_s;
        QTest::newRow("faixa vazia") << 0 << QStringList{QString()} << dia130;
        QTest::newRow("faixa usada") << 0 << QStringList{u"10"_s}
                                     << u"Já existe uma faixa com esse dia limite."_s;
        // Zero days and a full 100% are both the accepted ends of their ranges: an instalment may
        // be due on the day of the sale and may cover everything.
        QTest::newRow("parcela à vista de 100") << 1 << QStringList{u"0"_s, u"100"_s, QString()} << QString();
        QTest::newRow("parcela sem dias") << 1 << QStringList{QString(), u"50"_s, QString()}
                                          << u"Informe os dias de vencimento, a partir de zero."_s;
        // 33,33333 lies between 0 and 100 and is refused only for its fifth decimal place, with
        // the same message as a value out of range.
        QTest::newRow("parcela 5 casas") << 1 << QStringList{u"30"_s, u"33,33333"_s, QString()}
                                         << u"Informe um percentual maior que zero e no máximo 100."_s;
        // The smallest excess that four decimal places can express, which pins the upper limit at
        // exactly 100.
        QTest::newRow("parcela acima de 100") << 1 << QStringList{u"30"_s, u"100,0001"_s, QString()}
                                              << u"Informe um percentual maior que zero e no máximo 100."_s;
        QTest::newRow("parcela dia 32") << 1 << QStringList{u"30"_s, u"10"_s, u"32"_s}
                                        << u"O dia fixo deve ficar entre 1 e 31, ou vazio."_s;
        QTest::newRow("parcela dia 31") << 1 << QStringList{u"30"_s, u"10"_s, u"31"_s} << QString();
        // 99,9999 is the largest four-place value below 100. The next row shows that 100 itself is
        // refused, unlike for an instalment, where 100 is valid.
        QTest::newRow("desconto 99,9999") << 2 << QStringList{u"5"_s, u"99,9999"_s} << QString();
        QTest::newRow("desconto 100")
            << 2 << QStringList{u"5"_s, u"100"_s} << u"Informe um desconto maior que zero e menor que 100."_s;
        // A discount needs at least one day in advance, whereas an instalment accepts zero days.
        // The two dialogs do not share this rule.
        QTest::newRow("desconto 0 dias") << 2 << QStringList{u"0"_s, u"2"_s}
                                         << u"Informe quantos dias antes do vencimento o desconto vale."_s;
    }
    void dialogos()
    {
        QFETCH(int, dialogo);
        QFETCH(QStringList, campos);
        QFETCH(QString, mensagem);
        // Held through the common base class so that the three kinds of dialog share the
        // confirming and checking below. The dialogs are created without a parent, which leaves
        // this pointer as their only owner.
        std::unique_ptr<TfrmFormBaseAuxiliar> form;
        if (dialogo == 0) {
            auto *faixa = CriarFormulario<TCondicaoPagamentoFaixaForm>(nullptr);
            form.reset(faixa);
            // The second argument is the list of days already in use. It is what makes 10 and 31
            // count as duplicates in the rows above, while 15 is free.
            faixa->MostrarDia(0, {10, 31});
            faixa->edtDiaLimite->setText(campos.at(0));
        } else if (dialogo == 1) {
            auto *parcela = CriarFormulario<TCondicaoPagamentoParcelaForm>(nullptr);
            form.reset(parcela);
            parcela->edtDiasVencimento->setText(campos.at(0));
            parcela->edtPercentual->setText(DecimalLocal(campos.at(1)));
            parcela->edtDiaFixo->setText(campos.at(2));
        } else {
            auto *antecipacao = CriarFormulario<TCondicaoPagamentoAntecipacaoForm>(nullptr);
            form.reset(antecipacao);
            antecipacao->edtDias->setText(campos.at(0));
            antecipacao->edtPercentual->setText(DecimalLocal(campos.at(1)));
        }
        // The click has to happen while the dialog is running, so it is handed over as a function.
        // A valid dialog closes itself as accepted; for one that refuses and stays open, the
        // result is Rejected.
        const int resultado = Conduzir(form.get(), [](QDialog *ADialogo) {
            QTest::mouseClick(static_cast<TfrmFormBaseAuxiliar *>(ADialogo)->btnConfirmar(), Qt::LeftButton);
        });
        QCOMPARE(resultado, mensagem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Compares the complete list, so an additional message fails the test too. Two rules
        // broken by the same field count as one entry, with their texts joined.
        QCOMPARE(MensagensValidacao(form.get()), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }

    // A new instalment opens with what is still missing of the range; with nothing missing the field is
    // empty; an empty fixed day is saved as none.
    void parcelaNovaComRestante()
    {
        TDialogosRoteirizadosInstalados dialogos;
        QString mostrado;
        // Notes what the percentage field holds on opening and gives up without typing anything,
        // so Execute must report false.
        dialogos->ResponderModal([&mostrado](QDialog *ADialogo) {
            mostrado = static_cast<TCondicaoPagamentoParcelaForm *>(ADialogo)->edtPercentual->text();
            return int(QDialog::Rejected);
        });
        // The number is set by the caller and is not among the fields the answers fill in. The
        // checks at the end expect it to be still 2 after the dialog was confirmed.
        TCondicaoPagamentoParcela parcela;
        parcela.Numero = 2;
        // The last argument is the percentage still missing from the range: 40 must appear as
        // "40", without trailing decimal places.
        QVERIFY(
            !TCondicaoPagamentoParcelaForm::Execute(nullptr, parcela, true, TNumeroDecimal::DeInteiro(40)));
        QCOMPARE(mostrado, u"40"_s);
        // The field has to be read before the call to Parcela, which overwrites it with 12,5 and
        // then confirms.
        dialogos->ResponderModal([&mostrado](QDialog *ADialogo) {
            mostrado = static_cast<TCondicaoPagamentoParcelaForm *>(ADialogo)->edtPercentual->text();
            return Parcela(u"30"_s, u"12,5"_s)(ADialogo);
        });
        // With zero missing the field opens empty instead of showing 0, a percentage the dialog
        // would refuse anyway.
        QVERIFY(TCondicaoPagamentoParcelaForm::Execute(nullptr, parcela, true, TNumeroDecimal::Zero()));
        QCOMPARE(mostrado, QString());
        QCOMPARE(parcela.Numero, 2);
        QCOMPARE(parcela.DiasVencimento, 30);
        QCOMPARE(parcela.Percentual, TNumeroDecimal::DeTextoInvariante(u"12.5"_s));
        QCOMPARE(parcela.DiaFixoVencimento, 0);
    }

    // Every range must add up to exactly 100: three thirds of 33.3333 are refused, 33.3334 + 33.3333
    // + 33.3333 pass and are sent as typed. A term without instalments is refused too.
    void somaExataDeCemPorCento_data()
    {
        QTest::addColumn<QStringList>("percentuais");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("sem parcelas") << QStringList() << false;
        // Three times 33.3333 is 99.9999, short by 0.0001. The refusal shows that the sum is
        // compared exactly, with no tolerance for rounding.
        QTest::newRow("3 x 33,3333") << QStringList{u"33,3333"_s, u"33,3333"_s, u"33,3333"_s} << false;
        QTest::newRow("33,3334 + 2 x 33,3333")
            << QStringList{u"33,3334"_s, u"33,3333"_s, u"33,3333"_s} << true;
    }
    void somaExataDeCemPorCento()
    {
        QFETCH(QStringList, percentuais);
        QFETCH(bool, aceito);
        TPaginaCadastroTeste<TCondicaoPagamentoForm> pagina;
        pagina.Servidor().Rotear(
            "GET", GFormasTodas,
            TRespostaRoteirizada::Json(200, "{\"dados\":[" + Forma(1, "Dinheiro", true) + "]}"));
        // The reply describes a different term, with id 8 and one full instalment. The test judges
        // the request that was sent and the page's state afterwards, not the reply's content.
        pagina.Servidor().Rotear(
            "POST", "/v1/condicoes-pagamento",
            TRespostaRoteirizada::Json(201, Condicao(8, "[]", "[" + Faixa(31, GParcelaCheia) + "]")));
        pagina.Abrir();
        TDialogosRoteirizadosInstalados dialogos;
        pagina.Tecla(Qt::Key_F2);
        // Even before anything is typed, a new term already holds the range for the rest of the
        // month, although the option for several ranges is off.
        QCOMPARE(LinhasGrade(pagina->FSecaoFaixas->Grade(), 0), QStringList{u"Restante do mês"_s});
        QVERIFY(!pagina->chkUsaFaixas->isChecked());
        QCOMPARE(ItensLista(pagina->lstFormas, false), QStringList{u"Dinheiro"_s});
        pagina->edtDescricao->setText(u"30/60/90"_s);
        // Gives the instalments 30, 60 and 90 days, the values expected in the body further down.
        int dias = 30;
        for (const QString &percentual : percentuais) {
            // The answer is queued first because the button method opens the dialog and returns
            // only once that dialog has been answered.
            dialogos->ResponderModal(Parcela(QString::number(dias), percentual));
            dias += 30;
            pagina->btnAdicionarParcelasClick();
        }
        // Nothing left in the queue means that each button call really opened a dialog, so the sum
        // tested below is made of all the percentages in the row.
        QCOMPARE(dialogos->RespostasPendentes(), 0);
        // Opening the page has already sent requests, so a refused save is recognised by the count
        // not moving, not by it being zero.
        const int antes = pagina.QuantidadeRequisicoes();
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        if (!aceito) {
            QCOMPARE(pagina.QuantidadeRequisicoes(), antes);
            QCOMPARE(MensagensValidacao(pagina.operator->()),
                     QStringList{u"Cada faixa precisa de parcelas somando exatamente 100%."_s});
            // After the refusal the page is still including the term, so the user can correct it.
            QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
            return;
        }
        // The last request must be the POST itself. The instalments are numbered 1 to 3 in the
        // order they were added, and the larger 33.3334 stays on the first one.
        QCOMPARE(pagina.Ultima().Corpo,
                 QByteArray("{\"descricao_condicao_pagamento\":\"30/60/90\",\"valor_minimo_venda\":\"0.00\","
                            "\"dias_tolerancia\":0,\"ativo\":true,\"versao\":0,\"formas_aceitas\":[],"
                            "\"antecipacoes\":[],\"faixas\":[{\"dia_limite\":31,\"parcelas\":["
                            "{\"numero_parcela\":1,\"dias_vencimento\":30,\"percentual_parcela\":\"33.3334\","
                            "\"dia_fixo_vencimento\":null},"
                            "{\"numero_parcela\":2,\"dias_vencimento\":60,\"percentual_parcela\":\"33.3333\","
                            "\"dia_fixo_vencimento\":null},"
                            "{\"numero_parcela\":3,\"dias_vencimento\":90,\"percentual_parcela\":\"33.3333\","
                            "\"dia_fixo_vencimento\":null}]}]}"));
        QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    }

    // The day-31 range always exists, sorted last, and can be neither changed nor removed; a term read
    // without it gets it; a new range takes a day the others do not use; removing an instalment renumbers the
    // rest.
    void faixaDoDia31()
    {
        TPaginaCadastroTeste<TCondicaoPagamentoForm> pagina;
        pagina.Servidor().Rotear("GET", GFormasTodas, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        // The instalments add up to 50 + 25 + 25 = 100 and differ in their days: 10, 20 and 30.
        // The last one alone has a fixed day, so it can be recognised after the removal further
        // down.
        const QByteArray tresParcelas =
            "[{\"numero_parcela\":1,\"dias_vencimento\":10,\"percentual_parcela\":\"50.0000\",\"dia_fixo_"
            "vencimento\":"
            "null},{\"numero_parcela\":2,\"dias_vencimento\":20,\"percentual_parcela\":\"25.0000\","
            "\"dia_fixo_vencimento\":null},{\"numero_parcela\":3,\"dias_vencimento\":30,\"percentual_"
            "parcela\":"
            "\"25.0000\",\"dia_fixo_vencimento\":5}]";
        // Day 20 comes before day 5 and day 31 is absent, so the page has to both sort the ranges
        // and add the missing one.
        const QByteArray semFinal =
            Condicao(3, "[]", "[" + Faixa(20, tresParcelas) + "," + Faixa(5, GParcelaCheia) + "]");
        pagina.Servidor().Rotear("GET", "/v1/condicoes-pagamento?somente_ativas=false&pesquisa=",
                                 TRespostaRoteirizada::Json(200, "{\"dados\":[" + semFinal + "]}"));
        pagina.Servidor().Rotear("GET", "/v1/condicoes-pagamento/3",
                                 TRespostaRoteirizada::Json(200, semFinal));
        pagina.Abrir();
        // F5 runs the query and F4 opens the term found for editing, which is why both the list
        // and the single term are routed above.
        pagina.Tecla(Qt::Key_F5);
        pagina.Tecla(Qt::Key_F4);
        QCOMPARE(pagina->EstadoCrud(), ecEditando);
        QTableWidget *faixas = pagina->FSecaoFaixas->Grade();
        QCOMPARE(LinhasGrade(faixas, 0),
                 (QStringList{u"Até o dia 5"_s, u"Até o dia 20"_s, u"Restante do mês"_s}));
        // The range the page added starts without instalments, while the other two keep theirs
        // after being sorted.
        QCOMPARE(LinhasGrade(faixas, 1),
                 (QStringList{u"1 parcela(s)"_s, u"3 parcela(s)"_s, u"0 parcela(s)"_s}));
        QVERIFY(pagina->chkUsaFaixas->isChecked());

        faixas->setCurrentCell(2, 0);
        // The button methods are called directly, so the exception comes straight back to the
        // helper that reads its message instead of passing through Qt's event handling.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { pagina->btnAlterarFaixasClick(); }),
                 u"A faixa que vai até o dia 31 é fixa: ela atende o restante do mês."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { pagina->btnRemoverFaixasClick(); }),
                 u"A faixa que vai até o dia 31 não pode ser excluída: ela atende o restante do mês."_s);

        TDialogosRoteirizadosInstalados dialogos;
        // Records whether the dialog is still visible after the first confirmation. True means the
        // day was refused.
        QList<int> usados;
        // Tries two days in the same dialog: 20 is already used by a range of this term, and 15 is
        // free, so the second click closes it.
        dialogos->ResponderModal([&usados](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&usados](QDialog *AAberto) {
                auto *dialogo = static_cast<TCondicaoPagamentoFaixaForm *>(AAberto);
                dialogo->edtDiaLimite->setText(u"20"_s);
                QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
                usados.append(dialogo->isVisible());
                dialogo->edtDiaLimite->setText(u"15"_s);
                QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            });
        });
        pagina->btnAdicionarFaixasClick();
        QCOMPARE(usados, QList<int>{true}); // 20 refused while 15 passes
        QCOMPARE(LinhasGrade(faixas, 0),
                 (QStringList{u"Até o dia 5"_s, u"Até o dia 15"_s, u"Até o dia 20"_s, u"Restante do mês"_s}));

        // The range of day 20: its second instalment removed, the rest renumbered 1 and 2.
        faixas->setCurrentCell(2, 0);
        // After 15 was added, the rows are 5, 15, 20 and 31, so row 2 is now day 20. Selecting a
        // row in the ranges grid decides which instalments the other grid shows and the buttons
        // act on.
        QCOMPARE(pagina->IndiceFaixa(), 2);
        pagina->FSecaoParcelas->Grade()->setCurrentCell(1, 0);
        pagina->btnRemoverParcelasClick();
        QCOMPARE(LinhasGrade(pagina->FSecaoParcelas->Grade(), 0), (QStringList{u"1"_s, u"2"_s}));
        // The instalment of 20 days is gone. The one without a fixed day shows a blank cell, and
        // the former third, with fixed day 5, has moved up to second place.
        QCOMPARE(LinhasGrade(pagina->FSecaoParcelas->Grade(), 3), (QStringList{QString(), u"Dia 5"_s}));
        QCOMPARE(pagina->Faixas().at(2).Parcelas.at(1).DiasVencimento, 30);
    }

    // Turning the option off with several ranges asks first: No keeps the box ticked and every range; Yes
    // keeps only the day-31 range with its instalments. "Novo" afterwards asks nothing.
    void desmarcarFaixasPergunta_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("não") << false;
        QTest::newRow("sim") << true;
    }
    void desmarcarFaixasPergunta()
    {
        QFETCH(bool, sim);
        TPaginaCadastroTeste<TCondicaoPagamentoForm> pagina;
        pagina.Servidor().Rotear("GET", GFormasTodas, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        // The day-31 range has 45 days where the others have 30. That difference lets the check
        // after the question tell which range survived.
        const QByteArray tres = Condicao(
            3, "[]",
            "[" + Faixa(10, GParcelaCheia) + "," + Faixa(20, GParcelaCheia) + "," +
                Faixa(31, "[{\"numero_parcela\":1,\"dias_vencimento\":45,\"percentual_parcela\":\"100.0000\","
                          "\"dia_fixo_vencimento\":null}]") +
                "]");
        pagina.Servidor().Rotear("GET", "/v1/condicoes-pagamento?somente_ativas=false&pesquisa=",
                                 TRespostaRoteirizada::Json(200, "{\"dados\":[" + tres + "]}"));
        pagina.Servidor().Rotear("GET", "/v1/condicoes-pagamento/3", TRespostaRoteirizada::Json(200, tres));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F5);
        pagina.Tecla(Qt::Key_F4);
        TDialogosRoteirizadosInstalados dialogos;
        // The reply must be in place before the click, because the question is asked while the
        // click is being handled.
        if (sim)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        QTest::mouseClick(pagina->chkUsaFaixas, Qt::LeftButton);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().first().Texto,
                 u"Voltar para uma faixa só descarta as demais e as parcelas delas. Continuar?"_s);
        // On No the box has to be ticked again, since the click had already cleared it by the time
        // the question appeared.
        QCOMPARE(pagina->chkUsaFaixas->isChecked(), !sim);
        QCOMPARE(pagina->Faixas().size(), sim ? 1 : 3);
        QCOMPARE(pagina->Faixas().last().Parcelas.first().DiasVencimento, 45);
        // isHidden reports whether the widget itself was hidden, whatever the state of its
        // parents, so a section inside a parent that is not showing would not pass as hidden.
        QCOMPARE(pagina.operator->()->findChild<QWidget *>(u"pnlSecaoFaixas"_s)->isHidden(), sim);

        pagina.Tecla(Qt::Key_Escape);
        pagina.Tecla(Qt::Key_Escape);
        pagina.Tecla(Qt::Key_F2);
        // Still the single question from before: neither leaving the edited term with Escape nor
        // starting a new one asked again, although in the "não" case three ranges were dropped.
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QVERIFY(!pagina->chkUsaFaixas->isChecked());
        QCOMPARE(pagina->Faixas().size(), 1);
    }

    // Accepted methods that became inactive (or are no longer found) stay listed, ticked and marked
    // " (inativa)", so saving the term sends them back: a term whose methods are all inactive is not saved as
    // "accepts all". Unticking one drops it.
    void formasInativasMantidas()
    {
        TPaginaCadastroTeste<TCondicaoPagamentoForm> pagina;
        pagina.Servidor().Rotear("GET", GFormasTodas,
                                 TRespostaRoteirizada::Json(200, "{\"dados\":[" + Forma(1, "Dinheiro", true) +
                                                                     "," + Forma(2, "Cheque", false) + "," +
                                                                     Forma(3, "PIX", true) + "]}"));
        // Of the accepted methods, 2 is inactive and 9 does not exist in the list the server
        // returns. The two cases must end up treated alike.
        const QByteArray lida = Condicao(5, "[2,9]", "[" + Faixa(31, GParcelaCheia) + "]");
        pagina.Servidor().Rotear("GET", "/v1/condicoes-pagamento?somente_ativas=false&pesquisa=",
                                 TRespostaRoteirizada::Json(200, "{\"dados\":[" + lida + "]}"));
        pagina.Servidor().Rotear("GET", "/v1/condicoes-pagamento/5", TRespostaRoteirizada::Json(200, lida));
        pagina.Servidor().Rotear("PUT", "/v1/condicoes-pagamento/5", TRespostaRoteirizada::Json(200, lida));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F5);
        // The query grid: the minimum and the tolerance are numbers, right-aligned; the badge centred.
        QCOMPARE(pagina.Celula(0, 2), u"50"_s);
        QCOMPARE(pagina.Celula(0, 3), u"3 dia(s)"_s);
        QCOMPARE(AjusteDaGrade(pagina.Grade())->ColunasADireita(), (QList<int>{2, 3}));
        QCOMPARE(AjusteDaGrade(pagina.Grade())->ColunasCentralizadas(), QList<int>{4});
        pagina.Tecla(Qt::Key_F4);
        // Active methods come first, in the order the server gave them, followed by the accepted
        // ones that are inactive or unknown. Method 9 has no description to show, so its id is
        // used instead.
        QCOMPARE(ItensLista(pagina->lstFormas, false),
                 (QStringList{u"Dinheiro"_s, u"PIX"_s, u"Cheque (inativa)"_s,
                              u"Forma de pagamento 9 (inativa)"_s}));
        QCOMPARE(ItensLista(pagina->lstFormas, true),
                 (QStringList{u"Cheque (inativa)"_s, u"Forma de pagamento 9 (inativa)"_s}));
        QCOMPARE(pagina->FSecaoFormas->Resumo()->text(), u"2 forma(s) aceita(s)"_s);
        // The %1 is replaced by the accepted ids. The text is copied before each replacement,
        // because replace changes the array it is called on and the template is needed twice.
        const QByteArray esperado =
            "{\"descricao_condicao_pagamento\":\"Prazo\",\"valor_minimo_venda\":\"50.00\",\"dias_"
            "tolerancia\":3,"
            "\"ativo\":true,\"versao\":4,\"formas_aceitas\":[%1],\"antecipacoes\":[],\"faixas\":[{\"dia_"
            "limite\":31,"
            "\"parcelas\":[{\"numero_parcela\":1,\"dias_vencimento\":30,\"percentual_parcela\":\"100.0000\","
            "\"dia_fixo_vencimento\":null}]}]}";
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Corpo, QByteArray(esperado).replace("%1", "2,9"));

        // Ticked and unticked by the user: the list's order, the inactive one dropped.
        pagina.Tecla(Qt::Key_F4);
        // By position, item 1 is PIX and item 2 is the inactive Cheque. Ticking the former and
        // clearing the latter leaves ids 3 and 9 in list order, hence "3,9" in the second body.
        pagina->lstFormas->item(1)->setCheckState(Qt::Checked);
        pagina->lstFormas->item(2)->setCheckState(Qt::Unchecked);
        pagina.Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pagina.Ultima().Corpo, QByteArray(esperado).replace("%1", "3,9"));
    }

    // An early-payment discount: added, shown, renumbered after a removal.
    void descontosPorAntecipacao()
    {
        TPaginaCadastroTeste<TCondicaoPagamentoForm> pagina;
        pagina.Servidor().Rotear("GET", GFormasTodas, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        pagina.Abrir();
        pagina.Tecla(Qt::Key_F2);
        TDialogosRoteirizadosInstalados dialogos;
        // The rows stay in the order of entry, 10 days and then 5. The structured bindings are
        // captured by value, so the answer keeps its own copies of the texts.
        for (const auto &[dias, percentual] :
             QList<std::pair<QString, QString>>{{u"10"_s, u"2"_s}, {u"5"_s, u"1,5"_s}}) {
            dialogos->ResponderModal(ConfirmarCom<TCondicaoPagamentoAntecipacaoForm>(
                [dias, percentual](TCondicaoPagamentoAntecipacaoForm *AForm) {
                    AForm->edtDias->setText(dias);
                    AForm->edtPercentual->setText(DecimalLocal(percentual));
                }));
            pagina->btnAdicionarAntecipacaoClick();
        }
        QTableWidget *grade = pagina->FSecaoAntecipacao->Grade();
        // The grid drops trailing zeros, so 2 is shown as "2%" and 1,5 as "1,5%", with the decimal
        // separator that DecimalLocal applies.
        QCOMPARE(LinhasGrade(grade, 1), (QStringList{DecimalLocal(u"2%"_s), DecimalLocal(u"1,5%"_s)}));
        // Removes the 10-day discount. The 5-day one had been second and must now be number 1,
        // with no gap left in the sequence.
        grade->setCurrentCell(0, 0);
        pagina->btnRemoverAntecipacaoClick();
        QCOMPARE(pagina->Antecipacoes().size(), 1);
        QCOMPARE(pagina->Antecipacoes().first().Sequencia, 1);
        QCOMPARE(pagina->Antecipacoes().first().DiasAntecipacao, 5);
        QCOMPARE(pagina->FSecaoAntecipacao->Resumo()->text(), u"1 desconto(s)"_s);
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_condicao_pagamento)
{
    // Widgets need an application object, so it is created before the tests run and outlives them.
    // The 96 DPI setting keeps text sizes independent of the screen's own resolution, which
    // matters to a check for cut captions.
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteCondicaoPagamento testes;
    // qExec returns the number of failed tests, so the program ends with zero only when none
    // failed.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_condicao_pagamento

#include "tst_condicao_pagamento.moc"
