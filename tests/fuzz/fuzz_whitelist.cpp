// Any bytes as a whitelist file: the reader ends, stays in bounds, and what the
// writer makes of its entries reads back the same.
#include <cstdint>
#include <cstdlib>

#include "whitelist/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view contenu(reinterpret_cast<const char*>(data), size);
    const auto entrees = veldorin::LireEntrees(contenu);
    size_t total = 0;
    std::vector<std::string> ecrivables;
    for (const auto& e : entrees) {
        total += e.size();
        // Paths hold no double quote; the writer does not escape one.
        if (e.find('"') == std::string::npos) ecrivables.push_back(e);
    }
    if (total > size) std::abort();
    if (veldorin::LireEntrees(veldorin::EcrireEntrees(ecrivables)) != ecrivables) std::abort();
    return 0;
}
