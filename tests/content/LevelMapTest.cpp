// The level map format as a level maker writes it: every map of the game reads, the legend's
// symbols mean what the README says, and a broken map is refused with its file, line and column.

#include "content/LevelMap.h"

#include "content/BuildList.h"
#include "content/EmbeddedLevelMaps.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <variant>

namespace content {
namespace {

// A small map every case below starts from: the header, then the grid.
const std::string kHeader = "name: Level 1\n"
                            "rule: kill\n";
const std::string kGrid = "map:\n"
                          "#######\n"
                          "#..z..#\n"
                          "#..P..#\n"
                          "#######\n";

// Reads text that is expected to be sound. A refusal is reported with ADD_FAILURE, because the
// ASSERT macros need a function returning void. The caller then goes on with an empty LevelMap, so
// its own expectations may fail too; the message with the parser's position is the one to read
// first.
LevelMap parsed(const std::string& text) {
    MapParse result = parseLevelMap(text, "test.map");
    if (const auto* error = std::get_if<MapError>(&result)) {
        ADD_FAILURE() << error->text();
        return {};
    }
    return std::get<LevelMap>(std::move(result));
}

TEST(LevelMapTest, EveryMapOfTheGameReadsAndCarriesItsLevelsName) {
    // The loop below goes by kLevelCount, so the two counts have to agree first: an embedded map
    // beyond the count would otherwise go unread.
    ASSERT_EQ(embeddedLevelMaps().size(), static_cast<std::size_t>(kLevelCount));
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(levelMapFile(level));
        // With nullopt there is no folder to look in, so the text compiled into the game is what
        // gets read, whatever files lie on the machine that runs the test.
        MapParse result = readGameMap(levelMapFile(level), std::nullopt);
        if (const auto* error = std::get_if<MapError>(&result)) {
            ADD_FAILURE() << error->text();
            // Goes on to the next level, so one broken map does not hide the errors of those after
            // it.
            continue;
        }
        const LevelMap& map = std::get<LevelMap>(result);
        EXPECT_EQ(map.name, levelSceneName(level));
        EXPECT_GT(map.countedZombies(), 0);
    }
}

TEST(LevelMapTest, TheGridReadsNorthUpWithTheBuiltInLegend) {
    // Cells are {row, column}, counted from 0 at the top left corner. In row 2, "#P CB", the
    // player is in column 1, the space in column 2, the crate in column 3 and the barrel in column
    // 4, where the other rows have their wall.
    const LevelMap map = parsed(kHeader + "map:\n"
                                          "#####\n"
                                          "#i^2#\n"
                                          "#P CB\n"
                                          "#####\n");
    EXPECT_EQ(map.rows(), 4);
    EXPECT_EQ(map.columns(), 5);
    EXPECT_EQ(map.playerStart, (Cell{2, 1}));
    // A space inside a row is a meaning of its own, the same Void that pads short rows, and not an
    // unknown symbol.
    EXPECT_TRUE(std::holds_alternative<Void>(map.symbolAt({2, 2}).meaning));
    EXPECT_TRUE(std::holds_alternative<Crate>(map.symbolAt({2, 3}).meaning));
    EXPECT_TRUE(std::holds_alternative<Barrel>(map.symbolAt({2, 4}).meaning));
    EXPECT_EQ(map.symbolAt({1, 3}).height, 2) << "a digit is a floor raised that many metres";
    const auto* ramp = std::get_if<Ramp>(&map.symbolAt({1, 2}).meaning);
    // get_if gives null when the cell means something else, so the pointer is asserted before it
    // is followed. The zombie below is handled the same way.
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->rises, Heading::North);
    const auto* zombie = std::get_if<ZombieSetup>(&map.symbolAt({1, 1}).meaning);
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->mode, ZombieMode::Idle);
    EXPECT_EQ(map.countedZombies(), 1);
}

