#pragma once

#include "shell/plataforma_identificacao_tipos.h"

#include <QList>
#include <QString>

#include <utility>

class THTTP;
class THTTPResposta;
class TJSONValor;

// "\A[A-Za-z0-9_-]{43}\z" (32 random bytes in base64url): the platform's credentials, discovery tokens,
// continuation credentials and list cursors alike.
bool EhCredencialPlataforma(const QString &ATexto);
using TMembrosPlataforma = QList<std::pair<QString, QString>>;
// A request body of the platform: a JSON object of string members in the given order, in plain ASCII (every
// character below 32 and above 127 as a "\u" escape).
QString CorpoPlataforma(const TMembrosPlataforma &AMembros);

// EhCredencialPlataforma, else EArgumentException "Credencial de identificação inválida.".
void ValidarCredencialIdentificacao(const QString &ACredencial);

// The identification API of the central platform (paths under "/plataforma/identificacoes"), over the
// sessionless client: every argument is checked before anything is sent, every answer goes through the
// strict reader.
class TPlataformaIdentificacaoAcessoRemoto final
{
public:
    explicit TPlataformaIdentificacaoAcessoRemoto(THTTP *AHTTP);

    TPlataformaIdentificacaoResultado Criar(const TPlataformaIdentificacaoSolicitacao &ADados);
    void EnviarConfirmacao(const QString &AUUID, const QString &ACredencial);
    TPlataformaIdentificacaoDescobertaResultado Confirmar(const TPlataformaIdentificacaoConfirmacao &ADados);
    TPlataformaVinculoDescobertaPagina Listar(const QString &AToken, const QString &ACursor, int ALimite);
    TPlataformaVinculoDescobertaDestino Selecionar(const QString &AToken, const QString &AAmbiente);
    void Encerrar(const QString &AToken);

private:
    THTTP *FHTTP = nullptr; // not owned
};

// The readers of the identification's answers, each through the strict reader: the registration (200 or 201,
// the UUID sent, AUUID, given back), the confirmation, a page of the companies found (at most ALimite, no
// UUID twice, a cursor only after a row) and the chosen company's destination (AAmbiente given back, an
// HTTPS address).
TPlataformaIdentificacaoResultado LerIdentificacaoRegistradaDaResposta(const THTTPResposta &AResposta,
                                                                       const QString &AUUID);
TPlataformaIdentificacaoDescobertaResultado
LerIdentificacaoConfirmadaDaResposta(const THTTPResposta &AResposta);
TPlataformaVinculoDescobertaPagina LerVinculosDescobertaDaResposta(const THTTPResposta &AResposta,
                                                                   int ALimite);
TPlataformaVinculoDescobertaDestino LerDestinoDescobertaDaResposta(const THTTPResposta &AResposta,
                                                                   const QString &AAmbiente);
