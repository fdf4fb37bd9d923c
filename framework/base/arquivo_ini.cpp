/*
 * Turns the bytes of an INI file into ordered lists of sections and entries, answers queries and
 * edits on them, and turns them back into bytes. Lists hold the order that is written out, while
 * hashes keyed by lower-cased names hold positions into those lists. Reads, edits and the parser
 * share the same index lookups, where -1 means absent. Whatever changes a list must therefore
 * leave its hash in step: appending adds one position, and removing rebuilds the hash.
 */
#include "framework/base/arquivo_ini.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"

#include <QStringDecoder>
#include <QStringView>

namespace {

bool TemQuebraDeLinha(QStringView ATexto)
{
    return ATexto.contains(QLatin1Char('\r')) || ATexto.contains(QLatin1Char('\n'));
}

// Trimming must leave the length unchanged, so " a" is refused: the parser trims names and would
// read it back as "a".
bool NomeLegivel(const QString &ANome)
{
    return !ANome.isEmpty() && Trim(ANome).size() == ANome.size() && !TemQuebraDeLinha(ANome);
}

void ValidarNomeSecao(const QString &ASecao)
{
    // A "]" inside the name is allowed, because the parser strips only the outermost brackets:
    // "[a]b]" reads back as "a]b".
    if (!NomeLegivel(ASecao))
        throw EArgumentException(Formatar(QStringLiteral("O nome de seção \"%s\" é inválido."), ASecao));
}

void ValidarNomeChave(const QString &AChave)
{
    // Each refused form would change meaning on reading: "a=b" would split at its own "=", a
    // leading ";" or "#" would make the line a comment, and a leading "[" could make it a section
    // header.
    if (!NomeLegivel(AChave) || AChave.contains(QLatin1Char('=')) || AChave.startsWith(QLatin1Char(';')) ||
        AChave.startsWith(QLatin1Char('#')) || AChave.startsWith(QLatin1Char('[')))
        throw EArgumentException(Formatar(QStringLiteral("O nome de chave \"%s\" é inválido."), AChave));
}

bool PossuiSubstitutoIsolado(QStringView ATexto)
{
    for (qsizetype i = 0; i < ATexto.size(); ++i) {
        const QChar c = ATexto.at(i);
        // A high surrogate followed by a low one is a single character, so both units are stepped
        // over: D83D DE00 passes, while DE00 D83D is reported at its first unit.
        if (c.isHighSurrogate() && i + 1 < ATexto.size() && ATexto.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

QString DecodificarUtf8(const QByteArray &ABytes)
{
    static const QByteArray MarcaOrdem("\xEF\xBB\xBF");
    const QByteArray conteudo = ABytes.startsWith(MarcaOrdem) ? ABytes.mid(MarcaOrdem.size()) : ABytes;
    // The mark was removed above, so the decoder must not remove a second one; stateless, because a sequence
    // cut at the end of the bytes would otherwise wait for a next call instead of being an error.
    QStringDecoder decodificador(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                             QStringConverter::Flag::Stateless);
    // The call returns a lazy object and decoding runs on its conversion to QString, so the error
    // state means something only after this line; declaring the variable auto would postpone the
    // decoding past the check.
    QString texto = decodificador(conteudo);
    if (decodificador.hasError())
        throw EConvertError(QStringLiteral("O arquivo de configuração não está em UTF-8 válido."));
    return texto;
}

} // namespace

TArquivoIni TArquivoIni::DeBytes(const QByteArray &ABytes)
{
    const QString texto = DecodificarUtf8(ABytes);
    TArquivoIni ini;
    // The current section is kept as an index, not a reference, because appending a section may
    // move the list's elements; -1 means no header has been read yet.
    qsizetype secaoAtual = -1;
    qsizetype inicio = 0;
    // The bound includes the text's size, so a last line without a line break is handled like the
    // others; an empty text gives one empty line and the loop ends.
    while (inicio <= texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto.at(fim) != QLatin1Char('\r') && texto.at(fim) != QLatin1Char('\n'))
            ++fim;
        const QString linha = Trim(texto.mid(inicio, fim - inicio));
        inicio = fim + 1;
        // CR LF counts as one break: with CR at position 5 and LF at 6, the next line starts at 7
        // instead of yielding an extra empty line.
        if (fim + 1 < texto.size() && texto.at(fim) == QLatin1Char('\r') &&
            texto.at(fim + 1) == QLatin1Char('\n'))
            ++inicio;

        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            const QString nome = Trim(linha.mid(1, linha.size() - 2));
            // A repeated header, in any ASCII case, goes back to the existing section. Names read
            // here skip the checks made when writing, so "[]" opens a section with an empty name.
            secaoAtual = ini.IndiceSecao(nome);
            if (secaoAtual < 0)
                secaoAtual = ini.AcrescentarSecao(nome);
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (secaoAtual < 0 || igual < 0)
            continue;
        TSecao &secao = ini.FSecoes[secaoAtual];
        const QString chave = Trim(linha.left(igual));
        // Only the first "=" splits, so "url = a=b" gives key "url" and value "a=b". With "x=1"
        // followed by "X=2", the second is dropped and 1 stays.
        if (!chave.isEmpty() && IndiceChave(secao, chave) < 0)
            AcrescentarEntrada(secao, chave, Trim(linha.mid(igual + 1)));
    }
    return ini;
}

QByteArray TArquivoIni::ParaBytes() const
{
    QString texto;
    for (const TSecao &secao : FSecoes) {
        // The text is empty only before the first section, so the blank line goes between sections
        // and never at the top.
        if (!texto.isEmpty())
            texto += QStringLiteral("\r\n");
        texto += QLatin1Char('[') + secao.Nome + QStringLiteral("]\r\n");
        for (const TEntrada &entrada : secao.Entradas)
            texto += entrada.Chave + QLatin1Char('=') + entrada.Valor + QStringLiteral("\r\n");
    }
    return texto.toUtf8();
}

QString TArquivoIni::LerTexto(const QString &ASecao, const QString &AChave, const QString &APadrao) const
{
    const qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao < 0)
        return APadrao;
    const TSecao &secao = FSecoes.at(indiceSecao);
    const qsizetype indiceChave = IndiceChave(secao, AChave);
    // The default answers only for a missing key; a key present with nothing after "=" gives an
    // empty text.
    return indiceChave < 0 ? APadrao : secao.Entradas.at(indiceChave).Valor;
}

bool TArquivoIni::ExisteSecao(const QString &ASecao) const
{
    return IndiceSecao(ASecao) >= 0;
}

bool TArquivoIni::ExisteChave(const QString &ASecao, const QString &AChave) const
{
    const qsizetype indiceSecao = IndiceSecao(ASecao);
    return indiceSecao >= 0 && IndiceChave(FSecoes.at(indiceSecao), AChave) >= 0;
}

QStringList TArquivoIni::Secoes() const
{
    QStringList nomes;
    nomes.reserve(FSecoes.size());
    for (const TSecao &secao : FSecoes)
        nomes.append(secao.Nome);
    return nomes;
}

QStringList TArquivoIni::Chaves(const QString &ASecao) const
{
    QStringList chaves;
    const qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao < 0)
        return chaves;
    for (const TEntrada &entrada : FSecoes.at(indiceSecao).Entradas)
        chaves.append(entrada.Chave);
    return chaves;
}

