// Reading a level map's text: the header, the legend's symbol lines, the routes and the grid,
// then the checks that the level can be built and won. The first fault found is reported with
// its line and column; nothing after it is read.

#include "content/LevelMap.h"
#include "missions/ExtraWork.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

using platform::Color;

namespace content {
namespace {

// One tile of navmesh covers about this much.
constexpr float kLargestSide = 100.0f;
constexpr int kHighestFloor = 9;
// Rise over run of the steepest climb a player walks up.
constexpr float kSteepestClimb = 0.8f;

struct Token {
    std::string text;
    int column = 0; // 1-based
};

struct Place {
    int line = 0;
    int column = 0;
};

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<Heading> headingNamed(std::string_view name) {
    if (name == "north") return Heading::North;
    if (name == "east") return Heading::East;
    if (name == "south") return Heading::South;
    if (name == "west") return Heading::West;
    return std::nullopt;
}

std::optional<Theme> themeNamed(std::string_view name) {
    if (name == "street") return Theme::Street;
    if (name == "warehouse") return Theme::Warehouse;
    if (name == "cemetery") return Theme::Cemetery;
    if (name == "hospital") return Theme::Hospital;
    if (name == "farm") return Theme::Farm;
    return std::nullopt;
}

std::optional<LevelRule> ruleNamed(std::string_view name) {
    if (name == "kill") return LevelRule::Kill;
    if (name == "countdown") return LevelRule::Countdown;
    if (name == "release") return LevelRule::Release;
    if (name == "protect") return LevelRule::Protect;
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> colourNamed(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float channels[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], 1.0f};
}

// What the header may change of the theme's look; applied once the whole header is read, so the
// order of the lines does not matter.
struct LookChanges {
    std::optional<Color> skyTop, skyHorizon, ambientSky, ambientGround, lightColor;
    std::optional<float> fogStart, fogEnd, lightIntensity, lightElevation, lightAzimuth;
    std::optional<bool> moon;
};

class MapParser {
public:
    MapParser(std::string_view text, std::string file) : file_(std::move(file)) {
        map_.file = file_;
        map_.legend = builtInLegend();
        splitLines(text);
    }

    MapParse parse() {
        if (readHeader() && readGrid() && checkLevel()) return std::move(map_);
        return *error_;
    }

private:
    // ---- Faults ----------------------------------------------------------------------------

    bool fail(int line, int column, std::string message) {
        if (!error_) error_ = MapError{file_, line, column, std::move(message)};
        return false;
    }
    bool fail(Place at, std::string message) { return fail(at.line, at.column, std::move(message)); }
    bool fail(int line, const Token& token, std::string message) {
        return fail(line, token.column, std::move(message));
    }

    // ---- Lines and tokens ------------------------------------------------------------------

    void splitLines(std::string_view text) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string line(text.substr(start, end - start));
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(std::move(line));
            start = end + 1;
        }
    }

    // Words separated by spaces; "a quoted phrase" is one word.
    bool tokenize(int lineNumber, const std::string& line, std::size_t from, std::vector<Token>& tokens) {
        std::size_t at = from;
        while (at < line.size()) {
            if (line[at] == ' ' || line[at] == '\t') {
                ++at;
                continue;
            }
            const int column = static_cast<int>(at) + 1;
            if (line[at] == '"') {
                const std::size_t close = line.find('"', at + 1);
                if (close == std::string::npos) return fail(lineNumber, column, "the quote is never closed");
                tokens.push_back({line.substr(at + 1, close - at - 1), column});
                at = close + 1;
                continue;
            }
            std::size_t end = line.find_first_of(" \t", at);
            if (end == std::string::npos) end = line.size();
            tokens.push_back({line.substr(at, end - at), column});
            at = end;
        }
        return true;
    }

    bool number(int line, const Token& token, float low, float high, float& out) {
        float value = 0.0f;
        const char* end = token.text.data() + token.text.size();
        const auto [stop, failure] = std::from_chars(token.text.data(), end, value);
        if (failure != std::errc() || stop != end || !std::isfinite(value))
            return fail(line, token, "expected a number, found " + inQuotes(token.text));
        if (value < low || value > high)
            return fail(line, token,
                        "expected a number from " + shortNumber(low) + " to " + shortNumber(high) +
                            ", found " + inQuotes(token.text));
        out = value;
        return true;
    }

    bool wholeNumber(int line, const Token& token, int low, int high, int& out) {
        float value = 0.0f;
        if (!number(line, token, static_cast<float>(low), static_cast<float>(high), value)) return false;
        if (value != std::floor(value))
            return fail(line, token, "expected a whole number, found " + inQuotes(token.text));
        out = static_cast<int>(value);
        return true;
    }

