// The shipped placeholder content, loaded through the engine, meets what the
// run's probes, clips and cues expect of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Model.h"
#include "engine/ui/UITexture.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Starts from -1, which has all 32 bits set, and clears one bit per listed layer, so a ray with
// the mask can hit every layer except those. AllBut({13}) clears only 1 << 13, giving 0xFFFFDFFF.
int AllBut(std::initializer_list<int> layers) {
    int mask = -1;
    for (int l : layers) mask &= ~(1 << l);
    return mask;
}
// The runner's probe masks: forward, forward while sliding, ground.
const int kForward = AllBut({9, 11, 13, 14, 17, 18});
// Compared with kForward, this drops layers 15 and 16 and takes in layer 11. An obstacle on 15
// therefore stops a standing probe but not a sliding one, whatever its height.
const int kSliding = AllBut({9, 13, 14, 15, 16, 17, 18});
// Includes layer 14, where the tiles' ground lies and which both forward masks leave out, so that
// ground does not count as something ahead.
const int kGround = AllBut({13});

// Puts a copy of the model's template into the world so that rays can hit it; the loops below
// destroy it before placing the next. A failed load is recorded with EXPECT, since ASSERT needs a
// function returning void, and comes back as an empty Ref.
Ref<SceneObject> Place(const std::string& path) {
    auto model = Resources::Load<ModelAsset>(path);
    EXPECT_TRUE(model) << path;
    if (!model) return {};
    return World::Instantiate(model->templateObject());
}

// Null when the hit has no transform or its object is a root, so callers assert on it before
// reading the parent's tag.
const Transform* Parent(const RaycastHit& hit) {
    return hit.transform() ? hit.transform()->parent() : nullptr;
}

// Three lanes at five depths give each tile fifteen ground probes. The outer depths, 19.99 either
// way, catch ground that stops short towards the ends.
TEST(Content, TilesHaveWalkableGroundAtHeightZeroAlongEveryLaneAndAClearTrack) {
    const char* tiles[] = {"Env/Start/StartTile",          "Env/Start/StartTile2",
                           "Env/City1/City_Var1_Straight", "Env/City1/City_Var1_Crossroad",
                           "Env/City1/City_Var1_to_City1", "Env/City1/City_Var1_to_Park1",
                           "Env/Park1/Park_Var1_Straight", "Env/Park1/Park_Var1_Crossroad",
                           "Env/Park1/Park_Var1_to_City1", "Env/Park1/Park_Var1_to_Park1"};
    for (const char* path : tiles) {
        SCOPED_TRACE(path);
        Ref<SceneObject> tile = Place(path);
        ASSERT_TRUE(tile);
        for (float x : {-1.5f, 0.0f, 1.5f}) {
            for (float z : {-19.99f, -10.0f, 0.0f, 10.0f, 19.99f}) {
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast({x, 0.55f, z}, {0, -1, 0}, 1000, kGround, hit))
                    << x << ", " << z;
                EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
                EXPECT_EQ(hit.layer(), 14);
            }
            RaycastHit ahead;
            // Runs 39.98 from -19.99, so it ends at 19.99, just 0.1 over the ground. A collider
            // left in a lane on a layer of kForward fails the tile.
            EXPECT_FALSE(Physics::Raycast({x, 0.1f, -19.99f}, {0, 0, 1}, 39.98f, kForward, ahead)) << x;
        }
        // Tiles share the same spot, so one left behind could answer the next tile's rays.
        World::DestroyImmediate(tile.get());
    }
    Ref<SceneObject> cross = Place("Env/City1/City_Var1_Crossroad");
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({15, 0.55f, 0}, {0, -1, 0}, 1000, kGround, hit));  // the side street
}

