/*
 * Tests how a page backed by server data decides between requesting, applying and clearing. A
 * probe page records each hook the base calls as a letter, and its switches make a request or an
 * apply fail. The state consists of two flags, loaded and dirty, together with the client's login
 * and whether the page is shown. A table runs single operations from a given state and compares
 * the letters, the result and the flags afterwards; a further test follows one page through
 * several showings.
 */
#include "gui/accountprefs/ServerBackedPreferencePanel.h"

#include "gui/preferences/PreferencesTestSupport.h"
#include "services/transcription/Q7XClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A page that records the base's calls as letters: R request, A apply, C clear.
class ProbePage : public ServerBackedPreferencePanel {
public:
    ProbePage(wxWindow* parent, Q7XClient* client) : ServerBackedPreferencePanel(parent, client) {}

    std::string calls;
    bool requestResult = true;
    bool applyResult = true;
    /// Logs the user out inside the request.
    bool logoutInRequest = false;

protected:
    bool requestClientData() override
    {
        calls += 'R';
        if (logoutInRequest) {
            // Ends the session between the request and the apply. The base has to notice this
            // although the request reports success, and clear the view instead of applying: the
            // row `LogoutDuringRequestClears` expects "RC".
            getClient()->setLoggedIn(false);
        }
        return requestResult;
    }
    bool applyClientData() override
    {
        calls += 'A';
        return applyResult;
    }
    void clearClientView() override { calls += 'C'; }
};

class ServerBackedPreferencePanelTest : public preferencestest::PreferencesTest {
protected:
    ProbePage* makePage(bool shown)
    {
        auto* page = showInFrame([this](wxWindow* frame) { return new ProbePage(frame, &client); },
                                 wxSize(400, 300));
        if (!shown) {
            page->Hide();
        }
        return page;
    }
    /// Puts the page into (loaded, dirty) through the public operations.
    static void reach(ProbePage& page, bool loaded, bool dirty)
    {
        // A successful apply gives (loaded, clean), and an invalidation after it gives (loaded,
        // dirty). A failed apply on a new page leaves (not loaded, dirty). The pair (not loaded,
        // clean) cannot be reached this way and would fail the assertions below. The client must
        // be logged in, otherwise the apply clears the view.
        page.applyResult = loaded;
        page.applyAvailableClientData();
        if (dirty) {
            page.invalidateClientData(false);
        }
        // Puts the probe back, so that the record holds only the letters of the operation under
        // test.
        page.applyResult = true;
        page.calls.clear();
        ASSERT_EQ(page.hasClientDataLoaded(), loaded);
        ASSERT_EQ(page.isClientDataDirty(), dirty);
    }

    Q7XClient client;
};

TEST_F(ServerBackedPreferencePanelTest, StartsNotLoadedAndDirty)
{
    ProbePage* page = makePage(true);
    EXPECT_FALSE(page->hasClientDataLoaded());
    EXPECT_TRUE(page->isClientDataDirty());
    EXPECT_EQ(page->calls, "");
}

// The two values for a shown and a hidden page call the same operation and differ only in whether
// the page is visible.
enum class Op { NORMAL, FRESH, APPLY, INVALIDATE_SHOWN, INVALIDATE_HIDDEN, INVALIDATE_NO_RELOAD };

struct CycleCase {
    const char* name;
    bool loaded;
    bool dirty;
    bool loggedIn;
    bool requestResult;
    bool applyResult;
    bool logoutInRequest;
    Op op;
    std::string calls;
    // Compared only for the three operations that return a value; the rows for invalidation hold
    // false here.
    bool result;
    bool loadedAfter;
    bool dirtyAfter;
};

class CycleTest : public ServerBackedPreferencePanelTest,
                  public testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTest, CallsAndStateFollowTheTable)
{
    const CycleCase& c = GetParam();
    ProbePage* page = makePage(c.op != Op::INVALIDATE_HIDDEN);
    // Logged in first whatever the case says, because `reach()` needs a session to load data. The
    // login state of the case follows once the starting flags are set.
    client.setLoggedIn(true);
    reach(*page, c.loaded, c.dirty);
    client.setLoggedIn(c.loggedIn);
    page->requestResult = c.requestResult;
    page->applyResult = c.applyResult;
    page->logoutInRequest = c.logoutInRequest;

    bool result = false;
    switch (c.op) {
    case Op::NORMAL:
        // Loaded and clean data is applied without a request, "A"; otherwise the request comes
        // first, "RA". A refused request stops before the apply, "R", and leaves the loaded flag
        // as it was.
        result = page->requestAndApplyClientData();
        break;
    case Op::FRESH:
        // Requests even when the data is loaded and clean: the state that gives "A" for the normal
        // operation gives "RA" here.
        result = page->requestAndApplyFreshClientData();
        break;
    case Op::APPLY:
        // Uses what the client already holds and makes no request, even when the page is dirty.
        result = page->applyAvailableClientData();
        break;
    case Op::INVALIDATE_SHOWN:
    case Op::INVALIDATE_HIDDEN:
        // A shown page reloads at once, "RA", and ends clean. A hidden page calls no hook and
        // stays dirty until it is selected again. Logged out, the shown page is cleared instead,
        // "C".
        page->invalidateClientData(true);
        break;
    case Op::INVALIDATE_NO_RELOAD:
        page->invalidateClientData(false);
        break;
    }
    EXPECT_EQ(page->calls, c.calls);
    if (c.op == Op::NORMAL || c.op == Op::FRESH || c.op == Op::APPLY) {
        EXPECT_EQ(result, c.result);
    }
    // A failed apply does not take the loaded flag back: (loaded, clean) becomes (loaded, dirty),
    // so the next normal call requests again. Only the cases without a session go from loaded to
    // not loaded.
    EXPECT_EQ(page->hasClientDataLoaded(), c.loadedAfter);
    EXPECT_EQ(page->isClientDataDirty(), c.dirtyAfter);
    client.setLoggedIn(false);
}

