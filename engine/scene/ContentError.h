#pragma once
#include <stdexcept>
#include <string>

namespace bb {

// Bad content: a scene, template or asset file that cannot be used. The
// message is one line naming the file and, where they apply, the object, the
// component and the field. Whatever threw it has loaded nothing.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bb
