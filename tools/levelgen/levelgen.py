"""Writes the level scenes and the object templates of content/ (run: python3 tools/levelgen/levelgen.py).

The shipped content is this script's output; edit the script, run it, and commit both. The test
command regenerates it into a scratch folder (--out DIR) and fails unless every file comes out
byte for byte as shipped. The tuning (settings.json) is always read from the tree's content/.
Other content pieces that belong in the levels come from the hook modules beside it:
boosters.py (which eatables are booster objects), street.py (street life) and extras.py
(any further objects of a level); each takes the level's number.
"""
import argparse, json, math, random, os, sys
from collections import Counter
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boosters, street, extras, pacing, models
CONTENT=os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content'))

def main(argv=None):
    """Reads the command line and prepares the folder the rest of this script writes into: the
    tree's content/ unless --out names another. The generation itself is this module's body, kept
    at the top level so it reads as the list of what a level holds."""
    parser = argparse.ArgumentParser(description="Writes the level scenes and object templates.")
    parser.add_argument("--out", default=CONTENT, help="folder that receives scenes/ and templates/ (default: content/)")
    args = parser.parse_args(argv)
    out = os.path.abspath(args.out)
    for sub in ("scenes", "templates"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    street.ROOT = out
    return out

if __name__ != "__main__":
    raise ImportError("levelgen.py is a script: run it (python3 tools/levelgen/levelgen.py [--out DIR])")
ROOT = main()
random.seed(11)

def mr(mesh, color, pos=(0,0,0), scale=(1,1,1), rot=None, name=None, **flags):
    o={"name": name or mesh, "position": list(pos), "scale": list(scale),
       "components":[dict({"type":"MeshRenderer","mesh":mesh,"color":list(color)}, **flags)]}
    if rot: o["rotation"]=list(rot)
    return o

from palette import rgb, C, P, DISTRICTS, vary

def eatable_template(name, scale, collider, visuals, money, mass, color, sleep=True, apparent=None):
    # collider: dict of collider component; bound: its box size (unscaled)
    ctype=collider["type"]
    if ctype=="BoxCollider": size=collider["size"]
    elif ctype in ("CylinderCollider","CapsuleCollider"): size=[2*collider["radius"], collider["height"], 2*collider["radius"]]
    elif ctype=="SphereCollider": size=[2*collider["radius"]]*3
    world=[v*scale for v in size]
    app=max(world[0], world[2], world[1]*0.5)
    minr=max(0.3, round(app*0.55/0.05)*0.05)
    t={"name":name, "scale":[scale]*3, "components":[collider,
        {"type":"Rigidbody","mass":mass,"angularDrag":0.5},
        {"type":"Eatable","money":{"significant":money,"power":0},"minRadius":round(minr,2),"color":color,
         "sleepAtStart":sleep,"bound":[round(v,3) for v in size]}],
       "children":visuals}
    return t, round(minr,2)

T={}
def add(name, *a, **k):
    t,minr=eatable_template(name,*a,**k); T[name]=(t,minr)

M=models
add("TrafficCone",1,{"type":"BoxCollider","size":[0.45,0.7,0.45],"center":[0,0.35,0]},M.traffic_cone(P),1,1,C['orange'])
add("Bin",1,{"type":"CylinderCollider","radius":0.3,"height":0.9,"center":[0,0.45,0]},M.bin_(P),2,1.5,C['dgreen'])
add("Hydrant",1,{"type":"CylinderCollider","radius":0.2,"height":0.8,"center":[0,0.4,0]},M.hydrant(P),2,2,C['red'])
add("Mailbox",1,{"type":"BoxCollider","size":[0.5,1.1,0.4],"center":[0,0.55,0]},M.mailbox(P),3,1.5,C['blue'])
add("Bench",1,{"type":"BoxCollider","size":[1.6,0.8,0.6],"center":[0,0.4,0]},M.bench(P),4,3,C['brown'])
add("StreetLamp",1,{"type":"CylinderCollider","radius":0.15,"height":3.0,"center":[0,1.5,0]},M.street_lamp(P),3,2,C['yellow'])
# Trees are as wide as their crowns, so the hole has to be that wide to take one.
add("Tree",1,{"type":"CylinderCollider","radius":0.7,"height":3.0,"center":[0,1.5,0]},M.tree(P),5,3,C['leaf'])
LOOKS=[('red','navy','skin','brown','short'),('blue','dgray','skin2','black','cap'),('yellow','brown','skin3','black','long'),
       ('purple','black','skin','blond','skirt'),('teal','navy','skin2','brown','short'),('pink','dgray','skin3','blond','long')]
for i,(shirt,pants,skin,hair,style) in enumerate(LOOKS):
    add(f"Person{i+1}" if i else "Person",1,{"type":"CapsuleCollider","radius":0.25,"height":1.7,"center":[0,0.85,0]},
        M.person(P,C[shirt],C[pants],P[skin],P[hair],style),2,1,C[shirt])
add("Bollard",1,{"type":"CylinderCollider","radius":0.12,"height":0.8,"center":[0,0.4,0]},M.bollard(P),1,1,C['dgray'])
add("FlowerPot",1,{"type":"CylinderCollider","radius":0.35,"height":0.5,"center":[0,0.25,0]},M.flower_pot(P,C['pink']),1,1,C['pink'])
add("Barrel",1,{"type":"CylinderCollider","radius":0.35,"height":1.0,"center":[0,0.5,0]},M.barrel(P,C['blue']),2,2,C['blue'])
add("Crate",1,{"type":"BoxCollider","size":[0.8,0.8,0.8],"center":[0,0.4,0]},M.crate(P),2,2,C['tan'])
add("Bicycle",1,{"type":"BoxCollider","size":[0.3,0.9,1.6],"center":[0,0.45,0]},M.bicycle(P,C['red']),3,1.5,C['red'])
add("Bush",1,{"type":"BoxCollider","size":[0.9,0.7,0.9],"center":[0,0.35,0]},M.bush(P,C['pink']),2,1.5,C['darkleaf'])
add("RoadSign",1,{"type":"BoxCollider","size":[0.6,1.8,0.15],"center":[0,0.9,0]},M.road_sign(P),2,1.5,C['white'])
add("Kiosk",2,{"type":"BoxCollider","size":[0.6,1.2,0.6],"center":[0,0.6,0]},M.kiosk(P,C['teal']),10,6,C['teal'])
add("BigTree",2,{"type":"CylinderCollider","radius":0.75,"height":3.0,"center":[0,1.5,0]},M.pine(P),12,8,C['darkleaf'])
for i,(col,kind) in enumerate([('red',None),('blue','police'),('yellow','taxi'),('lime',None),('purple','roofbox'),('white',None)]):
    add("Car" if i==0 else f"Car{i+1}",2,{"type":"BoxCollider","size":[0.8,0.6,1.6],"center":[0,0.3,0]},M.car(P,C[col],kind),15,8,C[col])
add("Van",2,{"type":"BoxCollider","size":[0.9,0.9,2.0],"center":[0,0.45,0]},M.van(P,C['white'],C['orange']),30,12,C['white'])
# the big vehicles of the later levels' depots
add("Bus",2,{"type":"BoxCollider","size":[1.0,1.1,2.5],"center":[0,0.55,0]},M.bus(P,C['yellow']),45,20,C['yellow'])
add("Truck",2,{"type":"BoxCollider","size":[1.0,1.2,2.7],"center":[0,0.6,0]},M.truck(P,C['red'],C['gray']),60,25,C['red'])
add("Container",2,{"type":"BoxCollider","size":[1.1,1.2,2.85],"center":[0,0.6,0]},M.container(P,C['teal']),80,30,C['teal'])

for name,(t,minr) in T.items():
    json.dump(t, open(f'{ROOT}/templates/{name}.json','w'), indent=1)
print("minimum radii", {k:v[1] for k,v in T.items()}, file=sys.stderr)

# ---- hole, grinder, money, texts, key, boosters
# Grip of the rim's top: what the hole drives under catches on the edge and tips rather than
# sliding off it flat.
RIM_FRICTION=1.0
HOLE_WALL=[0.36,0.29,0.24,1.0]
LIP_EMPTY=[0.26,0.27,0.31,1.0]
LIP_TILES=32
LIP_R=1.05   # tile centres: the tiles run from just inside the opening's edge to 1.12 r
LIP_W=round(2*math.pi*1.12/LIP_TILES,3)
hole={"name":"Hole","layer":"Hole","components":[
  {"type":"Rigidbody","isKinematic":True,"useGravity":False},
  {"type":"HoleController","disk":"Hole/Disk","water":"Hole/Water","parent":"Hole/Body",
   "leftDoor":"Hole/Body/LeftDoor","rightDoor":"Hole/Body/RightDoor","fullParent":"Hole/FullSign",
   "rim":"Hole/Rim","lip":"Hole/Disk/Lip","pop":"Hole/Pop","holeMovement":"Hole","upgradeIndicator":"Hole/Disk/UpgradeArrow","moneyIndicator":"Hole/Disk/MoneyArrow","keyIndicator":"Hole/Disk/KeyArrow"},
  {"type":"HoleMovement","holeController":"Hole"},
  # Past nine tenths of the level, the fourth arrow and a screen marker lead to the last objects.
  {"type":"LastObjectsPointer","indicator":"Hole/Disk/NearestArrow","marker":"Hole/NearestMarker","fromProgress":0.9},
  {"type":"SeeThrough","alpha":0.3,"fadeTime":0.2,"minHeight":2.0}],
 "children":[
  {"name":"Body","children":[
     {"name":"Trigger","layer":"Hole","components":[{"type":"CylinderCollider","isTrigger":True,"radius":1.1,"height":12,"center":[0,-5.5,0]}]},
     {"name":"SuctionArea","layer":"Hole","components":[{"type":"Rigidbody","isKinematic":True,"useGravity":False},
        {"type":"SphereCollider","isTrigger":True,"radius":2.2},{"type":"ForceArea"}]},
     {"name":"LeftDoor","position":[0,0,0],"children":[mr("Box",C['dgray'],(-0.5,-0.03,0),(1.0,0.05,2.0),name="Panel")]},
     {"name":"RightDoor","position":[0,0,0],"children":[mr("Box",C['dgray'],(0.5,-0.03,0),(1.0,0.05,2.0),name="Panel")]}]},
  # The ground around the opening for what the hole took: "HoleLayer" passes through the real
  # ground, so without it a taken object drops as one piece. Sixteen overlapping boxes, each with
  # its inner face a tangent of the unit circle, cover the annulus from r to 3r (a 16-gon
  # opening, 2% wider at its corners than the disc). A static body: the hole lifts it out of its
  # own body when it is made and moves it as ground, one object for all sixteen boxes, which
  # carries no speed, so it holds what rests on it like the ground does instead of dragging it
  # along.
  {"name":"Rim","layer":"HoleRim","components":[{"type":"Rigidbody","isStatic":True}],
   "children":[{"name":f"Segment{i}","layer":"HoleRim","rotation":[0,i*22.5,0],
                "components":[{"type":"BoxCollider","size":[1.3,0.5,2.2],"center":[0,-0.25,2.1],
                               "friction":RIM_FRICTION}]} for i in range(16)]},
  # The arrows ride on the disk, so they keep outside the rim as the hole grows.
  # The cut's colour is the inner wall's: the renderer darkens it with depth.
  {"name":"Disk","children":[mr("Disc",HOLE_WALL,(0,0,0),(2,1,2),name="Cut",holeInterior=True),
  # The lip around the opening, a ring of low tiles that is also the capacity meter: the hole
  # lights them one by one as it fills and turns them all red when full.
  {"name":"Lip","children":[dict(mr("Box",LIP_EMPTY,(round(LIP_R*math.sin(math.radians(i*360/LIP_TILES)),4),0.0,
                                                  round(LIP_R*math.cos(math.radians(i*360/LIP_TILES)),4)),
                                    (LIP_W,0.06,0.14),rot=(0,i*360/LIP_TILES,0),name=f"Tile{i}",castShadows=False))
                            for i in range(LIP_TILES)]},
  *[{"name":arrow,"components":[{"type":"PlayerIndicator","child":f"Hole/Disk/{arrow}/Visual"}],
     "children":[dict(mr("Cone",col,(0,0.15,1.25),(0.35,0.45,0.14),rot=(90,0,0),name="Visual"),active=False)]}
    for arrow,col in (("MoneyArrow",C['money']),("UpgradeArrow",C['purple']),("KeyArrow",C['gold']),("NearestArrow",C['sky']))]]},
  {"name":"NearestMarker","components":[{"type":"IndicatorComponent","indicatorSprite":"Circle","size":0.55,"deadZone":36,
     "canRotate":True,"doNotShowWhenIn":False,"show":False,"color":C['sky']}]},
  # The little burst at the rim when something drops in, in the colour of what fell.
  {"name":"Pop","components":[{"type":"ParticleBurst","count":10,"speed":3.5,"coneAngle":40,"lifetime":0.45,"size":0.16}]},
  # Deep down, past where objects count as eaten, so what falls stays in sight until then.
  {"name":"Water","children":[mr("Disc",[0.02,0.03,0.06,1.0],(0,-4.5,0),(1.9,1,1.9),name="Depth",holeInterior=True)]},
  {"name":"FullSign","active":False,"position":[0,2.6,0],"children":[
     mr("Box",C['red'],(0,0,0),(2.2,0.8,0.1),name="Board"),
     {"name":"Label","position":[0,0.3,-0.45],"components":[{"type":"FloatingText","text":"FULL","color":C['white'],"fontSize":0.6,
                                                                "outlineColor":[0.35,0.02,0.08,1.0],"outlineWidth":0.05}]}]}]}
json.dump(hole, open(f'{ROOT}/templates/Hole.json','w'), indent=1)

def wallbox(name,pos,size,color,rot=None):
    w,h,d=size
    o={"name":name,"layer":"Wall","position":list(pos),"components":[{"type":"BoxCollider","size":[w,h+1,d],"center":[0,(h-1)/2,0]}],
       "children":[mr("Box",color,(0,h/2,0),(w,h,d),name="Block")]}
    if rot: o["rotation"]=list(rot)
    return o

FACING={0:(0,-1),1:(0,1),2:(-1,0),3:(1,0)}  # the street side of a house in the north, south, east, west row
def town_house(name, pos, size, level_number, side, rng, shop=None):
    """A house of the level's district: a wall the hole cannot pass, with windows and a door (or
    a shop front) on its street side and a roof of one of three shapes. The south row also has
    windows at the back, which the camera looks across."""
    walls, roofs = DISTRICTS[level_number]
    o=wallbox(name,pos,size,vary(rng.choice(walls),rng))
    style=rng.choice(["gable","gable","flat","stepped"])
    if shop is None: shop = rng.random()<0.25 and min(size[0],size[2])>=6
    o["children"]=models.house_visuals(P,size,o["children"][0]["components"][0]["color"],rng.choice(roofs),FACING[side],style,rng,
                                       shop=shop,back=side==1)
    return o

grinder={"name":"Grinder","layer":"Sensor","components":[
  {"type":"BoxCollider","isTrigger":True,"size":[4.5,4,4.5],"center":[0,1.5,0]},
  {"type":"Grinder","releasePoint":"Grinder/ReleasePoint","particleSystem":"Grinder/Spray","gridStartPoint":"Grinder/PileStart",
   "rowLength":4,"columnLength":4,"maxHeight":3,"distanceBetweenColumn":0.7,"distanceBetweenRow":0.7,"distanceBetweenHeight":0.45,
   "grinderPopUp":"Grinder/PopUp","animPoint0":"Grinder/Mouth","animPoint1":"Grinder/Arc"}],
 "children":[
  mr("Plane",C['yellow'],(0,0.01,0),(4.5,1,4.5),name="Pad",isGround=True),
  dict(wallbox("Machine",(0,0,5.5),(5,4,4),C['gray']),children=[
      mr("Box",C['gray'],(0,2,0),(5,4,4),name="Block"),mr("Box",C['orange'],(0,4.4,0),(4,0.8,3),name="Hopper"),
      mr("Box",C['dgray'],(0,1.0,-2.05),(2.0,1.2,0.1),name="Mouth"),mr("Box",C['yellow'],(0,3.0,-2.05),(4.6,0.4,0.1),name="Stripe")]),
  {"name":"ReleasePoint","position":[0,4.6,5.5]},
  {"name":"Spray","position":[0,5.0,5.5],"components":[{"type":"ParticleBurst","count":14,"speed":6,"coneAngle":30,"lifetime":0.8,"size":0.25}]},
  {"name":"Mouth","position":[0,1.2,3.3]},
  {"name":"Arc","position":[2.5,2.6,1.5]},
  {"name":"PileStart","position":[2.6,0.25,-1.0]},
  {"name":"PopUp","layer":"Sensor","components":[{"type":"BoxCollider","isTrigger":True,"size":[9,3,9],"center":[0,1,0]},
     {"type":"GrinderPopUp","grinder":"Grinder","popUpObject":"Grinder/PopUp/Panel"}],
   "children":[{"name":"Panel","active":False,"position":[0,4,0],"children":[mr("Box",C['white'],(0,0,0),(2.5,1.2,0.1),name="Board")]}]}]}
json.dump(grinder, open(f'{ROOT}/templates/Grinder.json','w'), indent=1)

json.dump({"name":"Money","components":[{"type":"BoxCollider","size":[0.6,0.3,0.6]},{"type":"Rigidbody","mass":0.5,"angularDrag":0.5},{"type":"Money"}],
  "children":[mr("Box",C['money'],(0,0,0),(0.6,0.3,0.6),name="Stack"),mr("Box",C['gold'],(0,0,0),(0.62,0.08,0.2),name="Band")]},
  open(f'{ROOT}/templates/Money.json','w'), indent=1)
json.dump({"name":"MoneyText","components":[{"type":"FloatingText","text":"+0","color":C['gold'],"fontSize":0.8,
                                           "outlineColor":[0.16,0.1,0.02,1.0],"outlineWidth":0.06}]},
  open(f'{ROOT}/templates/MoneyText.json','w'), indent=1)
# The key lies flat on the ground in three pieces that the hole swallows one by one; each piece
# rests kinematic until the hole's pull lets it fall.
def key_piece(name, pos, size, visuals):
    return {"name":name,"position":list(pos),"components":[{"type":"BoxCollider","size":list(size),"center":[0,size[1]/2,0]},
        {"type":"Rigidbody","mass":1,"isKinematic":True},{"type":"LevelKeyPiece"}],"children":visuals}
KEY_PIECES=[key_piece("Bow",(0,0,0.55),(0.7,0.3,0.5),[mr("Cylinder",C['gold'],(0,0.15,0),(0.7,0.15,0.5),name="Ring"),
                mr("Cylinder",C['yellow'],(0,0.16,0),(0.3,0.16,0.22),name="Eye")]),
            key_piece("Shaft",(0,0,-0.1),(0.22,0.22,0.8),[mr("Box",C['gold'],(0,0.11,0),(0.2,0.2,0.8),name="Bar")]),
            key_piece("Bit",(0.1,0,-0.65),(0.4,0.2,0.3),[mr("Box",C['gold'],(0,0.1,0),(0.4,0.18,0.14),name="Tooth"),
                mr("Box",C['gold'],(0.1,0.1,0.12),(0.2,0.18,0.1),name="Tooth2")])]
json.dump({"name":"LevelKey","components":[{"type":"LevelKey","levelKeyPieces":[f"LevelKey/{p['name']}" for p in KEY_PIECES]},
   {"type":"IndicatorComponent","indicatorSprite":"Circle","size":0.7,"deadZone":36,"canRotate":True,"doNotShowWhenIn":True,"color":C['gold']}],
  "children":KEY_PIECES},
  open(f'{ROOT}/templates/LevelKey.json','w'), indent=1)
for name,col in (("CapacityBoost",C['blue']),("SizeBoost",C['purple'])):
    json.dump({"name":name,"components":[{"type":"SphereCollider","isTrigger":True,"radius":0.8,"center":[0,0.8,0]}],
      "children":[{"name":"Spin","position":[0,0.8,0],"components":[{"type":"RotationComponent","direction":[0,1,0],"speed":120}],
        "children":[mr("Box",col,(0,0,0),(0.8,0.8,0.8),name="Crate"),mr("Box",C['white'],(0,0,0),(0.84,0.2,0.84),name="Ribbon")]}]},
      open(f'{ROOT}/templates/{name}.json','w'), indent=1)


# ---- the way out of a level: a gap in the north row of houses, a bridge that rises when the
# level is complete, and the next level's spot across the water
def open_gap(houses, edge, bx, half_width=3.8, level_number=1):
    """Takes the houses of the north row that stand in the bridge's way out of the list and puts
    a gate there (a wall the hole cannot pass while the level is played)."""
    gone=[h for h in houses if h["position"][2]==edge and abs(h["position"][0]-bx) < half_width+h["children"][0]["scale"][0]/2]
    for h in gone: houses.remove(h)
    lo=min([h["position"][0]-h["children"][0]["scale"][0]/2 for h in gone], default=bx-half_width)
    hi=max([h["position"][0]+h["children"][0]["scale"][0]/2 for h in gone], default=bx+half_width)
    # Narrow houses fill what the taken ones leave beside the gate.
    g0,g1=bx-half_width-0.7,bx+half_width+0.7
    for k,(a,b) in enumerate(((lo,g0),(g1,hi))):
        if b-a > 0.5:
            houses.append(town_house(f"GateHouse ({k})",((a+b)/2,0,edge),(b-a,5,6),level_number,0,random.Random(level_number*10+k),shop=False))
    lo,hi=g0,g1
    gate=wallbox("Gate",((lo+hi)/2,0,edge),(hi-lo,0.6,6),C['white'])
    gate["children"]=[mr("Box",C['red'] if i%2 else C['white'],(lo+(i+0.5)*(hi-lo)/8-(lo+hi)/2,0.9,-2.6),((hi-lo)/8,0.25,0.25),name=f"Bar{i}")
                      for i in range(8)]+[mr("Box",C['dgray'],(x-(lo+hi)/2,0.5,-2.6),(0.2,1.0,0.2),name=f"Post{j}") for j,x in enumerate((lo,hi))]
    houses.append(gate)

def way_out(level_number, bx, edge, ground_edge, spot_z):
    """The bridge from the gap to the next level's spot, the water it crosses and the spot."""
    pieces=[]
    for i,z in enumerate(range(int(edge)-2, int(spot_z)-5, 2)):
        pieces.append({"name":f"Piece ({i})","position":[0,0,z],"children":[
            # The deck's top is ground, which the hole cuts as it crosses; the beam hangs below
            # the hole's inside so it never covers it.
            mr("Plane",C['tan'],(0,0.0,0),(7,1,1.9),name="Boards",isGround=True),
            mr("Box",C['brown'],(0,-1.2,0),(6.6,0.4,1.7),name="Beam"),
            mr("Box",C['brown'],(3.4,0.35,0),(0.2,0.7,1.9),name="RailR"),mr("Box",C['brown'],(-3.4,0.35,0),(0.2,0.7,1.9),name="RailL")]})
    bridge={"name":"Bridge","position":[bx,0,0],"components":[{"type":"BridgeController",
        "bridgePieces":[f"Bridge/{p['name']}" for p in pieces],"moveTime":[0.1,0.5]}],"children":pieces}
    # A lake from the town's edge to a far shore, wide enough to fill the view, so that the next
    # level's island sits in water and the fog takes over where the eye runs out.
    water=mr("Plane",P['water'],(bx,-2.5,ground_edge+150),(800,1,300),name="Water")
    spot={"name":"NextLevelSpot","position":[bx,0,spot_z],"components":[{"type":"NextLevelTargetPos"}],
          "children":[mr("Box",C['brown'],(0,-1.3,0),(16,2.6,12),name="Island"),mr("Box",P['sand'],(0,-2.35,0),(18.5,0.5,14.5),name="Beach"),mr("Plane",C['grass'],(0,0.0,0),(16,1,12),name="Lawn",isGround=True),mr("Box",C['gold'],(0,1.2,4.5),(3,1.4,0.2),name="Sign"),
                      {"name":"Label","position":[0,1.2,4.35],"rotation":[0,180,0],"components":[{"type":"FloatingText","text":f"LEVEL {level_number+1}","color":C['black'],"fontSize":0.5}]}]}
    return [bridge,{"name":"Water","children":[water]},spot,countryside(level_number, ground_edge, spot_z)]

def countryside(level_number, ground_edge, spot_z):
    """Fields round the town up to the lake, and the lake's far shore: ground the hole never
    reaches (the houses wall the town in), drawn as ground so the hole still cuts it."""
    rng=random.Random(500+level_number)
    land=[mr("Plane",P['field'],(0,-0.02,ground_edge-300),(800,1,600),name="Fields",isGround=True),
          mr("Plane",P['field'],(0,-0.02,spot_z+160),(800,1,200),name="FarShore",isGround=True)]
    # Patches of crops and meadow beside and behind the town, in rows like farmland.
    for k in range(14):
        side=rng.choice((-1,1)); x=side*rng.uniform(ground_edge+8, ground_edge+90); z=rng.uniform(-ground_edge-90, ground_edge-12)
        col=rng.choice([P['crop'],P['meadow'],P['wheat'],P['crop']])
        land.append(mr("Plane",col,(round(x,1),-0.015,round(z,1)),(round(rng.uniform(14,30),1),1,round(rng.uniform(14,30),1)),name=f"Patch{k}",isGround=True))
    for k in range(10):
        x=rng.uniform(-ground_edge-80, ground_edge+80); z=-ground_edge-rng.uniform(8, 80)
        land.append(mr("Plane",rng.choice([P['crop'],P['meadow'],P['wheat']]),(round(x,1),-0.015,round(z,1)),(round(rng.uniform(14,30),1),1,round(rng.uniform(14,30),1)),name=f"SouthPatch{k}",isGround=True))
    return {"name":"Countryside","children":land}

# The upgrade area of a level: a trigger pad. Behaviours that belong on it (the shop's) are listed
# here once and go into every level.
UPGRADE_AREA_COMPONENTS=[{"type":"UpgradeArea"}]

def grinder_at(x, z):
    # Turned so that the machine stands south of its pad; the camera looks over it at the hole.
    return {"template":"Grinder","position":[x,0,z],"rotation":[0,180,0]}
def upgrade_area(x, z):
    return {"name":"UpgradeArea","layer":"Sensor","position":[x,0,z],
      "components":[{"type":"BoxCollider","isTrigger":True,"size":[5,2,5],"center":[0,1,0]}]+UPGRADE_AREA_COMPONENTS,
      # Ground decals, so the hole on the pad cuts through them and shows.
      "children":[mr("Plane",C['purple'],(0,0.01,0),(5,1,5),name="Pad",isGround=True),mr("Plane",C['white'],(0,0.012,0),(3.5,1,0.5),name="Arrow",isGround=True),
                  mr("Plane",C['white'],(0,0.012,0),(0.5,1,3.5),name="Cross",isGround=True)]}

# ---- the level
objs=[]
objs.append({"name":"Ground","layer":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[90,1,90]}],
  "children":[mr("Plane",C['grass'],(0,0.5,0),(90,1,90),name="Surface",isGround=True)]})
