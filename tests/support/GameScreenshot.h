#pragma once
// The game scene in a real window (under Xvfb in the suite) for screenshot tests: frames are
// stepped with scripted input, UI items are tapped by name as a finger would tap them, the
// picture is kept beside the build (build/<name>.png) and the frame's draw list is checked for
// what the player must see. Skipped without a display unless GAME_REQUIRE_GL asks for a failure.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "player/SaveData.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace test {

class GameScreenshot : public testing::Test {
protected:
    // Saved data and settings a test wants before the game scene loads.
    virtual void BeforeScene() { SaveData::SetCompletedTutorial(true); }
    // What a test attaches to the scene before its first frame.
    virtual void AfterScene() {}

    void SetUp() override {
        if (!test::OpenWindow()) return;
        opened_ = true;
        options.dataDir = data.path();
        app::Configure(options);
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(engine::UIRenderGL::Enable());
        app::RegisterScenes();
        BeforeScene();
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        AfterScene();
        Step(5);
    }
    void TearDown() override {
        if (!opened_) return;
        engine::World::SendApplicationQuit();
        engine::UIRenderGL::Disable();
        engine::Renderer::Uninstall();
        engine::Window::Close();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            if (pumpWindowEvents) {
                engine::Window::PumpEvents();
                engine::Window::input().BeginFrame();
            }
            script.Apply(frame);
            engine::Time::SetRealtime(frame / 60.0);
            engine::World::Step(1.0f / 60.0f);
            app::AfterFrame(options, frame);
        }
    }
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Step(1);
        return done();
    }
    // A finger on the item of that name (or path) once it is at rest on screen (a slide-in over),
    // then the frames after it. The item must be there, on screen and the first thing under the
    // finger within three seconds, or the tap fails: a tap on nothing shows nothing.
    void Tap(const std::string& name, int framesAfter) {
        engine::Vector2 last(-1.0f);
        for (int i = 0; i < 180; ++i) {
            engine::UIItem* item = engine::UISystem::FindItem(name);
            engine::Vector2 at(-2.0f);
            if (item && Tappable(name)) engine::UISystem::ItemScreenPoint(*item, at);
            if (at.x >= 0.0f && at == last) break;
            last = at;
            Step(1);
        }
        ASSERT_TRUE(Tappable(name)) << name;
        TapNextFrame(name, framesAfter);
    }
    // A finger on the item of that name on the next frame, as a scripted flow taps it (wherever
    // the item is then), then the frames after it.
    void TapNextFrame(const std::string& name, int framesAfter) {
        script = engine::InputScript::Parse(std::to_string(frame + 1) + " tap " + name + "\n");
        Step(framesAfter);
    }
    // The item of that name is on screen and a finger on it would touch it, not what covers it.
    static testing::AssertionResult Tappable(const std::string& name) {
        engine::UIItem* item = engine::UISystem::FindItem(name);
        if (!item) return testing::AssertionFailure() << "no item " << name;
        if (!item->isTouchable()) return testing::AssertionFailure() << name << " is not touchable";
        engine::Vector2 at;
        if (!engine::UISystem::ItemScreenPoint(*item, at))
            return testing::AssertionFailure() << name << " has no point to touch";
        const engine::Vector2 logical = engine::UICamera::ScreenToLogical(at);
        if (logical.x < 0.0f || logical.y < 0.0f || logical.x > 640.0f || logical.y > 960.0f)
            return testing::AssertionFailure()
                   << name << " is off screen at " << logical.x << ", " << logical.y;
        engine::UIItem* hit = engine::UISystem::HitTest(logical);
        if (hit != item)
            return testing::AssertionFailure() << name << " is covered by "
                                               << (hit ? hit->sceneObject()->name() : std::string("nothing"));
        return testing::AssertionSuccess();
    }
    // --- the window's own input path: SDL mouse events pushed as a mouse gives them, which Step pumps
    // into the input bridge before each frame, as the windowed game does, while this is set.
    bool pumpWindowEvents = false;
    // A point of the logical screen (origin bottom-left) in the window's mouse coordinates.
    static SDL_Point WindowPoint(engine::Vector2 logical) {
        int w = 0, h = 0;
        SDL_GetWindowSize(engine::Window::handle(), &w, &h);
        const engine::Rect fit = engine::FitLetterbox(w, h, 640, 960);
        return {static_cast<int>(fit.x + logical.x / 640.0f * fit.width),
                static_cast<int>(static_cast<float>(h) - (fit.y + logical.y / 960.0f * fit.height))};
    }
    static void PushMouse(Uint32 type, engine::Vector2 logical) {
        const SDL_Point p = WindowPoint(logical);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(engine::Window::handle());
            e.motion.x = p.x;
            e.motion.y = p.y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(engine::Window::handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        SDL_PushEvent(&e);
    }
    // A drag as it arrives from a mouse: the button pressed, two motions, released, a frame each.
    void MouseDrag(engine::Vector2 from, engine::Vector2 to, int framesAfter) {
        PushMouse(SDL_MOUSEBUTTONDOWN, from);
        Step(1);
        PushMouse(SDL_MOUSEMOTION, (from + to) * 0.5f);
        Step(1);
        PushMouse(SDL_MOUSEMOTION, to);
        Step(1);
        PushMouse(SDL_MOUSEBUTTONUP, to);
        Step(1 + framesAfter);
    }
    void MouseClick(engine::Vector2 at, int framesAfter) {
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Step(1);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        Step(1 + framesAfter);
    }
    // A click on the item of that name once a finger on it would touch it (as Tap waits).
    void MouseClickItem(const std::string& name, int framesAfter) {
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Tappable(name)); }, 180)) << Tappable(name);
        engine::Vector2 at;
        engine::UISystem::ItemScreenPoint(*engine::UISystem::FindItem(name), at);
        MouseClick(engine::UICamera::ScreenToLogical(at), framesAfter);
    }

    // A key pressed and released, as the back key of a phone or a desktop keyboard.
    void Key(const std::string& key, int framesAfter) {
        script = engine::InputScript::Parse(std::to_string(frame + 1) + " key tap " + key + "\n");
        Step(framesAfter);
    }
    // The picture of this frame, kept as build/<name>.png.
    engine::Texture2D Shot(const std::string& name) {
        engine::Texture2D shot;
        EXPECT_TRUE(engine::Renderer::ReadPixels(shot));
        std::ofstream(test::SourcePath("build/" + name + ".png"), std::ios::binary) << shot.EncodeToPNG();
        return shot;
    }

    static const engine::UIDrawList& List() { return engine::UISystem::FrameDrawList(); }
    static engine::Rect Bounds(const engine::UIWidget* w) { return List().BoundsOf(w); }
    static engine::Rect Bounds(engine::UIButton* b) { return List().BoundsOf(b->targetSprite()); }

    // Each widget drew something, all of it inside the screen.
    static void ExpectDrawn(std::initializer_list<const engine::UIWidget*> widgets) {
        for (const engine::UIWidget* w : widgets) {
            ASSERT_NE(w, nullptr);
            const engine::Rect r = Bounds(w);
            EXPECT_TRUE(OnScreen(r)) << w->sceneObject()->name() << " at " << r.x << ", " << r.y << " size "
                                     << r.width << " x " << r.height;
        }
    }
    // A label with this text drawn on screen.
    static void ExpectText(const engine::UILabel* label, const std::string& text) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text) << label->sceneObject()->name();
        ExpectDrawn({label});
    }
    // A button the player can press: touchable, its sprite on screen, its caption (if any) inside it.
    static void ExpectButton(engine::UIButton* b, const std::string& caption = {}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isTouchable()) << b->sceneObject()->name();
        ExpectDrawn({b->targetSprite()});
        if (caption.empty()) return;
        const engine::UILabel* text = b->sceneObject()->GetComponentInChildren<engine::UILabel>();
        ASSERT_NE(text, nullptr) << b->sceneObject()->name();
        ExpectText(text, caption);
        const engine::Rect inner = Bounds(text), outer = Bounds(b);
        EXPECT_TRUE(inner.x >= outer.x && inner.xMax() <= outer.xMax() && inner.y >= outer.y &&
                    inner.yMax() <= outer.yMax())
            << caption << " spills out of its button";
    }
    // The label of that object name under a root, drawn on screen with its text.
    static const engine::UILabel* LabelUnder(engine::SceneObject* root, const std::string& name) {
        if (!root) return nullptr;
        engine::Transform* t = root->transform()->Find(name);
        return t ? t->sceneObject()->GetComponent<engine::UILabel>() : nullptr;
    }

    test::TempDir data;
    app::Options options;
    engine::InputScript script;
    int frame = 0;

private:
    bool opened_ = false;
};

}  // namespace test
