#include "import/RefiArchive.h"

#include "import/ZipArchiveCheck.h"

#include <Poco/Exception.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipLocalFileHeader.h>
#include <Poco/Zip/ZipStream.h>
#include <boost/filesystem/operations.hpp>
#include <wx/log.h>

#include <algorithm>
#include <fstream>

namespace fs = boost::filesystem;

namespace {

std::string foldCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string joinSteps(const std::vector<std::string>& steps)
{
    std::string joined;
    for (const std::string& step : steps) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += step;
    }
    return joined;
}

/// An entry that fails to unpack on its own; the rest of the archive goes on.
class EntryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

RefiArchiveError tooManyEntries(const RefiArchive::Limits& limits)
{
    return RefiArchiveError("The archive holds more than " + std::to_string(limits.maxEntries) +
                                " entries",
                            RefiArchiveError::Limit::ENTRIES, limits.maxEntries);
}

RefiArchiveError entryTooLarge(const std::string& name, const RefiArchive::Limits& limits)
{
    return RefiArchiveError("The archive entry \"" + name + "\" is larger than " +
                                std::to_string(limits.maxEntryBytes) + " bytes",
                            RefiArchiveError::Limit::ENTRY_BYTES, limits.maxEntryBytes, name);
}

}  // namespace

RefiArchive::RefiArchive(const fs::path& archive) : RefiArchive(archive, Limits{})
{
}

RefiArchive::RefiArchive(const fs::path& archive, const Limits& limits)
{
    for (int attempt = 0; attempt < 16 && m_folder.empty(); ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / fs::unique_path("q7-refi-import-%%%%-%%%%-%%%%-%%%%");
        if (fs::create_directory(candidate)) {
            m_folder = candidate;
        }
    }
    if (m_folder.empty()) {
        throw RefiArchiveError("No private temporary folder could be made");
    }
    try {
        fs::permissions(m_folder, fs::owner_all);
        unpack(archive, limits);
    } catch (const Poco::Exception& e) {
        removeFolder();
        throw RefiArchiveError("The archive could not be read: " + e.displayText());
    } catch (const std::bad_alloc&) {
        removeFolder();
        throw RefiArchiveError("The archive could not be read: it declares more than fits");
    } catch (...) {
        removeFolder();
        throw;
    }
}

RefiArchive::~RefiArchive()
{
    removeFolder();
}

void RefiArchive::removeFolder() noexcept
{
    if (m_folder.empty()) {
        return;
    }
    boost::system::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::optional<std::vector<std::string>> RefiArchive::safeSteps(const std::string& entryName)
{
    // Archives made on Windows may separate folders by backslashes.
    std::string name = entryName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string step = name.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".") {
            continue;
        }
        if (step == ".." || step.find(':') != std::string::npos) {
            return std::nullopt;
        }
        steps.push_back(step);
    }
    if (steps.empty()) {
        return std::nullopt;
    }
    return steps;
}

void RefiArchive::unpack(const fs::path& archive, const Limits& limits)
{
    std::ifstream in(archive.string(), std::ios::binary);
    if (!in) {
        throw RefiArchiveError("The archive could not be opened: " + archive.string());
    }
    // The zip reader takes the records' sizes as they are declared: they are checked against
    // the file first, and the entries are counted from the directory before any is unpacked.
    const ZipArchiveCheck::Result checked = ZipArchiveCheck::checkFile(archive, limits.maxEntries);
    if (checked.verdict == ZipArchiveCheck::Verdict::TOO_MANY_ENTRIES) {
        throw tooManyEntries(limits);
    }
    if (!checked.ok()) {
        throw RefiArchiveError("The archive is damaged: " + checked.reason);
    }
    const Poco::Zip::ZipArchive zip(in);
    std::size_t entries = 0;
    std::uint64_t total = 0;
    for (auto it = zip.headerBegin(); it != zip.headerEnd(); ++it) {
        const Poco::Zip::ZipLocalFileHeader& header = it->second;
        if (++entries > limits.maxEntries) {
            throw tooManyEntries(limits);
        }
        const std::string& name = header.getFileName();
        const auto steps = safeSteps(name);
        if (!steps) {
            wxLogWarning("Archive entry \"%s\" not unpacked: unsafe name", name);
            m_skipped.push_back(name);
            continue;
        }
        fs::path target = m_folder;
        for (const std::string& step : *steps) {
            target /= step;
        }
        if (header.isDirectory()) {
            boost::system::error_code error;
            fs::create_directories(target, error);
            if (error) {
                wxLogWarning("Archive entry \"%s\" not unpacked: %s", name, error.message());
                m_skipped.push_back(name);
            }
            continue;
        }
        const std::uint64_t declared = header.getUncompressedSize();
        if (declared > limits.maxEntryBytes) {
            throw entryTooLarge(name, limits);
        }
        try {
            fs::create_directories(target.parent_path());
            if (header.isEncrypted() || !header.hasSupportedCompressionMethod()) {
                throw EntryError("encrypted or unsupported compression");
            }
            in.clear();
            Poco::Zip::ZipInputStream entry(in, header, true);
            std::ofstream out(target.string(), std::ios::binary | std::ios::trunc);
            if (!out) {
                throw EntryError("the file could not be created");
            }
            std::uint64_t written = 0;
            char buffer[65536];
            while (entry) {
                entry.read(buffer, sizeof buffer);
                const std::streamsize got = entry.gcount();
                if (got <= 0) {
                    break;
                }
                written += static_cast<std::uint64_t>(got);
                total += static_cast<std::uint64_t>(got);
                if (written > declared) {
                    throw RefiArchiveError("The archive entry \"" + name +
                                               "\" unpacks to more than the " +
                                               std::to_string(declared) + " bytes it declares",
                                           RefiArchiveError::Limit::DECLARED_BYTES, declared, name);
                }
                if (written > limits.maxEntryBytes) {
                    throw entryTooLarge(name, limits);
                }
                if (total > limits.maxTotalBytes) {
                    throw RefiArchiveError("The archive unpacks to more than " +
                                               std::to_string(limits.maxTotalBytes) + " bytes",
                                           RefiArchiveError::Limit::TOTAL_BYTES,
                                           limits.maxTotalBytes);
                }
                out.write(buffer, got);
            }
            if (entry.bad()) {
                throw EntryError("its data is broken");
            }
            out.close();
            if (!out) {
                throw EntryError("the file could not be written");
            }
        } catch (const RefiArchiveError&) {
            throw;
        } catch (const std::exception& e) {
            // Poco's exceptions derive from std::exception as well.
            boost::system::error_code ignored;
            fs::remove(target, ignored);
            wxLogWarning("Archive entry \"%s\" not unpacked: %s", name, e.what());
            m_skipped.push_back(name);
            continue;
        }
        const std::string joined = joinSteps(*steps);
        m_exact.emplace(joined, target);
        m_folded.emplace(foldCase(joined), target);
    }
}

std::optional<fs::path> RefiArchive::find(const std::string& entryName) const
{
    const auto steps = safeSteps(entryName);
    if (!steps) {
        return std::nullopt;
    }
    const std::string joined = joinSteps(*steps);
    if (const auto exact = m_exact.find(joined); exact != m_exact.end()) {
        return exact->second;
    }
    if (const auto folded = m_folded.find(foldCase(joined)); folded != m_folded.end()) {
        return folded->second;
    }
    return std::nullopt;
}
