#!/usr/bin/env bash
# How `talmorix table` scales and what it holds, as whole processes:
#  - the chords at radius 60 over the whole circle, 36,000 and 1,000,000
#    entries, on one process and on JOBS: the median of RUNS times each and
#    the speed-up;
#  - beside it, the machine's own throughput: one --jobs 1 run alone against
#    JOBS of them at once (JOBS x the time alone / the time of all);
#  - peak memory (the largest process's resident set) of the 10^6-entry tsv
#    table on 1 and JOBS processes, and of comparing with a 10^6-line file.
# Other work on the machine shows in every figure; its load is printed.
# Usage: bench/table_scaling.sh [TALMORIX] [JOBS] [RUNS]
set -euo pipefail

program=${1:-build/talmorix}
jobs=${2:-15}
runs=${3:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

small=(table --keys ch --radius 60 --from '0;0,18' --to 180 --step '0;0,18')
# 360 degrees / 10^6 is 0;0,1,17,45,36 exactly.
large=(table --keys ch --radius 60 --from '0;0,1,17,45,36' --to 360 --step '0;0,1,17,45,36')

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null </dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

timed() {  # median seconds of RUNS runs
    for ((i = 0; i < runs; i++)); do seconds "$@"; done | median
}

peak() {  # peak resident set in MB
    /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for name in small large; do
    declare -n words=$name
    one=$(timed "$program" "${words[@]}" --jobs 1)
    many=$(timed "$program" "${words[@]}" --jobs "$jobs")
    printf '%s table: --jobs 1 %.3f s, --jobs %d %.3f s, speed-up %.2f\n' "$name" "$one" "$jobs" "$many" \
        "$(echo "$one / $many" | bc -l)"
done

# The machine: JOBS independent one-process runs of the 36,000-entry table at once.
alone=$(timed "$program" "${small[@]}" --jobs 1)
together() {
    for ((w = 0; w < jobs; w++)); do "$program" "${small[@]}" --jobs 1 >/dev/null & done
    wait
}
all=$(for ((i = 0; i < runs; i++)); do seconds together; done | median)
printf 'machine: one run alone %.3f s, %d at once %.3f s, throughput %.2f\n' "$alone" "$jobs" "$all" \
    "$(echo "$jobs * $alone / $all" | bc -l)"

"$program" "${large[@]}" --format tsv --jobs 1 >"$scratch/large.tsv" 2>/dev/null
printf 'peak memory: 10^6-entry tsv --jobs 1 %s MB, --jobs %d %s MB; compare with 10^6 lines %s MB (text), %s MB (tsv)\n' \
    "$(peak "$program" "${large[@]}" --format tsv --jobs 1)" "$jobs" \
    "$(peak "$program" "${large[@]}" --format tsv --jobs "$jobs")" \
    "$(peak "$program" table --keys ch --radius 60 --compare "$scratch/large.tsv" --jobs "$jobs")" \
    "$(peak "$program" table --keys ch --radius 60 --compare "$scratch/large.tsv" --format tsv --jobs "$jobs")"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
