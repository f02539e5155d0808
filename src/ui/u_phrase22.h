// Phrase tables of the key, tone and shortcut modules: 22 language slots,
// English first. Where only the English text is known, every slot holds it.
#pragma once

#include <array>

#include "runtime/l_types.h"

constexpr U32 U_PHRASE_NUM_LANGUAGES = 22;
typedef std::array<const char*, U_PHRASE_NUM_LANGUAGES> U_PHRASE;

// A table with the same text in every slot.
consteval U_PHRASE U_PHRASE_Same(const char* pc) {
  U_PHRASE a{};
  for (auto& p : a) p = pc;
  return a;
}
