// The data file commands of corvane-data.
#include "tools/data_commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/index_check.h"
#include "data/postgres/pg_maintenance.h"
#include "data/record_buffers.h"
#include "data/relations/record_writer.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "platform/native_file.h"
#include "tools/relation_commands.h"

namespace tools {

namespace {

constexpr int kFaultsFound = 1;
constexpr int kMostExitCode = 255;
constexpr char kSeparator = '|';
constexpr uint16_t kKindData = 2;

int ExitCode(rt::Code code) {
  return code > kMostExitCode ? 1 : code;
}

// Opens the file for a change, exclusively. While another process uses the
// file the change is refused (1): the message says whether it does, or only
// left its lock file.
int OpenForChange(uint16_t file, uint16_t flags) {
  rt::Code code = rt::openFile(file, rt::fileopen::kExclusive | flags);
  return code == rt::err::Ok ? 0 : FailChange(code);
}

int CannotRead(const char* source) {
  std::fprintf(stderr, "corvane-data: cannot read %s\n", source);
  return kFaultsFound;
}

// A line that could not be written: the error's message, or the status's.
void ReportLine(const char* source, int number, rt::Code code) {
  std::fprintf(stderr, "corvane-data: %s line %d: ", source, number);
  if (code >= rt::err::FirstError) {
    PrintMessage(code);
    return;
  }
  rt::AreaMark mark;
  const rt::TextSlice status = rt::StatusMessage(code);
  std::fprintf(stderr, "%.*s (status %u)\n", status.is_error() ? 0 : int{status.len}, status.ptr,
               code);
}

bool DataFileExists(uint16_t file) {
  rt::AreaMark mark;
  rt::TextSlice path = rt::filePath(file, kKindData);
  return !path.is_error() && platform::Exists(std::string(path.ptr, path.len));
}

}  // namespace

// The runtime's message for the code (naming the file through its error
// text) and a line end, on standard error.
void PrintMessage(rt::Code code) {
  rt::AreaMark mark;
  rt::TextSlice message = rt::ErrorMessage(code);
  if (!message.is_error()) std::fwrite(message.ptr, 1, message.len, stderr);
  std::fprintf(stderr, "\n");
}

// "corvane-data: " and the message for the code; the code as exit code.
int Fail(rt::Code code) {
  std::fprintf(stderr, "corvane-data: ");
  PrintMessage(code);
  return ExitCode(code);
}

int FailChange(rt::Code code) {
  const int exit_code = Fail(code);
  return code == rt::err::PermissionDenied ? kFaultsFound : exit_code;
}

// The file's number, 0 after a message when the dictionary has none such.
uint16_t FileOf(const DataCommand& command) {
  rt::AreaMark mark;
  uint16_t file = rt::fileNumber(rt::TextOf(command.file));
  if (file == 0) {
    std::fprintf(stderr, "corvane-data: the dictionary has no data file \"%s\"\n",
                 command.file.c_str());
  }
  return file;
}

void PrintRecord(uint16_t file) {
  std::string line;
  for (uint16_t n = 1; n <= rt::fieldCount(file); n++) {
    rt::TextSlice field = rt::fieldView(file, n, rt::buffer::kWorking);
    uint16_t length = field.is_error() ? 0 : field.len;
    while (length > 0 && field.ptr[length - 1] == ' ') length--;
    if (n > 1) line += kSeparator;
    line.append(field.ptr, length);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == kSeparator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Puts the fields into a cleared buffer 1 as field writes store them.
rt::Code FillRecord(uint16_t file, const std::vector<std::string>& fields) {
  rt::clearBuffers(file, 1);
  for (uint16_t n = 1; n <= fields.size(); n++) {
    rt::AreaMark mark;
    if (rt::Code code = rt::setField(file, n, rt::TextOf(fields[n - 1]))) return code;
  }
  return rt::err::Ok;
}

int listRecords(const DataCommand& command) {
  uint16_t file = FileOf(command);
  if (file == 0) return ExitCode(rt::err::FileOutBound);
  if (rt::Code code = rt::checkKey(file, command.key)) return Fail(code);
  if (!DataFileExists(file)) return 0;  // nothing written yet; nothing is made
  if (rt::Code code = rt::openFile(file, rt::fileopen::kReadOnly)) return Fail(code);
  rt::Code status;
  if (command.text.empty()) {
    rt::setCurrentKey(file, command.key);
    status = rt::moveTo(file, rt::moveflag::kTop);
  } else {
    status = rt::readByKey(file, command.key, rt::TextOf(command.text), rt::findflag::kNextGreater);
    if (status >= rt::err::FirstError) {
      rt::closeFile(file);
      return Fail(status);
    }
  }
  // A move that reaches a record marked deleted (a damaged index) stands on
  // it all the same: the record is reported and the walk goes on.
  int exit_code = 0;
  for (;;) {
    if (status == rt::filestatus::kFound || status == rt::filestatus::kNotFound) {
      PrintRecord(file);
    } else if (status == rt::err::DiskIO) {
      exit_code = Fail(status);
    } else {
      break;
    }
    status = rt::moveTo(file, rt::moveflag::kNext);
  }
  rt::closeFile(file);
  return status >= rt::err::FirstError ? Fail(status) : exit_code;
}

int importRecords(const DataCommand& command) {
  uint16_t file = FileOf(command);
  if (file == 0) return ExitCode(rt::err::FileOutBound);
  std::ifstream named;
  if (!command.path.empty()) named.open(command.path, std::ios::binary);
  std::istream& in = command.path.empty() ? std::cin : named;
  const char* source = command.path.empty() ? "standard input" : command.path.c_str();
  // A folder opens as a file but gives no bytes: the first read tells,
  // before the data file is touched.
  if (!in || (in.peek() == EOF && in.bad())) return CannotRead(source);
  const uint16_t current = command.relations ? rt::fileopen::kMakeCurrent : 0;
  if (int refused = OpenForChange(file, current)) return refused;
  if (command.relations) {
    if (rt::Code code = openRelated(file)) {
      rt::closeFile(file);
      return Fail(code);
    }
  }
  const uint16_t fields = rt::fieldCount(file);
  int added = 0;
  bool skipped = false;
  std::string line;
  for (int number = 1; std::getline(in, line); number++) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> values = Split(line);
    if (values.size() != fields) {
      std::fprintf(stderr, "corvane-data: %s line %d: %zu fields, the file has %u; skipped\n",
                   source, number, values.size(), fields);
      skipped = true;
      continue;
    }
    if (rt::Code code = FillRecord(file, values)) {
      std::fprintf(stderr, "corvane-data: %s line %d: a field cannot be stored (%u); skipped\n",
                   source, number, code);
      skipped = true;
      continue;
    }
    if (command.relations) {
      // Each line is written as a screen would; one that fails is reported
      // and the others go on. A repeated key is noted: the record stays
      // written and its updates ran.
      rt::Code status = writeWithRelations(file, rt::writebit::kInsert);
      if (status != rt::err::Ok) ReportLine(source, number, status);
      if (status != rt::err::Ok && status != rt::filestatus::kRepeatedKey) {
        skipped = true;
        continue;
      }
      added++;
      continue;
    }
    rt::Code status = rt::insertRecord(file);
    if (status >= rt::err::FirstError) {
      int exit_code = Fail(status);
      rt::closeFile(file);
      std::printf("added %d\n", added);
      return exit_code;
    }
    added++;
  }
  rt::Code closed = rt::closeFile(file);
  if (command.relations && closed == rt::err::Ok) closed = closeRelated(file);
  std::printf("added %d\n", added);
  if (closed != rt::err::Ok) return Fail(closed);
  if (in.bad()) return CannotRead(source);
  return skipped ? kFaultsFound : 0;
}

int checkFile(const DataCommand& command) {
  uint16_t file = FileOf(command);
  if (file == 0) return ExitCode(rt::err::FileOutBound);
  std::vector<std::string> faults;
  const rt::Code code =
      command.on_server ? rt::pg::checkTable(file, &faults) : rt::checkIndex(file, &faults);
  if (code != rt::err::Ok) return Fail(code);
  for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
  if (!faults.empty()) return kFaultsFound;
  std::printf("ok\n");
  return 0;
}

int rebuildFile(const DataCommand& command) {
  uint16_t file = FileOf(command);
  if (file == 0) return ExitCode(rt::err::FileOutBound);
  if (command.on_server) {
    if (rt::Code code = rt::pg::rebuildTable(file)) return FailChange(code);
    std::printf("rebuilt\n");
    return 0;
  }
  if (!DataFileExists(file)) {
    rt::AreaMark mark;
    rt::TextSlice path = rt::filePath(file, kKindData);
    std::fprintf(stderr, "corvane-data: there is no data file %.*s\n", path.len, path.ptr);
    return ExitCode(rt::err::FileNotFound);
  }
  // The locks keep any opening elsewhere that may write from writing its
  // own index over this one.
  if (int refused = OpenForChange(file, rt::fileopen::kDataOnly)) return refused;
  std::string problem;
  rt::Code code = rt::rebuildIndex(file, &problem);
  rt::closeFile(file);
  if (code != rt::err::Ok) {
    std::fprintf(stderr, "corvane-data: %s\n", problem.c_str());
    return ExitCode(code);
  }
  std::printf("rebuilt\n");
  return 0;
}

int deleteByKey(const DataCommand& command) {
  uint16_t file = FileOf(command);
  if (file == 0) return ExitCode(rt::err::FileOutBound);
  if (rt::Code code = rt::checkKey(file, command.key)) return Fail(code);
  const uint16_t current = command.relations ? rt::fileopen::kMakeCurrent : 0;
  if (int refused = OpenForChange(file, current)) return refused;
  rt::Code status = command.relations ? openRelated(file) : rt::err::Ok;
  if (status == rt::err::Ok) status = rt::readByKey(file, command.key, rt::TextOf(command.text), 0);
  uint32_t record = rt::currentRecordNumber(file);
  if (status == rt::filestatus::kFound) {
    status = command.relations ? writeWithRelations(file, rt::writebit::kDelete)
                               : rt::deleteRecord(file, 0);
  }
  rt::Code closed = rt::closeFile(file);
  if (command.relations && closed == rt::err::Ok) closed = closeRelated(file);
  if (status >= rt::err::FirstError) return Fail(status);
  if (status != rt::filestatus::kFound) {
    std::fprintf(stderr, "corvane-data: no record of %s has a key %u beginning with \"%s\"\n",
                 command.file.c_str(), command.key, command.text.c_str());
    return kFaultsFound;
  }
  if (closed != rt::err::Ok) return Fail(closed);
  std::printf("deleted record %u\n", record);
  return 0;
}

}  // namespace tools
