#pragma once
// Screen-size multipliers against the 640 x 960 portrait screen that pixel
// distances are tuned on. Measured when a scene starts; later size or
// orientation changes are not followed.
#include <memory>

#include "engine/render/Texture2D.h"

enum class QVScaleType { Width = 0, Height = 1, Both = 2, NoScale = 3 };

class DrawingSettings {
public:
    static QVScaleType ScaleType;
    static constexpr float TargetWidth = 640.0f;
    static constexpr float TargetHeight = 960.0f;
    static float _FadeTextureAlpha;

    // Width over 640, height over 960, and the smaller of the two as the scale.
    static void DetectDimensions();
    static float WidthMultiplier() { return _WidthMultiplier; }
    static float HeightMultiplier() { return _HeightMultiplier; }
    static float ScaleMultiplier() { return _ScaleMultiplier; }
    static bool IsSD() { return false; }
    // One black pixel at _FadeTextureAlpha opacity, made on the first read and
    // kept; a later change of the opacity does not alter it.
    static std::shared_ptr<engine::Texture2D> FadeTexture();

    // Back to the values before any measurement (tests).
    static void ResetForTests();

private:
    static float _ScaleMultiplier;
    static float _WidthMultiplier;
    static float _HeightMultiplier;
    static std::shared_ptr<engine::Texture2D> _FadeTexture;
};
