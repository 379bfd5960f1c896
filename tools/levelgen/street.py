"""Street life of a level: paths, walkers, cars and spawners, and the road meshes laid along paths.

levelgen.py hands over the level's roads: a list of dicts
  {"name": str, "points": [[x, z], ...] centre-line control points on the ground,
   "width": carriageway width, "pavement": pavement width on each side, "loop": bool}.
"""

# When True, the road surfaces come from objects() and levelgen.py draws no flat road planes.
DRAWS_ROADS = False


def objects(level_number, roads):
    """Returns the level's street-life scene objects."""
    return []
