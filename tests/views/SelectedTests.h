#pragma once
// The tests that the measurement page's grid shows chosen: both rows of a test selected in
// every column. A test selected only in part is listed with a minus sign, so that a check of
// the list also catches a test half chosen.

#include <vector>

#include "grid/CellGrid.h"
#include "views/TabGrid.h"

inline std::vector<int> SelectedTests(const CCellGrid& grid) {
  constexpr int kCellsOfATest = 2 * CTabGrid::kColumnCount;
  std::vector<int> tests;
  for (int header = 1; header + 1 < grid.GetRowCount(); header += 2) {
    int selected = 0;
    for (int row : {header, header + 1})
      for (int col = 0; col < CTabGrid::kColumnCount; ++col)
        selected += grid.IsCellSelected(row, col) ? 1 : 0;
    if (selected == kCellsOfATest) tests.push_back(header / 2);
    if (selected > 0 && selected < kCellsOfATest) tests.push_back(-(header / 2));
  }
  return tests;
}
