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

# roles_table KEY=TITLE...: the process tree by role (bench/ProcessTree.h) at
# each reading KEY of the session (its roles_KEY figure), one column for each
# browser in `names` that made that reading (titled from `labels`, launches
# in $work/NAME.runs): how many processes of each role and their private
# dirty MiB, medians over the launches.
roles_table() {
  local reading i keys="" titles="" files="" names_shown=""
  for reading in "$@"; do
    keys+=" ${reading%%=*}"
    titles+="${reading#*=}|"
  done
  for i in "${!names[@]}"; do
    files+=" $work/${names[$i]}.runs"
    names_shown+="${labels[$i]}|"
  done
  awk -v readings="$keys" -v titles="$titles" -v files="$files" -v browsers="$names_shown" '
    function med(list, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
      return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    BEGIN {
      order = "ui network tab-web tab-web-bwrap tab-proxy tab-proxy-bwrap spare-web spare-web-bwrap spare-proxy spare-proxy-bwrap ended-proxy ended-proxy-bwrap ended-web-bwrap"
      nroles = split(order, roles, " ")
      for (r = 1; r <= nroles; r++) known[roles[r]] = 1
      nreadings = split(readings, reading, " ")
      split(titles, title, "|")
      nfiles = split(files, file, " ")
      split(browsers, browser, "|")
      for (f = 1; f <= nfiles; f++) {
        launches[f] = 0
        while ((getline line < file[f]) > 0) {
          launches[f]++
          nfields = split(line, fields, " ")
          for (i = 1; i <= nfields; i++) {
            split(fields[i], kv, "=")
            if (kv[1] !~ /^roles_/) continue
            label = substr(kv[1], 7)
            made[f, label] = 1
            nentries = split(kv[2], entries, ",")
            for (e = 1; e <= nentries; e++) {
              np = split(entries[e], parts, ":")
              role = parts[1]
              for (p = 2; p < np - 1; p++) role = role ":" parts[p]
              if (!(role in known)) { known[role] = 1; roles[++nroles] = role }
              count[f, label, role, launches[f]] = parts[np - 1]
              kib[f, label, role, launches[f]] = parts[np]
            }
          }
        }
      }
      header = "| process (role) |"; rule = "|---|"
      for (k = 1; k <= nreadings; k++)
        for (f = 1; f <= nfiles; f++)
          if ((f, reading[k]) in made) { header = header " " browser[f] ", " title[k] " |"; rule = rule "---:|" }
      print header
      print rule
      for (r = 1; r <= nroles; r++) {
        row = "| " roles[r] " |"
        shown = 0
        for (k = 1; k <= nreadings; k++)
          for (f = 1; f <= nfiles; f++) {
            if (!((f, reading[k]) in made)) continue
            delete c; delete m
            for (l = 1; l <= launches[f]; l++) {
              c[l] = count[f, reading[k], roles[r], l] + 0
              m[l] = kib[f, reading[k], roles[r], l] / 1024
            }
            n = med(c, launches[f])
            if (n == 0) { row = row " – |"; continue }
            shown = 1
            row = row sprintf(" %g, %.1f |", n, med(m, launches[f]))
          }
        if (shown) print row
      }
    }'
  echo
  echo "Each cell: how many processes of that role, and their private dirty memory in MiB (medians over the launches)."
  echo "ROLE-bwrap: the two bubblewrap processes of each sandbox; proxy: the xdg-dbus-proxy the engine starts before each"
  echo "web process; spare: the web process started ahead for the next new tab; ended: of a web process that has ended."
}
