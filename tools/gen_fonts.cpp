// Build-time generator of the bitmap fonts and the interface code page.
//
// Usage: gen_fonts CODEPAGE.txt FONT_DIR OUT_DIR
// Reads the code page (Unicode, set-1 code, set-2 code per row), renders the
// glyphs of the 48 bitmap fonts from the DejaVu faces in FONT_DIR with
// FreeType's monochrome rasteriser, and writes OUT_DIR/g_font_defs.h (the
// declarations), OUT_DIR/g_font_data.cpp (glyphs and FONT_DEF records) and
// OUT_DIR/g_codepage.cpp (Unicode_Table_Hex). It also writes
// OUT_DIR/g_chart_fonts.cpp, the glyph tables of the chart library's three
// fixed-cell fonts (declared in src/chartlib/gf_font.h).
//
// Each font keeps the cell metrics the interface lays text out by: the
// capitals (or, in digit fonts, the digits) are exactly the core height, the
// ascender and descender rows frame them, and no glyph is wider than the
// font's maximum width (wider glyphs are condensed horizontally).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Coverage { Text251, CroRus229, Short90, Short91, Latin245, Greek245, Digits };

struct FontSpec {
  const char* name;
  const char* face;   // file in FONT_DIR
  int core;           // height of capitals / digits
  int ascender;
  int descender;
  int maxWidth;       // 0: whatever the widest glyph is
  int nominalWidth;   // digit fonts: the digits' advance before the gap
  int spacing;        // gap designed into the advance widths
  Coverage coverage;
  const char* extra;  // digit fonts: further characters
};

constexpr const char* SANS = "DejaVuSans.ttf";
constexpr const char* BOLD = "DejaVuSans-Bold.ttf";

