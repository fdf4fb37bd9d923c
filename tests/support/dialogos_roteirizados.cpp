/*
 * Tests queue answers in one first-in, first-out script, and the program's dialog calls consume it
 * while a separate log grows. Questions and modal windows share that queue, so their relative
 * order matters; plain messages only reach the log. Installing the seam swaps it in for the
 * current one, and destruction swaps the earlier one back.
 */
#include "tests/support/dialogos_roteirizados.h"

#include <QDialog>

#include <algorithm>

void TDialogosRoteirizados::ResponderSim()
{
    FRespostas.append({true, true, {}});
}

void TDialogosRoteirizados::ResponderNao()
{
    FRespostas.append({true, false, {}});
}

void TDialogosRoteirizados::ResponderModal(std::function<int(QDialog *)> AAcao)
{
    FRespostas.append({false, false, std::move(AAcao)});
}

void TDialogosRoteirizados::ResponderModal(int AResultado)
{
    ResponderModal([AResultado](QDialog *) { return AResultado; });
}

QList<TChamadaDialogo> TDialogosRoteirizados::ChamadasDoTipo(TTipoChamadaDialogo ATipo) const
{
    QList<TChamadaDialogo> resultado;
    for (const TChamadaDialogo &chamada : FChamadas) {
        if (chamada.Tipo == ATipo)
            resultado.append(chamada);
    }
    return resultado;
}

int TDialogosRoteirizados::ChamadasSemRoteiro() const
{
    // Messages keep the record's default of scripted, so only questions and modal windows can
    // count here.
    return static_cast<int>(
        std::count_if(FChamadas.cbegin(), FChamadas.cend(),
                      [](const TChamadaDialogo &AChamada) { return !AChamada.Roteirizada; }));
}

void TDialogosRoteirizados::Limpar()
{
    FChamadas.clear();
    FRespostas.clear();
}

void TDialogosRoteirizados::MostrarMensagem(QWidget *AParent, TTipoMensagem ATipo, const QString &ATitulo,
                                            const QString &ATexto)
{
    TChamadaDialogo chamada;
    switch (ATipo) {
    case TTipoMensagem::tmInformacao:
        chamada.Tipo = TTipoChamadaDialogo::tcInformacao;
        break;
    case TTipoMensagem::tmAviso:
        chamada.Tipo = TTipoChamadaDialogo::tcAviso;
        break;
    case TTipoMensagem::tmErro:
        chamada.Tipo = TTipoChamadaDialogo::tcErro;
        break;
    }
    chamada.Titulo = ATitulo;
    chamada.Texto = ATexto;
    chamada.Pai = AParent;
    FChamadas.append(chamada);
}

bool TDialogosRoteirizados::Perguntar(QWidget *AParent, const QString &ATitulo, const QString &ATexto,
                                      bool ASimPadrao)
{
    TChamadaDialogo chamada;
    chamada.Tipo = TTipoChamadaDialogo::tcPergunta;
    chamada.Titulo = ATitulo;
    chamada.Texto = ATexto;
    chamada.Pai = AParent;
    chamada.SimPadrao = ASimPadrao;
    // Only the front answer is looked at. With a modal answer queued before a yes, a question gets
    // ASimPadrao and both answers stay pending.
    const bool roteirizada = !FRespostas.isEmpty() && FRespostas.first().EhPergunta;
    chamada.Roteirizada = roteirizada;
    FChamadas.append(chamada);
    return roteirizada ? FRespostas.takeFirst().Sim : ASimPadrao;
}

int TDialogosRoteirizados::ExecutarModal(QDialog *ADialogo)
{
    TChamadaDialogo chamada;
    chamada.Tipo = TTipoChamadaDialogo::tcModal;
    chamada.Titulo = ADialogo->windowTitle();
    chamada.Texto = QString::fromLatin1(ADialogo->metaObject()->className());
    chamada.Pai = ADialogo->parentWidget();
    const bool roteirizada = !FRespostas.isEmpty() && !FRespostas.first().EhPergunta;
    chamada.Roteirizada = roteirizada;
    // Logged before the action runs, so dialogs the action opens come after this one in the log.
    FChamadas.append(chamada);
    if (!roteirizada)
        return QDialog::Rejected;
    // Taken off the queue before it runs: a dialog opened inside the action must find the next
    // answer at the front, not this one.
    const auto acao = FRespostas.takeFirst().Modal;
    const int resultado = acao(ADialogo);
    // Makes the dialog's own result() agree with the returned value, even when the action never
    // closed it.
    ADialogo->setResult(resultado);
    return resultado;
}

// FDialogos is declared before FAnteriores, so it exists when DefinirDialogos installs it and
// hands back the previous seam.
TDialogosRoteirizadosInstalados::TDialogosRoteirizadosInstalados()
    : FDialogos(std::make_shared<TDialogosRoteirizados>())
    , FAnteriores(DefinirDialogos(FDialogos))
{}

TDialogosRoteirizadosInstalados::~TDialogosRoteirizadosInstalados()
{
    DefinirDialogos(FAnteriores);
}