// name, loaded, dirty, logged in, request, apply, logout in request, op,
// calls, result, loaded after, dirty after
INSTANTIATE_TEST_SUITE_P(
    Table, CycleTest,
    testing::Values(CycleCase{"LoggedOutClears", true, false, false, true, true, false, Op::NORMAL,
                              "C", false, false, true},
                    CycleCase{"LoggedOutFreshClears", true, false, false, true, true, false,
                              Op::FRESH, "C", false, false, true},
                    CycleCase{"LoggedOutApplyClears", true, false, false, true, true, false,
                              Op::APPLY, "C", false, false, true},
                    CycleCase{"LoggedOutInvalidateClears", true, false, false, true, true, false,
                              Op::INVALIDATE_SHOWN, "C", false, false, true},
                    CycleCase{"LogoutDuringRequestClears", false, true, true, true, true, true,
                              Op::NORMAL, "RC", false, false, true},
                    CycleCase{"LoadedCleanSkipsRequest", true, false, true, true, true, false,
                              Op::NORMAL, "A", true, true, false},
                    CycleCase{"LoadedCleanApplyFails", true, false, true, true, false, false,
                              Op::NORMAL, "A", false, true, true},
                    CycleCase{"FirstShowing", false, true, true, true, true, false, Op::NORMAL,
                              "RA", true, true, false},
                    CycleCase{"FirstShowingDataNotThere", false, true, true, true, false, false,
                              Op::NORMAL, "RA", false, false, true},
                    CycleCase{"RequestRefused", false, true, true, false, true, false, Op::NORMAL,
                              "R", false, false, true},
                    CycleCase{"LoadedDirtyRequestRefused", true, true, true, false, true, false,
                              Op::NORMAL, "R", false, true, true},
                    CycleCase{"LoadedDirtyApplyFails", true, true, true, true, false, false,
                              Op::NORMAL, "RA", false, true, true},
                    CycleCase{"FreshAlwaysRequests", true, false, true, true, true, false,
                              Op::FRESH, "RA", true, true, false},
                    CycleCase{"ApplyOnly", false, true, true, true, true, false, Op::APPLY, "A",
                              true, true, false},
                    CycleCase{"ApplyOnlyFails", true, false, true, true, false, false, Op::APPLY,
                              "A", false, true, true},
                    CycleCase{"InvalidateShownReloads", true, false, true, true, true, false,
                              Op::INVALIDATE_SHOWN, "RA", false, true, false},
                    CycleCase{"InvalidateHiddenOnlyMarks", true, false, true, true, true, false,
                              Op::INVALIDATE_HIDDEN, "", false, true, true},
                    CycleCase{"InvalidateWithoutReloadOnlyMarks", true, false, true, true, true,
                              false, Op::INVALIDATE_NO_RELOAD, "", false, true, true}),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(ServerBackedPreferencePanelTest, DataArrivingLaterCompletesTheFirstShowing)
{
    ProbePage* page = makePage(true);
    client.setLoggedIn(true);
    page->applyResult = false;
    // The request succeeds but the data is not there yet, so the page stays not loaded and the
    // record reads "RA".
    EXPECT_FALSE(page->requestAndApplyClientData());
    page->applyResult = true;
    EXPECT_TRUE(page->applyAvailableClientData());
    // Shown again: the data the client holds, without a new request.
    EXPECT_TRUE(page->requestAndApplyClientData());
    // "RA" comes from the first showing, the next "A" from the data that arrived later, and the
    // last "A" from the repeated showing.
    EXPECT_EQ(page->calls, "RAAA");
    // Marked stale while hidden: the next selection requests again.
    page->Hide();
    // A reload is asked for, but the hidden page only becomes dirty. The "RA" added to the record
    // comes from the call after `Show()`.
    page->invalidateClientData(true);
    page->Show();
    EXPECT_TRUE(page->requestAndApplyClientData());
    EXPECT_EQ(page->calls, "RAAARA");
    client.setLoggedIn(false);
}

}  // namespace
