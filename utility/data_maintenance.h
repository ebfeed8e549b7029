// Data maintenance: removing stale lock files, rebuilding data files with a
// fresh index, and copying the data folder to the backup folder and back.
//
// The files worked on are the dictionary's, in number order; a file whose
// data file does not exist yet is skipped. A file in use is never touched:
// one this process has open, or whose data file another live process holds
// locked, is refused with 175 naming the file. Codes travel as the runtime's:
// 0, or an error with its error text (slot (9,9)).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text_slice.h"

namespace rt {

// Operation bits, the choices of the Reorg action kept in _USER01.
namespace maintain {
inline constexpr uint16_t kUnlock = 1;
inline constexpr uint16_t kReorganise = 2;
inline constexpr uint16_t kBackup = 4;
inline constexpr uint16_t kRestore = 8;
}  // namespace maintain

// Called by rebuildDataFile for each whole record of the old file, before it
// is looked at: the records read so far, the byte position of the record and
// its key 1 value.
using RebuildProgress = void (*)(uint32_t count, uint64_t position, TextSlice key);

// For each file, showing its base name in the status pop-up: with kUnlock its
// lock file "<base>.lock" is removed, with kReorganise it is rebuilt. Then,
// when all went well, kBackup copies the data folder to the backup folder and
// kRestore back. Both kBackup and kRestore: 163 and nothing is done. The
// pop-up is gone afterwards. With a data store installed (below) its
// operations serve instead, and kUnlock has nothing to remove.
Code runDataMaintenance(uint16_t bits);

// The maintenance of data kept elsewhere than in native files (tables on a
// database server), installed by the layer that chose where the data is.
// Each operation gives 0 or an error with its error text; reorganise gives 0
// for a file that holds nothing yet.
struct DataStoreMaintenance {
  Code (*reorganise)(uint16_t file);
  Code (*backup)(const std::string& folder);
  Code (*restore)(const std::string& folder);
};
// Installs the store's operations; null puts the native files back.
void InstallDataStoreMaintenance(const DataStoreMaintenance* store);

// Rebuilds the file from its records: the data file becomes the "TMP" copy,
// a new data file is written with the live records (first byte not 27),
// renumbered from 0 in their order, and a fresh index for it (equal keys in
// record order, as inserts would have them); then the copy is removed. The
// file stays locked, as an exclusive opening holds it, until all is done.
// On any failure the new files are removed and the copy is renamed back, so
// the data file is as it was (its index written anew): the status of an
// opening of 3 or more; 137 with the record's key as error text when a
// record cannot be written; 131 for a record cut short at the end; the index
// writer's 130 with its reason. A "TMP" copy left by an
// earlier run refuses the rebuild (165, naming the copy), as does a data
// file that cannot be renamed (the rename's 65535).
Code rebuildDataFile(uint16_t file, RebuildProgress progress);

// Copies the files of the data folder (the folder of the dictionary's first
// data file, the current folder when it names none) to the backup folder
// (restore: the backup folder's to the data folder), creating the backup
// folder when missing. Folders, system entries and lock files are left out. All or
// nothing: the files are copied into a work folder inside the destination
// and moved into place only when every copy succeeded; a failure removes the
// work folder and gives the copy's error with the file name as error text.
// A restore first asks, defaulting to No and naming the date of the newest
// file of the backup (No: 122); a backup folder holding none of the
// dictionary's data files gives 164 naming the folder.
Code copyDataFolder(bool restore);

// The backup folder as copyDataFolder takes it, for a backup or restore of
// data kept elsewhere (tables on a database server): for a backup made when
// missing; for a restore, 164 naming it when it holds none of the
// dictionary's data files, and 122 when the operator answers No.
Code backupFolder(bool restore, std::string* folder);

// 1 when a backup is due: the backup folder does not exist (it is then
// created) or cannot be listed, or none of its data files ("FD") was
// written or put there today; otherwise 0.
uint16_t backupDue();

}  // namespace rt