// The 48 fonts. Text fonts take their metrics from the interface's layout
// table; digit fonts are sized by the nominal glyph size in their names.
const FontSpec s_fonts[] = {
    {"f7x10", BOLD, 10, 0, 0, 0, 7, 1, Coverage::Digits, ""},
    {"f9x14", BOLD, 14, 2, 2, 0, 9, 1, Coverage::Digits, ""},
    {"f13x19", BOLD, 19, 3, 3, 0, 13, 2, Coverage::Digits, ""},
    {"f13x19a", BOLD, 19, 3, 3, 0, 13, 2, Coverage::Digits, "a"},
    {"f15x21", BOLD, 21, 6, 6, 26, 0, 2, Coverage::Short91, ""},
    {"f16x26", BOLD, 26, 4, 4, 0, 16, 2, Coverage::Digits, ""},
    {"f17x21", BOLD, 21, 3, 3, 0, 17, 2, Coverage::Digits, "x"},
    {"f18x27", BOLD, 27, 4, 4, 0, 18, 2, Coverage::Digits, ""},
    {"f18x32", BOLD, 32, 5, 5, 0, 18, 2, Coverage::Digits, ""},
    {"f19x30", BOLD, 30, 5, 5, 0, 19, 2, Coverage::Digits, ""},
    {"f21x33", BOLD, 33, 5, 5, 0, 21, 2, Coverage::Digits, "y"},
    {"f21x38", BOLD, 38, 6, 6, 0, 21, 2, Coverage::Digits, ""},
    {"f22x32", BOLD, 32, 5, 5, 0, 22, 2, Coverage::Digits, "xy"},
    {"f25x44", BOLD, 44, 7, 7, 0, 25, 3, Coverage::Digits, ""},
    {"f29x44", BOLD, 44, 7, 7, 0, 29, 3, Coverage::Digits, ""},
    {"f31x57", BOLD, 57, 9, 9, 0, 31, 3, Coverage::Digits, ""},
    {"f32x48", BOLD, 48, 7, 7, 0, 32, 3, Coverage::Digits, ""},
    {"f34x62", BOLD, 62, 9, 9, 0, 34, 3, Coverage::Digits, ""},
    {"f40x60", BOLD, 60, 9, 9, 0, 40, 4, Coverage::Digits, ""},
    {"f40x71", BOLD, 71, 11, 11, 0, 40, 4, Coverage::Digits, ""},
    {"f44x76", BOLD, 76, 11, 11, 0, 44, 4, Coverage::Digits, ""},
    {"f58x88", BOLD, 88, 13, 13, 0, 58, 4, Coverage::Digits, ""},
    {"f65x133", BOLD, 133, 20, 20, 0, 65, 4, Coverage::Digits, ""},
    {"a14x21", SANS, 21, 7, 6, 19, 0, 1, Coverage::Short90, ""},
    {"a15x25", SANS, 25, 7, 8, 29, 0, 2, Coverage::Latin245, ""},
    {"a24x37", SANS, 37, 6, 6, 0, 24, 3, Coverage::Digits, "A"},
    {"a29x44", SANS, 44, 7, 7, 0, 29, 3, Coverage::Digits, "Y"},
    {"a34x53", SANS, 53, 8, 8, 0, 34, 3, Coverage::Digits, ""},
    {"a38x60", SANS, 60, 9, 9, 0, 38, 4, Coverage::Digits, ""},
    {"a42x66", SANS, 66, 10, 10, 0, 42, 4, Coverage::Digits, ""},
    {"a58x88", SANS, 88, 13, 13, 0, 58, 4, Coverage::Digits, ""},
    {"a87x133", SANS, 133, 20, 20, 0, 87, 4, Coverage::Digits, ""},
    {"myriad_9x14", SANS, 14, 2, 2, 0, 9, 1, Coverage::Digits, ""},
    {"myriad_15x21", SANS, 21, 3, 3, 0, 15, 2, Coverage::Digits, ""},
    {"myriad_21x33", SANS, 33, 5, 5, 0, 21, 2, Coverage::Digits, ""},
    {"myriad_22x32", SANS, 32, 5, 5, 0, 22, 2, Coverage::Digits, ""},
    {"myriad_29x44", SANS, 44, 7, 7, 0, 29, 3, Coverage::Digits, ""},
    {"myriad_42x66", SANS, 66, 10, 10, 0, 42, 4, Coverage::Digits, ""},
    {"myr33x44", SANS, 44, 7, 7, 0, 33, 3, Coverage::Digits, "\xF1"},
    {"aonehunsixteenonehunsixnine", SANS, 169, 1, 0, 0, 116, 4, Coverage::Digits, ""},
    {"aonehuntwentfiveonehuneightone", SANS, 181, 1, 0, 0, 125, 4, Coverage::Digits, ""},
    {"atwentfourfourthreegreek", SANS, 42, 12, 14, 50, 0, 3, Coverage::Greek245, ""},
    {"atwentfourfourthreeRUS", SANS, 42, 12, 12, 50, 0, 3, Coverage::CroRus229, ""},
    {"tolvex_6x11short", SANS, 11, 3, 3, 11, 0, 1, Coverage::Short90, ""},
    {"tolvex_11x14", SANS, 14, 4, 4, 18, 0, 1, Coverage::Text251, ""},
    {"tolvex_11x14_Cro_Rus", SANS, 14, 4, 4, 18, 0, 1, Coverage::CroRus229, ""},
    {"tolvex_16x17", SANS, 17, 5, 5, 22, 0, 1, Coverage::Text251, ""},
    {"tolvex_16x17_Cro_Rus", SANS, 17, 5, 5, 22, 0, 1, Coverage::CroRus229, ""},
};
constexpr size_t FONT_COUNT = sizeof(s_fonts) / sizeof(s_fonts[0]);
static_assert(FONT_COUNT == 48);

struct Row {
  unsigned unicode, set1, set2;
};

