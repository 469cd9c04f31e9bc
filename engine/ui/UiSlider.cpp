/*
 * Keeps a slider's value inside its bounds and its fill bar in step with it. Value and bound
 * changes made through the setters pass through Apply, which clamps, stores, resizes the fill and
 * then tells the listeners.
 */
#include "engine/ui/UiSlider.h"

#include <cmath>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiRect.h"

namespace bb {

struct UiSliderFields {
    static bool Register() {
        // The fill reference is remapped on cloning as a field, so it needs no Ref of its own.
        return TypeBuilder<UiSlider>("UiSlider")
            .Field("minValue", &UiSlider::min_)
            .Field("maxValue", &UiSlider::max_)
            .Field("value", &UiSlider::value_)
            .Field("wholeNumbers", &UiSlider::wholeNumbers)
            .Field("interactable", &UiSlider::interactable)
            .Field("fillRect", &UiSlider::fillRect)
            .Op("SetValue", &UiSlider::SetValue)
            .Op("SetMinValue", &UiSlider::SetMinValue)
            .Op("SetMaxValue", &UiSlider::SetMaxValue)
            .Done();
    }
};

namespace {
const bool registered = UiSliderFields::Register();
}

float UiSlider::Clamped(float v) const {
    // Rounding comes before the bounds, so a fractional bound can still be the result: with a
    // maximum of 2.5, 2.6 rounds to 3 and ends as 2.5.
    if (wholeNumbers) v = std::round(v);
    // NaN fails both comparisons below and would otherwise be stored as the value.
    if (std::isnan(v)) return min_;
    if (v < min_) return min_;
    if (v > max_) return max_;
    return v;
}

void UiSlider::Apply(float v, bool notify) {
    const float next = Clamped(v);
    const bool changed = next != value_;
    value_ = next;
    UpdateFill();
    // Sent last, so a listener that reads the slider finds the new value and fill in place.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void UiSlider::SetMinValue(float v) {
    min_ = v;
    Apply(value_, true);
}
void UiSlider::SetMaxValue(float v) {
    max_ = v;
    Apply(value_, true);
}
void UiSlider::SetValue(float v) { Apply(v, true); }
void UiSlider::SetValueWithoutNotify(float v) { Apply(v, false); }

float UiSlider::NormalizedValue() const {
    // Written as a negation so that a NaN bound also gives 0, as do empty and reversed ranges.
    if (!(max_ > min_)) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void UiSlider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

void UiSlider::UpdateFill() {
    if (UiRect* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = NormalizedValue();
    }
}

}  // namespace bb
