"""Street life of a level: paths, walkers, cars and spawners, and the road meshes laid along paths.

levelgen.py hands over the level's roads: a list of dicts
  {"name": str, "points": [[x, z], ...] centre-line control points on the ground,
   "width": carriageway width, "pavement": pavement width on each side, "loop": bool}.

Each road becomes a path object (PathCreator through its points) with children that lay meshes
along it: the carriageway and the kerbs stretched over it, centre-line dashes and fences filled
along it. Kerbs, dashes and fences stop where another road crosses. Walkers follow paths along
each pavement (the two sides walk opposite ways), a closed car route runs up one lane
of the longest road and back down the other, and spawners keep both streams coming.

The walker and car templates (Walker*, Driver*, TrailerTruck) are written here from the
Person*/Car*/Van looks that levelgen.py has just written.
"""
import json, math, os, random
import models
from palette import P

# When True, the road surfaces come from objects() and levelgen.py draws no flat road planes.
DRAWS_ROADS = True

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
ROAD = [0.333, 0.345, 0.373, 1.0]
KERB = [0.85, 0.86, 0.88, 1.0]
LINE = [0.984, 0.984, 0.984, 1.0]
FENCE = [0.96, 0.96, 0.94, 1.0]
# Each walk's spawner sends a walker every spawn time to spawn time + 1.5 s while fewer than its
# count of its own are about, by level: the first level's one street stays busy (its walkers pay
# for the first upgrades), the later towns with three and four roads are kept from becoming a
# stream of people to chase instead of the town.
WALK_SPAWN = {1: (3.0, 3)}
WALK_SPAWN_LATER = (5.0, 2)
WALKERS = ["Walker", "Walker2", "Walker3", "Walker4", "Walker5", "Walker6"]
DRIVERS = ["Driver", "Driver2", "Driver3", "Driver4", "Driver5", "Driver6"]
CONTROL_LENGTH = 0.3  # the path component's default: where automatic controls sit


# ---- the curve, as the path component draws it (anchors with automatic controls)

# How far a car placed at load stays from the hole's start spot (x, z): a truck and its trailer
# are about 8 m long, and the hole starts at a radius of a metre or two.
HOLE_CLEARANCE = 9.0


def _norm(v):
    l = math.hypot(v[0], v[1])
    return (v[0] / l, v[1] / l) if l > 1e-5 else (0.0, 0.0)


def _bezier(anchors, closed):
    n = len(anchors)
    ctrl = []
    for i, a in enumerate(anchors):
        has_prev, has_next = closed or i > 0, closed or i + 1 < n
        prev, nxt = anchors[(i - 1) % n], anchors[(i + 1) % n]
        d = [0.0, 0.0]; pd = nd = 0.0
        if has_prev:
            u = _norm((prev[0] - a[0], prev[1] - a[1])); d[0] += u[0]; d[1] += u[1]; pd = math.dist(prev, a)
        if has_next:
            u = _norm((nxt[0] - a[0], nxt[1] - a[1])); d[0] -= u[0]; d[1] -= u[1]; nd = math.dist(nxt, a)
        d = _norm(d)
        if d == (0.0, 0.0):
            d = _norm((prev[0] - a[0], prev[1] - a[1]))
        ctrl.append([(a[0] + d[0] * pd * CONTROL_LENGTH, a[1] + d[1] * pd * CONTROL_LENGTH),
                     (a[0] - d[0] * nd * CONTROL_LENGTH, a[1] - d[1] * nd * CONTROL_LENGTH)])
    if not closed:
        ctrl[0][1] = tuple(anchors[0][k] + (ctrl[1][0][k] - anchors[0][k]) * 0.5 for k in (0, 1))
        ctrl[-1][0] = tuple(anchors[-1][k] + (ctrl[-2][1][k] - anchors[-1][k]) * 0.5 for k in (0, 1))
    segs = []
    for i in range(n if closed else n - 1):
        segs.append((anchors[i], ctrl[i][1], ctrl[(i + 1) % n][0], anchors[(i + 1) % n]))
    return segs


def _eval(s, t):
    u = 1 - t
    return tuple(u * u * u * s[0][k] + 3 * u * u * t * s[1][k] + 3 * u * t * t * s[2][k] + t * t * t * s[3][k] for k in (0, 1))


