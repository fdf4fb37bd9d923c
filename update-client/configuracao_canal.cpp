/*
 * Finds out which update channel a product follows by reading its policy file. The short overload
 * supplies the root folder; the other validates the inputs, builds the path, reads the file and
 * interprets the key. Refusals leave through RecusarConfiguracaoCanal, so they reach the caller as
 * one exception type, and no default channel stands in for a missing or invalid policy.
 */
#include "update-client/configuracao_canal.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "platform/pastas_sistema.h"
#include "update-client/armazenamento_compartilhado.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The policy holds one short key; anything larger is not a policy of ours.
constexpr qint64 CLimitePolitica = 64 * 1024;

[[noreturn]] void RecusarConfiguracaoCanal(const QString &AMensagem)
{
    throw EAtualizacaoConfiguracaoCanalErro(AMensagem);
}

const QString CMensagemLeituraPolitica = u"A política de atualização não pôde ser lida: "_s;

} // namespace

TAtualizacaoCanal LerCanalPolitica(const QString &AProduto)
{
    const QString raiz = Trim(PastaDadosAplicativosComum());
    if (raiz.isEmpty())
        RecusarConfiguracaoCanal(u"O diretório ProgramData não foi encontrado."_s);
    return LerCanalPolitica(raiz, AProduto);
}

TAtualizacaoCanal LerCanalPolitica(const QString &ARaiz, const QString &AProduto)
{
    if (TextoVazioOuBranco(ARaiz))
        RecusarConfiguracaoCanal(u"O diretório ProgramData não foi encontrado."_s);
    // The product becomes a folder name in the path below, so it is checked before the path is
    // built.
    if (!EhSlugValido(AProduto))
        RecusarConfiguracaoCanal(u"O produto da política de atualização é inválido."_s);
    QString caminho;
    try {
        // With root "/dados" and product "erp" this gives
        // "/dados/Quelvora/Atualizacao/erp/politica.ini".
        caminho = GarantirDentroDaRaiz(QFileInfo(ARaiz).absoluteFilePath(),
                                       u"Quelvora/Atualizacao/"_s + AProduto + u"/politica.ini"_s);
    } catch (const ECaminhoForaDaRaiz &e) {
        RecusarConfiguracaoCanal(CMensagemLeituraPolitica + e.Message());
    }
    // The administrator's file (the release installer writes it as root): one another user could have put
    // there or changed is no policy, said in the log.
    std::optional<QByteArray> bytes;
    TArquivoIni ini;
    try {
        bytes = LerArquivoConfiavelSeExistir(caminho, CLimitePolitica);
        if (bytes)
            ini = TArquivoIni::DeBytes(*bytes);
    } catch (const Exception &e) {
        // Reading and parsing share this handler, so an oversized file and a malformed one are
        // refused alike.
        RecusarConfiguracaoCanal(CMensagemLeituraPolitica + e.Message());
    }
    // Also reached when the file exists but was ignored as not trustworthy.
    if (!bytes)
        RecusarConfiguracaoCanal(u"A política de atualização deste produto não foi encontrada."_s);
    // Only a starting value: if the text names no channel, the call below refuses and this is
    // never returned.
    TAtualizacaoCanal canal = TAtualizacaoCanal::caDesenvolvimento;
    // " Piloto " is compared as "piloto".
    if (!TentarLerCanal(MinusculasASCII(Trim(ini.LerTexto(u"ATUALIZACAO"_s, u"CANAL"_s))), canal))
        RecusarConfiguracaoCanal(u"O canal da política de atualização é inválido."_s);
    return canal;
}
