#include "import/ProjectFilePrefetch.h"

#include "utils/SafeThread.h"

#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

/// What tells that a file was written anew: its inode, size and modification time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const boost::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                         info.st_mtim.tv_nsec};
}

struct Pending {
    boost::filesystem::path path;
    std::optional<FileStamp> stamp;
    std::unique_ptr<ProjectFilePrefetch::Parsed> parsed;
    std::thread worker;
    /// Raised by the worker once its parse has ended.
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

std::mutex& pendingMutex()
{
    static std::mutex mutex;
    return mutex;
}

/// The one parse under way or finished; guarded by `pendingMutex`.
std::unique_ptr<Pending>& pending()
{
    static std::unique_ptr<Pending> current;
    return current;
}

std::unique_ptr<Pending> takePending()
{
    const std::lock_guard<std::mutex> lock(pendingMutex());
    return std::move(pending());
}

void finish(Pending& parse, const std::atomic<bool>* stop = nullptr)
{
    if (!parse.worker.joinable()) {
        return;
    }
    // The parse stops at its next element once asked to; meanwhile the request is looked at
    // often enough that the wait ends soon after it.
    constexpr std::chrono::milliseconds LOOK = std::chrono::milliseconds(2);
    while (stop != nullptr && !parse.done->load()) {
        if (stop->load()) {
            parse.parsed->stop->store(true);
            break;
        }
        std::this_thread::sleep_for(LOOK);
    }
    parse.worker.join();
}

}  // namespace

void ProjectFilePrefetch::start(const boost::filesystem::path& path, std::size_t keyCheckAsideFrom)
{
    discard();
    auto parse = std::make_unique<Pending>();
    parse->path = path;
    parse->stamp = stampOf(path);
    if (!parse->stamp) {
        // Missing or unreadable: the reader says so itself.
        return;
    }
    parse->parsed = std::make_unique<Parsed>();
    parse->parsed->xml.setKeyCheckAsideFrom(keyCheckAsideFrom);
    // The tree the reader would build itself (`Q7ProjectLoader`).
    parse->parsed->xml.setCompactTree(true);
    // The reader that takes the tree decides when it waits for the scan beside the parse.
    parse->parsed->xml.setCheckLeftRunning(true);
    parse->parsed->xml.setKeepIgnorableWhitespace(false);
    parse->parsed->xml.setTreeResolver(&parse->parsed->treeResolver);
    parse->parsed->xml.setStopRequest(parse->parsed->stop);
    Parsed* parsed = parse->parsed.get();
    try {
        parse->worker =
            SafeThread::create("ProjectFilePrefetch", [parsed, path, done = parse->done] {
                parsed->ok = parsed->xml.importFile(path, true);
                done->store(true);
            });
    } catch (const std::system_error&) {
        return;
    }
    const std::lock_guard<std::mutex> lock(pendingMutex());
    pending() = std::move(parse);
}

std::unique_ptr<ProjectFilePrefetch::Parsed>
ProjectFilePrefetch::take(const boost::filesystem::path& path, const std::atomic<bool>* stop)
{
    std::unique_ptr<Pending> parse = takePending();
    if (!parse) {
        return nullptr;
    }
    finish(*parse, stop);
    if (parse->path != path || stampOf(path) != parse->stamp) {
        return nullptr;
    }
    return std::move(parse->parsed);
}

void ProjectFilePrefetch::discard()
{
    if (std::unique_ptr<Pending> parse = takePending()) {
        finish(*parse);
    }
}
