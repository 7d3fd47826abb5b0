#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>

namespace syllabeat::testing {

EditorFixture::EditorFixture() { m_owner.setObjectName(QStringLiteral("frmMain")); }

EditorFixture::~EditorFixture() { close(); }

editor::EditorWindow& EditorFixture::open(const QString& playerFileText) {
    close();
    m_window = std::make_unique<editor::EditorWindow>(&m_owner, playerFileText, windowPlayer ? *windowPlayer : player,
                                                      state, boxes, dialogs);
    m_window->show();
    return *m_window;
}

void EditorFixture::close() { m_window.reset(); }

void EditorFixture::writeFile(const QString& name, const std::string& bytes) const {
    // A file the test meant to lay down and could not would let a test of "no lyrics file" pass.
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path(name).toStdString();
        return;
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        ADD_FAILURE() << "short write to " << path(name).toStdString();
    }
}

std::string EditorFixture::readFile(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

QStringList EditorFixture::entries() const {
    QStringList out;
    const QListWidget& list = *m_window->lstSylls;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

std::string EditorFixture::textOf(int slot) const { return lyrics::AsText(*state.Sylls.TextAt(slot)); }

lyrics::SlotValue EditorFixture::timeOf(int slot) const { return *state.Sylls.TimeAt(slot); }

std::string lyricsBytes(const std::string& tag, const std::string& songname, const std::string& cyear,
                        const std::string& author, const std::string& writer,
                        const std::vector<std::pair<std::string, std::string>>& records) {
    const char sep = '\x11';
    std::string out = tag + songname + sep + cyear + sep + author + sep + writer + sep;
    for (const auto& [text, time] : records) out += text + sep + time + sep;
    return out;
}

}  // namespace syllabeat::testing
