#pragma once

#include <QString>

#include <memory>

struct pcre2_real_code_8;

// A compiled PCRE2 pattern (UTF-8, case-sensitive) used to validate whole texts. Patterns are written with
// "\A" and "\z" so that a newline at the end of the text is not accepted the way "$" would accept it; the
// match is also anchored at both ends here, so a pattern that forgets its anchors still cannot accept a text
// that merely contains a valid part.
//
// Compiled once and never modified afterwards, so one instance may be used from several threads at once.
class TExpressaoRegular final
{
public:
    // Raises EArgumentException when the pattern does not compile, with PCRE2's reason and offset.
    explicit TExpressaoRegular(const QString &APadrao);
    ~TExpressaoRegular();

    TExpressaoRegular(const TExpressaoRegular &) = delete;
    TExpressaoRegular &operator=(const TExpressaoRegular &) = delete;

    const QString &Padrao() const { return FPadrao; }

    // True only when the pattern matches ATexto from its first to its last character. Text that is not valid
    // UTF-16 (a lone surrogate) never matches; neither does a text on which PCRE2 gives up (a resource
    // limit), since every caller uses the answer to accept input.
    bool CorrespondeInteiro(const QString &ATexto) const;

private:
    struct TLiberarCodigo
    {
        void operator()(pcre2_real_code_8 *ACodigo) const;
    };

    QString FPadrao;
    std::unique_ptr<pcre2_real_code_8, TLiberarCodigo> FCodigo;
};

// The same test with the pattern compiled on first use and kept for the life of the program; meant for the
// fixed patterns written in the code, not for patterns that come from input.
bool CorrespondeTextoInteiro(const QString &APadrao, const QString &ATexto);
