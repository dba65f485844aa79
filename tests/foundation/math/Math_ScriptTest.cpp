/*
 * Runs Lua scripts against the shape classes registered by the engine, and calls the C++ helpers
 * that read points, vectors and colours from Lua tables. The fixture builds a fresh interpreter
 * for a test, registers the classes and loads a small prelude; a script then reports a mismatch by
 * raising an error, which Run turns into a test failure. The scripts check result codes, how many
 * values a method returns, and that results are separate copies. They also cover wrong arguments,
 * foreign self values and garbage collection.
 */
#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include "Math_Color.h"
#include "Math_LineSegment2D.h"
#include "Math_Script.h"
#include "Math_Vector2D.h"

namespace {

// Stands in for the game's scripts: the creators of point, vector and colour
// tables, and a check that reports what differs.
const char* const kScriptPrelude = R"(
function CreatePoint() return { class = "Point2D" } end
function CreateVector() return { class = "Vector2D" } end
function CreateColor() return { class = "Color" } end

function expect(actual, expected, what)
  if actual ~= expected then
    error(what .. ": expected " .. tostring(expected) .. ", got " .. tostring(actual), 2)
  end
end

function expectPoint(point, x, y, what)
  expect(type(point), "table", what .. " type")
  expect(point.class, "Point2D", what .. " class")
  expect(point.X, x, what .. " X")
  expect(point.Y, y, what .. " Y")
end

function P(x, y) return { X = x, Y = y } end

-- How many results a call gave.
function count(...) return select("#", ...) end
)";

// Tests share no Lua state, so globals and changed metatables of one test can't reach another.
class MathScript : public ::testing::Test {
protected:
    // The order matters: the prelude and the scripts use standard functions such as error and
    // select, so the libraries are opened first. The prelude goes through Run, so a mistake in it
    // is reported as a failure with its message.
    MathScript() : state(luaL_newstate()) {
        luaL_openlibs(state);
        Math::RegisterScriptClasses(state);
        Run(kScriptPrelude);
    }
    // Closing the state also finalises the script values that are still alive.
    ~MathScript() override { lua_close(state); }

    // Returns void because the ASSERT macros need it. A failed assertion leaves Run but not the
    // calling test, which carries on with its next statement.
    void Run(const char* code) {
        // A non-zero status means the chunk didn't compile or raised an error, and the message is
        // then on top of the stack.
        const int status = luaL_dostring(state, code);
        ASSERT_EQ(status, 0) << lua_tostring(state, -1);
        // Drops whatever the chunk returned. It also clears values the test pushed before the
        // call, so a test has to push its own after Run.
        lua_settop(state, 0);
    }

