"""Street life of a level: paths, walkers, cars and spawners."""


def objects(level_number):
    """Returns the level's street-life scene objects."""
    return []
