/*
 * Turns the bytes of a GIF into the colours of its first picture, and a list of colours into a
 * palette with one byte a pixel. DecoderGif reads the header and the blocks through one Lecteur,
 * whose position is shared with Codes, so the reads have to follow the order of the file.
 * DecoderPixels takes LZW codes from Codes, expands them into indexes and writes their colours
 * over an image already filled with black, which is why data that stops early leaves a partial
 * picture. Palette8::De builds a small hash table, and Indexer searches it with the same Case.
 */
#include "ui/gif.h"

#include <array>
#include <cstddef>

namespace veldorin {
namespace {

constexpr int kCodesMax = 4096;          // 12-bit codes
constexpr int kCoteMax = 16384;          // larger than any screen: refused
constexpr size_t kPixelsMax = 1u << 26;  // 256 MB of colours at most

// Reads the file forward; past the end every read gives 0 and sets fin.
class Lecteur {
  public:
    explicit Lecteur(std::string_view octets) : o_(octets) {}
    uint8_t Octet() {
        // fin_ is set by a read that fails, not by reaching the last byte: a file read exactly to
        // its end does not count as ended yet.
        if (pos_ >= o_.size()) {
            fin_ = true;
            return 0;
        }
        return static_cast<uint8_t>(o_[pos_++]);
    }
    int Mot() {
        // The low byte is read in its own statement because the order of two calls within one
        // expression is not fixed.
        const int bas = Octet();
        return bas | Octet() << 8;
    }
    void Sauter(size_t n) {
        // Skipping exactly what is left is allowed; asking for more sets fin_ and stops at the
        // end, so pos_ stays within the data.
        if (n > o_.size() - std::min(pos_, o_.size())) fin_ = true;
        pos_ = std::min(o_.size(), pos_ + n);
    }
    // Data sub-blocks up to their empty terminator.
    void SauterBlocs() {
        for (uint8_t n = Octet(); n != 0 && !fin_; n = Octet()) Sauter(n);
    }
    bool Fin() const { return fin_; }

  private:
    std::string_view o_;
    size_t pos_ = 0;
    bool fin_ = false;
};

using Palette = std::array<uint32_t, 256>;

int LirePalette(Lecteur& l, uint8_t drapeaux, Palette& palette) {
    if (!(drapeaux & 0x80)) return 0;
    // From 2 to 256 entries, so the array is large enough: flags 0x81 give 2 << 1 = 4 colours,
    // flags 0x87 give 256. A return of 0 means no palette, and nothing is read.
    const int n = 2 << (drapeaux & 7);
    for (int i = 0; i < n; ++i) {
        const uint32_t r = l.Octet(), g = l.Octet(), b = l.Octet();
        palette[i] = r << 16 | g << 8 | b;
    }
    return n;
}

// The codes of the picture's sub-blocks, least significant bit first.
class Codes {
  public:
    explicit Codes(Lecteur& l) : l_(l) {}
    // -1 once the data ends.
    int Suivant(int bits) {
        while (nbits_ < bits) {
            if (reste_ == 0) {
                // An empty sub-block ends the data. fini_ remembers it, since another read would
                // take the bytes of the next block for codes.
                if (fini_ || (reste_ = l_.Octet()) == 0 || l_.Fin()) {
                    fini_ = true;
                    return -1;
                }
            }
            // New bytes go above the bits still waiting, at most 11 + 8 of them. With 3-bit codes,
            // byte 0x8C gives 4, then 1, and its last two bits wait for the next byte.
            tampon_ |= static_cast<uint32_t>(l_.Octet()) << nbits_;
            nbits_ += 8;
            --reste_;
        }
        const int code = static_cast<int>(tampon_ & ((1u << bits) - 1));
        tampon_ >>= bits;
        nbits_ -= bits;
        return code;
    }
    // What is left of the sub-blocks once the picture is complete.
    void Finir() {
        if (fini_) return;
        l_.Sauter(reste_);
        l_.SauterBlocs();
    }

