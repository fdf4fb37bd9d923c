#include "framework/ui/aplicacao.h"

#include "framework/base/excecoes.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/estilo_aplicacao.h"
#include "framework/ui/padrao_visual.h"

#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>
#include <QWidget>

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // OpenSSL is not started here: its table starts it without the error reason texts when the first request,
    // protected secret or signature check loads it (platform/biblioteca_criptografica.h); the login window
    // needs none of it.
    // Before the first window: every widget, the ones Qt builds on its own (message boxes, context menus)
    // included, draws in the standard's families, and Qt's own texts read in Portuguese.
    RegistrarFontePadrao();
    QFont fonte = font();
    fonte.setFamilies(FamiliasFontePadrao());
    setFont(fonte);
    InstalarEstiloAplicacao();
    InstalarTraducoesQt();
}

void DefinirIdentidadeAplicacao(const QString &ANome)
{
    QCoreApplication::setApplicationName(ANome);
}

bool InstalarTraducoesQt()
{
    auto *aplicacao = QCoreApplication::instance();
    if (!aplicacao)
        return false;
    auto *traducao = new QTranslator(aplicacao);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A machine without qt6-translations-l10n shows Qt's texts in English; the program still runs.
        delete traducao;
        return false;
    }
    QCoreApplication::installTranslator(traducao);
    return true;
}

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
