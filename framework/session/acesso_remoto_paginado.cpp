/*
 * Builds the query text of a paged list request. Each TFiltrosLista method appends through Membro
 * and returns the same object, so calls chain and their order becomes the order in the URL.
 * CaminhoDaPagina puts page and size first, then the text from Consulta.
 */
#include "framework/session/acesso_remoto_paginado.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"

QString TextoSituacaoLista(TSituacaoLista ASituacao)
{
    switch (ASituacao) {
    case TSituacaoLista::Ativos:
        return QStringLiteral("ativos");
    case TSituacaoLista::Inativos:
        return QStringLiteral("inativos");
    case TSituacaoLista::Todos:
        break;
    }
    return QStringLiteral("todos");
}

TFiltrosLista &TFiltrosLista::Pesquisa(const QString &ATexto)
{
    return Membro(QStringLiteral("pesquisa"), ATexto);
}

TFiltrosLista &TFiltrosLista::Situacao(TSituacaoLista ASituacao)
{
    return Membro(QStringLiteral("situacao"), TextoSituacaoLista(ASituacao));
}

TFiltrosLista &TFiltrosLista::Membro(const QString &ANome, const QString &AValor)
{
    FMembros.append({ANome, AValor});
    return *this;
}

TFiltrosLista &TFiltrosLista::Periodo(const QDate &AInicial, const QDate &AFinal)
{
    if (AInicial.isValid())
        Membro(QStringLiteral("data_inicial"), TextoDataApi(AInicial));
    if (AFinal.isValid())
        Membro(QStringLiteral("data_final"), TextoDataApi(AFinal));
    return *this;
}

QString TFiltrosLista::Consulta() const
{
    QString consulta;
    // Only the value is encoded, so names must already be URL-safe. The leading "&" needs a "?"
    // parameter before it.
    for (const auto &[nome, valor] : FMembros)
        consulta += QLatin1Char('&') + nome + QLatin1Char('=') + CodificarURL(valor);
    return consulta;
}

QString CaminhoDaPagina(const QString &ARota, int APagina, int ATamanhoPagina, const TFiltrosLista &AFiltros)
{
    return Formatar(QStringLiteral("%s?pagina=%d&tamanho_pagina=%d"), ARota, APagina, ATamanhoPagina) +
           AFiltros.Consulta();
}
