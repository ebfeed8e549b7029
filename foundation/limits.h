// Limits and tunables of the runtime, named once.
#pragma once

#include <cstdint>

namespace rt {

// Texts and positions are 16-bit.
inline constexpr uint32_t kMaxTextLength = 65535;
inline constexpr uint16_t NotFound = 0xFFFF;

// Block table.
inline constexpr int16_t kDefaultBlockCapacity = 64;
inline constexpr uint16_t kDefaultStringAreaKb = 128;
inline constexpr uint16_t kKeepSetting = 65535;  // configure: keep current value

// Block tags: the owner's number, compared when a block is freed.
inline constexpr uint16_t kTagEnvSlots = 1;
inline constexpr uint16_t kTagProcedures = 7;
inline constexpr uint16_t kTagStringArea = 9;
inline constexpr uint16_t kTagAccumulators = 10;
inline constexpr uint16_t kTagReports = 12;
inline constexpr uint16_t kTagSortedLists = 12;  // shares the tag of report buffers
inline constexpr uint16_t kTagTables = 15;
inline constexpr uint16_t kTagDataFiles = 19;
inline constexpr uint16_t kTagUtility = 21;
inline constexpr uint16_t kTagDevices = 21;  // shares the tag of utility windows
inline constexpr uint16_t kTagDocuments = 22;

// Table registry and callbacks.
inline constexpr int kTableCount = 24;
inline constexpr int kOwnedTables = 12;  // tables 12..23 are pointer lists of 0..11
inline constexpr int kCallbackSlots = 25;
inline constexpr uint16_t kTableArrays = 6;  // one descriptor per array variable
inline constexpr uint16_t kTableSysInt = 7;
inline constexpr uint16_t kTableSysValue = 8;
inline constexpr uint16_t kTableLanguage = 9;  // one record: the loaded language file

// Environment slots: one arena of 39 groups and 2048 slots.
inline constexpr uint32_t kEnvArenaSize = 65535;
inline constexpr uint16_t kEnvGroups = 39;
inline constexpr uint16_t kEnvSlots = 2048;
inline constexpr uint16_t kEnvFirstQueue = 37;  // groups 37 and 38 are queues
inline constexpr uint32_t kEnvTextBytes = kEnvArenaSize - 2 * (kEnvGroups + kEnvSlots);

// Language files: messages one file can hold from its first number on, and
// the line buffer (longer lines are skipped whole).
inline constexpr uint16_t kLanguageMessages = 256;
inline constexpr uint16_t kLanguageLineMax = 1024;

// Longest folder name the runtime takes from the system.
inline constexpr uint16_t kMaxPath = 384;

// Reports: layout files included inside one another at most, and the
// string-area entries a report copy needs free.
inline constexpr int kMaxReportIncludes = 16;
inline constexpr uint16_t kReportCopyEntries = 36;

// Stream table. Positions, counts and results of stream reads and writes are
// 32-bit, so their out-of-band values below can never be a real offset or
// length; a record at offset 65535 is just a record.
inline constexpr int kStreamSlots = 40;
inline constexpr int kConsoleStreams = 3;               // 0..2: standard input, output, error
inline constexpr uint32_t kConsoleSize = 65535;         // what a console's size reads as
inline constexpr uint32_t kStreamHere = 0xFFFFFFFF;     // position: current, or end for writes
inline constexpr uint32_t kStreamReplace = 0xFFFFFFFE;  // whole-file write: replace the file
inline constexpr uint32_t kStreamLine = 0xFFFFFFFF;     // read count: one line
inline constexpr uint32_t kStreamWhole = 0xFFFFFFFF;    // whole-file read count: to the end
inline constexpr uint32_t kStreamFailed = 0xFFFFFFFF;   // result: end of file or failure

// Data dictionary: tables 0..2 and environment groups 1..4 are its own.
inline constexpr uint8_t kMaxFiles = 30;
inline constexpr uint8_t kMaxKeyParts = 5;
inline constexpr uint16_t kDictionaryLine = 512;  // longest definition line
inline constexpr int kMaxIncludeDepth = 8;        // dictionaries open at once
inline constexpr uint16_t kTableFiles = 0;
inline constexpr uint16_t kTableFields = 1;
inline constexpr uint16_t kTableKeys = 2;
inline constexpr uint16_t kGroupFileNames = 1;
inline constexpr uint16_t kGroupFileFolders = 2;
inline constexpr uint16_t kGroupFieldNames = 3;
inline constexpr uint16_t kGroupRelations = 4;

// Value formatting: the longest number-format environment kept (slot (0,0)
// as start-up sets it: two language-file lines, two NULs and a space), and the
// characters of numeric input cleaned at most.
inline constexpr uint16_t kNumberFormatText = 2 * kLanguageLineMax + 3;
inline constexpr uint16_t kNumericInputMax = 20;

// Record buffers: environment group 6 holds each file's pair, by file - 1.
inline constexpr uint16_t kGroupRecordBuffers = 6;

// Relational updates: environment group 7 holds the loaded definitions, a
// file's definition n at slot base + n; definition numbers are two digits.
inline constexpr uint16_t kGroupRelationUpdates = 7;
inline constexpr uint16_t kRelationDefinitions = 100;

// Record selections: slots shared by all files, selections a file holds at
// once (the current one and the saved ones), record numbers a selection's
// array grows by, and the records one selection may hold.
inline constexpr uint16_t kSelectionSlots = 8;
inline constexpr uint16_t kSelectionDepth = 3;
inline constexpr uint16_t kSelectionGrowth = 32;
inline constexpr uint32_t kSelectionMost = 65535;

// Environment group 30: procedure results for EXEC$, and the text a
// scanner typed as a prefixed input sequence, newest on top.
inline constexpr uint16_t kGroupResults = 30;

// Expressions: arguments an input macro (_ACCEPT$, _ACCEPT#) may carry.
inline constexpr uint16_t kMacroArguments = 6;

// Window layer: open windows it keeps, application fonts, the longest face
// name, the default maximum of a window text, and "system default" for a
// window's position or size.
inline constexpr uint16_t kMaxWindows = 32;
inline constexpr uint16_t kMaxFonts = 7;
inline constexpr uint16_t kFontFaceMax = 31;
inline constexpr uint16_t kWindowTextMax = 384;
inline constexpr uint16_t kUseDefault = 65535;

// Bracket expansion: replacements in one text before it is taken for a loop.
inline constexpr uint16_t kMaxBracketExpansions = 4096;

// Expressions: nesting of operands, groups and evaluations past which an
// evaluation stops (each level takes machine stack), the decimals a number
// may carry (_PRECIS is taken within 0..4), and the characters of a number
// text's integer part.
inline constexpr uint16_t kMaxExpressionDepth = 200;
inline constexpr int kMaxPrecision = 4;
inline constexpr uint16_t kNumberIntegerChars = 20;
// Variables: environment group 12 holds the name lists (slot 0 integer,
// 1 numeric, 2 text, 3 arrays), group 13 the text values by index.
inline constexpr uint16_t kGroupVariableNames = 12;
inline constexpr uint16_t kGroupTextValues = 13;
// Slots of the hash index over the variable names (a power of two).
inline constexpr uint32_t kNameIndexSlots = 8192;
// Arrays: dimensions at most, and the bytes of one array's elements at most
// (its element count is 16-bit; a long defining text multiplies it).
inline constexpr uint16_t kMaxDimensions = 4;
inline constexpr uint32_t kMaxArrayBytes = 1u << 24;
// Passes of a conditional FN#ACUM loop before it is taken as endless.
inline constexpr uint32_t kMaxLoopPasses = 65536;
// Arguments a call or an indexed name passes at most.
inline constexpr uint16_t kMaxArguments = 16;

// Procedures: the registry's table; handles share a 16-bit result with the
// codes from 122 on. Limits of one compiled procedure (labels, functions,
// the characters of either name list, blocks open at once, pending GOSUB
// returns) and of runs nested in one another. Environment groups: results
// of runs for EXEC$, and the argument stack of CALL.
inline constexpr uint16_t kTableProcedures = 10;
inline constexpr uint16_t kMaxProcedureHandle = 121;
inline constexpr uint16_t kMaxLabels = 128;
inline constexpr uint16_t kMaxProcedureFunctions = 128;
inline constexpr uint16_t kProcedureNameList = 1024;
inline constexpr uint16_t kMaxOpenBlocks = 16;
inline constexpr uint16_t kMaxGosubDepth = 64;
inline constexpr uint16_t kMaxProcedureRuns = 64;
inline constexpr uint16_t kStatementHandlers = 16;
inline constexpr uint16_t kGroupProcedureResults = 30;
inline constexpr uint16_t kGroupProcedureArguments = 35;

// Document entry: line grids open at once (one per document being
// entered, nested entries included).
inline constexpr uint16_t kMaxGrids = 8;

// The application shell's string area (corvane and the tools that start
// the runtime as it does).
inline constexpr uint16_t kApplicationStringAreaKb = 512;

}  // namespace rt