TEST(LevelMapTest, TheHeaderSetsTheRuleTheLookAndTheSymbolsOfItsLevel) {
    const LevelMap map =
        parsed("# the chapel\n"
               "name: Level 7\n"
               "rule: protect\n"
               "countdown: 95.5\n"
               "briefing: Keep them off the door: all of them.\n"
               "theme: cemetery\n"
               "sky: #102030 #405060\n"
               "fog: 5 30\n"
               "light: sun #ffffff 2 60 90\n"
               "facing: west\n"
               "cell: 3\n"
               "walls: 4\n"
               "ammo: 50\n"
               "reserve-wakes-at: 2\n"
               "symbol p: zombie chaser patrol loop reserve hp=150 run=3 damage=12 gait=walk near=20\n"
               "symbol w: zombie walker damage=0.3\n"
               "symbol E: zombie eater rushes\n"
               "symbol a: waypoint\n"
               "symbol b: waypoint height=1\n"
               "symbol s: ammo \"Frag Grenade\" amount=2\n"
               "symbol f: lamp #ff0000 flicker range=4 group=hall\n"
               "symbol t: floor-lights on=hall\n"
               "route loop: a b\n"
               "map:\n"
               "#######\n"
               "#a.p.b#\n"
               "#w.E.s#\n"
               "#P.X.f#\n"
               "#..t..#\n"
               "#######\n");
    EXPECT_EQ(map.rule, LevelRule::Protect);
    EXPECT_EQ(map.countdown, 95.5f);
    // The value runs from the first colon to the end of the line, so a colon inside the text stays
    // part of it.
    EXPECT_EQ(map.briefing, "Keep them off the door: all of them.");
    EXPECT_EQ(map.look.theme, Theme::Cemetery);
    EXPECT_FALSE(map.look.moon) << "the light line turns the moon into a sun";
    // The first colour of the sky line is the top. Its red byte is hex 10, which is 16, and 16 /
    // 255 is about 0.063 on the 0 to 1 scale the look uses.
    EXPECT_EQ(map.look.skyTop.r, 0x10 / 255.0f);
    EXPECT_EQ(map.look.fogEnd, 30.0f);
    EXPECT_EQ(map.look.lightAzimuth, 90.0f);
    EXPECT_EQ(map.facing, Heading::West);
    EXPECT_EQ(map.cellSize, 3.0f);
    EXPECT_EQ(map.wallHeight, 4.0f);
    // The header gives ammunition in percent and the map holds a share: 50 becomes 0.5.
    EXPECT_EQ(map.ammoShare, 0.5f);
    // The X stands in the row "#P.X.f#", row 3 of the grid, at column 3 counted from 0.
    EXPECT_EQ(map.protectSpot, (Cell{3, 3}));
    // A route keeps the order its line gives. The cells come from the waypoint symbols: b is found
    // at {1, 5} in the row "#a.p.b#", and its height=1 raises the floor of that cell.
    EXPECT_EQ(map.routes.at("loop"), (std::vector<char>{'a', 'b'}));
    EXPECT_EQ(map.waypoints.at('b'), (Cell{1, 5}));
    EXPECT_EQ(map.symbolAt({1, 5}).height, 1);

    const auto& patrol = std::get<ZombieSetup>(map.symbolAt({1, 3}).meaning);
    EXPECT_EQ(patrol.mode, ZombieMode::Patrol);
    EXPECT_EQ(patrol.route, "loop");
    EXPECT_EQ(patrol.group, ZombieGroup::Reserve);
    EXPECT_EQ(patrol.hitPoints, 150.0f);
    EXPECT_EQ(patrol.runSpeed, 3.0f);
    EXPECT_EQ(patrol.damage, 12.0f);
    // gait=walk decides this even though the same symbol also sets run=3. The speed is stored all
    // the same, as the check on runSpeed shows.
    EXPECT_FALSE(patrol.runs);
    EXPECT_EQ(patrol.nearDist, 20.0f);
    EXPECT_EQ(std::get<ZombieSetup>(map.symbolAt({2, 1}).meaning).kind, ZombieKind::Walker);
    EXPECT_TRUE(std::get<ZombieSetup>(map.symbolAt({2, 3}).meaning).rushes);
    const auto& grenades = std::get<Pickup>(map.symbolAt({2, 5}).meaning);
    // The weapon's name holds a space, so the map has to quote it. Without quotes the parser would
    // see two separate words.
    EXPECT_EQ(grenades.weapon, save::WeaponSlot::FragGrenade);
    EXPECT_EQ(grenades.amount, 2);
    const auto& lamp = std::get<Lamp>(map.symbolAt({3, 5}).meaning);
    EXPECT_TRUE(lamp.flicker);
    EXPECT_EQ(lamp.group, "hall");
    EXPECT_EQ(map.countedZombies(), 3);
}

