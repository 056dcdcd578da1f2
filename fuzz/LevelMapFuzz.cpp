// Feeds any bytes to the level-map parser, as a level maker's half-written map or a damaged file
// in the levels folder reaches it. Beyond never crashing, leaking or throwing: a refused map is
// refused with a place inside the file, and a map the parser accepts holds everything the levels
// README promises a level maker, so the level builder can rely on it.

#include "content/LevelMap.h"
#include "missions/ExtraWork.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace content;

// Handed to the parser as the file's name, then compared with the name that comes back in errors
// and in accepted maps.
const std::string fileName = "fuzzed.map";

// Aborting turns a broken promise into a crash, which is what makes libFuzzer report the input and
// keep it.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "level-map parser: %s\n", what);
    std::abort();
}

void require(bool holds, const char* what) {
    if (!holds) fail(what);
}

/// The length of every line as the parser counts lines: split at '\n', a trailing '\r' dropped.
std::vector<std::size_t> lineLengths(std::string_view text) {
    // The text "ab\r\nc" gives 2 and 1. Empty text gives a single 0, and a closing '\n' adds a
    // last line of length 0, so the result is never empty.
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::size_t length = end - start;
        // The length is tested first because on an empty first line `end` is 0, and text[end - 1]
        // would read before the start of the text.
        if (length > 0 && text[end - 1] == '\r') --length;
        lengths.push_back(length);
        if (last) return lengths;
        start = end + 1;
    }
}

// Lines and columns count from 1. The line has to be checked before the column, because the column
// check uses line - 1 as an index and `require` stops the run on a bad one.
void checkRefusal(const MapError& error, std::string_view text) {
    require(error.file == fileName, "the error names another file");
    require(!error.message.empty(), "the error says nothing");
    const std::vector<std::size_t> lengths = lineLengths(text);
    require(error.line >= 1 && static_cast<std::size_t>(error.line) <= lengths.size(),
            "the error's line is outside the file");
    require(error.column >= 1, "the error's column is before the start of its line");
    // One past the last character is allowed, so an error can point at the end of a line: with 5
    // characters columns 1 to 6 pass, on an empty line only column 1.
    require(static_cast<std::size_t>(error.column) <= lengths[static_cast<std::size_t>(error.line - 1)] + 1,
            "the error's column is past the end of its line");
    require(error.text() == fileName + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) +
                                ": " + error.message,
            "the error does not read file:line:column: message");
}

// Counts cells by what their symbol means and not by glyph, so different glyphs with the same
// meaning are added together.
template <typename Meaning>
int cellsHolding(const LevelMap& map) {
    int count = 0;
    for (int row = 0; row < map.rows(); ++row)
        for (int column = 0; column < map.columns(); ++column)
            count += std::holds_alternative<Meaning>(map.symbolAt({row, column}).meaning) ? 1 : 0;
    return count;
}

// Callers test this first in an && chain, so a cell off the grid fails the check before it is used
// for a lookup.
bool inside(const LevelMap& map, Cell cell) {
    return cell.row >= 0 && cell.row < map.rows() && cell.column >= 0 && cell.column < map.columns();
}

// Runs before checkPlaces, which indexes the grid by row and column and so relies on rows of equal
// width.
void checkGrid(const LevelMap& map) {
    require(!map.name.empty(), "a map without a name");
    require(map.rows() >= 1 && map.columns() >= 1, "an empty grid");
    for (const std::string& row : map.grid) {
        require(row.size() == map.grid.front().size(), "grid rows of different widths");
        for (const char glyph : row)
            require(map.legend.count(glyph) == 1, "a grid symbol outside the legend");
    }
    // This range and the two after it are written as comparisons that must hold, so a NaN, which
    // fails them, is caught too.
    require(map.cellSize >= 1.0f && map.cellSize <= 4.0f, "a cell size outside 1 to 4 m");
    require(map.wallHeight >= 2.0f && map.wallHeight <= 12.0f, "a wall height outside 2 to 12 m");
    require(map.ammoShare >= 0.1f && map.ammoShare <= 1.0f, "an ammunition share outside 10 to 100 %");
    // The limit ties the cell count to the cell size: at 4 m a cell 25 columns just fit, at 1 m a
    // cell 100 do.
    require(static_cast<float>(map.columns()) * map.cellSize <= 100.0f &&
                static_cast<float>(map.rows()) * map.cellSize <= 100.0f,
            "a level more than 100 m a side");
    // Goes through the whole legend, so a symbol that the grid never uses must keep to the range
    // as well.
    for (const auto& [glyph, symbol] : map.legend)
        require(symbol.height >= 0 && symbol.height <= 9, "a floor height outside 0 to 9");
    require(map.look.fogEnd > map.look.fogStart, "fog that is full before it starts");
}

