/*
 * Makes well-formed UTF-8 out of doubtful bytes or wide characters, and cuts it without splitting
 * a character. Sequence measures one character or one faulty stretch at a time; Utf8Repare copies
 * the first and puts U+FFFD for the second.
 */
#include "journal/utf8.h"

namespace veldorin {
namespace {

constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";

bool EstSuite(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at s[i], or the length of its
// maximal ill-formed part as a negative number.
int Sequence(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    int longueur;
    // Only the second byte ever needs tighter bounds. E0 80 80 is refused at its second byte, as a
    // three-byte form of a character that fits in one.
    unsigned char min2 = 0x80, max2 = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        longueur = 3;
        if (c == 0xE0) min2 = 0xA0;  // overlong
        if (c == 0xED) max2 = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        longueur = 4;
        if (c == 0xF0) min2 = 0x90;  // overlong
        if (c == 0xF4) max2 = 0x8F;  // past U+10FFFF
    } else {
        return -1;
    }
    for (int k = 1; k < longueur; ++k) {
        // The faulty byte is left out of the count, to be read again as a start: E2 41 gives -1,
        // and the A survives. E2 82 at the end gives -2, hence a single replacement.
        if (i + k >= s.size()) return -k;
        const auto d = static_cast<unsigned char>(s[i + k]);
        const bool bon = k == 1 ? d >= min2 && d <= max2 : EstSuite(d);
        if (!bon) return -k;
    }
    return longueur;
}

}  // namespace

TexteUtf8 Utf8Repare(std::string_view s) {
    TexteUtf8 out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // Never zero, so the loop always advances.
        const int n = Sequence(s, i);
        if (n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out.append(kRemplacement);
            i += -n;
        }
    }
    return out;
}

std::string_view Utf8Tronque(std::string_view s, std::size_t n) {
    // s[n] is the first byte dropped; while it continues a character, the cut moves back to that
    // character's start. Cutting 61 C3 A9 at 2 leaves only 61. The result is a view into s.
    if (s.size() <= n) return s;
    while (n > 0 && EstSuite(static_cast<unsigned char>(s[n]))) --n;
    return s.substr(0, n);
}

TexteUtf8 Utf8DepuisLarge16(std::wstring_view texte) {
    std::string r;
    const auto ajouter = [&r](char32_t c) {
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else if (c < 0x800) {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            r += static_cast<char>(0xE0 | (c >> 12));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            r += static_cast<char>(0xF0 | (c >> 18));
            r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (size_t i = 0; i < texte.size(); ++i) {
        const auto c = static_cast<char32_t>(texte[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < texte.size() &&
            static_cast<char32_t>(texte[i + 1]) >= 0xDC00 &&
            static_cast<char32_t>(texte[i + 1]) <= 0xDFFF) {
            // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, or
            // U+1F600.
            ajouter(0x10000 + ((c - 0xD800) << 10) +
                    (static_cast<char32_t>(texte[i + 1]) - 0xDC00));
            ++i;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            // A surrogate without its partner has no UTF-8 form; it is replaced alone, and the
            // unit after it is still read.
            ajouter(0xFFFD);
        } else {
            ajouter(c);
        }
    }
    return TexteUtf8(std::move(r));
}

}  // namespace veldorin
