// The stream table, the line reader and the whole-file helpers.
#include "data/streams.h"

#include <cerrno>
#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "platform/file_faults.h"
#include "tests/data/data_fixture.h"

namespace rt {
namespace {

using platform::testing::FailNext;
using platform::testing::Fault;

class StreamsTest : public DataTest {
 protected:
  // All lines of the file, read with a buffer of `size` bytes.
  std::vector<std::string> Lines(std::string_view relative, uint32_t size) {
    // Reads whole lines from the current position until the reader reports kStreamFailed; a line
    // longer than the buffer comes back in buffer-sized pieces.
    Code s = streamOpen(Path(relative), openflag::kReadOnly);
    EXPECT_LT(s, err::FirstError);
    std::vector<std::string> lines;
    std::vector<char> buffer(size);
    for (;;) {
      uint32_t n = streamRead(s, kStreamHere, kStreamLine, buffer.data(), size);
      if (n == kStreamFailed) break;
      lines.emplace_back(buffer.data(), n);
    }
    streamClose(s);
    return lines;
  }

  // The error text the latest failure stored in its environment slot.
  static std::string ErrorTextNow() { return Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)); }
};

// Numbers below kConsoleStreams belong to the console, so file streams start at kConsoleStreams
// and take the lowest free slot.
TEST_F(StreamsTest, TableTakesLowestSlotAndRefusesTheFortyFirst) {
  std::vector<Code> opened;
  for (int i = 0; i < kStreamSlots - kConsoleStreams; i++) {
    Code s = streamOpen(Path("f" + std::to_string(i)), openflag::kCreate);
    ASSERT_EQ(s, kConsoleStreams + i);
    opened.push_back(s);
  }
  // The refusal comes before the file is created, so nothing named one-more appears.
  EXPECT_EQ(streamOpen(Path("one-more"), openflag::kCreate | openflag::kQuiet), err::DataOutBound);
  EXPECT_FALSE(NativeExists("one-more"));
  // Slot 7 freed in the middle is the lowest free slot and is taken by the next open.
  EXPECT_EQ(streamClose(7), 0);
  EXPECT_EQ(streamOpen(Path("again"), openflag::kCreate), 7);
}

TEST_F(StreamsTest, ConsoleNameGivesStandardStreamsThatStayOpen) {
  // "CON" opened to write gives stream 1; opened read-write or with the read-only bit it gives
  // stream 0.
  EXPECT_EQ(streamOpen(T("CON"), openflag::kCreate), 1);
  EXPECT_EQ(streamOpen(T("CON"), openflag::kReadWrite), 0);
  EXPECT_EQ(streamOpen(T("CON"), openflag::kCreate | openflag::kReadOnly), 0);
  // Closing a console stream succeeds but it stays open, as streamCheck then shows.
  EXPECT_EQ(streamClose(1), 0);
  EXPECT_EQ(streamCheck(1), 0);
  EXPECT_EQ(streamSize(1), kConsoleSize);
  EXPECT_EQ(streamTell(0), 0u);
}

TEST_F(StreamsTest, BadStreamNumbersAreRefusedAndTouchNothing) {
  Code open = streamOpen(Path("x"), openflag::kCreate);
  // The first file stream gets number 3 here.
  ASSERT_EQ(open, 3);
  char buffer[8];
  // 4 and 39 are valid numbers with no stream open; -1, 40 and 65535 are outside the table.
  for (int s : {-1, 4, 39, 40, 65535}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(streamCheck(s), err::BadFileNumber);
    EXPECT_EQ(streamClose(s), err::BadFileNumber);
    EXPECT_EQ(streamSeek(s, 0), err::BadFileNumber);
    EXPECT_EQ(streamSize(s), kStreamFailed);
    EXPECT_EQ(streamTell(s), kStreamFailed);
    EXPECT_TRUE(streamAtEnd(s));
    EXPECT_EQ(streamRead(s, 0, 4, buffer, sizeof buffer), kStreamFailed);
    // streamReadTop gives back its error code in the slice's len.
    EXPECT_EQ(streamReadTop(s, 0, 4).len, err::BadFileNumber);
    EXPECT_EQ(streamWrite(s, 0, T("abc")), kStreamFailed);
    EXPECT_EQ(streamWriteAll(s, 0, T("abc")), err::BadFileNumber);
  }
  EXPECT_EQ(streamCheck(open), 0);
  // None of the refused calls wrote into the open stream's file.
  EXPECT_EQ(Read("x"), "");
}

