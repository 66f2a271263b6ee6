/*
 * Sets up a project for a test, fills it with codes, texts, memos, passages and AI information,
 * and turns the paragraphs of a builder into plain lines that can be compared. The helpers for
 * content register what they make with the project or insert it into its document, so an exporter
 * run afterwards finds it there. A test builds its content first, exports to out(), and then
 * passes the builder to lines(), which takes its text from textOf(). The settings folder is shared
 * by the tests of a process, while the project and the output folder belong to a single test.
 */
#pragma once

#include "RichProject.h"

#include "export/DocxBuilder.h"
#include "settings/Inits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

/// A project of its own per test, English texts, and the paragraphs of a builder as
/// "style|text" lines for comparing what an exporter wrote.
class DocxExportFixture : public ::testing::Test {
protected:
    DocxExportFixture()
    {
        // Static, so the folder is made once and outlives the single fixture; the preferences set
        // from it stay usable for later tests.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
    }
    // The registry outlives the fixture, so the project has to be taken out of it here, while the
    // member still holds it.
    ~DocxExportFixture() override { ProjectRegistry::remove(project); }

    std::shared_ptr<Code> code(const std::wstring& name, std::shared_ptr<Code> parent = nullptr,
                               const std::string& colour = "#C81E1E")
    {
        CodeRegistry::create(parent ? parent : project->getRootCode(), name, -1, false);
        // The new code is fetched as the most recent one, so no other code may be created between
        // these two calls. Without a parent it goes directly below the root code.
        const std::shared_ptr<Code> made = CodeRegistry::getRecent();
        made->setColour(colour);
        return made;
    }

    std::shared_ptr<Text> text(const std::wstring& title, const std::vector<std::wstring>& paras)
    {
        return RichProject::addText(project, title, paras);
    }

    std::shared_ptr<Memo> memo(const std::shared_ptr<Memoable>& owner,
                               const std::vector<std::wstring>& paras, bool impulse = false)
    {
        return RichProject::addMemo(owner, project, paras, impulse);
    }

    std::shared_ptr<Comment> comment(const std::shared_ptr<Document>& doc, Range range,
                                     bool ai = false)
    {
        std::shared_ptr<Comment> made;
        if (ai) {
            made = PassageRegistry::createAIComment(doc, range);
        } else {
            made = PassageRegistry::create(doc, range);
        }
        // Both branches just build the comment; this step puts it into the document, for user and
        // AI comments alike.
        PassageRegistry::insert(made, false);
        return made;
    }

    std::shared_ptr<Coding> coding(const std::shared_ptr<Document>& doc, Range range,
                                   const std::shared_ptr<Code>& c)
    {
        auto made = std::make_shared<Coding>(doc, range, c);
        PassageRegistry::insert(made, false);
        return made;
    }

    /// An AI meta information of a model with its prompt, laid over `range` of `doc`.
    std::shared_ptr<AIMetaInfo> aiInfo(const std::string& name, const std::string& model,
                                       const std::string& prompt = "Be brief.")
    {
        auto llm = std::make_shared<LLM>();
        // Counts up from 100, so the first model of a test has id 101 and two models in one test
        // differ.
        llm->id = ++m_models;
        llm->name = name;
        llm->model = model;
        llm->systemPrompt = prompt;
        return MetaInfoRegistry::createAndInsertAIMetaInfo(llm, project);
    }
    static void lay(const std::shared_ptr<Document>& doc, Range range,
                    const std::shared_ptr<MetaInfo>& info)
    {
        PassageRegistry::insert(PassageRegistry::createMetaInfoRange(doc, range, info), false);
    }

public:
    /// The text of every `w:t` of an XML fragment, unescaped for the usual entities.
    static std::string textOf(const std::string& xml)
    {
        // Finds text elements with exactly this attribute. A w:t written without it would be
        // missing from the result.
        static const std::regex element("<w:t xml:space=\"preserve\">([^<]*)</w:t>");
        std::string out;
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
             it != std::sregex_iterator(); ++it) {
            out += (*it)[1];
        }
        // The ampersand comes last: "&amp;lt;" must become "&lt;", but if "&amp;" were replaced
        // first, the next step would turn it into "<".
        for (const auto& [entity, plain] : std::vector<std::pair<std::string, std::string>>{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
            // The search goes on behind the inserted character, so a replacement is not read
            // again: "&amp;amp;" ends as "&amp;".
            for (std::size_t at = out.find(entity); at != std::string::npos;
                 at = out.find(entity, at + plain.size())) {
                out.replace(at, entity.size(), plain);
            }
        }
        return out;
    }

    /// One "style|text" line per paragraph.
    static std::vector<std::string> lines(const DocxBuilder& builder)
    {
        std::vector<std::string> out;
        for (const DocxParagraph& paragraph : builder.getParagraphs()) {
            // A paragraph without text gives its style and a bare "|", so empty paragraphs stay
            // visible in comparisons.
            out.push_back(paragraph.getStyle() + "|" + textOf(paragraph.toString()));
        }
        return out;
    }

protected:
    /// The file every export of a test goes to.
    boost::filesystem::path out() const { return m_dir / "out.docx"; }

    // Member initialisers run before the constructor's body, so the project is created before the
    // preferences and the language are set there.
    std::shared_ptr<Project> project = ProjectRegistry::create();

private:
    TempDir m_dir;
    int m_models = 100;
};