std::vector<Row> ReadCodePage(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "gen_fonts: cannot read %s\n", path);
    std::exit(1);
  }
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Row r{};
    if (std::sscanf(line.c_str(), "%x %x %x", &r.unicode, &r.set1, &r.set2) != 3) {
      std::fprintf(stderr, "gen_fonts: bad code page line: %s\n", line.c_str());
      std::exit(1);
    }
    rows.push_back(r);
  }
  return rows;
}

// Windows-1253 for 0x80..0xFE (0: undefined), the upper half of the Greek font.
const unsigned s_cp1253[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0,      0x2039, 0,      0,
    0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0,      0x203A,
    0,      0,      0,      0,      0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0,      0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F, 0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395,
    0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, 0x03A0, 0x03A1, 0,      0x03A3,
    0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03B0, 0x03B1,
    0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD,
    0x03CE, 0};

// The code of the degree sign in font set 1, which readouts and unit texts
// use in every language (the phrase generator checks that set 2 agrees).
int DegreeCode(const unsigned (&set1)[256]) {
  for (int c = 1; c < 256; ++c)
    if (set1[c] == 0x00B0) return c;
  std::fprintf(stderr, "gen_fonts: the code page has no degree sign\n");
  std::exit(1);
}

// The characters of a font by 8-bit code (0: no glyph).
std::map<int, unsigned> Coverage(const FontSpec& f, const unsigned (&set1)[256], const unsigned (&set2)[256]) {
  std::map<int, unsigned> m;
  const int degree = DegreeCode(set1);
  auto from1 = [&](int c) {
    if (set1[c] != 0) m[c] = set1[c];
  };
  switch (f.coverage) {
    case Coverage::Text251:
      for (int c = 2; c <= 254; ++c)
        if (c != 10 && c != 13) from1(c);
      break;
    case Coverage::CroRus229:
      for (int c = 1; c <= 255; ++c)
        if (set2[c] != 0) m[c] = set2[c];
      break;
    case Coverage::Short90:
    case Coverage::Short91:
      for (int c = 32; c <= 90; ++c) from1(c);
      for (int c = 97; c <= 122; ++c) from1(c);
      for (int c : {196, 214, 220, 228, 246}) from1(c);
      if (f.coverage == Coverage::Short91) m[degree] = 0x00B0;
      break;
    case Coverage::Latin245:
    case Coverage::Greek245:
      for (int c = 2; c <= 5; ++c) from1(c);
      for (int c = 14; c <= 254; ++c) from1(c);
      if (f.coverage == Coverage::Greek245) {
        for (int c = 128; c <= 254; ++c)
          if (s_cp1253[c - 128] != 0) m[c] = s_cp1253[c - 128];
      }
      break;
    case Coverage::Digits:
      for (int c : {32, 34, 39, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58}) m[c] = static_cast<unsigned>(c);
      m[degree] = 0x00B0;  // the raised circle of degree readouts
      for (const char* p = f.extra; *p; ++p) {
        const int c = static_cast<unsigned char>(*p);
        m[c] = set1[c];
      }
      break;
  }
  return m;
}

struct Glyph {
  int code;
  int width;
  std::vector<unsigned char> bits;  // height rows of ceil(width / 8) bytes
};

void Check(FT_Error e, const char* what) {
  if (e != 0) {
    std::fprintf(stderr, "gen_fonts: FreeType error %d in %s\n", e, what);
    std::exit(1);
  }
}

// Rows above the baseline of the capital H at a 26.6 pixel size.
int CapRows(FT_Face face, FT_F26Dot6 size) {
  Check(FT_Set_Char_Size(face, 0, size, 72, 72), "FT_Set_Char_Size");
  FT_Set_Transform(face, nullptr, nullptr);
  Check(FT_Load_Char(face, 'H', FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), "FT_Load_Char");
  return face->glyph->bitmap_top;
}

