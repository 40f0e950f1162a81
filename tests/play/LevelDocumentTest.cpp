/*
 * Takes level XML through LevelDocument and checks three things: that nothing is lost when a file
 * is read, written and read again, that malformed files are refused with a fixed message, and that
 * a Level built from the records agrees with them. The tests write their text to a file, read it
 * into a document and then compare records, written text or a loaded Level; the last one hands XML
 * nodes straight to the element readers instead. A refusal shows in two ways: LevelDocument::read
 * returns false and fills the error string, while Level::load ends the program with the message.
 * The three texts below are shared between tests, so a change to one can upset assertions far from
 * it.
 */
#include "play/LevelDocument.hpp"

#include <string>

#include "TestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"

namespace {

// The fullest text: an XML comment, an attribute the document has no field for, fractional
// positions, all three section types, and a cannon and a carriage with attributes left out.
// KeepsWhatTheEditorDoesNotEdit asserts on these exact values and on the order of the elements.
const char* const TWO_CANNONS = R"(<?xml version="1.0"?>
<!-- An author's note -->
<level name="Two of a kind" theme="night" difficulty="hard">
  <cannons>
    <cannon type="rotation" pos="100,228" bulletspeed="9" bulletreloadtime="450">
      <bullets random="1" colour-num="2">
        <bullet type="SFX_BOMB" special="true" number="2"/>
        <bullet type="yellow" number="5"/>
      </bullets>
    </cannon>
    <cannon pos="220.5,227.25" bulletspeed="7">
      <bullets colour-num="3"/>
    </cannon>
  </cannons>
  <trainstations>
    <train speed="0.125" rush="0.35" rushspeed="1.5">
      <track colour="#FF8000">
        <line startpos="0,20" endpos="120,20"/>
        <arc startpos="120,20" endpos="120,80" centre="120,50" rotation="clockwise"/>
        <spiral startpos="120,80" endpos="90,163" centre="90,140" rotation="anticlockwise"/>
      </track>
      <carriages random="1" colour-num="3" carriage-num="30">
        <carriage type="SFX_RAINBOW" special="true" number="3"/>
        <carriage type="SFX_SPEED" special="true"/>
      </carriages>
    </train>
  </trainstations>
</level>
)";

// Exercises the defaults of a fixed sequence: random given as 0 or left out, number left out or 0,
// and a first train without a speed. The opening tag has to stay a plain <level>, because
// ParIsKeptAndNeverBelowNothing searches for that text and puts its attribute there.
const char* const FIXED_SEQUENCE = R"(<level>
  <cannons><cannon pos="160,230"><bullets colour-num="5"/></cannon></cannons>
  <trainstations>
    <train>
      <track><line startpos="0,20" endpos="300,20"/></track>
      <carriages random="0">
        <carriage type="red" number="2"/>
        <carriage type="blue"/>
        <carriage type="SFX_BOMB" special="true" number="4"/>
        <carriage type="green" number="0"/>
      </carriages>
    </train>
    <train speed="3">
      <track><line startpos="0,60" endpos="300,60"/></track>
      <carriages><carriage type="orange" number="3"/></carriages>
    </train>
  </trainstations>
</level>
)";

// The position has no comma and the colour is too short, yet the file must still be read.
// Malformed attributes like these are tolerated, unlike the missing ones in the refusal test.
const char* const BARE = R"(<level>
  <cannons><cannon pos="one"/></cannons>
  <trainstations><train><track colour="#12"><line startpos="0,9" endpos="300,9"/></track>
    <carriages random="1" colour-num="1" carriage-num="4"/></train></trainstations>
</level>
)";

} // namespace

class LevelDocumentTest : public SdlTest {};