flat=[]
def ground(name,pos,size,color,y=0.005):
    flat.append(mr("Plane",color,(pos[0],y,pos[1]),(size[0],1,size[1]),name=name,isGround=True))
HALF=34
roads=[{"name":"RoadEW","points":[[-HALF,0],[HALF,0]],"width":8,"pavement":3,"loop":False},
       {"name":"RoadNS","points":[[0,-HALF],[0,HALF]],"width":8,"pavement":3,"loop":False}]
if not street.DRAWS_ROADS:
    ground("RoadEW",(0,0),(2*HALF,8),C['road'],0.004); ground("RoadNS",(0,0),(8,2*HALF),C['road'],0.006)
    for i in range(-HALF+2,HALF-1,4):
        if abs(i)>5:
            ground(f"LineEW{i}",(i,0),(2,0.25),C['line'],0.008); ground(f"LineNS{i}",(0,i),(0.25,2),C['line'],0.008)
for s in (-1,1):
    ground(f"WalkEW{s}",(0,s*5.5),(2*HALF,3),C['pave'],0.003); ground(f"WalkNS{s}",(s*5.5,0),(3,2*HALF),C['pave'],0.005)
ground("Park",(20,20),(22,22),C['leaf'],0.002)
ground("Plaza",(-20,20),(22,22),C['plaza'],0.002)
ground("Parking",(-20,-20),(22,22),C['dgray'],0.002)
ground("Yard",(20,-20),(22,22),C['cream'],0.002)
for i,x in enumerate(range(-29,-10,4)):
    for z in (-14,-26):
        ground(f"Bay{i}_{z}",(x,z+ (2.5 if z==-26 else -2.5)),(0.15,4),C['white'],0.004)
