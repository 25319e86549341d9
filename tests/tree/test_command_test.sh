#!/usr/bin/env bash
# The test command's verdict: its step, tests and summary (tools/test,
# sourced) on builds that pass and fail and on test folders of its own.
#   test_command_test.sh SOURCE_ROOT
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Test folders as a build leaves them: one with a test that passes, labelled
# unit, and one with a test that fails.
mkdir "$work/passing" "$work/failing"
printf 'add_test(passes /bin/true)\nset_tests_properties(passes PROPERTIES LABELS unit)\n' \
  >"$work/passing/CTestTestfile.cmake"
printf 'add_test(fails /bin/false)\n' >"$work/failing/CTestTestfile.cmake"

failures=0
# verdict NAME EXPECTED-STATUS EXPECTED-RESULTS SCRIPT: runs the script after
# sourcing tools/test, then its summary; the results lines and the summary's
# status must be the ones expected.
verdict() {
  local name=$1 want_status=$2 want=$3 script=$4 out status=0
  out=$(cd "$work" && bash -c 'source "$1"; eval "$2"; summary' bash "$source_root/tools/test" "$script" 2>&1) ||
    status=$?
  local got
  got=$(sed -n '/^== results$/,$p' <<<"$out" | tail -n +2)
  if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
    echo "FAIL: $name: summary status $status (expected $want_status), results:"
    echo "$got"
    echo "expected:"
    echo "$want"
    echo "its output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "PASS: $name"
  fi
}

verdict "a build and its tests that pass" 0 "PASS  build
PASS  tests" 'built=0; step build true && built=1; step tests tests "$built" passing'

verdict "a build that fails: its tests step fails without running ctest" 1 "FAIL  build (exit 1)
FAIL  tests (exit 1)" 'built=0; step build false && built=1; step tests tests "$built" passing'

verdict "a test that fails" 1 "PASS  build
FAIL  tests (exit 8)" 'built=0; step build true && built=1; step tests tests "$built" failing'

verdict "ctest finds no test of the label" 1 "PASS  build
FAIL  tests (exit 8)" 'built=0; step build true && built=1; step tests tests "$built" passing -L e2e'

verdict "a failure before the last step still fails the summary" 1 "FAIL  first (exit 3)
PASS  second" 'step first bash -c "exit 3"; step second true'

[ "$failures" = 0 ]
