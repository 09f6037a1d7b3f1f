/*
 * Builds shader programs, sets their uniforms by name and gives framebuffers their storage.
 * linkProgram sends both sources through compile and deletes what it made when a stage fails, so
 * the caller gets either a whole program or 0 with the driver's log. The attach functions work on
 * objects the caller has already created and still owns. Everything here needs a current OpenGL
 * context.
 */
#include "frontend/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace cl::gl {

namespace {
GLuint compile(GLenum type, const char* src, const char* what, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // The driver's log is cut to fit the buffer, terminator included. 0 can signal failure because
    // OpenGL never uses it as a shader's name.
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string(what) + " compile failed: " + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLuint linkProgram(const char* vs, const char* fs, const char* what, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, what, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, what, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and lives until its program goes, so neither
    // a good nor a failed link leaves one behind.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        error = std::string(what) + " link failed: " + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives -1 for a name the linked program does not use; glUniform calls ignore that location, so
// setting such a uniform does nothing.
GLint loc(GLuint p, const char* name) { return glGetUniformLocation(p, name); }
// In all the setters p only finds the location, while the value goes to the program in use, so p
// must be that program. GL_FALSE fits glm's column-major matrices.
void set(GLuint p, const char* n, const glm::mat4& m) { glUniformMatrix4fv(loc(p, n), 1, GL_FALSE, glm::value_ptr(m)); }
void set(GLuint p, const char* n, const glm::vec4& v) { glUniform4fv(loc(p, n), 1, glm::value_ptr(v)); }
void set(GLuint p, const char* n, const glm::vec3& v) { glUniform3fv(loc(p, n), 1, glm::value_ptr(v)); }
void set(GLuint p, const char* n, const glm::vec2& v) { glUniform2fv(loc(p, n), 1, glm::value_ptr(v)); }
void set(GLuint p, const char* n, float v) { glUniform1f(loc(p, n), v); }
void set(GLuint p, const char* n, int v) { glUniform1i(loc(p, n), v); }

// rbo[0] takes the colour and rbo[1] the depth. Calling again with another size replaces the old
// storage.
bool attachColourDepth(GLuint fbo, const GLuint rbo[2], glm::ivec2 size) {
    glBindRenderbuffer(GL_RENDERBUFFER, rbo[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo[1]);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool attachTextureDepth(GLuint fbo, GLuint texture, GLuint depth, glm::ivec2 size, bool bgra) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unsized RGBA given as BGRA bytes: the driver keeps it in that order.
    if (bgra)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and only level 0 exists here, so without this
    // the texture would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void blendOverKeepingAlpha() {
    glEnable(GL_BLEND);
    // Colour and alpha blend apart. A source alpha of 0.25 over an opaque pixel mixes a quarter of
    // the new colour with three quarters of the old, and alpha stays 0 * 0.25 + 1 * 1 = 1; the
    // colour factors used on alpha would give 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

} // namespace cl::gl
