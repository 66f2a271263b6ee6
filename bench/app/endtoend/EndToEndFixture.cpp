/*
 * Turns in-memory test fixtures into files that programs can open, and reads a saved project back
 * to count the codings made in it. The recording is written first, because the long transcript's
 * text is given its path before the project is serialised; the fresh code also has to be in the
 * tree by then. The project and the plain text come from the same fixture text, so q7 and the
 * other editors show the same content. Fixtures are changed in place, so preparing one again must
 * not add a second fresh code. Failed writes throw, while the counting reports failure as -1.
 */
#include "EndToEndFixture.h"

#include "support/LargeProjectFixture.h"
#include "support/LongTranscriptFixture.h"
#include "support/LongTurnFixture.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "utils/Definitions.h"
#include "utils/timestamp/Timestamp.h"

#include <boost/filesystem/operations.hpp>
#include <utf8.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = boost::filesystem;

namespace {

// Samples are one byte each, so 8000 a second for 600 seconds make 4,800,000 bytes of sound data.
constexpr int SAMPLE_RATE = 8000;
constexpr int RECORDING_SECONDS = 600;

void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check comes after it; a full disk may show
    // only here.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Takes one wchar_t as a whole code point, which holds where wchar_t has 32 bits; surrogate halves
// would make utf8::append throw.
void appendUtf8(std::string& out, wchar_t c)
{
    utf8::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
}

void appendUtf8(std::string& out, const std::wstring& text)
{
    for (const wchar_t c : text) {
        appendUtf8(out, c);
    }
}

/// The transcript as the other editors get it: paragraphs on lines, speakers as "Name: ",
/// timestamps in their text form.
std::string plainTextOf(const std::shared_ptr<Text>& text)
{
    const std::wstring& content = text->getContent();
    std::string out;
    // The extra eighth is room for multi-byte characters, names and timestamps; a longer text just
    // reallocates.
    out.reserve(content.size() + content.size() / 8);
    for (int pos = 0; pos < static_cast<int>(content.size()); ++pos) {
        const wchar_t c = content[static_cast<std::size_t>(pos)];
        if (c == PAR_CHAR) {
            out += '\n';
        } else if (c == TS_CHAR) {
            // The content holds a single marker character here; the time itself is looked up by
            // its position.
            appendUtf8(out, text->getTimeStampOn(pos).getQ7String());
            out += ' ';
        } else if (c == PERSON_CHAR) {
            if (const auto person = PersonRegistry::getPerson(text, pos)) {
                appendUtf8(out, (*person)->getName());
            }
            // Written even when no person is found, so such a paragraph starts with a bare ": ".
            out += ": ";
        } else {
            appendUtf8(out, c);
        }
    }
    out += '\n';
    return out;
}

// Lowest byte first, whatever the machine's own order: 4,800,036 (0x00493E24) in 4 bytes becomes
// 24 3E 49 00.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

/// Ten minutes of a quiet 440 Hz tone, 8-bit mono PCM.
std::string recordingBytes()
{
    const std::uint32_t samples = SAMPLE_RATE * RECORDING_SECONDS;
    std::string out;
    out.reserve(44 + samples);
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 44 header bytes less 8 is 36, plus the
    // samples.
    appendLittleEndian(out, 36 + samples, 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2);  // PCM
    appendLittleEndian(out, 1, 2);  // mono
    appendLittleEndian(out, SAMPLE_RATE, 4);
    // The byte rate equals the sample rate only because a mono 8-bit frame is one byte; another
    // format needs this and the two fields after it changed.
    appendLittleEndian(out, SAMPLE_RATE, 4);
    appendLittleEndian(out, 1, 2);
    appendLittleEndian(out, 8, 2);
    out += "data";
    appendLittleEndian(out, samples, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double wave = std::sin(2.0 * M_PI * 440.0 * i / SAMPLE_RATE);
        // 8-bit WAV samples are unsigned with silence at 128, so the tone runs from 120 to 136.
        out += static_cast<char>(static_cast<unsigned char>(128 + std::lround(8 * wave)));
    }
    return out;
}

/// Puts a new code without codings first in the project's code system, once; codes outside the
/// tree (those of the long transcript) are hung under the root after it, in their order.
void addFreshCode(const std::shared_ptr<Project>& project,
                  const std::vector<std::shared_ptr<Code>>& codes)
{
    const std::string ascii = EndToEndFixture::FRESH_CODE;
    // Widening char by char is right only while the name stays ASCII.
    const std::wstring name(ascii.begin(), ascii.end());
    const auto& root = project->getRootCode();
    if (root->getChildCount() > 0 && root->getChild(0)->getName() == name) {
        return;
    }
    // Must run before the fresh code is added, which would make the child count nonzero and leave
    // the other codes out of the tree. A tree that already has codes is kept as it is.
    if (root->getChildCount() == 0) {
        for (const auto& code : codes) {
            root->addChild(code, -1);
            code->setParent(root);
        }
    }
    auto fresh = Code::create(name, project);
    fresh->setColour(std::string("#D04010"));
    CodeRegistry::insert(fresh);
    root->addChild(fresh, 0);
    fresh->setParent(root);
}

/// The value of `attribute` in the element text `element`; empty when it has none.
std::string attributeOf(const std::string& element, const std::string& attribute)
{
    // The leading space and the closing equals sign and quote match whole names only: "id" does
    // not hit an attribute such as "guid".
    const std::string key = " " + attribute + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    const std::size_t end = element.find('"', start);
    return end == std::string::npos ? std::string() : element.substr(start, end - start);
}

}  // namespace

