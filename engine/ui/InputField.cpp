/*
 * Holds a field's string and focus flag and mirrors both into the label, if one is set. Focus
 * opens an edit, Type and Backspace change the string only while it is open, and EndEdit or
 * Unfocus closes it. Of those two only EndEdit calls the listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Trace.h"
#include "engine/ui/TextLabel.h"

namespace bb {

// A struct because InputField befriends it by name, which lets it register the private text_.
struct InputFieldFields {
    static bool Register() {
        return TypeBuilder<InputField>("InputField")
            .Field("text", &InputField::text_)
            .Field("textComponent", &InputField::textComponent)
            .Field("interactable", &InputField::interactable)
            .Field("characterLimit", &InputField::characterLimit)
            .Op("SetText", &InputField::SetText)
            .Done();
    }
};

namespace {
const bool registered = InputFieldFields::Register();

// UTF-8 bytes after the first have the form 10xxxxxx: in C3 A9 (one accented letter) only A9
// matches.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountCodepoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}
}  // namespace

void InputField::SetText(std::string text) {
    text_ = std::move(text);
    Refresh();
}

void InputField::Focus() {
    if (focused_) return;
    focused_ = true;
    EngineTrace().Write("ui", {{"op", "pressed"}, {"object", Object().Name()}});
    Refresh();
}

void InputField::Type(std::string_view utf8) {
    if (!focused_) return;
    for (size_t i = 0; i < utf8.size();) {
        size_t end = i + 1;
        while (end < utf8.size() && IsContinuation(utf8[end])) ++end;
        const std::string_view ch = utf8.substr(i, end - i);
        i = end;
        // Line breaks and other control characters end no edit and are not text.
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) continue;
        // Tested per character because text_ grows in this loop: with limit 3 and "ab" held,
        // typing "cde" leaves "abc".
        if (characterLimit > 0 && CountCodepoints(text_) >= size_t(characterLimit)) break;
        text_ += ch;
    }
    Refresh();
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Backs up to the lead byte so that a multi-byte character goes whole.
    size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(text_[cut])) --cut;
    text_.erase(cut);
    Refresh();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    Refresh();
    // Comes last, so listeners find the field already unfocused and a nested EndEdit returns at
    // once.
    onEndEdit.Invoke(text_);
}

void InputField::Unfocus() {
    if (!focused_) return;
    focused_ = false;
    Refresh();
}

void InputField::Refresh() {
    if (TextLabel* label = textComponent.Get()) label->SetText(focused_ ? text_ + "|" : text_);
}

}  // namespace bb