objs.append({"name":"Streets","children":flat})

# The houses' looks draw from a generator of their own, so that the layout does not change with them.
houses=[]; LOOK=random.Random(1001)
n=0
E=HALF+3
for side in range(4):
    p=-E
    while p<E:
        w=random.choice([6,7,8,9]); w=min(w,E-p) if E-p>=4 else w
        h=random.choice([4,5,6,7,9])
        cx=p+w/2
        if side==0: pos,size=(cx,0,E),(w,h,6)
        elif side==1: pos,size=(cx,0,-E),(w,h,6)
        elif side==2: pos,size=(E,0,cx),(6,h,w)
        else: pos,size=(-E,0,cx),(6,h,w)
        houses.append(town_house(f"House ({n})",pos,size,1,side,LOOK)); n+=1; p+=w
# The cafe backs onto the west row of houses, and the park's pond is water on the ground: a
# building standing free leaves a pocket between it and the houses that a grown hole cannot
# drive into, and whatever stands in the pocket is lost to it.
houses.append(town_house("Cafe",(-30.5,0,24),(7,4,6),1,3,LOOK,shop=True))
CAFE=(-34.5,-26.5,20.5,27.5)
ground("Pond",(22,20),(4,4),C['sky'],0.004)
open_gap(houses, E, 0)
objs.append({"name":"Houses","children":houses})

