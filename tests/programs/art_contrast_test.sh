#!/bin/bash
# tools/hazard_contrast.py --check fails, naming what is wrong, on each damaged copy of the art.
# usage: art_contrast_test.sh PYTHON SOURCE_DIR RSVG WORK_DIR
set -u
python=$1 src=$2 rsvg=$3 work=$4
status=0
# case | how the copy is damaged | what the message must say
cases=(
  "rim turned pale|s/\"hazardRim\": \"#1c0610\"/\"hazardRim\": \"#f0f4ff\"/|killer1 (Classic) over"
  "rim left out|s/class=\"rim\"//|no element with class \"rim\""
  "decorations loud|s/kDecorationAlpha = 0.35f/kDecorationAlpha = 1.0f/|decoration backgrounds/deco_crystal over"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name edit expect <<<"$entry"
  copy=$work/$(echo "$name" | tr ' ' _)
  rm -rf "$copy" && mkdir -p "$copy/gameplay"
  cp -r "$src/content/art" "$copy/art"
  cp "$src/content/gameplay/ScrollingBackgrounds.cpp" "$copy/gameplay/"
  case $name in
    "rim turned pale") target=$copy/art/palettes.json ;;
    "rim left out") target=$copy/art/obstacles/killer1.svg ;;
    *) target=$copy/gameplay/ScrollingBackgrounds.cpp ;;
  esac
  sed -i "$edit" "$target"
  if cmp -s "$target" "$src/content/${target#$copy/}"; then
    echo "FAIL $name: the edit changed nothing in $target (the art moved on; update this case)"; status=1; continue
  fi
  out=$("$python" "$src/tools/hazard_contrast.py" --check --content "$copy" --rsvg "$rsvg" 2>&1)
  rc=$?
  if [ $rc -ne 1 ] || ! grep -qF "$expect" <<<"$out"; then
    echo "FAIL $name: exit $rc, expected 1 and a message with '$expect'"; echo "$out" | tail -5; status=1
  else
    echo "ok   $name"
  fi
done
exit $status
