#pragma once
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class UiRect;

// A bar whose value stays within its minimum and maximum. The fill rectangle,
// when set, is stretched from the left edge to the value's share of the bar.
// Pressing or dragging on an interactable slider sets the value from the
// pointer's place along it.
class UiSlider : public Component {
public:
    Handle<UiRect> fillRect;
    bool interactable = false;
    // Rounds values to whole numbers.
    bool wholeNumbers = false;
    // Sent with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    float Value() const { return value_; }
    // Each bound change clamps the value again.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value's share of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override { UpdateFill(); }

    void OnCreate() override { Apply(value_, false); }

private:
    friend struct UiSliderFields;
    // Tests the low bound first: in a reversed range a value below the minimum
    // reads as the minimum and any other as the maximum.
    float Clamped(float v) const;
    void Apply(float v, bool notify);
    void UpdateFill();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace bb
