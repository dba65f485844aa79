/*
 * Checks that a physics engine can be constructed and destroyed alone.
 */
#include <gtest/gtest.h>
#include "Physics_Engine.h"
TEST(Smoke, Builds) { Physics2D::PhysicsEngine engine; }
