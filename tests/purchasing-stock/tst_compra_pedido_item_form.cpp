// The purchase order's line dialog run as the order page runs it, answered through the dialog seam against
// the fake server and driven with keys: the rules as one table (the marks of a refusal, or the line an
// acceptance builds), the total following every key typed, and stored lines that open and save as stored:
// a product no longer offered, a presentation withdrawn, a quantity with more decimals than its unit. The
// instalment dialog: what a new and a stored instalment open with, the value's rule and the write-back.
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_item_form.h"
#include "purchasing-stock/compra_pedido_parcela_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_compra_pedido_item_form {

namespace {

// Product 10 "Arruela": Unidade (UN, no decimals), Quilo (KG, 2 decimals). Product 42 "Parafuso" is offered
// only by the unit now: its box of 12 was withdrawn. Product 77 is no longer offered at all.
const QByteArray CArruela =
    "{\"id_produto\":10,\"codigo_interno\":\"SKU-10\",\"descricao_produto\":\"Arruela\",\"apresentacoes\":["
    "{\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"},"
    "{\"id_produto_apresentacao\":101,\"descricao_apresentacao\":\"Quilo\",\"sigla_unidade_medida\":\"KG\","
    "\"casas_decimais_quantidade\":2,\"fator_conversao\":\"1.000000\"}]}";
const QByteArray CParafuso =
    "{\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\",\"apresentacoes\":["
    "{\"id_produto_apresentacao\":421,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]}";

QByteArray Pagina(const QByteArray &AProdutos)
{
    return "{\"dados\":[" + AProdutos + "],\"tem_proxima_pagina\":false}";
}

// A number as a person types it and the fields show it, in the settings' decimal separator.
QString Local(const QString &ATexto)
{
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

// The field's text replaced as a person does it: select all, type.
void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Tecla(Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), ATexto);
}

