#!/usr/bin/env python3
"""Writes the shipped level documents (resources/JSON/LevelData/) in the form the
track editor writes: no whitespace, keys in fixed order, vectors with two decimals.

Lanes are x = -1.5, 0, +1.5; a tile runs from z = -20 to +20; coins and power-ups stand at
y = 0.5, where a cat running on the ground picks them up.
Obstacle roles (as the placeholder models give them): jump over BARRICADE, WOODEN_LOG,
HYDRANT, BENCH, TRASH_CAN, POND; slide under SIGN_DUCK, TREE_BRANCH, TREE_BRANCH_FLIPPED,
BUNTING, FLYING_BIRDS; change lane for POST_BOX, TREE; ramps RAMP, RAMP_PINK_SMALL,
RAMP_BLUE_SMALL, RAMP_BLUE_LONG; spring HOOP; moving FLYING_BIRDS and TRASH_CAN. No row is walled in all three lanes:
a row across the whole track is a jump or a slide, and springs and ramps leave a lane free.

Run: python3 tools/leveldata/make_level_data.py [output folder]
"""
import os
import sys

L, C, R = -1.5, 0.0, 1.5
COIN_Y = 0.5


def vec(x, y, z):
    return '"%.2f,%.2f,%.2f"' % (x, y, z)


def num(v):
    return format(float(v), '.7g').replace('e', 'E')


def flag(b):
    return '"True"' if b else '"False"'


def row(lane, z0, count, step=3.0, y=COIN_Y):
    return [(lane, y, z0 + i * step) for i in range(count)]


def obstacle(kind, x, z, y=0.0, to=None, wrap="", speed=1, activation=0, coins=()):
    start = (x, y, z)
    end = to if to is not None else start
    return ('{"type":"%s","locationNodes":[%s,%s],"rotationNodes":[%s,%s],"CoinLocations":[%s],'
            '"CoinSetData":[],"scale":1,"activationDistance":%s,"rotationActivationDistance":0,'
            '"wrapMode":"%s","speed":%s,"rotationSpeed":1,"animation":"DEFAULT","hitSound":"DEFAULT",'
            '"idleSound":"DEFAULT"}') % (
        kind, vec(*start), vec(*end), vec(0, 0, 0), vec(0, 0, 0),
        ",".join(vec(*c) for c in coins), num(activation), wrap, num(speed))


def powerup(x, z, kind="Magnet"):
    return '{"type":"%s","chance":"100","location":%s,"UseGlobalChance":"True"}' % (kind, vec(x, COIN_Y, z))


def curve(x, z, jump="STANDARD", lo=6, hi=12, from_center=False):
    return ('{"Position":%s,"CurrentSpeed":"0.3","MinCoins":"%d","MaxCoins":"%d","JumpType":"%s","FromCenter":%s}'
            % (vec(x, COIN_Y, z), lo, hi, jump, flag(from_center)))


def tile(name, kind="Run", obstacles=(), coins=(), curves=(), powerups=()):
    return ('{"Name":"%s","Type":"%s","Powerups":[%s],"Obstacles":[%s],"CoinLocations":[%s],"CoinSetData":[],'
            '"CoinCurveData":[%s],"CameraEffect":""}') % (
        name, kind, ",".join(powerups), ",".join(obstacles), ",".join(vec(*c) for c in coins), ",".join(curves))


def segment(name, location, tiles, lo, hi):
    return ('{"Name":"%s","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"%s",'
            '"Tiles":[%s],"MinSpawnDistance":"%s","MaxSpawnDistance":"%s","TimeUntilNextAllowed":"0"}') % (
        name, location, ",".join('"%s"' % t for t in tiles), num(lo), num(hi))


TILES = []


def add(*args, **kwargs):
    TILES.append(tile(*args, **kwargs))


