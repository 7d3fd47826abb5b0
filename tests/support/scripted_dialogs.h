#pragma once
// Test doubles for the message boxes and the file dialog: they record every request and
// give the answers queued by the test, in order.

#include <deque>
#include <vector>

#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace syllabeat::testing {

class ScriptedMessageBoxes final : public ui::MessageBoxes {
public:
    void queue(ui::MessageAnswer answer) { m_answers.push_back(answer); }
    ui::MessageAnswer ask(QWidget* /*parent*/, const ui::MessageRequest& request) override {
        m_asked.push_back(request);
        if (m_answers.empty()) {
            // An unscripted box is answered the safe way: the default button.
            switch (request.buttons) {
            case ui::MessageButtons::Ok: return ui::MessageAnswer::Ok;
            case ui::MessageButtons::OkCancel:
                return request.secondButtonIsDefault ? ui::MessageAnswer::Cancel : ui::MessageAnswer::Ok;
            case ui::MessageButtons::YesNo:
                return request.secondButtonIsDefault ? ui::MessageAnswer::No : ui::MessageAnswer::Yes;
            }
        }
        const ui::MessageAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    const std::vector<ui::MessageRequest>& asked() const { return m_asked; }
    void clear() {
        m_asked.clear();
        m_answers.clear();
    }

private:
    std::deque<ui::MessageAnswer> m_answers;
    std::vector<ui::MessageRequest> m_asked;
};

class ScriptedFileDialogs final : public ui::FileDialogs {
public:
    void queue(QString answer) { m_answers.push_back(std::move(answer)); }
    QString getOpenFileName(QWidget* /*parent*/, const ui::OpenFileRequest& request) override {
        m_asked.push_back(request);
        if (m_answers.empty()) return {};
        QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    const std::vector<ui::OpenFileRequest>& asked() const { return m_asked; }

    // Save dialogs take their answers from a queue of their own; none queued is a cancel.
    void queueSave(QString path, int filter) { m_saveAnswers.push_back({std::move(path), filter}); }
    ui::SaveFileChoice getSaveFileName(QWidget* /*parent*/, const ui::SaveFileRequest& request) override {
        m_saveAsked.push_back(request);
        if (m_saveAnswers.empty()) return {};
        ui::SaveFileChoice answer = m_saveAnswers.front();
        m_saveAnswers.pop_front();
        return answer;
    }
    const std::vector<ui::SaveFileRequest>& saveAsked() const { return m_saveAsked; }

private:
    std::deque<QString> m_answers;
    std::vector<ui::OpenFileRequest> m_asked;
    std::deque<ui::SaveFileChoice> m_saveAnswers;
    std::vector<ui::SaveFileRequest> m_saveAsked;
};

}  // namespace syllabeat::testing
