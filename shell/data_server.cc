#include "shell/data_server.h"

#include <string>

#include "data/postgres/postgres_backend.h"
#include "foundation/string_area.h"
#include "paths/command_line.h"
#include "platform/native_path.h"

namespace rt {

namespace {

std::string Option(uint16_t n) {
  AreaMark mark;
  const TextSlice value = OptionValue(n);
  return value.is_error() ? std::string() : std::string(value.ptr, value.len);
}

}  // namespace

Code UseDataServer() {
  pg::Settings settings{Option(opt::Host), Option(opt::Database), Option(opt::User),
                        Option(opt::Passw)};
  if (settings.host.empty() || settings.database.empty()) return err::Ok;
  // A native path entered the command line in the runtime's form.
  if (settings.host[0] == '\\') settings.host = platform::NativePath(settings.host);
  return usePostgres(settings);
}

}  // namespace rt
