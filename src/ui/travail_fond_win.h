// Work a window hands to a thread of its own, so that it keeps painting and
// answering while the work waits (on reg.exe, say). One piece of work at a
// time; the window hears of its end by a message posted to it.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <utility>

#include "system/verrou_win.h"
#include "system/win_handles_win.h"

namespace veldorin {

template <typename R>
class TravailDeFond {
  public:
    TravailDeFond() = default;
    // The work may still be using what it holds: it ends first.
    ~TravailDeFond() { Attendre(); }
    TravailDeFond(const TravailDeFond&) = delete;
    TravailDeFond& operator=(const TravailDeFond&) = delete;

    // Starts `travail` unless work runs already (false then). Once it is done,
    // `message` is posted to `fenetre`; a window gone by then simply gets
    // nothing. The work must touch only what it was given: the window's
    // thread reads its result only through Recevoir.
    // A null `fenetre`: work started before its window is made, whose
    // message waits for Adresser.
    bool Lancer(HWND fenetre, UINT message, std::function<R()> travail) {
        if (fil_) return false;
        fenetre_ = fenetre;
        message_ = message;
        travail_ = std::move(travail);
        resultat_.reset();
        fini_ = false;
        lance_ = true;
        fil_.reset(CreateThread(nullptr, 0, Fil, this, 0, nullptr));
        // No thread to be had: done here, late rather than never.
        if (!fil_) Fil(this);
        return true;
    }

    // The window that hears of the end of work started without one; told at
    // once when the work is already done.
    void Adresser(HWND fenetre) {
        bool fini = false;
        {
            const Verrou::Garde garde(verrou_);
            if (fenetre_ != nullptr) return;
            fenetre_ = fenetre;
            fini = fini_;
        }
        if (fini) PostMessageW(fenetre, message_, 0, 0);
    }

    // Started and not yet received.
    bool EnCours() const { return lance_; }

    // Its result is there, to be received without waiting.
    bool Fini() {
        const Verrou::Garde garde(verrou_);
        return lance_ && fini_;
    }

    // On its message: the work's result, its thread ended; nothing when no
    // work was started.
    std::optional<R> Recevoir() {
        Attendre();
        lance_ = false;
        travail_ = nullptr;
        return std::exchange(resultat_, std::nullopt);
    }

    // Until the work ends (it is bounded: reg is waited for only so long).
    void Attendre() {
        if (!fil_) return;
        WaitForSingleObject(fil_.get(), INFINITE);
        fil_.reset();
    }

  private:
    static DWORD WINAPI Fil(void* parametre) {
        auto& t = *static_cast<TravailDeFond*>(parametre);
        t.resultat_.emplace(t.travail_());
        HWND fenetre = nullptr;
        {
            const Verrou::Garde garde(t.verrou_);
            t.fini_ = true;
            fenetre = t.fenetre_;
        }
        if (fenetre != nullptr) PostMessageW(fenetre, t.message_, 0, 0);
        return 0;
    }

    Noyau fil_;
    Verrou verrou_;  // the window and the end, between the two threads
    HWND fenetre_ = nullptr;
    bool fini_ = false;
    UINT message_ = 0;
    std::function<R()> travail_;
    std::optional<R> resultat_;  // written by the thread, read once it has ended
    bool lance_ = false;         // the window's thread's own
};

}  // namespace veldorin