    static std::string shortNumber(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    bool colour(int line, const Token& token, Color& out) {
        const auto parsed = colourNamed(token.text);
        if (!parsed) return fail(line, token, "expected a colour #rrggbb, found " + inQuotes(token.text));
        out = *parsed;
        return true;
    }

    bool heading(int line, const Token& token, Heading& out) {
        const auto parsed = headingNamed(token.text);
        if (!parsed)
            return fail(line, token, "expected north, east, south or west, found " + inQuotes(token.text));
        out = *parsed;
        return true;
    }

    bool weapon(int line, const Token& token, save::WeaponSlot& out) {
        const auto slot = save::weaponSlot(token.text);
        if (!slot)
            return fail(
                line, token,
                "expected a weapon: M1911, Shotgun, MP5, AK47, M4, Sniper or \"Frag Grenade\", found " +
                    inQuotes(token.text));
        out = *slot;
        return true;
    }

    // ---- Header ----------------------------------------------------------------------------

    bool readHeader() {
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            const int lineNumber = static_cast<int>(index) + 1;
            const std::string& line = lines_[index];
            const std::string content = trimmed(line);
            if (content.empty() || content.front() == '#') continue;
            if (content == "map:") {
                mapLine_ = lineNumber;
                gridStart_ = index + 1;
                return finishHeader();
            }
            if (!headerLine(lineNumber, line)) return false;
        }
        return fail(static_cast<int>(lines_.size()), 1, "the map has no \"map:\" line before its grid");
    }

    bool headerLine(int lineNumber, const std::string& line) {
        const std::size_t keyStart = line.find_first_not_of(" \t");
        const int keyColumn = static_cast<int>(keyStart) + 1;
        if (line.compare(keyStart, 7, "symbol ") == 0) return symbolLine(lineNumber, line, keyStart + 7);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            return fail(lineNumber, keyColumn, "expected \"key: value\", found " + inQuotes(trimmed(line)));
        const std::string key = trimmed(std::string_view(line).substr(keyStart, colon - keyStart));
        if (key.rfind("route ", 0) == 0)
            return routeLine(lineNumber, keyColumn, trimmed(key.substr(6)), line, colon + 1);

        if (const auto seen = headerKeys_.find(key); seen != headerKeys_.end())
            return fail(lineNumber, keyColumn,
                        inQuotes(key) + " is given twice (first on line " + std::to_string(seen->second) +
                            ")");
        headerKeys_[key] = lineNumber;

        const std::string rest = trimmed(std::string_view(line).substr(colon + 1));
        // Nothing after the colon: the missing value is at the end of the line.
        const std::size_t restStart = line.find_first_not_of(" \t", colon + 1);
        const int restColumn = static_cast<int>(restStart == std::string::npos ? line.size() : restStart) + 1;
        if (key == "name") {
            map_.nameLine = lineNumber;
            return textValue(lineNumber, restColumn, rest, map_.name);
        }
        if (key == "briefing") return textValue(lineNumber, restColumn, rest, map_.briefing);

        std::vector<Token> values;
        if (!tokenize(lineNumber, line, colon + 1, values)) return false;
        if (values.empty())
            return fail(lineNumber, static_cast<int>(line.size()) + 1, inQuotes(key) + " needs a value");
        const auto expectCount = [&](std::size_t count, const char* what) {
            if (values.size() == count) return true;
            const Token& at = values.size() > count ? values[count] : values.back();
            return fail(lineNumber, at, inQuotes(key) + " takes " + what);
        };

        if (key == "rule") {
            if (!expectCount(1, "one of kill, countdown, release, protect")) return false;
            const auto rule = ruleNamed(values[0].text);
            if (!rule)
                return fail(lineNumber, values[0],
                            "expected kill, countdown, release or protect, found " +
                                inQuotes(values[0].text));
            map_.rule = *rule;
            return true;
        }
        if (key == "countdown") {
            float seconds = 0.0f;
            if (!expectCount(1, "a number of seconds") ||
                !number(lineNumber, values[0], 1.0f, 3600.0f, seconds))
                return false;
            map_.countdown = seconds;
            return true;
        }
        if (key == "theme") {
            if (!expectCount(1, "one of street, warehouse, cemetery, hospital, farm")) return false;
            const auto theme = themeNamed(values[0].text);
            if (!theme)
                return fail(lineNumber, values[0],
                            "expected street, warehouse, cemetery, hospital or farm, found " +
                                inQuotes(values[0].text));
            map_.look = themeLook(*theme);
            return true;
        }
        if (key == "sky") {
            Color top, horizon;
            if (!expectCount(2, "two colours: top and horizon") || !colour(lineNumber, values[0], top) ||
                !colour(lineNumber, values[1], horizon))
                return false;
            changes_.skyTop = top;
            changes_.skyHorizon = horizon;
            return true;
        }
        if (key == "ambient") {
            Color sky, ground;
            if (!expectCount(2, "two colours: from the sky and from the ground") ||
                !colour(lineNumber, values[0], sky) || !colour(lineNumber, values[1], ground))
                return false;
            changes_.ambientSky = sky;
            changes_.ambientGround = ground;
            return true;
        }
        if (key == "fog") {
            float start = 0.0f, end = 0.0f;
            if (!expectCount(2, "two distances in metres: where it starts and where it is full") ||
                !number(lineNumber, values[0], 0.0f, 500.0f, start) ||
                !number(lineNumber, values[1], 0.0f, 500.0f, end))
                return false;
            if (end <= start)
                return fail(lineNumber, values[1], "the fog must be full farther away than it starts");
            changes_.fogStart = start;
            changes_.fogEnd = end;
            return true;
        }
        if (key == "light") return lightLine(lineNumber, values, expectCount);
        if (key == "facing") {
            return expectCount(1, "one of north, east, south, west") &&
                   heading(lineNumber, values[0], map_.facing);
        }
        if (key == "cell") {
            return expectCount(1, "the metres across one grid cell") &&
                   number(lineNumber, values[0], 1.0f, 4.0f, map_.cellSize);
        }
        if (key == "walls") {
            return expectCount(1, "the height of the walls in metres") &&
                   number(lineNumber, values[0], 2.0f, 12.0f, map_.wallHeight);
        }
        if (key == "ammo") {
            float percent = 0.0f;
            if (!expectCount(1, "the share of a full reserve, in percent") ||
                !number(lineNumber, values[0], 10.0f, 100.0f, percent))
                return false;
            map_.ammoShare = percent / 100.0f;
            return true;
        }
        if (key == "reserve-wakes-at") {
            return expectCount(1, "the enemy count at which the reserve wakes") &&
                   wholeNumber(lineNumber, values[0], 0, 999, map_.reserveWakesAt);
        }
        headerKeys_.erase(key);
        return fail(
            lineNumber, keyColumn,
            "unknown header key " + inQuotes(key) +
                "; expected name, rule, countdown, briefing, theme, sky, fog, ambient, light, facing, "
                "cell, walls, ammo, reserve-wakes-at, symbol or route");
    }

