#pragma once
// A line or two of songs in scripts beyond Windows-1252, a few syllables each, for the tests
// of every reader, writer and window. Texts are UTF-8, as the core holds them.

#include <string>
#include <vector>

namespace syllabeat::lyrics::testing {

struct WorldSong {
    const char* language;  // also the test's name
    std::string songname;
    std::string author;
    std::vector<std::string> syllables;  // a line ends with CR LF on its last syllable

    std::string text() const {
        std::string all;
        for (const std::string& s : syllables) all += s;
        return all;
    }
    // Syllable k (from 0) is sung at this time.
    static double timeMs(std::size_t k) { return 1000.0 + 400.0 * static_cast<double>(k); }
};

inline const std::vector<WorldSong>& worldSongs() {
    static const std::vector<WorldSong> songs = {
        {"Russian", "Калинка", "Народная", {"Ка", "лин", "ка, ", "ка", "лин", "ка ", "мо", "я!\r\n"}},
        {"Greek", "Σ' αγαπώ", "Λαϊκό", {"Σ' ", "α", "γα", "πώ, ", "καρ", "διά ", "μου\r\n"}},
        {"Hebrew", "הבה נגילה", "עממי", {"הָ", "בָה ", "נָ", "גִי", "לָה\r\n", "וְ", "נִשְׂ", "מְחָה\r\n"}},
        {"Arabic", "يا حبيبي", "شعبي", {"يا ", "حبي", "بي ", "تعا", "ل\r\n"}},
        {"Chinese", "月亮代表我的心", "邓丽君", {"月", "亮", "代", "表", "我", "的", "心\r\n"}},
        {"Japanese", "さくら", "日本古謡", {"さ", "く", "ら ", "さ", "く", "ら\r\n", "や", "よ", "い", "の", "空\r\n"}},
        {"Korean", "아리랑", "민요", {"아", "리", "랑 ", "아", "리", "랑 ", "아", "라", "리", "요\r\n"}},
        {"Hindi", "मेरा जूता है जापानी", "शैलेन्द्र", {"मे", "रा ", "जू", "ता ", "है ", "जा", "पा", "नी\r\n"}},
    };
    return songs;
}

}  // namespace syllabeat::lyrics::testing
