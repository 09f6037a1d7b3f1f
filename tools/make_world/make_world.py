#!/usr/bin/env python3
"""Writes the shared world every level is played in (content/scenes/environment.json, scene 42
"42_Environment") and its textures (content/pictures). Run from the repository root; the JSON
file is what the game reads, this script only saves typing. Same output on every run.

The town: a grid of 12 m streets around 80 m blocks, the main avenue running north along x = 0
(the test levels drive up it), buildings with window grids and roofs, pavements, street trees
and lamp posts. South of the town the harbour quay meets the sea; north-west a hill with a real
slope and a lake. Barriers close the world's edges, so nothing drives off it."""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import textures  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STREET, LANE, PAVE, BLOCK = 12.0, 3.5, 2.5, 80.0
PITCH = BLOCK + STREET
XS = [PITCH * i for i in range(-3, 4)]       # north-south streets
ZS = [PITCH * j for j in range(-2, 6)]       # east-west streets
X0, X1 = XS[0] - STREET / 2, XS[-1] + STREET / 2
Z0, Z1 = ZS[0] - STREET / 2, ZS[-1] + STREET / 2
HALF_WORLD = 1000.0

ASPHALT = [0.22, 0.22, 0.24, 1]
PAVEMENT = [0.78, 0.77, 0.74, 1]
GRASS = [0.36, 0.55, 0.3, 1]
WALLS = [[0.86, 0.8, 0.7, 1], [0.78, 0.52, 0.4, 1], [0.66, 0.7, 0.78, 1], [0.9, 0.86, 0.78, 1],
         [0.72, 0.62, 0.5, 1], [0.82, 0.74, 0.62, 1]]
ROOFS = [[0.35, 0.3, 0.3, 1], [0.5, 0.22, 0.18, 1], [0.3, 0.34, 0.38, 1]]

objects = []
rng = random.Random(42)


def add(id, name, parent=None, components=(), **pose):
    o = {"id": id, "name": name}
    if parent:
        o["parent"] = parent
    o.update({k: [round(v, 3) for v in val] for k, val in pose.items()})
    if components:
        o["components"] = list(components)
    objects.append(o)


def mesh(shape, size, color, texture=None, scale=None, shadows=True, center=None):
    f = {"shape": shape, "size": [round(v, 3) for v in size], "color": color}
    if center:
        f["center"] = list(center)
    if texture:
        f["texture"] = texture
    if scale:
        f["textureScale"] = [round(v, 3) for v in scale]
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def box_collider(size):
    return {"type": "BoxCollider", "fields": {"size": [round(v, 3) for v in size]}}


# --- ground, sky and sun -------------------------------------------------------------------------
add("sun", "Sun", rotation=[50, 30, 0], components=[
    {"type": "SunLight", "fields": {"color": [1, 0.96, 0.88, 1], "intensity": 1.1, "ambient": [0.42, 0.45, 0.5, 1], "shadows": True}},
    {"type": "Environment", "fields": {"skyTop": [0.28, 0.5, 0.85, 1], "skyBottom": [0.78, 0.86, 0.95, 1],
                                        "fogColor": [0.76, 0.84, 0.92, 1], "fogStart": 150, "fogEnd": 700}}])
# The land ends at the harbour quay; south of it lies the sea (computed below, before use).
QUAY_Z = -2 * PITCH - STREET / 2 - 60
LAND = HALF_WORLD - QUAY_Z
add("ground", "Ground", position=[0, -0.5, (HALF_WORLD + QUAY_Z) / 2], components=[
    mesh("box", (2 * HALF_WORLD, 1, LAND), GRASS, shadows=False)])
# The ground's collision in 250 m tiles: the wheels' ray tests lose their grip on one box a
# kilometre and more across (the contact drifts by more than the suspension's travel).
TILE = 250.0
for i in range(int(2 * HALF_WORLD / TILE)):
    for j in range(int(math.ceil(LAND / TILE))):
        z0 = QUAY_Z + TILE * j
        depth = min(TILE, HALF_WORLD - z0)
        add("groundTile%d_%d" % (i, j), "GroundTile", position=[-HALF_WORLD + TILE * (i + 0.5), -0.5, z0 + depth / 2],
            components=[box_collider((TILE, 1, depth))])
# The edge of the world: a barrier the coach cannot pass.
for k, (x, z, sx, sz) in enumerate(((0, HALF_WORLD, 2 * HALF_WORLD, 1), (0, -HALF_WORLD, 2 * HALF_WORLD, 1),
                                     (HALF_WORLD, 0, 1, 2 * HALF_WORLD), (-HALF_WORLD, 0, 1, 2 * HALF_WORLD))):
    add("edge%d" % k, "WorldEdge", position=[x, 1.5, z], components=[
        box_collider((sx, 3, sz)), mesh("box", (sx, 3, sz), [0.85, 0.3, 0.2, 1])])

