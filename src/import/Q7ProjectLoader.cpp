/*
 * Reads a project XML file into a project, or leaves the project emptied with the reason in the
 * result. `readFile` parses the file aside into a tree, and `loadProject` walks that tree section
 * by section. The sections share maps from file ids to the objects made so far, so a section that
 * looks up ids has to run after the one that fills them; codings and ranges met too early wait in
 * deferred lists. Checks of the file may still run while the project fills, so a load counts as
 * successful once they have passed. On a failure or a stop the partial content is discarded and
 * the previous format version restored.
 */
#include "import/Q7ProjectLoader.h"

#include "commands/AIDialogCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/ContentSniffer.h"
#include "import/ProjectFilePrefetch.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoaderXml.h"
#include "utils/Converter.h"
#include "utils/LongWork.h"

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cctype>
#include <climits>
#include <list>
#include <optional>

using X = Q7ProjectXml;

namespace {

/// The format version as the reader takes it: a decimal integer with white space around it,
/// else, as a lenient reading of hand-edited files, the leading number of the text ("3abc" is
/// 3). Nothing when the text does not start with a number or the number does not fit an int.
std::optional<int> readVersion(const std::string& text)
{
    if (const std::optional<int> exact = ProjectLoader::parseProjectVersion(text)) {
        return exact;
    }
    // The leading number comes back in 64 bits, so it is compared with the int limits before it is
    // narrowed.
    const std::optional<std::int64_t> leading = X::leadingInteger(text);
    if (!leading || *leading < INT_MIN || *leading > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*leading);
}

/// A non-negative decimal integer element text ("llmToUse").
int readIntText(const X::DOMElement* element, const char* what)
{
    const std::string text = X::asciiNumber(X::view(element->getTextContent()));
    const std::optional<int> value = XmlUtils::parseXmlInt(text);
    // Throws instead of skipping the value, so a dialog does not silently lose one of its models.
    if (!value) {
        throw ProjectFileError(std::string("The ") + what + " '" + text +
                               "' is no number in the range of int");
    }
    return *value;
}

}  // namespace

Q7ProjectLoader::Q7ProjectLoader() : Q7ProjectLoader(ProjectRegistry::create())
{
}

Q7ProjectLoader::Q7ProjectLoader(std::shared_ptr<Project> project)
    : ProjectLoader(std::move(project)), m_xml(m_resolver)
{
    m_xml.setKeyCheckAsideFrom(KEY_CHECK_ASIDE_BYTES);
    m_xml.setCompactTree(true);
    // The scan beside the parse is waited for in `importProjectXml` or, when the checks may
    // run while the project fills, at the end of `loadProject`.
    m_xml.setCheckLeftRunning(true);
    // The reader walks elements only and reads text only where text may stand.
    m_xml.setKeepIgnorableWhitespace(false);
    m_xml.setTreeResolver(&m_treeResolver);
    // The same stop request is linked to the running long work in `loadProject` and `readFile`,
    // which is how a quit reaches the parse.
    m_xml.setStopRequest(m_stop);
}

Q7ProjectLoader::~Q7ProjectLoader()
{
    clear();
}

// Compares the end of the namespace alone, so what stands before the path plays no part: a text
// ending in "/2025/q7projectV2" is V2, while one ending in "/2025/q7projectV20" is unknown.
Q7ProjectLoader::Generation Q7ProjectLoader::generationOf(std::string_view namespaceUri)
{
    const std::pair<std::string_view, Generation> paths[] = {{"/2013/tarvik", Generation::TARVIK2},
                                                             {"/2020/tarvik", Generation::TARVIK3},
                                                             {"/2024/q7projectV1", Generation::V1},
                                                             {"/2025/q7projectV2", Generation::V2},
                                                             {"/2026/q7projectV3", Generation::V3}};
    for (const auto& [path, generation] : paths) {
        // The length is tested first because a namespace shorter than the path would make the
        // subtraction wrap around and `substr` throw.
        if (namespaceUri.size() >= path.size() &&
            namespaceUri.substr(namespaceUri.size() - path.size()) == path) {
            return generation;
        }
    }
    return Generation::UNKNOWN;
}

