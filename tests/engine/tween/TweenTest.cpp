/*
 * Runs tweens through the real frame loop and compares what they leave on a transform, a component
 * or a plain variable with values worked out by hand. The fixture installs the tween system into
 * the shared context. Each test then starts tweens and steps frames, by count with Frames or by
 * clock with Until, before it reads the result. Expected values depend on the step of 1/60 s and
 * on a game clock that starts at 0, since Until takes an absolute time. The Easing test alone
 * needs no frames and checks the curves directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/tween/Tweens.h"

namespace bb {
namespace {

constexpr double kDt = 1.0 / 60.0;

class Tweening : public ::testing::Test {
protected:
    void SetUp() override { InstallTweens(Ctx()); }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), dt);
    }
    // Runs frames until game time reaches t (within rounding).
    void Until(double t) {
        while (Ctx().clock.Time() + 1e-9 < t) RunFrame(Ctx(), kDt);
    }
    float X() const { return object.GetTransform().LocalPosition().x; }
    // Set up while the fixture is constructed, so the object is in the world before SetUp installs
    // the tweens.
    SceneObject& object = Ctx().world.CreateObject("moved");
};

TEST_F(Tweening, MovesReachTheirEndInTheFirstFrameThatReachesTheDurationAndTouchNothingElse) {
    object.GetTransform().SetLocalPosition({3, 1, 7});
    Tweens::MoveLocalX(object, 0.0f, 0.3f);
    Frames(17);
    EXPECT_GT(X(), 0.0f) << "not yet there at frame 17";
    Frames(1);  // frame 18: 0.3 s at 60 frames per second
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0, 1, 7));
    EXPECT_EQ(EngineTweens().ActiveCount(), 0u);

    // 30 frames make exactly 0.5 s. The x of 0 left by the first move and the untouched z of 7
    // must both survive this one.
    Tweens::MoveLocalY(object, 5.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0, 5, 7));
}

TEST_F(Tweening, TheDefaultEaseIsOutQuad) {
    Tweens::MoveLocalX(object, 10.0f, 1.0f);
    Until(0.5);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);  // 1 - (1 - 0.5)^2
}

TEST(Easing, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // With the usual bounce curve, the first arc is 7.5625 t^2, which reaches 1 at t = 1/2.75.
    // In-bounce is 1 - out(1 - t), so it is back at 0 at 1 - 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.5f - 0.5f * std::cos(3.14159265f * 0.25f)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first touch-down
        {Ease::OutBounce, 0.0f, 0.0f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},  // mirror of out-bounce
        {Ease::InBounce, 1.0f, 1.0f},
        {Ease::InExpo, 0.0f, 0.0f},
        {Ease::OutExpo, 1.0f, 1.0f},
        {Ease::OutQuad, 2.0f, 1.0f},  // clamped
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << int(c.ease) << " at " << c.t;
}

// In-bounce must start at the start value even when that is not 0.
TEST_F(Tweening, InBounceFromANonZeroStartBeginsThere) {
    object.GetTransform().SetLocalPosition({245, 0, 0});
    Tweens::MoveLocalX(object, -245.0f, 0.2f).SetEase(Ease::InBounce);
    // One frame is 1/12 of the 0.2 s, where in-bounce has covered only about 0.5% of the 490
    // units, roughly 2.4. The tolerance of 10 leaves room for that first step.
    Frames(1);
    EXPECT_NEAR(X(), 245.0f, 10.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(X(), -245.0f);
}

// A swing from 0 to 3 over 2 s, yo-yo without end, after a delay of 1 s.
TEST_F(Tweening, YoyoWithDelaySwingsBetweenStartAndEndForever) {
    Tweens::MoveLocalX(object, 3.0f, 2.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(1.0f);
    struct Sample {
        double time;
        float x;
    };
    // One leg takes 2 s, so a full swing takes 4 s after the delay. At 61 s, 60 s of swinging are
    // 15 full swings, giving 0; at 62 s it is halfway through a leg, giving 1.5. The late samples
    // would show drift building up over many loops.
    const Sample samples[] = {{0.5, 0.0f}, {1.0, 0.0f}, {2.0, 1.5f},  {3.0, 3.0f}, {4.0, 1.5f},
                              {5.0, 0.0f}, {7.0, 3.0f}, {61.0, 0.0f}, {62.0, 1.5f}};
    for (const Sample& s : samples) {
        Until(s.time);
        EXPECT_NEAR(X(), s.x, 2e-3f) << "at " << s.time << " s";
    }
    EXPECT_EQ(EngineTweens().ActiveCount(), 1u);
}

TEST_F(Tweening, FiniteLoopsEndOnTheRightSide) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // An even number of yo-yo legs ends at the start and an odd number at the end value, while a
    // restart always finishes at the end value. The longest case lasts 1.5 s, within the 2 s of
    // frames run below.
    for (const Case c :
         {Case{2, LoopType::Yoyo, 0.0f}, Case{3, LoopType::Yoyo, 4.0f}, Case{2, LoopType::Restart, 4.0f}}) {
        object.GetTransform().SetLocalPosition({0, 0, 0});
        Tween t = Tweens::MoveLocalX(object, 4.0f, 0.5f).SetLoops(c.loops, c.type);
        Frames(120);
        EXPECT_FLOAT_EQ(X(), c.end) << c.loops;
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(Tweening, TheStartValueIsReadWhenTheDelayEnds) {
    Tweens::MoveLocalX(object, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(10);
    object.GetTransform().SetLocalPosition({6, 0, 0});  // moved by someone else during the delay
    // Halfway through the move at 1.0 s: 6 + (10 - 6) * 0.5 = 8. A start value read when the tween
    // was made would give 5.
    Until(1.0);
    EXPECT_NEAR(X(), 8.0f, 1e-3f);
}

TEST_F(Tweening, ATweenDiesWithItsTargetAndAKillStopsItWhereItIs) {
    SceneObject& doomed = Ctx().world.CreateObject("doomed");
    Tween onDoomed = Tweens::MoveLocalX(doomed, 5.0f, 1.0f);
    bool completed = false;
    Tween killed = Tweens::MoveLocalX(object, 5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Frames(30);
    Ctx().world.Destroy(doomed);
    killed.Kill();
    const float stoppedAt = X();
    Frames(60);
    EXPECT_FALSE(onDoomed.IsActive());
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(X(), stoppedAt);
    EXPECT_FALSE(completed);
    EXPECT_EQ(EngineTweens().ActiveCount(), 0u);

    // A stale handle stays dead even when its slot is reused.
    Tween fresh = Tweens::MoveLocalX(object, 1.0f, 1.0f);
    Frames(1);
    // Both calls go through the dead handle and must not reach the tween that may now occupy its
    // slot.
    killed.SetDelay(5).Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// A completion that starts the next tween: the new one begins on the next
// frame, and the finished handle stays finished though its slot is reused.
TEST_F(Tweening, ATweenStartedByACompletionWaitsForTheNextFrame) {
    // Declared outside the callback, which assigns it, so that the handle can be examined after
    // the completion has run.
    Tween second;
    Tween first = Tweens::MoveLocalX(object, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::MoveLocalX(object, 2.0f, 0.1f).SetEase(Ease::Linear);
    });
    Until(0.1);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    // One frame is a sixth of the second tween's 0.1 s, so x should be about 1.17.
    EXPECT_GT(X(), 1.0f);
    EXPECT_LT(X(), 1.5f);
    Tweens::MoveLocalX(object, 0.0f, 1.0f);  // may take the first's slot
    EXPECT_FALSE(first.IsActive());
    Until(0.3);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(Tweening, SeveralTweensOnOneTargetRunTogether) {
    Tweens::MoveLocalX(object, 2.0f, 0.5f);
    Tweens::MoveLocalY(object, -1.0f, 1.0f);
    Tweens::PunchScale(object, {1, 1, 1}, 0.25f);
    Frames(60);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(2, -1, 0));
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
}

TEST_F(Tweening, PunchScaleSwingsAroundItsStartAndEndsOnIt) {
    // The lowest scale allowed: full elasticity may swing the whole punch of 2 below the start of
    // 1, down to -1, while zero elasticity must never go below 1.
    struct Case {
        float elasticity;
        float lowest;
    };
    for (const Case c : {Case{1.0f, 1.0f - 2.0f}, Case{0.0f, 1.0f}}) {
        object.GetTransform().SetLocalScale({1, 1, 1});
        Tweens::PunchScale(object, {2, 2, 2}, 0.15f, 10, c.elasticity).SetEase(Ease::OutBounce);
        float lo = 1.0f, hi = 1.0f;
        for (int i = 0; i < 12; ++i) {
            RunFrame(Ctx(), 1.0 / 600.0);  // fine steps to see the shake
            lo = std::min(lo, object.GetTransform().LocalScale().x);
            hi = std::max(hi, object.GetTransform().LocalScale().x);
        }
        // The fine steps cover only 0.02 s of the 0.15 s punch; these 20 frames carry it past its
        // end.
        Frames(20);
        EXPECT_GT(hi, 1.5f);
        EXPECT_LE(hi, 3.0f);
        EXPECT_GE(lo, c.lowest - 1e-4f);
        if (c.elasticity > 0) {
            EXPECT_LT(lo, 1.0f);
        }
        EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1, 1, 1)) << "elasticity " << c.elasticity;
    }
}

TEST_F(Tweening, AZeroLengthTweenLandsInTheFrameItIsMadeAndTimeScaleZeroFreezesTweens) {
    float anchored = 0.0f;
    Tweens::To(
        object, [&] { return anchored; }, [&](float v) { anchored = v; }, -245.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(anchored, -245.0f);

    Tweens::MoveLocalX(object, 1.0f, 0.5f);
    Frames(5);
    const float x = X();
    Ctx().clock.SetTimeScale(0.0f);
    // Frames are counted here because Until waits on the very clock that has just been stopped.
    Frames(100);
    EXPECT_EQ(X(), x);
}

// A screen rectangle as the UI area shapes it: anchored position on a component.
class FakeRect : public Component {
public:
    glm::vec2 AnchoredPosition() const { return pos; }
    void SetAnchoredPosition(glm::vec2 p) { pos = p; }
    glm::vec2 pos{-245, 12};
};

TEST_F(Tweening, AnchoredXMovesOnlyXAndStopsWhenTheRectangleGoes) {
    FakeRect& rect = object.AddComponent<FakeRect>();
    Tweens::MoveAnchoredX(rect, 245.0f, 0.3f).SetEase(Ease::OutBounce);
    Frames(18);
    // The y of 12 must come through unchanged, although the setter takes the whole vector.
    EXPECT_EQ(rect.pos, glm::vec2(245, 12));

    SceneObject& other = Ctx().world.CreateObject("rect");
    FakeRect& gone = other.AddComponent<FakeRect>();
    Tween t = Tweens::MoveAnchoredX(gone, 0.0f, 1.0f);
    Frames(2);
    // Destroying the object takes its component along, so gone must not be used from here on; only
    // the tween handle may still be asked.
    Ctx().world.Destroy(other);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace bb
