#!/usr/bin/env bash
# Builds Rimbelo and starts it. The records and the three tunes live in a data
# folder that survives rebuilds; the game runs with that folder as its current directory.
# A folder that cannot be made or written is told about once and the game starts all the same.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
"$src/tools/install-deps.sh" run
cmake -S "$src" -B "$src/build" -G Ninja -DRIMBELO_TESTS=OFF >/dev/null
cmake --build "$src/build" --target rimbelo
source "$src/tools/record-folder.sh"
enter_record_folder "$src/build/rimbelo.mid" "$src/build/yatta.mid" "$src/build/dameda.mid"
exec "$src/build/rimbelo"
