#pragma once
// The page of the memory printer that zdtool's printouts go to: A4 at 96 dpi.

inline constexpr int kPrinterWidth = 794;
inline constexpr int kPrinterHeight = 1123;
inline constexpr int kPrinterDpi = 96;
