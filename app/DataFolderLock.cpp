#include "app/DataFolderLock.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

namespace {
int g_lockFd = -1;  // kept open (and locked) until the process ends
}

FolderClaim ClaimDataFolder(const std::string& folder, std::string& detail) {
    if (g_lockFd >= 0) return FolderClaim::Held;
    const std::string path = folder + "/game.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left in a folder that became read-only still takes a lock.
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        detail = std::strerror(errno);
        return FolderClaim::Unlockable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        char holder[32] = {};
        ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
        close(fd);
        if (err != EWOULDBLOCK) {
            detail = std::strerror(err);
            return FolderClaim::Unlockable;
        }
        detail = n > 0 ? std::string(holder, strcspn(holder, "\n")) : std::string();
        return FolderClaim::HeldByAnother;
    }
    // Who holds it, for the message of a second copy; the lock works without it.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
        ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    g_lockFd = fd;
    return FolderClaim::Held;
}

void TellFolderBusy(const std::string& message, bool window) {
    std::fprintf(stderr, "game: %s\n", message.c_str());
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Cat Runner", message.c_str(), nullptr);
}

}  // namespace app
