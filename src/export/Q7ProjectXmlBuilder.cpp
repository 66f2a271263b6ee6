/*
 * Turns a project into one tinyxml2 document in memory and prints it as XML. The constructor lays
 * down the root and its sections; the add methods then fill them and enter ids in maps keyed by
 * object address, which later steps look up, so their order matters. Codes, persons and meta infos
 * are also written on demand when a coding or range refers to them. Anchors may name ranges that
 * are not written yet, so getDocument() settles them at the end and must come after the last
 * addition. Printing uses its own printer, which escapes more characters and can stream in blocks.
 */
#include "export/Q7ProjectXmlBuilder.h"

#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/CodingRecords.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "files/FileUtils.h"
#include "utils/Converter.h"
#include "utils/semver/Version.h"
#include "utils/xml/XmlUtils.h"

#include <boost/filesystem/path.hpp>
#include <tinyxml2.h>
#include <utf8.h>
#include <wx/log.h>
#include <wx/mimetype.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <unordered_set>

namespace {

constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";

/// Appends the UTF-8 form of the code point; one that XML cannot carry becomes a space.
inline void appendXmlSafe(std::string& out, char32_t c)
{
    // Replaced before the length is chosen, so a forbidden character such as U+0001 leaves the
    // single byte 0x20.
    if (!XmlUtils::isXmlChar(c)) {
        c = U' ';
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that
        // is E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

/// Appends the UTF-8 form of a wide text with every character that XML cannot carry replaced by
/// a space (the rule of `XmlUtils::toXmlSafeText`).
void appendXmlText(std::string& out, std::wstring_view text)
{
    // Counts what the buffer already holds, because the text is appended, and allows a quarter
    // more for multi-byte characters: 1000 characters reserve 1250 bytes. Longer output merely
    // makes the string grow again.
    out.reserve(out.size() + text.size() + text.size() / 4);
    for (const wchar_t c : text) {
        // Shortcut for plain ASCII, which needs neither check nor encoding. Control characters
        // below 0x20 take the other branch, where the permitted ones are kept and the rest become
        // spaces.
        if (c >= 0x20 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            appendXmlSafe(out, static_cast<char32_t>(c));
        }
    }
}

std::string xmlText(std::wstring_view text)
{
    std::string out;
    appendXmlText(out, text);
    return out;
}

/// A narrow model text (UTF-8, possibly not valid) under the same rule.
std::string xmlText(const std::string& text)
{
    std::string valid;
    const std::string* source = &text;
    // utf8::next() throws on a malformed sequence, so the text is repaired first, with replacement
    // characters in place of the bad bytes. Valid text is read in place without a copy.
    if (!utf8::is_valid(text.begin(), text.end())) {
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
        source = &valid;
    }
    std::string out;
    out.reserve(source->size());
    auto it = source->begin();
    while (it != source->end()) {
        appendXmlSafe(out, utf8::next(it, source->end()));
    }
    return out;
}

// These words end up in the file as the type attribute of q7:styling, "emphase" included, so
// changing one changes the file format. The strings are literals and need no owner.
const char* styleName(Style style)
{
    switch (style) {
    case Style::BOLD:
        return "bold";
    case Style::ITALIC:
        return "italic";
    case Style::UNDERLINE:
        return "underline";
    case Style::STRIKETHROUGH:
        return "strikethrough";
    case Style::EMPHASIS:
        return "emphase";
    default:
        return nullptr;
    }
}

// Chooses between q7:impuls and q7:memo in createMemoElement(). The call is qualified to read the
// tag of exactly this base class.
bool isAIImpuls(const Memo& memo)
{
    return memo.TypedObject<DataItemType>::getTagValue() == DataItemType::AI_IMPULS;
}

bool isAIComment(const Comment& comment)
{
    return comment.TypedObject<PassageType>::getTagValue() == PassageType::AI_COMMENT;
}

// Yields an empty string when the type cannot be found; addRess() then writes an empty mimetype
// attribute rather than leaving it out.
std::string mimeTypeOf(const boost::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    // The extension includes its dot, so ".mp3" is looked up as "mp3", while a missing extension
    // and a lone "." are both shorter than two characters.
    if (extension.size() < 2 || wxTheMimeTypesManager == nullptr) {
        return {};
    }
    // The manager hands over ownership of the object it returns, hence the unique_ptr.
    std::unique_ptr<wxFileType> type(
        wxTheMimeTypesManager->GetFileTypeFromExtension(wxString::FromUTF8(extension.substr(1))));
    wxString mime;
    if (!type || !type->GetMimeType(&mime)) {
        return {};
    }
    return mime.utf8_string();
}

/// Prints like the library's printer, but writes line feeds, carriage returns and tabs inside
/// attribute values, and carriage returns inside text, as character references: a parser
/// normalises the literal characters in attribute values to blanks and the safe write turns a
/// lone carriage return into a line end, so neither would come back as written.
///
/// Without a stream it collects the text in memory (`CStr`). With a stream it hands the text on
/// in blocks of a fixed size as it goes, so that a large file never exists as one growing string
/// (whose repeated doubling and first touch of fresh memory cost more than the printing itself).
class Q7ProjectPrinter : public tinyxml2::XMLPrinter {
public:
    Q7ProjectPrinter() : tinyxml2::XMLPrinter(nullptr, false, 0) {}
    explicit Q7ProjectPrinter(std::ostream& out)
        : tinyxml2::XMLPrinter(nullptr, false, 0), m_out(&out)
    {
        // Write() appends a piece before it checks the size, so a block may overshoot; the extra
        // quarter (256 KiB + 64 KiB) takes the usual overshoot without a new allocation.
        m_block.reserve(BLOCK_SIZE + BLOCK_SIZE / 4);
    }

    /// Hands the rest of the text to the stream; call once after printing.
    void flush()
    {
        // Write() and Putc() also come here whenever a block is full. Up to one byte less than a
        // block can remain after the last of these, and without the final call that rest would be
        // lost.
        if (m_out != nullptr && !m_block.empty()) {
            m_out->write(m_block.data(), static_cast<std::streamsize>(m_block.size()));
            m_block.clear();
        }
    }

    bool VisitEnter(const tinyxml2::XMLElement& element,
                    const tinyxml2::XMLAttribute* attribute) override
    {
        // The start tag is left without its ">" so that the attributes can follow; the base class
        // adds it with the next child, text or end tag. The base class also writes the end tag
        // when it leaves the element.
        OpenElement(element.Name(), false);
        for (; attribute != nullptr; attribute = attribute->Next()) {
            Putc(' ');
            Write(attribute->Name());
            Write("=\"", 2);
            // The value is written here rather than through the base class, whose own escaping
            // does not turn line feeds and tabs into references.
            writeEscaped(attribute->Value(), true);
            Putc('"');
        }
        // True lets the traversal go on into the children.
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override
    {
        // An empty push seals the start tag and keeps the end tag on the same line.
        PushText("", false);
        writeEscaped(text.Value(), false);
        return true;
    }

protected:
    using tinyxml2::XMLPrinter::Write;

    // The base class sends its own output through Write(), Putc() and Print() as well, so these
    // three must be overridden together: were one left out, its part of the text would land in the
    // base class's buffer instead of the stream.
    void Write(const char* data, size_t size) override
    {
        if (m_out == nullptr) {
            tinyxml2::XMLPrinter::Write(data, size);
            return;
        }
        m_block.append(data, size);
        // A piece is not split: a text of 1 MiB makes the block grow and goes out whole, so
        // BLOCK_SIZE is a threshold and not an upper limit.
        if (m_block.size() >= BLOCK_SIZE) {
            flush();
        }
    }

    void Putc(char c) override
    {
        if (m_out == nullptr) {
            tinyxml2::XMLPrinter::Putc(c);
            return;
        }
        m_block.push_back(c);
        if (m_block.size() >= BLOCK_SIZE) {
            flush();
        }
    }

    // Formats into a string and passes that to Write(), so formatted output follows the same route
    // in both modes.
    void Print(const char* format, ...) override
    {
        std::va_list arguments;
        va_start(arguments, format);
        // vsnprintf() uses up its argument list, so the measuring run works on a copy and the
        // original remains for the real one.
        std::va_list copy;
        va_copy(copy, arguments);
        const int length = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (length > 0) {
            // One byte more for the terminating zero that vsnprintf() writes; only the text before
            // it is passed on.
            std::string text(static_cast<size_t>(length) + 1, '\0');
            std::vsnprintf(text.data(), text.size(), format, arguments);
            Write(text.data(), static_cast<size_t>(length));
        }
        va_end(arguments);
    }

private:
    static constexpr size_t BLOCK_SIZE = 256 * 1024;

    std::ostream* m_out = nullptr;
    std::string m_block;

    // Writes unchanged stretches in one go: `run` marks the first character not yet written. For
    // "a&b" it writes "a" when it meets the ampersand, then "&amp;", moves `run` behind it and
    // writes "b" after the loop. Quotes, line feeds and tabs are replaced in attribute values
    // only, as they survive literally in element text.
    void writeEscaped(const char* text, bool attribute)
    {
        const char* run = text;
        const char* p = text;
        for (; *p != '\0'; ++p) {
            const char* entity = nullptr;
            switch (*p) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '\r':
                entity = "&#13;";
                break;
            case '"':
                entity = attribute ? "&quot;" : nullptr;
                break;
            case '\'':
                entity = attribute ? "&apos;" : nullptr;
                break;
            case '\n':
                entity = attribute ? "&#10;" : nullptr;
                break;
            case '\t':
                entity = attribute ? "&#9;" : nullptr;
                break;
            default:
                break;
            }
            if (entity != nullptr) {
                if (p > run) {
                    Write(run, static_cast<size_t>(p - run));
                }
                Write(entity);
                // Skips the replaced character itself, which must not be written a second time
                // with the next stretch.
                run = p + 1;
            }
        }
        // The stretch after the last replaced character, or the whole text if nothing was
        // replaced.
        if (p > run) {
            Write(run, static_cast<size_t>(p - run));
        }
    }
};

}  // namespace

// The document owns the elements made here and later; m_root and the section pointers only refer
// into it and are valid as long as the builder keeps it.
Q7ProjectXmlBuilder::Q7ProjectXmlBuilder(std::shared_ptr<Project> project)
    : m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)),
      m_project(std::move(project))
{
    m_document->InsertFirstChild(m_document->NewDeclaration());
    m_root = newElement("q7:project");
    m_document->InsertEndChild(m_root);
    const std::string ns(V3_NAMESPACE);
    m_root->SetAttribute("xmlns:q7", ns.c_str());
    m_root->SetAttribute("xmlns:xsi", XSI_NAMESPACE);
    // schemaLocation is a pair of namespace and schema file, separated by a blank.
    const std::string location = ns + " " + std::string(V3_SCHEMA_FILE);
    m_root->SetAttribute("xsi:schemaLocation", location.c_str());

    Element* version = newElement("q7:version");
    // Only the major number is written: a program version 4.2.1 would give 4.
    version->SetText(semver::v2::Version(PROGRAM_VERSION).GetMajor());
    m_root->InsertEndChild(version);
    Element* projectVersion = newElement("q7:projectVersion");
    projectVersion->SetText(PROJECT_VERSION);
    m_root->InsertEndChild(projectVersion);

    // The calls below fix the order of the sections in the file, whatever the order in which they
    // are filled later: q7:persons stands before q7:texts although persons may be added after
    // them. Having every section from the start also lets a nested reference write into another
    // section at any moment.
    const auto container = [this](const char* name) {
        Element* element = newElement(name);
        m_root->InsertEndChild(element);
        return element;
    };
    m_resources = container("q7:resources");
    m_persons = container("q7:persons");
    m_metaInfos = container("q7:metaInfos");
    m_texts = container("q7:texts");
    m_dialogs = container("q7:dialogs");
    m_codes = container("q7:codes");
    m_groups = container("q7:groups");
}

