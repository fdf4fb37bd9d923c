// Stand-in of the updater program (Quelvora.ERP.Atualizador) for the client's tests. It plays only the first
// step of the mode the client starts it in, "/OPERACAOATUALIZACAO=<id>" as its only parameter: it reports
// "preparado" in "resultado.ini" of its working folder and sets the operation's "Preparado" event, as the
// real updater does once its elevated copy is ready, and keeps the event open for QUELVORA_DUPLO_ESPERA_MS
// milliseconds (2000 when unset) so the test can open it before it exits with 0. It installs nothing and
// waits for no confirmation. Any other command line, or any error, is reported on stderr with exit code 1.

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/texto.h"
#include "platform/evento_nomeado.h"
#include "update-client/registro_operacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <cstdio>

namespace {

const QString ChaveOperacao = QStringLiteral("/OPERACAOATUALIZACAO=");

int TempoEsperaMs()
{
    if (!qEnvironmentVariableIsSet("QUELVORA_DUPLO_ESPERA_MS"))
        return 2000;
    bool ok = false;
    const int valor = qEnvironmentVariable("QUELVORA_DUPLO_ESPERA_MS").toInt(&ok);
    if (!ok || valor < 0)
        throw Exception(QStringLiteral("QUELVORA_DUPLO_ESPERA_MS deve ser um número de milissegundos."));
    return valor;
}

void GravarResultadoPreparado()
{
    TArquivoIni resultado;
    resultado.EscreverTexto(QStringLiteral("RESULTADO"), QStringLiteral("ESTADO"),
                            QStringLiteral("preparado"));
    resultado.EscreverTexto(QStringLiteral("RESULTADO"), QStringLiteral("MENSAGEM"),
                            QStringLiteral("O atualizador está aguardando o encerramento do aplicativo."));
    const QString destino = QDir::current().absoluteFilePath(QStringLiteral("resultado.ini"));
    const QString temporario = destino + QStringLiteral(".tmp");
    EscreverArquivoAtomico(temporario, resultado.ParaBytes());
    SubstituirMantendoBackup(temporario, destino);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList parametros = QCoreApplication::arguments().mid(1);
    try {
        if (parametros.size() != 1 || !MaiusculasASCII(parametros.at(0)).startsWith(ChaveOperacao))
            throw Exception(QStringLiteral("Uso: Quelvora.ERP.Atualizador /OPERACAOATUALIZACAO=<operação>"));
        const QString id = NormalizarIdOperacao(parametros.at(0).mid(ChaveOperacao.size()));
        const int espera = TempoEsperaMs();
        GravarResultadoPreparado();
        const auto evento =
            TEventoNomeado::Criar(MontarNomeEventoPreparado(QStringLiteral("quelvora-erp-desktop"), id));
        evento->Definir();
        QThread::msleep(static_cast<unsigned long>(espera));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
