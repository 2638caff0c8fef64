#!/usr/bin/env bash
# records_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cd "$out"
fail() { echo "FAIL: $*"; exit 1; }

# The bot plays three runs (it gives each up after 20 s and restarts from the end page), at a
# phone's shape other than the default; the script asks for a line every two seconds.
printf 'every 120 dump\nat 3960 quit\n' >script.txt
"$game" --headless --seed 5 --screen 720x1280 --start-scene 5 --pref FirstGame=int:1 --pref FirstPenguin=int:1 \
  --pref 'Name=string:it'\''s a "run"' --autoplay --autoplay-die-after 20 --script script.txt --record run.txt \
  >played.jsonl 2>played.log || fail "the recorded run failed: $(cat played.log)"
grep -q "autoplay: run 3 started" played.log || fail "the bot did not restart twice: $(grep autoplay played.log)"
grep -q -- "--screen 720x1280" run.txt || fail "the header does not give the play area: $(head -3 run.txt)"
grep -q -- "--autoplay" run.txt && fail "the header asks for the bot, whose presses are already taps: $(head -3 run.txt)"
tail -1 run.txt | grep -Eq '^# result: score [0-9]+ level [0-9]+ fish [0-9]+$' || fail "no result line: $(tail -1 run.txt)"

"$game" --headless --replay run.txt >replayed.jsonl 2>replayed.log || fail "the replay failed: $(cat replayed.log)"
grep -q "warning: --replay" replayed.log && fail "the replay parted from its claim: $(grep warning replayed.log)"
lines=$(wc -l <played.jsonl)
((lines == 33)) || fail "the run wrote $lines state lines, not 33"
cmp -s played.jsonl replayed.jsonl || fail "the replay's state lines differ: $(diff played.jsonl replayed.jsonl | head -5)"
echo "replayed $lines state lines the same; $(grep -c ' tap ' run.txt) taps, $(wc -c <run.txt) bytes"

# The menu's clicks are presses too; a slider set by the script is written as it is.
printf 'every 30 dump\nat 10 click SettingsButton\nat 40 slide sfxSlider 0.25\nat 50 toggle vibrateToggle\nat 90 quit\n' >menu.txt
"$game" --headless --start-scene 3 --script menu.txt --record menu-run.txt >menu.jsonl 2>menu.log || fail "the menu run failed: $(cat menu.log)"
"$game" --headless --replay menu-run.txt >menu-replayed.jsonl 2>&1 || fail "the menu replay failed"
grep -q '"sfx":0.25' menu.jsonl || fail "the slider did not move in the menu run"
cmp -s menu.jsonl menu-replayed.jsonl || fail "the menu replay differs: $(diff menu.jsonl menu-replayed.jsonl | head -5)"

# --frames caps a replay; --out takes its lines.
"$game" --headless --replay run.txt --frames 240 --out capped.jsonl 2>capped.log || fail "the capped replay failed"
[[ $(wc -l <capped.jsonl) -eq 2 ]] || fail "a replay capped at 240 frames wrote $(wc -l <capped.jsonl) lines"

# A claim the replay does not reach is warned about; the replay's own lines stand.
sed '$ s/^# result: score [0-9]*/# result: score 99999/' run.txt >forged.txt
"$game" --headless --replay forged.txt >forged.jsonl 2>forged.log || fail "the forged replay failed"
grep -q "warning: --replay 'forged.txt': the record claims score 99999 level" forged.log ||
  fail "no warning for a forged claim: $(grep -v info forged.log)"
cmp -s played.jsonl forged.jsonl || fail "a forged claim changed the replay"

# A damaged record is a bad argument naming its line, before any frame runs.
{ sed -n 1,2p run.txt; echo "at 10 tap 1"; } >bad.txt
status=0
"$game" --headless --replay bad.txt >bad.jsonl 2>bad.log || status=$?
((status == 2)) || fail "a bad record ended with status $status"
[[ ! -s bad.jsonl ]] || fail "a bad record wrote state lines"
grep -q "^penguin-shaft: --replay 'bad.txt': line 3: " bad.log || fail "the message does not name line 3: $(cat bad.log)"
sed '2 s/--seed 5/--seed five/' run.txt >bad-header.txt
status=0
"$game" --headless --replay bad-header.txt >/dev/null 2>bad-header.log || status=$?
((status == 2)) && grep -q "line 2: --seed 'five'" bad-header.log || fail "a bad header: status $status, $(cat bad-header.log)"
# Every run is kept: the bot plays seven short runs in one session; the latest five, the best
# and the unfinished last one are in the store's folder, and each replays alone to what it
# claims, the runs that began mid-session too.
data="$out/data"
"$game" --headless --data-dir "$data" --start-scene 5 --pref FirstGame=int:1 --pref FirstPenguin=int:1 --autoplay \
  --autoplay-die-after 4 --frames 5000 >/dev/null 2>kept.log || fail "the kept runs' session failed"
