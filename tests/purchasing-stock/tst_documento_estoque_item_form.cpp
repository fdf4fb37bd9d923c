// The stock line dialog driven with the keyboard against the fake server: the rules as one table (which
// control each refusal marks, or the line each acceptance builds), Cancelar, the lot buttons, the product
// change and the edit of a stored line.
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/formato_datas_espaco_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_documento_estoque_item_form {

namespace {

enum class TFamilia
{
    Ajuste,
    EstoqueInicial
};

// Plain 10 (Unidade 0 decimals, Quilo 2 decimals); 42 with lots and expiry (Caixa of 12, Unidade); 50 with
// serials (Unidade, 1 decimal); 60 with lots and serials (Unidade).
const QByteArray CProdutosJSON =
    "{\"dados\":["
    "{\"id_produto\":10,\"codigo_interno\":\"SKU-10\",\"descricao_produto\":\"Arruela\","
    "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":false,\"apresentacoes\":["
    "{\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"},"
    "{\"id_produto_apresentacao\":101,\"descricao_apresentacao\":\"Quilo\",\"sigla_unidade_medida\":\" \","
    "\"casas_decimais_quantidade\":2,\"fator_conversao\":\"1.000000\"}]},"
    "{\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\","
    "\"controla_lote\":true,\"controla_validade\":true,\"controla_numero_serie\":false,\"apresentacoes\":["
    "{\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\"},"
    "{\"id_produto_apresentacao\":421,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]},"
    "{\"id_produto\":50,\"codigo_interno\":\"SKU-50\",\"descricao_produto\":\"Motor\","
    "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":true,\"apresentacoes\":["
    "{\"id_produto_apresentacao\":500,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":1,\"fator_conversao\":\"1.000000\"}]},"
    "{\"id_produto\":60,\"codigo_interno\":\"SKU-60\",\"descricao_produto\":\"Bomba\","
    "\"controla_lote\":true,\"controla_validade\":false,\"controla_numero_serie\":true,\"apresentacoes\":["
    "{\"id_produto_apresentacao\":600,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]}"
    "]}";

// A number as a person types it here: "," is the settings' decimal separator and "~" the other one (the
// separator a scanner or keypad may write).
QString Local(const QString &ATexto)
{
    const QChar decimal = FormatSettings().DecimalSeparator;
    const QChar outro = decimal == u',' ? u'.' : u',';
    return QString(ATexto).replace(u',', decimal).replace(u'~', outro);
}

// A partial date as the settings show it: "/" is their date separator.
QString DataExibida(const QString &ATexto)
{
    return QString(ATexto).replace(u'/', FormatSettings().DateSeparator);
}

TRastreabilidadeDataParcial Data(const QString &ATexto)
{
    TRastreabilidadeDataParcial data;
    if (!TRastreabilidadeDataParcial::TentarDeTextoInvariante(ATexto, data))
        qFatal("data inválida na fixture");
    return data;
}

TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// The line built, as one comparable text.
QString Resumo(const TDocumentoEstoqueItem &AItem)
{
    QStringList partes{QString::number(AItem.IdProduto) + u'/' + QString::number(AItem.IdProdutoApresentacao),
                       AItem.QuantidadeApresentacao.ParaTextoInvariante(),
                       AItem.CustoApresentacao.TemValor()
                           ? AItem.CustoApresentacao.Valor().ParaTextoInvariante()
                           : u"sem custo"_s};
    for (const TRastreabilidadeLote &lote : AItem.Lotes)
        partes.append(u"lote "_s + lote.Codigo + u' ' + lote.FabricadoEm.ParaTextoInvariante() + u' ' +
                      lote.ValidoAte.ParaTextoInvariante() + u' ' +
                      lote.QuantidadeBase.ParaTextoInvariante());
    for (const TRastreabilidadeSerie &serie : AItem.Series)
        partes.append(u"série "_s + serie.Numero +
                      (serie.CodigoLote.isEmpty() ? QString() : u'@' + serie.CodigoLote));
    return partes.join(u" | "_s);
}

// Keys where the keyboard sends them: to the control with the focus.
void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

void Digitar(const QString &ATexto)
{
    for (const QChar caractere : ATexto) {
        if (caractere == u'\n')
            Tecla(Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), caractere.toLatin1());
    }
}

