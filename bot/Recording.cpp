/*
 * Turns a recorded run into text and back. Writing walks the frames in order, puts down only the
 * differences from the hands before, and slips the checks in between; reading applies those
 * differences to one running set of hands and stores the whole of it for each frame line. The two
 * directions must agree on separators, item marks and the order of the digest's parts. Reading
 * stops at the first bad line and returns a message that names it.
 */
#include "bot/Recording.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace bot {

namespace {

constexpr std::string_view kHeader = "zombie-siege recording 1";

// Without a precision, `to_chars` writes the shortest decimal that reads back as the same float,
// so 0.31f becomes "0.31". A rounded value would make a replay steer slightly differently.
std::string exact(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// Succeeds only when the whole text is the number: "12" reads, while "12x", " 12" and an empty
// text fail. The base counts for whole numbers only.
template <class Number>
bool read(std::string_view text, Number& value, int base = 10) {
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<Number>)
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    else
        result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Padded to 16 digits, so 255 gives 00000000000000ff; with the closing null that fits the buffer.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// "WORD rest of the line" -> WORD, rest.
std::pair<std::string_view, std::string_view> firstWord(std::string_view line, char separator = ' ') {
    // Without a separator the whole line is the word and the rest is empty, so a missing field
    // reaches the caller as an empty text.
    const std::size_t at = line.find(separator);
    if (at == std::string_view::npos) return {line, {}};
    return {line.substr(0, at), line.substr(at + 1)};
}

std::string_view typeName(SavedValue::Type type) {
    switch (type) {
    case SavedValue::Type::Int:
        return "int";
    case SavedValue::Type::Float:
        return "float";
    case SavedValue::Type::String:
        return "string";
    }
    return "int";
}

// What changed from `before` to `now`, tab-separated; empty when nothing did.
std::string changes(const HandsFrame& before, const HandsFrame& now) {
    std::string out;
    // Each item brings its own leading tab, which also parts the first one from the frame number.
    // Going from A held to B held gives "\t+B\t-A".
    const auto add = [&](const std::string& item) { out += "\t" + item; };
    for (const std::string& button : now.held)
        if (!heldIn(before, button)) add("+" + button);
    for (const std::string& button : before.held)
        if (!heldIn(now, button)) add("-" + button);
    // An axis at rest may simply have no entry in `now`, so the loop over the new axes would miss
    // its return to zero. This one writes that return.
    for (const auto& [axis, value] : before.axes)
        if (axisIn(now, axis) == 0.0f) add(axis + "=0");
    for (const auto& [axis, value] : now.axes)
        if (axisIn(before, axis) != value) add(axis + "=" + exact(value));
    for (const std::string& widget : now.widgets)
        add("!" + widget);
    return out;
}

// Applies one item of a frame line to the hands carried over from the frame before.
bool applyChange(std::string_view item, HandsFrame& hands) {
    if (item.empty()) return false;
    if (item[0] == '+') {
        hands.held.emplace_back(item.substr(1));
        return true;
    }
    if (item[0] == '-') {
        std::erase(hands.held, std::string(item.substr(1)));
        return true;
    }
    if (item[0] == '!') {
        hands.widgets.emplace_back(item.substr(1));
        return true;
    }
    // The last equals sign parts name from value, so an axis name may itself hold one: "a=b=0.5"
    // moves the axis "a=b". The name must not begin with +, - or !, which are taken as marks
    // above.
    const std::size_t equals = item.rfind('=');
    float value = 0.0f;
    if (equals == std::string_view::npos || !read(item.substr(equals + 1), value)) return false;
    const std::string axis(item.substr(0, equals));
    std::erase_if(hands.axes, [&](const auto& entry) { return entry.first == axis; });
    // Zero is stored as no entry at all, the old one having just been erased.
    if (value != 0.0f) hands.axes.emplace_back(axis, value);
    return true;
}

// Gives equal hands one form, whatever order the items came in: a button pressed twice counts
// once, and the axes are sorted by name. Widgets keep the order in which they were tapped.
void tidy(HandsFrame& hands) {
    std::sort(hands.held.begin(), hands.held.end());
    hands.held.erase(std::unique(hands.held.begin(), hands.held.end()), hands.held.end());
    std::sort(hands.axes.begin(), hands.axes.end());
}

} // namespace

std::uint64_t fingerprintOf(std::string_view text) {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    // The cast matters where char is signed: a byte above 127 would otherwise widen to a negative
    // number and flip the upper bits too.
    for (const char c : text)
        value = (value ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return value;
}

std::string Recording::text() const {
    std::string out = std::string(kHeader) + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += "start " + start + "\n";
    if (map) out += "map " + *map + "\n";
    out += "ads " + ads + "\n";
    for (const SavedValue& value : save)
        out += "save " + std::string(typeName(value.type)) + " " + value.key + " " + value.value + "\n";
    for (const SceneEntry& scene : buildList)
        out +=
            "scene " + std::to_string(scene.index) + " " + hex(scene.fingerprint) + " " + scene.name + "\n";
    out += "frames\n";
    HandsFrame before;
    std::size_t check = 0;
    // `check` only moves forward, so each check is written once and `checks` must be sorted by
    // frame.
    const auto checksUpTo = [&](std::int64_t frame) {
        for (; check < checks.size() && checks[check].frame <= frame; ++check)
            out += "check " + std::to_string(checks[check].frame) + "\t" + checks[check].digest.text() + "\n";
    };
    for (const RecordedFrame& frame : frames) {
        checksUpTo(frame.frame - 1);
        HandsFrame carried = frame.hands;
        const std::string changed = changes(before, carried);
        if (!changed.empty()) out += std::to_string(frame.frame) + changed + "\n";
        carried.widgets.clear();
        before = carried;
    }
    // Writes the checks that come after the last change of the hands; one later than `lastFrame`
    // is left out.
    checksUpTo(lastFrame);
    out += "end " + std::to_string(lastFrame) + "\n";
    return out;
}

std::variant<Recording, std::string> Recording::parse(std::string_view text) {
    Recording recording;
    int lineNumber = 0;
    bool inFrames = false;
    bool ended = false;
    HandsFrame hands;
    std::int64_t lastFrameSeen = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++lineNumber;
        // Accepts files with Windows line endings. A leftover carriage return would fail the
        // header comparison and every number at the end of a line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (line != kHeader)
                return where + "not a zombie-siege recording (it starts \"" + std::string(line) + "\")";
            continue;
        }
        if (line.empty()) continue;
        if (ended) return where + "text after the end";
        // Frame lines part their items with tabs, the header lines their words with spaces.
        const bool frameLine = inFrames && line.substr(0, 6) != "check " && line.substr(0, 4) != "end ";
        // The separator has to be chosen first: cut at a space, "12\t+Joystick Look" would give
        // the word "12\t+Joystick".
        const auto [word, rest] = firstWord(line, frameLine ? '\t' : ' ');
        // Header lines may come in any order and may be missing, which leaves the field's default.
        // A repeated seed, start, map or ads line replaces the earlier one, while save and scene
        // lines add up.
        if (!inFrames) {
            if (word == "seed") {
                if (!read(rest, recording.seed)) return where + "the seed is not a whole number";
            } else if (word == "start") {
                recording.start = std::string(rest);
            } else if (word == "map") {
                recording.map = std::string(rest);
            } else if (word == "ads") {
                recording.ads = std::string(rest);
            } else if (word == "save") {
                const auto [type, keyAndValue] = firstWord(rest);
                // The key ends at the first space and the value takes all that follows, so "Name a
                // b" gives the key Name and the value "a b". The value is kept as text and not
                // checked against its type.
                const auto [key, value] = firstWord(keyAndValue);
                SavedValue saved{SavedValue::Type::Int, std::string(key), std::string(value)};
                if (type == "float")
                    saved.type = SavedValue::Type::Float;
                else if (type == "string")
                    saved.type = SavedValue::Type::String;
                else if (type != "int")
                    return where + "a saved value's type is int, float or string";
                recording.save.push_back(saved);
            } else if (word == "scene") {
                const auto [index, fingerprintAndName] = firstWord(rest);
                const auto [fingerprint, name] = firstWord(fingerprintAndName);
                SceneEntry scene{0, std::string(name), 0};
                if (!read(index, scene.index) || !read(fingerprint, scene.fingerprint, 16))
                    return where + "a scene line is \"scene INDEX FINGERPRINT NAME\"";
                recording.buildList.push_back(scene);
            } else if (word == "frames") {
                inFrames = true;
            } else {
                return where + "unknown line \"" + std::string(line) + "\"";
            }
            continue;
        }
        if (word == "check") {
            const auto [frame, digestText] = firstWord(rest, '\t');
            Checkpoint check;
            if (!read(frame, check.frame)) return where + "a check names no frame";
            std::string_view parts = digestText;
            // The parts must stand in the order of `kStateParts`, each as NAME=HEX. The prefix is
            // tested first, since `substr` would throw on a part shorter than the expected name.
            for (std::size_t i = 0; i < kStateParts.size(); ++i) {
                const auto [part, others] = firstWord(parts);
                parts = others;
                const std::string expected = std::string(kStateParts[i]) + "=";
                if (part.substr(0, expected.size()) != expected ||
                    !read(part.substr(expected.size()), check.digest.parts[i], 16)) {
                    std::string problem = where + "a check lists ";
                    problem += expected;
                    problem += "... in its place";
                    return problem;
                }
            }
            recording.checks.push_back(check);
            continue;
        }
        if (word == "end") {
            if (!read(rest, recording.lastFrame)) return where + "the end names no frame";
            ended = true;
            continue;
        }
        RecordedFrame frame;
        // Numbers must rise strictly, and as `lastFrameSeen` starts at 0 the first frame line is 1
        // or later.
        if (!read(word, frame.frame) || frame.frame <= lastFrameSeen)
            return where + "a frame line starts with a frame number later than the one before";
        lastFrameSeen = frame.frame;
        // Buttons and axes carry over from the previous frame line, but a tap belongs to its own
        // frame only.
        hands.widgets.clear();
        std::string_view items = rest;
        while (!items.empty()) {
            const auto [item, others] = firstWord(items, '\t');
            items = others;
            if (!applyChange(item, hands)) return where + "cannot read \"" + std::string(item) + "\"";
        }
        tidy(hands);
        frame.hands = hands;
        recording.frames.push_back(frame);
    }
    // The end line doubles as proof that the file was not cut short; without it the frames already
    // read are thrown away.
    if (!ended) return "the recording ends early: no \"end\" line";
    return recording;
}

} // namespace bot
