# An ODBC data source for the tests, leading through the PostgreSQL ODBC driver to the server
# of TARNWICK_TEST_POSTGRESQL. The driver list and the data source lie in the build folder;
# ODBCSYSINI points unixODBC there, so nothing system-wide is read or written. Sourced by
# test.sh after the server has started.

write_odbc_data_source() {
  local build=$1 url=$2
  local driver
  driver=$(ls /usr/lib/*/odbc/psqlodbcw.so 2>/dev/null | head -n 1)
  [ -n "$driver" ] || { echo "The PostgreSQL ODBC driver (odbc-postgresql) is not installed" >&2; return 1; }
  # postgresql://USER:PASSWORD@HOST:PORT/NAME
  local rest=${url#postgresql://}
  local credentials=${rest%%@*} address=${rest#*@}
  local user=${credentials%%:*} password=
  [ "$credentials" != "$user" ] && password=${credentials#*:}
  local hostport=${address%%/*}
  local host=${hostport%%:*} port=5432
  [ "$hostport" != "$host" ] && port=${hostport#*:}
  mkdir -p "$build/odbc"
  cat >"$build/odbc/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$driver
INI
  cat >"$build/odbc/odbc.ini" <<INI
[tarnwick-test]
Driver=PostgreSQL Unicode
Servername=$host
Port=$port
Database=postgres
Username=$user
Password=$password
INI
  ODBCSYSINI=$PWD/$build/odbc
  ODBCINI=$ODBCSYSINI/odbc.ini
  TARNWICK_TEST_ODBC=tarnwick-test
  export ODBCSYSINI ODBCINI TARNWICK_TEST_ODBC
}