TEST(LevelMapTest, WindowsLineEndsAndRaggedRowsReadAsTheSameMap) {
    // The middle row has three symbols and the others four, so it is padded by one cell, column 3.
    // Were the carriage returns kept as symbols, the width would come out as 5 and not 4.
    const LevelMap map = parsed("name: Level 1\r\nrule: kill\r\nmap:\r\n####\r\n#zP\r\n####\r\n");
    EXPECT_EQ(map.columns(), 4);
    EXPECT_TRUE(std::holds_alternative<Void>(map.symbolAt({1, 3}).meaning)) << "short rows end in nothing";
}

TEST(LevelMapTest, TheReserveWakesByDefaultOnceEveryZombieAwakeAtTheStartIsDead) {
    // Two zombies are awake at the start and three wait in reserve, five in all. The default is
    // the number left once the two awake ones are dead: 5 - 2 = 3. The reserve counts towards the
    // total from the beginning.
    const LevelMap map = parsed(kHeader + "symbol r: zombie chaser reserve\n" + "map:\n#zzrrrP#\n");
    EXPECT_EQ(map.reserveWakesAt, 3);
    EXPECT_EQ(map.countedZombies(), 5);
}

// ---- Malformed maps ---------------------------------------------------------------------------

struct Broken {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters and digits.
    const char* what;
    std::string text;
    // Line and column count from 1, as an editor shows them, unlike the cells of a map, which
    // count from 0.
    int line;
    int column;
    // A piece of the expected message, not the whole of it, so the wording around it can change
    // freely.
    const char* says;
};

// GoogleTest finds this through the namespace of Broken, so the two must stay together. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const Broken& broken, std::ostream* os) {
    *os << broken.what;
}

class MalformedMapTest : public ::testing::TestWithParam<Broken> {};

TEST_P(MalformedMapTest, IsRefusedWithItsFileLineAndColumn) {
    const Broken& broken = GetParam();
    MapParse result = parseLevelMap(broken.text, "levels/broken.map");
    const auto* error = std::get_if<MapError>(&result);
    ASSERT_NE(error, nullptr) << "the map was accepted";
    EXPECT_EQ(error->file, "levels/broken.map");
    EXPECT_EQ(error->line, broken.line) << error->text();
    EXPECT_EQ(error->column, broken.column) << error->text();
    EXPECT_NE(error->message.find(broken.says), std::string::npos) << error->text();
    // rfind with position 0 looks for the prefix at the very start of the text and nowhere else,
    // so a result of 0 means the text begins with "file:line:column: ".
    EXPECT_EQ(error->text().rfind("levels/broken.map:" + std::to_string(broken.line) + ":" +
                                      std::to_string(broken.column) + ": ",
                                  0),
              0u);
}

