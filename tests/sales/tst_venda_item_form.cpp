// The sale's line and instalment dialogs run as the sale page runs them, answered through the dialog seam
// against the fake server: what a stored or new line opens with (locations, bonus box and reasons), what the
// person does, and the line written back or the marks that keep the dialog open; the instalment's value
// rules and its read-only value.
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "sales/venda_item_form.h"
#include "sales/venda_parcela_form.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/sales/sessao_linhas_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_item_form {

namespace {

// Product 20 "Cabo" (no stock control): Metro (M, 1 decimal, 0,1250).
const QByteArray CCabo =
    "{\"id_produto\":20,\"codigo_interno\":\"2020\",\"descricao_produto\":\"Cabo\","
    "\"controla_estoque\":false,\"controla_lote\":false,\"controla_validade\":false,"
    "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\",\"apresentacoes\":["
    "{\"id_produto_apresentacao\":200,\"descricao_apresentacao\":\"Metro\",\"sigla_unidade_medida\":\"M\","
    "\"casas_decimais_quantidade\":1,\"apresentacao_base\":true,\"fator_conversao\":\"1.000000\","
    "\"possui_preco\":true,\"preco_venda\":\"0.1250\",\"desconto_maximo\":\"50.0000\"}]}";

// A number as a person types it and the fields show it, in the settings' separators.
QString Local(const QString &ATexto)
{
    // The dots are parked as \x1 first, because the comma may itself become a dot. With "." for
    // decimals and "," for thousands, "2.000,00" goes through "2\x1000.00" to "2,000.00"; swapping
    // the two directly would give "2.000.00".
    return QString(ATexto)
        .replace(u'.', u'\x1')
        .replace(u',', FormatSettings().DecimalSeparator)
        .replace(u'\x1', FormatSettings().ThousandSeparator);
}

// What the dialog shows before confirming: locations | bonus box | reasons | sold price | total.
QString Vistos(const TVendaItemForm *ADialogo)
{
    // The lists and the tick are read whatever the state of their control, so a hidden location
    // box still shows which entry the line will take, as in "oculto: 01 - Loja*". The star follows
    // the chosen entry.
    return QStringList{EstadoControleVenda(ADialogo->cmbLocalEstoque) + u": "_s +
                           EntradasListaVenda(ADialogo->cmbLocalEstoque),
                       EstadoControleVenda(ADialogo->chkBonificacao) +
                           (ADialogo->chkBonificacao->isChecked() ? u" marcada"_s : u""_s),
                       EstadoControleVenda(ADialogo->cmbMotivoBonificacao) + u": "_s +
                           EntradasListaVenda(ADialogo->cmbMotivoBonificacao),
                       EstadoControleVenda(ADialogo->edtPrecoVendido), ADialogo->lblTotalItem->text()}
        .join(u" | "_s);
}

// The line written back: product | quantity, sold price, total | location | bonus | order line | kept ids.
QString Resumo(const TVendaItem &AItem)
{
    // Numbers here are in invariant form ("0.125"), so the expected text must not pass through
    // Local. A line without a location reads "local 0   ", because the spaces around the empty
    // code and description stay.
    return QStringList{ResumoValoresLinhaVenda(AItem),
                       u"local "_s + QString::number(AItem.IdLocalEstoque) + u' ' + AItem.CodigoLocalEstoque +
                           u' ' + AItem.DescricaoLocalEstoque,
                       ResumoBonificacaoLinhaVenda(AItem),
                       u"pedido "_s + QString::number(AItem.IdVendaPedidoItem),
                       u"id "_s + QString::number(AItem.Id) + u" seq "_s + QString::number(AItem.Sequencia) +
                           u" retirado "_s + AItem.QuantidadeRetiradaBase.ParaTextoInvariante()}
        .join(u" | "_s);
}

TVendaOpcaoLocal Loc(int AId, const char *ACodigo, const char *ADescricao, bool APrincipal = false)
{
    TVendaOpcaoLocal local;
    local.IdLocalEstoque = AId;
    // The code and description come as narrow literals, and names such as "Depósito" hold accented
    // letters, so they must be decoded as UTF-8.
    local.Codigo = QString::fromUtf8(ACodigo);
    local.DescricaoLocalEstoque = QString::fromUtf8(ADescricao);
    local.Principal = APrincipal;
    return local;
}

const QList<TVendaOpcaoLocal> CUmLocal = {Loc(1, "01", "Loja", true)};
// The main location is deliberately the second entry here: a dialog that simply took the first one
// would fail the cases that expect "02 - Depósito*".
const QList<TVendaOpcaoLocal> CDoisLocais = {Loc(1, "01", "Loja"), Loc(2, "02", "Depósito", true)};

// A stored line in stock location 3 "03 - Galpão", bonus reason 7 "Brinde de feira" authorised by user 4.
enum TGuardado
{
    gNenhum,      // a new line
    gNormal,      // product 10, 5 sold at 9,0000 from an order line 55
    gBonificacao, // the same line given as a bonus
};

// One run of the sale line dialog. The first fields set up the context and the line, the middle
// ones are the person's actions, and the last two are what must be seen before confirming and what
// must come out afterwards.
struct TCasoItem
{
    const char *Nome;
    QList<TVendaOpcaoLocal> Locais;
    bool PodeBonificar;
    TGuardado Guardado;
    // A position counted from 1 in the list inside ItemGuardado, not an index into Locais. 3 is
    // "Galpão", which neither context list offers; 0 goes with gNenhum, where it is not read.
    int LocalGuardado;
    // What the person does: a product code typed, a quantity typed, the bonus box clicked, a reason picked
    // with the arrow keys (the count of Down presses).
    QByteArray Codigo;
    // A null text leaves the quantity as the dialog opened it, so a stored line keeps its 5.
    QString Quantidade;
    bool ClicarBonificacao;
    // The reasons start with nothing chosen when the box is ticked on a normal line, so the first
    // press lands on "Amostra" and two presses on "Troca".
    int DescerMotivo;
    // Written with Brazilian separators and passed through Local before comparing, unlike
    // Esperado, which is compared as it stands.
    QString Vistos;
    // The line written back, or the marks of a refusal.
    QString Esperado;
};

const QList<TCasoItem> &CasosItem()
{
    static const QList<TCasoItem> casos = {
        {"um local: nada a escolher, e ele fica na linha", CUmLocal, false, gNenhum, 0, "1010", u"2"_s, false,
         0, u"oculto: 01 - Loja* | oculto | oculto: Amostra; Troca | aberto | R$ 20,00"_s,
         u"10/100 | 2 x 10 = 20 | local 1 01 Loja | normal 0  por 0  | pedido 0 | id 0 seq 0 retirado 0"_s},
        {"dois locais: o principal vem escolhido", CDoisLocais, false, gNenhum, 0, "1010", u"200"_s, false, 0,
         u"aberto: 01 - Loja; 02 - Depósito* | oculto | oculto: Amostra; Troca | aberto | R$ 2.000,00"_s,
         u"10/100 | 200 x 10 = 2000 | local 2 02 Depósito | normal 0  por 0  | pedido 0 | id 0 seq 0 retirado 0"_s},
        {"local guardado que o contexto já não lista, com um local",
         CUmLocal,
         false,
         gNormal,
         3,
         {},
         {},
         false,
         0,
         u"aberto: 01 - Loja; 03 - Galpão* | oculto | oculto: Amostra; Troca | aberto | R$ 45,00"_s,
         u"10/100 | 5 x 9 = 45 | local 3 03 Galpão | normal 0  por 0  | pedido 55 | id 900 seq 2 retirado 1"_s},
        {"local guardado listado, não o principal",
         CDoisLocais,
         false,
         gNormal,
         1,
         {},
         u"7"_s,
         false,
         0,
         u"aberto: 01 - Loja*; 02 - Depósito | oculto | oculto: Amostra; Troca | aberto | R$ 63,00"_s,
         u"10/100 | 7 x 9 = 63 | local 1 01 Loja | normal 0  por 0  | pedido 55 | id 900 seq 2 retirado 1"_s},
        {"outro produto: sem a linha do pedido, de volta ao principal", CDoisLocais, false, gNormal, 1,
         "2020", u"4"_s, false, 0,
         u"aberto: 01 - Loja; 02 - Depósito* | oculto | oculto: Amostra; Troca | aberto | R$ 0,50"_s,
         u"20/200 | 4 x 0.125 = 0.5 | local 2 02 Depósito | normal 0  por 0  | pedido 0 | id 900 seq 2 "
         u"retirado 1"_s},
        {"sem locais: produto sem estoque confirmado sem local",
         {},
         false,
         gNenhum,
         0,
         "2020",
         u"8"_s,
         false,
         0,
         u"oculto:  | oculto | oculto: Amostra; Troca | aberto | R$ 1,00"_s,
         u"20/200 | 8 x 0.125 = 1 | local 0   | normal 0  por 0  | pedido 0 | id 0 seq 0 retirado 0"_s},
        {"sem locais: produto com estoque recusado",
         {},
         false,
         gNenhum,
         0,
         "1010",
         u"1"_s,
         false,
         0,
         u"oculto:  | oculto | oculto: Amostra; Troca | aberto | R$ 10,00"_s,
         u"cmbLocalEstoque: Escolha de qual local a mercadoria sai."_s},
        {"motivo que já não é oferecido fica, escolhido",
         CUmLocal,
         true,
         gBonificacao,
         1,
         {},
         {},
         false,
         0,
         u"oculto: 01 - Loja* | aberto marcada | aberto: Amostra; Troca; Brinde de feira* | fechado | R$ 0,00"_s,
         u"10/100 | 5 x 0 = 0 | local 1 01 Loja | bonificação 7 Brinde de feira por 4 Ana | pedido 55 | id "
         u"900 "
         u"seq 2 retirado 1"_s},
        {"sem direito: linha normal sem a caixa",
         CUmLocal,
         false,
         gNormal,
         1,
         {},
         {},
         false,
         0,
         u"oculto: 01 - Loja* | oculto | oculto: Amostra; Troca | aberto | R$ 45,00"_s,
         u"10/100 | 5 x 9 = 45 | local 1 01 Loja | normal 0  por 0  | pedido 55 | id 900 seq 2 retirado 1"_s},
        {"sem direito: bonificação vista, sem mudar",
         CUmLocal,
         false,
         gBonificacao,
         1,
         {},
         {},
         false,
         0,
         u"oculto: 01 - Loja* | fechado marcada | fechado: Amostra; Troca; Brinde de feira* | fechado | "
         u"R$ 0,00"_s,
         u"10/100 | 5 x 0 = 0 | local 1 01 Loja | bonificação 7 Brinde de feira por 4 Ana | pedido 55 | id "
         u"900 "
         u"seq 2 retirado 1"_s},
        {"desmarcar a bonificação limpa motivo, texto e quem autorizou",
         CUmLocal,
         true,
         gBonificacao,
         1,
         {},
         {},
         true,
         0,
         u"oculto: 01 - Loja* | aberto | fechado: Amostra; Troca; Brinde de feira* | aberto | R$ 50,00"_s,
         u"10/100 | 5 x 10 = 50 | local 1 01 Loja | normal 0  por 0  | pedido 55 | id 900 seq 2 retirado 1"_s},
        {"marcar a bonificação pede o motivo",
         CUmLocal,
         true,
         gNormal,
         1,
         {},
         {},
         true,
         0,
         u"oculto: 01 - Loja* | aberto marcada | aberto: Amostra; Troca | fechado | R$ 0,00"_s,
         u"cmbMotivoBonificacao: Escolha o motivo da bonificação."_s},
        {"marcar a bonificação com um motivo",
         CUmLocal,
         true,
         gNormal,
         1,
         {},
         {},
         true,
         2,
         u"oculto: 01 - Loja* | aberto marcada | aberto: Amostra; Troca* | fechado | R$ 0,00"_s,
         u"10/100 | 5 x 0 = 0 | local 1 01 Loja | bonificação 2 Troca por 0  | pedido 55 | id 900 seq 2 "
         u"retirado 1"_s},
    };
    return casos;
}

} // namespace