Q7ProjectXmlBuilder::~Q7ProjectXmlBuilder() = default;

// The new element belongs to the document but is not printed until someone inserts it. One that
// turns out to be unneeded is given back with DeleteNode().
tinyxml2::XMLElement* Q7ProjectXmlBuilder::newElement(const char* name)
{
    return m_document->NewElement(name);
}

// The codes come first because addCode() returns early for a known code without visiting its
// children: had a coding brought in a code before addCodes() reached it, its subtree would be
// passed over. Groups follow texts and dialogs since addGroupElements() only looks ids up and
// omits members that have none. Persons come last because addPerson() refuses a person whose
// document has no id yet.
void Q7ProjectXmlBuilder::addProjectElements()
{
    addCodes();
    addCodeComments();
    addAllMemosComment();
    addTexts();
    addDialogs();
    addGroups();
    addPersons();
}

// Finishes the document, so nothing may be added afterwards: the resources section may be gone by
// then. A second call changes nothing more, as the anchor list is empty and the pointer cleared.
// The reference is valid as long as the builder lives.
tinyxml2::XMLDocument& Q7ProjectXmlBuilder::getDocument()
{
    finishAnchors();
    // Only this section is dropped when empty; the other ones stay as empty elements.
    if (m_resources != nullptr && m_resources->NoChildren()) {
        m_document->DeleteNode(m_resources);
        m_resources = nullptr;
    }
    return *m_document;
}

