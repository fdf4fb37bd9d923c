#pragma once

#include <QList>
#include <QString>

// A sales channel as read.
struct TCanalVenda
{
    int Id = 0;
    QString UUID;
    QString Descricao;
    QString IndicadorPresencaNFe;       // a code of IndicadoresPresencaCanalVenda()
    QString DescricaoIndicadorPresenca; // as the API words it
    bool Intermediado = false;          // sold on a third party's platform
    QString CNPJIntermediador;
    QString IdentificacaoIntermediador; // the company's shop on the platform
    int IdTabelaPreco = 0;              // 0: no price table of its own
    QString DescricaoTabelaPreco;
    bool ExigeIdExterno = false; // a sale must carry the number of its origin
    bool CanalPadrao = false;
    bool Ativo = false;
    qint64 Versao = 0;
};

// A sales channel as written.
struct TCanalVendaGravacao
{
    QString Descricao;
    QString IndicadorPresencaNFe;
    bool Intermediado = false;
    QString CNPJIntermediador;
    QString IdentificacaoIntermediador;
    int IdTabelaPreco = 0;
    bool ExigeIdExterno = false;
    bool CanalPadrao = false;
    bool Ativo = false;
    qint64 Versao = 0;
};

// The invoice's buyer-presence indicator.
struct TCanalVendaIndicadorPresenca
{
    QString Codigo;
    QString Descricao;
};

// The seven indicators, in the order the page lists them.
const QList<TCanalVendaIndicadorPresenca> &IndicadoresPresencaCanalVenda();