TEST_F(StreamsTest, OpenFlagsCreateOnlyWhatIsMissing) {
  // Read-write creates a missing file empty; read-only does not.
  Code s = streamOpen(Path("new.dat"), openflag::kReadWrite);
  ASSERT_LT(s, err::FirstError);
  EXPECT_EQ(streamSize(s), 0u);
  streamClose(s);
  EXPECT_EQ(Read("new.dat"), "");

  ClearErrors();
  EXPECT_EQ(streamOpen(Path("missing.dat"), openflag::kReadOnly), err::FileNotFound);
  EXPECT_FALSE(NativeExists("missing.dat"));
  // The latch packs the module above the low 16 bits; the text names the missing file.
  EXPECT_EQ(LatchedError(), uint32_t{mod::Streams} << 16 | err::FileNotFound);
  EXPECT_NE(ErrorTextNow().find("missing.dat"), std::string::npos) << ErrorTextNow();

  ClearErrors();
  // kQuiet still returns the code but latches nothing.
  EXPECT_EQ(streamOpen(Path("missing.dat"), openflag::kReadOnly | openflag::kQuiet),
            err::FileNotFound);
  EXPECT_EQ(LatchedError(), 0u);

  // An empty name and a 400-byte name are both refused as input, not as missing files.
  EXPECT_EQ(streamOpen(T(""), openflag::kQuiet), err::BadInputData);
  EXPECT_EQ(streamOpen(Path(std::string(400, 'n')), openflag::kQuiet), err::BadInputData);
}

// An existing file whose opening fails is reported and left alone, never
// emptied by a fallback that creates it.
TEST_F(StreamsTest, FailedOpenOfExistingFileKeepsItsBytes) {
  Write("data.fd", "precious records");
  // The next open fails with EIO, and the existing bytes must survive rather than be created over.
  FailNext(Fault::Open, 1, EIO);
  EXPECT_EQ(streamOpen(Path("data.fd"), openflag::kReadWrite), err::FileOpening);
  EXPECT_EQ(Read("data.fd"), "precious records");
  Folder("dir");
  // A folder cannot be opened as a file stream.
  EXPECT_EQ(streamOpen(Path("dir"), openflag::kReadWrite | openflag::kQuiet), err::FileOpening);
}

TEST_F(StreamsTest, CreateEmptiesAndAppendWritesAtTheEnd) {
  Write("c.txt", "old");
  // kCreate empties an existing file and opens it for reading and writing.
  Code s = streamOpen(Path("c.txt"), openflag::kCreate);
  ASSERT_LT(s, err::FirstError);
  EXPECT_EQ(streamWrite(s, kStreamHere, T("new")), 3u);
  char buffer[8];
  EXPECT_EQ(streamRead(s, 0, 8, buffer, sizeof buffer), 3u);  // w+ reads too
  EXPECT_EQ(std::string(buffer, 3), "new");
  streamClose(s);
  EXPECT_EQ(Read("c.txt"), "new");

  s = streamOpen(Path("c.txt"), openflag::kAppend);
  // kAppend writes at the end whatever offset is given: offset 0 still lands after "new".
  EXPECT_EQ(streamWrite(s, 0, T("+1")), 2u);
  EXPECT_EQ(streamWrite(s, kStreamHere, T("+2")), 2u);
  streamClose(s);
  EXPECT_EQ(Read("c.txt"), "new+1+2");
}

