#pragma once

#include <memory>
#include <string>
#include <vector>

class Q7XJob;
struct json_t;

/// The service's answer to the job list ("_embedded" / "jobs": an array of job objects, each
/// named by its "technicalId"), read without trusting it: only an answer that is a JSON object
/// with an array "jobs" under "_embedded" is a list at all, and only a list whose every element
/// is an object with a technical id may tell that a job is no longer listed. A plain value;
/// any thread.
class Q7XJobList {
public:
    enum State {
        /// Every element names its job: a job left out is not listed.
        COMPLETE,
        /// A list, but some element names no job (not an object, or no text "technicalId"): the
        /// elements that name theirs are read, nothing can be said about the others.
        PARTLY_READABLE,
        /// No JSON at all.
        NO_JSON,
        /// JSON without the member "_embedded".
        NOT_EMBEDDED,
        /// "_embedded" without an array "jobs" (missing, null, a text, an object).
        NO_JOB_ARRAY,
    };

    /// One element that names its job; `json` is the element's object.
    struct Element {
        std::string technicalId;
        std::shared_ptr<const json_t> json;
    };

    /// Reads the answer text (its whole length: a NUL inside it makes it no JSON).
    static Q7XJobList read(const std::string& answer);
    /// Writes the members of the element that the record keeps into it ("status",
    /// "statusText", "statusMessage", "finishedAround", "language", "deletable", "quality" and
    /// the "self" link); members of another type leave the record's value as it is.
    static void apply(const Element& element, Q7XJob& job);

    State state = NO_JSON;
    /// The elements that name their job, in array order.
    std::vector<Element> elements;
    /// What is wrong with the answer, for the log (English); empty when complete.
    std::string problem;
};
