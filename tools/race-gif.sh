#!/usr/bin/env bash
# Makes the README's race-in-motion picture: tools/race-gif.sh STARLANE [OUT.gif] [SECONDS]
# renders a frame sequence of level 1's race with `STARLANE screenshot --sequence` and turns it
# into a looping animated GIF with ffmpeg (a palette made from the frames, 12 pictures a second).
# ./run race-gif installs ffmpeg first and passes the built binary.
set -euo pipefail
starlane="${1:?usage: tools/race-gif.sh STARLANE [OUT.gif] [SECONDS]}"
out="${2:-docs/race-in-motion.gif}"
seconds="${3:-4}"
fps=12
every=$((60 / fps))  # the game runs at 60 frames a second
count=$((seconds * fps))
frames="$(mktemp -d "${TMPDIR:-/tmp}/starlane-race-gif-XXXXXX")"
trap 'rm -rf "$frames"' EXIT

# Twelve seconds in, the countdown is over and the pack is still close together.
"$starlane" screenshot --scene 2 --race-seconds 12 --frames 0 --size 270x480 \
  --sequence "$count" --every "$every" --out "$frames/race.png" >/dev/null
ffmpeg -loglevel error -y -framerate "$fps" -i "$frames/race-%03d.png" \
  -vf "split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4" \
  -loop 0 "$out"
echo "wrote $out ($count pictures, $seconds s at $fps a second)"
