// Plays the typical level of the benchmarks (bench/TypicalLevel.h) with a fixed seed and a fixed
// script and prints the state a player would notice, object by object, in exact numbers. Two
// builds that play the game alike print the same text: diff the outputs of a change's before and
// after to see that it changed nothing of the game.
//
//   LevelReplay [zombies] [lod]    (lod 1: the crowd's levels of detail count from the player)

#include "bench/TypicalLevel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void print(const bench::TypicalLevel& level) {
    for (const std::string& line : level.describeState())
        std::printf("%s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int zombies = argc > 1 ? std::atoi(argv[1]) : bench::kTypicalHorde;
    bench::TypicalLevel level(zombies);
    level.start();
    if (argc > 2 && std::atoi(argv[2]) == 1) level.useLevelsOfDetail();
    level.step(240); // the chase
    print(level);
    level.holdFire(true);
    level.step(300); // the shots, the casings, the crates pushed about
    print(level);
    level.holdFire(false);
    level.restartChase();
    level.step(600); // the horde reaches the player and strikes
    print(level);
    return 0;
}
