#pragma once

#include "shell/plataforma_identificacao_tipos.h"

#include <QString>

class THTTP;

// "\A[A-Za-z0-9_-]{43}\z": credentials, discovery tokens and list cursors alike. Raises EArgumentException
// "Credencial de identificação inválida.".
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
