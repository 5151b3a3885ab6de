#!/usr/bin/env bash
# Idle wake-ups of the whole running program: starts a copy under Xvfb, lets it settle, then
# counts the voluntary context switches of every thread over a quiet stretch and prints them per
# second, per thread name and in total, against the goal of 2 per second.
# Usage: bench/idle_wakeups.sh [build folder] [seconds, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/quiet_window.sh" "$@"

# "name switches" for every thread of the program.
switches() {
    local task
    for task in /proc/"$E2E_APP_PID"/task/*; do
        printf '%s %s\n' "$(cat "$task/comm")" \
            "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done 2>/dev/null
}

e2e_before_start() { quiet_session; }
e2e_start "$build/bin/tovimar"
sleep 10  # start-up work settles
before="$(switches | sort)"
sleep "$seconds"
after="$(switches | sort)"
echo "nproc $(nproc); load average $(cut -d' ' -f1-3 /proc/loadavg); ${seconds} s idle"
# Threads are told apart by name; several threads of one name are summed.
join -a 2 -e 0 -o 0,1.2,2.2 <(awk '{s[$1]+=$2} END {for (n in s) print n, s[n]}' <<<"$before" | sort) \
    <(awk '{s[$1]+=$2} END {for (n in s) print n, s[n]}' <<<"$after" | sort) |
    awk -v t="$seconds" '
        { d = $3 - $2; total += d; if (d > 0) printf "  %-16s %7.2f /s\n", $1, d / t }
        END { printf "whole process: %.2f wake-ups/s (goal <= 2; ratio %.2f)\n", total / t, total / t / 2 }'