// An anchor gives its ranges ids as soon as it is written, but a range gets an element only when
// its document is written. m_writtenRangeIds tells the two apart. A missing destination costs the
// anchor just that attribute, whereas a missing source costs the anchor itself.
void Q7ProjectXmlBuilder::finishAnchors()
{
    for (const WrittenAnchor& anchor : m_anchors) {
        if (!anchor.destination.empty() && !m_writtenRangeIds.contains(anchor.destination)) {
            anchor.element->DeleteAttribute("destMetaInfoRange");
        }
        if (m_writtenRangeIds.contains(anchor.source)) {
            continue;
        }
        // The source range lies in a document that was not written: the anchor and its ranges
        // go, so that no reference is left dangling.
        wxLogWarning("Skipping anchor %s: its source range is not part of the file",
                     wxString::FromUTF8(anchor.id));
        // These are the written ranges that refer to the anchor, for instance its destination in
        // another text. Their metaInfo attribute would point at nothing once the anchor is
        // deleted.
        for (Element* range : m_rangeElementsByMetaInfo[anchor.id]) {
            tinyxml2::XMLNode* parent = range->Parent();
            parent->DeleteChild(range);
            // The list element goes with its last range, in line with keepIfFilled(), which does
            // not let an empty one be written in the first place.
            if (parent->NoChildren()) {
                parent->Parent()->DeleteChild(parent);
            }
        }
        m_metaInfos->DeleteChild(anchor.element);
    }
    m_anchors.clear();
}

std::string Q7ProjectXmlBuilder::printDocument(const tinyxml2::XMLDocument& document)
{
    Q7ProjectPrinter printer;
    document.Print(&printer);
    // CStrSize() counts the terminating zero, so "abc" reports 4 and 3 characters are copied;
    // max() keeps the length from going negative.
    return std::string(printer.CStr(), static_cast<size_t>(std::max(0, printer.CStrSize() - 1)));
}

void Q7ProjectXmlBuilder::printDocument(const tinyxml2::XMLDocument& document, std::ostream& out)
{
    Q7ProjectPrinter printer(out);
    document.Print(&printer);
    // Without this the last, partly filled block would not reach the stream.
    printer.flush();
}

bool Q7ProjectXmlBuilder::writeProjectFile(const std::shared_ptr<Project>& project,
                                           const boost::filesystem::path& path)
{
    Q7ProjectXmlBuilder builder(project);
    builder.addProjectElements();
    const tinyxml2::XMLDocument& document = builder.getDocument();
    // Printed straight into the safe write's stream, block by block, instead of into one string
    // that is then copied through the stream: the text is never held whole.
    return FileUtils::streamOperation(path, [&document](std::ostream& out) {
        printDocument(document, out);
        // Hands the state of the stream back to streamOperation(), so that a failed write is
        // reported as false and not as a finished file.
        return static_cast<bool>(out);
    });
}

// Formats as HH:MM:SS,mmm after clamping to the range from 0 to MAX_MEDIA_MILLIS. For 3725042:
// 3725042 / 3600000 = 1 hour, 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds and 42 milliseconds,
// giving "01:02:05,042". A negative time becomes "00:00:00,000".
std::string Q7ProjectXmlBuilder::mediaTimeText(long milliseconds)
{
    if (milliseconds < 0) {
        milliseconds = 0;
    } else if (milliseconds > MAX_MEDIA_MILLIS) {
        milliseconds = MAX_MEDIA_MILLIS;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld,%03ld", milliseconds / 3600000,
                  (milliseconds / 60000) % 60, (milliseconds / 1000) % 60, milliseconds % 1000);
    return text;
}

// --------------------------------------------------------------------------------------- codes

void Q7ProjectXmlBuilder::addCodes()
{
    if (!m_project || !m_project->getRootCode()) {
        return;
    }
    // The root code itself is not written; it only holds the top-level codes.
    for (const std::shared_ptr<Code>& child : m_project->getRootCode()->getChildren()) {
        addCode(child, true);
    }
}

// Writes a code once and returns its id; later calls just return the id. A parent that has no
// element yet is written first, so a parent's element precedes those of its children. With
// `withChildren` the subtree follows depth first, while callers that merely need a reference pass
// false.
std::string Q7ProjectXmlBuilder::addCode(const std::shared_ptr<Code>& code, bool withChildren)
{
    if (const auto found = m_codeIds.find(code.get()); found != m_codeIds.end()) {
        return found->second;
    }
    std::string id = "c_" + std::to_string(m_codeIds.size());
    // Entered before the parent is handled, so that the next code gets a new number. If a code is
    // met before its top-level parent, the code becomes c_0 and the parent c_1, yet the parent's
    // element still comes first in the section.
    m_codeIds.emplace(code.get(), id);

    Element* element = newElement("q7:code");
    element->SetAttribute("id", id.c_str());
    element->SetAttribute("name", xmlText(code->getName()).c_str());
    const std::string colour = code->getColourString();
    if (!colour.empty()) {
        element->SetAttribute("color", colour.c_str());
    }
    const std::shared_ptr<Code> parent = code->getParent().lock();
    const std::shared_ptr<Code> root = m_project ? m_project->getRootCode() : nullptr;
    if (parent && parent != CodeRegistry::getNullCode()) {
        element->SetAttribute("pos", std::max(0, parent->getIndexOfChild(code)));
        // A top-level code gets no parent attribute, because the root it hangs on has no element
        // to refer to.
        if (parent != root) {
            const std::string parentId = addCode(parent, false);
            element->SetAttribute("parent", parentId.c_str());
        }
    } else {
        // A code outside the tree (met through a coding) still needs the required place; it
        // is read back as a top-level code.
        element->SetAttribute("pos", 0);
    }
    addLifeCycle(element, *code);
    m_codes->InsertEndChild(element);
    // Remembered for addCodeComments(), which adds the memos in a second pass.
    m_codeElements.emplace_back(code, element);

    if (withChildren) {
        for (int i = 0; i < code->getChildCount(); ++i) {
            addCode(code->getChild(i), true);
        }
    }
    return id;
}

