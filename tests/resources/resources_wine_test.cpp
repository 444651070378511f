// The resources as the built program carries them.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/resource_ids.h"
#include "support/harness.h"
#include "ui/gdi_win.h"
#include "ui/gif.h"
#include "ui/picture_win.h"
#include "veldorin_version.h"

namespace veldorin::test {
namespace {

// Opens the built program as data, without running it, and checks what it carries: sound, banner
// picture, icon, manifests, version block and import table. The fixture loads the module before a
// test and frees it afterwards; Octets copies one resource into a string, and Lire reads fields
// out of such a string at fixed offsets. A resource that is not found comes back empty, so sizes
// are asserted before offsets are read. The import test parses the file's own bytes and does
// without the fixture.
class Ressources : public testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadLibraryExA(ProgrammeConstruit().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }
    // The type is either a name such as L"GIF" or a number wrapped in MAKEINTRESOURCEW. The locked
    // pointer belongs to the module and dies with it, hence the copy; it takes the full size,
    // since the data may contain zero bytes.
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
    // Copying avoids a misaligned read, as fields can start at odd offsets. There is no bounds
    // check here: the caller must know that pos + sizeof(T) lies within the string.
    T v{};
    std::memcpy(&v, s.data() + pos, sizeof v);
    return v;
}

// Mono: the sound was stereo with both channels alike, twice the bytes for
// the same sound.
TEST_F(Ressources, SonDAlerteWavePcmMono32kHz16Bits) {
    const std::string w = Octets(L"WARN", IDR_WARN);
    // The plain WAVE header is 44 bytes: 12 for RIFF, 8 + 16 for the format chunk and 8 for the
    // data chunk's head. The offsets read below, up to 40 + 4, depend on it.
    ASSERT_GE(w.size(), 44u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    // The RIFF size field leaves out its own four bytes and the four of the tag before it.
    EXPECT_EQ(Lire<uint32_t>(w, 4), w.size() - 8);
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Lire<uint16_t>(w, 20), 1) << "PCM";
    EXPECT_EQ(Lire<uint16_t>(w, 22), 1) << "channels";
    EXPECT_EQ(Lire<uint32_t>(w, 24), 32000u) << "samples per second";
    // One channel of two bytes, 32,000 times a second: 64,000 bytes.
    EXPECT_EQ(Lire<uint32_t>(w, 28), 32000u * 2) << "bytes per second";
    EXPECT_EQ(Lire<uint16_t>(w, 32), 2) << "block align";
    EXPECT_EQ(Lire<uint16_t>(w, 34), 16) << "bits";
    EXPECT_EQ(w.substr(36, 4), "data");
    const uint32_t donnees = Lire<uint32_t>(w, 40);
    // The samples must run to the end of the file, so an extra chunk after them fails here.
    ASSERT_EQ(donnees, w.size() - 44);
    // The very samples each channel of the stereo sound held: 19,200 of them
    // (0.6 s), and their FNV-1a over the bytes as that sound's left and right
    // channels both gave it.
    EXPECT_EQ(donnees, 19200u * 2);
    uint32_t empreinte = 0x811c9dc5u;
    for (size_t i = 44; i < w.size(); ++i) {
        // The cast matters: a plain char of 0x80 or more could be negative and would flip the
        // upper 24 bits too. The product is meant to wrap at 32 bits.
        empreinte ^= static_cast<unsigned char>(w[i]);
        empreinte *= 0x01000193u;
    }
    EXPECT_EQ(empreinte, 0xb37ae89cu);
    // Not silence.
    int16_t max = 0;
    for (size_t i = 44; i + 1 < w.size(); i += 2) max = std::max<int16_t>(max, Lire<int16_t>(w, i));
    EXPECT_GT(max, 8000);
}

TEST_F(Ressources, ImageDuBandeauGif553Sur242) {
    const std::string g = Octets(L"GIF", IDR_BANNER);
    // Six bytes of signature and seven of screen descriptor; width and height are its first two
    // fields, at offsets 6 and 8.
    ASSERT_GE(g.size(), 13u);
    EXPECT_EQ(g.substr(0, 6), "GIF89a");
    EXPECT_EQ(Lire<uint16_t>(g, 6), 553);
    EXPECT_EQ(Lire<uint16_t>(g, 8), 242);
}

// Kept for as long as the banner shows: one byte a pixel, and drawn it gives
// every colour the file holds, at its place.
TEST_F(Ressources, ImageDuBandeauEnMemoireHuitBitsAuxCouleursDuGif) {
    const auto gif = DecoderGif(Octets(L"GIF", IDR_BANNER));
    ASSERT_TRUE(gif);
    const ImageBitmap image = ChargerImage(module_, IDR_BANNER, L"GIF");
    ASSERT_TRUE(image);
    DIBSECTION dib{};
    // GetObjectW fills a whole DIBSECTION for a DIB section alone; for another bitmap it returns
    // the smaller size of a BITMAP, and the assertion fails.
    ASSERT_EQ(GetObjectW(image.get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(dib.dsBm.bmWidth, 553);
    EXPECT_EQ(dib.dsBm.bmHeight, 242);

    BITMAPINFO bi{};
    // The negative height puts the top row first, so pixel i is the same point here and in
    // gif->pixels. At 32 bits a pixel the rows need no padding.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 553, -242, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const ImageBitmap rendu(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(rendu);
    const DcMemoire source(CreateCompatibleDC(nullptr)), cible(CreateCompatibleDC(nullptr));
    {
        const Selection s(source.get(), image.get()), c(cible.get(), rendu.get());
        ASSERT_TRUE(BitBlt(cible.get(), 0, 0, 553, 242, source.get(), 0, 0, SRCCOPY));
        // GDI may hold drawing back in a batch; it has to be flushed before the bits are read
        // straight from memory.
        GdiFlush();
    }
    const auto* pixels = static_cast<const uint32_t*>(bits);
    size_t differents = 0;
    // The top byte of a 32-bit BI_RGB pixel carries no colour and is masked off.
    for (size_t i = 0; i < gif->pixels.size(); ++i)
        differents += (pixels[i] & 0xFFFFFFu) != gif->pixels[i];
    EXPECT_EQ(differents, 0u);
}

TEST_F(Ressources, IconeAQuatreTaillesManifesteEtVersionFrancaise) {
    const std::string groupe = Octets(MAKEINTRESOURCEW(14), IDI_VELDORIN);  // RT_GROUP_ICON
    ASSERT_GE(groupe.size(), 6u);
    // The group starts with six bytes, the count being at offset 4, followed by 14-byte entries
    // whose first byte is the width. The third entry is at 6 + 2 * 14 = 34. A width of 256 does
    // not fit a byte and is stored as 0.
    const uint16_t n = Lire<uint16_t>(groupe, 4);
    std::vector<int> tailles;
    for (uint16_t i = 0; i < n; ++i) {
        const uint8_t l = static_cast<uint8_t>(groupe[6 + i * 14]);
        tailles.push_back(l == 0 ? 256 : l);
    }
    // Sorted so that the order of the sizes in the file does not matter.
    std::sort(tailles.begin(), tailles.end());
    EXPECT_EQ(tailles, (std::vector<int>{16, 32, 48, 256}));

    // Type 24 is RT_MANIFEST, and number 1 is the manifest the system applies to the process
    // itself.
    const std::string manifeste = Octets(MAKEINTRESOURCEW(24), 1);
    EXPECT_NE(manifeste.find("asInvoker"), std::string::npos);
    EXPECT_NE(manifeste.find("PerMonitor"), std::string::npos);
    // The common controls 6 come with the settings windows' own context, not
    // with the process: the banner's start does not load comctl32.
    EXPECT_EQ(manifeste.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    const std::string controles = Octets(MAKEINTRESOURCEW(24), IDR_MANIFESTE_CONTROLES);
    EXPECT_NE(controles.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(controles.find("version=\"6.0.0.0\""), std::string::npos);

    DWORD poignee = 0;
    const DWORD taille = GetFileVersionInfoSizeA(ProgrammeConstruit().c_str(), &poignee);
    ASSERT_GT(taille, 0u);
    std::vector<char> info(taille);
    ASSERT_TRUE(GetFileVersionInfoA(ProgrammeConstruit().c_str(), 0, taille, info.data()));
    wchar_t* texte = nullptr;
    UINT lg = 0;
    // The block is named by language and code page: 040C is French and 04E4 is 1252 in
    // hexadecimal. The text pointer leads into info, which must stay alive while it is read.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040C04E4\\OriginalFilename",
                               reinterpret_cast<void**>(&texte), &lg));
    EXPECT_STREQ(texte, L"veldorin.exe");
}

// The version of CMakeLists.txt, everywhere the program shows one.
TEST_F(Ressources, UneSeuleVersionDansLesInformationsEtLeManifeste) {
    DWORD poignee = 0;
    const DWORD taille = GetFileVersionInfoSizeA(ProgrammeConstruit().c_str(), &poignee);
    ASSERT_GT(taille, 0u);
    std::vector<char> info(taille);
    ASSERT_TRUE(GetFileVersionInfoA(ProgrammeConstruit().c_str(), 0, taille, info.data()));
    VS_FIXEDFILEINFO* fixe = nullptr;
    UINT lg = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixe), &lg));
    const WORD attendu[] = {VELDORIN_VERSION_NOMBRES};
    const DWORD ms = MAKELONG(attendu[1], attendu[0]), ls = MAKELONG(attendu[3], attendu[2]);
    EXPECT_EQ(fixe->dwFileVersionMS, ms);
    EXPECT_EQ(fixe->dwFileVersionLS, ls);
    EXPECT_EQ(fixe->dwProductVersionMS, ms);
    EXPECT_EQ(fixe->dwProductVersionLS, ls);

