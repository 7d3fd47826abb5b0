// A file's bytes as the importers read them: byte-order marks, UTF-16, and the encoding names
// files carry as iconv knows them.
#include <gtest/gtest.h>

#include "interchange/import_support.h"
#include "interchange/text_encoding.h"

namespace syllabeat::interchange::detail {
namespace {

struct MarkCase {
    const char* name;
    std::string bytes;
    std::string text;
    ByteOrderMark mark;
};

TEST(DecodeFileText, RemovesTheMarkAndTurnsUtf16IntoUtf8) {
    const MarkCase cases[] = {
        {"no mark", "[00:01.00]A\xe9", "[00:01.00]A\xe9", ByteOrderMark::None},
        {"UTF-8 mark", "\xEF\xBB\xBFx\xC3\xA9", "x\xC3\xA9", ByteOrderMark::Utf8},
        {"UTF-16 LE",
         std::string("\xFF\xFE"
                     "A\0\xE9\0\r\0\n\0",
                     10),
         "A\xC3\xA9\r\n", ByteOrderMark::Utf16Le},
        {"UTF-16 BE", std::string("\xFE\xFF\0A\0\xE9", 6), "A\xC3\xA9", ByteOrderMark::Utf16Be},
        {"UTF-16 LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80",
         ByteOrderMark::Utf16Le},
        {"UTF-16 full-width", std::string("\xFE\xFF\xFF\x01", 4), "\xEF\xBC\x81", ByteOrderMark::Utf16Be},
        {"only a mark", "\xFF\xFE", "", ByteOrderMark::Utf16Le},
        {"a mark of the wrong order is text",
         "\xFE\xFE"
         "ab",
         "\xFE\xFE"
         "ab",
         ByteOrderMark::None},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FileText decoded = decodeFileText(c.bytes);
        EXPECT_EQ(decoded.text(), c.text);
        EXPECT_EQ(decoded.mark, c.mark);
    }
}

TEST(DecodeFileText, DamagedUtf16StopsTheImportNamingTheLine) {
    const std::pair<std::string, const char*> cases[] = {
        {std::string("\xFF\xFE"
                     "a\0\n\0b\0\n\0c",
                     11),
         "Line 3: "},  // half a character at the end
        {std::string("\xFF\xFE"
                     "a\0\n\0\x00\xD8"
                     "b\0",
                     10),
         "Line 2: "},                                         // a lead surrogate alone
        {std::string("\xFE\xFF\xDC\x00\0a", 6), "Line 1: "},  // a trail surrogate alone
    };
    for (const auto& [bytes, line] : cases) {
        try {
            decodeFileText(bytes);
            ADD_FAILURE() << "decoded damaged UTF-16 for " << line;
        } catch (const ImportFailure& failure) {
            EXPECT_TRUE(failure.message.starts_with(line)) << failure.message;
            EXPECT_NE(failure.message.find("damaged"), std::string::npos) << failure.message;
        }
    }
}

TEST(IconvEncodingName, ReadsTheWaysFilesWriteTheirEncoding) {
    const std::pair<const char*, const char*> known[] = {
        {"cp1250", "CP1250"},         {"CP-1250", "CP1250"},       {"Windows-1250", "CP1250"},
        {"windows1252", "CP1252"},    {"CP 865", "CP865"},         {"ibm-850", "IBM850"},
        {"CP852", "CP852"},           {"UTF8", "UTF-8"},           {"utf-8", "UTF-8"},
        {"ISO-8859-1", "ISO-8859-1"}, {"iso8859-2", "ISO-8859-2"}, {"ISO_8859-15", "ISO-8859-15"},
        {"latin-1", "LATIN1"},        {"Latin2", "LATIN2"},
    };
    for (const auto& [declared, name] : known) {
        EXPECT_EQ(iconvEncodingName(declared), std::optional<std::string>(name)) << declared;
    }
    const std::string longName(100, 'A');
    for (const char* unknown :
         {"", "KLINGON-9", "CP99999", "UTF-9", "UTF-8//TRANSLIT", "../../tmp/x", longName.c_str()}) {
        EXPECT_EQ(iconvEncodingName(unknown), std::nullopt) << unknown;
    }
}

TEST(ConvertToUtf8, ConvertsTheNamedCodePageAndNamesAByteItLacks) {
    EXPECT_EQ(convertToUtf8("d\x86rlig v\x91r", "CP865", "CP865"), "d\xC3\xA5rlig v\xC3\xA6r");
    EXPECT_EQ(convertToUtf8("\xA4", "ISO-8859-15", "ISO-8859-15"), "\xE2\x82\xAC");
    try {
        convertToUtf8(
            "ok\nb\x81"
            "d",
            "CP1250", "cp-1250");
        ADD_FAILURE() << "0x81 is no character of CP1250";
    } catch (const ImportFailure& failure) {
        EXPECT_EQ(
            failure.message,
            "Line 2: the byte 0x81 is no character of the encoding cp-1250 the file names; nothing was imported.");
    }
}

}  // namespace
}  // namespace syllabeat::interchange::detail
