// Conversions between the program's texts and the system's wide texts, each
// naming its code page: UTF-8 for the texts of the portable code, the ANSI code
// page for what the whitelist file, the registry and the A file functions hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

std::wstring LargeDepuisUtf8(std::string_view utf8);
std::string Utf8DepuisLarge(std::wstring_view texte);

std::wstring LargeDepuisAnsi(std::string_view ansi);
// A character the ANSI code page lacks becomes the system's default one.
std::string AnsiDepuisLarge(std::wstring_view texte);

// The same both ways when nothing is lost, else nothing: a character the code
// page lacks, or one it would only spell alike (a fullwidth letter read as
// the plain one), or bytes that are no text of it.
std::optional<std::string> AnsiExact(std::wstring_view texte);
std::optional<std::wstring> LargeExactDepuisAnsi(std::string_view ansi);

}  // namespace veldorin
