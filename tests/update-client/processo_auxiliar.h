#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// A companion process of the tests, read line by line. Every wait has a generous ceiling that only a broken
// companion reaches; the usual case returns as soon as the line arrives.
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
            if (FProcesso.state() == QProcess::NotRunning || relogio.hasExpired(60000))
                return QString::fromUtf8(FProcesso.readAllStandardOutput()).trimmed();
            FProcesso.waitForReadyRead(1000);
        }
        return QString::fromUtf8(FProcesso.readLine()).trimmed();
    }

    // Closes the companion's standard input and answers its last line once it has ended with exit code 0.
    QString Encerrar()
    {
        FProcesso.closeWriteChannel();
        if (!FProcesso.waitForFinished(60000) || FProcesso.exitStatus() != QProcess::NormalExit ||
            FProcesso.exitCode() != 0)
            return QStringLiteral("<falhou: %1>").arg(QString::fromUtf8(FProcesso.readAllStandardError()));
        return QString::fromUtf8(FProcesso.readAllStandardOutput()).trimmed();
    }

private:
    QProcess FProcesso;
};
