/*
 * Cuts a private copy of the command line into tokens, one for each call of NextToken, by moving
 * Pos along it. Token points into that copy, so it must not be used after the object is gone.
 */
#include "cmdline.h"

#include <cstdlib>
#include <cstring>

namespace {
bool Blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

TCmdLine::TCmdLine(const char* cmdLine)
    : Kind(Start), Token(nullptr), TokenLen(0), Buffer(strdup(cmdLine ? cmdLine : "")), Pos(0), Start_(0) {}

TCmdLine::~TCmdLine() { free(Buffer); }

void TCmdLine::Reset() {
  Kind = Start;
  Token = nullptr;
  TokenLen = 0;
  Pos = Start_ = 0;
}

TCmdLine::TKind TCmdLine::NextToken() {
  if (!Buffer) return Kind = Done;
  const char* s = Buffer;
  while (s[Pos] && Blank(s[Pos])) ++Pos;
  Start_ = Pos;
  if (!s[Pos]) {
    Token = s + Pos;
    TokenLen = 0;
    return Kind = Done;
  }
  if (s[Pos] == '-') {
    ++Pos;
    while (s[Pos] && Blank(s[Pos])) ++Pos;
    int end = Pos;
    while (s[end] && !Blank(s[end]) && s[end] != '=' && s[end] != '/') ++end;
    Token = s + Pos;
    TokenLen = end - Pos;
    Pos = end;
    return Kind = Option;
  }
  const bool value = s[Pos] == '=';
  if (value) ++Pos;
  int end = Pos;
  while (s[end] && !Blank(s[end])) ++end;
  Token = s + Pos;
  TokenLen = end - Pos;
  Pos = end;
  return Kind = value ? Value : Name;
}
