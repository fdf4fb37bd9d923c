/*
 * Declares the login session that hands out access tokens and tells who the user is and which
 * company and unit are chosen. Code that logs in or changes the context uses TSessaoGerenciador
 * directly; code that needs just the token, the ids and the login state can hold it as
 * ISessaoContextoAutenticado. The inline getters return the fields as they stand and take no lock.
 * The tokens have no such getter: the access token is asked for through ObterTokenAcesso. The
 * clock and the reauthentication step come in as std::function values, so a test or a window can
 * supply them.
 */
#pragma once

#include "framework/base/excecoes.h"
#include "framework/domain/plataforma.h"
#include "framework/domain/plataforma_vinculo_tipos.h"
#include "framework/session/autenticacao_acesso_remoto.h"
#include "framework/session/configuracao_desktop.h"
#include "framework/session/selecao_empresa_unidade_acesso_remoto.h"
#include "framework/session/sessao_interfaces.h"

#include <QDateTime>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class THTTP;

QUELVORA_DECLARAR_EXCECAO(ESessaoExpirada, Exception);

// The first enumerator is 0, so a value-initialised result reads as rrsReautenticado; a handler
// must return rrsSessaoEncerrada explicitly when the user gives up.
enum TSessaoResultadoReautenticacao
{
    rrsReautenticado,
    rrsSessaoEncerrada
};
using TSessaoReautenticacaoEvento = std::function<TSessaoResultadoReautenticacao()>;

// UTC now. Injectable so that expiry rules are tested without waiting.
using TRelogioUTC = std::function<QDateTime()>;
QDateTime RelogioSistemaUTC();

// The one session of the process: tokens with their UTC expiry, the user, the chosen company, unit and
// permissions, and the renewal of the access token shortly before it expires. Used on the GUI thread; the
// token monitor makes check-renew-use one step, and login-type operations never run two at a time.
class TSessaoGerenciador : public ISessaoContextoAutenticado
{
public:
    explicit TSessaoGerenciador(const TConfiguracaoDesktop &AConfiguracao,
                                TRelogioUTC ARelogio = RelogioSistemaUTC);
    // Defined out of line because THTTP is just forward-declared here, and std::unique_ptr needs
    // the complete type to delete it.
    ~TSessaoGerenciador() override;

    TSessaoGerenciador(const TSessaoGerenciador &) = delete;
    TSessaoGerenciador &operator=(const TSessaoGerenciador &) = delete;

    QString URLBase() const;
    bool APILocal() const { return FConfiguracao.APILocal; }
    const QString &UltimoLogin() const { return FConfiguracao.UltimoLogin; }
    bool LembrarUltimoLogin() const { return FConfiguracao.LembrarUltimoLogin; }
    QStringList Permissoes() const { return FPermissoesUsuario; }
    // This and the other getters that return const QString & refer to the field itself, so a
    // caller that needs the value across a login or logout must copy it.
    const QString &UUIDAmbienteDescoberto() const { return FUUIDAmbienteDescoberto; }
    const QString &OrigemDestinoDescoberto() const { return FOrigemDestinoDescoberto; }
    // The session keeps ownership: the pointer must not be deleted, nor used after the session is
    // gone.
    THTTP *ClienteHTTP() const { return FClienteHTTP.get(); }
    int IdUsuario() const { return FIdUsuario; }
    const QString &LoginUsuario() const { return FLoginUsuario; }
    const QString &NomeUsuario() const { return FNomeUsuario; }
    bool UsuarioEAdministradorSistema() const { return FUsuarioEAdministradorSistema; }
    bool PrimeiroAcesso() const { return FPrimeiroAcesso; }
    int IdEmpresa() const { return FIdEmpresa; }
    const QString &NomeEmpresa() const { return FNomeEmpresa; }
    int IdUnidadeOper() const { return FIdUnidadeOper; }
    const QString &CodigoUnidadeOper() const { return FCodigoUnidadeOper; }
    const QString &NomeUnidadeOper() const { return FNomeUnidadeOper; }
    int QuantidadeUnidadesDisponiveis() const { return FQuantidadeUnidadesDisponiveis; }
    const QDateTime &DataHoraExpiracaoTokenAcesso() const { return FDataHoraExpiracaoTokenAcesso; }
    const QDateTime &DataHoraExpiracaoTokenRenovacao() const { return FDataHoraExpiracaoTokenRenovacao; }
    const TSessaoReautenticacaoEvento &OnSolicitarReautenticacao() const
    {
        return FOnSolicitarReautenticacao;
    }
    // Replaces the previous handler; an empty function removes it. Whatever the handler captures
    // must outlive its registration here.
    void DefinirOnSolicitarReautenticacao(TSessaoReautenticacaoEvento AEvento)
    {
        FOnSolicitarReautenticacao = std::move(AEvento);
    }

