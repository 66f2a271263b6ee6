/*
 * Tests how a waveform is laid out in pixel columns and how clicks and the pointer turn into
 * times. The first tests call the pure calculations with plain numbers; the others use a slider
 * 640 pixels wide inside the frame, partly with simulated mouse input. Data, range and value
 * together decide which part is visible, so the tests set them before they read the view. The same
 * relation runs through all of it: at the default zoom one column is one of 32 values per second.
 */
#include "PlayerTestSupport.h"

#include "gui/player/WaveformSlider.h"
#include "gui/player/WaveformView.h"
#include "support/EventWaits.h"

#include <wx/uiaction.h>

namespace {

using namespace playertest;

TEST(WaveformViewTest, KeepsThePlayPositionInTheMiddleAtTheMarkerOrStopsAtTheEnd)
{
    struct Case {
        const char* name;
        long value;
        int marker;
        long start;
        int positionX;
    };
    // Zoom index 2 (32 values per second), a 640-pixel band over 60 s (1920 values).
    const Case cases[] = {
        {"middle", 30000, -1, 20000, 320},
        {"near the end", 55000, -1, 40000, 480},
        {"at the start", 1000, -1, 0, 32},
        {"clicked column 100", 30000, 100, 26875, 100},
        {"clicked column 100 later", 40000, 100, 36875, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 640 columns at 32 values per second span 20000 ms. Centred on 30000 the view starts at
        // 20000. For 55000 it would start at 45000, but 60000 - 20000 = 40000 is the last possible
        // start, so the position moves to 15000 / 20000 * 640 = 480. A marker at column 100 lies
        // 3125 ms into the view, so for 30000 it starts at 26875.
        const WaveformView view = WaveformView::compute(640, 1920, 32, c.value, 60000, c.marker);
        EXPECT_EQ(view.count, 640);
        EXPECT_EQ(view.spanMs, 20000);
        EXPECT_EQ(view.startMs, c.start);
        EXPECT_EQ(view.endMs, c.start + 20000);
        // Index of the first visible value, for example 32 * 26875 / 1000 = 860.
        EXPECT_EQ(view.first, static_cast<int>(32 * c.start / 1000));
        EXPECT_EQ(view.positionX, c.positionX);
    }
    // Fewer values than columns: only the values are used.
    const WaveformView shortView = WaveformView::compute(640, 96, 32, 1500, 3000, -1);
    EXPECT_EQ(shortView.count, 96);
    EXPECT_EQ(shortView.spanMs, 3000);
    // Nothing shown: no columns, and a click maps nowhere.
    EXPECT_EQ(WaveformView::compute(640, 0, 32, 1500, 3000, -1).count, 0);
}

TEST(WaveformViewTest, NormalizationTargetNeverWraps)
{
    struct Case {
        int band;
        int target;
    };
    // The target is the band less 2, kept between 0 and 127, the largest signed char. A band of
    // 130 would give 128, which wraps to -128 in that type; a band of 1 would give -1.
    const Case cases[] = {{30, 28}, {60, 58}, {129, 127}, {130, 127}, {300, 127}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(WaveformSlider::normalizationTargetFor(c.band), c.target);
    }
}

/// A slider of 640 columns over 60 s of a generated loudness ramp.
class WaveformSliderTest : public PlayerFixture {
protected:
    WaveformSliderTest()
    {
        slider = WaveformSlider::create(frame, 239);
        frame->GetSizer()->Add(slider, 0, wxEXPAND);
        // The slider expands with the sizer, so the frame's client width sets the number of
        // columns the tests count on.
        frame->SetClientSize(640, 200);
        frame->Layout();
        testsupport::waitForInputHandled();
    }
    WaveformData minuteOfData()
    {
        std::vector<signed char> raw(60 * WaveformData::VALUES_PER_SECOND);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Values fall from 0 to -99, each held for 7 entries, and then start again.
            raw[i] = static_cast<signed char>(-static_cast<int>((i / 7) % 100));
        }
        return WaveformData(raw, WaveformData::VALUES_PER_SECOND);
    }
    WaveformSlider* slider = nullptr;
};

TEST_F(WaveformSliderTest, ZoomStepsStopAtBothEndsAndRescale)
{
    WaveformData data = minuteOfData();
    slider->setRange(0, 60000);
    slider->setWaveformData(data);
    EXPECT_EQ(slider->getZoomIndex(), 2);
    // Zoom index 0 has 128 values per second and each step halves that: 32 at index 2, 1 at index
    // 7.
    EXPECT_EQ(slider->getWaveform().getScaledCount(), 60 * 32);
    while (slider->canZoomIn()) {
        slider->zoomIn();
    }
    EXPECT_EQ(slider->getZoomIndex(), 0);
    // One call beyond the end, made without asking canZoomIn, must leave the index alone.
    slider->zoomIn();
    EXPECT_EQ(slider->getZoomIndex(), 0);
    EXPECT_EQ(slider->getWaveform().getScaledCount(), 60 * 128);
    while (slider->canZoomOut()) {
        slider->zoomOut();
    }
    // The same at the other end, where a further step would leave less than one value per second.
    slider->zoomOut();
    EXPECT_EQ(slider->getZoomIndex(), 7);
    EXPECT_EQ(slider->getWaveform().getScaledCount(), 60);
}

TEST_F(WaveformSliderTest, PlaceholdersAndTheSamePathAgain)
{
    EXPECT_EQ(slider->getPlaceholderText(), "no waveform loaded");
    // A path that cannot be extracted: the loading text stays without a number.
    const auto missing = (dir / "missing.wav").wstring();
    slider->setWaveformFor(missing);
    EXPECT_EQ(slider->getPlaceholderText(), "Loading waveform");
    // Setting the same path again must keep it, even though nothing could be extracted from it.
    slider->setWaveformFor(missing);
    EXPECT_EQ(slider->getMediaPath(), missing);
    slider->clear();
    EXPECT_TRUE(slider->getMediaPath().empty());
    EXPECT_EQ(slider->getPlaceholderText(), "no waveform loaded");
}

TEST_F(WaveformSliderTest, AClickSetsTheTimeOfItsColumnAndKeepsIt)
{
    slider->setRange(0, 60000);
    slider->setValue(30000);
    wxUIActionSimulator simulator;
    const wxPoint origin = slider->GetScreenPosition();
    // The band's coordinates are relative to the slider; the screen position is added for the
    // simulator.
    const int midY = slider->getBand().y + slider->getBand().height / 2;

    // Without data a click sets nothing.
    simulator.MouseMove(origin + wxPoint(100, midY));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    EXPECT_EQ(slider->getValue(), 30000);

    WaveformData data = minuteOfData();
    slider->setWaveformData(data);
    slider->Refresh();
    testsupport::waitForInputHandled();
    // The pointer has not moved since the first click, so only the data makes the difference.
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    // The view showed 20000 .. 40000: column 100 is 23125 ms.
    EXPECT_EQ(slider->getValue(), 23125);
    // The clicked column stays as the marker, which is why the next value is drawn there and not
    // in the middle.
    EXPECT_EQ(slider->getMarker(), 100);
    slider->setValue(40000);
    // For 40000 the view moves to start at 36875, and the position remains at column 100.
    EXPECT_EQ(slider->computeView().positionX, 100);
}

// An 11 s recording fills only part of the band at the default zoom: the time under the pointer
// is the time a click at the same place seeks to.
TEST_F(WaveformSliderTest, TheHoverTimeIsTheTimeAClickSeeksTo)
{
    std::vector<signed char> raw(11 * WaveformData::VALUES_PER_SECOND, -40);
    WaveformData data(raw, WaveformData::VALUES_PER_SECOND);
    slider->setRange(0, 11000);
    slider->setValue(0);
    slider->setWaveformData(data);
    // 11 s at 32 values per second are 352 columns, so the right part of the band stays empty.
    ASSERT_LT(slider->computeView().count, slider->getBand().width) << "a short recording";
    wxUIActionSimulator simulator;
    const wxPoint origin = slider->GetScreenPosition();
    const int midY = slider->getBand().y + slider->getBand().height / 2;
    const int columns = slider->computeView().count;
    // Columns 70, 176 and 281, all inside the part that holds data.
    for (const int x : {columns / 5, columns / 2, columns * 4 / 5}) {
        SCOPED_TRACE(x);
        const long before = slider->getHoverTime();
        simulator.MouseMove(origin + wxPoint(x, midY));
        // The toolkit hands the pointer's motion over on its next frame.
        waitFor([&] { return slider->getHoverTime() != before; });
        // Read before the click, so the time shown to the user is what the click is measured
        // against.
        const long shown = slider->getHoverTime();
        ASSERT_GT(shown, 0);
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        EXPECT_EQ(slider->getValue(), shown);
        // One column is 11000 / 352 = 31.25 ms wide; the tolerance is that width plus 1 ms for
        // rounding.
        EXPECT_NEAR(static_cast<double>(shown), 11000.0 * x / columns, 11000.0 / columns + 1);
    }
    // 40 pixels above the slider's top, outside the window; -1 then means that no time is hovered.
    simulator.MouseMove(origin + wxPoint(columns / 2, -40));
    waitFor([&] { return slider->getHoverTime() == -1; });
    EXPECT_EQ(slider->getHoverTime(), -1) << "the pointer left";
}

}  // namespace
