#!/usr/bin/env bash
# The exchange tests' server on a machine that can look up no host name, as a
# fresh system without /etc/hosts: the file is hidden in a mount namespace of
# this test's own, where the server is started and stopped again.
#   exchange-server-without-hosts.sh FOLDER PORT
# Exits 77 (skipped) where no mount namespace can be made (not root).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=${1:?folder}
port=${2:?port}
unshare -m true 2>/dev/null || { echo "no mount namespace here: skipped"; exit 77; }
unshare -m bash -c '
  set -uo pipefail
  mount --bind /dev/null /etc/hosts || exit 77
  if getent hosts localhost >/dev/null; then
    echo "localhost is still looked up: the test would prove nothing" >&2
    exit 1
  fi
  trap "bash \"\$0\" stop \"\$1\"" EXIT
  bash "$0" start "$1" "$2" || { cat "$1/install.log" "$1/server.log" 2>/dev/null; exit 1; }
' "$here/exchange-server.sh" "$dir" "$port"