// The field's text replaced as a person does it: select all, type.
void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_A, Qt::ControlModifier);
    if (ATexto.isEmpty())
        Tecla(Qt::Key_Delete);
    Digitar(ATexto);
}

void EscolherProduto(TDocumentoEstoqueItemForm *ADialogo, int AId)
{
    Redigitar(ADialogo->fraProduto->CampoCodigo(), AId > 0 ? QString::number(AId) : QString());
    Tecla(Qt::Key_Tab);
}

// Row by row: the first row from its "Lote" cell, each further row through Adicionar; each cell typed, then
// Tab to the next one.
void DigitarLotes(TDocumentoEstoqueItemForm *ADialogo, const QList<QStringList> &ALotes)
{
    for (qsizetype linha = 0; linha < ALotes.size(); ++linha) {
        if (linha == 0) {
            ADialogo->grdLotes->setCurrentCell(0, 0);
            ADialogo->grdLotes->setFocus(Qt::TabFocusReason);
        } else
            QTest::mouseClick(ADialogo->btnAdicionarLote, Qt::LeftButton);
        for (const QString &celula : ALotes.at(linha)) {
            Digitar(Local(celula));
            Tecla(Qt::Key_Tab);
        }
    }
}

void DigitarSeries(TDocumentoEstoqueItemForm *ADialogo, const QString &ASeries)
{
    ADialogo->memSeries->setFocus(Qt::TabFocusReason);
    Digitar(ASeries);
}

