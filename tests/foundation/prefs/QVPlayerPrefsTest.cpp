/*
 * Exercises the stored preference wrappers against the raw engine store. A case seeds text or
 * numbers through engine::Prefs, works through a wrapper, then looks at the store, the cached
 * value or the captured log to see which side changed. Scalars, shared objects, lists and plain
 * values are covered in turn. Keys such as "ids" and "profile" are reused between cases, so each
 * test needs to start with an empty store.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/prefs/QVPlayerPrefs.h"
#include "tests/support/TestSupport.h"

using namespace QVUtils::QVPlayerPrefs;
using engine::Prefs;

namespace prefstest {
struct Profile {
    std::string name;
    int level = 0;
};
// Generates the JSON conversions, which have to sit in Profile's own namespace to be found by
// argument-dependent lookup. The namespace is a named one because a later test expects the type
// name prefstest::Profile in a warning.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Profile, name, level)
}  // namespace prefstest

namespace {

using prefstest::Profile;

TEST(QVPrefScalars, ReadOnceWriteThrough) {
    // The key exists, so the default of true is not used: the stored 2 is compared with 1 and
    // gives false. Only the absent key below falls back to its default.
    Prefs::SetInt("flag", 2);
    QVPrefBool flag("flag", true);
    EXPECT_FALSE(flag.Value());  // only 1 reads as true
    EXPECT_FALSE(QVPrefBool::GetBool("flag", true));
    EXPECT_TRUE(QVPrefBool::GetBool("absent", true));

    QVPrefInt count("count", 5);
    EXPECT_EQ(count.Value(), 5);
    // Reading the default must not write it back, so the key is still missing until a value is
    // set.
    EXPECT_FALSE(Prefs::HasKey("count"));
    count.Value(7);
    EXPECT_EQ(Prefs::GetInt("count"), 7);
    // A second wrapper has no cache yet, so getting 7 here instead of its default 5 shows that the
    // write reached the store.
    EXPECT_EQ(QVPrefInt("count", 5).Value(), 7);

    // Later reads come from the cache, not the store.
    Prefs::SetInt("count", 9);
    EXPECT_EQ(count.Value(), 7);
}

TEST(QVPrefScalars, WriteBeforeReadWins) {
    Prefs::SetString("name", "stored");
    Prefs::SetFloat("speed", 2.5f);
    QVPrefString name("name", "default");
    QVPrefFloat speed("speed", 1.0f);
    // Neither wrapper has been read yet. The first read after this write must not load the store
    // over it, nor fall back to the default.
    name.Value("written");
    speed.Value(0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "written");
    EXPECT_EQ(name.Value(), "written");
    EXPECT_FLOAT_EQ(speed.Value(), 0.25f);
}

TEST(QVPrefScalars, ConstructionLogsKeyAndDefault) {
    engine::LogCapture log(true);
    QVPrefBool b("muted", false);
    QVPrefFloat f("vol", 0.5f);
    ASSERT_EQ(log.lines().size(), 2u);
    // The bool default is printed with a capital letter, "False", and the float in its short form,
    // "0.5".
    EXPECT_EQ(log.lines()[0].message, "QVPrefBool: muted\nDefault:False");
    EXPECT_EQ(log.lines()[1].message, "QVPrefFloat: vol\nDefault:0.5");
}

TEST(QVPrefObjects, CleanReadsOnFirstUseAndSavesOnlyANewObject) {
    Prefs::SetString("profile", R"({"name":"Tom","level":3})");
    auto fallback = std::make_shared<Profile>(Profile{"none", 0});
    // Construction must leave the store unread: the text is replaced on the next line, and the
    // first Value() call has to see Ann, not Tom.
    QVPrefCClean<Profile> clean("profile", fallback);
    Prefs::SetString("profile", R"({"name":"Ann","level":4})");  // still unread
    auto value = clean.Value();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->name, "Ann");

    value->level = 10;
    // Assignment compares pointers, not contents. The level is already 10 in memory, yet the store
    // keeps 4 until SaveData is called.
    clean.Value(value);  // the same object: nothing saved
    EXPECT_EQ(Prefs::GetString("profile"), R"({"name":"Ann","level":4})");
    clean.SaveData();
    // The JSON library orders object keys by name, so "level" now comes before "name", unlike in
    // the seeded text.
    EXPECT_EQ(Prefs::GetString("profile"), R"({"level":10,"name":"Ann"})");
    clean.Value(std::make_shared<Profile>(Profile{"Zoe", 1}));
    EXPECT_EQ(QVPrefCDirty<Profile>("profile", fallback).Value()->name, "Zoe");
}

TEST(QVPrefObjects, UnreadableTextKeepsTheDefaultWithOneWarning) {
    Prefs::SetString("profile", "{not json");
    auto fallback = std::make_shared<Profile>(Profile{"none", 0});
    engine::LogCapture log(true);
    QVPrefCDirty<Profile> dirty("profile", fallback);
    QVPrefCClean<Profile> clean("profile", fallback);
    // Compares pointers: the caller gets the very fallback object back, not a copy of it.
    EXPECT_EQ(dirty.Value(), fallback);
    EXPECT_EQ(clean.Value(), fallback);
    int warnings = 0;
    for (const auto& l : log.lines())
        if (l.type == engine::LogType::Warning) {
            ++warnings;
            // Matches only the start of the message, since the text after the newline is the
            // exception's own wording.
            EXPECT_EQ(
                l.message.rfind("SetUpPref:\"profile\" of type prefstest::Profile caught exception:\n", 0),
                0u);
        }
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(Prefs::GetString("profile"), "{not json");
}

TEST(QVPrefObjects, EqualityIsIdentity) {
    auto shared = std::make_shared<Profile>();
    // The keys differ on purpose. a and b share one object and are equal, while c holds a separate
    // object with the same contents and is not.
    QVPrefCDirty<Profile> a("a", shared), b("b", shared), c("c", std::make_shared<Profile>());
    QVPrefCDirty<Profile> none1("n1", nullptr), none2("n2", nullptr);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(none1 == none2);
    EXPECT_TRUE(none1 != a);
}

TEST(QVPrefLists, AutosaveWritesEveryAddAndRemove) {
    QVPrefListClean<int> ids("ids", true);
    auto list = ids.Value();
    list->Add(3);
    EXPECT_EQ(Prefs::GetString("ids"), "[3]");
    list->AddRange(std::vector<int>{4, 5});
    EXPECT_EQ(Prefs::GetString("ids"), "[3,4,5]");
    // Insert, Set, Sort and Clear are list operations that raise nothing: nothing is saved.
    list->Insert(0, 1);
    list->Set(1, 9);
    list->Sort();
    EXPECT_EQ(Prefs::GetString("ids"), "[3,4,5]");
    // In memory the list went from [3,4,5] to [1,3,4,5], then [1,9,4,5], then [1,4,5,9] after
    // sorting. Removing index 0 saves the whole list, so the earlier silent edits reach the store
    // here too.
    list->RemoveAt(0);
    EXPECT_EQ(Prefs::GetString("ids"), "[4,5,9]");
    list->RemoveRange(1, 1);
    EXPECT_EQ(Prefs::GetString("ids"), "[4,9]");
    list->Clear();
    EXPECT_EQ(Prefs::GetString("ids"), "[4,9]");
    // A remove of an item not in the list changes nothing but still saves.
    EXPECT_FALSE(list->Remove(42));
    // Clear had emptied only the list in memory; the save raised by the failed Remove is what
    // replaces "[4,9]".
    EXPECT_EQ(Prefs::GetString("ids"), "[]");
    EXPECT_EQ(QVPrefListDirty<int>("ids", false).Value()->size(), 0u);
}

TEST(QVPrefLists, WithoutAutosaveOnlySaveDataOrANewListWrites) {
    Prefs::SetString("ids", "[1,2]");
    QVPrefListClean<int> ids("ids", false);
    auto list = ids.Value();
    list->Add(3);
    EXPECT_EQ(Prefs::GetString("ids"), "[1,2]");
    ids.Value(list);  // the same list: no save
    EXPECT_EQ(Prefs::GetString("ids"), "[1,2]");
    ids.SaveData();
    EXPECT_EQ(Prefs::GetString("ids"), "[1,2,3]");
    ids.Value(std::make_shared<QVUtils::EventList<int>>(std::vector<int>{7}));
    EXPECT_EQ(Prefs::GetString("ids"), "[7]");
}

TEST(QVPrefLists, UnreadableOrNullTextReadsAsAnEmptyList) {
    struct Case {
        const char* stored;
        int warnings;
    };
    // "garbage" fails to parse and ["x"] parses but holds no int, so both warn. A stored null is
    // accepted quietly as no list.
    for (const Case& c : {Case{"garbage", 1}, Case{"null", 0}, Case{"", 0}, Case{"[\"x\"]", 1}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetString("ids", c.stored);
        engine::LogCapture log(true);
        QVPrefListDirty<int> ids("ids", true);
        // The pointer is checked first: callers must get a real empty list, never a null one.
        EXPECT_TRUE(ids.Value() && ids.Value()->empty());
        int warnings = 0;
        for (const auto& l : log.lines())
            if (l.type == engine::LogType::Warning) {
                ++warnings;
                EXPECT_NE(l.message.find("SetUpPref:\"ids\" of type int"), std::string::npos);
            }
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(QVPrefLists, AListOutlivingItsPreferenceStopsSaving) {
    // Declared outside the block so that the list is still held after its preference is destroyed.
    std::shared_ptr<QVUtils::EventList<int>> list;
    {
        QVPrefListClean<int> ids("ids", true);
        list = ids.Value();
    }
    // Raises the add event with the preference gone. The list must no longer reach it, so no key
    // appears.
    list->Add(1);
    EXPECT_FALSE(Prefs::HasKey("ids"));
}

TEST(QVPrefValues, ValueTwinsHoldCopies) {
    QVPrefSClean<int> level("level", 3);
    EXPECT_EQ(level.Value(), 3);
    level.Value(4);
    // Reads through a new wrapper, so 4 can only have come from the store; its own default is 0.
    EXPECT_EQ(QVPrefSDirty<int>("level", 0).Value(), 4);
}

}  // namespace
