// What the data file engine does, as a plain in-memory model of the items
// file (tests/data/data_files_fixture.h): records, the free list and each
// key's order, for tests that run random operations against the engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/record_buffers.h"
#include "foundation/text.h"

namespace rt {

// The engine as a list of records and, per key, a vector of record numbers.
struct Model {
  // Indexed by record number; a deleted record keeps its slot, with its first byte set to the
  // deleted mark, so the numbers of the other records never shift.
  std::vector<std::string> records;
  // Numbers of deleted records, waiting for reuse; Insert takes the last one pushed, so the most
  // recently deleted slot is refilled first.
  std::vector<uint32_t> free;
  // order[k - 1] holds the live record numbers sorted by key k; among equal keys they stay in the
  // order they were placed, because After puts a newcomer after every equal key.
  std::vector<uint32_t> order[2];
  // The key selected by the last Find, 1 or 2; Insert, Update and Move work on its order through
  // Order().
  uint16_t key = 1;
  // Index into Order() of the cursor; after Delete or a failed Find it marks the slot where the
  // cursor stands even though no record is current.
  uint32_t position = 0;
  // Record under the cursor, or kNoRecord; Update and Delete refuse with end-of-file while it is
  // kNoRecord.
  uint32_t current = kNoRecord;

  // Key 1 is bytes 0-3 and key 2 bytes 4-5, matching the layout NewRecord builds: "1234ABxyzxyz"
  // gives "1234" and "AB".
  static std::string KeyOf(uint16_t k, const std::string& record) {
    return k == 1 ? record.substr(0, 4) : record.substr(4, 2);
  }
  std::string Key(uint16_t k, uint32_t r) const { return KeyOf(k, records[r]); }
  // key must already be 1 or 2, or this indexes outside the two orders.
  std::vector<uint32_t>& Order() { return order[key - 1]; }

  // upper_bound gives the index just past every entry whose key equals value. With keys
  // "1","2","2","3" and value "2" it returns 3, so a duplicate goes last among its equals.
  uint32_t After(uint16_t k, const std::string& value) {
    auto& o = order[k - 1];
    return uint32_t(
        std::upper_bound(o.begin(), o.end(), value,
                         [&](const std::string& v, uint32_t r) { return v < Key(k, r); }) -
        o.begin());
  }
  // Prefix search: the first index whose key, cut to text's length, is not below text. Cut keys
  // stay sorted, so partition_point applies. Keys "0123","0456","1000" with text "04" give 1.
  uint32_t FirstWith(uint16_t k, const std::string& text) {
    auto& o = order[k - 1];
    return uint32_t(
        std::partition_point(o.begin(), o.end(),
                             [&](uint32_t r) { return Key(k, r).substr(0, text.size()) < text; }) -
        o.begin());
  }
  // Linear scan; gives o.size() when r is not in the order.
  uint32_t Where(uint16_t k, uint32_t r) {
    auto& o = order[k - 1];
    return uint32_t(std::find(o.begin(), o.end(), r) - o.begin());
  }

  // A free slot is reused before the vector grows; in both cases r is the number the new record
  // gets.
  Code Insert(const std::string& record) {
    uint32_t r = uint32_t(records.size());
    if (free.empty()) {
      records.push_back(record);
    } else {
      r = free.back();
      free.pop_back();
      records[r] = record;
    }
    // The record enters both orders so that a later Find on the other key sees it too.
    for (uint16_t k = 1; k <= 2; k++) {
      auto& o = order[k - 1];
      o.insert(o.begin() + After(k, KeyOf(k, record)), r);
    }
    current = r;
    position = Where(key, r);
    // The new record went last among equal keys, so the first one with its key lies earlier
    // exactly when the key was already present; that reports kRepeatedKey but the record stays
    // inserted.
    return FirstWith(key, Key(key, r)) == position ? 0 : filestatus::kRepeatedKey;
  }

  // Only keys that change move the record; no repeated-key check is made, so an update always
  // returns 0 once a record is current.
  Code Update(const std::string& record) {
    if (current == kNoRecord) return filestatus::kEndOfFile;
    const uint32_t r = current;
    for (uint16_t k = 1; k <= 2; k++) {
      // An unchanged key keeps the record's place among its duplicates instead of sending it to
      // their end.
      if (KeyOf(k, record) == Key(k, r)) continue;
      auto& o = order[k - 1];
      // r is erased before After runs and records[r] is replaced only after the loop, so the
      // search compares the new key against other records only.
      o.erase(o.begin() + Where(k, r));
      o.insert(o.begin() + After(k, KeyOf(k, record)), r);
    }
    records[r] = record;
    position = Where(key, r);
    return 0;
  }

  Code Delete() {
    if (current == kNoRecord) return filestatus::kEndOfFile;
    // The index the record had, which after the erase belongs to the record that followed it.
    position = Where(key, current);
    for (auto& o : order) o.erase(std::find(o.begin(), o.end(), current));
    free.push_back(current);
    // The bytes stay readable through records, marked deleted, while the number sits in free.
    records[current][0] = kDeletedRecordMark;
    current = kNoRecord;
    return 0;
  }

  // On a miss with kNextGreater the cursor takes the next greater record yet the code is still
  // kNotFound; past the last key nothing is current and end-of-file comes back.
  Code Find(uint16_t k, std::string text, uint16_t flags) {
    key = k;
    // Search text longer than the key width is cut, so key 2 never compares more than two letters.
    text = text.substr(0, k == 1 ? 4 : 2);
    position = FirstWith(k, text);
    current = kNoRecord;
    if (position == Order().size()) return filestatus::kEndOfFile;
    // Found means the key starts with the text: "12" finds "1234".
    const bool found = Key(k, Order()[position]).substr(0, text.size()) == text;
    if (found || (flags & findflag::kNextGreater)) current = Order()[position];
    return found ? 0 : filestatus::kNotFound;
  }

