/*
 * Serializes bytes, 16- and 32-bit values, byte and word arrays and counted strings between one
 * buffer and a CIoStream, in a byte order fixed at construction. Each constructor calls Construct
 * to settle the mode and size the buffer, then attaches a stream, and when loading fills the
 * buffer at once; a failure there aborts before rethrowing. Reads draw bytes through Need and
 * Fill, writes push them through Room and Flush, and both keep m_nCurrent and m_nEnd as the window
 * into m_buffer. After Close or Abort, Forget has cleared the stream, and Close, Flush, Fill and
 * the writers raise ERROR_HANDLE_EOF.
 */
#include "device/streamio/JVArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "device/streamio/StreamIO.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"

namespace StreamIO {

namespace {

// ReadString treats every marker other than kMarkerAnsi as the UTF-16 form, so only 0xFF selects
// 8-bit characters.
constexpr BYTE kMarkerAnsi = 0xFF;
constexpr BYTE kMarkerWide = 0xFE;
// The largest count a string may have, since its length is stored in one WORD.
constexpr std::size_t kMaxStringLength = 0xFFFF;

constexpr DWORD kLoadFileFlags = OPEN_READ | OPEN_SHARE_READ;
constexpr DWORD kStoreFileFlags = OPEN_READ | OPEN_WRITE | OPEN_CREATE_OR_TRUNCATE | OPEN_SHARE_READ;

constexpr bool kHostIsBigEndian = std::endian::native == std::endian::big;

// The swap bit tells whether values are turned around from the host's order: on a
// little-endian host either bit asks for big-endian data; on a big-endian host the swap bit
// asks for little-endian data and no bit at all means little-endian data too.
WORD DeriveByteOrder(WORD mode) {
  constexpr WORD order = CJVArchive::MODE_BIG_ENDIAN | CJVArchive::MODE_SWAP;
  // On a little-endian host, asking for big-endian data by either bit sets both bits, so
  // MODE_LOAD|MODE_BIG_ENDIAN (0x11) becomes 0x91; asking for neither keeps native order without
  // swapping.
  if (!kHostIsBigEndian) return (mode & order) ? WORD(mode | order) : mode;
  // On a big-endian host the swap bit wins and MODE_BIG_ENDIAN is cleared, so the mode does not
  // name both orders.
  if (mode & CJVArchive::MODE_SWAP) return WORD(mode & ~CJVArchive::MODE_BIG_ENDIAN);
  // MODE_BIG_ENDIAN alone on a big-endian host falls through unchanged as the native order.
  if (!(mode & CJVArchive::MODE_BIG_ENDIAN)) return WORD(mode | CJVArchive::MODE_SWAP);
  return mode;
}

}  // namespace

// Construct runs first so the mode and buffer exist before IsLoading or Fill is used; the name is
// taken before the open check so the raised exception names the stream.
CJVArchive::CJVArchive(DWORD streamHandle, WORD mode, int bufferSize) {
  Construct(mode, bufferSize);
  try {
    CIoStream* stream = streamHandle ? FindStream(streamHandle) : nullptr;
    if (stream) m_strName = stream->GetName();
    if (!stream || !stream->IsOpen()) Raise(ERROR_INVALID_HANDLE);
    m_dwHandle = streamHandle;
    m_pStream = stream;
    // The archive starts at byte zero even if the stream was read or written before.
    m_pStream->SeekTo(0);
    if (IsLoading()) {
      // Fill(0) reads what the stream gives without requiring a count, so an empty stream loads
      // without raising.
      Fill(0);
    } else {
      m_pStream->SetLength();
    }
  } catch (...) {
    // When the handle check raised, nothing is held yet and Abort returns at once; after a later
    // failure it releases the stream.
    Abort();
    throw;
  }
}

// The file name is kept before opening so that a failing open still names the file in the
// exception.
CJVArchive::CJVArchive(const CString& fileName, WORD mode, int bufferSize) : m_strName(fileName) {
  Construct(mode, bufferSize);
  try {
    m_owned = OpenStream(fileName, IsLoading() ? kLoadFileFlags : kStoreFileFlags);
    // m_owned keeps the stream alive; m_pStream is the pointer all reading and writing goes
    // through.
    m_pStream = m_owned.get();
    if (IsLoading()) Fill(0);
  } catch (...) {
    Abort();
    throw;
  }
}

CJVArchive::CJVArchive(std::unique_ptr<CIoStream> stream, WORD mode, int bufferSize)
    : m_strName(stream->GetName()) {
  Construct(mode, bufferSize);
  try {
    m_owned = std::move(stream);
    m_pStream = m_owned.get();
    if (IsLoading()) Fill(0);
  } catch (...) {
    Abort();
    throw;
  }
}

CJVArchive::~CJVArchive() {
  if (!m_pStream) return;
  if (m_wMode & MODE_ABORT_ON_DELETE) {
    Abort();
    return;
  }
  try {
    Close();
  } catch (const CFileException&) {
    // A destructor cannot report; callers that need the outcome call Close themselves.
    Abort();
  }
}

void CJVArchive::Construct(WORD mode, int bufferSize) {
  m_wMode = DeriveByteOrder(mode);
  // True when the stream holds high bytes first. The swap bit means the data order differs from
  // the host's, so 0x91 on a little-endian host and 0x10 without swap on a big-endian host both
  // give true.
  m_bBigEndianData = ((m_wMode & MODE_SWAP) != 0) != kHostIsBigEndian;
  // Requests below kMinBufferSize are raised to it, so a 4-byte read or write always fits after a
  // fill or flush.
  m_buffer.resize(std::size_t(std::max(bufferSize, kMinBufferSize)));
}

void CJVArchive::Raise(int code) const {
  // While a stream is held its own name is reported, otherwise the name kept at construction.
  ThrowFileException(code, m_pStream ? m_pStream->GetName() : m_strName);
}

void CJVArchive::Close() {
  // A second Close raises ERROR_HANDLE_EOF, as no stream is held after Close or Abort.
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  if (!IsLoading()) Flush();
  // The handle and owned stream are taken out and Forget runs before the close itself, so a close
  // that raises still leaves the archive empty and the destructor does not close again.
  const DWORD handle = m_dwHandle;
  std::unique_ptr<CIoStream> owned = std::move(m_owned);
  Forget();
  // An owned stream closes through DoClose; a stream reached by handle closes through the table,
  // whose non-zero result is raised.
  if (owned) {
    owned->DoClose();
    return;
  }
  if (const int result = CloseStream(handle); result != 0) Raise(result);
}

void CJVArchive::Abort() {
  if (!m_pStream) return;
  const DWORD handle = m_dwHandle;
  // Deleting an owned stream closes it.
  m_owned.reset();
  Forget();
  // Owned streams keep handle 0, so only a table stream is closed here, and its failure is
  // swallowed.
  if (!handle) return;
  try {
    CloseStream(handle);
  } catch (const CFileException&) {
    // Aborting gives the data up; a failing close has nothing left to lose.
  }
}

void CJVArchive::Forget() {
  m_pStream = nullptr;
  m_dwHandle = 0;
  m_nCurrent = 0;
  m_nEnd = 0;
}

void CJVArchive::Flush() {
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  if (IsLoading()) Raise(ERROR_WRITE_FAULT);
  const int held = int(m_nCurrent);
  const int written = m_pStream->Write(m_buffer.data(), held);
  // The buffer counts as emptied even when the stream takes fewer bytes, so those bytes are not
  // sent again by the next flush.
  m_nCurrent = 0;
  if (written < held) Raise(ERROR_WRITE_FAULT);
  // A short write raises a write fault first; otherwise an error the stream kept while writing is
  // raised.
  if (const int error = m_pStream->GetError(); error != 0) Raise(error);
}

void CJVArchive::Fill(std::size_t count) {
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  if (!IsLoading()) Raise(ERROR_READ_FAULT);
  // A request larger than the buffer could never be met, so it raises before anything is read.
  if (count > m_buffer.size()) Raise(ERROR_INSUFFICIENT_BUFFER);
  const std::size_t rest = m_nEnd - m_nCurrent;
  // Unread bytes move to the front to free the rest of the buffer: with 1024 bytes, current 1020
  // and end 1024, Need(8) keeps 4 bytes at 0 to 3 and reads up to 1020 more until at least 8 are
  // held.
  std::memmove(m_buffer.data(), m_buffer.data() + m_nCurrent, rest);
  m_nCurrent = 0;
  m_nEnd = rest;
  // Streams such as serial ports may deliver less than asked while more is coming.
  int got = 0;
  do {
    got = m_pStream->Read(m_buffer.data() + m_nEnd, int(m_buffer.size() - m_nEnd));
    m_nEnd += std::size_t(std::max(got, 0));
  } while (got > 0 && m_nEnd < count);
  // Only a positive count can raise here.
  if (m_nEnd < count) Raise(ERROR_HANDLE_EOF);
}

void CJVArchive::Need(std::size_t count) {
  if (m_nEnd - m_nCurrent < count) Fill(count);
}

void CJVArchive::Room(std::size_t count) {
  // A flush empties the whole buffer, so any count up to its size fits afterwards.
  if (m_buffer.size() - m_nCurrent < count) Flush();
}

bool CJVArchive::IsAtEnd() {
  // Only an empty buffer asks the stream; a Fill(0) that reads nothing leaves both indexes at 0
  // and the result true.
  if (m_nCurrent == m_nEnd) Fill(0);
  return m_nCurrent == m_nEnd;
}

BYTE CJVArchive::ReadByte() {
  Need(1);
  return m_buffer[m_nCurrent++];
}

WORD CJVArchive::ReadWord() {
  Need(2);
  const BYTE* p = m_buffer.data() + m_nCurrent;
  m_nCurrent += 2;
  // Bytes 0x12 0x34 give 0x1234 for big-endian data and 0x3412 otherwise.
  return m_bBigEndianData ? WORD(p[0] << 8 | p[1]) : WORD(p[1] << 8 | p[0]);
}

DWORD CJVArchive::ReadDWord() {
  Need(4);
  const BYTE* p = m_buffer.data() + m_nCurrent;
  m_nCurrent += 4;
  if (m_bBigEndianData) return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | p[3];
  return DWORD(p[3]) << 24 | DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
}

void CJVArchive::WriteByte(BYTE value) {
  // The writers test the stream themselves, since Room reaches Flush, and its check, only when the
  // buffer is full.
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  Room(1);
  m_buffer[m_nCurrent++] = value;
}

void CJVArchive::WriteWord(WORD value) {
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  Room(2);
  BYTE* p = m_buffer.data() + m_nCurrent;
  m_nCurrent += 2;
  p[m_bBigEndianData ? 0 : 1] = HIBYTE(value);
  p[m_bBigEndianData ? 1 : 0] = LOBYTE(value);
}

void CJVArchive::WriteDWord(DWORD value) {
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  Room(4);
  BYTE* p = m_buffer.data() + m_nCurrent;
  m_nCurrent += 4;
  // Byte i of the value holds bits 8i to 8i+7 and big-endian data puts it at index 3-i, so
  // 0x11223344 is stored as 11 22 33 44.
  for (int i = 0; i < 4; ++i) p[m_bBigEndianData ? 3 - i : i] = BYTE(value >> (8 * i));
}

void CJVArchive::LoadBytes(BYTE* destination, std::size_t count, std::size_t piece) {
  while (count > 0) {
    // Pieces never exceed the buffer size, so Need cannot raise ERROR_INSUFFICIENT_BUFFER here; a
    // stream that ends early raises ERROR_HANDLE_EOF.
    const std::size_t n = std::min(count, piece);
    Need(n);
    std::memcpy(destination, m_buffer.data() + m_nCurrent, n);
    m_nCurrent += n;
    destination += n;
    count -= n;
  }
}

void CJVArchive::StoreBytes(const BYTE* source, std::size_t count, std::size_t piece) {
  if (!m_pStream) Raise(ERROR_HANDLE_EOF);
  if (count == 0) return;
  // Whole pieces go straight out; the remainder waits in the buffer for more.
  while (count >= piece) {
    // Bytes already waiting go out first to keep the stream in order.
    if (m_nCurrent > 0) Flush();
    std::memcpy(m_buffer.data(), source, piece);
    m_nCurrent = piece;
    Flush();
    source += piece;
    count -= piece;
  }
  // With a 1024-byte buffer and 2500 bytes, two full pieces are flushed and 452 bytes stay
  // buffered.
  Room(count);
  std::memcpy(m_buffer.data() + m_nCurrent, source, count);
  m_nCurrent += count;
}

void CJVArchive::ReadBytes(void* destination, DWORD count) {
  LoadBytes(static_cast<BYTE*>(destination), count, m_buffer.size());
}

void CJVArchive::WriteBytes(const void* source, DWORD count) {
  StoreBytes(static_cast<const BYTE*>(source), count, m_buffer.size());
}

void CJVArchive::ReadWords(WORD* destination, DWORD count) {
  // When swapping, each word passes through ReadWord to be turned. Otherwise the stream order is
  // the host's, and the bytes are copied as they are in pieces rounded down to an even size, so
  // each piece holds whole words.
  if (m_wMode & MODE_SWAP) {
    for (DWORD i = 0; i < count; ++i) destination[i] = ReadWord();
    return;
  }
  LoadBytes(reinterpret_cast<BYTE*>(destination), std::size_t(count) * 2, m_buffer.size() & ~std::size_t(1));
}

void CJVArchive::WriteWords(const WORD* source, DWORD count) {
  // The same split as ReadWords, in the storing direction.
  if (m_wMode & MODE_SWAP) {
    for (DWORD i = 0; i < count; ++i) WriteWord(source[i]);
    return;
  }
  StoreBytes(reinterpret_cast<const BYTE*>(source), std::size_t(count) * 2,
             m_buffer.size() & ~std::size_t(1));
}

void CJVArchive::ReadString(CString& text) {
  const BYTE marker = ReadByte();
  // The count is in characters for both forms: bytes for 8-bit text, UTF-16 units otherwise.
  const WORD count = ReadWord();
  if (marker == kMarkerAnsi) {
    std::string bytes(count, '\0');
    ReadBytes(bytes.data(), count);
    // The view is built from c_str, so the text ends at the first zero byte among the characters
    // read.
    text = CString::FromAnsi(std::string_view(bytes.c_str()));
    return;
  }
  std::vector<WORD> units(count);
  ReadWords(units.data(), count);
  text = CString(std::u16string(units.begin(), units.end()));
}

void CJVArchive::WriteString(const CString& text) {
  WriteUnits(text.GetString(), std::size_t(text.GetLength()));
}

void CJVArchive::WriteString(const char16_t* text) {
  WriteUnits(text, text ? std::size_t(WideLength(text)) : 0);
}

void CJVArchive::WriteUnits(const char16_t* units, std::size_t count) {
  // The length check comes before any byte is written, so a rejected string leaves the stream as
  // it was.
  if (count > kMaxStringLength) Raise(ERROR_INSUFFICIENT_BUFFER);
  WriteByte(kMarkerWide);
  WriteWord(WORD(count));
  // The units are copied into WORDs so that WriteWords applies the archive's byte order to them.
  std::vector<WORD> words(units, units + count);
  WriteWords(words.data(), DWORD(count));
}

}  // namespace StreamIO
