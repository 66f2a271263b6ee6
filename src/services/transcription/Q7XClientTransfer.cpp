// The download of a finished job's result and its take-over as a text of the active project.
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/KeptPassagesCommand.h"
#include "commands/MetaInfoCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentUtils.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectSwitch.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "import/JsonImporter.h"
#include "services/transcription/DateUtils.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/TakeOverBatch.h"
#include "services/transport/Q7RestClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/SafeThread.h"
#include "utils/StringUtils.h"
#include "utils/crypt/CryptUtils.h"

#include <Poco/Net/NetException.h>
#include <wx/event.h>
#include <wx/log.h>

#include <algorithm>
#include <exception>
#include <list>
#include <stdexcept>
#include <vector>

namespace {

/// The undo context of a text import; the take-over is one.
constexpr int TAKE_OVER_CONTEXT = 14;
constexpr const char* RESULT_RELATION = "json";
/// The client's reason for a result without words; its title and message are translated.
constexpr const char* EMPTY_RESULT_REASON = "Q7CE10";
/// The reason of the notice that characters of a taken-over result were replaced.
constexpr const char* REPLACED_CHARACTERS_REASON = "Q7CE11";
/// The tokens written between two looks at the clock: a step stays far below the window's
/// answer period.
constexpr std::size_t TOKENS_PER_STEP = 256;

/// A result that came but cannot become a text: it does not decrypt, is no transcript, or the
/// text cannot be made. The texts are those of the language table's entry for the reason.
Q7RestError importFailure()
{
    return Q7RestError(-1, "Transcript cannot be imported",
                       "The transcript could not be imported. It remains available, though. "
                       "Please try importing it again.",
                       "Q7CE08");
}

Q7RestError emptyResult()
{
    return Q7RestError(-1, "Nothing to import",
                       "The transcript of this job holds no words, so no text was made.",
                       EMPTY_RESULT_REASON);
}

wxString idOf(const Q7XJob& job)
{
    return wxString::FromUTF8(job.getTechnicalId());
}

std::wstring tableText(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key).ToStdWstring() : std::wstring();
}

/// The last component of a path.
std::wstring fileNameOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

/// The file name without its extension ("." and ".." and names starting with their only dot
/// are kept whole).
std::wstring stemOf(const std::wstring& path)
{
    const std::wstring name = fileNameOf(path);
    if (name == L"." || name == L"..") {
        return name;
    }
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

/// The memo text of a taken-over job in the form the preference chooses; empty for none.
std::wstring describe(const Q7XJob& job)
{
    const wxString form = mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_Q7X_TEXT_COMMENT)
                                               : PREFOPT_Q7X_TEXT_COMMENT_SHORT;
    const bool shortForm = form == PREFOPT_Q7X_TEXT_COMMENT_SHORT;
    if (!shortForm && form != PREFOPT_Q7X_TEXT_COMMENT_LONG) {
        return std::wstring();
    }
    const std::wstring fileName = fileNameOf(job.getFilePath());
    const std::wstring duration = DateUtils::minutesToHourAndMinutes(
        DateUtils::secondsToMinutesStarted(job.getMediaLengthSeconds()));
    const std::wstring language = job.getLocalizedLanguage();
    const Q7XJob::Quality quality = job.getQuality();
    if (shortForm) {
        return fileName + L", " + duration + L", " + language + L", " +
               Converter::str2wstrReplacing(quality.gradeHeading);
    }
    return tableText("Q7X_AUTOMATIC_TRANSCRIBED") + PAR_SIGN + tableText("Q7X_FILE_NAME") + L": " +
           fileName + L", " + tableText("Q7X_DURATION") + L": " + duration + L", " +
           tableText("Q7X_CHOSEN_LANGUAGE") + L": " + language + PAR_SIGN +
           tableText("Q7X_QUALITY") + L": " + Converter::str2wstrReplacing(quality.detail);
}

