// corvane-data: an application's data definitions and data files, for its
// author and its operators.
//
//   corvane-data files [--app FOLDER] [--apname NAME]
//   corvane-data list FILE [--key N] [--from TEXT]
//   corvane-data import FILE [PATH] [--relations]
//   corvane-data check FILE
//   corvane-data rebuild FILE
//   corvane-data delete FILE --key N TEXT [--relations]
//   corvane-data reorganise FILE
//   corvane-data backup
//   corvane-data restore [--yes]
//   corvane-data select FILE --key N --from TEXT [--to TEXT] [--where EXPRESSION] [--max N]
//   corvane-data export-sql [FILE] --host HOST --database NAME [--user USER]
//   corvane-data import-sql [FILE] --host HOST --database NAME [--user USER]
//   corvane-data --help
//
// With --host and --database every command works on the data files' tables
// on that PostgreSQL server: check, rebuild and reorganise on a table as on
// a native file and its index, backup and restore between the tables and
// the backup folder in the native files' form; export-sql and import-sql
// copy between the native files and the tables. The password comes from
// PGPASSWORD or the password file (PGPASSFILE), as for any libpq program.
//
// Every command loads the dictionary as start-up does (the first two
// characters of NAME, default "CV0001", followed by "DICC.DAT" and
// "REL.DAT", from FOLDER, default the current folder), whose data files lie
// relative to that folder. "files" lists each file's number, name, folder,
// record length and keys with their (offset,length) parts, then each field's
// number, name, offset, width and type; the other commands are those of
// tools/data_commands.h, tools/relation_commands.h and
// tools/maintenance_commands.h, FILE a file name or
// number; with --relations import and delete write through the record
// writer with the file's relational update definitions
// ("<prefix>RELUP.DAT"). Exits with 0, 2 for a
// bad command line, 1 for faults a command found, or the runtime's error
// code after its message. --help, anywhere, prints the usage and exits with
// 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/postgres/postgres_backend.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "paths/folders.h"
#include "tools/data_commands.h"
#include "tools/maintenance_commands.h"
#include "tools/relation_commands.h"
#include "tools/sql_commands.h"
#include "tools/usage.h"

namespace {

constexpr const char kUsage[] =
    "usage: corvane-data files [--app FOLDER] [--apname NAME]\n"
    "       corvane-data list FILE [--key N] [--from TEXT]\n"
    "       corvane-data import FILE [PATH] [--relations]\n"
    "       corvane-data check FILE\n"
    "       corvane-data rebuild FILE\n"
    "       corvane-data delete FILE --key N TEXT [--relations]\n"
    "       corvane-data reorganise FILE\n"
    "       corvane-data backup\n"
    "       corvane-data restore [--yes]\n"
    "       corvane-data select FILE --key N --from TEXT [--to TEXT] [--where EXPRESSION]"
    " [--max N]\n"
    "       corvane-data export-sql [FILE] --host HOST --database NAME [--user USER]\n"
    "       corvane-data import-sql [FILE] --host HOST --database NAME [--user USER]\n"
    "       corvane-data --help\n"
    "Every command takes --app FOLDER (default: the current folder) and\n"
    "--apname NAME: the dictionary is NAME's first two letters (default CV0001)\n"
    "followed by DICC.DAT. FILE is a data file's name or number. --host HOST\n"
    "--database NAME [--user USER] work on the files' tables on that PostgreSQL\n"
    "server. Exits with 0, 1 for faults a command found, 2 for a bad command\n"
    "line, or the runtime's error code.\n";
constexpr const char kDefaultName[] = "CV0001";
constexpr long kMostKey = 65534;
constexpr long kMostSelected = 65535;

struct CommandLine {
  bool help = false;
  std::string command;
  const char* folder = nullptr;
  const char* name = kDefaultName;
  const char* key = nullptr;
  const char* from = nullptr;
  const char* to = nullptr;
  const char* where = nullptr;
  const char* most = nullptr;
  bool relations = false;
  bool yes = false;
  rt::pg::Settings server;
  std::vector<std::string> args;
};

// Options take a value each, but --help and --relations, and may stand
// anywhere after the command; --help may stand in its place.
bool ParseOptions(int argc, char** argv, CommandLine* line) {
  if (argc < 2) return false;
  line->command = argv[1];
  line->help = line->command == "--help";
  for (int i = 2; i < argc; i++) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      line->help = true;
      continue;
    }
    if (std::strcmp(arg, "--relations") == 0) {
      line->relations = true;
      continue;
    }
    if (std::strcmp(arg, "--yes") == 0) {
      line->yes = true;
      continue;
    }
    if (std::strncmp(arg, "--", 2) != 0) {
      line->args.push_back(arg);
      continue;
    }
    if (i + 1 == argc) return false;
    const char* value = argv[++i];
    if (std::strcmp(arg, "--app") == 0) {
      line->folder = value;
    } else if (std::strcmp(arg, "--apname") == 0) {
      line->name = value;
    } else if (std::strcmp(arg, "--key") == 0) {
      line->key = value;
    } else if (std::strcmp(arg, "--from") == 0) {
      line->from = value;
    } else if (std::strcmp(arg, "--to") == 0) {
      line->to = value;
    } else if (std::strcmp(arg, "--where") == 0) {
      line->where = value;
    } else if (std::strcmp(arg, "--max") == 0) {
      line->most = value;
    } else if (std::strcmp(arg, "--host") == 0) {
      line->server.host = value;
    } else if (std::strcmp(arg, "--database") == 0) {
      line->server.database = value;
    } else if (std::strcmp(arg, "--user") == 0) {
      line->server.user = value;
    } else {
      return false;
    }
  }
  return true;
}