// Works in three phases: get a parsed tree, fill the project from it, then wait for the checks
// that may still be running. Faults of the content end in a false return with `m_result` set; a
// stopped work leaves as `WorkStopped` after the same cleanup.
bool Q7ProjectLoader::loadProject(const boost::filesystem::path& path)
{
    const ProjectLoadLock lock;
    // The filling's small steps let the window answer; a quit stops them and the parses.
    const LongWork::Steps paced;
    const LongWork::StopLink stops(*m_stop);
    // The result, the warnings and the counters belong to one load and start afresh, so a loader
    // used again does not report the fixes of an earlier file.
    m_result = LoadResult::createOk();
    m_warnings.clear();
    m_contentChanged = false;
    m_droppedRanges = 0;
    m_trimmedRanges = 0;
    m_droppedTimestamps = 0;
    if (!m_project) {
        m_result = LoadResult::createError("LOAD_ERROR_NOT_READABLE", {displayName(path), ""});
        return false;
    }
    // A preceding `readFile` of the same path has left its tree here, and the parse is skipped.
    // The path is forgotten at once, so one parse serves one load.
    const bool parsed = !m_parsedPath.empty() && m_parsedPath == path;
    m_parsedPath.clear();
    if (!parsed && !readFile(path)) {
        return false;
    }
    // `readFile` has set the path again when it ran just now; this load uses that tree up as well.
    m_parsedPath.clear();
    // Kept because `loadProjectInfos` overwrites the version early, and each failing way out puts
    // this value back.
    const int previousVersion = m_project->getVersion();
    wxString failure;
    bool tooDeep = false;
    try {
        // Set before the resources are read, because `normalizePath` resolves relative paths
        // against it. A bare file name has an empty parent and gives ".", the current directory.
        m_projectDir = (path.parent_path() / ".").string();
        setProjectName(path);
        m_generation = generationOf(XmlUtils::xmlCh2Str(m_xml.getTreeRoot()->getNamespaceURI()));
        // Elements are matched against the root's own namespace, so the section readers work for
        // each generation without naming it.
        m_namespaceUri = X::view(m_xml.getTreeRoot()->getNamespaceURI());

        loadProjectInfos();
        // The codes are not read yet, so parts that depend on later sections are put on the
        // deferred lists while this flag is set.
        m_deferParts = true;
        // Must come before the meta infos: a person meta info looks its person up in `m_persons`
        // and is skipped when it finds none.
        preloadPersons();
        loadMetaInfos();
        m_deferParts = false;
        // The ranges are imported once the whole meta info section is read, so their order in the
        // file does not matter.
        for (const auto& [document, element] : m_deferredRanges) {
            importMetaInfoRanges(document, element);
        }
        m_deferredRanges.clear();
        loadResources();
        loadCodes();
        // The codings of the prompts wait until here because `loadCodes` has to come first.
        for (const auto& [document, element] : m_deferredCodings) {
            importCodings(document, element);
        }
        m_deferredCodings.clear();
        loadAllMemosMemo();
        loadTexts();
        loadDialogs();
        // Groups refer to texts, dialogs and codes by id, so all three have to be loaded by now.
        loadGroups();
        // Needs the texts by id, so it has to run after `loadTexts` and before `clear` empties
        // that map.
        finalizePersons();
        fixProjectPassages();
        LongWork::paceCurrent();
        // Between two paints rather than with the code system's first counts after the load.
        PassageRegistry::indexCodingsByCode(m_project);
        LongWork::paceCurrent();
        // The project is complete at this point, yet a file that fails its checks is still refused
        // and everything read from it is discarded.
        if (!m_xml.awaitCheck()) {
            return failCheckedLoad(path, previousVersion);
        }
        // The deferred lists point into the tree, so they are emptied before the tree is given
        // away.
        clear();
        // Nothing reads the tree any longer; freeing it would keep the window waiting.
        m_xml.releaseTreeAside();
        // Has to run before the result is made, because it adds its messages to `m_warnings`.
        reportRangeFixes();
        m_result = LoadResult::createOk(m_warnings);
        m_result.setChangesTheFile(m_contentChanged);
        return true;
    } catch (const WorkStopped&) {
        // The user ended the load: what was read goes, the checks beside it stop.
        m_xml.stopParses();
        // The stop may have come while meta infos were being read, with the flag still set.
        m_deferParts = false;
        discardPartialProject();
        m_xml.releaseTreeAside();
        m_project->setVersion(previousVersion);
        throw;
    } catch (const CodeTreeTooDeepError& e) {
        // Handlers are tried in order, so this one stands before the general one; otherwise the
        // depth fault could be reported as plain bad content.
        failure = wxString::FromUTF8(e.what());
        tooDeep = true;
    } catch (const std::exception& e) {
        failure = wxString::FromUTF8(e.what());
    } catch (const xercesc::XMLException& e) {
        // Xerces exceptions do not derive from `std::exception`; without handlers of their own
        // they would leave the method past the cleanup below.
        failure = wxString::FromUTF8(XmlUtils::xmlCh2Str(e.getMessage()));
    } catch (const xercesc::DOMException& e) {
        failure = wxString::FromUTF8(XmlUtils::xmlCh2Str(e.getMessage()));
    } catch (const xercesc::OutOfMemoryException&) {
        failure = "out of memory";
    }
    // A file that fails its last checks says so, whatever its content made of the reading.
    if (!m_xml.awaitCheck()) {
        return failCheckedLoad(path, previousVersion);
    }
    wxLogWarning("Failed to read project file '%s': %s", Converter::boostPath2wxstr(path), failure);
    m_result =
        tooDeep
            ? LoadResult::createError("LOAD_ERROR_CODES_TOO_DEEP",
                                      {displayName(path), wxString::Format("%d", MAX_CODE_DEPTH)})
            : LoadResult::createError("LOAD_ERROR_CONTENT", {displayName(path), failure});
    // An exception out of `loadMetaInfos` skips the line that resets the flag, so it is reset here
    // for the next load.
    m_deferParts = false;
    discardPartialProject();
    m_xml.releaseTreeAside();
    m_project->setVersion(previousVersion);
    return false;
}