# eatables
def half_size(kind):
    """Half the ground footprint (x, z) of an eatable kind: its collider box, scaled."""
    t=T[kind][0]; e=next(c for c in t["components"] if c["type"]=="Eatable")
    b=e.get("bound",[1,1,1]); sc=t.get("scale",[1,1,1])
    return b[0]*sc[0]/2, b[2]*sc[2]/2
props=[]; count={}
def place(kind,x,z,rot=0):
    i=count.get(kind,0)+1; count[kind]=i
    props.append({"template":kind,"name":f"{kind} ({i})","position":[round(x,2),0,round(z,2)],"rotation":[0,rot,0]})
def jitter(v,a=0.3): return v+random.uniform(-a,a)
people=["Person","Person2","Person3","Person4","Person5","Person6"]
# road: cones along the roads, pavements: bins, hydrants, lamps, mailboxes, bollards, signs, benches
for x in range(-30,31,3):
    if abs(x)>6: place("TrafficCone",x,jitter(-1.6,0.2)); place("TrafficCone",jitter(x,0.3),1.6)
for z in range(-30,31,4):
    if abs(z)>6: place("TrafficCone",jitter(-1.6,0.2),z)
for s in (-1,1):
    for x in range(-30,31,6):
        if abs(x)>7:
            place("StreetLamp",x,s*6.6); place(random.choice(["Bin","Hydrant","Mailbox","Bollard","RoadSign"]),x+3,s*6.4,90)
    for z in range(-30,31,6):
        if abs(z)>7:
            place("StreetLamp",s*6.6,z); place(random.choice(["Bin","Hydrant","Bollard","FlowerPot"]),s*6.4,z+3)
    for x in range(-28,29,8):
        if abs(x)>8: place(random.choice(people),jitter(x,1),s*jitter(5.0,0.6),random.randrange(360))
    for z in range(-28,29,8):
        if abs(z)>8: place(random.choice(people),s*jitter(5.0,0.6),jitter(z,1),random.randrange(360))
