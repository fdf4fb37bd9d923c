#pragma once

// Settles, for the whole process, what the cryptographic library (OpenSSL, also under the HTTP client's TLS)
// keeps in memory: its table of error reason texts is never loaded (about half a megabyte of the library's
// pages and heap). The program shows none of those texts: the HTTP client turns every TLS failure into a
// message of its own, and the platform reports OpenSSL failures by code. A failure that still carries the
// library's text reads "error:<code>:lib(<n>)::reason(<n>)", which names the same reason.
//
// Only the first setting of the library's start counts, so this runs before anything else uses OpenSSL
// (the application object's constructor calls it, before the first window and the first HTTP client).
// Answers false when the library had already started with its texts, or did not start.
bool PrepararBibliotecaCriptografica();