    bool textValue(int lineNumber, int column, const std::string& value, std::string& out) {
        if (value.empty()) return fail(lineNumber, column, "expected a text after the colon");
        out = value;
        return true;
    }

    template <class ExpectCount>
    bool lightLine(int lineNumber, const std::vector<Token>& values, ExpectCount& expectCount) {
        if (!expectCount(5, "sun or moon, a colour, an intensity, an elevation and an azimuth in degrees"))
            return false;
        if (values[0].text != "sun" && values[0].text != "moon")
            return fail(lineNumber, values[0], "expected sun or moon, found " + inQuotes(values[0].text));
        Color tint;
        float intensity = 0.0f, elevation = 0.0f, azimuth = 0.0f;
        if (!colour(lineNumber, values[1], tint) || !number(lineNumber, values[2], 0.0f, 10.0f, intensity) ||
            !number(lineNumber, values[3], 0.0f, 90.0f, elevation) ||
            !number(lineNumber, values[4], 0.0f, 360.0f, azimuth))
            return false;
        changes_.moon = values[0].text == "moon";
        changes_.lightColor = tint;
        changes_.lightIntensity = intensity;
        changes_.lightElevation = elevation;
        changes_.lightAzimuth = azimuth;
        return true;
    }

    bool finishHeader() {
        LevelLook& look = map_.look;
        if (!headerKeys_.count("theme")) look = themeLook(Theme::Street);
        if (changes_.skyTop) look.skyTop = *changes_.skyTop;
        if (changes_.skyHorizon) look.skyHorizon = *changes_.skyHorizon;
        if (changes_.ambientSky) look.ambientSky = *changes_.ambientSky;
        if (changes_.ambientGround) look.ambientGround = *changes_.ambientGround;
        if (changes_.fogStart) look.fogStart = *changes_.fogStart;
        if (changes_.fogEnd) look.fogEnd = *changes_.fogEnd;
        if (changes_.moon) look.moon = *changes_.moon;
        if (changes_.lightColor) look.lightColor = *changes_.lightColor;
        if (changes_.lightIntensity) look.lightIntensity = *changes_.lightIntensity;
        if (changes_.lightElevation) look.lightElevation = *changes_.lightElevation;
        if (changes_.lightAzimuth) look.lightAzimuth = *changes_.lightAzimuth;

        if (map_.name.empty()) return fail(mapLine_, 1, "the header has no \"name:\" line");
        if (!headerKeys_.count("rule")) return fail(mapLine_, 1, "the header has no \"rule:\" line");
        return true;
    }

    // ---- Routes ----------------------------------------------------------------------------

