// Seeded random mutations of the sample dictionary: every load ends with
// success or a dictionary error, never a crash or a hang, and whatever it
// defined before stopping answers every query consistently.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/dictionary.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "tests/data/data_fixture.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

// Each round loads one mutated pair of files. The final checks need more than a tenth of the
// rounds (over 150 of 1500) to fail and at least one round to succeed.
constexpr int kRounds = 1500;
// A fixed seed makes std::mt19937 give the same mutations on every run, so a round number in a
// failure message reproduces its inputs.
constexpr unsigned kSeed = 20240611;

// Each line keeps its '\n', so JoinLines rebuilds the text byte for byte. A last line without '\n'
// takes end = size - 1, so "ab\ncd" splits into "ab\n" and "cd". Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// Bytes that mean something to the loader, and some that mean nothing.
char SomeByte(std::mt19937& rng) {
  // One byte in four is fully random; the rest come from the table. sizeof - 1 leaves out the
  // string's terminating NUL.
  static const char kBytes[] = "*<:$\r\n0123456789 AN\x1A\x01\xff";
  return rng() % 4 == 0 ? static_cast<char>(rng()) : kBytes[rng() % (sizeof kBytes - 1)];
}

std::string Mutate(std::string text, std::mt19937& rng) {
  // Between one and four edits. The loop stops once the text is empty, because rng() % text.size()
  // would then divide by zero.
  for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0 && !text.empty(); edits--) {
    size_t at = rng() % text.size();
    // The lines are split again on every edit because the previous edit may have changed the text.
    // A non-empty text always gives at least one line, so the modulo on the next line is safe.
    std::vector<std::string> lines = SplitLines(text);
    size_t line = rng() % lines.size();
    switch (rng() % 8) {
      case 0:
        text[at] = SomeByte(rng);
        break;
      case 1:
        // std::string::erase clamps the count at the end, so erasing near the last byte removes
        // fewer bytes.
        text.erase(at, 1 + rng() % 3);
        break;
      case 2:
        text.insert(at, 1, SomeByte(rng));
        break;
      case 3:
        lines.insert(lines.begin() + static_cast<long>(line), lines[line]);
        text = JoinLines(lines);
        break;
      case 4:
        lines.erase(lines.begin() + static_cast<long>(line));
        text = JoinLines(lines);
        break;
      case 5:
        // The second index may equal the first, which leaves the text unchanged.
        std::swap(lines[line], lines[rng() % lines.size()]);
        text = JoinLines(lines);
        break;
      case 6:
        // at is below the size, so at least one byte goes; at 0 empties the text and ends the
        // edits.
        text.resize(at);
        break;
      default: {
        static const char* const kLines[] = {"01*$*01CV\r\n", "01*$*01XX\r\n", "01*$*01QQ\r\n",
                                             "31<0001999\r\n", "01*D*99\r\n"};
        // A third of the inserts are a field line of 614 bytes, past the 512-byte line limit that
        // dictionary_test expects to give StringTooLong. The others are include, key and file
        // lines.
        std::string extra =
            rng() % 3 == 0 ? "01       010 A" + std::string(600, 'L') + "\r\n" : kLines[rng() % 5];
        lines.insert(lines.begin() + static_cast<long>(line), extra);
        text = JoinLines(lines);
        break;
      }
    }
  }
  return text;
}

