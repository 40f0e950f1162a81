/*
 * Sends a line, an arc and a spiral through three conversions, comparing the record taken at the
 * beginning with what comes back. The factory builds from that record, save() writes an element
 * that is checked letter for letter, and the same element then feeds both the level reader and
 * load(), so a slip in writing shows up apart from one in reading.
 */
#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "play/LevelDocument.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSectionFactory.hpp"
#include "play/TrackSpiral.hpp"
#include "play/XmlTestSupport.hpp"

class TrackSectionTest : public TempDirTest {};

// Whatever way a section goes (its record into the factory, its element
// written and read by the level file's reader, its element loaded into a
// new section of its kind), it comes back the same.
TEST_F(TrackSectionTest, RecordElementAndFactoryAgree)
{
    // The empty section must be of the same class as the filled one, since load() fills an
    // existing object and does not choose its type.
    struct Case {
        const char* name;
        std::unique_ptr<TrackSection> section;
        std::unique_ptr<TrackSection> empty;
        const char* element;
    };
    Case cases[] = {
        {"line", std::make_unique<TrackLine>(Point(10.5f, 20), Point(300, -4)), std::make_unique<TrackLine>(),
         "<line startpos=\"10.5,20\" endpos=\"300,-4\"/>"},
        {"arc", std::make_unique<TrackArc>(Point(110, 100), Point(100, 90), Point(100, 100), ANTICLOCKWISE),
         std::make_unique<TrackArc>(),
         "<arc startpos=\"110,100\" endpos=\"100,90\" centre=\"100,100\" rotation=\"anticlockwise\"/>"},
        {"spiral", std::make_unique<TrackSpiral>(Point(210, 120), Point(187, 120), Point(160, 120), CLOCKWISE),
         std::make_unique<TrackSpiral>(),
         "<spiral startpos=\"210,120\" endpos=\"187,120\" centre=\"160,120\" rotation=\"clockwise\"/>"},
    };
    // By reference, because a unique_ptr cannot be copied.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSection record = c.section->record();
        EXPECT_EQ(record.type, c.section->getSectionType());

        std::unique_ptr<TrackSection> built(TrackSectionFactory::build(record));
        EXPECT_EQ(built->getSectionType(), c.section->getSectionType());
        EXPECT_TRUE(built->record() == record);

        XmlText out("<track/>");
        c.section->save(out.doc(), out.root());
        EXPECT_EQ(nodeText(out.doc(), out.firstChild()), c.element);
        LevelSection read;
        std::string error;
        // A failed read ends the test here, before the record is compared, and the later kinds are
        // then not tried.
        ASSERT_TRUE(LevelDocument::readSection(out.firstChild(), record.type, &read, &error)) << error;
        EXPECT_TRUE(read == record);

        c.empty->load(out.doc(), out.firstChild());
        EXPECT_TRUE(c.empty->record() == record);
        EXPECT_EQ(c.empty->getEndPosition().x, c.section->getEndPosition().x);
    }
}