    bool routeLine(int lineNumber, int keyColumn, const std::string& name, const std::string& line,
                   std::size_t from) {
        if (name.empty() || name.find_first_of(" \t") != std::string::npos)
            return fail(lineNumber, keyColumn, "expected \"route NAME: waypoints\" with a one-word name");
        if (routePlaces_.count(name))
            return fail(lineNumber, keyColumn, "route " + inQuotes(name) + " is given twice");
        std::vector<Token> stops;
        if (!tokenize(lineNumber, line, from, stops)) return false;
        if (stops.empty())
            return fail(lineNumber, static_cast<int>(line.size()) + 1,
                        "route " + inQuotes(name) + " needs waypoints");
        std::vector<char> symbols;
        for (const Token& stop : stops) {
            if (stop.text.size() != 1)
                return fail(lineNumber, stop,
                            "expected a waypoint's symbol (one character), found " + inQuotes(stop.text));
            symbols.push_back(stop.text[0]);
        }
        map_.routes[name] = std::move(symbols);
        routePlaces_[name] = {lineNumber, keyColumn};
        routeStops_[name] = std::move(stops);
        return true;
    }

    // ---- Symbols ---------------------------------------------------------------------------

    bool symbolLine(int lineNumber, const std::string& line, std::size_t glyphAt) {
        const int glyphColumn = static_cast<int>(glyphAt) + 1;
        if (glyphAt >= line.size() || line[glyphAt] == ' ' || line[glyphAt] == '\t')
            return fail(lineNumber, glyphColumn, "expected \"symbol X: meaning\" with one character X");
        const char glyph = line[glyphAt];
        const std::size_t colon = line.find_first_not_of(" \t", glyphAt + 1);
        if (colon == std::string::npos || line[colon] != ':')
            return fail(lineNumber, static_cast<int>(colon == std::string::npos ? line.size() : colon) + 1,
                        "expected a colon after the symbol (one character)");
        if (const auto seen = symbolPlaces_.find(glyph); seen != symbolPlaces_.end())
            return fail(lineNumber, glyphColumn,
                        "symbol " + inQuotes(std::string(1, glyph)) + " is given twice (first on line " +
                            std::to_string(seen->second.line) + ")");
        std::vector<Token> words;
        if (!tokenize(lineNumber, line, colon + 1, words)) return false;
        if (words.empty())
            return fail(lineNumber, static_cast<int>(line.size()) + 1, "expected what the symbol stands for");
        Symbol symbol;
        if (!meaning(lineNumber, words, symbol)) return false;
        map_.legend[glyph] = std::move(symbol);
        symbolPlaces_[glyph] = {lineNumber, glyphColumn};
        return true;
    }

    // The words after the kind: plain flags and key=value options, each consumed by the kind.
    struct Words {
        std::vector<Token> plain;
        std::vector<std::pair<Token, Token>> options; // key, value (value's column)
    };

    bool splitWords(int lineNumber, const std::vector<Token>& words, Words& out) {
        for (std::size_t i = 1; i < words.size(); ++i) {
            const Token& word = words[i];
            const std::size_t equals = word.text.find('=');
            if (equals == std::string::npos) {
                out.plain.push_back(word);
                continue;
            }
            Token key{word.text.substr(0, equals), word.column};
            Token value{word.text.substr(equals + 1), word.column + static_cast<int>(equals) + 1};
            if (value.text.empty())
                return fail(lineNumber, value, inQuotes(key.text + "=") + " needs a value");
            out.options.emplace_back(std::move(key), std::move(value));
        }
        return true;
    }

    bool meaning(int lineNumber, const std::vector<Token>& words, Symbol& symbol) {
        const std::string& kind = words[0].text;
        Words rest;
        if (!splitWords(lineNumber, words, rest)) return false;
        const auto option = [&](const std::pair<Token, Token>& given, const char* key) {
            return given.first.text == key;
        };
        // Every kind may stand on a raised floor.
        std::vector<std::pair<Token, Token>> others;
        for (const auto& given : rest.options) {
            if (option(given, "height")) {
                if (!wholeNumber(lineNumber, given.second, 0, kHighestFloor, symbol.height)) return false;
            } else {
                others.push_back(given);
            }
        }
        rest.options = std::move(others);

        if (kind == "wall") return noMore(lineNumber, rest, "a wall") && (symbol.meaning = Wall{}, true);
        if (kind == "floor") return noMore(lineNumber, rest, "a floor") && (symbol.meaning = Floor{}, true);
        if (kind == "void") return noMore(lineNumber, rest, "nothing") && (symbol.meaning = Void{}, true);
        if (kind == "crate") return noMore(lineNumber, rest, "a crate") && (symbol.meaning = Crate{}, true);
        if (kind == "barrel")
            return noMore(lineNumber, rest, "a barrel") && (symbol.meaning = Barrel{}, true);
        if (kind == "waypoint")
            return noMore(lineNumber, rest, "a waypoint") && (symbol.meaning = Waypoint{}, true);
        if (kind == "player")
            return noMore(lineNumber, rest, "the player") && (symbol.meaning = PlayerStart{}, true);
        if (kind == "protect")
            return noMore(lineNumber, rest, "the spot") && (symbol.meaning = ProtectSpot{}, true);
        if (kind == "ramp" || kind == "stairs")
            return ramp(lineNumber, words[0], rest, kind == "stairs", symbol);
        if (kind == "zombie") return zombie(lineNumber, words[0], rest, symbol);
        if (kind == "health" || kind == "ammo" || kind == "weapon")
            return pickup(lineNumber, words[0], rest, symbol);
        if (kind == "lamp") return lamp(lineNumber, rest, symbol);
        if (kind == "floor-lights") return floorLights(lineNumber, words[0], rest, symbol);
        if (kind == "climb") return climb(lineNumber, words[0], rest, symbol);
        return fail(
            lineNumber, words[0],
            "unknown kind " + inQuotes(kind) +
                "; expected wall, floor, void, ramp, stairs, crate, barrel, zombie, waypoint, player, "
                "protect, health, ammo, weapon, lamp, floor-lights or climb");
    }

