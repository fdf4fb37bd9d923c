#pragma once

#include "shell/plataforma_cadastro_tipos.h"

#include <QString>

#include <atomic>
#include <memory>

class THTTP;
class TPlataformaCadastroAutomaticoAcessoRemoto;
class TPlataformaIdentificacaoAcessoRemoto;
class TPlataformaIdentificacaoFluxo;

// What the registration wizard asks of one registration, run on a background thread one call at a time.
class IPlataformaCadastroAssistenteOperacoes
{
public:
    virtual ~IPlataformaCadastroAssistenteOperacoes() = default;

    virtual void EnviarCodigo(const QString &AEmail) = 0;
    virtual void Confirmar(const QString &ACodigo) = 0;
    virtual QString Prever(const QString &ANomeEmpresa) = 0;
    virtual void Finalizar(const QString &ANomeEmpresa, const QString &ANomeResponsavel, const QString &ACNPJ,
                           const QString &ALogin, const QString &ASenha) = 0;
    virtual TPlataformaCadastroAutomaticoResultadoConsulta Consultar() = 0;
    virtual bool PedidoPersistido() const = 0;
    virtual bool PrecisaConfirmarEmail() const = 0;
    virtual QString UUIDPedido() const = 0;
    virtual QString NomeEmpresa() const = 0;
};

// Time limits of the platform's HTTP clients.
struct TTemposPlataforma
{
    int ConexaoMs = 5000;
    int RespostaMs = 15000;
};

// One registration: its HTTP client, its e-mail confirmation (an identification flow) and its registration
// client, with the request kept on disk before it is finalised. A second concurrent call is refused.
class TPlataformaCadastroAssistenteOperacoes final : public IPlataformaCadastroAssistenteOperacoes
{
public:
    // With AUUID the stored request is loaded (its errors reach the caller); without it a new request is
    // made in memory and stored only at the first finalisation.
    TPlataformaCadastroAssistenteOperacoes(const QString &AURL, const QString &ADiretorio,
                                           const QString &AUUID, const TTemposPlataforma &ATempos = {});
    ~TPlataformaCadastroAssistenteOperacoes() override;

    void EnviarCodigo(const QString &AEmail) override;
    void Confirmar(const QString &ACodigo) override;
    QString Prever(const QString &ANomeEmpresa) override;
    void Finalizar(const QString &ANomeEmpresa, const QString &ANomeResponsavel, const QString &ACNPJ,
                   const QString &ALogin, const QString &ASenha) override;
    TPlataformaCadastroAutomaticoResultadoConsulta Consultar() override;
    bool PedidoPersistido() const override { return FPersistido; }
    bool PrecisaConfirmarEmail() const override { return FReconfirmarEmail; }
    QString UUIDPedido() const override { return FPedido.UUIDSolicitacao; }
    QString NomeEmpresa() const override { return FPedido.NomeEmpresa; }

private:
    void TratarRecusaDaIdentificacao(const std::exception &AErro);

    std::unique_ptr<THTTP> FHTTP;
    std::unique_ptr<TPlataformaIdentificacaoAcessoRemoto> FAPIIdentificacao;
    std::unique_ptr<TPlataformaIdentificacaoFluxo> FIdentificacao;
    std::unique_ptr<TPlataformaCadastroAutomaticoAcessoRemoto> FAPICadastro;
    QString FURL;
    QString FDiretorio;
    QString FEmail;
    TPlataformaCadastroSolicitacao FPedido;
    std::atomic<bool> FPersistido{false};
    std::atomic<bool> FReconfirmarEmail{false};
    std::atomic<int> FEmOperacao{0};
};
