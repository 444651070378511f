// The GIF decoder the banner draws with: pictures coded here by a plain LZW
// coder come back as they went in, and the banner's own file gives the colours
// ImageMagick reads from it.
#include "ui/gif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace veldorin {
namespace {

// LZW codes, least significant bit first, in sub-blocks of up to 255 bytes.
class Ecrivain {
  public:
    void Code(int code, int bits) {
        tampon_ |= static_cast<uint32_t>(code) << nbits_;
        nbits_ += bits;
        while (nbits_ >= 8) {
            octets_ += static_cast<char>(tampon_ & 0xFF);
            tampon_ >>= 8;
            nbits_ -= 8;
        }
    }
    std::string Blocs() {
        if (nbits_ > 0) octets_ += static_cast<char>(tampon_ & 0xFF);
        std::string s;
        for (size_t i = 0; i < octets_.size(); i += 255) {
            const std::string bloc = octets_.substr(i, 255);
            s += static_cast<char>(bloc.size());
            s += bloc;
        }
        return s + '\0';
    }

  private:
    std::string octets_;
    uint32_t tampon_ = 0;
    int nbits_ = 0;
};

// The coder's side: the longest known string, then a new code for it and the
// next index; the table starts again when full.
std::string Lzw(const std::vector<uint8_t>& indexes, int taille) {
    const int effacer = 1 << taille;
    std::map<std::pair<int, uint8_t>, int> table;
    Ecrivain e;
    int bits = taille + 1, prochain = effacer + 2;
    e.Code(effacer, bits);
    int courant = -1;
    for (uint8_t i : indexes) {
        if (courant < 0) {
            courant = i;
            continue;
        }
        const auto trouve = table.find({courant, i});
        if (trouve != table.end()) {
            courant = trouve->second;
            continue;
        }
        e.Code(courant, bits);
        if (prochain < 4096) {
            table[{courant, i}] = prochain++;
            if (prochain > (1 << bits) && bits < 12) ++bits;
        } else {
            e.Code(effacer, bits);
            table.clear();
            bits = taille + 1;
            prochain = effacer + 2;
        }
        courant = i;
    }
    if (courant >= 0) e.Code(courant, bits);
    // The reader makes a code of that last one too, and may widen its codes for the end.
    if (courant >= 0 && prochain == (1 << bits) && bits < 12) ++bits;
    e.Code(effacer + 1, bits);
    return std::string(1, static_cast<char>(taille)) + e.Blocs();
}

std::string Mot(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

struct Dessin {
    int largeur, hauteur;
    std::vector<uint32_t> palette;  // a power of two, 2 to 256 colours
    std::vector<uint8_t> indexes;   // in the order they are coded
    bool entrelace = false;
    int transparent = -1;
};

int Puissance(size_t couleurs) {
    int p = 0;
    while ((2u << p) < couleurs) ++p;
    return p;
}

std::string Gif(const Dessin& d) {
    const int p = Puissance(d.palette.size());
    std::string s = "GIF89a" + Mot(d.largeur) + Mot(d.hauteur);
    s += static_cast<char>(0x80 | p);
    s += std::string(2, '\0');
    for (uint32_t c : d.palette) {
        s += static_cast<char>(c >> 16);
        s += static_cast<char>(c >> 8);
        s += static_cast<char>(c);
    }
    s += std::string("\x21\xF9\x04", 3) + static_cast<char>(d.transparent >= 0 ? 1 : 0) +
         std::string(2, '\0') + static_cast<char>(d.transparent >= 0 ? d.transparent : 0) + '\0';
    s += "\x2C" + Mot(0) + Mot(0) + Mot(d.largeur) + Mot(d.hauteur);
    s += static_cast<char>(d.entrelace ? 0x40 : 0);
    return s + Lzw(d.indexes, std::max(2, p + 1)) + "\x3B";
}

std::vector<uint32_t> Palette(int n) {
    std::vector<uint32_t> p;
    for (int i = 0; i < n; ++i)
        p.push_back(static_cast<uint32_t>(i * 0x010307 + 0x102030) & 0xFFFFFF);
    return p;
}

TEST(Gif, CeQuiEstCodeRevientPixelAPixel) {
    std::mt19937 alea(7);
    struct Cas {
        const char* nom;
        int largeur, hauteur, couleurs;
        bool aleatoire;  // else long runs, where a code names the string being made
    };
    const Cas cas[] = {
        {"1 pixel", 1, 1, 2, true},
        {"bruit 4 couleurs", 37, 11, 4, true},
        {"bruit 256 couleurs", 300, 200, 256, true},
        {"aplats 256 couleurs", 553, 242, 256, false},
        {"aplats 2 couleurs", 64, 64, 2, false},
    };
    for (const Cas& c : cas) {
        Dessin d{c.largeur, c.hauteur, Palette(c.couleurs), {}};
        for (int i = 0; i < c.largeur * c.hauteur; ++i)
            d.indexes.push_back(static_cast<uint8_t>(
                c.aleatoire ? alea() % c.couleurs : (i / 97 + i % 3 / 2) % c.couleurs));
        const auto image = DecoderGif(Gif(d));
        ASSERT_TRUE(image) << c.nom;
        EXPECT_EQ(image->largeur, c.largeur) << c.nom;
        EXPECT_EQ(image->hauteur, c.hauteur) << c.nom;
        ASSERT_EQ(image->pixels.size(), d.indexes.size()) << c.nom;
        size_t faux = 0;
        for (size_t i = 0; i < d.indexes.size(); ++i)
            faux += image->pixels[i] != d.palette[d.indexes[i]];
        EXPECT_EQ(faux, 0u) << c.nom;
    }
}

TEST(Gif, EntrelaceRangeesALeurPlaceTransparentEnNoir) {
    // Row r coded in the order of the four passes: 0 8 16, 4 12, 2 6 10 14, 1 3 5...
    const int hauteur = 17, largeur = 3;
    std::vector<int> ordre;
    for (int debut : {0, 4, 2, 1})
        for (int r = debut; r < hauteur; r += (debut == 0   ? 8
                                               : debut == 4 ? 8
                                               : debut == 2 ? 4
                                                            : 2))
            ordre.push_back(r);
    Dessin d{largeur, hauteur, Palette(32), {}, true, 0};
    for (int r : ordre)
        for (int x = 0; x < largeur; ++x)
            d.indexes.push_back(static_cast<uint8_t>(r + x == 0 ? 0 : r + 1));
    const auto image = DecoderGif(Gif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0u) << "transparent index";
    for (int r = 0; r < hauteur; ++r)
        for (int x = (r == 0 ? 1 : 0); x < largeur; ++x)
            EXPECT_EQ(image->pixels[r * largeur + x], d.palette[r + 1]) << r << "," << x;
}

std::string Banniere() {
    std::ifstream f(VELDORIN_BANNIERE_GIF, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

uint64_t Empreinte(const std::vector<uint32_t>& pixels) {
    uint64_t h = 0xcbf29ce484222325;  // FNV-1a over R, G, B of each pixel
    for (uint32_t p : pixels)
        for (int decalage : {16, 8, 0}) {
            h ^= (p >> decalage) & 0xFF;
            h *= 0x100000001b3;
        }
    return h;
}

TEST(Gif, LaBanniereDonneLesCouleursQueLitImageMagick) {
    const std::string octets = Banniere();
    ASSERT_GT(octets.size(), 1000u);
    const auto image = DecoderGif(octets);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->largeur, 553);
    EXPECT_EQ(image->hauteur, 242);
    EXPECT_EQ(image->pixels[235 * 553 + 5], 0xC00000u) << "red ground";
    EXPECT_EQ(image->pixels[8 * 553 + 276], 0xFF8C00u) << "orange band";
    // convert banner.gif -depth 8 rgb:- | FNV-1a 64 over the bytes.
    EXPECT_EQ(Empreinte(image->pixels), 0xd58d14db48410ebaull);
}

TEST(Gif, FichiersTronquesOuFauxSansDepasser) {
    const std::string octets = Banniere();
    ASSERT_GT(octets.size(), 1000u);
    // Every cut: nothing, or a whole canvas (what was decoded, black after).
    for (size_t n = 0; n < octets.size(); n += (n < 900 ? 1 : 37)) {
        const auto image = DecoderGif(std::string_view(octets).substr(0, n));
        if (image) {
            EXPECT_EQ(image->pixels.size(), 553u * 242u) << n;
        }
    }
    EXPECT_FALSE(DecoderGif(""));
    EXPECT_FALSE(DecoderGif("GIF89a"));
    EXPECT_FALSE(DecoderGif("PNG\r\n\x1a\n" + octets.substr(8)));
    // A canvas too large to be a picture is refused before any memory is taken.
    std::string geant = octets;
    geant[6] = geant[7] = geant[8] = geant[9] = '\xFF';
    EXPECT_FALSE(DecoderGif(geant));
    // Codes that name strings not yet made stop the picture, they never read outside.
    std::string faux = octets;
    for (size_t i = 900; i < faux.size() - 2; i += 5) faux[i] = static_cast<char>(faux[i] ^ 0x5A);
    const auto image = DecoderGif(faux);
    if (image) {
        EXPECT_EQ(image->pixels.size(), 553u * 242u);
    }
}

// Each pixel's palette entry gives back its colour, at its place in rows that
// end on 4 bytes; one colour past 256 and there is no palette.
TEST(Gif, LaPaletteRendChaqueCouleurASaPlace) {
    std::vector<uint32_t> degrade(256 * 3);
    for (size_t i = 0; i < degrade.size(); ++i)
        degrade[i] = static_cast<uint32_t>(i % 256) * 0x010101u;
    std::vector<uint32_t> trop = degrade;
    trop.push_back(0x123456u);
    const auto banniere = DecoderGif(Banniere());
    ASSERT_TRUE(banniere);
    const struct {
        const char* nom;
        std::vector<uint32_t> pixels;
        size_t largeur;
        bool palette;
        size_t couleurs;  // 0: not counted
    } cas[] = {
        {"rien", {}, 1, true, 0},
        {"une couleur", std::vector<uint32_t>(1000, 0xC00000u), 10, true, 1},
        {"voisines, rangees de 5",
         {0xFF8C00u, 0xFF8C01u, 0xFF8C00u, 0x000000u, 0xFF8C01u, 0xFF8C01u, 0xFF8C00u, 0x000000u,
          0xFF8C01u, 0xFF8C00u},
         5,
         true,
         3},
        {"256 couleurs, rangees de 6", degrade, 6, true, 256},
        {"257 couleurs", trop, 1, false, 0},
        {"la banniere", banniere->pixels, 553, true, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto palette = Palette8::De(c.pixels);
        ASSERT_EQ(palette.has_value(), c.palette);
        if (!palette) continue;
        const std::vector<uint32_t>& couleurs = palette->Couleurs();
        ASSERT_LE(couleurs.size(), 256u);
        if (c.couleurs != 0) {
            EXPECT_EQ(couleurs.size(), c.couleurs);
        }
        const size_t pas = (c.largeur + 3) & ~size_t{3};
        const size_t rangees = c.pixels.size() / c.largeur;  // whole rows, as a picture has
        // The padding of each row is left as it was.
        std::vector<uint8_t> dib(rangees * pas, 0xEE);
        palette->Indexer(c.pixels, c.largeur, dib.data(), pas);
        std::vector<uint32_t> rendus;
        for (size_t i = 0; i < dib.size(); ++i) {
            if (i % pas >= c.largeur) {
                EXPECT_EQ(dib[i], 0xEE) << i;
                continue;
            }
            ASSERT_LT(dib[i], couleurs.size()) << i;
            rendus.push_back(couleurs[dib[i]]);
        }
        EXPECT_EQ(rendus, c.pixels);
    }
}

}  // namespace
}  // namespace veldorin
