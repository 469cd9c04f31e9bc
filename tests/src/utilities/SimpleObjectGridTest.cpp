/*
 * Checks how a grid object lines its children up in a row along one axis and renames itself after
 * its prefix and direction. MakeGrid builds an object whose children share one off-axis start, the
 * test sets the fields, a layout pass runs, and Places reads the local positions back in child
 * order. Calling OnEditFrame directly gives the edit-mode result, while RunFrame shows that play
 * mode leaves the row alone until workInPlayMode is set. The last test loads the same fields from
 * a JSON template.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/Blueprint.h"
#include "src/utilities/SimpleObjectGrid.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

using Grid = SimpleObjectGrid;
// Where every child starts: off every axis, so a lock or a kept coordinate shows.
constexpr glm::vec3 kStart{5.0f, 6.0f, 7.0f};

// A grid object with n children, each starting at kStart.
Grid& MakeGrid(int n) {
    SceneObject& o = EngineWorld().CreateObject("Row");
    for (int i = 0; i < n; ++i) {
        std::string name = "C";
        name += std::to_string(i);  // appended: "C" + to_string trips a false alarm of g++ 12
        SceneObject& c = EngineWorld().CreateObject(name, &o);
        c.GetTransform().SetLocalPosition(kStart);
    }
    // No frame has run at this point, so the children still stand at kStart while the caller sets
    // the fields.
    return o.AddComponent<Grid>();
}

std::vector<glm::vec3> Places(const Grid& g) {
    std::vector<glm::vec3> out;
    for (SceneObject* c : g.Object().Children()) out.push_back(c->GetTransform().LocalPosition());
    return out;
}

TEST(SimpleObjectGrid, LaysOutRows) {
    struct Case {
        const char* what;
        int n;
        Grid::GridDirection dir;
        Grid::LockedAxis lock;
        Grid::Alignment align;
        float spacing;
        bool flip;
        std::vector<glm::vec3> want;
    };
    using D = Grid::GridDirection;
    using L = Grid::LockedAxis;
    using A = Grid::Alignment;
    // On the row's axis child i stands at shift + i * spacing. A centred row shifts by -(n / 2) in
    // whole numbers, a sided one by 0: four children get -2 and stand at -2, -1, 0 and 1. Flip
    // negates the step but not the shift, hence -1, -2, -3 for three. Off the row's axis, a locked
    // coordinate becomes 0 and an unlocked one keeps its 5, 6 or 7.
    const std::vector<Case> cases = {
        {"3 centred along Red", 3, D::Red, L::All, A::Centered, 1, false, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"4 centred", 4, D::Red, L::All, A::Centered, 1, false, {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"3 sided", 3, D::Red, L::All, A::Sided, 1, false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        // The shift stays n / 2 in local units, not n / 2 spacings.
        {"spacing 2", 3, D::Red, L::All, A::Centered, 2, false, {{-1, 0, 0}, {1, 0, 0}, {3, 0, 0}}},
        {"flip", 3, D::Red, L::All, A::Centered, 1, true, {{-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}}},
        {"Green locking Red keeps z", 3, D::Green, L::Red, A::Centered, 1, false, {{0, -1, 7}, {0, 0, 7}, {0, 1, 7}}},
        {"Blue with its own axis locked", 2, D::Blue, L::Blue, A::Sided, 1, false, {{5, 6, 0}, {5, 6, 1}}},
        {"Blue locking RedGreen", 2, D::Blue, L::RedGreen, A::Sided, 3, false, {{0, 0, 0}, {0, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid& g = MakeGrid(c.n);
        g.direction = c.dir;
        g.lockedAxis = c.lock;
        g.alignment = c.align;
        g.spacing = c.spacing;
        g.flip = c.flip;
        g.OnEditFrame();
        const std::vector<glm::vec3> got = Places(g);
        // A wrong count must end the test here, because the loop below indexes both lists.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.want[i]) << "child " << i;
        EXPECT_EQ(g.children.size(), size_t(c.n));
    }
}

TEST(SimpleObjectGrid, RenamesEvenWithOneChildAndLeavesItInPlace) {
    Grid& g = MakeGrid(1);
    g.OnEditFrame();
    EXPECT_EQ(g.Object().Name(), "Object [Blue Grid]");
    // A lone child is not laid out at all; a centred row of one would have put it at (0, 0, 0).
    EXPECT_EQ(Places(g), std::vector<glm::vec3>{kStart});
    g.prefix = "Meter";
    g.direction = Grid::GridDirection::Green;
    g.OnEditFrame();
    EXPECT_EQ(g.Object().Name(), "Meter [Green Grid]");
}

TEST(SimpleObjectGrid, ChildListFollowsTheObjectInactiveChildrenToo) {
    Grid& g = MakeGrid(2);
    g.direction = Grid::GridDirection::Red;
    g.OnEditFrame();
    SceneObject& late = EngineWorld().CreateObject("Late", &g.Object());
    late.SetActive(false);
    g.OnEditFrame();
    ASSERT_EQ(g.children.size(), 3u);
    EXPECT_EQ(g.children[2].Get(), &late);
    // With the inactive child counted, n is 3 and the shift is -1, so index 2 lands at -1 + 2 = 1.
    EXPECT_EQ(late.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    g.Object().Children()[0]->SetParent(nullptr);
    g.OnEditFrame();
    EXPECT_EQ(g.children.size(), 2u);
}

TEST(SimpleObjectGrid, PlayMovesChildrenOnlyWithWorkInPlayMode) {
    Grid& g = MakeGrid(3);
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(Places(g)[0], kStart);
    EXPECT_EQ(g.Object().Name(), "Row");
    g.workInPlayMode = true;
    RunFrame(Ctx(), 1.0 / 60.0);
    // The untouched defaults are a centred Blue row with spacing 1 and all axes locked, so the
    // first of three goes to z = -1 and loses its x and y.
    EXPECT_EQ(Places(g)[0], glm::vec3(0, 0, -1));
}

// The fixture supplies the content folder that Write fills and InstantiateTemplate reads.
class GridContent : public test::ContentFixture {};

TEST_F(GridContent, FieldsAreAuthoredByName) {
    Write("templates/Row", {{"objects",
                             {{{"id", 1},
                               {"name", "Row"},
                               {"components",
                                {{{"type", "SimpleObjectGrid"},
                                  {"fields",
                                   {{"direction", "Red"},
                                    {"lockedAxis", "BlueGreen"},
                                    {"alignment", "Sided"},
                                    {"spacing", 2.5},
                                    {"flip", true},
                                    {"prefix", "Meter"},
                                    {"workInPlayMode", true}}}}}}},
                              {{"id", 2}, {"parent", 1}, {"name", "A"}},
                              {{"id", 3}, {"parent", 1}, {"name", "B"}}}}});
    SceneObject& row = InstantiateTemplate("templates/Row");
    Grid& g = *row.GetComponent<Grid>();
    EXPECT_EQ(g.direction, Grid::GridDirection::Red);
    EXPECT_EQ(g.lockedAxis, Grid::LockedAxis::BlueGreen);
    g.OnEditFrame();
    EXPECT_EQ(row.Name(), "Meter [Red Grid]");
    // B is child 1 of a sided, flipped row: 0 - 1 * 2.5 = -2.5.
    EXPECT_EQ(row.FindChild("B")->GetTransform().LocalPosition(), glm::vec3(-2.5f, 0, 0));
}

}  // namespace
}  // namespace bb::game
