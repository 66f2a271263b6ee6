#pragma once

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The name and namespace of an XML document's root element as its start tag writes them.
struct XmlRootName {
    std::string prefix;
    std::string localName;
    /// The namespace the start tag declares for its prefix; empty when it declares none.
    std::string namespaceUri;
};

/// What the first bytes of a file say about its kind, so that readers decide by content rather
/// than by name. Pure functions; any thread.
namespace ContentSniffer {

/// Whether the bytes begin with the signature of a zip record: an archive's first entry, the
/// end of an empty archive, or any other record that a damaged archive may begin with.
bool hasZipSignature(std::string_view head);

/// The root element of the UTF-8 (or ASCII) XML text, or of a text in UTF-16 that begins with
/// its byte-order mark: the declaration, processing instructions, comments, a document type
/// declaration and white space before it are passed over. None when the bytes do not reach a
/// complete, well-formed root start tag.
std::optional<XmlRootName> sniffXmlRoot(std::string_view bytes);

/// The outcome of opening a file for reading and taking its first bytes.
struct FileProbe {
    enum class Status { OK, NOT_FOUND, NOT_READABLE };
    Status status = Status::OK;
    /// Why it is not readable (the system's words), for the user.
    std::string detail;
    /// Up to the asked number of bytes from the start of the file.
    std::string head;
};

/// Opens the file and reads up to `headBytes` bytes: `NOT_FOUND` when nothing exists at the
/// path, `NOT_READABLE` for a folder or a file that cannot be opened or read.
FileProbe probeFile(const boost::filesystem::path& path, std::size_t headBytes);

}  // namespace ContentSniffer
