#include "system/sha256.h"

#include <gtest/gtest.h>

#include <random>

namespace veldorin {
namespace {

struct Vecteur {
    const char* nom;
    std::string message;
    const char* attendu;
};

// The published test vectors, then lengths on either side of where the
// padding spills into a second block.
const Vecteur kVecteurs[] = {
    {"vide", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"bits448", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"bits896",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnop"
     "q"
     "rsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"million_a", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"a55", std::string(55, 'a'),
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"a56", std::string(56, 'a'),
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"a63", std::string(63, 'a'),
     "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {"a64", std::string(64, 'a'),
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"a65", std::string(65, 'a'),
     "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {"a119", std::string(119, 'a'),
     "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {"a120", std::string(120, 'a'),
     "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
};

class Vecteurs : public testing::TestWithParam<Vecteur> {};

TEST_P(Vecteurs, DUnCoup) {
    EXPECT_EQ(Sha256Hexa(GetParam().message), GetParam().attendu);
}

// Pieces of every size, so that a piece ends anywhere in a block.
TEST_P(Vecteurs, EnMorceaux) {
    const std::string& m = GetParam().message;
    std::mt19937 gen(42);
    for (int tour = 0; tour < 8; ++tour) {
        Sha256 s;
        Sha256Debut(s);
        std::size_t pos = 0;
        while (pos < m.size()) {
            const std::size_t n =
                std::min<std::size_t>(m.size() - pos, tour == 0 ? 1 : gen() % 200);
            Sha256Ajoute(s, std::string_view(m).substr(pos, n));
            pos += n;
        }
        Sha256Ajoute(s, "");
        ASSERT_EQ(EnHexa(Sha256Fin(s)), GetParam().attendu) << "tour " << tour;
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, Vecteurs, testing::ValuesIn(kVecteurs),
                         [](const auto& info) { return std::string(info.param.nom); });

// Each engine gives the published hashes.
TEST_P(Vecteurs, ParLesDeuxMoteurs) {
    EXPECT_EQ(EnHexa(Sha256Avec(MoteurSha::Portable, GetParam().message)), GetParam().attendu);
    EXPECT_EQ(EnHexa(Sha256Avec(MoteurSha::Choisi, GetParam().message)), GetParam().attendu);
}

// The processor's rounds against the portable ones on random data of every
// length around the block's, and on a pinned script's size.
TEST(Sha256, MaterielCommePortableAuHasard) {
    if (!Sha256Materiel()) GTEST_SKIP() << "no SHA instructions on this processor";
    std::mt19937 gen(20261224);
    std::string octets;
    for (std::size_t taille = 0; taille < 600; ++taille) {
        octets.resize(taille);
        for (char& c : octets) c = static_cast<char>(gen());
        ASSERT_EQ(Sha256Avec(MoteurSha::Choisi, octets), Sha256Avec(MoteurSha::Portable, octets))
            << taille;
    }
    octets.resize(1024 * 1024 + 17);
    for (char& c : octets) c = static_cast<char>(gen());
    EXPECT_EQ(Sha256Avec(MoteurSha::Choisi, octets), Sha256Avec(MoteurSha::Portable, octets));
}

TEST(Sha256, OctetsQuelconques) {
    std::string tous;
    for (int tour = 0; tour < 5; ++tour)
        for (int o = 0; o < 256; ++o) tous += static_cast<char>(o);
    EXPECT_EQ(Sha256Hexa(tous), "d414b085826eb06778483ba35564dc849e643359f69ed9747878ba6e54985bed");
}

TEST(Sha256, RepartAZeroApresDebut) {
    Sha256 s;
    Sha256Debut(s);
    Sha256Ajoute(s, "quelque chose d'autre");
    Sha256Fin(s);
    Sha256Debut(s);
    Sha256Ajoute(s, "abc");
    EXPECT_EQ(EnHexa(Sha256Fin(s)), kVecteurs[1].attendu);
}

TEST(EmpreinteFichier, JusquALaLimiteComprise) {
    EmpreinteFichier e;
    EmpreinteDebut(e, 10);
    EXPECT_TRUE(EmpreinteAjoute(e, "abcd"));
    EXPECT_TRUE(EmpreinteAjoute(e, "efghij"));
    EXPECT_TRUE(EmpreinteAjoute(e, ""));
    EXPECT_EQ(EmpreinteFin(e), Sha256Hexa("abcdefghij"));
}

TEST(EmpreinteFichier, AbandonneeAuDelaEtLeReste) {
    struct Cas {
        std::vector<std::string> morceaux;
        std::size_t acceptes;  // the pieces taken before the hash is given up
    };
    const Cas cas[] = {
        {{"abcdefghijk"}, 0},
        {{"abcdefghij", "k"}, 1},
        {{"abcd", "efghijk", "a"}, 1},  // nothing more taken once given up
        {{"abcdefghij", "", "k", ""}, 2},
    };
    for (const auto& c : cas) {
        EmpreinteFichier e;
        EmpreinteDebut(e, 10);
        std::size_t acceptes = 0;
        while (acceptes < c.morceaux.size() && EmpreinteAjoute(e, c.morceaux[acceptes])) ++acceptes;
        EXPECT_EQ(acceptes, c.acceptes) << c.morceaux.size();
        for (std::size_t i = acceptes; i < c.morceaux.size(); ++i)
            EXPECT_FALSE(EmpreinteAjoute(e, "x"));
        EXPECT_EQ(EmpreinteFin(e), "");
    }
}

TEST(EmpreinteFichier, LimiteOrdinaireSoixanteQuatreMio) {
    const std::string gros(kTailleMaxEmpreinte + 1, 'a');
    const std::string_view vue(gros);
    EmpreinteFichier e;
    EmpreinteDebut(e);
    EXPECT_TRUE(EmpreinteAjoute(e, vue.substr(0, 1)));
    EXPECT_FALSE(EmpreinteAjoute(e, vue.substr(1)));
    EXPECT_EQ(EmpreinteFin(e), "");

    EmpreinteDebut(e);
    EXPECT_TRUE(EmpreinteAjoute(e, vue.substr(0, 1)));
    EXPECT_TRUE(EmpreinteAjoute(e, vue.substr(2)));  // exactly the limit in all
    EXPECT_EQ(EmpreinteFin(e), "fae972222d455a2eaee1661ad9625502ec3bfc5ec38b87a6eec5afd5107331b5");
}

}  // namespace
}  // namespace veldorin
