#pragma once

#include "gui/painted/PaintedPanel.h"

#include <memory>

class PaintedArea;
class PaintedBoxSizer;
class PaintedButton;
class PaintedExpandableSizer;
class PaintedQ7XFile;
class Q7XJob;

/// One row of the job panel of the online transcription service: the job's media file with
/// the state text (and upload progress) as its tag and the expected finishing time as its tool
/// tip, and for a finished job the take-over button (5003), once taken over also the delete
/// button (5006). The elements belong to the panel's sizer tree. Holds the job weakly.
class PaintedQ7XJob : public PaintedPanel {
public:
    PaintedQ7XJob(PaintedPanel* parent, Styles* areaStyles, Styles* rowStyles, Styles* fileStyles,
                  Styles* buttonStyles, const std::shared_ptr<Q7XJob>& job);
    ~PaintedQ7XJob() override;

    /// Brings texts and visibility in line with the job's state; whether the row must be laid
    /// out again (a button came or went or got another label, or the state text changed).
    bool updateState(const std::shared_ptr<Q7XJob>& job);
    /// The stored job's state; false and no change when the job is gone.
    bool updateState();

    /// The job is gone from the list: the row keeps its place and looks, disabled, until the
    /// list is laid out anew, so that nothing moves under the pointer that deleted it. It
    /// follows no state any more.
    void setGone();
    bool isGone() const { return m_gone; }

    PaintedQ7XFile* getJobEntity() const { return m_fileRow; }
    const std::weak_ptr<Q7XJob>& getJob() const { return m_job; }
    PaintedButton* getTakeOverButton() const { return m_takeOverButton; }
    PaintedButton* getDeleteButton() const { return m_deleteButton; }
    PaintedBoxSizer* getButtonSizer() const { return m_buttonSizer; }

protected:
    /// Passes the id on to the area, the file row and the buttons.
    void useSetBusinessId(int id) override;
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;

private:
    /// The buttons beside the name or on the line under it.
    void placeButtons(bool below);

    std::weak_ptr<Q7XJob> m_job;
    PaintedArea* m_area = nullptr;
    PaintedQ7XFile* m_fileRow = nullptr;
    PaintedButton* m_takeOverButton = nullptr;
    PaintedButton* m_deleteButton = nullptr;
    PaintedExpandableSizer* m_outerSizer = nullptr;
    PaintedBoxSizer* m_lineSizer = nullptr;
    PaintedBoxSizer* m_rowSizer = nullptr;
    PaintedBoxSizer* m_buttonSizer = nullptr;
    bool m_buttonsBelow = false;
    bool m_gone = false;
};
