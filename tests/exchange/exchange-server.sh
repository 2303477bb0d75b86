#!/usr/bin/env bash
# A private MariaDB server for the exchange tests: its own data folder, port and
# certificates, on 127.0.0.1 only.
#   exchange-server.sh start FOLDER PORT   makes certificates, data and schema, starts the server
#   exchange-server.sh stop FOLDER         stops it (also when start failed half-way)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:?start or stop}
dir=${2:?folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
pidfile=$dir/mariadbd.pid
socket=$dir/mariadbd.sock

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$pidfile"
}

make_certificates() {
  local c=$dir/certs
  rm -rf "$c"
  mkdir -p "$c"
  # The CA the client trusts, the server's certificate signed by it, and a
  # second CA the server's certificate does not chain to.
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Facetra Test CA" \
    -keyout "$c/ca-key.pem" -out "$c/ca.pem" 2>/dev/null
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Facetra Foreign CA" \
    -keyout "$c/foreign-ca-key.pem" -out "$c/foreign-ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$c/server-key.pem" -out "$c/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > "$c/server.ext"
  openssl x509 -req -in "$c/server.csr" -CA "$c/ca.pem" -CAkey "$c/ca-key.pem" -CAcreateserial \
    -days 2 -extfile "$c/server.ext" -out "$c/server.pem" 2>/dev/null
  # A certificate of the trusted CA for another host: a client must refuse it.
  openssl req -newkey rsa:2048 -nodes -subj "/CN=wrong.example" \
    -keyout "$c/wrong-host-key.pem" -out "$c/wrong-host.csr" 2>/dev/null
  printf 'subjectAltName=DNS:wrong.example\n' > "$c/wrong-host.ext"
  openssl x509 -req -in "$c/wrong-host.csr" -CA "$c/ca.pem" -CAkey "$c/ca-key.pem" -CAcreateserial \
    -days 2 -extfile "$c/wrong-host.ext" -out "$c/wrong-host.pem" 2>/dev/null
}

case "$cmd" in
start)
  port=${3:?port}
  stop_server
  rm -rf "$dir/data"
  make_certificates
  user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  # --force: no name look-up, which fails on a fresh machine without /etc/hosts.
  mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=socket --force \
    "${user_opt[@]}" --skip-test-db > "$dir/install.log" 2>&1
  mariadbd --no-defaults --datadir="$dir/data" --socket="$socket" --port="$port" \
    --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$pidfile" \
    --ssl-ca="$dir/certs/ca.pem" --ssl-cert="$dir/certs/server.pem" --ssl-key="$dir/certs/server-key.pem" \
    --log-error="$dir/server.log" --innodb-buffer-pool-size=16M --open-files-limit=1024 "${user_opt[@]}" \
    </dev/null >>"$dir/server.out" 2>&1 &
  for _ in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null
  # A small picture for the sample effects' before and after images.
  sample_jpeg=$(convert -size 48x32 gradient:orange-navy jpg:- | od -An -tx1 -v | tr -d ' \n')
  sed "s/@SAMPLE_JPEG@/$sample_jpeg/g" "$here/exchange-schema.sql" |
    mariadb --no-defaults --socket="$socket" -uroot
  echo "exchange server on 127.0.0.1:$port ($dir)"
  ;;
stop)
  stop_server
  ;;
*)
  echo "start or stop" >&2
  exit 2
  ;;
esac
