/*
 * Reads, writes, appends, ages and deletes files through POSIX calls and std::filesystem, using
 * error codes instead of exceptions. Whole-file writes go through CreateDataAtPath, which prepares
 * the folder, settles the name and hands the bytes to ReplaceFile. Appends open the target in
 * place while holding the mutex that LockFor keeps for that path. The text overloads run Encode
 * and Bytes first and then join the byte overloads. The lock table is the one piece of state kept
 * between calls. Age-based deletes compare GetCreationTime plus a span with engine::Time::Now.
 */
#include "foundation/io/IOUtilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "foundation/log/EditorDebug.h"

namespace fs = std::filesystem;

namespace QVUtils {

namespace {

constexpr const char* kBackString = "../";

// One lock per file ever appended to, by absolute path, so that two spellings
// of one path share it.
std::mutex& WritesOpenGuard() {
    // Built on first use, so it also works during static initialization. It protects the table
    // alone and is not held while a file is written.
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<std::mutex>>& WritesOpen() {
    // Entries are never removed, so a path keeps the same mutex for the life of the process.
    static std::map<std::string, std::shared_ptr<std::mutex>> table;
    return table;
}
std::shared_ptr<std::mutex> LockFor(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    // The normalization is purely textual: "logs/../a.txt" and "a.txt" share a key, while a
    // symbolic link counts as a path of its own.
    std::string key = ec ? path : absolute.lexically_normal().string();
    std::lock_guard guard(WritesOpenGuard());
    auto& entry = WritesOpen()[key];
    // operator[] leaves a null pointer for a new key. Filling it under the table guard makes two
    // first-time callers get the same mutex.
    if (!entry) entry = std::make_shared<std::mutex>();
    return entry;
}

void LogFailure(std::string_view family, const std::string& path, const std::string& reason) {
    std::string line = "FAILED - " + std::string(family) + ": " + path;
    if (!reason.empty()) line += " (" + reason + ")";
    EditorDebug::LogError(line);
}

// write() may take fewer bytes than asked, so the loop advances by what was accepted until nothing
// is left. A signal interruption is retried. errno is copied at once because the caller's later
// close() can change it; error stays untouched on success, and a size of 0 succeeds without a
// write.
bool WriteAll(int fd, const uint8_t* data, size_t size, int& error) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool EnsureParentFolder(const std::string& path, std::string& reason) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent part and lands in the current directory, so there is nothing
    // to create.
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    // create_directories also returns false when the folder already exists, so the error code
    // decides, not the return value.
    if (ec) {
        reason = ec.message();
        return false;
    }
    return true;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    // Iterators cannot convert to uint8_t, so the braces pick the range constructor, which copies
    // the text byte for byte.
    return {text.begin(), text.end()};
}

}  // namespace

// ASCII output is never longer than the input, so one reserve is enough. For example "aé", the
// bytes 61 C3 A9, becomes "a?": C3 writes the question mark and A9 is skipped as a continuation
// byte.
std::string IOUtilities::Encode(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // One question mark per character, however many bytes it takes.
        out.push_back('?');
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

// A path that cannot be examined counts as absent, and so does a folder.
bool IOUtilities::DoesFileExist(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IOUtilities::DoesDirectoryExist(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IOUtilities::GetDataAtPath(const std::string& path, std::vector<uint8_t>& data) {
    std::string text;
    // The regular-file test comes first because fopen can succeed on a folder in read mode and
    // fail only at the first read.
    FILE* f = DoesFileExist(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!f) {
        EditorDebug::LogWarning("FAILED - GetDataFromPath: " + path);
        return false;
    }
    // Bytes gather in a local vector and are moved out at the end, so a read that breaks off
    // halfway leaves the caller's data alone.
    std::vector<uint8_t> read;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) read.insert(read.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error. ferror tells them apart and
    // must be asked before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        EditorDebug::LogWarning("FAILED - GetDataFromPath: " + path);
        return false;
    }
    data = std::move(read);
    return true;
}

bool IOUtilities::GetDataAtPath(const std::string& path, std::string& data) {
    data.clear();
    std::vector<uint8_t> bytes;
    FILE* f = DoesFileExist(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    bool ok = f != nullptr;
    if (f) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        ok = std::ferror(f) == 0;
        std::fclose(f);
    }
    if (!ok) {
        EditorDebug::LogError("FAILED - GetDataFromPath: " + path);
        return false;
    }
    size_t start = 0;
    // A UTF-8 byte-order mark is not part of the text.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    // A file holding just the mark yields an empty string and true. The byte overload above keeps
    // the mark.
    data.assign(bytes.begin() + static_cast<long>(start), bytes.end());
    return true;
}

std::shared_ptr<engine::Texture2D> IOUtilities::GetTextureAtPath(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!GetDataAtPath(path, bytes)) return nullptr;
    // The 1 by 1 size is a starting point for LoadImage. If the image cannot be loaded the object
    // is dropped, so callers get null instead of a blank texture.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    if (!texture->LoadImage(std::string(bytes.begin(), bytes.end()))) {
        EditorDebug::LogWarning("FAILED - GetTextureFromPath: " + path);
        return nullptr;
    }
    return texture;
}

// Directory order is unspecified, so with several matches the one returned can differ between
// systems. No match returns false without a failure line, unlike a folder that cannot be opened;
// correct is empty in both cases.
bool IOUtilities::GetFirstFileWithExtensions(const std::string& path, std::string& correct,
                                             const std::vector<std::string>& extensions) {
    correct.clear();
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    if (ec) {
        LogFailure("GetFirstFileWithExtensions", path, ec.message());
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // A separate code keeps a failed type query, which just skips the entry, from looking like
        // a failed iteration.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string extension = it->path().extension().string();
        for (const auto& wanted : extensions)
            if (extension == wanted) {
                correct = it->path().string();
                return true;
            }
        EditorDebug::Log("File extension: {0}", extension);
    }
    return false;
}

// The path is treated as a folder, so a file name counts as one level. "/a/b/c" with times 2
// becomes "/a/b/c/../../", normalizes to "/a/" and returns "/a". Climbing past the root stays at
// "/", whose slash the size test keeps.
std::string IOUtilities::GoBackAFolder(const std::string& path, int times) {
    std::string up = path;
    // Without the separator "/a/b" would turn into "/a/b../", a different name.
    if (!up.empty() && up.back() != '/') up += '/';
    for (int i = 0; i < times; ++i) up += kBackString;
    std::error_code ec;
    fs::path absolute = fs::absolute(up, ec);
    std::string result = (ec ? fs::path(up) : absolute).lexically_normal().string();
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

// If "save.json" is taken, "save - Copy (0).json" is tried, then (1) and so on. Only the last
// extension is split off, so "a.tar.gz" gives "a.tar - Copy (0).gz". path changes only when true
// is returned.
bool IOUtilities::GenerateOverwritePath(std::string& path) {
    fs::path given(path);
    fs::path folder = given.parent_path();
    std::string stem = given.stem().string();
    std::string extension = given.extension().string();
    std::string candidate = path;
    int n = 0;
    while (DoesFileExist(candidate)) {
        // Tested before the increment below, since overflowing a signed int is undefined.
        if (n == INT_MAX) {
            EditorDebug::LogError("Overflow error on files copied");
            return false;
        }
        candidate = (folder / (stem + " - Copy (" + std::to_string(n) + ")" + extension)).string();
        ++n;
    }
    path = candidate;
    return true;
}

bool IOUtilities::ReplaceFile(const std::string& path, const uint8_t* data, size_t size) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems.
    std::string pattern =
        ((folder.empty() ? fs::path(".") : folder) / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        LogFailure("CreateDataAtPath", path, std::strerror(errno));
        return false;
    }
    std::string temporary(name.data());
    int error = 0;
    bool ok = WriteAll(fd, data, size, error);
    if (ok) {
        ::fchmod(fd, 0644);
        // The contents must reach storage before the rename; otherwise a crash could leave the
        // target's name on incomplete data.
        if (::fsync(fd) != 0) {
            ok = false;
            error = errno;
        }
    }
    // The descriptor is closed on success and failure alike, but a close error counts only if
    // nothing failed earlier, so the first cause is reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // The target is untouched on this path. The message uses the saved error because unlink can
    // overwrite errno.
    if (!ok) {
        ::unlink(temporary.c_str());
        LogFailure("CreateDataAtPath", path, std::strerror(error));
    }
    return ok;
}

bool IOUtilities::CreateDataAtPath(const std::string& path, const std::vector<uint8_t>& data,
                                   bool overwrite) {
    std::string target = path;
    // An existing target proves its folder exists. A name from GenerateOverwritePath stays in the
    // same folder, so this step need not run again after it.
    if (!DoesFileExist(target)) {
        std::string reason;
        if (!EnsureParentFolder(target, reason)) {
            LogFailure("CreateDataAtPath", path, reason);
            return false;
        }
    }
    if (!overwrite && !GenerateOverwritePath(target)) {
        EditorDebug::LogError("FAILED - CreateDataAtPath\nfailed to create an overwrite path");
        return false;
    }
    return ReplaceFile(target, data.data(), data.size());
}

bool IOUtilities::CreateDataAtPath(const std::string& path, std::string_view data, TextEncoding encoding,
                                   bool overwrite) {
    // No byte-order mark is added, even for UTF-8.
    return CreateDataAtPath(path, Bytes(Encode(data, encoding)), overwrite);
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, const std::vector<uint8_t>& data, bool create) {
    if (!DoesFileExist(path)) {
        if (!create) {
            EditorDebug::LogError("FAILED - AppendToFileAtPath: " + path);
            return false;
        }
        std::string reason;
        if (!EnsureParentFolder(path, reason)) {
            LogFailure("AppendToFileAtPath", path, reason);
            return false;
        }
    }
    // The lock spans the whole WriteAll, which may need several write() calls, so another thread's
    // append through this class cannot land in between.
    std::shared_ptr<std::mutex> lock = LockFor(path);
    std::lock_guard guard(*lock);
    // O_APPEND puts each write at the current end of the file. The mode matters only when the file
    // is created.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogFailure("AppendToFileAtPath", path, std::strerror(errno));
        return false;
    }
    int error = 0;
    bool ok = WriteAll(fd, data.data(), data.size(), error);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Unlike ReplaceFile, bytes written before the failure remain in the file.
    if (!ok) LogFailure("AppendToFileAtPath", path, std::strerror(error));
    return ok;
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, std::string_view data, TextEncoding encoding,
                                     bool create) {
    return AppendToFileAtPath(path, Bytes(Encode(data, encoding)), create);
}

