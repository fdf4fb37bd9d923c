#pragma once

#include "shell/plataforma_cadastro_tipos.h"

#include <QString>

class THTTP;
class THTTPResposta;
class TJSONValor;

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

// The readers of the registration's answers, each through its strict reader; AUUID is the request sent, which
// the answer must give back: a request's state, its follow-up (a first-login address only once done, on the
// reserved host), the host the automatic registration suggests and the follow-up of its execution.
TPlataformaCadastroResultado LerCadastroResultadoJSON(const TJSONValor &AValor, const QString &AUUID);
TPlataformaCadastroAcompanhamento LerCadastroAcompanhamentoDaResposta(const THTTPResposta &AResposta,
                                                                      const QString &AUUID);
QString LerHostSugeridoDaResposta(const THTTPResposta &AResposta);
TPlataformaCadastroAutomaticoResultadoConsulta
LerCadastroAutomaticoConsultaDaResposta(const THTTPResposta &AResposta, const QString &AUUID);
