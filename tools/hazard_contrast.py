#!/usr/bin/env python3
"""How well everything that comes down the shaft stands out from what it is drawn over.

Prints a table: for each killer and mid-wall in each skin, and for each pickup, the contrast
ratio (WCAG 2.x relative luminance, (L1 + 0.05) / (L2 + 0.05)) between its edge and every
surface it can cross: the walls, their edge layers (heat, and heat turned to ice) and each
level's background with its decorations and seam piece. It reads the same SVG sources and
palettes the build turns into pictures, and renders the surfaces with the same rsvg-convert.

A hazard's edge is two bands drawn round its whole silhouette: a dark rim outside (the SVG
element with class "rim") and a light band just inside it (class "accent"). Over a light
surface the rim is the edge; over a dark one the rim melts into the surface and the light
band becomes the edge. So a pair's ratio is the better of
    rim : surface      and      min(accent : rim, accent : surface).
Every part of a hazard must lie inside its rim (checked on the rendered picture).

Decorations are checked the other way: drawn at the alpha the scene gives them, none may stand
out from its background by more than DECORATION_CAP.

usage: tools/hazard_contrast.py [--content DIR] [--rsvg PATH] [--check]
  --check   exit 1 when a pair is under 3:1, a decoration is over its cap, or an edge is missing
"""
import argparse
import json
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

MINIMUM = 3.0
DECORATION_CAP = 2.0
SKINNED = ["obstacles/killer1", "obstacles/killer2", "obstacles/killer3", "obstacles/killer4",
           "obstacles/wall1", "obstacles/wall2"]
PICKUPS = ["pickups/powerup", "pickups/frozen_fish", "pickups/fish"]
BACKGROUNDS = ["backgrounds/bg1", "backgrounds/bg2", "backgrounds/bg3", "backgrounds/bg4"]
DECORATIONS = ["backgrounds/deco_crystal", "backgrounds/deco_bubbles", "backgrounds/deco_snowflake"]
SEAM = "backgrounds/transition"
# Representatives of a translucent layer and of what lies under it, by luminance quantile.
QUANTILES = 64


class ArtError(Exception):
    pass


# --- colour -----------------------------------------------------------------------------------

