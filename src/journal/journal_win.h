// The record of what the program does, on Windows: each event goes to the
// Application event log (source VELDORIN) and to the machine's journal file,
// %ProgramData%\VELDORIN\journal.txt. Recording never stops what it records:
// a failure is itself only an event log entry.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/dossier.h"
#include "journal/record.h"
#include "journal/utf8.h"
#include "system/win_handles_win.h"

namespace veldorin {

// The journal's folder (%ProgramData%\VELDORIN), "" when the system gives none.
std::wstring DossierJournal();

// Rights of the journal's folder: the system and administrators have it all;
// users may list it, create a file in it, and read and append to its files,
// never change nor delete them. OWNER RIGHTS keeps the user who created a file
// from giving himself more through the DACL he would otherwise control.
inline constexpr wchar_t kSddlDossierJournal[] =
    L"D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200ab;;;BU)(A;OIIO;0x12008d;;;BU)"
    L"(A;OIIO;0x12008d;;;OW)";

// Registers the event source and creates the journal's folder with its
// owner (the administrators) and rights, at the installation; a folder found
// there is used only when it is no link and the system or the administrators
// own it, and one of another owner is taken over. False when either failed (a
// user without rights, a folder that could not be taken over: the journal is
// then not written, only the event log): the hooks do not depend on it.
bool InstallerEnregistrement();
// Removes the event source, at the uninstall. The journal stays: it is the
// machine's history.
bool RetirerSourceEvenements();
// The journal's folder as found now, for the state window.
EtatDossier EtatDossierJournal();

// A new record of that kind, dated now and naming the user.
Enregistrement NouvelEnregistrement(Evenement evenement);
// What the start-up already read of a script, not asked of the system again
// for its record: its long form ("" to ask) and, together, the size and the
// SHA-256 of the content it checked (nothing to read the file).
struct ScriptLu {
    std::wstring cheminLong;
    std::optional<std::uint64_t> taille;
    std::string empreinte;
};

// Fills in what is known of a script from its path as the command line gave
// it: long form, size, hash, and the program that opened it.
void DecrireScript(Enregistrement& e, std::wstring_view script, const ScriptLu& lu = {});

// A file's size and SHA-256 as the 64-bit system, which would run it, sees it;
// the hash empty over kTailleMaxEmpreinte or when the file cannot be read
// whole, the size empty when the file cannot be opened.
struct ContenuFichier {
    std::optional<std::uint64_t> taille;
    std::string empreinte;
};
ContenuFichier DecrireFichier(const std::wstring& chemin);
// The SHA-256 of an open file, read in pieces from where it stands: "" when
// it grows past kTailleMaxEmpreinte, a read fails, or `abandonner` says so
// before a piece.
std::string EmpreinteDuFichier(HANDLE fichier, const std::function<bool()>& abandonner = {});

// The last events of journal.txt and journal.1.txt, newest first. `illisible`
// when a file of the two is there but could not be read (held without
// sharing, a folder in its place); a missing one is only empty.
struct LectureJournal {
    std::vector<Enregistrement> evenements;
    bool illisible = false;
};
LectureJournal LireJournal(std::size_t nombre = kEvenementsAffiches);

// Writes the record to the journal (when its kind goes there) and to the
// event log. A journal that cannot be written is reported as event 3000.
void Enregistrer(const Enregistrement& e);
// Appends one line to the journal, rotating it past its limit. False, with the
// reason, when it could not be written.
bool AjouterAuJournal(std::string_view ligne, std::string& erreur);

// A blocked script, recorded on a thread of its own so that neither the hash
// nor a slow disk holds the banner up; `pourquoi`, when not empty, the refused
// folder rule's reason or the changed content's hashes.
void EnregistrerBlocageEnFond(std::wstring_view script, Evenement evenement,
                              const TexteUtf8& pourquoi = {});
// Waits at most `ms` for a record still being written: the run does not end
// in the middle of a line. False when it is still being written.
bool AttendreEnregistrement(unsigned long ms);

struct Preparation;

// A launch's record, made ready on a thread of its own while the host starts:
// all but its date (the account, the program that opened the script, its
// facts, the journal's folder judged, the journal's lock and the event
// source). The line and the event are written by Conclure, dated then.
class EnregistrementPrepare {
  public:
    explicit EnregistrementPrepare(std::unique_ptr<Preparation> preparation);
    EnregistrementPrepare(EnregistrementPrepare&&) noexcept;
    ~EnregistrementPrepare();
    // Waits for the preparation, then writes the record when `ecrire`, once:
    // no thread is left behind.
    void Conclure(bool ecrire);

  private:
    std::unique_ptr<Preparation> preparation_;
    Noyau fil_;
};

// An allowed script, to be recorded once its host was started by that
// command line.
EnregistrementPrepare PreparerLancement(std::wstring_view script, std::wstring_view ligneCommande,
                                        const ScriptLu& lu = {});
// An unlisted script audit mode opens: it would have been blocked.
// `regle`: a refused folder rule's reason, which then says why.
EnregistrementPrepare PreparerAudit(std::wstring_view script, bool listeIllisible,
                                    const TexteUtf8& regle = {});
void EnregistrerAudit(std::wstring_view script, bool listeIllisible, const TexteUtf8& regle = {});
// A listed script not run: its type gives no open command (`pourquoi`).
void EnregistrerSansCommande(std::wstring_view script, const TexteUtf8& pourquoi);
void EnregistrerCrochets(bool installes);
// The settings window's changes: the whitelist saved with its entry count, the
// script host switched for the machine, the Office level chosen (its label).
void EnregistrerSauvegarde(std::uint32_t entrees);
void EnregistrerWsh(bool active);
void EnregistrerNiveauOffice(std::wstring_view libelle);
// A switch's change of the whitelist: the entry added or removed.
void EnregistrerEntree(std::wstring_view entree, bool ajoutee);
// A repair of the state window, with what it did.
void EnregistrerReparation(const TexteUtf8& bilan);

}  // namespace veldorin
