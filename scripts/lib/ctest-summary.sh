# Sourced by the test steps. ctest_summary STEP LOG prints "STEP: N passed,
# N failed" from the summary line of a ctest run's output in LOG; with no
# such line (ctest did not get to run the tests) it counts one failure.
ctest_summary() {
  local step=$1 log=$2 summary total failed
  summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$summary")
  failed=$(sed -nE 's/.*tests passed, ([0-9]+) tests failed.*/\1/p' <<<"$summary")
  if [[ -z "$total" || -z "$failed" ]]; then
    echo "$step: 0 passed, 1 failed"
    return 1
  fi
  echo "$step: $((total - failed)) passed, $failed failed"
  [[ $failed -eq 0 ]]
}

# run_ctest STEP ARGS... runs ctest with ARGS, shows its output and ends
# with the step's summary line; fails when ctest or a test failed.
run_ctest() {
  local step=$1 log status
  shift
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  ctest_summary "$step" "$log" || status=1
  rm -f "$log"
  return "$status"
}
