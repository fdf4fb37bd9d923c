#!/usr/bin/env python3
"""Reference outcomes for tst_numero_decimal_diferencial.

Reads one case per line (tab-separated: operation, A, B, decimals, rounding mode) and writes one line per
case: a coverage tag, a tab, then the outcome exactly as the test prints TNumeroDecimal's own outcome, so the
two lines compare as text.

Everything here is computed with Python's decimal module in a context wide enough to be exact (Inexact is
trapped, so a silent rounding would stop the run), never with floats. Divisions are also recomputed with
fractions.Fraction and integer arithmetic; a mismatch between the two is a fault of this script and stops it.

usage: referencia_numero_decimal.py CASES RESULTS
"""

import decimal
import re
import sys
from decimal import Decimal
from fractions import Fraction

DIGITOS_MAXIMOS = 38
ESCALA_MAXIMA = 38

EXATO = decimal.Context(prec=1000, rounding=decimal.ROUND_HALF_EVEN, Emax=100000, Emin=-100000,
                        traps=[decimal.Inexact, decimal.InvalidOperation, decimal.DivisionByZero,
                               decimal.Overflow, decimal.Underflow])

# Quotients are first computed to 300 digits with ROUND_05UP, which keeps a sticky last digit: rounding that
# result again to far fewer digits (here at most 77 + 38) gives the same answer as rounding the exact quotient
# once, so no false ties appear.
QUOCIENTE = decimal.Context(prec=300, rounding=decimal.ROUND_05UP, Emax=100000, Emin=-100000,
                            traps=[decimal.InvalidOperation, decimal.DivisionByZero, decimal.Overflow])

# Rounding to a number of decimals is the one place where Inexact is expected.
ARREDONDAMENTO = EXATO.copy()
ARREDONDAMENTO.traps[decimal.Inexact] = False

MODOS = [decimal.ROUND_HALF_EVEN, decimal.ROUND_HALF_UP, decimal.ROUND_DOWN, decimal.ROUND_FLOOR,
         decimal.ROUND_CEILING]

TEXTO_VALIDO = re.compile(r"-?[0-9]+(\.[0-9]+)?")

MSG_ESTOURO = "O valor decimal excede a precisão máxima de 38 dígitos."
MSG_VAZIO = "O valor decimal não pode ser vazio."
MSG_DIVISAO_POR_ZERO = "Não é possível dividir por zero."
MSG_FAIXA = "A escala deve estar entre 0 e 38 casas."


class Falha(Exception):
    """An outcome other than a value: the test's exception tag and the message."""

    def __init__(self, classe, mensagem):
        super().__init__(mensagem)
        self.linha = classe + "\t" + mensagem


def digitos_como_escritos(texto):
    """Significant digits of a plain decimal text: integer digits without leading zeros plus every written
    fraction digit, at least 1."""
    corpo = texto.lstrip("-")
    inteiro, _, fracao = corpo.partition(".")
    return max(1, len(inteiro.lstrip("0")) + len(fracao))


def texto_canonico(valor):
    if valor.is_zero():
        return "0"
    sinal, digitos, expoente = EXATO.normalize(valor).as_tuple()
    texto = "".join(map(str, digitos))
    if expoente >= 0:
        inteiro, fracao = texto + "0" * expoente, ""
    elif len(texto) > -expoente:
        inteiro, fracao = texto[:expoente], texto[expoente:]
    else:
        inteiro, fracao = "0", "0" * (-expoente - len(texto)) + texto
    return ("-" if sinal else "") + inteiro + ("." + fracao if fracao else "")


def valor_normalizado(valor):
    """The value as the type must hold it: more than 38 significant digits after normalisation overflow."""
    texto = texto_canonico(valor)
    if digitos_como_escritos(texto) > DIGITOS_MAXIMOS:
        raise Falha("ESTOURO", MSG_ESTOURO)
    return texto


def linha_valor(texto):
    escala = len(texto.partition(".")[2])
    return "OK\t%s\t%d\t%d" % (texto, escala, digitos_como_escritos(texto))


def analisar(texto, limite=None):
    if limite is not None and not 0 <= limite <= ESCALA_MAXIMA:
        raise Falha("FAIXA", MSG_FAIXA)
    if texto == "":
        raise Falha("INVALIDO", MSG_VAZIO)
    if not TEXTO_VALIDO.fullmatch(texto):
        raise Falha("INVALIDO", 'O valor decimal "%s" é inválido.' % texto)
    if limite is not None and len(texto.partition(".")[2]) > limite:
        raise Falha("ESCALA", 'O valor "%s" possui mais de %d casas decimais.' % (texto, limite))
    if digitos_como_escritos(texto) > DIGITOS_MAXIMOS:
        raise Falha("ESTOURO", MSG_ESTOURO)
    return Decimal(texto)


def operando(texto):
    try:
        return analisar(texto)
    except Falha:
        raise SystemExit("operand the generator should never produce: %r" % texto)


