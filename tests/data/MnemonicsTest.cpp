/*
 * Tests the list of text substitutions: loading and saving it as JSON, the preset for a first
 * start, lookups, edits, moves and the announcements they send. The list is a singleton and its
 * unsaved mark is kept in the global preferences, so the fixture resets the list and points it to
 * a fresh folder for each test. Tests read the state back through small helpers that convert
 * entries to pairs of UTF-8 strings. Action slots are connected to a local log and disconnected
 * before that log goes out of scope.
 */
#include "data/Mnemonics.h"

#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A substitution list with a settings store of its own; per test a fresh folder.
class MnemonicsTest : public ::testing::Test {
protected:
    MnemonicsTest()
    {
        // Static, because the preferences created below live on across tests and their folder must
        // do so too.
        static TempDir prefsDir;
        // Created once and then shared, so a preference set by one test is still set in the next.
        // Tests that depend on the language set it themselves.
        if (mainPrefs == nullptr) {
            mainPrefs = new PreferenceManager((prefsDir / "prefs.pref").string());
        }
        list.clear();
        // The new folder holds no list file yet, which is what a first start looks like.
        list.setCurPath(dir.path());
    }

    bool dirty() const { return mainPrefs->GetPrefBool(PREFID_MNEMONICS_DIRTY); }

    std::vector<std::pair<std::string, std::string>> entries() const
    {
        std::vector<std::pair<std::string, std::string>> result;
        for (const Mnemonic& m : list.getMnemonics()) {
            result.emplace_back(m.getMnemonic().utf8_string(), m.getText().utf8_string());
        }
        return result;
    }

    // Replaces the whole list and leaves it unmarked, even after earlier edits. Tests that need an
    // unsaved change add one entry afterwards.
    void fill(const std::vector<std::string>& abbreviations)
    {
        Mnemonics::MnemonicList items;
        for (const std::string& a : abbreviations) {
            items.emplace_back(a, "text " + a);
        }
        list.setMnemonics(items);
    }

    TempDir dir;
    Mnemonics& list = Mnemonics::getInstance();
};

/// Records the order of the actions.
struct ActionLog {
    std::vector<MnemonicsAction> seen;
    // Each slot ignores its data and notes only which action called it.
    SlotResult removed(MnemonicsActionSlotData) { return add(MnemonicsAction::MNEMONIC_REMOVED); }
    SlotResult set(MnemonicsActionSlotData) { return add(MnemonicsAction::MNEMONICS_SET); }
    SlotResult moved(MnemonicsActionSlotData) { return add(MnemonicsAction::MNEMONIC_MOVED); }
    SlotResult add(MnemonicsAction action)
    {
        seen.push_back(action);
        // Lets the remaining slots run as well.
        return SlotResult::NEXT_SLOT;
    }
};

}  // namespace

TEST_F(MnemonicsTest, FirstStartLoadsTheBuiltInPresetInGerman)
{
    EXPECT_EQ(Mnemonics::presetMarvikTosh.size(), 476u);
    mainPrefs->ChangePref(PREFID_LANGUAGE, LANGID_DE);
    ActionLog log;
    list.connectMnemonicsAction(MnemonicsAction::MNEMONICS_SET, &ActionLog::set, &log);
    // Set beforehand to show that a successful load takes the mark away.
    mainPrefs->ChangePref(PREFID_MNEMONICS_DIRTY, true);
    // No file exists in the folder, so the built-in preset is used. Nine entries replace the list
    // with one single announcement.
    ASSERT_TRUE(list.load());
    list.disconnect(MnemonicsAction::MNEMONICS_SET, &ActionLog::set, &log);
    ASSERT_EQ(list.size(), 9);
    std::vector<std::string> abbreviations;
    for (const Mnemonic& m : list.getMnemonics()) {
        abbreviations.push_back(m.getMnemonic().utf8_string());
    }
    EXPECT_EQ(abbreviations,
              (std::vector<std::string>{"u", "uu", "i", "b", "v", "q", "w", "p", "a"}));
    EXPECT_EQ(list.getText("a"), wxString::FromUTF8("ähm <-- Zögerungslaut"));
    EXPECT_EQ(log.seen, std::vector<MnemonicsAction>{MnemonicsAction::MNEMONICS_SET});
    EXPECT_FALSE(dirty());
}

