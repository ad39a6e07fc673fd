#pragma once
// Helpers of the flows that drive the game's executable: a process on a data folder with a script of
// taps, its log and summary figures, and prefs.db opened through the game's own save code between two
// processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/prefs/Prefs.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"

#ifdef GAME_PATH
namespace e2e {

struct Played {
    int status = -1;
    std::string log;                            // stdout and stderr
    std::map<std::string, std::string> summary;  // the summary line's key=value figures

    // A tap whose item was not there, or a script line the game could not read.
    bool everyTapFound() const { return log.find("InputScript:") == std::string::npos; }
    bool logged(const std::string& text) const { return log.find(text) != std::string::npos; }
};

// Runs the game headless on the folder; `script` (when not empty) is written next to it and played.
inline Played Play(const test::TempDir& data, const std::string& args, const std::string& script = "",
                   const std::string& name = "taps.txt") {
    std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
                          " --headless --resources " + test::SourcePath("resources") + " --data-dir " +
                          data.path() + " " + args;
    if (!script.empty()) {
        std::ofstream(data.File(name)) << script;
        command += " --script " + data.File(name);
    }
    command += " 2>&1";
    Played p;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return p;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) p.log.append(buf, n);
    p.status = pclose(pipe);
    std::istringstream lines(p.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("summary: ", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        for (std::string field; fields >> field;)
            if (size_t eq = field.find('='); eq != std::string::npos)
                p.summary[field.substr(0, eq)] = field.substr(eq + 1);
    }
    return p;
}

// Opens the data folder's prefs.db as the game does, runs f, and closes it again so that the next
// process has it to itself.
template <typename F>
void WithPrefs(const test::TempDir& data, F f) {
    app::Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.resourcesDir = test::SourcePath("resources");
    app::Configure(o);
    SaveData::Reset();
    SaveData::Coins();  // a coin balance is written only once it has been read
    f();
    SaveData::SaveCoins();
    SaveData::SaveAll();
    engine::Prefs::Close();
    SaveData::Reset();
}

// A player past the tutorial (the title shows its shop and cats buttons only then), with f's values.
template <typename F>
void SeedPlayer(const test::TempDir& data, F f) {
    WithPrefs(data, [&] {
        SaveData::SetCompletedTutorial(true);
        f();
    });
}

}  // namespace e2e
#endif
