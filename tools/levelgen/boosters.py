"""Which eatables of a level are booster objects (the level manager keeps some of them)."""


def mark(level_number, props):
    """Returns the names of the props (scene objects with "name") that are booster objects."""
    return []
