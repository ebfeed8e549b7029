// Unlock, reorganise, backup and restore over the dictionary's data files.
#include "utility/data_maintenance.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/index_check.h"
#include "data/record_buffers.h"
#include "format/clock.h"
#include "format/date_display.h"
#include "format/dates.h"
#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/folders.h"
#include "platform/file_lock.h"
#include "platform/native_file.h"
#include "utility/status_popup.h"

namespace rt {

namespace {

constexpr uint16_t kKindBase = 1;
constexpr uint16_t kKindData = 2;
constexpr uint16_t kKindIndex = 3;
constexpr uint16_t kKindWork = 5;
constexpr char kDeleted = 27;
constexpr uint16_t kSkippedAttributes = 0x14;  // folders and system entries
constexpr char kLockExtension[] = "lock";
constexpr char kWorkFolder[] = "~WORK";
constexpr char kOpenHere[] = ": the file is open in this run";
constexpr char kInUse[] = ": another process is using the file";

const DataStoreMaintenance* g_store = nullptr;  // null: the native files

std::string PathOf(uint16_t file, uint16_t kind) {
  AreaMark mark;
  return StringOf(filePath(file, kind));
}

std::string LockPath(uint16_t file) {
  return PathOf(file, kKindBase) + "." + kLockExtension;
}

Code Refuse(Code code, const std::string& text) {
  return SetErrorText(code, TextOf(text), false);
}

// 175 naming the file when this process has it open.
Code RefuseOpenHere(uint16_t file) {
  return fileIsOpen(file) ? Refuse(err::PermissionDenied, PathOf(file, kKindData) + kOpenHere) : 0;
}

// RefuseOpenHere, and 175 when another live process holds the data file
// locked; a lock file nobody stands behind is no use.
Code RefuseInUse(uint16_t file) {
  if (Code code = RefuseOpenHere(file)) return code;
  const std::string data = PathOf(file, kKindData);
  return platform::FileLocked(data) ? Refuse(err::PermissionDenied, data + kInUse) : 0;
}

// The rebuild's paths, and putting the old data file back after a failure.
struct Rebuild {
  uint16_t file;
  std::string data, index, work;

  // The old file takes the new one's place in one step, while the new one
  // is still locked; when even that fails the work copy stays, and the next
  // run refuses to start over it.
  Code RollBack(Code code) const {
    platform::ReplaceFile(work, data);
    closeFile(file);
    platform::RemoveFile(index);
    std::string problem;
    rebuildIndex(file, &problem);
    return code;
  }
};

// Writes the live records of the work copy one after the other into the
// new data file, which the caller holds open and locked. The records go
// through a stream of their own: the engine writes each record through to
// the file at once, which a whole file need not pay for.
Code CopyRecords(const Rebuild& r, RebuildProgress progress) {
  std::FILE* in = platform::OpenFile(r.work, platform::OpenMode::Read);
  if (in == nullptr) return Refuse(err::FileIO, r.work);
  std::FILE* out = platform::OpenFile(r.data, platform::OpenMode::ReadWrite);
  if (out == nullptr) {
    std::fclose(in);
    return Refuse(err::DiskWriteError, r.data);
  }
  const uint16_t length = recordLength(r.file);
  std::vector<char> record(length);
  uint32_t count = 0;
  uint64_t position = 0;
  Code code = 0;
  for (;;) {
    const size_t got = std::fread(record.data(), 1, length, in);
    if (got == 0 && !std::ferror(in)) break;
    if (got != length) {
      code = Refuse(err::FileIO, r.work);
      break;
    }
    AreaMark mark;
    const TextSlice bytes = MakeText(record.data(), length);
    count++;
    if (progress != nullptr) progress(count, position, keyValue(r.file, 1, bytes));
    position += length;
    if (record[0] == kDeleted) continue;
    if (std::fwrite(record.data(), 1, length, out) != length) {
      code = SetErrorText(err::DiskWriteError, keyValue(r.file, 1, bytes), false);
      break;
    }
  }
  std::fclose(in);
  if (std::fclose(out) != 0 && code == 0) code = Refuse(err::DiskWriteError, r.data);
  return code;
}

void RemoveLockFile(uint16_t file) {
  const std::string lock = LockPath(file);
  if (platform::Exists(lock)) platform::RemoveFile(lock);
}

bool DataFileExists(uint16_t file) {
  return platform::Exists(PathOf(file, kKindData));
}

// The names of a folder's entries that a backup or restore copies.
std::vector<std::string> CopiedNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : platform::ListFiles(folder + "\\*.*")) {
    const auto status = platform::StatFile(folder + "\\" + name);
    if (!status || (status->attributes & kSkippedAttributes)) continue;
    AreaMark mark;
    const TextSlice extension = PathParts(TextOf(name), part::Extension);
    if (CompareText(CaseText(extension, 1), T("LOCK")) == 0) continue;
    names.push_back(name);
  }
  return names;
}

