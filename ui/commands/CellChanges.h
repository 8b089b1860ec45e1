#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/TextGrid.h"
#include "ui/commands/CellBlock.h"

// One cell of a grid getting a text at the user's hand.
struct CellChange {
  std::int64_t column;
  std::int64_t row;
  std::string text;
};

// What one edit of the user does to one grid: typing a cell, pasting a block
// or emptying the selected cells. Every such edit is built as CellChanges and
// written by ChangeCells, the one place where the user changes cell texts.
using CellChanges = std::vector<CellChange>;

// Writes the texts into the grid in order. The grid's sizes stay: cells
// beyond them are stored and show when it grows.
void ChangeCells(TextGrid& grid, const CellChanges& changes);

// The block's texts with its first cell at (column, row).
CellChanges PastedCells(const CellBlock& block, std::int64_t column, std::int64_t row);

// Empties the cells of the areas that hold a text (an empty cell needs no
// change, and no storage). Nothing when the areas' bounding block has more
// than kMostCellsAtOnce cells: the edit is refused.
std::optional<CellChanges> EmptiedCells(const TextGrid& grid, const std::vector<CellArea>& areas);