/// Switches a text's update notifications off for its lifetime.
class QuietText {
public:
    explicit QuietText(std::shared_ptr<Text> text) : m_text(std::move(text))
    {
        m_text->setInfoOnUpdate(false);
    }
    ~QuietText() { m_text->setInfoOnUpdate(true); }
    QuietText(const QuietText&) = delete;
    QuietText& operator=(const QuietText&) = delete;

private:
    std::shared_ptr<Text> m_text;
};

/// Why a take-over failed after its undo step was opened.
class TakeOverFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The project's person items of the text's speakers (registered without history as their
/// first ranges were written).
std::vector<std::shared_ptr<MetaInfo>> personItemsOf(const std::shared_ptr<Text>& text)
{
    std::vector<std::shared_ptr<MetaInfo>> items;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        if (auto item = PersonRangeSteps::findPersonMetaInfo(person)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

/// Builds the text of the job from the tokens of its result inside the open undo step `head`,
/// in steps of `work`: the transcript, the memo with the description and the media; `made`
/// receives the new text. Throws on every failure, and `WorkStopped` at a step once a quit
/// stopped the work.
void buildText(const Q7XJob& job, const std::vector<JsonImporter::Token>& tokens,
               const std::shared_ptr<Project>& project, Command& head, LongWork& work,
               std::shared_ptr<Text>& made)
{
    head.executeAndBundleWith(
        DocumentCommand::createNewTextCommand(stemOf(job.getFilePath()), project));
    const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    if (!text) {
        throw TakeOverFailure("the newest document is not a text");
    }
    made = text;
    wxLogMessage("Try to import json of job %s", idOf(job));
    JsonImporter::TextWriter writer(text, job.getOptions(), tokens);
    while (!writer.write(TOKENS_PER_STEP)) {
        work.showProgress(static_cast<int>(writer.written()), static_cast<int>(writer.total()));
        work.pace();
    }
    // The import stores the speakers' items and ranges without history: the step keeps them, so
    // that its undo takes them away and its redo gives the text back with its speakers. The
    // items come first, as a range needs its item listed.
    for (const std::shared_ptr<MetaInfo>& item : personItemsOf(text)) {
        head.executeAndBundleWith(MetaInfoCommand::createInsertMetaInfoCmd(item));
    }
    const auto speakerRanges = PersonRegistry::getSpeakerRanges(text);
    head.executeAndBundleWith(std::make_shared<KeptPassagesCommand>(
        std::vector<std::shared_ptr<Passage>>(speakerRanges.begin(), speakerRanges.end())));
    if (text->getContentLength() > 0) {
        wxLogMessage("Import of text of job %s finished", idOf(job));
    } else {
        wxLogMessage("Imported text of job %s is empty", idOf(job));
    }

    const std::wstring description = describe(job);
    head.executeAndBundleWith(DocumentCommand::createNewMemoCommand(text, -1));
    const QuietText quiet(text);
    if (!description.empty()) {
        const auto memos = text->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
        if (memos.empty()) {
            throw TakeOverFailure("the text has no memo");
        }
        const std::shared_ptr<Memo>& memo = memos.front();
        // The command takes the starts of the paragraphs after the separators.
        head.executeAndBundleWith(DocumentCommand::createInsertTextCommand(
            memo, memo->getContentLength(), description,
            DocumentUtils::getParaStartsFromParaSeps(description)));
        wxLogMessage("Comment to text of job %s added", idOf(job));
    }
    const std::wstring mediaPath = job.getFilePath();
    if (!mediaPath.empty()) {
        head.executeAndBundleWith(DocumentCommand::createSetMediaCommand(text, mediaPath));
        wxLogMessage("Media to text of job %s set", idOf(job));
    }
}

}  // namespace

std::string Q7XClient::downloadJob(std::shared_ptr<Q7XJob> job, const std::string& rel)
{
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return std::string();
    }
    return downloadJob(std::move(job), rel, std::move(client));
}

std::string Q7XClient::downloadJob(std::shared_ptr<Q7XJob> job, const std::string& rel,
                                   std::shared_ptr<Q7RestClient> client)
{
    if (!job || !client) {
        return std::string();
    }
    const int state = job->getState();
    if (state != Q7XJob::TRANSCRIPT_PROVIDED && state != Q7XJob::TRANSCRIPT_DELIVERED) {
        wxLogMessage("Download of job %s failed", idOf(*job));
        handleError(Q7XEvent::Q7REC_ERROR, Q7RestError(-1, "Job is not downloadable", "", ""),
                    REQUEST_CONTEXT_LOGGED_IN);
        return std::string();
    }
    try {
        const std::string uri = job->getUri();
        if (!uri.empty()) {
            client->openUrl("GET", std::string(), uri, "application/json", "application/json");
        }
        const std::string href = uri.empty() ? std::string() : client->getResourceUrl(rel);
        if (href.empty()) {
            // A GET of an empty address would ask the service root.
            wxLogMessage("Download of job %s failed: no link \"%s\"", idOf(*job),
                         wxString::FromUTF8(rel));
            handleError(Q7XEvent::Q7REC_ERROR, Q7RestError(-1, "Job is not downloadable", "", ""),
                        REQUEST_CONTEXT_LOGGED_IN);
            return std::string();
        }
        // A long recording's transcript may be larger than an ordinary answer.
        const std::size_t ordinaryLimit = client->getMaxResponseBytes();
        client->setMaxResponseBytes(m_maxResultBytes);
        try {
            client->openUrl("GET", std::string(), href, "application/json",
                            "application/octet-stream");
        } catch (...) {
            client->setMaxResponseBytes(ordinaryLimit);
            throw;
        }
        client->setMaxResponseBytes(ordinaryLimit);
    } catch (const Poco::Net::HTTPException& exception) {
        handleError(Q7XEvent::Q7REC_ERROR,
                    Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                    REQUEST_CONTEXT_LOGGED_IN);
        wxLogMessage("Download of job %s failed: %s", idOf(*job),
                     wxString::FromUTF8(exception.displayText()));
        return std::string();
    }
    wxLogMessage("Download of job %s finished", idOf(*job));
    std::string privateKey = job->getPrivKey();
    try {
        std::string plain =
            CryptUtils::decryptWithPrivKey(client->getLastResponse().getBody(), privateKey);
        StringUtils::wipe(privateKey);
        wxLogMessage("Decryption of job %s finished", idOf(*job));
        if (plain.empty()) {
            // An empty text means "no result" to the callers: said here, or nobody would.
            wxLogMessage("The result of job %s is empty", idOf(*job));
            handleError(Q7XEvent::Q7REC_ERROR, emptyResult(), REQUEST_CONTEXT_LOGGED_IN);
        }
        return plain;
    } catch (const std::runtime_error& exception) {
        StringUtils::wipe(privateKey);
        wxLogMessage("Decryption of job %s failed: %s", idOf(*job),
                     wxString::FromUTF8(exception.what()));
        // The connection is fine; the result is what fails.
        handleError(Q7XEvent::Q7REC_ERROR, importFailure(), REQUEST_CONTEXT_LOGGED_IN);
        return std::string();
    } catch (...) {
        StringUtils::wipe(privateKey);
        throw;
    }
}

bool Q7XClient::transferJobToDocumentRegistry(std::shared_ptr<Q7XJob> job)
{
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return false;
    }
    return transferJobToDocumentRegistry(std::move(job), std::move(client));
}

