/*
 * Reads and writes project images: a magic string, four product-version words, the format version,
 * the measurement list and, for a whole project, the summary settings. Reading fills a separate
 * image first, and only a fully read image is swapped into the document or merged into the list,
 * under the document's lock. Opening reads the new file before asking to save and close the
 * current project. Saving writes through a file replacement that is committed only after the
 * archive was closed.
 */
#include <algorithm>

#include "appbase/LoadStringOrPlaceholder.h"
#include "appbase/Registry.h"
#include "device/FileVersionInfo.h"
#include "device/streamio/FileStream.h"
#include "device/streamio/JVArchive.h"
#include "document/ProjectArchiveBuffer.h"
#include "document/ZedoDoc.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "platform/base/FileReplacement.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"

namespace {

constexpr const char16_t* kProjectsPathValue = u"ProjectsPath";
// As the archive opens a file it stores to.
constexpr DWORD kProjectFileFlags = StreamIO::OPEN_READ | StreamIO::OPEN_WRITE | StreamIO::OPEN_SHARE_READ;

int ShowBox(const CString& text, UINT type) { return MessageBox(nullptr, text, u"ZD-Zedo", type); }

int ShowBox(UINT id, UINT type) { return ShowBox(LoadStringOrPlaceholder(id), type); }

// Takes the later of the last '/' and '\\', so either separator counts; -1 when the path has
// neither.
int SeparatorPos(const CString& path) { return std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\')); }

}  // namespace

bool CZedoDoc::WriteProject(StreamIO::CJVArchive& archive, const std::vector<BYTE>* selection) {
  CFileVersionInfo version;
  version.CreateFromModule(nullptr);
  archive.WriteString(kMagic);
  // The reader skips these four words; only the format version after them is used.
  for (int part = 3; part >= 0; --part) archive.WriteWord(version.GetProductVersionPart(part));
  archive.WriteWord(kFormatVersion);
  m_wFormatVersion = kFormatVersion;
  CSingleLock lock(m_lock);
  m_list.Serialize(archive, kFormatVersion, selection);
  // With a selection, the image ends with the chosen measurements, as pasted blocks expect.
  if (!selection) m_summary.Serialize(archive, kFormatVersion);
  return true;
}

bool CZedoDoc::ReadImage(StreamIO::CJVArchive& archive, SImage& image) {
  CString magic;
  archive.ReadString(magic);
  // A wrong magic string raises the invalid-data file error, which OnFileOpen reports as not a
  // project and a paste turns into false.
  if (magic != kMagic) ThrowFileException(ERROR_INVALID_DATA, CString());
  for (int part = 0; part < 4; ++part) archive.ReadWord();
  image.version = archive.ReadWord();
  // Versions up to kFormatVersion (2) are read; a newer image is refused with a message before its
  // list is touched.
  if (image.version > kFormatVersion) {
    ShowBox(IDS_NEWER_FORMAT, MB_OK | MB_ICONERROR);
    return false;
  }
  image.list.Serialize(archive, image.version);
  return true;
}

void CZedoDoc::ApplyImage(SImage& image) {
  CSingleLock lock(m_lock);
  // The swap leaves the old list in the image, which the caller drops with it.
  m_list.Swap(image.list);
  m_summary.ClearEntries();
  // Only images of format version 2 and above carry summary settings.
  if (image.hasSummary) m_summary.Apply(image.summary);
  m_wFormatVersion = image.version;
}

bool CZedoDoc::MergeImage(SImage& image) {
  CSingleLock lock(m_lock);
  if (m_list.HasMeasurements() && image.list.HasMeasurements()) {
    // Every incoming record must share the first current record's load limit: a list at 5000 with
    // one pasted record at 10000 shows the warning and merges nothing. The check is skipped when
    // either side is empty.
    const std::int32_t limit = m_list.GetRecord(0)->device.nLoadLimit;
    for (int i = 0; i < image.list.GetCount(); ++i) {
      if (image.list.GetRecord(i)->device.nLoadLimit != limit) {
        ShowBox(IDS_OTHER_LOAD_LIMIT, MB_OK | MB_ICONWARNING);
        return false;
      }
    }
  }
  m_list.TakeOver(image.list);
  m_wFormatVersion = image.version;
  return true;
}

bool CZedoDoc::ReadWholeImage(StreamIO::CJVArchive& archive, SImage& image) {
  if (!ReadImage(archive, image)) return false;
  if (image.version > 1) {
    image.summary = CSummaryData::Read(archive);
    image.hasSummary = true;
  }
  return true;
}

void CZedoDoc::CheckImageEnd(StreamIO::CJVArchive& archive) {
  if (!archive.IsAtEnd()) ThrowFileException(ERROR_INVALID_DATA, CString());
}

bool CZedoDoc::ReadProject(StreamIO::CJVArchive& archive, bool merge) {
  SImage image;
  // A merge reads the list only and leaves any summary in the file unread.
  if (merge) return ReadImage(archive, image) && MergeImage(image);
  if (!ReadWholeImage(archive, image)) return false;
  ApplyImage(image);
  return true;
}

void CZedoDoc::CloseProject() {
  {
    CSingleLock lock(m_lock);
    m_list.Clear();
  }
  m_strPath.Empty();
  m_bModified = false;
  UpdateAllViews(nullptr, -1);
}

bool CZedoDoc::QuerySave() {
  if (m_bModified && HasMeasurements()) {
    const int answer = ShowBox(IDS_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Any answer other than yes or no cancels, and the project stays open.
    if (answer != IDYES && answer != IDNO) return false;
    if (answer == IDYES && !Save()) return false;
  }
  CloseProject();
  return true;
}

void CZedoDoc::RememberFolder(const CString& path) {
  const int slash = SeparatorPos(path);
  // E.g. "C:\data\run" stores "C:\data"; a bare file name stores nothing.
  if (slash >= 0) CRegistry(kSettingsKey).WriteString(kProjectsPathValue, path.Left(slash));
}

bool CZedoDoc::OnFileOpen(const CString& path) {
  CString file = path;
  if (file.IsEmpty() && !AskProjectPath(true, file)) return false;
  RememberFolder(file);
  // The whole file is read before the current project is closed, so that a file that cannot be
  // read costs nothing.
  SImage image;
  try {
    StreamIO::CJVArchive archive(file, StreamIO::CJVArchive::MODE_LOAD, kProjectArchiveBuffer);
    if (!ReadWholeImage(archive, image)) return false;
    archive.Close();
  } catch (const CFileException&) {
    ShowBox(IDS_NOT_A_PROJECT, MB_OK | MB_ICONERROR);
    return false;
  }
  // Asked only after the file was read; cancelling drops the image and keeps the current project.
  if (!QuerySave()) return false;
  ApplyImage(image);
  // The freshly opened project counts as unmodified, although ApplyImage replaced the list.
  m_bModified = false;
  m_strPath = file;
  UpdateAllViews(nullptr, -1);
  return true;
}

bool CZedoDoc::Save() { return m_strPath.IsEmpty() ? OnFileSaveAs() : SaveToPath(m_strPath); }

bool CZedoDoc::OnFileSaveAs() {
  // Proposes the file name without its extension, or "Unnamed" for an unsaved project with
  // measurements.
  CString file = GetTitle(true);
  if (!AskProjectPath(false, file)) return false;
  if (!SaveToPath(file)) return false;
  m_strPath = file;
  RememberFolder(file);
  return true;
}

bool CZedoDoc::SaveToPath(const CString& path) {
  if (path.IsEmpty()) return false;
  // Written beside the old file and put in its place only when complete and on the disk, so
  // that neither a failed save nor a power cut damages the project already there.
  CFileReplacement replacement(path);
  try {
    // An unusable target fails before anything is written.
    if (const int error = replacement.GetTargetError()) ThrowFileException(error, path);
    auto file = std::make_unique<StreamIO::CFileStream>();
    file->OpenReplacement(replacement, kProjectFileFlags);
    StreamIO::CJVArchive archive(std::move(file), 0, kProjectArchiveBuffer);
    WriteProject(archive, nullptr);
    archive.Close();
    if (const int error = replacement.Commit()) ThrowFileException(error, path);
  } catch (const CFileException& e) {
    // The user knows the file by the name chosen, not by the temporary one the bytes went to.
    ShowBox(CFileException(e.m_lOsError, path).GetErrorMessage(), MB_OK | MB_ICONERROR);
    return false;
  }
  m_bModified = false;
  return true;
}
