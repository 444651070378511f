// The resources as the built program carries them.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/resource_ids.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

class Ressources : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExA(ProgrammeConstruit().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }
    std::string Octets(const wchar_t* type, int id) {
        HRSRC r = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (r == nullptr) return {};
        const void* p = LockResource(LoadResource(module_, r));
        return std::string(static_cast<const char*>(p), SizeofResource(module_, r));
    }
    HMODULE module_ = nullptr;
};

template <typename T>
T Lire(const std::string& s, size_t pos) {
    T v{};
    std::memcpy(&v, s.data() + pos, sizeof v);
    return v;
}

TEST_F(Ressources, SonDAlerteWavePcmStereo32kHz16Bits) {
    const std::string w = Octets(L"WARN", IDR_WARN);
    ASSERT_GE(w.size(), 44u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(Lire<uint32_t>(w, 4), w.size() - 8);
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Lire<uint16_t>(w, 20), 1) << "PCM";
    EXPECT_EQ(Lire<uint16_t>(w, 22), 2) << "channels";
    EXPECT_EQ(Lire<uint32_t>(w, 24), 32000u) << "samples per second";
    EXPECT_EQ(Lire<uint32_t>(w, 28), 32000u * 4) << "bytes per second";
    EXPECT_EQ(Lire<uint16_t>(w, 34), 16) << "bits";
    EXPECT_EQ(w.substr(36, 4), "data");
    const uint32_t donnees = Lire<uint32_t>(w, 40);
    EXPECT_EQ(donnees, w.size() - 44);
    const double secondes = donnees / (32000.0 * 4);
    EXPECT_NEAR(secondes, 0.6, 0.1);
    // Not silence.
    int16_t max = 0;
    for (size_t i = 44; i + 1 < w.size(); i += 2) max = std::max<int16_t>(max, Lire<int16_t>(w, i));
    EXPECT_GT(max, 8000);
}

TEST_F(Ressources, ImageDuBandeauGif553Sur242) {
    const std::string g = Octets(L"GIF", IDR_BANNER);
    ASSERT_GE(g.size(), 13u);
    EXPECT_EQ(g.substr(0, 6), "GIF89a");
    EXPECT_EQ(Lire<uint16_t>(g, 6), 553);
    EXPECT_EQ(Lire<uint16_t>(g, 8), 242);
}

TEST_F(Ressources, IconeAQuatreTaillesManifesteEtVersionFrancaise) {
    const std::string groupe = Octets(MAKEINTRESOURCEW(14), IDI_VELDORIN);  // RT_GROUP_ICON
    ASSERT_GE(groupe.size(), 6u);
    const uint16_t n = Lire<uint16_t>(groupe, 4);
    std::vector<int> tailles;
    for (uint16_t i = 0; i < n; ++i) {
        const uint8_t l = static_cast<uint8_t>(groupe[6 + i * 14]);
        tailles.push_back(l == 0 ? 256 : l);
    }
    std::sort(tailles.begin(), tailles.end());
    EXPECT_EQ(tailles, (std::vector<int>{16, 32, 48, 256}));

    const std::string manifeste = Octets(MAKEINTRESOURCEW(24), 1);
    EXPECT_NE(manifeste.find("asInvoker"), std::string::npos);
    EXPECT_NE(manifeste.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifeste.find("PerMonitor"), std::string::npos);

    DWORD poignee = 0;
    const DWORD taille = GetFileVersionInfoSizeA(ProgrammeConstruit().c_str(), &poignee);
    ASSERT_GT(taille, 0u);
    std::vector<char> info(taille);
    ASSERT_TRUE(GetFileVersionInfoA(ProgrammeConstruit().c_str(), 0, taille, info.data()));
    wchar_t* texte = nullptr;
    UINT lg = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040C04E4\\OriginalFilename",
                               reinterpret_cast<void**>(&texte), &lg));
    EXPECT_STREQ(texte, L"veldorin.exe");
}

}  // namespace
}  // namespace veldorin::test
