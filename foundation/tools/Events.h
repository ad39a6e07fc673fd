/*
 * Fixes the engine's event list to one argument type per class, adding no members of its own.
 */
#pragma once
// Ready-made one-argument events.
#include "engine/ui/UIEvent.h"

namespace QVUtils::Events {

class VendraFloatEvent : public engine::EventList<float> {};
class VendraDoubleEvent : public engine::EventList<double> {};
class VendraBoolEvent : public engine::EventList<bool> {};
class VendraIntEvent : public engine::EventList<int> {};

}  // namespace QVUtils::Events
