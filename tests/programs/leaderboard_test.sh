#!/usr/bin/env bash
# leaderboard_test.sh GAME SERVER OUTDIR
set -euo pipefail
game=$1
server=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
cd "$out"
fail() { echo "FAIL: $*"; exit 1; }
pid=
stop() { if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; fi; }
trap stop EXIT
# start PORT: the server on 127.0.0.1 (PORT 0: a free one), its data kept in srv/ between starts.
start() {
  rm -f srv.out
  "$server" --host 127.0.0.1 --port "$1" --data srv --workers 2 >srv.out 2>>srv.err &
  pid=$!
  for _ in $(seq 100); do
    grep -q 'listening on' srv.out 2>/dev/null && break
    sleep 0.1
  done
  port=$(grep -o '127\.0\.0\.1:[0-9]*' srv.out | cut -d: -f2)
  [[ -n $port ]] || fail "the server did not start: $(cat srv.err)"
}
top() { curl -s "http://127.0.0.1:$port/top?board=all&limit=100"; }
joined=(--pref FirstGame=int:1 --pref FirstPenguin=int:1 --pref LeaderboardJoin=string:yes)
# play DATA NAME [more arguments]: the bot gives the run up after 5 s; the program ends at frame 900.
play() {
  local data=$1 name=$2
  shift 2
  printf 'at 900 quit\n' >script.txt
  "$game" --headless --seed 3 --start-scene 5 "${joined[@]}" --pref "LeaderboardName=string:$name" --autoplay \
    --autoplay-die-after 5 --script script.txt --data-dir "$data" --leaderboard "http://127.0.0.1:$port" "$@" \
    >"$data.jsonl" 2>"$data.log" || fail "the run failed: $(cat "$data.log")"
}

# A finished run is sent, counted by the server's own replay and listed under the player's name.
start 0
play sent "Tester One"
grep -q 'leaderboard: the run was counted' sent.log || fail "the run was not counted: $(grep leaderboard sent.log)"
top | grep -q '"name":"Tester One"' || fail "the run is not listed: $(top)"
[[ -z $(ls sent/outbox) ]] || fail "the outbox is not empty: $(ls sent/outbox)"

# The server down: the run waits in the outbox, and goes at the next start once it is up.
stop
play waiting "Tester Two"
ls waiting/outbox/run-*.json >/dev/null 2>&1 || fail "no run waits in the outbox: $(ls -a waiting/outbox)"
grep -q 'cannot be reached' waiting.log || fail "the log does not say the server cannot be reached: $(grep leaderboard waiting.log)"
top >/dev/null 2>&1 && fail "the server is still up"
start "$port"
printf 'at 60 quit\n' >menu.txt
"$game" --headless --start-scene 3 --data-dir waiting --leaderboard "http://127.0.0.1:$port" --script menu.txt \
  >later.jsonl 2>later.log || fail "the later start failed: $(cat later.log)"
top | grep -q '"name":"Tester Two"' || fail "the waiting run was not sent when the server came back: $(grep leaderboard later.log)"
[[ -z $(ls waiting/outbox) ]] || fail "the outbox still holds $(ls waiting/outbox)"

# A refused run (a stored level beyond the game's range) is kept with the server's reason and
# not sent again.
play refused "Tester Three" --pref Level=int:2000000
kept=$(ls refused/outbox/refused-*.json 2>/dev/null | head -1)
[[ -n $kept ]] || fail "the refused run is not kept: $(ls -a refused/outbox)"
grep -q '"error":"[^"]*Level' "$kept" || fail "the kept refusal has no reason naming Level: $(head -c 300 "$kept")"
grep -q 'the server refused the run: .*Level' refused.log || fail "the refusal is not said: $(grep leaderboard refused.log)"
"$game" --headless --start-scene 3 --data-dir refused --leaderboard "http://127.0.0.1:$port" --script menu.txt \
  >again.jsonl 2>again.log || fail "the start after the refusal failed"
grep -q 'refused' again.log && fail "the refused run was sent again: $(grep leaderboard again.log)"
[[ -z $(ls refused/outbox/run-*.json 2>/dev/null) ]] || fail "the refused run waits to be sent again"
top | grep -q 'Tester Three' && fail "the refused run is listed"
# Its reason is shown on the records page once: at the next opening, then never again.
printf 'every 300 dump\nat 3000 quit\n' >page.txt
for opening in 1 2; do
  "$game" --headless --start-scene 4 --data-dir refused --leaderboard "http://127.0.0.1:$port" --script page.txt \
    >page$opening.jsonl 2>page$opening.log || fail "the records page failed: $(cat page$opening.log)"
done
grep -q '"RunRefusedReason":{"active":true,"text":"the stored value Level is 2000000' page1.jsonl ||
  fail "the records page does not show the refusal's reason: $(tail -1 page1.jsonl | grep -o '"RunRefused[^}]*}' | head -2)"
grep -q '"RunRefused":{"active":true' page2.jsonl && fail "the refusal is shown again at the next opening"
grep -q '"WorldLoading"' page1.jsonl || fail "the page has no world lists: $(tail -1 page1.jsonl | head -c 300)"