bool Q7XClient::transferJobToDocumentRegistry(std::shared_ptr<Q7XJob> job,
                                              std::shared_ptr<Q7RestClient> client)
{
    if (!job || !client) {
        return false;
    }
    wxLogMessage("Take over of job %s started", idOf(*job));
    std::string json = downloadJob(job, RESULT_RELATION, client);
    if (json.empty()) {
        wxLogMessage("Take over of job %s aborted because download returned no text", idOf(*job));
        return false;
    }
    wxLogMessage("Download of job %s successful", idOf(*job));
    return takeOverDownloaded(job, json);
}

void Q7XClient::transferJobAsync(std::shared_ptr<Q7XJob> job, std::function<void(bool)> done,
                                 std::shared_ptr<TakeOverBatch> batch)
{
    if (!job || m_stopping) {
        return;
    }
    // The text belongs to the project that is open now, whatever the user opens meanwhile.
    const ProjectSwitch::Binding origin = ProjectSwitch::bindActive();
    registerWorkerThread(
        SafeThread::create("Q7XClient::transferJob", [this, job, done, origin, batch] {
            std::string json;
            if (std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN)) {
                wxLogMessage("Take over of job %s started", idOf(*job));
                json = downloadJob(job, RESULT_RELATION, client);
            }
            if (m_stopping || m_eventHandler == nullptr) {
                StringUtils::wipe(json);
                return;
            }
            // The transcript leaves this thread; it is wiped whenever its last holder lets go, also
            // when the program ends while it waits for a project switch.
            const std::shared_ptr<std::string> result(new std::string(std::move(json)),
                                                      [](std::string* text) {
                                                          StringUtils::wipe(*text);
                                                          delete text;
                                                      });
            // The text is made where the data model lives, never in the middle of a project switch:
            // a switch that asks "save changes?" first would otherwise receive it in the project
            // about to be discarded.
            m_eventHandler->CallAfter([this, job, done, origin, result, batch] {
                ProjectSwitch::whenSettled([this, job, done, origin, result, batch] {
                    finishTransfer(job, *result, origin, done, batch.get());
                });
            });
        }));
}

