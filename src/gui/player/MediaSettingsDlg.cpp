/*
 * Builds a popup of four sliders and a switch, each writing straight to the main preference it is
 * given. The factory sets the colours, then creates the controls, and only then applies the
 * display scale, so that the new controls already exist when it does. Values stay in the units of
 * the preferences, milliseconds or percent, and are turned into text only for the value labels.
 */
#include "gui/player/MediaSettingsDlg.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Slider.h"
#include "gui/player/PlayerTexts.h"
#include "gui/prefctrls/SliderPrefCtrl.h"
#include "gui/prefctrls/SwitchPrefCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

namespace {
const BaseSize<int> WIDTH(450);
const BaseSize<int> VALUE_LABEL_WIDTH(52);
const BaseSize<int> ROW_SPACE(14);
const BaseSize<int> SWITCH_SPACE(10);

wxString seconds(long ms)
{
    // The cast keeps the tenths that an integer division would drop: 1500 gives "1.5s".
    return wxString::Format("%.1fs", static_cast<double>(ms) / 1000.0);
}

wxString percent(long value)
{
    return wxString::Format("%ld%%", value);
}
}  // namespace

MediaSettingsDlg::MediaSettingsDlg(wxTopLevelWindow* parent) : Q7PopupWindow(this, parent)
{
    getStyles()->setScaledWidth(WIDTH);
    setAutoCloseOnSplitter(true);
}

MediaSettingsDlg::~MediaSettingsDlg() = default;

MediaSettingsDlg* MediaSettingsDlg::create(wxTopLevelWindow* parent)
{
    auto* dlg = new MediaSettingsDlg(parent);
    dlg->setBackgroundColour(DIALOG_BG_CLR);
    dlg->setBorderColour(DIALOG_BORDER_CLR);
    dlg->setBorder(true);
    dlg->createControls();
    dlg->updatePPI();
    return dlg;
}

void MediaSettingsDlg::createControls()
{
    // Every control is bound to a main preference; without the store (windows built before
    // start-up made it) the popup stays empty.
    if (mainPrefs == nullptr) {
        // The control pointers stay null in this case, so a caller of the getters must be ready
        // for null.
        return;
    }
    wxPanel* content = getContentPanel();
    // Shared set-up for the four sliders. The label function turns the stored number into the text
    // beside the slider, and the common label width lines the rows up.
    auto makeSlider = [&](int id, const wxString& key, const wxString& pref, long min, long max,
                          std::function<wxString(long)> label) {
        auto* ctrl =
            new SliderPrefCtrl(content, id, playertexts::text(key), mainPrefs, pref, min, max);
        ctrl->setLabelClr(DIALOG_TEXT_CLR);
        ctrl->setLabelFont(FONT_30);
        ctrl->setValueLabel(std::move(label));
        ctrl->setValueLabelFont(FONT_30);
        ctrl->setValueLabelWidthBase(VALUE_LABEL_WIDTH);
        return ctrl;
    };
    // Whole tenths of a second only: the ends of the ranges are never stored from here.
    auto tenthsOnly = [](SliderPrefCtrl* ctrl, long from) {
        // From 100 this adds 99 snap values, 100 to 9900. From 600 it adds 94. Both ends of a
        // slider's range, such as 0 and 10000, are left out.
        for (long value = from; value <= 9900; value += 100) {
            ctrl->getSlider()->addSnapValue(value);
        }
        ctrl->getSlider()->allowOnlySnapValues();
    };
    m_seek = makeSlider(SEEK_ID, "PLAYER_SEEK", PREFID_PLAYER_SEEK, 0, 10000, seconds);
    tenthsOnly(m_seek, 100);
    m_rate = makeSlider(RATE_ID, "PLAYER_RATE", PREFID_PLAYER_RATE, 50, 200, percent);
    // A single snap value without allowOnlySnapValues: 100 % is easy to hit, while the other
    // values from 50 to 200 can still be chosen.
    m_rate->getSlider()->addSnapValue(100);
    m_volume = makeSlider(VOLUME_ID, "PLAYER_VOLUME", PREFID_PLAYER_VOLUME, 0, 150, percent);
    m_volume->getSlider()->addSnapValue(100);
    m_stopTime = makeSlider(STOPTIME_ID, "AUTOPLAYPAUSE_MODE_STOPTIME",
                            PREFID_AUTO_PLAYPAUSE_STOPTIME, 500, 10000, seconds);
    tenthsOnly(m_stopTime, 600);
    m_waveformSwitch = new SwitchPrefCtrl(content, wxID_ANY, playertexts::text("WAVEFORM"),
                                          mainPrefs, PREFID_WAVEFORM, THEME_MEDIA_SETTINGS_SWITCH);
    m_waveformSwitch->setLabelClr(DIALOG_TEXT_CLR);
    m_waveformSwitch->setLabelFont(FONT_30);

    // The column stacks the rows with scalable gaps. The outer row adds the side padding and gives
    // the column all the remaining width.
    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, DIALOG_PADDING_BIG_BASE);
    column->Add(m_seek, 0, wxEXPAND);
    for (SliderPrefCtrl* ctrl : {m_rate, m_volume, m_stopTime}) {
        addScalableSpacer(column, ROW_SPACE);
        column->Add(ctrl, 0, wxEXPAND);
    }
    addScalableSpacer(column, SWITCH_SPACE);
    column->Add(m_waveformSwitch, 0, wxEXPAND);
    addScalableSpacer(column, DIALOG_PADDING_BIG_BASE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, DIALOG_PADDING_BIG_BASE);
    row->Add(column, 1, wxEXPAND);
    addScalableSpacer(row, DIALOG_PADDING_BIG_BASE);
    content->SetSizer(row);
}

void MediaSettingsDlg::beforeOpen()
{
    relayout();
}
