/*
 * Moves chosen measurements through the private clipboard format as one block: a 4-byte
 * little-endian length word followed by a project image, written to and read back from a named
 * memory stream. A copy writes the chosen measurements without the summary. A paste reads such an
 * image back, requires it to end exactly at its last measurement, merges it into the list and
 * re-sorts the list.
 */
#include "device/streamio/JVArchive.h"
#include "device/streamio/StreamIO.h"
#include "document/ProjectArchiveBuffer.h"
#include "document/ZedoDoc.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/FileException.h"
#include "platform/ui/Clipboard.h"

namespace {

// Read, write, create or truncate.
constexpr DWORD kClipStreamFlags =
    StreamIO::OPEN_READ | StreamIO::OPEN_WRITE | StreamIO::OPEN_CREATE_OR_TRUNCATE;
constexpr std::size_t kLengthWord = 4;

DWORD LengthWord(const std::vector<BYTE>& block) { return GetLe32(block.data()); }

}  // namespace

bool CZedoDoc::CopyToClipboard(const std::vector<BYTE>& selection) {
  if (selection.empty()) return false;
  m_clipboardFlags[0] = 0;
  m_clipboardFlags[2] = 1;
  std::vector<BYTE> block;
  try {
    std::unique_ptr<StreamIO::CIoStream> stream = StreamIO::OpenStream(kClipRamStreamName, kClipStreamFlags);
    StreamIO::CJVArchive archive(stream->GetHandle(), 0, kProjectArchiveBuffer);
    WriteProject(archive, &selection);
    archive.Flush();
    // The block is the length word plus the image, e.g. an image of 300 bytes gives a 304-byte
    // block whose word holds 300.
    const int length = stream->GetLength();
    block.assign(kLengthWord + std::size_t(length), 0);
    SetLe32(block.data(), DWORD(length));
    stream->SeekTo(0);
    // A short read reports failure and the clipboard is left untouched.
    if (stream->Read(block.data() + kLengthWord, length) != length) return false;
  } catch (const CFileException&) {
    return false;  // nothing reaches the clipboard
  }
  return SetClipboardData(m_clipboardFormat, std::move(block)) != FALSE;
}

bool CZedoDoc::PasteFromClipboard() {
  std::vector<BYTE> block;
  // With no block of this format on the clipboard, nothing changes and the result is still true.
  if (!GetClipboardData(m_clipboardFormat, block)) return true;
  // The block may come from another program run: its length word is checked, not trusted.
  if (block.size() < kLengthWord || LengthWord(block) != block.size() - kLengthWord) return false;
  const int length = int(LengthWord(block));
  SImage image;
  try {
    std::unique_ptr<StreamIO::CIoStream> stream = StreamIO::OpenStream(kClipRamStreamName, kClipStreamFlags);
    if (stream->Write(block.data() + kLengthWord, length) != length) return false;
    StreamIO::CJVArchive archive(stream->GetHandle(), StreamIO::CJVArchive::MODE_LOAD, kProjectArchiveBuffer);
    // A refused image (newer format, other load limit) has been reported to the user; the
    // project stays as it was.
    if (!ReadImage(archive, image)) return true;
    // Copies carry no summary, so the image ends with the list; any byte left over raises the
    // invalid-data error caught below.
    CheckImageEnd(archive);
    if (!MergeImage(image)) return true;
  } catch (const CFileException&) {
    return false;
  }
  {
    CSingleLock lock(m_lock);
    // The merged records are put in the order of the list's current sort column.
    m_list.Sort(m_list.GetSortColumn());
  }
  SetModified();
  UpdateAllViews(nullptr, -1);
  return true;
}

bool CZedoDoc::IsClipboardDataAvailable() const {
  std::vector<BYTE> block;
  // Only the presence and a non-zero value of the length word are checked here; PasteFromClipboard
  // compares it with the block size.
  return GetClipboardData(m_clipboardFormat, block) && block.size() >= kLengthWord && LengthWord(block) != 0;
}
