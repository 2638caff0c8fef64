#!/usr/bin/env python3
"""Writes the penguins' skeleton files from one rig, so every skeleton shares the same bones,
parts and palettes. Run it after changing a pose or an animation: python3 generate.py"""

import json
import os

SKINS = [str(n) for n in range(6)]  # the shop's skins: one palette each
ART = "art/penguin/"


def key(t, curve="smooth", **values):
    k = {"time": round(t, 4)}
    k.update({n: round(v, 3) for n, v in values.items()})
    if curve != "linear":
        k["curve"] = curve
    return k


def rot(*pairs, curve="smooth"):
    return {"rotate": [key(t, curve, value=v) for t, v in pairs]}


def move(*triples, curve="smooth"):
    return {"translate": [key(t, curve, x=x, y=y) for t, x, y in triples]}


def scale(*triples, curve="smooth"):
    return {"scale": [key(t, curve, x=x, y=y) for t, x, y in triples]}


def swap(*pairs):
    return [{"time": round(t, 4), "attachment": a} for t, a in pairs]


def channels(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def animation(duration, bones, slots=None):
    a = {"duration": duration, "bones": bones}
    if slots:
        a["slots"] = slots
    return a


def both_eyes(*pairs):
    return {"eyeL": swap(*pairs), "eyeR": swap(*pairs)}


# The right side is the left side seen in a mirror: names swap, rotations and x offsets turn.
def mirror(anim):
    def other(name):
        if name.endswith("L"):
            return name[:-1] + "R"
        if name.endswith("R"):
            return name[:-1] + "L"
        return name

    bones = {}
    for bone, chans in anim["bones"].items():
        out = {}
        for ch, keys in chans.items():
            ks = []
            for k in keys:
                k = dict(k)
                if ch == "rotate":
                    k["value"] = -k["value"]
                if ch == "translate":
                    k["x"] = -k["x"]
                ks.append(k)
            out[ch] = ks
        bones[other(bone)] = out
    m = dict(anim)
    m["bones"] = bones
    if "slots" in anim:
        m["slots"] = {other(s): v for s, v in anim["slots"].items()}
    return m


def rig(name, size, pixels_per_unit, extra_slots_back=(), extra_slots_front=(), extra_attachments=None,
        extra_bones=()):
    """The penguin: origin between its feet, y up; size scales every placement."""
    s = size

    def bone(n, parent=None, x=0, y=0, rotation=0):
        b = {"name": n}
        if parent:
            b["parent"] = parent
        if x:
            b["x"] = round(x * s, 3)
        if y:
            b["y"] = round(y * s, 3)
        if rotation:
            b["rotation"] = rotation
        return b

    def att(image, w, h, x=0, y=0, rotation=0):
        a = {"image": image, "width": round(w * s, 3), "height": round(h * s, 3)}
        if x:
            a["x"] = round(x * s, 3)
        if y:
            a["y"] = round(y * s, 3)
        if rotation:
            a["rotation"] = rotation
        return a

    skinned = lambda part: ART + part + "_{palette}.png"
    plain = lambda part: ART + part + ".png"

    bones = [
        bone("root"),
        bone("body", "root", 0, 14),
        bone("head", "body", 0, 148),
        bone("eyeL", "head", -24, 46),
        bone("eyeR", "head", 24, 46),
        bone("beak", "head", 0, 24),
        bone("flipperL", "body", -60, 118, -12),
        bone("flipperR", "body", 60, 118, 12),
        bone("footL", "root", -30, 12),
        bone("footR", "root", 30, 12),
        bone("scarf", "body", 0, 134),
        bone("scarfTail", "scarf", 32, -4, -6),
    ]
    for b in extra_bones:
        bones.append(bone(*b))

    attachments = {
        "body": att(skinned("body"), 150, 170, 0, 85),
        "belly": att(skinned("belly"), 110, 130, 0, 68),
        "head": att(skinned("head"), 140, 124, 0, 44),
        "eye_open": att(plain("eye_open"), 28, 34),
        "eye_closed": att(plain("eye_closed"), 28, 14, 0, -2),
        "eye_wide": att(plain("eye_wide"), 32, 38),
        "beak": att(skinned("beak"), 44, 30),
        "beak_open": att(skinned("beak_open"), 44, 38, 0, -4),
        "flipper_l": att(skinned("flipper"), 44, 104, 0, -46),
        "flipper_r": att(skinned("flipper"), -44, 104, 0, -46),
        "foot_l": att(skinned("foot"), 60, 30, -8, 2),
        "foot_r": att(skinned("foot"), -60, 30, 8, 2),
        "scarf": att(skinned("scarf"), 128, 34),
        "scarf_tail": att(skinned("scarf_tail"), 30, 54, 2, -24),
    }
    for n, a in (extra_attachments or {}).items():
        attachments[n] = att(*a)

    def slot(n, b, a):
        return {"name": n, "bone": b, "attachment": a}

    slots = [slot(*x) for x in extra_slots_back] + [
        slot("footL", "footL", "foot_l"),
        slot("footR", "footR", "foot_r"),
        slot("body", "body", "body"),
        slot("belly", "body", "belly"),
        slot("flipperL", "flipperL", "flipper_l"),
        slot("flipperR", "flipperR", "flipper_r"),
        slot("scarf", "scarf", "scarf"),
        slot("scarfTail", "scarfTail", "scarf_tail"),
        slot("head", "head", "head"),
        slot("eyeL", "eyeL", "eye_open"),
        slot("eyeR", "eyeR", "eye_open"),
        slot("beak", "beak", "beak"),
    ] + [slot(*x) for x in extra_slots_front]

    return {
        "name": name,
        "pixelsPerUnit": pixels_per_unit,
        "bones": bones,
        "slots": slots,
        "attachments": attachments,
        "skins": [{"name": n, "palette": n} for n in SKINS],
        "size": s,
    }


# --- the player's penguin ---------------------------------------------------------------------
# The idle is played four times faster than written, so it is written slow.
def penguin_animations():
    idle = animation(4.0, {
        "body": scale((0, 1, 1), (1, 1.035, 0.965), (2, 1, 1), (3, 1.035, 0.965), (4, 1, 1)),
        "head": channels(rot((0, 0), (1, 2.5), (2, 0), (3, -2.5), (4, 0)),
                         move((0, 0, 0), (1, 0, -3), (2, 0, 0), (3, 0, -3), (4, 0, 0))),
        "flipperL": rot((0, 0), (1, -6), (2, 0), (3, -6), (4, 0)),
        "flipperR": rot((0, 0), (1, 6), (2, 0), (3, 6), (4, 0)),
        "scarfTail": rot((0, 0), (1, 5), (2, 0), (3, -4), (4, 0)),
    }, both_eyes((0, "eye_open"), (3.2, "eye_closed"), (3.6, "eye_open")))

    # Pushing off the left wall: squashed against it, then stretched toward the right.
    left = animation(0.5, {
        "body": channels(scale((0, 1, 1), (0.06, 0.82, 1.12), (0.16, 1.16, 0.9), (0.32, 0.97, 1.03), (0.5, 1, 1)),
                         rot((0, 0), (0.06, 8), (0.16, -14), (0.34, -4), (0.5, 0))),
        "head": rot((0, 0), (0.08, 10), (0.2, -6), (0.5, 0)),
        "flipperL": rot((0, 0), (0.08, -105), (0.22, -60), (0.5, 0)),
        "flipperR": rot((0, 0), (0.08, 70), (0.22, 40), (0.5, 0)),
        "footL": rot((0, 0), (0.06, 30), (0.2, -10), (0.5, 0)),
        "footR": rot((0, 0), (0.1, -20), (0.5, 0)),
        "scarfTail": rot((0, 0), (0.16, -40), (0.35, -10), (0.5, 0)),
    }, both_eyes((0, "eye_closed"), (0.14, "eye_open")))

    bump = animation(0.55, {
        "body": scale((0, 1, 1), (0.06, 1.22, 0.8), (0.16, 0.88, 1.16), (0.28, 1.06, 0.95), (0.4, 0.98, 1.02),
                      (0.55, 1, 1)),
        "head": move((0, 0, 0), (0.06, 0, -8), (0.16, 0, 10), (0.3, 0, 0)),
        "flipperL": rot((0, 0), (0.08, -70), (0.2, -40), (0.45, 0)),
        "flipperR": rot((0, 0), (0.08, 70), (0.2, 40), (0.45, 0)),
        "footL": rot((0, 0), (0.08, -15), (0.3, 0)),
        "footR": rot((0, 0), (0.08, 15), (0.3, 0)),
        "scarfTail": rot((0, 0), (0.1, 25), (0.25, -15), (0.45, 0)),
    }, dict(both_eyes((0, "eye_wide"), (0.36, "eye_open")), beak=swap((0, "beak_open"), (0.36, "beak"))))

    # Arriving with its feet splayed out, then tucking them in.
    feet = animation(0.9, {
        "footL": channels(rot((0, -40), (0.5, -40), (0.9, 0)), move((0, -14, 4), (0.5, -14, 4), (0.9, 0, 0))),
        "footR": channels(rot((0, 40), (0.5, 40), (0.9, 0)), move((0, 14, 4), (0.5, 14, 4), (0.9, 0, 0))),
        "flipperL": rot((0, -45), (0.3, -30), (0.5, -45), (0.9, 0)),
        "flipperR": rot((0, 45), (0.3, 30), (0.5, 45), (0.9, 0)),
        "body": scale((0, 1.06, 0.94), (0.25, 0.97, 1.04), (0.5, 1.03, 0.97), (0.9, 1, 1)),
        "head": rot((0, 0), (0.3, -5), (0.6, 4), (0.9, 0)),
    }, both_eyes((0, "eye_open"), (0.55, "eye_closed"), (0.7, "eye_open")))

    return {"leftdeflection": left, "rightdeflection": mirror(left), "bump": bump, "idle": idle,
            "feetoutside": feet}


# --- the trapped penguin: frozen in a block of ice, with several looks ---------------------------
ICE = "art/skeletons/"


def trapped():
    r = rig("trapped_penguin", 0.8, 256,
            extra_slots_back=[("iceBack", "ice", "ice_back")],
            extra_slots_front=[("iceFront", "ice", "ice_front")],
            extra_bones=[("ice", "root", 0, 150)],
            extra_attachments={"ice_back": (ICE + "ice_back.png", 250, 320), "ice_front": (ICE + "ice_front.png", 250, 320)})
    hug = {"flipperL": rot((0, 16)), "flipperR": rot((0, -16))}
    r["animations"] = {
        "shiver": animation(0.3, dict(hug, body=rot((0, -2.5), (0.075, 2.5), (0.15, -2.5), (0.225, 2.5), (0.3, -2.5),
                                                     curve="linear"),
                                      head=rot((0, 2), (0.15, -2), (0.3, 2), curve="linear")),
                            dict(both_eyes((0, "eye_closed")), beak=swap((0, "beak_open")))),
        "help": animation(0.8, {
            "flipperR": rot((0, 150), (0.2, 125), (0.4, 150), (0.6, 125), (0.8, 150)),
            "flipperL": rot((0, 10), (0.4, 4), (0.8, 10)),
            "body": rot((0, 3), (0.4, -3), (0.8, 3)),
            "head": rot((0, -4), (0.4, 4), (0.8, -4)),
        }, dict(both_eyes((0, "eye_wide")), beak=swap((0, "beak_open"), (0.2, "beak"), (0.4, "beak_open"),
                                                       (0.6, "beak")))),
        "knock": animation(0.7, {
            # Knocking on the ice in front of it: the flipper swings across the belly.
            "flipperL": rot((0, 20), (0.12, 58), (0.22, 36), (0.34, 58), (0.44, 36), (0.7, 20)),
            "head": rot((0, 0), (0.12, 6), (0.34, 6), (0.7, 0)),
            "body": move((0, 0, 0), (0.12, -3, 0), (0.34, -3, 0), (0.7, 0, 0)),
        }, both_eyes((0, "eye_open"), (0.5, "eye_closed"), (0.6, "eye_open"))),
        "doze": animation(2.4, dict(hug, body=scale((0, 1, 1), (1.2, 1.04, 0.97), (2.4, 1, 1)),
                                    head=rot((0, 8), (1.2, 11), (2.4, 8))),
                          both_eyes((0, "eye_closed"))),
    }
    return r


# --- the small penguin of the rescue bar (drawn in the UI, canvas units) -----------------------
def mini():
    r = rig("mini_penguin", 0.34, 256)
    r["animations"] = {
        "jump": animation(0.6, {
            "body": scale((0, 1, 1), (0.12, 1.16, 0.82), (0.24, 0.9, 1.12), (0.42, 1, 1), (0.5, 1.12, 0.88), (0.6, 1, 1)),
            "root": move((0, 0, 0), (0.12, 0, 0), (0.3, 0, 46), (0.48, 0, 0)),
            "flipperL": rot((0, 0), (0.24, -90), (0.46, -10), (0.6, 0)),
            "flipperR": rot((0, 0), (0.24, 90), (0.46, 10), (0.6, 0)),
            "footL": rot((0, 0), (0.26, 20), (0.46, 0)),
            "footR": rot((0, 0), (0.26, -20), (0.46, 0)),
        }, both_eyes((0, "eye_open"), (0.14, "eye_closed"), (0.28, "eye_wide"), (0.5, "eye_open"))),
        "walk": animation(0.5, {
            "body": channels(rot((0, -7), (0.25, 7), (0.5, -7)),
                             move((0, 0, 0), (0.125, 0, 5), (0.25, 0, 0), (0.375, 0, 5), (0.5, 0, 0))),
            "footL": move((0, 0, 6), (0.125, 0, 0), (0.25, 0, 0), (0.375, 0, 0), (0.5, 0, 6)),
            "footR": move((0, 0, 0), (0.125, 0, 0), (0.25, 0, 6), (0.375, 0, 0), (0.5, 0, 0)),
            "flipperL": rot((0, -8), (0.25, 8), (0.5, -8)),
            "flipperR": rot((0, -8), (0.25, 8), (0.5, -8)),
            "head": rot((0, 4), (0.25, -4), (0.5, 4)),
        }),
    }
    return r


# --- the menu's two decorative penguins ---------------------------------------------------------
def blink(period):
    return animation(period, {}, both_eyes((0, "eye_open"), (period - 0.18, "eye_closed"), (period, "eye_open")))


def menu_wave():
    r = rig("menu_wave_penguin", 1.3, 256)
    r["animations"] = {
        "wave": animation(1.2, {
            "flipperR": rot((0, 135), (0.3, 165), (0.6, 135), (0.9, 165), (1.2, 135)),
            "flipperL": rot((0, -8), (0.6, -14), (1.2, -8)),
            "head": rot((0, -3), (0.6, 5), (1.2, -3)),
            "body": channels(rot((0, 2), (0.6, -2), (1.2, 2)),
                             scale((0, 1, 1), (0.3, 1.02, 0.98), (0.6, 1, 1), (0.9, 1.02, 0.98), (1.2, 1, 1))),
            "scarfTail": rot((0, -4), (0.6, 6), (1.2, -4)),
        }),
        "blink": blink(2.6),
    }
    return r


def menu_slide():
    r = rig("menu_slide_penguin", 1.0, 256,
            extra_slots_back=[("snowBack", "snowBack", "snow")],
            extra_slots_front=[("snowFront", "snowFront", "snow")],
            extra_bones=[("snowBack", None, -40, -8), ("snowFront", None, -10, -22)],
            extra_attachments={"snow": (ICE + "snow_puff.png", 90, 60)})
    # Lying on its belly, head first to the right: the rig is turned a quarter turn.
    r["bones"][0]["rotation"] = -80
    r["bones"][0]["y"] = 60
    puff = lambda phase: scale((0, 0.6, 0.6), (0.4 * phase, 0.6, 0.6), (0.4 * phase + 0.4, 1.2, 1.1),
                               (0.4 * phase + 0.8, 0.6, 0.6))
    r["animations"] = {
        "slide": animation(0.8, {
            "root": move((0, 0, 0), (0.4, 0, 4), (0.8, 0, 0)),
            "flipperL": rot((0, -160), (0.4, -150), (0.8, -160)),
            "flipperR": rot((0, 160), (0.4, 150), (0.8, 160)),
            "footL": rot((0, 20), (0.2, -20), (0.4, 20), (0.6, -20), (0.8, 20)),
            "footR": rot((0, -20), (0.2, 20), (0.4, -20), (0.6, 20), (0.8, -20)),
            "head": rot((0, 72), (0.4, 68), (0.8, 72)),
            "scarfTail": rot((0, 100), (0.2, 85), (0.4, 100), (0.6, 85), (0.8, 100)),
            "snowBack": channels(puff(0), move((0, 0, 0), (0.8, 0, -30))),
            "snowFront": channels(scale((0, 1.1, 1), (0.4, 0.6, 0.6), (0.8, 1.1, 1)), move((0, 0, 0), (0.8, 0, -20))),
        }),
        "blink": blink(3.0),
    }
    return r


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    penguin = rig("penguin", 1.0, 256)
    penguin["animations"] = penguin_animations()
    files = {"penguin.json": penguin, "trapped_penguin.json": trapped(), "mini_penguin.json": mini(),
             "menu_wave_penguin.json": menu_wave(), "menu_slide_penguin.json": menu_slide()}
    manifest = []
    for name, data in files.items():
        skeleton = "skeletons/" + data["name"]
        manifest.append({"address": skeleton, "type": "skeleton", "path": "skeletons/" + name})
        # The player's animations come once per skin, filed under the skin's number; the others
        # wear whatever skin their skeleton is given.
        per_skin = data["name"] == "penguin"
        for anim in data["animations"]:
            for skin in (SKINS if per_skin else [None]):
                entry = {"address": data["name"] + ("/" + skin if skin else "") + "/" + anim, "type": "animation",
                         "path": "skeletons/" + name, "skeleton": skeleton, "animation": anim,
                         "labels": [skin] if skin else [data["name"]]}
                if skin:
                    entry["skin"] = skin
                manifest.append(entry)
        # Animations are written for the full-size rig.
        s = data.pop("size")
        for anim in data["animations"].values():
            for chans in anim["bones"].values():
                for k in chans.get("translate", []):
                    k["x"], k["y"] = round(k["x"] * s, 3), round(k["y"] * s, 3)
        # Slots that start empty carry no attachment.
        for slot in data["slots"]:
            if slot["attachment"] is None:
                del slot["attachment"]
        with open(os.path.join(here, name), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    with open(os.path.join(here, "..", "manifest", "skeletons.json"), "w") as f:
        f.write('{"assets": [\n')
        f.write(",\n".join("  " + json.dumps(e) for e in manifest))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
