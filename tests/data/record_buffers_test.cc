// Record buffers: the pair, field reads and writes, stored forms and keys.
#include "data/record_buffers.h"

#include <random>
#include <string>

#include "data/dictionary.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "tests/data/data_fixture.h"

namespace rt {
namespace {

// File numbers as SetUp defines them: docs with two keys, big with one 40000-wide field, late with
// no key and a field added inside a test.
constexpr uint16_t kDocs = 1;
constexpr uint16_t kBig = 2;
constexpr uint16_t kLate = 3;
// Fields of "docs": DOC A4 @0, N_LINE N3 @4, AMOUNT 2 (two decimals) 6 @7,
// DATE F6 @13, NOTE A5 @19; the record is 24 bytes.
constexpr uint16_t kDoc = 1;
constexpr uint16_t kLine = 2;
constexpr uint16_t kAmount = 3;
constexpr uint16_t kDate = 4;
constexpr uint16_t kNote = 5;
// 4 + 3 + 6 + 6 + 5 = 24, giving offsets 0, 4, 7, 13 and 19.
constexpr uint16_t kLength = 24;

// Parts are stored in list order, count rising from zero; each part is {offset, length} within the
// record.
KeyParts Parts(std::initializer_list<KeyPart> list) {
  KeyParts parts;
  for (const KeyPart& p : list) parts.part[parts.count++] = p;
  return parts;
}

// Only docs gets its buffers in SetUp; big and late have theirs made, or refused, inside the
// tests.
class RecordBuffersTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_EQ(defineFile(1, T("docs"), T("")), 0);
    ASSERT_EQ(defineField(T("DOC"), 4, 'A'), 0);
    ASSERT_EQ(defineField(T("N_LINE"), 3, 'N'), 0);
    ASSERT_EQ(defineField(T("AMOUNT"), 6, '2'), 0);
    ASSERT_EQ(defineField(T("DATE"), 6, 'F'), 0);
    ASSERT_EQ(defineField(T("NOTE"), 5, 'A'), 0);
    // Key 1: DOC and N_LINE as one part; key 2: half of NOTE, then N_LINE.
    ASSERT_EQ(defineKey(kDocs, Parts({{0, 7}})), 0);
    // Two parts make a 5-byte key: NOTE bytes 19-20, then N_LINE bytes 4-6.
    ASSERT_EQ(defineKey(kDocs, Parts({{19, 2}, {4, 3}})), 0);
    ASSERT_EQ(defineFile(2, T("big"), T("")), 0);
    ASSERT_EQ(defineField(T("BIG"), 40000, 'A'), 0);
    ASSERT_EQ(defineFile(3, T("late"), T("")), 0);
    ASSERT_EQ(defineField(T("FIRST"), 2, 'A'), 0);
    ASSERT_EQ(createBuffers(kDocs), 0);
    // Clears what SetUp may have latched, so each test's error checks see only its own calls.
    ClearErrors();
  }

  static std::string Buffer(uint16_t which) { return Str(recordBuffer(kDocs, which)); }
  static std::string Field(uint16_t field) {
    // The bytes as stored in the working half, without the conversion readField applies.
    return Str(fieldView(kDocs, field, buffer::kWorking));
  }
  // Goes through readField, which gives the value as read back, e.g. an eight-digit date from its
  // six-byte stored form.
  static std::string Read(uint16_t field) {
    AreaMark mark;
    return Str(readField(kDocs, field));
  }
  static Code Set(uint16_t field, const std::string& text) {
    return setField(kDocs, field, MakeText(text.data(), static_cast<uint32_t>(text.size())));
  }
};

