#pragma once

#include <QString>

class THTTP;

// The answer of login and token refresh.
struct TAutenticacaoResultado
{
    QString TokenAcesso;
    QString TokenRenovacao;
    int SegundosParaExpirarAcesso = 0;
    int SegundosParaExpirarRenovacao = 0;
    int IdUsuario = 0;
    QString Login;
    QString NomeExibicao;
    bool AdministradorSistema = false;
    bool PrimeiroAcesso = false;
};

// The "/auth/" endpoints of the session. Holds the session's THTTP without owning it and keeps no state:
// the caller passes the token to every call. Nothing is retried here.
class TAutenticacaoAcessoRemoto final
{
public:
    explicit TAutenticacaoAcessoRemoto(THTTP *AHTTP);

    TAutenticacaoResultado Login(const QString &ALogin, const QString &ASenha,
                                 const QString &AIdentificacaoDispositivo);
    TAutenticacaoResultado Renovar(const QString &ATokenRenovacao);
    void Logout(const QString &ATokenAcesso);
    void ValidarSenhaDesbloqueio(const QString &ATokenAcesso, const QString &ASenha);
    void AlterarSenha(const QString &ATokenAcesso, const QString &ASenhaAtual, const QString &ANovaSenha,
                      const QString &AConfirmacaoSenha);
    void AlterarSenhaAtual(const QString &ATokenAcesso, const QString &ASenhaAtual,
                           const QString &ANovaSenha);

private:
    THTTP *FHTTP = nullptr;
};
