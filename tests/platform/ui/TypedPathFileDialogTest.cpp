// The file dialog goes where the typed name or path points, full or relative to the folder it
// shows, with Return as with its button: a folder is shown, a name without an extension gets the
// default one, an existing file is replaced only after the question, and an open dialog takes
// only a file that is there. A path into a folder that is not there, or to what is not a file, is
// refused with a message and the dialog stays with the path typed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cctype>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/base/SystemPath.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/TypedPathFileDialog.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/TestEnvironment.h"

namespace {

enum class EPress { Return, Button };

struct STypedCase {
  const char* what;
  bool open;
  const char* start;  // in the test's folder
  const char* typed;  // "@" stands for the test's folder
  EPress press;
  bool askBeforeReplacing;
  int answer;              // the answer to the one box expected, 0 for none
  const char* box;         // that box's text, "@" standing for the test's folder
  const char* chosen;      // in the test's folder; empty: the dialog stays
  const char* shownAfter;  // the folder the dialog shows when it stays, in the test's folder
};

void PrintTo(const STypedCase& c, std::ostream* out) { *out << c.what; }

constexpr const char* kReplace = "@/x.jvd already exists.\nDo you want to replace it?";
constexpr const char* kNotAFile = "@/pipe.jvd is not a file.\nCheck the file name and try again.";

const STypedCase kCases[] = {
    {"full path of a file there, replaced", false, "three", "@/x.jvd", EPress::Return, true, IDYES, kReplace,
     "x.jvd", ""},
    {"full path of a file there, kept", false, "three", "@/x.jvd", EPress::Button, true, IDNO, kReplace, "",
     ""},
    {"a name getting the extension of a file there", false, "three", "x", EPress::Return, true, IDYES,
     kReplace, "x.jvd", ""},
    {"a file there without the question", false, "three", "x.jvd", EPress::Button, false, 0, "", "x.jvd", ""},
    {"into a subfolder", false, "three", "sub/y", EPress::Return, true, 0, "", "sub/y.jvd", ""},
    {"into the folder above", false, "sub/", "../z.jvd", EPress::Button, true, 0, "", "z.jvd", ""},
    {"a folder's name", false, "three", "sub", EPress::Return, true, 0, "", "", "sub"},
    {"a folder's full path", false, "sub/", "@", EPress::Button, true, 0, "", "", ""},
    {"open by full path", true, "", "@/x.jvd", EPress::Return, true, 0, "", "x.jvd", ""},
    {"open by a name without its extension", true, "", "x", EPress::Button, true, 0, "", "x.jvd", ""},
    {"open a file not there", true, "", "missing.jvd", EPress::Return, true, IDOK,
     "@/missing.jvd\nFile not found.\nCheck the file name and try again.", "", ""},
    {"into a subfolder not there", false, "three", "sub2/x", EPress::Return, true, IDOK,
     "The folder \"@/sub2\" does not exist.\nCheck the path and try again.", "", ""},
    {"a full path into a folder not there", false, "three", "@/gone/x", EPress::Button, true, IDOK,
     "The folder \"@/gone\" does not exist.\nCheck the path and try again.", "", ""},
    {"a folder not there typed with its slash", false, "three", "newdir/", EPress::Return, true, IDOK,
     "The folder \"@/newdir\" does not exist.\nCheck the path and try again.", "", ""},
    {"two folders not there", false, "three", "sub/new1/new2/x.jvd", EPress::Return, true, IDOK,
     "The folder \"@/sub/new1\" does not exist.\nCheck the path and try again.", "", ""},
    {"through a file as a folder", false, "three", "x.jvd/y", EPress::Return, true, IDOK,
     "The folder \"@/x.jvd\" does not exist.\nCheck the path and try again.", "", ""},
    {"open in a folder not there", true, "", "@/gone/x.jvd", EPress::Return, true, IDOK,
     "The folder \"@/gone\" does not exist.\nCheck the path and try again.", "", ""},
    {"open a pipe", true, "", "pipe.jvd", EPress::Return, true, IDOK, kNotAFile, "", ""},
    {"save over a pipe", false, "three", "@/pipe.jvd", EPress::Return, true, IDOK, kNotAFile, "", ""},
    {"save over a device without the question", false, "three", "device.jvd", EPress::Button, false, IDOK,
     "@/device.jvd is not a file.\nCheck the file name and try again.", "", ""},
};

class TypedPathFileDialog : public ::testing::TestWithParam<STypedCase> {
 protected:
  CUiApplication application;
  CScriptedAnswers answers;
  std::string folder = TestPath("projects");

  void SetUp() override {
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0700), 0);
    std::ofstream(folder + "/x.jvd") << "an older project";
    ASSERT_EQ(::mkfifo((folder + "/pipe.jvd").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", (folder + "/device.jvd").c_str()), 0);
  }
  QString InFolderText(const char* text) const {
    return QString::fromUtf8(text).replace(QChar('@'), QString::fromStdString(folder));
  }
  QString InFolder(const std::string& relative) const {
    return QString::fromStdString(relative.empty() ? folder : folder + "/" + relative);
  }
};

TEST_P(TypedPathFileDialog, GoesWhereTheTypedTextPoints) {
  const STypedCase& c = GetParam();
  if (c.answer) answers.AddMessageBoxAnswer(c.answer);
  CTypedPathFileDialog::SSettings settings;
  settings.open = c.open;
  settings.title = QStringLiteral("Typed");
  settings.start = InFolder(c.start);
  settings.filter = QStringLiteral("ZD-Zedo Project (*.jvd);;All Files (*)");
  settings.defaultExt = u"jvd";
  settings.askBeforeReplacing = c.askBeforeReplacing;
  CTypedPathFileDialog dialog(nullptr, settings);
  dialog.show();
  dialog.activateWindow();
  PumpMessages();
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr);
  const QString typed = InFolderText(c.typed);
  field->setFocus();
  field->setText(typed);
  PumpMessages();
  if (c.press == EPress::Return) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &press);
  } else {
    QAbstractButton* accept = nullptr;
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : buttons->buttons())
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) accept = button;
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->isEnabled()) << c.what << ": the button does not take '" << typed.toStdString()
                                     << "'";
    accept->click();
  }
  PumpMessages();

  const auto boxes = answers.GetMessageBoxes();
  if (c.answer) {
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].text.ToUtf8(), InFolderText(c.box).toStdString()) << c.what;
    EXPECT_EQ(boxes[0].caption, u"Typed") << c.what;
  } else {
    EXPECT_TRUE(boxes.empty()) << c.what << ": a box came up";
  }
  if (*c.chosen) {
    EXPECT_FALSE(dialog.isVisible()) << c.what;
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
    EXPECT_EQ(dialog.ChosenPath(), FromSystemPath(folder + "/" + c.chosen)) << c.what;
  } else {
    EXPECT_TRUE(dialog.isVisible()) << c.what;
    EXPECT_TRUE(dialog.ChosenPath().IsEmpty()) << c.what;
    EXPECT_EQ(dialog.directory().absolutePath(), InFolder(c.shownAfter)) << c.what;
    // After a box the path is still typed, to be mended.
    if (c.answer) {
      EXPECT_EQ(field->text(), typed) << c.what;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<STypedCase>& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedPathFileDialog, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