// Runs as a pass of its own after addCodes() because a memo can carry codings itself. By now the
// codes of the tree have their ids, so those codings find them instead of adding codes out of tree
// order.
void Q7ProjectXmlBuilder::addCodeComments()
{
    for (const auto& [code, element] : m_codeElements) {
        if (Element* memos = createMemosElement(code)) {
            element->InsertEndChild(memos);
        }
    }
}

// Writes the memos attached to the two special codes. Neither code is part of what codings may
// refer to (see createCodingElement()), so their memos get a container directly under the root,
// behind the sections made by the constructor, and only if there are memos.
void Q7ProjectXmlBuilder::addAllMemosComment()
{
    if (!m_project) {
        return;
    }
    const std::pair<std::shared_ptr<Code>, const char*> specials[] = {
        {m_project->getMemoCode(), "q7:allMemos"}, {m_project->getAIMemoCode(), "q7:allAIMemos"}};
    for (const auto& [code, name] : specials) {
        if (!code) {
            continue;
        }
        if (Element* memos = createMemosElement(code)) {
            Element* container = newElement(name);
            container->InsertEndChild(memos);
            m_root->InsertEndChild(container);
        }
    }
}

// --------------------------------------------------------------------------------------- texts

void Q7ProjectXmlBuilder::addTexts()
{
    for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
        addText(text);
    }
}

// Returns false for a null text or one that is already written, which makes repeated calls
// harmless.
bool Q7ProjectXmlBuilder::addText(const std::shared_ptr<Text>& text)
{
    if (!text || m_textIds.contains(text.get())) {
        return false;
    }
    const std::string id = "t_" + std::to_string(m_textIds.size());
    // Both entries must exist before the element is built: the ranges and persons met while
    // writing the content look up m_documentIds to see whether their document is part of the file.
    // m_textIds serves the group members.
    m_textIds.emplace(text.get(), id);
    m_documentIds[text.get()] = id;

    Element* element = createTextElement(text);
    element->SetAttribute("id", id.c_str());
    const std::wstring media = text->getMediaFile();
    if (!media.empty()) {
        element->SetAttribute("res", addRess(media).c_str());
    }
    m_texts->InsertEndChild(element);
    return true;
}

// Shared by addText() and addDialogs(), which set the id and the res attribute themselves because
// they number differently. The children come in a fixed order: document block, timestamps,
// comments, memos.
tinyxml2::XMLElement* Q7ProjectXmlBuilder::createTextElement(const std::shared_ptr<Text>& text)
{
    const char* name = "q7:text";
    if (std::dynamic_pointer_cast<AIDialogText>(text)) {
        name = "q7:dialogText";
    } else if (std::dynamic_pointer_cast<AIDialogOriginal>(text)) {
        name = "q7:dialogOriginal";
    }
    Element* element = newElement(name);
    element->SetAttribute("title", xmlText(text->getName()).c_str());
    // An offset of zero is left out, so a missing attribute stands for 0.
    if (text->getTimeOffset() != 0) {
        element->SetAttribute("timeOffset", static_cast<int64_t>(text->getTimeOffset()));
    }
    addLifeCycle(element, *text);
    addDocElements(element, text);
    if (Element* timestamps = createTimestampsElement(text)) {
        element->InsertEndChild(timestamps);
    }
    if (Element* comments = createCommentsElement(text)) {
        element->InsertEndChild(comments);
    }
    if (Element* memos = createMemosElement(text)) {
        element->InsertEndChild(memos);
    }
    return element;
}

// Texts with the same media path share one resource. Paths are compared as plain strings, so two
// spellings of one file give two resources. Numbering starts at r_1, unlike the other ids, which
// mostly start at 0.
std::string Q7ProjectXmlBuilder::addRess(const std::wstring& path)
{
    if (const auto found = m_resourceIds.find(path); found != m_resourceIds.end()) {
        return found->second;
    }
    std::string id = "r_" + std::to_string(m_resourceIds.size() + 1);
    m_resourceIds.emplace(path, id);
    const boost::filesystem::path file = Converter::wstr2BoostPath(path);
    Element* element = newElement("q7:resource");
    element->SetAttribute("id", id.c_str());
    element->SetAttribute("mimetype", xmlText(mimeTypeOf(file)).c_str());
    // The title is the file name without folder and last extension: "talks/day1.mp3" gives "day1".
    element->SetAttribute("title", xmlText(file.stem().wstring()).c_str());
    element->SetAttribute("uri", xmlText(path).c_str());
    m_resources->InsertEndChild(element);
    return id;
}

// Caches the text of a time in two slots, so that a creation and a modification time one second
// apart do not push each other out. The reference is valid only until another second claims the
// same slot, so it has to be used at once, as addLifeCycle() does.
const std::string& Q7ProjectXmlBuilder::timeText(LifeCycle::Time time)
{
    // Items made together share their second; formatting each time anew would dominate.
    const auto second = std::chrono::floor<std::chrono::seconds>(time);
    // The parity of the second picks the slot: 10 and 11 use slots 0 and 1, and 12 replaces 10.
    // Times within the same second get the same text, which requires that formatUtc() shows no
    // fractions.
    TimeText& slot = m_timeTexts[static_cast<size_t>(second.time_since_epoch().count()) % 2];
    if (!slot.valid || slot.second != second) {
        slot.text = LifeCycle::formatUtc(time);
        slot.second = second;
        slot.valid = true;
    }
    return slot.text;
}

void Q7ProjectXmlBuilder::addLifeCycle(Element* element, const LifeCycle& lifeCycle)
{
    element->SetAttribute("createdUTC", timeText(lifeCycle.getCreated()).c_str());
    element->SetAttribute("modifiedUTC", timeText(lifeCycle.getModified()).c_str());
}

// ------------------------------------------------------------------------------ document block

std::vector<tinyxml2::XMLElement*>
Q7ProjectXmlBuilder::createDocElements(const std::shared_ptr<Document>& document)
{
    std::vector<Element*> elements;
    elements.push_back(createContentElement(*document));
    // A braced list is evaluated from left to right, so the elements are built, and ids handed out
    // along the way, in the order in which they are written. A part without entries comes back as
    // null and is left out; the content is always there.
    for (Element* part : {createStylingsElement(*document), createMetaInfoRangesElement(document),
                          createCodingsElement(document)}) {
        if (part != nullptr) {
            elements.push_back(part);
        }
    }
    return elements;
}

