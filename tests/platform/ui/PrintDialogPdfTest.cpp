#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gdi/Dc.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Scripted answers, but the print dialog shows the system's dialog (or takes the settings' PDF
// file) as for a user.
class CSystemPrintDialog : public CScriptedAnswers {
 public:
  SPrintDialogChoice OnPrintDialog(const SPrintDialogRequest& request) override { return request.show(); }
};

struct SPdfPage {
  int width = 0;
  int height = 0;
  int dpi = 0;
};

// Prints one page on the dialog's printer and gives the page's measures.
SPdfPage PrintOnePage(CPrintDialog& dialog) {
  CDC dc;
  dc.Attach(dialog.GetPrinterDC());
  const SPdfPage page{dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(LOGPIXELSX)};
  EXPECT_GT(dc.StartDoc(u"page"), 0);
  EXPECT_GT(dc.StartPage(), 0);
  dc.TextOut(100, 100, CString(u"A4"));
  EXPECT_GT(dc.EndPage(), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  dc.Detach();
  return page;
}

// The page's size in points as the file gives it, "595.000000 842.000000" for A4.
std::string MediaBox(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const std::string key = "/MediaBox [0 0 ";
  const std::size_t start = text.find(key);
  if (start == std::string::npos) return std::string();
  const std::size_t end = text.find(']', start);
  return text.substr(start + key.size(), end - start - key.size());
}

// The print dialog shown: the dialog that is up once its event loop runs a timer.
QDialog* ShownPrintDialog() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// Chooses the dialog's PDF file and names the output file.
void NameOutputFile(QDialog& shown, const std::string& path) {
  for (QComboBox* printers : shown.findChildren<QComboBox*>(QStringLiteral("printers")))
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
  for (QLineEdit* name : shown.findChildren<QLineEdit*>(QStringLiteral("filename")))
    name->setText(QString::fromStdString(path));
}

TEST(PrintDialogPdfTest, TheSettingsPdfFileTakesTheWholeA4SheetAt300Dpi) {
  CUiApplication application;
  CSystemPrintDialog answers;
  const std::string path = TestPath("setting.pdf");
  ASSERT_TRUE(RegSetString(kPrintSettingsKey, u"PdfFile", CString::FromUtf8(path)));
  CPrintDialog dialog(FALSE);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const SPdfPage page = PrintOnePage(dialog);
  EXPECT_EQ(page.width, 2480);
  EXPECT_EQ(page.height, 3508);
  EXPECT_EQ(page.dpi, 300);
  EXPECT_EQ(MediaBox(path), "595.000000 842.000000");
}

// A settings PDF file where none can be written, or a name that a pipe holds: printing says why
// in a box and leaves no file behind, once for the document however many of its calls fail.
TEST(PrintDialogPdfTest, APdfFileThatCannotBeWrittenShowsTheFailure) {
  CUiApplication application;
  const std::string pipe = TestPath("pipe.pdf");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  for (const std::string& path :
       {TestPath("missing-folder/out.pdf"), std::string("/proc/zd-zedo-print.pdf"), pipe}) {
    CSystemPrintDialog answers;
    ASSERT_TRUE(RegSetString(kPrintSettingsKey, u"PdfFile", CString::FromUtf8(path)));
    CPrintDialog dialog(FALSE);
    ASSERT_EQ(dialog.DoModal(), IDOK) << path;
    CDC dc;
    dc.Attach(dialog.GetPrinterDC());
    EXPECT_LE(dc.StartDoc(u"page"), 0) << path;
    EXPECT_LE(dc.StartPage(), 0) << path;
    EXPECT_LE(dc.EndDoc(), 0) << path;
    dc.Detach();
    const std::vector<CString> boxes = answers.GetMessageBoxTexts();
    ASSERT_EQ(boxes.size(), 1u) << path;
    EXPECT_EQ(boxes[0].Left(CString(u"The document could not be printed to the file ").GetLength() +
                            int(path.size())),
              u"The document could not be printed to the file " + CString::FromUtf8(path))
        << boxes[0].ToUtf8();
    EXPECT_GT(boxes[0].GetLength(),
              CString(u"The document could not be printed to the file :\n").GetLength() + int(path.size()))
        << "the box gives no reason: " << boxes[0].ToUtf8();
    EXPECT_FALSE(std::filesystem::is_regular_file(path)) << path;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// The user picks the dialog's PDF file: the page is the whole paper the dialog shows, not the
// part a printer could print.
TEST(PrintDialogPdfTest, APdfFileChosenInTheSystemDialogTakesTheWholePaper) {
  CUiApplication application;
  CSystemPrintDialog answers;
  const std::string path = TestPath("chosen.pdf");
  bool answered = false;
  // The dialog is up once its event loop runs the timer.
  QTimer::singleShot(0, [&] {
    QDialog* shown = ShownPrintDialog();
    ASSERT_NE(shown, nullptr);
    NameOutputFile(*shown, path);
    answered = true;
    shown->accept();
  });
  CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_HIDEPRINTTOFILE);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_TRUE(answered);
  const SPdfPage page = PrintOnePage(dialog);
  EXPECT_EQ(page.dpi, 300);
  // A4 or, in a locale of Letter paper, Letter; never less than the sheet.
  const bool a4 = page.width == 2480 && page.height == 3508;
  const bool letter = page.width == 2550 && page.height == 3300;
  EXPECT_TRUE(a4 || letter) << page.width << " x " << page.height;
  EXPECT_EQ(MediaBox(path), a4 ? "595.000000 842.000000" : "612.000000 792.000000");
}

// Opens the pipe for reading once a few seconds have passed, unless stopped before: an open of
// the pipe for writing, which waits for a reader, then ends, and the test fails where it would
// otherwise hang.
class CPipeReaderLater {
 public:
  explicit CPipeReaderLater(std::string pipe) : m_pipe(std::move(pipe)), m_thread([this] { Run(); }) {}
  ~CPipeReaderLater() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stopped = true;
    }
    m_stop.notify_all();
    m_thread.join();
  }
  bool Opened() const { return m_opened; }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop.wait_for(lock, std::chrono::seconds(10), [this] { return m_stopped; })) return;
    const int fd = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_opened = fd >= 0;
    if (fd >= 0) ::close(fd);
  }

  std::string m_pipe;
  std::mutex m_mutex;
  std::condition_variable m_stop;
  bool m_stopped = false;
  std::atomic<bool> m_opened{false};
  std::thread m_thread;
};

