/*
 * Keeps shared drawing state in statics: multipliers that stay at 1 until DetectDimensions runs,
 * and a texture built on demand.
 */
#include "foundation/utility/DrawingSettings.h"

#include "engine/core/Application.h"

QVScaleType DrawingSettings::ScaleType = QVScaleType::Height;
float DrawingSettings::_FadeTextureAlpha = 0.65f;
float DrawingSettings::_ScaleMultiplier = 1.0f;
float DrawingSettings::_WidthMultiplier = 1.0f;
float DrawingSettings::_HeightMultiplier = 1.0f;
std::shared_ptr<engine::Texture2D> DrawingSettings::_FadeTexture;

void DrawingSettings::DetectDimensions() {
    _WidthMultiplier = static_cast<float>(engine::Screen::width()) / TargetWidth;
    _HeightMultiplier = static_cast<float>(engine::Screen::height()) / TargetHeight;
    // The smaller ratio lets a scaled layout fit both ways: 1280 x 1440 gives 2 and 1.5, so 1.5.
    // ScaleType plays no part here.
    _ScaleMultiplier = _WidthMultiplier < _HeightMultiplier ? _WidthMultiplier : _HeightMultiplier;
}

std::shared_ptr<engine::Texture2D> DrawingSettings::FadeTexture() {
    if (!_FadeTexture) {
        _FadeTexture = std::make_shared<engine::Texture2D>(1, 1);
        _FadeTexture->SetPixel(0, 0, engine::Color(0.0f, 0.0f, 0.0f, _FadeTextureAlpha));
        _FadeTexture->Apply();
    }
    return _FadeTexture;
}

void DrawingSettings::ResetForTests() {
    // Drops only this reference; callers holding the old texture keep it, and the next read builds
    // another.
    _FadeTexture.reset();
    ScaleType = QVScaleType::Height;
    _FadeTextureAlpha = 0.65f;
    _ScaleMultiplier = _WidthMultiplier = _HeightMultiplier = 1.0f;
}
