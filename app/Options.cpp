/*
 * Turns the command line into one Options value and holds the help text. ParseOptions starts from
 * the struct's defaults, lays two environment variables over them and then reads the arguments
 * left to right, so a folder given on the command line replaces one from the environment. A
 * repeated option keeps its last value, while --set entries pile up in order. The first bad
 * argument ends parsing with nullopt and a message in `error`.
 */
#include "app/Options.h"

#include <cstdlib>

#include "engine/core/Text.h"

namespace app {

// The defaults quoted here are typed by hand, not read from Options, so a changed seed, rate or
// window size has to be repeated in this text.
std::string UsageText() {
    return "usage: game [options]\n"
           "  --help                 show this text\n"
           "  --headless             run without a window, audio device or network; ends with a summary: "
           "line\n"
           "  --frames N             run N frames, then quit\n"
           "  --seed S               seed of the random generator (default 12345)\n"
           "  --fps F                fixed frame rate of the headless driver (default 60)\n"
           "  --scene NAME           first scene to load (default Loading in a window, main headless)\n"
           "  --script FILE          scripted input by frame (see engine/input/InputScript.h)\n"
           "  --autoplay             start a run as soon as the game scene is up\n"
           "  --bot                  with --autoplay: a test bot steers the cat\n"
           "  --screenshot FILE      write what the last frame shows to a PNG file and quit\n"
           "  --size WxH             window size (default 640x960)\n"
           "  --data-dir DIR         persistent data folder (env GAME_DATA_DIR)\n"
           "  --resources DIR        resources folder (env GAME_RESOURCES)\n"
           "  --config FILE          settings file (default <data-dir>/settings.conf)\n"
           "  --set KEY=VALUE        one setting, over the settings file\n"
           "  --bench                print the benchmark table\n"
           "  --stats                print time spent per subsystem every few seconds\n";
}

// `args` must not include the program name, and `error` should come in empty, since the number
// options write their own message only into an empty string.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("GAME_DATA_DIR"); d && *d) o.dataDir = d;
    if (const char* r = std::getenv("GAME_RESOURCES"); r && *r) o.resourcesDir = r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. It is taken whatever it looks like: "--script --bot" names a
        // script "--bot".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--bench")
            o.bench = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--frames") {
            // A negative count is refused, so -1 can only mean that no count was given; 0 is
            // accepted.
            if (!value(v) || !engine::ParseWhole(v, o.frames) || o.frames < 0) {
                // When the value was absent, value() has already written the more exact message,
                // which is kept.
                if (error.empty()) error = "--frames needs a whole number";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v) || !engine::ParseWhole(v, o.seed)) {
                if (error.empty()) error = "--seed needs a whole number";
                return std::nullopt;
            }
        } else if (a == "--fps") {
            if (!value(v) || !engine::ParseWhole(v, o.fps) || o.fps < 1 || o.fps > 1000) {
                if (error.empty()) error = "--fps needs a number from 1 to 1000";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // "800x600" splits at index 3 into 800 and 600. The npos test has to come first: npos
            // + 1 wraps to 0, and the height would be read from the whole text.
            if (x == std::string::npos || !engine::ParseWhole(v.substr(0, x), o.width) ||
                !engine::ParseWhole(v.substr(x + 1), o.height) || o.width < 1 || o.height < 1) {
                error = "--size needs WxH";
                return std::nullopt;
            }
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            auto eq = v.find('=');
            // The first '=' splits, so "a=b=c" sets a to "b=c". An empty value passes, an empty
            // key does not.
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE";
                return std::nullopt;
            }
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resourcesDir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            // `scene` already holds "main" by default, so only this flag lets a window tell an
            // explicit "--scene main" from no choice.
            o.sceneGiven = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(o.config)) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // The window starts as the game does, from the loading scene; headless runs keep the
    // game scene so seeded runs stay comparable.
    if (!o.headless && !o.sceneGiven) o.scene = kLoadingSceneName;
    return o;
}

}  // namespace app