# park NE: trees, bushes, benches, flowers, people
for i in range(14):
    x,z=random.uniform(11,31),random.uniform(11,31)
    if abs(x-22)<3.5 and abs(z-20)<3.5: continue
    place("Tree" if i%3 else "BigTree",x,z)
for i in range(16): place("Bush",random.uniform(10,32),random.uniform(10,32))
for i in range(10): place("FlowerPot",jitter(22+4.5*math.cos(i*0.63),0.1),jitter(20+4.5*math.sin(i*0.63),0.1))
for x in (13,17,27,31): place("Bench",x,11.5,0)
for i in range(8): place(random.choice(people),random.uniform(11,31),random.uniform(11,31),random.randrange(360))
# plaza NW: kiosks, benches, bins, crates, barrels, people, flower pots
for x,z in ((-14,14),(-30,14),(-14,30)): place("Kiosk",x,z)
for x in range(-30,-11,4): place("Bench",x,31,180); place("FlowerPot",x+2,30.5)
for i in range(12): place(random.choice(["Crate","Barrel"]),random.uniform(-32,-28),random.uniform(10,16))
for i in range(18): place(random.choice(people),random.uniform(-31,-11),random.uniform(11,31),random.randrange(360))
for i in range(8): place(random.choice(["Bin","Bollard","Mailbox"]),random.uniform(-31,-11),random.uniform(11,31))
# parking SW: cars, vans, bicycles, cones
cars=["Car","Car2","Car3","Car4","Car5","Car6"]
for i,x in enumerate(range(-27,-10,4)):
    place(random.choice(cars),x,-11.5,0); place(random.choice(cars) if i%2 else "Van",x,-28.5,180)