TEST_F(RecordBuffersTest, ThePairIsMadeCopiedComparedAndCleared) {
  // The pair is the working half then the as-read half, 24 bytes each, both blank at first.
  EXPECT_EQ(Buffer(buffer::kPair), std::string(2 * kLength, ' '));
  EXPECT_FALSE(isModified(kDocs));
  ASSERT_EQ(Set(kDoc, "AB"), 0);
  EXPECT_EQ(Buffer(buffer::kWorking), "AB" + std::string(kLength - 2, ' '));
  EXPECT_TRUE(isModified(kDocs));
  // Copy 1 puts working into as-read, so nothing counts as modified; copy 2 brings as-read back
  // into working, undoing the "XY" write.
  ASSERT_EQ(copyBuffer(kDocs, 1), 0);
  EXPECT_FALSE(isModified(kDocs));
  ASSERT_EQ(Set(kDoc, "XY"), 0);
  ASSERT_EQ(copyBuffer(kDocs, 2), 0);
  EXPECT_EQ(Field(kDoc), "AB  ");
  EXPECT_FALSE(isModified(kDocs));

  // setBuffer is cut to the buffer it names.
  ASSERT_EQ(setBuffer(kDocs, buffer::kAsRead, T("0123456789abcdefghijklmnopqrstuvwxyz")), 0);
  // A 36-byte text fills only the 24 bytes of the as-read half; the working half keeps "AB".
  EXPECT_EQ(Buffer(buffer::kAsRead), "0123456789abcdefghijklmn");
  EXPECT_EQ(Field(kDoc), "AB  ");
  ASSERT_EQ(setBuffer(kDocs, buffer::kPair, T("xyz")), 0);
  EXPECT_EQ(Field(kDoc), "xyz ");

  // Clearing with 2 blanks both halves and marks the first byte deleted; clearing with 1 leaves
  // only spaces.
  TextSlice pair = clearBuffers(kDocs, 2);
  ASSERT_FALSE(pair.is_error());
  EXPECT_EQ(Str(pair), std::string(1, kDeletedRecordMark) + std::string(2 * kLength - 1, ' '));
  EXPECT_EQ(Str(clearBuffers(kDocs, 1)), std::string(2 * kLength, ' '));

  EXPECT_EQ(Str(recordBuffer(kDocs, 4)), "<error 163>");
  EXPECT_EQ(copyBuffer(kDocs, 3), err::BadInputData);
}

TEST_F(RecordBuffersTest, APairThatIsMissingOrOfTheWrongSizeIsRefused) {
  // late has no pair yet; 0 and 4 are outside the defined file numbers.
  EXPECT_EQ(Str(recordBuffer(kLate, buffer::kWorking)), "<error 169>");
  EXPECT_EQ(Str(recordBuffer(0, buffer::kWorking)), "<error 161>");
  EXPECT_EQ(Str(recordBuffer(4, buffer::kWorking)), "<error 161>");
  EXPECT_EQ(createBuffers(4), err::FileOutBound);
  EXPECT_FALSE(isModified(kLate));

  // 2 x 40000 bytes cannot be one text.
  EXPECT_EQ(createBuffers(kBig), err::FileNotInit);
  EXPECT_EQ(Str(recordBuffer(kBig, buffer::kPair)), "<error 169>");

  // A record that grew after its pair was made.
  ASSERT_EQ(createBuffers(kLate), 0);
  ASSERT_EQ(setField(kLate, 1, T("ok")), 0);
  // The new field joins late, the file defined last, so its record grows from 2 to 5 bytes while
  // the old pair stays 2 wide.
  ASSERT_EQ(defineField(T("SECOND"), 3, 'A'), 0);
  EXPECT_EQ(Str(recordBuffer(kLate, buffer::kWorking)), "<error 169>");
  EXPECT_EQ(setField(kLate, 1, T("no")), err::FileNotInit);
  // The latch packs the module number above the low 16 bits and the code below them.
  EXPECT_EQ(LatchedError(), uint32_t{mod::BufferFld} * 65536 + err::FileNotInit);
  // Making the pair again fits it to the new 5-byte record.
  ASSERT_EQ(createBuffers(kLate), 0);
  EXPECT_EQ(Str(recordBuffer(kLate, buffer::kWorking)), "     ");
}

