#!/usr/bin/env bash
# The run command's wait for the simulator's address (scripts/lib/esperar.sh), against stand-ins for the simulator:
# one that starts slowly is waited for, one that dies is reported at once with its log, one that stops working or
# works past the limit is reported as such.
set -uo pipefail
root=${1:?usage: tst_esperar.sh <project root>}
# shellcheck source=../../scripts/lib/esperar.sh
source "$root/scripts/lib/esperar.sh"

temp=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null; rm -rf "$temp"' EXIT
falhas=0

# caso NOME RESULTADO(0|1) ESPERADO_NA_SAIDA ESPERA_MINIMA ESPERA_MAXIMA CORPO_DO_SIMULADOR [VAR=VALOR...]
# Runs the stand-in (a bash body whose output goes to its log, as scripts/run starts the simulator), waits for its
# address as scripts/run does and checks the outcome, a text of what the wait said (and the variable tambem's, when
# set: tambem="..." caso ...) and the seconds it took. The maximums are far below the wait's own limits (120 s
# without work, 900 s in all) yet loose enough for a loaded machine: what they tell apart is "at once" from "at a
# limit".
caso() {
    local nome=$1 resultado=$2 esperado=$3 minimo=$4 maximo=$5 corpo=$6
    shift 6
    local log="$temp/$nome.log" saida="$temp/$nome.saida"
    bash -c "$corpo" > "$log" 2>&1 &
    local simulador=$! codigo=0 inicio=$SECONDS
    (
        for atribuicao in "$@"; do export "${atribuicao?}"; done
        aguardar_endereco_simulador "$simulador" "$log" && echo "origem: $SIMULADOR_ORIGEM"
    ) > "$saida" 2>&1 || codigo=$?
    local segundos=$((SECONDS - inicio))
    kill "$simulador" 2> /dev/null
    wait "$simulador" 2> /dev/null
    local erro=
    [ "$codigo" -eq "$resultado" ] || erro="terminou com $codigo, esperado $resultado"
    grep -qF -- "$esperado" "$saida" || erro="$erro; a saída não diz \"$esperado\""
    [ -z "${tambem:-}" ] || grep -qF -- "$tambem" "$saida" || erro="$erro; a saída não diz \"$tambem\""
    [ "$segundos" -ge "$minimo" ] || erro="$erro; esperou só $segundos s (mínimo $minimo)"
    [ "$segundos" -le "$maximo" ] || erro="$erro; esperou $segundos s (máximo $maximo)"
    if [ -n "$erro" ]; then
        echo "FALHOU: $nome: ${erro#; }"
        sed 's/^/    /' "$saida"
        return 1
    fi
    echo "ok: $nome ($segundos s)"
}

# A simulator that needs 30 s to listen (a large update package read on two busy cores) is waited for, and the
# wait says what it waits for meanwhile, and that the simulator, doing nothing, waits too: never that it works.
tambem="o simulador da API está aguardando, sem uso de processador nem leitura ou escrita há" \
    caso inicio_lento 0 "Aguardando o simulador da API informar seu endereço" 30 90 \
    'sleep 30; echo "Simulador da API do Quelvora ERP atendendo em http://127.0.0.1:4321"; sleep 600' &
lento=$!

# The rest run while the slow one waits.
# One that dies is reported at once, with what it wrote.
caso morre 1 "Não foi possível ler o pacote /nao/existe" 0 10 \
    'echo "Não foi possível ler o pacote /nao/existe (No such file or directory)." >&2; exit 1' ||
    falhas=$((falhas + 1))
# An address printed at once ends the wait at once, and it is the one given back.
caso imediato 0 "origem: http://127.0.0.1:5555" 0 10 \
    'echo "Simulador da API do Quelvora ERP atendendo em http://127.0.0.1:5555"; sleep 600' ||
    falhas=$((falhas + 1))
# One that lives but does nothing is given up once it has done nothing for the allowed time, with its log.
caso parado 1 "parou de trabalhar" 2 30 'echo "preparando"; sleep 600' QUELVORA_ESPERA_PARADO=2 ||
    falhas=$((falhas + 1))
# One that keeps working is not taken for stopped (its work counts), and is said to work, but the limit still
# ends the wait.
tambem="o simulador da API segue trabalhando" caso limite 1 "limite de 5 s esgotado" 5 30 'while :; do :; done' \
    QUELVORA_ESPERA_PARADO=2 QUELVORA_ESPERA_LIMITE=5 || falhas=$((falhas + 1))

wait "$lento" || falhas=$((falhas + 1))
exit $((falhas > 0))
