// Tile models and obstacle models: the geometry the runner's probes meet.
#include <functional>

#include "tools/content/Content.h"

namespace content {

namespace {

// Tiles are centred on the origin, so each one runs from -19.995 to 19.995 along z. The surfaces,
// the ground collider and the row counts in Dress follow this length, while the arch offsets, the
// crossing and the side road are fixed numbers that have to be checked by hand if it changes.
constexpr double kTileLength = 39.99;
constexpr double kHalf = kTileLength / 2;
// These numbers go into a node's "layer" extra. Obstacle::Collider treats 0 as "write no layer",
// so a layer passed there has to be nonzero.
constexpr int kWalkable = 14, kSlidable = 15, kSpring = 16, kRamp = 17;

// Chosen separately for the back and front half of a tile, which lets one tile change its look at
// z = 0.
enum class Look { City, Park };

// A visual-only child with one mesh.
int Piece(GltfBuilder& g, int parent, const std::string& name, const MeshData& mesh, const Material& mat) {
    // The piece gets no offset of its own: the mesh coordinates alone place it, in the parent's
    // frame. The returned index lets a caller hang further pieces below it, as Dress does with
    // tree crowns.
    int n = g.AddNode(name, parent);
    g.SetMesh(n, mesh, mat);
    return n;
}

// Small deterministic sequence for varied building heights and colours.
double Pattern(int i, int salt) {
    // Both products are formed in int before the cast, so i has to stay within 29 and salt within
    // 110 in magnitude to avoid signed overflow. The callers here stay below that: i reaches 11
    // and salt 20.
    unsigned v = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(salt * 19349663);
    v = v * 1103515245u + 12345u;
    // Takes ten bits from above the lowest eight, since the low bits of such a generator repeat
    // quickly. Dividing by 1023 gives 0 to 1, both ends included.
    return static_cast<double>((v >> 8) & 1023) / 1023.0;
}

// One side strip of a tile between z0 and z1, either city blocks or park trees.
void Dress(GltfBuilder& g, int root, Look look, double z0, double z1, int salt, bool skipCross) {
    if (look == Look::City) {
        // A full tile gets five rows, at z = -15.995, -7.995, 0.005, 8.005 and 16.005; a half tile
        // gets two. The test z + 3 keeps a row from starting where most of its 7-deep box would
        // cross the end.
        int i = 0;
        for (double z = z0 + 4; z + 3 < z1 + 0.01; z += 8, ++i) {
            // The row index still advances on a skipped row, so a city crossroad keeps rows 0, 3
            // and 4 with the heights they would have without the gap. The first box after the gap
            // starts at z = 4.505, clear of the side road's edge at 4.
            if (skipCross && z > -8 && z < 8) continue;
            for (int side = -1; side <= 1; side += 2) {
                // Heights run from 5 to 14. Doubling i and adding one for the right side gives the
                // two sides of a row different inputs.
                double h = 5 + 9 * Pattern(i * 2 + (side > 0), salt);
                double shade = 0.45 + 0.3 * Pattern(i + 7, salt + side);
                // Shade lies between 0.45 and 0.75, so truncating ten times its value yields only
                // the names Building4 to Building7.
                Material m = Lit("Building" + std::to_string(static_cast<int>(shade * 10)), shade,
                                 shade * 0.92, shade * 0.85);
                // Centring the box at h / 2 stands it on y = 0 whatever its height. Its inner face
                // is at x = 7, outside the ground collider, which ends at 6.
                Piece(g, root, std::string(side < 0 ? "BuildingL" : "BuildingR") + std::to_string(i),
                      Box({side * 10.0, h / 2, z}, {6, h, 7}), m);
            }
        }
    } else {
        int i = 0;
        Material trunk = Lit("Trunk", 0.45, 0.3, 0.15), crown = Lit("Leaves", 0.2, 0.6, 0.25);
        // A full tile gets six rows from z = -16.995 to 15.505 and a half tile gets three. On a
        // crossroad the rows at -3.995 and 2.505 fall in the gap.
        for (double z = z0 + 3; z < z1 - 1; z += 6.5, ++i) {
            if (skipCross && z > -8 && z < 8) continue;
            for (int side = -1; side <= 1; side += 2) {
                // Trunks stand 7.5 to 9.5 from the centre line. With a radius of 1.6 a crown
                // reaches inwards to 5.9 at the closest, well away from the path's edge at 3.
                double x = side * (7.5 + 2 * Pattern(i, salt + side));
                std::string nm = std::string(side < 0 ? "TreeL" : "TreeR") + std::to_string(i);
                int t = Piece(g, root, nm, Cylinder({x, 1.25, z}, 0.3, 2.5, 1, 8), trunk);
                // The crown is a child of the trunk but still uses tile coordinates, because Piece
                // gives the trunk node no offset. Moving the trunk by a node offset would carry
                // the crown along.
                Piece(g, t, nm + "Crown", Sphere({x, 3.3, z}, 1.6, 4, 8), crown);
            }
        }
    }
}

// Ground for one look between z0 and z1 (visual only; the collider spans the whole tile).
void Surface(GltfBuilder& g, int ground, Look look, double z0, double z1, const std::string& suffix) {
    // Every ground box is 0.1 thick and centred at y = -0.05, so its top lies at 0, level with the
    // collider's top. The suffix keeps node names distinct when Tile calls this once for each
    // half.
    double len = z1 - z0, zc = (z0 + z1) / 2;
    if (look == Look::City) {
        Piece(g, ground, "Road" + suffix, Box({0, -0.05, zc}, {6, 0.1, len}),
              Lit("Asphalt", 0.25, 0.25, 0.28));
        Piece(g, ground, "Pavement" + suffix, Box({-5.5, -0.05, zc}, {5, 0.1, len}),
              Lit("Pavement", 0.62, 0.6, 0.58));
        Piece(g, ground, "Pavement2" + suffix, Box({5.5, -0.05, zc}, {5, 0.1, len}),
              Lit("Pavement", 0.62, 0.6, 0.58));
        // The lines at x = -0.75 and 0.75 mark a middle lane 1.5 wide, the width used for the
        // lane-wide obstacle colliders. They occupy y = 0 to 0.01, above the road top, to avoid
        // two coplanar faces flickering.
        Material line = Lit("LaneLine", 0.95, 0.95, 0.9);
        for (int s = -1; s <= 1; s += 2)
            Piece(g, ground, std::string(s < 0 ? "LaneL" : "LaneR") + suffix,
                  Box({s * 0.75, 0.005, zc}, {0.08, 0.01, len}), line);
    } else {
        Piece(g, ground, "Path" + suffix, Box({0, -0.05, zc}, {6, 0.1, len}),
              Lit("GravelPath", 0.78, 0.68, 0.5));
        Piece(g, ground, "Grass" + suffix, Box({-7, -0.05, zc}, {8, 0.1, len}), Lit("Grass", 0.35, 0.7, 0.3));
        Piece(g, ground, "Grass2" + suffix, Box({7, -0.05, zc}, {8, 0.1, len}), Lit("Grass", 0.35, 0.7, 0.3));
    }
}

// Straight adds nothing to the base tile. Start and Transition add an arch, and Crossroad adds the
// side road and leaves a gap in the scenery.
enum class Kind { Start, Straight, Crossroad, Transition };

// Back is the half with negative z and front the half with positive z. The model is built in a
// local builder and handed to out as the last step, after every node is in place.
void Tile(Output& out, const std::string& path, const std::string& name, Look back, Look front, Kind kind,
          const std::string& what) {
    GltfBuilder g;
    int root = g.AddNode(name);
    // The ground: one walkable box with its top at y = 0 over the whole tile.
    int ground = g.AddNode("Ground", root);
    g.Extras(ground)["layer"] = kWalkable;
    g.AddBoxCollider(ground, {0, -0.25, 0}, {12, 0.5, kTileLength});
    // Equal looks give one unbroken surface. Different looks are split at z = 0, with each half
    // 19.995 long.
    if (back == front) {
        Surface(g, ground, back, -kHalf, kHalf, "");
    } else {
        Surface(g, ground, back, -kHalf, 0, "Back");
        Surface(g, ground, front, 0, kHalf, "Front");
    }
    bool cross = kind == Kind::Crossroad;
    if (cross) {
        // A second box on the same ground node widens the walkable area to x = -20 to 20 for z =
        // -4 to 4. Its top is also at y = 0, so there is no step between the two boxes.
        g.AddBoxCollider(ground, {0, -0.25, 0}, {40, 0.5, 8});
        // Centred 0.01 higher than the road, this box has its top at y = 0.01 and covers the road
        // and pavement below it without sharing their plane.
        Piece(g, ground, "CrossRoad", Box({0, -0.04, 0}, {39.99, 0.1, 8}), Lit("Asphalt", 0.25, 0.25, 0.28));
        Material stripe = Lit("Crossing", 0.95, 0.95, 0.9);
        // Five stripes 0.6 wide run from x = -2.7 to 2.7, inside the 6-wide road. They lie from z
        // = -5.2 to -4, ending where the side road begins, with tops at 0.02 to show above the
        // lane lines.
        for (int i = 0; i < 5; ++i)
            Piece(g, ground, "Crossing" + std::to_string(i),
                  Box({-2.4 + i * 1.2, 0.015, -4.6}, {0.6, 0.01, 1.2}), stripe);
    }
    int scenery = g.AddNode("Scenery", root);
    if (back == front) {
        // The salt is just the length of the name, so renaming a tile can change its scenery.
        // City_Var1_Straight and City_Var1_to_City1 both have 18 characters and get the same
        // buildings.
        Dress(g, scenery, back, -kHalf, kHalf, static_cast<int>(name.size()), cross);
    } else {
        // Tiles with two looks use fixed salts, so their names do not affect them. The crossing
        // gap is passed as false because no tile written here mixes looks on a crossroad.
        Dress(g, scenery, back, -kHalf, 0, 3, false);
        Dress(g, scenery, front, 0, kHalf, 5, false);
    }
    if (kind == Kind::Start || kind == Kind::Transition) {
        // An arch over the track: the start line, or the gate into the next area.
        bool start = kind == Kind::Start;
        Material m = start ? Lit("StartArch", 0.9, 0.25, 0.3) : Lit("AreaGate", 0.3, 0.45, 0.9);
        // The posts and banner use coordinates local to this node, so its offset alone moves the
        // whole arch: 12 units back for a start tile, or onto the seam between the halves for a
        // gate.
        int arch = g.AddNode(start ? "StartArch" : "AreaGate", root, {0, 0, start ? -12.0 : 0.0});
        // The menus' camera stands 6 units behind the start line and sees up to about 4.8 units
        // high there: the start arch stands taller, clear of every menu, and the run's opening
        // camera move passes under it.
        double h = start ? 6 : 5;
        // The inner post faces are at x = -3.8 and 3.8, outside the road. The banner's underside
        // is 0.2 below h, so 5.8 on a start arch and 4.8 on a gate. No collider is added, so the
        // arch is only seen.
        Piece(g, arch, "PostL", Box({-4, h / 2, 0}, {0.4, h, 0.4}), m);
        Piece(g, arch, "PostR", Box({4, h / 2, 0}, {0.4, h, 0.4}), m);
        Piece(g, arch, "Banner", Box({0, h + 0.2, 0}, {8.8, 0.8, 0.2}), m);
    }
    out.Model(path, g, what);
}

}  // namespace

// Looks are passed back first, then front: City_Var1_to_Park1 is city for negative z and park for
// positive z. In each call the last part of the path equals the root node's name; keep the two in
// step when adding a tile.
void WriteTiles(Output& out) {
    Tile(out, "Env/Start/StartTile", "StartTile", Look::City, Look::City, Kind::Start,
         "start tile of the city areas");
    Tile(out, "Env/Start/StartTile2", "StartTile2", Look::Park, Look::Park, Kind::Start,
         "start tile of the park area");
    Tile(out, "Env/City1/City_Var1_Straight", "City_Var1_Straight", Look::City, Look::City, Kind::Straight,
         "city straight");
    Tile(out, "Env/City1/City_Var1_Crossroad", "City_Var1_Crossroad", Look::City, Look::City, Kind::Crossroad,
         "city crossroad");
    Tile(out, "Env/City1/City_Var1_to_City1", "City_Var1_to_City1", Look::City, Look::City, Kind::Transition,
         "transition from a city look into a city area");
    Tile(out, "Env/City1/City_Var1_to_Park1", "City_Var1_to_Park1", Look::City, Look::Park, Kind::Transition,
         "transition from a city look into a park area");
    Tile(out, "Env/Park1/Park_Var1_Straight", "Park_Var1_Straight", Look::Park, Look::Park, Kind::Straight,
         "park straight");
    Tile(out, "Env/Park1/Park_Var1_Crossroad", "Park_Var1_Crossroad", Look::Park, Look::Park, Kind::Crossroad,
         "park crossroad");
    Tile(out, "Env/Park1/Park_Var1_to_City1", "Park_Var1_to_City1", Look::Park, Look::City, Kind::Transition,
         "transition from a park look into a city area");
    Tile(out, "Env/Park1/Park_Var1_to_Park1", "Park_Var1_to_Park1", Look::Park, Look::Park, Kind::Transition,
         "transition from a park look into a park area");
}

// ---------------------------------------------------------------- obstacles

namespace {

// Bundles the builder with its root node, so that the helpers can attach children without being
// told the parent. One object stands for one model and is used up by a single out.Model call.
struct Obstacle {
    GltfBuilder g;
    int root;
    // A tag given here sits on the parent node and not on the collider child. Tunnel and Slide use
    // this; the other obstacles tag the collider node or nothing.
    explicit Obstacle(const std::string& name, const std::string& rootTag = "") {
        root = g.AddNode(name);
        if (!rootTag.empty()) g.Extras(root)["tag"] = rootTag;
    }
    // The collider child the probes meet.
    int Collider(const std::string& name, V3 center, V3 size, int layer, const std::string& tag = "") {
        // Layer 0 and an empty tag leave the extra out altogether, so a reader sees a missing key
        // and not a default. The returned node can serve as a parent for visuals, as in Pond and
        // Slide.
        int n = g.AddNode(name, root);
        if (layer) g.Extras(n)["layer"] = layer;
        if (!tag.empty()) g.Extras(n)["tag"] = tag;
        g.AddBoxCollider(n, center, size);
        return n;
    }
    // The value -2 means "under the root". A default argument cannot name the member root, so the
    // choice is made in the body.
    int Visual(const std::string& name, const MeshData& mesh, const Material& mat, int parent = -2) {
        return Piece(g, parent == -2 ? root : parent, name, mesh, mat);
    }
    // A sloped or flat ramp piece whose mesh is its collider.
    void RampPiece(const std::string& name, const MeshData& mesh, const Material& mat, int layer,
                   const std::string& tag) {
        // Visual comes first because it creates the node and its mesh, which the collider then
        // uses. Layer and tag go on that same node, since there is no separate collider child.
        int n = Visual(name, mesh, mat);
        g.Extras(n)["layer"] = layer;
        if (!tag.empty()) g.Extras(n)["tag"] = tag;
        g.AddMeshCollider(n);
    }
};

// A bar across one lane at head height with a collider down to the ground: slide under it.
void SlideUnder(Obstacle& o, double height = 1.6) {
    // Half the height as centre puts the box exactly on the ground. The box ignores the shape of
    // the visible bar: only the kSlidable layer tells it apart from a solid obstacle.
    o.Collider("Collider", {0, height / 2, 0}, {1.5, height, 0.4}, kSlidable);
}

// Writes seven models for a colour: pair, up and down for both sizes, plus a platform for the long
// one. A colour other than "Blue" is described as pink, so a third colour needs the text choices
// extended.
void Ramps(Output& out, const std::string& colour, double r, double g, double b) {
    Material m = Lit("Ramp" + colour, r, g, b);
    struct Size {
        std::string name;
        double length, height;
        std::string tag;
    };
    // Both sizes rise at the same slope: 2.4 over 12 and 1.2 over 6 are each 0.2. The tag is what
    // separates them for the game.
    for (const Size& s : {Size{"Long", 12, 2.4, "MegaRamp"}, Size{"Small", 6, 1.2, "Ramp"}}) {
        std::string base = "Ramp" + colour + s.name, path = "Obstacles/" + base;
        std::string what =
            std::string(s.name == "Long" ? "long " : "small ") + (colour == "Blue" ? "blue " : "pink ");
        {
            Obstacle o(base);
            // The two wedges meet at z = 0 at full height. The long pair therefore covers z = -12
            // to 12, rising from 0 to 2.4 and falling back to 0.
            o.RampPiece("Up", Wedge({0, 0, -s.length / 2}, 1.5, s.length, 0, s.height), m, kRamp, s.tag);
            o.RampPiece("Down", Wedge({0, 0, s.length / 2}, 1.5, s.length, s.height, 0), m, kRamp, s.tag);
            out.Model(path, o.g,
                      what + "ramp up and down (obstacle type RAMP_" +
                          (colour == "Blue" ? "BLUE_" : "PINK_") + (s.name == "Long" ? "LONG" : "SMALL") +
                          ")");
        }
        {
            Obstacle o(base + "Up");
            o.RampPiece("Up", Wedge({0, 0, 0}, 1.5, s.length, 0, s.height), m, kRamp, s.tag);
            out.Model(path + "Up", o.g, what + "ramp up, tagged \"" + s.tag + "\"");
        }
        {
            Obstacle o(base + "Down");
            o.RampPiece("Down", Wedge({0, 0, 0}, 1.5, s.length, s.height, 0), m, kRamp, s.tag);
            out.Model(path + "Down", o.g, what + "ramp down, tagged \"" + s.tag + "\"");
        }
        // The platform's top is at 2.4, level with the peak of the long ramps, so it can continue
        // from an up piece and lead to a down piece. The small size has no matching platform.
        if (s.name == "Long") {
            Obstacle o(base + "Platform");
            // Mesh and box collider share one node and the same dimensions, so a change to one has
            // to be made to the other. It is ground, so it carries the walkable layer and no ramp
            // tag.
            int n = o.Visual("Platform", Box({0, s.height / 2, 0}, {1.5, s.height, s.length}), m);
            o.g.Extras(n)["layer"] = kWalkable;
            o.g.AddBoxCollider(n, {0, s.height / 2, 0}, {1.5, s.height, s.length});
            out.Model(path + "Platform", o.g, what + "raised walkable platform");
        }
    }
}

}  // namespace

void WriteObstacles(Output& out) {
    Material red = Lit("Red", 0.85, 0.15, 0.12), white = Lit("White", 0.95, 0.95, 0.95);
    Material wood = Lit("Wood", 0.55, 0.36, 0.18), dark = Lit("Dark", 0.12, 0.12, 0.14);
    Material metal = Lit("Metal", 0.55, 0.58, 0.62), leaves = Lit("Leaves", 0.2, 0.6, 0.25);
    // Takes the obstacle by reference and adds the folder. Each block below has its own scope, so
    // every model starts from an empty builder.
    auto save = [&](Obstacle& o, const std::string& name, const std::string& what) {
        out.Model("Obstacles/" + name, o.g, what);
    };
    {
        Obstacle o("Barricade");
        o.Collider("Collider", {0, 0.4, 0}, {1.4, 0.8, 0.3}, 0);
        o.Visual("Board", Box({0, 0.6, 0}, {1.4, 0.3, 0.12}), red);
        o.Visual("Stripe", Box({0, 0.6, 0.065}, {0.3, 0.3, 0.01}), white);
        o.Visual("LegL", Box({-0.6, 0.3, 0}, {0.08, 0.6, 0.3}), white);
        o.Visual("LegR", Box({0.6, 0.3, 0}, {0.08, 0.6, 0.3}), white);
        save(o, "Barricade", "barricade: jump over (BARRICADE)");
    }
    {
        Obstacle o("Bench");
        // The collider stops at 0.6 although the backrest reaches 1.0, so the height to clear is
        // that of the seat area.
        o.Collider("Collider", {0, 0.3, 0}, {1.4, 0.6, 0.6}, 0, "Grind");
        o.Visual("Seat", Box({0, 0.45, 0}, {1.4, 0.1, 0.5}), wood);
        o.Visual("Back", Box({0, 0.75, 0.22}, {1.4, 0.5, 0.06}), wood);
        o.Visual("Legs", Box({0, 0.2, 0}, {1.2, 0.4, 0.4}), metal);
        save(o, "Bench", "bench: jump over; tagged \"Grind\", harmless when brushed (BENCH)");
    }
    {
        Obstacle o("FlyingBirds");
        SlideUnder(o);
        Material bird = Lit("Bird", 0.25, 0.25, 0.3);
        // The birds sit at x = -0.5, 0 and 0.5, the middle one 0.15 higher. They are only visuals;
        // the single box from SlideUnder does the blocking.
        for (int i = 0; i < 3; ++i)
            o.Visual("Bird" + std::to_string(i),
                     Sphere({-0.5 + 0.5 * i, 1.2 + 0.15 * (i % 2), 0}, 0.16, 3, 6), bird);
        save(o, "FlyingBirds", "flock of birds at head height: slide under (FLYING_BIRDS)");
    }
    {
        Obstacle o("Hydrant");
        o.Collider("Collider", {0, 0.4, 0}, {0.6, 0.8, 0.6}, 0);
        o.Visual("Body", Cylinder({0, 0.35, 0}, 0.2, 0.7, 1, 10), red);
        o.Visual("Cap", Sphere({0, 0.72, 0}, 0.2, 3, 8), red);
        save(o, "Hydrant", "fire hydrant: jump over (HYDRANT)");
    }
    {
        Obstacle o("Pond");
        // The box spans y = -0.21 to 0.01. Its top is 0.01 above the tile's ground, so a probe
        // coming from above meets the water first; lowered to 0 or less, the pond would be hidden
        // by the ground.
        int water = o.Collider("Water", {0, -0.1, 0}, {1.5, 0.22, 4}, kWalkable, "Water");
        o.Visual("Surface", Box({0, 0.005, 0}, {1.5, 0.01, 4}), Lit("Water", 0.2, 0.45, 0.85), water);
        save(o, "Pond", "pond on the ground, tagged \"Water\": landing in it drowns the cat (POND)");
    }
    {
        Obstacle o("PostBox");
        o.Collider("Collider", {0, 0.8, 0}, {0.8, 1.6, 0.8}, 0);
        o.Visual("Body", Box({0, 0.7, 0}, {0.7, 1.4, 0.7}), red);
        o.Visual("Top", Cylinder({0, 1.45, 0}, 0.35, 0.7, 0, 10), red);
        save(o, "PostBox", "post box: blocks the lane (POST_BOX)");
    }
    {
        Obstacle o("TelephoneLine");
        SlideUnder(o, 1.5);
        o.Visual("Wire", Box({0, 1.25, 0}, {1.5, 0.05, 0.05}), dark);
        o.Visual("PoleL", Cylinder({-0.75, 0.8, 0}, 0.06, 1.6, 1, 6), wood);
        o.Visual("PoleR", Cylinder({0.75, 0.8, 0}, 0.06, 1.6, 1, 6), wood);
        save(o, "TelephoneLine", "low telephone line: slide under (TELEPHONE_LINE)");
    }
    {
        Obstacle o("TrashCan");
        o.Collider("Collider", {0, 0.45, 0}, {0.7, 0.9, 0.7}, 0);
        o.Visual("Can", Cylinder({0, 0.42, 0}, 0.3, 0.84, 1, 10), Lit("TrashGreen", 0.2, 0.45, 0.25));
        o.Visual("Lid", Cylinder({0, 0.87, 0}, 0.33, 0.06, 1, 10), metal);
        save(o, "TrashCan", "trash can: jump over (TRASH_CAN)");
    }
    {
        Obstacle o("Tree");
        // The collider is 1.2 wide and 3 high, much wider than the 0.7 trunk, and has no slidable
        // layer.
        o.Collider("Collider", {0, 1.5, 0}, {1.2, 3, 1.2}, 0);
        o.Visual("Trunk", Cylinder({0, 1.25, 0}, 0.35, 2.5, 1, 8), wood);
        o.Visual("Crown", Sphere({0, 3.2, 0}, 1.4, 4, 8), leaves);
        save(o, "Tree", "tree: blocks the lane (TREE)");
    }
    for (int flip = 0; flip <= 1; ++flip) {
        std::string name = flip ? "TreeBranchFlipped" : "TreeBranch";
        // Negating s mirrors the limb's offset and tilt and the leaf cluster. The branch itself is
        // symmetric and needs no change.
        double s = flip ? -1 : 1;
        Obstacle o(name);
        SlideUnder(o);
        // Reaches over the lane from above one side, clear of the next lane at running height.
        o.Visual("Branch", Box({0, 1.35, 0}, {1.6, 0.22, 0.22}), wood);
        // Visual cannot set a transform, so the tilted node is added directly and the mesh hung
        // below it. With s = 1 its low end comes to about x = 0.89, y = 1.57, close to the
        // branch's tip at 0.8.
        int limb = o.g.AddNode("Limb", o.root, {s * 1.5, 2.3, 0}, AxisAngle({0, 0, 1}, s * 50));
        o.Visual("LimbMesh", Box({0, 0, 0}, {1.9, 0.28, 0.28}), wood, limb);
        o.Visual("Leaves", Sphere({s * -0.55, 1.5, 0}, 0.45, 3, 8), leaves);
        save(o, name,
             std::string("branch across the lane from the ") + (flip ? "right" : "left") + ": slide under (" +
                 (flip ? "TREE_BRANCH_FLIPPED" : "TREE_BRANCH") + ")");
    }
    {
        Obstacle o("WoodenLog");
        o.Collider("Collider", {0, 0.25, 0}, {1.4, 0.5, 0.5}, 0);
        // The cylinder lies along x; a radius of 0.25 and a length of 1.4 fill the collider
        // exactly.
        o.Visual("Log", Cylinder({0, 0.25, 0}, 0.25, 1.4, 0, 10), wood);
        save(o, "WoodenLog", "log lying across the lane: jump over (WOODEN_LOG)");
    }
    {
        Obstacle o("Bunting");
        SlideUnder(o);
        o.Visual("Cord", Box({0, 1.45, 0}, {1.5, 0.03, 0.03}), dark);
        o.Visual("PostL", Box({-0.75, 0.75, 0}, {0.06, 1.5, 0.06}), metal);
        o.Visual("PostR", Box({0.75, 0.75, 0}, {0.06, 1.5, 0.06}), metal);
        Material flags[3] = {red, Lit("Yellow", 0.95, 0.8, 0.15), Lit("Blue", 0.2, 0.35, 0.85)};
        for (int i = 0; i < 4; ++i)
            o.Visual("Flag" + std::to_string(i), Box({-0.54 + 0.36 * i, 1.3, 0}, {0.22, 0.28, 0.02}),
                     flags[i % 3]);
        save(o, "Bunting", "string of flags at head height: slide under (BUNTING)");
    }
    {
        Obstacle o("BirdNest");
        o.Collider("Collider", {0, 0.15, 0}, {0.8, 0.3, 0.8}, 0, "HarmlessObstacle");
        o.Visual("Nest", Cylinder({0, 0.12, 0}, 0.4, 0.24, 1, 10), wood);
        for (int i = 0; i < 3; ++i)
            o.Visual("Egg" + std::to_string(i), Sphere({-0.12 + 0.12 * i, 0.27, 0.05 * (i % 2)}, 0.08, 3, 6),
                     white);
        save(o, "BirdNest", "bird's nest, tagged \"HarmlessObstacle\": never harms (BIRD_NEST)");
    }
    {
        Obstacle o("Ramp");
        // Rises 1.5 over 6, a slope of 0.25, a little steeper than the coloured ramps, but shares
        // the "Ramp" tag with the small ones.
        o.RampPiece("Ramp", Wedge({0, 0, 0}, 1.5, 6, 0, 1.5), wood, kRamp, "Ramp");
        save(o, "Ramp", "wooden ramp tagged \"Ramp\": launches the cat at its top (RAMP)");
    }
    {
        Obstacle o("Tunnel", "Pipe");
        // The box fills the space between the walls, whose inner faces are at x = -0.7 and 0.7. It
        // has neither layer nor tag, so what identifies it as a pipe is the tag on its parent.
        o.Collider("Collider", {0, 0.5, 0}, {1.4, 1.4, 10}, 0);
        Material pipe = Lit("Pipe", 0.4, 0.6, 0.45);
        o.Visual("Roof", Box({0, 1.5, 0}, {1.8, 0.2, 10}), pipe);
        o.Visual("WallL", Box({-0.8, 0.7, 0}, {0.2, 1.4, 10}), pipe);
        o.Visual("WallR", Box({0.8, 0.7, 0}, {0.2, 1.4, 10}), pipe);
        save(o, "Tunnel", "pipe tunnel: the parent is tagged \"Pipe\"; entered on the ground (TUNNEL)");
    }
    {
        Obstacle o("Hoop");
        o.Collider("Spring", {0, 0.15, 0}, {1.4, 0.3, 0.8}, kSpring, "Spring");
        o.Visual("Pad", Cylinder({0, 0.15, 0}, 0.6, 0.3, 1, 12), Lit("SpringPad", 0.95, 0.5, 0.1));
        Material hoop = Lit("Hoop", 0.95, 0.8, 0.15);
        // Twelve blocks at 30-degree steps form the hoop around y = 2.4, from 1.3 at the bottom to
        // 3.5 at the top. They have no colliders; only the pad below does.
        for (int i = 0; i < 12; ++i) {
            double a = 2 * kPi * i / 12;
            o.Visual("Hoop" + std::to_string(i),
                     Box({1.1 * Cos(a), 2.4 + 1.1 * Sin(a), 0}, {0.18, 0.18, 0.18}), hoop);
        }
        save(o, "Hoop", "spring pad under a hoop, tagged \"Spring\" on layer 16: launches the cat (HOOP)");
    }
    {
        Obstacle o("SignDuck");
        SlideUnder(o);
        o.Visual("Sign", Box({0, 1.3, 0}, {1.5, 0.5, 0.06}), Lit("Yellow", 0.95, 0.8, 0.15));
        o.Visual("PostL", Box({-0.8, 0.8, 0}, {0.08, 1.6, 0.08}), metal);
        o.Visual("PostR", Box({0.8, 0.8, 0}, {0.08, 1.6, 0.08}), metal);
        save(o, "SignDuck", "low sign across the lane: slide under (SIGN_DUCK)");
    }
    {
        Obstacle o("Slide", "SlideStart");
        // This box covers z = -5.5 to -5, ending exactly where the chute begins, so the runner
        // meets it just before the sliding surface. A longer chute needs it moved back.
        o.Collider("Start", {0, 0.1, -5.25}, {1.4, 0.2, 0.5}, 0);
        // As with the pond, the top is at y = 0.01 so that the chute is met before the tile's
        // ground. The rails are visual only.
        int chute = o.Collider("Chute", {0, -0.09, 0}, {1.5, 0.2, 10}, kWalkable, "Slide");
        Material blue = Lit("Chute", 0.3, 0.6, 0.95);
        o.Visual("ChuteSurface", Box({0, 0.005, 0}, {1.5, 0.01, 10}), blue, chute);
        o.Visual("RailL", Box({-0.75, 0.15, 0}, {0.06, 0.3, 10}), blue);
        o.Visual("RailR", Box({0.75, 0.15, 0}, {0.06, 0.3, 10}), blue);
        save(
            o, "Slide",
            "belly slide: the parent is tagged \"SlideStart\"; its chute is ground tagged \"Slide\" (SLIDE)");
    }
    Ramps(out, "Blue", 0.25, 0.45, 0.95);
    Ramps(out, "Pink", 0.95, 0.45, 0.7);
    // The trash-dumper truck and what it throws.
    {
        // The truck uses the builder directly: it gets no colliders, layers or tags, and its path
        // lies outside the obstacle folder.
        GltfBuilder g;
        int root = g.AddNode("TrashDumper");
        Material body = Lit("Truck", 0.3, 0.55, 0.3);
        Piece(g, root, "Cab", Box({0, 1.3, 2.2}, {2.4, 2.2, 1.6}), body);
        Piece(g, root, "Container", Box({0, 1.6, -0.8}, {2.5, 2.6, 4.2}), Lit("Container", 0.55, 0.55, 0.5));
        // The first two wheels go to x = -1.2 and the others to 1.2; odd ones go to the front at z
        // = 1.9. A centre height equal to the radius rests them on the ground.
        for (int i = 0; i < 4; ++i)
            Piece(g, root, "Wheel" + std::to_string(i),
                  Cylinder({i < 2 ? -1.2 : 1.2, 0.45, i % 2 ? 1.9 : -1.7}, 0.45, 0.3, 0, 10), dark);
        out.Model("Truck/TrashDumper", g, "`DumperPrefab`: trash-dumper truck");
    }
    {
        struct Item {
            const char* name;
            MeshData mesh;
            Material mat;
            const char* what;
        };
        // Each mesh is raised by half its height so that it rests on y = 0, for example the tin,
        // 0.4 tall and centred at 0.2.
        Item items[] = {{"TrashBag", Sphere({0, 0.3, 0}, 0.3, 4, 8), dark, "black bag"},
                        {"TrashCrate", Box({0, 0.25, 0}, {0.5, 0.5, 0.5}), wood, "crate"},
                        {"TrashTin", Cylinder({0, 0.2, 0}, 0.15, 0.4, 1, 8), metal, "tin can"}};
        // The bound repeats the number of items and has to grow with the table. Files are numbered
        // from 1, while the root node keeps the item's own name, so TrashItem1 contains a TrashBag
        // node.
        for (int i = 0; i < 3; ++i) {
            GltfBuilder g;
            int root = g.AddNode(items[i].name);
            Piece(g, root, "Mesh", items[i].mesh, items[i].mat);
            out.Model("Truck/TrashItem" + std::to_string(i + 1), g,
                      std::string("`TrashItemPrefabs` entry: trash thrown by the truck: ") + items[i].what);
        }
    }
}

}  // namespace content
