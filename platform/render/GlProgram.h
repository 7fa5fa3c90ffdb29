#pragma once
// A linked GLSL ES 3.00 program with cached uniform locations. Needs a current context.
#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>

namespace arena {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false with the driver's log in *error.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(id_); }
  GLuint Id() const { return id_; }
  // -1 for a uniform the program does not use.
  GLint U(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace arena