// What any dictionary, however it was cut short, must satisfy.
void ExpectConsistent() {
  // Runs after failures too, since a load that stops keeps what it defined. Offsets must be
  // contiguous: each field starts where the widths before it end. fieldNumber may return an
  // earlier field, because a duplicate name resolves to its first definition.
  ASSERT_LE(fileCount(), kMaxFiles);
  for (uint8_t f = 1; f <= fileCount(); f++) {
    AreaMark mark;
    uint32_t offset = 0;
    for (uint16_t n = 1; n <= fieldCount(f); n++) {
      FieldInfo info;
      ASSERT_EQ(fieldInfo(f, n, &info), 0);
      EXPECT_EQ(info.file, f);
      EXPECT_EQ(info.field, n);
      EXPECT_EQ(info.offset, offset);
      offset += info.width;
      TextSlice name = fieldName(f, n);
      ASSERT_FALSE(name.is_error());
      EXPECT_LE(fieldNumber(f, name), n);
    }
    EXPECT_EQ(recordLength(f), offset);
    FieldInfo past;
    EXPECT_EQ(fieldInfo(f, static_cast<uint16_t>(fieldCount(f) + 1), &past), err::DataOutBound);
    for (uint16_t k = 1; k <= keyCount(f); k++) {
      KeyParts parts;
      ASSERT_EQ(keyParts(f, k, &parts), 0);
      ASSERT_GE(parts.count, 1);
      ASSERT_LE(parts.count, kMaxKeyParts);
      for (int i = 0; i < parts.count; i++) {
        EXPECT_GT(parts.part[i].length, 0);
        EXPECT_LE(parts.part[i].offset + parts.part[i].length, recordLength(f));
      }
      uint16_t fields[kMaxKeyParts];
      EXPECT_EQ(keyFields(f, k, fields), 0);
    }
    EXPECT_FALSE(filePath(f, 2).is_error());
    FieldInfo info;
    // "{f}" alone names the file itself, so it must resolve for every defined file.
    std::string reference = "{" + std::to_string(f) + "}";
    EXPECT_EQ(fieldReference(T(reference.c_str()), &info), 0);
    EXPECT_EQ(info.file, f);
  }
}

class DictionaryMutationTest : public DataTest {
 protected:
  // A new file each time: emptying an existing one makes the file system
  // flush it, which costs milliseconds a round.
  void Rewrite(const std::string& relative, const std::string& bytes) {
    // std::remove's result is ignored: in the first round the file does not exist yet.
    std::remove(At(relative).c_str());
    Write(relative, bytes);
  }
};

TEST_F(DictionaryMutationTest, MutatedSampleLoadsOrFailsCleanly) {
  const std::string dicc = testsupport::ReadFile(SOURCE_DIR "/sample/CVDICC.DAT");
  const std::string rel = testsupport::ReadFile(SOURCE_DIR "/sample/CVREL.DAT");
  ASSERT_FALSE(dicc.empty());
  ASSERT_FALSE(rel.empty());
  // XXDICC.DAT lets the inserted "01*$*01XX" include resolve. Its own include back to CV makes
  // that path end in BadInputData.
  Write("XXDICC.DAT", "01*X*01EXTRA\r\n01       004 ACODE\r\n01*$*01CV\r\n");
  std::mt19937 rng(kSeed);
  int failures = 0;
  for (int round = 0; round < kRounds; round++) {
    std::string mutated = Mutate(dicc, rng);
    std::string mutated_rel = rng() % 2 ? Mutate(rel, rng) : rel;
    Rewrite("CVDICC.DAT", mutated);
    Rewrite("CVREL.DAT", mutated_rel);
    // The latch must start clear so LatchedError shows only this round's load.
    ClearErrors();
    AreaMark mark;
    Code code = loadDictionary(T("T:\\"), T("CV"));
    SCOPED_TRACE("round " + std::to_string(round) + " code " + std::to_string(code));
    switch (code) {
      case 0:
        break;
      case err::StringTooLong:
      case err::SyntaxError:
      case err::LoadStrError:
      case err::FileOutBound:
      case err::BadInputData:
      case err::FileNotFound:
      case err::DataOutBound:
        failures++;
        // The latched value holds the module in the high 16 bits and the code in the low 16.
        EXPECT_EQ(LatchedError(), uint32_t{mod::DataFile} << 16 | code);
        EXPECT_FALSE(EnvGet(slot::kMessagesGroup, slot::kErrorText).empty());
        break;
      default:
        ADD_FAILURE() << "unexpected code";
    }
    ExpectConsistent();
    // Stopping at the first failing round keeps its trace from being buried under the rounds after
    // it.
    if (HasFailure()) break;
  }
  // The mutations must reach both outcomes to prove anything.
  EXPECT_GT(failures, kRounds / 10);
  EXPECT_LT(failures, kRounds);
}

}  // namespace
}  // namespace rt