void Q7ProjectXmlBuilder::addDocElements(Element* element,
                                         const std::shared_ptr<Document>& document)
{
    for (Element* part : createDocElements(document)) {
        element->InsertEndChild(part);
    }
}

// Writes one q7:p per paragraph start, without the separators. For "ab", a line end and "cd" the
// starts are 0 and 3: the first paragraph covers 0 to 2, the second 3 to the text length 5.
tinyxml2::XMLElement* Q7ProjectXmlBuilder::createContentElement(const Document& document)
{
    Element* content = newElement("q7:content");
    const std::wstring_view text = document.getContentView();
    const std::vector<int>& starts = document.getParaStartsRef();
    // A document without any paragraph start still gets one q7:p, which then holds the whole text
    // or nothing.
    const size_t count = std::max<size_t>(1, starts.size());
    for (size_t i = 0; i < count; ++i) {
        const size_t start = i < starts.size() ? static_cast<size_t>(starts[i]) : 0;
        // A paragraph runs up to the separator before the next start, the last one to the end.
        size_t end = i + 1 < starts.size() ? static_cast<size_t>(starts[i + 1]) - 1 : text.size();
        end = std::min(end, text.size());
        Element* paragraph = newElement("q7:p");
        // One buffer serves the paragraphs in turn and keeps its memory; SetText() copies the
        // characters, so clearing it does not touch earlier paragraphs.
        m_textBuffer.clear();
        // Two starts directly after one another, such as 3 and 4, give start = end = 3: an empty
        // paragraph, which is still written so that the number of paragraphs stays the same.
        if (start < end) {
            appendXmlText(m_textBuffer, text.substr(start, end - start));
        }
        paragraph->SetText(m_textBuffer.c_str());
        content->InsertEndChild(paragraph);
    }
    return content;
}

tinyxml2::XMLElement* Q7ProjectXmlBuilder::createStylingsElement(const Document& document)
{
    const StyleList styles = document.getStylingsInRange(Range(0, document.getContentLength()));
    if (styles.isEmpty()) {
        return nullptr;
    }
    Element* stylings = newElement("q7:stylings");
    // Grouped by style and not by position: a passage that is both bold and italic appears twice,
    // once under each type.
    for (const Style style : StyleList::styleTypes) {
        const char* type = styleName(style);
        for (const Range& range : styles.getStyleRanges(style)) {
            Element* styling = newElement("q7:styling");
            addRangeInfos(styling, range);
            styling->SetAttribute("type", type);
            stylings->InsertEndChild(styling);
        }
    }
    return keepIfFilled(stylings);
}

// Takes over an element that is not inserted yet. If it has no children it is deleted and null
// returned, so a caller must go on with the result and not with the pointer it passed in.
tinyxml2::XMLElement* Q7ProjectXmlBuilder::keepIfFilled(Element* element)
{
    if (element->NoChildren()) {
        m_document->DeleteNode(element);
        return nullptr;
    }
    return element;
}

// Has an effect beyond its return value: writing a range also writes its meta info, and through it
// perhaps a person, into their own sections.
tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createMetaInfoRangesElement(const std::shared_ptr<Document>& document)
{
    const auto ranges = PassageRegistry::getMetaInfoRanges(document);
    if (ranges.empty()) {
        return nullptr;
    }
    Element* element = newElement("q7:metaInfoRanges");
    for (const std::shared_ptr<MetaInfoRange>& range : ranges) {
        if (Element* child = createMetaInfoRangeElement(range)) {
            element->InsertEndChild(child);
        }
    }
    return keepIfFilled(element);
}

// The codings come from one of two sources. If the project's coding records hold those of this
// document, only the records are used, even when they are empty; otherwise the registry's Coding
// objects are. Both ways end in createCodingElement(), so the output has the same form.
tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createCodingsElement(const std::shared_ptr<Document>& document)
{
    const CodingRecords* kept = m_project ? m_project->getCodingRecords() : nullptr;
    if (kept != nullptr && kept->holdsCodingsOf(document.get())) {
        const std::vector<WrittenCoding> records = kept->codingsOf(document.get());
        if (records.empty()) {
            return nullptr;
        }
        Element* element = newElement("q7:codings");
        for (const WrittenCoding& record : records) {
            if (Element* child = createCodingElement(*record.code, record.range, *record.times)) {
                element->InsertEndChild(child);
            }
        }
        // Codings with a special code are skipped above, so the list can be empty although there
        // were records.
        return keepIfFilled(element);
    }
    const auto codings = PassageRegistry::getCodings(document);
    if (codings.empty()) {
        return nullptr;
    }
    Element* element = newElement("q7:codings");
    for (const std::shared_ptr<Coding>& coding : codings) {
        if (Element* child = createCodingElement(coding->getCode(), coding->getRange(), *coding)) {
            element->InsertEndChild(child);
        }
    }
    return keepIfFilled(element);
}

tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createMetaInfoRangeElement(const std::shared_ptr<MetaInfoRange>& range)
{
    // The meta info comes first because its id is needed below, and because a range whose meta
    // info cannot be written is left out. If it is an anchor, it may already have given this range
    // an id, which the next call then returns.
    const std::optional<std::string> metaInfoId = addMetaInfo(range->getMetaInfo());
    if (!metaInfoId) {
        return nullptr;
    }
    const std::string id = getMetaInfoRangeId(range);
    if (id.empty()) {
        return nullptr;
    }
    Element* element = newElement("q7:metaInfoRange");
    element->SetAttribute("id", id.c_str());
    addRangeInfos(element, range->getRange());
    addLifeCycle(element, *range);
    element->SetAttribute("metaInfo", metaInfoId->c_str());
    // From here on the range counts as really written, which finishAnchors() checks. The element
    // is also listed under its meta info, so that it can be removed should the anchor be dropped.
    m_writtenRangeIds.insert(id);
    m_rangeElementsByMetaInfo[*metaInfoId].push_back(element);
    return element;
}

