// The reference of bench_telas's process timings: a minimal Qt Widgets program that paints one dialog with a
// label and a button, prints "pronto <resident kB>" once it is painted, and waits for its standard input to
// close. Nothing of the project is linked in (the report is the header-only one bench_telas's child uses).
#include "bench/espera_pintura.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class TDialogo final : public QDialog
{
public:
    TDialogo()
    {
        auto *leiaute = new QVBoxLayout(this);
        leiaute->addWidget(new QLabel(QStringLiteral("Entrar na Quelvora")));
        leiaute->addWidget(new QPushButton(QStringLiteral("Entrar")));
    }

protected:
    void paintEvent(QPaintEvent *AEvento) override
    {
        QDialog::paintEvent(AEvento);
        if (FAvisado)
            return;
        FAvisado = true;
        // Said after this paint has ended.
        QTimer::singleShot(0, this, [] {
            AvisarProntoEAguardar();
            QCoreApplication::quit();
        });
    }

private:
    bool FAvisado = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    TDialogo dialogo;
    dialogo.show();
    return QApplication::exec();
}
