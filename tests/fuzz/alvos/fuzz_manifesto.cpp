#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "update-client/manifesto_json.h"

// The strict update-manifest reader: any input ends in a manifest or in the reader's own error, never in
// another exception; what it accepted it accepts again identically; more bytes than its limit are refused
// whatever they hold; and a failure leaves the caller's record untouched.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const QByteArray bytes = BytesDaEntrada(ADados, ATamanho);
    TAtualizacaoManifesto manifesto;
    manifesto.Sequencia = -7; // a value no accepted manifest holds, to see that a failure writes nothing
    try {
        LerManifestoAtualizacao(bytes, manifesto);
    } catch (const EAtualizacaoManifestoInvalido &) {
        EXIGIR_PROPRIEDADE(manifesto.Sequencia == -7);
        return 0;
    }
    EXIGIR_PROPRIEDADE(bytes.size() <= CLimiteManifestoJSON);
    EXIGIR_PROPRIEDADE(manifesto.Sequencia >= 0);
    TAtualizacaoManifesto outra;
    LerManifestoAtualizacao(bytes, outra);
    EXIGIR_PROPRIEDADE(outra.Sequencia == manifesto.Sequencia &&
                       outra.VersaoPublica == manifesto.VersaoPublica && outra.Build == manifesto.Build &&
                       outra.Pacote.Sha256 == manifesto.Pacote.Sha256);
    return 0;
}
