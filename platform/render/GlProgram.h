#pragma once
// A linked GLSL ES 3.00 program with cached uniform locations. Needs a current context.
//
// A program is either built at once (Build) or defined and built on its first use (Define,
// then Ready): a frame pays only for the programs it draws with. A lazy program that does
// not build logs the driver's message once and stays unusable (Ready false).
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
  // Keeps the sources (string literals that outlive the program) for a build on first use.
  void Define(const char* name, const char* vertexSource, const char* fragmentSource);
  // Built (now, if it was only defined) and usable.
  bool Ready();
  bool Built() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }
  GLuint Id() const { return id_; }
  // -1 for a uniform the program does not use.
  GLint U(const char* name);

 private:
  GLuint id_ = 0;
  const char* name_ = nullptr;
  const char* vertexSource_ = nullptr;
  const char* fragmentSource_ = nullptr;
  bool failed_ = false;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace arena