// Builds one row with exactly 14 "r" symbols, each standing for a released zombie once the map's
// legend defines it so, and a single player start behind them.
std::string fourteenReleased() {
    std::string row = "#";
    for (int i = 0; i < 14; ++i)
        row += "r";
    return row + "P#\n";
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MalformedMapTest,
    ::testing::Values(
        Broken{"UnknownSymbol", kHeader + "map:\n#####\n#.Pq#\n#####\n", 5, 4, "unknown symbol \"q\""},
        Broken{"TabInTheGrid", kHeader + "map:\n#.P\t#\n", 4, 4, "tab"},
        Broken{"NoPlayerStart", kHeader + "map:\n#.z.#\n", 3, 1, "no player start"},
        Broken{"TwoPlayerStarts", kHeader + "map:\n#PzP#\n", 4, 4, "second player start"},
        Broken{"NoZombie", kHeader + "map:\n#.P.#\n", 3, 1, "no zombie"},
        Broken{"NoGridLine", kHeader + "symbol z: zombie walker\n", 4, 1, "no \"map:\" line"},
        Broken{"NoName", "rule: kill\n" + kGrid, 2, 1, "no \"name:\""},
        Broken{"NoRule", "name: Level 1\n" + kGrid, 2, 1, "no \"rule:\""},
        Broken{"NameWithoutText", "name:  \nrule: kill\n" + kGrid, 1, 8, "expected a text after the colon"},
        Broken{"UnknownRule", "name: Level 1\nrule: survive\n" + kGrid, 2, 7, "expected kill, countdown"},
        Broken{"UnknownKey", kHeader + "weather: rain\n" + kGrid, 3, 1, "unknown header key \"weather\""},
        Broken{"KeyTwice", kHeader + "rule: kill\n" + kGrid, 3, 1, "given twice (first on line 2)"},
        Broken{"NotANumber", kHeader + "countdown: soon\n" + kGrid, 3, 12, "expected a number"},
        Broken{"NumberOutOfRange", kHeader + "cell: 9\n" + kGrid, 3, 7, "from 1 to 4"},
        Broken{"BadColour", kHeader + "sky: #12345 #000000\n" + kGrid, 3, 6, "colour #rrggbb"},
        Broken{"FogEndsBeforeItStarts", kHeader + "fog: 30 10\n" + kGrid, 3, 9, "farther away"},
        Broken{"UnknownKind", kHeader + "symbol q: dragon\n" + kGrid, 3, 11, "unknown kind \"dragon\""},
        Broken{"UnknownZombieOption", kHeader + "symbol q: zombie chaser speed=3\n" + kGrid, 3, 25,
               "unknown option \"speed\""},
        Broken{"EaterOnPatrol", kHeader + "symbol q: zombie eater idle\n" + kGrid, 3, 24,
               "an eater only eats"},
        Broken{"SymbolTwice", kHeader + "symbol q: crate\nsymbol q: barrel\n" + kGrid, 4, 8, "given twice"},
        Broken{"UnknownWeapon", kHeader + "symbol q: ammo Bazooka\n" + kGrid, 3, 16, "expected a weapon"},
        Broken{"UnclosedQuote", kHeader + "symbol q: ammo \"Frag Grenade\n" + kGrid, 3, 16, "never closed"},
        Broken{"PatrolWithoutRoute", kHeader + "symbol q: zombie chaser patrol nowhere\nmap:\n#qP#\n", 3, 32,
               "no route named \"nowhere\""},
        Broken{"RouteThroughAMissingWaypoint",
               kHeader + "symbol a: waypoint\nsymbol b: waypoint\nroute loop: a b\nmap:\n#azP#\n", 5, 15,
               "waypoint \"b\" is not in the grid"},
        Broken{"WaypointTwice", kHeader + "symbol a: waypoint\nmap:\n#azaP#\n", 5, 4, "stands twice"},
        Broken{"CountdownWithoutSeconds", "name: Level 3\nrule: countdown\n" + kGrid, 2, 1,
               "countdown needs"},
        Broken{"ProtectWithoutSpot", "name: Level 10\nrule: protect\nbriefing: Guard.\n" + kGrid, 2, 1,
               "needs a spot to protect"},
        Broken{"ProtectWithoutBriefing", "name: Level 10\nrule: protect\nmap:\n#zXP#\n", 2, 1,
               "needs a \"briefing:\""},
        Broken{"SpotWithoutProtectRule", kHeader + "map:\n#zXP#\n", 4, 3, "needs rule protect"},
        Broken{"ThirteenReleased",
               "name: Level 6\nrule: release\nsymbol r: zombie chaser released\nmap:\n" +
                   std::string("#rrrrrrrrrrrrrP#\n"),
               2, 1, "needs 14 zombies marked \"released\"; the map has 13"},
        Broken{"FifteenReleased",
               "name: Level 6\nrule: release\nsymbol r: zombie chaser released\nmap:\n" +
                   std::string("#rrrrrrrrrrrrrrrP#\n"),
               2, 1, "the rest would never come"},
        Broken{"ReleasedWithoutReleaseRule", kHeader + "symbol r: zombie chaser released\nmap:\n#zrP#\n", 5,
               3, "need rule release"},
        Broken{"ReserveThatCanNeverWake",
               kHeader + "reserve-wakes-at: 1\nsymbol r: zombie chaser reserve\n" + "map:\n#zrrP#\n", 3, 1,
               "would never wake"},
        Broken{"FloorLightsForNoLamp", kHeader + "symbol t: floor-lights on=attic\nmap:\n#ztP#\n", 3, 27,
               "no lamp is in group \"attic\""},
        Broken{"ClimbToNothingHigher", kHeader + "symbol c: climb north\nmap:\n#...#\n#zcP#\n", 6, 3,
               "no higher floor"},
        Broken{"ClimbTooHigh", kHeader + "symbol c: climb north\nmap:\n#.3.#\n#zcP#\n", 6, 3,
               "too high to climb"},
        Broken{"TooBigForOneNavmesh", kHeader + "map:\n#zP" + std::string(60, '.') + "#\n", 3, 1,
               "at most 100 m a side"}),
    [](const ::testing::TestParamInfo<Broken>& param) { return std::string(param.param.what); });

