#pragma once
#include <string>

namespace bb {

// A linked GLSL program. Sources are written inside the GLSL ES 3.0 subset;
// the version line is added here, so the same text serves desktop GL 3.3.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Compiles and links; false with the compiler's log in error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    // The location of a uniform (-1 when the program has none of that name).
    int Uniform(const char* name) const;
    unsigned Id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace bb
