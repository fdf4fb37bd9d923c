#include "framework/ui/aplicacao.h"

#include "framework/base/excecoes.h"
#include "framework/ui/dialogos.h"

#include <QThread>
#include <QWidget>

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool TAplicacao::notify(QObject *AReceptor, QEvent *AEvento)
{
    try {
        return QApplication::notify(AReceptor, AEvento);
    } catch (const EAbort &) {
        return false;
    } catch (...) {
        const QString mensagem = MensagemDaExcecao(std::current_exception());
        // A box belongs to the GUI thread; an event loop of another thread can only report the message.
        if (QThread::currentThread() != thread()) {
            qCritical("%s", qUtf8Printable(mensagem));
            return false;
        }
        try {
            MostrarExcecao(mensagem);
        } catch (...) {
            // Nothing more can be shown; letting it out of notify() would end the program.
            qCritical("%s", qUtf8Printable(mensagem));
        }
        return false;
    }
}

void TAplicacao::MostrarExcecao(const QString &AMensagem)
{
    QWidget *janela = activeModalWidget();
    if (!janela)
        janela = activeWindow();
    Dialogos()->MostrarMensagem(janela, TTipoMensagem::tmErro, applicationDisplayName(), AMensagem);
}

QString MensagemDaExcecao(const std::exception_ptr &AExcecao)
{
    if (!AExcecao)
        return QString();
    try {
        std::rethrow_exception(AExcecao);
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Ocorreu um erro inesperado.");
    }
}
