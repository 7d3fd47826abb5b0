#pragma once
// Sees every event the application delivers, before any widget does, and lets it pass.
// The editor uses it to read the playing position the moment a press arrives.

#include <QObject>

#include <functional>

namespace syllabeat::editor {

class InputTap final : public QObject {
public:
    using Listener = std::function<void(QObject* receiver, const QEvent& event)>;

    // Listens while it lives.
    explicit InputTap(Listener listener, QObject* parent = nullptr);
    ~InputTap() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Listener m_listener;
};

}  // namespace syllabeat::editor
