// Files whose XML binds the format's namespace to another prefix, or declares it as the default
// namespace, as any XML library may write them: each reader must take them whole, exactly as in
// the form that the format's own writers use.
#include "import/Q7ProjectLoader.h"
#include "import/RefiProjectLoader.h"

#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/RefiTestSupport.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"
#include "utils/Converter.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

/// The document with the namespace that `from` names ("" for the default namespace) bound to
/// `to` instead: the prefix of every element and the declaration change, nothing else.
std::string rebind(const std::string& xml, const std::string& from, const std::string& to)
{
    // Without a prefix to look for, a tag is "<" or "</" before a letter or underscore, which
    // keeps "<?xml" and "<!--" out of the match. Every element must then be unprefixed, since
    // "<a:b" would become "<ns0:a:b". With a prefix, the match takes the prefix and its colon too:
    // "<q7:text" rebound to "ns0" gives "<ns0:text".
    const std::regex tag(from.empty() ? "<(/?)(?=[A-Za-z_])" : "<(/?)" + from + ":");
    std::string out = std::regex_replace(xml, tag, "<$1" + (to.empty() ? "" : to + ":"));
    const std::string declaration = from.empty() ? "xmlns=" : "xmlns:" + from + "=";
    // Only the first declaration is replaced, so the document may declare the namespace just once.
    // If there is none, the failure is recorded and replace() then throws std::out_of_range,
    // because npos lies past the end; an ASSERT cannot be used in a function that returns a value.
    const std::size_t at = out.find(declaration);
    EXPECT_NE(at, std::string::npos);
    return out.replace(at, declaration.size(), to.empty() ? "xmlns=" : "xmlns:" + to + "=");
}

/// The document with the attributes of the XML namespace that tools add on every element.
std::string withXmlAttributes(const std::string& xml)
{
    // The pattern takes a prefix along and must run up to a space, "/" or ">", so the attributes
    // land behind the whole name: "<q7:text guid=" becomes "<q7:text xml:lang="de"
    // xml:space="preserve" guid=". End tags and the XML declaration do not match, because "/" and
    // "?" cannot begin the name.
    const std::regex startTag("<([A-Za-z_][-.:\\w]*)(?=[\\s/>])");
    return std::regex_replace(xml, startTag, "<$1 xml:lang=\"de\" xml:space=\"preserve\"");
}

// Writes start and length, not start and end: five characters from position 6 read "6+5". The test
// below searches for strings of this form, such as "range 0+5 of speaker".
std::string describeRange(const Passage& passage)
{
    return std::to_string(passage.getStart()) + "+" + std::to_string(passage.getLength());
}

std::string memoText(const Memoable& owner)
{
    std::string out;
    for (const auto& memo : owner.getImpulses()) {
        out += " impulse '" + Converter::wstr2str(memo->getContent()) + "'";
    }
    for (const auto& memo : owner.getMemos()) {
        out += " memo '" + Converter::wstr2str(memo->getContent()) + "'";
    }
    return out;
}

/// Every passage of the document, in order, with what it refers to.
std::string describePassages(const std::shared_ptr<Document>& document)
{
    std::ostringstream out;
    for (const auto& passage : PassageRegistry::getPassages(document)) {
        // The kinds are tried by cast, and a passage that is none of the three adds no line. An
        // AIComment is also a Comment, so it is told apart inside that branch.
        if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
            out << "  coding " << describeRange(*coding) << " "
                << Converter::wstr2str(coding->getCode()->getName()) << "\n";
        } else if (const auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
            out << "  "
                << (std::dynamic_pointer_cast<AIComment>(comment) ? "AI comment " : "comment ")
                << describeRange(*comment) << memoText(*comment) << "\n";
        } else if (const auto range = std::dynamic_pointer_cast<MetaInfoRange>(passage)) {
            const auto& info = range->getMetaInfo();
            out << "  range " << describeRange(*range) << " of "
                << (std::dynamic_pointer_cast<PersonMetaInfo>(info)   ? "speaker"
                    : std::dynamic_pointer_cast<AIMetaInfo>(info)     ? "AI"
                    : std::dynamic_pointer_cast<AnchorMetaInfo>(info) ? "anchor"
                                                                      : "?")
                << "\n";
        }
    }
    return out.str();
}

