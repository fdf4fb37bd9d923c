/*
 * Reads a Windows executable's version block and header to decide whether it is the expected
 * release, and extracts the version and build of an installed updater. Both public routines load
 * the block and use its first translation to find the string table. ValidarExecutavel then
 * compares product, versions and machine with the caller's values, while
 * LerVersaoAtualizadorInstalado splits the file version into numbers. Each reports failure by
 * raising, with its own exception type.
 */
#include "update-client/executavel_validacao.h"

#include "framework/base/texto.h"
#include "platform/executavel_versao.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Being noreturn, it lets the switch cases below that call it go without a break: control never
// reaches the next case.
[[noreturn]] void RecusarExecutavel(const QString &AMensagem)
{
    throw EAtualizacaoExecutavelInvalido(AMensagem);
}

bool EhTextoEsperadoValido(const QString &ATexto, int ALimite)
{
    // Surrounding blanks are refused in the expected text because LerValor trims what it reads, so
    // such a text could never match.
    return !TextoVazioOuBranco(ATexto) && Trim(ATexto) == ATexto && ATexto.size() <= ALimite;
}

// The first translation's string table, as "\StringFileInfo\<language><code page>\".
bool TentarTabelaTextos(const QByteArray &ABloco, QString &ATabela)
{
    QByteArray traducao;
    if (!ConsultarValorBinarioVersao(ABloco, u"\\VarFileInfo\\Translation"_s, traducao) ||
        traducao.size() < 4)
        return false;
    // Reads a little-endian 16-bit number. The casts to unsigned char matter: where char is
    // signed, a byte such as B0 would turn negative and fill the upper bits.
    const auto u16 = [&traducao](int APosicao) {
        return static_cast<quint32>(static_cast<unsigned char>(traducao[APosicao]) |
                                    (static_cast<unsigned char>(traducao[APosicao + 1]) << 8));
    };
    // Language first, then code page, each as four hex digits padded with zeros. The bytes 09 04
    // B0 04 give 0409 and 04b0, hence "\StringFileInfo\040904b0\".
    ATabela = u"\\StringFileInfo\\%1%2\\"_s.arg(u16(0), 4, 16, QLatin1Char('0'))
                  .arg(u16(2), 4, 16, QLatin1Char('0'));
    return true;
}

QString LerValor(const QByteArray &ABloco, const QString &ATabela, const QString &ANome)
{
    QString valor;
    // ATabela already ends in a backslash, so adding the name gives the full query path. The
    // message carries that name, which tells a missing ProductName from a missing FileVersion.
    if (!ConsultarTextoVersao(ABloco, ATabela + ANome, valor) || valor.size() < 2)
        RecusarExecutavel(u"O executável não informa "_s + ANome + u'.');
    return Trim(valor);
}

} // namespace

