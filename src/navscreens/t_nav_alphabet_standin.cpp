// STAND-IN: the English name-entry alphabet for every language.
#include "navscreens/t_nav_alphabet_standin.h"

#include <cstring>

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+";
constexpr S32 LENGTH = static_cast<S32>(sizeof ALPHABET - 1);

// The character's place, -1 outside the alphabet (the terminator included).
S32 s32Find(char c) {
  if (c == '\0') return -1;
  const char* p = static_cast<const char*>(memchr(ALPHABET, c, LENGTH));
  return p == nullptr ? -1 : static_cast<S32>(p - ALPHABET);
}

}  // namespace

char T_NAV_cNextCharInAlphabet(U32, char cThis) {
  const S32 i = s32Find(cThis);
  return (i < 0 || i == LENGTH - 1) ? ALPHABET[0] : ALPHABET[i + 1];
}

char T_NAV_cPrevCharInAlphabet(U32, char cThis) {
  const S32 i = s32Find(cThis);
  return i <= 0 ? ALPHABET[LENGTH - 1] : ALPHABET[i - 1];
}
