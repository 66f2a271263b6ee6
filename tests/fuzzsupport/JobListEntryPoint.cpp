// The fuzz entry of the transcription service's job list answer (see FuzzEntryPoints.h).
#include "fuzzsupport/FuzzEntryPoints.h"

#include "data/Q7XJob.h"
#include "services/transcription/Q7XJobList.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void failJobList(const char* what)
{
    std::fprintf(stderr, "fuzz entry joblist: %s\n", what);
    std::abort();
}

}  // namespace

namespace FuzzEntryPoints {

void jobList(const std::uint8_t* data, std::size_t size)
{
    const Q7XJobList list =
        Q7XJobList::read(std::string(reinterpret_cast<const char*>(data), size));
    const bool isList =
        list.state == Q7XJobList::COMPLETE || list.state == Q7XJobList::PARTLY_READABLE;
    // Only a list may name jobs; only a complete one may tell that a job is no longer listed.
    if (!isList && !list.elements.empty()) {
        failJobList("an answer that is no list names jobs");
    }
    if ((list.state == Q7XJobList::COMPLETE) != list.problem.empty()) {
        failJobList("a complete list has a problem, or a flawed answer none");
    }
    for (const Q7XJobList::Element& element : list.elements) {
        const auto job = Q7XJob::create();
        job->setTechnicalId(element.technicalId);
        Q7XJobList::apply(element, *job);
        if (job->getTechnicalId() != element.technicalId) {
            failJobList("an element changed the job's technical id");
        }
    }
}

}  // namespace FuzzEntryPoints
