// Valid expressions and the bytes that matter to the scanner, from which
// the scanner's seeded random tests draw their texts.
#pragma once

namespace rt {

inline constexpr const char* kScannerSeeds[] = {
    "2*(3+4)",
    "A$=FN$TRIM(FN$PARM(B$;2;59);'FIT')+\"x;y\"",
    "X#=(A+B*-C)/2!2;Y=X#>=1&&Z<>3||W@@4",
    "NAME{2}+BALANCE{clients}*{2}",
    "_ACCEPT#(QTY) + _ACCEPT$( NAME ; 2 )",
    "T$(I;J)=CHK$('a''b');.datey%15\xF7 3",
    "((1));(('x'));F(;),G(,)",
    "'unclosed + (A",
};

// Weighted against plain letters.
inline constexpr char kScannerAlphabet[] = "*/!%\xF7+-(;,:)=><&@|'\"  ${}#._AZaz09\0\x7F\xFF";

}  // namespace rt