bool Ativar(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

// The line built, as one comparable text.
QString Resumo(const TCompraPedidoItem &AItem)
{
    return QStringList{
        QString::number(AItem.IdProduto) + u'/' + QString::number(AItem.IdProdutoApresentacao) + u' ' +
            AItem.DescricaoApresentacao + u' ' + AItem.SiglaUnidadeMedida,
        AItem.QuantidadeApresentacao.ParaTextoInvariante() + u" x "_s +
            AItem.FatorConversao.ParaTextoInvariante() + u" = "_s +
            AItem.QuantidadeBase.ParaTextoInvariante(),
        AItem.PrecoUnitario.ParaTextoInvariante(),
        AItem.ValorTotal.ParaTextoInvariante(),
        AItem.PrevistoPara.isValid() ? AItem.PrevistoPara.toString(Qt::ISODate) : u"sem data"_s,
        AItem.Observacao,
        QString::number(AItem.Sequencia)}
        .join(u" | "_s);
}

// A stored line of APresentacao of AProduto.
TCompraPedidoItem Linha(int AProduto, int AApresentacao, const QString &ADescricao, const QString &ASigla,
                        int ACasas, const char *AFator, const char *AQuantidade, const char *APreco)
{
    TCompraPedidoItem item;
    item.Sequencia = 2;
    item.IdProduto = AProduto;
    item.CodigoInterno = u"SKU-"_s + QString::number(AProduto);
    item.DescricaoProduto = u"Produto "_s + QString::number(AProduto);
    item.IdProdutoApresentacao = AApresentacao;
    item.DescricaoApresentacao = ADescricao;
    item.SiglaUnidadeMedida = ASigla;
    item.CasasDecimaisQuantidade = ACasas;
    item.FatorConversao = D(AFator);
    item.QuantidadeApresentacao = D(AQuantidade);
    item.QuantidadeBase = item.QuantidadeApresentacao * item.FatorConversao;
    item.PrecoUnitario = D(APreco);
    item.PrevistoPara = QDate(2027, 5, 10);
    item.Observacao = u"Entregar na doca 2"_s;
    return item;
}

const QString CQuantidade =
    u"edtQuantidade: Informe uma quantidade maior que zero, com as casas decimais permitidas pela unidade."_s;
const QString CPreco = u"edtPrecoUnitario: Informe um preço unitário válido e não negativo."_s;
const QString CLongo = u"Informe no máximo 15 dígitos. Um número mais longo não é lido."_s;

struct TCasoRegra
{
    const char *Nome;
    int Produto;      // 0: none typed
    int Apresentacao; // Down presses in the list
    QString Quantidade;
    QString Preco;
    // Accepted: the line built (Resumo); refused: every mark.
    QString Esperado;
};

const QList<TCasoRegra> &CasosRegras()
{
    static const QList<TCasoRegra> casos = {
        {"sem produto", 0, 0, u"1"_s, u"1"_s,
         u"fraProduto: Selecione o produto. / cmbApresentacao: Selecione a apresentação."_s},
        {"2 unidades", 10, 0, u"2"_s, u"1,5"_s,
         u"10/100 Unidade UN | 2 x 1 = 2 | 1.5 | 3 | sem data |  | 0"_s},
        {"2,5 unidades", 10, 0, u"2,5"_s, u"1"_s, CQuantidade},
        {"2,5 quilos a 0,05: meio para par", 10, 1, u"2,5"_s, u"0,05"_s,
         u"10/101 Quilo KG | 2.5 x 1 = 2.5 | 0.05 | 0.12 | sem data |  | 0"_s},
        {"3 a 1,3333", 10, 0, u"3"_s, u"1,3333"_s,
         u"10/100 Unidade UN | 3 x 1 = 3 | 1.3333 | 4 | sem data |  | 0"_s},
        {"preço vazio é zero", 10, 0, u"3"_s, u""_s,
         u"10/100 Unidade UN | 3 x 1 = 3 | 0 | 0 | sem data |  | 0"_s},
        {"preço negativo", 10, 0, u"3"_s, u"-1"_s, CPreco},
        {"preço com 5 casas", 10, 0, u"3"_s, u"1,23456"_s, CPreco},
        {"quantidade zero e preço ilegível", 10, 1, u"0"_s, u"abc"_s, CQuantidade + u" / "_s + CPreco},
        {"quantidade com 7 casas", 10, 1, u"0,0000001"_s, u"1"_s, CQuantidade},
        // Past the 15 digits a typed number holds, the mark says so, not what the rule asks for.
        {"16 dígitos na quantidade e no preço", 10, 1, u"1234567890,123456"_s, u"1234567890123456"_s,
         u"edtQuantidade: "_s + CLongo + u" / edtPrecoUnitario: "_s + CLongo},
        {"15 dígitos passam", 10, 0, u"123456789012345"_s, u"1"_s,
         u"10/100 Unidade UN | 123456789012345 x 1 = 123456789012345 | 1 | 123456789012345 | sem data |  | 0"_s},
    };
    return casos;
}

const QString CMarcaValor = u"edtValor: Informe um valor maior que zero."_s;

struct TCasoValor
{
    const char *Nome;
    QString Digitado; // "," is the decimal separator
    // Accepted: the value kept (invariant text); refused: the marks.
    QString Esperado;
};

const QList<TCasoValor> &CasosValor()
{
    static const QList<TCasoValor> casos = {
        {"zero", u"0,00"_s, CMarcaValor},
        {"vazio", u""_s, CMarcaValor},
        {"três casas", u"10,005"_s, CMarcaValor},
        {"negativo", u"-5"_s, CMarcaValor},
        {"ilegível", u"dez"_s, CMarcaValor},
        {"dez e meio", u"10,5"_s, u"10.5"_s},
        {"zero à direita não é casa", u"10,050"_s, u"10.05"_s},
        {"um centavo", u"0,01"_s, u"0.01"_s},
    };
    return casos;
}

} // namespace

class TTesteCompraPedidoItemForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }

    // Runs Execute through the seam, handing the shown dialog to AConduzir; the answer is Execute's.
    bool Executar(TCompraPedidoItem &AItem, bool ANovo,
                  const std::function<void(TCompraPedidoItemForm *)> &AConduzir)
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *AAberto) {
                if (Ativar(AAberto))
                    AConduzir(static_cast<TCompraPedidoItemForm *>(AAberto));
            });
        });
        const TCompraPedidoAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        const bool confirmado = TCompraPedidoItemForm::Execute(nullptr, &api, AItem, ANovo);
        [&] { QCOMPARE(dialogos->ChamadasSemRoteiro(), 0); }();
        return confirmado;
    }

    // Runs the instalment dialog's Execute through the seam, handing the shown dialog to AConduzir; the
    // answer is Execute's.
    bool ExecutarParcela(TCompraPedidoParcela &AParcela, bool ANovo,
                         const std::function<void(TCompraPedidoParcelaForm *)> &AConduzir)
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *AAberto) {
                if (Ativar(AAberto))
                    AConduzir(static_cast<TCompraPedidoParcelaForm *>(AAberto));
            });
        });
        const bool confirmado = TCompraPedidoParcelaForm::Execute(nullptr, AParcela, ANovo);
        [&] { QCOMPARE(dialogos->ChamadasSemRoteiro(), 0); }();
        return confirmado;
    }

    static void EscolherProduto(TCompraPedidoItemForm *ADialogo, int AId)
    {
        // Digits only: any other key typed in the code opens the search.
        ADialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(AId));
        Tecla(Qt::Key_Tab);
    }

    static QStringList Apresentacoes(const TCompraPedidoItemForm *ADialogo)
    {
        QStringList itens;
        for (int i = 0; i < ADialogo->cmbApresentacao->count(); ++i)
            itens.append(ADialogo->cmbApresentacao->itemText(i));
        return itens;
    }