# --- tutorial: one lesson per step the runner knows, then free running. A tile's progress t runs
# from 0 at z = -20 to 1 at z = +20. Each lesson's obstacle stands where the answer given the moment
# its prompt shows clears it, and where a missing answer does not: a slow lesson stops the cat (at
# t 0.4, z -4; jumps at t 0.36, z -5.6) until it is answered, the others run it into its obstacle.
# A jump is taken from t 0.3 (z -8) at the earliest and clears a log from 0.4 to 8.9 units on; a
# slide from t 0.25 (z -10) runs 11 units. The lane lessons leave the cat in the middle lane, also
# when a revived cat starts the course again from an outer lane, so no obstacle stands where an
# answer leads; the shield lesson allows no swipe and walls the whole track.
# The lessons carry no coins: every coin on a tutorial cell counts nine towards the coin sprint,
# whose end completes the tutorial, so the sprint comes on the free-running tiles after the last
# lesson, however often a crash sends the cat round the course.
add("Tutorial Slow Swipe Left", obstacles=[obstacle("POST_BOX", R, 2)])
add("Tutorial Slow Swipe Right", obstacles=[obstacle("POST_BOX", L, 2)])
add("Tutorial Swipe Right", obstacles=[obstacle("POST_BOX", C, 8)])
add("Tutorial Swipe Left 2", obstacles=[obstacle("POST_BOX", R, 8)])
add("Tutorial Slow Jumping", obstacles=[obstacle("WOODEN_LOG", C, -0.5)])
add("Tutorial Jumping 2", obstacles=[obstacle("WOODEN_LOG", C, -0.5)])
add("Tutorial Slow Sliding", obstacles=[obstacle("SIGN_DUCK", C, -0.5)])
add("Tutorial Sliding 2", obstacles=[obstacle("SIGN_DUCK", C, -0.5)])
add("Tutorial Invincibility", obstacles=[obstacle("BARRICADE", x, 10) for x in (L, C, R)])
add("Tut FreeMove Coins", coins=row(C, -18, 6, 2.5) + row(L, -2, 6, 2.5) + row(C, 14, 3, 2.5))
add("Tut FreeMove Lanes", coins=row(R, -18, 7, 2.5) + row(C, 0, 3, 2.5) + row(L, 9, 5, 2.5),
    powerups=[powerup(C, -6)])
add("Tut FreeMove Weave",
    obstacles=[obstacle("BARRICADE", L, -8), obstacle("BARRICADE", R, 8)],
    coins=row(C, -18, 15, 2.5))

# --- city
add("City Coins", coins=row(C, -18, 6) + row(R, 0, 6), powerups=[powerup(L, 10)])
add("City Barricade Weave",
    obstacles=[obstacle("BARRICADE", C, -10), obstacle("BARRICADE", L, 6)],
    coins=row(R, -18, 5) + row(C, 2, 5), powerups=[powerup(R, 12)])
add("City Log Jump",
    obstacles=[obstacle("WOODEN_LOG", x, 2) for x in (L, C, R)],
    coins=row(C, -18, 4), curves=[curve(C, -3)])
add("City Duck Signs",
    obstacles=[obstacle("SIGN_DUCK", L, -6), obstacle("SIGN_DUCK", C, -6), obstacle("POST_BOX", R, -6),
               obstacle("SIGN_DUCK", R, 8), obstacle("BARRICADE", C, 8)],
    coins=row(C, -18, 4) + row(C, -4, 3, y=0.3) + row(L, 4, 5))
add("City Hydrant Alley",
    obstacles=[obstacle("HYDRANT", L, -12), obstacle("HYDRANT", R, -12), obstacle("TRASH_CAN", C, 2),
               obstacle("POST_BOX", L, 12)],
    coins=row(C, -18, 4) + row(R, 6, 5), curves=[curve(C, -2)])
add("City Ramp Run",
    obstacles=[obstacle("RAMP", C, -10), obstacle("POST_BOX", L, 6), obstacle("POST_BOX", R, 6)],
    coins=row(C, -18, 2), curves=[curve(C, -12, jump="RAMP")], powerups=[powerup(C, 14, "ScoreMultiplier")])
