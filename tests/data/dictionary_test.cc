// The data dictionary: loading, the builders and every query.
#include "data/dictionary.h"

#include <functional>
#include <string>
#include <vector>

#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "tests/data/data_fixture.h"

namespace rt {
namespace {

// Lines joined with CR LF, as definition files are written.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A field line: width, type letter and name in their columns.
std::string FieldLine(int width, char type, const std::string& name) {
  // FieldLine(10, 'A', "CODE") gives "01       010 ACODE". %03d prints a negative width as "-10",
  // which the malformed cases rely on.
  char line[32];
  std::snprintf(line, sizeof line, "01       %03d %c", width, type);
  return line + name;
}

class DictionaryTest : public DataTest {
 protected:
  // Writes the prefix's files into the tree (none for an empty text) and
  // loads them.
  Code Load(const std::string& dicc, const std::string& rel = "", const char* prefix = "CV") {
    // The relations file is written only when given. Cases without one still load with code 0.
    Write(std::string(prefix) + "DICC.DAT", dicc);
    if (!rel.empty()) Write(std::string(prefix) + "REL.DAT", rel);
    AreaMark mark;
    return loadDictionary(T("T:\\"), T(prefix));
  }

  // "NAME@offset+width:type", or the code of the failure.
  static std::string FieldText(uint16_t file, uint16_t field) {
    AreaMark mark;
    FieldInfo info;
    // A failing lookup yields, for example, "error 168" instead of the field text.
    if (Code code = fieldInfo(file, field, &info)) return "error " + std::to_string(code);
    return Str(fieldName(file, field)) + "@" + std::to_string(info.offset) + "+" +
           std::to_string(info.width) + ":" + info.type;
  }

  // "(offset,length)" per part, or the code of the failure.
  static std::string KeyText(uint16_t file, uint16_t key) {
    KeyParts parts;
    if (Code code = keyParts(file, key, &parts)) return "error " + std::to_string(code);
    std::string text;
    for (int i = 0; i < parts.count; i++) {
      text += "(" + std::to_string(parts.part[i].offset) + "," +
              std::to_string(parts.part[i].length) + ")";
    }
    return text;
  }

  // Gives "file.field@offset". A bare "{2}" gives field 0 at offset 0.
  static std::string Reference(const char* text) {
    FieldInfo info;
    if (Code code = fieldReference(T(text), &info)) return "error " + std::to_string(code);
    return std::to_string(info.file) + "." + std::to_string(info.field) + "@" +
           std::to_string(info.offset);
  }