  private:
    Lecteur& l_;
    uint32_t tampon_ = 0;
    int nbits_ = 0;
    int reste_ = 0;  // bytes left in the current sub-block
    bool fini_ = false;
};

// The row of the frame that the n-th decoded row fills, in the four passes of
// an interlaced picture or in order.
int Rangee(int n, int hauteur, bool entrelace) {
    // With 10 rows the passes hold 2, 1, 2 and 5 rows. For n = 3, the first two passes take off 2
    // and 1, which leaves row 0 of the third pass: row 2 of the frame.
    if (!entrelace) return n;
    static constexpr int kDebut[] = {0, 4, 2, 1};
    static constexpr int kPas[] = {8, 8, 4, 2};
    for (int passe = 0; passe < 4; ++passe) {
        const int lignes =
            hauteur > kDebut[passe] ? (hauteur - kDebut[passe] + kPas[passe] - 1) / kPas[passe] : 0;
        if (n < lignes) return kDebut[passe] + n * kPas[passe];
        n -= lignes;
    }
    return -1;
}

struct Cadre {
    int x, y, largeur, hauteur;
    bool entrelace;
    // Borrowed: it points to one of the two palettes of DecoderGif, which live until the decoding
    // is over.
    const Palette* palette;
    int couleurs;
    int transparent;  // -1 without
};

// LZW: each code names a string of indexes, a known one or the previous one
// followed by its own first index.
void DecoderPixels(Lecteur& l, const Cadre& c, ImageGif& image) {
    const int taille = l.Octet();
    // Within these bounds an index fits in a byte and the first code width is at most 9 bits.
    if (taille < 2 || taille > 8) return;
    const int effacer = 1 << taille, finCodes = effacer + 1;
    // A string is kept as the code of its beginning (prefixe) and its last index (suffixe);
    // premier holds its first index, so that it need not be unwound to find it.
    std::array<uint16_t, kCodesMax> prefixe{};
    std::array<uint8_t, kCodesMax> suffixe{};
    std::array<uint8_t, kCodesMax> premier{};
    std::array<uint8_t, kCodesMax> pile{};
    for (int i = 0; i < effacer; ++i) suffixe[i] = premier[i] = static_cast<uint8_t>(i);

    Codes codes(l);
    int bits = taille + 1, prochain = finCodes + 1, ancien = -1;
    const int64_t total = static_cast<int64_t>(c.largeur) * c.hauteur;
    int64_t n = 0;
    auto poser = [&](uint8_t index) {
        const int x = static_cast<int>(n % c.largeur);
        const int y = Rangee(static_cast<int>(n / c.largeur), c.hauteur, c.entrelace);
        ++n;
        const int px = c.x + x, py = c.y + y;
        // The frame may reach beyond the image. n has already moved on, so the pixels dropped here
        // do not shift the following ones.
        if (y < 0 || px >= image.largeur || py >= image.hauteur) return;
        // The pixel stays black when its index is transparent or beyond the palette; without any
        // palette, couleurs is 0 and this drops them all.
        if (index == c.transparent || index >= c.couleurs) return;
        image.pixels[static_cast<size_t>(py) * image.largeur + px] = (*c.palette)[index];
    };
    while (n < total) {
        const int code = codes.Suivant(bits);
        if (code < 0 || code == finCodes) break;
        if (code == effacer) {
            bits = taille + 1;
            prochain = finCodes + 1;
            ancien = -1;
            continue;
        }
        if (ancien < 0) {
            if (code >= effacer) break;  // a string before any was made
            poser(static_cast<uint8_t>(code));
            ancien = code;
            continue;
        }
        // The code being made right now is the previous string and its own first index.
        const bool connu = code < prochain;
        if (!connu && code != prochain) break;
        int sp = 0;
        int k = connu ? code : ancien;
        // Pushed first, so it comes out last: if the previous string is 5 7, the code being made
        // stands for 5 7 5.
        if (!connu) pile[sp++] = premier[ancien];
        // The links give the string from its end to its start. A prefix is an older code than the
        // one it extends, so the walk ends on a plain index.
        while (k > finCodes) {
            pile[sp++] = suffixe[k];
            k = prefixe[k];
        }
        pile[sp++] = static_cast<uint8_t>(k);
        const uint8_t tete = static_cast<uint8_t>(k);
        while (sp > 0 && n < total) poser(pile[--sp]);
        // Once the table is full, nothing is added and the codes stay 12 bits wide until a clear
        // code.
        if (prochain < kCodesMax) {
            prefixe[prochain] = static_cast<uint16_t>(ancien);
            suffixe[prochain] = tete;
            premier[prochain] = premier[ancien];
            ++prochain;
            // The width grows as soon as the next code to make no longer fits: with taille 2,
            // codes 6 and 7 bring prochain to 8, and the next code is read on 4 bits.
            if (prochain == 1 << bits && bits < 12) ++bits;
        }
        ancien = code;
    }
    codes.Finir();
}

}  // namespace

size_t Palette8::Case(uint32_t c) const {
    // The multiplication spreads close colours over the table, and a taken slot sends the search
    // to the next one. The search ends because at most 256 of the 512 slots are used.
    size_t h = (c * 0x9E3779B1u) >> 23;  // 9 bits: kCases
    while (entree_[h] >= 0 && couleur_[h] != c) h = (h + 1) % kCases;
    return h;
}

std::optional<Palette8> Palette8::De(const std::vector<uint32_t>& pixels) {
    Palette8 p;
    // -1 marks a free slot; 0 would read as the first palette entry, and Case would find no free
    // slot to stop on.
    p.entree_.fill(-1);
    for (const uint32_t c : pixels) {
        const size_t h = p.Case(c);
        if (p.entree_[h] >= 0) continue;
        // Reached only by a colour not seen before, so exactly 256 distinct colours still fit and
        // their entries run from 0 to 255.
        if (p.couleurs_.size() == 256) return std::nullopt;
        p.couleur_[h] = c;
        p.entree_[h] = static_cast<int16_t>(p.couleurs_.size());
        p.couleurs_.push_back(c);
    }
    return p;
}

void Palette8::Indexer(const std::vector<uint32_t>& pixels, size_t largeur, uint8_t* dest,
                       size_t pas) const {
    if (largeur == 0) return;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int16_t e = entree_[Case(pixels[i])];
        // A colour absent from the palette takes entry 0. The bytes between largeur and pas are
        // left as the caller set them.
        dest[(i / largeur) * pas + i % largeur] = static_cast<uint8_t>(e < 0 ? 0 : e);
    }
}

