#include "platform/processo.h"

#include <QProcess>

TProcessoInicio IniciarProcesso(const QString &APrograma, const QStringList &AArgumentos,
                                const QString &APastaTrabalho)
{
    QProcess processo;
    processo.setProgram(APrograma);
    processo.setArguments(AArgumentos);
    processo.setWorkingDirectory(APastaTrabalho);
    processo.setStandardInputFile(QProcess::nullDevice());
    TProcessoInicio resultado;
    if (processo.startDetached(&resultado.Id)) {
        resultado.Iniciado = true;
        return resultado;
    }
    resultado.Id = 0;
    resultado.Erro = processo.errorString();
    return resultado;
}
