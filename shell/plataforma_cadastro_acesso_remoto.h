#pragma once

#include "shell/plataforma_cadastro_tipos.h"

#include <QString>

class THTTP;

// The registration API of the central platform (paths "/plataforma/cadastros" and below), and the one
// normalisation of the central origin that the whole onboarding uses.
class TPlataformaCadastroAcessoRemoto final
{
public:
    // THTTP::NormalizarOrigem with loopback origins allowed.
    static QString NormalizarEnderecoCentral(const QString &AURL);

    explicit TPlataformaCadastroAcessoRemoto(THTTP *AHTTP);

    const QString &EnderecoCentral() const { return FEnderecoCentral; }

    TPlataformaCadastroResultado Criar(const TPlataformaCadastroSolicitacao &ADados);
    void EnviarConfirmacao(const QString &AUUID, const QString &ACredencial);
    TPlataformaCadastroResultado Confirmar(const QString &AUUID, const QString &ACredencial,
                                           const QString &ACodigo);
    TPlataformaCadastroAcompanhamento Consultar(const QString &AUUID, const QString &ACredencial);
    void Concluir(const QString &AUUID, const QString &ACredencial, const QString &ACNPJ,
                  const QString &ALoginAdministrador, const QString &ASenhaAdministrador);

private:
    THTTP *FHTTP = nullptr; // not owned
    QString FEnderecoCentral;
};

// The automatic registration that follows an e-mail identification: host preview, finalisation and the
// follow-up of its execution. Values are sent as given: the coordination checks them.
class TPlataformaCadastroAutomaticoAcessoRemoto final
{
public:
    explicit TPlataformaCadastroAutomaticoAcessoRemoto(THTTP *AHTTP);

    QString Prever(const QString &AUUID, const QString &ANome, const QString &AToken);
    void Finalizar(const TPlataformaCadastroAutomaticoParametros &AEntrada);
    TPlataformaCadastroAutomaticoResultadoConsulta Consultar(const QString &AUUID,
                                                             const QString &ACredencial);

private:
    THTTP *FHTTP = nullptr; // not owned
};
