/*
 * Ties a base length to a sizer item and writes its scaled value into that item as spacer length
 * or border width. The attach functions create a record, give it to the item as user data and
 * enter the item in the owner's list; the apply functions then work through the record whenever
 * factor or style change. When a record dies it takes its item off the list, unless prepareDestroy
 * has cut that link first.
 */
#include "gui/scaling/ScalingSizerInfo.h"

#include "gui/scaling/ScalingSizes.h"

#include <wx/sizer.h>

#include <algorithm>

ScalingSizerInfo::ScalingSizerInfo(wxSizerItem* item, const BaseSize<int>& size, int orientation,
                                   std::vector<wxSizerItem*>* list)
    : m_orientation(orientation), m_size(size), m_item(item), m_list(list)
{
}

ScalingSizerInfo::ScalingSizerInfo(wxSizerItem* item, const BaseSize<int>& size,
                                   std::vector<wxSizerItem*>* list)
    : m_size(size), m_item(item), m_list(list)
{
}

ScalingSizerInfo::~ScalingSizerInfo()
{
    if (m_item == nullptr || m_list == nullptr) {
        return;
    }
    // The item may itself be in destruction at this point, so its pointer is compared but not
    // followed.
    const auto found = std::find(m_list->begin(), m_list->end(), m_item);
    if (found != m_list->end()) {
        m_list->erase(found);
    }
}

void ScalingSizerInfo::prepareDestroy()
{
    m_item = nullptr;
    m_list = nullptr;
}

ScalingSizerInfo* ScalingSizerInfo::attachSpacer(wxSizerItem* item, const wxSizer* sizer,
                                                 const BaseSize<int>& size,
                                                 std::vector<wxSizerItem*>* list)
{
    const auto* box = dynamic_cast<const wxBoxSizer*>(sizer);
    // Orientation 0 has no wxVERTICAL bit, so applySpacer treats such a spacer as horizontal.
    auto* info = new ScalingSizerInfo(item, size, box != nullptr ? box->GetOrientation() : 0, list);
    item->SetUserData(info);
    list->push_back(item);
    return info;
}

ScalingSizerInfo* ScalingSizerInfo::attachBorder(wxSizerItem* item, const BaseSize<int>& size,
                                                 std::vector<wxSizerItem*>* list)
{
    auto* info = new ScalingSizerInfo(item, size, list);
    item->SetUserData(info);
    list->push_back(item);
    return info;
}

void ScalingSizerInfo::applySpacer(double factor, ElementStyle style) const
{
    if (m_item == nullptr) {
        return;
    }
    const int value = scale(m_size.get(style), factor);
    // AssignSpacer puts a new spacer into the item, and that one starts out shown; the visibility
    // is therefore read before and restored after.
    const bool shown = m_item->IsShown();
    m_item->AssignSpacer((m_orientation & wxVERTICAL) != 0 ? wxSize(0, value) : wxSize(value, 0));
    m_item->Show(shown);
}

void ScalingSizerInfo::applyBorder(double factor, ElementStyle style) const
{
    if (m_item != nullptr) {
        m_item->SetBorder(scale(m_size.get(style), factor));
    }
}