  // Kinds used below: 1 is the bare lower-case name, 2 the .FD path, 3 the index path, 7 a name
  // ending ".TMP"; kind 8 gives error 163.
  static std::string Path(uint16_t file, uint16_t kind) {
    AreaMark mark;
    return Str(filePath(file, kind));
  }
};

// ARTICLES has a 10-byte record and CLIENTS a 46-byte one. Key groups are a 4-digit one-based
// position and a 3-digit length, so "31<0001010" is key part (0,10) of file 1 and "32<0001006" is
// (0,6) of file 2.
const std::string kTwoFiles =
    Lines({"01*DATA*01ARTICLES", FieldLine(10, 'A', "CODE"), "02*DATA*02CLIENTS",
           FieldLine(6, 'N', "CODE"), FieldLine(40, 'A', "NAME"), "31<0001010", "32<0001006"});

TEST_F(DictionaryTest, EdgeCases) {
  struct Case {
    const char* what;
    std::string dictionary;
    std::function<std::string()> query;
    std::string expected;
  } cases[] = {
      {"a field line after a file line", Lines({"01*DATA*01PERSONS", "01       005 AFIRSTNAME"}),
       [] { return FieldText(1, 1); }, "FIRSTNAME@0+5:A"},
      {"fields follow each other",
       Lines(
           {"01*DATA*01P", FieldLine(5, 'A', "A"), FieldLine(0, 'N', "Z"), FieldLine(7, '3', "B")}),
       [] {
         // Field Z is zero wide at offset 5, so B also starts at 5. The record is 5 + 0 + 7 = 12
         // bytes.
         return FieldText(1, 3) + " " + FieldText(1, 2) + " " + std::to_string(recordLength(1));
       },
       "B@5+7:3 Z@5+0:N 12"},
      {"a key line", Lines({"01*DATA*01P", FieldLine(10, 'A', "NAME"), "31<0001010"}),
       [] { return KeyText(1, 1); }, "(0,10)"},
      {"key parts over several fields",
       Lines({"01*DATA*01P", FieldLine(4, 'A', "A"), FieldLine(6, 'N', "B"), "31<00050060001004 ",
              "31<0003002000100"}),  // a cut group is not read
       [] {
         // "0005006" reads as offset 4, length 6, and "0001004" as (0,4). The 6-digit tail
         // "000100" is an incomplete group. keyLength returns 6, the length of the first part of
         // key 1.
         return KeyText(1, 1) + " " + KeyText(1, 2) + " " + std::to_string(keyLength(1, 1, 1));
       },
       "(4,6)(0,4) (2,2) 6"},
      {"the default key ends with N_LINE",
       Lines({"01*DATA*01LINES", FieldLine(10, 'N', "ORDER"), FieldLine(4, 'N', "N_LINE"),
              FieldLine(20, 'A', "TEXT")}),
       [] { return KeyText(1, 1) + " " + std::to_string(keyCount(1)); }, "(0,14) 1"},
      {"without N_LINE the default key is the first field",
       Lines({"01*D*01A", FieldLine(3, 'A', "X"), FieldLine(4, 'A', "Y"), "02*D*02B",
              FieldLine(2, 'A', "Z"), "32<0001002"}),
       [] { return KeyText(1, 1) + " " + KeyText(2, 1); }, "(0,3) (0,2)"},
      {"FIELD{FILE} by number and by name", kTwoFiles,
       [] {
         // A file is named by number or by name in any case; a field by name or by number
         // ("2{2}").
         return Reference("NAME{2}") + " " + Reference("NAME{clients}") + " " + Reference("2{2}");
       },
       "2.2@6 2.2@6 2.2@6"},
      {"{FILE} alone and bad references", kTwoFiles,
       [] {
         // File parts that are out of range or unknown give 161. A missing "{...}", trailing text,
         // an unknown name or an out-of-range field number gives 147.
         return Reference("{2}") + " " + Reference("NAME{31}") + " " + Reference("NAME{0}") + " " +
                Reference("NAME{nobody}") + " " + Reference("NAME") + " " + Reference("NAME{2}x") +
                " " + Reference("NOPE{2}") + " " + Reference("0{2}") + " " + Reference("3{2}");
       },
       "2.0@0 error 161 error 161 error 161 error 147 error 147 error 147 error 147 error 147"},
      {"an index name with _COMPAT 0x2", kTwoFiles,
       [] {
         // _COMPAT is shared across cases, so it is reset before the second call and before later
         // cases.
         SysIntSet(sysvar::Compat, 0x2);
         std::string with = Path(2, 3);
         SysIntSet(sysvar::Compat, 0);
         return with + " " + Path(2, 3);
       },
       "DATA\\clients.NDX DATA\\clients.DIR"},
      {"file names", kTwoFiles,
       [] {
         AreaMark mark;
         std::string work = Path(1, 7);
         // fileNames(6) joins the paths of both files with commas. File 3 does not exist, so
         // Path(3, 2) fails with 161.
         return Path(2, 1) + " " + Path(1, 2) + " " + Str(fileNames(6)) + " " + Path(3, 2) + " " +
                Path(1, 8) + " " + work.substr(work.size() - 4);
       },
       "clients DATA\\articles.FD DATA\\articles.TXT,DATA\\clients.TXT <error 161> <error 163> "
       ".TMP"},
      {"short names with _COMPAT 0x8", Lines({"01*\\X\\*01LONGFILENAME", FieldLine(1, 'A', "F")}),
       [] {
         // The folder "\X\" comes from the file line's second field, and the name is cut to eight
         // characters.
         SysIntSet(sysvar::Compat, 0x8);
         std::string cut = Path(1, 1) + " " + Path(1, 2);
         SysIntSet(sysvar::Compat, 0);
         return cut;
       },
       "longfile \\X\\longfile.FD"},
      {"file numbers", kTwoFiles,
       [] {
         std::string text;
         for (const char* name : {"2", "02", "3", "0", "clients", "CLIENTS", "nobody", ""}) {
           // "2" and "02" both find file 2. Out-of-range numbers, unknown names and the empty text
           // give 0; file names match in any case.
           text += std::to_string(fileNumber(T(name))) + " ";
         }
         return text;
       },
       "2 2 0 0 2 2 0 0 "},
      {"the current file", kTwoFiles,
       [] {
         std::string text;
         // A braced list evaluates left to right. setCurrentFile(9) leaves the current file at 2,
         // currentFile(1) returns its argument, and currentFile(0) and fileNumber("") give the
         // current file. That yields "22122", then key count 1.
         for (uint8_t f : {setCurrentFile(2), setCurrentFile(9), currentFile(1), currentFile(0),
                           fileNumber(T(""))}) {
           text += std::to_string(f);
         }
         text += std::to_string(keyCount(kCurrentFile));
         SysIntSet(sysvar::CurFil, 44);  // garbage is no file
         return text + std::to_string(currentFile(0));
       },
       "2212210"},
      {"field numbers are checked", kTwoFiles,
       [] {
         // Field 3 of file 2 fails with 168. 65535 passes for the existing file 2 but not for file
         // 3. The width, offset and type getters give 0 for bad numbers.
         return std::to_string(checkField(2, 2)) + " " + std::to_string(checkField(2, 3)) + " " +
                std::to_string(checkField(2, 65535)) + " " + std::to_string(checkField(3, 65535)) +
                " " + FieldText(2, 0) + " " + FieldText(2, 65535) + " " +
                std::to_string(fieldWidth(2, 0)) + std::to_string(fieldOffset(1, 9)) +
                std::to_string(int{fieldType(0, 1)}) + " " + Str(fieldName(2, 65535));
       },
       "0 168 0 168 error 168 error 168 000 <error 168>"},
      {"the error text of a bad field", kTwoFiles,
       [] {
         // The check records file and field in the error text, which ErrorTextNow reads back.
         checkField(2, 7);
         return ErrorTextNow();
       },
       "(File:2, Field:7)"},
      {"key numbers are checked", kTwoFiles,
       [] {
         // A key number of 0, a key past keyCount and file 0 each give 168. keyLength of a bad key
         // is 0.
         return std::to_string(checkKey(1, 1)) + " " + std::to_string(checkKey(1, 0)) + " " +
                std::to_string(checkKey(1, 2)) + " " + std::to_string(checkKey(0, 1)) + " " +
                KeyText(1, 2) + " " + std::to_string(keyLength(1, 2, 0));
       },
       "0 168 168 168 error 168 0"},
      {"key fields",
       Lines({"01*D*01A", FieldLine(4, 'A', "A"), FieldLine(0, 'A', "EMPTY"),
              FieldLine(6, 'N', "B"), "31<00070020001002"}),
       [] {
         uint16_t fields[kMaxKeyParts] = {};
         // Part "0007002" covers bytes 6–7, inside B (4..10, field 3). Part "0001002" lies in A
         // (field 1). The zero-width EMPTY is never chosen, giving "31".
         Code code = keyFields(1, 1, fields);
         return std::to_string(code) + " " + std::to_string(fields[0]) + std::to_string(fields[1]);
       },
       "0 31"},
      {"field names are exact",
       Lines({"01*D*01A", FieldLine(1, 'A', "Code"), FieldLine(1, 'A', "CODE"),
              FieldLine(1, 'A', "CODE")}),
       [] {
         // Field names are case-sensitive, and duplicates resolve to the first one. No match gives
         // 65535.
         return std::to_string(fieldNumber(1, T("CODE"))) + " " +
                std::to_string(fieldNumber(1, T("code"))) + " " + std::to_string(fieldCount(1));
       },
       "2 65535 3"},
      {"thirty files are allowed",
       [] {
         // Thirty files fit; the malformed cases show the 31st fails.
         std::string text;
         for (int f = 1; f <= 30; f++) {
           text += Lines({"01*D*01F" + std::to_string(f), FieldLine(2, 'A', "X")});
         }
         return text;
       }(),
       [] { return std::to_string(fileCount()) + " " + FieldText(30, 1) + " " + KeyText(30, 1); },
       "30 X@0+2:A (0,2)"},
  };
  // Each Load rebuilds the dictionary, but system variables persist across cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Load(c.dictionary), 0) << ErrorTextNow();
    EXPECT_EQ(c.query(), c.expected);
  }
}

TEST_F(DictionaryTest, RelationsMatchWholeEntries) {
  std::string dicc =
      Lines({"01*D*01A", FieldLine(1, 'A', "X"), "02*D*02B", FieldLine(1, 'A', "X")});
  ASSERT_EQ(Load(dicc, Lines({"61:12R1K4", "61:2R1K3", "62:1R2K9 ", "62 no colon"})),
            err::SyntaxError);
  EXPECT_EQ(Str(EnvGet(kGroupRelations, 0)), ":12R1K4:2R1K3");
  EXPECT_EQ(relationNumber(1, 2, 1), 3);  // never "2R1K" inside "12R1K"
  EXPECT_EQ(relationNumber(1, 12, 1), 4);
  EXPECT_EQ(relationNumber(2, 1, 2), 9);
  EXPECT_EQ(relationNumber(1, 1, 1), 0);
  EXPECT_EQ(relationNumber(3, 1, 1), 0);
  // The error text names the relations file and the failing line.
  EXPECT_EQ(ErrorTextNow(), "T:\\CVREL.DAT(4)");
}

TEST_F(DictionaryTest, MalformedDictionariesGiveCodes) {
  std::string file = "01*DATA*01F";
  std::string field = FieldLine(10, 'A', "NAME");
  std::string many_files;
  for (int f = 1; f <= 31; f++) many_files += Lines({"01*D*01F" + std::to_string(f)});
  std::string wide_record = Lines({file});
  for (int f = 0; f < 66; f++) wide_record += Lines({FieldLine(999, 'A', "W")});
  struct Case {
    const char* what;
    std::string dictionary;
    Code code;
    std::string error_text;
  } cases[] = {
      {"a short field line", Lines({file, "01       010"}), err::SyntaxError, "(2)"},
      {"a width that is not digits", Lines({file, "01       0x0 AN"}), err::SyntaxError, "(2)"},
      {"a negative width", Lines({file, "01       -10 AN"}), err::SyntaxError, "(2)"},
      {"no type letter", Lines({file, "01       010  NAME"}), err::SyntaxError, "(2)"},
      {"no field name", Lines({file, "01       010 A  "}), err::SyntaxError, "(2)"},
      {"a file line without a name", Lines({"01*DATA*"}), err::SyntaxError, "(1)"},
      {"a file line without its number", Lines({"01*DATA*CLIENTS"}), err::SyntaxError, "(1)"},
      {"a field before any file", Lines({field}), err::FileOutBound, "(1)"},
      {"31 files", many_files, err::FileOutBound, "(31)"},
      {"a record past 65535 bytes", wide_record, err::DataOutBound, "(67)"},
      {"key lines out of order",
       Lines({file, field, "02*D*02G", field, "32<0001001", "31<0001001"}), err::FileOutBound,
       "(6)"},
      {"a key for no file", Lines({file, field, "32<0001001"}), err::FileOutBound, "(3)"},
      {"a key part beyond the record", Lines({file, field, "31<0010002"}), err::DataOutBound,
       "(3)"},
      {"a key part at position 0", Lines({file, field, "31<0000005"}), err::DataOutBound, "(3)"},
      {"a key part of length 0", Lines({file, field, "31<0001000"}), err::DataOutBound, "(3)"},
      {"six key parts", Lines({file, field, "31<" + std::string(6 * 7, '1')}), err::DataOutBound,
       "(3)"},
      {"a key group that is not digits", Lines({file, field, "31<0001A01"}), err::SyntaxError,
       "(3)"},
      {"a key line without groups", Lines({file, field, "31<00010"}), err::SyntaxError, "(3)"},
      {"a key line without <", Lines({file, field, "310001001"}), err::SyntaxError, "(3)"},
      {"a relation for no file", Lines({file, field, "62:1R1K1"}), err::FileOutBound, "(3)"},
      {"a line longer than 512 bytes", Lines({file, "01       010 A" + std::string(520, 'N')}),
       err::StringTooLong, "(2)"},
      {"a type that is a binary byte", Lines({file, "01       010 \x01NAME"}), err::SyntaxError,
       "(2)"},
      {"an include of itself", Lines({file, field, "01*$*01CV"}), err::BadInputData,
       "CVDICC.DAT(3)"},
      {"an include of itself in another case", Lines({"01*$*01cv"}), err::BadInputData, "(1)"},
      {"an include of a missing dictionary", Lines({"01*$*01ZZ"}), err::FileNotFound, "ZZDICC.DAT"},
      {"an include without a prefix", Lines({"01*$*01Z"}), err::LoadStrError, "(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearErrors();
    EXPECT_EQ(Load(c.dictionary), c.code);
    // Only a substring is checked, because the full error text begins with the dictionary's path.
    EXPECT_NE(ErrorTextNow().find(c.error_text), std::string::npos) << ErrorTextNow();
    EXPECT_EQ(LatchedError(), uint32_t{mod::DataFile} << 16 | c.code);
  }
}

TEST_F(DictionaryTest, LinesThatAreNoDefinitionsAreSkipped) {
  // Comment, empty, unnumbered and unknown-number lines and the trailing byte after the last line
  // leave no definitions.
  std::string dicc = "* a comment\r\n\r\n00 zero\r\n91 ninety-one\r\nx\r\n\x01\x02\xff\r\n" +
                     Lines({"01*D*01F", FieldLine(3, 'A', "A")}) + "\x1A";
  ASSERT_EQ(Load(dicc), 0) << ErrorTextNow();
  EXPECT_EQ(fileCount(), 1);
  EXPECT_EQ(FieldText(1, 1), "A@0+3:A");
}

// Included dictionaries number their files after the files defined so far
// and count key and relation lines from their own first file.
TEST_F(DictionaryTest, IncludesNumberTheirFilesAfterTheOthers) {
  // The XX key and relation lines belong to XX's own first file, INNER (file 2). So "31<0003003"
  // gives (2,3) there, and "61:1R1K7" gives relation 7 for file 2.
  Write("XXDICC.DAT", Lines({"01*X*01INNER", FieldLine(2, 'A', "I"), FieldLine(3, 'A', "J"),
                             "31<0003003", "61:1R1K7", "01*$*01YY"}));
  Write("YYDICC.DAT", Lines({"01*Y*01DEEPEST", FieldLine(4, 'A', "K")}));
  std::string dicc = Lines({"01*D*01OUTER", FieldLine(5, 'A', "O"), "31<0001005", "01*$*01xx",
                            "01*D*01LAST", FieldLine(6, 'A', "L")});
  // The include prefix "xx" is given in lower case and still finds XXDICC.DAT. In CVREL.DAT, "64"
  // addresses file 4, LAST.
  ASSERT_EQ(Load(dicc, Lines({"64:2R1K1"})), 0) << ErrorTextNow();
  ASSERT_EQ(fileCount(), 4);
  EXPECT_EQ(fileNumber(T("inner")), 2);
  EXPECT_EQ(fileNumber(T("deepest")), 3);
  EXPECT_EQ(fileNumber(T("last")), 4);
  EXPECT_EQ(KeyText(2, 1), "(2,3)");
  EXPECT_EQ(KeyText(3, 1), "(0,4)");  // defaults after the first file
  EXPECT_EQ(KeyText(4, 1), "(0,6)");
  EXPECT_EQ(relationNumber(2, 1, 1), 7);
  EXPECT_EQ(relationNumber(4, 2, 1), 1);
}

TEST_F(DictionaryTest, IncludeLoopsAreRefused) {
  Write("XXDICC.DAT", Lines({"01*$*01YY"}));
  Write("YYDICC.DAT", Lines({"01*X*01Y", FieldLine(1, 'A', "Y"), "01*$*01XX"}));
  // XX includes YY, which includes XX again. The loop is found at YY's third line.
  EXPECT_EQ(Load(Lines({"01*$*01XX"})), err::BadInputData);
  EXPECT_EQ(ErrorTextNow(), "T:\\YYDICC.DAT(3)");
  EXPECT_EQ(fileCount(), 1);  // what came before the error stays
}

TEST_F(DictionaryTest, MissingFirstFileIsNamed) {
  ClearErrors();
  // Only the first folder of the list is named. A one-letter prefix gives LoadStrError, as the
  // include test does.
  EXPECT_EQ(loadDictionary(T("T:\\none,T:\\other"), T("CV0001")), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "T:\\none\\CVDICC.DAT");
  EXPECT_EQ(LatchedError(), uint32_t{mod::DataFile} << 16 | err::FileNotFound);
  EXPECT_EQ(loadDictionary(T("T:\\"), T("C")), err::LoadStrError);
}

TEST_F(DictionaryTest, DictionaryIsFoundInTheFolderListWithItsRelations) {
  Folder("b");
  // The files are found whatever the case of their names on disk; folder "a" does not exist and is
  // passed over.
  Write("b/cvdicc.dat", kTwoFiles);
  Write("b/CvRel.Dat", Lines({"61:2R1K5"}));
  ASSERT_EQ(loadDictionary(T("T:\\a,T:\\b"), T("CV0001")), 0) << ErrorTextNow();
  EXPECT_EQ(fileCount(), 2);
  EXPECT_EQ(relationNumber(1, 2, 1), 5);
}

// Start-up tries a second folder when the first dictionary fails: the second
// load must start from nothing, its files numbered from 1.
TEST_F(DictionaryTest, ALoadStartsFromNothing) {
  Folder("bad");
  Folder("good");
  Write("bad/CVDICC.DAT",
        Lines({"01*D*01A", FieldLine(1, 'A', "X"), "01*D*01B", "01       0x1 AY"}));
  Write("good/CVDICC.DAT", Lines({"01*D*01GOOD", FieldLine(2, 'A', "G")}));
  EXPECT_EQ(loadDictionary(T("T:\\bad"), T("CV")), err::SyntaxError);
  EXPECT_EQ(fileCount(), 2);
  ASSERT_EQ(loadDictionary(T("T:\\good"), T("CV")), 0);
  EXPECT_EQ(fileCount(), 1);
  EXPECT_EQ(fileNumber(T("good")), 1);
  EXPECT_EQ(FieldText(1, 1), "G@0+2:A");
  EXPECT_EQ(fieldNumber(1, T("X")), NotFound);
  // The field table and the field-name group hold only GOOD's single field, not the four from the
  // failed load.
  EXPECT_EQ(TableInfo(kTableFields, 0), 1);
  EXPECT_EQ(EnvCount(kGroupFieldNames), 1);
}

TEST_F(DictionaryTest, BuildersCheckWhatTheyAreGiven) {
  SysIntSet(sysvar::AuxStat, 0x8);
  // Fields need a file to belong to.
  EXPECT_EQ(defineField(T("X"), 1, 'A'), err::FileOutBound);
  EXPECT_EQ(defineFile(1, T(""), T("D")), err::BadInputData);
  // Number 7 is given, yet the file becomes file 1.
  ASSERT_EQ(defineFile(7, T("Kept"), T("D")), 0);
  EXPECT_EQ(fileNumber(T("Kept")), 1);  // the case is kept with _AUXSTAT 0x8
  EXPECT_EQ(fileNumber(T("kept")), 0);
  ASSERT_EQ(defineField(T("X"), 60000, 'A'), 0);
  // 60000 + 5536 = 65536 bytes would exceed the limit; 5535 fills it to exactly 65535.
  EXPECT_EQ(defineField(T("Y"), 5536, 'A'), err::DataOutBound);
  ASSERT_EQ(defineField(T("Y"), 5535, 'A'), 0);
  EXPECT_EQ(recordLength(1), 65535);
  KeyParts parts;
  parts.count = 1;
  parts.part[0] = KeyPart{65530, 5};
  // The part ends at 65530 + 5 = 65535, the record length; with length 6 it would pass the end.
  EXPECT_EQ(defineKey(1, parts), 0);
  parts.part[0] = KeyPart{65530, 6};
  EXPECT_EQ(defineKey(1, parts), err::DataOutBound);
  parts.count = 0;
  EXPECT_EQ(defineKey(1, parts), err::DataOutBound);
  parts.count = 2;
  parts.part[0] = parts.part[1] = KeyPart{0, 40000};  // one key value is one text
  EXPECT_EQ(defineKey(1, parts), err::DataOutBound);
  EXPECT_EQ(defineKey(2, parts), err::FileOutBound);
  EXPECT_EQ(appendRelation(1, T("2R1K1")), 0);
  EXPECT_EQ(appendRelation(0, T("2R1K1")), err::FileOutBound);
  EXPECT_EQ(relationNumber(1, 2, 1), 1);
  // The rejected keys added nothing, so only the first one counts.
  EXPECT_EQ(keyCount(1), 1);
}

}  // namespace
}  // namespace rt