std::string describeDocument(const std::string& what, const std::shared_ptr<Document>& document)
{
    // A null document gets a line of its own, so callers can pass a prompt or a dialog's original
    // without a check, and a text that got lost differs from an empty one.
    if (!document) {
        return what + " none\n";
    }
    return what + " '" + Converter::wstr2str(document->getContent()) + "'\n" +
           describePassages(document);
}

/// What a reader made of a project: its codes, texts with their passages, meta information,
/// AI dialogs, groups and special code memos.
std::string describe(const std::shared_ptr<Project>& project)
{
    std::ostringstream out;
    // The code tree is walked parent first, with a list of pending codes instead of recursion. The
    // root itself is not printed; its children start at depth 0, and each level below adds one ">"
    // before the name.
    std::vector<std::pair<std::shared_ptr<Code>, int>> codes;
    for (const auto& code : project->getRootCode()->getChildren()) {
        codes.emplace_back(code, 0);
    }
    while (!codes.empty()) {
        // The pair is copied, not bound by reference, because the erase below destroys the front
        // element.
        const auto [code, depth] = codes.front();
        codes.erase(codes.begin());
        out << "code " << std::string(static_cast<std::size_t>(depth), '>')
            << Converter::wstr2str(code->getName()) << " " << code->getColourString()
            << memoText(*code) << "\n";
        // Each child goes to the very front, so they are inserted last to first: for children A
        // and B, B goes in, then A before it, and A is printed with its whole subtree before B.
        const auto children = code->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            codes.insert(codes.begin(), {*it, depth + 1});
        }
    }
    for (const auto& text : DocumentRegistry::getAllTexts(project)) {
        out << describeDocument("text " + Converter::wstr2str(text->getName()), text)
            << "  persons " << PersonRegistry::getPersons(text).size() << "\n"
            << " " << memoText(*text) << "\n";
    }
    for (const auto& item : MetaInfoRegistry::getAllItems(project)) {
        if (const auto ai = std::dynamic_pointer_cast<AIMetaInfo>(item)) {
            out << describeDocument("AI meta information, prompt", ai->getSystemPromptText());
        } else if (const auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(item)) {
            // Each end is written only if its range is set, so "anchor from to" means that both
            // links of the anchor were restored.
            out << "anchor " << (anchor->getSrcMetaInfoRange() ? "from " : "")
                << (anchor->getDstMetaInfoRange() ? "to" : "") << "\n";
        } else if (std::dynamic_pointer_cast<PersonMetaInfo>(item)) {
            out << "speaker meta information\n";
        }
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        out << "dialog " << Converter::wstr2str(dialog->getName()) << " models";
        for (const int model : dialog->getLLMsToUse()) {
            out << " " << model;
        }
        out << memoText(*dialog) << "\n"
            << describeDocument(" original", dialog->getOriginal())
            << describeDocument(" conversation", dialog->getDialogText());
    }
    for (const auto& group : GroupRegistry::getAllGroups(project)) {
        out << "group " << Converter::wstr2str(group->getName()) << " of "
            << group->getMember().size() << "\n";
    }
    if (project->getMemoCode()) {
        out << "all memos" << memoText(*project->getMemoCode()) << "\n";
    }
    if (project->getAIMemoCode()) {
        out << "all AI memos" << memoText(*project->getAIMemoCode()) << "\n";
    }
    return out.str();
}