    bool noMore(int lineNumber, const Words& rest, const char* what) {
        if (!rest.plain.empty())
            return fail(lineNumber, rest.plain.front(),
                        std::string("nothing more is expected for ") + what + ", found " +
                            inQuotes(rest.plain.front().text));
        if (!rest.options.empty())
            return fail(lineNumber, rest.options.front().first,
                        std::string("unknown option ") + inQuotes(rest.options.front().first.text) + " for " +
                            what);
        return true;
    }

    bool ramp(int lineNumber, const Token& kind, Words& rest, bool stairs, Symbol& symbol) {
        if (rest.plain.empty())
            return fail(lineNumber, kind,
                        inQuotes(kind.text) + " needs the way up: north, east, south or west");
        Ramp made{.stairs = stairs};
        if (!heading(lineNumber, rest.plain.front(), made.rises)) return false;
        rest.plain.erase(rest.plain.begin());
        if (!noMore(lineNumber, rest, stairs ? "stairs" : "a ramp")) return false;
        symbol.meaning = made;
        return true;
    }

    bool zombie(int lineNumber, const Token& kindWord, Words& rest, Symbol& symbol) {
        if (rest.plain.empty())
            return fail(lineNumber, kindWord, "a zombie needs its kind: chaser, eater or walker");
        ZombieSetup setup;
        const Token& kind = rest.plain.front();
        if (kind.text == "chaser") {
            setup.kind = ZombieKind::Chaser;
        } else if (kind.text == "eater") {
            setup.kind = ZombieKind::Eater;
            setup.mode = ZombieMode::Eating;
        } else if (kind.text == "walker") {
            setup.kind = ZombieKind::Walker;
        } else {
            return fail(lineNumber, kind, "expected chaser, eater or walker, found " + inQuotes(kind.text));
        }

        std::optional<Token> modeWord;
        for (std::size_t i = 1; i < rest.plain.size(); ++i) {
            const Token& word = rest.plain[i];
            if (word.text == "idle" || word.text == "eating" || word.text == "patrol" ||
                word.text == "chasing") {
                if (modeWord)
                    return fail(lineNumber, word, "a zombie has one mode; it already " + modeWord->text);
                modeWord = word;
                setup.mode = word.text == "idle"     ? ZombieMode::Idle
                             : word.text == "eating" ? ZombieMode::Eating
                             : word.text == "patrol" ? ZombieMode::Patrol
                                                     : ZombieMode::Chasing;
                if (setup.mode == ZombieMode::Patrol) {
                    if (i + 1 >= rest.plain.size())
                        return fail(lineNumber, word, "patrol needs the route's name");
                    setup.route = rest.plain[++i].text;
                    routeUses_.push_back({setup.route, {lineNumber, rest.plain[i].column}});
                }
            } else if (word.text == "reserve" || word.text == "released") {
                if (setup.group != ZombieGroup::Start)
                    return fail(lineNumber, word, "a zombie is either in the reserve or released, not both");
                setup.group = word.text == "reserve" ? ZombieGroup::Reserve : ZombieGroup::Released;
            } else if (word.text == "rushes") {
                if (setup.kind != ZombieKind::Eater) return fail(lineNumber, word, "only an eater rushes");
                setup.rushes = true;
            } else {
                return fail(
                    lineNumber, word,
                    "expected a mode (idle, eating, patrol ROUTE, chasing), reserve, released or rushes, "
                    "found " +
                        inQuotes(word.text));
            }
        }
        if (setup.kind == ZombieKind::Eater && setup.mode != ZombieMode::Eating)
            return fail(lineNumber, *modeWord, "an eater only eats; \"rushes\" sends it at the player");
        if (setup.kind == ZombieKind::Walker && setup.mode != ZombieMode::Chasing)
            return fail(lineNumber, *modeWord, "a walker only follows the player (chasing)");

        for (const auto& [key, value] : rest.options) {
            bool read = true;
            if (key.text == "hp")
                read = number(lineNumber, value, 1.0f, 10000.0f, setup.hitPoints);
            else if (key.text == "run")
                read = number(lineNumber, value, 0.1f, 10.0f, setup.runSpeed);
            else if (key.text == "walk")
                read = number(lineNumber, value, 0.1f, 10.0f, setup.walkSpeed);
            else if (key.text == "damage")
                read = number(lineNumber, value, 0.0f, 200.0f, setup.damage);
            else if (key.text == "near")
                read = number(lineNumber, value, 0.0f, 100.0f, setup.nearDist);
            else if (key.text == "gait") {
                if (value.text != "run" && value.text != "walk")
                    return fail(lineNumber, value,
                                "expected gait=run or gait=walk, found " + inQuotes(value.text));
                setup.runs = value.text == "run";
            } else {
                return fail(lineNumber, key,
                            "unknown option " + inQuotes(key.text) +
                                " for a zombie; expected hp=, run=, walk=, damage=, near=, gait= or height=");
            }
            if (!read) return false;
        }
        symbol.meaning = std::move(setup);
        return true;
    }

