// Colours as plain RGB values: red in the lowest byte, then green, then blue ($00BBGGRR).
#pragma once
#include <cstdint>

using TRGB = std::uint32_t;

constexpr TRGB clBlack = 0;
constexpr TRGB clMaroon = 128;
constexpr TRGB clRed = 255;
constexpr TRGB clGreen = 32768;
constexpr TRGB clOlive = 32896;
constexpr TRGB clNavy = 8388608;
constexpr TRGB clTeal = 8421376;
constexpr TRGB clGray = 8421504;
constexpr TRGB clSilver = 12632256;
constexpr TRGB clBlue = 16711680;
constexpr TRGB clWhite = 16777215;
// The windows' background.
constexpr TRGB clKorvaltWindow = 16316664;
