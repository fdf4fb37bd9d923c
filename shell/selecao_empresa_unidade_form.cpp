/*
 * Chooses the company and operational unit the session works in. SelecionarContextoAcesso is the
 * entry: it fetches the options from the session and either settles a sole choice itself or fills
 * the dialog and runs it. The two lists mirror the order of FContextosAcesso, so a list index is
 * also the index into its companies or units. Choosing another company refills the units, and
 * confirming hands the chosen pair to the session before the dialog closes.
 */
#include "shell/selecao_empresa_unidade_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/padrao_visual.h"

#include <QSignalBlocker>

#include <memory>

TSelecaoEmpresaUnidadeForm::TSelecaoEmpresaUnidadeForm(QWidget *AOwner)
    : TfrmFormBaseAcesso(AOwner)
{}

// True once a context was selected, false when the dialog was closed without confirming. A user
// with no company gets an exception instead of an empty dialog.
bool TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso()
{
    TSessaoGerenciador &Sessao = SessaoDoAcesso();
    const TSelecaoEmpresaUnidadeOpcoes Contextos = Sessao.ListarAcessoEContextos();
    if (Contextos.Empresas.isEmpty())
        throw EInvalidOpException(QStringLiteral("O usuário não possui empresa e unidade disponíveis."));
    // A single company with several units still opens the dialog.
    if (Contextos.Empresas.size() == 1 && Contextos.Empresas.first().Units.size() == 1) {
        // Nothing to choose: no dialog.
        Sessao.SelecionarContextoAcesso(Contextos.Empresas.first(), Contextos.Empresas.first().Units.first());
        return true;
    }
    std::unique_ptr<TSelecaoEmpresaUnidadeForm> Form(CriarFormulario<TSelecaoEmpresaUnidadeForm>());
    // Fills the lists, so it has to come after the form and its controls were created, and before
    // the dialog is shown.
    Form->DefinirContextosAcesso(Contextos);
    return ExecutarModal(Form.get()) == QDialog::Accepted;
}

// The legal name stands in when the display name is empty or blank.
QString TSelecaoEmpresaUnidadeForm::TextoEmpresa(const TSelecaoEmpresaUnidadeOpcaoEmpresa &AEmpresa)
{
    return TextoVazioOuBranco(AEmpresa.NomeExibicao) ? AEmpresa.RazaoSocial : AEmpresa.NomeExibicao;
}

// Gives, for example, "01 - Matriz (Loja)", or just "01 - Matriz" when the type name is blank.
QString TSelecaoEmpresaUnidadeForm::TextoUnidade(const TSelecaoEmpresaUnidadeOpcaoUnidade &AUnidade)
{
    QString Texto = AUnidade.Codigo + QStringLiteral(" - ") + AUnidade.Nome;
    if (!TextoVazioOuBranco(AUnidade.NomeTipo))
        Texto += QStringLiteral(" (") + AUnidade.NomeTipo + QLatin1Char(')');
    return Texto;
}

// The session's current company wins, then the first one marked as default, then the first in the
// list. With Ids 3, 5 and 8 and 5 as the default, a current Id of 8 gives index 2, and one not in
// the list gives 1. An empty list gives -1, no selection.
int TSelecaoEmpresaUnidadeForm::IndiceEmpresaPreselecionada(const TSelecaoEmpresaUnidadeOpcoes &AContextos)
{
    const QList<TSelecaoEmpresaUnidadeOpcaoEmpresa> &Empresas = AContextos.Empresas;
    for (int I = 0; I < Empresas.size(); ++I) {
        if (Empresas.at(I).Id == AContextos.IdEmpresaAtual)
            return I;
    }
    for (int I = 0; I < Empresas.size(); ++I) {
        if (Empresas.at(I).EmpresaPadrao)
            return I;
    }
    return Empresas.isEmpty() ? -1 : 0;
}

