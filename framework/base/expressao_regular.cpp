#define PCRE2_CODE_UNIT_WIDTH 8
#include "framework/base/expressao_regular.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QByteArray>
#include <QHash>

#include <mutex>

#include <pcre2.h>

namespace {

QString MensagemErroPCRE2(int ACodigo)
{
    PCRE2_UCHAR buffer[256] = {};
    const int tamanho = pcre2_get_error_message(ACodigo, buffer, sizeof buffer);
    if (tamanho < 0)
        return QString::number(ACodigo);
    return QString::fromUtf8(reinterpret_cast<const char *>(buffer), tamanho);
}

} // namespace

void TExpressaoRegular::TLiberarCodigo::operator()(pcre2_real_code_8 *ACodigo) const
{
    pcre2_code_free(ACodigo);
}

TExpressaoRegular::TExpressaoRegular(const QString &APadrao)
    : FPadrao(APadrao)
{
    // Qt would turn a lone surrogate into "?", silently compiling a different pattern.
    if (!QStringView(APadrao).isValidUtf16())
        throw EArgumentException(
            Formatar(QStringLiteral("A expressão regular \"%s\" não é um texto Unicode válido."), APadrao));
    const QByteArray padrao = APadrao.toUtf8();
    int codigoErro = 0;
    PCRE2_SIZE posicaoErro = 0;
    FCodigo.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(padrao.constData()), PCRE2_SIZE(padrao.size()),
                                PCRE2_UTF, &codigoErro, &posicaoErro, nullptr));
    if (!FCodigo)
        throw EArgumentException(
            Formatar(QStringLiteral("A expressão regular \"%s\" é inválida: %s (posição %u)."), APadrao,
                     MensagemErroPCRE2(codigoErro), quint64(posicaoErro)));
}

TExpressaoRegular::~TExpressaoRegular() = default;

bool TExpressaoRegular::CorrespondeInteiro(const QString &ATexto) const
{
    if (!QStringView(ATexto).isValidUtf16())
        return false;
    const QByteArray texto = ATexto.toUtf8();
    // Match data is per call: pcre2_match writes into it, and the compiled code itself is only read.
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> dados(
        pcre2_match_data_create(1, nullptr), &pcre2_match_data_free);
    if (!dados)
        throw std::bad_alloc();
    // The UTF-8 of valid UTF-16 is valid, so PCRE2 need not check it again.
    const int resultado =
        pcre2_match(FCodigo.get(), reinterpret_cast<PCRE2_SPTR>(texto.constData()), PCRE2_SIZE(texto.size()),
                    0, PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_NO_UTF_CHECK, dados.get(), nullptr);
    return resultado >= 0;
}

bool CorrespondeTextoInteiro(const QString &APadrao, const QString &ATexto)
{
    struct TCache
    {
        std::mutex Trava;
        QHash<QString, std::shared_ptr<const TExpressaoRegular>> Expressoes;
    };
    static TCache cache;

    std::shared_ptr<const TExpressaoRegular> expressao;
    {
        const std::lock_guard trava(cache.Trava);
        auto posicao = cache.Expressoes.constFind(APadrao);
        // A pattern that does not compile raises here and is not kept, so it fails the same way every time.
        if (posicao == cache.Expressoes.constEnd())
            posicao = cache.Expressoes.insert(APadrao, std::make_shared<const TExpressaoRegular>(APadrao));
        expressao = *posicao;
    }
    // Matching happens outside the lock so that threads validating at the same time do not wait on each
    // other.
    return expressao->CorrespondeInteiro(ATexto);
}
