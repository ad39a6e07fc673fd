#pragma once
// What of a request may reach a log line: addresses without their query (the
// level server's token and service keys travel there) and no value of a
// field that carries a secret.
#include <string>
#include <string_view>

namespace QVUtils {

// The address with its query replaced by "?[redacted]"; the fragment is dropped too.
std::string RedactUrl(std::string_view url);
// Field names whose values are secrets ("token", "api-key", any letter case).
bool IsSecretField(std::string_view key);

}  // namespace QVUtils
