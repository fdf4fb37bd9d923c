#pragma once

#include "platform/biblioteca_criptografica.h"

#include <type_traits>

// Frees an OpenSSL object with its own function, so a std::unique_ptr owns it. In the programs the function
// is a member of the library's table: std::unique_ptr<X509,
// TLiberadorOpenSSL<&TBibliotecaCriptografica::X509_free>> (only objects the library made are freed, so the
// table is loaded by then and the call cannot raise). Tools and tests that link OpenSSL themselves name the
// function: TLiberadorOpenSSL<X509_free>.
template<auto FLiberar>
struct TLiberadorOpenSSL
{
    template<typename T>
    void operator()(T *AObjeto) const
    {
        if constexpr (std::is_member_pointer_v<decltype(FLiberar)>)
            (BibliotecaCriptografica().*FLiberar)(AObjeto);
        else
            FLiberar(AObjeto);
    }
};