void ValidarExecutavel(const QString &ACaminho, const QString &ANomeProdutoWindows,
                       const QString &AVersaoPublica, int ABuild, TAtualizacaoArquitetura AArquitetura)
{
    if (TextoVazioOuBranco(ACaminho) || Trim(ACaminho) != ACaminho || !QFileInfo(ACaminho).isFile())
        RecusarExecutavel(u"O executável não foi encontrado."_s);
    if (!EhTextoEsperadoValido(ANomeProdutoWindows, 200))
        RecusarExecutavel(u"O nome esperado do produto Windows é inválido."_s);
    if (TextoVazioOuBranco(AVersaoPublica) || ABuild <= 0)
        RecusarExecutavel(u"A versão esperada do executável é inválida."_s);

    QByteArray bloco;
    switch (LerBlocoVersaoExecutavel(ACaminho, bloco)) {
    case TLeituraBlocoVersao::SemInformacao:
        RecusarExecutavel(u"O executável não possui informações de versão do Windows."_s);
    case TLeituraBlocoVersao::FalhaLeitura:
        RecusarExecutavel(u"Não foi possível ler a versão Windows do executável."_s);
    case TLeituraBlocoVersao::Lido:
        break;
    }
    QString tabela;
    if (!TentarTabelaTextos(bloco, tabela))
        RecusarExecutavel(u"O executável não informa a tradução dos seus metadados."_s);
    const QString nomeProduto = LerValor(bloco, tabela, u"ProductName"_s);
    const QString versaoProduto = LerValor(bloco, tabela, u"ProductVersion"_s);
    const QString versaoArquivo = LerValor(bloco, tabela, u"FileVersion"_s);
    const QString versaoEsperada = AVersaoPublica + u'.' + QString::number(ABuild);
    if (nomeProduto != ANomeProdutoWindows)
        RecusarExecutavel(u"O executável pertence a outro produto."_s);
    if (versaoProduto != versaoEsperada)
        RecusarExecutavel(u"A versão do produto no executável é diferente da esperada."_s);
    if (versaoArquivo != versaoEsperada)
        RecusarExecutavel(u"A versão do arquivo executável é diferente da esperada."_s);

    // Zero stands for "no machine chosen", so an enum value outside the two cases is refused below
    // instead of being compared with the header.
    quint16 maquinaEsperada = 0;
    switch (AArquitetura) {
    case TAtualizacaoArquitetura::aaWin32:
        maquinaEsperada = CMaquinaPEI386;
        break;
    case TAtualizacaoArquitetura::aaWin64:
        maquinaEsperada = CMaquinaPEAMD64;
        break;
    }
    if (maquinaEsperada == 0)
        RecusarExecutavel(u"A arquitetura esperada do executável é inválida."_s);
    quint16 maquina = 0;
    // The machine comes from the file's header, independently of the version block, so matching
    // texts alone do not let a build for the other architecture through.
    switch (LerCabecalhoExecutavel(ACaminho, maquina)) {
    case TCabecalhoExecutavel::CurtoDemais:
        RecusarExecutavel(u"O arquivo não é um executável Windows válido."_s);
    case TCabecalhoExecutavel::SemAssinaturaMZ:
        RecusarExecutavel(u"O executável não possui um cabeçalho Windows válido."_s);
    case TCabecalhoExecutavel::DeslocamentoInvalido:
        RecusarExecutavel(u"O cabeçalho do executável aponta para uma posição inválida."_s);
    case TCabecalhoExecutavel::SemAssinaturaPE:
        RecusarExecutavel(u"O executável não possui uma assinatura PE válida."_s);
    case TCabecalhoExecutavel::Valido:
        break;
    }
    if (maquina != maquinaEsperada)
        RecusarExecutavel(u"A arquitetura do executável é diferente da esperada."_s);
}

void LerVersaoAtualizadorInstalado(const QString &ACaminho, QString &AVersao, int &ABuild)
{
    const QString ilegivel = u"Não foi possível conferir o atualizador instalado."_s;
    QByteArray bloco;
    // A missing file gets the same message as one without version information, and is caught
    // before the block is read.
    if (!QFileInfo(ACaminho).isFile())
        throw EInvalidOpException(u"O atualizador instalado não informa sua versão."_s);
    switch (LerBlocoVersaoExecutavel(ACaminho, bloco)) {
    case TLeituraBlocoVersao::SemInformacao:
        throw EInvalidOpException(u"O atualizador instalado não informa sua versão."_s);
    case TLeituraBlocoVersao::FalhaLeitura:
        throw EInvalidOpException(ilegivel);
    case TLeituraBlocoVersao::Lido:
        break;
    }
    QString tabela;
    QString versaoArquivo;
    if (!TentarTabelaTextos(bloco, tabela) ||
        !ConsultarTextoVersao(bloco, tabela + u"FileVersion"_s, versaoArquivo))
        throw EInvalidOpException(ilegivel);
    const QStringList partes = Trim(versaoArquivo).split(u'.');
    QList<int> numeros;
    for (const QString &parte : partes) {
        bool ok = false;
        const int numero = parte.toInt(&ok);
        // toInt alone accepts a sign or surrounding blanks, so "+5" would pass; the first
        // character must therefore be a digit. The upper bound is the largest value a 16-bit
        // version part can hold.
        if (!ok || numero < 0 || numero > 65535 || parte.isEmpty() || !parte.at(0).isDigit())
            throw EInvalidOpException(ilegivel);
        numeros.append(numero);
    }
    if (numeros.size() != 4)
        throw EInvalidOpException(ilegivel);
    AVersao = u"%1.%2.%3"_s.arg(numeros.at(0)).arg(numeros.at(1)).arg(numeros.at(2));
    ABuild = numeros.at(3);
}
