#!/usr/bin/env bash
# Instructions per frame under callgrind: counts a loaded machine cannot skew, so figures compare
# across machines and runs (`make bench-instructions`).
#
# 1. The game itself: the app headless with a fixed step opens a scene by name, lets it run past its
#    first two seconds, then stays S frames; the script runs it twice (300 and 900 frames) and prints
#    the difference over 600, so start-up and loading drop out. The idle wheel enters the chain's next
#    game by itself after seven seconds, so LevelSelection's runs stay 100 and 300 frames; each run
#    checks that its scene is still the active one at its end, so another scene's frames never count.
# 2. Frame benches: each benchmark's measured loop alone (callgrind's counters are zeroed where the
#    loop starts and dumped where it ends), over the iterations the benchmark reports.
#
#   bench/instructions.sh [build dir] [scene ...]
#   bench/instructions.sh build/release LevelSelection CafeFeeding
# BENCHES="binary:filter ..." replaces the default list of frame benches; SCENES=none skips the game.
set -euo pipefail

build=${1:-build/release}
[ $# -gt 0 ] && shift
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(LevelSelection CafeFeeding BeachSorter FairFind)
default_benches="tween_bench:BM_TweenFrame/10000 interaction_bench:BM_TriggerPass/1000
  interaction_bench:BM_InteractionFrame/1000 level_selection_bench:BM_LevelSelectionFrame
  cafe_feeding_bench:BM_CafeFeedingFrame beach_sorter_bench:BM_BeachSorterHandOverFrame
  fair_find_bench:BM_FairFindBusiestFrame"
benches=${BENCHES:-$default_benches}

if ! command -v valgrind >/dev/null; then
  echo "instructions: valgrind is not installed (Debian's valgrind package)" >&2
  exit 2
fi
app=$build/app/quillo
[ -x "$app" ] || { echo "instructions: $app not found; build it first (make build)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Total instructions of a callgrind output file.
total() { awk '/^(summary|totals):/ { print $2; exit }' "$1"; }

scene_run() {  # scene frames -> instructions of the whole run
  local scene=$1 frames=$2 out=$work/$1-$2
  cat >"$out.txt" <<EOF
wait until scene MainMenu active within 600 frames
open scene $scene
wait until scene $scene active within 600 frames
wait 120 frames
wait $frames frames
expect scene $scene
EOF
  rm -rf "$out.data"
  valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$app" --headless --fixed-delta 0.0166667 \
    --seed 1 --data-dir "$out.data" --script "$out.txt" >/dev/null 2>&1 ||
    { echo "instructions: the run of $scene failed" >&2; return 1; }
  total "$out.cg"
}

[ "${SCENES:-}" = none ] && scenes=()
[ ${#scenes[@]} -gt 0 ] && echo "The game, headless at 1/60 s, a scene opened by name and past its first two seconds:"
for scene in "${scenes[@]}"; do
  case "$scene" in
    LevelSelection) s=100 l=300 ;;  # leaves by itself at seven seconds
    *) s=300 l=900 ;;
  esac
  short=$(scene_run "$scene" $s) && long=$(scene_run "$scene" $l) || continue
  printf '  %-20s %10d instructions a frame\n' "$scene" $(( (long - short) / (l - s) ))
done

echo "Frame benches (the measured loop only):"
for entry in $benches; do
  binary=${entry%%:*}
  filter=${entry#*:}
  exe=$build/bench/$binary
  [ -x "$exe" ] || { echo "  $filter: $exe not found" >&2; continue; }
  out=$work/$binary-${filter//\//_}
  valgrind --tool=callgrind --callgrind-out-file="$out.cg" \
    --zero-before='benchmark::State::StartKeepRunning*' --dump-before='benchmark::State::FinishKeepRunning*' \
    "$exe" --benchmark_filter="^${filter}(/iterations:[0-9]+)?\$" --benchmark_min_time=0.05 --benchmark_format=json \
    >"$out.json" 2>/dev/null || { echo "  $filter: the run failed" >&2; continue; }
  # The benchmark's last run is the one it reports; its loop is the last dump.
  last=$(ls -v "$out.cg".* 2>/dev/null | tail -1)
  iterations=$(grep -o '"iterations": [0-9]*' "$out.json" | tail -1 | grep -o '[0-9]*$')
  if [ -z "$last" ] || [ -z "$iterations" ] || [ "$iterations" -eq 0 ]; then
    echo "  $filter: no measured loop found" >&2
    continue
  fi
  per=$(( $(total "$last") / iterations ))
  extra=""
  case "$filter" in
    */[0-9]*) n=${filter##*/}; extra=$(printf ' (%d a unit of %d)' $(( per / n )) "$n") ;;
  esac
  printf '  %-36s %10d instructions a frame%s\n' "$filter" "$per" "$extra"
done
