#pragma once
// Resets every device-service stand-in and its pending callbacks (tests).
namespace engine {
void ResetServiceStandIns();
}