// Removes the work folder and whatever an earlier run left in it.
void RemoveWorkFolder(const std::string& work) {
  for (const std::string& name : platform::ListFiles(work + "\\*.*")) {
    platform::RemoveFile(work + "\\" + name);
  }
  platform::RemoveFolder(work);
}

// True when the folder holds the data file of at least one dictionary file.
bool HoldsDataFiles(const std::string& folder) {
  for (uint8_t f = 1; f <= fileCount(); f++) {
    AreaMark mark;
    const TextSlice name = PathParts(filePath(f, kKindData), part::Name | part::Extension);
    if (platform::Exists(folder + "\\" + StringOf(name))) return true;
  }
  return false;
}

// The latest write date (yyyymmdd) of the files.
int32_t NewestDate(const std::string& folder, const std::vector<std::string>& names) {
  int32_t newest = 0;
  for (const std::string& name : names) {
    AreaMark mark;
    const int32_t date = FileTime(TextOf(folder + "\\" + name), filetime::Write, filetime::Date);
    if (date > newest) newest = date;
  }
  return newest;
}

bool ConfirmRestore(const std::string& backup, const std::vector<std::string>& names) {
  AreaMark mark;
  const TextSlice date = DateDisplay(DateFromNumber(NewestDate(backup, names)), 2);
  const TextSlice question = ConcatText(
      JoinText(MessageText(T("0123 Replace the data files with the backup last written on")),
               T(" "), date),
      T("?"));
  return AskYesNo(question, true);
}

// The folder of the data files: that of the first file, against the current
// folder when relative.
std::string DataFolder() {
  AreaMark mark;
  TextSlice folder = PathParts(filePath(1, kKindData), part::DriveFolder);
  if (folder.is_error() || folder.empty()) return StringOf(CurrentFolder());
  if (PathParts(folder, part::Drive).empty() && folder.ptr[0] != '\\') {
    folder = JoinPath(CurrentFolder(), folder);
  }
  return StringOf(folder);
}

}  // namespace

Code rebuildDataFile(uint16_t file, RebuildProgress progress) {
  if (Code code = checkField(file, 65535)) return code;
  if (!DataFileExists(file)) return 0;
  if (Code code = RefuseInUse(file)) return code;
  const Rebuild r{file, PathOf(file, kKindData), PathOf(file, kKindIndex), PathOf(file, kKindWork)};
  if (platform::Exists(r.work)) return Refuse(err::FileExist, r.work);
  RemoveLockFile(file);
  if (!platform::RenameFile(r.data, r.work)) return Refuse(err::Any, r.data);
  platform::RemoveFile(r.index);
  // The exclusive opening makes the empty data file and holds the locks
  // until the new file and its index are whole.
  Code code = openFile(file, fileopen::kExclusive | fileopen::kDataOnly);
  if (code >= filestatus::kCleared) return r.RollBack(code);
  code = CopyRecords(r, progress);
  if (code != 0) return r.RollBack(code);
  std::string problem;
  if ((code = rebuildIndex(file, &problem)) != 0) {
    return r.RollBack(Refuse(code, problem.empty() ? r.index : problem));
  }
  if ((code = closeFile(file)) != 0) return r.RollBack(code);
  platform::RemoveFile(r.work);
  return 0;
}

