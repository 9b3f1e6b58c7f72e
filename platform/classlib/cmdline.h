// TCmdLine: the command line as tokens. Blanks and tabs separate tokens; a
// token that begins with "-" is an option, whose text is what follows the
// sign (after blanks and tabs) up to the next "=", "/", blank or tab; a
// token that begins with "=" is a value; any other token is a name (up to
// the next blank or tab). On this system "/" begins every absolute path, so
// a token that begins with "/" is a name, never an option.
#pragma once

class TCmdLine {
 public:
  enum TKind { Start, Name, Option, Value, Done };

  explicit TCmdLine(const char* cmdLine);
  ~TCmdLine();
  TCmdLine(const TCmdLine&) = delete;
  TCmdLine& operator=(const TCmdLine&) = delete;

  // Steps to the next token and gives its kind (Done at the end).
  TKind NextToken();
  void Reset();
  const char* GetLine() const { return Buffer; }
  // Where the current token begins in the line (its sign included).
  int TokenStart() const { return Start_; }

  TKind Kind;
  const char* Token;  // the token's text in the line (not NUL-terminated)
  int TokenLen;

 private:
  char* Buffer;
  int Pos;
  int Start_;
};
