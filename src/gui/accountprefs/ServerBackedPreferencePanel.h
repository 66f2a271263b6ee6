#pragma once

#include "gui/preferences/PreferencePanel.h"

class Q7XClient;

/// The base of the account pages whose content comes from the online service. It keeps two
/// flags about the page's data and runs one cycle, request then apply: a page says how it
/// requests its data, how it shows what the client holds and how it empties itself while nobody
/// is logged in. The preference dialog runs the cycle when the page is selected, when the dialog
/// opens and on a login; the pages run it from their client event slots. A request never waits
/// for the service here: it starts the client's read or the page's worker, and the page applies
/// the answer when it arrives (`applyAvailableClientData`). The login state is read from the
/// client at every step, since a request may log the user out. Main thread only.
class ServerBackedPreferencePanel : public PreferencePanel {
public:
    /// `client`: the transcription service's client (the process-wide one when null).
    explicit ServerBackedPreferencePanel(wxWindow* parent, Q7XClient* client = nullptr);

    /// Requests unless the data is loaded and clean, then applies; true when the apply succeeded
    /// while a user was logged in.
    bool requestAndApplyClientData();
    /// As `requestAndApplyClientData`, always requesting.
    bool requestAndApplyFreshClientData();
    /// Applies what the client holds, without a request.
    bool applyAvailableClientData();
    /// Marks the data stale; with `reloadIfShown`, a page on screen runs the cycle at once.
    void invalidateClientData(bool reloadIfShown);
    /// Empties the view and forgets the data.
    void clearClientData();

    bool hasClientDataLoaded() const { return m_clientDataLoaded; }
    bool isClientDataDirty() const { return m_clientDataDirty; }
    Q7XClient* getClient() const { return m_client; }

protected:
    /// Starts what the page needs from the client, without waiting for the service; false when
    /// the cycle may not go on.
    virtual bool requestClientData() = 0;
    /// Shows the data the client holds now; false when it is not there yet.
    virtual bool applyClientData() = 0;
    /// Empties the view for the logged-out state; may run repeatedly.
    virtual void clearClientView() = 0;

private:
    bool loggedIn() const;
    /// The cycle's steps; `skipRequest` only when the data is loaded and clean.
    bool runCycle(bool skipRequest);
    bool applyStep();
    void clearLoggedOut();

    Q7XClient* m_client;
    bool m_clientDataLoaded = false;
    bool m_clientDataDirty = true;
};
