// The cats with their clips, the title models, pedestrians and the runner's props.
#include "tools/content/CatLooks.h"
#include "tools/content/Content.h"

namespace content {

namespace {

using Key = GltfBuilder::Key;

// glTF stores a rotation as x, y, z, w, so w goes last here. A node that turns about no axis reads
// 0, 0, 0, 1.
std::vector<double> Q(V3 axis, double degrees) {
    Quat q = AxisAngle(axis, degrees);
    return {q.x, q.y, q.z, q.w};
}

// Rotation keys about one axis: (time, degrees) pairs.
std::vector<Key> Turn(V3 axis, std::initializer_list<std::pair<double, double>> keys) {
    std::vector<Key> out;
    for (auto [t, deg] : keys) out.push_back({t, Q(axis, deg)});
    return out;
}
// In glTF an animated translation replaces the node's own instead of adding to it. These keys
// therefore suit the rig, which is given no offset of its own; on the head or tail they would have
// to include the offset set in BuildCat.
std::vector<Key> Move(std::initializer_list<std::pair<double, V3>> keys) {
    std::vector<Key> out;
    for (auto [t, v] : keys) out.push_back({t, {v.x, v.y, v.z}});
    return out;
}

// The ints are node indices handed out by this cat's own builder, so they mean nothing in another
// cat's.
struct Cat {
    GltfBuilder g;
    int root, rig, head, tail;
};

// Colours run from 0 to 1. Every part hangs from the rig, so a clip that moves the rig moves the
// whole cat while the root stays put for whoever places the model. Boxes are given as centre and
// full size: the legs fill heights 0 to 0.24 and the body 0.24 to 0.66, so the feet rest at height
// 0.
Cat BuildCat(const std::string& name, double r, double gr, double b) {
    Cat c;
    GltfBuilder& g = c.g;
    c.root = g.AddNode(name);
    c.rig = g.AddNode("Rig", c.root);
    Material fur = Lit(name + "Fur", r, gr, b);
    Material dark = Lit("CatDark", r * 0.5, gr * 0.5, b * 0.5);
    Material eye = Lit("CatEye", 0.1, 0.1, 0.1);
    int body = g.AddNode("Body", c.rig);
    g.SetMesh(body, Box({0, 0.45, 0}, {0.5, 0.42, 0.9}), fur);
    // The node sits at the front end of the body and is the point the head turns about. Ears and
    // eyes are its children, so they follow every head clip without channels of their own.
    c.head = g.AddNode("Head", c.rig, {0, 0.75, 0.45});
    g.SetMesh(c.head, Box({0, 0.05, 0.05}, {0.44, 0.38, 0.36}), fur);
    int ears = g.AddNode("Ears", c.head);
    MeshData earMesh = Box({-0.14, 0.3, 0.02}, {0.1, 0.16, 0.08});
    earMesh.Append(Box({0.14, 0.3, 0.02}, {0.1, 0.16, 0.08}));
    g.SetMesh(ears, earMesh, dark);
    int eyes = g.AddNode("Eyes", c.head);
    // The head's front face is at z 0.05 + 0.18 = 0.23 and the eyes reach from 0.225 to 0.245, so
    // they stand 0.015 proud of the fur instead of sharing its plane.
    MeshData eyeMesh = Box({-0.1, 0.08, 0.235}, {0.07, 0.07, 0.02});
    eyeMesh.Append(Box({0.1, 0.08, 0.235}, {0.07, 0.07, 0.02}));
    g.SetMesh(eyes, eyeMesh, eye);
    // The pivot is at the back of the body (z -0.45) and the box runs backwards from it, so a turn
    // about y sweeps the tip and leaves the base in place.
    c.tail = g.AddNode("Tail", c.rig, {0, 0.6, -0.45});
    g.SetMesh(c.tail, Box({0, 0.15, -0.2}, {0.09, 0.09, 0.45}), dark);
    int legs = g.AddNode("Legs", c.rig);
    MeshData legMesh;
    // The low bit of i picks the side and i < 2 the front pair: 0 and 1 are the front legs at x
    // -0.17 and 0.17, 2 and 3 the back ones. All four share one mesh, so they can't swing singly.
    for (int i = 0; i < 4; ++i)
        legMesh.Append(Box({i % 2 ? 0.17 : -0.17, 0.12, i < 2 ? 0.3 : -0.3}, {0.12, 0.24, 0.12}));
    g.SetMesh(legs, legMesh, dark);
    return c;
}

// Used for both the running cat and the title model. Both channels end at 2.0 s in the pose they
// began with, so the loop has no jump.
void IdleClip(Cat& c) {
    int a = c.g.AddAnimation("idle_anim", "loop");
    c.g.AddChannel(a, c.tail, "rotation", Turn({0, 1, 0}, {{0, -25}, {1.0, 25}, {2.0, -25}}));
    c.g.AddChannel(a, c.head, "rotation", Turn({0, 1, 0}, {{0, 0}, {0.8, 15}, {1.2, 15}, {2.0, 0}}));
}

// Every clip the runner asks for, with a little motion so each has a length.
void RunnerClips(Cat& c) {
    GltfBuilder& g = c.g;
    V3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    // Returns the index that AddChannel needs. The variable a is reused for clip after clip, so a
    // clip's channels must be added before the next one is begun.
    auto clip = [&](const char* name, const char* wrap) { return g.AddAnimation(name, wrap); };
    int a = clip("run", "loop");
    // Two hops of 0.12 in each half-second loop, against one full sweep of the tail.
    g.AddChannel(a, c.rig, "translation",
                 Move({{0, {0, 0, 0}},
                       {0.125, {0, 0.12, 0}},
                       {0.25, {0, 0, 0}},
                       {0.375, {0, 0.12, 0}},
                       {0.5, {0, 0, 0}}}));
    g.AddChannel(a, c.tail, "rotation", Turn(Y, {{0, -20}, {0.25, 20}, {0.5, -20}}));
    a = clip("turn left", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(Z, {{0, 0}, {0.15, 15}, {0.3, 0}}));
    a = clip("turn right", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(Z, {{0, 0}, {0.15, -15}, {0.3, 0}}));
    a = clip("jump1", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(X, {{0, 0}, {0.2, -20}, {0.8, 0}}));
    a = clip("jump2", "once");
    // Keyed in quarter turns because rotations are blended along the shorter arc: 0 and -360
    // degrees are the same pose, so with those two keys alone the cat would not turn over at all.
    // The spin in jump3 needs its middle keys for the same reason.
    g.AddChannel(a, c.rig, "rotation", Turn(X, {{0, 0}, {0.2, -90}, {0.4, -180}, {0.6, -270}, {0.8, -360}}));
    a = clip("jump3", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(Y, {{0, 0}, {0.2, 90}, {0.4, 180}, {0.6, 270}, {0.8, 360}}));
    a = clip("drop", "once");
    // Ends tilted instead of returning to 0, unlike the jumps.
    g.AddChannel(a, c.rig, "rotation", Turn(X, {{0, 0}, {0.3, 15}}));
    struct Slide {
        const char* name;
        V3 axis;
        double deg;
    };
    // The three slides share their timing and differ only in the tilt. Lowering and tilting use
    // the same key times (down by 0.15 s, held to 0.8, up by 0.92), so change them together.
    for (const Slide& s : {Slide{"slide1", X, -60}, Slide{"slide2", X, 20}, Slide{"slide3", Z, 30}}) {
        a = clip(s.name, "once");
        g.AddChannel(a, c.rig, "translation",
                     Move({{0, {0, 0, 0}}, {0.15, {0, -0.2, 0}}, {0.8, {0, -0.2, 0}}, {0.92, {0, 0, 0}}}));
        g.AddChannel(a, c.rig, "rotation", Turn(s.axis, {{0, 0}, {0.15, s.deg}, {0.8, s.deg}, {0.92, 0}}));
    }
    a = clip("crash1", "once");
    // The last two keys are equal: the cat is down at 0.4 s and the clip holds that pose until 1.0
    // s.
    g.AddChannel(a, c.rig, "rotation", Turn(Z, {{0, 0}, {0.4, 90}, {1.0, 90}}));
    g.AddChannel(a, c.rig, "translation", Move({{0, {0, 0, 0}}, {0.4, {0, -0.15, 0}}, {1.0, {0, -0.15, 0}}}));
    a = clip("stumble", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(Z, {{0, 0}, {0.12, 10}, {0.25, -10}, {0.38, 6}, {0.5, 0}}));
    a = clip("head turn", "once");
    g.AddChannel(a, c.head, "rotation", Turn(Y, {{0, 0}, {0.4, 120}, {0.7, 120}, {1.0, 0}}));
    a = clip("basket", "loop");
    g.AddChannel(a, c.rig, "rotation", Turn(Z, {{0, -5}, {0.5, 5}, {1.0, -5}}));
    // The three rocket clips join at -30 degrees: the start ends there, the ride begins and ends
    // there, and the end leaves from there. Changing that angle in one of them makes the cat snap
    // between clips.
    a = clip("DeathRocketStart", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(X, {{0, 0}, {0.5, -30}}));
    a = clip("DeathRocketRide", "loop");
    g.AddChannel(a, c.rig, "rotation", Turn(X, {{0, -30}, {0.5, -25}, {1.0, -30}}));
    a = clip("DeathRocketEnd", "once");
    g.AddChannel(a, c.rig, "rotation", Turn(X, {{0, -30}, {0.5, 0}}));
    // The first-play menu's clips: standing idle, and the reaction to being picked or not.
    IdleClip(c);
    a = clip("SelectYes", "once");
    g.AddChannel(
        a, c.rig, "translation",
        Move({{0, {0, 0, 0}}, {0.25, {0, 0.4, 0}}, {0.5, {0, 0, 0}}, {0.75, {0, 0.4, 0}}, {1.0, {0, 0, 0}}}));
    a = clip("SelectNo", "once");
    g.AddChannel(a, c.head, "rotation", Turn(Y, {{0, 0}, {0.25, -30}, {0.5, 30}, {0.75, -30}, {1.0, 0}}));
}

}  // namespace

// A cat's number is its place in kCatLooks plus one, so reordering that table gives the numbered
// files other colours. Entry 0, "Midnight", becomes Characters/Cat1 and
// Characters/TitleAnims/Cat1Title, with a red of 40 / 255, about 0.157.
void WriteCharacters(Output& out) {
    for (int i = 0; i < 12; ++i) {
        const CatLook& k = kCatLooks[i];
        std::string n = std::to_string(i + 1);
        Cat c = BuildCat("Cat" + n, k.red(), k.green(), k.blue());
        RunnerClips(c);
        out.Model("Characters/Cat" + n, c.g,
                  std::string("cat ") + n + ", " + k.name + " (" + k.what +
                      ") with every runner clip and the first-play menu's clips");
        // Built afresh in its own builder, so the title file carries the idle clip and none of the
        // runner's.
        Cat t = BuildCat("Cat" + n + "Title", k.red(), k.green(), k.blue());
        IdleClip(t);
        out.Model("Characters/TitleAnims/Cat" + n + "Title", t.g,
                  std::string("title screen model of cat ") + n + ", clip \"idle_anim\"");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("Basket");
        g.Extras(root)["active"] = false;
        Material wicker = Lit("Wicker", 0.7, 0.5, 0.25);
        // A low basket the cat rides in: the run camera sits 2 to 3 units behind the cat and under
        // 1.9 units high, so anything taller or wider than the cat itself would stand between the
        // player and the track ahead.
        int b = g.AddNode("Bowl", root);
        g.SetMesh(b, Cylinder({0, 0.11, 0}, 0.36, 0.22, 1, 12), wicker);
        int rim = g.AddNode("Rim", root);
        g.SetMesh(rim, Cylinder({0, 0.23, 0}, 0.38, 0.04, 1, 12), Lit("WickerRim", 0.55, 0.38, 0.18));
        out.Model("Characters/Basket", g,
                  "`BasketPrefab`: head-start basket (made inactive; shown by the head start)");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("Shadow");
        // Lifted 0.01 off the ground so that the two surfaces don't coincide and flicker.
        g.SetMesh(root, Quad({0, 0.01, 0}, 0.9, 1.2, true), Unlit("ShadowBlob", 0, 0, 0, 0.4));
        out.Model("Characters/Shadow", g, "`ShadowPrefab`: blob shadow under the cat and the pedestrians");
    }
    for (int i = 1; i <= 2; ++i) {
        GltfBuilder g;
        std::string name = "Pedestrian" + std::to_string(i);
        int root = g.AddNode(name);
        int rig = g.AddNode("Rig", root);
        Material shirt = i == 1 ? Lit("ShirtA", 0.2, 0.5, 0.8) : Lit("ShirtB", 0.8, 0.5, 0.2);
        Material skin = Lit("Skin", 0.9, 0.75, 0.6), trousers = Lit("Trousers", 0.25, 0.25, 0.35);
        int body = g.AddNode("Body", rig);
        // The parts stack without gaps: legs 0 to 0.9, body 0.9 to 1.6, head 1.6 to 2.0.
        g.SetMesh(body, Box({0, 1.25, 0}, {0.5, 0.7, 0.3}), shirt);
        int head = g.AddNode("Head", rig);
        g.SetMesh(head, Sphere({0, 1.8, 0}, 0.2, 4, 8), skin);
        // The node is at the hip and the box hangs 0.45 below it, so the leg swings from its top.
        // The two legs run the same keys with opposite signs, which keeps them half a stride
        // apart.
        int legL = g.AddNode("LegL", rig, {-0.12, 0.9, 0});
        g.SetMesh(legL, Box({0, -0.45, 0}, {0.18, 0.9, 0.2}), trousers);
        int legR = g.AddNode("LegR", rig, {0.12, 0.9, 0});
        g.SetMesh(legR, Box({0, -0.45, 0}, {0.18, 0.9, 0.2}), trousers);
        int a = g.AddAnimation("run", "loop");
        g.AddChannel(a, legL, "rotation", Turn({1, 0, 0}, {{0, 30}, {0.3, -30}, {0.6, 30}}));
        g.AddChannel(a, legR, "rotation", Turn({1, 0, 0}, {{0, -30}, {0.3, 30}, {0.6, -30}}));
        out.Model("Pedestrians/" + name, g,
                  "`ChavPrefabs` entry: pedestrian " + std::to_string(i) + " with clip \"run\"");
    }
}

// ---------------------------------------------------------------- pickups

void WritePickups(Output& out) {
    {
        GltfBuilder g;
        int root = g.AddNode("Coin");
        int m = g.AddNode("Mesh", root);
        g.SetMesh(m, Cylinder({0, 0, 0}, 0.35, 0.08, 2, 14), Lit("Gold", 1.0, 0.8, 0.15));
        out.Model("Coins/Coin", g, "`CoinPrefab`: ordinary coin");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("SpecialCoin");
        int m = g.AddNode("Mesh", root);
        g.SetMesh(m, Cylinder({0, 0, 0}, 0.42, 0.1, 2, 14), Lit("Ruby", 0.9, 0.15, 0.45));
        out.Model("Coins/SpecialCoin", g, "`SpecialCoinPrefab`: special (shiny) coin");
    }
    struct Pickup {
        const char* name;
        const char* what;
        Material mat;
        MeshData mesh;
    };
    // A U of three boxes: the crossbar's width of 0.58 equals the span between the uprights' outer
    // faces, 2 x (0.22 + 0.07).
    MeshData magnet = Box({-0.22, 0.1, 0}, {0.14, 0.5, 0.14});
    magnet.Append(Box({0.22, 0.1, 0}, {0.14, 0.5, 0.14}));
    magnet.Append(Box({0, -0.2, 0}, {0.58, 0.14, 0.14}));
    MeshData x2 = Box({-0.15, 0, 0}, {0.25, 0.5, 0.1});
    x2.Append(Box({0.18, 0, 0}, {0.25, 0.5, 0.1}));
    MeshData jump = Sphere({0, -0.15, 0}, 0.2, 4, 8);
    jump.Append(Sphere({0, 0.22, 0}, 0.16, 4, 8));
    Pickup pickups[] = {
        {"Magnet", "`MagnetPrefab`: coin magnet pickup", Lit("MagnetRed", 0.9, 0.15, 0.15), magnet},
        {"ScoreMultiplier", "`ScoreMultiplierPrefab`: score doubler pickup", Lit("X2Yellow", 1.0, 0.85, 0.1),
         x2},
        {"DoubleJump", "`DoubleJump`: double-jump pickup", Lit("JumpGreen", 0.3, 0.85, 0.35), jump},
        {"Invincibility", "`InvincibilityPrefab`: shield pickup (never placed by the tiles)",
         Lit("ShieldBlue", 0.3, 0.6, 1.0), Sphere({0, 0, 0}, 0.35, 5, 10)},
        {"MonthlyCollectable", "`MonthlyCollectable`: monthly collectable (never placed)",
         Lit("Collectable", 0.7, 0.3, 0.9), Box({0, 0, 0}, {0.45, 0.45, 0.45})},
        {"MysteryBox", "`MysteryBox`: mystery box (never placed)", Lit("Mystery", 0.95, 0.55, 0.15),
         Box({0, 0, 0}, {0.6, 0.6, 0.6})},
    };
    // The table's name is used for both the root node and the file under Powerups/, and a new
    // builder each time keeps the pickups in separate files.
    for (const Pickup& p : pickups) {
        GltfBuilder g;
        int root = g.AddNode(p.name);
        int m = g.AddNode("Mesh", root);
        g.SetMesh(m, p.mesh, p.mat);
        out.Model(std::string("Powerups/") + p.name, g, p.what);
    }
    {
        GltfBuilder g;
        int root = g.AddNode("Letter");
        // Faces +z: the daily word turns it round to the runner by the cell's direction (180 degrees
        // on a cell that runs north), so the runner reads the letter from its front. The daily word
        // sets the letter texture as "_MainTex".
        int m = g.AddNode("Mesh", root);
        Material mat;
        mat.name = "LetterMaterial";
        // MASK cuts the letter's shape out of the square by the texture's alpha, with no blending.
        // The texture path is relative to the model's own folder, so from Powerups/ it leads to
        // the Letters folder beside it.
        mat.alphaMode = "MASK";
        mat.shader = "cutout";
        mat.texture = "../Letters/A.png";
        g.SetMesh(m, Quad({0, 0, 0}, 0.9, 0.9, false), mat);
        out.Model("Powerups/Letter", g,
                  "`LetterPrefab`: daily-word letter pickup (its \"_MainTex\" is set per letter)");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("Shield");
        Material mat = Unlit("ShieldBubble", 0.5, 0.85, 1.0, 0.5);
        // The bubble starts invisible, whatever the 0.5 opacity of its colour, until "_Alpha" is
        // raised.
        mat.floats["_Alpha"] = 0;
        // Centred at 0.6 with radius 0.9, the bubble tops out at 1.5, above the cat's ear tips at
        // 1.13.
        g.SetMesh(root, Sphere({0, 0.6, 0}, 0.9, 6, 12), mat);
        out.Model(
            "Powerups/Shield", g,
            "shield bubble around the cat (`rainbowMaterial`): its material's \"_Alpha\" is the visibility");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("MagnetHelmet");
        int m = g.AddNode("Mesh", root);
        MeshData helmet = Sphere({0, 0, 0}, 0.26, 4, 10);
        // The knob spans heights 0.2 to 0.4 and the dome ends at 0.26, so its foot is sunk into
        // the dome and no gap shows.
        helmet.Append(Box({0, 0.3, 0}, {0.1, 0.2, 0.1}));
        g.SetMesh(m, helmet, Lit("MagnetRed", 0.9, 0.15, 0.15));
        out.Model("Powerups/MagnetHelmet", g,
                  "`MagnetHelmetPrefab`: magnet helmet worn while the magnet runs");
    }
}

}  // namespace content
