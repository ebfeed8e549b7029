// Sorted lists through SORT$ and through the store's own calls: sorting comma
// and NUL lists, filling and walking a list, refused handles, teardown, and a
// seeded random run against a stable sort of the same items.
#include "utility/sorted_lists.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/blocks.h"
#include "foundation/memory.h"
#include "tests/expr/evaluate_fixture.h"

namespace rt {
namespace {

struct Row {
  std::string expression;
  std::string result;
};

class SortedListsTest : public EvaluateTest {
 protected:
  void SetUp() override {
    EvaluateTest::SetUp();
    InstallSortedLists();
  }

  static void Run(const std::vector<Row>& rows) {
    for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.result) << row.expression;
  }

  // Assigns a new list's handle to the text variable `var`.
  static void NewList(const std::string& var, const std::string& widths) {
    const std::string handle = Eval(var + "=SORT$('NEW';" + widths + ")");
    ASSERT_EQ(handle.size(), kSortedHandleLength + 2u) << handle;
  }

  // The records from the first to the last, each in brackets, as SORT$ walks them.
  static std::string Walk(const std::string& var) {
    std::string out;
    if (Eval("SORT$('MOVE';" + var + ";'TOP')") != "\"0\"") return out;
    do {
      const std::string record = Eval("SORT$('GET';" + var + ")");
      out += "[" + record.substr(1, record.size() - 2) + "]";
    } while (Eval("SORT$('MOVE';" + var + ";'NXT')") == "\"0\"");
    return out;
  }

  // A handle held as a string, so that it outlives the string area entry.
  static std::string NewHandle(uint16_t a, uint16_t b, uint8_t flags) {
    const TextSlice h = newSortedList(a, b, flags);
    EXPECT_FALSE(h.is_error()) << SliceStatus(h);
    return h.is_error() ? std::string() : Str(h);
  }

