// Companion process of tst_preferencias: writes the per-user files in an endless loop, so the test can kill
// it with SIGKILL at any moment of a write, or holds a file's lock, so the test meets a holder in another
// process. It prints "pronto" once the first write is on disk (or the lock is held).
//
//   auxiliar_preferencias preferencias <folder> <central origin> <environment UUID>
//   auxiliar_preferencias destino <folder> <central origin>
//   auxiliar_preferencias bloquear <file>      (holds "<file>.lock" until its standard input closes)

#include "framework/base/arquivo_atomico.h"
#include "framework/session/conexoes_preferencias.h"
#include "framework/session/destino_local.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace {

// Each value tells its own length, so a reader can see whether what it got was written whole.
QString LoginDaVolta(int AVolta)
{
    return QStringLiteral("n%1:").arg(AVolta) + QString(3000 + AVolta % 997, QLatin1Char('x'));
}

TPlataformaVinculoDescobertaDestino DestinoDaVolta(int AVolta)
{
    TPlataformaVinculoDescobertaDestino destino;
    destino.UUIDAmbiente = QStringLiteral("00000000-0000-4000-8000-%1").arg(AVolta, 12, 10, QLatin1Char('0'));
    destino.URLLogin = QStringLiteral("https://n%1.exemplo.com.br").arg(AVolta);
    return destino;
}

void AvisarPronto()
{
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    const QString modo = argumentos.value(1);
    try {
        if (modo == QStringLiteral("preferencias") && argumentos.size() == 5) {
            TConexoesPreferencias preferencias(argumentos.at(3), argumentos.at(2), QString());
            for (int volta = 1;; ++volta) {
                preferencias.SalvarLogin(argumentos.at(4), LoginDaVolta(volta), true);
                if (volta == 1)
                    AvisarPronto();
            }
        }
        if (modo == QStringLiteral("destino") && argumentos.size() == 4) {
            TDestinoLocal destino(argumentos.at(3), argumentos.at(2));
            for (int volta = 1;; ++volta) {
                destino.Salvar(DestinoDaVolta(volta));
                if (volta == 1)
                    AvisarPronto();
            }
        }
        if (modo == QStringLiteral("bloquear") && argumentos.size() == 3) {
            TBloqueioArquivo bloqueio(argumentos.at(2));
            AvisarPronto();
            while (std::fgetc(stdin) != EOF) {
            }
            return 0;
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fputs("uso: auxiliar_preferencias preferencias|destino|bloquear ...\n", stderr);
    return 2;
}
