#pragma once

#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"

#include <boost/filesystem/path.hpp>
#include <gtest/gtest.h>
#include <wx/log.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

/// Collects the wx log entries of one test.
class XmlLogCapture : public wxLog {
public:
    XmlLogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~XmlLogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::pair<wxLogLevel, std::string>> entries;

    bool contains(const std::string& text) const
    {
        for (const auto& entry : entries) {
            if (entry.second.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        entries.emplace_back(level, msg.utf8_string());
    }

private:
    wxLog* m_previous;
};

/// The UTF-8 text (characters of the basic plane) in UTF-16 of either byte order, after its
/// byte-order mark.
inline std::string markedUtf16(const std::string& utf8, bool littleEndian)
{
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    const std::wstring text = wxString::FromUTF8(utf8.data(), utf8.size()).ToStdWstring();
    for (const wchar_t c : text) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        out += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

/// Base of the suites that parse: the XML library is initialised around each suite.
class XmlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        // A reader frees its tree on a worker, which holds the library until it is collected.
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
};

/// Base of the grammar suites: validates documents against the built-in grammars, with the
/// parser's messages captured.
class GrammarTest : public XmlTest {
protected:
    bool xercesAccepts(const std::string& xml)
    {
        Q7SchemaResolver resolver;
        XmlLoader loader(resolver);
        return loader.importString(xml, true);
    }

    bool xercesAcceptsFile(const boost::filesystem::path& file)
    {
        Q7SchemaResolver resolver;
        XmlLoader loader(resolver);
        return loader.importFile(file, true);
    }

    XmlLogCapture m_log;
};

/// The source tree (Q7_TEST_SOURCE_DIR); the test fails when it is not set.
inline boost::filesystem::path sourceDir()
{
    const char* dir = std::getenv("Q7_TEST_SOURCE_DIR");
    if (dir == nullptr) {
        ADD_FAILURE() << "Q7_TEST_SOURCE_DIR is not set";
        return {};
    }
    return dir;
}

inline boost::filesystem::path v3DataDir()
{
    return sourceDir() / "tests" / "import" / "data" / "v3";
}

inline std::string readBytes(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
