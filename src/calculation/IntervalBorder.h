#pragma once

/// One border of a coding in the intersection sweep: its start or its (exclusive) end.
struct IntervalBorder {
    int position = 0;
    bool start = false;
    /// The id of the coding's own code.
    int codeId = 0;

    /// By position; at one position an end comes before a start, so touching codings do not
    /// overlap.
    bool operator<(const IntervalBorder& other) const
    {
        if (position != other.position) {
            return position < other.position;
        }
        return !start && other.start;
    }
};
