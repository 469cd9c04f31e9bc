#include "engine/tween/Ease.h"

#include <algorithm>
#include <cstdint>
// tweeny's headers use fixed-width integers without including their header.
#include <tweeny/easing.h>

namespace bb {

namespace {
// Every curve is run from 0 to 1 and scaled by the caller: some of the
// library's curves (in-bounce among them) only come out right from a start of 0.
template <class Curve>
float Unit(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return Unit(E::linear, t);
        case Ease::InQuad:
            return Unit(E::quadraticIn, t);
        case Ease::OutQuad:
            return Unit(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Unit(E::quadraticInOut, t);
        case Ease::InCubic:
            return Unit(E::cubicIn, t);
        case Ease::OutCubic:
            return Unit(E::cubicOut, t);
        case Ease::InOutCubic:
            return Unit(E::cubicInOut, t);
        case Ease::InQuart:
            return Unit(E::quarticIn, t);
        case Ease::OutQuart:
            return Unit(E::quarticOut, t);
        case Ease::InOutQuart:
            return Unit(E::quarticInOut, t);
        case Ease::InQuint:
            return Unit(E::quinticIn, t);
        case Ease::OutQuint:
            return Unit(E::quinticOut, t);
        case Ease::InOutQuint:
            return Unit(E::quinticInOut, t);
        case Ease::InSine:
            return Unit(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Unit(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Unit(E::sinusoidalInOut, t);
        // The exponential curves never quite reach their ends; pin them so a
        // finished tween lands exactly.
        case Ease::InExpo:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : Unit(E::exponentialIn, t);
        case Ease::OutExpo:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : Unit(E::exponentialOut, t);
        case Ease::InOutExpo:
            return t <= 0 ? 0.0f : t >= 1 ? 1.0f : Unit(E::exponentialInOut, t);
        case Ease::InCirc:
            return Unit(E::circularIn, t);
        case Ease::OutCirc:
            return Unit(E::circularOut, t);
        case Ease::InOutCirc:
            return Unit(E::circularInOut, t);
        case Ease::InBack:
            return Unit(E::backIn, t);
        case Ease::OutBack:
            return Unit(E::backOut, t);
        case Ease::InOutBack:
            return Unit(E::backInOut, t);
        case Ease::InElastic:
            return Unit(E::elasticIn, t);
        case Ease::OutElastic:
            return Unit(E::elasticOut, t);
        case Ease::InOutElastic:
            return Unit(E::elasticInOut, t);
        case Ease::InBounce:
            return Unit(E::bounceIn, t);
        case Ease::OutBounce:
            return Unit(E::bounceOut, t);
        case Ease::InOutBounce:
            return Unit(E::bounceInOut, t);
    }
    return t;
}

}  // namespace bb
