#pragma once
// Helpers of the flows that drive the game's executable: a process on a data folder with a script of
// taps, its log and summary figures, and prefs.db opened through the game's own save code between two
// processes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/prefs/Prefs.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"

#ifdef GAME_PATH
namespace e2e {

struct Played {
    int status = -1;
    std::string log;                             // stdout and stderr
    std::map<std::string, std::string> summary;  // the summary line's key=value figures

    // A tap whose item was not there, or a script line the game could not read.
    bool everyTapFound() const { return log.find("InputScript:") == std::string::npos; }
    bool logged(const std::string& text) const { return log.find(text) != std::string::npos; }
};

// The status and output of a game process, with its summary line read.
inline Played Parse(int status, std::string log) {
    Played p;
    p.status = status;
    p.log = std::move(log);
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

inline std::string Command(const test::TempDir& data, const std::string& args) {
    return "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
           " --headless --resources " + test::SourcePath("resources") + " --data-dir " + data.path() + " " +
           args + " 2>&1";
}

// Runs the game headless on the folder; `script` (when not empty) is written next to it and played.
inline Played Play(const test::TempDir& data, const std::string& args, const std::string& script = "",
                   const std::string& name = "taps.txt") {
    std::string more = args;
    if (!script.empty()) {
        std::ofstream(data.File(name)) << script;
        more += " --script " + data.File(name);
    }
    FILE* pipe = popen(Command(data, more).c_str(), "r");
    if (!pipe) return {};
    std::string log;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) log.append(buf, n);
    return Parse(pclose(pipe), std::move(log));
}

// Runs the game as Play does, from a child process in which `fault` first makes saving impossible
// (a file-size limit standing for a full disk, the superuser made to obey a read-only folder); the
// fault ends with the child. The script goes into `elsewhere`, since the data folder may not take
// it. status -2: the fault is not possible on this system.
inline Played PlayUnder(const std::function<bool()>& fault, const test::TempDir& data,
                        const test::TempDir& elsewhere, const std::string& args,
                        const std::string& script = "") {
    std::string more = args;
    if (!script.empty()) {
        std::ofstream(elsewhere.File("taps.txt")) << script;
        more += " --script " + elsewhere.File("taps.txt");
    }
    int out[2];
    if (pipe(out) != 0) return {};
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (!fault()) _exit(99);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[1]);
        execl("/bin/sh", "sh", "-c", Command(data, more).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string log;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) log.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = -1;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 99) status = -2;
    return Parse(status, std::move(log));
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

// A helper program (a local server) started by the test in its own process group, its output in a
// file; stopped (the group, so a launcher script takes its server along) when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& outputFile) : output_(outputFile) {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            FILE* out = std::freopen(outputFile.c_str(), "w", stdout);
            if (out) dup2(fileno(stdout), 2);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        if (pid_ > 0) setpgid(pid_, pid_);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    std::string output() const { return test::ReadFile(output_); }
    // Waits until its output holds the text (or it ends, or ten seconds pass).
    bool WaitForOutput(const std::string& text) const {
        for (int i = 0; i < 200; ++i) {
            if (output().find(text) != std::string::npos) return true;
            if (!running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Ends it at once, as a crash would, with no chance to tidy up.
    void Kill() {
        if (pid_ > 0) kill(-pid_, SIGKILL);
        Stop();
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // What the launcher started may still be on its way out.
        for (int i = 0; i < 200 && kill(-pid_, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string output_;
};

// A loopback port that nothing listens on just now.
inline int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

}  // namespace e2e
#endif