// Record 257 of 255-byte records starts at byte 65535: a real position, not
// "the current one".
TEST_F(StreamsTest, OffsetOf65535IsARealPosition) {
  const uint32_t kRecord = 255;
  std::string bytes;
  // 258 records of 255 bytes make 65790 bytes, so a read at 65535 takes exactly the last 255.
  for (int r = 0; r < 258; r++) bytes += std::string(kRecord, static_cast<char>('A' + r % 26));
  Write("big.fd", bytes);
  Code s = streamOpen(Path("big.fd"), openflag::kReadWrite);
  ASSERT_LT(s, err::FirstError);
  char buffer[kRecord];
  // Moving the position to 10 first means reading 65535 as "here" would return bytes from 10 and
  // fail the comparison.
  ASSERT_EQ(streamRead(s, 0, 10, buffer, kRecord), 10u);  // current position is now 10
  ASSERT_EQ(streamRead(s, 65535, kRecord, buffer, kRecord), kRecord);
  EXPECT_EQ(std::string(buffer, kRecord), bytes.substr(65535, kRecord));
  EXPECT_EQ(streamWrite(s, 65535, TextSlice{std::string(kRecord, '#').c_str(), 255}), kRecord);
  streamClose(s);
  std::string after = Read("big.fd");
  // The write replaced bytes in place without growing the file.
  EXPECT_EQ(after.size(), bytes.size());
  EXPECT_EQ(after.substr(65535, kRecord), std::string(kRecord, '#'));
  EXPECT_EQ(after.substr(0, 65535), bytes.substr(0, 65535));
}

TEST_F(StreamsTest, CountedReadsStopAtTheEnd) {
  Write("r.txt", "0123456789");
  Code s = streamOpen(Path("r.txt"), openflag::kReadOnly);
  char buffer[16];
  // Six bytes in, only 4 remain of the 100 asked.
  EXPECT_EQ(streamRead(s, 6, 100, buffer, sizeof buffer), 4u);
  EXPECT_EQ(streamRead(s, 2, 100, buffer, 3), 3u);  // bounded by the buffer
  // A read at the end, or past it, fails rather than returning zero bytes.
  EXPECT_EQ(streamRead(s, 10, 1, buffer, sizeof buffer), kStreamFailed);
  EXPECT_EQ(streamRead(s, 50, 1, buffer, sizeof buffer), kStreamFailed);
  EXPECT_EQ(streamSeek(s, 4), 0);
  EXPECT_EQ(streamTell(s), 4u);
  EXPECT_FALSE(streamAtEnd(s));
  EXPECT_EQ(streamSeek(s, 10), 0);
  EXPECT_TRUE(streamAtEnd(s));
  EXPECT_EQ(streamSize(s), 10u);
  EXPECT_EQ(streamTell(s), 10u);  // size leaves the position alone
  // At the end, a read-top from here has no data left.
  EXPECT_EQ(streamReadTop(s, kStreamHere, 1).len, err::OutOfData);
  TextSlice top = streamReadTop(s, 3, 4);
  EXPECT_EQ(Str(top), "3456");
}