    bool pickup(int lineNumber, const Token& kind, Words& rest, Symbol& symbol) {
        Pickup made;
        made.kind = kind.text == "health" ? PickupKind::Health
                    : kind.text == "ammo" ? PickupKind::Ammo
                                          : PickupKind::Weapon;
        made.amount = made.kind == PickupKind::Health ? 25 : 30;
        if (made.kind != PickupKind::Health) {
            if (rest.plain.empty())
                return fail(lineNumber, kind, inQuotes(kind.text) + " needs the weapon it is for");
            if (!weapon(lineNumber, rest.plain.front(), made.weapon)) return false;
            rest.plain.erase(rest.plain.begin());
        }
        std::vector<std::pair<Token, Token>> others;
        for (const auto& given : rest.options) {
            if (given.first.text != "amount") {
                others.push_back(given);
                continue;
            }
            if (!wholeNumber(lineNumber, given.second, 1, 1000, made.amount)) return false;
        }
        rest.options = std::move(others);
        if (!noMore(lineNumber, rest, "a pickup")) return false;
        symbol.meaning = made;
        return true;
    }

    bool lamp(int lineNumber, Words& rest, Symbol& symbol) {
        Lamp made;
        for (const Token& word : rest.plain) {
            if (word.text == "flicker")
                made.flicker = true;
            else if (!word.text.empty() && word.text.front() == '#') {
                if (!colour(lineNumber, word, made.color)) return false;
            } else {
                return fail(lineNumber, word,
                            "expected a colour #rrggbb or flicker, found " + inQuotes(word.text));
            }
        }
        for (const auto& [key, value] : rest.options) {
            bool read = true;
            if (key.text == "intensity")
                read = number(lineNumber, value, 0.0f, 20.0f, made.intensity);
            else if (key.text == "range")
                read = number(lineNumber, value, 0.5f, 50.0f, made.range);
            else if (key.text == "group") {
                made.group = value.text;
                lampGroups_.insert(value.text);
            } else {
                return fail(lineNumber, key,
                            "unknown option " + inQuotes(key.text) +
                                " for a lamp; expected intensity=, range=, group= or height=");
            }
            if (!read) return false;
        }
        symbol.meaning = made;
        return true;
    }

    bool floorLights(int lineNumber, const Token& kind, Words& rest, Symbol& symbol) {
        FloorLights made;
        for (const auto& [key, value] : rest.options) {
            if (key.text == "on")
                made.on = value.text;
            else if (key.text == "off")
                made.off = value.text;
            else
                return fail(lineNumber, key,
                            "unknown option " + inQuotes(key.text) +
                                " for floor-lights; expected on= or off=");
            groupUses_.push_back({value.text, {lineNumber, value.column}});
        }
        rest.options.clear();
        if (!noMore(lineNumber, rest, "floor-lights")) return false;
        if (made.on.empty())
            return fail(lineNumber, kind, "floor-lights needs on=GROUP, the lamps it switches on");
        symbol.meaning = made;
        return true;
    }

    bool climb(int lineNumber, const Token& kind, Words& rest, Symbol& symbol) {
        if (rest.plain.empty())
            return fail(lineNumber, kind, "climb needs the way to the edge: north, east, south or west");
        ClimbTrigger made;
        if (!heading(lineNumber, rest.plain.front(), made.towards)) return false;
        rest.plain.erase(rest.plain.begin());
        if (!noMore(lineNumber, rest, "a climb")) return false;
        symbol.meaning = made;
        return true;
    }

    // ---- Grid ------------------------------------------------------------------------------

