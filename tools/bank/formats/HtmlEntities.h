#pragma once

#include <span>

// The named character references of HTML, sorted by name (in byte order).
namespace formats::html {

struct Entity {
    const char *name; // without '&' and ';'
    char32_t first;
    char32_t second; // 0 for a reference that stands for one character
};

std::span<const Entity> namedEntities();

} // namespace formats::html
