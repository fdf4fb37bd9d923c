#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"

#include <QStringList>

// The INI reader and writer: what the reader accepts, the writer writes so that the reader reads the same
// sections, keys and values back; a value written through EscreverTexto (split from the input) is either
// refused or read back as written, blanks at either end aside.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const QByteArray bytes = BytesDaEntrada(ADados, ATamanho);
    TArquivoIni ini;
    try {
        ini = TArquivoIni::DeBytes(bytes);
    } catch (const EConvertError &) {
        return 0;
    }
    const QByteArray escrito = ini.ParaBytes();
    const TArquivoIni relido = TArquivoIni::DeBytes(escrito);
    EXIGIR_PROPRIEDADE(relido.ParaBytes() == escrito);
    EXIGIR_PROPRIEDADE(relido.Secoes().size() == ini.Secoes().size());

    // Section, key and value from the input's own text, split at its NUL characters.
    const QString texto = QString::fromUtf8(bytes);
    QStringList partes = texto.split(QChar(u'\0'));
    while (partes.size() < 3)
        partes.append(QString::number(partes.size()));
    TArquivoIni alterado = ini;
    try {
        alterado.EscreverTexto(partes.at(0), partes.at(1), partes.at(2));
    } catch (const EArgumentException &) {
        return 0;
    }
    const TArquivoIni depois = TArquivoIni::DeBytes(alterado.ParaBytes());
    EXIGIR_PROPRIEDADE(depois.LerTexto(partes.at(0), partes.at(1)) == Trim(partes.at(2)));
    alterado.ApagarChave(partes.at(0), partes.at(1));
    EXIGIR_PROPRIEDADE(!alterado.ExisteChave(partes.at(0), partes.at(1)));
    return 0;
}
