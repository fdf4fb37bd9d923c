#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One person of a company, who may hold the roles client, supplier and employee. Ids are 32-bit, versions
// 64-bit; the id of the person travels in the path, never in a body.

// The edit state of an address or contact row: "sem_alteracao", "novo", "alterado", "excluido".
enum TPessoaEstadoEdicaoRegistro
{
    erSemAlteracao,
    erNovo,
    erAlterado,
    erExcluido
};

// What a document lookup found: "nao_encontrada"; "sem_papel" (the person exists but does not hold the
// route's role); "papel_inativo" (holds it, inactive); "papel_ativo" (holds it, active).
enum TPessoaSituacaoLocalizacao
{
    slpNaoEncontrada,
    slpSemPapel,
    slpPapelInativo,
    slpPapelAtivo
};

struct TPessoaEndereco
{
    int Id = 0; // 0: not stored yet
    int IdTipoEndereco = 0;
    int IdCidade = 0; // 0: no city
    QString TipoEndereco;
    QString CEP;
    QString Logradouro;
    QString Numero;
    QString Bairro;
    QString Complemento;
    QString PontoReferencia;
    QString Cidade;
    QString UF;
    QString Pais;
    bool Principal = false;
    bool Ativo = false;
    qint64 Versao = 0;
    TPessoaEstadoEdicaoRegistro Estado = erSemAlteracao;
};

struct TPessoaContato
{
    int Id = 0;
    int IdTipoContato = 0;
    QString Tipo;
    QString Nome;
    QString Telefone;
    QString Email;
    bool Principal = false;
    bool Ativo = false;
    qint64 Versao = 0;
    TPessoaEstadoEdicaoRegistro Estado = erSemAlteracao;
};

struct TPessoa
{
    int Id = 0;
    int TipoPessoa = 0; // 1 natural person (CPF), 2 legal person (CNPJ), 3 foreigner
    QString CPFouCNPJ;
    QString DocumentoEstrangeiro;
    QString NomeLegal;
    QString NomeExibicao;
    QString TelefonePrincipal;
    QString EmailPrincipal;
    QString Observacao;
    bool Ativo = false;
    QDateTime CriadoEmUtc;
    qint64 Versao = 0;
    QList<TPessoaEndereco> Enderecos;
    QList<TPessoaContato> Contatos;
};

struct TPessoaGravacao
{
    int TipoPessoa = 0;
    QString CPFouCNPJ;
    QString DocumentoEstrangeiro;
    QString NomeLegal;
    QString NomeExibicao;
    QString TelefonePrincipal;
    QString EmailPrincipal;
    QString Observacao;
    bool Ativo = false;
    qint64 Versao = 0;
    QList<TPessoaEndereco> Enderecos;
    QList<TPessoaContato> Contatos;
};

struct TPessoaItemListagem
{
    int Id = 0;
    QString NomeLegal;
    QString NomeExibicao;
    QString CPFouCNPJ;
    QString DocumentoEstrangeiro;
    QString Cidade;
    QString UF;
    bool Ativo = false;
};

struct TPessoaPagina
{
    int Pagina = 0;
    int TamanhoPagina = 0;
    bool TemPaginaAnterior = false;
    bool TemProximaPagina = false;
    QList<TPessoaItemListagem> Pessoas;
};

struct TPessoaResultadoLocalizacao
{
    TPessoaSituacaoLocalizacao Situacao = slpNaoEncontrada;
    int Id = 0;
    int TipoPessoa = 0;
    QString CPFouCNPJ;
    QString NomeLegal;
    QString NomeExibicao;
};

struct TPessoaSugestao
{
    TPessoaSituacaoLocalizacao Situacao = slpNaoEncontrada;
    int Id = 0;
    int TipoPessoa = 0;
    QString CPFouCNPJ;
    QString DocumentoEstrangeiro;
    QString NomeLegal;
    QString NomeExibicao;
    QString Cidade;
    QString UF;
};

struct TClienteCondicaoLiberada
{
    int Id = 0;
    QString Descricao;
};

struct TColaboradorFuncaoOperacional
{
    int Id = 0;
    QString Descricao;
};
