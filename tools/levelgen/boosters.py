"""Which eatables of a level are booster objects (the level manager keeps some of them).

A booster object leaves a size or a capacity pick-up behind when the hole collects it. The
choice goes by kind, not by name, so that it survives a new layout of a level: booster objects
are small street furniture and yard goods that a fresh hole can already swallow, spread over
the level's list of props, and the two pick-up kinds take turns. The level manager keeps the first
BoostCountPerLevel of the list (3 by default) and turns the rest into ordinary objects, so the
list holds a few more than that and starts with the ones that matter most.
"""

# Kinds a hole of the starting size eats: small street furniture and yard goods.
KINDS = ("Mailbox", "Hydrant", "Bin", "Crate", "Barrel", "FlowerPot")
# Booster objects marked per level; the remote count keeps the first of them.
COUNT = 5
# The root object the props sit under in every level scene; references are paths from it.
PARENT = "Props"


def mark(level_number, props, parent=PARENT):
    """Returns the paths ("Props/Crate (3)") of the props that are booster objects.

    props are the level's eatable instances, each a dict with "template" and "name"; the
    chosen ones get their Eatable's popUpType set in place ("Radius" or "Capacity").
    """
    if level_number < 1:
        raise ValueError(f"boosters.mark: level numbers start at 1, got {level_number}")
    # In the level's own order of props, which runs from the streets outwards.
    candidates = [p for p in props if p.get("template") in KINDS]
    if not candidates:
        return []
    count = min(COUNT, len(candidates))
    # Evenly spaced through the candidates, so they are spread over the level; the kept first
    # ones lie where play begins.
    step = len(candidates) / count
    chosen = [candidates[int(i * step)] for i in range(count)]
    # Odd levels start with the size booster, even levels with the capacity booster.
    first = 0 if level_number % 2 == 1 else 1
    paths = []
    for i, prop in enumerate(chosen):
        kind = ("Radius", "Capacity")[(i + first) % 2]
        components = prop.setdefault("components", [])
        eatable = next((c for c in components if c.get("type") == "Eatable"), None)
        if eatable is None:
            eatable = {"type": "Eatable"}
            components.append(eatable)
        eatable["popUpType"] = kind
        paths.append(f"{parent}/{prop['name']}")
    return paths
