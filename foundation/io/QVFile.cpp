/*
 * Keeps texts in one process-wide map that the static functions share.
 */
#include "foundation/io/QVFile.h"

#include <map>
#include <stdexcept>

namespace Quorvel::IO {

namespace {
// std::less<> lets find() take a string_view without building a std::string.
std::map<std::string, std::string, std::less<>>& FakeFileIO() {
    static std::map<std::string, std::string, std::less<>> files;
    return files;
}
}  // namespace

void QVFile::WriteAllText(std::string_view path, std::string_view contents) {
    FakeFileIO().insert_or_assign(std::string(path), std::string(contents));
}

std::string QVFile::ReadAllText(std::string_view path) {
    auto& files = FakeFileIO();
    // find() is used because operator[] would add an empty entry for an unknown path and make
    // Exists true.
    auto it = files.find(path);
    if (it == files.end()) throw std::out_of_range("QVFile: no entry for path \"" + std::string(path) + "\"");
    return it->second;
}

bool QVFile::Exists(std::string_view path) {
    return FakeFileIO().find(path) != FakeFileIO().end();
}

void QVFile::ClearForTests() {
    FakeFileIO().clear();
}

}  // namespace Quorvel::IO
