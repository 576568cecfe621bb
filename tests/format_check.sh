#!/usr/bin/env bash
# The C++ sources are laid out as .clang-format says: clang-format changes nothing in any
# tracked C++ file of src/, tests/ or bench/. Skipped (exit 77) where clang-format-14 or git
# is missing, or the sources are not a git checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
format="$(command -v clang-format-14 || true)"
if [ -z "$format" ]; then echo "skipped: clang-format-14 is not installed"; exit 77; fi
if ! command -v git >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "skipped: not a git checkout"
  exit 77
fi
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
# The files in batches side by side; any file out of place fails its batch, and so the check.
printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc 2>/dev/null || echo 2)" "$format" --dry-run --Werror ||
  { echo "FAIL: clang-format would change the files named above"; exit 1; }
echo "ok: ${#files[@]} files as .clang-format lays them out"
