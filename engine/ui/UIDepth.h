#pragma once
// The one table of UI depths (panel depths, drawn and hit-tested in ascending order). Every
// screen's root panel takes its layer's value; the full-screen tap blockers sit one below the
// layer they guard, so nothing under a message box, an overlay or a screen block takes a tap.
//
// The device-service placeholders (adverts, videos, the store dialog; engine/platform's
// ServiceOverlayView) are drawn by a UI camera of their own above every game camera, as a phone's
// own screens cover the app: they are not panels of this table.
namespace engine::UIDepth {

constexpr int Hud = 0;              // the in-run display
constexpr int Shadow = 100;         // the dark backdrop behind pop-up menus
constexpr int Menus = 200;          // every menu of the stack
constexpr int TopBar = 300;         // the coin and gem strip
constexpr int Overlays = 400;       // shown beside the stack: not-enough prompts, buy-last-cat, consent
constexpr int MessageBox = 500;     // the message box
constexpr int WhiteBackdrop = 600;  // the revive flash, over everything

// A screen block inside a menu (a menu's own "wait" cover) guards the menu it belongs to.
constexpr int ScreenBlock = Menus + 50;

// The blocker behind a layer.
constexpr int BlockerBelow(int layer) {
    return layer - 1;
}

}  // namespace engine::UIDepth
