#include "platform/registro.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"

#include <cerrno>

namespace {

// The file holds a handful of settings; anything near this size is not a registry file, and reading it whole
// would only cost memory.
constexpr qint64 LimiteArquivoRegistro = 1024 * 1024;

} // namespace

QString ArquivoRegistroMaquina()
{
    const QString arquivo = qEnvironmentVariable("QUELVORA_REGISTRO");
    return arquivo.isEmpty() ? QStringLiteral("/etc/quelvora/registro.ini") : arquivo;
}

TValorRegistro LerValorRegistroMaquina(const QString &AChave, const QString &ANome)
{
    const QString arquivo = ArquivoRegistroMaquina();
    // No file, or a folder on its way that is a file: as on Windows when the key was never created. Any
    // other failure (permission, a folder in its place) would silently change the program's settings, so it
    // is reported.
    const std::optional<QByteArray> lidos = LerArquivoLimitadoSeExistir(arquivo, LimiteArquivoRegistro);
    if (!lidos)
        return {};
    const QByteArray &bytes = *lidos;

    TArquivoIni ini;
    try {
        ini = TArquivoIni::DeBytes(bytes);
    } catch (const EConvertError &) {
        throw EOSError(
            Formatar(QStringLiteral("O arquivo de registro \"%s\" não está em UTF-8 válido."), arquivo),
            EILSEQ);
    }
    if (!ini.ExisteChave(AChave, ANome))
        return {};
    TValorRegistro valor;
    valor.Valor = ini.LerTexto(AChave, ANome);
    valor.Estado =
        TextoVazioOuBranco(valor.Valor) ? TEstadoValorRegistro::Vazio : TEstadoValorRegistro::Definido;
    return valor;
}
