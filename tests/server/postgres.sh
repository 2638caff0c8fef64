#!/usr/bin/env bash
# A throwaway PostgreSQL cluster on 127.0.0.1 for the server's tests and scripts/server.
#   postgres.sh start DIR   initdb in DIR (a new folder), start on a free port; prints the
#                           database address, then the file holding the password
#   postgres.sh stop DIR    stop it and remove DIR
# Exit 77 when PostgreSQL's programs are not installed. As root, the cluster runs as the
# "postgres" user (PostgreSQL refuses to run as root).
set -euo pipefail
cmd=${1:-}
dir=${2:-}
if [[ -z "$cmd" || -z "$dir" ]]; then
  echo "usage: postgres.sh start|stop DIR" >&2
  exit 2
fi
bin=""
for d in /usr/lib/postgresql/*/bin; do
  [[ -x "$d/initdb" && -x "$d/pg_ctl" ]] && bin=$d
done
if [[ -z "$bin" ]]; then
  echo "postgres.sh: PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql)" >&2
  exit 77
fi
as=()
if [[ $(id -u) -eq 0 ]]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "postgres.sh: running as root and there is no postgres user to run the cluster as" >&2
    exit 1
  fi
  as=(runuser -u postgres --)
fi
case "$cmd" in
start)
  if [[ -e "$dir" ]]; then
    echo "postgres.sh: $dir already exists" >&2
    exit 1
  fi
  mkdir -p "$dir"
  chmod 700 "$dir"
  # A fresh password for this cluster only, never printed: the file is handed to the client.
  head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$dir/password"
  chmod 600 "$dir/password"
  mkdir "$dir/data" "$dir/socket"
  if ((${#as[@]})); then chown -R postgres: "$dir"; fi
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  "${as[@]}" "$bin/initdb" -D "$dir/data" -U penguin --auth=scram-sha-256 --pwfile="$dir/password" \
    -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir/socket -c fsync=on -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "postgresql://penguin@127.0.0.1:$port/postgres"
  echo "$dir/password"
  ;;
stop)
  if [[ -d "$dir/data" ]]; then
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "postgres.sh: unknown command $cmd" >&2
  exit 2
  ;;
esac