// Decides whether a range may have an id and thus be referred to. A range that the registry does
// not report as relevant gets a second chance through its document.
bool Q7ProjectXmlBuilder::isWritableRange(const std::shared_ptr<MetaInfoRange>& range) const
{
    if (PassageRegistry::isPassageRegisteredAndRelevant(range)) {
        return true;
    }
    // The documents of AI dialogs and AI prompts are not in the document registry; their ranges
    // count while the dialog is registered or the document is written into this file.
    const std::shared_ptr<Document>& document = range->getDocument();
    if (!document) {
        return false;
    }
    bool relevant = m_documentIds.contains(document.get());
    if (!relevant) {
        // Reached only if the document has no id in this file so far, for instance because its
        // dialog has yet to be written; it counts if it belongs to a dialog that is still
        // registered.
        if (const auto reference = std::dynamic_pointer_cast<AIDialogReference>(document)) {
            const std::shared_ptr<AIDialog> dialog = reference->getDialogReference();
            relevant = dialog && AIDialogRegistry::getItem(dialog.get()) != nullptr;
        }
    }
    if (!relevant) {
        return false;
    }
    // A relevant document is not enough: the range must still be among its ranges, or a removed
    // one would be given an id.
    const auto ranges = PassageRegistry::getMetaInfoRanges(document);
    return std::find(ranges.begin(), ranges.end(), range) != ranges.end();
}

// Names a range without writing it, so that an anchor can refer to one whose document comes later.
// An empty string means that the range must not be referred to. The first request fixes the id,
// whether it comes from an anchor or from the range's own element.
std::string Q7ProjectXmlBuilder::getMetaInfoRangeId(const std::shared_ptr<MetaInfoRange>& range)
{
    if (!range) {
        return {};
    }
    if (const auto found = m_metaInfoRangeIds.find(range.get());
        found != m_metaInfoRangeIds.end()) {
        return found->second;
    }
    if (!isWritableRange(range)) {
        return {};
    }
    std::string id = "mir_" + std::to_string(m_metaInfoRangeIds.size());
    m_metaInfoRangeIds.emplace(range.get(), id);
    return id;
}

// Writes a meta info once and returns its id, or nothing if it cannot be written, in which case
// createMetaInfoRangeElement() drops the range too. What else must exist depends on the kind: a
// person needs its person element, an anchor a source range, and an AI meta info is given an empty
// prompt if it has none.
std::optional<std::string>
Q7ProjectXmlBuilder::addMetaInfo(const std::shared_ptr<MetaInfo>& metaInfo)
{
    if (!metaInfo) {
        return std::nullopt;
    }
    if (const auto found = m_metaInfoIds.find(metaInfo.get()); found != m_metaInfoIds.end()) {
        return found->second;
    }
    const std::string id = "mi_" + std::to_string(m_metaInfoIds.size());
    Element* element = nullptr;
    if (const auto person = std::dynamic_pointer_cast<PersonMetaInfo>(metaInfo)) {
        const std::optional<std::string> personId = addPerson(person->getPerson());
        // Without a person element the required reference would have no target.
        if (!personId) {
            return std::nullopt;
        }
        element = newElement("q7:PersonMetaInfo");
        element->SetAttribute("id", id.c_str());
        element->SetAttribute("person", personId->c_str());
        addLifeCycle(element, *metaInfo);
    } else if (const auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(metaInfo)) {
        element = newElement("q7:AnchorMetaInfo");
        element->SetAttribute("id", id.c_str());
        element->SetAttribute("initialRefString", xmlText(anchor->getInitialRefString()).c_str());
        addLifeCycle(element, *metaInfo);
        // Entered before the ranges are named, so that a range met now finds its anchor written.
        m_metaInfoIds.emplace(metaInfo.get(), id);
        const std::string destination = getMetaInfoRangeId(anchor->getDstMetaInfoRange());
        if (!destination.empty()) {
            element->SetAttribute("destMetaInfoRange", destination.c_str());
        }
        const std::string source = getMetaInfoRangeId(anchor->getSrcMetaInfoRange());
        // An anchor needs a source, so the attempt is undone completely: the early map entry is
        // erased and the element deleted. A missing destination is tolerated and merely leaves out
        // the attribute.
        if (source.empty()) {
            m_metaInfoIds.erase(metaInfo.get());
            m_document->DeleteNode(element);
            return std::nullopt;
        }
        element->SetAttribute("sourceMetaInfoRange", source.c_str());
        m_metaInfos->InsertEndChild(element);
        // Kept for finishAnchors(), since it is not yet known whether the named ranges will get
        // elements.
        m_anchors.push_back({element, id, source, destination});
        // Returns here because the anchor has already been entered and inserted; the common ending
        // below is for the other kinds.
        return id;
    } else if (const auto ai = std::dynamic_pointer_cast<AIMetaInfo>(metaInfo)) {
        element = newElement("q7:AIMetaInfo");
        element->SetAttribute("id", id.c_str());
        element->SetAttribute("name", xmlText(ai->getName()).c_str());
        element->SetAttribute("llmid", std::max(0, ai->getModelId()));
        element->SetAttribute("model", xmlText(ai->getModel()).c_str());
        element->SetAttribute("apiVersion", xmlText(ai->getApiVersion()).c_str());
        element->SetAttribute("temperature", xmlText(ai->getTemperature()).c_str());
        std::shared_ptr<Document> prompt = ai->getSystemPromptText();
        if (!prompt) {
            prompt = std::make_shared<AIMetaInfoText>(m_project);
        }
        Element* promptElement = newElement("q7:aiMetaInfoPrompt");
        const std::string promptId = "aimi_p_" + std::to_string(m_promptCounter++);
        // Entered before the prompt's content is written, so that ranges inside the prompt pass
        // isWritableRange() by way of m_documentIds.
        m_documentIds.emplace(prompt.get(), promptId);
        addDocElements(promptElement, prompt);
        promptElement->SetAttribute("id", promptId.c_str());
        addLifeCycle(promptElement, *prompt);
        element->InsertEndChild(promptElement);
        addLifeCycle(element, *metaInfo);
    } else {
        return std::nullopt;
    }
    m_metaInfoIds.emplace(metaInfo.get(), id);
    m_metaInfos->InsertEndChild(element);
    return id;
}