runs=$(grep -c "autoplay: run [0-9]* ended" kept.log)
((runs >= 6)) || fail "only $runs runs ended"
kept=$(ls "$data/records" | grep -c '^run-[0-9]*\.txt$')
((kept == 5)) || fail "$kept latest runs kept, not 5: $(ls "$data/records")"
[[ -f "$data/records/best.txt" ]] || fail "no best run kept"
ls "$data/records" | grep -q "\.tmp" && fail "a temporary file was left: $(ls "$data/records")"
best=$(sed -n 's/^# result: score \([0-9]*\) .*/\1/p' "$data/records/best.txt")
for f in "$data"/records/*.txt; do
  "$game" --headless --replay "$f" >/dev/null 2>replay-kept.log || fail "$f does not replay: $(cat replay-kept.log)"
  grep -q "warning: --replay" replay-kept.log && fail "$f parted from its claim: $(grep warning replay-kept.log)"
  score=$(sed -n 's/^# result: score \([0-9]*\) .*/\1/p' "$f")
  ((score <= best)) || fail "$f scored $score, over the best kept ($best)"
done
echo "kept $(ls "$data/records" | tr '\n' ' '); each replays to its claim"

# Watching the best run from the leaderboard page: the replay is marked, leaves with its close
# control and with the back key, and the store file is byte for byte what it was.
printf 'at 30 quit\n' >menu-only.txt
"$game" --headless --data-dir "$data" --start-scene 4 --script menu-only.txt >/dev/null 2>&1 || fail "the page did not open"
cp "$data/prefs.json" store-before.json
(cd "$data/records" && ls -l --time-style=+%s.%N) >records-before.txt
printf 'at 20 dump\nat 30 click WatchButton\nat 300 dump\nat 301 click ReplayClose\nat 360 dump\n'\
'at 400 click WatchButton\nat 500 dump\nat 501 back\nat 560 dump\nat 560 quit\n' >watch.txt
"$game" --headless --data-dir "$data" --start-scene 4 --script watch.txt >watch.jsonl 2>watch.log || fail "watching failed: $(grep -v info watch.log)"
python3 - watch.jsonl <<'PY' || fail "watching went wrong"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
page, watched, closed, watched2, backed = lines
assert page["scenes"] == [3, 4] and page["ui"]["WatchButton"]["active"], page["ui"]
for w in (watched, watched2):
    assert w["scenes"] == [5] and w["state"] == "playing", (w["scenes"], w["state"])
    assert w["ui"]["ReplayMark"] == {"active": True, "text": "REPLAY"}, w["ui"]
    assert w["ui"]["ReplayClose"]["active"]
for b in (closed, backed):
    assert b["scenes"] == [3, 4] and "ReplayMark" not in b["ui"], (b["scenes"], b["ui"].keys())
    assert b["prefs"] == page["prefs"], (b["prefs"], page["prefs"])
PY
cmp -s store-before.json "$data/prefs.json" || fail "watching changed the store: $(diff store-before.json "$data/prefs.json")"
(cd "$data/records" && ls -l --time-style=+%s.%N) | cmp -s - records-before.txt || fail "watching changed the kept records"

# A damaged record is said on the log by name and skipped: no Watch, the other records and the
# store stay, and the next finished run is the best again.
printf 'not a record\n' >"$data/records/best.txt"
cp "$data/records/$(ls "$data/records" | grep '^run-' | head -1)" other-run.txt
"$game" --headless --data-dir "$data" --start-scene 4 --script menu-only.txt >damaged.jsonl 2>damaged.log || fail "a damaged record stopped the game"
grep -q "warning: run records: $data/records/best.txt is not a run record (line 1: no header" damaged.log ||
  fail "the damaged record is not named: $(grep -v info damaged.log)"
printf 'at 29 dump\nat 30 quit\n' >menu-dump.txt
"$game" --headless --data-dir "$data" --start-scene 4 --script menu-dump.txt 2>/dev/null | grep -q '"WatchButton"' &&
  fail "Watch is offered for a damaged record"
cmp -s other-run.txt "$data/records/$(ls "$data/records" | grep '^run-' | head -1)" || fail "another record changed"
"$game" --headless --data-dir "$data" --start-scene 5 --autoplay --autoplay-die-after 3 --frames 700 >/dev/null 2>&1 ||
  fail "a run after the damage failed"
head -2 "$data/records/best.txt" | grep -q "penguin-shaft --headless" || fail "the next run did not become the best"

# A daily run is kept as its day's best, never as the best run, and replays as that day's run.
daily="$out/daily-data"
"$game" --headless --data-dir "$daily" --start-scene 5 --daily 2026-12-24 --pref FirstGame=int:1 --pref FirstPenguin=int:1 \
  --autoplay --autoplay-die-after 3 --frames 700 >/dev/null 2>daily.log || fail "the daily run failed: $(cat daily.log)"
[[ -f "$daily/records/daily-2026-12-24.txt" ]] || fail "no day's best kept: $(ls "$daily/records")"
[[ -f "$daily/records/best.txt" ]] && fail "a daily run was kept as the best run"
grep -q -- "--daily 2026-12-24" "$daily/records/daily-2026-12-24.txt" || fail "the day's record does not name its day"
"$game" --headless --replay "$daily/records/daily-2026-12-24.txt" >/dev/null 2>daily-replay.log || fail "the day's record did not replay"
grep -q "warning: --replay" daily-replay.log && fail "the day's record parted from its claim: $(grep warning daily-replay.log)"
echo "records test passed"
