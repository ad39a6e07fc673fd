#pragma once
// Resets every device-service stand-in, its pending callbacks and any installed backend.
// A test program that uses the services registers it (and WebRequest::Reset for HTTP)
// with TEST_RESET_HOOK so no callback leaks from one test into the next.
namespace engine {
void ResetServiceStandIns();
}
