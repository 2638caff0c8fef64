#!/usr/bin/env bash
# daily_test.sh GAME OUTDIR
# Plays the daily run of one day with the bot, from different stored states, and compares the
# state lines with the stored "Equipped" taken out: the same seed-free run each time. The same
# start on another day, or as a normal run, must differ (else the comparison would prove nothing).
set -euo pipefail
game="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"
day=2026-12-25
common=(--headless --start-scene 5 --autoplay --autoplay-die-after 20 --frames 2400 --pref FirstGame=int:1 --pref FirstPenguin=int:1)
# name | extra arguments
cases=(
  "base|--daily $day --seed 1"
  "seed|--daily $day --seed 98765"
  "skin|--daily $day --seed 1 --pref Equipped=int:3"
  "level|--daily $day --seed 1 --pref Level=int:9 --pref Coins=int:500"
)
script="$out/dumps.txt"
echo "every 30 dump" >"$script"
# The state lines without the stored skin key (the one thing a skin may change).
run() {
  local name="$1"
  shift
  "$game" "${common[@]}" "$@" --script "$script" --out "$out/$name.raw" 2>"$out/$name.log" || {
    echo "FAIL: the $name run exited with $?"; cat "$out/$name.log"; exit 1; }
  sed -E 's/"Equipped":[0-9]+,?//' "$out/$name.raw" >"$out/$name.lines"
}
fails=0
for c in "${cases[@]}"; do
  name="${c%%|*}"
  read -r -a extra <<<"${c#*|}"
  run "$name" "${extra[@]}"
done
# Only the prefs object may differ between the base and the level case (the stored level and
# fish are other values there, and stay so); everything the run does must be the same.
strip_prefs() { sed -E 's/,"prefs":\{.*\}\}$/}/' "$1"; }
lines=$(wc -l <"$out/base.lines")
[[ $lines -ge 70 ]] || { echo "FAIL: the base run wrote $lines state lines"; fails=1; }
grep -q '"state":"gameOver"' "$out/base.lines" || { echo "FAIL: the base run never ended (no gameOver line)"; fails=1; }
for name in seed skin; do
  cmp -s "$out/base.lines" "$out/$name.lines" || { echo "FAIL: the $name case's daily run differs:"; diff "$out/base.lines" "$out/$name.lines" | head -5 || true; fails=1; }
done
cmp -s <(strip_prefs "$out/base.lines") <(strip_prefs "$out/level.lines") ||
  { echo "FAIL: a stored level (or fish) changed the daily run:"; diff <(strip_prefs "$out/base.lines") <(strip_prefs "$out/level.lines") | head -5 || true; fails=1; }
grep -q '"WatchAdButton":{"active":true}' "$out/level.lines" && { echo "FAIL: a daily run offered a paid revive"; fails=1; }
# The control cases: another day, and a normal run with the same seed, are other runs.
run otherday --daily 2026-12-26 --seed 1
run normal --seed 1
cmp -s "$out/base.lines" "$out/otherday.lines" && { echo "FAIL: the next day's run is the same run"; fails=1; }
cmp -s <(strip_prefs "$out/base.lines") <(strip_prefs "$out/normal.lines") && { echo "FAIL: a normal run is the daily run"; fails=1; }
((fails == 0)) && echo "ok: the daily run of $day is the same from every start ($lines state lines)"
exit $fails
