/*
 * Checks the project XML that QdeWriter builds: the source texts with their selections, the notes,
 * the references to them, the sets and the GUIDs that tie these together. Most tests build
 * RefiSampleProject, call getDocument and walk the resulting tinyxml2 tree. getDocumentUuidMap is
 * read after getDocument and leads from a GUID in the XML back to the text or memo it stands for.
 * Selection positions are checked against the plain text from RefiExportUtils::extractPlainText,
 * since that is the text they count in.
 */
#include "export/QdeWriter.h"

#include "export/RefiExportFixture.h"
#include "export/RefiExportUtils.h"
#include "import/XmlTestSupport.h"
#include "utils/Converter.h"
#include "utils/TextReplacementMap.h"

#include <boost/regex.hpp>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::string printProject(tinyxml2::XMLDocument& document)
{
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    return printer.CStr();
}

// Collects the direct child elements in document order, either those called name or, with a null
// name, all of them. A null element gives an empty list, so a missing section shows up as a wrong
// size in the caller's assertion and not as a crash.
std::vector<const tinyxml2::XMLElement*> children(const tinyxml2::XMLElement* element,
                                                  const char* name = nullptr)
{
    std::vector<const tinyxml2::XMLElement*> result;
    for (auto* child = element ? element->FirstChildElement(name) : nullptr; child != nullptr;
         child = child->NextSiblingElement(name)) {
        result.push_back(child);
    }
    return result;
}

// Walks the element, its following siblings and everything below them, parents before children.
// Only the attribute "guid" is taken. References use "targetGUID" and repeat an existing value on
// purpose, so collecting them would break the uniqueness check.
void collectGuids(const tinyxml2::XMLElement* element, std::vector<std::string>& out)
{
    for (; element != nullptr; element = element->NextSiblingElement()) {
        if (const char* guid = element->Attribute("guid")) {
            out.push_back(guid);
        }
        collectGuids(element->FirstChildElement(), out);
    }
}

/// The code points [start, end) of UTF-8 text.
std::wstring slice(const std::string& utf8, int start, int end)
{
    // The conversion comes first so that positions count characters and not UTF-8 bytes: the
    // smiley takes four bytes but one position. substr takes a length, hence end - start, and
    // throws when start lies behind the end of the text.
    return Converter::str2wstr(utf8).substr(static_cast<std::size_t>(start),
                                            static_cast<std::size_t>(end - start));
}

class QdeWriterTest : public XmlTest {};

}  // namespace

TEST_F(QdeWriterTest, AnEmptyProjectGivesABareProjectElement)
{
    const auto project = ProjectRegistry::create();
    QdeWriter writer(project);
    tinyxml2::XMLDocument& document = writer.getDocument("empty");
    const tinyxml2::XMLElement* root = document.RootElement();
    EXPECT_STREQ(root->Name(), "Project");
    EXPECT_STREQ(root->Attribute("xmlns"), "urn:QDA-XML:project:1.0");
    EXPECT_STREQ(root->Attribute("name"), "empty");
    EXPECT_STREQ(root->Attribute("origin"), "q7 2026.2.0");
    // Sections without content are left out altogether, unlike in the code book, which keeps an
    // empty Codes element.
    EXPECT_EQ(root->FirstChildElement(), nullptr);
    EXPECT_TRUE(writer.getDocumentUuidMap().empty());
    EXPECT_TRUE(validatesBuiltIn(printProject(document)));
    ProjectRegistry::remove(project);
}

TEST_F(QdeWriterTest, SelectionPositionsCountThePlainTextOfTheSource)
{
    RefiSampleProject sample;
    QdeWriter writer(sample.project);
    tinyxml2::XMLDocument& document = writer.getDocument("sample");
    const std::string xml = printProject(document);
    ASSERT_TRUE(validatesBuiltIn(xml)) << xml;

    const auto sources = children(document.RootElement()->FirstChildElement("Sources"));
    ASSERT_EQ(sources.size(), 2u);
    const std::string plain = RefiExportUtils::extractPlainText(sample.text);
    // Three signs of the content change their length or form here: the speaker mark is spelled out
    // as "Anna: ", U+2029 becomes a line feed, and the timestamp of 62000 ms becomes "#00:01:02#".
    EXPECT_EQ(plain, "Anna: hello world\nSmile \xF0\x9F\x98\x80 here\n#00:01:02# Later text");
    EXPECT_EQ(writer.getDocumentUuidMap().at(sample.text), sources[0]->Attribute("guid"));
    EXPECT_STREQ(sources[0]->Attribute("plainTextPath"),
                 ("internal://" + std::string(sources[0]->Attribute("guid")) + ".txt").c_str());

    // Each selection covers in the plain text what its passage covers in the document.
    std::multiset<std::wstring> covered;
    for (const auto* selection : children(sources[0], "PlainTextSelection")) {
        // A multiset ignores the order of the selections but still notices one that is written
        // twice. "Smile" is in the expected set because the comment is written as a selection too,
        // next to the four codings.
        covered.insert(slice(plain, selection->IntAttribute("startPosition"),
                             selection->IntAttribute("endPosition")));
    }
    const std::multiset<std::wstring> expected{L"hello", L"world", L"\U0001F600 here", L"Later",
                                               L"Smile"};
    EXPECT_EQ(covered, expected);

    // The timestamp before " Later" moves it by 9 in the plain text ("#00:01:02#" for one sign).
    const int later = static_cast<int>(sample.text->getContent().find(L" Later"));
    const auto map = RefiExportUtils::buildExportPositions(sample.text);
    // In the content the sign is at 26 and " Later" at 27. In the plain text the first two lines
    // take 18 and 13 characters, so the sign starts at 31 and " Later" at 41. The difference of 10
    // is the length of "#00:01:02#".
    EXPECT_EQ(map.mapPosition(later, true) - map.mapPosition(later - 1, true), 10);
    EXPECT_EQ(map.mapPosition(later - 1, true),
              static_cast<int>(Converter::str2wstr(plain).find(L'#')))
        << "a selection starting at the sign starts at the first character of its text";
}

