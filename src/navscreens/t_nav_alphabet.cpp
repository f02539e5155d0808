// The name-entry alphabets; see the header. Letters of the Latin languages
// and of Croatian, Russian and Bulgarian are at their places in the interface
// code page of the language's font set (tools/data/codepage.txt). The code
// page has no places for the Greek letters nor for the Latvian, Lithuanian
// and Turkish letters beyond it: those take their places in ISO 8859-7,
// Windows-1257 and ISO 8859-9, the code pages a font set for those languages
// would follow, so that every alphabet keeps its length and order. Czech,
// Latvian and Lithuanian leave out one capital each (Ů, Ņ, Ų), and Estonian
// holds the byte 0xF4 for its small õ.
#include "navscreens/t_nav_alphabet.h"
#include "runtime/language.h"

#include <cstring>

namespace {

// English: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+
constexpr char ALPHABET_ENGLISH[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+";
// Danish: ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅabcdefghijklmnopqrstuvwxyzæøå0123456789 -/+
constexpr char ALPHABET_DANISH[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\306\330\305abcdefghijklmnopqrstuvwxyz\346\370\3450123456789 -/+";
// Dutch: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzàáâäèéêíîïóôöúûü0123456789 -/+
constexpr char ALPHABET_DUTCH[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\340\341\342\344\350\351\352\355\356\357\363\364\366\372\373\3740123456789 -/+";
// Finnish: ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖabcdefghijklmnopqrstuvwxyzåäö0123456789 -/+
constexpr char ALPHABET_FINNISH[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\305\304\326abcdefghijklmnopqrstuvwxyz\345\344\3660123456789 -/+";
// French: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÀÂÇÈÉÊÎÏÔÛàâçèéêîïôû0123456789 -/+
constexpr char ALPHABET_FRENCH[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\300\302\307\310\311\312\316\317\324\333\340\342\347\350\351\352\356\357\364\3730123456789 -/+";
// German: AÄBCDEFGHIJKLMNOÖPQRSTUÜVWXYZaäbcdefghijklmnoöpqrsßtuüvwxyz0123456789 -/+
constexpr char ALPHABET_GERMAN[] =
    "A\304BCDEFGHIJKLMNO\326PQRSTU\334VWXYZa\344bcdefghijklmno\366pqrs\337tu\374vwxyz0123456789 -/+";
// Greek: ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψω0123456789 -/+
constexpr char ALPHABET_GREEK[] =
    "\301\302\303\304\305\306\307\310\311\312\313\314\315\316\317\320\321\323\324\325\326\327\330\331\341\342\343\344\345\346\347\350\351\352\353\354\355\356\357\360\361\363\364\365\366\367\370\3710123456789 -/+";
// Hungarian: AÁBCDEÉFGHIÍJKLMNOÓÖPQRSTUÚÜVWXYZaábcdeéfghiíjklmnoóöpqrstuúüvwxyz0123456789 -/+
constexpr char ALPHABET_HUNGARIAN[] =
    "A\301BCDE\311FGHI\315JKLMNO\323\326PQRSTU\332\334VWXYZa\341bcde\351fghi\355jklmno\363\366pqrstu\372\374vwxyz0123456789 -/+";
// Italian: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÀÈÉÌÍÎÓÚàèéíîóú0123456789 -/+
constexpr char ALPHABET_ITALIAN[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\300\310\311\314\315\316\323\332\340\350\351\355\356\363\3720123456789 -/+";
// Polish: AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻaąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż0123456789 -/+
constexpr char ALPHABET_POLISH[] =
    "A\002BC\004DE\006FGHIJKL\010MN\013O\323PQRS\016TUVWXYZ\020\022a\003bc\005de\007fghijkl\011mn\014o\363pqrs\017tuvwxyz\021\0230123456789 -/+";
// Portuguese: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü0123456789 -/+
constexpr char ALPHABET_PORTUGUESE[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\300\301\302\303\307\311\312\315\323\324\325\332\334\340\341\342\343\347\351\352\355\363\364\365\372\3740123456789 -/+";
// Spanish: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÁÉÑÓÚáéñóú0123456789 -/+
constexpr char ALPHABET_SPANISH[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\301\311\321\323\332\341\351\361\363\3720123456789 -/+";
// Czech: AÁBCČDĎEÉĚFGHIÍJKLMNŇOÓPQRŘSŠTŤUÚVWXYÝZŽaábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž0123456789 -/+
constexpr char ALPHABET_CZECH[] =
    "A\301BC\024D\026E\311\030FGHI\315JKLMN\032O\323PQR\034S\212T\036U\332VWXY\335Z\216a\341bc\025d\027e\351\031fghi\355jklmn\033o\363pqr\035s\232t\037u\372\201vwxy\375z\2360123456789 -/+";
// Croatian: ABCČĆDĐEFGHIJKLMNOPRSŠTUVZŽabcčćdđefghijklmnoprsštuvzž0123456789 -/+
constexpr char ALPHABET_CROATIAN[] =
    "ABC\200\203D\214EFGHIJKLMNOPRS\216TUVZ\220abc\201\212d\215efghijklmnoprs\217tuvz\2300123456789 -/+";
// Russian: АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя0123456789 -/+
constexpr char ALPHABET_RUSSIAN[] =
    "\300\301\302\303\304\305\306\307\310\311\312\313\314\315\316\317\320\321\322\323\324\325\326\327\330\331\332\333\334\335\336\337\340\341\342\343\344\345\346\347\350\351\352\353\354\355\356\357\360\361\362\363\364\365\366\367\370\371\372\373\374\375\376\3770123456789 -/+";
// Bulgarian: АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯабвгдежзийклмнопрстуфхцчшщъьюя0123456789 +/-
constexpr char ALPHABET_BULGARIAN[] =
    "\300\301\302\303\304\305\306\307\310\311\312\313\314\315\316\317\320\321\322\323\324\325\326\327\330\331\332\334\336\337\340\341\342\343\344\345\346\347\350\351\352\353\354\355\356\357\360\361\362\363\364\365\366\367\370\371\372\374\376\3770123456789 +/-";
// Estonian: ABCDEFGHIJKLMNOPQRSTUVÕWÄÖÜXYZabcdefghijklmnopqrstuvõäöüxyz0123456789 -/+  (õ written as 0xF4)
constexpr char ALPHABET_ESTONIAN[] =
    "ABCDEFGHIJKLMNOPQRSTUV\325W\304\326\334XYZabcdefghijklmnopqrstuv\364\344\366\374xyz0123456789 -/+";
// Latvian: AĀBCČDEĒFGĢHIĪJKĶLĻMNOPRSŠTUŪVZŽaābcčdeēfgģhiījkķlļmnņoprsštuūvzž0123456789 -/+
constexpr char ALPHABET_LATVIAN[] =
    "A\302BC\310DE\307FG\314HI\316JK\315L\317MNOPRS\320TU\333VZ\336a\342bc\350de\347fg\354hi\356jk\355l\357mn\362oprs\360tu\373vz\3760123456789 -/+";
// Lithuanian: AĄBCČDEĘĖFGHIĮJKLMNOPRSŠTUŪVYZŽaąbcčdeęėfghiįjklmnoprsštuųūvyzž0123456789 -/+
constexpr char ALPHABET_LITHUANIAN[] =
    "A\300BC\310DE\306\313FGHI\301JKLMNOPRS\320TU\333VYZ\336a\340bc\350de\346\353fghi\341jklmnoprs\360tu\370\373vyz\3760123456789 -/+";
// Turkish: ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZabcçdefgğhıijklmnoöprsştuüvyz0123456789 -/+
constexpr char ALPHABET_TURKISH[] =
    "ABC\307DEFG\320HI\335JKLMNO\326PRS\336TU\334VYZabc\347defg\360h\375ijklmno\366prs\376tu\374vyz0123456789 -/+";

// One alphabet per language, in LANGUAGE order; Danish and Norwegian share
// one, and so do Finnish and Swedish.
constexpr const char* s_apAlphabet[NUMBER_OF_LANGUAGES] = {
    ALPHABET_ENGLISH, ALPHABET_DANISH,     ALPHABET_DUTCH,     ALPHABET_FINNISH,    ALPHABET_FRENCH,
    ALPHABET_GERMAN,  ALPHABET_GREEK,      ALPHABET_HUNGARIAN, ALPHABET_ITALIAN,    ALPHABET_DANISH,
    ALPHABET_POLISH,  ALPHABET_PORTUGUESE, ALPHABET_SPANISH,   ALPHABET_FINNISH,    ALPHABET_CZECH,
    ALPHABET_CROATIAN, ALPHABET_RUSSIAN,   ALPHABET_BULGARIAN, ALPHABET_ESTONIAN,   ALPHABET_LATVIAN,
    ALPHABET_LITHUANIAN, ALPHABET_TURKISH,
};
static_assert(sizeof ALPHABET_ENGLISH - 1 == 66 && sizeof ALPHABET_CZECH - 1 == 95 && sizeof ALPHABET_GREEK - 1 == 62);

// The character's place, -1 outside the alphabet (the terminator included).
S32 s32Find(const char* pcAlphabet, size_t nLength, char c) {
  if (c == '\0') return -1;
  const void* p = std::memchr(pcAlphabet, c, nLength);
  return p == nullptr ? -1 : static_cast<S32>(static_cast<const char*>(p) - pcAlphabet);
}

}  // namespace

const char* T_NAV_pcAlphabet(U32 nLang) { return s_apAlphabet[LANGUAGE_u32Index(nLang)]; }

char T_NAV_cNextCharInAlphabet(U32 nLang, char cThis) {
  const char* pc = T_NAV_pcAlphabet(nLang);
  const size_t n = std::strlen(pc);
  const S32 i = s32Find(pc, n, cThis);
  return (i < 0 || static_cast<size_t>(i) + 1 == n) ? pc[0] : pc[i + 1];
}

char T_NAV_cPrevCharInAlphabet(U32 nLang, char cThis) {
  const char* pc = T_NAV_pcAlphabet(nLang);
  const size_t n = std::strlen(pc);
  const S32 i = s32Find(pc, n, cThis);
  return i <= 0 ? pc[n - 1] : pc[i - 1];
}
