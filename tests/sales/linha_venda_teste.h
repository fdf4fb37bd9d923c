#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/numero_decimal.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

// What the tests of the sales line dialogs share: a page of the products offered under channel 3, consumer,
// table 5 as the server answers it, the source's requests for them, and the keyboard of a person typing.

inline QByteArray Pagina(const QList<QByteArray> &AProdutos)
{
    return "{\"id_tabela_preco\":5,\"descricao_tabela_preco\":\"Varejo\",\"dados\":[" + AProdutos.join(',') +
           "],\"tem_proxima_pagina\":false}";
}

// The requests of the source under channel 3, consumer, table 5: a typed code, and one product by its id.
inline QByteArray AlvoCodigo(const QByteArray &ACodigo)
{
    return "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=2&id_canal_venda=3&id_pessoa=0"
           "&id_tabela_preco=5&id_produto=0&pesquisa=" +
           ACodigo;
}

inline QByteArray AlvoId(int AId)
{
    return "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3&id_pessoa=0"
           "&id_tabela_preco=5&id_produto=" +
           QByteArray::number(AId) + "&pesquisa=";
}

inline TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

inline void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

// The field's text replaced as a person does it: erased, typed. (A letter typed in the product's code
// opens the search instead.)
inline void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_End);
    while (!static_cast<QLineEdit *>(ACampo)->text().isEmpty())
        Tecla(Qt::Key_Backspace);
    for (const QChar caractere : ATexto)
        QTest::keyClick(QApplication::focusWidget(), caractere.toLatin1());
}

inline bool Ativar(QDialog *ADialogo)
{
    ADialogo->show();
    QApplication::setActiveWindow(ADialogo);
    return QTest::qWaitForWindowActive(ADialogo);
}

// A number as the user's format writes it, given in Brazilian form ("1.234,50").
inline QString Num(const QString &ATexto)
{
    QString texto = ATexto;
    for (QChar &c : texto) {
        if (c == u'.')
            c = u'\x1';
        else if (c == u',')
            c = FormatSettings().DecimalSeparator;
    }
    return texto.replace(u'\x1', FormatSettings().ThousandSeparator);
}

// Text with decimals written with the comma between digits, in the user's format; other commas stay
// ("Os lotes somam 9,5, e o item tem 10.").
inline QString NumerosLocais(const QString &ATexto)
{
    static const QRegularExpression virgula(QStringLiteral("(?<=\\d),(?=\\d)"));
    return QString(ATexto).replace(virgula, QString(FormatSettings().DecimalSeparator));
}

// Typed into the field, one key at a time; a letter beyond ASCII comes as its text, as a keyboard layout
// that has it sends it.
inline void Escrever(QWidget *ACampo, const QString &ATexto)
{
    for (const QChar caractere : ATexto) {
        if (caractere.unicode() < 0x80)
            QTest::keyClick(ACampo, caractere.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, ACampo, Qt::Key_unknown, QString(caractere), Qt::NoModifier);
    }
}

// A field's text replaced as a person does it: the focus, everything selected, typed over.
inline void Digitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
    Escrever(ACampo, ATexto);
}

// "1.500" typed key by key in a document's Desconto (R$) AValor passes through "1.5", which reads as 1,5: the
// percentage APercentual shows for that prefix must not stay once the text no longer reads (a thousands group
// or a fraction, never guessed); the same the other way round, and a value that reads fills the other again.
inline void ConferirDescontoDigitadoTeclaATecla(QLineEdit *AValor, QLineEdit *APercentual)
{
    const QChar outro = FormatSettings().DecimalSeparator == u',' ? u'.' : u',';
    Digitar(AValor, QStringLiteral("1") + outro + QStringLiteral("5"));
    QCOMPARE(APercentual->text(), Num(QStringLiteral("1,5000")));
    QTest::keyClicks(AValor, QStringLiteral("00"));
    QCOMPARE(AValor->text(), QStringLiteral("1") + outro + QStringLiteral("500"));
    QCOMPARE(APercentual->text(), QString());
    Digitar(APercentual, QStringLiteral("1") + outro + QStringLiteral("000"));
    QCOMPARE(AValor->text(), QString());
    Digitar(AValor, Num(QStringLiteral("15,00")));
    QCOMPARE(APercentual->text(), Num(QStringLiteral("15,0000")));
}

