#include "utils/CharacterScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A text of `length` letters with `marks` set at the given places.
std::wstring textWith(std::size_t length,
                      std::initializer_list<std::pair<std::size_t, wchar_t>> marks)
{
    std::wstring text(length, L'a');
    for (const auto& [at, mark] : marks) {
        text[at] = mark;
    }
    return text;
}

}  // namespace

// The answer is always the library's own find_first_of: the earliest of any of the characters,
// whichever of them is found first when the set is scanned character by character.
TEST(CharacterScanTest, FindsWhatFindFirstOfFinds)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::wstring characters;
    };
    const std::wstring feeds = L"\n\u2029";
    const Case cases[] = {
        {"empty text", L"", feeds},
        {"empty set", L"ab\ncd", L""},
        {"none of them", textWith(100, {}), feeds},
        {"first character first", textWith(10, {{0, L'\n'}}), feeds},
        {"last character last", textWith(10, {{9, L'\u2029'}}), feeds},
        {"the second of the set before the first", textWith(50, {{7, L'\u2029'}, {30, L'\n'}}),
         feeds},
        {"the first of the set before the second", textWith(50, {{7, L'\n'}, {30, L'\u2029'}}),
         feeds},
        {"a later character of the set found again earlier",
         textWith(200, {{150, L'x'}, {120, L'y'}, {90, L'z'}, {160, L'y'}}), L"xyz"},
        {"the same character twice in the set", textWith(40, {{33, L'\n'}}), L"\n\n"},
        {"beyond a vector's width", textWith(4099, {{4097, L'\n'}, {4098, L'\u2029'}}), feeds},
        {"more characters than are scanned one by one",
         textWith(300, {{250, L'e'}, {120, L'b'}, {200, L'c'}}), L"bcdefg"},
        {"a set that meets nothing", textWith(300, {{250, L'e'}}), L"bcdfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterScan::findFirstOf(c.text, c.characters),
                  std::wstring_view(c.text).find_first_of(c.characters));
    }
}

// What a scan reads depends on where the first of the characters stands, never on the length of
// the text behind it: a split of a long text into paragraphs scans from each paragraph's start.
TEST(CharacterScanTest, ReadsUpToThePlaceFoundWhateverFollows)
{
    const std::wstring feeds = L"\n\u2029";
    struct Case {
        const char* name;
        std::size_t at;
        std::wstring characters;
    };
    const Case cases[] = {
        {"at the start", 0, feeds},
        {"a paragraph's length on", 40, feeds},
        {"beyond the first stretches", 5000, feeds},
        {"beyond the longest stretch", 40000, feeds},
        {"one character", 300, L"\u2029"},
        {"a set looked up character by character", 300, L"bcdefgh\u2029"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t reads[2] = {};
        const std::size_t lengths[2] = {c.at + 40000, c.at + 1000000};
        for (int i = 0; i < 2; ++i) {
            const std::wstring text = textWith(lengths[i], {{c.at, L'\u2029'}});
            const std::uint64_t before = CharacterScan::charactersRead();
            EXPECT_EQ(CharacterScan::findFirstOf(text, c.characters), c.at);
            reads[i] = CharacterScan::charactersRead() - before;
        }
        EXPECT_EQ(reads[0], reads[1]);
        EXPECT_LE(reads[1], (2 * c.at + 64) * c.characters.size());
    }
    // Nothing found: the whole text, once per character of the set.
    const std::wstring none = textWith(100000, {});
    const std::uint64_t before = CharacterScan::charactersRead();
    EXPECT_EQ(CharacterScan::findFirstOf(none, feeds), std::wstring_view::npos);
    EXPECT_EQ(CharacterScan::charactersRead() - before, 2 * none.size());
}