class Curve:
    """The road's centre line sampled densely: points, directions and the length along it."""

    def __init__(self, anchors, closed):
        self.pts = []
        for s in _bezier(anchors, closed):
            steps = 200
            for k in range(0 if not self.pts else 1, steps + 1):
                self.pts.append(_eval(s, k / steps))
        self.cum = [0.0]
        for a, b in zip(self.pts, self.pts[1:]):
            self.cum.append(self.cum[-1] + math.dist(a, b))
        self.length = self.cum[-1]

    def at(self, d):
        d = max(0.0, min(self.length, d))
        i = max(0, min(len(self.pts) - 2, next((j for j, c in enumerate(self.cum) if c > d), len(self.cum) - 1) - 1))
        span = self.cum[i + 1] - self.cum[i]
        f = (d - self.cum[i]) / span if span > 0 else 0.0
        a, b = self.pts[i], self.pts[i + 1]
        p = (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
        fwd = _norm((b[0] - a[0], b[1] - a[1]))
        return p, fwd, (fwd[1], -fwd[0])  # point, direction, right (up x direction)

    def offset(self, d, side):
        p, _, r = self.at(d)
        return (p[0] + r[0] * side, p[1] + r[1] * side)

    def distance_to(self, q):
        return min(math.dist(p, q) for p in self.pts[::4])


def _free_ranges(road, curve, others, side, clearance, step=0.5):
    """Fractions (start, end) of the road's length where the line at `side` keeps clear of the
    other roads by their half width plus `clearance`."""
    free, start = [], None
    n = max(2, int(curve.length / step))
    for k in range(n + 1):
        d = curve.length * k / n
        q = curve.offset(d, side)
        ok = all(c.distance_to(q) > o["width"] / 2 + clearance(o) for o, c in others)
        if ok and start is None:
            start = d
        if (not ok or k == n) and start is not None:
            end = d if ok else curve.length * (k - 1) / n
            if end - start > 1.0:
                free.append((round(start / curve.length, 4), round(end / curve.length, 4)))
            start = None
    return free


# ---- templates

_templates_written = False


def _load(name):
    return json.load(open(f'{ROOT}/templates/{name}.json'))


def _write(name, t):
    json.dump(t, open(f'{ROOT}/templates/{name}.json', 'w'), indent=1)


def _walker_animator(name):
    """Idle: a slow breath. Walking: legs and arms swing in opposite pairs from the hips and the
    shoulders, with a little sway of the body. Falling: arms thrown up, legs apart."""
    def swing(target, axis, amp, period, phase=0.0):
        keys = []
        for k in range(5):
            t = period * k / 4
            a = amp * [0, 1, 0, -1, 0][k] * (1 if phase == 0 else -1)
            keys.append([round(t, 3)] + [round(a if i == axis else 0.0, 2) for i in range(3)])
        return {"target": target, "property": "rotation", "keys": keys}
    step = 0.5
    # Out of the camera's view the limbs stay put (time runs on): they carry no colliders, so
    # their swing is only ever seen.
    return {"type": "Animator", "cullingMode": "CullOutOfView", "defaultState": "Idle", "states": [
        {"name": "Idle", "loop": True, "tracks": [
            {"target": "Body", "property": "scale", "keys": [[0, 1, 1, 1], [1.0, 1.0, 1.02, 1.02], [2.0, 1, 1, 1]]}]},
        {"name": "Walking (2)", "loop": True, "tracks": [
            swing("Legs/LegL", 0, 28, step), swing("Legs/LegR", 0, 28, step, 1),
            swing("Body/ArmL", 0, 24, step, 1), swing("Body/ArmR", 0, 24, step),
            swing("Body", 2, 3, step)]},
        {"name": "Falling", "loop": False, "tracks": [
            {"target": "Body/ArmL", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, 0, 0, -150]]},
            {"target": "Body/ArmR", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, 0, 0, 150]]},
            {"target": "Legs/LegL", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, 0, 0, -20]]},
            {"target": "Legs/LegR", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, 0, 0, 20]]}]}]}