bool IOUtilities::AppendToLog(FileLogger::FileLoggerClassification classification, const std::string& path,
                              std::string_view data, bool create) {
    // A classification other than WARNING or ERROR is labelled LOG.
    const char* name = classification == FileLogger::FileLoggerClassification::WARNING ? "WARNING"
                       : classification == FileLogger::FileLoggerClassification::ERROR ? "ERROR"
                                                                                       : "LOG";
    std::time_t t = std::chrono::system_clock::to_time_t(engine::Time::Now());
    std::tm local{};
    // localtime_r fills the caller's struct, while localtime would share one buffer between
    // threads.
    localtime_r(&t, &local);
    // Offset from UTC in minutes. 19800 seconds give 330, printed as +05:30; -12600 give -210,
    // printed as -03:30, with labs keeping the sign out of both parts.
    long offset = local.tm_gmtoff / 60;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    std::string line = "(" + std::string(name) + ") " + stamp + " - " + std::string(data) + "\n";
    return AppendToFileAtPath(path, line, TextEncoding::UTF8, create);
}

bool IOUtilities::DeleteDataAtPath(const std::string& path) {
    if (!DoesFileExist(path)) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + path);
        return false;
    }
    std::error_code ec;
    // remove() returns false when nothing was there, so a file that vanished after the check is
    // also a failure.
    if (!fs::remove(path, ec) || ec) {
        LogFailure("DeleteDataAtPath", path, ec.message());
        return false;
    }
    return true;
}

