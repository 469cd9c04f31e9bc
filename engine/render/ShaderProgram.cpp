/*
 * Compiles a vertex and a fragment source, links them into one GL program and owns that program
 * until destruction. Build needs a current GL context and must succeed before the program is used.
 * Each failed step deletes the GL objects made so far and passes the driver's log back.
 */
#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/render/GlApi.h"

namespace bb {

namespace {

// Desktop GL 3.3 reads the ES 3.0 subset under this header; the precision
// lines are what an ES compiler demands (ES gives a shadow sampler no default) and desktop GL ignores.
const std::string kHeader = std::string(kShaderVersion) + "precision highp float;\nprecision highp int;\n" +
                            (kBrowser ? "precision highp sampler2DShadow;\n" : "");

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GL joins both strings into one source, so the header comes first, as GLSL wants its version
    // line ahead of other code. The null lengths mean that both strings end in a zero.
    const char* parts[] = {kHeader.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        // GL never names a shader 0, so Build can take it as failure.
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are still attached, so this only marks them; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program_);
        // Keeps the destructor from deleting the program a second time.
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace bb
