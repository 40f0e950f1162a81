/*
 * Picks the section class by the record's type and allocates it; a spiral works out its turns from
 * the recorded end point.
 */
#include "play/TrackSectionFactory.hpp"

#include "play/LevelDocument.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"

TrackSection* TrackSectionFactory::build(const LevelSection& record)
{
    switch (record.type) {
    case SECTION_ARC: return new TrackArc(record.start, record.end, record.centre, record.rotation);
    case SECTION_SPIRAL: return new TrackSpiral(record.start, record.end, record.centre, record.rotation);
    // Any type value other than arc or spiral also becomes a line, so the result is never null.
    default: return new TrackLine(record.start, record.end);
    }
}
