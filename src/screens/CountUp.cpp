/*
 * Rolls a label's number up from zero, using the label's own text as its input. Each frame OnFrame
 * compares that text with what was last written here, and a difference means a new target, which
 * SplitNumber parses. Each write to the label must therefore update `shown_` too, or the count
 * would restart on its own output.
 */
#include "src/screens/CountUp.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/ui/TextLabel.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CountUp>("CountUp")
                            .Field("delay", &CountUp::delay)
                            .Field("seconds", &CountUp::seconds)
                            .Field("tickEvery", &CountUp::tickEvery)
                            .Field("onTick", &CountUp::tickCalls)
                            .Done();
}  // namespace

bool CountUp::SplitNumber(const std::string& text, std::string& prefix, int64_t& number) {
    // Works backwards from the end: "<sprite=0> 12 " loses its trailing space and gives the prefix
    // "<sprite=0> " and 12, while "12 coins" gives false.
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    // Up to 18 digits fit a 64-bit number; a negative number is left as it is.
    if (start == end || end - start > 18 || (start > 0 && text[start - 1] == '-')) return false;
    prefix = text.substr(0, start);
    number = std::stoll(text.substr(start, end - start));
    return true;
}

void CountUp::OnEnable() {
    (void)registered;
    shown_.clear();
    counting_ = false;
    pop_ = 0.0f;
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void CountUp::OnFrame() {
    TextLabel* label = Object().GetComponent<TextLabel>();
    if (!label) return;
    const float dt = std::min(EngineClock().UnscaledDeltaTime(), 1.0f / 30.0f);
    if (label->Text() != shown_) {
        std::string prefix;
        int64_t n = 0;
        // Text without a positive number stays as it is, but is remembered so that it is not
        // parsed again next frame.
        if (!SplitNumber(label->Text(), prefix, n) || n <= 0) {
            shown_ = label->Text();
            counting_ = false;
            return;
        }
        prefix_ = prefix;
        target_ = n;
        current_ = 0;
        age_ = 0.0f;
        // Starts as if a full interval had passed, so the first change of digits may tick at once.
        sinceTick_ = tickEvery;
        counting_ = true;
        shown_ = prefix_ + "0";
        label->SetText(shown_);
    }
    if (pop_ > 0.0f) {
        pop_ = std::max(0.0f, pop_ - dt * 5.0f);
        // Half a sine wave: the scale goes from 1 to 1.18 and back to 1 in about 0.2 seconds.
        const float s = 1.0f + 0.18f * std::sin(pop_ * 3.14159265f);
        GetTransform().SetLocalScale(glm::vec3(s, s, 1.0f));
    }
    if (!counting_) return;
    age_ += dt;
    sinceTick_ += dt;
    const float t = seconds > 0.0f ? std::clamp((age_ - delay) / seconds, 0.0f, 1.0f) : (age_ >= delay ? 1.0f : 0.0f);
    // Cubic ease-out: halfway through the time it is at 0.875, so a target of 40 already shows 35.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    const int64_t value = t >= 1.0f ? target_ : int64_t(std::floor(double(target_) * double(eased)));
    if (value != current_) {
        current_ = value;
        shown_ = prefix_ + std::to_string(value);
        label->SetText(shown_);
        if (sinceTick_ >= tickEvery || value == target_) {
            sinceTick_ = 0.0f;
            tickCalls.Invoke();
        }
    }
    if (t >= 1.0f) {
        counting_ = false;
        pop_ = 1.0f;
    }
}

}  // namespace bb::game
