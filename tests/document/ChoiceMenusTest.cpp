/*
 * Tests the document's popup menus for choosing a cell's value. Each call is answered by scripted
 * choices, and the menu the document asked for is recorded. Item ids start at 1, and the chosen id
 * maps to a stored value. With no answer queued a menu counts as dismissed: the call returns false
 * and leaves the value as it was. Placement follows the cell's width.
 */
#include <gtest/gtest.h>

#include "document/ZedoDoc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/Wnd.h"
#include "resources/ProgramResources.h"

namespace {

class ChoiceMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramResources(nullptr);
    ASSERT_TRUE(owner.Create(nullptr, u"owner", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
  }
  void TearDown() override { owner.DestroyWindow(); }
  // Copies every request recorded so far into m_shown, so the returned reference stays valid, and
  // checks how many menus have been shown.
  const SPopupMenuRequest& Shown(std::size_t count) {
    m_shown = answers.GetPopupMenus();
    EXPECT_EQ(m_shown.size(), count);
    return m_shown.back();
  }
  static std::vector<UINT> Ids(const SPopupMenuRequest& request) {
    std::vector<UINT> ids;
    for (const SPopupMenuItem& item : request.items) {
      // Every item of these menus must be owner-drawn.
      EXPECT_TRUE(item.state & MF_OWNERDRAW) << item.id;
      ids.push_back(item.id);
    }
    return ids;
  }

  CUiApplication app;
  CScriptedAnswers answers;
  CWnd owner;
  CZedoDoc doc;
  std::vector<SPopupMenuRequest> m_shown;
};

TEST_F(ChoiceMenusTest, ChoicesMapToTheirValues) {
  // Choosing id 11 of the eleven percent items gives 100; the failure class, sort key and unit
  // menus below give their id minus one (6→5, 2→1, 3→2).
  answers.AddPopupMenuAnswer(11);
  int percent = -1;
  ASSERT_TRUE(doc.TrackPercentMenu(&owner, 500, CRect(100, 20, 200, 40), percent));
  EXPECT_EQ(percent, 100);
  EXPECT_EQ(Ids(Shown(1)), (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  answers.AddPopupMenuAnswer(6);
  BYTE code = 0;
  ASSERT_TRUE(doc.TrackFailureClassMenu(&owner, 500, CRect(100, 20, 200, 40), code));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(Shown(2).items.size(), 6u);

  answers.AddPopupMenuAnswer(2);
  BYTE key = 0;
  ASSERT_TRUE(doc.TrackSortKeyMenu(&owner, 500, CRect(100, 20, 200, 40), key));
  EXPECT_EQ(key, 1);
  EXPECT_EQ(Shown(3).items.size(), 3u);

  answers.AddPopupMenuAnswer(3);
  BYTE unit = 0;
  ASSERT_TRUE(doc.TrackUnitMenu(&owner, 500, CRect(100, 20, 200, 40), unit));
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(Shown(4).items.size(), 5u);
}

TEST_F(ChoiceMenusTest, NarrowCellsCentreOnTheCellAndWideOnesOnTheMouse) {
  BYTE unit = 4;
  // No answer is queued, so the menu is dismissed and the unit stays 4.
  EXPECT_FALSE(doc.TrackUnitMenu(&owner, 500, CRect(100, 20, 250, 40), unit)) << "dismissed";
  EXPECT_EQ(unit, 4);
  // A cell 150 wide (100..250) centres the menu on its middle, 175, and below its bottom, 40.
  EXPECT_EQ(Shown(1).x, 175);
  EXPECT_EQ(m_shown[0].y, 40);
  EXPECT_TRUE(m_shown[0].flags & TPM_CENTERALIGN);
  EXPECT_TRUE(m_shown[0].flags & TPM_RETURNCMD);
  doc.TrackUnitMenu(&owner, 500, CRect(100, 20, 251, 40), unit);
  // One pixel wider, 151, places the menu at the mouse x instead.
  EXPECT_EQ(Shown(2).x, 500);
}

TEST_F(ChoiceMenusTest, ExcludeMenuHasOneItemAtTheMouse) {
  bool chosen = false;
  // Dismissed without a queued answer, leaving the flag false.
  EXPECT_FALSE(doc.TrackExcludeMenu(&owner, 30, 60, chosen));
  EXPECT_FALSE(chosen);
  answers.AddPopupMenuAnswer(1);
  EXPECT_TRUE(doc.TrackExcludeMenu(&owner, 30, 60, chosen));
  EXPECT_TRUE(chosen);
  const SPopupMenuRequest& shown = Shown(2);
  EXPECT_EQ(Ids(shown), (std::vector<UINT>{1}));
  EXPECT_EQ(shown.x, 30);
  EXPECT_EQ(shown.y, 60);
  EXPECT_FALSE(shown.flags & TPM_CENTERALIGN);
}

}  // namespace
