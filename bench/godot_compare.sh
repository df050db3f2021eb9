#!/usr/bin/env bash
# Runs the same scene in our engine and headless in Godot 3 (Debian's godot3-server): N sprites, each
# moved by its own eased, endlessly looping tween, stepped a fixed number of frames. Prints the cost
# of one frame in each and their ratio. Installs nothing: godot3-server comes from scripts/install-deps.
#
#   bench/godot_compare.sh [tween_bench binary] [frames] [counts...]
#   bench/godot_compare.sh build/release/bench/tween_bench 600 1000 10000
# The counts are those BM_TweenFrame runs with (1000 and 10000).
set -euo pipefail

bench=${1:-build/release/bench/tween_bench}
frames=${2:-600}
shift $(( $# > 2 ? 2 : $# )) || true
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1000 10000)

godot=$(command -v godot3-server || true)
if [ -z "$godot" ]; then
  echo "godot_compare: godot3-server is not installed (scripts/install-deps installs it)" >&2
  exit 2
fi
if [ ! -x "$bench" ]; then
  echo "godot_compare: $bench not found; build it first (make build)" >&2
  exit 2
fi
case "$frames" in ''|*[!0-9]*) echo "godot_compare: frames must be a whole number" >&2; exit 2;; esac
for n in "${counts[@]}"; do
  case "$n" in ''|*[!0-9]*) echo "godot_compare: counts must be whole numbers" >&2; exit 2;; esac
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
var warmup = 30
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

printf '%-8s %16s %16s %8s\n' sprites "ours us/frame" "godot us/frame" ratio
for n in "${counts[@]}"; do
  ours=$("$bench" --benchmark_filter="^BM_TweenFrame/${n}\$" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_TweenFrame/ && !done { print $3; done = 1 }' || true)
  theirs=$("$godot" --path "$project" --script compare.gd --fixed-fps 60 -- "--count=$n" "--frames=$frames" 2>/dev/null |
    awk '/^GODOT_FRAME_US/ && !done { print $2; done = 1 }' || true)
  if [ -z "$ours" ] || [ -z "$theirs" ]; then
    echo "godot_compare: no figure for $n sprites (ours '${ours}', godot '${theirs}')" >&2
    exit 1
  fi
  awk -v n="$n" -v a="$ours" -v b="$theirs" 'BEGIN { printf "%-8d %16.1f %16.1f %8.2f\n", n, a, b, b / a }'
done
echo "ratio = godot / ours (above 1: ours is faster)"
