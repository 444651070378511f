// A busy machine played for real: the system's own reg.exe, held still for a
// while each time the program under test starts it, and a probe that keeps
// asking a window whether it answers.
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <vector>

#include "system/win_handles_win.h"

namespace veldorin::test {

// Every reg.exe that process `parent` starts, caught as it starts and its
// threads suspended for `ms`, then let go; all let go at the end.
class RegRetenu {
  public:
    RegRetenu(DWORD parent, DWORD ms);
    ~RegRetenu();
    RegRetenu(const RegRetenu&) = delete;
    RegRetenu& operator=(const RegRetenu&) = delete;
    // How many were caught so far.
    int Retenus() const { return retenus_; }

  private:
    struct Tenu {
        DWORD depuis = 0;
        std::vector<Noyau> fils;  // suspended: resumed when let go
    };
    static DWORD WINAPI Guetter(void* self);
    void Guetter();
    bool Tenir(DWORD pid);

    DWORD parent_, ms_;
    std::map<DWORD, Tenu> tenus_;  // the watcher's own
    std::vector<DWORD> vus_;       // the watcher's own
    std::atomic<int> retenus_{0};
    std::atomic<bool> fin_{false};
    Noyau fil_;
};

// Asks the window with WM_NULL, each time waiting `ms` at most, from now to
// the end of its life; counts the questions and those left unanswered.
class SondeReponse {
  public:
    explicit SondeReponse(HWND fenetre, DWORD ms = 100);
    ~SondeReponse();
    SondeReponse(const SondeReponse&) = delete;
    SondeReponse& operator=(const SondeReponse&) = delete;
    int Questions() const { return questions_; }
    int SansReponse() const { return sansReponse_; }
    DWORD PlusLongue() const { return plusLongue_; }  // ms, of the answered ones

  private:
    static DWORD WINAPI Sonder(void* self);

    HWND fenetre_;
    DWORD ms_;
    std::atomic<int> questions_{0}, sansReponse_{0};
    std::atomic<DWORD> plusLongue_{0};
    std::atomic<bool> fin_{false};
    Noyau fil_;
};

}  // namespace veldorin::test