class NamespacePrefixTest : public XmlTest {
protected:
    // The coding inside takes the number after guid, so calls for one document must be at least
    // two apart, as 100 and 102 are below. With an exclusive end, 0 to 5 covers "Hello" of "Hello
    // there world" and 6 to 11 covers "there".
    static std::string selection(int guid, int code, int start, int end)
    {
        return "<PlainTextSelection guid=\"" + refiGuid(guid) + "\" startPosition=\"" +
               std::to_string(start) + "\" endPosition=\"" + std::to_string(end) +
               "\"><Coding guid=\"" + refiGuid(guid + 1) + "\"><CodeRef targetGUID=\"" +
               refiGuid(code) + "\"/></Coding></PlainTextSelection>";
    }

    /// A project document of two codes (one below the other) and a text source beside it,
    /// coded twice, as the format's writers write it: in the default namespace.
    std::string refiProjectFile() const
    {
        const std::string codes =
            "<CodeBook><Codes><Code guid=\"" + refiGuid(1) +
            "\" name=\"Topic\" isCodable=\"true\" color=\"#FF8000\"><Description>About it"
            "</Description><Code guid=\"" +
            refiGuid(2) + "\" name=\"Sub\" isCodable=\"true\"/></Code></Codes></CodeBook>\n";
        const std::string selections = selection(100, 1, 0, 5) + selection(102, 2, 6, 11);
        // The source and its text file share the GUID made from 10, so a test has to write that
        // text under "sources" before it loads the project.
        return refiProject(codes + "<Sources><TextSource guid=\"" + refiGuid(10) +
                           "\" name=\"Interview\" plainTextPath=\"internal://" + refiGuid(10) +
                           ".txt\">" + selections + "</TextSource></Sources>\n");
    }

    TempDir m_dir;
};

}  // namespace