// Checks the twelve cats as templates, without placing them. A clip must exist and have a length
// above zero; the wrap modes matter as well, because a looping clip has no end to wait for.
TEST(Content, CatsCarryEveryRunnerClipAndDifferentColours) {
    const char* clips[] = {"run", "turn left", "turn right", "jump1", "jump2", "jump3", "drop", "slide1",
                           "slide2", "slide3", "crash1", "stumble", "head turn", "basket", "DeathRocketStart",
                           "DeathRocketRide", "DeathRocketEnd",
                           // the first-play menu's
                           "idle_anim", "SelectYes", "SelectNo"};
    // Holds one entry per distinct body colour, compared as exact floats; two cats sharing one
    // would leave the set at 11 and fail the count after the loop.
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 1; i <= 12; ++i) {
        std::string path = "Characters/Cat" + std::to_string(i);
        SCOPED_TRACE(path);
        auto model = Resources::Load<ModelAsset>(path);
        ASSERT_TRUE(model);
        auto* anim = model->templateObject()->GetComponent<Animation>();
        ASSERT_TRUE(anim);
        for (const char* c : clips) {
            AnimationState* s = anim->GetState(c);
            ASSERT_TRUE(s) << c;
            EXPECT_GT(s->length(), 0.0f) << c;
        }
        EXPECT_EQ(anim->GetState("run")->clip()->wrapMode, WrapMode::Loop);
        EXPECT_EQ(anim->GetState("basket")->clip()->wrapMode, WrapMode::Loop);
        // The slide lasts as long as "slide1" plays, so it must end.
        EXPECT_EQ(anim->GetState("slide1")->clip()->wrapMode, WrapMode::Once);
        EXPECT_EQ(anim->GetState("SelectYes")->clip()->wrapMode,
                  WrapMode::Once);  // the run starts when it ends
        Transform* body = model->templateObject()->transform()->Find("Rig/Body");
        ASSERT_TRUE(body);
        Color c = body->sceneObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
        colours.insert({c.r, c.g, c.b});

        auto title = Resources::Load<ModelAsset>("Characters/TitleAnims/Cat" + std::to_string(i) + "Title");
        ASSERT_TRUE(title);
        ASSERT_TRUE(title->templateObject()->GetComponent<Animation>());
        EXPECT_TRUE(title->templateObject()->GetComponent<Animation>()->GetState("idle_anim"));
    }
    EXPECT_EQ(colours.size(), 12u);
}

// The colour that covers most of a portrait's face: the texels within 30 of the sprite's centre,
// which the head fills but for the eyes and the number.
Color PortraitFur(const UISpriteSet& set, const std::string& sprite) {
    Rect r;
    EXPECT_TRUE(set.GetSprite(sprite, r)) << sprite;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            // Adding 0.5 measures from the texel's middle. In a sprite starting at 0 and 100 wide,
            // cx is 50: on the rows next to the centre, texel 20 lies 29.5 across and counts,
            // while texel 19 lies 30.5 across and is skipped.
            if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) > 30 * 30) continue;
            Color c = set.texture()->PixelAt(x, y);
            // Channels are rounded to whole steps of 0 to 255, since a map keyed on raw floats
            // would split colours that differ only by a rounding error.
            ++counts[{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                      static_cast<int>(std::lround(c.b * 255))}];
        }
    // On a tie max_element keeps the first, so the colour with the lower red, then green, then
    // blue wins.
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == counts.end()) return Color::Clear();
    auto [red, green, blue] = most->first;
    return Color(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
}

// A player picks a cat by its portrait: the model on the title and on the track wears the same fur.
TEST(Content, EveryCatModelWearsTheFurOfItsPortrait) {
    auto portraits = UISpriteSet::Load("UI/Portraits");
    ASSERT_TRUE(portraits);
    // Sprite ids count from 0 and cats from 1, so id 0 is compared with Cat1 and id 11 with Cat12.
    // The pairing rests on the order of the sprites in the set, not on their names.
    for (int id = 0; id < 12; ++id) {
        const std::string name = portraits->GetSpriteName(id), n = std::to_string(id + 1);
        const Color fur = PortraitFur(*portraits, name);
        for (const std::string& path : {"Characters/Cat" + n, "Characters/TitleAnims/Cat" + n + "Title"}) {
            auto model = Resources::Load<ModelAsset>(path);
            ASSERT_TRUE(model) << path;
            for (const char* part : {"Rig/Body", "Rig/Head"}) {
                SCOPED_TRACE(name + " against " + path + "/" + part);
                Transform* t = model->templateObject()->transform()->Find(part);
                ASSERT_TRUE(t);
                const Color c = t->sceneObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
                // fur is rounded to steps of 1/255, so a material colour can sit half a step off
                // and still be the same; 1.5 steps allows for that plus one whole step.
                EXPECT_NEAR(c.r, fur.r, 1.5f / 255);
                EXPECT_NEAR(c.g, fur.g, 1.5f / 255);
                EXPECT_NEAR(c.b, fur.b, 1.5f / 255);
            }
        }
    }
}

