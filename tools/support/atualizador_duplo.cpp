// Stand-in of the updater program (Quelvora.ERP.Atualizador) for the client's tests and for trying the update
// form by hand. It plays only the first step of the mode the client starts it in, "/OPERACAOATUALIZACAO=<id>"
// as its only parameter: it writes its answer in "resultado.ini" of the operation's folder (found under the
// common application-data folder, in any channel; its working folder when there is none) and sets the
// operation's "Preparado" event, as the real updater does once its elevated copy is ready or the user refused
// it, and keeps the event open for QUELVORA_DUPLO_ESPERA_MS milliseconds (2000 when unset) so the other side
// can open it before it exits with 0. QUELVORA_DUPLO_RESULTADO chooses the answer: "preparado" (the default),
// "cancelado" (the elevation refused), "falhou", "sem-resultado" (the event without "resultado.ini") or
// "nunca" (neither: the client's wait runs out). It installs nothing and waits for no confirmation. Any other
// command line, or any error, is reported on stderr with exit code 1.

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/texto.h"
#include "platform/evento_nomeado.h"
#include "platform/pastas_sistema.h"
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

QString Resultado()
{
    const QString resultado = qEnvironmentVariableIsSet("QUELVORA_DUPLO_RESULTADO")
                                  ? qEnvironmentVariable("QUELVORA_DUPLO_RESULTADO")
                                  : QStringLiteral("preparado");
    if (!QStringList{QStringLiteral("preparado"), QStringLiteral("cancelado"), QStringLiteral("falhou"),
                     QStringLiteral("sem-resultado"), QStringLiteral("nunca")}
             .contains(resultado))
        throw Exception(QStringLiteral("QUELVORA_DUPLO_RESULTADO desconhecido: ") + resultado);
    return resultado;
}

QString MensagemDoResultado(const QString &AEstado)
{
    if (AEstado == QStringLiteral("cancelado"))
        return QStringLiteral("A permissão de administrador para instalar a atualização foi recusada.");
    if (AEstado == QStringLiteral("falhou"))
        return QStringLiteral("O atualizador não conseguiu preparar a instalação.");
    return QStringLiteral("O atualizador está aguardando o encerramento do aplicativo.");
}

QDir PastaDaOperacao(const QString &AId)
{
    const QString produto =
        PastaDadosAplicativosComum() + QStringLiteral("/Quelvora/Atualizacao/quelvora-erp-desktop/");
    for (const QString &canal :
         {QStringLiteral("desenvolvimento"), QStringLiteral("piloto"), QStringLiteral("estavel")}) {
        const QDir pasta(produto + canal + QStringLiteral("/operacoes/") + AId);
        if (pasta.exists(QStringLiteral("operacao.ini")))
            return pasta;
    }
    return QDir::current();
}

void GravarResultado(const QDir &APasta, const QString &AEstado)
{
    TArquivoIni resultado;
    resultado.EscreverTexto(QStringLiteral("RESULTADO"), QStringLiteral("ESTADO"), AEstado);
    resultado.EscreverTexto(QStringLiteral("RESULTADO"), QStringLiteral("MENSAGEM"),
                            MensagemDoResultado(AEstado));
    const QString destino = APasta.absoluteFilePath(QStringLiteral("resultado.ini"));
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
        const QString estado = Resultado();
        if (estado == QStringLiteral("nunca")) {
            QThread::msleep(static_cast<unsigned long>(espera));
            return 0;
        }
        if (estado != QStringLiteral("sem-resultado"))
            GravarResultado(PastaDaOperacao(id), estado);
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
