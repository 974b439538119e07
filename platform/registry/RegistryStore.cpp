#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/base/FileHandle.h"
#include "platform/base/FileReplacement.h"
#include "platform/base/SystemPath.h"
#include "platform/base/UserFolders.h"
#include "platform/registry/JudgedFile.h"
#include "platform/registry/ShownModes.h"
#include "platform/registry/StoreFileLock.h"
#include "platform/registry/StoreFolder.h"

namespace {

constexpr char kStoreFile[] = "registry.txt";
constexpr char kLockFile[] = "registry.lock";
// The settings file is its user's alone.
constexpr mode_t kStoreFileMode = 0600;

struct SKey {
  CString path;
  std::vector<SRegValue> values;
};

using Store = std::vector<SKey>;

bool SameName(const CString& a, const CString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < a.GetLength(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
    if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

// "A\\B\" and "A\B" name the same key.
CString NormalizeKey(const CString& path) {
  CString key = path;
  key.Trim(u'\\');
  return key;
}

// A key whose path holds a line end would break its line of the settings file, which could then
// not be read whole: no change makes one.
bool HoldsLineEnd(const CString& path) { return path.Find(u'\n') >= 0; }

bool IsBelow(const CString& path, const CString& key) {
  if (path.GetLength() <= key.GetLength() || path[key.GetLength()] != u'\\') return false;
  return SameName(path.Left(key.GetLength()), key);
}

// The settings folder, under XDG_CONFIG_HOME where that is an absolute path, else under the home
// folder's .config (UserFolders.h). Without any home folder, the bare name, which the store
// refuses as no absolute path.
std::string ConfigDir() {
  const std::string config = UserBaseFolder("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string("ZD-Zedo") : config + "/ZD-Zedo";
}

std::string Quote(const CString& text) {
  std::string out = "\"";
  for (char c : text.ToUtf8()) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Reads a quoted text starting at pos (at the opening quote); pos ends after the closing one.
bool Unquote(const std::string& line, size_t& pos, CString& text) {
  if (pos >= line.size() || line[pos] != '"') return false;
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      text = CString::FromUtf8(out);
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    switch (line[pos]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x':
        if (pos + 2 >= line.size() || !IsHexDigit(line[pos + 1]) || !IsHexDigit(line[pos + 2])) return false;
        out += char(std::strtol(line.substr(pos + 1, 2).c_str(), nullptr, 16));
        pos += 2;
        break;
      default:
        out += line[pos];
    }
  }
  return false;
}

// Adds the value of a value line to the key: a quoted name, then "=dword:" and one to eight hex
// digits, or "=sz:" and a quoted text. False, adding nothing, for any other line.
bool ParseValue(const std::string& line, SKey& key) {
  size_t pos = 0;
  SRegValue value;
  if (!Unquote(line, pos, value.name)) return false;
  if (line.compare(pos, 7, "=dword:") == 0) {
    const std::string digits = line.substr(pos + 7);
    if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
      return false;
    value.isDword = true;
    value.dword = DWORD(std::strtoul(digits.c_str(), nullptr, 16));
  } else if (line.compare(pos, 4, "=sz:") == 0) {
    pos += 4;
    if (!Unquote(line, pos, value.text) || pos != line.size()) return false;
  } else {
    return false;
  }
  key.values.push_back(std::move(value));
  return true;
}

// A line of the settings file as the user is shown it: its control characters written as \xNN and
// what is not UTF-8 as the replacement character, cut after 60 characters, for a line of a file in
// another encoding may be long and hold anything.
std::string ShownLine(const std::string& line) {
  constexpr int kLongestShown = 60;
  std::string escaped;
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      escaped += buf;
    } else {
      escaped += c;
    }
  }
  const CString shown = CString::FromUtf8(escaped);
  if (shown.GetLength() <= kLongestShown) return shown.ToUtf8();
  return shown.Left(kLongestShown).ToUtf8() + "...";
}

// Reads the text of the settings file into `store`: key lines "[path]", value lines under them
// (ParseValue) and comments, each line with blanks around it, and empty lines; CR LF line ends and
// a UTF-8 byte-order mark too. A file that holds another line, a value before any key, or text in
// another encoding cannot be read whole: empty, or why, with the first line that cannot be read.
std::string ParseStore(const std::string& bytes, Store& store) {
  constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  std::istringstream in(bytes.starts_with(kByteOrderMark) ? bytes.substr(3) : bytes);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const std::string line = raw.substr(first, raw.find_last_not_of(" \t") + 1 - first);
    if (line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      store.push_back(SKey{CString::FromUtf8(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    if (!store.empty() && ParseValue(line, store.back())) continue;
    store.clear();
    return "line " + std::to_string(number) + " is neither a key, a value nor a comment: " + ShownLine(raw);
  }
  return {};
}

// The system's text of a failed step of a save: of its errno value where the step knows one,
// else its Windows error number.
std::string ReasonOfFailure(int errnoValue, int winError) {
  if (errnoValue != 0) return std::generic_category().message(errnoValue);
  return "error " + std::to_string(winError);
}

std::mutex& ProcessLock() {
  static std::mutex lock;
  return lock;
}

// Who is told why the folder or its file is refused, or why a change could not be saved in a
// folder of the user's own: once for each text, however many values are read or written there
// afterwards; another folder, file, kept copy or reason is told too. Guarded by its own lock, for
// the notice is told after ProcessLock() is let go.
struct SRefusalNotice {
  std::mutex lock;
  std::function<void(const CString&)> notice;
  CString lastRefusal;  // what was wrong with the folder or its file at the last use, else empty
  // The last refusal was the folder's, which fails every write; a file refused is replaced.
  bool folderRefused = false;
  std::vector<CString> textsTold;  // every text told since the notice was set
  CString lastFailure;  // why the last change in a folder of the user's own was not saved, or empty
};

SRefusalNotice& Refusals() {
  static SRefusalNotice refusals;
  return refusals;
}

bool WasTold(const SRefusalNotice& refusals, const CString& text) {
  return std::find(refusals.textsTold.begin(), refusals.textsTold.end(), text) != refusals.textsTold.end();
}

// What tells the notice the text, where it was not told since the notice was set, else nothing.
// Called with the notice's lock held.
std::function<void()> TellOnce(SRefusalNotice& refusals, const CString& text) {
  if (text.IsEmpty() || !refusals.notice || WasTold(refusals, text)) return {};
  refusals.textsTold.push_back(text);
  return [notice = refusals.notice, text] { notice(text); };
}

// Notes whether this use of the store found its folder refused, or else its file (`fileRefusal`,
// empty where the file was read); what tells the notice, when that refusal was not told since the
// notice was set, else nothing.
std::function<void()> NoteFolder(const CStoreFolder& folder, const CString& fileRefusal) {
  SRefusalNotice& refusals = Refusals();
  std::lock_guard<std::mutex> guard(refusals.lock);
  refusals.lastRefusal = folder.IsRefused() ? folder.RefusalText() : fileRefusal;
  refusals.folderRefused = folder.IsRefused();
  return TellOnce(refusals, refusals.lastRefusal);
}

// Notes why a change in the user's own folder was not saved (empty: it was saved, or needed no
// saving); what tells the notice, when that was not told since the notice was set, else nothing.
std::function<void()> NoteChangeFailure(const CString& failure) {
  SRefusalNotice& refusals = Refusals();
  std::lock_guard<std::mutex> guard(refusals.lock);
  refusals.lastFailure = failure;
  return TellOnce(refusals, failure);
}

// Notes that a change was saved without the store's lock, which the file system grants none of
// (`unlocked`, empty where the lock was held); what tells the notice, where that was not told
// since the notice was set, else nothing.
std::function<void()> NoteSavedWithoutLock(const CString& unlocked) {
  SRefusalNotice& refusals = Refusals();
  std::lock_guard<std::mutex> guard(refusals.lock);
  return TellOnce(refusals, unlocked);
}

// Runs one use of the store under ProcessLock(), then tells the refusal notice when `use` asked
// for it: only once the store is let go, for the notice may show a box, and whatever runs
// meanwhile may use the store.
template <class F>
auto UseStore(F&& use) {
  std::function<void()> tell;
  auto result = [&] {
    std::lock_guard<std::mutex> guard(ProcessLock());
    return use(tell);
  }();
  if (tell) tell();
  return result;
}

// The largest settings file the store writes, and reads: far beyond the settings of the program,
// and small enough to be read whole at once. A larger file is not the store's, and reading it
// would take the time and memory of the whole of it.
constexpr std::size_t kLargestStoreFile = std::size_t(8) << 20;
constexpr char kTooLarge[] = "it is larger than 8 MiB, the most a settings file may hold";
constexpr char kTooLargeToSave[] =
    "the settings would be larger than 8 MiB, the most a settings file may hold";

// Whether the open file is larger than the store's largest.
bool IsTooLarge(int fd) {
  struct stat info {};
  return fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > off_t(kLargestStoreFile);
}

// What a read of the settings file whole found besides its bytes: more than the store's largest
// file (with at most its first bytes read), or a read that failed, with its errno value.
struct SWholeRead {
  bool tooLarge = false;
  int error = 0;
};

// Reads the open file whole into `bytes`. A read that fails is no end of the file: a failing
// disk or a network file system may fail any read, the first or one part way.
SWholeRead ReadWhole(int fd, std::string& bytes) {
  if (IsTooLarge(fd)) return {true, 0};
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {false, errno};
    if (got == 0) return {};
    bytes.append(block, std::size_t(got));
    if (bytes.size() > kLargestStoreFile) return {true, 0};
  }
}

// A version of the store's file as it was read: its stamp, the store it holds and, where it was
// not read since it fails the judgement of a file of the folder (JudgedFile.h), or could not be
// read whole, what the user is told of it.
struct SStoreVersion {
  SNameStamp stamp;
  Store store;
  CString refusal;
  // The file passed its judgement but could not be opened or read whole (no permission to read
  // it, a read that failed, a way of links that ends before it): it holds settings that nobody
  // could tell, so no change replaces it, and it is read again at the next use, since what kept
  // it from being read may pass.
  bool unreadable = false;
};

// Reads the file that passed its judgement whole into `bytes`, as ReadWhole; the error is also
// that which kept it from being opened, or ended the way to it. A file gone since it was looked at
// is no more there than one never made.
SWholeRead ReadJudged(const CJudgedFile& file, std::string& bytes) {
  if (file.WayError() != 0) return {false, file.WayError()};
  if (file.Fd() < 0) return {false, file.OpenError() == ENOENT ? 0 : file.OpenError()};
  return ReadWhole(file.Fd(), bytes);
}

SStoreVersion Load(const CStoreFolder& folder) {
  SStoreVersion version;
  const CJudgedFile file(folder.Fd(), kStoreFile, O_RDONLY, SAccountFiles::System(), kLockFile);
  version.stamp = file.Stamp();
  std::string refusal = file.Refusal();
  std::string bytes;
  if (refusal.empty()) {
    const SWholeRead read = ReadJudged(file, bytes);
    if (read.tooLarge) {
      refusal = kTooLarge;
    } else if (read.error != 0) {
      version.refusal = folder.UnreadableText(kStoreFile, std::generic_category().message(read.error));
      version.unreadable = true;
      return version;
    }
  }
  if (!refusal.empty()) {
    version.refusal = folder.FileRefusalText(kStoreFile, refusal);
    // A refused file of the user's own may hold settings the user has nowhere else: it is kept
    // beside now, before a change replaces it, and the user is told where.
    const SSetAside aside = SetAsideJudged(folder.Fd(), kStoreFile, file, true);
    if (!aside.keptAs.empty()) {
      version.refusal = folder.FileKeptText(kStoreFile, refusal, aside.keptAs);
      version.stamp = {};
    }
    return version;
  }
  // Settings read in part would be taken for all of them, and a change would save them so.
  if (const std::string unread = ParseStore(bytes, version.store); !unread.empty()) {
    version.refusal = folder.UnreadableText(kStoreFile, unread);
    version.unreadable = true;
  }
  return version;
}

// Replaces the store's file as every saved file is replaced: the new version reaches the disk
// under a name nothing else can stand in for and only then takes the file's name, so that a
// crash or a killed write leaves one whole version or the other, and nothing a later write
// would trust. Empty, or the system's text of the step that failed.
std::string Save(const CStoreFolder& folder, const Store& store) {
  std::ostringstream text;
  text << "; ZD-Zedo per-user settings\n";
  for (const SKey& key : store) {
    text << '[' << key.path.ToUtf8() << "]\n";
    for (const SRegValue& value : key.values) {
      text << Quote(value.name);
      if (value.isDword) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "=dword:%08x", value.dword);
        text << buf;
      } else {
        text << "=sz:" << Quote(value.text);
      }
      text << '\n';
    }
  }
  const std::string data = text.str();
  // What the store writes it must be able to read.
  if (data.size() > kLargestStoreFile) return kTooLargeToSave;
  // What fails the judgement of a file of the folder goes, a link as a link: the user's own file
  // takes its name, and no planted link leads the save onto a file of somebody else's. A file of
  // the user's own is kept beside (JudgedFile.h).
  const CJudgedFile current(folder.Fd(), kStoreFile, O_RDONLY, SAccountFiles::System(), kLockFile);
  const bool setAside = current.IsRefused() || IsTooLarge(current.Fd());
  // A file that the store would refuse at its next read for the mode it is shown with would be
  // kept beside then, and made again at every save.
  if (setAside || !current.IsThere())
    if (std::string why = WhyNewFilesWouldBeRefused(folder.Fd(), SAccountFiles::System()); !why.empty())
      return why;
  if (setAside)
    if (const int error = SetAsideJudged(folder.Fd(), kStoreFile, current).error)
      return std::generic_category().message(error);
  // The file is replaced where the judgement found it, through the way it judged; an entry set
  // aside has given way to the user's own file in the folder itself. The settings file is the
  // user's alone, whatever mode the file it replaces shows (a file system that keeps no modes
  // may show every file writable by all, and pass a change of mode on) and whatever the umask.
  if (!setAside && current.WayError() != 0) return std::generic_category().message(current.WayError());
  CFileReplacement replacement(setAside ? folder.Fd() : current.FileFolderFd(),
                               setAside ? std::string(kStoreFile) : current.FileName(),
                               FromSystemPath(folder.PathOf(kStoreFile)), kStoreFileMode);
  CFileHandle file;
  if (const int error = replacement.OpenTemp(file, CFileHandle::ACCESS_WRITE, 0))
    return ReasonOfFailure(replacement.GetSystemError(), error);
  int done = 0;
  if (const int error = file.Write(data.data(), int(data.size()), done)) return ReasonOfFailure(errno, error);
  if (done != int(data.size())) return "not all of it could be written";
  if (const int error = file.Close()) return ReasonOfFailure(errno, error);
  if (const int error = replacement.Commit()) return ReasonOfFailure(replacement.GetSystemError(), error);
  return {};
}

// The stamp of the store's file: every change replaces the file, and a name that comes to lead
// to another file, a link in the place of a file, changes it too.
SNameStamp StampOf(const CStoreFolder& folder) {
  if (!folder.IsTrusted()) return {};
  return StampOfName(folder.Fd(), kStoreFile);
}

// The store as last read or written by this process, with what the user is told where the file
// was not read. Start-up reads the settings many times; while the file keeps its stamp they are
// served from here instead of locking and parsing the file again. Guarded by ProcessLock().
struct SStoreCache {
  bool valid = false;
  std::string file;
  SStoreVersion version;
};

SStoreCache& Cache() {
  static SStoreCache cache;
  return cache;
}

bool CacheHolds(const std::string& file, const SNameStamp& stamp) {
  const SStoreCache& cache = Cache();
  return cache.valid && cache.file == file && cache.version.stamp == stamp && !cache.version.unreadable;
}

void Remember(const std::string& file, SStoreVersion version) {
  SStoreCache& cache = Cache();
  cache.valid = true;
  cache.file = file;
  cache.version = std::move(version);
}

// The verdict on the store's folder, judged again only when the folder or the account files
// change. Guarded by ProcessLock().
CFolderVerdictCache& Verdicts() {
  static CFolderVerdictCache verdicts(SAccountFiles::System());
  return verdicts;
}

template <class TStore>
auto FindKey(TStore& store, const CString& path) -> decltype(&store.front()) {
  for (auto& key : store)
    if (SameName(key.path, path)) return &key;
  return nullptr;
}

template <class TKey>
auto FindValue(TKey* key, const CString& name) -> decltype(&key->values.front()) {
  if (!key) return nullptr;
  for (auto& value : key->values)
    if (SameName(value.name, name)) return &value;
  return nullptr;
}

// The current store, from the cache while the file keeps its stamp, and whether it holds the
// settings read whole (else none: the folder was refused, or the file could not be read). A file
// refused as unfit holds no settings of the user's, and the next change replaces it: it reads as
// an empty store, whose values are missing. A writer replaces the file whole by renaming, so the
// stamp seen without the file lock names a complete version. A folder that is not the user's own
// holds no settings of the user's.
template <class F>
auto Read(F&& reader) {
  const std::string dir = ConfigDir();
  const std::string file = dir + "/" + kStoreFile;
  return UseStore([&](std::function<void()>& tell) {
    const CStoreFolder folder(dir, Verdicts());
    if (!CacheHolds(file, StampOf(folder))) {
      if (folder.IsTrusted()) {
        CStoreFileLock lock(folder.Fd(), kLockFile);
        Remember(file, Load(folder));
      } else {
        Remember(file, SStoreVersion{});
      }
    }
    tell = NoteFolder(folder, Cache().version.refusal);
    return reader(std::as_const(Cache().version.store), !folder.IsRefused() && !Cache().version.unreadable);
  });
}

// Runs a change on the store in its trusted folder; the store file is replaced only when the
// change asks for it (returns true) and is written completely. `failure` tells why a change was
// not saved, naming the folder, the file and the system's reason; `tellFileRefusal` tells why the
// file found there was not read, where it was not; `unlocked` tells that the change was saved
// without the store's lock, where the file system grants none.
template <class F>
bool ChangeInFolder(const CStoreFolder& folder, const std::string& file, F&& change, CString& failure,
                    std::function<void()>& tellFileRefusal, CString& unlocked) {
  CStoreFileLock lock(folder.Fd(), kLockFile);
  if (lock.Failed()) {
    failure = folder.NotSavedText(lock.FailedStep(), lock.Reason());
    return false;
  }
  if (!CacheHolds(file, StampOf(folder))) Remember(file, Load(folder));
  tellFileRefusal = NoteFolder(folder, Cache().version.refusal);
  // What could not be read whole is replaced neither by what was read of it nor by nothing.
  if (Cache().version.unreadable) {
    failure = Cache().version.refusal;
    return false;
  }
  Store store = Cache().version.store;
  if (!change(store)) return false;
  if (const std::string reason = Save(folder, store); !reason.empty()) {
    failure = folder.NotSavedText(std::string(kStoreFile) + " cannot be replaced", reason);
    return false;
  }
  Remember(file, SStoreVersion{StampOf(folder), std::move(store), CString(), false});
  if (!lock.NoLockReason().empty()) unlocked = folder.SavedWithoutLockText(kLockFile, lock.NoLockReason());
  return true;
}

// Runs a change on the store, in a folder of the user's own alone.
template <class F>
bool Change(F&& change) {
  const std::string dir = ConfigDir();
  return UseStore([&](std::function<void()>& tell) {
    const CStoreFolder folder = CStoreFolder::Made(dir, Verdicts());
    if (!folder.IsTrusted()) {
      tell = NoteFolder(folder, CString());
      return false;
    }
    CString failure;
    CString unlocked;
    std::function<void()> tellFileRefusal;
    const bool changed =
        ChangeInFolder(folder, dir + "/" + kStoreFile, change, failure, tellFileRefusal, unlocked);
    tell = [tellFileRefusal, tellFailure = NoteChangeFailure(failure),
            tellUnlocked = NoteSavedWithoutLock(unlocked)] {
      for (const auto& told : {tellFileRefusal, tellFailure, tellUnlocked})
        if (told) told();
    };
    return changed;
  });
}

SKey& CreateKey(Store& store, const CString& path) {
  if (SKey* key = FindKey(store, path)) return *key;
  store.push_back(SKey{path, {}});
  return store.back();
}

// Replaces the value of the same name, of either type, or adds it after the others.
void PutValue(SKey& key, SRegValue value) {
  if (SRegValue* old = FindValue(&key, value.name)) {
    value.name = old->name;
    *old = std::move(value);
  } else {
    key.values.push_back(std::move(value));
  }
}

}  // namespace

std::string RegStoreFilePath() { return ConfigDir() + "/" + kStoreFile; }

void SetRegStoreRefusalNotice(std::function<void(const CString& text)> notice) {
  SRefusalNotice& refusals = Refusals();
  std::lock_guard<std::mutex> guard(refusals.lock);
  refusals.notice = std::move(notice);
  refusals.textsTold.clear();
}

bool RegStoreRefusalWasTold() {
  SRefusalNotice& refusals = Refusals();
  std::lock_guard<std::mutex> guard(refusals.lock);
  if (refusals.folderRefused) return WasTold(refusals, refusals.lastRefusal);
  return !refusals.lastFailure.IsEmpty() && WasTold(refusals, refusals.lastFailure);
}

CString RegStoreRefusalText() {
  SRefusalNotice& refusals = Refusals();
  std::lock_guard<std::mutex> guard(refusals.lock);
  if (refusals.folderRefused || refusals.lastFailure.IsEmpty()) return refusals.lastRefusal;
  return refusals.lastFailure;
}

bool RegKeyExists(const CString& keyPath) {
  const CString path = NormalizeKey(keyPath);
  return Read([&](const Store& store, bool) {
    for (const SKey& key : store)
      if (SameName(key.path, path) || IsBelow(key.path, path)) return true;
    return false;
  });
}

bool RegCreateKey(const CString& keyPath) {
  const CString path = NormalizeKey(keyPath);
  // An existing key is only opened: the store is not written again (each write is synced).
  if (Read([&](const Store& store, bool) { return FindKey(store, path) != nullptr; })) return true;
  if (HoldsLineEnd(path)) return false;
  return Change([&](Store& store) {
    CreateKey(store, path);
    return true;
  });
}

SRegGet RegGetString(const CString& keyPath, const CString& name, CString& value) {
  const CString path = NormalizeKey(keyPath);
  return Read([&](const Store& store, bool read) {
    const SRegValue* found = FindValue(FindKey(store, path), name);
    if (!found || found->isDword) return SRegGet{read ? SRegGet::kMissing : SRegGet::kNotRead};
    value = found->text;
    return SRegGet{SRegGet::kFound};
  });
}

SRegGet RegGetDword(const CString& keyPath, const CString& name, DWORD& value) {
  const CString path = NormalizeKey(keyPath);
  return Read([&](const Store& store, bool read) {
    const SRegValue* found = FindValue(FindKey(store, path), name);
    if (!found || !found->isDword) return SRegGet{read ? SRegGet::kMissing : SRegGet::kNotRead};
    value = found->dword;
    return SRegGet{SRegGet::kFound};
  });
}

bool RegSetString(const CString& keyPath, const CString& name, const CString& value) {
  return RegSetValues(keyPath, {SRegValue::String(name, value)});
}

bool RegSetDword(const CString& keyPath, const CString& name, DWORD value) {
  return RegSetValues(keyPath, {SRegValue::Dword(name, value)});
}

bool RegSetValues(const CString& keyPath, const std::vector<SRegValue>& values) {
  const CString path = NormalizeKey(keyPath);
  if (HoldsLineEnd(path)) return false;
  return Change([&](Store& store) {
    SKey& key = CreateKey(store, path);
    for (const SRegValue& value : values) PutValue(key, value);
    return true;
  });
}

bool RegDeleteValue(const CString& keyPath, const CString& name) {
  const CString path = NormalizeKey(keyPath);
  return Change([&](Store& store) {
    SKey* key = FindKey(store, path);
    if (!key) return false;
    return std::erase_if(key->values, [&](const SRegValue& v) { return SameName(v.name, name); }) > 0;
  });
}

std::vector<CString> RegEnumValueNames(const CString& keyPath) {
  const CString path = NormalizeKey(keyPath);
  return Read([&](const Store& store, bool) {
    std::vector<CString> names;
    if (const SKey* key = FindKey(store, path))
      for (const SRegValue& value : key->values) names.push_back(value.name);
    return names;
  });
}
