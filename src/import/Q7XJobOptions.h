#pragma once

/// The options of a transcription job that decide how its result is written into a text: where
/// timestamps go, how pauses are marked and from which length (milliseconds) a pause is marked.
/// The transcription service client fills them from the job; the job-result import reads them.
class Q7XJobOptions {
public:
    enum TsPosition : int {
        BEGIN_OF_PARAGRAPH = 0,
        END_OF_PARAGRAPH = 1,
        BEGIN_AND_END_OF_PARAGRAPH = 2,
        NOWHERE = 3,
    };
    enum PauseType : int {
        FIX = 0,
        DOTS_PER_SECOND = 1,
        NUMBER_PER_SECOND = 2,
        NONE = 3,
    };

    Q7XJobOptions() = default;
    Q7XJobOptions(TsPosition placement, PauseType pauseType, int pauseThreshold)
        : m_tsPlacement(placement), m_pauseType(pauseType), m_pauseThreshold(pauseThreshold)
    {
    }

    TsPosition getTsPlacement() const { return m_tsPlacement; }
    PauseType getPauseType() const { return m_pauseType; }
    /// 3000 for `FIX`, otherwise the job's own threshold.
    int getPauseTreshhold() const { return m_pauseType == FIX ? 3000 : m_pauseThreshold; }

private:
    TsPosition m_tsPlacement = BEGIN_OF_PARAGRAPH;
    PauseType m_pauseType = FIX;
    int m_pauseThreshold = 3000;
};