bool Q7ProjectLoader::isProjectElement(const XmlTreeElement* element,
                                       std::u16string_view localName) const
{
    return X::isNamed(element, m_namespaceUri, localName);
}

bool Q7ProjectLoader::failCheckedLoad(const boost::filesystem::path& path, int previousVersion)
{
    // The reason is worked out first, while the parser still holds the failure and the tree; the
    // cleanup follows.
    m_result = importFailure(path);
    m_deferParts = false;
    discardPartialProject();
    m_xml.releaseTreeAside();
    m_project->setVersion(previousVersion);
    return false;
}

// Can be called ahead of `loadProject` to do the slow part early; the tree then waits under
// `m_parsedPath` for a load of the same path.
bool Q7ProjectLoader::readFile(const boost::filesystem::path& path)
{
    const ProjectLoadLock lock;
    m_parsedPath.clear();
    m_result = LoadResult::createOk();
    // Probing first tells a missing or unreadable file apart before any parser is started.
    if (const LoadResult unreadable = probe(path); !unreadable.ok()) {
        m_result = unreadable;
        return false;
    }
    // The parse builds the loader's own tree and nothing else: the window may paint meanwhile.
    bool parsed = false;
    const LongWork::StopLink stops(*m_stop);
    // The lambda writes to a local by reference, and the value is read as soon as the call
    // returns.
    LongWork::runAsideCurrent([this, &path, &parsed] { parsed = importProjectXml(path); });
    if (!parsed) {
        m_result = importFailure(path);
        return false;
    }
    // Set on success alone, so that a path here means a usable tree.
    m_parsedPath = path;
    return true;
}

