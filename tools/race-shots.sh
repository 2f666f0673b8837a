#!/usr/bin/env bash
# The race as a player sees it in a window, for docs/: tools/race-shots.sh STARLANE [DIR] [DISPLAY]
# runs tools/race-shots.json (level 1 from a fresh profile, the follow pilot) in a real window
# under Xvfb at 540x960, 1280x720 and 900x600, with the frame-time overlay turned on (F3), and
# writes DIR/race-countdown-WxH.png, DIR/race-racing-WxH.png and DIR/race-boost-WxH.png.
# Needs Xvfb and xdotool (Debian: xvfb, xdotool). DISPLAY defaults to :42.
set -euo pipefail
starlane="$(realpath "${1:?usage: tools/race-shots.sh STARLANE [DIR] [DISPLAY]}")"
out="$(realpath "${2:-docs}")"
display="${3:-:42}"
script="$(realpath "$(dirname "$0")/race-shots.json")"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "race-shots: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/starlane-race-shots-XXXXXX")"
Xvfb "$display" -screen 0 1400x1100x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

for size in 540x960 1280x720 900x600; do
  data="$work/data-$size"
  mkdir -p "$data" "$work/$size"
  "$starlane" --data-dir "$data" profile set level=1 firstLaunch=false >/dev/null 2>&1  # a fresh folder has no save yet
  (cd "$work/$size" && DISPLAY="$display" "$starlane" --data-dir "$data" play --script "$script" \
    --width "${size%x*}" --height "${size#*x}" >"$work/$size.log" 2>&1) &
  game=$!
  # Without a window manager nothing gives the window the focus, and the game pauses without it.
  window=""
  for _ in $(seq 50); do
    window="$(DISPLAY="$display" xdotool search --name '^Starlane$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "race-shots: no game window at $size" >&2; kill "$game"; exit 1; }
  DISPLAY="$display" xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
  DISPLAY="$display" xdotool key F3 2>/dev/null
  if ! wait "$game"; then
    echo "race-shots: the script failed at $size:" >&2
    tail -3 "$work/$size.log" >&2
    exit 1
  fi
  for shot in countdown racing boost; do cp "$work/$size/$shot.png" "$out/race-$shot-$size.png"; done
  echo "wrote $out/race-{countdown,racing,boost}-$size.png"
done
