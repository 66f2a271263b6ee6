// The reason of a project file whose codings name a code that it does not define: the grammar's
// check of its key references tells only that one is missing, at the file's end.
#include "import/Q7ProjectLoader.h"

#include "import/Q7ProjectLoaderXml.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

using X = Q7ProjectXml;

namespace {

/// The name without its prefix: the second reading does not resolve namespaces.
std::u16string_view unprefixed(const XmlTreeElement* element)
{
    const std::u16string_view name = X::view(element->getTagName());
    const std::size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

bool Q7ProjectLoader::failedOnAKeyReference(const XmlImportFailure& failure)
{
    return failure.kind == XmlImportFailure::Kind::MALFORMED &&
           failure.message.find("identity constraint key") != std::string::npos;
}

std::optional<LoadResult> Q7ProjectLoader::unknownCodeOfACoding(const boost::filesystem::path& path)
{
    Q7SchemaResolver resolver;
    XmlLoader xml(resolver);
    xml.setCompactTree(true);
    if (!xml.importFile(path, false) || xml.getTreeRoot() == nullptr) {
        return std::nullopt;
    }
    const XmlTreeElement* root = xml.getTreeRoot();
    std::unordered_set<std::u16string_view> codes;
    for (const XmlTreeElement* part = root->getFirstElementChild(); part != nullptr;
         part = part->getNextElementSibling()) {
        if (unprefixed(part) != u"codes") {
            continue;
        }
        for (const XmlTreeElement* code = part->getFirstElementChild(); code != nullptr;
             code = code->getNextElementSibling()) {
            codes.insert(X::view(code->getAttribute(u"id")));
        }
    }
    // Depth first in the file's order, each element with the title of the document it lies in;
    // without recursion, since the file decides the depth.
    std::vector<std::pair<const XmlTreeElement*, std::u16string_view>> pending{{root, {}}};
    while (!pending.empty()) {
        const auto [element, title] = pending.back();
        pending.pop_back();
        if (unprefixed(element) == u"coding") {
            const std::u16string_view code = X::view(element->getAttribute(u"code"));
            if (codes.count(code) == 0) {
                const auto text = [](std::u16string_view value) {
                    return wxString::FromUTF8(XmlUtils::xmlCh2Str(std::u16string(value).c_str()));
                };
                return LoadResult::createError(
                    "LOAD_ERROR_UNKNOWN_CODE",
                    {displayName(path), text(X::view(element->getAttribute(u"start"))),
                     text(X::view(element->getAttribute(u"length"))), text(title), text(code)});
            }
            continue;
        }
        const std::u16string_view own = X::view(element->getAttribute(u"title"));
        const std::size_t first = pending.size();
        for (const XmlTreeElement* child = element->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            pending.emplace_back(child, own.empty() ? title : own);
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    return std::nullopt;
}
