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
