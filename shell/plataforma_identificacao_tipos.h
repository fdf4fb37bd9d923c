#pragma once

#include "framework/domain/plataforma_vinculo_tipos.h"

#include <QDateTime>
#include <QList>
#include <QString>

// --- The identification by e-mail code, as the client creates and confirms it ---

struct TPlataformaIdentificacaoSolicitacao
{
    QString UUIDIdentificacao;       // chosen by the client
    QString Email;                   // normalised
    QString CredencialIdentificacao; // 43 characters of base64url
};

struct TPlataformaIdentificacaoResultado
{
    QString UUIDIdentificacao;
    QDateTime ExpiraEmUTC;
    bool Criada = false; // created now (201) rather than already known (200)
};

struct TPlataformaIdentificacaoConfirmacao
{
    QString UUIDIdentificacao;
    QString CredencialIdentificacao;
    QString Codigo;
    QString TokenDescoberta;
};

struct TPlataformaIdentificacaoDescobertaResultado
{
    QDateTime ExpiraEmUTC;
};

// --- The environments linked to the e-mail ---

struct TPlataformaVinculoDescobertaCliente
{
    QString UUIDAmbiente;
    QString NomeCliente;
    bool Disponivel = false;
};

struct TPlataformaVinculoDescobertaPagina
{
    QList<TPlataformaVinculoDescobertaCliente> Clientes;
    QString ProximoCursor; // empty on the last page
};

// --- The flow's steps ---

enum TPlataformaIdentificacaoFluxoEstado
{
    aifNaoIniciado,
    aifRegistroPendente,
    aifAguardandoCodigo,
    aifConfirmacaoPendente,
    aifIdentificado,
    aifSessaoRecusada,
    aifEncerramentoPendente,
    aifEncerrado
};

// --- What the identification dialog asks of its operations object ---

struct TPlataformaIdentificacaoTelaResposta
{
    TPlataformaVinculoDescobertaPagina Pagina;
    TPlataformaVinculoDescobertaDestino Destino;
};

enum TPlataformaIdentificacaoTelaAcao
{
    aiaRegistrar,
    aiaEnviar,
    aiaConfirmar,
    aiaListar,
    aiaSelecionar,
    aiaEncerrar
};