TEST_F(RecordBuffersTest, WritingAFieldNeverPassesItsWidth) {
  struct Row {
    uint16_t field;
    std::string value;
    std::string stored;
  };
  const Row rows[] = {
      {kDoc, "ABCDEFGH", "ABCD"},
      {kDoc, "\xE9\xFC\xFF\x80\x81\x82", "\xE9\xFC\xFF\x80"},
      {kDoc, "", "    "},
      {kLine, "7", "  7"},
      {kAmount, "12.345", " 12.35"},
      {kDate, "20250403", "250403"},
      {kNote, "0123456789", "01234"},  // the last field: buffer 2 follows it
      {kNote, std::string(300, '\xFE'), "\xFE\xFE\xFE\xFE\xFE"},
  };
  // Both halves are filled with 'x', so any byte written past a field's width shows in the
  // comparison.
  const std::string sentinel(2 * kLength, 'x');
  for (const Row& row : rows) {
    // Refilled before each row, so the expected pair has only that row's field replaced.
    ASSERT_EQ(setBuffer(kDocs, buffer::kPair, T(sentinel.c_str())), 0);
    ASSERT_EQ(Set(row.field, row.value), 0) << row.value;
    const uint16_t offset = fieldOffset(kDocs, row.field);
    std::string expected = sentinel;
    expected.replace(offset, row.stored.size(), row.stored);
    EXPECT_EQ(Buffer(buffer::kPair), expected) << row.value;
  }
}

// Each refusal must be DataOutBound and must change nothing, since expected then keeps its old
// bytes.
TEST_F(RecordBuffersTest, RandomWritesTouchOnlyTheirField) {
  std::mt19937 rng(7);
  const std::string sentinel(2 * kLength, 'x');
  ASSERT_EQ(setBuffer(kDocs, buffer::kPair, T(sentinel.c_str())), 0);
  std::string expected = sentinel;
  for (int i = 0; i < 500; i++) {
    const auto field = static_cast<uint16_t>(std::uniform_int_distribution<int>(1, 5)(rng));
    std::string value(std::uniform_int_distribution<size_t>(0, 40)(rng), ' ');
    // Random bytes from 1 to 255, never a zero byte.
    for (char& c : value) c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    const Code code = Set(field, value);
    if (code == 0) {
      const std::string stored = Field(field);
      ASSERT_EQ(stored.size(), fieldWidth(kDocs, field));
      expected.replace(fieldOffset(kDocs, field), stored.size(), stored);
    } else {
      ASSERT_EQ(code, err::DataOutBound);
    }
    ASSERT_EQ(Buffer(buffer::kPair), expected);
  }
}

TEST_F(RecordBuffersTest, ANumberThatDoesNotFitIsRefusedAndTheFieldKept) {
  ASSERT_EQ(Set(kAmount, "1.5"), 0);
  const std::string before = Buffer(buffer::kPair);
  // With two decimals in six bytes, "12345.60" and "-1234.50" are eight wide, and "12 abc" is not
  // a number.
  for (const char* value : {"12345.6", "-1234.5", "999.999", "12 abc"}) {
    ClearErrors();
    EXPECT_EQ(Set(kAmount, value), err::DataOutBound) << value;
    EXPECT_EQ(Buffer(buffer::kPair), before) << value;
    EXPECT_EQ(LatchedError(), uint32_t{mod::BufferFld} * 65536 + err::DataOutBound);
  }
  ClearErrors();
  // A field past the five defined gets the same code, and the error text names file and field.
  EXPECT_EQ(Set(9, "x"), err::DataOutBound);
  EXPECT_EQ(ErrorTextNow(), "(File:1, Field:9)");
  EXPECT_EQ(LatchedError(), uint32_t{mod::BufferFld} * 65536 + err::DataOutBound);
  // A text carrying an error is refused, and the pair stays as it was.
  EXPECT_EQ(setField(kDocs, kNote, ErrorText(146)), err::StringTooLong);
  EXPECT_EQ(Buffer(buffer::kPair), before);
}

