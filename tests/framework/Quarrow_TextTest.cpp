// Texts: IntToString, the HUD flag through the table, the stream and the
// table.

#include <gtest/gtest.h>

#include "Core_File.h"
#include "FrameworkTestSupport.h"
#include "ObjectTestSupport.h"
#include "Quarrow_Text.h"

namespace {

using Core::SmartPointer;
using FrameworkTest::RunCode;
using Quarrow::Text;

TEST(TextTest, IntToStringWritesPlainDecimals) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
    // It has no positive counterpart in 32 bits, so a conversion that simply negates would
    // overflow on it.
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{0, "0"}, {-42, "-42"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& entry : cases)
        EXPECT_EQ(Quarrow::IntToString(entry.n), entry.text);
}

TEST(TextTest, SetHUDObjectTakesNilAsFalseAndNothingAsNoChange) {
    SmartPointer<Text> text = new ("Quarrow_TextTest", __LINE__) Text("0");
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    text->PushToScript(state);
    lua_setglobal(state, "text");
    // Lua tells a missing argument from an explicit nil. The empty call must leave the true set
    // just before it, while the nil in the next script must clear it.
    EXPECT_TRUE(RunCode(state, "text:SetHUDObject(true) text:SetHUDObject() assert(text:IsHUDObject())"));
    EXPECT_TRUE(RunCode(state, "text:SetHUDObject(nil) assert(not text:IsHUDObject())"));
    EXPECT_TRUE(RunCode(state, "text:SetText('12') assert(text:GetText() == '12')"));
    // Clears the global so that the main state no longer refers to this test's object.
    lua_pushnil(state);
    lua_setglobal(state, "text");
}

TEST(TextTest, StreamsKeepTheTextAndNameTheDefaultFont) {
    SmartPointer<Text> text = new ("Quarrow_TextTest", __LINE__) Text("Score 10");
    text->GetRenderText()->SetHUDObject(true);
    const std::vector<uint8_t> bytes = ObjectTest::SavedBytes(*text);
    // The stream ends in four bytes, the 11 characters of the font name and one last byte, 16 in
    // all. The range leaves out the last byte and substr(4) skips the first four.
    const std::string tail(bytes.end() - 16, bytes.end() - 1);
    EXPECT_EQ(tail.substr(4), "DefaultFont");
    SmartPointer<Text> loaded = ObjectTest::RoundTrip(*text);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetText(), "Score 10");
    EXPECT_TRUE(loaded->GetRenderText()->IsHUDObject());
    // Saving the loaded copy again also covers stored state that the getters above do not read.
    EXPECT_EQ(ObjectTest::SavedBytes(*loaded), bytes);

    Core::MemoryFile sync;
    text->NetworkSyncSend(sync);
    // Built without a text, so the string checked below has to come from the synced bytes.
    SmartPointer<Text> replica = new ("Quarrow_TextTest", __LINE__) Text();
    Core::MemoryFile received(sync.GetData(), sync.GetSize());
    replica->NetworkSyncReceive(received);
    EXPECT_EQ(replica->GetText(), "Score 10");
    EXPECT_EQ(SmartPointer<Text>(text->Clone())->GetText(), "Score 10");
}

TEST(TextTest, TheTableFollowsTheGameObjectTable) {
    const std::vector<std::string> names = ObjectTest::MethodNames(Text::scriptMethods.data());
    // 106 entries, 0 to 105, come before the seven compared last, which makes 113. A method added
    // to the table ahead of them shifts these indices; the assertion stops the test before a
    // shorter table is indexed.
    ASSERT_EQ(names.size(), 113u);
    EXPECT_EQ(names[1], "AddManagedObject");
    EXPECT_EQ(names[105], "GetNetworkOwner");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 106, names.end()),
              (std::vector<std::string>{"SaveNetworkData", "LoadNetworkData", "SetText", "GetText",
                                        "SetHUDObject", "IsHUDObject", "Clone"}));
}

}  // namespace
