#!/usr/bin/env bash
# window_screens_test.sh GAME OUTDIR PICTURE_CHECK
# The window held at its minimum size, and full screen on and off, each followed by an F12
# screenshot that must be the whole play area of the window as it is, not mostly black.
set -euo pipefail
check="${3:-}"
source "$(dirname "${BASH_SOURCE[0]}")/under_xvfb.sh"
if [[ "${1:-}" == "--inside-x" ]]; then check="$4"; fi
under_xvfb "window screens test" "xdotool" "$0" "$@"

{
  start_showcase_window
  sleep 1

  # Smaller than its minimum, the window is set back to it, and the play area follows.
  xdotool windowsize "$wid" 90 160
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  (( WIDTH >= 270 && HEIGHT >= 480 )) || fail "the window could be made ${WIDTH}x${HEIGHT}, below 270x480"
  await "Play area 270x480 at 0,0 of 270x480" 5
  xdotool windowsize "$wid" 540 960
  sleep 1

  # F12 saves the play area of the window as it is now: its size, and no black half.
  shots=0
  screenshot() {
    local what="$1"
    shots=$((shots + 1))
    xdotool key --window "$wid" F12
    for _ in $(seq 1 50); do
      (( $(grep -c "Screenshot saved to" "$log") >= shots )) && break
      sleep 0.1
    done
    local shot
    shot=$(grep -o "Screenshot saved to .*" "$log" | sed -n "${shots}p" | sed 's/Screenshot saved to //')
    [[ -s "$shot" ]] || fail "$what: no screenshot"
    cp "$shot" "$out/$what.png"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    local pw=$WIDTH ph=$HEIGHT
    if (( WIDTH * 4 > HEIGHT * 3 )); then pw=$(( (HEIGHT * 3 + 2) / 4 )); fi
    if (( WIDTH * 21 < HEIGHT * 9 )); then ph=$(( (WIDTH * 21 + 4) / 9 )); fi
    read -r w h black left right top bottom < <("$check" "$out/$what.png") || fail "$what: the screenshot cannot be read"
    (( w >= pw - 1 && w <= pw + 1 && h >= ph - 1 && h <= ph + 1 )) ||
      fail "$what: the screenshot is ${w}x${h}, the window ${WIDTH}x${HEIGHT} shows ${pw}x${ph}"
    awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" 'BEGIN { exit !(l < 0.5 && r < 0.5 && t < 0.5 && b < 0.5) }' ||
      fail "$what: the screenshot is black along a side (black: left half $left, right half $right, top $top, bottom $bottom)"
    echo "$what: window ${WIDTH}x${HEIGHT}, screenshot ${w}x${h}, black $black"
  }
  screenshot windowed
  xdotool key --window "$wid" F11
  sleep 1
  screenshot full_screen
  xdotool key --window "$wid" F11
  sleep 1
  screenshot windowed_again

  kill -TERM $pid
  trap - EXIT
  status=0
  wait $pid || status=$?
  [[ $status -eq 0 ]] || fail "the game ended with status $status after SIGTERM"

  # A run keeps the shape it was laid out at when the window gets narrower (bars above and
  # below), and shows more of the walls when it gets wider.
  log="$out/run.log"
  "$game" --windowed --start-scene 5 --pref FirstGame=int:1 --data-dir "$out/data" >"$log" 2>&1 &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null || true' EXIT
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "Penguin Shaft" | head -1) || fail "no window for the run"
  await "Play area 540x960 at 0,0 of 540x960" 10
  sleep 1
  xdotool windowsize "$wid" 412 915
  await "Play area 412x732 at 0,91 of 412x915" 5
  xdotool windowsize "$wid" 720 960
  await "Play area 720x960 at 0,0 of 720x960" 5
  kill -TERM $pid
  trap - EXIT
  wait $pid || true
  echo "window screens test passed; screenshots in $out"
}