// A pipe named as the dialog's output file is refused with a message at once, and the dialog
// stays up with the name typed: the pipe is never opened, which would wait for a reader.
TEST(PrintDialogPdfTest, APipeNamedAsTheOutputFileIsRefusedWithoutWaiting) {
  CUiApplication application;
  CSystemPrintDialog answers;
  const std::string pipe = TestPath("out.pdf");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  bool stayedUp = false;
  QString keptName;
  const CPipeReaderLater reader(pipe);
  QTimer::singleShot(0, [&] {
    QDialog* shown = ShownPrintDialog();
    ASSERT_NE(shown, nullptr);
    NameOutputFile(*shown, pipe);
    // Where the dialog opened the pipe after all, the toolkit asks whether to replace it: No.
    QTimer noToReplacing;
    QObject::connect(&noToReplacing, &QTimer::timeout, [] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) box->reject();
    });
    noToReplacing.start(100);
    for (QDialogButtonBox* buttons : shown->findChildren<QDialogButtonBox*>())
      for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
    stayedUp = shown->isVisible();
    for (QLineEdit* name : shown->findChildren<QLineEdit*>(QStringLiteral("filename")))
      keptName = name->text();
    shown->reject();
  });
  CPrintDialog dialog(FALSE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(reader.Opened()) << "the dialog waited in the open of the pipe until a reader came";
  EXPECT_TRUE(stayedUp) << "Print ended on a pipe for its output file";
  EXPECT_EQ(keptName.toStdString(), pipe);
  const std::vector<CString> boxes = answers.GetMessageBoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString::FromUtf8(pipe) + u" is not a file.\nCheck the file name and try again.");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

}  // namespace