bool Ativar(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

// A stored line of product 42: -3 boxes of 12 in lots L1 (known to the month) and L2, one serial.
TDocumentoEstoqueItem LinhaGuardada(TFamilia AFamilia)
{
    const bool ajuste = AFamilia == TFamilia::Ajuste;
    TDocumentoEstoqueItem item;
    item.Sequencia = 1;
    item.IdProduto = 42;
    item.CodigoInterno = u"SKU-42"_s;
    item.DescricaoProduto = u"Parafuso"_s;
    item.IdProdutoApresentacao = 420;
    item.DescricaoApresentacao = u"Caixa"_s;
    item.SiglaUnidadeMedida = u"CX"_s;
    item.FatorConversao = D("12");
    item.QuantidadeApresentacao = D(ajuste ? "-3" : "3");
    item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(D("12.5"));
    item.Rastreabilidade.ControlaLote = true;
    item.Rastreabilidade.ControlaValidade = true;
    item.Rastreabilidade.ControlaNumeroSerie = true;
    TRastreabilidadeLote l1;
    l1.Codigo = u"L1"_s;
    l1.ValidoAte = Data(u"2027-05"_s);
    l1.QuantidadeBase = D(ajuste ? "-30" : "30");
    TRastreabilidadeLote l2;
    l2.Codigo = u"L2"_s;
    l2.ValidoAte = Data(u"2027"_s);
    l2.QuantidadeBase = D(ajuste ? "-6" : "6");
    item.Lotes = {l1, l2};
    item.Series = {{0, u"SN-1"_s, 0, u"L1"_s}};
    return item;
}

// One run of the rules: what is typed and what comes of it.
struct TCasoRegra
{
    const char *Nome;
    TFamilia Familia;
    int Produto; // 0: none typed
    int Apresentacao;
    QString Quantidade;
    QString Custo; // as typed over what the field starts with
    QList<QStringList> Lotes;
    QString Series;
    // Accepted: the line built (Resumo); refused: every mark (Marcas).
    QString Esperado;
};

const QString CQuantidadeAjuste =
    u"edtQuantidade: Informe uma quantidade válida, diferente de zero e com as casas decimais permitidas."_s;
const QString CQuantidadeInicial =
    u"edtQuantidade: Informe uma quantidade positiva e válida, com as casas decimais permitidas."_s;
const QString CCusto = u"edtCusto: Informe um custo válido e não negativo."_s;
const QString CLotes =
    u"grdLotes: Informe lotes válidos, com datas e quantidades que totalizem a quantidade-base."_s;
const QString CSeries = u"memSeries: Informe um número de série para cada unidade-base."_s;

const QList<TCasoRegra> &CasosRegras()
{
    const auto aj = TFamilia::Ajuste;
    const auto ei = TFamilia::EstoqueInicial;
    static const QList<TCasoRegra> casos = {
        {"sem produto",
         aj,
         0,
         0,
         u"1"_s,
         u""_s,
         {},
         {},
         u"fraProduto: Selecione o produto. / cmbApresentacao: Selecione a apresentação. / "_s +
             CQuantidadeAjuste},
        {"-2,5 no separador do usuário", aj, 10, 1, u"-2,5"_s, u""_s, {}, {}, u"10/101 | -2.5 | sem custo"_s},
        {"-2,5 com o outro separador", aj, 10, 1, u"-2~5"_s, u""_s, {}, {}, u"10/101 | -2.5 | sem custo"_s},
        {"zero", aj, 10, 0, u"0"_s, u""_s, {}, {}, CQuantidadeAjuste},
        {"zero com casas", aj, 10, 1, u"0,000"_s, u""_s, {}, {}, CQuantidadeAjuste},
        {"1,5 sem casas", aj, 10, 0, u"1,5"_s, u""_s, {}, {}, CQuantidadeAjuste},
        {"1,5 com 2 casas", aj, 10, 1, u"1,5"_s, u""_s, {}, {}, u"10/101 | 1.5 | sem custo"_s},
        {"quantidade ilegível", aj, 10, 0, u"1,2,3"_s, u""_s, {}, {}, CQuantidadeAjuste},
        {"inicial negativa", ei, 10, 0, u"-1"_s, u"5"_s, {}, {}, CQuantidadeInicial},
        {"inicial sem custo", ei, 10, 0, u"2"_s, u""_s, {}, {}, CCusto},
        {"inicial custo zero", ei, 10, 0, u"2"_s, u"0"_s, {}, {}, u"10/100 | 2 | 0"_s},
        {"ajuste custo negativo", aj, 10, 0, u"2"_s, u"-1"_s, {}, {}, CCusto},
        {"ajuste custo com 9 casas", aj, 10, 0, u"2"_s, u"1,123456789"_s, {}, {}, CCusto},
        {"ajuste custo com 8 casas",
         aj,
         10,
         0,
         u"2"_s,
         u"1,12345678"_s,
         {},
         {},
         u"10/100 | 2 | 1.12345678"_s},
        {"lotes 18 + 18 de -3 caixas",
         aj,
         42,
         0,
         u"-3"_s,
         u""_s,
         {{u"L1"_s, u""_s, u"12/2026"_s, u"18"_s}, {u"L2"_s, u""_s, u"2026"_s, u"18"_s}},
         {},
         u"42/420 | -3 | sem custo | lote L1  2026-12 18 | lote L2  2026 18"_s},
        {"lotes 18 + 17,999999",
         aj,
         42,
         0,
         u"-3"_s,
         u""_s,
         {{u"L1"_s, u""_s, u"12/2026"_s, u"18"_s}, {u"L2"_s, u""_s, u"12/2026"_s, u"17,999999"_s}},
         {},
         CLotes},
        {"nenhum lote", aj, 42, 0, u"-3"_s, u""_s, {}, {}, CLotes},
        {"lote sem validade", aj, 42, 1, u"5"_s, u""_s, {{u"L1"_s, u""_s, u""_s, u"5"_s}}, {}, CLotes},
        {"fabricado depois da validade",
         aj,
         42,
         1,
         u"5"_s,
         u""_s,
         {{u"L1"_s, u"01/01/2027"_s, u"12/2026"_s, u"5"_s}},
         {},
         CLotes},
        {"fabricado antes da validade",
         aj,
         42,
         1,
         u"5"_s,
         u""_s,
         {{u"L1"_s, u"01/01/2026"_s, u"12/2026"_s, u"5"_s}},
         {},
         u"42/421 | 5 | sem custo | lote L1 2026-01-01 2026-12 5"_s},
        {"fabricado no ano da validade",
         aj,
         42,
         1,
         u"5"_s,
         u""_s,
         {{u"L1"_s, u"2026"_s, u"12/2026"_s, u"5"_s}},
         {},
         u"42/421 | 5 | sem custo | lote L1 2026 2026-12 5"_s},
        {"linha sem código ignorada",
         aj,
         42,
         1,
         u"5"_s,
         u""_s,
         {{u"L1"_s, u""_s, u"12/2026"_s, u"5"_s}, {u""_s, u""_s, u""_s, u"9"_s}},
         {},
         u"42/421 | 5 | sem custo | lote L1  2026-12 5"_s},
        {"lote com 7 casas",
         aj,
         42,
         1,
         u"1"_s,
         u""_s,
         {{u"L1"_s, u""_s, u"12/2026"_s, u"0,9999999"_s}, {u"L2"_s, u""_s, u"12/2026"_s, u"0,0000001"_s}},
         {},
         CLotes},
        {"inicial com lotes",
         ei,
         42,
         0,
         u"1"_s,
         u"2,5"_s,
         {{u"L1"_s, u""_s, u"2026"_s, u"12"_s}},
         {},
         u"42/420 | 1 | 2.5 | lote L1  2026 12"_s},
        {"três séries",
         aj,
         50,
         0,
         u"3"_s,
         u""_s,
         {},
         u"A\n\nB\n C \n"_s,
         u"50/500 | 3 | sem custo | série A | série B | série C"_s},
        {"duas séries para 3", aj, 50, 0, u"3"_s, u""_s, {}, u"A\nB"_s, CSeries},
        {"quatro séries para 3", aj, 50, 0, u"-3"_s, u""_s, {}, u"A\nB\nC\nD"_s, CSeries},
        {"base 2,5 nunca fecha", aj, 50, 0, u"2,5"_s, u""_s, {}, u"A\nB"_s, CSeries},
        {"série com lote",
         aj,
         60,
         0,
         u"1"_s,
         u""_s,
         {{u"L9"_s, u""_s, u""_s, u"1"_s}},
         u"SN-1;L1"_s,
         u"60/600 | 1 | sem custo | lote L9   1 | série SN-1@L1"_s},
    };
    return casos;
}

} // namespace

class TTesteDocumentoEstoqueItemForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }

    // Runs the family's Execute through the seam, handing the shown dialog to AConduzir, whose answer is the
    // modal result (Conduzir: Rejected while the dialog stays open).
    bool Executar(TFamilia AFamilia, TDocumentoEstoqueItem &AItem, bool ANovo,
                  const std::function<void(TDocumentoEstoqueItemForm *)> &AConduzir)
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *AAberto) {
                if (!Ativar(AAberto))
                    return;
                AConduzir(static_cast<TDocumentoEstoqueItemForm *>(AAberto));
            });
        });
        if (AFamilia == TFamilia::Ajuste) {
            const TAjusteEstoqueAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
            return TfrmAjusteEstoqueItem::Execute(nullptr, &api, AItem, ANovo);
        }
        const TEstoqueInicialAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        return TEstoqueInicialItemForm::Execute(nullptr, &api, AItem, ANovo);
    }

private Q_SLOTS:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
        for (const char *rota : {"/v1/ajustes-estoque", "/v1/estoques-iniciais"})
            Servidor().Rotear("GET", QByteArray(rota) + "/opcoes-produtos?pesquisa=*",
                              TRespostaRoteirizada::Json(200, CProdutosJSON));
    }

    void cleanupTestCase() { FSessao.reset(); }

    void regras_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRegras().size(); ++i)
            QTest::newRow(CasosRegras().at(i).Nome) << i;
    }

    // Each case typed into a new line and confirmed: refused with exactly its marks (the dialog stays open),
    // or accepted with exactly its line.
    void regras()
    {
        QFETCH(int, caso);
        const TCasoRegra &Caso = CasosRegras().at(caso);
        TDocumentoEstoqueItem item;
        QString marcas;
        const bool aceito = Executar(Caso.Familia, item, true, [&](TDocumentoEstoqueItemForm *ADialogo) {
            if (Caso.Produto > 0)
                EscolherProduto(ADialogo, Caso.Produto);
            ADialogo->cmbApresentacao->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < Caso.Apresentacao; ++i)
                Tecla(Qt::Key_Down);
            Redigitar(ADialogo->edtQuantidade, Local(Caso.Quantidade));
            Redigitar(ADialogo->edtCusto, Local(Caso.Custo));
            DigitarLotes(ADialogo, Caso.Lotes);
            if (!Caso.Series.isEmpty())
                DigitarSeries(ADialogo, Caso.Series);
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            marcas = MarcasComMensagens(ADialogo);
        });
        QCOMPARE(aceito ? Resumo(item) : marcas, Caso.Esperado);
    }

    // Cancelar after every field changed: Execute answers false and the line is the stored one.
    void cancelarMantemALinha()
    {
        const TDocumentoEstoqueItem guardada = LinhaGuardada(TFamilia::Ajuste);
        TDocumentoEstoqueItem item = guardada;
        const bool aceito = Executar(TFamilia::Ajuste, item, false, [&](TDocumentoEstoqueItemForm *ADialogo) {
            Redigitar(ADialogo->edtQuantidade, u"7"_s);
            Redigitar(ADialogo->edtCusto, u"1"_s);
            DigitarSeries(ADialogo, u"\nSN-2;L2"_s);
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QVERIFY(!aceito);
        QCOMPARE(Resumo(item), Resumo(guardada));
        QCOMPARE(item.Sequencia, 1);
    }

    // A stored line opens as stored (lot shares without their sign on an adjustment, as stored on an initial
    // stock), under the family's titles, offering only its presentation until the product is typed again.
    void linhaGuardadaAberta_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("quantidade");
        QTest::newRow("ajuste") << int(TFamilia::Ajuste) << u"Item do ajuste"_s
                                << u"Revise o produto, a quantidade e o custo informados."_s << u"-3"_s;
        QTest::newRow("estoque inicial") << int(TFamilia::EstoqueInicial) << u"Item do estoque inicial"_s
                                         << u"Informe os dados do produto."_s << u"3"_s;
    }

    void linhaGuardadaAberta()
    {
        QFETCH(int, familia);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QString, quantidade);
        TDocumentoEstoqueItem item = LinhaGuardada(TFamilia(familia));
        QStringList visto;
        QStringList depois;
        const bool aceito =
            Executar(TFamilia(familia), item, false, [&](TDocumentoEstoqueItemForm *ADialogo) {
                visto = QStringList{ADialogo->windowTitle(),          ADialogo->lblTitulo()->text(),
                                    ADialogo->lblSubtitulo()->text(), ADialogo->edtQuantidade->text(),
                                    ADialogo->edtCusto->text(),       ADialogo->memSeries->Texto()};
                for (int i = 0; i < ADialogo->cmbApresentacao->count(); ++i)
                    visto.append(ADialogo->cmbApresentacao->itemText(i));
                for (int linha = 0; linha < ADialogo->grdLotes->rowCount(); ++linha)
                    for (int coluna = 0; coluna < 4; ++coluna)
                        visto.append(ADialogo->grdLotes->item(linha, coluna)->text());
                EscolherProduto(ADialogo, 0);
                EscolherProduto(ADialogo, 42);
                for (int i = 0; i < ADialogo->cmbApresentacao->count(); ++i)
                    depois.append(ADialogo->cmbApresentacao->itemText(i));
            });
        QVERIFY(!aceito);
        QCOMPARE(visto,
                 (QStringList{titulo, titulo, subtitulo, quantidade, Local(u"12,50000000"_s), u"SN-1;L1"_s,
                              u"Caixa (CX)"_s, u"L1"_s, QString(), DataExibida(u"05/2027"_s), u"30"_s,
                              u"L2"_s, QString(), u"2027"_s, u"6"_s}));
        QCOMPARE(depois, (QStringList{u"Caixa (CX)"_s, u"Unidade (UN)"_s}));
    }

    // A stored line with dates known to the month, opened and confirmed unchanged, comes back as it was: the
    // dialog reads back every date it shows, whatever the regional date separator (this test also runs
    // under a format whose separator is a space: tst_documento_estoque_item_form_outro_formato).
    void guardadaConfirmadaSemMudar_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("ajuste") << int(TFamilia::Ajuste);
        QTest::newRow("estoque inicial") << int(TFamilia::EstoqueInicial);
    }

    void guardadaConfirmadaSemMudar()
    {
        QFETCH(int, familia);
        TDocumentoEstoqueItem guardada = LinhaGuardada(TFamilia(familia));
        guardada.Lotes[0].FabricadoEm = Data(u"2026-11"_s);
        guardada.Lotes[1].FabricadoEm = Data(u"2026-10-03"_s);
        // Lots as the dialog holds them, without the adjustment's sign; the fixture's serials are short on
        // purpose, and here only the lots count.
        guardada.Lotes[0].QuantidadeBase = D("30");
        guardada.Lotes[1].QuantidadeBase = D("6");
        guardada.Rastreabilidade.ControlaNumeroSerie = false;
        guardada.Series.clear();
        TDocumentoEstoqueItem item = guardada;
        QString marcas;
        const bool aceito =
            Executar(TFamilia(familia), item, false, [&](TDocumentoEstoqueItemForm *ADialogo) {
                QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
                marcas = MarcasComMensagens(ADialogo);
            });
        QVERIFY2(aceito, qPrintable(marcas));
        QCOMPARE(Resumo(item), Resumo(guardada));
    }

    // Picking another product drops every lot row but the first, which keeps its cells, and the serials.
    void trocaDeProduto()
    {
        TDocumentoEstoqueItem item = LinhaGuardada(TFamilia::Ajuste);
        QStringList depois;
        Executar(TFamilia::Ajuste, item, false, [&](TDocumentoEstoqueItemForm *ADialogo) {
            EscolherProduto(ADialogo, 60);
            for (int coluna = 0; coluna < 4; ++coluna)
                depois.append(ADialogo->grdLotes->item(0, coluna)->text());
            depois.append(QString::number(ADialogo->grdLotes->rowCount()));
            depois.append(ADialogo->memSeries->Texto());
            depois.append(ADialogo->cmbApresentacao->currentText());
            depois.append(ADialogo->pnlLotes->isVisible() && ADialogo->pnlSeries->isVisible()
                              ? u"lotes e séries"_s
                              : u"?"_s);
            EscolherProduto(ADialogo, 10);
            depois.append(ADialogo->pnlRastreabilidade->isVisible() ? u"rastreio visível"_s
                                                                    : u"rastreio oculto"_s);
        });
        QCOMPARE(depois,
                 (QStringList{u"L1"_s, QString(), DataExibida(u"05/2027"_s), u"30"_s, u"1"_s, QString(),
                              u"Unidade (UN)"_s, u"lotes e séries"_s, u"rastreio oculto"_s}));
    }

    // Excluir: the middle of three rows leaves with the last one moving up; the only row is emptied and kept.
    // Tab walks the cells and leaves the grid after the last one.
    void botoesDeLote()
    {
        TDocumentoEstoqueItem item = LinhaGuardada(TFamilia::Ajuste);
        TRastreabilidadeLote l3;
        l3.Codigo = u"L3"_s;
        l3.QuantidadeBase = D("-1");
        item.Lotes.append(l3);
        QStringList visto;
        Executar(TFamilia::Ajuste, item, false, [&](TDocumentoEstoqueItemForm *ADialogo) {
            QTableWidget *grade = ADialogo->grdLotes;
            const auto codigos = [grade] {
                QStringList lista;
                for (int linha = 0; linha < grade->rowCount(); ++linha)
                    lista.append(grade->item(linha, 0) ? grade->item(linha, 0)->text() : u"(vazia)"_s);
                return lista.join(u',');
            };
            grade->setCurrentCell(1, 2);
            QTest::mouseClick(ADialogo->btnExcluirLote, Qt::LeftButton);
            visto.append(codigos());
            grade->setCurrentCell(1, 0);
            QTest::mouseClick(ADialogo->btnExcluirLote, Qt::LeftButton);
            QTest::mouseClick(ADialogo->btnExcluirLote, Qt::LeftButton);
            visto.append(codigos() + u'/' + grade->item(0, 2)->text() + u'/' + grade->item(0, 3)->text());
            // One row of four cells: three Tabs stay in the grid, the fourth leaves it.
            grade->setFocus(Qt::TabFocusReason);
            grade->setCurrentCell(0, 0);
            for (int i = 0; i < 3; ++i)
                Tecla(Qt::Key_Tab);
            visto.append(QApplication::focusWidget()->objectName() + u':' +
                         QString::number(grade->currentColumn()));
            Tecla(Qt::Key_Tab);
            visto.append(QApplication::focusWidget()->objectName());
            QTest::mouseClick(ADialogo->btnAdicionarLote, Qt::LeftButton);
            visto.append(QApplication::focusWidget()->objectName() + u':' +
                         QString::number(grade->currentRow()) + u':' +
                         QString::number(grade->currentColumn()));
        });
        QCOMPARE(visto, (QStringList{u"L1,L3"_s, u"/"_s + QString() + u"/"_s, u"grdLotes:3"_s,
                                     u"btnAdicionarLote"_s, u"grdLotes:1:0"_s}));
    }

    void semAPI()
    {
        TDocumentoEstoqueItem item;
        QCOMPARE(MensagemDaFalha<EArgumentNilException>([&] {
                     TDocumentoEstoqueItemForm::Execute(nullptr, nullptr, DefinicaoAjusteEstoque().Item, item,
                                                        true);
                 }),
                 u"AAPI"_s);
    }
};

// The person this dialog is written for types "," as the decimal separator and dates as dd/mm/yyyy: the
// process reads its settings from the locale the environment names, before anything reads them.
QUELVORA_PRINCIPAL_DE_TESTE(tst_documento_estoque_item_form)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteDocumentoEstoqueItemForm teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

// The same stored lines under a format whose date separator is a space ("11 2026"), as C.UTF-8 gives it.
QUELVORA_PRINCIPAL_DE_TESTE(tst_documento_estoque_item_form_outro_formato)
{
    return ExecutarComDatasSeparadasPorEspaco<TTesteDocumentoEstoqueItemForm>(argc, argv,
                                                                              "guardadaConfirmadaSemMudar");
}

} // namespace tst_documento_estoque_item_form

#include "tst_documento_estoque_item_form.moc"