def _write_templates():
    global _templates_written
    if _templates_written:
        return
    _templates_written = True
    for i, walker in enumerate(WALKERS):
        t = _load("Person" if i == 0 else f"Person{i + 1}")
        t["name"] = walker
        t["components"] += [{"type": "PathPositioner", "pathCreator": None}, _walker_animator(walker),
                            {"type": "Human", "animator": walker}]
        _write(walker, t)
    for i, driver in enumerate(DRIVERS):
        t = _load("Car" if i == 0 else f"Car{i + 1}")
        t["name"] = driver
        t["components"] += [{"type": "PathPositioner", "pathCreator": None}, {"type": "CarMovement"}]
        _write(driver, t)
    # A van pulling a trailer that swings behind it on the bends.
    van = _load("Van")
    van["name"] = "TrailerTruck"
    van["components"] += [{"type": "PathPositioner", "pathCreator": None}, {"type": "CarMovement"}]
    trailer = {"name": "Trailer", "position": [0, 0, -1.9], "components": [
        {"type": "BoxCollider", "size": [0.8, 0.7, 1.5], "center": [0, 0.35, 0]},
        {"type": "Rigidbody", "mass": 6, "angularDrag": 0.5},
        {"type": "Eatable", "money": {"significant": 12, "power": 0}, "minRadius": 1.1, "color": [0.95, 0.6, 0.2, 1.0],
         "sleepAtStart": True, "bound": [0.8, 0.7, 1.5]},
        {"type": "TrailerComponent", "moveTowardValue": 1.5}],
        "children": models.trailer(P, [0.95, 0.6, 0.2, 1.0])}
    van["children"].append(trailer)
    _write("TrailerTruck", van)


# ---- scene objects

def _strip(name, path, mesh, color, y, create="Stretch", scale=(1, 1, 1), offset=(0, 0), ground=True, rng=None, **fill):
    c = {"type": "PathMeshCreator", "pathCreator": path, "meshFilter": None, "createType": create, "sourceMesh": mesh,
         "offset": [round(offset[0], 3), round(offset[1] + y, 4)], "meshScale": list(scale)}
    if rng:
        c["range"] = list(rng)
    c.update(fill)
    r = {"type": "MeshRenderer", "color": color}
    if ground:
        r["isGround"] = True
    else:
        r["receiveShadows"] = True
    return {"name": name, "components": [{"type": "MeshFilter", "mesh": None}, r, c]}


def _path(name, anchors, closed, y=0.0):
    return {"name": name, "components": [{"type": "PathCreator", "anchors": [[round(p[0], 3), y, round(p[1], 3)] for p in anchors],
                                          "closed": closed, "maxAngleError": 2.0}]}


def _walks(road, curve):
    """The two walks of a road, (side, points): along each pavement, a little outside its middle
    (where the street furniture leaves room), the two sides in opposite directions."""
    mid = road["width"] / 2 + road["pavement"] * 0.6
    out = []
    for s, side in ((1, "Right"), (-1, "Left")):
        n = max(2, int(curve.length / 10))
        walk = [curve.offset(curve.length * k / n, s * mid) for k in range(n + 1)]
        if road.get("loop", False):
            walk.pop()  # a closed path comes back to its first anchor by itself
        if s < 0:
            walk.reverse()
        out.append((side, walk))
    return out


def _car_route(roads, curves):
    """(road, closed route): up the right lane of the longest road and back down the other,
    turning round short of its ends."""
    k = max(range(len(roads)), key=lambda j: curves[j].length)
    road, curve = roads[k], curves[k]
    lane = road["width"] * 0.19
    margin = min(6.0, curve.length * 0.1)
    n = max(2, int((curve.length - 2 * margin) / 8))
    ds = [margin + (curve.length - 2 * margin) * j / n for j in range(n + 1)]
    return road, [curve.offset(d, lane) for d in ds] + [curve.offset(d, -lane) for d in reversed(ds)]


def _segment_distance(q, a, b):
    ab = (b[0] - a[0], b[1] - a[1])
    length_sq = ab[0] * ab[0] + ab[1] * ab[1]
    t = 0.0 if length_sq <= 0 else max(0.0, min(1.0, ((q[0] - a[0]) * ab[0] + (q[1] - a[1]) * ab[1]) / length_sq))
    return math.dist(q, (a[0] + ab[0] * t, a[1] + ab[1] * t))


