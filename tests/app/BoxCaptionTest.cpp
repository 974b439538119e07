// The program's boxes bear its name, also those whose code gives no caption of its own: the box
// of a file error that a handler lets go, and the report of a settings folder that cannot be
// used.

#include <string>

#include "tests/app/ShellFixture.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/ui/FileErrorWindow.h"

TEST_F(ShellTest, BoxesWithoutACaptionOfTheirOwnBearTheProgramsName) {
  const std::string blocker = TestPath("blocker");
  WriteText(blocker, "x");
  CEnvironmentOverride config("XDG_CONFIG_HOME", blocker);
  Start();
  CFileErrorWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &Frame(), 0));
  window.SendMessage(CFileErrorWindow::kLetFileErrorGo);
  window.DestroyWindow();

  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.Find(u"settings folder"), -1);
  EXPECT_NE(boxes[1].text.Find(CFileErrorWindow::kFileErrorPath), -1);
  for (const auto& box : boxes) EXPECT_EQ(box.caption.ToUtf8(), "ZD-Zedo") << box.text.ToUtf8();
}