TEST_F(MnemonicsTest, FirstStartInAnotherLanguageStartsWithNoSubstitutions)
{
    // "a" and "i" are words there: typing "in a small village" must stay as it is.
    for (const char* language : {"en", "fr", "es", "pt", "tr", "NONE"}) {
        SCOPED_TRACE(language);
        // An entry put in first shows that the load really empties the list rather than leaving it
        // empty.
        fill({"x"});
        mainPrefs->ChangePref(PREFID_LANGUAGE, wxString(language));
        ASSERT_TRUE(list.load());
        EXPECT_EQ(list.size(), 0);
        EXPECT_TRUE(list.getText("a").empty());
    }
    // Once a list was written, every start loads it, whatever the language.
    fill({"x"});
    // From here on a file exists and wins over the preset, so switching to German still yields the
    // single saved entry.
    ASSERT_TRUE(list.save());
    mainPrefs->ChangePref(PREFID_LANGUAGE, LANGID_DE);
    ASSERT_TRUE(list.load());
    EXPECT_EQ(entries(), (std::vector<std::pair<std::string, std::string>>{{"x", "text x"}}));
}

TEST_F(MnemonicsTest, FileRoundTripKeepsOrderAndTexts)
{
    // Covers what is easily lost on the way to the file: an entry without abbreviation, non-ASCII
    // letters, quotes and, just below, a line break.
    list.setMnemonics({Mnemonic("", "only text"), Mnemonic("ü", "Grüße %enter% \"quoted\"")});
    list.addNewMnemonic(Mnemonic("x", "line\nbreak"));
    EXPECT_TRUE(dirty());
    ASSERT_TRUE(list.save());
    EXPECT_FALSE(dirty()) << "written: clean";

    const std::string written = dir.readFile(Mnemonics::FILE_NAME);
    // The line break inside the text must be escaped, so no raw one may appear anywhere.
    EXPECT_EQ(written.find('\n'), std::string::npos) << "one line";
    // Searching backwards from position 0 tests for a prefix. The first entry has no mnemonic key
    // because its abbreviation is empty.
    EXPECT_EQ(written.rfind("[{\"text\": \"only text\"}, {\"text\": ", 0), 0u) << written;

    const auto before = entries();
    // Ids are not part of the file, so the reloaded entries match in order and text but not in id.
    const int firstId = list.getMnemonics().front().getId();
    list.clear();
    ASSERT_TRUE(list.load());
    EXPECT_EQ(entries(), before);
    EXPECT_NE(list.getMnemonics().front().getId(), firstId) << "loaded items get new ids";
}

TEST_F(MnemonicsTest, BadFilesKeepTheListAndAreReported)
{
    fill({"a", "b"});
    // Marks the list as changed, so that a failed load which wrongly cleared the mark would be
    // noticed.
    list.addNewMnemonic(Mnemonic("c", "unsaved"));
    const auto before = entries();
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated", "[{\"text\": \"x\", \"mnemonic\": "},
        {"object instead of array", "{\"text\": \"x\"}"},
        {"not json", "hello"},
        {"empty file", ""},
    };
    // An empty file counts as damaged and not as a first start: the load fails instead of falling
    // back to the preset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile(Mnemonics::FILE_NAME, c.content);
        EXPECT_FALSE(list.load());
        EXPECT_EQ(entries(), before);
        EXPECT_TRUE(dirty()) << "the unsaved change is still marked";
        EXPECT_EQ(dir.readFile(Mnemonics::FILE_NAME), c.content) << "file untouched";
    }

    boost::filesystem::create_directory(dir / "folder");
    // The last path component is never created, so the file has no folder to go into.
    list.setCurPath(dir / "folder" / "missing");
    fill({"z"});
    list.addNewMnemonic(Mnemonic("y", "unsaved"));
    EXPECT_FALSE(list.save()) << "the target's folder does not exist";
    EXPECT_TRUE(dirty()) << "a failed write leaves the list marked";
    // Puts a folder under the list's own file name, so the path exists but cannot be read as a
    // file.
    boost::filesystem::create_directories(dir / "sub" / Mnemonics::FILE_NAME);
    list.setCurPath(dir / "sub");
    EXPECT_FALSE(list.load()) << "a folder where the file should be";
    // Both z and y survive the failed save and the failed load.
    EXPECT_EQ(list.size(), 2);
}