LoadResult Q7ProjectLoader::probe(const boost::filesystem::path& path)
{
    using Status = ContentSniffer::FileProbe::Status;
    const ContentSniffer::FileProbe probe = ContentSniffer::probeFile(path, 0);
    if (probe.status == Status::NOT_FOUND) {
        return LoadResult::createError("LOAD_ERROR_NOT_FOUND", {displayName(path)});
    }
    if (probe.status == Status::NOT_READABLE) {
        return LoadResult::createError("LOAD_ERROR_NOT_READABLE",
                                       {displayName(path), wxString::FromUTF8(probe.detail)});
    }
    return LoadResult::createOk();
}

// Narrows a parser failure down to what the user can act on: not a project file at all, a project
// of a newer program, a coding with an unknown code, or plain damage with its position.
LoadResult Q7ProjectLoader::importFailure(const boost::filesystem::path& path) const
{
    const XmlImportFailure& failure = m_xml.getFailure();
    if (failure.kind != XmlImportFailure::Kind::MALFORMED) {
        return xmlFailureResult(failure, displayName(path), m_xml.getMaxInputBytes());
    }
    // A file that fails the grammar is damaged only when it is a project file at all.
    const std::optional<XmlRootName>& root = m_xml.getSniffedRoot();
    // Without a root element there is nothing that marks the file as a project, so it is not
    // called damaged.
    if (!root) {
        return LoadResult::createError("LOAD_ERROR_NOT_PROJECT", {displayName(path)});
    }
    if (generationOf(root->namespaceUri) == Generation::UNKNOWN) {
        // The slash closes the host name, so that a longer host beginning with the same letters
        // does not match. Our host with a path that `generationOf` does not know is taken for a
        // newer format.
        const std::string ownHost = std::string(Q7SchemaResolver::NAMESPACE_HOST) + "/";
        if (root->namespaceUri.rfind(ownHost, 0) == 0) {
            return LoadResult::createError("LOAD_ERROR_NEWER_VERSION", {displayName(path)});
        }
        return LoadResult::createError("LOAD_ERROR_NOT_PROJECT", {displayName(path)});
    }
    // The grammar names neither the reference nor its value, and places it at the file's end.
    if (failedOnAKeyReference(failure)) {
        // An empty answer means that no such coding was found, and the general message below is
        // used.
        if (std::optional<LoadResult> unknown = unknownCodeOfACoding(path)) {
            return *unknown;
        }
    }
    return xmlFailureResult(failure, displayName(path), m_xml.getMaxInputBytes());
}

// Turns the counters of the load into log lines and user warnings, one per kind and not one per
// range. A count of 1 picks the singular text and a count of 2 or more the plural; a count of 0
// adds nothing.
void Q7ProjectLoader::reportRangeFixes()
{
    if (m_droppedRanges > 0) {
        wxLogWarning("%d ranges outside their documents were left out", m_droppedRanges);
        m_warnings.push_back(LoadResult::formatUtf8(
            m_droppedRanges == 1 ? "LOAD_WARNING_RANGE_DROPPED" : "LOAD_WARNING_RANGES_DROPPED",
            {wxString::Format("%d", m_droppedRanges)}));
    }
    if (m_trimmedRanges > 0) {
        wxLogWarning("%d ranges reaching past their documents were shortened", m_trimmedRanges);
        m_warnings.push_back(LoadResult::formatUtf8(
            m_trimmedRanges == 1 ? "LOAD_WARNING_RANGE_TRIMMED" : "LOAD_WARNING_RANGES_TRIMMED",
            {wxString::Format("%d", m_trimmedRanges)}));
    }
    if (m_droppedTimestamps > 0) {
        wxLogWarning("%d timestamps outside their texts were left out", m_droppedTimestamps);
        m_warnings.push_back(LoadResult::formatUtf8(m_droppedTimestamps == 1
                                                        ? "LOAD_WARNING_TIMESTAMP_DROPPED"
                                                        : "LOAD_WARNING_TIMESTAMPS_DROPPED",
                                                    {wxString::Format("%d", m_droppedTimestamps)}));
    }
}

