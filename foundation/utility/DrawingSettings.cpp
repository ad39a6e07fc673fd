#include "foundation/utility/DrawingSettings.h"

#include "engine/core/Application.h"

QVScaleType DrawingSettings::ScaleType = QVScaleType::Height;
float DrawingSettings::_FadeTextureAlpha = 0.65f;
float DrawingSettings::_ScaleMultiplier = 1.0f;
float DrawingSettings::_WidthMultiplier = 1.0f;
float DrawingSettings::_HeightMultiplier = 1.0f;

void DrawingSettings::DetectDimensions() {
    _WidthMultiplier = static_cast<float>(engine::Screen::width()) / TargetWidth;
    _HeightMultiplier = static_cast<float>(engine::Screen::height()) / TargetHeight;
    _ScaleMultiplier = _WidthMultiplier < _HeightMultiplier ? _WidthMultiplier : _HeightMultiplier;
}

void DrawingSettings::ResetForTests() {
    ScaleType = QVScaleType::Height;
    _FadeTextureAlpha = 0.65f;
    _ScaleMultiplier = _WidthMultiplier = _HeightMultiplier = 1.0f;
}
