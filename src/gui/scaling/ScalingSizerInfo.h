#pragma once

#include "gui/scaling/BaseSize.h"

#include <wx/object.h>

#include <vector>

class wxSizer;
class wxSizerItem;

/// Makes a sizer item scalable: the base length of a spacer (with the orientation of its box
/// sizer) or the base border width of an item. It travels as the item's user data, so the sizer
/// owns and deletes it together with the item; its destructor then takes the item out of the
/// owner's list, so that list never holds a dead item. An owner that dies first calls
/// `prepareDestroy` on every record of its lists before deleting them.
///
/// Main thread only.
class ScalingSizerInfo : public wxObject {
public:
    /// A spacer record. `orientation` is wxHORIZONTAL or wxVERTICAL of the holding box sizer, or 0
    /// when the sizer is no box sizer. Neither `item` nor `list` is owned.
    ScalingSizerInfo(wxSizerItem* item, const BaseSize<int>& size, int orientation,
                     std::vector<wxSizerItem*>* list);
    /// A border record (no orientation).
    ScalingSizerInfo(wxSizerItem* item, const BaseSize<int>& size, std::vector<wxSizerItem*>* list);
    ScalingSizerInfo(const ScalingSizerInfo&) = delete;
    ScalingSizerInfo& operator=(const ScalingSizerInfo&) = delete;
    /// Removes the first occurrence of the item from the list while both are still set.
    ~ScalingSizerInfo() override;

    int getOrientation() const { return m_orientation; }
    const BaseSize<int>& getSize() const { return m_size; }
    void setSize(const BaseSize<int>& size) { m_size = size; }

    /// Forgets item and list: the destructor then leaves the list alone.
    void prepareDestroy();

    /// Makes `item`, a spacer of `sizer`, scalable: any earlier user data of the item is deleted
    /// (an earlier record takes the item out of `list`), the new record becomes the item's user
    /// data and the item is appended to `list`. Returns the record, owned by the item.
    static ScalingSizerInfo* attachSpacer(wxSizerItem* item, const wxSizer* sizer,
                                          const BaseSize<int>& size,
                                          std::vector<wxSizerItem*>* list);
    /// The same for the border width of `item`.
    static ScalingSizerInfo* attachBorder(wxSizerItem* item, const BaseSize<int>& size,
                                          std::vector<wxSizerItem*>* list);

    /// Sets the spacer's length, scaled for `factor` and `style`, along its orientation: (value,
    /// 0) unless the orientation holds wxVERTICAL, then (0, value). A hidden spacer stays hidden.
    void applySpacer(double factor, ElementStyle style) const;
    /// Sets the item's border width to the scaled size.
    void applyBorder(double factor, ElementStyle style) const;

private:
    int m_orientation = 0;
    BaseSize<int> m_size;
    wxSizerItem* m_item = nullptr;
    std::vector<wxSizerItem*>* m_list = nullptr;
};
