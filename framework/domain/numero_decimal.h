#pragma once

#include "framework/base/excecoes.h"

#include <QString>

#include <compare>

struct TFormatSettings;

// The exact decimal of quantities, prices, discounts, percentages, conversion factors and money. No floating
// point anywhere: text in, exact arithmetic, explicit scale and rounding, text out.
//
// Every value holds at most 38 significant digits (the integer digits without leading zeros plus every digit
// after the point, leading zeros of the fraction included, at least 1) and a scale of 0 to 38, normalised:
// no trailing zeros after the point, no negative zero. A default-constructed value is 0.

enum TModoArredondamento
{
    maMeioParaPar,
    maMeioParaLongeDeZero,
    maTruncar,
    maParaMenosInfinito,
    maParaMaisInfinito
};

QUELVORA_DECLARAR_EXCECAO(ENumeroDecimal, Exception);
QUELVORA_DECLARAR_EXCECAO(ENumeroDecimalInvalido, ENumeroDecimal);
QUELVORA_DECLARAR_EXCECAO(ENumeroDecimalEstouro, ENumeroDecimal);
QUELVORA_DECLARAR_EXCECAO(ENumeroDecimalDivisaoPorZero, ENumeroDecimal);
QUELVORA_DECLARAR_EXCECAO(ENumeroDecimalEscalaExcedida, ENumeroDecimal);
QUELVORA_DECLARAR_EXCECAO(ENumeroDecimalAusente, ENumeroDecimal);

// A decimal in packed BCD: Precision digits (1 to 64) packed two per byte, high
// nibble first, left-aligned in Fraction; SignSpecialPlaces holds the sign (0x80) and the number of decimals
// (low six bits). A zero-filled record is 0.
struct TBcd
{
    quint8 Precision = 0;
    quint8 SignSpecialPlaces = 0;
    quint8 Fraction[32] = {};
};

class TNumeroDecimal final
{
public:
    static constexpr int PrecisaoMaxima = 38;
    static constexpr int EscalaMaxima = 38;

    TNumeroDecimal() = default;

    static TNumeroDecimal Zero() { return TNumeroDecimal(); }
    static TNumeroDecimal DeInteiro(qint64 AValor);
    static TNumeroDecimal DeTextoInvariante(const QString &AValor);
    static TNumeroDecimal DeTextoInvariante(const QString &AValor, int ACasasMaximas);
    static bool TentarDeTextoInvariante(const QString &AValor, TNumeroDecimal &ADecimal);
    static bool TentarDeTextoInvariante(const QString &AValor, int ACasasMaximas, TNumeroDecimal &ADecimal);
    static TNumeroDecimal DeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato);
    static TNumeroDecimal DeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato,
                                           int ACasasMaximas);
    static bool TentarDeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato,
                                       TNumeroDecimal &ADecimal);
    static bool TentarDeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato,
                                       int ACasasMaximas, TNumeroDecimal &ADecimal);
    static TNumeroDecimal DeBcd(const TBcd &AValor);

    TBcd ParaBcd() const;
    QString ParaTextoInvariante() const;
    QString ToString() const { return ParaTextoInvariante(); }
    QString ParaTextoComEscala(int ACasas) const;
    QString ParaTextoFormatado(int ACasas, const TFormatSettings &AFormato) const;
    QString ParaTextoFormatado(const TFormatSettings &AFormato) const;
    QString ParaTextoFormatadoComMilhares(int ACasas, const TFormatSettings &AFormato) const;

    int Precisao() const;
    int Escala() const { return FEscala; }
    bool EhZero() const { return FMagnitude == 0; }
    bool EhNegativo() const { return FNegativo; }
    bool EhPositivo() const { return !EhZero() && !FNegativo; }
    void ExigirEscalaMaxima(int ACasasMaximas) const;

    TNumeroDecimal Arredondar(int ACasas, TModoArredondamento AModo) const;
    TNumeroDecimal Dividir(const TNumeroDecimal &ADivisor, int ACasas, TModoArredondamento AModo) const;

    friend TNumeroDecimal operator+(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita);
    friend TNumeroDecimal operator-(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita);
    friend TNumeroDecimal operator*(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita);
    friend TNumeroDecimal operator-(const TNumeroDecimal &AValor);
    // Numeric comparison: 1.5 equals 1.50 (both are stored normalised).
    friend bool operator==(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita);
    friend std::strong_ordering operator<=>(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita);

private:
    using TMagnitude = unsigned __int128;

    // value = (FNegativo ? -1 : 1) * FMagnitude / 10^FEscala; FMagnitude < 10^38.
    TMagnitude FMagnitude = 0;
    quint8 FEscala = 0;
    bool FNegativo = false;

    friend struct TNumeroDecimalInterno;
};

// A decimal that may be absent.
class TNumeroDecimalOpcional final
{
public:
    TNumeroDecimalOpcional() = default;

    static TNumeroDecimalOpcional Ausente() { return TNumeroDecimalOpcional(); }
    static TNumeroDecimalOpcional DeValor(const TNumeroDecimal &AValor);

    bool TemValor() const { return FTemValor; }
    // Raises ENumeroDecimalAusente without a value.
    const TNumeroDecimal &Valor() const;

    friend bool operator==(const TNumeroDecimalOpcional &, const TNumeroDecimalOpcional &) = default;

private:
    bool FTemValor = false;
    TNumeroDecimal FValor;
};
