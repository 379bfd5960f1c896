"""The colours of the town: the palette every level and template is drawn from, and the
materials the models add (glass, lamps, brick, skin and hair tones)."""


def rgb(h):
    h = h.lstrip('#'); return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [1.0]


C = {k: rgb(v) for k,v in dict(orange='#ff7a1a', white='#f4f4f4', green='#3cb44b', dgreen='#2e8b3a', red='#e6194b',
    blue='#2f6fd6', yellow='#ffd21f', brown='#8b5a2b', gray='#8a8f99', dgray='#4a4f57', black='#202226', pink='#ff8fb1',
    purple='#8e44ad', teal='#1abc9c', cream='#f5e6c8', sky='#7fc8f8', lime='#a3e635', navy='#24325f', tan='#d2a679',
    leaf='#46c35a', darkleaf='#2f9e44', gold='#f1c40f', money='#2ecc71', skin='#f1c27d', road='#55585f', pave='#c9cbd1',
    grass='#7ccf6b', plaza='#e8d9b5', line='#fbfbfb', roof1='#c0392b', roof2='#7f4a2a', roof3='#34495e').items()}

P = dict(C, glass=rgb('#2b3d55'), light=rgb('#fff4c2'), window=rgb('#3f6d96'), lit=rgb('#ffe38a'), door=rgb('#6b3f22'),
         brick=rgb('#a0442c'), terracotta=rgb('#c8643b'), soil=rgb('#4a3222'), skin2=rgb('#c68642'), skin3=rgb('#8d5524'),
         blond=rgb('#e5c07b'), water=rgb('#3b8fd0'), sand=rgb('#e9d6a0'), field=rgb('#8fcf6a'), crop=rgb('#6fae4e'),
         meadow=rgb('#a9d97a'), wheat=rgb('#e3cf7a'))

# Each level is a district of its own: the walls and roofs of its houses come from its set.
DISTRICTS = {
    1: ([rgb(h) for h in ('#f5e6c8', '#ffd1dc', '#bfe3f7', '#f7d9a8', '#d8f0b8', '#fbfbf4')], [rgb(h) for h in ('#c0392b', '#a5432a', '#7f4a2a')]),
    2: ([rgb(h) for h in ('#ecd3a4', '#e7b98a', '#f3e2c0', '#d9a57a', '#f6ecd9')], [rgb(h) for h in ('#9c4a2e', '#7f4a2a', '#b5603b')]),
    3: ([rgb(h) for h in ('#e8eef5', '#cfe0f0', '#f4f4f4', '#d6e6d0', '#f0dcc8')], [rgb(h) for h in ('#34495e', '#2c5f8a', '#5d6d7e')]),
    4: ([rgb(h) for h in ('#f8f8f2', '#bfe0e8', '#8cc7d6', '#f3e7c9', '#d3e4e8')], [rgb(h) for h in ('#1f6f8b', '#b03a2e', '#34495e')]),
    5: ([rgb(h) for h in ('#d9d4cc', '#c9a98b', '#e8d8c3', '#b7c4cf', '#efe4d0', '#d8b4a0')], [rgb(h) for h in ('#5d4037', '#37474f', '#8d3b2f')]),
}


def vary(color, rng, amount=0.06):
    """The colour a little lighter or darker, so that no two houses of one set look stamped."""
    f = 1 + rng.uniform(-amount, amount)
    return [round(min(1.0, c * f), 3) for c in color[:3]] + [color[3]]
