#!/usr/bin/env bash
# A real OpenSSH server on 127.0.0.1 for tests, end-to-end checks and benchmarks, and the client
# wrappers that talk to it without touching the machine's own ssh setup.
#
#   sshd_fixture.sh start DIR      starts sshd on a free port; writes DIR/fixture.env
#   sshd_fixture.sh stop DIR       stops it (and a relay) by pid
#   sshd_fixture.sh new-host-key DIR   restarts it on the same port with a new host key
#   sshd_fixture.sh relay DIR MODE starts a TCP relay to it (MODE pass or mute); prints its port;
#                                  SIGUSR1 to DIR/relay.pid freezes it, SIGUSR2 cuts every link
#
# fixture.env (shell lines): SSHD_PORT, SSHD_USER, SSHD_KEY (the user's ed25519 key),
# SSHD_PASSWORD_FILE (root-only), SSHD_BIN (put it first on PATH: ssh, scp and sftp there read
# DIR/ssh_config with a known-hosts file of the run's own), SSHD_REMOTE (a folder the user owns).
# The test user is made once with a random password holding blanks, quotes and "$".
# Exit 77 with a message when the server cannot be run here (not root, no sshd).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
user=tovimar-sshtest
secret_dir=/var/lib/tovimar-sshtest
password_file="$secret_dir/password"

skip() { echo "sshd fixture unavailable: $*" >&2; exit 77; }

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() {
    local port="$1" i
    for i in $(seq 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
        sleep 0.05
    done
    return 1
}

ensure_user() {
    # Fixtures of tests running side by side would otherwise meet on the lock of /etc/passwd.
    local lock
    exec {lock}>"${TMPDIR:-/tmp}/tovimar-sshd-user.lock"
    flock "$lock"
    ensure_user_locked
    exec {lock}>&-
}

ensure_user_locked() {
    if ! id "$user" >/dev/null 2>&1; then
        useradd --create-home --shell /bin/bash "$user" >/dev/null
    fi
    if [[ ! -s "$password_file" ]]; then
        install -d -m 0700 "$secret_dir"
        local random
        random="$(od -An -N9 -tx1 /dev/urandom | tr -d ' \n')"
        (umask 077 && printf '%s' "p w'd\"\$x $random" >"$password_file")
    fi
    # Set each time: a password changed by hand would make every run fail.
    printf '%s:%s\n' "$user" "$(cat "$password_file")" | chpasswd
}

write_configs() {
    local dir="$1" port="$2"
    cat >"$dir/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $dir/host_key
PidFile none
AuthorizedKeysFile $dir/authorized_keys
StrictModes no
PermitRootLogin no
AllowUsers $user
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PubkeyAuthentication yes
MaxStartups 200:30:400
MaxSessions 200
Subsystem sftp internal-sftp
SetEnv PATH=$dir/server_bin:/usr/local/bin:/usr/bin:/bin
AcceptEnv TOVIMAR_TEST_PLAIN_LS
CONF
    cat >"$dir/ssh_config" <<CONF
UserKnownHostsFile $dir/known_hosts
GlobalKnownHostsFile $dir/global_known_hosts
IdentityFile $dir/no_default_identity
SendEnv TOVIMAR_TEST_PLAIN_LS
CONF
    # With TOVIMAR_TEST_PLAIN_LS set on the client, the server's ls is one without
    # --quoting-style, as on BusyBox or BSD.
    mkdir -p "$dir/server_bin"
    cat >"$dir/server_bin/ls" <<'LS'
#!/bin/sh
if [ -n "$TOVIMAR_TEST_PLAIN_LS" ]; then
    for arg in "$@"; do
        case "$arg" in
            --quoting-style*) echo "ls: unrecognized option '$arg'" >&2; exit 2 ;;
        esac
    done
fi
exec /bin/ls "$@"
LS
    chmod 0755 "$dir/server_bin" "$dir/server_bin/ls"
    mkdir -p "$dir/bin"
    local program
    for program in ssh scp sftp; do
        printf '#!/bin/sh\nexec /usr/bin/%s -F %q "$@"\n' "$program" "$dir/ssh_config" \
            >"$dir/bin/$program"
        chmod 0755 "$dir/bin/$program"
    done
}