    void Autenticar(const QString &ALogin, const QString &ASenha, const QString &AIdentificacaoDispositivo);
    TSelecaoEmpresaUnidadeOpcoes ListarAcessoEContextos();
    void SelecionarContextoAcesso(const TSelecaoEmpresaUnidadeOpcaoEmpresa &AEmpresa,
                                  const TSelecaoEmpresaUnidadeOpcaoUnidade &AUnidade);
    void ValidarSenhaDesbloqueio(const QString &ASenha);
    void Reautenticar(const QString &ASenha);
    void AlterarSenha(const QString &ASenhaAtual, const QString &ANovaSenha,
                      const QString &AConfirmacaoSenha);
    void AlterarSenhaAtual(const QString &ASenhaAtual, const QString &ANovaSenha);
    void EncerrarSessao();
    void LimparSessao();
    void AplicarDestinoDescoberto(const TPlataformaVinculoDescobertaDestino &ADestino,
                                  const QString &AURLCentral);
    void RemoverDestinoDescoberto();
    TPlataformaVinculoDescobertaDestino ObterDestinoParaLembrar(const QString &AURLCentral);
    void SalvarPreferenciaLogin(bool ALembrarUltimoLogin, const QString &AUltimoLogin,
                                bool APersistirConfiguracao);

    // ISessaoContextoAutenticado
    QString ObterTokenAcesso() override;
    // Reads the same field as IdEmpresa(), so users of the interface and of the class see the same
    // company; it is 0 until one is assigned.
    int ObterIdEmpresa() override { return FIdEmpresa; }
    int ObterIdUnidadeOper() override { return FIdUnidadeOper; }
    bool PossuiAcessoEContexto() override;
    bool EstaAutenticado() override;

protected:
    // The override point for supplying another client; ownership passes to the caller. A call made
    // while this class's constructor runs would reach this version, not a derived one.
    virtual std::unique_ptr<THTTP> CriarClienteHTTP();
    const TConfiguracaoDesktop &Configuracao() const { return FConfiguracao; }

private:
    // Nested so that its definition can reach the private fields without being visible to callers.
    class TOperacaoPreLogin;

    void ExigirSessaoAutenticada();
    void AplicarResultadoAutenticacao(const TAutenticacaoResultado &AResultado);
    void RenovarTokenSeNecessario(bool APermitirReautenticacao);
    void SolicitarReautenticacao();
    // The token comes as a parameter, so the caller can pass a copy and clear the fields. Passing
    // FTokenAcesso itself would only alias the field, and clearing it would empty the argument
    // too.
    void EncerrarTokenIgnorandoErros(const QString &ATokenAcesso);

    TConfiguracaoDesktop FConfiguracao;
    QString FUUIDAmbienteDescoberto;
    QString FOrigemDestinoDescoberto;
    std::atomic<int> FOperacaoPreLogin{0};
    // Declared before the two API objects, so it is destroyed after them; keep this order, since
    // members are destroyed in reverse.
    std::unique_ptr<THTTP> FClienteHTTP;
    std::unique_ptr<TAutenticacaoAcessoRemoto> FAPIAutenticacao;
    std::unique_ptr<TSelecaoEmpresaUnidadeAcessoRemoto> FAPIContextoAcesso;
    QString FTokenAcesso;
    QString FTokenRenovacao;
    // Both expiry times start as invalid QDateTime values, so check isValid() before showing one.
    QDateTime FDataHoraExpiracaoTokenAcesso;
    QDateTime FDataHoraExpiracaoTokenRenovacao;
    QString FIdentificacaoDispositivo;
    int FIdUsuario = 0;
    QString FLoginUsuario;
    QString FNomeUsuario;
    bool FUsuarioEAdministradorSistema = false;
    bool FPrimeiroAcesso = false;
    int FIdEmpresa = 0;
    QString FNomeEmpresa;
    int FIdUnidadeOper = 0;
    QString FCodigoUnidadeOper;
    QString FNomeUnidadeOper;
    int FQuantidadeUnidadesDisponiveis = 0;
    QStringList FPermissoesUsuario;
    // Recursive, so a method that holds it can call another that locks it on the same thread; with
    // a plain std::mutex that second lock would be undefined behaviour.
    std::recursive_mutex FBloqueioDeRenovacaoToken;
    TSessaoReautenticacaoEvento FOnSolicitarReautenticacao;
    // Must return UTC, since the expiry times are kept in UTC; a local time would shift each
    // comparison by the zone's offset.
    TRelogioUTC FRelogio;
};

// The process-wide session: created once at start-up (configuring the application identity first), released
// at the end. The session itself lives until the last holder of its interface lets go.
void CriarSessaoGerenciador(const TConfiguracaoDesktop &AConfiguracao,
                            const TPlataformaIdentidadeAplicacao &AIdentidade);
void LiberarSessaoGerenciador();
// This raw pointer does not keep the session alive, whereas the shared_ptr from
// SessaoContextoAutenticado does; code that may outlast LiberarSessaoGerenciador should hold the
// latter.
TSessaoGerenciador *SessaoGerenciador();
std::shared_ptr<ISessaoContextoAutenticado> SessaoContextoAutenticado();
