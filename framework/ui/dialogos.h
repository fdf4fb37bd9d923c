#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Every message box, question and modal window of the program goes through this one seam, so tests can put a
// scripted double in its place and never block on a window that waits for a person.

enum class TTipoMensagem
{
    tmInformacao,
    tmAviso,
    tmErro
};

// Header-only on purpose: a test double implements it without linking the screens' library.
class IDialogos
{
public:
    virtual ~IDialogos() = default;

    // A message with one OK button.
    virtual void MostrarMensagem(QWidget *AParent, TTipoMensagem ATipo, const QString &ATitulo,
                                 const QString &ATexto) = 0;
    // A Yes/No question; true means Yes. Closing the box without choosing means No.
    virtual bool Perguntar(QWidget *AParent, const QString &ATitulo, const QString &ATexto,
                           bool ASimPadrao) = 0;
    // Runs the dialog modally and answers its result (QDialog::Accepted, QDialog::Rejected or a custom code).
    virtual int ExecutarModal(QDialog *ADialogo) = 0;
};

// The program's implementation: Qt message boxes with the buttons in Portuguese.
class TDialogosQt final : public IDialogos
{
public:
    void MostrarMensagem(QWidget *AParent, TTipoMensagem ATipo, const QString &ATitulo,
                         const QString &ATexto) override;
    bool Perguntar(QWidget *AParent, const QString &ATitulo, const QString &ATexto, bool ASimPadrao) override;
    int ExecutarModal(QDialog *ADialogo) override;
};

// The seam in use. Never null: until something else is set, and after setting nullptr, it is TDialogosQt.
// The caller keeps its own reference, so replacing the seam while a box is open is safe.
std::shared_ptr<IDialogos> Dialogos();
// Returns the previous one, so a test can put it back.
std::shared_ptr<IDialogos> DefinirDialogos(std::shared_ptr<IDialogos> ADialogos);

// Titles of the helpers below, the same on every message box of the program.
QString TituloInformacao();  // "Informação"
QString TituloAviso();       // "Aviso"
QString TituloErro();        // "Erro"
QString TituloConfirmacao(); // "Confirmação"

void MostrarInformacao(QWidget *AParent, const QString &AMensagem);
void MostrarAviso(QWidget *AParent, const QString &AMensagem);
void MostrarErro(QWidget *AParent, const QString &AMensagem);
// A Yes/No confirmation; true means Yes.
bool Confirmar(QWidget *AParent, const QString &AMensagem, bool ASimPadrao = true);
int ExecutarModal(QDialog *ADialogo);
// A line of text asked in a small window titled ATitulo, under APergunta, starting from ATexto: true on OK
// with ATexto replaced by what was typed, false on Cancelar with ATexto as it was. The window runs through
// ExecutarModal; it is a QInputDialog named "dlgPedirTexto", so a test fills it in.
bool PedirTexto(QWidget *AParent, const QString &ATitulo, const QString &APergunta, QString &ATexto);
// An existing file chosen in an open-file window titled ATitulo showing the files AFiltro names ("XML da
// NF-e (*.xml)"): true with ACaminho the file chosen, false on Cancelar with ACaminho as it was. The window
// runs through ExecutarModal; it is a QFileDialog named "dlgEscolherArquivo", so a test picks the file.
bool EscolherArquivo(QWidget *AParent, const QString &ATitulo, const QString &AFiltro, QString &ACaminho);

// The system's warning beep, as a refused reading sounds it. Tests put a counter in its place; an empty
// function restores the system's. Answers the one that was in place.
using TSinalAviso = std::function<void()>;
void SoarAviso();
TSinalAviso DefinirSinalAviso(TSinalAviso ASinal);