# --- streets -------------------------------------------------------------------------------------
def street(id, centre, length, along_z):
    x, z = centre
    rot = [0, 0, 0] if along_z else [0, 90, 0]
    add(id, "Street", position=[x, 0.01, z], rotation=rot, components=[
        mesh("plane", (STREET, 1, length), ASPHALT, shadows=False)])
    # The dashed centre line (3 m of paint, 6 m gap) and the solid edge lines.
    add(id + "C", "CentreLine", id, position=[0, 0.01, 0], components=[
        mesh("plane", (0.15, 1, length), [1, 1, 1, 1], "road_dash.png", (1, length / 9.0), shadows=False)])
    for side in (-1, 1):
        add(id + "E%d" % (side + 1), "EdgeLine", id, position=[side * (STREET / 2 - 0.4), 0.01, 0], components=[
            mesh("plane", (0.15, 1, length), [0.95, 0.95, 0.9, 1], shadows=False)])
        add(id + "P%d" % (side + 1), "Pavement", id, position=[side * (STREET / 2 + PAVE / 2), 0.065, 0], components=[
            mesh("box", (PAVE, 0.15, length), PAVEMENT, "paving.png", (2, length / 1.25), shadows=False)])


for i, x in enumerate(XS):
    # Between the junctions only, so the paint of crossing streets never overlaps.
    for j in range(len(ZS) - 1):
        street("ns%d_%d" % (i, j), (x, (ZS[j] + ZS[j + 1]) / 2), BLOCK, True)
for j, z in enumerate(ZS):
    for i in range(len(XS) - 1):
        street("ew%d_%d" % (j, i), ((XS[i] + XS[i + 1]) / 2, z), BLOCK, False)
for i, x in enumerate(XS):
    for j, z in enumerate(ZS):
        add("junction%d_%d" % (i, j), "Junction", position=[x, 0.01, z], components=[
            mesh("plane", (STREET, 1, STREET), ASPHALT, shadows=False)])
        # Zebra crossings on the avenue's junctions, where people cross to the shops.
        if x == 0:
            for side in (-1, 1):
                add("zebra%d_%d_%d" % (i, j, side + 1), "Crossing", position=[x, 0.02, z + side * (STREET / 2 + 2)], components=[
                    mesh("plane", (STREET - 1, 1, 3), [1, 1, 1, 1], "zebra.png", ((STREET - 1) / 1.0, 1), shadows=False)])

# --- blocks: buildings along their edges, trees and lamps on the pavements ------------------------
def building(id, x, z, w, d, h, yaw):
    wall = rng.choice(WALLS)
    add(id, "Building", position=[x, h / 2, z], rotation=[0, yaw, 0], components=[
        box_collider((w, h, d)), mesh("box", (w, h, d), wall, "facade.png", (max(1, round(w / 3.2)), max(1, round(h / 3.0))))])
    add(id + "R", "Roof", id, position=[0, h / 2 + 0.25, 0], components=[mesh("box", (w + 0.6, 0.5, d + 0.6), rng.choice(ROOFS))])
    add(id + "D", "Door", id, position=[0, -h / 2 + 1.2, d / 2 + 0.03], components=[
        mesh("box", (1.8, 2.4, 0.06), [0.3, 0.2, 0.15, 1], shadows=False)])


def tree(id, x, z, y=0.0):
    r = 2.2 + rng.random()
    add(id, "Tree", position=[x, y, z], components=[
        mesh("cylinder", (0.4, 3.2, 0.4), [0.45, 0.3, 0.18, 1], center=(0, 1.6, 0))])
    add(id + "A", "Crown", id, position=[0, 3.6 + r * 0.4, 0], components=[
        mesh("sphere", (2 * r, 1.7 * r, 2 * r), rng.choice([[0.2, 0.48, 0.22, 1], [0.26, 0.55, 0.25, 1], [0.3, 0.5, 0.2, 1]]))])


def lamp(id, x, z, side):
    add(id, "LampPost", position=[x, 0, z], components=[mesh("cylinder", (0.18, 7, 0.18), [0.25, 0.27, 0.3, 1], center=(0, 3.5, 0))])
    add(id + "A", "LampArm", id, position=[-side * 0.8, 6.9, 0], components=[mesh("box", (1.6, 0.12, 0.12), [0.25, 0.27, 0.3, 1])])
    add(id + "H", "LampHead", id, position=[-side * 1.5, 6.75, 0], components=[mesh("box", (0.6, 0.18, 0.35), [1, 0.95, 0.8, 1])])


