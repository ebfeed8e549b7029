// Fixture of the data file engine's tests: a dictionary of two files whose
// data, index and lock files lie in the test's folder (the current folder),
// and readers of those files as they are on disk.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/index_check.h"
#include "data/record_buffers.h"
#include "foundation/string_area.h"
#include "tests/data/data_fixture.h"

namespace rt {

// File 1 "items": CODE 4, GROUP 2, NAME 6; key 1 CODE, key 2 GROUP (many
// equal values). File 2 "lines": DOC 4, N_LINE 2, TEXT 4; the default key
// DOC + N_LINE.
inline constexpr char kItemsDictionary[] =
    "01**01ITEMS\r\n01       004 A CODE\r\n01       002 A GROUP\r\n01       006 A NAME\r\n"
    "02**02LINES\r\n02       004 A DOC\r\n02       002 N N_LINE\r\n02       004 A TEXT\r\n"
    "31<0001004\r\n31<0005002\r\n";
inline constexpr uint16_t kItems = 1;
inline constexpr uint16_t kLines = 2;
inline constexpr uint32_t kItemLength = 12;

// The index file as it lies on disk.
struct DiskIndex {
  int32_t free_count = -1;  // -1: no file
  int32_t live = 0;
  std::vector<int32_t> free;
  std::vector<std::vector<int32_t>> arrays;
};

class DataFilesTest : public DataTest {
 public:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_EQ(chdir(root_.c_str()), 0);
    Write("CVDICC.DAT", kItemsDictionary);
    AreaMark mark;
    ASSERT_EQ(loadDictionary(T("T:\\"), T("CV")), 0);
  }

  void TearDown() override {
    closeAllFiles();
    clearDictionary();
    DataTest::TearDown();
  }

  // Three items, the file left open: record 0 "0001" in G2, record 1 "0002"
  // in G1, record 2 "0003" in G3.
  static void ThreeItems() {
    ASSERT_EQ(openFile(kItems, 0), 0);
    ASSERT_EQ(Insert(kItems, "0001G2apple "), 0);
    ASSERT_EQ(Insert(kItems, "0002G1pear  "), 0);
    ASSERT_EQ(Insert(kItems, "0003G3plum  "), 0);
  }

  // n as four digits, a key 1 value.
  static std::string Code4(int n) {
    char text[12];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
  }

  static void Put(uint16_t file, const std::string& record) {
    ASSERT_EQ(setBuffer(file, buffer::kWorking, T(record.c_str())), 0);
  }
  static std::string Working(uint16_t file) { return Str(recordBuffer(file, buffer::kWorking)); }
  static std::string AsRead(uint16_t file) { return Str(recordBuffer(file, buffer::kAsRead)); }
  static Code Insert(uint16_t file, const std::string& record) {
    Put(file, record);
    return insertRecord(file);
  }
  static Code Find(uint16_t file, uint16_t key, const char* text, uint16_t flags = 0) {
    return readByKey(file, key, T(text), flags);
  }

  // Index file bytes: the values as signed 32-bit little-endian.
  static std::string IndexBytes(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
  }

  DiskIndex Index(const std::string& name, size_t arrays = 2) const {
    DiskIndex index;
    if (!NativeExists(name + ".DIR")) return index;
    const std::string bytes = Read(name + ".DIR");
    auto at = [&](size_t i) {
      int32_t v = 0;
      if (4 * i + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + 4 * i, 4);
      return v;
    };
    index.free_count = at(0);
    index.live = at(1);
    size_t i = 2;
    for (int32_t n = 0; n < index.free_count; n++) index.free.push_back(at(i++));
    index.arrays.resize(arrays);
    for (auto& array : index.arrays) {
      for (int32_t n = 0; n < index.live; n++) array.push_back(at(i++));
    }
    EXPECT_EQ(bytes.size(), 4 * i) << name << ".DIR holds more than its counts";
    return index;
  }

  // The data file's records.
  std::vector<std::string> Records(const std::string& name, size_t length = kItemLength) const {
    const std::string bytes = Read(name + ".FD");
    EXPECT_EQ(bytes.size() % length, 0u);
    std::vector<std::string> records;
    for (size_t at = 0; at + length <= bytes.size(); at += length) {
      records.push_back(bytes.substr(at, length));
    }
    return records;
  }

  static std::vector<std::string> Faults(uint16_t file) {
    std::vector<std::string> faults;
    EXPECT_EQ(checkIndex(file, &faults), 0);
    return faults;
  }
};

}  // namespace rt
