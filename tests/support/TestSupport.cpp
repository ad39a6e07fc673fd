/*
 * Gives each test a clean engine and a throwaway place to write, plus helpers that provoke disk
 * faults. Hooks gathered during static initialisation are run by ResetAll after the engine's
 * stores and the game's statics, while the environment's SetUp runs once before the first test and
 * points the engine at a temporary folder. The fault helpers change limits or capabilities of the
 * whole process; dropped capabilities do not come back, so that helper belongs in a child started
 * with InChild.
 */
#include "tests/support/TestSupport.h"

#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UITexture.h"
#include "tests/support/GameReset.h"

namespace test {

namespace {
// A function-local static, because registrars in other translation units call AddResetHook during
// static initialisation, when a namespace-level vector might not be constructed yet.
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
std::string& SessionDir() {
    static std::string d;
    return d;
}
}  // namespace

void AddResetHook(std::function<void()> hook) {
    Hooks().push_back(std::move(hook));
}

void ResetAll() {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Time::SetClock({});
    engine::Random::Seed(12345);
    engine::Random::ClearScript();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Application::clearQuitRequest();
    engine::Application::setRecordOpenedURLs(true);
    engine::Prefs::UseMemory();
    engine::Resources::Reset();
    engine::Settings::Clear();
    engine::UISystem::Reset();
    engine::UISpriteSet::ClearRegistry();
    engine::GUI::Reset();
    ResetGameStatics();
    // Last, so a hook finds the engine and the game already reset.
    for (auto& h : Hooks()) h();
}

void StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::World::Step(dt);
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gametest-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* p = mkdtemp(buf.data());
    path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a file system failure from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string SourcePath(const std::string& relative) {
    return std::string(GAME_SOURCE_DIR) + "/" + relative;
}

bool CommittedInt(const std::string& file, const std::string& key, int& value) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                value = sqlite3_column_int(st, 0);
                found = true;
            }
        }
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, as SQLite may still hand back a handle; closing null does
    // nothing.
    sqlite3_close(db);
    return found;
}

FullDisk::FullDisk(unsigned long long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    previous_ = r.rlim_cur;
    // Only the soft limit drops; the hard limit stays, which lets Free raise it again without
    // privileges.
    r.rlim_cur = bytes;
    limited_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
}

void FullDisk::Free() {
    if (!limited_) return;
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = previous_;
    setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, SIG_DFL);
    limited_ = false;
}

int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    // _exit skips static destructors, among them that of the session's TempDir, which would delete
    // the folder the parent still uses. Only the low 8 bits of the status survive, so a body
    // returning 256 reads as 0.
    if (pid == 0) _exit(body());
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool ObeyFilePermissions() {
    if (geteuid() != 0) return true;
    const int overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    // Capabilities already held are untouched by this; it stops a program started by root from
    // regaining them on exec.
    for (int cap : overrides)
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;  // the programs it starts
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : overrides) {
        // Capability sets are split into 32-bit words: CAP_DAC_READ_SEARCH, which is 2, is bit 2
        // of word 0.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

std::tm LocalTm(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm t = LocalTm(year, month, day, hour, minute, second);
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

std::string ReadFile(const std::string& path) {
    return engine::ReadFile(path).value_or("");
}

void EngineEnvironment::SetUp() {
    // Tests never touch the user's data: one temporary data folder per test program.
    static TempDir dir;
    SessionDir() = dir.path();
    engine::Application::setPersistentDataPath(dir.path());
    engine::Application::setResourcesPath(GAME_RESOURCES_DIR);
    engine::Application::setRecordOpenedURLs(true);
    // Any value of the variable, even an empty one, keeps the echo on.
    if (!std::getenv("GAME_TEST_VERBOSE")) engine::Log::SetEcho(false);
}

}  // namespace test