// Read, written and read again, every crafted level comes back equal; the
// game plays the written file as it plays the original.
TEST_F(LevelDocumentTest, CraftedLevelsComeBackEqual)
{
    // The expected counts guard the comparison further down: two documents that had both lost
    // their cannons or trains would still compare equal.
    struct Case {
        const char* name;
        const char* text;
        size_t cannons;
        size_t trains;
    };
    const Case cases[] = {
        {"two cannons", TWO_CANNONS, 2, 1},
        {"fixed sequences", FIXED_SEQUENCE, 1, 2},
        {"bare attributes", BARE, 1, 1},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message, since all cases share the same assertion lines.
        SCOPED_TRACE(c.name);
        writeFile("original.xml", c.text);
        LevelDocument original;
        std::string error;
        // An ASSERT leaves the whole test, so a text that cannot be read also ends the cases after
        // it. The streamed error tells why it was refused.
        ASSERT_TRUE(original.read("original.xml", &error)) << error;
        EXPECT_EQ(original.cannons.size(), c.cannons);
        EXPECT_EQ(original.trains.size(), c.trains);
        ASSERT_TRUE(original.write("copy.xml"));
        LevelDocument copy;
        ASSERT_TRUE(copy.read("copy.xml", &error)) << error;
        EXPECT_TRUE(copy == original);
        // A second write gives the same text: nothing drifts.
        ASSERT_TRUE(copy.write("again.xml"));
        EXPECT_EQ(readFile("again.xml"), readFile("copy.xml"));

        // Level::load ends the program on a refused file, so the levels are loaded only after both
        // files have been read successfully as documents.
        Level played(surface);
        played.load("", "original.xml");
        Level replayed(surface);
        replayed.load("", "copy.xml");
        // The loop below stops at the end of the shorter list. Without equal counts first, a
        // cannon missing from the copy would go unnoticed.
        ASSERT_EQ(played.getCannons().count, replayed.getCannons().count);
        for (DListNode<Cannon*>*a = played.getCannons().head, *b = replayed.getCannons().head; a && b;
             a = a->next, b = b->next) {
            // Compared exactly, not within a tolerance: a coordinate such as 220.5 has to survive
            // being written as text. In the bare case this checks that both levels fall back to
            // the same position.
            EXPECT_EQ(a->data->getPosition().x, b->data->getPosition().x);
            EXPECT_EQ(a->data->getPosition().y, b->data->getPosition().y);
        }
        ASSERT_EQ(played.getStations().count, replayed.getStations().count);
    }
}

// Reads TWO_CANNONS, checks the records field by field, then searches the written file for the
// same values. The attribute difficulty has no field, so it must turn up in other, and the comment
// must keep the spaces around its text.
TEST_F(LevelDocumentTest, KeepsWhatTheEditorDoesNotEdit)
{
    writeFile("level.xml", TWO_CANNONS);
    LevelDocument level;
    std::string error;
    ASSERT_TRUE(level.read("level.xml", &error)) << error;
    EXPECT_EQ(level.name, "Two of a kind");
    EXPECT_EQ(level.theme, "night");
    // Sizes are asserted before the elements are used, because indexing past the end of a vector
    // is undefined behaviour.
    ASSERT_EQ(level.other.size(), 1u);
    EXPECT_EQ(level.other[0].name, "difficulty");
    ASSERT_EQ(level.comments.size(), 1u);
    EXPECT_EQ(level.comments[0], " An author's note ");
    const LevelCannon& second = level.cannons[1];
    // Both coordinates have exact binary forms, so plain equality is right here. Their fractions
    // would vanish if positions were cut to whole pixels.
    EXPECT_EQ(second.position.x, 220.5f);
    EXPECT_EQ(second.position.y, 227.25f);
    // An attribute that was left out stays an empty optional, so that "not given" can be told from
    // any number. The first cannon gives 450, the second gives nothing.
    EXPECT_FALSE(second.bulletReloadTime.has_value());
    const LevelCannon& first = level.cannons[0];
    ASSERT_EQ(first.bullets.size(), 2u);
    EXPECT_EQ(first.bullets[0].type, "SFX_BOMB");
    // The flag is held as the text of the attribute, not as a bool.
    EXPECT_EQ(first.bullets[0].special, "true");
    EXPECT_EQ(first.bullets[1].number, 5);
    const LevelTrain& train = level.trains[0];
    EXPECT_EQ(train.speed, 0.125);
    // 0.35 has no exact binary form; the check holds because the attribute's text and the literal
    // round to the same double.
    EXPECT_EQ(train.rush, 0.35);
    EXPECT_EQ(train.rushSpeed, 1.5);
    EXPECT_FALSE(level.trains[0].other.size());
    EXPECT_TRUE(train.hasColour);
    // The middle pair of #FF8000, hexadecimal 80, which is 128.
    EXPECT_EQ(train.green, 0x80);
    ASSERT_EQ(train.sections.size(), 3u);
    EXPECT_EQ(train.sections[2].type, SECTION_SPIRAL);
    EXPECT_EQ(train.sections[2].rotation, ANTICLOCKWISE);
    // The SFX_SPEED carriage has no number. The record keeps that apart from an explicit 1,
    // although the level builds one carriage in either case.
    EXPECT_FALSE(train.carriages[1].number.has_value());

    ASSERT_TRUE(level.write("copy.xml"));
    std::string text = readFile("copy.xml");
    EXPECT_NE(text.find("<!-- An author's note -->"), std::string::npos);
    EXPECT_NE(text.find("name=\"Two of a kind\""), std::string::npos);
    EXPECT_NE(text.find("pos=\"220.5,227.25\""), std::string::npos);
    // Matched as one string, so the order and spacing of the three attributes count as well. 1.5
    // is padded to two decimals, while 0.125 keeps its third, which a fixed two-decimal form would
    // round away.
    EXPECT_NE(text.find("speed=\"0.125\" rush=\"0.35\" rushspeed=\"1.50\""), std::string::npos);
    EXPECT_NE(text.find("type=\"rotation\""), std::string::npos);
}