tinyxml2::XMLElement* Q7ProjectXmlBuilder::createCodingElement(const std::shared_ptr<Code>& code,
                                                               const Range& range,
                                                               const LifeCycle& times)
{
    // These codes are not offered as targets for a reference, so a coding with one of them is left
    // out. The comparison with the project's special codes needs a project and is skipped without
    // one.
    if (!code || code == CodeRegistry::getNullCode() ||
        (m_project && (code == m_project->getRootCode() || code == m_project->getMemoCode() ||
                       code == m_project->getAIMemoCode()))) {
        return nullptr;
    }
    Element* element = newElement("q7:coding");
    addRangeInfos(element, range);
    addLifeCycle(element, times);
    // Also writes the code if it has no element yet, as with one outside the tree; its children
    // are not pulled in.
    element->SetAttribute("code", addCode(code, false).c_str());
    return element;
}

void Q7ProjectXmlBuilder::addRangeInfos(Element* element, const Range& range)
{
    // A negative start is raised to 0; the length is written as it is.
    element->SetAttribute("start", std::max(0, range.getStart()));
    element->SetAttribute("length", range.getLength());
}

tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createTimestampsElement(const std::shared_ptr<Text>& text)
{
    const int length = text->getContentLength();
    Element* element = nullptr;
    for (const auto& [position, timestamp] : text->getTimestampsRef()) {
        // Valid positions run from 0 to length - 1, so with 10 characters position 10 is skipped,
        // and an empty text gets no timestamps.
        if (position < 0 || position >= length) {
            continue;
        }
        // Created with the first valid timestamp, so the result stays null when there is none.
        if (element == nullptr) {
            element = newElement("q7:timestamps");
        }
        Element* child = newElement("q7:timestamp");
        child->SetAttribute("pos", position);
        // Only warns; the limiting itself happens in mediaTimeText().
        if (timestamp.getMillis() > MAX_MEDIA_MILLIS) {
            wxLogWarning("Timestamp at position %d of '%s' lies beyond 99:59:59,999 and is "
                         "written as that time",
                         position, wxString(text->getName()));
        }
        child->SetAttribute("time", mediaTimeText(timestamp.getMillis()).c_str());
        element->InsertEndChild(child);
    }
    return element;
}

// As with codings, the project's records take precedence. A null pointer from findComments() means
// that they do not cover this document, and the registry is asked; an empty list means that there
// are no comments, and the registry is not asked.
tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createCommentsElement(const std::shared_ptr<Document>& document)
{
    const CodingRecords* kept = m_project ? m_project->getCodingRecords() : nullptr;
    if (const std::vector<CommentRecord>* records =
            kept ? kept->findComments(document.get()) : nullptr) {
        if (records->empty()) {
            return nullptr;
        }
        Element* element = newElement("q7:comments");
        for (const CommentRecord& record : *records) {
            element->InsertEndChild(createCommentElement(record.fromAssistant, record.range,
                                                         record.times, record.withMemos));
        }
        return element;
    }
    const auto comments = PassageRegistry::getComments(document, TypeFilter<Passage>());
    if (comments.empty()) {
        return nullptr;
    }
    Element* element = newElement("q7:comments");
    for (const std::shared_ptr<Comment>& comment : comments) {
        // The comment is passed twice, once for its times and once as the owner of its memos.
        element->InsertEndChild(
            createCommentElement(isAIComment(*comment), comment->getRange(), *comment, comment));
    }
    return element;
}

tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createCommentElement(bool fromAssistant, const Range& range,
                                          const LifeCycle& times,
                                          const std::shared_ptr<Memoable>& memos)
{
    Element* element = newElement(fromAssistant ? "q7:aicomment" : "q7:comment");
    addRangeInfos(element, range);
    addLifeCycle(element, times);
    // A comment element has a q7:memos child in either case, if need be an empty one, which is why
    // createMemosElement(), which can return null, is not used here.
    element->InsertEndChild(memos ? createRequiredMemosElement(memos) : newElement("q7:memos"));
    return element;
}

tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createMemosElement(const std::shared_ptr<Memoable>& memoable)
{
    if (!memoable || !memoable->hasMemos()) {
        return nullptr;
    }
    // Empty memos are written too: left out, a reload would make them anew with new times.
    return keepIfFilled(createRequiredMemosElement(memoable));
}

// Returns the element even if it has no children; createMemosElement() is the variant that drops
// an empty one. Null entries in the memo list are skipped.
tinyxml2::XMLElement*
Q7ProjectXmlBuilder::createRequiredMemosElement(const std::shared_ptr<Memoable>& memoable)
{
    Element* element = newElement("q7:memos");
    for (const std::shared_ptr<Memo>& memo : memoable->getMemos(TypeFilter<Memo>())) {
        if (memo) {
            element->InsertEndChild(createMemoElement(memo));
        }
    }
    return element;
}

// A memo is a document itself, so its content, stylings, ranges and codings are written, and
// writing them can add codes and meta infos in turn. Timestamps, comments and memos belong to
// createTextElement() and are not written for a memo.
tinyxml2::XMLElement* Q7ProjectXmlBuilder::createMemoElement(const std::shared_ptr<Memo>& memo)
{
    Element* element = newElement(isAIImpuls(*memo) ? "q7:impuls" : "q7:memo");
    addLifeCycle(element, *memo);
    addDocElements(element, memo);
    return element;
}

// ------------------------------------------------------------------------------------- dialogs

void Q7ProjectXmlBuilder::addDialogs()
{
    // Numbers the dialogs: the first one is dlg_1 with the documents dlg_t_0 and dlg_t_1, the
    // second dlg_2 with dlg_t_2 and dlg_t_3.
    int k = 0;
    for (const std::shared_ptr<AIDialog>& dialog : AIDialogRegistry::getAllItems(m_project)) {
        Element* element = newElement("q7:dialog");
        for (const int llm : dialog->getLLMsToUse()) {
            Element* use = newElement("q7:llmToUse");
            use->SetText(std::max(0, llm));
            element->InsertEndChild(use);
        }
        const std::pair<std::shared_ptr<Text>, int> parts[] = {
            {dialog->getOriginal(), 2 * k}, {dialog->getDialogText(), 2 * k + 1}};
        for (const auto& [text, number] : parts) {
            std::shared_ptr<Text> document = text;
            if (!document) {
                // The grammar requires both documents; a missing one is written empty.
                if (number % 2 == 0) {
                    document = std::make_shared<AIDialogOriginal>(m_project);
                } else {
                    document = std::make_shared<AIDialogText>(m_project);
                }
            }
            const std::string id = "dlg_t_" + std::to_string(number);
            // As in addText(), the id must be known before the content is written, for the sake of
            // ranges and persons. There is no entry in m_textIds, so a group cannot refer to these
            // documents as texts.
            m_documentIds[document.get()] = id;
            Element* part = createTextElement(document);
            part->SetAttribute("id", id.c_str());
            const std::wstring media = document->getMediaFile();
            if (!media.empty()) {
                part->SetAttribute("res", addRess(media).c_str());
            }
            element->InsertEndChild(part);
        }
        if (Element* memos = createMemosElement(dialog)) {
            element->InsertEndChild(memos);
        }
        const std::string id = "dlg_" + std::to_string(k + 1);
        element->SetAttribute("id", id.c_str());
        element->SetAttribute("name", xmlText(dialog->getName()).c_str());
        element->SetAttribute("dlgID", xmlText(dialog->getDlgId()).c_str());
        element->SetAttribute("userName", xmlText(dialog->getUserName()).c_str());
        addLifeCycle(element, *dialog);
        // Needed by addGroupElements() to find dialogs that are members of a group.
        m_dialogIds.emplace(dialog.get(), id);
        m_dialogs->InsertEndChild(element);
        ++k;
    }
}