// The number of an option, within 1..most; false for anything else.
bool TakeNumber(const char* text, long most, uint16_t* value) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1 || n > most) return false;
  *value = static_cast<uint16_t>(n);
  return true;
}

// The command's arguments in `data`; false when they do not fit it.
bool TakeArguments(const CommandLine& line, tools::DataCommand* data) {
  const std::string& c = line.command;
  const size_t n = line.args.size();
  const bool select = c == "select";
  const bool sql = c == "export-sql" || c == "import-sql";
  const bool on_server = !line.server.host.empty() || !line.server.database.empty();
  if (on_server && (line.server.host.empty() || line.server.database.empty())) return false;
  if (sql && !on_server) return false;
  const bool fits = (c == "files" && n == 0) || (c == "list" && n == 1) ||
                    (c == "import" && (n == 1 || n == 2)) ||
                    ((c == "check" || c == "rebuild" || c == "reorganise") && n == 1) ||
                    ((c == "backup" || c == "restore") && n == 0) || (sql && n <= 1) ||
                    (c == "delete" && n == 2 && line.key != nullptr) ||
                    (select && n == 1 && line.key != nullptr && line.from != nullptr);
  if (!fits) return false;
  if (line.key != nullptr && c != "list" && c != "delete" && !select) return false;
  if (line.from != nullptr && c != "list" && !select) return false;
  if ((line.to != nullptr || line.where != nullptr || line.most != nullptr) && !select) {
    return false;
  }
  if (line.relations && c != "import" && c != "delete") return false;
  if (line.yes && c != "restore") return false;
  if (line.key != nullptr && !TakeNumber(line.key, kMostKey, &data->key)) return false;
  if (line.most != nullptr && !TakeNumber(line.most, kMostSelected, &data->most)) return false;
  if (line.to != nullptr) data->to = line.to;
  if (line.where != nullptr) data->where = line.where;
  data->relations = line.relations;
  data->yes = line.yes;
  data->on_server = on_server;
  if (n > 0) data->file = line.args[0];
  if (c == "import" && n == 2) data->path = line.args[1];
  if (c == "delete") data->text = line.args[1];
  if (line.from != nullptr) data->text = line.from;
  return true;
}

void Print(rt::TextSlice t) {
  if (!t.is_error()) std::fwrite(t.ptr, 1, t.len, stdout);
}

