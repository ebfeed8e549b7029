/*
 * Deletes the screen file named by a window definition, but only when the file's folder resolves
 * to the same path as the TEMP environment folder. A missing name, an empty TEMP or a different
 * folder leaves the file in place.
 */
#include "maint/temporary_screen.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/string_area.h"
#include "params/definition_files.h"
#include "paths/file_system.h"
#include "platform/native_file.h"
#include "platform/native_path.h"
#include "screens/window_definition.h"

namespace rt {

void RemoveTemporaryScreen(TextSlice definition) {
  namespace fs = std::filesystem;
  AreaMark mark;
  const WindowDefinition d = ReadWindowDefinition(definition);
  const TextSlice name = DefinitionFileName(d.file, defext::Pan);
  const TextSlice temp = EnvironmentValue(T("TEMP"));
  if (name.is_error() || name.empty() || temp.is_error() || temp.empty()) return;
  const std::string path = platform::NativePath(View(name));
  std::error_code error;
  // Both sides are resolved with weakly_canonical, so relative or "..".spelled paths to the same
  // folder compare equal.
  const fs::path folder = fs::weakly_canonical(fs::absolute(path, error).parent_path(), error);
  const fs::path temp_folder = fs::weakly_canonical(std::string(View(temp)), error);
  if (error || folder != temp_folder) return;
  platform::RemoveFile(path);
}

}  // namespace rt
