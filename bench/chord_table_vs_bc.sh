#!/usr/bin/env bash
# The 36,000 chords at radius 60 (0;0,18 to 180 by 0;0,18, all places) by
# `talmorix table` against bc -l computing the same chords to 28 decimals
# (15 base-60 places need 27) and writing them in base 60, as whole
# processes, in pairs run one after the other: each pair's ratio and the
# median. Usage: bench/chord_table_vs_bc.sh [TALMORIX] [PAIRS]
set -euo pipefail

program=${1:-build/talmorix}
pairs=${2:-7}
command -v bc >/dev/null || { echo "bc is not installed" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Chord of k/200 degrees = 120 sin(k/400 degrees).
cat >"$scratch/chords.bc" <<'BC'
scale=28
r=4*a(1)/360
obase=60
for (k=1; k<=36000; k++) { 120*s(k/200*r) }
BC

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null </dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

ratios=()
for ((i = 1; i <= pairs; i++)); do
    t=$(seconds "$program" table --keys ch --from '0;0,18' --to 180 --step '0;0,18' --radius 60)
    b=$(seconds bc -lq "$scratch/chords.bc")
    ratio=$(echo "scale=1; $b / $t" | bc -l)
    printf 'pair %d: talmorix %.3f s, bc %.3f s, ratio %s\n' "$i" "$t" "$b" "$ratio"
    ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print "median ratio " r[int((NR + 1) / 2)] }'