// How an obstacle answers the probes; the switch below holds the rules for each value. Block and
// JumpOver differ only in whether a ray at jump height still hits, Ground and Platform only in how
// high the surface must lie.
enum class Meet { Block, JumpOver, SlideUnder, Ground, Platform, Pipe, SlideStart, Spring };

// tag is compared for Block, JumpOver, Ground and Platform, and probeZ is read for the last two.
// The other kinds have their tags written into the switch, or for SlideUnder check none, so
// changing those columns in their rows has no effect.
struct ObstacleCase {
    const char* name;
    Meet meet;
    const char* tag;   // of the object met (or of the ground for Ground)
    float probeZ = 0;  // where a downward probe finds the ground kind
};

// One template per obstacle kind of the level data, as the probes meet it in its lane.
TEST(Content, EveryObstacleKindMeetsTheProbesAsItsKindShould) {
    const ObstacleCase cases[] = {
        {"Barricade", Meet::JumpOver, "Untagged"},
        {"Bench", Meet::JumpOver, "Grind"},
        {"FlyingBirds", Meet::SlideUnder, "Untagged"},
        {"Hydrant", Meet::JumpOver, "Untagged"},
        {"Pond", Meet::Ground, "Water"},
        {"PostBox", Meet::Block, "Untagged"},
        {"TelephoneLine", Meet::SlideUnder, "Untagged"},
        {"TrashCan", Meet::JumpOver, "Untagged"},
        {"Tree", Meet::Block, "Untagged"},
        {"TreeBranch", Meet::SlideUnder, "Untagged"},
        {"TreeBranchFlipped", Meet::SlideUnder, "Untagged"},
        {"WoodenLog", Meet::JumpOver, "Untagged"},
        {"Bunting", Meet::SlideUnder, "Untagged"},
        {"BirdNest", Meet::JumpOver, "HarmlessObstacle"},
        {"Ramp", Meet::Ground, "Ramp"},
        {"Tunnel", Meet::Pipe, "Untagged"},
        {"Hoop", Meet::Spring, "Spring"},
        {"SignDuck", Meet::SlideUnder, "Untagged"},
        {"Slide", Meet::SlideStart, "Slide", 0},
        {"RampBlueLong", Meet::Ground, "MegaRamp", -6},
        {"RampBlueLongDown", Meet::Ground, "MegaRamp"},
        {"RampBlueLongPlatform", Meet::Platform, "Untagged"},
        {"RampBlueLongUp", Meet::Ground, "MegaRamp"},
        {"RampBlueSmall", Meet::Ground, "Ramp", -3},
        {"RampBlueSmallDown", Meet::Ground, "Ramp"},
        {"RampBlueSmallUp", Meet::Ground, "Ramp"},
        {"RampPinkLong", Meet::Ground, "MegaRamp", -6},
        {"RampPinkLongDown", Meet::Ground, "MegaRamp"},
        {"RampPinkLongPlatform", Meet::Platform, "Untagged"},
        {"RampPinkLongUp", Meet::Ground, "MegaRamp"},
        {"RampPinkSmall", Meet::Ground, "Ramp", -3},
        {"RampPinkSmallDown", Meet::Ground, "Ramp"},
        {"RampPinkSmallUp", Meet::Ground, "Ramp"},
    };
    // Adding or removing a row means changing this count, which keeps a kind from dropping out
    // unnoticed.
    ASSERT_EQ(std::size(cases), 33u);
    // Comes to 1.162, the height of a forward probe at the top of a jump: a hit there means the
    // jump does not clear the obstacle.
    const float apex = 1.062f + 0.1f;  // a swipe jump's feet height plus the probe offset
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<SceneObject> o = Place(std::string("Obstacles/") + c.name);
        ASSERT_TRUE(o);
        RaycastHit hit;
        // Runs along the middle lane from z = -20 to 20 at 0.1, the probe offset over feet on the
        // ground. Each kind below first checks whether this ray should have hit.
        bool ahead = Physics::Raycast({0, 0.1f, -20}, {0, 0, 1}, 40, kForward, hit);
        switch (c.meet) {
            case Meet::Block:
            case Meet::JumpOver:
                ASSERT_TRUE(ahead);
                EXPECT_EQ(hit.layer(), 0);  // the run's point test answers only layer 0
                EXPECT_EQ(hit.tag(), c.tag);
                EXPECT_TRUE(
                    Physics::Raycast({0, 0.1f, -20}, {0, 0, 1}, 40, kSliding, hit));  // no sliding under
                // One comparison covers both kinds: Block must still be hit at 1.162, JumpOver
                // must let the ray pass above it.
                EXPECT_EQ(Physics::Raycast({0, apex, -20}, {0, 0, 1}, 40, kForward, hit),
                          c.meet == Meet::Block);
                break;
            case Meet::SlideUnder:
                ASSERT_TRUE(ahead);
                EXPECT_EQ(hit.layer(), 15);
                // The same ray with another mask: layer 15 is in kForward but not in kSliding, so
                // a miss also shows that no part on a layer a slide can hit, such as 0, lies in
                // the way.
                EXPECT_FALSE(Physics::Raycast({0, 0.1f, -20}, {0, 0, 1}, 40, kSliding, hit));
                EXPECT_TRUE(
                    Physics::Raycast({0, apex, -20}, {0, 0, 1}, 40, kForward, hit));  // too high to jump
                break;
            case Meet::Ground:
            case Meet::Platform:
                EXPECT_FALSE(ahead);  // run onto, never into
                ASSERT_TRUE(Physics::Raycast({0, 5, c.probeZ}, {0, -1, 0}, 1000, kGround, hit));
                EXPECT_EQ(hit.tag(), c.tag);
                // A platform must lie more than 2 above the tiles' ground at 0; the other surfaces
                // need only be above it, so that a downward probe meets them before the tile.
                EXPECT_GT(hit.point.y, c.meet == Meet::Platform ? 2.0f : 0.0f);
                break;
            case Meet::Pipe:
                ASSERT_TRUE(ahead);
                EXPECT_EQ(hit.layer(), 0);
                // The Pipe tag is looked for on the parent of the object that was hit, not on that
                // object itself.
                ASSERT_TRUE(Parent(hit));
                EXPECT_EQ(Parent(hit)->sceneObject()->tag(), "Pipe");
                // The pipe's box encloses the path through it.
                EXPECT_TRUE(hit.collider->bounds().Contains({0, 0.0f, 0}));
                EXPECT_TRUE(hit.collider->bounds().Contains({0, 0.0f, 4.9f}));
                break;
            case Meet::SlideStart:
                ASSERT_TRUE(ahead);
                EXPECT_EQ(hit.layer(), 0);
                // Two things must be met: a collider ahead whose parent has the SlideStart tag,
                // and a surface below y = 5 tagged Slide.
                ASSERT_TRUE(Parent(hit));
                EXPECT_EQ(Parent(hit)->sceneObject()->tag(), "SlideStart");
                ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 1000, kGround, hit));
                EXPECT_EQ(hit.tag(), "Slide");
                break;
            case Meet::Spring:
                ASSERT_TRUE(ahead);
                EXPECT_EQ(hit.tag(), "Spring");
                // Layer 16 is in kForward but not in kSliding, so a sliding probe ignores the
                // spring.
                EXPECT_EQ(hit.layer(), 16);
                break;
        }
        World::DestroyImmediate(o.get());
    }
}