def channel(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


CHANNEL = [channel(c) for c in range(256)]


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * CHANNEL[r] + 0.7152 * CHANNEL[g] + 0.0722 * CHANNEL[b]


def ratio(l1, l2):
    hi, lo = max(l1, l2), min(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


def over(top, alpha, under):
    """Blended as the screen blends it, to whole 8-bit values."""
    return tuple(round(t * alpha + u * (1 - alpha)) for t, u in zip(top, under))


def hex_colour(text, where):
    if not re.fullmatch(r"#[0-9a-fA-F]{6}", text or ""):
        raise ArtError(f"{where}: '{text}' is not a #rrggbb colour")
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


# --- pictures ---------------------------------------------------------------------------------

def decode_png(data, where):
    """RGBA pixels of an 8-bit RGB or RGBA, non-interlaced PNG (what rsvg-convert writes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ArtError(f"{where}: rsvg-convert did not write a PNG")
    pos, idat, width, height, bpp = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ArtError(f"{where}: expected an 8-bit RGB or RGBA PNG")
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    pixels, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if bpp == 4:
            pixels.extend(tuple(line[i:i + 4]) for i in range(0, stride, 4))
        else:
            pixels.extend((line[i], line[i + 1], line[i + 2], 255) for i in range(0, stride, 3))
        prev = line
    return width, height, pixels


def render(rsvg, svg_text, where, width=None):
    args = [rsvg] + (["-w", str(width)] if width else []) + ["-f", "png"]
    done = subprocess.run(args, input=svg_text.encode(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise ArtError(f"{where}: rsvg-convert failed: {done.stderr.decode(errors='replace').strip()}")
    return decode_png(done.stdout, where)


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise ArtError(f"cannot read {path}: {e.strerror}")


# --- surfaces ---------------------------------------------------------------------------------

def by_luminance(colours):
    return sorted(set(colours), key=luminance)


def representatives(colours):
    """A few colours spread over the set's luminance range, its darkest and lightest included."""
    ordered = by_luminance(colours)
    if len(ordered) <= QUANTILES + 1:
        return ordered
    return [ordered[round(i * (len(ordered) - 1) / QUANTILES)] for i in range(QUANTILES + 1)]


class Art:
    def __init__(self, content, rsvg):
        self.content, self.rsvg = content, rsvg
        self.cache = {}

    def path(self, name):
        return os.path.join(self.content, "art", name + ".svg")

    def pixels(self, name, width=None):
        key = (name, width)
        if key not in self.cache:
            self.cache[key] = render(self.rsvg, read(self.path(name)), self.path(name), width)[2]
        return self.cache[key]

    def opaque(self, name, width=None):
        """The colours of a picture that covers everything under it."""
        px = self.pixels(name, width)
        if any(a < 255 for _, _, _, a in px):
            raise ArtError(f"{self.path(name)}: a surface drawn first must be opaque everywhere")
        return list({(r, g, b) for r, g, b, _ in px})

    def layer(self, name, unders, alpha=1.0, width=None):
        """The colours a translucent picture makes over the colours under it (its clear pixels
        leave what is under it as it was)."""
        tops = {}
        for r, g, b, a in self.pixels(name, width):
            if a:
                tops[(r, g, b, a)] = True
        tops = representatives_rgba(list(tops))
        out = set(unders)
        for under in representatives(unders):
            for r, g, b, a in tops:
                out.add(over((r, g, b), a / 255.0 * alpha, under))
        return list(out)


def representatives_rgba(colours):
    ordered = sorted(set(colours), key=lambda c: (luminance(c[:3]), c[3]))
    if len(ordered) <= 4 * QUANTILES + 1:
        return ordered
    n = 4 * QUANTILES
    return [ordered[round(i * (len(ordered) - 1) / n)] for i in range(n + 1)]


def decoration_alpha(content):
    source = os.path.join(content, "gameplay", "ScrollingBackgrounds.cpp")
    found = re.search(r"kDecorationAlpha\s*=\s*([0-9.]+)f?\s*;", read(source))
    if not found:
        raise ArtError(f"{source}: no kDecorationAlpha (the alpha the decorations are drawn at)")
    return float(found.group(1))


def surfaces(art, deco_alpha):
    """name -> colours a hazard can be drawn over."""
    bgs = {b: art.opaque(b, 180) for b in BACKGROUNDS}
    every_bg = [c for cs in bgs.values() for c in cs]
    ice_wall, lava_wall = art.opaque("walls/ice_wall"), art.opaque("walls/lava_wall")
    out = {
        "ice wall": ice_wall,
        "ice edge": art.layer("walls/ice_layer", ice_wall + every_bg),
        "lava wall": lava_wall,
        "heat edge": art.layer("walls/heat_layer", lava_wall + every_bg),
        "heat as ice": art.layer("walls/ice_layer", lava_wall + every_bg),
    }
    for b, colours in bgs.items():
        level = set(colours)
        for d in DECORATIONS:
            level.update(art.layer(d, colours, deco_alpha))
        level.update(art.layer(SEAM, colours, 1.0, 180))
        out[b.split("/")[1]] = list(level)
    return out


# --- hazards ----------------------------------------------------------------------------------

def substitute(svg, placeholders, colours):
    swaps = {v.lower(): colours[k] for k, v in placeholders.items()}
    return re.sub(r"#[0-9a-fA-F]{6}(?![0-9a-fA-F])", lambda m: swaps.get(m.group(0).lower(), m.group(0)), svg)


def edge_colours(svg, where):
    """The rim's and the light band's colours: opaque fills of the elements so classed."""
    try:
        root = ET.fromstring(svg)
    except ET.ParseError as e:
        raise ArtError(f"{where}: not readable SVG ({e})")
    found = {}
    parents = {child: parent for parent in root.iter() for child in parent}
    for element in root.iter():
        for band in (element.get("class") or "").split():
            if band not in ("rim", "accent"):
                continue
            node = element
            while node is not None:
                if float(node.get("opacity", "1")) < 1:
                    raise ArtError(f"{where}: the {band} must be drawn opaque")
                node = parents.get(node)
            found[band] = hex_colour(element.get("fill"), f"{where} ({band})")
    for band in ("rim", "accent"):
        if band not in found:
            raise ArtError(f"{where}: no element with class \"{band}\": a hazard needs a dark rim and a light band inside it")
    return found["rim"], found["accent"]


def inside_rim(art, svg, where):
    """Every visible pixel of the hazard lies on its rim's silhouette."""
    root = ET.fromstring(svg)
    ET.register_namespace("", "http://www.w3.org/2000/svg")
    ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")
    rim_only = ET.fromstring(svg)

    def prune(node):
        for child in list(node):
            tag = child.tag.split("}")[-1]
            if tag == "defs":
                continue
            if "rim" in (child.get("class") or "").split():
                continue
            if tag == "g":
                prune(child)
            else:
                node.remove(child)
    prune(rim_only)
    _, _, whole = render(art.rsvg, ET.tostring(root, encoding="unicode"), where, 128)
    _, _, rim = render(art.rsvg, ET.tostring(rim_only, encoding="unicode"), where, 128)
    outside = sum(1 for w, r in zip(whole, rim) if w[3] > 128 and r[3] == 0)
    if outside:
        raise ArtError(f"{where}: {outside} pixels are drawn outside the rim")


def edge_ratio(rim, accent, surface_l):
    lr, la = luminance(rim), luminance(accent)
    return max(ratio(lr, surface_l), min(ratio(la, lr), ratio(la, surface_l)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--content", default=os.path.join(here, "..", "content"))
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    art = Art(args.content, args.rsvg)
    palette_path = os.path.join(args.content, "art", "palettes.json")
    try:
        palettes = json.loads(read(palette_path))
        placeholders, skins = palettes["placeholders"], palettes["skins"]
    except (ValueError, KeyError, TypeError):
        raise ArtError(f"{palette_path}: not a palette file (needs \"placeholders\" and \"skins\")")

    hazards = []  # (hazard, skin name, rim, accent)
    for name in SKINNED:
        source = read(art.path(name))
        for i, skin in enumerate(skins):
            where = f"{art.path(name)} (skin {i} {skin.get('name', '?')})"
            svg = substitute(source, placeholders, skin["colors"])
            rim, accent = edge_colours(svg, where)
            if i == 0:
                inside_rim(art, svg, where)
            hazards.append((name.split("/")[1], skin.get("name", str(i)), rim, accent))
    for name in PICKUPS:
        svg = read(art.path(name))
        rim, accent = edge_colours(svg, art.path(name))
        inside_rim(art, svg, art.path(name))
        hazards.append((name.split("/")[1], "-", rim, accent))

    deco_alpha = decoration_alpha(args.content)
    surface_colours = surfaces(art, deco_alpha)
    surface_l = {s: sorted({round(luminance(c), 5) for c in cs}) for s, cs in surface_colours.items()}

    names = list(surface_l)
    width = max(len(n) for n in names + ["10.00"]) + 1
    print(f"Contrast of each hazard's edge over each surface (minimum {MINIMUM:.0f}:1)")
    print(f"{'hazard':<13}{'skin':<11}" + "".join(f"{n:>{width}}" for n in names))
    failures = []
    worst = None
    for hazard, skin, rim, accent in hazards:
        row = []
        for s in names:
            value = min(edge_ratio(rim, accent, l) for l in surface_l[s])
            row.append(value)
            worst = value if worst is None else min(worst, value)
            if value < MINIMUM:
                failures.append(f"{hazard} ({skin}) over {s}: {value:.2f}:1")
        print(f"{hazard:<13}{skin:<11}" + "".join(f"{v:>{width}.2f}" for v in row))
    print(f"lowest: {worst:.2f}:1")

    print()
    print(f"Decorations over each background, drawn at alpha {deco_alpha:g} (at most {DECORATION_CAP:.0f}:1)")
    print(f"{'decoration':<16}" + "".join(f"{b.split('/')[1]:>8}" for b in BACKGROUNDS))
    for d in DECORATIONS:
        row = []
        for b in BACKGROUNDS:
            unders = representatives(art.opaque(b, 180))
            tops = representatives_rgba([p for p in art.pixels(d) if p[3]])
            value = max(ratio(luminance(over(t[:3], t[3] / 255.0 * deco_alpha, u)), luminance(u))
                        for u in unders for t in tops)
            row.append(value)
            if value > DECORATION_CAP:
                failures.append(f"decoration {d} over {b}: {value:.2f}:1, above {DECORATION_CAP:.0f}:1")
        print(f"{d.split('/')[1]:<16}" + "".join(f"{v:>8.2f}" for v in row))

    if failures:
        print()
        print("Under the mark:")
        for f in failures:
            print("  " + f)
    return 1 if failures and args.check else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except ArtError as e:
        print(f"hazard_contrast: {e}", file=sys.stderr)
        sys.exit(1)
