#include "media/midi_file.h"

#include <string_view>

#include "midi/midi_file.h"

namespace syllabeat::media {

ParsedMidi MidiTempoMap::parse(const QByteArray& bytes) {
    const midi::MidiRead read = midi::readMidiFile(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!read.file) return {std::nullopt, QString::fromStdString(read.refusal)};
    const midi::MidiFile& file = *read.file;
    const QString damage = QString::fromStdString(file.damage);
    // Nothing worth playing is left when no note comes before the damage.
    if (!damage.isEmpty() && (!file.hasNotes || file.lastTick == 0)) return {std::nullopt, damage};
    MidiTempoMap map;
    map.m_map = file.tempoMap;
    map.m_lastTick = file.lastTick;
    map.m_smf = QByteArray(file.smf.data(), static_cast<qsizetype>(file.smf.size()));
    return {std::move(map), damage};
}

}  // namespace syllabeat::media