private Q_SLOTS:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
        const QByteArray rota = "/v1/compras/pedidos/opcoes-produtos?id_produto=";
        Servidor().Rotear("GET", rota + "10", TRespostaRoteirizada::Json(200, Pagina(CArruela)));
        Servidor().Rotear("GET", rota + "42", TRespostaRoteirizada::Json(200, Pagina(CParafuso)));
        Servidor().Rotear("GET", rota + "77", TRespostaRoteirizada::Json(200, Pagina({})));
    }

    void cleanupTestCase() { FSessao.reset(); }

    // A new line opens empty under its title, the date box off and the picker on today, disabled.
    void novoAbreVazio()
    {
        TCompraPedidoItem item;
        QStringList visto;
        const bool aceito = Executar(item, true, [&](TCompraPedidoItemForm *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),
                                ADialogo->lblSubtitulo()->text(),
                                ADialogo->fraProduto->CampoCodigo()->text(),
                                QString::number(ADialogo->cmbApresentacao->count()),
                                ADialogo->edtQuantidade->text(),
                                ADialogo->edtPrecoUnitario->text(),
                                ADialogo->lblTotalItem->text(),
                                ADialogo->chkPrevistoPara->isChecked() ? u"marcada"_s : u"desmarcada"_s,
                                ADialogo->dtpPrevistoPara->isEnabled() ? u"habilitada"_s : u"desabilitada"_s};
            QCOMPARE(ADialogo->dtpPrevistoPara->date(), QDate::currentDate());
            // The box checked from the keyboard enables the picker; unchecked, disables it again.
            ADialogo->chkPrevistoPara->setFocus(Qt::TabFocusReason);
            Tecla(Qt::Key_Space);
            visto.append(ADialogo->dtpPrevistoPara->isEnabled() ? u"habilitada"_s : u"desabilitada"_s);
            Tecla(Qt::Key_Space);
            visto.append(ADialogo->dtpPrevistoPara->isEnabled() ? u"habilitada"_s : u"desabilitada"_s);
        });
        QVERIFY(!aceito);
        QCOMPARE(visto, (QStringList{
                            u"Novo item do pedido"_s, u"Informe o produto e as condições negociadas."_s,
                            QString(), u"0"_s, QString(), QString(), u"Total do item: "_s + Local(u"0,00"_s),
                            u"desmarcada"_s, u"desabilitada"_s, u"habilitada"_s, u"desabilitada"_s}));
    }

    void regras_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRegras().size(); ++i)
            QTest::newRow(CasosRegras().at(i).Nome) << i;
    }

    // Each case typed into a new line and confirmed: refused with exactly its marks, or accepted with
    // exactly its line.
    void regras()
    {
        QFETCH(int, caso);
        const TCasoRegra &Caso = CasosRegras().at(caso);
        TCompraPedidoItem item;
        QString marcas;
        const bool aceito = Executar(item, true, [&](TCompraPedidoItemForm *ADialogo) {
            if (Caso.Produto > 0)
                EscolherProduto(ADialogo, Caso.Produto);
            ADialogo->cmbApresentacao->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < Caso.Apresentacao; ++i)
                Tecla(Qt::Key_Down);
            Redigitar(ADialogo->edtQuantidade, Local(Caso.Quantidade));
            Redigitar(ADialogo->edtPrecoUnitario, Local(Caso.Preco));
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            marcas = MarcasComMensagens(ADialogo);
        });
        QCOMPARE(aceito ? Resumo(item) : marcas, Caso.Esperado);
    }

    // The total is the line's after every key typed in the quantity or the price, not only when the
    // product changes.
    void totalAcompanhaADigitacao()
    {
        TCompraPedidoItem item;
        QStringList totais;
        Executar(item, true, [&](TCompraPedidoItemForm *ADialogo) {
            EscolherProduto(ADialogo, 10);
            const auto total = [&] { totais.append(ADialogo->lblTotalItem->text().section(u' ', -1)); };
            ADialogo->edtQuantidade->setFocus(Qt::TabFocusReason);
            for (const QChar tecla : Local(u"2,5"_s)) {
                QTest::keyClicks(QApplication::focusWidget(), QString(tecla));
                total();
            }
            ADialogo->edtPrecoUnitario->setFocus(Qt::TabFocusReason);
            for (const QChar tecla : Local(u"0,05"_s)) {
                QTest::keyClicks(QApplication::focusWidget(), QString(tecla));
                total();
            }
            Tecla(Qt::Key_Backspace);
            total();
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QCOMPARE(totais, (QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s,
                                      u"0,12"_s, u"0,00"_s}
                              .replaceInStrings(u","_s, QString(FormatSettings().DecimalSeparator))));
    }

    // Stored lines open as stored and, with only the delivery date changed, come back as stored: ten boxes
    // of 12 whose box the product no longer offers stay ten boxes (the presentation is kept, after the ones
    // offered), and a product no longer offered at all keeps its one presentation.
    void linhaGuardadaVoltaComoEstava_data()
    {
        QTest::addColumn<int>("produto");
        QTest::addColumn<QStringList>("apresentacoes");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("caixa retirada") << 42 << QStringList{u"Unidade (UN)"_s, u"Caixa (CX)"_s}
                                        << u"42/420 Caixa CX | 10 x 12 = 120 | 25.5 | 255 | 2027-06-01 | "
                                           u"Entregar na doca 2 | 0"_s;
        QTest::newRow("produto não oferecido")
            << 77 << QStringList{u"Caixa (CX)"_s}
            << u"77/420 Caixa CX | 10 x 12 = 120 | 25.5 | 255 | 2027-06-01 | "
               u"Entregar na doca 2 | 0"_s;
    }

    void linhaGuardadaVoltaComoEstava()
    {
        QFETCH(int, produto);
        QFETCH(QStringList, apresentacoes);
        QFETCH(QString, esperado);
        TCompraPedidoItem item = Linha(produto, 420, u"Caixa"_s, u"CX"_s, 0, "12", "10", "25.5");
        QStringList visto;
        const bool aceito = Executar(item, false, [&](TCompraPedidoItemForm *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),
                                ADialogo->fraProduto->CampoCodigo()->text(),
                                ADialogo->cmbApresentacao->currentText(),
                                ADialogo->edtQuantidade->text(),
                                ADialogo->edtPrecoUnitario->text(),
                                ADialogo->lblTotalItem->text(),
                                ADialogo->edtObservacao->text(),
                                ADialogo->chkPrevistoPara->isChecked() ? u"marcada"_s : u"desmarcada"_s,
                                ADialogo->dtpPrevistoPara->isEnabled() ? u"habilitada"_s : u"desabilitada"_s};
            QCOMPARE(Apresentacoes(ADialogo), apresentacoes);
            QCOMPARE(ADialogo->dtpPrevistoPara->date(), QDate(2027, 5, 10));
            ADialogo->dtpPrevistoPara->setDate(QDate(2027, 6, 1));
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        QVERIFY(aceito);
        QCOMPARE(visto, (QStringList{u"Item do pedido"_s, QString::number(produto), u"Caixa (CX)"_s, u"10"_s,
                                     Local(u"25,5000"_s), u"Total do item: "_s + Local(u"255,00"_s),
                                     u"Entregar na doca 2"_s, u"marcada"_s, u"habilitada"_s}));
        QCOMPARE(Resumo(item), esperado);
    }

    // A stored quantity with more decimals than its unit allows opens as it is; the quantity's rule then
    // asks for a valid one, and the date box unchecked sends the line without a date.
    void quantidadeAlemDaUnidadeAbre()
    {
        TCompraPedidoItem item = Linha(10, 100, u"Unidade"_s, u"UN"_s, 0, "1", "2.5", "4");
        QStringList visto;
        const bool aceito = Executar(item, false, [&](TCompraPedidoItemForm *ADialogo) {
            visto.append(ADialogo->edtQuantidade->text());
            visto.append(ADialogo->lblTotalItem->text());
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            visto.append(MarcasComMensagens(ADialogo));
            Redigitar(ADialogo->edtQuantidade, u"3"_s);
            ADialogo->chkPrevistoPara->setFocus(Qt::TabFocusReason);
            Tecla(Qt::Key_Space);
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        QVERIFY(aceito);
        QCOMPARE(visto,
                 (QStringList{Local(u"2,5"_s), u"Total do item: "_s + Local(u"10,00"_s), CQuantidade}));
        QCOMPARE(Resumo(item),
                 u"10/100 Unidade UN | 3 x 1 = 3 | 4 | 12 | sem data | Entregar na doca 2 | 0"_s);
    }

    // Cancelar after the fields changed: Execute answers false and the line is the stored one.
    void cancelarMantemALinha()
    {
        const TCompraPedidoItem guardada = Linha(10, 101, u"Quilo"_s, u"KG"_s, 2, "1", "1.25", "8");
        TCompraPedidoItem item = guardada;
        const bool aceito = Executar(item, false, [&](TCompraPedidoItemForm *ADialogo) {
            Redigitar(ADialogo->edtQuantidade, u"7"_s);
            Redigitar(ADialogo->edtPrecoUnitario, u"1"_s);
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QVERIFY(!aceito);
        QCOMPARE(Resumo(item), Resumo(guardada));
    }

    // A new instalment opens on today with zero and cannot be confirmed as it opened.
    void novaAbreComHojeEZero()
    {
        TCompraPedidoParcela parcela;
        QStringList visto;
        const bool aceito = ExecutarParcela(parcela, true, [&](TCompraPedidoParcelaForm *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),          ADialogo->lblTitulo()->text(),
                                ADialogo->lblSubtitulo()->text(), ADialogo->lblVencimento->text(),
                                ADialogo->lblValor->text(),       ADialogo->edtValor->text()};
            QCOMPARE(ADialogo->dtpVencimento->date(), QDate::currentDate());
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            visto.append(MarcasComMensagens(ADialogo));
        });
        QVERIFY(!aceito);
        QCOMPARE(visto, (QStringList{u"Nova parcela prevista"_s, u"Nova parcela prevista"_s,
                                     u"Informe o valor e o vencimento previstos."_s, u"Vencimento previsto"_s,
                                     u"Valor da parcela"_s, Local(u"0,00"_s), CMarcaValor}));
    }

    void valor_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosValor().size(); ++i)
            QTest::newRow(CasosValor().at(i).Nome) << i;
    }

    // Each value typed over a stored instalment and confirmed: refused with its mark, or written back with
    // the date typed and the sequence kept.
    void valor()
    {
        QFETCH(int, caso);
        const TCasoValor &Caso = CasosValor().at(caso);
        TCompraPedidoParcela parcela{3, QDate(2027, 3, 10), TNumeroDecimal::DeTextoInvariante(u"150.5"_s)};
        QString marcas;
        QStringList aberto;
        const bool aceito = ExecutarParcela(parcela, false, [&](TCompraPedidoParcelaForm *ADialogo) {
            aberto = QStringList{ADialogo->windowTitle(), ADialogo->edtValor->text(),
                                 ADialogo->dtpVencimento->date().toString(Qt::ISODate)};
            ADialogo->dtpVencimento->setDate(QDate(2027, 4, 12));
            Redigitar(ADialogo->edtValor, Local(Caso.Digitado));
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            marcas = MarcasComMensagens(ADialogo);
        });
        QCOMPARE(aberto, (QStringList{u"Parcela prevista"_s, Local(u"150,50"_s), u"2027-03-10"_s}));
        if (!aceito) {
            QCOMPARE(marcas, Caso.Esperado);
            QCOMPARE(parcela.VencimentoPrevisto, QDate(2027, 3, 10));
            QCOMPARE(parcela.ValorPrevisto.ParaTextoInvariante(), u"150.5"_s);
            return;
        }
        QCOMPARE(parcela.ValorPrevisto.ParaTextoInvariante(), Caso.Esperado);
        QCOMPARE(parcela.VencimentoPrevisto, QDate(2027, 4, 12));
        QCOMPARE(parcela.Sequencia, 3);
    }
};

QUELVORA_TESTE_MAIN(tst_compra_pedido_item_form, TTesteCompraPedidoItemForm)

} // namespace tst_compra_pedido_item_form

#include "tst_compra_pedido_item_form.moc"
