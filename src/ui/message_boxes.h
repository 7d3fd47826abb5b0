#pragma once
// Modal message boxes behind a small interface, so that tests can answer them.

#include <QString>

class QWidget;

namespace syllabeat::ui {

enum class MessageIcon { Information, Question, Exclamation, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo };
// Extra: the request's extra button.
enum class MessageAnswer { Ok, Cancel, Yes, No, Extra };

struct MessageRequest {
    QString title;
    QString text;  // shown as it stands; CR LF pairs are line breaks
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    bool secondButtonIsDefault = false;  // Cancel or No is the default button
    QString detail;                      // optional: shown behind "Show Details..."
    QString extraButton = {};            // optional: a button beside the others, answered Extra
    // optional: captions for the first and second button (Yes and No, Ok and Cancel) where the
    // standard ones would not say what the answer does.
    QString firstCaption = {};
    QString secondCaption = {};
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally over parent and waits for the answer. Closing the box with
    // Escape or its close button answers Cancel or No (Ok for a box with one button).
    virtual MessageAnswer ask(QWidget* parent, const MessageRequest& request) = 0;
};

// The real ones: QMessageBox with the exact title, icon, buttons and default button.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer ask(QWidget* parent, const MessageRequest& request) override;
};

// The process-wide instance windows use unless a test hands them another.
MessageBoxes& defaultMessageBoxes();

}  // namespace syllabeat::ui
