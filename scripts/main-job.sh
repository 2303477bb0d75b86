#!/usr/bin/env bash
# Installs what is missing, builds and runs the program on the bundled sample photograph.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a build/bin/orvane-facetra4 orvane-facetra4 samples/leuvenA.jpg
fi
exec build/bin/orvane-facetra4 orvane-facetra4 samples/leuvenA.jpg
