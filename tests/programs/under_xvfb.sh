# Sourced by the tests that open the window. under_xvfb LABEL "TOOLS" SCRIPT GAME OUTDIR:
# checks that xvfb-run and TOOLS are installed (else the test is skipped, exit 77), empties
# OUTDIR (with a data/ folder in it) and runs SCRIPT again inside a fresh virtual X server.
# In that second run (SCRIPT --inside-x GAME OUTDIR [MORE...]) it only sets `game` and `out` and
# returns; any arguments after OUTDIR are passed on.
under_xvfb() {
  local label="$1" tools="$2" script="$3"
  shift 3
  if [[ "${1:-}" == "--inside-x" ]]; then
    game="$2"
    out="$3"
    return 0
  fi
  game="$1"
  out="$2"
  local tool
  for tool in xvfb-run $tools; do
    if ! command -v "$tool" >/dev/null; then
      echo "$label skipped: $tool is not installed"
      exit 77
    fi
  done
  rm -rf "$out"
  mkdir -p "$out/data"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" --inside-x "$game" "$out" "${@:3}"
}

# In the second run: starts the game on the showcase scene in a window, its log in $out/game.log,
# stopped when the test ends, and waits for its window (sets log, pid and wid).
start_showcase_window() {
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  log="$out/game.log"
  "$game" --windowed --start-scene 91 --data-dir "$out/data" >"$log" 2>&1 &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null || true' EXIT
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "Penguin Shaft" | head -1) || fail "no window appeared"
  await "Window .* on x11" 10
}
fail() { echo "FAIL: $*"; echo "--- game log"; cat "$log"; exit 1; }
# Waits up to $2 seconds for a line matching $1 in the game's log.
await() {
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -- "$1" "$log" && return 0
    kill -0 $pid 2>/dev/null || fail "the game ended early"
    sleep 0.1
  done
  fail "no log line matching '$1' within $2 s"
}