TEST_F(QdeWriterTest, NotesReferencesAndSetsFollowTheirOwners)
{
    RefiSampleProject sample;
    QdeWriter writer(sample.project);
    tinyxml2::XMLDocument& document = writer.getDocument("sample");
    const tinyxml2::XMLElement* root = document.RootElement();

    // The names of the children in order: references of a code first, in reverse memo order.
    const auto* parent =
        root->FirstChildElement("CodeBook")->FirstChildElement("Codes")->FirstChildElement();
    const auto parentChildren = children(parent);
    ASSERT_EQ(parentChildren.size(), 3u);
    EXPECT_STREQ(parentChildren[0]->Name(), "NoteRef");
    EXPECT_STREQ(parentChildren[1]->Name(), "NoteRef");
    EXPECT_STREQ(parentChildren[2]->Name(), "Code");
    std::map<std::string, std::string> notes;
    for (const auto* note : children(root->FirstChildElement("Notes"), "Note")) {
        notes[note->Attribute("guid")] = note->Attribute("plainTextPath");
    }
    // Turns the writer's map around, so that a targetGUID from the XML can be followed to the
    // document whose content is expected there.
    std::map<std::string, std::shared_ptr<Document>> byGuid;
    for (const auto& [doc, guid] : writer.getDocumentUuidMap()) {
        byGuid[guid] = doc;
    }
    EXPECT_EQ(byGuid.at(parentChildren[0]->Attribute("targetGUID"))->getContent(), L"memo B");
    EXPECT_EQ(byGuid.at(parentChildren[1]->Attribute("targetGUID"))->getContent(),
              L"memo A\u2029line two");
    const auto* other = parent->NextSiblingElement("Code");
    EXPECT_EQ(other->FirstChildElement("NoteRef"), nullptr) << "empty memos get no note";

    // The text's one non-empty memo comes after its selections; the comment's note sits in its
    // selection.
    const auto* source = root->FirstChildElement("Sources")->FirstChildElement();
    const auto sourceChildren = children(source);
    ASSERT_FALSE(sourceChildren.empty());
    EXPECT_STREQ(sourceChildren.back()->Name(), "NoteRef");
    EXPECT_EQ(children(source, "NoteRef").size(), 1u);
    int commentNotes = 0;
    for (const auto* selection : children(source, "PlainTextSelection")) {
        commentNotes += static_cast<int>(children(selection, "NoteRef").size());
    }
    EXPECT_EQ(commentNotes, 1);
    // The sample makes seven memos. The two empty ones get no note and the group's memo becomes
    // the Description of its set, which leaves four.
    EXPECT_EQ(notes.size(), 4u) << "memo A, memo B, the text memo and the comment memo";
    for (const auto& [guid, path] : notes) {
        EXPECT_EQ(path, "internal://" + guid + ".txt");
    }

    const auto sets = children(root->FirstChildElement("Sets"), "Set");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_STREQ(sets[0]->FirstChildElement("Description")->GetText(), "group memo");
    const auto members = children(sets[0], "MemberSource");
    ASSERT_EQ(members.size(), 1u) << "codes are not written as members";
    EXPECT_EQ(byGuid.at(members[0]->Attribute("targetGUID")), sample.text);
    // The second group has neither members nor a memo, so its set stays without children.
    EXPECT_EQ(sets[1]->FirstChildElement(), nullptr);
}

TEST_F(QdeWriterTest, EveryExportDrawsFreshVersionFourGuids)
{
    RefiSampleProject sample;
    std::vector<std::string> first;
    std::vector<std::string> second;
    {
        QdeWriter writer(sample.project);
        collectGuids(writer.getDocument("a").RootElement(), first);
    }
    {
        QdeWriter writer(sample.project);
        collectGuids(writer.getDocument("b").RootElement(), second);
    }
    // The lower bound keeps the loop below from passing on lists that are nearly empty.
    ASSERT_GT(first.size(), 10u);
    const boost::regex v4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    // One set takes the GUIDs of both exports, so a value repeated within one document fails just
    // as one shared between the two does.
    std::set<std::string> all;
    for (const auto* list : {&first, &second}) {
        for (const std::string& guid : *list) {
            EXPECT_TRUE(boost::regex_match(guid, v4)) << guid;
            EXPECT_TRUE(all.insert(guid).second) << "repeated " << guid;
        }
    }
}

TEST_F(QdeWriterTest, TimesAreUtcWithMicrosecondsOnlyWhenNeeded)
{
    using namespace std::chrono;
    const LifeCycle::Time whole{sys_days{2024y / 5 / 1}.time_since_epoch() + 10h + 30min};
    // A whole second has no fraction at all. Otherwise six digits are written and padded with
    // zeros, so 7 microseconds give ".000007".
    EXPECT_EQ(RefiExportUtils::refiDateTime(whole), "2024-05-01T10:30:00Z");
    EXPECT_EQ(RefiExportUtils::refiDateTime(whole + 500ms), "2024-05-01T10:30:00.500000Z");
    EXPECT_EQ(RefiExportUtils::refiDateTime(whole + 7us), "2024-05-01T10:30:00.000007Z");
}
