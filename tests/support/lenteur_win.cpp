/*
 * Two objects, each running one background thread that its constructor starts and its destructor
 * stops through fin_ and waits for. The first thread lists processes about every millisecond,
 * suspends the threads of each new matching child and resumes them once ms_ has passed. The second
 * sends a message to a window in a loop and times the replies. The counters are atomic because the
 * test's thread reads them meanwhile.
 */
#include "support/lenteur_win.h"

#include <tlhelp32.h>

#include <algorithm>

namespace veldorin::test {

RegRetenu::RegRetenu(DWORD parent, DWORD ms) : parent_(parent), ms_(ms) {
    fil_.reset(CreateThread(nullptr, 0, Guetter, this, 0, nullptr));
}

RegRetenu::~RegRetenu() {
    // Guetter resumes all it still holds before it returns, so once this wait is over no reg.exe
    // stays suspended by it and nothing uses the members any more.
    fin_ = true;
    if (fil_) WaitForSingleObject(fil_.get(), INFINITE);
}

DWORD WINAPI RegRetenu::Guetter(void* self) {
    static_cast<RegRetenu*>(self)->Guetter();
    return 0;
}

// Its threads suspended, one by one: a new process has the one. False when
// none could be (not there yet, or gone).
bool RegRetenu::Tenir(DWORD pid) {
    Tenu tenu;
    tenu.depuis = GetTickCount();
    const Fichier fils(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    for (BOOL ok = fils ? Thread32First(fils.get(), &t) : FALSE; ok;
         ok = Thread32Next(fils.get(), &t)) {
        if (t.th32OwnerProcessID != pid) continue;
        Noyau fil(OpenThread(THREAD_SUSPEND_RESUME, FALSE, t.th32ThreadID));
        // SuspendThread returns the previous suspend count, or -1 on failure. Keeping only the
        // handles that succeeded makes each later ResumeThread undo exactly one suspension.
        if (fil && SuspendThread(fil.get()) != static_cast<DWORD>(-1))
            tenu.fils.push_back(std::move(fil));
    }
    if (tenu.fils.empty()) return false;
    tenus_.emplace(pid, std::move(tenu));
    ++retenus_;
    return true;
}

void RegRetenu::Guetter() {
    auto lacher = [](Tenu& t) {
        for (const Noyau& f : t.fils) ResumeThread(f.get());
        t.fils.clear();
    };
    while (!fin_) {
        // INVALID_HANDLE_VALUE on failure, as a file's.
        const Fichier processus(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32W p{};
        p.dwSize = sizeof p;
        for (BOOL ok = processus ? Process32FirstW(processus.get(), &p) : FALSE; ok;
             ok = Process32NextW(processus.get(), &p)) {
            if (p.th32ParentProcessID != parent_ || lstrcmpiW(p.szExeFile, L"reg.exe") != 0 ||
                std::find(vus_.begin(), vus_.end(), p.th32ProcessID) != vus_.end())
                continue;
            // Listed before its thread could be held: asked again at the
            // next turn rather than let run unseen.
            if (Tenir(p.th32ProcessID)) vus_.push_back(p.th32ProcessID);
        }
        // The unsigned subtraction holds when GetTickCount wraps: from 0xFFFFFFF0 to 0x10 gives 32
        // ms. An entry already let go has an empty list and is passed over.
        for (auto& [pid, tenu] : tenus_)
            if (!tenu.fils.empty() && GetTickCount() - tenu.depuis >= ms_) lacher(tenu);
        Sleep(1);
    }
    for (auto& [pid, tenu] : tenus_) lacher(tenu);
}

SondeReponse::SondeReponse(HWND fenetre, DWORD ms) : fenetre_(fenetre), ms_(ms) {
    fil_.reset(CreateThread(nullptr, 0, Sonder, this, 0, nullptr));
}

SondeReponse::~SondeReponse() {
    fin_ = true;
    if (fil_) WaitForSingleObject(fil_.get(), INFINITE);
}

DWORD WINAPI SondeReponse::Sonder(void* self) {
    auto& s = *static_cast<SondeReponse*>(self);
    while (!s.fin_) {
        const DWORD debut = GetTickCount();
        DWORD_PTR r = 0;
        const bool repondu =
            SendMessageTimeoutW(s.fenetre_, WM_NULL, 0, 0, SMTO_NORMAL, s.ms_, &r) != 0;
        const DWORD duree = GetTickCount() - debut;
        ++s.questions_;
        // A question without a reply leaves plusLongue_ alone, since its duration would reflect
        // the limit ms_.
        if (!repondu)
            ++s.sansReponse_;
        else if (duree > s.plusLongue_)
            s.plusLongue_ = duree;
        Sleep(20);
    }
    return 0;
}

}  // namespace veldorin::test
