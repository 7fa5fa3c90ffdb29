/*
 * Compiles two shader stages, links them into a program and looks up its uniforms. Define() stores
 * the source pointers, and the first Ready() hands them to Build(); a non-zero id_ marks success
 * and failed_ stops further attempts. U() asks about the program in id_, so it belongs after a
 * successful build.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace arena {
namespace {

GLuint CompileStage(GLenum stage, const char* source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log; one zeroed
    // byte at least keeps text.data() a valid empty string.
    std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    *log = text.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  std::string log;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, &log);
  if (!vs) {
    *error = name + " vertex shader: " + log;
    return false;
  }
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fs) {
    glDeleteShader(vs);
    *error = name + " fragment shader: " + log;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Shaders still attached to a program are just marked for deletion here and go away with it, so
  // no later cleanup is needed.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(id_, length, nullptr, text.data());
    *error = name + " link: " + text.data();
    glDeleteProgram(id_);
    // Keeps Built() false and the destructor from deleting the same program again.
    id_ = 0;
    return false;
  }
  return true;
}

void GlProgram::Define(const char* name, const char* vertexSource, const char* fragmentSource) {
  name_ = name;
  vertexSource_ = vertexSource;
  fragmentSource_ = fragmentSource;
}

bool GlProgram::Ready() {
  if (id_) return true;
  if (failed_ || !vertexSource_ || !fragmentSource_) return false;
  std::string error;
  if (Build(name_, vertexSource_, fragmentSource_, &error)) return true;
  // Remembered so that a program used every frame does not recompile and log every frame.
  failed_ = true;
  Log::Error("renderer: cannot build the " + std::string(name_) + " program: " + error);
  return false;
}

GLint GlProgram::U(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name);
  // A location of -1 is cached too, so an unused uniform costs one driver query.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace arena
