#include "framework/http/biblioteca_curl.h"

#include "framework/base/biblioteca_dinamica.h"
#include "framework/base/excecoes.h"
#include "framework/http/cliente_http_plataforma.h"
#include "platform/biblioteca_criptografica.h"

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

TBibliotecaCurl CarregarBibliotecaCurl(const char *ANome)
{
    TBibliotecaDinamica<ETransporteHTTP> biblioteca(
        ANome, QStringLiteral("a biblioteca de comunicação HTTP (%1)").arg(QString::fromUtf8(ANome)));
    TBibliotecaCurl f;
    decltype(&curl_global_init) iniciar = nullptr;
    biblioteca.Resolver("curl_global_init", iniciar);
    biblioteca.Resolver("curl_easy_init", f.EasyInit);
    biblioteca.Resolver("curl_easy_cleanup", f.EasyCleanup);
    biblioteca.Resolver("curl_easy_setopt", f.EasySetopt);
    biblioteca.Resolver("curl_easy_perform", f.EasyPerform);
    biblioteca.Resolver("curl_easy_getinfo", f.EasyGetinfo);
    biblioteca.Resolver("curl_easy_strerror", f.EasyStrerror);
    biblioteca.Resolver("curl_free", f.Free);
    biblioteca.Resolver("curl_slist_append", f.SlistAppend);
    biblioteca.Resolver("curl_slist_free_all", f.SlistFreeAll);
    biblioteca.Resolver("curl_url", f.Url);
    biblioteca.Resolver("curl_url_cleanup", f.UrlCleanup);
    biblioteca.Resolver("curl_url_set", f.UrlSet);
    biblioteca.Resolver("curl_url_get", f.UrlGet);
    biblioteca.Resolver("curl_mime_init", f.MimeInit);
    biblioteca.Resolver("curl_mime_free", f.MimeFree);
    biblioteca.Resolver("curl_mime_addpart", f.MimeAddpart);
    biblioteca.Resolver("curl_mime_name", f.MimeName);
    biblioteca.Resolver("curl_mime_data", f.MimeData);
    biblioteca.Resolver("curl_mime_data_cb", f.MimeDataCb);
    biblioteca.Resolver("curl_mime_filename", f.MimeFilename);
    biblioteca.Resolver("curl_mime_type", f.MimeType);
    // Loaded for good: the handles and the global state live until the process ends.
    biblioteca.Manter();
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
        biblioteca.RecusarInicio();
    return f;
}

const TBibliotecaCurl &BibliotecaCurl()
{
    static const TCargaUnica<TBibliotecaCurl, ETransporteHTTP> carga(
        [] { return CarregarBibliotecaCurl(NomeBibliotecaCurl); });
    return carga.Funcoes();
}
