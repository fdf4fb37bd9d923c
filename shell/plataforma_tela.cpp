/*
 * Builds the header, buttons and status label of the onboarding dialogs with one look. Each
 * function creates its widget under the given parent, which owns it from then on, and names it so
 * that it can be found by object name. Placing the button, the label and the header itself in a
 * layout is left to the caller.
 */
#include "shell/plataforma_tela.h"

#include "framework/ui/botao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "shell/form_base_acesso.h"

#include <QHBoxLayout>
#include <QLabel>

TPainelSuperficie *CriarCabecalhoPlataforma(QWidget *AForm, QLabel *&ATitulo)
{
    const QColor Cor(0x10, 0x28, 0x2E);
    auto *Cabecalho = new TPainelSuperficie(AForm);
    Cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    Cabecalho->setFixedHeight(96);
    Cabecalho->DefinirFundoDoPai(false);
    Cabecalho->DefinirCor(Cor);
    Cabecalho->DefinirCorFundo(Cor);
    auto *Leiaute = new QHBoxLayout(Cabecalho);
    Leiaute->setContentsMargins(32, 16, 32, 16);
    auto *Marca = new TImagemSvg(Cabecalho);
    Marca->setObjectName(QStringLiteral("imgMarca"));
    Marca->setToolTip(QStringLiteral("Quelvora"));
    Marca->setFixedSize(200, 48);
    CarregarLogomarcaAcesso(*Marca->Figura());
    Leiaute->addWidget(Marca);
    // Owned by the header, so the pointer handed back is good only while the header lives.
    ATitulo = new QLabel(Cabecalho);
    ATitulo->setObjectName(QStringLiteral("lblTitulo"));
    DefinirTamanhoFonte(ATitulo, 14);
    DefinirCorDoTexto(ATitulo, Qt::white);
    ATitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stretch of 1 gives the title all the width the fixed logo leaves, so its right-aligned
    // text ends at the 32-pixel margin.
    Leiaute->addWidget(ATitulo, 1);
    return Cabecalho;
}

TBotao *CriarBotaoPlataforma(QWidget *APai, const QString &ANome, const QString &ATexto, bool APrincipal)
{
    auto *Botao = new TBotao(APai);
    Botao->setObjectName(ANome);
    Botao->setText(ATexto);
    Botao->DefinirEstiloVisual(APrincipal ? bsPrincipal : bsSecundario);
    AplicarVisualBotao(Botao, APrincipal, false);
    Botao->setMinimumHeight(36);
    return Botao;
}

QLabel *CriarStatusPlataforma(QWidget *APai)
{
    auto *Status = new QLabel(APai);
    Status->setObjectName(QStringLiteral("lblStatus"));
    Status->setWordWrap(true);
    // Starts in the danger tone, which holds until a message sets another.
    DefinirCorDoTexto(Status, CorTextoDoTom(stPerigo));
    return Status;
}
