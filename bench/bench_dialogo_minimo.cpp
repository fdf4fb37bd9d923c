// The reference of bench_telas's process timings: a minimal Qt Widgets program that paints one dialog with a
// label and a button, prints "pronto <resident kB>" once it is painted, and waits for its standard input to
// close. Nothing of the project is linked in.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

qint64 MemoriaResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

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
            std::printf("pronto %lld\n", static_cast<long long>(MemoriaResidente()));
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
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
