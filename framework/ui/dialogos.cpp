/*
 * Shows the program's messages, questions and modal dialogs through one replaceable IDialogos
 * object, and sounds its warning signal through a replaceable function. The free functions fetch
 * the current object for each call, so a replacement takes effect from the next call on. Even the
 * text and file prompts, which build their own Qt dialogs, run them through ExecutarModal and so
 * through that object. Without a replacement, Qt message boxes and the application beep are used.
 */
#include "framework/ui/dialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <mutex>
#include <utility>

namespace {

// Guards the GDialogos pointer only. It is not held while a dialog runs: a modal dialog spins its
// own event loop, and code run from there may call Dialogos() again on the same thread, which a
// std::mutex does not allow while locked.
std::mutex GMutexDialogos;
std::shared_ptr<IDialogos> GDialogos;

QMessageBox::Icon IconeDoTipo(TTipoMensagem ATipo)
{
    switch (ATipo) {
    case TTipoMensagem::tmInformacao:
        return QMessageBox::Information;
    case TTipoMensagem::tmAviso:
        return QMessageBox::Warning;
    case TTipoMensagem::tmErro:
        return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumerators.
    return QMessageBox::NoIcon;
}

// Qt's own button texts follow the installed translation, which the program does not ship.
void TraduzirBotoes(QMessageBox &ACaixa)
{
    const struct
    {
        QMessageBox::StandardButton Botao;
        const char16_t *Texto;
    } textos[] = {{QMessageBox::Yes, u"Sim"},
                  {QMessageBox::No, u"Não"},
                  {QMessageBox::Ok, u"OK"},
                  {QMessageBox::Cancel, u"Cancelar"}};
    for (const auto &item : textos) {
        // button() returns null for a standard button the box does not have, so one table serves
        // both the message and the question. The box must already have its buttons when this runs.
        if (QAbstractButton *botao = ACaixa.button(item.Botao))
            botao->setText(QString::fromUtf16(item.Texto));
    }
}

} // namespace

void TDialogosQt::MostrarMensagem(QWidget *AParent, TTipoMensagem ATipo, const QString &ATitulo,
                                  const QString &ATexto)
{
    QMessageBox caixa(IconeDoTipo(ATipo), ATitulo, ATexto, QMessageBox::Ok, AParent);
    TraduzirBotoes(caixa);
    caixa.exec();
}

bool TDialogosQt::Perguntar(QWidget *AParent, const QString &ATitulo, const QString &ATexto, bool ASimPadrao)
{
    QMessageBox caixa(QMessageBox::Question, ATitulo, ATexto, QMessageBox::Yes | QMessageBox::No, AParent);
    caixa.setDefaultButton(ASimPadrao ? QMessageBox::Yes : QMessageBox::No);
    // Esc or closing the window answers No whatever ASimPadrao says; that flag only chooses the
    // button Enter presses.
    caixa.setEscapeButton(QMessageBox::No);
    TraduzirBotoes(caixa);
    return caixa.exec() == QMessageBox::Yes;
}

int TDialogosQt::ExecutarModal(QDialog *ADialogo)
{
    return ADialogo->exec();
}

std::shared_ptr<IDialogos> Dialogos()
{
    std::lock_guard trava(GMutexDialogos);
    // Created on first use, and again after DefinirDialogos was given null. The caller receives
    // its own shared reference, so an object replaced while its dialog is open lives until that
    // call ends.
    if (!GDialogos)
        GDialogos = std::make_shared<TDialogosQt>();
    return GDialogos;
}

std::shared_ptr<IDialogos> DefinirDialogos(std::shared_ptr<IDialogos> ADialogos)
{
    std::lock_guard trava(GMutexDialogos);
    std::shared_ptr<IDialogos> anterior = std::move(GDialogos);
    GDialogos = std::move(ADialogos);
    // The result is never null: when nothing was installed yet, a new default object is returned.
    // A caller can therefore keep it and pass it back later to undo the replacement.
    return anterior ? anterior : std::make_shared<TDialogosQt>();
}

QString TituloInformacao()
{
    return QStringLiteral("Informação");
}

QString TituloAviso()
{
    return QStringLiteral("Aviso");
}

QString TituloErro()
{
    return QStringLiteral("Erro");
}

QString TituloConfirmacao()
{
    return QStringLiteral("Confirmação");
}

void MostrarInformacao(QWidget *AParent, const QString &AMensagem)
{
    Dialogos()->MostrarMensagem(AParent, TTipoMensagem::tmInformacao, TituloInformacao(), AMensagem);
}

void MostrarAviso(QWidget *AParent, const QString &AMensagem)
{
    Dialogos()->MostrarMensagem(AParent, TTipoMensagem::tmAviso, TituloAviso(), AMensagem);
}

void MostrarErro(QWidget *AParent, const QString &AMensagem)
{
    Dialogos()->MostrarMensagem(AParent, TTipoMensagem::tmErro, TituloErro(), AMensagem);
}

bool Confirmar(QWidget *AParent, const QString &AMensagem, bool ASimPadrao)
{
    return Dialogos()->Perguntar(AParent, TituloConfirmacao(), AMensagem, ASimPadrao);
}

int ExecutarModal(QDialog *ADialogo)
{
    return Dialogos()->ExecutarModal(ADialogo);
}

bool PedirTexto(QWidget *AParent, const QString &ATitulo, const QString &APergunta, QString &ATexto)
{
    QInputDialog dialogo(AParent);
    dialogo.setObjectName(QStringLiteral("dlgPedirTexto"));
    dialogo.setWindowTitle(ATitulo);
    dialogo.setLabelText(APergunta);
    dialogo.setInputMode(QInputDialog::TextInput);
    dialogo.setTextValue(ATexto);
    dialogo.setOkButtonText(QStringLiteral("OK"));
    dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
    // ATexto is both the initial text and the result; it stays unchanged unless the dialog is
    // accepted. An accepted empty text still returns true.
    if (ExecutarModal(&dialogo) != QDialog::Accepted)
        return false;
    ATexto = dialogo.textValue();
    return true;
}

bool EscolherArquivo(QWidget *AParent, const QString &ATitulo, const QString &AFiltro, QString &ACaminho)
{
    QFileDialog dialogo(AParent, ATitulo, QString(), AFiltro);
    dialogo.setObjectName(QStringLiteral("dlgEscolherArquivo"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (ExecutarModal(&dialogo) != QDialog::Accepted)
        return false;
    const QStringList escolhidos = dialogo.selectedFiles();
    // The accepted result comes from the current IDialogos, which need not have had a file chosen,
    // and constFirst() requires a non-empty list. ACaminho is left unchanged on this path too.
    if (escolhidos.isEmpty())
        return false;
    ACaminho = escolhidos.constFirst();
    return true;
}

namespace {

TSinalAviso &SinalAviso()
{
    // A local static is built on first use, whatever the initialisation order of other globals.
    // Returning a reference lets DefinirSinalAviso exchange the stored function in place.
    static TSinalAviso sinal;
    return sinal;
}

} // namespace

void SoarAviso()
{
    // An empty function tests false and falls through to the beep.
    if (const TSinalAviso &sinal = SinalAviso())
        sinal();
    else
        QApplication::beep();
}

TSinalAviso DefinirSinalAviso(TSinalAviso ASinal)
{
    // Returns the former signal, which is empty if none was set; passing that empty value back
    // restores the beep.
    return std::exchange(SinalAviso(), std::move(ASinal));
}
