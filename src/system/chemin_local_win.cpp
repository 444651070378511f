#include "system/chemin_local_win.h"

#include "system/redirection.h"

namespace veldorin {
namespace {

constexpr DWORD kPasUnFichier = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

}  // namespace

EtatLocal ExaminerLocal(const std::wstring& chemin) {
    if (chemin.size() < 4 || chemin[1] != L':' || chemin[2] != L'\\')
        return EtatLocal::PasUnFichier;
    const VueNative vue;
    switch (GetDriveTypeW(chemin.substr(0, 3).c_str())) {
        case DRIVE_FIXED:
            break;
        case DRIVE_REMOTE:
            return EtatLocal::Reseau;
        case DRIVE_NO_ROOT_DIR:
            return EtatLocal::Absent;
        default:
            return EtatLocal::DisqueNonFixe;
    }
    // The attributes of a name are those of the link itself when it is one:
    // each folder on the way is seen before anything inside it is asked for.
    for (size_t fin = chemin.find(L'\\', 3);; fin = chemin.find(L'\\', fin + 1)) {
        const bool dernier = fin == std::wstring::npos;
        const std::wstring partie = dernier ? chemin : chemin.substr(0, fin);
        const DWORD a = GetFileAttributesW(partie.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return EtatLocal::Absent;
        if (a & FILE_ATTRIBUTE_REPARSE_POINT) return EtatLocal::Lien;
        if (dernier) return (a & kPasUnFichier) ? EtatLocal::PasUnFichier : EtatLocal::Fichier;
        if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return EtatLocal::Absent;
    }
}

Fichier OuvrirFichierLocal(const std::wstring& chemin) {
    const VueNative vue;
    Fichier f(CreateFileW(
        chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) return f;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(f.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(f.get(), &info) ||
        (info.dwFileAttributes & (kPasUnFichier | FILE_ATTRIBUTE_REPARSE_POINT)))
        return Fichier();
    return f;
}

}  // namespace veldorin
