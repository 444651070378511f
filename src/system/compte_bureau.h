// Whether this process runs under the desktop's account, told from what the
// system says of both without opening another account's token.
#pragma once

#include <optional>
#include <string>

namespace veldorin {

enum class CompteBureau { Meme, Autre, Inconnu };

// What could be learnt; nothing where the system would not say.
struct ComptesVus {
    std::optional<std::string> sidProcessus;  // this process's user: "S-1-5-21-...-1001"
    std::optional<std::string> sidBureau;     // the desktop shell's process's user
    // "DOMAINE\\NOM", as the system upper-cases them: this process's account,
    // and the user logged on to the desktop's session.
    std::optional<std::string> nomProcessus;
    std::optional<std::string> nomSession;
};

// The users' SIDs when both are known, else the account names; unknown when
// neither pair is whole. Unknown never reads as the same account.
CompteBureau ComparerAuBureau(const ComptesVus& vus);

}  // namespace veldorin