for x in range(-30,-11,3): place("Bicycle",x,-20.5,90)
for x in range(-30,-11,4): place("TrafficCone",x,-17); place("TrafficCone",x+2,-24)
place("Van",-31,-20,90); place("Van",-11,-20,90)
# yard SE (grinder at (22,-24)): crates, barrels, bins, people, flower pots; keep the pile free
for i in range(60):
    x,z=random.uniform(10,32),random.uniform(10,32)*-1
    if x>14 and z<-15: continue
    place(random.choice(["Crate","Barrel","Bin","Bush","RoadSign","FlowerPot"]),x,z)
for i in range(6): place(random.choice(people),random.uniform(10,14),random.uniform(-30,-11),random.randrange(360))
# roads: a few parked cars at the kerbs
for x in (-24,-16,16,24): place(random.choice(cars),x,-3.2,90)
for z in (16,24): place(random.choice(cars),3.2,z,0)
def report_clearing(n, props, roads):
    moved, removed = street.keep_clear(props, roads, half_size)
    print(f"level {n}: {len(moved)} props moved off the walks and the car route, taken out: {removed or 'none'}", file=sys.stderr)
report_clearing(1, props, roads)
print(pacing.tidy(1, props, HALF, walls=[CAFE]), file=sys.stderr)
objs.append({"name":"Props","children":props})
objs.append({"name":"Boosters","components":[{"type":"LevelBuffSpawnList","spawnBuffEatables":boosters.mark(1, props)}]})
objs.extend(street.objects(1, roads, hole=(0, -12)))
objs.extend(extras.objects(1))
objs.append({"template":"Hole","position":[0,0,-12]})
objs.append(grinder_at(22, -22))
objs.append(upgrade_area(22, -7))
objs.append({"name":"KeySpawn","position":[0,0,14],"components":[{"type":"LevelKeySpawnPose"}]})
objs.extend(way_out(1, 0, E, 45, 70))
level={"//":"Level 1: a town block: two crossing roads with pavements, a park, a plaza, a car park and a yard with the grinder, houses all round.","objects":objs}
total=len(props)
print("eatables",total, dict(Counter(p["template"] for p in props)), file=sys.stderr)
# compact: one template instance per line
txt=json.dumps(level, indent=1)
open(f'{ROOT}/scenes/Level1.json','w').write(txt+"\n")

# ---- the economy: a player who grinds everything the hole can take must be able to afford the
# radius upgrades that the level's biggest objects need, level by level, from an empty purse
SETTINGS=json.load(open(f'{CONTENT}/settings.json'))
def check_economy(level_number, props):
    costs=SETTINGS["radiusUpgradeCosts"]; mult=SETTINGS["radiusMultiplier"]; radius=SETTINGS["startRadius"]
    # Level 1 of a new save starts at rung 0 and pays row index+1; later levels start at rung 1
    # and pay row index: the first purchase costs row 1 either way.
    row=1; money=0; left=sorted((T[p["template"]][1], T[p["template"]][0]["components"][2]["money"]["significant"]) for p in props)
    while left:
        while left and left[0][0] <= radius+1e-6:
            money+=left.pop(0)[1]
        if not left: break
        if row >= len(costs):
            sys.exit(f"Level {level_number}: objects of radius {left[0][0]} stay out of reach (ladder ends at {radius:.2f})")
        if money < costs[row]:
            sys.exit(f"Level {level_number}: stuck at radius {radius:.2f}: {money} earned, the next upgrade costs {costs[row]}")
        money-=costs[row]; row+=1; radius*=mult
    return radius, row-1