TEST(LevelMapTest, ARaggedGridTooLargeIsRefusedBeforeItsRowsArePadded) {
    // One row a megabyte long over a hundred thousand short ones would pad to a hundred gigabytes.
    std::string text = kHeader + "map:\n#zP" + std::string(1'000'000, '.') + "#\n";
    for (int row = 0; row < 100'000; ++row)
        text += "#\n";
    // The text itself is small, about 1 MB for the long row and 0.2 MB for the short ones. What
    // costs memory is the padding, so the size check has to come before it.
    const MapParse result = parseLevelMap(text, "ragged.map");
    const auto* error = std::get_if<MapError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->message.find("at most 100 m a side"), std::string::npos) << error->text();
}

TEST(LevelMapTest, FourteenReleasedZombiesAreWhatTheReleaseRuleNeeds) {
    const LevelMap map =
        parsed("name: Level 6\nrule: release\nsymbol r: zombie chaser released\nmap:\n" + fourteenReleased());
    // The one count the rule accepts: the malformed cases above show 13 and 15 both refused.
    EXPECT_EQ(map.zombiesIn(ZombieGroup::Released), 14);
}

TEST(LevelMapTest, AnUnreadableFileIsAnErrorAtItsFirstLine) {
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (std::string("zs-level-map-test-") + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const std::filesystem::path& path : {folder / "missing.map", folder}) {
        MapParse result = readLevelMap(path);
        const auto* error = std::get_if<MapError>(&result);
        ASSERT_NE(error, nullptr) << path;
        EXPECT_EQ(error->file, path.string());
        EXPECT_EQ(error->line, 1);
        EXPECT_EQ(error->column, 1);
        EXPECT_NE(error->message.find("cannot read"), std::string::npos) << error->text();
    }
    std::filesystem::remove_all(folder);
}

TEST(LevelMapTest, AMapBesideTheGameWinsOverTheCompiledInOne) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (std::string("zs-maps-beside-") + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. Kept in
    // a named variable, it could still hold the text back when readGameMap opens the file.
    std::ofstream(folder / "level02.map") << "name: Level 2\nrule: kill\nmap:\n#zzzP#\n";
    MapParse beside = readGameMap("level02.map", folder);
    ASSERT_TRUE(std::holds_alternative<LevelMap>(beside));
    EXPECT_EQ(std::get<LevelMap>(beside).countedZombies(), 3);
    // The map remembers the full path it was read from, which shows that the copy in the folder
    // was used, beyond what the zombie count tells.
    EXPECT_EQ(std::get<LevelMap>(beside).file, (folder / "level02.map").string());

    // Nothing wrote level03.map into the folder, so the lookup there finds no file and falls back
    // to the compiled-in map.
    MapParse compiledIn = readGameMap("level03.map", folder);
    ASSERT_TRUE(std::holds_alternative<LevelMap>(compiledIn));
    EXPECT_EQ(std::get<LevelMap>(compiledIn).name, "Level 3")
        << "a map not beside the game comes from inside it";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace content
