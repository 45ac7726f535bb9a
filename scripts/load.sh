#!/usr/bin/env bash
# Loads this machine the way a developer's machine is loaded while the tests
# run: another build of Quorvex compiling in a loop on every core (a copy of
# the sources, cleaned and built again and again in a scratch folder), a disk
# writer syncing what it writes, and a few busy loops.
#   scripts/load.sh start       starts the load and returns
#   scripts/load.sh stop        stops it (also after a crash of the caller)
#   scripts/load.sh status      what runs, and the load average
#   scripts/load.sh run CMD...  CMD under the load; the load stops afterwards
#                               whatever happens, and CMD's exit code is kept
# Variables:
#   QUORVEX_LOAD_DIR=dir       the scratch folder (default /tmp/quorvex-load-$USER)
#   QUORVEX_LOAD_JOBS=n        compile jobs of the builder (default: every core)
#   QUORVEX_LOAD_SPINNERS=n    busy loops (default 4)
#   QUORVEX_LOAD_WRITE_MB=n    megabytes the disk writer writes and syncs per round (default 256)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUORVEX_LOAD_DIR:-/tmp/quorvex-load-${USER:-$(id -u)}}
jobs=${QUORVEX_LOAD_JOBS:-$(nproc)}
spinners=${QUORVEX_LOAD_SPINNERS:-4}
writeMb=${QUORVEX_LOAD_WRITE_MB:-256}

usage() {
  sed -n '2,/^set /p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# Each part runs as the leader of a process group of its own, so stopping it
# ends the compilers and dd it started too; the group ids are kept in $dir.
startPart() {
  local name=$1
  shift
  setsid bash -c "$1" >"$dir/$name.log" 2>&1 </dev/null &
  echo $! >"$dir/$name.pid"
}

stopLoad() {
  local pidFile pid
  for pidFile in "$dir"/*.pid; do
    [ -e "$pidFile" ] || continue
    pid=$(cat "$pidFile")
    # Only a group this script started: its leader's id is in the file.
    if [ -n "$pid" ] && kill -0 -- "-$pid" 2>/dev/null; then
      kill -TERM -- "-$pid" 2>/dev/null
      for _ in $(seq 50); do
        kill -0 -- "-$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -KILL -- "-$pid" 2>/dev/null
    fi
    rm -f "$pidFile"
  done
  rm -rf "$dir/src" "$dir/build" "$dir/disk"
}

startLoad() {
  if compgen -G "$dir/*.pid" >/dev/null; then
    echo "load.sh: a load is already running (scripts/load.sh stop ends it)" >&2
    exit 1
  fi
  mkdir -p "$dir/src" "$dir/disk"
  # The sources as committed and as edited, without any build folder.
  (cd "$root" && git ls-files -co --exclude-standard -z | xargs -0 tar cf - 2>/dev/null) | tar xf - -C "$dir/src"
  startPart builder "
    cmake -S '$dir/src' -B '$dir/build' -G Ninja -DQUORVEX_TESTS=ON >/dev/null || exit 1
    while :; do
      cmake --build '$dir/build' --target clean >/dev/null
      cmake --build '$dir/build' -j $jobs >/dev/null
      echo \"build done \$(date +%T)\"
    done"
  startPart disk "
    while :; do
      dd if=/dev/urandom of='$dir/disk/blob' bs=1M count=$writeMb conv=fsync status=none
      rm -f '$dir/disk/blob'
    done"
  local i
  for i in $(seq 1 "$spinners"); do
    startPart "spin$i" 'while :; do :; done'
  done
  echo "load started: a build on $jobs jobs, a disk writer of $writeMb MB a round, $spinners busy loops ($dir)"
}

status() {
  local pidFile
  for pidFile in "$dir"/*.pid; do
    [ -e "$pidFile" ] || continue
    echo "$(basename "$pidFile" .pid): group $(cat "$pidFile")"
  done
  [ -e "$dir/builder.log" ] && echo "builds finished: $(grep -c 'build done' "$dir/builder.log")"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
}

[ $# -ge 1 ] || usage
command=$1
shift
case $command in
  start)
    startLoad
    ;;
  stop)
    status
    stopLoad
    ;;
  status)
    status
    ;;
  run)
    [ $# -ge 1 ] || usage
    trap 'stopLoad' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    startLoad
    # A loaded machine, not one still starting its load: the builder's first
    # compilers are running before the command does.
    for _ in $(seq 100); do
      pgrep -g "$(cat "$dir/builder.pid")" -x cc1plus >/dev/null && break
      sleep 0.1
    done
    rc=0
    "$@" || rc=$?
    echo "under load: $(status | tr '\n' ';')"
    exit "$rc"
    ;;
  *)
    usage
    ;;
esac