void TArquivoIni::EscreverTexto(const QString &ASecao, const QString &AChave, const QString &AValor)
{
    // All checks come before the first change, so a refused call adds neither a section nor a key.
    ValidarNomeSecao(ASecao);
    ValidarNomeChave(AChave);
    if (TemQuebraDeLinha(AValor))
        throw EArgumentException(QStringLiteral("O valor não pode conter quebras de linha."));
    // Written as UTF-8 it would become "?" and read back as another text.
    if (PossuiSubstitutoIsolado(ASecao) || PossuiSubstitutoIsolado(AChave) || PossuiSubstitutoIsolado(AValor))
        throw EArgumentException(
            QStringLiteral("O texto contém um caractere inválido (um substituto UTF-16 isolado)."));

    qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao < 0)
        indiceSecao = AcrescentarSecao(ASecao);
    // Taken only after the section may have been appended, since the append can move the elements
    // and leave an earlier reference dangling. An existing key keeps its position and spelling;
    // only its value changes.
    TSecao &secao = FSecoes[indiceSecao];
    const qsizetype indiceChave = IndiceChave(secao, AChave);
    if (indiceChave < 0)
        AcrescentarEntrada(secao, AChave, AValor);
    else
        secao.Entradas[indiceChave].Valor = AValor;
}

void TArquivoIni::ApagarChave(const QString &ASecao, const QString &AChave)
{
    const qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao < 0)
        return;
    TSecao &secao = FSecoes[indiceSecao];
    const qsizetype indiceChave = IndiceChave(secao, AChave);
    if (indiceChave < 0)
        return;
    secao.Entradas.removeAt(indiceChave);
    // Entries after the removed one move down by one, so the stored positions are rebuilt: with a,
    // b, c at 0, 1, 2, removing a must leave b at 0 and c at 1.
    secao.Indice.clear();
    for (qsizetype i = 0; i < secao.Entradas.size(); ++i)
        secao.Indice.insert(MinusculasASCII(secao.Entradas.at(i).Chave), i);
}

void TArquivoIni::ApagarSecao(const QString &ASecao)
{
    const qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao < 0)
        return;
    FSecoes.removeAt(indiceSecao);
    // Later sections shift down as well, so an old position would lead to the wrong section or
    // past the end of the list.
    FIndiceSecoes.clear();
    for (qsizetype i = 0; i < FSecoes.size(); ++i)
        FIndiceSecoes.insert(MinusculasASCII(FSecoes.at(i).Nome), i);
}

qsizetype TArquivoIni::IndiceSecao(const QString &ASecao) const
{
    return FIndiceSecoes.value(MinusculasASCII(ASecao), -1);
}

qsizetype TArquivoIni::IndiceChave(const TSecao &ASecao, const QString &AChave)
{
    return ASecao.Indice.value(MinusculasASCII(AChave), -1);
}

// The caller must have found the name absent: a duplicate would take over the hash entry, leaving
// the earlier section written out but unreachable by name.
qsizetype TArquivoIni::AcrescentarSecao(const QString &ANome)
{
    FSecoes.append(TSecao{ANome, {}, {}});
    FIndiceSecoes.insert(MinusculasASCII(ANome), FSecoes.size() - 1);
    return FSecoes.size() - 1;
}

void TArquivoIni::AcrescentarEntrada(TSecao &ASecao, const QString &AChave, const QString &AValor)
{
    ASecao.Entradas.append(TEntrada{AChave, AValor});
    ASecao.Indice.insert(MinusculasASCII(AChave), ASecao.Entradas.size() - 1);
}