// One session with the fake server serves every test, and init rebuilds its routes before each
// row. Each test scripts the answer to the modal dialog first, then calls the form's Executar, and
// compares the captured texts after it returns.
class TTesteVendaItemForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoLinhasVenda> FSessao;

    // Builds the line as it was before the dialog opened. It fills the location texts as well as
    // the id, since the dialog may have to show a location that its context does not list.
    static TVendaItem ItemGuardado(TGuardado AGuardado, int ALocal)
    {
        // Must come before the location is looked up: a new line passes 0, and ALocal - 1 would
        // then index the list at -1.
        if (AGuardado == gNenhum)
            return {};
        auto item = LinhaParafusoGuardada<TVendaItem>(900, AGuardado == gBonificacao);
        item.ControlaEstoque = true;
        // The withdrawn quantity and the order line are given values other than zero so that
        // losing either one shows up in Resumo.
        item.QuantidadeRetiradaBase = D("1");
        item.IdVendaPedidoItem = 55;
        const QList<TVendaOpcaoLocal> locais = {Loc(1, "01", "Loja"), Loc(2, "02", "Depósito"),
                                                Loc(3, "03", "Galpão")};
        // ALocal counts from 1, so 3 reads index 2, "Galpão". The same position must be used for
        // the id, the code and the description.
        item.IdLocalEstoque = locais.at(ALocal - 1).IdLocalEstoque;
        item.CodigoLocalEstoque = locais.at(ALocal - 1).Codigo;
        item.DescricaoLocalEstoque = locais.at(ALocal - 1).DescricaoLocalEstoque;
        return item;
    }

