#pragma once

#include "framework/base/excecoes.h"
#include "framework/ui/botao.h"
#include "framework/ui/form_base.h"
#include "framework/ui/selo.h"

#include <functional>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class QWheelEvent;
class QWidget;
class TConsultaVisual;
class TModoLeitura;
class TPainelSuperficie;
class TRolagemPelaRoda;

// Raised by a page's save when the write has answered and only what follows it failed (refilling a list,
// showing the stored record): the record is stored, so the page leaves its editing state as after any save,
// and the message says so instead of reporting a failed save that a second try would store again.
QUELVORA_DECLARAR_EXCECAO(ERegistroGravadoTelaDesatualizada, Exception);

// The order matters: the states below ecIncluindo are read-only, ecIncluindo and ecEditando edit.
enum TEstadoCrud
{
    ecNavegando,
    ecVisualizando,
    ecIncluindo,
    ecEditando
};

enum TAcaoCrud
{
    acNovo,
    acEditar,
    acExcluir
};

using TAcoesCrud = std::set<TAcaoCrud>;

// The base of every register and document page opened in a tab: a query card and an edit card sharing one
// footer, a CRUD state that drives the footer, the keys F2, F4, F5, Ctrl+S and Esc, paged results, rights
// from the user's permission codes and a busy state around the page's remote calls.
//
// The page supplies the data work in the virtual steps; the base decides when they run. Pages override
// CriarControles (calling the inherited one first) to put their filters in PainelFiltros() and their
// sections in the edit area with AdicionarSecaoEdicao; the base's creation steps run in AoCriar, so a page's
// AoCriar calls the inherited one first and its AtualizarAcoes and ConfigurarGrade overrides already run
// there, before the page's own creation code.
class TfrmBaseCrud : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TfrmBaseCrud(QWidget *AParent = nullptr);
    ~TfrmBaseCrud() override;

    // Each right is granted to the administrator, for a blank code, or when one of the user's codes equals
    // the page's code ignoring the case of A-Z.
    void ConfigurarPermissoesOperacao(const QStringList &APermissoes, bool ASystemAdministrator,
                                      const QString &APermissaoCriar, const QString &APermissaoAlterar,
                                      const QString &APermissaoExcluir);
    // The page's own rights beyond those three (a document's FINALIZAR, ESTORNAR, LIBERAR): each action of
    // AAcoes is the code "<AEntidade>.<action>", granted as DireitoConcedido says.
    void ConfigurarDireitosPagina(const QStringList &APermissoes, bool AAdministrador,
                                  const QString &AEntidade, const QStringList &AAcoes);
    // Whether the user holds the page's right AAcao (ASCII case ignored). Before the rights are configured
    // every one is granted, as Novo, Editar and Excluir are; afterwards an action the page did not declare is
    // refused, also to the administrator.
    bool DireitoConcedidoPagina(const QString &AAcao) const;
    // Re-evaluates the footer now: which of the page's own actions show and which are enabled, and what
    // Editar and Excluir may act on. The state changes do it on their own; a page calls it (the register kit
    // does after showing a record) when what its actions depend on changed while the state stayed.
    void AtualizarAcoesRodape();

    TEstadoCrud EstadoCrud() const { return FEstadoCrud; }
    bool Processando() const { return FProcessando; }
    bool SomenteLeitura() const { return FSomenteLeitura; }
    int PaginaAtual() const { return FPaginaAtual; }
    bool TemProximaPagina() const { return FTemProximaPagina; }
    int TamanhoPagina() const { return FTamanhoPagina; }
    bool PodeIncluir() const { return FPodeIncluir; }
    bool PodeAlterar() const { return FPodeAlterar; }
    bool PodeExcluir() const { return FPodeExcluir; }
    QString TextoIdentificacao() const { return FTextoIdentificacao; }
    TConsultaVisual *VisualConsulta() const { return FVisualConsulta; }
    TModoLeitura *ModoLeitura() const { return FModoLeitura; }

    // The busy state of one load, save or delete: on while the guard lives, back to what it was when it ends,
    // also when the step raises. Every remote step of a page runs under one, so no page pairs the busy state
    // by hand.
    class TProcessamento final
    {
    public:
        explicit TProcessamento(TfrmBaseCrud &APagina);
        ~TProcessamento();
        TProcessamento(const TProcessamento &) = delete;
        TProcessamento &operator=(const TProcessamento &) = delete;

    private:
        TfrmBaseCrud &FPagina;
        bool FAnterior = false;
    };

    // Which states show a footer action of the page's own.
    using TVisibilidadeAcao = std::function<bool(TEstadoCrud AEstado)>;

    // Adds a page's own footer action: a button at the end of the left group or, with ADireita, before Voltar
    // and Fechar; shown in the states AVisivel accepts and enabled while the page is not busy and AHabilitada
    // (when given) agrees, both asked again at every change of state and at AtualizarAcoesRodape. The page
    // connects its click.
    TBotao *AdicionarAcaoRodape(const char *ANome, const QString &ALegenda, TBotaoEstilo AEstilo,
                                TVisibilidadeAcao AVisivel, bool ADireita = false,
                                std::function<bool()> AHabilitada = {});

    // Where a page puts its filter controls and its edit sections.
    TPainelSuperficie *PainelFiltros() const { return pnlFiltros; }
    QWidget *AreaEdicao() const;
    // Adds a section at the bottom of the edit area, above the spacer that stays last.
    void AdicionarSecaoEdicao(QWidget *ASecao);

