#pragma once
// Paths the catalogue server sends are appended to its base address: only a path that cannot
// change the host, nor climb out of the base's path, may be used.
#include <string>

namespace serverpath_detail {

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path part (before "?" or "#") with its percent escapes decoded; a malformed escape stays.
inline std::string decodedPathPart(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size() && path[i] != '?' && path[i] != '#'; ++i) {
        const int high = i + 2 < path.size() ? hexDigit(path[i + 1]) : -1;
        const int low = i + 2 < path.size() ? hexDigit(path[i + 2]) : -1;
        if (path[i] == '%' && high >= 0 && low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// True when a segment of the decoded path is "." or "..", or it holds a backslash or a control
// character: a server that decodes before resolving would leave the base path.
inline bool leavesBasePath(const std::string& decoded) {
    size_t start = 0;
    for (size_t i = 0; i <= decoded.size(); ++i) {
        const unsigned char c = i < decoded.size() ? static_cast<unsigned char>(decoded[i]) : '/';
        if (c < ' ' || c == '\\' || c == 0x7f) return true;
        if (c != '/') continue;
        const std::string segment = decoded.substr(start, i - start);
        if (segment == "." || segment == "..") return true;
        start = i + 1;
    }
    return false;
}

}  // namespace serverpath_detail

/// True for a server-relative path that keeps the base's host and path once appended: it starts
/// with one "/", holds no backslash, white space or control character, and no "." or ".." segment
/// before the query, written plainly or with percent escapes ("/%2e%2e/x").
inline bool isServerRelativePath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path[1] == '/') return false;
    for (unsigned char c : path) {
        if (c <= ' ' || c == '\\' || c == 0x7f) return false;
    }
    return !serverpath_detail::leavesBasePath(serverpath_detail::decodedPathPart(path));
}