// Every file the game's loaders refuse is refused with the game's message,
// without ending the program, and leaves the document empty.
TEST_F(LevelDocumentTest, RefusesWhatTheGameRefusesWithItsMessage)
{
    // These three pieces are valid on their own. Each case below spoils a single place and takes
    // the rest from here, so the message can be pinned to that one fault.
    const std::string cannon = "<cannons><cannon pos=\"160,230\"/></cannons>";
    const std::string line = "<line startpos=\"0,9\" endpos=\"300,9\"/>";
    const std::string carriages = "<carriages random=\"1\" colour-num=\"2\" carriage-num=\"5\"/>";
    // Joins the pieces without checking them; an empty string leaves the track or the carriages
    // out altogether.
    auto train = [&](const std::string& track, const std::string& cars) {
        return "<trainstations><train>" + track + cars + "</train></trainstations>";
    };
    const std::string good = train("<track>" + line + "</track>", carriages);
    struct Case {
        std::string text;
        const char* message;
    };
    // Messages are compared whole, and all but the first end in a newline. Two tracks are refused
    // with the same words as none, so a train needs exactly one. An unknown element such as bend
    // does not count as a section, which makes its track as empty as <track/>.
    const Case cases[] = {
        {"<game/>", "Level load failed loading file level.xml [root node not level]"},
        {"<level>" + good + "</level>", "Level: Need at least one cannon to play a level\n"},
        {"<level><cannons><cannon/></cannons>" + good + "</level>", "Cannon: position not found\n"},
        {"<level><cannons><cannon pos=\"1,2\"><bullets><bullet number=\"2\"/></bullets></cannon></cannons>" + good +
             "</level>",
         "BulletFactory: Colour not found for carriage\n"},
        {"<level>" + cannon + "<trainstations/></level>", "Level: Need at least one train station to play a level\n"},
        {"<level>" + cannon + train("", carriages) + "</level>", "Train: Need a track for a train\n"},
        {"<level>" + cannon + train("<track/><track/>", carriages) + "</level>", "Train: Need a track for a train\n"},
        {"<level>" + cannon + train("<track/>", carriages) + "</level>",
         "Track: Need at least one track section for a track\n"},
        {"<level>" + cannon + train("<track><bend/></track>", carriages) + "</level>",
         "Track: Need at least one track section for a track\n"},
        {"<level>" + cannon + train("<track><line startpos=\"0,9\"/></track>", carriages) + "</level>",
         "Track Line: End position not found\n"},
        {"<level>" + cannon + train("<track><arc startpos=\"0,9\" endpos=\"9,9\" centre=\"4,9\"/></track>", carriages) +
             "</level>",
         "Track Arc: Rotation not found\n"},
        {"<level>" + cannon +
             train("<track><spiral startpos=\"0,9\" endpos=\"9,9\" centre=\"4,9\" rotation=\"left\"/></track>",
                   carriages) +
             "</level>",
         "Track Spiral: Incorrect value [left] for Rotation \n"},
        {"<level>" + cannon + train("<track>" + line + "</track>", "") + "</level>",
         "Train: Need carriages for a train\n"},
        {"<level>" + cannon + train("<track>" + line + "</track>", "<carriages random=\"1\" colour-num=\"2\"/>") +
             "</level>",
         "CarriageFactory: No carriages found to generate\n"},
        {"<level>" + cannon +
             train("<track>" + line + "</track>", "<carriages random=\"0\"><carriage number=\"1\"/></carriages>") +
             "</level>",
         "CarriageFactory: Colour not found for carriage\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile("level.xml", c.text);
        // A new document and an empty error for each case, so that a message left over from the
        // one before cannot satisfy the check.
        LevelDocument level;
        std::string error;
        EXPECT_FALSE(level.read("level.xml", &error));
        EXPECT_EQ(error, c.message);
        // In the train cases the cannon is well formed and comes first in the file, yet it must
        // not stay behind in a document that was refused.
        EXPECT_TRUE(level.cannons.empty());
        EXPECT_TRUE(level.trains.empty());
    }
}

// The same kind of fault as in the refusal test, this time through Level::load, which does not
// return an error to its caller but ends the program.
TEST_F(LevelDocumentTest, TheGameStopsWithTheDocumentsMessage)
{
    writeFile("level.xml", "<level><cannons><cannon pos=\"1,2\"/></cannons><trainstations><train><track/>"
                           "<carriages random=\"1\" carriage-num=\"3\"/></train></trainstations></level>");
    Level level(surface);
    EXPECT_DIES_WITH(level.load("", "level.xml"), 1, "Track: Need at least one track section for a track");
}

// The level is built from the document's records, not from its file: what
// the records say after an edit in memory is what the level holds.
TEST_F(LevelDocumentTest, TheLevelIsBuiltFromTheRecords)
{
    writeFile("level.xml", FIXED_SEQUENCE);
    LevelDocument model;
    std::string error;
    ASSERT_TRUE(model.read("level.xml", &error)) << error;
    // The edited values differ from those in level.xml, which stays on disk unchanged. A level
    // that went back to the file would show 160,230 and a speed of 3.
    model.cannons[0].position = Point(100.5f, 220.0f);
    model.trains[1].speed = 0.75;
    // The arc starts at 300,60, where the second train's line ends, and its centre lies 20 pixels
    // from both ends, so it is a half circle continuing the track.
    LevelSection arc;
    arc.type = SECTION_ARC;
    arc.start = Point(300.0f, 60.0f);
    arc.end = Point(300.0f, 100.0f);
    arc.centre = Point(300.0f, 80.0f);
    arc.rotation = ANTICLOCKWISE;
    model.trains[1].sections.push_back(arc);
    // Par has no field to set; it travels as text among the other attributes, and adding it there
    // is enough for getPar to return 40.
    model.other.push_back(LevelAttribute{"par", "40"});

    Level level(surface);
    level.load(model);
    EXPECT_EQ(level.getPar(), 40);
    ASSERT_EQ(level.getCannons().count, 1);
    EXPECT_EQ(level.getCannons().head->data->getPosition().x, 100.5f);
    EXPECT_EQ(level.getCannons().head->data->getPosition().y, 220.0f);
    ASSERT_EQ(level.getStations().count, 2);
    TrainStation* first = level.getStations().head->data;
    TrainStation* second = level.getStations().tail->data;
    // The first train gives no speed, so the default has to be filled in by the time the level is
    // built.
    EXPECT_EQ(first->getTrain()->getSpeed(), DEFAULT_TRAIN_SPEED);
    EXPECT_EQ(second->getTrain()->getSpeed(), 0.75);
    // The line from the file and the arc added in memory, in that order, which is why the arc is
    // at the tail.
    ASSERT_EQ(second->getTrack()->getSectionCount(), 2);
    EXPECT_EQ(second->getTrack()->getSections().tail->data->getSectionType(), SECTION_ARC);
    // The fixed sequence: two red, one blue, four of "SFX_BOMB" (no colour's
    // name: red) and no green (number 0).
    std::string colours;
    // Joins the colour numbers from head to tail. Red is 1 and blue is 0, so the sequence gives
    // 11, then 0, then 1111: seven carriages from 2 + 1 + 4 + 0. The level has not been started,
    // so they all still wait in the factory.
    for (DListNode<Carriage*>* n = first->getFactory()->getCarriages().head; n; n = n->next)
        colours += std::to_string(n->data->getBubble()->getColour());
    EXPECT_EQ(colours, "1101111");
}

// A par is the level's own: kept through a write, none below 1.
TEST_F(LevelDocumentTest, ParIsKeptAndNeverBelowNothing)
{
    struct Case {
        const char* attribute;
        int seconds;
    };
    // Zero stands for no par: a negative number, an empty text and a missing attribute all end
    // there. Trailing letters are ignored, so 12s gives 12.
    const Case cases[] = {{" par=\"45\"", 45}, {" par=\"-3\"", 0}, {" par=\"\"", 0}, {" par=\"12s\"", 12}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        std::string text = FIXED_SEQUENCE;
        // Replaces the seven characters of <level> with a tag carrying the attribute, for example
        // <level par="45">. If the text were not found, replace would throw.
        text.replace(text.find("<level>"), 7, std::string("<level") + c.attribute + ">");
        writeFile("level.xml", text);
        LevelDocument model;
        std::string error;
        ASSERT_TRUE(model.read("level.xml", &error)) << error;
        EXPECT_EQ(model.parSeconds(), c.seconds);
        ASSERT_TRUE(model.write("copy.xml"));
        LevelDocument copy;
        ASSERT_TRUE(copy.read("copy.xml", &error)) << error;
        // Needed besides parSeconds, because -3, an empty text and no attribute all give 0
        // seconds, and a swap between them would show only here.
        EXPECT_TRUE(copy == model);
        Level level(surface);
        level.load("", "level.xml");
        EXPECT_EQ(level.getPar(), c.seconds);
    }
}

// The readers of single elements, which the classes' own loads use, refuse
// an element of another name with the class's message.
TEST_F(LevelDocumentTest, ElementReadersRefuseAnotherElement)
{
    // Written without spaces between the elements on purpose: libxml2 would keep them as text
    // nodes, and the next pointers below would then land on those instead of the elements.
    XmlText text("<level><gun pos=\"1,2\"/><line startpos=\"0,0\" endpos=\"9,9\"/><wagons/></level>");
    xmlNodePtr gun = text.firstChild();
    xmlNodePtr line = gun->next;
    xmlNodePtr wagons = line->next;
    std::string error;
    LevelCannon cannon;
    EXPECT_FALSE(LevelDocument::readCannon(gun, &cannon, &error));
    EXPECT_EQ(error, "Cannon: node trying to load is not cannon but gun\n");
    LevelSection section;
    // The caller says which section type it expects. The same node is refused as a spiral here and
    // accepted as a line below, so the type is not guessed from the element.
    EXPECT_FALSE(LevelDocument::readSection(line, SECTION_SPIRAL, &section, &error));
    EXPECT_EQ(error, "Track Spiral: node trying to load is not spiral but line\n");
    EXPECT_TRUE(LevelDocument::readSection(line, SECTION_LINE, &section, &error));
    EXPECT_EQ(section.end.x, 9.0f);
    LevelTrain train;
    EXPECT_FALSE(LevelDocument::readCarriages(wagons, &train, &error));
    EXPECT_EQ(error, "Carriages: node trying to load is not carriages but wagons\n");
}