// Each format is loaded in its usual form first, and what describe gives for it is the yardstick:
// every variant must load to an equal text, warnings included. Lost parts and extra ones both
// show, without a list of expected values for each variant.
TEST_F(NamespacePrefixTest, EveryPrefixTheDefaultNamespaceAndXmlAttributesReadTheWholeFile)
{
    boost::filesystem::create_directories(m_dir / "media");
    m_dir.writeFile("media/interview.mp3", "");
    boost::filesystem::create_directories(m_dir / "sources");
    m_dir.writeFile("sources/" + refiGuid(10) + ".txt", "Hello there world");
    const std::string qdc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<CodeBook xmlns=\"urn:QDA-XML:codebook:1.0\" origin=\"other\">"
                            "<Codes><Code guid=\"" +
                            refiGuid(1) +
                            "\" name=\"Parent\" isCodable=\"true\" color=\"#FF0000\">"
                            "<Description>line one</Description><Code guid=\"" +
                            refiGuid(2) +
                            "\" name=\"Child\" isCodable=\"false\"/></Code></Codes></CodeBook>\n";
    struct Format {
        const char* extension;
        std::string usual;
        /// The prefix of the usual form ("" for the default namespace).
        const char* usualPrefix;
    };
    const Format formats[] = {
        {".q7project", readBytes(v3DataDir() / "full.q7project"), "q7"},
        {".qde", refiProjectFile(), ""},
        {".qdc", qdc, ""},
    };
    for (const Format& format : formats) {
        // `aside`: a project file's keys checked beside the parse while the project fills, as
        // for a large file.
        const auto load = [&](const std::string& name, const std::string& xml, bool aside = false) {
            const auto path = m_dir.writeFile(name + format.extension, xml);
            std::shared_ptr<Project> project;
            std::vector<std::string> warnings;
            if (std::string(format.extension) == ".q7project") {
                project = ProjectRegistry::create();
                Q7ProjectLoader loader(project);
                if (aside) {
                    loader.setKeyCheckAsideFrom(0);
                    loader.setChecksWhileFilling(true);
                }
                // loadProject runs only if readFile succeeded. A failure is recorded without
                // stopping, since the lambda has to return a text.
                EXPECT_TRUE(loader.readFile(path) && loader.loadProject(path))
                    << loader.getResult().message();
                warnings = loader.getResult().getWarnings();
            } else {
                RefiProjectLoader loader;
                EXPECT_TRUE(loader.loadProject(path)) << loader.getResult().message();
                project = loader.getProject();
                warnings = loader.getWarnings();
            }
            std::string described = describe(project);
            // Warnings count as part of the outcome. Each variant is written under its own file
            // name, so a warning that quoted the name would make the texts differ.
            for (const std::string& warning : warnings) {
                described += "warning " + warning + "\n";
            }
            // The project may go only now, as describe looks its contents up in the registries
            // through it.
            ProjectRegistry::remove(project);
            return described;
        };
        SCOPED_TRACE(format.extension);
        const std::string usual = load("usual", format.usual);
        // The usual form gives every part, so that a form that loses one differs.
        for (const char* part : {"code ", ">"}) {
            // The ">" shows that a nested code was read, as describe puts it before codes below
            // the top level.
            EXPECT_NE(usual.find(part), std::string::npos) << part << " in\n" << usual;
        }
        if (std::string(format.extension) != ".qdc") {
            EXPECT_NE(usual.find("coding "), std::string::npos) << usual;
        }
        if (std::string(format.extension) == ".q7project") {
            for (const char* part :
                 {"range 0+5 of speaker", "range 0+2 of anchor", "of AI", "anchor from to",
                  "AI comment", "impulse", "models 7 9", "conversation 'Question?", "group "}) {
                EXPECT_NE(usual.find(part), std::string::npos) << part << " in\n" << usual;
            }
        }
        // For each format one of the three is its usual prefix, and rebind then gives the document
        // back unchanged; the other two alter it. "q7" on the REFI formats shows that the prefix
        // alone does not decide the format.
        for (const char* prefix : {"", "ns0", "q7"}) {
            SCOPED_TRACE(std::string("prefix '") + prefix + "'");
            const std::string xml = rebind(format.usual, format.usualPrefix, prefix);
            EXPECT_EQ(load(std::string("rebound-") + prefix, xml), usual);
            if (std::string(format.extension) == ".q7project") {
                EXPECT_EQ(load(std::string("aside-") + prefix, xml, true), usual);
            }
        }
        // "xml:lang" and "xml:space" on every element, where the grammar names no attribute
        // of the kind, change nothing.
        const std::string marked = withXmlAttributes(format.usual);
        // Guards the comparison below: had the pattern matched nothing, the unchanged document
        // would pass trivially. "[Cc]ode" fits element names of both the REFI and the native
        // format.
        ASSERT_TRUE(std::regex_search(marked, std::regex("[Cc]ode xml:lang=\"de\"")));
        EXPECT_EQ(load("xml-attributes", marked), usual);
        if (std::string(format.extension) == ".q7project") {
            EXPECT_EQ(load("xml-attributes-aside", marked, true), usual);
        }
    }
}

TEST_F(NamespacePrefixTest, AttributesOfOtherNamespacesAreStillRefused)
{
    const std::string usual = readBytes(v3DataDir() / "full.q7project");
    const std::size_t text = usual.find("<q7:text ");
    // Stops here if the tag is not found, since npos + 9 would wrap around to 8 and put the
    // attribute in the wrong place.
    ASSERT_NE(text, std::string::npos);
    std::string foreign = usual;
    // The 9 is the length of "<q7:text ", so the attribute lands before the element's own ones.
    // Its prefix is declared in the same tag, which keeps the document well-formed: the refusal
    // comes from the grammar, not from XML syntax.
    foreign.insert(text + 9, "o:lang=\"de\" xmlns:o=\"urn:other\" ");
    Q7ProjectLoader loader(ProjectRegistry::create());
    const auto path = m_dir.writeFile("foreign.q7project", foreign);
    EXPECT_FALSE(loader.readFile(path) && loader.loadProject(path));
    EXPECT_EQ(loader.getResult().getKey(), "LOAD_ERROR_DAMAGED");
    ProjectRegistry::remove(loader.getProject());
}
