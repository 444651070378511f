#include "system/sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define VELDORIN_SHA_X86 1
#endif

namespace veldorin {
namespace {

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t Rotd(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

void Compresse(std::array<std::uint32_t, 8>& h, const std::uint8_t* p) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = (std::uint32_t{p[4 * i]} << 24) | (std::uint32_t{p[4 * i + 1]} << 16) |
               (std::uint32_t{p[4 * i + 2]} << 8) | std::uint32_t{p[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotd(w[i - 15], 7) ^ Rotd(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotd(w[i - 2], 17) ^ Rotd(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t S1 = Rotd(e, 6) ^ Rotd(e, 11) ^ Rotd(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = hh + S1 + ch + kK[i] + w[i];
        const std::uint32_t S0 = Rotd(a, 2) ^ Rotd(a, 13) ^ Rotd(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = S0 + maj;
        hh = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
}

void ComprimerPortable(std::array<std::uint32_t, 8>& h, const std::uint8_t* p, std::size_t blocs) {
    for (; blocs > 0; --blocs, p += 64) Compresse(h, p);
}

#ifdef VELDORIN_SHA_X86
// The processor's own SHA-256 rounds: a pinned script is hashed on the way
// to its launch, several times faster than the portable rounds. A 32-bit
// thread's stack may be aligned to 4 bytes only, and the registers it spills
// need 16: the stack is aligned on the way in.
__attribute__((target("sha,sse4.1,ssse3"), force_align_arg_pointer)) void ComprimerMateriel(
    std::array<std::uint32_t, 8>& h, const std::uint8_t* p, std::size_t blocs) {
    // Each 32-bit word of a block is big-endian.
    const __m128i ordre = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The instructions keep the state as ABEF and CDGH.
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0])), 0xB1);
    __m128i etat1 =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4])), 0x1B);
    __m128i etat0 = _mm_alignr_epi8(tmp, etat1, 8);
    etat1 = _mm_blend_epi16(etat1, tmp, 0xF0);
    for (; blocs > 0; --blocs, p += 64) {
        const __m128i abef = etat0, cdgh = etat1;
        __m128i m[4];
        for (int g = 0; g < 4; ++g)
            m[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * g)),
                                    ordre);
        for (int g = 0; g < 16; ++g) {
            // Words 4g to 4g+3 from the four groups before them.
            if (g >= 4) {
                __m128i w = _mm_sha256msg1_epu32(m[g & 3], m[(g + 1) & 3]);
                w = _mm_add_epi32(w, _mm_alignr_epi8(m[(g + 3) & 3], m[(g + 2) & 3], 4));
                m[g & 3] = _mm_sha256msg2_epu32(w, m[(g + 3) & 3]);
            }
            __m128i k = _mm_add_epi32(
                m[g & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kK[4 * g])));
            etat1 = _mm_sha256rnds2_epu32(etat1, etat0, k);
            k = _mm_shuffle_epi32(k, 0x0E);
            etat0 = _mm_sha256rnds2_epu32(etat0, etat1, k);
        }
        etat0 = _mm_add_epi32(etat0, abef);
        etat1 = _mm_add_epi32(etat1, cdgh);
    }
    tmp = _mm_shuffle_epi32(etat0, 0x1B);
    etat1 = _mm_shuffle_epi32(etat1, 0xB1);
    etat0 = _mm_blend_epi16(tmp, etat1, 0xF0);
    etat1 = _mm_alignr_epi8(etat1, tmp, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), etat0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), etat1);
}

bool ProcesseurSha() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c & bit_SSSE3) != 0, sse41 = (c & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & bit_SHA) != 0;
}
#endif

using Comprimer = void (*)(std::array<std::uint32_t, 8>&, const std::uint8_t*, std::size_t);

Comprimer Choisi() {
#ifdef VELDORIN_SHA_X86
    static const Comprimer choisi = ProcesseurSha() ? ComprimerMateriel : ComprimerPortable;
    return choisi;
#else
    return ComprimerPortable;
#endif
}

Comprimer De(MoteurSha moteur) {
    return moteur == MoteurSha::Portable ? ComprimerPortable : Choisi();
}

}  // namespace

bool Sha256Materiel() {
    return Choisi() != ComprimerPortable;
}

Condense Sha256Avec(MoteurSha moteur, std::string_view octets) {
    Sha256 s;
    Sha256Debut(s);
    s.comprimer = moteur;
    Sha256Ajoute(s, octets);
    return Sha256Fin(s);
}

void Sha256Debut(Sha256& s) {
    // First 32 bits of the fractional parts of the square roots of the first 8 primes.
    s.etat = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    s.bloc = {};
    s.dansBloc = 0;
    s.longueur = 0;
    s.comprimer = MoteurSha::Choisi;
}

void Sha256Ajoute(Sha256& s, std::string_view octets) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(octets.data());
    std::size_t n = octets.size();
    s.longueur += n;
    if (s.dansBloc > 0) {
        const std::size_t pris = std::min(n, s.bloc.size() - s.dansBloc);
        std::memcpy(s.bloc.data() + s.dansBloc, p, pris);
        s.dansBloc += pris;
        p += pris;
        n -= pris;
        if (s.dansBloc < s.bloc.size()) return;
        De(s.comprimer)(s.etat, s.bloc.data(), 1);
        s.dansBloc = 0;
    }
    if (n >= 64) De(s.comprimer)(s.etat, p, n / 64);
    p += n / 64 * 64;
    n %= 64;
    if (n > 0) std::memcpy(s.bloc.data(), p, n);
    s.dansBloc = n;
}

Condense Sha256Fin(Sha256& s) {
    const std::uint64_t bits = s.longueur * 8;
    s.bloc[s.dansBloc++] = 0x80;
    if (s.dansBloc > 56) {
        std::memset(s.bloc.data() + s.dansBloc, 0, s.bloc.size() - s.dansBloc);
        De(s.comprimer)(s.etat, s.bloc.data(), 1);
        s.dansBloc = 0;
    }
    std::memset(s.bloc.data() + s.dansBloc, 0, 56 - s.dansBloc);
    for (int i = 0; i < 8; ++i) s.bloc[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    De(s.comprimer)(s.etat, s.bloc.data(), 1);
    Condense c;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j)
            c[4 * i + j] = static_cast<std::uint8_t>(s.etat[i] >> (24 - 8 * j));
    }
    return c;
}

std::string EnHexa(const Condense& condense) {
    static constexpr char kChiffres[] = "0123456789abcdef";
    std::string hexa;
    hexa.reserve(2 * condense.size());
    for (const std::uint8_t o : condense) {
        hexa += kChiffres[o >> 4];
        hexa += kChiffres[o & 15];
    }
    return hexa;
}

std::string Sha256Hexa(std::string_view octets) {
    Sha256 s;
    Sha256Debut(s);
    Sha256Ajoute(s, octets);
    return EnHexa(Sha256Fin(s));
}

void EmpreinteDebut(EmpreinteFichier& e, std::uint64_t limite) {
    Sha256Debut(e.sha);
    e.limite = limite;
    e.lus = 0;
    e.abandonnee = false;
}

bool EmpreinteAjoute(EmpreinteFichier& e, std::string_view morceau) {
    if (e.abandonnee) return false;
    if (morceau.size() > e.limite - e.lus) {
        e.abandonnee = true;
        return false;
    }
    e.lus += morceau.size();
    Sha256Ajoute(e.sha, morceau);
    return true;
}

std::string EmpreinteFin(EmpreinteFichier& e) {
    if (e.abandonnee) return {};
    return EnHexa(Sha256Fin(e.sha));
}

}  // namespace veldorin
