// Start-up: from process start to the first frame of the game scene "main", headless
// (the game is started with --headless --frames 1 and timed until it exits).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The game's own run status, or -1 when it could not be started.
int RunGameOnce(const std::string& dataDir) {
    std::vector<std::string> args = {GAME_EXECUTABLE, "--headless",       "--frames",   "1",
                                     "--resources",   GAME_RESOURCES_DIR, "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    char dir[] = "/tmp/bench_startup_XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    for (auto _ : state) {
        if (RunGameOnce(dir) != 0) {
            state.SkipWithError("the game did not run");
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);  // made above by mkdtemp, only for these runs
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
