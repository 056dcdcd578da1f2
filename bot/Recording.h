#pragma once
// A recorded run: what it started from (the seed, the first scene, the save, the build list with
// a fingerprint of each level's map, the ad networks' behaviour), the controls of every frame, and
// a digest of the game's state every 60 frames. The file is plain text, one line each:
//
//     zombie-siege recording 1
//     seed 7
//     start Level 3
//     ads fill=1,delay=1,video=15,outcome=player
//     save int PlayerCoins 40
//     scene 3 9a1f0c22e4b7d310 Level 3
//     frames
//     12	+Fire	Joystick Look X=0.31	!Mission Play
//     13	-Fire	Joystick Look X=0
//     check 60	scene=... time=... positions=...
//     end 5400
//
// A frame line holds what changed since the frame before, separated by tabs: +BUTTON pressed,
// -BUTTON let go, AXIS=VALUE moved (exactly, shortest round-trip decimal), !WIDGET tapped; frames
// without a change have no line.

#include "bot/BotHands.h"
#include "bot/StateDigest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bot {

struct SavedValue {
    enum class Type { Int, Float, String };
    Type type = Type::Int;
    std::string key;
    std::string value; ///< as written in the file
    bool operator==(const SavedValue&) const = default;
};

struct SceneEntry {
    int index = 0;
    std::string name;
    std::uint64_t fingerprint = 0; ///< of the level's map text; 0 for scenes built in code
    bool operator==(const SceneEntry&) const = default;
};

struct RecordedFrame {
    std::int64_t frame = 0;
    HandsFrame hands; ///< the whole of the hands in that frame
};

struct Checkpoint {
    std::int64_t frame = 0;
    StateDigest digest;
};

struct Recording {
    std::uint64_t seed = 1;
    std::string start;
    std::optional<std::string> map; ///< a map file played in place of its level
    std::string ads;
    std::vector<SavedValue> save;
    std::vector<SceneEntry> buildList;
    std::vector<RecordedFrame> frames; ///< the frames whose hands changed, in order
    std::vector<Checkpoint> checks;
    std::int64_t lastFrame = 0;

    std::string text() const;
    /// The recording in the text, or what is wrong with it ("line 12: ...").
    static std::variant<Recording, std::string> parse(std::string_view text);
};

/// FNV-1a of a text: the fingerprint of a level map.
std::uint64_t fingerprintOf(std::string_view text);

} // namespace bot
