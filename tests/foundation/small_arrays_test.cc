/*
 * Checks the fixed-size element helpers that read text slices as packed arrays, plus a bounded
 * output buffer. Word and slice lookups treat a slice's bytes as packed 16-bit words or packed
 * slices. When asked for something out of range, they must give zero or a null slice rather than
 * read past the end. Sorting is checked against std::sort on random records, and its result must
 * be exactly one new string-area entry. The buffer tests show that a write that does not fit
 * records an error, and that the error then blocks later writes.
 */
#include "foundation/small_arrays.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/blocks.h"
#include "foundation/bounded_buffer.h"
#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

// An error slice is shown with its code, so a failed check shows which error came back rather than
// an empty string.
std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}

TEST(SmallArrayTest, WordsAndViewsStayInBounds) {
  uint16_t words[3] = {7, 8, 9};
  // Six bytes hold three 16-bit words, so index 3 is the first one out of range.
  const TextSlice array = MakeText(reinterpret_cast<char*>(words), sizeof words);
  EXPECT_EQ(WordAt(array, 0), 7);
  EXPECT_EQ(WordAt(array, 2), 9);
  EXPECT_EQ(WordAt(array, 3), 0);
  EXPECT_EQ(WordAt(MakeText(array.ptr, 5), 0), 0);  // not a whole number of words
  // SetWordAt gives back the value it stored, and 0 when the index or the length is refused; the
  // check on words[0] shows the array is then left unchanged.
  EXPECT_EQ(SetWordAt(array, 1, 42), 42);
  EXPECT_EQ(words[1], 42);
  EXPECT_EQ(SetWordAt(array, 3, 42), 0);
  EXPECT_EQ(SetWordAt(MakeText(array.ptr, 5), 0, 42), 0);
  EXPECT_EQ(words[0], 7);

  const TextSlice views[2] = {T("one"), T("two")};
  // The two TextSlice structs are viewed as raw bytes, and SliceAt needs the length to be a whole
  // multiple of kSliceSize.
  const TextSlice slices = MakeText(reinterpret_cast<const char*>(views), sizeof views);
  EXPECT_EQ(Str(SliceAt(slices, 1)), "two");
  const TextSlice outside = SliceAt(slices, 2);
  // Out of range gives a null pointer with length 0, not an error slice.
  EXPECT_EQ(outside.ptr, nullptr);
  EXPECT_EQ(outside.len, 0);
  EXPECT_EQ(SliceAt(MakeText(slices.ptr, kSliceSize + 1), 0).ptr, nullptr);
}

TEST(SmallArrayTest, FindElementsAndNul) {
  const uint32_t records[] = {5, 9, 5};
  const uint32_t key = 5;
  const uint32_t missing = 6;
  EXPECT_EQ(FindElement(records, 3, &key, sizeof key), 0);
  // The index is relative to the pointer passed in: starting at records + 1, the second 5 is at
  // offset 1.
  EXPECT_EQ(FindElement(records + 1, 2, &key, sizeof key), 1);
  EXPECT_EQ(FindElement(records, 3, &missing, sizeof missing), NotFound);
  int a = 0;
  const void* slots[] = {&a, &a, nullptr, nullptr};
  // Only the first count slots are searched, so with count 2 the nulls at 2 and 3 are not seen.
  EXPECT_EQ(FindNullSlot(slots, 4), 2);
  EXPECT_EQ(FindNullSlot(slots, 2), NotFound);
  EXPECT_EQ(CStringLength("ab\0cd", 5), 2);
  EXPECT_EQ(CStringLength("abcd", 3), NotFound);
}

class SortTest : public MemoryTest {};

// Random 3-byte records with many repeats, against the standard sort.
TEST_F(SortTest, SortsACopy) {
  // A fixed seed keeps the 200 rounds the same on every run.
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    const uint16_t count = static_cast<uint16_t>(rng() % 40);
    std::vector<std::array<unsigned char, 3>> records(count);
    for (auto& r : records)
      r = {static_cast<unsigned char>(rng() % 3), 0x80, static_cast<unsigned char>(rng() % 2)};
    const auto before = records;
    const uint16_t mark = Mark();
    const void* sorted = SortElements(records.data(), 3, count);
    // An empty sort pushes nothing and returns the input pointer itself.
    if (count == 0) {
      EXPECT_EQ(sorted, records.data());
      continue;
    }
    ASSERT_NE(sorted, nullptr);
    auto want = before;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(std::memcmp(sorted, want.data(), count * 3u), 0) << "round " << round;
    EXPECT_EQ(records, before);   // the input is left alone
    EXPECT_EQ(Mark(), mark + 1);  // the copy is the one new entry
    Release(mark);
  }
  const char letters[] = "dbcabca";
  EXPECT_EQ(std::string(static_cast<const char*>(SortElements(letters, 1, 7)), 7), "aabbccd");
  std::string big(80000, 'x');
  // 20000 records of 4 bytes need 80000 bytes, so the sort refuses and returns null.
  EXPECT_EQ(SortElements(big.data(), 4, 20000), nullptr);  // a text holds at most 65535 bytes
}

class BoundedBufferTest : public MemoryTest {};

TEST_F(BoundedBufferTest, KeepsTheFirstFailure) {
  char bytes[4];
  // The fields are error, capacity and the used slice, which starts empty at the buffer.
  BoundedBuffer b{0, sizeof bytes, MakeText(bytes, 0)};
  // NotFound as the position appends after the used bytes.
  EXPECT_EQ(Str(BoundedWrite(b, T("abc"), NotFound)), "abc");
  // abc plus de needs 5 bytes in a 4-byte buffer, so no byte of de is written and an empty slice
  // comes back.
  EXPECT_EQ(Str(BoundedWrite(b, T("de"), NotFound)), "");
  EXPECT_EQ(b.error, err::StrConcatError);
  EXPECT_EQ(Str(b.used), "abc");
  EXPECT_EQ(Str(BoundedWrite(b, T("z"), 0)), "");  // fits, but the buffer has failed
  EXPECT_EQ(Str(b.used), "abc");

  BoundedBuffer c{0, sizeof bytes, MakeText(bytes, 0)};
  BoundedWrite(c, T("abcd"), NotFound);
  // A real position overwrites from that index; the used length stays 4 because XY ends inside it.
  EXPECT_EQ(Str(BoundedWrite(c, T("XY"), 1)), "XY");  // overwrite inside
  EXPECT_EQ(Str(c.used), "aXYd");
  EXPECT_EQ(c.error, 0);
  // Writing an error slice stores its code in the buffer instead of any bytes.
  BoundedWrite(c, ErrorText(145), NotFound);
  EXPECT_EQ(c.error, 145);

  // The buffer's bytes come from a tagged block, which must be freed through used.ptr with the
  // same tag.
  BoundedBuffer block = MakeBoundedBuffer(kTagReports, 16);
  ASSERT_EQ(block.error, 0);
  EXPECT_EQ(block.capacity, 16);
  EXPECT_EQ(Str(BoundedWrite(block, T("record"), NotFound)), "record");
  EXPECT_EQ(BlockFree(kTagReports, const_cast<char*>(block.used.ptr)), 0);
}

}  // namespace
}  // namespace rt
