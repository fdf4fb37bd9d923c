# Waiting for what a script started (sourced by scripts/run and scripts/check-run). A start is waited for as long
# as the process lives and works: a slow machine is never a failure; a process that died is reported at once,
# one that stopped working (no CPU time and no bytes read or written by it or its children) after
# QUELVORA_ESPERA_PARADO seconds (120), and anything after QUELVORA_ESPERA_LIMITE seconds (900) at most.

# The clock in milliseconds (bash's own, no process per reading).
_esperar_agora_ms() {
    local agora=${EPOCHREALTIME/[.,]/}
    echo $((10#$agora / 1000))
}

# Milliseconds as seconds with one decimal, the Brazilian way ("12,3").
_esperar_segundos() {
    echo "$(($1 / 1000)),$(($1 % 1000 / 100))"
}

# The work done so far by a process and its descendants: CPU ticks (its own and its waited-for children's) and
# bytes read and written. It only grows while something works; it is a sum, so one finished child does not take
# its share away (its ticks move to its parent's children's ticks when it is waited for).
esperar_trabalho_de() {
    # One ps and one awk for the whole walk: the machine may be running a build's hundreds of processes, and a
    # process may end while it is read (its files are then simply not there).
    ps -e -o pid=,ppid= | awk -v raiz="$1" '
        { pai[$1] = $2 }
        END {
            fila[1] = raiz
            n = 1
            for (i = 1; i <= n; i++) {
                p = fila[i]
                arquivo = "/proc/" p "/stat"
                if ((getline linha < arquivo) > 0) {
                    sub(/^.*\) /, "", linha) # after the command name, which may hold spaces and parentheses
                    split(linha, campo, " ")
                    # utime, stime, cutime and cstime: fields 14 to 17 of the line, 12 to 15 after the name.
                    total += campo[12] + campo[13] + campo[14] + campo[15]
                }
                close(arquivo)
                # Another user'"'"'s counters are not readable without root: the CPU ticks still tell.
                arquivo = "/proc/" p "/io"
                while ((getline linha < arquivo) > 0)
                    if (linha ~ /^(rchar|wchar):/) {
                        split(linha, valor, " ")
                        total += valor[2]
                    }
                close(arquivo)
                for (f in pai)
                    if (pai[f] == p)
                        fila[++n] = f
            }
            printf "%.0f\n", total
        }'
}

# esperar_enquanto_trabalha O_QUE QUEM PID CONDICAO...
# Runs CONDICAO every tenth of a second until it succeeds (returns 0), while PID (QUEM, "o simulador da API") lives
# and works. Says what it waits for (O_QUE, "o simulador da API informar seu endereço") after two seconds and then
# every fifteen, and whether PID is working then (its work grew in the last readings) or idle, and for how long;
# returns 1, having said why, when PID ended (at once), stopped working or the limit passed. The seconds waited are
# left in ESPERA_SEGUNDOS ("12,3").
esperar_enquanto_trabalha() {
    local o_que=$1 quem=$2 pid=$3
    shift 3
    local parado_ms=$((${QUELVORA_ESPERA_PARADO:-120} * 1000)) limite=${QUELVORA_ESPERA_LIMITE:-900}
    local inicio agora decorrido=0 trabalho ultimo_trabalho= ultima_mudanca ultima_leitura=0 proximo_aviso=2
    # Whether the work grew between two readings: the first reading only finds what was done before the wait.
    local trabalhou=
    inicio=$(_esperar_agora_ms)
    ultima_mudanca=$inicio
    while true; do
        agora=$(_esperar_agora_ms)
        decorrido=$((agora - inicio))
        ESPERA_SEGUNDOS=$(_esperar_segundos "$decorrido")
        if "$@"; then
            return 0
        fi
        if ! kill -0 "$pid" 2> /dev/null || [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2> /dev/null)" = Z ]; then
            echo "Erro: $quem terminou após $ESPERA_SEGUNDOS s, aguardando $o_que." >&2
            return 1
        fi
        # The work is read about once a second: walking the processes costs more than the condition.
        if [ $((agora - ultima_leitura)) -ge 1000 ]; then
            ultima_leitura=$agora
            trabalho=$(esperar_trabalho_de "$pid")
            if [ "$trabalho" != "$ultimo_trabalho" ]; then
                [ -n "$ultimo_trabalho" ] && trabalhou=1
                ultimo_trabalho=$trabalho
                ultima_mudanca=$agora
            elif [ $((agora - ultima_mudanca)) -ge "$parado_ms" ]; then
                echo "Erro: $quem parou de trabalhar: nenhum uso de processador nem leitura ou escrita há" \
                    "$((parado_ms / 1000)) s (após $ESPERA_SEGUNDOS s aguardando $o_que)." >&2
                return 1
            fi
        fi
        if [ "$decorrido" -ge $((limite * 1000)) ]; then
            echo "Erro: limite de $limite s esgotado aguardando $o_que." >&2
            return 1
        fi
        if [ "$decorrido" -ge $((proximo_aviso * 1000)) ]; then
            # Working is what grew within the last two readings (read about once a second); anything else is
            # waiting, said with how long it has done nothing.
            local situacao
            if [ -n "$trabalhou" ] && [ $((agora - ultima_mudanca)) -lt 2500 ]; then
                situacao="$quem segue trabalhando"
            else
                situacao="$quem está aguardando, sem uso de processador nem leitura ou escrita há"
                situacao="$situacao $(((agora - ultima_mudanca) / 1000)) s"
            fi
            echo "Aguardando $o_que ($((decorrido / 1000)) s até agora; $situacao; limite de $limite s)..."
            proximo_aviso=$((proximo_aviso == 2 ? 15 : proximo_aviso + 15))
        fi
        sleep 0.1
    done
}

# aguardar_endereco_simulador PID LOG
# The API simulator started with "--porta=0" prints its address as soon as it listens; this waits for that line
# in its log (as long as it works), leaves it in SIMULADOR_ORIGEM and says how long it took. A simulator that ends
# or stops working is reported with its log.
aguardar_endereco_simulador() {
    local pid=$1 log=$2
    SIMULADOR_ORIGEM=
    _endereco_no_log() {
        SIMULADOR_ORIGEM=$(grep -o -m1 'http://127\.0\.0\.1:[0-9]*' "$log" 2> /dev/null || true)
        [ -n "$SIMULADOR_ORIGEM" ]
    }
    if ! esperar_enquanto_trabalha "o simulador da API informar seu endereço" "o simulador da API" "$pid" \
        _endereco_no_log; then
        echo "O simulador da API não informou seu endereço. Registro do simulador ($log):" >&2
        cat "$log" >&2
        return 1
    fi
    echo "O simulador da API informou seu endereço em $ESPERA_SEGUNDOS s."
}
