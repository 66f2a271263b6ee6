#pragma once

#include "import/Q7ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstddef>
#include <memory>

/// The parse of the project file that the program was started with, begun on a worker before
/// the main window is built, so that the window's build and the parse overlap; the reader that
/// then opens the same file takes the parsed tree instead of parsing it again
/// (`Q7ProjectLoader`). A parse is handed over only while the file's size, modification time
/// and inode are those it was read with; otherwise the file is parsed again. Failures are those of
/// any parse: the reader reports them as it would its own.
///
/// `start`, `discard` on the main thread; `take` on any thread. The XML library stays
/// initialised until `discard` (or a `take`) has returned.
class ProjectFilePrefetch {
public:
    /// A finished parse: the loader with its tree (or its failure), and its resolver.
    struct Parsed {
        Q7SchemaResolver resolver;
        Q7SchemaResolver treeResolver{Q7SchemaResolver::Facets::TREE};
        XmlLoader xml{resolver};
        /// The stop request of `xml`'s parses.
        std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
        bool ok = false;
    };

    ProjectFilePrefetch() = delete;

    /// Starts parsing the file on a worker, its grammar keys checked aside from that size on
    /// (`XmlLoader::setKeyCheckAsideFrom`); a parse started before is discarded first.
    static void start(const boost::filesystem::path& path,
                      std::size_t keyCheckAsideFrom = Q7ProjectLoader::KEY_CHECK_ASIDE_BYTES);
    /// The parse of exactly this path, waited for, when one was started and the file has not
    /// changed since; null otherwise. Either way nothing is kept any longer. Once `stop` (unless
    /// null) is raised while it waits, the parse is stopped and the failed parse handed over.
    static std::unique_ptr<Parsed> take(const boost::filesystem::path& path,
                                        const std::atomic<bool>* stop = nullptr);
    /// Waits for a parse that nobody took and frees it.
    static void discard();
};
