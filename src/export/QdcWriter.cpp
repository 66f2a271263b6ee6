/*
 * Sets up the document and root first, then hangs the codes beneath a single Codes element in one
 * depth-first walk; initXmlDocument has to run before insertCodes, which inserts into m_root.
 * Memos do not become elements of their own but are merged into one text per code. The document
 * allocates the elements and frees them, so the element pointers kept here own nothing.
 */
#include "export/QdcWriter.h"

#include "data/Code.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "export/RefiExportUtils.h"
#include "utils/Definitions.h"

#include <tinyxml2.h>

#include <string>

QdcWriter::QdcWriter(std::shared_ptr<Project> project)
    : m_project(std::move(project)),
      m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)),
      m_guids(std::make_unique<RefiGuidGenerator>())
{
    initXmlDocument();
    insertCodes();
}

// Defaulted here because the header only forward-declares the types held by unique_ptr, and
// deleting them needs the full definitions.
QdcWriter::~QdcWriter() = default;

tinyxml2::XMLDocument& QdcWriter::getDocument()
{
    return *m_document;
}

void QdcWriter::initXmlDocument()
{
    tinyxml2::XMLDeclaration* declaration = m_document->NewDeclaration();
    m_document->InsertFirstChild(declaration);
    m_root = m_document->NewElement("CodeBook");
    m_root->SetAttribute("xmlns", RefiExportUtils::CODEBOOK_NAMESPACE);
    m_root->SetAttribute("xmlns:xsi", RefiExportUtils::XSI_NAMESPACE);
    const std::string location = std::string(RefiExportUtils::CODEBOOK_NAMESPACE) + " " +
                                 RefiExportUtils::CODEBOOK_SCHEMA_URL;
    m_root->SetAttribute("xsi:schemaLocation", location.c_str());
    m_root->SetAttribute("origin", PRODUCT_VERSION.utf8_string().c_str());
    m_document->InsertAfterChild(declaration, m_root);
}

void QdcWriter::insertCodes()
{
    m_codes = m_document->NewElement("Codes");
    m_root->InsertFirstChild(m_codes);
    // Codes is already attached at this point, so a missing project or root code still yields an
    // empty Codes element.
    if (!m_project || !m_project->getRootCode()) {
        return;
    }
    for (const auto& child : m_project->getRootCode()->getChildren()) {
        addCode(child, m_codes);
    }
}

void QdcWriter::addCode(const std::shared_ptr<Code>& code, tinyxml2::XMLElement* parentElement)
{
    if (!code) {
        return;
    }
    tinyxml2::XMLElement* element = m_document->NewElement("Code");
    const std::string guid = m_guids->next();
    element->SetAttribute("name", RefiExportUtils::xmlText(code->getName()).c_str());
    element->SetAttribute("color", code->getColourString().c_str());
    element->SetAttribute("guid", guid.c_str());
    element->SetAttribute("isCodable", "true");
    // Memos go in before the recursion, which puts Description ahead of the nested Code elements.
    const auto memos = code->getMemos();
    if (!memos.empty()) {
        addMemos(memos, element);
    }
    parentElement->InsertEndChild(element);
    for (const auto& child : code->getChildren()) {
        addCode(child, element);
    }
}

// Joins the memos in list order with a blank line between them. A null memo adds no text but keeps
// its separator: "a", null, "b" gives "a", four line feeds, "b".
void QdcWriter::addMemos(const std::list<std::shared_ptr<Memo>>& memos,
                         tinyxml2::XMLElement* codeElement)
{
    std::wstring text;
    bool first = true;
    for (const auto& memo : memos) {
        if (!first) {
            text += L"\n\n";
        }
        first = false;
        if (memo) {
            text += memo->getContent();
        }
    }
    // U+2029 is the Unicode paragraph separator; as a line feed it still ends the paragraph in
    // plain text.
    for (wchar_t& c : text) {
        if (c == 0x2029) {
            c = L'\n';
        }
    }
    tinyxml2::XMLElement* description = m_document->NewElement("Description");
    description->SetText(RefiExportUtils::xmlText(text).c_str());
    codeElement->InsertEndChild(description);
}
