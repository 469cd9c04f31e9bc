#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class TextLabel;

// A field the user types text into. A click on it gives it the focus; typed
// characters are appended and Backspace removes the last one; Return, Escape
// or a click elsewhere ends the editing, and then the end-of-editing
// listeners get the text. The text label, when set, shows the text (with a
// caret while focused).
class InputField : public Component {
public:
    Handle<TextLabel> textComponent;
    bool interactable = true;
    // At most this many characters (code points); 0 for no limit.
    int32_t characterLimit = 0;
    UiEvent<std::string> onEndEdit;

    const std::string& Text() const { return text_; }
    // Sets the text from code; no notification.
    void SetText(std::string text);

    bool Focused() const { return focused_; }
    // Gives the focus (the UI system does on a click).
    void Focus();
    // Appends typed UTF-8 text; ignored unless focused.
    void Type(std::string_view utf8);
    // Removes the last character; ignored unless focused.
    void Backspace();
    // Ends the editing and notifies, when focused.
    void EndEdit();
    // Drops the focus without notifying (the field went away mid-edit).
    void Unfocus();

    void OnStart() override { Refresh(); }
    void OnDisable() override { Unfocus(); }

private:
    friend struct InputFieldFields;
    void Refresh();

    std::string text_;
    bool focused_ = false;
};

}  // namespace bb
