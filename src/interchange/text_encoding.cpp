#include "text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <regex>

#include "import_support.h"

namespace syllabeat::interchange::detail {

namespace {

// The line (1-based) that the text converted so far has reached.
int lineReached(std::string_view converted) {
    int line = 1;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        if (converted[i] == '\n' || (converted[i] == '\r' && (i + 1 == converted.size() || converted[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

class Converter {
public:
    explicit Converter(const std::string& from) : m_cd(iconv_open("UTF-8", from.c_str())) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The UTF-8 text, or the offset of the first byte that could not be converted.
    bool convert(std::string_view bytes, std::string& out, std::size_t& failedAt) {
        out.assign(bytes.size() * 2 + 16, '\0');
        char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write
        std::size_t inLeft = bytes.size();
        std::size_t written = 0;
        while (inLeft > 0) {
            char* to = out.data() + written;
            std::size_t toLeft = out.size() - written;
            const std::size_t done = iconv(m_cd, &in, &inLeft, &to, &toLeft);
            written = out.size() - toLeft;
            if (done != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            out.resize(written);
            failedAt = bytes.size() - inLeft;
            return false;
        }
        out.resize(written);
        return true;
    }

private:
    iconv_t m_cd;
};

std::string upperWithoutSpaces(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\t') continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c == '_' ? '-' : c);
    }
    return out;
}

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace

FileText decodeFileText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return {ByteOrderMark::Utf8, {}, bytes.substr(3)};
    }
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) {
        return {ByteOrderMark::None, {}, bytes};
    }
    const std::string_view units = bytes.substr(2);
    Converter converter(little ? "UTF-16LE" : "UTF-16BE");
    std::string text;
    std::size_t failedAt = 0;
    if (!converter.ok() || !converter.convert(units, text, failedAt)) {
        throw ImportFailure{lineName(lineReached(text)) + ": the file starts as UTF-16 text but is damaged at byte " +
                            std::to_string(failedAt + 3) + "; nothing was imported."};
    }
    return {little ? ByteOrderMark::Utf16Le : ByteOrderMark::Utf16Be, std::move(text), {}};
}

std::optional<std::string> iconvEncodingName(std::string_view declared) {
    // Encoding names are short words of letters, digits and dashes; anything else (iconv's
    // "//" suffixes, a path, a line of garbage) names none.
    constexpr std::size_t kLongestName = 32;
    std::string name = upperWithoutSpaces(declared);
    if (name.size() > kLongestName || !std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        })) {
        return std::nullopt;
    }
    static const std::regex kWindows("(?:CP|WINDOWS|WIN|MS)-?([0-9]{3,4})");
    static const std::regex kIbm("IBM-?([0-9]{3,4})");
    static const std::regex kIso("ISO-?8859-?([0-9]{1,2})");
    static const std::regex kLatin("LATIN-?([0-9])");
    static const std::regex kUtf8("UTF-?8");
    std::smatch m;
    if (std::regex_match(name, m, kWindows)) {
        name = "CP" + m[1].str();
    } else if (std::regex_match(name, m, kIbm)) {
        name = "IBM" + m[1].str();
    } else if (std::regex_match(name, m, kIso)) {
        name = "ISO-8859-" + m[1].str();
    } else if (std::regex_match(name, m, kLatin)) {
        name = "LATIN" + m[1].str();
    } else if (std::regex_match(name, kUtf8)) {
        name = "UTF-8";
    }
    if (name.empty() || !Converter(name).ok()) {
        return std::nullopt;
    }
    return name;
}

std::string convertToUtf8(std::string_view bytes, const std::string& iconvName, std::string_view shownName,
                          NamedBy namedBy) {
    Converter converter(iconvName);
    std::string text;
    std::size_t failedAt = 0;
    if (!converter.ok() || !converter.convert(bytes, text, failedAt)) {
        const std::string byte = failedAt < bytes.size() ? hexByte(static_cast<unsigned char>(bytes[failedAt])) : "";
        throw ImportFailure{lineName(lineReached(text)) + ": the byte " + byte + " is no character of the encoding " +
                            std::string(shownName) +
                            (namedBy == NamedBy::File ? " the file names; nothing was imported."
                                                      : "; nothing was imported. Name the encoding the file was "
                                                        "written in.")};
    }
    return text;
}

std::optional<std::string> convertPiece(std::string_view bytes, const std::string& iconvName) {
    Converter converter(iconvName);
    std::string text;
    std::size_t failedAt = 0;
    if (!converter.ok() || !converter.convert(bytes, text, failedAt)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace syllabeat::interchange::detail
