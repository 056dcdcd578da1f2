// The level map's model: the themes' looks, the built-in legend, and reading a map file.

#include "content/LevelMap.h"

#include <fstream>
#include <iterator>

using platform::Color;

namespace content {

// Each case overwrites only part of a default LevelLook. What it leaves out keeps the default,
// such as the fog distances for Street or the azimuth for Warehouse and Hospital, so changing
// those defaults changes these themes too.
LevelLook themeLook(Theme theme) {
    LevelLook look;
    look.theme = theme;
    switch (theme) {
    case Theme::Street: // dusk: an orange sky low in the west, blue shadows
        look.skyTop = {0.22f, 0.22f, 0.42f, 1};
        look.skyHorizon = {0.95f, 0.55f, 0.30f, 1};
        look.ambientSky = {0.32f, 0.34f, 0.52f, 1};
        look.ambientGround = {0.20f, 0.15f, 0.12f, 1};
        look.lightColor = {1.0f, 0.66f, 0.42f, 1};
        look.lightIntensity = 0.9f;
        look.lightElevation = 12.0f;
        look.lightAzimuth = 250.0f;
        break;
    case Theme::Warehouse: // a dark hall under sodium-yellow lamps
        look.skyTop = {0.10f, 0.10f, 0.12f, 1};
        look.skyHorizon = {0.32f, 0.27f, 0.20f, 1};
        look.ambientSky = {0.30f, 0.27f, 0.20f, 1};
        look.ambientGround = {0.14f, 0.12f, 0.09f, 1};
        look.lightColor = {0.85f, 0.78f, 0.60f, 1};
        // The weakest main light of the five themes, which leaves the hall's brightness largely to
        // the ambient colours and the lamps.
        look.lightIntensity = 0.35f;
        look.lightElevation = 60.0f;
        look.fogStart = 12.0f;
        look.fogEnd = 50.0f;
        break;
    case Theme::Cemetery: // night: blue moonlight through green fog
        look.skyTop = {0.03f, 0.05f, 0.12f, 1};
        look.skyHorizon = {0.14f, 0.26f, 0.20f, 1};
        // Bright enough that a zombie's grey-green skin and torn clothes read at 5 m with its back
        // to the moon, not only as a black shape against the fog.
        look.ambientSky = {0.3f, 0.36f, 0.5f, 1};
        look.ambientGround = {0.08f, 0.11f, 0.08f, 1};
        // Only this theme sets the flag; the others keep the default.
        look.moon = true;
        look.lightColor = {0.55f, 0.65f, 0.92f, 1};
        look.lightIntensity = 0.65f;
        look.lightElevation = 35.0f;
        look.lightAzimuth = 140.0f;
        // The nearest fog of the themes that set one.
        look.fogStart = 10.0f;
        look.fogEnd = 45.0f;
        break;
    case Theme::Hospital: // cold white light, flickering tubes
        look.skyTop = {0.55f, 0.60f, 0.66f, 1};
        look.skyHorizon = {0.80f, 0.83f, 0.86f, 1};
        look.ambientSky = {0.58f, 0.63f, 0.70f, 1};
        look.ambientGround = {0.34f, 0.36f, 0.40f, 1};
        look.lightColor = {0.95f, 0.97f, 1.0f, 1};
        look.lightIntensity = 0.6f;
        look.lightElevation = 70.0f;
        look.fogStart = 18.0f;
        look.fogEnd = 70.0f;
        break;
    case Theme::Farm: // a hazy day
        look.skyTop = {0.35f, 0.55f, 0.85f, 1};
        look.skyHorizon = {0.86f, 0.85f, 0.74f, 1};
        look.ambientSky = {0.55f, 0.60f, 0.70f, 1};
        look.ambientGround = {0.30f, 0.27f, 0.20f, 1};
        look.lightColor = {1.0f, 0.95f, 0.85f, 1};
        look.lightIntensity = 1.1f;
        look.lightElevation = 50.0f;
        look.lightAzimuth = 160.0f;
        look.fogStart = 25.0f;
        look.fogEnd = 80.0f;
        break;
    }
    return look;
}

// The table is built on the first call and shared from then on, so the reference stays valid until
// the program ends. It is const, so a map that needs other symbols must work on a copy.
const std::map<char, Symbol>& builtInLegend() {
    static const std::map<char, Symbol> legend = [] {
        std::map<char, Symbol> l;
        l['#'] = {Wall{}};
        l['.'] = {Floor{}};
        l[' '] = {Void{}};
        // The digits are consecutive in every C++ character set, so '1' to '9' map to floors of
        // height 1 to 9. There is no entry for '0'; ground level is '.'.
        for (int height = 1; height <= 9; ++height)
            l[static_cast<char>('0' + height)] = {Floor{}, height};
        // Only the heading is given, so whether these build as a slope or as stairs rests on
        // Ramp's default for `stairs`.
        l['^'] = {Ramp{Heading::North}};
        l['>'] = {Ramp{Heading::East}};
        l['v'] = {Ramp{Heading::South}};
        l['<'] = {Ramp{Heading::West}};
        l['C'] = {Crate{}};
        l['B'] = {Barrel{}};
        l['P'] = {PlayerStart{}};
        l['X'] = {ProtectSpot{}};
        l['H'] = {Pickup{}};
        // Sets the mode alone; kind, group and the like keep ZombieSetup's defaults. Despite its
        // name it serves the idle and eating zombies as well.
        const auto chaser = [](ZombieMode mode) {
            ZombieSetup setup;
            setup.mode = mode;
            return Symbol{setup};
        };
        l['z'] = chaser(ZombieMode::Chasing);
        l['i'] = chaser(ZombieMode::Idle);
        l['e'] = chaser(ZombieMode::Eating);
        l['L'] = {Lamp{}};
        return l;
    }();
    return legend;
}

// The cell must lie inside the grid, as the index is used unchecked. A glyph without a legend
// entry makes at() throw std::out_of_range, so the legend has to cover every character of the
// grid.
const Symbol& LevelMap::symbolAt(Cell cell) const {
    const char glyph = grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)];
    return legend.at(glyph);
}

