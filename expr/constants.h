// Named constants of the expression language: ".datey", ".lf$" and the like.
//
// A number operand written "." and a listed name stands for a fixed number
// (mostly environment slot indices, date multipliers, navigation codes and
// flags); four names ending in "$" stand for fixed texts. Names are exact and
// case-sensitive.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kConstantNames[] =
    "envron,lang,cmdline,apname,apdesc,langmodule,docpath,docroot,helppath,funclist,butlabels,"
    "maskparms,datem,datey,envvar,maincond,pdfhead,dialog,aux,scrbuf,fsel,wret,fnparm,usrfil,"
    "fileln,usrfif,top,next,previous,bottom,noprint,iscgi";

// True with the value when the token is "." followed by a name of
// kConstantNames. Any other token (".5", ".xyz") is for the number reader.
bool namedConstant(TextSlice token, uint16_t* value);
// True with the text when the name is ".lf$" (CR LF), ".tab$", ".pchr$"
// ("\") or ".null$" (empty).
bool textConstant(TextSlice name, TextSlice* value);

}  // namespace rt
