# A throwaway PostgreSQL server for the tests: its own data folder, UTF-8 (C.UTF-8) like a real
# installation, trust authentication on loopback only, a free port. Sourced by test.sh.

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

free_port() {
  local port
  for port in $(seq 54320 54420); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

start_test_server() {
  local build=$1
  [ -x "$pg_bin/initdb" ] || { echo "PostgreSQL is not installed" >&2; return 1; }
  run_as=()
  if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root, and the postgres user may not reach a folder under
    # root's home: the data folder then lies in /tmp, and the build folder links to it.
    pg_data=$(mktemp -d /tmp/tarnwick-postgresql.XXXXXX)
    chown postgres: "$pg_data"
    rm -rf "$build/postgresql"
    ln -s "$pg_data" "$build/postgresql"
    run_as=(runuser -u postgres --)
  else
    pg_data="$PWD/$build/postgresql"
    rm -rf "$pg_data"
    mkdir -p "$pg_data"
  fi
  pg_port=$(free_port)
  "${run_as[@]}" "$pg_bin/initdb" -D "$pg_data/data" -U tarnwick --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$pg_data/initdb.log" 2>&1 \
    || { cat "$pg_data/initdb.log" >&2; return 1; }
  "${run_as[@]}" "$pg_bin/pg_ctl" -D "$pg_data/data" -l "$pg_data/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $pg_data -c fsync=off -c max_connections=50" start >/dev/null \
    || { cat "$pg_data/server.log" >&2; return 1; }
  TARNWICK_TEST_POSTGRESQL="postgresql://tarnwick:tarnwick@127.0.0.1:$pg_port/postgres"
  echo "PostgreSQL test server on 127.0.0.1:$pg_port"
}

stop_test_server() {
  [ -n "${pg_data:-}" ] || return 0
  "${run_as[@]}" "$pg_bin/pg_ctl" -D "$pg_data/data" -m immediate -w stop >/dev/null 2>&1 || true
  if [ "$(id -u)" -eq 0 ]; then rm -rf "$pg_data"; fi
}
