// The corvane-data commands that work on data files: list, import, check,
// rebuild and delete. Each runs after the dictionary is loaded, with the
// current folder the application's, and gives the process's exit code.
// import, rebuild and delete open the file exclusively, with its locks, and
// are refused (1) while another process uses it; list and check only read.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

struct DataCommand {
  std::string file;  // a dictionary file name or number
  uint16_t key = 1;  // --key
  std::string text;  // --from for list, the key text for delete
  std::string path;  // import: the records' file, empty for standard input
};

// The records in key order from the first key not below the text, one line
// each, fields joined by "|" without their trailing spaces. A record that a
// damaged index lists but that is marked deleted is reported in its place
// (130).
int listRecords(const DataCommand& command);
// Inserts one record per line of "|"-separated fields; prints how many were
// added. 1 when a line was skipped, or when the records' file cannot be read
// (a folder is refused before anything is added).
int importRecords(const DataCommand& command);
// Prints each fault of the index, or "ok".
int checkFile(const DataCommand& command);
// Writes a new index from the data file.
int rebuildFile(const DataCommand& command);
// Deletes the first record whose key begins with the text.
int deleteByKey(const DataCommand& command);

}  // namespace tools
