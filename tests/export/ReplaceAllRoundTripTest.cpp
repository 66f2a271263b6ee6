// Replace all of a term moves the codings and comments around its hits as deleting each hit and
// typing the replacement there would, whichever way it runs (all hits of a text in one step, or
// hit by hit), a save and the next opening bring the same ranges back, and Undo restores the
// ranges of before exactly.
#include "commands/BulkTimestampReplacementCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "commands/PassageCommand.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/PassageRegistry.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

/// A passage as the comparison sees it: 'c' for a coding, 'n' for a comment, and its range.
using Placed = std::tuple<char, int, int>;

std::vector<Placed> placedOf(const std::shared_ptr<Text>& text)
{
    std::vector<Placed> out;
    const auto document = std::static_pointer_cast<Document>(text);
    for (const auto& coding : PassageRegistry::getCodings(document)) {
        out.emplace_back('c', coding->getStart(), coding->getLength());
    }
    for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
        out.emplace_back('n', comment->getStart(), comment->getLength());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// Where a passage over `range` lies after every hit (sorted, not overlapping) has been deleted
/// and the replacement of `length` typed at its start, back to front: a position inside a hit
/// or at its end goes to the hit's start; the typed text pushes a start at that place behind
/// it, and an end there stays before it. None when the passage is left without a character.
std::optional<Range> byHand(Range range, const std::vector<Range>& hits, int length)
{
    int start = range.getStart();
    int end = range.getEnd();
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        const auto deleted = [&hit](int position) {
            if (position <= hit->getStart()) {
                return position;
            }
            return position >= hit->getEnd() ? position - hit->getLength() : hit->getStart();
        };
        start = deleted(start);
        end = deleted(end);
        if (end <= start) {
            return std::nullopt;
        }
        start += start >= hit->getStart() ? length : 0;
        end += end > hit->getStart() ? length : 0;
    }
    return Range(start, end - start);
}

std::vector<Range> hitsOf(const std::wstring& content, const std::wstring& term)
{
    std::vector<Range> hits;
    for (std::size_t at = content.find(term); at != std::wstring::npos;
         at = content.find(term, at + term.size())) {
        hits.emplace_back(static_cast<int>(at), static_cast<int>(term.size()));
    }
    return hits;
}

/// Replaces every hit of the text as one undo step, in one go (`bulk`) or hit by hit from the
/// last one; false when the one step refuses the text.
bool replaceAll(const std::shared_ptr<Text>& text, const std::vector<Range>& hits,
                const std::wstring& replacement, bool bulk)
{
    const std::shared_ptr<Project> project = text->getProject();
    const std::shared_ptr<Command> start =
        ContextCommand::createStartCommand(REPLACE_ALL_CONTEXT, project);
    if (bulk) {
        const auto command =
            BulkTimestampReplacementCommand::createTextReplacement(text, hits, replacement);
        if (!command) {
            return false;
        }
        start->execute();
        start->executeAndBundleWith(command);
    } else {
        start->execute();
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            start->executeAndBundleWith(DocumentCommand::createDeleteContentCommand(text, *hit));
            if (!replacement.empty()) {
                start->executeAndBundleWith(DocumentCommand::createInsertTextCommand(
                    text, hit->getStart(), replacement, {}));
            }
        }
    }
    start->executeAndBundleWith(ContextCommand::createEndCommand(REPLACE_ALL_CONTEXT, project));
    return true;
}

class ReplaceAllRoundTripTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }

    TempDir m_dir;
};

}  // namespace

