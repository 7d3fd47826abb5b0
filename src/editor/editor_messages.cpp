#include "editor_messages.h"

namespace syllabeat::editor::messages {

using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRequest;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

MessageRequest noSyllableSelected() {
    return {QStringLiteral("No syllable selected"),
            QStringLiteral("Please select a syllable to delete."),
            MessageIcon::Exclamation,
            MessageButtons::Ok,
            false,
            {}};
}

MessageRequest noSyllableToTimeFrom() {
    return {QStringLiteral("No syllable selected"),
            QStringLiteral("Please select the syllable to time from."),
            MessageIcon::Exclamation,
            MessageButtons::Ok,
            false,
            {}};
}

MessageRequest confirmDelete() {
    return {QStringLiteral("Confirm delete"),
            QStringLiteral("Do you really want to delete the selected syllable?"),
            MessageIcon::Question,
            MessageButtons::YesNo,
            false,
            {}};
}

MessageRequest confirmClearAll() {
    return {QStringLiteral("Confirm delete"),
            QStringLiteral("Do you really want to delete all syllables?"),
            MessageIcon::Question,
            MessageButtons::YesNo,
            false,
            {}};
}

MessageRequest unsupportedFileType() {
    return {QStringLiteral("Error"),
            QStringLiteral("This file type is not supported."),
            MessageIcon::Exclamation,
            MessageButtons::Ok,
            false,
            {}};
}

MessageRequest nothingToEdit() {
    const QString text = QStringLiteral(
                             "You should first add the display times to the entered syllables (using the START button "
                             "and following the instructions) before you edit them. However, you may enter the times "
                             "manually in the following dialog, but you should be careful when doing so.") +
                         kCrLf + kCrLf + QStringLiteral("Do you want to continue? (not recommended)");
    return {QStringLiteral("Nothing to edit"), text, MessageIcon::Exclamation, MessageButtons::YesNo, true, {}};
}

MessageRequest savingError(const QString& headline, const QString& detail) {
    return {QStringLiteral("Saving Error"), headline, MessageIcon::Critical, MessageButtons::Ok, false, detail};
}

QString fillAllFields() { return QStringLiteral("Please fill ALL the fields !"); }

MessageRequest startConfirmation() {
    const QString text =
        QStringLiteral("Now we will start bringing the entered syllables to their right place in the music.") + kCrLf +
        kCrLf +
        QStringLiteral("The associated audio file will start playing, and you must press the 'NEXT SYLLABLE' ") +
        QStringLiteral(
            "button whenever you think the next syllable is sung. The highlighting bar in the list will "
            "move ") +
        QStringLiteral(
            "down in the way you press the button. Alternatively, use the ENTER key. When finished, "
            "click 'DONE'.");
    return {QStringLiteral("Start making karaoke of it!"),
            text,
            MessageIcon::Information,
            MessageButtons::OkCancel,
            false,
            {},
            QStringLiteral("Calibrate taps…")};
}

MessageRequest startError(const QString& detail) {
    const QString text = QStringLiteral("An error occurred. Possible reasons for this error are:") + kCrLf + kCrLf +
                         QStringLiteral("- The music file you have specified was not found.") + kCrLf +
                         QStringLiteral("- The music file you have specified is corrupted and cannot be played.") +
                         kCrLf + QStringLiteral("- You have entered no syllables.") + kCrLf +
                         QStringLiteral("- An unknown error occurred.") + kCrLf + kCrLf +
                         QStringLiteral(
                             "Please specify a valid file and/or enter the syllables according to the instructions in "
                             "the Edit window, and try again.");
    return {QStringLiteral("Couldn't start!"), text, MessageIcon::Critical, MessageButtons::Ok, false, detail};
}

MessageRequest previewError(const QString& detail) {
    return {QStringLiteral("Couldn't play"),
            QStringLiteral("The song cannot be played: %1").arg(detail),
            MessageIcon::Critical,
            MessageButtons::Ok,
            false,
            {}};
}

MessageRequest endOfSyllables() {
    const QString text =
        QStringLiteral(
            "You have reached the end of entered syllables. If you want, you can enter additional "
            "syllables") +
        QStringLiteral(" in real-time using the ADD button, but there's doubt if you're fast enough...") + kCrLf +
        kCrLf + QStringLiteral("Do you want to continue adding? (not recommended)");
    return {QStringLiteral("Reached end of entered syllables"),
            text,
            MessageIcon::Exclamation,
            MessageButtons::YesNo,
            true,
            {}};
}

MessageRequest discardChanges() {
    return {QStringLiteral("Discard changes"),
            QStringLiteral("Discard the changes to the lyrics of this song?"),
            MessageIcon::Question,
            MessageButtons::YesNo,
            true,
            {}};
}

MessageRequest lyricsFileChangedOnDisk(const QString& fileName, const QString& path, bool changed) {
    const QString what = changed ? QStringLiteral("%1 was changed on disk after the editor read it.").arg(fileName)
                                 : QStringLiteral(
                                       "%1 is on disk, but the editor did not read it: another program "
                                       "made it after the editor opened, or the audio file box now names "
                                       "another song.")
                                       .arg(fileName);
    MessageRequest request{
        QStringLiteral("Lyrics file changed on disk"),
        what + QStringLiteral(" Overwrite it with what is in the editor, or keep the file on disk?"),
        MessageIcon::Exclamation,
        MessageButtons::YesNo,
        true,
        QStringLiteral("File: %1").arg(path) + QLatin1Char('\n') +
            QStringLiteral("Keeping the file on disk writes nothing; the editor stays open with everything you "
                           "entered.")};
    request.firstCaption = QStringLiteral("Overwrite");
    request.secondCaption = QStringLiteral("Keep the file on disk");
    return request;
}

MessageRequest addSyllableBeforeStart(const QString& text) {
    return {QStringLiteral("Syllable not added"),
            QStringLiteral("The syllable box still holds \"%1\". Add it to the list before starting?").arg(text),
            MessageIcon::Question,
            MessageButtons::YesNo,
            false,
            {}};
}

MessageRequest characterRefused(const QString& subject, const QString& character) {
    return {QStringLiteral("Character not supported"),
            QStringLiteral("%1 holds %2, which a lyrics file cannot store, so it was not stored; the box keeps what "
                           "you typed.")
                .arg(subject, character),
            MessageIcon::Exclamation,
            MessageButtons::Ok,
            false,
            {}};
}

MessageRequest tableFull(int capacity) {
    return {
        QStringLiteral("Too many syllables"),
        QStringLiteral("A song holds at most %1 syllables. This one was not added; the box keeps it.").arg(capacity),
        MessageIcon::Exclamation,
        MessageButtons::Ok,
        false,
        {}};
}

}  // namespace syllabeat::editor::messages
