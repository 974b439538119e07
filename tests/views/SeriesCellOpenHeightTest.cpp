// A detail row opened at once: its height is found without drawing the row and is the target
// height that a drawing kMeasuringWidth pixels wide on a screen context gives; the panels and
// the curve wait for the first paint, and a row that was never painted still answers the mouse,
// prints and copies as a painted one.

#include <cctype>
#include <fstream>
#include <iterator>

#include "document/Units.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Cursor.h"
#include "tests/views/SeriesCellFixture.h"

namespace {

// A series cell that counts its drawings on any context.
class CDrawCountingSeriesCell : public CSeriesCell {
  DECLARE_DYNCREATE(CDrawCountingSeriesCell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase, BOOL plain) override {
    if (dc) ++drawings;
    return CSeriesCell::Draw(dc, row, col, rect, erase, plain);
  }
  int drawings = 0;
};
IMPLEMENT_DYNCREATE(CDrawCountingSeriesCell, CSeriesCell)

CString Repeated(const char16_t* piece, int times) {
  CString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct SOpenCase {
  const char* name;
  CString comment;
  bool diagnostic;
  BYTE unit;
  // The measurement shown: 0 is held, 5 is not.
  int index;
  // The comment makes the row taller than its least height.
  bool taller;
};

void PrintTo(const SOpenCase& c, std::ostream* out) { *out << c.name; }

class SeriesCellOpenTest : public SeriesCellTest {
 protected:
  // Binds a fresh cell of the class to the test shown and opens its row at once.
  void OpenFresh(const CRuntimeClass* cellClass = RUNTIME_CLASS(CSeriesCell), int index = 0) {
    grid.SetCellType(kDetailRow, 1, cellClass);
    grid.SetCellColumnRange(kDetailRow, 1, kColumns - 1);
    grid.SetCellBackColor(kDetailRow, 1, kBackColor);
    grid.SetRowHeight(kDetailRow, 0);
    Cell().SetMeasurement(&doc, index);
    Cell().Expand(true);
  }
  // The target height of a drawing of the measuring width on a screen context.
  int MeasuringDrawingHeight() {
    CDC measuring;
    measuring.CreateCompatibleDC(nullptr);
    Cell().Draw(&measuring, kDetailRow, 1, CRect(0, 0, CSeriesCell::kMeasuringWidth, 100), TRUE, FALSE);
    return Cell().GetTargetHeight();
  }
  // What the cell prints on a page of its own, as PNG bytes.
  std::string Printout(const std::string& name) {
    CMemoryPrinterPage printer;
    Cell().PrintCell(&printer.dc, kDetailRow, 1, CRect(0, 100, 780, 500));
    const HBITMAP page = printer.Finish();
    const std::string path = TestPath(name);
    EXPECT_TRUE(SaveBitmapAsPng(page, CString::FromUtf8(path)));
    DeleteObject(page);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

class SeriesCellOpenHeightTest : public SeriesCellOpenTest,
                                 public ::testing::WithParamInterface<SOpenCase> {};

TEST_P(SeriesCellOpenHeightTest, TheRowGetsTheHeightOfAMeasuringDrawing) {
  const SOpenCase& c = GetParam();
  SetDiagnosticMode(c.diagnostic);
  Load({CurveRecord()});
  doc.SetComment(0, c.comment);
  doc.SetUnit(0, c.unit);
  OpenFresh(RUNTIME_CLASS(CSeriesCell), c.index);
  const int opened = grid.GetRowHeight(kDetailRow);
  EXPECT_EQ(Cell().GetCurrentHeight(), opened);
  EXPECT_EQ(Cell().GetTargetHeight(), opened);
  EXPECT_EQ(opened, MeasuringDrawingHeight());
  if (c.taller)
    EXPECT_GT(opened, 315);
  else
    EXPECT_EQ(opened, 315);
}

INSTANTIATE_TEST_SUITE_P(
    Comments, SeriesCellOpenHeightTest,
    ::testing::Values(
        SOpenCase{"empty", u"", false, UNIT_KN, 0, false},
        SOpenCase{"words", u"three little words", false, UNIT_KN, 0, false},
        SOpenCase{"trailing line feed", u"ends with a line feed\r\n", false, UNIT_KN, 0, false},
        SOpenCase{"eight lines", Repeated(u"line\r\n", 8), false, UNIT_KN, 0, false},
        SOpenCase{"twelve lines", Repeated(u"line\r\n", 12), false, UNIT_KN, 0, true},
        SOpenCase{"many words", Repeated(u"word ", 160), false, UNIT_PSI, 0, true},
        SOpenCase{"one long word", Repeated(u"abcdefghij", 120), false, UNIT_MPA, 0, true},
        SOpenCase{"words and stops", Repeated(u"Coat 2. Dry at 1.5 mm. ", 60), false, UNIT_LBF, 0, true},
        SOpenCase{"diagnostic, empty", u"", true, UNIT_KN, 0, false},
        SOpenCase{"diagnostic, twelve lines", Repeated(u"line\r\n", 12), true, UNIT_N_MM2, 0, true},
        SOpenCase{"a test not held", u"", false, UNIT_KN, 5, false}),
    [](const ::testing::TestParamInfo<SOpenCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// Comments of growing length, of words of many widths, in every unit cross the line ends of the
// comment block, which move with the width of the results table before it.
TEST_F(SeriesCellOpenTest, EveryCommentLengthAndUnitGivesTheMeasuringDrawingsHeight) {
  static const char16_t* const kWords[] = {u"north ",  u"wall, ", u"a ",   u"two-part ",
                                           u"epoxy. ", u"W ",     u"lime "};
  Load({CurveRecord()});
  for (BYTE unit = 0; unit < UNIT_COUNT; ++unit) {
    doc.SetUnit(0, unit);
    CString comment;
    for (int words = 0; words <= 200; ++words) {
      comment += kWords[words % 7];
      if (words < 60 || words % 2 == 1) continue;
      doc.SetComment(0, comment);
      OpenFresh();
      EXPECT_EQ(grid.GetRowHeight(kDetailRow), MeasuringDrawingHeight())
          << "unit " << int(unit) << ", " << words + 1 << " words";
    }
  }
}

TEST_F(SeriesCellOpenTest, OpeningAtOnceDrawsNothingUntilThePaintShowsTheRow) {
  Load({CurveRecord()});
  Open();
  const CPoint unit = PointIn(CSeriesCell::AREA_UNIT);
  OpenFresh(RUNTIME_CLASS(CDrawCountingSeriesCell));
  auto& counting = static_cast<CDrawCountingSeriesCell&>(Cell());
  EXPECT_EQ(counting.drawings, 0);
  EXPECT_FALSE(Cell().GetClickAreas().HitTest(unit, nullptr, nullptr, nullptr, nullptr));
  Paint();
  EXPECT_GE(counting.drawings, 1);
  EXPECT_TRUE(Cell().GetClickAreas().HitTest(unit, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(SeriesCellOpenTest, ARowNeverPaintedAnswersTheMouseWhereThePaintedOneDoes) {
  CScriptedAnswers answers;
  Load({CurveRecord()});
  Open();
  const CPoint unit = PointIn(CSeriesCell::AREA_UNIT);
  const CRect unitArea = AreasOf(CSeriesCell::AREA_UNIT)[0];
  OpenFresh();
  HoverCellPoint(unit);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(Cell().GetHoveredArea(), CSeriesCell::AREA_UNIT);

  OpenFresh();
  answers.AddPopupMenuAnswer(1 + UNIT_PSI);
  Cell().OnClick(unit);
  EXPECT_EQ(doc.GetUnit(0), UNIT_PSI);
  ASSERT_EQ(answers.GetPopupMenus().size(), 1u);
  CPoint popup(CellRect().left + unitArea.left, CellRect().top + unitArea.bottom);
  grid.ClientToScreen(&popup);
  EXPECT_EQ(answers.GetPopupMenus()[0].y, popup.y);
}

TEST_F(SeriesCellOpenTest, ARowNeverPaintedPrintsAndCopiesAsThePaintedOne) {
  Load({CurveRecord()});
  doc.SetComment(0, u"Disc glued with epoxy.\r\nSurface \"clean\".");
  Open();
  const std::string painted = Printout("painted.png");
  const CString copied = Cell().GetCopyText();
  OpenFresh();
  EXPECT_EQ(Printout("never-painted.png"), painted);
  EXPECT_EQ(Cell().GetCopyText(), copied);
}

}  // namespace
