#pragma once
// Shared test helpers: a clean engine for every test, temporary folders, frame stepping.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace test {

// The one reset of a test: the engine's stores, every static store of the game
// (ResetGameStatics, tests/support/GameReset.h) and then the hooks that tests register for
// their own fixtures' statics. It runs before and after every test.
void AddResetHook(std::function<void()> hook);
void ResetAll();

// Steps the world n frames of dt seconds.
void StepFrames(int n, float dt = 1.0f / 60.0f);

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string SourcePath(const std::string& relative);

// What another process reads from a preferences file: the committed integer under the key;
// false when there is none or the file cannot be read.
bool CommittedInt(const std::string& file, const std::string& key, int& value);

// Faults of the disk for the tests of saving, on the real file system.
// A file-size limit standing for a full disk: writes that would take a file past `bytes` fail
// (as on a full disk, and without the signal the kernel sends by default) until Free or the end.
class FullDisk {
public:
    explicit FullDisk(unsigned long long bytes = 0);
    ~FullDisk() { Free(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void Free();

private:
    unsigned long long previous_ = 0;
    bool limited_ = false;
};
// Runs body in a forked child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body);
// For a child process: makes the superuser obey file permissions, as every other user does, in
// this process and the programs it starts; false when this system does not allow that.
bool ObeyFilePermissions();

// A local wall-clock time (the zone decides summer time; tm_isdst is left to it).
std::tm LocalTm(int year, int month, int day, int hour, int minute, int second);
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second);  // path under the source tree
std::string ReadFile(const std::string& path);

class EngineEnvironment : public testing::Environment {
public:
    void SetUp() override;
};

class ResetListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { ResetAll(); }
    void OnTestEnd(const testing::TestInfo&) override { ResetAll(); }
};

// Registers a reset hook at static-initialisation time: TEST_RESET_HOOK(name) { ... }
struct ResetHookRegistrar {
    explicit ResetHookRegistrar(std::function<void()> f) { AddResetHook(std::move(f)); }
};
#define TEST_RESET_HOOK(name)                                           \
    static void name();                                                 \
    static ::test::ResetHookRegistrar name##_registrar_instance(&name); \
    static void name()

}  // namespace test
