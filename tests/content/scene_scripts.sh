#!/usr/bin/env bash
# Every scene script still runs and writes exactly the committed scenes, clips and pictures: each is
# run in a scratch copy of assets/, which must then equal the committed one.
#   tests/content/scene_scripts.sh <repository root>
set -euo pipefail
root=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/scene-scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$root/assets" "$work/assets"
cd "$work"
status=0
while IFS= read -r script; do
  if ! python3 "$root/$script" >/dev/null 2>"$work/err"; then
    echo "scene script $script failed:" >&2
    cat "$work/err" >&2
    status=1
  fi
done < <(cd "$root" && git ls-files 'games/*make_*.py' 2>/dev/null || find games -name 'make_*.py' | sort)
if ! diff -r -q "$root/assets" "$work/assets" >&2; then
  echo "the scene scripts write something other than the committed assets (run them from the repository root and commit the result)" >&2
  status=1
fi
exit $status