public Q_SLOTS:
    void btnPesquisarClick();
    void btnPaginaAnteriorClick();
    void btnProximaPaginaClick();
    void btnNovoClick();
    void btnEditarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnVoltarClick();
    void btnFecharClick();
    void grdResultadosDblClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void KeyDown(QKeyEvent *AEvento) override;
    void wheelEvent(QWheelEvent *AEvento) override;

    // The page's steps; see the class comment for who runs them.
    virtual void AtualizarAcoes();
    virtual void AposMudarEstado() {}
    // Whether Editar may open the record it would act on; no (a record the system maintains) leaves the page
    // as it is, also for F4, which does not look at the button.
    virtual bool EdicaoPermitida() const { return true; }
    // Runs when Editar (its button or F4) meets a record EdicaoPermitida refuses: a page that says why does
    // it here; the page's state stays as it is.
    virtual void RecusarEdicao() {}
    // Runs when Editar opens the record shown, before the switch to ecEditando: a page whose editors may not
    // show that record (their refresh after a save failed) shows it again here, so editing starts from what
    // is stored. Its exception leaves the state as it was.
    virtual void AntesDeEditar() {}
    virtual void AplicarSomenteLeitura(bool ASomenteLeitura) { Q_UNUSED(ASomenteLeitura); }
    virtual void CancelarEdicao() {}
    virtual void ExcluirRegistro() {}
    virtual void PrepararEdicao() {}
    virtual void PrepararNovo() {}
    virtual void CarregarRegistro() {}
    virtual void PesquisarPagina() {}
    virtual void SalvarRegistro() {}
    // Asked after the validation passed and before the save: false leaves the record being edited, as it
    // is, without a message (the page asked the person, who said no).
    virtual bool ConfirmarGravacao() { return true; }
    // Once a save went through and the record stored is shown, outside the busy state: what the page still
    // has to tell of that save (an information).
    virtual void AposGravar() {}
    virtual void ConfigurarGrade();

    void MudarEstado(TEstadoCrud AEstado);
    void DefinirProcessando(bool AProcessando);
    void DefinirSomenteLeitura(bool ASomenteLeitura);
    void DefinirTemProximaPagina(bool ATemProximaPagina);
    void OcultarAcao(TAcaoCrud AAcao);
    void ConfigurarVisualConsulta(const QString &ATitulo, const QString &ANomeRegistros);
    void AtualizarResumoConsulta(int AQuantidade, const QString &ASelecao);
    void AplicarAzulDeAcao();
    // Moves the identification label and the badges, as one group, right after the panel's left-aligned
    // controls (those before its layout's first stretch, or left of every child without a layout).
    void PosicionarIdentificacao(QWidget *APainel);
    void DefinirIdentificacao(const QString &ATexto);
    void LimparIdentificacao();
    void DefinirSituacao(const QString &ATexto, TSeloTom ATom, const QString &ADica);
    void LimparSituacao();

    // Left margin kept for a badge or the identification label, at 96 dpi.
    static int MargemEsquerda(const QWidget *AControle);

    // The form definition, by name.
    QStackedWidget *crpCrud = nullptr;
    QWidget *crdConsulta = nullptr;
    TPainelSuperficie *pnlTopoConsulta = nullptr;
    TPainelSuperficie *pnlFiltros = nullptr;
    TPainelSuperficie *pnlPesquisa = nullptr;
    TBotao *btnPesquisar = nullptr;
    TPainelSuperficie *pnlConteudoConsulta = nullptr;
    QTableWidget *grdResultados = nullptr;
    TPainelSuperficie *pnlPaginacao = nullptr;
    QLabel *lblPagina = nullptr;
    TBotao *btnPaginaAnterior = nullptr;
    TBotao *btnProximaPagina = nullptr;
    QWidget *crdEdicao = nullptr;
    QScrollArea *sbxEdicao = nullptr;
    TPainelSuperficie *pnlEspacadorRodape = nullptr;
    TPainelSuperficie *pnlRodapeCrud = nullptr;
    TBotao *btnNovo = nullptr;
    TBotao *btnEditar = nullptr;
    TBotao *btnExcluir = nullptr;
    TBotao *btnSalvar = nullptr;
    TBotao *btnCancelar = nullptr;
    TBotao *btnVoltar = nullptr;
    TBotao *btnFechar = nullptr;

    TConsultaVisual *FVisualConsulta = nullptr; // a child of the page once the page asks for it
    bool FProcessando = false;
    bool FPodeIncluir = true;
    bool FPodeExcluir = true;
    bool FPodeAlterar = true;
    TAcoesCrud FAcoesOcultas;
    TEstadoCrud FEstadoCrud = ecNavegando;
    int FPaginaAtual = 1;
    TEstadoCrud FRodapeEstado = ecNavegando;
    bool FRodapeMontado = false;
    std::unique_ptr<TRolagemPelaRoda> FRolagemEditor;
    TModoLeitura *FModoLeitura = nullptr; // a child of the page
    bool FTextoDeLeitura = true;
    QLabel *FIdentificacaoRegistro = nullptr;
    QString FTextoIdentificacao;
    TSelo *FSeloSituacao = nullptr;
    TSelo *FSeloModo = nullptr;
    bool FSomenteLeitura = false;
    bool FTemProximaPagina = false;
    // A search filled the list (F5, paging, a deletion's new search); a save since then leaves it to be read
    // again as the page goes back to it (AtualizarListaAposGravar), and the record saved is its current row
    // (FRelendoAposGravar while it is read).
    bool FListaPesquisada = false;
    bool FListaDesatualizada = false;
    bool FRelendoAposGravar = false;
    // Set in the page's constructor or creation code to change it; the base never resets it.
    int FTamanhoPagina = 50;

