#pragma once
// CStackedPictureFile: the one-file picture of the picture export, encoded while its strips are
// rendered. Each strip's rows go straight to the encoder and the file, below the rows of the
// strips before it, so that memory holds one strip and never the whole picture; the file is the
// one that the stacked picture, encoded at once, would give. Rows that no strip reaches stay
// black; rows past the picture's height are dropped. The file takes its name only once the
// picture is complete.

#include <memory>

#include "toolkit/ImageObj.h"
#include "toolkit/ImageRowWriter.h"
#include "views/ExportFile.h"
#include "views/ExportImageFile.h"

class CStackedPictureFile {
 public:
  enum class NStart { Started, TooLarge, NotCreated, NotEncoded };

  CStackedPictureFile();
  ~CStackedPictureFile();
  CStackedPictureFile(const CStackedPictureFile&) = delete;
  CStackedPictureFile& operator=(const CStackedPictureFile&) = delete;

  // Creates the file of a 24-bit picture of the size in the type (BMP, JPEG or PNG), at the JPEG
  // quality, and starts its encoding: TooLarge when no picture of that size can be made,
  // NotCreated when the file cannot be created, NotEncoded when the encoder refuses the picture;
  // raises the file exception when writing the file's start fails.
  NStart Start(const CString& path, DWORD type, int width, int height, BYTE jpegQuality);
  // False when the strip is not of the picture's width and depth or the encoding failed; raises
  // the file exception when the file failed.
  bool AddStrip(CImageObj& strip);
  // Ends the encoding and gives the file its name; false when the encoding failed, raises the
  // file exception when the file did.
  bool Finish();

 private:
  CImageObj m_layout;
  std::unique_ptr<CExportFile> m_file;
  std::unique_ptr<CExportImageFile> m_stream;
  std::unique_ptr<CImageRowWriter> m_writer;
};