    bool readGrid() {
        std::size_t end = lines_.size();
        while (end > gridStart_ && trimmed(lines_[end - 1]).empty())
            --end;
        std::size_t width = 0;
        for (std::size_t index = gridStart_; index < end; ++index) {
            const std::string& row = lines_[index];
            if (const auto tab = row.find('\t'); tab != std::string::npos)
                return fail(gridLine(index), static_cast<int>(tab) + 1,
                            "a tab in the grid; use spaces for nothing");
            width = std::max(width, row.size());
            map_.grid.push_back(row);
        }
        if (map_.grid.empty()) return fail(mapLine_, 1, "the map has no grid after \"map:\"");
        // Short rows are padded to the widest: an oversized grid is refused before that costs memory.
        if (!checkSize(width, map_.grid.size())) return false;
        for (std::string& row : map_.grid)
            row.resize(width, ' ');

        for (int row = 0; row < map_.rows(); ++row)
            for (int column = 0; column < map_.columns(); ++column) {
                const char glyph = map_.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                if (!map_.legend.count(glyph))
                    return fail(gridLine(gridStart_ + static_cast<std::size_t>(row)), column + 1,
                                "unknown symbol " + inQuotes(std::string(1, glyph)) +
                                    "; expected a symbol of the legend or a \"symbol " +
                                    std::string(1, glyph) + ": ...\" line in the header");
            }
        return true;
    }

    int gridLine(std::size_t index) const { return static_cast<int>(index) + 1; }
    Place cellPlace(Cell cell) const {
        return {gridLine(gridStart_ + static_cast<std::size_t>(cell.row)), cell.column + 1};
    }
    Place definition(char glyph) const {
        const auto found = symbolPlaces_.find(glyph);
        return found != symbolPlaces_.end() ? found->second : Place{mapLine_, 1};
    }

    // ---- The level as a whole --------------------------------------------------------------

    bool checkLevel() {
        return findPlaces() && checkRoutes() && checkRule() && checkZombies() && checkLamps() &&
               checkClimbs();
    }

    bool checkSize(std::size_t columns, std::size_t rows) {
        const float across = static_cast<float>(columns) * map_.cellSize;
        const float deep = static_cast<float>(rows) * map_.cellSize;
        if (across > kLargestSide || deep > kLargestSide)
            return fail(mapLine_, 1,
                        "the level is " + shortNumber(across) + " x " + shortNumber(deep) + " m; at most " +
                            shortNumber(kLargestSide) + " m a side");
        return true;
    }

    bool findPlaces() {
        std::optional<Cell> start;
        for (int row = 0; row < map_.rows(); ++row)
            for (int column = 0; column < map_.columns(); ++column) {
                const Cell cell{row, column};
                const char glyph = map_.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                const SymbolMeaning& meaning = map_.symbolAt(cell).meaning;
                if (std::holds_alternative<PlayerStart>(meaning)) {
                    if (start) return fail(cellPlace(cell), "a second player start; the map may have one");
                    start = cell;
                } else if (std::holds_alternative<ProtectSpot>(meaning)) {
                    if (map_.protectSpot)
                        return fail(cellPlace(cell), "a second spot to protect; the map may have one");
                    map_.protectSpot = cell;
                } else if (std::holds_alternative<Waypoint>(meaning)) {
                    if (map_.waypoints.count(glyph))
                        return fail(cellPlace(cell),
                                    "waypoint " + inQuotes(std::string(1, glyph)) +
                                        " stands twice; each waypoint symbol marks one cell");
                    map_.waypoints[glyph] = cell;
                }
            }
        if (!start)
            return fail(mapLine_, 1, "the map has no player start (a \"player\" symbol, P by default)");
        map_.playerStart = *start;
        return true;
    }

    bool checkRoutes() {
        for (const auto& [name, stops] : routeStops_)
            for (const Token& stop : stops) {
                const char glyph = stop.text[0];
                const auto symbol = map_.legend.find(glyph);
                if (symbol == map_.legend.end() || !std::holds_alternative<Waypoint>(symbol->second.meaning))
                    return fail(routePlaces_.at(name).line, stop,
                                inQuotes(stop.text) + " is not a waypoint; define it with \"symbol " +
                                    stop.text + ": waypoint\"");
                if (!map_.waypoints.count(glyph))
                    return fail(routePlaces_.at(name).line, stop,
                                "waypoint " + inQuotes(stop.text) + " is not in the grid");
            }
        for (const auto& [route, at] : routeUses_)
            if (!map_.routes.count(route))
                return fail(at, "no route named " + inQuotes(route) + "; add a \"route " + route +
                                    ": ...\" line");
        return true;
    }

    Place headerPlace(const char* key) const {
        const auto found = headerKeys_.find(key);
        return found != headerKeys_.end() ? Place{found->second, 1} : Place{mapLine_, 1};
    }