std::optional<ImageGif> DecoderGif(std::string_view octets) {
    // 13 bytes are the signature and the screen description, so the reads up to the palette cannot
    // run past the end.
    if (octets.size() < 13 || (octets.substr(0, 6) != "GIF87a" && octets.substr(0, 6) != "GIF89a"))
        return std::nullopt;
    Lecteur l(octets);
    l.Sauter(6);
    ImageGif image;
    image.largeur = l.Mot();
    image.hauteur = l.Mot();
    const uint8_t drapeaux = l.Octet();
    l.Sauter(2);  // background colour and aspect: the ground is black, as drawn
    // Both limits count: 16384 x 16384 passes the first and is four times over the second.
    if (image.largeur <= 0 || image.hauteur <= 0 || image.largeur > kCoteMax ||
        image.hauteur > kCoteMax || static_cast<size_t>(image.largeur) * image.hauteur > kPixelsMax)
        return std::nullopt;
    Palette globale{};
    const int couleursGlobales = LirePalette(l, drapeaux, globale);
    int transparent = -1;
    while (!l.Fin()) {
        const uint8_t bloc = l.Octet();
        if (l.Fin() || bloc == 0x3B) break;  // trailer
        if (bloc == 0x21) {
            const uint8_t genre = l.Octet();
            if (genre == 0xF9) {  // graphic control: the transparent index
                const uint8_t n = l.Octet();
                const uint8_t d = n >= 4 ? l.Octet() : 0;
                if (n >= 4) {
                    l.Sauter(2);
                    const uint8_t index = l.Octet();
                    // Kept until the picture comes; a later control block replaces it, and one
                    // without the flag clears it.
                    transparent = (d & 1) ? index : -1;
                    l.Sauter(n - 4u);
                } else {
                    l.Sauter(n);
                }
            }
            l.SauterBlocs();
            continue;
        }
        if (bloc != 0x2C) return std::nullopt;
        Cadre c{};
        c.x = l.Mot();
        c.y = l.Mot();
        c.largeur = l.Mot();
        c.hauteur = l.Mot();
        const uint8_t d = l.Octet();
        c.entrelace = (d & 0x40) != 0;
        c.transparent = transparent;
        Palette locale{};
        const int couleursLocales = LirePalette(l, d, locale);
        c.palette = couleursLocales ? &locale : &globale;
        c.couleurs = couleursLocales ? couleursLocales : couleursGlobales;
        if (l.Fin()) return std::nullopt;
        // Allocated only once the frame's header and palette have been read whole, so a file cut
        // before that costs no image memory.
        image.pixels.assign(static_cast<size_t>(image.largeur) * image.hauteur, 0);
        // An empty frame gives a black image; DecoderPixels divides by the width and must not see
        // 0.
        if (c.largeur > 0 && c.hauteur > 0) DecoderPixels(l, c, image);
        return image;
    }
    return std::nullopt;
}

}  // namespace veldorin
