// A seeded model of order lines written through the record writer: after
// random inserts, updates and deletes, every article's stock is what the
// model's lines say, and the files on disk pass the index check.
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "tests/relations/writer_fixture.h"

namespace rt {
namespace {

constexpr int kOperations = 5000;
constexpr int kArticles = 8;
// A fixed seed makes every run draw the same sequence of operations, so a failure reported at a
// given op (through SCOPED_TRACE) reproduces.
constexpr unsigned kSeed = 20261212;

class RecordWriterModelTest : public WriterTest {};

// Maps an index from 0 to 7 to a four-character code, e.g. 2 gives "A003"; the eight-byte buffer
// holds the code and its terminator.
std::string Article(int a) {
  char code[8];
  std::snprintf(code, sizeof code, "A%03d", a + 1);
  return code;
}

TEST_F(RecordWriterModelTest, StockFollowsRandomWritesOfOrderLines) {
  // A001 and A002 start as the fixture inserts them; the loop inserts A003 onward with a zero
  // quantity, padded to QTY's six characters. Those inserts bypass the writer, so no definition
  // runs.
  std::map<std::string, int> stock = {{"A001", 10}, {"A002", 20}};
  for (int a = 2; a < kArticles; a++) {
    ASSERT_EQ(Insert(kStock, Article(a) + "     0"), 0);
    stock[Article(a)] = 0;
  }
  // The model of the lines file, keyed by the six-character ORDER + LINE key.
  std::map<std::string, std::pair<std::string, int>> lines;  // ORDER + LINE: article, quantity
  std::mt19937 random(kSeed);
  // Returns 0 to n-1 by taking the generator's output modulo n.
  const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  char key[8];
  for (int op = 0; op < kOperations; op++) {
    SCOPED_TRACE(op);
    const std::string article = Article(pick(kArticles));
    const int quantity = pick(99) + 1;
    const std::string text = std::to_string(quantity);
    // With no lines yet, only an insert is possible. Otherwise 0 inserts, 1 updates and 2 deletes.
    const int what = lines.empty() ? 0 : pick(3);
    if (what == 0) {
      // Builds a key such as "O007 5" from an order of 0 to 99 and a line of 1 to 99. With 9900
      // possible keys, repeats do occur and exercise the duplicate path.
      std::snprintf(key, sizeof key, "O%03d%2d", pick(100), pick(99) + 1);
      char record[16];
      // A 14-character record: the key, the article and a four-wide quantity, e.g. "O007 5A003
      // 12".
      std::snprintf(record, sizeof record, "%s%s%4d", key, article.c_str(), quantity);
      Put(kLines, record);
      // With kCheck, an insert of a key the model already holds must be refused with kBadKey and
      // must leave the model unchanged.
      const bool taken = lines.count(key) != 0;
      ASSERT_EQ(Writer(writebit::kCheck | writebit::kInsert, kLines), taken ? kBadKey : 0);
      if (taken) continue;
      lines[key] = {article, quantity};
      // Definition 0 runs with sign 1 and subtracts the line's quantity from its article's stock.
      stock[article] -= quantity;
      continue;
    }
    // Find loads the chosen line into the buffers, so the writer sees the old record that its
    // minus-signed run works on.
    auto line = std::next(lines.begin(), pick(static_cast<int>(lines.size())));
    Find(kLines, line->first.c_str());
    // Both an update and a delete first run the old record with sign -1, which gives its quantity
    // back. An update then takes the new quantity, e.g. A001 3 changed to A002 5 gives A001 +3 and
    // A002 -5.
    stock[line->second.first] += line->second.second;
    if (what == 1) {
      // Fields 3 and 4 are ART and QTY. The key fields stay as they are, so the update rewrites
      // the same record.
      ASSERT_EQ(setField(kLines, 3, T(article.c_str())), 0);
      ASSERT_EQ(setField(kLines, 4, T(text.c_str())), 0);
      ASSERT_EQ(Writer(writebit::kUpdate, kLines), 0);
      line->second = {article, quantity};
      stock[article] -= quantity;
    } else {
      ASSERT_EQ(Writer(writebit::kDelete, kLines), 0);
      lines.erase(line);
    }
  }
  for (const auto& [code, quantity] : stock) {
    Find(kStock, code.c_str());
    AreaMark mark;
    EXPECT_EQ(std::stoi(Str(readField(kStock, 2))), quantity) << code;
  }
  // After all the writes, _SGN is expected back at 0.
  EXPECT_EQ(SysIntGet(sysvar::Sgn), 0);
  // The files are closed so that the tool reads what was flushed to disk.
  closeAllFiles();
  for (const char* file : {"stock", "lines"}) {
    const testsupport::RunResult check = Tool({"check", file});
    EXPECT_EQ(check.exit_code, 0) << file << ": " << check.out << check.err;
    EXPECT_EQ(check.out, "ok\n") << file;
  }
  size_t listed = 0;
  // `list` prints one line per record, so its newline count must equal the model's line count.
  for (char c : Tool({"list", "lines"}).out) listed += c == '\n';
  EXPECT_EQ(listed, lines.size());
}

}  // namespace
}  // namespace rt
