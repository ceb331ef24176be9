/*
 * The first object claims a process-wide flag, opens a non-blocking pipe watched by a socket
 * notifier, and routes the three signals to a handler that writes the signal number as one byte;
 * Drain reads that pipe on the event loop and emits.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pennix {
namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_installed{false};

extern "C" void onQuitSignal(int sig)
{
    // write may change errno, and the interrupted code must find its own value again.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    bool expected = false;
    if (!g_installed.compare_exchange_strong(expected, true)) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_installed = false;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::Drain);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_) return;
    struct sigaction action {};
    // Handlers go back to the default before the pipe closes, so none writes to a closed
    // descriptor.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_installed = false;
}

void QuitSignals::Drain()
{
    unsigned char bytes[64];
    int last = 0;
    ssize_t n = 0;
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) last = bytes[n - 1];
    if (last != 0) emit quitRequested(last);
}

}  // namespace pennix
