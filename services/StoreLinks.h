#pragma once
// Every store link of the game goes through here: the store app's link of a package
// ("market://details?id=<package>", or the bare package id) becomes the https page of that
// package on the configured store host, which a desktop can open. Package ids come from
// downloaded lists, so each is checked for the package-id form before it reaches a link.
#include <optional>
#include <string>

namespace StoreLinks {

// The store's web host ("play.google.com" unless set): a host name, with a port at most.
inline constexpr const char* StoreHostSetting = "store.host";
inline constexpr const char* StoreAppPrefix = "market://details?id=";

// Two or more dot-joined parts, each a letter followed by letters, digits or "_".
bool IsPackageId(const std::string& id);
// "https://<store host>/store/apps/details?id=<package>"; none when the link names no valid
// package or the store host setting is not a plain host.
std::optional<std::string> StorePageUrl(const std::string& link);
// The publisher's page of games: "https://<store host>/store/apps/developer?id=<name>".
std::optional<std::string> DeveloperPageUrl(const std::string& developer);
// Opens the page of a store link; an unusable link is logged and opens nothing. True when
// the page was handed to the desktop.
bool Open(const std::string& link);

}  // namespace StoreLinks
