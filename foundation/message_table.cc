// The built-in English message table.
#include "foundation/message_table.h"

#include "foundation/separated_lists.h"
#include "foundation/text_search.h"

namespace rt {
namespace {

// Three texts of TAB-separated entries, each a 4-digit number, a space and the
// text; every text ends with a TAB and the first also opens with one. A TAB
// inside quotes belongs to its entry (the menu definitions 0110, 0111, 0120).

// 0001..0039.
constexpr char kTable1[] =
    "\t0001 Unable to initialize String area\t"
    "0002 Unable to Complete Initialization\t"
    "0003 Memory Leaks Detected\t"
    "0004 File not found:%s\t"
    "0005 Process Completed Succesfully\t"
    "0006 Cancelled by user\t"
    "0007 No data Found\t"
    "0008 Warning \t"
    "0009 Error \t"
    "0010 Not defined\t"
    "0011 Yy,Nn\t"
    "0012 Information Message\t"
    "0013 Fatal Error Ocurred\t"
    "0014 Information Request\t"
    "0015 Permision Denied\t"
    "0016 Process in progress.....\t"
    "0017 Bad params for screen field %s\r\n (%s)\t"
    "0018 Posible loss of data. Please Confirm\t"
    "0019 .,'0123456789.-D',' NY','  ,NO,YES'\t"
    "0020 Cancel\t"
    "0021 SQL Connection Fail\t"
    "0022 File Maintenance,Data Capture\t"
    "0023 Key not Found,End of file,,,Bad Key,Repeated Key,Concurrent Change. Update canceled,Data "
    "Change. Please confirm,Passwords do not match\t"
    "0024 Key Updated Canceled\t"
    "0025 Delete Record(s)?\t"
    "0026 View,Insert,Delete,Seek\t"
    "0027 Header Capture,Type of Document,Index search [PgDn/PgUp],Editing [PgDn/PgUp],Line "
    "editing,Summary editing,Data saved,New,Modify,Insert Mode,Maintenance Mode,Print "
    "Disabled,Print Enabled,Read Only\t"
    "0028 New,Top,Prev.,Next,Bottom,Search,Save,Delete\t"
    "0029 Cancel,Find,Save,Insert,Del.Line,Import,Del.Doc.,Print mode\t"
    "0030 Cancel,PgUp.,PgDn.,Save,Insert,Delete,Import,Mode\t"
    "0031 Process not defined\t"
    "0032 There are windows open (%i Screens, %i Windows)\t"
    "0033 Remember your Safety Copies\n\r\xBF"
    "Do you want to Close Program? (%i Screens, %i Windows)\t"
    "0034 Application Selector\t"
    "0035 You must stablish configuration settings in the default folder.\r\nPlease read the "
    "documentation\t"
    "0036 %s (Unknown Application)\t"
    "0037 Only available at Index area\t"
    "0038 Only available in Maintenance Mode,For appending data is recommended to use Insertion "
    "Mode\t"
    "0039 Continue?\t";

// 0040..0089.
constexpr char kTable2[] =
    "0040 View Log?\t"
    "0041 HtmlPage not defined\t"
    "0042 Html Parser/Nav Error\t"
    "0043 Html environ initialization Error\t"
    "0044 DefParms File Load Error\t"
    "0045 Parsing page Error\t"
    "0046 Control Command Error\t"
    "0047 Form Log failure\t"
    "0048 Query Params Error\t"
    "0049 Choose Selection\t"
    "0050 OverWrite?\t"
    "0051 Transaction Confirmation\t"
    "0052 No Transaction mode defined\t"
    "0053 No Transaction table defined\t"
    "0054 Extern SQL table not defined\t"
    "0055 Transaction Data Needed\t"
    "0056 'File Name:':'A40'\t"
    "0057 Transaction Bounds\t"
    "0058 Import Window\t"
    "0059 Deleting %s in %s,Updating %s in %s\t"
    "0060 All Files (%s),%s\t"
    "0061 FileStruct Files (%s),%s\t"
    "0062 Screen Files (%s),%s\t"
    "0063 Print Document Files (%s),%s\t"
    "0064 Script Files (%s),%s\t"
    "0065 AppSelect Files (%s),%s\t"
    "0066 Menu Files (%s),%s\t"
    "0067 PDF Files (%s),%s\t"
    "0068 Text Files (%s),%s\t"
    "0070 Help\t"
    "0071 Help Pages\t"
    "0072 Help Page not defined\t"
    "0073 Untitled Window #%s\t"
    "0074 Variables and Functions\t"
    "0075 About Box\t"
    "0076 Corvane runtime (c) %s\r\n%s\r\nVersion %s.%s, language %s\r\n%s\r\nBuild %s\r\n"
    "Program: %s\r\nApplication folders: %s\r\nData folder: %s\t"
    "0077 PgUp/PgDn Avail.\t"
    "0080 (Bigger than),(Smaller than),(Equal to),(From),(To)  ,(No Equal to)\t"
    "0081 Report Limits Capture\t"
    "0082 Device Selection\t"
    "0083 Speed:,Parity:,Lines:,Width:,Step:,View:\t"
    "0084 No Selection done\t"
    "0085 Table Selection\t"
    "0086 Limit Fields Selection\t"
    "0087 Relational Update\t"
    "0088 Target File\t"
    "0089 Relative,Secuential,Delimited,List\t";

// 0090 and up.
constexpr char kTable3[] =
    "0090 Database access\t"
    "0091 "
    "'Host:':'A30'::%s,'Database:':'A30'::%s,'User:':'A30'::%s,'Password:':'P30'::%s,'Remember "
    "(Y/N):':'L1'\t"
    "0092 'Host:':'A30'::%s,'Database:':'A30','User:':'A30'::'postgres','Password:':'P30'\t"
    "0093 'Host:':'A30'::%s,'User:':'A30'::'postgres','Password:':'P30'\t"
    "0094 'Relational Update Type:':'N1'\t"
    "0095 'Target File:':'A255'::'%s','Append mode:':'L1'::'1'\t"
    "0096 Fields Selection\t"
    "0097 Save this Configuration?\t"
    "0098 Transaction selector\t"
    "0099 Update Expresion\t"
    "0100 'Update Expresion:':'A256'\t"
    "0101 Counted %s rows in %s\t"
    "0110 'Reports','\tCreate New,[$]','\tReports,[$]%APNAME%report.ppn'\t"
    "0111 "
    "'Transactions','\tExport','\t\tRelative,[$]4','\t\tSecuential,[$]20','\t\tDelimited,[$]52','"
    "\t\tList,[$]16404','\tImport','\t\tRelative,[$]5','\t\tSecuential,[$]21','\t\tDelimited,[$]53'"
    ",'\tIntern','\t\tCounter,[$]128','\t\tSelf Update,[$]1','\t\tRelational "
    "Update,[$]3','\t\tRelational Unupdate,[$]11','\t\tDeletion,[$]8','\tPredefinined,[$]0'\t"
    "0112 Extern Program has terminated with error code %s\t"
    "0113 'Document Title:':'A40','Multiline:':'L1','Avoid in Menu:':'L1'\t"
    "0114 Report Selection\t"
    "0115 Last session uncorrectly closed. Recovering data\t"
    "0116 'New Database:':'A20'\t"
    "0117 "
    "'January,February,March,April,May,June,July,August,September,October,November,December','[M] "
    "[D],[Y]'\t"
    "0118 'Server Backup Folder:':'A50'::'%s','Lan Backup Folder:':'A50'::'%s'\t"
    "0119 'Reorganization,Reorg'\t"
    "0120 'Help','\tHelp,Help','\tAbout,Help About'\t"
    "0121 Only Server Side Copy was done\t"
    "0130 Exit,Print,Save\t";

}  // namespace

// Finds the reference as plain text in one of the three tables and gives the bytes after its
// number and one separator, up to the entry's closing TAB. The view points into the constant
// table, so nothing is pushed and nothing needs freeing; a reference found nowhere in the chosen
// table gives a default-constructed text.
TextSlice BuiltInMessage(TextSlice reference) {
  // The table is chosen by comparing the reference, as a text, with the first
  // number of the second and third tables.
  TextSlice entries = MakeText(kTable1, sizeof kTable1 - 1);
  // The comparison goes character by character, so «0101» goes to the third table: the first
  // characters are equal, and '1' is above '0' at the second.
  if (CompareText(reference, T("0090")) >= 0) {
    entries = MakeText(kTable3, sizeof kTable3 - 1);
  } else if (CompareText(reference, T("0040")) >= 0) {
    // From 0040 up to 0089 the second table, as with «0076»; anything below 0040 keeps the first
    // table set above.
    entries = MakeText(kTable2, sizeof kTable2 - 1);
  }
  // The search covers the whole reference, so a reference that carries an inline default matches
  // only where exactly that text follows the number in the table. A 16-bit offset is enough, since
  // each table is far shorter than 65535 bytes.
  const uint16_t at = FindText(entries, reference, false);
  // No match gives an empty text, and MessageText passes it on as the message.
  if (at == NotFound) return TextSlice{};
  // The text starts past the number and the single separator after it: «0031 Process not defined»
  // found at offset a gives a + 4 + 1, the 'P'. The sum is taken in 32 bits, so it cannot wrap
  // before the bound check below.
  const uint32_t text = uint32_t{at} + reference.len + 1;
  // A match that ends at the table's last byte leaves nothing after it, so an empty view at the
  // table's end is given rather than reading past the array.
  if (text >= entries.len) return MakeText(entries.end(), 0);
  // Item 1 of the rest, split at TABs, runs up to the next TAB, and every entry ends with one, so
  // «0008 Warning \t» gives «Warning » with its trailing space.
  return ListItem(MakeText(entries.ptr + text, entries.len - text), '\t', 1);
}

}  // namespace rt
