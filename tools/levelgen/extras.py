"""Further objects of a level that belong to no other hook (a paintable object, say)."""


def paint_pad(name, x, z, size, color):
    """A square of ground the player paints with taps: a ground plane (the hole cuts it) over
    a thin box collider whose top is the plane, so a tap's ray cast reports the touched point
    of the plane's texture."""
    thickness = 0.02
    return {"name": name, "layer": "Ground", "position": [x, 0.012, z], "scale": [size, 1, size],
            "components": [
                {"type": "MeshRenderer", "mesh": "Plane", "color": [0.96, 0.94, 0.88, 1.0], "isGround": True,
                 "castShadows": False},
                {"type": "BoxCollider", "size": [1, thickness, 1], "center": [0, -thickness / 2, 0]},
                {"type": "Paint", "targetMaterial": name, "mainCam": None, "paintMaterial": {"shader": "brush"},
                 "brushes": ["Circle", "Splat", "Ring"], "color": color, "brushScale": [0.22, 0.22]}]}


def objects(level_number):
    """Returns the level's extra scene objects."""
    if level_number == 1:
        # The crossing of the two roads: free of props, and the hole crosses it on its way
        # from the start to the grinder.
        return [paint_pad("PaintPad", 0, 0, 5, [0.9, 0.1, 0.45, 1.0])]
    return []
