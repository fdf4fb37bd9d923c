// quelvora-instalador: the Linux release installer of Quelvora ERP. It carries the programs it installs (the
// client and the updater) after its own bytes (see programas_pacote.h), and carries the release's version
// block like the client, so the updater validates it as the release.
//
// Switches, as the updater passes them: "/INSTALARATUALIZACAO=<id>" or "/RESTAURARVERSAO=<id>" (both install
// the programs this installer carries), "/LOG=<file>" (the log, appended), and the silent switches, which are
// accepted as they are (it never asks anything). Without either of the updater's switches it is a fresh
// installation: it installs the programs and then keeps itself in the updater's recovery store. The
// installation folder is the machine registry's value "PastaInstalacao" under "Software\Quelvora\Desktop",
// else /opt/quelvora-erp; the programs there are replaced as one change (InstalarProgramas), so a failure
// leaves the pair that was there. Before that it makes the machine-wide update storage ready
// (armazenamento_atualizacoes.h): an installation that cannot do it changes nothing; a restore goes on and
// logs why.
// Exit codes: 0 installed; 1 the command line is not understood; 2 nothing was changed (no payload, no
// folder, storage that cannot be made ready, a write that failed before the programs took their places); 4 a
// fresh installation installed the programs but could not keep itself for recovery. It never needs a
// restart, so it never exits 194.
//
// "--montar-pacote <client> [<updater>] <package>" writes a package: this program carrying <client> as
// "Quelvora.ERP" and, when given, <updater> as "Quelvora.ERP.Atualizador".

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "platform/pastas_sistema.h"
#include "tools/release-installer/armazenamento_atualizacoes.h"
#include "tools/release-installer/programas_pacote.h"
#include "updater/coordenacao.h"
#include "updater/instalacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

// The product whose update storage the installer makes ready.
const QString CProdutoAtualizacoes = QStringLiteral("quelvora-erp-desktop");

QByteArray LerArquivo(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler ") + ACaminho + QLatin1Char('.'));
    return arquivo.readAll();
}

class TLog final
{
public:
    explicit TLog(const QString &ACaminho)
        : FArquivo(ACaminho)
    {
        if (!ACaminho.isEmpty())
            FArquivo.open(QIODevice::Append);
    }
    void Escrever(const QString &ATexto)
    {
        if (FArquivo.isOpen()) {
            FArquivo.write(
                (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + u' ' + ATexto + u'\n').toUtf8());
            FArquivo.flush();
        }
    }

private:
    QFile FArquivo;
};

// The update storage under the common application-data folder. An install that cannot make it ready stops
// before changing anything (its client could never update); a restore must bring the previous version back
// whatever the storage's state, so it only logs why.
void PrepararArmazenamento(TLog &ARegistro, bool AObrigatorio)
{
    try {
        PrepararArmazenamentoAtualizacoes(
            PastaDadosAplicativosComum(), CProdutoAtualizacoes,
            [&ARegistro](const QString &ATexto) { ARegistro.Escrever(ATexto); });
    } catch (const Exception &e) {
        if (AObrigatorio)
            throw;
        ARegistro.Escrever(QStringLiteral("A pasta de atualizações não foi preparada: ") + e.Message());
    }
}

// "--montar-pacote <client> [<updater>] <package>".
int MontarPacoteDaVersao(const QStringList &AArquivos)
{
    try {
        QList<TProgramaPacote> programas{{CNomeCliente, LerArquivo(AArquivos.at(0))}};
        if (AArquivos.size() == 3)
            programas.append({CNomeAtualizador, LerArquivo(AArquivos.at(1))});
        EscreverArquivoAtomico(
            AArquivos.last(),
            MontarPacote(InstaladorSemCarga(LerArquivo(QCoreApplication::applicationFilePath())), programas),
            {}, 0755);
        return 0;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
}

// A fresh installation leaves this installer (the release package it runs from, with its version block) in
// the recovery store, as a confirmed update leaves its own, so the first update can roll back to this
// release. Never under the updater's switches: during an update the store keeps the release that ran before
// until the new one confirms its start.
int GuardarInstaladorParaRecuperacao(TLog &ARegistro)
{
    try {
        const TAtualizacaoCoordenacaoConfiguracao atualizador = ConfiguracaoDoAtualizador();
        GuardarInstaladorDaInstalacao(
            TAtualizacaoInstaladorRecuperacaoConfiguracao::Create(atualizador.Produto, atualizador.Identidade,
                                                                  atualizador.Arquitetura),
            QCoreApplication::applicationFilePath());
        ARegistro.Escrever(QStringLiteral("Instalador guardado para recuperação."));
        return 0;
    } catch (const Exception &e) {
        const QString mensagem =
            QStringLiteral("O aplicativo foi instalado, mas a versão anterior não poderá ser restaurada se a "
                           "próxima atualização falhar: ") +
            e.Message() + QStringLiteral(" Execute o instalador novamente como administrador (root).");
        ARegistro.Escrever(mensagem);
        std::fprintf(stderr, "%s\n", mensagem.toUtf8().constData());
        return 4;
    }
}

int Instalar(const QStringList &AArgumentos)
{
    QString modo;
    QString log;
    for (const QString &argumento : AArgumentos) {
        if (argumento.startsWith(QStringLiteral("/LOG="), Qt::CaseInsensitive))
            log = argumento.mid(5);
        else if (argumento.startsWith(QStringLiteral("/INSTALARATUALIZACAO="), Qt::CaseInsensitive))
            modo = QStringLiteral("instalação");
        else if (argumento.startsWith(QStringLiteral("/RESTAURARVERSAO="), Qt::CaseInsensitive))
            modo = QStringLiteral("restauração");
        else if (!argumento.startsWith(u'/'))
            return 1;
    }
    TLog registro(log);
    const bool inicial = modo.isEmpty();
    if (inicial)
        modo = QStringLiteral("instalação inicial");
    registro.Escrever(QStringLiteral("Início da ") + modo + QLatin1Char('.'));
    try {
        const QList<TProgramaPacote> programas =
            ProgramasDoPacote(LerArquivo(QCoreApplication::applicationFilePath()));
        if (!std::any_of(programas.cbegin(), programas.cend(),
                         [](const TProgramaPacote &APrograma) { return APrograma.Nome == CNomeCliente; }))
            throw Exception(QStringLiteral("O instalador não traz o aplicativo."));
        const QString pasta = PastaInstalacaoDaMaquina();
        if (!QDir(pasta).exists())
            throw Exception(QStringLiteral("A pasta de instalação ") + pasta +
                            QStringLiteral(" não existe."));
        PrepararArmazenamento(registro, modo != QStringLiteral("restauração"));
        InstalarProgramas(pasta, programas);
        QStringList nomes;
        for (const TProgramaPacote &programa : programas)
            nomes.append(programa.Nome);
        registro.Escrever(QStringLiteral("Aplicativo instalado em ") + pasta + QStringLiteral(" (") +
                          nomes.join(QStringLiteral(", ")) + QStringLiteral(")."));
        return inicial ? GuardarInstaladorParaRecuperacao(registro) : 0;
    } catch (const Exception &e) {
        registro.Escrever(QStringLiteral("Nada foi alterado: ") + e.Message());
        return 2;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    if (!argumentos.isEmpty() && argumentos.at(0) == QStringLiteral("--montar-pacote") &&
        (argumentos.size() == 3 || argumentos.size() == 4))
        return MontarPacoteDaVersao(argumentos.mid(1));
    return Instalar(argumentos);
}