TEST(Content, PickupsPropsAndSceneryLoad) {
    const char* models[] = {"Coins/Coin",
                            "Coins/SpecialCoin",
                            "Powerups/Magnet",
                            "Powerups/ScoreMultiplier",
                            "Powerups/DoubleJump",
                            "Powerups/Invincibility",
                            "Powerups/MonthlyCollectable",
                            "Powerups/MysteryBox",
                            "Powerups/MagnetHelmet",
                            "Characters/Shadow",
                            "Scenery/Cloud1",
                            "Scenery/Cloud2",
                            "Scenery/Cloud3",
                            "Scenery/Car",
                            "Scenery/Billboard",
                            "Scenery/ScrollingSign",
                            "Truck/TrashDumper",
                            "Truck/TrashItem1",
                            "Truck/TrashItem2",
                            "Truck/TrashItem3"};
    for (const char* path : models) {
        auto m = Resources::Load<ModelAsset>(path);
        ASSERT_TRUE(m) << path;
        // Loading alone would accept a model with nothing to draw, so each must also have a
        // renderer.
        EXPECT_TRUE(m->templateObject()->GetComponentInChildren<MeshRenderer>(true)) << path;
    }
    for (const char* path : {"Pedestrians/Pedestrian1", "Pedestrians/Pedestrian2"}) {
        auto m = Resources::Load<ModelAsset>(path);
        ASSERT_TRUE(m) << path;
        ASSERT_TRUE(m->templateObject()->GetComponent<Animation>());
        EXPECT_TRUE(m->templateObject()->GetComponent<Animation>()->GetState("run")) << path;
    }

    // The scrolling sign's panel and the billboard carry their textures.
    const std::pair<const char*, const char*> faces[] = {{"Scenery/ScrollingSign", "Panel"},
                                                         {"Scenery/Billboard", "Plane"}};
    for (auto [path, child] : faces) {
        auto m = Resources::Load<ModelAsset>(path);
        engine::Transform* face = m->templateObject()->transform()->Find(child);
        ASSERT_TRUE(face) << path;
        EXPECT_TRUE(face->sceneObject()->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture())
            << path;
    }

    auto shield = Resources::Load<ModelAsset>("Powerups/Shield");
    ASSERT_TRUE(shield);
    auto mat = shield->templateObject()->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_TRUE(mat->HasProperty("_Alpha"));
    EXPECT_TRUE(mat->transparent());

    auto letter = Resources::Load<ModelAsset>("Powerups/Letter");
    ASSERT_TRUE(letter);
    auto* letterRenderer = letter->templateObject()->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_TRUE(letterRenderer);
    EXPECT_TRUE(letterRenderer->sharedMaterial()->mainTexture());  // the side image resolves

    // Shown only when asked for.
    for (const char* path : {"Characters/Basket", "Effects/RainbowWall"}) {
        auto m = Resources::Load<ModelAsset>(path);
        ASSERT_TRUE(m) << path;
        EXPECT_FALSE(m->templateObject()->activeSelf()) << path;
    }
    auto wall = Resources::Load<ModelAsset>("Effects/RainbowWall");
    EXPECT_TRUE(wall->templateObject()->transform()->Find("rainbow"));
    EXPECT_TRUE(wall->templateObject()->transform()->Find("particles"));
}

