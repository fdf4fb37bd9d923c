/*
 * Limits the size of a signed manifest file, has its signature verified against the expected
 * publisher and reads the manifest from the verified content.
 */
#include "update-client/manifesto_verificacao_assinatura.h"

#include "update-client/manifesto_json.h"
#include "update-client/verificacao_assinaturas.h"

using namespace Qt::Literals::StringLiterals;

TAtualizacaoManifesto LerManifestoAssinado(const QByteArray &AArquivo, const QString &APublicadorEsperado)
{
    if (AArquivo.isEmpty())
        throw EAtualizacaoManifestoAssinadoInvalido(u"O arquivo do manifesto está vazio."_s);
    if (AArquivo.size() > CLimiteManifestoAssinado)
        throw EAtualizacaoManifestoAssinadoInvalido(u"O arquivo do manifesto ultrapassa 256 KiB."_s);
    TAtualizacaoWindowsPKCS7Verificado verificado;
    try {
        verificado = VerificarPKCS7(AArquivo, APublicadorEsperado);
    } catch (const EAtualizacaoWindowsAssinaturaPKCS7Invalida &e) {
        throw EAtualizacaoManifestoAssinadoInvalido(e.Message());
    }
    // The JSON is taken from the verification's result, not from AArquivo, and the reader's own
    // exception passes through unchanged.
    TAtualizacaoManifesto manifesto;
    LerManifestoAtualizacao(verificado.Conteudo, manifesto);
    return manifesto;
}
