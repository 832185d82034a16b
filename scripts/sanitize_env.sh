# Sourced with a build folder: splits scripts/sanitize.supp, the one suppression file,
# into the files of the sanitizers its lines belong to (leak: to LeakSanitizer, the
# interceptor and ODR kinds to AddressSanitizer, the check names to
# UndefinedBehaviorSanitizer) and exports the sanitizers' options.
_qv_supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sanitize.supp"
_qv_dir="$1/sanitize"
mkdir -p "$_qv_dir"
grep -E '^leak:' "$_qv_supp" >"$_qv_dir/lsan.supp" || true
grep -E '^(interceptor_name|interceptor_via_fun|interceptor_via_lib|odr_violation):' "$_qv_supp" \
  >"$_qv_dir/asan.supp" || true
grep -E '^[a-z-]+:' "$_qv_supp" | grep -vE '^(leak|interceptor_name|interceptor_via_fun|interceptor_via_lib|odr_violation):' \
  >"$_qv_dir/ubsan.supp" || true
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=0:detect_stack_use_after_return=0:suppressions=$_qv_dir/asan.supp"
export LSAN_OPTIONS="suppressions=$_qv_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$_qv_dir/ubsan.supp"
unset _qv_supp _qv_dir
