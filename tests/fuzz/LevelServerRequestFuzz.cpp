// Fuzz target for the level server's request handler. An input is up to eight requests,
// separated by NUL bytes, sent to one fresh store in turn (so an add can be renamed, loaded
// or deleted by the next). A request whose text starts with "/" names its own target on its
// first line (token gate included); any other is a form body posted with the right token.
// Every answer must be a reply the editor can read: HTTP 403, or JSON with "fR"."m".
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/levelserver/LevelServer.h"

namespace {
const std::string kToken = "Fuzz_token-for-the-level-server0";

void Check(const levelserver::ApiAnswer& answer) {
    if (answer.status == 403) return;
    auto reply = nlohmann::json::parse(answer.body, nullptr, false);
    if (answer.status != 200 || !reply.is_object() || !reply.contains("fR") || !reply["fR"].contains("m") ||
        !reply["fR"]["m"].is_string())
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    levelserver::LevelStore store(":memory:");
    size_t start = 0;
    for (int n = 0; n < 8 && start <= input.size(); ++n) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos) end = input.size();
        std::string request = input.substr(start, end - start);
        std::string target = "/zt/api?token=" + kToken;
        if (!request.empty() && request[0] == '/') {
            size_t line = request.find('\n');
            target = request.substr(0, line);
            request = line == std::string::npos ? "" : request.substr(line + 1);
        }
        Check(levelserver::HandleApiRequest(store, kToken, target, request));
        start = end + 1;
    }
    return 0;
}
