#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster: a temporary folder, a server that
# listens only on a Unix socket there, and the folder in VESTRANO_PG_SOCKET_DIR (database
# user "vestrano", trusted). The cluster is stopped and the folder removed however the
# command ends. initdb refuses to run as root, so under root the cluster belongs to the
# "postgres" system user of Debian's package. Exits 77 (skipped) without PostgreSQL.
set -uo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
  echo "with-postgres.sh: PostgreSQL server binaries not found; skipped" >&2
  exit 77
fi

dir=$(mktemp -d /tmp/vestrano-pg.XXXXXX)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  as_owner=(runuser -u postgres --)
fi

# The cluster's owner may not be allowed into the caller's folder.
cd_then() { (cd "$dir" && "$@"); }

stop() {
  cd_then "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

if ! cd_then "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U vestrano -A trust -E UTF8 \
       --locale=C --no-sync >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
if ! cd_then "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
       -o "-k $dir -c listen_addresses= -c fsync=off -c max_connections=40" start >/dev/null; then
  cat "$dir/server.log" >&2
  exit 1
fi

VESTRANO_PG_SOCKET_DIR=$dir "$@"
