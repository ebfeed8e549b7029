// Table registry: 24 numbered growable tables of fixed-size records (tag 15).
#include "foundation/tables.h"

#include <cstring>

#include "foundation/blocks.h"
#include "foundation/limits.h"

namespace rt {
namespace {

struct Table {
  char* records = nullptr;  // null when the slot holds no table
  uint16_t size = 0;        // bytes per record
  uint16_t count = 0;       // records in use
  uint32_t room = 0;        // records the block can hold (grows by doubling)
};

// The registry itself is a tag-15 block of kTableCount slots.
Table* g_tables = nullptr;

// A pointer list keeps, per link, the linked record's index + 1 (0 = null):
// an index stays right when the owning table's block moves.
using LinkEntry = uint16_t;

uint16_t LinkCapacity(uint16_t t) {
  return t == 11 ? 4 : 0;
}

Table* Find(uint16_t t) {
  if (g_tables == nullptr || t >= kTableCount) return nullptr;
  return g_tables[t].records != nullptr ? &g_tables[t] : nullptr;
}

// Pointer list of table t, created on demand when `create`; null when t has
// no pointer list or the list cannot be made.
LinkEntry* Links(uint16_t t, bool create) {
  const uint16_t p = LinkCapacity(t);
  if (p == 0) return nullptr;
  const auto list = static_cast<uint16_t>(t + kOwnedTables);
  const auto size = static_cast<uint16_t>(p * sizeof(LinkEntry));
  void* rec = TableGet(list, 0);
  if (rec == nullptr && create) rec = TableSet(list, 0, nullptr, size);
  if (rec == nullptr || TableInfo(list, 1) != size) return nullptr;
  return static_cast<LinkEntry*>(rec);
}

}  // namespace

Code TablesInit() {
  if (g_tables != nullptr) return err::UndefWarning;
  void* block = BlockAlloc(kTagTables, kTableCount * sizeof(Table), 0);
  if (block == nullptr) return err::StructMemError;
  g_tables = static_cast<Table*>(block);
  for (int t = 0; t < kTableCount; ++t) g_tables[t] = Table{};
  return err::Ok;
}

void TablesFree() {
  if (g_tables == nullptr) return;
  for (uint16_t t = 0; t < kTableCount; ++t) TableFree(t);
  BlockFree(kTagTables, g_tables);
  g_tables = nullptr;
}

void TablesForget() {
  g_tables = nullptr;
}

void* TableSet(uint16_t t, uint16_t i, const void* record, uint16_t size) {
  if (g_tables == nullptr || t >= kTableCount || size == 0 || i == 0xFFFF) return nullptr;
  Table& tab = g_tables[t];
  if (tab.records != nullptr && tab.size != size) return nullptr;
  if (tab.records == nullptr || i >= tab.room) {
    uint32_t room = tab.room < 4 ? 4 : tab.room * 2;
    if (room < uint32_t{i} + 1) room = uint32_t{i} + 1;
    if (room > 0xFFFF) room = 0xFFFF;
    const uint32_t used = uint32_t{tab.count} * size;
    // A record copied from this very table must be read from its new place.
    const auto* src = static_cast<const char*>(record);
    const bool inside =
        src != nullptr && tab.records != nullptr && src >= tab.records && src < tab.records + used;
    const uint32_t src_offset = inside ? static_cast<uint32_t>(src - tab.records) : 0;
    char* grown = BlockResize(kTagTables, tab.records, used, room * size);
    if (grown == nullptr) return nullptr;
    if (inside) record = grown + src_offset;
    tab.records = grown;
    tab.size = size;
    tab.room = room;
  }
  if (i >= tab.count) {
    // Records past the count may hold what TableRemove left; new ones read 0.
    std::memset(tab.records + uint32_t{tab.count} * size, 0, (uint32_t{i} + 1 - tab.count) * size);
    tab.count = static_cast<uint16_t>(i + 1);
  }
  char* at = tab.records + uint32_t{i} * size;
  if (record != nullptr) std::memmove(at, record, size);
  return at;
}

void* TableGet(uint16_t t, uint16_t i) {
  Table* tab = Find(t);
  if (tab == nullptr || i >= tab->count) return nullptr;
  return tab->records + uint32_t{i} * tab->size;
}

Code TableRemove(uint16_t t, uint16_t i) {
  Table* tab = Find(t);
  if (tab == nullptr || i >= tab->count) return err::StructMemError;
  char* at = tab->records + uint32_t{i} * tab->size;
  std::memmove(at, at + tab->size, uint32_t{tab->count - i - 1u} * tab->size);
  if (--tab->count == 0) TableFree(t);
  return err::Ok;
}

uint16_t TableInfo(uint16_t t, int mode) {
  Table* tab = Find(t);
  if (tab == nullptr) return 0;
  return mode == 0 ? tab->count : mode == 1 ? tab->size : 0;
}

void TableFree(uint16_t t) {
  Table* tab = Find(t);
  if (tab == nullptr) return;
  BlockFree(kTagTables, tab->records);
  *tab = Table{};
}

uint16_t TableLink(uint16_t t, uint16_t i, const void* record, uint16_t size) {
  LinkEntry* links = Links(t, true);
  if (links == nullptr) return NotFound;
  const uint16_t p = LinkCapacity(t);
  if (i == NotFound) {
    for (i = 0; i < p && links[i] != 0; ++i) {
    }
  }
  if (i >= p) return NotFound;
  if (TableSet(t, i, record, size) == nullptr) return NotFound;
  links[i] = static_cast<LinkEntry>(i + 1);
  return i;
}

void* LinkedRecord(uint16_t t, uint16_t i) {
  LinkEntry* links = Links(t, false);
  if (links == nullptr || i >= LinkCapacity(t) || links[i] == 0) return nullptr;
  return TableGet(t, static_cast<uint16_t>(links[i] - 1));
}

Code TableUnlink(uint16_t t, uint16_t i) {
  LinkEntry* links = Links(t, false);
  if (links == nullptr || i >= LinkCapacity(t)) return err::BadInputData;
  links[i] = 0;
  return err::Ok;
}

int16_t SysIntGet(uint16_t n) {
  const void* rec = TableGet(kTableSysInt, n);
  if (rec == nullptr) return 0;
  int16_t v;
  std::memcpy(&v, rec, sizeof v);
  return v;
}

int16_t SysIntSet(uint16_t n, int16_t value) {
  TableSet(kTableSysInt, n, &value, sizeof value);
  return value;
}

bool SysIntTest(uint16_t n, uint16_t bits) {
  return (static_cast<uint16_t>(SysIntGet(n)) & bits) != 0;
}

bool SysIntSetBits(uint16_t n, uint16_t bits, bool on) {
  auto v = static_cast<uint16_t>(SysIntGet(n));
  v = on ? static_cast<uint16_t>(v | bits) : static_cast<uint16_t>(v & ~bits);
  SysIntSet(n, static_cast<int16_t>(v));
  return SysIntTest(n, bits);
}

int64_t SysValueGet(uint16_t n) {
  const void* rec = TableGet(kTableSysValue, n);
  if (rec == nullptr) return 0;
  int64_t v;
  std::memcpy(&v, rec, sizeof v);
  return v;
}

int64_t SysValueSet(uint16_t n, int64_t value) {
  TableSet(kTableSysValue, n, &value, sizeof value);
  return value;
}

}  // namespace rt
