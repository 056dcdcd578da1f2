#pragma once
// The solid parts of a level built from its map: the ground, raised floors, walls, ramps and
// stairs (static geometry, each a navmesh source, merged into as few boxes as the grid allows),
// and the props and trigger volumes that stand on single cells.

#include "content/LevelMap.h"

#include <string>
#include <vector>

namespace platform {
class BoxCollider;
class Engine;
class GameObject;
} // namespace platform

namespace content {

/// A run of cells of one kind, merged into one box.
struct CellBlock {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    int key = 0;
};

/// Merges the cells whose `keyOf` is not negative into rectangles of equal keys, greedily: each
/// block grows east as far as it can, then south while whole rows match.
template <class KeyOf>
std::vector<CellBlock> mergeCells(int rows, int columns, KeyOf keyOf);

void buildLevelGeometry(platform::Engine& engine, const LevelMap& map);

/// A wooden crate that shots can break.
platform::GameObject& buildCrate(platform::Engine& engine, const LevelMap& map, Cell cell);
/// A red barrel with a yellow band, named "ExplosiveBarrel", that blows up when shot.
platform::GameObject& buildBarrel(platform::Engine& engine, const LevelMap& map, Cell cell);

/// The trigger volume over a cell, as tall as a person.
platform::GameObject& buildCellTrigger(platform::Engine& engine, const LevelMap& map, Cell cell,
                                       const std::string& name);
/// The ladder up the higher edge ahead of a climb cell, and the ramp under it that only the player
/// can use once it is switched on (it is no navmesh source, so zombies stay below). Returns the
/// ramp's collider, switched off.
platform::BoxCollider& buildClimbEdge(platform::Engine& engine, const LevelMap& map, Cell cell,
                                      const ClimbTrigger& climb);

// ---- Template definition ---------------------------------------------------------------------

template <class KeyOf>
std::vector<CellBlock> mergeCells(int rows, int columns, KeyOf keyOf) {
    std::vector<char> taken(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0);
    const auto slot = [columns](int row, int column) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column);
    };
    const auto free = [&](int row, int column, int key) {
        return !taken[slot(row, column)] && keyOf(Cell{row, column}) == key;
    };
    std::vector<CellBlock> blocks;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int key = keyOf(Cell{row, column});
            if (key < 0 || !free(row, column, key)) continue;
            CellBlock block{row, column, 1, 1, key};
            while (column + block.columns < columns && free(row, column + block.columns, key))
                ++block.columns;
            const auto rowMatches = [&](int next) {
                for (int c = column; c < column + block.columns; ++c)
                    if (!free(next, c, key)) return false;
                return true;
            };
            while (row + block.rows < rows && rowMatches(row + block.rows))
                ++block.rows;
            for (int r = row; r < row + block.rows; ++r)
                for (int c = column; c < column + block.columns; ++c)
                    taken[slot(r, c)] = 1;
            blocks.push_back(block);
        }
    return blocks;
}

} // namespace content
