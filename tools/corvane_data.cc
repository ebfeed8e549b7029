// corvane-data: shows an application's data definitions to its author.
//
//   corvane-data files [--app FOLDER] [--apname NAME]
//
// "files" loads the dictionary as start-up does (the first two characters
// of NAME, default "CV0001", followed by "DICC.DAT" and "REL.DAT", from
// FOLDER, default the current folder) and lists each file's number, name,
// folder, record length and keys with their (offset,length) parts, then each
// field's number, name, offset, width and type. Exits with 0, 2 for a bad
// command line, or the runtime's error code after its message.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/dictionary.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "shell/paths/folders.h"

namespace {

constexpr const char kUsage[] = "usage: corvane-data files [--app FOLDER] [--apname NAME]\n";
constexpr const char kDefaultName[] = "CV0001";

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

// Loads the dictionary of `name` from the current folder and lists it.
rt::Code ListDictionary(const char* name) {
  rt::AreaMark mark;
  rt::Code code = rt::loadDictionary(rt::CurrentFolder(), rt::T(name));
  if (code != 0) {
    rt::TextSlice message = rt::ErrorMessage(code);
    std::fprintf(stderr, "corvane-data: ");
    if (!message.is_error()) std::fwrite(message.ptr, 1, message.len, stderr);
    std::fprintf(stderr, "\n");
    return code;
  }
  for (uint8_t f = 1; f <= rt::fileCount(); f++) PrintFile(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = nullptr;
  const char* name = kDefaultName;
  bool usage = argc < 2 || std::strcmp(argv[1], "files") != 0;
  for (int i = 2; i + 1 < argc && !usage; i += 2) {
    if (std::strcmp(argv[i], "--app") == 0) {
      folder = argv[i + 1];
    } else if (std::strcmp(argv[i], "--apname") == 0) {
      name = argv[i + 1];
    } else {
      usage = true;
    }
  }
  if (usage || argc % 2 != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Start-up looks for the dictionary in the current folder first.
  if (folder != nullptr && chdir(folder) != 0) {
    std::fprintf(stderr, "corvane-data: cannot enter the folder %s\n", folder);
    return rt::err::FileNotFound;
  }
  rt::Code code = rt::MemoryInit();
  if (code != 0) {
    std::fprintf(stderr, "corvane-data: the runtime's memory cannot be set up (%u)\n", code);
    return code;
  }
  code = ListDictionary(name);
  rt::MemoryShutdown();
  return code;
}
