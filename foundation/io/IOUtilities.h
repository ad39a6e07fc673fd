#pragma once
// Files on the device's storage: whole-file reads and writes, appends under a
// per-file lock, time-stamped log lines, deletes and a few path helpers.
// Nothing here throws: a failure is logged ("FAILED - <helper>: <path>") and
// reported as false. Whole-file writes go to a temporary file that then
// replaces the target, so a failed write never leaves a half-written file.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/FileLogger.h"

namespace engine {
class Texture2D;
}

namespace QVUtils {

enum class TextEncoding {
    UTF8,
    // Every character outside ASCII becomes "?".
    ASCII,
};

class IOUtilities {
public:
    using TimeSpan = std::chrono::system_clock::duration;

    static bool DoesFileExist(const std::string& path);
    static bool DoesDirectoryExist(const std::string& path);

    // Missing or unreadable file: a warning, data left as passed, false.
    static bool GetDataAtPath(const std::string& path, std::vector<uint8_t>& data);
    // Missing or unreadable file: an error, data empty, false.
    static bool GetDataAtPath(const std::string& path, std::string& data);
    // A PNG or JPEG file as a texture, or none.
    static std::shared_ptr<engine::Texture2D> GetTextureAtPath(const std::string& path);
    // The first file directly in the folder whose extension (with its dot,
    // case-sensitive) is one of extensions.
    static bool GetFirstFileWithExtensions(const std::string& path, std::string& correct,
                                           const std::vector<std::string>& extensions);
    // The absolute path times folders above path.
    static std::string GoBackAFolder(const std::string& path, int times);

    // Without overwrite, an existing file is kept and the data goes to the
    // first free "name - Copy (n).ext" beside it.
    static bool CreateDataAtPath(const std::string& path, const std::vector<uint8_t>& data, bool overwrite);
    static bool CreateDataAtPath(const std::string& path, std::string_view data, TextEncoding encoding,
                                 bool overwrite);
    static bool CreateDataAtPath(const std::string& path, std::string_view data, bool overwrite) {
        return CreateDataAtPath(path, data, TextEncoding::UTF8, overwrite);
    }

    static bool AppendToFileAtPath(const std::string& path, const std::vector<uint8_t>& data, bool create);
    static bool AppendToFileAtPath(const std::string& path, std::string_view data, TextEncoding encoding,
                                   bool create);
    static bool AppendToFileAtPath(const std::string& path, std::string_view data, bool create) {
        return AppendToFileAtPath(path, data, TextEncoding::UTF8, create);
    }
    // "(WARNING) 2024-05-01 14:03:22 +02:00 - data" and a line break.
    static bool AppendToLog(FileLogger::FileLoggerClassification classification, const std::string& path,
                            std::string_view data, bool create);

    static bool DeleteDataAtPath(const std::string& path);
    // Only an empty folder can be deleted.
    static bool DeleteDirectoryAtPath(const std::string& dir);
    // Deletes the file when its creation time plus timespan is before now.
    static bool DeleteDataOlderThanTimeSpan(const std::string& path, TimeSpan timespan);
    // The same for each file directly in dir, and each empty folder there when asked.
    static void DeleteDirectoryDataOlderThanTimeSpan(const std::string& dir, TimeSpan timespan,
                                                     bool deleteDirectories);

    // When a file was made: its birth time where the file system keeps one,
    // or its last write time when that is earlier (copied files keep it).
    static bool GetCreationTime(const std::string& path, std::chrono::system_clock::time_point& time);

    static std::string Encode(std::string_view text, TextEncoding encoding);

private:
    static bool GenerateOverwritePath(std::string& path);
    // Writes to a temporary file beside path, then renames it over path.
    static bool ReplaceFile(const std::string& path, const uint8_t* data, size_t size);
};

}  // namespace QVUtils