// Brings the project back to empty registries after a failed load. The loader's own references go
// first, then the registries; the format version is left to the caller, which restores it
// afterwards.
void Q7ProjectLoader::discardPartialProject()
{
    m_deferredCodings.clear();
    m_deferredRanges.clear();
    clear();
    m_persons.clear();
    m_personsByDocument.clear();
    m_metaInfos.clear();
    m_anchorEnds.clear();
    // Held until the registries are cleared: a dialog that dies inside the registry's clearing
    // would remove its prompt project while the registry is still locked.
    const auto dialogs = AIDialogRegistry::getAllItems(m_project);
    ProjectRegistry::clearRegistries(m_project);
}

bool Q7ProjectLoader::importProjectXml(const boost::filesystem::path& path)
{
    // The file the program was started with may have been parsed while the window was built.
    bool ok = false;
    // Without a matching early parse this is null and the file is parsed here.
    if (std::unique_ptr<ProjectFilePrefetch::Parsed> early =
            ProjectFilePrefetch::take(path, m_stop.get())) {
        m_xml.adopt(early->xml);
        ok = early->ok;
        // The early result moves into the loader, so it outlives this call together with the
        // adopted parse.
        m_prefetched = std::move(early);
    } else {
        ok = m_xml.importFile(path, true);
    }
    // A failed parse returns without waiting. Otherwise the checks are waited for here, unless
    // they may run on while the project fills; then `loadProject` waits for them.
    return ok && (m_checksWhileFilling || m_xml.awaitCheck());
}

// Empties what a successful load needs no longer. The persons, meta infos and anchor ends are not
// included; `discardPartialProject` drops those itself.
void Q7ProjectLoader::clear()
{
    m_resources.clear();
    m_codes.clear();
    m_texts.clear();
    m_dialogs.clear();
    m_codeElements.clear();
    m_deferredCodings.clear();
    m_deferredRanges.clear();
}

void Q7ProjectLoader::loadProjectInfos()
{
    const X::DOMElement* element = X::getDirectChild(m_xml.getTreeRoot(), u"projectVersion");
    // A file without the element keeps the version that the project already had.
    if (element == nullptr) {
        return;
    }
    const std::string text = XmlUtils::xmlCh2Str(element->getTextContent());
    const std::optional<int> version = readVersion(text);
    if (!version) {
        throw ProjectFileError("The format version '" + text + "' is not a number");
    }
    m_project->setVersion(*version);
}

void Q7ProjectLoader::loadResources()
{
    const X::DOMElement* resources = X::getDirectChild(m_xml.getTreeRoot(), u"resources");
    for (X::DOMElement* child = resources ? resources->getFirstElementChild() : nullptr;
         child != nullptr; child = child->getNextElementSibling()) {
        LongWork::paceStep();
        // `emplace` keeps the first entry, so a repeated id does not replace the earlier path.
        m_resources.emplace(X::attr(child, u"id"), normalizePath(X::wattr(child, u"uri")));
    }
}

// Returns a path below the project file's directory when something exists there, else the text
// unchanged. With the directory "/p/.", "media/a.rtf" becomes "/p/./media/a.rtf" if that exists
// and stays "media/a.rtf" if not.
std::wstring Q7ProjectLoader::normalizePath(const std::wstring& text) const
{
    try {
        const boost::filesystem::path path(text);
        // A path with a root directory does not depend on where the project lies and is returned
        // as written.
        if (!path.has_root_directory()) {
            const boost::filesystem::path candidate = boost::filesystem::path(m_projectDir) / path;
            boost::system::error_code error;
            // The overload with an error code reports an inaccessible place without throwing; such
            // a path counts as not found.
            if (boost::filesystem::exists(candidate, error) && !error) {
                return candidate.wstring();
            }
        }
    } catch (const std::exception&) {
        // A path that the file system cannot take stays as written.
    }
    return text;
}