    const std::string texte = VELDORIN_VERSION_TEXTE;
    // Widening character by character is right as long as the version text is plain ASCII.
    const std::wstring large(texte.begin(), texte.end());
    for (const wchar_t* nom : {L"FileVersion", L"ProductVersion"}) {
        wchar_t* valeur = nullptr;
        ASSERT_TRUE(VerQueryValueW(info.data(),
                                   (std::wstring(L"\\StringFileInfo\\040C04E4\\") + nom).c_str(),
                                   reinterpret_cast<void**>(&valeur), &lg));
        EXPECT_EQ(std::wstring(valeur), large) << nom;
    }
    const std::string manifeste = Octets(MAKEINTRESOURCEW(24), 1);
    EXPECT_NE(manifeste.find("version=\"" + texte + "\""), std::string::npos) << manifeste;
    const std::string controles = Octets(MAKEINTRESOURCEW(24), IDR_MANIFESTE_CONTROLES);
    EXPECT_NE(controles.find("version=\"" + texte + "\""), std::string::npos) << controles;
}

// What the program loads when it starts: the registry and security DLL, the
// windowing, sound, image and control DLLs come later, on demand, from the
// system folder.
TEST(Importations, SeulementLeNoyauEtLaBibliothequeC) {
    std::string image;
    ASSERT_TRUE(LireFichier(ProgrammeConstruit(), image));
    ASSERT_GT(image.size(), 0x200u);
    const auto dos = Lire<IMAGE_DOS_HEADER>(image, 0);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    const auto nt = Lire<IMAGE_NT_HEADERS32>(image, static_cast<size_t>(dos.e_lfanew));
    ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(nt.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(nt.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

    // File offset of a virtual address, through the section table.
    const size_t sections = static_cast<size_t>(dos.e_lfanew) + sizeof(DWORD) +
                            sizeof(IMAGE_FILE_HEADER) + nt.FileHeader.SizeOfOptionalHeader;
    // A section at address 0x2000 stored at file offset 0x800 turns 0x2010 into 0x810. The larger
    // of the two sizes bounds the section, as either may exceed the other. An address in no
    // section gives 0.
    auto decalage = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            const auto sh =
                Lire<IMAGE_SECTION_HEADER>(image, sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= sh.VirtualAddress &&
                rva < sh.VirtualAddress + std::max(sh.Misc.VirtualSize, sh.SizeOfRawData))
                return rva - sh.VirtualAddress + sh.PointerToRawData;
        }
        return 0;
    };
    const DWORD rva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    ASSERT_NE(rva, 0u);
    std::vector<std::string> dll;
    // The descriptor list has no count and ends with a zeroed entry. The size assertion keeps the
    // walk inside the file if that entry is not met.
    for (size_t d = decalage(rva);; d += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        ASSERT_LT(d + sizeof(IMAGE_IMPORT_DESCRIPTOR), image.size());
        const auto desc = Lire<IMAGE_IMPORT_DESCRIPTOR>(image, d);
        if (desc.Name == 0) break;
        std::string nom = image.c_str() + decalage(desc.Name);
        // Import names keep whatever case the linker found, so they are upper-cased before the
        // comparison.
        for (char& c : nom) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        dll.push_back(nom);
    }
    std::sort(dll.begin(), dll.end());
    // The list must match exactly: linking one more DLL at load time fails here, even one that is
    // present on every system.
    EXPECT_EQ(dll, (std::vector<std::string>{"KERNEL32.DLL", "MSVCRT.DLL"}));
}

}  // namespace
}  // namespace veldorin::test
