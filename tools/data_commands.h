// The corvane-data commands that work on data files: list, import, check,
// rebuild and delete. Each runs after the dictionary is loaded, with the
// current folder the application's, and gives the process's exit code.
// import, rebuild and delete open the file exclusively, with its locks, and
// are refused (1) while another process uses it; list and check only read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/codes.h"

namespace tools {

struct DataCommand {
  std::string file;  // a dictionary file name or number
  uint16_t key = 1;  // --key
  std::string text;  // --from for list, the key text for delete
  std::string path;  // import: the records' file, empty for standard input

  bool on_server = false;  // --host and --database: the commands work on the tables
  bool relations = false;  // --relations: import and delete write as a screen does
  bool yes = false;        // --yes: restore without asking
  std::string to;          // select: --to, the key bound
  std::string where;       // select: --where, the condition
  uint16_t most = 65535;   // select: --max
};

// A record's line: its fields joined by "|" without their trailing spaces.
void PrintRecord(uint16_t file);
// The "|"-separated fields of a line.
std::vector<std::string> Split(const std::string& line);
// Puts the fields into a cleared buffer 1 as field writes store them.
rt::Code FillRecord(uint16_t file, const std::vector<std::string>& fields);
// The runtime's message for the code (naming the file through its error
// text) and a line end, on standard error.
void PrintMessage(rt::Code code);
// "corvane-data: " and the message; the code as exit code.
int Fail(rt::Code code);
// Fail, but a change refused because another process uses the file (175)
// exits with 1, like the other faults a command finds.
int FailChange(rt::Code code);
// The file's number, 0 after a message when the dictionary has none such.
uint16_t FileOf(const DataCommand& command);

// The records in key order from the first key not below the text, one line
// each, fields joined by "|" without their trailing spaces. A record that a
// damaged index lists but that is marked deleted is reported in its place
// (130).
int listRecords(const DataCommand& command);
// Inserts one record per line of "|"-separated fields; prints how many were
// added. 1 when a line was skipped, or when the records' file cannot be read
// (a folder is refused before anything is added).
int importRecords(const DataCommand& command);
// Prints each fault of the index (on the server: of the table), or "ok".
int checkFile(const DataCommand& command);
// Writes a new index from the data file (on the server: makes the key
// columns anew from the records).
int rebuildFile(const DataCommand& command);
// Deletes the first record whose key begins with the text.
int deleteByKey(const DataCommand& command);

}  // namespace tools