TEST_F(RecordBuffersTest, FieldsAreReadThroughTheirStoredForms) {
  // Six-wide dates under bit 4 of _COMPAT keep their century in the tens of the year.
  SysIntSetBits(sysvar::Compat, 4, true);
  ASSERT_EQ(Set(kDate, "20030105"), 0);
  EXPECT_EQ(Field(kDate), "A3 1 5");
  EXPECT_EQ(Read(kDate), "20030105");
  ASSERT_EQ(Set(kDate, "A3 1 5"), 0);  // already stored: not shifted again
  EXPECT_EQ(Field(kDate), "A3 1 5");
  ASSERT_EQ(Set(kDate, "030105"), 0);  // no century given: the 2000s
  EXPECT_EQ(Field(kDate), "A3 1 5");
  // A date of the 1900s keeps its digit, so it reads back in its own century.
  ASSERT_EQ(Set(kDate, "19990105"), 0);
  EXPECT_EQ(Field(kDate), "99 1 5");
  EXPECT_EQ(Read(kDate), "19990105");
  // Another century does not fit the short form.
  EXPECT_EQ(Set(kDate, "21000101"), err::DataOutBound);
  EXPECT_EQ(Field(kDate), "99 1 5");
  ASSERT_EQ(Set(kDate, ""), 0);  // a blank date stays blank
  EXPECT_EQ(Field(kDate), "      ");
  EXPECT_EQ(Read(kDate), "      ");
  SysIntSetBits(sysvar::Compat, 4, false);
  ASSERT_EQ(Set(kDate, "20030105"), 0);
  EXPECT_EQ(Field(kDate), "030105");
  EXPECT_EQ(Read(kDate), "030105");

  // A number stored as "D" and digits.
  ASSERT_EQ(setBuffer(kDocs, buffer::kWorking, T("    D12")), 0);
  EXPECT_EQ(Read(kLine), "6");
  // Writing a number stores plain right-aligned digits, replacing the "D" form.
  ASSERT_EQ(Set(kLine, "12"), 0);
  EXPECT_EQ(Read(kLine), " 12");
}

TEST_F(RecordBuffersTest, KeyValuesAreBuiltFromTheRecord) {
  ASSERT_EQ(Set(kDoc, "INV1"), 0);
  ASSERT_EQ(Set(kLine, "7"), 0);
  ASSERT_EQ(Set(kNote, "ABCDE"), 0);
  AreaMark mark;
  // Key 1 is DOC and N_LINE side by side, the number right-aligned in three bytes; key 2 is "AB"
  // from NOTE followed by "  7".
  EXPECT_EQ(Str(keyValueOfRecord(kDocs, 1)), "INV1  7");
  EXPECT_EQ(Str(keyValueOfRecord(kDocs, 2)), "AB  7");
  // Bytes beyond the record given count as spaces.
  EXPECT_EQ(Str(keyValue(kDocs, 1, T("INV"))), "INV    ");
  // The given text is only 7 bytes, so NOTE's bytes 19-20 read as spaces and only N_LINE's "  7"
  // comes from it.
  EXPECT_EQ(Str(keyValue(kDocs, 2, T("INV1  7"))), "    7");
  // docs has two keys, so key 3 is refused.
  EXPECT_EQ(Str(keyValue(kDocs, 3, T("INV"))), "<error 168>");
  EXPECT_EQ(Str(keyValueOfRecord(kLate, 1)), "<error 169>");
}