start_sshd() {
    local dir="$1"
    mkdir -p /run/sshd
    # Its own output goes to the log: a caller reading ours must not wait for it.
    /usr/sbin/sshd -D -f "$dir/sshd_config" -E "$dir/sshd.log" </dev/null >>"$dir/sshd.log" 2>&1 &
    echo $! >"$dir/sshd.pid"
    # shellcheck disable=SC1091
    wait_for_port "$(. "$dir/fixture.env" && echo "$SSHD_PORT")" || {
        cat "$dir/sshd.log" >&2
        echo "sshd did not start" >&2
        exit 1
    }
}

start() {
    local dir="$1"
    [[ "$(id -u)" == 0 ]] || skip "needs root (it makes a test user and runs /usr/sbin/sshd)"
    [[ -x /usr/sbin/sshd ]] || skip "/usr/sbin/sshd is not installed (package openssh-server)"
    [[ -x /usr/bin/ssh ]] || skip "the OpenSSH client is not installed"
    ensure_user
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    chmod 0711 "$dir"
    ssh-keygen -q -t ed25519 -N '' -f "$dir/host_key" -C fixture-host
    ssh-keygen -q -t ed25519 -N '' -f "$dir/user_key" -C fixture-user
    cp "$dir/user_key.pub" "$dir/authorized_keys"
    chmod 0644 "$dir/authorized_keys"
    : >"$dir/known_hosts"
    : >"$dir/global_known_hosts"
    mkdir -p "$dir/remote"
    chown "$user:" "$dir/remote"
    local port
    port="$(free_port)"
    write_configs "$dir" "$port"
    {
        printf 'SSHD_PORT=%q\n' "$port"
        printf 'SSHD_USER=%q\n' "$user"
        printf 'SSHD_KEY=%q\n' "$dir/user_key"
        printf 'SSHD_PASSWORD_FILE=%q\n' "$password_file"
        printf 'SSHD_BIN=%q\n' "$dir/bin"
        printf 'SSHD_REMOTE=%q\n' "$dir/remote"
    } >"$dir/fixture.env"
    start_sshd "$dir"
}

stop_pid_file() {
    local file="$1"
    [[ -s "$file" ]] || return 0
    local pid
    pid="$(cat "$file")"
    kill "$pid" 2>/dev/null || true
    local i
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$file"
}

stop() {
    local dir="$1"
    stop_pid_file "$dir/relay.pid"
    stop_pid_file "$dir/sshd.pid"
}

new_host_key() {
    local dir="$1"
    stop_pid_file "$dir/sshd.pid"
    rm -f "$dir/host_key" "$dir/host_key.pub"
    ssh-keygen -q -t ed25519 -N '' -f "$dir/host_key" -C fixture-host-2
    start_sshd "$dir"
}

relay() {
    local dir="$1" mode="$2"
    # shellcheck disable=SC1091
    local target
    target="$(. "$dir/fixture.env" && echo "$SSHD_PORT")"
    stop_pid_file "$dir/relay.pid"
    rm -f "$dir/relay.port"
    python3 "$here/tcp_relay.py" "$dir/relay.port" "$target" "$mode" >"$dir/relay.log" 2>&1 &
    echo $! >"$dir/relay.pid"
    local i
    for i in $(seq 100); do
        [[ -s "$dir/relay.port" ]] && break
        sleep 0.05
    done
    cat "$dir/relay.port"
}

case "${1:-}" in
    start) start "$2" ;;
    stop) stop "$2" ;;
    new-host-key) new_host_key "$2" ;;
    relay) relay "$2" "$3" ;;
    *) echo "usage: $0 start|stop|new-host-key|relay DIR [MODE]" >&2; exit 2 ;;
esac
