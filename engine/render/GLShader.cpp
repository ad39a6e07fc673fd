/*
 * Turns a vertex and a fragment source into one linked GL program: both stages go through the same
 * compile step, and each failure path logs the driver's text, deletes the GL objects made so far
 * and yields 0.
 */
#include "engine/render/GLShader.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {
GLuint Compile(GLenum kind, const char* src, const char* owner) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string(owner) + ": shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint LinkProgram(const char* vs, const char* fs, const char* owner) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, owner), f = Compile(GL_FRAGMENT_SHADER, fs, owner);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The link is done with the stages, so they are only flagged for deletion here: GL keeps an
    // attached shader until its program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string(owner) + ": shader does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
