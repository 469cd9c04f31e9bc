#pragma once
#include <stdexcept>
#include <string>

namespace bb {

// A value that does not fit its field, before anyone knows the file it came
// from; what() reads "field 'path': problem". ContentError adds the place.
class FieldError : public std::runtime_error {
public:
    FieldError(const std::string& field, const std::string& problem)
        : std::runtime_error("field '" + field + "': " + problem), field_(field), problem_(problem) {}
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string field_, problem_;
};

// Bad content: a scene, template, asset, settings, animation or input file
// that cannot be used. The message is one line in one shape,
//   "file: object: field 'path': what was expected, got what",
// where the object is left out for files that are one record. Whatever threw
// it has loaded nothing.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
    // A field's problem at its place in a file.
    ContentError(const std::string& file, const std::string& object, const FieldError& e)
        : std::runtime_error(file + ": " + (object.empty() ? "" : object + ": ") + e.what()) {}
};

}  // namespace bb
