#pragma once

// What the plain programs of bench_telas share (in its own process and in bench_lista_simples): libcurl's
// body received into a QByteArray, and the brands' rows as the page shows them.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableWidget>

#include <cstddef>

// libcurl's write callback: the body appended to the QByteArray in ACorpo.
inline size_t ReceberCorpoCurl(char *ADados, size_t ATamanho, size_t AQuantidade, void *ACorpo)
{
    static_cast<QByteArray *>(ACorpo)->append(ADados, qsizetype(ATamanho * AQuantidade));
    return ATamanho * AQuantidade;
}

// The brands of ADados (the answer's "dados") in AGrade, as many rows as brands: the id, the description and
// "Sim"/"Não" for the active flag.
inline void PreencherLinhasMarcas(QTableWidget &AGrade, const QJsonArray &ADados)
{
    AGrade.setRowCount(int(ADados.size()));
    int linha = 0;
    for (const QJsonValue &valor : ADados) {
        const QJsonObject registro = valor.toObject();
        AGrade.setItem(linha, 0,
                       new QTableWidgetItem(
                           QString::number(registro.value(QStringLiteral("id_marca_produto")).toInteger())));
        AGrade.setItem(
            linha, 1,
            new QTableWidgetItem(registro.value(QStringLiteral("descricao_marca_produto")).toString()));
        AGrade.setItem(linha, 2,
                       new QTableWidgetItem(registro.value(QStringLiteral("ativo")).toBool()
                                                ? QStringLiteral("Sim")
                                                : QStringLiteral("Não")));
        ++linha;
    }
}