std::wstring Q7ProjectLoader::getResource(const std::string& id)
{
    // An unknown id yields an empty path, and the lookup leaves an empty entry behind, which is
    // why the method is not const.
    return m_resources[id];
}

void Q7ProjectLoader::preloadPersons()
{
    const X::DOMElement* persons = X::getDirectChild(m_xml.getTreeRoot(), u"persons");
    for (X::DOMElement* child = persons ? persons->getFirstElementChild() : nullptr;
         child != nullptr; child = child->getNextElementSibling()) {
        LongWork::paceStep();
        // The texts do not exist yet, so the person starts with the null document and
        // `finalizePersons` inserts it under its real one.
        auto person = std::make_shared<Person>(X::wattr(child, u"name"),
                                               DocumentRegistry::getNullDocument(), m_project);
        importLifeCycle(child, *person);
        importOwnedMemos(child, person);
        m_persons.emplace(X::attr(child, u"id"), person);
        // The second index, by document id, is what `finalizePersons` walks.
        m_personsByDocument.emplace(X::attr(child, u"document"), person);
    }
}

void Q7ProjectLoader::finalizePersons()
{
    for (const auto& [documentId, person] : m_personsByDocument) {
        // A person whose document id matches no loaded text is not inserted into the registry.
        if (const auto text = m_texts.find(documentId); text != m_texts.end()) {
            PersonRegistry::insert(person, text->second, -1, false);
        }
    }
}

void Q7ProjectLoader::loadMetaInfos()
{
    const X::DOMElement* metaInfos = X::getDirectChild(m_xml.getTreeRoot(), u"metaInfos");
    for (X::DOMElement* child = metaInfos ? metaInfos->getFirstElementChild() : nullptr;
         child != nullptr; child = child->getNextElementSibling()) {
        LongWork::paceStep();
        const std::string id = X::attr(child, u"id");
        if (isProjectElement(child, u"PersonMetaInfo")) {
            const auto person = m_persons.find(X::attr(child, u"person"));
            // A meta info for an unknown person is left out and gets no entry in `m_metaInfos`, so
            // its id stays unknown to later lookups.
            if (person == m_persons.end()) {
                continue;
            }
            const std::shared_ptr<PersonMetaInfo> metaInfo =
                MetaInfoRegistry::createAndInsertPersonMetaInfo(person->second, m_project);
            importLifeCycle(child, *metaInfo);
            m_metaInfos.emplace(id, metaInfo);
        } else if (isProjectElement(child, u"AIMetaInfo")) {
            // Text that does not parse becomes -1 and so meets the same test as a negative number;
            // both end in the exception below, while "7" passes as 7.
            const int llmId =
                XmlUtils::parseXmlInt(X::asciiNumber(X::view(child->getAttribute(u"llmid"))))
                    .value_or(-1);
            if (llmId < 0) {
                throw ProjectFileError("The model id '" + X::attr(child, u"llmid") +
                                       "' is no number in the range of int");
            }
            // Made before the parts are searched, so a meta info without a prompt element still
            // gets an empty prompt text.
            auto prompt = std::make_shared<AIMetaInfoText>(m_project);
            for (X::DOMElement* part = child->getFirstElementChild(); part != nullptr;
                 part = part->getNextElementSibling()) {
                LongWork::paceStep();
                if (isProjectElement(part, u"aiMetaInfoPrompt")) {
                    importDocument(prompt, part, false);
                    if (X::DOMElement* codings = X::getDirectChild(part, u"codings")) {
                        // The prompt is held together with its element, because the codes that its
                        // codings name are read later in `loadProject`.
                        m_deferredCodings.emplace_back(prompt, codings);
                    }
                    importLifeCycle(part, *prompt);
                }
            }
            auto metaInfo = std::make_shared<AIMetaInfo>(
                llmId, X::attr(child, u"name"), X::attr(child, u"model"),
                X::attr(child, u"apiVersion"), X::attr(child, u"temperature"), m_project);
            MetaInfoRegistry::insert(metaInfo, -1, true);
            metaInfo->setSystemPromptText(prompt);
            importLifeCycle(child, *metaInfo);
            m_metaInfos.emplace(id, metaInfo);
        } else if (isProjectElement(child, u"AnchorMetaInfo")) {
            auto anchor =
                std::make_shared<AnchorMetaInfo>(X::wattr(child, u"initialRefString"), m_project);
            MetaInfoRegistry::insert(anchor, -1, true);
            importLifeCycle(child, *anchor);
            m_metaInfos.emplace(id, anchor);
            // Both ends are kept as range ids, since the ranges of the meta infos are imported
            // after this method has returned.
            m_anchorEnds.emplace(id, std::make_pair(X::attr(child, u"sourceMetaInfoRange"),
                                                    X::attr(child, u"destMetaInfoRange")));
        }
    }
}

