#pragma once

#include "framework/domain/plataforma_vinculo_tipos.h"

#include <QString>

// One registration request as the client keeps it.
struct TPlataformaCadastroSolicitacao
{
    QString UUIDSolicitacao;
    QString NomeEmpresa;
    QString NomeResponsavel;
    QString EmailResponsavel;
    QString CredencialContinuacao; // 43 characters of base64url
};

enum TPlataformaCadastroSituacao
{
    acsAguardandoConfirmacao,
    acsResponsavelConfirmado
};

struct TPlataformaCadastroResultado
{
    QString UUIDSolicitacao;
    TPlataformaCadastroSituacao Situacao = acsAguardandoConfirmacao;
};

struct TPlataformaCadastroAcompanhamento
{
    QString UUIDSolicitacao;
    QString Situacao; // the server's text
    QString HostReservado;
    QString URLPrimeiroLogin;
    QString UUIDAmbiente;
};

// --- The automatic registration that follows an e-mail identification ---

struct TPlataformaCadastroAutomaticoParametros
{
    TPlataformaCadastroSolicitacao Cadastro;
    QString TokenIdentificacao;
    QString CNPJ;
    QString LoginAdministrador;
    QString SenhaAdministrador;
};

struct TPlataformaCadastroAutomaticoResultadoConsulta
{
    QString Situacao;
    QString Host;
    int Etapa = 0; // 1 to 5
    TPlataformaVinculoDescobertaDestino Destino;
};

// --- A stored request as listed (without its credential) ---

struct TPlataformaCadastroLocalSolicitacao
{
    QString UUIDSolicitacao;
    QString NomeEmpresa;
    QString NomeResponsavel;
    QString EmailResponsavel;
};