WALKER_HALF_WIDTH = 0.35
CAR_HALF_WIDTH = 0.9  # the widest mover, the trailer truck, with a little room


def _reach(prop, half_size, normal):
    """How far the prop's footprint reaches along `normal`: its box turned by its y rotation."""
    hx, hz = half_size(prop["template"])
    ry = math.radians(prop.get("rotation", [0, 0, 0])[1])
    c, s = math.cos(ry), math.sin(ry)
    return hx * abs(c * normal[0] - s * normal[1]) + hz * abs(s * normal[0] + c * normal[1])


def keep_clear(props, roads, half_size, max_shift=2.0):
    """Moves what stands where walkers walk or cars drive (movers are kinematic and would pass
    straight through it) sideways off their line, by the least shift up to max_shift that
    clears every line and every other prop; what no such shift clears is taken out. Works on
    `props` in place; half_size(template) is a prop's (x, z) half extents on the ground.
    Returns (moved, removed) names."""
    curves = [Curve([tuple(p) for p in r["points"]], r.get("loop", False)) for r in roads]
    segments = []  # (a, b, clearance of the mover)
    def add(pts, closed, clearance):
        for a, b in list(zip(pts, pts[1:])) + ([(pts[-1], pts[0])] if closed else []):
            segments.append((a, b, clearance))
    for road, curve in zip(roads, curves):
        for _, walk in _walks(road, curve):
            add(walk, road.get("loop", False), WALKER_HALF_WIDTH)
    if roads:
        add(_car_route(roads, curves)[1], True, CAR_HALF_WIDTH)

    def blocker(prop, q):
        for a, b, clearance in segments:
            normal = _norm((-(b[1] - a[1]), b[0] - a[0]))
            if _segment_distance(q, a, b) < clearance + _reach(prop, half_size, normal):
                return a, b
        return None

    def crowded(prop, q, others):
        radius = max(half_size(prop["template"]))
        return any(math.dist(q, (o["position"][0], o["position"][2])) < radius + max(half_size(o["template"])) + 0.1
                   for o in others)

    # A shift keeps the prop on the strip it stood on (carriageway or pavement of the nearest
    # road) and off its edges: no cone ends up on a pavement, no bin in a fence or a house.
    def strip_of(prop, q):
        d, a, b, road = min(((_segment_distance(q, a, b), a, b, r) for r, c in zip(roads, curves) for a, b in zip(c.pts, c.pts[1:])),
                            key=lambda x: x[0])
        w, pave = road["width"] / 2, road["width"] / 2 + road["pavement"]
        reach = _reach(prop, half_size, _norm((-(b[1] - a[1]), b[0] - a[0])))
        if d < w:
            return ("road", id(road), d + reach <= w + 0.3)  # a parked car may reach over the kerb
        if d <= pave:
            return ("pavement", id(road), d - reach >= w and d + reach <= pave)
        return ("off", None, True)

    moved, removed, kept = [], [], []
    for prop in props:
        q = (prop["position"][0], prop["position"][2])
        seg = blocker(prop, q)
        if seg is None:
            kept.append(prop)
            continue
        a, b = seg
        side = _norm((-(b[1] - a[1]), b[0] - a[0]))
        home = strip_of(prop, q)[:2]
        later = props[len(kept) + len(removed) + 1:]
        spot = None
        for k in range(1, int(max_shift / 0.25) + 1):
            for sign in (1, -1):
                c = (q[0] + side[0] * 0.25 * k * sign, q[1] + side[1] * 0.25 * k * sign)
                kind, road, inside = strip_of(prop, c)
                if (kind, road) == home and inside and blocker(prop, c) is None and not crowded(prop, c, kept + later):
                    spot = c
                    break
            if spot:
                break
        if spot is None:
            removed.append(prop["name"])
            continue
        prop["position"] = [round(spot[0], 2), prop["position"][1], round(spot[1], 2)]
        moved.append(prop["name"])
        kept.append(prop)
    props[:] = kept
    return moved, removed


