#include "framework/http/biblioteca_curl.h"

#include "framework/base/excecoes.h"
#include "framework/http/cliente_http_plataforma.h"
#include "platform/biblioteca_criptografica.h"

#include <dlfcn.h>

// Debian's libcurl brings GnuTLS along (through its LDAP and RTMP libraries, for protocols the transport
// never enables), and GnuTLS starts itself in its library constructor when loaded: about 1 MB of resident
// memory for a library the program never calls. Its constructor first asks this function, which the program
// defines and exports (framework/http/CMakeLists.txt) so that the dynamic loader binds GnuTLS's weak default
// to it. A library that does use GnuTLS starts it explicitly (gnutls_global_init), as LDAP's and RTMP's TLS
// code do. No environment variable is involved, so nothing races with other threads reading the environment,
// and processes the program starts are not affected.
extern "C" __attribute__((visibility("default"))) int _gnutls_global_init_skip()
{
    return 1;
}

namespace {

QString DescricaoBiblioteca(const char *ANome)
{
    return QStringLiteral("a biblioteca de comunicação HTTP (%1)").arg(QString::fromUtf8(ANome));
}

template<typename F>
void Resolver(void *ABiblioteca, const char *ANomeBiblioteca, const char *ANomeFuncao, F &AFuncao)
{
    AFuncao = reinterpret_cast<F>(dlsym(ABiblioteca, ANomeFuncao));
    if (!AFuncao)
        throw ETransporteHTTP(
            QStringLiteral("%1 instalada não oferece a função %2.")
                .arg(DescricaoBiblioteca(ANomeBiblioteca), QString::fromLatin1(ANomeFuncao)));
}

struct TCargaCurl
{
    TBibliotecaCurl Funcoes;
    QString Falha;
};

} // namespace

TBibliotecaCurl CarregarBibliotecaCurl(const char *ANome)
{
    // Loaded for good: the handles and the global state live until the process ends. Every symbol is bound
    // now, so a broken installation fails here with a message, not in the middle of a request.
    void *biblioteca = dlopen(ANome, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        const char *detalhe = dlerror();
        throw ETransporteHTTP(QStringLiteral("%1 não está instalada ou não pôde ser carregada (%2).")
                                  .arg(DescricaoBiblioteca(ANome),
                                       detalhe ? QString::fromLocal8Bit(detalhe) : QStringLiteral("?")));
    }
    TBibliotecaCurl f;
    decltype(&curl_global_init) iniciar = nullptr;
    try {
        Resolver(biblioteca, ANome, "curl_global_init", iniciar);
        Resolver(biblioteca, ANome, "curl_easy_init", f.EasyInit);
        Resolver(biblioteca, ANome, "curl_easy_cleanup", f.EasyCleanup);
        Resolver(biblioteca, ANome, "curl_easy_setopt", f.EasySetopt);
        Resolver(biblioteca, ANome, "curl_easy_perform", f.EasyPerform);
        Resolver(biblioteca, ANome, "curl_easy_getinfo", f.EasyGetinfo);
        Resolver(biblioteca, ANome, "curl_easy_strerror", f.EasyStrerror);
        Resolver(biblioteca, ANome, "curl_free", f.Free);
        Resolver(biblioteca, ANome, "curl_slist_append", f.SlistAppend);
        Resolver(biblioteca, ANome, "curl_slist_free_all", f.SlistFreeAll);
        Resolver(biblioteca, ANome, "curl_url", f.Url);
        Resolver(biblioteca, ANome, "curl_url_cleanup", f.UrlCleanup);
        Resolver(biblioteca, ANome, "curl_url_set", f.UrlSet);
        Resolver(biblioteca, ANome, "curl_url_get", f.UrlGet);
        Resolver(biblioteca, ANome, "curl_mime_init", f.MimeInit);
        Resolver(biblioteca, ANome, "curl_mime_free", f.MimeFree);
        Resolver(biblioteca, ANome, "curl_mime_addpart", f.MimeAddpart);
        Resolver(biblioteca, ANome, "curl_mime_name", f.MimeName);
        Resolver(biblioteca, ANome, "curl_mime_data", f.MimeData);
        Resolver(biblioteca, ANome, "curl_mime_filename", f.MimeFilename);
        Resolver(biblioteca, ANome, "curl_mime_type", f.MimeType);
    } catch (...) {
        dlclose(biblioteca);
        throw;
    }
    // libcurl's start starts OpenSSL (its TLS) asking for the library's error reason texts, and only the
    // first start counts: the crypto table, loaded first, starts it without them
    // (biblioteca_criptografica.h). libcurl brought libcrypto along already, so this binds the same library
    // rather than loading another.
    try {
        BibliotecaCriptografica();
    } catch (const EBibliotecaCriptografica &e) {
        throw ETransporteHTTP(e.Message());
    }
    if (iniciar(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw ETransporteHTTP(QStringLiteral("%1 não pôde ser iniciada.").arg(DescricaoBiblioteca(ANome)));
    return f;
}

const TBibliotecaCurl &BibliotecaCurl()
{
    // A function-local static: the first caller loads, concurrent callers wait for it, and the outcome
    // (the table or the failure's message) stands for the rest of the process.
    static const TCargaCurl carga = [] {
        TCargaCurl resultado;
        try {
            resultado.Funcoes = CarregarBibliotecaCurl(NomeBibliotecaCurl);
        } catch (const ETransporteHTTP &e) {
            resultado.Falha = e.Message();
        }
        return resultado;
    }();
    if (!carga.Falha.isEmpty())
        throw ETransporteHTTP(carga.Falha);
    return carga.Funcoes;
}