  static std::string Get(const std::string& handle) {
    AreaMark mark;
    const TextSlice r = getSorted(Bytes(handle));
    return Str(r);
  }
};

TEST_F(SortedListsTest, SortsLists) {
  const std::string nul(1, '\0');
  Run({
      // Every item padded to the longest; flag 0x80 drops the padding.
      {"SORT$('pear,apple,fig')", "\"apple,fig  ,pear \""},
      {"SORT$('pear,apple,fig';128)", "\"apple,fig,pear\""},
      {"SORT$('pear,apple,fig';2+128)", "\"pear,fig,apple\""},
      {"SORT$('b,a,b,c,a';1)", "\"a,b,c\""},
      {"SORT$('b,a,b,c,a';3)", "\"c,b,a\""},
      // Empty items: padded, or vanishing with their separator.
      {"SORT$('b,,a')", "\" ,a,b\""},
      {"SORT$('b,,a, ';128)", "\"a,b\""},
      // Only empty items: width 0, nothing to sort; the list comes back.
      {"SORT$(',,')", "\",,\""},
      {"SORT$(',,';128)", "\",,\""},
      {"SORT$('')", "\"\""},
      // Quote-aware items; byte order, so upper case comes first.
      {"SORT$('b,\"x,y\",a';128)", "\"\"x,y\",a,b\""},
      {"SORT$('b,B,a';128)", "\"B,a,b\""},
      // NUL separators: a comma is then part of an item.
      {"SORT$('c,x'+FN$CHRS(0)+'a'+FN$CHRS(0)+'b';64)", "\"a  " + nul + "b  " + nul + "c,x\""},
      {"SORT$('c,x'+FN$CHRS(0)+'a'+FN$CHRS(0)+'b';64+128)", "\"a" + nul + "b" + nul + "c,x\""},
      // A first word that names no operation is the list itself.
      {"SORT$(' news ')", "\" news \""},
      {"SORT$(5)", "error 128"},
      {"SORT$('a,b';256)", "error 168"},
      {"SORT$('a,b';'x')", "error 128"},
      {"SORT$('a,b';1;2)", "error 147"},
  });
}

TEST_F(SortedListsTest, SortedResultLongerThanATextIsRefused) {
  std::string list(400 * 2, 'a');
  for (size_t i = 1; i < list.size(); i += 2) list[i] = ',';
  list += std::string(200, 'z');
  AreaMark mark;
  EXPECT_EQ(SliceStatus(sortList(Bytes(list), 0)), err::StringTooLong);
  const TextSlice trimmed = sortList(Bytes(list), sortflag::kTrimItems);
  ASSERT_FALSE(trimmed.is_error());
  EXPECT_EQ(trimmed.len, 401u * 2 - 1 + 199);
}

TEST_F(SortedListsTest, FillsAndWalksAList) {
  NewList("H$", "5");
  Run({
      {"SORT$('GET';H$)", "\"\""},
      {"SORT$('MOVE';H$;'NXT')", "\"2\""},
      {"SORT$('add';H$;'pear')", "\"0\""},
      {"SORT$(' Add ';H$;'apple')", "\"0\""},
      {"SORT$('ADD';H$;'fig')", "\"0\""},
      {"SORT$('ADD';H$;'banana')", "error 163"},
      {"SORT$('ADD';H$;5)", "error 128"},
      // The cursor keeps its index while items go in before it.
      {"SORT$('GET';H$)", "\"apple\""},
      {"SORT$('MOVE';H$;'nxt')", "\"0\""},
      {"SORT$('GET';H$)", "\"fig  \""},
      {"SORT$('MOVE';H$;' next ')", "\"0\""},
      {"SORT$('MOVE';H$;'NXT')", "\"2\""},
      {"_IER", "2"},
      {"SORT$('GET';H$)", "\"pear \""},
      {"SORT$('MOVE';H$;'TOP')", "\"0\""},
      {"_IER", "0"},
      {"SORT$('MOVE';H$;'PREVIOUS')", "\"2\""},
      {"SORT$('GET';H$)", "\"apple\""},
      {"SORT$('MOVE';H$;'BOTTOM')", "\"0\""},
      {"SORT$('MOVE';H$;'FND')", "\"0\""},
      {"SORT$('MOVE';H$)", "\"0\""},
      {"SORT$('GET';H$)", "\"pear \""},
      {"SORT$('MOVE';H$;'PRV')", "\"0\""},
      {"SORT$('GET';H$)", "\"fig  \""},
      {"SORT$('KILL';H$)", "\"\""},
      {"SORT$('GET';H$)", "error 163"},
      {"SORT$('ADD';H$;'x')", "error 163"},
      {"SORT$('MOVE';H$;'TOP')", "error 163"},
      {"SORT$('KILL';H$)", "error 163"},
  });
}

TEST_F(SortedListsTest, KeysUniquenessAndOrder) {
  NewList("U$", "4;4;1");
  NewList("K$", "6;3");    // key 3, item 6
  NewList("D$", "3;6;2");  // the same, descending
  Run({
      {"SORT$('ADD';U$;'fig')", "\"0\""},
      {"SORT$('ADD';U$;'fig')", "\"5\""},
      {"SORT$('ADD';U$;'fig ')", "\"5\""},
      {"SORT$('ADD';U$;'FIG')", "\"0\""},
  });
  for (const char* item : {"abcZZZ", "abb", "abcAAA", "abd", "abcMMM"}) {
    EXPECT_EQ(Eval(std::string("SORT$('ADD';K$;'") + item + "')"), "\"0\"");
    EXPECT_EQ(Eval(std::string("SORT$('ADD';D$;'") + item + "')"), "\"0\"");
  }
  EXPECT_EQ(Walk("U$"), "[FIG ][fig ]");
  EXPECT_EQ(Walk("K$"), "[abb   ][abcZZZ][abcAAA][abcMMM][abd   ]");
  EXPECT_EQ(Walk("D$"), "[abd   ][abcZZZ][abcAAA][abcMMM][abb   ]");
  for (const char* var : {"U$", "K$", "D$"}) {
    EXPECT_EQ(Eval(std::string("SORT$('KILL';") + var + ")"), "\"\"");
  }
}

TEST_F(SortedListsTest, ArgumentsOfOperations) {
  NewList("H$", "3");
  Run({
      {"SORT$('NEW')", "error 147"},
      {"SORT$('NEW';0)", "error 168"},
      {"SORT$('NEW';65536)", "error 168"},
      {"SORT$('NEW';3;0)", "error 168"},
      {"SORT$('NEW';3;3;256)", "error 168"},
      {"SORT$('NEW';'3')", "error 128"},
      {"SORT$('NEW';3;3;0;0)", "error 147"},
      {"SORT$('ADD';H$)", "error 147"},
      {"SORT$('ADD';H$;'a';'b')", "error 147"},
      {"SORT$('ADD';'x';'y')", "error 163"},
      {"SORT$('ADD';;'y')", "error 163"},
      {"SORT$('GET';5)", "error 128"},
      {"SORT$('GET';H$;'x')", "error 147"},
      {"SORT$('MOVE';H$;'TOP';1)", "error 147"},
      {"SORT$('MOVE';H$;1)", "error 128"},
      {"SORT$('KILL')", "error 147"},
      {"SORT$('KILL';H$)", "\"\""},
  });
}

TEST_F(SortedListsTest, RefusesHandlesOfNoLiveList) {
  const std::string live = NewHandle(4, 4, 0);
  ASSERT_EQ(addSorted(Bytes(live), T("live")), 0);
  const std::string freed = NewHandle(4, 4, 0);
  ASSERT_EQ(freeSorted(Bytes(freed)), 0);
  // The freed list's entry is taken again, under a new generation.
  const std::string again = NewHandle(4, 4, 0);
  ASSERT_NE(again, freed);
  ASSERT_EQ(again.substr(0, 16), freed.substr(0, 16));

  std::vector<std::string> refused = {
      freed,
      live.substr(0, 23),
      live + " ",
      std::string(24, '\0'),
      std::string(24, 'A'),
      "sortlist" + live.substr(8),
      live.substr(0, 8) + "00000040" + live.substr(16),  // past the table
      live.substr(0, 8) + "FFFFFFFF" + live.substr(16),
      live.substr(0, 8) + "0000003F" + live.substr(16),  // an entry never used
      live.substr(0, 8) + "0000000g" + live.substr(16),
  };
  std::mt19937 random(7);
  for (int i = 0; i < 500; i++) {
    std::string forged = live;
    forged[random() % forged.size()] = static_cast<char>(random());
    if (forged != live && forged != again) refused.push_back(forged);
  }
  for (const std::string& h : refused) {
    const TextSlice handle = Bytes(h);
    EXPECT_EQ(addSorted(handle, T("x")), err::BadInputData) << h;
    EXPECT_EQ(moveSorted(handle, T("TOP")), err::BadInputData) << h;
    EXPECT_EQ(SliceStatus(getSorted(handle)), err::BadInputData) << h;
    EXPECT_EQ(freeSorted(handle), err::BadInputData) << h;
  }
  EXPECT_EQ(Get(live), "live");
  EXPECT_EQ(Get(again), "");
  EXPECT_EQ(freeSorted(Bytes(live)), 0);
  EXPECT_EQ(freeSorted(Bytes(again)), 0);
}

TEST_F(SortedListsTest, ReleaseFreesEveryList) {
  const std::string a = NewHandle(8, 8, 0);
  const std::string b = NewHandle(2, 9, 3);
  ASSERT_EQ(addSorted(Bytes(b), T("x")), 0);
  releaseSortedLists();
  EXPECT_EQ(freeSorted(Bytes(a)), err::BadInputData);
  EXPECT_EQ(SliceStatus(getSorted(Bytes(b))), err::BadInputData);
  // TearDown's leak check finds no block left.
}

TEST_F(SortedListsTest, ListsLeftAtShutdownAreFreedAndNeverFollowed) {
  const std::string h = NewHandle(5, 5, 0);
  ASSERT_EQ(addSorted(Bytes(h), T("x")), 0);
  EXPECT_EQ(MemoryShutdown(), 0);  // the teardown freed the list
  ASSERT_EQ(MemoryInit(), 0);
  const std::string fresh = NewHandle(5, 5, 0);  // may reuse the address
  EXPECT_EQ(addSorted(Bytes(h), T("x")), err::BadInputData);
  EXPECT_EQ(addSorted(Bytes(fresh), T("y")), 0);
  EXPECT_EQ(Get(fresh), "y    ");
  EXPECT_EQ(freeSorted(Bytes(fresh)), 0);
}

TEST_F(SortedListsTest, NewListsStopWhenBlocksRunOut) {
  std::vector<std::string> handles;
  Code code = 0;
  while (code == 0 && handles.size() <= kMaxSortedLists) {
    AreaMark mark;
    const TextSlice h = newSortedList(1, 1, 0);
    code = SliceStatus(h);
    if (code == 0) handles.push_back(Str(h));
  }
  EXPECT_EQ(code, err::OutOfMemory);
  for (const std::string& h : handles) EXPECT_EQ(freeSorted(Bytes(h)), 0);
}

TEST_F(SortedListsTest, CountStopsAtSixteenBits) {
  const std::string h = NewHandle(1, 1, 0);
  Code code = 0;
  for (uint32_t i = 0; i < kMaxSortedRecords && code == 0; i++) code = addSorted(Bytes(h), T("a"));
  EXPECT_EQ(code, 0);
  // Full: refused as out of room, and nothing is added.
  EXPECT_EQ(addSorted(Bytes(h), T("a")), err::OutOfMemory);
  EXPECT_EQ(moveSorted(Bytes(h), T("BOT")), 0);
  EXPECT_EQ(moveSorted(Bytes(h), T("NXT")), 2);
  EXPECT_EQ(Get(h), "a");
  EXPECT_EQ(freeSorted(Bytes(h)), 0);
}

// Records 300 wide: the first block alone passes 65,535 bytes, and the
// list grows past it twice without losing or overrunning a record.
TEST_F(SortedListsTest, WideRecordsNeedMoreThanSixteenBitsOfBlock) {
  const std::string h = NewHandle(300, 300, 0);
  for (int i = 599; i >= 0; i--) {
    char item[16];
    std::snprintf(item, sizeof item, "%04d", i);
    ASSERT_EQ(addSorted(Bytes(h), T(item)), 0) << i;
  }
  for (int i = 0; i < 600; i++) {
    char item[16];
    std::snprintf(item, sizeof item, "%04d", i);
    const std::string record = Get(h);
    ASSERT_EQ(record, std::string(item) + std::string(296, ' '));
    EXPECT_EQ(moveSorted(Bytes(h), T("NEXT")), i == 599 ? 2 : 0);
  }
  EXPECT_EQ(freeSorted(Bytes(h)), 0);
}

// Random items, moves and flags against a stable sort of the items the
// model accepted: unique lists keep an item's first key only.
TEST_F(SortedListsTest, MatchesAStableSortOfTheItems) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 40; round++) {
    const auto item_width = static_cast<uint16_t>(1 + random() % 6);
    const auto key_width = static_cast<uint16_t>(1 + random() % item_width);
    const auto flags = static_cast<uint8_t>(random() % 4);
    const bool unique = flags & sortflag::kUnique, descending = flags & sortflag::kDescending;
    const std::string h = NewHandle(key_width, item_width, flags);
    auto key = [&](const std::string& s) { return s.substr(0, key_width); };
    auto before = [&](const std::string& x, const std::string& y) {
      return descending ? key(x) > key(y) : key(x) < key(y);
    };
    std::vector<std::string> added;
    uint16_t cursor = 0;
    const int steps = round % 8 == 0 ? 400 : 60;
    for (int step = 0; step < steps; step++) {
      if (random() % 4 != 0) {
        std::string item(random() % (item_width + 2), 'a');
        for (char& c : item) c = "ab A"[random() % 4];
        std::string padded =
            item + std::string(item_width - std::min<size_t>(item.size(), item_width), ' ');
        Code want = 0;
        if (item.size() > item_width) {
          want = err::BadInputData;
        } else if (unique && std::any_of(added.begin(), added.end(), [&](const std::string& r) {
                     return key(r) == key(padded);
                   })) {
          want = 5;
        }
        ASSERT_EQ(addSorted(Bytes(h), Bytes(item)), want) << item;
        if (want == 0) added.push_back(padded);
      } else {
        static const char* const kMoves[] = {"TOP", "PRV", "NXT", "BOT", "DEL"};
        const char* move = kMoves[random() % 5];
        const int n = static_cast<int>(added.size());
        int want = cursor;
        if (move[0] == 'T') want = 0;
        if (move[0] == 'P') want--;
        if (move[0] == 'N') want++;
        if (move[0] == 'B') want = n - 1;
        const Code code = want < 0 || want >= n ? 2 : 0;
        cursor = static_cast<uint16_t>(std::clamp(want, 0, std::max(n - 1, 0)));
        ASSERT_EQ(moveSorted(Bytes(h), T(move)), code) << move;
      }
      std::vector<std::string> sorted = added;
      std::stable_sort(sorted.begin(), sorted.end(), before);
      ASSERT_EQ(Get(h), sorted.empty() ? "" : sorted[cursor]) << "round " << round;
    }
    EXPECT_EQ(freeSorted(Bytes(h)), 0);
  }
}

}  // namespace
}  // namespace rt
