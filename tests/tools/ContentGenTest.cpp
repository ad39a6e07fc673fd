// The committed resources/ must be exactly what content_gen writes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/TestSupport.h"

// Runs the generator as a child process into a temporary folder, then compares the result with the
// committed resources in both directions. Nothing extra may sit in the folders the generator
// writes to, and each generated file must exist there with the same bytes. One function lists both
// trees, so the level data is skipped on both sides and never counts as stale.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A failed spawn, a failed wait and a child ended by a signal all give -1, so comparing with 0
// catches them together with the generator's own error codes.
int RunGenerator(const std::string& outDir) {
    std::string exe = CONTENT_GEN_PATH;
    char* argv[] = {exe.data(), const_cast<char*>(outDir.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Relative paths of every file below root, leaving out the level data (written elsewhere).
std::set<std::string> Files(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), root).generic_string();
        if (rel.rfind("JSON/LevelData/", 0) == 0) continue;
        out.insert(rel);
    }
    return out;
}

TEST(ContentGen, CommittedResourcesMatchTheGeneratorByteForByte) {
    test::TempDir out;
    ASSERT_EQ(RunGenerator(out.path()), 0);
    std::set<std::string> generated = Files(out.path());
    ASSERT_FALSE(generated.empty());

    fs::path committed = GAME_RESOURCES_DIR;
    std::set<std::string> present = Files(committed);
    // Folders the generator owns hold nothing it did not write (stale files would ship).
    std::set<std::string> owned;
    // The owner is the first path component: "Coins/Coin.gltf" gives "Coins". A file directly in
    // the root has no slash, so substr takes its whole name.
    for (const std::string& f : generated) owned.insert(f.substr(0, f.find('/')));
    for (const std::string& f : present) {
        if (owned.count(f.substr(0, f.find('/')))) {
            EXPECT_TRUE(generated.count(f)) << "not written by content_gen: resources/" << f;
        }
    }

    for (const std::string& f : generated) {
        ASSERT_TRUE(present.count(f))
            << "missing from resources/: " << f << " (run: cmake --build --preset dev --target content)";
        EXPECT_TRUE(test::ReadFile((committed / f).string()) ==
                    test::ReadFile((fs::path(out.path()) / f).string()))
            << "resources/" << f << " differs from what content_gen writes";
    }
}

}  // namespace
