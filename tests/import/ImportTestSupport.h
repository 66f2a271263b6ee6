#pragma once

#include "data/Document.h"
#include "data/StyleList.h"
#include "import/TextImportQuestions.h"
#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"

#include <Poco/Zip/Compress.h>
#include <boost/filesystem/path.hpp>
#include <wx/string.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// The folder of the committed fixture files (tests/import/data below the source tree named by
/// Q7_TEST_SOURCE_DIR).
inline boost::filesystem::path importFixture(const std::string& name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    return boost::filesystem::path(root ? root : ".") / "tests" / "import" / "data" / name;
}

/// A zip archive of the entries (name, content), as Poco writes it: with the sizes in the local
/// headers when `seekable`, else with data descriptors after the data. The entries' time is
/// fixed, so that the same entries give the same bytes.
inline std::string zipPackage(const std::vector<std::pair<std::string, std::string>>& entries,
                              bool seekable = true)
{
    std::ostringstream out;
    Poco::Zip::Compress compress(out, seekable);
    for (const auto& [name, content] : entries) {
        std::istringstream in(content);
        compress.addFile(in, Poco::DateTime(2026, 1, 1), Poco::Path(name, Poco::Path::PATH_UNIX));
    }
    compress.close();
    return out.str();
}

/// The content with U+2029 written as "|" and each style bit's ranges appended, e.g.
/// "a|b {b:0+1}".
inline std::wstring describeContent(const Document& document)
{
    std::wstring result;
    for (const wchar_t c : document.getContent()) {
        result += c == 0x2029 ? L'|' : c;
    }
    const std::pair<Style, const wchar_t*> names[] = {{Style::BOLD, L"b"},
                                                      {Style::ITALIC, L"i"},
                                                      {Style::UNDERLINE, L"u"},
                                                      {Style::STRIKETHROUGH, L"s"}};
    for (const auto& [style, name] : names) {
        for (const Range& range : document.getStyles().getStyleRanges(style)) {
            result += L" {" + std::wstring(name) + L":" + std::to_wstring(range.getStart()) + L"+" +
                      std::to_wstring(range.getLength()) + L"}";
        }
    }
    return result;
}

/// Records the messages of file errors and of changes made by an import, in their order,
/// instead of showing them.
class RecordingImportQuestions : public TextImportQuestions {
public:
    void notifyFileError(const wxString& message) override { messages->push_back(message); }
    void notifyImportChanges(const wxString& message) override { messages->push_back(message); }

    std::shared_ptr<std::vector<wxString>> messages = std::make_shared<std::vector<wxString>>();
};

/// A `RecordingImportQuestions` put in for the life of the object.
class RecordedImportQuestions {
public:
    RecordedImportQuestions()
    {
        auto recording = std::make_unique<RecordingImportQuestions>();
        messages = recording->messages;
        m_previous = TextImportQuestions::set(std::move(recording));
    }
    ~RecordedImportQuestions() { TextImportQuestions::set(std::move(m_previous)); }
    RecordedImportQuestions(const RecordedImportQuestions&) = delete;
    RecordedImportQuestions& operator=(const RecordedImportQuestions&) = delete;

    std::shared_ptr<std::vector<wxString>> messages;

private:
    std::unique_ptr<TextImportQuestions> m_previous;
};

/// The English text table as the chosen language for the life of the object.
class EnglishTexts {
public:
    EnglishTexts() : m_texts("lang"), m_previous(languagePrefs)
    {
        m_texts.SetPreferences(buildTextTable("en"));
        languagePrefs = &m_texts;
    }
    ~EnglishTexts() { languagePrefs = m_previous; }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    PreferenceManager m_texts;
    PreferenceManager* m_previous;
};
