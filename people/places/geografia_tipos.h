#pragma once

#include <QList>
#include <QString>

// The company's three-level register of places (country, state, city) that addresses point to. Ids and codes
// are 32-bit; the id of a record travels in the path, never in a body.

enum TPaisFiltroSituacao
{
    psAtivos,
    psInativos,
    psTodos
};

enum TEstadoFiltroSituacao
{
    esAtivos,
    esInativos,
    esTodos
};

enum TCidadeFiltroSituacao
{
    csAtivas,
    csInativas,
    csTodas
};

struct TPais
{
    int Id = 0;
    QString Uuid;
    int CodigoBACEN = 0;
    QString CodigoISO2;
    QString CodigoISO3;
    QString Nome;
    bool Ativo = false;
    bool EmUso = false; // has states: its codes are fixed and it cannot be deleted
    qint64 Versao = 0;
};

struct TPaisGravacao
{
    int CodigoBACEN = 0;
    QString CodigoISO2;
    QString CodigoISO3;
    QString Nome;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TPaisPagina
{
    QList<TPais> Paises;
    bool TemProximaPagina = false;
};

struct TEstado
{
    int Id = 0;
    QString Uuid;
    int IdPais = 0;
    QString NomePais;
    int CodigoBACENPais = 0;
    QString CodigoISO2Pais;
    int CodigoIBGE = 0; // 0: none
    QString Sigla;
    QString Nome;
    bool Ativo = false;
    bool EmUso = false; // has cities
    qint64 Versao = 0;
};

struct TEstadoGravacao
{
    int IdPais = 0;
    int CodigoIBGE = 0;
    QString Sigla;
    QString Nome;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TEstadoPagina
{
    QList<TEstado> Estados;
    bool TemProximaPagina = false;
};

struct TCidade
{
    int Id = 0;
    QString Uuid;
    int IdEstado = 0;
    int CodigoIBGE = 0; // 0: none
    QString Nome;
    QString SiglaEstado;
    QString NomeEstado;
    QString NomePais;
    QString CodigoISO2Pais;
    bool Ativo = false;
    bool EmUso = false; // used by addresses
    qint64 Versao = 0;
};

struct TCidadeGravacao
{
    int IdEstado = 0;
    int CodigoIBGE = 0;
    QString Nome;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TCidadePagina
{
    QList<TCidade> Cidades;
    bool TemProximaPagina = false;
};
