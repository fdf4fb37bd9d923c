#include "tests/fuzz/alvos/alvo_fuzz.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

// Feeds each file of the given corpus folders (or the given files) to the fuzz target it is linked with,
// once, in name order: the ordinary test build replays every seed and every input that once crashed, so what
// was found stays fixed. Built with the normal compiler and sanitizers, without libFuzzer.
int main(int argc, char **argv)
{
    QStringList arquivos;
    for (int i = 1; i < argc; ++i) {
        const QString caminho = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(caminho).isDir()) {
            QStringList daPasta;
            QDirIterator iterador(caminho, QDir::Files, QDirIterator::Subdirectories);
            while (iterador.hasNext())
                daPasta.append(iterador.next());
            daPasta.sort();
            arquivos += daPasta;
        } else {
            arquivos.append(caminho);
        }
    }
    if (arquivos.isEmpty()) {
        std::fputs("uso: reproduzir_fuzz_<alvo> <pasta do corpus ou arquivo>...\n", stderr);
        return 2;
    }
    for (const QString &caminho : std::as_const(arquivos)) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(caminho));
            return 1;
        }
        const QByteArray bytes = arquivo.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(QFileInfo(caminho).fileName()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                               std::size_t(bytes.size()));
    }
    std::printf("%lld entradas reproduzidas\n", static_cast<long long>(arquivos.size()));
    return 0;
}
