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
echo "records test passed"
