#!/usr/bin/env bash
# run.sh BUILD SECONDS -- runs every fuzz target of this folder at once for SECONDS seconds, each
# from its corpus in BUILD/corpus/NAME (kept from run to run) and the seed files its own run
# command names; a failure shows the target's last lines and where the failing input was written
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
mkdir -p "$build/corpus" "$build/fuzzlog" "$build/crashes"
names=()
for src in fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  [ -x "$build/$name" ] || { echo "FAIL: $build/$name was not built" >&2; exit 1; }
  # The seeds its own run command names (-seed_inputs=A,B in its first lines), those that exist.
  list=""
  for f in $(sed -n 's|^//.*-seed_inputs=\([^ ]*\).*|\1|p' "$src" | head -n 1 | tr , ' '); do
    [ -f "$f" ] && list="$list${list:+,}$f"
  done
  mkdir -p "$build/corpus/$name"
  "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" ${list:+-seed_inputs=$list} "$build/corpus/$name" \
    >"$build/fuzzlog/$name.txt" 2>&1 &
  names+=("$name:$!")
done
failed=0
for entry in "${names[@]}"; do
  name=${entry%%:*}
  if wait "${entry##*:}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzzlog/$name.txt")
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, no failure"
  else
    failed=1
    echo "FAIL: fuzz $name (its input is in $build/crashes/, its log $build/fuzzlog/$name.txt):" >&2
    tail -n 40 "$build/fuzzlog/$name.txt" >&2
  fi
done
exit $failed
