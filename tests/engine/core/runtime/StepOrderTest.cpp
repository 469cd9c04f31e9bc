/*
 * Checks which components get a frame step, and in what order, when their state changes between
 * frames or in the middle of a walk, and that mark totals follow objects through the tree. Each
 * order case builds a, b and c, runs one frame to start them, then compares the names logged in
 * two further frames. The steppers of a case write to the same list, so one comparison covers
 * their whole order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"

namespace bb {
namespace {

using Lines = std::vector<std::string>;

// Writes its name on each frame step, then runs its hook once.
class Stepper : public Component {
public:
    Stepper(std::string n, Lines* l) : name(std::move(n)), log(l) {}
    std::string name;
    // Borrowed, not owned: the list must outlive the last frame in which this component steps.
    Lines* log;
    std::function<void()> once;
    void OnFrame() override {
        log->push_back(name);
        // The hook is moved to a local and the member cleared before the call, so it runs once and
        // may itself set a new hook. The clearing is needed because a moved-from std::function is
        // not guaranteed to be empty.
        if (auto f = std::move(once)) {
            once = nullptr;
            f();
        }
    }
};

// Frame steps go to the enabled components of a type in the order they
// became live, whatever was disabled and enabled in between, and a hook that
// changes another's state mid-walk is honoured as the walk reaches it.
TEST(StepOrder, EnabledComponentsStepInLiveOrder) {
    struct Case {
        const char* name;
        std::function<void(std::vector<Stepper*>&)> before;   // ahead of the first frame
        std::function<void(std::vector<Stepper*>&)> between;  // between the two frames
        Lines first, second;
    };
    const Case cases[] = {
        {"a re-enabled component keeps its place",
         [](auto& s) { s[1]->SetEnabled(false); },
         [](auto& s) { s[1]->SetEnabled(true); },
         {"a", "c"},
         {"a", "b", "c"}},
        {"disabling a later one mid-walk skips it",
         [](auto& s) { s[0]->once = [&s] { s[2]->SetEnabled(false); }; },
         nullptr,
         {"a", "b"},
         {"a", "b"}},
        {"enabling a later one mid-walk steps it at once",
         [](auto& s) {
             s[2]->SetEnabled(false);
             // c is off when the frame begins, but the walk has yet to reach it, so it steps in
             // the frame that enables it.
             s[0]->once = [&s] { s[2]->SetEnabled(true); };
         },
         nullptr,
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"enabling an earlier one mid-walk steps it from the next frame",
         [](auto& s) {
             s[0]->SetEnabled(false);
             // The walk is already past a when b enables it, so a misses this frame and has its
             // old first place back in the next.
             s[1]->once = [&s] { s[0]->SetEnabled(true); };
         },
         nullptr,
         {"b", "c"},
         {"a", "b", "c"}},
        {"a reactivated object goes live again last",
         nullptr,
         [](auto& s) {
             // Unlike SetEnabled, switching the object off and on gives up its place: a moves
             // behind b and c.
             s[0]->Object().SetActive(false);
             s[0]->Object().SetActive(true);
         },
         {"a", "b", "c"},
         {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        // Drops the steppers of the case before, whose log pointers refer to a list that ended
        // with its loop pass.
        ResetContext();
        Lines log;
        std::vector<Stepper*> s;
        for (const char* n : {"a", "b", "c"}) s.push_back(&Ctx().world.CreateObject(n).AddComponent<Stepper>(n, &log));
        RunFrame(Ctx(), 1.0 / 60.0);  // starts
        log.clear();
        // A case with nothing to change passes nullptr, and calling an empty std::function would
        // throw.
        if (c.before) c.before(s);
        RunFrame(Ctx(), 1.0 / 60.0);
        EXPECT_EQ(log, c.first) << c.name;
        log.clear();
        if (c.between) c.between(s);
        RunFrame(Ctx(), 1.0 / 60.0);
        EXPECT_EQ(log, c.second) << c.name;
    }
}

TEST(SubtreeMarks, FollowReparentingAndDestruction) {
    World& w = Ctx().world;
    SceneObject& a = w.CreateObject("a");
    SceneObject& b = w.CreateObject("b", &a);
    SceneObject& c = w.CreateObject("c", &b);
    SceneObject& other = w.CreateObject("other");
    // Marks count for the object and its ancestors: 2 on c shows as 2 on b and a, and as 0 on
    // other.
    c.AddMarks(2);
    auto marks = [&] {
        return std::vector<int>{a.SubtreeMarks(), b.SubtreeMarks(), c.SubtreeMarks(), other.SubtreeMarks()};
    };
    EXPECT_EQ(marks(), (std::vector<int>{2, 2, 2, 0}));
    // b takes its total of 2 along, so a falls to 0 and other rises to 2, while b and c keep
    // theirs.
    b.SetParent(&other);
    EXPECT_EQ(marks(), (std::vector<int>{0, 2, 2, 2}));
    b.SetParent(nullptr);
    EXPECT_EQ(marks(), (std::vector<int>{0, 2, 2, 0}));
    // Moving only c empties b, which drops to 0, and brings a back to 2.
    c.SetParent(&a);
    EXPECT_EQ(marks(), (std::vector<int>{2, 0, 2, 0}));
    w.Destroy(c);
    w.FlushDestroyed();
    // Freeing c takes its 2 off a. c itself is gone, so the marks helper, which reads all four
    // objects, can't be used here.
    EXPECT_EQ(a.SubtreeMarks(), 0);
}

}  // namespace
}  // namespace bb