    bool checkRule() {
        const Place rule = headerPlace("rule");
        const int released = map_.zombiesIn(ZombieGroup::Released);
        switch (map_.rule) {
        case LevelRule::Kill:
            break;
        case LevelRule::Countdown:
            if (!map_.countdown)
                return fail(rule, "rule countdown needs a \"countdown:\" line with its seconds");
            break;
        case LevelRule::Release:
            if (released < kReleasedZombies)
                return fail(rule, "rule release needs " + std::to_string(kReleasedZombies) +
                                      " zombies marked \"released\"; the map has " +
                                      std::to_string(released));
            if (released > kReleasedZombies)
                return fail(rule, "rule release lets out " + std::to_string(kReleasedZombies) +
                                      " zombies; the map marks " + std::to_string(released) +
                                      " and the rest would never come");
            break;
        case LevelRule::Protect:
            if (!map_.protectSpot)
                return fail(rule,
                            "rule protect needs a spot to protect (a \"protect\" symbol, X by default)");
            if (map_.briefing.empty())
                return fail(rule, "rule protect needs a \"briefing:\" line telling the player what to guard");
            break;
        }
        if (map_.protectSpot && map_.rule != LevelRule::Protect)
            return fail(cellPlace(*map_.protectSpot), "a spot to protect needs rule protect");
        if (released > 0 && map_.rule != LevelRule::Release)
            return fail(firstCellWith(ZombieGroup::Released),
                        "released zombies need rule release to let them out");
        return true;
    }

    Place firstCellWith(ZombieGroup group) const {
        for (int row = 0; row < map_.rows(); ++row)
            for (int column = 0; column < map_.columns(); ++column)
                if (const auto* zombie = std::get_if<ZombieSetup>(&map_.symbolAt({row, column}).meaning);
                    zombie && zombie->group == group)
                    return cellPlace({row, column});
        return {mapLine_, 1};
    }

    bool checkZombies() {
        if (map_.countedZombies() == 0)
            return fail(mapLine_, 1, "the map has no zombie to kill, so it could never be won");
        // Sleeping zombies cannot be killed: the count cannot fall below them while they sleep.
        const int asleep = map_.zombiesIn(ZombieGroup::Reserve) + map_.zombiesIn(ZombieGroup::Released);
        if (map_.zombiesIn(ZombieGroup::Reserve) == 0) return true;
        if (!headerKeys_.count("reserve-wakes-at")) {
            map_.reserveWakesAt = asleep;
            return true;
        }
        if (map_.reserveWakesAt < asleep)
            return fail(headerPlace("reserve-wakes-at"),
                        "the reserve would never wake: " + std::to_string(asleep) +
                            " zombies are not awake at the start, so the count never falls to " +
                            std::to_string(map_.reserveWakesAt));
        return true;
    }

    bool checkLamps() {
        for (const auto& [group, at] : groupUses_)
            if (!lampGroups_.count(group))
                return fail(at, "no lamp is in group " + inQuotes(group) + "; give lamps group=" + group);
        return true;
    }

    // A climb makes the edge ahead climbable, so the cell ahead must stand higher.
    bool checkClimbs() {
        for (int row = 0; row < map_.rows(); ++row)
            for (int column = 0; column < map_.columns(); ++column) {
                const Symbol& symbol = map_.symbolAt({row, column});
                const auto* climb = std::get_if<ClimbTrigger>(&symbol.meaning);
                if (!climb) continue;
                Cell ahead{row, column};
                switch (climb->towards) {
                case Heading::North:
                    --ahead.row;
                    break;
                case Heading::South:
                    ++ahead.row;
                    break;
                case Heading::East:
                    ++ahead.column;
                    break;
                case Heading::West:
                    --ahead.column;
                    break;
                }
                const bool inside = ahead.row >= 0 && ahead.row < map_.rows() && ahead.column >= 0 &&
                                    ahead.column < map_.columns();
                const Symbol* next = inside ? &map_.symbolAt(ahead) : nullptr;
                if (!next || std::holds_alternative<Wall>(next->meaning) ||
                    std::holds_alternative<Void>(next->meaning) || next->height <= symbol.height)
                    return fail(cellPlace({row, column}), "this climb leads to no higher floor ahead");
                // The climb is a slope over the cell, and the player walks no steeper one.
                if (static_cast<float>(next->height - symbol.height) > kSteepestClimb * map_.cellSize)
                    return fail(cellPlace({row, column}),
                                "the edge ahead is too high to climb from this cell");
            }
        return true;
    }

    static constexpr int kReleasedZombies = ExtraWork::kReleasedZombies;

    std::string file_;
    std::vector<std::string> lines_;
    LevelMap map_;
    std::optional<MapError> error_;
    LookChanges changes_;
    int mapLine_ = 0;
    std::size_t gridStart_ = 0;
    std::map<std::string, int> headerKeys_;
    std::map<char, Place> symbolPlaces_;
    std::map<std::string, Place> routePlaces_;
    std::map<std::string, std::vector<Token>> routeStops_;
    std::vector<std::pair<std::string, Place>> routeUses_;
    std::set<std::string> lampGroups_;
    std::vector<std::pair<std::string, Place>> groupUses_;
};

} // namespace

MapParse parseLevelMap(std::string_view text, const std::string& file) {
    return MapParser(text, file).parse();
}

} // namespace content
