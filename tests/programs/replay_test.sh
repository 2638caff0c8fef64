#!/usr/bin/env bash
# replay_test.sh GAME OUTDIR
# Plays a run of the gameplay scene in the window (xdotool clicks: across to the lava side and
# back, then across to melt there), records it with --record, closes the window once the run
# has ended, replays the script headless with the command written in its header, and checks
# that the replay ends the same: the run over, the same best score and fish stored.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/under_xvfb.sh"
under_xvfb "replay test" "xdotool python3" "$0" "$@"

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
log="$out/game.log"
script="$out/run.txt"
"$game" --windowed --start-scene 5 --pref FirstGame=int:1 --data-dir "$out/data" --record "$script" >"$log" 2>&1 &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*"; echo "--- game log"; cat "$log"; [[ -f "$script" ]] && { echo "--- script"; cat "$script"; }; exit 1; }
# The value stored under $1 in the window's preference store, or nothing.
stored() { python3 -c 'import json,sys; v=json.load(open(sys.argv[1])).get(sys.argv[2]); print("" if v is None else v)' "$out/data/prefs.json" "$1" 2>/dev/null || true; }

wid=$(timeout 30 xdotool search --sync --onlyvisible --name "Penguin Shaft" | head -1) || fail "no window appeared"
grep -q "seed [0-9]* (--seed" "$log" || sleep 1
grep -q "seed [0-9]* (--seed" "$log" || fail "the window did not log its seed"
sleep 3  # the doors open and the penguin enters
for pause in 0.7 0.7 0; do
  xdotool mousemove --window "$wid" 270 700 click 1
  sleep $pause
done
# On the lava side the penguin melts in about three seconds, if nothing hits it first.
for _ in $(seq 1 300); do
  [[ -n "$(stored HighScore)" ]] && break
  kill -0 $pid 2>/dev/null || fail "the game ended early"
  sleep 0.1
done
[[ -n "$(stored HighScore)" ]] || fail "the run did not end within 30 s (no best score stored)"
sleep 0.5
kill -TERM $pid
trap - EXIT
status=0
wait $pid || status=$?
[[ $status -eq 0 ]] || fail "the game ended with status $status after SIGTERM"

taps=$(grep -c " tap " "$script" || true)
((taps >= 3)) || fail "the script holds $taps taps, not the 3 clicks"
command=$(sed -n 's/^#   penguin-shaft //p' "$script" | head -1)
[[ -n "$command" ]] || fail "the script does not say how to replay it"
cd "$out"
eval "\"$game\" $command" >"$out/replay.jsonl" 2>"$out/replay.log" || fail "the replay failed: $(cat "$out/replay.log")"
python3 - "$out/replay.jsonl" "$out/data/prefs.json" "$script" <<'PY' || fail "the replay parted from the window's run"
import json, re, sys
last = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
quit_frame = int(re.search(r"^at (\d+) quit$", open(sys.argv[3]).read(), re.M).group(1))
assert last["frame"] == quit_frame, (last["frame"], quit_frame)
# The store keeps each value with its type: {"HighScore": {"int": 3}}.
window = {k: next(iter(v.values())) if isinstance(v, dict) else v for k, v in json.load(open(sys.argv[2])).items()}
print("replay ended at frame", last["frame"], "in", last["state"], "with prefs", last["prefs"])
print("window stored", window)
assert last["state"] == "gameOver", last["state"]
for key in ("HighScore", "Coins"):
    assert last["prefs"].get(key) == window.get(key), (key, last["prefs"].get(key), window.get(key))
PY
echo "replay test passed: $taps taps, best score $(stored HighScore)"