void PrintFile(uint8_t f) {
  rt::AreaMark mark;
  std::printf("file %u ", f);
  Print(rt::filePath(f, 1));
  std::printf(", folder \"");
  Print(rt::fileFolder(f));
  uint16_t keys = rt::keyCount(f);
  std::printf("\", record length %u, %u key%s\n", rt::recordLength(f), keys, keys == 1 ? "" : "s");
  for (uint16_t k = 1; k <= keys; k++) {
    rt::KeyParts parts;
    rt::keyParts(f, k, &parts);
    std::printf("  key %u:", k);
    for (uint8_t i = 0; i < parts.count; i++) {
      std::printf(" (%u,%u)", parts.part[i].offset, parts.part[i].length);
    }
    std::printf("\n");
  }
  for (uint16_t n = 1; n <= rt::fieldCount(f); n++) {
    rt::FieldInfo info;
    rt::fieldInfo(f, n, &info);
    std::printf("  field %u ", n);
    Print(rt::fieldName(f, n));
    std::printf(": offset %u, width %u, type %c\n", info.offset, info.width, info.type);
  }
}

// Loads the dictionary of `name` from the current folder; its error code
// after its message.
rt::Code LoadDictionary(const char* name) {
  rt::AreaMark mark;
  rt::Code code = rt::loadDictionary(rt::CurrentFolder(), rt::T(name));
  if (code != 0) {
    rt::TextSlice message = rt::ErrorMessage(code);
    std::fprintf(stderr, "corvane-data: ");
    if (!message.is_error()) std::fwrite(message.ptr, 1, message.len, stderr);
    std::fprintf(stderr, "\n");
  }
  return code;
}

int RunCommand(const std::string& command, const tools::DataCommand& data) {
  if (command == "list") return tools::listRecords(data);
  if (command == "import") return tools::importRecords(data);
  if (command == "check") return tools::checkFile(data);
  if (command == "rebuild") return tools::rebuildFile(data);
  if (command == "delete") return tools::deleteByKey(data);
  if (command == "select") return tools::selectRecords(data);
  if (command == "reorganise") return tools::reorganiseFile(data);
  if (command == "backup") return tools::backupData(data.on_server);
  if (command == "restore") return tools::restoreData(data.yes, data.on_server);
  if (command == "export-sql") return tools::exportSql(data);
  if (command == "import-sql") return tools::importSql(data);
  for (uint8_t f = 1; f <= rt::fileCount(); f++) PrintFile(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  tools::DataCommand data;
  if (!ParseOptions(argc, argv, &line) || line.help || !TakeArguments(line, &data)) {
    return tools::ShowUsage(kUsage, line.help);
  }
  // Start-up looks for the dictionary in the current folder first.
  if (line.folder != nullptr && chdir(line.folder) != 0) {
    std::fprintf(stderr, "corvane-data: cannot enter the folder %s\n", line.folder);
    return rt::err::FileNotFound;
  }
  rt::Code code = rt::MemoryInit();
  if (code != 0) {
    std::fprintf(stderr, "corvane-data: the runtime's memory cannot be set up (%u)\n", code);
    return code;
  }
  int exit_code = LoadDictionary(line.name);
  // The migration and maintenance commands work on the tables themselves.
  const std::string& c = line.command;
  const bool own = c == "export-sql" || c == "import-sql" || c == "check" || c == "rebuild" ||
                   c == "reorganise" || c == "backup" || c == "restore";
  if (exit_code == 0 && !line.server.host.empty()) {
    const rt::Code connected = own ? rt::pg::connectTo(line.server) : rt::usePostgres(line.server);
    if (connected != 0) exit_code = tools::Fail(connected);
  }
  // Definitions and conditions are expressions; the other commands need none.
  if (exit_code == 0 && (data.relations || line.command == "select")) {
    exit_code = tools::startRelations(line.name);
    if (exit_code != 0) tools::Fail(static_cast<rt::Code>(exit_code));
  }
  if (exit_code == 0) exit_code = RunCommand(line.command, data);
  rt::closeAllFiles();
  rt::pg::disconnect();
  rt::MemoryShutdown();
  return exit_code;
}