print("level 1 economy: radius, upgrades needed", check_economy(1, props), file=sys.stderr)

# ---- levels 2 to 5: the same town kit, each with its own road layout and districts
ROAD_W, PAVE = 8, 3

class Town:
    """One level under construction: ground planes, houses, props and the markers."""
    def __init__(self, n, half, seed):
        self.n, self.half = n, half
        self.rng = random.Random(seed)
        self.look = random.Random(seed+1000)  # the houses' looks, apart from the layout's draws
        self.flat, self.houses, self.props, self.count = [], [], [], {}
    def ground(self, name, pos, size, color, y=0.005):
        self.flat.append(mr("Plane",color,(pos[0],y,pos[1]),(size[0],1,size[1]),name=name,isGround=True))
    def place(self, kind, x, z, rot=0):
        i=self.count.get(kind,0)+1; self.count[kind]=i
        self.props.append({"template":kind,"name":f"{kind} ({i})","position":[round(x,2),0,round(z,2)],"rotation":[0,rot,0]})
    def j(self, v, a=0.3): return v+self.rng.uniform(-a,a)
    def people(self): return self.rng.choice(["Person","Person2","Person3","Person4","Person5","Person6"])
    def car(self): return self.rng.choice(["Car","Car2","Car3","Car4","Car5","Car6"])

def blocks_of(half, lines):
    """The rectangles between the roads (and the level's edge), as (x0, x1, z0, z1)."""
    reach=ROAD_W/2+PAVE+0.5
    def spans(cs):
        edges=[-half]+[e for c in sorted(cs) for e in (c-reach, c+reach)]+[half]
        return [(edges[i],edges[i+1]) for i in range(0,len(edges),2) if edges[i+1]-edges[i] > 6]
    xs=spans([c for k,c in lines if k=='V']); zs=spans([c for k,c in lines if k=='H'])
    return [(x0,x1,z0,z1) for z0,z1 in zs for x0,x1 in xs]

def scatter(t, box, kinds, count, keep_out=()):
    x0,x1,z0,z1=box
    for _ in range(count):
        x,z=t.rng.uniform(x0+1,x1-1),t.rng.uniform(z0+1,z1-1)
        if any(a<=x<=b and c<=z<=d for a,b,c,d in keep_out): continue
        kind=t.rng.choice(kinds)
        t.place(t.people() if kind=="people" else kind,x,z,t.rng.randrange(360))