# Not asked yet: the run is held, not sent; a yes on the records page's pop-up sends it under
# the name the pop-up offered.
printf 'at 900 quit\n' >script.txt
"$game" --headless --seed 4 --start-scene 5 --pref FirstGame=int:1 --pref FirstPenguin=int:1 --autoplay \
  --autoplay-die-after 5 --script script.txt --data-dir held --leaderboard "http://127.0.0.1:$port" >held.jsonl 2>held.log ||
  fail "the unasked run failed: $(cat held.log)"
[[ -f held/outbox/held.json ]] || fail "the unasked run is not held: $(ls -a held/outbox)"
grep -q 'counted' held.log && fail "a run was sent before the player was asked"
# The question comes after that first finished run, back on the menu; never before one.
printf 'at 90 dump\nat 91 quit\n' >menu.txt
"$game" --headless --start-scene 3 --data-dir held --leaderboard "http://127.0.0.1:$port" --script menu.txt >menu.jsonl 2>menu.log ||
  fail "the menu's run failed: $(cat menu.log)"
grep -q '"JoinPopup":{"active":true' menu.jsonl || fail "the menu does not ask after the first finished run"
"$game" --headless --start-scene 3 --data-dir fresh --leaderboard "http://127.0.0.1:$port" --script menu.txt >fresh.jsonl 2>fresh.log ||
  fail "the fresh menu's run failed: $(cat fresh.log)"
grep -q '"JoinPopup":{"active":true' fresh.jsonl && fail "the menu asks before any run has finished"
# In one sitting: the end page is left as it is, and the menu it leads to asks.
printf 'at 1500 dump\nat 1501 click EndHome\nat 1700 dump\nat 1701 quit\n' >flow.txt
"$game" --headless --seed 4 --start-scene 5 --pref FirstGame=int:1 --pref FirstPenguin=int:1 --script flow.txt --data-dir flow \
  --leaderboard "http://127.0.0.1:$port" >flow.jsonl 2>flow.log || fail "the run to the menu failed: $(cat flow.log)"
head -1 flow.jsonl | grep -q '"state":"gameOver".*"EndPanel":{"active":true' || fail "the run did not reach its end page"
head -1 flow.jsonl | grep -q '"JoinPopup"' && fail "the question covers the end page"
tail -1 flow.jsonl | grep -q '"JoinPopup":{"active":true' || fail "back on the menu after the first run, the player is not asked"
printf 'at 5 dump\nat 10 click JoinYes\nat 600 quit\n' >join.txt
"$game" --headless --start-scene 4 --data-dir held --leaderboard "http://127.0.0.1:$port" --script join.txt \
  >join.jsonl 2>join.log || fail "the pop-up's run failed: $(cat join.log)"
name=$(head -1 join.jsonl | grep -o '"JoinName":{"active":true,"text":"[^"]*"' | sed 's/.*"text":"//; s/"$//')
[[ $name =~ ^[A-Za-z]+\ [0-9]{4}$ ]] || fail "the pop-up offers no generated name: '$name'"
grep -q 'the run was counted' join.log || fail "the held run was not sent on a yes: $(grep leaderboard join.log)"
top | grep -q "\"name\":\"$name\"" || fail "the held run is not listed under $name"
[[ ! -e held/outbox/held.json ]] || fail "the held run is still held"

# A bad address is a bad argument naming it, before anything runs.
for bad in "ftp://127.0.0.1" "http://user@127.0.0.1" "http://127.0.0.1:99999" "http://127.0.0.1/runs?x=1" "http://"; do
  status=0
  "$game" --headless --start-scene 3 --leaderboard "$bad" --frames 1 >/dev/null 2>bad.log || status=$?
  ((status == 2)) && grep -q -- "--leaderboard '$bad'" bad.log || fail "--leaderboard $bad: status $status, $(cat bad.log)"
done
# The program copied away from its network module: the run still plays and finishes, the module
# is named on the log as missing, and the run waits in the outbox for a start that has it.
mkdir -p alone
cp "$game" alone/
printf 'at 900 quit\n' >script.txt
alone/$(basename "$game") --headless --seed 3 --start-scene 5 "${joined[@]}" --pref "LeaderboardName=string:Tester Six" --autoplay \
  --autoplay-die-after 5 --script script.txt --data-dir lonely --leaderboard "http://127.0.0.1:$port" \
  >lonely.jsonl 2>lonely.log || fail "the run without the module failed: $(cat lonely.log)"
grep -q 'leaderboard: the network client .*penguin-shaft-http.so: cannot be loaded' lonely.log ||
  fail "the missing module is not named: $(grep leaderboard lonely.log)"
ls lonely/outbox/run-*.json >/dev/null 2>&1 || fail "the run does not wait in the outbox: $(ls -a lonely/outbox)"
"$game" --headless --start-scene 3 --data-dir lonely --leaderboard "http://127.0.0.1:$port" --script menu.txt \
  >lonely-later.jsonl 2>lonely-later.log || fail "the later start failed: $(cat lonely-later.log)"
top | grep -q '"name":"Tester Six"' || fail "the run kept without the module was not sent later: $(grep leaderboard lonely-later.log)"

echo "sent, waited and sent, refused and kept: all as expected"
