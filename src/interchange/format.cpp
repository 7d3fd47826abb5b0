#include "format.h"

#include <array>
#include <string>

#include "lyrics/code_page.h"

namespace syllabeat::interchange {

namespace {

struct Named {
    std::string_view name;
    Format format;
};

constexpr std::array kExtensions{
    Named{"sbt", Format::Sbt},  Named{"lrc", Format::Lrc},   Named{"txt", Format::UltraStar},
    Named{"kar", Format::Midi}, Named{"mid", Format::Midi},  Named{"midi", Format::Midi},
    Named{"ass", Format::Ass},  Named{"json", Format::Json},
};

// The first name of a format is its own; the others are what users also type.
constexpr std::array kNames{
    Named{"sbt", Format::Sbt},
    Named{"lrc", Format::Lrc},
    Named{"elrc", Format::EnhancedLrc},
    Named{"enhanced-lrc", Format::EnhancedLrc},
    Named{"ultrastar", Format::UltraStar},
    Named{"txt", Format::UltraStar},
    Named{"midi", Format::Midi},
    Named{"mid", Format::Midi},
    Named{"kar", Format::Midi},
    Named{"ass", Format::Ass},
    Named{"json", Format::Json},
};

Format lookUp(std::string_view key, const auto& table) {
    const std::string lower = lyrics::lowerCase(key);
    for (const Named& entry : table) {
        if (entry.name == lower) {
            return entry.format;
        }
    }
    return Format::Unknown;
}

}  // namespace

Format formatFromExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) {
        return Format::Unknown;
    }
    return lookUp(base.substr(dot + 1), kExtensions);
}

Format formatFromName(std::string_view name) { return lookUp(name, kNames); }

std::string_view formatName(Format format) {
    for (const Named& entry : kNames) {
        if (entry.format == format) {
            return entry.name;
        }
    }
    return {};
}

bool canImport(Format format) { return format != Format::Unknown && format != Format::Ass; }

bool canExport(Format format) { return format != Format::Unknown && format != Format::Sbt && format != Format::Midi; }

}  // namespace syllabeat::interchange
