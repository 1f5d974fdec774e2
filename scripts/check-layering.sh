#!/usr/bin/env bash
# Fails when a file includes code from a layer it may not use:
#   engine/   nothing of host/, Classes/ or server/
#   host/     nothing of Classes/ or server/
#   Classes/  host/ only from framework/ (the launchers), nothing of server/
#   server/   nothing outside server/
# Usage: check-layering.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

status=0
sources() { find "$1" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) 2>/dev/null; }

# Quoted includes of a file, one per line.
includes() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

# Where a quoted include lands: the including file's folder first, then the
# project root (the engine and the host export it), then the game's and the
# server's own folders.
resolve() {
  local from=$1 name=$2 dir
  dir=$(dirname "$from")
  for candidate in "$dir/$name" "$name" "Classes/$name" "server/src/$name" "server/testing/$name"; do
    if [ -f "$candidate" ]; then
      realpath --relative-to=. "$candidate"
      return
    fi
  done
}

refuse() { echo "layering: $1 includes $2 ($3)"; status=1; }

check_layer() {
  local layer=$1 forbidden=$2 file name target
  while IFS= read -r file; do
    while IFS= read -r name; do
      target=$(resolve "$file" "$name")
      [ -n "$target" ] || continue
      if [[ "$target" =~ $forbidden ]]; then
        refuse "$file" "$target" "$layer"
      fi
    done < <(includes "$file")
  done < <(sources "$layer")
}

check_layer engine '^(host|Classes|server|desktop|tests|tools)/'
check_layer host '^(Classes|server|desktop|tests|tools)/'
check_layer server '^(engine|host|Classes|desktop|tests|tools)/'

# The game reaches the host only through its launchers.
while IFS= read -r file; do
  [[ "$file" == Classes/framework/* ]] && continue
  while IFS= read -r name; do
    target=$(resolve "$file" "$name")
    if [[ "$target" =~ ^(host|server)/ ]]; then
      refuse "$file" "$target" "the game uses the host through framework/ only"
    fi
  done < <(includes "$file")
done < <(sources Classes)

[ $status -eq 0 ] && echo "layering: every include stays within its layer"
exit $status