// -------------------------------------------------------------------------------------- groups

void Q7ProjectXmlBuilder::addGroups()
{
    for (const std::shared_ptr<Group>& group : GroupRegistry::getAllGroups(m_project)) {
        addGroup(group);
    }
}

void Q7ProjectXmlBuilder::addGroup(const std::shared_ptr<Group>& group)
{
    // insert() reports whether the group is new, so one call both checks and marks it.
    if (!group || !m_writtenGroups.insert(group.get()).second) {
        return;
    }
    Element* element = createGroupElement(group);
    addLifeCycle(element, *group);
    m_groups->InsertEndChild(element);
}

tinyxml2::XMLElement* Q7ProjectXmlBuilder::createGroupElement(const std::shared_ptr<Group>& group)
{
    Element* element = newElement("q7:group");
    element->SetAttribute("name", xmlText(group->getName()).c_str());
    addGroupElements(element, group);
    if (Element* memos = createMemosElement(group)) {
        element->InsertEndChild(memos);
    }
    return element;
}

void Q7ProjectXmlBuilder::addGroupElements(Element* element, const std::shared_ptr<Group>& group)
{
    for (const std::weak_ptr<Groupable>& weak : group->getMember()) {
        const std::shared_ptr<Groupable> member = weak.lock();
        // The group does not keep its members alive; one that no longer exists is skipped.
        if (!member) {
            continue;
        }
        const std::string* id = nullptr;
        // The cast leads back to the pointer type under which the id was entered. The Groupable
        // part of an object may lie at another address, so the member pointer itself could not
        // serve as the key.
        if (const auto* text = dynamic_cast<const Text*>(member.get())) {
            if (const auto found = m_textIds.find(text); found != m_textIds.end()) {
                id = &found->second;
            }
        } else if (const auto* code = dynamic_cast<const Code*>(member.get())) {
            if (const auto found = m_codeIds.find(code); found != m_codeIds.end()) {
                id = &found->second;
            }
        } else if (const auto* dialog = dynamic_cast<const AIDialog*>(member.get())) {
            if (const auto found = m_dialogIds.find(dialog); found != m_dialogIds.end()) {
                id = &found->second;
            }
        }
        // A member without a written element (a memo, a text of another project) would break
        // the reference rule of the grammar; it is left out.
        if (id == nullptr) {
            continue;
        }
        Element* child = newElement("q7:member");
        child->SetAttribute("ref", id->c_str());
        element->InsertEndChild(child);
    }
}

// ------------------------------------------------------------------------------------- persons

void Q7ProjectXmlBuilder::addPersons()
{
    const auto persons = PersonRegistry::getAllItems(m_project);
    for (const std::shared_ptr<Person>& person : persons) {
        addPerson(person);
    }
    // Ids follow the order in which the persons were first met, but the reader gives each
    // document its persons in the order of the elements: write them in each document's order.
    std::unordered_set<const Document*> ordered;
    for (const std::shared_ptr<Person>& person : persons) {
        const std::shared_ptr<Document> document = person ? person->getLockedParent() : nullptr;
        if (!document || !ordered.insert(document.get()).second) {
            continue;
        }
        for (const std::shared_ptr<Person>& inOrder : PersonRegistry::getPersons(document)) {
            if (const auto element = m_personElements.find(inOrder.get());
                element != m_personElements.end()) {
                // Inserting an element that is already in the tree moves it to the end, so nothing
                // is duplicated. If a document has A and B but B was met first, B keeps per_0 and
                // A per_1, yet A now stands before B.
                m_persons->InsertEndChild(element->second);
            }
        }
    }
}

// Writes a person once and returns the id, or nothing if the person cannot be written. It is
// called for the registered persons and, earlier, whenever a person's meta info is met; the parent
// document must have its id by then, as the document attribute refers to it.
std::optional<std::string> Q7ProjectXmlBuilder::addPerson(const std::shared_ptr<Person>& person)
{
    if (!person) {
        wxLogWarning("Skipping person: person is null");
        return std::nullopt;
    }
    const std::shared_ptr<Document> document = person->getLockedParent();
    const wxString name(person->getName());
    if (!document) {
        wxLogWarning("Skipping person '%s': parent document is null", name);
        return std::nullopt;
    }
    const auto documentId = m_documentIds.find(document.get());
    if (documentId == m_documentIds.end()) {
        wxLogWarning("Skipping person '%s': parent document is not part of the exported document "
                     "set (documentId=%d)",
                     name, document->getId());
        return std::nullopt;
    }
    if (documentId->second.empty()) {
        wxLogWarning("Skipping person '%s': exported document id is empty (documentId=%d)", name,
                     document->getId());
        return std::nullopt;
    }
    if (const auto found = m_personIds.find(person.get()); found != m_personIds.end()) {
        return found->second;
    }
    std::string id = "per_" + std::to_string(m_personIds.size());
    m_personIds.emplace(person.get(), id);
    Element* element = newElement("q7:person");
    element->SetAttribute("id", id.c_str());
    element->SetAttribute("name", xmlText(person->getName()).c_str());
    element->SetAttribute("document", documentId->second.c_str());
    addLifeCycle(element, *person);
    m_persons->InsertEndChild(element);
    // Lets addPersons() find the element again when it puts the persons into document order.
    m_personElements.emplace(person.get(), element);
    return id;
}
