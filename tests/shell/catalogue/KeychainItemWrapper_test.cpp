/*
 * Tests the wrapper around one keychain item, addressed by identifier and access group, in a
 * KeychainStore kept in a file in a scratch folder. On a new item most fields read as empty data
 * and the comment reads as null. setObject writes the whole item at once, but only when the value
 * changes, while setFieldValue changes only the wrapper's copy until writeToKeychain is called.
 * Each open() builds a fresh wrapper, so reading through it shows what the store holds.
 */
#include "shell/catalogue/KeychainItemWrapper.h"

#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Field = KeychainItemWrapper::Field;

// Gives the byte form that stored items are compared against.
KeychainItem::Bytes bytes(const std::string& text) { return KeychainItem::Bytes(text.begin(), text.end()); }

class KeychainItemWrapperTest : public ::testing::Test {
protected:
    KeychainItemWrapper open() { return KeychainItemWrapper("mallora_iphone_en", "group.m", store); }
    std::optional<KeychainItem> stored() const { return store.findItem("mallora_iphone_en", "group.m"); }

    ScratchDir dir;
    // Declared after dir, so the folder exists before the store opens its file in it.
    KeychainStore store { dir.path() + "/keychain.sqlite" };
};

TEST_F(KeychainItemWrapperTest, NewItemReadsEmptyFieldsAndNoCommentAndWritesNothing)
{
    KeychainItemWrapper item = open();
    EXPECT_TRUE(item.objectForKey(Field::Label).isData());
    EXPECT_EQ(item.stringForKey(Field::Label), "");
    EXPECT_EQ(item.stringForKey(Field::Description), "");
    EXPECT_EQ(item.stringForKey(Field::ValueData), "");
    EXPECT_TRUE(item.objectForKey(Field::Comment).isNull());
    // An empty Description reads as time 0.
    EXPECT_EQ(item.timeForKey(Field::Description), 0.0);
    // An empty ValueData reads as false.
    EXPECT_FALSE(item.boolForKey(Field::ValueData));
    EXPECT_FALSE(stored());
}

TEST_F(KeychainItemWrapperTest, SettingOneFieldWritesTheWholeItem)
{
    KeychainItemWrapper item = open();
    ASSERT_TRUE(item.setObject("https://shop.example/", Field::Label));

    auto saved = stored();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->label, bytes("https://shop.example/"));
    EXPECT_EQ(saved->description, bytes(""));
    EXPECT_EQ(saved->data, bytes(""));
    EXPECT_FALSE(saved->comment);

    ASSERT_TRUE(item.setObject("1", Field::ValueData));
    const KeychainItemWrapper again = open();
    EXPECT_EQ(again.stringForKey(Field::Label), "https://shop.example/");
    // The text "1" stored in ValueData reads as true.
    EXPECT_TRUE(again.boolForKey(Field::ValueData));
    const Value::Data image { 0, 0xff, 'P', 'N', 'G' };
    ASSERT_TRUE(item.setObject(Value(image), Field::Label));
    EXPECT_EQ(open().dataForKey(Field::Label), image);
}

// Another application rewrites the item behind this wrapper: a null or unchanged value must not
// write this wrapper's copy over it.
TEST_F(KeychainItemWrapperTest, NullOrUnchangedValueWritesNothing)
{
    KeychainItemWrapper item = open();
    ASSERT_TRUE(item.setObject("a", Field::Label));
    // Writing directly to the store makes the wrapper's copy differ from what is stored.
    ASSERT_TRUE(store.writeItem({ "mallora_iphone_en", "group.m", bytes("other app"), {}, {}, {} }));

    EXPECT_TRUE(item.setObject("a", Field::Label));
    EXPECT_TRUE(item.setObject(Value(), Field::Comment));
    // An empty Description equals the copy's empty value, so it counts as unchanged.
    EXPECT_TRUE(item.setObject("", Field::Description));
    EXPECT_EQ(stored()->label, bytes("other app"));

    // A changed value writes the wrapper's whole copy, replacing the other label.
    EXPECT_TRUE(item.setObject("b", Field::Label));
    EXPECT_EQ(stored()->label, bytes("b"));
}

TEST_F(KeychainItemWrapperTest, FieldsPutTogetherAreWrittenOnce)
{
    KeychainItemWrapper item = open();
    item.setFieldValue(Value(Value::Data { 1, 2, 3 }), Field::Label);
    item.setFieldValue("theme.zip", Field::Comment);
    // timeText formats with six decimals, so 1700000000.25 is stored as 1700000000.250000 and
    // still reads back as the same time.
    item.setFieldValue(KeychainItemWrapper::timeText(1700000000.25), Field::Description);
    // setFieldValue alone writes nothing to the store.
    EXPECT_FALSE(stored());

    ASSERT_TRUE(item.writeToKeychain());
    const KeychainItemWrapper read = open();
    EXPECT_EQ(read.dataForKey(Field::Label), (Value::Data { 1, 2, 3 }));
    EXPECT_EQ(read.stringForKey(Field::Comment), "theme.zip");
    EXPECT_EQ(read.stringForKey(Field::Description), "1700000000.250000");
    EXPECT_DOUBLE_EQ(read.timeForKey(Field::Description), 1700000000.25);
}

} // namespace