void TSelecaoEmpresaUnidadeForm::CriarControles()
{
    TfrmFormBaseAcesso::CriarControles();

    lblRotuloInstrucoes =
        new QLabel(QStringLiteral("Selecione a empresa e a unidade operacional desta sessão."), pnlConteudo);
    lblRotuloInstrucoes->setObjectName(QStringLiteral("lblRotuloInstrucoes"));
    lblRotuloInstrucoes->setWordWrap(true);
    lblRotuloInstrucoes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PosicionarNoConteudo(lblRotuloInstrucoes, 24, 16, 464, 48);

    lblRotuloEmpresa = new QLabel(QStringLiteral("Empresa"), pnlConteudo);
    lblRotuloEmpresa->setObjectName(QStringLiteral("lblRotuloEmpresa"));
    PosicionarNoConteudo(lblRotuloEmpresa, 24, 72, 464, 24);
    cboEmpresa = new TCampoLista(pnlConteudo);
    cboEmpresa->setObjectName(QStringLiteral("cboEmpresa"));
    PosicionarNoConteudo(cboEmpresa, 24, 98, 464, 40);

    lblRotuloUnidadeOperacional = new QLabel(QStringLiteral("Unidade operacional"), pnlConteudo);
    lblRotuloUnidadeOperacional->setObjectName(QStringLiteral("lblRotuloUnidadeOperacional"));
    PosicionarNoConteudo(lblRotuloUnidadeOperacional, 24, 148, 464, 24);
    cboUnidadeOperacional = new TCampoLista(pnlConteudo);
    cboUnidadeOperacional->setObjectName(QStringLiteral("cboUnidadeOperacional"));
    PosicionarNoConteudo(cboUnidadeOperacional, 24, 174, 464, 40);

    DefinirAlturaConteudo(268);

    // Only a change of company refills the units; the lists' own filling is silent.
    connect(cboEmpresa, &QComboBox::currentIndexChanged, this, [this] { PreencherUnidades(0); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
}

// The base runs first, so the texts set here replace whatever it put in the subtitle and the
// button.
void TSelecaoEmpresaUnidadeForm::AoCriar()
{
    TfrmFormBaseAcesso::AoCriar();
    DefinirTamanhoFonte(lblRotuloInstrucoes, 12);
    lblSubtitulo->setText(QStringLiteral("Escolha onde deseja trabalhar"));
    btnConfirmar->setText(QStringLiteral("Continuar"));
}

void TSelecaoEmpresaUnidadeForm::DefinirContextosAcesso(const TSelecaoEmpresaUnidadeOpcoes &AContextos)
{
    FContextosAcesso = AContextos;
    PreencherEmpresas();
}

void TSelecaoEmpresaUnidadeForm::PreencherEmpresas()
{
    {
        // Without it, the first item added would already select itself and refill the units while
        // the companies are still being loaded. The block ends before PreencherUnidades, which is
        // then called once by hand.
        const QSignalBlocker Silencio(cboEmpresa);
        cboEmpresa->clear();
        for (const TSelecaoEmpresaUnidadeOpcaoEmpresa &Empresa : std::as_const(FContextosAcesso.Empresas))
            cboEmpresa->addItem(TextoEmpresa(Empresa));
        cboEmpresa->setCurrentIndex(IndiceEmpresaPreselecionada(FContextosAcesso));
    }
    // The current unit is wanted only in this first filling.
    PreencherUnidades(FContextosAcesso.IdUnidadeAtual);
}

// Rebuilds the unit list for the company now selected. An AIdUnidadeDesejada of 0 means no
// preference, which is what a change of company passes.
void TSelecaoEmpresaUnidadeForm::PreencherUnidades(int AIdUnidadeDesejada)
{
    const QSignalBlocker Silencio(cboUnidadeOperacional);
    cboUnidadeOperacional->clear();
    const int IndiceEmpresa = cboEmpresa->currentIndex();
    // With no company selected the unit list stays empty, and confirming asks for the company
    // first.
    if (IndiceEmpresa < 0 || IndiceEmpresa >= FContextosAcesso.Empresas.size())
        return;
    const QList<TSelecaoEmpresaUnidadeOpcaoUnidade> &Unidades =
        FContextosAcesso.Empresas.at(IndiceEmpresa).Units;
    int Preselecionada = -1;
    for (int I = 0; I < Unidades.size(); ++I) {
        cboUnidadeOperacional->addItem(TextoUnidade(Unidades.at(I)));
        // The first match is kept. For units 4, 7 and 9, a wanted 7 selects index 1; a wanted 0 or
        // 12 finds nothing and falls back to index 0 below.
        if (Preselecionada < 0 && AIdUnidadeDesejada != 0 && Unidades.at(I).Id == AIdUnidadeDesejada)
            Preselecionada = I;
    }
    if (Preselecionada < 0 && !Unidades.isEmpty())
        Preselecionada = 0;
    // Still -1 for a company without units, which btnConfirmarClick answers by asking for a unit.
    cboUnidadeOperacional->setCurrentIndex(Preselecionada);
}

void TSelecaoEmpresaUnidadeForm::showEvent(QShowEvent *AEvento)
{
    TfrmFormBaseAcesso::showEvent(AEvento);
    if (cboEmpresa->isEnabled() && cboEmpresa->isVisible())
        cboEmpresa->setFocus();
}

// Closes the dialog only after the session took the selection; on a missing choice or a failure it
// stays open with the reason in the status line.
void TSelecaoEmpresaUnidadeForm::btnConfirmarClick()
{
    // Clears the message of an earlier attempt, so that it does not linger while this one runs.
    DefinirStatus(QString());
    if (cboEmpresa->currentIndex() < 0) {
        DefinirStatus(QStringLiteral("Selecione a empresa."));
        cboEmpresa->setFocus();
        return;
    }
    if (cboUnidadeOperacional->currentIndex() < 0) {
        DefinirStatus(QStringLiteral("Selecione a unidade operacional."));
        cboUnidadeOperacional->setFocus();
        return;
    }
    try {
        // Lives only inside the try block, so it is already destroyed when the catch shows the
        // message and moves the focus.
        TOcupado Ocupado(this, {cboEmpresa, cboUnidadeOperacional, btnConfirmar, btnCancelar});
        const int IndiceEmpresa = cboEmpresa->currentIndex();
        const int IndiceUnidade = cboUnidadeOperacional->currentIndex();
        // Negative indexes were turned away above, so only the upper bound is left to check before
        // at(), here and for the unit.
        if (IndiceEmpresa >= FContextosAcesso.Empresas.size())
            throw EInvalidOpException(QStringLiteral("A empresa selecionada é inválida."));
        const TSelecaoEmpresaUnidadeOpcaoEmpresa &Empresa = FContextosAcesso.Empresas.at(IndiceEmpresa);
        if (IndiceUnidade >= Empresa.Units.size())
            throw EInvalidOpException(QStringLiteral("A unidade selecionada é inválida."));
        SessaoDoAcesso().SelecionarContextoAcesso(Empresa, Empresa.Units.at(IndiceUnidade));
    } catch (...) {
        // Whatever was thrown, by the checks above or by the session, becomes status text and does
        // not leave the click handler.
        DefinirStatus(MensagemDaExcecao(std::current_exception()));
        cboUnidadeOperacional->setFocus();
        return;
    }
    accept();
}
