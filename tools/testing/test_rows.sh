# Shared by the tool's tests: a scratch folder and rows of a table, each a
# command with its input, expected standard output and exit code.
#   row EXIT 'STDOUT' ARGS...          runs devedu ARGS, stdin empty
#   rowin EXIT 'STDOUT' 'INPUT' ARGS...  the same with INPUT on stdin
#   err 'PATTERN'                      the last row's stderr matches
#   no_err                             the last row wrote no stderr
#   bytes row|rowin ...                the row's STDOUT is file contents:
#                                      compared byte for byte everywhere
# Standard output is compared without its trailing line feeds.
#
# DEVEDU_TOOL_PLATFORM=windows: the tool is devedu.exe (run under wine).
# Its own text lines end in CR LF: row and rowin, which compare text, read
# CR LF as LF in standard output and error; tables that compare bytes use
# cmp and see every byte. posix_only skips, with a line saying so, what
# Windows has not (FIFOs, /dev and /proc files, signals, permission bits).
tool="$1"
windows=false
[ "${DEVEDU_TOOL_PLATFORM:-}" = windows ] && windows=true
posix_only() {
  $windows || return 0
  echo "skipped on Windows: $*"
  return 1
}
# The text of a stream the tool wrote, its CR LF line ends read as LF:
# of FILE, or of standard input (text_lines).
text_of() { if $windows; then sed 's/\r$//' "$1"; else cat "$1"; fi; }
text_lines() { text_of -; }
# The text devedu ARGS prints, its CR LF line ends read as LF.
text_out() { "$tool" "$@" | text_lines; }
# FILE, which holds what the tool printed, rewritten as text_of reads it.
as_text() { text_of "$1" > "$1.text" && mv "$1.text" "$1"; }
# The tool's line end in hexadecimal, for checks of exact bytes.
nl_hex=0a
$windows && nl_hex=0d0a
# What the platforms say differently, set here once for every table: the
# system's sentences the library passes on (the tool's own messages leave
# off a final '.'; on Windows in wine's words, where the tables run), and
# the name of the tool's process and a name that is not, and the reason for
# an argument holding the byte 0xff (Windows arguments are UTF-16, into
# which wine turns the byte as U+FFFD).
if $windows; then
  no_file_text='File not found.'
  no_path_text='Path not found.'
  tool_process=devedu.exe
  not_tool_process=devedu
  byte_ff_argument="code page 949 has no character '�' (U+FFFD)"
else
  no_file_text='No such file or directory'
  no_path_text=$no_file_text
  tool_process=devedu
  not_tool_process=devedu.exe
  byte_ff_argument='TEXT is not UTF-8 text: byte 0xff'
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
exact_out=false
bytes() { exact_out=true; "$@"; exact_out=false; }
row() { want_in=''; run_row "$@"; }
rowin() { want_in=$3; a=$1; b=$2; shift 3; run_row "$a" "$b" "$@"; }
run_row() {
  want_exit=$1; want_out=$2; shift 2
  # Standard output is a pipe, as in $(...).
  { printf '%s' "$want_in" | "$tool" "$@" 2> "$work/stderr.raw"; echo $? > "$work/exit"; } |
    cat > "$work/stdout"
  got_exit=$(cat "$work/exit")
  if $exact_out; then got_out=$(cat "$work/stdout"); else got_out=$(text_of "$work/stdout"); fi
  text_of "$work/stderr.raw" > "$work/stderr"
  last="devedu $*"
  [ "$got_exit" -eq "$want_exit" ] || fail "$last: exit $got_exit, not $want_exit ($(head -c 300 "$work/stderr"))"
  [ "$got_out" = "$want_out" ] || fail "$last: printed '$got_out', not '$want_out'"
}
err() { grep -q -- "$1" "$work/stderr" || fail "$last: stderr '$(cat "$work/stderr")' lacks '$1'"; }
no_err() { [ ! -s "$work/stderr" ] || fail "$last: stderr '$(cat "$work/stderr")' should be empty"; }
finish() { [ "$failures" -eq 0 ] && echo ok; exit "$failures"; }
# Fails for each line of FILE wider than WIDTH characters.
check_width() {
  text_of "$1" > "$work/width"
  while IFS= read -r line; do
    [ "$(printf '%s' "$line" | LC_ALL=C.UTF-8 wc -m)" -le "$2" ] || fail "over $2 columns: $line"
  done < "$work/width"
}
