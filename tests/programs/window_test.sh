#!/usr/bin/env bash
# window_test.sh GAME OUTDIR
# Opens the game under xvfb-run, clicks the showcase's button with a real X pointer, saves a
# screenshot with F12 and checks what the game logged. OUTDIR keeps the log and the screenshot.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/under_xvfb.sh"
under_xvfb "window test" "xdotool" "$0" "$@"

{
  start_showcase_window
  await "Sound: dummy" 10
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [[ $WIDTH -eq 540 && $HEIGHT -eq 960 ]] || fail "the window is ${WIDTH}x${HEIGHT}, not 540x960"
  sleep 2  # the showcase is drawing

  # The button sits at the bottom centre of the 1080x1920 canvas, 120 units up.
  x=$((WIDTH / 2))
  y=$((HEIGHT - HEIGHT * 120 / 1920))
  xdotool mousemove --window "$wid" $x $y click 1
  await "Showcase: button pressed 1" 10
  xdotool mousemove --window "$wid" $x $y click 1
  await "Showcase: button pressed 2" 10

  sleep 0.5  # the new label is on screen
  xdotool key --window "$wid" F12
  await "Screenshot saved to" 10
  shot=$(grep -o "Screenshot saved to .*" "$log" | head -1 | sed 's/Screenshot saved to //')
  [[ -s "$shot" ]] || fail "the screenshot $shot is missing"
  cp "$shot" "$out/screenshot.png"
  # A PNG of the play area: the signature, then IHDR width and height (big-endian).
  [[ "$(od -An -tx1 -N8 "$out/screenshot.png" | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$out/screenshot.png" | tr -s ' ')
  [[ "$dims" == " 0 0 2 28 0 0 3 192" ]] || fail "the screenshot is not 540x960 ($dims)"
  (( $(stat -c %s "$out/screenshot.png") > 100000 )) || fail "the screenshot is nearly empty"

  kill -TERM $pid
  trap - EXIT
  status=0
  wait $pid || status=$?
  [[ $status -eq 0 ]] || fail "the game ended with status $status after SIGTERM"
  ! grep -q "window icon" "$log" || fail "the window icon was not read: $(grep "window icon" "$log")"

  # A damaged window icon leaves the desktop's own in its place, and the log names the file.
  mkdir -p "$out/assets/icons"
  echo "not a picture" >"$out/assets/icons/penguin-shaft.png"
  log="$out/bad_icon.log"
  PS_ASSET_DIR="$out/assets" "$game" --windowed --start-scene 91 --data-dir "$out/data" >"$log" 2>&1 &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null || true' EXIT
  await "warning: window icon $out/assets/icons/penguin-shaft.png: not a readable picture" 10
  await "Sound: dummy" 10
  kill -TERM $pid
  trap - EXIT
  status=0
  wait $pid || status=$?
  [[ $status -eq 0 ]] || fail "the game with a damaged icon ended with status $status after SIGTERM"

  # A start scene that does not exist is a bad argument, refused before the data folder is made.
  status=0
  "$game" --windowed --start-scene 999 --data-dir "$out/never" >"$out/refused.log" 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "--start-scene 999 ended with status $status, not 2: $(cat "$out/refused.log")"
  grep -q "no scene 999 is registered" "$out/refused.log" || fail "no message for --start-scene 999: $(cat "$out/refused.log")"
  [[ ! -e "$out/never" ]] || fail "the data folder was made for a refused start scene"
  echo "window test passed; screenshot: $out/screenshot.png"
}
