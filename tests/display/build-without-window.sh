#!/usr/bin/env bash
# build-without-window.sh SOURCE CMAKE: configures SOURCE with the window
# display off in a folder of its own, builds the program, and checks that
# the configure said so and that the program needs none of the window's
# libraries.
set -euo pipefail
source=$1
cmake=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

generator=()
if command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
"$cmake" -S "$source" -B "$dir" "${generator[@]}" -DZAVEX_WINDOW=OFF -DZAVEX_BUILD_TESTS=OFF \
  -DZAVEX_BUILD_BENCH=OFF -DZAVEX_SANITIZE= >"$dir/configure.log"
if ! grep -q "no desktop window display" "$dir/configure.log"; then
  echo "the configure did not say that there is no window display:" >&2
  cat "$dir/configure.log" >&2
  exit 1
fi
"$cmake" --build "$dir" --parallel "${ZAVEX_JOBS:-4}" --target zavexgui >"$dir/build.log" 2>&1 || {
  tail -50 "$dir/build.log" >&2
  exit 1
}
needed=$(readelf -d "$dir/bin/zavexgui" | grep NEEDED || true)
if grep -Ei "sdl|freetype|fontconfig|libx11" <<<"$needed"; then
  echo "the program without a window display still needs the window's libraries" >&2
  exit 1
fi
echo "built without a window display:"
echo "$needed"
