// Outside text quoted in a message shown to the user.
#pragma once
#include <cstddef>
#include <string>

// xxText in double quotes, control characters as spaces, cut after 40 bytes (never inside a
// UTF-8 character) with "..." so a pasted page cannot flood the message.
std::string Quote(const std::string& xxText);
// The same without the quotes and cut after xxBytes, for text that stands after a "=" or a ":".
std::string Shortened(const std::string& xxText, size_t xxBytes = 40);