    // A global that is missing or not a number reads as 0, so a mistyped name doesn't fail by
    // itself.
    double Number(const char* global) {
        lua_getglobal(state, global);
        // The value is copied out before the pop, which keeps the stack at its earlier height.
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    // Owned by the fixture: created in the constructor and closed in the destructor.
    lua_State* state;
};

// P makes tables without a class field, while expectPoint demands one, so arguments may be plain
// tables and results have to come from the prelude's creators.
TEST_F(MathScript, SegmentsClassifyThroughTheirTable) {
    // Segments 0.05 apart count as one line with code 19, and 0.5 apart as parallel with code 20;
    // Alligned is stricter and refuses the 0.05. Another segment can be given as an object or as
    // two points. Outputs that don't apply are still returned, as zero points or a zero segment,
    // so callers must look at the code first. Segment angles are in radians, unlike those of rays
    // and lines.
    Run(R"(
      local a = LineSegment2D.New(P(0, 0), P(10, 0))
      local close = LineSegment2D.New(P(0, 0.05), P(10, 0.05))
      local code, point, overlap = a:ClassifyToLineSegment(close)
      expect(code, 19, "near line")
      expectPoint(point, 0, 0, "unset point")
      expectPoint(overlap:GetPointA(), 0, 0, "overlap A")
      expectPoint(overlap:GetPointB(), 10, 0, "overlap B")

      code, point, overlap = a:ClassifyToLineSegment(P(0, 0.5), P(10, 0.5))
      expect(code, 20, "parallel apart")
      expectPoint(overlap:GetPointA(), 0, 0, "overlap of 20")

      code, point = LineSegment2D.New(P(0, 0), P(2, 0)):ClassifyToLineSegment(P(1, -1), P(1, 1))
      expect(code, 0, "crossing")
      expectPoint(point, 1, 0, "crossing point")

      local unit = Circle2D.New(P(0, 0), 1)
      local first, second
      code, first, second = LineSegment2D.New(P(-5, 0), P(5, 0)):ClassifyToCircle(unit)
      expect(code, 15, "through the circle")
      expectPoint(first, -1, 0, "first")
      expectPoint(second, 1, 0, "second")
      code, first, second = LineSegment2D.New(P(0, 0), P(5, 0)):ClassifyToCircle(unit)
      expect(code, 14, "from the centre")
      expectPoint(first, 1, 0, "one point")
      expectPoint(second, 0, 0, "no second point")

      local touches, at = LineSegment2D.New(P(-5, 1), P(5, 1)):Tangent(unit)
      expect(touches, true, "tangent")
      expectPoint(at, 0, 1, "tangent point")

      code, point, overlap = LineSegment2D.New(P(-5, 0), P(5, 0)):ClassifyToRay(Ray2D.New(P(0, 0), P(1, 0)))
      expect(code, 19, "segment on ray")
      expectPoint(overlap:GetPointA(), 5, 0, "ray overlap A")
      expectPoint(overlap:GetPointB(), 0, 0, "ray overlap B")

      code, point = LineSegment2D.New(P(0, -1), P(0, 1)):ClassifyToLine(Line2D.New(P(-5, 0), P(1, 0)))
      expect(code, 0, "segment across line")
      expectPoint(point, 0, 0, "line point")

      local up = LineSegment2D.New(P(3, 3), P(3, 8))
      expect(a:Perpendicular(up), true, "perpendicular")
      expect(a:Parallel(up), false, "not parallel")
      expect(a:Alligned(LineSegment2D.New(P(20, 0), P(30, 0))), true, "aligned")
      expect(a:Alligned(close), false, "parallel but not aligned")
      expect(math.abs(a:AngleBetween(up) - math.pi / 2) < 1e-6, true, "angle in radians")
      expect(a.Aligned, nil, "only the old spelling")
    )");
}

TEST_F(MathScript, SegmentAccessorsWorkOnTheScriptsOwnCopy) {
    Math::LineSegment2D* engineCopy = new Math::LineSegment2D({1, 2}, {3, 4});
    // Leaves one value on the stack, which lua_setglobal takes off again.
    engineCopy->PushToScript(state);
    lua_setglobal(state, "pushed");
    // The engine's object is gone before the script reads pushed, so the script value can't be a
    // pointer to it.
    delete engineCopy;
    // Changing overlap and then repeating the call shows that neither the source segment nor a
    // later result shares its storage.
    Run(R"(
      expectPoint(pushed:GetPointA(), 1, 2, "pushed A")
      pushed:SetPointA(P(-1, -2))
      pushed:SetPointB(P(5, 6))
      expectPoint(pushed:GetPointA(), -1, -2, "changed A")
      expectPoint(pushed:GetPointB(), 5, 6, "changed B")

      -- Results are new values: changing one leaves its source alone.
      local a = LineSegment2D.New(P(0, 0), P(10, 0))
      local _, _, overlap = a:ClassifyToLineSegment(P(2, 0), P(5, 0))
      overlap:SetPointA(P(7, 7))
      local _, _, again = a:ClassifyToLineSegment(P(2, 0), P(5, 0))
      expectPoint(again:GetPointA(), 2, 0, "fresh overlap")
      expectPoint(a:GetPointA(), 0, 0, "source")
    )");
}

TEST_F(MathScript, CirclesClassifyThroughTheirTable) {
    // The codes follow from the distance between centres. With radii 5 and 1 and distance 1, below
    // 5 - 1 = 4, the outer circle gets 26 and the inner one 3. Radii 1 and 1 at distance 2 touch
    // outside (28), at distance 3 they are apart (2), and radii 2 and 1 at distance 1 = 2 - 1
    // touch inside at (2, 0) with 27. The other circle may be given as an object or as a centre
    // and a radius.
    Run(R"(
      local c = Circle2D.New(P(0, 0), 5)
      expectPoint(c:GetCenter(), 0, 0, "centre")
      expect(c:GetRadius(), 5, "radius")

      local code, first, second = c:ClassifyToCircle(Circle2D.New(P(1, 0), 1))
      expect(code, 26, "containing")
      code = Circle2D.New(P(1, 0), 1):ClassifyToCircle(c)
      expect(code, 3, "inside")
      code, first = Circle2D.New(P(0, 0), 1):ClassifyToCircle(P(2, 0), 1)
      expect(code, 28, "touching outside")
      expectPoint(first, 1, 0, "outer touch")
      code = Circle2D.New(P(0, 0), 1):ClassifyToCircle(P(3, 0), 1)
      expect(code, 2, "apart")
      code, first = Circle2D.New(P(0, 0), 2):ClassifyToCircle(Circle2D.New(P(1, 0), 1))
      expect(code, 27, "touching inside")
      expectPoint(first, 2, 0, "inner touch")

      local unit = Circle2D.New(P(0, 0), 1)
      code, first, second = unit:ClassifyToLineSegment(LineSegment2D.New(P(-5, 0), P(5, 0)))
      expect(code, 15, "segment through")
      expectPoint(first, -1, 0, "first")
      expectPoint(second, 1, 0, "second")

      c:SetCenter(P(4, -4))
      c:SetRadius(2.5)
      expectPoint(c:GetCenter(), 4, -4, "new centre")
      expect(c:GetRadius(), 2.5, "new radius")
    )");
}

TEST_F(MathScript, RaysClassifyThroughTheirTable) {
    // ClassifyToRay gives four results whatever the code: for 22 the segment is filled and the ray
    // slot holds an object with a zero origin. GetDirection returns a vector table, not a point
    // table, though a plain P table is accepted when setting one. In the overlap with a segment,
    // point A is the segment's end at (5, 0).
    Run(R"(
      local r = Ray2D.New(P(0, 0), P(1, 0))
      local code, point, segment, ray = r:ClassifyToRay(Ray2D.New(P(5, 0), P(-1, 0)))
      expect(code, 22, "facing")
      expectPoint(segment:GetPointA(), 0, 0, "between A")
      expectPoint(segment:GetPointB(), 5, 0, "between B")
      expectPoint(ray:GetOrigin(), 0, 0, "no ray for 22")

      code, point, segment, ray = r:ClassifyToRay(Ray2D.New(P(5, 0), P(1, 0)))
      expect(code, 23, "same way")
      expectPoint(ray:GetOrigin(), 5, 0, "forward origin")
      local direction = ray:GetDirection()
      expect(direction.class, "Vector2D", "direction class")
      expect(direction.X, 1, "direction X")
      expect(direction.Y, 0, "direction Y")

      local unit = Circle2D.New(P(0, 0), 1)
      local first, second
      code, first, second = Ray2D.New(P(-5, 0), P(1, 0)):ClassifyToCircle(unit)
      expect(code, 15, "ray through circle")
      expectPoint(first, -1, 0, "first")
      expectPoint(second, 1, 0, "second")
      local touches, at = Ray2D.New(P(-5, 1), P(1, 0)):Tangent(unit)
      expect(touches, true, "ray tangent")
      expectPoint(at, 0, 1, "touch")

      expect(r:Perpendicular(Ray2D.New(P(1, 1), P(0, 3))), true, "perpendicular")
      expect(r:Parallel(Ray2D.New(P(1, 1), P(-2, 0))), true, "parallel")
      expect(math.abs(r:AngleBetween(Ray2D.New(P(1, 1), P(0, 3))) - 90) < 1e-4, true, "angle in degrees")

      local overlap
      code, point, overlap = r:ClassifyToLineSegment(LineSegment2D.New(P(-5, 0), P(5, 0)))
      expect(code, 19, "segment on the ray")
      expectPoint(overlap:GetPointA(), 5, 0, "overlap A")
      code, point = Ray2D.New(P(3, 2), P(0, -1)):ClassifyToLine(Line2D.New(P(0, 0), P(1, 0)))
      expect(code, 0, "ray onto line")
      expectPoint(point, 3, 0, "line crossing")

      r:SetOrigin(P(2, 3))
      r:SetDirection({ X = 0, Y = -1 })
      expectPoint(r:GetOrigin(), 2, 3, "new origin")
      expect(r:GetDirection().Y, -1, "new direction")
    )");
}

TEST_F(MathScript, LinesClassifyThroughTheirTable) {
    // Where ClassifyToLine stands inside the argument list of expect, Lua cuts its results down to
    // the first, so the code alone is compared. The segment at x = -8 is crossed behind the line's
    // point, as a line has no start. Perpendicular, Parallel and AngleBetween accept lines and
    // rays alike, and the angle is in degrees.
    Run(R"(
      local l = Line2D.New(P(0, 0), P(1, 0))
      local code, point = l:ClassifyToLine(Line2D.New(P(3, -1), P(0, 1)))
      expect(code, 0, "crossing lines")
      expectPoint(point, 3, 0, "crossing")
      expect(l:ClassifyToLine(Line2D.New(P(0, 1), P(2, 0))), 20, "parallel")
      expect(l:ClassifyToLine(Line2D.New(P(5, 0), P(-1, 0))), 19, "same line")

      local unit = Circle2D.New(P(0, 0), 1)
      local first, second
      code, first, second = Line2D.New(P(-5, 0), P(1, 0)):ClassifyToCircle(unit)
      expect(code, 0, "line through circle")
      expectPoint(first, -1, 0, "first")
      expectPoint(second, 1, 0, "second")
      local touches, at = Line2D.New(P(7, 1), P(1, 0)):Tangent(unit)
      expect(touches, true, "tangent")
      expectPoint(at, 0, 1, "touch")

      code, point = l:ClassifyToRay(Ray2D.New(P(3, 2), P(0, 1)))
      expect(code, 1, "ray pointing away")
      code, point = l:ClassifyToLineSegment(LineSegment2D.New(P(-8, -1), P(-8, 3)))
      expect(code, 0, "segment across")
      expectPoint(point, -8, 0, "segment crossing")

      expect(l:Perpendicular(Line2D.New(P(0, 0), P(0, 2))), true, "perpendicular line")
      expect(l:Perpendicular(Ray2D.New(P(0, 0), P(0, 2))), true, "perpendicular ray")
      expect(l:Parallel(Ray2D.New(P(0, 0), P(1, 1))), false, "not parallel")
      expect(math.abs(l:AngleBetween(Ray2D.New(P(0, 0), P(1, 1))) - 45) < 1e-4, true, "angle")

      l:SetPoint(P(1, 1))
      l:SetDirection({ X = 2, Y = 3 })
      expectPoint(l:GetPoint(), 1, 1, "new point")
      expect(l:GetDirection().X, 2, "new direction")
    )");
}

// The rule for scripts is that a bad call returns nothing and raises no error, and a setter called
// that way leaves the old value in place.
TEST_F(MathScript, MissingOrWrongArgumentsGiveNoResults) {
    // count tells no result from a nil result: a method that returned nil would give 1. The
    // related shapes are refused too, so a line doesn't pass for a ray even though both are built
    // from a point and a direction. The last two calls use a dot instead of a colon, which lets
    // the script choose self freely or leave it out.
    Run(R"(
      local a = LineSegment2D.New(P(1, 2), P(3, 4))
      local c = Circle2D.New(P(0, 0), 1)
      local r = Ray2D.New(P(0, 0), P(1, 0))
      local l = Line2D.New(P(0, 0), P(1, 0))

      expect(count(a:SetPointA()), 0, "SetPointA")
      expect(count(a:SetPointA(5)), 0, "SetPointA number")
      expectPoint(a:GetPointA(), 1, 2, "A unchanged")
      expect(count(a:ClassifyToLineSegment()), 0, "ClassifyToLineSegment")
      expect(count(a:ClassifyToLineSegment(P(1, 1))), 0, "one point")
      expect(count(a:Perpendicular(c)), 0, "Perpendicular of a circle")
      expect(count(a:Alligned()), 0, "Alligned")
      expect(count(a:ClassifyToCircle(a)), 0, "ClassifyToCircle of a segment")
      expect(count(a:Tangent()), 0, "Tangent")
      expect(count(a:ClassifyToRay(l)), 0, "ClassifyToRay of a line")
      expect(count(a:ClassifyToLine(r)), 0, "ClassifyToLine of a ray")

      expect(count(c:SetRadius()), 0, "SetRadius")
      expect(count(c:SetRadius("wide")), 0, "SetRadius text")
      expect(c:GetRadius(), 1, "radius unchanged")
      expect(count(c:ClassifyToCircle(P(1, 1))), 0, "point without radius")
      expect(count(c:ClassifyToLineSegment(r)), 0, "ClassifyToLineSegment of a ray")

      expect(count(r:SetDirection()), 0, "SetDirection")
      expect(r:GetDirection().X, 1, "direction unchanged")
      expect(count(r:ClassifyToRay(l)), 0, "ClassifyToRay of a line")
      expect(count(r:Perpendicular(l)), 0, "ray Perpendicular of a line")
      expect(count(l:ClassifyToRay(l)), 0, "line ClassifyToRay of a line")
      expect(count(l:Parallel(a)), 0, "line Parallel of a segment")

      -- A method of one class called on a value of another.
      expect(count(a.GetPointA(c)), 0, "foreign self")
      expect(count(a.GetPointA()), 0, "no self")
    )");
}

// Every method with a fitting argument gives its fixed number of results, and
// nothing when called on a value of another class.
TEST_F(MathScript, EachMethodGivesItsResultsOnlyOnItsOwnValues) {
    // A row holds the value, the method name, the argument and the number of results. The nil in a
    // getter's row still takes up index 3, so the count is read from index 4 by number. The
    // foreign value is a when the row belongs to c, and c otherwise. The setters in the table
    // change a and c once, and the two checks at the end expect those values, radius 2 and A at
    // (1, 0), so a foreign setter that wrote anyway would show up.
    Run(R"(
      local a = LineSegment2D.New(P(0, 0), P(10, 0))
      local c = Circle2D.New(P(0, 0), 1)
      local r = Ray2D.New(P(0, 0), P(1, 0))
      local l = Line2D.New(P(0, 0), P(1, 0))

      local calls = {
        { a, "GetPointA", nil, 1 }, { a, "SetPointA", P(1, 0), 0 },
        { a, "GetPointB", nil, 1 }, { a, "SetPointB", P(9, 0), 0 },
        { a, "ClassifyToLineSegment", a, 3 }, { a, "Perpendicular", a, 1 },
        { a, "Parallel", a, 1 }, { a, "Alligned", a, 1 }, { a, "AngleBetween", a, 1 },
        { a, "ClassifyToCircle", c, 3 }, { a, "Tangent", c, 2 },
        { a, "ClassifyToRay", r, 3 }, { a, "ClassifyToLine", l, 2 },

        { c, "GetCenter", nil, 1 }, { c, "SetCenter", P(0, 0), 0 },
        { c, "GetRadius", nil, 1 }, { c, "SetRadius", 2, 0 },
        { c, "ClassifyToCircle", c, 3 }, { c, "ClassifyToLineSegment", a, 3 },

        { r, "GetOrigin", nil, 1 }, { r, "SetOrigin", P(0, 1), 0 },
        { r, "GetDirection", nil, 1 }, { r, "SetDirection", P(1, 0), 0 },
        { r, "ClassifyToRay", r, 4 }, { r, "Perpendicular", r, 1 },
        { r, "Parallel", r, 1 }, { r, "AngleBetween", r, 1 },
        { r, "ClassifyToCircle", c, 3 }, { r, "Tangent", c, 2 },
        { r, "ClassifyToLineSegment", a, 3 }, { r, "ClassifyToLine", l, 2 },

        { l, "GetPoint", nil, 1 }, { l, "SetPoint", P(0, 2), 0 },
        { l, "GetDirection", nil, 1 }, { l, "SetDirection", P(1, 0), 0 },
        { l, "ClassifyToLine", l, 2 }, { l, "Perpendicular", r, 1 },
        { l, "Parallel", l, 1 }, { l, "AngleBetween", r, 1 },
        { l, "ClassifyToCircle", c, 3 }, { l, "Tangent", c, 2 },
        { l, "ClassifyToRay", r, 2 }, { l, "ClassifyToLineSegment", a, 2 },
      }
      for _, call in ipairs(calls) do
        local self, name, argument, results = call[1], call[2], call[3], call[4]
        local method = self[name]
        expect(type(method), "function", name)
        expect(count(method(self, argument)), results, name)
        local foreign = self == c and a or c
        expect(count(method(foreign, argument)), 0, name .. " on a foreign value")
      end
      expect(c:GetRadius(), 2, "radius after the foreign setters")
      expectPoint(a:GetPointA(), 1, 0, "A after the foreign setters")
    )");
}

TEST_F(MathScript, ConstructorsDefaultMissingArguments) {
    // A missing point, radius or direction becomes zero instead of an error. A ray made this way
    // has no direction until a script sets one.
    Run(R"(
      local a = LineSegment2D.New()
      expectPoint(a:GetPointA(), 0, 0, "default A")
      expectPoint(a:GetPointB(), 0, 0, "default B")
      local c = Circle2D.New(P(1, 2))
      expect(c:GetRadius(), 0, "default radius")
      local r = Ray2D.New()
      expect(r:GetDirection().X, 0, "default direction")
    )");
}

// Every value a script made, the results included, is finalised when it
// becomes garbage; a __gc called by hand on something else does nothing.
TEST_F(MathScript, CopiesAreCollected) {
    // The metatables sit in the registry under the class names, and the wrapper counts a value
    // before passing it to the real finaliser. The calls by hand use collect directly, so they
    // don't count. Work happens inside churn so that its locals are unreachable once it returns.
    // One round makes 1 overlap segment, 3 values for the ray call (the argument, the segment and
    // the ray), 1 circle and 1 line; with a and r that is 2 + 50 * 6 = 302.
    Run(R"(
      collected = 0
      for _, name in ipairs({ "LineSegment2D", "Circle2D", "Ray2D", "Line2D" }) do
        local metatable = debug.getregistry()[name]
        local collect = metatable.__gc
        expect(type(collect), "function", name .. " __gc")
        metatable.__gc = function(value)
          collected = collected + 1
          collect(value)
        end
        collect({})
        collect(LineSegment2D)
      end

      local function churn()
        local a = LineSegment2D.New(P(0, 0), P(10, 0))
        local r = Ray2D.New(P(0, 0), P(1, 0))
        for i = 1, 50 do
          a:ClassifyToLineSegment(P(2, 0), P(5, 0))
          r:ClassifyToRay(Ray2D.New(P(5, 0), P(1, 0)))
          Circle2D.New(P(i, 0), 1)
          Line2D.New(P(0, i), P(1, 0))
        end
      end
      churn()
      collectgarbage("collect")
      made = 2 + 50 * (1 + 3 + 1 + 1)
    )");
    // Equality covers both directions: fewer would mean a value was leaked or skipped, more that
    // one was made or finalised beyond the expected ones.
    EXPECT_EQ(Number("collected"), Number("made"));
}

TEST_F(MathScript, HelpersReadPointVectorAndColorTables) {
    // Has to come before the pushes below, as Run empties the stack.
    Run("point = { X = 1.5, Y = -2 }; color = { R = 0.25, G = 0.5, B = 0.75, A = 0 }");
    // The four pushes give fixed slots: the point table at 1, nil at 2, the colour table at 3 and
    // a number at 4.
    lua_getglobal(state, "point");
    lua_pushnil(state);
    lua_getglobal(state, "color");
    lua_pushnumber(state, 5);
    ASSERT_EQ(lua_gettop(state), 4);

    Math::Point2D point;
    // The helper returns a reference to the object it was given, so a call can be used directly as
    // an argument.
    EXPECT_EQ(&LuaToPoint2D(point, state, 1), &point);
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(point.y, -2.0f);
    // Starting from 9 proves that the helper writes both components, also in the nil case below,
    // where they become 0 instead of keeping their old values.
    Math::Vector2D vector(9, 9);
    LuaToVector2D(vector, state, 1);
    EXPECT_EQ(vector.x, 1.5f);
    EXPECT_EQ(vector.y, -2.0f);
    LuaToVector2D(vector, state, 2);
    EXPECT_EQ(vector.x, 0.0f);
    EXPECT_EQ(vector.y, 0.0f);
    point.Set(9, 9);
    LuaToPoint2D(point, state, 4);
    EXPECT_EQ(point.x, 0.0f);

    Math::Color color;
    LuaToColor(color, state, 3);
    EXPECT_EQ(color.r, 0.25f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 0.75f);
    // An alpha of 0 in the table is kept and isn't mistaken for a missing one.
    EXPECT_EQ(color.a, 0.0f);
    // A value that isn't a table gives alpha 1, not 0, so the fallback differs from the zeros used
    // for points and vectors.
    LuaToColor(color, state, 4);
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.a, 1.0f);

