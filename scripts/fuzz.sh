#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz, clang) and runs each for SECONDS (default 60) from its
# seed corpus: fuzz/corpus/<target>/ and the test fixtures that suit it. New inputs libFuzzer finds
# go to build-fuzz/corpus/<target>/; a crash leaves build-fuzz/findings/<target>/crash-* and makes
# the script fail. Add a finding to fuzz/corpus/<target>/ and a table case to the tests.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
command -v clang++ >/dev/null || { echo "fuzz: needs clang (scripts/setup.sh installs it)" >&2; exit 1; }
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=("$@")
if ((${#targets[@]} == 0)); then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

# Fixtures that are good seeds beside a target's own corpus.
extra_seeds() {
  case $1 in
    gcode_fuzz) echo tests/fixtures/gcode ;;
    traceback_fuzz) echo tests/fixtures/tracebacks ;;
    settings_fuzz) echo tests/fixtures/Pennix.default.ini ;;
  esac
}

failed=()
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  seeds=("fuzz/corpus/$t")
  for s in $(extra_seeds "$t"); do
    if [[ -d $s ]]; then seeds+=("$s"); else mkdir -p "$work/fixtures" && cp "$s" "$work/fixtures/"; fi
  done
  echo "== $t: ${seconds}s"
  if ! build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "${seeds[@]}" >"build-fuzz/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "build-fuzz/$t.log" >&2
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "build-fuzz/$t.log" | sed "s/^/  /" || true
done
if ((${#failed[@]} > 0)); then
  echo "fuzz: findings in ${failed[*]} (see build-fuzz/findings/)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
