#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// A companion process of the tests, read line by line. Every wait has a generous ceiling that only a broken
// companion reaches; the usual case returns as soon as what it waits for happens.
class TProcessoAuxiliar final
{
public:
    explicit TProcessoAuxiliar(const QString &APrograma, const QStringList &AArgumentos)
    {
        FProcesso.setProcessChannelMode(QProcess::SeparateChannels);
        FProcesso.start(APrograma, AArgumentos);
    }
    ~TProcessoAuxiliar()
    {
        if (FProcesso.state() != QProcess::NotRunning) {
            FProcesso.kill();
            FProcesso.waitForFinished(30000);
        }
    }
    TProcessoAuxiliar(const TProcessoAuxiliar &) = delete;
    TProcessoAuxiliar &operator=(const TProcessoAuxiliar &) = delete;

    // The next line of standard output, without its end; empty when the process ended first.
    QString LerLinha()
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!FProcesso.canReadLine()) {
            if (FProcesso.state() == QProcess::NotRunning || relogio.hasExpired(EsperaMaxima))
                return QString::fromUtf8(FProcesso.readAllStandardOutput()).trimmed();
            FProcesso.waitForReadyRead(100);
        }
        return QString::fromUtf8(FProcesso.readLine()).trimmed();
    }

    // The rest of the companion's "pronto" line (empty when it says nothing more), or nullopt when it
    // failed to get ready; its standard error then goes to the test's log.
    std::optional<QString> EsperarPronto()
    {
        const QString linha = LerLinha();
        if (!linha.startsWith(u"pronto")) {
            qWarning("%s", FProcesso.readAllStandardError().constData());
            return std::nullopt;
        }
        return linha.mid(6).trimmed();
    }

    // Closes the companion's standard input and answers its last line once it has ended with exit code 0.
    QString Encerrar()
    {
        FProcesso.closeWriteChannel();
        if (!TerminarCom(0))
            return QStringLiteral("<falhou: %1>").arg(QString::fromUtf8(FProcesso.readAllStandardError()));
        return QString::fromUtf8(FProcesso.readAllStandardOutput()).trimmed();
    }

    // SIGKILL: no destructor runs, so only the kernel lets go of what the process held.
    bool Matar()
    {
        FProcesso.kill();
        return FProcesso.waitForFinished(EsperaMaxima) && FProcesso.exitStatus() == QProcess::CrashExit;
    }

    bool TerminarCom(int ACodigo)
    {
        return FProcesso.waitForFinished(EsperaMaxima) && FProcesso.exitStatus() == QProcess::NormalExit &&
               FProcesso.exitCode() == ACodigo;
    }

    qint64 Pid() const { return FProcesso.processId(); }

private:
    static constexpr int EsperaMaxima = 60000;

    QProcess FProcesso;
};

// The companion's side: "pronto" (and AExtra after a blank) on a line of its own, flushed at once.
inline void AvisarPronto(const QByteArray &AExtra = {})
{
    std::fputs(AExtra.isEmpty() ? "pronto\n" : ("pronto " + AExtra + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The companion's side: holds on until the test closes its standard input (or dies).
inline void EsperarFimEntrada()
{
    while (std::fgetc(stdin) != EOF) {
    }
}