def objects(level_number, roads, hole=None):
    """Returns the level's street-life scene objects."""
    _write_templates()
    rnd = random.Random(1000 + level_number)
    spawn_time, per_walk = WALK_SPAWN.get(level_number, WALK_SPAWN_LATER)
    curves = [Curve([tuple(p) for p in r["points"]], r.get("loop", False)) for r in roads]
    objs = []
    for i, (road, curve) in enumerate(zip(roads, curves)):
        name, w, pave = road["name"], road["width"], road["pavement"]
        others = [(o, c) for j, (o, c) in enumerate(zip(roads, curves)) if j != i]
        path = _path(name, road["points"], road.get("loop", False))
        kids = [_strip("Surface", name, "RoadPiece", ROAD, 0.006 + 0.001 * i, scale=(w, 1, 1))]
        for s, side in ((-1, "Left"), (1, "Right")):
            for k, rng in enumerate(_free_ranges(road, curve, others, s * w / 2, lambda o: o["pavement"] + 0.2)):
                kids.append(_strip(f"Kerb{side}{k}", name, "KerbPiece", KERB, 0.0, scale=(0.3, 0.14, 1), offset=(s * (w / 2 + 0.15), 0), rng=rng))
            for k, rng in enumerate(_free_ranges(road, curve, others, s * (w / 2 + pave + 0.2), lambda o: o["pavement"] + 1.0)):
                usable = (rng[1] - rng[0]) * curve.length
                kids.append(_strip(f"Fence{side}{k}", name, "FencePiece", FENCE, 0.0, create="Fill", offset=(s * (w / 2 + pave + 0.2), 0),
                                   ground=False, rng=rng, count=int(usable / 2) + 1, interval=0))
        for k, rng in enumerate(_free_ranges(road, curve, others, 0.0, lambda o: 0.5)):
            usable = (rng[1] - rng[0]) * curve.length
            kids.append(_strip(f"Line{k}", name, "LineMark", LINE, 0.012 + 0.001 * i, create="Fill", scale=(0.25, 1, 2),
                               rng=rng, count=int(usable / 4) + 1, interval=2))
        path["children"] = kids
        objs.append(path)

        for side, walk in _walks(road, curve):
            wname = f"{name}Walk{side}"
            objs.append(_path(wname, walk, road.get("loop", False)))
            wcurve = Curve(walk, road.get("loop", False))
            for k in range(2):
                d = wcurve.length * (0.2 + 0.45 * k + rnd.uniform(-0.05, 0.05))
                p = wcurve.at(d)[0]
                objs.append({"template": rnd.choice(WALKERS), "name": f"{wname} Walker ({k + 1})", "position": [round(p[0], 2), 0, round(p[1], 2)],
                             "components": [{"type": "PathPositioner", "pathCreator": wname, "distance": round(d, 2)}]})
            start = walk[0]
            objs.append({"name": f"{wname}Spawner", "position": [round(start[0], 2), 0, round(start[1], 2)], "components": [
                {"type": "Spawner", "prefab": rnd.choice(WALKERS), "spawnTime": spawn_time + rnd.uniform(0, 1.5), "pathCreator": wname, "maxSpawnCount": per_walk}]})

    # One car route: up the right lane of the longest road and back down the other, turning
    # round short of its ends.
    if roads:
        road, route = _car_route(roads, curves)
        rname = f"{road['name']}CarRoute"
        objs.append(_path(rname, route, True))
        rcurve = Curve(route, True)
        for j, template in enumerate([rnd.choice(DRIVERS), "TrailerTruck"]):
            d = rcurve.length * (0.3 + 0.5 * j)
            # Never over the hole's start spot: a level must not begin with a car in the hole.
            for _ in range(int(rcurve.length)):
                if hole is None or math.dist(rcurve.at(d)[0], hole) >= HOLE_CLEARANCE:
                    break
                d = (d + 1.0) % rcurve.length
            p = rcurve.at(d)[0]
            objs.append({"template": template, "name": f"{rname} {template} ({j + 1})", "position": [round(p[0], 2), 0, round(p[1], 2)],
                         "components": [{"type": "PathPositioner", "pathCreator": rname, "distance": round(d, 2)}]})
        objs.append({"name": f"{rname}Spawner", "position": [round(route[0][0], 2), 0, round(route[0][1], 2)], "components": [
            {"type": "Spawner", "prefab": rnd.choice(DRIVERS), "spawnTime": 6.0, "pathCreator": rname, "maxSpawnCount": 3,
             "clearRadius": 3.0}]})
    return objs
