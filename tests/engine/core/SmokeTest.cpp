/*
 * Checks that an object made in the context's world keeps its name.
 */
#include <gtest/gtest.h>
#include "engine/core/Context.h"
#include "engine/core/FrameLoop.h"
TEST(Smoke, Builds) { bb::SceneObject& o = bb::Ctx().world.CreateObject("a"); EXPECT_EQ(o.Name(), "a"); }
