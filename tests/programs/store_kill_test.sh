#!/usr/bin/env bash
# The preference store under SIGKILL and under two instances on one data folder.
#   store_kill_test.sh EXE WORK KILLS PAIRS
# 1. KILLS times: a headless run that taps on every frame (each tap changes two stored values,
#    so the store is written every frame) is killed at a random instant. After each kill the
#    store reads back whole (no "damaged" on the log) as one of the states written (the tap
#    count never goes back), and the run that read it left no temporary file. The run writes a
#    state line after every frame, line by line, so the tap count it had reached in memory is
#    known: the taps the store lost to the kill, and their time at the run's measured frame rate,
#    are printed (the most of each, and the sum over all kills).
# 2. A second instance on a folder that a running one owns says so, saves nothing, exits 3.
# 3. PAIRS times: two instances start together on one folder and are killed at random
#    instants; the store always reads back whole.
# PS_STORE_KILLS / PS_STORE_PAIRS override the counts (the full run: 200 each).
set -uo pipefail
exe="$1"
work="$2"
kills="${PS_STORE_KILLS:-$3}"
pairs="${PS_STORE_PAIRS:-$4}"
RANDOM=4242  # the same instants on every run, so a failure can be repeated

rm -rf "$work"
mkdir -p "$work"
data="$work/data"
taps="$work/taps.txt"
for ((f = 1; f <= 20000; ++f)); do echo "at $f tap"; done >"$taps"
printf 'at 1 dump\n' >"$work/dump.txt"
traced="$work/taps-traced.txt"
{ cat "$taps"; echo "every 1 dump"; } >"$traced"
# State lines leave the run as each frame ends (stdbuf preloads a library; a sanitizer build
# would otherwise insist on coming first).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# An array, not a function: a function run in the background is a subshell, and killing it
# would leave the game running.
traced_run=(stdbuf -oL "$exe")

fail() {
  echo "store_kill_test: $*" >&2
  exit 1
}

# Reads the store in $1 back through a short run; prints its tap count (0 when none stored).
read_back() {
  local dir="$1" out err
  out="$("$exe" --headless --data-dir "$dir" --start-scene 90 --frames 1 --script "$work/dump.txt" 2>"$work/read.err")" ||
    fail "the read-back run failed: $(cat "$work/read.err")"
  err="$(cat "$work/read.err")"
  if [[ "$err" == *damaged* ]]; then
    fail "the store was torn: $err (kept aside: $(ls "$dir"))"
  fi
  local left
  left="$(find "$dir" -name 'prefs.json.tmp*' | head -n 3)"
  [[ -z "$left" ]] || fail "temporary files left after a start: $left"
  if [[ "$out" =~ \"DemoTaps\":([0-9]+) ]]; then echo "${BASH_REMATCH[1]}"; else echo 0; fi
}

# How long a run takes to reach its first frame here (sanitizer builds are slow to start), so
# the kills land while the store is being written rather than before.
start_ns=$(date +%s%N)
"$exe" --headless --start-scene 90 --frames 1 >/dev/null 2>&1 || fail "a one-frame run failed"
startup_ms=$((($(date +%s%N) - start_ns) / 1000000))

# How long a frame of the traced run takes here, the store's writes included.
rm -rf "$work/rate"
rate_frames=2000
start_ns=$(date +%s%N)
"${traced_run[@]}" --headless --data-dir "$work/rate" --start-scene 90 --frames "$rate_frames" --script "$traced" \
  >/dev/null 2>&1 || fail "a traced run of $rate_frames frames failed"
run_ns=$(($(date +%s%N) - start_ns - startup_ms * 1000000))
((run_ns > 0)) || run_ns=1
ns_per_frame=$((run_ns / rate_frames))

random_delay() {
  # From a little before the first frame to 600 ms after it.
  local ms=$((startup_ms * 3 / 4 + RANDOM % (startup_ms / 4 + 600)))
  printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

# --- 1. kills during writes
last=0 most_lost=0 all_lost=0 measured=0
for ((i = 1; i <= kills; ++i)); do
  "${traced_run[@]}" --headless --data-dir "$data" --start-scene 90 --script "$traced" >"$work/run.out" 2>"$work/run.err" &
  pid=$!
  sleep "$(random_delay)"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  count="$(read_back "$data")" || exit 1
  ((count >= last)) || fail "kill $i: the tap count went back from $last to $count"
  last=$count
  # The last whole state line: how far the run had got in memory when it was killed.
  line="$(grep '}$' "$work/run.out" | tail -n 1)"
  if [[ "$line" =~ \"DemoTaps\":([0-9]+) ]]; then
    held=${BASH_REMATCH[1]}
    # The writer may finish a frame's snapshot before that frame's line is out.
    lost=$((held > count ? held - count : 0))
    ((lost > most_lost)) && most_lost=$lost
    all_lost=$((all_lost + lost))
    measured=$((measured + 1))
  fi
done
((kills == 0 || last > 0)) || fail "no kill came after a write; the delays are too short for these runs"
echo "store_kill_test: $kills kills, the store read back whole each time (last tap count $last)"
most_us=$((most_lost * ns_per_frame / 1000))
echo "store_kill_test: lost to a kill, over $measured kills that came after a first tap: at most $most_lost taps" \
  "($((most_us / 1000)).$(printf '%03d' $((most_us % 1000))) ms at $((ns_per_frame / 1000)) us a frame), $all_lost in all"

# --- 2. a second instance while one runs
rm -rf "$data"
# The owner keeps running until it is killed: a run of the taps alone can end before the second
# instance has started.
"$exe" --headless --data-dir "$data" --start-scene 90 --script "$taps" --frames 100000000 >/dev/null 2>"$work/owner.err" &
owner=$!
for ((t = 0; t < 200; ++t)); do
  [[ -f "$data/prefs.json" ]] && break
  sleep 0.05
done
[[ -f "$data/prefs.json" ]] || fail "the first instance never wrote its store"
printf 'at 1 tap\nat 2 dump\n' >"$work/second.txt"
"$exe" --headless --data-dir "$data" --start-scene 90 --frames 3 --script "$work/second.txt" >/dev/null 2>"$work/second.err"
status=$?
kill -KILL "$owner" 2>/dev/null
wait "$owner" 2>/dev/null
grep -q "another instance of the game is using $data" "$work/second.err" ||
  fail "the second instance did not say the folder is in use: $(cat "$work/second.err")"
((status == 3)) || fail "the second instance exited $status, expected 3 (changes not saved)"
read_back "$data" >/dev/null || exit 1
echo "store_kill_test: a second instance said the folder is in use and saved nothing"

# --- 3. pairs on one folder, killed
rm -rf "$data"
for ((i = 1; i <= pairs; ++i)); do
  "$exe" --headless --data-dir "$data" --start-scene 90 --script "$taps" >/dev/null 2>&1 &
  a=$!
  "$exe" --headless --data-dir "$data" --start-scene 90 --script "$taps" --seed 2 >/dev/null 2>&1 &
  b=$!
  sleep "$(random_delay)"
  kill -KILL "$a" 2>/dev/null
  wait "$a" 2>/dev/null  # reaped here, so the shell does not report the kill
  sleep "0.0$((RANDOM % 10))"
  kill -KILL "$b" 2>/dev/null
  wait "$b" 2>/dev/null
  read_back "$data" >/dev/null || exit 1
done
echo "store_kill_test: $pairs killed pairs, the store read back whole each time"
