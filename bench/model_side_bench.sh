#!/usr/bin/env bash
# Model reading of this tree beside an older release, in one run:
#   bench/model_side_bench.sh MODEL_SIDE COMMIT ROUNDS
# MODEL_SIDE is bench/model_side built from this tree; COMMIT the release to
# compare with. The release is taken from git into a temporary folder and
# built there as its own bench build, bench/model_side added to its build;
# nothing of it is kept. On models of at most 1, 16 and 256 MiB the two run
# in turn, ROUNDS rounds, each load timed inside its process (the fastest of a
# few loads a process), and each counted in instructions by valgrind.
# Prints, one line a size:
#   size MIB BYTES THIS_S RELEASE_S SPEED_MEDIAN SPEED_MIN SPEED_MAX INSTR_RATIO
# where SPEED is the release's time over this tree's, round by round (above 1:
# this tree is faster), and INSTR_RATIO the release's instructions over this
# tree's; then "cut_named yes|no": whether this tree's report tool names the
# 16 MiB model cut in the middle of a face set.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 MODEL_SIDE COMMIT ROUNDS" >&2; exit 2; }
side=$(realpath "$1")
commit=$2
rounds=$3
root=$(cd "$(dirname "$0")/.." && pwd)
report=$(dirname "$side")/../tools/report/quibo-report

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "building the release $commit in $work/release" >&2
mkdir "$work/release"
git -C "$root" archive "$commit" | tar -x -C "$work/release"
cat >>"$work/release/bench/CMakeLists.txt" <<EOF
add_executable(model_side $root/bench/model_side.cpp $root/bench/model_gen.cpp)
target_include_directories(model_side PRIVATE \${PROJECT_SOURCE_DIR})
target_link_libraries(model_side PRIVATE quibo_vrml)
EOF
# The release's own bench build (a Release tree in build-bench/).
(cd "$work/release" && cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build build-bench -j "$(nproc)" --target model_side >/dev/null)
old=$work/release/build-bench/bench/model_side

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
# The instructions of one load, the whole process, as valgrind counts them: the
# same from run to run however loaded the machine is.
instructions() {  # PROGRAM FILE
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" load "$2" 1 2>&1 >/dev/null |
    awk '/refs:/ { gsub(/,/, "", $NF); print $NF }'
}

for mib in 1 16 256; do
  file=$work/model-$mib.wrl
  bytes=$("$side" write "$file" "$mib")
  case $mib in 1) loads=20 ;; 16) loads=5 ;; *) loads=2 ;; esac
  : >"$work/this" && : >"$work/old" && : >"$work/speed"
  for _ in $(seq "$rounds"); do
    read -r old_tri old_s < <("$old" load "$file" "$loads")
    read -r this_tri this_s < <("$side" load "$file" "$loads")
    [ "$old_tri" = "$this_tri" ] || { echo "the two readers read $old_tri and $this_tri triangles" >&2; exit 1; }
    echo "$this_s" >>"$work/this"
    echo "$old_s" >>"$work/old"
    awk -v a="$old_s" -v b="$this_s" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/speed"
  done
  read -r this_m _ < <(median <"$work/this")
  read -r old_m _ < <(median <"$work/old")
  read -r sm slo shi < <(median <"$work/speed")
  old_i=$(instructions "$old" "$file")
  this_i=$(instructions "$side" "$file")
  ratio=$(awk -v a="$old_i" -v b="$this_i" 'BEGIN { printf "%.4f", a / b }')
  echo "size $mib $bytes $this_m $old_m $sm $slo $shi $ratio"
  if [ "$mib" = 16 ]; then
    # Cut in the middle of a face set: the report tool must say so.
    head -c $((bytes / 2)) "$file" >"$work/cut.wrl"
    (cd "$work" && "$report" cut.wrl >/dev/null 2>"$work/cut.txt") || true
    if grep -q 'cut.wrl: cut short (it ends inside a node)' "$work/cut.txt"; then cut=yes; else cut=no; fi
  fi
  rm -f "$file"
done
echo "cut_named $cut"
