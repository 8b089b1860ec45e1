#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/commands/CellBlock.h"

// How wide a grid's text shows depends on little more than its form: the
// text with every digit written as '0'. A column of thousands of numbers
// has a few dozen forms, so a view that fits its columns to their texts
// measures these, not every cell.
std::string TextForm(std::string text);

// For each data column 1 .. columns (element c - 1), the distinct forms of
// the texts `cell` gives in rows 1 .. rows. A row holds no text after
// column `lastColumn(row)`, which may be 0: those cells are not read, so a
// sparse grid costs what its rows reach, not its size. Columns run on
// several threads: `cell` must allow that.
std::vector<std::vector<std::string>> ColumnTextForms(
    std::int64_t columns, std::int64_t rows, const CellText& cell,
    const std::function<std::int64_t(std::int64_t row)>& lastColumn);
