#!/usr/bin/env bash
# Writes content/models/person.glb again from tools/models/make_models.py.
# Blender is needed only here, not for building the game.
#   tools/models/regenerate.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/scripts/deps.sh" regen/models
blender -b --factory-startup --python "$root/tools/models/make_models.py" -- "$root/content/models/person.glb"
