#pragma once

#include "framework/ui/form_base.h"
#include "framework/ui/secao_edicao.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QScrollArea;
class TBotao;
class TPainelSuperficie;
class TRolagemPelaRoda;

// The texts a settings page is made with.
struct TTextosConfiguracao
{
    QString Titulo;           // caption and header title
    QString Subtitulo;        // under the title
    QString StatusComDireito; // the status line for a user who may change the settings
    QString PermissaoAlterar; // "CONFIGURACAO_COMPRA.ALTERAR"
};

// A page that reads one settings record when it is created and saves it whole with Salvar: a white header,
// cards in a scroll area that the mouse wheel scrolls from anywhere over it, and a footer with the status
// line, Salvar and Fechar. Without the change right the page is read-only ("Você possui acesso somente
// para consulta.") and Salvar is disabled. A failed load propagates out of the page's creation.
class TfrmConfiguracaoBase : public TfrmFormBase
{
    Q_OBJECT

public:
    TfrmConfiguracaoBase(QWidget *AOwner, const QStringList &APermissoes, bool AAdministradorSistema,
                         TTextosConfiguracao ATextos);
    ~TfrmConfiguracaoBase() override;

    bool PodeAlterar() const { return FPodeAlterar; }

    // The form definition, by name.
    TPainelSuperficie *pnlCabecalho = nullptr;
    QLabel *lblTitulo = nullptr;
    QLabel *lblSubtitulo = nullptr;
    QScrollArea *sbxConteudo = nullptr;
    TPainelSuperficie *pnlRodape = nullptr;
    QLabel *lblStatus = nullptr;
    TBotao *btnSalvar = nullptr;
    TBotao *btnFechar = nullptr;

public Q_SLOTS:
    void btnSalvarClick();
    void btnFecharClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void wheelEvent(QWheelEvent *AEvento) override;

    // Builds a card (see MontarSecaoEdicao) at the bottom of the scroll area; called from CriarControles.
    TSecaoEdicao CriarSecao(const QString &ANome, const QString &ATitulo, int AAlturaConteudo);
    // A grey help text under a field, wrapped to its width.
    QLabel *CriarAjuda(QWidget *APai, const char *ANome, const QString &ATexto, const QRect &AGeometria);

    // The page reads its record and shows it (at creation, once the look is applied).
    virtual void Carregar() = 0;
    // The page builds its record from the fields (refusing with EInvalidOperation and the field focused),
    // sends it and shows the answer; the base shows the success message AMensagemGravada.
    virtual void Salvar() = 0;
    virtual QString MensagemGravada() const = 0;
    // The page disables its fields when the user may not change the settings.
    virtual void AplicarSomenteLeitura() = 0;

    // Focuses AControle when it can take the focus and raises EInvalidOperation AMensagem.
    [[noreturn]] static void Recusar(QWidget *AControle, const QString &AMensagem);

private:
    TTextosConfiguracao FTextos;
    bool FPodeAlterar = false;
    QList<TSecaoEdicao> FSecoes;
    QWidget *FAreaSecoes = nullptr;
    std::unique_ptr<TRolagemPelaRoda> FRolagem;
};
