/*
 * Drives a text field through clicks, typed text and key presses, and checks its text, its label
 * and its end-of-edit event. The fixture builds a field starting at "1.5", with a label to show it
 * and a second image to click on, and collects the text of each ended edit in a list. The last
 * test works on a bare component instead, without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace bb::test {

class InputFieldFrame : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiRect& r = Rect("pos_x", nullptr, {0, 0}, {400, 100});
        r.Object().AddComponent<UiImage>();
        field = &r.Object().AddComponent<InputField>();
        label = &Rect("Text", &r.Object(), {0, 0}, {400, 100}).Object().AddComponent<TextLabel>();
        field->textComponent = label;
        field->SetText("1.5");
        field->onEndEdit.AddListener(this, "ended", [this](std::string t) { ended.push_back(t); });
        Image("elsewhere", nullptr, {0, 600}, {200, 200});
        Frame();
    }
    // The key is down for one frame and up for the next, so repeated calls count as separate
    // presses.
    void Key(bb::Key k) {
        input->next.keys.set(size_t(k));
        Frame();
        input->next.keys.reset(size_t(k));
        Frame();
    }

    InputField* field = nullptr;
    TextLabel* label = nullptr;
    std::vector<std::string> ended;
    // The other image is 600 units above the centre, 300 pixels at half a pixel per unit: 480 -
    // 300 = 180.
    const glm::vec2 on{270, 480}, off{270, 180};
};

TEST_F(InputFieldFrame, TypingThenReturnEndsTheEditWithTheText) {
    EXPECT_EQ(label->Text(), "1.5");
    Ui().TypeText("9");
    Frame();
    EXPECT_EQ(field->Text(), "1.5") << "typing needs the focus";

    Click(on);
    ASSERT_TRUE(field->Focused());
    // "1.5" loses its last character and becomes "1."; typing "25" then makes "1.25".
    Key(Key::Backspace);
    Ui().TypeText("25");
    Frame();
    EXPECT_EQ(field->Text(), "1.25");
    EXPECT_EQ(label->Text(), "1.25|") << "caret while editing";
    EXPECT_TRUE(ended.empty());
    Key(Key::Return);
    EXPECT_EQ(ended, (std::vector<std::string>{"1.25"}));
    EXPECT_FALSE(field->Focused());
    EXPECT_EQ(label->Text(), "1.25");
    Key(Key::Return);
    EXPECT_EQ(ended.size(), 1u) << "once per edit";
}

TEST_F(InputFieldFrame, AClickElsewhereEndsTheEdit) {
    Click(on);
    Ui().TypeText("x");
    Frame();
    Click(on);  // a second click on the field keeps editing
    EXPECT_TRUE(ended.empty());
    Click(off);
    EXPECT_EQ(ended, (std::vector<std::string>{"1.5x"}));
}

TEST_F(InputFieldFrame, DeactivatingMidEditDropsTheFocusQuietly) {
    Click(on);
    field->Object().SetActive(false);
    Frame();
    EXPECT_FALSE(field->Focused());
    EXPECT_TRUE(ended.empty());
    field->Object().SetActive(true);
    // Coming back on screen does not restore the focus, so this text goes nowhere.
    Ui().TypeText("7");
    Frame();
    EXPECT_EQ(field->Text(), "1.5");
}

TEST(InputFieldText, LimitAndMultiByteCharacters) {
    SceneObject& o = EngineWorld().CreateObject("f");
    InputField& f = o.AddComponent<InputField>();
    f.characterLimit = 4;
    f.Focus();
    f.Type(
        "a\x01\xC3\xA9\n"
        "bcd");  // a control byte and a line break are not text
    // The limit counts characters, not bytes: the accented letter takes two bytes but one place,
    // so "d" is the fifth and is refused. The literal is split because "b" and "c" would otherwise
    // be read as part of the hex escape.
    EXPECT_EQ(f.Text(),
              "a\xC3\xA9"
              "bc");
    f.Backspace();
    f.Backspace();
    EXPECT_EQ(f.Text(), "a\xC3\xA9") << "removes whole characters";
    // Two characters are left for three calls; the last one finds the text empty and must do
    // nothing.
    f.Backspace();
    f.Backspace();
    f.Backspace();
    EXPECT_EQ(f.Text(), "");
}

}  // namespace bb::test
