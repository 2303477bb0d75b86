#!/usr/bin/env bash
# Installs what is missing, builds, and hands the bundled sample photograph to
# the program the way an image editor does (no window), keeping the result.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The program runs without a window here; with no display it needs no X server.
if [ -z "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/facetra-host samples/leuvenA.jpg -o samples/leuvenA-result.png
