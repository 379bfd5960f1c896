"""How many eatables a level holds and where: the pace of a level.

A level should take a few minutes (about two to three for the first, three to five for the
others). Most of a long level is spent driving to the last few objects, so the props that
the districts and streets lay out are tidied here: lone objects (nothing else within reach
of one sweep) and objects in the corners by the houses are taken out, and the rest is thinned
evenly, cluster by cluster, down to the level's budget. Big objects (vehicles, kiosks, big
trees) are never thinned: they are what the radius upgrades are bought for, and what makes a
grown hole's sweep worth it.
"""
import math
import random

# The most eatables a level keeps, by level number; the first level is the shortest.
BUDGET = {1: 100, 2: 160, 3: 115, 4: 140, 5: 110}
# Kinds the thinning leaves alone.
BIG = ("Kiosk", "BigTree", "Car", "Car2", "Car3", "Car4", "Car5", "Car6", "Van", "Bus", "Truck", "Container")
# An object counts as lone when fewer than NEIGHBOURS others stand within REACH metres (about
# two widths of a first-level hole, so the thinning can reach into the clusters).
REACH = 5.0
NEIGHBOURS = 2
# Objects this close to the level's edge (the house rows) in a corner are taken out.
CORNER = 7.0


def _xz(p):
    return p["position"][0], p["position"][2]


def _lone(props, p):
    q = _xz(p)
    near = 0
    for o in props:
        if o is not p and math.dist(q, _xz(o)) < REACH:
            near += 1
            if near >= NEIGHBOURS:
                return False
    return True


def _in_corner(p, half):
    x, z = _xz(p)
    return abs(x) > half - CORNER and abs(z) > half - CORNER


def tidy(level_number, props, half, keep=(), walls=()):
    """Tidies `props` (the level's eatable instances) in place; `half` is half the level's side.
    Props whose names are in `keep` stay whatever happens; props standing inside one of `walls`
    (footprints (x0, x1, z0, z1) of buildings inside the level) go in any case. Returns a line
    for the log."""
    if level_number not in BUDGET:
        raise ValueError(f"pacing.tidy: no budget for level {level_number}")
    budget = BUDGET[level_number]
    rng = random.Random(500 + level_number)
    before = len(props)
    stays = lambda p: p["template"] in BIG or p["name"] in keep
    inside = [p for p in props if any(a <= _xz(p)[0] <= b and c <= _xz(p)[1] <= d for a, b, c, d in walls)]
    for p in inside:
        props.remove(p)
    corners = [p for p in props if _in_corner(p, half) and not stays(p)]
    for p in corners:
        props.remove(p)
    # The stragglers of the layout first, until none is left (taking one can leave another
    # alone).
    lone_out = 0
    while True:
        lone = [p for p in props if not stays(p) and _lone(props, p)]
        if not lone:
            break
        for p in lone:
            props.remove(p)
        lone_out += len(lone)
    # Then thin evenly: every small object has the same chance to go, so dense clusters stay
    # dense and a row of lamps stays a row; an object whose going would leave a neighbour
    # alone stays.
    near = {id(p): [o for o in props if o is not p and math.dist(_xz(p), _xz(o)) < REACH] for p in props}
    gone = set()
    small = [p for p in props if not stays(p)]
    rng.shuffle(small)
    surplus = len(props) - budget
    for p in small:
        if surplus <= 0:
            break
        if any(not stays(o) and sum(1 for m in near[id(o)] if id(m) not in gone and m is not p) < NEIGHBOURS
               for o in near[id(p)] if id(o) not in gone):
            continue
        gone.add(id(p))
        surplus -= 1
    props[:] = [p for p in props if id(p) not in gone]
    return (f"level {level_number}: {before} eatables laid out, {len(inside)} inside buildings, {len(corners)} in corners and {lone_out} lone ones "
            f"taken out, {len(gone)} thinned, {len(props)} kept (budget {budget})")
