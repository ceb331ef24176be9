#pragma once
// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the interface thread, so a logout or a
// kill ends the program through its ordinary close request (asking about unsaved edits, stopping
// a run) instead of killing it outright. The handler only writes one byte into a pipe.

#include <QObject>

class QSocketNotifier;

namespace pennix {

class QuitSignals final : public QObject {
    Q_OBJECT
public:
    // Installs the handlers (once per process; a second object installs nothing and never fires).
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    // Whether this object owns the handlers.
    bool installed() const { return notifier_ != nullptr; }

signals:
    // One of the signals arrived (several quick ones may come as one).
    void quitRequested(int signalNumber);

private:
    void Drain();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pennix