Code copyDataFolder(bool restore) {
  AreaMark mark;
  const std::string data = DataFolder();
  if (data.empty()) return SetErrorText(err::FileNotFound, T(""), false);
  for (uint8_t f = 1; f <= fileCount(); f++) {
    if (Code code = DataFileExists(f) ? RefuseInUse(f) : 0) return code;
  }
  std::string backup;
  if (Code code = backupFolder(restore, &backup)) return code;
  const std::string& from = restore ? backup : data;
  const std::string& to = restore ? data : backup;
  const std::vector<std::string> names = CopiedNames(from);
  const std::string work = to + "\\" + kWorkFolder;
  RemoveWorkFolder(work);
  if (!platform::MakeFolder(work)) return Refuse(err::Any, work);
  for (const std::string& name : names) {
    if (Code code = CopyFile(TextOf(from + "\\" + name), TextOf(work + "\\" + name))) {
      RemoveWorkFolder(work);
      return code;
    }
  }
  for (const std::string& name : names) {
    if (!platform::ReplaceFile(work + "\\" + name, to + "\\" + name)) {
      RemoveWorkFolder(work);
      return Refuse(err::Any, to + "\\" + name);
    }
  }
  RemoveWorkFolder(work);
  return 0;
}

Code backupFolder(bool restore, std::string* folder) {
  AreaMark mark;
  *folder = StringOf(FolderOf(folder::Backup));
  if (folder->empty()) return SetErrorText(err::FileNotFound, T(""), false);
  if (!restore) return platform::Exists(*folder) ? 0 : MakeFolders(TextOf(*folder));
  if (!HoldsDataFiles(*folder)) return Refuse(err::FileNotFound, *folder);
  return ConfirmRestore(*folder, CopiedNames(*folder)) ? 0 : err::UserCanceled;
}

uint16_t backupDue() {
  AreaMark mark;
  const TextSlice folder = FolderOf(folder::Backup);
  if (!FileExists(folder)) {
    MakeFolders(folder);
    return 1;
  }
  const TextSlice names = ListFileNames(JoinPath(folder, T("*.FD")));
  if (names.is_error()) return 1;
  const int32_t today = Today();
  TextSlice rest = names;
  for (uint16_t i = ListCount(names, '\0'); i > 0; i--) {
    const TextSlice path = JoinPath(folder, MakeText(rest.ptr, ListSeparatorPos(rest, '\0')));
    // A copy keeps its source's write time; the time it was put in the
    // backup folder is its birth (or status change) time.
    if (FileTime(path, filetime::Write, filetime::Date) == today ||
        FileTime(path, filetime::Creation, filetime::Date) == today) {
      return 0;
    }
    rest = ListRest(rest, '\0');
  }
  return 1;
}

void InstallDataStoreMaintenance(const DataStoreMaintenance* store) {
  g_store = store;
}

Code runDataMaintenance(uint16_t bits) {
  using namespace maintain;
  if ((bits & kBackup) && (bits & kRestore)) {
    return SetErrorText(err::BadInputData, T("Backup,Restore"), false);
  }
  const DataStoreMaintenance* store = g_store;
  Code code = 0;
  for (uint8_t f = 1; f <= fileCount() && code == 0; f++) {
    if (store == nullptr && !DataFileExists(f)) continue;
    {
      AreaMark mark;
      showStatus(filePath(f, kKindBase));
    }
    // A store's own operations refuse a file another process is using.
    code = store != nullptr ? RefuseOpenHere(f) : RefuseInUse(f);
    if (code == 0 && (bits & kUnlock) && store == nullptr) RemoveLockFile(f);
    if (code == 0 && (bits & kReorganise)) {
      code = store != nullptr ? store->reorganise(f) : rebuildDataFile(f, nullptr);
    }
  }
  const bool restore = (bits & kRestore) != 0;
  if (code == 0 && (bits & (kBackup | kRestore))) {
    if (store == nullptr) {
      code = copyDataFolder(restore);
    } else {
      std::string folder;
      code = backupFolder(restore, &folder);
      if (code == 0) code = restore ? store->restore(folder) : store->backup(folder);
    }
  }
  hideStatus();
  return code;
}

}  // namespace rt
