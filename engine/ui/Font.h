#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace bb {

// A TrueType font rasterised into glyph atlases. Each atlas holds the Latin
// characters (U+0020..U+007E and U+00A0..U+00FF) at one pixel size; sizes are
// baked on first use from a fixed ladder, and text is drawn from the nearest
// baked size at or above the one asked for, so it stays sharp and the number
// of atlases stays small.
class Font {
public:
    // One character in an atlas, at the atlas's pixel size.
    struct Glyph {
        glm::vec2 min{0.0f};  // top-left corner relative to the pen on the baseline, y down
        glm::vec2 max{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };
    // The characters baked at one pixel size.
    struct Face {
        float pixelSize = 0.0f;
        float ascent = 0.0f;   // above the baseline, positive
        float descent = 0.0f;  // below the baseline, negative
        float lineGap = 0.0f;
        std::shared_ptr<UiTexture> atlas;
        std::unordered_map<uint32_t, Glyph> glyphs;
        // The glyph of a code point, "?" for one not baked, null if neither is.
        const Glyph* Find(uint32_t codepoint) const;
    };

    ~Font();
    // Loads a font file; logs an error naming the file and returns null when
    // it cannot be read or is not a TrueType font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // A font of the content folder by its path there ("fonts/DejaVuSans.ttf"),
    // loaded once at its first use (null, with one error, when missing).
    static std::shared_ptr<Font> FromContent(const std::string& name);
    // The text face of labels that name no font (DejaVu Sans, in content/fonts);
    // a run that draws no text never reads it.
    static std::shared_ptr<Font> Default();

    // The face to draw text of this pixel size from.
    const Face& FaceFor(float pixelSize);
    // Extra advance between two characters, at the given face.
    float Kerning(const Face& face, uint32_t left, uint32_t right) const;
    const std::string& Path() const { return path_; }

private:
    struct Impl;
    Font() = default;
    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::map<int, std::unique_ptr<Face>> faces_;
};

}  // namespace bb
