/*
 * Tests separated lists. Walking covers counting, item access, the rest after the first item, and
 * exact search. Building covers setting, appending, padding and deleting items, union, minus and
 * split. Item width and integer reading, and numeric ranges, are tested too. Items are numbered
 * from 1. A quoted item hides its separators and an unclosed quote hides the rest of the list.
 * With NUL as the separator, quotes have no effect. Functions that build push their result onto
 * the string area, so each case releases back to a mark.
 */
#include "foundation/separated_lists.h"

#include <random>
#include <string>
#include <vector>

#include "foundation/error_latch.h"
#include "foundation/small_arrays.h"
#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}

// Builds the slice from the string's size, so embedded NULs stay part of the text.
TextSlice Bytes(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

TEST(ListWalkTest, CountItemAndRest) {
  struct Case {
    std::string list;
    char sep;
    uint16_t count;
    std::vector<std::string> items;  // items 1..count+1 (the last is past the end)
  } cases[] = {
      {"", ',', 0, {""}},
      {"a", ',', 1, {"a", ""}},
      {"a,b", ',', 2, {"a", "b", ""}},
      {"a,b,", ',', 3, {"a", "b", "", ""}},
      {",", ',', 2, {"", "", ""}},
      {",a", ',', 2, {"", "a", ""}},
      {"'a,b',c", ',', 2, {"'a,b'", "c", ""}},
      {"'x,y',z", ',', 2, {"'x,y'", "z", ""}},
      {"\"a,'b\",c", ',', 2, {"\"a,'b\"", "c", ""}},
      {"'a,b", ',', 1, {"'a,b", ""}},  // an unclosed quote hides the rest
      {"a,,b", ',', 3, {"a", "", "b", ""}},
      {"a:b", ':', 2, {"a", "b", ""}},
      {std::string("a\0'b\0c", 6), '\0', 3, {"a", "'b", "c", ""}},  // NUL: plain
  };
  // Worked example: "a,b," counts 3 items, "a", "b" and a trailing empty one, while the empty list
  // counts 0.
  for (const Case& c : cases) {
    const TextSlice list = Bytes(c.list);
    EXPECT_EQ(ListCount(list, c.sep), c.count) << c.list;
    // Item 0 is always empty.
    EXPECT_EQ(Str(ListItem(list, c.sep, 0)), "") << c.list;
    for (size_t n = 1; n <= c.items.size(); ++n) {
      const TextSlice item = ListItem(list, c.sep, static_cast<uint16_t>(n));
      EXPECT_EQ(Str(item), c.items[n - 1]) << c.list << " item " << n;
      // Items are views into the list, not copies.
      EXPECT_TRUE(item.ptr >= list.ptr && item.end() <= list.end()) << c.list;
    }
  }
  // The separator position is the length of the text when there is no separator.
  EXPECT_EQ(ListSeparatorPos(T("ab,c"), ','), 2);
  EXPECT_EQ(ListSeparatorPos(T("abc"), ','), 3);
  EXPECT_EQ(Str(ListRest(T("ab,c,d"), ',')), "c,d");
  const TextSlice lone = T("abc");
  // Without a separator, the rest is an empty slice at the end of the text.
  EXPECT_EQ(ListRest(lone, ',').ptr, lone.end());
  // An error slice counts as 0 items, and item and rest pass its code on.
  EXPECT_EQ(ListCount(ErrorText(145), ','), 0);
  EXPECT_EQ(SliceStatus(ListItem(ErrorText(145), ',', 1)), 145);
  EXPECT_EQ(SliceStatus(ListRest(ErrorText(145), ',')), 145);
}

// The search is exact and case-sensitive, and returns the 1-based position or 0.
TEST(ListWalkTest, FindIsExact) {
  struct Case {
    const char* list;
    const char* item;
    uint16_t want;
  } cases[] = {
      {"EN,ES,FR,DE,IT", "EN", 1},
      {"EN,ES,FR,DE,IT", "IT", 5},
      {"EN,ES,FR,DE,IT", "en", 0},
      {"EN,ES,FR,DE,IT", "E", 0},
      {"EN,ES,FR,DE,IT", "EN,", 0},
      {"a", "abc", 0},
      {"'a,b',c", "c", 2},
      {"'a,b',c", "b", 0},
      {"a,,b", "", 2},
      {",a", "", 1},
      {"a,", "", 0},
      {"", "", 1},
      {"a", "", 0},
  };
  // An empty item is found between separators or at the start, and the empty list holds one. An
  // empty item after a trailing separator is not found.
  for (const Case& c : cases) {
    EXPECT_EQ(ListFind(T(c.list), T(c.item), ','), c.want) << c.list << " / " << c.item;
  }
  // An error slice on either side gives 0.
  EXPECT_EQ(ListFind(ErrorText(145), T("a"), ','), 0);
  EXPECT_EQ(ListFind(T("a"), ErrorText(145), ','), 0);
}

class ListBuildTest : public MemoryTest {};

// n beyond the count pads with empty items and n = 0 appends. A negative n deletes item -n. A
// deletion past the end leaves the list as it was.
TEST_F(ListBuildTest, SetItemAppendsReplacesAndDeletes) {
  struct Case {
    const char* list;
    const char* value;
    int16_t n;
    const char* want;
  } cases[] = {
      {"a,b", "x", 4, "a,b,,x"}, {"a,b,c", "", -2, "a,c"},
      {"a,b,c", "", -1, "b,c"},  {"a,b,c", "", -3, "a,b"},
      {"a", "", -1, ""},         {"", "x", 0, "x"},
      {"a,b", "x", 0, "a,b,x"},  {"a,b,c", "xyz", 2, "a,xyz,c"},
      {"a,b,c", "", 2, "a,,c"},  {"", "x", 2, ",x"},
      {"a,", "x", 2, "a,x"},     {"'a,b',c", "x", 2, "'a,b',x"},
      {"'a,b',c", "", -1, "c"},  {"a,b", "", -5, "a,b"},
      {"a,b", "x", 1, "x,b"},
  };
  for (const Case& c : cases) {
    const uint16_t mark = Mark();
    // ListSetItem pushes the new list and returns a code. ListSetItemText returns the same list as
    // a slice.
    ASSERT_EQ(ListSetItem(T(c.list), T(c.value), ',', c.n), 0) << c.list << " " << c.n;
    EXPECT_EQ(Str(Top()), c.want) << c.list << " " << c.n;
    EXPECT_EQ(Str(ListSetItemText(T(c.list), T(c.value), ',', c.n)), c.want);
    Release(mark);
  }
}

// Whatever the list, setting item n makes ListItem(n) the value and keeps the
// other items; deleting item n removes exactly that item.
TEST_F(ListBuildTest, SetItemKeepsTheOtherItems) {
  std::mt19937 rng(1234);
  const char alphabet[] = "ab,";
  for (int round = 0; round < 3000; ++round) {
    std::string list;
    const int len = static_cast<int>(rng() % 9);
    for (int i = 0; i < len; ++i) list += alphabet[rng() % 3];
    const TextSlice l = Bytes(list);
    const uint16_t count = ListCount(l, ',');
    const uint16_t mark = Mark();
    // n runs from 0 to count + 2, so appending, replacing and padding past the end are all drawn.
    const int16_t n = static_cast<int16_t>(rng() % (count + 3));
    const TextSlice value = T(round % 2 ? "xy" : "z");
    ASSERT_EQ(ListSetItem(l, value, ',', n), 0);
    const TextSlice got = Top();
    // n = 0 appends, so the value lands at count + 1.
    const uint16_t target = n == 0 ? count + 1 : n;
    EXPECT_EQ(Str(ListItem(got, ',', target)), Str(value)) << list << " n=" << n;
    // Worked example: a list of 2 items set at n = 4 now counts 4, the value being item 4.
    EXPECT_EQ(ListCount(got, ','), target > count ? target : count) << list << " n=" << n;
    for (uint16_t k = 1; k <= count; ++k) {
      if (k != target) {
        EXPECT_EQ(Str(ListItem(got, ',', k)), Str(ListItem(l, ',', k)));
      }
    }
    // Deletion is checked only for real items of lists with at least two.
    if (count >= 2 && n >= 1 && n <= count) {
      ASSERT_EQ(ListSetItem(l, T(""), ',', static_cast<int16_t>(-n)), 0);
      const TextSlice cut = Top();
      std::vector<std::string> want;
      for (uint16_t k = 1; k <= count; ++k) {
        if (k != n) want.push_back(Str(ListItem(l, ',', k)));
      }
      // A lone empty item cannot be written: it is the empty list.
      const uint16_t want_count = want == std::vector<std::string>{""} ? 0 : count - 1;
      ASSERT_EQ(ListCount(cut, ','), want_count) << list << " delete " << n;
      for (uint16_t k = 1; k <= want_count; ++k) {
        EXPECT_EQ(Str(ListItem(cut, ',', k)), want[k - 1]) << list << " delete " << n;
      }
    }
    Release(mark);
  }
}

TEST_F(ListBuildTest, SetItemFailuresAreReportedAndLatched) {
  EXPECT_EQ(ListSetItem(ErrorText(163), T("x"), ',', 1), 163);
  EXPECT_EQ(ListSetItem(T("a"), ErrorText(163), ',', 1), 163);
  std::string big(40000, 'a');
  // Two 40000-byte texts are joined into one list, which overflows, and err::StringTooLong is both
  // returned and latched.
  EXPECT_EQ(ListSetItem(Bytes(big), Bytes(big), ',', 0), err::StringTooLong);
  EXPECT_EQ(SliceStatus(ListSetItemText(Bytes(big), Bytes(big), ',', 0)), err::StringTooLong);
  EXPECT_EQ(LatchedError(), err::StringTooLong);  // no module
}

TEST_F(ListBuildTest, UnionMinusAndWidth) {
  struct Case {
    const char* a;
    const char* b;
    const char* want_union;
    const char* want_minus;
  } cases[] = {
      {"a,b", "b,c,c", "a,b,c,c", "a"},
      {"a,b,c", "b", "a,b,c", "a,c"},
      {"", "x,y", "x,y", ""},
      {"a,b", "", "a,b", "a,b"},
      {"a,", "c", "a,,c", "a"},
      {"'a,b',c", "'a,b',d", "'a,b',c,d", "c"},
      {"a,,b", "x,,y", "a,,b,x,y", "a,b"},
  };
  for (const Case& c : cases) {
    const uint16_t mark = Mark();
    // Union appends b's items that a does not hold, keeping the order and repeats of b, so "a,b"
    // with "b,c,c" gives "a,b,c,c".
    EXPECT_EQ(Str(ListUnion(T(c.a), ',', T(c.b), ',')), c.want_union) << c.a << " + " << c.b;
    EXPECT_EQ(Str(ListMinus(T(c.a), ',', T(c.b), ',')), c.want_minus) << c.a << " - " << c.b;
    Release(mark);
  }
  // The union is written with the first list's separator.
  EXPECT_EQ(Str(ListUnion(T("a;b"), ';', T("b,c"), ',')), "a;b;c");
  EXPECT_EQ(SliceStatus(ListUnion(ErrorText(145), ',', T("a"), ',')), 145);
  EXPECT_EQ(SliceStatus(ListMinus(T("a"), ',', ErrorText(163), ',')), 163);

  EXPECT_EQ(ListItemWidth(T("ab,'cde',f"), ',', 0), 3);
  EXPECT_EQ(ListItemWidth(T("ab,'cde',f"), ',', 1), 1);
  EXPECT_EQ(ListItemWidth(T("ab,cd,"), ',', 1), 0);  // the trailing empty item
  EXPECT_EQ(ListItemWidth(T(""), ',', 0), 0);
  // Worked example: item 2 is " 12" in quotes and reads as 12; "yes" reads as 1; a missing item
  // reads as 0.
  EXPECT_EQ(ListItemInt(T("a, ' 12',yes"), ',', 2), 12);
  EXPECT_EQ(ListItemInt(T("a, ' 12',yes"), ',', 3), 1);
  EXPECT_EQ(ListItemInt(T("a, ' 12',yes"), ',', 9), 0);
}

TEST(ListRangeTest, RangesHoldTheirEnds) {
  struct Case {
    const char* range;
    int64_t value;
    bool want;
  } cases[] = {
      {"10-20", 10, true}, {"10-20", 15, true}, {"10-20", 20, true}, {"10-20", 21, false},
      {"10-20", 9, false}, {"7", 7, true},      {"7", 8, false},     {"7", 6, false},
  };
  for (const Case& c : cases) {
    // A range "lo-hi" holds both its ends, and a lone number holds only itself.
    EXPECT_EQ(RangeContains(T(c.range), c.value), c.want) << c.range << " " << c.value;
  }
  // RangeListFind gives the 1-based position of the first range that holds the value, or 0.
  EXPECT_EQ(RangeListFind(T("1-5,7,10-20"), 7), 2);
  EXPECT_EQ(RangeListFind(T("1-5,7,10-20"), 12), 3);
  EXPECT_EQ(RangeListFind(T("1-5,7,10-20"), 6), 0);
}

TEST_F(ListBuildTest, SplitGivesViewsOfEveryItem) {
  const TextSlice list = T("a,'b,c',,d,");
  const uint16_t mark = Mark();
  // ListSplit gives an array of slice records, kSliceSize bytes per item, each one a view into the
  // list.
  const TextSlice array = ListSplit(list, ',');
  ASSERT_FALSE(array.is_error());
  ASSERT_EQ(array.len, 5 * kSliceSize);
  const char* want[] = {"a", "'b,c'", "", "d", ""};
  for (uint16_t n = 1; n <= 5; ++n) {
    const TextSlice item = SliceArrayItem(array, n);
    EXPECT_EQ(Str(item), want[n - 1]);
    EXPECT_TRUE(item.ptr >= list.ptr && item.end() <= list.end());
  }
  // Positions 0 and past the last item give an empty slice.
  EXPECT_EQ(Str(SliceArrayItem(array, 0)), "");
  EXPECT_EQ(Str(SliceArrayItem(array, 6)), "");
  // The empty list splits into no items at all.
  EXPECT_EQ(ListSplit(T(""), ',').len, 0);
  std::string many(20000, ',');  // 20001 empty items do not fit one entry
  EXPECT_EQ(SliceStatus(ListSplit(Bytes(many), ',')), err::StringTooLong);
  // The mark taken before the split is released so the test leaves the string area as it found it.
  Release(mark);
}

}  // namespace
}  // namespace rt
