#pragma once

#include "framework/ui/dialogos.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The dialog seam for tests: records every call and answers from a script, so no test ever waits on a window.
// A question or modal window without a scripted answer is recorded as unscripted and answered with the
// question's default (or QDialog::Rejected), never shown.

enum class TTipoChamadaDialogo
{
    tcInformacao,
    tcAviso,
    tcErro,
    tcPergunta,
    tcModal
};
// Declared once here: tables of several tests take it, and they may be compiled in one unit.
Q_DECLARE_METATYPE(TTipoChamadaDialogo)

struct TChamadaDialogo
{
    TTipoChamadaDialogo Tipo = TTipoChamadaDialogo::tcInformacao;
    QString Titulo; // a modal window's title
    QString Texto;  // for a modal window, its class name
    QPointer<QWidget> Pai;
    bool SimPadrao = false; // questions only
    bool Roteirizada = true;
};

class TDialogosRoteirizados final : public IDialogos
{
public:
    // Answers are taken in the order the questions and modal windows come.
    void ResponderSim();
    void ResponderNao();
    // Runs on the dialog instead of showing it (to fill it in, for instance); answers what AAcao returns.
    void ResponderModal(std::function<int(QDialog *)> AAcao);
    void ResponderModal(int AResultado);

    const QList<TChamadaDialogo> &Chamadas() const { return FChamadas; }
    QList<TChamadaDialogo> ChamadasDoTipo(TTipoChamadaDialogo ATipo) const;
    int RespostasPendentes() const { return static_cast<int>(FRespostas.size()); }
    int ChamadasSemRoteiro() const;
    void Limpar();

    void MostrarMensagem(QWidget *AParent, TTipoMensagem ATipo, const QString &ATitulo,
                         const QString &ATexto) override;
    bool Perguntar(QWidget *AParent, const QString &ATitulo, const QString &ATexto, bool ASimPadrao) override;
    int ExecutarModal(QDialog *ADialogo) override;

private:
    struct TResposta
    {
        bool EhPergunta = true;
        bool Sim = false;
        std::function<int(QDialog *)> Modal;
    };

    QList<TChamadaDialogo> FChamadas;
    QList<TResposta> FRespostas;
};

// Puts a scripted seam in place for the life of the object and restores the previous one afterwards.
class TDialogosRoteirizadosInstalados final
{
public:
    TDialogosRoteirizadosInstalados();
    ~TDialogosRoteirizadosInstalados();
    TDialogosRoteirizadosInstalados(const TDialogosRoteirizadosInstalados &) = delete;
    TDialogosRoteirizadosInstalados &operator=(const TDialogosRoteirizadosInstalados &) = delete;

    TDialogosRoteirizados &operator*() const { return *FDialogos; }
    TDialogosRoteirizados *operator->() const { return FDialogos.get(); }

private:
    std::shared_ptr<TDialogosRoteirizados> FDialogos;
    std::shared_ptr<IDialogos> FAnteriores;
};