for i in range(len(XS) - 1):
    for j in range(len(ZS) - 1):
        bx0, bx1 = XS[i] + STREET / 2 + PAVE + 1, XS[i + 1] - STREET / 2 - PAVE - 1
        bz0, bz1 = ZS[j] + STREET / 2 + PAVE + 1, ZS[j + 1] - STREET / 2 - PAVE - 1
        cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
        tall = 1.0 + 0.7 * math.exp(-((cx / 250) ** 2 + ((cz - 90) / 250) ** 2))  # taller in the centre
        # Four buildings facing the four streets, with a yard between them.
        for k, (fx, fz, yaw) in enumerate(((0, -1, 180), (0, 1, 0), (-1, 0, 270), (1, 0, 90))):
            w = rng.choice([24, 30, 36])
            d = rng.choice([14, 16, 18])
            h = min(30.0, rng.choice([9, 12, 15, 18]) * tall)
            x = cx + fx * ((bx1 - bx0) / 2 - d / 2)
            z = cz + fz * ((bz1 - bz0) / 2 - d / 2)
            if fz:
                x += rng.uniform(-12, 12)
            else:
                z += rng.uniform(-12, 12)
            building("b%d_%d_%d" % (i, j, k), x, z, w, d, round(h, 1), yaw)
        # Street trees along the block's south and west pavements.
        for t in range(2):
            tree("t%d_%d_s%d" % (i, j, t), bx0 + 18 + 36 * t, bz0 - PAVE / 2 - 0.5)
            tree("t%d_%d_w%d" % (i, j, t), bx0 - PAVE / 2 - 0.5, bz0 + 18 + 36 * t)

# Lamp posts every 25 m along both sides of the avenue.
for j in range(len(ZS) - 1):
    for k in range(3):
        z = ZS[j] + STREET / 2 + 15 + 25 * k
        for side in (-1, 1):
            lamp("lamp%d_%d_%d" % (j, k, side + 1), side * (STREET / 2 + 0.6), z, side)

# --- the harbour: a quay and the sea south of the town --------------------------------------------
assert QUAY_Z == Z0 - 60
add("quay", "Quay", position=[0, -0.5, QUAY_Z + 20], components=[mesh("box", (X1 - X0 + 80, 1.02, 40), [0.55, 0.55, 0.55, 1], shadows=False)])
add("quayEdge", "QuayEdge", position=[0, 0.3, QUAY_Z + 0.5], components=[
    box_collider((X1 - X0 + 80, 0.6, 1)), mesh("box", (X1 - X0 + 80, 0.6, 1), [0.95, 0.75, 0.15, 1])])
SEA = QUAY_Z + HALF_WORLD
add("sea", "Sea", position=[0, -1.2, QUAY_Z - SEA / 2], components=[
    mesh("plane", (2 * HALF_WORLD, 1, SEA), [0.2, 0.45, 0.7, 1], "water.png", (60, 18), shadows=False),
    {"type": "ScrollUVs", "fields": {"ScrX": 0.0004, "ScrY": 0.0002}}])
# The sea bed, so what goes over the quay lands somewhere a level's sea volume can see it.
add("seaBed", "SeaBed", position=[0, -8.5, QUAY_Z - SEA / 2], components=[box_collider((2 * HALF_WORLD, 1, SEA))])
for k in range(5):
    x = X0 + 40 + 110 * k
    # The one beside the harbour road stands clear of it and its pavement.
    if abs(x) < 20 + STREET / 2 + PAVE:
        x = -(20 + STREET / 2 + PAVE)
    add("shed%d" % k, "Warehouse", position=[x, 5, QUAY_Z + 28], components=[
        box_collider((40, 10, 16)), mesh("box", (40, 10, 16), [0.55, 0.6, 0.66, 1], "facade.png", (8, 3))])
    add("shed%dR" % k, "Roof", "shed%d" % k, position=[0, 5.3, 0], components=[mesh("box", (41, 0.6, 17), [0.6, 0.25, 0.2, 1])])
# A road down to the quay from the avenue.
street("harbourRoad", (0, (QUAY_Z + Z0) / 2), Z0 - QUAY_Z, True)

# --- the hills north-west: a real slope up to a plateau with a lake ---------------------------------
HX, HZ = X0 - 160, Z1 - 80
slope = 8.0  # degrees
rise = 12.0
run = rise / math.tan(math.radians(slope))
add("hillRamp", "HillRoad", position=[HX, rise / 2 - 0.3, HZ - run / 2], rotation=[-slope, 0, 0], components=[
    box_collider((14, 1, run / math.cos(math.radians(slope)))),
    mesh("box", (14, 1, run / math.cos(math.radians(slope))), [0.5, 0.42, 0.32, 1])])
add("hillTop", "Hill", position=[HX, rise / 2, HZ + 80], components=[
    box_collider((220, rise, 160)), mesh("box", (220, rise, 160), [0.4, 0.58, 0.3, 1], shadows=False)])
add("lake", "Lake", position=[HX + 50, rise + 0.05, HZ + 100], components=[
    mesh("plane", (70, 1, 50), [0.25, 0.5, 0.75, 1], "water.png", (8, 6), shadows=False),
    {"type": "ScrollUVs", "fields": {"ScrX": 0.0003, "ScrY": 0.0001}}])
for k in range(10):
    tree("hillTree%d" % k, HX - 90 + 18 * k, HZ + 150 - (k % 3) * 12, rise)
# A road from the town's north-west corner to the foot of the hill.
street("hillLink", ((X0 + HX) / 2, HZ - run - 6), X0 - HX + STREET, False)

with open(os.path.join(ROOT, "content", "scenes", "environment.json"), "w") as f:
    f.write(json.dumps({"name": "42_Environment", "objects": objects}, indent=1) + "\n")
textures.make_all(os.path.join(ROOT, "content", "pictures"))
print("%d objects" % len(objects))
