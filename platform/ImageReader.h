#pragma once
// Decodes pictures from outside within platform/InputLimits.h: the file or buffer size, the
// PNG chunk layout (a chunk that claims more bytes than follow, or an ancillary chunk over its
// limit, refuses the file; text chunks are dropped unread) and the picture's dimensions, all
// checked before any pixel is allocated. Image, UIImage and ImagePixels decode through here.
#include <QByteArray>
#include <QImage>

#include <string>

namespace ImageReader {

/// How a decode ended.
enum class Outcome {
    Decoded,      // a whole picture
    Refused,      // a limit was broken; one line has been logged
    Undecodable,  // a file whose bytes are empty, truncated or not a picture; one line has been logged
    Failed,       // a file that cannot be opened, or bytes that are not a whole picture; nothing logged
};

/// Decodes PNG or JPEG bytes; name says where they came from in the log line.
QImage decode(const QByteArray& bytes, const std::string& name, Outcome* outcome = nullptr);
/// Reads and decodes the file at path (at most kMaxPictureFileBytes are read); a file that is
/// there but is no whole picture logs one line with the reason. A file that cannot be opened
/// (missing, unreadable, a folder) logs nothing and sets openError, when given, to the reason.
QImage decodeFile(const std::string& path, Outcome* outcome = nullptr, std::string* openError = nullptr);

}  // namespace ImageReader