TEST(Content, LettersOfBothCasesAndEverySoundDecode) {
    // The word list is written in mixed case ("Tom") and each letter is looked up as written.
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_TRUE(Resources::Load<Texture2D>(std::string("Letters/") + c)) << c;
        // Turns 'C' into 'c': 67 - 65 + 97 = 99. The sum is an int, so the cast is needed to
        // append it as a character.
        EXPECT_TRUE(Resources::Load<Texture2D>(std::string("Letters/") + static_cast<char>(c - 'A' + 'a')))
            << c;
    }
    int sounds = 0;
    // Walks the folder itself, so a sound added later is tested without editing a list. stem()
    // drops the extension because resource paths are written without one.
    for (const auto& e : std::filesystem::directory_iterator(std::string(GAME_RESOURCES_DIR) + "/Sounds")) {
        std::string path = "Sounds/" + e.path().stem().string();
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_GT(clip->length(), 0.0f) << path;
        ++sounds;
    }
    // An empty folder would run the loop zero times and pass; the count and the two named sounds
    // below prevent that.
    EXPECT_GT(sounds, 0);
    EXPECT_TRUE(Resources::Load<AudioClip>("Sounds/MainMusic"));
    EXPECT_TRUE(Resources::Load<AudioClip>("Sounds/MoneyChings1"));
}

}  // namespace
