#include "framework/session/segredo_windows.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/pasta_fuzz.h"

// The protected-secret decoder: any bytes given as a blob are refused with ESegredoWindows (never read past
// their end, never accepted); a blob made here recovers its content with the same entropy only, and any one
// byte changed in it is refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    PastaDoFuzz();
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    const QString entropia = QStringLiteral("fuzz|") + QString::number(entrada.Escolha);
    try {
        RecuperarConteudoLocal(entrada.Carga, entropia);
        FalhaDePropriedade(__FILE__, "a blob nobody protected was recovered");
    } catch (const ESegredoWindows &) {
    }

    if (entrada.Carga.isEmpty() || entrada.Carga.size() > 4096)
        return 0;
    const QByteArray protegido = ProtegerConteudoLocal(entrada.Carga, entropia);
    EXIGIR_PROPRIEDADE(RecuperarConteudoLocal(protegido, entropia) == entrada.Carga);
    try {
        RecuperarConteudoLocal(protegido, entropia + QLatin1Char('x'));
        FalhaDePropriedade(__FILE__, "recovered under another entropy");
    } catch (const ESegredoWindows &) {
    }
    QByteArray adulterado = protegido;
    const qsizetype posicao = qsizetype(entrada.Escolha) * 7 % adulterado.size();
    adulterado[posicao] = char(adulterado.at(posicao) ^ (1 + entrada.Escolha % 255));
    try {
        RecuperarConteudoLocal(adulterado, entropia);
        FalhaDePropriedade(__FILE__, "a tampered blob was recovered");
    } catch (const ESegredoWindows &) {
    }
    return 0;
}