TEST_F(StreamsTest, LineReaderTakesEveryLineEnd) {
  const std::string kLong(511, 'x');
  struct Case {
    std::string bytes;
    uint32_t buffer;
    std::vector<std::string> lines;
  } cases[] = {
      {"A\r\nB\rC\nD", 64, {"A", "B", "C", "D"}},
      {"A\n\nB\r\n\r\n", 64, {"A", "", "B", ""}},
      {"A\r\rB", 64, {"A", "", "B"}},
      {"last\x1A", 64, {"last"}},  // an end-of-file mark
      {"A\r\n\x1A", 64, {"A"}},
      {"\x1A", 64, {}},
      {"A\x1A"
       "B\n",
       64,
       {"A\x1A"
        "B"}},                                  // only the last byte is a mark
      {"ABCDEFG\nH", 4, {"ABCD", "EFG", "H"}},  // a long line goes on as the next
      {"ABCD\r\nE", 4, {"ABCD", "E"}},
      {kLong + "\r\nX", 512, {kLong, "X"}},  // CR LF across a 512-byte piece
      {std::string(4095, 'y') + "\r\nZ", 8192, {std::string(4095, 'y'), "Z"}},
      {std::string("N\0L", 3) + "\n", 64, {std::string("N\0L", 3)}},
      {"", 64, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    Write("lines.txt", c.bytes);
    EXPECT_EQ(Lines("lines.txt", c.buffer), c.lines);
  }
}

TEST_F(StreamsTest, LineReadTopAndWriteThenReadOnOneStream) {
  Code s = streamOpen(Path("rw.txt"), openflag::kCreate);
  EXPECT_EQ(streamWriteAll(s, kStreamHere, T("one\r\ntwo\r\n")), 0);
  // Offset 0 reads the first line and kStreamHere continues after it; a third read from here finds
  // no data.
  EXPECT_EQ(Str(streamReadTop(s, 0, kStreamLine)), "one");
  EXPECT_EQ(Str(streamReadTop(s, kStreamHere, kStreamLine)), "two");
  EXPECT_EQ(streamReadTop(s, kStreamHere, kStreamLine).len, err::OutOfData);
  // "one\r\ntwo\r\n" is 10 bytes, so a write from here lands at 10, where the next read finds it.
  EXPECT_EQ(streamWriteAll(s, kStreamHere, T("three")), 0);
  EXPECT_EQ(Str(streamReadTop(s, 10, kStreamLine)), "three");
}

TEST_F(StreamsTest, FailedWritesAreReported) {
  Code s = streamOpen(Path("w.txt"), openflag::kCreate);
  // A text carrying an error is refused as data.
  EXPECT_EQ(streamWrite(s, 0, ErrorText(err::BadInputData)), kStreamFailed);
  EXPECT_EQ(streamWriteAll(s, 0, TextSlice{nullptr, 0}), err::BadInputData);
  // A null text whose code equals its length must not pass as written.
  EXPECT_EQ(streamWriteAll(s, 0, ErrorText(3)), err::BadInputData);
  streamClose(s);
  EXPECT_EQ(Read("w.txt"), "");

  FailNext(Fault::Write, 2, ENOSPC);  // both openings of a read-write create
  s = streamOpen(Path("full.txt"), openflag::kCreate);
  ASSERT_LT(s, err::FirstError);
  // The injected write failures show as kStreamFailed from streamWrite and FileIO from
  // streamWriteAll.
  EXPECT_EQ(streamWrite(s, 0, T("bytes")), kStreamFailed);
  EXPECT_EQ(streamWriteAll(s, 0, T("bytes")), err::FileIO);

  // The error text is refused before the file is created.
  EXPECT_EQ(fileWriteAll(Path("f.txt"), 0, ErrorText(5)), err::BadInputData);
  EXPECT_FALSE(NativeExists("f.txt"));
  Write("f.txt", "");
  FailNext(Fault::Write, 1, ENOSPC);
  EXPECT_EQ(fileWriteAll(Path("f.txt"), 0, T("data")), err::FileIO);
}

TEST_F(StreamsTest, FileWritePositionsAndReplace) {
  // From here on a fresh open writes after the existing bytes, so "def" follows "abc"; offset 1
  // overwrites a single byte.
  EXPECT_EQ(fileWrite(Path("w.txt"), kStreamHere, T("abc")), 3u);  // created
  EXPECT_EQ(fileWrite(Path("w.txt"), kStreamHere, T("def")), 3u);
  EXPECT_EQ(fileWrite(Path("w.txt"), 1, T("X")), 1u);
  EXPECT_EQ(Read("w.txt"), "aXcdef");
  // kStreamReplace swaps in the new contents whole, even empty ones, and leaves no .new~ or .old~
  // file.
  EXPECT_EQ(fileWrite(Path("w.txt"), kStreamReplace, T("new")), 3u);
  EXPECT_EQ(Read("w.txt"), "new");
  EXPECT_EQ(fileWrite(Path("w.txt"), kStreamReplace, T("")), 0u);
  EXPECT_EQ(Read("w.txt"), "");
  EXPECT_EQ(fileWriteAll(Path("fresh.txt"), kStreamReplace, T("first")), 0);
  EXPECT_EQ(Read("fresh.txt"), "first");
  EXPECT_FALSE(NativeExists("w.txt.new~") || NativeExists("w.txt.old~"));
}

// A replace that fails at any step leaves the old file whole and nothing else.
TEST_F(StreamsTest, FailedReplaceKeepsTheOldFile) {
  struct Case {
    Fault fault;
    int count;
  } cases[] = {{Fault::Open, 1}, {Fault::Write, 1}, {Fault::Rename, 1}};
  // Open, write and rename each fail once in turn; every case must end with the old contents and
  // no side file.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    Write("keep.txt", "the old contents");
    FailNext(c.fault, c.count, EIO);
    EXPECT_EQ(fileWriteAll(Path("keep.txt"), kStreamReplace, T("new")), err::FileIO);
    platform::testing::ClearFaults();
    EXPECT_EQ(Read("keep.txt"), "the old contents");
    EXPECT_FALSE(NativeExists("keep.txt.new~"));
    EXPECT_FALSE(NativeExists("keep.txt.old~"));
  }
}

