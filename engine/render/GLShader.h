#pragma once
// Compiling and linking a GL shader program, shared by every GL pass.
#include <GL/glew.h>

namespace engine::gl {

// The linked program, or 0 with a log line naming `owner` when a stage does not compile or link.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* owner);

}  // namespace engine::gl