    // Relative indices count from the top, and the stack is left as it was.
    LuaToColor(color, state, -2);
    // With four values on the stack, -2 is slot 3. A helper that pushed a field before working out
    // the slot would look up the next field in the wrong place.
    EXPECT_EQ(color.b, 0.75f);
    // The point was zeroed by the read of slot 4, so 1.5 can come only from this call, where -4 is
    // slot 1.
    LuaToPoint2D(point, state, -4);
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(lua_gettop(state), 4);
}

// Wraps the helper as a Lua function so that a script can call it under pcall. A bad field raises
// a Lua error that doesn't return here, and without a protected call around it Lua would end the
// program.
int ReadPointArgument(lua_State* state) {
    Math::Point2D point;
    LuaToPoint2D(point, state, 1);
    return 0;
}

TEST_F(MathScript, HelpersRaiseTheArgumentErrorForABadField) {
    lua_pushcfunction(state, &ReadPointArgument);
    lua_setglobal(state, "readPoint");
    // Unlike a value that isn't a table, a table with a missing or unusable field is an error. The
    // fourth argument of string.find turns off patterns, so the text is matched literally. The
    // string "3" passes because Lua converts numeric text, while "left" can't be converted.
    Run(R"(
      local ok, message = pcall(readPoint, { X = 1 })
      expect(ok, false, "missing Y")
      expect(string.find(message, "number expected, got nil", 1, true) ~= nil, true, message)
      ok, message = pcall(readPoint, { X = "left", Y = 2 })
      expect(ok, false, "text X")
      expect(pcall(readPoint, { X = "3", Y = 2 }), true, "numeric text is a number")
    )");
}

}  // namespace
