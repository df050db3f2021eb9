#!/usr/bin/env bash
# Runs the same scene in our engine and headless in Godot 3 (Debian's godot3-server): N sprites, each
# moved by its own eased, endlessly looping tween, stepped the same fixed number of frames in both
# after the same 30 warm-up frames.
#
# What each side draws:
# - ours, drawn (BM_TweenFrame of tween_bench): a whole engine frame with the sprites seen by a main
#   camera: the draw list is built, sorted and handed to the null backend, which keeps it; no pixels.
# - ours, undrawn (BM_TweenFrameUndrawn): the same frame without a camera, so no draw list is built.
# - Godot: godot3-server is the headless server platform, a debug build whose renderer is a dummy: it
#   draws nothing, so its figure compares with our undrawn one more than with the drawn one.
# The runs are interleaved (ours, then Godot, then Godot, then ours, ...) so that a busy machine weighs
# on both alike; for each count the script prints the median frame cost of each side and the median of
# the per-run ratios (Godot over our drawn frame) with their spread (lowest and highest).
#
#   bench/godot_compare.sh [tween_bench binary] [frames] [runs] [counts...]
#   bench/godot_compare.sh build/release/bench/tween_bench 600 7 1000 10000
# Without Godot 3 headless installed, the script installs godot3-server from Debian (nothing else
# installs it); where Debian has no such package the script says so and skips (exit 0).
set -euo pipefail

bench=${1:-build/release/bench/tween_bench}
frames=${2:-600}
runs=${3:-5}
shift $(( $# > 3 ? 3 : $# )) || true
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1000 10000)

godot=$(command -v godot3-server || true)
if [ -z "$godot" ]; then
  if apt-cache policy godot3-server 2>/dev/null | grep -q 'Candidate: [0-9]'; then
    echo "godot_compare: installing godot3-server" >&2
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends godot3-server ||
      true
    godot=$(command -v godot3-server || true)
  fi
  if [ -z "$godot" ]; then
    echo "godot_compare: Godot 3 headless (Debian's godot3-server) cannot be installed here; comparison skipped" >&2
    exit 0
  fi
fi
if [ ! -x "$bench" ]; then
  echo "godot_compare: $bench not found; build it first (make build)" >&2
  exit 2
fi
for v in "$frames" "$runs" "${counts[@]}"; do
  case "$v" in ''|*[!0-9]*|0) echo "godot_compare: frames, runs and counts must be positive whole numbers" >&2; exit 2;; esac
done

project=$(mktemp -d "${TMPDIR:-/tmp}/tween-compare.XXXXXX")
trap 'rm -rf "$project"' EXIT

cat > "$project/project.godot" <<'GODOT'
config_version=4

[application]
config/name="TweenCompare"
run/low_processor_mode=false
GODOT

# A main loop that builds the scene on its first frame, lets it settle, then times `frames` frames.
cat > "$project/compare.gd" <<'GDSCRIPT'
extends SceneTree

var count = 0
var frames = 0
var frame = 0
var warmup = 30  # as tween_bench's kWarmUpFrames
var started_usec = 0

func _initialize():
	var args = OS.get_cmdline_args()
	for a in args:
		if a.begins_with("--count="):
			count = int(a.substr(8))
		elif a.begins_with("--frames="):
			frames = int(a.substr(9))
	for i in range(count):
		var s = Sprite.new()
		var from = Vector2(i % 100, i / 100)
		s.position = from
		var t = Tween.new()
		s.add_child(t)
		root.add_child(s)
		t.interpolate_property(s, "position", from, from + Vector2(5, 3), 2.0, Tween.TRANS_SINE, Tween.EASE_IN_OUT)
		t.repeat = true
		t.start()

func _idle(_delta):
	frame += 1
	if frame == warmup:
		started_usec = OS.get_ticks_usec()
	elif frame == warmup + frames:
		var per_frame = float(OS.get_ticks_usec() - started_usec) / frames
		print("GODOT_FRAME_US ", per_frame)
		quit()
	return false
GDSCRIPT

ours_run() {  # drawn and undrawn microseconds per frame, wall time, over exactly $frames frames each
  "$bench" --frames="$frames" --benchmark_filter="^BM_TweenFrame(Undrawn)?/$1/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v n="$1" '
      $1 ~ "^\"BM_TweenFrame/" n "/" { drawn = $3 }
      $1 ~ "^\"BM_TweenFrameUndrawn/" n "/" { undrawn = $3 }
      END { if (drawn != "" && undrawn != "") print drawn, undrawn }' || true
}
godot_run() {
  "$godot" --path "$project" --script compare.gd --fixed-fps 60 -- "--count=$1" "--frames=$frames" 2>/dev/null |
    awk '/^GODOT_FRAME_US/ && !done { print $2; done = 1 }' || true
}

declare -A ours undrawn theirs
for ((r = 0; r < runs; ++r)); do
  for n in "${counts[@]}"; do
    if (( r % 2 == 0 )); then a=$(ours_run "$n"); b=$(godot_run "$n")
    else b=$(godot_run "$n"); a=$(ours_run "$n"); fi
    if [ -z "$a" ] || [ -z "$b" ]; then
      echo "godot_compare: no figure for $n sprites in run $((r + 1)) (ours '${a}', godot '${b}')" >&2
      exit 1
    fi
    ours[$n]+="${a%% *} "
    undrawn[$n]+="${a##* } "
    theirs[$n]+="$b "
  done
done

echo "$runs interleaved runs of $frames frames each, after 30 warm-up frames on both sides"
echo "ours drawn: the draw list built for the null backend; ours undrawn: no camera; godot: draws nothing"
printf '%-8s %12s %14s %14s %13s %18s\n' sprites "ours drawn" "ours undrawn" "godot" "median ratio" "ratio spread"
printf '%-8s %12s %14s %14s\n' "" "us/frame" "us/frame" "us/frame"
for n in "${counts[@]}"; do
  awk -v n="$n" -v a="${ours[$n]}" -v u="${undrawn[$n]}" -v b="${theirs[$n]}" '
    function median(v, k,   i, j, t) {
      for (i = 2; i <= k; ++i) for (j = i; j > 1 && v[j] < v[j - 1]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    BEGIN {
      k = split(a, x, " "); split(b, y, " "); split(u, z, " ")
      for (i = 1; i <= k; ++i) { q[i] = y[i] / x[i]; xs[i] = x[i]; ys[i] = y[i]; zs[i] = z[i] }
      m = median(q, k)  # sorts q
      printf "%-8d %12.1f %14.1f %14.1f %13.2f %8.2f - %-7.2f\n", n, median(xs, k), median(zs, k), median(ys, k), m, q[1], q[k]
    }'
done
echo "ratio = godot / ours drawn per run (above 1: ours is faster); spread = lowest - highest run"