// Accepts both layouts of the container, a "memos" list or a single "memo", by gathering the
// elements into one vector first. The comment memo that the code already has is filled from the
// first "memo" element instead of being joined by a second one.
void Q7ProjectLoader::loadSpecialCodeMemos(const char16_t* container,
                                           const std::shared_ptr<Code>& code)
{
    const X::DOMElement* element = X::getDirectChild(m_xml.getTreeRoot(), container);
    if (element == nullptr || !code) {
        return;
    }
    std::vector<X::DOMElement*> memos;
    if (const X::DOMElement* list = X::getDirectChild(element, u"memos")) {
        for (X::DOMElement* child = list->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            LongWork::paceStep();
            memos.push_back(child);
        }
    } else if (X::DOMElement* single = X::getDirectChild(element, u"memo")) {
        memos.push_back(single);
    }
    std::shared_ptr<Memo> existing;
    // Takes the first memo of exactly the plain type; if the code has none, all elements go
    // through the other branch below.
    for (const std::shared_ptr<Memo>& memo :
         code->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
        existing = memo;
        break;
    }
    for (X::DOMElement* memo : memos) {
        if (isProjectElement(memo, u"memo") && existing) {
            importMemo(memo, code, false, existing);
            // The comment memo takes its place behind the memos read before it.
            code->removeMemo(existing);
            code->addMemo(existing);
            // Once used, the comment memo is no longer on offer, so a further "memo" element does
            // not overwrite it.
            existing.reset();
        } else {
            importMemo(memo, code, false, nullptr);
        }
    }
}

void Q7ProjectLoader::loadAllMemosMemo()
{
    // Has to come first: `loadSpecialCodeMemos` looks for the comment memo created here and fills
    // it.
    ProjectRegistry::ensureSpecialCodeComments(m_project);
    loadSpecialCodeMemos(u"allMemos", m_project->getMemoCode());
    loadSpecialCodeMemos(u"allAIMemos", m_project->getAIMemoCode());
}

void Q7ProjectLoader::loadTexts()
{
    const X::DOMElement* texts = X::getDirectChild(m_xml.getTreeRoot(), u"texts");
    // Leaves before the progress object exists, so a project without texts shows no message.
    if (!X::hasChildElements(texts)) {
        return;
    }
    const int count = X::countChildElements(texts);
    // Lives until the method ends, so the message is closed by its destructor even when a text
    // throws.
    LoadProgress progress(languageText("PROJECT_LOAD_PROCESS_ITEM_TYPE_TEXT"), true);
    int n = 0;
    for (X::DOMElement* child = texts->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        // Counts the text about to be read: with 4 texts the first shows 25 percent, and 100
        // appears before the last one is loaded.
        progress.update(++n, count);
        std::shared_ptr<Text> text = DocumentRegistry::createUntitledText(m_project);
        loadText(text, child);
        // The text enters the registry after its content is in place, with its memos and its
        // comment following.
        DocumentRegistry::insert(text, -1, m_project, false);
        importOwnedMemos(child, text);
        ensureObjectComment(text);
    }
}

