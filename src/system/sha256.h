// SHA-256 of a script, fed in pieces so that a file is hashed as it is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldorin {

using Condense = std::array<std::uint8_t, 32>;

// Which rounds hash: the processor's SHA instructions where it has them
// (asked once), or the portable code everywhere.
enum class MoteurSha { Choisi, Portable };

struct Sha256 {
    std::array<std::uint32_t, 8> etat;
    std::array<std::uint8_t, 64> bloc;
    std::size_t dansBloc;
    std::uint64_t longueur;  // bytes fed so far
    MoteurSha comprimer;
};

// Whether MoteurSha::Choisi is the processor's instructions here.
bool Sha256Materiel();
// One whole hash by the given rounds.
Condense Sha256Avec(MoteurSha moteur, std::string_view octets);

void Sha256Debut(Sha256& s);
void Sha256Ajoute(Sha256& s, std::string_view octets);
// Ends the computation: start again with Sha256Debut before reusing s.
Condense Sha256Fin(Sha256& s);

// Lower-case hex, 64 characters.
std::string EnHexa(const Condense& condense);
std::string Sha256Hexa(std::string_view octets);

// Scripts over 64 MiB are recorded without their hash: hashing them would hold
// the record up for too long.
inline constexpr std::uint64_t kTailleMaxEmpreinte = 64ull * 1024 * 1024;

// A file's hash taken chunk by chunk, given up once more than `limite` bytes
// have come (a file may grow while it is read).
struct EmpreinteFichier {
    Sha256 sha;
    std::uint64_t limite;
    std::uint64_t lus;
    bool abandonnee;
};

void EmpreinteDebut(EmpreinteFichier& e, std::uint64_t limite = kTailleMaxEmpreinte);
// False once the hash is given up: the caller stops reading.
bool EmpreinteAjoute(EmpreinteFichier& e, std::string_view morceau);
// The hex hash, or "" when given up.
std::string EmpreinteFin(EmpreinteFichier& e);

}  // namespace veldorin
