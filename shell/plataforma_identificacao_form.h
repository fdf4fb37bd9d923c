#pragma once

#include "framework/ui/form_base.h"
#include "shell/plataforma_identificacao_tipos.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IOperacaoRemotaCiclo;
class IPlataformaIdentificacaoOperacoesTela;
class QLabel;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;
class TBotao;
class TCampoTexto;
class TPainelSuperficie;

// The access identification dialog: the user confirms his e-mail with a six-digit code, pages through the
// environments linked to it and picks an available one, which the dialog returns (Destino) with the OK
// result. Every action runs on a background thread; failures are shown in the status line, never in a box,
// and an outcome that arrives after the dialog closed is dropped.
//
// Create it with CriarFormulario<T>, then Configurar with the central origin.
class TPlataformaIdentificacaoForm : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TPlataformaIdentificacaoForm(QWidget *AOwner = nullptr);
    ~TPlataformaIdentificacaoForm() override;

    // Once only ("A identificação já foi configurada."); until then every action stays disabled.
    void Configurar(const QString &AURLCentral);

    bool Processando() const { return FProcessando; }
    TPlataformaIdentificacaoFluxoEstado Estado() const { return FEstado; }
    const TPlataformaVinculoDescobertaDestino &Destino() const { return FDestino; }

    // Handlers (each does nothing while its button is disabled).
    void RegistrarClick();
    void EnviarClick();
    void ConfirmarClick();
    void AtualizarClick();
    void AnteriorClick();
    void ProximaClick();
    void SelecionarClick();
    void EncerrarClick();
    void CadastrarClick();

protected:
    void CriarControles() override;
    void ConfigurarValidacao() override;
    // Enter on the list of connections connects to the current one, as Conectar does.
    void KeyDown(QKeyEvent *AEvento) override;
    // The connections' columns follow their grid's width, also when its card first shows.
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

    // Opens the registration wizard; with its OK result the dialog closes with the wizard's destination.
    virtual void AbrirCadastroEmpresa();
    // Where the HTTP client of the actions is created: tests give it shorter time limits.
    virtual std::shared_ptr<IPlataformaIdentificacaoOperacoesTela> CriarOperacoes(const QString &AURLCentral);

    QLabel *lblTitulo = nullptr;
    QScrollArea *scrEtapas = nullptr;
    QWidget *crdEmail = nullptr;
    QLabel *lblEmail = nullptr;
    TCampoTexto *edtEmail = nullptr;
    TBotao *btnRegistrar = nullptr;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    TBotao *btnConfirmar = nullptr;
    TBotao *btnEnviar = nullptr;
    TBotao *btnEncerrar = nullptr;
    QWidget *crdConexoes = nullptr;
    QLabel *lblClientes = nullptr;
    QTableWidget *grdClientes = nullptr;
    TBotao *btnAnterior = nullptr;
    TBotao *btnProxima = nullptr;
    TBotao *btnAtualizar = nullptr;
    TBotao *btnCadastrar = nullptr;
    QLabel *lblStatus = nullptr;
    TBotao *btnFechar = nullptr;
    TBotao *btnSelecionar = nullptr;

    QString FURLCentral;
    TPlataformaVinculoDescobertaDestino FDestino;

private:
    using TConclusao = std::function<void(const TPlataformaIdentificacaoTelaResposta &)>;

    void Executar(TPlataformaIdentificacaoTelaAcao AAcao, const QString &ADado, TConclusao AConcluir);
    void ConsultarPagina(const QString &ACursor, int AIndice);
    void MostrarPagina(const TPlataformaVinculoDescobertaPagina &APagina, const QString &ACursor,
                       int AIndice);
    void LimparConexoes();
    void AtualizarControles();
    // After an action the focus goes where the person goes on, so the next Enter continues rather than
    // closing: the field to fill, the list to choose from, or the button that repeats or continues.
    void FocarOndeContinua();
    bool LinhaDisponivel() const;
    void AjustarColunas();

    std::shared_ptr<IOperacaoRemotaCiclo> FCiclo;
    std::shared_ptr<IPlataformaIdentificacaoOperacoesTela> FOperacoes;
    TPlataformaIdentificacaoFluxoEstado FEstado = aifNaoIniciado;
    bool FProcessando = false;
    TPlataformaVinculoDescobertaPagina FPagina;
    QList<QString> FCursores;
    int FIndicePagina = 0;
    QVBoxLayout *FLugarEncerrarEmail = nullptr;
    QVBoxLayout *FLugarEncerrarConexoes = nullptr;
};