void Q7XClient::finishTransfer(const std::shared_ptr<Q7XJob>& job, std::string& json,
                               const ProjectSwitch::Binding& origin,
                               const std::function<void(bool)>& done, TakeOverBatch* batch)
{
    bool taken = false;
    if (json.empty()) {
        wxLogMessage("Take over of job %s aborted because download returned no text", idOf(*job));
    } else if (m_stopping) {
        wxLogMessage("Take over of job %s dropped: the program ends", idOf(*job));
    } else if (!origin.isCurrent()) {
        // Not delivered: the job stays ready and is offered again in the job list.
        wxLogMessage("Take over of job %s left for later: the project it was started from is "
                     "no longer open",
                     idOf(*job));
    } else {
        taken = takeOverDownloaded(job, json, batch);
    }
    StringUtils::wipe(json);
    if (done && m_eventHandler != nullptr) {
        // After the take-over's announcements, queued on the same handler before: the new text
        // is shown (or the failure told) when the caller goes on.
        m_eventHandler->CallAfter([done, taken] { done(taken); });
    } else if (done) {
        done(taken);
    }
}

bool Q7XClient::takeOverDownloaded(const std::shared_ptr<Q7XJob>& job, std::string& json,
                                   TakeOverBatch* batch)
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    bool done = false;
    bool stopped = false;
    bool noWords = false;
    std::size_t replaced = 0;
    if (!project) {
        wxLogMessage("Take over of job %s stopped: no active project", idOf(*job));
    } else {
        // Long work: the result is read on a worker while the window paints, and the text is
        // written in steps between which the window paints and shows the progress. A quit stops
        // it at its next step, and everything it did is taken back.
        LongWork takingOver(
            languagePrefs != nullptr ? languagePrefs->GetPref("Q7X_TAKE_OVER_RUNNING") : wxString(),
            LongWork::OnQuit::STOP);
        const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(project);
        const CommandStack::Mark before = stack ? stack->mark() : CommandStack::Mark{};
        const bool wasDirty = project->isDirty();
        const bool continuing = batch != nullptr && batch->begin(stack, wasDirty);
        bool opened = false;
        std::shared_ptr<Text> made;
        try {
            JsonImporter::Result result;
            {
                // Without a text of its own, so that the status line keeps the take-over's.
                LongWork reading(wxString(), LongWork::OnQuit::STOP);
                reading.runAside([&json, &result] { result = JsonImporter::readResult(json); });
            }
            replaced = result.replaced;
            if (result.content == JsonImporter::Result::Content::NO_TRANSCRIPT) {
                wxLogMessage("Take over of job %s stopped: the result is no transcript",
                             idOf(*job));
            } else if (result.content == JsonImporter::Result::Content::NO_WORDS) {
                wxLogMessage("Take over of job %s stopped: the result holds no words", idOf(*job));
                noWords = true;
            } else {
                const auto head = ContextCommand::createStartCommand(TAKE_OVER_CONTEXT, project);
                opened = true;
                head->execute();
                if (continuing) {
                    batch->join(*head);
                }
                buildText(*job, result.tokens, project, *head, takingOver, made);
                head->executeAndBundleWith(
                    ContextCommand::createEndCommand(TAKE_OVER_CONTEXT, project));
                done = true;
                if (batch != nullptr) {
                    batch->taken(head, job, job->getState());
                }
            }
        } catch (const WorkStopped&) {
            stopped = true;
        } catch (const std::exception& exception) {
            wxLogMessage("Take over of job %s stopped: %s", idOf(*job),
                         wxString::FromUTF8(exception.what()));
        } catch (...) {
            wxLogMessage("Take over of job %s stopped", idOf(*job));
        }
        if (!done && opened && stack) {
            // Nothing of the take-over stands, not even its empty undo step: the project, its
            // history and its unsaved changes are as they were (the persons of the text are
            // made outside the history and mark the project changed). The person items of a
            // text stopped while it was written are not kept by the step yet.
            const std::vector<std::shared_ptr<MetaInfo>> items =
                made ? personItemsOf(made) : std::vector<std::shared_ptr<MetaInfo>>{};
            stack->takeBackTo(before);
            for (const std::shared_ptr<MetaInfo>& item : items) {
                if (MetaInfoRegistry::getItem(item.get())) {
                    MetaInfoRegistry::remove(item);
                }
            }
            if (project->isDirty() != wasDirty) {
                CommandRegistry::setDirty(project, wasDirty);
            }
        }
        if (stopped && continuing && stack) {
            // The take-overs the same request made before go too: the project is as it was
            // before the request, and their jobs are ready to be taken over again.
            const TakeOverBatch::TakenBack back = batch->takeBack(*stack);
            if (project->isDirty() != back.dirty) {
                CommandRegistry::setDirty(project, back.dirty);
            }
            const std::list<std::shared_ptr<Q7XJob>> listed = getJobs();
            for (const auto& [delivered, state] : back.jobs) {
                delivered->setState(static_cast<Q7XJob::State>(state));
                // A job deleted meanwhile keeps its file deleted.
                if (std::find(listed.begin(), listed.end(), delivered) != listed.end()) {
                    saveJob(delivered);
                }
                wxLogMessage("Take over of job %s taken back with the stopped one",
                             idOf(*delivered));
            }
        }
    }
    StringUtils::wipe(json);

    if (stopped) {
        // The program ends: nothing to tell, and the job stays ready to be taken over.
        wxLogMessage("Take over of job %s stopped by the quit and taken back", idOf(*job));
        return false;
    }
    if (noWords) {
        // Said in the user's words: there was nothing to import, the job stays as it was.
        handleError(Q7XEvent::Q7REC_ERROR, emptyResult(), REQUEST_CONTEXT_LOGGED_IN);
        return false;
    }
    if (!done) {
        wxLogMessage("Take over of job %s failed", idOf(*job));
        // The transcript stays out of the error: it is confidential and may be megabytes long.
        handleError(Q7XEvent::Q7REC_ERROR, importFailure(), REQUEST_CONTEXT_LOGGED_IN);
        return false;
    }
    wxLogMessage("Take over of job %s finished", idOf(*job));
    job->setState(Q7XJob::TRANSCRIPT_DELIVERED);
    saveJob(job);
    notify(Q7XEvent::JOB_PICKED_UP);
    if (replaced > 0) {
        // Taken over whole; the user is told once that some characters stand for others.
        wxLogMessage("Take over of job %s replaced %zu escapes that are no character", idOf(*job),
                     replaced);
        handleError(Q7XEvent::Q7REC_ERROR,
                    Q7RestError(-1, "Characters replaced",
                                "The transcript held characters that are no text; each was "
                                "replaced by a replacement character and the rest was taken "
                                "over.",
                                REPLACED_CHARACTERS_REASON),
                    REQUEST_CONTEXT_LOGGED_IN);
    }
    return true;
}
