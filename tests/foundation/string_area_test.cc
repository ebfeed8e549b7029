/*
 * Exercises the string area, a stack of text entries counted by Mark. Push and its variants add
 * entries at the free pointer, and Release cuts back to a mark, restoring both the top entry and
 * the free pointer. The tests pin down the size rules: entries are rounded to 4 bytes, and there
 * is one entry per KB of area, including an always-present base entry. They also require that
 * calls which combine texts read their inputs correctly even when those inputs lie in released
 * space. Most tests run under the memory fixture; the size and unset tests manage memory
 * themselves.
 */
#include "foundation/string_area.h"

#include <cstring>
#include <string>

#include "foundation/memory.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

std::string Str(TextSlice t) {
  return t.is_error() ? "<error>" : std::string(t.ptr, t.len);
}

using StringAreaTest = MemoryTest;

TEST_F(StringAreaTest, ReleaseRestoresTopAndFreePointer) {
  ASSERT_EQ(Push(T("before")), 0);
  const TextSlice before = Top();
  const char* free = FreePointer();
  const uint16_t mark = Mark();
  for (const char* s : {"a", "bcdef", "ghi"}) ASSERT_EQ(Push(T(s)), 0);
  EXPECT_EQ(Mark(), mark + 3);
  // Release returns the entry count it leaves, here mark itself.
  EXPECT_EQ(Release(mark), mark);
  EXPECT_EQ(Top().ptr, before.ptr);
  EXPECT_EQ(Str(Top()), "before");
  EXPECT_EQ(FreePointer(), free);
}

TEST_F(StringAreaTest, ReleaseIgnoresMarksAboveTheTopAndTheCapacity) {
  ASSERT_EQ(Push(T("kept")), 0);
  const char* free = FreePointer();
  for (uint16_t mark : {uint16_t{5}, uint16_t{128}, uint16_t{65535}}) {
    // Only the base and kept are present, so the count is 1; marks above the count are ignored and
    // 1 is returned.
    EXPECT_EQ(Release(mark), 1) << mark;
    EXPECT_EQ(FreePointer(), free) << mark;
  }
}

TEST_F(StringAreaTest, EntriesTakeLengthRoundedToFour) {
  struct Case {
    const char* text;
    long step;
  } cases[] = {{"", 0}, {"a", 4}, {"abcd", 4}, {"abcde", 8}};
  // Lengths 0, 1, 4 and 5 move the free pointer by 0, 4, 4 and 8: each entry's bytes are its
  // length rounded up to a multiple of 4.
  for (const Case& c : cases) {
    const char* free = FreePointer();
    ASSERT_EQ(Push(T(c.text)), 0);
    EXPECT_EQ(FreePointer() - free, c.step) << c.text;
  }
}

TEST_F(StringAreaTest, EntryCountLimitIsCapacityMinusOne) {
  // The default area is 128 KB: 128 entries, 127 of them above the base.
  for (int k = 0; k < 127; ++k) ASSERT_EQ(Push(T("x")), 0) << k;
  // CanPush(n) asks whether n more entries fit, without pushing anything.
  EXPECT_EQ(CanPush(1), err::OutOfMemory);
  EXPECT_EQ(Push(T("y")), err::OutOfMemory);
  EXPECT_EQ(Str(Top()), "x");  // nothing pushed before is lost
}

TEST(StringAreaSizeTest, FiveHundredTwelveEntriesTakeFiveHundredElevenPushes) {
  // Only the area size changes here, and this test starts memory itself instead of using the
  // fixture.
  MemoryConfigure(512, kKeepSetting);
  ASSERT_EQ(MemoryInit(), 0);
  EXPECT_EQ(CanPush(511), 0);
  EXPECT_EQ(CanPush(512), err::OutOfMemory);
  for (int k = 0; k < 511; ++k) ASSERT_EQ(Push(T("x")), 0) << k;
  EXPECT_EQ(Push(T("x")), err::OutOfMemory);
  EXPECT_EQ(MemoryShutdown(), 0);
  // The default size is configured again so that later tests start from 128 KB.
  MemoryConfigure(kDefaultStringAreaKb, kKeepSetting);
}

TEST_F(StringAreaTest, BytesRunOutBeforeTheBlockEnd) {
  // 128 KB: two 65532-byte entries fill 131064 of 131072 bytes; 4 bytes stay
  // usable before the never-used last bytes.
  ASSERT_EQ(PushBytes(65532, 'a'), 0);
  ASSERT_EQ(PushBytes(65532, 'b'), 0);
  EXPECT_EQ(FreeBytes(), 4u);
  // 8 bytes need more than the 4 left, so this push is refused while a 4-byte one still fits.
  EXPECT_EQ(PushBytes(8, 0), err::OutOfMemory);
  EXPECT_EQ(PushBytes(4, 0), 0);
  EXPECT_EQ(FreeBytes(), 0u);
  EXPECT_EQ(PushBytes(1, 0), err::OutOfMemory);
  EXPECT_EQ(Push(T("")), 0);  // an empty entry takes no bytes
}

TEST_F(StringAreaTest, FreeViewIsWhereTheNextPushGoes) {
  TextSlice view = FreeView();
  EXPECT_EQ(view.ptr, FreePointer());
  EXPECT_EQ(view.len, 65535);  // 131068 free bytes, seen through a 16-bit length
  std::memcpy(const_cast<char*>(view.ptr), "read", 4);
  // The slice already lies at the free pointer, so the push copies it onto itself and the text
  // built in the free view becomes an entry in place.
  ASSERT_EQ(Push(MakeText(view.ptr, 4)), 0);
  EXPECT_EQ(Str(Top()), "read");
}