bool IOUtilities::DeleteDirectoryAtPath(const std::string& dir) {
    if (!DoesDirectoryExist(dir)) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + dir);
        return false;
    }
    std::error_code ec;
    // remove() takes only an empty folder; one that still holds entries fails here.
    if (!fs::remove(dir, ec) || ec) {
        LogFailure("DeleteDataAtPath", dir, ec.message());
        return false;
    }
    return true;
}

// Returns false without logging and leaves time as passed when the path cannot be queried.
bool IOUtilities::GetCreationTime(const std::string& path, std::chrono::system_clock::time_point& time) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return false;
    auto toTime = [](const struct statx_timestamp& ts) {
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
    };
    time = toTime(info.stx_mtime);
    // stx_mask reports which fields were filled in; without the birth-time bit the write time
    // stands alone.
    if (info.stx_mask & STATX_BTIME) time = std::min(time, toTime(info.stx_btime));
    return true;
}

// False covers a missing file, an unreadable time, a file still too young and a failed delete. An
// age exactly equal to timespan keeps the file.
bool IOUtilities::DeleteDataOlderThanTimeSpan(const std::string& path, TimeSpan timespan) {
    std::chrono::system_clock::time_point created;
    if (!DoesFileExist(path) || !GetCreationTime(path, created)) return false;
    if (created + timespan >= engine::Time::Now()) return false;
    return DeleteDataAtPath(path);
}

void IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(const std::string& dir, TimeSpan timespan,
                                                       bool deleteDirectories) {
    if (!DoesDirectoryExist(dir)) return;
    // Paths are collected before deleting, because whether a running directory iterator notices
    // removals is unspecified.
    std::vector<fs::path> files, folders;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            folders.push_back(it->path());
        else if (it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    // One reading of the clock applies the same cutoff to all entries.
    auto now = engine::Time::Now();
    std::chrono::system_clock::time_point created;
    for (const auto& f : files)
        if (GetCreationTime(f.string(), created) && created + timespan < now) DeleteDataAtPath(f.string());
    if (!deleteDirectories) return;
    // An old folder that still has entries logs an error in DeleteDirectoryAtPath, and the loop
    // carries on.
    for (const auto& d : folders)
        if (GetCreationTime(d.string(), created) && created + timespan < now)
            DeleteDirectoryAtPath(d.string());
}

}  // namespace QVUtils