def district(t, kind, box, color):
    x0,x1,z0,z1=box; cx,cz=(x0+x1)/2,(z0+z1)/2; w,d=x1-x0,z1-z0
    t.ground(f"{kind.title()}{len(t.flat)}",(cx,cz),(w,d),color,0.002)
    if kind=="park":
        # Water on the ground, not a wall: see the first level's pond.
        t.ground(f"Pond{len(t.flat)}",(cx,cz),(4,4),C['sky'],0.004)
        keep=[(cx-3,cx+3,cz-3,cz+3)]
        scatter(t,box,["Tree","Tree","BigTree","Bush","Bush","FlowerPot","people"],int(w*d/14),keep)
        for x in range(int(x0)+3,int(x1)-2,5): t.place("Bench",x,z0+1.2,0)
    elif kind=="plaza":
        t.houses.append(town_house(f"Cafe ({len(t.houses)})",(cx,0,z1-4),(min(8,w-4),4,5),t.n,1,t.look,shop=True))
        keep=[(cx-5,cx+5,z1-7,z1)]
        for x in (x0+3,x1-3): t.place("Kiosk",x,cz)
        scatter(t,box,["Bench","FlowerPot","Bin","people","people","Bollard"],int(w*d/16),keep)
    elif kind=="parking":
        for x in range(int(x0)+3,int(x1)-2,4):
            t.place(t.car() if t.rng.random()<0.8 else "Van",x,z0+3,0)
            t.place(t.car(),x,z1-3,180)
            t.ground(f"Bay{len(t.flat)}",(x+2,z0+3),(0.15,4),C['white'],0.004)
        for x in range(int(x0)+2,int(x1)-1,3): t.place("Bicycle",x,cz,90)
        scatter(t,(x0,x1,cz-4,cz+4),["TrafficCone","Bollard"],int(w/2))
    elif kind=="market":
        for x in range(int(x0)+3,int(x1)-2,7): t.place("Kiosk",x,z0+3)
        scatter(t,box,["Crate","Barrel","Crate","Bin","people","people","FlowerPot"],int(w*d/12))
    elif kind=="garden":
        for i in range(int(w)//3):
            t.place("FlowerPot",x0+1.5+3*i,z0+1.5); t.place("FlowerPot",x0+1.5+3*i,z1-1.5)
        scatter(t,box,["Bush","Tree","Bollard","Bench","people"],int(w*d/18))
    elif kind.startswith("depot:"):
        big=kind.split(":")[1]
        # The vehicles parked crosswise in one or two columns, with room left all round: a
        # building here would wall the block off for a grown hole.
        cols=[cx] if w<16 else [cx-3.5,cx+3.5]
        for i,z in enumerate(range(int(z0)+3,int(z1)-2,3)):
            for k,x in enumerate(cols): t.place("Van" if (i+k)%3==2 else big,x,z,90)
        scatter(t,box,["TrafficCone","Crate","Barrel"],int(w*d/30),[(cols[0]-3.5,cols[-1]+3.5,z0,z1)])
    t.district_boxes=getattr(t,"district_boxes",[])+[(kind,box)]

def street_furniture(t, lines):
    half=t.half
    def clear(p, along):  # away from crossing roads
        return all(abs(p-c)>ROAD_W/2+PAVE+2 for k,c in lines if k!=along)
    for k,c in lines:
        for s in (-1,1):
            off=s*(ROAD_W/2+PAVE-0.4)
            for p in range(-int(half)+4,int(half)-3,6):
                if not clear(p,k): continue
                a,b=(p,c+off) if k=='H' else (c+off,p)
                t.place("StreetLamp",a,b)
                q=p+3
                if clear(q,k):
                    a2,b2=(q,c+off) if k=='H' else (c+off,q)
                    t.place(t.rng.choice(["Bin","Hydrant","Mailbox","Bollard","RoadSign","FlowerPot"]),a2,b2)
            for p in range(-int(half)+6,int(half)-5,7):
                if not clear(p,k): continue
                w=s*t.j(ROAD_W/2+PAVE/2,0.5)
                t.place(t.people(),*((t.j(p,1),c+w) if k=='H' else (c+w,t.j(p,1))),t.rng.randrange(360))
        for p in range(-int(half)+3,int(half)-2,4):
            if clear(p,k):
                t.place("TrafficCone",*((p,c+t.j(-1.6,0.2)) if k=='H' else (c+t.j(1.6,0.2),p)))

def build_level(n, half, lines, districts, yard, bx, note):
    t=Town(n, half, 100+n)
    objs=[{"name":"Ground","layer":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[2*half+22,1,2*half+22]}],
           "children":[mr("Plane",C['grass'],(0,0.5,0),(2*half+22,1,2*half+22),name="Surface",isGround=True)]}]
    roads=[]
    for i,(k,c) in enumerate(lines):
        pts=[[-half,c],[half,c]] if k=='H' else [[c,-half],[c,half]]
        roads.append({"name":f"Road{i}","points":pts,"width":ROAD_W,"pavement":PAVE,"loop":False})
        size=(2*half,ROAD_W) if k=='H' else (ROAD_W,2*half)
        centre=(0,c) if k=='H' else (c,0)
        if not street.DRAWS_ROADS:
            t.ground(f"Road{i}",centre,size,C['road'],0.004+0.002*i)
        for s in (-1,1):
            pc=(0,c+s*(ROAD_W/2+PAVE/2)) if k=='H' else (c+s*(ROAD_W/2+PAVE/2),0)
            t.ground(f"Walk{i}_{s}",pc,(2*half,PAVE) if k=='H' else (PAVE,2*half),C['pave'],0.003)
    boxes=blocks_of(half, lines)
    colors={"park":C['leaf'],"plaza":C['plaza'],"parking":C['dgray'],"market":C['cream'],"garden":C['lime'],"yard":C['cream']}
    for i,box in enumerate(boxes):
        kind=districts[i]
        if i==yard: continue
        district(t, kind, box, colors.get(kind, C['pave']))
    # the yard: grinder in the far corner, upgrade area beside it, a few loose things elsewhere
    x0,x1,z0,z1=boxes[yard]
    gx,gz=(x1-6 if x1>0 else x0+6),z0+9
    if gz+12.5 <= z1: ux,uz=gx,gz+10
    else: ux,uz=(gx-9 if x1>0 else gx+9),gz
    t.ground("Yard",((x0+x1)/2,(z0+z1)/2),(x1-x0,z1-z0),C['cream'],0.002)
    scatter(t,boxes[yard],["Crate","Barrel","Bin","Bush","RoadSign","FlowerPot"],int((x1-x0)*(z1-z0)/20),
            [(gx-4,gx+4,z0-1,gz+4),(gx-8,gx+8,gz-4,gz+9),(ux-4,ux+4,uz-4,uz+4)])
    street_furniture(t, lines)
    # houses all round, with the gap for the bridge in the north row
    E=half+3
    h=0
    for side in range(4):
        p=-E
        while p<E:
            w=t.rng.choice([6,7,8,9]); w=min(w,E-p) if E-p>=4 else w
            ht=t.rng.choice([4,5,6,7,9]); cx=p+w/2
            pos,size={0:((cx,0,E),(w,ht,6)),1:((cx,0,-E),(w,ht,6)),2:((E,0,cx),(6,ht,w)),3:((-E,0,cx),(6,ht,w))}[side]
            # The wall colour still takes its draw from the layout's generator, so the layout stays put.
            t.rng.random()
            t.houses.append(town_house(f"House ({h})",pos,size,n,side,t.look)); h+=1; p+=w
    open_gap(t.houses, E, bx, level_number=n)
    objs.append({"name":"Streets","children":t.flat})
    objs.append({"name":"Houses","children":t.houses})
    report_clearing(n, t.props, roads)
    print(pacing.tidy(n, t.props, half), file=sys.stderr)
    objs.append({"name":"Props","children":t.props})
    objs.append({"name":"Boosters","components":[{"type":"LevelBuffSpawnList","spawnBuffEatables":boosters.mark(n, t.props)}]})
    hk,hc_=lines[0]
    hole_spot=(bx, hc_ if hk=='H' else 0)
    objs.extend(street.objects(n, roads, hole=hole_spot))
    objs.extend(extras.objects(n))
    objs.append({"template":"Hole","position":[hole_spot[0],0,hole_spot[1]]})
    objs.append(grinder_at(gx, gz))
    objs.append(upgrade_area(ux, uz))
    objs.append({"name":"KeySpawn","position":[bx,0,half-10],"components":[{"type":"LevelKeySpawnPose"}]})
    objs.extend(way_out(n, bx, E, half+11, E+33))
    print(f"level {n}: eatables {len(t.props)}", dict(Counter(p["template"] for p in t.props)), file=sys.stderr)
    print(f"level {n} economy: radius, upgrades needed", check_economy(n, t.props), file=sys.stderr)
    open(f'{ROOT}/scenes/Level{n}.json','w').write(json.dumps({"//":note,"objects":objs}, indent=1)+"\n")

build_level(2, 30, [('H',-8),('V',10)], ["yard","parking","market","park"], 0, 10,
    "Level 2: a market town: one street across and one up to the bridge; a market, a park, a car park and the yard with the grinder.")
build_level(3, 34, [('H',-14),('H',14),('V',0)], ["parking","yard","plaza","depot:Bus","park","market"], 1, 0,
    "Level 3: a bus town: two avenues and a main street to the bridge; a bus depot, a plaza, a park, a market and a car park.")
build_level(4, 34, [('V',-14),('V',14),('H',0)], ["garden","parking","yard","depot:Truck","plaza","park"], 2, 14,
    "Level 4: the harbour quarter: two long streets and a cross street; a truck depot, gardens, a plaza, a park and a car park.")
build_level(5, 38, [('H',-14),('H',14),('V',-14),('V',14)], ["parking","market","yard","garden","plaza","depot:Container","park","depot:Bus","market"], 2, -14,
    "Level 5: the big town: a grid of four streets and nine blocks, with container and bus depots, markets, a plaza, a park and gardens.")