TEST_F(StringAreaTest, ReleasePushCopiesTextFromReleasedSpace) {
  const uint16_t mark = Mark();
  ASSERT_EQ(Push(T("temporary")), 0);
  ASSERT_EQ(Push(T("result text")), 0);
  // The result text lies in the region being released, yet ReleasePush still pushes the right
  // bytes and leaves exactly one entry above mark.
  TextSlice result = ReleasePush(mark, Top());
  EXPECT_EQ(Str(result), "result text");
  EXPECT_EQ(Mark(), mark + 1);
}

TEST_F(StringAreaTest, ReleasePushPassesErrorsOn) {
  const uint16_t mark = Mark();
  ASSERT_EQ(Push(T("x")), 0);
  TextSlice r = ReleasePush(mark, ErrorText(err::BadInputData));
  EXPECT_TRUE(r.is_error());
  EXPECT_EQ(r.len, err::BadInputData);
  // An error input releases down to mark and pushes nothing.
  EXPECT_EQ(Mark(), mark);
}

TEST_F(StringAreaTest, PushBytesFillsUnless255) {
  // The address returned is the start of the new entry, which becomes the top.
  char* p = PushBytesAddress(3, '*');
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Str(Top()), "***");
  EXPECT_EQ(Top().ptr, p);
  // With fill value 255 only the length is checked; the entry's bytes are not read.
  ASSERT_EQ(PushBytes(2, 255), 0);
  EXPECT_EQ(Top().len, 2);
}

TEST_F(StringAreaTest, PushConcat) {
  ASSERT_EQ(PushConcat(T("ab"), T("cde")), 0);
  EXPECT_EQ(Str(Top()), "abcde");
  ASSERT_EQ(PushConcat(T(""), T("")), 0);
  EXPECT_EQ(Top().len, 0);
  // An error slice as input makes PushConcat return that slice's code.
  EXPECT_EQ(PushConcat(ErrorText(err::OutOfMemory), T("x")), err::OutOfMemory);
}

TEST_F(StringAreaTest, PushConcatOfReleasedTextsInAnyOrder) {
  // B lies where A is written and A where B is written.
  const uint16_t mark = Mark();
  ASSERT_EQ(Push(T("BBBBBBBB")), 0);
  TextSlice b = Top();
  ASSERT_EQ(Push(T("AAAA")), 0);
  TextSlice a = Top();
  Release(mark);
  ASSERT_EQ(PushConcat(a, b), 0);
  EXPECT_EQ(Str(Top()), "AAAABBBBBBBB");
  Release(mark);
  ASSERT_EQ(Push(T("xyz")), 0);
  TextSlice x = Top();
  Release(mark);
  // x lies exactly where the result starts, so the first half is copied onto itself before the
  // second half reads the same bytes.
  ASSERT_EQ(PushConcat(x, x), 0);
  EXPECT_EQ(Str(Top()), "xyzxyz");
}

TEST_F(StringAreaTest, PushConcatPastTheTextLimitBuildsNothing) {
  ASSERT_EQ(PushBytes(40000, 'a'), 0);
  TextSlice a = Top();
  const uint16_t mark = Mark();
  const char* free = FreePointer();
  // 40000 + 40000 = 80000 bytes is past the 65535 limit, and neither the count nor the free
  // pointer moves.
  EXPECT_EQ(PushConcat(a, a), err::StringTooLong);
  EXPECT_EQ(Mark(), mark);
  EXPECT_EQ(FreePointer(), free);
}

TEST_F(StringAreaTest, KeepAboveLeavesOnlyTheListedTexts) {
  ASSERT_EQ(Push(T("base")), 0);
  const uint16_t mark = Mark();
  ASSERT_EQ(Push(T("junk1")), 0);
  ASSERT_EQ(Push(T("second")), 0);
  TextSlice second = Top();
  ASSERT_EQ(Push(T("junk2")), 0);
  TextSlice first = T("first (outside the area)");
  // After releasing to mark, the listed texts are kept as entries in list order, and each listed
  // slice still reads its text afterwards; a text from outside the area is copied in as well.
  ASSERT_EQ(KeepAbove(mark, {&first, &second}), 0);
  EXPECT_EQ(Mark(), mark + 2);
  EXPECT_EQ(Str(first), "first (outside the area)");
  EXPECT_EQ(Str(second), "second");
  EXPECT_EQ(Str(Top()), "second");
  // Cutting off one entry shows that first became the lower of the two kept entries.
  Release(static_cast<uint16_t>(mark + 1));
  EXPECT_EQ(Str(Top()), "first (outside the area)");
  Release(mark);
  EXPECT_EQ(Str(Top()), "base");
}

TEST_F(StringAreaTest, TopAsInt64) {
  EXPECT_EQ(TopAsInt64(), 0);  // the base entry
  int64_t v = -1234567890123;
  ASSERT_EQ(Push(MakeText(reinterpret_cast<const char*>(&v), 8)), 0);
  EXPECT_EQ(TopAsInt64(), v);
  ASSERT_EQ(Push(T("abc")), 0);
  // A 3-byte top is neither empty nor 8 bytes long, so it gives -1.
  EXPECT_EQ(TopAsInt64(), -1);
  ASSERT_EQ(Push(T("")), 0);
  EXPECT_EQ(TopAsInt64(), 0);
}

TEST(StringAreaUnsetTest, WithoutMemoryNothingIsPushed) {
  ASSERT_FALSE(MemoryReady());
  // With no area set up, FreeBytes reports the 16-bit maximum and a push fails with OutOfMemory.
  EXPECT_EQ(FreeBytes(), 65535u);
  EXPECT_EQ(Push(T("x")), err::OutOfMemory);
  EXPECT_EQ(Mark(), 0);
  EXPECT_EQ(Top().len, 0);
}

}  // namespace
}  // namespace rt