TEST_F(StreamsTest, WholeFileReads) {
  Write("t.txt", "a\r\nb\nc\rd");
  TextSlice t = Path("t.txt"), none = Path("none");
  // A missing file reports size 0 rather than an error.
  EXPECT_EQ(fileSize(t), 8u);
  EXPECT_EQ(fileSize(none), 0u);
  // CR LF and LF become the separator; the lone CR before d is kept.
  EXPECT_EQ(Str(fileReadText(t, T(";"))), "a;b;c\rd");
  // From offset 3, two bytes are read: "b\n".
  EXPECT_EQ(Str(fileReadAll(t, 3, 2)), "b\n");
  EXPECT_EQ(Str(fileReadAll(t, 5, kStreamWhole)), "c\rd");
  EXPECT_EQ(Str(fileReadAll(t, 8, kStreamWhole)), "");
  char buffer[4];
  // Asking for the whole file still stops at the 4-byte buffer.
  EXPECT_EQ(fileRead(t, 0, kStreamWhole, buffer, sizeof buffer), 4u);
  EXPECT_EQ(fileRead(none, 0, 1, buffer, sizeof buffer), kStreamFailed);

  // Failed reads must leave the string area's top where it was.
  uint16_t top = Mark();
  // Only 8 bytes exist where 20 were asked, so OutOfData.
  EXPECT_EQ(fileReadAll(t, 0, 20).len, err::OutOfData);  // fewer bytes than asked
  EXPECT_EQ(fileReadAll(none, 0, kStreamWhole).len, err::FileNotFound);
  EXPECT_NE(ErrorTextNow().find("none"), std::string::npos);
  EXPECT_EQ(Mark(), top);
}

// A file longer than one text is refused whole, never cut.
TEST_F(StreamsTest, ReadsThatCannotFitAreRefused) {
  Write("huge.txt", std::string(70000, 'h'));
  TextSlice huge = Path("huge.txt");
  uint16_t top = Mark();
  // 70000 bytes exceed one text, so both whole-file reads are refused rather than cut.
  EXPECT_EQ(fileReadAll(huge, 0, kStreamWhole).len, err::StringTooLong);
  EXPECT_EQ(fileReadText(huge, T(";")).len, err::StringTooLong);
  EXPECT_EQ(Mark(), top);
  // A small part of the same file can still be read.
  EXPECT_EQ(Str(fileReadAll(huge, 10000, 5)), "hhhhh");
  // Fill the area until less than 60000 bytes are free.
  while (FreeBytes() >= 60000) ASSERT_EQ(PushBytes(30000, ' '), 0);
  top = Mark();
  // With under 60000 bytes free the read fails with OutOfMemory and pushes nothing.
  EXPECT_EQ(fileReadAll(huge, 0, 60000).len, err::OutOfMemory);
  EXPECT_EQ(Mark(), top);
}

TEST_F(StreamsTest, RemoveAndRename) {
  Write("a.txt", "A");
  Write("b.txt", "B");
  // Renaming onto an existing file is refused and leaves its bytes.
  EXPECT_EQ(fileRename(Path("a.txt"), Path("b.txt")), err::FileExist);
  EXPECT_EQ(Read("b.txt"), "B");
  EXPECT_EQ(fileRename(Path("none"), Path("c.txt")), err::FileNotFound);
  EXPECT_EQ(fileRename(Path("a.txt"), Path("c.txt")), 0);
  EXPECT_EQ(Read("c.txt"), "A");
  EXPECT_EQ(fileRemove(Path("c.txt")), 0);
  EXPECT_FALSE(NativeExists("c.txt"));
  // A second remove finds no file.
  EXPECT_EQ(fileRemove(Path("c.txt")), err::FileNotFound);
  FailNext(Fault::Remove, 1, EIO);
  // An injected remove failure reports FileIO and the file stays.
  EXPECT_EQ(fileRemove(Path("b.txt")), err::FileIO);
  EXPECT_EQ(Read("b.txt"), "B");
}

}  // namespace
}  // namespace rt
