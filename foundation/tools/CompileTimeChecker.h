#pragma once
// Keeps the build stamp current: when the local time (to the second) differs
// from CurrentCompileTime::Time, the generated header is written anew, so the
// next build carries the new stamp. The build runs the same step itself
// (Scripts/Config/WriteCompileTime.cmake).
#include <string>

class CompileTimeChecker {
public:
    CompileTimeChecker();
    // A given stamp file and stamp, for tools that keep one elsewhere.
    CompileTimeChecker(const std::string& targetCodeFile, const std::string& currentStamp);

    // The local time as the stamp writes it: "MM/dd/yyyy HH:mm:ss".
    static std::string NowText();
    static std::string GenerateCode(const std::string& compileTime);
    static const char* TargetCodeFile();

private:
    static constexpr const char* ClassName = "CurrentCompileTime";
    static std::string CreateNewBuildVersionClassFile(const std::string& path,
                                                      const std::string& bundleVersion);
};
