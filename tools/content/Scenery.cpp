// Clouds, the crossing car, the rainbow wall, letter textures and sounds.
#include "tools/content/Content.h"
#include "tools/content/Media.h"

namespace content {

// Builds each model in its own scope with a fresh GltfBuilder: a root node named after the model,
// child nodes for the parts, then out.Model. Textures are written separately, and a material
// refers to them by file name only.
void WriteScenery(Output& out) {
    Material cloud = Unlit("Cloud", 0.97, 0.97, 1.0);
    struct Puff {
        double x, y, z, r;
    };
    const std::vector<std::vector<Puff>> clouds = {
        {{0, 0, 0, 2.2}, {2.4, -0.3, 0.4, 1.6}, {-2.2, -0.4, -0.2, 1.5}},
        {{0, 0, 0, 1.8}, {1.9, 0.3, 0, 1.4}, {3.6, -0.2, 0.3, 1.1}, {-1.7, -0.3, 0, 1.3}},
        {{0, 0, 0, 2.6}, {-2.8, -0.5, 0.5, 1.8}},
    };
    for (size_t i = 0; i < clouds.size(); ++i) {
        GltfBuilder g;
        std::string name = "Cloud" + std::to_string(i + 1);
        int root = g.AddNode(name);
        MeshData mesh;
        // All puffs go into one mesh because SetMesh gives a node a single mesh and material.
        // Indices are 16-bit, so a merged mesh has to stay within 65536 vertices; 4 rings and 8
        // segments keep these small.
        for (const Puff& p : clouds[i]) mesh.Append(Sphere({p.x, p.y, p.z}, p.r, 4, 8));
        int m = g.AddNode("Puffs", root);
        g.SetMesh(m, mesh, cloud);
        out.Model("Scenery/" + name, g,
                  "`CloudObjects` entry: cloud above the track, shape " + std::to_string(i + 1));
    }
    {
        GltfBuilder g;
        int root = g.AddNode("Car");
        int body = g.AddNode("Body", root);
        // The lower box spans heights 0.25 to 0.85 and the cabin 0.8 to 1.3, so they overlap
        // slightly and no gap shows.
        MeshData shell = Box({0, 0.55, 0}, {1.8, 0.6, 4});
        shell.Append(Box({0, 1.05, -0.2}, {1.6, 0.5, 2.2}));
        g.SetMesh(body, shell, Lit("CarPaint", 0.85, 0.2, 0.2));
        int wheels = g.AddNode("Wheels", root);
        MeshData w;
        // The index picks a corner: 0 and 1 are at x = -0.9, 2 and 3 at x = 0.9, and odd ones at z
        // = 1.3. Height equals radius, so the wheels touch y = 0.
        for (int i = 0; i < 4; ++i)
            w.Append(Cylinder({i < 2 ? -0.9 : 0.9, 0.3, i % 2 ? 1.3 : -1.3}, 0.3, 0.2, 0, 10));
        g.SetMesh(wheels, w, Lit("Tyre", 0.1, 0.1, 0.1));
        out.Model("Scenery/Car", g, "`CarMeshPrefab`: car crossing a cell");
    }
    {
        // Lies flat in its own frame: the billboard component stands its y axis up towards the camera.
        GltfBuilder g;
        int root = g.AddNode("Billboard");
        Material face = Unlit("BillboardFace", 1, 1, 1);
        // The uri is relative to the model file, so the picture written below has to stay in the
        // same Scenery folder under this name.
        face.texture = "BillboardFace.png";
        int plane = g.AddNode("Plane", root);
        g.SetMesh(plane, Quad({0, 0, 0}, 4, 2.5, true), face);
        out.Model("Scenery/Billboard", g,
                  "decoration for `BillboardPlane`: a flat advert that faces the camera");
        out.Write("Scenery/BillboardFace.png", SolidPng(16, 240, 200, 60, 255), "face of the billboard");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("ScrollingSign");
        Material post = Lit("SignPost", 0.35, 0.35, 0.38);
        int posts = g.AddNode("Posts", root);
        // Centred at 1.5 and 3 high, each post stands on y = 0.
        MeshData p = Box({-1.6, 1.5, 0}, {0.15, 3, 0.15});
        p.Append(Box({1.6, 1.5, 0}, {0.15, 3, 0.15}));
        g.SetMesh(posts, p, post);
        Material panel = Unlit("SignStripes", 1, 1, 1);
        panel.texture = "SignStripes.png";
        int face = g.AddNode("Panel", root);
        // The posts reach z = 0.075, so z = 0.1 puts the panel just in front of them. Its top, 2.4
        // + 0.6, is level with theirs.
        g.SetMesh(face, Quad({0, 2.4, 0.1}, 3, 1.2, false), panel);
        out.Model("Scenery/ScrollingSign", g,
                  "decoration for `ScrollTexture`: a sign whose \"Panel\" renderer scrolls its stripes");
        // StripesPng takes references to arrays of exactly three bytes, so these cannot be
        // pointers. Four bands in 32 rows make 8 rows each; the even count lets red follow white
        // when the texture wraps.
        const uint8_t red[3] = {220, 60, 50}, white[3] = {245, 245, 240};
        out.Write("Scenery/SignStripes.png", StripesPng(32, 4, red, white), "stripes of the scrolling sign");
    }
    {
        GltfBuilder g;
        int root = g.AddNode("RainbowWall");
        // The flag sits in the root's extras, so it concerns the whole wall and not a single band.
        g.Extras(root)["active"] = false;
        int arc = g.AddNode("rainbow", root);
        const double colours[7][3] = {{0.95, 0.2, 0.2}, {0.98, 0.55, 0.15}, {0.98, 0.9, 0.2},
                                      {0.3, 0.8, 0.3},  {0.25, 0.5, 0.95},  {0.35, 0.25, 0.75},
                                      {0.6, 0.3, 0.8}};
        for (int band = 0; band < 7; ++band) {
            MeshData m;
            // Radii run from 7.0 for band 0 down to 4.0 for band 6. The boxes are 0.55 wide
            // against a step of 0.5, so neighbouring bands leave no gap.
            double radius = 7.0 - band * 0.5;
            // Thirteen boxes, 15 degrees apart, cover the half circle with both ends included:
            // step 0 is at x = radius, step 6 at the top and step 12 at x = -radius.
            for (int s = 0; s <= 12; ++s) {
                double a = kPi * s / 12;
                m.Append(Box({radius * Cos(a), radius * Sin(a), 0}, {0.55, 0.55, 0.3}));
            }
            // One node per band, since each needs its own colour and so its own material.
            int n = g.AddNode("Band" + std::to_string(band), arc);
            g.SetMesh(n, m,
                      Unlit("Rainbow" + std::to_string(band), colours[band][0], colours[band][1],
                            colours[band][2]));
        }
        // An empty node that only marks a place, half a unit above the root. The model's
        // description names it and "rainbow", so renaming either means changing that text too.
        g.AddNode("particles", root, {0, 0.5, 0});
        out.Model("Effects/RainbowWall", g,
                  "`RainbowObject`: rainbow wall of the coin sprint (made inactive; children \"rainbow\" and "
                  "\"particles\")");
    }
}

void WriteLetters(Output& out) {
    // The size is left at LetterPng's default of 64, and the character itself becomes the file
    // name.
    for (char c = 'A'; c <= 'Z'; ++c)
        out.Write(std::string("Letters/") + c + ".png", LetterPng(c), std::string("daily-word letter ") + c);
    // The word list mixes cases ("Tom"); each letter is looked up exactly as written.
    for (char c = 'a'; c <= 'z'; ++c)
        out.Write(std::string("Letters/") + c + ".png", LetterPng(c), std::string("daily-word letter ") + c);
}

// Three helpers shape the tones, two tables list them, and ToneWav renders each entry to its own
// file. Only the music goes through TuneWav.
void WriteSounds(Output& out) {
    auto beep = [](double s, double f0, double f1, double vol = 0.5) {
        Tone t;
        t.seconds = s;
        t.startHz = f0;
        t.endHz = f1;
        t.volume = vol;
        return t;
    };
    // The amount mixes noise with a steady sine: 0.8 gives four parts noise to one part tone at f.
    // Start and end are equal, so the pitch does not sweep.
    auto noise = [](double s, double amount, double f, double vol = 0.5) {
        Tone t;
        t.seconds = s;
        t.startHz = t.endHz = f;
        t.noise = amount;
        t.volume = vol;
        return t;
    };
    // Takes the tone by value and returns a changed copy. Sustain holds the level, and the longer
    // attack of 0.02 s fades both ends over 441 samples.
    auto loop = [](Tone t, double tremolo) {
        t.sustain = true;
        t.attack = 0.02;
        t.tremoloHz = tremolo;
        return t;
    };
    struct Sound {
        std::string name;
        Tone tone;
        std::string what;
    };
    // For the looped entries, seconds times tremolo is a whole number, such as 1.0 * 12 or 2.0 *
    // 0.5, so the wobble is at the same point when the sound repeats. Keep that when changing
    // either value.
    const std::vector<Sound> singles = {
        {"MenuForward", beep(0.12, 600, 900), "menu push"},
        {"MenuBack", beep(0.12, 900, 600), "menu back"},
        {"MenuBongoTry", beep(0.25, 300, 200, 0.6), "play button of the title and run-end menus"},
        {"ShopUpgrade", beep(0.35, 700, 1400), "coin or gem spend accepted"},
        {"MenuAchievement", beep(0.4, 800, 1200), "menu achievement (not played)"},
        {"MenuMultiplierPower", beep(0.4, 500, 1000), "menu multiplier power (not played)"},
        {"CountdownGo", beep(0.4, 1200, 1200, 0.6), "end of the resume countdown"},
        {"ScoreTally", loop(beep(1.0, 1000, 1000, 0.3), 12), "run-end score tally"},
        {"StandardUIClick", beep(0.05, 1500, 1200, 0.4), "button click"},
        {"Magnet", loop(beep(1.0, 220, 220, 0.3), 6), "magnet loop"},
        {"Shield", loop(beep(1.0, 330, 330, 0.3), 3), "shield loop"},
        {"PickupLetter", beep(0.3, 900, 1800), "daily-word letter picked up"},
        {"MissionComplete", beep(0.6, 600, 1200), "mission completed during a run"},
        {"HeadStart", loop(noise(1.0, 0.6, 180, 0.35), 8), "head-start loop"},
        {"AmbientNoise", loop(noise(2.0, 0.9, 100, 0.15), 0.5), "street ambience"},
        {"Equip", beep(0.3, 500, 800), "a cat bought in character select"},
        {"SaveMeCountdown", loop(beep(1.0, 880, 880, 0.3), 2), "revive offer countdown"},
        {"Resurrect", beep(0.6, 300, 1500), "the cat revives"},
        {"OpenGiftBox", beep(0.5, 600, 1600), "gift box opened"},
        {"BuyIAP", beep(0.5, 800, 1600), "store purchase completed"},
    };
    // Counts up once per file through both tables: the 20 singles take 1 to 20 and the arrays go
    // on from 21. Inserting or moving an entry therefore changes the noise of later ones; pure
    // beeps ignore the seed.
    uint32_t seed = 1;
    // The sound player's own clip.
    out.Write("Sounds/videoRewardClip.wav", ToneWav(beep(0.5, 700, 1400), 99),
              "sound player's `videoRewardClip`: a rewarded video paid out");
    for (const Sound& s : singles)
        out.Write("Sounds/" + s.name + ".wav", ToneWav(s.tone, seed++),
                  "audio controller `" + s.name + "`: " + s.what);
    // Sixteen notes of 0.25 s make a loop of about 4 seconds. Each half ends in a rest (0), where
    // only the bass sounds.
    out.Write("Sounds/MainMusic.wav",
              TuneWav({60, 64, 67, 72, 67, 64, 60, 0, 62, 65, 69, 74, 69, 65, 62, 0}, 0.25, 0.35),
              "audio controller `MainMusic`: the music (loops)");

    struct Array {
        std::string name;
        std::vector<Tone> tones;
        std::string what;
    };
    // Each tone in an entry becomes a numbered variant or step. Countdown relies on the order,
    // rising from 600 to 800 Hz.
    const std::vector<Array> arrays = {
        {"MoneyChings", {beep(0.12, 1400, 1800, 0.4)}, "coin pickup"},
        {"MoneyChingsNoPitch", {beep(0.12, 1400, 1400, 0.4)}, "coin pickup without pitch (not played)"},
        {"Countdown", {beep(0.2, 600, 600), beep(0.2, 700, 700), beep(0.2, 800, 800)}, "countdown step"},
        {"Jumps", {beep(0.18, 300, 700), beep(0.18, 350, 800)}, "jump"},
        {"Slides", {noise(0.3, 0.8, 200), noise(0.3, 0.7, 250)}, "slide"},
        {"Lands", {noise(0.12, 0.6, 120, 0.6), noise(0.12, 0.5, 140, 0.6)}, "landing"},
        {"Dodges", {noise(0.15, 0.5, 500, 0.35), noise(0.15, 0.5, 600, 0.35)}, "lane change"},
        {"StandardHits", {noise(0.35, 0.7, 90, 0.7), noise(0.35, 0.6, 110, 0.7)}, "obstacle hit, standard"},
        {"PondHits", {noise(0.5, 0.8, 300, 0.6)}, "obstacle hit, pond"},
        {"BirdHits", {beep(0.4, 2000, 2600, 0.4)}, "obstacle hit, birds"},
        {"WaterHits", {noise(0.5, 0.9, 400, 0.6)}, "obstacle hit, water"},
        {"MetalHits", {beep(0.4, 1800, 1700, 0.5)}, "obstacle hit, metal"},
        {"WoodHits", {noise(0.3, 0.4, 180, 0.7)}, "obstacle hit, wood"},
        {"DogBarks", {beep(0.2, 400, 300)}, "pet sound (not played)"},
        {"CatMeows", {beep(0.3, 700, 500)}, "pet sound (not played)"},
        {"RabbitSqueek", {beep(0.15, 1600, 1900)}, "pet sound (not played)"},
        {"ReindeerSounds", {beep(0.3, 250, 200)}, "pet sound (not played)"},
        {"DogSad", {beep(0.4, 400, 200)}, "pet sound (not played)"},
        {"CatSad", {beep(0.4, 600, 300)}, "pet sound (not played)"},
        {"RabbitSad", {beep(0.4, 1400, 900)}, "pet sound (not played)"},
        {"ReindeerSad", {beep(0.4, 250, 150)}, "pet sound (not played)"},
    };
    // File numbers start at 1, so the second jump is Sounds/Jumps2.wav.
    for (const Array& a : arrays)
        for (size_t i = 0; i < a.tones.size(); ++i)
            out.Write("Sounds/" + a.name + std::to_string(i + 1) + ".wav", ToneWav(a.tones[i], seed++),
                      "audio controller `" + a.name + "` entry " + std::to_string(i + 1) + ": " + a.what);
}

}  // namespace content
