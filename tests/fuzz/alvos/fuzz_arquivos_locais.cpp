#include "framework/base/excecoes.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/conexoes_preferencias.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/pasta_fuzz.h"

#include <QDir>
#include <QFile>

// The local files as their readers find them on disk: the saved connections ("conexoes.json"), the central
// address ("plataforma.json") and the per-user preferences (an INI file). Any content is read or refused with
// the system's own exceptions; accepted connections are valid ones, and a preference read is saved and read
// back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    const QString pasta = PastaDoFuzz() + QStringLiteral("/locais");
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    const QString origem = QStringLiteral("https://central.exemplo.com.br");
    const QString ambiente = QStringLiteral("00000000-0000-4000-8000-000000000001");

    const TConexoesPreferencias preferenciasLidas(origem, pasta, QString());
    QString caminho;
    switch (entrada.Escolha % 3) {
    case 0:
        caminho = pasta + QStringLiteral("/conexoes.json");
        break;
    case 1:
        caminho = pasta + QStringLiteral("/plataforma.json");
        break;
    default:
        caminho = preferenciasLidas.Arquivo();
        break;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(entrada.Carga) != entrada.Carga.size())
        std::abort();
    arquivo.close();

    try {
        switch (entrada.Escolha % 3) {
        case 0:
            for (const TConexaoLocal &conexao : TConexoes(pasta).Listar(origem))
                ValidarConexaoLocal(conexao);
            break;
        case 1:
            ObterURLCentral(pasta);
            break;
        default: {
            TConexoesPreferencias preferencias = preferenciasLidas;
            const QString lido = preferencias.Login(ambiente);
            preferencias.Pedido();
            preferencias.SalvarLogin(ambiente, lido, true);
            EXIGIR_PROPRIEDADE(preferencias.Login(ambiente) == lido);
            break;
        }
        }
    } catch (const Exception &) {
    }
    return 0;
}
