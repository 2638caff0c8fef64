#!/bin/bash
# usage: frame_shots_test.sh PS_FRAME_SHOTS WORKDIR
set -u
tool=$1; work=$2
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

# Shapes that are refused, and the words the refusal must name.
while IFS='|' read -r size words; do
  out=$("$tool" "$work/bad" 1 --start-scene 3 $size 2>&1); rc=$?
  [ "$rc" = 2 ] || fail "$size: exit $rc, expected 2"
  grep -qF -- "$words" <<<"$out" || fail "$size: message '$out' does not name '$words'"
  [ -e "$work/bad/frame-1.png" ] && fail "$size: a picture was written"
done <<'TABLE'
--size 100x3|--size '100x3': not WxH
--size 412x|--size '412x': not WxH
--size x915|--size 'x915': not WxH
--size 412x915x2|--size '412x915x2': not WxH
--size -412x915|--size '-412x915': not WxH
--size 5000x9000|--size '5000x9000': not WxH
--size|--size: needs WxH
TABLE

# A tall phone's shape: the picture has exactly that size (width and height from the PNG header).
"$tool" "$work/tall" 2 --size 412x915 --start-scene 3 >"$work/tall.log" 2>&1 || fail "412x915 run failed: $(cat "$work/tall.log")"
png="$work/tall/frame-2.png"
[ -s "$png" ] || fail "no $png"
read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
[ "$w" = 412 ] && [ "$h" = 915 ] || fail "picture is ${w}x${h}, expected 412x915"
echo "ok"
