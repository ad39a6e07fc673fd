#pragma once
// Application facts and settings: data and resource folders, device facts,
// reachability, URLs, quit and focus. Settings come from a config file in the
// persistent data folder, environment variables and command-line flags.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
enum class RuntimePlatform { LinuxPlayer, Android, Editor };

class Settings {
public:
    // Text setting by key ("level_server.url", "level_server.token", ...); empty when unset.
    static std::string Get(const std::string& key, const std::string& fallback = "");
    // A yes-or-no setting: "true" or "1", "false" or "0" (any letter case); fallback when unset or
    // empty. Any other value is not understood: it is logged (once until the setting changes) and
    // the fallback is used, so a mistyped switch never turns something on by accident.
    static bool GetFlag(const std::string& key, bool fallback);
    static void Set(const std::string& key, const std::string& value);
    static bool Has(const std::string& key);
    // Reads "key = value" lines; '#' starts a comment. Unreadable files are logged and skipped.
    static bool LoadFile(const std::string& path);
    static void Clear();
};

class Application {
public:
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(const std::string& path);  // created when missing
    static const std::string& resourcesPath();
    static void setResourcesPath(const std::string& path);

    static std::string productName();
    static std::string identifier();  // package id
    static std::string version();
    static std::string deviceModel();
    static std::string operatingSystem();
    static RuntimePlatform platform();
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }

    // NotReachable while "net.offline" is set; otherwise the setting "net.reachability"
    // ("none", "carrier" or "lan", for scripted flows) when present, else the value set here.
    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);

    // Opens a URL with the desktop's handler, never through a shell; only http(s) and mailto:
    // any other scheme is refused (logged, not recorded). When recording (tests, headless), a
    // URL the desktop would open is only recorded. True when the URL was handed on.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();
    static void setRecordOpenedURLs(bool record);

    static void Quit();
    static bool quitRequested();
    static void clearQuitRequest();
    static bool isFocused();
    static void setFocused(bool focused);
    static bool runInBackground() { return false; }
};

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static ScreenOrientation orientation;
    static bool autorotateToPortrait;
    static bool autorotateToPortraitUpsideDown;
    static bool autorotateToLandscapeLeft;
    static bool autorotateToLandscapeRight;
    static int sleepTimeout;
    static void Reset();
};

}  // namespace engine
