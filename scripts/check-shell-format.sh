#!/usr/bin/env bash
# Fails when a C++ source of the shell differs from the style in shell/.clang-format. The
# differences are printed as clang-format warnings; `clang-format -i FILE` fixes a file.
set -euo pipefail
shell_dir="$(cd "$(dirname "$0")/../shell" && pwd)"
clang_format="${CLANG_FORMAT:-clang-format}"

if ! command -v "$clang_format" >/dev/null; then
  echo "[format] $clang_format is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

cd "$shell_dir"
find src tests tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z \
  | xargs -0 "$clang_format" --dry-run --Werror
echo "[format] shell sources follow shell/.clang-format"