private Q_SLOTS:
    void initTestCase() { FSessao = std::make_unique<TSessaoLinhasVenda>(); }

    void init()
    {
        // Clearing comes first, so that no route from an earlier row answers this one; done after
        // the two calls below, it would remove the products just routed.
        FSessao->LimparRotas();
        FSessao->RotearProduto("1010", CParafusoVenda, 10);
        FSessao->RotearProduto("2020", CCabo);
    }

    // Ends the session within the test run instead of leaving it to the destructor of the test
    // object.
    void cleanupTestCase() { FSessao.reset(); }

    void item_data()
    {
        QTest::addColumn<int>("caso");
        // Each row carries just its position, and item() reads the case from the same static list.
        // The case name becomes the row name, so a failure tells which rule broke.
        for (int i = 0; i < CasosItem().size(); ++i)
            QTest::newRow(CasosItem().at(i).Nome) << i;
    }

    void item()
    {
        QFETCH(int, caso);
        const TCasoItem &c = CasosItem().at(caso);
        TVendaOpcoesEPadroes contexto;
        contexto.IdCanalVenda = 3;
        contexto.IdTabelaPreco = 5;
        // With the discount given by item, a stored price of 9 under a table price of 10 can be
        // confirmed. The mode that discounts the total refuses a price below the table.
        contexto.FormaAplicacaoDesconto = CFormaDescontoPorItem;
        contexto.PodeBonificar = c.PodeBonificar;
        // Reason 7, "Brinde de feira", is left out on purpose: a stored bonus that has it must
        // still open with it listed and chosen.
        contexto.MotivosBonificacao = {{1, u"Amostra"_s}, {2, u"Troca"_s}};
        contexto.Locais = c.Locais;
        const TVendaItem guardado = ItemGuardado(c.Guardado, c.LocalGuardado);
        // Executar works on this copy, while guardado stays untouched as the reference for a
        // refused run.
        TVendaItem item = guardado;

        TDialogosRoteirizadosInstalados dialogos;
        QString vistos;
        QString marcas;
        QString titulos;
        // The answer has to be registered before Executar, which blocks while its dialog is open.
        // Texts are only captured inside the lambda, because QCOMPARE leaves the enclosing
        // function with a plain return, which does not fit one that returns an int.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaItemForm *>(ADialogo);
            // A dialog of another type, or one that does not become active, is closed as rejected.
            // The captured texts then stay empty and the title comparison below fails, instead of
            // the test hanging.
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            titulos = dialogo->windowTitle() + u" / "_s + dialogo->lblTitulo()->text();
            ConduzirLinhaBonificavel(dialogo,
                                     {c.Codigo, c.Quantidade.isNull() ? QString() : Local(c.Quantidade),
                                      c.ClicarBonificacao, c.DescerMotivo});
            // Read after the person's actions and before confirming, while the controls still show
            // the result of those actions.
            vistos = Vistos(dialogo);
            return ConfirmarOuMarcas(dialogo, marcas);
        });
        // The last argument tells the form whether the line is new, which also decides the window
        // title checked below.
        const bool confirmado =
            TVendaItemForm::Executar(nullptr, FSessao->NovaFonte(), contexto, item, c.Guardado == gNenhum);

        QCOMPARE(titulos, c.Guardado == gNenhum ? u"Novo item da venda / Novo item da venda"_s
                                                : u"Item da venda / Item da venda"_s);
        QCOMPARE(vistos, Local(c.Vistos));
        // One expected text serves both outcomes: a line accepted by mistake is compared with the
        // text of a mark, and a line refused by mistake with a summary, so either one fails.
        QCOMPARE(confirmado ? Resumo(item) : marcas, c.Esperado);
        // Refused and closed with Cancelar: the line stays as it came.
        if (!confirmado)
            QCOMPARE(Resumo(item), Resumo(guardado));
    }

    void parcela_data()
    {
        QTest::addColumn<bool>("podeAlterar");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        // 10,005 is above zero, so this row shows that a value with more than two decimals is
        // refused, under the same message as zero.
        QTest::newRow("três casas recusadas")
            << true << u"10,005"_s << u"edtValor: Informe um valor maior que zero."_s;
        QTest::newRow("zero recusado") << true << u"0"_s << u"edtValor: Informe um valor maior que zero."_s;
        QTest::newRow("texto recusado")
            << true << u"dez"_s << u"edtValor: Informe um valor maior que zero."_s;
        QTest::newRow("negativo recusado")
            << true << u"-5"_s << u"edtValor: Informe um valor maior que zero."_s;
        // The value comes back with two decimals, 10.50, and the date is 20 March: the stored 10
        // March plus the ten Up presses in parcela().
        QTest::newRow("uma casa aceita") << true << u"10,5"_s << u"2 2027-03-20 10.50"_s;
        // The value is null because nothing is typed in this run. The stored 33.30 must come back
        // while the new date is accepted.
        QTest::newRow("sem o direito: só a data") << false << QString() << u"2 2027-03-20 33.30"_s;
    }

    void parcela()
    {
        QFETCH(bool, podeAlterar);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        TVendaParcela parcela;
        parcela.Numero = 2;
        parcela.Vencimento = QDate(2027, 3, 10);
        // Stored with one decimal, so the opening text "33,30" also shows that the field pads to
        // two.
        parcela.Valor = D("33.3");
        parcela.ValorLiquidado = D("0");

        TDialogosRoteirizadosInstalados dialogos;
        QString abertura;
        QString marcas;
        bool valorComFoco = false;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaParcelaForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // Taken before any key is sent, so the last part is the field that has focus on
            // opening. If nothing has focus the name is empty, and the comparison fails without a
            // null pointer being followed.
            abertura = QStringList{dialogo->windowTitle(),
                                   dialogo->lblTitulo()->text(),
                                   dialogo->lblSubtitulo()->text(),
                                   dialogo->lblValor->text(),
                                   dialogo->edtValor->text(),
                                   dialogo->edtValor->isReadOnly() ? u"só leitura"_s : u"editável"_s,
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                               : QString()}
                           .join(u" | "_s);
            // The date moves with the keyboard: the day field, ten days on.
            dialogo->dtpVencimento->setFocus(Qt::TabFocusReason);
            // Up moves the section that is current, so the day must be selected first; on the
            // month or the year, the same ten presses would give another date.
            dialogo->dtpVencimento->setCurrentSection(QDateTimeEdit::DaySection);
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(dialogo->dtpVencimento, Qt::Key_Up);
            // Tab leaves the date for the value, or for the footer when the value is read-only.
            Tecla(Qt::Key_Tab);
            // Only captured here and compared after Executar returns: the value must have the
            // focus exactly when it may be changed.
            valorComFoco = QApplication::focusWidget() == dialogo->edtValor;
            if (podeAlterar)
                Redigitar(dialogo->edtValor, Local(valor));
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            // A dialog still visible after the click has refused the values. Its marks must be
            // read now, and returning Rejected stands for closing it, so that Executar can return.
            if (dialogo->isVisible()) {
                marcas = MarcasComMensagens(dialogo);
                return int(QDialog::Rejected);
            }
            return dialogo->result();
        });
        const bool confirmado = TVendaParcelaForm::Executar(nullptr, parcela, podeAlterar);

        // Only the value goes through Local. The subtitle ends in a full stop, which Local would
        // turn into the thousands separator of the settings.
        QCOMPARE(abertura,
                 u"Parcela 2 | Parcela 2 | Confira o vencimento e o valor desta parcela. | "
                 u"Valor da parcela (R$) | "_s +
                     Local(u"33,30"_s) +
                     (podeAlterar ? u" | editável | dtpVencimento"_s : u" | só leitura | dtpVencimento"_s));
        QCOMPARE(valorComFoco, podeAlterar);
        const QString resultado = QString::number(parcela.Numero) + u' ' +
                                  parcela.Vencimento.toString(Qt::ISODate) + u' ' +
                                  parcela.Valor.ParaTextoComEscala(2);
        QCOMPARE(confirmado ? resultado : marcas, esperado);
        // The date had already been moved to the 20th in the dialog when the value was refused, so
        // finding the 10th here shows that a refusal writes back neither field.
        if (!confirmado)
            QCOMPARE(resultado, u"2 2027-03-10 33.30"_s);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_item_form, TTesteVendaItemForm)

} // namespace tst_venda_item_form

#include "tst_venda_item_form.moc"
