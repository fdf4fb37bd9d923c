#pragma once

#include <curl/curl.h>

// libcurl, loaded on the first request rather than with the program. Debian's libcurl brings its TLS, SSH,
// LDAP, Kerberos, RTMP and IDN libraries along (27 libraries), and loading and relocating them took about a
// sixth of the time from the program's start to its login window, which makes no request; the first request
// pays it instead.
// Only this unit names libcurl's functions: the transport calls them through this table, so no library of the
// program links libcurl (the header still gives the types and constants).
struct TBibliotecaCurl
{
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_perform) EasyPerform = nullptr;
    decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_free) Free = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
    decltype(&curl_url) Url = nullptr;
    decltype(&curl_url_cleanup) UrlCleanup = nullptr;
    decltype(&curl_url_set) UrlSet = nullptr;
    decltype(&curl_url_get) UrlGet = nullptr;
    decltype(&curl_mime_init) MimeInit = nullptr;
    decltype(&curl_mime_free) MimeFree = nullptr;
    decltype(&curl_mime_addpart) MimeAddpart = nullptr;
    decltype(&curl_mime_name) MimeName = nullptr;
    decltype(&curl_mime_data) MimeData = nullptr;
    decltype(&curl_mime_data_cb) MimeDataCb = nullptr;
    decltype(&curl_mime_filename) MimeFilename = nullptr;
    decltype(&curl_mime_type) MimeType = nullptr;
};

// The library's system name, as the dynamic loader looks it up.
inline constexpr const char *NomeBibliotecaCurl = "libcurl.so.4";

// libcurl loaded, its functions resolved, the platform's crypto table loaded (so OpenSSL starts without its
// error reason texts) and curl_global_init done: once per process, by whichever thread asks first while the
// others wait. A library (libcurl or libcrypto) that cannot be loaded, lacks one of the functions or does not
// initialise raises ETransporteHTTP (a clause meant to follow "Não foi possível acessar a API: ") on this
// call and on every later one; the process never retries.
const TBibliotecaCurl &BibliotecaCurl();

// The same steps for a library of another name (tests use it to see the failures worded).
TBibliotecaCurl CarregarBibliotecaCurl(const char *ANome);