  // Top and bottom are absolute, next and previous step from position. Running off the front
  // clamps to 0 with kNotFound, off the end to the last entry with kEndOfFile; only a front
  // overrun with kAccept still selects a record. With three records at position 0, kPrevious gives
  // position 0, kNotFound, and a current record only under kAccept.
  Code Move(uint16_t flags) {
    current = kNoRecord;
    const int64_t live = int64_t(Order().size());
    if (live == 0) {
      position = 0;
      return filestatus::kEndOfFile;
    }
    // Every direction other than top, bottom and previous is taken as next.
    int64_t to = (flags & moveflag::kDirection) == moveflag::kTop        ? 0
                 : (flags & moveflag::kDirection) == moveflag::kBottom   ? live - 1
                 : (flags & moveflag::kDirection) == moveflag::kPrevious ? int64_t(position) - 1
                                                                         : int64_t(position) + 1;
    Code status = 0;
    if (to < 0) {
      to = 0;
      status = filestatus::kNotFound;
    } else if (to >= live) {
      to = live - 1;
      status = filestatus::kEndOfFile;
    }
    position = uint32_t(to);
    if (status == 0 || (status == filestatus::kNotFound && (flags & moveflag::kAccept))) {
      current = Order()[position];
    }
    return status;
  }
};

// Seeded random operations on a file and its model: inserts, finds by
// either key, moves, updates of either key and deletes.
struct RandomOperations {
  // A fixed seed makes each run draw the same sequence of operations, so a mismatch repeats.
  std::mt19937 random_{20240611};

  // Each character is drawn with modulo over the alphabet's length.
  std::string Pick(const char* alphabet, int length) {
    std::string s;
    const int n = int(std::strlen(alphabet));
    for (int i = 0; i < length; i++) s += alphabet[random_() % n];
    return s;
  }
  // Twelve bytes: four digits for key 1, two of A-C for key 2, six filler. Only nine key-2 values
  // exist, so repeated keys come up often.
  std::string NewRecord() { return Pick("0123456789", 4) + Pick("ABC", 2) + Pick("xyz", 6); }

  // One operation on the file and on the model, with both results and what
  // it was; false when the operation drawn would change nothing.
  bool Step(Model& model, uint16_t file, Code* got_out, Code* want_out, std::string* what_out) {
    Code got, want;
    std::string what;
    // Out of 100: 30 inserts, 20 finds, 20 moves, 18 updates, 12 deletes.
    const int choice = int(random_() % 100);
    if (choice < 30) {
      const std::string record = NewRecord();
      what = "insert " + record;
      setBuffer(file, buffer::kWorking, MakeText(record.data(), uint32_t(record.size())));
      got = insertRecord(file);
      want = model.Insert(record);
    } else if (choice < 50) {
      const uint16_t k = uint16_t(1 + random_() % 2);
      // Values 0-2 are drawn, then masked with kNextGreater, so only that bit reaches the file and
      // the model.
      const uint16_t flags = uint16_t(random_() % 3);
      // Key 1 searches use a prefix of one to four digits; key 2 searches always give both
      // letters.
      const std::string text = k == 1 ? Pick("0123456789", 1 + int(random_() % 4)) : Pick("ABC", 2);
      what = "find " + text;
      got = readByKey(file, k, MakeText(text.data(), uint32_t(text.size())),
                      flags & findflag::kNextGreater);
      want = model.Find(k, text, flags & findflag::kNextGreater);
    } else if (choice < 70) {
      // Next and previous appear twice each, so they are drawn twice as often as top or bottom;
      // one of the six draws carries kAccept.
      const uint16_t moves[] = {moveflag::kTop,      moveflag::kBottom,
                                moveflag::kNext,     moveflag::kNext,
                                moveflag::kPrevious, moveflag::kPrevious | moveflag::kAccept};
      const uint16_t flags = moves[random_() % 6];
      what = "move " + std::to_string(flags);
      got = moveTo(file, flags);
      want = model.Move(flags);
    } else if (choice < 88) {
      // With nothing current a fresh record is sent, and both sides must answer end-of-file.
      std::string record = model.current == kNoRecord ? NewRecord() : model.records[model.current];
      const int part = int(random_() % 3);
      // Replaces key 1 (offset 0, width 4), key 2 (4, 2) or the filler (6, 6) with new random
      // characters.
      record.replace(part == 0   ? 0
                     : part == 1 ? 4
                                 : 6,
                     part == 0   ? 4
                     : part == 1 ? 2
                                 : 6,
                     part == 0   ? Pick("0123456789", 4)
                     : part == 1 ? Pick("ABC", 2)
                                 : Pick("xyz", 6));
      // A draw that leaves the current record as it was is skipped entirely, before anything
      // reaches the file.
      if (model.current != kNoRecord && record == model.records[model.current]) return false;
      what = "update to " + record;
      setBuffer(file, buffer::kWorking, MakeText(record.data(), uint32_t(record.size())));
      got = updateRecord(file);
      want = model.Update(record);
    } else {
      what = "delete";
      got = deleteRecord(file, 0);
      want = model.Delete();
    }
    *got_out = got;
    *want_out = want;
    *what_out = what;
    return true;
  }
};

}  // namespace rt
