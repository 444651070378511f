// The whitelist file written by the save: the new list takes the place of the
// old one and keeps what protects it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"
#include "whitelist/file.h"

namespace veldorin::test {
namespace {

constexpr DWORD kGardes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The file's DACL as the system gives it, bytes and control flags.
std::string DaclDe(const std::string& chemin) {
    DWORD taille = 0;
    GetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &taille);
    std::string octets(taille, '\0');
    if (taille == 0 || !GetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, octets.data(),
                                         taille, &taille))
        return {};
    octets.resize(taille);
    return octets;
}

// Nobody but the file's owner and the system: Wine, which keeps of a DACL only
// what its file modes hold, keeps this one too.
void Proteger(const std::string& chemin) {
    DWORD taille = 0;
    GetFileSecurityA(chemin.c_str(), OWNER_SECURITY_INFORMATION, nullptr, 0, &taille);
    std::string sdProprietaire(taille, '\0');
    ASSERT_TRUE(GetFileSecurityA(chemin.c_str(), OWNER_SECURITY_INFORMATION, sdProprietaire.data(),
                                 taille, &taille));
    PSID proprietaire = nullptr;
    BOOL defaut = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(sdProprietaire.data(), &proprietaire, &defaut));
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID systeme = nullptr;
    ASSERT_TRUE(
        AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &systeme));
    alignas(DWORD) BYTE acl[256];
    InitializeAcl(reinterpret_cast<ACL*>(acl), sizeof acl, ACL_REVISION);
    EXPECT_TRUE(
        AddAccessAllowedAce(reinterpret_cast<ACL*>(acl), ACL_REVISION, FILE_ALL_ACCESS, systeme));
    EXPECT_TRUE(AddAccessAllowedAce(reinterpret_cast<ACL*>(acl), ACL_REVISION, FILE_ALL_ACCESS,
                                    proprietaire));
    FreeSid(systeme);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, reinterpret_cast<ACL*>(acl), FALSE);
    SetSecurityDescriptorControl(&sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    EXPECT_TRUE(SetFileSecurityA(chemin.c_str(), DACL_SECURITY_INFORMATION, &sd));
}

size_t Temporaires(const std::string& dossier) {
    size_t n = 0;
    WIN32_FIND_DATAA trouve;
    HANDLE h = FindFirstFileA((dossier + "\\*.tmp").c_str(), &trouve);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do ++n;
    while (FindNextFileA(h, &trouve));
    FindClose(h);
    return n;
}

class Sauvegarde : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        liste_ = dossier_ + "\\LISTE-BLANCHE.DAT";
    }
    std::string Contenu() const {
        std::string s;
        EXPECT_TRUE(LireFichier(liste_, s));
        return s;
    }
    std::string dossier_, liste_;
    const std::string ancienne_ = "\"C:\\a.vbs\"\r\n";
    const std::vector<EntreeListe> entrees_{{"C:\\Mes Scripts\\b.js", ""}, {"C:\\x,y\\c.vbs", ""}};
    const std::string nouvelle_ = "\"C:\\Mes Scripts\\b.js\"\r\n\"C:\\x,y\\c.vbs\"\r\n";
};

// The list's own DACL and its hidden and system attributes survive a save,
// the DACL byte for byte.
TEST_F(Sauvegarde, LaNouvelleListeGardeLaProtectionDeLAncienne) {
    struct Cas {
        const char* nom;
        bool dacl;
        DWORD attributs;
    };
    const Cas cas[] = {
        {"hidden", false, FILE_ATTRIBUTE_HIDDEN},
        {"hidden and system", false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"own DACL", true, 0},
        {"own DACL, hidden and system", true, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    const std::string temoin = dossier_ + "\\temoin.dat";
    EcrireFichier(temoin, "");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SetFileAttributesA(liste_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(liste_.c_str());
        EcrireFichier(liste_, ancienne_);
        if (c.dacl) {
            Proteger(liste_);
            ASSERT_NE(DaclDe(liste_), DaclDe(temoin)) << "the DACL did not take";
        }
        if (c.attributs != 0) {
            ASSERT_TRUE(SetFileAttributesA(liste_.c_str(), c.attributs));
        }
        const std::string dacl = DaclDe(liste_);
        ASSERT_FALSE(dacl.empty());
        ASSERT_EQ(GetFileAttributesA(liste_.c_str()) & kGardes, c.attributs);

        ASSERT_TRUE(EcrireTout(liste_, entrees_));
        EXPECT_EQ(Contenu(), nouvelle_);
        EXPECT_TRUE(DaclDe(liste_) == dacl) << "DACL changed";
        EXPECT_EQ(GetFileAttributesA(liste_.c_str()) & kGardes, c.attributs);
        EXPECT_EQ(Temporaires(dossier_), 0u);
    }
}

// A list not there yet is made; a read-only one is refused and left as it is.
TEST_F(Sauvegarde, ListeAbsenteCreeeListeEnLectureSeuleRefusee) {
    ASSERT_TRUE(EcrireTout(liste_, entrees_));
    EXPECT_EQ(Contenu(), nouvelle_);
    EXPECT_EQ(GetFileAttributesA(liste_.c_str()) & (kGardes | FILE_ATTRIBUTE_READONLY), 0u);

    EcrireFichier(liste_, ancienne_);
    ASSERT_TRUE(
        SetFileAttributesA(liste_.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(EcrireTout(liste_, entrees_));
    EXPECT_EQ(Contenu(), ancienne_);
    EXPECT_EQ(GetFileAttributesA(liste_.c_str()) & (kGardes | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Temporaires(dossier_), 0u);
    SetFileAttributesA(liste_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace veldorin::test
