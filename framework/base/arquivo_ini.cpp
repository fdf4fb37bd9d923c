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

bool NomeLegivel(const QString &ANome)
{
    return !ANome.isEmpty() && Trim(ANome).size() == ANome.size() && !TemQuebraDeLinha(ANome);
}

void ValidarNomeSecao(const QString &ASecao)
{
    if (!NomeLegivel(ASecao))
        throw EArgumentException(Formatar(QStringLiteral("O nome de seção \"%s\" é inválido."), ASecao));
}

void ValidarNomeChave(const QString &AChave)
{
    if (!NomeLegivel(AChave) || AChave.contains(QLatin1Char('=')) || AChave.startsWith(QLatin1Char(';')) ||
        AChave.startsWith(QLatin1Char('#')) || AChave.startsWith(QLatin1Char('[')))
        throw EArgumentException(Formatar(QStringLiteral("O nome de chave \"%s\" é inválido."), AChave));
}

QString DecodificarUtf8(const QByteArray &ABytes)
{
    static const QByteArray MarcaOrdem("\xEF\xBB\xBF");
    const QByteArray conteudo = ABytes.startsWith(MarcaOrdem) ? ABytes.mid(MarcaOrdem.size()) : ABytes;
    // The mark was removed above, so the decoder must not remove a second one; stateless, because a sequence
    // cut at the end of the bytes would otherwise wait for a next call instead of being an error.
    QStringDecoder decodificador(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                             QStringConverter::Flag::Stateless);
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
    qsizetype secaoAtual = -1;
    qsizetype inicio = 0;
    while (inicio <= texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto.at(fim) != QLatin1Char('\r') && texto.at(fim) != QLatin1Char('\n'))
            ++fim;
        const QString linha = Trim(texto.mid(inicio, fim - inicio));
        inicio = fim + 1;
        if (fim + 1 < texto.size() && texto.at(fim) == QLatin1Char('\r') &&
            texto.at(fim + 1) == QLatin1Char('\n'))
            ++inicio;

        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            const QString nome = Trim(linha.mid(1, linha.size() - 2));
            secaoAtual = ini.IndiceSecao(nome);
            if (secaoAtual < 0) {
                ini.FSecoes.append(TSecao{nome, {}});
                secaoAtual = ini.FSecoes.size() - 1;
            }
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (secaoAtual < 0 || igual < 0)
            continue;
        TSecao &secao = ini.FSecoes[secaoAtual];
        const QString chave = Trim(linha.left(igual));
        if (!chave.isEmpty() && IndiceChave(secao, chave) < 0)
            secao.Entradas.append(TEntrada{chave, Trim(linha.mid(igual + 1))});
    }
    return ini;
}

QByteArray TArquivoIni::ParaBytes() const
{
    QString texto;
    for (const TSecao &secao : FSecoes) {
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
    ValidarNomeSecao(ASecao);
    ValidarNomeChave(AChave);
    if (TemQuebraDeLinha(AValor))
        throw EArgumentException(QStringLiteral("O valor não pode conter quebras de linha."));

    qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao < 0) {
        FSecoes.append(TSecao{ASecao, {}});
        indiceSecao = FSecoes.size() - 1;
    }
    TSecao &secao = FSecoes[indiceSecao];
    const qsizetype indiceChave = IndiceChave(secao, AChave);
    if (indiceChave < 0)
        secao.Entradas.append(TEntrada{AChave, AValor});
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
    if (indiceChave >= 0)
        secao.Entradas.removeAt(indiceChave);
}

void TArquivoIni::ApagarSecao(const QString &ASecao)
{
    const qsizetype indiceSecao = IndiceSecao(ASecao);
    if (indiceSecao >= 0)
        FSecoes.removeAt(indiceSecao);
}

qsizetype TArquivoIni::IndiceSecao(const QString &ASecao) const
{
    for (qsizetype i = 0; i < FSecoes.size(); ++i) {
        if (MesmoTextoASCII(FSecoes.at(i).Nome, ASecao))
            return i;
    }
    return -1;
}

qsizetype TArquivoIni::IndiceChave(const TSecao &ASecao, const QString &AChave)
{
    for (qsizetype i = 0; i < ASecao.Entradas.size(); ++i) {
        if (MesmoTextoASCII(ASecao.Entradas.at(i).Chave, AChave))
            return i;
    }
    return -1;
}
