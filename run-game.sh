#!/usr/bin/env bash
# Builds Rimbelo and starts it. The records and the three tunes live in a data
# folder that survives rebuilds; the game runs with that folder as its current directory.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
"$src/tools/install-deps.sh" run
cmake -S "$src" -B "$src/build" -G Ninja -DRIMBELO_TESTS=OFF >/dev/null
cmake --build "$src/build" --target rimbelo
data="${XDG_DATA_HOME:-$HOME/.local/share}/rimbelo"
mkdir -p "$data"
for tune in rimbelo.mid yatta.mid dameda.mid; do
  if [ -f "$src/build/$tune" ]; then cp -f "$src/build/$tune" "$data/"; fi
done
cd "$data"
exec "$src/build/rimbelo"
