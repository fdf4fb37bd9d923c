#pragma once

#include "framework/domain/plataforma_vinculo_tipos.h"
#include "framework/session/conexoes_tipos.h"
#include "platform/computador.h"
#include "shell/form_base_acesso.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class IOperacaoRemotaCiclo;
class QAction;
class QMenu;
class QScrollArea;
class QShowEvent;
class QTimer;
class TBotao;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TConexoes;
class TConexoesPreferencias;
class TCursorAmpulheta;
class TDestinoLocal;
class TSessaoGerenciador;

// The name this computer gives itself in a login, or "QUELVORA-WINDOWS" when the system does not tell it.
// ALeitor stands in for the system's host-name call in tests.
QString ObterIdentificacaoDispositivo(TLeitorNomeHost ALeitor = nullptr);

// The modal dialog in which a user logs in, and where they choose the environment (destination) to log in
// to. Its set-up is fixed when it opens: with a central address it manages the saved connections of this
// installation and the API address is the chosen destination's; without one it logs in to the configured
// API. The only result callers use is the modal result: Accepted after a login that is not a first access.
//
// The creation steps run in AoCriar, so a descendant's factories (CriarConexoes, ObterURLCentralCadastro,
// CriarPreferencias) are the ones used: create it with CriarFormulario<T>.
class TfrmLoginForm : public TfrmFormBaseAcesso
{
    Q_OBJECT

public:
    explicit TfrmLoginForm(QWidget *AOwner = nullptr);
    ~TfrmLoginForm() override;

    // Event handlers.
    void ConexaoChange();
    void GerenciarConexoesClick();
    void RemoverConexaoClick();
    void AbrirPastaClick();
    void DetalhesConexaoClick();
    void AcompanharClick();
    void ConsultarCadastro();
    void btnEscolherClienteClick();
    void btnCadastrarClick();
    void btnEntrarClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void showEvent(QShowEvent *AEvento) override;
    // The panels are stacked by hand here: a taller status line lays them out again.
    void AoMudarAlturaStatus() override { ReorganizarLayout(); }

    // Factories a descendant may replace.
    virtual std::unique_ptr<TConexoes> CriarConexoes();
    virtual QString ObterURLCentralCadastro();
    virtual std::unique_ptr<TConexoesPreferencias> CriarPreferencias();
    // Onboarding: true with the destination to apply when the user finished the step.
    virtual bool IdentificarAcesso(const QString &AURLCentral, TPlataformaVinculoDescobertaDestino &ADestino);
    virtual bool CadastrarEmpresa(const QString &AURLCentral, TPlataformaVinculoDescobertaDestino &ADestino);
    virtual void AvisarConexaoNaoSalva();
    // The part of the screen the dialog must fit in: its monitor's work area.
    virtual QRect AreaDeTrabalho() const;

    QLabel *lblCliente = nullptr;
    TCampoLista *cmbConexoes = nullptr;
    QLabel *lblRotuloLogin = nullptr;
    TCampoTexto *edtLogin = nullptr;
    QLabel *lblRotuloSenha = nullptr;
    TCampoTexto *edtSenha = nullptr;
    TCampoMarcacao *chkLembrarLogin = nullptr;
    TRotuloReticencias *lblConfiguracaoAPI = nullptr;
    TPainelSuperficie *pnlAcoesCadastro = nullptr;
    TBotao *btnEscolherCliente = nullptr;
    TBotao *btnCadastrar = nullptr;
    QLabel *lblCadastroPendente = nullptr;
    TBotao *btnAcompanhar = nullptr;
    QMenu *popConexoes = nullptr;
    QAction *miConectar = nullptr;
    QAction *miRemover = nullptr;
    QAction *miPasta = nullptr;
    QAction *miDetalhes = nullptr;
    QAction *miNovoCadastro = nullptr;
    QTimer *tmrCadastro = nullptr;

private:
    TSessaoGerenciador &Sessao() const;
    bool TemDestinoDescoberto() const;
    bool EstaAutenticado() const;
    // The selected item of cmbConexoes when it is a saved entry, else -1.
    int IndiceConexaoSalva() const;
    bool PodeEntrar() const;

    void RestaurarDestino();
    void CarregarConexoes();
    void AtualizarRotulos();
    void PreencherLogin();
    void GravarPreferenciaLogin();
    void LembrarConexao();
    void AplicarDestino(const TPlataformaVinculoDescobertaDestino &ADestino);
    void DefinirProcessando(bool AProcessando, bool AAmpulheta = true);
    void EncerrarAcompanhamento();
    void MigrarConexoes();
    void AbrirAlteracaoSenhaPrimeiroAcesso();
    void ExecutarOnboarding(bool (TfrmLoginForm::*AEtapa)(const QString &,
                                                          TPlataformaVinculoDescobertaDestino &),
                            const QString &AMensagemAutenticado, const QString &AMensagemFalha);

    void MontarRolagem();
    void ReorganizarLayout();
    void AjustarAoMonitor();

    QString FURLCentralCadastro;
    bool FProcessando = false;
    std::unique_ptr<TDestinoLocal> FDestinoLocal;
    bool FFalhaDestinoLocal = false;
    std::unique_ptr<TConexoes> FConexoes;
    std::unique_ptr<TConexoesPreferencias> FPreferencias;
    QList<TConexaoLocal> FListaConexoes;
    TPlataformaVinculoDescobertaDestino FDestinoSelecionado;
    TPlataformaVinculoDescobertaDestino FDestinoCadastro;
    std::shared_ptr<IOperacaoRemotaCiclo> FCicloCadastro;
    QString FPedidoAcompanhar;
    bool FConsultandoCadastro = false;
    bool FAtualizandoConexoes = false;
    bool FPreferenciaInacessivel = false;
    bool FMigracaoIniciada = false;

    std::unique_ptr<TCursorAmpulheta> FAmpulheta;
    QScrollArea *FRolagem = nullptr;
    QWidget *FAreaRolada = nullptr;
    int FLarguraCliente = 560;
    bool FMonitorConectado = false;
};
