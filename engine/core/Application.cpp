/*
 * Holds the process-wide settings, application state and screen values behind static methods.
 * Application state sits in one AppState object reached through A(), while the screen values are
 * plain globals. Several Application getters look in the settings first and fall back to a
 * default, so a setting can override what the program would report. Settings files fill in only
 * keys that are still unset, so flags and environment values must be stored before LoadFile runs.
 * Nothing here takes a lock.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

// The environment of this process, passed on to xdg-open; POSIX leaves its declaration to the
// program.
extern char** environ;

namespace engine {

namespace {
struct AppState {
    std::map<std::string, std::string> settings;
    std::map<std::string, std::string> refusedFlags;  // key -> the value last logged as not understood
    std::string dataPath;
    std::string resourcesPath = "resources";
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> opened;
    bool record = false;
    bool quit = false;
    bool focused = true;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
AppState& A() {
    static AppState a;
    return a;
}

// An empty variable counts as unset. With only HOME=/home/cat the result is
// /home/cat/.local/share/catrunner; with neither variable it is a folder relative to the working
// directory.
std::string DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/catrunner";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/catrunner";
    return ".catrunner";
}
}  // namespace

// The fallback is for missing keys only: a key set to an empty text returns that empty text.
std::string Settings::Get(const std::string& key, const std::string& fallback) {
    auto& m = A().settings;
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}
void Settings::Set(const std::string& key, const std::string& value) {
    A().settings[key] = value;
    // Forgets the refusal, so GetFlag warns again if the new value is not understood either.
    A().refusedFlags.erase(key);
}
bool Settings::Has(const std::string& key) {
    return A().settings.count(key) > 0;
}
void Settings::Clear() {
    A().settings.clear();
    A().refusedFlags.clear();
}

bool Settings::GetFlag(const std::string& key, bool fallback) {
    std::string v = Get(key);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v.empty()) return fallback;
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    auto& refused = A().refusedFlags;
    // Warns once per key and value: "maybe" read every frame is logged the first time only. The
    // comparison uses the lowercase form, while the message shows the text as it was set.
    if (auto it = refused.find(key); it == refused.end() || it->second != v) {
        refused[key] = v;
        Log::Warning("Settings: " + key + " = \"" + Get(key) +
                     "\" is not understood (true or false); it is " +
                     (fallback ? "taken as true" : "ignored"));
    }
    return fallback;
}

// Returns false only when the file cannot be opened; a bad line is skipped and the rest is still
// read.
bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t(Trim(line));
        // Only a '#' that begins the trimmed line marks a comment; one further along stays part of
        // the value.
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c".
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            Log::Warning("Settings: ignoring line " + std::to_string(n) + " of " + path + " (no '=')");
            continue;
        }
        // As keys already set are kept, the first of two lines with the same key wins. A line with
        // an empty key is dropped without a warning.
        std::string key(Trim(std::string_view(t).substr(0, eq)));
        // Values already set (by flags or environment) win over the file.
        if (!key.empty() && !Has(key)) Set(key, std::string(Trim(std::string_view(t).substr(eq + 1))));
    }
    return true;
}

// The first call without a path set picks the default and creates its folder. The reference is to
// the stored text, so it shows later changes.
const std::string& Application::persistentDataPath() {
    auto& a = A();
    if (a.dataPath.empty()) setPersistentDataPath(DefaultDataPath());
    return a.dataPath;
}

void Application::setPersistentDataPath(const std::string& path) {
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error. The path is stored even when creation fails, so later file access there can fail too.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Application: cannot create data folder " + path + ": " + ec.message());
    A().dataPath = path;
}

const std::string& Application::resourcesPath() {
    return A().resourcesPath;
}
void Application::setResourcesPath(const std::string& path) {
    A().resourcesPath = path;
}

std::string Application::productName() {
    return Settings::Get("app.product_name", "Cat Runner");
}
std::string Application::identifier() {
    return Settings::Get("app.identifier", "com.catrunner.game");
}
std::string Application::version() {
    return Settings::Get("app.version", "1.0.0");
}
std::string Application::deviceModel() {
    return Settings::Get("device.model", "Desktop");
}

// The setting wins over the system's own answer; plain "Linux" is used only if uname fails.
std::string Application::operatingSystem() {
    if (Settings::Has("device.os")) return Settings::Get("device.os");
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    return "Linux";
}

RuntimePlatform Application::platform() {
    return RuntimePlatform::LinuxPlayer;
}

NetworkReachability Application::internetReachability() {
    // An offline run has no network at all, so nothing keeps retrying against it.
    if (Settings::GetFlag("net.offline", false)) return NetworkReachability::NotReachable;
    // An accepted value overrides the stored reachability. Any other is logged once until a
    // different bad value turns up, and the stored one is used.
    if (Settings::Has("net.reachability")) {
        std::string v = Settings::Get("net.reachability");
        if (v == "none" || v == "0") return NetworkReachability::NotReachable;
        if (v == "carrier" || v == "1") return NetworkReachability::ReachableViaCarrierDataNetwork;
        if (v == "lan" || v == "2") return NetworkReachability::ReachableViaLocalAreaNetwork;
        static std::string warned;
        if (warned != v) {
            warned = v;
            Log::Warning("Application: net.reachability must be none, carrier or lan; ignoring \"" + v +
                         "\"");
        }
    }
    return A().reach;
}
void Application::setInternetReachability(NetworkReachability r) {
    A().reach = r;
}

bool Application::OpenURL(const std::string& url) {
    auto& a = A();
    // The same rule in a window and in a recording run, so a recorded URL is one a window opens.
    bool allowed =
        url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        Log::Warning("Application: not opening a URL of an unknown scheme");
        return false;
    }
    // Noted before the launch, so the list also holds a URL whose launch then fails.
    a.opened.push_back(url);
    if (a.record) return true;
    // No shell: the URL is one argument of xdg-open.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // Does not wait for xdg-open: success means it was started, not that a page was shown. The
    // argument list must end with a null pointer, and the cast only fits it to the function's
    // signature.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warning("Application: could not open the URL (no xdg-open)");
        return false;
    }
    return true;
}

const std::vector<std::string>& Application::openedURLs() {
    return A().opened;
}
void Application::setRecordOpenedURLs(bool record) {
    A().record = record;
}

// Only raises a flag; the program ends when the code that polls quitRequested acts on it.
void Application::Quit() {
    A().quit = true;
}
bool Application::quitRequested() {
    return A().quit;
}
void Application::clearQuitRequest() {
    A().quit = false;
}
bool Application::isFocused() {
    return A().focused;
}
void Application::setFocused(bool focused) {
    A().focused = focused;
}

// ---------------------------------------------------------------- Screen

namespace {
int g_width = 640, g_height = 960;
float g_dpi = 160.0f;
}  // namespace

ScreenOrientation Screen::orientation = ScreenOrientation::Portrait;
bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToPortraitUpsideDown = true;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;
int Screen::sleepTimeout = -2;

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::dpi() {
    return g_dpi;
}
// Keeps both sides at 1 or more, so code dividing by them cannot hit zero: SetSize(0, -5) gives 1
// by 1.
void Screen::SetSize(int w, int h) {
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) {
    g_dpi = d;
}
// Repeats the initial values given above; a change to one must be made in both places.
void Screen::Reset() {
    g_width = 640;
    g_height = 960;
    g_dpi = 160.0f;
    orientation = ScreenOrientation::Portrait;
    autorotateToPortrait = autorotateToPortraitUpsideDown = autorotateToLandscapeLeft =
        autorotateToLandscapeRight = true;
    sleepTimeout = -2;
}

}  // namespace engine
