#pragma once
#include <string>

#include <glm/glm.hpp>

#include "frontend/GlHeaders.h"

namespace cl::gl {

// A linked program from vertex and fragment sources; 0 with `error` set ("<what> compile
// failed: ..." or "<what> link failed: ...") when either does not build.
GLuint linkProgram(const char* vs, const char* fs, const char* what, std::string& error);

// Uniforms by name, on the program in use.
GLint loc(GLuint p, const char* name);
void set(GLuint p, const char* n, const glm::mat4& m);
void set(GLuint p, const char* n, const glm::vec4& v);
void set(GLuint p, const char* n, const glm::vec3& v);
void set(GLuint p, const char* n, const glm::vec2& v);
void set(GLuint p, const char* n, float v);
void set(GLuint p, const char* n, int v);

// Gives `fbo` an RGBA8 colour and a 24-bit depth buffer of `size`, in the two renderbuffers
// `rbo`; true when the driver can draw into it. Leaves `fbo` bound.
bool attachColourDepth(GLuint fbo, const GLuint rbo[2], glm::ivec2 size);
// The same with the colour in `texture` (linear, clamped at its edges), for a picture that is
// drawn again as a texture, and the depth in the renderbuffer `depth`. `bgra` stores the colour
// in BGRA order, the only one the software rasteriser copies by its fast path; the HUD's
// pictures keep RGBA, which its fast path for the HUD draws wrong.
bool attachTextureDepth(GLuint fbo, GLuint texture, GLuint depth, glm::ivec2 size, bool bgra = false);

// Turns blending on for see-through shapes drawn over the scene: their colour over what is
// there, the picture's alpha left as it is, so a camera's picture laid over the HUD stays opaque.
void blendOverKeepingAlpha();

} // namespace cl::gl