// The smallest 26.6 size whose capitals are exactly core rows high.
FT_F26Dot6 SizeForCore(FT_Face face, int core) {
  const double em = static_cast<double>(face->units_per_EM);
  const double capUnits = 1493.0;  // DejaVu's capital height in font units
  FT_F26Dot6 guess = static_cast<FT_F26Dot6>(core * em / capUnits * 64.0);
  FT_F26Dot6 best = guess;
  int bestErr = 1 << 30;
  for (FT_F26Dot6 s = guess * 8 / 10; s <= guess * 12 / 10; s += 4) {
    const int err = std::abs(CapRows(face, s) - core);
    if (err < bestErr) {
      bestErr = err;
      best = s;
      if (err == 0) break;
    }
  }
  return best;
}

struct Rendered {
  int left, top, rows, width, advance;
  std::vector<unsigned char> mono;  // rows x width, 0 or 1
};

Rendered RenderChar(FT_Face face, unsigned unicode, double xScale, FT_Int32 extraLoad = 0) {
  FT_Matrix m{static_cast<FT_Fixed>(xScale * 65536.0), 0, 0, 0x10000};
  FT_Set_Transform(face, &m, nullptr);
  Rendered r{};
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0) {
    std::fprintf(stderr, "gen_fonts: U+%04X not in the face\n", unicode);
    std::exit(1);
  }
  Check(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | extraLoad), "FT_Load_Glyph");
  const FT_GlyphSlot g = face->glyph;
  r.left = g->bitmap_left;
  r.top = g->bitmap_top;
  r.rows = static_cast<int>(g->bitmap.rows);
  r.width = static_cast<int>(g->bitmap.width);
  r.advance = static_cast<int>((g->advance.x + 32) >> 6);
  r.mono.assign(static_cast<size_t>(r.rows * r.width), 0);
  for (int y = 0; y < r.rows; ++y)
    for (int x = 0; x < r.width; ++x) {
      const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
      r.mono[static_cast<size_t>(y * r.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  return r;
}

// The advance width of a rendered glyph: the face's advance, widened so the ink
// and the designed gap fit.
int AdvanceOf(const Rendered& r, int spacing) {
  const int inkRight = std::max(0, r.left) + r.width;
  return std::max(r.advance, inkRight + (r.width > 0 ? spacing : 0));
}

Glyph MakeGlyph(FT_Face face, const FontSpec& f, int code, unsigned unicode, double xScale, int height,
                int minWidth) {
  Rendered r = RenderChar(face, unicode, xScale);
  int width = AdvanceOf(r, f.spacing);
  // Condense a glyph that would be wider than the font allows.
  for (double s = xScale; f.maxWidth > 0 && width > f.maxWidth && s > 0.2;) {
    s *= 0.95;
    r = RenderChar(face, unicode, s);
    width = AdvanceOf(r, f.spacing);
  }
  if (f.maxWidth > 0) width = std::min(width, f.maxWidth);
  width = std::max({width, minWidth, 1});
  Glyph g{code, width, {}};
  const int rowBytes = (width + 7) / 8;
  g.bits.assign(static_cast<size_t>(rowBytes * height), 0);
  const int x0 = std::max(0, r.left);
  for (int i = 0; i < r.rows; ++i) {
    const int k = r.top - 1 - i;  // rows above the baseline, 0 the first
    const int row = height - f.descender - 1 - k;
    if (row < 0 || row >= height) continue;
    for (int x = 0; x < r.width; ++x) {
      const int col = x0 + x;
      if (col >= width || !r.mono[static_cast<size_t>(i * r.width + x)]) continue;
      g.bits[static_cast<size_t>(row * rowBytes + col / 8)] |= static_cast<unsigned char>(0x80 >> (col & 7));
    }
  }
  return g;
}

void WriteBytes(std::ostream& out, const std::vector<unsigned char>& v) {
  for (size_t i = 0; i < v.size(); ++i) {
    out << static_cast<int>(v[i]) << ',';
    if (i % 32 == 31) out << '\n';
  }
}


// ---- The chart library's fixed-cell fonts ----
// Every glyph advances by the cell width and keeps one blank column at its
// right; the capitals (digits in the sounding font) are `core` rows high on a
// baseline `descender` rows above the cell's bottom. The table layout is the
// one the chart library reads: 256 little-endian byte offsets, an end word
// 0xFFFFFFFF, the blank default block, then one block per glyph (advance
// width byte, then rows bottom first, pixels LSB first).
constexpr const char* MONO = "DejaVuSansMono.ttf";
// At these few pixels FreeType's auto-hinter keeps letters more legible
// than the face's own hints.
constexpr FT_Int32 CHART_LOAD = FT_LOAD_FORCE_AUTOHINT;

struct ChartFontRow {
  const char* symbol;  // the table's name in the chart library
  int width, height, descender, core;
  bool text;  // the text set; otherwise the sounding digits
};
const ChartFontRow s_chartFonts[] = {
    {"gf_aucGlyphs06x09", 6, 9, 2, 7, false},
    {"gf_aucGlyphs06x11", 6, 11, 2, 7, true},
    {"gf_aucGlyphs09x15", 9, 15, 3, 9, true},
};

std::vector<int> ChartCodes(bool text) {
  std::vector<int> v;
  if (!text) {
    v = {43, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 127};
    return v;
  }
  v = {24, 25};
  for (int c = 33; c <= 127; ++c) v.push_back(c);
  for (int c : {130, 138, 140, 154, 156, 161, 162, 163, 164, 165, 167, 169, 176, 177, 181, 182}) v.push_back(c);
  for (int c = 191; c <= 255; ++c) v.push_back(c);
  return v;
}

// The chart code page: Latin-1 with the Windows quote and the Š Œ š œ of
// 0x80..0x9F, the up and down arrows at 24 and 25 and the house at 127.
unsigned ChartUnicode(int code) {
  switch (code) {
    case 24: return 0x2191;
    case 25: return 0x2193;
    case 127: return 0x2302;
    case 130: return 0x201A;
    case 138: return 0x0160;
    case 140: return 0x0152;
    case 154: return 0x0161;
    case 156: return 0x0153;
    default: return static_cast<unsigned>(code);
  }
}

// One glyph block: the advance width, then rows bottom first, LSB first.
std::vector<unsigned char> ChartGlyph(FT_Face face, const ChartFontRow& f, unsigned unicode) {
  const int rowSize = (f.width + 7) / 8;
  std::vector<unsigned char> block(static_cast<size_t>(1 + f.height * rowSize), 0);
  block[0] = static_cast<unsigned char>(f.width);
  const int inkWidth = f.width - 1;
  double xScale = 1.0;
  Rendered r = RenderChar(face, unicode, xScale, CHART_LOAD);
  while (r.width > inkWidth && xScale > 0.3) {
    xScale *= 0.9;
    r = RenderChar(face, unicode, xScale, CHART_LOAD);
  }
  const int col0 = std::clamp(r.left, 0, std::max(0, inkWidth - r.width));
  for (int i = 0; i < r.rows; ++i) {
    const int row = f.descender + r.top - 1 - i;  // bottom first
    if (row < 0 || row >= f.height) continue;
    for (int x = 0; x < r.width; ++x) {
      const int col = col0 + x;
      if (col >= inkWidth || !r.mono[static_cast<size_t>(i * r.width + x)]) continue;
      block[static_cast<size_t>(1 + row * rowSize + col / 8)] |= static_cast<unsigned char>(1u << (col & 7));
    }
  }
  FT_Set_Transform(face, nullptr, nullptr);
  return block;
}

std::string ChartFonts(FT_Face face) {
  std::ostringstream out;
  out << "// Generated by tools/gen_fonts.cpp from DejaVu Sans Mono; do not edit.\n"
         "#include \"chartlib/gf_font.h\"\n";
  for (const ChartFontRow& f : s_chartFonts) {
    Check(FT_Set_Char_Size(face, 0, SizeForCore(face, f.core), 72, 72), "FT_Set_Char_Size");
    const std::vector<int> codes = ChartCodes(f.text);
    const size_t blockSize = static_cast<size_t>(1 + f.height * ((f.width + 7) / 8));
    std::vector<unsigned char> table(1028, 0);
    auto put32 = [&](size_t at, unsigned v) {
      for (int b = 0; b < 4; ++b) table[at + static_cast<size_t>(b)] = static_cast<unsigned char>(v >> (8 * b));
    };
    put32(1024, 0xFFFFFFFFu);
    // The default block: the cell's width of background.
    std::vector<unsigned char> blank(blockSize, 0);
    blank[0] = static_cast<unsigned char>(f.width);
    table.insert(table.end(), blank.begin(), blank.end());
    for (int c = 0; c < 256; ++c) put32(static_cast<size_t>(4 * c), 1028);
    for (int c : codes) {
      put32(static_cast<size_t>(4 * c), static_cast<unsigned>(table.size()));
      const std::vector<unsigned char> g = ChartGlyph(face, f, ChartUnicode(c));
      table.insert(table.end(), g.begin(), g.end());
    }
    out << "\nconst UCHAR " << f.symbol << "[" << table.size() << "] = {\n";
    WriteBytes(out, table);
    out << "};\n";
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_fonts CODEPAGE.txt FONT_DIR OUT_DIR\n");
    return 1;
  }
  const std::vector<Row> rows = ReadCodePage(argv[1]);
  unsigned set1[256] = {}, set2[256] = {};
  for (const Row& r : rows) {
    if (r.set1 != 0 && set1[r.set1] == 0) set1[r.set1] = r.unicode;
    if (r.set2 != 0 && set2[r.set2] == 0) set2[r.set2] = r.unicode;
  }
  const std::string outDir = argv[3];

  FT_Library lib;
  Check(FT_Init_FreeType(&lib), "FT_Init_FreeType");
  std::map<std::string, FT_Face> faces;
  for (const char* file : {SANS, BOLD, MONO}) {
    FT_Face face;
    Check(FT_New_Face(lib, (std::string(argv[2]) + "/" + file).c_str(), 0, &face), file);
    faces[file] = face;
  }

  std::ostringstream data;
  data << "// Generated by tools/gen_fonts.cpp from tools/data/codepage.txt and the DejaVu faces; do not edit.\n"
          "#include \"g_font_defs.h\"\n\nnamespace {\n";
  std::ostringstream defs;
  for (const FontSpec& f : s_fonts) {
    FT_Face face = faces[f.face];
    const int height = f.core + f.ascender + f.descender;
    const FT_F26Dot6 size = SizeForCore(face, f.core);
    Check(FT_Set_Char_Size(face, 0, size, 72, 72), "FT_Set_Char_Size");
    double xScale = 1.0;
    if (f.nominalWidth > 0) {
      const Rendered zero = RenderChar(face, '0', 1.0);
      const int natural = std::max(1, zero.width);
      xScale = std::min(1.0, static_cast<double>(f.nominalWidth) / natural);
    }
    // Digits share one advance width so that readouts do not jitter.
    int digitWidth = 0;
    for (int c = '0'; c <= '9'; ++c)
      digitWidth = std::max(digitWidth, MakeGlyph(face, f, c, static_cast<unsigned>(c), xScale, height, 0).width);
    std::vector<Glyph> glyphs;
    for (const auto& [code, unicode] : Coverage(f, set1, set2)) {
      if (unicode == 0) continue;
      const bool digit = code >= '0' && code <= '9';
      glyphs.push_back(MakeGlyph(face, f, code, unicode, xScale, height, digit ? digitWidth : 0));
    }
    int maxWidth = f.maxWidth;
    if (maxWidth == 0)
      for (const Glyph& g : glyphs) maxWidth = std::max(maxWidth, g.width);

    const std::string n = f.name;
    std::vector<unsigned char> all;
    std::vector<size_t> offsets;
    for (const Glyph& g : glyphs) {
      offsets.push_back(all.size());
      all.insert(all.end(), g.bits.begin(), g.bits.end());
    }
    data << "const BYTE s_" << n << "_bits[] = {\n";
    WriteBytes(data, all);
    data << "};\nconst CHAR_DESC s_" << n << "_glyphs[" << glyphs.size() << "] = {\n";
    for (size_t i = 0; i < glyphs.size(); ++i)
      data << "{s_" << n << "_bits + " << offsets[i] << ", " << glyphs[i].width << "},\n";
    data << "};\nconst CHAR_DESC* const s_" << n << "_table[256] = {\n";
    std::vector<int> index(256, -1);
    for (size_t i = 0; i < glyphs.size(); ++i) index[static_cast<size_t>(glyphs[i].code)] = static_cast<int>(i);
    for (int c = 0; c < 256; ++c) {
      if (index[static_cast<size_t>(c)] < 0)
        data << "nullptr,";
      else
        data << "&s_" << n << "_glyphs[" << index[static_cast<size_t>(c)] << "],";
      if (c % 8 == 7) data << '\n';
    }
    data << "};\n";
    defs << "const FONT_DEF " << n << "_font_def = {{s_" << n << "_table}, " << height << ", " << f.ascender << ", "
         << f.descender << ", " << maxWidth << ", " << f.spacing << "};\n"
         << "const FONT_DEF* const " << n << "_font_def_ptr = &" << n << "_font_def;\n";
  }
  data << "}  // namespace\n\n" << defs.str() << "\nconst FONT_DEF* const g_apAllFonts[G_FONT_COUNT] = {\n";
  for (const FontSpec& f : s_fonts) data << "&" << f.name << "_font_def,\n";
  data << "};\nconst char* const g_apcAllFontNames[G_FONT_COUNT] = {\n";
  for (const FontSpec& f : s_fonts) data << "\"" << f.name << "_font_def\",\n";
  data << "};\n";

  std::ostringstream header;
  header << "// Generated by tools/gen_fonts.cpp; do not edit. The 48 bitmap fonts.\n#pragma once\n\n"
            "#include \"ui/g_font_types.h\"\n\nconstexpr unsigned G_FONT_COUNT = "
         << FONT_COUNT << ";\n";
  for (const FontSpec& f : s_fonts)
    header << "extern const FONT_DEF " << f.name << "_font_def;\nextern const FONT_DEF* const " << f.name
           << "_font_def_ptr;\n";
  header << "// Every font and its name, in one order, for tools and tests.\n"
            "extern const FONT_DEF* const g_apAllFonts[G_FONT_COUNT];\n"
            "extern const char* const g_apcAllFontNames[G_FONT_COUNT];\n";

  std::ostringstream cp;
  cp << "// Generated by tools/gen_fonts.cpp from tools/data/codepage.txt; do not edit.\n"
        "#include \"ui/g_font_types.h\"\n\nconst UNICODE_TABLE_ROW Unicode_Table_Hex[UNICODE_TABLE_ROWS] = {\n";
  char buf[64];
  for (const Row& r : rows) {
    std::snprintf(buf, sizeof buf, "{0x%04X, 0x%02X, 0x%02X},\n", r.unicode, r.set1, r.set2);
    cp << buf;
  }
  cp << "};\nstatic_assert(sizeof(Unicode_Table_Hex) / sizeof(Unicode_Table_Hex[0]) == " << rows.size() << ");\n";

  auto write = [&](const std::string& name, const std::string& text) {
    const std::string path = outDir + "/" + name;
    std::ofstream o(path);
    o << text;
    if (!o) {
      std::fprintf(stderr, "gen_fonts: cannot write %s\n", path.c_str());
      std::exit(1);
    }
  };
  write("g_font_defs.h", header.str());
  write("g_font_data.cpp", data.str());
  write("g_codepage.cpp", cp.str());
  write("g_chart_fonts.cpp", ChartFonts(faces[MONO]));
  for (auto& [name, face] : faces) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}