def exigir_casas(casas):
    if not 0 <= casas <= ESCALA_MAXIMA:
        raise Falha("FAIXA", MSG_FAIXA)


def arredondar_fracao(fracao, casas, modo):
    """fracao rounded to casas decimals with integers only; returns (integer scaled by 10^casas, tag)."""
    escalada = fracao * 10 ** casas
    negativo = escalada < 0
    q, r = divmod(abs(escalada.numerator), escalada.denominator)
    d = escalada.denominator
    if r == 0:
        marca, soma = "exato", False
    else:
        marca = "empate" if 2 * r == d else "inexato"
        soma = {
            decimal.ROUND_HALF_EVEN: 2 * r > d or (2 * r == d and q % 2 == 1),
            decimal.ROUND_HALF_UP: 2 * r >= d,
            decimal.ROUND_DOWN: False,
            decimal.ROUND_FLOOR: negativo,
            decimal.ROUND_CEILING: not negativo,
        }[modo]
    q += 1 if soma else 0
    return (-q if negativo else q), marca


def resultado_com_casas(valor, exato, casas, modo):
    """valor (a Decimal equal to the Fraction exato, or the sticky quotient above) rounded to casas decimals,
    then checked as the text with exactly casas decimals is: a rounded result may not fit where the exact
    value did not matter."""
    quantizado = valor.quantize(Decimal(1).scaleb(-casas), rounding=modo, context=ARREDONDAMENTO)
    inteiro, marca = arredondar_fracao(exato, casas, modo)
    if quantizado != Decimal(inteiro).scaleb(-casas, context=EXATO):
        raise SystemExit("reference disagrees with itself: %s at %d decimals, %s" % (exato, casas, modo))
    digitos_inteiros = len(str(abs(inteiro) // 10 ** casas).lstrip("0"))
    if max(1, digitos_inteiros + casas) > DIGITOS_MAXIMOS:
        raise Falha("ESTOURO", MSG_ESTOURO)
    return linha_valor(texto_canonico(quantizado)), marca


def dividir(a, b, casas, modo):
    exigir_casas(casas)
    if b.is_zero():
        raise Falha("DIVZERO", MSG_DIVISAO_POR_ZERO)
    return resultado_com_casas(QUOCIENTE.divide(a, b), Fraction(a) / Fraction(b), casas, modo)


def arredondar(a, casas, modo):
    exigir_casas(casas)
    texto = texto_canonico(a)
    if len(texto.partition(".")[2]) <= casas:
        return linha_valor(texto), "exato"
    return resultado_com_casas(a, Fraction(a), casas, modo)


def com_escala(a, casas):
    exigir_casas(casas)
    texto = texto_canonico(a)
    escala = len(texto.partition(".")[2])
    if escala > casas:
        raise Falha("ESCALA", "O valor possui %d casas decimais e não cabe na escala %d sem arredondamento."
                    % (escala, casas))
    if casas > 0:
        texto += ("" if escala else ".") + "0" * (casas - escala)
    if digitos_como_escritos(texto) > DIGITOS_MAXIMOS:
        raise Falha("ESTOURO", MSG_ESTOURO)
    return "OK\t" + texto


def comparar(a, b):
    ordem = (a > b) - (a < b)
    return "OK\t%d\t%d" % (ordem, 1 if a == b else 0)


def resolver(operacao, a, b, casas, modo):
    if operacao == "T":
        return linha_valor(texto_canonico(analisar(a))), "-"
    if operacao == "TL":
        return linha_valor(texto_canonico(analisar(a, casas))), "-"
    if operacao == "I":
        return linha_valor(texto_canonico(Decimal(int(a)))), "-"
    x = operando(a)
    if operacao == "N":
        return linha_valor(texto_canonico(EXATO.minus(x))), "-"
    if operacao == "R":
        return arredondar(x, casas, MODOS[modo])
    if operacao == "E":
        return com_escala(x, casas), "-"
    y = operando(b)
    if operacao == "+":
        return linha_valor(valor_normalizado(EXATO.add(x, y))), "-"
    if operacao == "-":
        return linha_valor(valor_normalizado(EXATO.subtract(x, y))), "-"
    if operacao == "*":
        return linha_valor(valor_normalizado(EXATO.multiply(x, y))), "-"
    if operacao == "/":
        return dividir(x, y, casas, MODOS[modo])
    if operacao == "C":
        return comparar(x, y), "-"
    raise SystemExit("unknown operation %r" % operacao)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8", newline="\n") as entrada, \
            open(sys.argv[2], "w", encoding="utf-8", newline="\n") as saida:
        for linha in entrada:
            operacao, a, b, casas, modo = linha.rstrip("\n").split("\t")
            try:
                resultado, marca = resolver(operacao, a, b, int(casas), int(modo))
            except Falha as falha:
                resultado, marca = falha.linha, "-"
            saida.write(marca + "\t" + resultado + "\n")


if __name__ == "__main__":
    main()
