// The evaluator's edge cases as (expression, _PRECIS, result) rows, run in
// one runtime in order (so a row may read what an earlier one assigned) by
// the evaluator's tests and by the console's end-to-end test. A result is
// what the console prints: a number written with _PRECIS decimals ("0" for
// zero), a text in double quotes, or "error NNN" for an error.
#pragma once

namespace rt {

struct EdgeCase {
  const char* expression;
  int precision;
  const char* result;
};

inline constexpr EdgeCase kEdgeCases[] = {
    // Rounding of products and quotients; a zero quotient is never rounded.
    {"1/3", 2, ".33"},
    {"2/3", 2, ".67"},
    {"1/-3", 2, "-.33"},
    {"-1/3", 2, "-.33"},
    {"5/0", 2, "0"},
    {"0.03*0.5", 2, ".02"},
    {"-0.03*0.5", 2, "-.02"},
    {"0.01*0.5", 2, "0"},
    // Precedence, unary minus, "|" binding tightest.
    {"2*-3+1", 2, "-4"},
    {"2+3*4", 2, "14"},
    {"2*3|4", 2, "14"},
    {"-2*3", 2, "-6"},
    {"2*--3", 2, "6"},
    {"10-4-3", 2, "3"},
    {"1+(2*3)", 2, "7"},
    {"(1;2)+1", 2, "3"},
    // Rounding to n decimals, percentages.
    {"3.14159!2", 4, "3.14"},
    {"3.14!4", 2, "314"},
    {"1.005!2", 4, "1.01"},
    {"-1.005!2", 4, "-1.01"},
    {"1234.5!-1", 2, "1230"},
    {"1!-62", 2, "0"},
    {"1!25", 2, "error 155"},
    {"200%15", 2, "30"},
    {"200\xF7"
     "15",
     2, "170"},
    // Bitwise and logical operators on integer parts.
    {"7&3", 0, "3"},
    {"5|2", 0, "7"},
    {"5|4", 0, "0"},
    {"5@2", 0, "7"},
    {"5@@2", 0, "1"},
    {"5@@4", 0, "0"},
    {"655.36&&1", 2, "1"},
    {"0||0", 2, "0"},
    {"3>2&&2<=2", 2, "1"},
    // Texts: concatenation, comparison, wildcards.
    {"'a'+\"b\"", 2, "\"ab\""},
    {"\"it's\"", 2, "\"it's\""},
    {"'ab'<'b'", 2, "1"},
    {"'ab'<'a'", 2, "0"},
    {"'ABC'=='abc'", 2, "0"},
    {"'ABCDEF'=='abc*'", 2, "1"},
    {"'XABCX'=='*abc*'", 2, "1"},
    {"'AB'=='ABCD*'", 2, "0"},
    {"'x'=='*'", 2, "1"},
    {"'x'<>'x*'", 2, "1"},
    {"_AUXSTAT=128;'ABCDEF'=='abc*'", 2, "0"},
    {"_AUXSTAT=128;'XABCX'=='*abc*'", 2, "0"},
    {"_AUXSTAT=0;'A'=='A'&&1", 2, "1"},
    // Type errors and syntax errors.
    {"'A'+1", 2, "error 128"},
    {"1+'A'", 2, "error 128"},
    {"'A'-'B'", 2, "error 147"},
    {"'a'+-1", 2, "error 147"},
    {"5-", 2, "error 147"},
    {"5=3", 2, "error 147"},
    {"2+A=5", 2, "error 147"},
    {"A$=5", 2, "error 128"},
    {"A=''", 2, "error 128"},
    {"((A)", 2, "error 129"},
    {"A B", 2, "error 147"},
    // Assignments and variables.
    {"A=B=7", 2, "7"},
    {"A+B", 2, "14"},
    {"X=-5", 2, "-5"},
    {"A#=-1.5", 2, "-1.5"},
    {"A$='x'+'y';A$", 2, "\"xy\""},
    {"A=70000;A", 2, "4464"},
    {"A=2.5;A", 2, "3"},
    {"A=-2.5;A", 2, "-3"},
    {"X#=12.34;_PRECIS=3;X#", 2, "1.234"},
    {"NOTSET+NOTSET#", 2, "0"},
    {"NOTSET$", 2, "\"\""},
    {"A=1;B=2;A+B", 2, "3"},
    {"1,2", 2, "2"},
    {"A=5;", 2, "5"},
    {"", 2, "0"},
    // Literals and named constants.
    {"0", 2, "0"},
    {"1.50", 2, "1.5"},
    {".05", 2, ".05"},
    {"12abc", 2, ".12"},
    {".datey", 2, "10000"},
    {".xyz", 2, "0"},
    {".tab$", 2, "\"\t\""},
    {"1.5D3", 2, "1500"},
    {"5D3", 2, "5000"},
    {"1.25D1", 2, "12.5"},
    {"1D4000000000", 2, "error 155"},
    {"123456789012345678901", 2, "error 155"},
    {"9223372036854775807", 0, "9223372036854775807"},
    {"92233720368547758.08", 2, "error 155"},
    // Overflow is an error, never a wrapped amount.
    {"9223372036854775807+1", 0, "error 155"},
    {"-9223372036854775807-2", 0, "error 155"},
    {"100000000*100000000", 2, "10000000000000000"},
    {"1000000000000*1000000000000", 2, "error 155"},
    {"92233720368547758/0.01", 2, "error 155"},
    {"92233720368547758%200", 2, "error 155"},
    {"92233720368547758\xF7-100", 2, "error 155"},
    {"72057594037927936|36028797018963968", 2, "error 155"},
    {"72057594037927936@36028797018963968", 2, "error 155"},
    {"72057594037927936|1", 2, "72057594037927937"},
    {"9223372036854775807&9223372036854775807", 0, "9223372036854775807"},
    // _PRECIS outside 0..4 is taken within it.
    {"2*3", 5, "6"},
    {"2*3", 16, "6"},
    {"1/3", -1, "0"},
    // A built-in call.
    {"FN$TRIM(' a ')", 2, "\"a\""},
    // Reading an undefined array defines it; an indexed "_" name has no handler.
    {"T(1)", 2, "0"},
    {"_X(1)", 2, "0"},
};

}  // namespace rt
