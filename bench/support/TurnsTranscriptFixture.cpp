/*
 * Builds transcripts of alternating speaker turns and keeps them by number of turns. The raw text
 * is put together first, then inserted into a new project, and only then does speaker detection
 * work on its "Anna: " and "Ben: " openings.
 */
#include "support/TurnsTranscriptFixture.h"
#include "support/TurnProse.h"

#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "commands/SpeakerDetection.h"
#include "data/DocumentRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <map>
#include <random>
#include <string>

namespace {

constexpr wchar_t TURN_SEPARATOR = 0x2029;

TurnsTranscriptFixture build(int turns)
{
    installCommands();
    TurnsTranscriptFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    // The seed depends on the number of turns alone, so a size gets the same words in each run.
    std::mt19937 random(20270101u + static_cast<unsigned>(turns));
    std::wstring content;
    content.reserve(static_cast<std::size_t>(turns) * 80);
    for (int t = 0; t < turns; ++t) {
        if (t > 0) {
            content += TURN_SEPARATOR;
        }
        content += t % 2 == 0 ? L"Anna: " : L"Ben: ";
        content += turnProse(random);
    }
    fixture.text = DocumentRegistry::createText(L"Turns " + std::to_wstring(turns), content, {},
                                                fixture.project);
    DocumentRegistry::insert(fixture.text, -1, fixture.project, false);
    SpeakerDetection::detectAndInsertPersonsForImport(fixture.text, 3, nullptr);
    return fixture;
}

}  // namespace

TurnsTranscriptFixture& TurnsTranscriptFixture::get(int turns)
{
    static std::map<int, TurnsTranscriptFixture> built;
    auto found = built.find(turns);
    // Building happens only on a miss. References to map elements stay valid when other sizes are
    // added later, so callers may keep theirs.
    if (found == built.end()) {
        found = built.emplace(turns, build(turns)).first;
    }
    return found->second;
}