// Scans the whole grid on each call, and countedZombies does so three times; keep the result
// rather than asking every frame.
int LevelMap::zombiesIn(ZombieGroup group) const {
    int count = 0;
    for (int row = 0; row < rows(); ++row)
        for (int column = 0; column < columns(); ++column)
            if (const auto* zombie = std::get_if<ZombieSetup>(&symbolAt({row, column}).meaning);
                zombie && zombie->group == group)
                ++count;
    return count;
}

// The groups are named one by one, so a new group joins the total only when it is added here.
int LevelMap::countedZombies() const {
    return zombiesIn(ZombieGroup::Start) + zombiesIn(ZombieGroup::Reserve) + zombiesIn(ZombieGroup::Released);
}

// The usual file:line:column form, which many editors turn into a jump to the spot.
std::string MapError::text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

MapParse readLevelMap(const std::filesystem::path& path) {
    const auto unreadable = [&](const std::string& why) {
        return MapError{path.string(), 1, 1, "cannot read the map file: " + why};
    };
    // With an error code these calls return false instead of throwing, so a failed lookup also
    // ends as an error result.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return unreadable("there is no such file");
    // A directory passes the existence test, so it is turned away here.
    if (!std::filesystem::is_regular_file(path, error)) return unreadable("it is not a file");
    // Binary mode hands the parser the bytes as stored, including any carriage returns, on every
    // platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) return unreadable("it cannot be opened");
    // This iterator keeps whitespace, which matters because a space is the void symbol and line
    // breaks separate the rows. An empty file gives an empty string, which the parser then has to
    // judge.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return unreadable("reading it failed");
    return parseLevelMap(text, path.string());
}

} // namespace content