add("City Moving Trash",
    obstacles=[obstacle("TRASH_CAN", L, 0, to=(R, 0.0, 0), wrap="PingPong", speed=1.5, activation=60),
               obstacle("BARRICADE", C, 12)],
    coins=row(C, -18, 5) + row(L, 14, 2), curves=[curve(C, -4)])
add("City Spring Leap",
    obstacles=[obstacle("HOOP", C, -8), obstacle("POST_BOX", C, 6)],
    coins=row(C, -18, 3), curves=[curve(C, -8, jump="SPRING", lo=10, hi=14)], powerups=[powerup(C, 16, "DoubleJump")])
add("City Birds",
    obstacles=[obstacle("FLYING_BIRDS", C, 18, to=(C, 0.0, -6), speed=15, activation=45),
               obstacle("HYDRANT", R, -4)],
    coins=row(L, -18, 8) + row(C, 8, 4))

# --- park
add("Park Coins", coins=row(L, -18, 5) + row(C, -2, 4) + row(R, 10, 4), powerups=[powerup(R, -10)])
add("Park Fallen Logs",
    obstacles=[obstacle("WOODEN_LOG", L, -8), obstacle("WOODEN_LOG", C, -8), obstacle("WOODEN_LOG", C, 8),
               obstacle("WOODEN_LOG", R, 8)],
    coins=row(R, -18, 4) + row(L, 2, 5), curves=[curve(C, 4)])
add("Park Branches",
    obstacles=[obstacle("TREE", L, -6), obstacle("TREE_BRANCH", C, -6), obstacle("TREE_BRANCH_FLIPPED", R, -6),
               obstacle("TREE", R, 10)],
    coins=row(C, -18, 4) + row(C, -4, 4, y=0.3) + row(L, 8, 4))
add("Park Benches",
    obstacles=[obstacle("BENCH", L, -10), obstacle("BENCH", R, -10), obstacle("BENCH", C, 6)],
    coins=row(C, -18, 5), curves=[curve(C, 2)], powerups=[powerup(L, 12)])
add("Park Pond",
    obstacles=[obstacle("POND", C, 0), obstacle("TREE", L, -10), obstacle("TREE", R, 10)],
    coins=row(C, -18, 4) + row(C, 8, 4), curves=[curve(C, -5)])
add("Park Ramps",
    obstacles=[obstacle("RAMP_PINK_SMALL", C, -8), obstacle("RAMP_BLUE_SMALL", L, 6), obstacle("TREE", R, 0)],
    coins=row(C, -18, 2), curves=[curve(C, -10, jump="RAMP"), curve(L, 4, jump="RAMP")])
add("Park Bunting",
    obstacles=[obstacle("BUNTING", x, 0) for x in (L, C, R)],
    coins=row(C, -18, 5) + row(C, -2, 4, y=0.3) + row(R, 12, 3), powerups=[powerup(C, 16, "ScoreMultiplier")])
add("Park Spring Trees",
    obstacles=[obstacle("HOOP", L, -10), obstacle("TREE", C, -2), obstacle("RAMP_BLUE_LONG", C, 12)],
    coins=row(L, -18, 2), curves=[curve(L, -10, jump="SPRING", lo=10, hi=14)])
add("Park Birds",
    obstacles=[obstacle("FLYING_BIRDS", L, 18, to=(L, 0.0, -8), speed=15, activation=45),
               obstacle("BENCH", R, 4)],
    coins=row(C, -18, 12), powerups=[powerup(R, -8, "DoubleJump")])

# --- one transition tile per area change
for area in ("City", "City2", "Park", "Park2"):
    add("%s Exit" % area, kind="AreaTransition", coins=row(C, -15, 10))