TEST(MnemonicsJsonTest, ReadingRules)
{
    struct Case {
        const char* json;
        bool result;
        std::vector<std::pair<std::string, std::string>> added;
    };
    // The top level must be an array. Inside it, elements that are not objects, lack a text or
    // have a non-string value are skipped without failing the import. A missing abbreviation
    // becomes empty, unknown keys are ignored, and repeated abbreviations are kept in order.
    const Case cases[] = {
        {"[]", true, {}},
        {"[{\"mnemonic\": \"a\"}, {\"text\": \"t\", \"mnemonic\": \"b\"}]", true, {{"b", "t"}}},
        {"[{\"text\": \"t\"}]", true, {{"", "t"}}},
        {"[1, \"s\", null, [], {\"text\": 5}, {\"text\": \"t\", \"mnemonic\": 3}]", true, {}},
        {"[{\"text\": \"a\", \"mnemonic\": \"k\", \"other\": 1}, {\"text\": \"b\", "
         "\"mnemonic\": \"k\"}]",
         true,
         {{"k", "a"}, {"k", "b"}}},
        {"{\"text\": \"t\"}", false, {}},
        {"[", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Importing appends, so the list starts with one entry and the comparison begins at index
        // 1.
        Mnemonics::MnemonicList list{Mnemonic("keep", "me")};
        EXPECT_EQ(Mnemonics::importJsonPresetFromString(c.json, list), c.result);
        std::vector<std::pair<std::string, std::string>> added;
        for (std::size_t i = 1; i < list.size(); ++i) {
            added.emplace_back(list[i].getMnemonic().utf8_string(),
                               list[i].getText().utf8_string());
        }
        EXPECT_EQ(added, c.added);
    }
    Mnemonics::MnemonicList none;
    // A null value, as a failed parse would give, is refused rather than dereferenced.
    EXPECT_FALSE(Mnemonics::importMnemonicsFromJsonObject(nullptr, none));
}

TEST(MnemonicsJsonTest, WritingLeavesOutEmptyAbbreviations)
{
    json_t* value = Mnemonics::toJson({Mnemonic("", "t"), Mnemonic("a", "u")});
    char* text = json_dumps(value, 0);
    EXPECT_STREQ(text, "[{\"text\": \"t\"}, {\"text\": \"u\", \"mnemonic\": \"a\"}]");
    // The dumped string is allocated for the caller and must be freed, separately from the
    // reference to the JSON value released below.
    std::free(text);
    json_decref(value);
}

TEST_F(MnemonicsTest, LookupsAndSingleChanges)
{
    list.setMnemonics({Mnemonic("k", "first"), Mnemonic("K2", "x"), Mnemonic("k", "second")});
    // Two entries share this abbreviation, and the earlier one wins.
    EXPECT_EQ(list.getText("k"), "first");
    EXPECT_EQ(list.getText("k2"), "") << "case-sensitive";
    // A copy, because the entry is removed from the list further down and its id is needed after
    // that. It shares the id of the listed entry.
    const Mnemonic second = list.getMnemonics()[1];
    EXPECT_EQ(list.getText(second.getId()), "x");
    EXPECT_EQ(list.getMnemonic(second.getId()), "K2");
    EXPECT_EQ(list.getLastMnemonicId(), list.getMnemonics()[2].getId());
    EXPECT_FALSE(list.findMnemonic(-5).has_value());

    EXPECT_FALSE(list.addNewMnemonic(second)) << "id already listed";
    const Mnemonic extra("e", "extra");
    // Valid positions run from 0 to the size, here 3. The refused attempts leave no trace, so the
    // same entry can be inserted afterwards.
    EXPECT_FALSE(list.insertMnemonic(extra, 4));
    EXPECT_FALSE(list.insertMnemonic(extra, -1));
    EXPECT_TRUE(list.insertMnemonic(extra, 3)) << "the size appends";
    EXPECT_EQ(list.findPosition(extra.getId()), 3);

    ActionLog log;
    list.connectMnemonicsAction(MnemonicsAction::MNEMONIC_REMOVED, &ActionLog::removed, &log);
    // Returns the position the entry had, or -1 if the id is unknown. The remembered id is reset
    // to -1 by a failed removal as well.
    EXPECT_EQ(list.removeMnemonic(second.getId()), 1);
    EXPECT_EQ(list.getLastRemoveId(), second.getId());
    EXPECT_EQ(list.removeMnemonic(second.getId()), -1);
    EXPECT_EQ(list.getLastRemoveId(), -1);
    list.disconnect(MnemonicsAction::MNEMONIC_REMOVED, &ActionLog::removed, &log);
    EXPECT_EQ(log.seen.size(), 1u) << "a removal of nothing announces nothing";

    EXPECT_TRUE(list.changeMnemonic(extra.getId(), "n", "new"));
    EXPECT_EQ(list.getLastChangedId(), extra.getId());
    // This entry was removed above, so there is nothing to change.
    EXPECT_FALSE(list.changeMnemonic(second.getId(), "n", "new"));
}

TEST_F(MnemonicsTest, MoveRules)
{
    fill({"a", "b", "c", "d"});
    // Looks the id up at the time of the call, since refilling the list creates entries with new
    // ids.
    const auto id = [this](int index) { return list.getMnemonics()[index].getId(); };
    const auto order = [this] {
        std::string s;
        for (const Mnemonic& m : list.getMnemonics()) {
            s += m.getMnemonic().utf8_string();
        }
        return s;
    };
    struct Case {
        int from;
        int target;
        RelativePosition position;
        const char* expected;
    };
    // Moving a next to d gives bcda for AFTER and bcad for BEFORE. Moving c after b changes
    // nothing but still succeeds. The unknown value 7 acts like AFTER: b lands behind c, while
    // BEFORE would have left abcd.
    const Case cases[] = {
        {0, 3, RelativePosition::AFTER, "bcda"},          {0, 3, RelativePosition::BEFORE, "bcad"},
        {3, 0, RelativePosition::BEFORE, "dabc"},         {2, 1, RelativePosition::AFTER, "abcd"},
        {1, 2, static_cast<RelativePosition>(7), "acbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        fill({"a", "b", "c", "d"});
        EXPECT_TRUE(list.move(id(c.from), id(c.target), c.position));
        EXPECT_EQ(order(), c.expected);
    }

    fill({"a", "b"});
    ActionLog log;
    list.connectMnemonicsAction(MnemonicsAction::MNEMONIC_MOVED, &ActionLog::moved, &log);
    EXPECT_TRUE(dirty() == false);
    // Counts as a successful move: the order stays, yet the list is marked as changed and the move
    // is announced.
    EXPECT_TRUE(list.move(id(0), id(0), RelativePosition::AFTER)) << "onto itself";
    EXPECT_EQ(order(), "ab");
    EXPECT_TRUE(dirty());
    // An unknown target is refused, and so is a move in an empty list. Neither is announced, which
    // leaves only the move onto itself in the log.
    EXPECT_FALSE(list.move(id(0), -3, RelativePosition::AFTER));
    list.clear();
    EXPECT_FALSE(list.move(1, 1, RelativePosition::AFTER));
    list.disconnect(MnemonicsAction::MNEMONIC_MOVED, &ActionLog::moved, &log);
    EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(MnemonicsTest, SetMnemonicsKeepsIds)
{
    const Mnemonics::MnemonicList given{Mnemonic("a", "1"), Mnemonic("b", "2")};
    list.setMnemonics(given);
    ASSERT_EQ(list.size(), 2);
    // Unlike loading from a file, setting the list takes the ids over, so references by id held
    // elsewhere stay valid.
    EXPECT_TRUE(Mnemonic::equalsById(list.getMnemonics()[0], given[0]));
    EXPECT_TRUE(Mnemonic::equalsById(list.getMnemonics()[1], given[1]));
    EXPECT_EQ(Mnemonic("a", "1"), given[0]) << "equality ignores ids";
    EXPECT_NE(Mnemonic("a", "2"), given[0]);
}
