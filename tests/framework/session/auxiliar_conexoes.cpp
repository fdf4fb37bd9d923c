// Companion process of tst_configuracao: another operator of the machine. It becomes the user whose uid it
// is given (the test runs as root), then saves one connection in the shared folder or holds the folder's
// lock, so the test sees what a second user meets.
//
//   auxiliar_conexoes <uid> <folder> salvar <name> <central origin> <environment UUID> <login URL>
//       prints "salva", or the failure's message
//   auxiliar_conexoes <uid> <folder> bloquear
//       prints "pronto" once it holds the lock of "<folder>/conexoes.json", and holds it until its standard
//       input closes

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "framework/session/conexoes.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool TornarUsuario(const char *AUid)
{
    const auto uid = static_cast<uid_t>(std::strtoul(AUid, nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
        return false;
    // A changed uid makes the process undumpable, and the leak checker of the test build could not inspect
    // it at exit.
    ::prctl(PR_SET_DUMPABLE, 1);
    ::umask(022);
    return true;
}

void Escrever(const QString &ALinha)
{
    std::fputs(qUtf8Printable(ALinha + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || !TornarUsuario(argv[1]))
        return 2;
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    const QString pasta = argumentos.at(2);
    const QString modo = argumentos.at(3);
    try {
        TConexoes conexoes(pasta);
        if (modo == QStringLiteral("salvar") && argumentos.size() == 8) {
            TConexaoLocal conexao;
            conexao.NomeCliente = argumentos.at(4);
            conexao.URLCentral = argumentos.at(5);
            conexao.Destino.UUIDAmbiente = argumentos.at(6);
            conexao.Destino.URLLogin = argumentos.at(7);
            conexoes.Salvar(conexao);
            Escrever(QStringLiteral("salva"));
            return 0;
        }
        if (modo == QStringLiteral("bloquear") && argumentos.size() == 4) {
            const TBloqueioArquivo bloqueio(conexoes.Arquivo(), 0, 0644);
            Escrever(QStringLiteral("pronto"));
            while (std::getchar() != EOF) {
            }
            return 0;
        }
    } catch (const Exception &E) {
        Escrever(E.Message());
        return 1;
    }
    return 2;
}
