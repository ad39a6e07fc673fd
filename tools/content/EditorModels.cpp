// The track editor's models: the tile models its tile views place by cell type and area, and the
// badge of its desktop frame. Plain geometry the editor can click (ground, kerbs, a few blocks or
// trees), each variant in its own colours so the areas can be told apart.
#include "tools/content/Content.h"
#include "tools/content/Media.h"

namespace content {

namespace {

// Extent along z of the ground, its collider and the verges, and also the crossing road's extent
// along x. Halved, it puts the tile's ends at z = -19.995 and 19.995.
constexpr double kTileLength = 39.99;

enum class Area { City1, City2, Park1, Park2 };
enum class Shape { Straight, Crossroad, Transition };

// RGB triples in the range 0 to 1: the road, the verges, and the blocks or bushes.
struct Colours {
    double ground[3], side[3], block[3];
};

Colours ColoursOf(Area a) {
    switch (a) {
        case Area::City1:
            return {{0.32, 0.32, 0.35}, {0.62, 0.6, 0.56}, {0.72, 0.55, 0.42}};
        case Area::City2:
            return {{0.28, 0.3, 0.36}, {0.55, 0.58, 0.66}, {0.48, 0.52, 0.72}};
        case Area::Park1:
            return {{0.52, 0.42, 0.3}, {0.3, 0.62, 0.3}, {0.2, 0.5, 0.22}};
        // Sharing its case with default gives every path a return value.
        case Area::Park2:
        default:
            return {{0.56, 0.46, 0.36}, {0.42, 0.66, 0.24}, {0.55, 0.6, 0.18}};
    }
}

bool IsCity(Area a) {
    return a == Area::City1 || a == Area::City2;
}

// The track down the middle with a verge on each side; a crossroad adds a road across the middle,
// a transition a gate and the next area's verge on its far half.
void EditorTile(Output& out, const std::string& path, const std::string& name, Area area, Shape shape,
                const std::string& what, Area next = Area::City1) {
    GltfBuilder g;
    const Colours c = ColoursOf(area);
    int root = g.AddNode(name);
    int ground = g.AddNode("Ground", root);
    g.SetMesh(ground, Box({0, -0.25, 0}, {12, 0.5, kTileLength}),
              Lit(name + "_Ground", c.ground[0], c.ground[1], c.ground[2]));
    // 40 wide where the road is 12: the verges have no collider of their own and reach x = 20 on
    // each side (13 + 14 / 2), so this one box covers them too.
    g.AddBoxCollider(ground, {0, -0.25, 0}, {40, 0.5, kTileLength});
    // Lays one strip per side from z0 to z1, its top at y = 0, level with the road. The material
    // name holds n but not the side, so left and right share a material; strips in other colours
    // need another n, because the builder keeps the first material of each name.
    auto verge = [&](const std::string& n, double z0, double z1, const Colours& cc) {
        for (int side = -1; side <= 1; side += 2) {
            int v = g.AddNode(n + (side < 0 ? "L" : "R"), root);
            g.SetMesh(v, Box({side * 13.0, -0.2, (z0 + z1) / 2}, {14, 0.4, z1 - z0}),
                      Lit(name + "_Verge" + n, cc.side[0], cc.side[1], cc.side[2]));
        }
    };
    const double half = kTileLength / 2;
    if (shape == Shape::Transition) {
        verge("Near", -half, 0, c);
        verge("Far", 0, half, ColoursOf(next));
        Material gate = Lit(name + "_Gate", 0.3, 0.45, 0.9);
        int arch = g.AddNode("AreaGate", root);
        g.SetMesh(arch, Box({0, 5.2, 0}, {12.8, 0.8, 0.3}), gate);
    } else {
        verge("Verge", -half, half, c);
    }
    if (shape == Shape::Crossroad) {
        int cross = g.AddNode("CrossRoad", root);
        g.SetMesh(cross, Box({0, -0.05, 0}, {kTileLength, 0.1, 8}), Lit(name + "_Cross", 0.25, 0.25, 0.28));
    }
    // Blocks (city) or bushes (park) along the verges, leaving the crossroad free.
    const Colours& dress = c;
    int i = 0;
    // Rows fall at z = -14.995, -4.995, 5.005 and 15.005. A crossroad skips the middle two, but i
    // still counts them, so the outer rows keep the numbers 0 and 3 and the heights they have on a
    // straight tile.
    for (double z = -half + 5; z < half - 2; z += 10, ++i) {
        if (shape == Shape::Crossroad && z > -6 && z < 6) continue;
        for (int side = -1; side <= 1; side += 2) {
            int n = g.AddNode((side < 0 ? "DressL" : "DressR") + std::to_string(i), root);
            // City heights cycle through 4, 6 and 8, the right side one step ahead: row 0 gets 4
            // on the left and 6 on the right, row 2 gets 8 and 4.
            double h = IsCity(area) ? 4.0 + 2.0 * ((i + (side > 0)) % 3) : 1.6;
            MeshData m = IsCity(area) ? Box({side * 14.0, h / 2, z}, {5, h, 6})
                                      : Sphere({side * 12.0, 1.0, z}, 1.6, 4, 8);
            g.SetMesh(n, m, Lit(name + "_Dress", dress.block[0], dress.block[1], dress.block[2]));
        }
    }
    out.Model(path, g, what);
}

}  // namespace

// The name given beside each path becomes the root node's name and the prefix of the tile's
// material names. The last parameter matters for a transition alone, so the other calls leave it
// at its default.
void WriteEditorModels(Output& out) {
    EditorTile(out, "Env/FennicCity1/Fennic_City_Var1_Tile_Straight", "Fennic_City_Var1_Tile_Straight",
               Area::City1, Shape::Straight, "track editor: city straight (also the default straight)");
    EditorTile(out, "Env/FennicCity1/Fennic_City_Var1_Tile_Crossroad", "Fennic_City_Var1_Tile_Crossroad",
               Area::City1, Shape::Crossroad, "track editor: city crossroad (also the default crossroad)");
    EditorTile(out, "Env/FennicCity2/Fennic_City_Var2_Tile_Straight", "Fennic_City_Var2_Tile_Straight",
               Area::City2, Shape::Straight, "track editor: second city straight");
    EditorTile(out, "Env/FennicCity2/Fennic_City_Var2_Tile_Crossroad", "Fennic_City_Var2_Tile_Crossroad",
               Area::City2, Shape::Crossroad, "track editor: second city crossroad");
    EditorTile(out, "Env/FennicPark1/Fennic_Park_Var1_Tile_Straight", "Fennic_Park_Var1_Tile_Straight",
               Area::Park1, Shape::Straight, "track editor: park straight");
    EditorTile(out, "Env/FennicPark1/Fennic_Park_Var1_Tile_Crossroad", "Fennic_Park_Var1_Tile_Crossroad",
               Area::Park1, Shape::Crossroad, "track editor: park crossroad");
    EditorTile(out, "Env/FennicPark2/Fennic_Park_Var2_Tile_Straight", "Fennic_Park_Var2_Tile_Straight",
               Area::Park2, Shape::Straight, "track editor: second park straight");
    EditorTile(out, "Env/FennicPark2/Fennic_Park_Var2_Tile_Crossroad", "Fennic_Park_Var2_Tile_Crossroad",
               Area::Park2, Shape::Crossroad, "track editor: second park crossroad");
    // Park bushes line both halves of this tile, since the dressing follows the tile's own area
    // and not the next one.
    EditorTile(out, "Env/FennicPark1/Fennic_Park_Var1_Tile_to_City1", "Fennic_Park_Var1_Tile_to_City1",
               Area::Park1, Shape::Transition,
               "track editor: start, area transition and coin burst tiles (park into city)", Area::City1);
    out.Write("Editor/Art/DelvoFace.png", SolidPng(48, 240, 170, 60, 255),
              "track editor: the desktop frame's badge");
}

}  // namespace content
