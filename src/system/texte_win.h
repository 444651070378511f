// Conversions between the program's texts and the system's wide texts, each
// naming its code page: UTF-8 for the texts of the portable code, the ANSI code
// page for what the whitelist file, the registry and the A file functions hold.
#pragma once

#include <string>
#include <string_view>

namespace veldorin {

std::wstring LargeDepuisUtf8(std::string_view utf8);
std::string Utf8DepuisLarge(std::wstring_view texte);

std::wstring LargeDepuisAnsi(std::string_view ansi);
// A character the ANSI code page lacks becomes the system's default one.
std::string AnsiDepuisLarge(std::wstring_view texte);

}  // namespace veldorin