void checkPlaces(const LevelMap& map) {
    // The count rules out a second start, and the lookup after it ties the stored cell to the one
    // that was counted.
    require(cellsHolding<PlayerStart>(map) == 1, "not exactly one player start");
    require(inside(map, map.playerStart) &&
                std::holds_alternative<PlayerStart>(map.symbolAt(map.playerStart).meaning),
            "the player start is not where the grid has it");
    // The spot is optional: the grid must hold one such cell when it is set and none when it is
    // not.
    require(cellsHolding<ProtectSpot>(map) == (map.protectSpot ? 1 : 0), "spots to protect miscounted");
    if (map.protectSpot)
        require(inside(map, *map.protectSpot) &&
                    std::holds_alternative<ProtectSpot>(map.symbolAt(*map.protectSpot).meaning),
                "the spot to protect is not where the grid has it");
    for (const auto& [glyph, cell] : map.waypoints)
        require(inside(map, cell) &&
                    map.grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)] ==
                        glyph,
                "a waypoint is not where the grid has it");
    // The waypoints were tied to grid cells just above, so a route whose stops are all found there
    // leads only through cells of the grid. A route without stops passes.
    for (const auto& [name, stops] : map.routes)
        for (const char stop : stops)
            require(map.waypoints.count(stop) == 1, "a route passes a waypoint that is not in the grid");
    // The route name is checked only in Patrol mode; a zombie in another mode may carry a name
    // that no route has.
    for (int row = 0; row < map.rows(); ++row)
        for (int column = 0; column < map.columns(); ++column)
            if (const auto* zombie = std::get_if<ZombieSetup>(&map.symbolAt({row, column}).meaning);
                zombie && zombie->mode == ZombieMode::Patrol)
                require(map.routes.count(zombie->route) == 1, "a zombie patrols a route that does not exist");
}

void checkRules(const LevelMap& map) {
    const int released = map.zombiesIn(ZombieGroup::Released);
    const int reserve = map.zombiesIn(ZombieGroup::Reserve);
    require(map.countedZombies() >= 1, "a level without a zombie to kill");
    require(map.countedZombies() == map.zombiesIn(ZombieGroup::Start) + reserve + released,
            "the enemy count leaves zombies out");
    // Compares two truth values, so it works both ways: a release map has exactly 14 released
    // zombies, and a map with another rule does not have 14.
    require((map.rule == LevelRule::Release) == (released == ExtraWork::kReleasedZombies),
            "released zombies do not match the release rule");
    // The check above would let a map with another rule through with, say, 3 released zombies.
    // This one refuses it, which leaves 0 and 14 as the only counts.
    require(released == 0 || map.rule == LevelRule::Release, "released zombies without the release rule");
    require((map.rule == LevelRule::Protect) == map.protectSpot.has_value(),
            "a spot to protect does not match the protect rule");
    if (map.rule == LevelRule::Protect) require(!map.briefing.empty(), "a protect level without a briefing");
    // Holds in one direction only: a map with another rule may have a clock too, and its range is
    // checked below whenever there is one.
    if (map.rule == LevelRule::Countdown)
        require(map.countdown.has_value(), "a countdown level without a clock");
    if (map.countdown)
        require(*map.countdown >= 1.0f && *map.countdown <= 3600.0f, "a clock outside 1 s to 1 h");
    // With 6 zombies in reserve and none released, a threshold of 6 passes and 5 fails.
    if (reserve > 0) require(map.reserveWakesAt >= reserve + released, "a reserve that could never wake");
}

} // namespace

// A refused map is a normal outcome and returns 0 like an accepted one; only an abort in `fail`
// marks an input as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its size, so zero bytes count as text and no terminator is needed.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MapParse parsed = parseLevelMap(text, fileName);
    if (const auto* error = std::get_if<MapError>(&parsed)) {
        checkRefusal(*error, text);
        return 0;
    }
    const LevelMap& map = std::get<LevelMap>(parsed);
    require(map.file == fileName, "the map names another file");
    checkGrid(map);
    checkPlaces(map);
    checkRules(map);
    return 0;
}