SEGMENTS = [
    segment("Tutorial Course", "Tutorial",
            ["Tutorial Slow Swipe Left", "Tutorial Slow Swipe Right", "Tutorial Swipe Right", "Tutorial Swipe Left 2",
             "Tutorial Slow Jumping", "Tutorial Jumping 2", "Tutorial Slow Sliding", "Tutorial Sliding 2",
             "Tutorial Invincibility", "Tut FreeMove Coins", "Tut FreeMove Lanes", "Tut FreeMove Weave",
             "Tut FreeMove Coins", "Tut FreeMove Lanes", "Tut FreeMove Weave", "Tut FreeMove Coins",
             "Tut FreeMove Lanes", "Tut FreeMove Coins"], 0, 0),
]

# Easy segments run to 0.55, steady ones cover every speed, hard ones start at 0.65.
AREAS = {
    "City": {
        "easy": [["City Coins", "City Barricade Weave"], ["City Hydrant Alley", "City Coins"],
                 ["City Log Jump", "City Coins", "City Duck Signs"]],
        "steady": [["City Barricade Weave", "City Log Jump", "City Ramp Run"],
                   ["City Moving Trash", "City Hydrant Alley"]],
        "hard": [["City Spring Leap", "City Birds", "City Duck Signs"],
                 ["City Birds", "City Moving Trash", "City Barricade Weave"]],
    },
    "City2": {
        "easy": [["City Duck Signs", "City Coins"], ["City Ramp Run", "City Hydrant Alley"]],
        "steady": [["City Log Jump", "City Moving Trash", "City Coins"],
                   ["City Spring Leap", "City Barricade Weave"]],
        "hard": [["City Birds", "City Duck Signs", "City Spring Leap"],
                 ["City Moving Trash", "City Ramp Run", "City Birds"]],
    },
    "Park": {
        "easy": [["Park Coins", "Park Benches"], ["Park Fallen Logs", "Park Coins"],
                 ["Park Branches", "Park Coins", "Park Pond"]],
        "steady": [["Park Benches", "Park Ramps", "Park Bunting"], ["Park Pond", "Park Fallen Logs"]],
        "hard": [["Park Spring Trees", "Park Birds", "Park Branches"],
                 ["Park Birds", "Park Bunting", "Park Ramps"]],
    },
    "Park2": {
        "easy": [["Park Bunting", "Park Coins"], ["Park Ramps", "Park Benches"]],
        "steady": [["Park Fallen Logs", "Park Branches", "Park Coins"], ["Park Spring Trees", "Park Pond"]],
        "hard": [["Park Birds", "Park Fallen Logs", "Park Spring Trees"],
                 ["Park Branches", "Park Birds", "Park Bunting"]],
    },
}
WINDOWS = {"easy": (0, 0.55), "steady": (0, 0), "hard": (0.65, 0)}

for area, groups in AREAS.items():
    for level in ("easy", "steady", "hard"):
        lo, hi = WINDOWS[level]
        for i, tiles in enumerate(groups[level]):
            SEGMENTS.append(segment("%s %s %d" % (area, level.capitalize(), i + 1), area, tiles, lo, hi))
    first = "City Coins" if area.startswith("City") else "Park Coins"
    hard = "City Barricade Weave" if area.startswith("City") else "Park Benches"
    SEGMENTS.append(segment("%s Exit Easy" % area, "From" + area, [first, "%s Exit" % area], 0, 0.55))
    SEGMENTS.append(segment("%s Exit Steady" % area, "From" + area, [hard, "%s Exit" % area], 0, 0))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "resources", "JSON", "LevelData")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "ServerData_tiles.json"), "w", newline="") as f:
        f.write('{"Version":1,"Tiles":[' + ",".join(TILES) + "]}")
    with open(os.path.join(out, "ServerData_segments.json"), "w", newline="") as f:
        f.write('{"Version":1,"Level":"default","Segments":[' + ",".join(SEGMENTS) + "]}")


if __name__ == "__main__":
    main()