private:
    void MontarRodape();
    void AtualizarPaginacao();
    void ExecutarPesquisa(int APaginaAnterior, bool ATemProximaAnterior);
    void AtualizarListaAposGravar();
    void AbrirSelecionado();
    bool AcaoOculta(TAcaoCrud AAcao) const { return FAcoesOcultas.count(AAcao) > 0; }
    void MostrarAvisoErro(const QString &AMensagem);
    static void DefinirMargemEsquerda(QWidget *AControle, int AMargem);
    void MontarGrupoIdentificacao();

    struct TAcaoRodape
    {
        TBotao *Botao = nullptr;
        TVisibilidadeAcao Visivel;
        std::function<bool()> Habilitada;
    };

    QList<TAcaoRodape> FAcoesRodape;
    bool FDireitosPaginaConfigurados = false;
    QStringList FDireitosPaginaConcedidos; // the declared actions the user holds
    QVBoxLayout *FLayoutEdicao = nullptr;
    QWidget *FGrupoIdentificacao = nullptr; // the label and both badges, moved as one
    bool FSelosADireita = false;
    bool FCursorOcupado = false;
};

// A right is granted to the system administrator, for a blank code, or when the user's permission codes hold
// the code (ASCII case ignored). Pages that are not register pages decide their change right with it too.
bool DireitoConcedido(const QStringList &APermissoes, bool AAdministrador, const QString &ACodigo);
