#pragma once

#include <QList>
#include <QString>

// A user of the ERP and what may be granted to one. Ids are 32-bit, versions 64-bit; the user id travels in
// the path, and the versions of the links are read but never sent.

struct TUsuarioVinculoUnidade
{
    int IdUnidade = 0;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TUsuarioVinculoPerfil
{
    int IdPerfil = 0;
    bool Ativo = false;
    qint64 Versao = 0;
};

struct TUsuarioVinculoEmpresa
{
    int IdEmpresa = 0;
    bool AcessoTodasUnidades = false; // every unit of the company, whatever Unidades holds
    bool EmpresaPadrao = false;
    int IdCanalVenda = 0; // 0: the company's default sales channel
    bool Ativo = false;
    qint64 Versao = 0;
    QList<TUsuarioVinculoUnidade> Unidades;
    QList<TUsuarioVinculoPerfil> Perfis;
};

struct TUsuario
{
    int Id = 0;
    int IdPessoa = 0; // the employee behind the user; 0: none
    QString NomePessoa;
    QString Login;
    QString Email;
    QString NomeExibicao;
    bool Ativo = false;
    bool Bloqueado = false;
    bool PrimeiroAcesso = false;
    bool AdministradorSistema = false;
    qint64 Versao = 0;
    QList<TUsuarioVinculoEmpresa> Empresas;
};

struct TUsuarioGravacao
{
    int IdPessoa = 0;
    QString Login;
    QString Email;
    QString NomeExibicao;
    QString SenhaInicial;
    bool Ativo = false;
    bool Bloqueado = false;
    bool PrimeiroAcesso = false;
    bool AdministradorSistema = false;
    qint64 Versao = 0;
    QList<TUsuarioVinculoEmpresa> Empresas;
};

struct TUsuarioPagina
{
    QList<TUsuario> Usuarios;
    bool TemProximaPagina = false;
};

struct TUsuarioOpcaoUnidadeAcesso
{
    int IdUnidade = 0;
    QString Codigo;
    QString Nome;
    QString TipoUnidade;
};

struct TUsuarioOpcaoCanalVenda
{
    int IdCanal = 0;
    QString Descricao;
    bool CanalPadrao = false;
};

struct TUsuarioOpcaoEmpresaAcesso
{
    int IdEmpresa = 0;
    QString NomeLegal;
    QString NomeExibicao;
    QList<TUsuarioOpcaoUnidadeAcesso> Unidades;
    QList<TUsuarioOpcaoCanalVenda> Canais;
};

// The same profiles may be granted in every company.
struct TUsuarioOpcaoPerfilAcesso
{
    int IdPerfil = 0;
    QString Nome;
    QString Descricao;
};

struct TUsuarioOpcoesAcesso
{
    QList<TUsuarioOpcaoEmpresaAcesso> Empresas;
    QList<TUsuarioOpcaoPerfilAcesso> Perfis;
};
