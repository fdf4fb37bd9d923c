#pragma once

#include "framework/ui/form_base.h"
#include "shell/plataforma_cadastro_tipos.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IOperacaoRemotaCiclo;
class IPlataformaCadastroAssistenteOperacoes;
class QLabel;
class QTimer;
class TBotao;
class TCampoLista;
class TCampoTexto;

// The company registration wizard: the e-mail confirmed by a code, the company's and the administrator's
// data, a review with the host the platform suggests, the finalisation, then the wait while the platform
// prepares the environment (polled every 5000 ms). With the OK result Destino holds the new environment;
// after a finalisation attempt UUIDPedido names the request, which is kept on disk and can be followed
// later. Failures are shown in the status line, never in a box.
//
// Create it with CriarFormulario<T>, then Configurar.
class TPlataformaCadastroAssistenteForm : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TPlataformaCadastroAssistenteForm(QWidget *AOwner = nullptr);
    ~TPlataformaCadastroAssistenteForm() override;

    // Once only ("Cadastro já configurado."). Without AUUID it lists the stored requests of the origin (its
    // errors reach the caller) and starts a new registration; with AUUID it resumes that request at step 5.
    void Configurar(const QString &AURL, const QString &ADiretorio, const QString &AUUID);

    const TPlataformaVinculoDescobertaDestino &Destino() const { return FDestino; }
    bool Processando() const { return FProcessando; }
    QString UUIDPedido() const;
    int Etapa() const { return FEtapa; }

    // Handlers.
    void AvancarClick();
    void VoltarClick();
    void ReenviarClick();
    void AndamentoTimer();
    void PedidoChange();

protected:
    void CriarControles() override;
    void ConfigurarValidacao() override;
    void showEvent(QShowEvent *AEvento) override;

    // Where the coordination object of a registration is made: tests give it shorter time limits.
    virtual std::shared_ptr<IPlataformaCadastroAssistenteOperacoes>
    CriarOperacoes(const QString &AURL, const QString &ADiretorio, const QString &AUUID);

    QLabel *lblTitulo = nullptr;
    QLabel *lblEtapa = nullptr;
    QWidget *pnlEmail = nullptr;
    QLabel *lblEmail = nullptr;
    TCampoTexto *edtEmail = nullptr;
    QLabel *lblPedido = nullptr;
    TCampoLista *cmbPedido = nullptr;
    QWidget *pnlCodigo = nullptr;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    TBotao *btnReenviar = nullptr;
    QWidget *pnlDados = nullptr;
    TCampoTexto *edtEmpresa = nullptr;
    TCampoTexto *edtResponsavel = nullptr;
    TCampoTexto *edtCNPJ = nullptr;
    TCampoTexto *edtLogin = nullptr;
    TCampoTexto *edtSenha = nullptr;
    TCampoTexto *edtConfirmarSenha = nullptr;
    QWidget *pnlRevisao = nullptr;
    QLabel *lblRevisao = nullptr;
    QLabel *lblStatus = nullptr;
    TBotao *btnVoltar = nullptr;
    TBotao *btnFechar = nullptr;
    TBotao *btnAvancar = nullptr;
    QTimer *tmrAndamento = nullptr;

private:
    using TAcao = std::function<void(IPlataformaCadastroAssistenteOperacoes &)>;

    void Executar(TAcao AAcao, std::function<void()> AConcluir);
    void ConferirAndamento();
    void AtualizarEtapa();
    // After an action the focus goes where the person goes on, so the next Enter continues rather than
    // closing: the step's first field, or the button that continues when the step has none.
    void FocarOndeContinua();
    void EsvaziarSenhas();
    bool ListaDePedidosVisivel() const;

    std::shared_ptr<IPlataformaCadastroAssistenteOperacoes> FOperacoes;
    std::shared_ptr<IOperacaoRemotaCiclo> FCiclo;
    int FEtapa = 1;
    bool FProcessando = false;
    bool FFinalizacaoTentada = false;
    bool FRetomada = false;
    bool FConsultaPosFalha = false;
    bool FConfigurado = false;
    QString FEmailConfirmado;
    QString FHostSugerido;
    QString FURLCentral;
    QString FDiretorio;
    QList<TPlataformaCadastroLocalSolicitacao> FPedidos;
    TPlataformaVinculoDescobertaDestino FDestino;
};
