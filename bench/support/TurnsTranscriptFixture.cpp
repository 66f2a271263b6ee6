#include "support/TurnsTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "commands/SpeakerDetection.h"
#include "data/DocumentRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <array>
#include <map>
#include <random>
#include <string>

namespace {

constexpr wchar_t TURN_SEPARATOR = 0x2029;

const std::array<const wchar_t*, 40> PROSE = {
    L"we",     L"went",    L"to",      L"the",    L"market",  L"every",   L"morning",  L"before",
    L"school", L"and",     L"my",      L"mother", L"always",  L"said",    L"that",     L"it",
    L"was",    L"a",       L"long",    L"way",    L"but",     L"I",       L"remember", L"how",
    L"quiet",  L"village", L"felt",    L"in",     L"winter,", L"when",    L"nobody",   L"came",
    L"by.",    L"Well,",   L"perhaps", L"so.",    L"Yes,",    L"exactly", L"because",  L"then"};

/// One turn's words after its designator: about 70 characters, ending with a full stop.
std::wstring turnBody(std::mt19937& random)
{
    const std::size_t length = 50 + random() % 40;
    std::wstring body;
    while (body.size() < length) {
        if (!body.empty()) {
            body += L' ';
        }
        body += PROSE[random() % PROSE.size()];
    }
    if (body.back() == L',') {
        body.back() = L'.';
    } else if (body.back() != L'.') {
        body += L'.';
    }
    return body;
}

TurnsTranscriptFixture build(int turns)
{
    installCommands();
    TurnsTranscriptFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    std::mt19937 random(20270101u + static_cast<unsigned>(turns));
    std::wstring content;
    content.reserve(static_cast<std::size_t>(turns) * 80);
    for (int t = 0; t < turns; ++t) {
        if (t > 0) {
            content += TURN_SEPARATOR;
        }
        content += t % 2 == 0 ? L"Anna: " : L"Ben: ";
        content += turnBody(random);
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
    if (found == built.end()) {
        found = built.emplace(turns, build(turns)).first;
    }
    return found->second;
}
