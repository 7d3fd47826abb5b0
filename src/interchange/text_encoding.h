#pragma once
// Internal: how the bytes of a text file become the text the importers read. A byte-order
// mark names the encoding (UTF-8, UTF-16 little or big endian) and wins over anything the
// file itself declares; an encoding a file names (UltraStar's #ENCODING) is converted with
// the C library's iconv, which knows every code page such files carry.

#include <optional>
#include <string>
#include <string_view>

namespace syllabeat::interchange::detail {

enum class ByteOrderMark { None, Utf8, Utf16Le, Utf16Be };

struct FileText {
    ByteOrderMark mark = ByteOrderMark::None;
    std::string fromUtf16;   // the text of a UTF-16 file, as UTF-8
    std::string_view bytes;  // of any other file: its bytes after the mark (not copied)
    // UTF-8 after a UTF-16 mark; else the file's bytes without the mark.
    std::string_view text() const {
        return mark == ByteOrderMark::Utf16Le || mark == ByteOrderMark::Utf16Be ? std::string_view(fromUtf16) : bytes;
    }
};

// The file's text without its byte-order mark, UTF-16 turned into UTF-8; the result refers to
// `bytes` unless it is UTF-16. A UTF-16 file that is damaged (half a character at its end, a
// lone surrogate) stops the import, naming the line.
FileText decodeFileText(std::string_view bytes);

// The name iconv knows an encoding by, from the ways files write it ("cp-1250", "Windows-1250",
// "utf8", "ISO_8859-15", "latin-2"...); nothing when iconv knows no such encoding.
std::optional<std::string> iconvEncodingName(std::string_view declared);

// Who named the encoding a file is converted from, for the message that refuses a byte.
enum class NamedBy { File, User };

// The bytes, in the encoding iconv knows as iconvName, as UTF-8. A byte that is no character
// of that encoding stops the import, naming its line and the encoding as `shownName`.
std::string convertToUtf8(std::string_view bytes, const std::string& iconvName, std::string_view shownName,
                          NamedBy namedBy = NamedBy::File);

// A piece of text (a MIDI text event) in that encoding as UTF-8; nothing when a byte is no
// character of it or a character is cut off at its end.
std::optional<std::string> convertPiece(std::string_view bytes, const std::string& iconvName);

}  // namespace syllabeat::interchange::detail
