#include "foundation/log/QVDebug.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"

namespace {

std::string TypeName(const std::exception& ex) {
    const char* mangled = typeid(ex).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

// The exception carried inside ex (std::throw_with_nested), if any.
std::exception_ptr Inner(const std::exception& ex) {
    auto* nested = dynamic_cast<const std::nested_exception*>(&ex);
    return nested ? nested->nested_ptr() : nullptr;
}

}  // namespace

void QVDebug::Info(std::string_view text) {
    engine::Log::Info(text);
}
void QVDebug::Warning(std::string_view text) {
    engine::Log::Warning(text);
}
void QVDebug::Error(std::string_view text) {
    engine::Log::Error(text);
}

void QVDebug::LogNetworkAction(std::string_view output, bool error) {
    if (error) Warning("[Network]" + std::string(output));
}

void QVDebug::WriteExceptionInfo(const std::exception& ex) {
    // C++ exceptions carry no source, stack trace or raising site of their own,
    // so those fields stay empty; the engine adds the logging point's trace.
    std::string text = "Message: " + std::string(ex.what()) + "\n" + "Exception Type: " + TypeName(ex) +
                       "\n" + "Source: " + "\n" + "StrackTrace: " + "\n" + "TargetSite: ";
    Error(text);
}

void QVDebug::DumpException(const std::exception& ex) {
    engine::Log::Exception(TypeName(ex) + ": " + ex.what());
    Warning("--------- Outer Exception Data ---------");
    WriteExceptionInfo(ex);
    if (std::exception_ptr inner = Inner(ex)) {
        try {
            std::rethrow_exception(inner);
        } catch (const std::exception& innerEx) {
            Warning("--------- Inner Exception Data ---------");
            WriteExceptionInfo(innerEx);
        } catch (...) {
            // Only standard exceptions carry a message to write.
        }
    }
}