// Product 10 "Parafuso" (stock controlled): Unidade (UN, 10,0000, limit 10 %), as the source answers it.
inline const QByteArray CParafusoVenda =
    "{\"id_produto\":10,\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\","
    "\"controla_estoque\":true,\"controla_lote\":false,\"controla_validade\":false,"
    "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"40.000000\",\"apresentacoes\":["
    "{\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,\"fator_conversao\":\"1.000000\","
    "\"possui_preco\":true,\"preco_venda\":\"10.0000\",\"desconto_maximo\":\"10.0000\"}]}";

// A stored line of a sale or an order (their records share these members): 5 Parafuso sold at 9,0000 of
// 10,0000, line AId, second of its document; as a bonus, sold at 0 with reason 7 "Brinde de feira"
// authorised by user 4 "Ana".
template<class TItem>
TItem LinhaParafusoGuardada(qint64 AId, bool ABonificacao)
{
    TItem item;
    item.Id = AId;
    item.Sequencia = 2;
    item.IdProduto = 10;
    item.CodigoInterno = QStringLiteral("1010");
    item.DescricaoProduto = QStringLiteral("Parafuso");
    item.IdProdutoApresentacao = 100;
    item.DescricaoApresentacao = QStringLiteral("Unidade");
    item.SiglaUnidadeMedida = QStringLiteral("UN");
    item.FatorConversao = D("1");
    item.QuantidadeApresentacao = D("5");
    item.QuantidadeBase = D("5");
    item.PrecoTabela = D("10");
    item.PrecoVendido = D("9");
    item.TotalItem = D("45");
    item.DescontoMaximo = D("10");
    if (ABonificacao) {
        item.Bonificacao = true;
        item.PrecoVendido = D("0");
        item.TotalItem = D("0");
        item.IdMotivoBonificacaoVenda = 7;
        item.DescricaoMotivoBonificacao = QStringLiteral("Brinde de feira");
        item.IdUsuarioAutorizacaoBonificacao = 4;
        item.NomeUsuarioAutorizacaoBonificacao = QStringLiteral("Ana");
    }
    return item;
}

// The entries of a list, the selected one marked with "*", joined by "; ".
inline QString EntradasListaVenda(const QComboBox *ALista)
{
    QStringList entradas;
    for (int i = 0; i < ALista->count(); ++i)
        entradas.append(ALista->itemText(i) +
                        (i == ALista->currentIndex() ? QStringLiteral("*") : QString()));
    return entradas.join(QStringLiteral("; "));
}

// "oculto", "aberto" (enabled) or "fechado" (disabled).
inline QString EstadoControleVenda(const QWidget *AControle)
{
    if (AControle->isHidden())
        return QStringLiteral("oculto");
    return AControle->isEnabled() ? QStringLiteral("aberto") : QStringLiteral("fechado");
}

// A line's product and values: "product/presentation | quantity x sold price = total".
template<class TItem>
QString ResumoValoresLinhaVenda(const TItem &AItem)
{
    return QString::number(AItem.IdProduto) + u'/' + QString::number(AItem.IdProdutoApresentacao) +
           QStringLiteral(" | ") + AItem.QuantidadeApresentacao.ParaTextoInvariante() +
           QStringLiteral(" x ") + AItem.PrecoVendido.ParaTextoInvariante() + QStringLiteral(" = ") +
           AItem.TotalItem.ParaTextoInvariante();
}

// A line's bonus: "bonificação" or "normal", the reason's id and text, "por" the authorising user's id and
// name.
template<class TItem>
QString ResumoBonificacaoLinhaVenda(const TItem &AItem)
{
    return (AItem.Bonificacao ? QStringLiteral("bonificação ") : QStringLiteral("normal ")) +
           QString::number(AItem.IdMotivoBonificacaoVenda) + u' ' + AItem.DescricaoMotivoBonificacao +
           QStringLiteral(" por ") + QString::number(AItem.IdUsuarioAutorizacaoBonificacao) + u' ' +
           AItem.NomeUsuarioAutorizacaoBonificacao;
}
