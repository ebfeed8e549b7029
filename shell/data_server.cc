#include "shell/data_server.h"

#include <string>

#include "data/postgres/pg_maintenance.h"
#include "data/postgres/pg_migration.h"
#include "data/postgres/pg_table.h"
#include "data/postgres/postgres_backend.h"
#include "foundation/string_area.h"
#include "paths/command_line.h"
#include "platform/native_path.h"
#include "utility/data_maintenance.h"

namespace rt {

namespace {

// The value as written, unquoted: names and passwords on the server keep
// their case.
std::string Option(uint16_t n) {
  AreaMark mark;
  return StringOf(OptionText(n));
}

// A table never made holds nothing to reorganise, as a data file never
// written.
Code ReorganiseTable(uint16_t file) {
  pg::Table table;
  bool exists = false;
  if (Code code = pg::describeTable(file, &table)) return code;
  if (Code code = pg::tableExists(table, &exists)) return code;
  return exists ? pg::reorganiseTable(file) : err::Ok;
}

constexpr DataStoreMaintenance kServerMaintenance{ReorganiseTable, pg::backupTables,
                                                  pg::restoreTables};

}  // namespace

Code UseDataServer() {
  pg::Settings settings{Option(opt::Host), Option(opt::Database), Option(opt::User),
                        Option(opt::Passw)};
  if (settings.host.empty() || settings.database.empty()) return err::Ok;
  // A native path entered the command line in the runtime's form.
  if (settings.host[0] == '\\') settings.host = platform::NativePath(settings.host);
  const Code code = usePostgres(settings);
  if (code == err::Ok) InstallServerMaintenance();
  return code;
}

void InstallServerMaintenance() {
  InstallDataStoreMaintenance(&kServerMaintenance);
}

}  // namespace rt
