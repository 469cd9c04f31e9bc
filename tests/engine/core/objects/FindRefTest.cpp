/*
 * Checks a reference that searches the world for its target when asked and keeps what it found
 * until that target is destroyed. Targets are made in the shared world, looked up by type or by
 * tag, then destroyed and flushed to see the reference go missing and search again. The null and
 * by-type expectations rely on no findable Target being left in the world beforehand.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/FindRef.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {
namespace {

class Target : public Component {
public:
    int id = 0;
};
class OtherTarget : public Component {};
// Registration runs during static initialisation, before any test adds these components.
const bool registered = TypeBuilder<Target>("FindRefTarget").Done() && TypeBuilder<OtherTarget>("FindRefOther").Done();

// Without a tag the object can be found only by its component type, which lets a test tell the two
// kinds of search apart.
Target& MakeTarget(const char* name, int id, const char* tag = nullptr) {
    SceneObject& o = Ctx().world.CreateObject(name);
    if (tag) o.SetTag(tag);
    Target& t = o.AddComponent<Target>();
    t.id = id;
    return t;
}

TEST(FindRef, FindsWhenMissingAndFindsAgainOnceTheTargetIsDestroyed) {
    (void)registered;
    World& world = Ctx().world;
    FindRef<Target> byType;
    FindRef<Target> byTag{ByTag{"Boss"}};
    // A search that finds nothing must not be remembered as final: the same two references find
    // the target created below.
    EXPECT_EQ(byType.Get(), nullptr);
    EXPECT_EQ(byTag.Get(), nullptr);

    Target& first = MakeTarget("first", 1, "Boss");
    EXPECT_TRUE(byType.Missing());  // Missing never searches
    EXPECT_EQ(byType.Get(), &first);
    EXPECT_EQ(byTag.Get(), &first);
    EXPECT_FALSE(byTag.Missing());

    world.Destroy(first.Object());
    world.FlushDestroyed();
    EXPECT_TRUE(byType.Missing());
    EXPECT_TRUE(byTag.Missing());
    EXPECT_EQ(byType.Get(), nullptr);

    // A successor (say, in a reloaded level) is picked up, even in the freed slot.
    Target& second = MakeTarget("second", 2, "Boss");
    EXPECT_EQ(byType.Get(), &second);
    EXPECT_EQ(byTag.Get(), &second);
}

TEST(FindRef, KeepsItsTargetWhileItLivesAndByTagTakesOnlyThatObject) {
    World& world = Ctx().world;
    Target& untagged = MakeTarget("untagged", 1);
    FindRef<Target> byType;
    EXPECT_EQ(byType.Get(), &untagged);

    FindRef<Target> byTag{ByTag{"Boss"}};
    SceneObject& wrongKind = world.CreateObject("wrong kind");
    wrongKind.SetTag("Boss");
    wrongKind.AddComponent<OtherTarget>();
    // An untagged Target exists at this point, so null also shows that a search by tag does not
    // fall back to one by type.
    EXPECT_EQ(byTag.Get(), nullptr);  // the tagged object holds no Target

    // A found target stays even when it stops being findable (deactivated).
    untagged.Object().SetActive(false);
    EXPECT_EQ(byType.Get(), &untagged);
}

TEST(FindRef, SetAndResetChooseTheTargetAndObjectsAreFoundByTag) {
    World& world = Ctx().world;
    Target& a = MakeTarget("a", 1);
    Target& b = MakeTarget("b", 2, "Boss");
    FindRef<Target> ref;
    // b was created after a, so getting b back shows that the set target is used.
    ref.Set(&b);
    EXPECT_EQ(ref.Get(), &b);
    // Missing although b is still alive: Reset forgets the target without touching the object.
    ref.Reset();
    EXPECT_TRUE(ref.Missing());

    FindRef<SceneObject> object{ByTag{"Boss"}};
    EXPECT_EQ(object.Get(), &b.Object());
    world.Destroy(b.Object());
    world.FlushDestroyed();
    EXPECT_TRUE(object.Missing());
    // The tag is given only after the old holder is gone, so the next Get has to search afresh and
    // see the tag as it is now.
    a.Object().SetTag("Boss");
    EXPECT_EQ(object.Get(), &a.Object());
}

}  // namespace
}  // namespace bb