void Q7ProjectLoader::loadDialogs()
{
    const X::DOMElement* dialogs = X::getDirectChild(m_xml.getTreeRoot(), u"dialogs");
    for (X::DOMElement* element = dialogs ? dialogs->getFirstElementChild() : nullptr;
         element != nullptr; element = element->getNextElementSibling()) {
        LongWork::paceStep();
        const std::string id = X::attr(element, u"id");
        const std::shared_ptr<AIDialog> dialog =
            AIDialogRegistry::create(X::wattr(element, u"name"), m_project, -1, true);
        dialog->setDlgId(X::attr(element, u"dlgID"));
        AIDialogCommand::createChangeSpeakerNameAIDialogCommand(dialog,
                                                                X::wattr(element, u"userName"))
            ->fireAndForget();
        // Both texts are made up front, so a dialog whose element lacks one of them still receives
        // an empty text.
        auto original = std::make_shared<AIDialogOriginal>(m_project);
        auto conversation = std::make_shared<AIDialogText>(m_project);
        std::list<int> llms;
        for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            LongWork::paceStep();
            if (isProjectElement(child, u"dialogText")) {
                loadText(conversation, child);
            } else if (isProjectElement(child, u"dialogOriginal")) {
                loadText(original, child);
            } else if (isProjectElement(child, u"memos")) {
                importMemos(child, dialog);
            } else if (isProjectElement(child, u"llmToUse")) {
                llms.push_back(readIntText(child, "model id"));
            }
        }
        ensureObjectComment(dialog);
        dialog->setOriginal(original);
        dialog->setDialogText(conversation);
        // Follows the two setters, so that both texts are in place when the references are
        // updated.
        dialog->updateDialogReferences(dialog);
        dialog->setLLMsToUse(llms);
        // Applied after the name, texts and models are set, so the values from the file come last.
        importLifeCycle(element, *dialog);
        // A dialog without an id is loaded all the same, but no group can refer to it.
        if (!id.empty()) {
            m_dialogs.emplace(id, dialog);
        }
    }
}

void Q7ProjectLoader::loadGroups()
{
    const X::DOMElement* groups = X::getDirectChild(m_xml.getTreeRoot(), u"groups");
    if (!X::hasChildElements(groups)) {
        return;
    }
    for (X::DOMElement* element = groups->getFirstElementChild(); element != nullptr;
         element = element->getNextElementSibling()) {
        LongWork::paceStep();
        const std::shared_ptr<Group> group =
            GroupRegistry::create(X::attr(element, u"name"), m_project, -1, false);
        for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            LongWork::paceStep();
            // Children without a reference, such as the group's memos, are no members;
            // `importOwnedMemos` below deals with the memos.
            if (!X::hasAttr(child, u"ref")) {
                continue;
            }
            const std::string ref = X::attr(child, u"ref");
            // The id is looked up among texts, then dialogs, then codes, and the first hit wins. A
            // reference that matches none of them is passed over, and the group keeps its other
            // members.
            if (const auto text = m_texts.find(ref); text != m_texts.end()) {
                group->add(std::static_pointer_cast<Groupable>(text->second));
            } else if (const auto dialog = m_dialogs.find(ref); dialog != m_dialogs.end()) {
                group->add(std::static_pointer_cast<Groupable>(dialog->second));
            } else if (const auto code = m_codes.find(X::view(child->getAttribute(u"ref")));
                       code != m_codes.end()) {
                // The writer stores code members too; dropping them would lose them on every
                // save and load.
                group->add(std::static_pointer_cast<Groupable>(code->second));
            }
        }
        importLifeCycle(element, *group);
        importOwnedMemos(element, group);
        ensureObjectComment(group);
    }
}

// Runs when the sections are filled and before the codings are indexed by code, so the index is
// built from the passages as this step leaves them.
void Q7ProjectLoader::fixProjectPassages()
{
    PassageRegistry::fixPassages(m_project);
}
