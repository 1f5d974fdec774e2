#!/usr/bin/env bash
# Fails when a file includes code of a layer it may not use. The build
# enforces most of this already (each library exports only its own headers,
# see cmake/PublicHeaders.cmake); this check also covers what one library
# cannot tell apart: the tiers inside the game, and relative paths.
#
# Both include forms are read in every folder of ours. An include is resolved
# as the compiler would find it in this tree: next to the including file,
# from the source root, then in the folders the targets export.
# Usage: check-layering.sh [SOURCE_ROOT]
set -euo pipefail
root=$(realpath "${1:-$(dirname "$0")/..}")
exec python3 - "$root" <<'EOF'
import os, re, sys

root = sys.argv[1]
os.chdir(root)

# Who may not include what: a folder (the first that matches, so the more
# specific comes first) and a pattern of forbidden targets.
RULES = [
    ("engine/backends/", r"(host|Classes|server|desktop|tools|tests|bench)/"),
    ("engine/", r"(engine/backends|host|Classes|server|desktop|tools|tests|bench)/"),
    ("host/", r"(Classes|server|desktop|tools|tests|bench)/"),
    ("Classes/framework/", r"(engine/backends|host/.+/|server|desktop|tools|tests|bench)/"),
    ("Classes/", r"(engine/backends|host|server|desktop|tools|tests|bench)/"),
    ("server/", r"(engine|host|Classes|desktop|tools|tests|bench)/"),
    ("desktop/", r"(server|tools|tests|bench)/"),
    ("tools/", r"(server|desktop|tests|bench)/"),
    ("tests/", r"bench/"),
    ("bench/", r"desktop/"),
]

# The game's tiers, lowest first (Classes/README.md says why): a file may
# include its own tier and those below it.
TIERS = [
    (r"Classes/(GameConstants|GameUtility|LocalizedString)\.", 1, "the game's utilities"),
    (r"Classes/framework/(HxAPIManager|HxRetiredAccount)\.", 4, "the API client"),
    (r"Classes/framework/", 2, "the framework"),
    (r"Classes/records/", 3, "the record store"),
    (r"Classes/", 5, "the game"),
]

EXPORTED = ["Classes", "server/src", "server/testing", "tests/support", "desktop",
            "desktop/script", "tools/assetgen/src"]
FOLDERS = ["engine", "host", "Classes", "server", "desktop", "tools", "tests", "bench"]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)


def tier(path):
    for pattern, rank, name in TIERS:
        if re.match(pattern, path):
            return rank, name
    return 0, ""


def resolve(source, name):
    for candidate in [os.path.join(os.path.dirname(source), name), name] + \
            [os.path.join(folder, name) for folder in EXPORTED]:
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.realpath(candidate), root)
    return None


def forbidden_for(path):
    for folder, pattern in RULES:
        if path.startswith(folder):
            return re.compile(pattern)
    return None


findings = []
for folder in FOLDERS:
    for directory, _, files in os.walk(folder):
        for file in sorted(files):
            if not file.endswith((".h", ".hpp", ".cpp")):
                continue
            source = os.path.join(directory, file)
            forbidden = forbidden_for(source)
            own_rank, own_name = tier(source)
            with open(source, encoding="utf-8", errors="replace") as f:
                names = INCLUDE.findall(f.read())
            for name in names:
                target = resolve(source, name)
                if target is None:
                    continue
                hit = forbidden.match(target) if forbidden else None
                if hit:
                    findings.append(f"{source} includes {target} "
                                    f"({source.split('/')[0]}/ may not use {hit.group(0)})")
                rank, rank_name = tier(target)
                if own_rank and rank > own_rank:
                    findings.append(f"{source} includes {target} ({own_name} is below {rank_name})")

for line in sorted(findings):
    print("layering: " + line)
if findings:
    sys.exit(1)
print("layering: every include stays within its layer")
EOF
