#pragma once

// Frees an OpenSSL object with its own function (X509_free, BIO_free_all, ...), so a std::unique_ptr owns it:
// std::unique_ptr<X509, TLiberadorOpenSSL<X509_free>>.
template<auto FLiberar>
struct TLiberadorOpenSSL
{
    template<typename T>
    void operator()(T *AObjeto) const
    {
        FLiberar(AObjeto);
    }
};
