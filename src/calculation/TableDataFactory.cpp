/*
 * Maps each `Calculation` value to its own concrete table class and hands the new object over as a
 * raw pointer, which the caller has to delete.
 */
#include "calculation/TableDataFactory.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/IntersectionData.h"
#include "calculation/OccurencePerTextData.h"
#include "calculation/PercentagesPerCodeData.h"
#include "calculation/PercentagesPerTextData.h"

TableData* TableDataFactory::create(Calculation calculation)
{
    switch (calculation) {
    case Calculation::ABSOLUTE_FREQUENCY:
        return new FrequenceAbsoluteData();
    case Calculation::PERCENTAGES_PER_TEXT:
        return new PercentagesPerTextData();
    case Calculation::PERCENTAGES_PER_CODE:
        return new PercentagesPerCodeData();
    case Calculation::OCCURRENCE_PER_TEXT:
        return new OccurencePerTextData();
    case Calculation::INTERSECTION:
        return new IntersectionData();
    }
    // Reached when the value matches no case, for example one cast from a stray number.
    return nullptr;
}
