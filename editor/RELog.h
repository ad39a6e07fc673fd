#pragma once
// One captured engine log message.
#include <string>

#include "engine/core/Log.h"

class RELog {
public:
    engine::LogType LType = engine::LogType::Log;
    // For an exception: the message, a line break and the stack trace.
    std::string Message;
};