TEST_F(ReplaceAllRoundTripTest, PassagesAroundTheHitsMoveAsByHandSurviveASaveAndComeBackOnUndo)
{
    const std::wstring term = L"talked";
    const struct Content {
        const char* name;
        std::wstring text;
    } contents[] = {
        {"hits apart", L"so we talked about it, we talked"},
        {"adjacent hits", L"so talkedtalked it"},
    };
    const struct Replacement {
        const char* name;
        std::wstring text;
    } replacements[] = {
        {"of equal length", L"tilted"}, {"shorter", L"spoke"},
        {"longer", L"chatted"},         {"empty", L""},
        {"doubled", term + term},
    };
    for (const Content& content : contents) {
        const std::vector<Range> hits = hitsOf(content.text, term);
        const int length = static_cast<int>(content.text.size());
        // Starts and ends before (by 1 and 2), at, inside and just after (by 0, 1 and 2) each
        // hit, and the ends of the text: every pair of them is one passage of its own text.
        std::set<int> points{0, length};
        for (const Range& hit : hits) {
            for (const int offset : {-2, -1, 0, 1, 2}) {
                points.insert(hit.getStart() + offset);
            }
            for (const int offset : {-1, 0, 1, 2}) {
                points.insert(hit.getEnd() + offset);
            }
        }
        std::vector<Range> ranges;
        for (const int start : points) {
            for (const int end : points) {
                if (start >= 0 && start < end && end <= length) {
                    ranges.push_back(Range(start, end - start));
                }
            }
        }
        for (const Replacement& replacement : replacements) {
            for (const bool bulk : {true, false}) {
                SCOPED_TRACE(std::string(content.name) + ", a replacement " + replacement.name +
                             (bulk ? ", in one step" : ", hit by hit"));
                const auto project = fusiontest::newProject();
                const auto code = fusiontest::newCode(L"A", project->getRootCode(), "#FF0000");
                struct Made {
                    std::shared_ptr<Text> text;
                    char kind;
                    Range range;
                    std::vector<Placed> before;
                    std::vector<Placed> after;
                };
                std::vector<Made> made;
                for (const Range& range : ranges) {
                    for (const char kind : {'c', 'n'}) {
                        const std::wstring name = L"t" + std::to_wstring(made.size());
                        auto text = fusiontest::newText(project, name, content.text);
                        if (kind == 'c') {
                            PassageCommand::executeNewCoding(text, range, code);
                        } else {
                            PassageCommand::executeNewComment(text, range);
                        }
                        made.push_back({text, kind, range, placedOf(text), {}});
                    }
                }
                int steps = 0;
                for (Made& each : made) {
                    SCOPED_TRACE(std::string(1, each.kind) + " " +
                                 std::to_string(each.range.getStart()) + "+" +
                                 std::to_string(each.range.getLength()));
                    if (!replaceAll(each.text, hits, replacement.text, bulk)) {
                        continue;
                    }
                    ++steps;
                    each.after = placedOf(each.text);
                    std::vector<Placed> expected;
                    if (const auto moved =
                            byHand(each.range, hits, static_cast<int>(replacement.text.size()))) {
                        expected.emplace_back(each.kind, moved->getStart(), moved->getLength());
                    }
                    EXPECT_EQ(each.after, expected);
                }
                if (bulk) {
                    // The one step takes what leaves each passage a character.
                    EXPECT_GT(steps, static_cast<int>(made.size()) / 2);
                }

                const auto file = m_dir / "replaced.q7project";
                ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));
                const auto loaded = ProjectRegistry::create();
                Q7ProjectLoader loader(loaded);
                ASSERT_TRUE(loader.loadProject(file));
                std::map<std::wstring, std::shared_ptr<Text>> byName;
                for (const auto& each : DocumentRegistry::getAllTexts(loaded)) {
                    byName[each->getName()] = std::dynamic_pointer_cast<Text>(each);
                }
                for (const Made& each : made) {
                    SCOPED_TRACE(std::string(1, each.kind) + " " +
                                 std::to_string(each.range.getStart()) + "+" +
                                 std::to_string(each.range.getLength()) + ", read back");
                    const auto& read = byName[each.text->getName()];
                    ASSERT_NE(read, nullptr);
                    EXPECT_EQ(placedOf(read), placedOf(each.text)) << "the file holds memory's";
                }
                EXPECT_TRUE(loader.getResult().getWarnings().empty());
                ProjectRegistry::remove(loaded);

                for (int step = 0; step < steps; ++step) {
                    CommandRegistry::undo(project);
                }
                for (const Made& each : made) {
                    SCOPED_TRACE(std::string(1, each.kind) + " " +
                                 std::to_string(each.range.getStart()) + "+" +
                                 std::to_string(each.range.getLength()) + ", undone");
                    EXPECT_EQ(each.text->getContent(), content.text);
                    EXPECT_EQ(placedOf(each.text), each.before);
                }
                ProjectRegistry::remove(project);
            }
        }
    }
}
