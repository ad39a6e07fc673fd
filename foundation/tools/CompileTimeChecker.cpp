/*
 * Rewrites the generated stamp header when the clock no longer matches the stamp compiled into the
 * program. Constructing the object does the whole job: the default constructor passes the built-in
 * path and stamp on, and the other compares and writes. A failed write is logged instead of
 * thrown, so callers get no sign of it.
 */
#include "foundation/tools/CompileTimeChecker.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

#include "Scripts/Config/CurrentCompileTime.h"
#include "engine/core/Time.h"
#include "foundation/io/IOUtilities.h"
#include "foundation/log/EditorDebug.h"

#ifndef GAME_COMPILE_TIME_FILE
#define GAME_COMPILE_TIME_FILE "Scripts/Config/CurrentCompileTime.h"
#endif

const char* CompileTimeChecker::TargetCodeFile() {
    return GAME_COMPILE_TIME_FILE;
}

CompileTimeChecker::CompileTimeChecker() : CompileTimeChecker(TargetCodeFile(), CurrentCompileTime::Time) {}

CompileTimeChecker::CompileTimeChecker(const std::string& targetCodeFile, const std::string& currentStamp) {
    std::string now = NowText();
    // Texts are compared for equality only, so a stamp later than the clock also causes a write.
    if (now != currentStamp) CreateNewBuildVersionClassFile(targetCodeFile, now);
}

std::string CompileTimeChecker::NowText() {
    std::time_t t = std::chrono::system_clock::to_time_t(engine::Time::Now());
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

std::string CompileTimeChecker::GenerateCode(const std::string& compileTime) {
    // The stamp goes between the quotes unescaped, so it must hold no quote or backslash.
    return std::string("//\n// AUTO GENERATED FILE\n//\n") + "#pragma once\nstruct " + ClassName + " {\n" +
           "\tstatic constexpr const char* Time = \"" + compileTime + "\";\n};\n";
}

std::string CompileTimeChecker::CreateNewBuildVersionClassFile(const std::string& path,
                                                               const std::string& bundleVersion) {
    try {
        if (!QVUtils::IOUtilities::CreateDataAtPath(path, GenerateCode(bundleVersion) + "\n", true))
            QVUtils::EditorDebug::LogError(" threw:\nthe stamp file " + path + " could not be written");
    } catch (const std::exception& e) {
        QVUtils::EditorDebug::LogError(std::string(" threw:\n") + e.what());
    }
    return path;
}
