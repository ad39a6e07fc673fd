// The track editor's stand-ins for what it places on a tile: one preview model per obstacle kind,
// the power-up pickups it shows by type, and the two coin models. Simple coloured shapes, sized
// like the run's own pieces, so the editor's bounds boxes and poly counts stay steady.
#include <string>
#include <vector>

#include "tools/content/Content.h"

namespace content {

namespace {

// Writes one model file with a single mesh, held by a child of a root named after the last part of
// the path: "Powerups/Lumak/Coin" gives a root called "Coin". A path without a slash is used
// whole, as npos + 1 wraps to 0.
void Save(Output& out, const std::string& path, const MeshData& mesh, const Material& m,
          const std::string& what) {
    GltfBuilder g;
    int root = g.AddNode(path.substr(path.rfind('/') + 1));
    int body = g.AddNode("Mesh", root);
    g.SetMesh(body, mesh, m);
    out.Model(path, g, what);
}

}  // namespace

void WriteEditorPreviewModels(Output& out) {
    // One row per obstacle kind. The kind text ends up in both the material name and the manifest
    // line.
    struct Preview {
        const char* path;
        const char* kind;
        MeshData mesh;
        double r, g, b;
    };
    // Shapes that several rows can share, with the origin at ground level. Each box is centred at
    // half its height to stand on y = 0, except high, which hangs from y = 1.6 to 2.0 and leaves
    // the space below it open.
    const MeshData barrier = Box({0, 0.5, 0}, {1.4, 1.0, 0.3});
    const MeshData low = Box({0, 0.3, 0}, {1.4, 0.6, 0.4});
    const MeshData high = Box({0, 1.8, 0}, {1.4, 0.4, 0.4});
    const MeshData tall = Box({0, 1.5, 0}, {1.2, 3.0, 1.2});
    const MeshData wideLow = Box({0, 0.2, 0}, {1.4, 0.4, 2.0});
    const MeshData tunnel = Box({0, 1.2, 0}, {1.5, 2.4, 6.0});
    // The last two arguments are the heights at the -z and +z ends, so an up ramp climbs towards
    // +z. Small and long ramps have the same slope: 1.2 / 6 = 2.4 / 12 = 0.2.
    const MeshData smallUp = Wedge({0, 0, 0}, 1.5, 6, 0, 1.2), smallDown = Wedge({0, 0, 0}, 1.5, 6, 1.2, 0);
    const MeshData longUp = Wedge({0, 0, 0}, 1.5, 12, 0, 2.4), longDown = Wedge({0, 0, 0}, 1.5, 12, 2.4, 0);
    // An up and a down half meet at z = 0: centres at -3 and 3 with length 6 fill z = -6 to 6,
    // with the ridge at 1.2. Changing a centre or a length alone would open a gap or an overlap.
    MeshData small = Wedge({0, 0, -3}, 1.5, 6, 0, 1.2);
    small.Append(Wedge({0, 0, 3}, 1.5, 6, 1.2, 0));
    // The same join at twice the size: z = -12 to 12, ridge at 2.4.
    MeshData lng = Wedge({0, 0, -6}, 1.5, 12, 0, 2.4);
    lng.Append(Wedge({0, 0, 6}, 1.5, 12, 2.4, 0));
    // As high as the raised end of a long ramp, so their tops line up at 2.4.
    const MeshData platform = Box({0, 1.2, 0}, {1.5, 2.4, 12});
    // Each row holds its own copy of its mesh. Blue and pink ramps have equal geometry and differ
    // in path, kind and colour.
    const std::vector<Preview> previews = {
        {"Obstacles/Fennic_Barricade", "BARRICADE", barrier, 0.85, 0.15, 0.12},
        {"Obstacles/Fennic_Bench", "BENCH", low, 0.55, 0.36, 0.18},
        {"Obstacles/Fennic_FlyingBirds", "FLYING_BIRDS", high, 0.3, 0.3, 0.35},
        {"Obstacles/New/metal_barrier_low", "HYDRANT", low, 0.55, 0.58, 0.62},
        {"Obstacles/New/tea_cups", "POND", wideLow, 0.9, 0.85, 0.7},
        {"Obstacles/Fennic_PostBox", "POST_BOX and any kind outside the table", tall, 0.8, 0.1, 0.1},
        {"Obstacles/Fennic_TeleophoneLine", "TELEPHONE_LINE", high, 0.12, 0.12, 0.14},
        {"Obstacles/New/cookie_jar", "TRASH_CAN", barrier, 0.7, 0.5, 0.3},
        {"Obstacles/Fennic_Tree", "TREE", tall, 0.2, 0.6, 0.25},
        {"Obstacles/Fennic_TreeBranch", "TREE_BRANCH", high, 0.45, 0.3, 0.15},
        {"Obstacles/Fennic_TreeBranchFlipped", "TREE_BRANCH_FLIPPED", high, 0.45, 0.3, 0.15},
        {"Obstacles/Fennic_WoodenLog", "WOODEN_LOG", low, 0.55, 0.36, 0.18},
        {"Obstacles/New/metal_fence", "BUNTING", high, 0.55, 0.58, 0.62},
        {"Obstacles/Fennic_BirdNest", "BIRD_NEST", high, 0.5, 0.4, 0.2},
        {"Obstacles/Fennic_Ramp", "RAMP", smallUp, 0.3, 0.5, 0.9},
        {"Obstacles/New/metal_tunnel", "TUNNEL", tunnel, 0.55, 0.58, 0.62},
        {"Obstacles/Fennic_Hoop", "HOOP", high, 0.95, 0.7, 0.1},
        {"Obstacles/Fennic_DuckSign", "SIGN_DUCK", high, 0.95, 0.85, 0.2},
        {"Obstacles/New/metal_slide", "SLIDE", high, 0.55, 0.58, 0.62},
        {"Obstacles/Ramps/Fennic_RampBlueLong", "RAMP_BLUE_LONG", lng, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampBlueLongDown", "RAMP_BLUE_LONG_DOWN", longDown, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampBlueLongPlatform", "RAMP_BLUE_LONG_PLATFORM", platform, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampBlueLongUp", "RAMP_BLUE_LONG_UP", longUp, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampBlueSmall", "RAMP_BLUE_SMALL", small, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampBlueSmallDown", "RAMP_BLUE_SMALL_DOWN", smallDown, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampBlueSmallUp", "RAMP_BLUE_SMALL_UP", smallUp, 0.2, 0.4, 0.9},
        {"Obstacles/Ramps/Fennic_RampPinkLong", "RAMP_PINK_LONG", lng, 0.95, 0.45, 0.7},
        {"Obstacles/Ramps/Fennic_RampPinkLongDown", "RAMP_PINK_LONG_DOWN", longDown, 0.95, 0.45, 0.7},
        {"Obstacles/Ramps/Fennic_RampPinkLongPlatform", "RAMP_PINK_LONG_PLATFORM", platform, 0.95, 0.45, 0.7},
        {"Obstacles/Ramps/Fennic_RampPinkLongUp", "RAMP_PINK_LONG_UP", longUp, 0.95, 0.45, 0.7},
        {"Obstacles/Ramps/Fennic_RampPinkSmall", "RAMP_PINK_SMALL", small, 0.95, 0.45, 0.7},
        {"Obstacles/Ramps/Fennic_RampPinkSmallDown", "RAMP_PINK_SMALL_DOWN", smallDown, 0.95, 0.45, 0.7},
        {"Obstacles/Ramps/Fennic_RampPinkSmallUp", "RAMP_PINK_SMALL_UP", smallUp, 0.95, 0.45, 0.7},
    };
    // Save starts a new builder for each model, so a material name has to be distinct within its
    // own file only.
    for (const Preview& p : previews)
        Save(out, p.path, p.mesh, Lit(std::string("Preview_") + p.kind, p.r, p.g, p.b),
             std::string("editor preview of obstacle kind ") + p.kind);

    struct Pickup {
        const char* path;
        const char* what;
        double r, g, b;
    };
    const std::vector<Pickup> pickups = {
        {"Powerups/Lumak/Invincibility", "Invincibility", 0.9, 0.9, 0.3},
        {"Editor/Powerups/mesh_pickup_sprint", "Sprint", 0.3, 0.9, 0.9},
        {"Powerups/Lumak/GiftBox", "CoinMultiplier, Random, MysteryBox and later kinds", 0.9, 0.3, 0.6},
        {"Powerups/Lumak/Magnet2", "Magnet", 0.85, 0.15, 0.12},
        {"Powerups/Lumak/Double Score", "ScoreMultiplier", 0.3, 0.4, 0.95},
        {"Powerups/Lumak/FennicTag", "DailyTaskLetter", 0.95, 0.6, 0.1},
        {"Editor/Powerups/mesh_pickup_slowtime", "MonthlyCollectable", 0.6, 0.3, 0.9},
        {"Powerups/Lumak/Sprint", "DoubleJump", 0.3, 0.9, 0.4},
    };
    // All pickups are the same 0.8 cube, floating from y = 0.1 to 0.9, so colour is what tells
    // them apart.
    for (const Pickup& p : pickups)
        Save(out, p.path, Box({0, 0.5, 0}, {0.8, 0.8, 0.8}),
             Lit(std::string("Pickup_") + p.what, p.r, p.g, p.b),
             std::string("editor pickup of power-up slots of type ") + p.what);

    // Axis 2 gives a disc whose flat faces look along z. It is centred on the origin, not raised
    // above it like the pickups.
    Save(out, "Powerups/Lumak/Coin", Cylinder({0, 0, 0}, 0.4, 0.1, 2, 10), Lit("EditorCoin", 1.0, 0.8, 0.1),
         "editor coin of coin rows and coin curves");
    Save(out, "Editor/mesh_pickup_coin", Cylinder({0, 0, 0}, 0.4, 0.1, 2, 10),
         Lit("EditorSingleCoin", 1.0, 0.85, 0.2), "editor single coin");
}

}  // namespace content
