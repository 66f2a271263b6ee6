/*
 * Turns the service's answer into elements that pair a technical id with its JSON object, and
 * copies the members of such an object into a job record. read() parses the text and descends
 * through "_embedded" to "jobs", returning early with a state and a problem text at the first
 * level that fails. apply() can run after the parsed answer is gone, because an element holds its
 * own reference to its JSON.
 */
#include "services/transcription/Q7XJobList.h"

#include "data/Q7XJob.h"
#include "utils/Converter.h"

#include <jansson.h>

#include <optional>

namespace {

// Takes over a reference the caller owns and drops it with the last copy; a borrowed pointer needs
// json_incref first.
std::shared_ptr<const json_t> holding(json_t* value)
{
    return std::shared_ptr<const json_t>(
        value, [](const json_t* held) { json_decref(const_cast<json_t*>(held)); });
}

std::optional<std::string> stringMember(const json_t* object, const char* key)
{
    // A null or non-object `object` yields null here, which json_is_string rejects, so callers can
    // pass a failed lookup straight in.
    const json_t* value = json_object_get(object, key);
    if (!json_is_string(value)) {
        return std::nullopt;
    }
    return std::string(json_string_value(value), json_string_length(value));
}

}  // namespace

void Q7XJobList::apply(const Element& listed, Q7XJob& job)
{
    const json_t* element = listed.json.get();
    if (auto status = stringMember(element, "status")) {
        job.setStateByQ7RecJobState(*status);
    }
    if (auto text = stringMember(element, "statusText")) {
        job.setStateText(Converter::str2wstrReplacing(*text));
    }
    if (auto message = stringMember(element, "statusMessage")) {
        job.setStateMessage(Converter::str2wstrReplacing(*message));
    }
    if (auto finished = stringMember(element, "finishedAround")) {
        job.setIsoFinishedAroundDateTime(*finished);
    }
    if (auto language = stringMember(element, "language")) {
        job.setLocalizedLanguage(Converter::str2wstrReplacing(*language));
    }
    if (const json_t* deletable = json_object_get(element, "deletable")) {
        job.setDeletable(json_is_true(deletable));
    }
    if (const json_t* quality = json_object_get(element, "quality"); json_is_object(quality)) {
        job.setQuality(Q7XJob::Quality(quality));
    }
    const json_t* self = json_object_get(json_object_get(element, "_links"), "self");
    if (auto href = stringMember(self, "href")) {
        job.setUri(*href);
    }
}

Q7XJobList Q7XJobList::read(const std::string& answer)
{
    Q7XJobList list;
    json_error_t error;
    const std::shared_ptr<const json_t> root =
        holding(json_loadb(answer.data(), answer.size(), 0, &error));
    if (!root) {
        list.state = NO_JSON;
        list.problem = std::string("the answer is no JSON: ") + error.text;
        return list;
    }
    const json_t* embedded = json_object_get(root.get(), "_embedded");
    // A top-level array parses as JSON but has no members, so it ends here too.
    if (embedded == nullptr) {
        list.state = NOT_EMBEDDED;
        list.problem = "the answer has no member \"_embedded\"";
        return list;
    }
    const json_t* jobs = json_object_get(embedded, "jobs");
    if (!json_is_array(jobs)) {
        list.state = NO_JOB_ARRAY;
        list.problem = "\"_embedded\" holds no array \"jobs\"";
        return list;
    }
    // An empty array stays COMPLETE, with no elements.
    list.state = COMPLETE;
    std::size_t unnamed = 0;
    std::size_t index = 0;
    json_t* element = nullptr;
    json_array_foreach(jobs, index, element)
    {
        const json_t* technicalId =
            json_is_object(element) ? json_object_get(element, "technicalId") : nullptr;
        if (!json_is_string(technicalId)) {
            ++unnamed;
            continue;
        }
        // The loop only borrows the element, and `root` releases the tree on return; the added
        // reference keeps the object alive.
        list.elements.push_back(
            {std::string(json_string_value(technicalId), json_string_length(technicalId)),
             holding(json_incref(element))});
    }
    // With three elements, one of them without a text id, two are kept and the problem starts "1
    // of 3".
    if (unnamed > 0) {
        list.state = PARTLY_READABLE;
        list.problem = std::to_string(unnamed) + " of " + std::to_string(json_array_size(jobs)) +
                       " elements of the job list name no job";
    }
    return list;
}
