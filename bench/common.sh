# Shared by the benchmark scripts: the build, the loopback server, statistics.

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVI_BUILD_DIR:-$top/build}"
helpers="$build/bench"

# Builds only what the benchmarks run, in a tree configured for them.
build_targets() {
  local output
  if ! output="$( (
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVI_BENCH=ON >/dev/null &&
      cmake --build "$build" --parallel "$(nproc)" --target "$@"
  ) 2>&1)"; then
    echo "$output" >&2
    echo "building $* failed" >&2
    exit 1
  fi
}

server_pid=""
work=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# start_server LOG MAX_SECONDS MAX_REQUESTS [server options]: sets $port.
start_server() {
  local log="$1" seconds="$2" requests="$3"
  shift 3
  "$helpers/quorvi-bench-server" --port-file "$work/port" --log "$log" \
    --max-seconds "$seconds" --max-requests "$requests" "$@" 2>>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.05
  done
  [ -s "$work/port" ] || { echo "the loopback server did not start" >&2; cat "$work/server.err" >&2; exit 1; }
  port="$(cat "$work/port")"
}

# field KEY LINE: the value of KEY=value in a line of key=value pairs.
field() {
  local pair
  for pair in $2; do
    if [ "${pair%%=*}" = "$1" ]; then
      echo "${pair#*=}"
      return
    fi
  done
  echo "-"
}

# median VALUES...: ignores "-"; prints "-" when nothing is left.
median() {
  printf '%s\n' "$@" | grep -v '^-$' | sort -g | awk '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2
    }'
}

# ratio A B [FORMAT]
ratio() {
  awk -v a="$1" -v b="$2" -v f="${3:-%.2f}" 'BEGIN {
    if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf f "\n", a / b }'
}

# fmt FORMAT VALUE: formats a number, passes "-" through.
fmt() {
  awk -v f="$1" -v v="$2" 'BEGIN { if (v == "-") print "-"; else printf f "\n", v }'
}