EndToEndFixture EndToEndFixture::write(const fs::path& folder)
{
    EndToEndFixture files;
    files.folder = folder;
    files.project = folder / "long-transcript.q7project";
    files.plainText = folder / "long-transcript.txt";
    files.recording = folder / "long-transcript.wav";
    files.config = folder / "config";
    files.home = folder / "home";
    // writeAll creates no folders, so both must exist before the first file; this also creates the
    // base folder when missing.
    fs::create_directories(files.config / "q7");
    fs::create_directories(files.home);

    writeAll(files.recording, recordingBytes());
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    fixture.text->setMediaFile(files.recording.wstring());
    addFreshCode(fixture.project, fixture.codes);
    if (!Q7ProjectXmlBuilder::writeProjectFile(fixture.project, files.project)) {
        throw std::runtime_error("cannot write " + files.project.string());
    }
    writeAll(files.plainText, plainTextOf(fixture.text));
    // English without the language question; no hint about the virtual screen's size.
    writeAll(files.config / "q7" / "prefs.pref", "LANGUAGE=en\nRESOLUTION_HINT=1\n");
    return files;
}

fs::path EndToEndFixture::writeLargeProject(const fs::path& folder)
{
    const fs::path path = folder / "large.q7project";
    // With its codes in the code tree, as the code system shows them.
    LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
    addFreshCode(fixture.project, fixture.codes);
    if (!Q7ProjectXmlBuilder::writeProjectFile(fixture.project, path)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

std::vector<fs::path> EndToEndFixture::writeLongTurnProjects(const fs::path& folder)
{
    std::vector<fs::path> paths;
    // The order must follow the values of LongTurnFixture::Kind, since the index is cast to it;
    // callers label the results by position too.
    const char* names[] = {"long-turn-coded", "long-turn", "shorter-turn-coded"};
    for (int kind = 0; kind < 3; ++kind) {
        const fs::path path = folder / (std::string(names[kind]) + ".q7project");
        LongTurnFixture& fixture = LongTurnFixture::get(static_cast<LongTurnFixture::Kind>(kind));
        if (!Q7ProjectXmlBuilder::writeProjectFile(fixture.project, path)) {
            throw std::runtime_error("cannot write " + path.string());
        }
        paths.push_back(path);
    }
    return paths;
}

// Works on the raw text in two passes: the first finds the id of the code with the fresh name, the
// second counts the codings that refer to that id.
int EndToEndFixture::countFreshCodings(const fs::path& project)
{
    std::ifstream in(project.string(), std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and leave the stream's flags alone, so this catches a
    // file that did not open.
    if (!in && !in.eof()) {
        return -1;
    }
    std::string id;
    for (std::size_t at = xml.find("<q7:code "); at != std::string::npos && id.empty();
         at = xml.find("<q7:code ", at + 1)) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        if (attributeOf(element, "name") == FRESH_CODE) {
            id = attributeOf(element, "id");
        }
    }
    // Without the code the answer is -1, which keeps it apart from 0, a code present but never
    // used.
    if (id.empty()) {
        return -1;
    }
    int count = 0;
    for (std::size_t at = xml.find("<q7:coding "); at != std::string::npos;
         at = xml.find("<q7:coding ", at + 1)) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        count += attributeOf(element, "code") == id ? 1 : 0;
    }
    return count;
}