TEST_F(RecordBuffersTest, AKeyTextSetsEveryFieldItsPartsCover) {
  ASSERT_EQ(setKeyFields(kDocs, 1, T("INV1  7")), 0);
  EXPECT_EQ(Field(kDoc), "INV1");
  EXPECT_EQ(Field(kLine), "  7");
  AreaMark mark;
  EXPECT_EQ(Str(keyValueOfRecord(kDocs, 1)), "INV1  7");

  // A shorter text sets only the fields it reaches.
  ASSERT_EQ(Set(kLine, "9"), 0);
  // Two bytes reach only DOC, which is padded; N_LINE keeps its 9.
  ASSERT_EQ(setKeyFields(kDocs, 1, T("IN")), 0);
  EXPECT_EQ(Field(kDoc), "IN  ");
  EXPECT_EQ(Field(kLine), "  9");

  // A part over half of NOTE keeps NOTE's other bytes.
  ASSERT_EQ(Set(kNote, "ABCDE"), 0);
  ASSERT_EQ(setKeyFields(kDocs, 2, T("XY 12")), 0);
  EXPECT_EQ(Field(kNote), "XYCDE");
  EXPECT_EQ(Field(kLine), " 12");
  EXPECT_EQ(Str(keyValueOfRecord(kDocs, 2)), "XY 12");

  // The first field that refuses its piece stops the rest.
  EXPECT_EQ(setKeyFields(kDocs, 1, T("DOC9abc")), err::DataOutBound);
  EXPECT_EQ(Field(kDoc), "DOC9");
  EXPECT_EQ(Field(kLine), " 12");
  EXPECT_EQ(setKeyFields(kDocs, 3, T("x")), err::DataOutBound);
}

TEST_F(RecordBuffersTest, PreparingByKeyClearsBothBuffersFirst) {
  ASSERT_EQ(setBuffer(kDocs, buffer::kPair, T(std::string(2 * kLength, 'x').c_str())), 0);
  // With 0 as last argument the pair comes back unchanged.
  ASSERT_EQ(prepareByKey(kDocs, 1, T("INV2  3"), 0), 0);
  EXPECT_EQ(Buffer(buffer::kPair), std::string(2 * kLength, 'x'));
  // With 1 both halves are blanked and the key text lands in the working half.
  ASSERT_EQ(prepareByKey(kDocs, 1, T("INV2  3"), 1), 0);
  EXPECT_EQ(Buffer(buffer::kWorking), "INV2  3" + std::string(kLength - 7, ' '));
  EXPECT_EQ(Buffer(buffer::kAsRead), std::string(kLength, ' '));
  // late's pair was never made here, so it is refused.
  EXPECT_EQ(prepareByKey(kLate, 1, T("x"), 1), err::FileNotInit);
}

TEST_F(RecordBuffersTest, FieldsAreFoundByNumberOrReference) {
  // A reference is a field name or number followed by a file name or number in braces.
  ASSERT_EQ(setFieldByReference(T("NOTE{docs}"), T("hello")), 0);
  EXPECT_EQ(Read(kNote), "hello");
  ASSERT_EQ(setFieldByReference(T("3{1}"), T("2.5")), 0);
  EXPECT_EQ(Read(kAmount), "   2.5");
  // An unknown file and an unknown field name fail with different codes.
  EXPECT_EQ(setFieldByReference(T("NOTE{9}"), T("x")), err::FileOutBound);
  EXPECT_EQ(setFieldByReference(T("NOPE{docs}"), T("x")), err::SyntaxError);

  // as-read now holds "hello"; the next write changes only the working half, which each view then
  // shows.
  ASSERT_EQ(copyBuffer(kDocs, 1), 0);
  ASSERT_EQ(Set(kNote, "other"), 0);
  EXPECT_EQ(Str(fieldView(kDocs, kNote, buffer::kAsRead)), "hello");
  EXPECT_EQ(Str(fieldView(kDocs, kNote, buffer::kPair)), "other");
  // Field 0 is refused and the error text names file and field.
  EXPECT_EQ(Str(fieldView(kDocs, 0, buffer::kWorking)), "<error 168>");
  EXPECT_EQ(ErrorTextNow(), "(File:1, Field:0)");
  EXPECT_EQ(Str(readField(kDocs, 6)), "<error 168>");
}

}  // namespace
}  // namespace rt
