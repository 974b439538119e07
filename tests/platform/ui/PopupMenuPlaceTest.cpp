// Where a popup menu opens beside what it was opened for, worked out for a work area of
// 1280 x 870 (a panel of 30 pixels below it) and a menu of 100 x 120.

#include <gtest/gtest.h>

#include "platform/ui/PopupMenuPlace.h"

namespace {

constexpr RECT kArea{0, 0, 1280, 870};
const CSize kMenu(100, 120);

struct SPlaceCase {
  const char* what;
  POINT corner;    // asked
  RECT openedFor;  // kept off on each axis
  POINT expected;  // the placed corner
};

// What a menu asked at a cell's bottom edge, centred on x, keeps off: the cell from its top to
// its bottom edge, and across only the point x, so that it is moved sideways just to stay on
// the area.
constexpr RECT Cell(LONG top, LONG bottom, LONG x) { return RECT{x, top, x, bottom}; }

const SPlaceCase kCases[] = {
    {"a point where the menu fits", {300, 200}, {300, 200, 300, 200}, {300, 200}},
    {"a point near the bottom: ends at the point", {300, 800}, {300, 800, 300, 800}, {300, 680}},
    {"a point near the right edge: ends at the point", {1230, 200}, {1230, 200, 1230, 200}, {1130, 200}},
    {"a centred menu past the right edge: moved on", {1220, 200}, {1270, 200, 1270, 200}, {1180, 200}},
    {"a centred menu past the left edge: moved on", {-40, 200}, {10, 200, 10, 200}, {0, 200}},
    {"a menu ending at a point near the top: starts at it", {300, -90}, {300, 30, 300, 30}, {300, 30}},
    {"below the cell where it fits", {390, 720}, Cell(700, 720, 440), {390, 720}},
    {"above the cell where it does not fit below", {390, 760}, Cell(740, 760, 440), {390, 620}},
    {"above a cell half under the panel", {390, 880}, Cell(860, 880, 440), {390, 740}},
    {"a cell too high for above and below: moved onto the area", {390, 800}, Cell(60, 800, 440), {390, 750}},
    {"a submenu past the right edge: beside the item's left",
     {1250, 300},
     {1150, 300, 1250, 300},
     {1050, 300}},
    {"a submenu with no room on either side: moved onto the area",
     {1250, 300},
     {60, 300, 1250, 300},
     {1180, 300}},
};

TEST(PopupMenuPlace, TheMenuOpensBesideWhatItWasOpenedForOnTheWorkArea) {
  for (const SPlaceCase& test : kCases) {
    const CRect placed = PlacePopupMenu(kMenu, test.corner, test.openedFor, kArea);
    EXPECT_EQ(placed, CRect(test.expected, kMenu))
        << test.what << ": placed at " << placed.left << ", " << placed.top << ", not " << test.expected.x
        << ", " << test.expected.y;
  }
}

}  // namespace
