"""Further objects of a level that belong to no other hook (a paintable object, say)."""


def objects(level_number):
    """Returns the level's extra scene objects."""
    return []
