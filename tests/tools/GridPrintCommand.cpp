/*
 * Carries out a grid script's print command. The words after the command become an SPrintRequest,
 * and then a memory or PDF printer is made unless the request cancels. A scripted print-dialog
 * answer hands that printer, or null, to the grid's Print, and the outcome and page metrics are
 * printed. A malformed word throws while parsing, before any printer exists. Only the memory
 * printer's pages have their texts listed.
 */
#include "tests/tools/GridPrintCommand.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "grid/CellGrid.h"
#include "platform/base/LocalTime.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/tools/EscapedText.h"

namespace {

// What the command line asks for.
struct SPrintRequest {
  // Set by "cancel": no printer is made, and the dialog answer carries a null printer.
  bool cancel = false;
  bool selection = false;
  int group = 1;
  // Stays null unless "record" was given, and is then passed to Print as null.
  std::unique_ptr<SGridPrintInfo> record;
  // The defaults of 850 x 1100 at 100 dpi make an 8.5 x 11 inch page; "page W H DPI" replaces all
  // three.
  int width = 850, height = 1100, dpi = 100;
  std::string pdf;
};

// Parses with base 0, so "0x20" reads as 32 and "010" as 8. The whole word must be used, so "12px"
// fails. Non-numeric or out-of-range words reach the catch and get the same error.
int NumberAt(const std::vector<SGridScriptWord>& args, std::size_t i) {
  if (i >= args.size()) throw std::runtime_error("missing arguments");
  try {
    std::size_t used = 0;
    const int value = std::stoi(args[i].text, &used, 0);
    if (used == args[i].text.size()) return value;
  } catch (const std::exception&) {
  }
  throw std::runtime_error("not a number: " + args[i].text);
}

const SGridScriptWord& WordAt(const std::vector<SGridScriptWord>& args, std::size_t i) {
  if (i >= args.size()) throw std::runtime_error("missing arguments");
  return args[i];
}

// "L|C|R|PAGEID|FOOTER|DATEID|TIMEID"
std::unique_ptr<SGridPrintInfo> ParseRecord(const CString& text) {
  // Starts with one empty field and opens another at each '|', so six bars always give seven
  // fields, even "||||||".
  std::vector<CString> fields(1);
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u'|')
      fields.emplace_back();
    else
      fields.back() += text[i];
  }
  if (fields.size() != 7) throw std::runtime_error("a record has seven fields");
  // An empty id field reads as 0, while any other non-number makes std::stoul throw.
  auto id = [](const CString& field) {
    return UINT(std::stoul(field.ToUtf8().empty() ? "0" : field.ToUtf8()));
  };
  auto record = std::make_unique<SGridPrintInfo>();
  record->headerLeft = fields[0];
  record->headerCenter = fields[1];
  record->headerRight = fields[2];
  record->pageFormatId = id(fields[3]);
  record->footerCenter = fields[4];
  record->dateFormatId = id(fields[5]);
  record->timeFormatId = id(fields[6]);
  return record;
}

// All six numbers must be read, or the time is rejected. RunGridPrint later passes -1 to the same
// call once printing is over.
void PinNow(const std::string& text) {
  SLocalTime now;
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &now.year, &now.month, &now.day, &now.hour, &now.minute,
                  &now.second) != 6)
    throw std::runtime_error("not a time: " + text);
  PinCurrentTimeStamp(LocalTimeToStamp(now));
}

// Options may come in any order and may repeat, with the last one winning. "now", however, pins
// the time at once, while parsing.
SPrintRequest ParsePrintRequest(const std::vector<SGridScriptWord>& args) {
  SPrintRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i].text;
    if (word == "cancel") {
      request.cancel = true;
    } else if (word == "selection") {
      request.selection = true;
    } else if (word == "group") {
      // The pre-increment consumes the value word, and NumberAt throws when there is none.
      request.group = NumberAt(args, ++i);
    } else if (word == "record") {
      request.record = ParseRecord(WordAt(args, ++i).value);
    } else if (word == "page") {
      // Reads the three following words before stepping over them. "page 794 1123 96" leaves i on
      // the dpi word, and the loop's ++i moves past it.
      request.width = NumberAt(args, i + 1);
      request.height = NumberAt(args, i + 2);
      request.dpi = NumberAt(args, i + 3);
      i += 3;
    } else if (word == "pdf") {
      request.pdf = WordAt(args, ++i).text;
    } else if (word == "now") {
      PinNow(WordAt(args, ++i).text);
    } else {
      throw std::runtime_error("unknown print option " + word);
    }
  }
  return request;
}

// The texts of each page the memory printer finishes, which is all the listing needs of them.
class CPrintedTextList : public IPrintedPageSink {
 public:
  // Returning true lets every page end succeed.
  bool TakePage(const CPrintedPage& page) override {
    pages.push_back(page.GetTexts());
    return true;
  }
  std::vector<std::vector<SPrintedText>> pages;
};

void ListPrintout(const CCellGrid& grid, const CPrintedTextList& printed, bool toPdf) {
  const SGridPrintMetrics& m = grid.GetPrintMetrics();
  // A PDF printer fills no list, so its count comes from the metrics: 2 vertical by 3 horizontal
  // pages give 6. For the memory printer it is the number of pages taken.
  const int pages = toPdf ? m.verticalPages * m.horizontalPages : int(printed.pages.size());
  std::printf(
      "pages=%d\nchar_width=%d\nchar_height=%d\nlogical_width=%d\nlogical_height=%d\nbody_height=%d\n", pages,
      m.charWidth, m.charHeight, m.logicalWidth, m.logicalHeight, m.bodyHeight);
  if (toPdf) return;
  for (int page = 0; page < pages; ++page)
    for (const SPrintedText& text : printed.pages[std::size_t(page)])
      std::printf("page=%d text=\"%s\" x=%d y=%d\n", page + 1, EscapedText(text.text).c_str(), text.x,
                  text.y);
}

}  // namespace

void RunGridPrint(CCellGrid& grid, const std::vector<SGridScriptWord>& args) {
  const SPrintRequest request = ParsePrintRequest(args);
  const bool toPdf = !request.pdf.empty();
  CPrintedTextList printed;
  HDC printer = nullptr;
  // When the request cancels, printer stays null, and that null is what the dialog answer hands to
  // Print.
  if (!request.cancel) {
    printer = toPdf ? CreatePdfDC(CString::FromUtf8(request.pdf), request.width, request.height, request.dpi)
                    : CreateMemoryPrinterDC(request.width, request.height, request.dpi, printed);
    if (!printer) throw std::runtime_error("the printer cannot be made");
  }
  {
    // The scripted answers live only in this block, so they are gone before anything is reported.
    CScriptedAnswers answers;
    answers.AddPrintDialogAnswer(printer, request.selection);
    grid.Print(nullptr, request.record.get(), request.group);
  }
  // Runs after Print on both the cancelled and the done path, so a time pinned by "now" is
  // replaced before returning.
  PinCurrentTimeStamp(-1);
  if (!printer) {
    std::printf("print=cancelled\n");
    return;
  }
  std::printf("print=done\n");
  ListPrintout(grid, printed, toPdf);
  // The cancelled path returns earlier with no printer to delete.
  DeleteDC(printer);
}
