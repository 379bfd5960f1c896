"""The look of every prop, vehicle, person and house: low-poly models composed from the engine's
unit primitives (box, cylinder, cone, sphere, capsule).

Each function returns the list of child objects that draw a model, in the template's own space
(before the template's scale), standing on y = 0. A model keeps inside the box of its collider,
which levelgen.py gives it, so what the player sees is what the hole has to swallow; the game's
content check measures every eatable template against its collider and its triangle budget.

Sizes follow the primitives' unit shapes: a box is 1x1x1, a sphere 1 across, a cylinder or
capsule 1 across and 2 high, a cone 1 across at its base and 1 high.
"""
import math


def _part(mesh, color, pos, scale, rot=None, name=None):
    o = {"name": name or mesh, "position": [round(v, 4) for v in pos], "scale": [round(v, 4) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": list(color)}]}
    if rot:
        o["rotation"] = [round(v, 3) for v in rot]
    return o


def box(color, centre, size, name="Box", rot=None):
    return _part("Box", color, centre, size, rot, name)


def cyl(color, centre, radius, height, name="Cylinder", rot=None, rz=None):
    """A cylinder `height` long along y (or along x/z through `rot`), `radius` round; `rz` makes
    it oval (the radius along the local z axis)."""
    return _part("Cylinder", color, centre, (2 * radius, height / 2, 2 * (rz if rz is not None else radius)), rot, name)


def sphere(color, centre, size, name="Sphere"):
    """A sphere or an ellipsoid `size` across (a number or (x, y, z))."""
    s = size if isinstance(size, (tuple, list)) else (size, size, size)
    return _part("Sphere", color, centre, s, None, name)


def capsule(color, centre, radius, height, name="Capsule", rot=None):
    return _part("Capsule", color, centre, (2 * radius, height / 2, 2 * radius), rot, name)


def cone(color, base_y, radius, height, x=0.0, z=0.0, name="Cone"):
    return _part("Cone", color, (x, base_y + height / 2, z), (2 * radius, height, 2 * radius), None, name)


def rod_yz(color, p0, p1, thickness, x=0.0, name="Rod"):
    """A square rod from (y, z) = p0 to p1 in the plane x = `x` (frames of bicycles, braces)."""
    dy, dz = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dy, dz)
    # Turning about x by a takes +z to (0, -sin a, cos a).
    a = -math.degrees(math.atan2(dy, dz))
    return box(color, (x, (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2), (thickness, thickness, length), name, rot=(a, 0, 0))


def wheel(centre, radius, width, tyre, hub, name="Wheel"):
    """A wheel turning about x: the tyre and a hub cap on its outer side."""
    x, y, z = centre
    side = 1 if x >= 0 else -1
    return [cyl(tyre, (x, y, z), radius, width, name, rot=(0, 0, 90)),
            cyl(hub, (x + side * (width / 2 + 0.004), y, z), radius * 0.5, 0.01, name + "Hub", rot=(0, 0, 90))]


def shade(color, f):
    """The colour made lighter (f > 1) or darker (f < 1), alpha kept."""
    return [round(min(1.0, max(0.0, c * f)), 3) for c in color[:3]] + [color[3]]


# ---- street furniture

def traffic_cone(P):
    o, w = P['orange'], P['white']
    h0, h = 0.04, 0.64
    r = lambda y: 0.2 * (1 - (y - h0) / h)
    return [cyl(shade(o, 0.85), (0, 0.02, 0), 0.22, 0.04, "Foot"), cone(o, h0, 0.2, h, name="Cone"),
            cyl(w, (0, 0.26, 0), r(0.26) + 0.006, 0.07, "StripeLow"), cyl(w, (0, 0.46, 0), r(0.46) + 0.006, 0.05, "StripeHigh")]


def bin_(P):
    g = P['dgreen']
    return [cyl(g, (0, 0.4, 0), 0.27, 0.78, "Can"), cyl(shade(g, 1.25), (0, 0.6, 0), 0.28, 0.05, "Band"),
            cyl(P['dgray'], (0, 0.82, 0), 0.3, 0.06, "Lid"), box(P['dgray'], (0, 0.87, 0), (0.22, 0.04, 0.05), "Handle"),
            box(P['white'], (0, 0.45, 0.27), (0.16, 0.16, 0.01), "Sign")]


def hydrant(P):
    red, y = P['red'], P['yellow']
    return [cyl(shade(red, 0.8), (0, 0.03, 0), 0.18, 0.06, "Flange"), cyl(red, (0, 0.3, 0), 0.12, 0.5, "Body"),
            sphere(red, (0, 0.56, 0), (0.26, 0.2, 0.26), "Dome"), cyl(y, (0, 0.68, 0), 0.05, 0.08, "Nut"),
            cyl(y, (0.15, 0.4, 0), 0.05, 0.08, "NozzleR", rot=(0, 0, 90)), cyl(y, (-0.15, 0.4, 0), 0.05, 0.08, "NozzleL", rot=(0, 0, 90)),
            cyl(y, (0, 0.34, 0.14), 0.065, 0.07, "Pumper", rot=(90, 0, 0))]


def mailbox(P):
    b = P['blue']
    return [box(P['dgray'], (0, 0.3, 0), (0.08, 0.6, 0.08), "Post"), box(b, (0, 0.76, 0), (0.44, 0.32, 0.36), "Box"),
            cyl(b, (0, 0.92, 0), 0.18, 0.44, "Top", rot=(0, 0, 90), rz=0.18),
            box(P['black'], (0, 0.84, 0.181), (0.26, 0.03, 0.01), "Slot"), box(P['yellow'], (0, 0.68, 0.181), (0.3, 0.06, 0.01), "Stripe"),
            box(P['red'], (0.225, 0.95, 0.05), (0.01, 0.12, 0.08), "Flag")]


def bench(P):
    wood, metal = P['brown'], P['black']
    parts = [box(wood, (0, 0.42, z), (1.6, 0.05, 0.15), f"Seat{i}") for i, z in enumerate((-0.17, 0.0, 0.17))]
    parts += [box(wood, (0, y, -0.26), (1.6, 0.11, 0.04), f"Back{i}", rot=(-8, 0, 0)) for i, y in enumerate((0.58, 0.73))]
    for s, x in ((0, -0.68), (1, 0.68)):
        parts += [box(metal, (x, 0.2, 0.12), (0.06, 0.4, 0.06), f"LegF{s}"), box(metal, (x, 0.4, -0.24), (0.06, 0.8, 0.06), f"LegB{s}"),
                  box(metal, (x, 0.39, -0.05), (0.05, 0.04, 0.45), f"Rail{s}")]
    return parts


def street_lamp(P):
    metal, light = P['dgray'], P['yellow']
    return [cyl(metal, (0, 0.12, 0), 0.13, 0.24, "Base"), cyl(metal, (0, 1.4, 0), 0.055, 2.5, "Pole"),
            cyl(metal, (0, 2.62, 0), 0.08, 0.06, "Collar"), box(shade(light, 1.1), (0, 2.78, 0), (0.2, 0.26, 0.2), "Glass"),
            box(metal, (0, 2.64, 0), (0.26, 0.04, 0.26), "Sill"), cone(metal, 2.9, 0.15, 0.1, name="Cap")]


def bollard(P):
    m = P['dgray']
    return [cyl(m, (0, 0.02, 0), 0.12, 0.04, "Foot"), cyl(m, (0, 0.38, 0), 0.095, 0.72, "Post"),
            sphere(m, (0, 0.74, 0), (0.19, 0.1, 0.19), "Dome"), cyl(P['yellow'], (0, 0.6, 0), 0.1, 0.06, "Band")]


def flower_pot(P, flower):
    pot = P['terracotta']
    parts = [cyl(pot, (0, 0.14, 0), 0.28, 0.28, "Pot"), cyl(shade(pot, 1.15), (0, 0.3, 0), 0.32, 0.05, "Rim"),
             cyl(P['soil'], (0, 0.325, 0), 0.27, 0.02, "Soil"), sphere(P['leaf'], (0, 0.38, 0), (0.5, 0.18, 0.5), "Leaves")]
    for i in range(4):
        a = i * math.pi / 2 + 0.4
        parts.append(sphere(flower, (0.15 * math.cos(a), 0.44, 0.15 * math.sin(a)), 0.1, f"Flower{i}"))
    return parts


def barrel(P, color):
    return [cyl(color, (0, 0.49, 0), 0.33, 0.96, "Drum"), cyl(shade(color, 0.7), (0, 0.25, 0), 0.342, 0.04, "HoopLow"),
            cyl(shade(color, 0.7), (0, 0.75, 0), 0.342, 0.04, "HoopHigh"), cyl(shade(color, 0.85), (0, 0.975, 0), 0.29, 0.02, "Lid"),
            cyl(P['dgray'], (0.15, 0.99, 0.08), 0.04, 0.02, "Bung")]


def crate(P):
    wood, dark = P['tan'], P['brown']
    parts = [box(wood, (0, 0.4, 0), (0.74, 0.74, 0.74), "Box")]
    for i, (x, z) in enumerate(((-0.35, -0.35), (0.35, -0.35), (-0.35, 0.35), (0.35, 0.35))):
        parts.append(box(dark, (x, 0.4, z), (0.1, 0.8, 0.1), f"Corner{i}"))
    for s, z in ((0, 0.375), (1, -0.375)):
        parts.append(box(dark, (0, 0.4, z), (0.95, 0.08, 0.02), f"Brace{s}", rot=(0, 0, 45)))
        parts.append(box(dark, (0, 0.76, z), (0.7, 0.07, 0.02), f"Rim{s}"))
    return parts


def bicycle(P, color):
    tyre, m = P['black'], P['gray']
    parts = wheel((0, 0.31, 0.5), 0.3, 0.04, tyre, m, "WheelF") + wheel((0, 0.31, -0.5), 0.3, 0.04, tyre, m, "WheelB")
    parts += [rod_yz(color, (0.31, -0.5), (0.6, -0.12), 0.045, name="Stay"), rod_yz(color, (0.34, -0.08), (0.66, 0.36), 0.05, name="DownTube"),
              rod_yz(color, (0.62, -0.14), (0.66, 0.36), 0.045, name="TopTube"), rod_yz(color, (0.31, 0.5), (0.8, 0.38), 0.04, name="Fork"),
              rod_yz(color, (0.34, -0.08), (0.74, -0.18), 0.045, name="SeatTube"),
              box(P['black'], (0, 0.77, -0.2), (0.1, 0.04, 0.22), "Saddle"), box(P['black'], (0, 0.84, 0.38), (0.36, 0.03, 0.03), "Bar"),
              cyl(m, (0, 0.33, -0.08), 0.06, 0.06, "Crank", rot=(0, 0, 90))]
    return parts


def bush(P, flowers=None):
    a, b = P['darkleaf'], P['leaf']
    parts = [sphere(a, (0, 0.32, 0), (0.86, 0.62, 0.8), "Leaves"), sphere(b, (0.2, 0.42, 0.12), (0.46, 0.42, 0.46), "Tuft"),
             sphere(shade(a, 1.1), (-0.22, 0.36, -0.1), (0.44, 0.4, 0.44), "Tuft2")]
    if flowers:
        parts += [sphere(flowers, (0.3 * math.cos(k * 2.1), 0.55 + 0.05 * (k % 2), 0.3 * math.sin(k * 2.1)), 0.09, f"Bloom{k}") for k in range(3)]
    return parts


def road_sign(P):
    return [cyl(P['gray'], (0, 0.72, 0), 0.035, 1.44, "Post"), cyl(P['red'], (0, 1.5, 0.03), 0.28, 0.02, "Board", rot=(90, 0, 0)),
            cyl(P['white'], (0, 1.5, 0.045), 0.22, 0.01, "Face", rot=(90, 0, 0)), box(P['red'], (0, 1.5, 0.052), (0.3, 0.07, 0.005), "Mark")]


def kiosk(P, color):
    parts = [box(color, (0, 0.33, 0), (0.56, 0.66, 0.5), "Stand"), box(P['white'], (0, 0.68, 0.03), (0.58, 0.04, 0.52), "Counter"),
             box(shade(color, 0.7), (0, 0.45, 0.252), (0.4, 0.22, 0.005), "Panel")]
    for i, (x, z) in enumerate(((-0.27, -0.22), (0.27, -0.22), (-0.27, 0.24), (0.27, 0.24))):
        parts.append(box(P['white'], (x, 0.9, z), (0.035, 0.44, 0.035), f"Post{i}"))
    for i in range(4):
        parts.append(box(P['white'] if i % 2 else P['red'], (-0.225 + 0.15 * i, 1.1, 0.02), (0.15, 0.05, 0.58), f"Awning{i}", rot=(-12, 0, 0)))
    parts += [box(P['yellow'], (0, 1.17, -0.2), (0.4, 0.06, 0.08), "Sign"),
              sphere(P['pink'], (0.12, 0.78, 0.1), 0.1, "Scoop"), cone(P['tan'], 0.7, 0.04, 0.06, x=0.12, z=0.1, name="Wafer")]
    return parts


def tree(P):
    return [cyl(P['brown'], (0, 0.65, 0), 0.13, 1.3, "Trunk"), sphere(P['leaf'], (0, 1.65, 0), (1.4, 1.05, 1.4), "Crown"),
            sphere(shade(P['leaf'], 0.9), (0.12, 2.25, 0.05), (1.05, 0.8, 1.05), "CrownMid"),
            sphere(P['darkleaf'], (-0.05, 2.7, -0.05), (0.6, 0.55, 0.6), "Top")]


def pine(P):
    g = P['darkleaf']
    return [cyl(P['brown'], (0, 0.55, 0), 0.14, 1.1, "Trunk"), cone(g, 0.9, 0.74, 1.1, name="Tier1"),
            cone(shade(g, 1.12), 1.55, 0.58, 0.85, name="Tier2"), cone(shade(g, 1.25), 2.15, 0.4, 0.8, name="Tier3")]


# ---- people

def person(P, shirt, pants, skin, hair, style):
    """Legs and arms hang from groups at hip and shoulder height, so the walkers' animation can
    swing them; "Legs" and "Body" are the groups it bobs."""
    shoes = P['black']
    legs = {"name": "Legs", "position": [0, 0.8, 0], "children": []}
    for side, x in (("L", -0.09), ("R", 0.09)):
        legs["children"].append({"name": f"Leg{side}", "position": [x, 0, 0], "children": [
            box(pants, (0, -0.37, 0), (0.14, 0.74, 0.15), "Leg"), box(shoes, (0, -0.765, 0.04), (0.14, 0.07, 0.23), "Shoe")]})
    body = {"name": "Body", "position": [0, 0.8, 0], "children": [
        box(shirt, (0, 0.28, 0), (0.36, 0.48, 0.22), "Torso"), box(pants, (0, 0.04, 0), (0.34, 0.1, 0.21), "Belt"),
        sphere(skin, (0, 0.71, 0), 0.28, "Head"), box(skin, (0, 0.54, 0), (0.1, 0.06, 0.1), "Neck")]}
    if style == "long":
        body["children"].append(box(hair, (0, 0.68, -0.07), (0.3, 0.3, 0.14), "Hair"))
    if style == "skirt":
        body["children"].append(cone(pants, -0.2, 0.22, 0.3, name="Skirt"))
    body["children"].append(box(hair, (0, 0.83, -0.01), (0.3, 0.1 if style != "cap" else 0.06, 0.3), "Crown"))
    if style == "cap":
        body["children"].append(box(shirt, (0, 0.81, 0.13), (0.24, 0.03, 0.12), "Peak"))
    for side, x in (("L", -0.23), ("R", 0.23)):
        body["children"].append({"name": f"Arm{side}", "position": [x, 0.48, 0], "children": [
            box(shirt, (0, -0.17, 0), (0.1, 0.36, 0.12), "Sleeve"), box(skin, (0, -0.42, 0), (0.085, 0.16, 0.1), "Hand")]})
    return [legs, body]


# ---- vehicles

def car(P, color, kind):
    """A small car: body, a cabin with glass all round, wheels, lights and bumpers; `kind` adds a
    taxi sign, a police light bar or a roof box."""
    glass, dark = P['glass'], P['black']
    parts = [box(color, (0, 0.25, 0.02), (0.78, 0.24, 1.56), "Body"), box(color, (0, 0.48, -0.1), (0.68, 0.22, 0.82), "Cabin"),
             box(glass, (0, 0.48, 0.315), (0.6, 0.17, 0.02), "Windshield"), box(glass, (0, 0.48, -0.515), (0.58, 0.16, 0.02), "RearWindow"),
             box(glass, (0.345, 0.48, -0.1), (0.01, 0.15, 0.7), "WindowR"), box(glass, (-0.345, 0.48, -0.1), (0.01, 0.15, 0.7), "WindowL"),
             box(dark, (0, 0.15, 0.79), (0.8, 0.07, 0.04), "BumperF"), box(dark, (0, 0.15, -0.77), (0.8, 0.07, 0.04), "BumperB"),
             box(P['light'], (0.26, 0.3, 0.8), (0.14, 0.06, 0.01), "LampR"), box(P['light'], (-0.26, 0.3, 0.8), (0.14, 0.06, 0.01), "LampL"),
             box(P['red'], (0.27, 0.3, -0.76), (0.12, 0.05, 0.01), "TailR"), box(P['red'], (-0.27, 0.3, -0.76), (0.12, 0.05, 0.01), "TailL")]
    for side, x in (("R", 0.36), ("L", -0.36)):
        for end, z in (("F", 0.5), ("B", -0.46)):
            parts += wheel((x, 0.12, z), 0.12, 0.06, dark, P['gray'], f"Wheel{end}{side}")
    if kind == "taxi":
        parts.append(box(P['white'], (0, 0.62, -0.1), (0.24, 0.05, 0.1), "TaxiSign"))
    elif kind == "police":
        parts += [box(P['blue'], (-0.08, 0.615, -0.1), (0.14, 0.04, 0.08), "BeaconB"), box(P['red'], (0.08, 0.615, -0.1), (0.14, 0.04, 0.08), "BeaconR")]
    elif kind == "roofbox":
        parts.append(box(P['dgray'], (0, 0.61, -0.15), (0.46, 0.05, 0.5), "RoofBox"))
    return parts


def van(P, color, cab_color):
    glass, dark = P['glass'], P['black']
    parts = [box(color, (0, 0.5, -0.24), (0.88, 0.76, 1.46), "Cargo"), box(cab_color, (0, 0.36, 0.72), (0.88, 0.48, 0.5), "Cab"),
             box(cab_color, (0, 0.66, 0.62), (0.86, 0.14, 0.3), "CabRoof"),
             box(glass, (0, 0.55, 0.975), (0.74, 0.18, 0.02), "Windshield"), box(glass, (0.442, 0.5, 0.72), (0.01, 0.18, 0.34), "WindowR"),
             box(glass, (-0.442, 0.5, 0.72), (0.01, 0.18, 0.34), "WindowL"), box(shade(color, 0.85), (0, 0.5, -0.975), (0.84, 0.68, 0.01), "Doors"),
             box(dark, (0, 0.14, 0.98), (0.9, 0.07, 0.04), "Bumper"), box(P['light'], (0.3, 0.3, 0.975), (0.14, 0.07, 0.01), "LampR"),
             box(P['light'], (-0.3, 0.3, 0.975), (0.14, 0.07, 0.01), "LampL"), box(P['red'], (0.36, 0.25, -0.98), (0.08, 0.12, 0.01), "TailR"),
             box(P['red'], (-0.36, 0.25, -0.98), (0.08, 0.12, 0.01), "TailL"), box(cab_color, (0.445, 0.55, -0.24), (0.01, 0.2, 1.2), "StripeR"),
             box(cab_color, (-0.445, 0.55, -0.24), (0.01, 0.2, 1.2), "StripeL")]
    for side, x in (("R", 0.4), ("L", -0.4)):
        for end, z in (("F", 0.62), ("B", -0.62)):
            parts += wheel((x, 0.12, z), 0.12, 0.07, dark, P['gray'], f"Wheel{end}{side}")
    return parts


def bus(P, color):
    glass, dark = P['glass'], P['black']
    parts = [box(color, (0, 0.6, 0), (0.98, 0.9, 2.46), "Body"), box(P['white'], (0, 1.07, 0), (0.9, 0.06, 2.3), "Roof"),
             box(glass, (0.492, 0.82, -0.05), (0.01, 0.28, 2.1), "WindowsR"), box(glass, (-0.492, 0.82, -0.05), (0.01, 0.28, 2.1), "WindowsL"),
             box(glass, (0, 0.78, 1.232), (0.86, 0.42, 0.01), "Windshield"), box(glass, (0, 0.85, -1.232), (0.8, 0.24, 0.01), "RearWindow"),
             box(dark, (0.493, 0.5, 0.95), (0.01, 0.66, 0.3), "Door"), box(P['orange'], (0, 1.0, 1.235), (0.6, 0.09, 0.01), "Route"),
             box(dark, (0, 0.2, 1.24), (0.98, 0.1, 0.03), "BumperF"), box(dark, (0, 0.2, -1.24), (0.98, 0.1, 0.03), "BumperB"),
             box(P['light'], (0.36, 0.34, 1.236), (0.14, 0.07, 0.01), "LampR"), box(P['light'], (-0.36, 0.34, 1.236), (0.14, 0.07, 0.01), "LampL"),
             box(shade(color, 0.8), (0, 0.44, 0), (1.0, 0.05, 2.44), "Stripe")]
    for side, x in (("R", 0.44), ("L", -0.44)):
        for end, z in (("F", 0.8), ("B", -0.8)):
            parts += wheel((x, 0.14, z), 0.14, 0.08, dark, P['gray'], f"Wheel{end}{side}")
    return parts


def truck(P, cab_color, box_color):
    glass, dark = P['glass'], P['black']
    parts = [box(dark, (0, 0.2, -0.1), (0.8, 0.12, 2.5), "Chassis"), box(cab_color, (0, 0.57, 1.04), (0.98, 0.78, 0.6), "Cab"),
             box(glass, (0, 0.75, 1.342), (0.82, 0.26, 0.01), "Windshield"), box(glass, (0.492, 0.75, 1.08), (0.01, 0.24, 0.36), "WindowR"),
             box(glass, (-0.492, 0.75, 1.08), (0.01, 0.24, 0.36), "WindowL"), box(dark, (0, 0.36, 1.343), (0.5, 0.16, 0.01), "Grille"),
             box(box_color, (0, 0.7, -0.32), (0.98, 0.96, 1.96), "Box"), box(shade(box_color, 0.8), (0, 0.7, -1.302), (0.9, 0.86, 0.01), "Doors"),
             box(P['light'], (0.36, 0.32, 1.343), (0.14, 0.08, 0.01), "LampR"), box(P['light'], (-0.36, 0.32, 1.343), (0.14, 0.08, 0.01), "LampL"),
             box(dark, (0, 0.17, 1.35), (1.0, 0.08, 0.02), "Bumper"), box(P['red'], (0.4, 0.3, -1.3), (0.1, 0.08, 0.01), "TailR"),
             box(P['red'], (-0.4, 0.3, -1.3), (0.1, 0.08, 0.01), "TailL")]
    for side, x in (("R", 0.44), ("L", -0.44)):
        for end, z in (("F", 0.9), ("M", -0.55), ("B", -0.95)):
            parts += wheel((x, 0.14, z), 0.14, 0.09, dark, P['gray'], f"Wheel{end}{side}")
    return parts


def container(P, color):
    rib = shade(color, 0.78)
    parts = [box(color, (0, 0.6, 0), (1.06, 1.14, 2.8), "Box"), box(rib, (0, 0.6, 1.405), (1.0, 1.08, 0.01), "Doors"),
             box(P['dgray'], (0, 0.6, 1.412), (0.02, 1.08, 0.01), "Seam")]
    for i in range(5):
        z = -1.1 + 0.55 * i
        parts += [box(rib, (0.535, 0.6, z), (0.01, 1.1, 0.12), f"RibR{i}"), box(rib, (-0.535, 0.6, z), (0.01, 1.1, 0.12), f"RibL{i}")]
    for i, x in enumerate((-0.2, 0.2)):
        parts.append(box(P['gray'], (x, 0.6, 1.415), (0.03, 1.0, 0.02), f"Bar{i}"))
    for i, (x, y, z) in enumerate(((0.5, 0.05, 1.37), (-0.5, 0.05, 1.37), (0.5, 1.15, 1.37), (-0.5, 1.15, 1.37),
                                   (0.5, 0.05, -1.37), (-0.5, 0.05, -1.37), (0.5, 1.15, -1.37), (-0.5, 1.15, -1.37))):
        parts.append(box(P['dgray'], (x, y, z), (0.08, 0.1, 0.08), f"Corner{i}"))
    return parts


def trailer(P, color):
    dark = P['black']
    return [box(color, (0, 0.42, -0.1), (0.78, 0.44, 1.4), "Bed"), box(shade(color, 0.8), (0, 0.66, -0.1), (0.8, 0.05, 1.42), "Rim"),
            box(dark, (0, 0.2, 0.66), (0.1, 0.08, 0.2), "Hitch")] + \
        wheel((0.36, 0.14, -0.2), 0.14, 0.07, dark, P['gray'], "WheelR") + wheel((-0.36, 0.14, -0.2), 0.14, 0.07, dark, P['gray'], "WheelL")


# ---- buildings

def house_visuals(P, size, body, roof, facing, style, rng, shop=False, back=False):
    """A house `size` = (w, h, d) standing on its centre: a block, windows on its street side, a
    door or a shop front, and a roof (gable, flat with a parapet, or stepped).
    `facing` is the street side's direction, (fx, fz) with one of them 0."""
    w, h, d = size
    fx, fz = facing
    face_w = w if fz else d          # the street face's width
    half_depth = (d if fz else w) / 2  # from the centre out to the street face

    def at(u, y, out, sign):
        """A point on the street face (sign 1) or the back face (sign -1): u along the face, y
        up, `out` in front of it."""
        n = sign * (half_depth + out)
        return (u, y, fz * n) if fz else (fx * n, y, u)

    def flat_on_face(color, u, y, width, height, depth, name, sign=1):
        size3 = (width, height, depth) if fz else (depth, height, width)
        return box(color, at(u, y, depth / 2, sign), size3, name)

    parts = [box(body, (0, h / 2, 0), (w, h, d), "Block")]
    frame, glass = P['white'], P['window']
    rows = [1.3 + 2.1 * f for f in range(6) if 1.3 + 2.1 * f < h - 0.8]
    cols = max(1, int(face_w // 2.0))
    door_c = cols // 2
    door_u = (door_c - (cols - 1) / 2) * face_w / cols
    for sign in ((1, -1) if back else (1,)):
        tag = "" if sign > 0 else "Back"
        for f, y in enumerate(rows):
            if f == 0 and shop and sign > 0:
                continue
            for c in range(cols):
                if f == 0 and c == door_c and sign > 0:
                    continue
                u = (c - (cols - 1) / 2) * face_w / cols
                lit = rng.random() < 0.15
                parts.append(flat_on_face(frame, u, y, 0.95, 1.15, 0.05, f"{tag}Frame{f}_{c}", sign))
                parts.append(flat_on_face(P['lit'] if lit else glass, u, y, 0.75, 0.95, 0.08, f"{tag}Window{f}_{c}", sign))
    if shop:
        parts.append(flat_on_face(glass, 0, 1.1, face_w * 0.7, 1.5, 0.06, "ShopWindow"))
        parts.append(flat_on_face(frame, 0, 2.05, face_w * 0.74, 0.3, 0.08, "ShopSign"))
        awning = rng.choice([P['red'], P['teal'], P['blue'], P['yellow']])
        a = flat_on_face(awning, 0, 2.4, face_w * 0.78, 0.08, 0.9, "Awning")
        # Tilted down away from the wall.
        a["rotation"] = [10 * fz, 0, 0] if fz else [0, 0, -10 * fx]
        parts.append(a)
    else:
        parts.append(flat_on_face(P['door'], door_u, 0.9, 0.9, 1.8, 0.07, "Door"))
        parts.append(flat_on_face(frame, door_u, 1.85, 1.1, 0.12, 0.1, "Lintel"))
    if style == "gable":
        # A box turned 45 degrees about the ridge, half sunk into the block: a pitched roof whose
        # eaves overhang the walls a little.
        if fz:
            s = (d + 0.6) / math.sqrt(2)
            parts.append(box(roof, (0, h, 0), (w + 0.3, s, s), "Roof", rot=(45, 0, 0)))
        else:
            s = (w + 0.6) / math.sqrt(2)
            parts.append(box(roof, (0, h, 0), (s, s, d + 0.3), "Roof", rot=(0, 0, 45)))
        # The chimney stands on the back slope, where the roof is (half_depth + 0.3 - slope) high.
        slope = half_depth * 0.35
        top = h + half_depth + 0.3 - slope
        ridge = (w if fz else d) * 0.25
        cx, cz = (ridge, -fz * slope) if fz else (-fx * slope, ridge)
        parts.append(box(P['brick'], (cx, top, cz), (0.45, 1.6, 0.45), "Chimney"))
    elif style == "flat":
        parts.append(box(shade(body, 0.85), (0, h + 0.05, 0), (w + 0.1, 0.1, d + 0.1), "Roof"))
        for i, (cx, cz, sx, sz) in enumerate(((0, d / 2, w, 0.2), (0, -d / 2, w, 0.2), (w / 2, 0, 0.2, d), (-w / 2, 0, 0.2, d))):
            parts.append(box(shade(body, 0.75), (cx, h + 0.25, cz), (sx + 0.1, 0.4, sz + 0.1), f"Parapet{i}"))
        parts.append(box(P['gray'], (-w * 0.2, h + 0.4, 0), (1.2, 0.7, 1.0), "Vent"))
    else:  # stepped: a smaller storey on top of the block
        parts.append(box(shade(body, 0.85), (0, h + 0.05, 0), (w + 0.2, 0.1, d + 0.2), "Roof"))
        parts.append(box(shade(body, 0.95), (0, h + 0.8, 0), (w * 0.55, 1.5, d * 0.55), "Penthouse"))
        parts.append(box(roof, (0, h + 1.6, 0), (w * 0.6, 0.12, d * 0.6), "Cap"))
    return parts
