#pragma once
// Paths the catalogue server sends are appended to its base address: only a path that cannot
// change the host may be used.
#include <string>

/// True for a server-relative path that keeps the base's host once appended: it starts with one
/// "/" and holds no backslash, white space or control character.
inline bool isServerRelativePath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path[1] == '/') return false;
    for (unsigned char c : path) {
        if (c <= ' ' || c == '\\' || c == 0x7f) return false;
    }
    return true;
}
