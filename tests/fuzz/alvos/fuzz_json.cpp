#include "framework/base/excecoes.h"
#include "framework/json/json.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"

// The strict JSON reader under each of its options, and the writer: whatever the reader accepts, the writer
// writes as pure ASCII that the reader accepts again, and writing that gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    TOpcoesLeituraJSON opcoes;
    opcoes.NomesRepetidos = TNomesRepetidosJSON(entrada.Escolha % 3);
    opcoes.AceitarBOM = (entrada.Escolha & 0x04) != 0;
    opcoes.ProfundidadeMaxima = (entrada.Escolha & 0x08) ? 4 : 64;
    opcoes.LimiteBytes = (entrada.Escolha & 0x10) ? 64 : LimitePadraoBytesJSON;

    TJSONValor valor;
    try {
        valor = LerJSON(entrada.Carga, opcoes);
    } catch (const EJSONParseException &) {
        return 0;
    }
    const QByteArray escrito = EscreverJSON(valor);
    for (const char c : escrito)
        EXIGIR_PROPRIEDADE(uchar(c) >= 0x20 && uchar(c) < 0x7F);
    TOpcoesLeituraJSON releitura;
    releitura.ProfundidadeMaxima = opcoes.ProfundidadeMaxima;
    releitura.LimiteBytes = qint64(escrito.size()) + 1;
    const TJSONValor relido = LerJSON(escrito, releitura); // raising here is a finding too
    EXIGIR_PROPRIEDADE(EscreverJSON(relido) == escrito);
    return 0;
}
